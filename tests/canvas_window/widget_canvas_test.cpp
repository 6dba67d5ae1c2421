// test-program: own (makes its own Qt application object, one per process)
#include "tests/canvas_window/widget_canvas_fixture.h"

#include "_manga/canvas/view_overlay.h"
#include "_manga/core/timing.h"
#include "_manga/core/ui_scale.h"
#include "_manga/image/clipboard.h"
#include "_manga/image/image.h"
#include "_manga/image/image_block_pool.h"
#include "_manga/tool/manga_edit.h"
#include "canvas_window/tablet_application.h"
#include "canvas_window/windows_tablet_handler.h"

#include "text/text_tables.h"

#include "tests/support/answer_modal.h"
#include "tests/support/window_test_main.h"

#include <QClipboard>
#include <QCursor>
#include <QImage>
#include <QPixmap>
#include <QScrollBar>
#include <QTest>
#include <QTouchDevice>

#include <cstdlib>
#include <mutex>

namespace {

using vask::TRect;

// ---- pointer input ----

TEST_F(WidgetCanvasTest, MouseDragPaintsOnlyAlongItsLine)
{
    drag(50, 100, 250, 100);
    const vask::TPaintedPixels p = painted();
    // The bounds of an empty painting say nothing, so the test stops here instead of checking
    // them.
    ASSERT_GT(p.m_count, 0);
    // The pen of size 12 reaches at most its radius (and a pixel of edge) off the line.
    EXPECT_GE(p.m_bounds.x, 50 - 8);
    // The pen's radius is 6, so 8 leaves two pixels of slack on each side: x may run from 42 to
    // 258 and y from 92 to 108.
    EXPECT_LE(p.m_bounds.x + p.m_bounds.w, 250 + 8);
    EXPECT_GE(p.m_bounds.y, 100 - 8);
    EXPECT_LE(p.m_bounds.y + p.m_bounds.h, 100 + 8);
    // The line is 200 long. At least 190 must be inked, so a stroke that breaks off on the way
    // fails although it stays inside the bounds above.
    EXPECT_GE(p.m_bounds.w, 190);
    EXPECT_EQ(undoCount(), 1);
}

// Drawn on the GUI thread: the ink reaches the pen's point with its last move,
// and stays there, on the layer and in the view, while the pen rests before
// the release. A move that comes later goes on from there.
TEST_F(WidgetCanvasTest, RestingPenIsInkedBeforeTheRelease)
{
    m_canvas->show();
    mouse(QEvent::MouseButtonPress, 50, 200);
    // Steps of 2 from 52 land exactly on 250, the point whose ink is read below.
    for (int x = 52; x <= 250; x += 2)
        mouse(QEvent::MouseMove, x, 200);
    // Taken before the wait, so it shows what the moves alone have put on the layer. The checks
    // come after the release, but these values belong to the time the pen was down.
    const uint32_t beforeRest = layer()->m_image32.GetPixel(250, 200).m_v;
    // The pen rests; the brush timer draws up to it and repaints.
    const bool inked = waitForInkInView(250, 200, false);
    // Read again after the wait and before the next move, to show that the ink at the resting
    // point was not taken back meanwhile.
    const uint32_t onLayer = layer()->m_image32.GetPixel(250, 200).m_v;
    mouse(QEvent::MouseMove, 300, 200);
    mouse(QEvent::MouseButtonRelease, 300, 200);
    EXPECT_GE(beforeRest >> 24, 128u) << std::hex << beforeRest;
    EXPECT_GE(onLayer >> 24, 128u) << std::hex << onLayer;
    EXPECT_TRUE(inked);
    // Two pixels short of the end, on the stretch that only the move after the rest can have
    // inked.
    EXPECT_GE(layer()->m_image32.GetPixel(298, 200).m_v >> 24, 128u);
    EXPECT_EQ(undoCount(), 1);
}

// Only move events are sent, so pressure alone has to make the press and the release: 0.0 at x 60
// hovers, 0.5 at 100 presses, 0.7 at 140 moves and 0.0 at 180 releases.
TEST_F(WidgetCanvasTest, TabletPressureRunPressesAndReleasesOnce)
{
    vask::GetMangaEngine()->GetSettings()->m_eventThread = 1;
    const double pressures[] = {0.0, 0.5, 0.7, 0.0};
    int x = 60;
    for (double p : pressures) {
        tablet(QEvent::TabletMove, x, 120, p);
        x += 40;
        // The flag is read before the drain: it has to follow the event as soon as that returns,
        // whatever still waits in the queue.
        if (p > 0.0) {
            EXPECT_TRUE(m_canvas->penDown);
        }
    }
    // Contacts, undo steps and paint are read only after the queue is empty. Earlier they could
    // still lack the end of the stroke.
    drain();
    EXPECT_FALSE(m_canvas->penDown);
    EXPECT_EQ(controller()->GetContactCount(), 0);
    EXPECT_EQ(undoCount(), 1);
    EXPECT_GT(painted().m_count, 0);
}

// The samples go straight to the canvas, without a tablet event around them, so that a pressure
// below zero can be given.
TEST_F(WidgetCanvasTest, NegativePressureWhileDownMovesAndZeroReleases)
{
    vask::GetMangaEngine()->GetSettings()->m_eventThread = 1;
    vask::TPenSample s;
    s.m_x = 100;
    s.m_y = 100;
    s.m_state.m_pressure = 0.6;
    m_canvas->pressureSample(&s, -1, 3);
    // A release test of "zero or less" would lift the pen here. Only a pressure of exactly 0 ends
    // the contact, and -0.2 counts as one more move.
    s.m_state.m_pressure = -0.2;
    m_canvas->pressureSample(&s, -1, 3);
    EXPECT_TRUE(m_canvas->penDown);
    s.m_state.m_pressure = 0.0;
    m_canvas->pressureSample(&s, -1, 3);
    EXPECT_FALSE(m_canvas->penDown);
    drain();
}

// Press and release fall on the same point, so there is no line to draw and the ink has to come
// from the tap itself. Both values of the event thread setting must give it.
TEST_F(WidgetCanvasTest, TabletTapLeavesADab)
{
    for (int threaded : {0, 1}) {
        vask::GetMangaEngine()->GetSettings()->m_eventThread = threaded;
        // The count covers the whole layer, so the second round has to add to the first. Its tap
        // lies at 100 + 150 = 250, clear of the dab at 100, and so brings new pixels.
        const int before = painted().m_count;
        tablet(QEvent::TabletPress, 100 + 150 * threaded, 150, 0.6);
        tablet(QEvent::TabletRelease, 100 + 150 * threaded, 150, 0.0);
        drain();
        EXPECT_GT(painted().m_count, before) << threaded;
        EXPECT_FALSE(m_canvas->penDown);
    }
}

// The first move has pressure 0.8 and would press the pen in the other mode, as the pressure run
// above shows. Here it must leave no ink.
TEST_F(WidgetCanvasTest, BrushCoordinatesFromTheMouseKeepTabletEventsFromDrawing)
{
    setWindowBrushCoordMode(1);
    tablet(QEvent::TabletMove, 100, 100, 0.8);
    tablet(QEvent::TabletMove, 140, 100, 0.0);
    // Set back at once so that the mode does not last beyond the two events.
    setWindowBrushCoordMode(0);
    EXPECT_EQ(painted().m_count, 0);
    // The mode stops the drawing but not the tracking: the tablet state still holds the x of the
    // last event.
    EXPECT_EQ(vask::GetMangaEngine()->GetTablet()->m_x, 140.0);
}

TEST_F(WidgetCanvasTest, RightButtonGestureCases)
{
    // One mouse event and the value the gesture flag must have right after it. Checking after each
    // step shows which event changed the flag, not just how the sequence ended.
    struct TStep {
        QEvent::Type type;
        Qt::MouseButton button;
        bool gestureAfter;
    };
    const struct {
        const char* name;
        std::vector<TStep> steps;
    } cases[] = {
        {"right press and release",
         {{QEvent::MouseButtonPress, Qt::RightButton, true}, {QEvent::MouseButtonRelease, Qt::RightButton, false}}},
        {"left press during the gesture is ignored, its release dropped",
         {{QEvent::MouseButtonPress, Qt::RightButton, true},
          {QEvent::MouseButtonPress, Qt::LeftButton, true},
          {QEvent::MouseButtonRelease, Qt::LeftButton, true},
          {QEvent::MouseButtonRelease, Qt::RightButton, false}}},
        {"a second right press changes nothing",
         {{QEvent::MouseButtonPress, Qt::RightButton, true},
          {QEvent::MouseButtonPress, Qt::RightButton, true},
          {QEvent::MouseButtonRelease, Qt::RightButton, false}}},
    };
    // The cases share one canvas, so each sequence has to end with the gesture off, or the next
    // one would start inside it.
    for (const auto& c : cases) {
        for (const TStep& step : c.steps) {
            mouse(step.type, 120, 120, step.button);
            EXPECT_EQ(m_canvas->rightButtonGesture, step.gestureAfter) << c.name;
        }
        EXPECT_EQ(controller()->GetContactCount(), 0) << c.name;
        // The paint is counted over all cases so far. Zero also proves that the left press made
        // during the gesture began no stroke.
        EXPECT_EQ(painted().m_count, 0) << c.name;
    }
}

// The altitude doubles as a mark: real values run from 0 to 1, as in the tilt cases below, so -1
// cannot be taken for a measured one.
TEST_F(WidgetCanvasTest, TabletSamplesDuringARightGestureCarryAltitudeMinusOne)
{
    vask::CTabletState* state = vask::GetMangaEngine()->GetTablet();
    mouse(QEvent::MouseButtonPress, 120, 120, Qt::RightButton);
    tablet(QEvent::TabletMove, 130, 120, 0.0);
    EXPECT_EQ(state->m_altitude, -1.0);
    mouse(QEvent::MouseButtonRelease, 120, 120, Qt::RightButton);
    // No tablet event comes between the two checks, so it is the button's release that puts the
    // altitude back. The position from the last sample stays as it was.
    EXPECT_EQ(state->m_altitude, 1.0);
    EXPECT_EQ(state->m_x, 130.0);
}

TEST_F(WidgetCanvasTest, MouseIsIgnoredWhileAPointerPenIsActive)
{
    windowHost()->setPointerPenActive(true);
    drag(50, 100, 250, 100);
    // Cleared before the check, so that the flag does not outlive the drag it is meant to block.
    windowHost()->setPointerPenActive(false);
    EXPECT_EQ(painted().m_count, 0);
}

// The azimuth is a fraction of a full turn: tilts of 90 degrees toward +x, +y, -x and -y give
// 0.25, 0.5, 0.75 and 0. The altitude is 1 for an upright pen and 0 for a flat one, so a tilt of
// 30 gives 1 - 30/90 = 2/3. An upright pen has no direction and reports 0.25.
TEST(TiltTest, AltitudeAndAzimuthFromTilt)
{
    const struct {
        int xTilt, yTilt;
        double azimuth, altitude;
    } cases[] = {
        {0, 0, 0.25, 1.0},
        {90, 0, 0.25, 0.0},
        {0, 90, 0.5, 0.0},
        {-90, 0, 0.75, 0.0},
        {0, -90, 0.0, 0.0},
        {30, 0, 0.25, 2.0 / 3.0},
    };
    for (const auto& c : cases) {
        // Both start at a value no case expects, so an output that is left unwritten fails the
        // check.
        double azimuth = -1.0;
        double altitude = -1.0;
        vask::TiltToAltitudeAzimuth(c.xTilt, c.yTilt, &azimuth, &altitude);
        EXPECT_NEAR(azimuth, c.azimuth, 1e-9) << c.xTilt << " " << c.yTilt;
        EXPECT_NEAR(altitude, c.altitude, 1e-9) << c.xTilt << " " << c.yTilt;
    }
}

// ---- touch and pointer messages ----

TEST_F(WidgetCanvasTouchTest, TouchPointsBecomeKindZeroContacts)
{
    // The application numbers touch points by itself: the contact is the
    // only one, and not the mouse's (-1).
    QTest::touchEvent(m_canvas.get(), device()).press(7, QPoint(100, 100), m_canvas.get());
    // Checked while the finger is still down. The release below has to bring the count back to
    // zero.
    ASSERT_EQ(controller()->GetContactCount(), 1);
    EXPECT_EQ(controller()->FindContact(-1), nullptr);
    QTest::touchEvent(m_canvas.get(), device()).move(7, QPoint(200, 100), m_canvas.get());
    QTest::touchEvent(m_canvas.get(), device()).release(7, QPoint(200, 100), m_canvas.get());
    EXPECT_EQ(controller()->GetContactCount(), 0);
    const vask::TPaintedPixels p = painted();
    ASSERT_GT(p.m_count, 0);
    // The finger travels 100 pixels, from x 100 to 200. Ink at least 90 wide shows that the move
    // was drawn and not just a dab at one end.
    EXPECT_GE(p.m_bounds.w, 90);
}

// One event carries four points, one in each state. The stationary one must yield no message, so
// three come out, in the order of the points.
TEST(TouchMessageTest, PointsBecomeDownUpdateAndLeaveAtPressureOne)
{
    QList<QTouchEvent::TouchPoint> points;
    const Qt::TouchPointState states[] = {Qt::TouchPointPressed, Qt::TouchPointMoved, Qt::TouchPointStationary,
                                          Qt::TouchPointReleased};
    for (int i = 0; i < 4; ++i) {
        // Ids 10 to 13 follow the states, so the missing 12 in the expected list is the stationary
        // point.
        QTouchEvent::TouchPoint point(10 + i);
        point.setState(states[i]);
        point.setPos(QPointF(5.5 + i, 7.0));
        points.append(point);
    }
    const QTouchEvent event(QEvent::TouchUpdate, nullptr, Qt::NoModifier, Qt::TouchPointStates(), points);
    const std::vector<vask::TPointerMessage> messages = vask::TouchPointerMessages(event);
    ASSERT_EQ(messages.size(), 3u);
    const int expected[] = {vask::kPointerDown, vask::kPointerUpdate, vask::kPointerLeave};
    const int ids[] = {10, 11, 13};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(messages[i].m_message, expected[i]);
        EXPECT_EQ(messages[i].m_pointerId, ids[i]);
        EXPECT_EQ(messages[i].m_pointerType, vask::kPointerTypeTouch);
    }
    // The first point lies at 5.5: the fraction is cut off, where rounding would give 6.
    EXPECT_EQ(messages[0].m_x, 5);
}

