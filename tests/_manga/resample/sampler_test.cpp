/*
 * Holds the point samplers of flat and tiled images to fixed numbers: bilinear, bicubic,
 * curve-blended and wrap-around, from 1 to 64 bits a pixel. Positions go in as 16.16 fixed point,
 * where the high half picks a pixel and the byte below it is the blending fraction, so a test
 * chooses its weights through the position it passes. Where a flat and a tiled image hold the same
 * pixels, both must give the same result, within one for the 8-bit bicubic step. Several tests
 * preset the output, because a sampler that returns false must still overwrite it with 0. Each
 * test builds its own images and depends on no other.
 */
#include "_manga/resample/sampler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace vask {
namespace {

// 16.16 position of a value in pixels.
int32_t Fx(double v)
{
    // The cast truncates towards zero: halves and quarters are exact, but 0.3 becomes 19660 (from
    // 19660.8). The argument must stay within 32768 pixels either way, or the product no longer
    // fits an int32_t.
    return static_cast<int32_t>(v * 65536);
}

// A 2 x 1 wide row "left, right" repeated over h rows of each 8-bit kind.
void FillColumns(CImage8& img, uint8_t left, uint8_t right)
{
    // Column 0 gets left and every other column gets right, so an image 3 wide reads left, right,
    // right.
    for (int32_t y = 0; y < img.m_height; ++y)
        for (int32_t x = 0; x < img.m_width; ++x)
            img.SetPixel(x, y, TPixel8{x == 0 ? left : right});
}

// An overload for the tiled kind, so that a typed test can call FillColumns on whichever image
// type it was given.
void FillColumns(CImageTile8& img, uint8_t left, uint8_t right)
{
    for (int32_t y = 0; y < img.m_height; ++y)
        for (int32_t x = 0; x < img.m_width; ++x)
            img.SetPixel(x, y, TPixel8{x == 0 ? left : right});
}

// The fixture is empty; it exists so that each typed test body runs once per type in TImages8,
// with that type as TypeParam.
template <class TImage>
class Bilinear8Test : public ::testing::Test {
};
typedef ::testing::Types<CImage8, CImageTile8> TImages8;
TYPED_TEST_SUITE(Bilinear8Test, TImages8);

TYPED_TEST(Bilinear8Test, WeightsOfFixedFractions)
{
    TypeParam img(2, 2);
    FillColumns(img, 0, 255);
    struct Case {
        int32_t x;
        uint8_t expected;
    } cases[] = {
        {0x0000, 0}, // fx 0: the left pixel
        {0x8000, 128}, // fx 128: w0 = 127, w1 = 128
        {0xFF00, 255}, // fx 255: the right pixel in full
        {0xFFFF, 255}, // the low fraction byte changes nothing
        {0x4000, 64},
    };
    // With y = 0 the lower row has no weight, so w1 is the fraction byte itself. For 0x4000 that
    // is 64: 64 x 255 = 16320, and (16321 + (16321 >> 8)) >> 8 = 64.
    for (const Case& c : cases) {
        // The 7 is none of the expected values, so a sampler that leaves the output alone fails
        // here.
        TPixel8 out{7};
        EXPECT_TRUE(SampleBilinear(img, c.x, 0, &out));
        EXPECT_EQ(c.expected, out.m_v) << c.x;
    }
}

TYPED_TEST(Bilinear8Test, RangeFadesOverTheOnePixelBorder)
{
    TypeParam img(3, 2);
    FillColumns(img, 200, 200);
    TPixel8 out{7};
    EXPECT_TRUE(SampleBilinear(img, Fx(-1.0), 0, &out));
    EXPECT_EQ(0, out.m_v); // fx 0 of column -1, which reads 0
    // Column -1 reads 0 and column 0 has weight 128: 128 x 200 / 255 = 100. At 2.5 below the pixel
    // inside has weight 127 instead, which gives 99, so the two borders are not mirror images.
    EXPECT_TRUE(SampleBilinear(img, Fx(-0.5), 0, &out));
    EXPECT_EQ(100, out.m_v);
    // One 65536th of a pixel further left lies outside the range: the call returns false but still
    // writes 0. The range is closed at -1.0 and open at the width, where 3.0 is already outside.
    EXPECT_FALSE(SampleBilinear(img, Fx(-1.0) - 1, 0, &out));
    EXPECT_EQ(0, out.m_v);
    out.m_v = 7;
    EXPECT_TRUE(SampleBilinear(img, Fx(2.5), 0, &out)); // ix = width - 1: right column reads 0
    EXPECT_EQ(99, out.m_v);
    EXPECT_FALSE(SampleBilinear(img, Fx(3.0), 0, &out));
    EXPECT_EQ(0, out.m_v);
    out.m_v = 7;
    EXPECT_FALSE(SampleBilinear(img, 0, Fx(2.0), &out));
    EXPECT_EQ(0, out.m_v);
}

TEST(SampleBilinear, Tiled8AcrossATileEdgeMeetsTheAbsentTilesValue)
{
    CImageTile8 img(256, 256);
    img.Fill(TPixel8{40});
    img.SetPixel(127, 127, TPixel8{240});
    // Writing one pixel gave tile 0 its own memory, while tile 1 is still absent and stands for
    // the fill value 40. The sample below needs this mix; with both tiles present the absent-tile
    // case would go untested.
    ASSERT_NE(nullptr, img.m_tiles[0]);
    ASSERT_EQ(nullptr, img.m_tiles[1]);
    TPixel8 out;
    // w0 = ((256 - 128) x (255 - 128)) >> 8 = 63 on 240, the other 192 on 40.
    EXPECT_TRUE(SampleBilinear(img, Fx(127.5), Fx(127.5), &out));
    // The sum is 15120 + 7680 = 22800, which comes to 89.
    EXPECT_EQ((63 * 240 + 192 * 40 + 1 + ((63 * 240 + 192 * 40 + 1) >> 8)) >> 8, out.m_v);
    // Inside one tile (the one-lookup path): between 240 and 40 at fx 128.
    img.SetPixel(100, 100, TPixel8{240});
    EXPECT_TRUE(SampleBilinear(img, Fx(99.5), Fx(100.0), &out));
    EXPECT_EQ(((127 * 40 + 128 * 240) + 1 + (((127 * 40 + 128 * 240) + 1) >> 8)) >> 8, out.m_v);
}

TEST(SampleBilinear, SixteenBitFlatAreasComeOutOneLowAbove257)
{
    // The weights add up to 255 and the sum is divided by D(n) = (n + 1 + ((n + 1) >> 8)) >> 8.
    // That is exact for 257 (n = 65535 gives 257) but one short for 258 (n = 65790 gives 257) and
    // for 65535, which gives 65534.
    struct Case {
        uint16_t value;
        uint16_t expected;
    } cases[] = {{65535, 65534}, {257, 257}, {258, 257}, {0, 0}};
    for (const Case& c : cases) {
        CImage16 flat(2, 2);
        flat.Fill(TPixel16{c.value});
        CImageTile16 tiled(2, 2);
        tiled.Fill(TPixel16{c.value});
        TPixel16 out;
        EXPECT_TRUE(SampleBilinear(flat, Fx(0.25), Fx(0.75), &out));
        EXPECT_EQ(c.expected, out.m_v) << c.value;
        EXPECT_TRUE(SampleBilinear(tiled, Fx(0.25), Fx(0.75), &out));
        EXPECT_EQ(c.expected, out.m_v) << c.value;
    }
    CImage16 step(2, 1);
    step.SetPixel(0, 0, TPixel16{0});
    step.SetPixel(1, 0, TPixel16{65535});
    TPixel16 out;
    SampleBilinear(step, 0xFF00, 0, &out); // w1 = 255 on 65535, through D
    EXPECT_EQ(65534, out.m_v);
}

TEST(SampleBilinear, ColourIsWeightedByAlpha)
{
    CImage32 flat(2, 1);
    flat.SetPixel(0, 0, TPixel32{0xFFFF0000u});
    // Only the alpha may fall because of this neighbour; the red of the other pixel has to stay at
    // 0xFF and no green or blue may appear.
    flat.SetPixel(1, 0, TPixel32{0x0000FF77u}); // transparent: its colour must not count
    CImageTile32 tiled(2, 1);
    tiled.SetPixel(0, 0, TPixel32{0xFFFF0000u});
    tiled.SetPixel(1, 0, TPixel32{0x0000FF77u});
    TPixel32 out;
    // w0 = 127: alpha D(255 x 127) = 127; colour pure red.
    EXPECT_TRUE(SampleBilinear(flat, 0x8000, 0, &out));
    EXPECT_EQ(0x7FFF0000u, out.m_v);
    EXPECT_TRUE(SampleBilinear(tiled, 0x8000, 0, &out));
    EXPECT_EQ(0x7FFF0000u, out.m_v);
    // Two opaque samples mix their colours, truncating.
    flat.SetPixel(1, 0, TPixel32{0xFF0000FFu});
    EXPECT_TRUE(SampleBilinear(flat, 0x8000, 0, &out));
    // Red is D(127 x 255) = 0x7F and blue is D(128 x 255) = 0x80; the weights add up to 255, so
    // the alpha stays full.
    EXPECT_EQ(0xFF7F0080u, out.m_v);
}

TEST(SampleBilinear, AllEqualShortcutOnlyFor8And32Bits)
{
    // A uniform transparent colour: the 32-bit samplers return it as it is,
    // the 64-bit ones weight it away to 0.
    CImage32 flat32(2, 2);
    flat32.Fill(TPixel32{0x00123456u});
    TPixel32 out32;
    SampleBilinear(flat32, 0x4000, 0x4000, &out32);
    EXPECT_EQ(0x00123456u, out32.m_v);

    CImageTile64 tiled64(2, 2);
    tiled64.Fill(TPixel64{1, 2, 3, 0});
    TPixel64 out64;
    SampleBilinear(tiled64, 0x4000, 0x4000, &out64);
    // The channels are unsigned, so a sum of 0 means that each of them is 0.
    EXPECT_EQ(0, out64.m_b + out64.m_g + out64.m_r + out64.m_a);

    // An opaque 64-bit area keeps its colour with alpha one low.
    CImage64 flat64(2, 2);
    flat64.Fill(TPixel64{1000, 2000, 3000, 65535});
    SampleBilinear(flat64, 0x4000, 0x4000, &out64);
    EXPECT_EQ(1000, out64.m_b);
    EXPECT_EQ(2000, out64.m_g);
    EXPECT_EQ(3000, out64.m_r);
    EXPECT_EQ(65534, out64.m_a);
    // Bicubic returns it unchanged when all 16 taps lie inside.
    CImageTile64 area64(4, 4);
    area64.Fill(TPixel64{1000, 2000, 3000, 65535});
    // Position 1.25 takes its taps from columns and rows 0 to 3, so a 4 x 4 image is the smallest
    // that holds all 16.
    SampleBicubic(area64, 0x14000, 0x14000, &out64, false);
    EXPECT_EQ(65535, out64.m_a);
    EXPECT_EQ(3000, out64.m_r);
}

TEST(CubicInterpolate, EightBitValuesAtFixedFractions)
{
    // The parameter t is the fraction byte over 255, not 256, so byte 255 gives t = 1 and lands on
    // the third value exactly.
    const float t64 = 64.0f / 255.0f;
    const float t128 = 128.0f / 255.0f;
    // Evenly spaced values stay on their line: 20 + 10 x 64 / 255 = 22.5, which comes out as 23.
    EXPECT_EQ(23, CubicInterpolate8(10, 20, 30, 40, t64));
    EXPECT_EQ(128, CubicInterpolate8(0, 0, 255, 255, t128));
    // A plain cubic through 0, 255, 255, 0 would bulge above 255 between the middle values, and
    // the next case would dip below 0. Both must stop at the limit instead of wrapping round in
    // the byte.
    EXPECT_EQ(255, CubicInterpolate8(0, 255, 255, 0, t128));
    EXPECT_EQ(0, CubicInterpolate8(255, 0, 0, 255, t128));
    EXPECT_EQ(20, CubicInterpolate8(10, 20, 30, 40, 0.0f));
    EXPECT_EQ(30, CubicInterpolate8(10, 20, 30, 40, 1.0f));
    EXPECT_EQ(77, CubicInterpolate8(77, 77, 77, 77, t64));
    EXPECT_EQ(65535, CubicInterpolate16(0, 65535, 65535, 0, t128));
}

TEST(CubicInterpolate, ColourFormsWeightByAlphaAndClamp)
{
    const float t = 128.0f / 255.0f;
    const TPixel32 red{0xFFFF0000u};
    const TPixel32 blue{0xFF0000FFu};
    // Alpha falls to 127, while red stays at 254 instead of being mixed with the green of the
    // transparent third value. The next call changes only the colours of the two transparent
    // values and must give the same result.
    EXPECT_EQ(0x7FFE0000u, CubicInterpolate32(red, red, TPixel32{0x0000FF00u}, TPixel32{0x00000000u}, t).m_v);
    EXPECT_EQ(0x7FFE0000u, CubicInterpolate32(red, red, TPixel32{0x00123456u}, TPixel32{0x00FFFFFFu}, t).m_v);
    EXPECT_EQ(0xFF0000FEu, CubicInterpolate32(TPixel32{0}, blue, blue, TPixel32{0}, t).m_v);
    const TPixel64 red64{0, 0, 65535, 65535};
    const TPixel64 clear64{0, 0, 0, 0};
    const TPixel64 r = CubicInterpolate64(red64, red64, clear64, clear64, t);
    EXPECT_EQ(0, r.m_b);
    EXPECT_EQ(0, r.m_g);
    EXPECT_GT(r.m_r, 65000);
    EXPECT_LT(r.m_a, 65535);
    EXPECT_GT(r.m_a, 0);
}

// Whatever the inputs, no channel leaves the range of its four inputs
// (alpha-weighted sums may go negative near an edge).
TEST(CubicInterpolate, ResultsStayWithinTheirInputs)
{
    // A fixed seed makes a failing i repeatable. The low bits of such a generator repeat after
    // short cycles, so next() drops eight of them and returns 24 bits.
    uint32_t seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    for (int i = 0; i < 3000; ++i) {
        TPixel32 p[4];
        // About half the pixels get any alpha at all, from a second draw shifted into the top
        // byte. The others get exactly 0, 0x55, 0xAA or 0xFF, so fully clear and fully opaque
        // values turn up often.
        for (TPixel32& q : p)
            q.m_v = (next() & 1) != 0 ? next() | (next() << 24) : (next() & 0xFFFFFF) | ((next() & 3) * 0x55u << 24);
        const float t = static_cast<float>(next() % 256) / 255.0f;
        const TPixel32 r = CubicInterpolate32(p[0], p[1], p[2], p[3], t);
        for (int shift = 0; shift < 32; shift += 8) {
            uint32_t lo = 255;
            uint32_t hi = 0;
            for (const TPixel32& q : p) {
                // The limits are taken channel by channel over all four inputs, including the
                // colours of transparent ones.
                lo = std::min(lo, (q.m_v >> shift) & 255);
                hi = std::max(hi, (q.m_v >> shift) & 255);
            }
            const uint32_t v = (r.m_v >> shift) & 255;
            EXPECT_TRUE(v >= lo && v <= hi) << i << " shift " << shift;
        }
        const uint8_t a = static_cast<uint8_t>(p[0].m_v), b = static_cast<uint8_t>(p[1].m_v);
        const uint8_t c = static_cast<uint8_t>(p[2].m_v), d = static_cast<uint8_t>(p[3].m_v);
        const uint8_t v = CubicInterpolate8(a, b, c, d, t);
        EXPECT_TRUE(v >= std::min({a, b, c, d}) && v <= std::max({a, b, c, d}));
    }
}

TEST(SampleBicubic, FlatAndTiledAgreeAndHitPixelsAtWholePositions)
{
    CImage32 flat(6, 5);
    CImageTile32 tiled(6, 5);
    uint32_t v = 0x80112233u;
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 6; ++x) {
            // The multiplication wraps at 32 bits and gives varied colours and alphas; both images
            // receive the same v.
            v = v * 2654435761u + 0x01000000u;
            flat.SetPixel(x, y, TPixel32{v});
            tiled.SetPixel(x, y, TPixel32{v});
        }
    // The scan runs past the image on every side, yet keeps at least one tap on it: at -1.5 the
    // taps are columns -3 to 0, and just below 6.5 they are columns 5 to 8. That is why both calls
    // must return true throughout.
    for (int32_t y = -Fx(1.5); y < Fx(5.5); y += 0x3700)
        for (int32_t x = -Fx(1.5); x < Fx(6.5); x += 0x2900) {
            TPixel32 a;
            TPixel32 b;
            EXPECT_TRUE(SampleBicubic(flat, x, y, &a, false));
            EXPECT_TRUE(SampleBicubic(tiled, x, y, &b, false));
            ASSERT_EQ(a.m_v, b.m_v) << x << "," << y;
        }
    TPixel32 out;
    SampleBicubic(flat, Fx(2.0), Fx(3.0), &out, false);
    EXPECT_EQ(flat.GetPixel(2, 3).m_v, out.m_v);
    SampleBicubic(flat, Fx(2.0) + 0xFF00, Fx(3.0), &out, false); // fx 255: the next pixel exactly
    EXPECT_EQ(flat.GetPixel(3, 3).m_v, out.m_v);
    SampleBicubic(flat, Fx(40.0), Fx(3.0), &out, false);
    EXPECT_EQ(0u, out.m_v);
}

