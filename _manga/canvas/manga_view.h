// The display side of one canvas: the view transform (zoom, angle, mirror,
// pan), the overlay painter, the free-transform state, the view compositor,
// the filter preview, the view control, the display tile cache and the images
// the canvas window paints. A change to the document is invalidated here; the
// update pipeline rebuilds the display image from cached display tiles and
// records the changed rectangles in the dirty list, which the canvas
// repaint drains. A whole update after another of the same view composes
// only what changed (tiles of new versions, the strips a scroll uncovers)
// and presents only the cells whose pixels or overlay marks changed.
//
// Threads: the GUI thread, and the canvas's event thread while threaded
// drawing is on. The view mutex guards the dirty list and the display image:
// every write of the display (a present, a reused frame from its scroll to
// its present, a resize) holds it, so that a paint copying the display under
// it sees one whole frame.
#pragma once

#include "_manga/brush/pen_stroke.h"
#include "_manga/canvas/view_cells.h"
#include "_manga/canvas/view_frame_key.h"
#include "_manga/canvas/view_update.h"
#include "_manga/core/geometry_d.h"
#include "_manga/core/rect.h"
#include "_manga/image/image.h"
#include "_manga/image/image_view.h"
#include "_manga/image/reusable_image.h"
#include "_manga/raster/overlay_segments.h"
#include "_manga/ruler/symmetry_ruler.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

class QAbstractSlider;

namespace vask {

class CBrushEngine;
class CBrushInfo;
class CFilterPreview;
class CMangaDoc;
class CMangaLayer;
class CToolState;
class CTransformSession;
class CViewCompositor;
class CViewControl;
class CViewOverlay;
struct TGridColumns;
class CViewTileCache;
class CViewTransform;
struct TFilterContext;

// A display tile's part and the image rectangle it is copied to.
struct TTilePlacement {
    const CImage32* m_tile;
    TRect m_part;
    TRect m_out;
};

// What one view's input collects while a symmetry centre is placed on it:
// the point the centre follows and the two points of a free mirror axis,
// for the placement of the brush environment they were collected in.
struct TSymmetryPlacement {
    uint32_t m_placement = 0;
    TPointD m_center;
    std::vector<TPointD> m_points;
};

// The rectangle the placements (disjoint grid cells) cover whole inside the
// image, when they tile their bounding rectangle there; else empty.
TRect GetPlacedBounds(const CImage32& image, const std::vector<TTilePlacement>& placements);

class CMangaView {
public:
    // The most memory the tiles ComposeAhead leaves held may take (256 MiB:
    // a 4961 x 7323 page at zoom 1 takes 141 MiB).
    static constexpr int64_t kComposeAheadBytes = int64_t{256} << 20;

    // The document is not owned.
    explicit CMangaView(CMangaDoc* doc);
    ~CMangaView();
    CMangaView(const CMangaView&) = delete;
    CMangaView& operator=(const CMangaView&) = delete;

    // ---- parts and images ----
    CMangaDoc* GetDoc() const { return m_doc; }
    const CMangaDoc* GetDocConst() const { return m_doc; }
    void SetDoc(CMangaDoc* doc)
    {
        m_doc = doc;
        m_frameValid = false;
        m_aheadSettled = false;
    }
    CViewTransform* GetViewTransform() const { return m_transform; }
    CViewOverlay* GetOverlay() const { return m_overlay; }
    CTransformSession* GetTransformSession() const { return m_transformSession; }
    CViewCompositor* GetCompositor() const { return m_compositor; }
    CFilterPreview* GetFilterPreview() const { return m_filterPreview; }
    CViewControl* GetViewControl() const { return m_control; }
    CViewTileCache* GetTileCache() const { return m_tileCache; }
    CImageView* GetViewImage() { return &m_viewImage; }
    CImageView* GetToolImage() { return &m_toolImage; }
    // The images of the pipeline. Whoever takes one may draw into it: the
    // next whole update composes the layer image afresh, and the overlay
    // image's marks are wiped and presented again wherever they may be.
    CImage32* GetLayerImage();
    CImage32* GetOverlayImage();
    CImage32* GetWorkImage();
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    void SetBrush(CBrushInfo* brush) { m_brush = brush; }
    CBrushInfo* GetBrush() const { return m_brush; }
    void SetPointerInside(bool on) { m_pointerInside.store(on); }
    bool IsPointerInside() const { return m_pointerInside.load(); }
    const TRect& GetMarkerRect() const { return m_markerRect; }
    void SetMarkerRect(const TRect& rect) { m_markerRect = rect; }
    // The reference rectangle of a layer alignment preview (document
    // pixels), outlined over the canvas while it is not empty.
    const TRect& GetAlignRect() const { return m_alignRect; }
    void SetAlignRect(const TRect& rect) { m_alignRect = rect; }
    double GetTileFactor() const { return m_tileFactor; }
    double GetResidualScale() const { return m_residualScale; }
    int32_t GetWorkOriginX() const { return m_workOriginX; }
    int32_t GetWorkOriginY() const { return m_workOriginY; }
    CPenStroke& GetLastStroke() { return m_lastStroke; }
    CPenStroke& GetCurrentStroke() { return m_currentStroke; }
    // The brush engine of the strokes drawn through this view, whose dabs
    // the fragment debug overlay shows; none at first.
    void SetStrokeEngine(const CBrushEngine* engine) { m_strokeEngine = engine; }