// A two-finger tap undoes as the menu does: an undo short of memory changes
// nothing and says so once, with the menu's message.
TEST_F(WidgetCanvasTouchTest, ATapUndoShortOfMemoryIsReportedAsTheMenuUndoIs)
{
    // A fatal failure inside a helper only leaves that helper. The wrapper ends the test as well,
    // so nothing runs on a half-made setup.
    ASSERT_NO_FATAL_FAILURE(prepareUndoShortOfMemory());
    vask::CImageTile32& image = layer()->m_image32;
    vask::CMangaUndo* undo = controller()->GetHolder()->GetUndo();
    // It has to exist before the tap, because it answers the message box the tap brings up and
    // keeps its text for the checks.
    MessageBoxesAnswered boxes;
    // Blocks are refused only while the tap runs. The allocator is put back before the checks, so
    // that they and the second tap work with memory again.
    vask::SetImageAllocator(refuseTileBlocks);
    twoFingerTap();
    vask::SetImageAllocator(nullptr);
    EXPECT_EQ(controller()->GetContactCount(), 0);
    EXPECT_EQ(image.m_tiles[0], nullptr);
    // The failed step has not moved from the undo side to the redo side, so the user can try it
    // again.
    EXPECT_TRUE(undo->CanUndo());
    EXPECT_FALSE(undo->CanRedo());
    EXPECT_EQ(boxes.m_texts, QStringList{textFile(5)});

    // With memory the next tap undoes, and says nothing.
    twoFingerTap();
    EXPECT_EQ(image.GetPixel(10, 10).m_v, kUndonePixel);
    EXPECT_TRUE(undo->CanRedo());
    // The list still has the single entry from the first tap, which shows that the successful undo
    // added no message.
    EXPECT_EQ(boxes.m_texts, QStringList{textFile(5)});
}

