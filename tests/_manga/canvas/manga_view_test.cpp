/*
 * Checks how a view maps document points to view pixels and back, and how zooming, turning,
 * fitting and invalidating act on that mapping. The fixture holds one 800 x 600 view on a 1000 x
 * 500 document. Tests change it through the view, its control or its transform, then read the
 * transform or map a known point again. With no pan, document point (500, 250) shows at view pixel
 * (400, 300), and the worked positions start from there, so a change to either size alters them.
 */
#include "_manga/canvas/manga_view.h"

#include "_manga/canvas/view_control.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/core/maths.h"
#include "_manga/core/ui_scale.h"
#include "_manga/document/doc_mipmap.h"
#include "_manga/document/manga_doc.h"
#include "_manga/canvas/transform_session.h"
#include "tests/support/rect_print.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vask {
namespace {

class MangaViewTest : public ::testing::Test {
protected:
    MangaViewTest()
    {
        m_doc.Clear(1000, 500);
        m_view.Resize(800, 600);
    }

    CViewTransform& Transform() { return *m_view.GetViewTransform(); }
    CViewControl& Control() { return *m_view.GetViewControl(); }

    void ExpectViewPoint(double x, double y, double vx, double vy)
    {
        double outX = 0.0;
        double outY = 0.0;
        m_view.CanvasToView(x, y, outX, outY);
        EXPECT_NEAR(vx, outX, 1e-9);
        EXPECT_NEAR(vy, outY, 1e-9);
    }

