// What the AVX2 bilinear samplers of eight positions share: the target
// switch of their functions, the integer 2 x 2 weights and the loads of
// pixel pairs and whether those may address an image. Used by the sampler
// sources only, on x86-64 with GCC or Clang.
#pragma once

#if defined(__x86_64__) && defined(__GNUC__)

#include "_manga/image/image.h"

#include <cstdint>
#include <cstring>
#include <immintrin.h>
#include <limits>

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

// The 8 bytes at row + offset.
inline long long LoadPair(const uint8_t* row, int32_t offset)
{
    long long v;
    std::memcpy(&v, row + offset, sizeof(v));
    return v;
}

// The pixel pairs (left, right) at eight byte offsets from row, loaded as
// 64-bit values (plain loads: gathers cost more here), split into the left
// and the right pixels.
VASK_AVX2 inline void LoadPairs(const uint8_t* row, const int32_t* offsets, __m256i& left, __m256i& right)
{
    const __m256i lo = _mm256_setr_epi64x(LoadPair(row, offsets[0]), LoadPair(row, offsets[1]),
                                          LoadPair(row, offsets[2]), LoadPair(row, offsets[3]));
    const __m256i hi = _mm256_setr_epi64x(LoadPair(row, offsets[4]), LoadPair(row, offsets[5]),
                                          LoadPair(row, offsets[6]), LoadPair(row, offsets[7]));
    // Each half [a.l a.r b.l b.r] becomes [a.l b.l a.r b.r], then the
    // quarters are ordered lefts first: [l0 l1 l2 l3 r0 r1 r2 r3].
    const int kSplit = _MM_SHUFFLE(3, 1, 2, 0);
    const __m256i a = _mm256_permute4x64_epi64(_mm256_shuffle_epi32(lo, kSplit), kSplit);
    const __m256i b = _mm256_permute4x64_epi64(_mm256_shuffle_epi32(hi, kSplit), kSplit);
    left = _mm256_permute2x128_si256(a, b, 0x20);
    right = _mm256_permute2x128_si256(a, b, 0x31);
}

// Gathers address the buffer by 32-bit byte offsets.
inline bool GathersReach(const CImage32& src)
{
    return src.HasDirectPixels() && src.m_pixels != nullptr &&
           static_cast<int64_t>(src.m_stride) * src.m_height <= std::numeric_limits<int32_t>::max();
}

} // namespace vask

#endif