TEST_F(WidgetCanvasTouchTest, TabletOnlySettingIgnoresTouch)
{
    vask::GetMangaEngine()->GetSettings()->SetTabletApi(1);
    QTest::touchEvent(m_canvas.get(), device()).press(3, QPoint(100, 100), m_canvas.get());
    EXPECT_EQ(controller()->GetContactCount(), 0);
    // The release is sent although the press was ignored, so that Qt does not go on holding the
    // point as pressed.
    QTest::touchEvent(m_canvas.get(), device()).release(3, QPoint(100, 100), m_canvas.get());
    EXPECT_EQ(painted().m_count, 0);
}

TEST_F(WidgetCanvasTest, PointerPenMessagesPressMoveAndReleaseByPressure)
{
    CWindowsTabletHandler handler;
    // Sends one message for the same pen, id 9, straight to the handler. Only the message kind, x
    // and the raw pressure differ between calls.
    auto pen = [&](int message, int x, int raw) {
        vask::TPointerMessage m;
        m.m_message = message;
        m.m_pointerType = vask::kPointerTypePen;
        m.m_pointerId = 9;
        m.m_x = x;
        m.m_y = 150;
        m.m_rawPressure = raw;
        handler.handlePointerMessage(m_canvas.get(), m);
    };
    pen(vask::kPointerDown, 100, 700);
    EXPECT_TRUE(windowHost()->pointerPenActive());
    EXPECT_TRUE(windowHost()->pointerPenPressed());
    // The lines below use the contact through its pointer, so a missing one must stop the test
    // here.
    ASSERT_NE(controller()->FindContact(9), nullptr);
    EXPECT_EQ(controller()->FindContact(9)->m_kind, vask::kContactPen);
    // The down message carries a raw 700, yet the contact starts from pressure 0. Only the update
    // that follows gives it a pressure of its own, 512 / 1024 = 0.5.
    EXPECT_EQ(controller()->FindContact(9)->m_startPressure, 0.0);
    pen(vask::kPointerUpdate, 150, 512);
    EXPECT_EQ(controller()->FindContact(9)->m_pressure, 0.5);
    pen(vask::kPointerUp, 150, 0);  // ignored
    EXPECT_NE(controller()->FindContact(9), nullptr);
    // Leaving is what ends the contact and clears both window flags. The up message before it had
    // left the contact in place.
    pen(vask::kPointerLeave, 150, 0);
    EXPECT_EQ(controller()->GetContactCount(), 0);
    EXPECT_FALSE(windowHost()->pointerPenActive());
    EXPECT_FALSE(windowHost()->pointerPenPressed());
    EXPECT_EQ(m_canvas->cursorX, 150.0);
}

