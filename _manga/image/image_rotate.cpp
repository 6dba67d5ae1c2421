#include "_manga/image/image_rotate.h"

#include "_manga/image/blit_clip.h"
#include "_manga/core/cpu_features.h"
#include "_manga/core/parallel.h"
#include "_manga/core/rect.h"
#include "_manga/pixel/span_32_simd.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <immintrin.h>
#include <vector>

#define VASK_ROTATE_AVX2 __attribute__((target("avx2")))

namespace vask {

namespace {

const bool g_rotateOnAvx2 = CpuHasAvx2();

// The inverse mapping in 16.16 fixed point: destination pixel (X, Y) samples
// source position (m_u0 + m_du x X + m_dv x Y, ...) plus half a step of each.
// 64-bit, so that small scales on large images do not overflow.
struct TRotation {
    int64_t m_colU = 0; // per destination column
    int64_t m_colV = 0;
    int64_t m_rowU = 0; // per destination row
    int64_t m_rowV = 0;
    int64_t m_originU = 0;
    int64_t m_originV = 0;
};

// trunc(65536 x v), saturated to +-limit (NaN gives 0).
int64_t ToFixed(long double v, int64_t limit)
{
    const long double f = v * 65536.0L;
    if (!(f == f))
        return 0;
    const long double bound = static_cast<long double>(limit);
    return static_cast<int64_t>(std::min(std::max(f, -bound), bound));
}

TRotation MakeRotation(int32_t dstW, int32_t dstH, double angle, double scale, const double* pair, int32_t cx,
                       int32_t cy)
{
    // Steps and origin stay small enough that origin + step x column + step
    // x row fits in 64 bits for every destination pixel; values a 32-bit
    // computation could hold are never saturated.
    const int64_t originLimit = int64_t(1) << 61;
    const int64_t stepLimit = (int64_t(1) << 61) / (int64_t(dstW) + dstH + 2);
    const long double a = angle;
    const long double inv = 1.0L / static_cast<long double>(scale);
    const long double sx = pair != nullptr ? pair[0] : 1.0L;
    const long double sy = pair != nullptr ? pair[1] : 1.0L;
    const long double hx = inv * sx;
    const long double quarter = static_cast<long double>(1.5707963267948966);
    TRotation r;
    r.m_colU = ToFixed(hx * std::cos(a), stepLimit);
    r.m_colV = ToFixed(hx * std::sin(a), stepLimit);
    r.m_rowU = ToFixed(inv * std::cos(a + quarter), stepLimit);
    r.m_rowV = ToFixed(inv * std::sin(a + quarter), stepLimit);
    const long double o = -(dstW / 2.0L) * sx;
    const long double n = -(dstH / 2.0L) * sy;
    const long double cu = cx + std::cos(a) * (o * inv) - std::sin(a) * (n * inv);
    const long double cv = cy + std::sin(a) * (o * inv) + std::cos(a) * (n * inv);
    r.m_originU = ToFixed(cu, originLimit);
    r.m_originV = ToFixed(cv, originLimit);
    return r;
}

// Source reads: straight from the buffer of an image with direct pixels,
// through the virtual pixel pointer otherwise (display images).
// The unturned bilinear rows read only rows m_top .. m_top + m_rows - 1,
// m_base holding the first of them.
struct TDirectSource {
    const TPixel32* m_base;
    int64_t m_width;
    int64_t m_top = 0;
    int64_t m_rows = INT64_MAX;
    const TPixel32* At(int64_t i, int64_t j) const { return m_base + j * m_width + i; }
    bool HoldsRows(int64_t j) const { return j >= m_top && j + 1 < m_top + m_rows; }
    const TPixel32* Row(int64_t j) const { return m_base + (j - m_top) * m_width; }
};

struct TVirtualSource {
    const CImage32* m_src;
    const TPixel32* At(int64_t i, int64_t j) const
    {
        return m_src->PixelPtrUncheckedConst(static_cast<int32_t>(i), static_cast<int32_t>(j));
    }
};

// The weights of the top-left, top-right, bottom-left and bottom-right
// pixels of a bilinear blend at the 8-bit fractions fx and fy: integers
// summing to 255.
struct TCornerWeights {
    uint32_t w0, w1, w2, w3;
};

inline __attribute__((always_inline)) TCornerWeights MakeCornerWeights(uint32_t fx, uint32_t fy)
{
    TCornerWeights w;
    w.w0 = ((256 - fx) * (255 - fy)) >> 8;
    w.w1 = ((fx + 1) * (255 - fy)) >> 8;
    w.w2 = ((256 - fx) * fy) >> 8;
    w.w3 = 255 - w.w0 - w.w1 - w.w2;
    return w;
}

// The bilinear blend of four pixels with the 8-bit fractions fx and fy:
// colour not weighted by alpha, opaque.
inline __attribute__((always_inline)) uint32_t BlendBilinear(uint32_t p0, uint32_t p1, uint32_t p2, uint32_t p3,
                                                            uint32_t fx, uint32_t fy)
{
    const auto [w0, w1, w2, w3] = MakeCornerWeights(fx, fy);
    // Red and blue share one word: each 16-bit lane stays below 65536.
    const uint32_t rb = (p0 & 0x00FF00FFu) * w0 + (p1 & 0x00FF00FFu) * w1 + (p2 & 0x00FF00FFu) * w2 +
                        (p3 & 0x00FF00FFu) * w3 + 0x01FE01FEu;
    const uint32_t g = ((p0 >> 8) & 0xFFu) * w0 + ((p1 >> 8) & 0xFFu) * w1 + ((p2 >> 8) & 0xFFu) * w2 +
                       ((p3 >> 8) & 0xFFu) * w3 + 510;
    return 0xFF000000u | ((rb >> 8) & 0x00FF00FFu) | (g & 0xFF00u);
}

template <class TSource>
void RenderRowNearest(TPixel32* row, int32_t count, int64_t u, int64_t v, int64_t du, int64_t dv,
                      const TSource& source, uint64_t sw, uint64_t sh)
{
    for (int32_t k = 0; k < count; ++k, u += du, v += dv) {
        const int64_t i = u >> 16;
        const int64_t j = v >> 16;
        if (static_cast<uint64_t>(i) < sw && static_cast<uint64_t>(j) < sh)
            row[k] = *source.At(i, j);
    }
}

template <class TSource>
void RenderRowBilinear(TPixel32* row, int32_t count, int64_t u, int64_t v, int64_t du, int64_t dv,
                       const TSource& source, uint64_t sw, uint64_t sh)
{
    u -= 0x8000;
    v -= 0x8000;
    for (int32_t k = 0; k < count; ++k, u += du, v += dv) {
        const int64_t i = u >> 16;
        const int64_t j = v >> 16;
        if (static_cast<uint64_t>(i) >= sw - 1 || static_cast<uint64_t>(j) >= sh - 1) {
            row[k].m_v = 0;
            continue;
        }
        const TPixel32* top = source.At(i, j);
        const TPixel32* bottom = source.At(i, j + 1);
        const uint32_t p0 = top[0].m_v;
        const uint32_t p1 = top[1].m_v;
        const uint32_t p2 = bottom[0].m_v;
        const uint32_t p3 = bottom[1].m_v;
        // Blended always and chosen without a branch: uniform blocks and
        // edges alternate too irregularly to predict.
        const uint32_t blended = BlendBilinear(p0, p1, p2, p3, static_cast<uint32_t>(u >> 8) & 0xFFu,
                                               static_cast<uint32_t>(v >> 8) & 0xFFu);
        const bool uniform = ((p0 ^ p1) | (p0 ^ p2) | (p0 ^ p3)) == 0;
        row[k].m_v = uniform ? p0 : blended;
    }
}

// A group of eight pixels of an unturned bilinear row: the first of 16
// source columns that hold all its corners, or -1 when its corners span
// more than 16 columns or the 16 from the first of them run past the
// source's right edge; and the factors of its corner weights, 256 - fx and
// fx + 1 of its pixels, each pixel's four times over (one 16-bit lane per
// channel) for pixels 0, 1, 4, 5 (half 0) and 2, 3, 6, 7 (half 1), as the
// group's channels are widened.
struct TColumnGroup {
    uint16_t m_a[2][16];
    uint16_t m_b[2][16];
    int32_t m_start;
};

// The source columns of an unturned bilinear row, the same for every row:
// the left column of each destination pixel and its horizontal fraction.
// The columns move monotonically, so the pixels on the source are one run,
// m_first .. m_end - 1.
struct TColumnTaps {
    int32_t m_first = 0;
    int32_t m_end = 0;
    int32_t m_sourceWidth = 0;
    std::vector<int32_t> m_left;
    std::vector<uint8_t> m_fraction;
    // With AVX2 the groups of eight pixels from m_first on (MakeColumnGroups),
    // else empty.
    std::vector<TColumnGroup> m_groups;
};

TColumnTaps MakeColumnTaps(int32_t count, int64_t u, int64_t du, uint64_t sw)
{
    TColumnTaps taps;
    taps.m_left.resize(static_cast<size_t>(count));
    taps.m_fraction.resize(static_cast<size_t>(count));
    taps.m_first = count;
    taps.m_sourceWidth = static_cast<int32_t>(sw);
    u -= 0x8000;
    for (int32_t k = 0; k < count; ++k, u += du) {
        const int64_t i = u >> 16;
        if (static_cast<uint64_t>(i) >= sw - 1)
            continue;
        taps.m_first = std::min(taps.m_first, k);
        taps.m_end = k + 1;
        taps.m_left[k] = static_cast<int32_t>(i);
        taps.m_fraction[k] = static_cast<uint8_t>(u >> 8);
    }
    taps.m_end = std::max(taps.m_end, taps.m_first);
    return taps;
}

// The weights of one row of fraction fy for each horizontal fraction, one
// 16-bit lane per channel: w0 four times then w1 four times for the top
// pair of pixels, w2 and w3 likewise for the bottom pair.
struct TPairWeights {
    __m128i m_top;
    __m128i m_bottom;
};

void MakeRowWeights(TPairWeights* weights, uint32_t fy)
{
    for (uint32_t fx = 0; fx < 256; ++fx) {
        const TCornerWeights w = MakeCornerWeights(fx, fy);
        weights[fx].m_top = _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<int16_t>(w.w0)),
                                               _mm_set1_epi16(static_cast<int16_t>(w.w1)));
        weights[fx].m_bottom = _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<int16_t>(w.w2)),
                                                  _mm_set1_epi16(static_cast<int16_t>(w.w3)));
    }
}

