// Bilinear, curve bilinear and wrapped samplers (the bicubic ones live in
// sampler_bicubic.cpp).
#include "_manga/resample/sampler.h"

#include "_manga/core/cpu_features.h"
#include "_manga/resample/sampler_avx2.h"
#include "_manga/resample/sampler_read.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif


namespace vask {

namespace {

// Integer 2 x 2 weights of samples (ix, iy), (ix + 1, iy), (ix, iy + 1),
// (ix + 1, iy + 1) from the high fraction bytes; they sum to 255.
struct TBilinearWeights {
    uint32_t m_w[4];
};

inline TBilinearWeights GetBilinearWeights(int32_t x, int32_t y)
{
    const uint32_t fx = static_cast<uint32_t>(x >> 8) & 255;
    const uint32_t fy = static_cast<uint32_t>(y >> 8) & 255;
    TBilinearWeights w;
    w.m_w[0] = ((256 - fx) * (255 - fy)) >> 8;
    w.m_w[1] = ((fx + 1) * (255 - fy)) >> 8;
    w.m_w[2] = ((256 - fx) * fy) >> 8;
    w.m_w[3] = 255 - w.m_w[0] - w.m_w[1] - w.m_w[2];
    return w;
}

// S / 255 as every sampler rounds it: v for S = 255 v up to v = 257, one
// less beyond.
inline uint64_t DivideWeighted(uint64_t s)
{
    return (s + 1 + ((s + 1) >> 8)) >> 8;
}

TPixel8 MixBilinear(const TPixel8 p[4], const TBilinearWeights& w)
{
    uint64_t s = 0;
    for (int i = 0; i < 4; ++i)
        s += static_cast<uint64_t>(w.m_w[i]) * p[i].m_v;
    return TPixel8{static_cast<uint8_t>(DivideWeighted(s))};
}

TPixel16 MixBilinear(const TPixel16 p[4], const TBilinearWeights& w)
{
    uint64_t s = 0;
    for (int i = 0; i < 4; ++i)
        s += static_cast<uint64_t>(w.m_w[i]) * p[i].m_v;
    return TPixel16{static_cast<uint16_t>(DivideWeighted(s))};
}

// Colour weighted by alpha: transparent samples give no colour; 0 when all are.
inline __attribute__((always_inline)) TPixel32 MixBilinear(const TPixel32 p[4], const TBilinearWeights& w)
{
    uint32_t sumA = 0;
    uint32_t sumR = 0;
    uint32_t sumG = 0;
    uint32_t sumB = 0;
    for (int i = 0; i < 4; ++i) {
        const uint32_t v = p[i].m_v;
        const uint32_t a = v >> 24;
        if (a == 0)
            continue;
        const uint32_t o = a * w.m_w[i];
        sumA += o;
        sumR += o * ((v >> 16) & 255);
        sumG += o * ((v >> 8) & 255);
        sumB += o * (v & 255);
    }
    if (sumA == 0)
        return TPixel32{0};
    // floor(sum / sumA) through the reciprocal: its error (below 2^-44 for
    // quotients up to 255) stays far under both the bias 2^-20 and the gap of
    // at least 1 / sumA between a fractional quotient and the next integer.
    const double reciprocal = 1.0 / sumA;
    auto quotient = [reciprocal](uint32_t sum) { return static_cast<uint32_t>(sum * reciprocal + 0x1p-20); };
    const uint32_t alpha = static_cast<uint32_t>(DivideWeighted(sumA));
    return TPixel32{(alpha << 24) | (quotient(sumR) << 16) | (quotient(sumG) << 8) | quotient(sumB)};
}

TPixel64 MixBilinear(const TPixel64 p[4], const TBilinearWeights& w)
{
    uint64_t sumA = 0;
    uint64_t sumR = 0;
    uint64_t sumG = 0;
    uint64_t sumB = 0;
    for (int i = 0; i < 4; ++i) {
        const uint64_t a = p[i].m_a;
        if (a == 0)
            continue;
        const uint64_t o = a * w.m_w[i];
        sumA += o;
        sumR += o * p[i].m_r;
        sumG += o * p[i].m_g;
        sumB += o * p[i].m_b;
    }
    if (sumA == 0)
        return TPaintTraits<TPixel64>::Zero();
    return TPixel64{static_cast<uint16_t>(sumB / sumA), static_cast<uint16_t>(sumG / sumA),
                    static_cast<uint16_t>(sumR / sumA), static_cast<uint16_t>(DivideWeighted(sumA))};
}

// Only the 8 and 32-bit samplers skip the arithmetic on flat areas.
inline bool AllEqualShortcut(const TPixel8 p[4])
{
    return p[0].m_v == p[1].m_v && p[0].m_v == p[2].m_v && p[0].m_v == p[3].m_v;
}

inline bool AllEqualShortcut(const TPixel32 p[4])
{
    return p[0].m_v == p[1].m_v && p[0].m_v == p[2].m_v && p[0].m_v == p[3].m_v;
}

inline bool AllEqualShortcut(const TPixel16*)
{
    return false;
}

inline bool AllEqualShortcut(const TPixel64*)
{
    return false;
}

template <class TSource, class TPixel>
void Fetch2x2(const TSource& src, int32_t ix, int32_t iy, TPixel p[4])
{
    p[0] = ReadSourcePixel(src, ix, iy);
    p[1] = ReadSourcePixel(src, ix + 1, iy);
    p[2] = ReadSourcePixel(src, ix, iy + 1);
    p[3] = ReadSourcePixel(src, ix + 1, iy + 1);
}

// A block inside one tile costs one tile lookup.
template <class TImage, class TPixel>
void Fetch2x2(const CImageTile<TImage, 128>& src, int32_t ix, int32_t iy, TPixel p[4])
{
    const bool oneTile
        = ix >= 0 && iy >= 0 && (ix & 127) != 127 && (iy & 127) != 127 && ix + 1 < src.m_width && iy + 1 < src.m_height;
    const TImage* tile = oneTile ? src.m_tiles[(ix >> 7) + (iy >> 7) * src.m_tilesX] : nullptr;
    if (tile == nullptr) {
        p[0] = ReadSourcePixel(src, ix, iy);
        p[1] = ReadSourcePixel(src, ix + 1, iy);
        p[2] = ReadSourcePixel(src, ix, iy + 1);
        p[3] = ReadSourcePixel(src, ix + 1, iy + 1);
        return;
    }
    const TPixel* row = reinterpret_cast<const TPixel*>(tile->m_pixels + (iy & 127) * tile->m_stride) + (ix & 127);
    const TPixel* next = reinterpret_cast<const TPixel*>(reinterpret_cast<const uint8_t*>(row) + tile->m_stride);
    p[0] = row[0];
    p[1] = row[1];
    p[2] = next[0];
    p[3] = next[1];
}

// The flat 8 and 32-bit images hand out the block in one call.
template <class TImage, class TPixel>
void FetchFlat2x2(const TImage& src, int32_t ix, int32_t iy, TPixel p[4])
{
    if (ix >= 0 && iy >= 0 && ix + 1 < src.m_width && iy + 1 < src.m_height)
        src.Get2x2Unchecked(ix, iy, p[0], p[1], p[2], p[3]);
    else
        src.Get2x2(ix, iy, p[0], p[1], p[2], p[3]);
}

void Fetch2x2(const CImage8& src, int32_t ix, int32_t iy, TPixel8 p[4])
{
    FetchFlat2x2(src, ix, iy, p);
}

void Fetch2x2(const CImage32& src, int32_t ix, int32_t iy, TPixel32 p[4])
{
    FetchFlat2x2(src, ix, iy, p);
}

} // namespace

template <class TSource>
bool SampleBilinear(const TSource& src, int32_t x, int32_t y, typename TSource::TPixel* out)
{
    typedef typename TSource::TPixel TPixel;
    *out = TPaintTraits<TPixel>::Zero();
    const int32_t ix = x >> 16;
    const int32_t iy = y >> 16;
    if (ix < -1 || iy < -1 || ix >= src.m_width || iy >= src.m_height)
        return false;
    TPixel p[4];
    Fetch2x2(src, ix, iy, p);
    if (AllEqualShortcut(p)) {
        *out = p[0];
        return true;
    }
    *out = MixBilinear(p, GetBilinearWeights(x, y));
    return true;
}

namespace {

// One 8-bit sample of SampleBilinearRow at (u, v).
void SampleBilinearAt(const CImage8& src, uint32_t u, uint32_t v, TPixel8& out)
{
    const int32_t ix = static_cast<int32_t>(u) >> 16;
    const int32_t iy = static_cast<int32_t>(v) >> 16;
    if (src.m_width < 2 || src.m_height < 2 || static_cast<uint32_t>(ix) >= static_cast<uint32_t>(src.m_width) - 1 ||
        static_cast<uint32_t>(iy) >= static_cast<uint32_t>(src.m_height) - 1) {
        if (ix < -1 || iy < -1 || ix >= src.m_width || iy >= src.m_height)
            out = TPixel8{0};
        else
            SampleBilinear(src, static_cast<int32_t>(u), static_cast<int32_t>(v), &out);
        return;
    }
    const TPixel8* row = reinterpret_cast<const TPixel8*>(src.m_pixels + static_cast<ptrdiff_t>(iy) * src.m_stride) + ix;
    const TPixel8* next = reinterpret_cast<const TPixel8*>(reinterpret_cast<const uint8_t*>(row) + src.m_stride);
    const TPixel8 p[4] = {row[0], row[1], next[0], next[1]};
    out = AllEqualShortcut(p) ? p[0] : MixBilinear(p, GetBilinearWeights(static_cast<int32_t>(u), static_cast<int32_t>(v)));
}

#if defined(__SSE2__)
// The fraction bytes (w >> 8) & 255 of eight positions as 16-bit lanes.
__m128i GetFractions8(const uint32_t* w)
{
    const __m128i byte = _mm_set1_epi32(255);
    const __m128i lo = _mm_and_si128(_mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(w)), 8), byte);
    const __m128i hi = _mm_and_si128(_mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(w + 4)), 8), byte);
    return _mm_packs_epi32(lo, hi);
}

