// test-program: own (makes its own Qt application object, one per process)
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_doc_holder.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/ruler/snap_ruler.h"
#include "_manga/document/color_manager.h"
#include "_manga/document/manga_doc.h"
#include "_manga/brush/tool_state.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/canvas/transform_session.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/tool/manga_tools.h"
#include "_manga/undo/manga_undo.h"
#include "host/app_context.h"
#include "app/main_window.h"
#include "app/status_text.h"
#include "panels/widget_brush_control.h"
#include "canvas_window/widget_canvas.h"
#include "canvas_window/widget_central.h"
#include "canvas_window/widget_transform.h"
#include "panels/widget_layer.h"

#include "tests/support/doc_fingerprint.h"
#include "tests/support/srgb_profile.h"
#include "tests/support/window_test_main.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QScrollArea>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QTimerEvent>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace {

// Drives a real main window with its canvases and checks the shell state held in the one shared
// AppContext: status text, recent lists, titles, panel flags and the closing run. Because that
// object outlives each test, ShellTest resets it on both sides of a test body. Canvases enter
// either through placeCanvas, which puts them straight into the document area, or through
// addNamed, which goes through the context and gives a name. Periodic work is mostly triggered by
// sendTimer with the window's own timer ids, which exist only after the first show. Modal
// questions are answered by a timer that runs inside the question's own event loop, so it has to
// be started before the close that asks.
AppContext* context()
{
    return AppContext::instance();
}

// A canvas window of a w x h document, made current in the document area.
WidgetCanvas* placeCanvas(MainWindow& window, int w = 64, int h = 64, int dpi = 600)
{
    auto* canvas = new WidgetCanvas();
    // The document gets its size before the canvas enters the area. This path does not go through
    // addCanvasWindow, so the document gets no name here, yet canvasWindows() still lists the
    // canvas, as the closing tests rely on.
    canvas->mangaCanvas()->ResetDocument(w, h, 4, dpi);
    // The sub window becomes the canvas's parent and the area owns the sub window, so the returned
    // pointer is valid only while that window stays open. A test must not use it after a close
    // that succeeded.
    QMdiSubWindow* sub = window.widgetCentral()->mdiArea()->addSubWindow(canvas);
    sub->show();
    window.widgetCentral()->mdiArea()->setActiveSubWindow(sub);
    return canvas;
}

// Every test starts as a fresh process would: no recent entries, no close
// run yet, no status text.
class ShellTest : public ::testing::Test
{
protected:
    void SetUp() override { resetContext(); }
    // Resetting afterwards as well keeps names and flags of this test away from the plain TEST
    // cases, which share the same context but have no fixture.
    void TearDown() override { resetContext(); }

    // Only the context's fields are put back. The settings file on disk is left alone, so a test
    // that checks whether it was written removes it first.
    static void resetContext()
    {
        AppContext* c = context();
        c->m_recentFiles.clear();
        c->m_recentFolders.clear();
        c->m_closing = false;
        c->m_showFullPath = false;
        c->m_statusText.clear();
        c->m_statusDirty = false;
        c->m_fpsText.clear();
    }

    static QString configPath() { return context()->m_dataFolder + QStringLiteral("Config.ini"); }

    // The window shown and made active, the pen-input question of its start
    // tick answered: no modal question takes the activation from it when
    // the tick comes due while the test runs.
    static void showActive(MainWindow& window)
    {
        // Has to be set before the event loop reaches the start tick, which is due 500 ms after
        // the show.
        window.tabletApi = 0;
        window.show();
        // Tests on held keys depend on activation changes, so the window has to be the active one
        // before they begin.
        QApplication::setActiveWindow(&window);
    }
};

// ---- status line ----

TEST(StatusLineTest, ComposesKeysSizeCentimetresResolutionZoomAndRate)
{
    const QString sep = QStringLiteral("   ");
    TStatusFields a4;
    a4.width = 2480;
    a4.height = 3508;
    a4.dpi = 350;
    // 2480 / 350 * 2.54 is 17.997 and 3508 / 350 * 2.54 is 25.458, shown as 18 and 25.5: one
    // decimal, with a trailing zero dropped. The rate is left out when empty, while the two empty
    // tool texts still bring their separators, which gives the two at the end.
    EXPECT_EQ(composeStatusLine(a4, QString()),
              QStringLiteral("2480 * 3508 pixel   (18 * 25.5 cm)   350 dpi   100 %   ") + sep + sep);

    TStatusFields keys = a4;
    keys.ctrl = keys.shift = true;
    // Each key name is followed by one space and the group by three more, hence four spaces before
    // the width.
    EXPECT_TRUE(composeStatusLine(keys, QString()).startsWith(QStringLiteral("[Ctrl] [Shift]    2480 * ")));
    keys.space = keys.alt = true;
    // The keys come in a fixed order, Space, Ctrl, Shift, Alt, whatever order the fields were set
    // in.
    EXPECT_TRUE(composeStatusLine(keys, QString()).startsWith(QStringLiteral("[Space] [Ctrl] [Shift] [Alt]    ")));

    TStatusFields page;
    page.width = 1600;
    page.height = 1200;
    page.dpi = 600;
    page.mirrored = true;
    page.toolText1 = QStringLiteral("x: 3");
    page.toolText2 = QStringLiteral("#FF0000");
    // 1600 / 600 * 2.54 is 6.77 and 1200 / 600 * 2.54 is 5.08, rounded to 6.8 and 5.1. The mirror
    // mark belongs to the zoom, and a rate that is present is followed by four spaces, not three.
    EXPECT_EQ(composeStatusLine(page, QStringLiteral("120+")),
              QStringLiteral("1600 * 1200 pixel   (6.8 * 5.1 cm)   600 dpi   100 % (Flip)   120+ fps    x: 3   #FF0000   "));

    TStatusFields noDpi;
    noDpi.width = noDpi.height = 10;
    // The resolution is left at its default here; the size in centimetres then reads 0 both ways
    // instead of a figure that depends on a division.
    EXPECT_TRUE(composeStatusLine(noDpi, QString()).contains(QStringLiteral("(0 * 0 cm)")));
}

TEST(StatusLineTest, RedrawTimeGivesTheRate)
{
    // The rate is 1000 divided by the redraw time in ms, cut to a whole number: 9 gives 111 and
    // 1001 gives 0. At 8 the quotient would be 125, but the text stops at "120+". A time of 0
    // means no rate and gives an empty text, not a division.
    const std::map<unsigned, QString> rates = {{8u, QStringLiteral("120+")}, {9u, QStringLiteral("111")},
                                               {40u, QStringLiteral("25")},  {1000u, QStringLiteral("1")},
                                               {1001u, QStringLiteral("0")}, {0u, QString()}};
    for (const auto& rate : rates) {
        context()->setFrameTime(rate.first);
        EXPECT_EQ(context()->m_fpsText, rate.second) << rate.first;
    }
}

