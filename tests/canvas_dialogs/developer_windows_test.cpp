// test-program: own (makes its own Qt application object, one per process)
// The developer windows: the debug log's reports, the benchmark window's
// controls and line helpers, the About box's hidden entries and the last
// raw input window. The windows are process-wide singletons: each test
// makes the one it uses when it does not exist yet, so that it runs alone
// as it runs after the others.
#include "tests/canvas_window/main_window_canvas.h"
#include "_manga/core/parallel.h"
#include "_manga/core/profiling.h"
#include "_manga/core/ui_scale.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "host/debug_log.h"
#include "host/tool_windows.h"
#include "dialogs/dialog_about.h"
#include "canvas_dialogs/dialog_bench.h"
#include "canvas_dialogs/dialog_debug.h"
#include "canvas_dialogs/dialog_debug2.h"
#include "dialogs/dialog_last_stroke.h"
#include "tests/support/answer_modal.h"
#include "tests/support/window_test_main.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

// Records the addresses the program asks the desktop to open.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    // The handler is registered by slot name, so Qt finds "open" through the meta-object: the
    // class needs Q_OBJECT, the slot section and the .moc include at the end of the file. While a
    // catcher lives, file addresses land in m_urls and no file manager is started.
    UrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    // Qt keeps the plain object pointer, so the handler has to go before the object does;
    // otherwise the next file address opened would be sent to a destroyed catcher.
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    std::vector<QUrl> m_urls;

public Q_SLOTS:
    void open(const QUrl& url) { m_urls.push_back(url); }
};