    // The order matters: the document takes a pointer to the environment and the view one to the
    // document, so each is built after, and destroyed before, what it points to.
    TDocEnv m_env;
    CMangaDoc m_doc{&m_env};
    CMangaView m_view{&m_doc};
};

TEST_F(MangaViewTest, StartsAtZoomOneCentredWithItsParts)
{
    // A second view that is not resized shows the starting state. Its view image is 8 wide while
    // the view is 1 wide, so the image's width cannot stand in for the view's.
    CMangaView view(&m_doc);
    EXPECT_EQ(1, view.GetWidth());
    EXPECT_EQ(8, view.GetViewImage()->m_width);
    EXPECT_EQ(1, view.GetWorkImage()->m_width);
    EXPECT_EQ(1.0, view.GetViewTransform()->GetZoom());
    EXPECT_EQ(1.0, view.GetTileFactor());
    EXPECT_TRUE(view.IsPointerInside());
    EXPECT_TRUE(view.GetMarkerRect().IsEmpty());
    EXPECT_TRUE(IsTransformIdle(view.GetTransformSession()));
    EXPECT_FALSE(view.GetViewControl()->IsGrabbing());

    EXPECT_EQ(800, m_view.GetLayerImage()->m_width);
    EXPECT_EQ(600, m_view.GetToolImage()->m_height);
    // Four 800 x 600 images (the display and the layer image with 150 rows
    // of room at either end) and the 1 x 1 work image.
    EXPECT_EQ(2 * 800 * 600 * 4 + 2 * 800 * 900 * 4 + 4, m_view.GetBufferMemory());
}

TEST_F(MangaViewTest, PlacedPointLandsOnItsViewPixelAtAnyAngleAndMirror)
{
    struct {
        double zoom;
        double angle;
        bool mirror;
    } cases[] = {{1.0, 0.0, false}, {2.0, 0.0, true}, {0.3, 1.1, false}, {3.0, 4.0, true}, {0.665, kPi, true}};
    for (const auto& c : cases) {
        Transform().SetZoom(c.zoom);
        Transform().SetAngle(c.angle);
        Transform().SetMirror(c.mirror);
        // Placed after zoom, angle and mirror are set, because the pan that puts the point on (17,
        // 555) fits that combination alone.
        m_view.PlacePointAt(123.5, 321.25, 17, 555);
        ExpectViewPoint(123.5, 321.25, 17.0, 555.0);
        double x = 0.0;
        double y = 0.0;
        m_view.ViewToCanvas(17.0, 555.0, x, y);
        EXPECT_NEAR(123.5, x, 1e-9);
        EXPECT_NEAR(321.25, y, 1e-9);
    }
}

TEST_F(MangaViewTest, RotatingOrMirroringNeverMovesTheCentrePoint)
{
    Transform().SetZoom(2.0);
    m_view.CenterOn(300.0, 100.0);
    const TPointD before = m_view.GetCenter();
    EXPECT_NEAR(300.0, before.x, 1e-9);
    Control().SetAngle(1.3, false);
    Control().ToggleMirror();
    const TPointD turned = m_view.GetCenter();
    EXPECT_NEAR(300.0, turned.x, 1e-9);
    EXPECT_NEAR(100.0, turned.y, 1e-9);
    // One reset clears the mirror as well as the angle.
    Control().ResetRotation();
    EXPECT_FALSE(Transform().IsRotatedOrMirrored());
    EXPECT_NEAR(300.0, m_view.GetCenter().x, 1e-9);

    // Pan counts from the centred position, so both parts are 0 here although the zoom is 2.
    m_view.CenterDocument();
    EXPECT_EQ(0.0, Transform().GetPanX());
    EXPECT_EQ(0.0, Transform().GetPanY());
}

TEST_F(MangaViewTest, VisibleRectStaysInsideTheDocument)
{
    // At zoom 0.1 the view spans 8000 x 6000 document pixels, so the rectangle has to be cut down
    // to the document.
    struct {
        double zoom;
        double angle;
        double centreX;
        double centreY;
    } cases[] = {{1.0, 0.0, 500, 250}, {0.1, 0.0, 500, 250}, {4.0, 0.7, 10, 10}, {2.0, 2.0, 990, 490}};
    for (const auto& c : cases) {
        Transform().SetZoom(c.zoom);
        Transform().SetAngle(c.angle);
        m_view.CenterOn(c.centreX, c.centreY);
        const TRect r = m_view.GetVisibleDocRect();
        EXPECT_GE(r.x, 0) << c.zoom;
        EXPECT_GE(r.y, 0) << c.zoom;
        EXPECT_LE(r.w, 1000) << c.zoom;
        EXPECT_LE(r.h, 500) << c.zoom;
    }
    Transform().SetZoom(2.0);
    Transform().SetAngle(0.0);
    // At zoom 2 the view spans 400 x 300 document pixels, so the rectangle starts at (500 - 200,
    // 250 - 150) = (300, 100).
    m_view.CenterOn(500.0, 250.0);
    const TRect r = m_view.GetVisibleDocRect();
    EXPECT_EQ(300, r.x);
    EXPECT_EQ(100, r.y);
    EXPECT_EQ(400, r.w);
    EXPECT_EQ(300, r.h);
}

TEST(SnapAngle45Test, SnapsWithinFiveDegreesKeepingTheLength)
{
    // 40 is exactly five degrees from 45 and stays, so the limit itself does not snap. The end
    // point is changed in place, turned about the first point.
    struct {
        double degrees;
        double snapped;
    } cases[] = {{43.0, 45.0}, {40.0, 40.0}, {-178.0, -180.0}, {93.0, 90.0}, {-4.9, 0.0}, {22.5, 22.5}};
    for (const auto& c : cases) {
        const double radians = c.degrees * kPi / 180.0;
        TPointD b(10.0 + 50.0 * std::cos(radians), 20.0 + 50.0 * std::sin(radians));
        SnapAngle45(TPointD(10.0, 20.0), b);
        const double expected = c.snapped * kPi / 180.0;
        EXPECT_NEAR(10.0 + 50.0 * std::cos(expected), b.x, 1e-9) << c.degrees;
        EXPECT_NEAR(20.0 + 50.0 * std::sin(expected), b.y, 1e-9) << c.degrees;
    }
}

TEST_F(MangaViewTest, ScreenSnapWorksOnTheOnScreenAngle)
{
    // Turned by 30 degrees: a document segment at 33 degrees shows at 3.
    Transform().SetAngle(30.0 * kPi / 180.0);
    const double radians = 33.0 * kPi / 180.0;
    double x1 = 100.0 + 80.0 * std::cos(radians);
    double y1 = 100.0 + 80.0 * std::sin(radians);
    // With false the point stays put here. With true its on-screen angle of 3 degrees snaps to 0,
    // which is 30 degrees in the document.
    m_view.SnapScreen45(100.0, 100.0, x1, y1, false);
    EXPECT_NEAR(100.0 + 80.0 * std::cos(radians), x1, 1e-9);
    m_view.SnapScreen45(100.0, 100.0, x1, y1, true);
    const double snapped = 30.0 * kPi / 180.0;
    EXPECT_NEAR(100.0 + 80.0 * std::cos(snapped), x1, 1e-9);
    EXPECT_NEAR(100.0 + 80.0 * std::sin(snapped), y1, 1e-9);

    // (67, 44) from the start: 80.16 long at 33.3 degrees, snapped to 30.
    int32_t ix = 167;
    int32_t iy = 144;
    // For whole-number coordinates the flag has the opposite sense: true keeps the point, false
    // snaps it. 80.16 * cos 30 = 69.4 and 80.16 * sin 30 = 40.1 give (169, 140).
    m_view.SnapScreen45(100, 100, ix, iy, true);
    EXPECT_EQ(167, ix);
    m_view.SnapScreen45(100, 100, ix, iy, false);
    EXPECT_EQ(169, ix);
    EXPECT_EQ(140, iy);
}

TEST_F(MangaViewTest, DirtyListKeepsOneEntryPerImage)
{
    // A rectangle without an image is booked to the view image. These two merge into one box from
    // (10, 10) to (510, 310).
    m_view.AddDirtyRect(TRect(10, 10, 20, 20));
    m_view.AddDirtyRect(TRect(500, 300, 10, 10));
    m_view.AddDirtyRect(m_view.GetToolImage());
    // Zero width or negative height is dropped; merging either would pull the view image's bounds
    // to (0, 0).
    m_view.AddDirtyRect(m_view.GetViewImage(), 0, 0, 0, 50);
    m_view.AddDirtyRect(m_view.GetViewImage(), 0, 0, 50, -1);
    const CImageDirtyList& list = m_view.GetDirtyList();
    ASSERT_EQ(2u, list.Count());
    EXPECT_EQ(m_view.GetViewImage(), list.GetAt(0).m_image);
    EXPECT_EQ(TRect(10, 10, 500, 300), list.GetBounds(m_view.GetViewImage()));
    EXPECT_EQ(TRect(0, 0, 800, 600), list.GetBounds(m_view.GetToolImage()));
}

TEST_F(MangaViewTest, InvalidationMarksTheDocumentMipmap)
{
    CDocMipmap* mipmap = m_doc.GetMipmap();
    ASSERT_NE(nullptr, mipmap);
    // Emptied through the returned reference, so what is read below comes from the calls under
    // test.
    mipmap->GetDirtyRect() = TRect();
    m_view.InvalidateRect(TRect(40, 50, 60, 70));
    EXPECT_EQ(TRect(40, 50, 60, 70), mipmap->GetDirtyRect());
    m_view.InvalidateAll();
    EXPECT_EQ(TRect(0, 0, 1000, 500), mipmap->GetDirtyRect());
}

TEST_F(MangaViewTest, FitLeavesOnePercentAndMakesRoomForTheRulers)
{
    // The zooms below take 35 pixels off for the ruler, which holds only while the UI scale leaves
    // 35 unchanged.
    ASSERT_EQ(35, ScaleUI(35));
    m_env.m_settings.m_showRuler = 0;
    // The tighter side decides: 800 / 1000 = 0.8 against 600 / 500 = 1.2, and 0.8 * 0.99 = 0.792.
    Control().FitToWindow();
    EXPECT_DOUBLE_EQ(0.792, Transform().GetZoom());
    EXPECT_EQ(0.0, Transform().GetPanX());

    m_env.m_settings.m_showRuler = 1;
    // The ruler leaves 765 pixels of width: 0.765 * 0.99 = 0.75735. The horizontal pan is half the
    // ruler, 17.5 cut to 17.
    Control().FitToWindow();
    EXPECT_DOUBLE_EQ(0.75735, Transform().GetZoom());
    EXPECT_EQ(17.0, Transform().GetPanX());
    EXPECT_EQ(10.0, Transform().GetPanY());

    // Turned a quarter: the 500 x 1000 bounds (plus one) fit the height.
    m_env.m_settings.m_showRuler = 0;
    Transform().SetAngle(kPi / 2);
    Control().FitToWindow();
    EXPECT_DOUBLE_EQ(600.0 / 1001.0 * 0.99, Transform().GetZoom());

    // Only 9 pixels of width remain beside the ruler, and the fit then leaves the zoom as it was.
    m_view.Resize(44, 600);
    Transform().SetZoom(3.0);
    m_env.m_settings.m_showRuler = 1;
    Control().FitToWindow();
    EXPECT_EQ(3.0, Transform().GetZoom());
}

TEST_F(MangaViewTest, WheelStepsAndSmoothWheelFactors)
{
    Transform().SetZoom(1.0);
    double x = 0.0;
    double y = 0.0;
    m_view.ViewToCanvas(100, 200, x, y);
    // A negative delta zooms in. A full notch of 120 moves between fixed zooms, 1 to 1.5 and back;
    // the smooth rule below would have given 2.
    Control().WheelZoom(100, 200, -120);
    EXPECT_EQ(1.5, Transform().GetZoom());
    ExpectViewPoint(x, y, 100.0, 200.0);
    Control().WheelZoom(100, 200, 120);
    EXPECT_EQ(1.0, Transform().GetZoom());

    // Other deltas scale the zoom smoothly. Zooming in adds delta / 120: -60 gives 2 * 1.5 = 3.
    // Zooming out takes off delta / 240: 30 gives 2 * 0.875 = 1.75. The part taken off stops at
    // 0.99, so 240 leaves 4 * 0.01 rather than 0, and the result stops at 0.015625, which 0.5 *
    // 0.01 would fall below.
    struct {
        double zoom;
        int32_t delta;
        double result;
    } cases[] = {{4.0, 240, 4.0 * (1.0 - 0.99)}, {0.5, 240, 0.015625}, {2.0, -60, 3.0}, {2.0, 60, 1.5},
                 {2.0, 30, 1.75}};
    for (const auto& c : cases) {
        Transform().SetZoom(c.zoom);
        Control().WheelZoom(100, 200, c.delta);
        EXPECT_DOUBLE_EQ(c.result, Transform().GetZoom()) << c.delta;
    }

    // The setting scales the smooth step: at 200 a delta of -60 adds 1.0 instead of 0.5, so 2
    // becomes 4.
    m_env.m_settings.m_envSlider = 200;
    Transform().SetZoom(2.0);
    Control().WheelZoom(100, 200, -60);
    EXPECT_DOUBLE_EQ(4.0, Transform().GetZoom());
}

TEST_F(MangaViewTest, ZoomAboutTheCentreBringsTheNearestEdgePointThere)
{
    // The view's centre lies 300 left of the document, so the zoom anchors on the nearest document
    // point, (0, 200), and brings it to the centre.
    m_view.CenterOn(-300.0, 200.0);
    Control().ZoomIn();
    EXPECT_EQ(1.5, Transform().GetZoom());
    const TPointD centre = m_view.GetCenter();
    EXPECT_NEAR(0.0, centre.x, 1e-9);
    EXPECT_NEAR(200.0, centre.y, 1e-9);

    Control().SetZoom(0.7);
    EXPECT_EQ(0.7, Transform().GetZoom());
    Control().ZoomOut();
    EXPECT_EQ(0.665, Transform().GetZoom());
    EXPECT_NEAR(0.0, m_view.GetCenter().x, 1e-9);
}

TEST_F(MangaViewTest, ZoomAtAPointKeepsTheClampedPointUnderIt)
{
    Transform().SetZoom(1.0);
    Control().ZoomInAt(400, 300);
    EXPECT_EQ(1.5, Transform().GetZoom());
    ExpectViewPoint(500.0, 250.0, 400.0, 300.0);
    // At zoom 1.5 pixel (10, 20) shows x = 500 - 390 / 1.5 = 240 and y = 250 - 280 / 1.5, and that
    // point has to stay under it.
    Control().ZoomOutAt(10, 20);
    EXPECT_EQ(1.0, Transform().GetZoom());
    ExpectViewPoint(240.0, 250.0 - 280.0 / 1.5, 10.0, 20.0);
    // View pixel (0, 0) shows a point left of and above the document: the
    // document's corner goes there.
    m_view.CenterOn(100.0, 50.0);
    // At zoom 1 this pixel shows (100 - 400, 50 - 300) = (-300, -250), which clamps to (0, 0).
    Control().ZoomInAt(0, 0);
    ExpectViewPoint(0.0, 0.0, 0.0, 0.0);
}

TEST_F(MangaViewTest, ControlAngleWrapsOnceThenNormalises)
{
    // A full turn comes back as 0 here, whereas the transform session's SetAngle keeps it as a
    // full turn.
    Control().SetAngle(2.0 * kPi, false);
    EXPECT_EQ(0.0, Transform().GetAngle());
    Control().SetAngle(-kPi / 2, false);
    EXPECT_DOUBLE_EQ(3.0 * kPi / 2, Transform().GetAngle());
    Control().SetAngle(7.0, true);
    EXPECT_DOUBLE_EQ(7.0 - 2.0 * kPi, Transform().GetAngle());
}

TEST_F(MangaViewTest, ClampToDocument)
{
    double x = -5.0;
    double y = 800.0;
    // Each axis is clamped in place, and the far edge itself, 500, is allowed.
    Control().ClampToDocument(x, y);
    EXPECT_EQ(0.0, x);
    EXPECT_EQ(500.0, y);
}

} // namespace
} // namespace vask