TEST(SampleBicubic, StepNeverOvershoots)
{
    CImage8 flat(8, 4);
    CImageTile8 tiled(8, 4);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 8; ++x) {
            flat.SetPixel(x, y, TPixel8{static_cast<uint8_t>(x < 4 ? 0 : 255)});
            tiled.SetPixel(x, y, TPixel8{static_cast<uint8_t>(x < 4 ? 0 : 255)});
        }
    uint8_t previous = 0;
    // The step of 0x100 is one unit of the fraction byte, so the scan passes every blending
    // fraction from column 2 to column 5, across the edge between columns 3 and 4. Comparing with
    // the previous value catches any dip on the way up.
    for (int32_t x = Fx(2.0); x <= Fx(5.0); x += 0x100) {
        TPixel8 a;
        TPixel8 b;
        SampleBicubic(flat, x, Fx(1.0), &a, false);
        SampleBicubic(tiled, x, Fx(1.0), &b, false);
        EXPECT_GE(a.m_v, previous); // monotone: no ringing
        EXPECT_NEAR(a.m_v, b.m_v, 1); // t at full versus single precision
        previous = a.m_v;
    }
    EXPECT_EQ(255, previous);
}

TEST(SampleBicubic, WrapMovesTapsByOnePeriod)
{
    // Column 3 of a 4-wide image is 200; at ix = -1, t = 0 the result is the
    // tap at column -1.
    CImageTile8 img(4, 4);
    CImage8 flat(4, 4);
    flat.Fill(TPixel8{0});
    for (int32_t y = 0; y < 4; ++y) {
        img.SetPixel(3, y, TPixel8{200});
        flat.SetPixel(3, y, TPixel8{200});
    }
    TPixel8 out;
    // The tap at column -1 moves by one width to column 3. Without wrapping, the same position
    // reads 0, as the last call on this image checks.
    SampleBicubic(img, Fx(-1.0), Fx(1.0), &out, true);
    EXPECT_EQ(200, out.m_v);
    SampleBicubic(flat, Fx(-1.0), Fx(1.0), &out, true);
    EXPECT_EQ(200, out.m_v);
    SampleBicubic(img, Fx(-1.0), Fx(1.0), &out, false);
    EXPECT_EQ(0, out.m_v);
    // Two periods outside a 2-wide image a tap still reads 0.
    CImageTile8 narrow(2, 4);
    narrow.Fill(TPixel8{100});
    SampleBicubic(narrow, Fx(-1.0), Fx(1.0), &out, true);
    EXPECT_EQ(100, out.m_v);
    // Column -3 plus one period of 2 is -1, still outside, so the tap reads 0. SampleBilinearWrap
    // differs here, as it reduces a coordinate by as many periods as needed.
    SampleBicubic(narrow, Fx(-3.0), Fx(1.0), &out, true);
    EXPECT_EQ(0, out.m_v);
}

