// test-program: own (makes its own Qt application object, one per process)
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/layer/select_mask.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/tool/manga_tools.h"
#include "_manga/tool/tool_input.h"
#include "_manga/brush/tool_state.h"
#include "_manga/canvas/transform_session.h"
#include "_manga/engine/manga_doc_holder.h"
#include "_manga/undo/manga_undo.h"
#include "host/app_context.h"
#include "app/main_window.h"
#include "host/tool_windows.h"
#include "host/update_flags.h"
#include "canvas_dialogs/dialog_debug.h"
#include "canvas_window/dialog_onion_play.h"
#include "controls/ui_hub.h"
#include "panels/widget_brush.h"
#include "panels/widget_brush_control.h"
#include "panels/widget_brush_preview.h"
#include "canvas_window/widget_canvas.h"
#include "canvas_window/widget_central.h"
#include "panels/widget_color.h"
#include "panels/widget_layer.h"
#include "panels/widget_navi.h"
#include "canvas_window/widget_transform.h"

#include "tests/support/discard_changes.h"
#include "tests/support/playback_cache.h"
#include "tests/support/window_test_main.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>
#include <QTimer>
#include <QTimerEvent>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Trace = std::vector<std::string>;

// The spies override the refresh methods without calling the base class: a refresh leaves a line
// in the trace and does no real work. The trace is borrowed and must outlive the spy.
class SpyLayerList : public WidgetLayerList
{
public:
    explicit SpyLayerList(Trace* trace) : m_trace(trace) {}
    void updateList() override { m_trace->push_back("list.updateList"); }
    void scrollToCurrent() override { m_trace->push_back("list.scrollToCurrent"); }
    void repaintList() override { m_trace->push_back("list.repaintList"); }
    Trace* m_trace;
};

class SpyLayerPanel : public WidgetLayerPanel
{
public:
    explicit SpyLayerPanel(Trace* trace) : m_trace(trace) {}
    void updateControl() override { m_trace->push_back("panel.updateControl"); }
    Trace* m_trace;
};

class SpyLayerBottom : public WidgetLayerBottom
{
public:
    explicit SpyLayerBottom(Trace* trace) : m_trace(trace) {}
    void updatePanel() override { m_trace->push_back("bottom.updatePanel"); }
    Trace* m_trace;
};

// Stands in for the navigator's view in the layer, brush and navigator set that SpyPanels
// installs.
class SpyNaviMain : public WidgetNaviMain
{
public:
    explicit SpyNaviMain(Trace* trace) : m_trace(trace) {}
    void updateView(bool rerender) override
    {
        // The argument becomes part of the entry, so that a test can tell a rerender from a plain
        // update.
        m_trace->push_back(rerender ? "navi.updateImage(true)" : "navi.updateImage");
    }
    Trace* m_trace;
};

class SpyColor : public WidgetColor
{
public:
    explicit SpyColor(Trace* trace) : m_trace(trace) {}
    void repaintColors() override { m_trace->push_back("color.repaintColors"); }
    void updateColor() override { m_trace->push_back("color.updateColor"); }
    Trace* m_trace;
};

// Size and stroke are recorded under separate names, because several flags ask for one or both of
// them and the order matters.
class SpyBrushPreview : public WidgetBrushPreview
{
public:
    explicit SpyBrushPreview(Trace* trace) : m_trace(trace) {}
    void renderSize() override { m_trace->push_back("preview.renderSize"); }
    void renderStroke() override { m_trace->push_back("preview.renderStroke"); }
    Trace* m_trace;
};

class SpyBrushControl : public WidgetBrushControl
{
public:
    explicit SpyBrushControl(Trace* trace) : m_trace(trace) {}
    void updateControl() override { m_trace->push_back("control.updateControl"); }
    Trace* m_trace;
};

// Choosing a tool reaches this list too: setListKind records the kind with its number, so a trace
// shows which brush list was chosen.
class SpyBrushList : public WidgetBrushList
{
public:
    explicit SpyBrushList(Trace* trace) : m_trace(trace) {}
    void updateCurrentThumbCache() override { m_trace->push_back("brushList.updateCurrentThumbCache"); }
    void repaintList() override { m_trace->push_back("brushList.repaintList"); }
    void setListKind(int kind) override { m_trace->push_back("brushList.setListKind " + std::to_string(kind)); }
    void activateBrush() override { m_trace->push_back("brushList.activateBrush"); }
    Trace* m_trace;
};

// The panels of the hub replaced by spies that write into one trace.
struct SpyPanels {
    // By the time the body runs the members exist, so the parts inside the layer, navigator and
    // brush panels can be exchanged for spies before the hub learns of the panels.
    explicit SpyPanels(MainWindow& window)
    {
        layer.list = new SpyLayerList(&trace);
        layer.panel = new SpyLayerPanel(&trace);
        layer.bottom = new SpyLayerBottom(&trace);
        navi.naviMain = new SpyNaviMain(&trace);
        brush.list = new SpyBrushList(&trace);
        // The window holds a colour panel pointer of its own beside the hub's, so both have to
        // lead to the spy.
        window.widgetColor = &color;
        // Panels without a spy are passed as null. The central widget stays the window's real one,
        // so canvases can still be opened and found.
        UIHub::instance()->setWidgets(&window, &navi, &layer, &brush, &control, &preview, nullptr, &color, nullptr,
                                      nullptr, window.widgetCentral(), nullptr);
    }
    // The hub holds plain pointers to members of this object, so they are taken out before those
    // members are destroyed. Declare a SpyPanels after its window, so that it goes first.
    ~SpyPanels()
    {
        UIHub::instance()->setWidgets(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                      nullptr, nullptr, nullptr);
    }

