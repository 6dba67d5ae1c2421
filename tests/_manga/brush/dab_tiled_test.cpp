/*
 * Checks how DrawDabTiled treats each 128-pixel cell that the box of a dab touches: fill it with
 * one value, queue it for rasterising, or skip it. The tests read the outcome from the counters in
 * the stats and from the image's cells, where a null tile means the whole cell has the value in
 * m_uniform. Most of them use a circle large enough to cover cell (1, 1) completely, then change
 * one condition and see whether the fill still happens.
 */
#include "_manga/brush/dab_tiled.h"

#include "_manga/core/parallel.h"
#include "tests/_manga/raster/dab_fixture.h"
#include "tests/support/tile_count.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vask {
namespace {

// Cells are stored row by row, and the same index serves m_tiles, m_uniform and m_revisions.
int32_t CellIndex(const CImageTile8& image, int32_t col, int32_t row)
{
    return col + row * image.m_tilesX;
}

TEST(DrawDabTiledTest, NoRadiusOrMissedBoundsDrawNothing)
{
    CImageTile8 target(256, 256);
    const TDabParam<TPixel8> param = HardStyle(TPixel8{255}, 255);
    const TDabMask mask;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Zero, negative, NaN and infinite values must be turned away before any cell range is
    // computed from them. The circle at x -100 is valid but ends at -80, left of the image.
    const TDabCircle circles[] = {Circle(50, 50, 0), Circle(50, 50, -3), Circle(-100, 50, 20),
                                  Circle(nan, 50, 20), Circle(50, 50, nan),
                                  Circle(50, 50, std::numeric_limits<double>::infinity())};
    for (const TDabCircle& circle : circles) {
        TDabBlitStats stats;
        EXPECT_FALSE(DrawDabTiled(param, target, circle, mask, stats));
        // The flag is set even when the call draws nothing and returns false.
        EXPECT_EQ(stats.m_flag, 1);
    }
    EXPECT_EQ(CountPresentTiles(target), 0);
    EXPECT_FALSE(target.HasContent());
}

TEST(DrawDabTiledTest, CoveredCellBecomesUniformWithTheColourTimesTheOpacity)
{
    struct TCase {
        uint32_t m_opacity;
        uint8_t m_expected;
    };
    for (const TCase& c : {TCase{255, 200}, TCase{128, 100}}) {
        CImageTile8 target(512, 512);
        // Taken before the draw because a fill must raise the edit count of the cell by exactly
        // one.
        const uint32_t before = target.m_revisions[CellIndex(target, 1, 1)].m_edit;
        TDabBlitStats stats;
        EXPECT_TRUE(DrawDabTiled(HardStyle(TPixel8{200}, c.m_opacity), target, Circle(192, 192, 200), TDabMask(),
                                 stats));
        const int32_t n = CellIndex(target, 1, 1);
        EXPECT_EQ(target.m_tiles[n], nullptr);
        // 200 x 128 / 255 = 100.4, stored as 100.
        EXPECT_EQ(target.m_uniform[n].m_v, c.m_expected);
        EXPECT_EQ(target.m_revisions[n].m_edit, before + 1);
        // Only cell (1, 1) is covered: its farthest corner is about 91 from the centre, while the
        // far corners of the cells beside it, such as (128, 0), are about 202 away, just past the
        // radius of 200.
        EXPECT_EQ(stats.m_filled, 1);
        // The box runs from -8 to 392 on both axes, which touches columns and rows 0 to 3.
        EXPECT_EQ(stats.m_cells, 16);
        EXPECT_EQ(stats.m_filled + stats.m_queued + stats.m_skipped, stats.m_cells);
    }
    // Colour 255 at opacity 128 gives 128; 65535 at 32768 gives 32768.
    CImageTile8 target8(512, 512);
    EXPECT_TRUE(DrawDabTiled(HardStyle(TPixel8{255}, 128), target8, Circle(192, 192, 200), TDabMask()));
    EXPECT_EQ(target8.GetPixel(200, 200).m_v, 128);
    CImageTile16 target16(512, 512);
    EXPECT_TRUE(DrawDabTiled(HardStyle(TPixel16{65535}, 32768), target16, Circle(192, 192, 200), TDabMask()));
    EXPECT_EQ(target16.m_uniform[1 + 1 * target16.m_tilesX].m_v, 32768);
    EXPECT_EQ(target16.m_tiles[1 + 1 * target16.m_tilesX], nullptr);
}

TEST(DrawDabTiledTest, SmallDabsCountTheCellsTheirBoxTouches)
{
    struct TCase {
        double m_x;
        double m_y;
        int32_t m_cells;
    };
    // A dab at 128 with radius 4 reaches from 124 to 132 and so touches two cells on that axis.
    // The one at 3 starts at -1, but the part outside the image adds no cell.
    for (const TCase& c : {TCase{60, 60, 1}, TCase{250, 60, 1}, TCase{128, 60, 2}, TCase{60, 128, 2},
                           TCase{128, 128, 4}, TCase{3, 3, 1}}) {
        CImageTile8 target(512, 512);
        TDabBlitStats stats;
        EXPECT_TRUE(DrawDabTiled(HardStyle(TPixel8{200}, 255), target, Circle(c.m_x, c.m_y, 4), TDabMask(), stats));
        EXPECT_EQ(stats.m_cells, c.m_cells) << c.m_x << "," << c.m_y;
        EXPECT_EQ(stats.m_filled + stats.m_queued + stats.m_skipped, stats.m_cells);
    }
}

TEST(DrawDabTiledTest, HalfOpacityOverPaintedCellIsRasterisedAsAWholeTile)
{
    CImageTile8 target(512, 512);
    // One painted pixel gives cell (1, 1) a tile with two different values. At half opacity the
    // result depends on what lies below, so one uniform value can no longer describe the cell.
    target.SetPixel(200, 200, TPixel8{10});
    TDabBlitStats stats;
    EXPECT_TRUE(DrawDabTiled(HardStyle(TPixel8{255}, 128), target, Circle(192, 192, 200), TDabMask(), stats));
    EXPECT_EQ(stats.m_filled, 0);
    EXPECT_NE(target.m_tiles[CellIndex(target, 1, 1)], nullptr);
    // Every pixel of the cell takes the same blend, the painted one its own.
    EXPECT_EQ(target.GetPixel(130, 130).m_v, target.GetPixel(250, 250).m_v);
    EXPECT_GT(target.GetPixel(200, 200).m_v, 10);
    EXPECT_NE(target.GetPixel(200, 200).m_v, target.GetPixel(250, 250).m_v);
}

TEST(DrawDabTiledTest, RecordsThatForbidTheFillRasteriseEveryCell)
{
    TDabParam<TPixel8> noShortcut = HardStyle(TPixel8{255}, 255);
    noShortcut.m_noShortcut = 1;
    TDabParam<TPixel8> interior = HardStyle(TPixel8{255}, 255);
    interior.m_keepInterior = 1;
    TDabParam<TPixel8> maximum = HardStyle(TPixel8{255}, 255);
    maximum.m_maximum = 1;
    // Each flag alone must prevent the fill, although the colour is opaque and the cell fully
    // covered. The pixels still end at 255; only the way there differs.
    for (const TDabParam<TPixel8>& param : {noShortcut, interior, maximum}) {
        CImageTile8 target(512, 512);
        TDabBlitStats stats;
        EXPECT_TRUE(DrawDabTiled(param, target, Circle(192, 192, 200), TDabMask(), stats));
        EXPECT_EQ(stats.m_filled, 0);
        EXPECT_NE(target.m_tiles[CellIndex(target, 1, 1)], nullptr);
        EXPECT_EQ(target.GetPixel(192, 192).m_v, 255);
    }
    // A 64-bit record that keeps the destination alpha is no plain colour.
    TDabParam<TPixel64> keepAlpha = HardStyle(TPixel64{100, 200, 300, 65535}, 65535);
    keepAlpha.m_keepAlpha = 1;
    CImageTile64 target64(512, 512);
    // The ground alpha of 1000 differs from the alpha of the colour, so the check below shows
    // which of the two survived.
    target64.Fill(TPixel64{0, 0, 0, 1000});
    TDabBlitStats stats64;
    EXPECT_TRUE(DrawDabTiled(keepAlpha, target64, Circle(192, 192, 200), TDabMask(), stats64));
    EXPECT_EQ(stats64.m_filled, 0);
    EXPECT_NE(target64.m_tiles[1 + 1 * target64.m_tilesX], nullptr);
    EXPECT_EQ(target64.GetPixel(192, 192).m_a, 1000);
    // The plain record fills.
    TDabBlitStats plain;
    // Draws on the same image, where cell (1, 1) now has a tile. An opaque plain colour hides
    // whatever was there, so the existing tile does not stop the fill.
    EXPECT_TRUE(DrawDabTiled(HardStyle(TPixel64{100, 200, 300, 65535}, 65535), target64, Circle(192, 192, 200),
                             TDabMask(), plain));
    EXPECT_EQ(plain.m_filled, 1);
}

TEST(DrawDabTiledTest, MaskDecidesBetweenFillRasterAndSkip)
{
    CImageTile8 mask(512, 512);
    mask.Fill(TPixel8{255});
    mask.SetPixel(140, 140, TPixel8{0}); // cell (1, 1) gets a tile
    mask.FillTile(2, 1, TPixel8{0});     // cell (2, 1) selects nothing
    TDabMask maskRef;
    maskRef.m_mask = &mask;
    CImageTile8 target(512, 512);
    TDabBlitStats stats;
    // Radius 260 covers cells (1, 0), (1, 1) and (2, 1) completely, the farthest corner being
    // about 231 away, so only the mask makes them differ.
    EXPECT_TRUE(DrawDabTiled(HardStyle(TPixel8{255}, 255), target, Circle(256, 192, 260), maskRef, stats));
    EXPECT_NE(target.m_tiles[CellIndex(target, 1, 1)], nullptr);
    EXPECT_EQ(target.GetPixel(140, 140).m_v, 0);
    EXPECT_EQ(target.GetPixel(141, 140).m_v, 255);
    EXPECT_EQ(target.m_tiles[CellIndex(target, 2, 1)], nullptr);
    // A null tile alone does not tell a skipped cell from a filled one, so a pixel is read as
    // well: 0 here, 255 in cell (1, 0).
    EXPECT_EQ(target.GetPixel(300, 140).m_v, 0);
    EXPECT_EQ(target.m_tiles[CellIndex(target, 1, 0)], nullptr);
    EXPECT_EQ(target.GetPixel(140, 60).m_v, 255);
}

TEST(DrawDabTiledTest, CellThatNeitherCornerNorProbeReachesIsSkipped)
{
    CImageTile8 target(512, 512);
    TDabBlitStats stats;
    EXPECT_TRUE(DrawDabTiled(HardStyle(TPixel8{255}, 255), target, Circle(256, 256, 150), TDabMask(), stats));
    EXPECT_EQ(stats.m_cells, 16);
    // The four corner cells lie inside the box of the dab but not under its circle: their nearest
    // corner, such as (128, 128), is about 181 from the centre and the radius is 150.
    EXPECT_EQ(stats.m_skipped, 4);
    EXPECT_EQ(target.m_tiles[CellIndex(target, 0, 0)], nullptr);
    EXPECT_EQ(target.m_tiles[CellIndex(target, 3, 3)], nullptr);
    // A skipped cell keeps its edit count, so it does not look changed.
    EXPECT_EQ(target.m_revisions[CellIndex(target, 0, 0)].m_edit, 0u);
    // A small dab inside one cell: no corner is inside, the centre probe is.
    CImageTile8 small(512, 512);
    EXPECT_TRUE(DrawDabTiled(HardStyle(TPixel8{255}, 255), small, Circle(60, 60, 5), TDabMask(), stats));
    // The stats still hold the counts of the larger dab, so a 1 here also shows that every call
    // starts counting afresh.
    EXPECT_EQ(stats.m_queued, 1);
    EXPECT_EQ(small.GetPixel(60, 60).m_v, 255);
}

TEST(DrawDabTiledTest, SixteenQueuedCellsGoThroughTheWorkList)
{
    TDabParam<TPixel8> soft = HardStyle(TPixel8{255}, 255);
    soft.m_soft = 1;
    // 5 x 3 cells, all queued (soft dabs are never filled).
    CImageTile8 fifteen(640, 384);
    TDabBlitStats stats;
    // Stale values put in on purpose: the call has to reset them, not add to them.
    stats.m_skipped = 99;
    stats.m_threads = 7;
    EXPECT_TRUE(DrawDabTiled(soft, fifteen, Circle(320, 192, 400), TDabMask(), stats));
    EXPECT_EQ(stats.m_queued, 15);
    EXPECT_EQ(stats.m_skipped, 0);
    // Fifteen queued cells are drawn without the work list, which shows as 0 threads. One more
    // cell, below, reports the full thread count.
    EXPECT_EQ(stats.m_threads, 0);
    CImageTile8 sixteen(512, 512);
    stats.m_flag = 0;
    EXPECT_TRUE(DrawDabTiled(soft, sixteen, Circle(256, 256, 400), TDabMask(), stats));
    EXPECT_EQ(stats.m_flag, 1);
    EXPECT_EQ(stats.m_queued, 16);
    EXPECT_EQ(stats.m_threads, GetThreadCount());
    EXPECT_EQ(sixteen.GetPixel(256, 256).m_v, 255);
    // Only 44 pixels from the centre of a dab of radius 400 the soft edge already lowers the
    // value, so such a cell has no single colour to fill with.
    EXPECT_LT(sixteen.GetPixel(300, 256).m_v, 255);
}

} // namespace
} // namespace vask
