/*
 * Exercises the backup that a layer keeps beside its image, and the displacement that redraws the
 * image from it. A backup tile counts as marked when it has memory or a non-zero tile value;
 * swapping and copying work on whole marked tiles. ApplyDisplacement first saves the listed tiles,
 * then lets each pixel in the document rectangle read the backup at its own position plus the
 * field's displacement. Later calls with an empty list therefore start again from the same saved
 * state, not from the last result. Displacements are in 1/65536 of a pixel.
 */
#include "_manga/layer/manga_layer.h"

#include "_manga/layer/liquify_tiles.h"
#include "_manga/layer/marked_tiles.h"
#include "_manga/resample/sampler.h"
#include "tests/support/rect_print.h"

#include <gtest/gtest.h>

#include <vector>

namespace vask {
namespace {

const TPixel32 kBackupRed{0xFFFF0000u};
const TPixel32 kBackupBlue{0xFF0000FFu};

// A field of one displacement everywhere inside rect.
void FillField(CImageTile64& field, const TRect& rect, int32_t dx, int32_t dy)
{
    field.FillRect(rect.x, rect.y, rect.w, rect.h, MakeDisplacement(dx, dy));
}

// The backup rectangles of every tile of a w x h layer.
std::vector<TRect> AllTiles(int32_t w, int32_t h)
{
    // Rectangles keep their full 128 x 128 size at the right and bottom edge, so a 300 x 200 layer
    // gives 3 x 2 of them, reaching past the layer.
    std::vector<TRect> rects;
    for (int32_t y = 0; y < h; y += 128)
        for (int32_t x = 0; x < w; x += 128)
            rects.push_back(TRect(x, y, 128, 128));
    return rects;
}

// A colour layer with a distinct pixel in every column and row.
void PaintRamp(CImageTile32& image)
{
    // The column starts at bit 8 and the row fills the low byte, so a result pixel tells which
    // source pixel it was read from. Values are unique while the row stays below 256.
    for (int32_t y = 0; y < image.m_height; ++y)
        for (int32_t x = 0; x < image.m_width; ++x)
            image.SetPixel(x, y, TPixel32{0xFF000000u | static_cast<uint32_t>(x << 8 | y)});
}

TEST(LayerBackup, SwapAndCopyTouchOnlyMarkedTiles)
{
    CImageTile32 bitmap(300, 300);
    CImageTile32 saved(300, 300);
    bitmap.SetPixel(10, 10, kBackupRed);   // tile (0, 0), unmarked
    bitmap.SetPixel(140, 10, kBackupRed);  // tile (1, 0), marked by a pixel
    saved.SetPixel(150, 20, kBackupBlue);
    saved.FillTile(0, 1, kBackupBlue);     // tile (0, 1): absent but marked
    SwapMarkedTiles(bitmap, saved);
    EXPECT_EQ(bitmap.GetPixel(10, 10).m_v, kBackupRed.m_v);
    EXPECT_EQ(bitmap.GetPixel(150, 20).m_v, kBackupBlue.m_v);
    // The whole tile changes places, not just its painted pixels: the red dot leaves although the
    // saved tile was empty at that position.
    EXPECT_EQ(bitmap.GetPixel(140, 10).m_v, 0u);
    EXPECT_EQ(saved.GetPixel(140, 10).m_v, kBackupRed.m_v);
    EXPECT_EQ(bitmap.GetPixel(5, 200).m_v, kBackupBlue.m_v);
    EXPECT_EQ(saved.GetPixel(5, 200).m_v, 0u);
    // The bitmap had nothing at tile (0, 1), so the saved side now holds only zeros there. It must
    // still own memory, or the tile would lose its mark and the second swap could not bring the
    // blue back.
    EXPECT_NE(saved.m_tiles[3], nullptr);
    EXPECT_EQ(saved.m_tiles[0], nullptr);
    SwapMarkedTiles(bitmap, saved);
    EXPECT_EQ(bitmap.GetPixel(140, 10).m_v, kBackupRed.m_v);
    EXPECT_EQ(bitmap.GetPixel(150, 20).m_v, 0u);
    EXPECT_EQ(saved.GetPixel(150, 20).m_v, kBackupBlue.m_v);
    EXPECT_EQ(bitmap.GetPixel(5, 200).m_v, 0u);
    EXPECT_EQ(saved.GetPixel(5, 200).m_v, kBackupBlue.m_v);

    // Copying replaces the whole marked tile too, so the red dot at (140, 10) is overwritten by
    // the saved tile's zero, while unmarked tile (0, 0) keeps its own.
    CopyMarkedTiles(bitmap, saved);
    EXPECT_EQ(bitmap.GetPixel(10, 10).m_v, kBackupRed.m_v);
    EXPECT_EQ(bitmap.GetPixel(140, 10).m_v, 0u);
    EXPECT_EQ(bitmap.GetPixel(150, 20).m_v, kBackupBlue.m_v);

    // An empty saved set changes nothing; 1 and 64 bits alike.
    CImageTile1 bits(200, 200);
    CImageTile1 noBits(200, 200);
    // A tile value of zero without memory is no mark.
    noBits.Fill(TPixel1{0});
    bits.SetPixel(3, 3, TPixel1{1});
    SwapMarkedTiles(bits, noBits);
    EXPECT_EQ(bits.GetPixel(3, 3).m_v, 1);
    EXPECT_EQ(noBits.m_tiles[0], nullptr);
    CImageTile64 deep(200, 200);
    CImageTile64 deepSaved(200, 200);
    // A mark test that looked at the low half of the pixel alone would miss this tile.
    deepSaved.FillTile(1, 1, MakeDisplacement(0, 1)); // only the high 32 bits are set
    SwapMarkedTiles(deep, deepSaved);
    EXPECT_EQ(deep.GetPixel(150, 150).m_r, 1);
    EXPECT_EQ(deep.m_tiles[0], nullptr);
}

TEST(LayerBackup, DisplacementResamplesFromTheBackup)
{
    CMangaLayer layer;
    layer.Init(4, 300, 200, nullptr);
    PaintRamp(layer.m_image32);
    CImageTile64 field(300, 200);
    const TRect all(0, 0, 300, 200);

    // A field without tiles gives the backed-up state back.
    layer.ApplyDisplacement(AllTiles(300, 200), field, 1, all);
    EXPECT_EQ(layer.m_image32.GetPixel(299, 199).m_v, 0xFF000000u | (299u << 8 | 199u));
    layer.m_image32.FillRect(0, 0, 300, 200, kBackupRed);
    // No tiles are listed, so the backup of the first call stays as it was and the red painted
    // since then is replaced by the ramp.
    layer.ApplyDisplacement({}, field, 2, all);
    EXPECT_EQ(layer.m_image32.GetPixel(17, 33).m_v, 0xFF000000u | (17u << 8 | 33u));

    // -0.5 px with nearest floors to the left pixel; outside the layer reads 0.
    FillField(field, TRect(10, 10, 1, 1), -32768, 0);
    FillField(field, TRect(20, 10, 1, 1), -21 * 65536, 0);
    FillField(field, TRect(30, 10, 1, 1), 0, 65536 * 2);
    layer.ApplyDisplacement({}, field, 0, TRect(0, 0, 128, 128));
    // 10 - 0.5 = 9.5 floors to column 9. In the next check 20 - 21 = -1 lies outside the layer,
    // and the third reads row 10 + 2 = 12.
    EXPECT_EQ(layer.m_image32.GetPixel(10, 10).m_v, 0xFF000000u | (9u << 8 | 10u));
    EXPECT_EQ(layer.m_image32.GetPixel(20, 10).m_v, 0u);
    EXPECT_EQ(layer.m_image32.GetPixel(30, 10).m_v, 0xFF000000u | (30u << 8 | 12u));
    EXPECT_EQ(layer.m_image32.GetPixel(11, 10).m_v, 0xFF000000u | (11u << 8 | 10u));
    // Tiles outside the document rectangle are left alone.
    layer.m_image32.SetPixel(200, 10, kBackupRed);
    layer.ApplyDisplacement({}, field, 0, TRect(0, 0, 128, 128));
    EXPECT_EQ(layer.m_image32.GetPixel(200, 10).m_v, kBackupRed.m_v);
}

TEST(LayerBackup, BilinearDisplacementReadsAsTheTiledSampler)
{
    CMangaLayer layer;
    layer.Init(4, 300, 260, nullptr);
    PaintRamp(layer.m_image32);
    // The sampler has to take the tile's value here, since there is no pixel memory to read.
    layer.m_image32.FillTile(1, 1, kBackupBlue); // an absent tile of its own value
    CImageTile64 field(300, 260);
    // Horizontal shifts reach about 3 pixels and vertical ones about 21, in both directions, so
    // samples cross tile borders and leave the layer on its sides.
    for (int32_t y = 0; y < 260; ++y)
        for (int32_t x = 0; x < 300; ++x)
            field.SetPixel(x, y, MakeDisplacement((x * 7919 + y * 104729) % 400000 - 200000, (x * 31 - y * 57) * 97));
    layer.ApplyDisplacement(AllTiles(300, 260), field, 1, TRect(0, 0, 300, 260));
    // Mismatches are counted and checked once, so a broken kernel gives one failure instead of up
    // to 78000.
    int32_t mismatches = 0;
    for (int32_t y = 0; y < 260; ++y) {
        for (int32_t x = 0; x < 300; ++x) {
            int32_t dx = 0;
            int32_t dy = 0;
            SplitDisplacement(field.GetPixel(x, y), dx, dy);
            TPixel32 expected;
            SampleBilinear(layer.m_orig32, x * 65536 + dx, y * 65536 + dy, &expected);
            mismatches += layer.m_image32.GetPixel(x, y).m_v != expected.m_v ? 1 : 0;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(LayerBackup, OneBitLayersAlwaysTakeTheNearestPixel)
{
    CMangaLayer layer;
    layer.Init(1, 200, 200, nullptr);
    layer.m_image1.SetPixel(9, 10, TPixel1{1});
    CImageTile64 field(200, 200);
    FillField(field, TRect(10, 10, 1, 1), -32768, 0);
    // -98304 is -1.5 pixels: 11 - 1.5 = 9.5, which floors to the same dot at column 9 that (10,
    // 10) reads. Mode 1 would blend on deeper layers, as the 16-bit case below shows.
    FillField(field, TRect(11, 10, 1, 1), -98304, 0);
    layer.ApplyDisplacement({TRect(0, 0, 128, 128)}, field, 1, TRect(0, 0, 200, 200));
    EXPECT_EQ(layer.m_image1.GetPixel(10, 10).m_v, 1);
    EXPECT_EQ(layer.m_image1.GetPixel(11, 10).m_v, 1);
    EXPECT_EQ(layer.m_image1.GetPixel(9, 10).m_v, 1);
    EXPECT_EQ(layer.m_image1.GetPixel(12, 10).m_v, 0);
}

TEST(LayerBackup, GreyLayersOfSixteenBitsAreDisplacedToo)
{
    CMangaLayer layer;
    layer.Init(3, 200, 200, nullptr);
    layer.m_image16.SetPixel(50, 50, TPixel16{1000});
    layer.m_image16.SetPixel(51, 50, TPixel16{3000});
    CImageTile64 field(200, 200);
    // Half a pixel to the right lies midway between 1000 and 3000, so about 2000 is expected; the
    // margins leave room for rounding.
    FillField(field, TRect(50, 50, 1, 1), 32768, 0);
    layer.ApplyDisplacement({TRect(0, 0, 128, 128)}, field, 1, TRect(0, 0, 200, 200));
    const uint16_t mid = layer.m_image16.GetPixel(50, 50).m_v;
    EXPECT_GT(mid, 1900);
    EXPECT_LT(mid, 2100);
    EXPECT_NEAR(layer.m_image16.GetPixel(51, 50).m_v, 3000, 1); // the sampler's own rounding
}

TEST(LayerBackup, OffsetsOffTheTileGridReadTheFieldAtEachPixel)
{
    CMangaLayer layer;
    layer.Init(4, 300, 200, nullptr);
    // With this offset the layer's tiles straddle those of the field, which is laid out in
    // document coordinates, so one layer tile needs values from several field tiles.
    layer.SetOfs(-50, -3);
    PaintRamp(layer.m_image32);
    CImageTile64 field(300, 200);
    // Document x 100..109 pull from one pixel to the right.
    FillField(field, TRect(100, 0, 10, 200), 65536, 0);
    layer.ApplyDisplacement(AllTiles(300, 200), field, 0, TRect(0, 0, 250, 197));
    // Layer x = document x + 50.
    EXPECT_EQ(layer.m_image32.GetPixel(149, 40).m_v, 0xFF000000u | (149u << 8 | 40u));
    // Layer column 150 is document column 100, the first one displaced, and reads column 151.
    // Column 159 is the last, and 160 reads itself again.
    EXPECT_EQ(layer.m_image32.GetPixel(150, 40).m_v, 0xFF000000u | (151u << 8 | 40u));
    EXPECT_EQ(layer.m_image32.GetPixel(159, 40).m_v, 0xFF000000u | (160u << 8 | 40u));
    EXPECT_EQ(layer.m_image32.GetPixel(160, 40).m_v, 0xFF000000u | (160u << 8 | 40u));
}

TEST(LayerBackup, RestoreSwapAndMarkFollowTheBackupTiles)
{
    CMangaLayer layer;
    layer.Init(2, 300, 300, nullptr);
    layer.m_image8.SetPixel(10, 10, TPixel8{200});
    layer.m_image8.SetPixel(140, 10, TPixel8{100});
    layer.m_orig8.FillTile(1, 0, TPixel8{7});
    layer.m_orig8.SetPixel(20, 20, TPixel8{50});
    // Restoring goes by this region, not by the marks, so tile (0, 0) loses the dot at (10, 10)
    // that the backup does not have.
    layer.m_origDirty.AddRect(TRect(0, 0, 256, 128));
    layer.RestoreFromBackup();
    EXPECT_EQ(layer.m_image8.GetPixel(10, 10).m_v, 0);
    EXPECT_EQ(layer.m_image8.GetPixel(20, 20).m_v, 50);
    // A backup tile held as a value is restored as a value, and the image's own tile memory is
    // given up.
    EXPECT_EQ(layer.m_image8.m_tiles[1], nullptr);
    EXPECT_EQ(layer.m_image8.m_uniform[1].m_v, 7);
    // Level 1 pixel (70, 5) stands for layer pixel (140, 10), so restoring has to refresh the
    // reduced levels as well.
    EXPECT_EQ(layer.GetLevels8().GetLevel<CImageTile8>(1)->GetPixel(70, 5).m_v, 7);

    layer.MarkBackupDirty();
    std::vector<TRect> cells;
    layer.m_origDirty.GetRects(cells);
    // The region is rebuilt from backup tiles that own memory. Tile (1, 0) is held as the value 7
    // only, so it drops out.
    EXPECT_EQ(cells, std::vector<TRect>({TRect(0, 0, 128, 128)}));

    layer.m_image8.SetPixel(20, 20, TPixel8{9});
    layer.SwapWithBackup();
    EXPECT_EQ(layer.m_image8.GetPixel(20, 20).m_v, 50);
    EXPECT_EQ(layer.m_orig8.GetPixel(20, 20).m_v, 9);
    layer.CopyBackupToImage();
    EXPECT_EQ(layer.m_image8.GetPixel(20, 20).m_v, 9);

    CMangaLayer folder;
    folder.Init(6, 10, 10, nullptr);
    folder.m_origDirty.AddRect(TRect(0, 0, 5, 5));
    folder.MarkBackupDirty();
    // This kind has no bitmap to back up, so the old region is emptied.
    EXPECT_TRUE(folder.m_origDirty.IsEmpty());

    CMangaLayer colour;
    colour.Init(4, 600, 300, nullptr);
    colour.SetOfs(-128, 0);
    // The rectangle is in document coordinates: x 300 is layer x 428, in tile (3, 1) of a grid 5
    // tiles wide. Tiles around it are allocated too, in the image and in the backup.
    colour.TouchTiles(TRect(300, 200, 10, 10));
    EXPECT_NE(colour.m_image32.m_tiles[1], nullptr);  // (128, 0) reached by the grown rectangle
    EXPECT_NE(colour.m_orig32.m_tiles[2 + 5], nullptr);
    EXPECT_EQ(colour.m_image32.m_tiles[0], nullptr);
}

} // namespace
} // namespace vask