TEST_F(ShellTest, EqualTextMarksDirtyOnce)
{
    // The text starts empty after the reset, so "a" is a real change and sets the flag.
    context()->setStatusText(QStringLiteral("a"));
    EXPECT_TRUE(context()->m_statusDirty);
    // Clearing the flag by hand plays the part of a flush; the same text set again must then not
    // ask for another one.
    context()->m_statusDirty = false;
    context()->setStatusText(QStringLiteral("a"));
    EXPECT_FALSE(context()->m_statusDirty);
}

TEST_F(ShellTest, StatusComesFromTheCurrentCanvasAndEmptyWithout)
{
    MainWindow window;
    // A text left over from before shows that updateStatus replaces it with an empty one when no
    // canvas is open, instead of returning early.
    context()->setStatusText(QStringLiteral("stale"));
    context()->updateStatus();
    EXPECT_EQ(context()->m_statusText, QString());
    WidgetCanvas* canvas = placeCanvas(window, 2480, 3508, 350);
    // The zoom is fixed at 1.0 so that the line can be compared up to its "100 %".
    canvas->mangaCanvas()->GetView()->GetViewTransform()->SetZoom(1.0);
    context()->updateStatus();
    EXPECT_TRUE(context()->m_statusText.startsWith(QStringLiteral("2480 * 3508 pixel   (18 * 25.5 cm)   350 dpi   100 %")))
        << context()->m_statusText.toStdString();
}

TEST_F(ShellTest, FlushShowsTheTextOnceAndWaitsForTheStrokeToEnd)
{
    MainWindow window;
    window.show();
    WidgetCanvas* canvas = placeCanvas(window);
    vask::CMangaTools* tools = canvas->mangaCanvas()->GetEdit()->GetTools();
    window.statusBar()->showMessage(QStringLiteral("before"));
    context()->setStatusText(QStringLiteral("after"));
    // While the current canvas is stroking, a flush must neither touch the status bar nor clear
    // the flag. Clearing it would lose the text, since nothing would mark it again until the text
    // changed.
    tools->SetStroking(true);
    context()->flushStatus();
    EXPECT_EQ(window.statusBar()->currentMessage(), QStringLiteral("before"));
    EXPECT_TRUE(context()->m_statusDirty);
    tools->SetStroking(false);
    // The same call now goes through: the text reaches the bar and the flag drops, so a further
    // flush has nothing to do.
    context()->flushStatus();
    EXPECT_EQ(window.statusBar()->currentMessage(), QStringLiteral("after"));
    EXPECT_FALSE(context()->m_statusDirty);
}

// ---- recent lists ----

std::vector<QString> paths(std::initializer_list<const char*> list)
{
    // Turns plain literals into the list type the context uses, newest first as the expectations
    // are written.
    std::vector<QString> result;
    for (const char* p : list)
        result.push_back(QLatin1String(p));
    return result;
}

TEST_F(ShellTest, NinePathsKeepTheEightNewestAndReAddingMovesToTheFront)
{
    // The ninth path pushes out the oldest, so /p/1.png is gone and the newest stands in front.
    for (int i = 1; i <= 9; ++i)
        context()->addRecentFile(QStringLiteral("/p/%1.png").arg(i));
    EXPECT_EQ(context()->m_recentFiles,
              paths({"/p/9.png", "/p/8.png", "/p/7.png", "/p/6.png", "/p/5.png", "/p/4.png", "/p/3.png", "/p/2.png"}));
    // A path already in the list is moved, not added: the length stays eight, /p/2.png is not
    // pushed out, and the others keep their order.
    context()->addRecentFile(QStringLiteral("/p/4.png"));
    EXPECT_EQ(context()->m_recentFiles,
              paths({"/p/4.png", "/p/9.png", "/p/8.png", "/p/7.png", "/p/6.png", "/p/5.png", "/p/3.png", "/p/2.png"}));
}

TEST_F(ShellTest, OneFolderOnceAndBackslashIsAFileNameCharacter)
{
    // addRecent records the file and the folder it lies in. Two files of /w give two file entries
    // but one folder entry.
    context()->addRecent(QStringLiteral("/w/a.png"));
    context()->addRecent(QStringLiteral("/w/b.png"));
    EXPECT_EQ(context()->m_recentFiles, paths({"/w/b.png", "/w/a.png"}));
    EXPECT_EQ(context()->m_recentFolders, paths({"/w"}));
    // The name holds one backslash. If it counted as a separator the folder would come out as /v/x
    // and not /v.
    context()->addRecent(QStringLiteral("/v/x\\y.png"));
    EXPECT_EQ(context()->m_recentFiles.front(), QStringLiteral("/v/x\\y.png"));
    EXPECT_EQ(context()->m_recentFolders, paths({"/v", "/w"}));
}

TEST_F(ShellTest, LoadSkipsMissingIndicesAndSaveLeavesHigherKeys)
{
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("c.ini")), QSettings::IniFormat);
    // Indices 0, 2 and 5 are set with gaps between them, and the keys are not written in index
    // order. Loading goes by index, closes the gaps and gives three entries. Index 8 lies past the
    // eight slots, 0 to 7, and is not read.
    settings.setValue(QStringLiteral("mru/file0"), QStringLiteral("/a.png"));
    settings.setValue(QStringLiteral("mru/file2"), QStringLiteral("/c.png"));
    settings.setValue(QStringLiteral("mru/file8"), QStringLiteral("/never.png"));
    // A folder list without index 0 still loads; its single entry moves to the front and is saved
    // again as folder0.
    settings.setValue(QStringLiteral("mru/folder1"), QStringLiteral("/f"));
    settings.setValue(QStringLiteral("mru/file5"), QStringLiteral("/older.png"));
    context()->loadRecent(settings);
    EXPECT_EQ(context()->m_recentFiles, paths({"/a.png", "/c.png", "/older.png"}));
    EXPECT_EQ(context()->m_recentFolders, paths({"/f"}));

    context()->m_recentFiles = paths({"/x.png", "/y.png", "/z.png"});
    // Three entries overwrite file0 to file2 only. file5 keeps its old value, because saving does
    // not remove keys beyond the length of the list.
    context()->saveRecent(settings);
    EXPECT_EQ(settings.value(QStringLiteral("mru/file0")).toString(), QStringLiteral("/x.png"));
    EXPECT_EQ(settings.value(QStringLiteral("mru/file2")).toString(), QStringLiteral("/z.png"));
    EXPECT_EQ(settings.value(QStringLiteral("mru/file5")).toString(), QStringLiteral("/older.png"));
    EXPECT_EQ(settings.value(QStringLiteral("mru/folder0")).toString(), QStringLiteral("/f"));
}

QAction* action(MainWindow& window, const QString& name)
{
    // Searches by object name through all children and gives null for an unknown one, so the names
    // used here have to match those set in the window.
    return window.findChild<QAction*>(name);
}

