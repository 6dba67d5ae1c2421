/*
 * Checks Reduce2x and Reduce2xAlt, which halve a tiled image into a second one, by reading back
 * pixels, tile pointers and edit counters. Sources mix tiles that own pixels with absent tiles,
 * where a null pointer goes with a single value for the whole area. MakeMixedSource supplies such
 * an image, Mean works out the expected pixel straight from the source, and Edits takes a snapshot
 * to compare after a call. The 64-bit cases go through ReduceBlock64, which isolates one 2 x 2
 * block, because alpha weights the colours there.
 */
#include "_manga/image/reduce_tile8.h"

#include <gtest/gtest.h>

#include <vector>

namespace vask {
namespace {

int32_t PresentTiles(const CImageTile8& img)
{
    int32_t count = 0;
    for (int32_t n = 0; n < img.m_tileCount; ++n)
        count += img.m_tiles[n] != nullptr;
    return count;
}

// A copy of the edit counters in tile order, so that two snapshots of one image can be compared
// entry by entry.
std::vector<uint32_t> Edits(const CImageTile8& img)
{
    std::vector<uint32_t> edits;
    for (int32_t n = 0; n < img.m_tileCount; ++n)
        edits.push_back(img.m_revisions[n].m_edit);
    return edits;
}

// What the reduction must give at destination pixel (x, y) of a source whose
// tiles are all present and non-uniform or all uniform: the truncated 2 x 2 mean.
uint8_t Mean(const CImageTile8& src, int32_t x, int32_t y)
{
    // The pixels are widened to int before adding: four times 255 is 1020, which a byte could not
    // hold.
    const int32_t sum = src.GetPixel(2 * x, 2 * y).m_v + src.GetPixel(2 * x + 1, 2 * y).m_v +
                        src.GetPixel(2 * x, 2 * y + 1).m_v + src.GetPixel(2 * x + 1, 2 * y + 1).m_v;
    return static_cast<uint8_t>(sum >> 2);
}

// Source 300 x 200 (3 x 2 tiles): (0, 0) a pattern, (1, 0) present and
// uniform 77, (2, 0) absent at 5, (0, 1) absent at 0, (1, 1) present and
// uniform 0, (2, 1) a pattern.
void MakeMixedSource(CImageTile8& src)
{
    for (int32_t y = 0; y < 128; ++y) {
        for (int32_t x = 0; x < 128; ++x)
            src.SetPixel(x, y, TPixel8{static_cast<uint8_t>((x * 7 + y * 13) & 0xFF)});
    }
    for (int32_t y = 128; y < 200; ++y) {
        for (int32_t x = 256; x < 300; ++x)
            src.SetPixel(x, y, TPixel8{static_cast<uint8_t>(x ^ y)});
    }
    // FillRect leaves this tile present although it is uniform, while FillTile below leaves its
    // tile absent and only sets its value. The asserts in the first test depend on that
    // difference.
    src.FillRect(128, 0, 128, 128, TPixel8{77});
    src.FillTile(2, 0, TPixel8{5});
    // Called only for its side effect: the tile gets a buffer but no pixel is written, so it is
    // present and still 0.
    src.GetTileForWrite(1, 1);
}

TEST(Reduce2xTest, HalvesEveryKindOfTile)
{
    CImageTile8 src(300, 200);
    MakeMixedSource(src);
    // Tiles are numbered row by row, three to a row here: 1 is (1, 0), 2 is (2, 0) and 4 is (1,
    // 1).
    ASSERT_NE(nullptr, src.m_tiles[1]);
    ASSERT_EQ(nullptr, src.m_tiles[2]);
    ASSERT_NE(nullptr, src.m_tiles[4]);

    CImageTile8 dst(150, 100);
    dst.FillRect(0, 0, 150, 100, TPixel8{200}); // cleared first
    Reduce2x(&dst, &src);
    for (int32_t y = 0; y < 100; ++y) {
        for (int32_t x = 0; x < 150; ++x) {
            uint8_t expected = 0;
            // A 128-pixel source tile shrinks to 64 pixels, so the borders between source tiles
            // fall at x = 64, x = 128 and y = 64. Below y = 64 the two left areas come from zero
            // tiles and must have lost the 200 written before.
            if (y < 64)
                expected = x < 64 ? Mean(src, x, y) : x < 128 ? 77 : 5;
            else if (x >= 128)
                expected = Mean(src, x, y);
            ASSERT_EQ(expected, dst.GetPixel(x, y).m_v) << x << "," << y;
        }
    }
}

TEST(Reduce2xTest, ZeroMeansAndZeroTilesCreateNoTiles)
{
    CImageTile8 src(600, 300);
    src.SetPixel(400, 10, TPixel8{3}); // mean 0
    src.GetTileForWrite(0, 2);         // present, uniform 0
    CImageTile8 dst(300, 150);
    Reduce2x(&dst, &src);
    EXPECT_EQ(0, PresentTiles(dst));
    EXPECT_FALSE(dst.HasContent());

    // Joins the 3 in the same 2 x 2 block, (400..401, 10..11): (3 + 201) / 4 = 51, stored at (200,
    // 5). That one pixel is enough to create a destination tile.
    src.SetPixel(401, 11, TPixel8{201});
    Reduce2x(&dst, &src);
    EXPECT_EQ(1, PresentTiles(dst));
    EXPECT_EQ(51, dst.GetPixel(200, 5).m_v);
    EXPECT_EQ(TRect(200, 5, 1, 1), dst.GetContentBounds());
}

TEST(Reduce2xTest, UniformSquaresStayValuesWhereTheyCoverWholeTiles)
{
    // Four uniform source tiles fill one whole destination tile.
    CImageTile8 src(256, 256);
    src.Fill(TPixel8{9});
    CImageTile8 dst(128, 128);
    Reduce2x(&dst, &src);
    EXPECT_EQ(9, dst.GetPixel(0, 0).m_v);
    EXPECT_EQ(9, dst.GetPixel(127, 127).m_v);
}

TEST(Reduce2xTest, SmallerDestinationIsWrittenOnlyInside)
{
    CImageTile8 src(300, 200);
    MakeMixedSource(src);
    CImageTile8 dst(40, 30);
    Reduce2x(&dst, &src);
    // The last pixel inside the small destination reduces source pixels (78..79, 58..59), so the
    // result is cut off at the edge and not rescaled to fit.
    EXPECT_EQ(Mean(src, 39, 29), dst.GetPixel(39, 29).m_v);
    EXPECT_EQ(Mean(src, 0, 0), dst.GetPixel(0, 0).m_v);
}

TEST(Reduce2xTest, NullOrSameImageDoesNothing)
{
    CImageTile8 img(300, 200);
    MakeMixedSource(img);
    const std::vector<uint32_t> edits = Edits(img);
    // The template argument is spelled out because it cannot be deduced from a bare nullptr.
    Reduce2x<CImageTile8>(nullptr, &img);
    Reduce2x(&img, static_cast<const CImageTile8*>(nullptr));
    Reduce2x(&img, &img);
    Reduce2xAlt(&img, &img);
    Reduce2xAlt<CImageTile8>(nullptr, &img);
    EXPECT_EQ(edits, Edits(img));
    EXPECT_EQ(77, img.GetPixel(200, 5).m_v);
}

TEST(Reduce2xTest, AltCountsARevisionOnEveryPresentSourceTile)
{
    CImageTile8 src(300, 200);
    MakeMixedSource(src);
    CImageTile8 plain(150, 100);
    CImageTile8 alt(150, 100);

    const std::vector<uint32_t> before = Edits(src);
    Reduce2x(&plain, &src);
    EXPECT_EQ(before, Edits(src));

    Reduce2xAlt(&alt, &src);
    const std::vector<uint32_t> after = Edits(src);
    // Reduce2x left the source counters alone, but Reduce2xAlt adds 1 for a present tile and 0 for
    // an absent one, so a caller that watches revisions sees the source as edited.
    for (int32_t n = 0; n < src.m_tileCount; ++n)
        EXPECT_EQ(before[n] + (src.m_tiles[n] != nullptr ? 1u : 0u), after[n]) << n;

    for (int32_t y = 0; y < 100; ++y) {
        for (int32_t x = 0; x < 150; ++x)
            ASSERT_EQ(plain.GetPixel(x, y).m_v, alt.GetPixel(x, y).m_v);
    }
}


TEST(Reduce2xTest, EmptySourcesOfEveryDepthLeaveNoTile)
{
    CImageTile16 src16(300, 300);
    CImageTile16 dst16(150, 150);
    // Gives the destination a tile beforehand, so the null checks below also prove that an
    // existing tile is dropped.
    dst16.SetPixel(3, 3, TPixel16{9});
    Reduce2x(&dst16, &src16);
    CImageTile32 src32(300, 300);
    CImageTile32 dst32(150, 150);
    Reduce2xAlt(&dst32, &src32);
    CImageTile64 src64(300, 300);
    CImageTile64 dst64(150, 150);
    Reduce2xAlt(&dst64, &src64);
    for (int32_t n = 0; n < dst16.m_tileCount; ++n) {
        EXPECT_EQ(nullptr, dst16.m_tiles[n]);
        EXPECT_EQ(nullptr, dst32.m_tiles[n]);
        EXPECT_EQ(nullptr, dst64.m_tiles[n]);
    }
    EXPECT_EQ(0, dst16.GetPixel(3, 3).m_v);
}

TEST(Reduce2xTest, SixteenBitMeansTruncateAndUniformTilesFill)
{
    CImageTile16 src(256, 256);
    src.SetPixel(0, 0, TPixel16{1});
    src.SetPixel(1, 0, TPixel16{2});
    src.SetPixel(0, 1, TPixel16{3});
    src.SetPixel(1, 1, TPixel16{65535});
    src.FillTile(1, 1, TPixel16{1000});
    src.FillRect(128, 0, 128, 128, TPixel16{7});
    CImageTile16 dst(128, 128);
    Reduce2xAlt(&dst, &src);
    // The sum 65541 no longer fits 16 bits; a sum kept in 16 bits would give 5 / 4 = 1 instead of
    // 16385.
    EXPECT_EQ((1 + 2 + 3 + 65535) / 4, dst.GetPixel(0, 0).m_v);
    EXPECT_EQ(0, dst.GetPixel(1, 0).m_v);
    EXPECT_EQ(1000, dst.GetPixel(100, 100).m_v);
    EXPECT_EQ(7, dst.GetPixel(100, 10).m_v);
}

// One 2 x 2 block of a 64-bit source and its reduction.
TPixel64 ReduceBlock64(const TPixel64 (&block)[4])
{
    CImageTile64 src(128, 128);
    src.SetPixel(5, 5, TPixel64{1, 1, 1, 1}); // keeps the tile from being uniform
    // The block is listed top-left, top-right, bottom-left, bottom-right: bit 0 of i is x and bit
    // 1 is y.
    for (int32_t i = 0; i < 4; ++i)
        src.SetPixel(i & 1, i >> 1, block[i]);
    CImageTile64 dst(64, 64);
    Reduce2x(&dst, &src);
    return dst.GetPixel(0, 0);
}

TEST(Reduce2xTest, SixtyFourBitBlocksFollowTheAlphaRules)
{
    // Alpha sum 3: nothing.
    const TPixel64 faint = ReduceBlock64({{9, 9, 9, 1}, {9, 9, 9, 1}, {9, 9, 9, 1}, {0, 0, 0, 0}});
    EXPECT_EQ(0, faint.m_b | faint.m_g | faint.m_r | faint.m_a);
    // Four opaque pixels: the plain means.
    const TPixel64 opaque = ReduceBlock64(
        {{1, 2, 3, 0xFFFF}, {2, 2, 3, 0xFFFF}, {3, 2, 3, 0xFFFF}, {5, 2, 4, 0xFFFF}});
    EXPECT_EQ(2, opaque.m_b);
    EXPECT_EQ(2, opaque.m_g);
    EXPECT_EQ(3, opaque.m_r);
    EXPECT_EQ(0xFFFF, opaque.m_a);
    // Equal alphas 0x8001: the quartered alphas 0x2000 weight the channels
    // and the sum divides by s / 4 = 0x8001, so the mean comes out lower.
    const TPixel64 half = ReduceBlock64(
        {{0x9999, 100, 0, 0x8001}, {0x9999, 100, 0, 0x8001}, {0x9999, 100, 0, 0x8001}, {0x9999, 101, 0, 0x8001}});
    // 0x8001 / 4 truncates to 0x2000, so the weights add up to 0x8000 but the divisor is 0x8001:
    // 0x9999 = 39321 comes out as 39319.
    EXPECT_EQ((0x2000u * 4 * 0x9999) / 0x8001, half.m_b);
    EXPECT_EQ((0x2000 * 401) / 0x8001, half.m_g);
    EXPECT_EQ(0x8001, half.m_a);
    // Mixed alphas: sum((a / 4) x c) / (s / 4).
    const TPixel64 mixed = ReduceBlock64({{1000, 0, 0, 0xFFFF}, {0, 0, 0, 0}, {0, 0, 0, 0}, {3000, 0, 0, 0x4000}});
    // s is 81919 and s / 4 is 20479, so blue is (16383000 + 12288000) / 20479 = 1400.
    const uint32_t s = 0xFFFF + 0x4000;
    EXPECT_EQ((0x3FFFu * 1000 + 0x1000u * 3000) / (s / 4), mixed.m_b);
    EXPECT_EQ(s / 4, mixed.m_a);
}

} // namespace
} // namespace vask
