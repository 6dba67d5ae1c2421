/*
 * Checks how brush tips are held in a cache of numbered slots, how their reduced levels are
 * chosen, and how tips and textures are loaded from disk. The cache tests fill slots directly with
 * plain images, while the loading tests write small image files into temporary folders and run the
 * loaders on a brush that names them. The loaders put images into one shared holder and point the
 * brush's blocks at it, so tests compare both the returned result and what the slots then hold.
 * The folders are global settings, which the fixture replaces before each loading test and puts
 * back afterwards.
 */
#include "_manga/brush/brush_images.h"

#include "_manga/brush/brush_info.h"
#include "_manga/pixel/global_options.h"
#include "_manga/core/text_encoding.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vask {
namespace {

CImage32 MakeImage(int32_t w, int32_t h, uint32_t value)
{
    CImage32 image(w, h);
    image.Fill(TPixel32{value});
    return image;
}

TEST(TipImageCacheTest, LevelsHalveDownToOnePixelAndFadeBelowIt)
{
    TTipImageCache cache;
    cache.SetSlot(MakeImage(1, 1, 0xFFFF0000u), u"red", 1, 0);
    cache.SetSlot(MakeImage(3, 5, 0xFF000000u), u"tall", 2, 4);
    double relative = 0.0;
    const TTipImage* red = cache.GetImage(1, relative);
    ASSERT_NE(red, nullptr);
    // A 1 x 1 image cannot shrink, so level 1 fades instead: alpha 255 / 4 gives 63 (0x3F), while
    // the colour channels stay as they were.
    EXPECT_EQ(red->GetColorLevel(1).GetPixel(0, 0).m_v, 0x3FFF0000u);
    EXPECT_EQ(red->GetInkLevel(1).m_width, 1);
    const TTipImage* tall = cache.GetImage(2, relative);
    EXPECT_EQ(tall->m_tag, 4);
    // Each side halves on its own and rounds up, 5 to 3 to 2 to 1, and stays at 1 once there.
    // Level 4 therefore repeats the 1 x 1 size of level 3.
    const int32_t sizes[][2] = {{3, 5}, {2, 3}, {1, 2}, {1, 1}, {1, 1}};
    for (int32_t level = 0; level < 5; ++level) {
        EXPECT_EQ(tall->GetColorLevel(level).m_width, sizes[level][0]) << level;
        EXPECT_EQ(tall->GetColorLevel(level).m_height, sizes[level][1]) << level;
        EXPECT_EQ(tall->GetInkLevel(level).m_height, sizes[level][1]) << level;
    }
    // Level 10 is the smallest that ChooseTipLevel picks below, so it has to exist for any tip
    // size.
    EXPECT_EQ(tall->GetColorLevel(10).m_width, 1);
    // Black ink 255 fades by a quarter per level below one pixel.
    EXPECT_EQ(tall->GetInkLevel(3).GetPixel(0, 0).m_v, 255);
    // Fading starts one level after the first 1 x 1 level and drops the fraction: 255 / 4 = 63,
    // then 63 / 4 = 15.
    EXPECT_EQ(tall->GetInkLevel(4).GetPixel(0, 0).m_v, 63);
    EXPECT_EQ(tall->GetInkLevel(5).GetPixel(0, 0).m_v, 15);
}

// Level n serves scales in (0.5^(n + 1), 0.5^n]; below the last level's bound
// no level fits.
TEST(TipImageCacheTest, TipLevelsSplitTheScalesAtPowersOfOneHalf)
{
    // The cases sit on and just above the bounds, since a scale of exactly 0.5 already belongs to
    // level 1. For example 0.03 lies between 1/64 and 1/32 and gives level 5. Enlarging (2.0) uses
    // level 0, and a scale of 0 is held at level 10.
    const struct {
        double scale;
        int32_t level;
    } cases[] = {{2.0, 0},        {0.5000001, 0},           {0.5, 1},          {0.25000001, 1},
                 {0.25, 2},       {0.2, 2},                 {0.125, 3},        {0.03, 5},
                 {1.0 / 1024 * 1.000001, 9}, {1.0 / 1024, 10}, {0.0, 10}};
    for (const auto& c : cases)
        EXPECT_EQ(c.level, ChooseTipLevel(c.scale)) << c.scale;
}

TEST(TipImageCacheTest, InkIsTheDarknessOverWhite)
{
    TTipImageCache cache;
    cache.SetSlot(MakeImage(4, 4, 0xFFFFFFFFu), u"white", 0, 0);
    double relative = 0.0;
    const TTipImage* white = cache.GetImage(0, relative);
    EXPECT_FALSE(white->m_hasTransparency);
    TPixel8 uniform;
    ASSERT_TRUE(white->m_ink.IsUniform(uniform));
    EXPECT_EQ(uniform.m_v, 0);
    CImage32 spotted = MakeImage(4, 4, 0xFF000000u);
    // The cleared pixel has black channels but no alpha. Its ink must come out as 0, which shows
    // that the pixel is laid over white before its darkness is taken.
    spotted.SetPixel(2, 1, TPixel32{0});
    cache.SetSlot(spotted, u"spotted", 0, 0);
    const TTipImage* dark = cache.GetImage(0, relative);
    EXPECT_TRUE(dark->m_hasTransparency);
    EXPECT_EQ(dark->m_ink.GetPixel(0, 0).m_v, 255);
    EXPECT_EQ(dark->m_ink.GetPixel(2, 1).m_v, 0);
}

TEST(TipImageCacheTest, LookupsFallBackToSlotZero)
{
    TTipImageCache cache;
    // Slot 0 counts even before anything is set, so the count starts at 1.
    EXPECT_EQ(cache.CountImages(), 1);
    cache.SetSlot(MakeImage(10, 4, 0xFF000000u), u"zero", 0, 0);
    cache.SetSlot(MakeImage(40, 20, 0xFF000000u), u"one", 1, 0);
    cache.SetSlot(MakeImage(20, 20, 0xFF000000u), u"two", 2, 0);
    // Slot 64 is out of range, so this call stores nothing and the count below stays at 3.
    cache.SetSlot(MakeImage(2, 2, 0xFF000000u), u"none", 64, 0);
    EXPECT_EQ(cache.CountImages(), 3);
    double relative = 0.0;
    EXPECT_EQ(cache.GetImage(70, relative)->m_name, u"zero");
    EXPECT_EQ(cache.GetImage(-1, relative)->m_name, u"zero");
    EXPECT_EQ(cache.GetImage(5, relative)->m_name, u"zero");
    // The relative size is the largest side of the image returned divided by the largest side in
    // the cache. The fallback to slot 0 gives 10 / 40 = 0.25, and slot 2 gives 20 / 40 = 0.5.
    EXPECT_DOUBLE_EQ(relative, 0.25);
    EXPECT_EQ(cache.GetImage(2, relative)->m_name, u"two");
    EXPECT_DOUBLE_EQ(relative, 0.5);
    // Unlike GetImage, this lookup does not fall back to slot 0: an empty slot answers 1.0, not
    // 0.25.
    EXPECT_DOUBLE_EQ(cache.GetRelativeSize(5), 1.0);
    // The cyclic lookup wraps the index by the number of images, so 4 modulo 3 is slot 1.
    EXPECT_EQ(cache.GetImageCyclic(4, relative)->m_name, u"one");
    // A slot replaced by a smaller image gives up the largest side.
    cache.SetSlot(MakeImage(8, 8, 0xFF000000u), u"small", 1, 0);
    EXPECT_EQ(cache.CountImages(), 3);
    // With the 40 pixel image gone the largest side is 20, so slot 2 rises to 20 / 20 and slot 1
    // becomes 8 / 20 = 0.4.
    EXPECT_DOUBLE_EQ(cache.GetRelativeSize(2), 1.0);
    EXPECT_DOUBLE_EQ(cache.GetRelativeSize(1), 0.4);
    // Clearing spares slot 0, which keeps its image, so lookups still have something to fall back
    // to.
    cache.ClearSlots();
    EXPECT_EQ(cache.CountImages(), 1);
    EXPECT_EQ(cache.GetImage(1, relative)->m_name, u"zero");
    EXPECT_DOUBLE_EQ(relative, 1.0);
}

// Points the global brush folders at temporary ones and restores the former paths afterwards, so
// that later tests in the same process do not look in deleted folders.
class BrushImagesLoadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_bitmaps.isValid());
        ASSERT_TRUE(m_textures.isValid());
        m_oldBitmaps = GetBrushBitmapFolder();
        m_oldTextures = GetBrushTextureFolder();
        // The slash is needed because a file name is appended directly to the folder, as the
        // expected tip name in the first test shows.
        SetBrushBitmapFolder(FromQString(m_bitmaps.path()) + u"/");
        SetBrushTextureFolder(FromQString(m_textures.path()) + u"/");
    }
    void TearDown() override
    {
        SetBrushBitmapFolder(m_oldBitmaps);
        SetBrushTextureFolder(m_oldTextures);
    }

    static void WritePng(const QTemporaryDir& dir, const char* name, int w, int h, QRgb colour)
    {
        QImage image(w, h, QImage::Format_ARGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(dir.path() + "/" + name, "PNG"));
    }

    QTemporaryDir m_bitmaps;
    QTemporaryDir m_textures;
    WString m_oldBitmaps;
    WString m_oldTextures;
    TBrushImages m_images;
};

