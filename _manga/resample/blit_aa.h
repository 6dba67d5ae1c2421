// Sub-pixel blits: a flat 32-bit or 8-bit source placed at a real position
// of a flat 32-bit destination, optionally rotated and scaled about its
// centre, sampled bilinearly (the outside of the source is transparent, so
// the edges come out anti-aliased) and combined by a blend function.
//
// Each destination pixel's opacity o starts as the context's opacity (for
// an 8-bit source, which paints the context colour: Div255(value x
// opacity)); samples of alpha or value 0 are skipped. The context's texture
// and radial profile then modulate o at that pixel as the span painters do
// (CSpanCoverage, with the context's span position set to the pixel), and
// the sample (the colour for 8 bits) is blended with opacity o.
#pragma once

#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"
#include "_manga/pixel/blend.h"
#include "_manga/pixel/paint_context.h"

#include <cstdint>

namespace vask {

// The source's top-left corner at (x0, y0): destination columns floor(x0)
// to floor(x0) + width and rows floor(y0) to floor(y0) + height, clipped;
// pixel (x, y) samples the source at (x - x0, y - y0). False when nothing
// of that range lies in the destination.
bool BltRectAA(CImage32& dst, const CImage32& src, double x0, double y0, TPaintContext32& ctx, TBlendFunc32 blend);
bool BltRectAA(CImage32& dst, const CImage8& src, double x0, double y0, TPaintContext32& ctx, TBlendFunc32 blend);

// Placement of a rotated blit.
struct TBltRotAA {
    double m_x = 0.0;     // where the source's centre lands
    double m_y = 0.0;
    double m_scale = 1.0; // nothing is drawn at 0
    double m_angle = 0.0; // radians
    int32_t m_flip = 0;   // 0 none, 1 mirrored horizontally, 2 vertically
    // Optional: a value m below 255 at the destination pixel + offset scales
    // the opacity to Div255(m x o).
    const CImageTile8* m_mask = nullptr;
    int32_t m_maskX = 0;
    int32_t m_maskY = 0;
    // Optional second level: a half-size companion sampled at half the
    // source position and mixed per channel as (half x w + source x (255 -
    // w)) / 255 before the blend.
    int32_t m_halfWeight = 0;
};

// The destination box around the centre reaches ceil(z x half the rotated
// source's bounding box) each way; each pixel steps the source position by
// (cos a / z, sin a / z) per column and (-sin a / z, cos a / z) per row from
// the source's centre. half: null, or the second level of TBltRotAA.
bool BltRectRotAA(CImage32& dst, const CImage32& src, const CImage32* half, const TBltRotAA& place,
                  TPaintContext32& ctx, TBlendFunc32 blend);
bool BltRectRotAA(CImage32& dst, const CImage8& src, const CImage8* half, const TBltRotAA& place,
                  TPaintContext32& ctx, TBlendFunc32 blend);

} // namespace vask
