// The tool input's view navigation: pan, rotate and zoom drags, click zoom,
// the long press and the gesture reset it shares with the double click.
#include "_manga/tool/tool_input.h"

#include "_manga/brush/brush_env.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/ruler/snap_ruler.h"
#include "_manga/canvas/view_control.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/document/manga_doc.h"
#include "_manga/tool/edit_frame.h"
#include "_manga/edit/select_ops.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/layer/stroke_list.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/brush/tool_state.h"

#include <cmath>

namespace vask {

namespace {

const uint32_t kZoomFlags = 0x40014; // CHILD_SCROLL | NAVI | BRUSHCONTROL
const uint32_t kNaviFlag = 0x10;
const uint32_t kAlignFlag = 0x40;
const uint32_t kChildFlag = 0x100;
const uint32_t kLongPressMs = 500;
// DragRotate compares with <=, so turning resumes once 500 ms have passed since ResetRotation.
const uint32_t kRotateQuietMs = 499;
// Both zoom types ask for a longer move before the first zoom of a drag than for the later ones,
// so a slightly shaky click is not taken for a drag.
const int32_t kStepZoomThreshold = 60;
const int32_t kStepZoomRepeat = 30;
const int32_t kContinuousZoomThreshold = 15;
const int32_t kContinuousZoomRepeat = 1;
const size_t kMinCurvePoints = 3;

} // namespace

// Keys go before tools: a pan or rotate key counts when the key mode agrees with it, even during a
// free transform, while the hand and rotate tools give way to the transform. Ctrl, a selection
// move or a released mouse button rules out navigation altogether.
int32_t CMangaToolInput::GetNavigationDrag() const
{
    const CKeyQuery* keys = m_owner->GetKeyQuery();
    if (IsSelectionMove() || keys->IsKeyHeld(kKeyCtrl) || !IsMouseDown())
        return kNavigationNone;
    const uint32_t keyMode = m_owner->GetKeyMode();
    if (IsPanKey() && keyMode == CMangaEdit::kKeyModePan)
        return kNavigationPan;
    if (IsRotateKey() && keyMode == CMangaEdit::kKeyModeRotate)
        return kNavigationRotate;
    const CToolState* tool = m_owner->GetToolState();
    const bool transform = m_owner->IsFreeTransformActive();
    if (tool->IsHand() && !transform)
        return keys->IsKeyHeld(kKeyShift) ? kNavigationRotate : kNavigationPan;
    if (tool->IsRotateTool() && !transform)
        return kNavigationRotate;
    return kNavigationNone;
}

void CMangaToolInput::StartNavigationPress(double x, double y)
{
    // DragPan and DragRotate measure from this point, so it must be set before the first of them
    // runs.
    m_panX = x;
    m_panY = y;
    m_longPressFired = false;
}

bool CMangaToolInput::TakeCancelNextPress()
{
    // ResetGesture raises the flag; reading it clears it, so one reset cancels at most one press.
    const bool cancel = m_cancelNextPress;
    m_cancelNextPress = false;
    return cancel;
}

void CMangaToolInput::RedrawNavigation()
{
    CMangaView* view = m_owner->GetView();
    view->Update();
    view->SyncScrollBars();
}

uint32_t CMangaToolInput::DragPan(double x, double y)
{
    // Scrolls by the step since the previous event; the anchor then moves to this point, or the
    // same distance would be added again next time.
    m_owner->GetView()->GetViewTransform()->ScrollRotated(x - m_panX, y - m_panY);
    m_panX = x;
    m_panY = y;
    m_navigationTime = m_owner->Now();
    RedrawNavigation();
    return 0;
}

uint32_t CMangaToolInput::DragRotate(double x, double y)
{
    if (m_owner->Now() - m_resetTime <= kRotateQuietMs)
        return 0;
    CMangaView* view = m_owner->GetView();
    const double ox = view->GetWidth() / 2;
    const double oy = view->GetHeight() / 2;
    // The turn about the view centre since the previous point. With the centre at (400, 300), a
    // move from (500, 300) to (400, 400) gives pi/2 - 0; Rotate gets -pi/2, or +pi/2 in a mirrored
    // view.
    const double angle = std::atan2(y - oy, x - ox) - std::atan2(m_panY - oy, m_panX - ox);
    m_panX = x;
    m_panY = y;
    if (angle != 0.0) {
        CViewTransform* transform = view->GetViewTransform();
        transform->Rotate(transform->IsMirrored() ? angle : -angle);
        RedrawNavigation();
    }
    return 0;
}

uint32_t CMangaToolInput::DragZoom(double x, double y)
{
    const CMangaSettings* settings = m_owner->GetSettings();
    if (settings == nullptr || !IsMouseDown())
        return 0;
    // Signed distance from the last zoom's anchor: positive zooms in, negative out. Direction 1
    // reads x; otherwise y counts, with downwards positive unless m_wheel turns it round.
    int32_t w = static_cast<int32_t>(x - m_keyModeX);
    if (settings->m_zoomDir != 1) {
        w = static_cast<int32_t>(y - m_keyModeY);
        if (settings->m_wheel != 0)
            w = -w;
    }
    const TPointD& pressView = GetPressViewPoint();
    const int32_t vx = static_cast<int32_t>(pressView.x);
    const int32_t vy = static_cast<int32_t>(pressView.y);
    bool changed = false;
    if (settings->m_zoomType == 0) {
        // Anchored at x = 100, the first step comes at 161 (61 > 60); the anchor moves there and
        // the next step comes at 192 (31 > 30). One event gives one step, however far it moved.
        const int32_t threshold = m_zoomDragged ? kStepZoomRepeat : kStepZoomThreshold;
        if (w < -threshold || w > threshold) {
            CWaitCursorScope wait;
            if (w < 0)
                m_owner->GetView()->GetViewControl()->ZoomOutAt(vx, vy);
            else
                m_owner->GetView()->GetViewControl()->ZoomInAt(vx, vy);
            changed = true;
        }
    } else {
        m_navigationTime = m_owner->Now();
        const int32_t threshold = m_zoomDragged ? kContinuousZoomRepeat : kContinuousZoomThreshold;
        if (std::abs(w) > threshold) {
            // The zoom stays centred on the press point, given in document and view coordinates,
            // not on the moving pointer.
            const TPointD& pressDoc = GetPressDocPoint();
            m_owner->ZoomByWheelStep(pressDoc.x, pressDoc.y, vx, vy, -w);
            changed = true;
        }
    }
    // Below the threshold the anchor stays where it was, so that slow small moves add up to a
    // zoom.
    if (!changed)
        return 0;
    // Lowers the threshold for the rest of the drag and keeps ZoomClickUnlessDragged from adding a
    // click zoom.
    m_zoomDragged = true;
    m_keyModeX = x;
    m_keyModeY = y;
    return kZoomFlags;
}

uint32_t CMangaToolInput::EndNavigationDrag()
{
    if (!m_owner->IsNoKeyHeld())
        return 0;
    m_owner->AlignViewAndRedraw();
    return kNaviFlag;
}

uint32_t CMangaToolInput::ZoomClick(int32_t button)
{
    CViewControl* control = m_owner->GetView()->GetViewControl();
    const uint32_t keyMode = m_owner->GetKeyMode();
    const int32_t x = static_cast<int32_t>(m_viewX);
    const int32_t y = static_cast<int32_t>(m_viewY);
    // The key modes accept any button and zoom at the pointer. The zoom tools below need button 1,
    // no held key and no free transform, and pass no point.
    if (keyMode == CMangaEdit::kKeyModeZoomOut || keyMode == CMangaEdit::kKeyModeZoomIn) {
        CWaitCursorScope wait;
        if (keyMode == CMangaEdit::kKeyModeZoomOut)
            control->ZoomOutAt(x, y);
        else
            control->ZoomInAt(x, y);
        return kZoomFlags;
    }
    const CToolState* tool = m_owner->GetToolState();
    if (button != 1 || !m_owner->IsNoKeyHeld() || m_owner->IsFreeTransformActive())
        return 0;
    if (tool->IsZoomIn()) {
        control->ZoomIn();
        return kZoomFlags;
    }
    if (tool->IsZoomOut()) {
        control->ZoomOut();
        return kZoomFlags;
    }
    return 0;
}

uint32_t CMangaToolInput::ZoomClickUnlessDragged(int32_t button)
{
    return m_zoomDragged ? 0 : ZoomClick(button);
}

uint32_t CMangaToolInput::CheckLongPress()
{
    // Needs an active press or contact and 500 ms since m_lastEventTime. After firing it stays
    // quiet until m_longPressFired is cleared, as StartNavigationPress does.
    if (m_longPressFired || (!m_pressActive && !m_contact) || m_owner->Now() - m_lastEventTime < kLongPressMs)
        return 0;
    const CToolState* tool = m_owner->GetToolState();
    const CSnapRuler* ruler = m_owner->GetDoc()->GetSnapRuler();
    if (tool->IsLasso() || (ruler != nullptr && ruler->m_movingCurve != 0))
        return 0;
    const bool hasPoints = !m_owner->GetPolyline().empty();
    bool fires = false;
    // Fill and selection tools need polyline points to finish. Brushes also accept a ruler in
    // editing, but not while a stroke is running.
    if (tool->IsFillGroup() || tool->IsSelectGroup())
        fires = hasPoints;
    else if (tool->IsBrushGroup())
        fires = !m_owner->GetTools()->IsStroking() && ((ruler != nullptr && ruler->m_editing != 0) || hasPoints);
    if (!fires)
        return 0;
    const uint32_t flags = ResetGesture();
    m_longPressFired = true;
    // ResetGesture has just raised this flag; it is dropped again so that a long press does not
    // cancel the press that follows.
    m_cancelNextPress = false;
    return flags | kChildFlag;
}

uint32_t CMangaToolInput::FinishCurveEntry()
{
    CSnapRuler* ruler = m_owner->GetDoc()->GetSnapRuler();
    if (ruler == nullptr || !ruler->IsCurve() || ruler->m_editing == 0 || !m_owner->IsNoKeyHeld())
        return 0;
    ruler->m_editing = 0;
    ruler->m_movingCurve = 0;
    // Two points cannot make a curve here, so the entry is reverted; three or more become the new
    // reference curve.
    if (ruler->m_curvePoints.size() < kMinCurvePoints) {
        ruler->RevertCurve();
    } else {
        ruler->m_referencePoints = ruler->m_curvePoints;
        ruler->m_editTime = m_owner->Now();
        ruler->m_handlesOff = 0;
        ruler->m_referenceHandlesOff = 0;
    }
    m_owner->GetView()->Update();
    return kAlignFlag;
}

uint32_t CMangaToolInput::ResetRotation()
{
    CWaitCursorScope wait;
    CMangaView* view = m_owner->GetView();
    view->GetViewControl()->SetAngle(0.0, true);
    view->UpdateScrollBars();
    m_owner->AlignViewAndRedraw();
    // Starts the quiet time in DragRotate, so that pointer moves right after the reset do not turn
    // the view again.
    m_resetTime = m_owner->Now();
    return kNaviFlag;
}

// Runs independent steps, each with its own conditions, and joins their flags. The next press is
// cancelled even when no step applies; CheckLongPress undoes that for its own call.
uint32_t CMangaToolInput::ResetGesture()
{
    m_cancelNextPress = true;
    const CToolState* tool = m_owner->GetToolState();
    const CBrushEnv* env = m_owner->GetEnv();
    uint32_t flags = 0;
    if ((tool->IsPolylineTool(env) || tool->IsCurveBrush(env)) && KeysAllowDrawing())
        flags |= m_owner->CommitPolyline();
    flags |= FinishCurveEntry();
    if (tool->IsLasso() && KeysAllowDrawing() && !m_owner->IsFreeTransformActive()) {
        m_owner->GetPolyline().clear();
        SelectClear(m_owner);
        m_owner->GetView()->Update();
    }
    const CKeyQuery* keys = m_owner->GetKeyQuery();
    if (tool->IsRotateTool() || IsRotateKey() || (tool->IsHand() && keys->IsKeyHeld(kKeyShift)))
        flags |= ResetRotation();
    CMangaDoc* doc = m_owner->GetDoc();
    CMangaLayer* layer = doc->GetLayer(doc->GetCurrentIndex());
    if (layer != nullptr && layer->IsPen()) {
        layer->GetStrokes().ClearSelection();
        m_owner->GetView()->Update();
    }
    return flags;
}

} // namespace vask
