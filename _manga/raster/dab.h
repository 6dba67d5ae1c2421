// Round brush dabs: the records every dab rasteriser receives (geometry,
// style, mask context, flat-image target) and the coverage rules they share:
// the pixel box, the 1/8-pixel corner test, supersampling of rim pixels, the
// falloff index and the mask factor.
//
// Squared distances are kept in 64 bits so that large radii and far pixels
// cannot overflow.
#pragma once

#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"
#include "_manga/pixel/pixel.h"
#include "_manga/pixel/pixel_math.h"
#include "_manga/core/rect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vask {

class CBrushEngine;
class CBrushInfo;

// Centre and radius of one dab in the target's pixel coordinates; a radius of
// 0 or less draws nothing.
struct TDabCircle {
    double m_x = 0.0;
    double m_y = 0.0;
    double m_radius = 0.0;
};

// The opacity type of a style: 8 bits for 8-bit and 32-bit values, 16 bits
// for 16-bit and 64-bit ones.
template <class TPixel>
struct TDabOpacity {
    typedef uint8_t TType;
    static constexpr uint32_t kFull = 255;
};
template <>
struct TDabOpacity<TPixel16> {
    typedef uint16_t TType;
    static constexpr uint32_t kFull = 65535;
};
template <>
struct TDabOpacity<TPixel64> {
    typedef uint16_t TType;
    static constexpr uint32_t kFull = 65535;
};

// Extra fields of the 64-bit style: cloning and displacement sources.
template <class TPixel>
struct TDabSources {};
template <>
struct TDabSources<TPixel64> {
    const CImageTile64* m_cloneSource = nullptr;
    int32_t m_cloneOffsetX = 0;
    int32_t m_cloneOffsetY = 0;
    uint8_t m_cloneKeepAlpha = 0;
    const CImageTile64* m_displacementSource = nullptr;
    uint32_t m_displacementMode = 0; // 0 pull, 1 push, 2 shift, 3 and 4 twist
    int32_t m_strength = 0;          // 0..100
    double m_directionX = 0.0;
    double m_directionY = 0.0;
};

// The style of a dab, one record per value type (1-bit targets use the
// TPixel8 record and paint bit 0 of its value). Callers clear what they do
// not use; every field defaults to 0 / off.
template <class TPixel>
struct TDabParam : TDabSources<TPixel> {
    typedef typename TDabOpacity<TPixel>::TType TOpacity;

    TPixel m_value = TPixel();
    TOpacity m_opacity = 0;
    uint8_t m_gamma = 0;       // 64-bit flat dabs: blend through the gamma tables
    uint8_t m_antiAlias = 0;   // 0: partial coverage becomes all or nothing
    int32_t m_edgeWidth = 0;   // flat dabs: width of the rim fade in pixels
    int32_t m_samples = 0;     // sub-sample units per pixel
    int32_t m_stepX = 0;       // distance between sub-samples, in units
    int32_t m_stepY = 0;
    uint8_t m_normalBlend = 0; // tiled 32/64-bit: 1 source-over, 0 keep the destination alpha
    uint8_t m_unionBlend = 0;  // tiled 8/16-bit: d + s - d s instead of a lerp
    uint8_t m_keepAlpha = 0;   // 64-bit flat dabs: restore the destination alpha
    uint8_t m_noShortcut = 0;  // tiled dabs: no whole-tile fill, no full-coverage tiles
    uint8_t m_soft = 0;        // apply the radial falloff
    int32_t m_falloffKind = 0; // a TFalloffKind
    double m_exponent = 1.0;   // falloff exponent, clamped to 1..100 when used
    uint8_t m_dither = 0;      // tiled dabs: binarise the alpha against the noise table
    uint8_t m_maximum = 0;     // 8/16-bit: max(old, new); 64-bit flat: alpha maximum
    uint8_t m_keepInterior = 0; // tiled dabs: tiles inside the circle are rasterised too
    uint8_t m_alphaLerp = 0;   // 64-bit flat dabs: alpha moves towards the colour's alpha
};

