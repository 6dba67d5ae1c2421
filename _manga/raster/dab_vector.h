// Vector rows of the tiled dabs' grey writes, chosen at run time: SSE2 or
// AVX2. Internal to dab_tile_row.cpp and the dab_vector*.cpp files. Each
// row paints the leading whole groups of a row and returns how many pixels
// they hold; the caller writes the rest pixel by pixel. Every row gives
// exactly what the one-pixel write gives.
#pragma once

#include "_manga/pixel/blend_vector.h"

#include <cstdint>

namespace vask {

// 8-bit pixels moved towards one value by an alpha per pixel (0..255):
// lerp: Div255(value x a + d x (255 - a)); maximum: max(d, a). An alpha of 0
// leaves the pixel under both rules.
using TDabGreyRow8 = int32_t (*)(uint8_t* dst, const uint8_t* alphas, int32_t count, uint32_t value);

// Null where the processor lacks the instruction set.
TDabGreyRow8 GetDabLerpRow8Sse2();
TDabGreyRow8 GetDabLerpRow8Avx2();
TDabGreyRow8 GetDabMaxRow8Sse2();
TDabGreyRow8 GetDabMaxRow8Avx2();

// The instruction set of the rows the tiled dabs use: the best the processor
// has unless one is forced, so that the paths can be compared; a forced set
// the processor lacks leaves the pixel-by-pixel writes.
enum TDabVectorPath { DAB_VECTOR_BEST, DAB_VECTOR_SCALAR, DAB_VECTOR_SSE2, DAB_VECTOR_AVX2 };
void SetDabVectorPath(TDabVectorPath path);
TDabVectorPath GetDabVectorPath();

// The grey rows of one rule (maximum or lerp) on the current path, the
// widest first and a narrower one on what it leaves; returns how many
// pixels they painted (0 where the pixels are written one by one).
int32_t PaintDabGreyRow8(uint8_t* dst, const uint8_t* alphas, int32_t count, uint32_t value, bool maximum);

// BlendDabOver64 of one colour at an alpha per pixel (see
// TVectorDabAlphaRow64) on the current path, the pixels past the vector
// groups through the kernel.
void BlendDabOverAlphaRow64(TPixel64* dst, const double* alphas, int32_t count, uint64_t colour);

} // namespace vask
