/*
 * Stores the corners of a mapped quadrilateral and finds where its edges cross a pixel row. The
 * edge list refers to points by address, so the points must outlive it, and moving or mirroring
 * them changes later crossings.
 */
#include "_manga/resample/quad_points.h"

#include <utility>

namespace vask {

namespace {

// Leaves x and y alone, so the destination outline stays put while the image inside it is
// mirrored.
void SwapSource(TQuadPoint& a, TQuadPoint& b)
{
    std::swap(a.m_u, b.m_u);
    std::swap(a.m_v, b.m_v);
}

} // namespace

bool TQuadPoints::Add(double x, double y, double u, double v)
{
    if (m_count >= kMaxPoints)
        return false;
    m_points[m_count] = TQuadPoint{x, y, u, v};
    ++m_count;
    return true;
}

void TQuadPoints::GetPoint(double& x, double& y, int32_t index) const
{
    x = m_points[index].m_x;
    y = m_points[index].m_y;
}

void TQuadPoints::CopyPoint(TQuadPoint& out, int32_t index) const
{
    out = m_points[index];
}

void TQuadPoints::SwapSourceH()
{
    SwapSource(m_points[0], m_points[1]);
    SwapSource(m_points[2], m_points[3]);
}

void TQuadPoints::SwapSourceV()
{
    SwapSource(m_points[0], m_points[3]);
    SwapSource(m_points[1], m_points[2]);
}

// The offset is applied before the scale: x = 3 with dx = 1 and s = 2 becomes 8, not 7.
int32_t TQuadPoints::OffsetScale(double s, double dx, double dy)
{
    for (int32_t i = 0; i < m_count; ++i) {
        m_points[i].m_x = (m_points[i].m_x + dx) * s;
        m_points[i].m_y = (m_points[i].m_y + dy) * s;
    }
    return m_count;
}

bool TQuadPoints::IsOutsideX(const TRect& rect) const
{
    const double left = rect.x;
    const double right = static_cast<double>(rect.x) + rect.w;
    for (int32_t i = 0; i < m_count; ++i) {
        const double x = m_points[i].m_x;
        // A point exactly on the left or right border counts as inside, and so does a NaN, which
        // fails both comparisons.
        if (!(x < left || x > right))
            return false;
    }
    return true;
}

bool TQuadEdges::Add(const TQuadPoint* first, const TQuadPoint* second)
{
    if (m_count >= kMaxEdges)
        return false;
    m_edges[m_count][0] = first;
    m_edges[m_count][1] = second;
    ++m_count;
    return true;
}

void TQuadEdges::GetEdge(const TQuadPoint*& first, const TQuadPoint*& second, int32_t index) const
{
    first = m_edges[index][0];
    second = m_edges[index][1];
}

bool TQuadEdges::IntersectRow(int32_t index, double y, double& x, double& u, double& v) const
{
    const TQuadPoint* top = m_edges[index][0];
    const TQuadPoint* bottom = m_edges[index][1];
    if (top->m_y == bottom->m_y)
        return false;
    // Edges may be added in either direction; only the local pointers are swapped, so the stored
    // order is kept.
    if (top->m_y > bottom->m_y)
        std::swap(top, bottom);
    // Leaving out the bottom end makes a vertex shared by two descending edges count once, not
    // twice. On false the outputs are not written.
    if (!(y >= top->m_y) || !(y < bottom->m_y))
        return false;
    if (y == top->m_y) {
        x = top->m_x;
        u = top->m_u;
        v = top->m_v;
        return true;
    }
    // The divisor is positive after the checks above. From (0, 0) to (8, 4), y = 1 gives t = 0.25
    // and x = 2.
    const double t = (y - top->m_y) / (bottom->m_y - top->m_y);
    x = top->m_x + t * (bottom->m_x - top->m_x);
    u = top->m_u + t * (bottom->m_u - top->m_u);
    v = top->m_v + t * (bottom->m_v - top->m_v);
    return true;
}

} // namespace vask
