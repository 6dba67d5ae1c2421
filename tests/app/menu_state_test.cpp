// test-program: own (makes its own Qt application object, one per process)
#include "_manga/engine/manga_canvas.h"
#include "_manga/brush/brush_env.h"
#include "_manga/brush/brush_info.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/ruler/snap_ruler.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/document/comic_guide.h"
#include "_manga/document/manga_anime.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/canvas/transform_session.h"
#include "host/app_context.h"
#include "app/main_window.h"
#include "canvas_window/widget_canvas.h"
#include "canvas_window/widget_central.h"

#include "tests/app/fresh_data_folder.h"
#include "tests/support/discard_changes.h"
#include "tests/support/window_test_main.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// ---- the menu states ----

enum TProp { ENABLED, CHECKED, VISIBLE };

// One action's (or sub-menu's) state without and with a canvas.
struct TStateRow {
    // Object name of the entry. The prefix "menu_" makes stateOf look for a sub-menu, and other
    // names are looked up as actions.
    const char* name;
    // CHECKED is meant for actions; a sub-menu has no check mark, and stateOf would answer with
    // its enabled state.
    TProp prop;
    // Expected value when expectStates is called with canvas false; withCanvas is the one for
    // true. Tests that always have a canvas open put the same value in both.
    bool noCanvas;
    bool withCanvas;
};

// Reads the state as the last refresh left it, so the menu's refresh slot has to run before this
// is called.
bool stateOf(MainWindow& window, const char* name, TProp prop)
{
    if (std::strncmp(name, "menu_", 5) == 0) {
        QMenu* menu = window.findChild<QMenu*>(QLatin1String(name));
        EXPECT_NE(menu, nullptr) << name;
        if (menu == nullptr)
            return false;
        // Visibility is asked of the menu's action, because the menu's own isVisible() tells
        // whether it is popped up at the moment, not whether its entry is shown.
        return prop == VISIBLE ? menu->menuAction()->isVisible() : menu->isEnabled();
    }
    QAction* action = window.findChild<QAction*>(QLatin1String(name));
    // A missing name fails the test here and then returns false, so a row that expects false
    // cannot hide a misspelt or removed entry.
    EXPECT_NE(action, nullptr) << name;
    if (action == nullptr)
        return false;
    if (prop == CHECKED)
        return action->isChecked();
    return prop == VISIBLE ? action->isVisible() : action->isEnabled();
}

// Compares a whole table without stopping at the first mismatch. Each message names the entry, the
// property's number (0 enabled, 1 checked, 2 visible) and the column used.
void expectStates(MainWindow& window, const std::vector<TStateRow>& rows, bool canvas)
{
    for (const TStateRow& row : rows)
        EXPECT_EQ(stateOf(window, row.name, row.prop), canvas ? row.withCanvas : row.noCanvas)
            << row.name << " prop " << row.prop << (canvas ? " with canvas" : " without canvas");
}

// A canvas window over a new 64 x 64 document with one 32-bit layer holding
// some ink, made the current subwindow.
WidgetCanvas* openCanvas(MainWindow& window)
{
    auto* canvas = new WidgetCanvas();
    // The third argument chooses the kind of the first layer: 4 gives the 32-bit one whose
    // m_image32 is filled next, and FilterMenuOnAOneBitLayer passes 1 to get a one-bit layer.
    canvas->mangaCanvas()->ResetDocument(64, 64, 4, 600);
    // Writes straight into the layer's image, not through an editing command; EditMenu below finds
    // nothing to undo afterwards.
    canvas->mangaCanvas()->GetDoc()->GetLayer(0)->m_image32.FillRect(4, 4, 20, 10, vask::TPixel32{0xFF204060});
    QMdiSubWindow* sub = window.widgetCentral()->mdiArea()->addSubWindow(canvas);
    sub->show();
    // currentCanvas() follows the active subwindow, so the canvas has to be active before a menu
    // is refreshed for it. The subwindow, and the canvas in it, belong to the MDI area from here
    // on.
    window.widgetCentral()->mdiArea()->setActiveSubWindow(sub);
    return canvas;
}

// Each test's windows start as the program's first start does, not from
// what the windows of earlier tests stored (a brush, a language, a layout).
class MenuStateTest : public ::testing::Test
{
protected:
    // Runs before the test's body, and so before any window is built and reads its settings.
    // Windows built later in the same test do see what earlier ones stored.
    void SetUp() override { removeDataFolderFiles(); }
};

using MenuWiringTest = MenuStateTest;

// The menu's refresh without a canvas, then with one.
void checkMenu(void (MainWindow::*refresh)(), const std::vector<TStateRow>& rows)
{
    // One window serves both halves, so the second refresh has to change the entries that the
    // first one set. Entries that stay disabled with a canvas need something more than a document.
    MainWindow window;
    (window.*refresh)();
    expectStates(window, rows, false);
    openCanvas(window);
    (window.*refresh)();
    expectStates(window, rows, true);
}

TEST_F(MenuStateTest, FileMenu)
{
    // With one layer the three exports that work on several layers stay disabled even with a
    // canvas, and with empty recent lists the numbered entries stay hidden. The next test supplies
    // both conditions.
    checkMenu(&MainWindow::onFileMenu, {
        {"action_FileNew", ENABLED, true, true},
        {"action_FileOpenAsLayer", ENABLED, false, true},
        {"action_FileAutoBackup", ENABLED, true, true},
        {"action_FileSave", ENABLED, false, true},
        {"action_FileExportBase64", ENABLED, false, true},
        {"action_FileClose", ENABLED, false, true},
        {"action_FileRasterize", ENABLED, false, true},
        {"action_FileSerial", ENABLED, false, false},
        {"action_FileExportAGIF", ENABLED, false, false},
        {"action_FileExportAPNG", ENABLED, false, false},
        {"action_FileExportMP4", VISIBLE, false, false},
        {"action_FileLapseBegin", ENABLED, false, true},
        {"action_FileLapseEnd", ENABLED, false, false},
        {"action_FileLapseAlways", CHECKED, false, false},
        {"action_File0", VISIBLE, false, false},
        {"action_FileFolder0", VISIBLE, false, false},
        {"menu_FileRecent", ENABLED, false, false},
    });
}

TEST_F(MenuStateTest, FileMenuFollowsLayersRecentListsAndAlwaysRecord)
{
    MainWindow window;
    WidgetCanvas* canvas = openCanvas(window);
    int32_t index = 0;
    // The second layer is what enables the serial, AGIF and APNG exports that FileMenu finds
    // disabled on a one-layer document.
    canvas->mangaCanvas()->GetDoc()->AddColorLayer(&index, false, false);
    AppContext* context = AppContext::instance();
    // Two files fill entries 0 and 1, so action_File1 shows "/b.png" and action_File2 stays
    // hidden. The list of recent folders is separate and still empty, so its sub-menu stays
    // disabled.
    context->m_recentFiles = {QStringLiteral("/a.kzp"), QStringLiteral("/b.png")};
    // With permanent recording on, its entry is checked and the entry that begins a recording by
    // hand is disabled although a canvas is open.
    window.timelapseAlways = true;
    window.onFileMenu();
    expectStates(window, {
        {"action_FileSerial", ENABLED, true, true},
        {"action_FileExportAGIF", ENABLED, true, true},
        {"action_FileExportAPNG", ENABLED, true, true},
        {"action_FileLapseBegin", ENABLED, false, false},
        {"action_FileLapseEnd", ENABLED, false, false},
        {"action_FileLapseAlways", CHECKED, true, true},
        {"action_File1", VISIBLE, true, true},
        {"action_File2", VISIBLE, false, false},
        {"menu_FileRecent", ENABLED, true, true},
        {"menu_FileRecentFolder", ENABLED, false, false},
    }, true);
    EXPECT_EQ(window.findChild<QAction*>(QStringLiteral("action_File1"))->text(), QStringLiteral("/b.png"));
    // The application context outlives this window, so the list is emptied here or later tests
    // would find recent entries.
    context->m_recentFiles.clear();
}