TEST_F(ShellTest, MenuShowsTheEntriesOfTheListWithAmpersandsDoubled)
{
    MainWindow window;
    // onFileMenu brings the recent entries up to date from the context's lists. Changing a list
    // alone does not alter the menu, which is why the call is repeated after the lists are filled.
    window.onFileMenu();
    EXPECT_FALSE(window.findChild<QMenu*>(QStringLiteral("menu_FileRecent"))->isEnabled());
    context()->m_recentFiles = paths({"/w/a&b.png", "/w/c.png", "/w/d.png"});
    context()->m_recentFolders = paths({"/w"});
    window.onFileMenu();
    EXPECT_TRUE(window.findChild<QMenu*>(QStringLiteral("menu_FileRecent"))->isEnabled());
    EXPECT_TRUE(window.findChild<QMenu*>(QStringLiteral("menu_FileRecentFolder"))->isEnabled());
    // Qt reads a single & in an action text as the mark of a shortcut letter; doubled, it shows as
    // one plain character.
    EXPECT_EQ(action(window, QStringLiteral("action_File0"))->text(), QStringLiteral("/w/a&&b.png"));
    EXPECT_EQ(action(window, QStringLiteral("action_File2"))->text(), QStringLiteral("/w/d.png"));
    // All slots exist all the time and only their visibility follows the list: with three files
    // and one folder, file slots 0 to 2 and folder slot 0 show.
    for (int i = 0; i < AppContext::kRecentCount; ++i) {
        EXPECT_EQ(action(window, QStringLiteral("action_File%1").arg(i))->isVisible(), i < 3) << i;
        EXPECT_EQ(action(window, QStringLiteral("action_FileFolder%1").arg(i))->isVisible(), i < 1) << i;
    }
}

TEST_F(ShellTest, ChoosingAnEntryReopensItsFileAndAnEntryPastTheListDoesNothing)
{
    QTemporaryDir dir;
    const QString older = dir.filePath(QStringLiteral("older.png"));
    // The entry is really opened, so a readable image has to exist at this path. The pixels do not
    // matter. The other entry, newer.png, is never created, and nothing here opens it.
    ASSERT_TRUE(QImage(2, 2, QImage::Format_ARGB32).save(older));
    MainWindow window;
    context()->m_recentFiles = {dir.filePath(QStringLiteral("newer.png")), older};
    // Slot 5 has no entry in a list of two; triggering it must leave the list as it is and not
    // read past its end.
    action(window, QStringLiteral("action_File5"))->trigger();
    EXPECT_EQ(context()->m_recentFiles.size(), 2u);
    // Slot 1 is the second entry. Opening it records the file again, which moves it to the front
    // and adds its folder.
    action(window, QStringLiteral("action_File1"))->trigger();
    EXPECT_EQ(context()->m_recentFiles.front(), older);
    EXPECT_EQ(context()->m_recentFolders, std::vector<QString>{dir.path()});
}

// ---- dock panels ----