    // The trace comes first among the members: it is built before the spies that take its address
    // and destroyed after them.
    Trace trace;
    WidgetLayer layer;
    WidgetNavi navi;
    WidgetBrush brush;
    SpyColor color{&trace};
    SpyBrushPreview preview{&trace};
    SpyBrushControl control{&trace};
};

// Works for a new canvas and for one already in the area. A canvas shown before has its sub window
// as parent; otherwise the cast gives null and a sub window is made. Activating it makes the
// canvas the current one.
void showCanvas(MainWindow& window, WidgetCanvas* canvas)
{
    QMdiArea* area = window.widgetCentral()->mdiArea();
    auto* sub = qobject_cast<QMdiSubWindow*>(canvas->parentWidget());
    if (sub == nullptr)
        sub = area->addSubWindow(canvas);
    sub->show();
    area->setActiveSubWindow(sub);
}

// A canvas window over a new 64 x 64 document with one layer of the kind,
// made the current subwindow.
WidgetCanvas* openCanvas(MainWindow& window, int32_t kind = 4)
{
    // The canvas has no parent here; showCanvas puts it into a sub window, which then owns it, so
    // the tests do not delete it.
    auto* canvas = new WidgetCanvas();
    // The document is set up before the window is shown and activated, so the panels meet a canvas
    // that already has its layer.
    canvas->mangaCanvas()->ResetDocument(64, 64, kind, 600);
    showCanvas(window, canvas);
    return canvas;
}

vask::CMangaLayer* firstLayer(WidgetCanvas* canvas)
{
    return canvas->mangaCanvas()->GetDoc()->GetLayer(0);
}

// The session is reached through the canvas's view, not through its document, which matters where
// two canvases show one document.
vask::CTransformSession* transformOf(WidgetCanvas* canvas)
{
    return canvas->mangaCanvas()->GetView()->GetTransformSession();
}

vask::CToolState* tools()
{
    return vask::GetMangaEngine()->GetToolState();
}

// The settings are the engine's and outlast a test's window, so tests that change a field set it
// back.
vask::CMangaSettings* settings()
{
    return vask::GetMangaEngine()->GetSettings();
}

// The call counter is process-wide: the lines go on from where it stands,
// counting the calls made while no Debug Log window exists.
TEST(MangaUpdateLineTest, CounterAdvancesWithoutTheWindowAndNamesTheBits)
{
    MainWindow window;
    showDebugLog();
    window.mangaUpdate(0);
    // Label 8 of the log window carries the latest mangaUpdate line.
    const QString first = debugLogWindow()->labelText(8);
    ASSERT_TRUE(first.startsWith(QLatin1Char('['))) << first.toStdString();
    // Takes the number between the brackets. For "[7] mangaUpdate: 0" the closing bracket is at 2,
    // so one character is read from position 1, giving 7.
    const int counted = first.mid(1, first.indexOf(QLatin1Char(']')) - 1).toInt();
    ASSERT_EQ(first, QStringLiteral("[%1] mangaUpdate: 0").arg(counted));
    // Deleting the window must also clear the pointer that debugLogWindow() returns, as the next
    // check demands.
    delete debugLogWindow();
    ASSERT_EQ(debugLogWindow(), nullptr);
    // These 39 calls go unseen but still count, so the next visible one has the number counted +
    // 40.
    for (int i = 0; i < 39; ++i)
        window.mangaUpdate(0);
    showDebugLog();
    const auto line = [counted](int n, const char* text) {
        return QStringLiteral("[%1] mangaUpdate: %2").arg(counted + n).arg(QLatin1String(text));
    };
    // 33 is 32 + 1, the bits named NAVI_R and LAYER. Names come in order from the lowest bit.
    window.mangaUpdate(33);
    EXPECT_EQ(debugLogWindow()->labelText(8), line(40, "33 (LAYER, NAVI_R, )"));
    window.mangaUpdate(0);
    EXPECT_EQ(debugLogWindow()->labelText(8), line(41, "0"));
    // A bit without a name still shows in the number, but leaves the brackets empty. Zero has no
    // brackets at all.
    window.mangaUpdate(UpdateFlags::ONIONPLAY);
    EXPECT_EQ(debugLogWindow()->labelText(8), line(42, "2097152 ()"));
    window.mangaUpdate(0x8000);
    EXPECT_EQ(debugLogWindow()->labelText(8), line(43, "32768 ()"));
}