// BlendBilinear's channel sums of one pixel (before rounding) in the low
// four 16-bit lanes, from its top and bottom pairs widened to 16-bit lanes.
// Every product and sum stays below 65536, so 16-bit lanes give the scalar
// blend's values.
inline __m128i SumChannels(__m128i top, __m128i bottom, const TPairWeights& w)
{
    const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(top, w.m_top), _mm_mullo_epi16(bottom, w.m_bottom));
    return _mm_add_epi16(sum, _mm_shuffle_epi32(sum, _MM_SHUFFLE(1, 0, 3, 2)));
}

// Pixels first .. first + 3 of an unturned bilinear row, every one on the
// source: RenderRowBilinear's values four at a time.
inline void BlendFourColumns(TPixel32* row, const TPixel32* top, const TPixel32* bottom, const TColumnTaps& taps,
                             int32_t first, const TPairWeights* weights)
{
    const int32_t* left = taps.m_left.data() + first;
    // Each register holds the pairs of two pixels: their left and right corners.
    const auto pairs = [left](const TPixel32* line, int32_t n) {
        const __m128i low = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(line + left[n]));
        return _mm_castps_si128(
            _mm_loadh_pi(_mm_castsi128_ps(low), reinterpret_cast<const __m64*>(line + left[n + 1])));
    };
    const __m128i top01 = pairs(top, 0);
    const __m128i top23 = pairs(top, 2);
    const __m128i bottom01 = pairs(bottom, 0);
    const __m128i bottom23 = pairs(bottom, 2);
    // The four corners of each pixel as lanes: a uniform neighbourhood keeps
    // its pixel as it is.
    const auto lefts = [](__m128i a, __m128i b) {
        return _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(a), _mm_castsi128_ps(b), _MM_SHUFFLE(2, 0, 2, 0)));
    };
    const auto rights = [](__m128i a, __m128i b) {
        return _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(a), _mm_castsi128_ps(b), _MM_SHUFFLE(3, 1, 3, 1)));
    };
    const __m128i p0 = lefts(top01, top23);
    const __m128i uniform = _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi32(p0, rights(top01, top23)),
                                                        _mm_cmpeq_epi32(p0, lefts(bottom01, bottom23))),
                                          _mm_cmpeq_epi32(p0, rights(bottom01, bottom23)));
    if (_mm_movemask_epi8(uniform) == 0xFFFF) {
        Store4(row + first, p0);
        return;
    }
    const uint8_t* fraction = taps.m_fraction.data() + first;
    const __m128i zero = _mm_setzero_si128();
    const __m128i c0 =
        SumChannels(_mm_unpacklo_epi8(top01, zero), _mm_unpacklo_epi8(bottom01, zero), weights[fraction[0]]);
    const __m128i c1 =
        SumChannels(_mm_unpackhi_epi8(top01, zero), _mm_unpackhi_epi8(bottom01, zero), weights[fraction[1]]);
    const __m128i c2 =
        SumChannels(_mm_unpacklo_epi8(top23, zero), _mm_unpacklo_epi8(bottom23, zero), weights[fraction[2]]);
    const __m128i c3 =
        SumChannels(_mm_unpackhi_epi8(top23, zero), _mm_unpackhi_epi8(bottom23, zero), weights[fraction[3]]);
    const __m128i half = _mm_set1_epi16(510);
    const __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(c0, c1), half), 8);
    const __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(c2, c3), half), 8);
    const __m128i blended = _mm_or_si128(_mm_packus_epi16(lo, hi), _mm_set1_epi32(static_cast<int>(0xFF000000u)));
    Store4(row + first, Select(uniform, p0, blended));
}