TEST_F(BrushImagesLoadTest, ClassicTipReadsTheFileNameInsideTheBitmapFolder)
{
    WritePng(m_bitmaps, "x.png", 6, 3, qRgba(0, 0, 0, 255));
    WritePng(m_bitmaps, "a.PNG", 2, 2, qRgba(0, 0, 0, 255));
    CBrushInfo brush;
    brush.SetType(kBrushBitmap);
    double relative = 0.0;
    // The directory part of the first name is dropped, so "../x.png" is found as x.png inside the
    // folder. The second name shows that an upper-case extension is accepted.
    for (const char16_t* name : {u"../x.png", u"a.PNG"}) {
        brush.m_unified.m_blocks[0].GetTipAt(0).m_file = name;
        EXPECT_TRUE(LoadBrushImages(m_images, brush)) << WStringToUtf8(name);
        TTipImageCache* cache = brush.m_unified.m_blocks[0].GetImageCache();
        // The block points at the cache inside m_images and has no copy of its own, so m_images
        // must outlive the use of the brush.
        ASSERT_EQ(cache, &m_images.m_tips[0]);
        const TTipImage* tip = cache->GetImage(0, relative);
        EXPECT_EQ(tip->m_name, GetBrushBitmapFolder() + (name[0] == u'.' ? u"x.png" : u"a.PNG"));
        EXPECT_EQ(tip->m_color.m_width, name[0] == u'.' ? 6 : 2);
    }
    // A missing file fails and leaves slot 0 as it was.
    brush.m_unified.m_blocks[0].GetTipAt(0).m_file = u"missing.png";
    EXPECT_FALSE(LoadBrushImages(m_images, brush));
    // The width is still 2, from a.PNG, the last tip that loaded.
    EXPECT_EQ(m_images.m_tips[0].GetImage(0, relative)->m_color.m_width, 2);
}

