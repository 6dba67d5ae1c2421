/*
 * Collects guide graphics as points, lines and ellipses in a current set, with a second set as its
 * saved copy. The Add methods work out their coordinates and append to the current set under the
 * mutex; Save and Restore copy whole sets between the two. Lines, rectangles and ellipses are
 * entered in white and then in black, and that order matters to a reader that draws the lists
 * front to back, since the later copy covers the earlier.
 */
#include "_manga/raster/overlay_segments.h"

#include "_manga/raster/polygon_rows.h"
#include "_manga/core/rect.h"

#include <cstdlib>
#include <limits>
#include <utility>

namespace vask {

namespace {

typedef std::lock_guard<std::recursive_mutex> TSegmentLock;

// v + 1, held at the largest int.
int32_t NextPixel(int32_t v)
{
    // Adding 1 to the largest int would be signed overflow, so that coordinate stays where it is.
    return v < std::numeric_limits<int32_t>::max() ? v + 1 : v;
}

// One point of a rectangle outline; coordinates beyond the int range wrap.
void AppendRectPoint(TSegmentList& list, int64_t x, int64_t y, uint32_t colour)
{
    list.m_points.push_back({static_cast<int32_t>(x), static_cast<int32_t>(y), colour});
}

void AppendRectPass(TSegmentList& list, int64_t x, int64_t y, int64_t w, int64_t h, int64_t o, uint32_t colour)
{
    // The 64-bit counter lets x + w pass the int range and the loop still end. A pass appends 2(w
    // + 1) + 2(h + 1) points, corners twice: w = 2, h = 1 gives 10.
    for (int64_t i = x; i <= x + w; ++i)
        AppendRectPoint(list, i + o, y + o, colour);
    for (int64_t i = x; i <= x + w; ++i)
        AppendRectPoint(list, i + o, y + h + o, colour);
    for (int64_t j = y; j <= y + h; ++j)
        AppendRectPoint(list, x + o, j + o, colour);
    for (int64_t j = y; j <= y + h; ++j)
        AppendRectPoint(list, x + w + o, j + o, colour);
}

} // namespace

void TSegmentList::Clear()
{
    m_points.clear();
    m_lines.clear();
    m_ellipses.clear();
}

int TSegmentList::GetCount() const
{
    return static_cast<int>(m_points.size() + m_lines.size() + m_ellipses.size());
}

void COverlaySegments::Clear()
{
    TSegmentLock lock(m_mutex);
    m_current.Clear();
}

int COverlaySegments::GetCount() const
{
    TSegmentLock lock(m_mutex);
    return m_current.GetCount();
}

void COverlaySegments::Save()
{
    TSegmentLock lock(m_mutex);
    m_previous = m_current;
}

void COverlaySegments::Restore()
{
    TSegmentLock lock(m_mutex);
    // The previous set is left as it was, so restoring again gives the same result.
    m_current = m_previous;
}

// Takes the caller's colour and adds a single entry, with no white partner.
void COverlaySegments::AddPoint(int32_t x, int32_t y, uint32_t colour)
{
    TSegmentLock lock(m_mutex);
    m_current.m_points.push_back({x, y, colour});
}

void COverlaySegments::AddLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    // Widened before subtracting, since the distance between two ints may not fit in one.
    const int64_t dx = std::llabs(static_cast<int64_t>(x1) - x2);
    const int64_t dy = std::llabs(static_cast<int64_t>(y1) - y2);
    TSegmentLock lock(m_mutex);
    std::vector<TSegmentLine>& lines = m_current.m_lines;
    // The shift goes across the line's main direction, so the white shows beside the black. From
    // (0, 0) to (10, 3) the white runs from (0, 1) to (10, 4); an exact diagonal shifts right.
    if (dx > dy)
        lines.push_back({x1, NextPixel(y1), x2, NextPixel(y2), kSegmentWhite});
    else
        lines.push_back({NextPixel(x1), y1, NextPixel(x2), y2, kSegmentWhite});
    lines.push_back({x1, y1, x2, y2, kSegmentBlack});
}

void COverlaySegments::AddPolyline(const TPolylineD& points)
{
    // Held over the whole loop so that no other thread using the mutex sees half a polyline;
    // AddLine locks it again, which needs the recursive mutex.
    TSegmentLock lock(m_mutex);
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        AddLine(TruncToInt(points[i].x), TruncToInt(points[i].y), TruncToInt(points[i + 1].x),
                TruncToInt(points[i + 1].y));
    }
}

void COverlaySegments::AddRect(int32_t x, int32_t y, int32_t w, int32_t h)
{
    NormalizeRect(x, y, w, h);
    TSegmentLock lock(m_mutex);
    AppendRectPass(m_current, x, y, w, h, 1, kSegmentWhite);
    AppendRectPass(m_current, x, y, w, h, 0, kSegmentBlack);
}

void COverlaySegments::AddEllipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    // Checked once the corners are in order, so any box left has x1 < x2 and y1 < y2.
    if (x1 == x2 || y1 == y2)
        return;
    TSegmentLock lock(m_mutex);
    std::vector<TSegmentEllipse>& ellipses = m_current.m_ellipses;
    ellipses.push_back({x1, y1, x2, y2, kSegmentWhite});
    ellipses.push_back({NextPixel(x1), NextPixel(y1), NextPixel(x2), NextPixel(y2), kSegmentBlack});
}

} // namespace vask
