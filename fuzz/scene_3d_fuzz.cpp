// Builds a 3D scene from bytes (objects of every kind with any sizes, counts,
// angles and colours, meshes with arbitrary vertices and faces, a view camera
// with any values), then updates, grounds, draws it into 64 x 48 images and
// hit-tests it. Whatever the bytes, nothing may crash, hang or write outside
// the images, and hit tests name an existing object or -1.
//
// Input, little-endian, doubles as their raw 8 bytes:
//   camera: target x, y, z, distance, rx, ry, rz, field of view (8 doubles),
//           flags (1 byte: culling, shadowing, guide mode);
//   then records until the bytes end: op (1 byte, modulo 8)
//     0 box x, y, z | 1 plane x, z, nx, nz (int8 each, modulo 32) | 2 roof x, y, z, m
//     3 stairway x, y, z, n (int8) | 4 camera object: 8 doubles, default (1 byte)
//     5 mesh: vertex count (1 byte), x, y, z each, face count (1 byte), each
//       face count (int8) and four indices (int16), size x, y, z
//     6 duplicate | 7 delete
//   ops 0..5 go on with the object's position, rx, ry, rz (6 doubles), colour
//   (uint32), flags (1 byte: visible, billboard, stage), long and short
//   divisions (int8 each), ground (1 byte; when odd a height double);
//   every record ends with the index of the object to make current (1 byte).
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "_manga/perspective/camera_3d.h"
#include "_manga/perspective/scene_3d.h"

