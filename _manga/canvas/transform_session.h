// The free transform of the selected layers, owned by a canvas view: the
// copies of the layers it moves, the geometry the user shapes (free, corner
// or mesh mode) and the history the canvas's undo steps back through.
//
// Threads: pointer drags (canvas thread), the panels (GUI thread) and the
// view's preview meet here. One mutex guards the geometry, the mesh list and
// the history: every method that reads or writes them takes it, a caller
// that changes several values as one step holds Lock() around them, and the
// preview reads a copy (CopyPreview). The layer records are built, written
// back and freed by the thread that starts and ends the session.
#pragma once

#include "_manga/core/geometry_d.h"
#include "_manga/canvas/transform_layer.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace vask {

class CMangaView;
class CMangaDoc;
class CMangaLayer;

// How the transform is given.
enum TTransformMode {
    TRANSFORM_FREE = 0,   // rectangle, scales, angle and move
    TRANSFORM_CORNER = 1, // four free corners
    TRANSFORM_MESH = 2,   // a grid of mesh points
};

// A snapshot of the geometry for stepping back.
struct TTransformState {
    int32_t m_mode = TRANSFORM_FREE;
    uint8_t m_fixCenter = 1;
    uint8_t m_flipH = 0;
    uint8_t m_flipV = 0;
    double m_offsetX = 0.0;
    double m_offsetY = 0.0;
    double m_angle = 0.0;
    double m_scaleX = 1.0;
    double m_scaleY = 1.0;
    std::vector<TPointD> m_dragOutline;
    double m_releasedX = 0.0;
    double m_releasedY = 0.0;
    uint8_t m_perspective = 1;
    TPointD m_corners[4];
    std::vector<TPointD> m_mesh;
    int32_t m_meshColumns = 5;
    int32_t m_meshRows = 5;
    uint8_t m_symmetryX = 0;
    uint8_t m_symmetryY = 0;
};

// What the view's preview reads of a running session: the geometry with the
// free mode's corners following its rectangle, scales, angle and offsets,
// the session rectangle and the snapped offsets.
struct TTransformPreview {
    TTransformState m_state;
    double m_rectX = 0.0;
    double m_rectY = 0.0;
    double m_rectW = 0.0;
    double m_rectH = 0.0;
    double m_snappedX = 0.0;
    double m_snappedY = 0.0;
};

class CTransformSession {
public:
    static constexpr int32_t kLevelCount = TTilePyramid::kLevelCount;

    // Inactive, no records, fixCenter and perspective on, a 5 x 5 mesh of
    // points at (0, 0).
    explicit CTransformSession(CMangaView* view);
    ~CTransformSession();
    CTransformSession(const CTransformSession&) = delete;
    CTransformSession& operator=(const CTransformSession&) = delete;

    CMangaView* GetView() const { return m_view; }
    std::unique_lock<std::recursive_mutex> Lock() const { return std::unique_lock<std::recursive_mutex>(m_mutex); }

    // ---- state ----
    bool IsActive() const { return m_active != 0; }
    // For tests and previews that fake a running session.
    void SetActive(bool on) { m_active = on ? 1 : 0; }
    // Started by the move tool (Begin): the view hides the free-mode frame
    // and keeps the selection outline.
    bool IsToolStarted() const { return m_toolStarted != 0; }
    bool IsCut() const { return m_cut != 0; }
    // Mode other than free, any offset or angle other than exactly 0 (a NaN
    // included), a scale other than exactly 1, or a flip.
    bool IsTransformed() const;
    bool IsFreeMode() const { return m_mode == TRANSFORM_FREE; }
    bool IsCornerMode() const { return m_mode == TRANSFORM_CORNER; }
    bool IsMeshMode() const { return m_mode == TRANSFORM_MESH; }
    // Free to corner mode; the corners stay as they are.
    void SetCornerMode();

    // ---- layer records ----
    int32_t GetLayerCount() const { return static_cast<int32_t>(m_layers.size()); }
    // The stack index of record i (no range check).
    int32_t GetLayerIndex(int32_t i) const { return m_layers[static_cast<size_t>(i)].m_layerIndex; }
    // The first record of the stack index, -1 for none.
    int32_t FindLayer(int32_t index) const;
    // Record i (no range check).
    const TTransformLayer& GetLayer(int32_t i) const { return m_layers[static_cast<size_t>(i)]; }

    // ---- free-mode geometry ----
    bool IsFlipH() const;
    bool IsFlipV() const;
    void SetFlipH(bool on);
    void SetFlipV(bool on);
    double GetOffsetX() const;
    double GetOffsetY() const;
    void SetOffsetX(double v);
    void SetOffsetY(double v);
    // floor(offset + 0.5) with both scales exactly 1 or Fix Center; else raw.
    double GetSnappedOffsetX() const;
    double GetSnappedOffsetY() const;
    double GetAngle() const;
    // Normalised into 0..2pi (2pi itself kept).
    void SetAngle(double angle);
    double GetScaleX() const;
    double GetScaleY() const;
    void SetScaleX(double v);
    void SetScaleY(double v);
    bool IsFixCenter() const;
    void SetFixCenter(bool on);
    // The frame points captured at a handle press; callers fill and read the
    // list under Lock().
    std::vector<TPointD>& GetDragOutline() { return m_dragOutline; }
    double GetReleasedOffsetX() const;
    double GetReleasedOffsetY() const;
    void SetReleasedOffsetX(double v);
    void SetReleasedOffsetY(double v);
    bool IsLockMoveRotate() const;
    void SetLockMoveRotate(bool on);
    bool IsPerspective() const;
    void SetPerspective(bool on);
    // The eight frame points from the snapped offsets: corners clockwise
    // from the top-left with the edge midpoints between them.
    void GetOutline(std::vector<TPointD>& points) const;