TEST_F(ShellTest, FirstLayoutStacksTheDocksLeftAndRight)
{
    MainWindow window;
    window.resize(1600, 1200);
    window.show();
    // Positions are compared below, and dock geometry is settled only once the show and layout
    // events have been handled.
    QCoreApplication::processEvents();
    struct TDockRow {
        const char* name;
        const char* title;
        Qt::DockWidgetArea area;
    };
    // The rows follow the order of panelDocks() and panelWidgets(), since all three are read with
    // the same index. A panel added or moved in the window needs its row here at the same place.
    const TDockRow rows[] = {{"DockColor", "Color", Qt::LeftDockWidgetArea},
                             {"DockColorHistory", "Color History", Qt::LeftDockWidgetArea},
                             {"DockPalette", "Palette", Qt::LeftDockWidgetArea},
                             {"DockBrushPreview", "Brush Preview", Qt::LeftDockWidgetArea},
                             {"DockBrushControl", "Brush Control", Qt::LeftDockWidgetArea},
                             {"DockBrush", "Brush", Qt::LeftDockWidgetArea},
                             {"DockNavi", "Navigator", Qt::RightDockWidgetArea},
                             {"DockLayer", "Layer", Qt::RightDockWidgetArea},
                             {"DockReference", "Reference", Qt::RightDockWidgetArea},
                             {"DockBrushSize", "Brush Size", Qt::RightDockWidgetArea}};
    const std::array<QDockWidget*, MainWindow::kPanelCount> docks = window.panelDocks();
    const std::array<QWidget*, MainWindow::kPanelCount> panels = window.panelWidgets();
    // Holds, for each side, the top of the last open dock met so far, so that each next one on
    // that side has to lie lower.
    std::map<Qt::DockWidgetArea, int> lastTop;
    for (size_t i = 0; i < docks.size(); ++i) {
        QDockWidget* dock = docks[i];
        ASSERT_NE(dock, nullptr) << i;
        EXPECT_EQ(dock, window.findChild<QDockWidget*>(QLatin1String(rows[i].name))) << rows[i].name;
        EXPECT_EQ(dock->windowTitle(), QLatin1String(rows[i].title));
        // The brush control scrolls inside its dock.
        const auto* scrolled = qobject_cast<const QScrollArea*>(dock->widget());
        // For the brush control the dock holds a scroll area and the panel is one level further
        // in; elsewhere the dock's widget is the panel itself.
        EXPECT_EQ(scrolled != nullptr ? scrolled->widget() : dock->widget(), panels[i]);
        EXPECT_EQ(scrolled != nullptr, dock == window.dockBrushControl) << rows[i].name;
        EXPECT_EQ(window.dockWidgetArea(dock), rows[i].area) << rows[i].name;
        EXPECT_EQ(dock->allowedAreas(), Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
        // A fresh installation starts with these two panels closed.
        const bool startsClosed = i == 1 || i == 8;
        EXPECT_EQ(dock->isHidden(), startsClosed) << rows[i].name;
        // A closed dock has no meaningful position, so it takes no part in the top to bottom
        // check.
        if (startsClosed)
            continue;
        const auto last = lastTop.find(rows[i].area);
        if (last != lastTop.end()) {
            EXPECT_GT(dock->y(), last->second) << rows[i].name;
        }
        lastTop[rows[i].area] = dock->y();
    }
    EXPECT_TRUE(window.isDockNestingEnabled());
}

TEST_F(ShellTest, FrozenPanelsKeepTheirHiddenFlagWhileShown)
{
    MainWindow window;
    window.show();
    // Index of the navigator in the panel order; the brush control further down is index 4.
    const int navi = 6;
    // Not held and shown first, whatever an earlier window left stored.
    window.setPanelsHold(false);
    // Show and then hide, so that hiding is a real change whatever state the panel was in, and the
    // flag gets recorded.
    window.dockNavi->show();
    window.dockNavi->hide();
    EXPECT_TRUE(window.isPanelHidden(navi));
    // With the hold on, showing or hiding docks does not touch the recorded flags. The navigator
    // is therefore visible and still counted as hidden, which keeps the user's choice through a
    // temporary change.
    window.setPanelsHold(true);
    window.setAllDocksVisible(true);
    EXPECT_TRUE(window.dockNavi->isVisible());
    EXPECT_TRUE(window.isPanelHidden(navi));
    window.setPanelsHold(false);
    // After the hold ends the flag follows the dock again. The dock is visible at this point, so
    // it is hidden first to make the show a change.
    window.dockNavi->hide();
    window.dockNavi->show();
    EXPECT_FALSE(window.isPanelHidden(navi));
    // The brush control counts too, inside its scroll area.
    window.dockBrushControl->hide();
    EXPECT_TRUE(window.isPanelHidden(4));
    window.dockBrushControl->show();
    EXPECT_FALSE(window.isPanelHidden(4));
}

// ---- canvas windows and titles ----

WidgetCanvas* addNamed(const char16_t* name, vask::CMangaDocHolder* holder = nullptr)
{
    // With a holder the canvas becomes another view of that holder's document; without one it has
    // a document of its own.
    auto* canvas = new WidgetCanvas(nullptr, holder);
    // The reset is skipped for a shared holder, because it would replace the document that the
    // first view is showing.
    if (holder == nullptr)
        canvas->mangaCanvas()->ResetDocument(64, 64, 4, 600);
    context()->addCanvasWindow(canvas, name);
    return canvas;
}

TEST_F(ShellTest, TitleIsTheFileNameAndTheFullPathOnlyForSavedDocuments)
{
    MainWindow window;
    WidgetCanvas* untitled = addNamed(u"Untitled");
    WidgetCanvas* named = addNamed(u"/w/a.png");
    EXPECT_TRUE(untitled->isReady());
    EXPECT_EQ(untitled->windowTitle(), QStringLiteral("Untitled"));
    EXPECT_EQ(named->windowTitle(), QStringLiteral("a.png"));
    context()->m_showFullPath = true;
    // Changing the setting does not rename open windows by itself; the titles change when they are
    // composed again. An untitled document has no path to add and keeps its plain name.
    context()->updateAllTitles();
    EXPECT_EQ(untitled->windowTitle(), QStringLiteral("Untitled"));
    EXPECT_EQ(named->windowTitle(), QStringLiteral("a.png - /w/a.png"));
    EXPECT_EQ(context()->canvasWindows(), (std::vector<WidgetCanvas*>{untitled, named}));
}

TEST_F(ShellTest, ViewsOfOneDocumentAreNumberedUntilOneRemains)
{
    MainWindow window;
    WidgetCanvas* first = addNamed(u"/w/a.png");
    // The second view takes the holder of the first, and it is this shared document, not the equal
    // name, that the numbering in the title stands for.
    WidgetCanvas* second = addNamed(u"/w/a.png", first->mangaCanvas()->GetHolder());
    EXPECT_EQ(first->windowTitle(), QStringLiteral("a.png #1"));
    EXPECT_EQ(second->windowTitle(), QStringLiteral("a.png #2"));
    // Both windows carry this name and the search returns the first one. Deleting the sub window
    // deletes its canvas too, so the pointer first is dead from here on and only second may be
    // used.
    delete context()->findCanvasWindow(QStringLiteral("/w/a.png"));
    second->updateTitle();
    EXPECT_EQ(second->windowTitle(), QStringLiteral("a.png"));
}

TEST_F(ShellTest, OnlyADocumentLargerThanItsViewIsFitted)
{
    MainWindow window;
    window.resize(1200, 900);
    window.show();
    auto zoomOf = [](WidgetCanvas* canvas) { return canvas->mangaCanvas()->GetView()->GetViewTransform()->GetZoom(); };
    auto* small = new WidgetCanvas();
    small->mangaCanvas()->ResetDocument(64, 64, 4, 600);
    // Read before the canvas is added, since adding is the step that may fit the zoom. The 64 x 64
    // document has to keep exactly this value, while 4000 x 3000 does not fit a 1200 x 900 window
    // and must end up lower.
    const double startZoom = zoomOf(small);
    context()->addCanvasWindow(small, u"Untitled");
    EXPECT_EQ(zoomOf(small), startZoom);
    auto* large = new WidgetCanvas();
    large->mangaCanvas()->ResetDocument(4000, 3000, 4, 600);
    context()->addCanvasWindow(large, u"Untitled");
    EXPECT_LT(zoomOf(large), startZoom);
}

TEST_F(ShellTest, FindingAWindowNeedsTheExactName)
{
    MainWindow window;
    WidgetCanvas* canvas = addNamed(u"/w/a.png");
    ASSERT_NE(context()->findCanvasWindow(QStringLiteral("/w/a.png")), nullptr);
    EXPECT_EQ(context()->findCanvasWindow(QStringLiteral("/w/a.png"))->widget(), canvas);
    // No normalising takes place: a different case, a doubled slash or the bare file name each
    // fail to match.
    for (const char* other : {"/W/a.png", "/w//a.png", "a.png", "/w/a.PNG"})
        EXPECT_EQ(context()->findCanvasWindow(QLatin1String(other)), nullptr) << other;
}

TEST_F(ShellTest, ManagedColourAddsTheProfileDescription)
{
    MainWindow window;
    WidgetCanvas* canvas = addNamed(u"/w/a.png");
    vask::CColorManager* colors = canvas->mangaCanvas()->GetDoc()->GetColorManager();
    const std::vector<uint8_t> bytes = SrgbProfileBytes();
    // Loading a profile is not enough to alter the title. Colour management is still off, so the
    // title composed next stays plain; only SetEnabled(true) adds the description.
    ASSERT_TRUE(colors->LoadRgbProfile(bytes.data(), bytes.size()));
    canvas->updateTitle();
    EXPECT_EQ(canvas->windowTitle(), QStringLiteral("a.png"));
    colors->SetEnabled(true);
    canvas->updateTitle();
    const QString description = QString::fromStdString(colors->GetRgbDescription());
    EXPECT_FALSE(description.isEmpty());
    EXPECT_EQ(canvas->windowTitle(), QStringLiteral("a.png < ") + description + QStringLiteral(" >"));
    colors->SetEnabled(false);
}

TEST_F(ShellTest, HeapSecureEmptiesEveryUndoHistory)
{
    MainWindow window;
    WidgetCanvas* canvas = placeCanvas(window);
    vask::CMangaUndo* undo = canvas->mangaCanvas()->GetHolder()->GetUndo();
    // One resolution change gives the history a single step to lose; without it the final count of
    // 0 would prove nothing.
    undo->PushDpi(600, 300, "Resolution");
    ASSERT_EQ(undo->GetCount(), 1);
    window.heapSecure();
    EXPECT_EQ(undo->GetCount(), 0);
}

// ---- timers ----

std::vector<int> timerIntervals(QObject* object)
{
    std::vector<int> intervals;
    // The dispatcher of the current thread lists only timers started by the given object itself,
    // so single shots and timers of child objects are not counted.
    for (const QAbstractEventDispatcher::TimerInfo& info :
         QAbstractEventDispatcher::instance()->registeredTimers(object)) {
        EXPECT_EQ(info.timerType, Qt::CoarseTimer);
        intervals.push_back(info.interval);
    }
    // The dispatcher promises no order, so the intervals are sorted to be compared with a fixed
    // list.
    std::sort(intervals.begin(), intervals.end());
    return intervals;
}

void spin(int ms)
{
    // Events are delivered during the wait, so timers of a shown window go on firing. That is the
    // difference from a plain sleep, and what the nested loop test needs.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

TEST_F(ShellTest, FirstShowStartsTheFiveTimersOnceAndTheStartupTickStopsItself)
{
    MainWindow window;
    window.tabletApi = 0;
    EXPECT_TRUE(timerIntervals(&window).empty());
    window.show();
    // The ids are kept in order to show that hiding and showing again does not start a second set.
    // The last one is compared after the second show.
    const int ids[] = {window.timer50, window.timer200, window.timer100, window.timer80, window.timer500};
    EXPECT_EQ(timerIntervals(&window), (std::vector<int>{50, 80, 100, 200, 500}));
    window.hide();
    window.show();
    EXPECT_EQ(timerIntervals(&window).size(), 5u);
    EXPECT_EQ(window.timer500, ids[4]);
    // The marker file is created here so that the start tick has something to remove; its absence
    // at the end shows that the tick ran its work and did not merely stop.
    QFile(window.abortMarkerPath).open(QIODevice::WriteOnly);
    // The start tick, 500 ms after the show, stops its own timer.
    EXPECT_TRUE(QTest::qWaitFor([&window] { return timerIntervals(&window).size() == 4u; }, 30000));
    EXPECT_EQ(timerIntervals(&window), (std::vector<int>{50, 80, 100, 200}));
    EXPECT_FALSE(QFile::exists(window.abortMarkerPath));
}

TEST(IdleIntervalTest, FollowsTheLastRepaintTime)
{
    // The pairs lie on both sides of the steps. A repaint of up to 100 ms gives a gap of 150, up
    // to 200 gives 500, up to 300 gives 1000 and anything slower 1500, so that slow repaints are
    // followed by longer pauses.
    const std::map<uint32_t, uint32_t> gaps = {{0, 150},   {100, 150},  {101, 500}, {200, 500},
                                               {250, 1000}, {300, 1000}, {301, 1500}, {5000, 1500}};
    for (const auto& gap : gaps)
        EXPECT_EQ(idleIntervalAfter(gap.first), gap.second) << gap.first;
}

void sendTimer(MainWindow& window, int id)
{
    // The event is handled before sendEvent returns, so a test sees the effect of one tick without
    // waiting. The id must be one the window has started, which means the window has to have been
    // shown.
    QTimerEvent e(id);
    QCoreApplication::sendEvent(&window, &e);
}

TEST_F(ShellTest, NoTimerWorkWhileTheCanvasIsEventLocked)
{
    MainWindow window;
    window.show();
    WidgetCanvas* canvas = placeCanvas(window);
    context()->setStatusText(QStringLiteral("pending"));
    // A busy edit blocks the tick as a whole: the pending text stays marked and is shown by the
    // first tick after the lock is gone.
    canvas->mangaCanvas()->GetEdit()->SetBusy(true);
    sendTimer(window, window.timer100);
    EXPECT_TRUE(context()->m_statusDirty);
    canvas->mangaCanvas()->GetEdit()->SetBusy(false);
    sendTimer(window, window.timer100);
    EXPECT_FALSE(context()->m_statusDirty);
    EXPECT_EQ(window.statusBar()->currentMessage(), QStringLiteral("pending"));
}

void activate(MainWindow& window, WidgetCanvas* canvas)
{
    // The parent of a placed canvas is its sub window. For a canvas outside the area the cast
    // gives null, and a null argument leaves the area without an active window.
    window.widgetCentral()->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(canvas->parentWidget()));
}

TEST_F(ShellTest, EachCanvasKeepsItsLayerListScrollPosition)
{
    MainWindow window;
    window.show();
    WidgetCanvas* a = placeCanvas(window);
    WidgetCanvas* b = placeCanvas(window);
    // Rows enough for the positions below: the list sets its range from them.
    for (WidgetCanvas* canvas : {a, b}) {
        for (int i = 0; i < 19; ++i)
            canvas->mangaCanvas()->GetDoc()->InsertLayer(-1);
    }
    QScrollBar* scroll = window.widgetLayer->list->scrollBar;
    window.widgetLayer->list->updateList();
    // A scroll bar clamps its value to its range, so 30 and 70 are kept only if the range reaches
    // that far.
    scroll->setRange(0, 100);
    // This tick makes the layer panel take up b, the canvas placed last. The panel follows a
    // change of canvas only on its 200 ms tick, so each switch below is followed by one.
    sendTimer(window, window.timer200);
    scroll->setValue(30);
    activate(window, a);
    // The tick puts away 30 for b and brings up the position of a, which was never scrolled and
    // reads 0. Later 70 is kept for a in the same way, 30 returns with b and 70 with a.
    sendTimer(window, window.timer200);
    EXPECT_EQ(scroll->value(), 0);
    scroll->setValue(70);
    activate(window, b);
    sendTimer(window, window.timer200);
    EXPECT_EQ(scroll->value(), 30);
    activate(window, a);
    sendTimer(window, window.timer200);
    EXPECT_EQ(scroll->value(), 70);
}

// Each document snaps to a ruler of its own: the Snap buttons show and set
// the current canvas's.
TEST_F(ShellTest, EachCanvasKeepsItsOwnSnapRulerAndTheButtonsShowIt)
{
    MainWindow window;
    window.show();
    WidgetCanvas* a = placeCanvas(window);
    WidgetCanvas* b = placeCanvas(window);
    const auto rulerOf = [](WidgetCanvas* canvas) { return canvas->mangaCanvas()->GetDoc()->GetSnapRuler(); };
    activate(window, a);
    sendTimer(window, window.timer200);
    // Acts on the ruler of the canvas that is current, here a. The ruler of b must still be off
    // when it is looked at below.
    window.onSnapRadial();
    EXPECT_EQ(window.snapRuler(), rulerOf(a));
    EXPECT_EQ(rulerOf(a)->GetKind(), vask::kSnapRadial);
    activate(window, b);
    // The buttons are brought into line with the new canvas by the tick, so their state is checked
    // only after it.
    sendTimer(window, window.timer200);
    EXPECT_EQ(window.snapRuler(), rulerOf(b));
    EXPECT_TRUE(rulerOf(b)->IsOff());
    EXPECT_TRUE(window.snapOff->isChecked());
    EXPECT_FALSE(window.snapRadial->isChecked());
    activate(window, a);
    sendTimer(window, window.timer200);
    EXPECT_TRUE(window.snapRadial->isChecked());
    EXPECT_FALSE(window.snapOff->isChecked());
}

// A brush-control panel whose option tick spins a nested event loop, as a
// modal question does.
class NestingBrushControl : public WidgetBrushControl
{
public:
    void onTimer() override
    {
        ++m_entered;
        // The text is new on each entry, so it marks the status dirty. A flush inside the nested
        // loop would clear that mark and be noticed.
        AppContext::instance()->setStatusText(QStringLiteral("nested %1").arg(m_entered));
        // 350 ms leave room for about three ticks of the 100 ms timer to come due while the first
        // one is still running.
        spin(350);
    }
    int m_entered = 0;
};

TEST_F(ShellTest, TimerWorkDoesNotStartAgainInsideANestedEventLoop)
{
    MainWindow window;
    window.show();
    NestingBrushControl nesting;
    WidgetBrushControl* own = window.widgetBrushControl;
    // The panel is swapped by pointer for one tick. The window's own has to be back before the
    // test ends, since the substitute is a local object and is destroyed before the window.
    window.widgetBrushControl = &nesting;
    sendTimer(window, window.timer100);
    window.widgetBrushControl = own;
    EXPECT_EQ(nesting.m_entered, 1);
    // The 100 ms flushes that came due inside the loop were skipped.
    EXPECT_TRUE(context()->m_statusDirty);
}

// ---- closing ----

// Refuses to close, as a canvas whose save question was cancelled does.
class RefuseClose : public QObject
{
protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::Close)
            return false;
        // A close event starts out accepted, so swallowing it is not enough: without ignore() the
        // close would count as agreed.
        e->ignore();
        return true;
    }
};

