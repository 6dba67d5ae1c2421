/*
 * Replaces the contents of a document from flat images, tiled images, lists of images, the default
 * settings or another document's selected layers, and checks the canvas size and layers that
 * result. The pixel format of the source decides the layer kind: 1-bit gives 1, 8-bit grey 2,
 * 32-bit colour 4 and 64-bit colour 5. Several tests reset the same document twice, so they also
 * show that the earlier canvas and layer give way to the new ones.
 */
#include "_manga/document/manga_doc.h"

#include "_manga/layer/manga_layer.h"
#include "_manga/layer/select_mask.h"
#include "tests/support/layer_stack.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

TEST(MangaDocReset, OnePixelImageKeepsItsAlpha)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    CImage32 image;
    ASSERT_TRUE(image.Resize(1, 1));
    // The half-transparent alpha 0x80 and the colour channels must arrive unchanged; flattening on
    // the background or premultiplying would alter this value.
    image.SetPixel(0, 0, TPixel32{0x80123456u});
    doc.ResetFromImage(image);
    EXPECT_EQ(1, doc.GetWidth());
    EXPECT_EQ(1, doc.GetHeight());
    ASSERT_EQ(1, doc.GetLayerCount());
    EXPECT_EQ(4, doc.GetLayer(0)->GetKind());
    EXPECT_EQ(0x80123456u, doc.GetLayer(0)->m_image32.GetPixel(0, 0).m_v);
    EXPECT_EQ(0, doc.GetCurrentIndex());
}

TEST(MangaDocReset, FlatGreyAndBitImagesGiveTheirKinds)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    CImage8 grey;
    ASSERT_TRUE(grey.Resize(5, 4));
    // The last pixel of the 5 by 4 image, so a copy that stops a row or a column short fails here.
    grey.SetPixel(4, 3, TPixel8{77});
    doc.ResetFromImage8(grey);
    EXPECT_EQ(2, doc.GetLayer(0)->GetKind());
    EXPECT_EQ(77, doc.GetLayer(0)->m_image8.GetPixel(4, 3).m_v);
    CImage1 bits;
    ASSERT_TRUE(bits.Resize(9, 2));
    bits.SetPixel(8, 1, TPixel1{1});
    doc.ResetFromImage1(bits);
    EXPECT_EQ(9, doc.GetWidth());
    EXPECT_EQ(1, doc.GetLayer(0)->GetKind());
    EXPECT_EQ(1, doc.GetLayer(0)->m_image1.GetPixel(8, 1).m_v);
    // The neighbour of the set bit stays clear, which catches a row of 9 bits copied one position
    // off.
    EXPECT_EQ(0, doc.GetLayer(0)->m_image1.GetPixel(7, 1).m_v);
}

TEST(MangaDocReset, TiledGreyKeepsUniformTiles)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    CImageTile8 image(300, 200);
    image.FillTile(1, 0, TPixel8{90});
    // With tiles of 128 pixels, y 150 falls into tile (0, 1), so this write leaves the uniform
    // tile (1, 0) alone.
    image.SetPixel(5, 150, TPixel8{3});
    doc.ResetFromTile8(image);
    const CImageTile8& copy = doc.GetLayer(0)->m_image8;
    EXPECT_EQ(2, doc.GetLayer(0)->GetKind());
    EXPECT_EQ(300, doc.GetWidth());
    TPixel8 value;
    // A null result means that the tile has no pixel storage and its single value is returned
    // through the last argument; a copy made pixel by pixel without folding would give a pointer
    // instead.
    EXPECT_EQ(nullptr, const_cast<CImageTile8&>(copy).GetTileOrValue(1, 0, value));
    EXPECT_EQ(90, value.m_v);
    EXPECT_EQ(3, copy.GetPixel(5, 150).m_v);
}

TEST(MangaDocReset, TiledColourImagesGiveColourLayers)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    CImageTile64 deep(20, 10);
    deep.SetPixel(19, 9, TPixel64{1, 2, 3, 4});
    doc.ResetFromTile64(deep);
    EXPECT_EQ(5, doc.GetLayer(0)->GetKind());
    EXPECT_EQ(4, doc.GetLayer(0)->m_image64.GetPixel(19, 9).m_a);
    CImageTile32 colour(7, 3);
    colour.SetPixel(6, 2, kInk);
    doc.ResetFromTile32(colour);
    EXPECT_EQ(4, doc.GetLayer(0)->GetKind());
    EXPECT_EQ(kInk.m_v, doc.GetLayer(0)->m_image32.GetPixel(6, 2).m_v);
}

