/*
 * Keeps the geometry lists of a scene object in step with the parameters they are built from. A
 * shape setter stores its kind and sizes and passes through Update, which empties both lists and
 * builds them anew in the current colour. An imported mesh has no such recipe: its lists are
 * copied in as they are, and its shown size exists only as a scale factor per axis. Ground reads
 * the finished lists, so it has to come after the call that fills them.
 */
#include "_manga/perspective/object_3d.h"

#include "_manga/perspective/camera_3d.h"

#include <algorithm>

namespace vask {

namespace {

// The lowest y of an object without faces.
const double kNoLowest = 999999999.9;

// Size over extent; an axis of zero extent shows the mesh unscaled.
double GetMeshScale(double size, double minimum, double maximum)
{
    const double extent = maximum - minimum;
    // A mesh reaching from -2 to 3 and shown at 100 gets 100 / 5 = 20. A flat mesh has one axis of
    // extent 0, where the division would give no usable factor.
    return extent != 0.0 ? size / extent : 1.0;
}

} // namespace

uint32_t Default3DObjectColor()
{
    return 0xFF40FF40u;
}

uint32_t Default3DStageColor()
{
    return 0xFFD0D0D0u;
}

C3DObject::C3DObject() = default;

void C3DObject::SetBox(double x, double y, double z)
{
    m_kind = KIND_BOX;
    m_boxX = x;
    m_boxY = y;
    m_boxZ = z;
    Update();
}

void C3DObject::SetPlane(double x, double z, int32_t nx, int32_t nz)
{
    m_kind = KIND_PLANE;
    m_planeX = x;
    m_planeZ = z;
    m_planeNx = nx;
    m_planeNz = nz;
    Update();
}

void C3DObject::SetRoof(double x, double y, double z, double m)
{
    m_kind = KIND_ROOF;
    m_roofX = x;
    m_roofY = y;
    m_roofZ = z;
    m_roofM = m;
    Update();
}

void C3DObject::SetStairway(double x, double y, double z, int32_t n)
{
    m_kind = KIND_STAIRWAY;
    m_stairX = x;
    m_stairY = y;
    m_stairZ = z;
    m_stairN = n;
    Update();
}

void C3DObject::Update()
{
    // A mesh loses its lists here and no case below brings them back, so they must be copied in
    // again afterwards, as Copy does.
    m_vertices.Clear();
    m_faces.Clear();
    switch (m_kind) {
    case KIND_BOX:
        m_vertices.BuildBox(m_boxX, m_boxY, m_boxZ, m_color);
        m_faces.BuildBox();
        break;
    case KIND_PLANE:
        m_vertices.BuildPlane(m_planeX, m_planeZ, m_planeNx, m_planeNz, m_color);
        m_faces.BuildPlane(m_planeNx, m_planeNz);
        break;
    case KIND_ROOF:
        m_vertices.BuildRoof(m_roofX, m_roofY, m_roofZ, m_roofM, m_color);
        m_faces.BuildRoof();
        break;
    case KIND_STAIRWAY:
        m_vertices.BuildStairway(m_stairX, m_stairY, m_stairZ, m_stairN, m_color);
        m_faces.BuildStairway(m_stairN);
        break;
    default:
        return;
    }
    // Takes the vertices as input, so both lists have to be complete by now.
    m_faces.UpdateNormals(m_vertices);
}

void C3DObject::SetBoxBounds(double x0, double x1, double y0, double y1, double z0, double z1)
{
    m_vertices.Clear();
    m_faces.Clear();
    m_vertices.BuildBoxBounds(x0, x1, y0, y1, z0, z1, m_color);
    m_faces.BuildBox();
    // The bounds are not kept in m_boxX, m_boxY and m_boxZ, so a later Update builds a box from
    // those sizes and not from these bounds.
    m_kind = KIND_BOX;
}

void C3DObject::SetMesh(const C3DMesh& vertices, const C3DFaceList& faces, double sx, double sy, double sz)
{
    m_vertices.Copy(vertices);
    m_faces.Copy(faces);
    // The bounds come before SetMeshSize, which divides by their extents.
    m_vertices.GetBounds(m_minX, m_maxX, m_minY, m_maxY, m_minZ, m_maxZ);
    m_kind = KIND_MESH;
    SetMeshSize(sx, sy, sz);
}

void C3DObject::SetMeshSize(double sx, double sy, double sz)
{
    // Only the factors change and the vertices stay as imported, so repeated resizing adds up no
    // rounding errors.
    m_meshSizeX = sx;
    m_meshSizeY = sy;
    m_meshSizeZ = sz;
    m_meshScaleX = GetMeshScale(sx, m_minX, m_maxX);
    m_meshScaleY = GetMeshScale(sy, m_minY, m_maxY);
    m_meshScaleZ = GetMeshScale(sz, m_minZ, m_maxZ);
}

void C3DObject::SetCamera(const C3DCamera& camera)
{
    m_camera = camera.GetParam();
    m_kind = KIND_CAMERA;
}

void C3DObject::Copy(const C3DObject* other)
{
    // Copying a mesh onto itself would empty its lists in Update before they could be read.
    if (other == nullptr || other == this)
        return;
    m_kind = other->m_kind;
    m_camera = other->m_camera;
    m_boxX = other->m_boxX;
    m_boxY = other->m_boxY;
    m_boxZ = other->m_boxZ;
    m_planeX = other->m_planeX;
    m_planeZ = other->m_planeZ;
    m_planeNx = other->m_planeNx;
    m_planeNz = other->m_planeNz;
    m_stage = other->m_stage;
    m_roofX = other->m_roofX;
    m_roofY = other->m_roofY;
    m_roofZ = other->m_roofZ;
    m_roofM = other->m_roofM;
    m_stairX = other->m_stairX;
    m_stairY = other->m_stairY;
    m_stairZ = other->m_stairZ;
    m_stairN = other->m_stairN;
    m_minX = other->m_minX;
    m_maxX = other->m_maxX;
    m_minY = other->m_minY;
    m_maxY = other->m_maxY;
    m_minZ = other->m_minZ;
    m_maxZ = other->m_maxZ;
    m_meshSizeX = other->m_meshSizeX;
    m_meshSizeY = other->m_meshSizeY;
    m_meshSizeZ = other->m_meshSizeZ;
    m_meshScaleX = other->m_meshScaleX;
    m_meshScaleY = other->m_meshScaleY;
    m_meshScaleZ = other->m_meshScaleZ;
    m_name = other->m_name;
    m_position = other->m_position;
    m_ry = other->m_ry;
    m_rx = other->m_rx;
    m_rz = other->m_rz;
    m_billboard = other->m_billboard;
    m_divLong = other->m_divLong;
    m_divShort = other->m_divShort;
    m_color = other->m_color;
    m_visible = other->m_visible;
    // Comes after the sizes and the colour, since the builders read both.
    Update();
    if (IsMesh()) {
        m_vertices.Copy(other->m_vertices);
        m_faces.Copy(other->m_faces);
    }
}

void C3DObject::Ground(double height)
{
    // The object is turned about the origin, without its position, so the lowest y found is an
    // offset from m_position.y.
    TMatrix3D placement;
    const TPoint3D origin;
    if (IsMesh())
        placement.SetObjectScaled(origin, m_rx, m_ry, m_rz, m_meshScaleX, m_meshScaleY, m_meshScaleZ);
    else
        placement.SetObject(origin, m_rx, m_ry, m_rz);
    double lowest = kNoLowest;
    // Walks the faces and not the vertex list, so a vertex that no face uses has no influence on
    // the height.
    for (const T3DFace& face : m_faces.m_faces) {
        const T3DVertex* corners[4];
        const int32_t count = m_vertices.GetFaceCorners(face, corners);
        for (int32_t i = 0; i < count; ++i)
            lowest = std::min(lowest, placement.TransformPoint(corners[i]->GetPosition()).y);
    }
    // With a lowest corner at -50 and a height of 0 the position becomes y = 50, which puts that
    // corner at 0.
    m_position.y = height - lowest;
}

void C3DObject::MoveXZ(double dx, double dz)
{
    m_position.x += dx;
    m_position.z += dz;
}

void C3DObject::MoveY(double dy)
{
    m_position.y += dy;
}

} // namespace vask
