// Vector paths of the 32 -> 32 normal painters (ops 4 and 28), shared by
// span_32_to_32.cpp and span_32_avx2.cpp. Every vector path gives exactly the
// results of the one-pixel-at-a-time arithmetic.
#pragma once

#include "pixel.h"

#include <cstdint>

namespace vask {

// Op 28 one pixel at a time at opacity o (no gamma); vector groups whose
// destination alphas are not all 0 or 255 fall back on it.
void PaintNormal32Pixels(uint32_t o, TPixel32* dst, const TPixel32* src, int32_t count);

// Ops 28 and 4 (no gamma) in groups of eight pixels with AVX2. They return the
// number of leading pixels painted, a multiple of 8; 0 when the processor
// lacks AVX2. The source must not run into the destination from the left.
int32_t PaintNormal32Avx2(uint32_t o, TPixel32* dst, const TPixel32* src, int32_t count);
int32_t PaintProtectNormal32Avx2(uint32_t o, TPixel32* dst, const TPixel32* src, int32_t count);

} // namespace vask
