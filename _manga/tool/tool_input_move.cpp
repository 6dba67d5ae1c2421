// The moves of the tool input, with and without a button down: trail
// smoothing, the stroke, the drags of every tool and the brush-size drag.
#include "_manga/tool/tool_input.h"

#include "_manga/brush/brush_env.h"
#include "_manga/brush/brush_info.h"
#include "_manga/brush/pen_stroke.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/canvas/view_control.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/tool/tool_input_flags.h"
#include "_manga/brush/tool_state.h"

#include <cmath>

namespace vask {

namespace {

// The brush-size drag: size change per view pixel at zoom 1, and the size
// above which it goes twice as fast.
const double kSizeDragRate = 0.25;
const double kSizeDragFastAbove = 100.0;

} // namespace

// Runs one pointer move through the gestures in a fixed order and ORs their flags. The x and y
// passed in are view coordinates and are smoothed in place early on, while several drags read
// members such as m_docPoint instead. A stroke that takes the move ends the call at once; the
// other steps test their own conditions, so more than one can act on the same move.
uint32_t CMangaToolInput::Move(int32_t button, double x, double y, const TPenState& pen)
{
    // Suspended input leaves before the counter and the trail change, so no point from that time
    // enters later averages.
    if (m_owner->IsInputSuspended())
        return 0;
    ++m_moveCount;
    double dx = 0.0;
    double dy = 0.0;
    // Taken from the view members and not from x and y, so the smoothing below does not alter the
    // distance that the move tool and picked objects travel.
    DocumentDelta(dx, dy);
    const bool canEdit = m_owner->CanDrawOnCurrentLayer();
    const bool canUse = m_owner->IsGestureFree();
    double pressure = pen.m_pressure;
    // SmoothPoint reads the trail, so it has to run before Push. The trail then stores the
    // smoothed point, and later averages build on smoothed values.
    SmoothPoint(x, y, pressure);
    m_trail.Push(x, y, pressure);
    // Returning here also skips the preview refresh and the clone tool's flag.
    if (IsBrushInput() && canEdit && MoveStroke(button, x, y, pen, pressure))
        return 0;
    const CToolState* state = m_owner->GetToolState();
    uint32_t flags = state->IsClone() ? kToolFlagTool : 0;
    const int32_t navigation = GetNavigationDrag();
    if (navigation == kNavigationPan)
        flags |= DragPan(x, y);
    else if (navigation == kNavigationRotate)
        flags |= DragRotate(x, y);
    if (canEdit)
        flags |= DragVectorEdit();
    const CMangaDoc* doc = m_owner->GetDoc();
    const CMangaLayer* layer = doc->GetLayer(doc->GetCurrentIndex());
    if (layer != nullptr && layer->IsPen())
        flags |= DragPenFrame();
    flags |= DragMaterial();
    const bool down = IsMouseDown();
    if ((state->IsMoveLayer() || state->IsMoveSub1()) && down && canEdit && !IsSpaceHeld())
        flags |= DragMoveTool(dx, dy);
    if (down && canEdit)
        MovePickedObject(dx, dy);
    // Needs neither a held button nor an editable layer, just the running drag. The null test
    // matters because DragSize uses the stroke brush without checking it.
    if (m_sizeDrag && m_owner->GetEnv()->GetStrokeBrush() != nullptr)
        flags |= DragSize(x);
    const uint32_t keyMode = m_owner->GetKeyMode();
    if ((keyMode == CMangaEdit::kKeyModeZoomIn || keyMode == CMangaEdit::kKeyModeZoomOut) && down)
        flags |= DragZoom(x, y);
    MoveLassoPoint(button, x, y, canEdit, canUse);
    if (down && m_selectionMove)
        MoveSelectionPreview();
    if (down && m_owner->GetEnv()->m_spoitDrag)
        flags |= PickColorGesture(button, m_docPoint.x, m_docPoint.y);
    if (canEdit && !IsMultiContact())
        flags |= BucketGesture(button, 1);
    // Comes last so that the preview counts the lasso point added above.
    RefreshToolPreview(button);
    return flags;
}

// Converts both ends of the move and subtracts, so a scroll offset in the conversion cancels out.
// If two view pixels cover one canvas unit, a view delta of 10 gives 5.
void CMangaToolInput::DocumentDelta(double& dx, double& dy) const
{
    const CMangaView* view = m_owner->GetView();
    double x0 = 0.0;
    double y0 = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;
    view->ViewToCanvas(m_viewX - m_deltaX, m_viewY - m_deltaY, x0, y0);
    view->ViewToCanvas(m_viewX, m_viewY, x1, y1);
    dx = x1 - x0;
    dy = y1 - y0;
}

void CMangaToolInput::SmoothPoint(double& x, double& y, double& pressure) const
{
    const CToolState* state = m_owner->GetToolState();
    if (!state->IsFreehandTool() || m_owner->IsSubpixelTablet() ||
        m_owner->GetView()->GetViewTransform()->GetZoom() >= kSmoothingZoom)
        return;
    // Lassos are averaged on each move, with no distance or sample test.
    if (state->IsFillLasso() || state->IsLasso()) {
        m_trail.Average3(x, y, pressure);
        return;
    }
    // After a long jump the point stays as it is, since averaging would pull it well back towards
    // the old position.
    if (m_trail.DistanceTo(x, y) > kSmoothingDistance)
        return;
    const int32_t samples = m_owner->GetStroke().GetCount();
    if (!m_owner->IsStrokeTabletPathBlocked()) {
        // The three-point average waits until the stroke has two samples. With the tablet path
        // blocked, one sample is enough and the point moves halfway to the trail's current one: 10
        // and a new 14 give 12, pressures 0.4 and 0.8 give 0.6.
        if (samples > 1)
            m_trail.Average3(x, y, pressure);
    } else if (samples >= 1) {
        x = (x + m_trail.m_current.m_x) / 2.0;
        y = (y + m_trail.m_current.m_y) / 2.0;
        pressure = (pressure + m_trail.m_current.m_state.m_pressure) / 2.0;
    }
}

bool CMangaToolInput::MoveStroke(int32_t button, double x, double y, const TPenState& pen, double pressure)
{
    CMangaTools* tools = m_owner->GetTools();
    const CMangaSettings* settings = m_owner->GetSettings();
    const bool selectionPen = settings != nullptr && settings->m_selectionPenMode != 0;
    // With a non-zero brush mode no point is added, yet a running stroke still claims the move. A
    // set selection pen mode overrides this and records points as usual.
    if (m_owner->GetEnv()->m_brushMode != 0 && !selectionPen)
        return tools->IsStroking();
    if (!tools->IsStroking())
        return false;
    TPenState smoothed = pen;
    smoothed.m_pressure = pressure;
    m_owner->AddStrokePoint(button, x, y, smoothed);
    // Asked again after the point is added: if the stroke is no longer running, false lets the
    // rest of Move go on.
    return tools->IsStroking();
}

void CMangaToolInput::MovePickedObject(double dx, double dy)
{
    const TVectorEditState& vector = m_owner->GetVectorEditState();
    if (!vector.m_picked && !vector.m_anchorDrag)
        return;
    CMangaDoc* doc = m_owner->GetDoc();
    CMangaLayer* layer = doc->GetLayer(doc->GetCurrentIndex());
    if (layer == nullptr)
        return;
    // An anchor drag gets here too, but it just refreshes the vector data and the view; the layer
    // offset belongs to picked objects.
    if (vector.m_picked)
        layer->AddMoveOffset(dx, dy);
    if (layer->IsVector())
        layer->UpdateVector();
    CMangaView* view = m_owner->GetView();
    if (vector.m_picked)
        view->InvalidateAll();
    view->Update();
    if (vector.m_picked)
        m_owner->SetInfoTextIfAny();
}

void CMangaToolInput::MoveLassoPoint(int32_t button, double x, double y, bool canEdit, bool canUse)
{
    if (!IsMouseDown() || button != 1 || !KeysAllowDrawing())
        return;
    const CToolState* state = m_owner->GetToolState();
    // The fill lasso depends on an editable layer, the plain lasso on a free gesture.
    if (!(state->IsFillLasso() && canEdit) && !(state->IsLasso() && canUse))
        return;
    TPointD point;
    m_owner->GetView()->ViewToCanvas(x, y, point.x, point.y);
    m_owner->GetPolyline().push_back(point);
}

void CMangaToolInput::MoveSelectionPreview()
{
    m_owner->UpdateInfoText();
    m_owner->GetView()->GetViewControl()->DrawSelectionOutline(0, RoundToPixel(GetMoveX()), RoundToPixel(GetMoveY()),
                                                               true);
}

// ---- brush-size drag ----

void CMangaToolInput::StartSizeDrag(double x)
{
    m_sizeDrag = true;
    m_sizeChanged = false;
    // Cut to a whole pixel just as DragSize does, so the first difference compares like with like.
    m_sizeLastX = static_cast<int32_t>(x);
    m_owner->UpdateInfoText();
}

uint32_t CMangaToolInput::DragSize(double x)
{
    CBrushInfo* brush = m_owner->GetEnv()->GetStrokeBrush();
    // Both positions are whole pixels, so small moves lose nothing overall: going from 10.0 to
    // 13.0 in fractions still adds up to 3.
    const int32_t dx = static_cast<int32_t>(x) - m_sizeLastX;
    m_sizeChanged = m_sizeChanged || dx != 0;
    const double size = brush->GetSize();
    const double step = dx * kSizeDragRate / m_owner->GetView()->GetViewTransform()->GetZoom();
    // The rate follows the size before this step. At zoom 1, 8 pixels give a step of 2: size 40
    // asks for 42, size 120 for 124. At zoom 2 both steps halve, and exactly 100 still uses the
    // single rate.
    brush->SetCurSize(size + (size > kSizeDragFastAbove ? 2.0 * step : step));
    m_sizeLastX = static_cast<int32_t>(x);
    return kToolFlagBrushControl;
}

} // namespace vask
