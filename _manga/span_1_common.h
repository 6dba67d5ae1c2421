// The mask-bit reader shared by the painters from 1-bit sources. Internal to
// the span_1*.cpp files.
#pragma once

#include "bitmask.h"

#include <cstdint>

namespace vask {

// Pixel x of a 1-bit row is bit x & 7 of byte x >> 3, tested against the
// shared single-bit masks.
class CMaskBits {
public:
    explicit CMaskBits(const uint8_t* row) : m_row(row), m_masks(GetBitMaskTable()) {}

    bool IsSet(int32_t x) const { return (m_row[x >> 3] & m_masks[kBitMaskSingle + (x & 7)]) != 0; }

private:
    const uint8_t* m_row;
    const TBitMaskTable& m_masks;
};

// Runs paint(pixel) on destination pixels 0 .. count - 1 whose source bit
// (from srcBitX) is set, or with kWhereSet false, whose bit is clear.
template <bool kWhereSet, class TPixel, class TPaint>
void PaintMasked(TPixel* dst, const uint8_t* srcRow, int32_t srcBitX, int32_t count, TPaint paint)
{
    const CMaskBits mask(srcRow);
    for (int32_t i = 0; i < count; ++i) {
        if (mask.IsSet(srcBitX + i) == kWhereSet)
            paint(dst[i]);
    }
}

} // namespace vask
