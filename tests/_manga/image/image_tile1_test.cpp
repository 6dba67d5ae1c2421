/*
 * Exercises the one-bit tiled image, which divides its area into tiles of 128 x 128 pixels. A tile
 * either has a buffer in m_tiles or is null there, and then its pixels read as the value in
 * m_uniform; m_revisions keeps an edit count per tile. The tests write by pixel, row, run, block
 * or tile and read the pixels back. Many also check which tiles gained a buffer, because a
 * needless one would not show in the picture. Row buffers hold 16 bytes per tile, with the
 * leftmost pixel in the lowest bit.
 */
#include "_manga/image/image_tile.h"

#include "_manga/pixel/paint_context.h"

#include <gtest/gtest.h>

#include <vector>

namespace vask {
namespace {

// The value is a whole byte, so a test can also pass 2 or 3 and see how the extra bits are
// treated.
TPixel1 B(uint8_t v)
{
    return TPixel1{v};
}

// Tiles are numbered row by row, so n is tileY * tilesX + tileX.
uint32_t Edit(const CImageTile1& img, int32_t n)
{
    return img.m_revisions[n].m_edit;
}

TEST(ImageTile1Test, FilledTileReadsOneAndLoadsFullBytes)
{
    CImageTile1 img(300, 200);
    img.FillTile(0, 0, B(1));
    EXPECT_EQ(nullptr, img.m_tiles[0]);
    EXPECT_EQ(1, img.GetPixel(0, 0).m_v);
    EXPECT_EQ(1, img.GetPixel(127, 127).m_v);
    EXPECT_EQ(0, img.GetPixel(128, 0).m_v);

    // 300 pixels touch three tiles of 16 bytes. The 0x5A filling exposes bytes that LoadRow leaves
    // unwritten.
    std::vector<uint8_t> row(3 * 16, 0x5A);
    EXPECT_EQ(row.data(), img.LoadRow(row.data(), 0, 0, 300));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(0xFF, row[i]) << i;
    for (int i = 16; i < 48; ++i)
        EXPECT_EQ(0x00, row[i]) << i;

    // A created tile shows the value it replaces.
    img.SetPixel(3, 3, B(0));
    ASSERT_NE(nullptr, img.m_tiles[0]);
    EXPECT_EQ(0, img.GetPixel(3, 3).m_v);
    EXPECT_EQ(1, img.GetPixel(4, 3).m_v);
    EXPECT_EQ(1, img.GetPixel(127, 127).m_v);
}

TEST(ImageTile1Test, AbsentTileTestsCompareWholeBytes)
{
    CImageTile1 img(128, 128);
    img.SetPixel(5, 5, B(2)); // differs from 0 as a byte, clears as a bit
    ASSERT_NE(nullptr, img.m_tiles[0]);
    EXPECT_EQ(0, img.GetPixel(5, 5).m_v);
    EXPECT_EQ(2u, Edit(img, 0));

    // 3 has its lowest bit set and is stored as 1, while 2 above has it clear and is stored as 0.
    img.SetPixel(6, 5, B(3));
    EXPECT_EQ(1, img.GetPixel(6, 5).m_v);
}

TEST(ImageTile1Test, BlendPixelWritesOnlyFromHalfOpacity)
{
    CImageTile1 img(256, 128);
    // At 127 the tile is created and the edit counted, yet the pixel stays 0; 128 is the first
    // opacity that writes.
    img.BlendPixel(5, 5, B(1), 127);
    ASSERT_NE(nullptr, img.m_tiles[0]);
    EXPECT_EQ(0, img.GetPixel(5, 5).m_v);
    EXPECT_EQ(2u, Edit(img, 0));
    img.BlendPixel(5, 5, B(1), 128);
    EXPECT_EQ(1, img.GetPixel(5, 5).m_v);

    img.BlendPixel(130, 5, B(0), 255); // equal to the absent tile's value
    EXPECT_EQ(nullptr, img.m_tiles[1]);
}

TEST(ImageTile1Test, MaxPixelCountsButNeverChangesAPixel)
{
    CImageTile1 img(256, 128);
    img.FillTile(1, 0, B(1));
    img.MaxPixel(130, 0, B(0), 255); // below the uniform value: nothing
    EXPECT_EQ(nullptr, img.m_tiles[1]);
    EXPECT_EQ(1u, Edit(img, 1));

    img.MaxPixel(5, 5, B(1), 255);
    ASSERT_NE(nullptr, img.m_tiles[0]);
    EXPECT_EQ(0, img.GetPixel(5, 5).m_v);
    // Creating the tile counts once and the call once more; with the tile in place, the next call
    // adds just one.
    EXPECT_EQ(2u, Edit(img, 0));
    img.MaxPixel(5, 5, B(1), 255);
    EXPECT_EQ(3u, Edit(img, 0));
    EXPECT_EQ(0, img.GetPixel(5, 5).m_v);
}

TEST(ImageTile1Test, MinPixelClearsOnlyForZero)
{
    CImageTile1 img(256, 128);
    img.MinPixel(5, 5, B(1)); // uniform 0 is below 1: nothing
    EXPECT_EQ(nullptr, img.m_tiles[0]);

    img.FillTile(1, 0, B(1));
    // Equal to the uniform value, which is enough to create the tile; the new buffer starts as all
    // ones, so the pixel stays 1.
    img.MinPixel(130, 5, B(1));
    ASSERT_NE(nullptr, img.m_tiles[1]);
    EXPECT_EQ(1, img.GetPixel(130, 5).m_v);
    img.MinPixel(131, 5, B(0));
    EXPECT_EQ(0, img.GetPixel(131, 5).m_v);
    EXPECT_EQ(1, img.GetPixel(132, 5).m_v);
}

TEST(ImageTile1Test, CopyReproducesTheTileLayout)
{
    CImageTile1 src(300, 200);
    src.SetPixel(299, 199, B(1));
    src.FillTile(1, 0, B(1));
    // Starts with another size on purpose: Copy must take over the source's 3 x 2 tile grid as
    // well as its pixels.
    CImageTile1 dst(10, 10);
    dst.Copy(src);
    EXPECT_EQ(3, dst.m_tilesX);
    EXPECT_EQ(2, dst.m_tilesY);
    // Covers the three kinds of tile: a buffer at 5, uniform 1 at 1, and uniform 0 elsewhere.
    for (int32_t n = 0; n < 6; ++n) {
        EXPECT_EQ(src.m_tiles[n] == nullptr, dst.m_tiles[n] == nullptr) << n;
        EXPECT_EQ(src.m_uniform[n].m_v, dst.m_uniform[n].m_v) << n;
    }
    EXPECT_EQ(1, dst.GetPixel(299, 199).m_v);
    EXPECT_EQ(0, dst.GetPixel(298, 199).m_v);
    EXPECT_EQ(1, dst.GetPixel(200, 100).m_v);

    CImageTile1 copy(src);
    EXPECT_EQ(1, copy.GetPixel(299, 199).m_v);
    EXPECT_EQ(1, copy.GetPixel(128, 0).m_v);
}

TEST(ImageTile1Test, StoreRowSkipsZeroChunksOverEmptyTiles)
{
    CImageTile1 img(300, 10);
    std::vector<uint8_t> row(3 * 16, 0);
    EXPECT_FALSE(img.StoreRow(row.data(), 0, 2, 300));
    // Byte 20 is byte 4 of the second tile and 0x10 is its bit 4, so the pixel is 128 + 4 * 8 + 4
    // = 164.
    row[20] = 0x10; // pixel 164
    EXPECT_TRUE(img.StoreRow(row.data(), 0, 2, 300));
    EXPECT_EQ(nullptr, img.m_tiles[0]);
    ASSERT_NE(nullptr, img.m_tiles[1]);
    EXPECT_EQ(1, img.GetPixel(164, 2).m_v);
    EXPECT_TRUE(img.RowHasContent(0, 2, 300));
    EXPECT_FALSE(img.RowHasContent(0, 2, 128));
}

TEST(ImageTile1Test, BltMovesBitsAcrossTilesAtAnyOffset)
{
    CImageTile1 src(300, 50);
    // The pattern repeats every 5 pixels, out of step with the 8 bits of a byte, so a wrong shift
    // shows up.
    for (int32_t y = 0; y < 50; ++y)
        for (int32_t x = 0; x < 300; ++x)
            if ((x * 7 + y * 3) % 5 < 2)
                src.SetPixel(x, y, B(1));
    CImageTile1 dst(300, 60);
    TPaintContext1 copy;
    // Source columns 3 to 162 cross the tile edge at 128 and target columns 130 to 289 the one at
    // 256. The bit offsets within a byte differ too, 3 against 2.
    EXPECT_TRUE(dst.Blt(copy, 130, 10, src, 3, 0, 160, 50));
    for (int32_t y = 0; y < 60; ++y) {
        for (int32_t x = 0; x < 300; ++x) {
            const bool inside = x >= 130 && x < 290 && y >= 10;
            const uint8_t expected = inside ? src.GetPixel(x - 127, y - 10).m_v : 0;
            ASSERT_EQ(expected, dst.GetPixel(x, y).m_v) << x << "," << y;
        }
    }
    // An image is refused as its own source.
    EXPECT_FALSE(dst.Blt(copy, 0, 0, dst, 0, 0, 10, 10));
}

TEST(ImageTile1Test, RunsUseTheOneBitPainters)
{
    CImageTile1 img(300, 4);
    // The ends come in reverse order and both are included: 120 to 250, across the tile edge at
    // 128.
    EXPECT_TRUE(img.BlendHLine(250, 120, 1, B(1), 255));
    for (int32_t x = 0; x < 300; ++x)
        ASSERT_EQ(x >= 120 && x <= 250 ? 1 : 0, img.GetPixel(x, 1).m_v) << x;

    std::vector<uint8_t> expected(3 * 16, 0);
    TPaintContext1 ctx;
    ctx.m_color = B(1);
    // The painter runs once over an unbroken buffer, giving a reference for the member, which has
    // to split the same span at pixel 128.
    FillSpanAA1(ctx, expected.data(), 300, 126.7, 131.2);
    EXPECT_TRUE(img.BlendHLineAA(131.2, 126.7, 2, B(1), 255));
    for (int32_t x = 0; x < 300; ++x)
        ASSERT_EQ((expected[x / 8] >> (x & 7)) & 1, img.GetPixel(x, 2).m_v) << x;

    EXPECT_TRUE(img.FillRect(0, 3, 300, 1, B(1)));
    // Rows 1 to 3 hold content, and the full-width rectangle in row 3 sets the horizontal extent.
    EXPECT_EQ(TRect(0, 1, 300, 3), img.GetContentBounds());
}

TEST(ImageTile1Test, OptimizeFreesFullAndEmptyTiles)
{
    CImageTile1 img(256, 128);
    img.FillRect(0, 0, 128, 128, B(1));
    // Creates a buffer that holds nothing but zeros, the empty case for Optimize.
    img.GetTileForWrite(1, 0);
    const uint32_t before0 = Edit(img, 0);
    const uint32_t before1 = Edit(img, 1);
    img.Optimize();
    EXPECT_EQ(nullptr, img.m_tiles[0]);
    EXPECT_EQ(1, img.m_uniform[0].m_v);
    EXPECT_EQ(nullptr, img.m_tiles[1]);
    EXPECT_EQ(0, img.m_uniform[1].m_v);
    // Optimize changes the storage and not the picture, so the edit counts must stay as they were.
    EXPECT_EQ(before0, Edit(img, 0));
    EXPECT_EQ(before1, Edit(img, 1));
    EXPECT_EQ(TRect(0, 0, 128, 128), img.GetContentBounds());
}

TEST(ImageTile1Test, PasteAndTileCopies)
{
    CImageTile1 src(256, 256);
    src.SetPixel(1, 1, B(1));
    src.FillTile(1, 1, B(1));
    CImageTile1 dst(384, 384);
    // The position is taken down to a tile edge: 130 becomes 128, so source pixel (1, 1) lands on
    // (129, 129).
    dst.PasteTilesAt(130, 128, src);
    EXPECT_EQ(1, dst.GetPixel(129, 129).m_v);
    EXPECT_EQ(1, dst.GetPixel(300, 300).m_v);
    EXPECT_EQ(0, dst.GetPixel(1, 1).m_v);

    CImageTile1 same(256, 256);
    same.CopyRectByTiles(src, TRect(0, 0, 2, 2));
    EXPECT_EQ(1, same.GetPixel(1, 1).m_v);
    EXPECT_EQ(0, same.GetPixel(2, 2).m_v);
    const TRect lower(200, 200, 10, 10);
    // The rectangle lies inside tile (1, 1), but the tile is copied whole, so (128, 128) outside
    // it reads 1. The source tile is uniform, so no buffer is created.
    same.CopyTilesInRect(src, &lower);
    EXPECT_EQ(1, same.GetPixel(128, 128).m_v);
    EXPECT_EQ(nullptr, same.m_tiles[3]);
}

} // namespace
} // namespace vask
