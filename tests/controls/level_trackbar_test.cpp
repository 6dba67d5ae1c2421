/*
 * Exercises a multi-value level bar in two layers: the model, which holds values, maps pixels to
 * values and draws itself, and the widget, which feeds Qt mouse events into such a model. The
 * model tests call its mouse methods directly with bar coordinates. The widget tests send events
 * and read the result back through m_model, while static counters record the callbacks. Expected
 * values follow from the bar width, since a pixel x stands for x * 255 / width.
 */
#include "_manga/core/ui_scale.h"
#include "controls/level_trackbar.h"
#include "controls/widget_level_trackbar.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

using vask::CLevelTrackbar;

// A 0..255 bar of the given width (10 high) with the values.
void setUp(CLevelTrackbar& bar, int width, std::initializer_list<double> values)
{
    bar.SetGeometry(0, 0, width, 10);
    bar.SetRange(0, 255, 255);
    for (double v : values)
        bar.AddValue(v);
}

TEST(LevelTrackbarTest, ValuesKeepTheirOrderButTheClampsWin)
{
    CLevelTrackbar bar;
    setUp(bar, 255, {100, 101});
    bar.SetValue(0, 180);
    // The request for 180 would pass the neighbour at 101, so the value stops at 100.
    EXPECT_DOUBLE_EQ(bar.GetValue(0), 100) << "onto its neighbour: one gap below it";
    bar.SetValue(1, 40);
    EXPECT_DOUBLE_EQ(bar.GetValue(1), 101) << "onto its lower neighbour: one gap above it";
    bar.SetValue(0, -30);
    EXPECT_DOUBLE_EQ(bar.GetValue(0), 0);
    CLevelTrackbar crowded;
    // The neighbour at 0.5 leaves no room for a full gap above 0: 0.5 - 1 is -0.5, which the range
    // lifts back to 0.
    setUp(crowded, 255, {0, 0.5});
    crowded.SetValue(0, 0.7);
    EXPECT_DOUBLE_EQ(crowded.GetValue(0), 0) << "the lower clamp beats the order";

    // An index outside the two values stores nothing, and reading one gives 0. The value added
    // below lands at index 2, which shows that no entry was created here.
    EXPECT_EQ(bar.SetValue(5, 3), 2);
    EXPECT_EQ(bar.SetValue(-1, 3), 0);
    EXPECT_DOUBLE_EQ(bar.GetValue(2), 0);
    EXPECT_DOUBLE_EQ(bar.GetValue(-1), 0);
    bar.SetRange(5, 5, 5);
    // 300 is clamped to 255, the old upper end; had the range 5..5 been taken, it would have ended
    // at 5.
    bar.AddValue(300);
    EXPECT_DOUBLE_EQ(bar.GetValue(2), 255) << "an empty range changes nothing";
}

TEST(LevelTrackbarTest, NearestValueAndDragsFollowTheScale)
{
    CLevelTrackbar bar;
    // At 510 pixels each pixel is half a value: x 300 stands for 150, nearer to 128 than to 255.
    setUp(bar, 510, {0, 128, 255});
    EXPECT_EQ(bar.NearestValue(128), 0) << "scale 64 ties 0 and 128: the lower index";
    EXPECT_EQ(bar.NearestValue(300), 1);
    EXPECT_EQ(bar.NearestValue(1000), 2);
    // A bar without values has no nearest one and answers -1.
    EXPECT_EQ(CLevelTrackbar().NearestValue(3), -1);

    bar.MouseDown(500, 20);
    EXPECT_FALSE(bar.IsDragging()) << "below the bar";
    bar.MouseDown(500, 5);
    EXPECT_EQ(bar.DragIndex(), 2);
    EXPECT_DOUBLE_EQ(bar.GetValue(2), 250);
    // Once a drag has begun the pointer may leave the bar's rows; x 401 gives 401 * 255 / 510 =
    // 200.5.
    bar.MouseMove(401, 40);
    EXPECT_DOUBLE_EQ(bar.GetValue(2), 200.5) << "not rounded, rows ignored";
    bar.MouseUp();
    bar.MouseMove(100, 5);
    EXPECT_DOUBLE_EQ(bar.GetValue(2), 200.5);
    bar.m_enabled = false;
    bar.MouseDown(0, 5);
    EXPECT_FALSE(bar.IsDragging());
}

