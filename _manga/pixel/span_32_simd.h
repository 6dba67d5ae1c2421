// Vector paths of the normal painters into 32-bit pixels: 32 -> 32 op 4,
// and op 28 of 8-bit coverage rows (the dab path), shared by
// span_32_to_32.cpp, span_8_to_32.cpp and span_32_avx2.cpp. Every vector path
// gives exactly the results of the one-pixel-at-a-time arithmetic.
#pragma once

#include "_manga/pixel/pixel.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vask {

#if defined(__SSE2__)

// Div255 of eight 16-bit lanes of at most 65025: there (x x 0x8081) >> 23
// equals floor(x / 255), as Div255 does.
inline __m128i Div255x8(__m128i x)
{
    return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(int16_t(0x8081))), 7);
}

inline __m128i Select(__m128i mask, __m128i ifSet, __m128i ifClear)
{
    return _mm_or_si128(_mm_and_si128(mask, ifSet), _mm_andnot_si128(mask, ifClear));
}

// Div255(d x (255 - e) + s x e) on eight 16-bit lanes.
inline __m128i MixHalf(__m128i d16, __m128i s16, __m128i e16)
{
    const __m128i inverse = _mm_sub_epi16(_mm_set1_epi16(255), e16);
    return Div255x8(_mm_add_epi16(_mm_mullo_epi16(d16, inverse), _mm_mullo_epi16(s16, e16)));
}

inline __m128i Load4(const TPixel32* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store4(TPixel32* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// Per pixel all ones where the alpha byte is alpha.
inline __m128i AlphaIs(__m128i v, uint32_t alpha)
{
    return _mm_cmpeq_epi32(_mm_and_si128(v, _mm_set1_epi32(int32_t(0xFF000000u))),
                           _mm_set1_epi32(int32_t(alpha << 24)));
}

inline bool AllLanes(__m128i mask) { return _mm_movemask_epi8(mask) == 0xFFFF; }

#endif

// Op 4 (no gamma) in groups of eight pixels with AVX2. It returns the
// number of leading pixels painted, a multiple of 8; 0 when the processor
// lacks AVX2. The source must not run into the destination from the left.
int32_t PaintProtectNormal32Avx2(uint32_t o, TPixel32* dst, const TPixel32* src, int32_t count);

// The normal fill of colour c at opacity o (1 to 255, or 255 with a colour
// alpha below 255): one pixel at a time, the fallback of vector groups whose
// destination alphas are not all 0 or 255; and in groups of eight pixels
// with AVX2, returning the number of leading pixels painted (0 without AVX2).
void FillNormal32Pixels(uint32_t c, uint32_t o, TPixel32* dst, int32_t count);
int32_t FillNormal32Avx2(uint32_t c, uint32_t o, TPixel32* dst, int32_t count);

// Eight pixels of a row at distinct columns m_x, each mixed over opaque by
// its own colour and weight e: Div255(d x (255 - e) + c x e) per channel,
// alpha 255. The colours and weights are widened to 16-bit lanes (each
// weight four times) in the order eight pixels unpack to: pixels 0, 1, 4, 5
// in m_colour[0] and m_weight[0], pixels 2, 3, 6, 7 in m_colour[1] and m_weight[1].
struct TPixelOctet {
    alignas(32) uint16_t m_colour[2][16];
    alignas(32) uint16_t m_weight[2][16];
    int32_t m_x[8];
};

// Fills the octet's lanes for pixel k (0 to 7).
void SetOctetPixel(TPixelOctet& octet, int32_t k, int32_t x, uint32_t colour, uint32_t weight);

// Octets first, first + 1, ... of the n given mixed into row in turn while
// the eight pixels of each are opaque, with AVX2. It returns the index of
// the first octet with a pixel that is not opaque (nothing written for it),
// n when there is none; first without AVX2.
size_t MixOctetsOverOpaque32Avx2(TPixel32* row, const TPixelOctet* octets, size_t first, size_t n);

// The first pass of op 28 from 16-bit coverage at full opacity without
// gamma (colour c) in groups of eight pixels with AVX2: pixels with s = 0
// stay, transparent ones take c at alpha hi(s), and alphas[i] is hi(s) for
// each other pixel (blend set then), kDabSkip for the rest. It returns the
// number of leading pixels done, a multiple of 8; 0 without AVX2.
int32_t PaintClear16To32Avx2(uint32_t c, TPixel32* row, const TPixel16* src, int32_t count, uint32_t* alphas,
                             bool& blend);

// Op 28 of 8-bit coverage rows (colour c at opacity o, no gamma, no
// texture): one pixel at a time, the fallback of vector groups whose
// destination alphas are not all 0 or 255; and in groups of eight pixels
// with AVX2, returning the number of leading pixels painted (0 without AVX2).
void PaintCoverage32Pixels(uint32_t c, uint32_t o, TPixel32* dst, const TPixel8* src, int32_t count);
int32_t PaintCoverage32Avx2(uint32_t c, uint32_t o, TPixel32* dst, const TPixel8* src, int32_t count);

} // namespace vask
