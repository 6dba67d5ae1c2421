// The Layer menu's structure, conversion and pixel commands, the move bar's
// arrows and the comic panel commands. Each guards, settles the floating
// state, runs one undoable edit operation on the current canvas and
// refreshes what it changed.
#include "app/main_window.h"

#include "_manga/engine/canvas_thread.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/core/maths.h"
#include "_manga/core/text_encoding.h"
#include "_manga/document/comic_guide.h"
#include "_manga/document/manga_doc.h"
#include "_manga/tool/edit_frame.h"
#include "_manga/edit/fill_clear_ops.h"
#include "_manga/edit/frame_divide.h"
#include "_manga/edit/layer_convert_ops.h"
#include "_manga/edit/layer_flip_ops.h"
#include "_manga/edit/layer_merge_ops.h"
#include "_manga/edit/layer_move_ops.h"
#include "_manga/edit/layer_prop_ops.h"
#include "_manga/edit/layer_stack_ops.h"
#include "_manga/edit/material_ops.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/material_list.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/undo/manga_undo.h"
#include "host/app_context.h"
#include "host/update_flags.h"
#include "canvas_dialogs/dialog_layer_merge.h"
#include "canvas_dialogs/dialog_layer_rotate.h"
#include "dialogs/dialog_material_divide.h"
#include "canvas_dialogs/dialog_material_koma.h"
#include "canvas_dialogs/dialog_material_prop.h"
#include "canvas_window/widget_canvas.h"
#include "canvas_window/widget_central.h"
#include "canvas_window/widget_transform.h"
#include "text/text_tables.h"

#include <QComboBox>
#include <QMessageBox>

