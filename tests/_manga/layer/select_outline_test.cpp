/*
 * Checks how the border of a mask is traced into unit edges, which reduction level serves a zoom,
 * and how the edges are drawn as a dashed line. An outline takes a list of mask images, one per
 * level; Prepare picks the level for the zoom and sets its scale and angle, and Draw then scales,
 * turns, scrolls, clips and colours that level's edges. The drawing tests put their own edges into
 * the prepared level, so they do not depend on the tracing.
 */
#include "_manga/layer/select_outline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

namespace vask {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;

typedef std::tuple<int32_t, int32_t, int32_t> TEdgeTuple;

// Builds the edge list of a mask and returns it in the order traced, so comparing lists checks the
// order too.
std::vector<TEdgeTuple> Trace(CImageTile8& mask)
{
    TOutlineLevel level;
    level.Build(mask);
    EXPECT_EQ(level.m_sourceWidth, mask.m_width);
    EXPECT_EQ(level.m_sourceHeight, mask.m_height);
    std::vector<TEdgeTuple> edges;
    for (const TOutlineEdge& e : level.m_edges)
        edges.emplace_back(e.x, e.y, e.vertical);
    return edges;
}

TEST(SelectOutline, BuildTracesUnitEdges)
{
    CImageTile8 mask(100, 100);
    EXPECT_TRUE(Trace(mask).empty());
    // A value of 1 is enough to count as selected.
    mask.SetPixel(5, 7, TPixel8{1});
    // Left, top, right and bottom: the right edge is stored at x + 1 and the bottom edge at y + 1.
    EXPECT_EQ(Trace(mask), (std::vector<TEdgeTuple>{{5, 7, 1}, {5, 7, 0}, {6, 7, 1}, {5, 8, 0}}));
    mask.Clear();
    // (0, 7, vertical) twice: from the tile pass and from the border pass.
    mask.SetPixel(0, 7, TPixel8{200});
    EXPECT_EQ(Trace(mask), (std::vector<TEdgeTuple>{{1, 7, 1}, {0, 7, 1}, {0, 7, 0}, {0, 8, 0}, {0, 7, 1}}));
    // A seam at x = 128 comes from the left column of the tile to its right.
    CImageTile8 seam(300, 10);
    // Selected up to x = 127, the last column of the first tile, so the border is at 128.
    seam.FillRect(0, 2, 128, 1, TPixel8{255});
    bool found = false;
    for (const TEdgeTuple& e : Trace(seam))
        found = found || e == TEdgeTuple{128, 2, 1};
    EXPECT_TRUE(found);
    // Uniform tiles give only border edges, the four sides twice.
    CImageTile8 full(256, 256);
    full.Fill(TPixel8{255});
    const std::vector<TEdgeTuple> edges = Trace(full);
    // Four sides of 256 unit edges, each found twice: 4 * 256 * 2.
    EXPECT_EQ(edges.size(), 2048u);
    for (const TEdgeTuple& e : edges) {
        // The coordinate that is fixed along the edge, x for a vertical one and y for a horizontal
        // one, has to lie on the image border.
        const int32_t along = std::get<2>(e) != 0 ? std::get<0>(e) : std::get<1>(e);
        EXPECT_TRUE(along == 0 || along == 256);
    }
}

TEST(SelectOutline, LevelChoice)
{
    CImageTile8 mask(64, 64);
    // Entry 0 is the mask and the ten others are null; the level choice works without them.
    CImageTile8* list[11] = {&mask};
    CSelectOutline outline;
    outline.SetSource(list);
    // The scale is zoom * 2^level, and the level is the deepest that keeps it at most 1: at 0.3
    // level 1 gives 0.6 and level 2 would give 1.2. A zoom of 0.0009 has no level and gives -1,
    // which must not be used as an index.
    struct {
        double zoom;
        int32_t level;
        double scale;
    } const cases[] = {{1, 0, 1}, {0.5, 1, 1}, {0.3, 1, 0.6}, {0.2, 2, 0.8}, {0.0009, -1, 0}};
    for (const auto& c : cases) {
        outline.Prepare(0, 0, 0, c.zoom, 0);
        EXPECT_EQ(outline.GetCurrentLevel(), c.level) << c.zoom;
        if (c.level >= 0) {
            EXPECT_DOUBLE_EQ(outline.GetLevel(c.level).m_scale, c.scale) << c.zoom;
        }
    }
    EXPECT_FALSE(outline.SelectLevel(0.0009));
    EXPECT_EQ(outline.GetCurrentLevel(), -1);
    // The result is not a plain success flag: zoom 1 has a level that the loop prepared and still
    // gives false, while zoom 0.1 falls to a level that no case reached and gives true.
    EXPECT_FALSE(outline.SelectLevel(1));
    EXPECT_TRUE(outline.SelectLevel(0.1));
    // A selection held only in values is a selection.
    EXPECT_FALSE(outline.HasSelection());
    mask.Fill(TPixel8{255});
    EXPECT_TRUE(outline.HasSelection());
}

// An outline over an empty w-wide source prepared at the zoom, then given edges.
struct TDrawFixture {
    // Members are destroyed in reverse order, so the mask and the list outlast the outline that is
    // given them.
    CImageTile8 mask;
    CImageTile8* list[11] = {};
    CSelectOutline outline;
    CImage32 target{64, 40};

