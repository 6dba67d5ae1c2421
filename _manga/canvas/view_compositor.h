// The view's compositor of display tiles: fills a tile image with what the
// document looks like over a document rectangle at a display level (0 full
// resolution, 1..10 reduced by 2^-level): paper or checkerboard, the layers
// with folders, blend modes, clipping and masking groups, the live free-
// transform preview and filter preview, the onion skin, the document's image
// pyramids, the display colour conversion and the selection tint.
//
// Threads: RenderTileEdge runs on several workers at once during a parallel
// tile pass, one tile per call, each with its own worker index (-1 uses the
// buffers of 0); it reads the document without locking and writes only its
// tile and the layers' buffers of its worker. PrepareTransformPreview runs
// on the updating thread before the pass.
#pragma once

#include "_manga/core/rect.h"
#include "_manga/image/image_fwd.h"
#include "_manga/pixel/paint_context.h"
#include "_manga/resample/quad_points.h"

#include <cstdint>
#include <vector>

namespace vask {

class CMangaDoc;
class CMangaLayer;
class CMangaSettings;
class CMangaView;
class CSelectMask;
class CTransformSession;
struct TTransformState;

// What a layer walk draws besides the layers: the view draws everything;
// the offscreen renders leave out the onion skin and the free-transform
// preview and may leave out the layers marked as draft.
struct TLayerWalkOptions {
    uint8_t m_onionSkin = 1;
    uint8_t m_transformPreview = 1;
    uint8_t m_drafts = 1;
};

class CViewCompositor {
public:
    explicit CViewCompositor(CMangaView* view) : m_view(view), m_previewFilter(0) {}

    // RenderTile, then FillBeyondDoc: the entry of the display tile cache.
    void RenderTileEdge(CImage32* tile, const TRect& rect, int32_t level, double scale, int32_t worker);
    // The tile over document rectangle rect at the level; nothing without a tile.
    void RenderTile(CImage32* tile, const TRect& rect, int32_t level, double scale, int32_t worker);
    // The layer walk of RenderTile.
    void CompositeLayers(CImage32* tile, const TRect& rect, int32_t level, double scale, int32_t worker,
                         const TLayerWalkOptions& options = TLayerWalkOptions());
    // The mesh quads of the layer under a mesh transform at the level.
    void PrepareTransformPreview(int32_t level);
    // Between the two, every tile rendered takes the layers' draft
    // rectangles and whether the selection holds pixels measured once (a
    // measure scans all of a layer's or the mask's tiles; the document does
    // not change during the pass): by MeasureLayers on the updating thread
    // before tiles render on several workers, else by the first tile that
    // needs them. Outside, each tile measures them afresh. A pass above
    // level 0 first brings the layers' stale levels up to date through its
    // level (the only one it reads), on the updating thread, so the workers
    // only read them.
    void StartTilePass(int32_t level);
    void MeasureLayers();
    void EndTilePass();
    // The document's selection when it holds pixels, else null.
    const CSelectMask* GetHeldSelection();
    // The layer's draft rectangle in document pixels (GetDraftRectInDoc).
    TRect GetDraftRectInDoc(const CMangaLayer& layer, int32_t index);
    // The previous and next animation frames in their colours.
    void DrawOnionSkin(CImage32* tile, const TRect& rect, double scale);
    // The document's image pyramids.
    void DrawDocImages(CImage32* tile, const TRect& rect, double scale);
    // The surround colour right of and below the document.
    void FillBeyondDoc(CImage32* tile, const TRect& rect, double scale);

    // Sampling of the free-transform preview (a TInterpolationKind).
    uint32_t GetPreviewFilter() const { return m_previewFilter; }
    void SetPreviewFilter(uint32_t filter) { m_previewFilter = filter; }
    const std::vector<TQuadPoints>& GetImageMeshQuads() const { return m_imageMeshQuads; }
    const std::vector<TQuadPoints>& GetMaskMeshQuads() const { return m_maskMeshQuads; }
    CMangaView* GetView() const { return m_view; }

private:
    // The quads of a mesh over a w x h copy: mesh point (column j, row i)
    // takes the source position (j w / (columns - 1), i h / (rows - 1)).
    static void BuildMeshQuads(const TTransformState& session, int32_t w, int32_t h,
                               std::vector<TQuadPoints>& quads);

    CMangaView* m_view; // not owned
    uint32_t m_previewFilter;
    std::vector<TQuadPoints> m_imageMeshQuads;
    std::vector<TQuadPoints> m_maskMeshQuads;
    // One per layer once measured in a tile pass, else empty.
    std::vector<TRect> m_draftRects;
    const CSelectMask* m_heldSelection = nullptr;
    bool m_measured = false;
    bool m_inTilePass = false;
};

// The opacity of the next onion frame: 0.55 of the previous, truncated.
int32_t FadeOnionOpacity(int32_t opacity);

// The level of a level scale 2^-level.
int32_t GetLevelOfScale(double scale);

// The paint context of the selection display: the outside tint (op 61 with
// the settings' outside colour and opacity), or the inside tint (op 4 with
// the inside colour and opacity), which wins when both are asked for.
void SetSelectionTint(TPaintContext<TPixel32>& ctx, const CMangaSettings& settings, bool outside, bool inside);
// The document's selection when its mask holds pixels, else null.
CSelectMask* FindHeldSelection(CMangaDoc& doc);
// The document's selection tint of the level over the image, the mask's
// image of the level placed at (x, y); nothing when the selection is empty
// or the settings show no tint.
void DrawSelectionTint(CImage32& image, CMangaDoc& doc, int32_t level, int32_t x, int32_t y, int32_t worker);
// The same for a selection that holds pixels.
void DrawHeldSelectionTint(CImage32& image, const CSelectMask& selection, const CMangaSettings& settings,
                           int32_t level, int32_t x, int32_t y, int32_t worker);

} // namespace vask