// The pixel pairs (ix, iy), (ix + 1, iy) and (ix, iy + 1), (ix + 1, iy + 1)
// as low and high bytes, 0 outside the image: straight from the rows where
// the block lies inside (inside says so), 0 for a block wholly outside (the
// corners of a turned tip's box), else pixel by pixel.
void FetchBlock(const CImage8& src, int32_t ix, int32_t iy, bool inside, uint16_t& top, uint16_t& bottom)
{
    if (inside) {
        const uint8_t* row = src.m_pixels + static_cast<ptrdiff_t>(iy) * src.m_stride + ix;
        std::memcpy(&top, row, 2);
        std::memcpy(&bottom, row + src.m_stride, 2);
        return;
    }
    if (ix < -1 || iy < -1 || ix >= src.m_width || iy >= src.m_height) {
        top = 0;
        bottom = 0;
        return;
    }
    top = static_cast<uint16_t>(src.GetPixel(ix, iy).m_v | src.GetPixel(ix + 1, iy).m_v << 8);
    bottom = static_cast<uint16_t>(src.GetPixel(ix, iy + 1).m_v | src.GetPixel(ix + 1, iy + 1).m_v << 8);
}

// SampleBilinear of eight positions (u[k], v[k]): the mix of each 2 x 2
// block (pixels outside the image 0, so that blocks wholly outside give 0,
// and equal pixels their value, as the shortcuts do) in 16-bit lanes, where
// every product and sum of MixBilinear and GetBilinearWeights stays below
// 2^16.
void SampleBilinear8(const CImage8& src, const uint32_t* u, const uint32_t* v, TPixel8* out)
{
    const bool blocks = src.m_width >= 2 && src.m_height >= 2;
    const uint32_t lastX = static_cast<uint32_t>(src.m_width) - 1;
    const uint32_t lastY = static_cast<uint32_t>(src.m_height) - 1;
    uint16_t tops[8];
    uint16_t bottoms[8];
    for (int32_t k = 0; k < 8; ++k) {
        const int32_t ix = static_cast<int32_t>(u[k]) >> 16;
        const int32_t iy = static_cast<int32_t>(v[k]) >> 16;
        const bool inside = blocks && static_cast<uint32_t>(ix) < lastX && static_cast<uint32_t>(iy) < lastY;
        FetchBlock(src, ix, iy, inside, tops[k], bottoms[k]);
    }
    const __m128i byte = _mm_set1_epi16(255);
    const __m128i top = _mm_loadu_si128(reinterpret_cast<const __m128i*>(tops));
    const __m128i bottom = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottoms));
    const __m128i fx = GetFractions8(u);
    const __m128i fy = GetFractions8(v);
    const __m128i left = _mm_sub_epi16(_mm_set1_epi16(256), fx);
    const __m128i right = _mm_add_epi16(fx, _mm_set1_epi16(1));
    const __m128i up = _mm_sub_epi16(byte, fy);
    const __m128i w0 = _mm_srli_epi16(_mm_mullo_epi16(left, up), 8);
    const __m128i w1 = _mm_srli_epi16(_mm_mullo_epi16(right, up), 8);
    const __m128i w2 = _mm_srli_epi16(_mm_mullo_epi16(left, fy), 8);
    const __m128i w3 = _mm_sub_epi16(_mm_sub_epi16(_mm_sub_epi16(byte, w0), w1), w2);
    __m128i sum = _mm_mullo_epi16(w0, _mm_and_si128(top, byte));
    sum = _mm_add_epi16(sum, _mm_mullo_epi16(w1, _mm_srli_epi16(top, 8)));
    sum = _mm_add_epi16(sum, _mm_mullo_epi16(w2, _mm_and_si128(bottom, byte)));
    sum = _mm_add_epi16(sum, _mm_mullo_epi16(w3, _mm_srli_epi16(bottom, 8)));
    const __m128i s1 = _mm_add_epi16(sum, _mm_set1_epi16(1));
    const __m128i value = _mm_srli_epi16(_mm_add_epi16(s1, _mm_srli_epi16(s1, 8)), 8);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(value, value));
}
#endif