// Pixel k of an unturned bilinear row, on the source: RenderRowBilinear's
// value.
inline void BlendColumn(TPixel32* row, const TPixel32* top, const TPixel32* bottom, const TColumnTaps& taps,
                        int32_t k, uint32_t fy)
{
    const TPixel32* t = top + taps.m_left[k];
    const TPixel32* b = bottom + taps.m_left[k];
    const bool uniform = ((t[0].m_v ^ t[1].m_v) | (t[0].m_v ^ b[0].m_v) | (t[0].m_v ^ b[1].m_v)) == 0;
    row[k].m_v = uniform ? t[0].m_v : BlendBilinear(t[0].m_v, t[1].m_v, b[0].m_v, b[1].m_v, taps.m_fraction[k], fy);
}

// ---- unturned bilinear rows, eight pixels at a time with AVX2 ----

VASK_ROTATE_AVX2 inline __m256i LoadEight(const TPixel32* p)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// The channels of pixels 0, 1, 4, 5 (half 0) or 2, 3, 6, 7 (half 1) of
// eight as 16-bit lanes.
VASK_ROTATE_AVX2 inline __m256i WidenHalf(__m256i pixels, int32_t half)
{
    const __m256i zero = _mm256_setzero_si256();
    return half == 0 ? _mm256_unpacklo_epi8(pixels, zero) : _mm256_unpackhi_epi8(pixels, zero);
}

// Pixels 0 .. 7 of the 16 in low and high: each lane picks the pixel its
// index (0 .. 15) names, from high where bit 3 of the index, moved to the
// lane's sign bit, is set.
VASK_ROTATE_AVX2 inline __m256i PickPixels(__m256i low, __m256i high, __m256i index)
{
    const __m256 fromHigh = _mm256_castsi256_ps(_mm256_slli_epi32(index, 28));
    return _mm256_castps_si256(_mm256_blendv_ps(_mm256_castsi256_ps(_mm256_permutevar8x32_epi32(low, index)),
                                                _mm256_castsi256_ps(_mm256_permutevar8x32_epi32(high, index)),
                                                fromHigh));
}

// Eight 16-bit values, one a 32-bit lane, each made four lanes: pixels 0,
// 1, 4, 5 of a group (half 0) or 2, 3, 6, 7 (half 1), as the groups'
// channels are widened.
VASK_ROTATE_AVX2 inline __m256i SpreadLanes(__m256i values, int32_t half)
{
    const __m256i both = _mm256_or_si256(values, _mm256_slli_epi32(values, 16));
    return half == 0 ? _mm256_unpacklo_epi32(both, both) : _mm256_unpackhi_epi32(both, both);
}

