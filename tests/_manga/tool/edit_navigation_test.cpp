/*
 * Checks the rotate, zoom and align commands of CMangaEdit by the update flags they return and by
 * the view transform they leave behind. Each test puts a known angle, zoom or pan on a new
 * TStrokeCanvas, runs the command and reads the transform back. The transform holds its angle in
 * radians while rotate steps are in degrees, so the tests convert in both directions.
 */
#include "_manga/tool/manga_edit.h"

#include "_manga/canvas/view_transform.h"
#include "_manga/core/maths.h"
#include "_manga/layer/manga_settings.h"
#include "tests/support/stroke_canvas.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vask {
namespace {

double Degrees(const TStrokeCanvas& c)
{
    return c.View()->GetViewTransform()->GetAngle() * 180.0 / kPi;
}

TEST(EditNavigationTest, RotateViewStepGoesToTheNextMultiple)
{
    // 44.6 behaves like 45, which is already a multiple of 15: forwards it goes to 60 and
    // backwards to 30. 50 is no multiple and goes back to 45. Below zero the angle wraps, so 0
    // back gives 345, and a mirrored view swaps the two directions.
    struct {
        double from;
        bool back;
        bool mirrored;
        int32_t step;
        double expect;
    } cases[] = {
        {0.0, false, false, 15, 15.0},  {0.0, true, false, 15, 345.0},  {44.6, false, false, 15, 60.0},
        {44.6, true, false, 15, 30.0},  {50.0, true, false, 15, 45.0},  {0.0, false, true, 15, 345.0},
        {0.0, true, true, 15, 15.0},    {100.0, false, false, 90, 180.0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.from << " back " << k.back << " mirrored " << k.mirrored);
        TStrokeCanvas c(4);
        c.View()->GetViewTransform()->SetMirror(k.mirrored);
        c.View()->GetViewTransform()->SetAngle(k.from * kPi / 180.0);
        EXPECT_EQ(c.Edit()->RotateViewStep(k.back, k.step), 0x10u);
        EXPECT_NEAR(Degrees(c), k.expect, 1e-9);
    }
}

TEST(EditNavigationTest, RotateViewStepOfZeroOrLessDoesNothing)
{
    for (int32_t step : {0, -15}) {
        TStrokeCanvas c(4);
        c.View()->GetViewTransform()->SetAngle(0.5);
        EXPECT_EQ(c.Edit()->RotateViewStep(false, step), 0u);
        // The comparison is exact because a refused step must not touch the angle at all, not even
        // to round it.
        EXPECT_EQ(c.View()->GetViewTransform()->GetAngle(), 0.5);
    }
}

TEST(EditNavigationTest, ZoomCommandsReportScrollNaviAndBrushControl)
{
    TStrokeCanvas c(4);
    CMangaEdit* e = c.Edit();
    // The calls in the braces run from left to right on the same view, so each starts at the zoom
    // the one before has left, and the flags must not depend on it.
    for (uint32_t flags : {e->ZoomIn(), e->ZoomOut(), e->SetZoom(2.0), e->ScaleZoom(0.5), e->ZoomInAt(10, 10),
                           e->ZoomOutAt(10, 10), e->ZoomInAtPointer(), e->ZoomOutAtPointer(),
                           e->WheelZoomAt(10, 10, 60), e->WheelZoomAtPointer(-120)})
        EXPECT_EQ(flags, 0x40014u);
}

TEST(EditNavigationTest, ZoomAtAViewPointKeepsTheDocumentPointThere)
{
    TStrokeCanvas c(4);
    c.SetZoom(1.0);
    double x0 = 0.0;
    double y0 = 0.0;
    // Remembers which canvas point lies under view point (40, 30); after the zoom the same view
    // point may be off by at most one canvas pixel.
    c.View()->ViewToCanvas(40, 30, x0, y0);
    c.Edit()->ZoomInAt(40, 30);
    EXPECT_GT(c.View()->GetViewTransform()->GetZoom(), 1.0);
    double x1 = 0.0;
    double y1 = 0.0;
    c.View()->ViewToCanvas(40, 30, x1, y1);
    EXPECT_NEAR(x1, x0, 1.0);
    EXPECT_NEAR(y1, y0, 1.0);
}

TEST(EditNavigationTest, ZoomByPercentAndWheelStepScaleTheZoom)
{
    TStrokeCanvas c(4);
    c.SetZoom(1.0);
    // A step of -16 enlarges the zoom from 1 to 1.128, or 0.008 for each unit, and brings canvas
    // point (100, 80) to view point (50, 40).
    c.Edit()->ZoomByWheelStep(100, 80, 50, 40, -16);
    EXPECT_NEAR(c.View()->GetViewTransform()->GetZoom(), 1.128, 1e-12);
    double x = 0.0;
    double y = 0.0;
    c.View()->ViewToCanvas(50, 40, x, y);
    EXPECT_NEAR(x, 100.0, 1e-6);
    EXPECT_NEAR(y, 80.0, 1e-6);
    c.Edit()->ZoomByPercent(100, 80, 100);
    // The zoom ends exactly on the first entry of the settings' zoom steps, hence no tolerance.
    EXPECT_EQ(c.View()->GetViewTransform()->GetZoom(), c.Settings()->m_zoomSteps.front());
}

TEST(EditNavigationTest, AlignViewTruncatesThePanBelowZoomOne)
{
    TStrokeCanvas c(4);
    c.SetZoom(0.5);
    // Both values are cut towards zero: -3.4 becomes -3, where rounding down would give -4, and
    // 10.7 becomes 10, where rounding to the nearest would give 11.
    c.View()->GetViewTransform()->SetPan(10.7, -3.4);
    c.Edit()->AlignViewAndRedraw();
    EXPECT_EQ(c.View()->GetViewTransform()->GetPanX(), 10.0);
    EXPECT_EQ(c.View()->GetViewTransform()->GetPanY(), -3.0);
}

} // namespace
} // namespace vask
