/*
 * Checks disc fills, disc spans and disc averages against results worked out by hand or by a
 * slower reading of single pixels. The fill tests prepare an image, draw a disc with a style from
 * Style32 or one set field by field, and read back alphas, counts or whole images. GetDiscSpans is
 * tested as a list and also drives AveragePixelByPixel, the reference for the larger 64-bit
 * averages, so an error in the spans can show up in both. The averages and content checks run on
 * tiled images, some with tiles that hold a single colour without pixels of their own. Random
 * pictures use fixed seeds, so a failure repeats.
 */
#include "_manga/raster/disc.h"

#include "_manga/image/image_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace vask {
namespace {

// Passes the numbers on unchecked; the tests hand it zero and negative radii and a NaN centre on
// purpose.
TDabCircle Disc(double x, double y, double r)
{
    TDabCircle disc;
    disc.m_x = x;
    disc.m_y = y;
    disc.m_radius = r;
    return disc;
}

// A style for 32-bit fills, with the colour as 0xAARRGGBB and opacity from 0 to 255. Samples count
// per pixel side, so 5 means 25 sub-samples. The blend is the normal one, which may raise the
// destination's alpha; fields not set here keep the defaults of TDabParam.
TDabParam<TPixel32> Style32(uint32_t colour, uint8_t opacity, int32_t samples, uint8_t antiAlias = 1)
{
    TDabParam<TPixel32> style;
    style.m_value = TPixel32{colour};
    style.m_opacity = opacity;
    style.m_antiAlias = antiAlias;
    style.m_samples = samples;
    style.m_stepX = 1;
    style.m_stepY = 1;
    style.m_normalBlend = 1;
    return style;
}

uint32_t AlphaAt(const CImage32& image, int x, int y)
{
    return image.GetPixel(x, y).m_v >> 24;
}

// A one-bit pixel reads as 0 or 1, so the plain sum is the number of set pixels.
int CountSet(const CImage1& image)
{
    int n = 0;
    for (int y = 0; y < image.m_height; ++y)
        for (int x = 0; x < image.m_width; ++x)
            n += image.GetPixel(x, y).m_v;
    return n;
}

// ---- disc fills ----

TEST(FillCircle, NoRadiusOrNoOverlapDrawsNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Two discs without a positive radius, two beside the image (one ends at x = -6, one starts at
    // y = 26) and one with a NaN centre. NaN fails every ordered comparison, so a bounds check has
    // to be phrased to turn it away.
    const TDabCircle discs[] = {Disc(5, 5, 0), Disc(5, 5, -2), Disc(-10, 5, 4), Disc(5, 30, 4), Disc(nan, 5, 3)};
    for (const TDabCircle& disc : discs) {
        CImage32 image(10, 10);
        image.Fill(TPixel32{0});
        EXPECT_FALSE(FillCircle(Style32(0xFFFF0000u, 255, 4), image, disc)) << disc.m_x << " " << disc.m_radius;
        EXPECT_TRUE(image.IsFilledWith(TPixel32{0}));
    }
}

TEST(FillCircle, TinyDiscCoverageComesFromItsSubSamples)
{
    // Radius 0.4 in the middle of pixel (2, 2), 5 x 5 samples: 9 of 25 inside.
    CImage32 image(5, 5);
    image.Fill(TPixel32{0});
    EXPECT_TRUE(FillCircle(Style32(0xFFFF0000u, 255, 5), image, Disc(2.5, 2.5, 0.4)));
    // Samples lie 0.2 apart, so the radius is two steps. The centre, its four neighbours and the
    // four diagonals are nearer than that, while samples exactly two steps away do not count. That
    // gives 9 * 255 / 25 = 91, cut down from 91.8.
    EXPECT_EQ(AlphaAt(image, 2, 2), 9u * 255 / 25);
    // With the one expected pixel wiped, the rest of the image must be as it was filled.
    image.SetPixel(2, 2, TPixel32{0});
    EXPECT_TRUE(image.IsFilledWith(TPixel32{0}));

    CImage8 grey(5, 5);
    grey.Fill(TPixel8{0});
    TDabParam<TPixel8> style;
    style.m_value = TPixel8{255};
    style.m_opacity = 128;
    style.m_antiAlias = 1;
    style.m_samples = 5;
    style.m_stepX = style.m_stepY = 1;
    EXPECT_TRUE(FillCircle(style, grey, Disc(2.5, 2.5, 0.4)));
    // The coverage of 91 is scaled by the opacity of 128, about 45.7, with the rounding that
    // MulDiv255 applies.
    EXPECT_EQ(grey.GetPixel(2, 2).m_v, MulDiv255(91, 128));
}

TEST(FillCircle, OnlyDiscsAboveRadiusThreeHaveFullInnerPixels)
{
    // Without samples every supersampled pixel has coverage 0, and with
    // anti-aliasing off it is left alone: what remains are the full pixels.
    CImage32 small(12, 12);
    small.Fill(TPixel32{0});
    // The result is true although no pixel changes: it reports that the disc meets the image, not
    // that something was painted.
    EXPECT_TRUE(FillCircle(Style32(0xFFFF0000u, 255, 0, 0), small, Disc(6, 6, 3)));
    EXPECT_TRUE(small.IsFilledWith(TPixel32{0}));

    CImage32 large(12, 12);
    large.Fill(TPixel32{0});
    EXPECT_TRUE(FillCircle(Style32(0xFFFF0000u, 255, 0, 0), large, Disc(6, 6, 3.5)));
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            // Full when the pixel's farthest corner lies within the radius.
            const double fx = std::max(std::fabs(x - 6.0), std::fabs(x + 1 - 6.0));
            // For the centre (6, 6) pixel (3, 5) has its farthest corner 3 across and 1 up: 9 + 1
            // = 10 is below 12.25, so it is full. Pixel (3, 4) gives 9 + 4 = 13 and stays
            // untouched.
            const double fy = std::max(std::fabs(y - 6.0), std::fabs(y + 1 - 6.0));
            EXPECT_EQ(AlphaAt(large, x, y), fx * fx + fy * fy < 3.5 * 3.5 ? 255u : 0u) << x << "," << y;
        }
    }
}