// The pair of the block at (x, y) of a framed image: a block wholly
// outside the image moves to the nearest one in the frame, which reads 0 as
// the sampler answers there.
inline const uint8_t* FramedBlock(const TFramedImage8& src, uint32_t x, uint32_t y)
{
    const int32_t low = -TFramedImage8::kFrame;
    const int32_t ix = std::min(std::max(static_cast<int32_t>(x) >> 16, low), src.m_width);
    const int32_t iy = std::min(std::max(static_cast<int32_t>(y) >> 16, low), src.m_height);
    return src.m_origin + static_cast<ptrdiff_t>(iy) * src.m_stride + 2 * ix;
}

void SampleFramedAt(const TFramedImage8& src, uint32_t x, uint32_t y, TPixel8& out)
{
    const uint8_t* pair = FramedBlock(src, x, y);
    const TPixel8 p[4] = {TPixel8{pair[0]}, TPixel8{pair[2]}, TPixel8{pair[1]}, TPixel8{pair[3]}};
    out = MixBilinear(p, GetBilinearWeights(static_cast<int32_t>(x), static_cast<int32_t>(y)));
}

#if defined(VASK_SAMPLER_AVX2)
// Gathers address the pixels by 32-bit byte offsets.
bool GathersReach(const CImage8& src)
{
    return src.m_pixels != nullptr && src.GetPixelBytes() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
}

