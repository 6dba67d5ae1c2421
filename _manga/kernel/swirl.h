// Swirl: inside the ellipse inscribed in the image every pixel is taken,
// bilinearly and alpha-weighted, from a point rotated around the centre by
// an angle that is largest at the centre and falls linearly to zero at the
// ellipse; pixels on or outside the ellipse keep their values. The whole
// image is transformed: the context's mask, rectangle and progress are not
// used. 8-bit images get the same mapping on their single channel.
#pragma once

#include "_manga/kernel/filter_context.h"
#include "_manga/image/image_tile.h"

namespace vask {

// In place through a copy of the image.
void FilterSwirl32(const TFilterContext& ctx, CImageTile32& image, double angle);
void FilterSwirl8(const TFilterContext& ctx, CImageTile8& image, double angle);
// Every destination pixel from the source (angle in radians).
void SwirlImage32(const TFilterContext& ctx, const CImageTile32& src, CImageTile32& dst, double angle);
void SwirlImage8(const TFilterContext& ctx, const CImageTile8& src, CImageTile8& dst, double angle);

} // namespace vask
