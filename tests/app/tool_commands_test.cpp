// test-program: own (makes its own Qt application object, one per process)
#include "_manga/brush/brush_env.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/ruler/symmetry_ruler.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/tool/tool_input.h"
#include "_manga/brush/tool_state.h"
#include "app/main_window.h"
#include "panels/dialog_grad_edit.h"
#include "canvas_window/widget_canvas.h"

#include "tests/app/the_main_window.h"
#include "tests/canvas_window/main_window_canvas.h"
#include "tests/support/window_test_main.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The state belongs to the engine, not to the window, so assertions made through it see what the
// window's commands really stored.
vask::CToolState* tools()
{
    return vask::GetMangaEngine()->GetToolState();
}

// This is engine state as well: colours, liquify mode and symmetry placing set by a test stay
// until something sets them again.
vask::CBrushEnv* env()
{
    return vask::GetMangaEngine()->GetBrushEnv();
}

// The fixture borrows the window and the canvas and deletes neither itself. Tests therefore put
// back the combos and modes they change, so that the next test starts from the same controls.
class ToolCommandsTest : public ::testing::Test
{
protected:
    // The tablet and pen-tail flags are cleared before the brush is chosen, so a test starts at
    // tool index 0 with the pen the right way up, whatever the test before it left.
    void SetUp() override
    {
        window = theMainWindow();
        canvas = openPlacedMainCanvas(64, 48);
        window->huionTablet = false;
        window->penTailActive = false;
        window->setBrushTool();
    }

    // The brush is chosen while the canvas is still open; the canvases are closed last.
    void TearDown() override
    {
        window->setBrushTool();
        closeMainCanvases();
    }

    MainWindow* window = nullptr;
    WidgetCanvas* canvas = nullptr;
};

// Turning the pen over takes the eraser (the select eraser for the select
// pen); turning it back restores what was chosen, or the brush where the
// chosen tool has no index.
TEST_F(ToolCommandsTest, PenTailSwitchesAndRestores)
{
    // A row gives the tool command, the fill shape set before it runs, and the index expected
    // before, during and after the pen is turned over. With fill shape 2 the fill tool reports
    // index 0, so turning back ends at 0, the brush.
    const struct {
        void (MainWindow::*choose)();
        int fillShape;
        int before;
        int during;
        int after;
    } cases[] = {
        {&MainWindow::setSelectPenTool, 0, 12, 13, 12},
        {&MainWindow::setDotTool, 0, 2, 1, 2},
        {&MainWindow::setFillTool, 2, 0, 1, 0},
        {&MainWindow::setEraserTool, 0, 1, 1, 1},
    };
    MainWindow* const target = window;
    for (const auto& c : cases) {
        window->barFillType->setCurrentIndex(c.fillShape);
        (target->*c.choose)();
        ASSERT_EQ(window->currentToolIndex(), c.before);
        window->switchPenTail(true);
        EXPECT_EQ(window->currentToolIndex(), c.during) << c.before;
        // The flag is set only if turning over changed the tool. In the eraser row the index is 1
        // before and during, so the flag stays false and there is nothing to restore.
        EXPECT_EQ(window->penTailActive, c.during != c.before) << c.before;
        window->switchPenTail(false);
        EXPECT_EQ(window->currentToolIndex(), c.after) << c.before;
        EXPECT_FALSE(window->penTailActive);
    }
    // The shape combo goes back to its first entry, because the last rows leave it at another
    // point of the window's state than the test found.
    window->barFillType->setCurrentIndex(0);

    // With this flag set, turning the pen over leaves the dot tool at index 2 instead of switching
    // to 1. SetUp clears the flag again for the next test.
    window->huionTablet = true;
    window->setDotTool();
    window->switchPenTail(true);
    EXPECT_EQ(window->currentToolIndex(), 2);
}