// The pressure is raw / 1024 for 1 to 1024. Values outside are not clamped: 1025 gives 0, not 1.
// Dividing by a power of two is exact in binary, so the results can be compared without a
// tolerance.
TEST(PointerPressureTest, RawPressureScale)
{
    const struct {
        int raw;
        double pressure;
    } cases[] = {{1024, 1.0}, {512, 0.5}, {1, 1.0 / 1024}, {0, 0.0}, {1025, 0.0}, {-3, 0.0}};
    for (const auto& c : cases)
        EXPECT_EQ(vask::PointerPenPressure(c.raw), c.pressure) << c.raw;
}

// ---- clipboard ----

// A copy the system clipboard cannot take (Qt holds no row of 2^26 pixels of
// 32 bits, and a layer may be wider than its page) is told with the memory
// message and fills neither clipboard.
TEST_F(WidgetCanvasTest, ACopyTheClipboardRefusesIsReported)
{
    // Both clipboards are emptied first. Otherwise an image left from earlier would look like one
    // this copy had put there.
    QGuiApplication::clipboard()->clear();
    vask::GetMangaEngine()->GetOwnClipboard()->Clear();
    // A row of 2^26 pixels of 32 bits has 2^31 bits, one more than a signed 32-bit int can hold.
    layer()->m_image32.Resize(1 << 26, 1);
    MessageBoxesAnswered boxes;
    m_canvas->copy();
    EXPECT_EQ(boxes.m_texts, QStringList{textFile(5)});
    EXPECT_FALSE(vask::GetMangaEngine()->HasOwnClipboard());
    EXPECT_FALSE(vask::ClipboardHasImage());
}

