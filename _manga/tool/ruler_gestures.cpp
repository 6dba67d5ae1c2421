// The tool input's ruler gestures: point entry and live adjustment of the
// snap ruler in its edit mode, the curve ruler's vertex and control drags,
// and the placement of a symmetry axis.
#include "_manga/tool/tool_input.h"

#include "_manga/brush/brush_env.h"
#include "_manga/brush/brush_info.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/ruler/snap_ruler.h"
#include "_manga/ruler/symmetry_ruler.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/core/maths.h"
#include "_manga/core/ui_scale.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/vector_list.h"
#include "_manga/layer/vector_object.h"
#include "_manga/perspective/scene_3d.h"
#include "_manga/raster/overlay_segments.h"
#include "_manga/tool/handle_hit.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/brush/tool_state.h"

#include <cmath>
#include <mutex>

namespace vask {

namespace {

// The press and release handlers return these as bits, so one press can raise both, as the close
// icon of the curve ruler does.
const uint32_t kAlignFlag = 0x40;
const uint32_t kChildFlag = 0x100;
// The snap reach passes through ScaleUIF and follows the interface scale; the placement step is
// added straight to document coordinates.
const double kSymmetrySnap = 7.0;
const double kPlacementStep = 2.0;

enum { kIconClose = 0, kIconFlip1 = 1, kIconFlip2 = 2, kIconRotate = 3 };
// These index m_gripRects and the grips array in PressCurveControls. The three orders must agree,
// or pressing one grip would start another grip's scaling.
enum { kGripX = 0, kGripY = 1, kGripBoth = 2 };

// A control without a size takes no hit, whatever TRect::Contains answers for an empty rectangle.
bool Contains(const TRect& r, int32_t x, int32_t y)
{
    return r.w > 0 && r.h > 0 && r.Contains(x, y);
}

// The vanishing-point ruler takes the click (button 1 stores, 2 steps back).
void PressVanishingPoint(CSnapRuler& ruler, int32_t button, const TPointD& p)
{
    int32_t& c = ruler.m_vanishCount;
    // The count is also the next slot to write. A full or negative count starts over at 0 before
    // it is used as an index into m_vanish.
    if (c >= CSnapRuler::kVanishPoints || c < 0)
        c = 0;
    if (button == 1) {
        ruler.m_vanish[c] = p;
        ++c;
        // Storing the last point leaves edit mode, so PressRuler no longer sends presses here.
        if (c == CSnapRuler::kVanishPoints)
            ruler.m_editing = 0;
    } else if (button == 2 && c > 0) {
        // Stepping back lowers the count and leaves the stored point in its slot, where the next
        // button 1 press overwrites it.
        --c;
    }
}

// Button 1 appends a point and button 2 removes the last one. A press at exactly the last point's
// position appends nothing, so a repeated click leaves no zero-length piece at the end of the
// curve.
void PressCurvePoint(CSnapRuler& ruler, int32_t button, const TPointD& p)
{
    std::vector<TPointD>& points = ruler.m_curvePoints;
    if (button == 1 && (points.empty() || points.back().x != p.x || points.back().y != p.y))
        points.push_back(p);
    else if (button == 2 && !points.empty())
        points.pop_back();
}

// The view outlines the current brush; a Ctrl press of the brush tool puts
// a pointer-tracking script brush's base point under the pointer.
void PlaceBrushBasePoint(CMangaEdit* owner, const TPointD& p)
{
    CBrushInfo* brush = owner->GetEnv()->GetCurrentBrush();
    CMangaView* view = owner->GetView();
    view->SetBrush(brush);
    if (brush == nullptr || !brush->TracksPointer() || !owner->GetToolState()->IsBrush() || !owner->IsCtrlOnly() ||
        owner->IsFreeTransformActive())
        return;
    brush->SetPointerPos(p.x, p.y);
    view->Update();
}

} // namespace

// In edit mode the press enters a point or ends the editing; outside it, a press on a curve ruler
// goes on to PressCurveControls. The flag bits are the return value, while handled tells
// separately whether the ruler took the press: a return of 0 can go with either answer.
uint32_t CMangaToolInput::PressRuler(int32_t button, bool& handled)
{
    handled = false;
    PlaceBrushBasePoint(m_owner, GetDocPoint());
    CSnapRuler* ruler = m_owner->GetDoc()->GetSnapRuler();
    // MoveRuler measures its step from this point. It is set before the early returns, so the
    // first step of a drag does not include travel from before the press.
    m_rulerLastDoc = GetDocPoint();
    m_rulerCtrlPress = false;
    if (ruler == nullptr)
        return 0;
    const bool ctrl = m_owner->IsCtrlOnly();
    if (ruler->m_editing != 0) {
        if (!m_owner->IsNoKeyHeld() && !ctrl)
            return 0;
        const TPointD p = GetDocPoint();
        if (ruler->IsCurve()) {
            // Ctrl on a curve adds no point. The drag that follows shapes an ellipse through
            // MoveRuler, and ReleaseRuler completes it.
            if (ctrl)
                m_rulerCtrlPress = true;
            else
                PressCurvePoint(*ruler, button, p);
        } else if (ruler->IsVanishingPoint()) {
            PressVanishingPoint(*ruler, button, p);
        } else {
            // The remaining kinds follow the pointer while they are edited. Clearing m_editing
            // stops MoveRuler from adjusting them, so the press fixes the angle or centre reached
            // so far.
            ruler->m_editing = 0;
        }
        m_owner->GetView()->GetSegments().Clear();
        m_owner->GetView()->Update();
        handled = true;
        return kAlignFlag;
    }
    if (!ruler->IsCurve() || m_owner->GetKeyQuery()->IsKeyHeld(kKeySpace))
        return 0;
    return PressCurveControls(handled);
}

// Marks on the ruler what the press grabbed; DragCurve reads the marks on later moves and
// ReleaseRuler ends them. The icon and grip rectangles are compared in view coordinates, so the
// document point is converted first. The ruler must not be null, which PressRuler has checked.
uint32_t CMangaToolInput::PressCurveControls(bool& handled)
{
    CSnapRuler* ruler = m_owner->GetDoc()->GetSnapRuler();
    CMangaView* view = m_owner->GetView();
    double fx = 0.0;
    double fy = 0.0;
    view->CanvasToView(GetDocPoint().x, GetDocPoint().y, fx, fy);
    const int32_t vx = static_cast<int32_t>(fx);
    const int32_t vy = static_cast<int32_t>(fy);
    const int32_t vertex = m_owner->HitSnapVertex();
    // The box and the grips are still tested after a vertex is found. If the box then also marks a
    // whole-curve move, DragCurve lets that move win over the vertex.
    if (vertex >= 0) {
        ruler->m_movingPoint = 1;
        ruler->m_pointDragging = 1;
        ruler->m_movedPoint = vertex;
    }
    ruler->m_curveFlag0 = m_owner->GetTools()->CurveHandleAt() != -1 ? 1 : 0;
    uint32_t flags = 0;
    if (Contains(ruler->m_curveBox, vx, vy)) {
        if (Contains(ruler->m_iconRects[kIconClose], vx, vy)) {
            ruler->SetKind(kSnapOff);
            m_owner->SetRulerPress(true);
            flags = kAlignFlag | kChildFlag;
        } else if (Contains(ruler->m_iconRects[kIconFlip1], vx, vy)) {
            ruler->FlipCurveVertical();
            flags = kChildFlag;
        } else if (Contains(ruler->m_iconRects[kIconFlip2], vx, vy)) {
            ruler->FlipCurveHorizontal();
            flags = kChildFlag;
        } else if (Contains(ruler->m_iconRects[kIconRotate], vx, vy)) {
            ruler->m_rotating = 1;
            ruler->m_rotation = 0.0;
            // DragCurve recomputes the curve from this copy on later moves instead of turning the
            // already turned points, so rounding errors do not build up during the drag.
            ruler->m_referencePoints = ruler->m_curvePoints;
        } else if (vx >= ruler->m_iconRects[kIconRotate].GetRight()) {
            // The part of the box from the right edge of the rotate icon onwards is the handle
            // that moves the whole curve. A press elsewhere in the box, off the icons, is left
            // unhandled.
            ruler->m_movingCurve = 1;
        } else {
            return 0;
        }
        view->RedrawOverlays();
        handled = true;
        return flags;
    }
    uint8_t* grips[] = {&ruler->m_scalingX, &ruler->m_scalingY, &ruler->m_scalingBoth};
    for (int32_t g = kGripX; g <= kGripBoth; ++g) {
        if (Contains(ruler->m_gripRects[g], vx, vy)) {
            *grips[g] = 1;
            // Scaling needs the same snapshot as rotating; without it DragCurve would scale points
            // left from an earlier gesture.
            ruler->m_referencePoints = ruler->m_curvePoints;
            view->RedrawOverlays();
            handled = true;
            return 0;
        }
    }
    return 0;
}

// Takes the angle of the line from the ruler's anchor to the pointer. A line has no direction, so
// opposite angles are folded into the range from -90 to 90 degrees: 135 becomes -45, and -120
// becomes 60.
void CMangaToolInput::AdjustParallelAngle()
{
    CSnapRuler* ruler = m_owner->GetDoc()->GetSnapRuler();
    const TPointD& p = GetDocPoint();
    double degrees = RadToDeg(std::atan2(p.y - ruler->m_anchorY, p.x - ruler->m_anchorX));
    if (degrees >= 90.0)
        degrees -= 180.0;
    else if (degrees <= -90.0)
        degrees += 180.0;
    // Ctrl rounds to the nearest 15 degrees. Adding 360 keeps the integer division on positive
    // numbers and the extra 7 turns truncation into rounding: 20 gives 387 / 15 * 15 = 375, hence
    // 15, while 23 gives 390, hence 30.
    if (m_owner->IsCtrlOnly())
        degrees = (static_cast<int32_t>(degrees) + 367) / 15 * 15 - 360;
    ruler->m_parallelAngle = DegToRad(degrees);
}

// Carries out the one gesture that PressCurveControls marked, tested in the order whole curve,
// single vertex, then rotation or scaling. The first two add the step since the last move; the
// others rebuild the points from the copy saved at the press. With no mark set, nothing changes
// and no redraw is asked for.
void CMangaToolInput::DragCurve(double dx, double dy)
{
    CSnapRuler* ruler = m_owner->GetDoc()->GetSnapRuler();
    std::vector<TPointD>& points = ruler->m_curvePoints;
    if (ruler->m_movingCurve != 0) {
        for (TPointD& p : points) {
            p.x += dx;
            p.y += dy;
        }
    } else if (ruler->m_pointDragging != 0 && ruler->m_movedPoint >= 0 &&
               ruler->m_movedPoint < static_cast<int32_t>(points.size())) {
        points[static_cast<size_t>(ruler->m_movedPoint)].x += dx;
        points[static_cast<size_t>(ruler->m_movedPoint)].y += dy;
    } else if (ruler->m_rotating != 0 || ruler->m_scalingX != 0 || ruler->m_scalingY != 0 ||
               ruler->m_scalingBoth != 0) {
        const std::vector<TPointD>& saved = ruler->m_referencePoints;
        TPointD c;
        // The centre comes from the saved points, so it stands still while the live points move. A
        // given pivot replaces it for rotation, not for scaling.
        GetCentroid(saved, c.x, c.y);
        if (ruler->m_rotating != 0 && ruler->m_pivotGiven != 0)
            c = TPointD(ruler->m_pivotX, ruler->m_pivotY);
        const TPointD& q = GetDocPoint();
        const TPointD& press = GetPressDocPoint();
        const double base = std::hypot(press.x - c.x, press.y - c.y);
        // The factor compares the pointer's distance from the centre now with that at the press:
        // pressed 100 away and now 150 away gives 1.5. A press exactly on the centre would divide
        // by zero, so it keeps the size.
        double s = base == 0.0 ? 1.0 : std::hypot(q.x - c.x, q.y - c.y) / base;
        double angle = 0.0;
        if (ruler->m_rotating != 0) {
            // Rotating also scales by the pointer's distance unless Ctrl is held or the ruler
            // keeps its scale.
            if (m_owner->GetKeyQuery()->IsKeyHeld(kKeyCtrl) || ruler->m_keepScale != 0)
                s = 1.0;
            // Adds the pointer's turn since the previous move; q minus the step is where the
            // pointer was then. A jump of a full turn where atan2 wraps does not matter, since the
            // sum is used through sine and cosine.
            ruler->m_rotation += std::atan2(q.y - c.y, q.x - c.x) - std::atan2(q.y - dy - c.y, q.x - dx - c.x);
            angle = ruler->m_rotation;
        }
        // A one-axis grip pins the other axis at 1, so with a factor of 1.5 the X grip widens the
        // curve and leaves its height alone.
        const double sx = ruler->m_scalingY != 0 ? 1.0 : s;
        const double sy = ruler->m_scalingX != 0 ? 1.0 : s;
        points.resize(saved.size());
        for (size_t i = 0; i < saved.size(); ++i) {
            const double x = (saved[i].x - c.x) * sx;
            const double y = (saved[i].y - c.y) * sy;
            points[i].x = c.x + x * std::cos(angle) - y * std::sin(angle);
            points[i].y = c.y + x * std::sin(angle) + y * std::cos(angle);
        }
    } else {
        return;
    }
    m_owner->GetView()->RedrawOverlays();
}

// Steps are taken from the tool input's own document point, and the two parameters are ignored. An
// edited ruler follows the pointer, otherwise a curve ruler is dragged. The symmetry axis is
// updated in either case, even when there is no snap ruler.
uint32_t CMangaToolInput::MoveRuler(double, double)
{
    CMangaDoc* doc = m_owner->GetDoc();
    CSnapRuler* ruler = doc->GetSnapRuler();
    const TPointD p = GetDocPoint();
    const double dx = p.x - m_rulerLastDoc.x;
    const double dy = p.y - m_rulerLastDoc.y;
    m_rulerLastDoc = p;
    if (ruler != nullptr && ruler->m_editing != 0 && (m_owner->IsNoKeyHeld() || m_owner->IsCtrlOnly())) {
        if (ruler->IsParallel())
            AdjustParallelAngle();
        else if (ruler->IsRadial() || ruler->IsCircle()) {
            ruler->m_centerX = static_cast<int32_t>(p.x);
            ruler->m_centerY = static_cast<int32_t>(p.y);
        } else if (ruler->IsCurve() && IsMouseDown() && m_owner->IsCtrlOnly()) {
            m_owner->MakeEllipseSnapFromDrag(false);
        } else if (ruler->Is3D()) {
            Pick3DPartUnderPointer();
        }
        m_owner->GetView()->Update();
    } else if (ruler != nullptr && ruler->IsCurve()) {
        DragCurve(dx, dy);
    }
    PlaceSymmetryAxis();
    return 0;
}

// Selects the part of a 3D object under the pointer. The search does not stop at the first hit, so
// where objects overlap, the one in the highest layer index, and within it the highest list index,
// wins.
void CMangaToolInput::Pick3DPartUnderPointer()
{
    CMangaDoc* doc = m_owner->GetDoc();
    const TPointD p = GetDocPoint();
    const int32_t x = static_cast<int32_t>(p.x);
    const int32_t y = static_cast<int32_t>(p.y);
    CMangaLayer* hitLayer = nullptr;
    CVectorObject* hitObject = nullptr;
    int32_t hitPart = -1;
    for (int32_t i = 0; i < doc->GetLayerCount(); ++i) {
        CMangaLayer* layer = doc->GetLayer(i);
        if (!layer->IsVector())
            continue;
        const CVectorList& list = layer->GetVectorList();
        for (int32_t j = 0; j < list.GetCount(); ++j) {
            CVectorObject* object = list.GetItem(j);
            const TRect& r = object->m_rect;
            if (object->GetKind() != 12 || object->m_scene == nullptr || !r.Contains(x, y))
                continue;
            // The hit test works inside the object's own box, so the box origin is taken off: a
            // pointer at x 130 over a box starting at 100 is tested at 30.
            const int32_t part = object->m_camera.HitTest(TRect(0, 0, r.w, r.h), p.x - r.x, p.y - r.y);
            if (part < 0)
                continue;
            hitLayer = layer;
            hitObject = object;
            hitPart = part;
        }
    }
    if (hitObject == nullptr)
        return;
    // Selection waits until the search is over, so objects hit earlier and then passed over keep
    // their own selection.
    hitObject->m_scene->SelectOnly(hitPart);
    hitObject->Render3D();
    hitLayer->UpdateAll();
    m_owner->GetView()->UpdateAll();
}

// Runs on each ruler move and returns at once unless a placement is under way on an existing
// current layer. Offsets are kept relative to the middle of the document, so 0 means centred, and
// m_centerFlag remembers that the axis sits there.
void CMangaToolInput::PlaceSymmetryAxis()
{
    CMangaDoc* doc = m_owner->GetDoc();
    const uint32_t placement = m_owner->GetEnv()->GetSymmetryPlacement();
    if (!IsSymmetryPlacing(placement) || doc->GetLayer(doc->GetCurrentIndex()) == nullptr)
        return;
    CSymmetryRuler* symmetry = m_owner->GetView()->PlaceSymmetry(*m_owner->GetToolState());
    if (symmetry == nullptr)
        return;
    const TPointD& p = GetDocPoint();
    TSymmetryPlacement& placing = m_owner->GetView()->GetSymmetryPlacement(placement);
    placing.m_center = p;
    double ox = std::round(p.x - doc->GetWidth() / 2);
    double oy = std::round(p.y - doc->GetHeight() / 2);
    const double zoom = m_owner->GetView()->GetViewTransform()->GetZoom();
    // Zoomed out, one screen pixel spans several document pixels and an exact 0 is hard to reach.
    // Offsets under two screen pixels count as 0: at zoom 0.5, that is under 4 document pixels.
    if (zoom <= 1.0) {
        if (std::fabs(ox) < 2.0 / zoom)
            ox = 0.0;
        if (std::fabs(oy) < 2.0 / zoom)
            oy = 0.0;
    }
    // The reach is stretched when zoomed out, so it keeps its size on screen; at zoom 0.5 it
    // doubles.
    const double t = zoom < 1.0 ? ScaleUIF(kSymmetrySnap) / zoom : ScaleUIF(kSymmetrySnap);
    if (symmetry->IsRotation() && std::fabs(ox) <= t && std::fabs(oy) <= t) {
        ox = 0.0;
        oy = 0.0;
    }
    const bool vertical = symmetry->IsMirror() && symmetry->IsAxisVertical();
    const bool horizontal = symmetry->IsMirror() && symmetry->IsAxisHorizontal();
    // Once centred, the axis holds until the pointer leaves the reach t. At zoom 1 and interface
    // scale 1, a mirror axis catches under 2 pixels from the middle and lets go beyond 7, so it
    // does not flicker at the edge.
    const bool held = symmetry->m_centerFlag != 0 &&
        ((vertical && std::fabs(ox) <= t) || (horizontal && std::fabs(oy) <= t) ||
         (symmetry->IsRotation() && std::fabs(ox) <= t && std::fabs(oy) <= t));
    if (!held) {
        if (vertical) {
            symmetry->m_offsetX = ox;
            symmetry->m_centerFlag = ox == 0.0 ? 1 : 0;
        } else if (horizontal) {
            symmetry->m_offsetY = oy;
            symmetry->m_centerFlag = oy == 0.0 ? 1 : 0;
        } else if (symmetry->IsMirror() && symmetry->IsAxisLine() && placing.m_points.size() == 2) {
            // A free line has two points after its first press. From then on moves carry the
            // second end while the first stays put.
            symmetry->m_lineX1 = p.x;
            symmetry->m_lineY1 = p.y;
        } else if (symmetry->IsRotation()) {
            symmetry->m_offsetX = ox;
            symmetry->m_offsetY = oy;
            symmetry->m_centerFlag = ox == 0.0 && oy == 0.0 ? 1 : 0;
        }
    }
    m_owner->GetView()->RedrawOverlays();
}

// Returns true when the press belonged to a placement. A free mirror line takes two presses, the
// first fixing one end and the second ending the placement; for the other kinds the first press
// already ends it.
bool CMangaToolInput::PressSymmetryPlacement()
{
    CBrushEnv* env = m_owner->GetEnv();
    const uint32_t placement = env->GetSymmetryPlacement();
    if (!IsSymmetryPlacing(placement) ||
        m_owner->GetToolState()->GetSymmetryRuler(false, GetSymmetryRulers()) == nullptr)
        return false;
    CSymmetryRuler* symmetry = m_owner->GetView()->PlaceSymmetry(*m_owner->GetToolState());
    const TPointD& p = GetPressDocPoint();
    std::vector<TPointD>& points = m_owner->GetView()->GetSymmetryPlacement(placement).m_points;
    if (symmetry->IsMirror() && symmetry->IsAxisLine() && points.empty()) {
        // The second end starts 2 below the first, so the line has a direction before the pointer
        // moves.
        points = {p, TPointD(p.x, p.y + kPlacementStep)};
        symmetry->m_lineX0 = p.x;
        symmetry->m_lineY0 = p.y;
        symmetry->m_lineX1 = p.x;
        symmetry->m_lineY1 = p.y + kPlacementStep;
    } else {
        env->EndSymmetryPlacement(placement);
        points.clear();
        // If the drag brought both ends together, the line would have no direction, so its second
        // end is moved down by the same step.
        if (symmetry->m_lineX0 == symmetry->m_lineX1 && symmetry->m_lineY0 == symmetry->m_lineY1)
            symmetry->m_lineY1 += kPlacementStep;
    }
    m_owner->GetView()->Update();
    return true;
}

// Ends the gestures whose marks are set, then the point drag, which is ended on any release with a
// ruler present.
uint32_t CMangaToolInput::ReleaseRuler()
{
    CSnapRuler* ruler = m_owner->GetDoc()->GetSnapRuler();
    if (ruler == nullptr)
        return 0;
    if (ruler->m_movingCurve != 0)
        ruler->EndCurveMove();
    if (ruler->m_rotating != 0)
        ruler->EndCurveRotate();
    if (ruler->m_scalingX != 0 || ruler->m_scalingY != 0 || ruler->m_scalingBoth != 0)
        ruler->EndCurveScale();
    ruler->EndPointDrag();
    // The test order matters: MakeEllipseSnapFromDrag runs with true only for an edited curve with
    // Ctrl held, and editing of the curve begins again only if it succeeds.
    if (ruler->m_editing != 0 && ruler->IsCurve() && m_owner->IsCtrlOnly() && m_owner->MakeEllipseSnapFromDrag(true))
        ruler->BeginCurveEdit();
    m_owner->GetView()->Update();
    return kAlignFlag;
}

} // namespace vask
