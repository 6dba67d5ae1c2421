/*
 * Checks how an image's ten reduction levels are sized, rebuilt, optimized, cleared and measured
 * for 1, 8, 16, 32 and 64-bit tiles. The fixture puts a test's image at level 0 and owns the
 * levels under it; a test fills the base or a level, runs one of the level functions and reads
 * pixels back. Expected values come from averaging 2 x 2 blocks, each level being taken from the
 * one above. Tiles are 128 x 128 pixels and may be absent, with one uniform value standing for all
 * their pixels, so several tests count present tiles as well.
 */
#include "_manga/layer/reduction_levels.h"

#include "_manga/image/reduce2x.h"
#include "_manga/image/reduce_tile8.h"
#include "tests/support/tile_count.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vask {
namespace {

// A pyramid over base with ten owned levels sized by the level rule.
template <class TLevel, class TBase>
struct TOwnedPyramid {
    TTilePyramid m_pyramid;

    explicit TOwnedPyramid(TBase& base)
    {
        // Level 0 is borrowed, so the base must outlive the pyramid. It has to be in place before
        // the resize, which takes the level sizes from it and fails when it is null.
        m_pyramid.m_levels[0] = &base;
        AllocatePyramidLevels<TLevel>(m_pyramid);
        ResizeMipmapLevels<TLevel, TBase>(m_pyramid);
    }
    // Frees levels 1 to 10 and leaves the base, which is a local of the test.
    ~TOwnedPyramid() { FreePyramidLevels<TLevel>(m_pyramid); }
    TLevel& Level(int32_t n) { return *m_pyramid.GetLevel<TLevel>(n); }
};

TEST(ReductionLevels, GetReductionLevelGivesTheBaseOnlyInTheLevelFormat)
{
    CImageTile1 bits(300, 300);
    TOwnedPyramid<CImageTile8, CImageTile1> coverage(bits);
    // A 1-bit image cannot be handed out as an 8-bit level, so level 0 is null here, while the
    // 32-bit pyramid below returns its base.
    EXPECT_EQ(nullptr, (GetReductionLevel<CImageTile8, CImageTile1>(coverage.m_pyramid, 0)));
    EXPECT_EQ(&coverage.Level(1), (GetReductionLevel<CImageTile8, CImageTile1>(coverage.m_pyramid, 1)));
    CImageTile32 colour(300, 300);
    TOwnedPyramid<CImageTile32, CImageTile32> levels(colour);
    EXPECT_EQ(&colour, GetReductionLevel<CImageTile32>(levels.m_pyramid, 0));
    EXPECT_EQ(&levels.Level(10), GetReductionLevel<CImageTile32>(levels.m_pyramid, 10));
    EXPECT_EQ(nullptr, GetReductionLevel<CImageTile32>(levels.m_pyramid, 11));
    EXPECT_EQ(nullptr, GetReductionLevel<CImageTile32>(levels.m_pyramid, -1));
}

TEST(ReductionLevels, ResizeMipmapLevelsFailsWithoutABase)
{
    CImageTile16 base(40, 40);
    TOwnedPyramid<CImageTile16, CImageTile16> levels(base);
    levels.Level(1).SetPixel(3, 3, TPixel16{7});
    levels.m_pyramid.m_levels[0] = nullptr;
    // The failed resize leaves the levels alone, so the 7 is still there; the successful one below
    // empties them even though the size is unchanged.
    EXPECT_FALSE(ResizeMipmapLevels<CImageTile16>(levels.m_pyramid));
    EXPECT_EQ(7, levels.Level(1).GetPixel(3, 3).m_v);
    levels.m_pyramid.m_levels[0] = &base;
    EXPECT_TRUE(ResizeMipmapLevels<CImageTile16>(levels.m_pyramid));
    EXPECT_EQ(0, levels.Level(1).GetPixel(3, 3).m_v);
}

// The 32-bit rebuild halves level by level with the alpha-weighted means of
// the rectangle reduction.
TEST(ReductionLevels, RebuildOf32BitLevelsMatchesTheRectangleReduction)
{
    CImageTile32 base(1001, 1001);
    // Unset pixels stay transparent, so blocks mix opaque and clear pixels and the alpha weighting
    // matters for the result.
    for (int32_t y = 0; y < 1001; y += 3)
        for (int32_t x = 0; x < 1001; x += 5)
            base.SetPixel(x, y, TPixel32{0xFF000000u | static_cast<uint32_t>(x * 7 + y)});
    base.FillTile(7, 7, TPixel32{0x80402010u});
    TOwnedPyramid<CImageTile32, CImageTile32> rebuilt(base);
    TOwnedPyramid<CImageTile32, CImageTile32> updated(base);
    ASSERT_TRUE(RebuildReductionLevels<CImageTile32>(rebuilt.m_pyramid));
    for (int32_t n = 1; n <= 10; ++n) {
        // Each level is reduced from its updated predecessor, so n has to go upwards.
        const CImageTile32& above = n == 1 ? base : updated.Level(n - 1);
        Reduce2xRect(&updated.Level(n), &above, 0, 0, above.m_width, above.m_height);
    }
    for (int32_t n = 1; n <= 10; ++n) {
        const CImageTile32& a = rebuilt.Level(n);
        const CImageTile32& b = updated.Level(n);
        for (int32_t y = 0; y < a.m_height; y += 7)
            for (int32_t x = 0; x < a.m_width; x += 3)
                ASSERT_EQ(b.GetPixel(x, y).m_v, a.GetPixel(x, y).m_v) << n << " " << x << " " << y;
    }
    // 1001 / 8 is 125, and an odd size goes up to the next even one.
    EXPECT_EQ(126, rebuilt.Level(3).m_width);
    // Base tile (7, 7) starts at 896 and lands at 448 in level 1; equal half-transparent pixels
    // must average to themselves.
    EXPECT_EQ(0x80402010u, rebuilt.Level(1).GetPixel(7 * 64 + 5, 7 * 64 + 5).m_v);
}

TEST(ReductionLevels, RebuildNeedsABaseAndSkipsAbsentZeroTiles)
{
    CImageTile8 base(512, 512);
    // Tile (1, 1) covers base pixels 128 to 255 each way, so it becomes 64 to 127 of level 1 and
    // 32 to 63 of level 2.
    base.FillTile(1, 1, TPixel8{90});
    TOwnedPyramid<CImageTile8, CImageTile8> levels(base);
    levels.Level(1).FillTile(0, 0, TPixel8{5}); // stale, cleared by the rebuild
    ASSERT_TRUE(RebuildReductionLevels<CImageTile8>(levels.m_pyramid));
    EXPECT_EQ(0, levels.Level(1).GetPixel(10, 10).m_v);
    EXPECT_EQ(90, levels.Level(1).GetPixel(64, 64).m_v);
    EXPECT_EQ(90, levels.Level(2).GetPixel(32, 32).m_v);
    // Level 1 needs one tile, whose lower right quarter holds the 90; the tiles over zero base
    // tiles stay absent.
    EXPECT_EQ(1, CountPresentTiles(levels.Level(1)));
    levels.m_pyramid.m_levels[0] = nullptr;
    EXPECT_FALSE(RebuildReductionLevels<CImageTile8>(levels.m_pyramid));
}

TEST(ReductionLevels, OneBitRebuildGivesCoverageLevels)
{
    CImageTile1 bits(8, 8);
    bits.SetPixel(0, 0, TPixel1{1});
    bits.SetPixel(1, 0, TPixel1{1});
    bits.SetPixel(0, 1, TPixel1{1});
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 2; x < 4; ++x)
            bits.SetPixel(x, y, TPixel1{1});
    TOwnedPyramid<CImageTile8, CImageTile1> levels(bits);
    ASSERT_TRUE(RebuildReductionLevels<CImageTile1>(levels.m_pyramid));
    // Each set bit adds 64 and the sum stops at 255: three bits give 192, four would give 256 and
    // so become 255.
    EXPECT_EQ(192, levels.Level(1).GetPixel(0, 0).m_v);
    EXPECT_EQ(255, levels.Level(1).GetPixel(1, 0).m_v);
    // The other two pixels of the block are 0, so 447 / 4 is cut to 111.
    EXPECT_EQ((192 + 255) / 4, levels.Level(2).GetPixel(0, 0).m_v);
}

