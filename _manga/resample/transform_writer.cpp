/*
 * Blends one sampled value into one destination pixel, the overload being chosen by destination
 * and sample type. For 32-bit destinations ColourOf first turns the sample into a colour and
 * Blend32 then applies the opacity; the other depths go to their own writes. Tiled destinations
 * pass through PlotIntoTile, which finds the tile, decides whether an absent one is needed and
 * counts the revision. PlotTransformedRun carries the same tile rules inline for a row, so a
 * change to one has to be mirrored in the other.
 */
#include "_manga/resample/transform_writer.h"

#include "_manga/pixel/pixel_math.h"

#include <algorithm>

namespace vask {

namespace {

uint32_t Opacity8(const TTransformParam& param, int32_t coverage)
{
    return MulDiv255(static_cast<uint32_t>(coverage), static_cast<uint32_t>(param.m_opacity));
}

// coverage x opacity as a fraction of 65535, full coverage at full opacity exact.
uint32_t Opacity16(const TTransformParam& param, int32_t coverage)
{
    const uint32_t o = static_cast<uint32_t>(coverage) * static_cast<uint32_t>(param.m_opacity);
    // The largest product is 65025, which as a fraction of 65535 would let about 0.8% of the old
    // pixel through, so that one value is raised. Others stay as they are: coverage 255 at opacity
    // 254 gives 64770.
    return o == 255u * 255u ? 65535u : o;
}

// param.m_color's RGB under alpha a.
TPixel32 ColourWithAlpha(const TTransformParam& param, uint32_t a)
{
    // The alpha stored in m_color is dropped, and a must not exceed 255. The default colour with a
    // = 0x80 gives 0x80000000.
    return TPixel32{(a << 24) | (param.m_color.m_v & 0x00FFFFFFu)};
}

// Writes into the tile of (x, y) of a tiled destination. An absent tile
// stays absent when unchanged(uniform value) says the write could not change
// it; otherwise it is created (counting one revision) and the write counts
// one more. Outside pixels and tiles that cannot be allocated are skipped.
template <class TImage, class TUnchanged, class TWrite>
void PlotIntoTile(CImageTile<TImage, 128>& dst, int32_t x, int32_t y, TUnchanged unchanged, TWrite write)
{
    // The unsigned cast lets one compare catch both ends: x = -1 becomes 4294967295 and fails.
    // This has to come first, because n below indexes m_tiles and m_uniform directly.
    if (static_cast<uint32_t>(x) >= static_cast<uint32_t>(dst.m_width)
        || static_cast<uint32_t>(y) >= static_cast<uint32_t>(dst.m_height))
        return;
    // With x = 300, y = 130 and m_tilesX = 3, col is 2, row is 1 and n is 5; the pixel inside that
    // tile is (44, 2).
    const int32_t col = x >> 7;
    const int32_t row = y >> 7;
    const int32_t n = col + row * dst.m_tilesX;
    TImage* tile = dst.m_tiles[n];
    if (tile == nullptr) {
        // Asked only for an absent tile. A present tile is written and counted even when the new
        // value equals the old one.
        if (unchanged(dst.m_uniform[n]))
            return;
        tile = dst.GetTileForWriteUnchecked(col, row);
        if (tile == nullptr)
            return;
    }
    write(*tile, x & 127, y & 127);
    dst.TouchTile(n);
}

void Blend32(const TTransformParam& param, CImageTile32& dst, int32_t x, int32_t y, TPixel32 c, int32_t coverage)
{
    const uint32_t o = Opacity8(param, coverage);
    PlotIntoTile(
        dst, x, y, [c](TPixel32 u) { return u.m_v == c.m_v; },
        [c, o](CImage32& t, int32_t tx, int32_t ty) { t.BlendPixel(tx, ty, c, o); });
}

void Blend32(const TTransformParam& param, CImage32& dst, int32_t x, int32_t y, TPixel32 c, int32_t coverage)
{
    // No range test is made here: for plain images, ignoring outside positions is left to
    // BlendPixel.
    dst.BlendPixel(x, y, c, Opacity8(param, coverage));
}

void Blend64(const TTransformParam& param, CImageTile64& dst, int32_t x, int32_t y, TPixel64 v, int32_t coverage)
{
    const uint32_t o = Opacity16(param, coverage);
    PlotIntoTile(
        dst, x, y, [v](TPixel64 u) { return u.m_b == v.m_b && u.m_g == v.m_g && u.m_r == v.m_r && u.m_a == v.m_a; },
        [v, o](CImage64& t, int32_t tx, int32_t ty) { t.BlendPixel(tx, ty, v, o); });
}

// 32-bit destinations take every sample as a colour; false: nothing to write.
bool ColourOf(const TTransformParam&, TPixel64 v, int32_t, TPixel32& c)
{
    c = ToPixel32(v);
    return true;
}

bool ColourOf(const TTransformParam&, TPixel32 v, int32_t, TPixel32& c)
{
    c = v;
    return true;
}

bool ColourOf(const TTransformParam& param, TPixel16 v, int32_t, TPixel32& c)
{
    c = ColourWithAlpha(param, v.m_v >> 8);
    return true;
}

bool ColourOf(const TTransformParam& param, TPixel8 v, int32_t, TPixel32& c)
{
    c = ColourWithAlpha(param, v.m_v);
    return true;
}

bool ColourOf(const TTransformParam& param, TPixel1 v, int32_t coverage, TPixel32& c)
{
    // Coverage is a threshold here, yet Blend32 still scales by it afterwards: 127 writes nothing,
    // while 128 at opacity 255 blends at 128, not at full strength.
    if (coverage < 128)
        return false;
    c = ColourWithAlpha(param, (v.m_v & 1) != 0 ? 255u : 0u);
    return true;
}

template <class TDst, class TValue>
void Plot32(const TTransformParam& param, TDst& dst, int32_t x, int32_t y, TValue v, int32_t coverage)
{
    TPixel32 c;
    if (ColourOf(param, v, coverage, c))
        Blend32(param, dst, x, y, c, coverage);
}

// The 8-bit value as coverage of full ink.
uint32_t Ink8Opacity(const TTransformParam& param, TPixel8 v, int32_t coverage)
{
    // Coverage 128, value 128 and opacity 255 give 128 for the inner product and 64 overall.
    // Regrouping the factors would move the rounding and can change results slightly.
    return MulDiv255(static_cast<uint32_t>(coverage), MulDiv255(v.m_v, static_cast<uint32_t>(param.m_opacity)));
}

} // namespace

void PlotTransformedPixel(const TTransformParam& param, CImage32& dst, int32_t x, int32_t y, TPixel64 v,
                          int32_t coverage)
{
    Plot32(param, dst, x, y, v, coverage);
}

void PlotTransformedPixel(const TTransformParam& param, CImage32& dst, int32_t x, int32_t y, TPixel32 v,
                          int32_t coverage)
{
    Plot32(param, dst, x, y, v, coverage);
}

void PlotTransformedPixel(const TTransformParam& param, CImage32& dst, int32_t x, int32_t y, TPixel16 v,
                          int32_t coverage)
{
    Plot32(param, dst, x, y, v, coverage);
}

void PlotTransformedPixel(const TTransformParam& param, CImage32& dst, int32_t x, int32_t y, TPixel8 v,
                          int32_t coverage)
{
    Plot32(param, dst, x, y, v, coverage);
}

void PlotTransformedPixel(const TTransformParam& param, CImage32& dst, int32_t x, int32_t y, TPixel1 v,
                          int32_t coverage)
{
    Plot32(param, dst, x, y, v, coverage);
}

void PlotTransformedPixel(const TTransformParam& param, CImageTile32& dst, int32_t x, int32_t y, TPixel64 v,
                          int32_t coverage)
{
    Plot32(param, dst, x, y, v, coverage);
}

void PlotTransformedPixel(const TTransformParam& param, CImageTile32& dst, int32_t x, int32_t y, TPixel32 v,
                          int32_t coverage)
{
    Plot32(param, dst, x, y, v, coverage);
}

void PlotTransformedPixel(const TTransformParam& param, CImageTile32& dst, int32_t x, int32_t y, TPixel16 v,
                          int32_t coverage)
{
    Plot32(param, dst, x, y, v, coverage);
}

void PlotTransformedPixel(const TTransformParam& param, CImageTile32& dst, int32_t x, int32_t y, TPixel8 v,
                          int32_t coverage)
{
    Plot32(param, dst, x, y, v, coverage);
}

void PlotTransformedPixel(const TTransformParam& param, CImageTile32& dst, int32_t x, int32_t y, TPixel1 v,
                          int32_t coverage)
{
    Plot32(param, dst, x, y, v, coverage);
}

void PlotTransformedRun(const TTransformParam& param, CImageTile32& dst, int32_t x, int32_t y,
                        const TPixel32* samples, int32_t count)
{
    if (static_cast<uint32_t>(y) >= static_cast<uint32_t>(dst.m_height))
        return;
    const uint32_t o = Opacity8(param, 255);
    // Clips the run once instead of testing each pixel: x = -5, count = 20 and width 10 give first
    // = 5 and end = 15, which are pixels 0..9. The 64-bit subtraction keeps width - x from
    // overflowing for a far negative x. A run wholly outside has end <= first and skips the loop.
    const int64_t first = std::max<int64_t>(0, -static_cast<int64_t>(x));
    const int64_t end = std::min<int64_t>(count, static_cast<int64_t>(dst.m_width) - x);
    for (int32_t i = static_cast<int32_t>(first); i < end;) {
        const int32_t px = x + i;
        const int32_t n = (px >> 7) + (y >> 7) * dst.m_tilesX;
        // Stops at the tile's right edge: px = 300 has 84 pixels left in its tile, so the segment
        // ends before pixel 384. n, tile and line are valid for this segment only.
        const int32_t segmentEnd = static_cast<int32_t>(std::min<int64_t>(end, i + 128 - (px & 127)));
        CImage32* tile = dst.m_tiles[n];
        TPixel32* line = tile != nullptr ? tile->PixelPtr(0, y & 127) : nullptr;
        // Every write counts one revision; the segment's are added at once.
        uint32_t writes = 0;
        for (; i < segmentEnd; ++i) {
            const TPixel32 c = samples[i];
            if (tile == nullptr) {
                // Once the tile exists this test is bypassed, so later samples equal to the
                // uniform value are written and counted, as in PlotIntoTile.
                if (c.m_v == dst.m_uniform[n].m_v)
                    continue;
                tile = dst.GetTileForWriteUnchecked(px >> 7, y >> 7);
                if (tile == nullptr)
                    continue;
                line = tile->PixelPtr(0, y & 127);
            }
            const int32_t tx = (x + i) & 127;
            // An opaque colour at full opacity replaces the pixel outright, so it can be stored
            // without blending.
            if (o == 255 && (c.m_v >> 24) == 255)
                line[tx] = c;
            else
                tile->BlendPixel(tx, y & 127, c, o);
            ++writes;
        }
        // writes excludes the revision counted by creating the tile, and is 0 when no sample of
        // the segment was written.
        dst.TouchTile(n, writes);
    }
}

void PlotTransformedPixel(const TTransformParam& param, CImage64& dst, int32_t x, int32_t y, TPixel64 v,
                          int32_t coverage)
{
    dst.BlendPixel(x, y, v, Opacity16(param, coverage));
}

void PlotTransformedPixel(const TTransformParam& param, CImageTile64& dst, int32_t x, int32_t y, TPixel64 v,
                          int32_t coverage)
{
    Blend64(param, dst, x, y, v, coverage);
}

void PlotTransformedPixel(const TTransformParam& param, CImageTile64& dst, int32_t x, int32_t y, TPixel32 v,
                          int32_t coverage)
{
    Blend64(param, dst, x, y, ToPixel64(v), coverage);
}

void PlotTransformedPixel(const TTransformParam& param, CImage16& dst, int32_t x, int32_t y, TPixel16 v,
                          int32_t coverage)
{
    dst.BlendPixelOpaque(x, y, v, Opacity16(param, coverage));
}

void PlotTransformedPixel(const TTransformParam& param, CImageTile16& dst, int32_t x, int32_t y, TPixel16 v,
                          int32_t coverage)
{
    const uint32_t o = Opacity16(param, coverage);
    PlotIntoTile(
        dst, x, y, [v](TPixel16 u) { return u.m_v == v.m_v; },
        [v, o](CImage16& t, int32_t tx, int32_t ty) { t.BlendPixelOpaque(tx, ty, v, o); });
}

void PlotTransformedPixel(const TTransformParam& param, CImageTile16& dst, int32_t x, int32_t y, TPixel8 v,
                          int32_t coverage)
{
    if (param.m_maxWrite) {
        // The largest product, 255 x 255 = 65025, still fits 16 bits; value 200 at coverage 128
        // gives 25600.
        const TPixel16 value{static_cast<uint16_t>(v.m_v * static_cast<uint32_t>(coverage))};
        // The test is strict because an equal value counts as written, so it creates the tile and
        // adds a revision.
        PlotIntoTile(
            dst, x, y, [value](TPixel16 u) { return value.m_v < u.m_v; },
            [value](CImage16& t, int32_t tx, int32_t ty) { t.MaxPixel(tx, ty, value); });
        return;
    }
    // Full value 255 becomes 65280 here, not 65535; the 16-bit overload then applies coverage and
    // opacity.
    PlotTransformedPixel(param, dst, x, y, TPixel16{static_cast<uint16_t>(v.m_v * 256u)}, coverage);
}

void PlotTransformedPixel(const TTransformParam& param, CImage8& dst, int32_t x, int32_t y, TPixel8 v, int32_t coverage)
{
    // The target is 255 whatever the sample, which only sets how far the pixel moves towards it,
    // so this writer cannot lower a pixel.
    dst.BlendPixelOpaque(x, y, TPixel8{255}, Ink8Opacity(param, v, coverage));
}

void PlotTransformedPixel(const TTransformParam& param, CImageTile8& dst, int32_t x, int32_t y, TPixel8 v,
                          int32_t coverage)
{
    const uint32_t o = Ink8Opacity(param, v, coverage);
    PlotIntoTile(
        dst, x, y, [](TPixel8 u) { return u.m_v == 255; },
        [o](CImage8& t, int32_t tx, int32_t ty) { t.BlendPixelOpaque(tx, ty, TPixel8{255}, o); });
}

void PlotTransformedPixel(const TTransformParam&, CImage1& dst, int32_t x, int32_t y, TPixel1 v, int32_t coverage)
{
    if (coverage >= 128 && (v.m_v & 1) != 0)
        dst.SetPixel(x, y, TPixel1{1});
}

void PlotTransformedPixel(const TTransformParam&, CImageTile1& dst, int32_t x, int32_t y, TPixel1 v, int32_t coverage)
{
    // Tested before PlotIntoTile, so a sample that sets nothing neither creates a tile nor counts
    // a revision.
    if (coverage < 128 || (v.m_v & 1) == 0)
        return;
    PlotIntoTile(
        dst, x, y, [v](TPixel1 u) { return u.m_v == v.m_v; },
        [](CImage1& t, int32_t tx, int32_t ty) { t.SetPixel(tx, ty, TPixel1{1}); });
}

} // namespace vask
