/*
 * Exercises the texture fill for 32-bit, 8-bit and 1-bit textures and destinations. The tests pass
 * one destination pointer and leave the other two null, then compare pixels with texel positions
 * computed by hand. Coordinate textures make a wrong mapping visible as a wrong colour, while tile
 * counts show whether the fill touched the destination at all. The mapping and recolouring helpers
 * are also called directly, because the fill's results rest on them.
 */
#include "_manga/kernel/texture_fill.h"

#include "_manga/core/maths.h"
#include "_manga/image/colour_conversion.h"
#include "_manga/kernel/mono_dither.h"
#include "tests/support/tile_count.h"
#include "tests/support/tile_pixels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace vask {
namespace {

// An opaque texture whose texel (u, v) is 0xFF00vvuu.
CImageTile32 CoordinateTexture(int32_t w, int32_t h)
{
    CImageTile32 texture(w, h);
    for (int32_t v = 0; v < h; ++v)
        for (int32_t u = 0; u < w; ++u)
            texture.SetPixel(u, v, TPixel32{0xFF000000u | uint32_t(v) << 8 | uint32_t(u)});
    return texture;
}

CImageTile32 RandomTexture(int32_t w, int32_t h, uint32_t seed)
{
    std::mt19937 rng(seed);
    CImageTile32 texture(w, h);
    for (int32_t v = 0; v < h; ++v)
        for (int32_t u = 0; u < w; ++u)
            texture.SetPixel(u, v, TPixel32{static_cast<uint32_t>(rng()) | 0xFF000000u});
    return texture;
}

// Fills the whole of a 32-bit destination with a default dither. Without a mask every pixel counts
// as selected.
void Fill32(CImageTile32& dst, const CImageTile32& texture, const TTextureParam& param, const CImageTile8* mask = nullptr)
{
    FillTexture32(&dst, nullptr, nullptr, TRect(dst.m_width, dst.m_height), mask, texture, param, CMonoDither());
}

TEST(TextureFill, DefaultsCentreTheTextureOnTheLayerOrigin)
{
    const CImageTile32 texture = CoordinateTexture(10, 6);
    CImageTile32 dst(140, 30);
    Fill32(dst, texture, TTextureParam());
    // Half the texture size, 5 and 3, is added before wrapping, so layer (0, 0) shows texel (5,
    // 3). The width of 140 takes the check past the tile border at x = 128.
    for (int32_t y = 0; y < 30; y += 7)
        for (int32_t x = 0; x < 140; x += 3)
            ASSERT_EQ(dst.GetPixel(x, y).m_v, 0xFF000000u | uint32_t((y + 3) % 6) << 8 | uint32_t((x + 5) % 10))
                << x << ", " << y;
}

TEST(TextureFill, NegativePositionsWrapIntoTheTexture)
{
    const CImageTile32 texture = CoordinateTexture(10, 6);
    // The column is 0 + 5 + offset: -6 gives -1, which must wrap to 9 where a bare % would stay
    // negative, and -15 gives -10, an exact multiple that must land on 0.
    struct {
        int32_t texOfsX;
        uint32_t u; // texel column at layer x = 0
    } const cases[] = {{-6, 9}, {-15, 0}};
    for (const auto& c : cases) {
        TTextureParam param;
        param.m_texOfsX = c.texOfsX;
        CImageTile32 dst(4, 4);
        Fill32(dst, texture, param);
        EXPECT_EQ(dst.GetPixel(0, 0).m_v & 0xFF, c.u) << c.texOfsX;
    }
}

TEST(TextureFill, Mapping)
{
    // Origins and steps are fixed point with 16 fractional bits, so 65536 is one texel. With
    // default parameters the origin is half the texture size, and one layer pixel advances one
    // texel along the same axis.
    TTextureParam param;
    int32_t ox, oy;
    int64_t originX, originY, xCol, yCol, xRow, yRow;
    CalcTextureMapping(param, 10, 7, ox, oy, originX, originY, xCol, yCol, xRow, yRow);
    EXPECT_EQ(originX, 5 * 65536);
    EXPECT_EQ(originY, 229376); // 3.5 x 65536
    EXPECT_EQ(xCol, 65536);
    EXPECT_EQ(yCol, 0);
    EXPECT_EQ(xRow, 0);
    EXPECT_EQ(yRow, 65536);

    // After a quarter turn a step to the right in the layer moves one texel up, and a step down
    // moves one texel to the right.
    param.m_angle = kPi / 2;
    CalcTextureMapping(param, 10, 7, ox, oy, originX, originY, xCol, yCol, xRow, yRow);
    EXPECT_EQ(xCol, 0);
    EXPECT_EQ(yCol, -65536);
    EXPECT_EQ(xRow, 65536);
    EXPECT_EQ(yRow, 0);

    // Half the scale doubles the steps; positions beyond 32767 pixels stay exact in 64 bits.
    param = TTextureParam();
    param.m_scale = 0.5;
    param.m_texOfsX = 3;
    param.m_zoom = 2;
    CalcTextureMapping(param, 10, 7, ox, oy, originX, originY, xCol, yCol, xRow, yRow);
    EXPECT_EQ(xCol, 131072);
    // The zoom multiplies the offset, 3 * 2 = 6, but leaves the step at 65536 / 0.5 = 131072.
    EXPECT_EQ(ox, 6);
    // 40000 * 131072 is about 5.2 billion, more than 32 bits hold.
    EXPECT_EQ(originX + 40000 * xCol, 5 * 65536 + int64_t(40000) * 131072);
}

TEST(TextureFill, UntiledPaintsOneCopyCentredOnThePivot)
{
    const CImageTile32 texture = CoordinateTexture(10, 6);
    TTextureParam param;
    param.m_tile = false;
    param.m_pivotX = 50;
    param.m_pivotY = 40;
    CImageTile32 dst(100, 100);
    Fill32(dst, texture, param);
    // Counting nonzero pixels works because every texel is opaque, even the black one at (0, 0).
    // One copy gives 10 * 6 = 60 pixels, from (50 - 5, 40 - 3) = (45, 37) to (54, 42).
    int32_t painted = 0;
    for (int32_t y = 0; y < 100; ++y)
        for (int32_t x = 0; x < 100; ++x)
            painted += dst.GetPixel(x, y).m_v != 0;
    EXPECT_EQ(painted, 60);
    EXPECT_EQ(dst.GetPixel(45, 37).m_v, 0xFF000000u);
    EXPECT_EQ(dst.GetPixel(54, 42).m_v, 0xFF000509u);
}

// Recolouring in advance (up to 65535 texels) and texel by texel paint the same.
TEST(TextureFill, HueShiftInAdvanceOrPerPixel)
{
    TTextureParam shifted;
    shifted.m_hueShift = 90;
    // 256 * 256 = 65536 is one texel past the limit, while 255 * 256 = 65280 is below it. Without
    // a hue shift size does not matter, since there is nothing to recolour.
    EXPECT_TRUE(IsTextureTooLargeToRecolor(256, 256, shifted));
    EXPECT_FALSE(IsTextureTooLargeToRecolor(255, 256, shifted));
    EXPECT_FALSE(IsTextureTooLargeToRecolor(256, 256, TTextureParam()));
    // Width 256 takes the texel-by-texel path and width 255 the one recoloured in advance, so both
    // are held to the same reference.
    for (int32_t w : {256, 255}) {
        const CImageTile32 texture = RandomTexture(w, 256, 3);
        CImageTile32 recoloured(0, 0);
        EXPECT_EQ(RecolorTexture(recoloured, texture, shifted), w == 255);
        EXPECT_FALSE(RecolorTextureIfShifted(recoloured, texture, TTextureParam()));
        CImageTile32 expectedTexture(w, 256);
        for (int32_t v = 0; v < 256; ++v)
            for (int32_t u = 0; u < w; ++u) {
                float h, l, s;
                uint32_t p = texture.GetPixel(u, v).m_v;
                RgbToHls8(p, h, l, s);
                HlsToRgb8(h + 90.0f, l, s, p);
                expectedTexture.SetPixel(u, v, TPixel32{p});
            }
        CImageTile32 a(300, 260), b(300, 260);
        Fill32(a, texture, shifted);
        // The reference texture already has the shifted colours, so it is painted with default
        // parameters; passing the shift again would apply it twice.
        Fill32(b, expectedTexture, TTextureParam());
        EXPECT_TRUE(SameTilePixels(a, b)) << w;
    }
}

TEST(TextureFill, SelectionZeroLeavesPixelsButCreatesTheAreaTiles)
{
    const CImageTile32 texture = CoordinateTexture(10, 6);
    CImageTile8 mask(300, 300);
    mask.Fill(TPixel8{0});
    // A single selected pixel, so one painted pixel proves the mask offset and its neighbour
    // proves that zero selection blocks the paint.
    mask.SetPixel(200, 10, TPixel8{255});
    TTextureParam param;
    param.m_ofsX = 50; // layer (150, 10) reads mask (200, 10)
    CImageTile32 dst(260, 140);
    FillTexture32(&dst, nullptr, nullptr, TRect(0, 0, 260, 140), &mask, texture, param, CMonoDither());
    // 260 x 140 pixels span 3 x 2 tiles of 128. They exist afterwards even where the mask let
    // nothing through.
    EXPECT_EQ(CountPresentTiles(dst), 6);
    EXPECT_EQ(dst.GetPixel(150, 10).m_v, 0xFF000105u); // texel (155 mod 10, 13 mod 6)
    EXPECT_EQ(dst.GetPixel(151, 10).m_v, 0u);
    EXPECT_EQ(dst.GetPixel(255, 10).m_v, 0u); // mask x 305 is outside the mask
}

TEST(TextureFill, BinarizedGreyDestination)
{
    CImageTile32 texture(4, 4);
    texture.Fill(TPixel32{0xFF646464u}); // luminance 100: ink 155
    CImageTile8 selection(4, 4);
    selection.Fill(TPixel8{255});
    // A selection of 100 is too weak for the binarized fill, so this pixel must keep the
    // destination's 20, while the fully selected ones go to 255 rather than to the ink value 155.
    selection.SetPixel(3, 3, TPixel8{100});
    TTextureParam param;
    param.m_binarize = true;
    CImageTile8 dst(4, 4);
    dst.Fill(TPixel8{20});
    FillTexture32(nullptr, &dst, nullptr, TRect(4, 4), &selection, texture, param, CMonoDither());
    EXPECT_EQ(dst.GetPixel(0, 0).m_v, 255);
    EXPECT_EQ(dst.GetPixel(3, 3).m_v, 20);

    param.m_binarize = false;
    // With binarizing off, the ink value 255 - 100 = 155 arrives unchanged in the empty
    // destination.
    CImageTile8 soft(4, 4);
    FillTexture32(nullptr, &soft, nullptr, TRect(4, 4), nullptr, texture, param, CMonoDither());
    EXPECT_EQ(soft.GetPixel(1, 1).m_v, 155);
}

TEST(TextureFill, DarknessToAlpha)
{
    CImageTile32 texture(2, 1);
    texture.SetPixel(0, 0, TPixel32{0xFFFFFFFFu});
    texture.SetPixel(1, 0, TPixel32{0xFF000000u});
    TTextureParam param;
    param.m_darknessToAlpha = true;
    // Cancels the centring shift of half the width, 2 / 2 = 1. White then has no coverage and
    // leaves the red, while black paints at full strength.
    param.m_texOfsX = -1; // layer x 0 reads texel 0
    CImageTile32 dst(2, 1);
    dst.Fill(TPixel32{0xFFFF0000u});
    Fill32(dst, texture, param);
    EXPECT_EQ(dst.GetPixel(0, 0).m_v, 0xFFFF0000u);
    EXPECT_EQ(dst.GetPixel(1, 0).m_v, 0xFF000000u);
}

TEST(TextureFill, InkTexturesIntoEveryDepth)
{
    CImageTile8 coverage(4, 4);
    coverage.Fill(TPixel8{128});
    CImageTile32 colour(4, 4);
    colour.Fill(TPixel32{0xFFFFFFFFu});
    FillTexture8(&colour, nullptr, nullptr, TRect(4, 4), nullptr, coverage, TTextureParam(), CMonoDither());
    // The expected colour comes from the image's own blend of black at 128 over white, so the test
    // does not repeat its rounding.
    CImage32 expected(1, 1);
    expected.SetPixel(0, 0, TPixel32{0xFFFFFFFFu});
    expected.BlendPixel(0, 0, TPixel32{0xFF000000u}, 128);
    EXPECT_EQ(colour.GetPixel(2, 2).m_v, expected.GetPixel(0, 0).m_v);

    CImageTile1 bits(4, 4);
    bits.Fill(TPixel1{0});
    bits.SetPixel(1, 0, TPixel1{1});
    CMonoDither threshold;
    threshold.SetMode(1);
    TTextureParam param;
    param.m_texOfsX = -2;
    param.m_texOfsY = -2; // layer (x, y) reads texel (x, y)
    // The same set texel marks the 1-bit destination at full opacity but falls short at 100, as a
    // bit cannot hold a partial value. The clear texel at (0, 0) paints nothing either way.
    for (uint32_t opacity : {255u, 100u}) {
        param.m_opacity = opacity;
        CImageTile1 dst(4, 4);
        dst.Fill(TPixel1{0});
        FillTexture1(nullptr, nullptr, &dst, TRect(4, 4), nullptr, bits, param, threshold);
        EXPECT_EQ(dst.GetPixel(1, 0).m_v, opacity == 255 ? 1 : 0);
        EXPECT_EQ(dst.GetPixel(0, 0).m_v, 0);
    }
}

TEST(TextureFill, UnusableScalePaintsNothing)
{
    const CImageTile32 texture = CoordinateTexture(10, 6);
    // Zero, negative, NaN and infinite scales give no usable step through the texture. The fill
    // must stop before creating tiles, unlike a fill whose selection is zero.
    for (double scale : {0.0, -1.0, std::nan(""), double(INFINITY)}) {
        TTextureParam param;
        param.m_scale = scale;
        CImageTile32 dst(50, 50);
        Fill32(dst, texture, param);
        EXPECT_EQ(CountPresentTiles(dst), 0) << scale;
    }
}

} // namespace
} // namespace vask
