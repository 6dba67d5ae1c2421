#include "_manga/raster/polygon_raster.h"

#include "_manga/raster/polygon_rows.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vask {

// ---- TRasterParam ----

TRasterParam::TRasterParam(bool aa)
{
    SetAntiAlias(aa);
}

void TRasterParam::SetAntiAlias(bool on)
{
    m_aaEnds = on;
    m_aaRows = on;
}

void TRasterParam::SetAALevel(int32_t level)
{
    m_aaLevel = std::min(std::max(level, 1), 4);
}

void TRasterParam::ResetShape()
{
    m_aaLevel = 1;
    m_enabled = true;
    m_winding = 0;
    m_aaEnds = false;
    m_aaRows = false;
    m_threshold = false;
    m_maxMode = false;
    m_lerpAlpha = false;
    m_lerpAlphaAux = false;
    m_falloff = nullptr;
}

bool TRasterParam::IsSimple() const
{
    return !m_aaRows && !m_maxMode && m_mask == nullptr && m_texture == nullptr;
}

// ---- TEdgeList ----

void TEdgeList::Free()
{
    std::vector<TEdge>().swap(m_edges);
    m_hasSlopes = false;
}

bool TEdgeList::Add(const TPointD* a, const TPointD* b)
{
    TEdge edge;
    edge.m_first = a;
    edge.m_second = b;
    m_edges.push_back(edge);
    m_hasSlopes = false;
    return true;
}

void TEdgeList::ComputeSlopes()
{
    for (TEdge& e : m_edges) {
        const TPointD& a = *e.m_first;
        const TPointD& b = *e.m_second;
        const double dy = b.y - a.y;
        e.m_inverseSlope = dy != 0 ? (b.x - a.x) / dy : 0.0;
        e.m_downward = b.y > a.y;
        // A comparison with a NaN end fails, which leaves that end as the
        // bound no line lies within.
        const bool aFirst = a.y <= b.y;
        e.m_yLow = a.y == b.y ? 1.0 : aFirst ? a.y : b.y;
        e.m_yHigh = a.y == b.y ? 0.0 : aFirst ? b.y : a.y;
        const TPointD& top = a.y > b.y ? b : a;
        e.m_topX = top.x;
        e.m_topY = top.y;
    }
    m_hasSlopes = true;
}

void TEdgeList::CollectBand(TEdgeList& out, double y, double h) const
{
    const double bottom = y + h;
    out.m_hasSlopes = (out.m_hasSlopes || out.m_edges.empty()) && m_hasSlopes;
    for (const TEdge& e : m_edges) {
        // An edge that can cross spans m_yLow .. m_yHigh, the lower and the
        // higher end: the test of the ends comes down to that range, read
        // without going to the points.
        if (m_hasSlopes && e.m_yLow <= e.m_yHigh) {
            if (e.m_yHigh >= y && e.m_yLow <= bottom)
                out.m_edges.push_back(e);
            continue;
        }
        const double a = e.m_first->y;
        const double b = e.m_second->y;
        if ((a >= y && b <= bottom) || (b >= y && a <= bottom))
            out.m_edges.push_back(e);
    }
}

void TEdgeList::GetEdge(uint32_t i, const TPointD*& a, const TPointD*& b, double& inverseSlope) const
{
    a = m_edges[i].m_first;
    b = m_edges[i].m_second;
    inverseSlope = m_edges[i].m_inverseSlope;
}

void TEdgeList::GetEdgeDirection(uint32_t i, const TPointD*& a, const TPointD*& b, bool& downward) const
{
    a = m_edges[i].m_first;
    b = m_edges[i].m_second;
    downward = m_edges[i].m_downward;
}

// ---- row helpers of the bodies ----

bool RefreshActiveEdges(const TEdgeList& edges, TEdgeList& active, int32_t y, bool firstRow)
{
    if (!firstRow && (y & (kActiveBandRows - 1)) != 0)
        return false;
    active.Clear();
    edges.CollectBand(active, y, kActiveBandRows);
    if (!active.HasSlopes())
        active.ComputeSlopes();
    return true;
}

namespace {

// The crossing of edge i with the line at y into out; false when it has none.
inline bool CrossingOf(const TEdgeList& active, uint32_t i, double y, TCrossing& out)
{
    double x = 0;
    if (!active.XAtScanline(i, y, x))
        return false;
    out.m_x = x;
    out.m_dir = active.IsDownward(i) ? 1 : -1;
    out.m_edge = i;
    return true;
}

} // namespace

