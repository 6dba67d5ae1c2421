/*
 * Converts view points into plain and snapped document points, for the press and for the moving
 * pointer, and clears or abandons the drags that gestures leave running. UpdatePointer is the
 * centre: it stores the new position, delta and document points first, because the ruler,
 * hit-test, drag and preview steps after it read them as members. View, document, tool state and
 * the shared vector and transform drag states are reached through the owner at each call. Flags
 * from the ruler and drag steps are OR-ed together and returned, while the cancel paths redraw the
 * view themselves.
 */
#include "_manga/tool/tool_input.h"

#include "_manga/brush/brush_env.h"
#include "_manga/brush/brush_info.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/ruler/snap_ruler.h"
#include "_manga/canvas/view_control.h"
#include "_manga/canvas/view_overlay.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/canvas/view_update.h"
#include "_manga/core/key_state.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/material_list.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/tool/tool_input_flags.h"
#include "_manga/brush/tool_state.h"

#include <cmath>

namespace vask {

// ---- pen trail ----

void TPenTrail::Set(double x, double y, double pressure)
{
    // Filling both samples keeps an older position out of the next average: after Set at x = 10,
    // Average3 of x = 13 gives (13 + 10 + 10) / 3 = 11.
    m_current.m_x = m_previous.m_x = x;
    m_current.m_y = m_previous.m_y = y;
    m_current.m_state.m_pressure = m_previous.m_state.m_pressure = pressure;
}

void TPenTrail::Push(double x, double y, double pressure)
{
    // Must come first, or the old current sample would be lost and both samples would hold the new
    // point.
    m_previous = m_current;
    m_current.m_x = x;
    m_current.m_y = y;
    m_current.m_state.m_pressure = pressure;
}

double TPenTrail::DistanceTo(double x, double y) const
{
    const double dx = x - m_current.m_x;
    const double dy = y - m_current.m_y;
    const double squared = dx * dx + dy * dy;
    // A NaN coordinate fails the comparison too, so it gives 0 instead of spreading into the
    // caller's distance test.
    return squared > 0.0 ? std::sqrt(squared) : 0.0;
}

void TPenTrail::Average3(double& x, double& y, double& pressure) const
{
    // The three points weigh the same: 16 with samples 13 and 10 becomes 13. The trail is only
    // read, so recording the sample takes a separate Push.
    x = (x + m_current.m_x + m_previous.m_x) / 3.0;
    y = (y + m_current.m_y + m_previous.m_y) / 3.0;
    pressure = (pressure + m_current.m_state.m_pressure + m_previous.m_state.m_pressure) / 3.0;
}

// ---- object ----

CMangaToolInput::CMangaToolInput(CMangaEdit* owner) : m_owner(owner)
{
    m_trail.Set(0.0, 0.0, 0.0);
}

int32_t CMangaToolInput::RoundToPixel(double v)
{
    // floor keeps the rounding even across zero, where a bare cast would truncate towards it: -1.7
    // gives floor(-1.2) = -2, not -1. Halves go up, so 2.5 gives 3 and -2.5 gives -2.
    return static_cast<int32_t>(std::floor(v + 0.5));
}

bool CMangaToolInput::IsBrushInput() const
{
    const CToolState* tools = m_owner->GetToolState();
    const CMangaSettings* settings = m_owner->GetSettings();
    // A selection pen mode counts as brush input whatever the tool; missing tools or settings
    // simply count as no.
    return (tools != nullptr && tools->IsBrushGroup()) ||
           (settings != nullptr && settings->m_selectionPenMode != 0);
}

void CMangaToolInput::SetPressPoint(double x, double y)
{
    TPointD doc;
    m_owner->GetView()->ViewToCanvas(x, y, doc.x, doc.y);
    TPointD snapDoc;
    TPointD snapView;
    SnapDocPoint(doc, snapDoc, snapView);
    SetPressPoints(TPointD{x, y}, doc, snapDoc, snapView);
}

void CMangaToolInput::SnapDocPoint(const TPointD& doc, TPointD& snapDoc, TPointD& snapView) const
{
    const CMangaView* view = m_owner->GetView();
    const CMangaDoc* d = m_owner->GetDoc();
    d->GetSnapRuler()->SnapPoint(&d->GetSettings()->m_grid, view->GetViewTransform()->GetZoom(), d->GetWidth(),
                                 d->GetHeight(), d->GetDpi(), doc.x, doc.y, snapDoc.x, snapDoc.y);
    // Snapping works in document units, so the result is mapped back for overlay marks that need
    // view pixels.
    view->CanvasToView(snapDoc.x, snapDoc.y, snapView.x, snapView.y);
}

void CMangaToolInput::SetPressPointDown(bool down, double x, double y)
{
    SetMouseDown(down);
    SetPressPoint(x, y);
}

void CMangaToolInput::SetContact(bool on)
{
    m_contact = on;
    // The end of a contact restarts the time as well as its beginning.
    m_lastEventTime = m_owner->Now();
}

void CMangaToolInput::ApplyCloneOffset(CBrushInfo& brush) const
{
    if (m_cloneOffsetSet)
        brush.SetCloneOffset(m_cloneOffsetX, m_cloneOffsetY);
}

void CMangaToolInput::ResetState()
{
    m_pressActive = false;
    SetMouseDown(false);
    m_contact = false;
    m_longPressFired = false;
    m_selectionMove = false;
    m_cancelNextPress = false;
    // m_cloneOffsetSet and the offset itself are left alone, so ApplyCloneOffset still serves
    // strokes after a reset.
    m_cloneSourceSet = false;
    m_button = 1;
}

void CMangaToolInput::ResetDrags()
{
    m_panKey = false;
    m_rotateKey = false;
    // Only the flag goes: a pending offset on the layer is neither committed nor cleared here,
    // which is the work of CancelMoveToolDrag.
    m_layerMoveDrag = false;
    m_materialMove = false;
    m_materialRotate = false;
    m_frameMove = false;
    m_sizeDrag = false;
    m_sizeChanged = false;
    m_hoverStroke = -1;
    m_prevHoverStroke = -1;
    m_frameHandle = -1;
    m_vectorCentreX = 0.0;
    m_vectorCentreY = 0.0;
}

bool CMangaToolInput::IsLayerMoveOrPicked() const
{
    return HasLayerMoveDrag() || m_owner->GetVectorEditState().m_picked;
}

// ---- key questions ----

bool CMangaToolInput::IsSpaceHeld() const
{
    return m_owner->GetKeyQuery()->IsSpace();
}

bool CMangaToolInput::IsShiftHeld() const
{
    return m_owner->GetKeyQuery()->IsShift(m_owner->GetToolState());
}

bool CMangaToolInput::IsCtrlHeld() const
{
    return m_owner->GetKeyQuery()->IsCtrl(m_owner->GetToolState());
}

bool CMangaToolInput::IsNoKeyHeld() const
{
    return m_owner->IsNoKeyHeld();
}

bool CMangaToolInput::IsNonConvertHeld() const
{
    return IsKeyDown(kKeyNonConvert);
}

bool CMangaToolInput::KeysAllowDrawing() const
{
    return m_owner->IsSelectionModifierOnly();
}

// ---- pointer update ----

void CMangaToolInput::SetDocPointsAtView(double x, double y)
{
    TPointD doc;
    m_owner->GetView()->ViewToCanvas(x, y, doc.x, doc.y);
    TPointD snapDoc;
    TPointD snapView;
    SnapDocPoint(doc, snapDoc, snapView);
    SetDocPoints(doc, snapDoc, snapView);
}

uint32_t CMangaToolInput::UpdatePointer(double x, double y, bool pressing)
{
    // Nothing is stored while suspended, so the next accepted move has a delta over the whole gap:
    // last at 100, resumed at 140, delta 40.
    if (m_owner->IsInputSuspended())
        return 0;
    CMangaView* view = m_owner->GetView();
    view->GetViewControl()->SetPointerPos(static_cast<int32_t>(x), static_cast<int32_t>(y));
    // The previous position and the delta need the old m_viewX and m_viewY, so they are taken
    // before those are overwritten below.
    m_prevViewX = m_viewX;
    m_prevViewY = m_viewY;
    m_deltaX = x - m_viewX;
    m_deltaY = y - m_viewY;
    m_owner->GetTools()->AddPointerDelta(m_deltaX, m_deltaY);
    SetDocPointsAtView(x, y);
    m_viewX = x;
    m_viewY = y;
    CBrushInfo* brush = m_owner->GetEnv()->GetStrokeBrush();
    if (brush != nullptr && brush->TracksPointer()) {
        view->SetBrush(brush);
        // The crosshair replaces the rest of the update: ruler moves, hover tests, drags and
        // previews are skipped, though the pointer members are already current.
        if (m_owner->IsCrosshairShown() && !m_owner->IsFreeTransformActive()) {
            m_owner->DrawCrosshair();
            return 0;
        }
    }
    m_owner->UpdateInfoText();
    CSnapRuler* ruler = m_owner->GetDoc()->GetSnapRuler();
    // The ruler gets the plain document point, not the snapped one, before MoveRuler runs.
    ruler->m_lastX = m_docPoint.x;
    ruler->m_lastY = m_docPoint.y;
    uint32_t flags = MoveRuler(x, y);
    const CToolState* state = m_owner->GetToolState();
    const uint32_t keyMode = m_owner->GetKeyMode();
    const bool tempPicker = keyMode == CMangaEdit::kKeyModePick || keyMode == CMangaEdit::kKeyModePickOther;
    if ((state->IsSpoit() && !tempPicker) || (tempPicker && !state->IsClone()))
        m_owner->SetInfoTextsC();
    TVectorEditState& vector = m_owner->GetVectorEditState();
    // No hit test during a drag, so the grabbed handle stays the chosen one even when the pointer
    // passes over another.
    if (state->IsPathTool() && !vector.IsAnyDrag())
        HitTestVectorHandles(m_owner, static_cast<int32_t>(x), static_cast<int32_t>(y), vector);
    HoverPenStroke();
    flags |= HoverTransform(pressing);
    if (m_owner->CanDrawOnCurrentLayer() && vector.m_anchorDrag && KeysAllowDrawing())
        flags |= DragAnchor();
    if (!m_owner->GetTools()->IsStroking())
        SetOverlayPointer();
    RefreshToolPreview(0);
    return flags;
}

void CMangaToolInput::HoverPenStroke()
{
    const CMangaDoc* doc = m_owner->GetDoc();
    CMangaLayer* layer = doc->GetLayer(doc->GetCurrentIndex());
    // During a frame move or stretch the hovered stroke stays as it was.
    if (!m_owner->GetToolState()->IsPathTool() || layer == nullptr || !layer->IsPen() || m_frameMove ||
        m_frameHandle != -1)
        return;
    CMangaView* view = m_owner->GetView();
    m_hoverStroke = layer->GetStrokes().HitTestStroke(m_docPoint.x, m_docPoint.y, view->GetViewTransform()->GetZoom());
    // Overlays are repainted only when the hovered stroke changes; moving on within one stroke, or
    // over empty space, ends here.
    if (m_hoverStroke == m_prevHoverStroke)
        return;
    m_prevHoverStroke = m_hoverStroke;
    TViewUpdate options;
    options.m_penStrokeIndex = m_hoverStroke;
    view->DrawOverlaysFull(options);
    view->PresentAll();
}

uint32_t CMangaToolInput::HoverTransform(bool pressing)
{
    if (!m_owner->IsFreeTransformActive())
        return 0;
    uint32_t flags = 0;
    // Space suspends both the handle test and the drag, but the info text below is still
    // refreshed.
    if (!IsSpaceHeld()) {
        TTransformHandleState& handles = m_owner->GetTransformHandleState();
        if (!handles.IsAnyDrag())
            HitTestTransformHandles(m_owner, static_cast<int32_t>(m_viewX), static_cast<int32_t>(m_viewY), handles,
                                    pressing);
        if (IsMouseDown())
            flags |= DragTransform(m_viewX, m_viewY, m_deltaX, m_deltaY);
    }
    m_owner->SetInfoTextIfAny();
    return flags;
}

void CMangaToolInput::SetOverlayPointer()
{
    CMangaView* view = m_owner->GetView();
    // Shape-snapping tools show the mark where the snapped point lies, which can differ from the
    // pointer.
    const bool snapped = m_owner->GetToolState()->UsesShapeSnap();
    const double x = snapped ? m_snapViewPoint.x : m_viewX;
    const double y = snapped ? m_snapViewPoint.y : m_viewY;
    view->GetOverlay()->SetPointerMark(static_cast<int32_t>(x), static_cast<int32_t>(y));
    view->RefreshRulers();
}

bool CMangaToolInput::ClickOverlayButton(int32_t x, int32_t y)
{
    TViewMark* mark = m_owner->GetView()->GetOverlay()->HitMark(x, y);
    if (mark == nullptr || !mark->IsEnabled())
        return false;
    mark->Click();
    return true;
}

// ---- cancel ----

void CMangaToolInput::CancelMoveToolDrag()
{
    // Kept because the flag is cleared before the redraw decision at the end.
    const bool dragged = m_layerMoveDrag;
    // With one undo step per move switched off, releases leave the move pending. It is committed
    // before the offset is zeroed below, which would otherwise discard it.
    if (m_layerMoveDrag && m_owner->GetToolState()->IsMoveLayer() && !m_owner->GetEnv()->m_moveUndoEach)
        m_owner->CommitLayerMove();
    m_layerMoveDrag = false;
    CMangaDoc* doc = m_owner->GetDoc();
    CMangaLayer* layer = doc->GetLayer(doc->GetCurrentIndex());
    if (layer == nullptr)
        return;
    // Read before the offset is zeroed, since it decides whether a redraw is needed.
    const bool moved = layer->HasPendingMove();
    layer->SetMoveOffset(0.0, 0.0);
    if (dragged && moved)
        m_owner->GetView()->UpdateAll();
}

void CMangaToolInput::CancelDrags()
{
    CMangaDoc* doc = m_owner->GetDoc();
    CMangaView* view = m_owner->GetView();
    const CToolState* state = m_owner->GetToolState();
    if (state->IsMoveGroup()) {
        CancelMoveToolDrag();
        return;
    }
    if (!state->IsPathTool())
        return;
    CMangaLayer* layer = doc->GetLayer(doc->GetCurrentIndex());
    TVectorEditState& vector = m_owner->GetVectorEditState();
    bool redraw = false;
    if (layer != nullptr && (m_materialMove || vector.m_materialStretch)) {
        CMaterialList& materials = layer->GetMaterials();
        CMaterialItem* item = materials.GetItem(materials.m_current);
        if (item != nullptr)
            item->m_param = m_materialAtPress;
        materials.ClearTiles();
        m_materialMove = false;
        vector.m_materialStretch = false;
        redraw = true;
    }
    if (vector.m_anchorDrag || vector.m_transformDrag || vector.m_widthEdit) {
        vector.m_anchorDrag = vector.m_transformDrag = vector.m_widthEdit = false;
        redraw = true;
    }
    if (layer != nullptr && vector.m_picked) {
        // A picked object's drag is held as the layer's move offset, so zeroing it drops the move
        // uncommitted.
        layer->SetMoveOffset(0.0, 0.0);
        vector.m_picked = false;
        redraw = true;
    }
    // The steps above can apply together, so they share one redraw.
    if (redraw)
        view->UpdateAll();
}

} // namespace vask
