/*
 * Checks the process-wide settings of the painting code: the switches, the decision whether a
 * dirty region is repainted by pieces, the colours that follow the dark theme, and the folders
 * that brush file names are joined to. Setters change state that later tests in the same process
 * also see, so the tests put back what they change. The path functions reduce a name to its last
 * part before joining it to a folder that is set.
 */
#include "_manga/pixel/global_options.h"

#include "_manga/core/dirty_region.h"

#include <gtest/gtest.h>

namespace {

using namespace vask;

// The first checks hold for a fresh process or after tests that switched everything off again.
TEST(GlobalOptionsTest, SwitchesStartOffAndKeepWhatIsSet)
{
    EXPECT_FALSE(IsDebugLayer());
    EXPECT_FALSE(IsBrushDirty());
    EXPECT_FALSE(IsDarkTheme());
    EXPECT_FALSE(IsGammaPaint());
    EXPECT_FALSE(IsGammaComposite());

    SetDebugLayer(true);
    EXPECT_TRUE(IsDebugLayer());
    SetDebugLayer(false);
    // The return value is the new state, not the previous one: the switch was off before this
    // call.
    EXPECT_TRUE(SetBrushDirty(true));
    EXPECT_TRUE(IsBrushDirty());
    EXPECT_FALSE(SetBrushDirty(false));
    EXPECT_FALSE(IsBrushDirty());
}

// A 1000 x 1000 region with 128-pixel cells; each case adds rectangles.
TEST(GlobalOptionsTest, BrushDirtyRepaintsOnlyLargeSparseRegionsByPieces)
{
    CDirtyRegion small(1000, 1000, 128);
    small.AddRectXYWH(0, 0, 100, 100); // 10000 pixels
    CDirtyRegion sparse(1000, 1000, 128);
    sparse.AddRectXYWH(0, 0, 100, 100);
    // Two squares of 10000 pixels in bounds of 160000 cover 12.5 percent, reported as 12.
    sparse.AddRectXYWH(300, 300, 100, 100); // bounds 400 x 400, coverage 12
    CDirtyRegion dense(1000, 1000, 128);
    dense.AddRectXYWH(0, 0, 128, 128);
    dense.AddRectXYWH(128, 0, 128, 128); // bounds 256 x 128, full coverage
    CDirtyRegion half(1000, 1000, 128);
    half.AddRectXYWH(0, 0, 128, 128);
    half.AddRectXYWH(128, 128, 128, 128); // bounds 256 x 256, coverage exactly 50
    // The decisions below depend on these percentages, so the test stops here if the regions are
    // not what it assumes.
    ASSERT_EQ(sparse.GetCoveragePercent(), 12);
    ASSERT_EQ(dense.GetCoveragePercent(), 100);
    ASSERT_EQ(half.GetCoveragePercent(), 50);

    SetBrushDirty(false);
    // With the switch off the answer is no, whatever the region or the second argument.
    EXPECT_FALSE(IsBrushDirtyFor(sparse, true));
    EXPECT_FALSE(IsBrushDirtyFor(sparse, false));

    SetBrushDirty(true);
    EXPECT_FALSE(IsBrushDirtyFor(small, true));
    EXPECT_TRUE(IsBrushDirtyFor(sparse, true));
    EXPECT_FALSE(IsBrushDirtyFor(dense, true));
    // Coverage of exactly 50 still counts as sparse.
    EXPECT_TRUE(IsBrushDirtyFor(half, true));
    for (const CDirtyRegion* region : {&small, &sparse, &dense, &half}) {
        // With false as second argument the region is not weighed, and the switch alone decides.
        EXPECT_TRUE(IsBrushDirtyFor(*region, false));
    }
    SetBrushDirty(false);
}

TEST(GlobalOptionsTest, ThemeColoursFollowTheDarkStyle)
{
    typedef TPixel32 (*TColorFunc)();
    // The table holds the functions, not their colours, so the same rows can be called again after
    // the theme changes.
    const struct {
        TColorFunc func;
        uint32_t light;
        uint32_t dark;
    } cases[] = {
        {GetListBgColor, 0xFFFFFFFF, 0xFF5C5C5C},        {GetListTextColor, 0xFF000000, 0xFFFFFFFF},
        {GetListLineColor, 0xFF808080, 0xFF4A4747},      {GetCanvasSurroundColor, 0xFF707070, 0xFF383838},
        {GetSizePreviewBgColor, 0xFFFFFFFF, 0xFF505050}, {GetSizePreviewLineColor, 0xFF808080, 0xFFA0A0A0},
        {GetSizePreviewTextColor, 0xFF000000, 0xFF707070}, {GetPreviewInkColor, 0xFF000000, 0xFFC0C0C0},
        {GetPreviewBgColor, 0xFFFFFFFF, 0xFF202020},     {GetSwatchBgColor, 0xFFFFFFFF, 0xFF585858},
        {GetSwatchFrameColor, 0xFFE8E8E8, 0xFF404040},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.func().m_v, c.light);
    }
    SetDarkTheme(true);
    EXPECT_TRUE(IsDarkTheme());
    for (const auto& c : cases) {
        EXPECT_EQ(c.func().m_v, c.dark);
    }
    SetDarkTheme(false);
    // The light colour is back at once, so the theme is looked up on each call.
    EXPECT_EQ(GetCanvasSurroundColor().m_v, 0xFF707070u);
}