// This sampler blends pixel ix - 1 into pixel ix, where SampleBilinear blends ix into ix + 1. Its
// positions therefore lie one pixel further on, and y = 0x10000 reads row 0 alone.
TEST(SampleBilinearCurve, BlendsTheUpperLeftNeighbourhood)
{
    CImage8 img(2, 2);
    FillColumns(img, 0, 255);
    TPixel8 out;
    struct Case {
        int32_t x;
        bool wrap;
        uint8_t expected;
    } cases[] = {
        {0x10000, false, 0}, // f = 0: pixel ix - 1
        {0x1FF00, false, 255}, // f = 255: pixel ix
        {0x18000, false, 128}, {0x08000, false, 0}, // column -1 reads 0, column 0 is 0
        {0x08000, true, 127}, // column -1 wraps to column 1 (255), weight 127
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(SampleBilinearCurve(img, c.x, 0x10000, &out, nullptr, c.wrap));
        EXPECT_EQ(c.expected, out.m_v) << c.x << " wrap " << c.wrap;
    }
    // The table is indexed by the fraction byte and replaces it. This one jumps from 0 to 255 at
    // 128, which turns the blend into a hard switch: 0x18000 takes pixel ix (255), 0x17F00 with
    // fraction 127 takes pixel ix - 1 (0).
    int32_t curve[256];
    for (int i = 0; i < 256; ++i)
        curve[i] = i < 128 ? 0 : 255;
    SampleBilinearCurve(img, 0x18000, 0x10000, &out, curve, false);
    EXPECT_EQ(255, out.m_v);
    SampleBilinearCurve(img, 0x17F00, 0x10000, &out, curve, false);
    EXPECT_EQ(0, out.m_v);
}

