/*
 * Checks two trackbar models by calling them directly, then the widgets that wrap such models by
 * sending them Qt mouse events. In the models a press inside the bar starts a drag, moves change
 * the value only during one, and rendered pixels show the result. The widget test also records the
 * order of the press, move and release callbacks, which fire whether or not the model reacted.
 */
#include "_manga/core/ui_scale.h"
#include "controls/map_trackbar.h"
#include "controls/step_trackbar.h"
#include "controls/widget_trackbar_simple.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

using vask::CMapTrackbar;
using vask::CStepTrackbar;

// A 100-pixel map bar: half the width maps 1..10, the width 10..50, twice the
// width 50..100.
void setUpMap(CMapTrackbar& bar)
{
    // Map points are fractions of the bar's width, so pixel positions in the tests depend on this
    // 100. The 2.0 point can be reached only by dragging past the right edge.
    bar.SetGeometry(0, 0, 100, 10);
    bar.AddMapPoint(0.0, 1.0);
    bar.AddMapPoint(0.5, 10.0);
    bar.AddMapPoint(1.0, 50.0);
    bar.AddMapPoint(2.0, 100.0);
    bar.SetMinimum(2.0);
}

TEST(MapTrackbarTest, DragsFollowTheMapBeyondTheRightEdgeAndStopAtTheLeft)
{
    CMapTrackbar bar;
    setUpMap(bar);
    bar.MouseDown(25, 20);
    EXPECT_FALSE(bar.IsDragging()) << "below the bar";
    // The missed press started no drag, so this move is ignored and the value keeps its initial 0,
    // even though the minimum is 2.
    bar.MouseMove(25, 5);
    EXPECT_DOUBLE_EQ(bar.GetValue(), 0.0);

    // 25 / 100 = 0.25 is halfway between the points at 0 and 0.5, so the value is halfway from 1
    // to 10: 5.5.
    bar.MouseDown(25, 5);
    EXPECT_DOUBLE_EQ(bar.GetValue(), 5.5);
    bar.MouseMove(150, 5);
    EXPECT_DOUBLE_EQ(bar.Position(), 150.0) << "no upper bound";
    EXPECT_DOUBLE_EQ(bar.GetValue(), 75.0);
    // 2.5 widths lies past the last map point, where the value stays at that point's 100.
    bar.MouseMove(250, 5);
    EXPECT_DOUBLE_EQ(bar.GetValue(), 100.0);
    bar.MouseMove(-40, 5);
    EXPECT_DOUBLE_EQ(bar.Position(), 0.0);
    EXPECT_DOUBLE_EQ(bar.GetValue(), 1.0) << "a dragged value is not raised to the minimum";
    bar.MouseUp();
    bar.MouseMove(60, 5);
    EXPECT_DOUBLE_EQ(bar.GetValue(), 1.0);
}

TEST(MapTrackbarTest, SetValueRaisesToTheMinimumAndPlacesThePosition)
{
    CMapTrackbar bar;
    setUpMap(bar);
    bar.SetValue(0.5);
    EXPECT_DOUBLE_EQ(bar.GetValue(), 2.0);
    // 30 is halfway from 10 to 50, so the fraction is 0.75: pixel 75 here and 150 once the bar is
    // 200 wide. The position follows a new width only after UpdatePosition.
    bar.SetValue(30.0);
    EXPECT_DOUBLE_EQ(bar.Position(), 75.0);
    bar.SetGeometry(0, 0, 200, 10);
    bar.UpdatePosition();
    EXPECT_DOUBLE_EQ(bar.Position(), 150.0);

    bar.Render();
    EXPECT_EQ(bar.GetPixel(150, 5).m_v, 0xFF3399FFu) << "the value column";
    EXPECT_EQ(bar.GetPixel(160, 5).m_v, 0xFFFFFFFFu);
    EXPECT_EQ(bar.GetPixel(0, 5).m_v, 0xFF606060u);
    bar.m_enabled = false;
    bar.MouseDown(10, 5);
    EXPECT_FALSE(bar.IsDragging());
    bar.Render();
    EXPECT_EQ(bar.GetPixel(0, 0).m_v, 0xFFC0C0C0u);
    EXPECT_EQ(bar.GetPixel(150, 5).m_v, 0xFFC0C0C0u);
}

