// test-program: own (makes its own Qt application object, one per process)
#include "_manga/core/wait_cursor.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>

#include <gtest/gtest.h>

#include <thread>

// The offscreen platform plugin of Qt 5 never frees its screen objects; those leaks are
// Qt's own, not the cursor code's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\nleak:libQt5Gui.so\nleak:libQt5Core.so\n";
}

namespace {

using namespace vask;

// Qt allows one application object at a time, so the cases without a GUI application run
// first (tests of a file run in order).
TEST(WaitCursorTest, DoesNothingWithoutAGuiApplication)
{
    EXPECT_EQ(BeginWaitCursor(), NO_CURSOR_CHANGE);
    EndWaitCursor(NO_CURSOR_CHANGE);

    int argc = 1;
    char name[] = "wait_cursor_test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    EXPECT_EQ(BeginWaitCursor(), NO_CURSOR_CHANGE);
    EndWaitCursor(NO_CURSOR_CHANGE);
}

Qt::CursorShape OverrideShape()
{
    const QCursor* cursor = QApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::ArrowCursor;
}

TEST(WaitCursorTest, NestedPairsRestoreWhatTheyFound)
{
    int argc = 1;
    char name[] = "wait_cursor_test";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);

    const TCursorHandle outer = BeginWaitCursor();
    EXPECT_EQ(OverrideShape(), Qt::WaitCursor);
    const TCursorHandle inner = BeginWaitCursor();
    EXPECT_EQ(OverrideShape(), Qt::WaitCursor);
    EndWaitCursor(inner);
    EXPECT_EQ(OverrideShape(), Qt::WaitCursor);
    EndWaitCursor(outer);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // An outer end also takes back an inner wait cursor that was never ended.
    const TCursorHandle first = BeginWaitCursor();
    BeginWaitCursor();
    EndWaitCursor(first);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EndWaitCursor(first);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Another thread may not touch the GUI's cursor.
    TCursorHandle fromWorker = 0;
    std::thread worker([&] { fromWorker = BeginWaitCursor(); });
    worker.join();
    EXPECT_EQ(fromWorker, NO_CURSOR_CHANGE);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
