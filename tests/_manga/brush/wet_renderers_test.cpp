/*
 * Drives the wet brush renderers (watercolour, blur, finger, mix and the image stamps) one dab at
 * a time and checks the results against hand-worked numbers. The first tests call the mixing and
 * output methods of TPickupColor directly; the others go through TWetFixture, which binds an
 * engine, brush, stroke, layer and stroke buffer together. A fixture test sets brush parameters
 * and paints the layer, calls Begin, and then draws a dab built by MakeDab. For the 32-bit and
 * 64-bit layers the painted colour is read from the buffer's m_color64[0], since the dab goes to
 * that work image and not to the layer.
 */
#include "_manga/brush/wet_renderers.h"

#include "_manga/brush/brush_dab.h"
#include "_manga/brush/brush_engine.h"
#include "_manga/brush/brush_info.h"
#include "_manga/brush/dab_image.h"
#include "_manga/brush/dab_render_params.h"
#include "_manga/brush/dab_renderer.h"
#include "_manga/brush/dab_tiled.h"
#include "_manga/brush/pen_stroke.h"
#include "_manga/brush/pickup_color.h"
#include "_manga/brush/stroke_buffer.h"
#include "_manga/brush/stroke_color.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

// Takes 0xRRGGBB and sets the top byte, which is alpha: 0x0000FF becomes 0xFF0000FF, opaque blue.
TPixel32 Opaque(uint32_t rgb)
{
    return TPixel32{0xFF000000u | rgb};
}

// Builds a full record (amount 1.0) with the given current colour. Entry 2 of m_refill is the red
// one, so only red gets a chosen refill target here.
TPickupColor RecordOf(double red, double green, double blue, uint8_t refillRed)
{
    TPickupColor record;
    record.m_amount = 1.0;
    record.m_red = red;
    record.m_green = green;
    record.m_blue = blue;
    record.m_refill[2] = refillRed;
    return record;
}

TEST(WetRenderersTest, PickupUpdateMixesThenRefills)
{
    const TPixel32 transparent[4] = {TPixel32{0}, TPixel32{0}, TPixel32{0}, TPixel32{0}};
    // Transparent canvas: only the refill moves the colour.
    TPickupColor record = RecordOf(100.0, 0.0, 0.0, 200);
    // The arguments after the samples are the mix, refill and use rates. The samples have alpha 0,
    // so the mix rate of 0.2 does nothing and the refill alone gives 100 + 0.15 x (200 - 100) =
    // 115.
    record.Mix32(transparent, 0.2, 0.15, 0.0);
    EXPECT_DOUBLE_EQ(record.m_red, 115.0);
    record.Mix32(transparent, 0.2, 0.0, 0.0);
    EXPECT_DOUBLE_EQ(record.m_red, 115.0);
    // Mix rate 0 never takes canvas colour.
    const TPixel32 red[4] = {Opaque(0xFF0000), Opaque(0xFF0000), Opaque(0xFF0000), Opaque(0xFF0000)};
    record = RecordOf(0.0, 10.0, 0.0, 0);
    record.Mix32(red, 0.0, 0.0, 0.0);
    EXPECT_DOUBLE_EQ(record.m_red, 0.0);
    // Ease of mixing 100: a fifth of the way per dab, scaled by the picked alpha.
    record.Mix32(red, 0.2, 0.0, 0.0);
    // The samples are opaque, so the full 0.2 applies to each component: red 0 + 0.2 x 255 = 51,
    // green 10 - 0.2 x 10 = 8.
    EXPECT_DOUBLE_EQ(record.m_red, 51.0);
    EXPECT_DOUBLE_EQ(record.m_green, 8.0);
    // Two samples of alpha 128 and two of 0 average to 64, so the mix rate shrinks to 0.2 x 64 /
    // 255. The picked red is still 255, as the empty samples lower the weight and not the colour:
    // red ends at 12.8.
    const TPixel32 half[4] = {TPixel32{0x80FF0000u}, TPixel32{0x80FF0000u}, TPixel32{0}, TPixel32{0}};
    record = RecordOf(0.0, 0.0, 0.0, 0);
    record.Mix32(half, 0.2, 0.0, 0.0);
    EXPECT_DOUBLE_EQ(record.m_red, 0.2 * (256.0 / 4.0 / 255.0) * 255.0);
    // The use rate drains the amount, never below 0.
    record.Mix32(half, 0.0, 0.0, 0.3);
    // 1.0 - 0.3 = 0.7. The next call would take off 5.0 and reach -4.3, so it stops at 0.
    EXPECT_DOUBLE_EQ(record.m_amount, 0.7);
    record.Mix32(half, 0.0, 0.0, 5.0);
    EXPECT_DOUBLE_EQ(record.m_amount, 0.0);
}

