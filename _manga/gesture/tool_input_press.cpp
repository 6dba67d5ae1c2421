// The press of the tool input: the fixed order of steps from the pointer
// bookkeeping to the start of each tool's gesture.
#include "_manga/tool/tool_input.h"

#include "_manga/brush/brush_env.h"
#include "_manga/brush/brush_info.h"
#include "_manga/brush/pen_stroke.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/ruler/snap_ruler.h"
#include "_manga/canvas/view_control.h"
#include "_manga/document/manga_doc.h"
#include "_manga/edit/brush_along_shape.h"
#include "_manga/tool/edit_frame.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/raster/overlay_segments.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/tool/tool_input_flags.h"
#include "_manga/brush/tool_state.h"
#include "_manga/canvas/transform_session.h"

#include <cmath>
#include <mutex>

namespace vask {

namespace {

// The brush type whose size the key-mode-10 drag leaves alone.
const int32_t kNoSizeDragType = 4;
// Results of the free-transform hit test.
const int32_t kTransformHandle = 0;
const int32_t kTransformInside = 1;
const int32_t kTransformOutside = 2;

} // namespace

// The steps run in a fixed order and their flags are or-ed into one result for the caller. A
// return before SetMouseDown(true) means that this press starts no gesture, and Release then takes
// its short path for a button that is not down.
uint32_t CMangaToolInput::Press(int32_t button, double x, double y, const TPenState& pen)
{
    m_pressActive = true;
    m_offsetX = m_offsetY = 0.0;
    StartNavigationPress(x, y);
    m_lastEventTime = m_owner->Now();
    if (m_owner->IsInputSuspended())
        return 0;
    CMangaView* view = m_owner->GetView();
    view->GetViewControl()->SetPointerDown(true);
    // Taken before any step can add or remove a point. PressSelectionMove reads it to refuse a
    // move while a polyline was already being built.
    m_polylineAtPress = !m_owner->GetPolyline().empty();
    m_spaceAtPress = IsSpaceHeld();
    m_trail.Set(x, y, pen.m_pressure);
    SetPressPoint(x, y);
    uint32_t flags = UpdatePointer(x, y, true);
    // Both lower borders belong to the view and both upper ones do not: at a width of 800, x =
    // 799.5 goes on and x = 800 returns. The pointer has been updated by then, but no gesture
    // starts.
    if (x < 0.0 || y < 0.0 || x >= view->GetWidth() || y >= view->GetHeight())
        return flags;
    bool canEdit = m_owner->CanDrawOnCurrentLayer();
    const bool canUse = m_owner->IsGestureFree();
    if (!m_owner->IsFreeTransformActive())
        m_owner->UpdateInfoText();
    // SwallowCancelledPress has side effects, so it must stay behind the short circuit and run
    // only when a cancel was pending. If it returns false, the press goes on and sets the
    // mouse-down state again below.
    if (TakeCancelNextPress() && SwallowCancelledPress())
        return flags;
    bool handled = false;
    // The ruler comes before the tools. A press it handles never reaches SetMouseDown(true), and
    // Release calls ReleaseRuler before it looks at that state.
    flags |= PressRuler(button, handled);
    if (handled)
        return flags;
    const CMangaDoc* doc = m_owner->GetDoc();
    if (m_owner->GetEnv()->IsSymmetryCenterMode() && doc->GetLayer(doc->GetCurrentIndex()) != nullptr) {
        PressSymmetryPlacement();
        return flags;
    }
    m_moveCount = 0;
    SetMouseDown(true);
    m_button = button;
    m_pressTime = m_owner->Now();
    // Must come before PressCloneSource, which passes a newly fixed offset on to the stroke that
    // this press has begun.
    if (IsBrushInput() && m_owner->IsToolModeNormal())
        PressBrush(button, x, y, pen);
    if (canEdit) {
        flags |= PressCloneSource();
        PressStraightLine();
    }
    TVectorEditState& vector = m_owner->GetVectorEditState();
    if (vector.m_bodyHover && !IsSpaceHeld())
        vector.m_picked = true;
    bool textLayerPicked = false;
    flags |= PressTextLayer(textLayerPicked);
    flags |= PressVectorEdit(button, canEdit);
    flags |= PressMaterial(button, canEdit);
    flags |= PressPenFrame(button, canEdit);
    // Runs before PressMoveGroup, so a transform that PressMoveTool begins during this same press
    // is not hit-tested here; PressMoveTool sets m_moveDrag for it directly.
    PressTransformHandles();
    flags |= PressTextObject();
    m_keyModeX = x;
    m_keyModeY = y;
    flags |= PickColorGesture(button, m_pressDocPoint.x, m_pressDocPoint.y);
    // canEdit goes in by reference: automatic picking may change the current layer, and the bucket
    // step below must then go by the layer that was picked.
    flags |= PressMoveGroup(canEdit, canUse, button);
    // The axis lock and the modifier live in the document and would outlast the move tool, so a
    // press with another tool clears them. A picked text layer is the exception, since
    // PressTextLayer has just set the lock for its move.
    if (!m_owner->GetToolState()->IsMoveGroup() && !textLayerPicked) {
        CMangaDoc* d = m_owner->GetDoc();
        d->SetMoveAxisLock(false);
        d->SetMoveModifier(false);
    }
    // Has to precede PressPolylinePoint, which reads m_selectionMove to decide whether the press
    // may set the first point of a new polyline.
    PressSelectionMove(button, canUse);
    PressPolylinePoint(button);
    // Phase 0 is the press; Release calls the same method with phase 2.
    if (canEdit && !IsMultiContact())
        flags |= BucketGesture(button, 0);
    RefreshToolPreview(button);
    return flags;
}

// Undoes the press state and tells whether the press ends here. It does for point-collecting tools
// when the keys allow drawing, for the text tool, and when the current layer is a pen layer. With
// no current layer and none of those tools the answer is false.
bool CMangaToolInput::SwallowCancelledPress()
{
    m_pressActive = false;
    SetMouseDown(false);
    const CToolState* state = m_owner->GetToolState();
    const CBrushEnv* env = m_owner->GetEnv();
    const bool collectsPoints = state->IsPolylineTool(env) || state->IsCurveBrush(env);
    if ((collectsPoints && KeysAllowDrawing()) || state->IsTextTool())
        return true;
    const CMangaDoc* doc = m_owner->GetDoc();
    const CMangaLayer* layer = doc->GetLayer(doc->GetCurrentIndex());
    return layer != nullptr && layer->IsPen();
}

void CMangaToolInput::PressBrush(int32_t button, double x, double y, const TPenState& pen)
{
    if (m_owner->GetEnv()->m_brushMode == 0 && m_owner->GetTools()->IsBrushReady())
        m_owner->AddStrokePoint(button, x, y, pen);
    // Looked up apart from the stroke above: the size drag does not ask for brush mode 0 or a
    // ready brush, only for its key mode and a brush of a type that allows it.
    const CBrushInfo* brush = m_owner->GetEnv()->GetStrokeBrush();
    if (m_owner->GetKeyMode() == CMangaEdit::kKeyModeBrushSize && brush != nullptr &&
        brush->GetType() != kNoSizeDragType)
        StartSizeDrag(x);
}

// ---- clone source and the straight line of key mode 8 ----

uint32_t CMangaToolInput::PressCloneSource()
{
    // Setting a clone source takes two presses. The first, in the source key mode, stores the
    // point and starts waiting; the next one without keys turns the distance into an offset and
    // ends the waiting, so later strokes keep that offset until a new source is set.
    if (!m_owner->GetToolState()->IsClone())
        return 0;
    if (m_owner->GetKeyMode() == CMangaEdit::kKeyModeCloneSource) {
        m_cloneSrcX = RoundToPixel(m_pressDocPoint.x);
        m_cloneSrcY = RoundToPixel(m_pressDocPoint.y);
        m_cloneSourceSet = true;
        m_cloneAwaiting = true;
        return kToolFlagTool;
    }
    if (!m_cloneAwaiting || !IsNoKeyHeld())
        return 0;
    // The offset leads from the painted point back to the source: a source at (120, 80) and a
    // press at (200, 100) give (-80, -20).
    m_cloneOffsetX = m_cloneSrcX - RoundToPixel(m_pressDocPoint.x);
    m_cloneOffsetY = m_cloneSrcY - RoundToPixel(m_pressDocPoint.y);
    m_cloneOffsetSet = true;
    m_cloneAwaiting = false;
    // The stroke this press began draws with it too; a later one takes it
    // when it copies its brush.
    if (m_owner->GetTools()->IsStroking())
        ApplyCloneOffset(*m_owner->GetStroke().GetBrush());
    return 0;
}

void CMangaToolInput::PressStraightLine()
{
    const CMangaDoc* doc = m_owner->GetDoc();
    if (!m_owner->GetToolState()->IsBrushGroup() || m_owner->GetEnv()->m_brushMode != 0 ||
        doc->GetSnapRuler()->m_editing != 0 || m_owner->GetKeyMode() != CMangaEdit::kKeyModeLine)
        return;
    CWaitCursorScope wait;
    // The start has to be read before SetLastStrokePoint below records the press point, and the
    // whole line is drawn at once during the press.
    const std::vector<TPointD> line = {TPointD{m_strokeX, m_strokeY}, m_pressDocPoint};
    BrushAlongShape(m_owner, line, false, true);
    m_owner->GetView()->Update();
    SetLastStrokePoint(m_pressDocPoint.x, m_pressDocPoint.y);
}

// ---- text, transform and move-tool picks ----

uint32_t CMangaToolInput::PressTextLayer(bool& picked)
{
    // Cleared first, so the caller gets a defined value on the early return too.
    picked = false;
    int32_t index = -1;
    if (!m_owner->GetToolState()->IsTextTool() || !m_owner->HitTextLayer(index))
        return 0;
    CMangaDoc* doc = m_owner->GetDoc();
    doc->SetMoveAxisLock(IsShiftHeld() || m_owner->GetEnv()->m_moveConstrain);
    m_owner->GetVectorEditState().m_picked = true;
    doc->SetCurrentLayer(index);
    picked = true;
    return kToolFlagLayer | kToolFlagObject | kToolFlagChild;
}

// Starts at most one of the handle, move and rotate drags. A hit value other than the three named
// ones starts none.
void CMangaToolInput::PressTransformHandles()
{
    if (!m_owner->IsFreeTransformActive())
        return;
    TTransformHandleState& handles = m_owner->GetTransformHandleState();
    const int32_t hit = HitTestTransformHandles(m_owner, static_cast<int32_t>(m_viewX),
                                                static_cast<int32_t>(m_viewY), handles, true);
    CTransformSession* session = m_owner->GetView()->GetTransformSession();
    if (hit == kTransformHandle) {
        handles.m_handleDrag = true;
        // Ctrl on a handle changes the session to corner mode, but only out of free mode; in
        // another mode the handle is dragged as usual.
        if (IsCtrlHeld() && session->IsFreeMode()) {
            session->SetCornerMode();
            m_owner->GetView()->Update();
        }
    } else if (hit == kTransformInside) {
        handles.m_moveDrag = true;
    } else if (hit == kTransformOutside) {
        handles.m_rotateDrag = true;
    }
}

uint32_t CMangaToolInput::PressTextObject()
{
    if (!m_owner->GetToolState()->IsTextTool() || IsSpaceHeld() || IsNonConvertHeld())
        return 0;
    int32_t layerIndex = -1;
    int32_t objectIndex = -1;
    if (!m_owner->HitVectorTextObject(layerIndex, objectIndex, true))
        return 0;
    // The two indices are not used further. The hit alone marks the object as picked, and
    // ReleasePickedObject finishes the move by that mark.
    m_owner->GetVectorEditState().m_picked = true;
    return kToolFlagObjectRedraw | kToolFlagChild | kToolFlagLayerRedraw;
}

uint32_t CMangaToolInput::PressMoveGroup(bool& canEdit, bool canUse, int32_t button)
{
    if (!m_owner->GetToolState()->IsMoveGroup())
        return 0;
    uint32_t flags = 0;
    if (KeysAllowDrawing() && canUse && m_owner->GetEnv()->m_moveAutoPick) {
        // Picking comes first so that PressMoveTool, which works on the current layer, acts on the
        // layer under the press. canEdit is read again because the picked layer may differ from
        // the old one in this.
        flags |= m_owner->PickLayerAtPress(false);
        canEdit = m_owner->CanDrawOnCurrentLayer();
    }
    if (canEdit && KeysAllowDrawing() && button == 1)
        flags |= PressMoveTool();
    return flags;
}

// ---- selection move and polyline points ----

void CMangaToolInput::PressSelectionMove(int32_t button, bool canUse)
{
    const CToolState* state = m_owner->GetToolState();
    const CMangaSettings* settings = m_owner->GetSettings();
    const CBrushEnv* env = m_owner->GetEnv();
    if (!state->IsSelectGroup() || button != 1 || !canUse || !IsNoKeyHeld() || env->m_selectMode != 0)
        return;
    if (settings->m_selectionAdd != 0 || settings->m_selectionSubtract != 0 || settings->m_selectionPenMode != 0 ||
        m_polylineAtPress || env->m_selectMoveOff || !m_owner->IsPointerInSelection())
        return;
    StartSelectionMove();
    m_owner->UpdateInfoText();
}

void CMangaToolInput::PressPolylinePoint(int32_t button)
{
    const CToolState* state = m_owner->GetToolState();
    const CBrushEnv* env = m_owner->GetEnv();
    if (!state->IsPolylineTool(env) && !state->IsCurveBrush(env))
        return;
    std::vector<TPointD>& polyline = m_owner->GetPolyline();
    // Button 2 takes back the last point. On an empty polyline nothing is popped, but a curve
    // brush's outline is still cleared.
    if (button == 2) {
        if (!polyline.empty())
            polyline.pop_back();
        ClearCurveOutline();
        return;
    }
    if (button != 1 || (state->IsBrushGroup() && IsShiftHeld()) || (state->IsFillGroup() && !IsNoKeyHeld()))
        return;
    const CMangaDoc* doc = m_owner->GetDoc();
    // A selection polyline does not draw on the layer, so a lock on the layer or its parents stops
    // only the other tools.
    if (!state->IsSelectGroup() && doc->IsLayerLockedInTree(doc->GetCurrentIndex()))
        return;
    TPointD point;
    if (state->IsBrushGroup()) {
        // Brush points go to pixel centres and the others to the nearest pixel corner: 10.7
        // becomes 10.5 for a brush and 11 for a selection or fill, while 10.3 becomes 10.5 and 10.
        point = TPointD{std::trunc(m_pressDocPoint.x) + 0.5, std::trunc(m_pressDocPoint.y) + 0.5};
    } else {
        point = TPointD{std::trunc(m_snapPressDocPoint.x + 0.5), std::trunc(m_snapPressDocPoint.y + 0.5)};
    }
    // The first point is refused while a selection move is under way, later ones when they repeat
    // the last point. Exact comparison works because points of one tool fall on the same grid.
    if (polyline.empty() ? m_selectionMove : (polyline.back().x == point.x && polyline.back().y == point.y))
        return;
    polyline.push_back(point);
    ClearCurveOutline();
}

void CMangaToolInput::ClearCurveOutline()
{
    // The view's segments are left alone for tools other than the curve brush, as they may hold
    // something else.
    if (!m_owner->GetToolState()->IsCurveBrush(m_owner->GetEnv()))
        return;
    m_owner->GetView()->GetSegments().Clear();
}

} // namespace vask
