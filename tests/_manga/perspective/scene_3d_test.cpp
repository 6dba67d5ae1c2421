/*
 * Checks the scene from the bottom up: point and matrix arithmetic, then single objects, then the
 * scene's list of objects. The first tests fix the rotation senses and the order of products on
 * which object placement depends. An object keeps its kind and sizes beside the vertices and faces
 * built from them. The scene holds a current index and, apart from it, one selection flag per
 * object, and the later tests follow both through adding, duplicating, deleting and copying.
 */
#include "_manga/perspective/scene_3d.h"

#include "_manga/core/maths.h"
#include "_manga/perspective/camera_3d.h"
#include "tests/support/scene_3d.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vask {
namespace {

// The tolerance takes up the rounding of sines and cosines, as a turn by kPi / 2 does not give
// exact zeros.
void ExpectPoint(const TPoint3D& p, double x, double y, double z, double tolerance = 1e-9)
{
    EXPECT_NEAR(x, p.x, tolerance);
    EXPECT_NEAR(y, p.y, tolerance);
    EXPECT_NEAR(z, p.z, tolerance);
}

TEST(Point3D, VectorOperations)
{
    TPoint3D a(1, 2, 3);
    const TPoint3D b(4, 5, 6);
    EXPECT_DOUBLE_EQ(32, a.Dot(b));
    TPoint3D c;
    // (2 * 6 - 3 * 5, 3 * 4 - 1 * 6, 1 * 5 - 2 * 4) is (-3, 6, -3).
    c.SetCross(a, b);
    ExpectPoint(c, -3, 6, -3);
    // Corners that run anticlockwise as seen from +z give a normal towards +z.
    c.SetTriangleNormal(TPoint3D(0, 0, 0), TPoint3D(1, 0, 0), TPoint3D(1, 1, 0));
    ExpectPoint(c, 0, 0, 1);
    EXPECT_DOUBLE_EQ(5, TPoint3D(3, 4, 0).Length());
    EXPECT_DOUBLE_EQ(25, TPoint3D(3, 4, 0).LengthSq());
    EXPECT_DOUBLE_EQ(5, TPoint3D(3, 4, 0).Distance(TPoint3D()));
    TPoint3D zero;
    // A zero vector has no direction to stretch, so it stays zero instead of being divided by its
    // length.
    zero.SetLength(5);
    EXPECT_TRUE(zero.IsZero());
    // The length of (1, 2, 3) is the root of 14, so this doubles it.
    a.SetLength(2 * std::sqrt(14.0));
    ExpectPoint(a, 2, 4, 6);
    a.Negate();
    // (-2, -4, -6) less 1 is (-3, -5, -7), which is then halved.
    a -= TPoint3D(1, 1, 1);
    ExpectPoint(a * 0.5, -1.5, -2.5, -3.5);

    // The rotation senses the matrices give.
    TPoint3D p(0, 1, 0);
    // The senses differ by axis: y goes to -z, x goes to +z, and x goes to +y. Only the z turn
    // follows the right-hand rule.
    p.RotateX(kPi / 2);
    ExpectPoint(p, 0, 0, -1);
    p.Set(1, 0, 0);
    p.RotateY(kPi / 2);
    ExpectPoint(p, 0, 0, 1);
    p.Set(1, 0, 0);
    p.RotateZ(kPi / 2);
    ExpectPoint(p, 0, 1, 0);
}

TEST(Matrix3D, ProductsAndPlacement)
{
    TMatrix3D move;
    move.SetTranslate(10, 20, 30);
    TMatrix3D scale;
    scale.SetScale(2, 3, 4);
    // A B applies A first.
    TMatrix3D product;
    // Scaling first gives (2, 3, 4) + (10, 20, 30). The reverse order below scales the moved point
    // (11, 21, 31) to (22, 63, 124).
    product.SetProduct(scale, move);
    ExpectPoint(product.TransformPoint(TPoint3D(1, 1, 1)), 12, 23, 34);
    // A vector takes the scale but not the translation, as a direction has no place.
    ExpectPoint(product.TransformVector(TPoint3D(1, 1, 1)), 2, 3, 4);
    product.SetProduct(move, scale);
    ExpectPoint(product.TransformPoint(TPoint3D(1, 1, 1)), 22, 63, 124);

    TMatrix3D axis;
    axis.SetRotateAxis(0, 0, 1, 0.7);
    // About +z the axis turn goes the other way round from SetRotateZ.
    TMatrix3D z;
    z.SetRotateZ(-0.7);
    ExpectPoint(axis.TransformPoint(TPoint3D(1, 2, 3)), z.TransformPoint(TPoint3D(1, 2, 3)).x,
                z.TransformPoint(TPoint3D(1, 2, 3)).y, 3);

    // The roll turns about the object's own (tilted) z axis.
    TMatrix3D object;
    // The sign of the result shows the sense of the roll: it turns as SetRotateAxis does. Turning
    // as SetRotateZ does would end at z = -1.
    object.SetObject(TPoint3D(5, 0, 0), kPi / 2, 0, kPi / 2);
    // RotX(90) takes (0, 0, 1) to (0, 1, 0); the roll then turns x about it.
    ExpectPoint(object.TransformPoint(TPoint3D(1, 0, 0)), 5, 0, 1);
    TMatrix3D scaled;
    // The scale acts along the object's own axes before the turns, so the doubled x comes out as z
    // = 2.
    scaled.SetObjectScaled(TPoint3D(5, 0, 0), kPi / 2, 0, kPi / 2, 2, 1, 1);
    ExpectPoint(scaled.TransformPoint(TPoint3D(1, 0, 0)), 5, 0, 2);
    TMatrix3D flat;
    flat.SetFlattenY();
    ExpectPoint(flat.TransformPoint(TPoint3D(1, 2, 3)), 1, 0, 3);
}

TEST(Object3D, SettersBuildTheirGeometry)
{
    C3DObject object;
    EXPECT_EQ(0xFFFF0000u, object.m_color);
    EXPECT_TRUE(object.m_visible);
    EXPECT_EQ(1, object.m_divLong);
    object.SetBox(100, 100, 100);
    EXPECT_EQ(C3DObject::KIND_BOX, object.m_kind);
    EXPECT_EQ(8, object.m_vertices.GetCount());
    EXPECT_EQ(6, object.m_faces.GetCount());
    // No UpdateNormals call is needed here, as the setter has already filled in the normals.
    EXPECT_DOUBLE_EQ(1, object.m_faces.GetFace(0)->normal.y);
    object.SetPlane(364, 273, 1, 1);
    EXPECT_EQ(4, object.m_vertices.GetCount());
    object.SetRoof(100, 20, 30, 0.5);
    EXPECT_EQ(5, object.m_faces.GetCount());
    object.SetStairway(100, 20, 20, 5);
    EXPECT_EQ(10, object.m_faces.GetCount());
    // Writing m_kind alone leaves the old geometry in place until Update rebuilds it. A camera has
    // none, so both lists end up empty.
    object.m_kind = C3DObject::KIND_CAMERA;
    object.Update();
    EXPECT_EQ(0, object.m_vertices.GetCount());
    EXPECT_EQ(0, object.m_faces.GetCount());

    C3DCamera camera;
    camera.m_target.Set(1, 2, 3);
    camera.m_angle = 60;
    // Storing a camera clears the default mark, even on an object that carried it.
    object.m_camera.isDefault = true;
    object.SetCamera(camera);
    EXPECT_EQ(C3DObject::KIND_CAMERA, object.m_kind);
    EXPECT_FALSE(object.m_camera.isDefault);
    EXPECT_TRUE(camera.Equals(object.m_camera));
}

TEST(Object3D, MeshScaleAndCopy)
{
    C3DMesh vertices;
    vertices.AddVertex(-1, 0, 0);
    vertices.AddVertex(1, 0, 0);
    vertices.AddVertex(1, 4, 0);
    C3DFaceList faces;
    faces.AddTriangle(0, 1, 2);
    C3DObject mesh;
    // The scale is the wanted size over the vertex extent: 100 / 2 and 200 / 4 both give 50.
    mesh.SetMesh(vertices, faces, 100, 200, 300);
    EXPECT_EQ(C3DObject::KIND_MESH, mesh.m_kind);
    EXPECT_DOUBLE_EQ(50, mesh.m_meshScaleX);
    EXPECT_DOUBLE_EQ(50, mesh.m_meshScaleY);
    // No extent along z: shown unscaled.
    EXPECT_DOUBLE_EQ(1, mesh.m_meshScaleZ);
    EXPECT_DOUBLE_EQ(4, mesh.m_maxY);
    mesh.m_name = u"mesh";

    C3DObject copy;
    copy.Copy(&mesh);
    EXPECT_EQ(u"mesh", copy.m_name);
    EXPECT_EQ(3, copy.m_vertices.GetCount());
    EXPECT_EQ(1, copy.m_faces.GetCount());
    // Copying from itself or from null changes nothing.
    copy.Copy(&copy);
    copy.Copy(nullptr);
    EXPECT_EQ(3, copy.m_vertices.GetCount());

    // A box copies its sizes and rebuilds its lists.
    C3DObject box;
    box.SetBox(10, 20, 30);
    // With the source list emptied, the 8 vertices in the copy can come only from the sizes.
    box.m_vertices.Clear();
    copy.Copy(&box);
    EXPECT_EQ(8, copy.m_vertices.GetCount());
    EXPECT_DOUBLE_EQ(20, copy.m_vertices.GetVertex(0)->y);
}

TEST(Object3D, GroundPutsTheLowestPointOnTheHeight)
{
    C3DObject box;
    box.SetBox(100, 100, 100);
    box.m_position.y = 40;
    // The result does not depend on the old height: the base is at 0 in the object, so y goes from
    // 40 to 0.
    box.Ground(0);
    EXPECT_DOUBLE_EQ(0, box.m_position.y);
    // Tilted by 45 degrees, the edge 50 from the middle of the base dips by 50 * sin 45, about
    // 35.36, and the box is raised by that much.
    box.m_rx = DegToRad(45);
    box.Ground(0);
    // The lowest edge, not the base centre, touches the ground.
    EXPECT_NEAR(50 * std::sin(DegToRad(45)), box.m_position.y, 1e-9);
    box.Ground(10);
    EXPECT_NEAR(10 + 35.3553390593, box.m_position.y, 1e-9);

    // A face naming a missing vertex does not count.
    box.m_rx = 0;
    box.m_vertices.AddVertex(0, -1000, 0);
    box.m_faces.AddTriangle(0, 1, 99);
    // Vertex 8 at y = -1000 counts once a face with valid corners uses it. With that face popped
    // again, the vertex is still listed but no longer counts.
    box.m_faces.AddTriangle(0, 1, 8);
    box.Ground(0);
    EXPECT_DOUBLE_EQ(1000, box.m_position.y);
    box.m_faces.m_faces.pop_back();
    box.Ground(0);
    EXPECT_DOUBLE_EQ(0, box.m_position.y);

    C3DObject empty;
    // Without faces there is no lowest point, and y ends at this fixed, hugely negative value.
    empty.Ground(0);
    EXPECT_DOUBLE_EQ(-999999999.9, empty.m_position.y);
    empty.MoveXZ(1, 2);
    empty.MoveY(3);
    EXPECT_DOUBLE_EQ(1, empty.m_position.x);
    EXPECT_DOUBLE_EQ(2, empty.m_position.z);
}

class Scene3D : public ::testing::Test {
protected:
    // Objects named "0".."n-1".
    void AddNamed(int32_t n)
    {
        // The names are single characters counted up from '0', so they are digits for n up to 10.
        for (int32_t i = 0; i < n; ++i) {
            C3DObject* object = m_scene.AddBox(0x00112233u);
            ASSERT_NE(nullptr, object);
            object->m_name = std::u16string(1, static_cast<char16_t>(u'0' + i));
        }
    }
    std::u16string NameAt(int32_t i) const { return m_scene.GetObject(i)->m_name; }
    int32_t CountSelected() const
    {
        // Counts the flags themselves, since the current index does not tell how many objects are
        // selected.
        int32_t n = 0;
        for (int32_t i = 0; i < m_scene.GetCount(); ++i)
            n += m_scene.IsSelected(i) ? 1 : 0;
        return n;
    }

