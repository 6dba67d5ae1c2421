/*
 * Cuts a quadrilateral into a regular grid of cells and draws them one after another. Apply
 * collects the cells from Divide, which asks MapPoint for the corners of each cell, and hands them
 * to TransformPolygon. Neighbouring cells compute a shared corner from the same grid indices, so
 * its coordinates agree exactly and the cells meet without gaps.
 */
#include "_manga/resample/quad_grid.h"

#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"

namespace vask {

namespace {

// The values go around the quad, so p3, not p2, sits below p0. For 0, 10, 20, 4 at s = t = 0.5 the
// top edge gives 5, the bottom edge 12, and the result is 8.5.
double Bilinear(double p0, double p1, double p2, double p3, double s, double t)
{
    return (1.0 - t) * ((1.0 - s) * p0 + s * p1) + t * ((1.0 - s) * p3 + s * p2);
}

} // namespace

// Divides by m_count and reads four points unchecked; Divide tests both conditions before calling.
template <class TDst, class TSrc>
void TQuadGrid<TDst, TSrc>::MapPoint(const TQuadPoints& quad, int a, int b, double& x, double& y, double& u,
                                     double& v) const
{
    const double s = static_cast<double>(a) / m_count;
    const double t = static_cast<double>(b) / m_count;
    TQuadPoint p[4];
    for (int k = 0; k < 4; ++k)
        quad.CopyPoint(p[k], k);
    x = Bilinear(p[0].m_x, p[1].m_x, p[2].m_x, p[3].m_x, s, t);
    y = Bilinear(p[0].m_y, p[1].m_y, p[2].m_y, p[3].m_y, s, t);
    u = Bilinear(p[0].m_u, p[1].m_u, p[2].m_u, p[3].m_u, s, t);
    v = Bilinear(p[0].m_v, p[1].m_v, p[2].m_v, p[3].m_v, s, t);
}

template <class TDst, class TSrc>
void TQuadGrid<TDst, TSrc>::Divide(const TQuadPoints& quad, std::vector<TQuadPoints>& cells) const
{
    const int n = m_count;
    if (n < 1 || quad.GetCount() < 4)
        return;
    static const int kCornerColumn[4] = {0, 1, 1, 0};
    static const int kCornerRow[4] = {0, 0, 1, 1};
    // Widening n before the multiplication keeps the product out of int arithmetic. Existing cells
    // stay in the list, so a caller that wants a fresh one must clear it.
    cells.reserve(cells.size() + static_cast<size_t>(n) * n);
    for (int b = 0; b < n; ++b) {
        for (int a = 0; a < n; ++a) {
            TQuadPoints cell;
            cell.Clear();
            for (int k = 0; k < 4; ++k) {
                double x, y, u, v;
                MapPoint(quad, a + kCornerColumn[k], b + kCornerRow[k], x, y, u, v);
                cell.Add(x, y, u, v);
            }
            cells.push_back(cell);
        }
    }
}

template <class TDst, class TSrc>
void TQuadGrid<TDst, TSrc>::Apply(const TTransformParam& params, TDst& dst, const TSrc& src,
                                  const TQuadPoints& quad) const
{
    // A new list per call means only this quad's cells are drawn; when Divide rejects the quad,
    // the destination is left untouched.
    std::vector<TQuadPoints> cells;
    Divide(quad, cells);
    for (const TQuadPoints& cell : cells)
        TransformPolygon(params, dst, src, nullptr, cell);
}

template struct TQuadGrid<CImageTile1, CImageTile1>;
template struct TQuadGrid<CImageTile8, CImageTile8>;
template struct TQuadGrid<CImageTile16, CImageTile16>;
template struct TQuadGrid<CImageTile32, CImageTile32>;
template struct TQuadGrid<CImageTile64, CImageTile64>;
template struct TQuadGrid<CImageTile32, CImageTile1>;
template struct TQuadGrid<CImageTile32, CImageTile8>;
template struct TQuadGrid<CImageTile32, CImageTile16>;
template struct TQuadGrid<CImageTile32, CImageTile64>;
template struct TQuadGrid<CImage16, CImageTile16>;

} // namespace vask
