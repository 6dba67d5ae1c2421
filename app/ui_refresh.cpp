// MainWindow::mangaUpdate, the one place that maps update bits to refresh
// work, and the two enable refreshes every call ends with.
#include "app/main_window.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/document/manga_doc.h"
#include "_manga/edit/menu_checks.h"
#include "_manga/layer/select_mask.h"
#include "host/debug_log.h"
#include "host/update_flags.h"
#include "canvas_window/dialog_onion_play.h"
#include "host/tool_windows.h"
#include "controls/ui_hub.h"
#include "panels/widget_brush.h"
#include "panels/widget_brush_control.h"
#include "panels/widget_brush_preview.h"
#include "canvas_window/widget_canvas.h"
#include "panels/widget_color.h"
#include "panels/widget_layer.h"
#include "panels/widget_navi.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QToolButton>

#include <initializer_list>
#include <utility>

namespace {

// Bits 0..14 and 16..20 in ascending order.
const std::pair<uint32_t, const char*> kFlagNames[] = {
    {UpdateFlags::LAYER, "LAYER"},
    {UpdateFlags::OBJECT, "OBJECT"},
    {UpdateFlags::BRUSHCONTROL, "BRUSHCONTROL"},
    {UpdateFlags::COLOR, "COLOR"},
    {UpdateFlags::NAVI, "NAVI"},
    {UpdateFlags::NAVI_R, "NAVI_R"},
    {UpdateFlags::ALIGN, "ALIGN"},
    {UpdateFlags::OBJECT_R, "OBJECT_R"},
    {UpdateFlags::CHILD, "CHILD"},
    {UpdateFlags::CHILD_R, "CHILD_R"},
    {UpdateFlags::BRUSHLIST, "BRUSHLIST"},
    {UpdateFlags::LAYER_R, "LAYER_R"},
    {UpdateFlags::COLOR_CHANGE, "COLOR_CHANGE"},
    {UpdateFlags::TOOL, "TOOL"},
    {UpdateFlags::TOOL_R, "TOOL_R"},
    {UpdateFlags::CONTROL, "CONTROL"},
    {UpdateFlags::LAYERACTIVE, "LAYERACTIVE"},
    {UpdateFlags::CHILD_SCROLL, "CHILD_SCROLL"},
    {UpdateFlags::CHILD_LAYERPREVIEW, "CHILD_LAYERPREVIEW"},
    {UpdateFlags::BRUSHCONTROLFIXED, "BRUSHCONTROLFIXED"},
};

// Counts every call, with or without a Debug Log window.
int32_t g_updateCount = 0;

// Writes label 8 of the debug log. The first call with the two lowest bits gives "[0] mangaUpdate:
// 3 (LAYER, OBJECT, )", and a call without bits shows a plain 0 and no brackets after it.
void writeUpdateLine(uint32_t flags)
{
    QString text = QString::number(flags);
    if (flags != 0)
        text += QStringLiteral(" (") + updateFlagNames(flags) + QLatin1Char(')');
    setDebugLabel(8, QLatin1Char('[') + QString::number(g_updateCount) + QStringLiteral("] mangaUpdate: ") + text);
    // Raised after the line is written, so numbering starts at 0.
    ++g_updateCount;
}

// The dirty area is repainted on every call, even with no bits set. The CHILD bits add a full
// update, a new layout or a scroll bar refresh, and may be combined.
void refreshCanvas(WidgetCanvas* canvas, uint32_t flags)
{
    canvas->repaintDirty();
    if (flags & UpdateFlags::CHILD)
        canvas->onUpdate();
    if (flags & UpdateFlags::CHILD_R)
        canvas->updateLayout();
    if (flags & UpdateFlags::CHILD_SCROLL)
        canvas->mangaCanvas()->GetView()->UpdateScrollBars();
}

// The navigator panel may be missing, and then both bits are ignored.
void refreshNavigator(uint32_t flags)
{
    WidgetNavi* navi = UIHub::instance()->m_widgetNavi;
    if (navi == nullptr)
        return;
    if (flags & UpdateFlags::NAVI)
        navi->naviMain->update();
    if (flags & UpdateFlags::NAVI_R)
        navi->naviMain->updateView(true);
}

void refreshColor(WidgetColor* color, uint32_t flags)
{
    if (color == nullptr)
        return;
    // The two bits are independent: COLOR repaints the panel, COLOR_CHANGE makes it update its
    // colour, and with both set the repaint comes first.
    if (flags & UpdateFlags::COLOR)
        color->repaintColors();
    if (flags & UpdateFlags::COLOR_CHANGE)
        color->updateColor();
}

// mangaUpdate calls this with whatever panel pointer it has, so null is accepted.
void refreshLayerPanels(WidgetLayer* layer)
{
    if (layer == nullptr)
        return;
    layer->panel->updateControl();
    layer->bottom->updatePanel();
}

void refreshActiveLayer(WidgetCanvas* canvas)
{
    vask::CMangaDoc* doc = canvas->mangaCanvas()->GetDoc();
    // A document without layers passes -1 in place of an index. The folders are opened before the
    // list is rebuilt below, so that the current layer has a row to scroll to.
    doc->OpenEnclosingFolders(doc->GetLayerCount() > 0 ? doc->GetCurrentIndex() : -1);
    WidgetLayer* layer = UIHub::instance()->m_widgetLayer;
    if (layer == nullptr)
        return;
    layer->list->updateList();
    // Scrolling must follow updateList, which brings the rows up to date.
    layer->list->scrollToCurrent();
    refreshLayerPanels(layer);
}

// The sample stroke (when asked) and the size preview, then the control strip.
void renderBrushPreview(WidgetBrushPreview* preview, WidgetBrushControl* control, bool stroke)
{
    if (preview != nullptr) {
        if (stroke)
            preview->renderStroke();
        preview->renderSize();
    }
    if (control != nullptr)
        control->updateControl();
}

// BRUSHCONTROL renders the size preview alone, BRUSHCONTROLFIXED the sample stroke as well, and
// both update the control strip. Each bit is handled by itself, so a call with several of them
// renders the preview several times.
void refreshBrushPanels(uint32_t flags)
{
    UIHub* hub = UIHub::instance();
    WidgetBrushPreview* preview = hub->m_widgetBrushPreview;
    WidgetBrushControl* control = hub->m_widgetBrushControl;
    WidgetBrush* brush = hub->m_widgetBrush;
    if (flags & UpdateFlags::BRUSHCONTROL)
        renderBrushPreview(preview, control, false);
    if (flags & UpdateFlags::BRUSHCONTROLFIXED)
        renderBrushPreview(preview, control, true);
    if (flags & UpdateFlags::BRUSHLIST) {
        // Null stands in for the control strip, which a change of the brush list leaves alone.
        renderBrushPreview(preview, nullptr, true);
        if (brush != nullptr) {
            // The thumbnail is renewed before the repaint, so the list draws the new one.
            brush->list->updateCurrentThumbCache();
            brush->list->repaintList();
        }
    }
}

// Skips null entries, so a list may name controls that don't exist.
template <typename TControl>
void enableAll(std::initializer_list<TControl*> controls, bool on)
{
    for (TControl* control : controls) {
        if (control != nullptr)
            control->setEnabled(on);
    }
}

} // namespace

