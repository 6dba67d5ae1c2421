/*
 * Stores the 3D stage of a vector object as XML and builds it again from there. WriteStage3D puts
 * out the view camera, the object counters and one "Object" element per scene object, whose "type"
 * decides which size attributes it carries. ReadStage3D first makes the object a 3D one, which
 * gives it the scene the helpers fill, then reads box, counters, camera and objects, and draws the
 * picture only after that. The attribute names of the writing and reading halves must stay in
 * step.
 */
#include "_manga/project/stage_3d_xml.h"

#include "_manga/core/lexical.h"
#include "_manga/core/xml_access.h"
#include "_manga/layer/vector_object.h"
#include "_manga/perspective/camera_3d.h"
#include "_manga/perspective/mesh_3d.h"
#include "_manga/perspective/object_3d.h"
#include "_manga/perspective/scene_3d.h"
#include "_manga/project/project_xml_attrs.h"
#include "_manga/project/row_coded_entry.h"

#include <tinyxml.h>

#include <string>

namespace vask {

namespace {

// ---- writing ----

void WriteCameraValues(TiXmlElement& e, const TPoint3D& target, double distance, double rx, double ry, double rz,
                       double angle)
{
    // Used for the stage's view camera as well as for camera objects; ReadCameraValues reads the
    // same names back for both.
    XmlSetAttrReal(e, "ax", target.x);
    XmlSetAttrReal(e, "ay", target.y);
    XmlSetAttrReal(e, "az", target.z);
    XmlSetAttrReal(e, "distance", distance);
    XmlSetAttrReal(e, "rx", rx);
    XmlSetAttrReal(e, "ry", ry);
    XmlSetAttrReal(e, "rz", rz);
    XmlSetAttrReal(e, "angle", angle);
}

// Also writes the corners of a mesh, where the three values are a position and not a size.
void WriteSize(TiXmlElement& e, double x, double y, double z)
{
    XmlSetAttrReal(e, "x", x);
    XmlSetAttrReal(e, "y", y);
    XmlSetAttrReal(e, "z", z);
}

void WriteMesh(TiXmlElement& e, const C3DObject& object)
{
    TiXmlElement& vertices = XmlAppendChild(e, "Vertices");
    // Faces refer to vertices by their place in this list, so the elements must keep the order of
    // the array.
    for (const T3DVertex& v : object.m_vertices.m_vertices)
        WriteSize(XmlAppendChild(vertices, "Vertex"), v.x, v.y, v.z);
    TiXmlElement& mesh = XmlAppendChild(e, "Mesh");
    for (const T3DFace& f : object.m_faces.m_faces) {
        TiXmlElement& face = XmlAppendChild(mesh, "Face");
        XmlSetAttrInt(face, "num", f.count);
        XmlSetAttrInt(face, "idx0", f.idx[0]);
        XmlSetAttrInt(face, "idx1", f.idx[1]);
        XmlSetAttrInt(face, "idx2", f.idx[2]);
        // A triangle has only idx0 to idx2; the fourth index is written, and read back, only when
        // "num" is 4.
        if (f.count == 4)
            XmlSetAttrInt(face, "idx3", f.idx[3]);
    }
}

// The "type" strings are the keys ReadKind compares against. A kind not listed here gets no
// "type", and reading it back sets no shape.
void WriteKind(TiXmlElement& e, const C3DObject& object)
{
    switch (object.m_kind) {
    case C3DObject::KIND_CAMERA: {
        const T3DCameraParam& c = object.m_camera;
        XmlSetAttrText(e, "type", "camera");
        WriteCameraValues(e, c.target, c.distance, c.rx, c.ry, c.rz, c.angle);
        XmlSetAttrBool(e, "defaultCamera", c.isDefault);
        break;
    }
    case C3DObject::KIND_BOX:
        XmlSetAttrText(e, "type", "box");
        WriteSize(e, object.m_boxX, object.m_boxY, object.m_boxZ);
        break;
    case C3DObject::KIND_ROOF:
        XmlSetAttrText(e, "type", "roof");
        WriteSize(e, object.m_roofX, object.m_roofY, object.m_roofZ);
        XmlSetAttrReal(e, "m", object.m_roofM);
        break;
    case C3DObject::KIND_STAIRWAY:
        XmlSetAttrText(e, "type", "stairway");
        WriteSize(e, object.m_stairX, object.m_stairY, object.m_stairZ);
        XmlSetAttrInt(e, "n", object.m_stairN);
        break;
    case C3DObject::KIND_PLANE:
        // A plane lies in x and z, so there is no "y" to store.
        XmlSetAttrText(e, "type", "plane_xz");
        XmlSetAttrReal(e, "x", object.m_planeX);
        XmlSetAttrReal(e, "z", object.m_planeZ);
        XmlSetAttrBool(e, "stage", object.m_stage);
        break;
    case C3DObject::KIND_MESH:
        XmlSetAttrText(e, "type", "obj");
        WriteSize(e, object.m_meshSizeX, object.m_meshSizeY, object.m_meshSizeZ);
        // Geometry goes into child elements, while the overall size stays in attributes of the
        // object itself.
        WriteMesh(e, object);
        break;
    default:
        break;
    }
}

void WriteSceneObject(TiXmlElement& e, const C3DObject& object)
{
    WriteKind(e, object);
    // A camera has already written its angles as "rx", "ry" and "rz"; writing the object's own
    // rotation under the same names would replace them.
    if (object.m_kind != C3DObject::KIND_CAMERA) {
        XmlSetAttrReal(e, "px", object.m_position.x);
        XmlSetAttrReal(e, "py", object.m_position.y);
        XmlSetAttrReal(e, "pz", object.m_position.z);
        XmlSetAttrReal(e, "rx", object.m_rx);
        XmlSetAttrReal(e, "ry", object.m_ry);
        XmlSetAttrReal(e, "rz", object.m_rz);
        XmlSetAttrInt(e, "divlong", object.m_divLong);
        XmlSetAttrInt(e, "divshort", object.m_divShort);
    }
    XmlSetAttrW(&e, "name", object.m_name);
    XmlSetAttrBool(e, "visible", object.m_visible);
    // The mask drops the top byte so that six digits are enough: 0xFF336699 becomes "336699".
    // Reading uses XmlGetOpaqueColor, so the dropped byte is not restored from the file.
    XmlSetAttrText(e, "color", UIntToHex(object.m_color & 0xFFFFFFu, 6));
    XmlSetAttrBool(e, "billboard", object.m_billboard);
}

// ---- reading ----

void ReadCounters(const TiXmlElement& e, C3DScene& scene)
{
    // The counters are taken as stored, not worked out from the objects in the file.
    scene.m_cameraCount = XmlGetInt(e, "camera");
    scene.m_boxCount = XmlGetInt(e, "box");
    scene.m_planeCount = XmlGetInt(e, "plane");
    scene.m_roofCount = XmlGetInt(e, "roof");
    scene.m_stairwayCount = XmlGetInt(e, "stairway");
}

// The camera values of the element; rz only when present.
void ReadCameraValues(const TiXmlElement& e, C3DCamera& camera)
{
    camera.m_target = TPoint3D(XmlGetReal(e, "ax"), XmlGetReal(e, "ay"), XmlGetReal(e, "az"));
    camera.m_distance = XmlGetReal(e, "distance");
    camera.m_rx = XmlGetReal(e, "rx");
    camera.m_ry = XmlGetReal(e, "ry");
    camera.m_angle = XmlGetReal(e, "angle");
    // Without the attribute, m_rz keeps what the camera held before the call.
    if (XmlHasAttr(e, "rz"))
        camera.m_rz = XmlGetReal(e, "rz");
    // Comes last so that the eye is updated from the complete set of values.
    camera.UpdateEye();
}

void ReadCameraObject(const TiXmlElement& e, C3DObject& object)
{
    C3DCamera camera;
    // Gives the fields the element may lack, such as rz, a defined start before the values are
    // read.
    camera.Reset();
    ReadCameraValues(e, camera);
    object.SetCamera(camera);
    // Set on the object after SetCamera, because the flag is not among the values read into the
    // local camera.
    object.m_camera.isDefault = XmlIsTrue(e, "defaultCamera");
}

// Faces of 3 or 4 corners whose indices all name a vertex of the list.
void ReadMesh(const TiXmlElement& e, C3DObject& object)
{
    C3DMesh vertices;
    const TiXmlElement* vertexList = XmlGetChild(&e, "Vertices", 0);
    // A missing "Vertices" element gives an empty list, and then no face can find its corners.
    for (const TiXmlElement* v = vertexList ? vertexList->FirstChildElement("Vertex") : nullptr; v;
         v = v->NextSiblingElement("Vertex")) {
        const double x = XmlGetReal(*v, "x");
        const double y = XmlGetReal(*v, "y");
        vertices.AddVertex(x, y, XmlGetReal(*v, "z"));
    }
    C3DFaceList faces;
    const TiXmlElement* mesh = XmlGetChild(&e, "Mesh", 0);
    for (const TiXmlElement* f = mesh ? mesh->FirstChildElement("Face") : nullptr; f;
         f = f->NextSiblingElement("Face")) {
        T3DFace face;
        face.count = XmlGetInt(*f, "num");
        face.idx[0] = XmlGetInt(*f, "idx0");
        face.idx[1] = XmlGetInt(*f, "idx1");
        face.idx[2] = XmlGetInt(*f, "idx2");
        // idx3 is read for four-cornered faces only, matching WriteMesh.
        if (face.count == 4)
            face.idx[3] = XmlGetInt(*f, "idx3");
        const T3DVertex* corners[4];
        // The corners themselves are not needed, only whether all were found. With four vertices
        // the valid indices are 0 to 3, so a face naming 4 is left out while the others stay.
        if (vertices.GetFaceCorners(face, corners) != 0)
            faces.AddFace(face);
    }
    const double x = XmlGetReal(e, "x");
    const double y = XmlGetReal(e, "y");
    // Vertices, faces and size are handed over in one call, after the faces were checked against
    // this same vertex list.
    object.SetMesh(vertices, faces, x, y, XmlGetReal(e, "z"));
}

// An unknown or missing type matches no branch and leaves the shape as AddObject made it.
void ReadKind(const TiXmlElement& e, C3DObject& object, const std::string& type)
{
    if (type == "camera") {
        ReadCameraObject(e, object);
    } else if (type == "box") {
        const double x = XmlGetReal(e, "x");
        const double y = XmlGetReal(e, "y");
        object.SetBox(x, y, XmlGetReal(e, "z"));
    } else if (type == "roof") {
        const double x = XmlGetReal(e, "x");
        const double y = XmlGetReal(e, "y");
        const double z = XmlGetReal(e, "z");
        object.SetRoof(x, y, z, XmlGetReal(e, "m"));
    } else if (type == "stairway") {
        const double x = XmlGetReal(e, "x");
        const double y = XmlGetReal(e, "y");
        const double z = XmlGetReal(e, "z");
        object.SetStairway(x, y, z, XmlGetInt(e, "n"));
    } else if (type == "plane_xz") {
        const double x = XmlGetReal(e, "x");
        object.SetPlane(x, XmlGetReal(e, "z"), 1, 1);
        // Read after SetPlane, so a stored value has the last word; without the attribute the flag
        // stays as that call left it.
        if (XmlHasAttr(e, "stage"))
            object.m_stage = XmlIsTrue(e, "stage");
    } else if (type == "obj") {
        ReadMesh(e, object);
    }
}

void ReadSceneObject(const TiXmlElement& e, C3DObject& object)
{
    // Read here but stored only at the end, after ReadKind, so that the kind's setter cannot
    // replace the colour from the file.
    const uint32_t color = XmlGetOpaqueColor(e, "color");
    object.m_name = XmlGetAttrW(&e, "name");
    // "visible" and "billboard" change the object only when present; otherwise it keeps its
    // initial values.
    if (XmlHasAttr(e, "visible"))
        object.m_visible = XmlIsTrue(e, "visible");
    if (XmlHasAttr(e, "billboard"))
        object.m_billboard = XmlIsTrue(e, "billboard");
    const std::string type = XmlGetAttr(&e, "type");
    ReadKind(e, object, type);
    // A camera's "rx", "ry" and "rz" were already read as camera angles, so the shared placement
    // below must not take them again. Divisions and colour are not set for it either.
    if (type == "camera")
        return;
    // Placement follows ReadKind for the same reason as the colour: values from the file go over
    // whatever the setter left.
    object.m_position = TPoint3D(XmlGetReal(e, "px"), XmlGetReal(e, "py"), XmlGetReal(e, "pz"));
    object.m_rx = XmlGetReal(e, "rx");
    object.m_ry = XmlGetReal(e, "ry");
    object.m_rz = XmlGetReal(e, "rz");
    object.m_divLong = XmlGetInt(e, "divlong");
    object.m_divShort = XmlGetInt(e, "divshort");
    object.m_color = color;
}

void ReadSceneObjects(const TiXmlElement& objects, C3DScene& scene)
{
    for (const TiXmlElement* child = objects.FirstChildElement("Object"); child;
         child = child->NextSiblingElement("Object")) {
        C3DObject* object = scene.AddObject();
        // When the scene gives no further object, reading stops and the objects read so far
        // remain.
        if (object == nullptr)
            break;
        ReadSceneObject(*child, *object);
    }
}

} // namespace

// An object without a scene still gets the full structure, with all counters 0 and an empty
// "Objects" element.
void WriteStage3D(TiXmlElement& element, const CVectorObject& object)
{
    const C3DCamera& camera = object.m_camera;
    XmlSetAttrBool(element, "culling", camera.m_culling);
    XmlSetAttrBool(element, "shadowing", camera.m_shadowing);
    TiXmlElement& counters = XmlAppendChild(element, "ObjectCount");
    const C3DScene* scene = object.m_scene;
    XmlSetAttrInt(counters, "camera", scene ? scene->m_cameraCount : 0);
    XmlSetAttrInt(counters, "box", scene ? scene->m_boxCount : 0);
    XmlSetAttrInt(counters, "plane", scene ? scene->m_planeCount : 0);
    XmlSetAttrInt(counters, "roof", scene ? scene->m_roofCount : 0);
    XmlSetAttrInt(counters, "stairway", scene ? scene->m_stairwayCount : 0);
    // This is the camera the stage is viewed with, separate from camera objects in the scene,
    // which are written as "Object" elements.
    WriteCameraValues(XmlAppendChild(element, "Camera"), camera.m_target, camera.m_distance, camera.m_rx, camera.m_ry,
                      camera.m_rz, camera.m_angle);
    TiXmlElement& objects = XmlAppendChild(element, "Objects");
    // The null test stands first in the condition, so GetCount is not called without a scene.
    for (int32_t i = 0; scene != nullptr && i < scene->GetCount(); ++i)
        WriteSceneObject(XmlAppendChild(objects, "Object"), *scene->GetObject(i));
}

void ReadStage3D(const TiXmlElement& element, CVectorObject& object)
{
    // Must come first: m_scene is dereferenced below. The object's own name is passed back in.
    object.Set3D(object.m_prop.m_name);
    const int32_t x = XmlGetTruncated(element, "x");
    const int32_t y = XmlGetTruncated(element, "y");
    const int32_t w = XmlGetTruncated(element, "w");
    const int32_t h = XmlGetTruncated(element, "h");
    // w and h stay in locals because the size check before drawing needs them again.
    object.m_rect.Set(x, y, w, h);
    object.m_camera.m_culling = XmlIsTrue(element, "culling");
    object.m_camera.m_shadowing = XmlIsTrue(element, "shadowing");
    C3DScene& scene = *object.m_scene;
    // Each of the three child elements may be missing; that part then stays as Set3D left it.
    if (const TiXmlElement* counters = XmlGetChild(&element, "ObjectCount", 0))
        ReadCounters(*counters, scene);
    if (const TiXmlElement* camera = XmlGetChild(&element, "Camera", 0))
        ReadCameraValues(*camera, object.m_camera);
    if (const TiXmlElement* objects = XmlGetChild(&element, "Objects", 0))
        ReadSceneObjects(*objects, scene);
    // The picture is drawn at the box's size, which must be a bitmap's.
    if (IsReadableBitmapSize(w, h))
        object.Render3D();
    // Runs whether or not the picture was drawn, so reading always ends with the scene out of its
    // camera.
    scene.LeaveCamera();
}

} // namespace vask
