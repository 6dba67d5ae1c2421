// The gate that keeps commands from interrupting the canvas, and the
// enabled, checked and visible states each main menu computes before it
// shows.
#include "app/main_window.h"

#include "_manga/brush/brush_env.h"
#include "_manga/brush/brush_info.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/ruler/saved_snap.h"
#include "_manga/ruler/snap_ruler.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/pixel/global_options.h"
#include "_manga/core/parallel.h"
#include "_manga/document/color_manager.h"
#include "_manga/document/manga_anime.h"
#include "_manga/document/manga_doc.h"
#include "_manga/edit/menu_checks.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/layer/select_mask.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/tool/manga_tools.h"
#include "_manga/tool/tool_input.h"
#include "_manga/brush/tool_state.h"
#include "_manga/canvas/transform_session.h"
#include "host/app_context.h"
#include "host/debug_log.h"
#include "host/tool_windows.h"
#include "app/ui_main_window.h"
#include "panels/dialog_brush_edit.h"
#include "panels/dialog_grad_edit.h"
#include "host/snap_set_label.h"
#include "controls/ui_hub.h"
#include "panels/widget_brush.h"
#include "canvas_window/widget_canvas.h"
#include "canvas_window/widget_central.h"
#include "panels/widget_navi.h"
#include "panels/widget_color.h"
#include "panels/widget_palette.h"

#include <QAction>
#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStatusBar>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

// Decides whether a command may run now and brings the main menus' entries in line with the
// engine, the current canvas and its document. The updates for document commands follow one
// pattern: disable the entries, stop if there is no canvas, then enable what the document allows.
// While a stroke holds the document, the edit, layer, filter, select and snap updates leave its
// entries as they are and set documentStatesKept; refreshAfterDrawing later sees that flag and
// runs them again. Entries that depend on program settings are set whether or not a canvas is
// open.
vask::CMangaEngine* engine()
{
    return vask::GetMangaEngine();
}

// Takes the pointers as they are, without a null test, so each listed action must exist. The menu
// updates call it first with false for the whole group and then with a condition for the parts
// that qualify.
void enableActions(std::initializer_list<QAction*> actions, bool on)
{
    for (QAction* action : actions)
        action->setEnabled(on);
}

void hideActions(std::initializer_list<QAction*> actions)
{
    for (QAction* action : actions)
        action->setVisible(false);
}

// The document's current layer; null when the index names none.
vask::CMangaLayer* currentLayer(vask::CMangaDoc* doc)
{
    return doc->GetLayer(doc->GetCurrentIndex());
}

// A document may have no select mask at all, which counts as no selection; a mask whose outline
// holds nothing counts the same.
bool hasSelection(vask::CMangaDoc* doc)
{
    vask::CSelectMask* mask = doc->GetCurrentSelectMask();
    return mask != nullptr && mask->GetOutline().HasSelection();
}

// Entry i shows path i of the list, its "&" doubled so that it shows as
// written instead of marking a mnemonic; the entries past the list hide.
void fillRecentEntries(QAction* const* actions, const std::vector<QString>& paths)
{
    // The array must hold at least kRecentCount actions, whatever the length of the list. With two
    // paths, entries 0 and 1 show and the rest hide; paths beyond kRecentCount get no entry.
    for (int i = 0; i < AppContext::kRecentCount; ++i) {
        const bool shown = static_cast<int>(paths.size()) > i;
        actions[i]->setVisible(shown);
        if (shown)
            actions[i]->setText(QString(paths[static_cast<size_t>(i)]).replace(QLatin1Char('&'), QStringLiteral("&&")));
    }
}

// QWidget::isVisible is also false when a parent is hidden, so a panel counts as shown only while
// its whole chain of parents is. A panel that was never made counts as not shown.
bool isShown(const QWidget* widget)
{
    return widget != nullptr && widget->isVisible();
}

} // namespace

// Returns true when the command must not run, and then has side effects: it logs the reason and,
// unless a long operation is the cause, asks for the stroke to be finished. Call it when a command
// is about to run, not to compute an entry's state. Without a canvas there is nothing to
// interrupt, so commands such as opening a file pass.
bool MainWindow::isMenuForbidden()
{
    WidgetCanvas* canvas = currentCanvas();
    if (canvas == nullptr)
        return false;
    vask::CMangaCanvas* manga = canvas->mangaCanvas();
    vask::CMangaEdit* edit = manga->GetEdit();
    const char* reason = nullptr;
    // A long operation, not a stroke, holds the document.
    bool working = false;
    // The queue first: while it holds events the rest belongs to the worker.
    if (manga->HasQueuedEvents()) {
        // The first reason that holds wins and the later tests are not made. The order also
        // decides the message: a queued event on a document that is busy as well is reported as
        // queued, and the user is told to finish the stroke.
        reason = "isMenuForbidden EventQueued";
    } else if (edit->GetTools()->IsStroking()) {
        reason = "isMenuForbidden Brushing";
    } else if (edit->GetToolInput()->IsMouseDown()) {
        reason = "isMenuForbidden MouseDown";
    } else if (manga->GetDoc()->IsBusy() || edit->IsBusy()) {
        // Either flag lands in this branch, and the document's is read again only to choose the
        // text for the log.
        reason = manga->GetDoc()->IsBusy() ? "isMenuForbidden Working" : "isMenuForbidden EventLocked";
        working = true;
    } else if (canvas->isDocumentDrawing()) {
        // Reached when this view has no queue, stroke or press of its own and nothing is busy, yet
        // the document is being drawn on, as through another view of it.
        reason = "isMenuForbidden OtherView";
    }
    if (reason == nullptr)
        return false;
    debugLog(QLatin1String(reason));
    // Refused, not put off: the user is told why, and nothing runs later.
    if (!working)
        AppContext::instance()->sayFinishTheStroke();
    return true;
}

// The select, fill and move groups let the wheel through even in the middle of a press, and so
// does the brush group in a brush mode other than 0. Whatever remains goes by isMenuForbidden,
// with its log line and its message to the user.
bool MainWindow::isWheelForbidden()
{
    const vask::CToolState* tools = engine()->GetToolState();
    if (tools->IsSelectGroup() || tools->IsFillGroup() || tools->IsMoveGroup())
        return false;
    // The group test guards the mode test: m_brushMode keeps a value while another tool is chosen,
    // and that value must not count then.
    if (tools->IsBrushGroup() && engine()->GetBrushEnv()->m_brushMode != 0)
        return false;
    return isMenuForbidden();
}