TEST(SampleWrapped, CoordinatesReduceFullyIntoTheSource)
{
    // x = -3.5 on an image 2 wide blends columns 0 and 1.
    CImageTile8 tiled(2, 2);
    FillColumns(tiled, 0, 255);
    CImage8 flat(2, 2);
    FillColumns(flat, 0, 255);
    TPixel8 out;
    // The whole part is rounded down, so -3.5 is column -4 with fraction 128, and -4 reduces to
    // column 0 of 2. The result is 128 x 255 / 255 = 128.
    SampleBilinearWrap(tiled, Fx(-3.5), Fx(-7.0), &out);
    EXPECT_EQ(128, out.m_v);
    SampleBilinearWrap(flat, Fx(-3.5), Fx(1000.0), &out);
    EXPECT_EQ(128, out.m_v);
    SampleBilinearWrap(flat, Fx(1.5), 0, &out); // columns 1 and 0
    EXPECT_EQ(127, out.m_v);

    CImageTile1 bits(3, 1);
    bits.SetPixel(2, 0, TPixel1{1});
    TPixel1 bit;
    struct Case {
        double x;
        uint8_t expected;
    } cases[] = {{-1.0, 1}, {-3.0, 0}, {-4.0, 1}, {5.0, 1}, {6.0, 0}, {2.9, 1}};
    // Only column 2 of 3 is set. -4 reduces to 2 and so does 5, while 2.9 stays in column 2
    // because nearest means rounding down here.
    for (const Case& c : cases) {
        SampleNearestWrap(bits, Fx(c.x), Fx(-9.0), &bit);
        EXPECT_EQ(c.expected, bit.m_v) << c.x;
    }

    CImage32 clear(2, 2);
    clear.Fill(TPixel32{0x00FFFFFFu});
    TPixel32 out32;
    // Equal neighbours with alpha 0 give 0, colour included, whereas SampleBilinear hands back a
    // uniform transparent colour unchanged.
    SampleBilinearWrap(clear, Fx(0.5), Fx(0.5), &out32);
    EXPECT_EQ(0u, out32.m_v);
    CImageTile16 grey(2, 2);
    grey.Fill(TPixel16{65535});
    TPixel16 out16;
    SampleBilinearWrap(grey, Fx(-0.5), Fx(0.5), &out16);
    EXPECT_EQ(65534, out16.m_v);
}

