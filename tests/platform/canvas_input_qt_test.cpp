// test-program: own (makes its own Qt application object, one per process)
#include "platform/canvas_input_qt.h"

#include "_manga/engine/canvas_thread.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/tool/manga_edit.h"
#include "tests/support/canvas_test_widget.h"
#include "tests/support/widget_test_main.h"
#include "tests/support/wait_until.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTabletEvent>
#include <QTouchDevice>
#include <QTouchEvent>

#include <gtest/gtest.h>

#include <memory>

namespace vask {
namespace {

// The members are declared in the order they depend on each other: the widget holds pointers to
// the canvas and the thread, and the canvas one to the engine. They are destroyed in reverse, so
// the widget goes first. The event thread setting is reached through GetMangaEngine(), so both
// constructor and destructor put it back to 0.
class CanvasInputQtTest : public ::testing::Test {
protected:
    CanvasInputQtTest()
    {
        // With 0 an event is handled inside sendEvent(), so a test can check the contacts on the
        // next line. With 1 it goes through the queue of m_thread.
        GetMangaEngine()->GetSettings()->m_eventThread = 0;
        m_engine->SetSingleTouchPaint(true);
        m_canvas.ResetDocument(400, 300, 600);
        m_widget.resize(400, 300);
        m_widget.show();
        // Delivers the pending show and resize events now, so that they don't arrive in the middle
        // of a test.
        QApplication::processEvents();
        m_device.setType(QTouchDevice::TouchScreen);
    }
    ~CanvasInputQtTest() override { GetMangaEngine()->GetSettings()->m_eventThread = 0; }

    bool Mouse(QEvent::Type type, Qt::MouseButton button, double x, double y,
               Qt::MouseEventSource source = Qt::MouseEventNotSynthesized)
    {
        // The buttons held after the event: none on a release, otherwise the given one. A move
        // sent with NoButton therefore reports nothing held, and the contact must follow it all
        // the same.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, QPointF(x, y), QPointF(x, y), QPointF(x, y), button, held, Qt::NoModifier, source);
        QApplication::sendEvent(&m_widget, &event);
        return event.isAccepted();
    }

    bool Tablet(QEvent::Type type, double pressure, double x = 50, double y = 60)
    {
        // No button is ever reported, so only the event type and the pressure can tell the canvas
        // what the pen does.
        QTabletEvent event(type, QPointF(x, y), QPointF(x, y), QTabletEvent::Stylus, QTabletEvent::Pen, pressure, 0, 0,
                           0.0, 0.0, 0, Qt::NoModifier, 1, Qt::NoButton, Qt::NoButton);
        QApplication::sendEvent(&m_widget, &event);
        return event.isAccepted();
    }

    void Touch(QEvent::Type type, const QList<QTouchEvent::TouchPoint>& points)
    {
        // Qt expects the combined states of all points: one resting and one pressed finger give
        // Stationary | Pressed.
        Qt::TouchPointStates states;
        for (const QTouchEvent::TouchPoint& point : points)
            states |= point.state();
        QTouchEvent event(type, &m_device, Qt::NoModifier, states, points);
        QApplication::sendEvent(&m_widget, &event);
    }

    static QTouchEvent::TouchPoint Point(int id, Qt::TouchPointState state, double x, double y)
    {
        QTouchEvent::TouchPoint point(id);
        point.setState(state);
        point.setPos(QPointF(x, y));
        return point;
    }

