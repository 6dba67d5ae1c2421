#include "_manga/layer/manga_layer.h"

#include "_manga/document/manga_doc.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_settings.h"
#include "tests/support/rect_print.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

const TPixel32 kUpdateRed{0xFFFF0000u};

bool ThumbIsBlank(const CImage32& thumb)
{
    for (int32_t y = 0; y < thumb.m_height; ++y)
        for (int32_t x = 0; x < thumb.m_width; ++x)
            if (thumb.GetPixel(x, y).m_v != 0)
                return false;
    return true;
}

struct TUpdateDoc {
    TUpdateDoc() : m_doc(nullptr, nullptr, nullptr, &m_settings) { m_doc.SetSizeValues(512, 512); }
    CMangaSettings m_settings;
    CMangaDoc m_doc;
};

TEST(LayerUpdate, RectangleUpdatesRebuildOnlyTheLevelsUnderIt)
{
    TUpdateDoc env;
    CMangaLayer layer;
    layer.Init(4, 512, 512, &env.m_doc);
    layer.m_image32.FillRect(0, 0, 512, 512, kUpdateRed);
    CImageTile32* level1 = layer.m_levels32.GetLevel<CImageTile32>(1);
    CImageTile32* level3 = layer.m_levels32.GetLevel<CImageTile32>(3);

    layer.UpdateLevelsRect(0, 0, 64, 64);
    EXPECT_EQ(level1->GetPixel(10, 10).m_v, kUpdateRed.m_v);
    EXPECT_EQ(level1->GetPixel(100, 100).m_v, 0u);
    EXPECT_EQ(level3->GetPixel(2, 2).m_v, kUpdateRed.m_v);
    EXPECT_TRUE(ThumbIsBlank(layer.m_thumb32));

    // Outside the bitmap: no level, but the bounds and the thumbnails.
    layer.UpdateCacheRect(600, 600, 50, 50, true);
    EXPECT_EQ(level1->GetPixel(100, 100).m_v, 0u);
    EXPECT_EQ(layer.m_tileBounds, TRect(0, 0, 512, 512));
    EXPECT_FALSE(ThumbIsBlank(layer.m_thumb32));

    layer.UpdateCacheRect(TRect(0, 0, 512, 512), false);
    EXPECT_EQ(level1->GetPixel(200, 200).m_v, kUpdateRed.m_v);
    // Uniform level tiles are released.
    EXPECT_EQ(level1->m_tiles[0], nullptr);
    EXPECT_EQ(level1->m_uniform[0].m_v, kUpdateRed.m_v);
}

TEST(LayerUpdate, GreyAndOneBitLevelsFollowTheirRectangle)
{
    CMangaLayer grey;
    grey.Init(3, 256, 256, nullptr);
    grey.m_image16.FillRect(0, 0, 4, 4, TPixel16{4000});
    grey.UpdateCacheRect(0, 0, 4, 4, false);
    EXPECT_EQ(grey.m_levels16.GetLevel<CImageTile16>(1)->GetPixel(1, 1).m_v, 4000);
    EXPECT_EQ(grey.m_levels16.GetLevel<CImageTile16>(2)->GetPixel(0, 0).m_v, 4000);

    CMangaLayer bits;
    bits.Init(1, 256, 256, nullptr);
    bits.m_image1.SetPixel(0, 0, TPixel1{1});
    bits.m_image1.SetPixel(1, 0, TPixel1{1});
    bits.UpdateLevelsRect(TRect(0, 0, 2, 2));
    EXPECT_EQ(bits.m_levels1.GetLevel<CImageTile8>(1)->GetPixel(0, 0).m_v, 128);
}

TEST(LayerUpdate, ClearLevelsEmptiesTheEditedTargetOnly)
{
    TUpdateDoc env;
    CMangaLayer layer;
    layer.Init(4, 512, 512, &env.m_doc);
    layer.m_image32.FillRect(0, 0, 512, 512, kUpdateRed);
    layer.UpdateAll();
    CLayerMask* mask = layer.CreateMask(true);
    ASSERT_NE(mask, nullptr);
    mask->m_image.FillRect(0, 0, 512, 512, TPixel16{65535});
    mask->UpdateReductions();
    ASSERT_TRUE(layer.IsEditingMask());

    layer.ClearLevels();
    EXPECT_EQ(layer.m_levels32.GetLevel<CImageTile32>(1)->GetPixel(5, 5).m_v, kUpdateRed.m_v);
    EXPECT_FALSE(ThumbIsBlank(layer.m_thumb32));
    EXPECT_EQ(mask->m_levels.GetLevel<CImageTile16>(1)->GetPixel(5, 5).m_v, 0);
    EXPECT_EQ(mask->m_thumb.GetPixel(0, 0).m_v, 0);

    layer.SetEditTarget(0);
    layer.ClearLevels();
    EXPECT_EQ(layer.m_levels32.GetLevel<CImageTile32>(1)->GetPixel(5, 5).m_v, 0u);
    EXPECT_TRUE(ThumbIsBlank(layer.m_thumb32));
}

} // namespace
} // namespace vask
