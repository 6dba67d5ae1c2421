/*
 * Paints source images into tiles at three depths and checks exact pixel positions: first one tile
 * at a time, then through the blits that split a destination rectangle over 128 x 128 tiles, then
 * through the band resampler. Backgrounds are filled with a marker such as 1 or 7, so a pixel that
 * was left alone can be told from one painted with 0. The expectations come in pairs, one pixel
 * just inside an edge and one just outside. Several cases also read the state that a blit leaves
 * in its item or paint context.
 */
#include "_manga/brush/dab_image_blit.h"

#include "_manga/brush/resample_band.h"
#include "tests/support/thread_setting.h"
#include "tests/support/tile_count.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

// An 8-bit source of 40 x 20 with value 100 + x, painted by copy into one
// 16-bit tile from tile row 5 on.
TImageTileBltItem<CImage16, CImage8> MakeCopyItem(const CImage8& src, CImage16& tile, int32_t rows)
{
    // The same target is given twice: m_dstY is in image coordinates (133), while m_rect is
    // relative to the tile (row 5 of the tile that starts at 128). Tile column 7 reads source
    // column 3, value 103, and column 36 reads column 32, value 132. The item holds plain
    // pointers, so src and tile must outlive it.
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
    // The item is advanced by painting: four rows move the source row from 10 to 14, and the span
    // position stays on the last painted row, 133 + 3 = 136. A second call with the same item
    // would therefore not repeat the first.
    EXPECT_EQ(item.m_srcRow, 14);
    EXPECT_EQ(item.m_ctx.m_spanX, 7);
    EXPECT_EQ(item.m_ctx.m_spanY, 128 + 8);
}

TEST(PaintImageTileTest, EmptyRectangleAndRowsBeyondTheSourceLeaveTheTile)
{
    const CImage8 src = MakeRampSource();
    CImage16 tile(128, 128);
    tile.Fill(TPixel16{1});
    // With zero rows even the item's source row must stay at 10.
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
    // Columns 120 to 123 of the tile's last row, so an overrun by a row would leave the tile.
    item.m_rect = TRect(120, 127, 4, 1);
    PaintImageTile(item);
    const TPixel64 painted = tile.GetPixel(121, 127);
    // An 8-bit alpha of 255 has to widen to at least 0xFF00. Red 0x10 must stay below green 0x20,
    // which would fail if the two channels were swapped.
    EXPECT_GT(painted.m_a, 0xFF00 - 1);
    EXPECT_LT(painted.m_r, painted.m_g);
    EXPECT_EQ(tile.GetPixel(120, 127).m_a, painted.m_a);
    EXPECT_EQ(tile.GetPixel(123, 127).m_r, painted.m_r);
    EXPECT_EQ(tile.GetPixel(124, 127).m_a, 0);
}

TEST(BltImageToTilesTest, OutsideTheImageIsFalseAndCreatesNoTile)
{
    CImageTile8 dst(300, 200);
    CImage8 src(20, 20);
    src.Fill(TPixel8{200});
    TPaintContext8 ctx;
    ctx.m_op = PAINT_COPY;
    // The three positions touch the image edge without overlap: x = 300 is the first column past
    // the right side, -20 + 20 ends just before column 0, and y = 200 is the first row below.
    EXPECT_FALSE(BltImageToTiles(ctx, dst, 300, 10, src, 0, 0, 20, 20));
    EXPECT_FALSE(BltImageToTiles(ctx, dst, -20, 10, src, 0, 0, 20, 20));
    EXPECT_FALSE(BltImageToTilesParallel(ctx, dst, 10, 200, src, 0, 0, 20, 20));
    EXPECT_EQ(CountPresentTiles(dst), 0);
}

TEST(BltImageToTilesTest, CreatesTheTilesItCrossesFromTheirFillValue)
{
    CImageTile16 dst(300, 300);
    // Tile (1, 1) gets the value 7 while the others read 0, so the background that each painted
    // tile started from shows.
    dst.FillTile(1, 1, TPixel16{7});
    CImage8 src(20, 20);
    src.Fill(TPixel8{255});
    src.SetPixel(0, 0, TPixel8{0});
    TPaintContext16 ctx;
    ctx.m_op = PAINT_MAX;
    ctx.m_opacity = 65535;
    // The blit covers 120 to 139 on both axes and crosses 128 on both, hence four tiles. PAINT_MAX
    // with the zero source pixel leaves 0 at (120, 120), and (140, 140) lies one past the blit and
    // still shows the 7.
    ASSERT_TRUE(BltImageToTiles(ctx, dst, 120, 120, src, 0, 0, 20, 20));
    EXPECT_EQ(CountPresentTiles(dst), 4);
    EXPECT_EQ(dst.GetPixel(120, 120).m_v, 0);
    EXPECT_EQ(dst.GetPixel(128, 128).m_v, 65535);
    EXPECT_EQ(dst.GetPixel(139, 139).m_v, 65535);
    EXPECT_EQ(dst.GetPixel(140, 140).m_v, 7);
    EXPECT_EQ(dst.GetPixel(119, 125).m_v, 0);
    // The serial blit leaves the span position at its last row.
    EXPECT_EQ(ctx.m_spanY, 139);
}

