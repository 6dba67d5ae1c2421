// Ending a canvas's floating state before a command runs, the core of every
// tool switch and the small main-window helpers around them.
#include "app/main_window.h"

#include "_manga/brush/brush_env.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/ruler/snap_ruler.h"
#include "_manga/core/wait_cursor.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/layer/select_mask.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/brush/tool_state.h"
#include "host/app_context.h"
#include "host/debug_log.h"
#include "controls/ui_hub.h"
#include "panels/widget_brush.h"
#include "canvas_window/widget_canvas.h"
#include "panels/widget_color_history.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QToolBar>

#include <algorithm>
#include <initializer_list>

namespace {

// The option bars in the order the tool switch hides them.
const char* const kOptionBars[] = {"NullBar",     "BrushBar",  "DotBar",  "FillBar",      "FillLassoBar", "SelectBar",
                                   "SelectPenBar", "WandBar",  "BucketBar", "GradBar",    "MoveBar",      "DivideBar",
                                   "TextBar",     "SpoitBar",  "LiquifyBar", "PathBar"};

// The selection pen's uniform tiles go back to fill values and its outline
// is drawn again.
void compactSelection(vask::CMangaDoc* doc)
{
    // No current selection mask means there is nothing to compact, so the call quietly does
    // nothing.
    vask::CSelectMask* mask = doc->GetCurrentSelectMask();
    if (mask == nullptr)
        return;
    mask->GetMask().Optimize();
    mask->GetOutline().Invalidate(&mask->GetMask());
}

// The redraw is synchronous, so the wait cursor covers it. The handle from BeginWaitCursor has to
// go back to EndWaitCursor, so no return may be put between the two.
void redrawWithWaitCursor(WidgetCanvas* canvas)
{
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    canvas->onUpdateDirty();
    vask::EndWaitCursor(cursor);
}

} // namespace

// Commits whatever floats on the current canvas and refreshes the window from the flags the commit
// returns. Commands call this before their own edit, so that the floating content is settled
// before the document changes again.
void MainWindow::endFloating(bool commitLiquify)
{
    WidgetCanvas* canvas = currentCanvas();
    if (canvas == nullptr)
        return;
    const uint32_t flags = canvas->mangaCanvas()->CommitFloating(commitLiquify);
    // A pending move its text refused is named before the command goes on.
    canvas->warnRefusedTextMoves();
    // Zero flags mean nothing has to be redrawn. This test comes after the warning, so a refused
    // text move is still reported when the commit changed nothing visible.
    if (flags == 0)
        return;
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    canvas->updateLayout();
    mangaUpdate(flags);
    debugLog(QStringLiteral("endFloating: ") + QString::number(flags));
    vask::EndWaitCursor(cursor);
}

void MainWindow::endFloating()
{
    endFloating(true);
}

// Translates the engine's tool kind and sub-kind into the window's tool index. For example,
// kFillGroup with sub-kind 3 gives 7 and with sub-kind 6 gives 5. Pairs that match no test fall
// through to 0, the same index as brush sub-kind 0, and 3 is never returned.
int MainWindow::currentToolIndex() const
{
    const vask::CToolState* tools = vask::GetMangaEngine()->GetToolState();
    const int32_t kind = tools->GetKind();
    const uint32_t sub = tools->GetSubKind(kind);
    // True when the kind matches and the sub-kind is in the list. Tests below that compare kind
    // alone accept every sub-kind.
    const auto is = [kind, sub](int32_t k, std::initializer_list<uint32_t> subs) {
        return kind == k && std::find(subs.begin(), subs.end(), sub) != subs.end();
    };
    typedef vask::CToolState T;
    if (is(T::kBrushGroup, {0}))
        return 0;
    if (is(T::kBrushGroup, {1}))
        return 1;
    if (is(T::kBrushGroup, {2}))
        return 2;
    if (is(T::kMoveGroup, {0}))
        return 4;
    if (is(T::kFillGroup, {6}))
        return 5;
    if (kind == T::kGrad)
        return 6;
    if (is(T::kFillGroup, {0, 1, 3}))
        return 7;
    if (is(T::kFillGroup, {10}))
        return 8;
    if (is(T::kSelectGroup, {0, 1, 3}))
        return 9;
    if (is(T::kSelectGroup, {4}))
        return 10;
    if (is(T::kSelectGroup, {5}))
        return 11;
    // One sub-kind covers two indices, split by the erase setting: 0 gives 12 and 1 gives 13.
    // Other values give 0 instead of running into the text tool's 14.
    if (is(T::kSelectGroup, {6})) {
        const int32_t erase = vask::GetMangaEngine()->GetSettings()->m_selectErase;
        if (erase == 0 || erase == 1)
            return 12 + erase;
        return 0;
    }
    if (kind == T::kText)
        return 14;
    if (kind == T::kPath)
        return 15;
    if (kind == T::kDiv)
        return 16;
    if (is(T::kViewGroup, {2}))
        return 17;
    if (is(T::kViewGroup, {0}))
        return 18;
    return 0;
}

