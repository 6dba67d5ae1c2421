#include "_manga/perspective/mesh_3d.h"

#include <algorithm>
#include <cmath>

namespace vask {

namespace {

const uint32_t kGrey = 0xFF808080u;
const int32_t kMaxDivisions = 1024;
// The double value of cos 90 degrees.
const double kCosQuarter = 6.123233995736766e-17;

void SetUnitNormal(T3DVertex& vertex)
{
    vertex.normal = vertex.GetPosition();
    vertex.normal.SetLength(1.0);
}

// 0, 1 or 2 when that extent is strictly beyond both others in the order's
// sense (greater for the longest, smaller for the shortest), else -1.
template <class TBeyond>
int32_t FindStrictAxis(const double extent[3], TBeyond beyond)
{
    for (int32_t axis = 0; axis < 3; ++axis) {
        if (beyond(extent[axis], extent[(axis + 1) % 3]) && beyond(extent[axis], extent[(axis + 2) % 3]))
            return axis;
    }
    return -1;
}

} // namespace

int32_t ClampPlaneDivisions(int32_t n)
{
    return std::min(std::max(n, 1), kMaxDivisions);
}

int32_t ClampStairwaySteps(int32_t n)
{
    return std::min(std::max(n, 0), kMaxDivisions);
}

void C3DMesh::Clear()
{
    m_vertices.clear();
    m_longestAxis = -1;
    m_shortestAxis = -1;
    m_flatAxis = -1;
}

void C3DMesh::Free()
{
    Clear();
    m_vertices.shrink_to_fit();
}

T3DVertex& C3DMesh::AddVertex()
{
    m_vertices.emplace_back();
    return m_vertices.back();
}

T3DVertex& C3DMesh::AddVertex(const T3DVertex& vertex)
{
    m_vertices.push_back(vertex);
    return m_vertices.back();
}

T3DVertex& C3DMesh::AddVertex(double x, double y, double z, double nx, double ny, double nz, uint32_t color,
                              double u, double v)
{
    T3DVertex& vertex = AddVertex();
    vertex.x = x;
    vertex.y = y;
    vertex.z = z;
    vertex.normal.Set(nx, ny, nz);
    vertex.color = color;
    vertex.u = u;
    vertex.v = v;
    return vertex;
}

T3DVertex& C3DMesh::AddVertex(double x, double y, double z, uint32_t color, double u, double v)
{
    T3DVertex& vertex = AddVertex(x, y, z, 0.0, 0.0, 0.0, color, u, v);
    SetUnitNormal(vertex);
    return vertex;
}

T3DVertex& C3DMesh::AddVertex(double x, double y, double z)
{
    return AddVertex(x, y, z, kGrey, 0.0, 0.0);
}

T3DVertex* C3DMesh::GetVertex(int32_t index)
{
    return index >= 0 && index < GetCount() ? &m_vertices[index] : nullptr;
}

const T3DVertex* C3DMesh::GetVertex(int32_t index) const
{
    return index >= 0 && index < GetCount() ? &m_vertices[index] : nullptr;
}

int32_t C3DMesh::GetFaceCorners(const T3DFace& face, const T3DVertex* corners[4]) const
{
    if (face.count != 3 && face.count != 4)
        return 0;
    for (int32_t i = 0; i < face.count; ++i) {
        corners[i] = GetVertex(face.idx[i]);
        if (corners[i] == nullptr)
            return 0;
    }
    return face.count;
}

void C3DMesh::Copy(const C3DMesh& other)
{
    if (&other != this)
        m_vertices = other.m_vertices;
    UpdateAxes();
}

void C3DMesh::GetBounds(double& minX, double& maxX, double& minY, double& maxY, double& minZ, double& maxZ) const
{
    if (m_vertices.empty())
        return;
    const T3DVertex& first = m_vertices.front();
    minX = maxX = first.x;
    minY = maxY = first.y;
    minZ = maxZ = first.z;
    for (const T3DVertex& vertex : m_vertices) {
        minX = std::min(minX, vertex.x);
        maxX = std::max(maxX, vertex.x);
        minY = std::min(minY, vertex.y);
        maxY = std::max(maxY, vertex.y);
        minZ = std::min(minZ, vertex.z);
        maxZ = std::max(maxZ, vertex.z);
    }
}

void C3DMesh::UpdateAxes()
{
    m_longestAxis = -1;
    m_shortestAxis = -1;
    m_flatAxis = -1;
    if (m_vertices.empty())
        return;
    double bounds[6];
    GetBounds(bounds[0], bounds[1], bounds[2], bounds[3], bounds[4], bounds[5]);
    const double extent[3] = {std::fabs(bounds[1] - bounds[0]), std::fabs(bounds[3] - bounds[2]),
                              std::fabs(bounds[5] - bounds[4])};
    m_longestAxis = FindStrictAxis(extent, [](double a, double b) { return a > b; });
    m_shortestAxis = FindStrictAxis(extent, [](double a, double b) { return a < b; });
    for (int32_t axis = 0; axis < 3; ++axis) {
        if (extent[axis] == 0.0)
            m_flatAxis = axis;
    }
}

TPoint3D C3DMesh::GetCentre() const
{
    TPoint3D sum;
    for (const T3DVertex& vertex : m_vertices)
        sum += vertex.GetPosition();
    if (!m_vertices.empty())
        sum *= 1.0 / static_cast<double>(m_vertices.size());
    return sum;
}

void C3DMesh::Normalize(double length)
{
    double largest = 0.0;
    for (const T3DVertex& vertex : m_vertices)
        largest = std::max(largest, vertex.GetPosition().Length());
    if (largest == 0.0)
        return;
    const double k = length / largest;
    Scale(k, k, k);
}

void C3DMesh::Scale(double sx, double sy, double sz)
{
    for (T3DVertex& vertex : m_vertices) {
        vertex.x *= sx;
        vertex.y *= sy;
        vertex.z *= sz;
    }
}

void C3DMesh::Translate(double dx, double dy, double dz)
{
    for (T3DVertex& vertex : m_vertices) {
        vertex.x += dx;
        vertex.y += dy;
        vertex.z += dz;
    }
}

void C3DMesh::CentreAtOrigin()
{
    const TPoint3D centre = GetCentre();
    Translate(-centre.x, -centre.y, -centre.z);
}

void C3DMesh::Mirror(bool onX, bool onY, bool onZ)
{
    double minX = 0.0, maxX = 0.0, minY = 0.0, maxY = 0.0, minZ = 0.0, maxZ = 0.0;
    GetBounds(minX, maxX, minY, maxY, minZ, maxZ);
    for (T3DVertex& vertex : m_vertices) {
        if (onX)
            vertex.x = maxX + minX - vertex.x;
        if (onY)
            vertex.y = maxY + minY - vertex.y;
        if (onZ)
            vertex.z = maxZ + minZ - vertex.z;
    }
}

void C3DMesh::Rotate90(bool aboutX, bool aboutY, bool aboutZ)
{
    const double k = kCosQuarter;
    for (T3DVertex& vertex : m_vertices) {
        if (aboutX) {
            const double y = vertex.y;
            vertex.y = y * k - vertex.z;
            vertex.z = y + vertex.z * k;
        }
        if (aboutY) {
            const double x = vertex.x;
            vertex.x = x * k - vertex.z;
            vertex.z = x + vertex.z * k;
        }
        if (aboutZ) {
            const double x = vertex.x;
            vertex.x = x * k - vertex.y;
            vertex.y = x + vertex.y * k;
        }
    }
}

void C3DMesh::AddUnitNormalVertex(double x, double y, double z, uint32_t color)
{
    AddVertex(x, y, z, color, 0.0, 0.0);
}

void C3DMesh::BuildBox(double w, double h, double d, uint32_t color)
{
    BuildBoxBounds(-w / 2, w / 2, 0.0, h, -d / 2, d / 2, color);
}

void C3DMesh::BuildBoxBounds(double x0, double x1, double y0, double y1, double z0, double z1, uint32_t color)
{
    Clear();
    for (double y : {y1, y0}) {
        AddUnitNormalVertex(x0, y, z1, color);
        AddUnitNormalVertex(x1, y, z1, color);
        AddUnitNormalVertex(x1, y, z0, color);
        AddUnitNormalVertex(x0, y, z0, color);
    }
    UpdateAxes();
}

void C3DMesh::BuildPlane(double w, double d, int32_t nx, int32_t nz, uint32_t color)
{
    Clear();
    nx = ClampPlaneDivisions(nx);
    nz = ClampPlaneDivisions(nz);
    for (int32_t i = 0; i <= nz; ++i) {
        for (int32_t j = 0; j <= nx; ++j)
            AddUnitNormalVertex(-w / 2 + (w / nx) * j, 0.0, -d / 2 + (d / nz) * i, color);
    }
    UpdateAxes();
}

void C3DMesh::BuildRoof(double w, double h, double d, double m, uint32_t color)
{
    Clear();
    const double ridge = d * (0.5 - m);
    AddUnitNormalVertex(-w / 2, h, ridge, color);
    AddUnitNormalVertex(w / 2, h, ridge, color);
    AddUnitNormalVertex(-w / 2, 0.0, -d / 2, color);
    AddUnitNormalVertex(w / 2, 0.0, -d / 2, color);
    AddUnitNormalVertex(-w / 2, 0.0, d / 2, color);
    AddUnitNormalVertex(w / 2, 0.0, d / 2, color);
    UpdateAxes();
}

void C3DMesh::BuildStairway(double w, double h, double t, int32_t n, uint32_t color)
{
    Clear();
    n = ClampStairwaySteps(n);
    for (int32_t s = 0; s < n; ++s) {
        const double top = h * (s + 1);
        const double front = t * s;
        const double back = t * (s + 1);
        AddUnitNormalVertex(-w / 2, top, front, color);
        AddUnitNormalVertex(w / 2, top, front, color);
        AddUnitNormalVertex(w / 2, h * s, front, color);
        AddUnitNormalVertex(-w / 2, h * s, front, color);
        AddUnitNormalVertex(-w / 2, top, back, color);
        AddUnitNormalVertex(w / 2, top, back, color);
        AddUnitNormalVertex(w / 2, top, front, color);
        AddUnitNormalVertex(-w / 2, top, front, color);
    }
    UpdateAxes();
}

void C3DFaceList::Clear()
{
    m_faces.clear();
    m_dirty = 0;
}

void C3DFaceList::Free()
{
    Clear();
    m_faces.shrink_to_fit();
}

T3DFace& C3DFaceList::AddFace()
{
    m_faces.emplace_back();
    return m_faces.back();
}

T3DFace& C3DFaceList::AddFace(const T3DFace& face)
{
    m_faces.push_back(face);
    return m_faces.back();
}

T3DFace& C3DFaceList::AddTriangle(int32_t a, int32_t b, int32_t c)
{
    T3DFace& face = AddFace();
    face.count = 3;
    face.idx[0] = a;
    face.idx[1] = b;
    face.idx[2] = c;
    return face;
}

T3DFace& C3DFaceList::AddQuad(int32_t a, int32_t b, int32_t c, int32_t d)
{
    T3DFace& face = AddTriangle(a, b, c);
    face.count = 4;
    face.idx[3] = d;
    return face;
}

T3DFace* C3DFaceList::GetFace(int32_t index)
{
    return index >= 0 && index < GetCount() ? &m_faces[index] : nullptr;
}

const T3DFace* C3DFaceList::GetFace(int32_t index) const
{
    return index >= 0 && index < GetCount() ? &m_faces[index] : nullptr;
}

void C3DFaceList::Copy(const C3DFaceList& other)
{
    if (&other == this)
        return;
    Clear();
    m_faces = other.m_faces;
}

void C3DFaceList::UpdateNormals(const C3DMesh& vertices)
{
    for (T3DFace& face : m_faces) {
        const T3DVertex* corners[4];
        if (vertices.GetFaceCorners(face, corners) == 0)
            continue;
        face.normal.SetTriangleNormal(corners[0]->GetPosition(), corners[1]->GetPosition(),
                                      corners[2]->GetPosition());
        face.normal.SetLength(1.0);
    }
    m_dirty = 0;
}

void C3DFaceList::Reverse()
{
    for (T3DFace& face : m_faces) {
        if (face.count == 3)
            std::swap(face.idx[0], face.idx[2]);
        else if (face.count == 4)
            std::swap(face.idx[1], face.idx[3]);
    }
}

namespace {

// The box's six quads: top, +x, -z, -x, +z, bottom.
const int32_t kBoxQuads[6][4] = {{0, 1, 2, 3}, {1, 5, 6, 2}, {3, 2, 6, 7}, {3, 7, 4, 0}, {1, 0, 4, 5}, {4, 7, 6, 5}};

} // namespace

void C3DFaceList::BuildBox()
{
    Clear();
    for (const auto& q : kBoxQuads)
        AddQuad(q[0], q[1], q[2], q[3]);
}

void C3DFaceList::BuildBoxTriangles()
{
    Clear();
    for (const auto& q : kBoxQuads) {
        AddTriangle(q[0], q[1], q[2]);
        AddTriangle(q[2], q[3], q[0]);
    }
}

void C3DFaceList::BuildPlane(int32_t nx, int32_t nz)
{
    Clear();
    nx = ClampPlaneDivisions(nx);
    nz = ClampPlaneDivisions(nz);
    for (int32_t i = 0; i < nz; ++i) {
        for (int32_t j = 0; j < nx; ++j) {
            const int32_t a = i * (nx + 1) + j;
            AddQuad(a, a + 1, a + nx + 2, a + nx + 1);
        }
    }
}

void C3DFaceList::BuildRoof()
{
    Clear();
    AddQuad(0, 1, 3, 2);
    AddQuad(2, 3, 5, 4);
    AddQuad(1, 0, 4, 5);
    AddTriangle(0, 2, 4);
    AddTriangle(1, 5, 3);
}

void C3DFaceList::BuildStairway(int32_t n)
{
    Clear();
    n = ClampStairwaySteps(n);
    for (int32_t s = 0; s < n; ++s) {
        AddQuad(8 * s, 8 * s + 1, 8 * s + 2, 8 * s + 3);
        AddQuad(8 * s + 4, 8 * s + 5, 8 * s + 6, 8 * s + 7);
    }
}

} // namespace vask
