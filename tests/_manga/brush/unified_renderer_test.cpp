/*
 * Checks how single dabs of a unified brush reach the stroke buffer, either as 16-bit coverage or
 * as 64-bit colour. The fixture begins a stroke on a layer of the chosen kind, and tests then
 * adjust the block, build a dab and render it, reading the drawn flag and the buffer images.
 * Opacity, watercolour mixing and operation choice are also tested by calling their helpers
 * directly. Derived fixtures add a bitmap tip or a three-tip roller and bind again, since the
 * stroke must begin with those in place.
 */
#include "_manga/brush/unified_renderer.h"

#include "_manga/brush/brush_dab.h"
#include "_manga/brush/brush_engine.h"
#include "_manga/brush/brush_images.h"
#include "_manga/brush/brush_info.h"
#include "_manga/brush/dab_renderer.h"
#include "_manga/brush/pen_stroke.h"
#include "_manga/brush/stroke_buffer.h"
#include "_manga/brush/stroke_color.h"
#include "_manga/core/maths.h"
#include "_manga/image/blt.h"
#include "_manga/image/image_tile_format.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vask {
namespace {

const int32_t kSide = 256;

// A unified brush bound to a layer of the given kind with every image
// kSide x kSide at offset 0; the stroke has begun.
struct TUnifiedFixture {
    // The stroke, the dabs and the engine are given the addresses of these members, so a fixture
    // has to stay in place while it is used.
    CBrushInfo brush;
    CPenStroke stroke;
    TStrokeColor color;
    CStrokeBuffer buffer;
    CImageTile64 layer64{kSide, kSide};
    CImageTile32 layer32{kSide, kSide};
    CImageTile16 layer16{kSide, kSide};
    CImageTile8 layer8{kSide, kSide};
    CImageTile1 layer1{kSide, kSide};
    CBrushEngine engine;

    explicit TUnifiedFixture(int32_t kind = kTarget32)
    {
        brush.SetType(kBrushUnified);
        brush.SetSize(20.0, true);
        stroke.SetBrush(&brush);
        // One sample is enough to begin the stroke; the roller fixture later reads it back as
        // sample 0.
        stroke.AddSample(TPenSample(100.0, 100.0, 1.0));
        color = TStrokeColor(brush);
        color.m_fore = 0xFF2060A0u;
        buffer.Resize(kSide, kSide);
        engine.SetDrawType(kBrushUnified);
        // Comes last, because it begins the stroke with the brush, colour and buffer prepared
        // above.
        Bind(kind);
    }

    // Binds without a working copy and begins the stroke. A test that fills the layer after
    // construction has to call this again, so that the stroke starts from the new pixels.
    void Bind(int32_t kind)
    {
        switch (kind) {
        case kTarget64:
            engine.SetTarget64(nullptr, &layer64, nullptr, nullptr, &buffer, &brush);
            break;
        case kTarget16:
            engine.SetTarget16(nullptr, &layer16, nullptr, nullptr, &buffer, &brush);
            break;
        case kTarget8:
            engine.SetTarget8(nullptr, &layer8, nullptr, nullptr, &buffer, &brush);
            break;
        case kTarget1:
            engine.SetTarget1(nullptr, &layer1, nullptr, nullptr, &buffer, &brush);
            break;
        default:
            engine.SetTarget32(nullptr, &layer32, nullptr, nullptr, &buffer, &brush);
            break;
        }
        CDirtyRegion region(kSide, kSide, 128);
        engine.BeginIfNeeded(stroke, color, 0, 1, region);
    }

    // Gives a reference into the brush, so changes made through it are seen by the next dab.
    TUnifiedTip& Block(int32_t k = 0) { return brush.m_unified.m_blocks[k]; }

    // The previous position equals the current one, so the dab has no motion unless a test moves
    // it. The size is the diameter, twice the radius.
    TDab MakeDab(double x, double y, double radius, int32_t block = 0)
    {
        TDab dab;
        dab.Init(&stroke, &color);
        dab.m_tip = block;
        dab.m_x = x;
        dab.m_y = y;
        dab.m_prevX = x;
        dab.m_prevY = y;
        dab.m_radius = radius;
        dab.m_size = 2.0 * radius;
        return dab;
    }

