// One object of a 3D scene: a camera, box, plane, roof, stairway or imported
// mesh with its placement, colour and the geometry lists its setters build.
//
// Kinds: 0 none (freshly added), 1 camera, 2 box, 3 plane, 4 roof,
// 5 stairway, 7 mesh. Lengths are model units, angles radians except the
// camera's field of view (degrees). The lists change only through the
// setters and Update; a size field changed directly takes effect at the
// next Update.
#pragma once

#include "_manga/core/wstring.h"
#include "_manga/perspective/mesh_3d.h"
#include "_manga/perspective/point_3d.h"

#include <cstdint>

namespace vask {

class C3DCamera;

// New boxes and planes of the editor and the box of a new 3D layer.
uint32_t Default3DObjectColor();
// The stage plane of a new 3D layer.
uint32_t Default3DStageColor();

// What a camera object stores of a view camera.
struct T3DCameraParam {
    TPoint3D target;
    double distance = 0.0;
    double rx = 0.0;
    double ry = 0.0;
    double rz = 0.0;
    // Field of view in degrees.
    double angle = 0.0;
    bool isDefault = false;
};

class C3DObject {
public:
    enum {
        KIND_NONE = 0,
        KIND_CAMERA = 1,
        KIND_BOX = 2,
        KIND_PLANE = 3,
        KIND_ROOF = 4,
        KIND_STAIRWAY = 5,
        KIND_MESH = 7
    };

    C3DObject();
    C3DObject(const C3DObject&) = delete;
    C3DObject& operator=(const C3DObject&) = delete;

    // Give the kind and its sizes, then Update.
    void SetBox(double x, double y, double z);
    void SetPlane(double x, double z, int32_t nx, int32_t nz);
    void SetRoof(double x, double y, double z, double m);
    void SetStairway(double x, double y, double z, int32_t n);
    // Rebuilds both lists from the kind's sizes (with normals); cameras,
    // meshes and kind 0 end with both lists empty.
    void Update();
    // A box over the bounds, without normals (the selection frame of a mesh).
    void SetBoxBounds(double x0, double x1, double y0, double y1, double z0, double z1);
    // Copies the lists, keeps their bounds and shows them at size (sx, sy,
    // sz); an axis of zero extent gets the scale 1.
    void SetMesh(const C3DMesh& vertices, const C3DFaceList& faces, double sx, double sy, double sz);
    void SetMeshSize(double sx, double sy, double sz);
    // Takes the view camera's parameters; not the default camera.
    void SetCamera(const C3DCamera& camera);
    // Everything but the lists, then Update; a mesh then copies other's
    // lists. Nothing for null or this object.
    void Copy(const C3DObject* other);
    // Lifts or lowers the object so that its lowest turned vertex lies at
    // the height.
    void Ground(double height);
    void MoveXZ(double dx, double dz);
    void MoveY(double dy);

    bool IsStage() const { return m_kind == KIND_PLANE && m_stage; }
    bool IsNotStage() const { return !IsStage(); }
    bool IsPickable() const { return !IsStage() && m_kind != KIND_CAMERA; }
    bool IsCamera() const { return m_kind == KIND_CAMERA; }
    bool IsMesh() const { return m_kind == KIND_MESH; }

    int32_t m_kind = KIND_NONE;
    T3DCameraParam m_camera;
    // Box width, height, depth.
    double m_boxX = 0.0;
    double m_boxY = 0.0;
    double m_boxZ = 0.0;
    // Plane width, depth, divisions along x and z; the ground stage.
    double m_planeX = 0.0;
    double m_planeZ = 0.0;
    int32_t m_planeNx = 0;
    int32_t m_planeNz = 0;
    bool m_stage = false;
    // Roof width, height, depth, ridge position (a fraction of the depth).
    double m_roofX = 0.0;
    double m_roofY = 0.0;
    double m_roofZ = 0.0;
    double m_roofM = 0.0;
    // Stairway width, step height, step depth, step count.
    double m_stairX = 0.0;
    double m_stairY = 0.0;
    double m_stairZ = 0.0;
    int32_t m_stairN = 0;
    // Mesh bounds over its own vertices.
    double m_minX = 0.0;
    double m_maxX = 0.0;
    double m_minY = 0.0;
    double m_maxY = 0.0;
    double m_minZ = 0.0;
    double m_maxZ = 0.0;
    // The size a mesh is shown at, and size / extent per axis.
    double m_meshSizeX = 0.0;
    double m_meshSizeY = 0.0;
    double m_meshSizeZ = 0.0;
    double m_meshScaleX = 0.0;
    double m_meshScaleY = 0.0;
    double m_meshScaleZ = 0.0;
    // 0xAARRGGBB; writers set the alpha byte to 0xFF.
    uint32_t m_color = 0xFFFF0000u;
    bool m_visible = true;
    C3DMesh m_vertices;
    C3DFaceList m_faces;
    WString m_name;
    TPoint3D m_position;
    double m_ry = 0.0;
    double m_rx = 0.0;
    double m_rz = 0.0;
    // Always turned by the view camera's ry instead of its own.
    bool m_billboard = false;
    // Guide-line divisions of quad faces along their long and short sides.
    int32_t m_divLong = 1;
    int32_t m_divShort = 1;
};

} // namespace vask
