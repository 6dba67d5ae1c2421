/*
 * Applies brush presets to CBrushInfo objects and compares the resulting fields with expected
 * numbers. Two families are covered: the functions that take a brush and a name write into the
 * brush they are given, while those that take just a brush turn it into a unified brush with a new
 * id and a default name. Tables of function pointers drive the checks that a family shares, and
 * separate tests hold the values peculiar to single presets. Where a test must tell "written" from
 * "left alone", it first puts a contrary value in the field. Numbers are compared exactly, apart
 * from one evaluated opacity control.
 */
#include "_manga/brush/brush_presets.h"
#include "_manga/brush/unified_presets.h"

#include "_manga/brush/brush_info.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

using TPresetFunc = void (*)(CBrushInfo&, const WString&);

// Looks at block 0 alone, so a pressure flag set on another block of the unified brush would not
// be noticed by these tests.
bool PressWidth(const CBrushInfo& brush)
{
    return brush.m_unified.m_blocks[0].m_sizeControl.m_enabled[kInputPressure];
}

bool PressTrans(const CBrushInfo& brush)
{
    return brush.m_unified.m_blocks[0].m_opacityControl.m_enabled[kInputPressure];
}

TEST(BrushPresetsTest, BasicPresets)
{
    // The doubles are matched with EXPECT_EQ, so a preset has to store the very same value as the
    // literal here; a result computed by rounding arithmetic could fail even when it prints alike.
    const struct {
        TPresetFunc preset;
        int32_t type;
        double size;
        bool pressWidth, pressTrans;
        double minR, alpha;
    } cases[] = {
        {PresetPen, kBrushPen, 15, true, false, 0, 1},
        {PresetPencil, kBrushPen, 10, true, true, 0.3, 1},
        {PresetPencilCanvas, kBrushAir, 12, true, true, 0.1, 0.75},
        {PresetEraser, kBrushErase, 8.5, true, true, 0.6, 1},
        {PresetAirBrush, kBrushAir, 50, true, true, 0.8, 0.2},
        {PresetAirBrushLarge, kBrushAir, 100, true, true, 0.8, 0.2},
        {PresetWatercolorBleeding, kBrushWatercolor, 80, true, true, 0.5, 0.75},
        {PresetBlur, kBrushBlur, 80, true, true, 0.8, 1},
        {PresetSmudge, kBrushFinger, 50, true, false, 0.6, 1},
        {PresetMix2, kBrushMix, 70, true, true, 0.7, 0.2},
        {PresetEdgePen2, kBrushEdge2, 15, true, false, 0.2, 1},
        {PresetEraserSketch, kBrushErase, 50, true, true, 0.6, 1},
    };
    for (const auto& c : cases) {
        CBrushInfo brush;
        // Both flags start as the opposite of what is expected, so a preset that never touches
        // them fails. PresetPen, for example, begins with size pressure off and opacity pressure
        // on, and has to switch both.
        brush.m_unified.m_blocks[0].m_sizeControl.m_enabled[kInputPressure] = !c.pressWidth;
        brush.m_unified.m_blocks[0].m_opacityControl.m_enabled[kInputPressure] = !c.pressTrans;
        c.preset(brush, u"name");
        EXPECT_EQ(brush.GetType(), c.type);
        // The current size and the base size must agree after a preset; setting one of them alone
        // would fail here.
        EXPECT_EQ(brush.m_curR, c.size);
        EXPECT_EQ(brush.m_R, c.size);
        EXPECT_EQ(PressWidth(brush), c.pressWidth);
        EXPECT_EQ(PressTrans(brush), c.pressTrans);
        EXPECT_EQ(brush.m_minR, c.minR);
        EXPECT_EQ(brush.m_alpha, c.alpha);
        EXPECT_EQ(brush.m_name, u"name");
    }
}