TEST(FillCircle, WithoutAntiAliasRimPixelsAreFullOrUntouched)
{
    CImage32 smooth(16, 16);
    CImage32 hard(16, 16);
    smooth.Fill(TPixel32{0});
    hard.Fill(TPixel32{0});
    // The two calls differ in the anti-alias flag alone. The centre lies off the pixel grid, so
    // the rim cuts its pixels unevenly and partial coverage is sure to occur.
    FillCircle(Style32(0xFF0000FFu, 200, 4, 1), smooth, Disc(7.2, 6.9, 5.3));
    FillCircle(Style32(0xFF0000FFu, 200, 4, 0), hard, Disc(7.2, 6.9, 5.3));
    int partial = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const uint32_t a = AlphaAt(hard, x, y);
            EXPECT_TRUE(a == 0 || a == 200) << x << "," << y;
            partial += AlphaAt(smooth, x, y) != 0 && AlphaAt(smooth, x, y) != 200;
        }
    }
    // Without a partly covered pixel in the smooth disc the comparison would show nothing about
    // the rim.
    EXPECT_GT(partial, 0);
}

TEST(FillCircle, KeepAlphaBlendPaintsOnlyWhatIsThere)
{
    TDabParam<TPixel32> keep = Style32(0xFF00FF00u, 160, 4);
    // With this flag off the destination's alpha is kept, so the colour can change only where
    // something is already painted.
    keep.m_normalBlend = 0;

    CImage32 transparent(12, 12);
    transparent.Fill(TPixel32{0});
    EXPECT_TRUE(FillCircle(keep, transparent, Disc(6, 6, 4.5)));
    EXPECT_TRUE(transparent.IsFilledWith(TPixel32{0}));

    CImage32 opaqueKeep(12, 12);
    CImage32 opaqueNormal(12, 12);
    CImage32 halfKeep(12, 12);
    opaqueKeep.Fill(TPixel32{0xFFFF0000u});
    opaqueNormal.Fill(TPixel32{0xFFFF0000u});
    halfKeep.Fill(TPixel32{0x80FF0000u});
    FillCircle(keep, opaqueKeep, Disc(6, 6, 4.5));
    FillCircle(Style32(0xFF00FF00u, 160, 4), opaqueNormal, Disc(6, 6, 4.5));
    FillCircle(keep, halfKeep, Disc(6, 6, 4.5));
    // Over opaque pixels both blends leave the alpha at 255 and must agree in every pixel. The
    // next check makes sure that they did not agree by painting nothing.
    EXPECT_TRUE(opaqueKeep.Equals(opaqueNormal));
    EXPECT_NE(opaqueKeep.GetPixel(6, 6).m_v, 0xFFFF0000u);
    // The half-transparent pixel takes on colour while its alpha stays 0x80.
    EXPECT_EQ(AlphaAt(halfKeep, 6, 6), 0x80u);
    EXPECT_NE(halfKeep.GetPixel(6, 6).m_v, 0x80FF0000u);
}

