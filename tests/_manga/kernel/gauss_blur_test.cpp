/*
 * Tests the colour blur: its kernel, the single passes, the in-place filters with and without a
 * mask, and the blur of a rectangle from one image into another. Opaque random images are split
 * into planes and compared with a slow reference, which is valid because equal alpha gives each
 * pixel the same weight. Images with transparency are checked against values worked out by hand,
 * as colours there are weighted by alpha. Sigmas below 9 are expected to match the exact reference
 * and others the box reference. Tests that change the thread setting or the image allocator, which
 * are global, put them back.
 */
#include "_manga/kernel/gauss_blur.h"

#include "_manga/core/parallel.h"
#include "_manga/image/blt.h"
#include "tests/support/blur_reference.h"
#include "tests/support/progress_clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

using namespace vask;
using blur_reference::TPlane;

void FillOpaqueRandom(CImageTile32& image, uint32_t seed)
{
    std::mt19937 rng(seed);
    for (int32_t y = 0; y < image.m_height; ++y)
        for (int32_t x = 0; x < image.m_width; ++x)
            image.SetPixel(x, y, TPixel32{0xFF000000u | static_cast<uint32_t>(rng() & 0xFFFFFFu)});
}

// Braced initializers are evaluated from left to right, so the three random calls keep their order
// and a seed gives the same picture with every compiler.
void FillOpaqueRandom(CImageTile64& image, uint32_t seed)
{
    std::mt19937 rng(seed);
    for (int32_t y = 0; y < image.m_height; ++y)
        for (int32_t x = 0; x < image.m_width; ++x)
            image.SetPixel(x, y, TPixel64{uint16_t(rng()), uint16_t(rng()), uint16_t(rng()), 0xFFFF});
}

uint64_t Bits(TPixel32 p)
{
    return p.m_v;
}

// Packs the pixel in the same order as the 32-bit form, alpha on top and blue lowest, so that both
// types compare as one number.
uint64_t Bits(TPixel64 p)
{
    return (uint64_t(p.m_a) << 48) | (uint64_t(p.m_r) << 32) | (uint64_t(p.m_g) << 16) | p.m_b;
}

uint32_t Channel(TPixel32 p, int c)
{
    return (p.m_v >> (8 * c)) & 0xFF;
}

// The index counts from blue up to alpha, matching the byte order that the 32-bit overload gets by
// shifting.
uint32_t Channel(TPixel64 p, int c)
{
    const uint16_t v[4] = {p.m_b, p.m_g, p.m_r, p.m_a};
    return v[c];
}

// Colour channel c (0 B, 1 G, 2 R) of an opaque image as a plane.
template <class TImage>
TPlane PlaneOf(const TImage& image, int c)
{
    TPlane p(image.m_width, image.m_height);
    for (int32_t y = 0; y < image.m_height; ++y)
        for (int32_t x = 0; x < image.m_width; ++x)
            p.At(x, y) = Channel(image.GetPixel(x, y), c);
    return p;
}

// Opaque colours average like three planes of values.
template <class TImage, class TBlur>
void ExpectLikeReference(const TImage& before, const TImage& after, TBlur blurPlane)
{
    // Both images must be opaque, since the planes know nothing of alpha. A failed ASSERT leaves
    // only this helper, and the calling test goes on.
    for (int c = 0; c < 3; ++c) {
        TPlane expected = PlaneOf(before, c);
        blurPlane(expected);
        const TPlane actual = PlaneOf(after, c);
        ASSERT_EQ(actual.v, expected.v) << "channel " << c;
    }
    // An average of equal alphas must give back exactly that alpha, inside and outside the blurred
    // rectangle.
    for (int32_t y = 0; y < after.m_height; ++y)
        for (int32_t x = 0; x < after.m_width; ++x)
            ASSERT_EQ(Channel(after.GetPixel(x, y), 3), Channel(before.GetPixel(x, y), 3));
}