TEST_F(MenuStateTest, FileNewNeedsAFreeDocumentSlot)
{
    MainWindow window;
    std::vector<std::unique_ptr<vask::CMangaCanvas>> documents;
    // Opens documents until the engine refuses, so the test does not depend on what the limit is.
    // The unique pointers give the slots back when the test ends.
    while (vask::GetMangaEngine()->CanOpenDocument())
        documents.emplace_back(new vask::CMangaCanvas(vask::GetMangaEngine()));
    window.onFileMenu();
    EXPECT_FALSE(stateOf(window, "action_FileNew", ENABLED));
    EXPECT_FALSE(stateOf(window, "action_FileNewClip", ENABLED));
    // A second view of a document is refused under the same conditions as a new file.
    window.onWindowMenu();
    EXPECT_FALSE(stateOf(window, "action_WindowNewView", ENABLED));
    // Destroying one document frees one slot, and the next refresh must notice it.
    documents.pop_back();
    window.onFileMenu();
    EXPECT_TRUE(stateOf(window, "action_FileNew", ENABLED));
}

TEST_F(MenuStateTest, EditMenu)
{
    // Cut and trimming stay disabled without a selection, while both copy commands work on the
    // open document as it is. Undo and redo are disabled because no command has run yet.
    checkMenu(&MainWindow::onEditMenu, {
        {"action_EditUndo", ENABLED, false, false},
        {"action_EditRedo", ENABLED, false, false},
        {"action_EditCut", ENABLED, false, false},
        {"action_EditCopy", ENABLED, false, true},
        {"action_EditCopyMerged", ENABLED, false, true},
        {"action_EditTrimming", ENABLED, false, false},
        {"action_EditResize", ENABLED, false, true},
        {"action_EditMirror", ENABLED, false, true},
    });
}

TEST_F(MenuStateTest, LayerMenu)
{
    // Merge, merge all and remove are disabled because the document has a single layer.
    // action_LayerVisible appears twice, once for its enabled state and once for its check mark,
    // since a row tests one property.
    checkMenu(&MainWindow::onLayerMenu, {
        {"action_LayerAdd32", ENABLED, false, true},
        {"action_LayerAddFolder", ENABLED, false, true},
        {"action_LayerAddPen", VISIBLE, false, false},
        {"action_LayerAddLM", VISIBLE, false, false},
        {"action_LayerEnableLM", VISIBLE, false, false},
        {"action_LayerMergeAll", ENABLED, false, false},
        {"action_LayerMerge", ENABLED, false, false},
        {"action_LayerRemove", ENABLED, false, false},
        {"action_LayerCombineInFolder", ENABLED, false, true},
        {"action_LayerConvertMask", ENABLED, false, false},
        {"action_LayerVisible", ENABLED, false, true},
        {"action_LayerVisible", CHECKED, false, true},
        {"action_LayerProtectAlpha", ENABLED, false, true},
        {"action_LayerLock", CHECKED, false, false},
        {"action_LayerPropDialog", ENABLED, false, true},
        {"action_LayerClearThrough", ENABLED, false, false},
        {"action_LayerRotateDeg", ENABLED, false, true},
        {"action_LayerAddKoma", ENABLED, false, true},
        {"action_LayerRasterizeMaterial", ENABLED, false, false},
        {"action_LayerAlign", ENABLED, false, true},
        {"action_LayerAlign4", ENABLED, false, true},
    });
}

TEST_F(MenuStateTest, LayerMenuWithTwoLayersAndAnEightBitLayer)
{
    MainWindow window;
    WidgetCanvas* canvas = openCanvas(window);
    vask::CMangaDoc* doc = canvas->mangaCanvas()->GetDoc();
    int32_t index = 0;
    // The new gray layer becomes the current one: action_LayerProtectAlpha, enabled on the 32-bit
    // layer in the test above, is disabled here.
    doc->AddGrayLayer(&index, false, 0);
    window.onLayerMenu();
    // A gray layer can be turned into a mask or a stencil, so both entries are enabled, and it is
    // neither yet, so both are unchecked.
    expectStates(window, {
        {"action_LayerMergeAll", ENABLED, true, true},
        {"action_LayerConvertMask", ENABLED, true, true},
        {"action_LayerConvertStencil", ENABLED, true, true},
        {"action_LayerConvertMask", CHECKED, false, false},
        {"action_LayerConvertStencil", CHECKED, false, false},
        {"action_LayerProtectAlpha", ENABLED, false, false},
        {"action_LayerAddKoma", ENABLED, true, true},
    }, true);
}

TEST_F(MenuStateTest, FilterMenu)
{
    // The last rows show entries that are hidden with and without a canvas. action_FilterMedian is
    // listed for both properties, as it is disabled as well as hidden.
    checkMenu(&MainWindow::onFilterMenu, {
        {"action_FilterLevel", ENABLED, false, true},
        {"action_FilterHue", ENABLED, false, true},
        {"action_FilterChannelOp", ENABLED, false, true},
        {"action_FilterGradMap", ENABLED, false, true},
        {"action_FilterNegaPosi", ENABLED, false, true},
        {"action_FilterCloud", ENABLED, false, true},
        {"action_FilterMotionBlur", ENABLED, false, true},
        {"action_FilterLensBlur", ENABLED, false, true},
        {"action_FilterLineUrchin", ENABLED, false, true},
        {"action_FilterMedian", ENABLED, false, false},
        {"action_FilterSwirl", ENABLED, false, false},
        {"action_FilterMedian", VISIBLE, false, false},
        {"action_FilterColorBalance", VISIBLE, false, false},
        {"action_FilterRadialBlur", VISIBLE, false, false},
    });
}

TEST_F(MenuStateTest, FilterMenuOnAOneBitLayer)
{
    MainWindow window;
    WidgetCanvas* canvas = openCanvas(window);
    // Replaces the document that openCanvas made, so the document and its layer are fetched after
    // this call and not before it.
    canvas->mangaCanvas()->ResetDocument(64, 64, 1, 600);
    canvas->mangaCanvas()->GetDoc()->GetLayer(0)->m_image1.FillRect(0, 0, 8, 8, vask::TPixel1{1});
    window.onFilterMenu();
    // Filters that need shades or colours are disabled on one-bit pixels. Inverting and the
    // filters that draw a pattern or lines still apply.
    expectStates(window, {
        {"action_FilterLevel", ENABLED, false, false},
        {"action_FilterHue", ENABLED, false, false},
        {"action_FilterNegaPosi", ENABLED, true, true},
        {"action_FilterWagara", ENABLED, true, true},
        {"action_FilterLineConcent", ENABLED, true, true},
        {"action_FilterMotionBlur", ENABLED, false, false},
    }, true);
}