// Asked at the head of an update that reads the document. True means the caller must return
// without touching those entries; the flag set on the way records that an update was missed. False
// leaves the flag alone, so it does not cancel a miss noted earlier.
bool MainWindow::keepsDocumentStates()
{
    WidgetCanvas* canvas = currentCanvas();
    if (canvas == nullptr || !canvas->isDocumentDrawing())
        return false;
    documentStatesKept = true;
    return true;
}

// Makes up for the menu updates that were skipped during a stroke. Calling it when nothing was
// skipped costs only the navigator's update, which comes before the test.
void MainWindow::refreshAfterDrawing()
{
    if (widgetNavi != nullptr)
        widgetNavi->naviMain->updateWaitingView();
    // The second test is made only when an update was missed. If the document is still being drawn
    // on, it sets the flag again and the work waits for a later call.
    if (!documentStatesKept || keepsDocumentStates())
        return;
    // Cleared before the updates and not after them: each one asks keepsDocumentStates again, and
    // a miss it notes must survive this call.
    documentStatesKept = false;
    updateEditMenu();
    updateLayerMenu();
    updateFilterMenu();
    updateSelectMenu();
    updateSnapMenu();
    updateUndoButtons();
    updateToolBarControls();
}

// The menu slots only forward. The work sits in separate update functions because it is also
// needed when no menu opens, as in refreshAfterDrawing.
void MainWindow::onFileMenu()
{
    updateFileMenu();
}

void MainWindow::onEditMenu()
{
    updateEditMenu();
}

void MainWindow::onLayerMenu()
{
    updateLayerMenu();
}

void MainWindow::onFilterMenu()
{
    updateFilterMenu();
}

void MainWindow::onSelectMenu()
{
    updateSelectMenu();
}

void MainWindow::onSnapMenu()
{
    updateSnapMenu();
}

void MainWindow::onColorMenu()
{
    updateColorMenu();
}

void MainWindow::onBrushMenu()
{
    updateBrushMenu();
}

void MainWindow::onToolMenu()
{
    updateToolMenu();
}

void MainWindow::onViewMenu()
{
    updateViewMenu();
}

void MainWindow::onAnimeMenu()
{
    updateAnimeMenu();
}

void MainWindow::onWindowMenu()
{
    updateWindowMenu();
}

void MainWindow::onHelpMenu()
{
    updateHelpMenu();
}

// Goes through all open canvases and not just the current one, because a stroke may be held in
// another view. onMenuHide, by contrast, deals only with the current canvas, the one the main
// window passes its keys to.
void MainWindow::onMenuShow()
{
    // The menu takes the pointer: a stroke under way ends where its pen
    // last was, as when another window comes up, and the release that
    // chooses an entry finds the document free.
    for (WidgetCanvas* canvas : AppContext::instance()->canvasWindows())
        canvas->endCutOffInput();
}

void MainWindow::onMenuHide()
{
    // The menu took the releases of the keys that opened it (Alt+F): the
    // canvas forgets them and the status line shows the keys held now.
    if (WidgetCanvas* canvas = currentCanvas())
        canvas->forgetLostKeys();
    AppContext::instance()->updateStatus();
}

void MainWindow::updateEditActions()
{
    updateEditMenu();
}

void MainWindow::updateFileMenu()
{
    // Every entry that makes a further document hangs on this answer of the engine: the new file,
    // the new file from the clipboard, which also needs something to paste, and the rasterized
    // copy, which also needs an open canvas.
    const bool slotFree = engine()->CanOpenDocument();
    const bool paste = engine()->CanPaste();
    ui->action_FileNew->setEnabled(slotFree);
    ui->action_FileNewClip->setEnabled(slotFree && paste);
    ui->action_FileAutoBackup->setEnabled(true);
    ui->action_FileLapseAlways->setEnabled(true);
    ui->action_FileLapseAlways->setChecked(timelapseAlways);
    ui->action_FileStylusAPI->setVisible(true);
    ui->action_FileExportMP4->setVisible(false);
    AppContext* context = AppContext::instance();
    fillRecentEntries(context->m_recentFileActions, context->m_recentFiles);
    fillRecentEntries(context->m_recentFolderActions, context->m_recentFolders);
    // An empty list greys the submenu itself, since all its entries are hidden then.
    ui->menu_FileRecent->setEnabled(!context->m_recentFiles.empty());
    ui->menu_FileRecentFolder->setEnabled(!context->m_recentFolders.empty());

    WidgetCanvas* canvas = currentCanvas();
    const bool open = canvas != nullptr;
    enableActions({ui->action_FileOpenAsLayer, ui->action_FileSave, ui->action_FileSaveAs, ui->action_FileSaveAsDate,
                ui->action_FileExport, ui->action_FileExportCMYK, ui->action_FileExportICO,
                ui->action_FileExportBase64, ui->action_FilePrint, ui->action_FileClose},
               open);
    ui->action_FileRasterize->setEnabled(open && slotFree);
    // The test for an open canvas comes first in this and the following conditions, so that the
    // null pointer is not followed. The serial and animation exports need at least two layers.
    const bool layers = open && canvas->mangaCanvas()->GetDoc()->GetLayerCount() > 1;
    enableActions({ui->action_FileSerial, ui->action_FileExportAGIF, ui->action_FileExportAPNG,
                ui->action_FileExportMP4},
               layers);
    // At most one of the two entries is enabled. An open canvas that is not recording offers the
    // begin, a recording one the end, and neither is offered while timelapseAlways is on, since
    // recording is not switched by hand then.
    const bool recording = open && canvas->isRecordingLapse();
    ui->action_FileLapseBegin->setEnabled(open && !recording && !timelapseAlways);
    ui->action_FileLapseEnd->setEnabled(open && recording && !timelapseAlways);
}

