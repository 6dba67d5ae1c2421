// The coverage path of the polygon fills: S sub-rows per pixel row sampled
// as changes at the pixels their spans start, end and cover partly
// (coverage_events.h), then one pass over the marked columns that gives the
// mean of the S values as runs, shapes the opacity by the falloff, texture,
// threshold and mask and writes each pixel. A row whose pieces the changes
// cannot hold goes through the 8-bit coverage buffer instead (row k =
// sub-row k), whose values the changes reproduce exactly. Most rows of an
// even-odd fill with fractional ends reach the changes edge by edge
// (coverage_sweep.h) rather than line by line, those of a few edges on
// pixels of their own straight as the means of the edges' columns (the
// columns between edges full or empty), and rows whose changes lie close
// together are written from one sweep over every column.
#include "_manga/raster/polygon_raster.h"

#include "_manga/pixel/dab_falloff.h"
#include "_manga/pixel/blend.h"
#include "_manga/pixel/paint_context.h"
#include "_manga/pixel/pixel_math.h"
#include "_manga/pixel/span_aa_split.h"
#include "_manga/pixel/span_coverage_blend.h"
#include "_manga/raster/coverage_events.h"
#include "_manga/raster/coverage_sweep.h"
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
    std::vector<uint32_t> m_alphas; // per column of a pixel row, the opacity its edge pixels blend at
    CCoverageEvents m_events;
    TEdgeRowRuns m_edgeRuns;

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
        m_alphas.resize(static_cast<size_t>(width));
        m_events.Prepare(width);
        m_edgeRuns.Prepare(width);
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

// Widens the column range by the pixels the span x1 .. x2 may touch. A
// whole-pixel span narrower than a pixel draws pixel trunc(x1 + 0.5), which
// can lie right of trunc(x2); the range takes it in so that its coverage is
// read (and cleared) with this row.
void IncludeSpan(const TRasterParam& param, double x1, double x2, TColumnRange& range)
{
    if (param.m_aaEnds) {
        range.Include(TruncToInt(x1), TruncToInt(x2));
        return;
    }
    range.Include(TruncToInt(x1), std::max(TruncToInt(x2), TruncToInt(x1 + 0.5)));
}

// The pixels a whole-pixel span x1 .. x2 sets: trunc(x1 + 0.5) up to the
// one before trunc(x2 + 0.5), at least the first.
void WholePixelSpan(double x1, double x2, int32_t& from, int32_t& to)
{
    from = TruncToInt(x1 + 0.5);
    const int32_t end = TruncToInt(x2 + 0.5);
    to = end > from ? end - 1 : from;
}

// Draws the span x1 .. x2 into coverage row k.
class CBufferSpans {
public:
    CBufferSpans(const TRasterParam& param, CImage8& coverage, int32_t k, TColumnRange& range)
        : m_param(param), m_coverage(coverage), m_row(k), m_range(range)
    {
    }

    bool Draw(double x1, double x2)
    {
        IncludeSpan(m_param, x1, x2, m_range);
        if (!m_param.m_enabled)
            return true;
        const TPixel8 full{255};
        if (m_param.m_aaEnds) {
            m_coverage.BlendHLineAA(x1, x2, m_row, full, 255);
            return true;
        }
        int32_t from = 0;
        int32_t to = 0;
        WholePixelSpan(x1, x2, from, to);
        m_coverage.BlendHLine(from, to, m_row, full, 255);
        return true;
    }

private:
    const TRasterParam& m_param;
    CImage8& m_coverage;
    const int32_t m_row;
    TColumnRange& m_range;
};

// Adds the pieces of the span x1 .. x2 to the current sub-row of the
// changes; false when they cannot hold them.
class CEventSpans {
public:
    CEventSpans(const TRasterParam& param, CCoverageEvents& events, int32_t width, TColumnRange& range)
        : m_param(param), m_events(events), m_width(width), m_range(range)
    {
    }

