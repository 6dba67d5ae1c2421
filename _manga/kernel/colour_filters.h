// Colour filters of 32- and 64-bit tiled images that share the per-tile jobs
// of the hue filters (tile_jobs.h):
// - Balance (32 bits): ColorBalancePixel, blended in with the keep-alpha
//   normal blend at the selection value.
// - GradMap: every colour replaced by the gradient's colour at the pixel's
//   luminance (entry Y * 257 of the 65536-entry table for 32 bits, Y for 64);
//   the alpha is multiplied by the entry's in full, the colour channels mix
//   by the selection (Div255 form).
// - ChromaticAb: red read from (x + dx, y + dy) and blue from (x - dx, y + dy)
//   of an unchanged copy; the green and alpha stay. Under a selection both
//   mix by the Div255 form, also at full selection.
// - ChannelOp: each channel A, R, G, B rebuilt from the source its selector
//   names, in every pixel of every tile of the span, whatever its alpha and
//   selection. Selectors: 0 A, 1 R, 2 G, 3 B, 4..7 full minus A, R, G, B,
//   8 zero, 9 full (255 or 65535), 10 the average (R + G + B) / 3, 11 full
//   minus the average; any other keeps the channel's own value.
// Pixels with alpha 0 or selection 0 are left alone by the first three.
#pragma once

#include "_manga/kernel/filter_context.h"
#include "_manga/kernel/pixel_maps.h"
#include "_manga/gradient/gradient.h"
#include "_manga/image/image_tile.h"

#include <cstdint>

namespace vask {

void FilterBalance32(const TFilterContext& ctx, CImageTile32& image, TColorBalanceParam param);
// The gradient's table is made with the two colours its stops may refer to;
// a table of another size than 65536 entries counts as 65536 zero entries.
void FilterGradMap32(const TFilterContext& ctx, CImageTile32& image, const CGradient& gradient, uint32_t fore,
                     uint32_t back);
void FilterGradMap64(const TFilterContext& ctx, CImageTile64& image, const CGradient& gradient, uint32_t fore,
                     uint32_t back);
// source: an unchanged copy of the image made by the caller.
void FilterChromaticAb32(const TFilterContext& ctx, CImageTile32& image, const CImageTile32& source, int32_t dx,
                         int32_t dy);
void FilterChromaticAb64(const TFilterContext& ctx, CImageTile64& image, const CImageTile64& source, int32_t dx,
                         int32_t dy);
void FilterChannelOp32(const TFilterContext& ctx, CImageTile32& image, int32_t alpha, int32_t red, int32_t green,
                       int32_t blue);
void FilterChannelOp64(const TFilterContext& ctx, CImageTile64& image, int32_t alpha, int32_t red, int32_t green,
                       int32_t blue);

} // namespace vask