    // Display, tool-mark, layer and overlay images to w x h (the display
    // under the view mutex); the overlay painter and the tile cache told.
    // No redraw.
    void Resize(int32_t w, int32_t h);
    // The display image into the tool-mark image.
    void CopyToToolImage();

    // ---- coordinates ----
    void CanvasToView(double x, double y, double& vx, double& vy) const;
    void ViewToCanvas(double vx, double vy, double& x, double& y) const;
    // The document point at the view centre.
    TPointD GetCenter() const;
    // Document point (x, y) to the view centre.
    void CenterOn(double x, double y);
    // Pan 0: the document centre at the view centre.
    void CenterDocument();
    // Moves the view by a screen offset, turned through the view's mirror
    // and rotation into the pan.
    void PanBy(double dx, double dy);
    // Pan so that document point (x, y) lands on view pixel (vx, vy).
    void PlacePointAt(double x, double y, int32_t vx, int32_t vy);
    // The document part seen in the view, inside the document.
    TRect GetVisibleDocRect() const;
    // Snaps the segment's on-screen angle to 45-degree steps. The double
    // form with a flag acts only when it is set, the int form (end point
    // truncated back) only when it is clear.
    void SnapScreen45(double x0, double y0, double& x1, double& y1) const;
    void SnapScreen45(double x0, double y0, double& x1, double& y1, bool snap) const;
    void SnapScreen45(int32_t x0, int32_t y0, int32_t& x1, int32_t& y1, bool keep) const;

    // ---- scroll bars (not owned; nothing until both are attached) ----
    void SetScrollBars(QAbstractSlider* horizontal, QAbstractSlider* vertical);
    // Ranges and page steps, then positions.
    void UpdateScrollBars();
    // Positions only.
    void SyncScrollBars();
    void UpdateScrollPos();
    // The pan from the bar values, after the user moved one.
    void OnScrollBarsMoved();

    // ---- invalidation (document pixels) ----
    // The document mipmaps and the cached tiles of the current level.
    void InvalidateRect(int32_t x, int32_t y, int32_t w, int32_t h);
    void InvalidateRect(const TRect& rect) { InvalidateRect(rect.x, rect.y, rect.w, rect.h); }
    void InvalidateMipRect(int32_t x, int32_t y, int32_t w, int32_t h);
    // All mipmaps stale and every cached tile wholly stale (kept for reuse).
    void InvalidateTiles();
    // All mipmaps stale and every cached tile dropped.
    void InvalidateAll();
    // The display outlines of the vector layer at index (-1: of every layer).
    void RefreshVectorLayers(int32_t index);
    void RefreshVectorLayer(int32_t index);

