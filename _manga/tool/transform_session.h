// The free transform of the current layer or layers, owned by a canvas view.
// Only the state the view's live preview reads and the steps the canvas's
// undo takes exist yet: the transform tool fills the state while a transform
// runs.
#pragma once

#include "_manga/core/geometry_d.h"
#include "_manga/image/image_fwd.h"

#include <cstdint>
#include <vector>

namespace vask {

class CMangaView;

// How the transform is given.
enum TTransformMode {
    TRANSFORM_FREE = 0,   // rectangle, scales, angle and move
    TRANSFORM_CORNER = 1, // four free corners
    TRANSFORM_MESH = 2,   // a grid of mesh points
};

class CTransformSession {
public:
    static constexpr int32_t kLevelCount = 11;

    explicit CTransformSession(CMangaView* view) : m_view(view) {}

    bool IsActive() const { return m_active != 0; }
    void SetActive(bool on) { m_active = on ? 1 : 0; }
    bool IsFreeMode() const { return m_mode == TRANSFORM_FREE; }
    double GetMoveX() const { return m_moveX; }
    double GetMoveY() const { return m_moveY; }
    // Set when a free transform begins.
    bool IsPreview() const { return m_preview != 0; }
    // Started by the move tool: the whole view moves it, no handle scales.
    bool IsStartedByMove() const { return m_byMove != 0; }
    // Records the state for the canvas's undo of the next drag. Nothing is
    // recorded until the session keeps a history.
    void PushState() {}
    // Pops the last recorded state; noEarlier when none was left.
    void StepBack(bool& noEarlier) { noEarlier = true; }
    // The transformed layers' pixels from before the transform back.
    void Restore() {}
    // Frees the saved copies and ends the transform.
    void End() { m_active = 0; }
    // Start a transform of the selected layers from the identity: free mode,
    // corner mode (corners at the layer rectangle) or mesh mode (at the mesh
    // size SetMeshSize chose). The layers' pixels are not held aside yet.
    void BeginFree() { Begin(TRANSFORM_FREE); }
    void BeginCorner() { Begin(TRANSFORM_CORNER); }
    void BeginMesh() { Begin(TRANSFORM_MESH); }
    // The mesh's points per row and per column; switches to mesh mode.
    void SetMeshSize(int32_t columns, int32_t rows)
    {
        m_meshColumns = columns;
        m_meshRows = rows;
        m_mode = TRANSFORM_MESH;
    }
    void SetFixCenter(bool on) { m_fixCenter = on ? 1 : 0; }
    bool IsFixCenter() const { return m_fixCenter != 0; }
    // Corner and mesh mode always; free mode when the move, angle, scales or
    // flips differ from the identity.
    bool IsChanged() const;

    // The four corners of the free-mode rectangle after scaling, turning and
    // moving (top-left, top-right, bottom-right, bottom-left).
    void UpdateCorners();
    // The eight points of the free-mode frame: corners and edge midpoints,
    // going round from the top-left corner.
    TPointD GetFramePoint(int32_t i) const;

    CMangaView* GetView() const { return m_view; }

    // ---- steps of the session still to come (least bodies) ----
    // Free mode to corner mode, keeping the shape.
    void SetCornerMode() {}
    // The offset the last release left the move at.
    void SetReleasedOffsetX(double) {}
    void SetReleasedOffsetY(double) {}

    uint8_t m_active = 0;
    int32_t m_mode = TRANSFORM_FREE;
    // Free mode: the rectangle being transformed (document pixels), its
    // scales, angle (radians) and move.
    double m_rectX = 0.0;
    double m_rectY = 0.0;
    double m_rectW = 0.0;
    double m_rectH = 0.0;
    double m_scaleX = 1.0;
    double m_scaleY = 1.0;
    double m_angle = 0.0;
    double m_moveX = 0.0;
    double m_moveY = 0.0;
    // Corner mode (and the free mode's result): document positions.
    TPointD m_corners[4];
    // Mesh mode: m_meshRows rows of m_meshColumns points, row by row.
    int32_t m_meshColumns = 0;
    int32_t m_meshRows = 0;
    std::vector<TPointD> m_mesh;
    uint8_t m_flipH = 0;
    uint8_t m_flipV = 0;
    // The frame is hidden while the tool shows its own preview.
    uint8_t m_preview = 0;
    // The anchor keeps the centre in place while scaling.
    uint8_t m_fixCenter = 1;
    // Shown and set by the transform bars: corner perspective, mesh lock and
    // the mesh's horizontal and vertical symmetry.
    uint8_t m_perspective = 0;
    uint8_t m_lock = 0;
    uint8_t m_symmetryX = 0;
    uint8_t m_symmetryY = 0;
    uint8_t m_byMove = 0;
    // The free-mode frame (corners and edge midpoints, document) at the
    // press on it, which the drag works from.
    std::vector<TPointD> m_dragOutline;
    // Corner mode follows the perspective of the corners (else bilinear cells).
    uint8_t m_subdivide = 1;
    // The copies of the transformed layer by level (0 full size, 1..10
    // reduced), the one of its depth set; not owned.
    CImageTile64* m_copy64[kLevelCount] = {};
    CImageTile32* m_copy32[kLevelCount] = {};
    CImageTile8* m_copy8[kLevelCount] = {};
    CImageTile1* m_copy1 = nullptr; // full size; reduced levels in m_copy8
    CImageTile16* m_maskCopy[kLevelCount] = {};

private:
    void Begin(int32_t mode);

    CMangaView* m_view; // not owned
};

} // namespace vask