TEST(WetRenderersTest, PickupUpdateOfWideAndGreyRecords)
{
    TPickupColor wide;
    wide.m_amount = 1.0;
    wide.m_refill16[2] = 60000;
    // TPixel64 lists its components as blue, green, red, alpha, so these are two opaque red
    // samples and two empty ones. Their average alpha is one half.
    const TPixel64 samples[4] = {TPixel64{0, 0, 65535, 65535}, TPixel64{0, 0, 65535, 65535}, TPixel64{0, 0, 0, 0},
                                 TPixel64{0, 0, 0, 0}};
    wide.Mix64(samples, 0.2, 0.5, 0.0);
    // k = 0.2 x 0.5; red 0 -> 6553.5, then halfway to 60000.
    EXPECT_DOUBLE_EQ(wide.m_red, 6553.5 + 0.5 * (60000.0 - 6553.5));
    TPickupColor grey = RecordOf(100.0, 0.0, 0.0, 20);
    const TPixel8 values[4] = {TPixel8{200}, TPixel8{200}, TPixel8{0}, TPixel8{0}};
    // A grey record keeps its value in m_red. Mixing leaves it at 100 even at rate 0.5 with canvas
    // values of 200; only the refill moves it, by 0.25 x (20 - 100) = -20.
    grey.Mix8(values, 0.5, 0.0, 0.0);
    EXPECT_DOUBLE_EQ(grey.m_red, 100.0);
    grey.Mix8(values, 0.0, 0.25, 0.0);
    EXPECT_DOUBLE_EQ(grey.m_red, 80.0);
}

TEST(WetRenderersTest, OutputsTruncate)
{
    TPickupColor record = RecordOf(10.9, 200.5, 3.2, 0);
    record.m_amount = 0.5;
    // Each part is cut, not rounded: alpha 0.5 x 255 = 127.5 gives 0x7F, red 10.9 gives 0x0A,
    // green 200.5 gives 0xC8 and blue 3.2 gives 0x03.
    EXPECT_EQ(record.Get32(), 0x7F0AC803u);
    // The grey output folds the amount into the value: 10.9 x 0.5 = 5.45, cut to 5.
    EXPECT_EQ(record.Get8(), 5);
    record.m_red = 65535.0;
    // Get64 does not scale the colour up. The record's components are taken as 16-bit values
    // already, so green 200.5 comes out as 200, while alpha is 0.5 x 65535 cut to 32767.
    const TPixel64 wide = record.Get64();
    EXPECT_EQ(wide.m_a, 32767);
    EXPECT_EQ(wide.m_r, 65535);
    EXPECT_EQ(wide.m_g, 200);
}

// One stroke begun at (100, 100) on a 256 x 256 layer of the given kind, to
// draw single dabs with.
struct TWetFixture {
    CBrushEngine engine;
    CBrushInfo brush;
    CPenStroke stroke;
    TStrokeColor color;
    CStrokeBuffer buffer;
    // All three layers exist in every fixture, but the constructor hands the engine only the one
    // that matches kind. The others stay unbound.
    CImageTile64 layer64{256, 256};
    CImageTile32 layer32{256, 256};
    CImageTile8 layer8{256, 256};

    TWetFixture(int32_t type, int32_t kind)
    {
        // The buffer has the same 256 x 256 size as the layers, so a pixel position means the same
        // place in both unless an area origin is set.
        buffer.Resize(256, 256);
        brush.SetType(type);
        brush.SetSize(20.0, true);
        stroke.SetBrush(&brush);
        stroke.AddSample(TPenSample(100.0, 100.0, 1.0));
        color = TStrokeColor(brush);
        // Opaque red replaces the foreground the colour took from the brush. It is the paint that
        // refills the pickup record in the watercolour tests.
        color.m_fore = 0xFFFF0000u;
        engine.SetDrawType(type);
        if (kind == kTarget64)
            engine.SetTarget64(nullptr, &layer64, nullptr, nullptr, &buffer, &brush);
        else if (kind == kTarget32)
            engine.SetTarget32(nullptr, &layer32, nullptr, nullptr, &buffer, &brush);
        else
            engine.SetTarget8(nullptr, &layer8, nullptr, nullptr, &buffer, &brush);
    }

