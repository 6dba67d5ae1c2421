/*
 * Saves small project files and loads them again as brush material: tip images, grey textures,
 * single layer images and whole rendered pages. Each test builds a document in memory, writes it
 * through Saved and hands only the path to the loader under test. The loaders differ in which
 * layers they accept, whether they crop, and how large a picture may be. Failed loads are checked
 * as well, for what they leave in the caller's image, count and texture pointers.
 */
#include "_manga/brush/brush_env.h"
#include "_manga/brush/brush_images.h"
#include "_manga/brush/brush_info.h"
#include "_manga/pixel/global_options.h"
#include "_manga/image/image.h"
#include "_manga/project/project_brush_images.h"
#include "_manga/project/project_file.h"
#include "_manga/project/project_save_info.h"
#include "tests/_manga/project/project_doc_fixture.h"

#include <QImage>
#include <gtest/gtest.h>

#include <string>

namespace vask {

namespace {

class ProjectBrushImages : public ::testing::Test {
protected:
    // Returns the path even when saving fails; the failure is recorded here and the test goes on.
    WString Saved(TProjectDoc& project, const char* name)
    {
        const WString path = m_folder.Path(name);
        TProjectSaveInfo info;
        EXPECT_TRUE(SaveProject(project.m_doc, path, info));
        return path;
    }

    // A brush of the type whose block 0 names the texture file.
    static CBrushInfo TextureBrush(int32_t type, const char16_t* file)
    {
        CBrushInfo brush;
        brush.SetType(type);
        brush.m_unified.m_blocks[0].m_textureFile = file;
        return brush;
    }