    bool Draw(double x1, double x2)
    {
        IncludeSpan(m_param, x1, x2, m_range);
        bool held = true;
        if (m_param.m_aaEnds) {
            SplitSpanAA8(
                m_width, x1, x2, 255, [&](int32_t x, uint32_t w) { held = held && m_events.AddPartial(x, w); },
                [&](int32_t from, int32_t to) { held = held && m_events.AddRun(from, to); });
            return held;
        }
        int32_t from = 0;
        int32_t to = 0;
        WholePixelSpan(x1, x2, from, to);
        if (to < 0 || from >= m_width)
            return true;
        return m_events.AddRun(std::max(from, 0), std::min(to, m_width - 1));
    }

private:
    const TRasterParam& m_param;
    CCoverageEvents& m_events;
    const int32_t m_width;
    TColumnRange& m_range;
};

bool SpanTouchesRow(double x1, double x2, int32_t width)
{
    return !(x2 < 0 || x1 >= width || x1 == x2);
}

// The spans of one sub-row's sorted crossings, each handed to spans.Draw;
// false as soon as one is refused.
template <bool kNonZero, class TSpans>
bool DrawSubRow(TSpans& spans, const TCrossing* crossings, int32_t count, int32_t width)
{
    if (!kNonZero) {
        for (int32_t j = 1; j < count; j += 2) {
            const double x1 = crossings[j - 1].m_x;
            const double x2 = crossings[j].m_x;
            if (SpanTouchesRow(x1, x2, width) && !spans.Draw(x1, x2))
                return false;
        }
        return true;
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
        if (!spans.Draw(x1, x2))
            return false;
        previousEnd = x2;
    }
    return true;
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
    _mm_storeu_si128(reinterpret_cast<__m128i*>(means + x), MeanLanes(lo, subRows));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(means + x + 8), MeanLanes(hi, subRows));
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

// A mean sub-row value times the opacity.
uint32_t ScaleMean(uint32_t mean, uint32_t opacity)
{
    return opacity != 255 ? MulDiv255(mean, opacity) : mean;
}

// The coverage means of columns x0 .. x1 times the opacity, unshaped: each
// run of equal means is one run write.
template <class TTarget>
void WriteRuns(TTarget& target, const uint16_t* means, int32_t y, int32_t x0, int32_t x1,
               typename TTarget::TPixel colour, uint32_t opacity)
{
    for (int32_t x = x0; x <= x1;) {
        const int32_t end = RunEnd(means, x, x1);
        TPolygonTarget<TTarget>::BlendRun(target, x, end, y, colour, ScaleMean(means[x], opacity));
        x = end + 1;
    }
}

// Writes columns x0 .. x1 of row y pixel by pixel from their means.
template <class TTarget>
void WritePixels(const TRasterParam& param, TTarget& target, const uint16_t* means, int32_t y, int32_t x0,
                 int32_t x1, typename TTarget::TPixel colour, uint32_t opacity, TWriteMode mode)
{
    typedef TPolygonTarget<TTarget> T;
    const bool shaped = ShapesOpacity(param);
    for (int32_t x = x0; x <= x1; ++x) {
        uint32_t v = ScaleMean(means[x], opacity);
        if (shaped)
            v = ShapeOpacity<TTarget>(param, v, x, y);
        switch (mode) {
        case WRITE_LERP_ALPHA: target.MixPixel(x, y, colour, v); break;
        case WRITE_MAX: T::Max(target, x, y, colour, v); break;
        default: target.BlendPixel(x, y, colour, v); break;
        }
    }
}

bool WritesRuns(const TRasterParam& param, TWriteMode mode)
{
    return mode == WRITE_BLEND && !ShapesOpacity(param);
}