// The names come in table order, each followed by a comma and a space, the last one too. A bit
// without a table entry adds nothing, and 0 gives an empty string.
QString updateFlagNames(uint32_t flags)
{
    QString names;
    for (const auto& flag : kFlagNames) {
        if (flags & flag.first)
            names += QLatin1String(flag.second) + QStringLiteral(", ");
    }
    return names;
}

// Does the work chosen by the bits first, then the work every call needs. mangaUpdate(0) is
// therefore still useful: it repaints the canvas's dirty area and refreshes the layer panels, the
// undo buttons and the tool bars. A missing canvas or panel skips its own steps only.
void MainWindow::mangaUpdate(uint32_t flags)
{
    writeUpdateLine(flags);
    WidgetCanvas* canvas = currentCanvas();
    if (canvas != nullptr)
        refreshCanvas(canvas, flags);
    WidgetLayer* layer = UIHub::instance()->m_widgetLayer;
    // The two list bits differ in depth: LAYER repaints the rows that are there, LAYER_R updates
    // the list itself.
    if (layer != nullptr && (flags & UpdateFlags::LAYER))
        layer->list->repaintList();
    if (layer != nullptr && (flags & UpdateFlags::LAYER_R))
        layer->list->updateList();
    refreshNavigator(flags);
    // The snap button is updated even without a canvas, since it shows a setting and not the
    // document.
    if (flags & UpdateFlags::ALIGN) {
        if (canvas != nullptr)
            canvas->onUpdate();
        applySnapButton();
    }
    refreshColor(widgetColor, flags);
    // Handled after LAYER_R, so that scrolling to the current layer is the last thing done to the
    // list.
    if (canvas != nullptr && (flags & UpdateFlags::LAYERACTIVE))
        refreshActiveLayer(canvas);
    refreshBrushPanels(flags);
    // A window that was never opened has no playback cache to clear, and the getter returns null
    // for it.
    if ((flags & UpdateFlags::ONIONPLAY) && onionPlayWindow() != nullptr)
        clearPlaybackCache(onionPlayWindow());
    // From here on nothing depends on the bits. With LAYERACTIVE set the layer panels are
    // refreshed a second time, which changes nothing further.
    refreshLayerPanels(layer);
    updateUndoButtons();
    updateToolBarControls();
    if (canvas != nullptr)
        canvas->warnIfShortOfMemory();
    refreshAfterDrawing();
}

