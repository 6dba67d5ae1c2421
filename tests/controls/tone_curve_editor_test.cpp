/*
 * Feeds mouse coordinates on a 256-pixel square to a curve editor and reads the outcome from each
 * channel's point list. A press picks or inserts the point that later moves drag, and an untouched
 * curve has just its two end points. The last test renders such a state and probes single pixels.
 */
#include "controls/tone_curve_editor.h"

#include <gtest/gtest.h>

namespace {

using vask::CToneCurveEditor;
using vask::TPointD;

// Pixel row of curve height v on the 256 x 256 graph (editing mapping).
int rowOf(double v)
{
    // The cast drops the fraction: 0.5 gives row 127, 0.9 gives 24 (from 24.6) and 0 gives the
    // bottom row, 255.
    return static_cast<int>(256 - v * 256 - 1);
}

TEST(ToneCurveEditorTest, PressNearTheCurveInsertsOrGrabsFarAwayNothing)
{
    CToneCurveEditor editor;
    // The straight curve crosses this column at row 127, about a hundred rows below, so the press
    // is recorded but takes hold of no point.
    editor.MouseDown(128, rowOf(0.9));
    EXPECT_TRUE(editor.m_editor.m_pressed);
    EXPECT_FALSE(editor.m_editor.m_dragging);
    EXPECT_EQ(editor.m_curves[0].GetPoints().size(), 2u);
    editor.MouseUp();

    editor.MouseDown(128, rowOf(0.5));
    ASSERT_EQ(editor.m_curves[0].GetPoints().size(), 3u);
    EXPECT_EQ(editor.m_editor.m_index, 1);
    EXPECT_DOUBLE_EQ(editor.m_curves[0].GetPoints()[1].x, 0.5);
    editor.MouseUp();
    // The press alone already moves the grabbed point under the pointer, hence x 130 / 256 without
    // any move.
    editor.MouseDown(130, rowOf(0.5) - 2);
    EXPECT_EQ(editor.m_curves[0].GetPoints().size(), 3u) << "within 7 pixels of the point: grabbed";
    EXPECT_EQ(editor.m_editor.m_index, 1);
    EXPECT_DOUBLE_EQ(editor.m_curves[0].GetPoints()[1].x, 130.0 / 256);
}

TEST(ToneCurveEditorTest, DragsKeepTheOrderRemoveInnerPointsAndPinEnds)
{
    CToneCurveEditor editor;
    editor.MouseDown(64, rowOf(0.25));
    editor.MouseUp();
    editor.MouseDown(128, rowOf(0.5));
    ASSERT_EQ(editor.m_editor.m_index, 2);
    // Column 40 is x 0.156, left of the neighbour at 64 / 256 = 0.25, so the point stops 0.0001 to
    // its right.
    editor.MouseMove(40, rowOf(0.5));
    EXPECT_DOUBLE_EQ(editor.m_curves[0].GetPoints()[2].x, 0.25 + 0.0001);
    editor.MouseMove(128, 300);
    EXPECT_EQ(editor.m_curves[0].GetPoints().size(), 3u) << "dragged out of the square: removed";
    EXPECT_FALSE(editor.m_editor.m_dragging);
    editor.MouseUp();

    editor.MouseDown(255, 0);
    ASSERT_EQ(editor.m_editor.m_index, 2);
    // Leaving the square removes an inner point, but an end point is clamped to the corner.
    editor.MouseMove(400, -50);
    const TPointD end = editor.m_curves[0].GetPoints()[2];
    EXPECT_DOUBLE_EQ(end.x, 1.0);
    EXPECT_DOUBLE_EQ(end.y, 1.0);
    EXPECT_EQ(editor.m_curves[0].GetPoints().size(), 3u);
}

TEST(ToneCurveEditorTest, MovesOnTheMasterBringTheChannelsLevelAndResetStraightensAll)
{
    CToneCurveEditor editor;
    editor.m_channel = 1;
    editor.MouseDown(128, rowOf(0.5));
    editor.MouseMove(128, rowOf(0.8));
    editor.MouseUp();
    EXPECT_FALSE(editor.m_curves[1].IsIdentity());
    EXPECT_TRUE(editor.m_curves[0].IsIdentity());
    editor.m_channel = 0;
    // No button is down: a bare move with channel 0 active is enough to straighten channel 1.
    editor.MouseMove(5, 5);
    EXPECT_TRUE(editor.m_curves[1].IsIdentity());
    editor.m_channel = 2;
    editor.MouseDown(128, rowOf(0.5));
    editor.MouseUp();
    editor.Reset();
    EXPECT_EQ(editor.m_channel, 0);
    for (const vask::CToneCurve& curve : editor.m_curves)
        EXPECT_TRUE(curve.IsIdentity());
}

TEST(ToneCurveEditorTest, RenderDrawsTheGridTheCurvesAndTheEndPointsWithWhiteCentres)
{
    CToneCurveEditor editor;
    editor.MouseDown(128, rowOf(0.5));
    editor.MouseUp();
    vask::CImage32 image(256, 256);
    editor.Render(image);
    EXPECT_EQ(image.GetPixel(10, 10).m_v, 0xFFFFFFFFu);
    EXPECT_NE(image.GetPixel(128, 10).m_v, 0xFFFFFFFFu) << "the middle line";
    EXPECT_EQ(image.GetPixel(0, 255).m_v, 0xFFFFFFFFu) << "the first point's white centre";
    EXPECT_EQ(image.GetPixel(1, 253).m_v, 0xFF000000u) << "its black square";
    EXPECT_EQ(image.GetPixel(128, 128).m_v, 0xFF000000u) << "the inner point, no white centre";
    const uint32_t master = image.GetPixel(64, 192).m_v;
    EXPECT_LT(master & 0xFFu, 0x40u) << "the master curve, opaque under the faint channels";
    EXPECT_LT((master >> 16) & 0xFFu, 0x40u);
}

} // namespace