    C3DScene m_scene;
};

TEST_F(Scene3D, AddUpToTheLimit)
{
    int32_t index = -1;
    C3DObject* first = m_scene.AddObject(&index);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(0, index);
    EXPECT_EQ(C3DObject::KIND_NONE, first->m_kind);
    // The first object and these 1023 make 1024, the limit, so the last index is 1023. Each new
    // object becomes current and the only one selected.
    for (int32_t i = 1; i < 1024; ++i)
        ASSERT_NE(nullptr, m_scene.AddObject(&index));
    EXPECT_EQ(1023, index);
    EXPECT_EQ(1023, m_scene.GetCurrentIndex());
    EXPECT_EQ(1, CountSelected());
    // A refused add returns null and leaves both the count and the caller's index as they were.
    EXPECT_EQ(nullptr, m_scene.AddObject(&index));
    EXPECT_EQ(nullptr, m_scene.AddBox(0));
    EXPECT_EQ(nullptr, m_scene.Duplicate());
    EXPECT_EQ(1024, m_scene.GetCount());
    EXPECT_EQ(1023, index);
}

TEST_F(Scene3D, AddedShapesStandOnTheGround)
{
    const C3DObject* box = m_scene.AddBox(0x00112233u);
    // The colour is made opaque, and the vertices get the opaque value too.
    EXPECT_EQ(0xFF112233u, box->m_color);
    EXPECT_EQ(0xFF112233u, box->m_vertices.GetVertex(0)->color);
    EXPECT_DOUBLE_EQ(100, box->m_boxY);
    const C3DObject* plane = m_scene.AddPlane(0);
    EXPECT_EQ(4, plane->m_vertices.GetCount());
    EXPECT_DOUBLE_EQ(200, plane->m_planeZ);
    const C3DObject* roof = m_scene.AddRoof(0);
    EXPECT_DOUBLE_EQ(0.5, roof->m_roofM);
    const C3DObject* stairway = m_scene.AddStairway(0);
    EXPECT_EQ(5, stairway->m_stairN);
    EXPECT_DOUBLE_EQ(0, stairway->m_position.y);
    EXPECT_EQ(3, m_scene.GetCurrentIndex());
}

TEST_F(Scene3D, DuplicateInsertsAfterTheCurrentObject)
{
    AddNamed(5);
    m_scene.SetSelected(4, true);
    m_scene.SelectOnly(2);
    int32_t index = -1;
    // The copy goes in at 2 + 1 = 3 and pushes "3" and "4" up by one. It keeps the name "2" and
    // takes over as the only selected object.
    C3DObject* copy = m_scene.Duplicate(&index);
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(3, index);
    EXPECT_EQ(6, m_scene.GetCount());
    EXPECT_EQ(u"2", NameAt(3));
    EXPECT_EQ(u"3", NameAt(4));
    EXPECT_EQ(u"4", NameAt(5));
    EXPECT_EQ(3, m_scene.GetCurrentIndex());
    EXPECT_TRUE(m_scene.IsSelected(3));
    EXPECT_EQ(1, CountSelected());
}

TEST_F(Scene3D, DeleteKeepsTheIndexAndTheOtherFlags)
{
    AddNamed(4);
    m_scene.SelectOnly(1);
    m_scene.SetSelected(3, true);
    // Only the current object goes, although 3 is flagged as well. "2" and "3" slide down to 1 and
    // 2, and the flag moves along with "3".
    m_scene.Delete();
    EXPECT_EQ(3, m_scene.GetCount());
    EXPECT_EQ(u"2", NameAt(1));
    // The current object's flag is not set: the highest selected one takes over.
    EXPECT_EQ(2, m_scene.GetCurrentIndex());
    EXPECT_TRUE(m_scene.IsSelected(2));
    EXPECT_EQ(1, CountSelected());
    // Deleting the last object makes the new last one current.
    m_scene.Delete();
    EXPECT_EQ(1, m_scene.GetCurrentIndex());
    EXPECT_EQ(u"2", NameAt(1));
    EXPECT_TRUE(m_scene.IsSelected(1));
    m_scene.Delete();
    m_scene.Delete();
    EXPECT_EQ(0, m_scene.GetCount());
    // The current index of an empty scene is 0, so it does not prove that an object exists.
    EXPECT_EQ(0, m_scene.GetCurrentIndex());
    m_scene.Delete();
    EXPECT_EQ(0, m_scene.GetCount());
}

TEST_F(Scene3D, DefaultCameraMovesOnWhenDeleted)
{
    C3DCamera view;
    AddNamed(1);
    for (int32_t i = 0; i < 3; ++i)
        m_scene.AddObject()->SetCamera(view);
    EXPECT_EQ(3, m_scene.CountKind(C3DObject::KIND_CAMERA));
    // Cameras are not made default by being stored, so none is found until one is named.
    EXPECT_EQ(-1, m_scene.FindDefaultCamera());
    m_scene.SetDefaultCamera(2);
    EXPECT_EQ(2, m_scene.FindDefaultCamera());
    // A non-default object leaves the default alone.
    m_scene.SelectOnly(3);
    m_scene.Delete();
    EXPECT_EQ(2, m_scene.FindDefaultCamera());
    m_scene.SelectOnly(2);
    // Deleting the default passes the mark to the camera that is left, at index 1.
    m_scene.Delete();
    EXPECT_EQ(1, m_scene.FindDefaultCamera());

    // A current camera hands over to object 0.
    m_scene.SelectOnly(1);
    m_scene.LeaveCamera();
    EXPECT_EQ(0, m_scene.GetCurrentIndex());
    // Object 0 is a box, so the second call has nothing to leave.
    m_scene.LeaveCamera();
    EXPECT_EQ(0, m_scene.GetCurrentIndex());
}

TEST_F(Scene3D, CopyIsDeep)
{
    BuildDefault3DScene(m_scene);
    m_scene.m_boxCount = 7;
    m_scene.SelectOnly(0);
    C3DScene copy;
    copy.AddBox(0);
    // The copy drops the box it held and takes over the counter, the current index and the flags
    // along with the objects.
    copy.Copy(m_scene);
    ASSERT_EQ(2, copy.GetCount());
    EXPECT_EQ(7, copy.m_boxCount);
    EXPECT_EQ(0, copy.GetCurrentIndex());
    EXPECT_TRUE(copy.IsSelected(0));
    EXPECT_FALSE(copy.IsSelected(1));
    // Each scene has its own objects, so a change in one does not reach the other.
    EXPECT_NE(m_scene.GetObject(1), copy.GetObject(1));
    EXPECT_EQ(u"Box1", copy.GetObject(1)->m_name);
    EXPECT_EQ(0, copy.FindStage());
    EXPECT_EQ(4, copy.GetObject(0)->m_divLong);
    copy.Copy(copy);
    EXPECT_EQ(2, copy.GetCount());
    copy.Clear();
    EXPECT_EQ(0, copy.GetCount());
    // Clear resets the box counter together with the list.
    EXPECT_EQ(0, copy.m_boxCount);
    EXPECT_EQ(-1, copy.FindStage());
    m_scene.ReleaseObjects();
    EXPECT_EQ(0, m_scene.GetCount());
    // After ReleaseObjects the scene takes no new object, even though its count of 0 is far below
    // the limit.
    EXPECT_EQ(nullptr, m_scene.AddObject());
}

} // namespace
} // namespace vask
