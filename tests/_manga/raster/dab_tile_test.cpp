// test-labels: threads
#include "_manga/raster/dab_tile.h"

#include "tests/_manga/raster/dab_fixture.h"
#include "_manga/core/maths.h"
#include "_manga/image/noise_table.h"
#include "_manga/core/parallel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace vask {
namespace {

// Unwraps the value of an 8-bit pixel, so that the expectations can compare it with plain numbers.
uint8_t At(const CImageTile8& image, int32_t x, int32_t y)
{
    return image.GetPixel(x, y).m_v;
}

// Restores the thread settings a test changes.
class CThreadSettings {
public:
    // The object must be constructed before the test changes a setting, because these are the
    // values that come back at the end of its scope.
    CThreadSettings() : m_count(GetThreadCount()), m_multi(IsMultiThread()) {}
    // A failed ASSERT returns from the test function early. Restoring in the destructor covers
    // that exit too, so a failure does not leave its thread count to later tests.
    ~CThreadSettings()
    {
        SetThreadCount(m_count);
        SetMultiThread(m_multi);
    }

private:
    int m_count;
    bool m_multi;
};

// ---- coverage of the row rasteriser ----

// Radius 1 at (2, 2) with 4 samples per pixel: every pixel is supersampled
// from its top-left corner, so the four pixels of the box differ.
TEST(DabTile, HardRadiusOneDabTakesSupersampledCoverage)
{
    struct TCase {
        uint8_t antiAlias;
        uint8_t expected[4]; // (1,1), (2,1), (1,2), (2,2)
    };
    // For pixel (1,1) the sub-samples run from -4 to -1 on both axes, measured from the centre at
    // 8. Of the 16 sums of squares 8 lie strictly below 16, and 8 x 255 / 16 gives 127. Pixel
    // (2,2) runs from 0 to 3, where only (0,0) to (3,3) without the last sample fit: 15 of 16, or
    // 239.
    const TCase cases[] = {
        {1, {127, 175, 175, 239}},
        {0, {0, 255, 255, 255}}, // coverage 127 is skipped, 128 and more paint fully
    };
    for (const TCase& c : cases) {
        CImageTile8 image(8, 8);
        image.Fill(TPixel8{0});
        TDabParam<TPixel8> style = HardStyle(TPixel8{255}, 255);
        style.m_antiAlias = c.antiAlias;
        EXPECT_TRUE(DrawDab(style, image, Circle(2, 2, 1), TDabMask()));
        EXPECT_EQ(At(image, 1, 1), c.expected[0]);
        EXPECT_EQ(At(image, 2, 1), c.expected[1]);
        EXPECT_EQ(At(image, 1, 2), c.expected[2]);
        EXPECT_EQ(At(image, 2, 2), c.expected[3]);
        // The box of this dab is columns 1 and 2 by rows 1 and 2, so these two pixels lie just
        // outside it.
        EXPECT_EQ(At(image, 0, 0), 0);
        EXPECT_EQ(At(image, 3, 2), 0);
    }
}

TEST(DabTile, SoftRadiusTenDabFollowsTheFalloffTable)
{
    CImageTile8 image(40, 40);
    image.Fill(TPixel8{0});
    TDabParam<TPixel8> style = HardStyle(TPixel8{255}, 255);
    style.m_soft = 1;
    EXPECT_TRUE(DrawDab(style, image, Circle(16, 16, 10), TDabMask()));
    struct TPoint {
        int32_t x, y;
        uint8_t v;
    };
    // The soft distance is taken to the pixel's centre, and the dab's centre lies on a pixel
    // corner, so the values are not symmetric about (16, 16). Row 12 is 3.5 pixels away and column
    // 20 is 4.5. In eighths, (16, 12) has d2 = 16 + 784 = 800 and index 3 x 40 / 25 = 4, while
    // (20, 16) has 1312 and index 8. (25, 16) is inside the circle, but its table entry has
    // already fallen to 0.
    const TPoint points[] = {{16, 16, 255}, {16, 12, 128}, {20, 16, 64}, {19, 19, 54},
                             {12, 21, 16},  {24, 16, 2},   {25, 16, 0},  {26, 16, 0}};
    for (const TPoint& p : points)
        EXPECT_EQ(At(image, p.x, p.y), p.v) << p.x << "," << p.y;
}

TEST(DabTile, SoftDabAtHalfOpacityScalesTheTable)
{
    CImageTile8 image(40, 40);
    image.Fill(TPixel8{0});
    TDabParam<TPixel8> style = HardStyle(TPixel8{255}, 128);
    style.m_soft = 1;
    DrawDab(style, image, Circle(16, 16, 10), TDabMask());
    // The opacity is the peak of the table, so the centre reads 128 itself.
    EXPECT_EQ(At(image, 16, 16), 128);
    EXPECT_EQ(At(image, 16, 12), 64); // int(128 x 0.5034)
}

TEST(DabTile, PixelsWellInsideAreFullAndRimPixelsPartial)
{
    CImageTile8 image(64, 64);
    image.Fill(TPixel8{0});
    DrawDab(HardStyle(TPixel8{200}, 255), image, Circle(32, 32, 10), TDabMask());
    EXPECT_EQ(At(image, 32, 32), 200);
    // The top-left corner of this pixel is exactly 64 eighths from the centre, which is the inner
    // radius (10 - 2) x 8. It therefore no longer counts as well inside and is full only because
    // all four of its corners are in the circle.
    EXPECT_EQ(At(image, 24, 32), 200);
    const uint8_t rim = At(image, 22, 32);
    EXPECT_GT(rim, 0);
    EXPECT_LT(rim, 200);
    // The right edge of column 21 is exactly 80 eighths from the centre. Corners count only when
    // strictly inside, so the pixel has none and is skipped.
    EXPECT_EQ(At(image, 21, 32), 0);
    // The corner shared with pixel (25, 25) is 9.9 pixels from the centre, so one corner does
    // count as inside. The nearest sub-sample is at 29 quarter pixels on both axes, though, and
    // 1682 is not below 1600, so the coverage is 0.
    EXPECT_EQ(At(image, 24, 24), 0); // outside the circle, inside the box
}

// The coverage rules applied pixel by pixel, without the row's shortcuts:
// the alpha each pixel of an 8-bit dab gets, -1 where it is skipped.
int32_t ReferenceAlpha(const TDabParam<TPixel8>& style, const TDabCircle& dab, const int32_t* table, int32_t x,
                       int32_t y, uint32_t opacity)
{
    // Centre and radius are cut to eighths of a pixel by casts that truncate toward zero: 10.3
    // becomes 82, and -2.3 becomes -18, not -19. The reference has to cut in the same way as the
    // rasteriser, or rim pixels differ.
    const int64_t c8x = static_cast<int32_t>(dab.m_x * 8), c8y = static_cast<int32_t>(dab.m_y * 8);
    const int64_t r8 = static_cast<int32_t>(dab.m_radius * 8), r2 = r8 * r8;
    // A pixel reaches at most 8 x sqrt 2, about 11.3 eighths, from its top-left corner. If that
    // corner is within the radius less 16 eighths, the whole pixel is inside and its corners need
    // no counting.
    const int64_t rin8 = dab.m_radius > 2 ? static_cast<int32_t>((dab.m_radius - 2) * 8) : 0;
    const bool small = IsSmallDab(dab.m_radius);
    uint32_t alpha = opacity;
    // A soft dab keeps this value: above radius 3 its edge comes from the falloff table alone,
    // while up to radius 3 the table value is also scaled by the coverage.
    bool partial = small;
    if (style.m_soft) {
        // The 4 moves the measuring point from the pixel's corner to its centre, half of 8. The
        // hard branch below measures from the corner instead, because it tests corners.
        const int64_t dx = c8x - 4 - 8 * x, dy = c8y - 4 - 8 * y, d2 = dx * dx + dy * dy;
        if (d2 >= r2)
            return -1;
        // The opacity argument is dropped here, since the table was built with it. Multiplying
        // again would apply it twice.
        alpha = table[GetFalloffIndex(d2, static_cast<int32_t>(dab.m_radius * 4), r2)];
        if (alpha == 0)
            return -1;
    } else if (!small) {
        // Only hard dabs above radius 3 get here, so the inner radius is the subtracted one and
        // not the 0 used up to radius 2.
        const int64_t dx = 8 * x - c8x, dy = 8 * y - c8y;
        const int corners = CountCornersInside(dx, dy, r2);
        // Both this test and the next ask for the inner radius first, so a pixel well inside is
        // neither skipped nor supersampled, whatever its corner count.
        if (dx * dx + dy * dy >= rin8 * rin8 && corners == 0)
            return -1;
        partial = dx * dx + dy * dy >= rin8 * rin8 && corners < 4;
    }
    if (partial) {
        const int32_t n = style.m_samples;
        // The sub-sample grid truncates centre and radius again, now in units of 1/n pixel. A
        // radius of 2.6 is 20 in eighths but 10 at 4 samples per pixel, so this circle can differ
        // slightly from the one used for the corner tests.
        const int64_t rn = static_cast<int32_t>(dab.m_radius * n);
        const uint32_t coverage =
            GetDabCoverage(MakeDabSampleGrid(n, style.m_stepX, style.m_stepY), n * x - static_cast<int32_t>(dab.m_x * n),
                           n * y - static_cast<int32_t>(dab.m_y * n), rn * rn);
        // Without smoothing the coverage only decides whether the pixel is painted. At 128 or more
        // the pixel takes the whole alpha, not a scaled one.
        if (!style.m_antiAlias)
            return coverage < 128 ? -1 : static_cast<int32_t>(alpha);
        // The coverage stays on a scale of 255 even when the alpha has 16 bits: 127 of 255 at
        // alpha 65535 gives 32639. The result may be 0, which is not the same as -1, as the pixel
        // then still goes through the blend.
        alpha = MulDiv255(coverage, alpha);
    }
    return static_cast<int32_t>(alpha);
}

int32_t ReferenceAlpha(const TDabParam<TPixel8>& style, const TDabCircle& dab, const int32_t* table, int32_t x,
                       int32_t y)
{
    // For styles whose own opacity is on the scale the target uses. The 64-bit test calls the
    // longer form, because its 16-bit opacity is kept apart from the 8-bit rules.
    return ReferenceAlpha(style, dab, table, x, y, style.m_opacity);
}

TEST(DabTile, RowShortcutsMatchThePixelRules)
{
    // A fixed seed repeats the same dabs in each run, so the dab number in a failure message is
    // enough to find the case again.
    SRand(99);
    for (int i = 0; i < 300; ++i) {
        TDabParam<TPixel8> style = HardStyle(TPixel8{255}, 255, 1 + Rand() % 16);
        style.m_stepX = 1 + Rand() % 3;
        style.m_stepY = 1 + Rand() % 3;
        style.m_antiAlias = Rand() % 4 != 0;
        style.m_soft = Rand() % 2;
        // The first 100 radii run from 0.2 to 4.2, on both sides of the small-dab limit of 3. The
        // others reach 40.5 and exercise the long full runs inside a row.
        const double radius = i < 100 ? 0.2 + RandUnit() * 4 : 0.5 + RandUnit() * 40;
        // Centres may lie up to 10 pixels outside the 64 x 64 image, so some dabs are clipped and
        // some miss it. That is why the result of the draw is not asserted: a missed dab must
        // simply leave the image blank.
        const TDabCircle dab = Circle(RandRange(-10, 74), RandRange(-10, 74), radius);
        CImageTile8 image(64, 64);
        image.Fill(TPixel8{0});
        DrawDabSerial(style, image, dab, TDabMask());
        // The peak of 255 must equal the opacity of the style. The caller owns the table and
        // releases it with free, which accepts the null pointer of a hard dab.
        int32_t* table = style.m_soft ? BuildFalloffTable(radius, 255, 0, 1.0) : nullptr;
        for (int32_t y = 0; y < 64; ++y) {
            for (int32_t x = 0; x < 64; ++x) {
                TRect box;
                const bool inBox = GetDabBox(dab, 64, 64, box) && box.Contains(x, y);
                const int32_t alpha = inBox ? ReferenceAlpha(style, dab, table, x, y) : -1;
                // Painting 255 over 0 leaves the alpha itself in the pixel, so the image can be
                // compared with the reference directly.
                ASSERT_EQ(At(image, x, y), alpha < 0 ? 0 : alpha)
                    << "dab " << i << " at " << x << "," << y << " r " << radius << " soft " << int(style.m_soft);
            }
        }
        std::free(table);
    }
}

// 32-bit dabs under the normal blend paint their rows at once; over a
// translucent background every pixel is BlendDabOver32 at the alpha the
// pixel rules give, and skipped pixels stay.
TEST(DabTile, ColourRowsMatchThePixelRules)
{
    SRand(7);
    for (int i = 0; i < 200; ++i) {
        // The reference takes an 8-bit style, so this one carries the geometry and opacity, and
        // the 32-bit style copies them below. A setting changed in only one of the two would make
        // the comparison meaningless.
        TDabParam<TPixel8> rules = HardStyle(TPixel8{255}, 1 + Rand() % 255, 1 + Rand() % 8);
        rules.m_stepX = 1 + Rand() % 3;
        rules.m_stepY = 1 + Rand() % 3;
        rules.m_antiAlias = Rand() % 4 != 0;
        rules.m_soft = Rand() % 2;
        TDabParam<TPixel32> style = HardStyle(TPixel32{0x80000000u | (Rand() & 0xFFFFFF)}, rules.m_opacity,
                                              rules.m_samples);
        style.m_stepX = rules.m_stepX;
        style.m_stepY = rules.m_stepY;
        style.m_antiAlias = rules.m_antiAlias;
        style.m_soft = rules.m_soft;
        style.m_normalBlend = 1;
        const double radius = i < 60 ? 0.2 + RandUnit() * 4 : 0.5 + RandUnit() * 60;
        const TDabCircle dab = Circle(RandRange(-10, 138), RandRange(-10, 138), radius);
        CImageTile32 image(140, 140);
        // The top byte is one of 0, 63, 126, 189 and 252, combined with the top byte of the
        // product, so neighbouring pixels differ in alpha and one row meets several cases of the
        // blend.
        for (int32_t y = 0; y < 140; ++y)
            for (int32_t x = 0; x < 140; ++x)
                image.SetPixel(x, y, TPixel32{uint32_t((x * 7 + y * 13) % 5 * 63) << 24 | uint32_t(x * 2654435761u + y)});
        // The blend depends on the old pixel, so the expected value has to be worked out from a
        // copy taken before the draw.
        CImageTile32 before(140, 140);
        for (int32_t y = 0; y < 140; ++y)
            for (int32_t x = 0; x < 140; ++x)
                before.SetPixel(x, y, image.GetPixel(x, y));
        DrawDabSerial(style, image, dab, TDabMask());
        int32_t* table = rules.m_soft ? BuildFalloffTable(radius, rules.m_opacity, 0, 1.0) : nullptr;
        TRect box;
        const bool anyBox = GetDabBox(dab, 140, 140, box);
        for (int32_t y = 0; y < 140; ++y) {
            for (int32_t x = 0; x < 140; ++x) {
                uint32_t expected = before.GetPixel(x, y).m_v;
                const int32_t alpha = anyBox && box.Contains(x, y) ? ReferenceAlpha(rules, dab, table, x, y) : -1;
                // The sign is tested before the cast, since -1 would turn into a huge unsigned
                // alpha. An alpha of 0 still goes through the kernel.
                if (alpha >= 0)
                    BlendDabOver32(expected, style.m_value.m_v, uint32_t(alpha));
                ASSERT_EQ(image.GetPixel(x, y).m_v, expected)
                    << "dab " << i << " at " << x << "," << y << " r " << radius << " soft " << int(rules.m_soft);
            }
        }
        std::free(table);
    }
}

// 64-bit hard dabs, most of them near diameter 8 where rims are most of the
// dab, under both colour rules: every pixel is the kernel at the alpha the
// pixel rules give at 16-bit opacity, and skipped pixels stay.
TEST(DabTile, SixtyFourBitHardRowsMatchThePixelRules)
{
    SRand(11);
    for (int i = 0; i < 200; ++i) {
        // About a third of the dabs have full opacity, and the rest spread over the 16-bit range.
        const uint32_t opacity = Rand() % 3 == 0 ? 65535 : 1 + Rand() % 65535;
        // The 255 here has no effect on the expected alpha, because the 16-bit opacity is passed
        // to the reference separately.
        TDabParam<TPixel8> rules = HardStyle(TPixel8{255}, 255, 1 + Rand() % 8);
        rules.m_stepY = 1 + Rand() % 3;
        rules.m_antiAlias = Rand() % 4 != 0;
        TPixel64 value;
        value.m_b = static_cast<uint16_t>(Rand());
        value.m_g = static_cast<uint16_t>(Rand());
        value.m_r = static_cast<uint16_t>(Rand());
        value.m_a = static_cast<uint16_t>(Rand() | 0x8000);
        TDabParam<TPixel64> style = HardStyle(value, opacity, rules.m_samples);
        style.m_stepY = rules.m_stepY;
        style.m_antiAlias = rules.m_antiAlias;
        style.m_normalBlend = Rand() % 4 != 0;
        // Three quarters of the radii lie between 2.5 and 5.5, which also crosses the change from
        // supersampling every pixel to testing corners at radius 3.
        const double radius = i < 150 ? 2.5 + RandUnit() * 3 : 0.5 + RandUnit() * 40;
        const TDabCircle dab = Circle(RandRange(-10, 138), RandRange(-10, 138), radius);
        CImageTile64 image(140, 140);
        for (int32_t y = 0; y < 140; ++y) {
            for (int32_t x = 0; x < 140; ++x) {
                TPixel64 p;
                p.m_b = static_cast<uint16_t>(x * 2654435761u + y);
                p.m_g = static_cast<uint16_t>(y * 40503u + x);
                p.m_r = static_cast<uint16_t>(x * y * 977u);
                p.m_a = static_cast<uint16_t>((x * 7 + y * 13) % 5 * 16383);
                image.SetPixel(x, y, p);
            }
        }
        CImageTile64 before(140, 140);
        for (int32_t y = 0; y < 140; ++y)
            for (int32_t x = 0; x < 140; ++x)
                before.SetPixel(x, y, image.GetPixel(x, y));
        DrawDabSerial(style, image, dab, TDabMask());
        TRect box;
        const bool anyBox = GetDabBox(dab, 140, 140, box);
        // The kernels work on a pixel packed in one 64-bit integer. Copying the bytes with memcpy
        // avoids reading a structure through a pointer of another type, and keeps the channel
        // order as it is in memory.
        uint64_t colour;
        std::memcpy(&colour, &value, sizeof colour);
        for (int32_t y = 0; y < 140; ++y) {
            for (int32_t x = 0; x < 140; ++x) {
                const TPixel64 old = before.GetPixel(x, y);
                uint64_t expected;
                std::memcpy(&expected, &old, sizeof expected);
                // The null table is never read, because these rules describe a hard dab and only
                // the soft branch looks into it.
                const int32_t alpha =
                    anyBox && box.Contains(x, y) ? ReferenceAlpha(rules, dab, nullptr, x, y, opacity) : -1;
                if (alpha >= 0 && style.m_normalBlend)
                    BlendDabOver64(expected, colour, uint32_t(alpha));
                else if (alpha >= 0)
                    BlendNormalProtect64(expected, colour, uint32_t(alpha));
                const TPixel64 got = image.GetPixel(x, y);
                uint64_t painted;
                std::memcpy(&painted, &got, sizeof painted);
                // All 64 bits are compared, so the colour stored under a zero alpha has to match
                // too.
                ASSERT_EQ(painted, expected) << "dab " << i << " at " << x << "," << y << " r " << radius;
            }
        }
    }
}

// ---- entry results ----

TEST(DabTile, RefusesDabsWithoutRadiusOrOutsideTheImage)
{
    CImageTile8 image(32, 32);
    image.Fill(TPixel8{0});
    const TDabParam<TPixel8> style = HardStyle(TPixel8{255}, 255);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The last dab would overlap the image, but its centre in eighths is 8e12 and does not fit an
    // int, so it is refused by range and not by position. The NaN cases check that a failed
    // comparison also ends in a refusal.
    const TDabCircle refused[] = {Circle(10, 10, 0), Circle(10, 10, -3), Circle(-20, 10, 5), Circle(10, 50, 5),
                                  Circle(nan, 10, 5), Circle(10, 10, nan), Circle(1e12, 10, 1e12)};
    for (const TDabCircle& dab : refused) {
        EXPECT_FALSE(DrawDab(style, image, dab, TDabMask())) << dab.m_x << " " << dab.m_radius;
        EXPECT_FALSE(DrawDabParallel(style, image, dab, TDabMask()));
    }
    EXPECT_FALSE(image.HasContent());
    TRect box;
    EXPECT_FALSE(GetDabBounds(Circle(10, 10, 0), image, box));
}

TEST(DabTile, DabPartlyOutsidePaintsTheClippedBox)
{
    CImageTile8 image(32, 32);
    image.Fill(TPixel8{0});
    TRect box;
    ASSERT_TRUE(GetDabBounds(Circle(-2.5, 30.2, 5), image, box));
    // Columns run from floor(-7.5) to ceil(2.5) and are cut at 0, leaving 0 to 2. Rows run from 25
    // to ceil(35.2) = 36 and are cut at 32, leaving 7.
    EXPECT_EQ(box, TRect(0, 25, 3, 7));
    EXPECT_TRUE(DrawDab(HardStyle(TPixel8{255}, 255), image, Circle(-2.5, 30.2, 5), TDabMask()));
    EXPECT_EQ(At(image, 0, 30), 255);
    EXPECT_EQ(image.GetContentBounds(), box);
}

TEST(DabTile, LargeDabsStartAtRadius256)
{
    EXPECT_FALSE(IsLargeDab(Circle(0, 0, 255.99)));
    EXPECT_TRUE(IsLargeDab(Circle(0, 0, 256)));
}

TEST(DabTile, BandsSplitTheBoxIntoEqualRuns)
{
    struct TCase {
        int32_t h, n;
        std::vector<std::pair<int32_t, int32_t>> rows; // first, end of each band
    };
    // The band height is rounded up: 10 rows in 8 bands give 2 rows each, so five bands take
    // everything. Band 5 is then empty, and band 6 starts at 17 but ends at 15, so a caller must
    // loop while first is below end and not rely on the difference being zero or more.
    const TCase cases[] = {
        {10, 8, {{5, 7}, {7, 9}, {9, 11}, {11, 13}, {13, 15}, {15, 15}, {17, 15}, {19, 15}}},
        {10, 1, {{5, 15}}},
        {9, 2, {{5, 10}, {10, 14}}},
    };
    for (const TCase& c : cases) {
        const TRect box(3, 5, 20, c.h);
        for (int32_t k = 0; k < c.n; ++k) {
            int32_t first = 0, end = 0;
            GetDabBandRows(box, c.n, k, first, end);
            EXPECT_EQ(first, c.rows[k].first) << c.h << "/" << c.n << " band " << k;
            EXPECT_EQ(end, c.rows[k].second) << c.h << "/" << c.n << " band " << k;
        }
    }
}

// ---- tiles, masks and textures ----

TEST(DabTile, RowCreatesMissingTilesFromTheirUniformValue)
{
    CImageTile8 image(256, 256);
    image.Fill(TPixel8{100});
    // The dab covers columns 124 to 131 and so crosses the border between tiles 0 and 1 at column
    // 128. Its rows stay above 128, so the lower tiles must not be created.
    ASSERT_TRUE(DrawDab(HardStyle(TPixel8{0}, 255), image, Circle(128, 64, 4), TDabMask()));
    EXPECT_NE(image.m_tiles[0], nullptr);
    EXPECT_NE(image.m_tiles[1], nullptr);
    EXPECT_EQ(image.m_tiles[2], nullptr);
    EXPECT_EQ(At(image, 127, 64), 0);
    EXPECT_EQ(At(image, 128, 64), 0);
    EXPECT_EQ(At(image, 100, 64), 100);
    // This pixel is in tile 1 but outside the dab. It keeps 100 only if the new tile was filled
    // with the old uniform value before painting.
    EXPECT_EQ(At(image, 130, 100), 100);
}

TEST(DabTile, MaskGatesAndScalesTheAlpha)
{
    // The target reads the mask 60 pixels to its left: positions before the
    // mask are skipped, mask tile 0 is absent with 128 (half alpha) but for
    // one present pixel of 255, mask tile 1 is absent with 0 (nothing).
    CImageTile8 mask(256, 128);
    mask.FillTile(0, 0, TPixel8{128});
    mask.SetPixel(10, 20, TPixel8{255});
    TDabMask context;
    context.m_mask = &mask;
    context.m_offsetX = -60;

    CImageTile8 image(256, 128);
    image.Fill(TPixel8{0});
    // The dab spans columns 48 to 207, so columns 55 and 188 on row 20 are well within the circle
    // and their zeros can only come from the mask.
    ASSERT_TRUE(DrawDab(HardStyle(TPixel8{255}, 255), image, Circle(128, 20, 80), context));
    EXPECT_EQ(At(image, 55, 20), 0);    // mask x -5
    EXPECT_EQ(At(image, 60, 20), 128);  // MulDiv255(128, 255)
    EXPECT_EQ(At(image, 70, 20), 255);  // mask (10, 20)
    EXPECT_EQ(At(image, 71, 20), 128);
    EXPECT_EQ(At(image, 187, 20), 128);
    EXPECT_EQ(At(image, 188, 20), 0);   // mask tile 1
}

TEST(DabTile, OneBitRowsTestTheMaskAt128)
{
    CImageTile8 mask(64, 64);
    // 127 and 128 are the two values next to the threshold. A one-bit target cannot hold a scaled
    // alpha, so the mask only lets a pixel through or blocks it.
    mask.Fill(TPixel8{127});
    mask.SetPixel(20, 20, TPixel8{128});
    TDabMask context;
    context.m_mask = &mask;
    CImageTile1 image(64, 64);
    image.Fill(TPixel1{0});
    DrawDab(HardStyle(TPixel8{1}, 255), image, Circle(20, 20, 5), context);
    EXPECT_EQ(image.GetPixel(20, 20).m_v, 1);
    EXPECT_EQ(image.GetPixel(21, 20).m_v, 0);
}

TEST(DabTile, TextureScalesTheAlphaWithWrapAround)
{
    CImage8 texture(4, 4);
    texture.Fill(TPixel8{255});
    // The texture is read at the target position modulo its size: 21 mod 4 = 1 and 22 mod 4 = 2.
    // At full alpha, painting 255 over 0 shows the texture value directly.
    texture.SetPixel(1, 2, TPixel8{51});
    TDabMask context;
    context.m_texture = &texture;
    CImageTile8 image(64, 64);
    image.Fill(TPixel8{0});
    DrawDab(HardStyle(TPixel8{255}, 255), image, Circle(20, 20, 8), context);
    EXPECT_EQ(At(image, 21, 22), 51); // texture (1, 2) wrapped
    EXPECT_EQ(At(image, 17, 18), 51);
    EXPECT_EQ(At(image, 20, 20), 255);
}

// ---- write rules ----

TEST(DabTile, EightBitMaximumNeverLowersAndTestsValueTimesOpacity)
{
    CImageTile8 image(64, 64);
    image.Fill(TPixel8{0});
    image.SetPixel(20, 20, TPixel8{100}); // 200 x 128 / 255 = 100: untouched
    image.SetPixel(21, 20, TPixel8{99});  // below: takes the alpha 100
    image.SetPixel(22, 20, TPixel8{250}); // far above
    TDabParam<TPixel8> style = HardStyle(TPixel8{200}, 128);
    style.m_maximum = 1;
    DrawDab(style, image, Circle(20, 20, 10), TDabMask());
    EXPECT_EQ(At(image, 20, 20), 100);
    EXPECT_EQ(At(image, 21, 20), 100);
    EXPECT_EQ(At(image, 22, 20), 250);
    EXPECT_EQ(At(image, 18, 20), 100);
}

TEST(DabTile, GreyWriteRules)
{
    struct TCase {
        uint8_t unite;
        uint32_t opacity;
        uint8_t before, after;
    };
    // In the union case 40 x 100 / 255 = 15.7 is cut to 15, which gives 125. The last case shows
    // that full alpha is handled before the union formula, which would give 200 + 40 - 31 = 209.
    const TCase cases[] = {
        {0, 255, 40, 200},                  // full alpha writes the value
        {0, 128, 40, 120},                  // Div255(200 x 128 + 40 x 127)
        {1, 128, 40, 40 + 100 - 15},        // s = 100, d + s - MulDiv255(d, s)
        {1, 255, 40, 200},                  // full alpha writes the value
    };
    for (const TCase& c : cases) {
        CImageTile8 image(32, 32);
        image.Fill(TPixel8{c.before});
        TDabParam<TPixel8> style = HardStyle(TPixel8{200}, c.opacity);
        style.m_unionBlend = c.unite;
        DrawDab(style, image, Circle(16, 16, 6), TDabMask());
        EXPECT_EQ(At(image, 16, 16), c.after) << int(c.unite) << " " << c.opacity;
    }

    CImageTile16 wide(32, 32);
    wide.Fill(TPixel16{1000});
    TDabParam<TPixel16> style16 = HardStyle(TPixel16{50000}, 32768);
    DrawDab(style16, wide, Circle(16, 16, 6), TDabMask());
    EXPECT_EQ(wide.GetPixel(16, 16).m_v, 25500); // Div65535(50000 x 32768 + 1000 x 32767)
    // The second dab lands on the 25500 left by the first. Value times alpha would be about 25000
    // and change nothing, so the 32768 shows that the 16-bit maximum compares and stores the alpha
    // without the value, unlike the 8-bit rule.
    style16.m_maximum = 1;
    DrawDab(style16, wide, Circle(16, 16, 6), TDabMask());
    EXPECT_EQ(wide.GetPixel(16, 16).m_v, 32768); // the alpha itself
}

TEST(DabTile, ColourWriteRules)
{
    CImageTile32 image(32, 32);
    image.Fill(TPixel32{0});
    image.SetPixel(17, 16, TPixel32{0xFF000000u});
    image.SetPixel(18, 16, TPixel32{0x80FFFFFFu});
    TDabParam<TPixel32> style = HardStyle(TPixel32{0xC0204060u}, 128);
    style.m_normalBlend = 1;
    DrawDab(style, image, Circle(16, 16, 6), TDabMask());
    // 192 x 128 / 255 is 96, or 0x60, and the colour channels are copied unmixed. Over opaque
    // black the same 96 scales them: 0x20 becomes 0x0C, 0x40 becomes 0x18 and 0x60 becomes 0x24.
    EXPECT_EQ(image.GetPixel(16, 16).m_v, 0x60204060u); // transparent: colour, alpha 192 x 128
    EXPECT_EQ(image.GetPixel(17, 16).m_v, 0xFF0C1824u); // opaque: channels lerped by 96
    uint32_t over = 0x80FFFFFFu;
    BlendNormal32(over, 0xC0204060u, 128);
    EXPECT_EQ(image.GetPixel(18, 16).m_v, over);

    CImageTile32 keep(32, 32);
    keep.Fill(TPixel32{0x40FFFFFFu});
    // Without the normal blend the target's alpha is protected: full opaque black replaces the
    // colour channels, and the 0x40 stays.
    style.m_normalBlend = 0;
    style.m_opacity = 255;
    style.m_value = TPixel32{0xFF000000u};
    DrawDab(style, keep, Circle(16, 16, 6), TDabMask());
    EXPECT_EQ(keep.GetPixel(16, 16).m_v, 0x40000000u);
}

TEST(DabTile, SixtyFourBitAlphaLerpMovesTheAlphaOnly)
{
    CImageTile64 image(32, 32);
    image.Fill(TPixel64{1000, 2000, 3000, 65535});
    // The colour channels are set to 60000 so that any leak of them into the pixel would show.
    // Only the alpha of 0 may have an effect, and at full opacity it replaces 65535 completely.
    TDabParam<TPixel64> style = HardStyle(TPixel64{60000, 60000, 60000, 0}, 65535);
    DrawDabAlphaLerp(style, image, Circle(16, 16, 6), TDabMask());
    const TPixel64 p = image.GetPixel(16, 16);
    EXPECT_EQ(p.m_b, 1000);
    EXPECT_EQ(p.m_g, 2000);
    EXPECT_EQ(p.m_r, 3000);
    EXPECT_EQ(p.m_a, 0);

    // Into a transparent pixel the colour is copied with alpha colour alpha x a.
    CImageTile64 empty(32, 32);
    empty.Fill(TPixel64{0, 0, 0, 0});
    style.m_value = TPixel64{10, 20, 30, 65535};
    style.m_opacity = 32768;
    DrawDabAlphaLerp(style, empty, Circle(16, 16, 6), TDabMask());
    const TPixel64 q = empty.GetPixel(16, 16);
    EXPECT_EQ(q.m_r, 30);
    EXPECT_EQ(q.m_a, 32768);

    // The plain 64-bit row composites source-over instead.
    CImageTile64 over(32, 32);
    over.Fill(TPixel64{0, 0, 0, 0});
    style.m_normalBlend = 1;
    DrawDab(style, over, Circle(16, 16, 6), TDabMask());
    EXPECT_EQ(over.GetPixel(16, 16).m_a, 32768);
}

TEST(DabTile, DitherBinarisesAgainstTheNoiseTable)
{
    CImageTile8 image(64, 64);
    image.Fill(TPixel8{0});
    TDabParam<TPixel8> style = HardStyle(TPixel8{255}, 128);
    style.m_dither = 1;
    DrawDab(style, image, Circle(32, 32, 20), TDabMask());
    int painted = 0;
    // The farthest pixel of this square is about 11 from the centre of a dab of radius 20, so no
    // coverage mixes in and the alpha is 128 throughout.
    for (int32_t y = 24; y < 40; ++y) {
        for (int32_t x = 24; x < 40; ++x) {
            const uint8_t expected = 128 >= GetNoise(x, y) ? 255 : 0;
            ASSERT_EQ(At(image, x, y), expected) << x << "," << y;
            painted += expected != 0;
        }
    }
    // The square has 256 pixels. Requiring between a quarter and three quarters of them to be
    // painted catches a noise table that lies wholly on one side of 128, which the comparison
    // above would accept.
    EXPECT_GT(painted, 64);
    EXPECT_LT(painted, 192);
}

TEST(DabTile, OneBitDabsSetOrEraseBits)
{
    CImageTile1 image(64, 64);
    image.Fill(TPixel1{1});
    TDabParam<TPixel8> style = HardStyle(TPixel8{0}, 255);
    ASSERT_TRUE(DrawDab(style, image, Circle(32, 32, 6), TDabMask()));
    EXPECT_EQ(image.GetPixel(32, 32).m_v, 0);
    EXPECT_EQ(image.GetPixel(27, 32).m_v, 0);
    EXPECT_EQ(image.GetPixel(32, 20).m_v, 1);
    EXPECT_EQ(image.GetPixel(24, 24).m_v, 1);

    style.m_value = TPixel8{3}; // bit 0 set
    DrawDab(style, image, Circle(32, 32, 3), TDabMask());
    EXPECT_EQ(image.GetPixel(32, 32).m_v, 1);
    // This pixel was erased by the first dab and lies outside the second, smaller one, so it has
    // to stay 0.
    EXPECT_EQ(image.GetPixel(27, 32).m_v, 0);
}

TEST(DabTile, OneBitPartialPixelsNeedMoreThanHalfCoverage)
{
    // Same fixture as the 8-bit radius-1 dab: coverages 127, 175, 175, 239.
    CImageTile1 image(8, 8);
    image.Fill(TPixel1{0});
    // A one-bit target applies the threshold of 128 even though the style is not switched to hard
    // edges here: 127 leaves the bit clear, and 175 sets it.
    DrawDab(HardStyle(TPixel8{1}, 255), image, Circle(2, 2, 1), TDabMask());
    EXPECT_EQ(image.GetPixel(1, 1).m_v, 0);
    EXPECT_EQ(image.GetPixel(2, 1).m_v, 1);
    EXPECT_EQ(image.GetPixel(1, 2).m_v, 1);
    EXPECT_EQ(image.GetPixel(2, 2).m_v, 1);
}

TEST(DabTile, ZeroSampleStepDoesNotHang)
{
    CImageTile8 image(16, 16);
    image.Fill(TPixel8{0});
    TDabParam<TPixel8> style = HardStyle(TPixel8{255}, 255);
    // A sample loop that advanced by 0 or by a negative step would not reach its end. Steps below
    // 1 therefore count as 1, which gives the same 15 of 16 samples as above.
    style.m_stepX = 0;
    style.m_stepY = -2;
    EXPECT_TRUE(DrawDab(style, image, Circle(2, 2, 1), TDabMask()));
    EXPECT_EQ(At(image, 2, 2), 239); // as with steps of 1
}

// ---- tile-level marking ----

TEST(DabTile, MarkDabTilesFillsCoveredAndRimTiles)
{
    const uint32_t colour = 0xF0102030u;
    const uint32_t half = 0x78102030u;
    TDabParam<TPixel32> style = HardStyle(TPixel32{colour}, 255);

    CImageTile32 image(256, 256);
    // The dab reaches column and row 138, past the tile border at 128. The corner (128, 128) is 28
    // x sqrt 2 = 39.6 away, beyond the radius of 38, so tile 3 stays untouched. Tiles merely
    // reached get half the alpha, 0xF0 to 0x78.
    ASSERT_TRUE(MarkDabTiles32(style, image, Circle(100, 100, 38)));
    // No tile corner lies inside; the rim points reach tiles 0, 1 and 2 but not 3.
    EXPECT_EQ(image.GetPixel(5, 5).m_v, half);
    EXPECT_EQ(image.GetPixel(200, 5).m_v, half);
    EXPECT_EQ(image.GetPixel(5, 200).m_v, half);
    EXPECT_EQ(image.m_tiles[3], nullptr);
    EXPECT_EQ(image.GetPixel(200, 200).m_v, 0u);

    CImageTile32 whole(256, 256);
    // The image corners are 181 from the centre, within the radius of 200, so each tile is wholly
    // covered. Such a tile is stored as a uniform value without pixel memory.
    ASSERT_TRUE(MarkDabTiles32(style, whole, Circle(128, 128, 200)));
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(whole.m_tiles[n], nullptr);
        EXPECT_EQ(whole.m_uniform[n].m_v, colour);
    }
    // A soft dab is not full anywhere near its rim, so even covered tiles are marked with half
    // alpha. The mark replaces the full colour left by the previous call and does not blend with
    // it.
    style.m_soft = 1;
    ASSERT_TRUE(MarkDabTiles32(style, whole, Circle(128, 128, 200)));
    EXPECT_NE(whole.m_tiles[0], nullptr);
    EXPECT_EQ(whole.GetPixel(0, 0).m_v, half);