// Each tool slot sets the tool state, checks its action and shows its bar;
// setTool leaves 3 and 8 alone.
TEST_F(ToolCommandsTest, ToolSlotsChooseTheirToolActionAndBar)
{
    // The same number selects the tool, comes back from currentToolIndex() and indexes
    // toolActions.
    const struct {
        int index;
        const char* bar;
    } cases[] = {{1, "BrushBar"}, {5, "BucketBar"}, {11, "WandBar"}, {13, "SelectPenBar"},
                 {15, "PathBar"}, {17, "SpoitBar"}, {18, "NullBar"}};
    for (const auto& c : cases) {
        window->setTool(c.index);
        EXPECT_EQ(window->currentToolIndex(), c.index);
        EXPECT_TRUE(window->toolActions[c.index]->isChecked()) << c.index;
        // isVisibleTo() tells whether the bar would show if the window did, so the check does not
        // depend on the window being on screen.
        EXPECT_TRUE(window->findChild<QToolBar*>(QLatin1String(c.bar))->isVisibleTo(window)) << c.bar;
    }
    // Starting from 18 makes a wrong fall back to the brush visible: it would change the index to
    // 0. Of the ignored values, 19 and -1 lie outside the tool range, while 3 and 8 lie inside it.
    window->setTool(18);
    for (const int ignored : {3, 8, 19, -1}) {
        window->setTool(ignored);
        EXPECT_EQ(window->currentToolIndex(), 18) << ignored;
    }
}

// The select tool takes the combo's shape and enables its options by shape;
// the lasso disables the combo and all four options.
TEST_F(ToolCommandsTest, SelectShapesEnableTheirOptions)
{
    // The shape is set before the command runs, which takes the combo index over as the sub kind:
    // entry 2 gives sub kind 2. For this shape just the round corner box is off.
    window->barSelectType->setCurrentIndex(2);
    window->setSelectTool();
    EXPECT_EQ(tools()->GetKind(), vask::CToolState::kSelectGroup);
    EXPECT_EQ(tools()->GetSubKind(vask::CToolState::kSelectGroup), 2u);
    EXPECT_TRUE(window->barSelectType->isEnabled());
    EXPECT_FALSE(window->barSelectRoundCorner->isEnabled());
    EXPECT_TRUE(window->barSelectCornerRatio->isEnabled());
    EXPECT_TRUE(window->barSelectFromCenter->isEnabled());
    EXPECT_TRUE(window->barSelectKeepRatio->isEnabled());

    window->setLassoTool();
    EXPECT_EQ(window->currentToolIndex(), 10);
    // Naming QWidget* as the element type lets controls of different classes stand in one list.
    for (QWidget* w : std::initializer_list<QWidget*>{window->barSelectType, window->barSelectRoundCorner,
                                                      window->barSelectCornerRatio, window->barSelectFromCenter,
                                                      window->barSelectKeepRatio})
        EXPECT_FALSE(w->isEnabled());
    window->barSelectType->setCurrentIndex(0);
}

// A tool command given during a press must be refused as a whole: neither the tool index nor the
// option controls may change, or the bars would show options of a tool that is not in use.
TEST_F(ToolCommandsTest, ToolStaysWhileThePointerIsDown)
{
    vask::CMangaCanvas* manga = canvas->mangaCanvas();
    vask::TPenState pen;
    manga->PenDown(20.0, 20.0, pen, -1, vask::kContactMouse);
    ASSERT_TRUE(manga->GetEdit()->GetToolInput()->IsMouseDown());
    // The combo's state is read beforehand because the test needs it unchanged, not in one
    // particular state.
    const bool selectShapeEnabled = window->barSelectType->isEnabled();
    window->setHandTool();
    window->setEraserTool();
    window->setLassoTool();
    window->switchPenTail(true);
    EXPECT_EQ(window->currentToolIndex(), 0);
    EXPECT_FALSE(window->penTailActive);
    EXPECT_FALSE(window->barEraserEdge->isEnabled()) << "a refused eraser leaves the soft edge off";
    EXPECT_EQ(window->barSelectType->isEnabled(), selectShapeEnabled) << "a refused lasso leaves the shape combo";
    // The press has to end here, since a pointer still down would make TearDown's tool change be
    // refused like the ones above.
    manga->PenUp(20.0, 20.0, pen, -1, vask::kContactMouse);
}

