/*
 * Tests CLayerMask alone, without a layer or a document. SetSize has to come first, since the
 * reduced levels do not exist before it; clearing then wipes the pixels but keeps the sizes.
 */
#include "_manga/layer/layer_mask.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

TEST(LayerMaskTest, SizeClearAndOffsets)
{
    CLayerMask mask;
    EXPECT_TRUE(mask.IsEnabled());
    EXPECT_TRUE(mask.IsOfsZero());
    EXPECT_EQ(nullptr, mask.m_levels.m_levels[0]);
    EXPECT_EQ(0, mask.GetWidth());

    mask.SetSize(1000, 6);
    EXPECT_EQ(1000, mask.GetWidth());
    EXPECT_EQ(6, mask.GetHeight());
    // The sizes match the full size shifted right by k, with an odd result raised to the next even
    // number and 0 raised to 1: 1000 >> 3 = 125 gives 126, and 6 >> 1 = 3 gives 4.
    const int32_t widths[] = {500, 250, 126, 62, 32, 16, 8, 4, 2, 1};
    const int32_t heights[] = {4, 2, 1, 1, 1, 1, 1, 1, 1, 1};
    for (int32_t k = 1; k <= 10; ++k) {
        const CImageTile16* level = mask.m_levels.GetLevel<CImageTile16>(k);
        ASSERT_NE(nullptr, level);
        EXPECT_EQ(widths[k - 1], level->m_width) << k;
        EXPECT_EQ(heights[k - 1], level->m_height) << k;
    }

    mask.m_image.SetPixel(300, 2, TPixel16{40000});
    mask.m_image.FillTile(7, 0, TPixel16{5});
    mask.m_levels.GetLevel<CImageTile16>(1)->SetPixel(150, 1, TPixel16{20000});
    // Entry 2 belongs to the tile of columns 256 to 383, which holds the pixel at 300. Clearing
    // must raise its edit count.
    const uint32_t before = mask.m_image.m_revisions[2].m_edit;
    mask.Clear();
    EXPECT_FALSE(mask.m_image.HasContent());
    EXPECT_FALSE(mask.m_levels.GetLevel<CImageTile16>(1)->HasContent());
    EXPECT_GT(mask.m_image.m_revisions[2].m_edit, before);
    EXPECT_EQ(1000, mask.GetWidth());

    mask.m_thumb.Resize(4, 3);
    mask.m_thumb.Fill(TPixel16{900});
    mask.ClearThumb();
    EXPECT_EQ(4, mask.m_thumb.m_width);
    EXPECT_EQ(0, mask.m_thumb.GetPixel(3, 2).m_v);

    const struct {
        int32_t x, y;
        bool aligned;
    } offsets[] = {{0, 0, true}, {-128, -256, true}, {-100, 0, false}, {0, 130, false}};
    for (const auto& o : offsets) {
        mask.SetOfs(o.x, o.y);
        EXPECT_EQ(o.x, mask.GetOfsX());
        EXPECT_EQ(o.y, mask.GetOfsY());
        // Both offsets must be multiples of 128, and negative ones count too.
        EXPECT_EQ(o.aligned, mask.IsOfsTileAligned()) << o.x << ", " << o.y;
        EXPECT_EQ(o.x == 0 && o.y == 0, mask.IsOfsZero());
    }
}

} // namespace
} // namespace vask
