/*
 * Blurs small images with a disc and compares each result with a slow reference worked out in
 * floating point. A blur is initialised with a context, a source, a radius and a gamma, then
 * advanced by Step until it reports that it is done or cancelled; the output is a separate image.
 * The reference weights colours by alpha and repeats edge pixels outwards. Further tests cover
 * mask blending, inputs that leave nothing to compute, and a progress callback that stops the run.
 */
#include "_manga/kernel/lens_blur.h"

#include "tests/support/progress_clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

using namespace vask;

// The power mean at gamma 2 over the disc, coordinates clamped into the image.
uint32_t ReferencePixel(const CImageTile32& src, int32_t x, int32_t y, int32_t r)
{
    // The spans come in pairs: entry k holds the first column of a run and its row, entry k + 1
    // the last column, inclusive.
    TDiscSpans spans;
    GetDiscSpans(spans, r);
    double sa = 0, s[3] = {0, 0, 0};
    int32_t n = 0;
    for (size_t k = 0; k < spans.size(); k += 2)
        for (int32_t dx = spans[k].first; dx <= spans[k + 1].first; ++dx) {
            const int32_t sx = std::min(std::max(x + dx, 0), src.m_width - 1);
            const int32_t sy = std::min(std::max(y + spans[k].second, 0), src.m_height - 1);
            const uint32_t p = src.GetPixel(sx, sy).m_v;
            const double a = p >> 24;
            sa += a;
            for (int32_t c = 0; c < 3; ++c) {
                const double v = (p >> (16 - 8 * c)) & 255u;
                // Colour is weighted by alpha, so transparent pixels do not bleed their hidden
                // colour into the result.
                s[c] += a * v * v;
            }
            ++n;
        }
    // With no alpha anywhere under the disc the colour has no weight to divide by, so the whole
    // pixel is 0.
    if (sa == 0)
        return 0;
    // Alpha is the plain average over all n disc pixels, transparent ones included. Both this and
    // the square root below are cut, not rounded.
    uint32_t out = static_cast<uint32_t>(sa / n) << 24;
    for (int32_t c = 0; c < 3; ++c)
        out |= static_cast<uint32_t>(std::sqrt(s[c] / sa)) << (16 - 8 * c);
    return out;
}

void FillRandom(CImageTile32& image, uint32_t seed)
{
    // Alpha gets its lowest bit set and is at least 1. A pixel with alpha 0 would lose its colour
    // in the blur and break the exact comparison at radius 0.
    std::mt19937 rng(seed);
    for (int32_t y = 0; y < image.m_height; ++y)
        for (int32_t x = 0; x < image.m_width; ++x)
            image.SetPixel(x, y, TPixel32{static_cast<uint32_t>(rng()) | 0x01000000u});
}

void RunToEnd(CLensBlur& blur)
{
    // Both states must end the loop: a cancelled blur does not become done, so testing only for
    // done would spin forever.
    while (!blur.IsDone() && !blur.IsCancelled())
        blur.Step(1000);
}

TEST(LensBlur, KernelCountsDiscPixels)
{
    CImageTile32 image(4, 4);
    CLensBlurKernel one(1);
    // Radius 1 is the centre and its four neighbours. Radius 3 has rows of 7, twice 5, twice 5 and
    // twice 1 pixels on its two sides, 29 in all, even though it overhangs this 4 x 4 image.
    EXPECT_EQ(one.Start(image, 1, 1, 2.0), 5);
    CLensBlurKernel three(3);
    EXPECT_EQ(three.Start(image, 1, 1, 2.0), 29);
    CLensBlurKernel none(-1);
    EXPECT_EQ(none.Start(image, 1, 1, 2.0), 0);
}

TEST(LensBlur, RadiusZeroKeepsColoursAtGammaTwo)
{
    CImageTile32 image(150, 20);
    FillRandom(image, 1);
    TFilterContext ctx;
    ctx.Init32(image, 0, 0, nullptr, nullptr);
    CLensBlur blur;
    blur.Init32(ctx, image, 0, 2.0);
    RunToEnd(blur);
    EXPECT_TRUE(blur.IsDone());
    // A disc of one pixel gives sqrt(a * v * v / a) = v, so nothing may change.
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 150; ++x)
            ASSERT_EQ(blur.GetOutput32().GetPixel(x, y).m_v, image.GetPixel(x, y).m_v);
}