namespace {

// Refresh set for commands that change layers or their placement. Fill and clear use kPixelFlags
// instead, which is built from the flags without the _R ending.
const uint32_t kStructureFlags = UpdateFlags::NAVI_R | UpdateFlags::CHILD_R | UpdateFlags::LAYER_R;
const uint32_t kPixelFlags = UpdateFlags::LAYER | UpdateFlags::NAVI | UpdateFlags::CHILD;
// Index into the textFile table, used when a flip reports that memory ran out.
const int kFileMemoryError = 5;

vask::CMangaEdit* editOf(WidgetCanvas* canvas)
{
    return canvas->mangaCanvas()->GetEdit();
}

vask::CMangaDoc* docOf(WidgetCanvas* canvas)
{
    return canvas->mangaCanvas()->GetDoc();
}

// The result can be null, so callers test it before use.
vask::CMangaLayer* currentLayerOf(WidgetCanvas* canvas)
{
    vask::CMangaDoc* doc = docOf(canvas);
    return doc->GetLayer(doc->GetCurrentIndex());
}

// The current canvas with its floating state ended; no gate.
WidgetCanvas* lightGuard(MainWindow* window)
{
    // The drawing test comes before endFloating, so that a commit never lands in the middle of a
    // stroke. A null result tells the caller to do nothing at all.
    WidgetCanvas* canvas = window->currentCanvas();
    if (canvas == nullptr || canvas->isDocumentDrawing())
        return nullptr;
    window->endFloating(true);
    return canvas;
}

// A layer-structure operation under the full guard, then the layer refresh.
void runStructureCommand(MainWindow* window, void (*operation)(vask::CMangaEdit*))
{
    // The guard returns null when the command may not run, and then neither the operation nor the
    // refresh happens. The operation is a plain function pointer, so only lambdas without captures
    // can be passed.
    WidgetCanvas* canvas = window->prepareLayerCommand(false);
    if (canvas == nullptr)
        return;
    operation(editOf(canvas));
    window->afterLayerCommand();
}

// A conversion under the light guard, then the layer refresh.
void runConversion(MainWindow* window, void (*operation)(vask::CMangaEdit*))
{
    WidgetCanvas* canvas = lightGuard(window);
    if (canvas == nullptr)
        return;
    operation(editOf(canvas));
    window->afterLayerCommand();
}

// A pixel operation under the edit guard and the wait cursor; it returns
// its update flags, or the command refreshes with fixedFlags when given.
void runPixelCommand(MainWindow* window, int32_t (*operation)(vask::CMangaEdit*), uint32_t fixedFlags)
{
    WidgetCanvas* canvas = window->prepareEditCommand();
    if (canvas == nullptr)
        return;
    vask::CWaitCursorScope wait;
    const int32_t flags = operation(editOf(canvas));
    // Non-zero fixedFlags win over the operation's own result. The clear commands pass
    // kPixelFlags, so the value their operation returns is not used.
    window->mangaUpdate(fixedFlags != 0 ? fixedFlags : static_cast<uint32_t>(flags));
}

// A flip of the current layer or folder; one refused for want of memory, or
// a folder flip that left a member for want of it, says so.
void runFlipCommand(MainWindow* window, int32_t (*flip)(vask::CMangaEdit*, vask::TFlipRefusal*))
{
    WidgetCanvas* canvas = window->prepareEditCommand();
    if (canvas == nullptr)
        return;
    // Starts as no refusal, since the flip reports one only through this pointer.
    vask::TFlipRefusal refusal = vask::FLIP_REFUSAL_NONE;
    int32_t flags = 0;
    {
        // The inner block ends the wait cursor before a message box can open; otherwise the user
        // would have to answer it under the wait cursor.
        vask::CWaitCursorScope wait;
        flags = flip(editOf(canvas), &refusal);
    }
    // The refresh comes before the warning, because a folder flip may have changed some members
    // even when it had to leave others.
    window->mangaUpdate(static_cast<uint32_t>(flags));
    if (refusal == vask::FLIP_REFUSAL_MEMORY)
        QMessageBox::warning(window, QString(), textFile(kFileMemoryError));
}

// Mask (type 0) or stencil (type 1): the command switches its own kind on
// and off and turns the other kind into its own; one property record with
// an empty caption.
void convertMasking(MainWindow* window, int32_t type)
{
    WidgetCanvas* canvas = window->currentCanvas();
    if (canvas == nullptr || canvas->isDocumentDrawing())
        return;
    // Only layers for which IsKind8 holds can be a mask or stencil. Others are left alone, and the
    // test comes before endFloating, so a refused command does not commit the floating state
    // either.
    vask::CMangaLayer* layer = currentLayerOf(canvas);
    if (layer == nullptr || !layer->IsKind8())
        return;
    window->endFloating(true);
    vask::CMangaDoc* doc = docOf(canvas);
    // The undo record is pushed before any property changes, so that it captures the old state.
    vask::PushPropOf(*editOf(canvas)->GetUndo(), *layer, doc->GetCurrentIndex(), std::string());
    // With type 1, a layer already masking with type 0 matches 1 - 1 = 0: masking stays on and
    // only the type changes. A layer masking with type 1 is switched off, and one that is not
    // masking is switched on as type 1.
    const bool otherKind = layer->IsMasking() && layer->GetMaskingType() == 1 - type;
    if (!otherKind)
        layer->SetMasking(!layer->IsMasking());
    layer->SetMaskingType(type);
    doc->SetModified();
    window->afterLayerCommand();
}

// Only the inner size has to be positive here; the outer size is not tested.
bool comicGuideUsable(const vask::TComicGuide& guide)
{
    return guide.m_visible != 0 && guide.m_innerWidth > 0.0 && guide.m_innerHeight > 0.0;
}

} // namespace

// ---- structure ----

void MainWindow::onLayerDuplicate()
{
    WidgetCanvas* canvas = prepareLayerCommand(false);
    if (canvas == nullptr)
        return;
    const vask::CMangaDoc* doc = docOf(canvas);
    const int32_t copies = doc->GetDuplicateLayerCount();
    const int32_t room = vask::CMangaDoc::kMaxLayers - doc->GetLayerCount();
    // Checked before anything is duplicated, so the command is all or nothing: three copies with
    // room for two give the warning and leave the document unchanged.
    if (copies > room) {
        WidgetCanvas::warnNoLayerRoom(this, copies, room);
        return;
    }
    vask::DuplicateLayers(editOf(canvas));
    afterLayerCommand();
}