bool CollectCrossings(const TEdgeList& active, double y, TCrossing* out, int32_t& count)
{
    count = 0;
    const uint32_t n = active.Count();
    for (uint32_t i = 0; i < n; ++i) {
        if (CrossingOf(active, i, y, out[count]) && ++count > kMaxCrossings)
            return false;
    }
    return true;
}

namespace {

// Below this many crossings an insertion sort beats the merges.
const int32_t kInsertionSortMax = 24;

// Returns whether any crossing moved.
bool InsertionSortCrossings(TCrossing* c, int32_t count)
{
    bool moved = false;
    for (int32_t i = 1; i < count; ++i) {
        if (!(c[i - 1].m_x > c[i].m_x))
            continue;
        moved = true;
        const TCrossing key = c[i];
        int32_t j = i;
        for (; j > 0 && c[j - 1].m_x > key.m_x; --j)
            c[j] = c[j - 1];
        c[j] = key;
    }
    return moved;
}

// Merges the sorted runs [lo, mid) and [mid, hi) of from into to; a right
// value moves first only when strictly smaller, which keeps the order stable.
void MergeCrossings(const TCrossing* from, TCrossing* to, int32_t lo, int32_t mid, int32_t hi)
{
    int32_t i = lo;
    int32_t j = mid;
    for (int32_t k = lo; k < hi; ++k) {
        if (j < hi && (i >= mid || from[j].m_x < from[i].m_x))
            to[k] = from[j++];
        else
            to[k] = from[i++];
    }
}

} // namespace

void SortCrossings(TCrossing* crossings, int32_t count, TCrossing* scratch)
{
    if (count <= kInsertionSortMax) {
        InsertionSortCrossings(crossings, count);
        return;
    }
    for (int32_t lo = 0; lo < count; lo += kInsertionSortMax)
        InsertionSortCrossings(crossings + lo, std::min(kInsertionSortMax, count - lo));
    TCrossing* from = crossings;
    TCrossing* to = scratch;
    for (int32_t width = kInsertionSortMax; width < count; width *= 2) {
        for (int32_t lo = 0; lo < count; lo += 2 * width) {
            const int32_t mid = std::min(lo + width, count);
            MergeCrossings(from, to, lo, mid, std::min(lo + 2 * width, count));
        }
        std::swap(from, to);
    }
    if (from != crossings)
        std::copy(from, from + count, crossings);
}

bool CCrossingOrder::KeepsEdges(const TEdgeList& active) const
{
    if (m_byEdge.size() != active.Count())
        return false;
    for (uint32_t i = 0; i < active.Count(); ++i) {
        if (m_byEdge[i].m_first != active.Edge(i).m_first)
            return false;
    }
    return true;
}

void CCrossingOrder::Restart(const TEdgeList& active, int32_t y)
{
    // The same edges again (long edges through several bands) carry every
    // edge that can cross to the place it holds, with the same record: the
    // order stands as it is.
    if (m_seeded && KeepsEdges(active))
        return;
    std::vector<TOrderedEdge>& previous = m_previousByEdge;
    previous.swap(m_byEdge);
    m_byEdge.resize(active.Count());
    for (uint32_t i = 0; i < active.Count(); ++i) {
        const TEdge& e = active.Edge(i);
        m_byEdge[i] = {e.m_yLow, e.m_yHigh, e.m_topX, e.m_topY, e.m_inverseSlope, e.m_downward ? 1 : -1, i,
                       e.m_first};
    }
    if (m_seeded && CarryOrder(previous, active, y))
        return;
    m_order.clear();
    for (uint32_t i = 0; i < active.Count(); ++i) {
        if (active.CanCross(i))
            m_order.push_back(m_byEdge[i]);
    }
    m_seeded = false;
}

bool CCrossingOrder::CarryOrder(const std::vector<TOrderedEdge>& previous, const TEdgeList& active, int32_t y)
{
    // Both lists keep the order of the whole edge list: one walk pairs each
    // edge that stays with its new index. An edge stays when it reaches the
    // new band (it reached the old one, which ends at or below y).
    std::vector<int32_t>& newIndex = m_carried;
    newIndex.assign(previous.size(), -1);
    std::vector<bool>& carried = m_carriedEdges;
    carried.assign(active.Count(), false);
    uint32_t j = 0;
    for (size_t i = 0; i < previous.size(); ++i) {
        const TOrderedEdge& e = previous[i];
        if (!(e.m_yLow <= e.m_yHigh && e.m_yHigh >= y))
            continue;
        while (j < active.Count() && active.Edge(j).m_first != e.m_first)
            ++j;
        if (j == active.Count() || !active.CanCross(j))
            return false;
        newIndex[i] = static_cast<int32_t>(j);
        carried[j] = true;
        ++j;
    }
    // The edges that stay in their sorted places, the new ones after them.
    std::vector<TOrderedEdge>& order = m_nextOrder;
    order.clear();
    for (const TOrderedEdge& e : m_order) {
        if (newIndex[e.m_edge] >= 0)
            order.push_back(m_byEdge[static_cast<size_t>(newIndex[e.m_edge])]);
    }
    int32_t added = 0;
    for (uint32_t i = 0; i < active.Count(); ++i) {
        if (!carried[i] && active.CanCross(i)) {
            order.push_back(m_byEdge[i]);
            ++added;
        }
    }
    m_order.swap(order);
    // Each new edge may have to move across the whole line: beyond a few
    // of them the next line is sorted from scratch.
    m_seeded = added <= kCarriedNewEdges;
    return true;
}