TEST_F(ShellTest, ACanvasThatRefusesKeepsTheWindowOpenAndWritesNothing)
{
    // With no file there beforehand, its existence afterwards can only mean that the closing run
    // wrote it.
    QFile::remove(configPath());
    MainWindow window;
    window.show();
    placeCanvas(window);
    WidgetCanvas* refusing = placeCanvas(window);
    RefuseClose refuse;
    refusing->installEventFilter(&refuse);
    EXPECT_FALSE(window.close());
    // The unmodified canvas placed first has closed by the time the second refuses, and it stays
    // closed. Only the refusing one is left, and the closing run, with its flag and its settings
    // file, does not start.
    EXPECT_EQ(context()->canvasWindows(), std::vector<WidgetCanvas*>{refusing});
    EXPECT_FALSE(context()->m_closing);
    EXPECT_FALSE(QFile::exists(configPath()));
    refusing->removeEventFilter(&refuse);
}

// Answers the save questions of a quit in turn and keeps, for each, the
// document of the window the document area showed while it was asked.
class SaveQuestionsAnswered
{
public:
    // The object must be in scope while the close runs, and the window has to outlive it, because
    // the timer's handler refers to both. Use one object per attempt, so that two timers never
    // answer the same box.
    explicit SaveQuestionsAnswered(MainWindow& window, std::vector<QMessageBox::StandardButton> answers)
        : m_answers(std::move(answers))
    {
        // The question blocks in its own event loop, but timers still fire there; that is what
        // lets this code press a button while close() has not returned.
        QObject::connect(&m_timer, &QTimer::timeout, [this, &window] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // Ticks between questions find no box on screen and must not count, or m_shown would
            // hold more entries than there were questions.
            if (box == nullptr || !box->isVisible())
                return;
            // The panels follow the window shown, as their timer does while the box waits.
            QTimerEvent panelTick(window.timer200);
            QCoreApplication::sendEvent(&window, &panelTick);
            QMdiSubWindow* shown = window.widgetCentral()->mdiArea()->activeSubWindow();
            auto* canvas = shown != nullptr ? qobject_cast<WidgetCanvas*>(shown->widget()) : nullptr;
            m_shown.push_back(canvas != nullptr ? canvas->mangaCanvas()->GetDoc() : nullptr);
            const size_t index = m_shown.size() - 1;
            // Questions beyond the given answers are cancelled, so an unexpected one neither
            // closes anything nor blocks the test. It still shows up as an extra entry in m_shown.
            box->button(index < m_answers.size() ? m_answers[index] : QMessageBox::Cancel)->click();
        });
        m_timer.start(10);
    }

    std::vector<const vask::CMangaDoc*> m_shown;

