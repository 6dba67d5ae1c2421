/*
 * Fills the level tables for the current layer of a canvas. The tables are first reset to 256
 * zeros, then the layer's tiles are counted by pixel type, a folder being rendered to a temporary
 * image first. With no current layer, or one of no handled kind, the tables stay at zero.
 */
#include "_manga/filter/layer_histogram.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/document/layer_compositor.h"
#include "_manga/document/manga_doc.h"
#include "_manga/kernel/histogram.h"
#include "_manga/layer/manga_layer.h"

namespace vask {

namespace {

const int32_t kTileSide = 128;

bool IsVisible(TPixel32 v)
{
    return (v.m_v >> 24) != 0;
}

bool IsVisible(TPixel64 v)
{
    return v.m_a != 0;
}

bool IsVisible(TPixel8)
{
    return true;
}

// Grey images use table 0 alone; tables 1 to 3 keep their zeros.
void CountFlat(TLayerHistograms& h, const CImage8& image)
{
    CountHistogram8(h[0].data(), image);
}

void CountFlat(TLayerHistograms& h, const CImage32& image)
{
    CountHistogram32(h[0].data(), image);
    CountHistogramRgb32(h[1].data(), h[2].data(), h[3].data(), image);
}

void CountFlat(TLayerHistograms& h, const CImage64& image)
{
    CountHistogram64(h[0].data(), image);
    CountHistogramRgb64(h[1].data(), h[2].data(), h[3].data(), image);
}

// Every tile in row order: a present tile by its pixels, an absent one as a
// whole tile of its value when that value is visible.
template <class TTiled>
void CountTiles(TLayerHistograms& h, const TTiled& image)
{
    // One scratch tile is refilled for each visible absent tile. Whole tiles are counted even
    // where they reach past the image edge, so an absent 8-bit tile adds 128 * 128 = 16384.
    typename TTiled::TImageType uniform(kTileSide, kTileSide);
    for (int32_t n = 0; n < image.m_tileCount; ++n) {
        if (image.m_tiles[n] != nullptr) {
            CountFlat(h, *image.m_tiles[n]);
        } else if (IsVisible(image.m_uniform[n])) {
            uniform.Fill(image.m_uniform[n]);
            CountFlat(h, uniform);
        }
    }
}

// The folder is composed at document size in 32-bit colour, so its levels come from 8-bit channels
// whatever its layers hold.
void CountFolderComposite(TLayerHistograms& h, CMangaDoc* doc, const CMangaLayer& folder)
{
    CImageTile32 composite(doc->GetWidth(), doc->GetHeight());
    TRenderParam param;
    param.m_background = 0;
    param.m_folderId = folder.GetId();
    doc->GetCompositor()->RenderTile32(composite, &param);
    CountTiles(h, composite);
}

} // namespace

void GetLayerHistogram(CMangaCanvas* canvas, TLayerHistograms& histograms)
{
    for (std::vector<uint32_t>& table : histograms)
        table.assign(256, 0);
    CMangaDoc* doc = canvas->GetDoc();
    const CMangaLayer* layer = doc->GetLayer(doc->GetCurrentIndex());
    if (layer == nullptr)
        return;
    // Folders are tested first because they are counted from their composite rather than from an
    // image of their own.
    if (layer->IsFolder())
        CountFolderComposite(histograms, doc, *layer);
    else if (layer->IsKind64())
        CountTiles(histograms, layer->m_image64);
    else if (layer->IsKind32())
        CountTiles(histograms, layer->m_image32);
    else if (layer->IsKind8())
        CountTiles(histograms, layer->m_image8);
}

} // namespace vask
