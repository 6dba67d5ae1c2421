// The view camera of a 3D perspective object: where the viewer stands and
// looks, the perspective projection of camera-space points into an image,
// and the wireframe drawing of its scene (horizon, face edges, guide lines
// across quads, size markers, vanishing data of the current object and the
// objects' shadows), with the hit test that finds the object under a point.
//
// Camera space has the eye at the origin and looks along +z, x to the right
// of the image and y up; image y grows downwards. Every drawing operation
// starts with SetViewRect, so the rectangle, diagonal, focal factor and roll
// stay set afterwards.
#pragma once

#include "_manga/core/geometry_d.h"
#include "_manga/core/rect.h"
#include "_manga/image/image.h"
#include "_manga/perspective/object_3d.h"
#include "_manga/perspective/point_3d.h"
#include "_manga/perspective/scene_3d.h"

#include <cstdint>
#include <vector>

namespace vask {

// 0 (x), 1 (y) or 2 (z): the axis along which a and b differ most (ties
// fall to the later axis).
int32_t DominantAxis(const TPoint3D& a, const TPoint3D& b);
// The axis that is neither a nor b; 1 for (0, 2), (2, 0) and equal axes.
int32_t ThirdAxis(int32_t a, int32_t b);

class C3DCamera {
public:
    // Marker kinds of DrawMarker.
    enum { MARKER_WIDTH = 0, MARKER_HEIGHT = 1, MARKER_DEPTH = 2 };
    // Line styles of DrawLine3D.
    enum { LINE_THIN = 1, LINE_THICK = 2 };

    C3DCamera();
    C3DCamera(const C3DCamera&) = delete;
    // CopyView plus the culling and shadowing flags; not the scene, the
    // marker images, the vanishing data or the dim-others flag.
    C3DCamera& operator=(const C3DCamera& other);

    // Eye and target at the origin, then SetDefaultView.
    void Reset();
    // Looking down by 30 degrees at the origin from 600 away, field of view 90.
    void SetDefaultView();
    // eye = target - distance (0, 0, 1) turned by rx about x, then ry about y.
    void UpdateEye();
    // Eye, angles, field of view, target and distance, then UpdateEye.
    void CopyView(const C3DCamera& other);
    // The view as a camera object stores it (not the default camera).
    T3DCameraParam GetParam() const;
    // The stored camera's view, then UpdateEye.
    void SetFromObject(const T3DCameraParam& param);
    // All eight values exactly equal.
    bool Equals(const T3DCameraParam& param) const;
    void SetScene(C3DScene* scene) { m_scene = scene; }
    C3DScene* GetScene() const { return m_scene; }

    // Stores the rectangle, its diagonal, the focal factor cot(fov / 2) (1
    // outside 0..180 degrees) and the roll rz.
    void SetViewRect(const TRect& rect);
    // T(-eye) RotY(-ry) RotX(-rx).
    TMatrix3D GetViewMatrix() const;
    // The object's placement (scaled for a mesh); a billboard takes this
    // camera's ry.
    TMatrix3D GetObjectMatrix(const C3DObject& object) const;
    // The object's turn without translation, then RotY(-ry) RotX(-rx).
    TMatrix3D GetObjectRotation(const C3DObject& object) const;

    // Image point of a camera-space point (points behind the eye are not rejected).
    TPointD Project(const TPoint3D& p) const;
    // Cuts the segment at the near plane; false when it lies wholly behind.
    bool ClipNear(TPoint3D& p, TPoint3D& q) const;
    // The nearest visible non-camera, non-stage object with a face under
    // (x, y), else the stage plane's index, else -1.
    int32_t HitTest(const TRect& rect, double x, double y);

    // Horizon, every object farthest first and, with shadowing on, the
    // shadows into shadow; empties and refills the vanishing data.
    void DrawScene(CImage32& image, CImage32& shadow, const TRect& rect);
    void DrawObject(CImage32& image, const TRect& rect, const C3DObject& object, bool current);
    void DrawObjectShadow(CImage32& shadow, const TRect& rect, const C3DObject& object, bool current);

    // Clipped at the near plane, projected and drawn in a style.
    void DrawLine3D(CImage32& image, const TPoint3D& p, const TPoint3D& q, uint32_t color, int32_t style) const;
    void DrawProjectedLine(CImage32& image, const TPointD& p, const TPointD& q, uint32_t color,
                           int32_t style) const;
    // n - 1 lines (n at most 100) from the side p0-p1 to the side p2-p3;
    // every tenth darker.
    void DrawDivisionLines(CImage32& image, const TPoint3D& p0, const TPoint3D& p1, const TPoint3D& p2,
                           const TPoint3D& p3, uint32_t color, int32_t n) const;
    // The marker image of the kind with its top-left corner at the projected
    // midpoint of p and q, skipped when the midpoint is not in front.
    void DrawMarker(CImage32& image, const TPoint3D& p, const TPoint3D& q, int32_t kind) const;
    // The projected polygon, skipped when any point is behind the near plane.
    void FillPolygon3D(CImage32& image, const std::vector<TPoint3D>& points, uint32_t color) const;

    TPoint3D m_eye;
    double m_ry = 0.0;
    double m_rx = 0.0;
    double m_rz = 0.0;
    // Field of view, degrees.
    double m_angle = 90.0;
    TPoint3D m_target;
    double m_distance = 600.0;
    C3DScene* m_scene = nullptr; // not owned
    // Width, height and depth markers, owned by the view that shows them.
    const CImage32* m_markerX = nullptr;
    const CImage32* m_markerY = nullptr;
    const CImage32* m_markerZ = nullptr;
    // Of the current object at the last DrawScene, in image coordinates.
    std::vector<TPointD> m_vanishingPoints;
    // Radians: edges that project parallel.
    std::vector<double> m_parallelAngles;
    // Drawn as a perspective guide: objects other than the current one faded.
    bool m_guideMode = false;
    double m_near = 2.0;
    bool m_culling = false;
    bool m_shadowing = true;
    TRect m_viewRect = TRect(0, 0, 640, 480);
    double m_diagonal = 0.0;
    double m_focal = 1.0;
    double m_roll = 0.0;

private:
    // RotY(-ry) RotX(-rx).
    TMatrix3D GetViewTurn() const;
    // Object matrix times the view matrix.
    TMatrix3D GetModelView(const C3DObject& object, const TMatrix3D& view) const;
    // Camera-space z of the object's position through its model-view.
    double GetSortDepth(const C3DObject& object, const TMatrix3D& view) const;
    void DrawHorizon(CImage32& image, const TRect& rect, const TMatrix3D& view);
    // The temporary box around the current mesh, drawn as current.
    void DrawMeshFrame(CImage32& image, const TRect& rect, const C3DObject& mesh);
    // Guide lines across one quad of camera-space corners s.
    void DrawQuadGuides(CImage32& image, const C3DObject& object, const T3DVertex* const corners[4],
                        const TPoint3D s[4], uint32_t color) const;
    // Vanishing points or parallel directions of one quad's two edge pairs.
    void CollectVanishing(const TPoint3D s[4]);
};

} // namespace vask
