// The 32-bit bilinear sampler along a row: eight samples at a time with AVX2
// where all eight 2 x 2 blocks lie inside an image addressed from its pixel
// buffer (in 16-bit lanes without divisions where all their pixels are
// opaque), the scalar sampler elsewhere. The vector form computes what the
// scalar one does, operation for operation: the same integer weights and
// alpha-weighted sums, and the same double-precision reciprocal, product and
// bias before the truncation (no fused multiply-add is allowed here, as none
// is in the scalar form), so both give the same bytes.
#include "_manga/resample/sampler.h"

#include "_manga/core/cpu_features.h"
#include "_manga/resample/sampler_avx2.h"
#include "_manga/resample/sampler_read.h"

#include <algorithm>
#include <limits>

namespace vask {

namespace {

void SampleRowScalar(const CImage32& src, uint32_t x, uint32_t y, uint32_t dx, uint32_t dy, int32_t count,
                     TPixel32* out)
{
    for (int32_t i = 0; i < count; ++i, x += dx, y += dy)
        SampleBilinear<CImage32>(src, static_cast<int32_t>(x), static_cast<int32_t>(y), &out[i]);
}

#if defined(VASK_SAMPLER_AVX2)

// The weighted sums of eight samples: alpha times weight, and that times each colour channel.
struct TSums8 {
    __m256i m_a;
    __m256i m_r;
    __m256i m_g;
    __m256i m_b;
};

VASK_AVX2 inline void AddSample(TSums8& sums, __m256i pixels, __m256i weight)
{
    const __m256i byte = _mm256_set1_epi32(255);
    const __m256i o = _mm256_mullo_epi32(_mm256_srli_epi32(pixels, 24), weight);
    sums.m_a = _mm256_add_epi32(sums.m_a, o);
    sums.m_r = _mm256_add_epi32(sums.m_r, _mm256_mullo_epi32(o, _mm256_and_si256(_mm256_srli_epi32(pixels, 16), byte)));
    sums.m_g = _mm256_add_epi32(sums.m_g, _mm256_mullo_epi32(o, _mm256_and_si256(_mm256_srli_epi32(pixels, 8), byte)));
    sums.m_b = _mm256_add_epi32(sums.m_b, _mm256_mullo_epi32(o, _mm256_and_si256(pixels, byte)));
}

// trunc(sum x reciprocal + 2^-20) of eight sums, the reciprocals in two halves.
VASK_AVX2 inline __m256i Quotients(__m256i sums, __m256d reciprocalLo, __m256d reciprocalHi)
{
    const __m256d bias = _mm256_set1_pd(0x1p-20);
    const __m256d lo = _mm256_cvtepi32_pd(_mm256_castsi256_si128(sums));
    const __m256d hi = _mm256_cvtepi32_pd(_mm256_extracti128_si256(sums, 1));
    const __m128i qLo = _mm256_cvttpd_epi32(_mm256_add_pd(_mm256_mul_pd(lo, reciprocalLo), bias));
    const __m128i qHi = _mm256_cvttpd_epi32(_mm256_add_pd(_mm256_mul_pd(hi, reciprocalHi), bias));
    return _mm256_inserti128_si256(_mm256_castsi128_si256(qLo), qHi, 1);
}

VASK_AVX2 inline __m256d Reciprocals(__m128i sums)
{
    return _mm256_div_pd(_mm256_set1_pd(1.0), _mm256_cvtepi32_pd(sums));
}

// The alpha-weighted mix of the eight blocks; 0 where every sample is transparent.
VASK_AVX2 inline __m256i Mix(const TSums8& sums)
{
    const __m256d reciprocalLo = Reciprocals(_mm256_castsi256_si128(sums.m_a));
    const __m256d reciprocalHi = Reciprocals(_mm256_extracti128_si256(sums.m_a, 1));
    const __m256i one = _mm256_set1_epi32(1);
    const __m256i a1 = _mm256_add_epi32(sums.m_a, one);
    const __m256i alpha = _mm256_srli_epi32(_mm256_add_epi32(a1, _mm256_srli_epi32(a1, 8)), 8);
    __m256i mixed = _mm256_slli_epi32(alpha, 24);
    mixed = _mm256_or_si256(mixed, _mm256_slli_epi32(Quotients(sums.m_r, reciprocalLo, reciprocalHi), 16));
    mixed = _mm256_or_si256(mixed, _mm256_slli_epi32(Quotients(sums.m_g, reciprocalLo, reciprocalHi), 8));
    mixed = _mm256_or_si256(mixed, Quotients(sums.m_b, reciprocalLo, reciprocalHi));
    return _mm256_andnot_si256(_mm256_cmpeq_epi32(sums.m_a, _mm256_setzero_si256()), mixed);
}

// The weight of each of four pixels spread over the 16-bit channel lanes of
// their unpacked bytes (low: the lower two pixels of each 128-bit half).
VASK_AVX2 inline __m256i SpreadWeights(__m256i weight, bool high)
{
    const __m256i pair = _mm256_or_si256(weight, _mm256_slli_epi32(weight, 16));
    return high ? _mm256_unpackhi_epi32(pair, pair) : _mm256_unpacklo_epi32(pair, pair);
}

// Channel sums of weight x byte over the four pixels of a block, in 16-bit
// lanes (at most 255 x 255: the weights add up to 255).
VASK_AVX2 inline __m256i WeightedBytes(const __m256i* pixels, const __m256i* weights, bool high)
{
    const __m256i zero = _mm256_setzero_si256();
    __m256i sum = zero;
    for (int i = 0; i < 4; ++i) {
        const __m256i bytes = high ? _mm256_unpackhi_epi8(pixels[i], zero) : _mm256_unpacklo_epi8(pixels[i], zero);
        sum = _mm256_add_epi16(sum, _mm256_mullo_epi16(bytes, SpreadWeights(weights[i], high)));
    }
    // floor(sum / 255) by Div255.
    const __m256i t = _mm256_add_epi16(sum, _mm256_set1_epi16(1));
    return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

// The mix of eight blocks whose pixels are all opaque: every alpha weight is
// 255 x the pixel weight, so the alpha-weighted quotient of a channel is
// floor(S x 255 / 65025) = floor(S / 255) of its plain weighted sum S, and
// alpha comes out 255 the same way; that is the scalar mix exactly.
VASK_AVX2 inline __m256i MixOpaque(const __m256i* pixels, const __m256i* weights)
{
    return _mm256_packus_epi16(WeightedBytes(pixels, weights, false), WeightedBytes(pixels, weights, true));
}

VASK_AVX2 inline bool AllOpaque(const __m256i* pixels)
{
    const __m256i all = _mm256_and_si256(_mm256_and_si256(pixels[0], pixels[1]), _mm256_and_si256(pixels[2], pixels[3]));
    return _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_srli_epi32(all, 24), _mm256_set1_epi32(255))) == -1;
}

// The eight samples of blocks with a transparent or partly transparent
// pixel, weights w[0] .. w[3]: alpha-weighted sums and quotients.
VASK_AVX2 __attribute__((noinline)) void MixEightWeighted(const __m256i* pixels, const __m256i* w, TPixel32* out)
{
    TSums8 sums = {_mm256_setzero_si256(), _mm256_setzero_si256(), _mm256_setzero_si256(), _mm256_setzero_si256()};
    for (int i = 0; i < 4; ++i)
        AddSample(sums, pixels[i], w[i]);
    const __m256i p00 = pixels[0];
    const __m256i allEqual = _mm256_and_si256(
        _mm256_cmpeq_epi32(p00, pixels[1]),
        _mm256_and_si256(_mm256_cmpeq_epi32(p00, pixels[2]), _mm256_cmpeq_epi32(p00, pixels[3])));
    const __m256i result = _mm256_blendv_epi8(Mix(sums), p00, allEqual);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), result);
}

