// The dab tile dispatcher of the brush engine: puts one round dab into an
// 8, 16 or 64-bit tiled stroke image tile by tile. Cells the circle does not
// reach are skipped; cells it covers wholly are settled by a whole-tile fill
// where the record allows it (the cell loses its pixels and takes the colour
// times the opacity as its uniform value); every other touched cell is drawn
// by DrawDabFlat (raster/dab_flat.h), on the calling thread or, from 16
// queued cells on, through the work-list runner.
//
// Every decision about cells, every tile creation and every change of a
// uniform value happens on the calling thread before any worker starts; the
// workers write only the pixels of their own tile and read the shared record,
// falloff table, mask and texture.
#pragma once

#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"
#include "_manga/pixel/pixel.h"
#include "_manga/raster/dab.h"

#include <cstdint>

namespace vask {

// Profiling figures of one DrawDabTiled call; reset at entry, read by nobody
// in the engine itself.
struct TDabBlitStats {
    uint8_t m_flag = 0;         // 1 once a call has reset the record
    int32_t m_skipped = 0;      // touched cells the circle does not reach
    int32_t m_queued = 0;       // cells drawn by the per-tile rasteriser
    int32_t m_filled = 0;       // cells settled by the whole-tile fill
    int32_t m_cells = 0;        // cells under the dab's bounds
    int32_t m_threads = 0;      // GetThreadCount when the cells ran in parallel, else 0
};

// One queued cell of the parallel path: the record, the target's tile and
// the tile job.
template <class TImage>
struct TDabTileTask {
    const TDabParam<typename TImage::TPixel>* m_param = nullptr;
    TImage* m_tile = nullptr;
    TDabTarget m_job;
};

// The per-item body: DrawDabFlat of the task.
void DrawDabTileTask(TDabTileTask<CImage8>& task);
void DrawDabTileTask(TDabTileTask<CImage16>& task);
void DrawDabTileTask(TDabTileTask<CImage64>& task);

// Draws the dab. False when the radius is 0 or less, the centre or radius is
// not finite, or the dab's bounds miss the image; otherwise true. The mask is
// read at the target tile's own grid position (its offsets are not used).
// The 64-bit whole-tile fill serves plain colour records only: with a clone
// or displacement source, keep-alpha or alpha-lerp every cell is rasterised.
bool DrawDabTiled(const TDabParam<TPixel8>& param, CImageTile8& target, const TDabCircle& circle,
                  const TDabMask& mask, TDabBlitStats& stats);
bool DrawDabTiled(const TDabParam<TPixel16>& param, CImageTile16& target, const TDabCircle& circle,
                  const TDabMask& mask, TDabBlitStats& stats);
bool DrawDabTiled(const TDabParam<TPixel64>& param, CImageTile64& target, const TDabCircle& circle,
                  const TDabMask& mask, TDabBlitStats& stats);

// The same with a statistics record of its own.
bool DrawDabTiled(const TDabParam<TPixel8>& param, CImageTile8& target, const TDabCircle& circle,
                  const TDabMask& mask);
bool DrawDabTiled(const TDabParam<TPixel16>& param, CImageTile16& target, const TDabCircle& circle,
                  const TDabMask& mask);
bool DrawDabTiled(const TDabParam<TPixel64>& param, CImageTile64& target, const TDabCircle& circle,
                  const TDabMask& mask);

} // namespace vask