// The groups of eight pixels of the row from m_first on.
VASK_ROTATE_AVX2 void MakeColumnGroups(TColumnTaps& taps)
{
    const int32_t groups = (taps.m_end - taps.m_first) / 8;
    taps.m_groups.resize(static_cast<size_t>(groups));
    for (int32_t g = 0; g < groups; ++g) {
        TColumnGroup& group = taps.m_groups[static_cast<size_t>(g)];
        const int32_t first = taps.m_first + g * 8;
        const int32_t* left = taps.m_left.data() + first;
        // The columns run left to right, or right to left in a mirrored view.
        const int32_t start = std::min(left[0], left[7]);
        const bool fits = std::max(left[0], left[7]) + 2 - start <= 16 && start + 16 <= taps.m_sourceWidth;
        group.m_start = fits ? start : -1;
        const __m256i fx =
            _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(taps.m_fraction.data() + first)));
        const __m256i a = _mm256_sub_epi32(_mm256_set1_epi32(256), fx);
        const __m256i b = _mm256_add_epi32(fx, _mm256_set1_epi32(1));
        for (int32_t half = 0; half < 2; ++half) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(group.m_a[half]), SpreadLanes(a, half));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(group.m_b[half]), SpreadLanes(b, half));
        }
    }
}

// The channels of a half of the group weighted and summed, rounded as
// BlendBilinear rounds them: MakeCornerWeights from the group's factors
// and the row's 255 - fy and fy.
VASK_ROTATE_AVX2 inline __m256i BlendHalf(const __m256i* corners, const TColumnGroup& group, __m256i gy, __m256i fy,
                                          int32_t half)
{
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(group.m_a[half]));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(group.m_b[half]));
    const __m256i w0 = _mm256_srli_epi16(_mm256_mullo_epi16(a, gy), 8);
    const __m256i w1 = _mm256_srli_epi16(_mm256_mullo_epi16(b, gy), 8);
    const __m256i w2 = _mm256_srli_epi16(_mm256_mullo_epi16(a, fy), 8);
    const __m256i w3 = _mm256_sub_epi16(_mm256_sub_epi16(_mm256_sub_epi16(_mm256_set1_epi16(255), w0), w1), w2);
    const __m256i sum = _mm256_add_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(WidenHalf(corners[0], half), w0),
                         _mm256_mullo_epi16(WidenHalf(corners[1], half), w1)),
        _mm256_add_epi16(_mm256_mullo_epi16(WidenHalf(corners[2], half), w2),
                         _mm256_mullo_epi16(WidenHalf(corners[3], half), w3)));
    return _mm256_srli_epi16(_mm256_add_epi16(sum, _mm256_set1_epi16(510)), 8);
}

// Pixels first .. first + 7 of an unturned bilinear row, every one on the
// source, their corners in the 16 source columns from the group's start
// on: RenderRowBilinear's values. Every product and sum stays below 65536, so
// 16-bit lanes give the scalar blend's values.
VASK_ROTATE_AVX2 inline void BlendEightColumns(TPixel32* row, const TPixel32* top, const TPixel32* bottom,
                                               const TColumnTaps& taps, int32_t first, const TColumnGroup& group,
                                               __m256i gy, __m256i fy)
{
    const int32_t start = group.m_start;
    const __m256i index = _mm256_sub_epi32(
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(taps.m_left.data() + first)), _mm256_set1_epi32(start));
    const __m256i next = _mm256_add_epi32(index, _mm256_set1_epi32(1));
    const __m256i top0 = LoadEight(top + start);
    const __m256i top1 = LoadEight(top + start + 8);
    const __m256i bottom0 = LoadEight(bottom + start);
    const __m256i bottom1 = LoadEight(bottom + start + 8);
    // Top-left, top-right, bottom-left and bottom-right corners.
    const __m256i corners[4] = {PickPixels(top0, top1, index), PickPixels(top0, top1, next),
                                PickPixels(bottom0, bottom1, index), PickPixels(bottom0, bottom1, next)};
    const __m256i p0 = corners[0];
    const __m256i uniform = _mm256_and_si256(
        _mm256_and_si256(_mm256_cmpeq_epi32(p0, corners[1]), _mm256_cmpeq_epi32(p0, corners[2])),
        _mm256_cmpeq_epi32(p0, corners[3]));
    TPixel32* out = row + first;
    if (_mm256_movemask_epi8(uniform) == -1) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), p0);
        return;
    }
    const __m256i blended = _mm256_or_si256(
        _mm256_packus_epi16(BlendHalf(corners, group, gy, fy, 0), BlendHalf(corners, group, gy, fy, 1)),
        _mm256_set1_epi32(static_cast<int>(0xFF000000u)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_blendv_epi8(blended, p0, uniform));
}

// One unturned bilinear row (source rows top and bottom with the fraction
// fy): RenderRowBilinear's pixels from the column taps, the groups of
// eight that fit their spans eight at a time, the others one at a time.
VASK_ROTATE_AVX2 void RenderRowAxisBilinearAvx2(TPixel32* row, int32_t count, const TColumnTaps& taps,
                                                const TPixel32* top, const TPixel32* bottom, uint32_t fy)
{
    std::fill(row, row + taps.m_first, TPixel32{0});
    const __m256i gy16 = _mm256_set1_epi16(static_cast<int16_t>(255 - fy));
    const __m256i fy16 = _mm256_set1_epi16(static_cast<int16_t>(fy));
    int32_t k = taps.m_first;
    for (const TColumnGroup& group : taps.m_groups) {
        if (group.m_start >= 0) {
            BlendEightColumns(row, top, bottom, taps, k, group, gy16, fy16);
        } else {
            for (int32_t n = k; n < k + 8; ++n)
                BlendColumn(row, top, bottom, taps, n, fy);
        }
        k += 8;
    }
    for (; k < taps.m_end; ++k)
        BlendColumn(row, top, bottom, taps, k, fy);
    std::fill(row + taps.m_end, row + count, TPixel32{0});
}