namespace {

using namespace vask;

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// Records past this many are ignored: the scene stays small enough to draw quickly.
constexpr int kMaxRecords = 24;

class CReader {
public:
    CReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    bool AtEnd() const { return m_pos >= m_size; }
    // Zeros once the bytes run out.
    void Read(void* out, size_t n)
    {
        std::memset(out, 0, n);
        const size_t available = m_pos < m_size ? m_size - m_pos : 0;
        std::memcpy(out, m_data + m_pos, n < available ? n : available);
        m_pos += n;
    }
    template <class T>
    T Get()
    {
        T value;
        Read(&value, sizeof(value));
        return value;
    }
    double Double() { return Get<double>(); }
    TPoint3D Point()
    {
        const double x = Double();
        const double y = Double();
        return TPoint3D(x, y, Double());
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

void ReadCamera(CReader& in, C3DCamera& camera)
{
    camera.m_target = in.Point();
    camera.m_distance = in.Double();
    camera.m_rx = in.Double();
    camera.m_ry = in.Double();
    camera.m_rz = in.Double();
    camera.m_angle = in.Double();
    camera.UpdateEye();
}

void ReadMesh(CReader& in, C3DObject& object)
{
    C3DMesh vertices;
    const int vertexCount = in.Get<uint8_t>();
    for (int i = 0; i < vertexCount; ++i) {
        const TPoint3D p = in.Point();
        vertices.AddVertex(p.x, p.y, p.z);
    }
    C3DFaceList faces;
    const int faceCount = in.Get<uint8_t>();
    for (int i = 0; i < faceCount; ++i) {
        T3DFace& face = faces.AddFace();
        face.count = in.Get<int8_t>();
        for (int32_t& index : face.idx)
            index = in.Get<int16_t>();
    }
    const TPoint3D size = in.Point();
    object.SetMesh(vertices, faces, size.x, size.y, size.z);
}

// The object's placement and look, then its lists rebuilt and its grounding.
void ReadPlacement(CReader& in, C3DObject& object)
{
    object.m_position = in.Point();
    object.m_rx = in.Double();
    object.m_ry = in.Double();
    object.m_rz = in.Double();
    object.m_color = in.Get<uint32_t>();
    const uint8_t flags = in.Get<uint8_t>();
    object.m_visible = (flags & 1) != 0;
    object.m_billboard = (flags & 2) != 0;
    object.m_stage = (flags & 4) != 0;
    object.m_divLong = in.Get<int8_t>();
    object.m_divShort = in.Get<int8_t>();
    if (!object.IsMesh())
        object.Update();
    if (in.Get<uint8_t>() & 1)
        object.Ground(in.Double());
}

// Shapes a new object by the op; false for the ops that add none.
bool ReadObject(CReader& in, C3DScene& scene, uint8_t op)
{
    if (op > 5)
        return false;
    C3DObject* object = scene.AddObject();
    if (object == nullptr)
        return false;
    switch (op) {
    case 0: {
        const TPoint3D size = in.Point();
        object->SetBox(size.x, size.y, size.z);
        break;
    }
    case 1: {
        const double x = in.Double();
        const double z = in.Double();
        // Held to -31..31 so that a run stays quick; the builder holds the rest.
        const int32_t nx = in.Get<int8_t>() % 32;
        object->SetPlane(x, z, nx, in.Get<int8_t>() % 32);
        break;
    }
    case 2: {
        const TPoint3D size = in.Point();
        object->SetRoof(size.x, size.y, size.z, in.Double());
        break;
    }
    case 3: {
        const TPoint3D size = in.Point();
        object->SetStairway(size.x, size.y, size.z, in.Get<int8_t>());
        break;
    }
    case 4: {
        C3DCamera stored;
        ReadCamera(in, stored);
        object->SetCamera(stored);
        if (in.Get<uint8_t>() & 1)
            scene.SetDefaultCamera(scene.GetCurrentIndex());
        break;
    }
    default:
        ReadMesh(in, *object);
        break;
    }
    ReadPlacement(in, *object);
    return true;
}

void DrawAndHitTest(C3DCamera& camera, const C3DScene& scene)
{
    CImage32 image(64, 48);
    CImage32 shadow(64, 48);
    image.Fill(TPixel32{0xFFFFFFFFu});
    shadow.Fill(TPixel32{0xFFFF0000u});
    camera.DrawScene(image, shadow, TRect(0, 0, 64, 48));
    const TRect rects[] = {TRect(0, 0, 64, 48), TRect(-30, 10, 640, 480), TRect(0, 0, 0, 0)};
    for (const TRect& rect : rects) {
        for (int y = -8; y < 56; y += 24) {
            for (int x = -8; x < 72; x += 24) {
                const int32_t hit = camera.HitTest(rect, x, y);
                Check(hit >= -1 && hit < scene.GetCount());
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CReader in(data, size);
    C3DScene scene;
    C3DCamera camera;
    camera.SetScene(&scene);
    ReadCamera(in, camera);
    const uint8_t flags = in.Get<uint8_t>();
    camera.m_culling = (flags & 1) != 0;
    camera.m_shadowing = (flags & 2) != 0;
    camera.m_guideMode = (flags & 4) != 0;
    CImage32 markers[3] = {CImage32(3, 3), CImage32(2, 5), CImage32(4, 1)};
    for (CImage32& marker : markers)
        marker.Fill(TPixel32{0xFF0000FFu});
    camera.m_markerX = &markers[0];
    camera.m_markerY = &markers[1];
    camera.m_markerZ = &markers[2];

    for (int record = 0; record < kMaxRecords && !in.AtEnd(); ++record) {
        const uint8_t op = in.Get<uint8_t>() % 8;
        if (!ReadObject(in, scene, op)) {
            if (op == 6)
                scene.Duplicate();
            else if (op == 7)
                scene.Delete();
        }
        const uint8_t current = in.Get<uint8_t>();
        if (scene.GetCount() > 0)
            scene.SelectOnly(current % scene.GetCount());
    }
    DrawAndHitTest(camera, scene);

    C3DScene copy;
    copy.Copy(scene);
    Check(copy.GetCount() == scene.GetCount());
    copy.LeaveCamera();
    camera.SetScene(&copy);
    DrawAndHitTest(camera, copy);
    return 0;
}