TEST(LevelTrackbarTest, RenderDrawsKnobsOrAValueBarInsideTheOutline)
{
    CLevelTrackbar knobs;
    setUp(knobs, 100, {0, 255});
    knobs.Render(1.0);
    EXPECT_EQ(knobs.GetPixel(0, 0).m_v, 0xFF606060u);
    EXPECT_EQ(knobs.GetPixel(50, 5).m_v, 0xFFFFFFFFu);
    EXPECT_EQ(knobs.GetPixel(98, 5).m_v, 0xFF000000u) << "the right knob's body";

    // One value draws a filled bar instead of knobs.
    CLevelTrackbar full;
    setUp(full, 100, {255});
    full.Render(1.0);
    EXPECT_NE(full.GetPixel(98, 5).m_v, full.GetPixel(1, 5).m_v) << "shaded toward the accent";
    EXPECT_EQ(full.GetPixel(99, 0).m_v, 0xFF606060u) << "the outline covers the accent column";

    vask::CImage32 image(4, 2);
    // Opaque black marks the pixels left unpainted: the value bar ends with column 2, so column 3
    // stays black.
    image.Fill(vask::TPixel32{0xFF000000u});
    vask::DrawValueBar(image, 2);
    EXPECT_EQ(image.GetPixel(0, 1).m_v, 0xFFC8E3F3u) << "opacity 0 at the left";
    EXPECT_EQ(image.GetPixel(2, 1).m_v, 0xFF3399FFu);
    EXPECT_EQ(image.GetPixel(3, 1).m_v, 0xFF000000u);

    full.m_enabled = false;
    full.Render(1.0);
    EXPECT_EQ(full.GetPixel(0, 0).m_v, 0xFFC0C0C0u);
}

// Delivers the event straight to the widget and returns after it is handled, so the widget need
// not be shown and the event can live on the stack.
void mouse(QWidget* widget, QEvent::Type type, int x, int y)
{
    QMouseEvent event(type, QPointF(x, y), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// The counters are static and outlast a test, so a test that reads them has to zero them first.
struct TCalls {
    static int press, move, release;
    static void onPress() { ++press; }
    static void onMove() { ++move; }
    static void onRelease() { ++release; }
};
int TCalls::press = 0;
int TCalls::move = 0;
int TCalls::release = 0;

TEST(WidgetLevelTrackbarTest, DraggingAnEndKnobRecentresTheMiddleOne)
{
    TCalls::press = TCalls::move = TCalls::release = 0;
    WidgetLevelTrackbar bar(3);
    const int width = vask::ScaleUI(200);
    EXPECT_EQ(bar.sizeHint(), QSize(width, vask::ScaleUI(20)));
    EXPECT_DOUBLE_EQ(bar.m_model.GetValue(1), 128);
    bar.m_onPress = TCalls::onPress;
    bar.m_onMove = TCalls::onMove;
    bar.m_onRelease = TCalls::onRelease;
    bar.resize(bar.sizeHint());
    const int y = vask::ScaleUI(10);
    mouse(&bar, QEvent::MouseButtonPress, width - 1, y);
    mouse(&bar, QEvent::MouseMove, width / 2, y);
    mouse(&bar, QEvent::MouseButtonRelease, width / 2, y);
    // Half the width gives 127.5, and the middle knob follows to halfway between 0 and 127.5,
    // which is 63.75.
    EXPECT_DOUBLE_EQ(bar.m_model.GetValue(2), 127.5);
    EXPECT_DOUBLE_EQ(bar.m_model.GetValue(1), 63.75);
    EXPECT_EQ(TCalls::press + TCalls::move + TCalls::release, 3);

    // A quarter of the width plus 2 lies closest to the middle knob at 63.75, so the press picks
    // index 1.
    mouse(&bar, QEvent::MouseButtonPress, width / 4 + 2, y);
    EXPECT_EQ(bar.m_model.DragIndex(), 1);
    EXPECT_DOUBLE_EQ(bar.m_model.GetValue(2), 127.5) << "the middle knob moves alone";
    mouse(&bar, QEvent::MouseButtonRelease, width / 4 + 2, y);

    WidgetLevelTrackbar two(2);
    EXPECT_EQ(two.m_model.ValueCount(), 2);
    EXPECT_DOUBLE_EQ(two.m_model.GetValue(1), 255);
    // A count of 7 leaves the model with no values.
    EXPECT_EQ(WidgetLevelTrackbar(7).m_model.ValueCount(), 0);
}

} // namespace