    uint8_t Draw(TDab& dab)
    {
        // Preset to 0, so a dab for which the renderer leaves the flag alone counts as not drawn.
        // The dab is taken by reference to let a test read its rectangle afterwards.
        uint8_t drawn = 0;
        RenderDabUnified(&engine, &dab, &drawn);
        return drawn;
    }

    uint8_t DrawAt(double x, double y, double radius, int32_t block = 0)
    {
        TDab dab = MakeDab(x, y, radius, block);
        return Draw(dab);
    }
};

TEST(UnifiedRendererTest, OpacityByInterval)
{
    TUnifiedTip block;
    TBrushTip tip;
    block.m_opacity = 0.5;
    block.m_opacityByInterval = 1;
    block.SetInterval(0.25);
    // The factor becomes 1 - (1 - f)^interval, so closely spaced dabs add up to about the wanted
    // opacity: 0.5^0.25 = 0.840896 leaves 0.159104.
    EXPECT_NEAR(GetBlockOpacityFactor(block, tip), 1.0 - std::pow(0.5, 0.25), 1e-12);
    EXPECT_NEAR(GetBlockOpacityFactor(block, tip), 0.159104, 1e-6);
    block.m_opacity = 1.0;
    // An uncapped f of 1 would give 1. The value fits f held at 0.999: 0.001^0.25 = 0.177828, and
    // 1 - 0.177828 = 0.822172.
    EXPECT_NEAR(GetBlockOpacityFactor(block, tip), 0.822172, 1e-6);
    // Interval 1 or above, anti-aliasing priority and roller drawing keep f.
    block.m_opacity = 0.5;
    block.SetInterval(1.0);
    EXPECT_DOUBLE_EQ(GetBlockOpacityFactor(block, tip), 0.5);
    block.SetInterval(0.25);
    block.m_prioritizeAA = 1;
    EXPECT_DOUBLE_EQ(GetBlockOpacityFactor(block, tip), 0.5);
    // Cleared again, so the roller check below stands on its own.
    block.m_prioritizeAA = 0;
    block.SetDraw(kDrawRoller);
    EXPECT_DOUBLE_EQ(GetBlockOpacityFactor(block, tip), 0.5);
    block.SetDraw(kDrawNormal);
    tip.m_opacityPercent = 50;
    block.m_opacityByInterval = 0;
    // Without the interval rule the block's and the tip's opacity simply multiply: 0.5 x 50 % =
    // 0.25.
    EXPECT_DOUBLE_EQ(GetBlockOpacityFactor(block, tip), 0.25);
}

// Blocks 1 and 2 are enabled, so it is the layer destination and not a disabled block that stops
// them.
TEST(UnifiedRendererTest, LayerDestinationDrawsOnlyBlockZero)
{
    TUnifiedFixture f;
    f.brush.m_unified.SetDest(kDestLayer);
    f.Block(1).SetEnabled(true);
    f.Block(2).SetEnabled(true);
    f.Bind(kTarget32);
    EXPECT_EQ(f.DrawAt(100, 100, 8, 1), 0);
    EXPECT_EQ(f.DrawAt(100, 100, 8, 2), 0);
    EXPECT_FALSE(f.buffer.m_color64[1].HasContent());
    EXPECT_EQ(f.DrawAt(100, 100, 8, 0), 1);
    EXPECT_TRUE(f.buffer.m_color64[0].HasContent());
}

TEST(UnifiedRendererTest, CoveragePathWhateverTheMixing)
{
    // The erase mode is switched on the engine, whereas the eraser is a property of the brush;
    // either one leads to coverage.
    struct TCase {
        int32_t kind;
        int32_t dest;
        bool eraseMode;
        bool eraser;
    };
    const TCase cases[] = {
        {kTarget1, kDestLayer, false, false}, {kTarget16, kDestLayer, false, false},
        {kTarget32, kDestLayer, true, false}, {kTarget32, kDestMono, false, false},
        {kTarget64, kDestLayer, false, true},
    };
    // Each case has one reason for coverage: a 1-bit or 16-bit layer, erasing, or the mono
    // destination. The mixing must not override it, so the colour canvas stays empty in all 15
    // combinations.
    for (int32_t mix : {kMixWc, kMixSmudge, kMixBlur}) {
        for (const TCase& c : cases) {
            SCOPED_TRACE(testing::Message() << "kind " << c.kind << " dest " << c.dest << " mix " << mix);
            TUnifiedFixture f(c.kind);
            f.brush.m_unified.SetDest(c.dest);
            f.brush.m_unified.SetEraser(c.eraser);
            f.engine.SetEraseMode(c.eraseMode ? 1 : 0);
            f.Block().SetStrokeMix(mix);
            EXPECT_EQ(f.DrawAt(100, 100, 8), 1);
            EXPECT_EQ(f.buffer.m_coverage16[0].GetPixel(100, 100).m_v, 65535);
            EXPECT_FALSE(f.buffer.m_color64[0].HasContent());
        }
    }
}

// The counterpart of the coverage test: the colour goes to the canvas at full alpha and the
// coverage image stays empty.
TEST(UnifiedRendererTest, ColourPathPaintsTheBlockColour)
{
    TUnifiedFixture f(kTarget64);
    EXPECT_EQ(f.DrawAt(100, 100, 8), 1);
    const TPixel64 p = f.buffer.m_color64[0].GetPixel(100, 100);
    const TPixel64 tip = f.engine.GetTipColor(0);
    EXPECT_EQ(p.m_r, tip.m_r);
    EXPECT_EQ(p.m_a, 65535);
    EXPECT_FALSE(f.buffer.m_coverage16[0].HasContent());
}

TEST(UnifiedRendererTest, TipColourLuminanceScalesTheCoverage)
{
    struct TCase {
        uint32_t back;
        uint16_t expected;
    };
    for (const TCase c : {TCase{0xFFFFFFFFu, 0}, TCase{0xFF000000u, 65535}}) {
        TUnifiedFixture f(kTarget8);
        f.brush.m_unified.SetDest(kDestMono);
        f.color.m_back = c.back;
        // The tip must stop using the stroke colour before its own source counts; it then takes
        // the background colour that the cases vary.
        f.Block().GetTipAt(0).SetUseStrokeColor(false);
        f.Block().GetTipAt(0).SetColorSource(kColorBg);
        EXPECT_EQ(f.DrawAt(100, 100, 8), 1);
        // White scales the coverage to 0 and black leaves it full. The dab reports itself as drawn
        // in both cases.
        EXPECT_EQ(f.buffer.m_coverage16[0].GetPixel(100, 100).m_v, c.expected);
    }
}

// The drawn flag does not mean that pixels changed: this tip paints nothing, yet the rectangle
// grows around (100, 50) to 100 - 8 = 92 and 50 - 8 = 42, with a side of 2 x 8 + 1 = 17.
TEST(UnifiedRendererTest, EmptyTipReportsDrawnAndGrowsTheRect)
{
    TUnifiedFixture f;
    f.Block().GetTipAt(0).SetKind(kTipEmpty);
    TDab dab = f.MakeDab(100.7, 50.2, 6.0);
    EXPECT_EQ(f.Draw(dab), 1);
    // trunc(r + 2) = 8 around the truncated centre.
    EXPECT_EQ(dab.m_rect.x, 92);
    EXPECT_EQ(dab.m_rect.y, 42);
    EXPECT_EQ(dab.m_rect.w, 17);
    EXPECT_EQ(dab.m_rect.h, 17);
    EXPECT_FALSE(f.buffer.m_color64[0].HasContent());
}

TEST(UnifiedRendererTest, WatercolourMixAndCarry)
{
    TUnifiedTip block;
    block.m_wcMix = 100;
    // A mix of 100 is lowered to 99 unless the second argument is 100 as well; smaller mixes pass
    // unchanged.
    EXPECT_EQ(GetWatercolorMix(block, 70), 99);
    EXPECT_EQ(GetWatercolorMix(block, 100), 100);
    block.m_wcMix = 60;
    EXPECT_EQ(GetWatercolorMix(block, 70), 60);

    TUnifiedFixture f;
    f.brush.m_unified.SetDest(kDestLayer);
    f.Block().SetStrokeMix(kMixWc);
    f.Block().m_wcExt = 0;
    // A leftover ratio from before. The first dab of a stroke must clear it when there is no carry
    // extension.
    f.Block().m_wcCarriedRatio = 0.7;
    f.layer32.FillRect(0, 0, kSide, kSide, TPixel32{0xFFFF0000u});
    f.Bind(kTarget32);
    TDab dab = f.MakeDab(100, 100, 8);
    dab.m_first = 1;
    EXPECT_EQ(f.Draw(dab), 1);
    EXPECT_EQ(f.Block().m_wcCarriedRatio, 0.0);
    // Over opaque canvas (0xFF widened to 0xFF00) the watercolour stays as opaque.
    EXPECT_GE(f.buffer.m_color64[0].GetPixel(100, 100).m_a, 0xFF00);
    // A carry extension starts full and is used up by the control.
    f.Block().m_wcExt = 10;
    dab.m_first = 1;
    f.Draw(dab);
    // The first dab sets the ratio to 1.0 and then uses up 1/50 of it, leaving 0.98.
    EXPECT_DOUBLE_EQ(f.Block().m_wcCarriedRatio, 1.0 - 1.0 / 50.0);
}

// The layer is not filled, so the mix finds no colour to pick up. The dab must then report 0 and
// leave the canvas without content.
TEST(UnifiedRendererTest, WatercolourWithoutWaterOrColourDrawsNothing)
{
    // Full water over transparent canvas thins the colour away.
    TUnifiedFixture f;
    f.brush.m_unified.SetDest(kDestLayer);
    f.Block().SetStrokeMix(kMixWc);
    f.Block().m_wcWater = 100;
    f.Bind(kTarget32);
    TDab dab = f.MakeDab(100, 100, 8);
    dab.m_first = 1;
    EXPECT_EQ(f.Draw(dab), 0);
    EXPECT_FALSE(f.buffer.m_color64[0].HasContent());
}

TEST(UnifiedRendererTest, AntiAliasingPriorityMixesWithoutWater)
{
    TUnifiedFixture f;
    // Filled by hand because the mixing step is called directly, without the renderer that would
    // prepare it.
    TUnifiedDab u;
    u.m_engine = &f.engine;
    TDab dab = f.MakeDab(100, 100, 8);
    dab.m_first = 1;
    u.m_dab = &dab;
    u.m_brush = &f.brush;
    u.m_tips = &f.Block();
    u.m_x = 100;
    u.m_y = 100;
    u.m_radius = 8;
    // The third value is the red one, as the check for 300 below confirms.
    u.m_colour = TPixel64{100, 200, 300, 65535};
    f.Block().m_prioritizeAA = 1;
    f.Block().m_wcMix = 50;
    // Stops the test on failure, as the checks that follow read the mixed colour.
    ASSERT_TRUE(MixWatercolor(u));
    // Nothing under the dab: the colour at half alpha, averaged with nothing.
    EXPECT_FALSE(u.m_watercolor);
    EXPECT_EQ(static_cast<int>(u.m_colour.m_r), 300);
    // Halved twice: 65535 / 2 = 32767 for the half alpha, then 32767 / 2 = 16383 for the average
    // with nothing.
    EXPECT_EQ(static_cast<int>(u.m_colour.m_a), 32767 / 2);
    f.Block().m_prioritizeAA = 0;
    // The first mix changed the colour in place, so it is set again before the second.
    u.m_colour = TPixel64{100, 200, 300, 65535};
    ASSERT_TRUE(MixWatercolor(u));
    EXPECT_TRUE(u.m_watercolor);
    // Water 70 over transparent canvas: alpha 30 %.
    EXPECT_EQ(static_cast<int>(u.m_colour.m_a), 19660);
    // Without the watercolour flag a prioritised bitmap dab paints the maximum.
    EXPECT_EQ(GetUnifiedBitmapOp(false, true, true, false), 58);
    EXPECT_EQ(GetUnifiedBitmapOp(true, true, true, false), 56);
    EXPECT_EQ(GetUnifiedBitmapOp(true, false, true, true), 57);
    EXPECT_EQ(GetUnifiedBitmapOp(false, false, true, true), 4);
    EXPECT_EQ(GetUnifiedBitmapOp(false, false, false, true), 28);
}

// A unified brush whose block 0 has one bitmap tip: an opaque black disc of
// 64 pixels with a red rim.
struct TUnifiedBitmapFixture : TUnifiedFixture {
    // The block is given the address of one of these caches, so they must live as long as dabs are
    // drawn.
    TBrushImages images;

