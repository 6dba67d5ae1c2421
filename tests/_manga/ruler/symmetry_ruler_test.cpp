/*
 * Checks where each copy of a point lands under mirror, rotation and tiling symmetry on a 1000 x
 * 800 canvas. A caller takes the number of copies from GetCopyCount and maps a point once per
 * index, and the list functions apply the same mapping in place to whole strokes. The anchor
 * matters for tiling, where it tells which tile the stroke began in.
 */
#include "_manga/ruler/symmetry_ruler.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vask {
namespace {

// MapPoint rewrites its coordinates in place, so the by-value x and y serve as the working copy.
TPointD Map(const CSymmetryRuler& ruler, double x, double y, int32_t k, TPointD anchor = TPointD(100, 100))
{
    ruler.MapPoint(x, y, k, 1000, 800, anchor.x, anchor.y);
    return TPointD(x, y);
}

void ExpectPoint(const TPointD& expected, const TPointD& actual, const char* what)
{
    // Rotation goes through floating-point arithmetic, so an exact comparison would be too strict.
    EXPECT_NEAR(expected.x, actual.x, 1e-9) << what;
    EXPECT_NEAR(expected.y, actual.y, 1e-9) << what;
}

TEST(SymmetryRulerTest, MirrorAxes)
{
    CSymmetryRuler ruler;
    EXPECT_EQ(1, ruler.GetCopyCount());
    ExpectPoint(TPointD(100, 50), Map(ruler, 100, 50, 1), "off");
    ruler.SetMode(kSymmetryMirror);
    EXPECT_EQ(2, ruler.GetCopyCount());
    ExpectPoint(TPointD(100, 50), Map(ruler, 100, 50, 0), "copy 0");
    // The vertical axis stands at x = 500, so 100 maps to 1000 - 100 = 900.
    ExpectPoint(TPointD(900, 50), Map(ruler, 100, 50, 1), "axis 0");
    ruler.m_axis = 1;
    ExpectPoint(TPointD(100, 750), Map(ruler, 100, 50, 1), "axis 1");
    ruler.m_offsetY = 10;
    // The offset moves the axis from y = 400 to 410, and 2 x 410 - 50 = 770.
    ExpectPoint(TPointD(100, 770), Map(ruler, 100, 50, 1), "axis 1 moved");
    // The free axis (0, 0)-(100, 100) swaps x and y; the offset does not apply.
    ruler.m_axis = 2;
    ExpectPoint(TPointD(50, 100), Map(ruler, 100, 50, 1), "axis line");
}

TEST(SymmetryRulerTest, Rotation)
{
    CSymmetryRuler ruler;
    ruler.SetMode(kSymmetryRotation);
    ruler.m_divisions = 4;
    EXPECT_EQ(4, ruler.GetCopyCount());
    ExpectPoint(TPointD(600, 400), Map(ruler, 600, 400, 0), "copy 0");
    // A quarter turn about (500, 400) carries the offset (100, 0) to (0, 100).
    ExpectPoint(TPointD(500, 500), Map(ruler, 600, 400, 1), "copy 1");
    ExpectPoint(TPointD(400, 400), Map(ruler, 600, 400, 2), "copy 2");
    ExpectPoint(TPointD(500, 300), Map(ruler, 600, 400, 3), "copy 3");
    ruler.m_mirrored = 1;
    EXPECT_EQ(8, ruler.GetCopyCount());
    ExpectPoint(TPointD(500, 500), Map(ruler, 600, 400, 1), "mirrored copy 1");
    // Mirroring changes what an index means: copy 4 lands where copy 3 did without it.
    ExpectPoint(TPointD(500, 300), Map(ruler, 600, 400, 4), "mirrored copy 4");
    // Copy 5 mirrors across the horizontal line through the centre.
    ExpectPoint(TPointD(600, 400), Map(ruler, 600, 400, 5), "mirrored copy 5");
    // Fewer than one division counts as one: one copy, the point itself.
    ruler.m_mirrored = 0;
    ruler.m_divisions = 0;
    EXPECT_EQ(1, ruler.GetCopyCount());
    ExpectPoint(TPointD(600, 400), Map(ruler, 600, 400, 0), "no divisions");
}

TEST(SymmetryRulerTest, Tiling)
{
    CSymmetryRuler ruler;
    ruler.SetMode(kSymmetryTiling);
    EXPECT_EQ(16, ruler.GetCopyCount());
    // Tiles are 500 x 400, and the copies cover columns and rows -1 to 2, row by row. Copy 0 is
    // tile (-1, -1), and copy 14 = 3 x 4 + 2 is column 1, row 2.
    ExpectPoint(TPointD(-400, -300), Map(ruler, 100, 100, 0), "copy 0");
    ExpectPoint(TPointD(100, 100), Map(ruler, 100, 100, 5), "copy 5");
    ExpectPoint(TPointD(600, 900), Map(ruler, 100, 100, 14), "copy 14");
    // Started in tile (1, 1): copy 10 is the point itself.
    ExpectPoint(TPointD(600, 500), Map(ruler, 600, 500, 10, TPointD(600, 500)), "own tile");
    ruler.SetStaggered(true);
    EXPECT_TRUE(ruler.IsStaggered());
    // Odd columns, -1 included, move up by half a tile: -300 - 200 = -500.
    ExpectPoint(TPointD(-400, -500), Map(ruler, 100, 100, 0), "column -1 staggered");
    ExpectPoint(TPointD(100, 100), Map(ruler, 100, 100, 5), "column 0 staggered");
    ExpectPoint(TPointD(600, -100), Map(ruler, 100, 100, 6), "column 1 staggered");
    // Counts are held to 1 through 16.
    ruler.SetTileCounts(0, 40);
    EXPECT_EQ(1, ruler.m_tilesX);
    EXPECT_EQ(16, ruler.m_tilesY);
}

TEST(SymmetryRulerTest, ListsMapEveryPoint)
{
    CSymmetryRuler ruler;
    ruler.SetMode(kSymmetryMirror);
    std::vector<TPointD> points = {{100, 50}, {200, 60}};
    ruler.MapPoints(points, 1, 1000, 800, TPointD());
    ExpectPoint(TPointD(800, 60), points[1], "points");
    std::vector<std::vector<TPointD>> paths = {{}, {{0, 0}}};
    ruler.MapPaths(paths, 1, 1000, 800, TPointD());
    ExpectPoint(TPointD(1000, 0), paths[1][0], "paths");
    EXPECT_TRUE(paths[0].empty());
}

} // namespace
} // namespace vask
