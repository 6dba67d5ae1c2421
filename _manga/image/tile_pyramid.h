// Reduction pyramid: ten successively halved copies of a tiled image, read by
// zoomed-out views, navigator previews and thumbnails. The reduction is a
// 2 x 2 box filter applied tile by tile: source tile (c, r) of level k
// becomes the quadrant ((c mod 2) x 64, (r mod 2) x 64) of destination tile
// (c / 2, r / 2) of level k + 1, and absent tiles stay cheap in the next
// level.
//
// Level k (1..10) of a w x h level 0 is GetPyramidLevelSize(w, k) x
// GetPyramidLevelSize(h, k); every level follows from level 0, not from the
// level above. The full rebuilds size the levels themselves; the rectangle
// updates expect the owner to have sized them by the same rule. The pixels
// of a level's tiles past its right and bottom edge are kept clear, as the
// whole reduction of reduce_tile8.h leaves them, so that a level's last row
// and column are the same however the levels were built.
//
// Level types (level 0 / levels 1..10): 8/8 (rebuild and rectangle update),
// 1/8 (rebuild from a 1-bit image), 16/16, 32/32 and 64/64 (rectangle
// updates). Each operation reads the levels as the types its name gives.
//
// Threads: the parallel updates create every destination tile and count its
// revisions on the calling thread; the workers only write pixels, each job
// its own quadrant. The calling thread waits for a level before it starts
// the next. No row buffer of the tiled images is used.
#pragma once

#include "_manga/image/image_tile.h"
#include "_manga/pixel/pixel.h"
#include "_manga/core/rect.h"

#include <cstdint>

namespace vask {

// Quadrant kernels. src is the first pixel of a 128 x 128 source tile or
// null, dst the first pixel of a 64 x 64 quadrant inside a destination tile;
// rows are 128 pixels apart in both. Destination pixel (i, j) reduces the
// source block at (2i, 2j); a null src fills the quadrant with v.
// 8 and 16 bits: the truncated mean of the four values.
void ReduceQuadrant8(const TPixel8* src, TPixel8* dst, TPixel8 v);
void ReduceQuadrant16(const TPixel16* src, TPixel16* dst, TPixel16 v);
// 32 bits: all transparent gives 0; equal alphas give the plain channel
// means with that alpha; otherwise channels are weighted by alpha and the
// alpha is the truncated mean.
void ReduceQuadrant32(const TPixel32* src, TPixel32* dst, TPixel32 v);
// The means of four opaque 2 x 2 blocks side by side, their top rows from
// top and their bottom rows from bottom, into out[0..3] (the plain channel
// means, alpha 255); false, writing nothing, when a pixel of the blocks is
// not opaque or the build has no SSE2.
bool ReduceOpaqueBlocks4(const TPixel32* top, const TPixel32* bottom, TPixel32* out);
// 64 bits: as 32 bits, the weights quartered so the sums stay in 32 bits.
void ReduceQuadrant64(const TPixel64* src, TPixel64* dst, TPixel64 v);
// 1-bit source (16 bytes per row) into 8-bit coverage: 64 per set pixel of
// the block, 255 for four.
void ReduceQuadrant1To8(const uint8_t* src, TPixel8* dst, TPixel8 v);

// Tile-range reductions of level src into level dst over cells, a rectangle
// of source tiles. A present source tile is reduced into its quadrant, an
// absent one of non-zero value fills it; an absent zero tile (or a cell
// outside src) zeroes the quadrant unless the destination tile is absent
// with value 0. Destination tiles are created and counted as written; a
// tile that cannot be created is skipped.
void ReduceTiles8(CImageTile8* dst, const CImageTile8* src, const TRect& cells);
void ReduceTiles16(CImageTile16* dst, const CImageTile16* src, const TRect& cells);
void ReduceTiles32(CImageTile32* dst, const CImageTile32* src, const TRect& cells);
void ReduceTiles64(CImageTile64* dst, const CImageTile64* src, const TRect& cells);
// The same, ranges of 16 cells or more reduced on the workers of ParallelFor
// (every destination tile created on the calling thread first).
void ReduceTilesParallel16(CImageTile16* dst, const CImageTile16* src, const TRect& cells);
void ReduceTilesParallel32(CImageTile32* dst, const CImageTile32* src, const TRect& cells);
void ReduceTilesParallel64(CImageTile64* dst, const CImageTile64* src, const TRect& cells);

// Side of level k (1..10) for a level-0 side of size: trunc(size / 2^k),
// made even by adding 1 when odd, at least 1.
int32_t GetPyramidLevelSize(int32_t size, int32_t level);

struct TTilePyramid {
    static constexpr int32_t kLevelCount = 11;

    // Entry 0 is the full-size image, 1..10 the reduced levels; null is a
    // missing level, whose reductions into and out of it are skipped. The
    // pyramid owns none of them: its owner creates and deletes the images.
    void* m_levels[kLevelCount];

