// The Edit and Select menus, the selection-mode buttons, undo and redo, and
// the Layer menu's commands that add layers or work on layer masks. The edit
// commands guard and forward to the current canvas window; the selection
// commands run the undoable selection operations themselves.
#include "app/main_window.h"

#include "_manga/brush/brush_env.h"
#include "_manga/engine/canvas_thread.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/core/wait_cursor.h"
#include "_manga/document/manga_doc.h"
#include "_manga/edit/layer_mask_ops.h"
#include "_manga/edit/layer_morph_ops.h"
#include "_manga/edit/layer_stack_ops.h"
#include "_manga/edit/select_ops.h"
#include "_manga/edit/select_pixels.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"
#include "host/app_context.h"
#include "host/update_flags.h"
#include "dialogs/dialog_border.h"
#include "dialogs/dialog_select_expand.h"
#include "text/text_tables.h"
#include "canvas_window/widget_canvas.h"
#include "canvas_window/widget_central.h"
#include "canvas_window/widget_transform.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>

namespace {

// Nothing may change the document while its pen events wait on the thread.
bool currentCanvasBusy(MainWindow* window)
{
    // With no canvas open the answer is false, not busy, so the guards below carry on and their
    // callers get the null from currentCanvas() instead.
    const WidgetCanvas* canvas = window->currentCanvas();
    return canvas != nullptr && canvas->isDocumentDrawing();
}

// Follows the canvas pointer unchecked, so a caller must have tested it for null first, as the
// selection and layer commands below do right after their guard.
vask::CMangaEdit* editOf(WidgetCanvas* canvas)
{
    return canvas->mangaCanvas()->GetEdit();
}

// The guard of a selection command: floating state ended first.
WidgetCanvas* selectOrderCanvas(MainWindow* window)
{
    // Asked before anything is ended, so a refusal here leaves the floating state and the running
    // transform as they were while pen events are still pending.
    if (currentCanvasBusy(window))
        return nullptr;
    window->endFloating(true);
    cancelCurrentTransform();
    // The menu gate is asked only after the floating state and the transform are ended, so a
    // command refused here has still ended both. plainOrderCanvas asks first and so leaves
    // everything in place when it refuses.
    if (window->isMenuForbidden())
        return nullptr;
    // Null when no canvas window is open; callers must test the result even though the guard let
    // them through.
    return window->currentCanvas();
}

// The guard without the transform drop.
WidgetCanvas* plainOrderCanvas(MainWindow* window)
{
    // Both refusals come before endFloating, so a refused command does not touch the floating
    // state. A running transform is left alone in either case.
    if (currentCanvasBusy(window) || window->isMenuForbidden())
        return nullptr;
    window->endFloating(true);
    return window->currentCanvas();
}

// Takes any callable that accepts a canvas pointer and runs it only when prepareEditCommand
// returns a canvas. The slots below therefore need no null test of their own, and a new edit slot
// should go through here to get the same guard.
template <typename TCommand>
void runEditCommand(MainWindow* window, TCommand command)
{
    if (WidgetCanvas* canvas = window->prepareEditCommand())
        command(canvas);
}

// A transform entry: ends the floating state (after the gate when asked),
// then starts a transform of the mode or ends the running one.
void runTransformEntry(MainWindow* window, bool gated, int mode)
{
    // The busy test applies to every entry, the menu gate only to gated ones. With the gate closed
    // and no pen events pending, onSelectTransform (gated) stops here, while
    // onSelectTransformTransform goes on with the same mode 0.
    if (currentCanvasBusy(window) || (gated && window->isMenuForbidden()))
        return;
    window->endFloating(true);
    AppContext::instance()->toggleTransform(mode);
}

} // namespace

// ---- undo and redo ----

void MainWindow::onEditUndo()
{
    if (isMenuForbidden())
        return;
    WidgetCanvas* canvas = currentCanvas();
    if (canvas != nullptr && !canvas->isDocumentDrawing())
        canvas->undo();
}

