/*
 * Draws single dabs into small images through DrawDabFlat and checks the pixels against worked
 * numbers or a second drawing of the same dab. A test takes a style from HardStyle and a
 * TDabTarget, changes the few fields it is about, draws and reads pixels back. The radius picks
 * the rasteriser: 49.99 goes to DrawDabFlatFull and 50 to DrawDabFlatSimple. Images of one to
 * three pixels deep inside a large dab leave out the rim, so the blending shows alone. Centres are
 * document coordinates, and the target's origin places the image among them.
 */
#include "_manga/raster/dab_flat.h"

#include "_manga/pixel/dab_falloff.h"
#include "tests/_manga/raster/dab_fixture.h"
#include "_manga/pixel/gamma.h"
#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace vask {
namespace {

// A dab at (cx, cy) of radius r over the rectangle (x, y, w, h) of an image
// whose pixel (0, 0) lies at the document origin (ox, oy).
TDabTarget Target(double cx, double cy, double r, int32_t x, int32_t y, int32_t w, int32_t h, int32_t ox = 0,
                  int32_t oy = 0)
{
    // Mask, texture, falloff table and m_whole keep the values a new TDabTarget has; a test sets
    // them on the returned copy.
    TDabTarget target;
    target.m_originX = ox;
    target.m_originY = oy;
    target.m_centreX = cx;
    target.m_centreY = cy;
    target.m_radius = r;
    target.m_rectX = x;
    target.m_rectY = y;
    target.m_rectW = w;
    target.m_rectH = h;
    return target;
}

CImage8 Filled8(int32_t w, int32_t h, uint8_t v)
{
    CImage8 image(w, h);
    image.Fill(TPixel8{v});
    return image;
}

uint8_t At(const CImage8& image, int32_t x, int32_t y)
{
    return image.GetPixel(x, y).m_v;
}

bool SamePixels(const CImage8& a, const CImage8& b)
{
    // The bounds come from a alone, so b must be at least as large.
    for (int32_t y = 0; y < a.m_height; ++y)
        for (int32_t x = 0; x < a.m_width; ++x)
            if (At(a, x, y) != At(b, x, y))
                return false;
    return true;
}

// ---- the entry ----

TEST(DabFlat, WholeImageIgnoresMaskTextureAndGeometry)
{
    CImage8 image = Filled8(4, 4, 0);
    CImage8 mask = Filled8(4, 4, 0);
    // The centre lies far outside the 4 x 4 image and the rectangle holds one pixel, so geometry
    // alone could not give 200 in all 16 pixels.
    TDabTarget target = Target(100.0, 100.0, 1.0, 0, 0, 1, 1);
    target.m_whole = 1;
    target.m_mask = &mask;
    target.m_texture = &mask;
    target.m_textureMode = 2;
    target.m_textureStrength = 255;
    DrawDabFlat(HardStyle(TPixel8{200}, 255), image, target);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x)
            EXPECT_EQ(200, At(image, x, y)) << x << "," << y;
}

TEST(DabFlat, WholeImageMaximumRaisesOnly)
{
    CImage8 image = Filled8(2, 1, 10);
    image.SetPixel(1, 0, TPixel8{250});
    TDabParam<TPixel8> style = HardStyle(TPixel8{200}, 255);
    // With this flag the higher value stays: 10 rises to 200, while 250 is kept.
    style.m_maximum = 1;
    // No centre, radius or rectangle is set, since the whole-image path does not depend on them.
    TDabTarget target;
    target.m_whole = 1;
    DrawDabFlat(style, image, target);
    EXPECT_EQ(200, At(image, 0, 0));
    EXPECT_EQ(250, At(image, 1, 0));
}

TEST(DabFlat, WholeImageOf64BitPaintsColourEvenWithSources)
{
    CImage64 image(2, 2);
    image.Fill(TPixel64{0, 0, 0, 0});
    CImageTile64 map(8, 8);
    TDabParam<TPixel64> style = HardStyle(TPixel64{1000, 2000, 3000, 65535}, 65535);
    // On an ordinary dab this map would make the draw move vectors instead of laying down colour;
    // m_whole takes precedence over it.
    style.m_displacementSource = &map;
    TDabTarget target;
    target.m_whole = 1;
    DrawDabFlat(style, image, target);
    const TPixel64 p = image.GetPixel(1, 1);
    EXPECT_EQ(1000, p.m_b);
    EXPECT_EQ(3000, p.m_r);
    EXPECT_EQ(65535, p.m_a);
}

