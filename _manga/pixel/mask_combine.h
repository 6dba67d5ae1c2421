// Folding an 8-bit mask sample (texture or mask) into a coverage value.
#pragma once

#include <cstdint>

namespace vask {

// Kinds of mask combine; any other value leaves the coverage unchanged.
enum TMaskCombineKind {
    MASK_COMBINE_BLEND = 0,    // blend towards the masked coverage by the strength
    MASK_COMBINE_SUBTRACT = 1, // subtract the inverted, strength-scaled mask
    MASK_COMBINE_MULTIPLY = 2, // multiply by the mask, then by the strength
};

// Combines mask sample m (0 masked .. 255 open) into the 8-bit coverage v
// (0..255) by kind with strength s (0..255, 255 = full).
void CombineMaskPixel(int32_t& v, uint8_t m, int32_t kind, uint32_t s);

// The same on a 16-bit coverage c (0..65535); the mask and strength stay 8-bit.
void CombineMaskPixel16(int32_t& c, uint8_t m, int32_t kind, uint32_t s);

} // namespace vask