void MainWindow::onEditRedo()
{
    if (isMenuForbidden())
        return;
    WidgetCanvas* canvas = currentCanvas();
    if (canvas == nullptr || canvas->isDocumentDrawing())
        return;
    // The transform is finished on this canvas before redo() runs, and only once the canvas is
    // known to exist and not to be drawing. onEditUndo makes no such call and goes straight to the
    // canvas.
    AppContext::instance()->finishTransform(canvas);
    canvas->redo();
}

// ---- edit commands ----

void MainWindow::onEditCut()
{
    runEditCommand(this, [](WidgetCanvas* canvas) { canvas->cut(); });
}

void MainWindow::onEditCopy()
{
    runEditCommand(this, [](WidgetCanvas* canvas) { canvas->copy(); });
}

void MainWindow::onEditCopyMerged()
{
    runEditCommand(this, [](WidgetCanvas* canvas) { canvas->copyMerged(); });
}

void MainWindow::onEditPaste()
{
    runEditCommand(this, [](WidgetCanvas* canvas) { canvas->paste(); });
}

void MainWindow::onEditTrimming()
{
    runEditCommand(this, [](WidgetCanvas* canvas) { canvas->trimming(); });
}

void MainWindow::onEditResolution()
{
    runEditCommand(this, [](WidgetCanvas* canvas) { canvas->resolution(); });
}

void MainWindow::onEditResize()
{
    runEditCommand(this, [](WidgetCanvas* canvas) { canvas->resize(); });
}

void MainWindow::onEditExpansion()
{
    runEditCommand(this, [](WidgetCanvas* canvas) { canvas->expansion(); });
}

void MainWindow::onEditRotateLeft()
{
    runEditCommand(this, [](WidgetCanvas* canvas) { canvas->rotateLeft(); });
}

void MainWindow::onEditRotateRight()
{
    runEditCommand(this, [](WidgetCanvas* canvas) { canvas->rotateRight(); });
}

void MainWindow::onEditMirror()
{
    runEditCommand(this, [](WidgetCanvas* canvas) { canvas->mirror(); });
}

// ---- selection commands ----

void MainWindow::onSelect(int kind)
{
    WidgetCanvas* canvas = selectOrderCanvas(this);
    if (canvas == nullptr)
        return;
    // The handle has to reach EndWaitCursor, so no return may be added between the two calls.
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    // Kind 0 selects all, 1 clears the selection and 2 inverts it. Another number runs no
    // operation but still refreshes the canvas and the toolbar.
    if (kind == 0)
        vask::SelectAll(editOf(canvas));
    else if (kind == 1)
        vask::SelectClear(editOf(canvas));
    else if (kind == 2)
        vask::SelectInverse(editOf(canvas));
    canvas->onUpdate();
    updateToolBarControls();
    vask::EndWaitCursor(cursor);
}

void MainWindow::onSelectAll()
{
    onSelect(0);
}

void MainWindow::onSelectDeselect()
{
    onSelect(1);
}

void MainWindow::onSelectInverse()
{
    onSelect(2);
}

void MainWindow::onSelectFore()
{
    // Uses the guard of the edit commands rather than selectOrderCanvas, which onSelect uses.
    WidgetCanvas* canvas = prepareEditCommand();
    if (canvas == nullptr)
        return;
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    vask::SelectForeColor(editOf(canvas));
    canvas->onUpdateDirty();
    vask::EndWaitCursor(cursor);
}

void MainWindow::onSelectFromLayer(int kind)
{
    WidgetCanvas* canvas = prepareEditCommand();
    if (canvas == nullptr)
        return;
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    // The kind is also the mode handed to SelectPixels: 0 comes from the opacity slot, 1 from the
    // brightness slot. Any other kind selects nothing, yet the updates below still run.
    if (kind == 0 || kind == 1) {
        const vask::CMangaDoc* doc = canvas->mangaCanvas()->GetDoc();
        // The current index is read only when the document has layers. With three layers and the
        // second current it is 1; with no layers -1 is passed, so a leftover index can't be taken
        // for a real layer.
        const int32_t index = doc->GetLayerCount() > 0 ? doc->GetCurrentIndex() : -1;
        vask::SelectPixels(editOf(canvas), index, kind, false);
    }
    canvas->onUpdateDirty();
    mangaUpdate(UpdateFlags::LAYER | UpdateFlags::NAVI_R);
    vask::EndWaitCursor(cursor);
}

