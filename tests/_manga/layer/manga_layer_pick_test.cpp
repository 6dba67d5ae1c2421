/*
 * Checks the colour PickColor reports for a document point, by layer kind. The fourth argument is
 * a radius, so 1 reads a 3 x 3 square, and the last one says whether a transparent result is
 * allowed. Grey and 1-bit values are ink and come back inverted, colour kinds give a mean weighted
 * by alpha, and folders have no pixels to read. The layers have no document, which picking does
 * not need here.
 */
#include "_manga/layer/manga_layer.h"

#include <gtest/gtest.h>

#include <memory>

namespace vask {
namespace {

// Returns a new layer that the caller owns; the tests put it straight into a unique_ptr.
CMangaLayer* MakePickLayer(int32_t kind)
{
    CMangaLayer* layer = new CMangaLayer();
    layer->Init(kind, 256, 256, nullptr);
    return layer;
}

TEST(LayerPick, GreyValuesGiveInkColours)
{
    std::unique_ptr<CMangaLayer> layer(MakePickLayer(2));
    layer->m_image8.SetPixel(10, 10, TPixel8{255});
    for (bool transparent : {false, true}) {
        // Starts at a value that none of the checks expect, so a call that leaves it untouched
        // fails.
        uint32_t color = 1;
        EXPECT_TRUE(layer->PickColor(10, 10, color, 0, transparent));
        // With transparency allowed the alpha is 0 for full ink and for blank paper alike; just
        // the colour part tells black from white.
        EXPECT_EQ(transparent ? 0x00000000u : 0xFF000000u, color);
        EXPECT_TRUE(layer->PickColor(11, 10, color, 0, transparent));
        EXPECT_EQ(transparent ? 0x00FFFFFFu : 0xFFFFFFFFu, color);
    }
    uint32_t color = 0;
    // Mean of nine values, one of them 255: 28.
    EXPECT_TRUE(layer->PickColor(11, 11, color, 1, false));
    // 255 / 9 is 28.3, cut to 28, and inverting gives 227, so the expected colour is 0xFFE3E3E3.
    EXPECT_EQ(0xFF000000u | (255u - 28u) * 0x010101u, color);
}

TEST(LayerPick, OneBitNeedsASetPixelInTheSquare)
{
    std::unique_ptr<CMangaLayer> layer(MakePickLayer(1));
    layer->m_image1.SetPixel(20, 20, TPixel1{1});
    uint32_t color = 0;
    // The square around x 21 reaches from 20 to 22 and contains the one set pixel. A single hit
    // gives full black; there is no averaging as with grey values.
    EXPECT_TRUE(layer->PickColor(21, 20, color, 1, false));
    EXPECT_EQ(0xFF000000u, color);
    EXPECT_TRUE(layer->PickColor(21, 20, color, 0, false));
    EXPECT_EQ(0xFFFFFFFFu, color);
    EXPECT_TRUE(layer->PickColor(21, 20, color, 0, true));
    EXPECT_EQ(0u, color);
}

TEST(LayerPick, ColourMeanIsWeightedByAlpha)
{
    for (int32_t kind : {4, 5}) {
        std::unique_ptr<CMangaLayer> layer(MakePickLayer(kind));
        // A 3 x 3 square: the left column and the middle one opaque red
        // (6 of 9), the right column transparent green.
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 0; x < 3; ++x) {
                // The green has alpha 0, so it must not show in the result. A plain mean would
                // give red 170 and green 85 instead of pure red.
                const TPixel32 p{x < 2 ? 0xFFFF0000u : 0x0000FF00u};
                if (kind == 4)
                    layer->m_image32.SetPixel(49 + x, 49 + y, p);
                else
                    layer->m_image64.SetPixel(49 + x, 49 + y, ToPixel64(p));
            }
        uint32_t color = 0;
        EXPECT_TRUE(layer->PickColor(50, 50, color, 1, true)) << kind;
        // The alpha is the mean over all nine pixels, 6 x 255 / 9 = 170 or 0xAA, while the red
        // stays 255 because only the opaque pixels count for it.
        EXPECT_EQ(0xAAFF0000u, color) << kind;
        EXPECT_TRUE(layer->PickColor(50, 50, color, 1, false)) << kind;
        EXPECT_EQ(0xFFFF0000u, color) << kind;
        // Outside the bitmap nothing is found unless transparency is allowed.
        EXPECT_FALSE(layer->PickColor(-5, 0, color, 0, false)) << kind;
        // A failed pick still writes its output, setting it to opaque white, so a caller cannot
        // count on its old value surviving.
        EXPECT_EQ(0xFFFFFFFFu, color);
        EXPECT_TRUE(layer->PickColor(-5, 0, color, 0, true)) << kind;
        EXPECT_EQ(0u, color);
    }
}

TEST(LayerPick, OffsetsMapDocumentPointsAndFoldersReadNothing)
{
    std::unique_ptr<CMangaLayer> layer(MakePickLayer(4));
    layer->m_image32.SetPixel(128, 128, TPixel32{0xFF0000FFu});
    // After this, document point (0, 0) is bitmap pixel (128, 128), the one painted above.
    layer->SetOfs(-128, -128);
    uint32_t color = 0;
    EXPECT_TRUE(layer->PickColor(0, 0, color, 0, false));
    EXPECT_EQ(0xFF0000FFu, color);

    std::unique_ptr<CMangaLayer> folder(MakePickLayer(6));
    // For a folder the result equals the flag: nothing is found, and that counts as success only
    // when transparency is allowed.
    for (bool transparent : {false, true})
        EXPECT_EQ(transparent, folder->PickColor(0, 0, color, 2, transparent));
}

} // namespace
} // namespace vask
