// test-program: own (makes its own Qt application object, one per process)
#include "canvas_dialogs/dialog_bench.h"
#include "canvas_dialogs/dialog_debug.h"
#include "host/debug_log.h"
#include "host/tool_windows.h"

#include <QApplication>
#include <QCheckBox>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <thread>

// The writers share process-wide state: the windows, which each test makes
// as it needs them and which are gone again when it ends, and the line
// counter, which only ever grows.
namespace {

class DebugLogTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Deleting null does nothing, so a test that opened no window needs no check here. The
        // next test relies on both accessors returning null again.
        delete debugLogWindow();
        delete benchLogWindow();
    }
    // The number of the last line of the log.
    static int lastLineNumber(const DialogDebug* window)
    {
        // The $ ties the match to the end of the text and [^\n]* keeps it within one line, so a
        // log ending in "[13] wm on" and a newline gives 13.
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("\\[(\\d+)\\] [^\n]*\n$")).match(window->logText());
        // A fatal assertion cannot be used in a function that returns a value. Without a match the
        // failure is recorded and toInt() on the empty capture gives 0.
        EXPECT_TRUE(match.hasMatch()) << window->logText().toStdString();
        return match.captured(1).toInt();
    }
};

TEST_F(DebugLogTest, WritersDoNothingWithoutTheWindows)
{
    debugLog(QStringLiteral("lost"));
    setDebugLabel(0, QStringLiteral("lost"));
    benchLog(QStringLiteral("lost"));
    // Writing and asking for visibility do not create a window.
    EXPECT_EQ(debugLogWindow(), nullptr);
    EXPECT_FALSE(isDebugLogVisible());
    EXPECT_EQ(benchLogWindow(), nullptr);
    EXPECT_FALSE(isBenchLogVisible());
    EXPECT_FALSE(isBrushScriptEditorVisible());
    EXPECT_FALSE(isOnionPlayWindowVisible());
    EXPECT_FALSE(isDebug2WindowVisible());
}

TEST_F(DebugLogTest, ShowingTwiceMakesOneTitledWindow)
{
    showDebugLog();
    DialogDebug* window = debugLogWindow();
    ASSERT_NE(window, nullptr);
    showDebugLog();
    EXPECT_EQ(debugLogWindow(), window);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Debug Log"));
    EXPECT_TRUE(isDebugLogVisible());
    EXPECT_EQ(window->labelText(0), QStringLiteral("---"));
}

TEST_F(DebugLogTest, LinesAreNumberedOnlyWhenWritten)
{
    showDebugLog();
    debugLog(QStringLiteral("counted"));
    // The counter runs on through the whole process, so the test reads where it stands and expects
    // offsets from there.
    const int counted = lastLineNumber(debugLogWindow());
    // A line dropped while no window exists takes no number.
    delete debugLogWindow();
    debugLog(QStringLiteral("lost"));
    showDebugLog();
    DialogDebug* window = debugLogWindow();
    ASSERT_NE(window, nullptr);
    debugLog(QStringLiteral("first"));
    // The two check boxes work apart: this one stops debugLog() lines, while window messages stay
    // out until their own box is checked.
    window->m_addLog->setChecked(false);
    debugLog(QStringLiteral("unchecked"));
    debugWmLog(QStringLiteral("wm off"));
    window->m_addWMLog->setChecked(true);
    debugWmLog(QStringLiteral("wm on"));
    window->m_addLog->setChecked(true);
    window->hide();
    EXPECT_FALSE(isDebugLogVisible());
    debugLog(QStringLiteral("hidden"));
    window->show();
    debugLog(QStringLiteral("second"));
    // If counted is 7, the lines are 8, 9 and 10. The unchecked, switched-off and hidden lines
    // took no number, so there is no gap.
    EXPECT_EQ(window->logText(), QStringLiteral("[%1] first\n\n[%2] wm on\n\n[%3] second\n")
                                     .arg(counted + 1)
                                     .arg(counted + 2)
                                     .arg(counted + 3));
}

