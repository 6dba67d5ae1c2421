/*
 * Checks the halftone view, the 1-bit image m_image1 that an 8-bit layer renders from m_image8
 * through the screen in m_halftone. SetHalftone has to come first, since it fixes the cell and
 * sizes the view. Grey pixels are then written, and one of the update or render calls produces the
 * view with its reduced levels. The tests compare the view with direct Lookup calls or with a
 * second layer, and watch tile presence and edit counters.
 */
#include "_manga/layer/manga_layer.h"

#include "_manga/document/manga_doc.h"
#include "_manga/kernel/halftone_table.h"
#include "_manga/layer/manga_settings.h"
#include "tests/support/rect_print.h"
#include "tests/support/tile_count.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

class LayerHalftone : public ::testing::Test {
protected:
    LayerHalftone() : m_doc(nullptr, nullptr, nullptr, &m_settings) { m_doc.SetSizeValues(1000, 1000); }

    // An 8-bit layer with a 60-line round-dot screen at 600 dpi.
    void MakeScreened(CMangaLayer& layer, int32_t w, int32_t h, int32_t type = 1)
    {
        layer.Init(2, w, h, &m_doc);
        // A result of 1 means the setting was taken; the colour layer further down gets 0.
        EXPECT_EQ(1, layer.SetHalftone(type, 60, true));
    }

    CMangaSettings m_settings;
    CMangaDoc m_doc;
};

TEST_F(LayerHalftone, SettingsOnlyForGreyLayers)
{
    CMangaLayer colour;
    colour.Init(4, 100, 100, &m_doc);
    // A refused call must leave no trace, so both the stored type and the screen's kind are
    // expected to stay 0.
    EXPECT_EQ(0, colour.SetHalftone(1, 60, true));
    EXPECT_EQ(0, colour.GetHalftoneType());
    EXPECT_EQ(0, colour.m_halftone.GetKind());

    CMangaLayer grey;
    grey.Init(2, 300, 200, &m_doc);
    grey.SetHalftone(2, 2, true);
    // The requested 2 lines are raised to 5, which also bounds the cell size.
    EXPECT_EQ(5, grey.GetHalftoneLine());
    EXPECT_EQ(2, grey.m_halftone.GetKind());
    EXPECT_EQ(120, grey.m_halftone.GetCellWidth()); // 600 / 5
    EXPECT_EQ(300, grey.m_image1.m_width);
    // Level 1 of the view has half its size, 200 / 2 = 100 rows, and holds 8-bit coverage although
    // the view itself has 1 bit.
    EXPECT_EQ(100, grey.GetLevels1().GetLevel<CImageTile8>(1)->m_height);

    CMangaLayer alone; // without a document: 600 dpi
    alone.Init(2, 10, 10, nullptr);
    alone.SetHalftone(1, 60, true);
    // For type 1 the line count does not divide straight into the cell: 600 / 60 is 10, while the
    // side is 7, which agrees with 10 divided by the square root of 2, 7.07.
    EXPECT_EQ(7, alone.m_halftone.GetCellWidth());
}

TEST_F(LayerHalftone, TypeZeroLeavesTheViewEmpty)
{
    CMangaLayer layer;
    MakeScreened(layer, 300, 300);
    // Middle grey would leave ink under a real screen, so the empty view at the end is due to type
    // 0 and not to blank pixels.
    layer.m_image8.FillRect(0, 0, 300, 300, TPixel8{128});
    layer.SetHalftone(0, 60, true);
    EXPECT_EQ(0, layer.m_halftone.GetKind());
    layer.UpdateHalftone();
    EXPECT_FALSE(layer.m_image1.HasContent());
}

TEST_F(LayerHalftone, ExtremesAndAbsentTiles)
{
    CMangaLayer layer;
    // A width of 384 gives three tiles in one row: the first becomes full ink, the second stays
    // absent and the third gets middle grey.
    MakeScreened(layer, 384, 128);
    layer.m_image8.FillRect(0, 0, 128, 128, TPixel8{255});
    layer.m_image8.SetPixel(200, 5, TPixel8{0}); // creates nothing
    layer.m_image8.FillTile(2, 0, TPixel8{128});
    const TRect rendered = layer.RebuildHalftone();
    // The returned rectangle includes the absent middle tile: it tells what was processed, not
    // where ink was found.
    EXPECT_EQ(TRect(0, 0, 384, 128), rendered);
    for (int32_t y = 0; y < 128; ++y)
        for (int32_t x = 0; x < 128; ++x)
            ASSERT_EQ(1, layer.m_image1.GetPixel(x, y).m_v);
    // An absent source tile must not cause a view tile to be allocated, which keeps blank areas
    // free of memory.
    EXPECT_EQ(nullptr, layer.m_image1.m_tiles[1]);
    ASSERT_NE(nullptr, layer.m_image1.m_tiles[2]);
    for (int32_t y = 0; y < 128; ++y)
        for (int32_t x = 256; x < 384; ++x)
            ASSERT_EQ(layer.m_halftone.Lookup(x, y, 128), layer.m_image1.GetPixel(x, y).m_v) << x << "," << y;
    // Level 1 of the view: the coverage of each 2 x 2 block.
    EXPECT_EQ(255, layer.GetLevels1().GetLevel<CImageTile8>(1)->GetPixel(10, 10).m_v);
    // Pixel 100 of level 1 stands for view pixels 200 and 201, which lie in the absent tile, so
    // the coverage is 0.
    EXPECT_EQ(0, layer.GetLevels1().GetLevel<CImageTile8>(1)->GetPixel(100, 10).m_v);

    // Grey 0 over a present tile inks nothing.
    layer.m_image8.FillRect(0, 0, 128, 128, TPixel8{0});
    // Writing 1 and then 0 leaves a tile that exists but holds only zeros. That is a different
    // case from an absent tile, and the assertion below makes sure it was really reached.
    layer.m_image8.SetPixel(0, 0, TPixel8{1});
    layer.m_image8.SetPixel(0, 0, TPixel8{0});
    ASSERT_NE(nullptr, layer.m_image8.m_tiles[0]);
    layer.UpdateHalftoneRect(TRect(0, 0, 128, 128));
    // Tile 0 loses its old ink, while the third tile, outside the updated rectangle, keeps its
    // pattern.
    EXPECT_EQ(TRect(256, 0, 128, 128), layer.m_image1.GetContentBounds());
}

