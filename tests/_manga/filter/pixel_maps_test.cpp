/*
 * Checks the brightness and contrast table entry by entry, then maps small 8-bit images in place
 * through it and through a hand-made table.
 */
#include "_manga/filter/pixel_maps.h"
#include "_manga/image/image.h"

#include <gtest/gtest.h>

#include <climits>

namespace vask {
namespace {

TEST(PixelMaps, BrightContrastTable8)
{
    // Contrast scales the distance from 128. At 100 the factor is 4, so 140 gives 128 + 12 * 4 =
    // 176 and 100 gives 16; at -100 every value becomes 128. Results are clamped to 0..255, even
    // for the extreme int arguments.
    struct {
        int brightness, contrast, index, expected;
    } const cases[] = {
        {0, 0, 77, 77},     {10, 0, 0, 10},      {10, 0, 250, 255},   {-10, 0, 5, 0},
        {0, 100, 128, 128}, {0, 100, 100, 16},   {0, 100, 140, 176},  {0, 50, 0, 0},
        {0, -100, 0, 128},  {0, -100, 255, 128}, {0, -50, 0, 64},     {0, -50, 255, 191},
        {5, 10, 200, 226},  {INT_MIN, INT_MAX, 0, 0},
        {INT_MIN, INT_MAX, 255, 255}, {INT_MAX, INT_MIN, 0, 255},
    };
    for (const auto& c : cases) {
        uint8_t table[256];
        MakeBrightContrastTable8(table, c.brightness, c.contrast);
        EXPECT_EQ(c.expected, table[c.index]) << c.brightness << " " << c.contrast << " " << c.index;
    }
}

TEST(PixelMaps, BrightContrast8MapsEveryPixel)
{
    CImage8 image(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            image.SetPixel(x, y, TPixel8{static_cast<uint8_t>(100 * x + y)});
    BrightContrast8(image, -20, 0);
    EXPECT_EQ(0, image.GetPixel(0, 0).m_v);
    // 100 + 1 - 20 = 81, while pixel (0, 0) stops at 0 instead of wrapping.
    EXPECT_EQ(81, image.GetPixel(1, 1).m_v);
    EXPECT_EQ(180, image.GetPixel(2, 0).m_v);

    uint8_t negate[256];
    for (int i = 0; i < 256; ++i)
        negate[i] = static_cast<uint8_t>(255 - i);
    ApplyTable8(image, negate);
    EXPECT_EQ(255, image.GetPixel(0, 0).m_v);
    EXPECT_EQ(75, image.GetPixel(2, 0).m_v);
}

} // namespace
} // namespace vask
