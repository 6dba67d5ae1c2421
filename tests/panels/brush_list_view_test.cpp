// The brush list engine: rows and groups, presses, drags and drops, painting.
#include "_manga/core/ui_scale.h"
#include "_manga/core/lexical.h"
#include "_manga/pixel/global_options.h"
#include "panels/brush_list_view.h"

#include "tests/panels/brush_list_fixture.h"
#include "tests/support/colour_contrast.h"

#include <QScrollBar>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vask::CBrushInfo;
using vask::CBrushListView;
using vask::TBrushGroup;

TBrushGroup brushGroup(const char16_t* name, bool expanded)
{
    TBrushGroup g;
    g.m_name = name;
    g.m_expand = expanded;
    return g;
}

// Groups A (expanded; brushes 0 and 2), B (collapsed; brush 1), brush 3 without group.
void twoBrushGroups(BrushListFixture& f)
{
    f.brushes = numberedBrushes(4, {0, 1, 0, -1});
    f.groups = {brushGroup(u"A", true), brushGroup(u"B", false)};
    f.attach();
}

TEST(BrushListViewTest, RowsFollowTheGroupsAndTheirExpandedFlags)
{
    ASSERT_EQ(vask::GetUIScale(), 1.0);
    BrushListFixture f;
    twoBrushGroups(f);
    EXPECT_EQ(f.view.GetRowCount(), 5);
    EXPECT_EQ(f.view.GetContentHeight(), 100);
    EXPECT_EQ(f.view.GetRowOf(3), 4);
    EXPECT_EQ(f.view.GetRowOf(2), 2);
    EXPECT_EQ(f.view.GetRowOf(1), -1);
    EXPECT_EQ(f.view.GetGroupBrushes(0), (std::vector<int>{0, 2}));
    EXPECT_EQ(f.view.GetGroupBrushes(-1), (std::vector<int>{3}));

    // Row 3 is B's header; a header is found by y alone, an ungrouped row
    // needs x inside the list.
    struct Case { int x, y, index; bool isGroup; };
    const Case cases[] = {{5, 5, 0, true},   {5, 25, 0, false}, {5, 45, 2, false}, {5, 65, 1, true},
                          {5, 85, 3, false}, {500, 65, 1, true}, {500, 25, 0, false}, {500, 85, -1, false},
                          {5, 100, -1, false}, {5, 79, 1, true}};
    for (const Case& c : cases) {
        bool isGroup = true;
        EXPECT_EQ(f.view.HitTest(c.x, c.y, isGroup), c.index) << c.x << "," << c.y;
        EXPECT_EQ(isGroup, c.isGroup) << c.x << "," << c.y;
    }
    f.view.MouseMove(99999, 99999);
    EXPECT_EQ(f.view.m_hoverBrush, -1);
    EXPECT_EQ(f.view.m_hoverIndex, -1);
    EXPECT_EQ(f.bar.maximum(), 0);  // 100 px of rows in a 300 px list

    f.view.m_displayMode = 1;
    f.view.Resize(200, 60);
    EXPECT_EQ(f.view.GetRowHeight(), 35);
    EXPECT_EQ(f.bar.maximum(), 5 * 35 - 60);
}

TEST(BrushListViewTest, HeaderPressesToggleNonEmptyGroupsOnlyAndNeverSelect)
{
    BrushListFixture f;
    twoBrushGroups(f);
    f.groups.push_back(brushGroup(u"Empty", false));
    f.current = 3;

    vask::TBrushListResult r = f.view.MousePress(5, 65, 2);  // right press on B
    EXPECT_FALSE(f.groups[1].m_expand);
    r = f.view.MousePress(5, 65, 1);
    EXPECT_EQ(r.m_code, 0);
    EXPECT_TRUE(f.groups[1].m_expand);
    EXPECT_FALSE(f.view.m_pressed);
    EXPECT_EQ(f.current, 3);
    // B now shows brush 1 on row 4; the empty group's header is row 5 and stays collapsed.
    f.view.MousePress(5, 105, 1);
    EXPECT_FALSE(f.groups[2].m_expand);
    EXPECT_EQ(f.view.GetRowCount(), 7);

    // The current brush: no change, but a press starts.
    r = f.view.MousePress(5, 125, 1);
    EXPECT_EQ(r.m_code, 0);
    EXPECT_TRUE(f.view.m_pressed);
    EXPECT_EQ(f.view.m_pressedIndex, 3);
    f.view.MouseRelease(5, 125);
    r = f.view.MousePress(5, 25, 1);
    EXPECT_EQ(r.m_code, 1);
    EXPECT_EQ(r.m_index, 0);
    EXPECT_EQ(f.current, 0);
}

