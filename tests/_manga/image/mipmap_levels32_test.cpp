/*
 * Checks how a tile pyramid's smaller levels are sized, cleared and filled by 2 x 2 reduction of
 * 32-bit tiled images. TLevels32 supplies a base and separately allocated 1 x 1 levels, so
 * ResizeMipmapLevels has to run before a reduction has room for its result. ReduceAll then carries
 * pixels down the chain, each level read from the one before it. The last two tests call the
 * reductions on plain images, where source tiles of 128 x 128 land in 64 x 64 blocks.
 */
#include "_manga/image/reduce2x.h"
#include "_manga/image/reduce_tile8.h"
#include "_manga/image/tile_pyramid.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vask {
namespace {

// A base with ten owned 32-bit levels.
struct TLevels32 {
    CImageTile32 m_base;
    // Owns the levels, while m_pyramid holds only raw pointers. Allocating each image separately
    // keeps those pointers valid when the vector grows.
    std::vector<std::unique_ptr<CImageTile32>> m_owned;
    TTilePyramid m_pyramid;

    TLevels32(int32_t w, int32_t h) : m_base(w, h)
    {
        // Points into this object itself, so a fixture that was moved would leave the pyramid
        // aimed at the old base.
        m_pyramid.m_levels[0] = &m_base;
        for (int32_t n = 1; n < TTilePyramid::kLevelCount; ++n) {
            m_owned.emplace_back(new CImageTile32(1, 1));
            m_pyramid.m_levels[n] = m_owned.back().get();
        }
    }
    CImageTile32& Level(int32_t n) { return *m_pyramid.GetLevel<CImageTile32>(n); }
    void ReduceAll()
    {
        // Ascending order matters: level n - 1 must already hold its final pixels when level n
        // reads it.
        for (int32_t n = 1; n < TTilePyramid::kLevelCount; ++n)
            Reduce2x(&Level(n), &Level(n - 1));
    }
};

TEST(MipmapLevels32, SizesFollowTheBaseNotTheLevelAbove)
{
    // Each side is the base shifted right by n, rounded up to even, and at least 1. For 1001,
    // level 3 is 125, made 126; level 4 is 1001 >> 4 = 62, whereas halving 126 would give 63 and
    // then 64.
    const struct {
        int32_t base;
        std::vector<int32_t> sides;
    } cases[] = {
        {1001, {500, 250, 126, 62, 32, 16, 8, 4, 2, 1}},
        {4000, {2000, 1000, 500, 250, 126, 62, 32, 16, 8, 4}},
        {128, {64, 32, 16, 8, 4, 2, 2, 1, 1, 1}},
        {1, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {0, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        TLevels32 levels(c.base, c.base);
        ASSERT_TRUE(ResizeMipmapLevels<CImageTile32>(levels.m_pyramid));
        for (int32_t n = 1; n <= 10; ++n) {
            EXPECT_EQ(c.sides[n - 1], levels.Level(n).m_width) << c.base << " level " << n;
            EXPECT_EQ(c.sides[n - 1], levels.Level(n).m_height) << c.base << " level " << n;
        }
    }
}

TEST(MipmapLevels32, ResizeEmptiesLevelsAndRefusesWithoutABase)
{
    TLevels32 levels(256, 256);
    ASSERT_TRUE(ResizeMipmapLevels<CImageTile32>(levels.m_pyramid));
    // A marker pixel: it must survive the refused resize and vanish in the successful one,
    // although the level's size stays the same.
    levels.Level(1).SetPixel(3, 3, TPixel32{0xFF112233u});
    levels.m_pyramid.m_levels[0] = nullptr;
    EXPECT_FALSE(ResizeMipmapLevels<CImageTile32>(levels.m_pyramid));
    EXPECT_EQ(0xFF112233u, levels.Level(1).GetPixel(3, 3).m_v);
    levels.m_pyramid.m_levels[0] = &levels.m_base;
    EXPECT_TRUE(ResizeMipmapLevels<CImageTile32>(levels.m_pyramid));
    EXPECT_EQ(0u, levels.Level(1).GetPixel(3, 3).m_v);
}

TEST(MipmapLevels32, TwoByTwoMeansWeighColourByAlpha)
{
    // Alpha is the sum of the four alphas >> 2; colour is weighted by alpha and divided by that
    // sum, truncating. In the last case 128 + 64 = 192, so alpha is 48 (0x30), red 170 (0xAA) and
    // blue 85 (0x55).
    const struct {
        uint32_t p[4];
        uint32_t mean;
    } cases[] = {
        {{0xFFFF0000u, 0, 0, 0}, 0x3FFF0000u},                      // one opaque red: red at alpha 63
        {{0xFF000001u, 0xFF000001u, 0xFF000001u, 0xFF000000u}, 0xFF000000u}, // 3 >> 2 = 0
        {{0x00FFFFFFu, 0x00123456u, 0x00FF0000u, 0x000000FFu}, 0u},  // transparent colour
        {{0x80FF0000u, 0x400000FFu, 0, 0}, 0x30AA0055u},             // (255 * 128) / 192, (255 * 64) / 192
    };
    for (const auto& c : cases) {
        TLevels32 levels(2, 2);
        for (int32_t i = 0; i < 4; ++i)
            levels.m_base.SetPixel(i % 2, i / 2, TPixel32{c.p[i]});
        ResizeMipmapLevels<CImageTile32>(levels.m_pyramid);
        Reduce2x(&levels.Level(1), &levels.m_base);
        EXPECT_EQ(c.mean, levels.Level(1).GetPixel(0, 0).m_v) << std::hex << c.p[0];
    }
}

TEST(MipmapLevels32, ChainKeepsTheEvenMakingColumnTransparent)
{
    TLevels32 levels(1001, 1001);
    levels.m_base.Fill(TPixel32{0xFF336699u});
    // Translucent pixels on the diagonal give the tiles there mixed values, while tiles away from
    // it stay one colour.
    for (int32_t y = 0; y < 1001; y += 7)
        levels.m_base.SetPixel(y, y, TPixel32{0x80FFFFFFu});
    ASSERT_TRUE(ResizeMipmapLevels<CImageTile32>(levels.m_pyramid));
    levels.ReduceAll();
    CImageTile32& level3 = levels.Level(3);
    ASSERT_EQ(126, level3.m_width);
    // Level 2 is 250 wide, so its columns 248 and 249 feed column 124 here, and column 125 has no
    // source at all.
    for (int32_t y = 0; y < level3.m_height; ++y)
        EXPECT_EQ(0u, level3.GetPixel(125, y).m_v) << y;
    EXPECT_NE(0u, level3.GetPixel(124, 0).m_v);
}

TEST(MipmapLevels32, UniformTilesFillAndZeroTilesStayUnallocated)
{
    CImageTile32 src(256, 128);
    src.FillTile(0, 0, TPixel32{0xFF00FF00u});
    src.GetTileForWrite(1, 0); // present, uniform 0
    CImageTile32 dst(128, 64);
    // White beforehand, so the zeros expected below prove that the zero source tile overwrote this
    // half.
    dst.FillRect(64, 0, 64, 64, TPixel32{0xFFFFFFFFu});
    Reduce2x(&dst, &src);
    for (int32_t y : {0, 63})
        for (int32_t x : {0, 63})
            EXPECT_EQ(0xFF00FF00u, dst.GetPixel(x, y).m_v);
    EXPECT_EQ(0u, dst.GetPixel(64, 0).m_v);
    EXPECT_EQ(0u, dst.GetPixel(127, 63).m_v);

    CImageTile32 empty(256, 256);
    CImageTile32 cleared(128, 128);
    Reduce2x(&cleared, &empty);
    // A zero result must not allocate a destination tile that was absent.
    EXPECT_EQ(nullptr, cleared.m_tiles[0]);
}

TEST(MipmapLevels32, RectangleReductionPerPixelAndPerTile)
{
    CImageTile32 src(512, 256);
    src.SetPixel(10, 10, TPixel32{0xFFFF0000u});
    CImageTile32 dst(256, 128);
    dst.FillRect(0, 0, 256, 128, TPixel32{0xFF0000FFu});

    // Width 1 works as width 2; only the 2 x 2-aligned pixels of the rectangle change.
    Reduce2xRect(&dst, &src, 10, 10, 1, 1);
    EXPECT_EQ(0x3FFF0000u, dst.GetPixel(5, 5).m_v);
    EXPECT_EQ(0xFF0000FFu, dst.GetPixel(6, 5).m_v);

    // 128 x 127: per pixel, the rest of the block is kept.
    Reduce2xRect(&dst, &src, 0, 0, 128, 126);
    EXPECT_EQ(0u, dst.GetPixel(0, 0).m_v);
    // 126 source rows reach destination rows 0 to 62, so row 63 keeps its blue.
    EXPECT_EQ(0xFF0000FFu, dst.GetPixel(0, 63).m_v);

    // 128 x 128: the whole tile; an absent zero tile writes zeros into its block.
    Reduce2xRect(&dst, &src, 256, 0, 128, 128);
    EXPECT_EQ(0u, dst.GetPixel(128, 0).m_v);
    EXPECT_EQ(0u, dst.GetPixel(191, 63).m_v);
    // Source tile (2, 0) covers destination columns 128 to 191; column 192 belongs to the next
    // tile.
    EXPECT_EQ(0xFF0000FFu, dst.GetPixel(192, 0).m_v);

    // A uniform opaque tile gives exactly its value.
    src.FillTile(3, 1, TPixel32{0xFE123456u});
    Reduce2xRect(&dst, &src, 384, 128, 128, 128);
    EXPECT_EQ(0xFE123456u, dst.GetPixel(192, 64).m_v);
    EXPECT_EQ(0xFE123456u, dst.GetPixel(255, 127).m_v);

    // Nothing is asserted for a null destination or source: the calls only have to return.
    Reduce2xRect<CImageTile32>(nullptr, &src, 0, 0, 2, 2);
    Reduce2xRect<CImageTile32>(&dst, static_cast<const CImageTile32*>(nullptr), 0, 0, 2, 2);
}

} // namespace
} // namespace vask