// A name is followed by a comma and a space, the last one too. Bits 15, 21 and those from 22 up
// give no text. The last row sets bits 0 to 20 without bit 15, which makes 20 names.
TEST(UpdateFlagNamesTest, NamesTheSetBitsInOrder)
{
    const struct {
        uint32_t flags;
        const char* names;
    } cases[] = {
        {0, ""},
        {33, "LAYER, NAVI_R, "},
        {0x8000, ""},
        {0x200000, ""},
        {0xFFC00000u, ""},
        {0x4000 | 0x10000, "TOOL_R, CONTROL, "},
        {0x1F7FFF,
         "LAYER, OBJECT, BRUSHCONTROL, COLOR, NAVI, NAVI_R, ALIGN, OBJECT_R, CHILD, CHILD_R, BRUSHLIST, LAYER_R, "
         "COLOR_CHANGE, TOOL, TOOL_R, CONTROL, LAYERACTIVE, CHILD_SCROLL, CHILD_LAYERPREVIEW, BRUSHCONTROLFIXED, "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(updateFlagNames(c.flags), QLatin1String(c.names)) << c.flags;
}

TEST(MangaUpdateTest, EachBitRunsItsRefreshInStepOrder)
{
    MainWindow window;
    SpyPanels spies(window);
    openCanvas(window);
    // Sets bits 0 to 21 except bit 15. The trace was not cleared after openCanvas, so it is
    // compared from the creation of the spies on.
    window.mangaUpdate(0x3F7FFF);
    // Repeats are part of the expectation: refreshes asked for by different bits are not merged,
    // so preview.renderSize comes three times. The closing pair, panel and bottom, is the work
    // done on a call without flags too.
    const Trace expected = {
        "list.repaintList",      "list.updateList",        "navi.updateImage(true)", "color.repaintColors",
        "color.updateColor",     "list.updateList",        "list.scrollToCurrent",   "panel.updateControl",
        "bottom.updatePanel",    "preview.renderSize",     "control.updateControl",  "preview.renderStroke",
        "preview.renderSize",    "control.updateControl",  "preview.renderStroke",   "preview.renderSize",
        "brushList.updateCurrentThumbCache", "brushList.repaintList", "panel.updateControl", "bottom.updatePanel",
    };
    EXPECT_EQ(spies.trace, expected);
}

TEST(MangaUpdateTest, FlagsZeroAndNamedOnlyBitsRunThePerCallWorkAlone)
{
    MainWindow window;
    SpyPanels spies(window);
    // A button of the test's own takes the place of the undo button. It is enabled before a call
    // and must be disabled after it, as no canvas is open and there is nothing to undo.
    auto* undo = new QToolButton(&window);
    window.undoUndo = undo;
    // These two refreshes run whatever the flags are, so a trace equal to them means that the bits
    // added nothing.
    const Trace perCall = {"panel.updateControl", "bottom.updatePanel"};
    const uint32_t cases[] = {0u, 0x8000u, UpdateFlags::OBJECT | UpdateFlags::TOOL | UpdateFlags::CONTROL,
                              UpdateFlags::LAYERACTIVE};
    for (uint32_t flags : cases) {
        spies.trace.clear();
        undo->setEnabled(true);
        window.mangaUpdate(flags);
        EXPECT_EQ(spies.trace, perCall) << flags;
        EXPECT_FALSE(undo->isEnabled()) << flags;
    }
}

TEST(MangaUpdateTest, OnionPlayEmptiesThePlaybackCacheOnlyWhenTheWindowExists)
{
    MainWindow window;
    // No playback window exists yet, so this call has to get by without one.
    window.mangaUpdate(UpdateFlags::ONIONPLAY);
    openCanvas(window);
    DialogOnionPlay* play = createOnionPlayWindow();
    // A frame is put into the cache and checked first; without it the empty cache at the end would
    // prove nothing.
    cacheFirstPlaybackFrame(play);
    ASSERT_TRUE(play->frameView()->isCached(1));
    // Another flag must leave the cache alone, which shows that the emptying belongs to ONIONPLAY.
    window.mangaUpdate(UpdateFlags::LAYER);
    EXPECT_TRUE(play->frameView()->isCached(1));
    window.mangaUpdate(UpdateFlags::ONIONPLAY);
    EXPECT_FALSE(play->frameView()->isCached(1));
    EXPECT_EQ(play->frameView()->cacheBytes(), 0u);
}

// The document has a single layer, and refreshing twice in a row must leave that same layer
// current.
TEST(MangaUpdateTest, LayerActiveOpensTheFoldersAroundTheCurrentLayer)
{
    MainWindow window;
    WidgetCanvas* canvas = openCanvas(window);
    vask::CMangaDoc* doc = canvas->mangaCanvas()->GetDoc();
    vask::CMangaLayer* layer = firstLayer(canvas);
    // A second call with the same flags does the same work again.
    window.mangaUpdate(UpdateFlags::LAYERACTIVE);
    window.mangaUpdate(UpdateFlags::LAYERACTIVE);
    EXPECT_EQ(doc->GetLayer(doc->GetCurrentIndex()), layer);
}

// ---- the tool index ----

struct ToolCase {
    int index;
    // A lambda without captures converts to this plain function pointer, so the table needs no
    // helper functions.
    void (*select)(vask::CToolState&);
    // The value of m_selectErase to set before the tool is chosen. For the select pen it decides
    // the index: 0 gives 12, 1 gives 13 and 2 gives 0.
    int selectErase;
};

// Different tool states may share an index: the rectangle, ellipse and polygon fills give 7, and
// the same three select shapes give 9. Index 3 has no row.
const ToolCase kToolCases[] = {
    {0, [](vask::CToolState& t) { t.SetBrushTool(); }, 0},
    {1, [](vask::CToolState& t) { t.SetEraserTool(); }, 0},
    {2, [](vask::CToolState& t) { t.SetDotTool(); }, 0},
    {4, [](vask::CToolState& t) { t.SetMoveTool(); }, 0},
    {5, [](vask::CToolState& t) { t.SetBucketTool(); }, 0},
    {6, [](vask::CToolState& t) { t.SetGradTool(); }, 0},
    {7, [](vask::CToolState& t) { t.SetFillRectTool(); }, 0},
    {7, [](vask::CToolState& t) { t.SetFillEllipseTool(); }, 0},
    {7, [](vask::CToolState& t) { t.SetFillPolygonTool(); }, 0},
    {8, [](vask::CToolState& t) { t.SetFillLassoTool(); }, 0},
    {9, [](vask::CToolState& t) { t.SetSelectRectTool(); }, 0},
    {9, [](vask::CToolState& t) { t.SetSelectEllipseTool(); }, 0},
    {9, [](vask::CToolState& t) { t.SetSelectPolygonTool(); }, 0},
    {10, [](vask::CToolState& t) { t.SetLassoTool(); }, 0},
    {11, [](vask::CToolState& t) { t.SetWandTool(); }, 0},
    {12, [](vask::CToolState& t) { t.SetSelectPenTool(); }, 0},
    {13, [](vask::CToolState& t) { t.SetSelectPenTool(); }, 1},
    {14, [](vask::CToolState& t) { t.SetTextTool(); }, 0},
    {15, [](vask::CToolState& t) { t.SetPathTool(); }, 0},
    {16, [](vask::CToolState& t) { t.SetDivTool(); }, 0},
    {17, [](vask::CToolState& t) { t.SetSpoitTool(); }, 0},
    {18, [](vask::CToolState& t) { t.SetHandTool(); }, 0},
    // States without an index of their own.
    {0, [](vask::CToolState& t) { t.SetLiquifyTool(); }, 0},
    {0, [](vask::CToolState& t) { t.SetCloneTool(); }, 0},
    {0, [](vask::CToolState& t) { t.SetRotateTool(); }, 0},
    {0, [](vask::CToolState& t) { t.SetFillSuperEllipseTool(); }, 0},
    {0, [](vask::CToolState& t) { t.SetKind10(); }, 0},
    {0, [](vask::CToolState& t) { t.SetSelectPenTool(); }, 2},
};

// The option bars shown (the tools bar and the undo bar are always there).
QStringList visibleBars(MainWindow& window)
{
    QStringList names;
    for (QToolBar* bar : window.findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly)) {
        // isHidden() asks whether the bar itself was hidden. isVisible() would be false for a
        // shown bar too as long as its window is not on screen.
        if (!bar->isHidden() && bar != window.toolBar && bar != window.undoBar)
            names << bar->objectName();
    }
    return names;
}

TEST(ToolIndexTest, EachToolStateGivesItsIndex)
{
    MainWindow window;
    for (const ToolCase& c : kToolCases) {
        // Set before the tool is chosen, so the state is complete when the index is read.
        settings()->m_selectErase = c.selectErase;
        c.select(*tools());
        // The loop variable is a reference into the table, so subtracting the table's start gives
        // the row number for the message.
        EXPECT_EQ(window.currentToolIndex(), c.index) << "case " << (&c - kToolCases);
    }
    settings()->m_selectErase = 0;
}

TEST(ToolIndexTest, SetToolSelectsTheToolOfEachIndexWithItsActionAndBar)
{
    MainWindow window;
    window.show();
    // Indexed by tool. Tools with common options share a bar: 0 and 1, 9 and 10, 12 and 13. Entry
    // 3 is empty because the loop skips it.
    const char* bars[MainWindow::kToolCount] = {"BrushBar",  "BrushBar",  "DotBar",   "",          "MoveBar",
                                                "BucketBar", "GradBar",   "FillBar",  "FillLassoBar", "SelectBar",
                                                "SelectBar", "WandBar",   "SelectPenBar", "SelectPenBar", "TextBar",
                                                "PathBar",   "DivideBar", "SpoitBar", "NullBar"};
    for (int index = 0; index < MainWindow::kToolCount; ++index) {
        if (index == 3)
            continue;
        // The fill lasso reports index 8 but setTool does not take it.
        if (index == 8)
            window.setFillLassoTool();
        else
            window.setTool(index);
        EXPECT_EQ(window.currentToolIndex(), index);
        // Comparing the whole list with one name also checks that the bar of the tool before was
        // hidden.
        EXPECT_EQ(visibleBars(window), QStringList(QLatin1String(bars[index]))) << index;
        // Exactly one action may be checked, so the others are tested as well as the chosen one.
        for (int other = 0; other < MainWindow::kToolCount; ++other)
            EXPECT_EQ(window.toolActions[other]->isChecked(), other == index) << index << " " << other;
        // The condition covers both comparisons, as || binds tighter than ?:. The mode is 1 for
        // the two selection pens and 0 for the others.
        EXPECT_EQ(settings()->m_selectionPenMode, index == 12 || index == 13 ? 1 : 0) << index;
    }
    window.setTool(11);
    for (int ignored : {3, 8, -1, 19})
        window.setTool(ignored);
    EXPECT_TRUE(tools()->IsWand());
    EXPECT_EQ(visibleBars(window), QStringList(QStringLiteral("WandBar")));
    // The tool state belongs to the engine, so the brush is chosen again for the tests that
    // follow.
    window.setTool(0);
}

TEST(ToolIndexTest, DrawingToolsChooseTheirBrushList)
{
    MainWindow window;
    SpyPanels spies(window);
    // The brush and the select pen use list kind 0 and the eraser kind 1. The move tool draws
    // nothing and must leave the brush list untouched.
    const struct {
        int index;
        Trace trace;
    } cases[] = {
        {0, {"brushList.setListKind 0", "brushList.activateBrush"}},
        {1, {"brushList.setListKind 1", "brushList.activateBrush"}},
        {12, {"brushList.setListKind 0", "brushList.activateBrush"}},
        {4, {}},
    };
    for (const auto& c : cases) {
        // Clearing here keeps the calls of the row before, and of the window's setup, out of the
        // comparison.
        spies.trace.clear();
        window.setTool(c.index);
        EXPECT_EQ(spies.trace, c.trace) << c.index;
    }
    window.setTool(0);
}

TEST(ToolSwitchTest, LeavingTheSelectionPenCompactsTheSelectionMask)
{
    MainWindow window;
    WidgetCanvas* canvas = openCanvas(window);
    canvas->mangaCanvas()->ResetDocument(256, 256, 600);
    window.setTool(12);
    vask::CSelectMask* mask = canvas->mangaCanvas()->GetDoc()->GetCurrentSelectMask();
    ASSERT_EQ(mask->GetMask().m_width, 256);
    // Drawing into the mask gives it tiles. That they exist is asserted before the tool changes,
    // so that their absence later means something.
    mask->GetMask().FillRect(0, 0, 128, 128, vask::TPixel8{255});
    ASSERT_NE(mask->GetTilesIfAny(), nullptr);
    // Going from 12 to 13 stays within the selection pens, so the mask keeps its tiles.
    window.setTool(13);
    EXPECT_NE(mask->GetTilesIfAny(), nullptr);
    // The brush is no selection pen, so this switch compacts the mask. The tiles go, yet the pixel
    // at 5, 5 still reads 255: the storage changes and the selection does not.
    window.setTool(0);
    EXPECT_EQ(mask->GetTilesIfAny(), nullptr);
    EXPECT_EQ(mask->GetMask().GetPixel(5, 5).m_v, 255);
    EXPECT_EQ(settings()->m_selectionPenMode, 0);
}

TEST(ToolSwitchTest, WithoutACanvasTheSelectionPaintFlagIsStillStored)
{
    MainWindow window;
    // With no canvas there is no mask to prepare, but index 13 must still store both the pen mode
    // and the erase flag.
    window.setTool(13);
    EXPECT_EQ(settings()->m_selectionPenMode, 1);
    EXPECT_EQ(settings()->m_selectErase, 1);
    window.setTool(0);
    EXPECT_EQ(settings()->m_selectionPenMode, 0);
}

TEST(ToolSwitchTest, TheGateKeepsTheToolWhileAStrokeIsDrawn)
{
    MainWindow window;
    WidgetCanvas* canvas = openCanvas(window);
    window.setTool(0);
    // Sets the stroke state directly, without drawing, so that the request for the eraser comes
    // during a stroke and is refused.
    canvas->mangaCanvas()->GetEdit()->GetTools()->SetStroking(true);
    window.setTool(1);
    EXPECT_TRUE(tools()->IsBrush());
    // The stroke must end before the window goes, since a canvas refuses to close while its
    // document is drawn on.
    canvas->mangaCanvas()->GetEdit()->GetTools()->SetStroking(false);
}

// ---- gradients ----

TEST(GradientAccessTest, AnIndexOutsideTheListGivesADefaultRecord)
{
    MainWindow window;
    vask::CGradient named;
    named.SetName(u"named");
    // With one record in the list, index 0 is valid, while -1 and 1 lie just outside its two ends.
    window.gradientList().assign(1, named);
    for (int index : {-1, 1}) {
        window.setGradientIndex(index);
        // An empty name marks the default record, as the one in the list is called "named".
        EXPECT_TRUE(window.currentGradientCopy().GetName().empty()) << index;
        // Has no expectation of its own: applying must simply get through with an index that has
        // no record.
        window.applyCurrentGradient();
    }
    window.setGradientIndex(0);
    EXPECT_TRUE(window.currentGradientCopy().GetName() == u"named");
}

// ---- the gate ----

class GateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The log window has to exist before a gate is asked, because logOf reads the refusals
        // from its text.
        showDebugLog();
        m_canvas = openCanvas(m_window);
    }
    // Clears the four busy states whichever of them the test set, going through m_canvas. A test
    // that closes the canvas must therefore put an open one in its place.
    void TearDown() override
    {
        edit()->GetTools()->SetStroking(false);
        edit()->GetToolInput()->SetMouseDown(false);
        edit()->SetBusy(false);
        m_canvas->mangaCanvas()->GetDoc()->SetBusy(false);
        tools()->SetBrushTool();
    }
    vask::CMangaEdit* edit() { return m_canvas->mangaCanvas()->GetEdit(); }
    // The log lines written while the call ran.
    QString logOf(bool (MainWindow::*gate)())
    {
        const QString before = debugLogWindow()->logText();
        // The return value is kept in m_result, because the caller gets the log text. Cutting off
        // the length the log had before works as new lines are added at its end.
        m_result = (m_window.*gate)();
        return debugLogWindow()->logText().mid(before.size());
    }

    MainWindow m_window;
    WidgetCanvas* m_canvas = nullptr;
    bool m_result = false;
};