TEST_F(BrushImagesLoadTest, OversizedAndProjectTipsFail)
{
    // One pixel over the limit on a single side is enough to be refused.
    WritePng(m_bitmaps, "wide.png", kMaxTipSide + 1, 1, qRgba(0, 0, 0, 255));
    CBrushInfo brush;
    brush.SetType(kBrushScatter);
    double relative = 0.0;
    for (const char16_t* name : {u"wide.png", u"layers.kzp"}) {
        brush.m_unified.m_blocks[0].GetTipAt(0).m_file = name;
        EXPECT_FALSE(LoadBrushImages(m_images, brush));
        // Slot 0 starts with an image one pixel wide, and a failed load leaves it in place.
        EXPECT_EQ(m_images.m_tips[0].GetImage(0, relative)->m_color.m_width, 1);
    }
}

// A PSD header alone (26 bytes) declaring a size beyond the tip limit is
// refused before the reader sizes an image for it; within the limit the
// reader goes on and gives the white image of the declared size.
TEST_F(BrushImagesLoadTest, PsdTipBeyondTheLimitIsRefusedFromItsHeader)
{
    // Either side alone can break the limit, so width and height are each tried with the other
    // side small.
    const struct {
        char signature;
        uint16_t width;
        uint16_t height;
        bool read;
    } cases[] = {{'B', 32760, 32760, false},
                 {'B', kMaxTipSide + 1, 2, false},
                 {'B', 3, kMaxTipSide + 1, false},
                 {'B', 5, 4, true},
                 {'d', 32760, 32760, false}}; // the reader goes by the size whatever the signature
    for (const auto& c : cases) {
        // Sizes are stored high byte first, height before width: a width of 32760 (0x7FF8) becomes
        // 0, 0, 0x7F, 0xF8.
        const uint8_t header[26] = {'8', static_cast<uint8_t>(c.signature), 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0, 0, 3,
                                    0, 0, static_cast<uint8_t>(c.height >> 8), static_cast<uint8_t>(c.height),
                                    0, 0, static_cast<uint8_t>(c.width >> 8), static_cast<uint8_t>(c.width),
                                    0, 8, 0, 3};
        QFile file(m_bitmaps.path() + "/tip.psd");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(reinterpret_cast<const char*>(header), sizeof(header)), 26);
        // Closing flushes the buffered bytes, so the reader finds the whole header on disk.
        file.close();
        // The 2 x 2 start size differs from each declared size, so a refusal can be seen to leave
        // the caller's image alone.
        CImage32 image = MakeImage(2, 2, 0);
        EXPECT_EQ(ReadImageFile(image, FromQString(file.fileName()), true), c.read) << c.width << "x" << c.height;
        EXPECT_EQ(image.m_width, c.read ? c.width : 2);
        EXPECT_EQ(image.m_height, c.read ? c.height : 2);
    }
}

