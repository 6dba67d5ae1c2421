/*
 * Flips tiled images of four pixel formats and compares them with an untouched copy. A pattern
 * computed from each pixel's position is painted first, so a pixel that lands in the wrong place
 * shows up as a wrong value. FlipBits turns a pixel of any of the formats into one integer, which
 * lets the typed tests share their comparisons. The last test counts allocated tiles instead,
 * because a flip of a uniform image must not create any.
 */
#include "_manga/edit/tiled_flip.h"

#include "_manga/image/image_tile.h"
#include "tests/support/tile_count.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace vask {
namespace {

// A distinct non-zero value per position, in each format.
TPixel1 FlipValueAt(TPixel1, int32_t x, int32_t y) { return TPixel1{static_cast<uint8_t>((x * 3 + y) % 2)}; }
// The remainder plus 1 stays in 1..250, so a painted pixel cannot be mistaken for an empty one. At
// (10, 20) it is 1 + 330 % 250 = 81.
TPixel8 FlipValueAt(TPixel8, int32_t x, int32_t y) { return TPixel8{static_cast<uint8_t>(1 + (x * 7 + y * 13) % 250)}; }
// x sits above the 12 bits of y, so the two do not mix while y is below 4096. (5, 29) gives
// 0xFF00501D.
TPixel32 FlipValueAt(TPixel32, int32_t x, int32_t y) { return TPixel32{0xFF000000u | static_cast<uint32_t>(x << 12 | y)}; }
TPixel64 FlipValueAt(TPixel64, int32_t x, int32_t y)
{
    return TPixel64{static_cast<uint16_t>(x), static_cast<uint16_t>(y), 7, 0xFFFF};
}

uint64_t FlipBits(TPixel1 v) { return v.m_v; }
uint64_t FlipBits(TPixel8 v) { return v.m_v; }
uint64_t FlipBits(TPixel32 v) { return v.m_v; }
uint64_t FlipBits(TPixel64 v)
{
    // Each channel is widened before its shift; a 16-bit value would be promoted to int, which is
    // too narrow for shifts by 32 and 48.
    return uint64_t(v.m_b) | uint64_t(v.m_g) << 16 | uint64_t(v.m_r) << 32 | uint64_t(v.m_a) << 48;
}

template <class TTile>
void PaintFlipPattern(TTile& image, int32_t x0, int32_t y0, int32_t w, int32_t h)
{
    for (int32_t y = y0; y < y0 + h; ++y) {
        for (int32_t x = x0; x < x0 + w; ++x)
            image.SetPixel(x, y, FlipValueAt(typename TTile::TPixel(), x, y));
    }
}

template <class TTile>
class TiledFlipTest : public ::testing::Test {};

typedef ::testing::Types<CImageTile1, CImageTile8, CImageTile32, CImageTile64> TFlipFormats;
TYPED_TEST_SUITE(TiledFlipTest, TFlipFormats);

TYPED_TEST(TiledFlipTest, TwoFlipsRestoreEveryPixelAndKeepCreatedTiles)
{
    TypeParam image(300, 260);
    PaintFlipPattern(image, 10, 20, 140, 90);
    TypeParam original(image);
    const TRect rect(5, 7, 290, 251);

    FlipVertical(image, rect, nullptr);
    // Row y goes to 2 * top + height - 1 - y, here 7 + 7 + 251 - 1 - 20 = 244.
    EXPECT_EQ(FlipBits(original.GetPixel(10, 20)), FlipBits(image.GetPixel(10, 7 + 7 + 251 - 1 - 20)));
    const int32_t tilesAfterOne = CountPresentTiles(image);
    FlipVertical(image, rect, nullptr);
    // The second flip may empty tiles that the first one created, but it must not free them.
    EXPECT_GE(CountPresentTiles(image), tilesAfterOne);
    FlipHorizontal(image, nullptr);
    // Without a rectangle the whole width is mirrored: column 10 goes to 300 - 1 - 10 = 289.
    EXPECT_EQ(FlipBits(original.GetPixel(10, 20)), FlipBits(image.GetPixel(289, 20)));
    FlipHorizontal(image, nullptr);

    for (int32_t y = 0; y < image.m_height; ++y) {
        for (int32_t x = 0; x < image.m_width; ++x)
            ASSERT_EQ(FlipBits(original.GetPixel(x, y)), FlipBits(image.GetPixel(x, y))) << x << "," << y;
    }
}

TYPED_TEST(TiledFlipTest, OddRectangleKeepsItsMiddleLine)
{
    TypeParam image(64, 64);
    PaintFlipPattern(image, 0, 0, 64, 64);
    TypeParam original(image);
    // Rows 10..14 turn about row 12, and columns 30..36 below turn about column 33. The two
    // rectangles do not overlap, so neither flip disturbs the other's checks.
    FlipVertical(image, TRect(3, 10, 20, 5), nullptr);
    FlipHorizontal(image, TRect(30, 40, 7, 9), nullptr);
    for (int32_t x = 3; x < 23; ++x)
        EXPECT_EQ(FlipBits(original.GetPixel(x, 12)), FlipBits(image.GetPixel(x, 12)));
    for (int32_t y = 40; y < 49; ++y)
        EXPECT_EQ(FlipBits(original.GetPixel(33, y)), FlipBits(image.GetPixel(33, y)));
    EXPECT_EQ(FlipBits(original.GetPixel(3, 10)), FlipBits(image.GetPixel(3, 14)));
    EXPECT_EQ(FlipBits(original.GetPixel(30, 40)), FlipBits(image.GetPixel(36, 40)));
}

TYPED_TEST(TiledFlipTest, PixelsPastTheEdgeReadAsZero)
{
    TypeParam image(40, 30);
    PaintFlipPattern(image, 0, 0, 40, 30);
    // Rows 20..29 exist, rows 30..34 do not: their zeros land in rows 20..24.
    FlipVertical(image, TRect(0, 20, 40, 15), nullptr);
    EXPECT_EQ(0u, FlipBits(image.GetPixel(5, 20)));
    EXPECT_EQ(0u, FlipBits(image.GetPixel(5, 24)));
    EXPECT_EQ(FlipBits(FlipValueAt(typename TypeParam::TPixel(), 5, 29)), FlipBits(image.GetPixel(5, 25)));
    // Columns 35..39 exist, 40..44 do not.
    FlipHorizontal(image, TRect(35, 0, 10, 10), nullptr);
    // Column x goes to 79 - x, so the missing columns 40..44 bring zeros into 35..39. Column 34
    // lies just outside the rectangle and keeps its value.
    EXPECT_EQ(0u, FlipBits(image.GetPixel(35, 3)));
    EXPECT_EQ(0u, FlipBits(image.GetPixel(39, 3)));
    EXPECT_EQ(FlipBits(FlipValueAt(typename TypeParam::TPixel(), 34, 3)), FlipBits(image.GetPixel(34, 3)));
}

TEST(TiledFlipTest, UniformAreasAllocateNoTile)
{
    CImageTile32 image(400, 300);
    // Filling the whole image with one colour needs no tile, so a tile counted after the flips
    // would have come from them.
    image.Fill(TPixel32{0xFF112233u});
    FlipVertical(image, TRect(0, 0, 400, 300), nullptr);
    FlipHorizontal(image, TRect(10, 0, 300, 300), nullptr);
    EXPECT_EQ(0, CountPresentTiles(image));
    EXPECT_EQ(0xFF112233u, image.GetPixel(200, 171).m_v);
}

} // namespace
} // namespace vask