    // Kept apart from the constructor so that a test can first set parameters, the area origin,
    // another target or the layer's pixels. Paint put on the layer after this call would come too
    // late for the copy the work image takes of it.
    void Begin()
    {
        CDirtyRegion region(256, 256, 128);
        engine.BeginIfNeeded(stroke, color, 0, 1, region);
    }

    // The previous position equals the current one, so the dab has no movement of its own. Finger
    // tests move m_prevX afterwards to create a drag.
    TDab MakeDab(double x, double y, double radius, double opacity)
    {
        TDab dab;
        dab.Init(&stroke, &color);
        dab.m_x = x;
        dab.m_y = y;
        dab.m_prevX = x;
        dab.m_prevY = y;
        dab.m_radius = radius;
        dab.m_opacity = opacity;
        dab.m_first = 1;
        return dab;
    }

    uint8_t Draw(DabRenderer renderer, TDab& dab)
    {
        // Starts at 0, so a renderer that leaves early without writing the flag counts as not
        // having drawn.
        uint8_t drawn = 0;
        renderer(&engine, &dab, &drawn);
        return drawn;
    }
};

TEST(WetRenderersTest, WatercolourOverTransparentCanvasOnlyRefills)
{
    TWetFixture f(kBrushWatercolor, kTarget32);
    // Value 0 is the ease of mixing and value 1 the refill. At 100 they give rates of 0.2 and 0.15
    // per dab.
    f.brush.m_params.m_value[0] = 100;
    f.brush.m_params.m_value[1] = 100;
    f.Begin();
    TPickupColor& record = f.engine.GetPickupColor(0);
    // Cleared after Begin, which sets up the record, so that the red read below comes from this
    // one dab.
    record.m_red = 0.0;
    TDab dab = f.MakeDab(100.0, 100.0, 10.0, 1.0);
    EXPECT_EQ(f.Draw(RenderDabWatercolor, dab), 1);
    EXPECT_DOUBLE_EQ(record.m_red, 0.15 * 255.0);
    EXPECT_DOUBLE_EQ(record.m_amount, 1.0);
    const TPixel64 centre = f.buffer.m_color64[0].GetPixel(100, 100);
    EXPECT_GT(centre.m_a, 0);
    // The record holds 0.15 x 255 = 38.25. It is cut to 38 for the 8-bit colour and then widened
    // by 257, giving 9766.
    EXPECT_EQ(centre.m_r, 38 * 257);
    EXPECT_FALSE(f.layer32.HasContent());
}

TEST(WetRenderersTest, WatercolourSamplesTheWorkImageAtTheOrigin)
{
    TWetFixture f(kBrushWatercolor, kTarget32);
    f.brush.m_params.m_value[0] = 100;
    // No refill, so any change in the record must come from the picked canvas colour.
    f.brush.m_params.m_value[1] = 0;
    f.engine.SetAreaOrigin(-128, 0);
    f.Begin();
    // Work image (document coordinates) opaque blue at the four sample points.
    f.buffer.m_color64[0].Fill(ToPixel64(Opaque(0x0000FF)));
    TPickupColor& record = f.engine.GetPickupColor(0);
    // The layer itself is empty, so a blue of 0.2 x 255 = 51 can only have been picked from the
    // work image.
    record = RecordOf(0.0, 0.0, 0.0, 0);
    TDab dab = f.MakeDab(200.0, 100.0, 15.0, 1.0);
    f.Draw(RenderDabWatercolor, dab);
    EXPECT_DOUBLE_EQ(record.m_blue, 51.0);
}