bool CCrossingOrder::Collect(double y, TCrossing* out, int32_t& count)
{
    // The line and each crossing as TEdgeList::XAtScanline gives them.
    const double c = y + TEdgeList::kScanlineOffset;
    const TOrderedEdge* edges = m_order.data();
    const int32_t n = static_cast<int32_t>(m_order.size());
    bool numbers = true;
    bool ascending = true;
    double previous = -std::numeric_limits<double>::infinity();
    int32_t found = 0;
    for (int32_t place = 0; place < n; ++place) {
        const TOrderedEdge& e = edges[place];
        if (!(e.m_yLow <= c && c <= e.m_yHigh))
            continue;
        const double x = e.m_topX + e.m_inverseSlope * (c - e.m_topY);
        numbers = numbers && x == x;
        ascending = ascending && !(previous > x);
        previous = x;
        out[found] = {x, e.m_dir, e.m_edge};
        m_places[found] = place;
        if (++found > kMaxCrossings) {
            count = found;
            return false;
        }
    }
    count = found;
    m_numbers = numbers;
    m_ascending = ascending;
    return true;
}

namespace {

// Puts crossings collected in any order back into edge list order.
void ToListOrder(TCrossing* crossings, int32_t count)
{
    std::sort(crossings, crossings + count,
              [](const TCrossing& a, const TCrossing& b) { return a.m_edge < b.m_edge; });
}

} // namespace

void CCrossingOrder::Sort(TCrossing* crossings, int32_t count, TCrossing* scratch)
{
    if (!m_numbers) {
        // Comparisons with a NaN depend on where it starts: from list order
        // as the reference form sorts.
        ToListOrder(crossings, count);
        SortCrossings(crossings, count, scratch);
        m_seeded = false;
        return;
    }
    if (m_seeded) {
        // Crossings that kept the order they were collected in keep their
        // edges' places.
        if (m_ascending || !InsertionSortCrossings(crossings, count))
            return;
    } else {
        SortCrossings(crossings, count, scratch);
    }
    m_seeded = true;
    // The crossing edges take the places they held in sorted order.
    for (int32_t i = 0; i < count; ++i)
        m_order[static_cast<size_t>(m_places[i])] = m_byEdge[crossings[i].m_edge];
}

namespace {

thread_local bool t_fillReference = false;

} // namespace

void SetPolygonFillReference(bool on)
{
    t_fillReference = on;
}

bool IsPolygonFillReference()
{
    return t_fillReference;
}

// ---- fill entries ----