void MainWindow::updateEditMenu()
{
    // Must stand before the entries are disabled: returning after that would leave them grey for
    // the whole stroke instead of keeping their last state.
    if (keepsDocumentStates())
        return;
    // Everything is switched off first, so the return without a canvas leaves the menu fully
    // disabled and an entry whose condition fails below needs no line of its own.
    enableActions({ui->action_EditUndo,       ui->action_EditRedo,       ui->action_EditCut,
                            ui->action_EditCopy,       ui->action_EditCopyMerged, ui->action_EditPaste,
                            ui->action_EditTrimming,   ui->action_EditResolution, ui->action_EditResize,
                            ui->action_EditExpansion,  ui->action_EditRotateLeft, ui->action_EditRotateRight,
                            ui->action_EditMirror},
                  false);
    WidgetCanvas* canvas = currentCanvas();
    if (canvas == nullptr)
        return;
    vask::CMangaCanvas* manga = canvas->mangaCanvas();
    vask::CMangaDoc* doc = manga->GetDoc();
    ui->action_EditUndo->setEnabled(manga->CanUndo());
    ui->action_EditRedo->setEnabled(manga->CanRedo());
    // Cutting asks more than trimming does: the document must accept the selection on a single
    // layer, while for trimming the outline of the current mask is enough.
    ui->action_EditCut->setEnabled(doc->HasSelectionOnSingleLayer(false));
    ui->action_EditPaste->setEnabled(engine()->CanPaste());
    ui->action_EditTrimming->setEnabled(hasSelection(doc));
    enableActions({ui->action_EditCopy, ui->action_EditCopyMerged, ui->action_EditResolution, ui->action_EditResize,
                ui->action_EditExpansion, ui->action_EditRotateLeft, ui->action_EditRotateRight,
                ui->action_EditMirror},
               true);
}

void MainWindow::updateLayerMenu()
{
    if (keepsDocumentStates())
        return;
    // An entry that updateLayerMenuForLayer enables for some layers only has to be in this list.
    // Left out, it would stay enabled after a switch to a layer that does not support it.
    enableActions({
        ui->action_LayerAdd1,          ui->action_LayerAdd8,           ui->action_LayerAdd32,
        ui->action_LayerAddFolder,     ui->action_LayerAddMask,        ui->action_LayerAddStencil,
        ui->action_LayerAddPen,        ui->action_LayerAddAdjust,      ui->action_LayerAddLM,
        ui->action_LayerRemoveLM,      ui->action_LayerApplyLM,        ui->action_LayerEnableLM,
        ui->action_LayerDuplicate,     ui->action_LayerMerge,          ui->action_LayerMergeAll,
        ui->action_LayerMergeFolder,   ui->action_LayerCombineInFolder, ui->action_LayerRemove,
        ui->action_LayerConvert1,      ui->action_LayerConvert8,       ui->action_LayerConvert32,
        ui->action_LayerConvertMask,   ui->action_LayerConvertStencil, ui->action_LayerVisible,
        ui->action_LayerProtectAlpha,  ui->action_LayerClipping,       ui->action_LayerLock,
        ui->action_LayerDraft,         ui->action_LayerPropDialog,     ui->action_LayerVertically,
        ui->action_LayerHorizontally,  ui->action_LayerClear,          ui->action_LayerClearThrough,
        ui->action_LayerFill,          ui->action_LayerRotateDeg,      ui->action_LayerMaterialProperty,
        ui->action_LayerMaterialDivide, ui->action_LayerAddKoma,       ui->action_LayerRasterizeMaterial,
        ui->action_LayerAlign,         ui->action_LayerAlign0,         ui->action_LayerAlign1,
        ui->action_LayerAlign2,        ui->action_LayerAlign3,         ui->action_LayerAlign4,
        ui->action_LayerAlign5,        ui->action_LayerAlign6,         ui->action_LayerAlign7,
        ui->action_LayerAlign8},
                  false);
    // Hidden on every update. Their enabled states are still computed below, which does not bring
    // them back into the menu.
    hideActions({ui->action_LayerAddPen, ui->action_LayerAddAdjust, ui->action_LayerAddLM, ui->action_LayerRemoveLM,
               ui->action_LayerApplyLM, ui->action_LayerEnableLM});
    WidgetCanvas* canvas = currentCanvas();
    if (canvas == nullptr)
        return;
    vask::CMangaEdit* edit = canvas->mangaCanvas()->GetEdit();
    vask::CMangaDoc* doc = canvas->mangaCanvas()->GetDoc();
    enableActions({ui->action_LayerAdd1, ui->action_LayerAdd8, ui->action_LayerAdd32, ui->action_LayerAddFolder,
                ui->action_LayerAddMask, ui->action_LayerAddStencil, ui->action_LayerAddPen,
                ui->action_LayerAddAdjust},
               doc->CanAddLayer());
    ui->action_LayerAddLM->setEnabled(vask::CanAddLayerMask(edit));
    ui->action_LayerRemoveLM->setEnabled(vask::CanRemoveLayerMask(edit));
    ui->action_LayerApplyLM->setEnabled(vask::CanApplyLayerMask(edit));
    ui->action_LayerEnableLM->setEnabled(vask::CanToggleLayerMask(edit));
    ui->action_LayerDuplicate->setEnabled(doc->CanDuplicateLayers());
    ui->action_LayerMerge->setEnabled(doc->CanMergeDown());
    // Merging needs a second layer: a count of 1 leaves the entry off and a count of 2 turns it
    // on.
    ui->action_LayerMergeAll->setEnabled(doc->GetLayerCount() > 1);
    ui->action_LayerMergeFolder->setEnabled(doc->CanMergeFolder());
    ui->action_LayerCombineInFolder->setEnabled(doc->GetLayerCount() != vask::CMangaDoc::kMaxLayers);
    ui->action_LayerRemove->setEnabled(doc->CanRemoveLayers());
    // The number is the bit depth to convert to; the edit is asked for each one separately, so any
    // mix of the three entries may be enabled.
    ui->action_LayerConvert1->setEnabled(vask::CanConvertLayers(edit, 1));
    ui->action_LayerConvert8->setEnabled(vask::CanConvertLayers(edit, 8));
    ui->action_LayerConvert32->setEnabled(vask::CanConvertLayers(edit, 32));
    ui->action_LayerVertically->setEnabled(vask::CanTransformCurrentLayer(edit));
    ui->action_LayerHorizontally->setEnabled(vask::CanTransformCurrentLayer(edit));
    ui->action_LayerClear->setEnabled(doc->HasEditableSelectedContent());
    ui->action_LayerClearThrough->setEnabled(doc->HasSelection());
    ui->action_LayerFill->setEnabled(doc->CanFillCurrent());
    // The entry itself is enabled whenever a canvas is open. Whether aligning is possible shows
    // only in its nine choices, which are switched together.
    ui->action_LayerAlign->setEnabled(true);
    const bool align = vask::CanAlignLayer(edit);
    enableActions({ui->action_LayerAlign0, ui->action_LayerAlign1, ui->action_LayerAlign2, ui->action_LayerAlign3,
                ui->action_LayerAlign4, ui->action_LayerAlign5, ui->action_LayerAlign6, ui->action_LayerAlign7,
                ui->action_LayerAlign8},
               align);
    // A document without layers passes -1, so that an index left over from earlier is not taken
    // for a layer. The clipping entry's enabled state comes from the document; its check mark is
    // set per layer in updateLayerMenuForLayer.
    const int32_t index = doc->GetLayerCount() > 0 ? doc->GetCurrentIndex() : -1;
    ui->action_LayerClipping->setEnabled(doc->CanSetClipping(index));
    vask::CMangaLayer* layer = currentLayer(doc);
    if (layer != nullptr)
        updateLayerMenuForLayer(doc, layer);
}