TEST(LensBlur, MatchesPowerMeanAndBlendsWithMask)
{
    CImageTile32 image(140, 30);
    FillRandom(image, 2);
    // The colour is white under alpha 0. At (5, 5) a disc of radius 3 sees only this area, so the
    // output has to be 0 and not transparent white.
    image.FillRect(0, 0, 20, 20, TPixel32{0x00FFFFFFu});
    CImageTile8 mask(140, 30);
    mask.Fill(TPixel8{255});
    // Columns 60 to 69 are half selected and 70 to 79 not at all, so one row passes through each
    // of the three cases.
    mask.FillRect(60, 0, 10, 30, TPixel8{128});
    mask.FillRect(70, 0, 10, 30, TPixel8{0});
    TFilterContext ctx;
    ctx.Init32(image, 0, 0, &mask, nullptr);
    ctx.m_rect = TRect(0, 0, 140, 30);
    CLensBlur blur;
    blur.Init32(ctx, image, 3, 2.0);
    RunToEnd(blur);
    for (int32_t y = 0; y < 30; y += 3)
        for (int32_t x = 0; x < 140; ++x) {
            const uint32_t r = ReferencePixel(image, x, y, 3);
            const uint32_t s = image.GetPixel(x, y).m_v;
            uint32_t expected = r;
            if (x >= 70 && x < 80) {
                expected = s;
            } else if (x >= 60 && x < 70) {
                expected = 0;
                for (int32_t shift = 0; shift < 32; shift += 8) {
                    // 127 is 255 - 128, the weight of the source. The +1 and the two shifts divide
                    // by 255: for s = 0 and r = 255 the sum is 32641, and (32641 + 127) >> 8 =
                    // 128.
                    const uint32_t v = ((s >> shift) & 255u) * 127 + ((r >> shift) & 255u) * 128 + 1;
                    expected |= ((v + (v >> 8)) >> 8) << shift;
                }
            }
            ASSERT_EQ(blur.GetOutput32().GetPixel(x, y).m_v, expected) << x << " " << y;
        }
    EXPECT_EQ(blur.GetOutput32().GetPixel(5, 5).m_v, 0u); // transparent neighbourhood
}

bool Refuse(TProgressInfo)
{
    return false;
}

TEST(LensBlur, EmptyRectDegenerateGammaAndCancel)
{
    CImageTile32 image(50, 40);
    FillRandom(image, 3);
    TFilterContext ctx;
    ctx.Init32(image, 0, 0, nullptr, nullptr);
    CLensBlur blur;
    // A blur that was never initialised counts as done, so a stepping loop ends at once.
    EXPECT_TRUE(blur.IsDone());
    for (double gamma : {0.0, -1.0, std::nan("")}) {
        // For a gamma of zero, below zero or NaN the blur is done straight after initialising, and
        // the output equals the source.
        blur.Init32(ctx, image, 2, gamma);
        EXPECT_TRUE(blur.IsDone());
        EXPECT_EQ(blur.GetOutput32().GetPixel(7, 7).m_v, image.GetPixel(7, 7).m_v);
    }
    TFilterContext empty = ctx;
    // A rectangle without rows has no work; a step on it must simply return with the blur done.
    empty.m_rect = TRect(0, 0, 50, 0);
    blur.Init32(empty, image, 2, 2.0);
    blur.Step(100);
    EXPECT_TRUE(blur.IsDone());

    TFilterContext stopping = ctx;
    // The callback answers false, which asks the blur to stop. Cancelled and done stay distinct
    // states, and the pixel checked afterwards still has its source value.
    stopping.m_progress = &Refuse;
    const CEveryProgressReportDue due;
    blur.Init32(stopping, image, 2, 2.0);
    blur.Step(1000);
    EXPECT_TRUE(blur.IsCancelled());
    EXPECT_FALSE(blur.IsDone());
    EXPECT_EQ(blur.GetOutput32().GetPixel(7, 1).m_v, image.GetPixel(7, 1).m_v);
}

} // namespace