// The samples of eight weighted sums S: S / 255 as SampleBilinear8 rounds it.
VASK_AVX2 inline void StoreWeightedSums8(__m256i sum, TPixel8* out)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i s1 = _mm256_add_epi32(sum, _mm256_set1_epi32(1));
    const __m256i value = _mm256_srli_epi32(_mm256_add_epi32(s1, _mm256_srli_epi32(s1, 8)), 8);
    // Lanes 0..3 and 4..7 as the first four bytes of each half.
    const __m256i packed = _mm256_packus_epi16(_mm256_packus_epi32(value, zero), zero);
    const __m256i ordered = _mm256_permutevar8x32_epi32(packed, _mm256_setr_epi32(0, 4, 1, 1, 1, 1, 1, 1));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(ordered));
}

// The samples of eight blocks of four bytes a lane, byte i weighted by
// weights[i]: the sums of SampleBilinear8, in 32-bit lanes (every weight
// and byte, and so each product, is below 2^16).
VASK_AVX2 inline void MixBlocks8(__m256i blocks, const __m256i* weights, TPixel8* out)
{
    const __m256i byte = _mm256_set1_epi32(255);
    __m256i sum = _mm256_mullo_epi16(weights[0], _mm256_and_si256(blocks, byte));
    for (int i = 1; i < 4; ++i)
        sum = _mm256_add_epi32(
            sum, _mm256_mullo_epi16(weights[i], _mm256_and_si256(_mm256_srli_epi32(blocks, 8 * i), byte)));
    StoreWeightedSums8(sum, out);
}

// The same for blocks read from a framed image's pairs: bytes 0 .. 3 of
// each lane are the pixels (ix, iy), (ix, iy + 1), (ix + 1, iy), (ix + 1, iy + 1).
VASK_AVX2 inline void MixPairs8(__m256i blocks, __m256i u, __m256i v, TPixel8* out)
{
    __m256i w[4];
    GetBilinearWeights8(u, v, w);
    const __m256i byPair[4] = {w[0], w[2], w[1], w[3]};
    MixBlocks8(blocks, byPair, out);
}

// All ones in the lanes whose block (ix, iy) .. (ix + 1, iy + 1) lies
// wholly outside a width x height image, where a sample is 0.
VASK_AVX2 inline __m256i BlocksOutside(__m256i ix, __m256i iy, int32_t width, int32_t height)
{
    const __m256i before = _mm256_set1_epi32(-1);
    return _mm256_or_si256(
        _mm256_or_si256(_mm256_cmpgt_epi32(before, ix), _mm256_cmpgt_epi32(before, iy)),
        _mm256_or_si256(_mm256_cmpgt_epi32(ix, _mm256_set1_epi32(width - 1)),
                        _mm256_cmpgt_epi32(iy, _mm256_set1_epi32(height - 1))));
}

VASK_AVX2 inline bool AllLanesSet(__m256i mask)
{
    return _mm256_testc_si256(mask, _mm256_set1_epi32(-1)) != 0;
}

VASK_AVX2 inline void StoreZeroSamples8(TPixel8* out)
{
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_setzero_si128());
}

// Blocks that straddle the image's edge, read as the nearest block inside
// (ix and iy clamped to 0 .. last - 1) and moved back by a pixel per lane:
// a block whose column (row) is -1 takes that block's left (top) pixels as
// its right (bottom) ones, one whose column (row) is the last takes its
// right (bottom) pixels as its left (top) ones, and the pixels that fall
// outside read 0. blocks holds the four bytes of each lane as MixBlocks8
// takes them; lanes outside (read masked off) stay 0.
VASK_AVX2 inline __m256i AlignEdgeBlocks(__m256i blocks, __m256i ix, __m256i iy, int32_t width, int32_t height)
{
    const __m256i before = _mm256_set1_epi32(-1);
    const __m256i rightPixels = _mm256_set1_epi32(static_cast<int32_t>(0xFF00FF00u));
    const __m256i leftPixels = _mm256_set1_epi32(0x00FF00FF);
    blocks = _mm256_blendv_epi8(blocks, _mm256_and_si256(_mm256_slli_epi32(blocks, 8), rightPixels),
                                _mm256_cmpeq_epi32(ix, before));
    blocks = _mm256_blendv_epi8(blocks, _mm256_and_si256(_mm256_srli_epi32(blocks, 8), leftPixels),
                                _mm256_cmpeq_epi32(ix, _mm256_set1_epi32(width - 1)));
    blocks = _mm256_blendv_epi8(blocks, _mm256_slli_epi32(blocks, 16), _mm256_cmpeq_epi32(iy, before));
    return _mm256_blendv_epi8(blocks, _mm256_srli_epi32(blocks, 16),
                              _mm256_cmpeq_epi32(iy, _mm256_set1_epi32(height - 1)));
}