TEST_F(GateTest, TheFirstBusyStateNamesTheRefusal)
{
    // An idle canvas passes the gate without a log line.
    EXPECT_TRUE(logOf(&MainWindow::isMenuForbidden).isEmpty());
    EXPECT_FALSE(m_result);
    // Two states are set at once to find out which one is named: stroking comes before the pressed
    // button, and one line is written, not two.
    edit()->GetTools()->SetStroking(true);
    edit()->GetToolInput()->SetMouseDown(true);
    QString line = logOf(&MainWindow::isMenuForbidden);
    EXPECT_TRUE(m_result);
    EXPECT_TRUE(line.contains(QStringLiteral("] isMenuForbidden Brushing\n"))) << line.toStdString();
    EXPECT_EQ(line.count(QStringLiteral("isMenuForbidden")), 1);
    edit()->GetTools()->SetStroking(false);
    EXPECT_TRUE(logOf(&MainWindow::isMenuForbidden).contains(QStringLiteral("isMenuForbidden MouseDown")));
    edit()->GetToolInput()->SetMouseDown(false);
    // The same for the other pair: a busy document is reported as Working ahead of the busy edit,
    // which is named EventLocked once the document is free.
    m_canvas->mangaCanvas()->GetDoc()->SetBusy(true);
    edit()->SetBusy(true);
    line = logOf(&MainWindow::isMenuForbidden);
    EXPECT_TRUE(line.contains(QStringLiteral("isMenuForbidden Working")));
    EXPECT_FALSE(line.contains(QStringLiteral("EventLocked")));
    m_canvas->mangaCanvas()->GetDoc()->SetBusy(false);
    EXPECT_TRUE(logOf(&MainWindow::isMenuForbidden).contains(QStringLiteral("isMenuForbidden EventLocked")));
    EXPECT_TRUE(m_result);
}