// ---- tablet proximity ----

TEST_F(WidgetCanvasTest, ProximityEventsMoveTheTabletStateThroughTheApplication)
{
    vask::CTabletState* state = vask::GetMangaEngine()->GetTablet();
    *state = vask::CTabletState();
    // The cast holds because main runs the tests with this application class.
    auto* app = static_cast<TabletApplication*>(QCoreApplication::instance());
    QTabletEvent enter(QEvent::TabletEnterProximity, QPointF(), QPointF(), QTabletEvent::Stylus, QTabletEvent::Pen,
                       0.0, 0, 0, 0.0, 0.0, 0, Qt::NoModifier, 1, Qt::NoButton, Qt::NoButton);
    QTabletEvent leave(QEvent::TabletLeaveProximity, QPointF(), QPointF(), QTabletEvent::Stylus, QTabletEvent::Pen,
                       0.0, 0, 0, 0.0, 0.0, 0, Qt::NoModifier, 1, Qt::NoButton, Qt::NoButton);
    // Without a main window the event still counts as handled but leaves the tablet state alone.
    // The same event object is sent again once a window is set.
    app->setMainWindow(nullptr);
    EXPECT_TRUE(app->event(&enter));
    EXPECT_FALSE(state->m_connected);
    app->setMainWindow(windowHost());
    windowHost()->setPointerPenActive(true);
    app->event(&enter);
    EXPECT_TRUE(controller()->GetEdit()->IsPenInProximity());
    // A pen coming near through the tablet events ends the pointer pen's hold, which would
    // otherwise keep the mouse ignored.
    EXPECT_FALSE(windowHost()->pointerPenActive());
    app->event(&leave);
    EXPECT_FALSE(controller()->GetEdit()->IsPenInProximity());
    // Being connected and being near are separate: the pen has left, but the tablet stays known.
    EXPECT_TRUE(state->m_connected);
    app->event(&enter);
    EXPECT_TRUE(controller()->GetEdit()->IsPenInProximity());
    app->event(&leave);
}

// ---- layout ----