TEST_F(BrushImagesLoadTest, ClassicTextureNeedsATextureTypeAndAName)
{
    CBrushInfo brush;
    brush.SetType(kBrushPen);
    EXPECT_TRUE(LoadBrushImages(m_images, brush));
    // With no texture named the load succeeds and the source is a plain 32 x 32 image of value
    // 128.
    EXPECT_EQ(m_images.m_textureSources[0].m_width, 32);
    EXPECT_EQ(m_images.m_textureSources[0].GetPixel(31, 31).m_v, 128);
    brush.m_unified.m_blocks[0].m_textureFile = u"paper.kzp";
    EXPECT_FALSE(LoadBrushImages(m_images, brush));
    EXPECT_EQ(brush.m_unified.m_blocks[0].GetDabTexture(), nullptr);
    // This type takes no classic texture, so the same name that failed for the pen is not tried
    // and the load succeeds.
    brush.SetType(kBrushBlur);
    EXPECT_TRUE(LoadBrushImages(m_images, brush));
}

TEST_F(BrushImagesLoadTest, UnifiedBlocksLoadTheirTipsAndTextures)
{
    WritePng(m_bitmaps, "t.png", 5, 7, qRgba(255, 0, 0, 255));
    WritePng(m_textures, "paper.png", 8, 8, qRgba(0, 0, 0, 255));
    CBrushInfo brush;
    brush.SetType(kBrushUnified);
    TUnifiedTip& block = brush.m_unified.m_blocks[0];
    // The three tips cover a shape without a file, an image with a file and an image without a
    // name.
    block.GetTipAt(0).SetKind(kTipCircle);
    block.GetTipAt(1).SetKind(kTipBmp);
    block.GetTipAt(1).m_file = u"t.png";
    block.GetTipAt(2).SetKind(kTipBmp);
    block.m_textureFile = u"paper.png";
    EXPECT_TRUE(LoadBrushImagesFull(m_images, brush));
    EXPECT_EQ(block.GetImageCache(), &m_images.m_tips[0]);
    // The nameless image tip in slot 2 counts too, although no file is read for it.
    EXPECT_EQ(m_images.m_tips[0].CountImages(), 3);
    double relative = 0.0;
    EXPECT_EQ(m_images.m_tips[0].GetImage(1, relative)->m_color.m_height, 7);
    EXPECT_TRUE(m_images.m_tips[0].GetImage(2, relative)->m_name.empty());
    EXPECT_EQ(m_images.m_textureSources[0].m_width, 8);
    // Opaque black gives 255, so a texture holds darkness, as the ink of a tip does.
    EXPECT_EQ(m_images.m_textureSources[0].GetPixel(3, 3).m_v, 255);
    EXPECT_NE(block.GetDabTexture(), nullptr);
    // Any other texture extension loads nothing and succeeds.
    block.m_textureFile = u"paper.jpg";
    EXPECT_TRUE(LoadBrushImagesFull(m_images, brush));
    EXPECT_EQ(block.GetDabTexture(), nullptr);
    // The 8 x 8 source of the previous load is replaced by the plain one and does not linger.
    EXPECT_EQ(m_images.m_textureSources[0].m_width, 32);
    // A project tip fails and leaves its slot empty.
    block.GetTipAt(1).m_file = u"layers.kzp";
    EXPECT_FALSE(LoadBrushImages(m_images, brush));
    // Slots 0 and 2 remain. A failing tip here empties its slot, whereas the classic path keeps
    // the former image in slot 0.
    EXPECT_EQ(m_images.m_tips[0].CountImages(), 2);
    // Loading the unified tips on their own still returns true with the same names, so this result
    // does not tell that tip 1 has no image.
    EXPECT_TRUE(LoadUnifiedTipImages(m_images, brush));
}

} // namespace
} // namespace vask
