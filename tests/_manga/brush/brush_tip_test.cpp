/*
 * Checks the words and numbers of the tip settings and the path that gives a tip its outline. The
 * word tests go from name to value and back, and show what an unknown word does: an input source
 * falls back to index 0, while the setters of a tip, block or brush keep what they had. The path
 * tests start from a text. SetText parses it at once, whereas the default path waits for Parse or
 * ParsePendingPaths, and a parsed shape is scaled into a unit box around the origin.
 */
#include "_manga/brush/brush_tip.h"
#include "_manga/brush/input_control.h"
#include "_manga/brush/unified_brush.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vask {
namespace {

TEST(BrushWords, InputSourcesBothWays)
{
    // Index 0 is both "pressure" and the answer for a word that is not known, such as "tilt" or
    // the empty one, so a caller cannot tell the two apart.
    struct {
        const char* word;
        int index;
    } const cases[] = {
        {"pressure", 0}, {"speed", 1}, {"altitude", 2}, {"azimuth", 3}, {"Pressure", 0}, {"", 0}, {"tilt", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.index, InputNameToIndex(c.word)) << c.word;
    EXPECT_EQ("azimuth", InputIndexToName(3));
    // The way back has no such fallback: an index outside 0 to 3 gives an empty name.
    EXPECT_EQ("", InputIndexToName(4));
    EXPECT_EQ("", InputIndexToName(-1));
}

TEST(BrushWords, EveryEnumerationRoundTrips)
{
    TBrushTip tip;
    // The place of a word in the list is the number of its kind, so the order matters here.
    const std::vector<std::string> kinds = {"empty", "circle", "bmp", "path"};
    for (int i = 0; i < 4; ++i) {
        tip.SetKindFromName(kinds[i]);
        EXPECT_EQ(i, tip.m_kind);
        EXPECT_EQ(kinds[i], tip.GetKindName());
    }
    // An unknown word changes nothing. The last turn of the loop left the kind at path, and there
    // it stays.
    tip.SetKindFromName("square");
    EXPECT_EQ(kTipPath, tip.m_kind);
    tip.SetKind(7);
    EXPECT_EQ("", tip.GetKindName());

    TUnifiedTip block;
    const std::vector<std::string> merges = {"normal", "clipping", "mask", "stencil"};
    for (int i = 0; i < 4; ++i) {
        block.SetMergeFromName(merges[i]);
        EXPECT_EQ(merges[i], block.GetMergeName());
    }
    // Words are matched with their case: "Normal" is unknown, so the block keeps stencil, the last
    // merge set in the loop.
    block.SetMergeFromName("Normal");
    EXPECT_EQ(kMergeStencil, block.m_merge);
    block.SetDrawFromName("roller");
    EXPECT_TRUE(block.IsDrawRoller());
    EXPECT_EQ("roller", block.GetDrawName());
    const std::vector<std::string> modes = {"repeat", "pad", "reflect", "random", "shuffle", "input"};
    for (int i = 0; i < 6; ++i) {
        block.SetTipIndexFromName(modes[i]);
        EXPECT_EQ(i, block.m_tipIndex);
    }
    block.m_tipIndex = 1;
    EXPECT_EQ("pad", block.GetTipIndexName());
    block.SetTipOrderFromName("descend");
    EXPECT_EQ("descend", block.GetTipOrderName());
    block.SetTipOrderFromName("up");
    EXPECT_EQ(kTipOrderDescend, block.m_tipOrder);

    TUnifiedBrush brush;
    struct {
        // Numbers other than 0 and 1 read as "layer", so 5 and -1 have a name here, unlike a kind
        // or order without a word, which gives an empty one.
        int dest;
        const char* word;
    } const dests[] = {{0, "mono"}, {1, "color"}, {2, "layer"}, {5, "layer"}, {-1, "layer"}};
    for (const auto& c : dests) {
        brush.SetDest(c.dest);
        EXPECT_EQ(c.word, brush.GetDestName()) << c.dest;
    }
    brush.SetDestFromName("mono");
    EXPECT_TRUE(brush.IsDestMono());
    brush.SetDestFromName("grey");
    EXPECT_TRUE(brush.IsDestMono());
    brush.SetOrderFromName("below");
    EXPECT_TRUE(brush.IsOrderBelow());
    EXPECT_EQ("below", brush.GetOrderName());
    brush.SetOrder(3);
    EXPECT_EQ("", brush.GetOrderName());
}

TEST(BrushTip, NewTipDefaults)
{
    const TBrushTip tip;
    EXPECT_TRUE(tip.IsKindCircle());
    EXPECT_EQ(100, tip.m_mul);
    EXPECT_EQ(10, tip.m_weight);
    EXPECT_TRUE(tip.IsRotAlong());
    EXPECT_EQ(1.0, tip.m_softEdgeHardness);
    EXPECT_EQ(1, tip.m_softEdgeProfile);
    EXPECT_EQ(0xFF80C4F7u, tip.m_colorSpec);
    EXPECT_TRUE(tip.GetUseStrokeColor());
    EXPECT_TRUE(tip.IsColorFore());
    EXPECT_EQ(100, tip.m_opacityPercent);
    EXPECT_EQ(kColorModelHcl, tip.m_jitter.m_model);
    EXPECT_EQ("M 0 0 L 10 5 L 0 10 L 3 5 Z", tip.m_path.GetText());
    // A new tip carries the text of the arrow but no shape yet. The parsing is left until it is
    // needed.
    EXPECT_FALSE(tip.m_path.IsParsed());
}

TEST(BrushTip, ResetKeepsThePath)
{
    TBrushTip tip;
    tip.SetKind(kTipPath);
    tip.SetFile(u"tip.png");
    tip.m_mul = 250;
    tip.SetColorSource(kColorSpec);
    // Setting a text parses it at once, which is why the path counts as parsed after the reset
    // without a call to Parse.
    tip.m_path.SetText("M 0 0 L 4 0 L 4 2 Z");
    tip.m_path.SetRule(kPathNonZero);
    tip.Reset();
    EXPECT_TRUE(tip.IsKindCircle());
    EXPECT_TRUE(tip.GetFile().empty());
    EXPECT_EQ(100, tip.m_mul);
    EXPECT_TRUE(tip.IsColorFore());
    EXPECT_EQ("M 0 0 L 4 0 L 4 2 Z", tip.m_path.GetText());
    EXPECT_TRUE(tip.m_path.IsParsed());
    EXPECT_EQ(kPathNonZero, tip.m_path.GetRule());
}

TEST(BrushPath, DefaultArrowFitsTheUnitBox)
{
    TBrushPath path;
    path.Parse();
    ASSERT_TRUE(path.IsParsed());
    const TRectD bounds = path.GetShape().GetBounds();
    EXPECT_DOUBLE_EQ(-0.5, bounds.x);
    EXPECT_DOUBLE_EQ(-0.5, bounds.y);
    EXPECT_DOUBLE_EQ(1.0, bounds.w);
    EXPECT_DOUBLE_EQ(1.0, bounds.h);
    // The notch (3, 5) of the 10 x 10 arrow ends segment 2.
    ASSERT_GE(path.GetShape().GetSegmentCount(), 3);
    // The 10 x 10 arrow is divided by 10 and moved by half a unit: x 3 becomes 0.3 - 0.5 = -0.2
    // and y 5 becomes 0. Lines are stored as cubics too, and p3 is the end point.
    EXPECT_NEAR(-0.2, path.GetShape().GetXCubic(2)->p3, 1e-12);
    EXPECT_NEAR(0.0, path.GetShape().GetYCubic(2)->p3, 1e-12);
}

TEST(BrushPath, TextsThatDoNotParse)
{
    struct {
        const char* text;
        bool parsed;
    } const cases[] = {
        {"not a path", false},
        // Arcs are not drawn: such a tip stays unparsed.
        {"M 0 0 A 5 5 0 0 1 10 0", false},
        {"M 0 0 L 10 0 L 10 20 Z", true},
    };
    for (const auto& c : cases) {
        TBrushPath path;
        path.SetText(c.text);
        EXPECT_EQ(c.parsed, path.IsParsed()) << c.text;
        EXPECT_EQ(c.text, path.GetText());
    }
    TBrushPath wide;
    wide.SetText("M 0 0 L 10 0 L 10 20 Z");
    // The longer side sets the scale, so proportions are kept: 10 x 20 becomes 0.5 x 1.
    const TRectD bounds = wide.GetShape().GetBounds();
    EXPECT_DOUBLE_EQ(0.5, bounds.w);
    EXPECT_DOUBLE_EQ(1.0, bounds.h);

    TBrushPath empty;
    // Parsing an empty path is allowed. It gives no segments, and the path does not count as
    // parsed.
    empty.Clear();
    empty.Parse();
    EXPECT_FALSE(empty.IsParsed());
    EXPECT_EQ(0, empty.GetShape().GetSegmentCount());
    empty.SetText("M 0 0 L 1 1 L 0 1 Z");
    empty.Reparse();
    EXPECT_TRUE(empty.IsParsed());
}

TEST(BrushPath, PendingPathTipsParseBeforeAStroke)
{
    TUnifiedTip block;
    // Asking for tip 2 makes the list long enough for the indices 0 to 2 used below, so it has to
    // come first.
    block.GetTipAt(2);
    block.m_tips[0].SetKind(kTipPath);
    block.m_tips[1].SetKind(kTipPath);
    block.m_tips[1].m_path.SetText("M 0 0 A 5 5 0 0 1 10 0");
    block.m_tips[2].SetKind(kTipCircle);
    // Only tips of the path kind are parsed. The first holds the default arrow and succeeds, the
    // second fails again on its arc, and the circle's unused path is left alone.
    ParsePendingPaths(block);
    EXPECT_TRUE(block.m_tips[0].m_path.IsParsed());
    EXPECT_FALSE(block.m_tips[1].m_path.IsParsed());
    EXPECT_FALSE(block.m_tips[2].m_path.IsParsed());
}

} // namespace
} // namespace vask
