/*
 * Sets zoom, angle, pan and mirror on a transform and checks the values read back, the zoom steps
 * and the mapping between document and view points. The transform is built on a pointer to the
 * view, which supplies the sizes that the mappings centre on. The last test needs no view: it
 * picks a reduced level from the zoom alone.
 */
#include "_manga/canvas/view_transform.h"

#include "_manga/canvas/manga_view.h"
#include "_manga/core/maths.h"
#include "_manga/document/manga_doc.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

const double kTwoPi = 2.0 * kPi;

// Members are built in the order declared, as each takes the address of the one before. The
// constructor body runs last, so the document gets its size when the view and transform already
// exist.
class ViewTransformTest : public ::testing::Test {
protected:
    ViewTransformTest() { m_doc.Clear(1000, 500); }

    TDocEnv m_env;
    CMangaDoc m_doc{&m_env};
    CMangaView m_view{&m_doc};
    CViewTransform m_transform{&m_view};
};

TEST_F(ViewTransformTest, StepsGoToTheNextStepAndHoldAtTheEnds)
{
    struct {
        double zoom;
        double in;
        double out;
    } cases[] = {{0.8, 1.0, 0.665}, {1.0, 1.5, 0.665}, {64.0, 64.0, 48.0}, {0.015625, 0.02078125, 0.015625},
                 {5.0, 6.0, 4.0}};
    for (const auto& c : cases) {
        // The zoom is set again before ZoomOut because ZoomIn has moved it. A zoom between steps
        // goes to its neighbours: 5.0 gives 6.0 or 4.0.
        m_transform.SetZoom(c.zoom);
        m_transform.ZoomIn();
        EXPECT_EQ(c.in, m_transform.GetZoom()) << c.zoom;
        m_transform.SetZoom(c.zoom);
        m_transform.ZoomOut();
        EXPECT_EQ(c.out, m_transform.GetZoom()) << c.zoom;
    }
}

TEST_F(ViewTransformTest, ZoomIsClampedToTheStepListButNotSnapped)
{
    m_transform.SetZoom(100.0);
    EXPECT_EQ(64.0, m_transform.GetZoom());
    m_transform.SetZoom(0.001);
    EXPECT_EQ(0.015625, m_transform.GetZoom());
    m_transform.SetZoom(0.7);
    EXPECT_EQ(0.7, m_transform.GetZoom());

    int32_t index = -1;
    bool exact = true;
    // 0.7 lies between step 11 (0.665) and step 12 (1.0); the lower one is reported, as not exact.
    EXPECT_EQ(0.665, m_transform.FindZoomStep(0.7, index, exact));
    EXPECT_EQ(11, index);
    EXPECT_FALSE(exact);
    EXPECT_EQ(1.0, m_transform.FindZoomStep(1.0, index, exact));
    EXPECT_EQ(12, index);
    EXPECT_TRUE(exact);
    EXPECT_EQ(0.015625, m_transform.FindZoomStep(0.001, index, exact));
    EXPECT_EQ(0, index);
    EXPECT_EQ(0.015625, m_transform.GetZoomStep(-3));
    EXPECT_EQ(64.0, m_transform.GetZoomStep(25));
}

TEST_F(ViewTransformTest, AnglesAreNormalisedIntoZeroToTwoPi)
{
    // A whole turn stays 2 pi and is not folded to 0, so -2 pi also becomes 2 pi.
    struct {
        double in;
        double out;
    } cases[] = {{-kPi / 2, 3 * kPi / 2}, {7.0, 7.0 - kTwoPi}, {kTwoPi, kTwoPi}, {-kTwoPi, kTwoPi}, {1.0, 1.0},
                 {-20.0, -20.0 + 4 * kTwoPi}};
    for (const auto& c : cases) {
        m_transform.SetAngle(c.in);
        EXPECT_DOUBLE_EQ(c.out, m_transform.GetAngle()) << c.in;
    }
    m_transform.SetAngle(6.0);
    m_transform.Rotate(1.0);
    EXPECT_DOUBLE_EQ(7.0 - kTwoPi, m_transform.GetAngle());
}

