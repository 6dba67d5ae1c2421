// What the AVX2 bilinear samplers of eight positions share: the target
// switch of their functions and the integer 2 x 2 weights. Used by the
// sampler sources only, on x86-64 with GCC or Clang.
#pragma once

#if defined(__x86_64__) && defined(__GNUC__)

#include <cstdint>
#include <immintrin.h>

#define VASK_SAMPLER_AVX2 1
#define VASK_AVX2 __attribute__((target("avx2")))

namespace vask {

// The weights of the samples (ix, iy), (ix + 1, iy), (ix, iy + 1),
// (ix + 1, iy + 1) of eight 16.16 positions, as GetBilinearWeights gives
// them, in 32-bit lanes; they sum to 255.
VASK_AVX2 inline void GetBilinearWeights8(__m256i xs, __m256i ys, __m256i* weights)
{
    const __m256i byte = _mm256_set1_epi32(255);
    const __m256i fx = _mm256_and_si256(_mm256_srli_epi32(xs, 8), byte);
    const __m256i fy = _mm256_and_si256(_mm256_srli_epi32(ys, 8), byte);
    const __m256i gx = _mm256_sub_epi32(_mm256_set1_epi32(256), fx);
    const __m256i gy = _mm256_sub_epi32(byte, fy);
    weights[0] = _mm256_srli_epi32(_mm256_mullo_epi32(gx, gy), 8);
    weights[1] = _mm256_srli_epi32(_mm256_mullo_epi32(_mm256_add_epi32(fx, _mm256_set1_epi32(1)), gy), 8);
    weights[2] = _mm256_srli_epi32(_mm256_mullo_epi32(gx, fy), 8);
    weights[3] = _mm256_sub_epi32(_mm256_sub_epi32(_mm256_sub_epi32(byte, weights[0]), weights[1]), weights[2]);
}

// Lane k's offsets from the first sample of a group of eight: k times the steps.
struct TRowSteps8 {
    __m256i m_x;
    __m256i m_y;
};

VASK_AVX2 inline TRowSteps8 GetRowSteps8(uint32_t dx, uint32_t dy)
{
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    return {_mm256_mullo_epi32(_mm256_set1_epi32(static_cast<int32_t>(dx)), lanes),
            _mm256_mullo_epi32(_mm256_set1_epi32(static_cast<int32_t>(dy)), lanes)};
}

// One coordinate of the eight samples from start on, 32-bit additions
// wrapping around.
VASK_AVX2 inline __m256i GetRowPositions8(uint32_t start, __m256i steps)
{
    return _mm256_add_epi32(_mm256_set1_epi32(static_cast<int32_t>(start)), steps);
}

} // namespace vask

#endif