// SampleBilinear8 of the positions (u, v): the blocks inside read by two
// gathers of four bytes, the top pair from its first pixel on (the row below
// still follows it) and the bottom pair from two bytes before it (row 0 lies
// above it), so that no read leaves the pixels; the blocks outside give 0,
// and those on the edge read the nearest block inside, aligned by
// AlignEdgeBlocks (false, writing nothing, for an image narrower or lower
// than 2, which has no such block). The weights and sums are those of
// SampleBilinear8, in 32-bit lanes. (Positions read from memory just
// written, as point lists are, make the gathers wait: only the rows, whose
// positions are built in registers, take this.)
VASK_AVX2 bool GatherBilinear8(const CImage8& src, __m256i u, __m256i v, TPixel8* out)
{
    const __m256i ix = _mm256_srai_epi32(u, 16);
    const __m256i iy = _mm256_srai_epi32(v, 16);
    const __m256i before = _mm256_set1_epi32(-1);
    const __m256i lastX = _mm256_set1_epi32(src.m_width - 1);
    const __m256i lastY = _mm256_set1_epi32(src.m_height - 1);
    const __m256i inside = _mm256_and_si256(
        _mm256_and_si256(_mm256_cmpgt_epi32(ix, before), _mm256_cmpgt_epi32(lastX, ix)),
        _mm256_and_si256(_mm256_cmpgt_epi32(iy, before), _mm256_cmpgt_epi32(lastY, iy)));
    const __m256i outside = BlocksOutside(ix, iy, src.m_width, src.m_height);
    const __m256i zero = _mm256_setzero_si256();
    // Eight blocks outside (a corner of a turned tip's box) need no gathers.
    if (AllLanesSet(outside)) {
        StoreZeroSamples8(out);
        return true;
    }
    const bool edge = _mm256_movemask_epi8(_mm256_or_si256(inside, outside)) != -1;
    if (edge && (src.m_width < 2 || src.m_height < 2))
        return false;
    const __m256i one = _mm256_set1_epi32(1);
    const __m256i column = edge ? _mm256_min_epi32(_mm256_max_epi32(ix, zero), _mm256_sub_epi32(lastX, one)) : ix;
    const __m256i row = edge ? _mm256_min_epi32(_mm256_max_epi32(iy, zero), _mm256_sub_epi32(lastY, one)) : iy;
    const __m256i read = _mm256_andnot_si256(outside, _mm256_set1_epi32(-1));
    const __m256i offsets = _mm256_add_epi32(_mm256_mullo_epi32(row, _mm256_set1_epi32(src.m_stride)), column);
    const int* pixels = reinterpret_cast<const int*>(src.m_pixels);
    const int* below = reinterpret_cast<const int*>(src.m_pixels + src.m_stride - 2);
    const __m256i top = _mm256_mask_i32gather_epi32(zero, pixels, offsets, read, 1);
    const __m256i bottom = _mm256_mask_i32gather_epi32(zero, below, offsets, read, 1);
    __m256i blocks = _mm256_blend_epi16(top, bottom, 0xAA);
    if (edge)
        blocks = AlignEdgeBlocks(blocks, ix, iy, src.m_width, src.m_height);
    __m256i w[4];
    GetBilinearWeights8(u, v, w);
    MixBlocks8(blocks, w, out);
    return true;
}

// The positions halved toward zero, as C++ divides by 2.
VASK_AVX2 inline __m256i HalveTowardZero(__m256i p)
{
    return _mm256_srai_epi32(_mm256_add_epi32(p, _mm256_srli_epi32(p, 31)), 1);
}

// The block columns (or rows) of eight positions of a framed image, those
// of blocks wholly outside moved to the nearest in the frame, -2 or last.
VASK_AVX2 inline __m256i FramedBlockIndex(__m256i p, int32_t last)
{
    const __m256i index = _mm256_srai_epi32(p, 16);
    return _mm256_min_epi32(_mm256_max_epi32(index, _mm256_set1_epi32(-TFramedImage8::kFrame)),
                            _mm256_set1_epi32(last));
}

// SampleBilinearRow of a framed image on AVX2: every group of eight gathered
// as GatherBilinear8 gathers the blocks inside (a group wholly outside is 0
// without a gather), the last one whole; steps from GetRowSteps8(dx, dy) and
// stride the image's m_stride in every lane.
VASK_AVX2 inline void SampleFramedGroupsAvx2(const TFramedImage8& src, const TRowSteps8& steps, __m256i stride,
                                             uint32_t x, uint32_t y, uint32_t dx, uint32_t dy, int32_t count,
                                             bool halved, TPixel8* out)
{
    const int* pairs = reinterpret_cast<const int*>(src.m_origin);
    for (int32_t i = 0; i < count; i += 8, x += 8 * dx, y += 8 * dy) {
        __m256i us = GetRowPositions8(x, steps.m_x);
        __m256i vs = GetRowPositions8(y, steps.m_y);
        if (halved) {
            us = HalveTowardZero(us);
            vs = HalveTowardZero(vs);
        }
        // Eight blocks outside (a corner of a turned tip's box) read only the frame's 0.
        if (AllLanesSet(BlocksOutside(_mm256_srai_epi32(us, 16), _mm256_srai_epi32(vs, 16), src.m_width,
                                      src.m_height))) {
            StoreZeroSamples8(out + i);
            continue;
        }
        const __m256i offsets = _mm256_add_epi32(_mm256_mullo_epi32(FramedBlockIndex(vs, src.m_height), stride),
                                                 _mm256_slli_epi32(FramedBlockIndex(us, src.m_width), 1));
        MixPairs8(_mm256_i32gather_epi32(pairs, offsets, 1), us, vs, out + i);
    }
}

