/*
 * Pins the plan that GetAreaPlan makes for applying a stroke: the action, whether the layer is
 * restored or backed up, and the compositing steps with their source, form, paint operation,
 * colour and opacity. Tables of expected rows are built per target kind, and CheckRow runs each
 * row through the four combinations of erase and protect-alpha. PlanFor packs the inputs into a
 * TAreaState, so no engine or image is needed. Further tests cover what the tables leave out, such
 * as anti-aliasing, white colours, script modes and blur radius.
 */
#include "_manga/brush/area_plan.h"
#include "_manga/brush/brush_engine.h"
#include "_manga/brush/brush_info.h"
#include "_manga/brush/stroke_color.h"
#include "_manga/pixel/paint_context.h"

#include <gtest/gtest.h>

#include <vector>

namespace vask {
namespace {

// No step: the action alone.
const int N = -1;

// One draw type on one target kind: the action, whether the layer is
// restored (or backed up), the source and form of the step that reaches the
// layer, and its paint operation for (erase, protect-alpha) = (off, off),
// (off, on), (on, off), (on, on). The brush blends "mul" (mode 2): B is 32
// without protect-alpha and 8 with it.
struct TPlanRow {
    // The draw type goes into the state on its own; the brush's own type is not derived from it.
    int32_t type;
    int32_t kind;
    int32_t action;
    bool restore;
    bool backup;
    // N means the plan must contain no steps. C8 + 4 is a marker for edge brushes on grey and
    // 1-bit targets, which CheckRow turns into kAreaEdgeOuter8.
    int32_t source;
    int32_t form;
    // Indexed as erase x 2 + protect, so erase on with protect off is entry 2.
    int32_t ops[4];
};

const int32_t C8 = kAreaCoverage8;
const int32_t C16 = kAreaCoverage16;
const int32_t K32 = kAreaColor32;
const int32_t K64 = kAreaColor64;
const int32_t TIL = kAreaTiled;
const int32_t PAR = kAreaParallel;
const int32_t BLT = kAreaBlit;

// A composite that first restores the layer. The list must hold at least four operations, as they
// are read by index without a check.
TPlanRow Comp(int32_t type, int32_t kind, int32_t source, int32_t form, std::vector<int32_t> ops)
{
    return {type, kind, kAreaComposite, true, false, source, form, {ops[0], ops[1], ops[2], ops[3]}};
}

TPlanRow Mixing(int32_t type, int32_t kind, int32_t source)
{
    // Mixing brushes back the layer up instead of restoring it, and their step has operation 0
    // whatever the erase and protect flags are.
    return {type, kind, kAreaComposite, false, true, source, PAR, {0, 0, 0, 0}};
}

TPlanRow Act(int32_t type, int32_t kind, int32_t action, bool restore)
{
    // With source N, CheckRow stops after the step count, so the form and operations here are
    // placeholders.
    return {type, kind, action, restore, false, N, N, {N, N, N, N}};
}

std::vector<TPlanRow> ColourRows(int32_t kind)
{
    // The 64-bit target differs from the 32-bit one in a few sources: the pen reads 16-bit
    // coverage, and the edge brushes and roller read the 64-bit colour image.
    const bool wide = kind == kTarget64;
    std::vector<TPlanRow> rows = {
        Comp(kBrushPen, kind, wide ? C16 : C8, TIL, {32, 8, 52, 52}),
        Comp(kBrushAir, kind, C16, PAR, {32, 8, 54, 54}),
        Comp(kBrushErase, kind, C16, PAR, {54, 54, 54, 54}),
        Comp(kBrushDot, kind, C8, BLT, {32, 8, 54, 54}),
        Comp(kBrushEdge, kind, wide ? K64 : K32, PAR, {32, 8, 52, 52}),
        Comp(kBrushEdge2, kind, wide ? K64 : K32, PAR, {32, 8, 52, 52}),
        Act(kBrushBlur, kind, kAreaBlurMix, false),
        Mixing(kBrushFinger, kind, K64),
        Mixing(kBrushMix, kind, K64),
        Mixing(kBrushScatterMix, kind, K64),
        Comp(kBrushRoller, kind, wide ? K64 : K32, BLT, {32, 8, 52, 52}),
        Act(kBrushUnified, kind, kAreaUnified, false),
        Act(kBrushLiquify, kind, kAreaLiquify, false),
    };
    // These brushes go through the 64-bit colour image even when the layer is 32-bit.
    for (int32_t type : {kBrushWatercolor, kBrushBitmap, kBrushBitmapWc, kBrushScatter, kBrushScatterWc})
        rows.push_back(Comp(type, kind, K64, PAR, {32, 8, 54, 54}));
    // Copy stamp and pattern have no action on 64-bit layers, and then the layer must not be
    // restored either.
    rows.push_back(wide ? Act(kBrushCopyStamp, kind, kAreaNothing, false)
                        : Act(kBrushCopyStamp, kind, kAreaCopyStamp, true));
    rows.push_back(wide ? Act(kBrushPattern, kind, kAreaNothing, false) : Act(kBrushPattern, kind, kAreaPattern, true));
    return rows;
}

std::vector<TPlanRow> GreyRows()
{
    std::vector<TPlanRow> rows = {
        // 8-bit: blend mode and protect-alpha do not count.
        Comp(kBrushPen, kTarget8, C8, TIL, {4, 4, 7, 7}),
        Comp(kBrushAir, kTarget8, C16, PAR, {4, 4, 4, 4}),
        Comp(kBrushErase, kTarget8, C16, PAR, {60, 60, 60, 60}),
        Comp(kBrushDot, kTarget8, C8, PAR, {4, 4, 7, 7}),
        Comp(kBrushEdge, kTarget8, C8 + 4, PAR, {4, 4, 7, 7}),
        Comp(kBrushEdge2, kTarget8, C8 + 4, PAR, {4, 4, 7, 7}),
        Act(kBrushBlur, kTarget8, kAreaBlurMix, false),
        Mixing(kBrushFinger, kTarget8, C16),
        Mixing(kBrushMix, kTarget8, C16),
        Mixing(kBrushScatterMix, kTarget8, C16),
        Act(kBrushPattern, kTarget8, kAreaPattern, true),
        Comp(kBrushRoller, kTarget8, C8, BLT, {4, 4, 7, 7}),
        Act(kBrushUnified, kTarget8, kAreaUnified, false),
        Act(kBrushLiquify, kTarget8, kAreaLiquify, false),
        // 16-bit grey layers and masks.
        Comp(kBrushPen, kTarget16, C16, TIL, {4, 4, 7, 7}),
        Comp(kBrushAir, kTarget16, C16, PAR, {28, 28, 28, 28}),
        Comp(kBrushErase, kTarget16, C16, PAR, {7, 7, 7, 7}),
        Comp(kBrushEdge, kTarget16, C8 + 4, PAR, {4, 4, 7, 7}),
        Comp(kBrushEdge2, kTarget16, C8 + 4, PAR, {4, 4, 7, 7}),
        Act(kBrushUnified, kTarget16, kAreaUnified, false),
        Act(kBrushLiquify, kTarget16, kAreaLiquify, false),
        // 1-bit, black fore and back colours.
        Comp(kBrushPen, kTarget1, C8, TIL, {2, 2, 7, 7}),
        Comp(kBrushErase, kTarget1, C16, PAR, {7, 7, 7, 7}),
        Comp(kBrushDot, kTarget1, C8, BLT, {68, 68, 70, 70}),
        Comp(kBrushEdge, kTarget1, C8 + 4, BLT, {2, 2, 7, 7}),
        Comp(kBrushEdge2, kTarget1, C8 + 4, BLT, {2, 2, 7, 7}),
        Act(kBrushPattern, kTarget1, kAreaPattern, true),
        Comp(kBrushRoller, kTarget1, C8, BLT, {2, 2, 7, 7}),
        Act(kBrushUnified, kTarget1, kAreaUnified, false),
        Act(kBrushLiquify, kTarget1, kAreaLiquify, false),
    };
    // These need a colour layer, so on 8-bit grey the plan does nothing.
    for (int32_t type : {kBrushWatercolor, kBrushBitmap, kBrushBitmapWc, kBrushScatter, kBrushScatterWc,
                         kBrushCopyStamp})
        rows.push_back(Act(type, kTarget8, kAreaNothing, false));
    // The loop relies on the numeric order of the brush constants. A type within the range that
    // has a 16-bit row above must be excluded here, or the table would contradict itself.
    // kBrushProgram is left to the script mode test, since its plan depends on the mode.
    for (int32_t type = kBrushWatercolor; type <= kBrushRoller; ++type) {
        if (type != kBrushAir && type != kBrushErase && type != kBrushEdge && type != kBrushEdge2 &&
            type != kBrushProgram)
            rows.push_back(Act(type, kTarget16, kAreaNothing, false));
    }
    // The same reliance on order holds here: pattern, roller, unified and liquify have 1-bit rows
    // of their own and are not excluded, so their constants must lie outside this range.
    for (int32_t type = kBrushAir; type <= kBrushCopyStamp; ++type) {
        if (type != kBrushErase && type != kBrushDot && type != kBrushEdge && type != kBrushEdge2)
            rows.push_back(Act(type, kTarget1, kAreaNothing, false));
    }
    return rows;
}

// The script mode is passed on for every type, but only the script mode test chooses its own; the
// other callers keep the default of 5.
TAreaPlan PlanFor(int32_t type, int32_t kind, bool erase, bool protect, const CBrushInfo& brush,
                  const TStrokeColor& color, int32_t scriptMode = 5)
{
    TAreaState state;
    state.m_drawType = type;
    state.m_targetKind = kind;
    state.m_erase = erase;
    state.m_protectAlpha = protect;
    state.m_scriptMode = scriptMode;
    return GetAreaPlan(state, brush, color);
}

void CheckRow(const TPlanRow& row, const CBrushInfo& brush, const TStrokeColor& color)
{
    // For example, the 32-bit pen row {32, 8, 52, 52} expects 8 for protect alone and 52 as soon
    // as erase is on, with or without protect.
    for (int e = 0; e < 2; ++e) {
        for (int p = 0; p < 2; ++p) {
            const TAreaPlan plan = PlanFor(row.type, row.kind, e != 0, p != 0, brush, color);
            SCOPED_TRACE(testing::Message() << "type " << row.type << " kind " << row.kind << " erase " << e
                                            << " protect " << p);
            EXPECT_EQ(plan.m_action, row.action);
            EXPECT_EQ(plan.m_restore, row.restore);
            EXPECT_EQ(plan.m_backup, row.backup);
            // Actions without steps have nothing more to compare, and reading a step below would
            // be out of range.
            if (row.source == N) {
                EXPECT_EQ(plan.m_count, 0);
                continue;
            }
            // A failed assertion leaves this function, which keeps the index m_count - 1 from
            // going below zero.
            ASSERT_GE(plan.m_count, 1);
            // Edge brushes: the outer disc's step, else the step into the layer.
            const bool edgeGrey = row.source == C8 + 4;
            // On colour layers the edge brushes fill a scratch image first, so only the last step
            // reaches the layer. On grey and 1-bit layers both discs go straight to the layer, and
            // the first one is the outer disc.
            const TAreaComposite& step = edgeGrey ? plan.m_steps[0] : plan.m_steps[plan.m_count - 1];
            EXPECT_FALSE(step.m_toScratch);
            EXPECT_EQ(step.m_source, edgeGrey ? kAreaEdgeOuter8 : row.source);
            EXPECT_EQ(step.m_form, row.form);
            EXPECT_EQ(step.m_op, row.ops[e * 2 + p]);
        }
    }
}

struct TPlanFixture {
    CBrushInfo brush;
    TStrokeColor color;

