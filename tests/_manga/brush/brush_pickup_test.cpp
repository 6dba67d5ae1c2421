/*
 * Checks how a wet brush takes colour from the canvas as a stroke begins, how the band behind its
 * dabs is built, and how the layer is backed up into the stroke buffer. The pickup tests share a
 * fixture that ties engine, brush, stroke, buffer and layers together; a test fills a layer, sets
 * it as target and then begins the stroke. The backup tests drive the engine directly, without
 * brush or stroke. Backups go by whole cells of 128 pixels, and the engine remembers which cells
 * it has copied.
 */
#include "_manga/brush/brush_engine.h"
#include "_manga/brush/brush_info.h"
#include "_manga/brush/pen_stroke.h"
#include "_manga/brush/stroke_buffer.h"
#include "_manga/brush/stroke_color.h"

#include <gtest/gtest.h>

#include <vector>

namespace vask {
namespace {

// A wet-brush stroke beginning at (100, 100) on a 32-bit layer.
struct TPickupFixture {
    // The engine and the stroke are given pointers to the members below, so a fixture has to stay
    // where it was built and must not be copied.
    CBrushEngine engine;
    CBrushInfo brush;
    CPenStroke stroke;
    TStrokeColor color;
    CStrokeBuffer buffer;
    CImageTile32 layer32{256, 256};
    CImageTile64 layer64{256, 256};
    CImageTile8 layer8{256, 256};
    CImageTile32 copy32{256, 256};

    explicit TPickupFixture(int32_t type)
    {
        buffer.Resize(256, 256);
        brush.SetType(type);
        brush.SetSize(40.0, true);
        stroke.SetBrush(&brush);
        stroke.AddSample(TPenSample(100.0, 100.0, 1.0));
        color.m_fore = 0xFF000000u;
        // The type is given to the engine as well as to the brush, before a target is set.
        engine.SetDrawType(type);
    }

