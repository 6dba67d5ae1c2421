// The coverage path of the polygon fills: S sub-rows per pixel row sampled
// into an 8-bit coverage buffer (row k = sub-row k), then one pass over the
// touched columns that averages the S values, shapes the opacity by the
// falloff, texture, threshold and mask and writes each pixel.
#include "_manga/raster/polygon_raster.h"

#include "_manga/core/dab_falloff.h"
#include "_manga/pixel/pixel_math.h"
#include "_manga/raster/polygon_rows.h"

#include <algorithm>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vask {

namespace {

const double kNoPreviousEnd = -999.9;
const int32_t kMaxSubRows = 16;
const int32_t kCrossingSlots = kMaxCrossings + 1;

// Working buffers of the calling thread, kept between calls. The coverage
// buffer is all zero whenever no fill is running on the thread: a fill zeroes
// every value it reads and reads every column it drew into.
struct TCoverageWork {
    CImage8 m_coverage;
    bool m_coverageReady = false;
    std::vector<TCrossing> m_crossings;
    int32_t m_counts[kMaxSubRows];
    TCrossing m_scratch[kCrossingSlots];
    TPixel8* m_rows[kMaxSubRows];
    std::vector<uint16_t> m_means; // per column of a pixel row, the mean of its sub-row values

    // Sizes the buffers for width x subRows; false when the coverage buffer
    // cannot be had.
    bool Prepare(int32_t width, int32_t subRows)
    {
        if (!m_coverageReady || m_coverage.m_width != width || m_coverage.m_height != subRows) {
            m_coverageReady = false;
            if (!m_coverage.Resize(width, subRows) || m_coverage.m_width != width ||
                m_coverage.m_height != subRows)
                return false;
            m_coverage.Fill(TPixel8{0});
            m_coverageReady = true;
        }
        for (int32_t k = 0; k < subRows; ++k)
            m_rows[k] = m_coverage.PixelPtr(0, k);
        m_crossings.resize(static_cast<size_t>(subRows) * kCrossingSlots);
        m_means.resize(static_cast<size_t>(width));
        return true;
    }
};

thread_local TCoverageWork t_work;

int32_t GetSubRows(const TRasterParam& param)
{
    return param.m_aaRows ? 4 * std::min(std::max(param.m_aaLevel, 1), 4) : 1;
}

// Pixel columns of the current row that spans were drawn into.
struct TColumnRange {
    bool m_any = false;
    int32_t m_lo = 0;
    int32_t m_hi = 0;

