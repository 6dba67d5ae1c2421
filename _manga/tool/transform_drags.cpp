// Pointer drags on a running free transform: inside the frame moves it,
// outside turns it, a handle scales it (free mode) or moves a corner, an
// edge or a mesh point.
#include "_manga/tool/tool_input.h"

#include "_manga/canvas/manga_view.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/tool/handle_hit.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/canvas/transform_session.h"

#include <cmath>

namespace vask {

namespace {

// One drag step in document terms.
struct TDragStep {
    double m_ux = 0.0; // document delta of this move
    double m_uy = 0.0;
    TPointD m_pointer; // the current view point in the document
};

// Turns a vector around the origin; a quarter turn takes (1, 0) to (0, 1). Passing the negative
// frame angle brings a document offset into the frame's own axes.
TPointD Rotated(double x, double y, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return TPointD(x * c - y * s, x * s + y * c);
}

// The centre of the untransformed rectangle. The free-mode move is not in it, so callers add or
// subtract that themselves.
TPointD RectCentre(const CTransformSession& s)
{
    return TPointD(s.m_rectX + s.m_rectW / 2.0, s.m_rectY + s.m_rectH / 2.0);
}

// ---- move ----

void MoveFree(CTransformSession& s, const TDragStep& step, bool constrained, double bx, double by)
{
    // The unconstrained move adds up small steps, while the constrained one is computed afresh
    // from the offset since the press.
    if (!constrained) {
        s.m_moveX += step.m_ux;
        s.m_moveY += step.m_uy;
        return;
    }
    // Only the larger axis counts, and the other falls back to its released value, which discards
    // sideways drift made earlier in the drag. With released (10, 5) and an offset of (30, -12)
    // the move becomes (40, 5).
    if (std::fabs(bx) >= std::fabs(by))
        by = 0.0;
    else
        bx = 0.0;
    s.m_moveX = s.m_releasedX + bx;
    s.m_moveY = s.m_releasedY + by;
}

// ---- free-mode handles ----

// Fix Center: the box keeps its centre; corners scale uniformly, an edge
// dragged across the centre mirrors.
void ScaleAboutCentre(CTransformSession& s, int32_t k, const TPointD& p)
{
    const double w = s.m_rectW;
    const double h = s.m_rectH;
    // Both sizes are divisors below.
    if (w == 0.0 || h == 0.0)
        return;
    const TPointD c = RectCentre(s);
    // The pointer relative to the moved centre, with the turn undone, so x and y run along the
    // box's own sides.
    const TPointD l = Rotated(p.x - (c.x + s.m_moveX), p.y - (c.y + s.m_moveY), -s.m_angle);
    // Half the size is the distance from the centre to an edge: at width 200 a pointer 150 away
    // along x gives 1.5.
    const double sx = std::fabs(l.x) / (w / 2.0);
    const double sy = std::fabs(l.y) / (h / 2.0);
    // Corners take the mean of both factors, for example 1.5 and 0.5 give 1.0 on both axes. Edges
    // change one axis only, and the sign flips once the pointer is beyond the centre as seen from
    // that edge.
    switch (k) {
    case 0:
    case 2:
    case 4:
    case 6: s.m_scaleX = s.m_scaleY = (sx + sy) / 2.0; break;
    case 3: s.m_scaleX = l.x < 0.0 ? -sx : sx; break;
    case 7: s.m_scaleX = l.x > 0.0 ? -sx : sx; break;
    case 1: s.m_scaleY = l.y > 0.0 ? -sy : sy; break;
    case 5: s.m_scaleY = l.y < 0.0 ? -sy : sy; break;
    default: break;
    }
}

TPointD Midpoint(const TPointD& a, const TPointD& b)
{
    return TPointD((a.x + b.x) / 2.0, (a.y + b.y) / 2.0);
}

// Fix Diagonal, edge k: the opposite edge stays.
void ScaleEdgeFromOpposite(CTransformSession& s, int32_t k, const TPointD& p)
{
    const std::vector<TPointD>& o = s.m_dragOutline;
    const double w = s.m_rectW;
    const double h = s.m_rectH;
    const bool vertical = k == 3 || k == 7;
    // Only the size along the dragged direction is a divisor, so a box that is flat the other way
    // can still be scaled.
    if ((vertical && w == 0.0) || (!vertical && h == 0.0))
        return;
    // Outline indices of the two corners on the opposite edge: the top edge 1 holds on to the
    // bottom corners 4 and 6. The {0, 0} rows belong to corner handles, which do not come here.
    static const int32_t kAnchors[8][2] = {{0, 0}, {4, 6}, {0, 0}, {0, 6}, {0, 0}, {0, 2}, {0, 0}, {2, 4}};
    const TPointD a = Midpoint(o[static_cast<size_t>(kAnchors[k][0])], o[static_cast<size_t>(kAnchors[k][1])]);
    const TPointD q = Rotated(p.x - a.x, p.y - a.y, -s.m_angle);
    // The vector from the fixed edge to the dragged one, in box axes. The pointer's sideways
    // offset is left out, so the box does not slide along the edge.
    TPointD kept(0.0, 0.0);
    switch (k) {
    case 1:
        s.m_scaleY = -q.y / h;
        kept.y = q.y;
        break;
    case 3:
        s.m_scaleX = q.x / w;
        kept.x = q.x;
        break;
    case 5:
        s.m_scaleY = q.y / h;
        kept.y = q.y;
        break;
    case 7:
        s.m_scaleX = -q.x / w;
        kept.x = q.x;
        break;
    default: return;
    }
    // The new centre lies halfway along that vector. With height 100, no turn and handle 5 dragged
    // to 150 below the fixed edge, the scale is 1.5 and the centre sits 75 below the edge.
    const TPointD half = Rotated(kept.x / 2.0, kept.y / 2.0, s.m_angle);
    const TPointD c = RectCentre(s);
    s.m_moveX = a.x + half.x - c.x;
    s.m_moveY = a.y + half.y - c.y;
}

// Fix Diagonal, corner k: the opposite corner stays, the box keeps its
// angle and aspect and its diagonal reaches the pointer.
void ScaleCornerFromOpposite(CTransformSession& s, int32_t k, const TPointD& p)
{
    // Sizes are cut to whole pixels, so a side shorter than one pixel counts as zero and the drag
    // is dropped before any division.
    const double w = std::trunc(s.m_rectW);
    const double h = std::trunc(s.m_rectH);
    const double d0 = std::trunc(std::sqrt(w * w + h * h));
    if (w == 0.0 || h == 0.0 || d0 == 0.0)
        return;
    // Corners have the even indices 0, 2, 4 and 6; the odd entries are fillers. The signs point
    // from the fixed corner toward the dragged one.
    static const int32_t kOpposite[8] = {4, 0, 6, 0, 0, 0, 2, 0};
    static const double kSigns[8][2] = {{-1, -1}, {0, 0}, {1, -1}, {0, 0}, {1, 1}, {0, 0}, {-1, 1}, {0, 0}};
    const TPointD a = s.m_dragOutline[static_cast<size_t>(kOpposite[k])];
    // Only the distance to the pointer counts, not its direction. A 300 by 400 box has the
    // diagonal 500, so a pointer 250 from the fixed corner gives 0.5, and the box never mirrors.
    const double scale = std::hypot(p.x - a.x, p.y - a.y) / d0;
    const TPointD d = Rotated(kSigns[k][0] * scale * w, kSigns[k][1] * scale * h, s.m_angle);
    const TPointD n(a.x + d.x, a.y + d.y);
    const TPointD local = Rotated(n.x - a.x, n.y - a.y, -s.m_angle);
    // Both scales come out equal, so unequal scales from an earlier edge drag are replaced.
    s.m_scaleX = std::fabs(local.x) / w;
    s.m_scaleY = std::fabs(local.y) / h;
    const TPointD c = RectCentre(s);
    // The move is whatever brings the rectangle's centre to the middle between fixed and new
    // corner.
    s.m_moveX = (a.x + n.x) / 2.0 - c.x;
    s.m_moveY = (a.y + n.y) / 2.0 - c.y;
}

// Fix Center needs no recorded outline. The other two ways index the eight points of the outline
// from the press, so with any other count the drag leaves the session unchanged.
void DragFreeHandle(CTransformSession& s, int32_t k, const TPointD& p)
{
    if (k < 0 || k > 7)
        return;
    if (s.m_fixCenter != 0)
        ScaleAboutCentre(s, k, p);
    else if (s.m_dragOutline.size() == 8 && k % 2 == 1)
        ScaleEdgeFromOpposite(s, k, p);
    else if (s.m_dragOutline.size() == 8)
        ScaleCornerFromOpposite(s, k, p);
}

// ---- corner and mesh handles ----

void DragCornerHandle(CTransformSession& s, int32_t k, const TDragStep& step)
{
    // Handles 4 to 7 are edges and carry their two end corners along: 4 moves corners 0 and 1, and
    // 7 wraps round to move 3 and 0.
    if (k >= 4 && k <= 7) {
        for (int32_t i : {k - 4, (k - 3) % 4}) {
            s.m_corners[i].x += step.m_ux;
            s.m_corners[i].y += step.m_uy;
        }
        return;
    }
    if (k < 0 || k > 3)
        return;
    TPointD& moved = s.m_corners[k];
    moved.x += step.m_ux;
    moved.y += step.m_uy;
    // Asked for after the corner has moved, so the reflection goes by the centre as it is then.
    const TPointD c = s.GetCornerCentre();
    static const int32_t kMirrorH[4] = {1, 0, 3, 2};
    static const int32_t kMirrorV[4] = {3, 2, 1, 0};
    // A partner follows only when exactly one symmetry is on. With both or neither, the dragged
    // corner moves alone.
    if (s.m_symmetryX != 0 && s.m_symmetryY == 0)
        s.m_corners[kMirrorH[k]] = TPointD(2.0 * c.x - moved.x, moved.y);
    else if (s.m_symmetryY != 0 && s.m_symmetryX == 0)
        s.m_corners[kMirrorV[k]] = TPointD(moved.x, 2.0 * c.y - moved.y);
}

void DragMeshHandle(CTransformSession& s, int32_t k, const TDragStep& step)
{
    const int32_t columns = s.m_meshColumns;
    const int32_t rows = s.m_meshRows;
    if (k < 0 || columns <= 0 || k >= columns * rows)
        return;
    // Handles count row by row: with 5 columns, handle 7 is column 2 of row 1, and its mirror
    // column is 5 - 1 - 2 = 2, the same one.
    const int32_t c = k % columns;
    const int32_t r = k / columns;
    const int32_t mc = columns - 1 - c;
    const int32_t mr = rows - 1 - r;
    TPointD* p = s.GetMeshPoint(c, r);
    p->x += step.m_ux;
    p->y += step.m_uy;
    const TPointD moved = *p;
    const TPointD g = s.GetMeshCentre();
    const bool h = s.m_symmetryX != 0;
    const bool v = s.m_symmetryY != 0;
    // A point in the middle column is its own mirror; without this test the reflection would
    // overwrite the position just dragged. The row test below does the same for the middle row.
    if (h && c != mc)
        *s.GetMeshPoint(mc, r) = TPointD(2.0 * g.x - moved.x, moved.y);
    if (v && r != mr)
        *s.GetMeshPoint(c, mr) = TPointD(moved.x, 2.0 * g.y - moved.y);
    if (h && v && c != mc && r != mr)
        *s.GetMeshPoint(mc, mr) = TPointD(2.0 * g.x - moved.x, 2.0 * g.y - moved.y);
}

} // namespace

// Sends one pointer move to the gesture noted in the handle state, testing move first, then turn,
// then handle; the session's mode picks the routine. Without an active session nothing happens.
uint32_t CMangaToolInput::DragTransform(double x, double y, double dx, double dy)
{
    CMangaView* view = m_owner->GetView();
    CTransformSession* session = view->GetTransformSession();
    if (session == nullptr || !session->IsActive())
        return 0;
    const CViewTransform& vt = *view->GetViewTransform();
    const TTransformHandleState& handles = m_owner->GetTransformHandleState();
    TDragStep step;
    // Moves, corners and mesh points add this delta, while free-mode handles work from the
    // absolute pointer position.
    DocumentDelta(step.m_ux, step.m_uy);
    view->ViewToCanvas(x, y, step.m_pointer.x, step.m_pointer.y);
    {
        auto lock = session->Lock();
        CTransformSession& s = *session;
        if (handles.m_moveDrag) {
            if (s.IsFreeMode()) {
                const double z = vt.GetZoom();
                // The whole offset since the press in document scale: 60 view pixels at zoom 2 are
                // 30, or -30 in a mirrored view.
                const double bx = (x - GetPressViewPoint().x) / z * (vt.IsMirrored() ? -1.0 : 1.0);
                const double by = (y - GetPressViewPoint().y) / z;
                MoveFree(s, step, s.IsToolStarted() && IsShiftHeld(), bx, by);
            } else if (s.IsCornerMode()) {
                for (TPointD& p : s.m_corners) {
                    p.x += step.m_ux;
                    p.y += step.m_uy;
                }
            } else if (s.m_lock == 0) {
                // The lock holds back moving and turning of the mesh, but a single mesh point can
                // still be dragged.
                s.TranslateMesh(step.m_ux, step.m_uy);
            }
        } else if (handles.m_rotateDrag && !(s.IsMeshMode() && s.m_lock != 0)) {
            TPointD c = s.IsFreeMode()     ? TPointD(RectCentre(s).x + s.m_moveX, RectCentre(s).y + s.m_moveY)
                        : s.IsCornerMode() ? s.GetCornerCentre()
                                           : s.GetMeshCentre();
            double cx = 0.0;
            double cy = 0.0;
            view->CanvasToView(c.x, c.y, cx, cy);
            // The angle swept around the centre by this move alone, from the previous pointer
            // position to the present one. Going from straight right to straight below the centre
            // gives a quarter turn.
            double angle = std::atan2(y - cy, x - cx) - std::atan2(y - dy - cy, x - dx - cx);
            if (angle != 0.0) {
                // A mirrored view reverses the sense of rotation, so the angle is negated before
                // it is applied in the document.
                if (vt.IsMirrored())
                    angle = -angle;
                if (s.IsFreeMode())
                    s.SetAngle(s.m_angle + angle);
                else if (s.IsCornerMode())
                    s.RotateCorners(c.x, c.y, angle);
                else
                    s.RotateMesh(c.x, c.y, angle);
            }
        } else if (handles.m_handleDrag) {
            if (s.IsFreeMode())
                DragFreeHandle(s, handles.m_handle, step.m_pointer);
            else if (s.IsCornerMode())
                DragCornerHandle(s, handles.m_handle, step);
            else
                DragMeshHandle(s, handles.m_handle, step);
        }
    }
    // Runs after the block above has let go of the session's lock.
    view->Update();
    return 0;
}

} // namespace vask
