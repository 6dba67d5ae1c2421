// The recorded pen strokes of a pen layer. Every stroke painted on a pen layer
// is kept as a record (brush, colour settings, symmetry ruler, pen samples and
// the dabs made from them), so that the stroke-select tool can pick, move and
// stretch single strokes and layer operations move the strokes themselves;
// the layer's pixels are then re-rendered from the records, in time-boxed
// steps (stroke_render.cpp).
//
// Render modes (the settings' m_penRenderByArea, read at every start and
// step): by area, the pending 128 x 128 cells are rebuilt from every stroke
// that touches them, in parallel batches of at most 64 cells; stroke by
// stroke, the layer is cleared and every stroke redrawn in order with the
// brush engine, in slices of 50 ms.
//
// No lock: the list is used from the thread that owns the document. Edits
// happen between render steps; the workers of a step only read the records
// and each writes the tiles of its own cell; the workers of a regeneration
// (Prepare) each write their own records, with an engine of their own.
#pragma once

#include "_manga/brush/brush_dab.h"
#include "_manga/brush/brush_engine.h"
#include "_manga/brush/brush_info.h"
#include "_manga/brush/pen_stroke.h"
#include "_manga/brush/stroke_buffer.h"
#include "_manga/brush/stroke_color.h"
#include "_manga/ruler/symmetry_ruler.h"
#include "_manga/core/dirty_region.h"
#include "_manga/core/geometry_d.h"
#include "_manga/core/polyline.h"
#include "_manga/core/rect.h"
#include "_manga/core/wstring.h"
#include "_manga/image/image_tile.h"

#include <cstdint>
#include <vector>

namespace vask {

class CMangaLayer;

// One recorded stroke. A copy refers only to its own samples and colour.
struct TStrokeRecord {
    // Consecutive dabs whose squares one rectangle of m_dabRuns holds.
    static constexpr size_t kDabRunLength = 32;

    // Empty: default colour, brush and ruler, no samples or dabs, zero
    // bounds, an empty 128 x 128 area, flags and seed 0.
    TStrokeRecord();
    // The same with a copy of the brush (building a default brush costs more than copying one).
    explicit TStrokeRecord(const CBrushInfo& brush);
    TStrokeRecord(const TStrokeRecord& other);
    TStrokeRecord& operator=(const TStrokeRecord& other);
    // Moves (a growing list moves its records) repoint the same way.
    TStrokeRecord(TStrokeRecord&& other) noexcept;
    TStrokeRecord& operator=(TStrokeRecord&& other) noexcept;

    // m_samples draws with m_brush, every dab refers to m_samples and m_color.
    void Repoint();
    // m_dabRuns made from the dabs: one rectangle holding the squares of
    // each kDabRunLength dabs, none when the dabs' bounds are tip images or
    // some dab has no positive radius or lies too far out.
    void CollectDabRuns();
    // Whether m_dabRuns holds one rectangle per run of the dabs.
    bool HasDabRuns() const;
    // Bytes the record holds beyond itself, from the element counts: the
    // samples, the dabs and their runs, the area's cells and the brush's own.
    uint64_t GetMemoryUsage() const;

    // m_dabs, m_bounds and m_area no longer match the samples.
    uint8_t m_dirty = 0;
    uint8_t m_selected = 0;
    TStrokeColor m_color;
    CBrushInfo m_brush;
    int32_t m_drawType = 0;
    CSymmetryRuler m_symmetry;
    CPenStroke m_samples;
    std::vector<TDab> m_dabs;
    // At k, a rectangle holding the squares (GetDabSquareBounds) of dabs
    // k x kDabRunLength onwards, so that a cell render passes over the runs
    // that miss it without reading their dabs; regenerated with the dabs.
    std::vector<TRect> m_dabRuns;
    TRect m_bounds;
    CDirtyRegion m_area;
    // The random seed of dab regeneration.
    uint32_t m_seed = 0;
};

// The seven values of a free transform of strokes.
struct TStrokeTransform {
    double m_centerX = 0.0;
    double m_centerY = 0.0;
    double m_scaleX = 1.0;
    double m_scaleY = 1.0;
    // Radians.
    double m_angle = 0.0;
    double m_moveX = 0.0;
    double m_moveY = 0.0;
};

class CStrokeList {
public:
    CStrokeList();
    ~CStrokeList();
    CStrokeList(const CStrokeList&) = delete;
    CStrokeList& operator=(const CStrokeList&) = delete;

    // ---- content ----
    // The owning layer (not owned), set by the layer right after construction.
    void SetLayer(CMangaLayer* layer) { m_layer = layer; }
    CMangaLayer* GetLayer() const { return m_layer; }
    int32_t GetCount() const { return static_cast<int32_t>(m_items.size()); }
    // Appends the stroke just painted: copies of its brush, samples and
    // colour, the engine's draw type and symmetry ruler, the painted bounds
    // and area; dirty, no dabs.
    void AddStroke(const CPenStroke& stroke, const CBrushEngine& engine, const TStrokeColor& color,
                   const TRect& bounds, const CDirtyRegion& area);
    // The same with zero bounds and an empty area (strokes read from files).
    void AddStroke(const CPenStroke& stroke, const CBrushEngine& engine, const TStrokeColor& color);
    // The records become copies of the other list's; nothing else changes.
    void CopyStrokes(const CStrokeList& other);
    // The duration of the last finished render (ms) while none runs.
    int32_t GetRenderTime() const { return m_renderTime; }
    bool IsRendering() const { return m_rendering != 0; }
    // Also starts rendering when on.
    void RequestFullPrepare(bool on);
    // Marks every stroke dirty.
    void MarkAllDirty();
    // Bytes of the records: the list's storage of them and what each holds.
    // The images and buffers of a render are not counted.
    uint64_t GetMemoryUsage() const;