TEST(BrushListViewTest, DragsMoveBrushesAndShortMovesStayClicks)
{
    struct Case {
        int mode, from, pressY, moveY;
        const char* order;
        int code, current;
    };
    // Simple rows are 20 high (drop after 13 px), thumbnail rows 35 (after 22 px).
    const Case cases[] = {
        {0, 2, 45, 105, "0 1 3 4 5 2 6 ", 1, 5},
        {0, 5, 105, 45, "0 1 5 2 3 4 6 ", 1, 2},
        {0, 1, 35, 48, "0 1 2 3 4 5 6 ", 0, 1},   // exactly 13 px: a click
        {0, 1, 35, 49, "0 2 1 3 4 5 6 ", 1, 2},
        {1, 1, 55, 77, "0 1 2 3 4 5 6 ", 0, 1},   // exactly 22 px
        {1, 1, 55, 78, "0 2 1 3 4 5 6 ", 1, 2},
    };
    for (const Case& c : cases) {
        BrushListFixture f;
        f.brushes = numberedBrushes(7);
        f.view.m_displayMode = c.mode;
        f.attach();
        f.view.MousePress(5, c.pressY, 1);
        ASSERT_EQ(f.current, c.from);
        f.view.MouseMove(150, c.pressY);  // sideways: no distance
        EXPECT_EQ(f.view.m_dragDistance, 0);
        f.view.MouseMove(5, c.moveY);
        const vask::TBrushListResult r = f.view.MouseRelease(5, c.moveY);
        EXPECT_EQ(brushNames(f.brushes), c.order) << c.from << " " << c.moveY;
        EXPECT_EQ(r.m_code, c.code);
        EXPECT_EQ(f.current, c.current);
        EXPECT_FALSE(f.view.m_pressed);
    }
}

TEST(BrushListViewTest, DropsChangeGroups)
{
    BrushListFixture f;
    twoBrushGroups(f);
    // Ungrouped brush 3 onto brush 0's row: it joins A at position 0.
    f.view.MousePress(5, 85, 1);
    f.view.MouseMove(5, 25);
    vask::TBrushListResult r = f.view.MouseRelease(5, 25);
    EXPECT_EQ(r.m_code, 1);
    EXPECT_EQ(brushNames(f.brushes), "3 0 1 2 ");
    EXPECT_EQ(f.brushes[0].m_group, 0);

    // Brush "2" (index 3, in A, row 3) onto B's collapsed header on row 4:
    // its group changes, B expands, and it keeps its place in the vector.
    ASSERT_EQ(f.view.GetRowOf(3), 3);
    f.view.MousePress(5, 65, 1);
    f.view.MouseMove(5, 85);
    r = f.view.MouseRelease(5, 85);
    EXPECT_EQ(r.m_code, 0);
    EXPECT_EQ(brushNames(f.brushes), "3 0 1 2 ");
    EXPECT_EQ(f.brushes[3].m_group, 1);
    EXPECT_TRUE(f.groups[1].m_expand);
}

TEST(BrushListViewTest, ReleasesInTheIconColumnAskForTheEditor)
{
    BrushListFixture f;
    f.brushes = numberedBrushes(3);
    f.attach(200, 100);
    EXPECT_EQ(f.view.MouseRelease(195, 5).m_code, 0);  // no icon
    vask::CImage32 icon(12, 12);
    f.view.SetEditIcon(&icon);
    f.view.MousePress(184, 25, 1);
    EXPECT_EQ(f.view.MouseRelease(184, 25).m_code, 2);  // 200 - 12 - 4
    f.view.MousePress(183, 25, 1);
    EXPECT_EQ(f.view.MouseRelease(183, 25).m_code, 0);
}