TEST(FillCircle, DisplayImagesMatchTheFlatImage)
{
    CImage32 flat(20, 20);
    CImageView view(20, 20);
    CImageViewWin32 dib(20, 20);
    // All three are cleared alike because Equals compares the whole image, including the corners
    // the disc does not reach.
    flat.Fill(TPixel32{0});
    view.Fill(TPixel32{0});
    dib.Fill(TPixel32{0});
    const TDabParam<TPixel32> style = Style32(0xFF123456u, 230, 4);
    FillCircle(style, flat, Disc(9.3, 10.6, 6.2));
    FillCircle(style, view, Disc(9.3, 10.6, 6.2));
    FillCircle(style, dib, Disc(9.3, 10.6, 6.2));
    EXPECT_TRUE(view.Equals(flat));
    EXPECT_TRUE(dib.Equals(flat));
}

TEST(FillCircle, OneBitDiscSetsAndClearsTheSamePixels)
{
    TDabParam<TPixel8> style;
    // For a one-bit target the grey style's value picks the action: 1 sets the covered pixels and
    // 0 clears them.
    style.m_value = TPixel8{1};
    style.m_samples = 4;
    style.m_stepX = style.m_stepY = 1;

    CImage1 set(24, 24);
    set.Fill(TPixel1{0});
    EXPECT_TRUE(FillCircle(style, set, Disc(11.7, 12.2, 10)));
    EXPECT_EQ(set.GetPixel(11, 12).m_v, 1);
    // The nearest corner of pixel (2, 3) is about 12 from the centre, well outside the radius of
    // 10.
    EXPECT_EQ(set.GetPixel(2, 3).m_v, 0);
    const int count = CountSet(set);
    // The disc's area is about 314 pixels; the limits are the areas for radius 9.5 and 10.5, about
    // 284 and 346, which leaves room for the rim.
    EXPECT_GT(count, 3.14159 * 9.5 * 9.5);
    EXPECT_LT(count, 3.14159 * 10.5 * 10.5);

    CImage1 cleared(24, 24);
    cleared.Fill(TPixel1{1});
    // Clearing a full image must leave the exact inverse of setting an empty one, so the two
    // differ at each pixel.
    style.m_value = TPixel8{0};
    EXPECT_TRUE(FillCircle(style, cleared, Disc(11.7, 12.2, 10)));
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            EXPECT_NE(set.GetPixel(x, y).m_v, cleared.GetPixel(x, y).m_v) << x << "," << y;
}

TEST(FillCircle, OneBitSmallDiscUsesCoverageAboveHalf)
{
    // Radius 0.4 in pixel (2, 2): coverage 91 is not above half; radius 0.6
    // (all 25 samples with sx^2 + sy^2 < 9) is.
    TDabParam<TPixel8> style;
    style.m_value = TPixel8{1};
    style.m_samples = 5;
    style.m_stepX = style.m_stepY = 1;
    CImage1 image(5, 5);
    image.Fill(TPixel1{0});
    // Again true without a painted pixel: the disc meets the image, but no coverage passes the
    // threshold.
    EXPECT_TRUE(FillCircle(style, image, Disc(2.5, 2.5, 0.4)));
    EXPECT_EQ(CountSet(image), 0);
    EXPECT_TRUE(FillCircle(style, image, Disc(2.5, 2.5, 0.6)));
    // The radius of 0.6 is three sample steps. It reaches 0.1 into the four neighbours, yet their
    // nearest samples lie exactly three steps away and do not count, so one pixel is set.
    EXPECT_EQ(CountSet(image), 1);
    EXPECT_EQ(image.GetPixel(2, 2).m_v, 1);
}