TEST_F(WidgetCanvasTest, LayoutOfViewBarsAndCanvasButtons)
{
    m_canvas->resize(800, 600);
    m_canvas->updateLayout();
    vask::CMangaView* view = controller()->GetView();
    // The bars are 20 thick, which leaves 780 by 580 of the 800 by 600. The vertical bar ends at
    // 580 and the horizontal one takes the full width, so the corner belongs to the latter.
    EXPECT_EQ(view->GetWidth(), 780);
    EXPECT_EQ(view->GetHeight(), 580);
    EXPECT_EQ(m_canvas->verticalBar->geometry(), QRect(780, 0, 20, 580));
    EXPECT_EQ(m_canvas->horizontalBar->geometry(), QRect(0, 580, 800, 20));
    vask::CViewOverlay* overlay = view->GetOverlay();
    // The marks are read by index below, so a wrong count has to stop the test.
    ASSERT_EQ(overlay->GetMarkCount(), 3);
    const int iconW = m_canvas->serviceIcon.GetWidth();
    const int iconH = m_canvas->serviceIcon.GetHeight();
    // Counted from the right edge: the vertical bar, a margin of 8, then the icon. With an icon 32
    // wide this is 800 - 32 - 20 - 8 = 740.
    const int x = 800 - iconW - 20 - 8;
    vask::CMangaSettings* settings = vask::GetMangaEngine()->GetSettings();
    // The second mark sits under the first, at 8 + 8 + iconH (48 for an icon 32 high), and moves
    // up to 8 when the first is hidden. The rulers push both down by 20 and move the third from x
    // 8 to 39.
    const struct {
        bool service, rulers;
        int pixivY, rulerY;
    } cases[] = {{true, false, 8 + 8 + iconH, 0}, {false, false, 8, 0}, {true, true, 8 + 8 + iconH, 20},
                 {false, true, 8, 20}};
    for (const auto& c : cases) {
        setWindowVornelButtonShown(c.service);
        settings->m_showRuler = c.rulers ? 1 : 0;
        settings->m_rulerEnabled = c.rulers ? 1 : 0;
        m_canvas->updateLayout();
        // The place is checked in every case, also where the mark is hidden: hiding changes only
        // its visible flag.
        EXPECT_EQ(overlay->GetMark(0)->m_rect, TRect(x, 8 + c.rulerY, iconW, iconH)) << c.service << c.rulers;
        EXPECT_EQ(overlay->GetMark(0)->m_visible, c.service);
        EXPECT_EQ(overlay->GetMark(1)->m_rect.y, c.pixivY + c.rulerY) << c.service << c.rulers;
        EXPECT_EQ(overlay->GetMark(2)->m_rect.x, c.rulers ? 4 + 35 : 8);
    }
    setWindowVornelButtonShown(true);
    settings->m_showRuler = 0;
}

TEST_F(WidgetCanvasTest, LayoutRefusesWhileTheThreadIsBusyOrTheDocumentIs)
{
    controller()->GetDoc()->SetBusy(true);
    m_canvas->resize(600, 500);
    // The view keeps the width it had before the resize. Once the document is free, the layout
    // called below gives 600 - 20 = 580.
    EXPECT_EQ(controller()->GetView()->GetWidth(), 400);
    controller()->GetDoc()->SetBusy(false);
    m_canvas->updateLayout();
    EXPECT_EQ(controller()->GetView()->GetWidth(), 580);
}

// ---- painting and cursors ----

TEST_F(WidgetCanvasTest, GrabAfterAStrokeShowsThePaintedArea)
{
    m_canvas->show();
    const QImage before = m_canvas->grab().toImage();
    drag(50, 100, 250, 100);
    const QImage after = m_canvas->grab().toImage();
    EXPECT_NE(after.pixel(150, 100), before.pixel(150, 100));
    // This point lies 150 below the line. It guards against a change of the whole picture being
    // taken for the stroke.
    EXPECT_EQ(after.pixel(150, 250), before.pixel(150, 250));
}

TEST_F(WidgetCanvasTest, BrushCursorOnlyAfterTheFirstMove)
{
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(m_canvas.get(), &enter);
    EXPECT_FALSE(m_canvas->isBrushCursorShown());
    // A move with no button held is enough to bring up the brush cursor. Entering the canvas alone
    // is not.
    mouse(QEvent::MouseMove, 100, 100, Qt::NoButton);
    EXPECT_TRUE(m_canvas->pointerSeen);
    EXPECT_TRUE(m_canvas->isBrushCursorShown());
    // Size 12 at zoom 1 draws a circle of 13.
    EXPECT_EQ(m_canvas->brushCursorDiameter(), 13);
}

TEST_F(WidgetCanvasTest, TheThirtyNineCursorsLoad)
{
    EXPECT_EQ(m_canvas->cursors.size(), 39u);
    // Qt gives a null pixmap when an image cannot be loaded, so the count alone would not notice a
    // missing picture.
    for (const auto& entry : m_canvas->cursors)
        EXPECT_FALSE(entry.second->pixmap().isNull()) << entry.first.toStdString();
    EXPECT_EQ(m_canvas->cursorNamed(QStringLiteral("cursor_spoit"))->hotSpot(), QPoint(4, 26));
}

