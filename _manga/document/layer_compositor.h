// Composites the layer stack band by band into 32-bit or 64-bit images:
// blend modes, opacity, pass-through and isolated folders, clipping groups,
// mask and stencil layers, layer and folder masks, effects, materials,
// vector layers, drafts, animation frames and the display conversion.
//
// A band is a flat image; its rows are document rows band x height ..
// band x height + height - 1 and document column c lands in column
// c + xShift. Bands of one document may be rendered at the same time on
// different threads, each call with its own thread index (0..15; -1 for the
// calling thread, which shares slot 0): the index selects the layers'
// scratch slots and the tiled images' row buffers. The stack must not change
// during a pass.
#pragma once

#include "_manga/core/progress.h"
#include "_manga/image/blt.h"
#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"

#include <cstdint>
#include <vector>

namespace vask {

class CMangaDoc;
class CMangaLayer;

// The options of one compositing pass.
struct TRenderParam {
    TRenderParam();

    // The document's background colour, or 0 with a transparent background.
    void SetBackground(const CMangaDoc& doc);
    // The document's background colour, or colour with a transparent background.
    void SetBackgroundOr(const CMangaDoc& doc, uint32_t colour);

    uint32_t m_background;       // ARGB every band is filled with first
    uint8_t m_forceMono;         // one-bit and grey layers drawn black or white by luminance
    uint8_t m_noHalftone;        // grey layers drawn from their grey pixels, not their dots
    uint8_t m_excludeText;       // text layers and text objects left out
    uint8_t m_includeDraft;      // draft layers drawn
    uint8_t m_include3D;         // 3D objects of vector layers drawn
    uint8_t m_colorManage;       // the 32-bit band goes through the display conversion
    uint8_t m_forceBlack;        // one-bit and grey layers drawn black
    int32_t m_tolerance;         // colour tolerance of the match maps
    int32_t m_folderId;          // -1, or only the contents of this folder
    uint8_t m_folderPixelsOnly;  // with m_folderId: bitmap layers only, no folder mask
    uint8_t m_activeLayerOnly;   // only the current layer's own pixels
    uint8_t m_selectedOnly;      // only marked layers' own pixels
};

// The drawing colour of one-bit and grey layers for the pass: opaque black
// or white by luminance with m_forceMono, then opaque black with m_forceBlack.
TPixel32 AdjustDrawingColour32(uint32_t colour, const TRenderParam& param);

// BltWhole of a tiled source into a 32-bit image, with the same pixels:
// where the op leaves the image alone over empty source pixels only the
// runs of tile columns with content are drawn, without masks each present
// tile straight from its own pixels. The context's dirty rectangle then
// covers only what was drawn.
template <class TTiled>
void BltTiledContent(TBltContext<CImage32>& ctx, CImage32& dst, int32_t x, int32_t y, const TTiled& src,
                     const TBltMaskList* masks);

// How a layer reaches its target in a pass: 0 drawn into the target, 1 as
// a clipping layer, 2 as a masking layer, 3 as a group base into its
// group's scratch image. Showing only the active layer, every layer is 0.
int32_t GetCompositeRoute(const CMangaLayer& layer, bool isBase, bool activeOnly);

class CLayerCompositor {
public:
    explicit CLayerCompositor(CMangaDoc* doc) : m_doc(doc) {}
    ~CLayerCompositor() {}
    CLayerCompositor(const CLayerCompositor&) = delete;
    CLayerCompositor& operator=(const CLayerCompositor&) = delete;

    CMangaDoc* GetDoc() const { return m_doc; }

    // Composites band number band into dst32 and / or dst64 (either may be
    // null; with both, of one height). A thread index outside -1..15 renders
    // nothing.
    void RenderBand(CImage32* dst32, CImage64* dst64, const TRenderParam* param, int32_t band, int32_t xShift,
                    int32_t thread);
    void RenderBand(CImage32* dst32, CImage64* dst64, const TRenderParam* param, int32_t band, int32_t xShift)
    {
        RenderBand(dst32, dst64, param, band, xShift, -1);
    }

    // ---- band loops (compositor_drivers.cpp) ----
    // Bands 0 .. height / 128 of the target (the last may lie below it), on
    // the calling thread; the progress forms report every band and return 1.
    int32_t RenderImage32(CImage32& target, const TRenderParam* param, TProgressFunc progress);
    int32_t RenderImage64(CImage64& target, const TRenderParam* param, TProgressFunc progress);
    // Each band ORed into the (freshly sized) target, then optimised.
    void RenderTile32(CImageTile32& target, const TRenderParam* param);
    void RenderTile64(CImageTile64& target, const TRenderParam* param);
    // Only the bands meeting rows y0 .. y0 + n - 1.
    int32_t RenderTile32Range(CImageTile32& target, const TRenderParam* param, int32_t y0, int32_t n,
                              TProgressFunc progress);
    int32_t RenderTile64Range(CImageTile64& target, const TRenderParam* param, int32_t y0, int32_t n,
                              TProgressFunc progress);
    // Each pixel becomes alpha x (255 - luminance) / 255.
    int32_t RenderTile8Range(CImageTile8& target, const TRenderParam* param, int32_t y0, int32_t n,
                             TProgressFunc progress);

    // ---- single bands, tiles and layers ----
    // Document tile (column, row) into a 128 x 128 image; other sizes nothing.
    void RenderTile128(CImage32& image, const TRenderParam* param, int32_t column, int32_t row);
    // Band band into target, sized document width x 128; true while the band
    // starts within the document.
    bool RenderBandTile(CImageTile32& target, int32_t band, const TRenderParam* param);
    // The layer alone in document coordinates: a folder's composite, or the
    // bitmap as stored (no opacity, mode, mask or visibility).
    void RenderLayer32(CImageTile32& target, CMangaLayer* layer);
    // As if exactly the listed stack indices were visible.
    void RenderLayerSubset(CImageTile32& target, const std::vector<int32_t>& indices, const TRenderParam* param);
    // The match map tile by tile: 0 where the composite matches reference
    // within m_tolerance, 255 elsewhere; with a region only the tiles near it.
    void RenderMatchMap(CImageTile8& target, const CImageTile8* region, const TRenderParam* param,
                        uint32_t reference);

    // The bucket fill's walls (compositor_drivers.cpp) for the document
    // tiles with a tile of the probe (present or non-zero) in their 3 x 3
    // neighbourhood, one job per tile on the parallel-for: 255 wherever the
    // composite is not similar to seed at m_tolerance (IsBeyondTolerance32),
    // then uniform tiles folded. The wall mask has the document's size and
    // is empty on entry; other tiles stay 0.
    void BuildCompositeWallTiles(CImageTile8& wall, const CImageTile8& probe, const TRenderParam* param,
                                 uint32_t seed);

    // The clipping, masking and draft flags of the folder m_folderId names,
    // cleared and reported; set again by RestoreFolderFlags.
    void SuspendFolderFlags(const TRenderParam* param, bool& clipping, bool& masking, bool& draft);
    void RestoreFolderFlags(const TRenderParam* param, bool clipping, bool masking, bool draft);

    // Layers tile by tile with their mode, opacity and colour only (no
    // visibility, folders, clipping, masks or effects); all-zero tiles dropped.
    void RenderTilesSimple(CImageTile32& target, const TRenderParam* param);
    void RenderTileSimple(CImage32& tile, const TRenderParam* param, int32_t column, int32_t row);

private:
    CMangaDoc* m_doc; // not owned
};

} // namespace vask
