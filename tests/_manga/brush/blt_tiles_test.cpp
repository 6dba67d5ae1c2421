#include "_manga/brush/blt_tiles.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

const uint32_t kRed = 0xFFFF0000u;

int32_t CountPresentTiles(const CImageTile32& image)
{
    int32_t count = 0;
    for (int32_t n = 0; n < image.m_tileCount; ++n)
        count += image.m_tiles[n] != nullptr ? 1 : 0;
    return count;
}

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
    src.SetPixel(3 * 128 + 5, 1 * 128 + 7, TPixel8{255});
    CImageTile32 dst(512, 512);
    dst.Fill(TPixel32{0});
    TPaintContext32 ctx = MakeRedContext(PAINT_NORMAL);
    EXPECT_TRUE(BltTiles(ctx, dst, -128, 0, src, TRect(0, 0, 512, 512)));
    EXPECT_EQ(dst.GetPixel(2 * 128 + 5, 1 * 128 + 7).m_v, kRed);
    EXPECT_EQ(dst.GetPixel(3 * 128 + 5, 1 * 128 + 7).m_v, 0u);
    EXPECT_EQ(CountPresentTiles(dst), 1);
    EXPECT_NE(dst.m_tiles[2 + 1 * dst.m_tilesX], nullptr);
    // The last span painted started at the source's pixel (384, 255).
    EXPECT_EQ(ctx.m_spanX, 384);
    EXPECT_EQ(ctx.m_spanY, 255);
}

TEST(BltTilesTest, UnalignedShiftWritesNothing)
{
    CImageTile8 src(256, 256);
    src.Fill(TPixel8{255});
    CImageTile32 dst(256, 256);
    dst.Fill(TPixel32{0});
    TPaintContext32 ctx = MakeRedContext(PAINT_COPY);
    EXPECT_FALSE(BltTiles(ctx, dst, 64, 0, src, TRect(0, 0, 256, 256)));
    EXPECT_FALSE(BltTiles(ctx, dst, 0, -1, src, TRect(0, 0, 256, 256)));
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
    EXPECT_TRUE(BltTiles(ctx, dst, 0, 0, src, TRect(10, 10, 5, 5)));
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
    EXPECT_TRUE(BltTiles(ctx, dst, 0, 0, src, TRect(0, 0, 512, 512)));
    EXPECT_TRUE(BltTiles(ctx, dst, 128, 128, src, TRect(0, 0, 256, 256)));
    EXPECT_EQ(CountPresentTiles(dst), 0);
}

TEST(BltTilesTest, CopyTakesAbsentTilesAsTheirUniformValue)
{
    CImageTile64 src(256, 256);
    src.Fill(TPixel64{0, 0, 0, 0});
    src.FillTile(1, 0, TPixel64{10, 20, 30, 0xFFFF});
    CImageTile64 dst(256, 256);
    dst.Fill(TPixel64{1, 1, 1, 0xFFFF});
    TPaintContext64 ctx;
    ctx.m_op = PAINT_COPY;
    EXPECT_TRUE(BltTiles(ctx, dst, 0, 0, src, TRect(0, 0, 256, 128)));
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
    EXPECT_TRUE(BltTiles(ctx, other, -128, 0, src, TRect(0, 0, 128, 128)));
    EXPECT_EQ(other.GetPixel(0, 0).m_v, 50);
}

TEST(BltTilesTest, PresentDestinationTileCountsOneRevision)
{
    CImageTile8 src(128, 128);
    src.SetPixel(1, 1, TPixel8{255});
    CImageTile8 dst(128, 128);
    dst.SetPixel(2, 2, TPixel8{1});
    const uint32_t before = dst.m_revisions[0].m_edit;
    TPaintContext8 ctx;
    ctx.m_op = PAINT_NORMAL;
    EXPECT_TRUE(BltTiles(ctx, dst, 0, 0, src, TRect(0, 0, 128, 128)));
    EXPECT_EQ(dst.m_revisions[0].m_edit, before + 1);
    EXPECT_TRUE(BltTileAlignedMT(ctx, dst, 0, 0, src, TRect(0, 0, 0, 0)));
}

} // namespace
} // namespace vask