void MainWindow::onLayerMerge()
{
    // The lambda gives MergeDown the one-argument, no-result form that runStructureCommand
    // expects.
    runStructureCommand(this, [](vask::CMangaEdit* edit) { vask::MergeDown(edit); });
}

void MainWindow::onLayerMergeFolder()
{
    runStructureCommand(this, &vask::MergeFolder);
}

void MainWindow::onLayerCombineInFolder()
{
    runStructureCommand(this, &vask::CombineInFolder);
}

void MainWindow::onLayerRemove()
{
    WidgetCanvas* canvas = prepareLayerCommand(false);
    // Whether removal is possible is settled before the prompt, so the user is never asked about a
    // removal that cannot happen.
    if (canvas == nullptr || !docOf(canvas)->CanRemoveLayers())
        return;
    // The prompt appears only while this setting is on, and it names the current layer, or shows
    // an empty name if there is none. Anything but OK leaves the layers as they are.
    if (layerRemoveWarning) {
        const vask::CMangaLayer* layer = currentLayerOf(canvas);
        const QString name = layer != nullptr ? QString::fromStdU16String(layer->GetName()) : QString();
        const QString text =
            toolText(450) + QStringLiteral("\n\n(") + toolText(451) + QStringLiteral(")\n\n") + name;
        if (QMessageBox::information(this, QString(), text, QMessageBox::Ok | QMessageBox::Cancel,
                                     QMessageBox::NoButton) != QMessageBox::Ok)
            return;
    }
    vask::RemoveLayers(editOf(canvas));
    afterLayerCommand();
}

void MainWindow::onLayerMergeAll()
{
    WidgetCanvas* canvas = prepareLayerCommand(false);
    if (canvas == nullptr)
        return;
    // Built without a parent, so nothing else will free it; the delete below has to be reached on
    // both accept and cancel.
    auto* dialog = new DialogLayerMerge(nullptr);
    if (dialog->exec() == QDialog::Accepted) {
        vask::CWaitCursorScope wait;
        // The accepted options are stored for next time before the merge starts. Cancelling leaves
        // the stored ones untouched.
        vask::LastMergeAllOptions() = dialog->options();
        vask::MergeAll(editOf(canvas), dialog->options());
        mangaUpdate(kStructureFlags);
    }
    delete dialog;
}

void MainWindow::onLayerConvert32()
{
    runConversion(this, &vask::ConvertLayersTo32);
}

void MainWindow::onLayerConvert8()
{
    // The lambda fixes the second argument so that the call fits runConversion's one-argument
    // operation.
    runConversion(this, [](vask::CMangaEdit* edit) { vask::ConvertLayersTo8(edit, false); });
}

void MainWindow::onLayerConvert1()
{
    runConversion(this, &vask::ConvertLayersTo1);
}

void MainWindow::onLayerConvertMask()
{
    convertMasking(this, 0);
}

void MainWindow::onLayerConvertStencil()
{
    convertMasking(this, 1);
}

void MainWindow::addMaskLayer(int kind)
{
    // Kind 0 adds layer kind 14 and kind 1 adds 15. Any other value adds nothing, though the
    // refresh below still runs.
    if (kind == 0 || kind == 1)
        addLayerOfKind(14 + kind);
    mangaUpdate(kStructureFlags);
}

void MainWindow::onLayerAddMask()
{
    addMaskLayer(0);
}

void MainWindow::onLayerAddStencil()
{
    addMaskLayer(1);
}

// ---- pixels ----