TEST_F(ViewTransformTest, RotatedScrollMovesThePictureWithTheHand)
{
    // After a quarter turn a move of 10 along x becomes 10 along the pan's y; mirrored, the same
    // move takes it off again.
    m_transform.SetAngle(kPi / 2);
    m_transform.ScrollRotated(10.0, 0.0);
    EXPECT_NEAR(0.0, m_transform.GetPanX(), 1e-12);
    EXPECT_NEAR(10.0, m_transform.GetPanY(), 1e-12);
    m_transform.SetMirror(true);
    m_transform.ScrollRotated(10.0, 0.0);
    EXPECT_NEAR(0.0, m_transform.GetPanY(), 1e-12);
    EXPECT_TRUE(m_transform.IsRotatedOrMirrored());
}

TEST_F(ViewTransformTest, SnapPanTruncatesOnlyBelowZoomOne)
{
    m_transform.SetPan(10.7, -3.6);
    m_transform.SnapPan();
    EXPECT_EQ(10.7, m_transform.GetPanX());
    m_transform.SetZoom(0.5);
    m_transform.SnapPan();
    // Truncation goes towards zero: -3.6 becomes -3, not -4.
    EXPECT_EQ(10.0, m_transform.GetPanX());
    EXPECT_EQ(-3.0, m_transform.GetPanY());
}

TEST_F(ViewTransformTest, PlainMappingsAreInverse)
{
    m_view.Resize(800, 600);
    m_transform.SetZoom(2.0);
    m_transform.SetPan(15.0, -40.0);
    double vx = 0.0;
    double vy = 0.0;
    // The document's centre lands on the view's centre plus the unscaled pan: 400 + 15 and 300 -
    // 40.
    m_transform.CanvasToViewPlain(500.0, 250.0, vx, vy);
    EXPECT_EQ(415.0, vx);
    EXPECT_EQ(260.0, vy);
    double x = 0.0;
    double y = 0.0;
    m_transform.ViewToCanvasPlain(vx, vy, x, y);
    EXPECT_EQ(500.0, x);
    EXPECT_EQ(250.0, y);

    double w = 0.0;
    double h = 0.0;
    // At zoom 2 the width is 100 * 2 less the 5 before zero; the start of 3 leaves the height at
    // 50 * 2.
    m_transform.ScaleExtent(-5.0, 3.0, 100.0, 50.0, w, h);
    EXPECT_EQ(195.0, w);
    EXPECT_EQ(100.0, h);
}

TEST_F(ViewTransformTest, CopyFromKeepsTheOwnView)
{
    m_transform.SetZoom(3.0);
    m_transform.SetAngle(1.0);
    m_transform.SetMirror(true);
    m_transform.SetPan(4.0, 5.0);
    CViewTransform copy(nullptr);
    copy.CopyFrom(m_transform);
    EXPECT_EQ(nullptr, copy.GetView());
    EXPECT_EQ(3.0, copy.GetZoom());
    EXPECT_EQ(1.0, copy.GetAngle());
    EXPECT_TRUE(copy.IsMirrored());
    EXPECT_EQ(5.0, copy.GetPanY());
}

TEST(ViewMipChoiceTest, LevelsHalveBelowHalfZoom)
{
    // Residual times level scale gives the zoom back: 0.0015 is 0.768 / 512. Level -1 is the
    // exception, with both scales at 1.
    struct {
        double zoom;
        int32_t level;
        double levelScale;
        double residual;
    } cases[] = {{0.51, 0, 1.0, 0.51},           {0.5, 1, 0.5, 1.0},        {0.3, 1, 0.5, 0.6},
                 {0.25, 2, 0.25, 1.0},           {1.0 / 64, 6, 1.0 / 64, 1.0}, {4.0, 0, 1.0, 4.0},
                 {1.0 / 1024, -1, 1.0, 1.0},     {0.0015, 9, 1.0 / 512, 0.768}};
    for (const auto& c : cases) {
        const TViewMipChoice choice(c.zoom);
        EXPECT_EQ(c.level, choice.m_level) << c.zoom;
        EXPECT_EQ(c.levelScale, choice.m_levelScale) << c.zoom;
        EXPECT_DOUBLE_EQ(c.residual, choice.m_residualScale) << c.zoom;
    }
}

} // namespace
} // namespace vask
