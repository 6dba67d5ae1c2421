// The pyramid kernels of the layer bitmaps: picking, emptying, rebuilding,
// tidying and measuring the ten reduction levels of a TTilePyramid
// (tile_pyramid.h) whose entry 0 is a layer bitmap, a mask or an effect
// render. The levels have the base's format, except that a 1-bit base has
// 8-bit levels of grey coverage.
//
// Per-format templates: TLevel is the level format, TBase the base's
// (TLevel unless the base is 1-bit). Levels are sized by their owner
// (ResizeMipmapLevels); a null level is skipped.
#pragma once

#include "_manga/core/rect.h"
#include "_manga/image/image_tile.h"
#include "_manga/image/tile_pyramid.h"

#include <cstdint>

namespace vask {

// Level n for n = 1..10; for n = 0 the base when it has the level format
// (null for a 1-bit base of 8-bit levels); null for any other n.
template <class TLevel, class TBase = TLevel>
TLevel* GetReductionLevel(const TTilePyramid& pyramid, int32_t n);

// Nothing without a base; else every tile of levels 1..10 released and every
// uniform value back to the default, counting a revision per changed tile.
template <class TLevel>
void ClearReductionLevels(const TTilePyramid& pyramid);

// Recomputes levels 1..10 from the base by whole-level halving
// (Reduce2x, reduce_tile8.h): level 1 from the base, then each level from
// the one above. False without a base.
template <class TBase>
bool RebuildReductionLevels(const TTilePyramid& pyramid);

// Frees the uniform tiles of levels 1..10 that the base rectangle (x, y, w,
// h) touches, counting no revision (32 and 64 bits: transparent pixels
// become 0 first).
template <class TLevel>
void OptimizeReductionLevels(const TTilePyramid& pyramid, int32_t x, int32_t y, int32_t w, int32_t h);

// The level a reader of a width x height level 0 takes to fill fitW x fitH:
// the first n in 0..9 whose next level, the sides halved n + 1 times, fits
// (width / 2^(n + 1) <= fitW and height / 2^(n + 1) <= fitH), else 10.
int32_t GetFittingLevel(int64_t width, int64_t height, int64_t fitW, int64_t fitH);

// Levels 1..10 become copies of the source pyramid's (size, tiles, uniform
// values); a level missing on either side is skipped.
template <class TLevel>
void CopyReductionLevels(const TTilePyramid& pyramid, const TTilePyramid& source);

// Bytes held by the present tiles of levels 1..10.
template <class TLevel>
int64_t GetLevelsMemory(const TTilePyramid& pyramid);
// Heap bytes of levels 1..10 besides their tiles: the level objects and their tables.
template <class TLevel>
int64_t GetLevelsTableMemory(const TTilePyramid& pyramid);

} // namespace vask