TEST_F(MenuStateTest, SelectMenu)
{
    // Entries that act on an existing selection stay disabled, as the new document has none.
    // Highlighting is a setting and is available without a canvas.
    checkMenu(&MainWindow::onSelectMenu, {
        {"action_SelectHighlight", ENABLED, true, true},
        {"action_SelectAll", ENABLED, false, true},
        {"action_SelectFore", ENABLED, false, true},
        {"action_SelectDeselect", ENABLED, false, false},
        {"action_SelectInverse", ENABLED, false, false},
        {"action_SelectFromOpacity", ENABLED, false, true},
        {"action_SelectBorder", ENABLED, false, false},
        {"action_SelectTransform", ENABLED, false, true},
        {"action_SelectMesh", ENABLED, false, true},
    });
}

TEST_F(MenuStateTest, SnapMenu)
{
    // The ruler is reached through the engine and not through a window, so a kind set by another
    // test would still be there. Kind 0 is the one that checks action_SnapOff.
    vask::GetMangaEngine()->GetSnapRuler()->SetKind(0);
    checkMenu(&MainWindow::onSnapMenu, {
        {"action_SnapOff", CHECKED, true, true},
        {"action_SnapParallel", CHECKED, false, false},
        {"action_SnapAdd3D", ENABLED, false, true},
        {"action_SnapDraw", ENABLED, false, false},
        {"action_SnapSettings", ENABLED, false, false},
        {"action_SnapSave", ENABLED, false, false},
        {"action_Snap0", VISIBLE, false, false},
        {"action_SnapEdit", ENABLED, false, false},
    });
}

TEST_F(MenuStateTest, SnapMenuShowsStoredSetsAndKeepsTheViewCentre)
{
    MainWindow window;
    WidgetCanvas* canvas = openCanvas(window);
    vask::CSnapRuler* ruler = window.snapRuler();
    // Kind 4 is the radial ruler, as the check mark on action_SnapRadial below shows. With a ruler
    // chosen, its settings and save entries become available too.
    ruler->SetKind(4);
    vask::TSavedSnap saved;
    saved.m_kind = vask::SNAP_RADIAL;
    saved.m_name = u"Radial A";
    // Two equal sets fill entries 0 and 1, so action_Snap1 is visible and action_Snap2 is hidden.
    canvas->mangaCanvas()->GetDoc()->GetSavedSnaps().assign(2, saved);
    window.onSnapMenu();
    expectStates(window, {
        {"action_SnapRadial", CHECKED, true, true},
        {"action_SnapOff", CHECKED, false, false},
        {"action_SnapSave", ENABLED, true, true},
        {"action_SnapSettings", ENABLED, true, true},
        {"action_Snap1", VISIBLE, true, true},
        {"action_Snap2", VISIBLE, false, false},
        {"action_SnapEdit", ENABLED, true, true},
    }, true);
    // The entry's text is the kind's label, a colon and the stored name; the first "Radial" comes
    // from m_kind and the second from the name.
    EXPECT_EQ(window.findChild<QAction*>(QStringLiteral("action_Snap1"))->text(), QStringLiteral("Radial: Radial A"));
    const vask::TPointD centre = canvas->mangaCanvas()->GetView()->GetCenter();
    // Refreshing the menu also stores the view's centre in the ruler as whole pixels, cut toward
    // zero: 32.7 would give 32.
    EXPECT_EQ(ruler->m_defaultX, static_cast<int32_t>(std::trunc(centre.x)));
    EXPECT_EQ(ruler->m_defaultY, static_cast<int32_t>(std::trunc(centre.y)));
    // While a ruler is being placed it cannot be saved, although its kind is still set.
    ruler->m_placing = 1;
    window.onSnapMenu();
    EXPECT_FALSE(stateOf(window, "action_SnapSave", ENABLED));
    // The ruler outlives the window, so both values are put back for the tests that follow.
    ruler->m_placing = 0;
    ruler->SetKind(0);
}

TEST_F(MenuStateTest, ColorAndBrushMenus)
{
    checkMenu(&MainWindow::onColorMenu, {
        {"action_ColorTrans", CHECKED, false, false},
        {"action_ColorSwap", ENABLED, true, true},
        {"action_ColorSelectedPalette", VISIBLE, false, false},
        // The first palette holds the built-in colours.
        {"action_ColorClearPalette", ENABLED, true, true},
        {"action_ColorImportPalette", ENABLED, true, true},
        {"action_ColorGradEdit", ENABLED, true, true},
    });
    // The tool state belongs to the engine and is chosen before the brush menu is checked, so the
    // result does not depend on the tool an earlier test left.
    vask::GetMangaEngine()->GetToolState()->SetBrushTool();
    checkMenu(&MainWindow::onBrushMenu, {
        {"action_BrushPrev", ENABLED, false, false},
        {"action_BrushAdd", ENABLED, true, true},
        {"action_BrushAddGroup", ENABLED, true, true},
        // The built-in set beside the program gives more than one brush.
        {"action_BrushRemove", ENABLED, true, true},
        // The 28 built-in sizes start below the current brush size.
        {"action_BrushPrevSize", ENABLED, true, true},
        {"action_BrushListSimple", VISIBLE, false, false},
        {"action_BrushBS", CHECKED, false, false},
    });
}

TEST_F(MenuStateTest, SizeStepsFollowTheSmallestAndLargestSizeOfAnUnsortedList)
{
    MainWindow window;
    vask::CBrushInfo* brush = vask::GetMangaEngine()->GetBrushEnv()->GetStrokeBrush();
    ASSERT_NE(brush, nullptr);
    // The brush belongs to the engine too; its size is remembered here and restored at the end.
    const double saved = brush->GetSize();
    // The smallest size, 5, is neither first nor last in the list, and the largest comes first.
    // Code that took the ends of the list as its limits would use 20 and 10 and get size 10 wrong.
    window.brushSizes = {20, 5, 10};
    struct Case {
        double size;
        bool prev;
        bool next;
    } const cases[] = {{10, true, true}, {5, false, true}, {20, true, false}, {3, false, true}, {30, true, false}};
    for (const Case& c : cases) {
        brush->SetSize(c.size, true);
        window.onBrushMenu();
        EXPECT_EQ(stateOf(window, "action_BrushPrevSize", ENABLED), c.prev) << c.size;
        EXPECT_EQ(stateOf(window, "action_BrushNextSize", ENABLED), c.next) << c.size;
    }
    brush->SetSize(saved, true);
}

