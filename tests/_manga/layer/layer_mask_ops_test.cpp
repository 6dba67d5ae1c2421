/*
 * Follows a layer mask through its life on a CMangaLayer: creation, thumbnail and reduced levels,
 * growing and moving, applying to the layer's pixels, and deletion. The mask holds a 16-bit image
 * that is also level 0 of its reductions, so an edit to the image has to be followed by an update
 * before the smaller levels show it. Mask values count as the amount taken away: 0 leaves a pixel
 * and 65535 clears it. Tests that need a document share a fixture of 1000 x 1000 pixels.
 */
#include "_manga/layer/layer_mask.h"

#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"
#include "tests/support/rect_print.h"

#include <gtest/gtest.h>

#include <set>

namespace vask {
namespace {

class LayerMaskOps : public ::testing::Test {
protected:
    LayerMaskOps() : m_doc(nullptr, nullptr, nullptr, &m_settings) { m_doc.SetSizeValues(1000, 1000); }

    // The order matters: m_doc is built with the address of m_settings, so the settings are
    // declared first and outlive the document.
    CMangaSettings m_settings;
    CMangaDoc m_doc;
};

TEST_F(LayerMaskOps, CreateTakesTheDocumentSizeOnceAndTheEditTarget)
{
    CMangaLayer layer;
    layer.Init(4, 1000, 1000, &m_doc);
    CLayerMask* mask = layer.CreateMask();
    ASSERT_NE(nullptr, mask);
    EXPECT_EQ(1000, mask->GetWidth());
    // Level 0 is the mask image itself, so writing to the image needs no copy into the levels.
    EXPECT_EQ(&mask->m_image, mask->m_levels.GetLevel<CImageTile16>(0));
    EXPECT_EQ(500, mask->m_levels.GetLevel<CImageTile16>(1)->m_width);
    EXPECT_TRUE(layer.IsEditingMask());
    EXPECT_FALSE(mask->m_image.HasContent());
    for (int32_t y = 0; y < mask->m_thumb.m_height; ++y)
        for (int32_t x = 0; x < mask->m_thumb.m_width; ++x)
            ASSERT_EQ(0, mask->m_thumb.GetPixel(x, y).m_v);

    // The marked pixel and the edit target of 0 show that a second creation call returns the
    // existing mask. The new size of 20 x 20, the pixels and the edit target are all left as they
    // were, although the last argument is true.
    mask->m_image.SetPixel(3, 3, TPixel16{5});
    layer.SetEditTarget(0);
    EXPECT_EQ(mask, layer.CreateMaskSized(20, 20, true));
    EXPECT_EQ(1000, mask->GetWidth());
    EXPECT_EQ(5, mask->m_image.GetPixel(3, 3).m_v);
    EXPECT_EQ(0, layer.GetEditTarget());

    CMangaLayer alone; // without a document the layer's size
    alone.Init(4, 30, 40, nullptr);
    EXPECT_EQ(40, alone.CreateMask(false)->GetHeight());
    EXPECT_FALSE(alone.IsEditingMask());
}

TEST_F(LayerMaskOps, ThumbnailOfAWideMaskComesFromLevelSix)
{
    // This is set before the mask is created because the thumbnail already has its size before
    // UpdateThumb runs. The longer side becomes 36 and the other follows the proportions: 36 x
    // 1000 / 4000 = 9.
    m_settings.m_thumbSize = 36;
    CMangaLayer layer;
    layer.Init(4, 4000, 1000, &m_doc);
    CLayerMask* mask = layer.CreateMaskSized(4000, 1000);
    EXPECT_EQ(36, mask->m_thumb.m_width);
    EXPECT_EQ(9, mask->m_thumb.m_height);
    // Mark level 6 alone: only a thumbnail read from it shows the value.
    mask->m_levels.GetLevel<CImageTile16>(6)->Fill(TPixel16{40000});
    mask->UpdateThumb();
    EXPECT_EQ(40000, mask->m_thumb.GetPixel(0, 0).m_v);
    EXPECT_EQ(40000, mask->m_thumb.GetPixel(35, 8).m_v);
}

TEST_F(LayerMaskOps, ReductionsAverageAndTidy)
{
    CLayerMask mask;
    mask.SetSize(512, 256);
    mask.m_image.FillRect(0, 0, 256, 256, TPixel16{1000});
    mask.m_image.SetPixel(300, 10, TPixel16{4000});
    mask.UpdateReductions();
    const CImageTile16& level1 = *mask.m_levels.GetLevel<CImageTile16>(1);
    // Pixel (10, 10) averages four values of 1000. Pixel (150, 5) averages the 4000 at (300, 10)
    // with three zeros, which gives 1000 as well.
    EXPECT_EQ(1000, level1.GetPixel(10, 10).m_v);
    EXPECT_EQ(1000, level1.GetPixel(150, 5).m_v);
    EXPECT_EQ(nullptr, level1.m_tiles[0]); // uniform: a tile value
    mask.m_image.SetPixel(301, 10, TPixel16{4000});
    // Only the 2 x 2 area around the edit is passed. Two values of 4000 over four pixels give 2000
    // on level 1, and that one pixel among three zeros gives 500 on level 2, so the update carries
    // on through the levels.
    mask.UpdateReductionsRect(300, 10, 2, 2);
    EXPECT_EQ(2000, level1.GetPixel(150, 5).m_v);
    EXPECT_EQ(500, mask.m_levels.GetLevel<CImageTile16>(2)->GetPixel(75, 2).m_v);

    CLayerMask copy;
    mask.SetOfs(-128, 0);
    mask.m_enabled = 0;
    copy.CopyFrom(mask);
    EXPECT_EQ(512, copy.GetWidth());
    EXPECT_EQ(-128, copy.GetOfsX());
    EXPECT_FALSE(copy.IsEnabled());
    // The copy brings the reduced levels along, so the value is there without an update call on
    // the copy.
    EXPECT_EQ(2000, copy.m_levels.GetLevel<CImageTile16>(1)->GetPixel(150, 5).m_v);
}

TEST_F(LayerMaskOps, ExpandGrowsAroundTheContent)
{
    CLayerMask mask;
    mask.SetSize(100, 50);
    mask.m_image.SetPixel(0, 0, TPixel16{9});
    mask.Expand(0, 0, 0, 0);
    EXPECT_EQ(100, mask.GetWidth());
    // The first argument adds rows on top and the third adds columns on the left, so the pixel at
    // (0, 0) moves to (20, 10). Level 1 follows the new width with 120 / 2 = 60.
    mask.Expand(10, 0, 20, 0);
    EXPECT_EQ(120, mask.GetWidth());
    EXPECT_EQ(60, mask.GetHeight());
    EXPECT_EQ(9, mask.m_image.GetPixel(20, 10).m_v);
    EXPECT_EQ(TRect(20, 10, 1, 1), mask.m_image.GetContentBounds());
    EXPECT_EQ(60, mask.m_levels.GetLevel<CImageTile16>(1)->m_width);
    mask.Expand(0, 0, 70000, 0); // too wide: nothing
    EXPECT_EQ(120, mask.GetWidth());
    EXPECT_EQ(9, mask.m_image.GetPixel(20, 10).m_v);
}

TEST_F(LayerMaskOps, MoveReFitsTheMask)
{
    CMangaLayer layer;
    layer.Init(4, 1000, 1000, &m_doc);
    CLayerMask* mask = layer.CreateMask();
    layer.MoveMask(5, 5); // empty: document size, offsets 0
    EXPECT_EQ(1000, mask->GetWidth());
    EXPECT_TRUE(mask->IsOfsZero());

    mask->m_image.FillRect(0, 0, 1000, 1000, TPixel16{300});
    // The content should start at -10, but the offset steps by whole tiles, so it becomes -128 and
    // the pixels shift inside the image to 128 - 10 = 118. The width grows to 128 + 1000 = 1128,
    // which keeps the right part that now lies within the document.
    layer.Move(-10, 0); // the mask is the edit target: the pixels stay
    EXPECT_EQ(-128, mask->GetOfsX());
    EXPECT_EQ(1128, mask->GetWidth());
    EXPECT_EQ(TRect(118, 0, 1000, 1000), mask->m_image.GetContentBounds());
    EXPECT_EQ(1128 / 2, mask->m_levels.GetLevel<CImageTile16>(1)->m_width);
    EXPECT_EQ(300, mask->m_levels.GetLevel<CImageTile16>(1)->GetPixel(100, 100).m_v);
    // The move went to the mask alone; the layer's own offset is still 0.
    EXPECT_TRUE(layer.IsOfsZero());

    layer.MoveMask(1 << 30, 0); // no such image: nothing changes
    EXPECT_EQ(-128, mask->GetOfsX());
    EXPECT_EQ(TRect(118, 0, 1000, 1000), mask->m_image.GetContentBounds());
}

TEST_F(LayerMaskOps, ApplyingAFullMaskClearsEveryKind)
{
    for (int32_t kind : {1, 2, 3, 4, 5}) {
        CMangaLayer layer;
        layer.Init(kind, 300, 200, &m_doc);
        layer.m_image1.FillRect(0, 0, 300, 200, TPixel1{1});
        layer.m_image8.FillRect(0, 0, 300, 200, TPixel8{200});
        layer.m_image16.FillRect(0, 0, 300, 200, TPixel16{50000});
        layer.m_image32.FillRect(0, 0, 300, 200, TPixel32{0xFF102030u});
        layer.m_image64.FillRect(0, 0, 300, 200, TPixel64{1, 2, 3, 0xFFFF});
        layer.CreateMaskSized(300, 200)->m_image.FillRect(0, 0, 300, 200, TPixel16{65535});
        // Applying uses the mask up: it is gone afterwards and the edit target returns to 0.
        EXPECT_TRUE(layer.ApplyMask()) << kind;
        EXPECT_FALSE(layer.HasMask());
        EXPECT_EQ(0, layer.GetEditTarget());
        TRect bounds;
        switch (kind) {
        case 1: bounds = layer.m_image1.GetContentBounds(); break;
        case 2: bounds = layer.m_image8.GetContentBounds(); break;
        case 3: bounds = layer.m_image16.GetContentBounds(); break;
        case 4: bounds = layer.m_image32.GetContentBounds(); break;
        // Kind 5 is judged by the alpha of one pixel, and continue goes on to the next kind, past
        // the bounds check below the switch.
        default: EXPECT_EQ(0, layer.m_image64.GetPixel(7, 7).m_a); continue;
        }
        EXPECT_TRUE(bounds.IsEmpty()) << kind << " " << bounds;
    }
}

TEST_F(LayerMaskOps, ApplyingZeroLeavesThePixelsAndPartialValuesScale)
{
    CMangaLayer layer;
    layer.Init(3, 100, 100, &m_doc);
    layer.m_image16.FillRect(0, 0, 100, 100, TPixel16{50000});
    CLayerMask* mask = layer.CreateMaskSized(100, 100);
    mask->m_image.SetPixel(1, 0, TPixel16{20000});
    EXPECT_TRUE(layer.ApplyMask());
    EXPECT_EQ(50000, layer.m_image16.GetPixel(0, 0).m_v);
    // The mask value is subtracted, 50000 - 20000 = 30000. Multiplying by the remaining share
    // would give about 34700.
    EXPECT_EQ(30000, layer.m_image16.GetPixel(1, 0).m_v);

    CMangaLayer grey;
    grey.Init(2, 100, 100, &m_doc);
    grey.m_image8.FillRect(0, 0, 100, 100, TPixel8{200});
    grey.CreateMaskSized(100, 100)->m_image.SetPixel(1, 0, TPixel16{32768});
    grey.ApplyMask();
    EXPECT_EQ(200, grey.m_image8.GetPixel(0, 0).m_v);
    // The mask is first brought to 8 bits, (255 x 32768) >> 16 = 127, which leaves 200 - 127 = 73.
    EXPECT_EQ(200 - ((255 * 32768) >> 16), grey.m_image8.GetPixel(1, 0).m_v);
}

TEST_F(LayerMaskOps, AVectorLayersMaskIsNeverApplied)
{
    CMangaLayer layer;
    layer.Init(7, 100, 100, &m_doc);
    layer.CreateMask();
    // A refused apply returns false and keeps the mask, unlike the successful calls above, which
    // delete it.
    EXPECT_FALSE(layer.ApplyMask());
    EXPECT_TRUE(layer.HasMask());
}

TEST_F(LayerMaskOps, StreamsAreGatheredInOrder)
{
    CMangaLayer layer;
    layer.Init(4, 10, 10, &m_doc);
    layer.m_stream = {5, 1};
    layer.CreateMask()->m_stream = {7, 3};
    std::set<int64_t> set;
    layer.CollectStreams(set);
    EXPECT_EQ((std::set<int64_t>{1, 3, 5, 7}), set);
    EXPECT_TRUE(layer.DeleteMask());
    // Deleting the mask hands its stream ids, in their order, to the layer's finalized list. The
    // layer's own 5 and 1 are not in it.
    EXPECT_EQ((std::vector<int64_t>{7, 3}), layer.m_finalizedStream);
    std::set<int64_t> flushed;
    layer.FlushFinalizedStream(flushed);
    // Flushing moves the ids into the caller's set and empties the list.
    EXPECT_EQ((std::set<int64_t>{3, 7}), flushed);
    EXPECT_TRUE(layer.m_finalizedStream.empty());
    EXPECT_FALSE(layer.DeleteMask());
}

} // namespace
} // namespace vask
