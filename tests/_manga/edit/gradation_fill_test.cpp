/*
 * Checks the two-colour gradation fills by comparing single pixels with values worked out by hand.
 * GradationShape builds the line from start to end point, and Positions paints it from 0 to 255 on
 * an empty 8-bit image, so a pixel read back is its own position along the gradation. The later
 * tests look at blending instead: 16-bit opacity, protected alpha, the fade modes, an offset
 * selection, cancelling and the dithered 1-bit form. Several loops hold the parallel and the
 * serial form to the same numbers, so a change to one form has to be matched in the other.
 */
#include "_manga/edit/gradation_fill.h"

#include "_manga/kernel/mono_dither.h"
#include "_manga/image/image_tile.h"
#include "tests/support/progress_clock.h"
#include "tests/support/tile_count.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

// Type 0 is linear; type 1 is circular, with the start as centre and the distance to the end point
// as radius. Spread 0 clamps, 1 repeats and 2 reflects.
TGradationShape GradationShape(double x0, double y0, double x1, double y1, int type, int spread)
{
    TGradationShape shape;
    shape.Set(x0, y0, x1, y1, type, spread);
    return shape;
}

// Grey positions: A = 0, B = 255 on an empty 8-bit image give each pixel its position.
CImageTile8 Positions(const TGradationShape& shape, bool parallel)
{
    // The width leaves room past the end point: with the end at x = 255, pixels 256 to 399 show
    // what the spread does.
    CImageTile8 image(400, 130);
    const TRect rect(0, 0, 400, 130);
    if (parallel)
        EXPECT_TRUE(FillGradation(image, nullptr, rect, 0, 0, shape, TPixel8{0}, TPixel8{255}, 0, nullptr));
    else
        EXPECT_TRUE(FillGradationSerial(image, nullptr, rect, 0, 0, shape, TPixel8{0}, TPixel8{255}, 0, nullptr));
    return image;
}

TEST(GradationFillTest, PointsLessThanAPixelApartPaintNothing)
{
    CImageTile32 image(300, 300);
    CImageTile1 mono(300, 300);
    CMonoDither dither;
    // The second pair is 0.5 apart on both axes, about 0.71 in all, so the refusal covers short
    // distances and not just equal points.
    for (const TGradationShape& shape : {GradationShape(50, 50, 50, 50, 0, 0), GradationShape(50, 50, 50.5, 50.5, 1, 0)}) {
        EXPECT_FALSE(FillGradation(image, nullptr, TRect(300, 300), 0, 0, shape, TPixel32{}, TPixel32{}, 0, nullptr));
        EXPECT_FALSE(
            FillGradationSerial(image, nullptr, TRect(300, 300), 0, 0, shape, TPixel32{}, TPixel32{}, 0, nullptr));
        EXPECT_FALSE(FillGradationMono(mono, nullptr, TRect(300, 300), 0, 0, shape, 0, 255, 0, dither, nullptr));
    }
    // Counting tiles is stricter than reading pixels, since a refused call must not even create a
    // blank tile.
    EXPECT_EQ(0, CountPresentTiles(image));
    EXPECT_EQ(0, CountPresentTiles(mono));
}

TEST(GradationFillTest, LinearPositionsClampRepeatAndReflect)
{
    struct TCase {
        int spread;
        int32_t x;
        uint8_t expected;
    };
    // Start (0, 0), end (255, 0): m00 = 257, so pixel x has v = 257 x.
    const TCase cases[] = {
        {0, 0, 0},   {0, 100, 100}, {0, 254, 254}, {0, 255, 255}, {0, 399, 255},
        {1, 100, 100}, {1, 256, 1},  {1, 300, 45},  {2, 100, 100}, {2, 256, 254}, {2, 300, 210},
    };
    for (bool parallel : {true, false}) {
        for (int spread = 0; spread <= 2; ++spread) {
            // Pixel 300 has v = 77100. Clamping gives 255; the low 16 bits are 11564, whose high
            // byte 45 is the repeated position, and reflecting turns it into 255 - 45 = 210.
            const CImageTile8 image = Positions(GradationShape(0, 0, 255, 0, 0, spread), parallel);
            for (const TCase& c : cases) {
                if (c.spread == spread) {
                    EXPECT_EQ(c.expected, image.GetPixel(c.x, 7).m_v) << parallel << " " << spread << " " << c.x;
                }
            }
        }
    }
    // Behind the start point.
    EXPECT_EQ(0, Positions(GradationShape(100, 0, 355, 0, 0, 0), true).GetPixel(50, 0).m_v);
}