TEST_F(MenuStateTest, ToolMenuChecksTheCurrentTool)
{
    // The position in this list is the tool's index, the same number that setTool takes, so the
    // order must follow the window's tool numbering.
    const char* const actions[MainWindow::kToolCount] = {
        "action_ToolBrush",      "action_ToolEraser", "action_ToolDotBrush", "action_ToolLiquify",
        "action_ToolMove",       "action_ToolBucket", "action_ToolGradient", "action_ToolFill",
        "action_ToolFillLasso",  "action_ToolSelect", "action_ToolLasso",    "action_ToolWand",
        "action_ToolSelectPen",  "action_ToolSelectErase", "action_ToolText", "action_ToolObject",
        "action_toolDivide",     "action_ToolSpoit",  "action_ToolHand"};
    MainWindow window;
    for (int index = 0; index < MainWindow::kToolCount; ++index) {
        // Index 3, liquify, is tried after the loop through its menu entry. Index 16, dividing, is
        // left out here; TriggeringEntriesRunsTheirCommands selects it through its entry.
        if (index == 3 || index == 16)
            continue;
        // The fill lasso has no index of its own that setTool takes.
        if (index == 8)
            window.setFillLassoTool();
        else
            window.setTool(index);
        window.onToolMenu();
        for (int other = 0; other < MainWindow::kToolCount; ++other) {
            // The entry of tool 16 is not compared in any round. For the others exactly one may be
            // checked, the one of the tool just chosen, so a check mark left over from the
            // previous round fails.
            if (other != 16) {
                EXPECT_EQ(stateOf(window, actions[other], CHECKED), other == index) << index << " " << other;
            }
        }
    }
    // Liquify has no tool-bar button: the Tool menu shows its entry, which switches the tool.
    window.setTool(0);
    window.onToolMenu();
    EXPECT_TRUE(stateOf(window, "action_ToolLiquify", VISIBLE));
    window.findChild<QAction*>(QStringLiteral("action_ToolLiquify"))->trigger();
    EXPECT_TRUE(vask::GetMangaEngine()->GetToolState()->IsLiquify());
    window.onToolMenu();
    EXPECT_TRUE(stateOf(window, "action_ToolLiquify", CHECKED));
    // The tool state is kept in the engine, so the brush is chosen again for the tests that
    // follow.
    window.setTool(0);
}

TEST_F(MenuStateTest, ViewMenu)
{
    // action_ViewGuidesClear runs against the rest: it reads enabled before a canvas is open and
    // disabled over the new document.
    checkMenu(&MainWindow::onViewMenu, {
        {"action_ViewZoomIn", ENABLED, false, true},
        {"action_ViewFlip", ENABLED, false, true},
        {"action_ViewFlip", CHECKED, false, false},
        {"action_ViewFlipInit", ENABLED, false, false},
        {"action_ViewActiveLayer", ENABLED, false, true},
        {"action_ViewTrans", ENABLED, false, true},
        {"action_ViewBG", ENABLED, false, true},
        {"menu_ViewGuidesEdit", ENABLED, false, true},
        {"action_ViewGuidesClear", ENABLED, true, false},
        {"action_ViewGrid", CHECKED, false, false},
    });
}

TEST_F(MenuStateTest, ZoomEntriesFollowTheViewZoom)
{
    MainWindow window;
    WidgetCanvas* canvas = openCanvas(window);
    vask::CViewTransform* view = canvas->mangaCanvas()->GetView()->GetViewTransform();
    const struct {
        double zoom;
        bool zoom100;
        bool zoom200;
    } cases[] = {{1.0, false, true}, {2.0, true, false}, {0.5, true, true}};
    for (const auto& c : cases) {
        // Sets the zoom behind the menu's back, so the entries are right only after the refresh
        // that follows.
        view->SetZoom(c.zoom);
        window.onViewMenu();
        EXPECT_EQ(stateOf(window, "action_ViewZoom100", ENABLED), c.zoom100) << c.zoom;
        EXPECT_EQ(stateOf(window, "action_ViewZoom200", ENABLED), c.zoom200) << c.zoom;
    }
}

// A document whose comic guide is set up (as the new-comic page sets it up)
// offers "Show Comic Guide Lines", and the entry switches the lines drawn
// along the trim line on and off.
TEST_F(MenuStateTest, ComicGuideEntryAndLinesFollowAConfiguredGuide)
{
    MainWindow window;
    WidgetCanvas* canvas = openCanvas(window);
    // First refresh with the guide not yet configured, to show that the entry depends on the
    // configuration and not merely on an open canvas.
    window.onViewMenu();
    EXPECT_FALSE(stateOf(window, "action_ViewComicShow", ENABLED));
    vask::TComicGuide& guide = canvas->mangaCanvas()->GetDoc()->GetComicGuide();
    guide.m_configured = 1;
    guide.m_visible = 1;
    guide.m_outerWidthUnit = guide.m_outerHeightUnit = 0;
    // A trim area of 40 pixels centred in the 64-pixel document leaves (64 - 40) / 2 = 12 on each
    // side, which gives the column sampled below.
    guide.m_outerWidth = guide.m_outerHeight = 40;
    guide.m_innerWidth = 0;
    guide.m_bleed = 0.0;
    window.onViewMenu();
    EXPECT_TRUE(stateOf(window, "action_ViewComicShow", ENABLED));
    EXPECT_TRUE(stateOf(window, "action_ViewComicShow", CHECKED));
    // The trim line's left side runs down document column 12.
    canvas->mangaCanvas()->ResizeView(300, 200);
    vask::CMangaView* view = canvas->mangaCanvas()->GetView();
    // Redraws the view first, then converts the document point to view coordinates, since zoom and
    // scrolling separate the two. Row 40 lies between the trim area's edges at 12 and 52, so the
    // point is on its left side and away from the corners.
    const auto trimPixel = [view] {
        view->UpdateAll();
        double x = 0.0;
        double y = 0.0;
        view->CanvasToView(12.0, 40.0, x, y);
        return view->GetDisplayImage()->GetPixel(static_cast<int32_t>(x), static_cast<int32_t>(y)).m_v;
    };
    // Taken while the lines are on; the second sample, after the entry is triggered, must differ.
    const uint32_t shown = trimPixel();
    window.findChild<QAction*>(QStringLiteral("action_ViewComicShow"))->trigger();
    // Triggering the entry changes the guide in the document itself, from 1 to 0, and not just the
    // menu's check mark.
    EXPECT_EQ(0, guide.m_visible);
    EXPECT_NE(shown, trimPixel());
}

TEST_F(MenuStateTest, AnimationWindowAndHelpMenus)
{
    // The onion settings can be opened without a document, but the entries for neighbouring frames
    // and playback stay disabled until animation mode is on, which AnimationModeEnablesItsEntries
    // covers.
    checkMenu(&MainWindow::onAnimeMenu, {
        {"action_AnimeOnionSettings", ENABLED, true, true},
        {"action_AnimeOnion", ENABLED, false, true},
        {"action_AnimeTimeline", VISIBLE, false, false},
        {"action_AnimeOnionNextPrev", ENABLED, false, false},
        {"action_AnimeOnionPlay", ENABLED, false, false},
    });
    checkMenu(&MainWindow::onWindowMenu, {
        {"action_WindowNewView", ENABLED, false, true},
        {"action_WindowColor", ENABLED, true, true},
        {"action_WindowP0", VISIBLE, false, false},
        {"action_WindowP1", VISIBLE, false, false},
    });
    // The language sub-menu is the entry that a canvas disables. Its automatic choice is checked
    // because the emptied data folder holds no stored language.
    checkMenu(&MainWindow::onHelpMenu, {
        {"action_HelpLastStroke", ENABLED, false, true},
        {"action_HelpParentLayer", ENABLED, false, true},
        {"menu_HelpLanguage", ENABLED, true, false},
        {"action_HelpAuto", CHECKED, true, true},
        {"action_HelpHindi", VISIBLE, false, false},
        {"action_HelpDebugDialog", VISIBLE, false, false},
        {"action_HelpUseQjConfig", VISIBLE, false, false},
    });
}