TEST(DabFlat, Radius50SwitchesToTheSimpleRasteriser)
{
    // The two radii sit on either side of the switch, and 50.0 itself already belongs to the
    // simple rasteriser.
    for (double r : {49.99, 50.0}) {
        const TDabTarget target = Target(64.3, 64.6, r, 0, 0, 128, 128);
        const TDabParam<TPixel8> style = HardStyle(TPixel8{255}, 255);
        CImage8 viaEntry = Filled8(128, 128, 0);
        CImage8 full = Filled8(128, 128, 0);
        CImage8 simple = Filled8(128, 128, 0);
        DrawDabFlat(style, viaEntry, target);
        DrawDabFlatFull(style, full, target);
        DrawDabFlatSimple(style, simple, target);
        // The two rasterisers must disagree on this dab, or the next check could not tell which of
        // them the entry had called.
        ASSERT_FALSE(SamePixels(full, simple)) << r;
        EXPECT_TRUE(SamePixels(viaEntry, r < 50.0 ? full : simple)) << r;
    }
}

TEST(DabFlat, NothingForNoRadiusAndRectanglesAreClipped)
{
    CImage8 image = Filled8(8, 8, 0);
    DrawDabFlat(HardStyle(TPixel8{255}, 255, 0), image, Target(4.0, 4.0, 0.0, 0, 0, 8, 8));
    DrawDabFlat(HardStyle(TPixel8{255}, 255, 0), image, Target(4.0, 4.0, -2.0, 0, 0, 8, 8));
    EXPECT_EQ(0, At(image, 4, 4));
    // A rectangle reaching beyond the image paints only the image's pixels.
    DrawDabFlat(HardStyle(TPixel8{255}, 255), image, Target(4.0, 4.0, 3.5, -50, -50, 500, 500));
    // Radius 3.5 went through the full rasteriser and 80 goes through the simple one, so both have
    // to clip the oversized rectangle.
    DrawDabFlat(HardStyle(TPixel8{255}, 255), image, Target(4.0, 4.0, 80.0, -50, -50, 500, 500));
    EXPECT_EQ(255, At(image, 4, 4));
}

// ---- full rasteriser ----

TEST(DabFlatFull, TilesOfOneImagePaintLikeTheWholeImage)
{
    // The right tile sees the centre at a negative, non-integer x: the
    // sub-sample and corner grids must still line up with the left tile's.
    std::vector<uint32_t> table(60);
    // The entries fall from 255 to 19 and are all different, so a pixel that looks up a
    // neighbouring index in one of the tiles gets another factor.
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = 255 - 4 * static_cast<uint32_t>(i);
    // The width of 3 does not divide the tile width of 32: document column 32 is texture column 2,
    // so a tile that counted the texture from its own left edge would differ.
    CImage8 texture = Filled8(3, 5, 0);
    for (int32_t i = 0; i < 15; ++i)
        texture.SetPixel(i % 3, i / 3, TPixel8{static_cast<uint8_t>(100 + 10 * i)});
    for (uint8_t soft : {0, 1}) {
        TDabParam<TPixel8> style = HardStyle(TPixel8{250}, 230, 5);
        style.m_soft = soft;
        TDabTarget target = Target(31.3, 8.2, 9.7, 0, 0, 64, 16);
        target.m_falloff = table.data();
        target.m_texture = &texture;
        target.m_textureStrength = 200;
        CImage8 whole = Filled8(64, 16, 0);
        DrawDabFlat(style, whole, target);
        for (int32_t tile = 0; tile < 2; ++tile) {
            CImage8 part = Filled8(32, 16, 0);
            TDabTarget partTarget = target;
            // The centre stays in document coordinates while the origin moves, so tile 1 sees it
            // at 31.3 - 32 = -0.7.
            partTarget.m_originX = 32 * tile;
            partTarget.m_rectW = 32;
            DrawDabFlat(style, part, partTarget);
            for (int32_t y = 0; y < 16; ++y)
                for (int32_t x = 0; x < 32; ++x)
                    ASSERT_EQ(At(whole, 32 * tile + x, y), At(part, x, y)) << "soft " << int(soft) << " at "
                                                                           << 32 * tile + x << "," << y;
        }
    }
}