// Mask context of a dab into a tiled image. Target pixel (px, py) reads the
// mask at (px + m_offsetX, py + m_offsetY) and the texture at (px, py),
// wrapped. The row rasterisers read neither the texture mode and strength
// nor the texture offsets; the per-tile dabs of the brush engine hand them on.
struct TDabMask {
    CImageTile8* m_mask = nullptr;
    int32_t m_offsetX = 0;
    int32_t m_offsetY = 0;
    const CImage8* m_texture = nullptr;
    int32_t m_textureMode = 1;       // 0 blend, 1 subtract, 2 multiply
    int32_t m_textureStrength = 255; // 0..255
    int32_t m_textureOffsetX = 0;
    int32_t m_textureOffsetY = 0;

    // The mask with its offsets, and the dab texture of tip block `block`
    // with its operation, its strength at the block's current pen inputs and
    // the engine's texture offset of the block (brush/dab_mask_texture.cpp).
    void FromBrush(const CBrushInfo& brush, int32_t block, CImageTile8* mask, int32_t maskX, int32_t maskY,
                   const CBrushEngine& engine);
    // The same with mask offsets 0.
    void FromBrush(const CBrushInfo& brush, int32_t block, CImageTile8* mask, const CBrushEngine& engine);
};

// Context of a dab into one flat image (usually one tile of a layer).
struct TDabTarget {
    int32_t m_originX = 0; // document position of the image's pixel (0, 0)
    int32_t m_originY = 0;
    double m_centreX = 0.0; // document coordinates
    double m_centreY = 0.0;
    double m_radius = 0.0;
    int32_t m_rectX = 0; // pixels of the image to process, already clipped
    int32_t m_rectY = 0;
    int32_t m_rectW = 0;
    int32_t m_rectH = 0;
    uint32_t m_whole = 0;               // the dab covers the whole image
    const uint32_t* m_falloff = nullptr; // factors, see CDabFalloff
    const CImage8* m_mask = nullptr;     // in the image's own coordinates
    uint8_t m_maskOpacity = 255;         // used without a mask; 255 = none
    const CImage8* m_texture = nullptr;
    int32_t m_textureOffsetX = 0;
    int32_t m_textureOffsetY = 0;
    int32_t m_textureMode = 0;       // 0 blend, 1 subtract, 2 multiply
    uint32_t m_textureStrength = 0;  // 0..255
};

// ---- coverage rules ----

// Dabs of radius 3 or less supersample every pixel.
inline bool IsSmallDab(double radius)
{
    return radius <= 3.0;
}

// The pixel box floor(c - r) .. ceil(c + r) clipped to a width x height
// target; false, with box unspecified, when nothing is left or the dab has
// no radius or is not finite.
bool GetDabBox(const TDabCircle& dab, int32_t width, int32_t height, TRect& box);

// Whether the dab's fixed-point set-up (centre and radius times 8 and times
// the sample count) fits in 32-bit integers.
bool IsDabInRange(const TDabCircle& dab, int32_t samples);

// How many of the corners (dx, dy), (dx + 8, dy), (dx, dy + 8), (dx + 8, dy + 8)
// of a pixel, in 1/8 pixel from the centre, lie strictly inside r2.
inline int32_t CountCornersInside(int64_t dx, int64_t dy, int64_t r2)
{
    const int64_t dx2 = dx * dx;
    const int64_t dxe2 = (dx + 8) * (dx + 8);
    const int64_t dy2 = dy * dy;
    const int64_t dye2 = (dy + 8) * (dy + 8);
    return (dx2 + dy2 < r2) + (dxe2 + dy2 < r2) + (dx2 + dye2 < r2) + (dxe2 + dye2 < r2);
}