TEST_F(MenuStateTest, AnimationModeEnablesItsEntries)
{
    MainWindow window;
    WidgetCanvas* canvas = openCanvas(window);
    // Set on the document, not through the menu entry, so the check mark on action_AnimeOnion has
    // to come from the document's state.
    canvas->mangaCanvas()->GetDoc()->GetAnime()->SetEnabled(true);
    window.onAnimeMenu();
    // Animation mode enables the frame and playback entries but not action_AnimeOnionUpper, and
    // the timeline entry stays hidden even now.
    expectStates(window, {
        {"action_AnimeOnion", CHECKED, true, true},
        {"action_AnimeOnionNextPrev", ENABLED, true, true},
        {"action_AnimeOnionPlay", ENABLED, true, true},
        {"action_AnimeOnionUpper", ENABLED, false, false},
        {"action_AnimeTimeline", VISIBLE, false, false},
    }, true);
}

TEST_F(MenuStateTest, TheLanguageMenuWaitsForEveryCanvasToClose)
{
    MainWindow window;
    openCanvas(window);
    QMdiArea* area = window.widgetCentral()->mdiArea();
    QMdiSubWindow* other = area->addSubWindow(new QWidget());
    other->show();
    // Makes a plain widget the active subwindow, so there is no current canvas while one is still
    // open. The sub-menu must stay disabled, which it would not if the refresh asked just for the
    // current canvas.
    area->setActiveSubWindow(other);
    ASSERT_EQ(window.currentCanvas(), nullptr);
    window.onHelpMenu();
    EXPECT_FALSE(stateOf(window, "menu_HelpLanguage", ENABLED));
}

// ---- the wiring ----

struct TWire {
    // Object name of the entry, spelled as in the form: "action_toolDivide" really has a small t.
    const char* action;
    // Name of the slot without parentheses; slotSignature turns it into the form that disconnect
    // expects. It need not match the entry's name: action_LayerVertically leads to onLayerRotateV.
    const char* slot;
};