// The eight samples at (xs, ys) of the blocks p00, p10 (the pixels right of
// them), p01, p11 (the pixels below those), as the scalar sampler mixes them;
// the common all-opaque groups stay in registers.
VASK_AVX2 inline __attribute__((always_inline)) void MixEight(const __m256i* pixels, __m256i xs, __m256i ys,
                                                              TPixel32* out)
{
    __m256i weights[4];
    GetBilinearWeights8(xs, ys, weights);
    if (AllOpaque(pixels))
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), MixOpaque(pixels, weights));
    else
        MixEightWeighted(pixels, weights, out);
}

// The blocks of eight positions on one source row whose columns lie within
// eight of the leftmost, picked out of two unaligned loads per row (the
// columns left .. left + 8 must lie inside the image); false, loading
// nothing, for any other group. The blocks must lie inside the image.
VASK_AVX2 inline bool LoadWindow(const CImage32& src, __m256i ix, __m256i iy, __m256i* pixels)
{
    const int32_t row = _mm256_cvtsi256_si32(iy);
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(iy, _mm256_set1_epi32(row))) != -1)
        return false;
    const int32_t left = std::min(_mm256_cvtsi256_si32(ix), _mm256_extract_epi32(ix, 7));
    if (left > src.m_width - 9)
        return false;
    const __m256i picks = _mm256_sub_epi32(ix, _mm256_set1_epi32(left));
    if (!_mm256_testz_si256(picks, _mm256_set1_epi32(~7)))
        return false;
    const uint8_t* top = src.m_pixels + static_cast<ptrdiff_t>(row) * src.m_stride + static_cast<ptrdiff_t>(left) * 4;
    const uint8_t* rows[2] = {top, top + src.m_stride};
    for (int k = 0; k < 2; ++k) {
        const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[k]));
        const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[k] + 4));
        pixels[2 * k] = _mm256_permutevar8x32_epi32(here, picks);
        pixels[2 * k + 1] = _mm256_permutevar8x32_epi32(next, picks);
    }
    return true;
}