// Range 0..3 on a 40 x 10 bar.
void setUpSteps(CStepTrackbar& bar)
{
    bar.SetGeometry(0, 0, 40, 10);
    bar.SetRange(0, 3, 0);
}

TEST(StepTrackbarTest, PressesPickTheCellUnderThePointer)
{
    struct Case {
        int x;
        double value;
    };
    // Four values on 40 pixels make cells 10 wide, and a cell owns its left edge: 9 is still cell
    // 0, 10 is cell 1. A press at 400 misses the bar, so the check below expects 0 there and not
    // the table's 3.
    const Case cases[] = {{25, 2}, {0, 0}, {9, 0}, {10, 1}, {39, 3}, {400, 3}};
    for (const Case& c : cases) {
        CStepTrackbar bar;
        setUpSteps(bar);
        bar.MouseDown(c.x, 5);
        bar.MouseUp();
        EXPECT_DOUBLE_EQ(bar.GetValue(), c.x < 40 ? c.value : 0) << "x " << c.x;
    }
    CStepTrackbar bar;
    setUpSteps(bar);
    bar.MouseDown(5, 5);
    // Unlike a press, a drag that has begun inside may leave the bar; it then sticks to the
    // nearest end cell.
    bar.MouseMove(400, 5);
    EXPECT_DOUBLE_EQ(bar.GetValue(), 3) << "beyond the bar: the last cell";
    bar.MouseMove(-30, 5);
    EXPECT_DOUBLE_EQ(bar.GetValue(), 0);

    bar.SetValue(9);
    EXPECT_DOUBLE_EQ(bar.GetValue(), 3);
    bar.SetValue(-2);
    EXPECT_DOUBLE_EQ(bar.GetValue(), 0);
}

TEST(StepTrackbarTest, ANarrowBarAlwaysPicksTheMinimum)
{
    CStepTrackbar bar;
    bar.SetGeometry(0, 0, 3, 10);
    // Eight values on 3 pixels give a cell width of 0 in whole pixels, so no cell can be computed
    // from x. Even the last pixel picks the minimum, and rendering leaves the background grey.
    bar.SetRange(2, 9, 5);
    EXPECT_EQ(bar.CellWidth(), 0);
    bar.MouseDown(2, 5);
    EXPECT_DOUBLE_EQ(bar.GetValue(), 2);
    bar.Render();
    EXPECT_EQ(bar.GetPixel(1, 1).m_v, 0xFF808080u);
}

TEST(StepTrackbarTest, RenderFillsTheCellsUpToTheValue)
{
    CStepTrackbar bar;
    setUpSteps(bar);
    bar.SetValue(1);
    bar.Render();
    // Each cell is filled over 8 columns and rows 1 to 8: the first covers columns 1 to 8, leaving
    // column 9 and rows 0 and 9 grey.
    const int cellStarts[] = {1, 11, 21, 31};
    for (int i = 0; i < 4; ++i) {
        const uint32_t inside = i <= 1 ? 0xFFA3D3F5u : 0xFFFFFFFFu;
        EXPECT_EQ(bar.GetPixel(cellStarts[i], 1).m_v, inside) << "cell " << i;
        EXPECT_EQ(bar.GetPixel(cellStarts[i] + 7, 8).m_v, inside) << "cell " << i;
        EXPECT_EQ(bar.GetPixel(cellStarts[i] + 8, 5).m_v, 0xFF808080u) << "gap after cell " << i;
        EXPECT_EQ(bar.GetPixel(cellStarts[i], 0).m_v, 0xFF808080u);
        EXPECT_EQ(bar.GetPixel(cellStarts[i], 9).m_v, 0xFF808080u);
    }
    bar.m_enabled = false;
    // On an enabled bar x 25 would pick 2; the value stays 1.
    bar.MouseDown(25, 5);
    EXPECT_DOUBLE_EQ(bar.GetValue(), 1);
    bar.Render();
    EXPECT_EQ(bar.GetPixel(1, 1).m_v, 0xFFC0C0C0u);
}

