/*
 * Checks how choosing a type fills a brush's parameter list and how the brush then answers
 * questions about itself. The type setters load count, values, defaults, captions, limits and
 * dependencies into m_params, and some of them also change settings of the unified blocks. The
 * upgrade functions move values stored in an older layout to their present places, and ClampValues
 * then brings them into range. The type tests and the default intervals combine the type with
 * parameters, tips and blocks.
 */
#include "_manga/brush/brush_info.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace vask {
namespace {

// Copies the first count values into a vector, so whole lists can be compared and printed at once.
// The range is taken by pointer without a check, so count must not go beyond the array.
std::vector<int32_t> Values(const TBrushParams& params, int count)
{
    return std::vector<int32_t>(params.m_value, params.m_value + count);
}

TEST(BrushType, SetTypeIgnoresIdsOutsideTheSettableRange)
{
    for (int32_t id : {20, 21, -1}) {
        CBrushInfo brush;
        // Starts from a type with nine parameters, so that an ignored id shows as an unchanged
        // type and count.
        brush.SetTypeBitmap();
        brush.SetType(id);
        EXPECT_EQ(kBrushBitmap, brush.GetType()) << id;
        EXPECT_EQ(9, brush.m_params.m_count) << id;
    }
    CBrushInfo brush;
    brush.m_params.m_liquifyStrength = 3;
    brush.m_params.m_liquifyValue3 = 4;
    // Liquify is chosen through its own setter. It also puts back the liquify fields, so the 3 and
    // 4 set above become 10 and 100.
    brush.SetTypeLiquify();
    EXPECT_EQ(kBrushLiquify, brush.GetType());
    EXPECT_EQ(0, brush.m_params.m_count);
    EXPECT_EQ(0, brush.m_params.m_liquifyMode);
    EXPECT_EQ(10, brush.m_params.m_liquifyStrength);
    EXPECT_EQ(100, brush.m_params.m_liquifyValue3);
    EXPECT_EQ(1, brush.m_params.m_liquifyValue4);
    EXPECT_FALSE(brush.m_params.m_liquifyFlag);
}

TEST(BrushType, SettingTheOwnTypeKeepsEditedValues)
{
    CBrushInfo brush;
    brush.SetType(kBrushEdge);
    brush.m_params.m_value[0] = 60;
    // Choosing the type the brush already has loads nothing, so the edited 60 survives both calls.
    // Only a real change, to the pen and back, brings the default 25.
    brush.SetType(kBrushEdge);
    brush.SetTypeEdge();
    EXPECT_EQ(60, brush.m_params.m_value[0]);
    brush.SetType(kBrushPen);
    brush.SetType(kBrushEdge);
    EXPECT_EQ(25, brush.m_params.m_value[0]);
}

TEST(BrushType, CountsAndDefaultsOfEveryType)
{
    struct Case {
        int32_t type;
        std::vector<int32_t> values;
    };
    const Case cases[] = {
        {kBrushPen, {}},
        {kBrushAir, {}},
        {kBrushWatercolor, {70, 30}},
        {kBrushErase, {0}},
        {kBrushDot, {}},
        {kBrushEdge, {25, 0}},
        {kBrushEdge2, {2, 0}},
        {kBrushBlur, {40}},
        {kBrushFinger, {50}},
        {kBrushMix, {}},
        {kBrushProgram, {}},
        {kBrushBitmap, {50, 0, 50, 0, 1, 0, 0, 0, 0}},
        {kBrushBitmapWc, {25, 0, 50, 0, 70, 30, 0, 0}},
        {kBrushScatter, {20, 30, 20, 0, 50, 100, 1, 40, 0}},
        {kBrushScatterWc, {80, 50, 20, 0, 50, 100, 70, 30}},
        {kBrushScatterMix, {80, 50, 20, 0, 50, 100}},
        {kBrushCopyStamp, {}},
        {kBrushPattern, {0, 0}},
        {kBrushRoller, {1, 0, 0, 0, 1, 0}},
        {kBrushUnified, {}},
    };
    for (const Case& c : cases) {
        CBrushInfo brush;
        // Passing through the pattern brush makes the next call a real change for the other types,
        // as setting the same type again loads nothing. It also leaves two parameters behind, so
        // types without any must bring the count down to 0.
        brush.SetType(kBrushPattern);
        brush.SetType(c.type);
        ASSERT_EQ(static_cast<int>(c.values.size()), brush.m_params.m_count) << c.type;
        EXPECT_EQ(c.values, Values(brush.m_params, brush.m_params.m_count)) << c.type;
        // On a freshly chosen type the value and the default of each parameter agree.
        for (int i = 0; i < brush.m_params.m_count; ++i)
            EXPECT_EQ(brush.m_params.m_value[i], brush.m_params.m_default[i]) << c.type << " " << i;
    }
}

TEST(BrushType, BitmapParameters)
{
    CBrushInfo brush;
    brush.SetTypeBitmap();
    const TBrushParams& p = brush.m_params;
    EXPECT_EQ(u"描画間隔", p.m_caption[0]);
    EXPECT_EQ(2, p.m_min[0]);
    EXPECT_EQ(u"回転角", p.m_caption[2]);
    // The angle is stored without a sign and shown with an offset: the default 50 and the offset
    // -50 make 0.
    EXPECT_EQ(0, p.m_value[2] + p.m_shownOffset[2]);
    EXPECT_TRUE(p.IsSwitch(1));
    EXPECT_TRUE(p.IsSwitch(4));
    EXPECT_FALSE(p.IsSwitch(2));
    // The list has nine parameters, so index 10 lies behind its end and is answered with false.
    EXPECT_FALSE(p.IsSwitch(10));
    // Holds the index of the switch a parameter depends on: 5 and 6 belong to the switch at 4, and
    // -1 means that there is none.
    EXPECT_EQ(4, p.m_dependsOn[5]);
    EXPECT_EQ(4, p.m_dependsOn[6]);
    EXPECT_EQ(-1, p.m_dependsOn[7]);
    EXPECT_TRUE(p.m_needsImages[8]);
    EXPECT_FALSE(p.m_needsImages[7]);
    EXPECT_EQ(u"ランダム素材", p.m_caption[8]);
}

TEST(BrushType, ScatterSwitchesOnThePressureOfTheOpacity)
{
    CBrushInfo brush;
    // Cleared beforehand, so that the pressure found switched on below can only come from
    // SetTypeScatter.
    brush.m_unified.m_blocks[0].m_opacityControl.Clear();
    brush.SetTypeScatter();
    EXPECT_TRUE(brush.m_unified.m_blocks[0].m_opacityControl.m_enabled[kInputPressure]);
    EXPECT_EQ(u"散布強さ", brush.m_params.m_caption[0]);
    EXPECT_EQ(1, brush.m_params.m_min[0]);
    EXPECT_EQ(5, brush.m_params.m_min[1]);
    EXPECT_EQ(6, brush.m_params.m_dependsOn[7]);
    EXPECT_EQ(6, brush.m_params.m_dependsOn[8]);
    // The stored default of this parameter is 50, so it is shown as 0.
    EXPECT_EQ(-50, brush.m_params.m_shownOffset[4]);
}

TEST(BrushType, UnifiedSwitchesEveryTextureOff)
{
    CBrushInfo brush;
    // Makes sure the textures are on at first. Otherwise finding them off afterwards would prove
    // nothing about the setter.
    for (const TUnifiedTip& block : brush.m_unified.m_blocks)
        ASSERT_TRUE(block.IsTextureEnabled());
    brush.SetTypeUnified();
    for (const TUnifiedTip& block : brush.m_unified.m_blocks)
        EXPECT_FALSE(block.IsTextureEnabled());
}

TEST(BrushType, OlderLayoutConversions)
{
    struct Case {
        int32_t type;
        std::vector<int32_t> old;
        std::vector<int32_t> now;
    };
    // The older layouts hold a 0 or 1 switch where the present ones hold a percentage, with a
    // further value of 50 in front of it. For the bitmap brush 30, 1, 1, 0 becomes 30, 1, 50, 100,
    // 0: the switch 1 turns into 100 and the rest moves up one place. The scatter types also get a
    // 0 before the 50, so what follows moves up two places.
    const Case cases[] = {
        {kBrushBitmap, {30, 1, 1, 0, 20, 10}, {30, 1, 50, 100, 0, 20, 10}},
        {kBrushBitmapWc, {30, 1, 0, 70, 30}, {30, 1, 50, 0, 70, 30}},
        {kBrushScatter, {20, 30, 20, 1, 1, 40, 5}, {20, 30, 20, 0, 50, 100, 1, 40, 5}},
        {kBrushScatterWc, {80, 50, 20, 0, 70, 30}, {80, 50, 20, 0, 50, 0, 70, 30}},
    };
    for (const Case& c : cases) {
        CBrushInfo brush;
        // The type comes first because it loads the defaults. The old values are then written over
        // the front of the list, and the upgrade rearranges them there.
        brush.SetType(c.type);
        for (size_t i = 0; i < c.old.size(); ++i)
            brush.m_params.m_value[i] = c.old[i];
        if (c.type == kBrushBitmap)
            brush.m_params.UpgradeBitmap();
        else if (c.type == kBrushBitmapWc)
            brush.m_params.UpgradeBitmapWc();
        else if (c.type == kBrushScatter)
            brush.m_params.UpgradeScatter();
        else
            brush.m_params.UpgradeScatterWc();
        // Compares only as many places as the case lists. The bitmap brush has nine, and the two
        // behind the listed seven are not looked at.
        EXPECT_EQ(c.now, Values(brush.m_params, static_cast<int>(c.now.size()))) << c.type;
    }
}

TEST(BrushType, OldSwitchValuesFromFilesSaturateAndThenClamp)
{
    CBrushInfo brush;
    brush.SetTypeBitmap();
    brush.m_params.m_value[2] = INT_MAX;
    brush.m_params.UpgradeBitmap();
    // The switch at place 2 goes to place 3 times 100. INT_MAX times 100 does not fit an int32_t,
    // and signed overflow is undefined in C++, so the result has to stop at INT_MAX.
    EXPECT_EQ(INT_MAX, brush.m_params.m_value[3]);
    brush.m_params.m_value[2] = INT_MIN;
    brush.m_params.m_value[0] = 500;
    // The upgrade does not bring values into range, so the clamp is a step of its own after it:
    // INT_MAX and 500 come down to 100 and INT_MIN goes up to 0.
    brush.m_params.ClampValues();
    EXPECT_EQ(100, brush.m_params.m_value[0]);
    EXPECT_EQ(100, brush.m_params.m_value[3]);
    EXPECT_EQ(0, brush.m_params.m_value[2]);
}

TEST(BrushType, DefaultIntervals)
{
    struct Case {
        int32_t type;
        double interval;
    };
    const Case cases[] = {
        {kBrushPen, 0.1},         {kBrushAir, 0.15},        {kBrushWatercolor, 0.15}, {kBrushErase, 0.1},
        {kBrushDot, 0.1},         {kBrushEdge, 0.1},        {kBrushEdge2, 0.1},       {kBrushBlur, 0.2},
        {kBrushFinger, 0.05},     {kBrushMix, 0.1},         {kBrushProgram, 0.01},    {kBrushBitmap, 1.0},
        {kBrushBitmapWc, 0.5},    {kBrushScatter, 0.02},    {kBrushScatterWc, 0.02},  {kBrushScatterMix, 0.1},
        {kBrushCopyStamp, 0.15},  {kBrushPattern, 0.15},    {kBrushRoller, 0.15},     {kBrushUnified, 0.2},
        {kBrushLiquify, 0.05},
    };
    for (const Case& c : cases) {
        CBrushInfo brush;
        if (c.type == kBrushLiquify)
            brush.SetTypeLiquify();
        else
            brush.SetType(c.type);
        EXPECT_DOUBLE_EQ(c.interval, GetDefaultInterval(brush, c.type, 0)) << c.type;
    }
    CBrushInfo brush;
    // A soft edge on the first tip raises the eraser's interval from 0.1 to 0.15. The type is
    // taken from the argument: no setter has run on this brush yet.
    brush.m_unified.m_blocks[0].GetTipAt(0).m_softEdge = 1;
    EXPECT_EQ(0.15, GetDefaultInterval(brush, kBrushErase, 0));
    brush.SetTypeUnified();
    TUnifiedTip& block = brush.m_unified.m_blocks[1];
    block.SetInterval(3.0);
    // The interval set on the block comes back doubled, 3.0 as 6.0.
    EXPECT_EQ(6.0, GetDefaultInterval(brush, kBrushUnified, 1));
    // The settings pile up on the same block, so the checks also show which one wins: scatter goes
    // before the block's own interval, and the roller before scatter.
    block.m_scatterEnabled = 1;
    EXPECT_EQ(0.02, GetDefaultInterval(brush, kBrushUnified, 1));
    block.SetDraw(kDrawRoller);
    EXPECT_EQ(0.1, GetDefaultInterval(brush, kBrushUnified, 1));
}

TEST(BrushType, TypeTests)
{
    // Types for which each test holds on a freshly typed brush (no soft edge,
    // destination colour, alpha 1 and the pressure of the opacity off).
    struct Case {
        const char* name;
        // The lambdas below capture nothing, so they convert to plain function pointers.
        bool (*test)(const CBrushInfo&);
        std::vector<int32_t> types;
    };
    const Case cases[] = {
        {"IsEdge", [](const CBrushInfo& b) { return b.IsEdge(); }, {5, 6}},
        {"IsBitmap", [](const CBrushInfo& b) { return b.IsBitmap(); }, {11, 12}},
        {"IsScatter", [](const CBrushInfo& b) { return b.IsScatter(); }, {13, 14, 15}},
        {"IsScatterBlock", [](const CBrushInfo& b) { return b.IsScatterBlock(0); }, {13, 14, 15}},
        {"UsesRoller", [](const CBrushInfo& b) { return b.UsesRoller(); }, {18}},
        {"UsesTipImage", [](const CBrushInfo& b) { return b.UsesTipImage(); }, {11, 12, 13, 14, 15, 17, 18, 19}},
        {"HasTextureOption", [](const CBrushInfo& b) { return b.HasTextureOption(); },
         {0, 1, 2, 3, 11, 12, 13, 14, 19}},
        {"HasSoftEdgeOption", [](const CBrushInfo& b) { return b.HasSoftEdgeOption(); }, {2, 3, 9, 17, 19}},
        {"IsWetType", [](const CBrushInfo& b) { return b.IsWetType(); }, {2, 12, 14, 19}},
        {"IsSoftType", [](const CBrushInfo& b) { return b.IsSoftType(); }, {1, 2}},
        {"IsSoftEdge", [](const CBrushInfo& b) { return b.IsSoftEdge(0); }, {1, 7, 8, 20}},
        {"IsOpaqueEdge", [](const CBrushInfo& b) { return b.IsOpaqueEdge(); }, {5, 6}},
        {"CanChooseBlend", [](const CBrushInfo& b) { return b.CanChooseBlend(); },
         {0, 1, 2, 4, 5, 6, 10, 11, 12, 13, 14, 16, 17, 18, 19, 20}},
        {"AppliesForeColor", [](const CBrushInfo& b) { return b.AppliesForeColor(); }, {11, 13, 18}},
        {"IsEraseThrough", [](const CBrushInfo& b) { return b.IsEraseThrough(); }, {}},
    };
    for (const Case& c : cases) {
        // Each test is asked about all the ids from 0 to 20, so a list is the full answer: a type
        // missing from it must give false.
        for (int32_t type = 0; type <= 20; ++type) {
            CBrushInfo brush;
            brush.m_unified.m_blocks[0].m_opacityControl.Clear();
            if (type == kBrushLiquify)
                brush.SetTypeLiquify();
            else
                brush.SetType(type);
            // Cleared again because choosing a type can switch the pressure on, as the scatter
            // brush does, and that would change some of the answers.
            brush.m_unified.m_blocks[0].m_opacityControl.Clear();
            const bool expected = std::find(c.types.begin(), c.types.end(), type) != c.types.end();
            EXPECT_EQ(expected, c.test(brush)) << c.name << " of type " << type;
        }
    }
}

TEST(BrushType, TypeTestsThatReadTheBrush)
{
    CBrushInfo brush;
    brush.SetTypeErase();
    // The first parameter of the eraser, 0 by default, turns erasing through on.
    brush.m_params.m_value[0] = 1;
    EXPECT_TRUE(brush.IsEraseThrough());
    brush.m_unified.m_blocks[0].GetTipAt(0).m_softEdge = 1;
    EXPECT_TRUE(brush.IsSoftType());
    EXPECT_TRUE(brush.IsSoftEdge(0));

    brush.SetTypeUnified();
    brush.m_unified.SetEraseThrough(true);
    // For a unified brush the erase-through setting counts only while the brush is an eraser as
    // well.
    EXPECT_FALSE(brush.IsEraseThrough());
    brush.m_unified.SetEraser(true);
    EXPECT_TRUE(brush.IsEraseThrough());
    EXPECT_TRUE(brush.IsSoftType());
    EXPECT_FALSE(brush.IsSoftEdge(0)); // soft-edge profile 1
    // The soft edge switched on earlier outlasted the change of type, so the profile is all that
    // kept block 0 from counting as soft. Block 1 was given no soft edge and stays hard.
    brush.m_unified.m_blocks[0].m_tips[0].m_softEdgeProfile = 0;
    EXPECT_TRUE(brush.IsSoftEdge(0));
    EXPECT_FALSE(brush.IsSoftEdge(1));
    brush.m_unified.SetDest(kDestLayer);
    EXPECT_FALSE(brush.CanChooseBlend());
    brush.m_unified.m_blocks[2].SetDraw(kDrawRoller);
    // The third block draws as a roller but is not enabled yet, so it has no say in the answer.
    EXPECT_FALSE(brush.UsesRoller());
    brush.m_unified.m_blocks[2].SetEnabled(true);
    EXPECT_TRUE(brush.UsesRoller());
    brush.m_unified.m_blocks[1].m_scatterEnabled = 1;
    EXPECT_TRUE(brush.IsScatterBlock(1));
    EXPECT_FALSE(brush.IsScatterBlock(0));
    EXPECT_FALSE(brush.IsScatterBlock(5));

    CBrushInfo edge;
    edge.SetTypeEdge();
    // With the pressure cleared, an edge brush is opaque at alpha 1, as in the table of the test
    // above. So the 0.99 alone makes the difference here.
    edge.m_unified.m_blocks[0].m_opacityControl.Clear();
    edge.m_alpha = 0.99;
    EXPECT_FALSE(edge.IsOpaqueEdge());
    CBrushInfo roller;
    roller.SetTypeRoller();
    // This parameter is 1 by default, and the roller then applies the foreground colour. At 0 it
    // does not.
    roller.m_params.m_value[0] = 0;
    EXPECT_FALSE(roller.AppliesForeColor());
}

} // namespace
} // namespace vask