// One unturned bilinear row (source rows top and bottom with the fraction
// fy, whose weights are given): RenderRowBilinear's pixels from the column
// taps.
void RenderRowAxisBilinear(TPixel32* row, int32_t count, const TColumnTaps& taps, const TPixel32* top,
                           const TPixel32* bottom, uint32_t fy, const TPairWeights* weights)
{
    std::fill(row, row + taps.m_first, TPixel32{0});
    int32_t k = taps.m_first;
    for (; k + 4 <= taps.m_end; k += 4)
        BlendFourColumns(row, top, bottom, taps, k, weights);
    for (; k < taps.m_end; ++k)
        BlendColumn(row, top, bottom, taps, k, fy);
    std::fill(row + taps.m_end, row + count, TPixel32{0});
}

// The column taps (with AVX2 their groups too) of MakeColumnTaps(count, u,
// du, sw), kept from the thread's last call: a view scaled band by band asks
// for the same columns for every band.
const TColumnTaps& GetColumnTaps(int32_t count, int64_t u, int64_t du, uint64_t sw)
{
    struct TKey {
        int32_t m_count;
        int64_t m_u;
        int64_t m_du;
        uint64_t m_sw;
    };
    thread_local TKey s_key{-1, 0, 0, 0};
    thread_local TColumnTaps s_taps;
    if (s_key.m_count == count && s_key.m_u == u && s_key.m_du == du && s_key.m_sw == sw)
        return s_taps;
    s_taps = MakeColumnTaps(count, u, du, sw);
    if (g_rotateOnAvx2)
        MakeColumnGroups(s_taps);
    s_key = TKey{count, u, du, sw};
    return s_taps;
}

// Rows of an unturned bilinear mapping (the row step moves only v, the
// column step only u): the column positions are worked out once, and
// without AVX2 the weights of each row's fraction.
void RenderRowsAxisBilinear(CImage32& dst, const TDirectSource& source, uint64_t sw, uint64_t sh,
                            const TRotation& r, int32_t x, int32_t w, int64_t firstRow, int64_t endRow)
{
    const int64_t u = r.m_originU + r.m_colU * x + r.m_colU / 2;
    const TColumnTaps& taps = GetColumnTaps(w, u, r.m_colU, sw);
    std::vector<TPairWeights> weights(g_rotateOnAvx2 ? 0 : 256);
    uint32_t weightsFy = 256;
    for (int64_t y = firstRow; y < endRow; ++y) {
        TPixel32* row = dst.PixelPtr(x, static_cast<int32_t>(y));
        if (row == nullptr)
            continue;
        const int64_t v = r.m_originV + r.m_rowV * y + r.m_rowV / 2 - 0x8000;
        const int64_t j = v >> 16;
        if (static_cast<uint64_t>(j) >= sh - 1) {
            std::fill(row, row + w, TPixel32{0});
            continue;
        }
        if (!source.HoldsRows(j))
            continue;
        const uint32_t fy = static_cast<uint32_t>(v >> 8) & 0xFFu;
        const TPixel32* top = source.Row(j);
        if (g_rotateOnAvx2) {
            RenderRowAxisBilinearAvx2(row, w, taps, top, top + source.m_width, fy);
            continue;
        }
        if (fy != weightsFy)
            MakeRowWeights(weights.data(), fy);
        weightsFy = fy;
        RenderRowAxisBilinear(row, w, taps, top, top + source.m_width, fy, weights.data());
    }
}

// ---- turned bilinear rows, eight pixels at a time with AVX2 ----

// Positions of a turned row past which the eight-at-a-time rows leave it to
// the pixel-at-a-time sampler: every 16.16 position and step of the row, and
// every pixel offset of the source, fits 32 bits.
const int64_t kTurnedLimit = int64_t(1) << 30;
const int32_t kTurnedColumns = 512;
// Rows of a column of kTurnedColumns whose source lines are fetched ahead
// of the row drawn.
const int64_t kTurnedAhead = 2;

bool FitsTurnedRow(int32_t count, int64_t u, int64_t v, int64_t du, int64_t dv, uint64_t sw, uint64_t sh)
{
    const auto within = [](int64_t value) { return value > -kTurnedLimit && value < kTurnedLimit; };
    const int64_t last = count - 1;
    return count >= 8 && sw >= 2 && sh >= 2 && sw * sh < uint64_t(kTurnedLimit) && within(u) && within(v) &&
           within(u + du * last) && within(v + dv * last) && within(du * 8) && within(dv * 8);
}

// The left or right pixels of eight pairs, pairs 0, 1, 4, 5 in a and 2, 3,
// 6, 7 in b: pixel k in lane k.
VASK_ROTATE_AVX2 inline __m256i PairLefts(__m256i a, __m256i b)
{
    return _mm256_castps_si256(
        _mm256_shuffle_ps(_mm256_castsi256_ps(a), _mm256_castsi256_ps(b), _MM_SHUFFLE(2, 0, 2, 0)));
}

VASK_ROTATE_AVX2 inline __m256i PairRights(__m256i a, __m256i b)
{
    return _mm256_castps_si256(
        _mm256_shuffle_ps(_mm256_castsi256_ps(a), _mm256_castsi256_ps(b), _MM_SHUFFLE(3, 1, 3, 1)));
}