TEST_F(WidgetCanvasTest, CursorImagesFollowHandednessAndScale)
{
    vask::CMangaSettings* settings = vask::GetMangaEngine()->GetSettings();
    settings->m_rightHanded = 0;
    // The loaded cursors do not follow the settings by themselves, so each change of hand or scale
    // needs a new load before it is checked.
    m_canvas->loadCursors();
    EXPECT_EQ(m_canvas->cursorNamed(QStringLiteral("cursor_eraser"))->hotSpot(), QPoint(12, 1));
    EXPECT_EQ(m_canvas->cursorNamed(QStringLiteral("cursor_bucket"))->hotSpot(), QPoint(4, 23));
    settings->m_rightHanded = 1;
    // The scale is shared by the whole program, so it is kept here and put back, with the cursors
    // loaded again, at the end.
    const double scale = vask::GetUIScale();
    vask::SetUIScale(2.5);
    m_canvas->loadCursors();
    const QCursor* spoit = m_canvas->cursorNamed(QStringLiteral("cursor_spoit"));
    EXPECT_EQ(spoit->hotSpot(), QPoint(10, 65));
    EXPECT_EQ(spoit->pixmap().width(), 64);
    // The picture's width does not grow evenly with the scale: it is 64 at 2.5 but still 32 just
    // below 2.
    vask::SetUIScale(1.99);
    m_canvas->loadCursors();
    EXPECT_EQ(m_canvas->cursorNamed(QStringLiteral("cursor_spoit"))->pixmap().width(), 32);
    vask::SetUIScale(scale);
    m_canvas->loadCursors();
}

TEST_F(WidgetCanvasTest, CursorIdTable)
{
    const struct {
        int id;
        Qt::CursorShape shape;
        const char* image;
    } cases[] = {
        {0, Qt::ArrowCursor, nullptr},          {1, Qt::ForbiddenCursor, nullptr},
        {7, Qt::IBeamCursor, nullptr},          {18, Qt::OpenHandCursor, nullptr},
        {50, Qt::SizeAllCursor, nullptr},       {54, Qt::SizeHorCursor, nullptr},
        {55, Qt::SizeVerCursor, nullptr},       {99, Qt::ArrowCursor, nullptr},
        {9, Qt::BitmapCursor, "cursor_bucket"}, {46, Qt::BitmapCursor, "cursor_move"},
        {16, Qt::BitmapCursor, "cursor_brush_str"}, {42, Qt::BitmapCursor, "cursor_sellipse_and"},
        {61, Qt::BitmapCursor, "cursor_layer_minus"},
    };
    // Id 99 stands for one the table does not know, which falls back to the arrow.
    for (const auto& c : cases) {
        const QCursor cursor = m_canvas->cursorForId(c.id);
        EXPECT_EQ(cursor.shape(), c.shape) << c.id;
        if (c.image != nullptr) {
            // All picture cursors share one shape, so the hot spot is used to tell which picture
            // was chosen.
            EXPECT_EQ(cursor.hotSpot(), m_canvas->cursorNamed(QLatin1String(c.image))->hotSpot()) << c.id;
        }
    }
    // Handle direction 5: bit 2 ignored, a vertical edge.
    controller()->GetEdit()->GetTransformHandleState().m_handle = 5;
    // 5 is binary 101. Without bit 2 it leaves 1, so directions 5 and 1 get the same cursor.
    EXPECT_EQ(m_canvas->cursorForId(56).shape(), Qt::SizeVerCursor);
    controller()->GetEdit()->GetTransformHandleState().m_handle = -1;
}

TEST_F(WidgetCanvasTest, RecordingDotBlinksEveryFiveSeconds)
{
    // The size of the service button's icon (32 x 32 at scale 1).
    vask::CImage32& icon = m_canvas->recordingIcon;
    ASSERT_TRUE(icon.Resize(32, 32));
    const auto centre = [&icon] { return icon.GetPixel(icon.GetWidth() / 2, icon.GetHeight() / 2).m_v; };
    const struct {
        uint32_t age;
        bool shown;
    } cases[] = {{0, true}, {4400, true}, {4750, false}, {5100, true}};
    for (const auto& c : cases) {
        // The age is passed in, so the blink can be checked without waiting. The light is out only
        // late in each period: it still shows at 4400, is gone at 4750, and 5100 is 100 into the
        // next one.
        m_canvas->drawRecordingLight(c.age);
        if (c.shown)
            EXPECT_EQ(centre(), 0xFFFF0000u) << c.age;
        else
            EXPECT_EQ(centre() >> 24, 0u) << c.age;
        // The overlay holds its own image for the mark, so drawing the icon is not enough: both
        // must show the same centre.
        EXPECT_EQ(controller()->GetView()->GetOverlay()->GetMark(2)->m_image.GetPixel(icon.GetWidth() / 2,
                                                                                     icon.GetHeight() / 2).m_v,
                  centre());
    }
    // The upkeep tick's draw takes the recording's age: one just started
    // shows the light again where the blink had put it out.
    m_canvas->drawRecordingLight(4750);
    // The start is set to the present moment, which makes the age about 0. The draw at 4750 just
    // before ensures that the light seen next is a new one.
    m_canvas->recordingStart = static_cast<int>(vask::GetTimeMs());
    m_canvas->drawRecordingIndicator();
    EXPECT_EQ(centre(), 0xFFFF0000u);
}