    EXPECT_FALSE(MarkDabTiles32(style, whole, Circle(128, 128, 0)));
    EXPECT_FALSE(MarkDabTiles32(style, whole, Circle(-300, 128, 10)));
}

// ---- parallel bands ----

// Tile by tile: equal present tiles byte for byte, otherwise pixel by pixel.
template <class TTile>
bool SamePixels(const TTile& a, const TTile& b)
{
    typedef typename TTile::TPixel TPixel;
    // Equal sizes come first, because the loops below use the tile count and layout of one image
    // for both.
    if (a.m_width != b.m_width || a.m_height != b.m_height)
        return false;
    for (int32_t n = 0; n < a.m_tileCount; ++n) {
        const auto* ta = a.m_tiles[n];
        const auto* tb = b.m_tiles[n];
        if (ta != nullptr && tb != nullptr) {
            if (std::memcmp(ta->m_pixels, tb->m_pixels, static_cast<size_t>(ta->m_stride) * 128) != 0) {
                ADD_FAILURE() << "tile " << n;
                return false;
            }
            continue;
        }
        // At least one tile is absent here. An absent tile and a present one with the same pixels
        // count as equal, so the values are compared through GetPixel and not the storage.
        const int32_t x0 = (n % a.m_tilesX) * 128;
        const int32_t y0 = (n / a.m_tilesX) * 128;
        for (int32_t y = y0; y < y0 + 128; ++y) {
            for (int32_t x = x0; x < x0 + 128; ++x) {
                const TPixel p = a.GetPixel(x, y);
                const TPixel q = b.GetPixel(x, y);
                if (std::memcmp(&p, &q, sizeof p) != 0) {
                    ADD_FAILURE() << "pixel " << x << "," << y;
                    return false;
                }
            }
        }
    }
    return true;
}

