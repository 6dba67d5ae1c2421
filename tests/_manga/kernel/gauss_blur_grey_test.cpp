/*
 * Tests the blur of single-channel images with 8 and 16 bits, tiled and flat. Most tests fill an
 * image, build a context for its rectangle and mask, run the filter in place and compare with a
 * saved copy, a reference plane or values worked out by hand. Sigmas below 9 are expected to
 * follow the exact Gauss reference and larger ones the box reference, so many tests loop over one
 * sigma from each side. The progress test collects its reports in a global list that has to be
 * cleared before each run.
 */
#include "_manga/kernel/gauss_blur_grey.h"

#include "tests/support/blur_reference.h"
#include "tests/support/progress_clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using namespace vask;
using blur_reference::TPlane;

// Values run from 1 to maxValue and are never 0, so maxValue must fit the channel: 255 for 8 bits,
// 65535 for 16. The fixed seed gives the same picture on each run.
template <class TImage>
void FillDenseRandom(TImage& image, uint32_t seed, uint32_t maxValue)
{
    std::mt19937 rng(seed);
    typedef typename TImage::TPixel TPixel;
    for (int32_t y = 0; y < image.m_height; ++y)
        for (int32_t x = 0; x < image.m_width; ++x)
            image.SetPixel(x, y, TPixel{static_cast<decltype(TPixel().m_v)>(1 + rng() % maxValue)});
}

template <class TImage>
TPlane PlaneOf(const TImage& image)
{
    TPlane p(image.m_width, image.m_height);
    for (int32_t y = 0; y < image.m_height; ++y)
        for (int32_t x = 0; x < image.m_width; ++x)
            p.At(x, y) = image.GetPixel(x, y).m_v;
    return p;
}

// The context holds a rectangle without mask or progress, so it also serves another image of the
// same size, whatever its pixel type.
template <class TImage>
TFilterContext WholeContext(const TImage& image)
{
    TFilterContext ctx;
    ctx.InitWhole(image, nullptr);
    return ctx;
}

TEST(GaussBlurGreyTest, LoneValueAtSigmaHalf)
{
    CImageTile8 image(256, 256);
    image.SetPixel(60, 130, TPixel8{255});
    const TFilterContext ctx = WholeContext(image);
    FilterGauss8(&ctx, image, 0.5);
    for (int32_t dy = -2; dy <= 2; ++dy) {
        for (int32_t dx = -2; dx <= 2; ++dx) {
            // The weights at sigma 0.5 are 8, 64, 8 with sum 80. The centre becomes 255 * 64 / 80
            // = 204 and then 204 * 64 / 80 = 163. A direct neighbour gets 204 * 8 / 80 = 20, and a
            // diagonal one 25 * 8 / 80 = 2, as fractions are dropped after each pass.
            const int32_t d = std::abs(dx) + std::abs(dy);
            const bool diagonal = std::abs(dx) == 1 && std::abs(dy) == 1;
            const int expected = d == 0 ? 163 : d == 1 ? 20 : diagonal ? 2 : 0;
            EXPECT_EQ(image.GetPixel(60 + dx, 130 + dy).m_v, expected) << dx << "," << dy;
        }
    }
}

TEST(GaussBlurGreyTest, LoneOneSurvivesSigmaOne)
{
    CImageTile8 image(200, 200);
    image.SetPixel(100, 100, TPixel8{1});
    const TFilterContext ctx = WholeContext(image);
    FilterGauss8(&ctx, image, 1.0);
    // With the weights 64, 38, 8 the centre's share is 64 / 156 of 1, which would round to 0. The
    // filter has to keep such a pixel at 1, yet must not spread it to the neighbour.
    EXPECT_EQ(image.GetPixel(100, 100).m_v, 1);
    EXPECT_EQ(image.GetPixel(101, 100).m_v, 0);
}