TEST(SampleWrapped, EmptySourceGivesZero)
{
    // A source without columns or rows has no period to reduce by, so the samplers must write 0
    // without reading a pixel.
    CImageTile8 empty(0, 0);
    TPixel8 out{9};
    SampleBilinearWrap(empty, Fx(1.5), Fx(1.5), &out);
    EXPECT_EQ(0, out.m_v);
    CImageTile1 bits(0, 0);
    TPixel1 bit{1};
    SampleNearestWrap(bits, 0, 0, &bit);
    EXPECT_EQ(0, bit.m_v);
}

// ---- 32-bit wrap-around sampling: weights, alpha rule and wrapping ----

TEST(SampleWrapped32, HalfPixelWeightsAre63636465)
{
    // Each neighbour opaque, red 255 only in the one whose weight is read:
    // the red result is that weight exactly.
    const int32_t expected[4] = {63, 63, 64, 65};
    // k runs over upper left, upper right, lower left and lower right. The four weights add up to
    // 255, which the full alpha of the result relies on.
    for (int32_t k = 0; k < 4; ++k) {
        CImage32 img(2, 2);
        img.Fill(TPixel32{0xFF000000u});
        img.SetPixel(k % 2, k / 2, TPixel32{0xFFFF0000u});
        TPixel32 out;
        SampleBilinearWrap(img, 0x8000, 0x8000, &out);
        EXPECT_EQ(static_cast<int32_t>((out.m_v >> 16) & 0xFF), expected[k]) << k;
        EXPECT_EQ(out.m_v >> 24, 255u);
    }
}