// Every connected menu entry and the main-window slot its triggered() reaches.
const TWire kWires[] = {
    {"action_FileNew", "onFileNew"},
    {"action_FileNewClip", "onFileNewClip"},
    {"action_FileNewTemplate", "onFileNewTemplate"},
    {"action_FileOpen", "onFileOpen"},
    {"action_FileOpenAsLayer", "onFileOpenAsLayer"},
    {"action_FileAutoBackup", "onFileAutoBackup"},
    {"action_FileSave", "onFileSave"},
    {"action_FileSaveAs", "onFileSaveAs"},
    {"action_FileSaveAsDate", "onFileSaveAsDate"},
    {"action_FileExport", "onFileExport"},
    {"action_FileExportCMYK", "onFileExportCMYK"},
    {"action_FileExportICO", "onFileExportICO"},
    {"action_FileExportBase64", "onFileExportBase64"},
    {"action_FileExportAGIF", "onFileExportAGIF"},
    {"action_FileExportAPNG", "onFileExportAPNG"},
    {"action_FileExportMP4", "onFileExportMP4"},
    {"action_FileRasterize", "onFileRasterize"},
    {"action_FileSerial", "onFileSerial"},
    {"action_FilePrint", "onFilePrint"},
    {"action_FileEnv", "onFileEnv"},
    {"action_FileEnvBrush", "onFileEnvBrush"},
    {"action_FileStylusAPI", "onFileStylusAPI"},
    {"action_FileShortcut", "onFileShortcut"},
    {"action_FileClose", "onFileClose"},
    {"action_FileLapseBegin", "onFileLapseBegin"},
    {"action_FileLapseEnd", "onFileLapseEnd"},
    {"action_FileLapseAlways", "onFileLapseAlways"},
    {"action_FileLapseFolder", "onFileLapseFolder"},
    {"action_EditUndo", "onEditUndo"},
    {"action_EditRedo", "onEditRedo"},
    {"action_EditCut", "onEditCut"},
    {"action_EditCopy", "onEditCopy"},
    {"action_EditCopyMerged", "onEditCopyMerged"},
    {"action_EditPaste", "onEditPaste"},
    {"action_EditTrimming", "onEditTrimming"},
    {"action_EditRotateLeft", "onEditRotateLeft"},
    {"action_EditRotateRight", "onEditRotateRight"},
    {"action_EditMirror", "onEditMirror"},
    {"action_EditResolution", "onEditResolution"},
    {"action_EditResize", "onEditResize"},
    {"action_EditExpansion", "onEditExpansion"},
    {"action_LayerAdd32", "onLayerAdd32"},
    {"action_LayerAdd8", "onLayerAdd8"},
    {"action_LayerAdd1", "onLayerAdd1"},
    {"action_LayerAddFolder", "onLayerAddFolder"},
    {"action_LayerAddMask", "onLayerAddMask"},
    {"action_LayerAddStencil", "onLayerAddStencil"},
    {"action_LayerDuplicate", "onLayerDuplicate"},
    {"action_LayerMerge", "onLayerMerge"},
    {"action_LayerMergeFolder", "onLayerMergeFolder"},
    {"action_LayerCombineInFolder", "onLayerCombineInFolder"},
    {"action_LayerRemove", "onLayerRemove"},
    {"action_LayerMergeAll", "onLayerMergeAll"},
    {"action_LayerAddKoma", "onLayerMaterialAddKoma"},
    {"action_LayerRasterizeMaterial", "onLayerMaterialRasterize"},
    {"action_LayerFill", "onLayerFill"},
    {"action_LayerClear", "onLayerClear"},
    {"action_LayerClearThrough", "onLayerClearThrough"},
    {"action_LayerAlign", "onLayerAlign"},
    {"action_LayerVertically", "onLayerRotateV"},
    {"action_LayerHorizontally", "onLayerRotateH"},
    {"action_LayerRotateDeg", "onLayerRotateDegree"},
    {"action_LayerAlign0", "onLayerAlign0"},
    {"action_LayerAlign1", "onLayerAlign1"},
    {"action_LayerAlign2", "onLayerAlign2"},
    {"action_LayerAlign3", "onLayerAlign3"},
    {"action_LayerAlign4", "onLayerAlign4"},
    {"action_LayerAlign5", "onLayerAlign5"},
    {"action_LayerAlign6", "onLayerAlign6"},
    {"action_LayerAlign7", "onLayerAlign7"},
    {"action_LayerAlign8", "onLayerAlign8"},
    {"action_LayerConvert32", "onLayerConvert32"},
    {"action_LayerConvert8", "onLayerConvert8"},
    {"action_LayerConvert1", "onLayerConvert1"},
    {"action_LayerConvertMask", "onLayerConvertMask"},
    {"action_LayerConvertStencil", "onLayerConvertStencil"},
    {"action_LayerMaterialProperty", "onLayerMaterialProperty"},
    {"action_LayerMaterialDivide", "onLayerMaterialDivide"},
    {"action_LayerVisible", "onLayerVisible"},
    {"action_LayerProtectAlpha", "onLayerProtectAlpha"},
    {"action_LayerClipping", "onLayerClipping"},
    {"action_LayerLock", "onLayerLock"},
    {"action_LayerDraft", "onLayerDraft"},
    {"action_LayerPropDialog", "onLayerPropDialog"},
    {"action_FilterLevel", "onFilterLevel"},
    {"action_FilterBright", "onFilterBright"},
    {"action_FilterHue", "onFilterHue"},
    {"action_FilterToneCurve", "onFilterToneCurve"},
    {"action_FilterPoster", "onFilterPoster"},
    {"action_FilterColorBalance", "onFilterColorBalance"},
    {"action_FilterGradMap", "onFilterGradMap"},
    {"action_FilterNegaPosi", "onFilterNegaPosi"},
    {"action_FilterMonoY", "onFilterMonoY"},
    {"action_FilterMonoRGB", "onFilterMonoRGB"},
    {"action_FilterChannelOp", "onFilterChannelOp"},
    {"action_FilterChromaticAberration", "onFilterChromaticAberration"},
    {"action_FilterUnsharpMask", "onFilterUnsharpMask"},
    {"action_FilterGauss", "onFilterGauss"},
    {"action_FilterMotionBlur", "onFilterMotionBlur"},
    {"action_FilterRadialBlur", "onFilterRadialBlur"},
    {"action_FilterLensBlur", "onFilterLensBlur"},
    {"action_FilterMedian", "onFilterMedian"},
    {"action_FilterMosaic", "onFilterMosaic"},
    {"action_FilterExtract", "onFilterExtract"},
    {"action_FilterSwirl", "onFilterSwirl"},
    {"action_FilterWave", "onFilterWave"},
    {"action_FilterCloud", "onFilterCloud"},
    {"action_FilterSand", "onFilterSand"},
    {"action_FilterWagara", "onFilterWagara"},
    {"action_FilterNoise", "onFilterNoise"},
    {"action_FilterLineConcent", "onFilterLineConcent"},
    {"action_FilterLineRyusen", "onFilterLineRyusen"},
    {"action_FilterLineUrchin", "onFilterLineUrchin"},
    {"action_SelectAll", "onSelectAll"},
    {"action_SelectDeselect", "onSelectDeselect"},
    {"action_SelectInverse", "onSelectInverse"},
    {"action_SelectExpand", "onSelectExpand"},
    {"action_SelectContract", "onSelectContract"},
    {"action_SelectFromOpacity", "onSelectFromLayerOpacity"},
    {"action_SelectFromBrightness", "onSelectFromLayerBrightness"},
    {"action_SelectFore", "onSelectFore"},
    {"action_SelectHighlight", "onSelectHighlight"},
    {"action_SelectBorder", "onSelectBorder"},
    {"action_SelectTransform", "onSelectTransform"},
    {"action_SelectMesh", "onSelectMesh"},
    {"action_Snap0", "onSnap0"},
    {"action_Snap1", "onSnap1"},
    {"action_Snap2", "onSnap2"},
    {"action_Snap3", "onSnap3"},
    {"action_Snap4", "onSnap4"},
    {"action_Snap5", "onSnap5"},
    {"action_Snap6", "onSnap6"},
    {"action_Snap7", "onSnap7"},
    {"action_Snap8", "onSnap8"},
    {"action_Snap9", "onSnap9"},
    {"action_SnapOff", "onSnapOff"},
    {"action_SnapParallel", "onSnapParaShortcut"},
    {"action_SnapCrisscross", "onSnapXY"},
    {"action_SnapFour", "onSnapFour"},
    {"action_SnapRadial", "onSnapRadial"},
    {"action_SnapCircle", "onSnapCircle"},
    {"action_SnapCurve", "onSnapCurve"},
    {"action_Snap3D", "onSnap3D"},
    {"action_SnapGrid", "onSnapGrid"},
    {"action_SnapGuide", "onSnapGuide"},
    {"action_SnapSettings", "onSnapSettingButton"},
    {"action_SnapAdd3D", "onSnapAdd3D"},
    {"action_SnapDraw", "onSnapDraw"},
    {"action_SnapDrawFade", "onSnapDrawFade"},
    {"action_SnapSave", "onSnapSave"},
    {"action_SnapEdit", "onSnapEdit"},
    {"action_ColorTrans", "onColorTrans"},
    {"action_ColorSwap", "onColorSwap"},
    {"action_ColorInitialize", "onColorInitialize"},
    {"action_ColorSelectedPalette", "onColorSelectedPalette"},
    {"action_ColorRestore", "onColorRestore"},
    {"action_ColorBar", "onColorBar"},
    {"action_ColorWheel", "onColorWheel"},
    {"action_ColorClearPalette", "onColorClearPalette"},
    {"action_ColorImportPalette", "onColorImportPalette"},
    {"action_ColorExportPalette", "onColorExportPalette"},
    {"action_ColorImportACO", "onColorImportACO"},
    {"action_ColorExportACO", "onColorExportACO"},
    {"action_ColorLargePalette", "onColorLargePalette"},
    {"action_ColorLockPalette", "onColorLockPalette"},
    {"action_ColorGradEdit", "onColorGradEdit"},
    {"action_BrushStore", "onBrushStore"},
    {"action_BrushPrev", "onBrushPrev"},
    {"action_BrushNext", "onBrushNext"},
    {"action_BrushPrevSize", "onBrushPrevSize"},
    {"action_BrushNextSize", "onBrushNextSize"},
    {"action_BrushSizeEdit", "onBrushSizeEdit"},
    {"action_BrushAdd", "onBrushAdd"},
    {"action_BrushAddMaterial", "onBrushAddMaterial"},
    {"action_BrushAddScript", "onBrushAddScript"},
    {"action_BrushAddGroup", "onBrushAddGroup"},
    {"action_BrushDuplicate", "onBrushDuplicate"},
    {"action_BrushRemove", "onBrushRemove"},
    {"action_BrushExport", "onBrushExport"},
    {"action_BrushImport", "onBrushImport"},
    {"action_BrushInitBase", "onBrushInitBase"},
    {"action_BrushListSimple", "onBrushListSimple"},
    {"action_BrushBS", "onBrushBS"},
    {"action_BrushEdit", "onBrushEdit"},
    {"action_ViewZoomIn", "onViewZoomIn"},
    {"action_ViewZoomOut", "onViewZoomOut"},
    {"action_ViewZoomAdjust", "onViewZoomAdjust"},
    {"action_ViewZoom100", "onViewZoom100"},
    {"action_ViewZoom200", "onViewZoom200"},
    {"action_ViewLeft", "onViewLeft"},
    {"action_ViewFlipInit", "onViewFlipInit"},
    {"action_ViewRight", "onViewRight"},
    {"action_ViewFlip", "onViewFlip"},
    {"action_ViewActiveLayer", "onViewActiveLayer"},
    {"action_ViewCMS", "onViewCMS"},
    {"action_ViewCMSProof", "onViewCMSProof"},
    {"action_ViewCMSSettings", "onViewCMSSettings"},
    {"action_ViewGrid", "onViewGrid"},
    {"action_ViewPixelGrid", "onViewPixelGrid"},
    {"action_ViewGridSettings", "onViewGridSettings"},
    {"action_ViewRuler", "onViewRuler"},
    {"action_ViewGuides", "onViewGuides"},
    {"action_ViewBrushSize", "onViewBrushSize"},
    {"action_ViewHideBrushCursor", "onViewHideBrushCursor"},
    {"action_ViewComicShow", "onViewComicShow"},
    {"action_ViewComicSettings", "onViewComicSettings"},
    {"action_ViewTrans", "onViewTrans"},
    {"action_ViewCheckerDark", "onViewCheckerDark"},
    {"action_ViewBG", "onViewBG"},
    {"action_ViewRulerCm", "onViewRulerCm"},
    {"action_ViewRulerInch", "onViewRulerInch"},
    {"action_ViewRulerPixel", "onViewRulerPixel"},
    {"action_ViewGuidesAdd", "onViewGuidesAdd"},
    {"action_ViewGuidesClear", "onViewGuidesClear"},
    {"action_AnimeOnion", "onAnimeMode"},
    {"action_AnimeOnionNextPrev", "onAnimeNextPrev"},
    {"action_AnimeOnionNextPrevLoop", "onAnimeNextPrevLoop"},
    {"action_AnimeOnionBase", "onAnimeBase"},
    {"action_AnimeOnionSettings", "onAnimeSettings"},
    {"action_AnimeOnionBright", "onAnimeBright"},
    {"action_AnimeOnionOpacity", "onAnimeOpacity"},
    {"action_AnimeOnionUpper", "onAnimeUpper"},
    {"action_AnimeOnionLower", "onAnimeLower"},
    {"action_AnimeOnionPlay", "onAnimePlay"},
    {"action_AnimeTimeline", "onAnimeTimeline"},
    {"action_AnimeTimelineSettings", "onAnimeTimelineSettings"},
    {"action_AnimeOnionNum1", "onAnimeOnion1"},
    {"action_AnimeOnionNum2", "onAnimeOnion2"},
    {"action_AnimeOnionNum3", "onAnimeOnion3"},
    {"action_ToolBrush", "setBrushTool"},
    {"action_ToolEraser", "setEraserTool"},
    {"action_ToolDotBrush", "setDotTool"},
    {"action_ToolLiquify", "setLiquifyTool"},
    {"action_ToolMove", "setMoveTool"},
    {"action_ToolFill", "setFillTool"},
    {"action_ToolFillLasso", "setFillLassoTool"},
    {"action_ToolBucket", "setBucketTool"},
    {"action_ToolGradient", "setGradTool"},
    {"action_ToolSelect", "setSelectTool"},
    {"action_ToolLasso", "setLassoTool"},
    {"action_ToolWand", "setWandTool"},
    {"action_ToolSelectPen", "setSelectPenTool"},
    {"action_ToolSelectErase", "setSelectEraseTool"},
    {"action_ToolText", "setTextTool"},
    {"action_ToolObject", "setPathTool"},
    {"action_toolDivide", "setDivTool"},
    {"action_ToolSpoit", "setSpoitTool"},
    {"action_ToolHand", "setHandTool"},
    {"action_WindowNewView", "onWindowNewView"},
    {"action_WindowColor", "onWindowColor"},
    {"action_WindowColorHistory", "onWindowColorHistory"},
    {"action_WindowPalette", "onWindowPalette"},
    {"action_WindowBrushPreview", "onWindowBrushPreview"},
    {"action_WindowBrushControl", "onWindowBrushControl"},
    {"action_WindowBrush", "onWindowBrush"},
    {"action_WindowNavigator", "onWindowNavigator"},
    {"action_WindowLayer", "onWindowLayer"},
    {"action_WindowReference", "onWindowReference"},
    {"action_WindowBrushSize", "onWindowBrushSize"},
    {"action_WindowStatus", "onWindowStatus"},
    {"action_WindowInitialize", "onWindowInitialize"},
    {"action_WindowShowHide", "onWindowShowHide"},
    {"action_HelpOfficial", "onHelpOfficial"},
    {"action_HelpAbout", "onHelpAbout"},
    {"action_HelpStaff", "onHelpStaff"},
    {"action_HelpDebugDialog", "onHelpDebugDialog"},
    {"action_HelpDebugDialog2", "onHelpDebugDialog2"},
    {"action_HelpBenchDialog", "onHelpBenchDialog"},
    {"action_HelpExportSettings", "onHelpExportSettings"},
    {"action_HelpImportSettings", "onHelpImportSettings"},
    {"action_HelpUseQjConfig", "onHelpUseQjConfig"},
    {"action_HelpMT", "onHelpMT"},
    {"action_HelpBrushDirty", "onHelpBrushDirty"},
    {"action_HelpFastKZP", "onHelpFastKZP"},
    {"action_HelpStrokeLog", "onHelpStrokeLog"},
    {"action_HelpLastStroke", "onHelpLastStroke"},
    {"action_HelpEventThread", "onHelpEventThread"},
    {"action_HelpConfig", "onHelpConfig"},
    {"action_HelpAuto", "onHelpLangAuto"},
    {"action_HelpEnglish", "onHelpLangEnglish"},
    {"action_HelpJapanese", "onHelpLangJapanese"},
    {"action_HelpChineseSimp", "onHelpLangChineseSimp"},
    {"action_HelpChineseTrad", "onHelpLangChineseTrad"},
    {"action_HelpKorean", "onHelpLangKorean"},
    {"action_HelpPortugues", "onHelpLangPortugues"},
    {"action_HelpSpanish", "onHelpLangSpanish"},
    {"action_HelpGerman", "onHelpLangGerman"},
    {"action_HelpFrench", "onHelpLangFrench"},
    {"action_HelpRussian", "onHelpLangRussian"},
    {"action_HelpHindi", "onHelpLangHindi"},
    {"action_HelpBengali", "onHelpLangBengali"},
    {"action_HelpPolish", "onHelpLangPolish"},
    {"action_HelpDebug0", "onHelpDebug0"},
    {"action_HelpDebug1", "onHelpDebug1"},
    {"action_HelpDebug2", "onHelpDebug2"},
    {"action_HelpDebug3", "onHelpDebug3"},
    {"action_HelpDebug4", "onHelpDebug4"},
    {"action_HelpDebugUpdateRegion", "onHelpDebugUpdateRegion"},
    {"action_HelpDebugShowStroke", "onHelpDebugShowStroke"},
    {"action_HelpDebugShowFragment", "onHelpDebugShowFragment"},
    {"action_HelpDebugLayer", "onHelpDebugLayer"},
    {"action_HelpDebugLayerBound", "onHelpDebugLayerBound"},
    {"action_HelpDebugLayerTile", "onHelpDebugLayerTile"},
    {"action_HelpDebugCopyTile", "onHelpDebugCopyTile"},
    {"action_HelpDebugLayerTileEditCount", "onHelpDebugLayerTileEditCount"},
    {"action_HelpDebugChannel16", "onHelpDebugChannel16"},
    {"action_HelpRestoreBrushQJ", "onHelpRestoreBrushQJ"},
    {"action_HelpRestoreGrads", "onHelpRestoreGrads"},
    {"action_HelpParentLayer", "onHelpParentLayer"},
};