// Compares sizes and pixel values but not storage: an absent tile equals an allocated one that
// holds the same value.
template <class TImage>
bool SamePixels(const TImage& a, const TImage& b)
{
    if (a.m_width != b.m_width || a.m_height != b.m_height)
        return false;
    for (int32_t y = 0; y < a.m_height; ++y)
        for (int32_t x = 0; x < a.m_width; ++x)
            if (Bits(a.GetPixel(x, y)) != Bits(b.GetPixel(x, y)))
                return false;
    return true;
}

// Whole image, no mask, no progress. Only the size is taken from the image, so 64-bit images of
// that size can use the context too.
TFilterContext WholeContext(const CImageTile32& image)
{
    TFilterContext ctx;
    ctx.InitWhole(image, nullptr);
    return ctx;
}

TEST(GaussBlurTest, KernelWeights)
{
    struct TCase {
        double sigma;
        std::vector<int32_t> weights;
    };
    // Each list is one half of the kernel from the centre outwards. Weight i is 64 * exp(-i * i /
    // (2 * sigma * sigma)) without its fraction, and the radius is 3 * sigma without its fraction.
    // For sigma 1 the weight at 1 is 38.8, kept as 38, and the one at 3 is 0.7, kept as 0. For
    // sigma 0.33 the radius is 0.99, kept as 0, which leaves only the centre.
    const TCase cases[] = {
        {0.5, {64, 8}},
        {1.0, {64, 38, 8, 0}},
        {2.0, {64, 56, 38, 20, 8, 2, 0}},
        {0.33, {64}},
    };
    for (const TCase& c : cases) {
        int32_t radius = -1;
        const std::unique_ptr<int32_t[]> w = MakeGaussKernel(c.sigma, radius);
        ASSERT_TRUE(w);
        ASSERT_EQ(radius + 1, static_cast<int32_t>(c.weights.size())) << c.sigma;
        EXPECT_EQ(std::vector<int32_t>(w.get(), w.get() + radius + 1), c.weights) << c.sigma;
    }
    int32_t radius = 0;
    EXPECT_TRUE(MakeGaussKernel(8.99, radius));
    // 3 * 8.99 = 26.97 gives radius 26, so 53 taps just below the switch to the box path.
    EXPECT_EQ(2 * radius + 1, 53);
}

TEST(GaussBlurTest, LoneOpaqueRedPixelAtSigmaHalf)
{
    CImageTile32 image(256, 256);
    image.SetPixel(130, 60, TPixel32{0xFFFF0000u});
    const TFilterContext ctx = WholeContext(image);
    FilterGauss32(&ctx, image, 0.5);
    for (int32_t dy = -2; dy <= 2; ++dy) {
        for (int32_t dx = -2; dx <= 2; ++dx) {
            const int32_t d = std::abs(dx) + std::abs(dy);
            const bool diagonal = std::abs(dx) == 1 && std::abs(dy) == 1;
            // The weights 8, 64, 8 with sum 80 act on alpha: 255 becomes 204 and then 163 in the
            // centre, 20 beside it and 2 on the diagonals.
            const uint32_t alpha = d == 0 ? 163 : d == 1 ? 20 : diagonal ? 2 : 0;
            const TPixel32 p = image.GetPixel(130 + dx, 60 + dy);
            // Alpha fades but the red stays full, because transparent neighbours add no colour.
            // Where alpha reaches 0 the whole pixel is 0.
            EXPECT_EQ(p.m_v, alpha == 0 ? 0u : (alpha << 24) | 0xFF0000u) << dx << "," << dy;
        }
    }
    // Only the tile of the pixel exists.
    for (int32_t n = 0; n < image.m_tileCount; ++n)
        EXPECT_EQ(image.m_tiles[n] != nullptr, n == 1);
}

