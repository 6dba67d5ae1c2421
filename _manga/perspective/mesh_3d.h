// The geometry of a 3D scene object: its vertex list (C3DMesh) and its face
// list (C3DFaceList), with the builders of the box, plane, roof and stairway.
//
// Faces of boxes, roofs and stairways are wound clockwise on the screen when
// seen from outside the solid (the camera's back-face test relies on it); a
// plane's quads are clockwise seen from below. Faces read from files may name
// any indices: every consumer asks GetFaceCorners and skips a face of a count
// other than 3 or 4 or with an index outside the vertex list.
#pragma once

#include "_manga/perspective/point_3d.h"

#include <cstdint>
#include <vector>

namespace vask {

struct T3DVertex {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    TPoint3D normal;
    uint32_t color = 0xFF000000u;
    double u = 0.0;
    double v = 0.0;

    TPoint3D GetPosition() const { return TPoint3D(x, y, z); }
};

struct T3DFace {
    // 3 (triangle) or 4 (quad); triangles ignore idx[3].
    int32_t count = 0;
    int32_t idx[4] = {};
    uint32_t reserved = 0;
    // Unit normal, kept by C3DFaceList::UpdateNormals.
    TPoint3D normal;
};

// Axis numbers of C3DMesh::UpdateAxes: 0 x, 1 y, 2 z, -1 none.
class C3DMesh {
public:
    C3DMesh() = default;

    // Empties the list (storage kept); the axes become -1.
    void Clear();
    // The same, releasing the storage.
    void Free();

    // Each appends one vertex and returns it.
    T3DVertex& AddVertex();
    T3DVertex& AddVertex(const T3DVertex& vertex);
    T3DVertex& AddVertex(double x, double y, double z, double nx, double ny, double nz, uint32_t color, double u,
                         double v);
    // The normal is the position scaled to length 1 (zero for the origin).
    T3DVertex& AddVertex(double x, double y, double z, uint32_t color, double u, double v);
    // Grey 0xFF808080, u = v = 0, the normal as above.
    T3DVertex& AddVertex(double x, double y, double z);

    int32_t GetCount() const { return static_cast<int32_t>(m_vertices.size()); }
    // Null out of range.
    T3DVertex* GetVertex(int32_t index);
    const T3DVertex* GetVertex(int32_t index) const;
    // The face's corners: their number (3 or 4), or 0 when the face has
    // another count or names a vertex that does not exist.
    int32_t GetFaceCorners(const T3DFace& face, const T3DVertex* corners[4]) const;

    // Empties, appends copies of other's vertices, then UpdateAxes.
    void Copy(const C3DMesh& other);
    // Minimum and maximum x, y, z; untouched without a vertex.
    void GetBounds(double& minX, double& maxX, double& minY, double& maxY, double& minZ, double& maxZ) const;
    // Longest, shortest and flat (exactly zero extent) axes of the bounds;
    // ties leave -1.
    void UpdateAxes();
    // The average position; (0, 0, 0) for an empty list.
    TPoint3D GetCentre() const;

    // Scales every position by length / the largest distance from the origin.
    void Normalize(double length);
    void Scale(double sx, double sy, double sz);
    void Translate(double dx, double dy, double dz);
    void CentreAtOrigin();
    // A chosen coordinate c becomes max + min - c of the bounds.
    void Mirror(bool onX, bool onY, bool onZ);
    // Quarter turns about x, then y, then z.
    void Rotate90(bool aboutX, bool aboutY, bool aboutZ);

    // Builders: each empties the list first and ends with UpdateAxes; every
    // vertex gets the colour, u = v = 0 and its unit position as the normal.
    // Box of w x h x d standing on y = 0, centred in x and z: vertices 0..3
    // the top (-x+z, +x+z, +x-z, -x-z), 4..7 the bottom in the same order.
    void BuildBox(double w, double h, double d, uint32_t color);
    // The box's vertex order over the bounds.
    void BuildBoxBounds(double x0, double x1, double y0, double y1, double z0, double z1, uint32_t color);
    // Rows along z, columns along x, on y = 0 and centred; counts held to 1..1024.
    void BuildPlane(double w, double d, int32_t nx, int32_t nz, uint32_t color);
    // Ridge (0, 1) at z = d (0.5 - m), the -z eave (2, 3), the +z eave (4, 5).
    void BuildRoof(double w, double h, double d, double m, uint32_t color);
    // Eight vertices a step (riser, then tread), rising towards +z from
    // z = 0; the count held to 0..1024.
    void BuildStairway(double w, double h, double t, int32_t n, uint32_t color);

    std::vector<T3DVertex> m_vertices;
    int32_t m_longestAxis = -1;
    int32_t m_shortestAxis = -1;
    int32_t m_flatAxis = -1;

private:
    void AddUnitNormalVertex(double x, double y, double z, uint32_t color);
};

class C3DFaceList {
public:
    C3DFaceList() = default;

    void Clear();
    void Free();

    // Appends a face of zeros, or a copy, and returns it.
    T3DFace& AddFace();
    T3DFace& AddFace(const T3DFace& face);
    T3DFace& AddTriangle(int32_t a, int32_t b, int32_t c);
    T3DFace& AddQuad(int32_t a, int32_t b, int32_t c, int32_t d);
    int32_t GetCount() const { return static_cast<int32_t>(m_faces.size()); }
    // Null out of range.
    T3DFace* GetFace(int32_t index);
    const T3DFace* GetFace(int32_t index) const;

    // Empties, then appends copies of other's faces.
    void Copy(const C3DFaceList& other);
    // Every usable face's normal becomes (p1 - p0) x (p2 - p1) of its first
    // three corners, at length 1.
    void UpdateNormals(const C3DMesh& vertices);
    // Triangles swap idx0 and idx2, quads idx1 and idx3.
    void Reverse();

    // Builders, each emptying the list first. Box: the top (face 0), +x,
    // -z, -x, +z sides and the bottom.
    void BuildBox();
    // The box's quads split into (a, b, c) and (c, d, a).
    void BuildBoxTriangles();
    // Counts held to 1..1024 as the plane's vertices.
    void BuildPlane(int32_t nx, int32_t nz);
    void BuildRoof();
    void BuildStairway(int32_t n);

    // Cleared whenever the list is emptied; nothing here sets it.
    uint8_t m_dirty = 0;
    std::vector<T3DFace> m_faces;
};

// The counts the builders accept.
int32_t ClampPlaneDivisions(int32_t n);
int32_t ClampStairwaySteps(int32_t n);

} // namespace vask
