// Whole-image half-size reduction of tiled images, the step from one
// reduction level to the next: source pixel (x, y) with x and y even becomes
// destination pixel (x / 2, y / 2), source tile (c, r) the destination square
// (64 c, 64 r, 64, 64).
#pragma once

#include "_manga/image/image_tile.h"

namespace vask {

// Clears dst, then writes the truncated 2 x 2 means of every present source
// tile that is not uniform (means of 0 and positions outside dst are not
// written; absent destination tiles stay absent for a mean equal to their
// value) and fills the square of a uniform or absent source tile with its
// value (absent tiles of value 0 write nothing). Nothing when either is null
// or when both are the same image.
// The 8 and 32-bit instances run on the calling thread and write through
// dst's first row buffer; the 32-bit means are CImage32::GetAverage2x2
// (alpha-weighted). The 16 and 64-bit instances clear dst and run the
// tile-range reduction (ReduceTilesParallel16/64, tile_pyramid.h) over every
// source cell, with the 2 x 2 filter of those kernels, on the workers of
// ParallelFor from 16 cells on. Their quadrant kernels reduce whole tiles, so
// a level's extra even-making column or row takes the reduction of the pixels
// beyond the level above's edge.
template <class TDst, class TSrc = TDst>
void Reduce2x(TDst* dst, const TSrc* src);

// The same, also counting a revision on every present source tile it reads
// (unless the source suppresses counting).
template <class TDst, class TSrc = TDst>
void Reduce2xAlt(TDst* dst, TSrc* src);

extern template void Reduce2x<CImageTile8, CImageTile8>(CImageTile8*, const CImageTile8*);
extern template void Reduce2x<CImageTile16, CImageTile16>(CImageTile16*, const CImageTile16*);
extern template void Reduce2x<CImageTile32, CImageTile32>(CImageTile32*, const CImageTile32*);
extern template void Reduce2x<CImageTile64, CImageTile64>(CImageTile64*, const CImageTile64*);
extern template void Reduce2xAlt<CImageTile8, CImageTile8>(CImageTile8*, CImageTile8*);

} // namespace vask
