// The span path of the polygon fills: one sampled line per pixel row at the
// row's top edge, the runs between crossings handed whole to the target's
// run writers.
#include "_manga/raster/polygon_raster.h"

#include "_manga/image/image_tile_format.h"
#include "_manga/raster/polygon_rows.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vask {

namespace {

// Start value of the end of the last drawn span: no crossing equals it.
const double kNoPreviousEnd = -999.9;

// Blends whole-pixel runs of one row at a time with the target's run write.
template <class TTarget>
class CSpanRuns {
public:
    CSpanRuns(TTarget& target, typename TTarget::TPixel colour, uint32_t opacity)
        : m_target(target), m_colour(colour), m_opacity(opacity)
    {
    }
    void StartRow(int32_t y) { m_y = y; }
    // Columns x0 .. x1 (x0 <= x1) of the row.
    void Blend(int32_t x0, int32_t x1) { m_target.BlendHLine(x0, x1, m_y, m_colour, m_opacity); }
    // The same for 0 <= x0 <= x1 < width.
    void BlendInside(int32_t x0, int32_t x1) { Blend(x0, x1); }

private:
    TTarget& m_target;
    const typename TTarget::TPixel m_colour;
    const uint32_t m_opacity;
    int32_t m_y = 0;
};

// The flat 32-bit image's run write is its normal fill painter on the
// clipped run: the painter is looked up once per fill and the row once per
// row instead of once per run. An opaque colour at full opacity is stored
// as it stands, short runs (text, hatching) pixel by pixel here.
template <>
class CSpanRuns<CImage32> {
public:
    CSpanRuns(CImage32& target, TPixel32 colour, uint32_t opacity)
        : m_target(target), m_context(MakeTileContext<TPaintContext32>(PAINT_NORMAL, opacity, colour)),
          m_fill(GetFillFunc32(m_context)), m_stores((colour.m_v >> 24) == 255 && opacity == 255)
    {
    }
    void StartRow(int32_t y) { m_row = m_target.RowPtr(-1, y); }
    void Blend(int32_t x0, int32_t x1)
    {
        if (x1 < 0 || x0 >= m_target.m_width)
            return;
        BlendInside(std::max(x0, 0), std::min(x1, m_target.m_width - 1));
    }
    void BlendInside(int32_t x0, int32_t x1)
    {
        if (m_row == nullptr || m_fill == nullptr)
            return;
        const int32_t count = x1 - x0 + 1;
        if (m_stores && count < kShortRun) {
            StoreShortRun(m_row + x0, count);
            return;
        }
        m_fill(m_context, m_row + x0, count);
    }

private:
    static const int32_t kShortRun = 16;

    // The colour into count (below kShortRun) pixels: from 4 on as
    // 4-pixel stores, the last one ending on the run's last pixel.
    void StoreShortRun(TPixel32* p, int32_t count) const
    {
#if defined(__SSE2__)
        if (count >= 4) {
            const __m128i v = _mm_set1_epi32(static_cast<int32_t>(m_context.m_color.m_v));
            for (int32_t i = 0; i + 4 < count; i += 4)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), v);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p + count - 4), v);
            return;
        }
#endif
        for (int32_t i = 0; i < count; ++i)
            p[i] = m_context.m_color;
    }

    CImage32& m_target;
    const TPaintContext32 m_context;
    const TFillFunc32 m_fill;
    const bool m_stores;
    TPixel32* m_row = nullptr;
};

// Draws the run x1 .. x2 (already clipped to [0, width]) of row y: with
// fractional ends, or as the whole pixels whose centres it covers (at least
// the one pixel at trunc(x1 + 0.5)).
// The whole-pixel form is inlined into the row loops: text and hatching
// hand over a hundred short spans a row.
template <class TTarget>
inline __attribute__((always_inline)) void DrawSpan(const TRasterParam& param, TTarget& target,
                                                    CSpanRuns<TTarget>& runs, int32_t y, double x1, double x2,
                                                    typename TTarget::TPixel colour, uint32_t opacity)
{
    if (param.m_aaEnds) {
        target.BlendHLineAA(x1, x2, y, colour, opacity);
        return;
    }
    const int32_t a = TruncToInt(x1 + 0.5);
    const int32_t b = TruncToInt(x2 + 0.5);
    runs.Blend(a, b > a ? b - 1 : a);
}

// The candidate span x1 .. x2 lies at least partly over the row and has a width.
bool SpanTouchesRow(double x1, double x2, int32_t width)
{
    return !(x2 < 0 || x1 >= width || x1 == x2);
}