    void Include(int32_t lo, int32_t hi)
    {
        m_lo = m_any ? std::min(m_lo, lo) : lo;
        m_hi = m_any ? std::max(m_hi, hi) : hi;
        m_any = true;
    }
};

// Draws the span x1 .. x2 into coverage row k and widens the column range by
// the pixels it may touch. A whole-pixel span narrower than a pixel draws
// pixel trunc(x1 + 0.5), which can lie right of trunc(x2); the range takes it
// in so that its coverage is read (and cleared) with this row.
void DrawCoverageSpan(const TRasterParam& param, CImage8& coverage, int32_t k, double x1, double x2,
                      TColumnRange& range)
{
    const TPixel8 full{255};
    if (param.m_aaEnds) {
        range.Include(TruncToInt(x1), TruncToInt(x2));
        if (param.m_enabled)
            coverage.BlendHLineAA(x1, x2, k, full, 255);
        return;
    }
    const int32_t a = TruncToInt(x1 + 0.5);
    const int32_t b = TruncToInt(x2 + 0.5);
    range.Include(TruncToInt(x1), std::max(TruncToInt(x2), a));
    if (param.m_enabled)
        coverage.BlendHLine(a, b > a ? b - 1 : a, k, full, 255);
}

bool SpanTouchesRow(double x1, double x2, int32_t width)
{
    return !(x2 < 0 || x1 >= width || x1 == x2);
}

// The spans of one sub-row's sorted crossings.
template <bool kNonZero>
void DrawSubRow(const TRasterParam& param, CImage8& coverage, int32_t k, const TCrossing* crossings,
                int32_t count, int32_t width, TColumnRange& range)
{
    if (!kNonZero) {
        for (int32_t j = 1; j < count; j += 2) {
            const double x1 = crossings[j - 1].m_x;
            const double x2 = crossings[j].m_x;
            if (SpanTouchesRow(x1, x2, width))
                DrawCoverageSpan(param, coverage, k, x1, x2, range);
        }
        return;
    }
    int32_t winding = 0;
    double previousEnd = kNoPreviousEnd;
    for (int32_t j = 1; j < count; ++j) {
        winding += crossings[j - 1].m_dir;
        double x1 = crossings[j - 1].m_x;
        const double x2 = crossings[j].m_x;
        if (!SpanTouchesRow(x1, x2, width) || winding == 0)
            continue;
        if (x1 == previousEnd)
            x1 = TruncToInt(x1);
        DrawCoverageSpan(param, coverage, k, x1, x2, range);
        previousEnd = x2;
    }
}

enum TWriteMode { WRITE_BLEND, WRITE_MAX, WRITE_LERP_ALPHA };

// Opacity v of pixel (x, y) shaped by the record's falloff, texture,
// threshold and mask.
template <class TTarget>
uint32_t ShapeOpacity(const TRasterParam& param, uint32_t v, int32_t x, int32_t y)
{
    if (param.m_falloff != nullptr)
        param.m_falloff->Apply(v, x, y);
    if (param.m_texture != nullptr) {
        const uint8_t t = param.m_texture->GetPixelWrap(x + param.m_textureX, y + param.m_textureY).m_v;
        int32_t shaped = static_cast<int32_t>(v);
        TPolygonTarget<TTarget>::CombineTexture(shaped, t, param.m_textureKind,
                                                static_cast<uint32_t>(param.m_textureAmount));
        v = static_cast<uint32_t>(shaped);
    }
    if (param.m_threshold)
        v = v < 128 ? 0 : 255;
    if (param.m_mask != nullptr) {
        const uint32_t m = param.m_mask->GetPixel(x + param.m_maskX, y + param.m_maskY).m_v;
        if (m != 255)
            v = MulDiv255(m, v);
    }
    return v;
}

// Mean of sub-row sums: the sum divided by subRows, rounded down.
uint32_t MeanOf(uint32_t sum, int32_t subRows)
{
    return sum / static_cast<uint32_t>(subRows);
}

#if defined(__SSE2__)
// The same on eight lanes; 12 goes through a reciprocal that is exact for
// every sum up to 12 x 255.
__m128i MeanOf(__m128i sums, int32_t subRows)
{
    switch (subRows) {
    case 1: return sums;
    case 4: return _mm_srli_epi16(sums, 2);
    case 8: return _mm_srli_epi16(sums, 3);
    case 12: return _mm_srli_epi16(_mm_mulhi_epu16(sums, _mm_set1_epi16(static_cast<int16_t>(43691))), 3);
    default: return _mm_srli_epi16(sums, 4);
    }
}

// Columns x .. x + 15: means stored, sub-row values cleared.
void TakeMeans16(TPixel8* const* rows, int32_t subRows, int32_t x, uint16_t* means)
{
    const __m128i zero = _mm_setzero_si128();
    __m128i lo = zero;
    __m128i hi = zero;
    for (int32_t k = 0; k < subRows; ++k) {
        __m128i* row = reinterpret_cast<__m128i*>(rows[k] + x);
        const __m128i v = _mm_loadu_si128(row);
        _mm_storeu_si128(row, zero);
        lo = _mm_add_epi16(lo, _mm_unpacklo_epi8(v, zero));
        hi = _mm_add_epi16(hi, _mm_unpackhi_epi8(v, zero));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(means + x), MeanOf(lo, subRows));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(means + x + 8), MeanOf(hi, subRows));
}
#endif

// The mean sub-row value of each column x0 .. x1 into means; the sub-row
// values are cleared.
void TakeColumnMeans(TPixel8* const* rows, int32_t subRows, int32_t x0, int32_t x1, uint16_t* means)
{
    int32_t x = x0;
#if defined(__SSE2__)
    for (; x + 15 <= x1; x += 16)
        TakeMeans16(rows, subRows, x, means);
#endif
    for (; x <= x1; ++x) {
        uint32_t sum = 0;
        for (int32_t k = 0; k < subRows; ++k) {
            sum += rows[k][x].m_v;
            rows[k][x].m_v = 0;
        }
        means[x] = static_cast<uint16_t>(MeanOf(sum, subRows));
    }
}

bool ShapesOpacity(const TRasterParam& param)
{
    return param.m_falloff != nullptr || param.m_texture != nullptr || param.m_threshold || param.m_mask != nullptr;
}

// The last column of the run of means equal to means[x] that starts at x,
// at most x1; eight columns compared at a time.
int32_t RunEnd(const uint16_t* means, int32_t x, int32_t x1)
{
    int32_t end = x;
#if defined(__SSE2__)
    const __m128i value = _mm_set1_epi16(static_cast<int16_t>(means[x]));
    while (end + 8 <= x1) {
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(means + end + 1));
        const uint32_t equal = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi16(next, value)));
        if (equal != 0xFFFF)
            return end + __builtin_ctz(~equal) / 2;
        end += 8;
    }
#endif
    while (end < x1 && means[end + 1] == means[x])
        ++end;
    return end;
}

// The coverage means of columns x0 .. x1 times the opacity, unshaped: each
// run of equal means is one run write.
template <class TTarget>
void WriteRuns(TTarget& target, const uint16_t* means, int32_t y, int32_t x0, int32_t x1,
               typename TTarget::TPixel colour, uint32_t opacity)
{
    for (int32_t x = x0; x <= x1;) {
        const int32_t end = RunEnd(means, x, x1);
        const uint32_t v = opacity != 255 ? MulDiv255(means[x], opacity) : means[x];
        TPolygonTarget<TTarget>::BlendRun(target, x, end, y, colour, v);
        x = end + 1;
    }
}

