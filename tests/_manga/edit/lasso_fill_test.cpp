// The lasso fill: the plain polygon, and the closed areas inside the lasso
// found on the canvas, the active layer or the specified layers, with the
// line kinds, gap closing, narrow areas, expansion and opacity.
#include "_manga/edit/lasso_fill.h"

#include "_manga/brush/brush_env.h"
#include "_manga/image/image_tile.h"
#include "tests/support/edit_ops_fixture.h"

#include <cmath>

namespace vask {
namespace {

const int32_t kBlack = static_cast<int32_t>(0xFF000000u);

// A white layer (0) with a black ring of radius 28..31 about (60, 60) under
// an empty layer (1) that takes the fill; the lasso a square around both.
class LassoFillTest : public EditOpsFixture {
protected:
    void BuildRing(bool gap)
    {
        Build(120, 120, {{1, -1, 4}, {2, -1, 4}}, 1);
        for (int32_t y = 0; y < 120; ++y)
            for (int32_t x = 0; x < 120; ++x) {
                const double d = std::hypot(x + 0.5 - 60, y + 0.5 - 60);
                const bool inGap = gap && x > 80 && y >= 59 && y <= 61;
                const bool ring = d >= 28 && d < 31 && !inGap;
                Layer(0).m_image32.SetPixel(x, y, TPixel32{ring ? 0xFF000000u : 0xFFFFFFFFu});
            }
        Layer(0).UpdateAll();
        CBrushEnv& env = m_env.m_brushEnv;
        env.m_fillLassoClosed = true;
        env.m_fillLassoAA = false;
        env.m_fillLassoNarrow = true;
        env.m_fillLassoGap = 0;
        env.m_fillLassoExpand = 0;
        env.m_fillLassoTarget = 0;
        env.m_fillLassoRef = 0;
        env.m_fillLassoThre = 1;
    }
    void Fill(int32_t opacity = 255)
    {
        std::vector<TPointD> points = {{10, 10}, {110, 10}, {110, 110}, {10, 110}};
        LassoFill(&m_edit, points, kBlack, opacity);
        EXPECT_TRUE(points.empty());
    }
    int32_t Alpha(int32_t x, int32_t y) { return static_cast<int32_t>(Layer(1).m_image32.GetPixel(x, y).m_v >> 24); }
    CBrushEnv& Env() { return m_env.m_brushEnv; }
};

TEST_F(LassoFillTest, FillsTheInsideOfTheRingOnly)
{
    BuildRing(false);
    Fill();
    ASSERT_EQ(1, m_undo.m_index);
    EXPECT_EQ("FillLasso (Closed)", Last().caption);
    EXPECT_EQ(255, Alpha(60, 60));
    EXPECT_EQ(255, Alpha(60, 33));
    EXPECT_EQ(0, Alpha(60, 30)); // the ring
    EXPECT_EQ(0, Alpha(15, 15)); // between the ring and the lasso
    EXPECT_EQ(0, Alpha(60, 95));
}

TEST_F(LassoFillTest, AllFillsTheLinesTooAndOpacityIsTheStrength)
{
    BuildRing(false);
    Env().m_fillLassoTarget = 3;
    Fill(128);
    EXPECT_EQ(128, Alpha(60, 60));
    EXPECT_EQ(128, Alpha(60, 30));
    EXPECT_EQ(0, Alpha(15, 15));
}

TEST_F(LassoFillTest, GapFillsOnlyWhenBridged)
{
    BuildRing(true);
    Fill();
    EXPECT_EQ(0, Alpha(60, 60));
    EXPECT_EQ(0, m_undo.m_index);

    BuildRing(true);
    Env().m_fillLassoGap = 4;
    Fill();
    EXPECT_EQ(255, Alpha(60, 60));
    EXPECT_EQ(255, Alpha(88, 60)); // inside the ring's gap
    EXPECT_EQ(0, Alpha(95, 60));   // beyond the barrier
}

TEST_F(LassoFillTest, NarrowAreasAreSkippedWhileTheOptionIsOn)
{
    for (const bool narrow : {true, false}) {
        BuildRing(false);
        // A black box around a 2 x 2 white hole inside the ring.
        for (int32_t y = 49; y < 53; ++y)
            for (int32_t x = 49; x < 53; ++x)
                if (x == 49 || x == 52 || y == 49 || y == 52)
                    Layer(0).m_image32.SetPixel(x, y, TPixel32{0xFF000000u});
        Layer(0).UpdateAll();
        Env().m_fillLassoNarrow = narrow;
        Fill();
        EXPECT_EQ(narrow ? 0 : 255, Alpha(50, 50)) << narrow;
        EXPECT_EQ(255, Alpha(60, 60));
    }
}

TEST_F(LassoFillTest, ExpansionGrowsUnderTheLines)
{
    BuildRing(false);
    Env().m_fillLassoExpand = 2;
    Fill();
    // The ring's inner edge at the top lies in row 31 (d < 28 up to y 32).
    int32_t top = 60;
    while (top > 0 && Alpha(60, top - 1) != 0)
        --top;
    BuildRing(false);
    Fill();
    int32_t plain = 60;
    while (plain > 0 && Alpha(60, plain - 1) != 0)
        --plain;
    EXPECT_EQ(plain - 2, top);
}

TEST_F(LassoFillTest, SpecifiedLayersAloneAreTheReferenceAndVisibilityComesBack)
{
    for (const bool specified : {false, true}) {
        BuildRing(false);
        Layer(0).SetReference(specified);
        Env().m_fillLassoRef = 2;
        Fill();
        EXPECT_EQ(specified ? 255 : 0, Alpha(60, 60)) << specified;
        EXPECT_TRUE(Layer(0).IsVisible());
        EXPECT_TRUE(Layer(1).IsVisible());
    }
}

TEST_F(LassoFillTest, ActiveLayerReference)
{
    BuildRing(false);
    m_doc.SetCurrentLayer(0);
    Env().m_fillLassoRef = 1;
    std::vector<TPointD> points = {{10, 10}, {110, 10}, {110, 110}, {10, 110}};
    LassoFill(&m_edit, points, static_cast<int32_t>(0xFF0000FFu), 255);
    EXPECT_EQ(0xFF0000FFu, Layer(0).m_image32.GetPixel(60, 60).m_v);
    EXPECT_EQ(0xFFFFFFFFu, Layer(0).m_image32.GetPixel(15, 15).m_v);
}

TEST_F(LassoFillTest, PlainModeFillsThePolygonAndRefusalsRecordNothing)
{
    BuildRing(false);
    Env().m_fillLassoClosed = false;
    Fill();
    EXPECT_EQ("Fill Shape (Layer)", Last().caption);
    EXPECT_EQ(255, Alpha(15, 60));

    BuildRing(false);
    Layer(1).SetLocked(true);
    Fill();
    BuildRing(false);
    Env().m_fillLassoRef = 5;
    Fill();
    EXPECT_EQ(0, m_undo.m_index);
}

TEST(FindClosedAreas, ReferenceOfAnotherSizeFindsNothing)
{
    CImageTile8 lasso(40, 40);
    lasso.FillRect(0, 0, 40, 40, TPixel8{255});
    CImageTile8 reference(30, 40);
    CImageTile8 result(1, 1);
    EXPECT_EQ(0, FindClosedAreas8(result, reference, lasso, 0, 255, 1, true, 0));
    CImageTile1 mono(40, 40);
    EXPECT_EQ(1, FindClosedAreas1(result, mono, lasso, 0, 255, 1, true, 0));
}

} // namespace
} // namespace vask