// Eight samples at (xs, ys); false, writing nothing, when a block is not
// wholly inside the image.
VASK_AVX2 inline __attribute__((always_inline)) bool SampleEight(const CImage32& src, __m256i xs, __m256i ys,
                                                                 TPixel32* out)
{
    const __m256i ix = _mm256_srai_epi32(xs, 16);
    const __m256i iy = _mm256_srai_epi32(ys, 16);
    const __m256i before = _mm256_set1_epi32(-1);
    const __m256i insideX = _mm256_and_si256(_mm256_cmpgt_epi32(ix, before),
                                             _mm256_cmpgt_epi32(_mm256_set1_epi32(src.m_width - 1), ix));
    const __m256i insideY = _mm256_and_si256(_mm256_cmpgt_epi32(iy, before),
                                             _mm256_cmpgt_epi32(_mm256_set1_epi32(src.m_height - 1), iy));
    if (_mm256_movemask_epi8(_mm256_and_si256(insideX, insideY)) != -1)
        return false;
    __m256i pixels[4];
    if (!LoadWindow(src, ix, iy, pixels)) {
        const __m256i offsets =
            _mm256_add_epi32(_mm256_mullo_epi32(iy, _mm256_set1_epi32(src.m_stride)), _mm256_slli_epi32(ix, 2));
        alignas(32) int32_t lanes[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), offsets);
        LoadPairs(src.m_pixels, lanes, pixels[0], pixels[1]);
        LoadPairs(src.m_pixels + src.m_stride, lanes, pixels[2], pixels[3]);
    }
    MixEight(pixels, xs, ys, out);
    return true;
}

// Asks for the cache lines of the block at (x, y) a few groups ahead.
inline void PrefetchAhead(const CImage32& src, uint32_t x, uint32_t y)
{
    const uint32_t ix = static_cast<uint32_t>(static_cast<int32_t>(x) >> 16);
    const uint32_t iy = static_cast<uint32_t>(static_cast<int32_t>(y) >> 16);
    if (ix >= static_cast<uint32_t>(src.m_width - 1) || iy >= static_cast<uint32_t>(src.m_height - 1))
        return;
    const uint8_t* p = src.m_pixels + static_cast<ptrdiff_t>(iy) * src.m_stride + ix * 4;
    __builtin_prefetch(p);
    __builtin_prefetch(p + src.m_stride);
}

VASK_AVX2 void SampleRowAvx2(const CImage32& src, uint32_t x, uint32_t y, uint32_t dx, uint32_t dy, int32_t count,
                             TPixel32* out)
{
    const TRowSteps8 steps = GetRowSteps8(dx, dy);
    int32_t i = 0;
    for (; i + 8 <= count; i += 8, x += 8 * dx, y += 8 * dy) {
        const __m256i xs = GetRowPositions8(x, steps.m_x);
        const __m256i ys = GetRowPositions8(y, steps.m_y);
        if (dy != 0)
            PrefetchAhead(src, x + 24 * dx, y + 24 * dy);
        if (!SampleEight(src, xs, ys, out + i))
            SampleRowScalar(src, x, y, dx, dy, 8, out + i);
    }
    if (i == count)
        return;
    // The tail as the last eight samples of the row, the ones before it
    // computed again to the same values.
    if (count >= 8) {
        const uint32_t back = static_cast<uint32_t>(count - i);
        const uint32_t eightBack = 8 - back;
        const __m256i xs = GetRowPositions8(x - eightBack * dx, steps.m_x);
        const __m256i ys = GetRowPositions8(y - eightBack * dy, steps.m_y);
        if (SampleEight(src, xs, ys, out + count - 8))
            return;
    }
    SampleRowScalar(src, x, y, dx, dy, count - i, out + i);
}

