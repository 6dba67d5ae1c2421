/*
 * Places the viewer from a target, a distance and angles, turns world points into camera space and
 * then into image points, and draws a scene's wireframe with them. DrawScene sets the view
 * rectangle, draws the horizon, sorts the objects by depth and hands each to DrawObject and, with
 * shadowing on, DrawObjectShadow. For the current object DrawObject also gathers marker edges and
 * vanishing data. HitTest uses the same matrices and Project, so a click meets what was drawn.
 * Project reads values that SetViewRect stores, so that must run first, and UpdateEye after a
 * change to target, distance, rx or ry.
 */
#include "_manga/perspective/camera_3d.h"

#include "_manga/core/maths.h"
#include "_manga/core/polyline.h"
#include "_manga/pixel/blend.h"
#include "_manga/raster/line_draw.h"
#include "_manga/raster/polygon_raster.h"

#include <cmath>
#include <utility>

namespace vask {

namespace {

// Stands in for infinity: the horizon's sample point, the stage's sort depth and the starting
// depth of HitTest, so real depths have to stay below it.
const double kFar = 999999999.9;
const uint32_t kWhite = 0xFFFFFFFFu;
const uint32_t kBlack = 0xFF000000u;
// Faded objects of the guide: their colour towards white.
const uint32_t kDimOpacity = 196;
const uint32_t kDimShadowOpacity = 128;
const uint32_t kTenthLineOpacity = 32;
const uint8_t kHorizonOpacity = 96;
// Marker pixels of this colour are transparent.
const uint32_t kMarkerKey = 0xFF0000FFu;
// More guide lines than this are not told apart on a face.
const int32_t kMaxDivisionLines = 100;

uint32_t BlendTowards(uint32_t color, uint32_t towards, uint32_t opacity)
{
    BlendNormalProtect32(color, towards, opacity);
    return color;
}

double AngleOf(const TPointD& a, const TPointD& b)
{
    return Atan2(b.y - a.y, b.x - a.x);
}

// One edge of a face on which a size marker sits.
struct THandle {
    // p stays at the zero point until Set is called, and DrawObject reads that as "no marker".
    TPoint3D p;
    TPoint3D q;

