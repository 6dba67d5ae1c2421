// Gaussian blur of 8 and 16-bit images (grey layers, selections, layer
// masks, the brush engine's 8-bit work images), in place, inside the
// context's work rectangle and under its selection, on the calling thread.
//
// trunc(sigma) up to 8: an exact separable convolution (GaussExact). From 9:
// three rounds of a horizontal and a vertical box pass of half-width
// trunc(sigma), alternating between the image and scratch images that are
// not cleared between passes. A box line is BoxLineH / BoxLineV of
// gauss_lines.h. Progress every 10 lines: exact rows 0..50 and columns
// 50..100 (lines skipped as all zero report nothing); box pass p from 16 p
// up to about 16 p + 16.7. The flat forms blur through a temporary tiled image.
//
// A sigma that is not positive (or NaN), or a scratch image that cannot be
// made, leaves the image as it was.
#pragma once

#include "_manga/kernel/filter_context.h"
#include "_manga/kernel/gauss_lines.h"
#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"

#include <cstdint>

namespace vask {

void FilterGauss8(const TFilterContext* ctx, CImageTile8& image, double sigma);
void FilterGauss16(const TFilterContext* ctx, CImageTile16& image, double sigma);
void FilterGaussFlat8(const TFilterContext* ctx, CImage8& image, double sigma);
void FilterGaussExactFlat8(const TFilterContext* ctx, CImage8& image, double sigma);
void FilterGaussFlat16(const TFilterContext* ctx, CImage16& image, double sigma);
void FilterGaussExactFlat16(const TFilterContext* ctx, CImage16& image, double sigma);

// ---- building blocks (CImageTile8, CImageTile16) ----

// The exact path: rows into a scratch image, columns back (or, with a
// selection, into a second scratch image mixed in by MergeThroughSelection).
template <class TImage>
void GaussExact(const TFilterContext* ctx, TImage& image, double sigma);
template <class TImage>
void GaussExactRows(const TFilterContext* ctx, TImage& dst, const TImage& src, double sigma);
template <class TImage>
void GaussExactColumns(const TFilterContext* ctx, TImage& dst, const TImage& src, double sigma);
// One box pass p (0..5) over the rows or columns of the clipped work rectangle.
template <class TImage>
void BoxBlurRows(const TFilterContext* ctx, TImage& dst, TImage& src, int32_t r, int32_t pass);
template <class TImage>
void BoxBlurColumns(const TFilterContext* ctx, TImage& dst, TImage& src, int32_t r, int32_t pass);
// Mixes result into image by the selection: t = new * m + old * (255 - m) + 1,
// (t + (t >> 8)) >> 8; m 0 leaves the pixel, 255 takes the result.
template <class TImage>
void MergeThroughSelection(const TFilterContext* ctx, TImage& image, const TImage& result);

} // namespace vask