TEST(FillCircle, HugeDiscsAreHeldToSaneBounds)
{
    // A radius far beyond the int range covers the whole target.
    CImage32 image(10, 10);
    image.Fill(TPixel32{0});
    EXPECT_TRUE(FillCircle(Style32(0xFFFF0000u, 255, 16), image, Disc(5, 5, 1e12)));
    EXPECT_TRUE(image.IsFilledWith(TPixel32{0xFFFF0000u}));

    // A far centre whose rim passes through the target draws without overflow.
    CImage8 grey(10, 10);
    grey.Fill(TPixel8{0});
    TDabParam<TPixel8> style;
    style.m_value = TPixel8{255};
    style.m_opacity = 255;
    style.m_antiAlias = 1;
    style.m_samples = 4000;
    style.m_stepX = style.m_stepY = 1000;
    // The right rim lies at -3e15 + 3e15 + 5 = 5, in the middle of the image, while the squared
    // distances are far beyond 64-bit integers. Only the return value is checked.
    EXPECT_TRUE(FillCircle(style, grey, Disc(-3e15, 5, 3e15 + 5)));
}

// ---- disc spans ----

TEST(DiscSpans, RowsCarryTheTruncatedHalfWidths)
{
    TDiscSpans spans;
    GetDiscSpans(spans, 2);
    // Two entries per row, left end then right end, each an x and y offset from the centre, with
    // rows from top to bottom. For radius 2 the rows at -1 and 1 have a half width of sqrt(4 - 1)
    // = 1.73, cut to 1.
    const TDiscSpans expected = {{0, -2}, {0, -2}, {-1, -1}, {1, -1}, {-2, 0}, {2, 0},
                                 {-1, 1}, {1, 1},  {0, 2},   {0, 2}};
    EXPECT_EQ(spans, expected);

    TDiscSpans single;
    GetDiscSpans(single, 0);
    // Radius 0 still has one row holding the centre, whereas a negative radius has none.
    EXPECT_EQ(single, (TDiscSpans{{0, 0}, {0, 0}}));
    TDiscSpans none;
    GetDiscSpans(none, -1);
    EXPECT_TRUE(none.empty());

    TDiscSpansF exact;
    GetDiscSpansF(exact, 2);
    ASSERT_EQ(exact.size(), 10u);
    // Entries 2 and 3 are the ends of the row at -1; this form keeps the half width that the
    // integer form cuts off.
    EXPECT_DOUBLE_EQ(exact[3].first, std::sqrt(3.0));
    EXPECT_DOUBLE_EQ(exact[2].first, -std::sqrt(3.0));
    EXPECT_EQ(exact[0].first, 0.0);
    EXPECT_EQ(exact[9].second, 2.0);
}

TEST(DiscSpans, PointInDiscLeavesOutTheTopAndBottomRows)
{
    struct TCase {
        int x, y;
        bool inside;
    };
    // The points (10, 8) and (10, 12) are in the spans of radius 2 but do not count as inside
    // here, so the two functions must not be swapped for each other. In the row at 11 the half
    // width is 1, which takes in x = 11 and leaves out 12.
    const TCase cases[] = {{10, 10, true}, {12, 10, true}, {13, 10, false}, {11, 11, true}, {12, 11, false},
                           {10, 8, false}, {10, 12, false}, {9, 9, true},   {10, 7, false}};
    for (const TCase& c : cases)
        EXPECT_EQ(IsInDisc(10, 10, 2, c.x, c.y), c.inside) << c.x << "," << c.y;
    // A negative radius contains nothing, not even the centre.
    EXPECT_FALSE(IsInDisc(0, 0, -3, 0, 0));
}

// ---- sampling around a point ----

