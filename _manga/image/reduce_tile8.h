// Whole-image half-size reduction of tiled images, the step from one
// reduction level to the next: source pixel (x, y) with x and y even becomes
// destination pixel (x / 2, y / 2), source tile (c, r) the destination square
// (64 c, 64 r, 64, 64).
#pragma once

#include "_manga/image/image_tile.h"

namespace vask {

// Clears dst, then writes the 2 x 2 means of every present source tile that
// is not uniform (means of 0 and positions outside dst are not written;
// absent destination tiles stay absent for a mean equal to their value) and
// fills the square of a uniform or absent source tile with its value (absent
// tiles of value 0 write nothing). Nothing when either is null or when both
// are the same image. The source tiles are sorted and their means written
// on the workers (ParallelFor), the fills, through dst's first row buffer,
// and the destination tiles the means need on the calling thread; the
// caller keeps both images from being used elsewhere meanwhile. The means: 8 and 16 bits truncated, 32 bits
// CImage32::GetAverage2x2 (alpha-weighted), 64 bits CImage64::GetAverage2x2
// (an alpha sum of 3 or less gives 0, four opaque pixels the plain means,
// else the quartered alphas weight the channels).
template <class TDst, class TSrc = TDst>
void Reduce2x(TDst* dst, const TSrc* src);

// The same; the 8-bit instance also counts a revision on every present
// source tile it reads (unless the source suppresses counting), the 16, 32
// and 64-bit instances are Reduce2x under a second name.
template <class TDst, class TSrc = TDst>
void Reduce2xAlt(TDst* dst, TSrc* src);

extern template void Reduce2x<CImageTile8, CImageTile8>(CImageTile8*, const CImageTile8*);
extern template void Reduce2x<CImageTile16, CImageTile16>(CImageTile16*, const CImageTile16*);
extern template void Reduce2x<CImageTile32, CImageTile32>(CImageTile32*, const CImageTile32*);
extern template void Reduce2x<CImageTile64, CImageTile64>(CImageTile64*, const CImageTile64*);
extern template void Reduce2xAlt<CImageTile8, CImageTile8>(CImageTile8*, CImageTile8*);
template <>
void Reduce2xAlt<CImageTile16, CImageTile16>(CImageTile16* dst, CImageTile16* src);
template <>
void Reduce2xAlt<CImageTile32, CImageTile32>(CImageTile32* dst, CImageTile32* src);
template <>
void Reduce2xAlt<CImageTile64, CImageTile64>(CImageTile64* dst, CImageTile64* src);

} // namespace vask