// The tile dispatcher hands each dab only its own box; over a box that small
// the sample counts come out per pixel column rather than per row (for grids
// with more sample rows than columns). Every pixel must equal the same dab
// drawn over the whole image, supersampled (radius 3 or less) or not, with
// any grid, coverage rule, rim fade, mask opacity, bell or falloff table, the
// box cut by the image's edge or not.
TEST(DabFlatFull, DabsOverTheirOwnBoxPaintAsOverTheWholeImage)
{
    const int32_t grids[][3] = {{25, 5, 1}, {25, 1, 5}, {16, 4, 1}, {7, 3, 2}, {16, 8, 1}, {5, 1, 1}};
    // The fixed seed gives the same dabs on each run of a build, so the dab number in a failure
    // message can be found again.
    std::mt19937 rng(17);
    auto real = [&rng](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    for (int32_t i = 0; i < 600; ++i) {
        // Halving i gives two successive dabs the same grid, and the parity of i then picks a
        // radius up to 3 or above it, so each grid meets both the supersampled and the larger
        // dabs.
        const int32_t* grid = grids[(i / 2) % 6];
        TDabParam<TPixel16> style = HardStyle(TPixel16{static_cast<uint16_t>(rng() % 65536)}, rng() % 65536, grid[0]);
        style.m_stepX = grid[1];
        style.m_stepY = grid[2];
        style.m_antiAlias = static_cast<uint8_t>(rng() % 4 != 0);
        style.m_soft = static_cast<uint8_t>(rng() % 2);
        style.m_maximum = static_cast<uint8_t>(rng() % 3 == 0);
        style.m_edgeWidth = rng() % 3 == 0 ? static_cast<int32_t>(rng() % 4) : 0;
        // Each fifth dab is centred around the left edge and each seventh around the bottom edge
        // or below it, which makes the image cut their boxes.
        const double x = i % 5 == 0 ? real(-2.0, 2.0) : real(2.0, 14.0);
        const double y = i % 7 == 0 ? real(14.0, 18.0) : real(2.0, 14.0);
        TDabTarget whole = Target(x, y, i % 2 == 0 ? real(0.2, 3.0) : real(3.0, 5.0), 0, 0, 16, 16);
        whole.m_maskOpacity = static_cast<uint8_t>(rng() % 2 == 0 ? 255 : rng() % 256);
        // It is declared outside the condition because whole and own both point into its table
        // until the two draws are done.
        CDabFalloff falloff;
        if (style.m_soft && whole.m_radius > 3.0) {
            falloff.Setup(whole.m_radius, 65535, kFalloffGauss, 1.0);
            whole.m_falloff = reinterpret_cast<const uint32_t*>(falloff.m_table);
        }
        TRect box;
        // A dab without a box in the image leaves nothing to compare.
        if (!GetDabBox(Circle(x, y, whole.m_radius), 16, 16, box))
            continue;
        TDabTarget own = whole;
        own.m_rectX = box.x;
        own.m_rectY = box.y;
        own.m_rectW = box.w;
        own.m_rectH = box.h;
        CImage16 expected(16, 16);
        CImage16 actual(16, 16);
        for (int32_t p = 0; p < 256; ++p) {
            // Both images start from the same random pixel, so blending is compared over many
            // destinations, and a pixel wrongly touched in just one image shows up.
            const TPixel16 v{static_cast<uint16_t>(rng() % 65536)};
            expected.SetPixel(p % 16, p / 16, v);
            actual.SetPixel(p % 16, p / 16, v);
        }
        DrawDabFlat(style, expected, whole);
        DrawDabFlat(style, actual, own);
        for (int32_t p = 0; p < 256; ++p)
            ASSERT_EQ(expected.GetPixel(p % 16, p / 16).m_v, actual.GetPixel(p % 16, p / 16).m_v)
                << "dab " << i << " at " << p % 16 << "," << p / 16;
    }
}

TEST(DabFlatFull, RimPixelsWithoutAntiAliasTakeFullOpacity)
{
    // r = 10 at (64, 64): pixel (73, 67) has two corners inside, (74, 64) none.
    for (uint8_t antiAlias : {0, 1}) {
        CImage8 image = Filled8(128, 128, 0);
        TDabParam<TPixel8> style = HardStyle(TPixel8{200}, 255);
        style.m_antiAlias = antiAlias;
        // The corners of pixel (73, 67) have squared distances 90, 97, 109 and 116 against 100.
        // The nearest corner of (74, 64) has exactly 100, which does not count as inside.
        DrawDabFlat(style, image, Target(64.0, 64.0, 10.0, 0, 0, 128, 128));
        EXPECT_EQ(200, At(image, 64, 64));
        EXPECT_EQ(0, At(image, 74, 64));
        if (antiAlias)
            EXPECT_LT(At(image, 73, 67), 200);
        else
            EXPECT_EQ(200, At(image, 73, 67));
    }
}

TEST(DabFlatFull, SmallDabWithoutAntiAliasRoundsAtHalfCoverage)
{
    // 16 x 16 sub-samples: pixel (4, 3) has 128 inside (coverage 127), pixel
    // (3, 6) 127 inside (coverage 126).
    CImage8 image = Filled8(12, 12, 0);
    TDabParam<TPixel8> style = HardStyle(TPixel8{200}, 255, 16);
    style.m_antiAlias = 0;
    // In units of 1/16 pixel the centre is (86, 87.5) and the radius 35. 128 x 255 / 256 is cut to
    // 127 and 127 x 255 / 256 to 126, so the two pixels sit right at the limit where coverage
    // turns into all or nothing.
    DrawDabFlat(style, image, Target(5.375, 5.46875, 2.1875, 0, 0, 12, 12));
    EXPECT_EQ(200, At(image, 4, 3));
    EXPECT_EQ(0, At(image, 3, 6));
}

TEST(DabFlatFull, EdgeFadeOfASmallDabCoversTheWholeDab)
{
    // r = 2 with edge width 3: the fade is int(r) + 1 = 3 pixels wide, so the
    // pixel next to the centre is faded by (2 - 0.7071) / 4.
    CImage8 faded = Filled8(10, 10, 0);
    CImage8 plain = Filled8(10, 10, 0);
    TDabParam<TPixel8> style = HardStyle(TPixel8{255}, 255);
    DrawDabFlat(style, plain, Target(5.0, 5.0, 2.0, 0, 0, 10, 10));
    style.m_edgeWidth = 3;
    DrawDabFlat(style, faded, Target(5.0, 5.0, 2.0, 0, 0, 10, 10));
    EXPECT_EQ(255, At(plain, 4, 4));
    // (2 - 0.7071) / 4 = 0.3232, and 0.3232 x 255 = 82.4 is cut to 82.
    EXPECT_EQ(82, At(faded, 4, 4));
}

TEST(DabFlatFull, MaximumNeverLowersAndSkipsPixelsAtTheTarget)
{
    // value 200 at opacity 128: the target value is 100.
    CImage8 image = Filled8(3, 1, 0);
    image.SetPixel(0, 0, TPixel8{150});
    image.SetPixel(1, 0, TPixel8{99});
    image.SetPixel(2, 0, TPixel8{100});
    // 200 x 128 / 255 = 100.4 is cut to 100. The three pixels start above, just below and exactly
    // at that value.
    TDabParam<TPixel8> style = HardStyle(TPixel8{200}, 128);
    style.m_maximum = 1;
    DrawDabFlat(style, image, Target(1.5, 0.5, 20.0, 0, 0, 3, 1));
    EXPECT_EQ(150, At(image, 0, 0));
    EXPECT_EQ(100, At(image, 1, 0));
    EXPECT_EQ(100, At(image, 2, 0));
}

TEST(DabFlatFull, MaskScalesAndZeroMaskLeavesThePixel)
{
    CImage8 image = Filled8(3, 1, 0);
    CImage8 mask = Filled8(3, 1, 255);
    mask.SetPixel(0, 0, TPixel8{0});
    // 200 x 128 / 255 gives 100, the same number the mask opacity of 128 has to produce further
    // down.
    mask.SetPixel(1, 0, TPixel8{128});
    TDabTarget target = Target(1.5, 0.5, 20.0, 0, 0, 3, 1);
    target.m_mask = &mask;
    DrawDabFlat(HardStyle(TPixel8{200}, 255), image, target);
    EXPECT_EQ(0, At(image, 0, 0));
    EXPECT_EQ(100, At(image, 1, 0));
    EXPECT_EQ(200, At(image, 2, 0));

    // Without a mask image the mask opacity scales every pixel.
    CImage8 plain = Filled8(1, 1, 0);
    // The rectangle is still three pixels wide here and is clipped to the one-pixel image.
    target.m_mask = nullptr;
    target.m_maskOpacity = 128;
    DrawDabFlat(HardStyle(TPixel8{200}, 255), plain, target);
    EXPECT_EQ(100, At(plain, 0, 0));
}

TEST(DabFlatFull, SoftDabReadsTheTableBySquaredDistance)
{
    // r = 10: index = 40 x d2 / 6400 with d2 from the pixel centre in 1/64 pixel.
    std::vector<uint32_t> table(60);
    // Entry i holds 255 - i, so a painted value reveals the index that was read: 238 means 17.
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = 255 - static_cast<uint32_t>(i);
    CImage8 image = Filled8(128, 1, 0);
    TDabParam<TPixel8> style = HardStyle(TPixel8{255}, 255);
    style.m_soft = 1;
    TDabTarget target = Target(64.0, 0.0, 10.0, 0, 0, 128, 1);
    target.m_falloff = table.data();
    DrawDabFlat(style, image, target);
    // The centre of pixel (70, 0) is (6.5, 0.5) away, so d2 = 42.5 x 64 = 2720 and 40 x 2720 /
    // 6400 = 17.
    EXPECT_EQ(255, At(image, 64, 0)); // d2 = 32: index 0
    EXPECT_EQ(238, At(image, 70, 0)); // d2 = 2720: index 17

    // 16-bit alphas take 16-bit factors.
    std::vector<uint32_t> table16(60, 32768);
    CImage16 image16(1, 1);
    image16.Fill(TPixel16{0});
    TDabParam<TPixel16> style16 = HardStyle(TPixel16{65535}, 65535);
    style16.m_soft = 1;
    TDabTarget target16 = Target(0.5, 0.5, 10.0, 0, 0, 1, 1);
    target16.m_falloff = table16.data();
    DrawDabFlat(style16, image16, target16);
    // The table is constant, so the index does not matter: 65535 x 32768 / 65535 = 32768.
    EXPECT_EQ(32768, image16.GetPixel(0, 0).m_v);
}

TEST(DabFlatFull, SoftSmallDabEvaluatesTheBellPerPixel)
{
    CImage8 image = Filled8(10, 10, 0);
    TDabParam<TPixel8> style = HardStyle(TPixel8{255}, 255);
    style.m_soft = 1;
    // No falloff table is set; at this radius the factor comes from the bell at distance / radius.
    // Pixel (4, 4) lies 0.7071 from the centre, while (2, 2) lies 3.54 away, beyond the radius of
    // 2.
    DrawDabFlat(style, image, Target(5.0, 5.0, 2.0, 0, 0, 10, 10));
    const double dn = 0.70710678118654757 / 2.0;
    EXPECT_EQ(static_cast<uint8_t>(GaussFalloff(dn, 1.0) * 255), At(image, 4, 4));
    EXPECT_EQ(0, At(image, 2, 2)); // centre beyond the radius
}

TEST(DabFlatFull, TextureIsReadAtTheDocumentPosition)
{
    CImage8 texture = Filled8(2, 1, 0);
    // Texel 0 blocks the paint and texel 1 lets all of it through, so the result tells which of
    // them was read.
    texture.SetPixel(1, 0, TPixel8{255});
    for (int32_t originX : {0, 1}) {
        CImage8 image = Filled8(1, 1, 0);
        // The centre moves along with the origin, so both dabs cover the pixel alike and just the
        // texture position differs.
        TDabTarget target = Target(originX + 0.5, 0.5, 10.0, 0, 0, 1, 1, originX, 0);
        target.m_texture = &texture;
        target.m_textureMode = 2;
        target.m_textureStrength = 255;
        DrawDabFlat(HardStyle(TPixel8{200}, 255), image, target);
        EXPECT_EQ(originX == 1 ? 200 : 0, At(image, 0, 0)) << originX;
    }
}

TEST(DabFlatFull, ColourBlendsSourceOver)
{
    CImage32 image(2, 1);
    image.SetPixel(0, 0, TPixel32{0});
    image.SetPixel(1, 0, TPixel32{0xFF000000u});
    DrawDabFlat(HardStyle(TPixel32{0xFF204060u}, 128), image, Target(1.0, 0.5, 20.0, 0, 0, 2, 1));
    // Over a transparent pixel the colour is taken undiluted and the alpha becomes 0x80. Over
    // opaque black each channel is halved, such as 0x20 to 0x10, and the alpha stays full.
    EXPECT_EQ(0x80204060u, image.GetPixel(0, 0).m_v);
    EXPECT_EQ(0xFF102030u, image.GetPixel(1, 0).m_v);
}

// ---- simple rasteriser ----

TEST(DabFlatSimple, IntegerDiscWithAntiAliasedBand)
{
    // r = 60 at (64, 64): f2 = 3600, band 119.
    CImage8 image = Filled8(128, 128, 0);
    // The centre loses its fraction and becomes (64, 64), and w is the squared whole-pixel
    // distance from it. The band of 119 is 3600 - 59 x 59, so pixel 123 in the centre row is just
    // fully covered.
    DrawDabFlat(HardStyle(TPixel8{255}, 255), image, Target(64.7, 64.2, 60.0, 0, 0, 128, 128));
    EXPECT_EQ(255, At(image, 123, 64)); // w = 3481
    EXPECT_EQ(252, At(image, 123, 65)); // w = 3482: 118 x 255 / 119
    EXPECT_EQ(0, At(image, 124, 64));   // w = 3600
}

TEST(DabFlatSimple, WideBandsOf16BitAlphasDoNotOverflow)
{
    // f = 2000, edge width 20: band 83979; the pixel 1982 to the right lies
    // 71676 inside, and 71676 x 65535 does not fit 32 bits.
    CImage16 image(1, 1);
    image.Fill(TPixel16{0});
    TDabParam<TPixel16> style = HardStyle(TPixel16{65535}, 65535);
    style.m_edgeWidth = 20;
    // The origin makes the single pixel document pixel 1982. The band is 21 x 3999 = 83979 and the
    // depth 2000 x 2000 - 1982 x 1982 = 71676; a product cut to 32 bits would give 4790 instead of
    // 55934.
    DrawDabFlat(style, image, Target(0.0, 0.0, 2000.0, 0, 0, 1, 1, 1982, 0));
    EXPECT_EQ(55934, image.GetPixel(0, 0).m_v);
}

TEST(DabFlatSimple, SoftTableIndexAndMask)
{
    std::vector<uint32_t> table(300, 0);
    // The index is 400 / 60, cut to 6. The other entries are zero, so a pixel looked up under
    // another index stays empty.
    table[4 * 100 / 60] = 128; // w = 100 (10 pixels right): index w x 4 / f
    CImage8 image = Filled8(128, 1, 0);
    CImage8 mask = Filled8(128, 1, 255);
    mask.SetPixel(64, 0, TPixel8{0});
    TDabParam<TPixel8> style = HardStyle(TPixel8{255}, 255);
    style.m_soft = 1;
    TDabTarget target = Target(64.0, 0.0, 60.0, 0, 0, 128, 1);
    target.m_falloff = table.data();
    target.m_mask = &mask;
    DrawDabFlat(style, image, target);
    EXPECT_EQ(128, At(image, 74, 0));
    EXPECT_EQ(0, At(image, 64, 0)); // masked
}

// ---- 64-bit colour modes ----

// One fully covered pixel at dab alpha a.
TPixel64 PaintOne(TPixel64 d, TDabParam<TPixel64> style, uint32_t a)
{
    CImage64 image(1, 1);
    image.SetPixel(0, 0, d);
    // This replaces whatever opacity the style came with, so callers can pass 0 there.
    style.m_opacity = static_cast<uint16_t>(a);
    DrawDabFlat(style, image, Target(0.5, 0.5, 10.0, 0, 0, 1, 1));
    return image.GetPixel(0, 0);
}

// One blend to check: d is the pixel before painting, cA the alpha of the dab's colour and a the
// opacity handed to PaintOne. The three flags are copied to the style fields they are named after.
struct TColourCase {
    const char* name;
    uint8_t alphaLerp, maximum, keepAlpha;
    TPixel64 d;
    uint16_t cA;
    uint32_t a;
    TPixel64 expected;
};

TEST(DabFlat64, ColourModes)
{
    // Colour channels 50000 (destination 10000 where not transparent).
    const TColourCase cases[] = {
        {"over into transparent", 0, 0, 0, {0, 0, 0, 0}, 40000, 32768, {50000, 50000, 50000, 20000}},
        {"over general", 0, 0, 0, {10000, 10000, 10000, 30000}, 65535, 40000, {40953, 40953, 40953, 51690}},
        {"over opaque destination", 0, 0, 0, {10000, 10000, 10000, 65535}, 65535, 32768,
         {30000, 30000, 30000, 65535}},
        {"over keeping alpha", 0, 0, 1, {0, 0, 0, 0}, 65535, 32768, {50000, 50000, 50000, 0}},
        {"alpha lerp", 1, 0, 0, {10000, 10000, 10000, 20000}, 60000, 30000, {38109, 38109, 38109, 38310}},
        {"alpha lerp to clear", 1, 0, 0, {10000, 10000, 10000, 65535}, 0, 65535, {10000, 10000, 10000, 0}},
        {"alpha lerp into transparent", 1, 0, 0, {0, 0, 0, 0}, 40000, 32768, {50000, 50000, 50000, 20000}},
        {"maximum raises", 0, 1, 0, {10000, 10000, 10000, 20000}, 65535, 40000, {50000, 50000, 50000, 40000}},
        {"maximum blends", 0, 1, 0, {10000, 10000, 10000, 20000}, 65535, 10000, {24842, 24842, 24842, 20000}},
        {"maximum keeping alpha", 0, 1, 1, {10000, 10000, 10000, 20000}, 65535, 40000,
         {50000, 50000, 50000, 20000}},
    };
    // In the maximum cases the dab alpha is weighed against the destination's 20000: 40000 exceeds
    // it and the colour is replaced, while 10000 does not, so the alpha stays and the colour moves
    // part of the way to 24842.
    for (const TColourCase& c : cases) {
        // The alpha of the colour and the opacity multiply: in the first case 40000 x 32768 /
        // 65535 gives the expected alpha of 20000.
        TDabParam<TPixel64> style = HardStyle(TPixel64{50000, 50000, 50000, c.cA}, 0);
        style.m_alphaLerp = c.alphaLerp;
        style.m_maximum = c.maximum;
        style.m_keepAlpha = c.keepAlpha;
        const TPixel64 p = PaintOne(c.d, style, c.a);
        EXPECT_EQ(c.expected.m_b, p.m_b) << c.name;
        EXPECT_EQ(c.expected.m_g, p.m_g) << c.name;
        EXPECT_EQ(c.expected.m_r, p.m_r) << c.name;
        EXPECT_EQ(c.expected.m_a, p.m_a) << c.name;
    }
}

TEST(DabFlat64, GammaMixesInLinearLight)
{
    // Half of white over opaque black: inverse[(32767 x 0 + 32768 x 65535) / 65535].
    TDabParam<TPixel64> style = HardStyle(TPixel64{65535, 65535, 0, 65535}, 0);
    style.m_gamma = 1;
    const TPixel64 p = PaintOne(TPixel64{0, 0, 0, 65535}, style, 32768);
    const int32_t expected = GetGammaTable().GetInverse16()[32768];
    // A plain mix would give 32768, so this makes sure that the expected value really depends on
    // the gamma table.
    EXPECT_GT(expected, 40000);
    EXPECT_EQ(expected, p.m_b);
    EXPECT_EQ(0, p.m_r); // equal channels stay
    EXPECT_EQ(65535, p.m_a);
}

// ---- clone ----

TEST(DabFlat64, CloneReadsClampedSourcePositions)
{
    CImageTile64 source(8, 8);
    source.SetPixel(7, 3, TPixel64{1111, 2222, 3333, 65535});
    // A row read one too low would land here and return another colour and alpha.
    source.SetPixel(7, 4, TPixel64{4444, 5555, 6666, 40000});
    for (uint8_t keepAlpha : {0, 1}) {
        CImage64 image(1, 1);
        image.SetPixel(0, 0, TPixel64{0, 0, 0, 0});
        TDabParam<TPixel64> style = HardStyle(TPixel64{0, 0, 0, 65535}, 65535);
        style.m_cloneSource = &source;
        style.m_cloneOffsetX = 100; // far beyond the right edge
        style.m_cloneOffsetY = 3;
        // With this flag the colour is still copied but the alpha of the destination, 0 here, is
        // left alone.
        style.m_cloneKeepAlpha = keepAlpha;
        // Document pixel (20, 0), centre (20.9, 0.5): source (20 + 100 - 20, 0 + 3 - 0) clamps to (7, 3).
        DrawDabFlat(style, image, Target(20.9, 0.5, 10.0, 0, 0, 1, 1, 20, 0));
        const TPixel64 p = image.GetPixel(0, 0);
        EXPECT_EQ(1111, p.m_b);
        EXPECT_EQ(3333, p.m_r);
        EXPECT_EQ(keepAlpha ? 0 : 65535, p.m_a);
    }
}

// ---- displacement ----

// A map pixel holding the 16.16 vector (dx, dy).
TPixel64 Vector(int32_t dx, int32_t dy)
{
    // Blue and green hold the low and high half of x, red and alpha those of y. The unsigned form
    // keeps negative numbers intact: -500 is 0xFFFFFE0C, stored as red 0xFE0C and alpha 0xFFFF.
    const uint32_t x = static_cast<uint32_t>(dx);
    const uint32_t y = static_cast<uint32_t>(dy);
    return TPixel64{static_cast<uint16_t>(x), static_cast<uint16_t>(x >> 16), static_cast<uint16_t>(y),
                    static_cast<uint16_t>(y >> 16)};
}

int32_t VectorX(const TPixel64& p)
{
    // The high half is widened to unsigned before the shift, as a negative vector would otherwise
    // shift a bit into the sign of an int.
    return static_cast<int32_t>(static_cast<uint32_t>(p.m_g) << 16 | p.m_b);
}

int32_t VectorY(const TPixel64& p)
{
    return static_cast<int32_t>(static_cast<uint32_t>(p.m_a) << 16 | p.m_r);
}

// Moves the vector (1000, -500) of document pixel (10, 0) with a full alpha.
TPixel64 Displace(const CImageTile64& map, uint32_t mode, int32_t strength, double cx, double r,
                  double directionX = 0.0)
{
    CImage64 image(1, 1);
    image.SetPixel(0, 0, Vector(1000, -500));
    // The colour is left empty because the new pixel value is computed from the map.
    TDabParam<TPixel64> style = HardStyle(TPixel64{}, 65535);
    style.m_displacementSource = &map;
    style.m_displacementMode = mode;
    style.m_strength = strength;
    style.m_directionX = directionX;
    DrawDabFlat(style, image, Target(cx, 0.5, r, 0, 0, 1, 1, 10, 0));
    return image.GetPixel(0, 0);
}

TEST(DabFlat64, PullDivisorsAtStrengths0And100)
{
    // Centre 20: the pull reads (10 + 10 x 12 / 10, 0) = (22, 0).
    CImageTile64 map(32, 4);
    map.SetPixel(22, 0, Vector(3 * 65536, 2 * 65536));
    const TPixel64 weak = Displace(map, 0, 0, 20.5, 20.0);
    EXPECT_EQ(16712, VectorX(weak)); // 1000 + (25 x 65536 - 10 x 65536 - 1000) x 65535 / 4096000
    // -500 + (2 x 65536 + 500) x 65535 / 4096000, cut to 1605.
    EXPECT_EQ(1605, VectorY(weak));
    // The divisor shrinks to 128000, a 32nd of the one at strength 0, so x moves by 502796 instead
    // of 15712.
    const TPixel64 strong = Displace(map, 0, 100, 20.5, 20.0);
    EXPECT_EQ(503796, VectorX(strong)); // the same over 4096000 - 1984 x 2000
}

TEST(DabFlat64, PushShiftAndTwistPickTheirSourcePoints)
{
    // 64 bits are needed below: a distance of ten pixels in 16.16 times 65535 is far beyond 32
    // bits.
    const int64_t a = 65535;
    struct TCase {
        const char* name;
        uint32_t mode;
        double cx, r, directionX;
        int32_t px, py; // the source point
        int64_t divisor;
    };
    const TCase cases[] = {
        // Push from centre 20: (10 - 10 x 12 / 10, 0) = (-2, 0) lies outside: vector 0.
        {"push", 1, 20.5, 20.0, 0.0, -2, 0, 5 * 4096000},
        // Shift along (1, 0): two pixels back; divisor 5 x 4096000 / 20.
        {"shift", 2, 10.5, 20.0, 1.0, 8, 0, 5 * 4096000 / 20},
        // Shift under a radius below 1 (still covering the pixel) divides by 1.
        {"shift small", 2, 10.5, 0.9, 1.0, 8, 0, 5 * 4096000},
        // Twist about centre 0: u = 10, v = 0.
        {"twist +", 4, 0.5, 20.0, 0.0, 8, 4, 4096000},
        {"twist -", 3, 0.5, 20.0, 0.0, 8, -4, 4096000},
    };
    for (const TCase& c : cases) {
        CImageTile64 map(32, 8);
        map.SetPixel(c.px, c.py, Vector(65536, 65536));
        // A source point outside the map, as in "push" and "twist -", adds no vector of its own,
        // but its position still enters the formula.
        const int64_t s = c.px >= 0 && c.py >= 0 ? 65536 : 0;
        const TPixel64 p = Displace(map, c.mode, 0, c.cx, c.r, c.directionX);
        // For "shift" this is 1000 + (9 x 65536 - 10 x 65536 - 1000) x 65535 / 1024000 = 1000 -
        // 4258 = -3258; the division cuts toward zero.
        const int64_t expectedX = 1000 + ((s + c.px * 65536LL) - (10 * 65536LL + 1000)) * a / c.divisor;
        const int64_t expectedY = -500 + ((s + c.py * 65536LL) - (0 + -500)) * a / c.divisor;
        EXPECT_EQ(expectedX, VectorX(p)) << c.name;
        EXPECT_EQ(expectedY, VectorY(p)) << c.name;
    }
}

TEST(DabFlat64, UnknownDisplacementModeLeavesTheMap)
{
    CImageTile64 map(32, 4);
    // The tests above use modes 0 to 4; 5 is none of them, so the pixel must keep the vector
    // Displace put in.
    const TPixel64 p = Displace(map, 5, 0, 20.5, 20.0);
    EXPECT_EQ(1000, VectorX(p));
    EXPECT_EQ(-500, VectorY(p));
}

// ---- opacity scaling ----

TEST(DabFlat, ScaleByDabOpacityRoundsPerFormat)
{
    EXPECT_EQ(100, ScaleByDabOpacity(TPixel8{200}, HardStyle(TPixel8{0}, 128)).m_v);
    EXPECT_EQ(20000, ScaleByDabOpacity(TPixel16{40000}, HardStyle(TPixel16{0}, 32768)).m_v);
    // In the colour formats the alpha alone is scaled, 0xFF to 0x80, and the colour channels come
    // through unchanged.
    EXPECT_EQ(0x80123456u, ScaleByDabOpacity(TPixel32{0xFF123456u}, HardStyle(TPixel32{0}, 128)).m_v);
    const TPixel64 p = ScaleByDabOpacity(TPixel64{1, 2, 3, 40000}, HardStyle(TPixel64{}, 32768));
    EXPECT_EQ(1, p.m_b);
    EXPECT_EQ(3, p.m_r);
    EXPECT_EQ(20000, p.m_a);
}

} // namespace
} // namespace vask