private:
    std::vector<QMessageBox::StandardButton> m_answers;
    QTimer m_timer;
};

TEST_F(ShellTest, AQuitAsksAboutEveryModifiedDocumentBeforeClosingAny)
{
    MainWindow window;
    window.show();
    WidgetCanvas* clean = placeCanvas(window);
    WidgetCanvas* first = placeCanvas(window);
    WidgetCanvas* second = placeCanvas(window);
    WidgetCanvas* cleanToo = placeCanvas(window);
    for (WidgetCanvas* modified : {first, second})
        modified->mangaCanvas()->GetDoc()->SetModified();
    // Clean documents stand before and after the modified ones, so a quit that closed windows as
    // it went would already have lost one by the first question.
    const std::vector<WidgetCanvas*> all = {clean, first, second, cleanToo};
    const vask::CMangaDoc* firstDoc = first->mangaCanvas()->GetDoc();
    const vask::CMangaDoc* secondDoc = second->mangaCanvas()->GetDoc();

    // Cancel at either question: every window stays, the shutdown does not run.
    const std::vector<std::vector<QMessageBox::StandardButton>> cancelling = {
        {QMessageBox::Cancel}, {QMessageBox::No, QMessageBox::Cancel}};
    for (const auto& answers : cancelling) {
        SaveQuestionsAnswered questions(window, answers);
        EXPECT_FALSE(window.close());
        EXPECT_EQ(context()->canvasWindows(), all);
        EXPECT_EQ(questions.m_shown.size(), answers.size());
        EXPECT_EQ(questions.m_shown.front(), firstDoc);
        if (questions.m_shown.size() == 2) {
            EXPECT_EQ(questions.m_shown[1], secondDoc);
        }
        EXPECT_TRUE(first->isModified());
        EXPECT_FALSE(context()->m_closing);
    }

    // A single window closed after the cancelled quit asks again.
    {
        // The block ends this object's life before the next one starts answering. The check itself
        // shows that the No given during a cancelled quit is not remembered as leave to close.
        SaveQuestionsAnswered questions(window, {QMessageBox::Cancel});
        EXPECT_FALSE(first->parentWidget()->close());
        EXPECT_EQ(questions.m_shown.size(), 1u);
    }

    SaveQuestionsAnswered questions(window, {QMessageBox::No, QMessageBox::No});
    EXPECT_TRUE(window.close());
    // Exactly two questions: each modified document is asked about once, the clean ones not at
    // all, and closing the windows afterwards does not ask a second time.
    EXPECT_EQ(questions.m_shown, (std::vector<const vask::CMangaDoc*>{firstDoc, secondDoc}));
    EXPECT_FALSE(context()->hasCanvasWindows());
    EXPECT_TRUE(context()->m_closing);
}

