#include "_manga/resample/perspective_grid.h"

#include <cmath>

#include "_manga/core/maths.h"
#include "_manga/core/polyline.h"

namespace vask {

namespace {

constexpr double kTwoPi = 6.283185307179586;
// Directions closer than this (in degrees) count as equal.
constexpr double kAngleTolerance = 0.05;

// Direction from the end of the segment back to its start, in [0, 2 pi).
double GetSegmentDirection(const TLineD& line)
{
    double angle = Atan2(line.y0 - line.y1, line.x0 - line.x1);
    if (angle < 0.0)
        angle += kTwoPi;
    else if (angle >= kTwoPi)
        angle -= kTwoPi;
    return angle;
}

void SnapSegmentVertical(TLineD& line)
{
    const double degrees = RadToDeg(GetSegmentDirection(line));
    if (std::fabs(degrees - 90.0) < kAngleTolerance || std::fabs(degrees - 270.0) < kAngleTolerance)
        line.x0 = line.x1;
}

TLineD MakeSnappedSegment(const TPointD& start, const TPointD& end)
{
    TLineD line;
    line.SetPoints(start, end);
    SnapSegmentVertical(line);
    return line;
}

// Only equal directions count: opposite segments are not parallel.
bool AreParallel(const TLineD& a, const TLineD& b)
{
    return std::fabs(RadToDeg(GetSegmentDirection(a) - GetSegmentDirection(b))) < kAngleTolerance;
}

// The far end of the middle line between two opposite edges p and q: their
// vanishing point, or far along their shared direction when they are parallel.
bool GetVanishingPoint(const TLineD& p, const TLineD& q, const TPointD& centre, TPointD& far)
{
    if (AreParallel(p, q)) {
        far = TPointD(centre.x + (p.x0 - p.x1) + (q.x0 - q.x1), centre.y + (p.y0 - p.y1) + (q.y0 - q.y1));
        return true;
    }
    return p.Intersect(q, far);
}

// The lattice of one subdivision: (n + 1) x (n + 1) destination and source
// points, row-major, all (0, 0) at creation.
struct TLattice {
    int m_side;
    std::vector<TPointD> m_dst;
    std::vector<TPointD> m_src;

    explicit TLattice(int n)
        : m_side(n + 1), m_dst(static_cast<size_t>(n + 1) * (n + 1)), m_src(m_dst.size())
    {
    }
    size_t Index(int row, int column) const { return static_cast<size_t>(row) * m_side + column; }
    TPointD& Dst(int row, int column) { return m_dst[Index(row, column)]; }
    TPointD& Src(int row, int column) { return m_src[Index(row, column)]; }

    void SetCorner(const TQuadPoints& quad, int index, int row, int column)
    {
        TQuadPoint point;
        quad.CopyPoint(point, index);
        Dst(row, column) = TPointD(point.m_x, point.m_y);
        Src(row, column) = TPointD(point.m_u, point.m_v);
    }
};

TPointD Mean(const TPointD& a, const TPointD& b)
{
    return TPointD((a.x + b.x) * 0.5, (a.y + b.y) * 0.5);
}

// The even split of the source rectangle of the cell whose top-left lattice
// point is (i, j) and whose side is 2m.
void SplitSourceCell(TLattice& lattice, int i, int j, int m)
{
    const TPointD tl = lattice.Src(i, j);
    const TPointD tr = lattice.Src(i, j + 2 * m);
    const TPointD bl = lattice.Src(i + 2 * m, j);
    const TPointD br = lattice.Src(i + 2 * m, j + 2 * m);
    lattice.Src(i, j + m) = Mean(tl, tr);
    lattice.Src(i + 2 * m, j + m) = Mean(bl, br);
    lattice.Src(i + m, j) = Mean(tl, bl);
    lattice.Src(i + m, j + 2 * m) = Mean(tr, br);
    lattice.Src(i + m, j + m) = TPointD((tl.x + tr.x) * 0.5, (tl.y + bl.y) * 0.5);
}

bool SplitDestinationCell(const TPerspectiveGrid& grid, TLattice& lattice, int i, int j, int m)
{
    const TPointD tl = lattice.Dst(i, j);
    const TPointD tr = lattice.Dst(i, j + 2 * m);
    const TPointD bl = lattice.Dst(i + 2 * m, j);
    const TPointD br = lattice.Dst(i + 2 * m, j + 2 * m);
    return grid.SplitQuad(tl, tr, bl, br, lattice.Dst(i + m, j + m), lattice.Dst(i, j + m),
                          lattice.Dst(i + 2 * m, j + m), lattice.Dst(i + m, j), lattice.Dst(i + m, j + 2 * m));
}

// Runs every halving level over the lattice of n cells per side.
bool SplitLevels(const TPerspectiveGrid& grid, TLattice& lattice, int n)
{
    for (int m = n / 2; m >= 1; m /= 2) {
        for (int i = 0; i < n; i += 2 * m) {
            for (int j = 0; j < n; j += 2 * m) {
                SplitSourceCell(lattice, i, j, m);
                if (!SplitDestinationCell(grid, lattice, i, j, m))
                    return false;
            }
        }
    }
    return true;
}

void AppendCells(TLattice& lattice, int n, std::vector<TQuadPoints>& cells)
{
    static const int kCornerRow[4] = {0, 0, 1, 1};
    static const int kCornerColumn[4] = {0, 1, 1, 0};
    cells.reserve(cells.size() + static_cast<size_t>(n) * n);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            TQuadPoints cell;
            cell.Clear();
            for (int k = 0; k < 4; ++k) {
                const TPointD& d = lattice.Dst(i + kCornerRow[k], j + kCornerColumn[k]);
                const TPointD& s = lattice.Src(i + kCornerRow[k], j + kCornerColumn[k]);
                cell.Add(d.x, d.y, s.x, s.y);
            }
            cells.push_back(cell);
        }
    }
}

