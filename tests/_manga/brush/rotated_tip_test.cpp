/*
 * Stamps small tips, turned, scaled and mirrored, into tiled images and reads back what the
 * painter was given. The painters here overwrite the pixel with the alpha and count their calls in
 * a shared counter, so the effects of mask, texture, falloff and level mixing show up as plain
 * numbers, and visited pixels can be told from skipped ones. A test that checks the count must set
 * it to 0 first. StampRotatedTip mixes two levels by a weight, and the BltScaled functions are
 * tested with colour levels as well.
 */
#include "_manga/brush/rotated_tip.h"

#include "_manga/pixel/dab_falloff.h"
#include "tests/support/tile_count.h"

#include <gtest/gtest.h>

#include <vector>

namespace vask {
namespace {

// Painters that store the alpha they receive, so the tests read it back.
int32_t g_tipPainterCalls = 0;

void StoreTipAlpha16(TPixel16* pixel, TPixel16, uint16_t alpha)
{
    // Counting tells a pixel painted with alpha 0 from one that was not visited. The alpha
    // replaces the old value instead of blending with it, so the image shows the last one
    // received.
    ++g_tipPainterCalls;
    pixel->m_v = alpha;
}

void StoreTipAlpha64(TPixel64* pixel, TPixel64 colour, uint16_t alpha)
{
    ++g_tipPainterCalls;
    *pixel = colour;
    pixel->m_a = alpha;
}

CImage8 MakeTip(int32_t w, int32_t h, uint8_t value)
{
    CImage8 tip(w, h);
    tip.Fill(TPixel8{value});
    return tip;
}

TPaintContext16 FullContext16()
{
    TPaintContext16 ctx;
    // At full opacity a lower alpha can only come from the tip, mask, texture, falloff or
    // rounding.
    ctx.m_opacity = 65535;
    return ctx;
}

TEST(ApplyTextureToAlphaTest, ModesOnTheSixteenBitScale)
{
    struct TCase {
        uint32_t m_alpha;
        uint8_t m_texture;
        int32_t m_mode;
        uint32_t m_strength;
        uint32_t m_expected;
    };
    // Mode 2 multiplies: 65535 * 128 / 255 is 32896, less 1 for rounding. Mode 1 subtracts what
    // the texture lacks to 255, scaled by the strength: a texture of 0 at strength 128 takes 128 *
    // 257. Taking 65535 from 1000 must stop at 0, as the unsigned alpha would otherwise wrap to a
    // huge value.
    const TCase cases[] = {
        {65535, 0, 0, 0, 65534},     // strength 0 keeps the alpha up to rounding
        {65535, 128, 2, 255, 32895}, // alpha x 128 / 255
        {40000, 255, 1, 255, 40000}, // a full texture subtracts nothing
        {65535, 0, 1, 255, 0},       // an empty one all of it
        {1000, 0, 1, 255, 0},
        {65535, 0, 1, 128, 65535 - 128 * 257},
        {30000, 7, 3, 200, 30000}, // other modes leave the alpha
    };
    for (const TCase& c : cases) {
        // A copy, because ApplyTextureToAlpha changes its argument in place and the message needs
        // the input.
        uint32_t alpha = c.m_alpha;
        ApplyTextureToAlpha(alpha, c.m_texture, c.m_mode, c.m_strength);
        EXPECT_EQ(alpha, c.m_expected) << c.m_alpha << " " << int(c.m_texture) << " mode " << c.m_mode;
    }
}

TEST(StampRotatedTipTest, FullTipPixelReachesThePainterAtFullAlphaLessOne)
{
    const CImage8 tip = MakeTip(8, 8, 255);
    const CImage8 half = MakeTip(4, 4, 255);
    CImageTile16 target(256, 256);
    TPaintContext16 ctx = FullContext16();
    StampRotatedTip(ctx, target, 64.5, 64.5, 1.0, 0.0, tip, half, 0.0, 0, nullptr, 0, 0, StoreTipAlpha16);
    EXPECT_EQ(target.GetPixel(64, 64).m_v, 65534);
    EXPECT_EQ(target.GetPixel(61, 61).m_v, 65534);
    EXPECT_EQ(target.GetPixel(56, 64).m_v, 0);
    // The stamp writes these into the context: 64.5 - 4 and 64.5 + 4 without their fractions, with
    // 4 being half the tip's side.
    EXPECT_EQ(ctx.m_spanX, 60);
    EXPECT_EQ(ctx.m_spanY, 68);
}

// The stamps of the row-range test: angles, scales, mirrors and mip weights
// around a sub-pixel centre, with odd level sizes.
struct TStampCase {
    double m_angle;
    double m_scale;
    int32_t m_mirror;
    double m_weight;
};
// The recorded hashes are matched to these by index, so a case may only be added, moved or changed
// together with its hash. Angles are in radians; 3.1416 and 1.5708 are just off a half and a
// quarter turn.
const TStampCase kStampCases[] = {
    {0.0, 1.0, 0, 0.0},  {0.3, 0.7, 0, 0.6},   {1.2, 1.6, 1, 0.0},   {2.5, 0.45, 2, 0.9}, {-0.8, 2.3, 0, 0.2},
    {3.1416, 1.0, 1, 0.5}, {1.5708, 0.9, 2, 0.0}, {4.0, 3.7, 0, 1.0}, {0.01, 5.0, 1, 0.3},
};

// A tip with no zero pixel, so every pixel it reaches is painted.
CImage8 MakeRampTip(int32_t w, int32_t h)
{
    CImage8 tip(w, h);
    for (int32_t y = 0; y < h; ++y) {
        // The remainder is at most 254, so adding 1 gives 1 .. 255: no zero, and no overflow of
        // the byte. Pixel (0, 0) is 1 and pixel (8, 6) is 842 % 255 + 1 = 78.
        for (int32_t x = 0; x < w; ++x)
            tip.SetPixel(x, y, TPixel8{static_cast<uint8_t>(1 + (x * 37 + y * 91) % 255)});
    }
    return tip;
}

// FNV-1a of the stamped image's pixels and the painter's call count.
uint64_t HashStamp(const TStampCase& c)
{
    // Half of 9 x 7 rounded up is 5 x 4, so the two levels do not line up exactly and errors in
    // mapping one to the other change the hash.
    const CImage8 level = MakeRampTip(9, 7);
    const CImage8 half = MakeRampTip(5, 4);
    CImageTile16 target(64, 64);
    TPaintContext16 ctx;
    ctx.m_opacity = 65535;
    // The count goes into the hash, so calls left over from an earlier stamp would change it.
    g_tipPainterCalls = 0;
    StampRotatedTip(ctx, target, 31.3, 29.8, c.m_scale, c.m_angle, level, half, c.m_weight, c.m_mirror, nullptr, 0, 0,
                    StoreTipAlpha16);
    // With the count mixed in, a pixel painted twice with the same alpha is noticed too, although
    // the image would look the same.
    uint64_t hash = 1469598103934665603ull ^ static_cast<uint64_t>(g_tipPainterCalls);
    for (int32_t y = 0; y < 64; ++y) {
        for (int32_t x = 0; x < 64; ++x) {
            // The whole 16-bit value goes in at once, not byte by byte. This and the row order are
            // part of the recorded numbers; changing either would invalidate them all.
            hash ^= target.GetPixel(x, y).m_v;
            hash *= 1099511628211ull;
        }
    }
    return hash;
}

// Each row walks only the pixels some level reads: the images and painter
// calls of the walk over the whole rotated box, recorded.
TEST(StampRotatedTipTest, RowRangesPaintWhatTheWholeBoxPainted)
{
    const uint64_t expected[] = {
        0x8665ec56f19e0512ull, 0x86adb78dc46b953bull, 0xaa628812c3eb721bull, 0xf6f304e8b0d4294cull,
        0x8da86cc3d4b16cc6ull, 0x687fbd5eb2670033ull, 0xe6d1d86d3f1a55e6ull, 0x9c9cd1e23d0f2201ull,
        0x8a0a687818168a54ull,
    };
    // The loop runs over the hashes and indexes the cases: with fewer cases it would read past
    // their end, and with more it would leave some unchecked.
    static_assert(sizeof expected / sizeof expected[0] == sizeof kStampCases / sizeof kStampCases[0], "one a case");
    for (size_t i = 0; i < sizeof expected / sizeof expected[0]; ++i)
        EXPECT_EQ(HashStamp(kStampCases[i]), expected[i]) << "case " << i;
}

TEST(StampRotatedTipTest, NoOrNegativeOrNonFiniteScaleDrawsNothing)
{
    const CImage8 tip = MakeTip(8, 8, 255);
    CImageTile16 target(256, 256);
    TPaintContext16 ctx = FullContext16();
    g_tipPainterCalls = 0;
    // NaN needs its own case, since a test such as scale <= 0 is false for it. The centre and the
    // angle get one below for the same reason.
    for (double scale : {0.0, -2.0, std::nan("")})
        StampRotatedTip(ctx, target, 64, 64, scale, 0.0, tip, tip, 0.0, 0, nullptr, 0, 0, StoreTipAlpha16);
    StampRotatedTip(ctx, target, std::nan(""), 64, 1.0, 0.0, tip, tip, 0.0, 0, nullptr, 0, 0, StoreTipAlpha16);
    StampRotatedTip(ctx, target, 64, 64, 1.0, std::nan(""), tip, tip, 0.0, 0, nullptr, 0, 0, StoreTipAlpha16);
    // Nor does a scale near 0, whose steps would leave the fixed-point range.
    for (int32_t mirror = 0; mirror <= 2; ++mirror)
        StampRotatedTip(ctx, target, 64, 64, 1e-16, 0.3, tip, tip, 0.5, mirror, nullptr, 0, 0, StoreTipAlpha16);
    EXPECT_EQ(g_tipPainterCalls, 0);
    // A stamp that draws nothing must not create tiles either, as these would take memory for an
    // empty area.
    EXPECT_EQ(CountPresentTiles(target), 0);
}

TEST(StampRotatedTipTest, MipWeightChoosesBetweenTheTwoLevels)
{
    const CImage8 full = MakeTip(8, 8, 255);
    const CImage8 empty = MakeTip(4, 4, 0);
    TPaintContext16 ctx = FullContext16();
    CImageTile16 halfOnly(256, 256);
    // Weight 1 reads the second level alone. That one is all zero, so the pixels are skipped
    // before a tile is created; with the levels swapped the same weight paints at full alpha.
    StampRotatedTip(ctx, halfOnly, 64.5, 64.5, 1.0, 0.0, full, empty, 1.0, 0, nullptr, 0, 0, StoreTipAlpha16);
    EXPECT_EQ(CountPresentTiles(halfOnly), 0);
    CImageTile16 fullOnly(256, 256);
    StampRotatedTip(ctx, fullOnly, 64.5, 64.5, 1.0, 0.0, empty, full, 1.0, 0, nullptr, 0, 0, StoreTipAlpha16);
    EXPECT_EQ(fullOnly.GetPixel(64, 64).m_v, 65534);
}

TEST(StampRotatedTipTest, MirroringFlipsTheTip)
{
    CImage8 tip(8, 8);
    tip.Fill(TPixel8{0});
    // Only columns on the left are bright, so a left-right flip moves them from x = 62 to x = 67,
    // while an up-down flip leaves them in place.
    for (int32_t y = 0; y < 8; ++y)
        tip.BlendHLine(0, 2, y, TPixel8{255}, 255);
    TPaintContext16 ctx = FullContext16();
    CImageTile16 plain(256, 256);
    StampRotatedTip(ctx, plain, 64.5, 64.5, 1.0, 0.0, tip, tip, 0.0, 0, nullptr, 0, 0, StoreTipAlpha16);
    CImageTile16 mirrored(256, 256);
    StampRotatedTip(ctx, mirrored, 64.5, 64.5, 1.0, 0.0, tip, tip, 0.0, 1, nullptr, 0, 0, StoreTipAlpha16);
    EXPECT_EQ(plain.GetPixel(62, 64).m_v, 65534);
    EXPECT_EQ(plain.GetPixel(67, 64).m_v, 0);
    EXPECT_EQ(mirrored.GetPixel(67, 64).m_v, 65534);
    EXPECT_EQ(mirrored.GetPixel(62, 64).m_v, 0);
    // Mirrored vertically the bright columns stay where they were.
    CImageTile16 flipped(256, 256);
    StampRotatedTip(ctx, flipped, 64.5, 64.5, 1.0, 0.0, tip, tip, 0.0, 2, nullptr, 0, 0, StoreTipAlpha16);
    EXPECT_EQ(flipped.GetPixel(62, 64).m_v, 65534);
    EXPECT_EQ(flipped.GetPixel(67, 64).m_v, 0);
}

TEST(StampRotatedTipTest, MaskOfZeroStillCallsThePainterOnACreatedTile)
{
    const CImage8 tip = MakeTip(8, 8, 255);
    CImageTile8 mask(256, 256);
    mask.Fill(TPixel8{255});
    mask.SetPixel(74, 74, TPixel8{0});
    mask.SetPixel(75, 74, TPixel8{128});
    TPaintContext16 ctx = FullContext16();
    CImageTile16 target(256, 256);
    // Filled with 7, so that a 0 read back later proves the painter wrote it; on an empty image a
    // skipped pixel would read the same.
    target.Fill(TPixel16{7});
    g_tipPainterCalls = 0;
    // The mask is read at (x + 10, y + 10).
    StampRotatedTip(ctx, target, 64.5, 64.5, 1.0, 0.0, tip, tip, 0.0, 0, &mask, 10, 10, StoreTipAlpha16);
    // 8 x 8 of the 9 x 9 rectangle's samples are not 0.
    EXPECT_EQ(g_tipPainterCalls, 64);
    EXPECT_EQ(target.GetPixel(64, 64).m_v, 0);
    // The mask value 128 at (75, 74) belongs to this pixel: 65534 * 128 / 255 = 32895, with the
    // fraction dropped.
    EXPECT_EQ(target.GetPixel(65, 64).m_v, 32895);
    EXPECT_EQ(target.GetPixel(63, 64).m_v, 65534);
    // A negative offset that leaves the mask gives alpha 0.
    CImageTile16 outside(256, 256);
    // The offset is unsigned, so -100 becomes 2^32 - 100. Added to x = 64 it wraps to the pattern
    // of -36, which lies left of the mask and counts as 0. The painter still runs, so the tile is
    // created.
    StampRotatedTip(ctx, outside, 64.5, 64.5, 1.0, 0.0, tip, tip, 0.0, 0, &mask, static_cast<uint32_t>(-100), 0,
                    StoreTipAlpha16);
    EXPECT_EQ(CountPresentTiles(outside), 1);
    EXPECT_EQ(outside.GetPixel(64, 64).m_v, 0);
}

TEST(StampRotatedTipTest, FalloffReachesZeroAtItsRadiusAndTextureFollowsIt)
{
    const CImage8 tip = MakeTip(8, 8, 255);
    CDabFalloff falloff;
    falloff.m_exponent = 1.0;
    TPaintContext16 ctx = FullContext16();
    ctx.m_profile = &falloff;
    CImageTile16 target(256, 256);
    // The 9 would remain where the painter is not called, so the 0 at the radius was written and
    // not skipped.
    target.Fill(TPixel16{9});
    StampRotatedTip(ctx, target, 64.5, 64.5, 1.0, 0.0, tip, tip, 0.0, 0, nullptr, 0, 0, StoreTipAlpha16);
    // Radius int(sqrt(4^2 + 4^2)) = 5: pixel (67, 68) lies at distance 5.
    EXPECT_EQ(target.GetPixel(67, 68).m_v, 0);
    EXPECT_EQ(target.GetPixel(64, 64).m_v, 65534);
    // One pixel from the centre at radius 5 is 0.2 of the way out. Pixel (67, 67) is at about
    // 4.24, still inside, so it keeps some alpha.
    EXPECT_EQ(target.GetPixel(65, 64).m_v, static_cast<uint16_t>(GaussFalloff(0.2, 1.0) * 65534));
    EXPECT_GT(target.GetPixel(67, 67).m_v, 0);
    // A texture of 0 in mode 1 at full strength takes everything, before or after.
    CImage8 texture = MakeTip(4, 4, 0);
    ctx.m_texture = &texture;
    ctx.m_textureMode = 1;
    ctx.m_textureStrength = 255;
    // Subtracting everything gives 0 in either order: the falloff scales a 0, or the texture
    // empties what the falloff left.
    for (bool first : {true, false}) {
        ctx.m_textureFirst = first;
        CImageTile16 textured(256, 256);
        StampRotatedTip(ctx, textured, 64.5, 64.5, 1.0, 0.0, tip, tip, 0.0, 0, nullptr, 0, 0, StoreTipAlpha16);
        EXPECT_EQ(textured.GetPixel(64, 64).m_v, 0);
    }
}

TEST(StampRotatedTipTest, DabLeftOfTheImageTakesColumnZeroWithoutPainting)
{
    const CImage8 tip = MakeTip(16, 16, 255);
    TPaintContext64 ctx;
    ctx.m_opacity = 65535;
    ctx.m_color = TPixel64{1, 2, 3, 4};
    CImageTile64 target(256, 256);
    g_tipPainterCalls = 0;
    // A tip 16 wide centred at -10 ends at x = -2, left of the image. The range is held to column
    // 0, which creates the first tile, but no tip sample falls there, so the painter is not
    // called.
    StampRotatedTip(ctx, target, -10.0, 50.0, 1.0, 0.0, tip, tip, 0.0, 0, nullptr, 0, 0, StoreTipAlpha64);
    EXPECT_EQ(g_tipPainterCalls, 0);
    EXPECT_EQ(CountPresentTiles(target), 1);
    EXPECT_NE(target.m_tiles[0], nullptr);
    EXPECT_EQ(target.GetPixel(0, 50).m_a, 0);
    // Rotated by a quarter turn the 64-bit stamp paints the colour.
    StampRotatedTip(ctx, target, 100.0, 50.0, 2.0, 1.5707963267948966, tip, tip, 0.0, 0, nullptr, 0, 0,
                    StoreTipAlpha64);
    // Red is the third field of TPixel64, hence 3. The 4 given as the colour's alpha is replaced
    // by the alpha the stamp worked out.
    EXPECT_EQ(target.GetPixel(100, 50).m_r, 3);
    EXPECT_EQ(target.GetPixel(100, 50).m_a, 65534);
}

// A 4 x 2 colour tip: left half opaque red, right half opaque blue.
CImage32 MakeColourTip()
{
    CImage32 tip(4, 2);
    for (int32_t y = 0; y < 2; ++y) {
        for (int32_t x = 0; x < 4; ++x)
            tip.SetPixel(x, y, TPixel32{x < 2 ? 0xFFFF0000u : 0xFF0000FFu});
    }
    return tip;
}

TEST(BltScaledToTilesTest, ColourLevelPaintsTheWidenedSampleAtTheOpacity)
{
    const CImage32 tip = MakeColourTip();
    TPaintContext64 ctx;
    ctx.m_opacity = 40000;
    for (int32_t mirror : {0, 1}) {
        CImageTile64 target(256, 256);
        g_tipPainterCalls = 0;
        // At scale 4 the 4 x 2 tip covers 16 x 8 pixels round (20, 30), so x = 13 falls in the red
        // half, x = 26 in the blue one, and y = 50 is well outside. A channel of 0xFF widens to
        // 255 * 257 = 65535, and the opaque pixel gets the opacity of 40000 unchanged.
        BltScaledToTiles(ctx, target, 20.0, 30.0, 4.0, 0.0, tip, mirror, nullptr, 0, 0, StoreTipAlpha64);
        EXPECT_GT(g_tipPainterCalls, 0);
        // The mirrored tip is read one source pixel further along (four pixels here).
        const TPixel64 left = target.GetPixel(mirror == 0 ? 13 : 17, 30);
        const TPixel64 right = target.GetPixel(mirror == 0 ? 26 : 28, 30);
        EXPECT_EQ(left.m_a, 40000);
        EXPECT_EQ(mirror == 0 ? left.m_r : left.m_b, 65535) << mirror;
        EXPECT_EQ(mirror == 0 ? right.m_b : right.m_r, 65535) << mirror;
        EXPECT_EQ(target.GetPixel(20, 50).m_a, 0);
    }
    // Transparent samples are skipped; scale 0 draws nothing.
    CImage32 clear(4, 4);
    clear.Fill(TPixel32{0});
    CImageTile64 target(256, 256);
    g_tipPainterCalls = 0;
    BltScaledToTiles(ctx, target, 20.0, 30.0, 2.0, 0.3, clear, 0, nullptr, 0, 0, StoreTipAlpha64);
    BltScaledToTiles(ctx, target, 20.0, 30.0, 0.0, 0.0, tip, 0, nullptr, 0, 0, StoreTipAlpha64);
    EXPECT_EQ(g_tipPainterCalls, 0);
}

TEST(BltScaledToTilesTest, InkLevelIsTheStampWithoutASecondLevel)
{
    CImage8 tip(9, 7);
    for (int32_t y = 0; y < 7; ++y) {
        for (int32_t x = 0; x < 9; ++x)
            tip.SetPixel(x, y, TPixel8{static_cast<uint8_t>(x * 25 + y * 5)});
    }
    TPaintContext16 ctx = FullContext16();
    CImageTile16 stamped(256, 256);
    CImageTile16 blitted(256, 256);
    // The same tip serves as both levels at weight 0, so the second level adds nothing and the
    // result must equal the single-level call. Angle, scale and mirror are all in use, so both
    // calls have to map pixels alike.
    StampRotatedTip(ctx, stamped, 60.3, 70.8, 3.3, 0.6, tip, tip, 0.0, 2, nullptr, 0, 0, StoreTipAlpha16);
    BltScaledToTiles(ctx, blitted, 60.3, 70.8, 3.3, 0.6, tip, 2, nullptr, 0, 0, StoreTipAlpha16);
    // Half the tip's diagonal is 3.3 * hypot(4.5, 3.5), about 18.8 pixels, so this 42 x 42 area
    // holds the whole stamp. ASSERT ends the test at the first difference instead of reporting
    // hundreds.
    for (int32_t y = 50; y < 92; ++y) {
        for (int32_t x = 40; x < 82; ++x)
            ASSERT_EQ(stamped.GetPixel(x, y).m_v, blitted.GetPixel(x, y).m_v) << x << " " << y;
    }
}

TEST(BltScaledToTilesTest, TwoLevelsMixChannelByChannel)
{
    CImage32 large(8, 8);
    large.Fill(TPixel32{0xFFFF0000u});
    CImage32 half(4, 4);
    half.Fill(TPixel32{0xFF0000FFu});
    TPaintContext64 ctx;
    ctx.m_opacity = 65535;
    // The weight is the share of the second, blue level. Half of 255 is not whole, so at 0.5 red
    // keeps 128 and blue gets 127, which still add up to 255; the factor 257 widens them to 16
    // bits.
    const struct {
        double m_weight;
        uint16_t m_red;
        uint16_t m_blue;
    } cases[] = {{0.0, 65535, 0}, {1.0, 0, 65535}, {0.5, 128 * 257, 127 * 257}};
    for (const auto& c : cases) {
        CImageTile64 target(128, 128);
        BltScaledToTiles2(ctx, target, 40.0, 40.0, 1.0, 0.0, large, half, c.m_weight, 0, nullptr, 0, 0,
                          StoreTipAlpha64);
        const TPixel64 centre = target.GetPixel(40, 40);
        EXPECT_EQ(centre.m_r, c.m_red) << c.m_weight;
        EXPECT_EQ(centre.m_b, c.m_blue) << c.m_weight;
    }
}

} // namespace
} // namespace vask