#endif

// How many positions p, p + step, ... from the first have their pixel in
// lo .. hi (0 when the first has not).
int64_t RunWithin(int64_t p, int64_t step, int64_t lo, int64_t hi)
{
    const int64_t low = lo << 16;
    const int64_t high = ((hi + 1) << 16) - 1;
    if (p < low || p > high)
        return 0;
    if (step == 0)
        return std::numeric_limits<int32_t>::max();
    return (step > 0 ? (high - p) / step : (p - low) / -step) + 1;
}

// The longest run of positions from the first, at most count, whose blocks
// lie inside one present tile (count 0 when the first block does not).
struct TTileRun {
    const CImage32* m_tile = nullptr;
    int64_t m_originX = 0;
    int64_t m_originY = 0;
    int32_t m_count = 0;
};

// Asks for the cache lines of the four pixels of the block at (px, py) of a
// tiled image, in whichever present tiles they lie.
void PrefetchTileBlock(const CImageTile32& src, int64_t px, int64_t py)
{
    const int64_t ix = px >> 16;
    const int64_t iy = py >> 16;
    for (int64_t y = iy; y <= iy + 1; ++y) {
        for (int64_t x = ix; x <= ix + 1; ++x) {
            if (x < 0 || y < 0 || x >= src.m_width || y >= src.m_height)
                continue;
            const CImage32* tile = src.m_tiles[(y >> 7) * src.m_tilesX + (x >> 7)];
            if (tile != nullptr)
                __builtin_prefetch(tile->m_pixels + (y & 127) * tile->m_stride + (x & 127) * 4);
        }
    }
}

TTileRun FindTileRun(const CImageTile32& src, int64_t px, int64_t py, int64_t stepX, int64_t stepY, int32_t count)
{
    typedef CImageTile32 T;
    TTileRun run;
    const int64_t ix = px >> 16;
    const int64_t iy = py >> 16;
    if (ix < 0 || iy < 0 || ix >= src.m_width || iy >= src.m_height)
        return run;
    const int64_t col = ix >> T::kTileShift;
    const int64_t row = iy >> T::kTileShift;
    run.m_tile = src.m_tiles[row * src.m_tilesX + col];
    if (run.m_tile == nullptr)
        return run;
    run.m_originX = col << T::kTileShift;
    run.m_originY = row << T::kTileShift;
    const int64_t runX =
        RunWithin(px, stepX, run.m_originX, std::min<int64_t>(run.m_originX + T::kTileMask - 1, src.m_width - 2));
    const int64_t runY =
        RunWithin(py, stepY, run.m_originY, std::min<int64_t>(run.m_originY + T::kTileMask - 1, src.m_height - 2));
    run.m_count = static_cast<int32_t>(std::max<int64_t>(0, std::min<int64_t>(std::min(runX, runY), count)));
    return run;
}

#if defined(VASK_SAMPLER_AVX2)

const int32_t kFetchGroup = 8;

// The present tile holding the whole block at (ix, iy), or null.
inline const CImage32* BlockTile(const CImageTile32& src, int32_t ix, int32_t iy)
{
    const bool oneTile = ix >= 0 && iy >= 0 && (ix & 127) != 127 && (iy & 127) != 127 && ix + 1 < src.m_width &&
                         iy + 1 < src.m_height;
    return oneTile ? src.m_tiles[(ix >> 7) + (iy >> 7) * src.m_tilesX] : nullptr;
}

// Lane i of the block at (ix, iy) of a tiled image as the tiled sampler
// reads it: pixels outside read 0, those of absent tiles the tile's value.
inline void FetchTileBlock(const CImageTile32& src, int32_t ix, int32_t iy, uint32_t (*blocks)[kFetchGroup], int i)
{
    const CImage32* tile = BlockTile(src, ix, iy);
    if (tile == nullptr) {
        blocks[0][i] = ReadSourcePixel(src, ix, iy).m_v;
        blocks[1][i] = ReadSourcePixel(src, ix + 1, iy).m_v;
        blocks[2][i] = ReadSourcePixel(src, ix, iy + 1).m_v;
        blocks[3][i] = ReadSourcePixel(src, ix + 1, iy + 1).m_v;
        return;
    }
    const TPixel32* row = reinterpret_cast<const TPixel32*>(tile->m_pixels + (iy & 127) * tile->m_stride) + (ix & 127);
    const TPixel32* next = reinterpret_cast<const TPixel32*>(reinterpret_cast<const uint8_t*>(row) + tile->m_stride);
    blocks[0][i] = row[0].m_v;
    blocks[1][i] = row[1].m_v;
    blocks[2][i] = next[0].m_v;
    blocks[3][i] = next[1].m_v;
}