TEST(DabTile, ParallelBandsPaintExactlyTheSerialPixels)
{
    CThreadSettings restore;
    SetMultiThread(true);
    CImageTile8 mask(2100, 2100);
    mask.Fill(TPixel8{255});
    mask.FillRect(300, 0, 600, 2100, TPixel8{90});
    mask.FillTile(10, 3, TPixel8{0});

    TDabMask context;
    context.m_mask = &mask;
    // The offsets are not multiples of 128, so the tile borders of the mask fall at other places
    // than those of the target, and a row has to change mask tile and target tile separately.
    context.m_offsetX = 7;
    context.m_offsetY = -3;

    TDabParam<TPixel8> soft = HardStyle(TPixel8{230}, 200);
    soft.m_soft = 1;
    // The dither depends on the pixel's position in the image, so a band that counted rows from
    // its own start would show up as a difference.
    soft.m_dither = 1;
    const TDabParam<TPixel32> hard = HardStyle(TPixel32{0xC0336699u}, 180);

    // The first two radii stand on either side of the large-dab limit of 256.
    for (double radius : {255.99, 256.0, 300.0, 1000.0}) {
        const TDabCircle dab = Circle(1010.3, 1020.7, radius);
        CImageTile8 serial8(2100, 2100);
        serial8.Fill(TPixel8{17});
        ASSERT_TRUE(DrawDabSerial(soft, serial8, dab, context));
        CImageTile32 serial32(2100, 2100);
        ASSERT_TRUE(DrawDabSerial(hard, serial32, dab, TDabMask()));
        for (int threads : {1, 2, 8}) {
            SetThreadCount(threads);
            CImageTile8 parallel8(2100, 2100);
            parallel8.Fill(TPixel8{17});
            ASSERT_TRUE(DrawDabParallel(soft, parallel8, dab, context));
            EXPECT_TRUE(SamePixels(serial8, parallel8)) << radius << " at " << threads;
            CImageTile32 parallel32(2100, 2100);
            // The general entry point is called here in place of the parallel one, so it too must
            // give the serial pixels at each radius and thread count.
            ASSERT_TRUE(DrawDab(hard, parallel32, dab, TDabMask()));
            EXPECT_TRUE(SamePixels(serial32, parallel32)) << radius << " at " << threads;
        }
    }
}