    TDrawFixture(int32_t w, double zoom, double angle, const std::vector<TOutlineEdge>& edges) : mask(w, 10)
    {
        list[0] = &mask;
        outline.SetSource(list);
        // Comes before the edges, because the current level it picks is the one that receives
        // them.
        outline.Prepare(0, 0, angle, zoom, 0);
        outline.GetLevel(outline.GetCurrentLevel()).m_edges = edges;
        target.Fill(TPixel32{0});
    }
    uint32_t At(int32_t x, int32_t y) const { return target.GetPixel(x, y).m_v; }
};

TEST(SelectOutline, DrawScalesAndShiftsTheBorder)
{
    // Scale 3: (4, 2) draws (12, 6..8); on the last column x = 10 draws at 29.
    TDrawFixture f(10, 3, 0, {{4, 2, 1}, {10, 2, 1}});
    f.outline.Draw(f.target, 0, kWhite, kBlack, 0, 0);
    // Scale 3 turns the unit edge into three pixels, rows 6 to 8. The dash goes by target row: 6
    // and 7 are black, 8 starts the next white run.
    EXPECT_EQ(f.At(12, 5), 0u);
    EXPECT_EQ(f.At(12, 6), kBlack);
    EXPECT_EQ(f.At(12, 7), kBlack);
    EXPECT_EQ(f.At(12, 8), kWhite);
    EXPECT_EQ(f.At(12, 9), 0u);
    EXPECT_EQ(f.At(29, 8), kWhite);
    EXPECT_EQ(f.At(30, 8), 0u);
    // The scroll position moves everything.
    TDrawFixture moved(10, 3, 0, {{4, 2, 1}});
    moved.outline.Draw(moved.target, 0, kWhite, kBlack, 1, 2);
    // Rows 8 and 10 are white here although the same edge began black above, so the dashes stay
    // fixed to the target and do not scroll along.
    EXPECT_EQ(moved.At(13, 8), kWhite);
    EXPECT_EQ(moved.At(13, 10), kWhite);
    EXPECT_EQ(moved.At(12, 6), 0u);
}

TEST(SelectOutline, DashesAndPhase)
{
    std::vector<TOutlineEdge> row;
    for (int32_t x = 0; x < 12; ++x)
        row.push_back({x, 3, 0});
    for (int32_t phase : {0, 2}) {
        TDrawFixture f(20, 1, 0, row);
        f.outline.Draw(f.target, phase, kWhite, kBlack, 0, 0);
        // A period is eight pixels, four white and four black. Phase 2 moves it two to the left,
        // so black begins at x = 2 instead of 4.
        for (int32_t x = 0; x < 12; ++x)
            EXPECT_EQ(f.At(x, 3), (((x + phase) & 7) >> 2) ? kBlack : kWhite) << phase << " " << x;
    }
    TDrawFixture f(20, 1, 0, row);
    f.outline.Draw(f.target, 0, kWhite, kBlack, 0, 0);
    EXPECT_EQ(f.At(3, 3), kWhite);
    EXPECT_EQ(f.At(4, 3), kBlack);
    EXPECT_EQ(f.At(7, 3), kBlack);
    EXPECT_EQ(f.At(8, 3), kWhite);
    TDrawFixture shifted(20, 1, 0, row);
    shifted.outline.Draw(shifted.target, 2, kWhite, kBlack, 0, 0);
    EXPECT_EQ(shifted.At(1, 3), kWhite);
    EXPECT_EQ(shifted.At(2, 3), kBlack);
    EXPECT_EQ(shifted.At(6, 3), kWhite);
}

TEST(SelectOutline, AnglesClipAndStaleness)
{
    TDrawFixture f(20, 1, -kPi / 2, {{3, 0, 0}});
    // The scroll position brings the turned edge to (10, 7). Row 7 falls in a black run while
    // column 10 would be white, so the colour tells which axis the dash follows.
    f.outline.Draw(f.target, 0, kWhite, kBlack, 10, 10);
    // The angle is brought into the range from 0 up to 2 pi: -pi / 2 becomes 3 pi / 2, and the 2
    // pi below becomes 0.
    EXPECT_DOUBLE_EQ(f.outline.GetLevel(0).m_angle, 3 * kPi / 2);
    // Turned a quarter: (3, 0) lands at (0, -3); steep, so the dash follows y.
    EXPECT_EQ(f.At(10, 7), kBlack);
    EXPECT_EQ(f.At(13, 10), 0u);
    TDrawFixture g(20, 1, 2 * kPi, {{3, 0, 0}});
    g.outline.Draw(g.target, 0, kWhite, kBlack, 0, 0);
    EXPECT_DOUBLE_EQ(g.outline.GetLevel(0).m_angle, 0);
    EXPECT_NE(g.At(3, 0), 0u);
    // An edge whose start lies outside the clip draws nothing.
    TDrawFixture c(10, 3, 0, {{1, 1, 1}});
    // At scale 3 the edge starts at (3, 3), one column left of the clip.
    c.outline.SetClipRect(4, 0, 50, 50);
    c.outline.Draw(c.target, 0, kWhite, kBlack, 0, 0);
    EXPECT_EQ(c.At(3, 3), 0u);
    c.outline.SetClipRect(0, 0, 50, 50);
    c.outline.Draw(c.target, 0, kWhite, kBlack, 0, 0);
    EXPECT_NE(c.At(3, 3), 0u);
    // Stale after Invalidate until prepared again.
    c.target.Fill(TPixel32{0});
    c.outline.Invalidate(&c.mask);
    c.outline.Draw(c.target, 0, kWhite, kBlack, 0, 0);
    EXPECT_EQ(c.At(3, 3), 0u);
}

} // namespace
} // namespace vask