namespace {

// Adds the edges of one closed polygon, leaving out those lying wholly above
// or wholly below the target's rows.
void AddPolygonEdges(TEdgeList& edges, const TPolygonPoints& polygon, int32_t height)
{
    const size_t n = polygon.size();
    for (size_t i = 0; i < n; ++i) {
        const TPointD& a = polygon[i];
        const TPointD& b = polygon[i + 1 < n ? i + 1 : 0];
        if ((a.y < 0 && b.y < 0) || (a.y > height && b.y > height))
            continue;
        edges.Add(&a, &b);
    }
}

// Extends [lo, hi] by the truncated y of every point; started says whether
// the range holds a point yet.
void ExtendRowRange(const TPolygonPoints& polygon, bool& started, int32_t& lo, int32_t& hi)
{
    for (const TPointD& p : polygon) {
        const int32_t y = TruncToInt(p.y);
        lo = started ? std::min(lo, y) : y;
        hi = started ? std::max(hi, y) : y;
        started = true;
    }
}

template <class TTarget>
bool FillRows(const TRasterParam& param, TTarget& target, const TEdgeList& edges, typename TTarget::TPixel colour,
              uint32_t opacity, int32_t first, int32_t last)
{
    if (param.IsSimple()) {
        if (param.m_winding == 0)
            return FillSpansEvenOdd(param, target, edges, colour, opacity, first, last);
        return FillSpansNonZero(param, target, edges, colour, opacity, first, last);
    }
    if (param.m_winding == 0)
        return FillCoverageEvenOdd(param, target, edges, colour, opacity, first, last);
    return FillCoverageNonZero(param, target, edges, colour, opacity, first, last);
}

template <class TTarget>
bool FillOne(const TRasterParam& param, TTarget& target, const TPolygonPoints& polygon,
             typename TTarget::TPixel colour, uint32_t opacity)
{
    if (polygon.size() < 3)
        return false;
    bool started = false;
    int32_t minY = 0;
    int32_t maxY = 0;
    ExtendRowRange(polygon, started, minY, maxY);
    const int32_t height = TPolygonTarget<TTarget>::Height(target);
    TEdgeList edges;
    AddPolygonEdges(edges, polygon, height);
    const int32_t top = std::max(minY, 0);
    if (top >= height || maxY < 0)
        return false;
    edges.ComputeSlopes();
    const int32_t bottom = std::min(maxY, height - 1);
    return FillRows(param, target, edges, colour, opacity, top - 1, bottom + 1);
}

template <class TTarget>
bool FillList(const TRasterParam& param, TTarget& target, const TPolygonList& polygons,
              typename TTarget::TPixel colour, uint32_t opacity)
{
    const int32_t height = TPolygonTarget<TTarget>::Height(target);
    TEdgeList edges;
    bool started = false;
    int32_t lo = 0;
    int32_t hi = 0;
    for (const TPolygonPoints& polygon : polygons) {
        if (polygon.size() < 3)
            continue;
        ExtendRowRange(polygon, started, lo, hi);
        lo = std::max(lo, 0);
        if (lo >= height || hi < 0)
            continue;
        hi = std::min(hi, height - 1);
        AddPolygonEdges(edges, polygon, height);
    }
    edges.ComputeSlopes();
    return FillRows(param, target, edges, colour, opacity, lo - 1, std::min(hi, height - 1) + 1);
}

} // namespace

bool FillPolygon(const TRasterParam& param, CImageTile1& target, const TPolygonPoints& polygon, TPixel1 colour,
                 uint32_t opacity)
{
    return FillOne(param, target, polygon, colour, opacity);
}

bool FillPolygon(const TRasterParam& param, CImageTile8& target, const TPolygonPoints& polygon, TPixel8 colour,
                 uint32_t opacity)
{
    return FillOne(param, target, polygon, colour, opacity);
}

bool FillPolygon(const TRasterParam& param, CImageTile32& target, const TPolygonPoints& polygon, TPixel32 colour,
                 uint32_t opacity)
{
    return FillOne(param, target, polygon, colour, opacity);
}

bool FillPolygon(const TRasterParam& param, CImageTile64& target, const TPolygonPoints& polygon, TPixel64 colour,
                 uint32_t opacity)
{
    return FillOne(param, target, polygon, colour, opacity);
}

bool FillPolygon(const TRasterParam& param, CImage32& target, const TPolygonPoints& polygon, TPixel32 colour,
                 uint32_t opacity)
{
    return FillOne(param, target, polygon, colour, opacity);
}

bool FillPolygon(const TRasterParam& param, CImageTile1& target, const TPolygonList& polygons, TPixel1 colour,
                 uint32_t opacity)
{
    return FillList(param, target, polygons, colour, opacity);
}

bool FillPolygon(const TRasterParam& param, CImageTile8& target, const TPolygonList& polygons, TPixel8 colour,
                 uint32_t opacity)
{
    return FillList(param, target, polygons, colour, opacity);
}

bool FillPolygon(const TRasterParam& param, CImageTile16& target, const TPolygonList& polygons, TPixel16 colour,
                 uint32_t opacity)
{
    return FillList(param, target, polygons, colour, opacity);
}

bool FillPolygon(const TRasterParam& param, CImageTile32& target, const TPolygonList& polygons, TPixel32 colour,
                 uint32_t opacity)
{
    return FillList(param, target, polygons, colour, opacity);
}

bool FillPolygon(const TRasterParam& param, CImageTile64& target, const TPolygonList& polygons, TPixel64 colour,
                 uint32_t opacity)
{
    return FillList(param, target, polygons, colour, opacity);
}

bool FillPolygon(const TRasterParam& param, CImage8& target, const TPolygonList& polygons, TPixel8 colour,
                 uint32_t opacity)
{
    return FillList(param, target, polygons, colour, opacity);
}

bool FillPolygon(const TRasterParam& param, CImage32& target, const TPolygonList& polygons, TPixel32 colour,
                 uint32_t opacity)
{
    return FillList(param, target, polygons, colour, opacity);
}

} // namespace vask