// Averages, clears and writes the columns of row y that spans touched, from
// the sub-row buffer.
template <class TTarget>
void WriteColumns(const TRasterParam& param, TTarget& target, TCoverageWork& work, int32_t subRows, int32_t y,
                  int32_t x0, int32_t x1, typename TTarget::TPixel colour, uint32_t opacity, TWriteMode mode)
{
    uint16_t* means = work.m_means.data();
    TakeColumnMeans(work.m_rows, subRows, x0, x1, means);
    if (WritesRuns(param, mode))
        WriteRuns(target, means, y, x0, x1, colour, opacity);
    else
        WritePixels(param, target, means, y, x0, x1, colour, opacity, mode);
}

// Columns from .. to of a flat 32-bit row blended at one alpha v as the dab
// blend (BlendDabOver32) gives it: empty runs (gaps between spans, which
// give transparent pixels the colour's channels) through their own form,
// opaque runs of an opaque colour as the run write (BlendHLine) fills them,
// others through the dab row.
void WriteDabRun(TPixel32* row, int32_t from, int32_t to, TPixel32 colour, uint32_t v)
{
    const int32_t count = to - from + 1;
    if (v == 0)
        BlendEmptyRun32(&row[from].m_v, count, colour.m_v);
    else if (v == 255 && (colour.m_v >> 24) == 255)
        FillRow32(&row[from], count * static_cast<int32_t>(sizeof(TPixel32)), colour.m_v);
    else
        BlendDabOverRow32(&row[from].m_v, count, colour.m_v, v);
}

// The runs of row y, each blended at its mean times the opacity. A run
// write equals the pixel writes; single pixels (the edges) go the shorter
// way.
template <class TTarget>
void WriteCoverageRuns(TTarget& target, const TCoverageRun* runs, int32_t count, int32_t y,
                       typename TTarget::TPixel colour, uint32_t opacity, uint32_t*)
{
    for (int32_t i = 0; i < count; ++i) {
        const TCoverageRun& run = runs[i];
        const uint32_t v = ScaleMean(run.m_mean, opacity);
        if (run.m_from == run.m_to)
            target.BlendPixel(run.m_from, y, colour, v);
        else
            TPolygonTarget<TTarget>::BlendRun(target, run.m_from, run.m_to, y, colour, v);
    }
}

// Runs shorter than this join their short neighbours in one row of
// per-pixel alphas.
const int32_t kShortRun = 8;

bool IsShortRun(const TCoverageRun& run)
{
    return run.m_to - run.m_from < kShortRun - 1;
}

// The flat 32-bit image's pixel blend is the dab blend (BlendDabOver32) at
// the pixel's opacity: successive short runs (the edges) go through the
// coverage group blend at one alpha per pixel, longer runs through
// WriteDabRun.
void WriteCoverageRuns(CImage32& target, const TCoverageRun* runs, int32_t count, int32_t y, TPixel32 colour,
                       uint32_t opacity, uint32_t* alphas)
{
    TPixel32* row = target.RowPtr(0, y);
    if (row == nullptr)
        return;
    for (int32_t i = 0; i < count;) {
        if (!IsShortRun(runs[i])) {
            WriteDabRun(row, runs[i].m_from, runs[i].m_to, colour, ScaleMean(runs[i].m_mean, opacity));
            ++i;
            continue;
        }
        const int32_t from = runs[i].m_from;
        int32_t to = from - 1;
        for (; i < count && IsShortRun(runs[i]) && runs[i].m_from == to + 1; ++i) {
            to = runs[i].m_to;
            std::fill(alphas + runs[i].m_from, alphas + to + 1, ScaleMean(runs[i].m_mean, opacity));
        }
        BlendCoverageGroup32(&row[from].m_v, alphas + from, to - from + 1, colour.m_v);
    }
}

// The row of a few edges (TEdgeRowRuns) as its runs.
template <class TTarget>
void WriteEdgeRow(TTarget& target, TEdgeRowRuns& edgeRow, int32_t y, typename TTarget::TPixel colour,
                  uint32_t opacity)
{
    int32_t count = 0;
    const TCoverageRun* runs = edgeRow.TakeRuns(count);
    WriteCoverageRuns(target, runs, count, y, colour, opacity, nullptr);
}