// The quit shows the modified document it asks about; its Cancel leaves the
// free transform in progress in another document as it was: the transform
// running with its handles where they were, the pixels, the history and the
// modified marks untouched, and that document shown again with its bar.
TEST_F(ShellTest, ACancelledQuitLeavesATransformInProgressInAnotherDocument)
{
    MainWindow window;
    window.show();
    WidgetCanvas* asked = placeCanvas(window);
    asked->mangaCanvas()->GetDoc()->SetModified();
    WidgetCanvas* moving = placeCanvas(window);
    vask::CMangaDoc* doc = moving->mangaCanvas()->GetDoc();
    // A drawn pixel gives the transform something to pick up on an otherwise blank layer.
    doc->GetLayer(doc->GetCurrentIndex())->m_image32.SetPixel(10, 10, vask::TPixel32{0xFF000000u});
    // The panels have to have moved to this canvas before the command starts the transform there.
    sendTimer(window, window.timer200);
    window.onSelectTransform();
    vask::CTransformSession* session = moving->mangaCanvas()->GetView()->GetTransformSession();
    ASSERT_TRUE(session->IsActive());
    // Pushing a state and then moving by 20 leaves the session with both a history of its own and
    // an offset. The values to compare are taken after this, with the transform in mid course.
    session->PushState();
    session->SetOffsetX(20.0);
    const std::string pixels = vask::Fingerprint(*doc);
    const int history = session->GetHistoryCount();
    const int steps = moving->mangaCanvas()->GetHolder()->GetUndo()->GetCount();
    const bool modifiedMark = moving->isModified();

    SaveQuestionsAnswered questions(window, {QMessageBox::Cancel});
    EXPECT_FALSE(window.close());
    // One question only, about the other document. The running transform adds no question of its
    // own before the cancel.
    EXPECT_EQ(questions.m_shown, std::vector<const vask::CMangaDoc*>{asked->mangaCanvas()->GetDoc()});
    EXPECT_TRUE(session->IsActive());
    EXPECT_EQ(session->GetOffsetX(), 20.0);
    EXPECT_EQ(session->GetHistoryCount(), history);
    EXPECT_EQ(vask::Fingerprint(*doc), pixels) << vask::LineDiff(pixels, vask::Fingerprint(*doc));
    EXPECT_EQ(moving->mangaCanvas()->GetHolder()->GetUndo()->GetCount(), steps);
    EXPECT_EQ(moving->isModified(), modifiedMark);
    EXPECT_TRUE(asked->isModified());
    // To ask, the quit had brought the other document to the front; after the cancel the earlier
    // one has to be current again without help from the test.
    EXPECT_EQ(window.currentCanvas(), moving);
    sendTimer(window, window.timer200);
    EXPECT_FALSE(window.widgetCentral()->transformBar()->isHidden());
    asked->mangaCanvas()->GetDoc()->ClearModified();
    // The command works as a switch: it started the session above and ends it here.
    window.onSelectTransform();
    EXPECT_FALSE(session->IsActive());
    doc->ClearModified();
}

// Yes whose save fails (the file's folder is gone) stops the quit there:
// the failure is told, no window closes, the document asked about and
// the one not asked yet both stay modified.
TEST_F(ShellTest, AQuitWhoseSaveFailsClosesNothing)
{
    MainWindow window;
    window.show();
    WidgetCanvas* first = placeCanvas(window);
    WidgetCanvas* second = placeCanvas(window);
    const QTemporaryDir folder;
    // The subfolder "gone" is never created inside the temporary folder, so writing the file has
    // to fail although its name is well formed.
    first->mangaCanvas()->GetDoc()->SetName(folder.filePath(QStringLiteral("gone/first.kzp")).toStdU16String());
    for (WidgetCanvas* modified : {first, second})
        modified->mangaCanvas()->GetDoc()->SetModified();
    // Yes to the save question, Ok to what follows; each box's text kept.
    QStringList boxes;
    QTimer answers;
    QObject::connect(&answers, &QTimer::timeout, [&boxes] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible())
            return;
        boxes << box->text();
        // The save question is the box with a Yes button. The messages that follow have none and
        // are dismissed with Ok, so one handler serves all three.
        QAbstractButton* yes = box->button(QMessageBox::Yes);
        (yes != nullptr ? yes : box->button(QMessageBox::Ok))->click();
    });
    answers.start(10);
    EXPECT_FALSE(window.close());
    answers.stop();
    // The question, the writer's error code, the failed save naming the file.
    ASSERT_EQ(boxes.size(), 3) << boxes.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(boxes[2].contains(QStringLiteral("gone/first.kzp")));
    EXPECT_EQ(context()->canvasWindows(), (std::vector<WidgetCanvas*>{first, second}));
    EXPECT_TRUE(first->isModified());
    EXPECT_TRUE(second->isModified());
    EXPECT_FALSE(context()->m_closing);
    for (WidgetCanvas* modified : {first, second})
        modified->mangaCanvas()->GetDoc()->ClearModified();
}

TEST_F(ShellTest, ARunningOperationKeepsEveryCanvasOpen)
{
    QFile::remove(configPath());
    MainWindow window;
    window.show();
    placeCanvas(window);
    // Between this call and endProcessing a close is refused as a whole, even though the canvas is
    // unmodified and would not object.
    beginProcessing();
    EXPECT_FALSE(window.close());
    endProcessing();
    // Checked before events are handled. The refused close is taken up again from the event loop,
    // as the next test shows, so handling events first would find the canvas gone.
    EXPECT_TRUE(context()->hasCanvasWindows());
    EXPECT_FALSE(QFile::exists(configPath()));
}

TEST_F(ShellTest, ACloseRefusedDuringAnOperationIsAskedAgainAtItsEnd)
{
    QFile::remove(configPath());
    MainWindow window;
    window.show();
    placeCanvas(window);
    beginProcessing();
    EXPECT_FALSE(window.close());
    // The retry must not come while the operation is still running, even though the loop has a
    // chance to deliver it.
    QCoreApplication::processEvents();
    EXPECT_TRUE(context()->hasCanvasWindows());
    endProcessing();
    // This run of the event loop carries the retry: no second call of close() is made, and the
    // canvases are gone after it.
    QCoreApplication::processEvents();
    EXPECT_FALSE(context()->hasCanvasWindows());
    EXPECT_TRUE(context()->m_closing);
}

TEST_F(ShellTest, CleanCanvasesCloseAndTheSettingsAreWrittenOnce)
{
    QFile::remove(configPath());
    MainWindow window;
    window.show();
    placeCanvas(window);
    placeCanvas(window);
    // One panel is closed on purpose, so that the saved flags have to differ: the navigator false,
    // the colour panel true.
    window.dockNavi->hide();
    context()->addRecent(QStringLiteral("/w/a.png"));
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(context()->hasCanvasWindows());
    EXPECT_TRUE(context()->m_closing);
    // The window lets go of its settings object at the end of the closing run, so nothing after
    // that may use it.
    EXPECT_EQ(window.settings, nullptr);
    {
        QSettings saved(configPath(), QSettings::IniFormat);
        EXPECT_FALSE(saved.value(QStringLiteral("navi/visible")).toBool());
        EXPECT_TRUE(saved.value(QStringLiteral("color/visible")).toBool());
        EXPECT_EQ(saved.value(QStringLiteral("mru/file0")).toString(), QStringLiteral("/w/a.png"));
    }
    // Removing the file makes a second write visible. A further close event is accepted, but the
    // closing run is not repeated.
    QFile::remove(configPath());
    QCloseEvent again;
    QCoreApplication::sendEvent(&window, &again);
    EXPECT_TRUE(again.isAccepted());
    EXPECT_FALSE(QFile::exists(configPath()));
}

TEST_F(ShellTest, DeactivationClearsThePointerInputFlag)
{
    MainWindow window;
    placeCanvas(window);
    // The window was never shown and so is not active; the activation change sent by hand
    // therefore counts as losing the activation.
    window.m_pointerPenActive = true;
    QEvent change(QEvent::ActivationChange);
    QCoreApplication::sendEvent(&window, &change);
    EXPECT_FALSE(window.m_pointerPenActive);
}