void MainWindow::updateUndoButtons()
{
    // While this holds, the buttons keep their present state. updateToolBarControls follows the
    // same rule.
    if (keepsDocumentStates())
        return;
    WidgetCanvas* canvas = currentCanvas();
    // Testing the canvas first makes both buttons go off when none is open.
    const bool undo = canvas != nullptr && canvas->mangaCanvas()->CanUndo();
    const bool redo = canvas != nullptr && canvas->mangaCanvas()->CanRedo();
    enableAll({undoUndo}, undo);
    enableAll({undoRedo}, redo);
}

// Derives the enabled state of the option bars' controls from the current document, the pending
// edits and the grid setting. It only reads those, so it can be called after any change to them,
// as onViewGrid and onLiquifyDone do.
void MainWindow::updateToolBarControls()
{
    if (keepsDocumentStates())
        return;
    WidgetCanvas* canvas = currentCanvas();
    if (canvas == nullptr) {
        // With no canvas there is no document to ask, so everything is switched off, barDivideAdd
        // included. QWidget is named because the list mixes control types; the arrows share one
        // type, which is deduced.
        enableAll<QWidget>({barSelectDeselect, barWandDeselect, barSelectPenDeselect, barSelectTransform, barSelectFree,
                            barSelectMesh, barFillSnapGrid, barGradSnapGrid, barSelectSnapGrid, barMoveDetermin,
                            barDivideAdd, barDivideDiv, barLiquifyDone},
                           false);
        enableAll({barMoveLeft, barMoveUp, barMoveDown, barMoveRight}, false);
        // Must return here, as the lines below use the canvas.
        return;
    }
    vask::CMangaCanvas* manga = canvas->mangaCanvas();
    vask::CMangaDoc* doc = manga->GetDoc();
    vask::CMangaEdit* edit = manga->GetEdit();
    enableAll<QWidget>({barSelectDeselect, barWandDeselect, barSelectPenDeselect}, doc->HasSelection());
    // The same test toggleTransform makes before starting, so the buttons are on just when a
    // transform could begin.
    enableAll<QWidget>({barSelectTransform, barSelectFree, barSelectMesh}, manga->CanTransform());
    // Snapping to the grid is offered only while the grid is shown, so a change of its visibility
    // has to be followed by a call of this method.
    const bool grid = vask::GetMangaEngine()->GetSettings()->m_grid.IsGridVisible();
    enableAll<QWidget>({barFillSnapGrid, barGradSnapGrid, barSelectSnapGrid}, grid);
    // The confirm button needs a move that is still pending, while the arrows need a transform
    // that is idle or a preview.
    enableAll<QWidget>({barMoveDetermin}, vask::HasPendingLayerMove(edit));
    enableAll({barMoveLeft, barMoveUp, barMoveDown, barMoveRight}, vask::IsTransformIdleOrPreview(edit));
    enableAll<QWidget>({barDivideAdd}, true);
    bool hasProperties = false;
    bool divisible = false;
    // Fills both flags, though only divisible is used here: the divide button needs a divisible
    // material, while adding needs just a canvas.
    doc->GetCurrentMaterialFlags(hasProperties, divisible);
    enableAll<QWidget>({barDivideDiv}, divisible);
    enableAll<QWidget>({barLiquifyDone}, doc->HasPendingLiquify());
}