TEST(GaussBlurTest, ExactAndBoxPathsMatchTheReference)
{
    const TRect rect(-20, 15, 250, 170); // partly outside the 300 x 200 image
    struct TCase {
        double sigma;
        bool multiThread;
    };
    // 8.99 and 9.0 stand on the two sides of the path switch. The last case runs the box path with
    // threads and must give the same pixels as the reference.
    for (const TCase& c : {TCase{2.5, false}, TCase{8.99, false}, TCase{9.0, false}, TCase{23.7, true}}) {
        const bool wasMultiThread = IsMultiThread();
        SetMultiThread(c.multiThread);
        CImageTile32 before(300, 200);
        FillOpaqueRandom(before, 7);
        CImageTile32 image(before);
        TFilterContext ctx;
        ctx.InitWhole(image, nullptr);
        ctx.ClipRect(rect);
        FilterGauss32(&ctx, image, c.sigma);
        // Restored before the comparison, so that a failure there can't leave the setting changed
        // for later tests.
        SetMultiThread(wasMultiThread);
        ExpectLikeReference(before, image, [&](TPlane& p) {
            if (c.sigma < 9)
                blur_reference::Exact(p, rect, c.sigma);
            else
                blur_reference::BoxColour(p, rect, static_cast<int32_t>(c.sigma));
        });
    }
}

TEST(GaussBlurTest, SixtyFourBitPathsMatchTheReference)
{
    for (double sigma : {1.7, 11.0}) {
        CImageTile64 before(200, 140);
        FillOpaqueRandom(before, 3);
        CImageTile64 image(before);
        TFilterContext ctx;
        ctx.InitWhole(image, nullptr);
        FilterGauss64(&ctx, image, sigma);
        ExpectLikeReference(before, image, [&](TPlane& p) {
            if (sigma < 9)
                blur_reference::Exact(p, TRect(200, 140), sigma);
            else
                blur_reference::BoxColour(p, TRect(200, 140), static_cast<int32_t>(sigma));
        });
    }
}

TEST(GaussBlurTest, UniformAreaKeepsItsValueAtEveryEdge)
{
    for (double sigma : {3.0, 12.0}) {
        CImageTile32 image(300, 200);
        // Half transparent on purpose: the colour is weighted by alpha and divided again, and this
        // round trip must give back the same bytes.
        image.Fill(TPixel32{0x80336699u});
        image.PrepareTiles(0, 0, 300, 200);
        TFilterContext ctx;
        ctx.InitWhole(image, nullptr);
        // Leaves columns 0..194 and rows 40..199, so the borders of the rectangle lie at the image
        // edge on some sides and inside the image on others.
        ctx.ClipRect(TRect(-5, 40, 200, 300));
        FilterGauss32(&ctx, image, sigma);
        for (int32_t y = 0; y < 200; y += 3)
            for (int32_t x = 0; x < 300; x += 3)
                ASSERT_EQ(image.GetPixel(x, y).m_v, 0x80336699u) << sigma << " at " << x << "," << y;
    }
}

TEST(GaussBlurTest, TinySigmaKeepsVisiblePixelsAndClearsInvisibleColour)
{
    CImageTile32 image(64, 64);
    image.SetPixel(10, 10, TPixel32{0x01ABCDEFu});
    image.SetPixel(11, 10, TPixel32{0x00ABCDEFu});
    image.SetPixel(12, 10, TPixel32{0xFF123456u});
    image.SetPixel(11, 12, TPixel32{0xFF00FF00u}); // so that column 11 is not skipped
    const TFilterContext ctx = WholeContext(image);
    // 3 * 0.3 gives radius 0, so each pixel is averaged with itself alone. Even alpha 1 must give
    // back its exact colour, while a pixel of alpha 0 has no weight and becomes 0.
    FilterGauss32(&ctx, image, 0.3);
    EXPECT_EQ(image.GetPixel(10, 10).m_v, 0x01ABCDEFu);
    EXPECT_EQ(image.GetPixel(11, 10).m_v, 0u);
    EXPECT_EQ(image.GetPixel(12, 10).m_v, 0xFF123456u);
    EXPECT_EQ(image.GetPixel(11, 12).m_v, 0xFF00FF00u);
}

TEST(GaussBlurTest, TransparentImageWithoutTilesStaysWithoutTiles)
{
    const bool wasMultiThread = IsMultiThread();
    SetMultiThread(false);
    // One sigma for each path: neither the exact nor the box blur may allocate tiles where there
    // is nothing to blur.
    for (double sigma : {3.0, 14.0}) {
        CImageTile32 image(400, 300);
        const TFilterContext ctx = WholeContext(image);
        FilterGauss32(&ctx, image, sigma);
        for (int32_t n = 0; n < image.m_tileCount; ++n)
            EXPECT_EQ(image.m_tiles[n], nullptr) << sigma;
    }
    SetMultiThread(wasMultiThread);
}