// The sub-sample grid of a pixel: n units per pixel, samples every step
// units from the pixel's top-left corner while below n; steps below 1 count
// as 1.
struct TDabSampleGrid {
    int32_t m_samples = 0;
    int32_t m_stepX = 1;
    int32_t m_stepY = 1;
    int64_t m_columns = 0;
    int64_t m_rows = 0;
    // ceil(2^40 / (columns x rows)) for grids of 1 to 2^16 samples, else 0:
    // 255 x inside x factor >> 40 is then 255 x inside / count exactly.
    uint64_t m_coverageFactor = 0;
};

TDabSampleGrid MakeDabSampleGrid(int32_t samples, int32_t stepX, int32_t stepY);
// MakeDabSampleGrid(samples, stepY, stepX) of grid = MakeDabSampleGrid(samples,
// stepX, stepY): the steps and counts swapped, the sample count alike, so
// without the divisions of making it afresh.
inline TDabSampleGrid TransposeDabSampleGrid(const TDabSampleGrid& grid)
{
    TDabSampleGrid transposed = grid;
    transposed.m_stepX = grid.m_stepY;
    transposed.m_stepY = grid.m_stepX;
    transposed.m_columns = grid.m_rows;
    transposed.m_rows = grid.m_columns;
    return transposed;
}

// Largest m >= 0 with m * m < limit; -1 when limit <= 0.
inline int64_t LargestRootBelow(int64_t limit)
{
    if (limit <= 0)
        return -1;
    // Below 2^50 the correctly rounded square root of limit - 1 lies on the
    // right side of every whole number, so its truncation is the root.
    if (limit <= (int64_t(1) << 50))
        return static_cast<int64_t>(std::sqrt(static_cast<double>(limit - 1)));
    int64_t m = static_cast<int64_t>(std::sqrt(static_cast<double>(limit)));
    while (m > 0 && m * m >= limit)
        --m;
    while ((m + 1) * (m + 1) < limit)
        ++m;
    return m;
}

// floor(a / b) for b > 0.
inline int64_t FloorDivide(int64_t a, int64_t b)
{
    return a >= 0 ? a / b : -((b - 1 - a) / b);
}

// The pixels x of [begin, end) with lo <= unit x - c <= hi, as [first, last).
inline void GetPixelRangeInUnits(int64_t c, int64_t unit, int64_t lo, int64_t hi, int32_t begin, int32_t end,
                                 int32_t& first, int32_t& last)
{
    const int64_t from = -FloorDivide(-(c + lo), unit);
    const int64_t to = FloorDivide(c + hi, unit) + 1;
    first = static_cast<int32_t>(std::max<int64_t>(begin, from));
    last = static_cast<int32_t>(std::min<int64_t>(end, to));
    if (last < first)
        last = first;
}

// The same in 1/8 pixel.
inline void GetPixelRange(int64_t c, int64_t lo, int64_t hi, int32_t begin, int32_t end, int32_t& first,
                          int32_t& last)
{
    GetPixelRangeInUnits(c, 8, lo, hi, begin, end, first, last);
}

// The samples sx0 + i x step (0 <= i < columns) of one sample row that lie
// inside the circle, given the row's root: the largest m with m^2 below
// rn2 - sy^2, or -1 when none. They are those with -m <= sx <= m.
inline int64_t CountSamplesInside(const TDabSampleGrid& grid, int64_t sx0, int64_t root)
{
    // Rows wholly inside or outside, most of them, need no division.
    if (grid.m_columns > 0) {
        const int64_t span = (grid.m_columns - 1) * grid.m_stepX;
        if (root < 0 || sx0 > root || sx0 + span < -root)
            return 0;
        if (sx0 >= -root && sx0 + span <= root)
            return grid.m_columns;
    }
    int64_t first = -root - sx0;
    int64_t last = root - sx0;
    if (grid.m_stepX != 1) {
        first = -FloorDivide(-first, grid.m_stepX);
        last = FloorDivide(last, grid.m_stepX);
    }
    first = std::max<int64_t>(first, 0);
    last = std::min<int64_t>(last, grid.m_columns - 1);
    return last >= first ? last - first + 1 : 0;
}

