/*
 * Keeps the geometry of a transform in three forms: free values (move, angle, scales), four
 * corners and a mesh. ResetCorners derives the corners from the free values and ResetMesh spreads
 * the mesh between those corners, both overwriting points shaped by hand. The Begin methods
 * prepare the layers, then record a base snapshot that PopState never drops. Geometry methods lock
 * a recursive mutex and may call each other while holding it; TakeState and PutState do not lock
 * and rely on their callers.
 */
#include "_manga/canvas/transform_session.h"

#include <algorithm>
#include <cmath>

namespace vask {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Turns p about (cx, cy) by the angle with cosine c and sine s. As y grows downwards, a positive
// angle is clockwise on screen: a quarter turn (c = 0, s = 1) about the origin takes (1, 0) to (0,
// 1).
TPointD Turned(const TPointD& p, double cx, double cy, double c, double s)
{
    const double x = p.x - cx;
    const double y = p.y - cy;
    return TPointD(cx + c * x - s * y, cy + s * x + c * y);
}

// Halves go up on both sides of zero, unlike std::round: 2.5 becomes 3 and -2.5 becomes -2.
double Snapped(double offset, bool snap)
{
    return snap ? std::floor(offset + 0.5) : offset;
}

} // namespace

// The 25 points match the 5 x 5 defaults of m_meshColumns and m_meshRows. GetMeshPoint and
// ResetMesh index by those counts without checking the list's size, so the three must change
// together.
CTransformSession::CTransformSession(CMangaView* view) : m_mesh(25), m_view(view)
{
}

CTransformSession::~CTransformSession() = default;

// ---- state ----

bool CTransformSession::IsTransformed() const
{
    auto lock = Lock();
    if (m_mode != TRANSFORM_FREE)
        return true;
    if (!(m_moveX == 0.0) || !(m_moveY == 0.0) || !(m_angle == 0.0) || m_scaleX != 1.0 || m_scaleY != 1.0)
        return true;
    return m_flipH != 0 || m_flipV != 0;
}

// Does not carry the free move, angle and scales into the corners; a caller that wants to start
// from the current free shape calls ResetCorners first.
void CTransformSession::SetCornerMode()
{
    auto lock = Lock();
    m_mode = TRANSFORM_CORNER;
}

int32_t CTransformSession::FindLayer(int32_t index) const
{
    auto lock = Lock();
    for (size_t i = 0; i < m_layers.size(); ++i) {
        if (m_layers[i].m_layerIndex == index)
            return static_cast<int32_t>(i);
    }
    return -1;
}

// ---- free-mode geometry ----

bool CTransformSession::IsFlipH() const
{
    auto lock = Lock();
    return m_flipH != 0;
}

bool CTransformSession::IsFlipV() const
{
    auto lock = Lock();
    return m_flipV != 0;
}

void CTransformSession::SetFlipH(bool on)
{
    auto lock = Lock();
    m_flipH = on ? 1 : 0;
}

void CTransformSession::SetFlipV(bool on)
{
    auto lock = Lock();
    m_flipV = on ? 1 : 0;
}

double CTransformSession::GetOffsetX() const
{
    auto lock = Lock();
    return m_moveX;
}

double CTransformSession::GetOffsetY() const
{
    auto lock = Lock();
    return m_moveY;
}

void CTransformSession::SetOffsetX(double v)
{
    auto lock = Lock();
    m_moveX = v;
}

void CTransformSession::SetOffsetY(double v)
{
    auto lock = Lock();
    m_moveY = v;
}

double CTransformSession::GetSnappedOffsetX() const
{
    auto lock = Lock();
    // Both scales are tested on each axis, so scaling the height alone also leaves the x offset
    // raw unless Fix Center is on.
    return Snapped(m_moveX, (m_scaleX == 1.0 && m_scaleY == 1.0) || m_fixCenter != 0);
}

