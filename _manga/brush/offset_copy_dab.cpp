/*
 * Draws a round dab whose pixels are copied from the same image at a fixed offset, wrapping at the
 * image edges. The template validates the dab, prepares the falloff and fixed-point values once,
 * then walks the bounds row by row; GetCopyDabAlpha rejects a pixel or gives its alpha, which the
 * mask then scales. Source and target are one image and writes take effect at once, so with an
 * offset shorter than the dab later pixels can copy ones already drawn.
 */
#include "_manga/brush/offset_copy_dab.h"

#include "_manga/pixel/dab_falloff.h"
#include "_manga/image/noise_table.h"
#include "_manga/image/image_tile_format.h"
#include "_manga/pixel/pixel_math.h"
#include "_manga/raster/dab_tile.h"

#include <algorithm>

namespace vask {

namespace {

// Dabs of radius 3 or less count one corner for every pixel.
constexpr double kSmallDabRadius = 3.0;
// Corner positions are measured in 1/32 pixel.
constexpr int64_t kCornerUnits = 32;

// (v mod n) in [0, n).
int64_t WrapIndex(int64_t v, int64_t n)
{
    // The remainder takes the sign of v in C++: -3 mod 100 gives -3, which becomes 97. n must be
    // positive.
    const int64_t r = v % n;
    return r < 0 ? r + n : r;
}

// The per-dab fixed-point values of one call.
struct TCopyDabSetup {
    bool m_small = false;
    int64_t m_x32 = 0;
    int64_t m_y32 = 0;
    int64_t m_q = 0;  // squared radius in 1/32 pixel
    int64_t m_r4 = 0; // falloff index scale
    int64_t m_xs = 0; // centre in sub-sample units
    int64_t m_ys = 0;
    int64_t m_qs = 0; // squared radius in sub-sample units
    TDabSampleGrid m_grid;
};

// Two scales are prepared: 1/32 pixel for the corner and falloff tests, and the record's sample
// count for coverage. The casts drop fractions, and 64-bit values leave room for the squares.
// Radius 10 gives m_q = 320 x 320 = 102400 and m_r4 = 40.
TCopyDabSetup MakeCopyDabSetup(const TDabParam<TPixel8>& param, const TDabCircle& circle)
{
    TCopyDabSetup s;
    const int32_t samples = param.m_samples;
    s.m_small = circle.m_radius <= kSmallDabRadius;
    const int64_t r32 = static_cast<int64_t>(circle.m_radius * kCornerUnits);
    s.m_q = r32 * r32;
    s.m_x32 = static_cast<int64_t>(circle.m_x * kCornerUnits);
    s.m_y32 = static_cast<int64_t>(circle.m_y * kCornerUnits);
    s.m_r4 = static_cast<int64_t>(circle.m_radius * 4);
    const int64_t rs = static_cast<int64_t>(circle.m_radius * samples);
    s.m_qs = rs * rs;
    s.m_xs = static_cast<int64_t>(circle.m_x * samples);
    s.m_ys = static_cast<int64_t>(circle.m_y * samples);
    s.m_grid = MakeDabSampleGrid(samples, param.m_stepX, param.m_stepY);
    return s;
}

// Corners of pixel (px, py) inside the circle, in 1/32 pixel.
int32_t CountCopyCorners(const TCopyDabSetup& s, int32_t px, int32_t py)
{
    const int64_t dx = kCornerUnits * px - s.m_x32;
    const int64_t dy = kCornerUnits * py - s.m_y32;
    int32_t inside = 0;
    // Steps of a whole pixel visit just the four corners. The caller distinguishes none, all four
    // and anything between.
    for (int64_t j = 0; j <= kCornerUnits; j += kCornerUnits) {
        for (int64_t i = 0; i <= kCornerUnits; i += kCornerUnits)
            inside += (dx + i) * (dx + i) + (dy + j) * (dy + j) < s.m_q ? 1 : 0;
    }
    return inside;
}

// The base alpha from the falloff table; false for pixels to skip.
bool GetCopyFalloffAlpha(const TCopyDabSetup& s, const CDabFalloff& falloff, int32_t px, int32_t py,
                         uint32_t& alpha)
{
    // Half a pixel is taken off so that the distance is measured to the pixel's centre, not its
    // corner.
    const int64_t dx = s.m_x32 - kCornerUnits * px - kCornerUnits / 2;
    const int64_t dy = s.m_y32 - kCornerUnits * py - kCornerUnits / 2;
    const int64_t d = dx * dx + dy * dy;
    const int64_t qHigh = s.m_q >> 8;
    // qHigh is 0 for a radius below half a pixel, and the division below needs it non-zero.
    if (d >= s.m_q || qHigh == 0)
        return false;
    // Scales the squared distance to the table: at radius 10 and 5 pixels out, d is 25600, so 100
    // x 40 / 400 gives index 10. As d is below m_q, the index cannot exceed m_r4.
    const int64_t index = (d >> 8) * s.m_r4 / qHigh;
    if (index < 0)
        return false;
    alpha = static_cast<uint32_t>(std::max(falloff.m_table[index], 0));
    return alpha != 0;
}

// The dab's alpha at (px, py) before the mask: base alpha, dither and
// coverage; false for pixels to skip. base receives the base alpha.
bool GetCopyDabAlpha(const TDabParam<TPixel8>& param, const TCopyDabSetup& s, const CDabFalloff& falloff,
                     int32_t px, int32_t py, uint32_t& base, uint32_t& value)
{
    // A tiny circle can lie inside a pixel without holding any of its corners, so small dabs skip
    // the corner test; the fixed 1 sends them to the coverage step.
    int32_t corners = s.m_small ? 1 : CountCopyCorners(s, px, py);
    if (corners == 0)
        return false;
    base = param.m_opacity;
    if (param.m_soft) {
        if (!GetCopyFalloffAlpha(s, falloff, px, py, base))
            return false;
        // The falloff already fades a larger soft dab towards its rim, so its pixels bypass
        // coverage.
        if (!s.m_small)
            corners = 4;
    }
    if (param.m_dither) {
        // The noise is looked up by image position, not by position in the dab. A higher base lets
        // more pixels through, and those that pass become fully opaque.
        if (GetNoise(px, py) > base)
            return false;
        base = 255;
    }
    if (corners == 4) {
        value = base;
        return true;
    }
    // The pixel's origin relative to the centre, in sub-samples, the same unit as m_qs.
    const int64_t sx0 = static_cast<int64_t>(param.m_samples) * px - s.m_xs;
    const int64_t sy0 = static_cast<int64_t>(param.m_samples) * py - s.m_ys;
    uint32_t cov = param.m_samples > 0 ? GetDabCoverage(s.m_grid, sx0, sy0, s.m_qs) : 0;
    // Without anti-aliasing coverage becomes all or nothing: 127 is dropped, 128 counts as 255.
    if (!param.m_antiAlias) {
        if (cov <= 127)
            return false;
        cov = 255;
    }
    value = MulDiv255(cov, base);
    return true;
}

// Writes without blending: the bit itself, or the 8-bit opaque blend.
void WriteCopyPixel(CImage1& tile, int32_t x, int32_t y, TPixel1 c, uint32_t)
{
    tile.SetPixel(x, y, c);
}

void WriteCopyPixel(CImage8& tile, int32_t x, int32_t y, TPixel8 c, uint32_t alpha)
{
    tile.BlendPixelOpaque(x, y, c, alpha);
}

template <class TTile>
bool DrawOffsetCopyDabT(const TDabParam<TPixel8>& param, TTile& target, const TDabCircle& circle,
                        const TDabMask& mask, int32_t copyX, int32_t copyY)
{
    typedef typename TTile::TPixel TPixel;
    typedef TTileFormat<typename TTile::TImageType> TFormat;
    TRect box;
    // The negated comparison also rejects a NaN radius. The range check uses the finer of the two
    // fixed-point scales.
    if (!(circle.m_radius > 0.0) || !GetDabBounds(circle, target, box) ||
        !IsDabInRange(circle, std::max<int32_t>(param.m_samples, kCornerUnits)))
        return false;
    CDabFalloff falloff;
    if (param.m_soft) {
        falloff.Setup(circle.m_radius, param.m_opacity, param.m_falloffKind, param.m_exponent);
        // A soft dab cannot be drawn without its table, so the call fails before touching a pixel.
        if (falloff.m_table == nullptr)
            return false;
    }
    const TCopyDabSetup s = MakeCopyDabSetup(param, circle);
    for (int32_t py = box.y; py < box.y + box.h; ++py) {
        for (int32_t px = box.x; px < box.x + box.w; ++px) {
            uint32_t base = 0;
            uint32_t value = 0;
            if (!GetCopyDabAlpha(param, s, falloff, px, py, base, value))
                continue;
            // Unlike the source position, the mask position is shifted by the mask's own offsets
            // and is not wrapped here.
            if (mask.m_mask != nullptr)
                value = MulDiv255(mask.m_mask->GetPixel(px + mask.m_offsetX, py + mask.m_offsetY).m_v, value);
            // The sum is widened before wrapping so that it cannot overflow: in an image 100 wide,
            // px 95 with copyX 10 reads column 5.
            const TPixel c =
                target.GetPixel(static_cast<int32_t>(WrapIndex(static_cast<int64_t>(px) + copyX, target.m_width)),
                                static_cast<int32_t>(WrapIndex(static_cast<int64_t>(py) + copyY, target.m_height)));
            const uint32_t alpha = MulDiv255(base, value);
            const int32_t col = px >> TTile::kTileShift;
            const int32_t row = py >> TTile::kTileShift;
            const int32_t n = col + row * target.m_tilesX;
            // An absent tile whose uniform value already equals the copied pixel needs no write,
            // which avoids creating a tile for nothing.
            if (target.m_tiles[n] == nullptr && TFormat::Bits(target.m_uniform[n]) == TFormat::Bits(c))
                continue;
            typename TTile::TImageType* tile = target.GetTileForWriteUnchecked(col, row);
            // If the tile cannot be had, its pixels are skipped and the dab goes on.
            if (tile == nullptr)
                continue;
            const int32_t x = px & TTile::kTileMask;
            const int32_t y = py & TTile::kTileMask;
            if (param.m_normalBlend)
                tile->BlendPixel(x, y, c, alpha);
            else
                WriteCopyPixel(*tile, x, y, c, alpha);
            // Reached only after a write, so skipped pixels do not touch their tile.
            target.TouchTile(n);
        }
    }
    return true;
}

} // namespace

// Both overloads take an 8-bit record; the target's tile type selects the matching WriteCopyPixel.
bool DrawOffsetCopyDab(const TDabParam<TPixel8>& param, CImageTile1& target, const TDabCircle& circle,
                       const TDabMask& mask, int32_t copyX, int32_t copyY)
{
    return DrawOffsetCopyDabT(param, target, circle, mask, copyX, copyY);
}

bool DrawOffsetCopyDab(const TDabParam<TPixel8>& param, CImageTile8& target, const TDabCircle& circle,
                       const TDabMask& mask, int32_t copyX, int32_t copyY)
{
    return DrawOffsetCopyDabT(param, target, circle, mask, copyX, copyY);
}

} // namespace vask