void sendMouse(QWidget* widget, QEvent::Type type, int x, int y)
{
    QMouseEvent event(type, QPointF(x, y), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers before it returns, so the callbacks have run by then and the event can
    // live on the stack.
    QCoreApplication::sendEvent(widget, &event);
}

// The trace is shared by all the bars and keeps growing, so a test must clear it before the events
// it wants to compare.
struct TBarCalls {
    static std::string trace;
    static void onPress() { trace += "p"; }
    static void onMove() { trace += "m"; }
    static void onRelease() { trace += "r"; }
};
std::string TBarCalls::trace;

template <typename TBar>
void wire(TBar& bar)
{
    bar.m_onPress = TBarCalls::onPress;
    bar.m_onMove = TBarCalls::onMove;
    bar.m_onRelease = TBarCalls::onRelease;
    // Qt holds back the resize event of a hidden widget until it is shown, so show() has to follow
    // for the bar to learn its width.
    bar.resize(200, vask::ScaleUI(16));
    bar.show();
}

TEST(WidgetTrackbarSimpleTest, BarsNotifyOnEveryEventEvenAfterAMiss)
{
    WidgetTrackbarSimple simple;
    EXPECT_EQ(simple.sizeHint(), QSize(1, vask::ScaleUI(16)));
    EXPECT_DOUBLE_EQ(simple.m_model.GetValue(0), 255);
    EXPECT_EQ(simple.sizePolicy().horizontalPolicy(), QSizePolicy::MinimumExpanding);
    wire(simple);
    TBarCalls::trace.clear();
    sendMouse(&simple, QEvent::MouseButtonPress, 100, 300);
    sendMouse(&simple, QEvent::MouseMove, 100, 5);
    sendMouse(&simple, QEvent::MouseButtonRelease, 100, 5);
    EXPECT_EQ(TBarCalls::trace, "pmr");
    EXPECT_DOUBLE_EQ(simple.m_model.GetValue(0), 255) << "the press missed the bar";
    sendMouse(&simple, QEvent::MouseButtonPress, 100, 5);
    // 50 / 200 of the full 255 is 63.75.
    sendMouse(&simple, QEvent::MouseMove, 50, 5);
    EXPECT_DOUBLE_EQ(simple.m_model.GetValue(0), 63.75) << "the bar spans its widget";

    WidgetTrackbarSimple2 mapped;
    mapped.m_model.AddMapPoint(0, 0);
    mapped.m_model.AddMapPoint(1, 100);
    mapped.m_model.SetMinimum(0);
    mapped.m_model.SetValue(50);
    wire(mapped);
    EXPECT_DOUBLE_EQ(mapped.m_model.Position(), 100) << "the resize places the value again";
    sendMouse(&mapped, QEvent::MouseButtonPress, 20, 5);
    EXPECT_DOUBLE_EQ(mapped.m_model.GetValue(), 10);

    WidgetTrackbarStep steps;
    steps.m_model.SetRange(0, 3, 0);
    wire(steps);
    TBarCalls::trace.clear();
    // 200 pixels over four values make cells of 50, so 120 falls in cell 2.
    sendMouse(&steps, QEvent::MouseButtonPress, 120, 5);
    sendMouse(&steps, QEvent::MouseButtonRelease, 120, 5);
    EXPECT_EQ(TBarCalls::trace, "pr");
    EXPECT_DOUBLE_EQ(steps.m_model.GetValue(), 2);
}

} // namespace
