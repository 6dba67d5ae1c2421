/*
 * Checks the operations that turn a layer's pixels into another form: reduction to fewer bits,
 * erasing by a selection, copying out to a flat image, and the count of memory held. ConvertToMono
 * moves the single ink colour into the layer colour and the alpha into a 1-bit or 8-bit bitmap, or
 * returns false and leaves the layer as it was. Layers are built without a document, and bitmaps
 * are painted directly before each call.
 */
#include "_manga/layer/manga_layer.h"

#include "_manga/image/tile_memory.h"

#include <gtest/gtest.h>

#include <memory>

namespace vask {
namespace {

std::unique_ptr<CMangaLayer> MakeLayer(int32_t kind, int32_t w = 300, int32_t h = 300)
{
    std::unique_ptr<CMangaLayer> layer(new CMangaLayer());
    layer->Init(kind, w, h, nullptr);
    return layer;
}

TEST(LayerConvert, ColourLayersBecomeOneOrEightBit)
{
    std::unique_ptr<CMangaLayer> empty = MakeLayer(4);
    EXPECT_TRUE(empty->ConvertToMono());
    EXPECT_EQ(1, empty->GetKind());
    // With no pixel to take a colour from, the layer colour becomes opaque black.
    EXPECT_EQ(0xFF000000u, empty->GetColor());
    EXPECT_FALSE(empty->m_image1.HasContent());

    std::unique_ptr<CMangaLayer> mono = MakeLayer(4);
    mono->m_image32.SetPixel(3, 4, TPixel32{0xFFFF0000u});
    mono->m_image32.SetPixel(5, 4, TPixel32{0x00FF0000u});
    mono->m_image32.FillRect(128, 128, 128, 128, TPixel32{0xFFFF0000u});
    EXPECT_TRUE(mono->ConvertToMono());
    EXPECT_EQ(1, mono->GetKind());
    EXPECT_EQ(0xFFFF0000u, mono->GetColor());
    EXPECT_EQ(1, mono->m_image1.GetPixel(3, 4).m_v);
    // A pixel with zero alpha is not ink, whatever its colour bits say.
    EXPECT_EQ(0, mono->m_image1.GetPixel(5, 4).m_v);
    EXPECT_EQ(1, mono->m_image1.GetPixel(200, 200).m_v);
    EXPECT_EQ(300, mono->m_image1.m_width);
    EXPECT_EQ(0, GetPresentTileCount(mono->m_image32));

    std::unique_ptr<CMangaLayer> grey = MakeLayer(4);
    grey->m_image32.SetPixel(3, 4, TPixel32{0xFFFF0000u});
    grey->m_image32.SetPixel(7, 4, TPixel32{0x80FF0000u});
    EXPECT_TRUE(grey->ConvertToMono());
    EXPECT_EQ(2, grey->GetKind());
    EXPECT_EQ(0xFFFF0000u, grey->GetColor());
    EXPECT_EQ(255, grey->m_image8.GetPixel(3, 4).m_v);
    // One partly transparent pixel rules out 1 bit, so the alpha becomes the grey value: 0x80 is
    // 128.
    EXPECT_EQ(128, grey->m_image8.GetPixel(7, 4).m_v);
}

TEST(LayerConvert, MixedContentIsLeftAlone)
{
    std::unique_ptr<CMangaLayer> colours = MakeLayer(4);
    colours->m_image32.SetPixel(3, 4, TPixel32{0xFFFF0000u});
    // A second opaque colour cannot be held by the one layer colour, so the conversion is refused.
    colours->m_image32.SetPixel(200, 4, TPixel32{0xFF0000FFu});
    EXPECT_FALSE(colours->ConvertToMono());
    EXPECT_EQ(4, colours->GetKind());
    EXPECT_EQ(0xFF0000FFu, colours->m_image32.GetPixel(200, 4).m_v);

    std::unique_ptr<CMangaLayer> grey = MakeLayer(2);
    grey->m_image8.SetPixel(1, 1, TPixel8{255});
    grey->m_image8.SetPixel(2, 1, TPixel8{128});
    EXPECT_FALSE(grey->ConvertToMono());
    EXPECT_EQ(2, grey->GetKind());

    grey->m_image8.SetPixel(2, 1, TPixel8{0});
    // The filled tile has a value but no memory, and must come out as set bits all the same.
    grey->m_image8.FillTile(1, 1, TPixel8{255});
    EXPECT_TRUE(grey->ConvertToMono());
    EXPECT_EQ(1, grey->GetKind());
    EXPECT_EQ(1, grey->m_image1.GetPixel(1, 1).m_v);
    EXPECT_EQ(1, grey->m_image1.GetPixel(130, 140).m_v);
    EXPECT_EQ(0, grey->m_image1.GetPixel(2, 1).m_v);
    EXPECT_FALSE(MakeLayer(5)->ConvertToMono());
}

TEST(LayerConvert, EraseOutsideBySelectionValue)
{
    CImageTile8 selection(300, 300);
    selection.FillRect(0, 0, 300, 300, TPixel8{255});
    // 127 and 128 sit on either side of the 1-bit threshold: the first erases the pixel and the
    // second keeps it.
    selection.FillRect(0, 0, 10, 10, TPixel8{127});
    selection.FillRect(10, 0, 10, 10, TPixel8{128});
    selection.FillRect(20, 0, 10, 10, TPixel8{0});

    std::unique_ptr<CMangaLayer> mono = MakeLayer(1);
    mono->m_image1.FillRect(0, 0, 300, 300, TPixel1{1});
    mono->EraseOutside(selection);
    EXPECT_EQ(0, mono->m_image1.GetPixel(5, 5).m_v);
    EXPECT_EQ(1, mono->m_image1.GetPixel(15, 5).m_v);
    EXPECT_EQ(1, mono->m_image1.GetPixel(100, 100).m_v);

    std::unique_ptr<CMangaLayer> colour = MakeLayer(4);
    colour->m_image32.FillRect(0, 0, 300, 300, TPixel32{0xC0123456u});
    colour->EraseOutside(selection);
    // The unselected part is subtracted from alpha, not multiplied in: 0xC0 - (255 - 127) = 192 -
    // 128 = 64 = 0x40. Where the selection is 0 the result stops at zero and the colour bits are
    // cleared too.
    EXPECT_EQ(0x40123456u, colour->m_image32.GetPixel(5, 5).m_v);
    EXPECT_EQ(0u, colour->m_image32.GetPixel(25, 5).m_v);
    EXPECT_EQ(0xC0123456u, colour->m_image32.GetPixel(100, 5).m_v);

    std::unique_ptr<CMangaLayer> grey = MakeLayer(2);
    grey->m_image8.FillRect(0, 0, 300, 300, TPixel8{200});
    grey->EraseOutside(selection);
    // Grey values follow the same rule: 200 - 128 = 72.
    EXPECT_EQ(72, grey->m_image8.GetPixel(5, 5).m_v);
    EXPECT_EQ(0, grey->m_image8.GetPixel(25, 5).m_v);

    // An empty selection erases nothing.
    grey->EraseOutside(CImageTile8(300, 300));
    EXPECT_EQ(200, grey->m_image8.GetPixel(100, 100).m_v);
}

TEST(LayerConvert, CopyToImage32PaintsInkOverTheContent)
{
    std::unique_ptr<CMangaLayer> grey = MakeLayer(2);
    CImage32 target(1, 1);
    EXPECT_FALSE(grey->CopyToImage32(target, true));
    grey->m_image8.FillRect(40, 50, 20, 10, TPixel8{255});
    EXPECT_TRUE(grey->CopyToImage32(target, true));
    // With true the copy is cropped to the painted rectangle and the target resized to it; with
    // false it has the size of the whole layer.
    EXPECT_EQ(20, target.m_width);
    EXPECT_EQ(10, target.m_height);
    EXPECT_EQ(0xFF000000u, target.GetPixel(0, 0).m_v);
    EXPECT_TRUE(grey->CopyToImage32(target, false));
    EXPECT_EQ(300, target.m_width);
    EXPECT_EQ(0u, target.GetPixel(0, 0).m_v);
    EXPECT_FALSE(MakeLayer(6)->CopyToImage32(target, false));
}

TEST(LayerConvert, MemoryCountsTilesLevelsBackupsAndBands)
{
    std::unique_ptr<CMangaLayer> layer = MakeLayer(4, 4000, 6000);
    // Init allocates no tiles, so a large layer costs nothing until it is painted.
    EXPECT_EQ(0u, layer->GetMemoryUsage());
    static_assert(std::is_same<decltype(layer->GetMemoryUsage()), uint64_t>::value, "64-bit count");
    for (int32_t i = 0; i < 10; ++i)
        layer->m_image32.SetPixel(i * 128, 0, TPixel32{0xFF000000u});
    EXPECT_EQ(655360u, layer->GetMemoryUsage());

    // Painted all over, the levels too: 1504 + 517 tiles.
    layer->m_image32.PrepareTiles(0, 0, 4000, 6000);
    // The image takes 32 x 47 = 1504 tiles. The levels take 384 + 96 + 24 + 6 + 2 and then one
    // each for levels 6 to 10, which makes 517.
    const uint64_t painted = 1504ull * 65536 + 517ull * 65536;
    for (int32_t n = 1; n <= 10; ++n) {
        CImageTile32& level = *layer->GetLevels32().GetLevel<CImageTile32>(n);
        level.PrepareTiles(0, 0, level.m_width, level.m_height);
    }
    EXPECT_EQ(painted, layer->GetMemoryUsage());
    layer->m_orig32.PrepareTiles(0, 0, 4000, 6000);
    // The backup adds another 1504 tiles: 3525 x 65536 = 231014400.
    EXPECT_EQ(231014400u, layer->GetMemoryUsage());
    layer->m_bandImage32[3].Resize(4000, 128);
    // Bands are flat images, counted as width x 4 bytes x height, not in tiles.
    EXPECT_EQ(231014400u + 4000u * 4u * 128u, layer->GetMemoryUsage());
}

} // namespace
} // namespace vask