// The eraser's soft edge can be changed only while the eraser is chosen.
TEST_F(ToolCommandsTest, SoftEdgeFollowsTheEraser)
{
    ASSERT_EQ(window->barEraserEdge->text(), QStringLiteral("Soft Edge"));
    EXPECT_FALSE(window->barEraserEdge->isEnabled());
    // Triggering the action, unlike calling the slot, also checks that the action is connected to
    // the tool command.
    window->toolActions[1]->trigger();
    EXPECT_TRUE(window->barEraserEdge->isEnabled());
    // On the brush bar between the stabilizer and the zero-pressure box.
    std::vector<QWidget*> order;
    // actions() lists the bar's entries in display order, and widgetForAction() maps an entry back
    // to its widget, so the vector shows the three controls as they stand on the bar.
    for (QAction* action : window->brushBar->actions()) {
        QWidget* widget = window->brushBar->widgetForAction(action);
        if (widget == window->barBrushCorrection || widget == window->barEraserEdge ||
            widget == window->barBrushBothZero)
            order.push_back(widget);
    }
    EXPECT_EQ(order, (std::vector<QWidget*>{window->barBrushCorrection, window->barEraserEdge,
                                             window->barBrushBothZero}));
    window->toolActions[0]->trigger();
    EXPECT_FALSE(window->barEraserEdge->isEnabled());
}

// The new layer joins the one the canvas opened with, which makes two. It becomes the current
// layer, and the tool changes from the brush to index 15.
TEST_F(ToolCommandsTest, Adding3DLayerLeavesTheOperationTool)
{
    vask::CMangaDoc* doc = canvas->mangaCanvas()->GetDoc();
    window->onSnapAdd3D();
    EXPECT_EQ(doc->GetLayerCount(), 2);
    EXPECT_TRUE(doc->GetLayer(doc->GetCurrentIndex())->IsVector());
    EXPECT_EQ(window->currentToolIndex(), 15);
}

// Opacity labels show rounded percentages; path buttons choose the
// operation; leak boxes gate their level combo.
TEST_F(ToolCommandsTest, OptionBarLabelsAndButtons)
{
    // The value runs from 0 to 255: 128 * 100 / 255 is 50.2, shown as 50 %.
    const struct {
        int value;
        const char* text;
    } cases[] = {{255, "100 %"}, {128, "50 %"}, {0, "0 %"}};
    for (const auto& c : cases) {
        window->onBarDotAlphaChange(c.value);
        window->onBarFillAlphaChange(c.value);
        window->onBarFillLassoAlphaChange(c.value);
        for (QLabel* label : {window->barDotAlphaLabel, window->barFillAlphaLabel, window->barFillLassoAlphaLabel})
            EXPECT_EQ(label->text(), QString::fromLatin1(c.text));
    }
    // The button also selects the path tool, since SetUp left the brush chosen and the kind is
    // kPath afterwards.
    window->onPathOp1(true);
    EXPECT_EQ(tools()->GetKind(), vask::CToolState::kPath);
    EXPECT_EQ(tools()->GetSubKind(vask::CToolState::kPath), 1u);
    window->onPathOp0(true);
    EXPECT_EQ(tools()->GetSubKind(vask::CToolState::kPath), 0u);

    // The level is set first to show that switching the leak off disables the combo but keeps its
    // choice.
    window->barWandLeakLevel->setCurrentIndex(2);
    window->onWandLeakChanged(false);
    EXPECT_FALSE(window->barWandLeakLevel->isEnabled());
    EXPECT_EQ(window->barWandLeakLevel->currentIndex(), 2);
}