// Builds at run time the string that the SLOT macro makes from a literal: "onFileNew" becomes
// "1onFileNew()", where the leading 1 marks a slot.
QByteArray slotSignature(const char* slot)
{
    return QByteArray("1") + slot + "()";
}

// Removes every connection from the entry to the window or the application
// (the menus' own connections to their entries stay); true when there was one.
bool dropTriggerReceivers(QAction* action)
{
    // The entry must belong to the window that mainWindow() names. A null receiver would make
    // disconnect match any receiver, and the menus' own connections would be dropped too.
    QObject* window = mainWindow();
    const bool toWindow = QObject::disconnect(action, nullptr, window, nullptr);
    // Both results are stored before they are combined, so the second disconnect runs even when
    // the first one found something.
    const bool toApplication = QObject::disconnect(action, nullptr, qApp, nullptr);
    return toWindow || toApplication;
}

TEST_F(MenuWiringTest, EachEntryReachesItsNamedSlotAndNothingElse)
{
    MainWindow window;
    for (const TWire& wire : kWires) {
        QAction* action = window.findChild<QAction*>(QLatin1String(wire.action));
        ASSERT_NE(action, nullptr) << wire.action;
        // A disconnect returns true only if the connection existed, so it serves as the test and
        // removes the connection in one step.
        EXPECT_TRUE(QObject::disconnect(action, SIGNAL(triggered()), &window, slotSignature(wire.slot)))
            << wire.action << " -> " << wire.slot;
        // With the expected connection gone, whatever is still found here is a second receiver.
        // The order of the two checks matters: before the first one this would always find
        // something.
        EXPECT_FALSE(dropTriggerReceivers(action)) << wire.action;
    }
    QAction* aboutQt = window.findChild<QAction*>(QStringLiteral("action_HelpQt"));
    // This entry goes to the application object and not to the window, which is why it is not in
    // kWires and is checked by itself.
    EXPECT_TRUE(QObject::disconnect(aboutQt, SIGNAL(triggered()), qApp, SLOT(aboutQt())));
    EXPECT_FALSE(dropTriggerReceivers(aboutQt));
    EXPECT_EQ(aboutQt->statusTip(), QStringLiteral("Show the Qt library's About box"));
}