    // The record as the stroke begins, before any dab mixes it further.
    const TPickupColor& Begin()
    {
        CDirtyRegion region(256, 256, 128);
        engine.BeginIfNeeded(stroke, color, 0, 1, region);
        // This is a reference into the engine, so the fixture has to outlive the record.
        return engine.GetPickupColor(0);
    }
};

TEST(BrushPickupTest, WatercolourPicksUpTheCanvasByItsRefill)
{
    TPickupFixture f(kBrushWatercolor);
    f.brush.m_params.m_value[1] = 30;
    f.layer32.Fill(TPixel32{0xFFFF0000u});
    f.engine.SetTarget32(nullptr, &f.layer32, &f.copy32, nullptr, &f.buffer, &f.brush);
    const TPickupColor& record = f.Begin();
    ASSERT_EQ(f.engine.GetPickupCount(), 1);
    EXPECT_EQ(record.m_amount, 1.0);
    // A refill of 30 keeps 30 percent of the black stroke colour and takes 70 percent from the
    // canvas: 0.7 x 255 = 178.5.
    EXPECT_DOUBLE_EQ(record.m_red, 178.5);
    EXPECT_DOUBLE_EQ(record.m_green, 0.0);
    // The refill colour remains the stroke's own black and does not take on the red of the canvas.
    EXPECT_EQ(record.m_refill[2], 0);
}

TEST(BrushPickupTest, TransparentCanvasLeavesTheStrokeColour)
{
    TPickupFixture f(kBrushWatercolor);
    f.color.m_fore = 0xFF336699u;
    f.engine.SetTarget64(nullptr, &f.layer64, nullptr, nullptr, &f.buffer, &f.brush);
    const TPickupColor& record = f.Begin();
    EXPECT_EQ(record.m_amount, 1.0);
    // The empty layer has nothing to mix in. Channels are widened by 257, so 0x33 becomes 0x3333
    // and 0xFF would become the full 0xFFFF.
    EXPECT_DOUBLE_EQ(record.m_red, 0x33 * 257.0);
    EXPECT_DOUBLE_EQ(record.m_blue, 0x99 * 257.0);
    EXPECT_EQ(record.m_refill16[1], 0x66 * 257);
}

TEST(BrushPickupTest, GreyLayersMixWithoutAlphaAndOtherKindsPickNothing)
{
    TPickupFixture f(kBrushWatercolor);
    f.brush.m_params.m_value[1] = 50;
    f.layer8.Fill(TPixel8{100});
    f.engine.SetTarget8(nullptr, &f.layer8, nullptr, nullptr, &f.buffer, &f.brush);
    const TPickupColor& grey = f.Begin();
    // base 255 - luminance(black) = 255; 255 + 0.5 x (100 - 255).
    EXPECT_DOUBLE_EQ(grey.m_red, 177.5);
    // Grey layers work with ink, so the black stroke refills with 255 and not with 0.
    EXPECT_EQ(grey.m_refill[2], 255);

    CImageTile16 mask(256, 256);
    TPickupFixture m(kBrushWatercolor);
    m.engine.SetTarget16(nullptr, &mask, nullptr, nullptr, &m.buffer, &m.brush);
    const TPickupColor& none = m.Begin();
    // An amount of 0 marks a record that picked up nothing on a 16-bit target.
    EXPECT_EQ(none.m_amount, 0.0);
    EXPECT_EQ(none.m_red, 0.0);
}

TEST(BrushPickupTest, PartlyCoveredGridWeighsByAlpha)
{
    // The grid spans half the brush size (20 pixels) around (100, 100): the
    // right 8 of its 17 columns fall on opaque white.
    TPickupFixture f(kBrushBitmapWc);
    // With 0 here none of the stroke colour is added as refill, so the result depends on the
    // canvas coverage alone.
    f.brush.m_params.m_value[5] = 0;
    // White begins at column 101, so the middle column of the grid, at 100, stays transparent and
    // the eight to its right are covered. The result is 255 x 8 / 17 = 120.
    f.layer32.FillRect(101, 0, 155, 256, TPixel32{0xFFFFFFFFu});
    f.engine.SetTarget32(nullptr, &f.layer32, &f.copy32, nullptr, &f.buffer, &f.brush);
    const TPickupColor& record = f.Begin();
    EXPECT_NEAR(record.m_red, 255.0 * 8.0 / 17.0, 1e-9);
}

TEST(BrushPickupTest, TrailBandFollowsTheLastThreeCentres)
{
    TDabTrail trail;
    std::vector<TPointD> band;
    double advance = -1.0;
    // Three centres are needed for a band, so the first two calls return false and add no points.
    EXPECT_FALSE(CBrushEngine::AdvanceTrail(trail, 0.0, 0.0, 5.0, band, advance));
    EXPECT_FALSE(CBrushEngine::AdvanceTrail(trail, 10.0, 0.0, 5.0, band, advance));
    EXPECT_TRUE(band.empty());
    ASSERT_TRUE(CBrushEngine::AdvanceTrail(trail, 20.0, 0.0, 5.0, band, advance));
    EXPECT_DOUBLE_EQ(advance, 1.0);
    ASSERT_EQ(band.size(), 4u);
    // The band covers the older of the two segments, from (0, 0) to (10, 0), widened by 5 to each
    // side; the newest segment has to wait for the next centre.
    const TPointD corners[] = {{0.0, -5.0}, {10.0, -5.0}, {10.0, 5.0}, {0.0, 5.0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(band[i].x, corners[i].x, 1e-12) << i;
        EXPECT_NEAR(band[i].y, corners[i].y, 1e-12) << i;
    }
    // A fourth centre drops the oldest; a repeated centre gives a zero direction.
    ASSERT_TRUE(CBrushEngine::AdvanceTrail(trail, 20.0, 0.0, 5.0, band, advance));
    EXPECT_EQ(trail.m_points.size(), 3u);
    EXPECT_DOUBLE_EQ(advance, 1.0);
    // New corners are appended to the vector, so the first four are still there and a caller has
    // to empty it itself.
    ASSERT_EQ(band.size(), 8u);
    // The trail is now 10, 20, 20. The step from the second to the third centre has no direction,
    // so there is no sideways offset and the corner falls on the centre (20, 0).
    EXPECT_NEAR(band[5].y, 0.0, 1e-12);
    EXPECT_DOUBLE_EQ(band[5].x, 20.0);
}

TEST(BrushPickupTest, BackupCopiesEachCellOnce)
{
    CBrushEngine engine;
    CStrokeBuffer buffer;
    buffer.Resize(512, 256);
    // A layer at offset -128: document cell (0, 0) is layer cell (1, 1).
    CImageTile32 layer(640, 384);
    engine.SetTarget32(nullptr, &layer, nullptr, nullptr, &buffer, nullptr);
    // With this origin document point (2, 2) is layer point (130, 130), which is why the two are
    // read and written at different places.
    engine.SetAreaOrigin(-128, -128);
    layer.SetPixel(130, 130, TPixel32{0xFF0000FFu});
    engine.BackupLayer32(TRect(0, 0, 10, 10));
    // The plain copy widens a channel to its high byte.
    EXPECT_EQ(buffer.m_color64[0].GetPixel(2, 2).m_r, 0);
    // The 8-bit value is shifted, so 0xFF becomes 0xFF00 and not 0xFFFF as in the pickup record.
    EXPECT_EQ(buffer.m_color64[0].GetPixel(2, 2).m_b, 0xFF00);

    // The second call shares cell (0, 0) with the first: only cell (1, 0) is copied.
    layer.SetPixel(130, 130, TPixel32{0xFFFFFFFFu});
    layer.SetPixel(300, 130, TPixel32{0xFF00FF00u});
    // The area runs from x = 100 to 199 and so touches the cells starting at 0 and at 128. Layer
    // column 300 is document column 172, in the second of them.
    engine.BackupLayer32(TRect(100, 0, 100, 10));
    // The layer pixel is white by now, but the buffer still has the old value. Copying the cell
    // again would replace the earlier state with what was painted since.
    EXPECT_EQ(buffer.m_color64[0].GetPixel(2, 2).m_r, 0);
    EXPECT_EQ(buffer.m_color64[0].GetPixel(172, 2).m_g, 0xFF00);

    // Starting over copies the shared cell again.
    engine.ClearBackupRegions();
    engine.BackupLayer32(TRect(0, 0, 10, 10));
    EXPECT_EQ(buffer.m_color64[0].GetPixel(2, 2).m_r, 0xFF00);
}

TEST(BrushPickupTest, BackupReadsOutsideTheLayerAsTransparent)
{
    CBrushEngine engine;
    CStrokeBuffer buffer;
    buffer.Resize(512, 256);
    CImageTile8 layer(100, 100);
    layer.Fill(TPixel8{200});
    engine.SetTarget8(nullptr, &layer, nullptr, nullptr, &buffer, nullptr);
    // The value 7 tells cells that were written with 0 from cells that were not touched.
    buffer.m_coverage16[0].Fill(TPixel16{7});
    engine.BackupLayer8(TRect(0, 0, 20, 20));
    EXPECT_EQ(buffer.m_coverage16[0].GetPixel(50, 50).m_v, 200 << 8);
    // Column 110 lies inside the copied cell but beyond the 100 pixel layer, so 0 is written
    // there. Point (200, 200) is in another cell and keeps its 7.
    EXPECT_EQ(buffer.m_coverage16[0].GetPixel(110, 50).m_v, 0);
    EXPECT_EQ(buffer.m_coverage16[0].GetPixel(200, 200).m_v, 7);
}

TEST(BrushPickupTest, TipBackupKeepsItsOwnRegionAndBlursColourCells)
{
    CBrushEngine engine;
    CStrokeBuffer buffer;
    buffer.Resize(256, 256);
    CImageTile32 layer(256, 256);
    layer.FillRect(0, 0, 64, 256, TPixel32{0xFFFFFFFFu});
    engine.SetTarget32(nullptr, &layer, nullptr, nullptr, &buffer, nullptr);
    engine.BackupLayerTipBlurred(TRect(0, 0, 10, 10), 1, 4.0, kTarget32);
    // Block 1 gets a sharp copy in its own plane, plane 0 stays empty, and the blurred copy goes
    // to plane 3.
    EXPECT_EQ(buffer.m_color64[1].GetPixel(10, 10).m_r, 0xFF00);
    EXPECT_TRUE(buffer.m_color64[0].GetPixel(10, 10).m_a == 0);
    // Column 64 is the first transparent one beside the white area. A partial alpha there shows
    // that the blur has spread across the edge.
    const TPixel64 edge = buffer.m_color64[3].GetPixel(64, 10);
    EXPECT_GT(edge.m_a, 0);
    EXPECT_LT(edge.m_a, 0xFFFF);
    // Block 2 has its own region: the same cell is copied for it.
    engine.BackupLayerTip(TRect(0, 0, 10, 10), 2, kTarget32);
    EXPECT_EQ(buffer.m_color64[2].GetPixel(10, 10).m_r, 0xFF00);
}

} // namespace
} // namespace vask
