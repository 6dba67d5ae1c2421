// Whole-document, single-layer, animation-frame and match-map renders on
// the worker threads, each made of 128-row bands of the layer compositor.
// Concurrent bands use distinct worker indices and write disjoint tile rows
// of the target; the caller waits for all of them. The stack must not change
// during a render; flags a render changes are restored before it returns.
#pragma once

#include "_manga/core/progress.h"
#include "_manga/core/rect.h"
#include "_manga/document/layer_compositor.h"
#include "_manga/image/image_tile.h"
#include "_manga/layer/layer_prop.h"

#include <cstdint>
#include <vector>

namespace vask {

class CMangaDoc;
class CMangaLayer;

// One band of a parallel document render.
struct TRenderBandJob {
    CImageTile32* m_target;
    CMangaDoc* m_doc;
    const TRenderParam* m_param; // shared by all jobs, only read
    int32_t m_band;
};

// One band of a parallel match map; m_target may be null.
struct TMatchBandJob {
    CImageTile8* m_target;
    CMangaDoc* m_doc;
    const TRenderParam* m_param;
    uint32_t m_reference;
    int32_t m_band;
};

// Work functions of ParallelFor: a TRenderBandJob, a list of them rendered in
// increasing order, and a TMatchBandJob.
void RenderBandJob(void* param);
void RenderBandGroupJob(void* param);
void RenderMatchBandJob(void* param);

// Every band of the document into target, which already has the document's
// size. With progress: one job per band, a stop leaves the remaining bands
// as they were; without: the bands dealt among the workers.
void RenderDocumentParallel(CImageTile32& target, CMangaDoc& doc, const TRenderParam& param, TProgressFunc progress);
// A folder's contents at full folder opacity on the workers; other layers as
// CLayerCompositor::RenderLayer32.
void RenderLayerParallel(CMangaLayer* layer, CImageTile32& target, CMangaDoc& doc, TProgressFunc progress);
// A folder's pixel layers for the free transform; nothing for another index.
void RenderFolderForTransform(int32_t index, CImageTile32& target, CMangaDoc& doc, TProgressFunc progress);
// Frame n of the frame list (CMangaAnime::GetFrameLayers), over the base layer
// when "baseLayer" is on; a hidden frame is fully transparent.
void RenderAnimationFrame(CImageTile32& target, CMangaDoc& doc, const std::vector<int32_t>& frames, int32_t n,
                          int32_t base);
// The match map (0 where the composite matches reference, 255 elsewhere)
// band by band, only the bands meeting rows when given.
void RenderMatchMapParallel(CImageTile8* target, CMangaDoc& doc, const TRenderParam& param, uint32_t reference,
                            const TRect* rows, TProgressFunc progress);

// Every layer's property record; then the clipping and masking flags cleared
// outside the folder's contents and on the folder itself.
std::vector<TLayerProp> IsolateFolderProps(CMangaDoc& doc, int32_t folderIndex);
// Writes the saved records back at their stack indices.
void RestoreLayerProps(const std::vector<TLayerProp>& props, CMangaDoc& doc);

} // namespace vask