void MainWindow::onLayerFill()
{
    WidgetCanvas* canvas = prepareEditCommand();
    if (canvas == nullptr)
        return;
    {
        vask::CWaitCursorScope wait;
        // Forces the top byte of the colour to FF, so 0x00123456 is passed as 0xFF123456 and the
        // fill is opaque whatever that byte held.
        vask::FillSelected(editOf(canvas), vask::GetMangaEngine()->GetBrushEnv()->GetForeColor() | 0xFF000000u);
    }
    recordColorHistory();
    mangaUpdate(kPixelFlags);
}

void MainWindow::onLayerClear()
{
    runPixelCommand(this, &vask::ClearLayer, kPixelFlags);
}

void MainWindow::onLayerClearThrough()
{
    runPixelCommand(this, &vask::ClearThrough, kPixelFlags);
}

void MainWindow::onLayerRotateV()
{
    runFlipCommand(this, &vask::UpsideDown);
}

void MainWindow::onLayerRotateH()
{
    runFlipCommand(this, &vask::Mirror);
}

void MainWindow::onLayerRotateDegree()
{
    endFloating(true);
    // The guard serves only as a yes or no here, to keep the dialog from opening in vain.
    // rotateCurrentLayer runs it again and fetches the canvas itself once the dialog has closed.
    if (prepareEditCommand() == nullptr)
        return;
    auto* dialog = new DialogLayerRotate(nullptr);
    if (dialog->exec() == QDialog::Accepted)
        rotateCurrentLayer(dialog->angle());
    delete dialog;
}

void MainWindow::rotateCurrentLayer(double degrees)
{
    WidgetCanvas* canvas = prepareEditCommand();
    // A zero angle returns before the progress display starts and before any edit is made.
    if (canvas == nullptr || degrees == 0.0)
        return;
    beginProcessing();
    // The angle changes sign on the way to the edit operation, so 30 from the dialog arrives as
    // -30. No return may be added before endProcessing, which has to match beginProcessing.
    const uint32_t flags = vask::RotateLayer(editOf(canvas), -degrees, 1, &reportProgress);
    mangaUpdate(flags);
    endProcessing();
    // Held back until the progress display has ended, so that the two do not overlap.
    canvas->warnRefusedTextMoves();
}

// Shared by the nine numbered slots below, which pass 0 to 8. The value goes to AlignLayer
// unchecked.
void MainWindow::onLayerAlign(int align)
{
    WidgetCanvas* canvas = lightGuard(this);
    if (canvas == nullptr)
        return;
    vask::AlignLayer(editOf(canvas), align);
    mangaUpdate(kStructureFlags);
    canvas->warnRefusedTextMoves();
}

void MainWindow::onLayerAlign0()
{
    onLayerAlign(0);
}

void MainWindow::onLayerAlign1()
{
    onLayerAlign(1);
}

void MainWindow::onLayerAlign2()
{
    onLayerAlign(2);
}

void MainWindow::onLayerAlign3()
{
    onLayerAlign(3);
}

void MainWindow::onLayerAlign4()
{
    onLayerAlign(4);
}

void MainWindow::onLayerAlign5()
{
    onLayerAlign(5);
}

void MainWindow::onLayerAlign6()
{
    onLayerAlign(6);
}

void MainWindow::onLayerAlign7()
{
    onLayerAlign(7);
}

void MainWindow::onLayerAlign8()
{
    onLayerAlign(8);
}

// ---- the move bar ----

void MainWindow::moveLayerBy(int dx, int dy)
{
    // Unlike most commands here, this does not end the floating state itself, because in the
    // gathering mode the pending move has to survive from one step to the next. stepMoveBar ends
    // it when that is wanted.
    WidgetCanvas* canvas = currentCanvas();
    if (canvas == nullptr || canvas->isDocumentDrawing())
        return;
    vask::CWaitCursorScope wait;
    // With this option on, each step is an edit of its own and gets the full structure refresh.
    // The other branch only nudges and refreshes less.
    if (vask::GetMangaEngine()->GetBrushEnv()->m_moveUndoEach) {
        vask::MoveLayersBy(editOf(canvas), dx, dy);
        mangaUpdate(kStructureFlags);
        canvas->warnRefusedTextMoves();
    } else {
        // The moves gather into one pending move, recorded once when the
        // floating state is next ended.
        vask::NudgeLayers(editOf(canvas), dx, dy);
        mangaUpdate(UpdateFlags::CHILD_R);
    }
}

