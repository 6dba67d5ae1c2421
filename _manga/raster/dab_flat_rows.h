// Row kernels of the grey flat dab writers: pixel i of a run of 8 or 16-bit
// values moves towards the value at its own alpha alphas[i] (0..255 or
// 0..65535), by the rounded lerp Div(value a + d (full - a)) or by taking
// max(d, Div(value a)). An alpha of 0 leaves the pixel as it is. Also the
// falloff indices of soft rows.
#pragma once

#include <cstdint>

namespace vask {

void LerpGreyRow(uint8_t* row, int32_t count, uint32_t value, const uint16_t* alphas);
void LerpGreyRow(uint16_t* row, int32_t count, uint32_t value, const uint16_t* alphas);
void MaxGreyRow(uint8_t* row, int32_t count, uint32_t value, const uint16_t* alphas);
void MaxGreyRow(uint16_t* row, int32_t count, uint32_t value, const uint16_t* alphas);

// indices[i] = floor(scale w x inverse + halfStep) in double precision for
// w = (dx0 + i step)^2 + dy2, inverse = 1 / d and halfStep = 1 / 2d: the
// falloff index scale w / d exactly while scale w stays below 2^49 (the
// simple rasteriser's 4 w / f for f below 2^20 and w below f^2, the full
// one's h4 d2 / r2 in 1/8 pixel), as the rounding errors stay far below the
// distance 1 / 2d of the sum from the next whole number.
void GetFalloffIndexRow(int64_t dx0, int64_t step, int64_t dy2, int64_t scale, int32_t count, double inverse,
                        double halfStep, int32_t* indices);

// The pixels of the AVX2 groups below; shorter rows skip the call.
constexpr int32_t kGreyRowGroup = 16;

// The pixels [0, n) of the 16-bit LerpGreyRow on AVX2, n being count
// rounded down to whole groups of sixteen; 0 (nothing done) on processors
// without it.
int32_t LerpGreyRowAvx2(uint16_t* row, int32_t count, uint32_t value, const uint16_t* alphas);
// alphas[i] = MulDiv65535(opacity, min(factors[i], 65535)), the 16-bit
// falloff alphas of an opacity up to 65535, likewise.
int32_t ScaleFalloffRowAvx2(uint32_t opacity, const uint32_t* factors, int32_t count, uint16_t* alphas);
// alphas[i] = byIndex[GetFalloffIndexRow's indices[i]] likewise for the
// pixels [0, n) on AVX2; byIndex holds one entry past the largest index
// (the gather reads each entry with the one after it).
int32_t GetFalloffAlphaRowAvx2(int64_t dx0, int64_t step, int64_t dy2, int64_t scale, int32_t count, double inverse,
                               double halfStep, const uint16_t* byIndex, uint16_t* alphas);

} // namespace vask