// Runs only as the last step of updateLayerMenu and relies on it: the entries must already be
// disabled, because this function mostly enables and leaves what does not fit the layer untouched.
// The layer must not be null.
void MainWindow::updateLayerMenuForLayer(vask::CMangaDoc* doc, vask::CMangaLayer* layer)
{
    ui->action_LayerEnableLM->setChecked(layer->IsMaskEnabled());
    if (layer->IsKind8()) {
        enableActions({ui->action_LayerConvertMask, ui->action_LayerConvertStencil}, true);
        // Both marks are cleared first, so an 8-bit layer that does not mask shows neither. A
        // masking one shows the mask for type 0 and the stencil for type 1, never both.
        ui->action_LayerConvertMask->setChecked(false);
        ui->action_LayerConvertStencil->setChecked(false);
        if (layer->IsMasking()) {
            ui->action_LayerConvertMask->setChecked(layer->GetMaskingType() == 0);
            ui->action_LayerConvertStencil->setChecked(layer->GetMaskingType() == 1);
        }
    }
    enableActions({ui->action_LayerVisible, ui->action_LayerLock, ui->action_LayerDraft, ui->action_LayerPropDialog},
               true);
    ui->action_LayerVisible->setChecked(layer->IsVisible());
    ui->action_LayerProtectAlpha->setEnabled(layer->IsColor());
    ui->action_LayerProtectAlpha->setChecked(layer->IsProtectAlpha());
    ui->action_LayerClipping->setChecked(layer->IsClipping());
    ui->action_LayerLock->setChecked(layer->IsLocked());
    ui->action_LayerDraft->setChecked(layer->IsDraft());
    if (layer->IsRaster()) {
        // A raster layer turns only when at most one layer is marked and nothing is selected: no
        // marked layer or one passes, two do not. The text branch below has no such condition.
        ui->action_LayerRotateDeg->setEnabled(doc->GetMarkedLayers().size() <= 1 && !doc->HasSelection());
        bool hasProperties = false;
        bool divisible = false;
        // Both flags are filled in by the document through references; they start as false so that
        // they have a value in any case.
        doc->GetCurrentMaterialFlags(hasProperties, divisible);
        ui->action_LayerMaterialProperty->setEnabled(hasProperties);
        ui->action_LayerMaterialDivide->setEnabled(divisible);
        ui->action_LayerAddKoma->setEnabled(!layer->IsLocked());
        ui->action_LayerRasterizeMaterial->setEnabled(layer->GetMaterials().HasItems());
    } else if (layer->IsText()) {
        ui->action_LayerRotateDeg->setEnabled(true);
    }
}

void MainWindow::updateFilterMenu()
{
    if (keepsDocumentStates())
        return;
    enableActions({
        ui->action_FilterLevel,      ui->action_FilterBright,      ui->action_FilterHue,
        ui->action_FilterToneCurve,  ui->action_FilterPoster,      ui->action_FilterColorBalance,
        ui->action_FilterGradMap,    ui->action_FilterNegaPosi,    ui->action_FilterMonoY,
        ui->action_FilterMonoRGB,    ui->action_FilterChannelOp,   ui->action_FilterChromaticAberration,
        ui->action_FilterUnsharpMask, ui->action_FilterGauss,      ui->action_FilterMotionBlur,
        ui->action_FilterRadialBlur, ui->action_FilterLensBlur,    ui->action_FilterMedian,
        ui->action_FilterMosaic,     ui->action_FilterExtract,     ui->action_FilterSwirl,
        ui->action_FilterWave,       ui->action_FilterCloud,       ui->action_FilterSand,
        ui->action_FilterWagara,     ui->action_FilterNoise,       ui->action_FilterLineConcent,
        ui->action_FilterLineRyusen, ui->action_FilterLineUrchin},
                  false);
    // These entries take part in the enabling below like the rest, but stay out of the menu
    // whatever the result.
    hideActions({ui->action_FilterColorBalance, ui->action_FilterRadialBlur, ui->action_FilterMedian,
               ui->action_FilterSwirl, ui->action_FilterWave});
    WidgetCanvas* canvas = currentCanvas();
    if (canvas == nullptr)
        return;
    vask::CMangaDoc* doc = canvas->mangaCanvas()->GetDoc();
    // The filters hang on the bit depth of the selected layers together with what is being edited.
    // A depth of 32 satisfies all three depth conditions below, 8 satisfies deep and any, 1
    // satisfies any alone, and 0 leaves every filter disabled.
    const int32_t depth = doc->GetSelectedLayersBitDepth();
    const bool one = doc->GetSelectedRasterLayers().size() == 1;
    const vask::CMangaLayer* layer = currentLayer(doc);
    // The two flags are not opposites: without a current layer both are false. A filter that asks
    // for no mask editing can then still be enabled by the depth, while one that asks for pixels
    // cannot.
    const bool mask = layer != nullptr && layer->IsEditingMask();
    const bool pixels = layer != nullptr && layer->IsEditingLayer();
    const bool selection = hasSelection(doc);
    // True from two target layers up. The gradient map, the clouds and the sand are refused then,
    // while filters such as the levels do not look at the number.
    const bool targets = doc->GetTargetLayers().size() > 1;
    const bool deep = depth > 7;
    const bool colour = depth == 32;
    const bool any = depth > 0;
    enableActions({ui->action_FilterLevel, ui->action_FilterPoster, ui->action_FilterGauss, ui->action_FilterMosaic},
                  deep);
    enableActions({ui->action_FilterBright, ui->action_FilterToneCurve, ui->action_FilterUnsharpMask}, !mask && deep);
    enableActions({ui->action_FilterHue, ui->action_FilterMonoY, ui->action_FilterMonoRGB,
                ui->action_FilterChromaticAberration, ui->action_FilterExtract},
               !mask && colour);
    // The only filter here that a selection switches off.
    ui->action_FilterChannelOp->setEnabled(!mask && !selection && colour);
    ui->action_FilterGradMap->setEnabled(!targets && !mask && colour);
    enableActions({ui->action_FilterNegaPosi, ui->action_FilterNoise}, any);
    ui->action_FilterWagara->setEnabled(!mask && any);
    enableActions({ui->action_FilterCloud, ui->action_FilterSand}, !targets && !mask && deep);
    // The blurs and line effects in this group need exactly one selected raster layer, and the
    // layer's own pixels being edited: with two such layers, or while a mask is edited, they stay
    // off.
    enableActions({ui->action_FilterMotionBlur, ui->action_FilterRadialBlur}, deep && one && pixels);
    ui->action_FilterLensBlur->setEnabled(colour && one && pixels);
    ui->action_FilterColorBalance->setEnabled(colour && pixels);
    enableActions({ui->action_FilterLineConcent, ui->action_FilterLineRyusen, ui->action_FilterLineUrchin},
               any && one && pixels);
}