    explicit TUnifiedBitmapFixture(int32_t kind) : TUnifiedFixture(kind)
    {
        // The centre 31.5 lies between two pixels, which makes the disc symmetric. Black reaches
        // to a distance of 24 and red to 30; beyond that the image stays transparent.
        CImage32 tip(64, 64);
        tip.Fill(TPixel32{0});
        for (int32_t y = 0; y < 64; ++y) {
            for (int32_t x = 0; x < 64; ++x) {
                const double d = std::hypot(x - 31.5, y - 31.5);
                if (d < 30.0)
                    tip.SetPixel(x, y, TPixel32{d < 24.0 ? 0xFF000000u : 0xFFFF0000u});
            }
        }
        images.m_tips[0].SetSlot(tip, u"disc", 0, 0);
        Block().SetImageCache(&images.m_tips[0]);
        Block().GetTipAt(0).SetKind(kTipBmp);
        // Without rotation the expected pixels do not depend on a stroke direction.
        Block().GetTipAt(0).m_rotType = kRotNone;
        // The base constructor already began a stroke, but before the tip existed, so it is begun
        // again.
        Bind(kind);
    }
};

TEST(UnifiedRendererTest, BitmapTipsSmallFromTheMipLevelsLargeByTheBlit)
{
    for (int32_t dest : {kDestMono, kDestColor}) {
        // The two radii are chosen to take the two ways of drawing a bitmap, and both must give
        // the same kind of result.
        for (double radius : {6.0, 30.0}) {
            SCOPED_TRACE(testing::Message() << "dest " << dest << " radius " << radius);
            TUnifiedBitmapFixture f(kTarget64);
            f.brush.m_unified.SetDest(dest);
            TDab dab = f.MakeDab(100, 100, radius);
            EXPECT_EQ(f.Draw(dab), 1);
            EXPECT_FALSE(dab.m_rect.IsEmpty());
            if (dest == kDestMono) {
                // The limit is below 65535 to leave room for losses when the bitmap is scaled.
                EXPECT_GT(f.buffer.m_coverage16[0].GetPixel(100, 100).m_v, 60000);
            } else {
                const TPixel64 p = f.buffer.m_color64[0].GetPixel(100, 100);
                EXPECT_GT(p.m_a, 60000);
                EXPECT_EQ(p.m_r, f.engine.GetTipColor(0).m_r);
            }
            // Samples just outside the dab, at x = 109 for radius 6 and x = 133 for radius 30.
            EXPECT_EQ(f.buffer.m_coverage16[0].GetPixel(100 + TruncToInt32(radius) + 3, 100).m_v, 0);
        }
    }
}

TEST(UnifiedRendererTest, MaterialBitmapTipsPaintTheirOwnColours)
{
    for (double radius : {6.0, 30.0}) {
        TUnifiedBitmapFixture f(kTarget64);
        f.Block().SetStrokeColor(kColorMat);
        TDab dab = f.MakeDab(100, 100, radius);
        EXPECT_EQ(f.Draw(dab), 1);
        const TPixel64 centre = f.buffer.m_color64[0].GetPixel(100, 100);
        EXPECT_GT(centre.m_a, 60000);
        // Black comes from the bitmap's middle. The stroke colour has some red, 0x20, so painting
        // with it instead would fail here.
        EXPECT_EQ(centre.m_r, 0);
    }
}

TEST(UnifiedRendererTest, BlurOnGreyLayersReadsTheBlurredStrokeStart)
{
    TUnifiedFixture f(kTarget8);
    f.brush.m_unified.SetDest(kDestLayer);
    f.Block().SetStrokeMix(kMixBlur);
    // Every second column is filled, so neighbouring columns differ as much as they can before the
    // blur.
    for (int32_t x = 0; x < kSide; x += 2)
        f.layer8.FillRect(x, 0, 1, kSide, TPixel8{255});
    f.Bind(kTarget8);
    TDab dab = f.MakeDab(100, 100, 10);
    dab.m_first = 1;
    EXPECT_EQ(f.Draw(dab), 1);
    const CImageTile64& blurred = f.buffer.m_color64[3];
    const CImageTile64& canvas = f.buffer.m_color64[0];
    // Adds up all four channels, so the comparison need not know which of them carries the grey
    // value.
    const auto sum = [](const CImageTile64& image, int32_t x) {
        const TPixel64 p = image.GetPixel(x, 100);
        return static_cast<int32_t>(p.m_b) + p.m_g + p.m_r + p.m_a;
    };
    // The stripes are blurred flat; under the dab the canvas takes that.
    EXPECT_GT(sum(blurred, 100), 0);
    EXPECT_NEAR(sum(blurred, 100), sum(blurred, 101), 2048);
    EXPECT_NEAR(sum(canvas, 100), sum(canvas, 101), 4096);
    // Columns 120 and 121 lie outside the dab, whose edge is at 110, so the canvas must still show
    // the sharp stripes there.
    EXPECT_GT(std::abs(sum(canvas, 120) - sum(canvas, 121)), 60000);
    // Blur keeps the stroke's coverage.
    EXPECT_EQ(f.buffer.m_coverage16[0].GetPixel(100, 100).m_v, 65535);
}

TEST(UnifiedRendererTest, SmudgeWithoutMotionKeepsThePixels)
{
    for (bool protect : {false, true}) {
        TUnifiedFixture f;
        f.brush.m_unified.SetDest(kDestLayer);
        f.Block().SetStrokeMix(kMixSmudge);
        // Neighbouring columns differ in alpha and red, so a shift by one pixel would show. The
        // shift drops the upper bits of x * 7: at x = 100, 700 becomes alpha 188.
        for (int32_t x = 0; x < kSide; ++x)
            f.layer32.FillRect(x, 0, 1, kSide, TPixel32{static_cast<uint32_t>(x * 7) << 24 | static_cast<uint32_t>(x) << 16 | 0x4080u});
        f.engine.SetProtectAlpha(protect ? 1 : 0);
        f.Bind(kTarget32);
        TDab dab = f.MakeDab(100, 100, 10);
        dab.m_first = 1;
        EXPECT_EQ(f.Draw(dab), 1);
        const CImageTile64& canvas = f.buffer.m_color64[0];
        // Holds the layer widened to the canvas format, so both sides can be compared channel by
        // channel.
        CImageTile64 start(kSide, kSide);
        CopyRectAt(start, 0, 0, f.layer32, TRect(0, 0, kSide, kSide), nullptr);
        // Columns 92 to 107 lie inside the dab, which reaches from 90 to 110. The alpha may be off
        // by one.
        for (int32_t x = 92; x < 108; ++x) {
            const TPixel64 before = start.GetPixel(x, 100);
            const TPixel64 after = canvas.GetPixel(x, 100);
            EXPECT_EQ(after.m_r, before.m_r) << x;
            EXPECT_EQ(after.m_b, before.m_b) << x;
            EXPECT_NEAR(after.m_a, before.m_a, 1) << x;
        }
        // Smudging leaves no coverage behind, unlike the blur above.
        EXPECT_TRUE(f.buffer.m_coverage16[0].GetContentBounds().IsEmpty());
    }
}

TEST(UnifiedRendererTest, SmudgeMovesColourButProtectedAlphaStays)
{
    for (bool protect : {false, true}) {
        TUnifiedFixture f;
        f.brush.m_unified.SetDest(kDestLayer);
        f.Block().SetStrokeMix(kMixSmudge);
        // Opaque red left of x = 100, half-transparent blue from there.
        f.layer32.FillRect(0, 0, 100, kSide, TPixel32{0xFFFF0000u});
        f.layer32.FillRect(100, 0, kSide - 100, kSide, TPixel32{0x800000FFu});
        f.engine.SetProtectAlpha(protect ? 1 : 0);
        f.Bind(kTarget32);
        TDab dab = f.MakeDab(104, 100, 10);
        // Eight pixels of motion to the right across the border at x = 100, which brings red into
        // the blue side.
        dab.m_prevX = 96;
        dab.m_first = 1;
        f.Draw(dab);
        const TPixel64 p = f.buffer.m_color64[0].GetPixel(104, 100);
        // The blue side starts without red, so any red here was carried over. Its opaque alpha
        // comes along unless the alpha is protected.
        EXPECT_GT(p.m_r, 0);
        // The canvas holds 0x80 widened to 0x8000.
        if (protect)
            EXPECT_EQ(p.m_a, 0x8000);
        else
            EXPECT_GT(p.m_a, 0x8000);
    }
}

// Three circle tips in a roller block with a tip image cache.
struct TUnifiedRollerFixture : TUnifiedFixture {
    TBrushImages images;