TEST(SampleWrapped32, EqualNeighboursComeBackExactly)
{
    // Even alpha 1 has to keep its colour bits. Alpha 0 is left out, since that case gives 0.
    for (uint32_t alpha : {1u, 128u, 255u}) {
        CImage32 img(3, 3);
        img.Fill(TPixel32{alpha << 24 | 0x123456u});
        TPixel32 out;
        SampleBilinearWrap(img, Fx(0.3), Fx(1.7), &out);
        EXPECT_EQ(out.m_v, alpha << 24 | 0x123456u) << alpha;
    }
    CImage32 opaque(2, 2);
    opaque.Fill(TPixel32{0xFF0A0B0Cu});
    // At position 0, 0 the white pixel is the diagonal neighbour with weight 0, so nothing of it
    // may show.
    opaque.SetPixel(1, 1, TPixel32{0xFFFFFFFFu});
    TPixel32 out;
    SampleBilinearWrap(opaque, 0, 0, &out);
    EXPECT_EQ(out.m_v, 0xFF0A0B0Cu);
}

TEST(SampleWrapped32, TransparentNeighboursAddNoColour)
{
    CImage32 img(2, 1);
    img.SetPixel(0, 0, TPixel32{0xFF204060u});
    img.SetPixel(1, 0, TPixel32{0x00FFFFFFu});
    TPixel32 out;
    SampleBilinearWrap(img, 0x8000, 0, &out);
    EXPECT_EQ(out.m_v & 0xFFFFFFu, 0x204060u);
    EXPECT_LT(out.m_v >> 24, 255u);
    EXPECT_GT(out.m_v >> 24, 0u);
}