VASK_AVX2 void SampleFramedRowAvx2(const TFramedImage8& src, uint32_t x, uint32_t y, uint32_t dx, uint32_t dy,
                                   int32_t count, bool halved, TPixel8* out)
{
    SampleFramedGroupsAvx2(src, GetRowSteps8(dx, dy), _mm256_set1_epi32(src.m_stride), x, y, dx, dy, count, halved,
                           out);
}

// SampleBilinearRows on AVX2: the rows' steps made once.
VASK_AVX2 void SampleFramedRowsAvx2(const TFramedImage8& src, uint32_t x, uint32_t y, uint32_t dx, uint32_t dy,
                                    uint32_t rowDx, uint32_t rowDy, int32_t count, int32_t rows, TPixel8* out,
                                    ptrdiff_t outStride)
{
    const TRowSteps8 steps = GetRowSteps8(dx, dy);
    const __m256i stride = _mm256_set1_epi32(src.m_stride);
    for (int32_t r = 0; r < rows; ++r, x += rowDx, y += rowDy, out += outStride)
        SampleFramedGroupsAvx2(src, steps, stride, x, y, dx, dy, count, false, out);
}

// SampleBilinear8 of the eight positions from (x, y) on, gathered where it can be.
VASK_AVX2 inline void SampleRowGroupAvx2(const CImage8& src, uint32_t x, uint32_t y, const TRowSteps8& steps,
                                         TPixel8* out)
{
    const __m256i us = GetRowPositions8(x, steps.m_x);
    const __m256i vs = GetRowPositions8(y, steps.m_y);
    if (GatherBilinear8(src, us, vs, out))
        return;
    alignas(32) uint32_t ul[8];
    alignas(32) uint32_t vl[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(ul), us);
    _mm256_store_si256(reinterpret_cast<__m256i*>(vl), vs);
    SampleBilinear8(src, ul, vl, out);
}

// SampleBilinearRow on AVX2, all count samples: eight at a time, the last
// few from a whole group whose samples past the row are dropped.
VASK_AVX2 void SampleRowGroupsAvx2(const CImage8& src, uint32_t x, uint32_t y, uint32_t dx, uint32_t dy,
                                   int32_t count, TPixel8* out)
{
    const TRowSteps8 steps = GetRowSteps8(dx, dy);
    int32_t i = 0;
    for (; i + 8 <= count; i += 8, x += 8 * dx, y += 8 * dy)
        SampleRowGroupAvx2(src, x, y, steps, out + i);
    if (i >= count)
        return;
    TPixel8 last[8];
    SampleRowGroupAvx2(src, x, y, steps, last);
    std::memcpy(out + i, last, static_cast<size_t>(count - i) * sizeof(TPixel8));
}
#endif

} // namespace

void SampleBilinearRow(const CImage8& src, int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t count, TPixel8* out)
{
    // Eight samples at a time, gathered on AVX2 (blocks on the image's edge
    // too), else on SSE2; there blocks wholly inside the image read their
    // four pixels straight from the rows, blocks wholly outside it are 0, and
    // the others go through the bounds-checked reads.
    uint32_t u = static_cast<uint32_t>(x);
    uint32_t v = static_cast<uint32_t>(y);
    int32_t i = 0;
#if defined(VASK_SAMPLER_AVX2)
    if (CpuHasAvx2() && GathersReach(src)) {
        SampleRowGroupsAvx2(src, u, v, static_cast<uint32_t>(dx), static_cast<uint32_t>(dy), count, out);
        return;
    }
#endif
#if defined(__SSE2__)
    uint32_t us[8];
    uint32_t vs[8];
    for (; i + 8 <= count; i += 8) {
        for (int32_t k = 0; k < 8; ++k, u += static_cast<uint32_t>(dx), v += static_cast<uint32_t>(dy)) {
            us[k] = u;
            vs[k] = v;
        }
        SampleBilinear8(src, us, vs, out + i);
    }
#endif
    for (; i < count; ++i, u += static_cast<uint32_t>(dx), v += static_cast<uint32_t>(dy))
        SampleBilinearAt(src, u, v, out[i]);
}

void SampleBilinearPoints(const CImage8& src, const int32_t* x, const int32_t* y, int32_t count, TPixel8* out)
{
    int32_t i = 0;
#if defined(__SSE2__)
    for (; i + 8 <= count; i += 8)
        SampleBilinear8(src, reinterpret_cast<const uint32_t*>(x + i), reinterpret_cast<const uint32_t*>(y + i), out + i);
#endif
    for (; i < count; ++i)
        SampleBilinearAt(src, static_cast<uint32_t>(x[i]), static_cast<uint32_t>(y[i]), out[i]);
}

namespace {

// Interleaves count bytes of rows a and b (either null: zeros) into pairs.
void InterleaveRows(const uint8_t* a, const uint8_t* b, int32_t count, uint8_t* pairs)
{
    int32_t x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; x + 16 <= count; x += 16) {
        const __m128i top = a != nullptr ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x)) : zero;
        const __m128i bottom = b != nullptr ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x)) : zero;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pairs + 2 * x), _mm_unpacklo_epi8(top, bottom));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pairs + 2 * x + 16), _mm_unpackhi_epi8(top, bottom));
    }
    for (; x + 8 <= count; x += 8) {
        const __m128i top = a != nullptr ? _mm_loadl_epi64(reinterpret_cast<const __m128i*>(a + x)) : zero;
        const __m128i bottom = b != nullptr ? _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b + x)) : zero;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pairs + 2 * x), _mm_unpacklo_epi8(top, bottom));
    }