    // ---- selection and hit tests ----
    // Mode 0 replaces the selection, 1 adds, 2 removes; when no sample lies
    // in the rectangle the nearest stroke is selected whatever the mode.
    void SelectByRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t mode);
    void ClearSelection();
    std::vector<int32_t> GetSelectedIndices() const;
    int32_t CountSelected() const;
    // The stroke owning the sample nearest the point, the lower index on
    // ties; 0 for an empty list.
    int32_t NearestStroke(int32_t x, int32_t y) const;
    // The topmost stroke within 7 screen pixels, or -1.
    int32_t HitTestStroke(double x, double y, double zoom) const;
    // Every sample of the selected strokes, truncated, inflated by 5; zero when none.
    TRect GetSelectionFrame() const;
    bool IsInSelectionFrame(double x, double y) const;
    // The frame handle 0..7 within 7 screen pixels, or -1.
    int32_t HitTestHandle(double x, double y, double zoom) const;
    // Union of the selected strokes' bounds.
    TRect GetSelectedBounds() const;

    // ---- edits (each marks the strokes it changes dirty) ----
    // Moves the samples and queues the cells the stroke left and entered.
    void MoveStroke(int32_t index, double dx, double dy);
    void MoveStrokes(const std::vector<int32_t>& indices, double dx, double dy);
    int32_t MoveSelected(double dx, double dy);
    int32_t MoveAll(double dx, double dy);
    // Stretches the selected strokes of copy (taken with frame when the drag
    // began) as frame handle 0..7 is dragged to (x, y).
    void ResizeSelected(const std::vector<TStrokeRecord>& copy, const TRect& frame, int32_t handle, double x,
                        double y);
    int32_t Scale(double sx, double sy, bool scaleBrush);
    // Kind 0 turns right, 1 left, 2 flips horizontally, 3 vertically, 4 turns
    // half round, in a width x height document.
    void RotateFlip(int32_t kind, int32_t width, int32_t height);
    void Transform(const TStrokeTransform& transform, bool all);
    // Maps rect onto the quad top-left, top-right, bottom-right, bottom-left.
    void MapToQuad(const TRectD& rect, const TPolylineD& corners, bool all);
    // Regenerates the dabs, bounds and area of every dirty stroke, over the
    // worker threads when multi-threading is on (the same records as one by one).
    void Prepare();

    // ---- rendering (stroke_render.cpp); target A shows the layer, B is kept in step ----
    void BeginRender(CImageTile32& targetA, CImageTile32& targetB, int32_t dpi);
    void RenderStep(CImageTile32& targetA, CImageTile32& targetB, bool& finished, int32_t budgetMs);
    void RenderPendingTimed(CImageTile32& targetA, CImageTile32& targetB, bool& finished, int32_t budgetMs);
    void RenderStrokesTimed(CImageTile32& targetA, CImageTile32& targetB, bool& finished, int32_t budgetMs);
    void RenderNextStroke(CImageTile32& targetA, CImageTile32& targetB, bool& finished);
    // One slice of a stroke; true when the stroke is complete.
    bool RenderStroke(CImageTile32& targetA, CImageTile32& targetB, TStrokeRecord& record);
    // Rebuilds one cell of the engine's bound layer image from every stroke
    // and copies it into m_cellCopy when that is set (runs on workers).
    void RenderCell(const TRect& cell);
    // A width x height region in 128-pixel cells holding every stroke's area.
    CDirtyRegion GetStrokesArea(int32_t width, int32_t height) const;

    // ---- fields ----
    CMangaLayer* m_layer;
    std::vector<TStrokeRecord> m_items;
    // Start time of the running render, its duration once finished.
    int32_t m_renderTime;
    CImageTile32 m_image;
    TRect m_frame;
    int32_t m_dpi;
    uint8_t m_needsFullPrepare;
    CBrushEngine m_engine;
    CStrokeBuffer m_buffer;
    // Cells changed by the last render step; the layer reads and clears it.
    CDirtyRegion m_changed;
    // Cells still to be re-rendered.
    CDirtyRegion m_pending;
    // While an area step rebuilds the cells in the layer itself, the target
    // every rebuilt cell is copied into; null otherwise.
    CImageTile32* m_cellCopy;
    // The brush whose images the environment's image cache holds.
    WString m_imageKey;
    uint8_t m_rendering;
    int32_t m_next;
    int32_t m_dabPos;

private:
    // Marks the stroke dirty and queues its old area, then its regenerated one.
    void QueueMovedStroke(TStrokeRecord& record);
    // The size stroke areas are kept at: the layer's, else m_image's.
    void GetAreaSize(int32_t& width, int32_t& height) const;
    bool IsAreaMode() const;
    // Loads or attaches the images of the record's brush.
    void BindBrushImages(TStrokeRecord& record);
};

} // namespace vask