TEST_F(GateTest, WithoutACanvasCommandsMayRun)
{
    // The canvas is made busy first, so the gate would refuse if it still looked at a canvas that
    // is no longer active.
    edit()->GetTools()->SetStroking(true);
    m_window.widgetCentral()->mdiArea()->setActiveSubWindow(nullptr);
    discardCanvasChanges();
    // A canvas window refuses to close while its document is drawn on.
    edit()->GetTools()->SetStroking(false);
    m_window.widgetCentral()->mdiArea()->closeAllSubWindows();
    // Runs the events that closing has posted before the window is asked for its canvas.
    QCoreApplication::processEvents();
    ASSERT_EQ(m_window.currentCanvas(), nullptr);
    EXPECT_FALSE(m_window.isMenuForbidden());
    // TearDown works through m_canvas, and the canvas it pointed to has been closed, so a new one
    // is opened.
    m_canvas = openCanvas(m_window);
}

TEST_F(GateTest, TheWheelIsFreeForTheSelectFillAndMoveToolsAndShapeBrushes)
{
    // A stroke is under way in all rows, so an allowed wheel is due to the tool or the brush mode,
    // not to an idle canvas.
    edit()->GetTools()->SetStroking(true);
    // Brush mode 4 frees the wheel only together with the brush: the brush with mode 0 and the
    // hand with mode 4 are both refused.
    const struct {
        void (*select)(vask::CToolState&);
        int32_t brushMode;
        bool forbidden;
    } cases[] = {
        {[](vask::CToolState& t) { t.SetSelectRectTool(); }, 0, false},
        {[](vask::CToolState& t) { t.SetWandTool(); }, 0, false},
        {[](vask::CToolState& t) { t.SetBucketTool(); }, 0, false},
        {[](vask::CToolState& t) { t.SetMoveTool(); }, 0, false},
        {[](vask::CToolState& t) { t.SetBrushTool(); }, 4, false},
        {[](vask::CToolState& t) { t.SetBrushTool(); }, 0, true},
        {[](vask::CToolState& t) { t.SetHandTool(); }, 4, true},
    };
    for (const auto& c : cases) {
        c.select(*tools());
        vask::GetMangaEngine()->GetBrushEnv()->m_brushMode = c.brushMode;
        EXPECT_EQ(m_window.isWheelForbidden(), c.forbidden) << (&c - cases);
    }
    // The brush mode belongs to the engine, and TearDown resets the tool but not the mode.
    vask::GetMangaEngine()->GetBrushEnv()->m_brushMode = 0;
}