// SampleBilinear<CImageTile32> at positions px + i stepX, py + i stepY from
// the first up to the first block inside one present tile that comes after
// one that is not (where the row sampler takes over), at most min(count,
// 8), their blocks fetched
// one by one and mixed at once; how many, 0 when a position does not fit
// 32 bits.
VASK_AVX2 int32_t SampleFetchedRun(const CImageTile32& src, int64_t px, int64_t py, int64_t stepX, int64_t stepY,
                                   int32_t count, TPixel32* out)
{
    const int32_t most = std::min(count, kFetchGroup);
    alignas(32) int32_t xs[kFetchGroup];
    alignas(32) int32_t ys[kFetchGroup];
    alignas(32) uint32_t blocks[4][kFetchGroup];
    if (most <= 0)
        return 0;
    int32_t n = 0;
    bool pastEdge = false;
    for (; n < most; ++n) {
        const int64_t x = px + n * stepX;
        const int64_t y = py + n * stepY;
        if (x != static_cast<int32_t>(x) || y != static_cast<int32_t>(y))
            return 0;
        const bool inTile = BlockTile(src, static_cast<int32_t>(x) >> 16, static_cast<int32_t>(y) >> 16) != nullptr;
        if (inTile && pastEdge)
            break;
        pastEdge = pastEdge || !inTile;
        xs[n] = static_cast<int32_t>(x);
        ys[n] = static_cast<int32_t>(y);
        FetchTileBlock(src, xs[n] >> 16, ys[n] >> 16, blocks, n);
    }
    // Lanes past the run repeat the first.
    for (int32_t i = n; i < kFetchGroup; ++i) {
        xs[i] = xs[0];
        ys[i] = ys[0];
        for (int k = 0; k < 4; ++k)
            blocks[k][i] = blocks[k][0];
    }
    __m256i pixels[4];
    for (int k = 0; k < 4; ++k)
        pixels[k] = _mm256_load_si256(reinterpret_cast<const __m256i*>(blocks[k]));
    alignas(32) TPixel32 mixed[kFetchGroup];
    MixEight(pixels, _mm256_load_si256(reinterpret_cast<const __m256i*>(xs)),
             _mm256_load_si256(reinterpret_cast<const __m256i*>(ys)), mixed);
    std::copy(mixed, mixed + n, out);
    return n;
}

#endif

} // namespace

int32_t SampleBilinearTileRun(const CImageTile32& src, int64_t px, int64_t py, int64_t stepX, int64_t stepY,
                              int32_t count, TPixel32* out)
{
    const TTileRun run = FindTileRun(src, px, py, stepX, stepY, count);
#if defined(VASK_SAMPLER_AVX2)
    // Runs shorter than a vector group (blocks at and next to tile edges)
    // take eight fetched blocks at once.
    if (run.m_count < kFetchGroup && CpuHasAvx2()) {
        const int32_t fetched = SampleFetchedRun(src, px, py, stepX, stepY, count, out);
        if (fetched > 0)
            return fetched;
    }
#endif
    if (run.m_count > 0 && run.m_count < count) {
        // The blocks just past the run lie in other tiles, whose lines the
        // cache cannot foresee on a slanted row: they are asked for now.
        PrefetchTileBlock(src, px + run.m_count * stepX, py + run.m_count * stepY);
        PrefetchTileBlock(src, px + (run.m_count + 1) * stepX, py + (run.m_count + 1) * stepY);
    }
    if (run.m_count > 0)
        SampleBilinearRow(*run.m_tile, static_cast<int32_t>(px - (run.m_originX << 16)),
                          static_cast<int32_t>(py - (run.m_originY << 16)), static_cast<int32_t>(stepX),
                          static_cast<int32_t>(stepY), run.m_count, out);
    return run.m_count;
}

void SampleBilinearRow(const CImage32& src, int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t count,
                       TPixel32* out)
{
#if defined(VASK_SAMPLER_AVX2)
    if (CpuHasAvx2() && GathersReach(src)) {
        SampleRowAvx2(src, static_cast<uint32_t>(x), static_cast<uint32_t>(y), static_cast<uint32_t>(dx),
                      static_cast<uint32_t>(dy), count, out);
        return;
    }
#endif
    SampleRowScalar(src, static_cast<uint32_t>(x), static_cast<uint32_t>(y), static_cast<uint32_t>(dx),
                    static_cast<uint32_t>(dy), count, out);
}

} // namespace vask