TEST(DiscAverage, ColourIsAlphaWeightedAndAlphaIsTheMean)
{
    // Radius 1 around (0, 1) reads (0, 0), (0, 1), (1, 1) and (0, 2): two opaque red, two transparent.
    CImageTile32 image(4, 4);
    image.Fill(TPixel32{0});
    image.SetPixel(0, 0, TPixel32{0xFFFF0000u});
    image.SetPixel(0, 1, TPixel32{0xFFFF0000u});
    // The transparent pixels do not dilute the red, which stays 255, but they do lower the alpha:
    // 510 / 4 = 127, or 0x7F.
    EXPECT_EQ(GetDiscAverage(image, 0, 1, 1).m_v, 0x7FFF0000u);

    // Weighted by alpha sum 595: red 2 * 255 * 255 / 595 = 218, blue 255 * 85 / 595 = 36;
    // alpha 595 / 4 = 148.
    image.SetPixel(1, 1, TPixel32{0x550000FFu});
    EXPECT_EQ(GetDiscAverage(image, 0, 1, 1).m_v, 0x94DA0024u);

    // Only transparent pixels, or none inside: 0.
    EXPECT_EQ(GetDiscAverage(image, 3, 3, 1).m_v, 0u);
    EXPECT_EQ(GetDiscAverage(image, -5, -5, 2).m_v, 0u);
    // Radius 0 reads no pixel and gives 0 although (0, 0) is opaque red. GetDiscSpans does have a
    // row for that radius, so the average needs its own rule.
    EXPECT_EQ(GetDiscAverage(image, 0, 0, 0).m_v, 0u);
}

TEST(DiscAverage, SixtyFourBitWeightsByItsSixteenBitAlpha)
{
    CImageTile64 image(4, 4);
    image.Fill(TPixel64{0, 0, 0, 0});
    // Channels are listed as blue, green, red, alpha, so this is opaque red and the next is blue
    // at a quarter of the alpha.
    image.SetPixel(0, 0, TPixel64{0, 0, 65535, 65535});
    image.SetPixel(0, 1, TPixel64{65535, 0, 0, 16384});
    const TPixel64 p = GetDiscAverage(image, 0, 1, 1);
    const uint64_t sumA = 65535 + 16384;
    // The sum is 81919, so red comes to 52427, blue to 13107 and the alpha over four pixels to
    // 20479, all cut down. The ull suffix matters, since 65535 * 65535 does not fit a signed
    // 32-bit int.
    EXPECT_EQ(p.m_r, 65535ull * 65535 / sumA);
    EXPECT_EQ(p.m_b, 65535ull * 16384 / sumA);
    EXPECT_EQ(p.m_g, 0);
    EXPECT_EQ(p.m_a, sumA / 4);

    const TPixel64 zero = GetDiscAverage(image, 0, 1, 0);
    EXPECT_EQ(zero.m_a, 0);
    EXPECT_EQ(zero.m_r, 0);
}

// The alpha-weighted average of the disc's pixels read one by one.
TPixel64 AveragePixelByPixel(const CImageTile64& image, int32_t cx, int32_t cy, int32_t r)
{
    TDiscSpans spans;
    GetDiscSpans(spans, r);
    // Pixels inside the image, transparent ones included. The alpha is divided by this number, the
    // colours by the alpha sum.
    uint64_t count = 0;
    uint64_t sumA = 0;
    uint64_t sums[3] = {};
    // Takes the entries two at a time. Writing the test as i + 1 < size also copes with an empty
    // list, where size - 1 would wrap.
    for (size_t i = 0; i + 1 < spans.size(); i += 2) {
        const int32_t y = cy + spans[i].second;
        // The right end belongs to the row, hence <=; the two ends of a radius 0 row are the same
        // pixel.
        for (int32_t x = cx + spans[i].first; x <= cx + spans[i + 1].first; ++x) {
            if (x < 0 || y < 0 || x >= image.m_width || y >= image.m_height)
                continue;
            const TPixel64 p = image.GetPixel(x, y);
            ++count;
            sumA += p.m_a;
            // Widened before multiplying, because two 16-bit values promoted to int can overflow
            // it.
            sums[0] += static_cast<uint64_t>(p.m_b) * p.m_a;
            sums[1] += static_cast<uint64_t>(p.m_g) * p.m_a;
            sums[2] += static_cast<uint64_t>(p.m_r) * p.m_a;
        }
    }
    // Covers both a disc of transparent pixels and one wholly outside the image, so neither
    // division below can be by zero.
    if (sumA == 0)
        return TPixel64{0, 0, 0, 0};
    return TPixel64{static_cast<uint16_t>(sums[0] / sumA), static_cast<uint16_t>(sums[1] / sumA),
                    static_cast<uint16_t>(sums[2] / sumA), static_cast<uint16_t>(sumA / count)};
}

