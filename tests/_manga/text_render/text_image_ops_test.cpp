/*
 * Checks two in-place image operations on small images with known pixels: a quarter turn to the
 * right, and the widening of an alpha mask. The turn swaps width and height, while widening keeps
 * the size.
 */
#include "_manga/text_render/text_image_ops.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vask {
namespace {

TEST(RotateRight90, OldTopLeftGoesToTopRight)
{
    CImage32 image(3, 2);
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 3; ++x)
            image.SetPixel(x, y, TPixel32{static_cast<uint32_t>(10 * y + x)});
    RotateRight90(image, nullptr);
    ASSERT_EQ(2, image.m_width);
    ASSERT_EQ(3, image.m_height);
    // Old rows become columns from the right: row 0 is the right column.
    const uint32_t expected[3][2] = {{10, 0}, {11, 1}, {12, 2}};
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 2; ++x)
            EXPECT_EQ(expected[y][x], image.GetPixel(x, y).m_v) << x << "," << y;

    CImage1 bits(9, 2);
    bits.Fill(false);
    // In an image of height 2, old (x, y) lands at (1 - y, x), so (8, 0) goes to (1, 8). A width
    // of 9 takes the row beyond a single byte of bits.
    bits.SetPixel(8, 0, TPixel1{1});
    RotateRight90(bits, nullptr);
    ASSERT_EQ(2, bits.m_width);
    ASSERT_EQ(9, bits.m_height);
    EXPECT_EQ(1, bits.GetPixel(1, 8).m_v);
    EXPECT_EQ(0, bits.GetPixel(0, 8).m_v);
}

TEST(WidenAlpha8, GrowsADiscAcrossTilesAndLeavesEmptyImagesEmpty)
{
    CImage8 image(300, 20);
    image.Fill(TPixel8{0});
    image.SetPixel(128, 10, TPixel8{200});
    WidenAlpha8(image, 3);
    ASSERT_EQ(300, image.m_width);
    ASSERT_EQ(20, image.m_height);
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 300; ++x) {
            const int32_t dx = x - 128;
            const int32_t dy = y - 10;
            const bool inside = dx * dx + dy * dy <= 9;
            // For a radius of 3, squared distances up to 9 must be filled and those above 16 stay
            // 0. Between them, as at offset (3, 1) with 10, either result is accepted.
            const bool far = dx * dx + dy * dy > 16;
            if (inside) {
                EXPECT_EQ(200, image.GetPixel(x, y).m_v) << x << "," << y;
            }
            if (far) {
                EXPECT_EQ(0, image.GetPixel(x, y).m_v) << x << "," << y;
            }
        }
    CImage8 empty(130, 5);
    empty.Fill(TPixel8{0});
    WidenAlpha8(empty, 4);
    EXPECT_TRUE(empty.IsClear());
}

} // namespace
} // namespace vask
