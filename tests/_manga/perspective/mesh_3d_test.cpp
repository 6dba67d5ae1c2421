/*
 * Checks the shape builders through two lists that meet only by index: a mesh holds the vertices
 * and a face list holds corner numbers into it. A test therefore builds both with the same shape
 * and counts, and calls UpdateNormals on the faces with the mesh they index. The later tests cover
 * the stored axes, bad indices and the in-place edits such as centring, mirroring and reversing.
 */
#include "_manga/perspective/mesh_3d.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vask {
namespace {

// A failed ASSERT returns from this helper only, so the calling test goes on with its next check.
void ExpectVertex(const C3DMesh& mesh, int32_t index, double x, double y, double z)
{
    const T3DVertex* v = mesh.GetVertex(index);
    ASSERT_NE(nullptr, v) << index;
    EXPECT_DOUBLE_EQ(x, v->x) << index;
    EXPECT_DOUBLE_EQ(y, v->y) << index;
    EXPECT_DOUBLE_EQ(z, v->z) << index;
}

// The fourth index is compared for quads alone; callers pass 0 as a filler for triangles.
void ExpectFace(const C3DFaceList& faces, int32_t index, int32_t count, int32_t a, int32_t b, int32_t c,
                int32_t d)
{
    const T3DFace* face = faces.GetFace(index);
    ASSERT_NE(nullptr, face) << index;
    EXPECT_EQ(count, face->count) << index;
    EXPECT_EQ(a, face->idx[0]) << index;
    EXPECT_EQ(b, face->idx[1]) << index;
    EXPECT_EQ(c, face->idx[2]) << index;
    if (count == 4) {
        EXPECT_EQ(d, face->idx[3]) << index;
    }
}

TEST(Mesh3D, BoxVerticesFacesAndNormals)
{
    C3DMesh mesh;
    mesh.BuildBox(100, 100, 100, 0xFF123456u);
    C3DFaceList faces;
    faces.BuildBox();
    faces.UpdateNormals(mesh);
    ASSERT_EQ(8, mesh.GetCount());
    // The box is centred in x and z but stands on y = 0, so a height of 100 gives y = 100 at the
    // top and 0 at the base.
    ExpectVertex(mesh, 0, -50, 100, 50);
    ExpectVertex(mesh, 6, 50, 0, -50);
    EXPECT_EQ(0xFF123456u, mesh.GetVertex(3)->color);
    // Vertex normals point along the position.
    EXPECT_NEAR(1.0, mesh.GetVertex(0)->normal.Length(), 1e-12);
    ASSERT_EQ(6, faces.GetCount());
    ExpectFace(faces, 0, 4, 0, 1, 2, 3);
    // The bottom runs 4, 7, 6, 5 rather than upwards, which turns its normal to (0, -1, 0), out of
    // the box.
    ExpectFace(faces, 5, 4, 4, 7, 6, 5);
    const TPoint3D expected[6] = {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}, {0, 0, 1}, {0, -1, 0}};
    for (int32_t i = 0; i < 6; ++i) {
        const TPoint3D& n = faces.GetFace(i)->normal;
        EXPECT_NEAR(expected[i].x, n.x, 1e-12) << i;
        EXPECT_NEAR(expected[i].y, n.y, 1e-12) << i;
        EXPECT_NEAR(expected[i].z, n.z, 1e-12) << i;
    }
    // The three extents of a cube tie, so no axis stands out and each of these stays -1.
    EXPECT_EQ(-1, mesh.m_longestAxis);
    EXPECT_EQ(-1, mesh.m_shortestAxis);
    EXPECT_EQ(-1, mesh.m_flatAxis);

    C3DFaceList triangles;
    triangles.BuildBoxTriangles();
    ASSERT_EQ(12, triangles.GetCount());
    // Quad 0, 1, 2, 3 is cut along 0-2 into 0, 1, 2 and 2, 3, 0, which keeps the winding.
    ExpectFace(triangles, 0, 3, 0, 1, 2, 0);
    ExpectFace(triangles, 1, 3, 2, 3, 0, 0);
}

TEST(Mesh3D, PlaneRowsAndQuads)
{
    C3DMesh mesh;
    // 2 by 1 cells need 3 * 2 vertices, stored row by row along x. Vertex 4 is thus the middle of
    // the second row, and quad 0 joins 0, 1 with 4, 3 below them.
    mesh.BuildPlane(200, 200, 2, 1, 0xFF000000u);
    C3DFaceList faces;
    faces.BuildPlane(2, 1);
    ASSERT_EQ(6, mesh.GetCount());
    ExpectVertex(mesh, 0, -100, 0, -100);
    ExpectVertex(mesh, 2, 100, 0, -100);
    ExpectVertex(mesh, 4, 0, 0, 100);
    ASSERT_EQ(2, faces.GetCount());
    ExpectFace(faces, 0, 4, 0, 1, 4, 3);
    ExpectFace(faces, 1, 4, 1, 2, 5, 4);
    // Seen from below the quads are clockwise: their normal points down.
    faces.UpdateNormals(mesh);
    EXPECT_NEAR(-1.0, faces.GetFace(0)->normal.y, 1e-12);
}