TEST_F(ShellTest, ADialogThatTakesTheKeysLeavesNoneHeldInTheStatusOrTheCanvas)
{
    MainWindow window;
    showActive(window);
    WidgetCanvas* canvas = placeCanvas(window);
    vask::CMangaEdit* edit = canvas->mangaCanvas()->GetEdit();
    // The press goes through the window's native handle, as real input would, and then once more
    // straight to the canvas, so that both the status line and the edit hold the key.
    QTest::keyPress(window.windowHandle(), Qt::Key_Shift, Qt::ShiftModifier);
    QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    canvas->keyPress(&shift);
    ASSERT_FALSE(edit->IsNoKeyHeld());
    context()->updateStatus();
    ASSERT_TRUE(context()->m_statusText.startsWith(QStringLiteral("[Shift]    "))) << context()->m_statusText.toStdString();

    // The save dialog opens while Shift is still down and gets its release.
    QDialog dialog(&window);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    // Nothing is called between activating the dialog and these checks: losing the activation
    // alone has to release the key in the edit and compose the line again.
    EXPECT_TRUE(edit->IsNoKeyHeld());
    EXPECT_TRUE(context()->m_statusText.startsWith(QStringLiteral("64 * 64 pixel"))) << context()->m_statusText.toStdString();
    // The release goes to the dialog, so the main window never sees it and could not clear the key
    // from that event.
    QTest::keyRelease(dialog.windowHandle(), Qt::Key_Shift, Qt::NoModifier);
    dialog.hide();

    // Back in the window, the line is recomposed from the keys held now.
    context()->m_statusText = QStringLiteral("[Shift]    stale");
    QApplication::setActiveWindow(&window);
    EXPECT_TRUE(context()->m_statusText.startsWith(QStringLiteral("64 * 64 pixel"))) << context()->m_statusText.toStdString();
    EXPECT_TRUE(edit->IsNoKeyHeld());
}

// Alt+F: Alt is down as the menu opens and released over it; once the menu
// has closed the line no longer shows the key.
TEST_F(ShellTest, AMenuOpenedWithAltLeavesTheKeyOffTheStatusOnceClosed)
{
    MainWindow window;
    showActive(window);
    placeCanvas(window);
    QTest::keyPress(window.windowHandle(), Qt::Key_Alt, Qt::AltModifier);
    context()->updateStatus();
    ASSERT_TRUE(context()->m_statusText.startsWith(QStringLiteral("[Alt]    "))) << context()->m_statusText.toStdString();
    auto* menu = window.findChild<QMenu*>(QStringLiteral("menu_File"));
    ASSERT_NE(menu, nullptr);
    menu->popup(window.geometry().topLeft());
    // The release reaches the menu and not the window, so the window has to look at the keys again
    // when the menu closes.
    QTest::keyRelease(menu->windowHandle(), Qt::Key_Alt, Qt::NoModifier);
    menu->hide();
    EXPECT_TRUE(context()->m_statusText.startsWith(QStringLiteral("64 * 64 pixel"))) << context()->m_statusText.toStdString();
    EXPECT_FALSE(context()->m_statusText.contains(QStringLiteral("[Alt]"))) << context()->m_statusText.toStdString();
}

// A brush that cannot draw on the current layer says why on the status line:
// a text layer as a hidden or locked one; another tool is not refused there.
TEST_F(ShellTest, TheStatusSaysWhyTheBrushCannotDrawOnTheCurrentLayer)
{
    MainWindow window;
    WidgetCanvas* canvas = placeCanvas(window);
    vask::CMangaDoc* doc = canvas->mangaCanvas()->GetDoc();
    vask::CToolState* tool = canvas->mangaCanvas()->GetEdit()->GetToolState();
    const auto addLayer = [doc](int kind) {
        // The new layer is expected at the highest index, which is what the callers then make
        // current. It gets the document's size, a fresh id and updated parent indices before any
        // test step uses it.
        vask::CMangaLayer* layer = doc->InsertLayer(-1);
        layer->Init(kind, doc->GetWidth(), doc->GetHeight(), doc);
        layer->SetId(doc->GetNewLayerId());
        doc->UpdateParentIndices();
        return layer;
    };
    const QString incompatible = QStringLiteral("   Brush Type not Compatible with Destination Layer   ");
    tool->SetBrushTool();
    addLayer(8)->GetText().AddLine(u"BOOM");
    ASSERT_TRUE(doc->SetCurrentLayer(doc->GetLayerCount() - 1));
    context()->updateStatus();
    EXPECT_TRUE(context()->m_statusText.endsWith(incompatible)) << context()->m_statusText.toStdString();
    // The layer stays the same and only the tool changes, so the notice depends on the pair of
    // tool and layer and not on the layer alone.
    tool->SetSelectRectTool();
    context()->updateStatus();
    EXPECT_FALSE(context()->m_statusText.contains(incompatible)) << context()->m_statusText.toStdString();

    tool->SetBrushTool();
    vask::CMangaLayer* raster = addLayer(4);
    ASSERT_TRUE(doc->SetCurrentLayer(doc->GetLayerCount() - 1));
    context()->updateStatus();
    // The zoom, then two empty tool texts.
    EXPECT_TRUE(context()->m_statusText.endsWith(QStringLiteral(" %         "))) << context()->m_statusText.toStdString();
    // The brush may draw on this layer as long as it shows; hiding it is the only change, so the
    // notice has to come from that.
    raster->SetVisible(false);
    context()->updateStatus();
    EXPECT_TRUE(context()->m_statusText.endsWith(QStringLiteral("   Drawing Layer is Hidden   ")))
        << context()->m_statusText.toStdString();
}

TEST_F(ShellTest, TheLayoutIsWrittenAsTheUserLeftIt)
{
    QFile::remove(configPath());
    MainWindow window;
    window.resize(1280, 720);
    window.show();
    QCoreApplication::processEvents();
    const std::array<QDockWidget*, MainWindow::kPanelCount> docks = window.panelDocks();
    // Growing the first dock by 60 pixels moves the layout away from its default, so saving a
    // default one would not pass. Heights are valid only after events were handled, and the new
    // ones only after handling them again.
    window.resizeDocks({docks[0]}, {docks[0]->height() + 60}, Qt::Vertical);
    QCoreApplication::processEvents();
    // Taken just before the close. The stored bytes have to be equal, so the closing run must save
    // the layout before it hides or moves any dock.
    const QByteArray seen = window.saveState(0);
    ASSERT_TRUE(window.close());
    QSettings saved(configPath(), QSettings::IniFormat);
    EXPECT_EQ(saved.value(QStringLiteral("main/windowState2")).toByteArray(), seen);
    EXPECT_FALSE(saved.value(QStringLiteral("colorHistory/visible")).toBool());
    EXPECT_TRUE(saved.value(QStringLiteral("color/visible")).toBool());
}

} // namespace

int main(int argc, char** argv)
{
    // The runner's result becomes the exit code of the process, which is how a failed test is
    // reported to the caller.
    return runWindowTests(argc, argv);
}