    void Set(const TPoint3D& p_, const TPoint3D& q_)
    {
        p = p_;
        q = q_;
    }
};

// The handles a current object's quad gives, taken before culling.
void TakeHandles(const C3DObject& object, int32_t faceIndex, const TPoint3D s[4], THandle& width,
                 THandle& height, THandle& depth)
{
    // The corner order gives the edges their meaning: on a box, s0-s1 of face 0 is the width,
    // s1-s2 the depth, and s0-s1 of face 1 the height. Planes, roofs and stairways give no height,
    // so that handle stays unset. Building an object's faces in another order would move its
    // markers.
    switch (object.m_kind) {
    case C3DObject::KIND_BOX:
        if (faceIndex == 0) {
            width.Set(s[0], s[1]);
            depth.Set(s[1], s[2]);
        } else if (faceIndex == 1) {
            height.Set(s[0], s[1]);
        }
        break;
    case C3DObject::KIND_PLANE:
        width.Set(s[0], s[1]);
        depth.Set(s[1], s[2]);
        break;
    case C3DObject::KIND_ROOF:
    case C3DObject::KIND_STAIRWAY:
        if (faceIndex == 1) {
            width.Set(s[0], s[1]);
            depth.Set(s[1], s[2]);
        }
        break;
    default:
        break;
    }
}

// Kinds whose faces DrawObject may drop by winding when m_culling is on. Planes and stairways are
// not among them, so their faces are drawn from both sides.
bool IsCulledKind(int32_t kind)
{
    return kind == C3DObject::KIND_BOX || kind == C3DObject::KIND_ROOF || kind == C3DObject::KIND_MESH;
}

// The z of (b - a) x (c - b) for points of the image plane.
double EdgeSide(const TPointD& r, const TPointD& a, const TPointD& b)
{
    // With all points at z = 0 the normal has only a z part, whose sign tells the side. For r (0,
    // 0), a (1, 0) and b (1, 1) it is 1; with a and b swapped it is -1.
    TPoint3D normal;
    normal.SetTriangleNormal(TPoint3D(r.x, r.y, 0.0), TPoint3D(a.x, a.y, 0.0), TPoint3D(b.x, b.y, 0.0));
    return normal.z;
}

// The point lies inside the projected face: every edge on the same side.
bool IsInsideFace(const TPointD points[4], int32_t count, const TPointD& r)
{
    // Each edge can clear a flag, so either winding counts as inside; faces are tested from front
    // and back alike. A point exactly on an edge gives 0, clears both flags and is outside. The
    // test fits convex faces, and count must not be 0, or the untouched flags would report a hit.
    bool negative = true;
    bool positive = true;
    for (int32_t i = 0; i < count; ++i) {
        const double side = EdgeSide(r, points[i], points[(i + 1) % count]);
        negative = negative && side < 0.0;
        positive = positive && side > 0.0;
    }
    return negative || positive;
}

} // namespace

int32_t DominantAxis(const TPoint3D& a, const TPoint3D& b)
{
    const double dx = std::fabs(a.x - b.x);
    const double dy = std::fabs(a.y - b.y);
    const double dz = std::fabs(a.z - b.z);
    if (dx > dy && dx > dz)
        return 0;
    if (dx < dy && dy > dz)
        return 1;
    return 2;
}

int32_t ThirdAxis(int32_t a, int32_t b)
{
    if ((a == 0 && b == 1) || (a == 1 && b == 0))
        return 2;
    if ((a == 1 && b == 2) || (a == 2 && b == 1))
        return 0;
    return 1;
}

C3DCamera::C3DCamera()
{
    Reset();
}

C3DCamera& C3DCamera::operator=(const C3DCamera& other)
{
    // The diagonal, focal factor and roll are not copied; the next SetViewRect derives them from
    // the copied angles.
    CopyView(other);
    m_culling = other.m_culling;
    m_shadowing = other.m_shadowing;
    return *this;
}

void C3DCamera::Reset()
{
    m_eye = TPoint3D();
    m_target = TPoint3D();
    SetDefaultView();
}

void C3DCamera::SetDefaultView()
{
    // With these values UpdateEye puts the eye at about (0, 300, -519.6): 600 sin 30 above the
    // target and 600 cos 30 in front of it.
    m_ry = 0.0;
    m_rx = DegToRad(-30.0);
    m_rz = 0.0;
    m_angle = 90.0;
    m_target = TPoint3D();
    m_distance = 600.0;
    UpdateEye();
}

void C3DCamera::UpdateEye()
{
    // The x turn has to come before the y turn, since GetViewTurn undoes them in the opposite
    // order. m_rz plays no part here: roll turns the image in Project and leaves the eye where it
    // is.
    TPoint3D direction(0.0, 0.0, 1.0);
    direction.RotateX(m_rx);
    direction.RotateY(m_ry);
    m_eye = m_target - direction * m_distance;
}

void C3DCamera::CopyView(const C3DCamera& other)
{
    m_eye = other.m_eye;
    SetFromObject(other.GetParam());
}

T3DCameraParam C3DCamera::GetParam() const
{
    // The eye is left out because SetFromObject can rebuild it from the target, distance and
    // angles.
    T3DCameraParam param;
    param.target = m_target;
    param.distance = m_distance;
    param.rx = m_rx;
    param.ry = m_ry;
    param.rz = m_rz;
    param.angle = m_angle;
    return param;
}

void C3DCamera::SetFromObject(const T3DCameraParam& param)
{
    m_target = param.target;
    m_distance = param.distance;
    m_rx = param.rx;
    m_ry = param.ry;
    m_rz = param.rz;
    m_angle = param.angle;
    UpdateEye();
}

bool C3DCamera::Equals(const T3DCameraParam& param) const
{
    return m_target.x == param.target.x && m_target.y == param.target.y && m_target.z == param.target.z &&
           m_distance == param.distance && m_rx == param.rx && m_ry == param.ry && m_rz == param.rz &&
           m_angle == param.angle;
}

void C3DCamera::SetViewRect(const TRect& rect)
{
    m_viewRect = rect;
    const double w = rect.w / 10.0;
    const double h = rect.h / 10.0;
    // An empty rectangle gets 0, which makes Project return its centre for every point. For 640 x
    // 480 the sum is 64 * 64 + 48 * 48 = 6400, so the diagonal is 10 * 80 = 800.
    m_diagonal = rect.IsEmpty() ? 0.0 : 10.0 * std::sqrt(w * w + h * h);
    // A field of view of 90 degrees gives tan(45) = 1 and 60 degrees gives tan(60), about 1.73, so
    // a narrower view enlarges the picture. The range test keeps the tangent finite and positive.
    m_focal = m_angle > 0.0 && m_angle < 180.0 ? std::tan(kPi / 2 - DegToRad(m_angle) / 2) : 1.0;
    // Kept apart from m_rz so that DrawHorizon can switch the roll off for one projection without
    // touching the stored view.
    m_roll = m_rz;
}

TMatrix3D C3DCamera::GetViewTurn() const
{
    // The inverse of the turn in UpdateEye: that one goes about x and then y, so this one undoes y
    // first. SetProduct applies its first argument first.
    TMatrix3D turnY;
    turnY.SetRotateY(-m_ry);
    TMatrix3D turnX;
    turnX.SetRotateX(-m_rx);
    TMatrix3D turn;
    turn.SetProduct(turnY, turnX);
    return turn;
}

TMatrix3D C3DCamera::GetViewMatrix() const
{
    TMatrix3D move;
    // The move comes before the turn, so the eye is already at the origin when the world is turned
    // around it.
    move.SetTranslate(-m_eye.x, -m_eye.y, -m_eye.z);
    TMatrix3D view;
    view.SetProduct(move, GetViewTurn());
    return view;
}

TMatrix3D C3DCamera::GetObjectMatrix(const C3DObject& object) const
{
    // Taking the camera's ry makes a billboard follow the viewer around the vertical axis, while
    // its rx and rz remain its own.
    const double ry = object.m_billboard ? m_ry : object.m_ry;
    TMatrix3D matrix;
    if (object.IsMesh()) {
        matrix.SetObjectScaled(object.m_position, object.m_rx, ry, object.m_rz, object.m_meshScaleX,
                               object.m_meshScaleY, object.m_meshScaleZ);
    } else {
        matrix.SetObject(object.m_position, object.m_rx, ry, object.m_rz);
    }
    return matrix;
}

TMatrix3D C3DCamera::GetObjectRotation(const C3DObject& object) const
{
    TMatrix3D turn = GetObjectMatrix(object);
    // These three elements hold the translation; clearing them leaves the turn and, for a mesh,
    // its scale factors.
    turn.m[12] = turn.m[13] = turn.m[14] = 0.0;
    TMatrix3D rotation;
    rotation.SetProduct(turn, GetViewTurn());
    return rotation;
}

TMatrix3D C3DCamera::GetModelView(const C3DObject& object, const TMatrix3D& view) const
{
    TMatrix3D modelView;
    modelView.SetProduct(GetObjectMatrix(object), view);
    return modelView;
}

TPointD C3DCamera::Project(const TPoint3D& p) const
{
    double x = 0.0;
    double y = 0.0;
    // A point with z = 0 has no projection and lands on the centre of the view instead of dividing
    // by zero. A negative z is divided as it is, which mirrors the point through the centre.
    if (m_focal != 0.0 && p.z != 0.0) {
        x = p.x * m_focal / p.z;
        y = p.y * m_focal / p.z;
    }
    TPointD turned(x, y);
    if (m_roll != 0.0)
        turned.Rotate(m_roll);
    // In a 640 x 480 view at the origin with focal factor 1 and no roll, the point (100, 50, 400)
    // becomes (0.25, 0.125) and then (320 + 200, 240 - 100) = (520, 140).
    return TPointD(m_viewRect.x + m_viewRect.w / 2.0 + turned.x * m_diagonal,
                   m_viewRect.y + m_viewRect.h / 2.0 - turned.y * m_diagonal);
}

bool C3DCamera::ClipNear(TPoint3D& p, TPoint3D& q) const
{
    if (p.z < m_near && q.z < m_near)
        return false;
    if ((p.z >= m_near && q.z >= m_near) || p.z == q.z)
        return true;
    // Only the end in front of the near plane is moved, and the caller's point is changed in
    // place.
    TPoint3D& nearer = p.z < q.z ? p : q;
    const TPoint3D& farther = p.z < q.z ? q : p;
    // The share of the segment to cut away: with m_near 2 and ends at z 0 and 4, t is 0.5 and the
    // nearer end moves to the middle. The earlier return for equal z keeps the divisor from being
    // 0.
    const double t = (m_near - nearer.z) / (farther.z - nearer.z);
    nearer.x += (farther.x - nearer.x) * t;
    nearer.y += (farther.y - nearer.y) * t;
    nearer.z = m_near;
    return true;
}

void C3DCamera::DrawLine3D(CImage32& image, const TPoint3D& p, const TPoint3D& q, uint32_t color,
                           int32_t style) const
{
    // Copies, because ClipNear moves its arguments and the same corners are used again for the
    // next edge and the guide lines.
    TPoint3D a = p;
    TPoint3D b = q;
    if (ClipNear(a, b))
        DrawProjectedLine(image, Project(a), Project(b), color, style);
}

void C3DCamera::DrawProjectedLine(CImage32& image, const TPointD& p, const TPointD& q, uint32_t color,
                                  int32_t style) const
{
    // A style other than these two draws nothing.
    if (style == LINE_THIN)
        DrawLine(image, p.x, p.y, q.x, q.y, TPixel32{color}, 255);
    else if (style == LINE_THICK)
        DrawThickLine(image, p.x, p.y, q.x, q.y, TPixel32{color}, 255);
}

void C3DCamera::DrawDivisionLines(CImage32& image, const TPoint3D& p0, const TPoint3D& p1, const TPoint3D& p2,
                                  const TPoint3D& p3, uint32_t color, int32_t n) const
{
    if (n <= 0)
        return;
    n = n < kMaxDivisionLines ? n : kMaxDivisionLines;
    const uint32_t tenth = BlendTowards(color, kBlack, kTenthLineOpacity);
    // Starts at 1 and stops before n, as the two outer sides are drawn as face edges; n = 4 gives
    // lines at 0.25, 0.5 and 0.75. The steps are even in camera space, so the projected lines
    // crowd together with distance. Both sides must run the same way, or the lines would cross.
    for (int32_t i = 1; i < n; ++i) {
        const double t = static_cast<double>(i) / n;
        DrawLine3D(image, p0 + (p1 - p0) * t, p2 + (p3 - p2) * t, i % 10 == 0 ? tenth : color, LINE_THIN);
    }
}

void C3DCamera::DrawMarker(CImage32& image, const TPoint3D& p, const TPoint3D& q, int32_t kind) const
{
    const CImage32* markers[3] = {m_markerX, m_markerY, m_markerZ};
    if (kind < 0 || kind > 2 || markers[kind] == nullptr)
        return;
    const TPoint3D middle = (p + q) * 0.5;
    // Written as a negation so that a NaN depth is skipped too.
    if (!(middle.z > m_near))
        return;
    const TPointD at = Project(middle);
    TPaintContext32 ctx;
    ctx.m_op = PAINT_KEYED;
    ctx.m_opacity = 255;
    ctx.m_keyColor = TPixel32{kMarkerKey};
    image.BltAll(ctx, TruncToInt32(at.x), TruncToInt32(at.y), *markers[kind]);
}

void C3DCamera::FillPolygon3D(CImage32& image, const std::vector<TPoint3D>& points, uint32_t color) const
{
    TPolygonPoints polygon;
    for (const TPoint3D& point : points) {
        // One point too near drops the whole polygon; unlike lines, polygons are not clipped, so a
        // shadow can lose single faces when the viewer comes close.
        if (point.z < m_near)
            return;
        polygon.push_back(Project(point));
    }
    FillPolygon(TRasterParam(), image, polygon, TPixel32{color}, 255);
}

void C3DCamera::DrawQuadGuides(CImage32& image, const C3DObject& object, const T3DVertex* const corners[4],
                               const TPoint3D s[4], uint32_t color) const
{
    // Lengths are taken in camera space, where moving and turning leave them unchanged.
    const double a = s[0].Distance(s[1]);
    const double b = s[1].Distance(s[2]);
    const int32_t longCount = object.m_divLong;
    const int32_t shortCount = object.m_divShort;
    int32_t k1 = 0;
    int32_t k2 = 0;
    if (std::fabs(a - b) >= 0.1) {
        // The longer side gets the long count. With a = 200, b = 100, counts 4 and 2, k1 is 4 and
        // k2 is 2: three lines divide the long sides and one the short sides.
        k1 = b > a ? shortCount : longCount;
        k2 = b > a ? longCount : shortCount;
    } else {
        const C3DMesh& mesh = object.m_vertices;
        // Equal sides can't tell long from short, so the object's own axes decide. They come from
        // the untransformed corners, since camera-space corners no longer line up with those axes.
        const int32_t first = DominantAxis(corners[0]->GetPosition(), corners[1]->GetPosition());
        const int32_t second = DominantAxis(corners[1]->GetPosition(), corners[2]->GetPosition());
        const int32_t third = ThirdAxis(first, second);
        const int32_t j = third == mesh.m_shortestAxis ? longCount : shortCount;
        // Both directions of a square get the same count. If the axis across the face is the
        // mesh's shortest, the long count applies; if it is the longest, as at the end of a 50 x
        // 50 x 200 box, or if m_flatAxis is set, the short one does.
        k1 = k2 = mesh.m_flatAxis == -1 && mesh.m_longestAxis != third ? j : shortCount;
    }
    if (k1 > 1)
        DrawDivisionLines(image, s[0], s[1], s[3], s[2], color, k1);
    if (k2 > 1)
        DrawDivisionLines(image, s[1], s[2], s[0], s[3], color, k2);
}

// Appends without looking for duplicates, so several quads with a common edge direction each add
// their result. DrawScene empties both lists beforehand.
void C3DCamera::CollectVanishing(const TPoint3D s[4])
{
    TPointD p[4];
    for (int32_t i = 0; i < 4; ++i)
        p[i] = Project(s[i]);
    const double tolerance = DegToRad(0.1);
    // The pairs (p0 p1, p3 p2) and (p1 p2, p3 p0).
    const int32_t pairs[2][4] = {{0, 1, 3, 2}, {1, 2, 3, 0}};
    for (const auto& pair : pairs) {
        const TPointD& a = p[pair[0]];
        const TPointD& b = p[pair[1]];
        const TPointD& c = p[pair[2]];
        const TPointD& d = p[pair[3]];
        const double angle = AngleOf(a, b);
        // The second comparison turns c-d round: the sides of the second pair run in opposite
        // directions around the quad. Nearly parallel sides would meet extremely far away, so
        // their direction is kept instead of a point.
        if (std::fabs(angle - AngleOf(c, d)) < tolerance || std::fabs(angle - AngleOf(d, c)) < tolerance) {
            m_parallelAngles.push_back(angle);
            continue;
        }
        TPointD crossing;
        if (TLineD(a, b).Intersect(TLineD(c, d), crossing))
            m_vanishingPoints.push_back(crossing);
    }
}

void C3DCamera::DrawObject(CImage32& image, const TRect& rect, const C3DObject& object, bool current)
{
    if (m_scene == nullptr || !object.m_visible || object.IsCamera())
        return;
    // Repeated for each object, so this also works when called without DrawScene.
    SetViewRect(rect);
    const TMatrix3D modelView = GetModelView(object, GetViewMatrix());
    uint32_t color = object.m_color;
    if (!current && m_guideMode)
        color = BlendTowards(color, kWhite, kDimOpacity);
    const int32_t style = object.IsMesh() ? LINE_THIN : LINE_THICK;
    THandle width;
    THandle height;
    THandle depth;
    for (int32_t f = 0; f < object.m_faces.GetCount(); ++f) {
        const T3DVertex* corners[4];
        const int32_t count = object.m_vertices.GetFaceCorners(object.m_faces.m_faces[f], corners);
        if (count == 0)
            continue;
        TPoint3D s[4];
        // A triangle fills only three entries, so s[3] may be read only when count is 4.
        for (int32_t i = 0; i < count; ++i)
            s[i] = modelView.TransformPoint(corners[i]->GetPosition());
        // Has to stay ahead of the culling test, or a marker would vanish whenever its face turns
        // away.
        if (current && count == 4)
            TakeHandles(object, f, s, width, height, depth);
        // The first three corners decide for triangles and quads alike. Orientation 1 is the
        // winding that is dropped.
        if (m_culling && IsCulledKind(object.m_kind) &&
            GetPolygonOrientation({Project(s[0]), Project(s[1]), Project(s[2])}) == 1)
            continue;
        for (int32_t i = 0; i < count; ++i)
            DrawLine3D(image, s[i], s[(i + 1) % count], color, style);
        // A mesh gets neither guides nor vanishing data from its own faces; for the current mesh,
        // DrawMeshFrame supplies the data through its box.
        if (count == 4 && !object.IsMesh()) {
            DrawQuadGuides(image, object, corners, s, color);
            if (current)
                CollectVanishing(s);
        }
    }
    // The order must match the MARKER_ values, which index this array here and the marker images
    // in DrawMarker.
    const THandle* handles[3] = {&width, &height, &depth};
    for (int32_t kind = MARKER_WIDTH; kind <= MARKER_DEPTH; ++kind) {
        if (!handles[kind]->p.IsZero())
            DrawMarker(image, handles[kind]->p, handles[kind]->q, kind);
    }
}

void C3DCamera::DrawObjectShadow(CImage32& shadow, const TRect& rect, const C3DObject& object, bool current)
{
    if (m_scene == nullptr || !object.m_visible || object.IsCamera() || object.IsStage())
        return;
    SetViewRect(rect);
    TMatrix3D flatten;
    flatten.SetFlattenY();
    TMatrix3D flattened;
    // Flattening sits between placement and view, so it acts on the world's y. Applied before the
    // placement it would squash the object along its own y and then tilt the result with it.
    flattened.SetProduct(GetObjectMatrix(object), flatten);
    TMatrix3D matrix;
    matrix.SetProduct(flattened, GetViewMatrix());
    const uint32_t color = !current && m_guideMode ? BlendTowards(kBlack, kWhite, kDimShadowOpacity) : kBlack;
    std::vector<TPoint3D> points;
    for (const T3DFace& face : object.m_faces.m_faces) {
        const T3DVertex* corners[4];
        const int32_t count = object.m_vertices.GetFaceCorners(face, corners);
        points.clear();
        for (int32_t i = 0; i < count; ++i)
            points.push_back(matrix.TransformPoint(corners[i]->GetPosition()));
        // A face without valid corners leaves points empty and is skipped.
        if (count != 0)
            FillPolygon3D(shadow, points, color);
    }
}

double C3DCamera::GetSortDepth(const C3DObject& object, const TMatrix3D& view) const
{
    // Sorts the stage behind the other objects, so it is drawn first and they paint over it.
    if (object.IsStage())
        return kFar;
    return GetModelView(object, view).TransformPoint(object.m_position).z;
}

void C3DCamera::DrawHorizon(CImage32& image, const TRect& rect, const TMatrix3D& view)
{
    const double roll = m_roll;
    m_roll = 0.0;
    // Without roll all ground directions share the same y / z in camera space, so one far point
    // gives the height of the whole horizon, even when that point lies behind the eye.
    const double horizonY = Project(view.TransformPoint(TPoint3D(kFar, 0.0, kFar))).y;
    m_roll = roll;
    // Within two view heights of the view's top; the image may show only
    // part of the view.
    const double fromTop = horizonY - rect.y;
    // The negated form also rejects NaN. For a height of 480 the horizon must lie from -960 up to,
    // but not including, 960 pixels below the top.
    if (!(fromTop >= -2.0 * rect.h && fromTop < 2.0 * rect.h))
        return;
    const double cx = rect.x + rect.w / 2;
    const double cy = rect.y + rect.h / 2;
    // The line's distance below the centre, turned together with the line around the centre.
    // Without roll the ends are (cx - reach, cy + u) and (cx + reach, cy + u). The angle is
    // negated because image y grows downwards.
    const double u = horizonY - cy;
    const double c = std::cos(-roll);
    const double s = std::sin(-roll);
    const double reach = 2.0 * rect.w;
    DrawThickLine(image, cx - reach * c - u * s, cy - reach * s + u * c, cx + reach * c - u * s,
                  cy + reach * s + u * c, TPixel32{kBlack}, kHorizonOpacity);
}

void C3DCamera::DrawMeshFrame(CImage32& image, const TRect& rect, const C3DObject& mesh)
{
    double minX = 0.0, maxX = 0.0, minY = 0.0, maxY = 0.0, minZ = 0.0, maxZ = 0.0;
    mesh.m_vertices.GetBounds(minX, maxX, minY, maxY, minZ, maxZ);
    C3DObject frame;
    // Forces full alpha, whatever alpha the mesh's colour has.
    frame.m_color = mesh.m_color | 0xFF000000u;
    // The scale goes into the bounds here, because GetObjectMatrix applies scale factors to meshes
    // and the frame is a box.
    frame.SetBoxBounds(minX * mesh.m_meshScaleX, maxX * mesh.m_meshScaleX, minY * mesh.m_meshScaleY,
                       maxY * mesh.m_meshScaleY, minZ * mesh.m_meshScaleZ, maxZ * mesh.m_meshScaleZ);
    frame.m_position = mesh.m_position;
    frame.m_rx = mesh.m_rx;
    frame.m_ry = mesh.m_ry;
    frame.m_rz = mesh.m_rz;
    frame.m_billboard = mesh.m_billboard;
    // Passing true lets the box give the size markers and vanishing data in place of the mesh.
    DrawObject(image, rect, frame, true);
}

void C3DCamera::DrawScene(CImage32& image, CImage32& shadow, const TRect& rect)
{
    if (m_scene == nullptr)
        return;
    SetViewRect(rect);
    // Cleared here and not in DrawObject, since a current mesh is drawn by two calls that add to
    // the same lists.
    m_vanishingPoints.clear();
    m_parallelAngles.clear();
    const TMatrix3D view = GetViewMatrix();
    // Comes before the objects so that their lines cover it.
    DrawHorizon(image, rect, view);

    const int32_t count = m_scene->GetCount();
    // The index travels with the depth, because after sorting it is needed to fetch the object and
    // to recognise the current one.
    std::vector<std::pair<double, int32_t>> order;
    for (int32_t i = 0; i < count; ++i)
        order.emplace_back(GetSortDepth(*m_scene->GetObject(i), view), i);
    // Sorts by falling depth: 300, 900, 500 becomes 900, 500, 300. Only a strictly greater depth
    // moves forward, so objects of equal depth keep their scene order.
    for (int32_t pass = 0; pass < count; ++pass) {
        for (int32_t i = 0; i + 1 < count; ++i) {
            if (order[i + 1].first > order[i].first)
                std::swap(order[i], order[i + 1]);
        }
    }
    for (const auto& entry : order) {
        const C3DObject& object = *m_scene->GetObject(entry.second);
        const bool current = entry.second == m_scene->GetCurrentIndex();
        DrawObject(image, rect, object, current);
        if (current && object.IsMesh())
            DrawMeshFrame(image, rect, object);
        // Shadows go to their own image in opaque colour, so the caller can blend them in one step
        // and overlapping shadows don't add up.
        if (m_shadowing)
            DrawObjectShadow(shadow, rect, object, current);
    }
}

int32_t C3DCamera::HitTest(const TRect& rect, double x, double y)
{
    if (m_scene == nullptr)
        return -1;
    SetViewRect(rect);
    const TMatrix3D view = GetViewMatrix();
    const TPointD r(x, y);
    double best = kFar;
    int32_t result = -1;
    for (int32_t index = 0; index < m_scene->GetCount(); ++index) {
        const C3DObject& object = *m_scene->GetObject(index);
        if (object.IsCamera() || !object.m_visible || object.IsStage())
            continue;
        const TMatrix3D modelView = GetModelView(object, view);
        for (const T3DFace& face : object.m_faces.m_faces) {
            const T3DVertex* corners[4];
            const int32_t n = object.m_vertices.GetFaceCorners(face, corners);
            if (n == 0)
                continue;
            TPointD points[4];
            double depth = 0.0;
            for (int32_t i = 0; i < n; ++i) {
                const TPoint3D s = modelView.TransformPoint(corners[i]->GetPosition());
                points[i] = Project(s);
                depth += s.z;
            }
            // One depth per face: corners at z 100, 200 and 300 give 200. Large faces that cross
            // each other are therefore ranked by their averages, not at the clicked point.
            depth /= n;
            // The strict comparison leaves a tie with the object earlier in the scene. Culling is
            // not considered, so back faces can be hit as well.
            if (depth < best && depth >= m_near && IsInsideFace(points, n, r)) {
                best = depth;
                result = index;
            }
        }
    }
    // The stage is left out of the loop and serves as the fallback when no other object is under
    // the point.
    return result >= 0 ? result : m_scene->FindStage();
}

} // namespace vask
