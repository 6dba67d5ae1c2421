/*
 * Draws a source image into a 32-bit image, either at a fractional position or rotated, scaled and
 * flipped about a centre, by walking the destination pixels and sampling the source bilinearly
 * behind each one. A clipped destination box is found first; then each pixel's source position
 * becomes 16.16 fixed point, a sampling overload picked by source format gives colour and opacity,
 * and the result is modulated and blended. The paint context is written on the way, so calls
 * running at the same time need one each.
 */
#include "_manga/resample/blit_aa.h"

#include "_manga/core/rect.h"
#include "_manga/pixel/pixel_math.h"
#include "_manga/pixel/span_coverage.h"
#include "_manga/resample/sampler.h"

#include <algorithm>
#include <cmath>

namespace vask {

namespace {

// 16.16 fixed point, rounded to nearest with halves going up: 1.25 gives 81920, -0.25 gives
// -16384. The result fits only while v stays within about +-32768.
int32_t ToFixed(double v)
{
    return static_cast<int32_t>(std::floor(v * 65536.0 + 0.5));
}

// Sample and starting opacity of one source pixel format; false skips it.
bool Source(const CImage32& src, int32_t fx, int32_t fy, const TPaintContext32& ctx, uint32_t& colour,
            uint32_t& opacity)
{
    TPixel32 p;
    SampleBilinear(src, fx, fy, &p);
    colour = p.m_v;
    opacity = ctx.m_opacity;
    return (p.m_v >> 24) != 0;
}

// An 8-bit sample is coverage for the context's colour, so it scales the opacity instead of
// supplying a colour.
bool Source(const CImage8& src, int32_t fx, int32_t fy, const TPaintContext32& ctx, uint32_t& colour,
            uint32_t& opacity)
{
    TPixel8 p;
    SampleBilinear(src, fx, fy, &p);
    colour = ctx.m_color.m_v;
    opacity = Div255(uint32_t(p.m_v) * ctx.m_opacity);
    return p.m_v != 0;
}

// The two levels mixed per channel, as (half x w + source x (255 - w)) / 255.
uint32_t MixLevels(uint32_t a, uint32_t b, uint32_t w)
{
    // A w of 0 gives a and 255 gives b; the division truncates. With a = 100, b = 200, w = 51:
    // (10200 + 20400) / 255 = 120. w must not exceed 255, or the unsigned 255 - w wraps.
    return (b * w + a * (255 - w)) / 255;
}

bool TwoLevelSource(const CImage32& src, const CImage32& half, int32_t fx, int32_t fy, const TPaintContext32& ctx,
                    uint32_t w, uint32_t& colour, uint32_t& opacity)
{
    TPixel32 a;
    TPixel32 b;
    SampleBilinear(src, fx, fy, &a);
    // The second level is addressed at half the coordinates, so it has to be the same picture at
    // half size.
    SampleBilinear(half, fx / 2, fy / 2, &b);
    colour = 0;
    // Alpha is mixed like the colour channels, so a pixel counts as empty only when the mixed
    // alpha is 0.
    for (int shift = 0; shift < 32; shift += 8)
        colour |= MixLevels((a.m_v >> shift) & 255, (b.m_v >> shift) & 255, w) << shift;
    opacity = ctx.m_opacity;
    return (colour >> 24) != 0;
}

bool TwoLevelSource(const CImage8& src, const CImage8& half, int32_t fx, int32_t fy, const TPaintContext32& ctx,
                    uint32_t w, uint32_t& colour, uint32_t& opacity)
{
    TPixel8 a;
    TPixel8 b;
    SampleBilinear(src, fx, fy, &a);
    SampleBilinear(half, fx / 2, fy / 2, &b);
    const uint32_t v = MixLevels(a.m_v, b.m_v, w);
    colour = ctx.m_color.m_v;
    opacity = Div255(v * ctx.m_opacity);
    return v != 0;
}

// Texture and profile at the pixel, then the blend.
void Put(CImage32& dst, int32_t x, int32_t y, uint32_t colour, uint32_t opacity, TPaintContext32& ctx,
         TBlendFunc32 blend)
{
    // The position has to be in the context before CSpanCoverage is built from it.
    ctx.m_spanX = x;
    ctx.m_spanY = y;
    opacity = CSpanCoverage(ctx).Modulate8(opacity, 0);
    if (opacity == 0)
        return;
    TPixel32 d = dst.GetPixel(x, y);
    blend(d.m_v, colour, opacity);
    dst.SetPixel(x, y, d);
}

// The destination box clipped to the image; false when nothing is left.
bool ClipBox(const CImage32& dst, int32_t x0, int32_t y0, int32_t x1, int32_t y1, TRect& box)
{
    const int32_t left = std::max(x0, 0);
    const int32_t top = std::max(y0, 0);
    const int32_t right = std::min(x1, dst.GetWidth() - 1);
    const int32_t bottom = std::min(y1, dst.GetHeight() - 1);
    if (left > right || top > bottom)
        return false;
    // x1 and y1 are inclusive, hence the + 1: columns -3 .. 5 clip to left 0 and width 6.
    box.Set(left, top, right - left + 1, bottom - top + 1);
    return true;
}

template <class TSource>
bool BlitShifted(CImage32& dst, const TSource& src, double x0, double y0, TPaintContext32& ctx, TBlendFunc32 blend)
{
    const int32_t left = static_cast<int32_t>(std::floor(x0));
    const int32_t top = static_cast<int32_t>(std::floor(y0));
    TRect box;
    // The box is one column and row larger than the source, because a fractional shift spreads it
    // over one more pixel: width 4 at x0 = 2.25 touches columns 2 .. 6.
    if (!ClipBox(dst, left, top, left + src.GetWidth(), top + src.GetHeight(), box))
        return false;
    for (int32_t y = box.y; y < box.y + box.h; ++y) {
        const int32_t fy = ToFixed(y - y0);
        for (int32_t x = box.x; x < box.x + box.w; ++x) {
            uint32_t colour = 0;
            uint32_t opacity = 0;
            if (Source(src, ToFixed(x - x0), fy, ctx, colour, opacity))
                Put(dst, x, y, colour, opacity, ctx, blend);
        }
    }
    return true;
}

template <class TSource>
bool BlitRotated(CImage32& dst, const TSource& src, const TSource* half, const TBltRotAA& place,
                 TPaintContext32& ctx, TBlendFunc32 blend)
{
    const double z = place.m_scale;
    if (z == 0.0)
        return false;
    double bw = 0.0;
    double bh = 0.0;
    GetRotatedBoundsSize(TRect(0, 0, src.GetWidth(), src.GetHeight()), place.m_angle, bw, bh);
    // A negative scale turns the picture by half a turn through c and s below, but its extent
    // stays positive.
    const int32_t hx = static_cast<int32_t>(std::ceil(bw * std::fabs(z) / 2.0));
    const int32_t hy = static_cast<int32_t>(std::ceil(bh * std::fabs(z) / 2.0));
    const int32_t cx = static_cast<int32_t>(std::floor(place.m_x));
    const int32_t cy = static_cast<int32_t>(std::floor(place.m_y));
    TRect box;
    if (!ClipBox(dst, cx - hx, cy - hy, cx + hx, cy + hy, box))
        return false;
    // Dividing by the scale makes this the inverse mapping, from destination steps to source
    // steps; at scale 2 and angle 0 one column moves 0.5 source pixels.
    const double c = std::cos(place.m_angle) / z;
    const double s = std::sin(place.m_angle) / z;
    const double sx0 = src.GetWidth() / 2.0 - 0.5;
    const double sy0 = src.GetHeight() / 2.0 - 0.5;
    const int32_t colX = ToFixed(c);
    const int32_t colY = ToFixed(s);
    const uint32_t w = static_cast<uint32_t>(std::min(std::max(place.m_halfWeight, 0), 255));
    for (int32_t y = box.y; y < box.y + box.h; ++y) {
        const double dx = box.x + 0.5 - place.m_x;
        const double dy = y + 0.5 - place.m_y;
        // Each row starts afresh from doubles, so the rounding of colX and colY adds up along one
        // row only. With source width 4, scale 2, angle 0 and m_x = 10, column 10 samples at 1.5 +
        // 0.25 = 1.75.
        int32_t fx = ToFixed(sx0 + dx * c - dy * s);
        int32_t fy = ToFixed(sy0 + dx * s + dy * c);
        for (int32_t x = box.x; x < box.x + box.w; ++x, fx += colX, fy += colY) {
            // Mirrors in source space, so the flip acts before the rotation: for width 4, 1.75
            // becomes 3 - 1.75 = 1.25. The unflipped fx keeps stepping.
            const int32_t px = place.m_flip == 1 ? ToFixed(2.0 * sx0) - fx : fx;
            const int32_t py = place.m_flip == 2 ? ToFixed(2.0 * sy0) - fy : fy;
            uint32_t colour = 0;
            uint32_t opacity = 0;
            const bool hit = half != nullptr ? TwoLevelSource(src, *half, px, py, ctx, w, colour, opacity)
                                             : Source(src, px, py, ctx, colour, opacity);
            if (!hit)
                continue;
            if (place.m_mask != nullptr) {
                // The mask is read at the destination pixel plus its offset, so it does not turn
                // with the source.
                const uint32_t m = place.m_mask->GetPixel(x + place.m_maskX, y + place.m_maskY).m_v;
                if (m < 255)
                    opacity = Div255(m * opacity);
            }
            Put(dst, x, y, colour, opacity, ctx, blend);
        }
    }
    return true;
}

} // namespace

bool BltRectAA(CImage32& dst, const CImage32& src, double x0, double y0, TPaintContext32& ctx, TBlendFunc32 blend)
{
    return BlitShifted(dst, src, x0, y0, ctx, blend);
}

bool BltRectAA(CImage32& dst, const CImage8& src, double x0, double y0, TPaintContext32& ctx, TBlendFunc32 blend)
{
    return BlitShifted(dst, src, x0, y0, ctx, blend);
}

// half may be null, which samples src alone and ignores the level weight. False means a zero scale
// or a box wholly outside dst; true does not promise that a pixel changed.
bool BltRectRotAA(CImage32& dst, const CImage32& src, const CImage32* half, const TBltRotAA& place,
                  TPaintContext32& ctx, TBlendFunc32 blend)
{
    return BlitRotated(dst, src, half, place, ctx, blend);
}

bool BltRectRotAA(CImage32& dst, const CImage8& src, const CImage8* half, const TBltRotAA& place,
                  TPaintContext32& ctx, TBlendFunc32 blend)
{
    return BlitRotated(dst, src, half, place, ctx, blend);
}

} // namespace vask