TEST(ReductionLevels, CoverageRectangleReducesBlocksAndUniformTiles)
{
    CImageTile1 bits(512, 256);
    bits.SetPixel(10, 20, TPixel1{1});
    bits.SetPixel(11, 20, TPixel1{1});
    bits.SetPixel(10, 21, TPixel1{1});
    bits.SetPixel(12, 20, TPixel1{1});
    bits.SetPixel(13, 20, TPixel1{1});
    bits.SetPixel(12, 21, TPixel1{1});
    bits.SetPixel(13, 21, TPixel1{1});
    bits.SetPixel(0, 127, TPixel1{1}); // second row outside the tile counts clear
    bits.FillTile(3, 1, TPixel1{1});
    CImageTile8 level(256, 128);
    // Covers base columns 0 to 19 and rows 0 to 129, which crosses into the second tile row but
    // does not reach the uniform tile (3, 1).
    Reduce2xRect<CImageTile8, CImageTile1>(&level, &bits, 0, 0, 20, 130);
    EXPECT_EQ(192, level.GetPixel(5, 10).m_v);
    EXPECT_EQ(255, level.GetPixel(6, 10).m_v);
    EXPECT_EQ(64, level.GetPixel(0, 63).m_v);
    // Large rectangles go tile by tile; the set uniform tile fills with 255.
    Reduce2xRect<CImageTile8, CImageTile1>(&level, &bits, 256, 0, 256, 256);
    // (200, 100) comes from base pixel (400, 200) in uniform tile (3, 1); (200, 10) comes from the
    // clear tile above it.
    EXPECT_EQ(255, level.GetPixel(200, 100).m_v);
    EXPECT_EQ(0, level.GetPixel(200, 10).m_v);
}