void MainWindow::stepMoveBar(int dx, int dy)
{
    // When each step is its own undo entry, pending content is committed first. In the gathering
    // mode this is skipped, since committing here would break the one pending move into a separate
    // record per press.
    if (vask::GetMangaEngine()->GetBrushEnv()->m_moveUndoEach)
        endFloating(true);
    // With the ten-step box ticked, an arrow passing dx = -1 moves the layer by -10; unticked, by
    // -1.
    moveLayerBy(dx * moveStep(), dy * moveStep());
}

// ---- comic panels ----

void MainWindow::onLayerMaterialDivide()
{
    endFloating(true);
    if (prepareEditCommand() == nullptr)
        return;
    auto* dialog = new DialogMaterialDivide(nullptr);
    if (dialog->exec() == QDialog::Accepted) {
        // Filled in by divisions through references.
        int horizontal = 0;
        int vertical = 0;
        dialog->divisions(horizontal, vertical);
        divideComicPanels(horizontal, vertical);
    }
    delete dialog;
}

void MainWindow::divideComicPanels(int horizontal, int vertical)
{
    WidgetCanvas* canvas = prepareEditCommand();
    // Counts of 1 and 1 add up to 2 and would leave the panel whole, so nothing is done. Counts of
    // 2 and 1 add up to 3 and go ahead.
    if (canvas == nullptr || horizontal + vertical <= 2)
        return;
    vask::DivideFrameGrid(editOf(canvas), 0, 0, horizontal, vertical, 1, 1, false);
    mangaUpdate(kStructureFlags);
}

void MainWindow::onLayerMaterialAddKoma()
{
    endFloating(true);
    WidgetCanvas* canvas = currentCanvas();
    if (canvas == nullptr || canvas->isDocumentDrawing())
        return;
    const vask::TComicGuide& guide = docOf(canvas)->GetComicGuide();
    const bool usable = comicGuideUsable(guide);
    auto* dialog = new DialogMaterialKoma(nullptr);
    dialog->setPositionEnabled(usable);
    dialog->setLineWidth(frameLineWidth);
    if (dialog->exec() == QDialog::Accepted) {
        // Without a usable guide the choice in the position box is ignored and Unspecified is
        // passed, so the frame is placed from the page size alone.
        addComicPanelFrames(usable ? dialog->m_position->currentIndex() : DialogMaterialKoma::Unspecified,
                            dialog->lineWidth(), dialog->isForegroundColor());
        // Remembered only on accept, and used to preset the dialog the next time.
        frameLineWidth = dialog->lineWidth();
    }
    delete dialog;
}

