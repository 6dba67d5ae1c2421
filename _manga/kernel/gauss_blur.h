// Gaussian blur of 32 and 64-bit tiled colour images, in place, inside the
// context's work rectangle and under its selection; and the rectangle blurs
// of the brush engine.
//
// Below sigma 9 an exact separable convolution with the integer kernel of
// MakeGaussKernel runs on the calling thread (a horizontal pass into a
// scratch image, a vertical pass back). From sigma 9 each axis takes three
// successive box averages of half-width trunc(sigma) (a stage), split over
// worker threads while multi-threading is on. Colours are averaged weighted
// by alpha. With a selection the blur works on a copy and BlendByMask mixes
// it in. Progress: 0..50 during the horizontal pass or stage and 50..100
// during the vertical one, at lines whose index is a multiple of 100; the
// parallel stages report rows 1 of 2 and 2 of 2 instead.
//
// A sigma that is not positive (or NaN), or a scratch image or copy that
// cannot be made, leaves the image as it was.
#pragma once

#include "_manga/kernel/filter_context.h"
#include "_manga/kernel/gauss_lines.h"
#include "_manga/image/image_tile.h"

#include <cstdint>

namespace vask {

void FilterGauss32(const TFilterContext* ctx, CImageTile32& image, double sigma);
void FilterGauss64(const TFilterContext* ctx, CImageTile64& image, double sigma);
// The exact path alone, at any sigma.
void FilterGaussExact32(const TFilterContext* ctx, CImageTile32& image, double sigma);
void FilterGaussExact64(const TFilterContext* ctx, CImageTile64& image, double sigma);

// Blurs rect of src with up to trunc(3 sigma) + 1 pixels of its
// surroundings inside src and copies the blurred rectangle, alpha
// included, to (x, y) of dst; BlurRect32To64 blurs in 64 bits.
void BlurRect32(CImageTile32& dst, int32_t x, int32_t y, const CImageTile32& src, const TRect& rect, double sigma);
void BlurRect64(CImageTile64& dst, int32_t x, int32_t y, const CImageTile64& src, const TRect& rect, double sigma);
void BlurRect32To64(CImageTile64& dst, int32_t x, int32_t y, const CImageTile32& src, const TRect& rect,
                    double sigma);

// ---- building blocks (CImageTile32, CImageTile64; the passes also from a
// 32-bit source into a 64-bit destination) ----

// One exact pass over every row (H) or column (V) of the clipped work rectangle.
template <class TDst, class TSrc>
void GaussPassH(const TFilterContext* ctx, TDst& dst, const TSrc& src, double sigma);
template <class TDst, class TSrc>
void GaussPassV(const TFilterContext* ctx, TDst& dst, const TSrc& src, double sigma);

// Three box lines per row (H) or column (V): src into dst, dst into src,
// src into dst; src keeps the two-round intermediate. stage 0 reports
// progress 0..50, stage 1 50..100.
template <class TImage>
void BoxStageH(const TFilterContext* ctx, TImage& dst, TImage& src, int32_t r, int32_t stage);
template <class TImage>
void BoxStageV(const TFilterContext* ctx, TImage& dst, TImage& src, int32_t r, int32_t stage);
// The same split over N = GetThreadCountFor(lines / 256) workers, worker k
// taking rows k, k + N, ... (H) or the blocks k, k + N, ... of 16 columns
// (V, so that no two workers share a cache line); with one worker the
// serial stage. The tiles
// the stage writes must be present (else it runs serially); each is counted
// once before the workers start, which write with counting off.
template <class TImage>
void BoxStageHParallel(const TFilterContext* ctx, TImage& dst, TImage& src, int32_t r, int32_t stage);
template <class TImage>
void BoxStageVParallel(const TFilterContext* ctx, TImage& dst, TImage& src, int32_t r, int32_t stage);

// Mixes result into image by the selection (see MixBySelection).
template <class TImage>
void BlendByMask(const TFilterContext* ctx, TImage& image, const TImage& result);

} // namespace vask