TEST(GaussBlurGreyTest, PathsMatchTheReference)
{
    const TRect rect(30, -10, 200, 150);
    // 8.99 and 9.0 stand on the two sides of the switch between the exact and the box path.
    for (double sigma : {0.7, 4.2, 8.99, 9.0, 17.5}) {
        CImageTile8 before8(260, 180);
        FillDenseRandom(before8, 3, 255);
        CImageTile8 image8(before8);
        CImageTile16 before16(260, 180);
        FillDenseRandom(before16, 4, 65535);
        CImageTile16 image16(before16);
        // One context drives both images, which works because they have the same size and there is
        // no mask.
        TFilterContext ctx;
        ctx.InitWhole(image8, nullptr);
        ctx.ClipRect(rect);
        FilterGauss8(&ctx, image8, sigma);
        FilterGauss16(&ctx, image16, sigma);
        TPlane expected8 = PlaneOf(before8);
        TPlane expected16 = PlaneOf(before16);
        for (TPlane* p : {&expected8, &expected16}) {
            // The box reference takes a whole number, so 17.5 is compared with a box blur for 17.
            if (sigma < 9)
                blur_reference::Exact(*p, rect, sigma);
            else
                blur_reference::BoxGrey(*p, rect, static_cast<int32_t>(sigma));
        }
        // The whole planes are compared, so a change outside the rectangle fails the test too.
        EXPECT_EQ(PlaneOf(image8).v, expected8.v) << sigma;
        EXPECT_EQ(PlaneOf(image16).v, expected16.v) << sigma;
    }
}

TEST(GaussBlurGreyTest, UniformAreaKeepsItsValueAndEmptyImageGetsNoTiles)
{
    for (double sigma : {2.0, 11.0}) {
        CImageTile8 image(300, 200);
        image.Fill(TPixel8{200});
        // Fill alone leaves only uniform values; this allocates the tiles, so that the filter
        // works on real pixels.
        image.PrepareTiles(0, 0, 300, 200);
        TFilterContext ctx;
        ctx.InitWhole(image, nullptr);
        // Leaves columns 0..194 and rows 40..199. Near these borders part of the kernel falls
        // outside, and the value stays 200 only if the sum is divided by the weights really used.
        ctx.ClipRect(TRect(-5, 40, 200, 300));
        FilterGauss8(&ctx, image, sigma);
        for (int32_t y = 0; y < 200; y += 3)
            for (int32_t x = 0; x < 300; x += 3)
                ASSERT_EQ(image.GetPixel(x, y).m_v, 200) << sigma;
        CImageTile16 empty(300, 200);
        FilterGauss16(&ctx, empty, sigma);
        for (int32_t n = 0; n < empty.m_tileCount; ++n)
            EXPECT_EQ(empty.m_tiles[n], nullptr);
    }
}

TEST(GaussBlurGreyTest, SelectionMix)
{
    CImageTile8 mask(3, 1);
    mask.SetPixel(0, 0, TPixel8{254});
    mask.SetPixel(1, 0, TPixel8{128});
    CImageTile16 image(4, 1);
    image.Fill(TPixel16{65535});
    CImageTile16 result(4, 1);
    result.Fill(TPixel16{65535});
    result.SetPixel(1, 0, TPixel16{0});
    result.SetPixel(2, 0, TPixel16{0});
    result.SetPixel(3, 0, TPixel16{0});
    TFilterContext ctx;
    ctx.Init8(CImageTile8(4, 1), 0, 0, &mask, nullptr);
    // Init8 takes its rectangle from the mask, which is 3 wide. Widening it to 4 makes the merge
    // visit a pixel beyond the mask.
    ctx.m_rect = TRect(4, 1);
    MergeThroughSelection(&ctx, image, result);
    // Old and new value are equal, but the integer mix loses one: t = 65535 * 255 + 1 = 16711426,
    // and (t + 65279) >> 8 = 65534. Only mask value 255 is a plain copy.
    EXPECT_EQ(image.GetPixel(0, 0).m_v, 65534);
    const uint32_t t = 65535 * 127 + 1;
    // Old value 65535 at weight 255 - 128 = 127 and new value 0 at weight 128 give 32638.
    EXPECT_EQ(image.GetPixel(1, 0).m_v, (t + (t >> 8)) >> 8);
    EXPECT_EQ(image.GetPixel(2, 0).m_v, 65535); // mask value 0
    EXPECT_EQ(image.GetPixel(3, 0).m_v, 65535); // outside the mask
}

TEST(GaussBlurGreyTest, SelectionLeavesUnselectedPixels)
{
    for (double sigma : {3.0, 9.0}) {
        CImageTile8 before(256, 128);
        FillDenseRandom(before, 8, 255);
        CImageTile8 image(before);
        CImageTile8 mask(256, 128);
        // This one pixel allocates tile (0, 0), so the work rectangle is 128 x 128 while the rest
        // of it has selection 0.
        mask.SetPixel(5, 5, TPixel8{255});
        TFilterContext ctx;
        ctx.Init8(image, 0, 0, &mask, nullptr);
        FilterGauss8(&ctx, image, sigma);
        for (int32_t y = 0; y < 128; ++y) {
            for (int32_t x = 0; x < 256; ++x) {
                if (x != 5 || y != 5) {
                    ASSERT_EQ(image.GetPixel(x, y).m_v, before.GetPixel(x, y).m_v);
                }
            }
        }
        EXPECT_NE(image.GetPixel(5, 5).m_v, before.GetPixel(5, 5).m_v);
    }
}