TEST_F(MenuWiringTest, RecentEntryIReachesItsNumberedSlot)
{
    MainWindow window;
    for (int i = 0; i < AppContext::kRecentCount; ++i) {
        // The number is part of both names: entry action_File3 has to reach onFileMRU3, whose slot
        // string is "1onFileMRU3()".
        const QString n = QString::number(i);
        QAction* file = window.findChild<QAction*>(QStringLiteral("action_File") + n);
        QAction* folder = window.findChild<QAction*>(QStringLiteral("action_FileFolder") + n);
        EXPECT_TRUE(QObject::disconnect(file, SIGNAL(triggered()), &window,
                                        ("1onFileMRU" + n + "()").toLatin1().constData()))
            << i;
        EXPECT_TRUE(QObject::disconnect(folder, SIGNAL(triggered()), &window,
                                        ("1onFileMRUFolder" + n + "()").toLatin1().constData()))
            << i;
        // As for the other entries, nothing may be left once the expected slot is disconnected, so
        // two entries cannot share a receiver unnoticed.
        EXPECT_FALSE(dropTriggerReceivers(file)) << i;
        EXPECT_FALSE(dropTriggerReceivers(folder)) << i;
    }
}

TEST_F(MenuWiringTest, TheEightUnusedEntriesHaveNoReceiver)
{
    MainWindow window;
    int connected = 0;
    for (QAction* action : window.findChildren<QAction*>(QRegularExpression(QStringLiteral("^action_")))) {
        // Counts entries, not connections: an entry with several receivers still adds one.
        if (dropTriggerReceivers(action))
            ++connected;
    }
    // The total has to be raised or lowered when an entry is wired or unwired, even if kWires is
    // already up to date.
    EXPECT_EQ(connected, 326);
    for (const char* name : {"action_LayerAddPen", "action_LayerAddAdjust", "action_LayerAddLM", "action_LayerRemoveLM",
                             "action_LayerApplyLM", "action_LayerEnableLM", "action_WindowP0", "action_WindowP1"}) {
        // The loop above took the connections out of the first window, so asking it again would
        // find none for any entry. A window built anew still has its wiring.
        MainWindow fresh;
        EXPECT_FALSE(dropTriggerReceivers(fresh.findChild<QAction*>(QLatin1String(name))))
            << name;
    }
}

TEST_F(MenuWiringTest, MenusRefreshAndEndACutOffStrokeOnShowAndEveryOneButAnimationHides)
{
    MainWindow window;
    const char* const menus[] = {"File", "Edit", "Layer",  "Filter", "Select", "Snap", "Color",
                                 "Brush", "Tool", "View", "Anime", "Window", "Help"};
    for (const char* word : menus) {
        QMenu* menu = window.findChild<QMenu*>(QStringLiteral("menu_") + QLatin1String(word));
        ASSERT_NE(menu, nullptr) << word;
        // For "File" this is "1onFileMenu()", so the refresh slots must keep the pattern of the
        // menus' names.
        const QByteArray refresh = QByteArray("1on") + word + "Menu()";
        EXPECT_TRUE(QObject::disconnect(menu, SIGNAL(aboutToShow()), &window, refresh)) << word;
        EXPECT_TRUE(QObject::disconnect(menu, SIGNAL(aboutToShow()), &window, SLOT(onMenuShow()))) << word;
        // With the refresh slot and onMenuShow taken out, no receiver of any kind may remain for
        // this signal.
        EXPECT_FALSE(QObject::disconnect(menu, SIGNAL(aboutToShow()), nullptr, nullptr)) << word;
        const bool hides = std::strcmp(word, "Anime") != 0;
        // The animation menu is the exception: here the disconnect must fail, because it has no
        // connection to onMenuHide.
        EXPECT_EQ(QObject::disconnect(menu, SIGNAL(aboutToHide()), &window, SLOT(onMenuHide())), hides) << word;
    }
    QMenu* submenu = window.findChild<QMenu*>(QStringLiteral("menu_LayerRotate"));
    // The hooks sit on the 13 top menus; a sub-menu has no connection on any signal to any
    // receiver.
    EXPECT_FALSE(QObject::disconnect(submenu, nullptr, nullptr, nullptr));
}

TEST_F(MenuWiringTest, TriggeringEntriesRunsTheirCommands)
{
    MainWindow window;
    openCanvas(window);
    // The tool entries are checked through the index they select: 1 for the eraser and 16 for
    // dividing, the same numbering as in ToolMenuChecksTheCurrentTool.
    window.findChild<QAction*>(QStringLiteral("action_ToolEraser"))->trigger();
    EXPECT_EQ(window.currentToolIndex(), 1);
    window.findChild<QAction*>(QStringLiteral("action_toolDivide"))->trigger();
    EXPECT_EQ(window.currentToolIndex(), 16);
    window.findChild<QAction*>(QStringLiteral("action_SelectTransform"))->trigger();
    EXPECT_TRUE(window.currentCanvas()->mangaCanvas()->GetView()->GetTransformSession()->IsActive());
    // The same entry ends the transform it began, so the second trigger must leave the session
    // inactive.
    window.findChild<QAction*>(QStringLiteral("action_SelectTransform"))->trigger();
    EXPECT_FALSE(window.currentCanvas()->mangaCanvas()->GetView()->GetTransformSession()->IsActive());
    // Every other entry, the About Qt box aside, runs without a canvas too.
    discardCanvasChanges();
    // From here on no canvas is open, and the entries are triggered directly, so a slot runs even
    // where its menu would have disabled it. Each one has to cope with a missing canvas by itself.
    window.widgetCentral()->mdiArea()->closeAllSubWindows();
    // An entry that opens a modal dialog gets it cancelled.
    QTimer cancelModal;
    // A modal dialog keeps trigger() from returning while its own event loop runs. The timer keeps
    // firing inside that loop and rejects the dialog, which lets the loop over the entries
    // continue. With no modal dialog open it does nothing.
    QObject::connect(&cancelModal, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    cancelModal.start(10);
    for (const TWire& wire : kWires) {
        const QByteArray name(wire.action);
        // These two entries are left out of the run; their wiring is still covered by
        // EachEntryReachesItsNamedSlotAndNothingElse.
        if (name == "action_HelpConfig" || name == "action_FileStylusAPI")
            continue;
        window.findChild<QAction*>(QLatin1String(wire.action))->trigger();
    }
    // The run passes through the tool entries as well, so the brush is chosen again at the end.
    window.setTool(0);
}

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