void ExpectSamePixel(const TPixel64& a, const TPixel64& b)
{
    EXPECT_EQ(a.m_b, b.m_b);
    EXPECT_EQ(a.m_g, b.m_g);
    EXPECT_EQ(a.m_r, b.m_r);
    EXPECT_EQ(a.m_a, b.m_a);
}

// A disc over four tiles: absent ones of one colour and of none, a present
// one of varying pixels and one of transparent pixels; the average is that
// of the pixels read one by one.
TEST(DiscAverage, SixtyFourBitAbsentTilesCountEveryPixelTheyHold)
{
    CImageTile64 image(300, 300);
    image.Fill(TPixel64{1000, 20000, 30000, 50000});
    // One tile is given another colour as a whole, so the disc meets absent tiles of two kinds.
    image.FillTile(1, 0, TPixel64{0, 0, 0, 0});
    for (int32_t y = 128; y < 200; ++y) {
        for (int32_t x = 40; x < 200; ++x) {
            const uint16_t v = static_cast<uint16_t>((x * 131 + y * 71) % 65536);
            // Left of column 128 the pixels have colour but no alpha: they must add to the pixel
            // count and nothing to the colours.
            const bool inked = x >= 128;
            image.SetPixel(x, y, TPixel64{v, static_cast<uint16_t>(65535 - v), 7, static_cast<uint16_t>(inked ? v : 0)});
        }
    }
    // The disc covers x from 91 to 171 and y from 83 to 163, so it crosses 128 both ways and reads
    // all four tiles.
    const TPixel64 expected = AveragePixelByPixel(image, 131, 123, 40);
    // Guards against both averages agreeing merely because they are empty.
    ASSERT_GT(expected.m_a, 0u);
    ExpectSamePixel(GetDiscAverage(image, 131, 123, 40), expected);
}

// Random pixels up to the largest values, discs of every size partly outside
// the image and over absent tiles.
TEST(DiscAverage, SixtyFourBitRandomDiscsMatchThePixelByPixelAverage)
{
    std::mt19937 random(11);
    CImageTile64 image(300, 260);
    image.Fill(TPixel64{400, 500, 600, 65535});
    // The writes stop short of the right and bottom edges, so tiles wholly beyond them keep the
    // opaque fill.
    for (int32_t y = 0; y < 200; ++y) {
        for (int32_t x = 0; x < 250; ++x) {
            // A quarter of the pixels are transparent, a quarter opaque with full blue for the
            // largest products, and half have a random alpha.
            const uint32_t kind = random() % 4;
            const uint16_t a = static_cast<uint16_t>(kind == 0 ? 0 : kind == 1 ? 65535 : random() % 65536);
            image.SetPixel(x, y, TPixel64{static_cast<uint16_t>(kind == 1 ? 65535 : random() % 65536),
                                          static_cast<uint16_t>(random() % 65536),
                                          static_cast<uint16_t>(random() % 65536), a});
        }
    }
    for (int32_t i = 0; i < 200; ++i) {
        const int32_t cx = static_cast<int32_t>(random() % 360) - 30;
        const int32_t cy = static_cast<int32_t>(random() % 320) - 30;
        // The radius starts at 1 because the two averages differ at 0: the reference would read
        // the centre pixel, while GetDiscAverage gives 0. Every fourth disc may reach 160, the
        // others 12.
        const int32_t r = 1 + static_cast<int32_t>(random() % (i % 4 == 0 ? 160 : 12));
        SCOPED_TRACE(testing::Message() << cx << ", " << cy << " radius " << r);
        ExpectSamePixel(GetDiscAverage(image, cx, cy, r), AveragePixelByPixel(image, cx, cy, r));
    }
}