TEST_F(DebugLogTest, LabelsTakeIndexesZeroToEightAlsoWhenHidden)
{
    showDebugLog();
    DialogDebug* window = debugLogWindow();
    ASSERT_NE(window, nullptr);
    window->hide();
    // Unlike log lines, labels are written to a hidden window. Indexes 9 and -1 lie outside the
    // range and are ignored.
    setDebugLabel(8, QStringLiteral("eight"));
    setDebugLabel(9, QStringLiteral("nine"));
    setDebugLabel(-1, QStringLiteral("minus"));
    EXPECT_EQ(window->labelText(8), QStringLiteral("eight"));
    EXPECT_EQ(window->labelText(0), QStringLiteral("---"));
    // The rate is 1000 divided by the time: 16 ms gives 62.5, shown as 62, and 3 ms gives 333. A
    // time of 0 shows 0 fps instead of dividing by zero.
    setDebugTimeLabel(0, QStringLiteral("mousePress"), 16);
    EXPECT_EQ(window->labelText(0), QStringLiteral("mousePress: 16 ms -> 62 fps"));
    setDebugTimeLabel(4, QStringLiteral("OS Paint"), 0);
    EXPECT_EQ(window->labelText(4), QStringLiteral("OS Paint: 0 ms -> 0 fps"));
    setDebugTimeLabel(5, QStringLiteral("App Paint"), 3);
    EXPECT_EQ(window->labelText(5), QStringLiteral("App Paint: 3 ms -> 333 fps"));
}

TEST_F(DebugLogTest, StopwatchWritesElapsedMillisecondsToTheBenchmarkLog)
{
    // The stopwatch can be used without a window; its result is then dropped.
    benchBegin();
    benchEnd(QStringLiteral("no window: "));
    showBenchLog();
    DialogBench* window = benchLogWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Benchmark Log"));
    window->onClear(false);  // the window starts with its system report
    benchBegin();
    // Starts at a value no measurement gives, so the check below shows that benchEndMs() stored
    // one.
    int elapsed = -1;
    benchEndMs(QStringLiteral("Gaussian Blur: "), &elapsed);
    EXPECT_GE(elapsed, 0);
    // The time differs from run to run, so the expected text is built from the number handed back.
    EXPECT_EQ(window->logText(), QStringLiteral("Gaussian Blur: ") + QString::number(elapsed) + QStringLiteral(" [ms]"));
    window->hide();
    benchLog(QStringLiteral("hidden"));
    EXPECT_FALSE(window->logText().contains(QStringLiteral("hidden")));
}

// A canvas thread's callback may write the log: the window thread writes its
// lines and labels, in order, when its event loop next runs.
TEST_F(DebugLogTest, WritersOnAnotherThreadHandTheirTextToTheWindowThread)
{
    showDebugLog();
    DialogDebug* window = debugLogWindow();
    ASSERT_NE(window, nullptr);
    window->onClear(false);
    // The worker is joined before the checks, so its three calls have returned. The window is
    // still unchanged because this thread has not run its event loop yet, and not because of a
    // race.
    std::thread([] {
        debugLog(QStringLiteral("one"));
        debugLog(QStringLiteral("two"));
        setDebugLabel(3, QStringLiteral("from the worker"));
    }).join();
    EXPECT_EQ(window->logText(), QString());
    EXPECT_NE(window->labelText(3), QStringLiteral("from the worker"));
    QCoreApplication::processEvents();
    // Both anchors are needed: they show that the log holds these two lines alone, in the order
    // written, whatever their numbers are.
    EXPECT_TRUE(window->logText().contains(QRegularExpression(QStringLiteral("^\\[\\d+\\] one\n\n\\[\\d+\\] two\n$"))))
        << window->logText().toStdString();
    EXPECT_EQ(window->labelText(3), QStringLiteral("from the worker"));
}

} // namespace

int main(int argc, char** argv)
{
    // Kept until exit, as the program keeps its application object.
    static QApplication* app = new QApplication(argc, argv);
    Q_UNUSED(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