// The display's pixels other than the sentinel colour.
int countUnlike(vask::CMangaView* view, uint32_t sentinel)
{
    // The lock covers the whole count, so that no present can change the display in between. It is
    // not recursive: a caller that already holds it must let go first.
    const std::lock_guard<std::mutex> lock(view->GetViewMutex());
    const vask::CImageView* display = view->GetDisplayImage();
    int count = 0;
    for (int y = 0; y < display->GetHeight(); ++y)
        for (int x = 0; x < display->GetWidth(); ++x)
            count += display->GetPixel(x, y).m_v != sentinel ? 1 : 0;
    return count;
}

// While another view of the document has a press under way, the recording
// and network indicators leave this view alone (their overlay draw and
// present read the document that view's stroke writes); after its release
// they draw again.
TEST_F(WidgetCanvasTest, IndicatorsWaitWhileAnotherViewOfTheDocumentDraws)
{
    ASSERT_TRUE(m_canvas->recordingIcon.Resize(32, 32));
    ASSERT_TRUE(m_canvas->pixivIcon.Resize(32, 32));
    // Built on the same document holder, so it is a second view of one document and not a second
    // document.
    auto other = std::make_unique<WidgetCanvas>(nullptr, controller()->GetHolder());
    other->resize(420, 320);
    other->placed = true;
    other->updateLayout();
    vask::CMangaView* view = controller()->GetView();
    const uint32_t sentinel = 0xFF123456u;
    const struct {
        const char* name;
        // A member function pointer, so that both indicators go through exactly the same steps.
        void (WidgetCanvas::*draw)();
    } indicators[] = {{"recording", &WidgetCanvas::drawRecordingIndicator},
                      {"network", &WidgetCanvas::drawNetworkIndicator}};
    for (const auto& indicator : indicators) {
        SCOPED_TRACE(indicator.name);
        m_canvas->recordingStart = static_cast<int>(vask::GetTimeMs());
        other->mangaCanvas()->PenDown(60, 60, vask::TPenState(), -1, vask::kContactMouse);
        ASSERT_TRUE(other->mangaCanvas()->IsDrawing());
        // This view has no press of its own. It must learn from the shared document that the other
        // one is drawing, or the checks below would prove nothing.
        ASSERT_TRUE(m_canvas->isDocumentDrawing());
        {
            // The lock has a scope of its own, because the indicator's draw and the count that
            // follow need the view free again.
            const std::lock_guard<std::mutex> lock(view->GetViewMutex());
            view->GetDisplayImage()->Fill(vask::TPixel32{sentinel});
        }
        (m_canvas.get()->*indicator.draw)();
        // The display was filled with one colour, so a single differing pixel would betray a
        // present.
        EXPECT_EQ(countUnlike(view, sentinel), 0);
        other->mangaCanvas()->PenUp(60, 60, vask::TPenState(), -1, vask::kContactMouse);
        ASSERT_FALSE(m_canvas->isDocumentDrawing());
        (m_canvas.get()->*indicator.draw)();
        // The same call now changes pixels. This shows that the zero above came from waiting and
        // not from a draw that never paints.
        EXPECT_GT(countUnlike(view, sentinel), 0);
    }
}

TEST(PaintLogTest, LineFormat)
{
    // Only the end of the line is compared. What stands before the colon is left open.
    const QString line = WidgetCanvas::paintLogLine(QStringLiteral("OS Paint"), 1, 2, 30, 40);
    EXPECT_TRUE(line.endsWith(QStringLiteral(" : OS Paint ( 1, 2, 30, 40 )"))) << line.toStdString();
}

} // namespace

int main(int argc, char** argv)
{
    // The application type matters: the proximity test casts the running application to it.
    return runWindowTests<TabletApplication>(argc, argv);
}