#endif
    for (; x < count; ++x) {
        pairs[2 * x] = a != nullptr ? a[x] : 0;
        pairs[2 * x + 1] = b != nullptr ? b[x] : 0;
    }
}

} // namespace

TFramedImage8 FrameImage(const CImage8& src, uint8_t* buffer)
{
    const int32_t frame = TFramedImage8::kFrame;
    const int32_t stride = 2 * (src.m_width + 2 * frame);
    std::memset(buffer, 0, GetFramedBytes(src));
    uint8_t* origin = buffer + frame * stride + 2 * frame;
    auto row = [&src](int32_t y) {
        return y >= 0 && y < src.m_height ? reinterpret_cast<const uint8_t*>(src.PixelPtrConst(0, y)) : nullptr;
    };
    for (int32_t y = -1; y < src.m_height && src.m_width > 0; ++y)
        InterleaveRows(row(y), row(y + 1), src.m_width, origin + static_cast<ptrdiff_t>(y) * stride);
    return TFramedImage8{origin, stride, src.m_width, src.m_height};
}

namespace {

// A slot of FrameImageForThread: the framed copy, and the rows it was made
// from (none when they could not be kept).
struct TFrameSlotBuffer {
    std::vector<uint8_t> framed;
    std::vector<uint8_t> rows;
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;
    TFramedImage8 image = {nullptr, 0, 0, 0};
};

// Whether the slot's copy was made from pixels byte for byte those of src.
bool HoldsFrameOf(const TFrameSlotBuffer& slot, const CImage8& src)
{
    return !slot.rows.empty() && slot.width == src.m_width && slot.height == src.m_height &&
           slot.stride == src.m_stride && src.HasDirectPixels() &&
           std::memcmp(slot.rows.data(), src.m_pixels, slot.rows.size()) == 0;
}

} // namespace

TFramedImage8 FrameImageForThread(const CImage8& src, TFrameSlot slot)
{
    static thread_local TFrameSlotBuffer buffers[FRAME_SLOT_COUNT];
    TFrameSlotBuffer& buffer = buffers[slot];
    // A brush frames the same tip level dab after dab: the copy is made again
    // only when the pixels differ.
    if (HoldsFrameOf(buffer, src))
        return buffer.image;
    const size_t bytes = GetFramedBytes(src);
    if (buffer.framed.size() < bytes)
        buffer.framed.resize(bytes);
    buffer.image = FrameImage(src, buffer.framed.data());
    buffer.rows.clear();
    if (src.HasDirectPixels())
        buffer.rows.assign(src.m_pixels, src.m_pixels + src.GetPixelBytes());
    buffer.width = src.m_width;
    buffer.height = src.m_height;
    buffer.stride = src.m_stride;
    return buffer.image;
}

namespace {

// SampleBilinearRow of a framed image sample by sample. Out of line, so that
// the rows that go to AVX2 do not save the registers this loop needs.
__attribute__((noinline)) void SampleFramedRowScalar(const TFramedImage8& src, uint32_t u, uint32_t v, uint32_t dx,
                                                     uint32_t dy, int32_t count, bool halved, TPixel8* out)
{
    for (int32_t i = 0; i < count; ++i, u += dx, v += dy) {
        const int32_t su = static_cast<int32_t>(u);
        const int32_t sv = static_cast<int32_t>(v);
        SampleFramedAt(src, static_cast<uint32_t>(halved ? su / 2 : su), static_cast<uint32_t>(halved ? sv / 2 : sv),
                       out[i]);
    }
}

#if defined(VASK_SAMPLER_AVX2)
// Asked once, at start-up: the rows of a small tip are short and come by the
// thousand. A row sampled before then takes the scalar loop, to the same values.
const bool g_framedRowsOnAvx2 = CpuHasAvx2();

// Whether the gathers' 32-bit byte offsets reach every pair row of src.
bool FramedGathersReach(const TFramedImage8& src)
{
    const int64_t frame = TFramedImage8::kFrame;
    return src.m_stride * (src.m_height + 2 * frame) <= std::numeric_limits<int32_t>::max();
}
#endif

} // namespace

void SampleBilinearRow(const TFramedImage8& src, int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t count,
                       bool halved, TPixel8* out)
{
    const uint32_t u = static_cast<uint32_t>(x);
    const uint32_t v = static_cast<uint32_t>(y);
#if defined(VASK_SAMPLER_AVX2)
    if (g_framedRowsOnAvx2 && FramedGathersReach(src)) {
        SampleFramedRowAvx2(src, u, v, static_cast<uint32_t>(dx), static_cast<uint32_t>(dy), count, halved, out);
        return;
    }
#endif
    SampleFramedRowScalar(src, u, v, static_cast<uint32_t>(dx), static_cast<uint32_t>(dy), count, halved, out);
}