// The flat 32-bit image's pixel blend is the dab blend at the pixel's
// opacity: each edge's columns go through the coverage group blend at their
// means times the opacity, the columns between edges as one dab run.
void WriteEdgeRow(CImage32& target, TEdgeRowRuns& edgeRow, int32_t y, TPixel32 colour, uint32_t opacity)
{
    TPixel32* row = target.RowPtr(0, y);
    if (row == nullptr)
        return;
    uint32_t* alphas = edgeRow.m_means.data();
    const uint32_t full = ScaleMean(255, opacity);
    for (int32_t i = 0; i < edgeRow.m_edges; ++i) {
        const int32_t lo = edgeRow.m_lo[i];
        const int32_t hi = edgeRow.m_hi[i];
        if (opacity != 255) {
            for (int32_t x = lo; x <= hi; ++x)
                alphas[x] = ScaleMean(alphas[x], opacity);
        }
        BlendCoverageGroup32(&row[lo].m_v, alphas + lo, hi - lo + 1, colour.m_v);
        if (i + 1 < edgeRow.m_edges && hi + 1 < edgeRow.m_lo[i + 1])
            WriteDabRun(row, hi + 1, edgeRow.m_lo[i + 1] - 1, colour, (i & 1) == 0 ? full : 0);
    }
}

// Rows whose changes lie close together (text, hatching) blend every
// column through the dab row; false for other rows and targets.
template <class TTarget>
bool WriteDenseColumns(TTarget&, CCoverageEvents&, int32_t, int32_t, int32_t, int32_t, typename TTarget::TPixel,
                       uint32_t, uint32_t*)
{
    return false;
}

// The run writes equal the dab blend on each pixel (WriteCoverageRuns).
bool WriteDenseColumns(CImage32& target, CCoverageEvents& events, int32_t subRows, int32_t y, int32_t x0,
                       int32_t x1, TPixel32 colour, uint32_t opacity, uint32_t* alphas)
{
    if (!events.IsDense(x0, x1))
        return false;
    events.TakeMeans(x0, x1, subRows, alphas);
    TPixel32* row = target.RowPtr(0, y);
    if (row == nullptr)
        return true;
    if (opacity != 255) {
        for (int32_t x = x0; x <= x1; ++x)
            alphas[x] = ScaleMean(alphas[x], opacity);
    }
    BlendDabOverAlphaRow32(&row[x0].m_v, alphas + x0, x1 - x0 + 1, colour.m_v);
    return true;
}

// The same from the changes of the event path.
template <class TTarget>
void WriteEventColumns(const TRasterParam& param, TTarget& target, TCoverageWork& work, int32_t subRows,
                       int32_t y, int32_t x0, int32_t x1, typename TTarget::TPixel colour, uint32_t opacity,
                       TWriteMode mode)
{
    if (WritesRuns(param, mode) &&
        WriteDenseColumns(target, work.m_events, subRows, y, x0, x1, colour, opacity, work.m_alphas.data()))
        return;
    int32_t count = 0;
    const TCoverageRun* runs = work.m_events.TakeRuns(x0, x1, subRows, count);
    if (WritesRuns(param, mode)) {
        WriteCoverageRuns(target, runs, count, y, colour, opacity, work.m_alphas.data());
        return;
    }
    uint16_t* means = work.m_means.data();
    for (int32_t i = 0; i < count; ++i)
        std::fill(means + runs[i].m_from, means + runs[i].m_to + 1, static_cast<uint16_t>(runs[i].m_mean));
    WritePixels(param, target, means, y, x0, x1, colour, opacity, mode);
}

// Draws the sorted crossings of every sub-row of a pixel row as changes;
// false, with the changes cleared, when they cannot hold one of its spans.
template <bool kNonZero>
bool DrawEventRow(const TRasterParam& param, TCoverageWork& work, int32_t subRows, int32_t width,
                  TColumnRange& range)
{
    for (int32_t k = 0; k < subRows; ++k) {
        work.m_events.BeginSubRow();
        CEventSpans spans(param, work.m_events, width, range);
        const TCrossing* crossings = &work.m_crossings[static_cast<size_t>(k) * kCrossingSlots];
        if (!DrawSubRow<kNonZero>(spans, crossings, work.m_counts[k], width)) {
            work.m_events.Discard();
            return false;
        }
    }
    return true;
}

