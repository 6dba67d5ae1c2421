#include "_manga/raster/dab_coverage16.h"

#include "tests/_manga/raster/dab_fixture.h"
#include "_manga/raster/dab_tile.h"
#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"

#include <gtest/gtest.h>

#include <utility>

namespace vask {
namespace {

TDabParam<TPixel16> Style(uint16_t value, uint16_t opacity, int32_t samples, uint8_t antiAlias = 1, int32_t step = 1)
{
    TDabParam<TPixel16> style;
    style.m_value.m_v = value;
    style.m_opacity = opacity;
    style.m_antiAlias = antiAlias;
    style.m_samples = samples;
    style.m_stepX = step;
    style.m_stepY = step;
    return style;
}

CImage16 Filled(int32_t w, int32_t h, uint16_t v)
{
    CImage16 image(w, h);
    image.Fill(TPixel16{v});
    return image;
}

uint16_t At(const CImage16& image, int32_t x, int32_t y)
{
    return image.GetPixel(x, y).m_v;
}

TEST(DabCoverage16, SameGeometryAsTheTiledDab)
{
    // Centres and radii on the 1/8 grid, where both corner tests agree. With
    // anti-aliasing the values match exactly; without it the tiled dab keeps
    // the opacity of a rim pixel while this one scales it by coverage 255,
    // so only which pixels change is compared.
    const TDabCircle dabs[] = {Circle(10.0, 10.0, 2.5), Circle(10.375, 9.75, 3.0), Circle(12.125, 11.5, 3.5),
                               Circle(15.5, 16.25, 7.25), Circle(3.0, 29.0, 9.875)};
    for (uint8_t antiAlias : {0, 1}) {
        for (uint8_t maximum : {0, 1}) {
            for (const TDabCircle& dab : dabs) {
                TDabParam<TPixel16> style = Style(65535, 40000, 4, antiAlias);
                style.m_maximum = maximum;
                CImage16 flat = Filled(32, 32, 1000);
                CImageTile16 tiled(32, 32);
                tiled.Fill(TPixel16{1000});
                EXPECT_TRUE(DrawDabCoverage16(style, flat, dab));
                EXPECT_TRUE(DrawDab(style, tiled, dab, TDabMask()));
                int32_t painted = 0;
                for (int32_t y = 0; y < 32; ++y) {
                    for (int32_t x = 0; x < 32; ++x) {
                        const uint16_t expected = tiled.GetPixel(x, y).m_v;
                        const uint16_t actual = At(flat, x, y);
                        if (antiAlias)
                            ASSERT_EQ(expected, actual) << dab.m_x << "," << dab.m_y << " r " << dab.m_radius
                                                        << " pixel " << x << "," << y << " maximum " << int(maximum);
                        else
                            ASSERT_EQ(expected != 1000, actual != 1000) << dab.m_x << "," << dab.m_y << " r "
                                                                        << dab.m_radius << " pixel " << x << "," << y;
                        painted += actual != 1000;
                    }
                }
                EXPECT_GT(painted, 0);
            }
        }
    }
}

TEST(DabCoverage16, WritesLerpOrMaximum)
{
    CImage16 image = Filled(2, 1, 10000);
    image.SetPixel(1, 0, TPixel16{60000});
    EXPECT_TRUE(DrawDabCoverage16(Style(40000, 32768, 4), image, Circle(1.0, 0.5, 10.0)));
    EXPECT_EQ(25000, At(image, 0, 0)); // (40000 x 32768 + 10000 x 32767) / 65535, rounded
    EXPECT_EQ(49999, At(image, 1, 0)); // (40000 x 32768 + 60000 x 32767) / 65535, rounded down

    TDabParam<TPixel16> style = Style(65535, 30000, 4);
    style.m_maximum = 1;
    image.SetPixel(0, 0, TPixel16{0});
    image.SetPixel(1, 0, TPixel16{60000});
    DrawDabCoverage16(style, image, Circle(1.0, 0.5, 10.0));
    EXPECT_EQ(30000, At(image, 0, 0));
    EXPECT_EQ(60000, At(image, 1, 0)); // never lowered
}

TEST(DabCoverage16, SmallDabsSupersampleEveryPixel)
{
    // Without samples a supersampled pixel gets no coverage: r = 3 paints
    // nothing, r = 3.5 paints its inner pixels at the opacity.
    CImage16 small = Filled(20, 20, 0);
    DrawDabCoverage16(Style(65535, 65535, 0), small, Circle(10.0, 10.0, 3.0));
    EXPECT_EQ(0, At(small, 10, 10));

    CImage16 larger = Filled(20, 20, 0);
    DrawDabCoverage16(Style(65535, 65535, 0), larger, Circle(10.0, 10.0, 3.5));
    EXPECT_EQ(65535, At(larger, 10, 10));
    EXPECT_EQ(65535, At(larger, 8, 8));
    EXPECT_EQ(0, At(larger, 13, 10)); // rim pixel: partial
}

TEST(DabCoverage16, PixelsWithAllCornersOutsideStayUnchanged)
{
    // The sub-samples of 64 units reach into pixel (13, 8), but none of its
    // 1/32-pixel corners lies inside the circle.
    CImage16 image = Filled(20, 20, 0);
    DrawDabCoverage16(Style(65535, 65535, 64, 1, 63), image, Circle(10.08, 10.0, 3.1));
    EXPECT_EQ(0, At(image, 13, 8));
    EXPECT_EQ(65535, At(image, 10, 10));
}

TEST(DabCoverage16, AntiAliasOffPaintsHalfCoveredPixelsFully)
{
    // Inner pixels take the opacity; rim pixels of coverage 128 or more take
    // coverage 255 x opacity in the rounded 8-bit product (49999); the rest stay.
    CImage16 image = Filled(20, 20, 0);
    DrawDabCoverage16(Style(65535, 50000, 4, 0), image, Circle(10.0, 10.0, 4.25));
    EXPECT_EQ(50000, At(image, 10, 10));
    int32_t rim = 0;
    for (int32_t y = 0; y < 20; ++y) {
        for (int32_t x = 0; x < 20; ++x) {
            const uint16_t v = At(image, x, y);
            EXPECT_TRUE(v == 0 || v == 49999 || v == 50000) << x << "," << y;
            rim += v == 49999;
        }
    }
    EXPECT_GT(rim, 0);
}

TEST(DabCoverage16, ReportsWhetherTheDabMeetsTheImage)
{
    CImage16 image = Filled(8, 8, 0);
    EXPECT_FALSE(DrawDabCoverage16(Style(65535, 65535, 4), image, Circle(4.0, 4.0, 0.0)));
    EXPECT_FALSE(DrawDabCoverage16(Style(65535, 65535, 4), image, Circle(4.0, 4.0, -1.0)));
    EXPECT_FALSE(DrawDabCoverage16(Style(65535, 65535, 4), image, Circle(-20.0, 4.0, 5.0)));
    EXPECT_FALSE(DrawDabCoverage16(Style(65535, 65535, 4), image, Circle(4.0, 4.0, 1e300)));
    EXPECT_EQ(0, At(image, 4, 4));
    EXPECT_TRUE(DrawDabCoverage16(Style(65535, 65535, 4), image, Circle(-2.0, 4.0, 5.0)));
    EXPECT_EQ(65535, At(image, 0, 4));
}

TEST(DabCoverage16, SmallDabsPaintTheirMirrorAcrossTheDiagonal)
{
    // A dab at (x, y) with steps (a, b) paints what the dab at (y, x) with
    // steps (b, a) paints mirrored: one goes along pixel rows, the other
    // along pixel columns through the transposed grid (70 samples a side
    // count each pixel alone).
    const struct {
        int32_t m_samples;
        int32_t m_stepX;
        int32_t m_stepY;
    } grids[] = {{25, 5, 1}, {25, 1, 5}, {8, 3, 1}, {11, 2, 4}, {70, 7, 1}};
    const TDabCircle dabs[] = {Circle(7.3, 5.62, 0.5), Circle(8.01, 9.4, 1.3), Circle(6.5, 7.75, 2.9),
                               Circle(0.7, 14.9, 2.2)};
    int32_t painted = 0;
    for (const auto& g : grids) {
        for (uint8_t antiAlias : {0, 1}) {
            for (const TDabCircle& dab : dabs) {
                TDabParam<TPixel16> style = Style(60000, 50000, g.m_samples, antiAlias);
                style.m_maximum = 1;
                style.m_stepX = g.m_stepX;
                style.m_stepY = g.m_stepY;
                CImage16 image = Filled(16, 16, 0);
                DrawDabCoverage16(style, image, dab);
                std::swap(style.m_stepX, style.m_stepY);
                CImage16 mirrored = Filled(16, 16, 0);
                DrawDabCoverage16(style, mirrored, Circle(dab.m_y, dab.m_x, dab.m_radius));
                for (int32_t y = 0; y < 16; ++y) {
                    for (int32_t x = 0; x < 16; ++x) {
                        ASSERT_EQ(At(image, x, y), At(mirrored, y, x))
                            << g.m_samples << " " << g.m_stepX << "," << g.m_stepY << " r " << dab.m_radius << " pixel "
                            << x << "," << y;
                        painted += At(image, x, y) != 0;
                    }
                }
            }
        }
    }
    EXPECT_GT(painted, 500);
}

// Pins the pixels of random dabs of every size class, sample grid, step,
// rule and position (partly or wholly off the image, negative centres) drawn
// one over another: any change to the rasteriser must leave the hash as it is.
TEST(DabCoverage16, RandomDabsKeepTheirPixels)
{
    uint64_t state = 12345;
    const auto next = [&state](uint32_t n) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<uint32_t>(state >> 33) % n;
    };
    const int32_t samples[] = {0, 1, 2, 3, 4, 5, 8, 11, 16, 25, 33, 64, 70};
    const double radii[] = {0.4, 3.0, 12.0, 40.0};
    CImage16 image = Filled(64, 48, 0);
    uint64_t hash = 14695981039346656037ull;
    int32_t drawn = 0;
    for (int32_t i = 0; i < 600; ++i) {
        TDabParam<TPixel16> style = Style(static_cast<uint16_t>(next(65536)), static_cast<uint16_t>(next(65536)),
                                          samples[next(13)], static_cast<uint8_t>(next(2)));
        style.m_stepX = static_cast<int32_t>(next(6));
        style.m_stepY = static_cast<int32_t>(next(6));
        style.m_maximum = static_cast<uint8_t>(next(2));
        const double r = radii[next(4)] * (0.5 + next(1000) / 1000.0);
        const TDabCircle dab = Circle(next(1000) / 1000.0 * 90.0 - 13.0, next(1000) / 1000.0 * 70.0 - 11.0, r);
        drawn += DrawDabCoverage16(style, image, dab) ? 1 : 0;
        for (int32_t y = 0; y < image.m_height; ++y) {
            for (int32_t x = 0; x < image.m_width; ++x)
                hash = (hash ^ At(image, x, y)) * 1099511628211ull;
        }
    }
    EXPECT_EQ(drawn, 444);
    EXPECT_EQ(hash, 0x605aceca94d047aeull);
}

} // namespace
} // namespace vask