    // ---- corners and mesh ----
    // Corner i (0..3, no range check), read and written under Lock().
    TPointD* GetCorner(int32_t i) { return &m_corners[i]; }
    TPointD GetCornerCentre() const;
    // Mean diagonal of the quad over the rectangle's (truncated) diagonal; 1
    // instead of a division by zero.
    double GetCornerScale() const;
    double GetMeshScale() const { return 1.0; }
    void RotateCorners(double cx, double cy, double angle);
    // Point (c, r), both clamped into the mesh; read and written under Lock().
    TPointD* GetMeshPoint(int32_t c, int32_t r);
    int32_t GetMeshColumns() const;
    int32_t GetMeshRows() const;
    TPointD GetMeshCentre() const;
    void TranslateMesh(double dx, double dy);
    void RotateMesh(double cx, double cy, double angle);
    void TranslateCornersAndMesh(double dx, double dy);
    bool IsMeshSymmetryH() const;
    bool IsMeshSymmetryV() const;
    void SetMeshSymmetryH(bool on);
    void SetMeshSymmetryV(bool on);
    // The mesh size (at least 2 x 2), mesh mode, then ResetMesh.
    void SetMeshSize(int32_t columns, int32_t rows);
    // The corners of the free geometry (raw offsets, flips ignored).
    void ResetCorners();
    // ResetCorners, then the mesh spread bilinearly between them.
    void ResetMesh();

    // ---- history ----
    void PushState();
    // Back to the last snapshot, which is dropped; with one snapshot or
    // none, cancel is set and nothing changes.
    void PopState(bool& cancel);
    int32_t GetHistoryCount() const;

    // ---- the preview ----
    // The geometry as the preview draws it, copied under the lock (the free
    // mode's corners reset from its geometry first).
    TTransformPreview CopyPreview();

    // ---- life cycle ----
    // Resets the geometry and copies the selected layers (cut: their moved
    // pixels erased until the commit or cancel).
    void Prepare(bool cut);
    // Move tool: active, Prepare(cut), tool-started, history of one snapshot.
    void Begin(bool cut);
    // Transform commands: active, Prepare(true), history of one snapshot.
    void BeginCommand();
    void BeginCorner();
    void BeginMesh();
    // The saved pixels back into the layers still in the document; the
    // session stays active with its records.
    void Restore();
    // Frees every record; inactive, not tool-started.
    void Clear();
    void End() { Clear(); }

    // ---- fields (the geometry under the mutex) ----
    std::atomic<uint8_t> m_active{0};
    // The rectangle transformed (document pixels), grown by 1 on each side.
    double m_rectX = 0.0;
    double m_rectY = 0.0;
    double m_rectW = 0.0;
    double m_rectH = 0.0;
    uint8_t m_toolStarted = 0;
    uint8_t m_cut = 0;
    // Mesh option: drags never move or turn the whole mesh.
    uint8_t m_lock = 0;
    int32_t m_mode = TRANSFORM_FREE;
    uint8_t m_fixCenter = 1;
    uint8_t m_flipH = 0;
    uint8_t m_flipV = 0;
    // Free mode: move (the offsets), angle (radians) and scales.
    double m_moveX = 0.0;
    double m_moveY = 0.0;
    double m_angle = 0.0;
    double m_scaleX = 1.0;
    double m_scaleY = 1.0;
    // The free-mode frame (corners and edge midpoints, document) at the
    // press on it, which the drag works from.
    std::vector<TPointD> m_dragOutline;
    double m_releasedX = 0.0;
    double m_releasedY = 0.0;
    // Corner mode follows the perspective of the corners (else bilinear cells).
    uint8_t m_perspective = 1;
    // Corner mode (and the free mode's result): document positions,
    // top-left, top-right, bottom-right, bottom-left.
    TPointD m_corners[4];
    // Mesh mode: m_meshRows rows of m_meshColumns points, row by row.
    std::vector<TPointD> m_mesh;
    int32_t m_meshColumns = 5;
    int32_t m_meshRows = 5;
    // Mesh options: mirrored point moves left-right and top-bottom.
    uint8_t m_symmetryX = 0;
    uint8_t m_symmetryY = 0;
    std::vector<TTransformState> m_history;
    std::vector<TTransformLayer> m_layers;

private:
    TTransformState TakeState() const;
    void PutState(const TTransformState& state);
    void ResetGeometry(bool cut);
    void StartHistory();
    // The records become these; the old ones are freed.
    void SwapLayers(std::vector<TTransformLayer>& records);

    // Prepare's steps (transform_layer_copies.cpp).
    void CopyLayer(CMangaDoc& doc, int32_t index, const CImageTile8* selection, TTransformLayer& record);
    void CopyFolder(CMangaDoc& doc, int32_t index, const CImageTile8* selection, TTransformLayer& record);
    void CopyMask(const CMangaLayer& layer, const CImageTile8* selection, TTransformLayer& record);
    void RestoreLayer(CMangaDoc& doc, const TTransformLayer& record);

    CMangaView* m_view; // not owned
    mutable std::recursive_mutex m_mutex;
};

} // namespace vask