// The even-odd row with fractional ends whose every sub-row's spans have
// separate ends (CCoverageEvents::AddSeparateSpans), which is what the
// sub-row buffer would hold for them. False, with the changes cleared and
// the range emptied, for any other row.
bool DrawSeparateEndsRow(TCoverageWork& work, int32_t subRows, int32_t width, TColumnRange& range)
{
    for (int32_t k = 0; k < subRows; ++k) {
        const TCrossing* crossings = &work.m_crossings[static_cast<size_t>(k) * kCrossingSlots];
        const int32_t count = work.m_counts[k] & ~1;
        if (!work.m_events.AddSeparateSpans(count, width, [crossings](int32_t j) { return crossings[j].m_x; })) {
            work.m_events.Discard();
            range = TColumnRange();
            return false;
        }
        if (count > 0)
            range.Include(static_cast<int32_t>(crossings[0].m_x), static_cast<int32_t>(crossings[count - 1].m_x));
    }
    return true;
}

// The row's sub-rows as changes: the separate-ends form where it serves,
// else span by span; false, with the changes cleared, when they cannot hold
// a span.
template <bool kNonZero>
bool DrawChangesRow(const TRasterParam& param, TCoverageWork& work, int32_t subRows, int32_t width,
                    TColumnRange& range)
{
    if (!kNonZero && param.m_aaEnds && DrawSeparateEndsRow(work, subRows, width, range))
        return true;
    return DrawEventRow<kNonZero>(param, work, subRows, width, range);
}

template <bool kNonZero>
void DrawBufferRow(const TRasterParam& param, TCoverageWork& work, int32_t subRows, int32_t width,
                   TColumnRange& range)
{
    for (int32_t k = 0; k < subRows; ++k) {
        CBufferSpans spans(param, work.m_coverage, k, range);
        DrawSubRow<kNonZero>(spans, &work.m_crossings[static_cast<size_t>(k) * kCrossingSlots], work.m_counts[k],
                             width);
    }
}

// Whether the rows of a fill may be added edge by edge (coverage_sweep.h).
bool SweepsEdges(const TRasterParam& param, bool nonZero, int32_t subRows)
{
    return param.m_enabled && !nonZero && param.m_aaEnds && subRows >= 4 && !IsPolygonFillReference();
}

// Adds row y edge by edge where it serves; false, with the changes cleared,
// where it does not. A row with a crossing outside the target stops the
// tries until the next band. With runs the rows TEdgeRowRuns serves come as
// runs instead of changes.
class CEdgeSweep {
public:
    CEdgeSweep(bool on, bool runs, int32_t subRows, int32_t width)
        : m_on(on), m_runs(runs), m_subRows(subRows), m_width(width), m_adder(GetEdgeRowAdder(EDGE_ROW_BEST))
    {
        const double step = 1.0 / subRows;
        for (int32_t k = 0; k < subRows; ++k)
            m_steps[k] = (k + 0.5) * step;
    }

    void Restart() { m_tries = m_on; }

    // asRuns says whether the row came as runs (work.m_edgeRuns).
    bool AddRow(TCoverageWork& work, CCrossingOrder& order, int32_t y, TColumnRange& range, bool& asRuns)
    {
        asRuns = false;
        if (!m_tries)
            return false;
        int32_t count = 0;
        int32_t lo = 0;
        int32_t hi = 0;
        const TEdgeRowResult result = m_adder(order, y, m_steps, m_subRows, m_width, work.m_events, count, lo, hi,
                                              m_runs ? &work.m_edgeRuns : nullptr);
        if (result != EDGE_ROW_ADDED && result != EDGE_ROW_RUNS) {
            work.m_events.Discard();
            m_tries = result != EDGE_ROW_OUTSIDE;
            return false;
        }
        asRuns = result == EDGE_ROW_RUNS;
        order.KeepOrder();
        if (count > 0)
            range.Include(lo, hi);
        return true;
    }

private:
    const bool m_on;
    const bool m_runs;
    const int32_t m_subRows;
    const int32_t m_width;
    const TEdgeRowAdder m_adder;
    // Where each sub-row's line lies below the row's top edge.
    double m_steps[kMaxSubRows];
    bool m_tries = false;
};