// The pixel pairs at the eight offsets from line: pairs 0, 1, 4, 5 in a,
// 2, 3, 6, 7 in b.
VASK_ROTATE_AVX2 inline void LoadPairs(const TPixel32* line, const int32_t* offset, __m256i& a, __m256i& b)
{
    const auto two = [line, offset](int32_t m, int32_t n) {
        const __m128i low = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(line + offset[m]));
        return _mm_castps_si128(
            _mm_loadh_pi(_mm_castsi128_ps(low), reinterpret_cast<const __m64*>(line + offset[n])));
    };
    a = _mm256_inserti128_si256(_mm256_castsi128_si256(two(0, 1)), two(4, 5), 1);
    b = _mm256_inserti128_si256(_mm256_castsi128_si256(two(2, 3)), two(6, 7), 1);
}

// The channels of a half of eight pixels (as WidenHalf) weighted by the
// pixels' own corner weights and summed, rounded as BlendBilinear rounds them.
VASK_ROTATE_AVX2 inline __attribute__((always_inline)) __m256i WeighHalf(const __m256i* corners,
                                                                         const __m256i* weights, int32_t half)
{
    __m256i sum = _mm256_setzero_si256();
    for (int32_t c = 0; c < 4; ++c)
        sum = _mm256_add_epi16(sum, _mm256_mullo_epi16(WidenHalf(corners[c], half), SpreadLanes(weights[c], half)));
    return _mm256_srli_epi16(_mm256_add_epi16(sum, _mm256_set1_epi16(510)), 8);
}

// Eight pixels of a turned bilinear row at 16.16 positions (u, v) as 32-bit
// lanes: RenderRowBilinear's values.
VASK_ROTATE_AVX2 inline __attribute__((always_inline)) __m256i BlendEightTurned(const TPixel32* base, int32_t width,
                                                                                __m256i u, __m256i v,
                                                                                __m256i limitX, __m256i limitY)
{
    const __m256i i = _mm256_srai_epi32(u, 16);
    const __m256i j = _mm256_srai_epi32(v, 16);
    const __m256i minusOne = _mm256_set1_epi32(-1);
    const __m256i inside =
        _mm256_and_si256(_mm256_and_si256(_mm256_cmpgt_epi32(i, minusOne), _mm256_cmpgt_epi32(limitX, i)),
                         _mm256_and_si256(_mm256_cmpgt_epi32(j, minusOne), _mm256_cmpgt_epi32(limitY, j)));
    if (_mm256_testz_si256(inside, inside))
        return _mm256_setzero_si256();
    // Pixels off the source read the first pair of rows and are cleared below.
    const __m256i at = _mm256_and_si256(inside, _mm256_add_epi32(_mm256_mullo_epi32(j, _mm256_set1_epi32(width)), i));
    alignas(32) int32_t offset[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(offset), at);
    __m256i a;
    __m256i b;
    LoadPairs(base, offset, a, b);
    __m256i corners[4];
    corners[0] = PairLefts(a, b);
    corners[1] = PairRights(a, b);
    LoadPairs(base + width, offset, a, b);
    corners[2] = PairLefts(a, b);
    corners[3] = PairRights(a, b);
    const __m256i p0 = corners[0];
    const __m256i uniform = _mm256_and_si256(
        _mm256_and_si256(_mm256_cmpeq_epi32(p0, corners[1]), _mm256_cmpeq_epi32(p0, corners[2])),
        _mm256_cmpeq_epi32(p0, corners[3]));
    // Blended always and chosen without a branch, as RenderRowBilinear does.
    const __m256i byte = _mm256_set1_epi32(0xFF);
    const __m256i fx = _mm256_and_si256(_mm256_srli_epi32(u, 8), byte);
    const __m256i fy = _mm256_and_si256(_mm256_srli_epi32(v, 8), byte);
    const __m256i ax = _mm256_sub_epi32(_mm256_set1_epi32(256), fx);
    const __m256i bx = _mm256_add_epi32(fx, _mm256_set1_epi32(1));
    const __m256i gy = _mm256_sub_epi32(byte, fy);
    __m256i weights[4];
    weights[0] = _mm256_srli_epi32(_mm256_mullo_epi32(ax, gy), 8);
    weights[1] = _mm256_srli_epi32(_mm256_mullo_epi32(bx, gy), 8);
    weights[2] = _mm256_srli_epi32(_mm256_mullo_epi32(ax, fy), 8);
    weights[3] = _mm256_sub_epi32(_mm256_sub_epi32(_mm256_sub_epi32(byte, weights[0]), weights[1]), weights[2]);
    const __m256i blended =
        _mm256_or_si256(_mm256_packus_epi16(WeighHalf(corners, weights, 0), WeighHalf(corners, weights, 1)),
                        _mm256_set1_epi32(static_cast<int>(0xFF000000u)));
    return _mm256_and_si256(_mm256_blendv_epi8(blended, p0, uniform), inside);
}

// Asks for the source lines of eight turned positions (u, v) ahead of
// their reads. A turned row takes a new line of many source rows at once,
// too far apart for the processor's own prefetch; a position off the source
// asks for a line no read takes, which costs a fetch and nothing more.
VASK_ROTATE_AVX2 inline __attribute__((always_inline)) void PrefetchEightTurned(const TPixel32* base, __m256i width,
                                                                              __m256i u, __m256i v)
{
    const __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(v, 16), width), _mm256_srai_epi32(u, 16));
    alignas(32) int32_t offset[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(offset), at);
    const uintptr_t origin = reinterpret_cast<uintptr_t>(base);
    for (int32_t k = 0; k < 8; ++k)
        _mm_prefetch(reinterpret_cast<const char*>(origin + static_cast<uintptr_t>(static_cast<intptr_t>(offset[k]) *
                                                                                    intptr_t(sizeof(TPixel32)))),
                     _MM_HINT_T0);
}