TEST(GradationFillTest, CircularPositionGrowsWithTheSquaredDistance)
{
    for (bool parallel : {true, false}) {
        const CImageTile8 image = Positions(GradationShape(0, 0, 100, 0, 1, 0), parallel);
        EXPECT_EQ(0, image.GetPixel(0, 0).m_v);
        // Half the radius gives 255 x 0.25 = 63.75, truncated to 63; a law linear in the distance
        // would give 127.
        EXPECT_EQ(63, image.GetPixel(50, 0).m_v);
        EXPECT_EQ(255, image.GetPixel(100, 0).m_v);
        // This pixel is about 144 from the centre, beyond the radius of 100, so it is clamped.
        EXPECT_EQ(255, image.GetPixel(120, 80).m_v);
        // Repeat: trunc(sqrt(d^2) x 255 / 100) & 255 at distance 150 is 382 & 255.
        EXPECT_EQ(382 & 255, Positions(GradationShape(0, 0, 100, 0, 1, 1), parallel).GetPixel(150, 0).m_v);
        // 382 lies in the second, mirrored lap: 382 & 255 is 126, and the reflected position is
        // 255 - 126 = 129.
        EXPECT_EQ(255 - (382 & 255), Positions(GradationShape(0, 0, 100, 0, 1, 2), parallel).GetPixel(150, 0).m_v);
    }
}

TEST(GradationFillTest, FullSelectionWritesSixteenBitTargetsAt65534)
{
    // The expected value comes from the image class's own BlendPixel on a 1 x 1 image, so the test
    // fixes the weight 65534 without repeating the blend formula.
    CImageTile16 mask(128, 128);
    CImage16 expected(1, 1);
    expected.SetPixel(0, 0, TPixel16{0});
    expected.BlendPixel(0, 0, TPixel16{65535}, 65534);
    // Behind the start point the colour is A itself.
    ASSERT_TRUE(FillGradation(mask, nullptr, TRect(128, 128), 0, 0, GradationShape(100, 0, 200, 0, 0, 0), TPixel16{65535},
                              TPixel16{65535}, 0, nullptr));
    EXPECT_EQ(expected.GetPixel(0, 0).m_v, mask.GetPixel(10, 10).m_v);
    // Storing colour A directly would leave 65535 here, so this tells a blend at 65534 from a
    // plain copy.
    EXPECT_NE(65535, mask.GetPixel(10, 10).m_v);

    CImageTile64 colour(128, 128);
    CImage64 expected64(1, 1);
    expected64.SetPixel(0, 0, TPixel64{0, 0, 0, 0xFFFF});
    expected64.BlendPixel(0, 0, TPixel64{0xFFFF, 0, 0, 0xFFFF}, 65534);
    // The target must start as the same opaque black as expected64, because the blend result
    // depends on what lies underneath.
    colour.Fill(TPixel64{0, 0, 0, 0xFFFF});
    ASSERT_TRUE(FillGradationSerial(colour, nullptr, TRect(128, 128), 0, 0, GradationShape(100, 0, 200, 0, 0, 0),
                                    TPixel64{0xFFFF, 0, 0, 0xFFFF}, TPixel64{0xFFFF, 0, 0, 0xFFFF}, 0, nullptr));
    EXPECT_EQ(expected64.GetPixel(0, 0).m_b, colour.GetPixel(5, 5).m_b);
}

TEST(GradationFillTest, ProtectAlphaKeepsTransparentPixelsAndTileBounds)
{
    TGradationShape shape = GradationShape(0, 0, 500, 0, 0, 0);
    shape.protectAlpha = true;
    for (bool parallel : {true, false}) {
        CImageTile32 layer(512, 512);
        // The opaque block fills just the left half of the first 128-pixel tile. Pixel (100, 10)
        // is in that same tile and tests the rule per pixel, while the tile count of 1 shows that
        // absent tiles are not created.
        layer.FillRect(0, 0, 64, 128, TPixel32{0xFF808080u});
        const TRect all(512, 512);
        const TPixel32 red{0xFFFF0000u};
        if (parallel)
            ASSERT_TRUE(FillGradation(layer, nullptr, all, 0, 0, shape, red, red, 0, nullptr));
        else
            ASSERT_TRUE(FillGradationSerial(layer, nullptr, all, 0, 0, shape, red, red, 0, nullptr));
        EXPECT_EQ(0xFFFF0000u, layer.GetPixel(10, 10).m_v);
        EXPECT_EQ(0u, layer.GetPixel(100, 10).m_v >> 24);
        EXPECT_EQ(1, CountPresentTiles(layer));
    }
}

