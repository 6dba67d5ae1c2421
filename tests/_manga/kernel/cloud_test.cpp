/*
 * Checks two noise painters, one built on gradient noise and one on a lattice of random values,
 * largely by rebuilding their output independently. A reference pattern is made by reseeding the
 * random generator with the filter's own seed and drawing in the same order; Indices then scales
 * it to palette indices and ExpectIndices compares it pixel by pixel. The remaining tests need no
 * reference: they compare runs with each other or check parameters, exact colours, alpha and
 * selection rules.
 */
#include "_manga/kernel/cloud.h"

#include "_manga/core/gradient_noise.h"
#include "_manga/core/maths.h"
#include "_manga/image/image.h"
#include "_manga/resample/sampler.h"
#include "tests/support/tile_count.h"
#include "tests/support/tile_pixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace vask {
namespace {

TFilterContext RectContext(const TRect& rect)
{
    // No mask is set here. A test that needs a selection assigns m_mask on the returned context
    // and keeps the mask alive during the filter call.
    TFilterContext ctx;
    ctx.m_rect = rect;
    return ctx;
}

// Palette indices of values normalised as the generators do.
std::vector<uint8_t> Indices(const std::vector<float>& values)
{
    const float low = *std::min_element(values.begin(), values.end());
    const float high = *std::max_element(values.begin(), values.end());
    // Equal values would give 0 / 0, so the range becomes 1 and every index is 0, the background
    // end.
    const float range = high == low ? 1 : high - low;
    std::vector<uint8_t> out;
    // The values -1, 0 and 1 normalise to 0, 0.5 and 1 and become 0, 127 (cut from 127.75) and
    // 255.
    for (float v : values)
        out.push_back(static_cast<uint8_t>((v - low) / range * 255.5f));
    return out;
}

// With foreground 255 and background 0 an 8-bit pixel is its palette index.
void ExpectIndices(const CImageTile8& image, const TRect& r, const std::vector<uint8_t>& expected)
{
    // k runs row by row, the order in which the reference vectors are filled, so expected must
    // hold r.w * r.h entries. A failing ASSERT_EQ leaves only this helper; the calling test goes
    // on.
    size_t k = 0;
    for (int32_t j = 0; j < r.h; ++j)
        for (int32_t i = 0; i < r.w; ++i, ++k)
            ASSERT_EQ(image.GetPixel(r.x + i, r.y + j).m_v, expected[k]) << i << ", " << j;
}

// The gradient-noise pattern of a rectangle at scale s for a seed.
std::vector<float> GradientValues(const TRect& r, double s, uint32_t seed, int32_t octaves, double persistence)
{
    // The horizontal offset is drawn before the vertical one. Swapping the two draws would give
    // another pattern for the same seed.
    SRand(seed);
    const double ox = Rand() % 255;
    const double oy = Rand() % 255;
    std::vector<float> values;
    for (int32_t j = 0; j < r.h; ++j) {
        // x is built up by adding 1 / s, while y is computed afresh from j. Repeated addition
        // rounds differently from i / s, and a tiny difference can move a value over an index
        // boundary, so the exact comparison depends on this form.
        double x = ox;
        for (int32_t i = 0; i < r.w; ++i, x += 1 / s)
            values.push_back(static_cast<float>(PerlinOctaves(x, j / s + oy, 0, octaves, persistence, 0, nullptr)));
    }
    return values;
}

TEST(Cloud, ParameterRecords)
{
    TCloudParam cloud;
    EXPECT_EQ(cloud.m_octaves, 6);
    EXPECT_EQ(cloud.m_persistence, 0.6);
    EXPECT_EQ(cloud.m_seed, 0u);
    EXPECT_FALSE(cloud.m_protectAlpha);
    cloud.SetSand();
    EXPECT_EQ(cloud.m_octaves, 8);
    EXPECT_EQ(cloud.m_persistence, 1.0);
    TCloudLatticeParam lattice;
    EXPECT_EQ(lattice.m_octaves, 6);
    EXPECT_EQ(lattice.m_persistence, 0.5f);
    EXPECT_FALSE(lattice.m_bicubic);
    lattice.SetSand();
    EXPECT_EQ(lattice.m_octaves, 8);
    lattice.SetCloud();
    EXPECT_EQ(lattice.m_persistence, 0.5f);
    EXPECT_EQ(lattice.m_octaves, 6);
}

TEST(Cloud, LatticeBaseSize)
{
    // These cases pin rounding down to a power of two: 511 still gives 256, and 512 is the first
    // to give 512.
    EXPECT_EQ(CloudLatticeBaseSize(255), 128);
    EXPECT_EQ(CloudLatticeBaseSize(256), 256);
    EXPECT_EQ(CloudLatticeBaseSize(511), 256);
    EXPECT_EQ(CloudLatticeBaseSize(512), 512);
}

TEST(Cloud, GradientScaleIsTheShorterSideUpTo512)
{
    // The first rectangle is 300 high, so its 1000 columns span about 3.3 noise units. The second
    // has a shorter side of 520, which is cut to 512.
    struct {
        TRect rect;
        double scale;
    } const cases[] = {{TRect(5, 3, 1000, 300), 300}, {TRect(0, 0, 700, 520), 512}};
    for (const auto& c : cases) {
        CImageTile8 image(1010, 530);
        TCloudParam param;
        param.m_seed = 4321;
        ASSERT_TRUE(FilterCloud8(RectContext(c.rect), image, 255, 0, param));
        ExpectIndices(image, c.rect, Indices(GradientValues(c.rect, c.scale, 4321, 6, 0.6)));
    }
}

TEST(Cloud, EndValuesGetTheExactEndColours)
{
    CImageTile32 image(90, 70);
    TCloudParam param;
    param.SetSand();
    param.m_seed = 7;
    const TPixel32 fore{0xFF10E080u}, back{0xFF204060u};
    ASSERT_TRUE(FilterCloud32(RectContext(TRect(90, 70)), image, fore, back, param));
    // The lowest value maps to index 0 and the highest to index 255, so at least one pixel must
    // match each end colour bit for bit.
    int32_t foreCount = 0, backCount = 0;
    for (int32_t y = 0; y < 70; ++y)
        for (int32_t x = 0; x < 90; ++x) {
            foreCount += image.GetPixel(x, y).m_v == fore.m_v;
            backCount += image.GetPixel(x, y).m_v == back.m_v;
        }
    EXPECT_GE(foreCount, 1);
    EXPECT_GE(backCount, 1);

    CImageTile32 single(4, 4);
    ASSERT_TRUE(FilterCloudLattice32(RectContext(TRect(2, 2, 1, 1)), single, fore, TPixel32{0x00123456u},
                                     TCloudLatticeParam()));
    EXPECT_EQ(single.GetPixel(2, 2).m_v, 0xFF123456u); // one value: the background, made opaque
}

TEST(Cloud, PatternFollowsTheRectangleAndTheSeed)
{
    TCloudParam param;
    param.m_seed = 99;
    CImageTile8 a(80, 80), b(80, 80), c(80, 80);
    // The pattern is anchored to the rectangle's corner, so the same seed at (0, 0) and (25, 33)
    // must match. The sizes have to be equal too, because they set the scale and the range used
    // for normalising.
    FilterCloud8(RectContext(TRect(0, 0, 40, 30)), a, 200, 10, param);
    FilterCloud8(RectContext(TRect(25, 33, 40, 30)), b, 200, 10, param);
    param.m_seed = 100;
    FilterCloud8(RectContext(TRect(0, 0, 40, 30)), c, 200, 10, param);
    bool differs = false;
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 40; ++x) {
            ASSERT_EQ(a.GetPixel(x, y).m_v, b.GetPixel(x + 25, y + 33).m_v);
            // Single pixels may agree by chance between two seeds, so one difference anywhere is
            // enough.
            differs |= a.GetPixel(x, y).m_v != c.GetPixel(x, y).m_v;
        }
    EXPECT_TRUE(differs);
}