TEST(BrushListViewTest, SelectClampAndScrollCells)
{
    BrushListFixture f;
    f.brushes = numberedBrushes(30);
    f.scroll = 40;
    f.attach(200, 100);
    EXPECT_EQ(f.bar.maximum(), 500);
    f.view.SetList(&f.bar, 0, &f.brushes, &f.groups, &f.current, &f.scroll);
    EXPECT_EQ(f.bar.value(), 40);
    f.view.ScrollToEnd();
    f.view.SaveScroll();
    EXPECT_EQ(f.scroll, 500);
    f.view.Select(30);
    EXPECT_EQ(f.current, -1);
    f.current = 40;
    f.view.ClampCurrent();
    EXPECT_EQ(f.current, 29);
    f.brushes.clear();
    f.view.ClampCurrent();
    EXPECT_EQ(f.current, -1);
}

TEST(BrushListViewTest, PaintingDrawsHeadersRowsAndTheDropFrame)
{
    BrushListFixture f;
    f.groups = {brushGroup(u"Empty", true)};
    f.attach(100, 100);
    f.view.Paint(nullptr);
    const vask::CImageView& image = f.view.GetView();
    EXPECT_EQ(image.GetPixel(90, 5).m_v, 0xFFDBDBDBu);  // header, right of its text
    EXPECT_EQ(image.GetPixel(50, 40).m_v, 0xFF808080u);  // line colour below
    // The empty group's mark is faint: black at opacity 32 over the header grey.
    EXPECT_NEAR(static_cast<int>(image.GetPixel(10, 10).m_v & 0xFFu), 0xDB * 223 / 255, 2);

    f.brushes = numberedBrushes(3);
    f.brushes[1].m_type = vask::kBrushScatter;
    f.current = 0;
    f.view.Paint(nullptr);
    // Simple row 2 (brush 1): its type square at (3..16, 3..16) of the row.
    EXPECT_EQ(image.GetPixel(9, 40 + 9).m_v, 0xFF3A59F8u);
    // Brush 0 dragged onto brush 2: white veil and the blue frame on row 3.
    f.view.MousePress(50, 25, 1);
    f.view.MouseMove(50, 45);
    f.view.MouseMove(50, 65);
    f.view.Paint(nullptr);
    EXPECT_EQ(image.GetPixel(0, 60).m_v, 0xFF0000FFu);
    EXPECT_EQ(image.GetPixel(99, 70).m_v, 0xFF0000FFu);
}

// In either style a row's name (4.5:1, as text) and its size, red once
// changed (3:1), stand out from the row, selected or not.
TEST(BrushListViewTest, NamesAndChangedSizesStandOutInBothStyles)
{
    BrushListFixture f;
    f.brushes = numberedBrushes(2);
    for (vask::CBrushInfo& brush : f.brushes) {
        brush.m_name = u"Pen";
        brush.m_curR = 48.0;
    }
    f.current = 0;
    f.attach(200, 100);
    for (const bool dark : {false, true}) {
        vask::SetDarkTheme(dark);
        f.view.Paint(nullptr);
        const vask::CImageView& image = f.view.GetView();
        for (const int y : {0, 20}) {
            const uint32_t row = image.GetPixel(190, y + 10).m_v;
            EXPECT_GE(vask::InkContrast(image, vask::TRect(22, y + 4, 30, 13), row), 3.0) << dark << " size " << y;
            EXPECT_GE(vask::InkContrast(image, vask::TRect(54, y + 4, 40, 13), row), 4.5) << dark << " name " << y;
        }
    }
    vask::SetDarkTheme(false);
}

TEST(BrushListViewTest, SizeTexts)
{
    struct Case { double size; const char16_t* text; };
    const Case cases[] = {{12.0, u"12"}, {150.5, u"150"}, {2.5, u"2.5"}, {100.0, u"100"}, {0.1, u"0.1"}};
    for (const Case& c : cases)
        EXPECT_TRUE(vask::BrushSizeText(c.size) == c.text) << c.size;
    EXPECT_EQ(vask::GetBrushTypeColor(4), 0xFFFFFFFFu);
    EXPECT_EQ(vask::GetBrushTypeColor(19), 0xFFC2FF00u);
}

} // namespace