void MainWindow::onSelectFromLayerOpacity()
{
    onSelectFromLayer(0);
}

void MainWindow::onSelectFromLayerBrightness()
{
    onSelectFromLayer(1);
}

// Shared by both slots: kind 0 grows the selection and kind 1 shrinks it, with the same dialog
// under a different title. The overload without a parameter is the menu slot for kind 0.
void MainWindow::onSelectExpand(int kind)
{
    WidgetCanvas* canvas = prepareEditCommand();
    if (canvas == nullptr)
        return;
    // Created without a parent, so nothing else frees it. The delete at the end serves both the
    // accepted and the cancelled path, and an early return in between would leak the dialog.
    auto* dialog = new DialogSelectExpand();
    if (kind == 0)
        dialog->setWindowTitle(textTool(60));
    else if (kind == 1)
        dialog->setWindowTitle(textTool(61));
    // The kind is tested again so that an unknown one, accepted in an untitled dialog, changes
    // nothing.
    if (dialog->exec() == QDialog::Accepted && (kind == 0 || kind == 1)) {
        // Begun only after exec() has returned, so the wait cursor covers the operation and not
        // the time the dialog is open.
        const vask::TCursorHandle cursor = vask::BeginWaitCursor();
        const int32_t width = dialog->widthBox()->value();
        const bool round = dialog->roundBox()->isChecked();
        if (kind == 0)
            vask::SelectExtend(editOf(canvas), width, round, nullptr);
        else
            vask::SelectShrink(editOf(canvas), width, round, nullptr);
        canvas->onUpdateDirty();
        mangaUpdate(UpdateFlags::LAYER | UpdateFlags::NAVI_R);
        vask::EndWaitCursor(cursor);
    }
    delete dialog;
}

void MainWindow::onSelectExpand()
{
    onSelectExpand(0);
}

void MainWindow::onSelectContract()
{
    onSelectExpand(1);
}

void MainWindow::onSelectBorder()
{
    // This guard leaves a running transform alone, unlike the one onSelect uses.
    WidgetCanvas* canvas = plainOrderCanvas(this);
    if (canvas == nullptr)
        return;
    auto* dialog = new DialogBorder();
    if (dialog->exec() == QDialog::Accepted) {
        // Processing begins only once the dialog is accepted and must be closed by endProcessing()
        // below; FillBorder gets reportProgress to call in between.
        beginProcessing();
        const int position = dialog->positionBox()->currentIndex();
        const int width = dialog->widthBox()->value();
        const bool round = dialog->roundBox()->isChecked();
        // The OR forces the top byte to 0xFF, so 0x00336699 becomes 0xFF336699 and the border is
        // opaque whatever that byte held in the brush colour.
        const uint32_t colour = vask::GetMangaEngine()->GetBrushEnv()->GetForeColor() | 0xFF000000u;
        vask::FillBorder(editOf(canvas), colour, position, width, round, reportProgress);
        // Stored only after an accepted run, so cancelling keeps the earlier defaults.
        DialogBorder::setDefaults(position, width, round);
        canvas->onUpdateDirty();
        mangaUpdate(UpdateFlags::LAYER | UpdateFlags::NAVI);
        endProcessing();
    }
    delete dialog;
}

// ---- transform entries ----

void MainWindow::onSelectTransform()
{
    runTransformEntry(this, true, 0);
}

void MainWindow::onSelectTransformTransform()
{
    runTransformEntry(this, false, 0);
}

void MainWindow::onSelectTransformFree()
{
    runTransformEntry(this, false, 2);
}

void MainWindow::onSelectTransformMesh()
{
    runTransformEntry(this, false, 1);
}

void MainWindow::onSelectMesh()
{
    runTransformEntry(this, true, 1);
}

// ---- selection mode ----

void MainWindow::onSelectOp(int kind)
{
    // The order of this array is the numbering of the selection modes: 0 new, 1 add, 2 subtract, 3
    // and. It must match the values the four slots below write to m_selectMode.
    QAction* const actions[] = {barSelectNew, barSelectAdd, barSelectSub, barSelectAnd};
    for (int i = 0; i < 4; ++i) {
        // A null action is skipped. Of the others only the one at index kind ends up checked, so
        // kind 2 checks subtract and unchecks the rest.
        if (actions[i] != nullptr)
            actions[i]->setChecked(i == kind);
    }
}