TEST(Cloud, EmptyRectangleChangesNothing)
{
    CImageTile32 image(50, 50);
    EXPECT_FALSE(FilterCloud32(RectContext(TRect(0, 0, 50, 0)), image, TPixel32{0xFFFFFFFFu}, TPixel32{0xFF000000u},
                               TCloudParam()));
    CImageTile8 grey(50, 50);
    EXPECT_FALSE(FilterCloudLattice8(RectContext(TRect(0, 0, -3, 10)), grey, 255, 0, TCloudLatticeParam()));
    // Zero and negative sides must both be turned away before any storage is touched; an allocated
    // tile would show up in this count.
    EXPECT_EQ(CountPresentTiles(image) + CountPresentTiles(grey), 0);
}

TEST(Cloud, ProtectAlphaKeepsAlphaAndTransparentPixels)
{
    CImageTile32 image(20, 10);
    image.Fill(TPixel32{0x80FFFFFFu});
    for (int32_t x = 0; x < 20; ++x)
        image.SetPixel(x, 0, TPixel32{0x00ABCDEFu});
    TCloudParam param;
    param.m_protectAlpha = true;
    ASSERT_TRUE(FilterCloud32(RectContext(TRect(20, 10)), image, TPixel32{0xFF0000FFu}, TPixel32{0xFFFF0000u}, param));
    // Row 0 must keep even its hidden colour bit for bit. In row 5 only the colour may change, and
    // since mixes of red and blue have no green, none can equal the white fill.
    for (int32_t x = 0; x < 20; ++x) {
        EXPECT_EQ(image.GetPixel(x, 0).m_v, 0x00ABCDEFu);
        EXPECT_EQ(image.GetPixel(x, 5).m_v >> 24, 0x80u);
        EXPECT_NE(image.GetPixel(x, 5).m_v, 0x80FFFFFFu);
    }
}

