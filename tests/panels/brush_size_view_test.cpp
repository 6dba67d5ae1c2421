// The brush size grid: layout, hover cells, discs and labels.
#include "_manga/pixel/global_options.h"
#include "_manga/core/ui_scale.h"
#include "panels/brush_size_view.h"

#include <QScrollBar>

#include <gtest/gtest.h>

#include <vector>

namespace {

using vask::CBrushSizeView;

// Cells are 40 pixels wide at scale 1, so 200 gives 5 columns and 80 gives 2. A width of 39 would
// give none, and the layout still keeps one column. Rows are the count divided by the columns,
// rounded up: 7 sizes in 5 columns take 2 rows, and an empty list takes 0.
TEST(BrushSizeViewTest, ColumnsFollowTheWidth)
{
    // The pixel numbers in the cases hold at scale 1, so another scale has to stop the test here.
    ASSERT_EQ(vask::GetUIScale(), 1.0);
    struct Case { int width, count, columns, rows; };
    const Case cases[] = {{200, 7, 5, 2}, {39, 3, 1, 3}, {0, 0, 1, 0}, {80, 4, 2, 2}};
    for (const Case& c : cases) {
        CBrushSizeView view;
        view.Layout(std::vector<double>(c.count, 5.0), c.width, 100);
        EXPECT_EQ(view.m_columns, c.columns) << c.width;
        EXPECT_EQ(view.m_rows, c.rows) << c.width;
    }
}

TEST(BrushSizeViewTest, HoverCellsAndTheScrollOffset)
{
    CBrushSizeView view;
    view.Layout(std::vector<double>(7, 5.0), 200, 100);
    struct Case { int x, y, hover; };
    // The index is row * columns + column. Point (45, 10) is column 1 of row 0, and (199, 149) is
    // column 4 of row 2, giving 2 * 5 + 4 = 14. The hover is not limited to the 7 sizes, so code
    // that uses it as an index has to check the count first.
    const Case cases[] = {{-1, 10, -1}, {200, 10, -1}, {10, -1, -1}, {45, 10, 1}, {10, 60, 5}, {199, 149, 14}};
    for (const Case& c : cases) {
        view.UpdateHover(c.x, c.y);
        EXPECT_EQ(view.m_hover, c.hover) << c.x << "," << c.y;
    }
    // UpdateHover returns whether the cell changed, which tells a caller if a repaint is needed.
    EXPECT_FALSE(view.UpdateHover(199, 149));
    EXPECT_TRUE(view.UpdateHover(-1, -1));

    QScrollBar bar(Qt::Vertical);
    bar.setRange(0, 100);
    bar.setValue(25);
    view.SetScrollBar(&bar);
    view.UpdateHover(10, 30);
    EXPECT_EQ(view.m_hover, 5);  // row 1
}

// Dark pixels on the disc's middle row of cell 0 (centre (20, 20)).
int discWidth(const CBrushSizeView& view, uint32_t background)
{
    // Starts at 1 and stops before 39 to leave the cell's edge columns out of the count.
    int n = 0;
    for (int x = 1; x < 39; ++x)
        n += view.GetView().GetPixel(x, 20).m_v != background;
    return n;
}

TEST(BrushSizeViewTest, DiscsAreCappedByTheStyle)
{
    struct Case { double size; bool dark; int width; };
    // Size 40 is cut to 28 in the light theme and 24 in the dark one, while 6 is drawn at its own
    // size. The check below allows one pixel for the blended rim.
    const Case cases[] = {{40, false, 28}, {40, true, 24}, {6, false, 6}};
    for (const Case& c : cases) {
        vask::SetDarkTheme(c.dark);
        CBrushSizeView view;
        const std::vector<double> sizes{c.size};
        view.Layout(sizes, 200, 100);
        view.Paint(nullptr, sizes);
        const uint32_t cellColour = c.dark ? 0xFF5C5C5Cu : 0xFFFFFFFFu;
        EXPECT_NEAR(discWidth(view, cellColour), c.width, 1) << c.size << " " << c.dark;
        // Cells after the last size keep the background.
        EXPECT_EQ(view.GetView().GetPixel(60, 20).m_v, c.dark ? 0xFF4A4747u : 0xFFF0F0F0u);
    }
    // The theme is a global setting, so it goes back to light for the tests that follow.
    vask::SetDarkTheme(false);
}

TEST(BrushSizeViewTest, HoverAndPressShadeTheCell)
{
    CBrushSizeView view;
    const std::vector<double> sizes{2.0, 2.0};
    view.Layout(sizes, 200, 100);
    view.UpdateHover(45, 5);
    view.Paint(nullptr, sizes);
    // Column 42 lies near the left edge of cell 1 (40 to 79), far from its small central disc, so
    // it shows the cell's shade alone.
    const uint32_t hovered = view.GetView().GetPixel(42, 3).m_v;
    EXPECT_EQ(view.GetView().GetPixel(2, 3).m_v, 0xFFFFFFFFu);
    EXPECT_NE(hovered, 0xFFFFFFFFu);
    view.m_pressed = true;
    view.Paint(nullptr, sizes);
    EXPECT_EQ(view.GetView().GetPixel(42, 3).m_v, 0xFFC8E3F3u);
}

TEST(BrushSizeViewTest, Labels)
{
    struct Case { double size; const char16_t* text; };
    // Size 150.5 loses its fraction without rounding up, while 0.5 keeps it.
    const Case cases[] = {{10, u"10"}, {0.5, u"0.5"}, {150.5, u"150"}, {100, u"100"}};
    for (const Case& c : cases)
        EXPECT_TRUE(CBrushSizeView::SizeLabel(c.size) == c.text) << c.size;
}

} // namespace