void MainWindow::onSelectNew()
{
    onSelectOp(0);
    // onSelectOp only sets the buttons; the mode itself is stored here, in the engine's brush
    // environment and not in a canvas. Both lines are needed to keep the buttons and the mode in
    // step.
    vask::GetMangaEngine()->GetBrushEnv()->m_selectMode = 0;
}

void MainWindow::onSelectAdd()
{
    onSelectOp(1);
    vask::GetMangaEngine()->GetBrushEnv()->m_selectMode = 1;
}

void MainWindow::onSelectSub()
{
    onSelectOp(2);
    vask::GetMangaEngine()->GetBrushEnv()->m_selectMode = 2;
}

void MainWindow::onSelectAnd()
{
    onSelectOp(3);
    vask::GetMangaEngine()->GetBrushEnv()->m_selectMode = 3;
}

// ---- new layers and layer masks ----

void MainWindow::addLayerOfKind(int kind)
{
    WidgetCanvas* canvas = prepareLayerCommand(true);
    if (canvas == nullptr)
        return;
    vask::AddLayerOfKind(editOf(canvas), kind);
    // Kind 10 gets its name from the menu text. The layer is looked up through the current index,
    // so this relies on AddLayerOfKind having made the new layer current; if the lookup gives
    // null, no name is set.
    if (kind == 10) {
        vask::CMangaDoc* doc = canvas->mangaCanvas()->GetDoc();
        if (vask::CMangaLayer* layer = doc->GetLayer(doc->GetCurrentIndex()))
            layer->SetName(textMenuSnap(12).toStdU16String());
    }
    canvas->onUpdate();
    afterLayerCommand();
}

void MainWindow::layerMaskCommand(int operation)
{
    WidgetCanvas* canvas = prepareLayerCommand(true);
    if (canvas == nullptr)
        return;
    vask::CMangaEdit* edit = editOf(canvas);
    // Operations 0 to 3 add, remove, apply and toggle the mask, matching the four slots at the end
    // of the file. An unknown number changes no mask but still refreshes.
    if (operation == 0)
        vask::AddLayerMask(edit);
    else if (operation == 1)
        vask::RemoveLayerMask(edit);
    else if (operation == 2)
        vask::ApplyLayerMask(edit);
    else if (operation == 3)
        vask::ToggleLayerMaskEnabled(edit);
    canvas->onUpdate();
    afterLayerCommand();
}

void MainWindow::onLayerAdd1()
{
    // The argument is the kind AddLayerOfKind expects, not the number in the slot's name:
    // onLayerAdd1 passes 2, onLayerAdd8 passes 3 and onLayerAdd32 passes 5.
    addLayerOfKind(2);
}

void MainWindow::onLayerAdd8()
{
    addLayerOfKind(3);
}

void MainWindow::onLayerAdd32()
{
    addLayerOfKind(5);
}

void MainWindow::onLayerAddARGB()
{
    addLayerOfKind(7);
}

void MainWindow::onLayerAddDensity()
{
    addLayerOfKind(8);
}

void MainWindow::onLayerAddPen()
{
    addLayerOfKind(12);
}

void MainWindow::onLayerAddAdjust()
{
    addLayerOfKind(13);
}

void MainWindow::onLayerAddFolder()
{
    // Any nonzero folder setting gives kind 1, and zero gives kind 0.
    addLayerOfKind(vask::GetMangaEngine()->GetSettings()->m_layerFolderType != 0 ? 1 : 0);
}

void MainWindow::onLayerAdd3D()
{
    addLayerOfKind(10);
}

void MainWindow::onLayerAddLM()
{
    layerMaskCommand(0);
}

void MainWindow::onLayerRemoveLM()
{
    layerMaskCommand(1);
}

void MainWindow::onLayerApplyLM()
{
    layerMaskCommand(2);
}

void MainWindow::onLayerEnableLM()
{
    layerMaskCommand(3);
}