    // ---- update pipeline (view_update.cpp) ----
    // A whole-document update with the default options / after dropping
    // every cached tile / with the given options / the quick, unsmoothed ones.
    void Update();
    void UpdateAll();
    bool UpdateWith(const TViewUpdate& options);
    bool UpdateQuick();
    // The pipeline for one document rectangle (all zero: the whole
    // document); true when it lies outside the document and nothing was done.
    bool UpdateRect(int32_t x, int32_t y, int32_t w, int32_t h, const TViewUpdate& options);
    bool UpdateRect(const TRect& rect, const TViewUpdate& options);
    bool UpdateRect(const TRect& rect);
    // Every cached tile dropped, then an update with the preview filter 0.
    void UpdateDraftAll();
    // One pass of progressive display (within the settings' time budget);
    // true while it rendered something new.
    bool UpdateProgressive(bool keepTiles);
    // UpdateProgressive(false) with progressive display on, else UpdateDraftAll.
    void UpdateAuto();
    // Unless keepTiles, every mipmap and cached tile marked stale first; then
    // a whole-document update without redrawing the overlays. True when a
    // cached tile had to be rendered.
    bool UpdateTiled(bool keepTiles);
    // UpdateTiled(false) with the settings' tiled display on; else everything
    // invalidated and redrawn without redrawing the overlays.
    void UpdateForPreview();
    // The view-space overlays over the view rectangle / the whole view.
    void DrawOverlays(const TRect& rect, const TViewUpdate& options);
    void DrawOverlaysFull(const TViewUpdate& options);
    void RedrawOverlays();
    // Layer image plus overlay image into the display image over the view
    // rectangle, under the view mutex, the rectangle marked dirty there.
    void Present(const TRect& rect, const TViewUpdate& options);
    // The same for the parts of the view whose layer or overlay pixels
    // changed since they were last presented (view_frame_reuse.cpp); the
    // whole view marked dirty. alongside (when given) runs on the calling
    // thread while the workers present; it must not touch the display, layer
    // or overlay image.
    void PresentChanged(const TViewUpdate& options, const std::function<void()>& alongside = {});
    void PresentAll();
    // Called on the drawing thread in the middle of a reused whole frame:
    // the display scrolled and its cells without overlay marks composed
    // straight into it, the rest not yet presented. Empty: none (tests hold
    // the frame there).
    void SetMidFrameHook(std::function<void()> hook) { m_midFrameHook = std::move(hook); }
    void RefreshOverlays();
    // After pointer moves: the rulers' pointer marks and the ruler strips.
    void RefreshRulers();
    // Presents (x, y, image size), then blends the image over it.
    void ShowImageAt(int32_t x, int32_t y, const CImage32& image);

    // ---- composing ahead (view_compose_ahead.cpp) ----
    // Idle work: up to count display tiles of the view's level that are
    // missing or stale rendered into the tile cache, nearest the shown ones
    // first, so that a later pan or scroll finds them composed. A missing
    // tile takes a free slot only (no cached tile is evicted), while the
    // slots left free still hold a whole new frame and the held tiles stay
    // within kComposeAheadBytes. Nothing from an invalidation until the next
    // update renders tiles of the document as it is now (the changed part,
    // or the whole view, whose update readies the vector outlines), while
    // a free transform or a filter preview runs (their pixels beyond the
    // view are made as the view comes to them) or while the document is
    // busy. Runs where whole updates run. True when it rendered count tiles
    // (more may be waiting), false when it found fewer.
    bool ComposeAhead(int32_t count);