TEST(DabTile, ParallelPathCountsEachTileOnceBeforeTheBands)
{
    CThreadSettings restore;
    SetMultiThread(true);
    SetThreadCount(8);
    CImageTile8 image(1024, 1024);
    ASSERT_TRUE(DrawDabParallel(HardStyle(TPixel8{255}, 255), image, Circle(512, 512, 300), TDabMask()));
    TRect cells(212, 212, 600, 600);
    // Pixels 212 to 811 fall into cells 1 to 6 in each direction. Tile (1, 1) is counted although
    // the circle misses it, as its nearest corner (256, 256) is 362 from the centre: the count
    // follows the box.
    cells.ToCells(128);
    for (int32_t row = 0; row < image.m_tilesY; ++row) {
        for (int32_t col = 0; col < image.m_tilesX; ++col) {
            const bool inside = col >= cells.x && col < cells.x + cells.w && row >= cells.y && row < cells.y + cells.h;
            // Eight bands over 600 rows would be 75 rows high, less than a tile, so several bands
            // paint into the same tile. Counting within each band would give more than 1 here.
            EXPECT_EQ(image.m_revisions[col + row * image.m_tilesX].m_edit, inside ? 1u : 0u) << col << "," << row;
        }
    }
}

} // namespace
} // namespace vask
