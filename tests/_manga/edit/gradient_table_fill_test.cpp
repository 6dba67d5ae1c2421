/*
 * Checks the fill that colours pixels from a 65536-entry table, from the index law up to whole
 * images. TableIndexAt tests the law alone: a geometry is initialised from the shape and then
 * turns a point into an index. IndexTable stores each index in its own entry, so painted pixels
 * show which entry they took. The anti-aliased samplers are first checked on single pixels and
 * then serve as the reference for a complete fill.
 */
#include "_manga/edit/gradient_table_fill.h"

#include "_manga/image/image_tile.h"
#include "tests/support/tile_count.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vask {
namespace {

TGradationShape TableShape(double x0, double y0, double x1, double y1, int type, int spread, bool aa = false)
{
    TGradationShape shape;
    shape.Set(x0, y0, x1, y1, type, spread);
    shape.antiAlias = aa;
    return shape;
}

// Entry i is opaque with the index in its low 16 bits, so a pixel shows its index.
std::vector<uint32_t> IndexTable()
{
    std::vector<uint32_t> table(65536);
    for (uint32_t i = 0; i < table.size(); ++i)
        table[i] = 0xFF000000u | i;
    return table;
}

// The geometry has to be initialised from the shape before an index is asked for; Init returns
// false when the two points coincide.
int32_t TableIndexAt(const TGradationShape& shape, double x, double y)
{
    TGradationGeometry geometry;
    EXPECT_TRUE(geometry.Init(shape));
    return GetGradientTableIndex(shape, geometry, x, y);
}

TEST(GradientTableFillTest, CoincidentPointsPaintNothing)
{
    CImageTile32 image(300, 300);
    std::vector<uint32_t> table = IndexTable();
    EXPECT_FALSE(
        FillGradientTable(image, nullptr, TRect(300, 300), 0, 0, TableShape(5, 5, 5, 5, 0, 0), table, nullptr));
    EXPECT_EQ(0, CountPresentTiles(image));
    TGradationGeometry geometry;
    EXPECT_FALSE(geometry.Init(TableShape(5, 5, 5, 5, 0, 0)));
}

TEST(GradientTableFillTest, IndicesByShapeAndSpread)
{
    const TGradationShape linear = TableShape(100, 0, 200, 0, 0, 0);
    EXPECT_EQ(0, TableIndexAt(linear, 100, 0));
    EXPECT_EQ(0, TableIndexAt(linear, 20, 50));
    // Halfway is 0.5 x 65535 = 32767.5, truncated to 32767. The y of 9 has no effect because the
    // line is horizontal.
    EXPECT_EQ(32767, TableIndexAt(linear, 150, 9));
    EXPECT_EQ(65535, TableIndexAt(linear, 200, 0));
    EXPECT_EQ(65535, TableIndexAt(linear, 900, 0));

    // t = 1 is 65535; t = 1.01 wraps (trunc(1.01 x 65535) = 66190) or reflects.
    const TGradationShape repeat = TableShape(0, 0, 100, 0, 0, 1);
    EXPECT_EQ(65535, TableIndexAt(repeat, 100, 0));
    // 66190 & 65535 is 654, so the index starts again near 0 just past the end point.
    EXPECT_EQ(66190 & 65535, TableIndexAt(repeat, 101, 0));
    const TGradationShape reflect = TableShape(0, 0, 100, 0, 0, 2);
    EXPECT_EQ(65535 - (66190 & 65535), TableIndexAt(reflect, 101, 0));
    // 98302 & 65535 is 32766 in the mirrored second lap, which gives 65535 - 32766 = 32769.
    EXPECT_EQ(65535 - (98302 & 65535), TableIndexAt(reflect, 150, 0));
    // Two and a half lengths is in the third lap, which runs forward again, so the masked index
    // 32765 is used as it is.
    EXPECT_EQ(163837 & 65535, TableIndexAt(reflect, 250, 0));
    // Before the start the sign is dropped: -0.1 x 65535 truncates to -6553 and mirrors to 6553.
    EXPECT_EQ(6553, TableIndexAt(reflect, -10, 0));

    for (int spread = 0; spread <= 2; ++spread) {
        EXPECT_EQ(0, TableIndexAt(TableShape(30, 40, 130, 40, 1, spread), 30, 40)) << spread;
        // Type 3 gives index 0 even away from the start point.
        EXPECT_EQ(0, TableIndexAt(TableShape(30, 40, 130, 40, 3, spread), 77, 99)) << spread;
    }
    // The point (30, 40) is 50 from the centre, half the radius, and gets half the table. The
    // circular law is linear in the distance here, unlike the squared one of the clamped
    // two-colour fill.
    EXPECT_EQ(32767, TableIndexAt(TableShape(0, 0, 100, 0, 1, 0), 30, 40));
}

TEST(GradientTableFillTest, ConicIndexGrowsClockwiseFromTheEndPoint)
{
    const TGradationShape conic = TableShape(0, 0, 10, 0, 2, 0);
    EXPECT_EQ(0, TableIndexAt(conic, 50, 0));
    // With y pointing down, (10, 1) is about 5.7 degrees clockwise from the end point, an index
    // near 1039. Its mirror (10, -1) is at about 354.3 degrees, near 64495, so the jump from last
    // to first entry lies on the ray through the end point.
    const int32_t justBelow = TableIndexAt(conic, 10, 1);
    EXPECT_GT(justBelow, 0);
    EXPECT_LT(justBelow, 2000);
    EXPECT_EQ(16383, TableIndexAt(conic, 0, 10));
    EXPECT_EQ(32767, TableIndexAt(conic, -10, 0));
    EXPECT_GT(TableIndexAt(conic, 10, -1), 64000);
}

TEST(GradientTableFillTest, FillsWholeTilesWithTableEntries)
{
    CImageTile32 image(300, 200);
    std::vector<uint32_t> table = IndexTable();
    ASSERT_TRUE(FillGradientTable(image, nullptr, TRect(10, 10, 20, 20), 0, 0, TableShape(100, 0, 200, 0, 0, 0), table,
                                  nullptr));
    EXPECT_EQ(1, CountPresentTiles(image));
    // The whole first tile is painted; the second tile stays absent.
    EXPECT_EQ(0xFF000000u, image.GetPixel(20, 50).m_v);
    // 27 of 100 pixels along the line is 0.27 x 65535 = 17694.45, truncated. The pixel is outside
    // the requested rectangle but inside its tile.
    EXPECT_EQ(0xFF000000u | 17694u, image.GetPixel(127, 0).m_v);
    EXPECT_EQ(0u, image.GetPixel(150, 0).m_v);

    CImageTile32 wide(400, 100);
    ASSERT_TRUE(
        FillGradientTable(wide, nullptr, TRect(400, 100), 0, 0, TableShape(100, 0, 200, 0, 0, 0), table, nullptr));
    EXPECT_EQ(0xFF000000u | 32767u, wide.GetPixel(150, 3).m_v);
    EXPECT_EQ(0xFF00FFFFu, wide.GetPixel(390, 3).m_v);
}

TEST(GradientTableFillTest, AnySelectedValuePaintsInFull)
{
    CImageTile8 selection(128, 128);
    // A selection of 1 out of 255 is enough for full paint: here the mask is a yes or no, whereas
    // the two-colour fill scales its opacity by it.
    selection.FillRect(0, 0, 10, 128, TPixel8{1});
    CImageTile32 image(128, 128);
    image.Fill(TPixel32{0xFF0000FFu});
    std::vector<uint32_t> table(65536, 0xFFFF0000u);
    ASSERT_TRUE(FillGradientTable(image, &selection, TRect(128, 128), 0, 0, TableShape(0, 0, 50, 50, 0, 0), table,
                                  nullptr));
    EXPECT_EQ(0xFFFF0000u, image.GetPixel(5, 5).m_v);
    EXPECT_EQ(0xFF0000FFu, image.GetPixel(20, 5).m_v);
}

TEST(GradientTableFillTest, EmptyTableGrowsAndPaintsTransparent)
{
    CImageTile32 image(128, 128);
    image.Fill(TPixel32{0xFF336699u});
    // The table is shared by both passes, so the first one starts empty and the anti-aliased one
    // gets the table already grown.
    std::vector<uint32_t> table;
    for (bool aa : {false, true}) {
        ASSERT_TRUE(FillGradientTable(image, nullptr, TRect(128, 128), 0, 0, TableShape(0, 0, 50, 0, 2, 1, aa), table,
                                      nullptr));
        EXPECT_EQ(65536u, table.size());
        // The added entries are 0, fully transparent, and leave the old pixel in place.
        EXPECT_EQ(0xFF336699u, image.GetPixel(64, 64).m_v);
    }
    std::vector<uint64_t> table64;
    CImageTile64 image64(128, 128);
    image64.Fill(TPixel64{1, 2, 3, 0xFFFF});
    ASSERT_TRUE(FillGradientTable(image64, nullptr, TRect(128, 128), 0, 0, TableShape(0, 0, 50, 0, 0, 0), table64,
                                  nullptr));
    EXPECT_EQ(65536u, table64.size());
    EXPECT_EQ(3, image64.GetPixel(9, 9).m_r);
}

TEST(GradientTableFillTest, AntiAliasingSupersamplesOnlyWhereCornersDiffer)
{
    const TGradationShape shape = TableShape(0, 0, 100, 0, 0, 0, true);
    TGradationGeometry geometry;
    ASSERT_TRUE(geometry.Init(shape));
    const std::vector<uint32_t> uniform(65536, 0x80402010u);
    // Equal corners return the table entry itself, so its bits come back without any rounding from
    // averaging.
    EXPECT_EQ(0x80402010u, SampleGradientTableAA32(shape, geometry, uniform, 50, 0));
    const std::vector<uint64_t> uniform64(65536, 0x8000400020001000u);
    EXPECT_EQ(0x8000400020001000u, SampleGradientTableAA64(shape, geometry, uniform64, 50, 0));

    // Black up to index 32767, white from 32768: the edge falls in pixel 50,
    // whose first of ten sample columns (x = 50.0, index 32767) is black.
    std::vector<uint32_t> edge(65536, 0xFFFFFFFFu);
    std::fill(edge.begin(), edge.begin() + 32768, 0xFF000000u);
    // Nine of ten columns are white: 255 x 0.9 = 229.5, truncated to 0xE5. At 16 bits, 65535 x 0.9
    // truncates to 58981, which is 0xE665.
    EXPECT_EQ(0xFFE5E5E5u, SampleGradientTableAA32(shape, geometry, edge, 50, 0));
    // Pixel 40 spans indices 26214 to 26869, all in the black half.
    EXPECT_EQ(0xFF000000u, SampleGradientTableAA32(shape, geometry, edge, 40, 0));
    std::vector<uint64_t> edge64(65536, 0xFFFFFFFFFFFFFFFFu);
    std::fill(edge64.begin(), edge64.begin() + 32768, 0xFFFF000000000000u);
    EXPECT_EQ(0xFFFFE665E665E665u, SampleGradientTableAA64(shape, geometry, edge64, 50, 0));
    // Fully transparent samples give 0.
    const std::vector<uint32_t> clear(65536, 0x00FFFFFFu);
    std::vector<uint32_t> mixed = clear;
    mixed[0] = 0x00000000u;
    EXPECT_EQ(0u, SampleGradientTableAA32(TableShape(0, 0, 100, 0, 0, 1, true), geometry, mixed, 99, 0) >> 24);
}

TEST(GradientTableFillTest, AntiAliasedTilesMatchThePixelSampler)
{
    // The conic centre is inside the image, so the seam between the white and the black end of the
    // table runs through the picture and needs smoothing.
    const TGradationShape shape = TableShape(60, 70, 90, 20, 2, 0, true);
    TGradationGeometry geometry;
    ASSERT_TRUE(geometry.Init(shape));
    std::vector<uint32_t> table(65536);
    // The entries are opaque, so the fill replaces the blank ground and can be compared exactly
    // with the sampler.
    for (uint32_t i = 0; i < table.size(); ++i)
        table[i] = 0xFF000000u | (i >> 8) * 0x010101u;
    CImageTile32 image(200, 150);
    ASSERT_TRUE(FillGradientTable(image, nullptr, TRect(200, 150), 0, 0, shape, table, nullptr));
    // The image crosses the tile border at 128 in both directions, so this also shows that
    // sampling uses image coordinates and not positions within a tile.
    for (int32_t y = 0; y < 150; ++y) {
        for (int32_t x = 0; x < 200; ++x)
            ASSERT_EQ(SampleGradientTableAA32(shape, geometry, table, x, y), image.GetPixel(x, y).m_v) << x << "," << y;
    }
}

TEST(GradientTableFillTest, ProtectAlphaKeepsTransparency)
{
    TGradationShape shape = TableShape(0, 0, 100, 0, 0, 0);
    shape.protectAlpha = true;
    CImageTile32 image(128, 128);
    // Half of the tile is opaque, so one fill shows both outcomes: the opaque pixel turns green
    // and the transparent one in the same tile keeps alpha 0.
    image.FillRect(0, 0, 64, 128, TPixel32{0xFF000000u});
    std::vector<uint32_t> table(65536, 0xFF00FF00u);
    ASSERT_TRUE(FillGradientTable(image, nullptr, TRect(128, 128), 0, 0, shape, table, nullptr));
    EXPECT_EQ(0xFF00FF00u, image.GetPixel(10, 10).m_v);
    EXPECT_EQ(0u, image.GetPixel(100, 10).m_v >> 24);
}

} // namespace
} // namespace vask
