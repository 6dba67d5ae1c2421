/*
 * Finds which handle, edge or body the pointer touches and records it for the tool input. Handle
 * and edge tests project document points into view pixels and measure there, while most area tests
 * map the pointer back into the document. The vector test fills TVectorEditState from the marked
 * objects of the current layer; the transform test picks a routine by session mode, holds the
 * session's lock meanwhile and fills TTransformHandleState. Handle numbering depends on the shape,
 * so an index means something only together with the object or mode it came from.
 */
#include "_manga/tool/handle_hit.h"

#include "_manga/canvas/manga_view.h"
#include "_manga/core/polygon.h"
#include "_manga/core/polyline.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/layer/material_list.h"
#include "_manga/layer/vector_list.h"
#include "_manga/layer/vector_object.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/canvas/transform_session.h"

#include <cmath>

namespace vask {

void TVectorEditState::Reset()
{
    *this = TVectorEditState();
}

void TVectorEditState::ClearHover()
{
    // The layer, object and handle indices, the material handle and the points saved at the start
    // of a drag survive this call; Reset() drops those too.
    m_anchorHover = m_edgeHover = m_bodyHover = m_frameMidHover = false;
    m_anchorDrag = m_transformDrag = m_picked = m_widthEdit = false;
    m_edited = m_materialStretch = false;
    m_insertX = m_insertY = 0.0;
    m_segmentIndex = -1;
}

bool TVectorEditState::IsVerticalEdgeHovered() const
{
    // The index may be left over from an earlier hover, so it counts only while the hovered flag
    // is set.
    return m_materialHandleHovered && IsVerticalEdgeHandle(m_materialHandleIndex);
}

bool TVectorEditState::IsHorizontalEdgeHovered() const
{
    return m_materialHandleHovered && IsHorizontalEdgeHandle(m_materialHandleIndex);
}

bool TVectorEditState::IsCornerHovered() const
{
    return m_materialHandleHovered && IsCornerHandle(m_materialHandleIndex);
}

void TTransformHandleState::Reset()
{
    m_handle = -1;
    m_handleDrag = m_moveDrag = m_rotateDrag = false;
}

bool TTransformHandleState::IsVerticalEdge() const
{
    // The idle index -1 matches no edge, so no separate flag is needed here.
    return IsVerticalEdgeHandle(m_handle);
}

bool TTransformHandleState::IsHorizontalEdge() const
{
    return IsHorizontalEdgeHandle(m_handle);
}

bool IsVerticalEdgeHandle(int32_t index)
{
    return index == 3 || index == 7;
}

bool IsHorizontalEdgeHandle(int32_t index)
{
    return index == 1 || index == 5;
}

bool IsCornerHandle(int32_t index)
{
    return index == 0 || index == 2 || index == 4 || index == 6;
}

bool GetCentroid(const std::vector<TPointD>& points, double& x, double& y)
{
    x = y = 0.0;
    // The outputs are zeroed before this check, so an empty list gives defined results and never
    // reaches the division. The result is the mean of the vertices, not the centre of the area:
    // (0, 0), (4, 0), (2, 6) give (2, 2).
    if (points.empty())
        return false;
    for (const TPointD& p : points) {
        x += p.x;
        y += p.y;
    }
    x /= static_cast<double>(points.size());
    y /= static_cast<double>(points.size());
    return true;
}

bool HitTestHandle(const CMangaEdit* edit, double x, double y, double px, double py, double& distance)
{
    double vx = 0.0;
    double vy = 0.0;
    edit->GetView()->CanvasToView(px, py, vx, vy);
    const double dx = x - vx;
    const double dy = y - vy;
    const double squared = dx * dx + dy * dy;
    distance = squared > 0.0 ? std::sqrt(squared) : 0.0;
    // The comparison is strict: a pointer exactly one radius away misses. The distance is written
    // on a miss too, so callers must look at the return value first.
    return distance < edit->GetSettings()->m_handleRadius;
}

namespace {

// Starting value for the nearest-handle search, far above any distance that passes the handle
// tolerance.
const double kNoHit = 99999999.0;

TPointD ToView(const CMangaEdit* edit, const TPointD& p)
{
    TPointD v;
    edit->GetView()->CanvasToView(p.x, p.y, v.x, v.y);
    return v;
}

TPointD ToDoc(const CMangaEdit* edit, double x, double y)
{
    TPointD d;
    edit->GetView()->ViewToCanvas(x, y, d.x, d.y);
    return d;
}

CMangaLayer* CurrentLayer(const CMangaEdit* edit)
{
    const CMangaDoc* doc = edit->GetDoc();
    return doc != nullptr ? doc->GetLayer(doc->GetCurrentIndex()) : nullptr;
}

// The points of a polygon followed by the midpoint of each edge (the last
// edge closing back to the first point).
std::vector<TPointD> WithEdgeMidpoints(const std::vector<TPointD>& points)
{
    std::vector<TPointD> all = points;
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        const TPointD& a = points[i];
        // The modulo joins the last point to the first. With 4 points the result holds 8, and
        // index 6 is the midpoint between points 2 and 3. Points come first and midpoints after,
        // unlike the box numbering, where they alternate.
        const TPointD& b = points[(i + 1) % n];
        all.emplace_back((a.x + b.x) / 2.0, (a.y + b.y) / 2.0);
    }
    return all;
}

// ---- vector objects ----

bool IsPictureKind(int32_t kind)
{
    return kind == 7 || kind == 8;
}

// Kinds 2, 5 and 10 by their points, 9 by its stroke points; none else.
std::vector<TPointD> GetOutlinePoints(const CVectorObject& object)
{
    if (object.GetKind() == 9) {
        std::vector<TPointD> points;
        for (const TStrokePoint& p : object.m_strokePoints)
            points.emplace_back(p.x, p.y);
        return points;
    }
    if (object.GetKind() == 2 || object.GetKind() == 5 || object.GetKind() == 10)
        return object.m_points;
    return {};
}

// A handle of one object: where it lies, its index and the hover it gives.
struct THandleCandidate {
    TPointD m_point;
    int32_t m_index;
    // Set for picture kinds: hitting such a handle reports a body hover instead of an anchor
    // hover.
    bool m_body;
    bool m_frameMid;
};

std::vector<THandleCandidate> GetHandleCandidates(const CVectorObject& object)
{
    std::vector<THandleCandidate> candidates;
    const int32_t kind = object.GetKind();
    // These kinds have a fixed number of handles computed by the object; the remaining kinds use
    // their own points, so their handle count varies.
    if (IsBoxShapeKind(kind) || IsPictureKind(kind)) {
        for (int32_t i = 0; i < CVectorObject::kHandleCount; ++i)
            candidates.push_back({object.GetHandle(i), i, IsPictureKind(kind), false});
        return candidates;
    }
    const std::vector<TPointD> points = GetOutlinePoints(object);
    const std::vector<TPointD> all = kind == 5 ? WithEdgeMidpoints(points) : points;
    // Indices past the original points are midpoints: a kind 5 object with 4 points marks 4 to 7.
    // Other kinds add nothing to the list, so the flag stays false for them.
    for (size_t i = 0; i < all.size(); ++i)
        candidates.push_back({all[i], static_cast<int32_t>(i), false, i >= points.size()});
    return candidates;
}

// The pointer near the current object's outline: edge hover with the segment
// and the nearest point.
void TestEdge(const CMangaEdit* edit, const CVectorObject& object, int32_t x, int32_t y, TVectorEditState& state)
{
    const int32_t kind = object.GetKind();
    std::vector<TPointD> outline = GetOutlinePoints(object);
    // The outline is projected before measuring, so that the distance below can be compared with a
    // radius in view pixels.
    for (TPointD& p : outline)
        p = ToView(edit, p);
    int segment = -1;
    double fx = 0.0;
    double fy = 0.0;
    const double distance = GetNearestPointOnPolyline(outline, kind == 2 || kind == 5, x, y, segment, fx, fy);
    // Segment starts at -1, so a search that finds none leaves the hover untouched. Box and
    // picture kinds arrive here with an empty outline.
    if (segment < 0 || distance >= edit->GetSettings()->m_handleRadius)
        return;
    state.m_edgeHover = true;
    state.m_segmentIndex = segment;
    // The nearest point was found in view pixels and has to go back to document coordinates before
    // a vertex can be inserted there.
    const TPointD insert = ToDoc(edit, fx, fy);
    state.m_insertX = insert.x;
    state.m_insertY = insert.y;
}

bool ContainsPoint(const CVectorObject& object, const TPointD& p)
{
    const int32_t kind = object.GetKind();
    if (IsBoxShapeKind(kind) || IsPictureKind(kind)) {
        const TRect r = object.GetBoundingRect();
        // Left and top edges belong to the box, right and bottom do not: x = 10 with w = 5 covers
        // 10 up to but not including 15.
        return p.x >= r.x && p.y >= r.y && p.x < r.x + r.w && p.y < r.y + r.h;
    }
    if (kind == 2 || kind == 5)
        return PointInConvexPolygon(object.m_points, p.x, p.y) == 1;
    // Kinds 9 and 10 have no body, so they can be hovered only by a point or, when current, by
    // their outline.
    return false;
}

// The topmost visible object under the pointer decides: when it is
// selected, its body is hovered.
bool IsSelectedBodyHit(const CMangaEdit* edit, const CVectorList& list, int32_t x, int32_t y)
{
    const TPointD p = ToDoc(edit, x, y);
    for (int32_t i = list.GetCount() - 1; i >= 0; --i) {
        const CVectorObject* object = list.GetItem(i);
        if (object->IsVisible() && ContainsPoint(*object, p))
            return list.IsMarked(i);
    }
    return false;
}

int32_t CountMarked(const CVectorList& list)
{
    int32_t count = 0;
    // Hidden objects count too if they are marked, although the handle test skips them.
    for (int32_t i = 0; i < list.GetCount(); ++i)
        count += list.IsMarked(i) ? 1 : 0;
    return count;
}

// ---- free transform ----

// The last of the points the pointer hits: 0, with the handle and the press
// point in the state; -1 for none.
int32_t HitLastHandle(const CMangaEdit* edit, const std::vector<TPointD>& points, int32_t x, int32_t y,
                      TTransformHandleState& state)
{
    // On a miss the state keeps its former contents, which is why HitCorners() and HitMesh() set
    // the handle to -1 before calling.
    int32_t result = -1;
    for (size_t i = 0; i < points.size(); ++i) {
        double distance = 0.0;
        if (!HitTestHandle(edit, x, y, points[i].x, points[i].y, distance))
            continue;
        result = 0;
        // The loop does not stop at a hit, so where handles overlap the highest index wins.
        state.m_handle = static_cast<int32_t>(i);
        state.m_pressX = x;
        state.m_pressY = y;
    }
    return result;
}

int32_t HitFreeFrame(const CMangaEdit* edit, CTransformSession& session, int32_t x, int32_t y,
                     TTransformHandleState& state, bool pressing)
{
    std::vector<TPointD> frame;
    // The frame is given by its centre, so scaling grows it evenly to both sides. With x = 10,
    // width 20, move 5 and scale 2 the centre is 25 and the width 40.
    SetRectWithMidpoints(frame, session.m_rectX + session.m_rectW / 2.0 + session.m_moveX,
                         session.m_rectY + session.m_rectH / 2.0 + session.m_moveY, session.m_rectW * session.m_scaleX,
                         session.m_rectH * session.m_scaleY, session.m_angle);
    int32_t result = -1;
    if (!session.IsToolStarted())
        result = HitLastHandle(edit, frame, x, y, state);
    if (pressing) {
        // HitTestTransformHandles() already holds this lock when it calls in, so Lock() must allow
        // nesting on one thread.
        auto lock = session.Lock();
        // The outline is kept in document coordinates and is stored on every press, whatever the
        // press hits.
        session.m_dragOutline = frame;
    }
    if (result != -1)
        return result;
    std::vector<TPointD> outline;
    for (const TPointD& p : frame)
        outline.push_back(ToView(edit, p));
    // The condition groups as (started or inside) ? 1 : 2. Once the tool has started, handles are
    // skipped above and every position counts as a move.
    return session.IsToolStarted() || PointInConvexPolygon(outline, x, y) == 1 ? 1 : 2;
}

int32_t HitCorners(const CMangaEdit* edit, const CTransformSession& session, int32_t x, int32_t y,
                   TTransformHandleState& state)
{
    const std::vector<TPointD> corners(session.m_corners, session.m_corners + 4);
    state.m_handle = -1;
    // Here handles 0 to 3 are the corners and 4 to 7 the midpoints; 5 lies between corners 1 and
    // 2. Code reading the index must not apply the box numbering to it.
    const int32_t result = HitLastHandle(edit, WithEdgeMidpoints(corners), x, y, state);
    if (result != -1)
        return result;
    const TPointD p = ToDoc(edit, x, y);
    const int inside = PointInConvexPolygon(corners, p.x, p.y);
    // A polygon result other than 1 or -1 counts as no hit rather than as a rotation.
    return inside == 1 ? 1 : inside == -1 ? 2 : -1;
}

int32_t HitMesh(const CMangaEdit* edit, const CTransformSession& session, int32_t x, int32_t y,
                TTransformHandleState& state)
{
    state.m_handle = -1;
    if (HitLastHandle(edit, session.m_mesh, x, y, state) == 0)
        return 0;
    const int32_t columns = session.m_meshColumns;
    const int32_t rows = session.m_meshRows;
    // A single row encloses no cell, and the size check keeps the indexing below within the mesh
    // when the column and row counts do not match the stored points.
    if (rows < 2 || static_cast<size_t>(columns) * static_cast<size_t>(rows) > session.m_mesh.size())
        return 2;
    const TPointD p = ToDoc(edit, x, y);
    // Points are stored row by row: with 4 columns, column 1 of row 2 is element 9.
    auto at = [&](int32_t c, int32_t r) { return session.m_mesh[static_cast<size_t>(c + r * columns)]; };
    for (int32_t r = 1; r < rows; ++r) {
        for (int32_t c = 0; c + 1 < columns; ++c) {
            // The four corners go round the cell in order; listing them row by row would make the
            // polygon cross itself.
            const std::vector<TPointD> cell = {at(c, r - 1), at(c + 1, r - 1), at(c + 1, r), at(c, r)};
            if (PointInConvexPolygon(cell, p.x, p.y) == 1)
                return 1;
        }
    }
    return 2;
}

} // namespace