TEST(SampleWrapped32, NegativeAndOverflowingCoordinatesWrap)
{
    // Ten columns (rows) told apart by their red (green) byte.
    CImage32 img(10, 10);
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 10; ++x)
            img.SetPixel(x, y, TPixel32{0xFF000000u | static_cast<uint32_t>(20 + 20 * x) << 16 |
                                        static_cast<uint32_t>(20 + 20 * y) << 8});
    const struct {
        double at;
        uint32_t expected; // red for columns, green for rows
    } cases[] = {
        {-1.0, 200},  // column 9 (weight 255), column 0 next
        {-0.5, 109},  // columns 9 and 0: (127 x 200 + 128 x 20) / 255
        {-10.0, 20},  // columns 0 and 1
        {-9.5, 30},   // (127 x 20 + 128 x 40) / 255
        {10.0, 20},   // columns 0 and 1
        {19.5, 109},  // columns 9 and 0
    };
    // Each case runs along both axes with the other coordinate at 0, so a mistake in only one of
    // the two reductions shows up.
    for (const auto& c : cases) {
        TPixel32 out;
        SampleBilinearWrap(img, Fx(c.at), 0, &out);
        EXPECT_EQ((out.m_v >> 16) & 0xFF, c.expected) << "x " << c.at;
        SampleBilinearWrap(img, 0, Fx(c.at), &out);
        EXPECT_EQ((out.m_v >> 8) & 0xFF, c.expected) << "y " << c.at;
    }
}

} // namespace
} // namespace vask