TEST(GradationFillTest, FadesLeaveTheirZeroOpacityEndAlone)
{
    const TGradationShape shape = GradationShape(100, 0, 200, 0, 0, 0);
    CImageTile8 out(300, 10);
    // The ground of 40 differs from both colours, so an untouched pixel cannot be mistaken for one
    // painted with A = 200 or B = 0.
    out.Fill(TPixel8{40});
    ASSERT_TRUE(FillGradationSerial(out, nullptr, TRect(300, 10), 0, 0, shape, TPixel8{200}, TPixel8{0}, 1, nullptr));
    EXPECT_EQ(40, out.GetPixel(250, 5).m_v);  // beyond the end: position 255
    EXPECT_EQ(200, out.GetPixel(50, 5).m_v);  // behind the start: full colour A
    CImageTile8 in(300, 10);
    in.Fill(TPixel8{40});
    ASSERT_TRUE(FillGradationSerial(in, nullptr, TRect(300, 10), 0, 0, shape, TPixel8{200}, TPixel8{0}, 2, nullptr));
    EXPECT_EQ(40, in.GetPixel(50, 5).m_v);
    // The value is A = 200 and not B = 0: mode 2 raises the opacity of A towards the end and does
    // not move to the second colour.
    EXPECT_EQ(200, in.GetPixel(250, 5).m_v);
    // Mode 3 and shape 2 paint nothing but succeed.
    CImageTile8 none(300, 10);
    EXPECT_TRUE(FillGradation(none, nullptr, TRect(300, 10), 0, 0, shape, TPixel8{200}, TPixel8{0}, 3, nullptr));
    EXPECT_TRUE(FillGradation(none, nullptr, TRect(300, 10), 0, 0, GradationShape(0, 0, 9, 9, 2, 0), TPixel8{200},
                              TPixel8{0}, 0, nullptr));
    EXPECT_EQ(0, none.GetPixel(150, 5).m_v);
}

TEST(GradationFillTest, SelectionScalesTheOpacity)
{
    CImageTile8 selection(300, 300);
    selection.FillRect(0, 0, 10, 10, TPixel8{128});
    selection.FillRect(10, 0, 10, 10, TPixel8{255});
    CImageTile32 image(200, 200);
    image.Fill(TPixel32{0xFF000000u});
    // The mask is read 5 pixels right of each target pixel.
    ASSERT_TRUE(FillGradation(image, &selection, TRect(200, 200), 5, 0, GradationShape(0, 0, 100, 0, 0, 0),
                              TPixel32{0xFFFFFFFFu}, TPixel32{0xFFFFFFFFu}, 0, nullptr));
    // Target x = 0 reads the mask at 5, where 128 of 255 turns black into 0x80 grey. Target 6
    // reads 11 and gets full white; target 16 reads 21, outside the selection, and stays black.
    EXPECT_EQ(0xFF808080u, image.GetPixel(0, 0).m_v);
    EXPECT_EQ(0xFFFFFFFFu, image.GetPixel(6, 0).m_v);
    EXPECT_EQ(0xFF000000u, image.GetPixel(16, 0).m_v);
}

// A progress callback that returns false asks the fill to stop.
bool StopAtOnce(TProgressInfo)
{
    return false;
}

TEST(GradationFillTest, SerialFormStopsAfterTheRowTheCallbackRefuses)
{
    const CEveryProgressReportDue due;
    CImageTile8 image(50, 50);
    EXPECT_FALSE(FillGradationSerial(image, nullptr, TRect(50, 50), 0, 0, GradationShape(0, 0, 10, 0, 0, 0), TPixel8{255},
                                     TPixel8{255}, 0, StopAtOnce));
    // The report comes after a row is written, so row 0 is complete when the callback refuses and
    // row 1 has not been touched.
    EXPECT_EQ(255, image.GetPixel(3, 0).m_v);
    EXPECT_EQ(0, image.GetPixel(3, 1).m_v);
}

TEST(GradationFillTest, MonoGradationDithersAndFadesOnlySetBits)
{
    CMonoDither dither;
    dither.SetMode(1); // bit = density >= 128
    CImageTile1 mono(200, 20);
    mono.FillRect(0, 0, 200, 20, TPixel1{1});
    CImageTile8 selection(200, 20);
    // Both densities are 0, so a pixel that is written loses its bit. The selection values 128 and
    // 127 sit on either side of the dither threshold: the left half is cleared and the right half
    // keeps its bits.
    selection.FillRect(0, 0, 100, 20, TPixel8{128});
    selection.FillRect(100, 0, 100, 20, TPixel8{127});
    ASSERT_TRUE(FillGradationMono(mono, &selection, TRect(200, 20), 0, 0, GradationShape(0, 0, 200, 0, 0, 0), 0, 0, 0, dither,
                                  nullptr));
    EXPECT_EQ(0, mono.GetPixel(50, 5).m_v);
    EXPECT_EQ(1, mono.GetPixel(150, 5).m_v);
    // Density A = 255 fading out: bits set where (255 - g) x 255 / 255 >= 128.
    CImageTile1 fade(200, 20);
    // These bits lie where the fade is too weak to set anything: at x = 195 the density is 255 -
    // 195 = 60, below 128. They show that a faded fill leaves existing bits alone.
    fade.FillRect(190, 0, 10, 20, TPixel1{1});
    ASSERT_TRUE(FillGradationMono(fade, nullptr, TRect(200, 20), 0, 0, GradationShape(0, 0, 255, 0, 0, 0), 255, 0, 1, dither,
                                  nullptr));
    EXPECT_EQ(1, fade.GetPixel(10, 3).m_v);
    EXPECT_EQ(0, fade.GetPixel(180, 3).m_v);
    EXPECT_EQ(1, fade.GetPixel(195, 3).m_v); // never cleared
}

} // namespace
} // namespace vask
