// The central widget: its bars, the progress frame and dropped files; the
// main function of the folder's test program.
#include "tests/canvas_window/main_window_canvas.h"

#include "_manga/engine/manga_doc_holder.h"
#include "_manga/engine/manga_engine.h"
#include "canvas_window/tablet_application.h"
#include "canvas_window/widget_stroke_debug.h"
#include "canvas_window/widget_transform.h"

#include "tests/support/answer_modal.h"
#include "tests/support/window_test_main.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QProgressBar>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Time handed out by fakeClock. It moves only when a test adds to it, so the bar's delay is tested
// without waiting.
int64_t s_fakeNow = 0;

int64_t fakeClock()
{
    return s_fakeNow;
}

// gtest builds a new fixture, and with it a new central, for each test. The clock setting and
// s_fakeNow are global and outlive it, so SetUp and TearDown set them afresh.
class ProcessingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_fakeNow = 5000;
        setProcessingClock(fakeClock);
    }
    // Without this the drop tests of this program, which also call beginProcessing, would run on a
    // clock that stands still.
    void TearDown() override { setProcessingClock(nullptr); }

    // Sends one progress report through the global reportProgress; no widget is passed. The report
    // has to be taken even while the bar is hidden or the kind is unknown.
    void report(int kind, double percent, int value, int maximum, int counter)
    {
        vask::TProgressInfo info;
        info.m_kind = kind;
        info.m_percent = percent;
        info.m_current = value;
        info.m_total = maximum;
        info.m_counter = counter;
        EXPECT_TRUE(reportProgress(info));
    }

    WidgetCentral central;
};

TEST_F(ProcessingTest, BarsStartHiddenUnderTheDocumentArea)
{
    // The casts give the list one element type, as the bars are of different classes.
    for (QWidget* bar : {static_cast<QWidget*>(central.processingBar()), static_cast<QWidget*>(central.transformBar()),
                         static_cast<QWidget*>(central.meshBar()), static_cast<QWidget*>(central.timelineBar()),
                         static_cast<QWidget*>(central.strokeDebugBar())}) {
        // isHidden and not isVisible: central is never shown, so isVisible would be false for a
        // bar that is not hidden itself.
        EXPECT_TRUE(bar->isHidden());
        EXPECT_EQ(bar->parentWidget(), &central);
    }
    EXPECT_TRUE(central.acceptDrops());
    EXPECT_EQ(central.mdiArea()->viewMode(), QMdiArea::TabbedView);
}

TEST_F(ProcessingTest, BarShowsOnlyAfterTheFirstSecond)
{
    beginProcessing();
    EXPECT_TRUE(central.isProcessing());
    // From 5000 to 6000 is exactly one second, which is not yet enough. The second run begins at
    // 6000 and reports at 7200, 1200 after its start, and the bar shows.
    s_fakeNow += 1000;
    report(0, 10.0, 0, 0, 0);
    EXPECT_TRUE(central.processingBar()->isHidden());
    endProcessing();
    EXPECT_FALSE(central.isProcessing());

    beginProcessing();
    s_fakeNow += 1200;
    report(0, 10.0, 0, 0, 0);
    EXPECT_FALSE(central.processingBar()->isHidden());
    endProcessing();
    EXPECT_TRUE(central.processingBar()->isHidden());
}

TEST_F(ProcessingTest, EachKindFillsTheBar)
{
    // The rows run in order within one processing frame. 37.9 gives 37%, cut and not rounded. The
    // last kind is unknown: none of its numbers may reach the bar, so the 50 of the row before
    // stays.
    const struct {
        int kind;
        double percent;
        int value, maximum, counter;
        const char* text;
    } cases[] = {
        {1, 0.0, 3, 10, 0, "3/10"},
        {0, 37.9, 0, 0, 0, "37%"},
        {2, 0.0, 0, 0, 250, "50"},
        {7, 99.0, 9, 9, 9, "50"},
    };
    beginProcessing();
    for (const auto& c : cases) {
        report(c.kind, c.percent, c.value, c.maximum, c.counter);
        EXPECT_EQ(central.processingBar()->progressBar->text(), QLatin1String(c.text)) << c.kind;
    }
    endProcessing();
}