// A turned bilinear row from a flat source (FitsTurnedRow holds):
// RenderRowBilinear's pixels, eight at a time, the last few one at a time.
// (aheadU, aheadV) moves a position to the one a later row reads, whose
// source lines are fetched meanwhile.
VASK_ROTATE_AVX2 void RenderRowTurnedAvx2(TPixel32* row, int32_t count, int64_t u, int64_t v, int64_t du, int64_t dv,
                                          const TDirectSource& source, uint64_t sw, uint64_t sh, int64_t aheadU,
                                          int64_t aheadV)
{
    u -= 0x8000;
    v -= 0x8000;
    const __m256i steps = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i us = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int32_t>(u)),
                                  _mm256_mullo_epi32(steps, _mm256_set1_epi32(static_cast<int32_t>(du))));
    __m256i vs = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int32_t>(v)),
                                  _mm256_mullo_epi32(steps, _mm256_set1_epi32(static_cast<int32_t>(dv))));
    const __m256i stepU = _mm256_set1_epi32(static_cast<int32_t>(du * 8));
    const __m256i stepV = _mm256_set1_epi32(static_cast<int32_t>(dv * 8));
    const __m256i limitX = _mm256_set1_epi32(static_cast<int32_t>(sw - 1));
    const __m256i limitY = _mm256_set1_epi32(static_cast<int32_t>(sh - 1));
    const int32_t width = static_cast<int32_t>(source.m_width);
    const __m256i widths = _mm256_set1_epi32(width);
    const __m256i shiftU = _mm256_set1_epi32(static_cast<int32_t>(aheadU));
    const __m256i shiftV = _mm256_set1_epi32(static_cast<int32_t>(aheadV));
    int32_t k = 0;
    for (; k + 8 <= count; k += 8) {
        PrefetchEightTurned(source.m_base, widths, _mm256_add_epi32(us, shiftU), _mm256_add_epi32(vs, shiftV));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + k),
                            BlendEightTurned(source.m_base, width, us, vs, limitX, limitY));
        us = _mm256_add_epi32(us, stepU);
        vs = _mm256_add_epi32(vs, stepV);
    }
    RenderRowBilinear(row + k, count - k, u + 0x8000 + du * k, v + 0x8000 + dv * k, du, dv, source, sw, sh);
}

// A bilinear row of any mapping: eight pixels at a time from a flat source
// where the row allows it, else pixel by pixel.
void RenderRowSmooth(TPixel32* row, int32_t count, int64_t u, int64_t v, int64_t du, int64_t dv,
                     const TDirectSource& source, uint64_t sw, uint64_t sh, int64_t aheadU, int64_t aheadV)
{
    if (g_rotateOnAvx2 && FitsTurnedRow(count, u - 0x8000, v - 0x8000, du, dv, sw, sh))
        RenderRowTurnedAvx2(row, count, u, v, du, dv, source, sw, sh, aheadU, aheadV);
    else
        RenderRowBilinear(row, count, u, v, du, dv, source, sw, sh);
}

void RenderRowSmooth(TPixel32* row, int32_t count, int64_t u, int64_t v, int64_t du, int64_t dv,
                     const TVirtualSource& source, uint64_t sw, uint64_t sh, int64_t, int64_t)
{
    RenderRowBilinear(row, count, u, v, du, dv, source, sw, sh);
}

template <class TSource>
void RenderRows(CImage32& dst, const TSource& source, uint64_t sw, uint64_t sh, const TRotation& r, bool aa,
                int32_t x, int32_t w, int64_t firstRow, int64_t endRow)
{
    // A turned row crosses many source rows: columns of kTurnedColumns pixels
    // at a time keep the source rows that row after row reads in cache.
    const bool turned = r.m_colV != 0 || r.m_rowU != 0;
    const int32_t columns = turned ? kTurnedColumns : std::max(w, 1);
    for (int32_t left = x; left < x + w; left += columns) {
        const int32_t count = std::min(columns, x + w - left);
        for (int64_t y = firstRow; y < endRow; ++y) {
            TPixel32* row = dst.PixelPtr(left, static_cast<int32_t>(y));
            if (row == nullptr)
                continue;
            const int64_t u = r.m_originU + r.m_colU * left + r.m_rowU * y + r.m_colU / 2 + r.m_rowU / 2;
            const int64_t v = r.m_originV + r.m_colV * left + r.m_rowV * y + r.m_colV / 2 + r.m_rowV / 2;
            if (aa)
                RenderRowSmooth(row, count, u, v, r.m_colU, r.m_colV, source, sw, sh, r.m_rowU * kTurnedAhead,
                                r.m_rowV * kTurnedAhead);
            else
                RenderRowNearest(row, count, u, v, r.m_colU, r.m_colV, source, sw, sh);
        }
    }
}

// Renders rows firstRow .. endRow - 1 of the (already clipped) rectangle.
void RenderRotated(CImage32& dst, const CImage32& src, double angle, double scale, bool aa, const double* pair,
                   int32_t x, int32_t w, int64_t firstRow, int64_t endRow, int32_t cx, int32_t cy)
{
    if (firstRow >= endRow)
        return;
    const TRotation r = MakeRotation(dst.m_width, dst.m_height, angle, scale, pair, cx, cy);
    const uint64_t sw = static_cast<uint64_t>(src.m_width);
    const uint64_t sh = static_cast<uint64_t>(src.m_height);
    if (src.HasDirectPixels() && src.m_pixels != nullptr) {
        const TDirectSource source{reinterpret_cast<const TPixel32*>(src.m_pixels), src.m_width};
        if (aa && r.m_colV == 0 && r.m_rowU == 0)
            RenderRowsAxisBilinear(dst, source, sw, sh, r, x, w, firstRow, endRow);
        else
            RenderRows(dst, source, sw, sh, r, aa, x, w, firstRow, endRow);
    } else {
        RenderRows(dst, TVirtualSource{&src}, sw, sh, r, aa, x, w, firstRow, endRow);
    }
}

} // namespace