TEST(GaussBlurTest, SelectionMixRules)
{
    CImageTile8 mask(4, 1);
    const uint8_t values[4] = {128, 255, 0, 100};
    // Setting the pixels allocates the mask's tile. Without a tile, Init32 would treat the mask as
    // no selection.
    for (int32_t x = 0; x < 4; ++x)
        mask.SetPixel(x, 0, TPixel8{values[x]});
    CImageTile32 image(4, 1);
    image.SetPixel(0, 0, TPixel32{0xFF102030u});
    image.SetPixel(1, 0, TPixel32{0xFF102030u});
    image.SetPixel(2, 0, TPixel32{0xFF102030u});
    image.SetPixel(3, 0, TPixel32{0x00FFFFFFu});
    // Pixel 0 of the result is never set and so stays fully transparent.
    CImageTile32 result(4, 1);
    result.SetPixel(1, 0, TPixel32{0x80445566u});
    result.SetPixel(2, 0, TPixel32{0x80445566u});
    result.SetPixel(3, 0, TPixel32{0xC8102030u});
    TFilterContext ctx;
    ctx.Init32(image, 0, 0, &mask, nullptr);
    BlendByMask(&ctx, image, result);
    // t = 255 * 127 + 1 = 32386, and (t + 126) >> 8 = 127.
    EXPECT_EQ(image.GetPixel(0, 0).m_v >> 24, 127u); // alpha 0 into 255 at 128
    EXPECT_EQ(image.GetPixel(1, 0).m_v, 0x80445566u); // 255 copies
    EXPECT_EQ(image.GetPixel(2, 0).m_v, 0xFF102030u); // 0 leaves
    // Old alpha 0: the colour is taken unmixed, only alpha is mixed.
    const uint32_t t = 200 * 100 + 1;
    // New alpha 200 at mask value 100 gives t = 20001 and (20001 + 78) >> 8 = 78. The colour under
    // the old alpha 0 is invisible and must not leak into the mix.
    EXPECT_EQ(image.GetPixel(3, 0).m_v, (((t + (t >> 8)) >> 8) << 24) | 0x102030u);
}

TEST(GaussBlurTest, SelectionBoundsLimitTheBlur)
{
    for (double sigma : {2.0, 10.0}) {
        CImageTile32 before(256, 128);
        FillOpaqueRandom(before, 11);
        CImageTile32 image(before);
        CImageTile8 mask(256, 128);
        mask.PrepareTiles(0, 0, 128, 128); // tile (0, 0) present
        mask.FillRect(0, 0, 128, 128, TPixel8{255});
        TFilterContext ctx;
        ctx.Init32(image, 0, 0, &mask, nullptr);
        ASSERT_EQ(ctx.m_rect, TRect(0, 0, 128, 128));
        FilterGauss32(&ctx, image, sigma);
        // The reference blurs only the square of the selected tile and averages no pixels from
        // beyond it. The right half of the image must stay as it was.
        ExpectLikeReference(before, image, [&](TPlane& p) {
            if (sigma < 9)
                blur_reference::Exact(p, ctx.m_rect, sigma);
            else
                blur_reference::BoxColour(p, ctx.m_rect, static_cast<int32_t>(sigma));
        });
    }
}

// Filled by Record, which is a plain function and can't hold a list of its own. Each case clears
// it before its run.
std::vector<double> g_percents;

bool Record(TProgressInfo info)
{
    g_percents.push_back(info.m_percent);
    return true;
}