// The progress callback is a plain function and can't carry state, so its reports go to this
// global.
std::vector<double> g_greyPercents;

bool RecordGrey(TProgressInfo info)
{
    // Rounding to two decimals lets shares such as 8.333 be compared with the literals of the
    // test.
    g_greyPercents.push_back(std::round(info.m_percent * 100) / 100);
    return true;
}

TEST(GaussBlurGreyTest, ReportsEveryTenLines)
{
    const CEveryProgressReportDue due;
    struct TCase {
        double sigma;
        std::vector<double> percents;
    };
    const TCase cases[] = {
        {1.0, {0, 25, 50, 75}},
        {9.0, {0, 8.33, 16, 24.33, 32, 40.33, 48, 56.33, 64, 72.33, 80, 88.33}},
    };
    for (const TCase& c : cases) {
        CImageTile8 image(20, 20);
        FillDenseRandom(image, 1, 255);
        g_greyPercents.clear();
        TFilterContext ctx;
        ctx.InitWhole(image, RecordGrey);
        FilterGauss8(&ctx, image, c.sigma);
        EXPECT_EQ(g_greyPercents, c.percents) << c.sigma;
    }
}

TEST(GaussBlurGreyTest, FlatFormsKeepTheirSizeAndMatchTheTiledBlur)
{
    CImageTile8 tiled(200, 150);
    FillDenseRandom(tiled, 6, 255);
    for (double sigma : {2.0, 12.0}) {
        CImage8 flat(200, 150);
        CImage8 exactFlat(200, 150);
        for (int32_t y = 0; y < 150; ++y)
            for (int32_t x = 0; x < 200; ++x) {
                flat.SetPixel(x, y, tiled.GetPixel(x, y));
                exactFlat.SetPixel(x, y, tiled.GetPixel(x, y));
            }
        CImageTile8 blurred(tiled);
        const TFilterContext ctx = WholeContext(blurred);
        FilterGauss8(&ctx, blurred, sigma);
        CImageTile8 exact(tiled);
        // At sigma 12 the exact form and FilterGauss8 take different paths, so each flat form
        // needs its own tiled counterpart.
        GaussExact(&ctx, exact, sigma);
        FilterGaussFlat8(&ctx, flat, sigma);
        FilterGaussExactFlat8(&ctx, exactFlat, sigma);
        ASSERT_EQ(flat.m_width, 200);
        ASSERT_EQ(flat.m_height, 150);
        for (int32_t y = 0; y < 150; ++y)
            for (int32_t x = 0; x < 200; ++x) {
                ASSERT_EQ(flat.GetPixel(x, y).m_v, blurred.GetPixel(x, y).m_v);
                ASSERT_EQ(exactFlat.GetPixel(x, y).m_v, exact.GetPixel(x, y).m_v);
            }
    }
    // 130 columns reach two pixels into a second tile column, and 3 rows are far fewer than the
    // blur at sigma 10 reaches. A uniform image must come through both forms unchanged.
    CImage16 flat16(130, 3);
    flat16.FillRect(0, 0, 130, 3, TPixel16{4000});
    const TFilterContext ctx16 = WholeContext(flat16);
    FilterGaussFlat16(&ctx16, flat16, 10.0);
    FilterGaussExactFlat16(&ctx16, flat16, 1.0);
    EXPECT_EQ(flat16.m_width, 130);
    EXPECT_EQ(flat16.GetPixel(129, 2).m_v, 4000);
}

TEST(GaussBlurGreyTest, UnusableSigmaLeavesTheImage)
{
    // NaN compares false with everything, so a test for sigma <= 0 alone would let it pass.
    for (double sigma : {0.0, -1.0, std::nan("")}) {
        CImageTile8 image(40, 40);
        image.SetPixel(20, 20, TPixel8{90});
        CImage8 flat(40, 40);
        flat.FillRect(0, 0, 40, 40, TPixel8{0});
        flat.SetPixel(20, 20, TPixel8{90});
        const TFilterContext ctx = WholeContext(image);
        FilterGauss8(&ctx, image, sigma);
        FilterGaussFlat8(&ctx, flat, sigma);
        EXPECT_EQ(image.GetPixel(20, 20).m_v, 90);
        EXPECT_EQ(image.GetPixel(21, 20).m_v, 0);
        EXPECT_EQ(flat.GetPixel(20, 20).m_v, 90);
    }
}

} // namespace