TEST(Mesh3D, PlaneAndStairwayCountsAreHeld)
{
    C3DMesh mesh;
    C3DFaceList faces;
    // Division counts under 1 are held at 1, which leaves one quad and keeps the coordinates
    // finite.
    mesh.BuildPlane(10, 10, 0, -5, 0xFF000000u);
    faces.BuildPlane(0, -5);
    EXPECT_EQ(4, mesh.GetCount());
    EXPECT_EQ(1, faces.GetCount());
    for (const T3DVertex& v : mesh.m_vertices)
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.z));
    faces.BuildPlane(5000, 1);
    EXPECT_EQ(1024, faces.GetCount());
    // Steps, unlike plane divisions, may fall to 0, and the lists are then empty.
    mesh.BuildStairway(10, 10, 10, -3, 0xFF000000u);
    faces.BuildStairway(-3);
    EXPECT_EQ(0, mesh.GetCount());
    EXPECT_EQ(0, faces.GetCount());
    // Held at 1024 steps of two quads each. Without the limit, doubling 1 << 30 would overflow
    // int32_t.
    faces.BuildStairway(1 << 30);
    EXPECT_EQ(2048, faces.GetCount());
}

TEST(Mesh3D, RoofRidge)
{
    C3DMesh mesh;
    // The fourth argument places the ridge across the depth of 30: 0.5 puts it at z = 0, and 0.0
    // below puts it over the edge at z = 15.
    mesh.BuildRoof(100, 20, 30, 0.5, 0xFF000000u);
    ExpectVertex(mesh, 0, -50, 20, 0);
    ExpectVertex(mesh, 1, 50, 20, 0);
    ExpectVertex(mesh, 2, -50, 0, -15);
    ExpectVertex(mesh, 5, 50, 0, 15);
    mesh.BuildRoof(100, 20, 30, 0.0, 0xFF000000u);
    ExpectVertex(mesh, 0, -50, 20, 15);
    C3DFaceList faces;
    faces.BuildRoof();
    ASSERT_EQ(5, faces.GetCount());
    ExpectFace(faces, 0, 4, 0, 1, 3, 2);
    ExpectFace(faces, 3, 3, 0, 2, 4, 0);
    ExpectFace(faces, 4, 3, 1, 5, 3, 0);
}

TEST(Mesh3D, Stairway)
{
    C3DMesh mesh;
    mesh.BuildStairway(100, 20, 20, 5, 0xFF000000u);
    C3DFaceList faces;
    faces.BuildStairway(5);
    // Each step is a riser and a tread with four vertices of their own: 5 * 2 = 10 quads and 10 *
    // 4 = 40 vertices.
    ASSERT_EQ(40, mesh.GetCount());
    ASSERT_EQ(10, faces.GetCount());
    // The top tread: quad 9, vertices 36..39.
    ExpectFace(faces, 9, 4, 36, 37, 38, 39);
    // The fifth tread lies at 5 * 20 = 100 and spans z from 80 to 100.
    ExpectVertex(mesh, 36, -50, 100, 100);
    ExpectVertex(mesh, 38, 50, 100, 80);
    // The first riser faces -z.
    faces.UpdateNormals(mesh);
    EXPECT_NEAR(-1.0, faces.GetFace(0)->normal.z, 1e-12);
    EXPECT_NEAR(1.0, faces.GetFace(1)->normal.y, 1e-12);
}

TEST(Mesh3D, Axes)
{
    C3DMesh mesh;
    // The extents are x 364, y 0 and z 273, so y is both the shortest axis and the flat one.
    mesh.AddVertex(-182, 0, -136.5);
    mesh.AddVertex(182, 0, 136.5);
    mesh.UpdateAxes();
    EXPECT_EQ(0, mesh.m_longestAxis);
    EXPECT_EQ(1, mesh.m_shortestAxis);
    EXPECT_EQ(1, mesh.m_flatAxis);
    // z now runs from -136.5 to 227.5, which is 364, the same as x.
    mesh.AddVertex(0, 0, 227.5);
    mesh.UpdateAxes();
    // x and z tie for the longest.
    EXPECT_EQ(-1, mesh.m_longestAxis);
    EXPECT_EQ(1, mesh.m_shortestAxis);
    // A single vertex: every extent 0, the last flat axis is z.
    C3DMesh point;
    point.AddVertex(1, 2, 3);
    point.UpdateAxes();
    EXPECT_EQ(2, point.m_flatAxis);
    point.Clear();
    EXPECT_EQ(-1, point.m_flatAxis);
}