// 255 x inside / count of the grid's samples.
inline uint32_t ScaleDabCoverage(const TDabSampleGrid& grid, int64_t inside)
{
    if (grid.m_coverageFactor != 0)
        return static_cast<uint32_t>((static_cast<uint64_t>(inside) * 255 * grid.m_coverageFactor) >> 40);
    return static_cast<uint32_t>(inside * 255 / (grid.m_columns * grid.m_rows));
}

// Supersampled coverage 0..255 of a pixel whose first sub-sample lies at
// (sx0, sy0) units from the centre: inside when sx^2 + sy^2 < rn2; 255 x
// inside / count, 0 when the grid has no samples.
inline uint32_t GetDabCoverage(const TDabSampleGrid& grid, int64_t sx0, int64_t sy0, int64_t rn2)
{
    if (grid.m_columns <= 0 || grid.m_rows <= 0)
        return 0;
    int64_t inside = 0;
    for (int64_t j = 0; j < grid.m_rows; ++j) {
        const int64_t sy = sy0 + j * grid.m_stepY;
        inside += CountSamplesInside(grid, sx0, LargestRootBelow(rn2 - sy * sy));
    }
    return ScaleDabCoverage(grid, inside);
}

// The roots CountSamplesInside takes for the grid's sample rows
// sy0 + j x stepY (0 <= j < rows) of a circle of squared radius rn2.
inline void GetSampleRowRoots(const TDabSampleGrid& grid, int64_t sy0, int64_t rn2, int64_t* roots)
{
    for (int64_t j = 0; j < grid.m_rows; ++j) {
        const int64_t sy = sy0 + j * grid.m_stepY;
        roots[j] = LargestRootBelow(rn2 - sy * sy);
    }
}

// GetDabCoverage from the roots of the pixel's sample rows (roots[j] for
// sy0 + j x stepY, as CountSamplesInside takes them), which one pixel row
// shares.
inline uint32_t GetDabCoverageFromRoots(const TDabSampleGrid& grid, int64_t sx0, const int64_t* roots)
{
    if (grid.m_columns <= 0 || grid.m_rows <= 0)
        return 0;
    int64_t inside = 0;
    for (int64_t j = 0; j < grid.m_rows; ++j)
        inside += CountSamplesInside(grid, sx0, roots[j]);
    return ScaleDabCoverage(grid, inside);
}

// n / d for 0 <= n < 2^50 and d > 0 (0 for d <= 0), exactly, by a
// multiplication with the reciprocal and one correction step instead of a
// division: below 2^50 the estimate is within one of the quotient.
class CExactDivider {
public:
    static constexpr int64_t kLimit = int64_t(1) << 50;

    explicit CExactDivider(int64_t d) : m_d(d), m_inverse(d > 0 ? 1.0 / static_cast<double>(d) : 0.0) {}
    int64_t operator()(int64_t n) const
    {
        int64_t q = static_cast<int64_t>(static_cast<double>(n) * m_inverse);
        if (q * m_d > n)
            --q;
        else if ((q + 1) * m_d <= n)
            ++q;
        return q;
    }

private:
    int64_t m_d;
    double m_inverse;
};

// Index into a falloff table of index scale h for a pixel centre at squared
// distance d2 < r2 (both in 1/64 pixel).
inline int64_t GetFalloffIndex(int64_t d2, int32_t h, int64_t r2)
{
    const int64_t r2High = r2 >> 8;
    return r2High != 0 ? (d2 >> 8) * h / r2High : d2 * h / r2;
}

// Folds mask value m into the alpha (8 or 16 bits); false when m is 0 and
// the pixel is to be skipped.
inline bool ApplyDabMask(uint32_t& alpha, uint32_t m)
{
    if (m == 0)
        return false;
    if (m != 255)
        alpha = MulDiv255(m, alpha);
    return true;
}

} // namespace vask