// Pixels of one alpha (opaque, the 0xFF00 of a copied 8-bit alpha, the
// least, none) and every colour up to the largest, and rows where one pixel
// (first, inside, or the odd one at a run's end) has another alpha.
TEST(DiscAverage, SixtyFourBitRowsOfOneAlphaMatchThePixelByPixelAverage)
{
    for (const uint16_t alpha : {uint16_t(65535), uint16_t(65280), uint16_t(1), uint16_t(0)}) {
        std::mt19937 random(29 + alpha);
        CImageTile64 image(260, 260);
        image.Fill(TPixel64{65535, 65535, 65535, alpha});
        for (int32_t y = 0; y < 256; ++y) {
            for (int32_t x = 0; x < 256; ++x) {
                // A fifth of the pixels have the largest blue and green, so the greatest products
                // occur among ordinary ones.
                const bool full = (x + y) % 5 == 0;
                image.SetPixel(x, y, TPixel64{static_cast<uint16_t>(full ? 65535 : random() % 65536),
                                              static_cast<uint16_t>(full ? 65535 : random() % 65536),
                                              static_cast<uint16_t>(random() % 65536), alpha});
            }
        }
        for (int32_t y = 0; y < 256; y += 3) {
            // The middle column runs from 57 to 106 and never meets 127 or 128. No pixel is
            // therefore changed twice, which would flip its alpha back.
            for (const int32_t x : {128, 57 + y % 50, 127}) {
                TPixel64 p = image.GetPixel(x, y);
                // Even rows change the alpha by its lowest bit, odd rows by its two highest. From
                // 65535 that gives 65534 and 16383, so a row must be seen as uneven for a small
                // difference as well as a large one.
                p.m_a = static_cast<uint16_t>(y % 2 == 0 ? alpha ^ 1 : alpha ^ 0xC000);
                image.SetPixel(x, y, p);
            }
        }
        // The list has discs within one tile, small ones around the border at 127 and 128, some
        // cut by the image edge and one of radius 300 that covers the whole image.
        const int32_t discs[][3] = {{128, 128, 100}, {60, 60, 30}, {128, 10, 40}, {200, 200, 7},
                                    {255, 255, 64},  {5, 250, 20},  {128, 128, 300}, {127, 127, 1},
                                    {128, 126, 2},   {127, 129, 2},  {90, 129, 6}, {90, 126, 6}};
        for (const auto& d : discs) {
            SCOPED_TRACE(testing::Message() << "alpha " << alpha << " at " << d[0] << ", " << d[1] << " radius "
                                            << d[2]);
            ExpectSamePixel(GetDiscAverage(image, d[0], d[1], d[2]), AveragePixelByPixel(image, d[0], d[1], d[2]));
        }
    }
    // One colour at one alpha: the largest channels stay exact.
    CImageTile64 even(300, 300);
    even.Fill(TPixel64{0, 0, 0, 0});
    for (int32_t y = 0; y < 300; ++y)
        for (int32_t x = 0; x < 300; ++x)
            even.SetPixel(x, y, TPixel64{65535, 1, 40000, 65280});
    // With one colour and alpha throughout, the weights cancel and the division leaves no
    // remainder. The disc has about 61,500 pixels, each adding up to 65535 * 65280, so the sums go
    // far beyond 32 bits.
    const TPixel64 p = GetDiscAverage(even, 150, 150, 140);
    EXPECT_EQ(p.m_b, 65535);
    EXPECT_EQ(p.m_g, 1);
    EXPECT_EQ(p.m_r, 40000);
    EXPECT_EQ(p.m_a, 65280);
}