TEST(BrushPresetsTest, ExtrasOfTheBasicPresets)
{
    CBrushInfo smudge;
    PresetSmudge(smudge, u"Smudge");
    // The smudge strength sits in the block's own opacity, 0.2, while the opacity of the brush as
    // a whole stays at 1.
    EXPECT_EQ(smudge.m_alpha, 1.0);
    EXPECT_EQ(smudge.m_unified.m_blocks[0].m_opacity, 0.2);

    CBrushInfo fade;
    PresetPenFade(fade, u"Fade");
    EXPECT_TRUE(fade.m_shaping.m_pp);
    EXPECT_EQ(fade.m_shaping.m_fadeInLen, 0.5);
    EXPECT_EQ(fade.m_shaping.m_fadeOutLen, 0.5);
    EXPECT_EQ(fade.m_shaping.m_fadeFunc, kFadeSmooth);
    EXPECT_EQ(fade.m_shaping.m_inkPoolInAdd, 0.0);

    CBrushInfo sketch;
    PresetPencilSketch(sketch, u"Sketch");
    EXPECT_EQ(sketch.m_unified.m_blocks[0].m_textureFile, u"preset_sketch.kzp");
    EXPECT_EQ(sketch.m_unified.m_blocks[0].m_textureEffect, 0.25);
    EXPECT_EQ(sketch.m_unified.m_blocks[0].m_textureOp, kTextureSub);

    CBrushInfo canvas;
    PresetEraserCanvas(canvas, u"Canvas");
    EXPECT_EQ(canvas.m_unified.m_blocks[0].m_textureFile, u"preset_canvas.kzp");
    EXPECT_EQ(canvas.m_unified.m_blocks[0].m_textureEffect, 0.5);
    EXPECT_EQ(canvas.m_unified.m_blocks[0].m_tips[0].m_softEdge, 1);

    CBrushInfo eraser;
    // The edge is made soft beforehand because a 0 afterwards then proves that PresetEraser writes
    // the field, rather than that the brush happened to start with it.
    eraser.m_unified.m_blocks[0].m_tips[0].m_softEdge = 1;
    PresetEraser(eraser, u"Eraser");
    EXPECT_EQ(eraser.m_unified.m_blocks[0].m_tips[0].m_softEdge, 0);
    CBrushInfo mix;
    PresetMix(mix, u"Mix");
    EXPECT_EQ(mix.m_unified.m_blocks[0].m_tips[0].m_softEdge, 1);
}

TEST(BrushPresetsTest, ImagePresetsSetTheirParameters)
{
    CBrushInfo star;
    PresetStar3(star, u"Star3");
    EXPECT_EQ(star.GetType(), kBrushScatter);
    EXPECT_EQ(star.m_R, 100.0);
    EXPECT_EQ(star.m_minR, 0.8);
    EXPECT_EQ(star.m_params.m_value[0], 15);
    EXPECT_EQ(star.m_params.m_value[1], 30);
    EXPECT_EQ(star.m_params.m_value[2], 70);
    EXPECT_EQ(star.m_params.m_value[7], 70);
    // Index 3 is compared with its own default and not with a number: the preset leaves this
    // parameter at what the brush type supplies, so a changed type default does not break the
    // test.
    EXPECT_EQ(star.m_params.m_value[3], star.m_params.m_default[3]);

    CBrushInfo flat;
    PresetFlatBrush(flat, u"Flat");
    EXPECT_EQ(flat.GetType(), kBrushBitmapWc);
    EXPECT_EQ(flat.m_params.m_value[0], 10);
    EXPECT_EQ(flat.m_params.m_value[1], 1);
    EXPECT_EQ(flat.m_params.m_value[3], 0);

    CBrushInfo roller;
    PresetRoller(roller, u"R");
    EXPECT_EQ(roller.GetType(), kBrushRoller);
    EXPECT_EQ(roller.m_params.m_value[0], 0);
    EXPECT_EQ(roller.m_params.m_value[2], 100);
    CBrushInfo arrow;
    PresetArrow(arrow, u"Arrow");
    EXPECT_EQ(arrow.m_curR, 30.0);
}

TEST(BrushPresetsTest, PresetsTouchOnlyTheirFields)
{
    CBrushInfo brush;
    // These three values are placed before the preset runs and must survive it. Applying a named
    // preset to a brush already in use therefore keeps its correction, blend mode and texture
    // file, while the name is replaced.
    brush.m_correction = 12;
    brush.m_blend = 3;
    brush.m_unified.m_blocks[0].m_textureFile = u"mine.kzp";
    PresetPen(brush, u"Pen");
    EXPECT_EQ(brush.m_correction, 12);
    EXPECT_EQ(brush.m_blend, 3);
    EXPECT_EQ(brush.m_unified.m_blocks[0].m_textureFile, u"mine.kzp");
    EXPECT_EQ(brush.m_name, u"Pen");
}