double CTransformSession::GetSnappedOffsetY() const
{
    auto lock = Lock();
    return Snapped(m_moveY, (m_scaleX == 1.0 && m_scaleY == 1.0) || m_fixCenter != 0);
}

double CTransformSession::GetAngle() const
{
    auto lock = Lock();
    return m_angle;
}

// Adds or removes whole turns in one step: -0.5 gains one and becomes about 5.78, 7.0 loses one
// and becomes about 0.72, and 4pi loses two and ends at 0.
void CTransformSession::SetAngle(double angle)
{
    if (angle < 0.0)
        angle += (std::trunc(-angle / kTwoPi) + 1.0) * kTwoPi;
    if (angle > kTwoPi)
        angle -= (std::trunc((angle - kTwoPi) / kTwoPi) + 1.0) * kTwoPi;
    auto lock = Lock();
    m_angle = angle;
}

double CTransformSession::GetScaleX() const
{
    auto lock = Lock();
    return m_scaleX;
}

double CTransformSession::GetScaleY() const
{
    auto lock = Lock();
    return m_scaleY;
}

void CTransformSession::SetScaleX(double v)
{
    auto lock = Lock();
    m_scaleX = v;
}

void CTransformSession::SetScaleY(double v)
{
    auto lock = Lock();
    m_scaleY = v;
}

bool CTransformSession::IsFixCenter() const
{
    auto lock = Lock();
    return m_fixCenter != 0;
}

void CTransformSession::SetFixCenter(bool on)
{
    auto lock = Lock();
    m_fixCenter = on ? 1 : 0;
}

double CTransformSession::GetReleasedOffsetX() const
{
    auto lock = Lock();
    return m_releasedX;
}

double CTransformSession::GetReleasedOffsetY() const
{
    auto lock = Lock();
    return m_releasedY;
}

void CTransformSession::SetReleasedOffsetX(double v)
{
    auto lock = Lock();
    m_releasedX = v;
}

void CTransformSession::SetReleasedOffsetY(double v)
{
    auto lock = Lock();
    m_releasedY = v;
}

bool CTransformSession::IsLockMoveRotate() const
{
    auto lock = Lock();
    return m_lock != 0;
}

void CTransformSession::SetLockMoveRotate(bool on)
{
    auto lock = Lock();
    m_lock = on ? 1 : 0;
}

bool CTransformSession::IsPerspective() const
{
    auto lock = Lock();
    return m_perspective != 0;
}

void CTransformSession::SetPerspective(bool on)
{
    auto lock = Lock();
    m_perspective = on ? 1 : 0;
}

void CTransformSession::GetOutline(std::vector<TPointD>& points) const
{
    auto lock = Lock();
    // The centre uses the snapped offsets while ResetCorners uses the raw ones, so this frame and
    // the corners can lie up to half a pixel apart on each axis.
    const double cx = m_rectX + m_rectW * 0.5 + GetSnappedOffsetX();
    const double cy = m_rectY + m_rectH * 0.5 + GetSnappedOffsetY();
    const double w = m_rectW * m_scaleX / 2.0;
    const double h = m_rectH * m_scaleY / 2.0;
    const double frame[8][2] = {{-w, -h}, {0, -h}, {w, -h}, {w, 0}, {w, h}, {0, h}, {-w, h}, {-w, 0}};
    const double c = std::cos(m_angle);
    const double s = std::sin(m_angle);
    points.clear();
    for (const auto& p : frame)
        points.push_back(Turned(TPointD(cx + p[0], cy + p[1]), cx, cy, c, s));
}

// ---- corners and mesh ----

TPointD CTransformSession::GetCornerCentre() const
{
    auto lock = Lock();
    TPointD sum(0.0, 0.0);
    for (const TPointD& p : m_corners) {
        sum.x += p.x;
        sum.y += p.y;
    }
    return TPointD(sum.x / 4.0, sum.y / 4.0);
}

