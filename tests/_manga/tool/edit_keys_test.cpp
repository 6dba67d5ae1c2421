// test-program: own (makes its own Qt application object, one per process)
#include "_manga/canvas/view_control.h"
#include "_manga/core/key_state.h"
#include "_manga/raster/overlay_segments.h"
#include "_manga/tool/key_query.h"
#include "tests/support/stroke_canvas.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <cmath>

// LeakSanitizer looks this function up by its plain C name, so the extern "C" has to stay. Each
// "leak:" entry drops the reports whose call stack passes through the named Qt library; other
// leaks still fail the program.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\nleak:libQt5Gui.so\nleak:libQt5Core.so\n";
}

namespace vask {
namespace {

// The flag KeyUp returns when the release has turned the view; a release that leaves the view
// alone returns 0.
const uint32_t kNavi = 0x10;

// Fake time in milliseconds that moves only where a test adds to it, so hold times are exact and
// no test has to sleep. It runs on from test to test, so only differences between two readings
// mean anything.
uint32_t g_now = 1000;
uint32_t TestClock()
{
    return g_now;
}

int QtKeyOf(int virtualKey)
{
    switch (virtualKey) {
    case kKeyShift:
        return Qt::Key_Shift;
    case kKeyCtrl:
        return Qt::Key_Control;
    case kKeyAlt:
        return Qt::Key_Alt;
    case kKeyNonConvert:
        return Qt::Key_Muhenkan;
    case kKeySpace:
        return Qt::Key_Space;
    // Qt's codes for A to Z equal the upper-case ASCII codes the virtual keys use, so letters need
    // no case. Another special key used in a test needs its own case above.
    default:
        return virtualKey; // letters
    }
}

// The canvas window's part: the system key table sees the event, the edit
// context gets the virtual key.
class EditKeysTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // QCoreApplication keeps references to argc and argv, so both must outlive it. As statics
        // declared before the application object, they are destroyed after it.
        static int argc = 1;
        static char name[] = "edit_keys_test";
        static char* argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
    }

    // Each test has a new canvas with its own key state, so the clock is set again every time.
    void SetUp() override { m_c.Edit()->GetKeyState()->SetClock(TestClock); }
    void TearDown() override
    {
        // The system key table outlives a test's canvas: a key left down here would count as held
        // in the next test. Releases go out for keys that are already up too, and a key that a new
        // test presses belongs in this list.
        for (const int key : {kKeyShift, kKeyCtrl, kKeyAlt, kKeyNonConvert, kKeySpace, kKeyA})
            Send(QEvent::KeyRelease, key);
    }

    static void Send(QEvent::Type type, int key)
    {
        // The event carries no modifier flags even while Ctrl or Shift is down, so a held modifier
        // is known only from its own press and release.
        QKeyEvent event(type, QtKeyOf(key), Qt::NoModifier);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &event);
    }
    uint32_t Down(int key)
    {
        Send(QEvent::KeyPress, key);
        return m_c.Edit()->KeyDown(key);
    }
    uint32_t Up(int key)
    {
        // The system table has to learn of the release before KeyUp runs, because KeyUp checks
        // there which keys are still down and would otherwise find this one held.
        Send(QEvent::KeyRelease, key);
        return m_c.Edit()->KeyUp(key);
    }
    uint32_t Mode() const { return m_c.Edit()->GetKeyMode(); }

    TStrokeCanvas m_c{4};
};

TEST_F(EditKeysTest, HeldKeysGiveTheKeyModes)
{
    m_c.View()->SetPointerInside(true);
    Down(kKeySpace);
    EXPECT_EQ(1u, Mode());
    EXPECT_TRUE(m_c.Edit()->GetToolInput()->IsPanKey());
    Down(kKeyCtrl);
    EXPECT_EQ(6u, Mode());
    EXPECT_FALSE(m_c.Edit()->GetToolInput()->IsPanKey());
    // Ctrl alone remains and gives 13; the 6 needed both keys, and the 1 needed Space by itself.
    Up(kKeySpace);
    EXPECT_EQ(13u, Mode());
    Up(kKeyCtrl);
    EXPECT_EQ(0u, Mode());

    Down(kKeyAlt);
    Down(kKeyCtrl);
    EXPECT_EQ(10u, Mode());
    Down(kKeyA);
    EXPECT_EQ(0u, Mode()) << "Alt+Ctrl+A is no mode";
    Up(kKeyA);
    Up(kKeyCtrl);
    Up(kKeyAlt);

    Down(kKeyShift);
    EXPECT_EQ(8u, Mode());
    Up(kKeyShift);
    m_c.View()->SetPointerInside(false);
    Down(kKeyShift);
    EXPECT_EQ(0u, Mode()) << "Shift outside the canvas";
}

TEST_F(EditKeysTest, AltPicksColourButSetsTheCloneSourceWithTheCloneStamp)
{
    // Alt alone gives 3 with the brush and 5 with the clone stamp. Adding Shift turns the 3 into 4
    // but cancels the 5, leaving no mode.
    const struct {
        bool clone;
        bool shift;
        uint32_t mode;
    } cases[] = {{false, false, 3}, {false, true, 4}, {true, false, 5}, {true, true, 0}};
    for (const auto& c : cases) {
        if (c.clone)
            m_c.ToolState()->SetCloneTool();
        else
            m_c.ToolState()->SetBrushTool();
        Down(kKeyAlt);
        if (c.shift)
            Down(kKeyShift);
        EXPECT_EQ(c.mode, Mode()) << c.clone << c.shift;
        if (c.shift)
            Up(kKeyShift);
        Up(kKeyAlt);
    }
}