// Collects, sorts and draws the row's sub-rows line by line: as changes
// where they hold its spans, else (fromEvents cleared) into the sub-row
// buffer. False for too many crossings on a line.
template <bool kNonZero>
bool DrawRowByLines(const TRasterParam& param, TCoverageWork& work, CCrossingOrder& order, const TEdgeList& active,
                    int32_t y, int32_t subRows, int32_t width, bool& fromEvents, TColumnRange& range)
{
    const bool reference = IsPolygonFillReference();
    const double step = 1.0 / subRows;
    for (int32_t k = 0; k < subRows; ++k) {
        TCrossing* crossings = &work.m_crossings[static_cast<size_t>(k) * kCrossingSlots];
        if (!CollectLineCrossings(reference, order, active, y + (k + 0.5) * step, crossings, work.m_counts[k]))
            return false;
        SortLineCrossings(reference, order, crossings, work.m_counts[k], work.m_scratch);
    }
    if (fromEvents && !DrawChangesRow<kNonZero>(param, work, subRows, width, range)) {
        fromEvents = false;
        range = TColumnRange();
    }
    if (!fromEvents)
        DrawBufferRow<kNonZero>(param, work, subRows, width, range);
    return true;
}

template <class TTarget, bool kNonZero>
bool FillSampledCoverage(const TRasterParam& param, TTarget& target, const TEdgeList& edges,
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
    TEdgeList active;
    CCrossingOrder order;
    const bool reference = IsPolygonFillReference();
    CEdgeSweep sweep(SweepsEdges(param, kNonZero, subRows), WritesRuns(param, mode), subRows, width);
    for (int32_t y = first; y <= last; ++y) {
        if (RefreshActiveEdges(edges, active, y, y == first)) {
            order.Restart(active, y);
            sweep.Restart();
        }
        TColumnRange range;
        bool fromEvents = param.m_enabled && !reference;
        bool asRuns = false;
        if (!sweep.AddRow(work, order, y, range, asRuns) &&
            !DrawRowByLines<kNonZero>(param, work, order, active, y, subRows, width, fromEvents, range))
            return false;
        if (!range.m_any || !param.m_enabled)
            continue;
        const int32_t x0 = std::min(std::max(range.m_lo, 0), width - 1);
        const int32_t x1 = std::min(std::max(range.m_hi, 0), width - 1);
        if (asRuns)
            WriteEdgeRow(target, work.m_edgeRuns, y, colour, opacity);
        else if (fromEvents)
            WriteEventColumns(param, target, work, subRows, y, x0, x1, colour, opacity, mode);
        else
            WriteColumns(param, target, work, subRows, y, x0, x1, colour, opacity, mode);
    }
    return true;
}

} // namespace

template <class TTarget>
bool FillCoverageEvenOdd(const TRasterParam& param, TTarget& target, const TEdgeList& edges,
                         typename TTarget::TPixel colour, uint32_t opacity, int32_t first, int32_t last)
{
    return FillSampledCoverage<TTarget, false>(param, target, edges, colour, opacity, first, last);
}

template <class TTarget>
bool FillCoverageNonZero(const TRasterParam& param, TTarget& target, const TEdgeList& edges,
                         typename TTarget::TPixel colour, uint32_t opacity, int32_t first, int32_t last)
{
    return FillSampledCoverage<TTarget, true>(param, target, edges, colour, opacity, first, last);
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