void RotateImageRect(CImage32& dst, const CImage32& src, double angle, double scale, bool aa, const double* pair,
                     int32_t x, int32_t y, int32_t w, int32_t h, int32_t cx, int32_t cy)
{
    if (scale == 0 || !NormalizeAndClipRect(dst.m_width, dst.m_height, x, y, w, h))
        return;
    RenderRotated(dst, src, angle, scale, aa, pair, x, w, y, int64_t(y) + h, cx, cy);
}

bool RotateImageRectFromRows(CImage32& dst, const CImage32& rows, int32_t top, int32_t height, double scale,
                             const double* pair, int32_t x, int32_t y, int32_t w, int32_t h, int32_t cx, int32_t cy)
{
    if (scale == 0 || !rows.HasDirectPixels() || rows.m_pixels == nullptr || height < 0)
        return false;
    const TRotation r = MakeRotation(dst.m_width, dst.m_height, 0.0, scale, pair, cx, cy);
    if (r.m_colV != 0 || r.m_rowU != 0)
        return false;
    if (!NormalizeAndClipRect(dst.m_width, dst.m_height, x, y, w, h))
        return true;
    const TDirectSource source{reinterpret_cast<const TPixel32*>(rows.m_pixels), rows.m_width, top, rows.m_height};
    RenderRowsAxisBilinear(dst, source, static_cast<uint64_t>(rows.m_width), static_cast<uint64_t>(height), r, x, w,
                           y, int64_t(y) + h);
    return true;
}

void MapToRotateSource(int32_t dstW, int32_t dstH, double angle, double scale, const double* pair, int32_t cx,
                       int32_t cy, double x, double y, double& u, double& v)
{
    const TRotation r = MakeRotation(dstW, dstH, angle, scale, pair, cx, cy);
    const double unit = 65536.0;
    u = (static_cast<double>(r.m_originU) + static_cast<double>(r.m_colU) * x + static_cast<double>(r.m_rowU) * y) /
        unit;
    v = (static_cast<double>(r.m_originV) + static_cast<double>(r.m_colV) * x + static_cast<double>(r.m_rowV) * y) /
        unit;
}

void RotateImage(CImage32& dst, const CImage32& src, double angle, double scale, bool aa, const double* pair,
                 int32_t cx, int32_t cy)
{
    RotateImageRect(dst, src, angle, scale, aa, pair, 0, 0, dst.m_width, dst.m_height, cx, cy);
}

// The rectangle is normalised before the bands are sized, so a negative
// height covers the same rows as in the single-threaded form.
void RotateImageRectMT(CImage32& dst, const CImage32& src, double angle, double scale, bool aa, const double* pair,
                       int32_t x, int32_t y, int32_t w, int32_t h, int32_t cx, int32_t cy)
{
    NormalizeRect(x, y, w, h);
    const int32_t n = GetThreadCount();
    TRotateBandJob job;
    job.m_dst = &dst;
    job.m_src = &src;
    job.m_bandHeight = static_cast<int32_t>((int64_t(h) + n - 1) / n);
    job.m_angle = angle;
    job.m_scale = scale;
    job.m_antialias = aa;
    job.m_axisFactors = pair;
    job.m_x = x;
    job.m_y = y;
    job.m_w = w;
    job.m_h = h;
    job.m_centerX = cx;
    job.m_centerY = cy;
    std::vector<TRotateBandJob> jobs(static_cast<size_t>(n), job);
    for (int32_t i = 0; i < n; ++i)
        jobs[static_cast<size_t>(i)].m_bandIndex = i;
    RunRotateBands(jobs);
}

void RotateImageMT(CImage32& dst, const CImage32& src, double angle, double scale, bool aa, const double* pair,
                   int32_t cx, int32_t cy)
{
    RotateImageRectMT(dst, src, angle, scale, aa, pair, 0, 0, dst.m_width, dst.m_height, cx, cy);
}

void RunRotateBands(std::vector<TRotateBandJob>& jobs)
{
    if (jobs.empty())
        return;
    std::vector<void*> items;
    items.reserve(jobs.size());
    for (TRotateBandJob& job : jobs)
        items.push_back(&job);
    TParallelFunc func(RotateBandWorker);
    ParallelFor(func, items);
}

void RotateBandWorker(void* param)
{
    const auto* job = static_cast<const TRotateBandJob*>(static_cast<TParallelFuncParam*>(param)->GetData());
    if (job == nullptr || job->m_dst == nullptr || job->m_src == nullptr || job->m_scale == 0)
        return;
    int32_t x = job->m_x;
    int32_t y = job->m_y;
    int32_t w = job->m_w;
    int32_t h = job->m_h;
    if (!NormalizeAndClipRect(job->m_dst->m_width, job->m_dst->m_height, x, y, w, h))
        return;
    const int64_t first = int64_t(y) + int64_t(job->m_bandIndex) * job->m_bandHeight;
    const int64_t end = std::min(first + job->m_bandHeight, int64_t(y) + h);
    RenderRotated(*job->m_dst, *job->m_src, job->m_angle, job->m_scale, job->m_antialias, job->m_axisFactors, x, w,
                  first, end, job->m_centerX, job->m_centerY);
}

} // namespace vask

#undef VASK_ROTATE_AVX2