TEST_F(EditKeysTest, ARepeatedPressChangesNothingAndTheModeFollowsTheReleaseOfALostKey)
{
    Down(kKeySpace);
    // A second press without a release, as key repeat sends it, returns no flags and keeps the
    // mode at 1.
    EXPECT_EQ(0u, Down(kKeySpace));
    EXPECT_EQ(1u, Mode());
    // The release never reached the canvas: the next key-up finds no key
    // down in the system and repairs the history.
    Send(QEvent::KeyRelease, kKeySpace);
    Down(kKeyCtrl);
    Up(kKeyCtrl);
    EXPECT_TRUE(m_c.Edit()->IsNoKeyHeld());
    EXPECT_EQ(0u, Mode());
}

TEST_F(EditKeysTest, AQuickNonConvertTapTurnsTheViewBack)
{
    // A hold of 199 ms still counts as a tap and 250 ms no longer does; the exact limit is not
    // pinned down here. The last row is short enough, but the Shift pressed in between cancels the
    // tap.
    const struct {
        uint32_t heldMs;
        bool otherKey;
        bool reset;
    } cases[] = {{150, false, true}, {199, false, true}, {250, false, false}, {150, true, false}};
    for (const auto& c : cases) {
        CViewControl* control = m_c.View()->GetViewControl();
        // Each row starts from a turned view, so an angle of exactly 0.0 afterwards can only come
        // from the tap.
        control->SetAngle(0.5, true);
        Down(kKeyNonConvert);
        EXPECT_EQ(2u, Mode());
        if (c.otherKey) {
            Down(kKeyShift);
            Up(kKeyShift);
        }
        g_now += c.heldMs;
        const uint32_t flags = Up(kKeyNonConvert);
        const double angle = m_c.View()->GetViewTransform()->GetAngle();
        EXPECT_EQ(c.reset, angle == 0.0) << c.heldMs << " " << c.otherKey;
        EXPECT_EQ(c.reset ? kNavi : 0u, flags);
        EXPECT_EQ(0u, Mode()) << "the rotate key mode ends with the release";
        EXPECT_FALSE(m_c.Edit()->GetToolInput()->IsRotateKey());
    }
}

TEST_F(EditKeysTest, TheEmulatedCtrlAnswersTheToolQueriesButNotTheKeysOrTheMode)
{
    m_c.ToolState()->SetModifierEmulation(2);
    const CKeyQuery* keys = m_c.Edit()->GetKeyQuery();
    const CToolState* tool = m_c.ToolState();
    // No key is down here. IsCtrl is given the tool state and so sees the emulation; IsCtrlKey
    // asks for the key alone and answers no.
    EXPECT_TRUE(keys->IsCtrl(tool));
    EXPECT_FALSE(keys->IsCtrlKey());
    EXPECT_FALSE(keys->IsShift(tool));
    // No key event has run in this test, so the mode is recomputed by hand before it is read.
    m_c.Edit()->UpdateKeyMode();
    EXPECT_EQ(0u, Mode());
    EXPECT_EQ(2, m_c.Edit()->GetSelectionCombineMode());
    m_c.Settings()->m_selectionAdd = 1;
    EXPECT_EQ(1, m_c.Edit()->GetSelectionCombineMode()) << "the settings' toggles come first";
}

// The drag line of the line-drag tools from view (100, 100) at the angle;
// the end point drawn.
TPointD DragLineEnd(TStrokeCanvas& c, double degrees)
{
    const double radians = degrees * std::acos(-1.0) / 180.0;
    const TPointD press(100.0, 100.0);
    const TPointD end(100.0 + 100.0 * std::cos(radians), 100.0 + 100.0 * std::sin(radians));
    CMangaToolInput* input = c.Edit()->GetToolInput();
    input->SetPressPoints(press, press, press, press);
    input->SetDocPoints(end, end, end);
    // With the list emptied first, the last line found below is one that this DrawDragLine call
    // has added.
    c.View()->GetSegments().Clear();
    c.Edit()->GetPreview()->DrawDragLine();
    const TSegmentLine& line = c.View()->GetSegments().GetList().m_lines.back();
    return TPointD(line.x2, line.y2);
}

TEST_F(EditKeysTest, TheDragLineSnapsTo45DegreesWithShiftAndTheFrameDivisionWithout)
{
    // 42 degrees is 3 away from 45 and snaps; 39 is 6 away and stays, though 45 is its nearest
    // multiple as well. Shift works the other way round with the division tool: the same 42 snaps
    // without it and stays with it.
    const struct {
        bool div;
        bool shift;
        double degrees;
        bool snapped;
    } cases[] = {{false, true, 42.0, true},  {false, true, 39.0, false}, {false, false, 42.0, false},
                 {true, false, 42.0, true},  {true, true, 42.0, false}};
    for (const auto& c : cases) {
        if (c.div)
            m_c.ToolState()->SetDivTool();
        else
            m_c.ToolState()->SetGradTool();
        if (c.shift)
            Down(kKeyShift);
        const TPointD end = DragLineEnd(m_c, c.degrees);
        const double drawn = std::atan2(end.y - 100.0, end.x - 100.0) * 180.0 / std::acos(-1.0);
        // At a length of 100, an end point one pixel off turns the line by about 0.57 degrees,
        // which the tolerance of 1 degree allows, while the 3 degrees between 42 and 45 still tell
        // a snap from none.
        EXPECT_NEAR(c.snapped ? 45.0 : c.degrees, drawn, 1.0) << c.div << c.shift << c.degrees;
        if (c.shift)
            Up(kKeyShift);
    }
}

} // namespace
} // namespace vask