// ---- free transforms ----

class TransformTest : public ::testing::Test
{
protected:
    // Fills 20 pixels across from x = 4, so the ink covers x 4 to 23. The pixel checks in the
    // tests below count from there. Kind 4 keeps its pixels in the 32-bit image, the other kind
    // used here in the one-bit image.
    WidgetCanvas* canvasWithInk(int32_t kind)
    {
        WidgetCanvas* canvas = openCanvas(m_window, kind);
        vask::CMangaLayer* layer = firstLayer(canvas);
        if (kind == 4)
            layer->m_image32.FillRect(4, 4, 20, 10, vask::TPixel32{0xFF204060});
        else
            layer->m_image1.FillRect(4, 4, 20, 10, vask::TPixel1{1});
        return canvas;
    }
    WidgetTransform* freeBar() { return m_window.widgetCentral()->transformBar(); }
    // The panels follow the window shown, as their 200 ms timer makes them.
    void panelTick()
    {
        // Sends the timer's event straight to the window, so the panels are brought up to date at
        // once, without waiting for the timer.
        QTimerEvent tick(m_window.timer200);
        QCoreApplication::sendEvent(&m_window, &tick);
    }

    MainWindow m_window;
};

TEST_F(TransformTest, ASecondChoiceAppliesAChangeAndDiscardsOtherwise)
{
    WidgetCanvas* canvas = canvasWithInk(4);
    vask::CTransformSession* session = transformOf(canvas);
    m_window.onSelectTransform();
    ASSERT_TRUE(session->IsActive());
    EXPECT_TRUE(session->IsFreeMode());
    EXPECT_TRUE(freeBar()->isVisibleTo(&m_window));
    EXPECT_TRUE(freeBar()->filterList->isEnabled());
    // Nothing was moved, so finishing returns false, ends the session and leaves no undo step.
    EXPECT_FALSE(AppContext::instance()->finishTransform(m_window.currentCanvas()));
    EXPECT_FALSE(session->IsActive());
    EXPECT_FALSE(freeBar()->isVisibleTo(&m_window));
    EXPECT_FALSE(canvas->mangaCanvas()->CanUndo());

    m_window.onSelectTransform();
    // A shift of 3 counts as a change, so this time finishing applies it and returns true.
    session->m_moveX = 3.0;
    EXPECT_TRUE(AppContext::instance()->finishTransform(m_window.currentCanvas()));
    EXPECT_FALSE(session->IsActive());

    m_window.onSelectTransformFree();
    EXPECT_EQ(session->m_mode, vask::TRANSFORM_CORNER);
    // The same command again ends the transform instead of starting another.
    m_window.onSelectTransformFree();
    EXPECT_FALSE(session->IsActive());
}