double CTransformSession::GetCornerScale() const
{
    auto lock = Lock();
    const double w = m_rectW;
    const double h = m_rectH;
    // This diagonal is truncated but the quad's are not, so an untransformed 10 x 10 rectangle
    // gives 14.14 / 14, about 1.01, and not exactly 1.
    const double d0 = std::trunc(std::sqrt(w * w + h * h));
    const double d1 = std::hypot(m_corners[0].x - m_corners[2].x, m_corners[0].y - m_corners[2].y);
    const double d2 = std::hypot(m_corners[1].x - m_corners[3].x, m_corners[1].y - m_corners[3].y);
    const double mean = (d1 + d2) * 0.5;
    return d0 == 0.0 || mean == 0.0 ? 1.0 : mean / d0;
}

void CTransformSession::RotateCorners(double cx, double cy, double angle)
{
    auto lock = Lock();
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    for (TPointD& p : m_corners)
        p = Turned(p, cx, cy, c, s);
}

// The pointer outlives the lock taken here and points into m_mesh, which SetMeshSize and PopState
// replace, so the caller holds Lock() while using it. With 5 columns, c = 7 gives column 4 and c =
// -1 column 0.
TPointD* CTransformSession::GetMeshPoint(int32_t c, int32_t r)
{
    auto lock = Lock();
    c = std::max(0, std::min(c, m_meshColumns - 1));
    r = std::max(0, std::min(r, m_meshRows - 1));
    return &m_mesh[static_cast<size_t>(c + m_meshColumns * r)];
}

int32_t CTransformSession::GetMeshColumns() const
{
    auto lock = Lock();
    return m_meshColumns;
}

int32_t CTransformSession::GetMeshRows() const
{
    auto lock = Lock();
    return m_meshRows;
}

TPointD CTransformSession::GetMeshCentre() const
{
    auto lock = Lock();
    if (m_mesh.empty())
        return TPointD(0.0, 0.0);
    TPointD sum(0.0, 0.0);
    for (const TPointD& p : m_mesh) {
        sum.x += p.x;
        sum.y += p.y;
    }
    const double n = static_cast<double>(m_mesh.size());
    return TPointD(sum.x / n, sum.y / n);
}

void CTransformSession::TranslateMesh(double dx, double dy)
{
    auto lock = Lock();
    for (TPointD& p : m_mesh) {
        p.x += dx;
        p.y += dy;
    }
}

void CTransformSession::RotateMesh(double cx, double cy, double angle)
{
    auto lock = Lock();
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    for (TPointD& p : m_mesh)
        p = Turned(p, cx, cy, c, s);
}

void CTransformSession::TranslateCornersAndMesh(double dx, double dy)
{
    auto lock = Lock();
    for (TPointD& p : m_corners) {
        p.x += dx;
        p.y += dy;
    }
    // Locks again on the same thread; the outer lock keeps others from seeing the corners moved
    // and the mesh not yet.
    TranslateMesh(dx, dy);
}

bool CTransformSession::IsMeshSymmetryH() const
{
    auto lock = Lock();
    return m_symmetryX != 0;
}

bool CTransformSession::IsMeshSymmetryV() const
{
    auto lock = Lock();
    return m_symmetryY != 0;
}

void CTransformSession::SetMeshSymmetryH(bool on)
{
    auto lock = Lock();
    m_symmetryX = on ? 1 : 0;
}

void CTransformSession::SetMeshSymmetryV(bool on)
{
    auto lock = Lock();
    m_symmetryY = on ? 1 : 0;
}

void CTransformSession::SetMeshSize(int32_t columns, int32_t rows)
{
    auto lock = Lock();
    m_meshColumns = std::max(2, columns);
    m_meshRows = std::max(2, rows);
    // Sized before ResetMesh, which writes by index and does not grow the list. The minimum of 2
    // above keeps its divisions by count - 1 away from zero.
    m_mesh.assign(static_cast<size_t>(m_meshColumns) * static_cast<size_t>(m_meshRows), TPointD(0.0, 0.0));
    m_mode = TRANSFORM_MESH;
    ResetMesh();
}