    TPlanFixture()
    {
        // The expected operations in the tables depend on this setup: 32 comes from the blend
        // mode, and black colours make 1-bit targets set bits instead of clearing them.
        brush.m_blend = 2;
        color.m_fore = 0xFF000000u;
        color.m_back = 0xFF000000u;
    }
};

TEST(AreaPlanTest, EveryDrawTypeOnEveryTargetKind)
{
    TPlanFixture f;
    std::vector<TPlanRow> rows = ColourRows(kTarget32);
    const std::vector<TPlanRow> wide = ColourRows(kTarget64);
    const std::vector<TPlanRow> grey = GreyRows();
    rows.insert(rows.end(), wide.begin(), wide.end());
    rows.insert(rows.end(), grey.begin(), grey.end());
    for (const TPlanRow& row : rows)
        CheckRow(row, f.brush, f.color);
}

TEST(AreaPlanTest, DotPenWithoutAntiAliasingThresholds)
{
    TPlanFixture f;
    // Only the dot pen rows are repeated, now with the operations 68 to 70. The 1-bit row is the
    // same as with anti-aliasing, since a 1-bit layer thresholds in both cases.
    f.color.m_antiAlias = 0;
    for (int32_t kind : {kTarget32, kTarget64})
        CheckRow(Comp(kBrushDot, kind, C8, BLT, {69, 68, 70, 70}), f.brush, f.color);
    CheckRow(Comp(kBrushDot, kTarget8, C8, PAR, {68, 68, 70, 70}), f.brush, f.color);
    CheckRow(Comp(kBrushDot, kTarget1, C8, BLT, {68, 68, 70, 70}), f.brush, f.color);
}

TEST(AreaPlanTest, EraseThroughReplacesTheEraserOnEveryKind)
{
    TPlanFixture f;
    f.brush.SetType(kBrushErase);
    // This parameter turns the eraser into the erase-through action, which has no composite steps
    // and no restore. The loop below relies on the target kinds being consecutive numbers.
    f.brush.m_params.m_value[0] = 1;
    for (int32_t kind = kTarget1; kind <= kTarget64; ++kind)
        CheckRow(Act(kBrushErase, kind, kAreaEraseThrough, false), f.brush, f.color);
}

TEST(AreaPlanTest, WhiteColoursClearBitsOnOneBitTargets)
{
    TPlanFixture f;
    // White is a 0 bit, so painting has the same effect as erasing and all four flag combinations
    // expect one operation.
    f.color.m_fore = 0xFFFFFFFFu;
    CheckRow(Comp(kBrushPen, kTarget1, C8, TIL, {7, 7, 7, 7}), f.brush, f.color);
    CheckRow(Comp(kBrushDot, kTarget1, C8, BLT, {70, 70, 70, 70}), f.brush, f.color);
    // The inner disc takes the back colour's bit.
    f.color.m_fore = 0xFF000000u;
    // With a black fore and a white back colour, the outer disc sets bits and the inner disc then
    // clears its part, so the order of the steps matters.
    f.color.m_back = 0xFFFFFFFFu;
    const TAreaPlan plan = PlanFor(kBrushEdge, kTarget1, false, false, f.brush, f.color);
    ASSERT_EQ(plan.m_count, 2);
    EXPECT_EQ(plan.m_steps[0].m_op, PAINT_OR);
    EXPECT_EQ(plan.m_steps[1].m_source, kAreaEdgeInner8);
    EXPECT_EQ(plan.m_steps[1].m_op, PAINT_PROTECT_SUB);
}

TEST(AreaPlanTest, StrokeColourAndOpacityByKind)
{
    TPlanFixture f;
    // Ink is 255 - 85 = 170 on 8-bit layers and 170 x 256 = 43520 on 16-bit ones.
    f.color.m_fore = 0xFFFF0000u; // red: channel mean 85
    // Half opacity is truncated: 127.5 becomes 127 and 32767.5 becomes 32767. The 1-bit target
    // ignores it and stays at 255.
    f.color.m_opacity = 0.5;
    struct TCase {
        int32_t kind;
        uint64_t color;
        uint32_t opacity;
    } cases[] = {
        {kTarget1, 1, 255},
        {kTarget8, 170, 127},
        {kTarget16, 170 * 256, 32767},
        {kTarget32, 0xFFFF0000u, 127},
        {kTarget64, 0xFFFFFFFF00000000ull, 32767},
    };
    for (const TCase& c : cases) {
        const TAreaPlan plan = PlanFor(kBrushPen, c.kind, false, false, f.brush, f.color);
        ASSERT_EQ(plan.m_count, 1);
        EXPECT_EQ(plan.m_steps[0].m_color, c.color) << c.kind;
        EXPECT_EQ(plan.m_steps[0].m_opacity, c.opacity) << c.kind;
    }
    // Black is a special case that reaches the full 65535, where 255 x 256 would give only 65280.
    // The next colour has mean 1 and follows the plain rule.
    EXPECT_EQ(GetAreaColor(kTarget16, 0xFF000000u), 65535u);
    EXPECT_EQ(GetAreaColor(kTarget16, 0xFF000003u), 254u * 256u);
    // The 1-bit limit lies between 0x7F, which still counts as black, and 0x80, which counts as
    // white.
    EXPECT_EQ(GetAreaColor(kTarget1, 0xFF7F7F7Fu), 1u);
    EXPECT_EQ(GetAreaColor(kTarget1, 0xFF808080u), 0u);

    // The air brush paints at full opacity; erasing on grey layers paints 0.
    TAreaPlan air = PlanFor(kBrushAir, kTarget8, false, false, f.brush, f.color);
    EXPECT_EQ(air.m_steps[0].m_color, 170u);
    EXPECT_EQ(air.m_steps[0].m_opacity, 255u);
    // The paint operation of the air brush on 16-bit layers is the same with erase on or off, so
    // the colour 0 is what makes it erase.
    air = PlanFor(kBrushAir, kTarget16, true, false, f.brush, f.color);
    EXPECT_EQ(air.m_steps[0].m_color, 0u);
    // The roller: default colour at the stroke opacity.
    const TAreaPlan roller = PlanFor(kBrushRoller, kTarget32, false, false, f.brush, f.color);
    // The fore colour is red here, yet the step carries opaque black; the roller's own colours are
    // in its source image.
    EXPECT_EQ(roller.m_steps[0].m_color, 0xFF000000u);
    EXPECT_EQ(roller.m_steps[0].m_opacity, 127u);
}

TEST(AreaPlanTest, BackColourSourceOnColourTargetsOnly)
{
    TPlanFixture f;
    f.color.m_fore = 0xFF000000u;
    f.color.m_back = 0xFFFFFFFFu;
    // Block 0 asks for the back colour. The 32-bit pen follows and paints white, while the 8-bit
    // pen keeps the black fore colour; the white back colour would give ink 0 instead of 255.
    f.brush.m_unified.m_blocks[0].SetStrokeColor(kColorBg);
    EXPECT_EQ(PlanFor(kBrushPen, kTarget32, false, false, f.brush, f.color).m_steps[0].m_color, 0xFFFFFFFFu);
    EXPECT_EQ(PlanFor(kBrushPen, kTarget8, false, false, f.brush, f.color).m_steps[0].m_color, 255u);
}

TEST(AreaPlanTest, EdgeBrushesPaintBothDiscsIntoTheColourImage)
{
    TPlanFixture f;
    f.color.m_fore = 0xFF112233u;
    f.color.m_back = 0xFF445566u;
    for (int32_t kind : {kTarget32, kTarget64}) {
        for (int32_t swap = 0; swap < 2; ++swap) {
            // A value of 1 exchanges the colours of the two discs, so the outer one takes the back
            // colour.
            f.brush.m_params.m_value[1] = swap;
            const TAreaPlan plan = PlanFor(kBrushEdge, kind, false, true, f.brush, f.color);
            ASSERT_EQ(plan.m_count, 3);
            EXPECT_TRUE(plan.m_restore);
            // Both discs are gathered in the scratch image, so it has to be cleared before a new
            // application.
            EXPECT_TRUE(plan.m_clearScratch);
            const uint32_t a = swap != 0 ? f.color.m_back : f.color.m_fore;
            const uint32_t b = swap != 0 ? f.color.m_fore : f.color.m_back;
            EXPECT_TRUE(plan.m_steps[0].m_toScratch);
            EXPECT_EQ(plan.m_steps[0].m_source, kAreaEdgeOuter8);
            EXPECT_EQ(plan.m_steps[0].m_op, PAINT_NORMAL);
            EXPECT_EQ(plan.m_steps[0].m_color, GetAreaColor(kind, a));
            EXPECT_EQ(plan.m_steps[1].m_source, kAreaEdgeInner8);
            EXPECT_EQ(plan.m_steps[1].m_color, GetAreaColor(kind, b));
            // Only the final step honours protect-alpha, hence 8; the outer disc is painted into
            // the scratch image with the normal operation.
            EXPECT_EQ(plan.m_steps[2].m_op, 8);
        }
    }
    // Grey layers: the fore colour's ink from the outer, the back colour's from the inner disc.
    const TAreaPlan grey = PlanFor(kBrushEdge, kTarget8, false, false, f.brush, f.color);
    // The swap parameter is still 1 from the last turn of the loop, and yet the outer disc is
    // expected to take the fore colour: on 8-bit grey layers the swap does not count.
    ASSERT_EQ(grey.m_count, 2);
    EXPECT_EQ(grey.m_steps[0].m_color, GetAreaColor(kTarget8, f.color.m_fore));
    EXPECT_EQ(grey.m_steps[1].m_color, GetAreaColor(kTarget8, f.color.m_back));
}

// (kind, mode, erase) -> source, form, op; N: nothing applied.
TEST(AreaPlanTest, ScriptModes)
{
    TPlanFixture f;
    // Mode 1 applies coverage and mode 0 the colour image, which exists for 32- and 64-bit layers
    // only. On 16-bit layers, painting reads 16-bit coverage but erasing reads the 8-bit plane.
    struct TCase {
        int32_t kind;
        int32_t mode;
        bool erase;
        int32_t source;
        int32_t form;
        int32_t op;
    } cases[] = {
        {kTarget32, 1, false, C8, TIL, 32}, {kTarget32, 1, true, C8, PAR, 54}, {kTarget32, 0, false, K32, PAR, 32},
        {kTarget32, 0, true, K32, PAR, 54}, {kTarget32, 2, false, N, N, N},    {kTarget64, 1, false, C8, TIL, 32},
        {kTarget64, 1, true, C8, PAR, 54},  {kTarget64, 0, false, K64, PAR, 32}, {kTarget8, 1, false, C8, TIL, 4},
        {kTarget8, 1, true, C8, PAR, 60},   {kTarget8, 0, false, N, N, N},     {kTarget16, 1, false, C16, TIL, 4},
        {kTarget16, 1, true, C8, PAR, 7},   {kTarget16, 0, false, N, N, N},    {kTarget1, 1, false, N, N, N},
        {kTarget1, 0, false, N, N, N},
    };
    for (const TCase& c : cases) {
        const TAreaPlan plan = PlanFor(kBrushProgram, c.kind, c.erase, false, f.brush, f.color, c.mode);
        SCOPED_TRACE(testing::Message() << c.kind << " mode " << c.mode << " erase " << c.erase);
        if (c.source == N) {
            EXPECT_EQ(plan.m_action, kAreaNothing);
            // Restoring without a following step would wipe what the layer shows, so a plan that
            // does nothing must not restore.
            EXPECT_FALSE(plan.m_restore);
            continue;
        }
        ASSERT_EQ(plan.m_count, 1);
        EXPECT_TRUE(plan.m_restore);
        EXPECT_EQ(plan.m_steps[0].m_source, c.source);
        EXPECT_EQ(plan.m_steps[0].m_form, c.form);
        EXPECT_EQ(plan.m_steps[0].m_op, c.op);
    }
}

TEST(AreaPlanTest, BlurRadiusAndMargin)
{
    // The cases fit radius = size / 600 x (1 + 0.99 x amount) with a lower limit of 0.5, and
    // margin = 3 x radius + 2 cut to an integer. Size 60 with amount 50 gives 0.1 x 50.5 = 5.05
    // and 17.15 -> 17; size 10 with amount 0 would give about 0.017 and is raised to 0.5, with
    // margin 3.
    struct TCase {
        double size;
        int32_t amount;
        double radius;
        int32_t margin;
    } cases[] = {{10.0, 0, 0.5, 3}, {600.0, 100, 100.0, 302}, {600.0, 0, 1.0, 5}, {60.0, 50, 5.05, 17}};
    for (const TCase& c : cases) {
        double radius = 0.0;
        int32_t margin = 0;
        GetBlurBrushRadius(c.size, c.amount, radius, margin);
        EXPECT_NEAR(radius, c.radius, 1e-12) << c.size;
        EXPECT_EQ(margin, c.margin) << c.size;
    }
}

} // namespace
} // namespace vask
