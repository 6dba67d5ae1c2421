/*
 * Checks which images of a CStrokeBuffer keep their pixels through resizing and clearing, and how
 * present tiles add up to its memory usage. PaintEverything sizes a buffer and leaves a non-zero
 * pixel in its images, so a later HasContent tells what a call has dropped. The images fall into
 * four groups that live by different rules: the working images, the edge pair, the liquify pair
 * and the layer-sized blur images.
 */
#include "_manga/brush/stroke_buffer.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace vask {
namespace {

const TPixel64 kSomeDisplacement = {100, 200, 0, 0};

// An absent tile is a null entry in m_tiles, so this counts allocated tiles and not painted
// pixels.
int32_t CountTiles(const CImageTile8& image)
{
    int32_t count = 0;
    for (int32_t n = 0; n < image.m_tileCount; ++n)
        count += image.m_tiles[n] != nullptr ? 1 : 0;
    return count;
}

// True only when both images hold something. A false result may still leave one of them filled, so
// the tests that expect the pair to be gone look at each image instead.
bool HasLiquify(const CStrokeBuffer& buffer)
{
    return buffer.m_liquify64.HasContent() && buffer.m_liquifyBase64.HasContent();
}

// A 512 x 512 buffer with 300 x 200 blur images, something painted into
// every image.
void PaintEverything(CStrokeBuffer& buffer)
{
    // Sizes come first: the images of a new buffer are 0 pixels wide and have no pixel to set.
    buffer.Resize(512, 512);
    buffer.ResizeLayerImages(300, 200);
    buffer.m_coverage8.SetPixel(1, 1, TPixel8{9});
    buffer.m_color32.SetPixel(1, 1, TPixel32{0xFF112233u});
    buffer.m_edgeOuter8.SetPixel(2, 2, TPixel8{5});
    buffer.m_edgeInner8.SetPixel(2, 2, TPixel8{6});
    buffer.m_liquify64.SetPixel(3, 3, kSomeDisplacement);
    buffer.m_liquifyBase64.SetPixel(3, 3, kSomeDisplacement);
    for (CImageTile16& image : buffer.m_coverage16)
        image.SetPixel(4, 4, TPixel16{7});
    for (CImageTile64& image : buffer.m_color64)
        image.SetPixel(4, 4, TPixel64{1, 2, 3, 4});
    buffer.m_unified1.SetPixel(5, 5, TPixel1{1});
    buffer.m_unified8.SetPixel(5, 5, TPixel8{1});
    buffer.m_unified16.SetPixel(5, 5, TPixel16{1});
    buffer.m_unified32.SetPixel(5, 5, TPixel32{0xFF000001u});
    buffer.m_unified64.SetPixel(5, 5, TPixel64{1, 1, 1, 0xFFFF});
    buffer.m_blur64.SetPixel(6, 6, TPixel64{1, 1, 1, 0xFFFF});
    buffer.m_blur32.SetPixel(6, 6, TPixel32{0xFF000001u});
    buffer.m_blur8.SetPixel(6, 6, TPixel8{1});
}

// The edge pair, the liquify pair and the blur images are left out on purpose, as they may outlive
// the working images.
bool WorkImagesEmpty(const CStrokeBuffer& buffer)
{
    bool empty = !buffer.m_coverage8.HasContent() && !buffer.m_color32.HasContent() &&
                 !buffer.m_unified1.HasContent() && !buffer.m_unified8.HasContent() &&
                 !buffer.m_unified16.HasContent() && !buffer.m_unified32.HasContent() &&
                 !buffer.m_unified64.HasContent();
    for (const CImageTile16& image : buffer.m_coverage16)
        empty = empty && !image.HasContent();
    for (const CImageTile64& image : buffer.m_color64)
        empty = empty && !image.HasContent();
    return empty;
}

TEST(StrokeBufferTest, MemoryCountsPresentTilesByDepth)
{
    CStrokeBuffer buffer;
    EXPECT_EQ(buffer.GetMemoryUsage(), 0u);
    buffer.Resize(1024, 1024);
    buffer.ResizeLayerImages(256, 256);
    // Sizing alone allocates no tile, so the usage is still zero.
    EXPECT_EQ(buffer.GetMemoryUsage(), 0u);
    const uint64_t before = buffer.GetMemoryUsage();
    buffer.m_coverage8.SetPixel(10, 10, TPixel8{1});
    buffer.m_coverage8.SetPixel(300, 10, TPixel8{1});
    buffer.m_coverage16[0].SetPixel(10, 10, TPixel16{1});
    buffer.m_coverage16[2].SetPixel(10, 600, TPixel16{1});
    EXPECT_EQ(CountTiles(buffer.m_coverage8), 2);
    // Two 8-bit tiles of 16384 bytes and two 16-bit tiles of 32768 make 32768 + 65536 = 98304. The
    // paired pixels lie far enough apart to fall in separate tiles.
    EXPECT_EQ(buffer.GetMemoryUsage() - before, 98304u);
    buffer.m_blur64.SetPixel(0, 0, TPixel64{1, 1, 1, 0xFFFF});
    buffer.m_unified1.SetPixel(0, 0, TPixel1{1});
    // The same 16384 pixels per tile take 8 bytes each at 64 bits, 131072 in all, and an eighth of
    // a byte each at 1 bit, 2048 in all.
    EXPECT_EQ(buffer.GetMemoryUsage() - before, 98304u + 131072u + 2048u);
}

// 21 images of up to 10000 x 10000 pixels pass 4 GiB.
static_assert(std::is_same<decltype(CStrokeBuffer().GetMemoryUsage()), uint64_t>::value,
              "memory usage is counted in 64 bits");

TEST(StrokeBufferTest, ResizeKeepsLiquifyOnlyAtTheSameSize)
{
    CStrokeBuffer buffer;
    PaintEverything(buffer);
    buffer.Resize(512, 512);
    EXPECT_TRUE(WorkImagesEmpty(buffer));
    EXPECT_FALSE(buffer.m_edgeOuter8.HasContent());
    EXPECT_FALSE(buffer.m_edgeInner8.HasContent());
    EXPECT_TRUE(HasLiquify(buffer));
    EXPECT_EQ(buffer.m_liquify64.GetPixel(3, 3).m_g, 200);
    // The layer-sized blur images are not the document's to size.
    EXPECT_TRUE(buffer.m_blur8.HasContent());

    // A new width alone is enough to drop the liquify pair.
    buffer.Resize(640, 512);
    EXPECT_FALSE(buffer.m_liquify64.HasContent());
    EXPECT_FALSE(buffer.m_liquifyBase64.HasContent());
    EXPECT_EQ(buffer.m_liquify64.m_width, 640);
    EXPECT_EQ(buffer.m_coverage8.m_width, 640);
    EXPECT_EQ(buffer.m_blur8.m_width, 300);
}

TEST(StrokeBufferTest, ClearLeavesWhatItIsNotAskedToEmpty)
{
    CStrokeBuffer buffer;
    PaintEverything(buffer);
    // The first flag asks for the edge pair, the second for the liquify pair; the working images
    // go whatever the flags.
    buffer.Clear(false, false);
    EXPECT_TRUE(WorkImagesEmpty(buffer));
    EXPECT_EQ(buffer.m_edgeOuter8.GetPixel(2, 2).m_v, 5);
    EXPECT_EQ(buffer.m_edgeInner8.GetPixel(2, 2).m_v, 6);
    EXPECT_TRUE(HasLiquify(buffer));
    EXPECT_TRUE(buffer.m_blur64.HasContent() && buffer.m_blur32.HasContent() && buffer.m_blur8.HasContent());
    EXPECT_EQ(buffer.m_coverage8.m_width, 512);

    buffer.Clear(true, false);
    EXPECT_FALSE(buffer.m_edgeOuter8.HasContent() || buffer.m_edgeInner8.HasContent());
    EXPECT_TRUE(HasLiquify(buffer));
    buffer.Clear(false, true);
    EXPECT_FALSE(buffer.m_liquify64.HasContent() || buffer.m_liquifyBase64.HasContent());

    buffer.ClearLayerImages();
    EXPECT_FALSE(buffer.m_blur64.HasContent() || buffer.m_blur32.HasContent() || buffer.m_blur8.HasContent());
    EXPECT_EQ(buffer.m_blur8.m_width, 300);
    // The calls above have together emptied all four groups. Zero usage shows that clearing
    // releases the tiles and does not just zero them.
    EXPECT_EQ(buffer.GetMemoryUsage(), 0u);
}

TEST(StrokeBufferTest, ImagesReadZeroEverywhere)
{
    CStrokeBuffer buffer;
    EXPECT_EQ(buffer.m_coverage8.m_width, 0);
    EXPECT_EQ(buffer.m_color64[3].m_tileCount, 0);
    PaintEverything(buffer);
    buffer.ClearEdgePair();
    EXPECT_FALSE(buffer.m_edgeOuter8.HasContent() || buffer.m_edgeInner8.HasContent());
    EXPECT_TRUE(buffer.m_coverage8.HasContent());
    buffer.ResizeLayerImages(100, 100);
    // Pixel (6, 6) still lies inside 100 x 100, so the zero comes from dropped content and not
    // from reading outside the image.
    EXPECT_EQ(buffer.m_blur32.GetPixel(6, 6).m_v, 0u);
    EXPECT_EQ(buffer.m_blur32.m_height, 100);
}

} // namespace
} // namespace vask