    // Sets the global project clock for the length of a test and resets it when the fixture is
    // destroyed.
    CFixedProjectClock m_clock;
    CProjectFolder m_folder;
};

TEST_F(ProjectBrushImages, TipImagesComeFromThePaintedLayers)
{
    TProjectDoc project(300, 200);
    // Layers 0 and 1 give no tips, not even the text layer with a line in it. The two painted
    // layers do, and m_tag holds their layer index, 2 and 3.
    project.Add(6);
    project.Add(8)->GetText().GetTextObject().AddLine(u"Tip");
    project.Add(2)->m_image8.FillRect(40, 30, 10, 5, TPixel8{200});
    project.Add(2)->m_image8.FillRect(0, 0, 3, 3, TPixel8{100});
    const WString path = Saved(project, "tips.kzp");
    TTipImageCache cache;
    ASSERT_TRUE(LoadProjectTipImages(cache, path, 0));
    EXPECT_EQ(2, cache.CountImages());
    double size = 0;
    const TTipImage* first = cache.GetImage(0, size);
    EXPECT_EQ(2, first->m_tag);
    EXPECT_EQ(path, first->m_name);
    EXPECT_EQ(10, first->m_color.m_width);
    EXPECT_EQ(5, first->m_color.m_height);
    // Grey coverage becomes the alpha of black: 200 is 0xC8. Pixel 9, 4 is the last one of the
    // image cropped to 10 x 5.
    EXPECT_EQ(0xC8000000u, first->m_color.GetPixel(9, 4).m_v);
    EXPECT_EQ(3, cache.GetImage(1, size)->m_tag);
    EXPECT_EQ(0x64000000u, cache.GetImage(1, size)->m_color.GetPixel(0, 0).m_v);
}

TEST_F(ProjectBrushImages, RollerTipsKeepTheDocumentSize)
{
    TProjectDoc project(300, 200);
    project.Add(4)->m_image32.FillRect(40, 30, 10, 5, TPixel32{0xFF3060A0u});
    const WString path = Saved(project, "roller.kzp");
    TTipImageCache cache;
    double size = 0;
    ASSERT_TRUE(LoadProjectTipImages(cache, path, kBrushRoller));
    const CImage32& whole = cache.GetImage(0, size)->m_color;
    EXPECT_EQ(300, whole.m_width);
    EXPECT_EQ(200, whole.m_height);
    EXPECT_EQ(0xFF3060A0u, whole.GetPixel(40, 30).m_v);
    EXPECT_EQ(0u, whole.GetPixel(39, 30).m_v);
    // Loading into the same cache again replaces the slot: the uncropped 300 pixel image gives way
    // to the 10 pixel crop.
    ASSERT_TRUE(LoadProjectTipImages(cache, path, 0));
    EXPECT_EQ(10, cache.GetImage(0, size)->m_color.m_width);
}

TEST_F(ProjectBrushImages, SeventyLayersFillTheSixtyFourSlots)
{
    TProjectDoc project(64, 64);
    const int32_t kinds[] = {1, 2, 4};
    for (int32_t i = 0; i < 70; ++i) {
        CMangaLayer* layer = project.Add(kinds[i % 3]);
        // All three images are painted whatever the layer's kind, so the one that the kind uses
        // has content. The modulo keeps x inside the 64 pixel width: layer 64 paints at x 0 again.
        layer->m_image1.SetPixel(i % 64, 1, TPixel1{1});
        layer->m_image8.SetPixel(i % 64, 1, TPixel8{255});
        layer->m_image32.SetPixel(i % 64, 1, TPixel32{0xFF000000u});
    }
    TTipImageCache cache;
    ASSERT_TRUE(LoadProjectTipImages(cache, Saved(project, "many.kzp"), 0));
    EXPECT_EQ(TTipImageCache::kSlotCount, cache.CountImages());
    double size = 0;
    // Slots fill in layer order, so slot 63 holds layer 63 and layers 64 to 69 are left out.
    EXPECT_EQ(63, cache.GetImage(63, size)->m_tag);
}

TEST_F(ProjectBrushImages, LayerImageNeedsALayerOfThatIndex)
{
    TProjectDoc project(300, 200);
    project.Add(4);
    CMangaLayer* grey = project.Add(2);
    grey->SetColor(0xFF0000FFu);
    grey->m_image8.FillRect(10, 20, 5, 5, TPixel8{255});
    project.Add(6);
    const WString path = Saved(project, "layers.kzp");
    CImage32 image(7, 7);
    // The odd start values, 77 and a 7 x 7 image, show that a bad index leaves both outputs
    // untouched.
    uint32_t count = 77;
    EXPECT_FALSE(LoadProjectLayerImage(image, path, 5, count));
    EXPECT_FALSE(LoadProjectLayerImage(image, path, -1, count));
    EXPECT_EQ(77u, count);
    EXPECT_EQ(7, image.m_width);
    ASSERT_TRUE(LoadProjectLayerImage(image, path, 1, count));
    // The count covers all three layers, not just those with pixels.
    EXPECT_EQ(3u, count);
    EXPECT_EQ(300, image.m_width);
    EXPECT_EQ(200, image.m_height);
    // Unlike a tip, the image has the document's size and shows the grey layer in its own colour.
    EXPECT_EQ(0xFF0000FFu, image.GetPixel(12, 22).m_v);
    EXPECT_EQ(0u, image.GetPixel(9, 22).m_v >> 24);
}

TEST_F(ProjectBrushImages, TexturesComeFromAnEightBitFirstLayer)
{
    TProjectDoc grey(40, 30);
    grey.Add(2)->m_image8.FillRect(0, 0, 20, 30, TPixel8{90});
    Saved(grey, "grey.kzp");
    TProjectDoc colour(40, 30);
    colour.Add(4);
    Saved(colour, "colour.kzp");
    const WString folder = m_folder.Path("");
    CImage8 texture;
    CImage8 work;

    // The file was saved directly in the folder, so this load succeeds only if the directory part
    // of the name is ignored.
    CBrushInfo pen = TextureBrush(0, u"sub/grey.kzp");
    ASSERT_TRUE(LoadBrushTexture(pen, 0, texture, work, folder));
    EXPECT_EQ(&texture, pen.m_unified.m_blocks[0].m_textureSource);
    EXPECT_EQ(40, texture.m_width);
    EXPECT_EQ(90, texture.GetPixel(19, 29).m_v);
    EXPECT_EQ(0, texture.GetPixel(20, 29).m_v);

    CBrushInfo wrong = TextureBrush(0, u"colour.kzp");
    // The pointers are set beforehand so that the null check below proves that the failed load
    // cleared them.
    wrong.m_unified.m_blocks[0].SetTextureImages(&texture, &work);
    EXPECT_FALSE(LoadBrushTexture(wrong, 0, texture, work, folder));
    EXPECT_EQ(nullptr, wrong.m_unified.m_blocks[0].m_textureSource);

    CBrushInfo blur = TextureBrush(kBrushBlur, u"grey.kzp");
    EXPECT_TRUE(LoadBrushTexture(blur, 0, texture, work, folder));
    // A blur brush reports success but ends without a texture source, although the file it names
    // is valid.
    EXPECT_EQ(nullptr, blur.m_unified.m_blocks[0].m_textureSource);
    EXPECT_FALSE(LoadBrushTexture(pen, 3, texture, work, folder));
}

TEST_F(ProjectBrushImages, ReloadTakesProjectAndImageTextures)
{
    TProjectDoc grey(40, 30);
    grey.Add(2)->m_image8.FillRect(0, 0, 40, 30, TPixel8{90});
    Saved(grey, "grey.kzp");
    QImage ink(8, 6, QImage::Format_ARGB32);
    ink.fill(0xFF000000u);
    ASSERT_TRUE(ink.save(QString::fromStdString(WStringToUtf8(m_folder.Path("ink.png")))));
    // The texture folder is a global setting. It is put back right after the reload, so that later
    // tests do not look in this test's folder.
    const WString savedFolder = GetBrushTextureFolder();
    SetBrushTextureFolder(m_folder.Path(""));
    CBrushEnv env;
    TBrushImages& images = env.GetBrushImages();
    CBrushInfo brush = TextureBrush(0, u"grey.kzp");
    brush.m_unified.m_blocks[1].m_textureFile = u"missing.png";
    // Block 1 starts with pointers from an earlier state; its missing file must reset them, while
    // blocks 0 and 2 still load.
    brush.m_unified.m_blocks[1].SetTextureImages(&images.m_textureSources[1], &images.m_textureWorks[1]);
    brush.m_unified.m_blocks[2].m_textureFile = u"ink.png";
    ReloadBrushImages(env, brush);
    SetBrushTextureFolder(savedFolder);
    // The brush does not own its textures: each block points into the slot of the same index in
    // env, so env has to outlive the use of the brush.
    EXPECT_EQ(&images.m_textureSources[0], brush.m_unified.m_blocks[0].m_textureSource);
    EXPECT_EQ(90, images.m_textureSources[0].GetPixel(39, 29).m_v);
    EXPECT_EQ(nullptr, brush.m_unified.m_blocks[1].m_textureSource);
    EXPECT_EQ(&images.m_textureSources[2], brush.m_unified.m_blocks[2].m_textureSource);
    EXPECT_EQ(8, images.m_textureSources[2].m_width);
    // Opaque black ink in the picture becomes full texture strength, 255.
    EXPECT_EQ(255, images.m_textureSources[2].GetPixel(7, 5).m_v);
}

TEST_F(ProjectBrushImages, DownloadedImagesAreBoundedThumbnailsAreNot)
{
    TProjectDoc wide(9000, 16);
    wide.Add(2)->m_image8.FillRect(0, 0, 9000, 16, TPixel8{255});
    const WString path = Saved(wide, "wide.kzp");
    TTipImageCache cache;
    // The width of 9000 is too large for the tip, texture and layer loaders, while
    // RenderProjectImage accepts it and keeps the full width.
    EXPECT_FALSE(LoadProjectTipImages(cache, path, 0));
    CImage8 texture;
    EXPECT_FALSE(LoadProjectImage8(path, texture));
    CImage32 image;
    uint32_t count = 0;
    EXPECT_FALSE(LoadProjectLayerImage(image, path, 0, count));
    ASSERT_TRUE(RenderProjectImage(image, path));
    EXPECT_EQ(9000, image.m_width);

    TProjectDoc page(1000, 700);
    page.Add(4)->m_image32.FillRect(100, 100, 200, 50, TPixel32{0xFF804020u});
    ASSERT_TRUE(RenderProjectImage(image, Saved(page, "page.kzp")));
    EXPECT_EQ(1000, image.m_width);
    EXPECT_EQ(700, image.m_height);
    EXPECT_EQ(0xFF804020u, image.GetPixel(150, 120).m_v);
    // Unpainted places stay transparent, so the page background is not part of the rendered image.
    EXPECT_EQ(0u, image.GetPixel(999, 699).m_v >> 24);
    EXPECT_EQ(0u, image.GetPixel(50, 50).m_v >> 24);
    EXPECT_FALSE(RenderProjectImage(image, m_folder.Path("missing.kzp")));
    // A failed render leaves the previous 1000 pixel wide image in place.
    EXPECT_EQ(1000, image.m_width);
}

TEST_F(ProjectBrushImages, LayersDeclaredLargerThanATipAreSkipped)
{
    // A small document whose first layer claims 65535 x 65535 pixels: as a
    // roller tip (not cropped) it would ask for 17 GB.
    TProjectDoc project(64, 64);
    CMangaLayer* huge = project.Add(2);
    // The name makes the size attributes of this one layer findable in the XML, as the second
    // layer has the same size.
    huge->SetName(u"huge");
    huge->m_image8.FillRect(0, 0, 64, 64, TPixel8{255});
    project.Add(2)->m_image8.FillRect(0, 0, 8, 4, TPixel8{200});
    const WString path = Saved(project, "crafted.kzp");
    ReplaceInXmlPart(path, "name=\"huge\" width=\"64\" height=\"64\"",
                     "name=\"huge\" width=\"65535\" height=\"65535\"");
    CImage32 image;
    uint32_t count = 0;
    ASSERT_TRUE(LoadProjectLayerImage(image, path, 0, count));
    // A count of 1 proves that the huge layer was dropped and does not take an index.
    ASSERT_EQ(1u, count); // checked first: the calls below would allocate the claimed size
    TTipImageCache cache;
    ASSERT_TRUE(LoadProjectTipImages(cache, path, kBrushRoller));
    EXPECT_EQ(1, cache.CountImages());
    double size = 0;
    EXPECT_EQ(64, cache.GetImage(0, size)->m_color.m_width);
    CImage8 texture;
    ASSERT_TRUE(LoadProjectImage8(path, texture));
    EXPECT_EQ(64, texture.m_width);
    // The value 200 comes from the second layer; the first was filled with 255. An oversized first
    // layer therefore passes its place to the next one.
    EXPECT_EQ(200, texture.GetPixel(7, 3).m_v);
}

} // namespace
} // namespace vask