void MainWindow::updateSelectMenu()
{
    ui->action_SelectHighlight->setEnabled(true);
    // Read from the engine's settings and not from the document, so it is set before the stroke
    // test and stays correct during a stroke and without a canvas.
    ui->action_SelectHighlight->setChecked(engine()->GetSettings()->m_selectionOutlineMode == 3);
    if (keepsDocumentStates())
        return;
    enableActions({ui->action_SelectAll,         ui->action_SelectDeselect,     ui->action_SelectInverse,
                            ui->action_SelectExpand,      ui->action_SelectContract,     ui->action_SelectFromOpacity,
                            ui->action_SelectFromBrightness, ui->action_SelectFore,     ui->action_SelectBorder,
                            ui->action_SelectTransform,   ui->action_SelectMesh},
                  false);
    WidgetCanvas* canvas = currentCanvas();
    if (canvas == nullptr)
        return;
    vask::CMangaCanvas* manga = canvas->mangaCanvas();
    vask::CMangaDoc* doc = manga->GetDoc();
    const bool selection = hasSelection(doc);
    const vask::CMangaLayer* layer = currentLayer(doc);
    const bool raster = layer != nullptr && layer->IsRaster();
    // Selecting everything and selecting by the foreground need no selection to start from.
    // Inverting does need one, like deselecting, expanding and contracting.
    enableActions({ui->action_SelectAll, ui->action_SelectFore}, true);
    enableActions({ui->action_SelectDeselect, ui->action_SelectInverse, ui->action_SelectExpand,
                ui->action_SelectContract},
               selection);
    // A raster layer must have pixels to select from, a folder is accepted as it is, and any other
    // kind, or no layer, gives false.
    const bool fromLayer = raster ? layer->HasPixels() : layer != nullptr && layer->IsFolder();
    enableActions({ui->action_SelectFromOpacity, ui->action_SelectFromBrightness}, fromLayer);
    // Needs both the selection and a raster layer, so it is off for a folder even when that folder
    // can be selected from.
    ui->action_SelectBorder->setEnabled(raster && selection);
    const bool transforming = manga->GetView()->GetTransformSession()->IsActive();
    // Stays enabled while a transform runs, whatever CanTransform says, so that the entry can
    // still be reached during it. The mesh entry has no such exception.
    ui->action_SelectTransform->setEnabled(transforming || manga->CanTransform());
    ui->action_SelectMesh->setEnabled(manga->CanTransform());
}

void MainWindow::updateSnapMenu()
{
    // The worker scrolls the view whose centre the entries take and edits the ruler.
    if (keepsDocumentStates())
        return;
    vask::CSnapRuler* ruler = snapRuler();
    const int32_t kind = ruler->GetKind();
    // The position in this array is the ruler's kind: kind 0 checks the first entry and kind 7 the
    // last. Reordering the entries would move the check marks.
    QAction* const kinds[] = {ui->action_SnapOff,    ui->action_SnapParallel, ui->action_SnapCrisscross,
                              ui->action_SnapFour,   ui->action_SnapRadial,   ui->action_SnapCircle,
                              ui->action_SnapCurve,  ui->action_Snap3D};
    for (int32_t k = 0; k < 8; ++k)
        kinds[k]->setChecked(kind == k);
    WidgetCanvas* canvas = currentCanvas();
    ui->action_SnapAdd3D->setEnabled(canvas != nullptr);
    // The layer stays null without a canvas, and drawCurve then comes out false, so the check
    // marks and these entries are set before the return below.
    const vask::CMangaLayer* layer = canvas != nullptr ? currentLayer(canvas->mangaCanvas()->GetDoc()) : nullptr;
    // Drawing along the ruler needs the curve kind, at least one curve point and a raster layer to
    // draw on.
    const bool drawCurve = kind == vask::kSnapCurve && layer != nullptr && layer->IsRaster() &&
                           !ruler->m_curvePoints.empty();
    enableActions({ui->action_SnapDraw, ui->action_SnapDrawFade}, drawCurve);
    // Kinds 1, 3, 4, 5 and 6 can be saved and have settings, but not while the ruler is still
    // being placed. By the array above, off, crisscross and 3D are left out.
    const bool savable = !ruler->IsPlacing() && (kind == 1 || kind == 3 || kind == 4 || kind == 5 || kind == 6);
    ui->action_SnapSettings->setEnabled(savable && canvas != nullptr);
    QAction* const sets[] = {ui->action_Snap0, ui->action_Snap1, ui->action_Snap2, ui->action_Snap3,
                             ui->action_Snap4, ui->action_Snap5, ui->action_Snap6, ui->action_Snap7,
                             ui->action_Snap8, ui->action_Snap9};
    ui->action_SnapSave->setEnabled(false);
    // All ten are hidden first, so that the sets of a document shown earlier do not remain when
    // the current one has fewer, or when there is no canvas.
    for (QAction* action : sets)
        action->setVisible(false);
    ui->action_SnapEdit->setEnabled(false);
    if (canvas == nullptr)
        return;
    ui->action_SnapSave->setEnabled(savable);
    const std::vector<vask::TSavedSnap>& saved = canvas->mangaCanvas()->GetDoc()->GetSavedSnaps();
    // The second limit is the length of the sets array: a document with twelve saved sets shows
    // the first ten, and without the limit the loop would write past the array.
    for (size_t i = 0; i < saved.size() && i < 10; ++i) {
        sets[i]->setVisible(true);
        sets[i]->setText(snapSetLabel(saved[i]));
    }
    ui->action_SnapEdit->setEnabled(!saved.empty());
    const vask::TPointD center = canvas->mangaCanvas()->GetView()->GetCenter();
    // Opening the menu also hands the ruler the view's present centre as its default position. The
    // fraction is cut off towards zero: 812.9 becomes 812 and -3.7 becomes -3. An update skipped
    // during a stroke leaves the earlier centre.
    ruler->m_defaultX = static_cast<int32_t>(std::trunc(center.x));
    ruler->m_defaultY = static_cast<int32_t>(std::trunc(center.y));
}