// Does the shared work of a tool switch: drops the transform, commits the floating state, stores
// the selection paint mode and redraws as much as the change needs. It ends with no action checked
// and the option bars hidden, so showToolChoice has to be called after it, not before.
void MainWindow::setToolIndex(bool selectionPaint, int previousTool, bool rebuildView)
{
    discardCurrentTransform();
    vask::CMangaSettings* settings = vask::GetMangaEngine()->GetSettings();
    WidgetCanvas* canvas = currentCanvas();
    if (canvas == nullptr) {
        // The mode belongs to the engine settings, not to a canvas, so it is stored even when no
        // canvas is open.
        settings->m_selectionPenMode = selectionPaint ? 1 : 0;
    } else {
        vask::CMangaCanvas* manga = canvas->mangaCanvas();
        manga->GetEdit()->UpdateInfoText();
        AppContext::instance()->updateStatus();
        const bool ruler = manga->GetDoc()->GetSnapRuler()->GetKind() != 0;
        // Index 15 is what currentToolIndex gives for the path tool. Leaving it forces a full
        // redraw when no snap ruler is set; with a ruler the branch below redraws fully anyway.
        if (!ruler && previousTool == 15)
            rebuildView = true;
        manga->CommitFloating(true);
        canvas->refreshDebugView();
        // The old mode is read before it is overwritten, because the branches below compare the
        // two. From 1 to 0 compacts the selection and redraws, from 0 to 1 only redraws, and an
        // unchanged mode takes the lighter onUpdate unless a ruler or rebuildView asks for more.
        const bool wasPainting = settings->m_selectionPenMode != 0;
        settings->m_selectionPenMode = selectionPaint ? 1 : 0;
        if (wasPainting && !selectionPaint) {
            const vask::TCursorHandle cursor = vask::BeginWaitCursor();
            compactSelection(manga->GetDoc());
            vask::EndWaitCursor(cursor);
            redrawWithWaitCursor(canvas);
        } else if (ruler || wasPainting != selectionPaint || rebuildView) {
            redrawWithWaitCursor(canvas);
        } else {
            canvas->onUpdate();
        }
    }
    updateUndoButtons();
    clearToolSelection();
}

// Unchecks the actions and hides the bars, looking each bar up by its object name. A name in
// kOptionBars that matches no toolbar is skipped.
void MainWindow::clearToolSelection()
{
    for (QAction* action : toolActions) {
        if (action != nullptr)
            action->setChecked(false);
    }
    for (const char* name : kOptionBars) {
        if (QToolBar* bar = findChild<QToolBar*>(QLatin1String(name)))
            bar->hide();
    }
}

// The index is used as a subscript without a range check, so the caller must pass one that
// toolActions holds. A null action or an unknown bar name is skipped.
void MainWindow::showToolChoice(int index, const char* barName)
{
    if (toolActions[index] != nullptr)
        toolActions[index]->setChecked(true);
    if (QToolBar* bar = findChild<QToolBar*>(QLatin1String(barName)))
        bar->show();
}

void MainWindow::selectBrushList(int listKind)
{
    WidgetBrush* brush = UIHub::instance()->m_widgetBrush;
    if (brush == nullptr)
        return;
    // The list kind is set first so that the activation that follows works on the newly chosen
    // list.
    brush->list->setListKind(listKind);
    brush->list->activateBrush();
}

// Returns by value, so the caller's gradient is unaffected by later edits to the list. An index
// outside the list, such as 3 with three gradients, gives a default-constructed gradient.
vask::CGradient MainWindow::currentGradientCopy() const
{
    if (m_currentGradientIndex < 0 || m_currentGradientIndex >= static_cast<int>(gradients.size()))
        return vask::CGradient();
    return gradients[static_cast<size_t>(m_currentGradientIndex)];
}

// Fills the brush environment's colour table from the chosen gradient and the foreground and
// background colours as they are at the call. An index outside the list leaves the table as it
// was.
void MainWindow::applyCurrentGradient()
{
    if (m_currentGradientIndex < 0 || m_currentGradientIndex >= static_cast<int>(gradients.size()))
        return;
    vask::CBrushEnv* env = vask::GetMangaEngine()->GetBrushEnv();
    gradients[static_cast<size_t>(m_currentGradientIndex)].MakeTable32(env->m_gradTable32, env->GetForeColor(),
                                                                       env->GetBackColor());
}

void MainWindow::selectCustomGradation()
{
    // Combo box indices count from 0, so this picks the fourth entry. Qt signals an index change
    // only if another entry was current.
    if (barGradType != nullptr)
        barGradType->setCurrentIndex(3);
}

// Colours are recorded only while the dock is visible; those used while it is hidden are not added
// later.
void MainWindow::recordColorHistory()
{
    if (dockColorHistory == nullptr || !dockColorHistory->isVisible() || widgetColorHistory == nullptr)
        return;
    widgetColorHistory->addColor();
}

// The && binds tighter than the ?:, so a missing check box gives a step of 1, the same as an
// unticked one.
int MainWindow::moveStep() const
{
    return barMoveTen != nullptr && barMoveTen->isChecked() ? 10 : 1;
}