TEST(UnifiedPresetsTest, EveryPresetMakesAFreshUnifiedBrush)
{
    const struct {
        void (*make)(CBrushInfo&);
        double size;
        int32_t mix;
    } cases[] = {
        {MakeUnifiedColorMix, 10, kMixWc}, {MakeUnifiedMarker, 10, kMixNone}, {MakeUnifiedMarkerMix, 10, kMixWc},
        {MakeUnifiedSmudge, 100, kMixSmudge}, {MakeUnifiedBlur, 100, kMixBlur}, {MakeUnifiedBenchmark, 10, kMixNone},
    };
    for (const auto& c : cases) {
        CBrushInfo brush;
        // The brush is dirtied in every way checked below: another type with parameters, two extra
        // blocks switched on and an old name. A make function that merely filled in its own values
        // would leave some of this behind.
        brush.SetTypeScatter();
        brush.m_unified.m_blocks[1].SetEnabled(true);
        brush.m_unified.m_blocks[2].SetEnabled(true);
        brush.m_name = u"old";
        const int32_t id = brush.GetId();
        c.make(brush);
        EXPECT_EQ(brush.GetType(), kBrushUnified);
        EXPECT_EQ(brush.m_params.m_count, 0);
        // The id is read before the call because a remade brush counts as a new one and may not
        // keep its old identity.
        EXPECT_NE(brush.GetId(), id);
        EXPECT_EQ(brush.m_name, u"NONAME");
        EXPECT_TRUE(brush.m_unified.m_blocks[0].IsEnabled());
        EXPECT_FALSE(brush.m_unified.m_blocks[1].IsEnabled());
        EXPECT_FALSE(brush.m_unified.m_blocks[2].IsEnabled());
        EXPECT_TRUE(PressTrans(brush));
        EXPECT_EQ(brush.m_curR, c.size);
        EXPECT_EQ(brush.m_R, c.size);
        EXPECT_EQ(brush.m_unified.m_blocks[0].m_strokeMix, c.mix);
        EXPECT_EQ(brush.m_alpha, 1.0);
    }
}

TEST(UnifiedPresetsTest, ValuesOfThePresets)
{
    CBrushInfo marker;
    MakeUnifiedMarker(marker);
    // This is a reference into the marker's block, so BuildTables works on the preset's own
    // control and not on a copy.
    TInputControl& opacity = marker.m_unified.m_blocks[0].m_opacityControl;
    opacity.BuildTables();
    // The result comes from evaluating the control after its tables are built, hence the tolerance
    // of 0.0001 where stored settings are matched exactly.
    EXPECT_NEAR(opacity.Evaluate(0.5, 0.0), 0.2, 1e-4);
    EXPECT_FALSE(opacity.m_enabled[kInputSpeed]);
    EXPECT_TRUE(marker.m_unified.IsDestLayer());
    EXPECT_EQ(marker.m_unified.m_blocks[0].GetInterval(), 0.03);
    EXPECT_EQ(marker.m_minR, 0.55);
    EXPECT_EQ(marker.m_unified.m_blocks[0].m_prioritizeAA, 1);

    CBrushInfo mix;
    MakeUnifiedColorMix(mix);
    const TUnifiedTip& block = mix.m_unified.m_blocks[0];
    EXPECT_EQ(block.m_wcMix, 100);
    EXPECT_EQ(block.m_wcWater, 100);
    EXPECT_EQ(block.m_opacity, 0.2);
    EXPECT_EQ(block.GetInterval(), 0.075);
    EXPECT_EQ(mix.m_minR, 0.7);

    CBrushInfo smudge;
    MakeUnifiedSmudge(smudge);
    EXPECT_EQ(smudge.m_unified.m_blocks[0].m_tips[0].m_softEdge, 1);
    EXPECT_EQ(smudge.m_unified.m_blocks[0].m_tips[0].m_softEdgeHardness, 2.0);
    EXPECT_EQ(smudge.m_unified.m_blocks[0].GetInterval(), 0.025);

    CBrushInfo bench;
    MakeUnifiedBenchmark(bench);
    EXPECT_TRUE(bench.m_unified.IsDestMono());
    EXPECT_EQ(bench.m_unified.m_blocks[0].GetInterval(), 0.05);
    EXPECT_TRUE(bench.m_unified.m_blocks[0].IsTextureEnabled());
}

} // namespace
} // namespace vask