TEST(WetRenderersTest, GreyWatercolourInEraseModePaintsZero)
{
    TWetFixture f(kBrushWatercolor, kTarget8);
    f.layer8.Fill(TPixel8{200});
    f.Begin();
    // The grey layer is painted directly, unlike the 32-bit one: the assertions read layer8 right
    // after the dab. Pixel (100, 130) lies 30 pixels from the centre, outside the radius of 10,
    // and keeps its 200.
    f.engine.SetEraseMode(1);
    TDab dab = f.MakeDab(100.0, 100.0, 10.0, 1.0);
    EXPECT_EQ(f.Draw(RenderDabWatercolor, dab), 1);
    EXPECT_EQ(f.layer8.GetPixel(100, 100).m_v, 0);
    EXPECT_EQ(f.layer8.GetPixel(100, 130).m_v, 200);
}

TEST(WetRenderersTest, WetTypesSkipTheKindsTheyDoNotHandle)
{
    for (DabRenderer renderer : {RenderDabWatercolor, RenderDabBlur, RenderDabFinger, RenderDabMix}) {
        TWetFixture f(kBrushWatercolor, kTarget32);
        CImageTile1 layer1(256, 256);
        // Replaces the 32-bit target from the constructor with a 1-bit one, a kind that none of
        // the four renderers draws on.
        f.engine.SetTarget1(nullptr, &layer1, nullptr, nullptr, &f.buffer, &f.brush);
        f.Begin();
        TDab dab = f.MakeDab(100.0, 100.0, 10.0, 1.0);
        EXPECT_EQ(f.Draw(renderer, dab), 0);
        // The dab's rectangle is worked out even when the kind is skipped, so a set rectangle does
        // not mean that something was painted.
        EXPECT_FALSE(dab.m_rect.IsEmpty());
    }
}

TEST(WetRenderersTest, BlurMarksCoverage)
{
    TWetFixture f(kBrushBlur, kTarget64);
    f.Begin();
    TDab dab = f.MakeDab(100.0, 100.0, 10.0, 1.0);
    EXPECT_EQ(f.Draw(RenderDabBlur, dab), 1);
    // Full strength gives 255 at the centre. The second point is 12 pixels below it, past the
    // radius of 10.
    EXPECT_EQ(f.buffer.m_coverage8.GetPixel(100, 100).m_v, 255);
    EXPECT_EQ(f.buffer.m_coverage8.GetPixel(100, 112).m_v, 0);
}

// Red left of x = 100, blue from there on, opaque.
void PaintHalves(CImageTile64& layer)
{
    // The blue fill has to come first, as it covers the whole layer. The rectangle then turns
    // columns 0 to 99 red.
    layer.Fill(ToPixel64(Opaque(0x0000FF)));
    layer.FillRect(0, 0, 100, 256, ToPixel64(Opaque(0xFF0000)));
}

// A finger dab at (115, 100) coming from (85, 100): every pixel it covers
// takes the red from 30 pixels to its left.
TEST(WetRenderersTest, FingerDragsThePreviousPixelsWithCappedOpacity)
{
    // opacity -> red share of the centre pixel (of 65535).
    const struct {
        // The expected reds follow from the opacity cut to 8 bits, capped at 250 and multiplied by
        // 256: 0.5 gives 127 x 256 = 32512, and 1.0 gives 250 x 256 = 64000, the same as 250 /
        // 255.
        double opacity;
        int32_t red;
    } cases[] = {{0.5, 32512}, {250.0 / 255.0, 64000}, {1.0, 64000}};
    for (const auto& c : cases) {
        TWetFixture f(kBrushFinger, kTarget64);
        f.brush.m_params.m_value[0] = 0;
        PaintHalves(f.layer64);
        f.Begin();
        TDab dab = f.MakeDab(115.0, 100.0, 12.0, c.opacity);
        // The dab covers columns 103 to 127, so its source is columns 73 to 97, all on the red
        // side of the edge at 100.
        dab.m_prevX = 85.0;
        EXPECT_EQ(f.Draw(RenderDabFinger, dab), 1);
        const TPixel64 centre = f.buffer.m_color64[0].GetPixel(115, 100);
        EXPECT_NEAR(centre.m_r, c.red, 2) << c.opacity;
        EXPECT_EQ(centre.m_a, 65535);
        // Beside the dab the work image holds the backed-up layer.
        EXPECT_EQ(f.buffer.m_color64[0].GetPixel(115, 120).m_b, 65535);
        // The layer is only the source of the drag. It still has its own blue under the dab.
        EXPECT_EQ(f.layer64.GetPixel(115, 100).m_r, 0);
    }
}