void SampleBilinearRows(const TFramedImage8& src, int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t rowDx,
                        int32_t rowDy, int32_t count, int32_t rows, TPixel8* out, ptrdiff_t outStride)
{
    uint32_t u = static_cast<uint32_t>(x);
    uint32_t v = static_cast<uint32_t>(y);
#if defined(VASK_SAMPLER_AVX2)
    if (g_framedRowsOnAvx2 && FramedGathersReach(src)) {
        SampleFramedRowsAvx2(src, u, v, static_cast<uint32_t>(dx), static_cast<uint32_t>(dy),
                             static_cast<uint32_t>(rowDx), static_cast<uint32_t>(rowDy), count, rows, out, outStride);
        return;
    }
#endif
    for (int32_t r = 0; r < rows; ++r, u += static_cast<uint32_t>(rowDx), v += static_cast<uint32_t>(rowDy),
                 out += outStride)
        SampleFramedRowScalar(src, u, v, static_cast<uint32_t>(dx), static_cast<uint32_t>(dy), count, false, out);
}

template <class TSource>
void SampleBilinearWrap(const TSource& src, int32_t x, int32_t y, typename TSource::TPixel* out)
{
    typedef typename TSource::TPixel TPixel;
    const int32_t w = src.m_width;
    const int32_t h = src.m_height;
    const int32_t x0 = WrapCoordinate(x >> 16, w);
    const int32_t x1 = WrapCoordinate((x >> 16) + 1, w);
    const int32_t y0 = WrapCoordinate(y >> 16, h);
    const int32_t y1 = WrapCoordinate((y >> 16) + 1, h);
    const TPixel p[4] = {ReadSourcePixel(src, x0, y0), ReadSourcePixel(src, x1, y0), ReadSourcePixel(src, x0, y1),
                         ReadSourcePixel(src, x1, y1)};
    *out = MixBilinear(p, GetBilinearWeights(x, y));
}

template <class TSource>
void SampleNearestWrap(const TSource& src, int32_t x, int32_t y, typename TSource::TPixel* out)
{
    *out = ReadSourcePixel(src, WrapCoordinate(x >> 16, src.m_width), WrapCoordinate(y >> 16, src.m_height));
}

template <class TSource>
bool SampleBilinearCurve(const TSource& src, int32_t x, int32_t y, typename TSource::TPixel* out, const int32_t* curve,
                         bool wrap)
{
    int32_t x0 = (x >> 16) - 1;
    int32_t x1 = x >> 16;
    int32_t y0 = (y >> 16) - 1;
    int32_t y1 = y >> 16;
    if (wrap) {
        x0 = WrapOnePeriod(x0, src.m_width);
        x1 = WrapOnePeriod(x1, src.m_width);
        y0 = WrapOnePeriod(y0, src.m_height);
        y1 = WrapOnePeriod(y1, src.m_height);
    }
    int32_t fx = (x >> 8) & 255;
    int32_t fy = (y >> 8) & 255;
    if (curve != nullptr) {
        fx = curve[fx];
        fy = curve[fy];
    }
    const int32_t top = ReadSourcePixel(src, x0, y0).m_v * (255 - fx) + ReadSourcePixel(src, x1, y0).m_v * fx + 1;
    const int32_t bottom = ReadSourcePixel(src, x0, y1).m_v * (255 - fx) + ReadSourcePixel(src, x1, y1).m_v * fx + 1;
    const int32_t topValue = (top + (top >> 8)) >> 8;
    const int32_t bottomValue = (bottom + (bottom >> 8)) >> 8;
    const int32_t r = topValue * (255 - fy) + bottomValue * fy + 1;
    out->m_v = static_cast<uint8_t>((r + (r >> 8)) >> 8);
    return true;
}

template bool SampleBilinear<CImageTile8>(const CImageTile8&, int32_t, int32_t, TPixel8*);
template bool SampleBilinear<CImageTile16>(const CImageTile16&, int32_t, int32_t, TPixel16*);
template bool SampleBilinear<CImageTile32>(const CImageTile32&, int32_t, int32_t, TPixel32*);
template bool SampleBilinear<CImageTile64>(const CImageTile64&, int32_t, int32_t, TPixel64*);
template bool SampleBilinear<CImage8>(const CImage8&, int32_t, int32_t, TPixel8*);
template bool SampleBilinear<CImage16>(const CImage16&, int32_t, int32_t, TPixel16*);
template bool SampleBilinear<CImage32>(const CImage32&, int32_t, int32_t, TPixel32*);
template bool SampleBilinear<CImage64>(const CImage64&, int32_t, int32_t, TPixel64*);

template void SampleBilinearWrap<CImageTile8>(const CImageTile8&, int32_t, int32_t, TPixel8*);
template void SampleBilinearWrap<CImageTile16>(const CImageTile16&, int32_t, int32_t, TPixel16*);
template void SampleBilinearWrap<CImageTile32>(const CImageTile32&, int32_t, int32_t, TPixel32*);
template void SampleBilinearWrap<CImageTile64>(const CImageTile64&, int32_t, int32_t, TPixel64*);
template void SampleBilinearWrap<CImage8>(const CImage8&, int32_t, int32_t, TPixel8*);
template void SampleBilinearWrap<CImage32>(const CImage32&, int32_t, int32_t, TPixel32*);

template void SampleNearestWrap<CImageTile1>(const CImageTile1&, int32_t, int32_t, TPixel1*);

template bool SampleBilinearCurve<CImage8>(const CImage8&, int32_t, int32_t, TPixel8*, const int32_t*, bool);

} // namespace vask