bool IsBoxShapeKind(int32_t kind)
{
    return kind == 1 || kind == 3 || kind == 6 || kind == 12;
}

int32_t HitTestMaterialHandle(const CMangaEdit* edit, int32_t x, int32_t y)
{
    const CMangaLayer* layer = CurrentLayer(edit);
    if (layer == nullptr)
        return -1;
    const CMaterialList& list = layer->GetMaterials();
    const CMaterialItem* item = list.GetItem(list.m_current);
    if (item == nullptr)
        return -1;
    // A frame polygon with n points returns n + i for the midpoint after point i; other items use
    // the handles they supply themselves.
    const std::vector<TPointD> handles = item->m_type == CMaterialItem::TYPE_FRAME_POLYGON
                                             ? WithEdgeMidpoints(item->m_param.m_polygon)
                                             : item->GetHandles();
    for (size_t i = 0; i < handles.size(); ++i) {
        double distance = 0.0;
        // Item handles are relative to the layer, so its offset is added before projecting. The
        // first hit is returned, so at an overlap the lowest index wins.
        if (HitTestHandle(edit, x, y, handles[i].x + layer->GetOfsX(), handles[i].y + layer->GetOfsY(), distance))
            return static_cast<int32_t>(i);
    }
    return -1;
}

bool HitTestVectorHandles(const CMangaEdit* edit, int32_t x, int32_t y, TVectorEditState& state)
{
    // Cleared before the early return, so that leaving a vector layer leaves no hover behind. The
    // handle index is not cleared and is meaningful only with a valid object index.
    state.m_layerIndex = state.m_objectIndex = -1;
    state.m_anchorHover = state.m_edgeHover = state.m_bodyHover = state.m_frameMidHover = false;
    CMangaLayer* layer = CurrentLayer(edit);
    if (layer == nullptr || !layer->IsVector())
        return false;
    const CVectorList& list = layer->GetVectorList();
    double best = kNoHit;
    for (int32_t i = list.GetCount() - 1; i >= 0; --i) {
        const CVectorObject* object = list.GetItem(i);
        if (!list.IsMarked(i) || !object->IsVisible())
            continue;
        for (const THandleCandidate& c : GetHandleCandidates(*object)) {
            double distance = 0.0;
            // The best distance is shared by all objects, so the nearest handle wins across the
            // whole selection. On a tie the object later in the list, visited first, keeps the
            // hit.
            if (!HitTestHandle(edit, x, y, c.m_point.x, c.m_point.y, distance) || distance >= best)
                continue;
            best = distance;
            state.m_layerIndex = edit->GetDoc()->GetCurrentIndex();
            state.m_objectIndex = i;
            state.m_handleIndex = c.m_index;
            state.m_anchorHover = !c.m_body;
            state.m_bodyHover = c.m_body;
            state.m_frameMidHover = c.m_frameMid;
        }
        // Only the current object offers its edges, and only if it passed the marked and visible
        // check above.
        if (i == list.m_current)
            TestEdge(edit, *object, x, y, state);
    }
    if (!state.m_anchorHover) {
        // This body hit leaves the object index as it was, so a body hover can come with -1. An
        // edge hover may stay set beside it.
        state.m_bodyHover = state.m_bodyHover || IsSelectedBodyHit(edit, list, x, y);
    } else {
        // A handle takes precedence over the edge it lies on; otherwise a press on a vertex would
        // count as both.
        state.m_edgeHover = false;
        // With several objects selected, a handle stands for the body of the whole selection, so
        // no single vertex can be grabbed.
        if (CountMarked(list) > 1) {
            state.m_anchorHover = false;
            state.m_bodyHover = true;
        }
    }
    return state.m_anchorHover || state.m_edgeHover || state.m_bodyHover;
}

int32_t HitTestTransformHandles(CMangaEdit* edit, int32_t x, int32_t y, TTransformHandleState& state, bool pressing)
{
    state.m_handleDrag = state.m_moveDrag = state.m_rotateDrag = false;
    CTransformSession* session = edit->GetView()->GetTransformSession();
    int32_t result = -1;
    if (session != nullptr && session->IsActive()) {
        // Held through the test and PushState(), so the recorded state is the one that was tested.
        auto lock = session->Lock();
        // Holding Ctrl in a free mode switches to the corner test, so the same pointer position
        // can yield a different handle index.
        if (session->m_mode == TRANSFORM_CORNER || (session->IsFreeMode() && edit->GetKeyQuery()->IsCtrlKey()))
            result = HitCorners(edit, *session, x, y, state);
        else if (session->IsFreeMode())
            result = HitFreeFrame(edit, *session, x, y, state, pressing);
        else if (session->m_mode == TRANSFORM_MESH)
            result = HitMesh(edit, *session, x, y, state);
        if (pressing)
            session->PushState();
    }
    // Stored even when it is -1, so that an earlier hit does not outlive the transform.
    edit->SetTransformHit(result);
    return result;
}

} // namespace vask
