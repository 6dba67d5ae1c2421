// What lies under the pointer for the editing tools: handles of vector
// objects, material items and the free transform. The tests work in view
// pixels with the document's one handle tolerance, so a handle is as easy to
// hit at every zoom, and write their findings into two records of the edit
// context that the tool input reads at press, drag and release.
#pragma once

#include "_manga/core/geometry_d.h"

#include <cstdint>
#include <vector>

namespace vask {

class CMangaEdit;

// The hover and drag state of vector editing (one per edit context).
struct TVectorEditState {
    // The hovered object: its layer and its index in the layer's vector list.
    int32_t m_layerIndex = -1;
    int32_t m_objectIndex = -1;
    // 0..7 rectangle handles, a vertex index, or n + i for the edge midpoint
    // after vertex i of a frame with n points.
    int32_t m_handleIndex = -1;
    // The material handle hovered or grabbed at press: 0..7 round the item's
    // box (corners 0, 2, 4, 6; edges 1, 3, 5, 7).
    int32_t m_materialHandleIndex = -1;
    bool m_materialHandleHovered = false;
    // Points of a line or stroke object at the start of a transform drag.
    std::vector<TPointD> m_startPoints;
    // ---- hover ----
    bool m_anchorHover = false;
    // The pointer is near an edge of the current object: the segment index
    // and the insertion point are valid.
    bool m_edgeHover = false;
    bool m_bodyHover = false;
    bool m_frameMidHover = false;
    // ---- gestures ----
    bool m_anchorDrag = false;
    bool m_transformDrag = false;
    bool m_picked = false;
    bool m_widthEdit = false;
    bool m_materialStretch = false;
    // The press edited an object: its release picks no objects by rectangle.
    bool m_edited = false;
    // First point index of the hovered edge, -1 none.
    int32_t m_segmentIndex = -1;
    // Nearest point on the hovered edge (document).
    double m_insertX = 0.0;
    double m_insertY = 0.0;
    // x0, y0, x1, y1 of a rectangle-based object at the start of an anchor drag.
    double m_startRect[4] = {0.0, 0.0, 0.0, 0.0};
    // The vertex, or the two end points of an edge, at the start of an anchor drag.
    int32_t m_startA[2] = {0, 0};
    int32_t m_startB[2] = {0, 0};

    // Every flag, point and index cleared; segment index -1.
    void Reset();
    // The hover and drag flags, the edited and material-stretch flags and
    // the insertion point cleared; segment index -1.
    void ClearHover();
    bool IsAnyDrag() const { return m_anchorDrag || m_transformDrag || m_picked || m_widthEdit; }
    bool IsVerticalEdgeHovered() const;
    bool IsHorizontalEdgeHovered() const;
    bool IsCornerHovered() const;
};

// The free transform's grabbed handle (one per edit context).
struct TTransformHandleState {
    int32_t m_handle = -1;
    // The press point, view pixels.
    int32_t m_pressX = 0;
    int32_t m_pressY = 0;
    bool m_handleDrag = false;
    bool m_moveDrag = false;
    bool m_rotateDrag = false;

    // Index -1 and the three drags cleared.
    void Reset();
    bool IsAnyDrag() const { return m_handleDrag || m_moveDrag || m_rotateDrag; }
    bool IsVerticalEdge() const;
    bool IsHorizontalEdge() const;
};

// Vector object kinds drawn from a box: rectangle, ellipse, rectangular
// frame and 3D object.
bool IsBoxShapeKind(int32_t kind);
// Handle indices round a box: corners 0, 2, 4, 6, edges 1, 3, 5, 7.
bool IsVerticalEdgeHandle(int32_t index);
bool IsHorizontalEdgeHandle(int32_t index);
bool IsCornerHandle(int32_t index);

// The distance (view pixels) from the pointer (x, y, view pixels) to the
// document point (px, py) seen in the view; true when it is below the
// handle tolerance.
bool HitTestHandle(const CMangaEdit* edit, double x, double y, double px, double py, double& distance);
// The handle of the current material item of the current layer under the
// view point, or -1.
int32_t HitTestMaterialHandle(const CMangaEdit* edit, int32_t x, int32_t y);
// Fills the state with the vector handle, edge or body under the view point;
// true when something was hit.
bool HitTestVectorHandles(const CMangaEdit* edit, int32_t x, int32_t y, TVectorEditState& state);
// 0 on a handle, 1 inside (move), 2 outside (rotate), -1 nothing (no free
// transform runs); also stored as the edit context's transform hit. A press
// records the transform's state for its undo.
int32_t HitTestTransformHandles(CMangaEdit* edit, int32_t x, int32_t y, TTransformHandleState& state,
                                bool pressing);
// The mean of the points; false and (0, 0) for none.
bool GetCentroid(const std::vector<TPointD>& points, double& x, double& y);

} // namespace vask