// A transform in progress stays with its document while another one is
// shown, and its bar comes back with it as it was left; shown in another
// view of its document, whose layers lack it, it is applied.
TEST_F(TransformTest, ATabSwitchKeepsATransformInProgressWithItsDocument)
{
    m_window.show();
    WidgetCanvas* moving = canvasWithInk(4);
    vask::CTransformSession* session = transformOf(moving);
    m_window.onSelectTransform();
    session->m_moveX = 3.0;
    // The session and the bar's box are set separately, so that both agree on a state that can be
    // recognised when the bar returns.
    session->SetPerspective(false);
    freeBar()->perspectiveBox->setChecked(false);
    WidgetCanvas* other = canvasWithInk(4);
    panelTick();
    EXPECT_TRUE(session->IsActive());
    EXPECT_EQ(session->m_moveX, 3.0);
    EXPECT_FALSE(freeBar()->isVisibleTo(&m_window));
    showCanvas(m_window, moving);
    panelTick();
    EXPECT_TRUE(freeBar()->isVisibleTo(&m_window));
    EXPECT_FALSE(freeBar()->perspectiveBox->isChecked());
    EXPECT_TRUE(AppContext::instance()->finishTransform(moving));
    // The reference stays in use to the end of the test, where it also shows what was applied
    // through another view of the document.
    const vask::CImageTile32& pixels = firstLayer(moving)->m_image32;
    // A shift of 3 takes the ink from x 4 to 23 to x 7 to 26, so 5 is now empty and 25, empty
    // before, has the colour.
    EXPECT_EQ(pixels.GetPixel(5, 5).m_v, 0u);
    EXPECT_EQ(pixels.GetPixel(25, 5).m_v, 0xFF204060u);

    // The mesh bar shows the mesh of the document shown, its lists that
    // mesh's size, and the mesh stays as it was drawn.
    WidgetTransformMesh* meshBar = m_window.widgetCentral()->meshBar();
    m_window.onSelectMesh();
    const int columns = session->GetMeshColumns();
    // One inner point is pulled out of its place so that a mesh built anew on the way back would
    // be noticed.
    session->GetMeshPoint(1, 1)->x += 2.0;
    const double pulled = session->GetMeshPoint(1, 1)->x;
    showCanvas(m_window, other);
    panelTick();
    EXPECT_FALSE(meshBar->isVisibleTo(&m_window));
    // Entry 1 stands for 3 columns, unlike the first document's mesh, so the list must change back
    // when that document is shown.
    meshBar->columnList->setCurrentIndex(1);
    m_window.onSelectMesh();
    EXPECT_EQ(transformOf(other)->GetMeshColumns(), 3);
    showCanvas(m_window, moving);
    panelTick();
    EXPECT_TRUE(meshBar->isVisibleTo(&m_window));
    // The list starts at 2 columns, so the entry is the column count minus 2: 5 columns are entry
    // 3.
    EXPECT_EQ(meshBar->columnList->currentIndex(), columns - 2);
    EXPECT_EQ(session->GetMeshColumns(), columns);
    EXPECT_EQ(session->GetMeshPoint(1, 1)->x, pulled);
    EXPECT_TRUE(transformOf(other)->IsActive());
    // This works on the current canvas, so the other document has to be shown before its transform
    // can be discarded.
    discardCurrentTransform();
    showCanvas(m_window, other);
    discardCurrentTransform();

    // Another view of the document.
    showCanvas(m_window, moving);
    m_window.onSelectTransform();
    session->m_moveX = 3.0;
    // The number of undo steps is taken before the transform is applied, so that exactly one new
    // step can be checked.
    const int steps = moving->mangaCanvas()->GetHolder()->GetUndo()->GetCount();
    // A second canvas over the same holder shares the document and its undo list with the first.
    auto* view = new WidgetCanvas(nullptr, moving->mangaCanvas()->GetHolder());
    showCanvas(m_window, view);
    panelTick();
    EXPECT_FALSE(session->IsActive());
    EXPECT_EQ(moving->mangaCanvas()->GetHolder()->GetUndo()->GetCount(), steps + 1);
    // The ink now moves from x 7 to 26 to x 10 to 29, which empties 8 and fills 28.
    EXPECT_EQ(pixels.GetPixel(8, 5).m_v, 0u);
    EXPECT_EQ(pixels.GetPixel(28, 5).m_v, 0xFF204060u);
    EXPECT_FALSE(freeBar()->isVisibleTo(&m_window));

    // A view closed with its transform in progress, its document open in another.
    m_window.onSelectTransform();
    // The new view is the current canvas, so the command above started the transform in its
    // session, not in the first one.
    transformOf(view)->m_moveX = 3.0;
    // Closing must be accepted and must apply the transform as one more step. The ink ends at x 13
    // to 32, so 11 is empty and 31 filled.
    EXPECT_TRUE(view->parentWidget()->close());
    EXPECT_EQ(moving->mangaCanvas()->GetHolder()->GetUndo()->GetCount(), steps + 2);
    EXPECT_EQ(pixels.GetPixel(11, 5).m_v, 0u);
    EXPECT_EQ(pixels.GetPixel(31, 5).m_v, 0xFF204060u);
}