TEST(ReductionLevels, EightBitRectangleWritesZeroWhereTheRebuildSkips)
{
    CImageTile8 src(256, 256);
    src.SetPixel(2, 2, TPixel8{40});
    src.SetPixel(3, 2, TPixel8{40});
    CImageTile8 dst(128, 128);
    // The 9 marks pixels that a reduction did not write, so a written zero can be told from an
    // untouched pixel.
    dst.FillRect(0, 0, 128, 128, TPixel8{9});
    Reduce2xRect<CImageTile8>(&dst, &src, 0, 0, 256, 256);
    EXPECT_EQ(20, dst.GetPixel(1, 1).m_v);
    EXPECT_EQ(0, dst.GetPixel(100, 100).m_v); // absent zero tile fills 0
    dst.FillRect(0, 0, 128, 128, TPixel8{9});
    Reduce2xRect<CImageTile8>(&dst, &src, 3, 3, 1, 1); // made 2 x 2
    // The block runs from (3, 3) to (4, 4), where the source is zero. Had the start been rounded
    // down to (2, 2), the two 40s would give 20 again.
    EXPECT_EQ(0, dst.GetPixel(1, 1).m_v);
    EXPECT_EQ(9, dst.GetPixel(2, 2).m_v);
}

TEST(ReductionLevels, OptimizeFreesUniformLevelTilesWithoutCountingRevisions)
{
    CImageTile32 base(1024, 1024);
    TOwnedPyramid<CImageTile32, CImageTile32> levels(base);
    CImageTile32& level2 = levels.Level(2);
    // Alpha is zero but the colour is not, so the tile becomes uniform zero once the pass has
    // cleared such pixels.
    level2.FillRect(0, 0, 128, 128, TPixel32{0x00FFFFFFu});
    level2.SetPixel(130, 5, TPixel32{0x00123456u});
    level2.SetPixel(131, 5, TPixel32{0xFF123456u});
    ASSERT_EQ(2, CountPresentTiles(level2));
    // Taken after the fills, so the comparison below sees just the effect of the optimize pass.
    const uint32_t edits = level2.m_revisions[0].m_edit;
    OptimizeReductionLevels<CImageTile32>(levels.m_pyramid, 0, 0, 1024, 1024);
    EXPECT_EQ(1, CountPresentTiles(level2));
    EXPECT_EQ(0u, level2.m_uniform[0].m_v);
    EXPECT_EQ(edits, level2.m_revisions[0].m_edit);
    EXPECT_EQ(0u, level2.GetPixel(130, 5).m_v);
    // The opaque pixel survives and keeps its tile present, which is the one tile counted above.
    EXPECT_EQ(0xFF123456u, level2.GetPixel(131, 5).m_v);
}

TEST(ReductionLevels, OptimizeTakesOnlyTheRectangleShareOfEachLevel)
{
    CImageTile8 base(2048, 2048);
    TOwnedPyramid<CImageTile8, CImageTile8> levels(base);
    levels.Level(1).FillRect(0, 0, 128, 128, TPixel8{3});     // base tile (0, 0)
    levels.Level(1).FillRect(512, 512, 128, 128, TPixel8{3}); // base (1024, 1024)
    // The rectangle is in base pixels: 256 x 256 there is 128 x 128 in level 1, exactly its first
    // tile. The second filled tile is just as uniform but stays present.
    OptimizeReductionLevels<CImageTile8>(levels.m_pyramid, 0, 0, 256, 256);
    EXPECT_EQ(nullptr, levels.Level(1).m_tiles[0]);
    EXPECT_EQ(1, CountPresentTiles(levels.Level(1)));
}