    TTilePyramid() : m_levels() {}

    template <class TTile>
    TTile* GetLevel(int32_t k) const
    {
        return static_cast<uint32_t>(k) < static_cast<uint32_t>(kLevelCount) ? static_cast<TTile*>(m_levels[k])
                                                                              : nullptr;
    }

    // Deletes levels 1..10 of type TTile that are present (their tiles,
    // tables and row buffers with them) and clears their entries; level 0
    // is not touched. For owners that created the levels with new.
    // Instances: 8, 16, 32 and 64 bits.
    template <class TTile>
    void FreeLevels();

    // 8-bit levels 0..10: sizes levels 1..10 (clearing them) and recomputes
    // them all. Without level 0 nothing is resized or rebuilt.
    void Rebuild();
    // 1-bit level 0, 8-bit levels: the same with coverage values.
    void RebuildFrom1Bit();
    // 8-bit rebuild that sizes odd level sides down instead of up and treats
    // every absent source tile as 0.
    void RebuildIgnoringValues();

    // Recompute the parts of levels 1..last (1..10 unless told) that the
    // rectangle of level 0 changes, in parallel where a level has 16 or
    // more tiles to reduce.
    void UpdateRect8(int32_t x, int32_t y, int32_t w, int32_t h, int32_t last = kLevelCount - 1);
    void UpdateTRect8(const TRect& rect) { UpdateRect8(rect.x, rect.y, rect.w, rect.h); }
    void UpdateAll8();
    void UpdateRect16(int32_t x, int32_t y, int32_t w, int32_t h, int32_t last = kLevelCount - 1);
    void UpdateTRect16(const TRect& rect) { UpdateRect16(rect.x, rect.y, rect.w, rect.h); }
    void UpdateAll16();
    void UpdateRect32(int32_t x, int32_t y, int32_t w, int32_t h, int32_t last = kLevelCount - 1);
    void UpdateTRect32(const TRect& rect) { UpdateRect32(rect.x, rect.y, rect.w, rect.h); }
    void UpdateAll32();
    void UpdateRect64(int32_t x, int32_t y, int32_t w, int32_t h, int32_t last = kLevelCount - 1);
    void UpdateTRect64(const TRect& rect) { UpdateRect64(rect.x, rect.y, rect.w, rect.h); }
    void UpdateAll64();

    // The rectangle updates on the calling thread only; they stop at the
    // first missing level.
    void UpdateRectSerial8(int32_t x, int32_t y, int32_t w, int32_t h);
    void UpdateRectSerial32(int32_t x, int32_t y, int32_t w, int32_t h);
    void UpdateRectSerial64(int32_t x, int32_t y, int32_t w, int32_t h);

    // 16-bit update of levels 1..last through Reduce2xRect: the rectangle
    // clipped to level 0 and, per level k, aligned outwards to 2^(k + 1)
    // pixels and divided by 2^k.
    void UpdateRectPixelwise16(int32_t x, int32_t y, int32_t w, int32_t h, int32_t last = kLevelCount - 1);
    // The same for 8-bit levels of a 1-bit level 0 (level 1 takes the
    // coverage of the bits).
    void UpdateRectPixelwise1To8(int32_t x, int32_t y, int32_t w, int32_t h, int32_t last = kLevelCount - 1);
};

// Levels 1..10 owned by the pyramid's owner. Allocate creates an empty
// level image in every null entry (false when one cannot be had); Free is
// TTilePyramid::FreeLevels.
template <class TLevel>
bool AllocatePyramidLevels(TTilePyramid& pyramid);
template <class TLevel>
void FreePyramidLevels(TTilePyramid& pyramid)
{
    pyramid.FreeLevels<TLevel>();
}
// Resizes (and so empties) levels 1..10 of type TLevel by the
// GetPyramidLevelSize rule from level 0 of type TBase; false, and nothing
// changed, without level 0. Instances: 8, 16, 32 and 64 bits, and 8-bit
// levels over a 1-bit base.
template <class TLevel, class TBase = TLevel>
bool ResizeMipmapLevels(const TTilePyramid& pyramid);

// The pyramid services of the layer model.
// Parallel rectangle updates of levels 1..10 (UpdateRect8/32/64).
void RefreshPyramidRect8(TTilePyramid& pyramid, int32_t x, int32_t y, int32_t w, int32_t h);
void RefreshPyramidRect32(TTilePyramid& pyramid, int32_t x, int32_t y, int32_t w, int32_t h);
void RefreshPyramidRect64(TTilePyramid& pyramid, int32_t x, int32_t y, int32_t w, int32_t h);
// Serial rectangle updates, stopping at the first missing level.
void UpdatePyramidRect32(TTilePyramid& pyramid, int32_t x, int32_t y, int32_t w, int32_t h);
void UpdatePyramidRect64(TTilePyramid& pyramid, int32_t x, int32_t y, int32_t w, int32_t h);

} // namespace vask
