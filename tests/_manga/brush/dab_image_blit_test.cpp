#include "_manga/brush/dab_image_blit.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

// An 8-bit source of 40 x 20 with value 100 + x, painted by copy into one
// 16-bit tile from tile row 5 on.
TImageTileBltItem<CImage16, CImage8> MakeCopyItem(const CImage8& src, CImage16& tile, int32_t rows)
{
    TImageTileBltItem<CImage16, CImage8> item;
    item.m_ctx.m_op = PAINT_COPY;
    item.m_ctx.m_color = TPixel16{65535};
    item.m_srcX = 3;
    item.m_srcRow = 10;
    item.m_width = 30;
    item.m_height = rows;
    item.m_dstX = 7;
    item.m_dstY = 128 + 5;
    item.m_tileX = 0;
    item.m_tileY = 128;
    item.m_src = &src;
    item.m_tile = &tile;
    item.m_rect = TRect(7, 5, 30, rows);
    return item;
}

CImage8 MakeRampSource()
{
    CImage8 src(40, 20);
    for (int32_t y = 0; y < 20; ++y) {
        for (int32_t x = 0; x < 40; ++x)
            src.SetPixel(x, y, TPixel8{static_cast<uint8_t>(100 + x)});
    }
    return src;
}

TEST(PaintImageTileTest, PaintsTheRectangleRowByRowFromTheSourceRow)
{
    const CImage8 src = MakeRampSource();
    CImage16 tile(128, 128);
    tile.Fill(TPixel16{1});
    TImageTileBltItem<CImage16, CImage8> item = MakeCopyItem(src, tile, 4);
    PaintImageTile(item);
    EXPECT_NE(tile.GetPixel(7, 5).m_v, 1);
    EXPECT_EQ(tile.GetPixel(7, 5).m_v, tile.GetPixel(7, 8).m_v);
    EXPECT_LT(tile.GetPixel(7, 5).m_v, tile.GetPixel(36, 5).m_v);
    EXPECT_EQ(tile.GetPixel(6, 5).m_v, 1);
    EXPECT_EQ(tile.GetPixel(37, 5).m_v, 1);
    EXPECT_EQ(tile.GetPixel(7, 9).m_v, 1);
    EXPECT_EQ(item.m_srcRow, 14);
    EXPECT_EQ(item.m_ctx.m_spanX, 7);
    EXPECT_EQ(item.m_ctx.m_spanY, 128 + 8);
}

TEST(PaintImageTileTest, EmptyRectangleAndRowsBeyondTheSourceLeaveTheTile)
{
    const CImage8 src = MakeRampSource();
    CImage16 tile(128, 128);
    tile.Fill(TPixel16{1});
    TImageTileBltItem<CImage16, CImage8> none = MakeCopyItem(src, tile, 0);
    PaintImageTile(none);
    EXPECT_EQ(none.m_srcRow, 10);
    TPixel16 uniform;
    EXPECT_TRUE(tile.IsUniform(uniform));
    // Source rows 10 .. 19 exist, 20 and 21 do not.
    TImageTileBltItem<CImage16, CImage8> tall = MakeCopyItem(src, tile, 12);
    PaintImageTile(tall);
    EXPECT_NE(tile.GetPixel(10, 5 + 9).m_v, 1);
    EXPECT_EQ(tile.GetPixel(10, 5 + 10).m_v, 1);
    EXPECT_EQ(tile.GetPixel(10, 5 + 11).m_v, 1);
}

TEST(PaintImageTileTest, ColourSourceIntoSixtyFourBitTile)
{
    CImage32 src(4, 1);
    src.Fill(TPixel32{0xFF102030u});
    CImage64 tile(128, 128);
    tile.Fill(TPixel64{0, 0, 0, 0});
    TImageTileBltItem<CImage64, CImage32> item;
    item.m_ctx.m_op = PAINT_COPY;
    item.m_src = &src;
    item.m_tile = &tile;
    item.m_rect = TRect(120, 127, 4, 1);
    PaintImageTile(item);
    const TPixel64 painted = tile.GetPixel(121, 127);
    EXPECT_GT(painted.m_a, 0xFF00 - 1);
    EXPECT_LT(painted.m_r, painted.m_g);
    EXPECT_EQ(tile.GetPixel(120, 127).m_a, painted.m_a);
    EXPECT_EQ(tile.GetPixel(123, 127).m_r, painted.m_r);
    EXPECT_EQ(tile.GetPixel(124, 127).m_a, 0);
}

} // namespace
} // namespace vask