void MainWindow::updateColorMenu()
{
    vask::CBrushEnv* env = engine()->GetBrushEnv();
    // Without the colour panel the mode counts as 0, which checks the bar entry. A mode other than
    // 0 or 1 checks neither.
    const int mode = widgetColor != nullptr ? widgetColor->pickerMode() : 0;
    ui->action_ColorBar->setChecked(mode == 0);
    ui->action_ColorWheel->setChecked(mode == 1);
    ui->action_ColorTrans->setChecked(env->IsTransparentColor());
    // Swapping is off while the transparent colour is chosen, the same state that puts the check
    // on the entry above.
    ui->action_ColorSwap->setEnabled(!env->IsTransparentColor());
    ui->action_ColorSelectedPalette->setVisible(false);
    ui->action_ColorSelectedPalette->setEnabled(currentCanvas() != nullptr);
    // Clearing and exporting need a palette with colours in it, while importing is offered even
    // when the palette is empty or its panel does not exist.
    const bool colors = widgetPalette != nullptr && widgetPalette->hasColors();
    enableActions({ui->action_ColorClearPalette, ui->action_ColorExportPalette, ui->action_ColorExportACO}, colors);
    enableActions({ui->action_ColorImportPalette, ui->action_ColorImportACO}, true);
    ui->action_ColorLargePalette->setChecked(widgetPalette != nullptr && widgetPalette->swatchScale() > 1.0);
    ui->action_ColorLockPalette->setChecked(widgetPalette != nullptr && widgetPalette->isLocked());
    // Enabled only while the gradient editor is closed, so the entry can open it but not close it.
    ui->action_ColorGradEdit->setEnabled(!isGradientEditorVisible());
}

void MainWindow::updateBrushMenu()
{
    // Without the brush panel the list counts as empty and unfiltered: the steps and the removal
    // are off, but the entries that ask only about the view stay enabled.
    WidgetBrushList* list = widgetBrush != nullptr ? widgetBrush->list : nullptr;
    const int count = list != nullptr ? list->brushCount() : 0;
    const int current = list != nullptr ? list->currentIndex() : 0;
    const int view = list != nullptr ? list->isFiltered() : 0;
    // The steps stop at the ends of the list and do not wrap. With five brushes, index 0 offers
    // only the next, index 4 only the previous, and a single brush neither.
    ui->action_BrushPrev->setEnabled(count > 1 && current != 0);
    ui->action_BrushNext->setEnabled(count > 1 && current < count - 1);
    const bool brushTool = engine()->GetToolState()->IsBrush();
    // Two levels of strictness follow from the list's view. View 1 blocks adding, importing and
    // removing; a new group and a duplicate need view 0. In view 2, for example, a brush can be
    // added but not duplicated.
    enableActions({ui->action_BrushAdd, ui->action_BrushAddMaterial, ui->action_BrushAddScript, ui->action_BrushImport},
               view != 1 && brushTool);
    // The last brush cannot be removed: the count must be at least 2.
    ui->action_BrushRemove->setEnabled(view != 1 && count > 1);
    enableActions({ui->action_BrushAddGroup, ui->action_BrushDuplicate}, view == 0);
    const vask::CBrushInfo* brush = engine()->GetBrushEnv()->GetStrokeBrush();
    const double size = brush != nullptr ? brush->GetSize() : 0.0;
    // The size list may be in any order: the steps go to the nearest size.
    const auto sizeRange = std::minmax_element(brushSizes.begin(), brushSizes.end());
    ui->action_BrushPrevSize->setEnabled(!brushSizes.empty() && size > *sizeRange.first);
    ui->action_BrushNextSize->setEnabled(!brushSizes.empty() && size < *sizeRange.second);
    // Only a program brush has a base to return to, and only when its parameters say that its type
    // uses one; the null test protects both questions.
    ui->action_BrushInitBase->setEnabled(brush != nullptr && brush->IsProgram() &&
                                         brush->m_params.GetUseBase(brush->GetType()));
    ui->action_BrushListSimple->setVisible(false);
    ui->action_BrushBS->setChecked(isBrushScriptEditorVisible());
    // The list is tested before its editor window is read, and isShown covers an editor that has
    // not been made yet.
    ui->action_BrushEdit->setChecked(list != nullptr && isShown(list->m_brushEdit));
}

void MainWindow::updateToolMenu()
{
    const vask::CToolState* tools = engine()->GetToolState();
    const int32_t erase = engine()->GetSettings()->m_selectErase;
    const int32_t kind = tools->GetKind();
    // The sub kind is asked for the current kind, so the number means something only together with
    // a group test. The same 1 stands for different tools in the fill and the select group.
    const uint32_t sub = tools->GetSubKind(kind);
    ui->action_ToolBrush->setChecked(tools->IsBrush());
    ui->action_ToolEraser->setChecked(tools->IsEraser());
    ui->action_ToolDotBrush->setChecked(tools->IsDot());
    ui->action_ToolLiquify->setChecked(tools->IsLiquify());
    ui->action_ToolMove->setChecked(tools->IsMoveLayer());
    // One entry stands for sub kinds 0, 1 and 3 of its group. Sub kind 2 leaves it unchecked, and
    // the select entry below uses the same three numbers.
    ui->action_ToolFill->setChecked(tools->IsFillGroup() && (sub == 0 || sub == 1 || sub == 3));
    ui->action_ToolFillLasso->setChecked(tools->IsFillLasso());
    ui->action_ToolBucket->setChecked(tools->IsBucket());
    ui->action_ToolGradient->setChecked(tools->IsGradTool());
    ui->action_ToolSelect->setChecked(tools->IsSelectGroup() && (sub == 0 || sub == 1 || sub == 3));
    ui->action_ToolLasso->setChecked(tools->IsLasso());
    ui->action_ToolWand->setChecked(tools->IsWand());
    // The two entries share one tool and differ only in the m_selectErase setting: 0 checks the
    // pen, 1 the eraser. With another tool chosen neither is checked, whatever the setting holds.
    ui->action_ToolSelectPen->setChecked(tools->IsSelectPen() && erase == 0);
    ui->action_ToolSelectErase->setChecked(tools->IsSelectPen() && erase == 1);
    ui->action_ToolText->setChecked(tools->IsTextTool());
    ui->action_ToolObject->setChecked(tools->IsPathTool());
    ui->action_ToolSpoit->setChecked(tools->IsSpoit());
    ui->action_ToolHand->setChecked(tools->IsHand());
}

