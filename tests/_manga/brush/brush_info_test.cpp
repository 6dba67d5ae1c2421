/*
 * Pins down the values a brush starts with and the rules its methods keep: ids, size limits,
 * pressure curves, lookup tables, file names in use, and the helpers for ink and blend modes. Most
 * tests build a local brush, change a few fields and compare results with numbers worked out by
 * hand. Curve tests switch an input on, prepare the tables and then ask for sizes. The id counter
 * is the one state that brushes share.
 */
#include "_manga/brush/brush_info.h"

#include <gtest/gtest.h>

#include <vector>

namespace vask {
namespace {

TEST(BrushInfo, DefaultBrush)
{
    const CBrushInfo brush;
    EXPECT_EQ(kBrushPen, brush.GetType());
    EXPECT_EQ(u"NONAME", brush.m_name);
    EXPECT_EQ(10.0, brush.m_curR);
    EXPECT_EQ(10.0, brush.m_R);
    EXPECT_EQ(0.0, brush.m_minR);
    EXPECT_EQ(1.0, brush.m_alpha);
    EXPECT_EQ(1.0, brush.m_control);
    EXPECT_EQ(-1, brush.m_correction);
    EXPECT_EQ(-1, brush.m_group);
    EXPECT_EQ(1, brush.m_blend);
    EXPECT_EQ(0, brush.m_params.m_count);
    EXPECT_FALSE(brush.m_shaping.m_pp);
    // Only the first of the three blocks is on by default, which later tests rely on when they
    // switch on a second one.
    EXPECT_TRUE(brush.m_unified.m_blocks[0].IsEnabled());
    EXPECT_FALSE(brush.m_unified.m_blocks[1].IsEnabled());
    EXPECT_FALSE(brush.m_unified.m_blocks[2].IsEnabled());
}

TEST(BrushInfo, IdsFollowTheCounterAndCopiesShareThem)
{
    const CBrushInfo a;
    const CBrushInfo b;
    // The two ids are neighbours only because nothing else draws from the counter between the two
    // constructions.
    EXPECT_EQ(a.GetId() + 1, b.GetId());
    CBrushInfo copy(a);
    // Neither copying nor assigning draws a new id, so equal ids mean a shared origin until
    // RenewId is called, even if the fields have since been changed.
    EXPECT_EQ(a.GetId(), copy.GetId());
    copy = b;
    EXPECT_EQ(b.GetId(), copy.GetId());
    copy.RenewId();
    EXPECT_GT(copy.GetId(), b.GetId());
}

TEST(BrushInfo, ResetKeepsTheUnifiedBlockAndTheParameterArrays)
{
    CBrushInfo brush;
    brush.SetType(kBrushUnified);
    brush.m_unified.m_blocks[1].SetEnabled(true);
    brush.m_unified.SetDest(kDestLayer);
    brush.m_params.m_value[3] = 77;
    brush.m_name = u"mine";
    brush.m_alpha = 0.3;
    brush.m_shaping.m_pp = true;
    const int32_t id = brush.GetId();
    brush.Reset();
    EXPECT_EQ(kBrushPen, brush.GetType());
    // Reset draws a fresh id although the object is the same.
    EXPECT_NE(id, brush.GetId());
    EXPECT_EQ(u"NONAME", brush.m_name);
    EXPECT_EQ(1.0, brush.m_alpha);
    EXPECT_FALSE(brush.m_shaping.m_pp);
    // The blocks, their destination and the parameter values survive Reset, so a caller who wants
    // a blank brush has to clear them separately.
    EXPECT_TRUE(brush.m_unified.m_blocks[1].IsEnabled());
    EXPECT_TRUE(brush.m_unified.IsDestLayer());
    EXPECT_EQ(77, brush.m_params.m_value[3]);
}

TEST(BrushInfo, SizesAreClamped)
{
    struct Case {
        double size;
        // When this is false only the current size changes and m_R keeps its default of 10.
        bool alsoBase;
        double curR;
        double R;
    };
    const Case cases[] = {
        {5000.0, true, 2000.0, 2000.0},
        {0.01, false, 0.1, 10.0},
        {25.5, false, 25.5, 10.0},
        {-3.0, true, 0.1, 0.1},
    };
    for (const Case& c : cases) {
        CBrushInfo brush;
        brush.SetSize(c.size, c.alsoBase);
        // SetSize holds the size within 0.1 to 2000, so even a negative size gives a brush of 0.1.
        EXPECT_EQ(c.curR, brush.GetSize()) << c.size;
        EXPECT_EQ(c.R, brush.m_R) << c.size;
    }
    CBrushInfo brush;
    brush.SetMinR(-1.0);
    EXPECT_EQ(0.0, brush.m_minR);
    brush.SetMinR(2.0);
    EXPECT_EQ(1.0, brush.m_minR);
    // SetBasics does not clamp: 5000 and 3.0 are stored as given, beyond the limits that SetSize
    // and SetMinR keep. The two flags switch pressure for size and for opacity in block 0.
    brush.SetBasics(5000.0, false, true, 3.0);
    EXPECT_EQ(5000.0, brush.m_curR);
    EXPECT_EQ(5000.0, brush.m_R);
    EXPECT_EQ(3.0, brush.m_minR);
    EXPECT_FALSE(brush.m_unified.m_blocks[0].m_sizeControl.m_enabled[kInputPressure]);
    EXPECT_TRUE(brush.m_unified.m_blocks[0].m_opacityControl.m_enabled[kInputPressure]);
}

TEST(BrushInfo, AlphaAsIntegersTruncates)
{
    CBrushInfo brush;
    brush.m_alpha = 0.5;
    // 0.5 x 255 = 127.5 and 0.5 x 65535 = 32767.5 both lose their fraction; rounding would give
    // 128 and 32768.
    EXPECT_EQ(127, brush.GetAlpha8());
    EXPECT_EQ(32767, brush.GetAlpha16());
}

TEST(BrushInfo, PressureExponents)
{
    struct Case {
        double control;
        double in;
        double out;
    };
    // The input is raised to the power of the control value, as in 0.5 squared = 0.25. Negative
    // input is cut to 0 first; otherwise -0.1 squared would give a small positive pressure.
    const Case cases[] = {
        {1.0, -0.5, 0.0}, {1.0, 0.3, 0.3}, {2.0, 0.5, 0.25}, {2.0, -0.1, 0.0}, {0.5, 0.25, 0.5},
    };
    for (const Case& c : cases) {
        CBrushInfo brush;
        brush.m_control = c.control;
        EXPECT_DOUBLE_EQ(c.out, brush.ApplyControl(c.in)) << c.control << " " << c.in;
    }
    const CBrushInfo brush;
    EXPECT_EQ(0.7, brush.ApplyExponent2(0.7));
    EXPECT_EQ(0.0, brush.ApplyExponent3(-0.7));
}

TEST(BrushInfo, PressureSize)
{
    CBrushInfo brush;
    TInputControl& control = brush.m_unified.m_blocks[0].m_sizeControl;
    // Clearing removes any input that is on by default, so the next size shows the case where
    // nothing drives it.
    control.Clear();
    brush.SetMinR(0.5);
    EXPECT_EQ(20.0, brush.GetPressureSize(0, 20.0, 0.0, 0.5)); // no input on
    control.m_enabled[kInputPressure] = true;
    // The tables are prepared after the input is switched on, so that they exist for the curve
    // read below.
    brush.PrepareTables(0xFF000000u, 0xFFFFFFFFu);
    // GetPressureSize gives 20 x 0.5 = 10 and does not use m_minR. GetSizeAt does: 20 x (0.5 + 0.5
    // x 0.5) = 15. By the same rule the default size of 10 becomes 7.5.
    EXPECT_DOUBLE_EQ(10.0, brush.GetPressureSize(0, 20.0, 0.0, 0.5));
    EXPECT_DOUBLE_EQ(15.0, brush.GetSizeAt(20.0, 0.5));
    EXPECT_DOUBLE_EQ(10.0, brush.GetBlockMaxSize(0));
    EXPECT_DOUBLE_EQ(7.5, brush.GetCurSizeByPressure(0.5));
    // A block index outside 0 to 2 returns the size unchanged and reads no block.
    EXPECT_EQ(20.0, brush.GetPressureSize(3, 20.0, 0.0, 0.5));
    EXPECT_EQ(20.0, brush.GetPressureSize(-1, 20.0, 0.0, 0.5));
}

TEST(BrushInfo, TablesArePreparedAndReleasedKeepingStorage)
{
    CBrushInfo brush;
    brush.m_unified.m_blocks[2].m_wcExtControl.m_enabled[kInputSpeed] = true;
    brush.PrepareTables(0xFF102030u, 0xFFFFFFFFu);
    EXPECT_TRUE(brush.m_tablesPrepared);
    // Blocks that are switched off get their tables too. Each table has 65536 entries, one for
    // each 16-bit value.
    for (const TUnifiedTip& block : brush.m_unified.m_blocks) {
        EXPECT_EQ(65536u, block.m_gradTable32.size());
        EXPECT_EQ(65536u, block.m_gradTable64.size());
        EXPECT_EQ(65536u, block.m_sizeControl.m_table[kInputPressure].size());
    }
    EXPECT_EQ(65536u, brush.m_unified.m_blocks[2].m_wcExtControl.m_table[kInputSpeed].size());
    brush.ReleaseTables();
    EXPECT_FALSE(brush.m_tablesPrepared);
    const TUnifiedTip& block = brush.m_unified.m_blocks[2];
    EXPECT_TRUE(block.m_gradTable32.empty());
    EXPECT_TRUE(block.m_wcExtControl.m_table[kInputSpeed].empty());
    // Clearing a vector keeps its capacity, so preparing the tables again need not allocate.
    EXPECT_GE(block.m_wcExtControl.m_table[kInputSpeed].capacity(), 65536u);
}

TEST(BrushInfo, ResourceKeySeparatesTheNames)
{
    CBrushInfo a;
    a.m_unified.m_blocks[0].GetTipAt(0).m_file = u"ab";
    a.m_unified.m_blocks[0].m_textureFile = u"c";
    CBrushInfo b;
    b.m_unified.m_blocks[0].GetTipAt(0).m_file = u"a";
    b.m_unified.m_blocks[0].m_textureFile = u"bc";
    // Joined without a separator both brushes would give "abc" and share a key.
    EXPECT_NE(a.GetResourceKey(), b.GetResourceKey());
    a.m_params.m_scriptFile = u"s.bs";
    // The length has to be passed because the key contains zero characters, at which a plain
    // literal would end.
    EXPECT_EQ(WString(u"ab\0c\0s.bs", 9), a.GetResourceKey());
}

TEST(BrushInfo, ResourcesOfTheEnabledBlocks)
{
    CBrushInfo brush;
    brush.SetType(kBrushUnified);
    TUnifiedBrush& u = brush.m_unified;
    u.m_blocks[1].SetEnabled(true);
    u.m_blocks[0].GetTipAt(0).SetKind(kTipBmp);
    u.m_blocks[0].GetTipAt(0).m_file = u"t0.png";
    u.m_blocks[0].GetTipAt(1).m_file = u"circle.png"; // a circle: not an image of a unified brush
    u.m_blocks[1].GetTipAt(0).SetKind(kTipBmp);
    u.m_blocks[1].GetTipAt(0).m_file = u"t1.png";
    u.m_blocks[2].GetTipAt(0).SetKind(kTipBmp);
    u.m_blocks[2].GetTipAt(0).m_file = u"t2.png"; // block 2 is off
    u.m_blocks[1].m_textureFile = u"tex.png";
    EXPECT_EQ((std::vector<WString>{u"t0.png", u"t1.png"}), brush.GetTipFiles());
    EXPECT_EQ((std::vector<WString>{u"tex.png"}), brush.GetTextureFiles());
    EXPECT_TRUE(brush.UsesTipFile(u"t1.png"));
    // UsesTipFile is wider than GetTipFiles: it finds the circle's file name, which the list above
    // leaves out. Both skip blocks that are off.
    EXPECT_TRUE(brush.UsesTipFile(u"circle.png"));
    EXPECT_FALSE(brush.UsesTipFile(u"t2.png"));
    EXPECT_TRUE(brush.UsesTextureFile(u"tex.png"));
    brush.SetType(kBrushBitmap);
    // For a type that is not unified the kind of tip no longer matters, so circle.png is listed.
    // The order is by block, then by tip.
    EXPECT_EQ((std::vector<WString>{u"t0.png", u"circle.png", u"t1.png"}), brush.GetTipFiles());
    brush.m_params.m_scriptFile = u"a.bs";
    EXPECT_TRUE(brush.UsesScriptFile(u"a.bs"));
    EXPECT_FALSE(brush.UsesScriptFile(u"b.bs"));
}

TEST(BrushInfo, InkOfColours)
{
    struct Case {
        uint32_t color;
        int ink8;
        int ink16;
        bool dark;
    };
    // Ink is 255 minus the luminance: 0x102030 has luminance 32, hence 223. The 16-bit ink is that
    // value times 256, 223 x 256 = 57088, except that full ink becomes 0xFFFF. A colour is dark
    // from ink 128 upwards.
    const Case cases[] = {
        {0xFF000000u, 255, 0xFFFF, true},
        {0xFFFFFFFFu, 0, 0, false},
        {0xFF102030u, 223, 57088, true},
        {0xFF7F7F7Fu, 128, 32768, true},
        {0xFF808080u, 127, 32512, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.ink8, GetInk8(c.color)) << std::hex << c.color;
        EXPECT_EQ(c.ink16, GetInk16(c.color)) << std::hex << c.color;
        EXPECT_EQ(c.dark, IsDarkColor(c.color)) << std::hex << c.color;
    }
}

TEST(BrushInfo, BlendModeListIndices)
{
    struct Case {
        int id;
        bool through;
        int index;
    };
    // The through flag puts one entry in front, so id 24 moves from 21 to 22. An id without an
    // entry takes the place of id 1: 16 gives 0, or 1 with the flag.
    const Case toIndex[] = {
        {7, false, 5}, {24, false, 21}, {24, true, 22}, {16, false, 0}, {16, true, 1}, {6, false, 0},
        {1, false, 0}, {1, true, 1},    {0, true, 0},   {0, false, 0},  {99, false, 0}, {17, false, 14},
    };
    for (const Case& c : toIndex)
        EXPECT_EQ(c.index, BlendModeToListIndex(c.id, c.through)) << c.id << " " << c.through;
    // An index outside the list gives id 1. The last valid index is 21, or 22 with the through
    // flag, so 22 is good in one case and out of range in the other.
    const Case toId[] = {
        {7, false, 5}, {17, false, 14}, {0, true, 0}, {1, true, 1}, {24, true, 22},
        {1, false, 22}, {1, false, -1}, {1, true, 23}, {24, false, 21},
    };
    for (const Case& c : toId)
        EXPECT_EQ(c.id, ListIndexToBlendMode(c.index, c.through)) << c.index << " " << c.through;
}

} // namespace
} // namespace vask