bool IsConvexQuad(const TQuadPoints& quad)
{
    TPolylineD corners(4);
    for (int k = 0; k < 4; ++k)
        quad.GetPoint(corners[k].x, corners[k].y, k);
    return IsConvexPolygon(corners) == 1;
}

} // namespace

void TPerspectiveGrid::SnapVertical(TLineD& a, TLineD& b) const
{
    SnapSegmentVertical(a);
    SnapSegmentVertical(b);
}

bool TPerspectiveGrid::SplitQuad(const TPointD& tl, const TPointD& tr, const TPointD& bl, const TPointD& br,
                                 TPointD& centre, TPointD& top, TPointD& bottom, TPointD& left,
                                 TPointD& right) const
{
    if (!MakeSnappedSegment(tl, br).Intersect(MakeSnappedSegment(tr, bl), centre))
        return false;

    // Vertical middle line: from the centre towards the vanishing point of the
    // left and right edges; it cuts the top and bottom edges.
    TPointD far;
    if (!GetVanishingPoint(MakeSnappedSegment(tl, bl), MakeSnappedSegment(tr, br), centre, far))
        return false;
    TLineD middle;
    middle.SetPoints(centre, far);
    if (!middle.Intersect(MakeSnappedSegment(tl, tr), top))
        return false;
    if (!middle.Intersect(MakeSnappedSegment(bl, br), bottom))
        return false;

    // Horizontal middle line: towards the vanishing point of the top and
    // bottom edges; it cuts the left and right edges.
    TLineD p;
    TLineD q;
    p.SetPoints(tl, tr);
    q.SetPoints(bl, br);
    SnapVertical(p, q);
    if (!GetVanishingPoint(p, q, centre, far))
        return false;
    middle.SetPoints(centre, far);
    p.SetPoints(tl, bl);
    q.SetPoints(tr, br);
    SnapVertical(p, q);
    if (!middle.Intersect(p, left))
        return false;
    return middle.Intersect(q, right);
}

bool TPerspectiveGrid::Divide(const TQuadPoints& quad, std::vector<TQuadPoints>& cells) const
{
    if (quad.GetCount() < 4 || m_levels > kMaxLevels || !IsConvexQuad(quad))
        return false;
    const int n = m_levels >= 1 ? 1 << m_levels : 1;
    TLattice lattice(n);
    lattice.SetCorner(quad, 0, 0, 0);
    lattice.SetCorner(quad, 1, 0, n);
    lattice.SetCorner(quad, 2, n, n);
    lattice.SetCorner(quad, 3, n, 0);
    if (!SplitLevels(*this, lattice, n))
        return false;
    AppendCells(lattice, n, cells);
    return true;
}

} // namespace vask
