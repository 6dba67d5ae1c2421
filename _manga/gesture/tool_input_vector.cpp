// The path tool on vector layers: anchors added, moved and removed, the
// corners and edges of box objects dragged, line and stroke objects bent or
// stretched by one of their points. Every change is recorded at the press
// with the object as it was.
#include "_manga/canvas/manga_view.h"
#include "_manga/ruler/snap_ruler.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/document/manga_doc.h"
#include "_manga/edit/layer_refresh.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/vector_list.h"
#include "_manga/layer/vector_object.h"
#include "_manga/tool/handle_hit.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/tool/tool_input.h"
#include "_manga/tool/tool_input_flags.h"
#include "_manga/brush/tool_state.h"
#include "_manga/undo/manga_undo.h"

#include <algorithm>
#include <cmath>

namespace vask {

namespace {

// Only the kinds that need their own treatment here have a name; rectangular kinds are recognised
// by IsBoxShapeKind instead.
enum : int32_t { kPoly = 2, kFrame = 5, kStroke = 9, kLine = 10 };

// These kinds keep their vertices in m_points. A stroke is left out because its points also carry
// a width and are stored in m_strokePoints.
bool IsPointListKind(int32_t kind)
{
    return kind == kPoly || kind == kFrame || kind == kLine;
}

int32_t GetPointCount(const CVectorObject& object)
{
    return static_cast<int32_t>(object.GetKind() == kStroke ? object.m_strokePoints.size() : object.m_points.size());
}

// The fewest points a kind keeps when a vertex is removed (0: no vertices).
size_t GetMinimumPoints(int32_t kind)
{
    // A polygon or frame stays at least a triangle and a line or stroke keeps two ends. The 0 for
    // other kinds also makes PressAddAnchor and PressRemoveAnchor refuse them.
    if (kind == kPoly || kind == kFrame)
        return 3;
    return kind == kStroke || kind == kLine ? 2 : 0;
}

// k must be a valid index; the callers check it against GetPointCount first.
TPointD GetPoint(const CVectorObject& object, int32_t k)
{
    if (object.GetKind() == kStroke)
        return TPointD{object.m_strokePoints[k].x, object.m_strokePoints[k].y};
    return object.m_points[k];
}

void SetPoint(CVectorObject& object, int32_t k, const TPointD& p)
{
    // Only the position is written, so a stroke point keeps its width when it is moved.
    if (object.GetKind() == kStroke) {
        object.m_strokePoints[k].x = p.x;
        object.m_strokePoints[k].y = p.y;
    } else {
        object.m_points[k] = p;
    }
}

// The point after the segment's first point: a new stroke point takes the
// mean width of its neighbours; the closing segment of a polygon appends.
void InsertAnchor(CVectorObject& object, int32_t segment, const TPointD& p)
{
    const int32_t n = GetPointCount(object);
    // With 4 points, segment 1 inserts at index 2, and the closing segment 3 gives index 4, which
    // is the end of the list.
    const int32_t at = std::min(segment + 1, n);
    if (object.GetKind() == kStroke) {
        // Widths of 0.4 and 0.8 give 0.6. The second index is held at the last point, so a segment
        // index naming the last point uses that point's width twice.
        const double width = (object.m_strokePoints[segment].m_value +
                              object.m_strokePoints[std::min(segment + 1, n - 1)].m_value) / 2.0;
        object.m_strokePoints.insert(object.m_strokePoints.begin() + at, TStrokePoint{p.x, p.y, width});
    } else {
        object.m_points.insert(object.m_points.begin() + at, p);
    }
}

void RemoveAnchor(CVectorObject& object, int32_t k)
{
    if (object.GetKind() == kStroke)
        object.m_strokePoints.erase(object.m_strokePoints.begin() + k);
    else
        object.m_points.erase(object.m_points.begin() + k);
}

// Turns about the origin by an angle in radians: (1, 0) turned by half of pi gives (0, 1).
// StretchPoints therefore subtracts the fixed end first and adds it back afterwards.
TPointD RotatePoint(const TPointD& p, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return TPointD{c * p.x - s * p.y, s * p.x + c * p.y};
}

// Grabbed inner point n moved to p: the inner points follow by a sine weight
// rising to n and falling after it; the ends stay.
void BendPoints(CVectorObject& object, const std::vector<TPointD>& orig, int32_t n, const TPointD& p)
{
    const int32_t count = static_cast<int32_t>(orig.size());
    // Measured from the points at the press, not from the object's present ones, so repeated drag
    // events do not add up.
    const TPointD d{p.x - orig[n].x, p.y - orig[n].y};
    for (int32_t k = 1; k < count - 1; ++k) {
        // With 5 points and n = 2 the weights are 0.71 for point 1, 1 for point 2 and 0.87 for
        // point 3. A drag by (10, 0) thus moves them by about 7.1, 10 and 8.7, while points 0 and
        // 4 are not visited.
        double w = 1.0;
        if (k < n)
            w = std::sin(static_cast<double>(k) / n * M_PI / 2.0);
        else if (k > n)
            w = std::sin((1.0 - static_cast<double>(k - n) / (count - n)) * M_PI / 2.0);
        SetPoint(object, k, TPointD{orig[k].x + w * d.x, orig[k].y + w * d.y});
    }
}

// Grabbed end n moved to p: every point stretched along the line from the
// other end and turned with it, so that the end lands on p.
void StretchPoints(CVectorObject& object, const std::vector<TPointD>& orig, int32_t n, const TPointD& p)
{
    const int32_t last = static_cast<int32_t>(orig.size()) - 1;
    // The fixed end is the one opposite the grabbed end: the last point for n = 0, otherwise point
    // 0.
    const TPointD a = orig[n == 0 ? last : 0];
    const double l0 = std::hypot(orig[n].x - a.x, orig[n].y - a.y);
    const double l1 = std::hypot(p.x - a.x, p.y - a.y);
    const double g0 = std::atan2(orig[n].y - a.y, orig[n].x - a.x);
    const double g1 = std::atan2(p.y - a.y, p.x - a.x);
    // A zero length would make the division impossible or the angle meaningless, so the points are
    // then flattened to no extent along the line.
    const double scale = l0 == 0.0 || l1 == 0.0 ? 0.0 : l1 / l0;
    for (int32_t k = 0; k <= last; ++k) {
        // Each point is turned onto the x axis, scaled along it and turned to the new direction;
        // its distance across the line stays. With the fixed end at (0, 0) and the grabbed end
        // going from (10, 0) to (0, 20), the scale is 2 and a point at (5, 2) goes over (10, 2) to
        // (-2, 10).
        TPointD q = RotatePoint(TPointD{orig[k].x - a.x, orig[k].y - a.y}, -g0);
        q.x *= scale;
        q = RotatePoint(q, g1);
        SetPoint(object, k, TPointD{a.x + q.x, a.y + q.y});
    }
}

} // namespace

// Gives null without a current layer or on one that is not a vector layer. The press, drag and
// release steps each look the object up anew instead of keeping the pointer between events, and
// test it for null.
CVectorObject* CMangaToolInput::GetCurrentVectorObject() const
{
    const CMangaDoc* doc = m_owner->GetDoc();
    CMangaLayer* layer = doc->GetLayer(doc->GetCurrentIndex());
    if (layer == nullptr || !layer->IsVector())
        return nullptr;
    CVectorList& list = layer->GetVectorList();
    return list.GetItem(list.m_current);
}

void CMangaToolInput::RedrawVectorEdit()
{
    const CMangaDoc* doc = m_owner->GetDoc();
    // The layer is updated before the view is invalidated, so that the redraw finds the changed
    // shape.
    if (CMangaLayer* layer = doc->GetLayer(doc->GetCurrentIndex()))
        layer->UpdateVector();
    m_owner->GetView()->InvalidateAll();
    m_owner->GetView()->Update();
}

// Returns 0 even after a change; the flags for an anchor or transform drag come from
// ReleaseVectorEdit.
uint32_t CMangaToolInput::PressVectorEdit(int32_t button, bool canEdit)
{
    CVectorObject* object = GetCurrentVectorObject();
    if (!canEdit || button != 1 || object == nullptr || !m_owner->GetToolState()->IsPathTool())
        return 0;
    // Comes before the hover test because adding works on a hovered edge, not an anchor. It clears
    // m_anchorHover when it acts, so the press that adds a point goes no further than the test
    // below.
    PressAddAnchor(*object);
    TVectorEditState& vector = m_owner->GetVectorEditState();
    const CMangaDoc* doc = m_owner->GetDoc();
    const int32_t current = doc->GetLayer(doc->GetCurrentIndex())->GetVectorList().m_current;
    // The hovered handle may belong to another object of the list; its index would be wrong for
    // the current one.
    if (!vector.m_anchorHover || vector.m_objectIndex != current)
        return 0;
    PressMoveAnchor(*object);
    PressRemoveAnchor(*object);
    PressTransformObject(*object);
    return 0;
}

void CMangaToolInput::PressAddAnchor(CVectorObject& object)
{
    const CToolState* state = m_owner->GetToolState();
    const bool turned = m_owner->GetView()->GetViewTransform()->IsRotatedOrMirrored();
    TVectorEditState& vector = m_owner->GetVectorEditState();
    // Shift adds a point only while the view is neither rotated nor mirrored. Sub-kind 2 of the
    // path tool adds in any view and without a key.
    if (!(IsShiftHeld() && !turned) && !state->IsPathSub2())
        return;
    if (!vector.m_edgeHover)
        return;
    const int32_t n = GetPointCount(object);
    // A segment index outside the object, or a kind without vertices, leaves the object and the
    // undo list untouched; the hover is cleared in either case.
    if (vector.m_segmentIndex >= 0 && vector.m_segmentIndex < n && GetMinimumPoints(object.GetKind()) > 0) {
        const CMangaDoc* doc = m_owner->GetDoc();
        const int32_t layer = doc->GetCurrentIndex();
        m_owner->GetUndo()->PushVector(object, layer, doc->GetLayer(layer)->GetVectorList().m_current, "Anchor (Add)");
        InsertAnchor(object, vector.m_segmentIndex, TPointD{vector.m_insertX, vector.m_insertY});
        vector.m_edited = true;
    }
    vector.m_anchorHover = false;
    vector.m_edgeHover = false;
    RedrawVectorEdit();
}

void CMangaToolInput::PressMoveAnchor(CVectorObject& object)
{
    TVectorEditState& vector = m_owner->GetVectorEditState();
    if (!m_owner->GetToolState()->IsPathObjectMode() || !KeysAllowDrawing())
        return;
    const int32_t h = vector.m_handleIndex;
    const int32_t n = GetPointCount(object);
    const char* caption = "Anchor (Move)";
    if (IsBoxShapeKind(object.GetKind())) {
        const TRect& r = object.m_rect;
        // Kept as left, top, right and bottom instead of a size, so that DragBoxHandle can move
        // one edge alone: x = 10 with a width of 30 is stored as 10 and 40.
        vector.m_startRect[0] = r.x;
        vector.m_startRect[1] = r.y;
        vector.m_startRect[2] = r.x + r.w;
        vector.m_startRect[3] = r.y + r.h;
        caption = "Anchor (Rect)";
    } else if (IsPointListKind(object.GetKind()) && h >= 0 && h < 2 * n) {
        // Handles 0 to n - 1 are vertices, n to 2n - 1 the edges that start at vertex h - n. With
        // 4 points, handle 6 is the edge from point 2 to 3 and handle 7 the closing edge from 3 to
        // 0.
        const TPointD a = object.m_points[h % n];
        const TPointD b = object.m_points[(h + 1) % n];
        vector.m_startA[0] = static_cast<int32_t>(std::lround(a.x));
        vector.m_startA[1] = static_cast<int32_t>(std::lround(a.y));
        vector.m_startB[0] = static_cast<int32_t>(std::lround(b.x));
        vector.m_startB[1] = static_cast<int32_t>(std::lround(b.y));
    }
    vector.m_anchorDrag = true;
    CMangaDoc* doc = m_owner->GetDoc();
    doc->SetVectorHandleHighlight(true, h);
    RedrawVectorEdit();
    const int32_t layer = doc->GetCurrentIndex();
    // DragAnchor writes straight into the object, so the entry has to be made before the first
    // drag event; this one entry then covers the whole drag.
    m_owner->GetUndo()->PushVector(object, layer, doc->GetLayer(layer)->GetVectorList().m_current, caption);
    vector.m_edited = true;
}

void CMangaToolInput::PressRemoveAnchor(CVectorObject& object)
{
    const CToolState* state = m_owner->GetToolState();
    if (!(IsCtrlHeld() && state->IsPathTool()) && !state->IsPathSub3())
        return;
    const size_t minimum = GetMinimumPoints(object.GetKind());
    const int32_t n = GetPointCount(object);
    TVectorEditState& vector = m_owner->GetVectorEditState();
    const int32_t h = vector.m_handleIndex;
    // The count must be above the minimum before the removal, so a triangle cannot lose a vertex.
    // Edge handles, numbered from n upwards, are refused too.
    if (minimum == 0 || static_cast<size_t>(n) <= minimum || h < 0 || h >= n)
        return;
    const CMangaDoc* doc = m_owner->GetDoc();
    const int32_t layer = doc->GetCurrentIndex();
    m_owner->GetUndo()->PushVector(object, layer, doc->GetLayer(layer)->GetVectorList().m_current, "Remove Vertex");
    RemoveAnchor(object, h);
    RedrawVectorEdit();
    vector.m_edited = true;
}

// Sub-kind 4 bends or stretches a line or stroke object by the grabbed
// point; with Shift a stroke object's point has its width edited instead.
void CMangaToolInput::PressTransformObject(CVectorObject& object)
{
    const int32_t kind = object.GetKind();
    if (!m_owner->GetToolState()->IsPathSub4() || (kind != kStroke && kind != kLine))
        return;
    TVectorEditState& vector = m_owner->GetVectorEditState();
    // Exactly one of the two flags is set; DragVectorEdit chooses between editing the width and
    // moving the points by them.
    if (kind == kStroke && IsShiftHeld())
        vector.m_widthEdit = true;
    else
        vector.m_transformDrag = true;
    const CMangaDoc* doc = m_owner->GetDoc();
    const int32_t layer = doc->GetCurrentIndex();
    m_owner->GetUndo()->PushVector(object, layer, doc->GetLayer(layer)->GetVectorList().m_current,
                                   kind == kStroke ? "Transform (Stroke)" : "Transform (Line)");
    // The positions at the press are the base for the whole drag. Points of an earlier gesture are
    // dropped first, because DragVectorEdit refuses a list whose length differs from the object's
    // point count.
    vector.m_startPoints.clear();
    for (int32_t k = 0; k < GetPointCount(object); ++k)
        vector.m_startPoints.push_back(GetPoint(object, k));
    vector.m_edited = true;
}

uint32_t CMangaToolInput::DragAnchor()
{
    CVectorObject* object = GetCurrentVectorObject();
    const TVectorEditState& vector = m_owner->GetVectorEditState();
    if (object == nullptr)
        return 0;
    const TPointD cur = m_snapDocPoint;
    // The cast cuts towards zero, so 3.8 becomes 3 and -3.8 becomes -3. With Shift only the larger
    // offset counts, and on a tie, such as 5 and 5, the vertical one stays.
    int32_t dx = static_cast<int32_t>(cur.x - m_snapPressDocPoint.x);
    int32_t dy = static_cast<int32_t>(cur.y - m_snapPressDocPoint.y);
    if (IsShiftHeld()) {
        if (std::abs(dy) < std::abs(dx))
            dy = 0;
        else
            dx = 0;
    }
    const int32_t h = vector.m_handleIndex;
    const int32_t n = GetPointCount(*object);
    if (IsBoxShapeKind(object->GetKind())) {
        DragBoxHandle(*object, h, cur);
    } else if (IsPointListKind(object->GetKind()) && h >= 0 && h < 2 * n) {
        if (h >= n) {
            // Both ends of the edge get the same offset from their rounded places at the press, so
            // the edge keeps its length and direction and does not drift over many events.
            object->m_points[h % n] = TPointD{static_cast<double>(vector.m_startA[0] + dx),
                                              static_cast<double>(vector.m_startA[1] + dy)};
            object->m_points[(h + 1) % n] = TPointD{static_cast<double>(vector.m_startB[0] + dx),
                                                    static_cast<double>(vector.m_startB[1] + dy)};
        } else if (IsShiftHeld()) {
            // With Shift the vertex moves from its start by the offset left on one axis; without
            // it the vertex simply takes the snapped pointer position.
            object->m_points[h] = TPointD{static_cast<double>(vector.m_startA[0] + dx),
                                          static_cast<double>(vector.m_startA[1] + dy)};
        } else {
            object->m_points[h] = cur;
        }
    } else if (object->GetKind() == kStroke && h >= 0 && h < n) {
        // A stroke point follows the unsnapped pointer when the ruler is off, unlike the vertices
        // above, which take the snap point in either case.
        SetPoint(*object, h, m_owner->GetDoc()->GetSnapRuler()->IsOff() ? m_docPoint : cur);
    }
    m_owner->GetView()->InvalidateAll();
    m_owner->GetView()->Update();
    return 0;
}

// The corner or edge of handle h (clockwise from the top-left corner) takes
// the point; the rest keep their place at the press.
void CMangaToolInput::DragBoxHandle(CVectorObject& object, int32_t h, const TPointD& p)
{
    const double* start = m_owner->GetVectorEditState().m_startRect;
    double left = start[0];
    double top = start[1];
    double right = start[2];
    double bottom = start[3];
    // Even handles are corners and set two edges, odd ones are sides and set one. Handle 0 sets
    // left and top, handle 3 only right.
    if (h == 0 || h == 6 || h == 7)
        left = p.x;
    if (h == 2 || h == 3 || h == 4)
        right = p.x;
    if (h == 0 || h == 1 || h == 2)
        top = p.y;
    if (h == 4 || h == 5 || h == 6)
        bottom = p.y;
    const int32_t x = static_cast<int32_t>(left);
    const int32_t y = static_cast<int32_t>(top);
    TRect r(x, y, static_cast<int32_t>(right) - x, static_cast<int32_t>(bottom) - y);
    // An edge dragged past the opposite one gives a negative size, which is turned round. With
    // edges at 10 and 40 and the left one dragged to 60, x = 60 and w = -20 become x = 40 and w =
    // 20. The edges of the press are unchanged, so dragging back restores the old shape.
    if (r.w < 0) {
        r.x += r.w;
        r.w = -r.w;
    }
    if (r.h < 0) {
        r.y += r.h;
        r.h = -r.h;
    }
    object.m_rect = r;
}

uint32_t CMangaToolInput::DragVectorEdit()
{
    CVectorObject* object = GetCurrentVectorObject();
    const TVectorEditState& vector = m_owner->GetVectorEditState();
    if (object == nullptr || vector.m_startPoints.empty())
        return 0;
    const int32_t n = vector.m_handleIndex;
    const int32_t count = GetPointCount(*object);
    // The start list and the object must still have the same number of points, since the bend and
    // stretch below use the indices of one for the other.
    if (n < 0 || n >= count || static_cast<int32_t>(vector.m_startPoints.size()) != count)
        return 0;
    if (vector.m_widthEdit && object->GetKind() == kStroke) {
        double& width = object->m_strokePoints[n].m_value;
        // Works step by step on the present width, not from the press: a delta of 25 adds 0.25,
        // and 0.9 then stops at 1. The key test below comes after this branch, because a width
        // edit is begun with Shift.
        width = std::max(0.0, std::min(1.0, width + m_deltaX / 100.0));
        m_owner->GetView()->Update();
        return 0;
    }
    // A held key suspends the bend or stretch. As the shape is computed from the start points, it
    // goes on at the pointer once the key is released.
    if (!vector.m_transformDrag || !IsNoKeyHeld())
        return 0;
    const TPointD p = m_owner->GetDoc()->GetSnapRuler()->IsOff() ? m_docPoint : m_snapDocPoint;
    // An inner point bends the object and leaves its ends in place; an end point stretches and
    // turns the whole object about the other end.
    if (n > 0 && n < count - 1)
        BendPoints(*object, vector.m_startPoints, n, p);
    else
        StretchPoints(*object, vector.m_startPoints, n, p);
    m_owner->GetView()->InvalidateAll();
    m_owner->GetView()->Update();
    return 0;
}

uint32_t CMangaToolInput::ReleaseVectorEdit(double x, double y)
{
    TVectorEditState& vector = m_owner->GetVectorEditState();
    CVectorObject* object = GetCurrentVectorObject();
    if (!(vector.m_anchorDrag || vector.m_transformDrag || vector.m_widthEdit) || object == nullptr)
        return 0;
    CMangaDoc* doc = m_owner->GetDoc();
    doc->SetVectorHandleHighlight(false, -1);
    // The drag steps change the object and redraw the view without updating the layer, so this is
    // done once here, when the shape is final.
    UpdateVectorLayer(m_owner, doc->GetLayer(doc->GetCurrentIndex()), object);
    m_owner->GetView()->Update();
    // The drag flags are cleared before the hit test, which gets the same state and looks for the
    // handle now under the pointer.
    vector.m_anchorDrag = vector.m_transformDrag = vector.m_widthEdit = false;
    HitTestVectorHandles(m_owner, static_cast<int32_t>(x), static_cast<int32_t>(y), vector);
    return kToolFlagLayer | kToolFlagObject | kToolFlagNavi;
}

} // namespace vask