TEST(WetRenderersTest, FingerSoftnessSetsTheFalloffExponent)
{
    int32_t reds[2] = {};
    for (int32_t softness : {0, 100}) {
        TWetFixture f(kBrushFinger, kTarget64);
        f.brush.m_params.m_value[0] = softness;
        PaintHalves(f.layer64);
        f.Begin();
        TDab dab = f.MakeDab(115.0, 100.0, 12.0, 1.0);
        dab.m_prevX = 85.0;
        f.Draw(RenderDabFinger, dab);
        // Index 0 holds the red for softness 0 and index 1 that for 100. Column 123 is 8 pixels
        // from the centre with a radius of 12, part of the way out, where the exponent shapes the
        // result.
        reds[softness / 100] = f.buffer.m_color64[0].GetPixel(123, 100).m_r;
    }
    EXPECT_GT(reds[0], 0);
    EXPECT_NE(reds[0], reds[1]);
}

// The finger's dab with the softness is the clone dab of the profile with
// exponent 1 + 2 x softness / 100 at the capped opacity, taken from the
// layer 30 pixels to the left, and no other exponent's.
TEST(WetRenderersTest, FingerSoftnessGivesExponentsOneToThree)
{
    const struct {
        int32_t softness;
        double exponent;
    } cases[] = {{0, 1.0}, {50, 2.0}, {100, 3.0}};
    for (const auto& c : cases) {
        TWetFixture f(kBrushFinger, kTarget64);
        f.brush.m_params.m_value[0] = c.softness;
        PaintHalves(f.layer64);
        f.Begin();
        TDab dab = f.MakeDab(115.0, 100.0, 12.0, 1.0);
        dab.m_prevX = 85.0;
        ASSERT_EQ(f.Draw(RenderDabFinger, dab), 1);
        for (const double exponent : {1.0, 2.0, 3.0}) {
            CImageTile64 expected(256, 256);
            // The work image starts as a copy of the layer, so the expected image has to start the
            // same way before the dab is drawn on it.
            expected.CopyRectByTiles(f.layer64, TRect(0, 0, 256, 256));
            TDabParam<TPixel64> param;
            // Opacity 1.0 at the finger's cap: 250 x 256.
            param.m_opacity = 64000;
            param.m_antiAlias = 1;
            SetFixedSampling(param, 3);
            param.m_soft = 1;
            param.m_exponent = exponent;
            param.m_cloneSource = &f.layer64;
            // The clone offset is the previous dab position (85, 100), which brings the pixels 30
            // to the left under the dab.
            param.m_cloneOffsetX = 85;
            param.m_cloneOffsetY = 100;
            DrawDabTiled(param, expected, WorkCircle(f.engine, dab, 12.0), PlainMask(f.engine, 0, 0));
            bool same = true;
            // The dab's square, all inside the backed-up cell.
            for (int32_t y = 86; y < 115; ++y) {
                for (int32_t x = 101; x < 128; ++x) {
                    const TPixel64 a = f.buffer.m_color64[0].GetPixel(x, y);
                    const TPixel64 b = expected.GetPixel(x, y);
                    same = same && a.m_r == b.m_r && a.m_g == b.m_g && a.m_b == b.m_b && a.m_a == b.m_a;
                }
            }
            // Tests both directions: the matching exponent must give the same pixels and the two
            // others must differ somewhere, so a softness that had no effect would fail too.
            EXPECT_EQ(same, exponent == c.exponent) << c.softness << " " << exponent;
        }
    }
}

TEST(WetRenderersTest, GreyFingerSmudgesTheWidenedLayer)
{
    TWetFixture f(kBrushFinger, kTarget8);
    f.layer8.FillRect(0, 0, 100, 256, TPixel8{200});
    f.Begin();
    TDab dab = f.MakeDab(115.0, 100.0, 12.0, 1.0);
    dab.m_prevX = 85.0;
    EXPECT_EQ(f.Draw(RenderDabFinger, dab), 1);
    // The grey layer is widened by 256, so the source is 51200, and the capped opacity leaves
    // about 50001 of it. The tolerance of 300 is a little more than one 8-bit step.
    EXPECT_NEAR(f.buffer.m_coverage16[0].GetPixel(115, 100).m_v, 200.0 * 256 * 64000 / 65535, 300);
    // Column 60 is outside the dab and shows the plain widened layer.
    EXPECT_EQ(f.buffer.m_coverage16[0].GetPixel(60, 100).m_v, 200 * 256);
}