TEST(GaussBlurTest, ExactPathReportsEveryHundredLines)
{
    const CEveryProgressReportDue due;
    CImageTile32 image(250, 250);
    FillOpaqueRandom(image, 5);
    struct TCase {
        TRect rect;
        std::vector<double> percents;
    };
    // Each pass is worth 50 percent and reports at line numbers that divide by 100. Rows 0, 100
    // and 200 of 250 give 0, 20 and 40; the columns of the vertical pass give 50, 70 and 90. Lines
    // are numbered from the image edge, not from the rectangle, so rows 1..99 contain no reporting
    // line.
    const TCase cases[] = {
        {TRect(0, 0, 250, 250), {0, 20, 40, 50, 70, 90}},
        {TRect(0, 1, 250, 99), {50, 70, 90}}, // rows 1..99: nothing in the horizontal pass
    };
    for (const TCase& c : cases) {
        g_percents.clear();
        TFilterContext ctx;
        ctx.InitWhole(image, Record);
        ctx.ClipRect(c.rect);
        FilterGauss32(&ctx, image, 1.0);
        EXPECT_EQ(g_percents, c.percents);
    }
}

TEST(GaussBlurTest, RectangleBlurUsesOnlyItsSurroundings)
{
    CImageTile32 src(256, 256);
    FillOpaqueRandom(src, 21);
    CImageTile32 dst(300, 300);
    dst.Fill(TPixel32{0x11223344u});
    const TRect q(0, 0, 20, 20);
    // The rectangle q of src goes to (50, 60) in dst. It sits in the corner of src, so its upper
    // and left surroundings do not exist.
    BlurRect32(dst, 50, 60, src, q, 2.0);
    // The reference sees src only inside q grown by trunc(3 sigma) + 1 = 7.
    for (int c = 0; c < 3; ++c) {
        TPlane p = PlaneOf(src, c);
        // q grown by 7 on each side is 20 + 14 = 34 wide.
        blur_reference::Exact(p, TRect(-7, -7, 34, 34), 2.0);
        for (int32_t y = 0; y < 20; ++y)
            for (int32_t x = 0; x < 20; ++x)
                ASSERT_EQ(Channel(dst.GetPixel(50 + x, 60 + y), c), p.At(x, y));
    }
    // The corner pixel stays opaque: positions outside src are left out of the average and do not
    // count as transparent.
    EXPECT_EQ(dst.GetPixel(50, 60).m_v >> 24, 0xFFu);
    EXPECT_EQ(dst.GetPixel(49, 60).m_v, 0x11223344u);
    // The square ends before column 70 and row 80, so these are the first pixels that must stay
    // untouched.
    EXPECT_EQ(dst.GetPixel(70, 60).m_v, 0x11223344u);
    EXPECT_EQ(dst.GetPixel(50, 80).m_v, 0x11223344u);
}

TEST(GaussBlurTest, RectangleBlurFrom32BitsBlursIn64Bits)
{
    CImageTile32 src(200, 150);
    FillOpaqueRandom(src, 4);
    // A pixel of partial alpha inside q makes the two routes agree on alpha weighting as well, not
    // just on opaque colours.
    src.SetPixel(40, 40, TPixel32{0x40FF8000u});
    CImageTile64 wide(200, 150);
    TPaintContext64 copy;
    ASSERT_TRUE(BltWhole(copy, wide, 0, 0, src));
    // 1.5 takes the exact path and 9.5 the box path.
    for (double sigma : {1.5, 9.5}) {
        CImageTile64 viaWide(200, 150);
        CImageTile64 direct(200, 150);
        const TRect q(30, 20, 60, 50);
        BlurRect64(viaWide, 5, 5, wide, q, sigma);
        BlurRect32To64(direct, 5, 5, src, q, sigma);
        EXPECT_TRUE(SamePixels(viaWide, direct)) << sigma;
        // Two unblurred copies would also be equal, so this makes sure that a blur took place.
        EXPECT_NE(Bits(direct.GetPixel(5 + 10, 5 + 10)), Bits(wide.GetPixel(30 + 10, 20 + 10)));
    }
}