TEST(Mesh3D, VertexFormsAndAccessors)
{
    C3DMesh mesh;
    // Each returned reference is read before the next vertex is added, so the checks hold even if
    // growth moves the elements.
    const T3DVertex& plain = mesh.AddVertex();
    EXPECT_EQ(0xFF000000u, plain.color);
    // The normal is the position over its length: (3, 0, 4) / 5. The origin has no direction and
    // keeps a zero normal.
    const T3DVertex& grey = mesh.AddVertex(3, 0, 4);
    EXPECT_EQ(0xFF808080u, grey.color);
    EXPECT_DOUBLE_EQ(0.6, grey.normal.x);
    EXPECT_DOUBLE_EQ(0.8, grey.normal.z);
    const T3DVertex& origin = mesh.AddVertex(0, 0, 0, 0xFF010203u, 0.5, 0.25);
    EXPECT_TRUE(origin.normal.IsZero());
    EXPECT_DOUBLE_EQ(0.25, origin.v);
    EXPECT_EQ(nullptr, mesh.GetVertex(-1));
    EXPECT_EQ(nullptr, mesh.GetVertex(3));
    C3DFaceList faces;
    EXPECT_EQ(nullptr, faces.GetFace(0));

    // Faces from files may name anything: they have no corners.
    T3DFace face;
    face.count = 3;
    face.idx[0] = 0;
    face.idx[1] = 1;
    face.idx[2] = 7;
    const T3DVertex* corners[4];
    EXPECT_EQ(0, mesh.GetFaceCorners(face, corners));
    face.idx[2] = 2;
    EXPECT_EQ(3, mesh.GetFaceCorners(face, corners));
    // A face has at most four corners, the size of the output array, so a count of 5 yields none.
    face.count = 5;
    EXPECT_EQ(0, mesh.GetFaceCorners(face, corners));
    face.count = 4;
    face.idx[3] = -1;
    // Corner -1 makes the face invalid, and UpdateNormals leaves its old normal of 9 alone.
    faces.AddFace(face).normal.Set(9, 9, 9);
    faces.UpdateNormals(mesh);
    EXPECT_DOUBLE_EQ(9, faces.GetFace(0)->normal.x);
}

TEST(Mesh3D, CopyBoundsAndUtilities)
{
    C3DMesh box;
    box.BuildBox(10, 20, 30, 0xFF000000u);
    C3DMesh copy;
    copy.AddVertex(1, 1, 1);
    copy.Copy(box);
    ASSERT_EQ(8, copy.GetCount());
    EXPECT_EQ(2, copy.m_longestAxis);
    double b[6] = {7, 7, 7, 7, 7, 7};
    // An empty mesh has no bounds and leaves the arguments as they were.
    C3DMesh().GetBounds(b[0], b[1], b[2], b[3], b[4], b[5]);
    EXPECT_EQ(7, b[0]);
    // The bounds come in pairs per axis, lowest first: b[3] is the highest y and b[5] the highest
    // z.
    copy.GetBounds(b[0], b[1], b[2], b[3], b[4], b[5]);
    EXPECT_DOUBLE_EQ(-5, b[0]);
    EXPECT_DOUBLE_EQ(20, b[3]);
    EXPECT_DOUBLE_EQ(15, b[5]);
    EXPECT_DOUBLE_EQ(10, copy.GetCentre().y);

    // Vertex 4 is a base corner, so it goes from y = 0 to -10 about the centre at 10.
    copy.CentreAtOrigin();
    EXPECT_DOUBLE_EQ(-10, copy.GetVertex(4)->y);
    copy.Mirror(false, true, false);
    EXPECT_DOUBLE_EQ(10, copy.GetVertex(4)->y);
    // Vertex 4 is at x = -5, y = 10 here, which the quarter turn takes to (-10, -5).
    copy.Rotate90(false, false, true);
    // About z: x' = x k - y, y' = x + y k.
    EXPECT_NEAR(-10, copy.GetVertex(4)->x, 1e-12);
    EXPECT_NEAR(-5, copy.GetVertex(4)->y, 1e-12);
    copy.Normalize(1.0);
    double largest = 0;
    for (const T3DVertex& v : copy.m_vertices)
        largest = std::max(largest, v.GetPosition().Length());
    EXPECT_NEAR(1.0, largest, 1e-12);

    C3DFaceList faces;
    faces.AddTriangle(0, 1, 2);
    faces.AddQuad(0, 1, 2, 3);
    // A reversed quad keeps its first corner, while a triangle swaps its ends; both now wind the
    // other way.
    faces.Reverse();
    ExpectFace(faces, 0, 3, 2, 1, 0, 0);
    ExpectFace(faces, 1, 4, 0, 3, 2, 1);
    C3DFaceList other;
    other.Copy(faces);
    EXPECT_EQ(2, other.GetCount());
    other.m_dirty = 1;
    other.Free();
    EXPECT_EQ(0, other.GetCount());
    EXPECT_EQ(0, other.m_dirty);
}

} // namespace
} // namespace vask