// With a cell side that divides the offsets' tile steps (8 pixels: 53 lines
// of dots or 75 lines at 600 dpi), a layer at a negative offset shows the
// same screen at the same document position as a layer at offset 0.
TEST_F(LayerHalftone, TheScreenIsAnchoredToTheDocument)
{
    struct TCase {
        int32_t type, lines, ofsX, ofsY;
    };
    // Both offsets, -128 and -64, are multiples of the 8-pixel cell. The line counts differ
    // because type 1 needs 53 lines for the cell that types 2 and 3 reach with 600 / 75.
    const TCase cases[] = {{1, 53, -128, -128}, {2, 75, -128, -64}, {3, 75, -128, -64}};
    for (const TCase& c : cases) {
        CMangaLayer atZero;
        atZero.Init(2, 512, 512, &m_doc);
        atZero.SetHalftone(c.type, c.lines, true);
        ASSERT_EQ(8, atZero.m_halftone.GetCellWidth());
        CMangaLayer shifted;
        // Subtracting the negative offset enlarges the layer, for instance to 512 + 128 = 640
        // columns, so it covers the same page plus a strip to the left and above.
        shifted.Init(2, 512 - c.ofsX, 512 - c.ofsY, &m_doc);
        shifted.SetHalftone(c.type, c.lines, true);
        // The offset has to be set before UpdateHalftone, because the screen is looked up at
        // document positions, which depend on it.
        shifted.SetOfs(c.ofsX, c.ofsY);
        for (int32_t y = 0; y < shifted.GetHeight(); ++y) {
            for (int32_t x = 0; x < shifted.GetWidth(); ++x) {
                // Since 7 is odd, 256 neighbouring columns run through each grey value once, so
                // the comparison covers the screen's whole range of thresholds.
                const TPixel8 v{static_cast<uint8_t>((x * 7 + y * 3) & 255)};
                shifted.m_image8.SetPixel(x, y, v);
                // The same value goes to the same document position in both layers. In the strip
                // outside the page the coordinates turn negative, x 0 giving -128, and the loop
                // relies on SetPixel ignoring them.
                atZero.m_image8.SetPixel(x + c.ofsX, y + c.ofsY, v);
            }
        }
        atZero.UpdateHalftone();
        shifted.UpdateHalftone();
        for (int32_t y = 0; y < 512; ++y)
            for (int32_t x = 0; x < 512; ++x)
                ASSERT_EQ(atZero.m_image1.GetPixel(x, y).m_v, shifted.m_image1.GetPixel(x - c.ofsX, y - c.ofsY).m_v)
                    << c.type << " " << x << "," << y;
        // Document positions left of and above the page follow the same screen.
        for (int32_t y = 0; y < -c.ofsY; ++y)
            for (int32_t x = 0; x < -c.ofsX; x += 3)
                ASSERT_EQ(shifted.m_halftone.Lookup(x + c.ofsX, y + c.ofsY, shifted.m_image8.GetPixel(x, y).m_v),
                          shifted.m_image1.GetPixel(x, y).m_v);
    }
}

TEST_F(LayerHalftone, RenderingReadsSourceTilesThroughTheCounter)
{
    CMangaLayer layer;
    MakeScreened(layer, 128, 128);
    layer.m_image8.SetPixel(5, 5, TPixel8{100});
    const uint32_t before = layer.m_image8.m_revisions[0].m_edit;
    const uint32_t viewBefore = layer.m_image1.m_revisions[0].m_edit;
    layer.RenderHalftoneRect(0, 0, 128, 128);
    // The rise by exactly one means that the renderer fetches the source tile once through the
    // counting access, not once per row or pixel. Code that compares source revisions has to
    // expect a change from rendering alone.
    EXPECT_EQ(before + 1, layer.m_image8.m_revisions[0].m_edit);
    EXPECT_GT(layer.m_image1.m_revisions[0].m_edit, viewBefore);
}

TEST_F(LayerHalftone, CacheUpdateRendersTheView)
{
    CMangaLayer layer;
    MakeScreened(layer, 256, 256);
    layer.m_image8.FillRect(0, 0, 256, 256, TPixel8{255});
    layer.UpdateCache(false);
    // No halftone call was made after the fill, so the ink found here comes from UpdateCache
    // itself.
    EXPECT_EQ(TRect(0, 0, 256, 256), layer.m_image1.GetContentBounds());
    layer.RefreshHalftone(); // resets the view
    EXPECT_FALSE(layer.m_image1.HasContent());
}

} // namespace
} // namespace vask
