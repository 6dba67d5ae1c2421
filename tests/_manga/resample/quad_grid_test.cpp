/*
 * Divides a quad evenly in its own parameters and checks the grid points, the cells and the drawn
 * result. MapPoint blends the four corners bilinearly for a grid position, and Divide builds
 * m_count x m_count cells whose corners match those points, appending them row by row. Apply draws
 * a source through such cells. A lopsided quad is used for the geometry, and an identity quad for
 * the drawing, where the output has to equal the input.
 */
#include "_manga/resample/quad_grid.h"

#include <gtest/gtest.h>

#include <vector>

#include "_manga/image/image_tile.h"

namespace vask {
namespace {

using TGrid = TQuadGrid<CImageTile32, CImageTile32>;

// Destination corners (0, 0), (40, 0), (50, 30), (0, 20) over the source
// rectangle (0, 0) .. (100, 100).
TQuadPoints MakeKite()
{
    TQuadPoints quad;
    quad.Add(0, 0, 0, 0);
    quad.Add(40, 0, 100, 0);
    quad.Add(50, 30, 100, 100);
    quad.Add(0, 20, 0, 100);
    return quad;
}

TQuadPoint Corner(const TQuadPoints& cell, int k)
{
    TQuadPoint p;
    cell.CopyPoint(p, k);
    return p;
}

// Exact on purpose: neighbouring cells must hold the very same numbers for a shared grid point,
// not merely close ones.
bool SamePoint(const TQuadPoint& a, const TQuadPoint& b)
{
    return a.m_x == b.m_x && a.m_y == b.m_y && a.m_u == b.m_u && a.m_v == b.m_v;
}

TEST(QuadGridTest, MapPointInterpolatesDestinationAndSourceBilinearly)
{
    TGrid grid;
    grid.m_count = 4;
    struct TCase {
        int a, b;
        double x, y, u, v;
    };
    const TCase cases[] = {
        {0, 0, 0, 0, 0, 0},          {4, 0, 40, 0, 100, 0},      {4, 4, 50, 30, 100, 100},
        {0, 4, 0, 20, 0, 100},       {2, 2, 22.5, 12.5, 50, 50}, {1, 3, 11.875, 16.875, 25, 75},
    };
    for (const TCase& c : cases) {
        double x, y, u, v;
        // a counts across and b down, each from 0 to m_count. For a = 1, b = 3 the top edge gives
        // x = 10 and the bottom edge 12.5, so x = 0.25 * 10 + 0.75 * 12.5 = 11.875. At (2, 2) the
        // result is the mean of the four corners.
        grid.MapPoint(MakeKite(), c.a, c.b, x, y, u, v);
        EXPECT_DOUBLE_EQ(x, c.x) << c.a << "," << c.b;
        EXPECT_DOUBLE_EQ(y, c.y) << c.a << "," << c.b;
        EXPECT_DOUBLE_EQ(u, c.u) << c.a << "," << c.b;
        EXPECT_DOUBLE_EQ(v, c.v) << c.a << "," << c.b;
    }
}

TEST(QuadGridTest, OneCellIsTheQuadItself)
{
    TGrid grid;
    grid.m_count = 1;
    const TQuadPoints quad = MakeKite();
    std::vector<TQuadPoints> cells;
    grid.Divide(quad, cells);
    ASSERT_EQ(cells.size(), 1u);
    ASSERT_EQ(cells[0].GetCount(), 4);
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE(SamePoint(Corner(cells[0], k), Corner(quad, k))) << k;
}

TEST(QuadGridTest, CellsGoRowByRowAndShareTheirGridPoints)
{
    // Thirds have no exact binary value, so the equal corners below depend on each grid point
    // being computed the same way for all cells that use it.
    const int n = 3;
    TGrid grid;
    grid.m_count = n;
    const TQuadPoints quad = MakeKite();
    std::vector<TQuadPoints> cells;
    grid.Divide(quad, cells);
    ASSERT_EQ(cells.size(), static_cast<size_t>(n * n));
    for (int b = 0; b < n; ++b) {
        for (int a = 0; a < n; ++a) {
            const TQuadPoints& cell = cells[b * n + a];
            ASSERT_EQ(cell.GetCount(), 4);
            TQuadPoint expected;
            // Corner 0 is grid point (a, b) and corner 2 is (a + 1, b + 1); the other two corners
            // are covered by the neighbour checks.
            grid.MapPoint(quad, a, b, expected.m_x, expected.m_y, expected.m_u, expected.m_v);
            EXPECT_TRUE(SamePoint(Corner(cell, 0), expected)) << a << "," << b;
            grid.MapPoint(quad, a + 1, b + 1, expected.m_x, expected.m_y, expected.m_u, expected.m_v);
            EXPECT_TRUE(SamePoint(Corner(cell, 2), expected)) << a << "," << b;
            // The right edge, corners 1 and 2, is the next cell's left edge, corners 0 and 3. The
            // last column has no such neighbour.
            if (a + 1 < n) {
                EXPECT_TRUE(SamePoint(Corner(cell, 1), Corner(cells[b * n + a + 1], 0)));
                EXPECT_TRUE(SamePoint(Corner(cell, 2), Corner(cells[b * n + a + 1], 3)));
            }
            // Likewise the bottom edge, corners 3 and 2, is the top edge, corners 0 and 1, of the
            // cell one row of n further on.
            if (b + 1 < n) {
                EXPECT_TRUE(SamePoint(Corner(cell, 3), Corner(cells[(b + 1) * n + a], 0)));
                EXPECT_TRUE(SamePoint(Corner(cell, 2), Corner(cells[(b + 1) * n + a], 1)));
            }
        }
    }
}

TEST(QuadGridTest, DivideAppendsAndSkipsEmptyGrids)
{
    TGrid grid;
    grid.m_count = 2;
    std::vector<TQuadPoints> cells;
    grid.Divide(MakeKite(), cells);
    // The second call adds its 4 cells after the first 4, so a caller wanting a fresh list has to
    // clear it.
    grid.Divide(MakeKite(), cells);
    EXPECT_EQ(cells.size(), 8u);

    for (int n : {0, -1}) {
        grid.m_count = n;
        grid.Divide(MakeKite(), cells);
        EXPECT_EQ(cells.size(), 8u) << n;
    }
    TQuadPoints triangle;
    triangle.Add(0, 0, 0, 0);
    triangle.Add(10, 0, 10, 0);
    triangle.Add(0, 10, 0, 10);
    // Back to a valid count, so that the triangle is turned down for having three points and not
    // for the -1 left by the loop.
    grid.m_count = 2;
    grid.Divide(triangle, cells);
    EXPECT_EQ(cells.size(), 8u);
}

// An opaque pattern drawn onto itself through the identity quad, cell by cell,
// is copied exactly; with no cells nothing is drawn.
TEST(QuadGridTest, ApplyDrawsEveryCell)
{
    const int w = 40;
    const int h = 30;
    CImageTile32 src(w, h);
    // x and y go into separate channels, so no two pixels are alike and a shift shows up. The
    // largest values, 39 * 6 = 234 and 29 * 8 = 232, still fit a byte.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            src.SetPixel(x, y, TPixel32{0xFF000000u | static_cast<uint32_t>(x * 6 << 16 | y * 8 << 8 | (x ^ y))});
    TQuadPoints quad;
    quad.Add(0, 0, 0, 0);
    quad.Add(w, 0, w, 0);
    quad.Add(w, h, w, h);
    quad.Add(0, h, 0, h);
    const TTransformParam params;

    TGrid grid;
    // No cells means that no drawing takes place, and the destination stays without content.
    grid.m_count = 0;
    CImageTile32 untouched(w, h);
    grid.Apply(params, untouched, src, quad);
    EXPECT_FALSE(untouched.HasContent());

    // Cells are 10 wide but 30 / 4 = 7.5 high, so some seams run through the middle of a pixel
    // row. Those rows must come out exact too, neither missed nor blended.
    grid.m_count = 4;
    CImageTile32 dst(w, h);
    grid.Apply(params, dst, src, quad);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(dst.GetPixel(x, y).m_v, src.GetPixel(x, y).m_v) << x << "," << y;
}

} // namespace
} // namespace vask