// The apply's progress runs the events that came due: a tool switch among
// them, which drops a pending transform, leaves the one being applied whole.
TEST_F(TransformTest, AToolSwitchWhileATransformIsAppliedLeavesItWhole)
{
    WidgetCanvas* canvas = canvasWithInk(4);
    m_window.onSelectTransform();
    transformOf(canvas)->m_moveX = 3.0;
    bool switched = false;
    // A timer of 0 ms fires when events are next processed. The test runs no event loop itself, so
    // the flag being set right after finishTransform shows that the switch happened during the
    // apply.
    QTimer::singleShot(0, &m_window, [this, &switched] {
        m_window.setTool(1);
        switched = true;
    });
    EXPECT_TRUE(AppContext::instance()->finishTransform(canvas));
    EXPECT_TRUE(switched);
    const vask::CImageTile32& pixels = firstLayer(canvas)->m_image32;
    EXPECT_EQ(pixels.GetPixel(5, 5).m_v, 0u);
    // The row is checked across its whole width, x 7 to 26, because a partly applied transform
    // could leave gaps that a single pixel would miss.
    for (int x = 7; x < 27; ++x)
        EXPECT_EQ(pixels.GetPixel(x, 5).m_v, 0xFF204060u) << x;
    EXPECT_FALSE(transformOf(canvas)->IsActive());
    m_window.setTool(0);
}

TEST_F(TransformTest, MeshListsStartAtFourByFourCells)
{
    WidgetCanvas* canvas = canvasWithInk(4);
    m_window.onSelectMesh();
    vask::CTransformSession* session = transformOf(canvas);
    ASSERT_TRUE(session->IsActive());
    EXPECT_EQ(session->m_mode, vask::TRANSFORM_MESH);
    // The mesh counts points, not cells: 4 cells in a direction have 5 points.
    EXPECT_EQ(session->m_meshColumns, 5);
    EXPECT_EQ(session->m_meshRows, 5);
    EXPECT_TRUE(m_window.widgetCentral()->meshBar()->isVisibleTo(&m_window));
    m_window.onSelectMesh();
    EXPECT_FALSE(session->IsActive());
}

TEST_F(TransformTest, AOneBitLayerDisablesTheFilterList)
{
    // Kind 1 gives a layer with one-bit pixels. The transform starts and its bar shows as for
    // other layers, but the filter choice is off.
    canvasWithInk(1);
    m_window.onSelectTransform();
    ASSERT_TRUE(freeBar()->isVisibleTo(&m_window));
    EXPECT_FALSE(freeBar()->filterList->isEnabled());
    discardCurrentTransform();
}

TEST_F(TransformTest, AToolSwitchDropsAPendingTransformAndKeepsThePixels)
{
    WidgetCanvas* canvas = canvasWithInk(4);
    const vask::CImageTile32& image = firstLayer(canvas)->m_image32;
    // Holds the 64 x 64 pixels from before the transform, row by row, to be compared as a whole.
    std::vector<uint32_t> before;
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x)
            before.push_back(image.GetPixel(x, y).m_v);
    m_window.onSelectTransform();
    // The angle makes this a changed transform, which finishing would apply. The tool switch has
    // to drop it, leaving neither altered pixels nor an undo step.
    transformOf(canvas)->SetAngle(0.5);
    m_window.setTool(1);
    EXPECT_FALSE(transformOf(canvas)->IsActive());
    std::vector<uint32_t> after;
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x)
            after.push_back(image.GetPixel(x, y).m_v);
    EXPECT_EQ(after, before);
    EXPECT_FALSE(canvas->mangaCanvas()->CanUndo());
    m_window.setTool(0);
}

TEST_F(TransformTest, NothingStartsWithoutACanvasOrSomethingToTransform)
{
    // No canvas is open yet, so starting and finishing both report false, and the menu command
    // after them must do nothing.
    EXPECT_FALSE(AppContext::instance()->startTransform(0));
    EXPECT_FALSE(AppContext::instance()->finishTransform(m_window.currentCanvas()));
    m_window.onSelectTransform();
    // Now there is a canvas, but its layer has no ink, so the command must leave the session
    // inactive.
    WidgetCanvas* empty = openCanvas(m_window);
    m_window.onSelectTransform();
    EXPECT_FALSE(transformOf(empty)->IsActive());
}

} // namespace

// Hands over to the shared runner, as the tests build real windows.
int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