// Under a selection with protect alpha the gradient-noise generator leaves
// transparent pixels alone while the lattice generator recolours them.
TEST(Cloud, MaskedProtectAlphaRuleDiffersBetweenGenerators)
{
    CImageTile8 mask(16, 16);
    mask.Fill(TPixel8{255});
    mask.SetPixel(0, 0, TPixel8{1}); // an allocated tile
    TFilterContext ctx = RectContext(TRect(16, 16));
    ctx.m_mask = &mask;
    CImageTile32 gradient(16, 16), lattice(16, 16);
    gradient.Fill(TPixel32{0x00000000u});
    lattice.Fill(TPixel32{0x00000000u});
    TCloudParam gradientParam;
    gradientParam.m_protectAlpha = true;
    TCloudLatticeParam latticeParam;
    latticeParam.m_protectAlpha = true;
    const TPixel32 fore{0xFF00FF00u}, back{0xFF0000FFu};
    ASSERT_TRUE(FilterCloud32(ctx, gradient, fore, back, gradientParam));
    ASSERT_TRUE(FilterCloudLattice32(ctx, lattice, fore, back, latticeParam));
    // Any mix of this green and blue leaves at least one channel above zero, so a colour of 0 can
    // only mean that the pixel was skipped.
    for (int32_t y = 1; y < 16; ++y) {
        EXPECT_EQ(gradient.GetPixel(5, y).m_v, 0u);
        EXPECT_EQ(lattice.GetPixel(5, y).m_v >> 24, 0u);
        EXPECT_NE(lattice.GetPixel(5, y).m_v & 0xFFFFFF, 0u);
    }
}