    // ---- pipeline steps ----
    // The rectangle clipped to the document (all zero: the whole document,
    // full set); false when nothing is left.
    bool PrepareUpdateRect(TRect& rect, bool& full);
    // Level, level scale, up-factor and residual of the zoom; stores the
    // tile factor and the residual scale.
    void ChooseDisplayLevel(int32_t& level, double& levelScale, double& factor, double& residual);
    // The display tiles covering the rectangle and their work-image squares;
    // stores the work origin.
    void BuildTileList(const TRect& rect, double levelScale, double factor, double residual);
    // Renders the listed tiles that are missing or stale; the hit percentage.
    // With placeAsRendered (a whole update composed in the layer image) and
    // every listed tile missing on a parallel pass, the outside colour goes
    // where no tile lands and each tile goes into the layer image with the
    // document-space overlays over it right after it is rendered, while it
    // is still in cache; ComposeLayerImage then has nothing left to assemble.
    // alongside (when given) runs on the calling thread while the workers
    // render, or before the tiles of a serial pass, with m_tilesPlaced set;
    // it must not touch what the tile pass reads or writes.
    int32_t RenderMissingTiles(const TViewUpdate& options, double levelScale, int32_t level,
                               bool placeAsRendered = false, const std::function<void()>& alongside = {});
    void GetWorkImageSize(double residual, int32_t& w, int32_t& h) const;
    void ResizeWorkImage(double residual);
    // Tiles into the work image, document-space overlays, then the rotate
    // and scale step into the layer image.
    void ComposeLayerImage(const TRect& rect, bool full, double factor, const TViewUpdate& options);
    bool UseSmoothing(double residual, double angle, const TViewUpdate& options) const;
    // The view pixels a document rectangle may touch: at a reduced level,
    // the pixels of the level squares that hold it.
    TRect DocRectToViewBounds(int32_t x, int32_t y, int32_t w, int32_t h) const;
    // A replacement overlay painter (owned from now on).
    void SetOverlay(CViewOverlay* overlay);
    // The slots (AcquireTile's) rendered for the tiles of rects (document
    // rectangles of the level), on the workers when they are many; nothing
    // is placed.
    void RenderSlots(const std::vector<int32_t>& slots, const std::vector<TRect>& rects, int32_t level,
                     double levelScale);
    // The rectangle of target (the layer or the display image) composed
    // afresh from the listed tiles and the document-space overlays (the
    // direct layer only); covered is a rectangle the placements cover whole
    // (GetPlacedBounds), which needs no surround colour first. Runs for
    // disjoint rectangles may run at once.
    void RecomposeRect(CImage32& target, const std::vector<TTilePlacement>& placements, int32_t up,
                       const TRect& rect, const TRect& covered);
    // The placed tiles' pixels inside target's rect, then the document-space
    // overlays over it when overlays (the grid's set-up kept in columns when
    // not null). Runs for disjoint rectangles may run at once, each with
    // columns of its own.
    void AssembleRect(CImage32& target, const std::vector<TTilePlacement>& placements, int32_t up, const TRect& rect,
                      bool overlays, TGridColumns* columns);
    // AssembleRect over the placement's own rectangle: its tile alone.
    void AssembleTile(CImage32& target, const TTilePlacement& placement, int32_t up, bool overlays);
    // AssembleTile of an unscaled placement from own, a copy of its tile
    // that takes the grid (through a CTileWindow) before it is streamed into
    // target; the snap guides go over target then.
    void PlaceRenderedTile(CImage32& target, const TTilePlacement& placement, CImage32& own, bool overlays);

    // ---- dirty list ----
    // Marks the rectangle of the image (cells of 128 pixels) under the view
    // mutex; nothing for a width or height of 0 or less.
    void AddDirtyRect(const CImage32* image, int32_t x, int32_t y, int32_t w, int32_t h);
    void AddDirtyRect(const TRect& rect);
    // The whole display image / the whole of another image.
    void AddDirtyRect();
    void AddDirtyRect(const CImage32* image);
    // The whole display image dirty: the next repaint copies all of it.
    void MarkAllDirty() { AddDirtyRect(); }
    // Read and clear it only while holding the view mutex. Present writes
    // the display image under the same mutex, so a reader holding it never
    // sees a half-written area.
    CImageDirtyList& GetDirtyList() { return m_dirtyList; }
    std::mutex& GetViewMutex() { return m_mutex; }
    // The display image the window paints (read it under the view mutex).
    CImageView* GetDisplayImage() { return &m_viewImage; }
    // The guides the tools of this view list for its window to paint.
    COverlaySegments& GetSegments() { return m_segments; }
    // The symmetry rulers this view's guides, tool previews, strokes and
    // shapes use: those the press last run on its canvas thread took (kept
    // after the queue drains, for the double click that ends a polyline),
    // else (null, GUI thread) the current ones. Set and read by the thread
    // running this view's input; a ruler placed on the view and not yet
    // handed on stays placed in the rulers of later presses.
    void SetPressSymmetry(std::shared_ptr<const TSymmetryRulers> rulers);
    bool HasPressSymmetry() const { return m_pressSymmetry != nullptr; }
    const TSymmetryRulers& GetSymmetry() const { return m_pressSymmetry ? *m_pressSymmetry : GetSymmetryRulers(); }
    // The ruler of the view's rulers that the current tool places a
    // symmetry centre or axis on, or null: placed on a copy of the view's
    // own, by the thread running its input, so that the canvas thread never
    // writes the current rulers, which the option bars change.
    CSymmetryRuler* PlaceSymmetry(const CToolState& tools);
    // GUI thread, while no canvas thread runs this view's input: the centres
    // and axes placed since become the current rulers' (the rest of the
    // current rulers, which the option bars may have changed meanwhile,
    // stays).
    void HandOnPlacedSymmetry();
    // The points of the symmetry centre being placed on this view, emptied
    // when they were collected in another placement than the given one
    // (CBrushEnv::GetSymmetryPlacement). Each view keeps its own, set and
    // read by the thread running its input and drawing its guides, so that
    // no canvas thread writes what other windows read.
    TSymmetryPlacement& GetSymmetryPlacement(uint32_t placement);