TEST(GaussBlurTest, WideningPassesEqualPassesOfTheWidenedImage)
{
    CImageTile32 src(150, 130);
    FillOpaqueRandom(src, 14);
    // An invisible white pixel next to a faint red one shows whether both forms weight colour by
    // alpha in the same way.
    src.SetPixel(20, 20, TPixel32{0x00FFFFFFu});
    src.SetPixel(21, 20, TPixel32{0x30FF0000u});
    CImageTile64 wide(150, 130); // each channel times 257, as the passes read it
    for (int32_t y = 0; y < 130; ++y)
        for (int32_t x = 0; x < 150; ++x)
            wide.SetPixel(x, y, ToPixel64(src.GetPixel(x, y)));
    const TFilterContext ctx = WholeContext(src);
    CImageTile64 viaWide(150, 130);
    CImageTile64 direct(150, 130);
    GaussPassH(&ctx, viaWide, wide, 2.2);
    GaussPassH(&ctx, direct, src, 2.2);
    EXPECT_TRUE(SamePixels(viaWide, direct));
    // The vertical pass reads the source again, not the output of the horizontal pass, and
    // overwrites both targets. Each direction is thus tested alone, with a sigma of its own.
    GaussPassV(&ctx, viaWide, wide, 1.3);
    GaussPassV(&ctx, direct, src, 1.3);
    EXPECT_TRUE(SamePixels(viaWide, direct));
}

TEST(GaussBlurTest, UnusableSigmaLeavesTheImage)
{
    // NaN compares false with everything, so a check that only asks for sigma <= 0 would not catch
    // it.
    for (double sigma : {0.0, -2.0, std::nan("")}) {
        CImageTile32 before(150, 140);
        FillOpaqueRandom(before, 8);
        CImageTile32 image(before);
        const TFilterContext ctx = WholeContext(image);
        FilterGauss32(&ctx, image, sigma);
        FilterGaussExact32(&ctx, image, sigma);
        EXPECT_TRUE(SamePixels(before, image)) << sigma;
        CImageTile64 image64(50, 50);
        image64.SetPixel(3, 3, TPixel64{1, 2, 3, 4});
        FilterGauss64(&ctx, image64, sigma);
        EXPECT_EQ(Bits(image64.GetPixel(3, 3)), Bits(TPixel64{1, 2, 3, 4}));
    }
}

TEST(GaussBlurTest, HugeSigmaBlursLikeTheWholeLine)
{
    CImageTile32 a(150, 90);
    FillOpaqueRandom(a, 12);
    CImageTile32 b(a);
    const TFilterContext ctx = WholeContext(a);
    // 1e300 does not fit an integer, and converting it would be undefined, so sigma has to be
    // limited first. The result must equal that of 150, the length of the longest line.
    FilterGauss32(&ctx, a, 1e300);
    FilterGauss32(&ctx, b, 150.0);
    EXPECT_TRUE(SamePixels(a, b));
}

TEST(GaussBlurTest, ExactPathRefusesKernelsItsSumsCannotHold)
{
    // Above 1001 taps the 32-bit sums could overflow: no kernel, no change.
    int32_t radius = 0;
    // 3 * 166 = 498 gives 997 taps, still within the limit, while 3 * 167 = 501 would give 1003.
    EXPECT_TRUE(MakeGaussKernel(166.0, radius));
    EXPECT_EQ(radius, 498);
    EXPECT_FALSE(MakeGaussKernel(167.0, radius));
    CImageTile32 before(60, 40);
    FillOpaqueRandom(before, 15);
    CImageTile32 image(before);
    const TFilterContext ctx = WholeContext(image);
    // The exact form is called directly because FilterGauss32 would turn to the box path at this
    // sigma.
    FilterGaussExact32(&ctx, image, 200.0);
    EXPECT_TRUE(SamePixels(before, image));
}

// Stands in for the image allocator and makes each request fail.
void* FailAllocation(size_t)
{
    return nullptr;
}

TEST(GaussBlurTest, ScratchImageThatCannotBeMadeLeavesTheImage)
{
    for (double sigma : {2.0, 12.0}) {
        CImageTile32 before(150, 140);
        FillOpaqueRandom(before, 9);
        CImageTile32 image(before);
        const TFilterContext ctx = WholeContext(image);
        // Set only after the images and the context exist, as their tiles need a working
        // allocator. What fails is then the filter's own scratch memory, in the exact path for
        // sigma 2 and the box path for 12.
        SetImageAllocator(FailAllocation);
        FilterGauss32(&ctx, image, sigma);
        // Null brings back the default allocator, which the images of the next round need.
        SetImageAllocator(nullptr);
        EXPECT_TRUE(SamePixels(before, image)) << sigma;
    }
}

} // namespace