    std::unique_ptr<CMangaEngine> m_engine = std::make_unique<CMangaEngine>();
    CMangaCanvas m_canvas{m_engine.get()};
    VornelCanvasThread m_thread;
    CanvasTestWidget m_widget{&m_canvas, &m_thread};
    QTouchDevice m_device;
};

TEST_F(CanvasInputQtTest, MouseButtonsBecomeContactKinds)
{
    const struct {
        Qt::MouseButton button;
        int32_t kind;
    } cases[] = {{Qt::LeftButton, kContactMouse}, {Qt::MiddleButton, kContactMouse}, {Qt::RightButton, kContactRight}};
    for (const auto& c : cases) {
        Mouse(QEvent::MouseButtonPress, c.button, 30, 40);
        // Stops the test before FindContact() is dereferenced without a contact. The mouse and the
        // pen are found under the id -1, fingers under their own touch ids.
        ASSERT_EQ(m_canvas.GetContactCount(), 1);
        EXPECT_EQ(m_canvas.FindContact(-1)->m_kind, c.kind);
        EXPECT_EQ(m_canvas.FindContact(-1)->m_x, 30);
        Mouse(QEvent::MouseMove, Qt::NoButton, 35, 45);
        // The move shifts the existing contact.
        EXPECT_EQ(m_canvas.FindContact(-1)->m_x, 35);
        Mouse(QEvent::MouseButtonRelease, c.button, 35, 45);
        EXPECT_EQ(m_canvas.GetContactCount(), 0);
    }
}

TEST_F(CanvasInputQtTest, SynthesisedMouseEventsAreDropped)
{
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, 30, 40, Qt::MouseEventSynthesizedByQt);
    // Qt can also turn touches into mouse events. Taking those would count one finger twice, as a
    // touch and as a mouse press.
    EXPECT_EQ(m_canvas.GetContactCount(), 0);
}

TEST_F(CanvasInputQtTest, TabletPressureDrivesPressAndRelease)
{
    EXPECT_TRUE(Tablet(QEvent::TabletPress, 0.7));
    // The pen's press is accepted but makes no contact yet. The first move with pressure, 0.5
    // below, makes it.
    EXPECT_EQ(m_canvas.GetContactCount(), 0);
    EXPECT_TRUE(Tablet(QEvent::TabletMove, 0.5));
    ASSERT_EQ(m_canvas.GetContactCount(), 1);
    EXPECT_EQ(m_canvas.FindContact(-1)->m_kind, kContactMouse);
    // The press itself carries pressure 0; the moves their own.
    EXPECT_EQ(m_canvas.FindContact(-1)->m_pressure, 0.0);
    // A pressure below zero neither ends the contact nor stops it from following the pen.
    Tablet(QEvent::TabletMove, -0.1, 70, 80);
    EXPECT_EQ(m_canvas.GetContactCount(), 1);
    EXPECT_EQ(m_canvas.FindContact(-1)->m_x, 70);
    EXPECT_TRUE(Tablet(QEvent::TabletRelease, 0.4));
    EXPECT_EQ(m_canvas.GetContactCount(), 0);
    // The release carried 0.4, yet the stored pressure must end at 0 so that nothing later takes
    // the pen for pressed.
    EXPECT_EQ(m_engine->GetTablet()->m_pressure, 0.0);
}

TEST_F(CanvasInputQtTest, ProximityEventsSetTheTabletState)
{
    Tablet(QEvent::TabletEnterProximity, 0.0);
    EXPECT_EQ(m_engine->GetTablet()->m_inProximity, true);
    Tablet(QEvent::TabletLeaveProximity, 0.0);
    EXPECT_EQ(m_engine->GetTablet()->m_inProximity, false);
}

TEST_F(CanvasInputQtTest, TouchPointsAreContactsAndGuardTheMouse)
{
    Touch(QEvent::TouchBegin, {Point(11, Qt::TouchPointPressed, 100, 100)});
    // A touch update lists every finger on the screen, so the resting one is sent along as
    // stationary.
    Touch(QEvent::TouchUpdate,
          {Point(11, Qt::TouchPointStationary, 100, 100), Point(12, Qt::TouchPointPressed, 200, 100)});
    ASSERT_EQ(m_canvas.GetContactCount(), 2);
    EXPECT_EQ(m_canvas.FindContact(12)->m_kind, kContactTouch);
    EXPECT_TRUE(m_canvas.IsGestureActive());
    Touch(QEvent::TouchUpdate, {Point(11, Qt::TouchPointStationary, 100, 100), Point(12, Qt::TouchPointMoved, 300, 100)});
    // The fingers start 200 - 100 = 100 apart and end 300 - 100 = 200 apart: 200 / 100 = 2.0.
    EXPECT_DOUBLE_EQ(m_canvas.GetGestureScale(), 2.0);
    Touch(QEvent::TouchEnd, {Point(11, Qt::TouchPointReleased, 100, 100), Point(12, Qt::TouchPointReleased, 300, 100)});
    EXPECT_EQ(m_canvas.GetContactCount(), 0);
    // Within half a second of the touch release.
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, 30, 40);
    // The left press is a real one by its source, so only the recent touch can be the reason it is
    // ignored.
    EXPECT_EQ(m_canvas.GetContactCount(), 0);
}

TEST_F(CanvasInputQtTest, ADoubleClickPressesDirectly)
{
    // On a double click Qt sends the second press as MouseButtonDblClick in place of a
    // MouseButtonPress. Ignoring it would lose the second of two quick strokes.
    Mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, 30, 40);
    ASSERT_EQ(m_canvas.GetContactCount(), 1);
    EXPECT_EQ(m_canvas.FindContact(-1)->m_kind, kContactMouse);
}

TEST_F(CanvasInputQtTest, ThreadedEventsReachTheControllerThroughTheQueue)
{
    GetMangaEngine()->GetSettings()->m_eventThread = 1;
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, 30, 40);
    Mouse(QEvent::MouseMove, Qt::NoButton, 50, 40);
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, 50, 40);
    // Both conditions are needed: the queue can be empty while the thread still works on the last
    // event. Without the wait the checks below would race with it.
    ASSERT_TRUE(WaitUntil([this] { return m_thread.IsDrained() && !m_thread.IsBusy(); }));
    EXPECT_EQ(m_canvas.GetContactCount(), 0);
    // A count of 0 would also hold if no event had arrived. The last x of 50 proves that the move
    // went through.
    EXPECT_EQ(m_canvas.GetEdit()->GetToolInput()->GetLastX(), 50);
    // A resize waits while busy; idle it applies at once.
    m_widget.resize(300, 200);
    EXPECT_FALSE(m_widget.HasPendingResize());
}

} // namespace
} // namespace vask