TEST(Cloud, GreyLayerBlendsBySelection)
{
    CImageTile8 mask(8, 8);
    mask.Fill(TPixel8{100});
    mask.SetPixel(7, 7, TPixel8{0});
    TFilterContext masked = RectContext(TRect(8, 8));
    masked.m_mask = &mask;
    CImageTile8 free(8, 8), selected(8, 8);
    free.Fill(TPixel8{40});
    selected.Fill(TPixel8{40});
    TCloudLatticeParam param;
    param.m_seed = 5;
    FilterCloudLattice8(RectContext(TRect(8, 8)), free, 250, 0, param);
    FilterCloudLattice8(masked, selected, 250, 0, param);
    // The mix is an integer division that rounds down. A free value of 250 would give (250 * 100 +
    // 40 * 155) / 255 = 31200 / 255 = 122. Both runs need the same rectangle and seed for this to
    // hold.
    for (int32_t x = 0; x < 7; ++x)
        EXPECT_EQ(selected.GetPixel(x, 3).m_v, (free.GetPixel(x, 3).m_v * 100 + 40 * 155) / 255);
    EXPECT_EQ(selected.GetPixel(7, 7).m_v, 40);
}

// One level over a 300 x 200 rectangle: n = 512, so the 2 x 2 lattice of the
// first four draws spans one cell over 512 pixels, eased by half a cosine.
TEST(Cloud, LatticeSingleLevelOverTheNextPowerOfTwo)
{
    const TRect rect(0, 0, 300, 200);
    TCloudLatticeParam param;
    param.m_seed = 2024;
    param.m_octaves = 1;
    CImageTile8 image(300, 200);
    ASSERT_TRUE(FilterCloudLattice8(RectContext(rect), image, 255, 0, param));

    SRand(2024);
    CImage8 lattice(2, 2);
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 2; ++x)
            lattice.SetPixel(x, y, TPixel8{static_cast<uint8_t>(Rand() % 255)});
    // The table maps a linear weight to an eased one with flat ends: 0 stays 0, 64 becomes 38, 127
    // stays 127 and 255 stays 255.
    int32_t eased[256];
    for (int32_t i = 0; i < 256; ++i)
        eased[i] = static_cast<int32_t>((1 - static_cast<float>(std::cos(kPi * i / 255))) * 0.5 * 255 + 0.5);
    EXPECT_EQ(eased[0], 0);
    EXPECT_EQ(eased[255], 255);
    std::vector<float> values;
    for (int32_t j = 0; j < 200; ++j)
        for (int32_t i = 0; i < 300; ++i) {
            TPixel8 s;
            // The position advances 128 per pixel, so 512 pixels make 65536, one whole cell in
            // 16.16 fixed point. The last column, 299, sits at 38272, a little past the middle of
            // the cell.
            SampleBilinearCurve(lattice, i * 128, j * 128, &s, eased, true);
            // The shift by 128 does not affect the result, since Indices subtracts the minimum
            // again.
            values.push_back(static_cast<float>(static_cast<int32_t>(s.m_v) - 128));
        }
    ExpectIndices(image, rect, Indices(values));
}

// n = 512 gives g = 10 levels at most: 12 octaves paint what 10 paint, 9 differ.
TEST(Cloud, LatticeLevelsStopAtTheLog2OfTheSidePlusOne)
{
    CImageTile8 nine(300, 200), ten(300, 200), twelve(300, 200);
    const std::pair<CImageTile8*, int32_t> runs[] = {{&nine, 9}, {&ten, 10}, {&twelve, 12}};
    for (const auto& run : runs) {
        TCloudLatticeParam param;
        param.SetSand();
        // This must follow SetSand, which sets the octave count itself and would overwrite the
        // value under test.
        param.m_octaves = run.second;
        param.m_seed = 77;
        EXPECT_TRUE(FilterCloudLattice8(RectContext(TRect(300, 200)), *run.first, 255, 0, param));
    }
    // The limit comes from log2(512) + 1 = 9 + 1 = 10. Checking that nine differs from ten shows
    // that the tenth level still adds something.
    EXPECT_TRUE(SameTilePixels(ten, twelve));
    EXPECT_FALSE(SameTilePixels(nine, ten));
}

} // namespace
} // namespace vask