TEST(BltImageToTilesTest, SourceRectangleAndOneBitTargets)
{
    CImageTile1 dst(256, 128);
    CImage8 src(10, 4);
    src.Fill(TPixel8{0});
    for (int32_t x = 4; x < 10; ++x)
        src.SetPixel(x, 2, TPixel8{255});
    TPaintContext1 ctx;
    ctx.m_op = PAINT_OR;
    // Source columns 4 to 9 of row 2 land on 125 to 130, across the tile edge at 128. Columns 124
    // and 131 are read as well, to catch a run that is one pixel too long.
    ASSERT_TRUE(BltImageToTiles(ctx, dst, 125, 50, src, 4, 2, 6, 1));
    for (int32_t x = 124; x <= 131; ++x)
        EXPECT_EQ(dst.GetPixel(x, 50).m_v, x >= 125 && x < 131 ? 1 : 0) << x;
    EXPECT_EQ(dst.GetPixel(126, 51).m_v, 0);
}

TEST(BltImageToTilesTest, ParallelBlitTakesTheSerialPathBelow128Rows)
{
    CThreadSetting threads(4);
    for (int32_t rows : {127, 128}) {
        CImageTile64 dst(512, 512);
        CImage8 src(300, rows);
        src.Fill(TPixel8{128});
        TPaintContext64 ctx;
        ctx.m_op = PAINT_NORMAL;
        ctx.m_color = TPixel64{1000, 2000, 3000, 65535};
        // The value -5 is no row of this blit, so it survives only if the caller's context was not
        // the one that painted.
        ctx.m_spanX = -5;
        ctx.m_spanY = -5;
        ASSERT_TRUE(BltImageToTilesParallel(ctx, dst, 10, 20, src));
        // Serial: the caller's context paints; parallel: every item its own copy.
        EXPECT_EQ(ctx.m_spanY, rows == 127 ? 20 + 126 : -5) << rows;
        EXPECT_EQ(dst.GetPixel(309, 20 + rows - 1).m_r, dst.GetPixel(10, 20).m_r);
        EXPECT_EQ(dst.GetPixel(310, 20).m_a, 0);
    }
}

TEST(ResampleRotatedBandTest, NearestKeepsPixelsOutsideAndBilinearSamples)
{
    CImage8 src(4, 4);
    src.Fill(TPixel8{0});
    src.SetPixel(1, 1, TPixel8{90});
    src.SetPixel(2, 2, TPixel8{200});
    CImage8 dst(8, 8);
    dst.Fill(TPixel8{7});
    // Scale 1, no turn: destination (X, Y) reads source (X - 4 + 2, Y - 4 + 2).
    ResampleRotatedBand(dst, src, GetTurn(0.0), 1.0, 0, nullptr, 0, 0, 8, 8, 2.0, 2.0, 0.0, 0.0);
    // With the formula above, (3, 3) reads source (1, 1) and (4, 4) reads (2, 2). (1, 1) would
    // read (-1, -1) and (6, 6) would read (4, 4), both outside the 4 x 4 source, so they keep the
    // 7.
    EXPECT_EQ(dst.GetPixel(3, 3).m_v, 90);
    EXPECT_EQ(dst.GetPixel(4, 4).m_v, 200);
    EXPECT_EQ(dst.GetPixel(2, 2).m_v, 0);
    EXPECT_EQ(dst.GetPixel(1, 1).m_v, 7);
    EXPECT_EQ(dst.GetPixel(6, 6).m_v, 7);
    // Only the band's rows change; scale 0 draws nothing.
    CImage8 band(8, 8);
    // The band is rows 4 and 5, so rows 3 and 6 next to it must keep the marker.
    band.Fill(TPixel8{7});
    ResampleRotatedBand(band, src, GetTurn(0.0), 1.0, 1, nullptr, 0, 4, 8, 2, 2.0, 2.0, 0.0, 0.0);
    EXPECT_EQ(band.GetPixel(4, 3).m_v, 7);
    EXPECT_EQ(band.GetPixel(4, 6).m_v, 7);
    // Bilinear reads between pixel centres: a quarter of pixel (2, 2).
    EXPECT_EQ(band.GetPixel(4, 4).m_v, 49);
    // Bilinear differs from nearest here: column 0 maps to the left of the source, yet it is
    // written with 0 and does not keep the 7.
    EXPECT_EQ(band.GetPixel(0, 4).m_v, 0);
    CImage8 untouched(8, 8);
    untouched.Fill(TPixel8{7});
    ResampleRotatedBand(untouched, src, GetTurn(0.0), 0.0, 1, nullptr, 0, 0, 8, 8, 2.0, 2.0, 0.0, 0.0);
    EXPECT_TRUE(untouched.IsFilledWith(TPixel8{7}));
}

} // namespace
} // namespace vask