    // ---- filters and memory ----
    // The rectangle, selection and offset a filter works on for the layer.
    void GetFilterTarget(const CMangaLayer* layer, TFilterContext& out);
    // Bytes of the five images (with the display's and the layer image's
    // row room) plus 16 KiB per tile of the filter preview's selection
    // source.
    int64_t GetBufferMemory() const;

private:
    // The listed tiles' parts and where they go in the work image.
    void PlaceListedTiles(const TRect& rect, double levelScale, double factor, std::vector<TTilePlacement>& out);
    // The same from the listed tiles' slots as GetListedSlots gives them.
    void PlaceListedSlots(const TRect& rect, double levelScale, double factor, const std::vector<int32_t>& slots,
                          std::vector<TTilePlacement>& out);
    // The pixels of the listed tiles into target (the work image, or the
    // layer image while it is the work image), with the document-space
    // overlays over them when overlays; the union of the squares written
    // (inside target). After SizeWorkImage, the outside colour goes where no
    // tile lands.
    // Into the work image of a turned view, only the tiles and the surround
    // the frame samples; unenlarged tiles of a parallel pass streamed past
    // the caches.
    TRect AssembleTiles(CImage32& target, const TRect& rect, double levelScale, double factor, bool overlays);
    // A whole update of an unturned view scaled smoothly on one thread: the
    // work image filled, assembled and scaled into the layer image band by
    // band, each band's work rows just before the layer rows that sample
    // them, so that they are read while still in cache (the same pixels as
    // AssembleTiles, then RotateToLayerImage). With the view's own overlay
    // and no snap marks the rows are assembled in a small band image
    // instead, and the work image is left to AssembleWorkImage.
    bool IsBandedScaling(const TViewUpdate& options) const;
    void ComposeScaledByBands(const TRect& rect, double levelScale, double factor, bool overlays,
                              const TViewUpdate& options);
    // The work image the banded scaling left unassembled, assembled as it
    // would have been, before anything reads it.
    void AssembleWorkImage();
    // The grid and snap-ruler marks over target's clip rectangle; columns
    // (may be null) keeps the grid's set-up for the next band of target.
    void DrawDocOverlays(CImage32& target, const TRect& clip, TGridColumns* columns);
    // The document-space overlays (when drawn) write only inside the clip
    // rectangle they are given: the view's own overlay without snap marks.
    bool AreDocOverlaysBounded(bool overlays) const;
    // The part of the clip rectangle over the document in the work image:
    // where the document-space overlays go.
    TRect DocOverlayPart(const TRect& clip) const;
    // The layer image is composed in place of the work image: no turn, no
    // scale, the two of one size.
    bool IsDirectLayer(const TViewUpdate& options) const;
    // The work image brought back from the layer image it stood for.
    void RestoreWorkImage();
    // PresentChanged with the view mutex held by the caller.
    void PresentChangedLocked(const TViewUpdate& options, const std::function<void()>& alongside);
    // The end of PresentChanged: nothing left to present, the view marked dirty.
    void FinishPresentChanged(const TViewUpdate& options);
    // The union of the listed tiles' squares.
    TRect ListedSquares() const;

