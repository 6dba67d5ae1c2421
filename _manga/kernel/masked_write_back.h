// Writing a processed copy of a layer image back into the layer where the
// selection allows (the layer's grow and shrink operations work on a copy).
#pragma once

#include "_manga/core/rect.h"
#include "_manga/image/image_fwd.h"

#include <cstdint>

namespace vask {

// For every pixel (x, y) of rect (layer coordinates) whose mask value at
// (x + dx, y + dy) allows it, the source pixel (0 outside the source) goes
// into the destination: the 1-bit form sets the bit where the mask is at
// least 128; the 8-bit form blends at the mask value as opacity where it is
// not 0. Pixels outside the mask or the destination are left alone; an
// absent destination tile is created only when the value differs from its
// uniform value, and every written pixel counts a revision of its tile.
void MaskedWriteBack1(const TRect& rect, const CImageTile1& source, CImageTile1& destination,
                      const CImageTile8& mask, int32_t dx, int32_t dy);
void MaskedWriteBack8(const TRect& rect, const CImageTile8& source, CImageTile8& destination,
                      const CImageTile8& mask, int32_t dx, int32_t dy);

} // namespace vask