    TUnifiedRollerFixture() : TUnifiedFixture(kTarget32)
    {
        brush.m_unified.SetDest(kDestMono);
        Block().SetDraw(kDrawRoller);
        // Called for its effect, not its result: asking for index 2 gives the block its three
        // tips.
        Block().GetTipAt(2);
        Block().SetImageCache(&images.m_tips[0]);
        Bind(kTarget32);
        // Needs the sample from the base constructor and runs after the bind, so the roller's
        // trail starts fresh.
        engine.ResetPerCopy(stroke, color, stroke.GetSample(0));
    }

    // The distance rolled so far, counted in tip widths and not in pixels.
    double Position() { return engine.GetTrail(0, 0).m_position; }
};

TEST(UnifiedRendererTest, RollerDrawsFromTheThirdCentreAndRollsOn)
{
    TUnifiedRollerFixture f;
    // The first two centres just feed the trail, as the strip needs three of them before a piece
    // can be drawn.
    EXPECT_EQ(f.DrawAt(40, 100, 8), 0);
    EXPECT_EQ(f.DrawAt(50, 100, 8), 0);
    EXPECT_FALSE(f.buffer.m_coverage16[0].HasContent());
    EXPECT_EQ(f.DrawAt(60, 100, 8), 1);
    EXPECT_TRUE(f.buffer.m_coverage16[0].HasContent());
    // Advance L = 10 / 16 tip widths of a square step.
    EXPECT_DOUBLE_EQ(f.Position(), 10.0 / 16.0);
    EXPECT_EQ(f.DrawAt(70, 100, 8), 1);
    EXPECT_DOUBLE_EQ(f.Position(), 20.0 / 16.0);
}

TEST(UnifiedRendererTest, RollerStopsAfterItsDrawCount)
{
    TUnifiedRollerFixture f;
    // Two rounds of three tips end the roller at position 6. At 0.625 a dab it passes 5.625 and
    // stops at 6.25, long before the 40 dabs are over.
    f.Block().m_tipDrawCount = 2;
    int32_t drawn = 0;
    for (int32_t i = 0; i < 40; ++i)
        drawn += f.DrawAt(40 + 10 * i, 100, 8);
    EXPECT_GE(f.Position(), 6.0);
    EXPECT_LT(f.Position(), 6.0 + 10.0 / 16.0 + 1e-9);
    EXPECT_EQ(f.DrawAt(500, 100, 8), 0);
    EXPECT_GT(drawn, 0);
}

// With a cache the dabs at 60 and 70 would be drawn, as shown above; without one the roller has no
// tip images to take its strip from.
TEST(UnifiedRendererTest, RollerOfCirclesNeedsATipImageCache)
{
    TUnifiedRollerFixture f;
    f.Block().SetImageCache(nullptr);
    for (double x : {40.0, 50.0, 60.0, 70.0})
        EXPECT_EQ(f.DrawAt(x, 100, 8), 0);
    EXPECT_FALSE(f.buffer.m_coverage16[0].HasContent());
}

} // namespace
} // namespace vask