void CTransformSession::ResetCorners()
{
    auto lock = Lock();
    const double w = m_rectW;
    const double h = m_rectH;
    const double unscaled[4][2] = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
    const double c = std::cos(m_angle);
    const double s = std::sin(m_angle);
    for (int32_t i = 0; i < 4; ++i) {
        const double x = unscaled[i][0];
        const double y = unscaled[i][1];
        // Scaling comes before turning, so the scales act along the rectangle's own sides. With
        // m_rectX = 10, w = 100, scale 2, angle 0 and no move, the left corners land at -100 + 10
        // + 50 = -40.
        m_corners[i] = TPointD(c * m_scaleX * x - s * m_scaleY * y + m_rectX + w / 2 + m_moveX,
                               s * m_scaleX * x + c * m_scaleY * y + m_rectY + h / 2 + m_moveY);
    }
}

void CTransformSession::ResetMesh()
{
    auto lock = Lock();
    ResetCorners();
    const double n = m_meshColumns - 1;
    const double m = m_meshRows - 1;
    const TPointD& tl = m_corners[0];
    const TPointD& tr = m_corners[1];
    const TPointD& br = m_corners[2];
    const TPointD& bl = m_corners[3];
    for (int32_t r = 0; r < m_meshRows; ++r) {
        // Each row runs between the points at fraction t on the quad's left and right sides. With
        // 5 columns, c = 1 lies a quarter of the way across, and the outermost mesh points fall on
        // the quad's corners.
        const double t = r / m;
        const TPointD left(tl.x + (bl.x - tl.x) * t, tl.y + (bl.y - tl.y) * t);
        const TPointD right(tr.x + (br.x - tr.x) * t, tr.y + (br.y - tr.y) * t);
        for (int32_t c = 0; c < m_meshColumns; ++c) {
            const double u = c / n;
            m_mesh[static_cast<size_t>(c + m_meshColumns * r)] =
                TPointD(left.x + (right.x - left.x) * u, left.y + (right.y - left.y) * u);
        }
    }
}

// ---- history ----

TTransformState CTransformSession::TakeState() const
{
    // Called with the lock held. A field added here needs its counterpart in PutState, or stepping
    // back would not restore it. The session rectangle, the cut and lock flags and the layer
    // records are not part of a snapshot.
    TTransformState s;
    s.m_mode = m_mode;
    s.m_fixCenter = m_fixCenter;
    s.m_flipH = m_flipH;
    s.m_flipV = m_flipV;
    s.m_offsetX = m_moveX;
    s.m_offsetY = m_moveY;
    s.m_angle = m_angle;
    s.m_scaleX = m_scaleX;
    s.m_scaleY = m_scaleY;
    s.m_dragOutline = m_dragOutline;
    s.m_releasedX = m_releasedX;
    s.m_releasedY = m_releasedY;
    s.m_perspective = m_perspective;
    std::copy(m_corners, m_corners + 4, s.m_corners);
    s.m_mesh = m_mesh;
    s.m_meshColumns = m_meshColumns;
    s.m_meshRows = m_meshRows;
    s.m_symmetryX = m_symmetryX;
    s.m_symmetryY = m_symmetryY;
    return s;
}