// Adds one frame, or two on a spread, then switches to the divide tool. Positions other than
// Unspecified rely on the comic guide's sizes, so the caller has to check first that the guide is
// usable.
void MainWindow::addComicPanelFrames(int position, int lineWidth, bool useForeground)
{
    WidgetCanvas* canvas = currentCanvas();
    if (canvas == nullptr)
        return;
    vask::CMangaDoc* doc = docOf(canvas);
    const vask::TComicGuide& guide = doc->GetComicGuide();
    const int32_t width = doc->GetWidth();
    const int32_t height = doc->GetHeight();
    const int32_t dpi = doc->GetDpi();
    vask::CMangaEdit* edit = editOf(canvas);
    // Captures only what the frames have in common, so the calls below differ just in their
    // rectangle.
    const auto add = [edit, lineWidth, useForeground](int32_t x, int32_t y, int32_t w, int32_t h) {
        vask::AddFrameMaterial(edit, x, y, w, h, {}, useForeground, lineWidth);
    };
    if (position == DialogMaterialKoma::Unspecified) {
        // The margin comes from the width and is used on all four sides. A 3000 by 4000 page has a
        // margin of 100 and gets a frame of 2800 by 3800.
        const int32_t margin = width / 30;
        add(margin, margin, width - 2 * margin, height - 2 * margin);
    } else {
        // SafeLine takes the guide's inner size; any other specified position takes the outer
        // size.
        const bool safe = position == DialogMaterialKoma::SafeLine;
        const int32_t w = vask::CmToPixel(safe ? guide.m_innerWidth : guide.m_outerWidth, dpi);
        const int32_t h = vask::CmToPixel(safe ? guide.m_innerHeight : guide.m_outerHeight, dpi);
        // Centres the frame vertically. Both halves are rounded down by themselves, so a height of
        // 1000 with a frame of 101 gives 500 - 50 = 450.
        const int32_t y = height / 2 - h / 2;
        if (guide.m_spread == 0) {
            add(width / 2 - w / 2, y, w, h);
        } else {
            // Uses the outer width even when the frame has the inner size, because it sets the
            // distance between the two pages and not the size of the frame.
            const int32_t page = vask::CmToPixel(guide.m_outerWidth, dpi);
            const int32_t spine = vask::CmToPixel(guide.m_spineWidth, dpi);
            // Centres the frame on the left page; the second one lies one page and one spine
            // further right. With a width of 2100, pages of 1000, a spine of 100 and frames of
            // 800, x1 is 1050 - 500 - 400 - 50 = 100 and the second frame starts at 1200.
            const int32_t x1 = width / 2 - page / 2 - w / 2 - spine / 2;
            add(x1, y, w, h);
            add(x1 + page + spine, y, w, h);
        }
    }
    setDivTool();
    mangaUpdate(kStructureFlags);
}

void MainWindow::onLayerMaterialRasterize()
{
    WidgetCanvas* canvas = lightGuard(this);
    if (canvas == nullptr)
        return;
    vask::RasterizeMaterials(editOf(canvas), "Merge Material");
    mangaUpdate(kStructureFlags);
}

void MainWindow::onLayerMaterialProperty()
{
    // The transform is cancelled even if the menu turns out to be forbidden. The floating state is
    // committed only once the command may go on.
    cancelCurrentTransform();
    if (isMenuForbidden())
        return;
    endFloating(true);
    editMaterialProperty();
}

void MainWindow::editMaterialProperty()
{
    WidgetCanvas* canvas = currentCanvas();
    // A missing canvas and a missing layer both end up as null, so one test covers them.
    vask::CMangaLayer* layer = canvas != nullptr ? currentLayerOf(canvas) : nullptr;
    if (layer == nullptr)
        return;
    vask::CMaterialList& materials = layer->GetMaterials();
    vask::CMaterialItem* item = materials.GetItem(materials.m_current);
    // There may be no current item, and bitmap items are passed over because the dialog edits only
    // a frame's line width and colour.
    if (item == nullptr || item->m_type == vask::CMaterialItem::TYPE_BITMAP)
        return;
    auto* dialog = new DialogMaterialProp(nullptr);
    dialog->setLineWidth(item->m_param.m_frameWidth);
    dialog->setColor(item->m_param.m_frameColor.m_v);
    if (dialog->exec() == QDialog::Accepted) {
        vask::CMangaDoc* doc = docOf(canvas);
        // Recorded before the item is written, so that undo brings back the old width and colour.
        // Cancelling the dialog leaves no record and no modified mark.
        editOf(canvas)->GetUndo()->PushMatMove(*layer, doc->GetCurrentIndex(), std::string());
        doc->SetModified();
        item->m_param.m_frameWidth = dialog->lineWidth();
        item->m_param.m_frameColor.m_v = dialog->color();
        // Runs after both fields are set, so the materials are updated from the finished values
        // before the view is refreshed.
        materials.Update();
        mangaUpdate(UpdateFlags::CHILD_R);
    }
    delete dialog;
}