// The even-odd spans of sorted crossings that are numbers and all lie at or
// right of 0 and left of width, with whole-pixel ends: what DrawSpan draws for them, with the
// clipping left out where it changes nothing (text and hatching hand over a
// hundred short spans a row).
template <class TTarget>
void DrawInsideSpans(CSpanRuns<TTarget>& runs, const TCrossing* crossings, int32_t count, int32_t width)
{
    for (int32_t j = 1; j < count; j += 2) {
        const double x1 = crossings[j - 1].m_x;
        const double x2 = crossings[j].m_x;
        if (x1 == x2)
            continue;
        const int32_t a = static_cast<int32_t>(x1 + 0.5);
        const int32_t b = static_cast<int32_t>(x2 + 0.5);
        // b <= width; a may reach width, which Blend clips away.
        if (a < width)
            runs.BlendInside(a, b > a ? b - 1 : a);
        else
            runs.Blend(a, a);
    }
}

// Whether the sorted crossings, all numbers, lie at or right of 0 and left
// of width.
bool CrossingsInside(bool numbers, const TCrossing* crossings, int32_t count, int32_t width)
{
    return numbers && crossings[0].m_x >= 0 && crossings[count - 1].m_x < width;
}

template <class TTarget, bool kNonZero>
bool FillSpans(const TRasterParam& param, TTarget& target, const TEdgeList& edges, typename TTarget::TPixel colour,
               uint32_t opacity, int32_t first, int32_t last)
{
    typedef TPolygonTarget<TTarget> T;
    const int32_t width = T::Width(target);
    opacity &= T::kOpacityMask;
    TEdgeList active;
    TCrossing crossings[kMaxCrossings + 1];
    TCrossing scratch[kMaxCrossings + 1];
    CCrossingOrder order;
    CSpanRuns<TTarget> runs(target, colour, opacity);
    const bool reference = IsPolygonFillReference();
    for (int32_t y = first; y <= last; ++y) {
        if (RefreshActiveEdges(edges, active, y, y == first))
            order.Restart(active, y);
        int32_t count = 0;
        if (!CollectLineCrossings(reference, order, active, y, crossings, count))
            return false;
        if (count == 0 || (count & 1) != 0)
            continue;
        SortLineCrossings(reference, order, crossings, count, scratch);
        if (!param.m_enabled)
            continue;
        runs.StartRow(y);
        if (!kNonZero && !param.m_aaEnds &&
            CrossingsInside(!reference && order.CollectedNumbers(), crossings, count, width)) {
            DrawInsideSpans(runs, crossings, count, width);
            continue;
        }
        if (!kNonZero) {
            for (int32_t j = 1; j < count; j += 2) {
                const double x1 = crossings[j - 1].m_x;
                const double x2 = crossings[j].m_x;
                if (SpanTouchesRow(x1, x2, width))
                    DrawSpan(param, target, runs, y, std::max(x1, 0.0), std::min(x2, double(width)), colour, opacity);
            }
            continue;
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
            DrawSpan(param, target, runs, y, std::max(x1, 0.0), std::min(x2, double(width)), colour, opacity);
            previousEnd = x2;
        }
    }
    return true;
}

} // namespace

template <class TTarget>
bool FillSpansEvenOdd(const TRasterParam& param, TTarget& target, const TEdgeList& edges,
                      typename TTarget::TPixel colour, uint32_t opacity, int32_t first, int32_t last)
{
    return FillSpans<TTarget, false>(param, target, edges, colour, opacity, first, last);
}

template <class TTarget>
bool FillSpansNonZero(const TRasterParam& param, TTarget& target, const TEdgeList& edges,
                      typename TTarget::TPixel colour, uint32_t opacity, int32_t first, int32_t last)
{
    return FillSpans<TTarget, true>(param, target, edges, colour, opacity, first, last);
}

#define VASK_SPAN_BODIES(T)                                                                                       \
    template bool FillSpansEvenOdd<T>(const TRasterParam&, T&, const TEdgeList&, T::TPixel, uint32_t, int32_t,     \
                                      int32_t);                                                                   \
    template bool FillSpansNonZero<T>(const TRasterParam&, T&, const TEdgeList&, T::TPixel, uint32_t, int32_t,     \
                                      int32_t);
VASK_SPAN_BODIES(CImageTile1)
VASK_SPAN_BODIES(CImageTile8)
VASK_SPAN_BODIES(CImageTile16)
VASK_SPAN_BODIES(CImageTile32)
VASK_SPAN_BODIES(CImageTile64)
VASK_SPAN_BODIES(CImage8)
VASK_SPAN_BODIES(CImage32)
#undef VASK_SPAN_BODIES

} // namespace vask