TEST(ReductionLevels, ClearAndMemoryCountTheTenLevels)
{
    CImageTile64 base(1024, 1024);
    TOwnedPyramid<CImageTile64, CImageTile64> levels(base);
    levels.Level(1).SetPixel(0, 0, TPixel64{1, 2, 3, 4});
    levels.Level(1).SetPixel(300, 0, TPixel64{1, 2, 3, 4});
    levels.Level(4).SetPixel(0, 0, TPixel64{1, 2, 3, 4});
    base.SetPixel(0, 0, TPixel64{1, 2, 3, 4});
    // A 64-bit tile takes 128 * 128 * 8 = 131072 bytes. Two tiles of level 1 and one of level 4
    // count; the base's own tile does not.
    EXPECT_EQ(3 * 131072, GetLevelsMemory<CImageTile64>(levels.m_pyramid));
    levels.m_pyramid.m_levels[0] = nullptr;
    // Without a base the clear does nothing, so the memory stays the same until level 0 is set
    // again.
    ClearReductionLevels<CImageTile64>(levels.m_pyramid);
    EXPECT_EQ(3 * 131072, GetLevelsMemory<CImageTile64>(levels.m_pyramid));
    levels.m_pyramid.m_levels[0] = &base;
    ClearReductionLevels<CImageTile64>(levels.m_pyramid);
    EXPECT_EQ(0, GetLevelsMemory<CImageTile64>(levels.m_pyramid));
    EXPECT_EQ(1, CountPresentTiles(base));
    CImageTile32 colour(256, 256);
    TOwnedPyramid<CImageTile32, CImageTile32> small(colour);
    small.Level(1).SetPixel(1, 1, TPixel32{0xFF000000u});
    EXPECT_EQ(65536, GetLevelsMemory<CImageTile32>(small.m_pyramid));
}

TEST(ReductionLevels, FittingLevelIsTheLastWhoseNextLevelStillFits)
{
    EXPECT_EQ(0, GetFittingLevel(1000, 1000, 768, 768));
    // Level 1 is 1500 x 1000 and level 2 is 750 x 500, so 1 is the deepest level not below 768 x
    // 768.
    EXPECT_EQ(1, GetFittingLevel(3000, 2000, 768, 768));
    EXPECT_EQ(4, GetFittingLevel(1000, 500, 36, 18));
    EXPECT_EQ(0, GetFittingLevel(20, 20, 36, 36));
    EXPECT_EQ(1, GetFittingLevel(128, 128, 36, 36));
    // Level 10 is still about 32 pixels wide, so the search stops at the last level and not
    // because of the size.
    EXPECT_EQ(10, GetFittingLevel(32760, 32760, 1, 1));
}

TEST(ReductionLevels, WholeLevelHalvingOf16And64BitTilesClearsFirst)
{
    CImageTile16 src16(256, 256);
    src16.SetPixel(0, 0, TPixel16{400});
    src16.SetPixel(1, 1, TPixel16{800});
    src16.FillTile(1, 1, TPixel16{1000});
    CImageTile16 dst16(128, 128);
    dst16.FillRect(0, 0, 128, 128, TPixel16{5});
    Reduce2x<CImageTile16>(&dst16, &src16);
    EXPECT_EQ(300, dst16.GetPixel(0, 0).m_v);
    // Reads the place of an absent zero tile of the source; without the clear the old 5 would
    // remain.
    EXPECT_EQ(0, dst16.GetPixel(100, 10).m_v);
    EXPECT_EQ(1000, dst16.GetPixel(100, 100).m_v);
    CImageTile64 src64(128, 128);
    src64.SetPixel(0, 0, TPixel64{0, 0, 0xFFFF, 0xFFFF});
    CImageTile64 dst64(64, 64);
    Reduce2x<CImageTile64>(&dst64, &src64);
    // Red is weighted by alpha, so the three transparent pixels do not darken it; alpha itself is
    // a plain mean, 0xFFFF / 4 = 0x3FFF.
    EXPECT_EQ(0xFFFF, dst64.GetPixel(0, 0).m_r);
    EXPECT_EQ(0x3FFF, dst64.GetPixel(0, 0).m_a);
}

} // namespace
} // namespace vask