void MainWindow::updateViewMenu()
{
    enableActions({ui->action_ViewZoomIn,    ui->action_ViewZoomOut,   ui->action_ViewZoomAdjust,
                            ui->action_ViewZoom100,   ui->action_ViewZoom200,   ui->action_ViewFlip,
                            ui->action_ViewFlipInit,  ui->action_ViewRight,     ui->action_ViewLeft,
                            ui->action_ViewActiveLayer, ui->action_ViewCMS,     ui->action_ViewCMSProof,
                            ui->action_ViewCMSSettings, ui->action_ViewTrans,   ui->action_ViewCheckerDark,
                            ui->action_ViewBG,        ui->action_ViewComicShow, ui->action_ViewComicSettings},
                  false);
    ui->menu_ViewGuidesEdit->setEnabled(false);
    const vask::CMangaSettings* settings = engine()->GetSettings();
    // From here to the canvas test the marks come from the engine's settings or the window, so
    // they are right without an open canvas too.
    ui->action_ViewGrid->setChecked(settings->m_grid.IsGridVisible());
    ui->action_ViewPixelGrid->setChecked(settings->m_grid.IsPixelGridVisible());
    ui->action_ViewRuler->setChecked(settings->m_showRuler != 0);
    ui->action_ViewGuides->setChecked(settings->m_showGuides != 0);
    ui->action_ViewBrushSize->setChecked(settings->m_showBrushSize != 0);
    // Hiding the cursor is a choice only while the brush size is shown. Its check mark keeps the
    // stored value when the entry is grey.
    ui->action_ViewHideBrushCursor->setEnabled(settings->m_showBrushSize != 0);
    ui->action_ViewHideBrushCursor->setChecked(hideBrushCursor);
    // The type is a single number, so at most one of the three units is checked: 0 centimetres, 1
    // inches, 2 pixels.
    ui->action_ViewRulerCm->setChecked(settings->m_rulerType == 0);
    ui->action_ViewRulerInch->setChecked(settings->m_rulerType == 1);
    ui->action_ViewRulerPixel->setChecked(settings->m_rulerType == 2);
    WidgetCanvas* canvas = currentCanvas();
    if (canvas == nullptr)
        return;
    const vask::CViewTransform* view = canvas->mangaCanvas()->GetView()->GetViewTransform();
    vask::CMangaDoc* doc = canvas->mangaCanvas()->GetDoc();
    vask::CColorManager* colors = doc->GetColorManager();
    enableActions({ui->action_ViewZoomIn, ui->action_ViewZoomOut, ui->action_ViewZoomAdjust, ui->action_ViewRight,
                ui->action_ViewLeft, ui->action_ViewCMSSettings, ui->action_ViewBG, ui->action_ViewComicSettings,
                ui->action_ViewFlip, ui->action_ViewActiveLayer, ui->action_ViewTrans, ui->action_ViewGuidesAdd},
               true);
    // Each zoom entry is off only at exactly its own value. At 1.0 the 200 entry is offered and
    // the 100 one is not; at 1.001 both are.
    ui->action_ViewZoom100->setEnabled(view->GetZoom() != 1.0);
    ui->action_ViewZoom200->setEnabled(view->GetZoom() != 2.0);
    ui->action_ViewFlip->setChecked(view->IsMirrored());
    ui->action_ViewFlipInit->setEnabled(view->IsRotatedOrMirrored());
    ui->action_ViewActiveLayer->setChecked(doc->IsShowActiveLayerOnly());
    // The comic guide can be shown only after it has been configured, while its settings entry
    // above needs nothing but a canvas, so there is a way to configure it first.
    ui->action_ViewComicShow->setEnabled(doc->GetComicGuide().m_configured != 0);
    ui->action_ViewComicShow->setChecked(doc->GetComicGuide().m_visible != 0);
    ui->action_ViewCMS->setEnabled(colors->HasDisplayTransform());
    ui->action_ViewCMS->setChecked(colors->IsEnabled());
    // The proof builds on colour management: it needs that to be switched on and a CMYK view to be
    // possible. The check mark follows the stored state even when the entry is disabled.
    ui->action_ViewCMSProof->setEnabled(colors->IsEnabled() && colors->CanCmykView());
    ui->action_ViewCMSProof->setChecked(colors->IsCmykView());
    ui->action_ViewTrans->setChecked(doc->IsCheckerBG());
    // The dark variant is offered only while the checker background is on, and its mark is kept
    // when that is off.
    ui->action_ViewCheckerDark->setEnabled(doc->IsCheckerBG());
    ui->action_ViewCheckerDark->setChecked(doc->IsCheckerDark());
    ui->menu_ViewGuidesEdit->setEnabled(true);
    ui->action_ViewGuidesClear->setEnabled(!doc->GetGuides().empty());
}

