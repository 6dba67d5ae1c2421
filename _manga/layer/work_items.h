// The work division of the layer kernels: heavy per-pixel operations cut
// their work into independent item records, and a launcher hands pointers to
// them, with a worker, to ParallelFor (parallel.h).
//
// Two launcher shapes: RunWorkItems starts one task per item;
// RunWorkItemsBatched deals the items in turn to at most as many tasks as
// there are worker threads (item k to task k mod count), each task running
// its items in order. Workers paint with their worker index as the thread
// index of their paint context.
//
// Threads: every tile a worker writes exists before the run starts (created
// on the calling thread), items of one run write disjoint tiles, sources are
// only read. The item records stay alive and unchanged until the launcher
// returns.
#pragma once

#include "_manga/core/progress.h"
#include "_manga/core/rect.h"
#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"
#include "_manga/layer/liquify_tiles.h"

#include <cstdint>
#include <vector>

namespace vask {

class CHalftoneTable;
class CImageView;
class CVectorList;
class CStrokeList;
class CViewTileCache;

// One 128 x 128 cell of a pen layer's render (CStrokeList::RenderCell).
struct TStrokeRectItem {
    CStrokeList* m_strokes;
    TRect m_rect;
};

// One 128 x 128 tile of a halftone view (RenderHalftoneTile, halftone_view.h).
struct THalftoneTileItem {
    const CHalftoneTable* m_table;
    CImageTile1* m_target;
    // The 8-bit source tile, or null for an absent one of value m_value.
    const CImage8* m_source;
    uint8_t m_value;
    int32_t m_col;
    int32_t m_row;
    int32_t m_ofsX;
    int32_t m_ofsY;
};

// One display tile of the canvas view (DrawViewTile, manga_view.h).
struct TViewTileItem {
    int32_t m_x;
    int32_t m_y;
    int32_t m_arg;
    double m_zoom;
    int32_t m_index;
    CViewTileCache* m_cache;
    CImageView* m_target;
};

// One band of 128 rows of a vector layer's render (RenderVectorBand,
// vector_list.h): the destination, the list, minus the band's first row,
// and the anti-alias mode of the render.
struct TVectorBandItem {
    CImageTile32* m_target;
    const CVectorList* m_list;
    int32_t m_yOffset;
    int32_t m_aaMode;
};

// One task per item, with the progress callback (members: TStrokeRectItem,
// THalftoneTileItem and the liquify items with none, TViewTileItem,
// TVectorBandItem).
template <class TItem>
void RunWorkItems(const std::vector<TItem>& items, TProgressFunc progress = nullptr);
// Batched as SplitWorkItems (parallel.h) says, no progress (members:
// TStrokeRectItem, TViewTileItem, TVectorBandItem).
template <class TItem>
void RunWorkItemsBatched(const std::vector<TItem>& items, int n);

// Workers (the argument is the TParallelFuncParam*).
void StrokeRectWorker(void* param);
void StrokeRectBatchWorker(void* param);
void HalftoneTileWorker(void* param);
void ViewTileWorker(void* param);
void ViewTileBatchWorker(void* param);
void VectorBandWorker(void* param);
void VectorBandBatchWorker(void* param);

extern template void RunWorkItems<TStrokeRectItem>(const std::vector<TStrokeRectItem>&, TProgressFunc);
extern template void RunWorkItemsBatched<TStrokeRectItem>(const std::vector<TStrokeRectItem>&, int);
extern template void RunWorkItems<TLiquifyItem1>(const std::vector<TLiquifyItem1>&, TProgressFunc);
extern template void RunWorkItems<TLiquifyItem8>(const std::vector<TLiquifyItem8>&, TProgressFunc);
extern template void RunWorkItems<TLiquifyItem16>(const std::vector<TLiquifyItem16>&, TProgressFunc);
extern template void RunWorkItems<TLiquifyItem32>(const std::vector<TLiquifyItem32>&, TProgressFunc);
extern template void RunWorkItems<TLiquifyItem64>(const std::vector<TLiquifyItem64>&, TProgressFunc);
extern template void RunWorkItems<THalftoneTileItem>(const std::vector<THalftoneTileItem>&, TProgressFunc);
extern template void RunWorkItems<TViewTileItem>(const std::vector<TViewTileItem>&, TProgressFunc);
extern template void RunWorkItemsBatched<TViewTileItem>(const std::vector<TViewTileItem>&, int);
extern template void RunWorkItems<TVectorBandItem>(const std::vector<TVectorBandItem>&, TProgressFunc);
extern template void RunWorkItemsBatched<TVectorBandItem>(const std::vector<TVectorBandItem>&, int);

} // namespace vask