TEST_F(ProcessingTest, CursorBeforeComesBack)
{
    // Qt keeps override cursors on a stack. endProcessing must take off just the wait cursor, so
    // that the cross cursor below it shows again.
    QApplication::setOverrideCursor(Qt::CrossCursor);
    beginProcessing();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    endProcessing();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::CrossCursor);
    // Takes off the test's own cursor, which would otherwise stay set for the whole application.
    QApplication::restoreOverrideCursor();
}

QList<QUrl> threeFiles()
{
    // The space in the second name is percent-encoded in a URL, so this file shows whether the
    // path arrives decoded.
    return {QUrl::fromLocalFile(QStringLiteral("/tmp/a.png")), QUrl::fromLocalFile(QStringLiteral("/tmp/b c.png")),
            QUrl::fromLocalFile(QStringLiteral("/tmp/d.png"))};
}

TEST(DropTest, FilesOpenWhileDocumentSlotsAreFree)
{
    vask::CMangaEngine* engine = vask::GetMangaEngine();
    std::vector<vask::CMangaDocHolder*> taken;
    // Fills the slots up to the engine's limit, whatever that is. Releasing two then leaves room
    // for exactly two of the three files.
    while (engine->CanOpenDocument())
        taken.push_back(engine->OpenDocument());
    ASSERT_GE(taken.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        engine->ReleaseDocument(taken.back());
        taken.pop_back();
    }
    QStringList opened;
    // The result counts the files left over: 3 dropped, 2 slots, so 1. The callback must really
    // open a document, since that is what uses up a slot between files.
    EXPECT_EQ(1, openDroppedFiles(threeFiles(), [&](const QString& path) {
                  opened << path;
                  taken.push_back(engine->OpenDocument());
              }));
    EXPECT_EQ(opened, (QStringList{QStringLiteral("/tmp/a.png"), QStringLiteral("/tmp/b c.png")}));
    for (vask::CMangaDocHolder* holder : taken)
        engine->ReleaseDocument(holder);
}

// A drop of the data on the central widget; whether it was taken.
bool drop(WidgetCentral* central, QMimeData* data)
{
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(central, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    // Cleared first, so an accepted event afterwards can only come from the widget's own handling.
    dropped.ignore();
    QCoreApplication::sendEvent(central, &dropped);
    return dropped.isAccepted();
}

TEST(DropTest, TextAndDropsWhileProcessingAreLeftAlone)
{
    theWindowHost();
    WidgetCentral central;
    QMimeData text;
    // The text reads like a file URL but is set as plain text, not as a URL list, so the drop must
    // not be taken.
    text.setText(QStringLiteral("file:///tmp/a.png"));
    EXPECT_FALSE(drop(&central, &text));

    QMimeData files;
    files.setUrls(threeFiles());
    // The same data is refused inside the frame and taken after endProcessing, so the frame alone
    // makes the difference.
    beginProcessing();
    EXPECT_FALSE(drop(&central, &files));
    endProcessing();
    // The files do not exist: each is reported.
    MessageBoxesAnswered answered;
    EXPECT_TRUE(drop(&central, &files));
    EXPECT_EQ(answered.m_texts.size(), 3);
}

// Files that find no free document slot are not left out silently.
TEST(DropTest, FilesBeyondTheFreeDocumentSlotsAreCounted)
{
    theWindowHost();
    WidgetCentral central;
    vask::CMangaEngine* engine = vask::GetMangaEngine();
    std::vector<vask::CMangaDocHolder*> taken;
    while (engine->CanOpenDocument())
        taken.push_back(engine->OpenDocument());
    QMimeData files;
    files.setUrls(threeFiles());
    {
        MessageBoxesAnswered answered;
        EXPECT_TRUE(drop(&central, &files));
        // The message need not be there when the drop returns, so events are processed until it
        // comes, for at most 30 seconds. One message stands for all three files.
        EXPECT_TRUE(QTest::qWaitFor([&answered] { return !answered.m_texts.isEmpty(); }, 30000));
        ASSERT_EQ(answered.m_texts.size(), 1);
        EXPECT_TRUE(answered.m_texts[0].contains(QStringLiteral("3 of the 3 files"))) << answered.m_texts[0].toStdString();
    }
    for (vask::CMangaDocHolder* holder : taken)
        engine->ReleaseDocument(holder);
}

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests<TabletApplication>(argc, argv);
}