void MainWindow::updateAnimeMenu()
{
    enableActions({ui->action_AnimeOnion,         ui->action_AnimeOnionNextPrev, ui->action_AnimeOnionNextPrevLoop,
                            ui->action_AnimeOnionBase,     ui->action_AnimeOnionBright,   ui->action_AnimeOnionOpacity,
                            ui->action_AnimeOnionUpper,    ui->action_AnimeOnionLower,    ui->action_AnimeOnionPlay,
                            ui->action_AnimeOnionNum1,     ui->action_AnimeOnionNum2,     ui->action_AnimeOnionNum3,
                            ui->action_AnimeTimeline,      ui->action_AnimeTimelineSettings},
                  false);
    ui->action_AnimeOnionSettings->setEnabled(true);
    hideActions({ui->action_AnimeTimeline, ui->action_AnimeTimelineSettings});
    WidgetCanvas* canvas = currentCanvas();
    if (canvas == nullptr)
        return;
    vask::CMangaDoc* doc = canvas->mangaCanvas()->GetDoc();
    const vask::CMangaAnime* anime = doc->GetAnime();
    enableActions({ui->action_AnimeOnion, ui->action_AnimeTimeline, ui->action_AnimeTimelineSettings}, true);
    // The two marks are opposites of one flag, so one of them is always checked once a canvas is
    // open. They are set before the return below and so stay right while the onion skin is off.
    ui->action_AnimeOnionBright->setChecked(!anime->IsOnionByOpacity());
    ui->action_AnimeOnionOpacity->setChecked(anime->IsOnionByOpacity());
    ui->action_AnimeOnion->setChecked(anime->IsEnabled());
    // With the onion skin off, only its own switch and the settings stay usable among the visible
    // entries; the others keep their earlier marks and are disabled.
    if (!anime->IsEnabled())
        return;
    enableActions({ui->action_AnimeOnionBase, ui->action_AnimeOnionNextPrev, ui->action_AnimeOnionNextPrevLoop,
                ui->action_AnimeOnionNum1, ui->action_AnimeOnionNum2, ui->action_AnimeOnionNum3,
                ui->action_AnimeOnionPlay, ui->action_AnimeOnionBright, ui->action_AnimeOnionOpacity},
               true);
    ui->action_AnimeOnionBase->setChecked(anime->IsBaseLayer());
    ui->action_AnimeOnionNextPrev->setChecked(anime->IsShowNextPrev());
    ui->action_AnimeOnionNextPrevLoop->setChecked(anime->IsShowNextPrevLoop());
    ui->action_AnimeOnionNum1->setChecked(anime->GetOnionCount() == 1);
    ui->action_AnimeOnionNum2->setChecked(anime->GetOnionCount() == 2);
    ui->action_AnimeOnionNum3->setChecked(anime->GetOnionCount() == 3);
    ui->action_AnimeOnionPlay->setChecked(isOnionPlayWindowVisible());
    // Moving to the upper or lower frame needs somewhere to go, so a list of one frame leaves both
    // entries off. The list is built only after the enabled test above, not each time the menu
    // opens.
    const bool frames = anime->BuildFrameList().size() >= 2;
    enableActions({ui->action_AnimeOnionUpper, ui->action_AnimeOnionLower}, frames);
}

void MainWindow::updateWindowMenu()
{
    ui->action_WindowNewView->setEnabled(currentCanvas() != nullptr && engine()->CanOpenDocument());
    // Each entry is paired with its dock so that the loop below can treat them alike; a dock that
    // is null simply gives an unchecked entry.
    const std::pair<QAction*, QWidget*> panels[] = {
        {ui->action_WindowColor, dockColor},           {ui->action_WindowColorHistory, dockColorHistory},
        {ui->action_WindowPalette, dockPalette},       {ui->action_WindowBrushPreview, dockBrushPreview},
        {ui->action_WindowBrushControl, dockBrushControl}, {ui->action_WindowBrush, dockBrush},
        {ui->action_WindowNavigator, dockNavi},        {ui->action_WindowLayer, dockLayer},
        {ui->action_WindowReference, dockReference}};
    ui->action_WindowInitialize->setEnabled(!panelsHidden);
    for (const auto& panel : panels) {
        // While panelsHidden is set the panels cannot be switched one by one or reset, and the
        // marks show them as they are on screen at that moment.
        panel.first->setEnabled(!panelsHidden);
        panel.first->setChecked(isShown(panel.second));
    }
    ui->action_WindowBrushSize->setChecked(isShown(dockBrushSize));
    hideActions({ui->action_WindowP0, ui->action_WindowP1});
    ui->action_WindowStatus->setChecked(statusBar()->isVisible());
}

void MainWindow::updateHelpMenu()
{
    const vask::CMangaSettings* settings = engine()->GetSettings();
    ui->menu_HelpDebug->menuAction()->setVisible(debugLogWindow() != nullptr);
    ui->action_HelpDebugUpdateRegion->setChecked(settings->m_debugUpdateRegion != 0);
    ui->action_HelpUseQjConfig->setVisible(false);
    ui->action_HelpMT->setChecked(vask::IsMultiThread());
    ui->action_HelpBrushDirty->setChecked(vask::IsBrushDirty());
    ui->action_HelpFastKZP->setChecked(saveKzpFast);
    enableActions({ui->action_HelpLastStroke, ui->action_HelpParentLayer}, currentCanvas() != nullptr);
    ui->action_HelpEventThread->setChecked(settings->m_eventThread != 0);
    // The language can be chosen only while no canvas window is open, in contrast to the entries
    // above that need one.
    ui->menu_HelpLanguage->setEnabled(!AppContext::instance()->hasCanvasWindows());
    QAction* const languages[] = {ui->action_HelpAuto,       ui->action_HelpEnglish,   ui->action_HelpJapanese,
                                  ui->action_HelpChineseSimp, ui->action_HelpChineseTrad, ui->action_HelpKorean,
                                  ui->action_HelpPortugues,  ui->action_HelpSpanish,   ui->action_HelpGerman,
                                  ui->action_HelpFrench,     ui->action_HelpRussian,   ui->action_HelpHindi,
                                  ui->action_HelpBengali,    ui->action_HelpPolish};
    // languageIndex is the position in the array, so the order of the entries there must match the
    // stored numbers and the limit must match its length. Index 2 checks Japanese alone, and a
    // value outside 0 to 13 checks nothing.
    for (int i = 0; i < 14; ++i)
        languages[i]->setChecked(languageIndex == i);
    hideActions({ui->action_HelpHindi, ui->action_HelpBengali, ui->action_HelpPolish, ui->action_HelpDebugDialog,
               ui->action_HelpDebugDialog2, ui->action_HelpBenchDialog});
    ui->action_HelpDebugDialog->setChecked(isDebugLogVisible());
    ui->action_HelpDebugDialog2->setChecked(isDebug2WindowVisible());
    ui->action_HelpBenchDialog->setChecked(isBenchLogVisible());
}