TEST(MangaDocReset, DefaultFollowsTheColourDepthSetting)
{
    // Declared before the document that points to it, so it is destroyed after it.
    TDocEnv env;
    CMangaDoc doc(&env);
    doc.ResetDefault(40, 30);
    EXPECT_EQ(4, doc.GetLayer(0)->GetKind());
    // The document sees a change made after its construction, so the depth is looked up at the
    // time of the reset.
    env.m_settings.m_channel16 = 1;
    doc.ResetDefault(40, 30);
    EXPECT_EQ(5, doc.GetLayer(0)->GetKind());
    EXPECT_EQ(40, doc.GetWidth());
}

TEST(MangaDocReset, ImagesBecomeLayersOrFolders)
{
    CImage32 images[3];
    for (int32_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(images[i].Resize(16 + i, 8));
        images[i].SetPixel(i, 0, kInk);
    }
    const std::vector<const CImage32*> list = {&images[0], &images[1], &images[2]};
    CMangaDoc plain(nullptr, nullptr, nullptr, nullptr);
    plain.ResetFromImages(list, false);
    ASSERT_EQ(3, plain.GetLayerCount());
    // The images are 16, 17 and 18 wide; the canvas has the width of the first.
    EXPECT_EQ(16, plain.GetWidth());
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(kInk.m_v, plain.GetLayer(i)->m_image32.GetPixel(i, 0).m_v) << i;

    CMangaDoc folders(nullptr, nullptr, nullptr, nullptr);
    folders.ResetFromImages(list, true);
    ASSERT_EQ(6, folders.GetLayerCount());
    EXPECT_EQ(3, folders.CountTopLevelLayers());
    for (int32_t i = 0; i < 3; ++i) {
        // A folder comes directly above its member in the list: image 1 gives its layer at index 2
        // and its folder at index 3.
        const CMangaLayer& layer = *folders.GetLayer(2 * i);
        const CMangaLayer& folder = *folders.GetLayer(2 * i + 1);
        EXPECT_TRUE(folder.IsFolder());
        EXPECT_TRUE(folder.IsTopLevel());
        EXPECT_EQ(folder.GetId(), layer.GetParentId());
        EXPECT_EQ(kInk.m_v, layer.m_image32.GetPixel(i, 0).m_v) << i;
    }
}

TEST(MangaDocReset, NoImageGivesTheDefaultCanvas)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    // An empty list is accepted, and asking for folders adds none: one plain 32-bit layer results.
    doc.ResetFromImages({}, true);
    EXPECT_EQ(320, doc.GetWidth());
    EXPECT_EQ(240, doc.GetHeight());
    ASSERT_EQ(1, doc.GetLayerCount());
    EXPECT_EQ(4, doc.GetLayer(0)->GetKind());
}

TEST(MangaDocReset, CopiedLayersAreCutToTheSelection)
{
    CMangaDoc source(nullptr, nullptr, nullptr, nullptr);
    BuildSizedDoc(source, 1000, 800, {{5, -1, 4}, {6, -1, 4}, {7, -1, 4}});
    FillLayerRect32(*source.GetLayer(0), 90, 40, 30, 20, kInk.m_v);
    FillLayerRect32(*source.GetLayer(1), 290, 140, 30, 20, kInk.m_v);
    source.SetCurrentLayer(1);
    // The current layer 1 and the selected layer 0 are both copied, while the layer with id 7
    // stays behind.
    source.SelectLayers({0});

    CMangaDoc plain(nullptr, nullptr, nullptr, nullptr);
    plain.CopySelectedLayersFrom(source);
    EXPECT_EQ(1000, plain.GetWidth());
    EXPECT_EQ(800, plain.GetHeight());
    EXPECT_EQ(2, plain.GetLayerCount());

    // Without a selected area the copy above kept the full 1000 by 800 canvas; with this one the
    // canvas shrinks to 200 by 100.
    source.GetCurrentSelectMask()->GetMask().FillRect(100, 50, 200, 100, TPixel8{255});
    CMangaDoc cut(nullptr, nullptr, nullptr, nullptr);
    cut.CopySelectedLayersFrom(source);
    EXPECT_EQ(200, cut.GetWidth());
    EXPECT_EQ(100, cut.GetHeight());
    ASSERT_EQ(2, cut.GetLayerCount());
    EXPECT_EQ(1, cut.GetCurrentIndex());
    EXPECT_EQ(5, cut.GetLayer(0)->GetId());
    EXPECT_EQ(6, cut.GetLayer(1)->GetId());
    // Only the selected pixels are left, moved with the crop.
    const CImageTile32& lower = cut.GetLayer(0)->m_image32;
    EXPECT_EQ(TRect(0, 0, 20, 10), lower.GetContentBounds());
    // The ink covers x 290..319 and y 140..159, the selection ends at x 300 and y 150, and the
    // crop moves the origin by (100, 50): 10 by 10 pixels remain at (190, 90).
    EXPECT_EQ(TRect(190, 90, 10, 10), cut.GetLayer(1)->m_image32.GetContentBounds());
    EXPECT_EQ(200, cut.GetCurrentSelectMask()->GetMask().m_width);
}

} // namespace
} // namespace vask