    // ---- frame reuse (view_frame_reuse.cpp) ----
    TViewFrameKey MakeFrameKey(const TViewUpdate& options) const;
    // The listed tiles' slots (-1: not cached), in list order, marked used.
    std::vector<int32_t> GetListedSlots(double levelScale);
    // The versions of those slots (0 for -1).
    std::vector<uint64_t> GetSlotVersions(const std::vector<int32_t>& slots) const;
    // Remembers the key and versions of a whole update just composed.
    void RememberFrame(const TViewUpdate& options, double levelScale);
    // Brings the layer image of the last whole update to this one without a
    // whole compose where it can (nothing changed, a few tiles changed, a
    // scroll); false when a whole compose is needed. frame (the view mutex)
    // is locked before the display is first written, and stays locked for
    // the caller's present (PresentChangedLocked).
    bool ReuseFrame(const TViewUpdate& options, double levelScale, double factor,
                    std::unique_lock<std::mutex>& frame);
    // The cells of a scroll of the display image by (dx, dy), before its
    // pixels move: every layer cell left behind, the display cells to
    // present again marked (overlay marks at their old and new places). The
    // strips the move uncovers (disjoint), for ScrollDisplay. Under the view
    // mutex.
    std::vector<TRect> ScrollCells(int32_t dx, int32_t dy);
    // The display image moved by (dx, dy), the uncovered strips' pixels
    // composed straight into it part by part right after the part moved (up
    // or down the page: the display moved over its buffer, then the strips
    // composed), in the cells not marked to present again (those
    // RecomposeCells composes whole). covered: the union of the placed
    // squares. Under the view mutex.
    void ScrollDisplay(int32_t dx, int32_t dy, const std::vector<TTilePlacement>& placements, int32_t up,
                       const std::vector<TRect>& uncovered, const TRect& covered);
    // The layer cells among cells left behind composed afresh: those under
    // overlay marks into the layer image (to present), the others straight
    // into the display (their layer cells stay left behind). Under the view
    // mutex.
    void RecomposeCells(const std::vector<TTilePlacement>& placements, int32_t up, const CViewCells& cells,
                        const TRect& covered);
    // The runs (of cells, or parts of cells) of target composed afresh, on
    // the workers when they are many.
    void RecomposeRuns(CImage32& target, const std::vector<TTilePlacement>& placements, int32_t up,
                       const std::vector<TRect>& cellRuns, const TRect& covered);
    // Layer cells left behind among cells / meeting rect taken from the
    // display image (which shows them, no overlay mark over them, outside
    // the update that scrolled).
    void EnsureLayerCells(const CViewCells& cells);
    void EnsureLayer(const TRect& rect);
    // ResizeWorkImage leaving the pixels to AssembleTiles.
    void SizeWorkImage(double residual);
    // The rotate and scale step is a plain copy of the whole work image.
    bool IsPlainLayerCopy(const TViewUpdate& options) const;
    // The work image turned, mirrored and scaled into the layer image over view rectangle v.
    void RotateToLayerImage(const TRect& v, bool parallel, const TViewUpdate& options);
    // Overlay steps of DrawOverlays.
    void DrawTransformFrame();
    void DrawLayerOverlays(const TViewUpdate& options);
    void DrawDebugOverlays();
    void CopyRulers(const TRect& rect);
    // The overlay image wiped inside v wherever it may hold marks.
    void ClearOverlayMarks(const TRect& v);
    // The first steps of the next whole-view DrawOverlays done ahead, while
    // the workers render the tiles: the old marks wiped and the rulers copied.
    void StartOverlays();
    bool AreRulersShown() const;
    bool HasOverlaysOn() const;

    bool HasScrollBars() const { return m_scrollH != nullptr && m_scrollV != nullptr; }
    // The layer's vector objects get their display outlines moved by its pending move.
    bool UsesPendingMove(int32_t index, const CMangaLayer* layer) const;