TEST(DiscAverage, GreyFormsAverageEveryPixelRead)
{
    CImageTile8 grey(300, 300);
    grey.Fill(TPixel8{200});
    // Reading an average must not change the image: absent tiles stay absent and no edit counter
    // moves. The counters are noted before the first read.
    std::vector<uint32_t> edits;
    for (int32_t n = 0; n < grey.m_tileCount; ++n)
        edits.push_back(grey.m_revisions[n].m_edit);
    EXPECT_EQ(GetDiscAverage(grey, 64, 64, 20).m_v, 200);
    // This disc spans 50 to 250 and so crosses tiles, while the one before stays inside the first.
    EXPECT_EQ(GetDiscAverage(grey, 150, 150, 100).m_v, 200);
    for (int32_t n = 0; n < grey.m_tileCount; ++n) {
        EXPECT_EQ(grey.m_tiles[n], nullptr);
        EXPECT_EQ(grey.m_revisions[n].m_edit, edits[n]);
    }

    // Partly outside: only the 4 pixels inside count.
    CImageTile16 wide(4, 4);
    wide.Fill(TPixel16{0});
    wide.SetPixel(0, 0, TPixel16{65535});
    wide.SetPixel(0, 1, TPixel16{65535});
    wide.SetPixel(1, 1, TPixel16{65535});
    // Three full pixels and the empty one at (0, 2) give 196605 / 4 = 49151. This form returns a
    // plain number, not a pixel.
    EXPECT_EQ(GetDiscAverage(wide, 0, 1, 1), 3u * 65535 / 4);
    EXPECT_EQ(GetDiscAverage(wide, 0, 1, 0), 0u);
    EXPECT_EQ(GetDiscAverage(wide, 10, 10, 2), 0u);

    CImageTile1 bits(8, 8);
    bits.Fill(TPixel1{1});
    // The one-bit form gives 0 even over a fully set image, so it cannot serve as a measure of
    // coverage.
    EXPECT_EQ(GetDiscAverage(bits, 4, 4, 3).m_v, 0);
}

TEST(DiscAverage, LargeDiscsDoNotWrapTheirSums)
{
    CImageTile32 white(700, 700);
    white.Fill(TPixel32{0xFFFFFFFFu});
    // About 283,000 pixels at 255 * 255 each add up to some 18 billion per channel, more than four
    // times what 32 bits hold.
    EXPECT_EQ(GetDiscAverage(white, 350, 350, 300).m_v, 0xFFFFFFFFu);
    // A radius whose square exceeds 32 bits over a small image.
    EXPECT_EQ(GetDiscAverage(white, 350, 350, 100000).m_v, 0xFFFFFFFFu);
}

TEST(DiscContent, AnyNonZeroPixelInsideTheImageCounts)
{
    CImageTile16 image(10, 10);
    image.Fill(TPixel16{0});
    EXPECT_FALSE(HasDiscContent(image, 5, 5, 3));
    image.SetPixel(7, 5, TPixel16{1});
    // The middle row of radius 2 ends at 5 + 2 = 7 and just reaches the pixel; that of radius 1
    // ends at 6.
    EXPECT_TRUE(HasDiscContent(image, 5, 5, 2));
    EXPECT_FALSE(HasDiscContent(image, 5, 5, 1));
    // Radius 0 finds nothing even right on the set pixel, in line with the averages.
    EXPECT_FALSE(HasDiscContent(image, 7, 5, 0));
    // Discs centred left of the image read only their columns inside it.
    image.SetPixel(0, 2, TPixel16{9});
    // The disc at -3 touches column 0 with the last pixel of its middle row; one step further left
    // it ends at -1.
    EXPECT_TRUE(HasDiscContent(image, -3, 2, 3));
    EXPECT_FALSE(HasDiscContent(image, -4, 2, 3));

    CImageTile64 colour(10, 10);
    colour.Fill(TPixel64{0, 0, 0, 0});
    EXPECT_FALSE(HasDiscContent(colour, 5, 5, 4));
    // Black with an alpha of 1 still counts: any bit of the pixel is content, not just its colour.
    colour.SetPixel(5, 8, TPixel64{0, 0, 0, 1});
    // The pixel lies in the bottom row of radius 3, where the half width is 0. That row is
    // searched here, although IsInDisc leaves it out.
    EXPECT_TRUE(HasDiscContent(colour, 5, 5, 3));
    EXPECT_FALSE(HasDiscContent(colour, 5, 5, 2));
}

} // namespace
} // namespace vask