// Averages, clears and writes the columns of row y that spans touched.
template <class TTarget>
void WriteColumns(const TRasterParam& param, TTarget& target, TCoverageWork& work, int32_t subRows, int32_t y,
                  int32_t x0, int32_t x1, typename TTarget::TPixel colour, uint32_t opacity, TWriteMode mode)
{
    typedef TPolygonTarget<TTarget> T;
    uint16_t* means = work.m_means.data();
    TakeColumnMeans(work.m_rows, subRows, x0, x1, means);
    const bool shaped = ShapesOpacity(param);
    if (mode == WRITE_BLEND && !shaped) {
        WriteRuns(target, means, y, x0, x1, colour, opacity);
        return;
    }
    for (int32_t x = x0; x <= x1; ++x) {
        uint32_t v = means[x];
        if (opacity != 255)
            v = MulDiv255(v, opacity);
        if (shaped)
            v = ShapeOpacity<TTarget>(param, v, x, y);
        switch (mode) {
        case WRITE_LERP_ALPHA: target.MixPixel(x, y, colour, v); break;
        case WRITE_MAX: T::Max(target, x, y, colour, v); break;
        default: target.BlendPixel(x, y, colour, v); break;
        }
    }
}

template <class TTarget, bool kNonZero>
bool FillCoverage(const TRasterParam& param, TTarget& target, const TEdgeList& edges,
                  typename TTarget::TPixel colour, uint32_t opacity, int32_t first, int32_t last)
{
    typedef TPolygonTarget<TTarget> T;
    const int32_t width = T::Width(target);
    const int32_t subRows = GetSubRows(param);
    TCoverageWork& work = t_work;
    if (width <= 0 || !work.Prepare(width, subRows))
        return false;
    opacity &= T::kOpacityMask;
    const TWriteMode mode = param.m_lerpAlpha ? WRITE_LERP_ALPHA : param.m_maxMode ? WRITE_MAX : WRITE_BLEND;
    const double step = 1.0 / subRows;
    TEdgeList active;
    for (int32_t y = first; y <= last; ++y) {
        RefreshActiveEdges(edges, active, y, y == first);
        for (int32_t k = 0; k < subRows; ++k) {
            TCrossing* crossings = &work.m_crossings[static_cast<size_t>(k) * kCrossingSlots];
            if (!CollectCrossings(active, y + (k + 0.5) * step, crossings, work.m_counts[k]))
                return false;
        }
        TColumnRange range;
        for (int32_t k = 0; k < subRows; ++k) {
            TCrossing* crossings = &work.m_crossings[static_cast<size_t>(k) * kCrossingSlots];
            SortCrossings(crossings, work.m_counts[k], work.m_scratch);
            DrawSubRow<kNonZero>(param, work.m_coverage, k, crossings, work.m_counts[k], width, range);
        }
        if (!range.m_any || !param.m_enabled)
            continue;
        const int32_t x0 = std::min(std::max(range.m_lo, 0), width - 1);
        const int32_t x1 = std::min(std::max(range.m_hi, 0), width - 1);
        WriteColumns(param, target, work, subRows, y, x0, x1, colour, opacity, mode);
    }
    return true;
}

} // namespace

template <class TTarget>
bool FillCoverageEvenOdd(const TRasterParam& param, TTarget& target, const TEdgeList& edges,
                         typename TTarget::TPixel colour, uint32_t opacity, int32_t first, int32_t last)
{
    return FillCoverage<TTarget, false>(param, target, edges, colour, opacity, first, last);
}

template <class TTarget>
bool FillCoverageNonZero(const TRasterParam& param, TTarget& target, const TEdgeList& edges,
                         typename TTarget::TPixel colour, uint32_t opacity, int32_t first, int32_t last)
{
    return FillCoverage<TTarget, true>(param, target, edges, colour, opacity, first, last);
}

#define VASK_COVERAGE_BODIES(T)                                                                                   \
    template bool FillCoverageEvenOdd<T>(const TRasterParam&, T&, const TEdgeList&, T::TPixel, uint32_t, int32_t,  \
                                         int32_t);                                                                \
    template bool FillCoverageNonZero<T>(const TRasterParam&, T&, const TEdgeList&, T::TPixel, uint32_t, int32_t,  \
                                         int32_t);
VASK_COVERAGE_BODIES(CImageTile1)
VASK_COVERAGE_BODIES(CImageTile8)
VASK_COVERAGE_BODIES(CImageTile16)
VASK_COVERAGE_BODIES(CImageTile32)
VASK_COVERAGE_BODIES(CImageTile64)
VASK_COVERAGE_BODIES(CImage8)
VASK_COVERAGE_BODIES(CImage32)
#undef VASK_COVERAGE_BODIES

} // namespace vask
