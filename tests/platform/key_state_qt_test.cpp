// test-program: own (makes its own Qt application object, one per process)
#include "platform/key_state_qt.h"

#include "_manga/core/key_state.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QObject>

#include <gtest/gtest.h>

// The offscreen platform plugin of Qt 5 never frees its screen objects; those leaks are Qt's own.
extern "C" const char* __lsan_default_suppressions()
{
    // The string holds one pattern per line, and LeakSanitizer drops a leak when a pattern matches
    // a frame of its allocation stack.
    return "leak:libqoffscreen.so\nleak:libQt5Gui.so\nleak:libQt5Core.so\n";
}

namespace {

using namespace vask;

// sendEvent delivers before it returns, so the table can be checked on the next line, and the
// event may live on the stack. The receiver is a plain QObject that does nothing with keys: what
// the table learns comes from watching the application's events. A keypad key has to spell out
// autoRepeat, since modifiers come after it.
void SendKey(QObject& target, QEvent::Type type, int qtKey, bool autoRepeat = false,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent event(type, qtKey, modifiers, QString(), autoRepeat);
    QCoreApplication::sendEvent(&target, &event);
}

TEST(KeyStateQtTest, QtKeysMapToVirtualKeys)
{
    // The keypad flag picks between two codes for the same Qt key: Key_0 gives 48 from the main
    // row and 96 from the keypad. A result of 0 means the key has no virtual key, as for Plus off
    // the keypad. Backtab shares 9 with Tab.
    const struct {
        int qtKey;
        bool keypad;
        int virtualKey;
    } cases[] = {
        {Qt::Key_A, false, 65},         {Qt::Key_Z, false, 90},         {Qt::Key_0, false, 48},
        {Qt::Key_9, false, 57},         {Qt::Key_0, true, 96},          {Qt::Key_9, true, 105},
        {Qt::Key_Plus, true, 107},      {Qt::Key_Minus, true, 109},     {Qt::Key_Plus, false, 0},
        {Qt::Key_Minus, false, 0},      {Qt::Key_F1, false, 112},       {Qt::Key_F10, false, 121},
        {Qt::Key_F24, false, 135},      {Qt::Key_Backspace, false, 8},  {Qt::Key_Tab, false, 9},
        {Qt::Key_Backtab, false, 9},    {Qt::Key_Clear, false, 12},     {Qt::Key_Return, false, 13},
        {Qt::Key_Enter, true, 13},      {Qt::Key_Shift, false, 16},     {Qt::Key_Control, false, 17},
        {Qt::Key_Alt, false, 18},       {Qt::Key_Escape, false, 27},    {Qt::Key_Muhenkan, false, 29},
        {Qt::Key_Space, false, 32},     {Qt::Key_PageUp, false, 33},    {Qt::Key_PageDown, false, 34},
        {Qt::Key_End, false, 35},       {Qt::Key_Home, true, 36},       {Qt::Key_Left, false, 37},
        {Qt::Key_Up, false, 38},        {Qt::Key_Right, false, 39},     {Qt::Key_Down, false, 40},
        {Qt::Key_Insert, false, 45},    {Qt::Key_Delete, false, 46},    {Qt::Key_Meta, false, 0},
        {Qt::Key_Exclam, false, 0},     {Qt::Key_unknown, false, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QtKeyToVirtualKey(c.qtKey, c.keypad), c.virtualKey) << std::hex << c.qtKey;
}

// Qt allows one application object at a time; the cases run in order, core application first.
TEST(KeyStateQtTest, KeyEventsOfTheApplicationFeedTheTable)
{
    // Asked before any application object exists: the query has to answer false then too.
    EXPECT_FALSE(IsKeyDown('A'));
    // The application keeps references to argc and argv, so they are declared first and outlive
    // it.
    int argc = 1;
    char name[] = "key_state_qt_test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    QObject receiver;
    EXPECT_TRUE(IsNoKeyDown());

    SendKey(receiver, QEvent::KeyPress, Qt::Key_A);
    SendKey(receiver, QEvent::KeyPress, Qt::Key_Control);
    EXPECT_TRUE(IsKeyDown('A'));
    EXPECT_TRUE(IsKeyDown(17));
    EXPECT_FALSE(IsKeyDown('B'));
    EXPECT_FALSE(IsNoKeyDown());

    // Auto-repeat arrives as release and press pairs that change nothing.
    SendKey(receiver, QEvent::KeyRelease, Qt::Key_A, true);
    // The release above carried the auto-repeat flag, so A still counts as held; the plain release
    // that follows clears it.
    EXPECT_TRUE(IsKeyDown('A'));
    SendKey(receiver, QEvent::KeyRelease, Qt::Key_A);
    SendKey(receiver, QEvent::KeyRelease, Qt::Key_Control);
    EXPECT_FALSE(IsKeyDown('A'));
    EXPECT_TRUE(IsNoKeyDown());

    // Keys that the scan leaves out: Home and F11.
    SendKey(receiver, QEvent::KeyPress, Qt::Key_Home);
    SendKey(receiver, QEvent::KeyPress, Qt::Key_F11);
    // Home is in the table under 36, yet IsNoKeyDown passes over it, so the two queries may
    // disagree.
    EXPECT_TRUE(IsKeyDown(36));
    EXPECT_TRUE(IsNoKeyDown());
    SendKey(receiver, QEvent::KeyPress, Qt::Key_Muhenkan);
    EXPECT_FALSE(IsNoKeyDown());

    // One step outside either end of the range 0 to 255; both answer false.
    EXPECT_FALSE(IsKeyDown(-1));
    EXPECT_FALSE(IsKeyDown(256));
}

TEST(KeyStateQtTest, LosingTheFocusReleasesEveryKey)
{
    int argc = 1;
    char name[] = "key_state_qt_test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    QObject receiver;
    // The case before ends with Muhenkan (29) still pressed, a key the scan does see, so this
    // fails if held keys outlast their application.
    EXPECT_TRUE(IsNoKeyDown()) << "a new application starts with an empty table";

    SendKey(receiver, QEvent::KeyPress, Qt::Key_Space);
    // The keypad modifier turns Key_5 into 96 + 5 = 101 instead of 53.
    SendKey(receiver, QEvent::KeyPress, Qt::Key_5, false, Qt::KeypadModifier);
    EXPECT_TRUE(IsKeyDown(32));
    EXPECT_TRUE(IsKeyDown(101));
    // Sent to the application object itself, with no key releases, so the focus loss alone has to
    // empty the table.
    QEvent deactivate(QEvent::ApplicationDeactivate);
    QCoreApplication::sendEvent(&app, &deactivate);
    EXPECT_FALSE(IsKeyDown(32));
    EXPECT_FALSE(IsKeyDown(101));
}

// In a GUI application the window system answers for Shift, Ctrl and Alt, so a
// modifier whose release was missed does not stay held.
TEST(KeyStateQtTest, GuiApplicationAsksTheWindowSystemForModifiers)
{
    int argc = 1;
    char name[] = "key_state_qt_test";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    QObject receiver;
    // A modifier really held on the keyboard would spoil the check of Ctrl below, so the case
    // stops here.
    ASSERT_EQ(QGuiApplication::queryKeyboardModifiers(), Qt::NoModifier);

    SendKey(receiver, QEvent::KeyPress, Qt::Key_Control);
    SendKey(receiver, QEvent::KeyPress, Qt::Key_Space);
    // The same press reads as down under a core application; here the window system reports no
    // modifier and overrules it. Space is no modifier, so its press still counts.
    EXPECT_FALSE(IsKeyDown(17));
    EXPECT_TRUE(IsKeyDown(32));
}

} // namespace