void CTransformSession::PutState(const TTransformState& s)
{
    m_mode = s.m_mode;
    m_fixCenter = s.m_fixCenter;
    m_flipH = s.m_flipH;
    m_flipV = s.m_flipV;
    m_moveX = s.m_offsetX;
    m_moveY = s.m_offsetY;
    m_angle = s.m_angle;
    m_scaleX = s.m_scaleX;
    m_scaleY = s.m_scaleY;
    m_dragOutline = s.m_dragOutline;
    m_releasedX = s.m_releasedX;
    m_releasedY = s.m_releasedY;
    m_perspective = s.m_perspective;
    std::copy(s.m_corners, s.m_corners + 4, m_corners);
    // The mesh and its two counts are restored together, since GetMeshPoint indexes the list by
    // those counts.
    m_mesh = s.m_mesh;
    m_meshColumns = s.m_meshColumns;
    m_meshRows = s.m_meshRows;
    m_symmetryX = s.m_symmetryX;
    m_symmetryY = s.m_symmetryY;
}

void CTransformSession::PushState()
{
    auto lock = Lock();
    m_history.push_back(TakeState());
}

void CTransformSession::PopState(bool& cancel)
{
    auto lock = Lock();
    // The first snapshot stays as the base: with three in the list, two calls restore the third
    // and then the second, and the next one sets cancel.
    cancel = m_history.size() <= 1;
    if (cancel)
        return;
    // Copied before pop_back, which destroys the snapshot being read.
    PutState(m_history.back());
    m_history.pop_back();
}

int32_t CTransformSession::GetHistoryCount() const
{
    auto lock = Lock();
    return static_cast<int32_t>(m_history.size());
}

// ---- the preview ----

TTransformPreview CTransformSession::CopyPreview()
{
    auto lock = Lock();
    // In corner and mesh mode a reset would discard corners moved by hand. The one lock over the
    // whole copy keeps the state, rectangle and snapped offsets from the same moment.
    if (m_mode == TRANSFORM_FREE)
        ResetCorners();
    TTransformPreview preview;
    preview.m_state = TakeState();
    preview.m_rectX = m_rectX;
    preview.m_rectY = m_rectY;
    preview.m_rectW = m_rectW;
    preview.m_rectH = m_rectH;
    preview.m_snappedX = GetSnappedOffsetX();
    preview.m_snappedY = GetSnappedOffsetY();
    return preview;
}

// ---- life cycle ----

void CTransformSession::ResetGeometry(bool cut)
{
    // The corners, the mesh and the Fix Center, lock and perspective options are left as they are;
    // the corners and mesh follow the reset values only after ResetCorners or ResetMesh.
    auto lock = Lock();
    m_cut = cut ? 1 : 0;
    m_mode = TRANSFORM_FREE;
    m_flipH = m_flipV = 0;
    m_symmetryX = m_symmetryY = 0;
    m_moveX = m_moveY = m_angle = 0.0;
    m_scaleX = m_scaleY = 1.0;
    m_releasedX = m_releasedY = 0.0;
}

void CTransformSession::StartHistory()
{
    auto lock = Lock();
    m_history.clear();
    m_history.push_back(TakeState());
}

void CTransformSession::Begin(bool cut)
{
    m_active = 1;
    Prepare(cut);
    m_toolStarted = 1;
    StartHistory();
}

void CTransformSession::BeginCommand()
{
    m_active = 1;
    Prepare(true);
    StartHistory();
}

// The base snapshot is taken inside BeginCommand, before the switch to corner mode, so it holds
// the geometry as Prepare left it.
void CTransformSession::BeginCorner()
{
    BeginCommand();
    auto lock = Lock();
    m_mode = TRANSFORM_CORNER;
    ResetCorners();
}

void CTransformSession::BeginMesh()
{
    BeginCommand();
    auto lock = Lock();
    m_mode = TRANSFORM_MESH;
    ResetMesh();
}

void CTransformSession::SwapLayers(std::vector<TTransformLayer>& records)
{
    {
        auto lock = Lock();
        // Only the swap needs the lock; the old records are destroyed after it is released, so
        // freeing them does not hold up other threads.
        m_layers.swap(records);
    }
    records.clear();
}

void CTransformSession::Clear()
{
    std::vector<TTransformLayer> none;
    SwapLayers(none);
    m_active = 0;
    m_toolStarted = 0;
}

} // namespace vask