TEST(GlobalOptionsTest, BrushFilesStayInsideTheirFolders)
{
    // The folder strings bring their own closing slash; joining adds none.
    SetBrushBitmapFolder(u"/cfg/brush_bitmap/");
    SetBrushTextureFolder(u"/cfg/brush_texture/");
    SetBrushScriptFolder(u"/cfg/brush_script/");
    EXPECT_EQ(GetBrushBitmapFolder(), u"/cfg/brush_bitmap/");
    EXPECT_EQ(GetBrushBitmapFolder2(), u"");
    EXPECT_EQ(GetBrushTextureFolder2(), u"");

    EXPECT_EQ(GetBrushBitmapPath(u"tip.png", false), u"/cfg/brush_bitmap/tip.png");
    EXPECT_EQ(GetBrushBitmapPath(u"tip.png", true), u"tip.png"); // the alternate folder is empty
    EXPECT_EQ(GetBrushTexturePath(u"paper.png", false), u"/cfg/brush_texture/paper.png");
    EXPECT_EQ(GetBrushScriptPath(u"ink.bs"), u"/cfg/brush_script/ink.bs");

    // Names from brush files cannot climb out or point elsewhere.
    const struct {
        // What follows the last slash or backslash is kept, so "a\..\..\b" would leave b. If that
        // is empty, "." or "..", the path is empty. "..a.bs" is an ordinary name and passes.
        const char16_t* name;
        const char16_t* path;
    } cases[] = {
        {u"../../.ssh/id_rsa", u"/cfg/brush_script/id_rsa"},
        {u"/etc/passwd", u"/cfg/brush_script/passwd"},
        {u"..\\..\\evil.bs", u"/cfg/brush_script/evil.bs"},
        {u"..", u""},
        {u"sub/..", u""},
        {u"a/.", u""},
        {u"dir/", u""},
        {u"", u""},
        {u"..a.bs", u"/cfg/brush_script/..a.bs"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetBrushScriptPath(c.name), c.path);
    }
    EXPECT_EQ(GetBrushBitmapPath(u"../x.png", false), u"/cfg/brush_bitmap/x.png");
    // Tip and texture names of recorded strokes come from project files.
    const struct {
        const char16_t* name;
        const char16_t* file;
    } recorded[] = {{u"../../x.png", u"x.png"}, {u"/etc/passwd", u"passwd"}, {u"a\\..\\..\\b", u"b"}};
    for (const auto& c : recorded) {
        // WString is needed because two plain character pointers cannot be added.
        EXPECT_EQ(GetBrushBitmapPath(c.name, false), u"/cfg/brush_bitmap/" + WString(c.file));
        EXPECT_EQ(GetBrushTexturePath(c.name, false), u"/cfg/brush_texture/" + WString(c.file));
    }
    EXPECT_EQ(GetBrushTexturePath(u"..", false), u"");
    // The same rules hold for a folder passed in directly, without the global settings.
    EXPECT_EQ(JoinBrushFolder(u"/tips/", u"../../.ssh/id_rsa"), u"/tips/id_rsa");
    EXPECT_EQ(JoinBrushFolder(u"/tips/", u"a\\."), u"");

    // While the script folder is emptied, a chosen script file is taken as it is.
    SetBrushScriptFolder(u"");
    // With no folder to join, the name is not reduced and keeps its directories.
    EXPECT_EQ(GetBrushScriptPath(u"/home/me/new.bs"), u"/home/me/new.bs");

    // The folders are shared by the whole process, so they are emptied for the tests that follow.
    SetBrushBitmapFolder(u"");
    SetBrushTextureFolder(u"");
}

} // namespace