TEST(WetRenderersTest, MixRecoloursWhatIsThereAndPaintsNothingOnEmptyCanvas)
{
    TWetFixture empty(kBrushMix, kTarget32);
    empty.Begin();
    TDab dab = empty.MakeDab(100.0, 100.0, 10.0, 1.0);
    // The flag is 1 although no pixel appears: it says that the renderer handled the target, not
    // that paint was left.
    EXPECT_EQ(empty.Draw(RenderDabMix, dab), 1);
    EXPECT_FALSE(empty.buffer.m_color64[0].HasContent());

    TWetFixture f(kBrushMix, kTarget64);
    f.layer64.FillRect(0, 0, 100, 256, ToPixel64(Opaque(0xFF0000)));
    f.Begin();
    TDab mixed = f.MakeDab(100.0, 100.0, 10.0, 1.0);
    EXPECT_EQ(f.Draw(RenderDabMix, mixed), 1);
    // The transparent half keeps its alpha; the red half stays red.
    EXPECT_EQ(f.buffer.m_color64[0].GetPixel(104, 100).m_a, 0);
    // The average under the dab takes its colour from the pixels with alpha, so the empty half
    // does not darken the red.
    EXPECT_EQ(f.buffer.m_color64[0].GetPixel(96, 100).m_a, 65535);
    EXPECT_EQ(f.buffer.m_color64[0].GetPixel(96, 100).m_r, 65535);
}

TEST(WetRenderersTest, WetStampsPaintTheMask)
{
    TWetFixture f(kBrushBitmapWc, kTarget32);
    f.Begin();
    TDab dab = f.MakeDab(100.0, 100.0, 10.0, 1.0);
    TDabImage image;
    image.m_mask.reset(new CImage8(4, 4));
    image.m_mask->Fill(TPixel8{255});
    image.m_width = 4;
    image.m_height = 4;
    // The stamp is placed by these two fields and not by the dab's (100, 100). A 4 x 4 image at
    // (10, 20) covers columns 10 to 13 and rows 20 to 23, so (13, 23) is its last pixel and (14,
    // 23) lies just outside.
    image.m_leftInt = 10;
    image.m_topInt = 20;
    TPickupColor record = RecordOf(0.0, 255.0, 0.0, 0);
    StampDabImageWatercolor(f.engine, dab, f.engine.GetTarget(), image, record);
    EXPECT_EQ(ToPixel32(f.buffer.m_color64[0].GetPixel(13, 23)).m_v, 0xFF00FF00u);
    EXPECT_EQ(f.buffer.m_color64[0].GetPixel(14, 23).m_a, 0);

    // Mixing: the average under the image (green and red halves) recolours
    // it; the layer's cells are in the work image first.
    TWetFixture m(kBrushScatterMix, kTarget32);
    m.layer32.Fill(Opaque(0xFF0000));
    // Green fills columns 0 to 11, so the image covers two green and two red columns.
    m.layer32.FillRect(0, 0, 12, 256, Opaque(0x00FF00));
    m.Begin();
    TDab mixDab = m.MakeDab(100.0, 100.0, 10.0, 1.0);
    StampDabImageMix(m.engine, mixDab, m.engine.GetTarget(), image);
    // Column 11 was pure green, so any red found in it comes from the average.
    const uint32_t mixed = ToPixel32(m.buffer.m_color64[0].GetPixel(11, 21)).m_v;
    EXPECT_EQ(mixed >> 24, 0xFFu);
    EXPECT_GT((mixed >> 16) & 0xFF, 0u);
    EXPECT_GT((mixed >> 8) & 0xFF, 0u);
    EXPECT_EQ(ToPixel32(m.buffer.m_color64[0].GetPixel(14, 21)).m_v, 0xFFFF0000u);
}

} // namespace
} // namespace vask
