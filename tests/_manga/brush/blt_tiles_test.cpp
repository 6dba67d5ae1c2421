/*
 * Paints a tiled 8, 16 or 64 bit source into a tiled destination, through BltTiles and through
 * BltTileAlignedMT, and checks the pixels, the tiles that became present and the edit counts.
 * Tiles are 128 x 128 and may be absent, in which case a uniform value stands for the whole cell.
 * The context carries the operation and colour in, and BltTiles writes the position of its last
 * span back into it. Below 16 cells the MT function gives the same result as the serial one, so
 * its own tests mostly use 4 x 4 cells or more.
 */
#include "_manga/brush/blt_tiles.h"

#include "tests/support/tile_count.h"
#include "tests/support/tile_pixels.h"

#include <gtest/gtest.h>

#include <vector>

namespace vask {
namespace {

const uint32_t kRed = 0xFFFF0000u;

// Returned by value, so a test owns its context and can read the span position from it after
// painting.
TPaintContext32 MakeRedContext(int32_t op)
{
    TPaintContext32 ctx;
    ctx.m_op = op;
    ctx.m_color = TPixel32{kRed};
    return ctx;
}

TEST(BltTilesTest, NegativeShiftMovesSourceTileOneTileLeft)
{
    CImageTile8 src(512, 512);
    // Pixel (389, 135) lies in tile (3, 1) at local position (5, 7). Only this tile becomes
    // present in the source.
    src.SetPixel(3 * 128 + 5, 1 * 128 + 7, TPixel8{255});
    CImageTile32 dst(512, 512);
    dst.Fill(TPixel32{0});
    TPaintContext32 ctx = MakeRedContext(PAINT_NORMAL);
    // A shift of -128 is one whole tile: x = 389 lands on 261, which is 2 * 128 + 5, at the same
    // local position.
    EXPECT_TRUE(BltTiles(ctx, dst, -128, 0, src, TRect(0, 0, 512, 512)));
    EXPECT_EQ(dst.GetPixel(2 * 128 + 5, 1 * 128 + 7).m_v, kRed);
    EXPECT_EQ(dst.GetPixel(3 * 128 + 5, 1 * 128 + 7).m_v, 0u);
    EXPECT_EQ(CountPresentTiles(dst), 1);
    // Tiles are indexed by column + row * m_tilesX, here 2 + 1 * 4 = 6.
    EXPECT_NE(dst.m_tiles[2 + 1 * dst.m_tilesX], nullptr);
    // The last span painted started at the source's pixel (384, 255).
    EXPECT_EQ(ctx.m_spanX, 384);
    // Row 255 is the last row of tile row 1 (128 to 255), so the tile is walked to its end
    // although its pixel is in row 135. The empty tiles after it start no span.
    EXPECT_EQ(ctx.m_spanY, 255);
}

TEST(BltTilesTest, UnalignedShiftWritesNothing)
{
    CImageTile8 src(256, 256);
    src.Fill(TPixel8{255});
    CImageTile32 dst(256, 256);
    dst.Fill(TPixel32{0});
    TPaintContext32 ctx = MakeRedContext(PAINT_COPY);
    // 64 is half a tile. The next call shows that y is tested on its own, since x is aligned
    // there.
    EXPECT_FALSE(BltTiles(ctx, dst, 64, 0, src, TRect(0, 0, 256, 256)));
    EXPECT_FALSE(BltTiles(ctx, dst, 0, -1, src, TRect(0, 0, 256, 256)));
    // The refusal comes before any write: with a full source and a copy operation, even one
    // processed tile would show here.
    EXPECT_EQ(CountPresentTiles(dst), 0);
    EXPECT_FALSE(dst.HasContent());
}

TEST(BltTilesTest, PaintsOnlyTheSourceRectangle)
{
    CImageTile8 src(256, 256);
    src.Fill(TPixel8{200});
    CImageTile8 dst(256, 256);
    dst.Fill(TPixel8{0});
    TPaintContext8 ctx;
    ctx.m_op = PAINT_COPY;
    // The rectangle is x, y, width, height, so it covers 10 to 14 on both axes; 15 is the first
    // column outside.
    EXPECT_TRUE(BltTiles(ctx, dst, 0, 0, src, TRect(10, 10, 5, 5)));
    // The whole first tile is counted, so a pixel painted beside the rectangle would push the sum
    // above 5 * 5 = 25.
    int32_t painted = 0;
    for (int32_t y = 0; y < 128; ++y) {
        for (int32_t x = 0; x < 128; ++x)
            painted += dst.GetPixel(x, y).m_v == 200 ? 1 : 0;
    }
    EXPECT_EQ(painted, 25);
    EXPECT_EQ(dst.GetPixel(10, 10).m_v, 200);
    EXPECT_EQ(dst.GetPixel(14, 14).m_v, 200);
    EXPECT_EQ(dst.GetPixel(15, 14).m_v, 0);
    EXPECT_EQ(dst.GetPixel(10, 9).m_v, 0);
}

TEST(BltTilesTest, EmptySourceUnderNormalBlendCreatesNoTile)
{
    CImageTile16 src(512, 512);
    src.Fill(TPixel16{0});
    CImageTile32 dst(512, 512);
    dst.Fill(TPixel32{0});
    TPaintContext32 ctx = MakeRedContext(PAINT_NORMAL);
    // Zero coverage adds nothing under a normal blend, so the absent tiles must stay absent. The
    // second call repeats this with a shift of one tile on both axes.
    EXPECT_TRUE(BltTiles(ctx, dst, 0, 0, src, TRect(0, 0, 512, 512)));
    EXPECT_TRUE(BltTiles(ctx, dst, 128, 128, src, TRect(0, 0, 256, 256)));
    EXPECT_EQ(CountPresentTiles(dst), 0);
}

TEST(BltTilesTest, CopyTakesAbsentTilesAsTheirUniformValue)
{
    CImageTile64 src(256, 256);
    src.Fill(TPixel64{0, 0, 0, 0});
    // FillTile gives cell (1, 0) a uniform value without making it a present tile, so the copy has
    // to read the value of an absent cell.
    src.FillTile(1, 0, TPixel64{10, 20, 30, 0xFFFF});
    CImageTile64 dst(256, 256);
    dst.Fill(TPixel64{1, 1, 1, 0xFFFF});
    TPaintContext64 ctx;
    ctx.m_op = PAINT_COPY;
    // A height of 128 takes in the top tile row only, which is why pixel (5, 130) below still has
    // its old alpha at the end.
    EXPECT_TRUE(BltTiles(ctx, dst, 0, 0, src, TRect(0, 0, 256, 128)));
    // x = 200 is in tile column 1 (128 to 255), the cell filled with 10, 20, 30.
    const TPixel64 copied = dst.GetPixel(200, 100);
    EXPECT_EQ(copied.m_b, 10);
    EXPECT_EQ(copied.m_g, 20);
    EXPECT_EQ(copied.m_r, 30);
    EXPECT_EQ(copied.m_a, 0xFFFF);
    // The zero tile is copied too: copying is not an operation that skips.
    EXPECT_EQ(dst.GetPixel(5, 5).m_a, 0);
    EXPECT_EQ(dst.GetPixel(5, 130).m_a, 0xFFFF);
}

TEST(BltTilesTest, OutsideGridsReadDefaultAndSkipDestination)
{
    CImageTile8 src(128, 128);
    src.Fill(TPixel8{0});
    src.SetPixel(0, 0, TPixel8{255});
    CImageTile8 dst(256, 128);
    dst.Fill(TPixel8{50});
    TPaintContext8 ctx;
    ctx.m_op = PAINT_COPY;
    // Source tile (1, 0) lies outside the source: it copies the default 0.
    EXPECT_TRUE(BltTiles(ctx, dst, 0, 0, src, TRect(0, 0, 256, 128)));
    EXPECT_EQ(dst.GetPixel(0, 0).m_v, 255);
    EXPECT_EQ(dst.GetPixel(200, 5).m_v, 0);
    // Landing left of the destination: nothing is written and nothing fails.
    CImageTile8 other(128, 128);
    other.Fill(TPixel8{50});
    // The source's single tile goes to column -1, where the destination has no tile. That still
    // counts as success, unlike an unaligned shift.
    EXPECT_TRUE(BltTiles(ctx, other, -128, 0, src, TRect(0, 0, 128, 128)));
    EXPECT_EQ(other.GetPixel(0, 0).m_v, 50);
}

TEST(BltTilesTest, PresentDestinationTileCountsOneRevision)
{
    CImageTile8 src(128, 128);
    src.SetPixel(1, 1, TPixel8{255});
    CImageTile8 dst(128, 128);
    // Setting a pixel makes the tile present before the paint. The count is read after this line,
    // so that this edit is not included in the difference.
    dst.SetPixel(2, 2, TPixel8{1});
    const uint32_t before = dst.m_revisions[0].m_edit;
    TPaintContext8 ctx;
    ctx.m_op = PAINT_NORMAL;
    EXPECT_TRUE(BltTiles(ctx, dst, 0, 0, src, TRect(0, 0, 128, 128)));
    // The count rises once for the painted tile, not once per row or pixel.
    EXPECT_EQ(dst.m_revisions[0].m_edit, before + 1);
    // An empty rectangle is accepted and returns true: having nothing to paint is no failure.
    EXPECT_TRUE(BltTileAlignedMT(ctx, dst, 0, 0, src, TRect(0, 0, 0, 0)));
}

// Takes a snapshot of the edit count of every cell, in tile index order. Comparing two snapshots
// also reveals a cell that was touched but kept its pixel values.
std::vector<uint32_t> EditCounts(const CImageTile8& image)
{
    std::vector<uint32_t> counts;
    for (int32_t n = 0; n < image.m_tileCount; ++n)
        counts.push_back(image.m_revisions[n].m_edit);
    return counts;
}

TEST(BltTileAlignedMTTest, UnalignedOffsetChangesNothingAndNegativeAlignedOneIsAccepted)
{
    CImageTile8 src(640, 640);
    src.Fill(TPixel8{200});
    src.SetPixel(130, 5, TPixel8{7});
    CImageTile8 dst(640, 640);
    dst.Fill(TPixel8{0});
    // Makes cell (0, 0) present with a value of its own, so that both its pixel and its presence
    // can be checked after the refused call.
    dst.SetPixel(1, 1, TPixel8{9});
    const std::vector<uint32_t> before = EditCounts(dst);
    TPaintContext8 ctx;
    ctx.m_op = PAINT_COPY;
    EXPECT_FALSE(BltTileAlignedMT(ctx, dst, 64, 0, src, TRect(0, 0, 640, 640)));
    EXPECT_EQ(EditCounts(dst), before);
    EXPECT_EQ(CountPresentTiles(dst), 1);
    EXPECT_EQ(dst.GetPixel(1, 1).m_v, 9);
    EXPECT_EQ(dst.GetPixel(300, 300).m_v, 0);
    // Column 0 of the source lands left of the destination and is left out.
    EXPECT_TRUE(BltTileAlignedMT(ctx, dst, -128, 0, src, TRect(0, 0, 640, 640)));
    // Source pixel (130, 5) moves left by 128 to (2, 5).
    EXPECT_EQ(dst.GetPixel(2, 5).m_v, 7);
    EXPECT_EQ(dst.GetPixel(1, 1).m_v, 200);
    // Source columns 128 to 639 land on 0 to 511. Column 512 would need source column 640, which
    // is outside the rectangle, so it keeps its 0.
    EXPECT_EQ(dst.GetPixel(511, 639).m_v, 200);
    EXPECT_EQ(dst.GetPixel(512, 0).m_v, 0);
}

TEST(BltTileAlignedMTTest, EmptySourceCellsUnderASkippingOperationChangeNothing)
{
    // 512 x 512 is 4 x 4 = 16 cells, enough not to be handed to the serial function.
    CImageTile8 src(512, 512);
    CImageTile8 dst(512, 512);
    dst.Fill(TPixel8{50});
    const std::vector<uint32_t> before = EditCounts(dst);
    TPaintContext8 ctx;
    ctx.m_op = PAINT_NORMAL;
    EXPECT_TRUE(BltTileAlignedMT(ctx, dst, 0, 0, src, TRect(0, 0, 512, 512)));
    EXPECT_EQ(CountPresentTiles(dst), 0);
    EXPECT_EQ(EditCounts(dst), before);
}

TEST(BltTileAlignedMTTest, CopyOfEmptySourceCellsSetsUniformValuesAndCountsOnlyChangedCells)
{
    CImageTile8 src(512, 512);
    CImageTile8 dst(512, 512);
    dst.Fill(TPixel8{50});
    // These two cells already hold the value that the copy brings, so their edit counts must not
    // move.
    dst.FillTile(1, 1, TPixel8{0});
    dst.FillTile(3, 2, TPixel8{0});
    const std::vector<uint32_t> before = EditCounts(dst);
    TPaintContext8 ctx;
    ctx.m_op = PAINT_COPY;
    EXPECT_TRUE(BltTileAlignedMT(ctx, dst, 0, 0, src, TRect(0, 0, 512, 512)));
    EXPECT_EQ(CountPresentTiles(dst), 0);
    const std::vector<uint32_t> after = EditCounts(dst);
    for (int32_t n = 0; n < dst.m_tileCount; ++n) {
        EXPECT_EQ(dst.m_uniform[n].m_v, 0) << n;
        // Cells (1, 1) and (3, 2) have the indices 5 and 11 in a grid four tiles wide.
        const bool wasZero = n == 1 + 1 * 4 || n == 3 + 2 * 4;
        EXPECT_EQ(after[n], before[n] + (wasZero ? 0u : 1u)) << n;
    }
}

TEST(BltTileAlignedMTTest, FifteenCellsGoToTheSerialTwin)
{
    CImageTile8 src(640, 384);
    src.Fill(TPixel8{90});
    // Makes cell (1, 0) the only present tile of the source; the other 14 stay uniform at 90.
    src.SetPixel(200, 100, TPixel8{255});
    CImageTile32 viaMT(640, 384);
    CImageTile32 viaSerial(640, 384);
    TPaintContext32 ctx = MakeRedContext(PAINT_NORMAL);
    const TRect rect(0, 0, 640, 384); // 5 x 3 cells
    EXPECT_TRUE(BltTileAlignedMT(ctx, viaMT, 0, 0, src, rect));
    EXPECT_TRUE(BltTiles(ctx, viaSerial, 0, 0, src, rect));
    EXPECT_TRUE(SameTilePixels(viaMT, viaSerial));
    // Full uniform source cells over absent tiles are created as tiles.
    EXPECT_EQ(CountPresentTiles(viaMT), 15);
    // Sixteen cells keep those cells absent with the painted value.
    CImageTile32 wide(640, 512);
    // The source has three tile rows, so the fourth row of this rectangle reads as empty and
    // paints nothing. The one present tile expected below is the target of the source's present
    // tile (1, 0).
    EXPECT_TRUE(BltTileAlignedMT(ctx, wide, 0, 0, src, TRect(0, 0, 512, 512)));
    EXPECT_EQ(CountPresentTiles(wide), 1);
    // Both ways must blend 90 to the same colour, even though one stores it in a tile and the
    // other as a uniform value.
    EXPECT_EQ(wide.GetPixel(10, 10).m_v, viaSerial.GetPixel(10, 10).m_v);
    EXPECT_EQ(wide.GetPixel(200, 100).m_v, kRed);
}

TEST(BltTileAlignedMTTest, PartlyCoveredCellOverAbsentTileIsCreatedEvenForAnEmptySource)
{
    CImageTile16 src(1024, 1024);
    CImageTile32 dst(1024, 1024);
    TPaintContext32 ctx = MakeRedContext(PAINT_NORMAL);
    // 5 x 5 cells, the last row and column covered in part.
    EXPECT_TRUE(BltTileAlignedMT(ctx, dst, 0, 0, src, TRect(0, 0, 600, 600)));
    // 600 = 4 * 128 + 88, so column 4 and row 4 are covered in part: 5 + 5 cells less the shared
    // corner make 9. The 16 whole cells stay absent.
    EXPECT_EQ(CountPresentTiles(dst), 9);
    EXPECT_NE(dst.m_tiles[4 + 0 * dst.m_tilesX], nullptr);
    EXPECT_NE(dst.m_tiles[0 + 4 * dst.m_tilesX], nullptr);
    EXPECT_EQ(dst.m_tiles[3 + 3 * dst.m_tilesX], nullptr);
    EXPECT_EQ(dst.GetPixel(599, 599).m_v, 0u);
}

TEST(BltTileAlignedMTTest, OneBitDestinationUsesBitColumns)
{
    CImageTile8 src(640, 640);
    // Sets every third pixel of row 129: 0, 3, 6 and so on.
    for (int32_t x = 0; x < 640; x += 3)
        src.SetPixel(x, 129, TPixel8{255});
    CImageTile1 viaMT(640, 640);
    CImageTile1 viaSerial(640, 640);
    viaMT.Fill(TPixel1{0});
    viaSerial.Fill(TPixel1{0});
    TPaintContext1 ctx;
    ctx.m_op = PAINT_OR;
    const TRect rect(5, 3, 630, 630);
    EXPECT_TRUE(BltTileAlignedMT(ctx, viaMT, 0, 0, src, rect));
    EXPECT_TRUE(BltTiles(ctx, viaSerial, 0, 0, src, rect));
    EXPECT_TRUE(SameTilePixels(viaMT, viaSerial));
    // 6 is a multiple of 3 inside the rectangle and 7 has no source pixel. 0 has one, but the
    // rectangle starts at x = 5.
    EXPECT_EQ(viaMT.GetPixel(6, 129).m_v, 1);
    EXPECT_EQ(viaMT.GetPixel(7, 129).m_v, 0);
    EXPECT_EQ(viaMT.GetPixel(0, 129).m_v, 0);
}

} // namespace
} // namespace vask
