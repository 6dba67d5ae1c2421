// The mix of a filter result with the source pixel by a partial selection
// value m (0..255): every channel, alpha included, becomes
// Div255(result * m + source * (255 - m)), the rounding of the pixel
// arithmetic. 16-bit channels use the same formula.
#pragma once

#include "_manga/pixel/pixel.h"

#include <cstdint>

namespace vask {

TPixel8 MixSelection(TPixel8 result, TPixel8 source, uint32_t m);
TPixel16 MixSelection(TPixel16 result, TPixel16 source, uint32_t m);
TPixel32 MixSelection(TPixel32 result, TPixel32 source, uint32_t m);
TPixel64 MixSelection(TPixel64 result, TPixel64 source, uint32_t m);

// The mix of 16-bit channels with exact rounding: every channel becomes
// (result * m + source * (255 - m)) / 255 rounded to the nearest integer.
TPixel16 MixSelectionRounded(TPixel16 result, TPixel16 source, uint32_t m);
TPixel64 MixSelectionRounded(TPixel64 result, TPixel64 source, uint32_t m);

} // namespace vask
