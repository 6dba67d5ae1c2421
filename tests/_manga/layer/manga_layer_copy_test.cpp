/*
 * Checks that CopyFrom makes a layer independent of its source. Each test prepares a source layer
 * of one kind on a shared 300 x 200 document, copies it, and compares the two through values, tile
 * contents and derived images. Where objects are held by pointer, as with the mask and the vector
 * items, the test also requires different addresses, because equal values alone would not reveal
 * sharing.
 */
#include "_manga/layer/manga_layer.h"

#include "_manga/document/manga_doc.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_settings.h"
#include "tests/support/tile_pixels.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

class LayerCopy : public ::testing::Test {
protected:
    LayerCopy() : m_doc(nullptr, nullptr, nullptr, &m_settings)
    {
        m_doc.SetSizeValues(300, 200);
        m_doc.SetDpi(0);
    }

    // Declared before m_doc because members are built in this order: the settings exist when the
    // document's constructor takes their address, and outlive the document on destruction.
    CMangaSettings m_settings;
    CMangaDoc m_doc;
};

TEST_F(LayerCopy, CopyKeepsIdPropertiesPixelsAndLevels)
{
    CMangaLayer source;
    source.Init(4, 300, 200, &m_doc);
    source.SetId(42);
    source.SetName(u"ink");
    source.SetAlpha(77);
    source.m_image32.FillRect(10, 20, 200, 100, TPixel32{0xFF102030u});
    // Comes before the copy because the level and thumbnail comparisons below concern images
    // derived from these pixels.
    source.UpdateAll();
    source.SetModified();
    CMangaLayer copy;
    copy.CopyFrom(source, &m_doc);
    EXPECT_EQ(42, copy.GetId());
    EXPECT_EQ(u"ink", copy.GetName());
    EXPECT_EQ(77, copy.GetAlpha());
    EXPECT_TRUE(copy.IsModified());
    EXPECT_EQ(source.GetEditCount(), copy.GetEditCount());
    EXPECT_TRUE(SameTilePixels(source.m_image32, copy.m_image32));
    EXPECT_TRUE(SameTilePixels(*source.GetLevels32().GetLevel<CImageTile32>(1),
                               *copy.GetLevels32().GetLevel<CImageTile32>(1)));
    EXPECT_EQ(source.GetDraftRect(), copy.GetDraftRect());
    EXPECT_TRUE(copy.m_thumb32.Equals(source.m_thumb32));
}

TEST_F(LayerCopy, MaskFollowsTheSource)
{
    CMangaLayer plain;
    plain.Init(4, 300, 200, &m_doc);
    CMangaLayer masked;
    masked.Init(4, 300, 200, &m_doc);
    CLayerMask* mask = masked.CreateMask(false);
    mask->m_image.SetPixel(5, 5, TPixel16{1234});
    ASSERT_EQ(0, masked.GetEditTarget());

    CMangaLayer copy;
    copy.CopyFrom(masked, &m_doc);
    ASSERT_TRUE(copy.HasMask());
    // The edit target is copied along with the mask, so an edit on the copy goes where it would
    // have gone on the source.
    EXPECT_TRUE(copy.IsEditingMask());
    EXPECT_EQ(1234, copy.GetMask()->m_image.GetPixel(5, 5).m_v);
    EXPECT_NE(mask, copy.GetMask());

    // The target already has a mask from the previous copy, so this run shows that CopyFrom also
    // removes what the source lacks instead of only adding.
    copy.CopyFrom(plain, &m_doc);
    EXPECT_FALSE(copy.HasMask());
}

TEST_F(LayerCopy, VectorObjectsAreIndependentWithTheirSelection)
{
    CMangaLayer source;
    source.Init(7, 300, 200, &m_doc);
    // The items span x 0-8, 10-18 and 20-28 on the same rows, so their union is (0, 5, 28, 8), the
    // value the last check expects.
    for (int32_t i = 0; i < 3; ++i)
        source.GetVectorList().InsertNew(i)->SetRect(10 * i, 5, 8, 8);
    source.GetVectorList().ClearMarks();
    source.GetVectorList().SetMarked(1, true);
    CMangaLayer copy;
    copy.CopyFrom(source, &m_doc);
    CVectorList& list = copy.GetVectorList();
    ASSERT_EQ(3, list.GetCount());
    EXPECT_FALSE(list.IsMarked(0));
    EXPECT_TRUE(list.IsMarked(1));
    EXPECT_FALSE(list.IsMarked(2));
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_NE(source.GetVectorList().GetItem(i), list.GetItem(i));
    EXPECT_EQ(source.GetVectorList().GetBounds(), list.GetBounds());
    // Moving an item of the copy would stretch the source's bounds to x 108 if the two lists
    // shared items.
    list.GetItem(0)->SetRect(100, 100, 8, 8);
    EXPECT_EQ(TRect(0, 5, 28, 8), source.GetVectorList().GetBounds());
}

TEST_F(LayerCopy, HalftoneCopyHasItsView)
{
    CMangaLayer source;
    source.Init(2, 300, 200, &m_doc);
    source.SetHalftone(1, 60, true);
    // The fill is one 128 x 128 tile of middle grey, which the screen turns into a pattern of set
    // and clear pixels, so a copy with a blank or solid view would not compare equal.
    source.m_image8.FillRect(0, 0, 128, 128, TPixel8{128});
    source.UpdateAll();
    CMangaLayer copy;
    copy.CopyFrom(source, &m_doc);
    EXPECT_EQ(1, copy.GetHalftoneType());
    EXPECT_TRUE(copy.m_image1.HasContent());
    EXPECT_TRUE(SameTilePixels(source.m_image1, copy.m_image1));
}

} // namespace
} // namespace vask