// Symmetry in the brush bar is symmetry in the dot bar; a tiling preset
// disables the centre button, the shape bar's preset change keeps it.
TEST_F(ToolCommandsTest, SymmetryControlsStayInStep)
{
    window->barBrushSymmetryKind->setCurrentIndex(0);
    // setChecked() emits toggled() but not clicked(), so calling the handler directly keeps the
    // test independent of which signal the box is connected to.
    window->onBrushSymmetry(true);
    window->barBrushSymmetry->setChecked(true);
    window->onBrushSymmetry(true);
    EXPECT_TRUE(window->barDotSymmetry->isChecked());
    EXPECT_TRUE(window->barBrushSymmetryCenter->isEnabled());
    EXPECT_TRUE(vask::GetBrushSymmetry().IsMirror());
    // The change now starts from the dot bar, which checks the link in the other direction. Preset
    // 17 is a staggered tiling of 4 by 4.
    window->barDotSymmetryKind->setCurrentIndex(17);
    EXPECT_EQ(window->barBrushSymmetryKind->currentIndex(), 17);
    EXPECT_FALSE(window->barDotSymmetryCenter->isEnabled());
    EXPECT_TRUE(vask::GetBrushSymmetry().IsTiling());
    EXPECT_TRUE(vask::GetBrushSymmetry().IsStaggered());
    EXPECT_EQ(vask::GetBrushSymmetry().m_tilesX, 4);
    EXPECT_EQ(vask::GetBrushSymmetry().m_tilesY, 4);
    window->barBrushSymmetry->setChecked(false);
    window->onBrushSymmetry(false);
    EXPECT_TRUE(vask::GetBrushSymmetry().IsOff());
    EXPECT_FALSE(window->barDotSymmetry->isChecked());

    window->onShapeSymmetry(true);
    EXPECT_TRUE(window->barFillSymmetryCenter->isEnabled());
    // The button is disabled by hand so that a preset change that enabled it again would be
    // noticed. Preset 5 gives 3 divisions.
    window->barFillSymmetryCenter->setEnabled(false);
    window->onShapeSymmetryIndex(5);
    EXPECT_EQ(vask::GetShapeSymmetry().m_divisions, 3);
    EXPECT_FALSE(window->barFillSymmetryCenter->isEnabled());
    window->onShapeSymmetry(false);

    // Both calls pass false, yet the mode flips: the handler toggles whatever it finds. The second
    // call therefore restores the starting mode.
    const bool placing = env()->IsSymmetryCenterMode();
    window->onDotSymmetryCenter(false);
    EXPECT_NE(env()->IsSymmetryCenterMode(), placing);
    window->onDotSymmetryCenter(false);
}

TEST_F(ToolCommandsTest, ColourResetAndSwap)
{
    env()->SetForeColor(0xFF112233u);
    env()->SetBackColor(0xFF445566u);
    QAction* transparent = window->findChild<QAction*>(QStringLiteral("action_ColorTrans"));
    ASSERT_NE(transparent, nullptr);
    // While the transparent colour is chosen, a swap must leave the fore colour alone; the same
    // call exchanges both colours once the action is unchecked.
    transparent->setChecked(true);
    window->onColorSwap();
    EXPECT_EQ(env()->GetForeColor(), 0xFF112233u);
    transparent->setChecked(false);
    window->onColorSwap();
    EXPECT_EQ(env()->GetForeColor(), 0xFF445566u);
    EXPECT_EQ(env()->GetBackColor(), 0xFF112233u);
    window->onColorInitialize();
    EXPECT_EQ(env()->GetForeColor(), 0xFF000000u);
    EXPECT_EQ(env()->GetBackColor(), 0xFFFFFFFFu);
}

// "Custom" opens the gradient editor and disables type and spread; another
// fill hides the editor again. "Push" is liquify mode 2.
TEST_F(ToolCommandsTest, GradationFillAndLiquifyModes)
{
    window->barGradType->setCurrentIndex(3);
    window->onGradFill(3);
    EXPECT_TRUE(isGradientEditorVisible());
    EXPECT_FALSE(window->barGradShape->isEnabled());
    EXPECT_FALSE(window->barGradSpread->isEnabled());
    window->barGradType->setCurrentIndex(0);
    window->onGradFill(0);
    EXPECT_FALSE(isGradientEditorVisible());
    EXPECT_TRUE(window->barGradSpread->isEnabled());

    window->onLiquify2();
    EXPECT_EQ(env()->GetLiquifyBrush()->m_params.m_liquifyMode, 2);
    EXPECT_TRUE(window->barLiquify2->isChecked());
    EXPECT_FALSE(window->barLiquify0->isChecked());
    // onLiquifyType() moves the checked button alone; the brush keeps mode 2 from the call before.
    window->onLiquifyType(4);
    EXPECT_TRUE(window->barLiquify4->isChecked());
    EXPECT_EQ(env()->GetLiquifyBrush()->m_params.m_liquifyMode, 2);
    // The liquify brush belongs to the engine, so mode 2 would outlast this test without another
    // choice.
    window->onLiquify0();
}

} // namespace

// Widgets need a Qt application object before the first one is made, so the program has a main of
// its own instead of the stock one from gtest.
int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