    double m_tileFactor;
    double m_residualScale;
    int32_t m_workOriginX;
    int32_t m_workOriginY;
    CMangaDoc* m_doc; // not owned
    CViewTransform* m_transform;
    CViewOverlay* m_overlay;
    CTransformSession* m_transformSession;
    CViewCompositor* m_compositor;
    CFilterPreview* m_filterPreview;
    CViewControl* m_control;
    CViewTileCache* m_tileCache;
    QAbstractSlider* m_scrollH; // not owned
    QAbstractSlider* m_scrollV; // not owned
    CImageDirtyList m_dirtyList;
    COverlaySegments m_segments;
    std::shared_ptr<const TSymmetryRulers> m_pressSymmetry;
    // The view's rulers while a placement on them waits to be handed on.
    std::shared_ptr<TSymmetryRulers> m_placedSymmetry;
    bool m_placedBrush = false;
    bool m_placedShape = false;
    TSymmetryPlacement m_symmetryPlacement;
    // A standard mutex, so that the thread sanitizer sees the hand-over.
    std::mutex m_mutex;
    CBrushInfo* m_brush; // not owned
    const CBrushEngine* m_strokeEngine = nullptr; // not owned
    CImageView m_viewImage;
    CImageView m_toolImage;
    CReusableImage32 m_workImage;
    // The work rows the bands of the banded scaling sample, assembled here
    // while in cache.
    CImage32 m_bandRows;
    // A display image too, so that a whole new frame is presented by trading
    // pixels with the display.
    CImageView m_layerImage;
    CImage32 m_overlayImage;
    // The work image was sized for a whole update and not filled yet.
    bool m_workFillPending = false;
    // The layer image was composed in its place: the work image is behind.
    bool m_workStale = false;
    // The last whole update was scaled by bands in the band image: the work
    // image lacks its pixels. Its zoom and whether it drew the
    // document-space overlays, for AssembleWorkImage.
    bool m_workUnassembled = false;
    double m_unassembledZoom = 1.0;
    bool m_unassembledOverlays = false;
    // RenderMissingTiles placed every listed tile in the layer image.
    bool m_tilesPlaced = false;
    // The last whole update's key and its listed tiles' versions; valid
    // while the layer image holds what it composed (partial updates of the
    // same key only change tiles whose versions change).
    TViewFrameKey m_frameKey;
    std::vector<uint64_t> m_frameVersions;
    std::vector<TRect> m_frameTiles;
    bool m_frameValid = false;
    // An update rendered tiles since the last invalidation: ComposeAhead
    // may render.
    bool m_aheadSettled = false;
    std::function<void()> m_midFrameHook;
    // Display cells that differ from layer plus overlay; overlay cells that
    // may hold marks; the overlay image was handed out since it was cleared.
    CViewCells m_displayStale;
    CViewCells m_overlayInk;
    // Layer cells left behind by a scroll (the display shows them).
    CViewCells m_layerStale;
    bool m_overlayTouched = true;
    // StartOverlays ran and the next DrawOverlays has not.
    bool m_overlaysStarted = false;
    TRect m_markerRect;
    TRect m_alignRect;
    int32_t m_width;
    int32_t m_height;
    // Written by the window on Enter and Leave, read by the canvas thread
    // as it ends a stroke.
    std::atomic<bool> m_pointerInside{true};
    CPenStroke m_lastStroke;
    CPenStroke m_currentStroke;
};

// No free transform is running (also for none at all).
bool IsTransformIdle(const CTransformSession* session);

// Snaps the end b of segment a-b to the first multiple of 45 degrees from
// -360 to 360 less than 5 degrees from its angle, keeping its length; b stays
// when none is that close.
void SnapAngle45(const TPointD& a, TPointD& b);

// The tile pass of that many listed tiles runs in parallel: parallel
// processing on and more than 15 tiles.
bool IsParallelTilePass(int32_t tileCount);
// The rotate and scale step over the view rectangle runs in parallel:
// parallel processing on, and a whole-view update or more than 0x3FFFF pixels.
bool IsParallelRotate(const TRect& rect, bool full);

// Neither 0 nor within 0.1 degree of 90, 180, 270 or 360 degrees.
bool IsOffRightAngle(double angle);

// Draws tile index of the view's tile cache into target at (x, y) scaled by
// zoom (nearest sampling), with the row buffers of worker slot thread;
// nothing for index -1 or an empty cache entry. arg is unused.
void DrawViewTile(CImageView* target, CViewTileCache* cache, int32_t index, int32_t x, int32_t y, int32_t arg,
                  double zoom, int32_t thread);

} // namespace vask
