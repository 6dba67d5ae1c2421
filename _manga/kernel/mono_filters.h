// Colour filters of 32- and 64-bit tiled images that replace each colour by
// something computed from all three channels together:
// - Mono/Y: grey by luminance; Mono/RGB: grey by the channel average
//   (integer division). Fully transparent pixels keep their colour. Under a
//   partial selection m each channel becomes Div255(grey m + c (255 - m)).
// - LineExt: line art on a light ground becomes black lines on a transparent
//   ground: the colour goes through the levels, and the pixel becomes black
//   with its alpha times one minus the levelled luminance. Selection values
//   of 128 and more apply it fully, others not at all.
// The kernels walk the tile span of the work rectangle and leave absent
// transparent-black tiles absent; they run on the calling thread and cannot
// be cancelled. Mono reports progress per tile, LineExt none.
#pragma once

#include "_manga/kernel/filter_context.h"
#include "_manga/kernel/pixel_maps.h"
#include "_manga/image/image_tile.h"

namespace vask {

void FilterMonoY32(const TFilterContext& ctx, CImageTile32& image);
void FilterMonoY64(const TFilterContext& ctx, CImageTile64& image);
void FilterMonoRGB32(const TFilterContext& ctx, CImageTile32& image);
void FilterMonoRGB64(const TFilterContext& ctx, CImageTile64& image);
void FilterLineExt32(const TFilterContext& ctx, CImageTile32& image, const TLevelParam& level);
void FilterLineExt64(const TFilterContext& ctx, CImageTile64& image, const TLevelParam& level);

} // namespace vask