namespace {

// Empty parts are kept, and the line counts in the tests rely on it: "a\n" gives two entries, the
// second one empty, and an empty text gives one empty entry, not an empty list.
QStringList lines(const QString& text)
{
    return text.split(QLatin1Char('\n'));
}

// The lines the benchmark window gained while the action ran.
template <typename TAction>
QStringList addedBenchLines(DialogBench* bench, TAction action)
{
    // The old line count serves as the index of the first new line: a log "a\nb" counts 2, and
    // after "c" is appended mid(2) gives {"c"}. This holds while the action appends to a log that
    // already has text; an action that cleared the log would make the index meaningless.
    const int before = lines(bench->logText()).size();
    action();
    return lines(bench->logText()).mid(before);
}

// The show call comes first because the getter beside it just reports the window and cannot be
// relied on to have one before that. Tests get a visible window, which matters as a hidden
// benchmark window takes no lines.
DialogBench* shownBench()
{
    showBenchLog();
    return benchLogWindow();
}

DialogDebug* shownDebug()
{
    showDebugLog();
    return debugLogWindow();
}

TEST(DeveloperWindowsTest, HelpMenuMakesUntitledWindowsAndToggles)
{
    // Called for its effect, with the result dropped: the main window has to be there before its
    // commands can be run by name.
    theWindowHost();
    // As at the program's start: no debug log window made yet.
    if (DialogDebug* made = debugLogWindow()) {
        // With a window left from an earlier test, the first command below would toggle that one
        // instead of making its own, and the checks on a new window would prove nothing.
        made->hide();
        delete made;
    }
    EXPECT_TRUE(runWindowCommand("onHelpDebugDialog"));
    DialogDebug* debug = debugLogWindow();
    ASSERT_NE(debug, nullptr);
    EXPECT_TRUE(debug->isVisible());
    EXPECT_TRUE(debug->windowTitle().isEmpty());
    // The profile timer follows the window's visibility: the first command turns it on with the
    // window and the second turns it off again.
    EXPECT_TRUE(vask::GetProfileTimer().IsEnabled());
    EXPECT_TRUE(runWindowCommand("onHelpDebugDialog"));
    EXPECT_FALSE(debug->isVisible());
    EXPECT_FALSE(vask::GetProfileTimer().IsEnabled());
    EXPECT_TRUE(runWindowCommand("onHelpDebugDialog"));
    // Hiding does not destroy the window: the third command brings back the same object, so
    // pointers to it stay good across toggles.
    EXPECT_EQ(debugLogWindow(), debug);
    EXPECT_EQ(debug->sizeHint(), QSize(vask::ScaleUI(300), vask::ScaleUI(500)));
}

TEST(DeveloperWindowsTest, DebugLogNumbersLinesAndFormatsTimings)
{
    DialogDebug* debug = shownDebug();
    ASSERT_NE(debug, nullptr);
    debug->onClear(false);
    debugLog(QStringLiteral("text"));
    const QStringList first = lines(debug->logText());
    // debugLog ends its line with a newline, so a single message splits into the text and an empty
    // entry. The text in brackets before the message varies and is therefore matched by its two
    // ends.
    ASSERT_GE(first.size(), 2);
    EXPECT_TRUE(first[0].startsWith(QLatin1Char('[')));
    EXPECT_TRUE(first[0].endsWith(QStringLiteral("] text")));
    EXPECT_EQ(first[1], QString());
    debug->setLabelTiming(2, QStringLiteral("name"), 3);
    // The rate is 1000 divided by the milliseconds, cut to a whole number: 1000 / 3 gives 333. A
    // time of 0 ms is shown as 0 fps instead of being divided by.
    EXPECT_EQ(debug->labelText(2), QStringLiteral("name: 3 ms -> 333 fps"));
    debug->setLabelTiming(2, QStringLiteral("name"), 0);
    EXPECT_EQ(debug->labelText(2), QStringLiteral("name: 0 ms -> 0 fps"));
    // Index 9 has no label behind it. Setting it is ignored and reading it back gives an empty
    // text, so callers may pass an index out of range.
    debug->setLabelTiming(9, QStringLiteral("name"), 3);
    EXPECT_EQ(debug->labelText(9), QString());
    debug->onClear(false);
    debug->appendTiming(QStringLiteral("step"), 12);
    // Unlike debugLog, appendTiming puts no number in front and no newline behind, so the whole
    // log can be compared.
    EXPECT_EQ(debug->logText(), QStringLiteral("step: 12 ms"));
}

TEST(DeveloperWindowsTest, InformationWithoutCanvasWritesTheScreenLinesOnly)
{
    closeMainCanvases();
    DialogDebug* debug = shownDebug();
    debug->onClear(false);
    debug->onInfo(false);
    const QStringList got = lines(debug->logText());
    // Two lines are written; the third entry is the empty rest after the last newline.
    ASSERT_EQ(got.size(), 3);
    EXPECT_TRUE(got[0].startsWith(QStringLiteral("logicalDotsPerInchX: ")));
    // The scale is written with up to six significant digits and no trailing zeros, so 1.0 appears
    // as "1" and 1.25 as "1.25".
    EXPECT_EQ(got[1], QStringLiteral("UIMag: ") + QString::number(vask::GetUIScale(), 'g', 6));
    EXPECT_EQ(got[2], QString());
    debug->onClear(false);
    debug->onMemory(false);
    EXPECT_EQ(debug->logText(), QString());
}

TEST(DeveloperWindowsTest, InformationListsTheLayerAndTheBitmapLayerBounds)
{
    WidgetCanvas* canvas = openMainCanvas(64, 48);
    DialogDebug* debug = shownDebug();
    debug->onClear(false);
    debug->onInfo(false);
    QStringList got = lines(debug->logText());
    ASSERT_GE(got.size(), 9);
    // Entries 0 to 2 belong to the screen part, so the layer part begins at 3. It gives the
    // document size and the layer's line, and for a bitmap layer a second "0: [" line with a blank
    // one after it, then the two sums.
    EXPECT_EQ(got[3], QStringLiteral("Layer - 64 * 48 / 0,0"));
    EXPECT_TRUE(got[4].startsWith(QStringLiteral("0: [")));
    EXPECT_TRUE(got[5].startsWith(QStringLiteral("0: [")));
    EXPECT_EQ(got[6], QString());
    EXPECT_TRUE(got[7].startsWith(QStringLiteral("sum1: ")));
    EXPECT_TRUE(got[8].startsWith(QStringLiteral("sum2: ")));

    // A document of a pen layer alone has no bitmap layer to time.
    theWindowHost();
    EXPECT_TRUE(runWindowCommand("onLayerAddPen"));
    vask::CMangaDoc* doc = canvas->mangaCanvas()->GetDoc();
    ASSERT_EQ(doc->GetLayerCount(), 2);
    // The new document's bitmap layer sits at index 0. It is made current so that the remove
    // command takes it and leaves the pen layer, which the IsRaster check then confirms.
    doc->SetCurrentLayer(0);
    EXPECT_TRUE(runWindowCommand("onLayerRemove"));
    ASSERT_EQ(doc->GetLayerCount(), 1);
    ASSERT_FALSE(doc->GetLayer(0)->IsRaster());
    debug->onClear(false);
    debug->onInfo(false);
    got = lines(debug->logText());
    // Without a bitmap layer the second "0: [" line and the blank one are missing, and both sums
    // stay at 0. The heading and the sums make entries 3 to 5, six in all.
    ASSERT_EQ(got.size(), 6);
    EXPECT_TRUE(got[3].startsWith(QStringLiteral("Layer - ")));
    EXPECT_EQ(got[4], QStringLiteral("sum1: 0"));
    EXPECT_EQ(got[5], QStringLiteral("sum2: 0"));
    closeMainCanvases();
}

TEST(DeveloperWindowsTest, MemoryAndMipTilesNeedACanvasAndOpenTheDebugFolder)
{
    // The catcher has to exist before the first dump; otherwise the address would go to the
    // desktop and open a real folder.
    UrlCatcher catcher;
    DialogDebug* debug = shownDebug();
    // This call expects that no canvas is open, so a test that opens one has to close it before it
    // ends.
    debug->onExportMipTiles(false);
    EXPECT_TRUE(catcher.m_urls.empty());
    openMainCanvas(64, 48);
    debug->onClear(false);
    debug->onMemory(false);
    const QStringList got = lines(debug->logText());
    ASSERT_GE(got.size(), 4);
    // The blank second entry separates the layer line from the rest of the report, whose figures
    // vary and are not compared.
    EXPECT_TRUE(got[0].startsWith(QStringLiteral("[L] ")));
    EXPECT_EQ(got[1], QString());
    EXPECT_EQ(got.last(), QString());
    debug->onExportMipTiles(false);
    ASSERT_EQ(catcher.m_urls.size(), 1u);
    EXPECT_EQ(catcher.m_urls[0], QUrl::fromLocalFile(AppContext::instance()->m_debugFolder));
    closeMainCanvases();
}

// A second, placed view of the canvas window's document.
std::unique_ptr<WidgetCanvas> anotherViewOf(WidgetCanvas* canvas)
{
    // Both widgets get the same document holder, so a press in one is a press on the document of
    // the other. The new one has no parent to place it, hence the size, the placed flag and the
    // layout call made by hand.
    auto other = std::make_unique<WidgetCanvas>(nullptr, canvas->mangaCanvas()->GetHolder());
    other->resize(420, 320);
    other->placed = true;
    other->updateLayout();
    return other;
}

// The memory report reads the layers and the undo history that a stroke
// writes: while another view of the document has a press under way it
// writes nothing; after the release it reports.
TEST(DeveloperWindowsTest, MemoryWaitsWhileAnotherViewOfTheDocumentDraws)
{
    WidgetCanvas* canvas = openMainCanvas(64, 48);
    std::unique_ptr<WidgetCanvas> other = anotherViewOf(canvas);
    DialogDebug* debug = shownDebug();
    debug->onClear(false);
    // The press goes to the second view while the question below goes to the first: what blocks
    // the report is the state of the document, not that of the view being asked.
    other->mangaCanvas()->PenDown(10, 10, vask::TPenState(), -1, vask::kContactMouse);
    ASSERT_TRUE(canvas->isDocumentDrawing());
    debug->onMemory(false);
    EXPECT_EQ(debug->logText(), QString());
    other->mangaCanvas()->PenUp(10, 10, vask::TPenState(), -1, vask::kContactMouse);
    ASSERT_FALSE(canvas->isDocumentDrawing());
    debug->onMemory(false);
    EXPECT_TRUE(debug->logText().startsWith(QStringLiteral("[L] ")));
    // The second view shares the document holder, so it is destroyed before the canvas window's
    // own view is closed.
    other.reset();
    closeMainCanvases();
}

// The dumps of the view's tile cache and of the layer's tiles read what a
// stroke writes: while another view of the document has a press under way
// they write and open nothing; after the release they open the debug folder.
TEST(DeveloperWindowsTest, TileDumpsWaitWhileAnotherViewOfTheDocumentDraws)
{
    UrlCatcher catcher;
    WidgetCanvas* canvas = openMainCanvas(64, 48);
    std::unique_ptr<WidgetCanvas> other = anotherViewOf(canvas);
    DialogDebug* debug = shownDebug();
    // A separate instance on the stack, apart from the window that the Help menu toggles, so this
    // test leaves that one's visibility alone.
    DialogDebug2 debug2(nullptr);
    // The two lambdas have different types, so std::function is needed to hold them in one array
    // and to put both dumps through the same press and release.
    const std::function<void()> dumps[] = {[debug] { debug->onExportMipTiles(false); },
                                           [&debug2] { debug2.onButton0(false); }};
    for (const auto& dump : dumps) {
        // Emptied for each dump, so that the single address counted at the end of a round comes
        // from that round.
        catcher.m_urls.clear();
        other->mangaCanvas()->PenDown(10, 10, vask::TPenState(), -1, vask::kContactMouse);
        ASSERT_TRUE(canvas->isDocumentDrawing());
        dump();
        EXPECT_TRUE(catcher.m_urls.empty());
        other->mangaCanvas()->PenUp(10, 10, vask::TPenState(), -1, vask::kContactMouse);
        ASSERT_FALSE(canvas->isDocumentDrawing());
        dump();
        EXPECT_EQ(catcher.m_urls.size(), 1u);
    }
    other.reset();
    closeMainCanvases();
}

TEST(DeveloperWindowsTest, BenchLineHelpers)
{
    DialogBench* bench = shownBench();
    ASSERT_NE(bench, nullptr);
    EXPECT_EQ(bench->windowTitle(), QStringLiteral("Benchmark Log"));
    // The figure is a divided by b: 300 / 100 gives x3 and 250 / 100 gives x2.5. With b at 0 there
    // is no ratio and no line is written, as happens when a timed run took less than a
    // millisecond.
    const struct {
        unsigned a, b;
        QStringList expected;
    } cases[] = {
        {300, 100, {QStringLiteral("Improvement: x3")}},
        {250, 100, {QStringLiteral("Improvement: x2.5")}},
        {250, 0, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(addedBenchLines(bench, [&] { benchImprovement(QString(), c.a, c.b); }), c.expected);
    // The prefix is put in front as it stands, so it has to bring its own trailing space.
    EXPECT_EQ(addedBenchLines(bench, [] { benchImprovement(QStringLiteral("UV_RASTER_MIP "), 2, 1); }),
              QStringList{QStringLiteral("UV_RASTER_MIP Improvement: x2")});
    const QString rule(32, QLatin1Char('='));
    // A header is four lines: a blank one, a rule of 32 signs, the title and the rule again. Other
    // tests build on this when they look for the title at entry 2 and the first result at entry 4.
    EXPECT_EQ(addedBenchLines(bench, [] { benchHeader(QStringLiteral("[X]")); }),
              (QStringList{QString(), rule, QStringLiteral("[X]"), rule}));
    bench->hide();
    // A hidden window takes no lines. The log still ends with the header's rule here; had the line
    // been written, it would end with "x3".
    benchImprovement(QString(), 3, 1);
    bench->show();
    EXPECT_FALSE(bench->logText().endsWith(QStringLiteral("x3")));
}

TEST(DeveloperWindowsTest, BenchWindowReportsTheMachineAndOffersThreadCounts)
{
    DialogBench* bench = shownBench();
    ASSERT_NE(bench, nullptr);
    // The count in the label is held between 1 and 16: 0 is shown as 1, and 64 is shown as 16.
    EXPECT_EQ(defaultThreadItem(0), QStringLiteral("Default (1)"));
    EXPECT_EQ(defaultThreadItem(1), QStringLiteral("Default (1)"));
    EXPECT_EQ(defaultThreadItem(8), QStringLiteral("Default (8)"));
    EXPECT_EQ(defaultThreadItem(64), QStringLiteral("Default (16)"));
    // The default entry stands at index 0 and is followed by 1 to 16 threads, so an index above 0
    // is also its thread count. Reordering the list would break that link.
    ASSERT_EQ(bench->m_threadCombo->count(), 17);
    EXPECT_EQ(bench->m_threadCombo->itemText(16), QStringLiteral("16 Threads"));
    ASSERT_EQ(bench->m_benchCombo->count(), 13);
    EXPECT_EQ(bench->m_benchCombo->itemText(12), QStringLiteral("Text Render Cache"));

    // A new window writes the system report before anything else.
    DialogBench fresh(nullptr);
    // The shared window's log already holds other tests' lines, so a window made just for this
    // test is read, where the report starts at entry 0.
    const QStringList report = lines(fresh.logText());
    EXPECT_EQ(report[0], QString::number(std::max(1, QThread::idealThreadCount())) + QStringLiteral(" Threads CPU"));
    EXPECT_EQ(report[1], QString());
    EXPECT_TRUE(report.contains(QStringLiteral("UI FontFamily: ") + QApplication::font().family()));
    // The values depend on the machine, so these checks ask just that a line with the label is
    // there once.
    EXPECT_EQ(report.filter(QStringLiteral("MAC Address: ")).size(), 1);
    EXPECT_EQ(report.filter(QStringLiteral("TotalPhys: ")).size(), 1);
    EXPECT_EQ(report.filter(QStringLiteral(" px ( HORZRES,VERTRES )")).size(), 1);
    EXPECT_TRUE(report.filter(QStringLiteral("DisplayProfile: ")).size() == 1);

    // Read before the list is touched: choosing the default entry has to bring back this count,
    // whatever it is on the machine.
    const int threads = vask::GetThreadCount();
    bench->m_threadCombo->setCurrentIndex(2);
    EXPECT_EQ(vask::GetThreadCount(), 2);
    bench->m_threadCombo->setCurrentIndex(0);
    EXPECT_EQ(vask::GetThreadCount(), threads);
}

TEST(DeveloperWindowsTest, BenchListRunsEachChoiceOnceAndExecuteRepeatsIt)
{
    DialogBench* bench = shownBench();
    const QString header = QStringLiteral("[push CBrushInfo]");
    // A combo box reports a change just when its index really changes. Starting from 0 makes sure
    // that the choice below counts as one, even if an earlier run left the list elsewhere. Entry 0
    // itself runs nothing.
    bench->m_benchCombo->setCurrentIndex(0);
    EXPECT_TRUE(addedBenchLines(bench, [bench] { bench->onComboFunc(0); }).isEmpty());
    QStringList got = addedBenchLines(bench, [bench] { bench->m_benchCombo->setCurrentIndex(DialogBench::kPushBrushInfo); });
    EXPECT_EQ(got.filter(header).size(), 1);
    EXPECT_EQ(got.filter(QStringLiteral("CBrushInfo: ")).size(), 4);
    // The same index again is no change, so nothing runs. Repeating a benchmark takes the Execute
    // button, which runs the current choice.
    got = addedBenchLines(bench, [bench] { bench->m_benchCombo->setCurrentIndex(DialogBench::kPushBrushInfo); });
    EXPECT_TRUE(got.isEmpty());
    got = addedBenchLines(bench, [bench] { QTest::mouseClick(bench->m_execute, Qt::LeftButton); });
    ASSERT_FALSE(got.isEmpty());
    EXPECT_EQ(got[0], QString());
    EXPECT_EQ(got.filter(header).size(), 1);
    // Back to the entry that runs nothing, so the shared window keeps no benchmark chosen.
    bench->m_benchCombo->setCurrentIndex(0);
}

TEST(DeveloperWindowsTest, CanvasBenchmarksWithoutCanvas)
{
    closeMainCanvases();
    DialogBench* bench = shownBench();
    // The loop takes for granted that the values from kRasterize to kMergeView follow one another
    // and that each needs a canvas. A new benchmark placed between them that works without a
    // canvas would fail here.
    for (int index = DialogBench::kRasterize; index <= DialogBench::kMergeView; ++index)
        EXPECT_EQ(addedBenchLines(bench, [bench, index] { bench->onComboFunc(index); }),
                  QStringList{QStringLiteral("No Active Canvas")})
            << index;
    // These slots are called directly through member pointers. Without a canvas they return before
    // writing even the header, whereas the list's choices above write a message.
    const std::vector<void (DialogBench::*)(bool)> quiet = {
        &DialogBench::onUpdateView, &DialogBench::onUpdateViewDirty, &DialogBench::onUpdateViewDirty2,
        &DialogBench::onViewCache,  &DialogBench::onOnUpdate,        &DialogBench::onVector};
    for (auto slot : quiet)
        EXPECT_TRUE(addedBenchLines(bench, [bench, slot] { (bench->*slot)(false); }).isEmpty());
}

TEST(DeveloperWindowsTest, FillWritesItsFourPhases)
{
    DialogBench* bench = shownBench();
    // The switch is off beforehand to show that the benchmark leaves it as it was, not simply on.
    vask::SetMultiThread(false);
    const QStringList got = addedBenchLines(bench, [bench] { bench->onComboFunc(DialogBench::kFill32); });
    EXPECT_FALSE(vask::IsMultiThread());
    // Turned on again before the ASSERT, which would leave the test at once and hand the changed
    // switch to the tests after it.
    vask::SetMultiThread(true);
    // Four header lines and four phases, which is why the phases are read from entry 4.
    ASSERT_EQ(got.size(), 8);
    EXPECT_EQ(got[2], QStringLiteral("[Fill CImageTile32]"));
    const char* const labels[] = {"Fill Once: ", "PixelSet: ", "PixelSetDA: ", "Fill Copy (CachePush/Pop): "};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(got[4 + i].startsWith(QLatin1String(labels[i])) && got[4 + i].endsWith(QStringLiteral(" [ms]")))
            << got[4 + i].toStdString();
    }
}

TEST(DeveloperWindowsTest, PixelSetGetWritesItsGroups)
{
    DialogBench* bench = shownBench();
    const QStringList got = addedBenchLines(bench, [bench] { bench->onComboFunc(DialogBench::kPixelSetGet); });
    // The header's four lines are skipped and each line is cut at its first ": ", which drops the
    // timings. The size line has no such mark and stays whole, and blank lines are kept because
    // they divide the groups.
    QStringList labels;
    for (const QString& line : got.mid(4))
        labels << (line.isEmpty() ? QString() : line.section(QStringLiteral(": "), 0, 0));
    EXPECT_EQ(labels, (QStringList{QStringLiteral("5000 * 5000 px, 5 times"), QString(), QStringLiteral("Set (Tiled)"),
                                   QStringLiteral("Set (Tiled/Cache)"), QStringLiteral("Set (Tiled/DrawXLine)"), QString(),
                                   QStringLiteral("Set (Plain)"), QStringLiteral("Set (Plain/Ptr)"), QString(),
                                   QStringLiteral("Get (Tiled)"), QStringLiteral("Get (Tiled/Cache)"), QString(),
                                   QStringLiteral("Get (Plain)"), QStringLiteral("Get (Plain/Ptr)")}));
}

TEST(DeveloperWindowsTest, TextCacheServesTheRepeatedTexts)
{
    DialogBench* bench = shownBench();
    const QStringList got = addedBenchLines(bench, [bench] { bench->onComboFunc(DialogBench::kTextRenderCache); });
    // This benchmark writes no header, so its results start at entry 0.
    ASSERT_EQ(got.size(), 5);
    EXPECT_TRUE(got[0].startsWith(QStringLiteral("TextRender 1000 times: ")));
    EXPECT_TRUE(got[1].startsWith(QStringLiteral("TextRenderCache 1000 times: ")));
    // The first pass has a fixed result: 990 of 1000 are counted as cached, which leaves ten. The
    // overflow pass below is checked by its label alone, without a number.
    EXPECT_EQ(got[2], QStringLiteral("Cached Count: 990"));
    EXPECT_TRUE(got[3].startsWith(QStringLiteral("TextRenderCache (Overflow) 1000 times: ")));
    EXPECT_TRUE(got[4].startsWith(QStringLiteral("Cached Count: ")));
}

TEST(DeveloperWindowsTest, RotateStepsHalveAndTheSwitchComesBack)
{
    DialogBench* bench = shownBench();
    // The order matters to later tests: the round with the switch on comes last, so the test ends
    // with multithreading on.
    for (const bool multi : {false, true}) {
        vask::SetMultiThread(multi);
        const QStringList got = addedBenchLines(bench, [bench] { bench->onComboFunc(DialogBench::kRotate32); });
        EXPECT_EQ(vask::IsMultiThread(), multi);
        // Sizes and labels are compared in the first round alone; the second is there for the
        // check on the switch.
        if (multi)
            continue;
        const QStringList sizes = got.filter(QStringLiteral(" px, 10 times"));
        // The side is halved in whole numbers from 3000 down, so 375 / 2 becomes 187 in the last
        // of the five steps.
        EXPECT_EQ(sizes, (QStringList{QStringLiteral("3000 * 3000 px, 10 times"),
                                      QStringLiteral("1500 * 1500 px, 10 times"), QStringLiteral("750 * 750 px, 10 times"),
                                      QStringLiteral("375 * 375 px, 10 times"), QStringLiteral("187 * 187 px, 10 times")}));
        // One multithreaded timing for each size, although the switch was off when the run began:
        // the benchmark sets the switch itself and puts it back.
        EXPECT_EQ(got.filter(QStringLiteral("Rot (AA) MT: ")).size(), 5);
    }
}

TEST(DeveloperWindowsTest, ViewBenchmarksOnACanvas)
{
    WidgetCanvas* canvas = openMainCanvas(200, 150);
    DialogBench* bench = shownBench();
    // Off at the start, so that the multithreaded timing below must come from the benchmark's own
    // switching. With no single-threaded time beside it, there is nothing to compare and no
    // Improvement line.
    vask::SetMultiThread(false);
    QStringList got = addedBenchLines(bench, [bench] { bench->onUpdateViewDirty2(false); });
    EXPECT_EQ(vask::IsMultiThread(), false);
    EXPECT_TRUE(got.contains(QStringLiteral("[UpdateViewDirty] * 10")));
    EXPECT_EQ(got.filter(QStringLiteral("UpdateView Dirty (MT): ")).size(), 1);
    EXPECT_TRUE(got.filter(QStringLiteral("(ST)")).isEmpty());
    EXPECT_TRUE(got.filter(QStringLiteral("Improvement")).isEmpty());
    EXPECT_TRUE(got.filter(QStringLiteral("UV_RASTER_MIP")).isEmpty());
    // The reverse case: the switch is on, this benchmark writes a single-threaded timing, and the
    // switch has to be on again afterwards.
    vask::SetMultiThread(true);
    got = addedBenchLines(bench, [bench] { bench->onUpdateViewDirty(false); });
    EXPECT_EQ(got.filter(QStringLiteral("UpdateView Dirty (ST): ")).size(), 1);
    EXPECT_EQ(vask::IsMultiThread(), true);

    got = addedBenchLines(bench, [bench] { bench->onComboFunc(DialogBench::kResizeView); });
    vask::CMangaView* view = canvas->mangaCanvas()->GetView();
    // The size is read from the view after the run and must match the reported one, so resizing
    // must not leave the view at another size than it reports.
    EXPECT_TRUE(got.contains(QStringLiteral("ClientWidth: ") + QString::number(view->GetWidth())));
    EXPECT_TRUE(got.contains(QStringLiteral("ClientHeight: ") + QString::number(view->GetHeight())));

    got = addedBenchLines(bench, [bench] { bench->onComboFunc(DialogBench::kLayerBoundRect); });
    EXPECT_TRUE(got.filter(QStringLiteral("[0] ")).size() == 1);
    EXPECT_EQ(got.filter(QStringLiteral("Draft Rect [")).size(), 1);
    EXPECT_TRUE(got.last().startsWith(QStringLiteral("Total: ")));

    got = addedBenchLines(bench, [bench] { bench->onComboFunc(DialogBench::kRasterize); });
    ASSERT_GE(got.size(), 7);  // the Improvement line only when the MT run took 1 ms or more
    // The four header lines come first, so the results start at entry 4.
    EXPECT_TRUE(got[4].startsWith(QStringLiteral("Rasterize: ")));
    EXPECT_TRUE(got[5].startsWith(QStringLiteral("RasterizeFast MT: ")));
    EXPECT_TRUE(got[6].startsWith(QStringLiteral("RasterizeFast ST: ")));
    EXPECT_EQ(vask::IsMultiThread(), true);

    // The document fits every size at full scale; the switch is back after each run.
    vask::SetMultiThread(false);
    got = addedBenchLines(bench, [bench] { bench->onViewCache(false); });
    EXPECT_FALSE(vask::IsMultiThread());
    vask::SetMultiThread(true);
    EXPECT_EQ(got.mid(0, 4), (QStringList{QString(), QString(32, QLatin1Char('=')), QStringLiteral("[GetViewCache]"),
                                          QString(32, QLatin1Char('='))}));
    EXPECT_EQ(got.filter(QStringLiteral("GetViewCache (MT): ")).size(), 3);
    EXPECT_EQ(got.filter(QStringLiteral("GetViewCache (ST): ")).size(), 3);
    // Three sizes, each read with and without threads, give six reads, and each returns the whole
    // 200 * 150 document. count() compares whole lines here, while filter() above looks for a part
    // of a line.
    EXPECT_EQ(got.count(QStringLiteral("Size: 200 * 150")), 6);
    EXPECT_EQ(got.count(QString(25, QLatin1Char('-'))), 3);
    EXPECT_EQ(got.last(), QString(25, QLatin1Char('-')));

    // Each run's lines by their labels (the text before ": ").
    const auto labels = [](const QStringList& run) {
        QStringList out;
        for (const QString& line : run.mid(4))
            out << line.section(QStringLiteral(": "), 0, 0);
        return out;
    };
    vask::CMangaDoc* doc = canvas->mangaCanvas()->GetDoc();
    // Kept to show that encoding and decoding leave the document's own layers as they were.
    const int layers = doc->GetLayerCount();
    got = addedBenchLines(bench, [bench] { bench->onComboFunc(DialogBench::kEnginePacked); });
    EXPECT_EQ(got[2], QStringLiteral("[EnginePacked]"));
    EXPECT_EQ(labels(got), (QStringList{QStringLiteral("Encode MT"), QStringLiteral("Decode MT"), QString(),
                                        QStringLiteral("Encode ST"), QStringLiteral("Decode ST"), QString(),
                                        QStringLiteral("Core Size"), QStringLiteral("EnginePacked MT Size"),
                                        QStringLiteral("EnginePacked ST Size")}));
    // The shift by 20 turns bytes into whole megabytes and drops the rest: 3,500,000 bytes give 3.
    // By the same rounding, the small packed document below is reported as 0 MB.
    EXPECT_TRUE(got.contains(QStringLiteral("Core Size: ") + QString::number(doc->GetMemoryUsage() >> 20) +
                             QStringLiteral(" MB")));
    EXPECT_TRUE(got.contains(QStringLiteral("EnginePacked ST Size: 0 MB")));
    EXPECT_EQ(doc->GetLayerCount(), layers);
    EXPECT_EQ(vask::IsMultiThread(), true);

    struct ViewStep {
        int index;
        const char* header;
        const char* label;
    };
    const ViewStep steps[] = {{DialogBench::kUpdateAux, "[Update Aux]", "UpdateAux"},
                              {DialogBench::kMergeView, "[Merge View]", "MergeView"}};
    vask::CMangaView* shown = canvas->mangaCanvas()->GetView();
    for (const ViewStep& step : steps) {
        const int index = step.index;
        // Emptied before each run, so that any rectangles found afterwards were added by that run.
        shown->GetDirtyList().Clear();
        got = addedBenchLines(bench, [bench, index] { bench->onComboFunc(index); });
        // Only the merge presents, and so marks the view for repainting.
        EXPECT_EQ(shown->GetDirtyList().Count() > 0, index == DialogBench::kMergeView) << step.label;
        const QString label = QLatin1String(step.label);
        // Four header lines, one line for a single run and one for ten.
        ASSERT_EQ(got.size(), 6) << step.label;
        EXPECT_EQ(got[2], QLatin1String(step.header));
        EXPECT_EQ(labels(got), (QStringList{label, label + QStringLiteral(" 10 times")}));
        EXPECT_TRUE(got[5].endsWith(QStringLiteral(" [ms]")));
    }

    // With the folder just added, the benchmark gives up with one plain line and writes no header,
    // which is why the whole result can be compared.
    EXPECT_TRUE(runWindowCommand("onLayerAddFolder"));
    got = addedBenchLines(bench, [bench] { bench->onOnUpdate(false); });
    EXPECT_EQ(got, QStringList{QStringLiteral("Folder mipmap cannot be retrieved")});
    closeMainCanvases();
}

TEST(DeveloperWindowsTest, AboutListsTheLinkedLibraries)
{
    DialogAbout about(theWindowHost()->hostWidget());
    EXPECT_EQ(about.windowTitle(), QStringLiteral("ver 2.13.26"));
    EXPECT_EQ(about.sizeHint(), QSize(1, vask::ScaleUI(460)));
    // Loading a picture that is not among the program's resources gives an empty image of size 0 *
    // 0, so this also shows that the picture was built in.
    EXPECT_EQ(QImage(QStringLiteral(":/images/about_free.png")).size(), QSize(400, 248));
    QStringList rows;
    // Each row is cut at " - ", so the text after the name may change freely; the names and their
    // order may not.
    for (int i = 0; i < about.m_libraries->count(); ++i)
        rows << about.m_libraries->item(i)->text().section(QStringLiteral(" - "), 0, 0);
    EXPECT_EQ(rows, (QStringList{QStringLiteral("Qt"), QStringLiteral("Boost"), QStringLiteral("Snappy"),
                                 QStringLiteral("TinyXml"), QStringLiteral("Little CMS"), QStringLiteral("Lua"),
                                 QStringLiteral("PicoJSON"), QStringLiteral("HarfBuzz"), QStringLiteral("zlib"),
                                 QStringLiteral("libdeflate")}));
    // The version shows in the box itself, not only in the title bar.
    EXPECT_TRUE(about.m_version->text().endsWith(QStringLiteral("ver 2.13.26"))) << about.m_version->text().toStdString();
    EXPECT_TRUE(about.isAncestorOf(about.m_version));
}

// Clicks on the About box's own background.
void clickAbout(DialogAbout* about, int count, Qt::KeyboardModifiers modifiers)
{
    // A point two pixels from the corner lies in the dialog's margin and hits no child widget, so
    // the dialog itself gets the click.
    for (int i = 0; i < count; ++i)
        QTest::mouseClick(about, Qt::LeftButton, modifiers, QPoint(2, 2));
}

TEST(DeveloperWindowsTest, AboutCountsClicksOnItselfOnly)
{
    DialogBench* bench = shownBench();
    DialogDebug* debug = shownDebug();
    // Both windows are hidden first; if one is visible later, the About box has shown it.
    bench->hide();
    debug->hide();
    {
        DialogAbout about(theWindowHost()->hostWidget());
        const int result = execWith(about, [&about] {
            // Six clicks are one short of the seven that open a hidden entry. The three on the
            // list must not supply the missing one. They go to the list's viewport, the widget
            // that receives mouse input in a scrolling list.
            clickAbout(&about, 6, Qt::NoModifier);
            for (int i = 0; i < 3; ++i) {
                QTest::mouseClick(about.m_libraries->viewport(), Qt::LeftButton);
            }
            EXPECT_TRUE(about.isVisible());
            about.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        EXPECT_EQ(result, QDialog::Accepted);
        EXPECT_FALSE(debug->isVisible());
    }
    {
        DialogAbout about(theWindowHost()->hostWidget());
        execWith(about, [&about] {
            // Plain and Shift clicks are counted apart: 3 plain, 6 with Shift and 3 plain leave
            // the counts at 6 and 6, so the box is still open. The next plain click is the
            // seventh; it closes the box and shows the debug log.
            clickAbout(&about, 3, Qt::NoModifier);
            clickAbout(&about, 6, Qt::ShiftModifier);
            clickAbout(&about, 3, Qt::NoModifier);
            EXPECT_TRUE(about.isVisible());
            clickAbout(&about, 1, Qt::NoModifier);
            EXPECT_FALSE(about.isVisible());
            // Ends the modal loop even when the expectation above has failed; otherwise the test
            // would wait for ever.
            if (about.isVisible())
                about.reject();
        });
        EXPECT_TRUE(debug->isVisible());
        EXPECT_EQ(debugLogWindow(), debug);
        EXPECT_FALSE(bench->isVisible());
    }
    {
        DialogAbout about(theWindowHost()->hostWidget());
        execWith(about, [&about] {
            // Seven clicks with Shift lead to the benchmark window instead.
            clickAbout(&about, 7, Qt::ShiftModifier);
            if (about.isVisible())
                about.reject();
        });
        EXPECT_TRUE(bench->isVisible());
        EXPECT_EQ(benchLogWindow(), bench);
    }
}

TEST(DeveloperWindowsTest, LastStrokeLinesAndPosition)
{
    // Declared outside the inner scope, because the first dialog is destroyed before the second is
    // made: the position has to be remembered somewhere other than in the dialog.
    QPoint moved;
    {
        DialogLastStroke dialog(theWindowHost()->hostWidget());
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Show Last Raw Wintab Input"));
        EXPECT_EQ(dialog.sizeHint(), QSize(vask::ScaleUI(500), vask::ScaleUI(800)));
        EXPECT_EQ(dialog.m_log->toPlainText(), QString());
        // Numbers are written with six significant digits, so 1234567 becomes 1.23457e+06, while
        // 2.25 and 0.5 appear unchanged.
        dialog.appendSample(0, 1234567.0, 2.25, 0.5);
        EXPECT_EQ(dialog.m_log->toPlainText(),
                  QStringLiteral("[index] 0\n[x] 1.23457e+06\n[y] 2.25\n[p] 0.5\n"));
        execWith(dialog, [&dialog, &moved] {
            // The offset from the place where the dialog first came up keeps the default position
            // from passing as the remembered one. The dialog is then rejected, so the position is
            // kept without Ok.
            moved = dialog.pos() + QPoint(17, 9);
            dialog.move(moved);
            dialog.reject();
        });
    }
    DialogLastStroke again(theWindowHost()->hostWidget());
    QPoint shown;
    execWith(again, [&again, &shown] {
        shown = again.pos();
        again.accept();
    });
    EXPECT_EQ(shown, moved);
}

// FNV-1a over the sheet's pixels.
uint64_t sheetHash(const vask::CImage32& sheet)
{
    // Each step mixes in a whole pixel value, not single bytes as the usual form does, going row
    // by row from the top. The results can therefore be compared just with hashes made by this
    // function. The multiplication is meant to wrap at 64 bits, which is well defined for unsigned
    // numbers.
    uint64_t hash = 14695981039346656037ull;
    for (int32_t y = 0; y < sheet.GetHeight(); ++y)
        for (int32_t x = 0; x < sheet.GetWidth(); ++x) {
            hash ^= sheet.GetPixel(x, y).m_v;
            hash *= 1099511628211ull;
        }
    return hash;
}

TEST(DeveloperWindowsTest, BlitSheetsOpenAsUntitledCanvasesWithFixedPixels)
{
    closeMainCanvases();
    CWindowHost* window = theWindowHost();
    answerPenInputQuestion();
    // The Help menu's entry toggles the window: it starts hidden.
    if (isDebug2WindowVisible()) {
        EXPECT_TRUE(runWindowCommand("onHelpDebugDialog2"));
    }
    EXPECT_TRUE(runWindowCommand("onHelpDebugDialog2"));
    EXPECT_TRUE(isDebug2WindowVisible());
    // Each row ties a drawing function to the button that opens the same sheet, with its size and
    // the hash of its pixels. A single changed pixel changes the hash, so a deliberate change to
    // the drawing needs a new value here.
    const struct {
        void (*draw)(vask::CImage32&);
        int button;
        int32_t w, h;
        uint64_t hash;
    } sheets[] = {
        {DrawBltRectSheet, 1, 1000, 1000, 13462092417990573227ull},
        {DrawBltRectRotSheet, 2, 1000, 1000, 9086631770580869895ull},
        {DrawBltRectRotTriSheet, 3, 1000, 2000, 16724058245130579609ull},
    };
    DialogDebug2 debug2(nullptr);
    for (const auto& sheet : sheets) {
        vask::CImage32 image;
        sheet.draw(image);
        EXPECT_EQ(image.GetWidth(), sheet.w);
        EXPECT_EQ(image.GetHeight(), sheet.h);
        EXPECT_EQ(sheetHash(image), sheet.hash) << sheet.button;
        // Closed before every click, so that a count of one subwindow below proves that this click
        // opened exactly one.
        closeMainCanvases();
        QTest::mouseClick(debug2.m_buttons[sheet.button], Qt::LeftButton);
        WidgetCanvas* canvas = window->currentCanvas();
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(window->widgetCentral()->mdiArea()->subWindowList().size(), 1);
        EXPECT_EQ(canvas->mangaCanvas()->GetDoc()->GetWidth(), sheet.w);
        EXPECT_EQ(canvas->mangaCanvas()->GetDoc()->GetHeight(), sheet.h);
        EXPECT_TRUE(canvas->windowTitle().startsWith(QStringLiteral("Untitled")));
    }
    closeMainCanvases();
    // The command toggles, so this second use hides the window again and leaves it as the test
    // began.
    EXPECT_TRUE(runWindowCommand("onHelpDebugDialog2"));
    EXPECT_FALSE(isDebug2WindowVisible());
}

TEST(DeveloperWindowsTest, LayerDumpsNeedACanvasAndOpenTheDebugFolder)
{
    UrlCatcher catcher;
    DialogDebug2 debug2(nullptr);
    // Has to run before a canvas is opened: without one the dump writes nothing and opens no
    // folder.
    debug2.onButton0(false);
    EXPECT_TRUE(catcher.m_urls.empty());
    openMainCanvas(64, 48);
    debug2.onButton0(false);
    ASSERT_EQ(catcher.m_urls.size(), 1u);
    EXPECT_EQ(catcher.m_urls[0], QUrl::fromLocalFile(AppContext::instance()->m_debugFolder));
    closeMainCanvases();
}

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}

#include "developer_windows_test.moc"
