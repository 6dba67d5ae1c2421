// The swatch grid engine: layout, hit tests, drags and marks.
#include "_manga/core/ui_scale.h"
#include "controls/swatch_list.h"

#include <QScrollBar>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using vask::CSwatchList;
using vask::TSwatchAction;

// Entry i has colour 0xFF000000 + i, so orders read back as numbers.
std::vector<PaletteEntry> numbered(int count)
{
    std::vector<PaletteEntry> entries(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        entries[static_cast<size_t>(i)].m_color = 0xFF000000u + static_cast<uint32_t>(i);
    return entries;
}

std::vector<int> order(const std::vector<PaletteEntry>& entries)
{
    std::vector<int> numbers;
    for (const PaletteEntry& e : entries)
        numbers.push_back(static_cast<int>(e.m_color & 0xFFFFFFu));
    return numbers;
}

// A grid w pixels wide over the entries, painted once so that the counts exist.
void layOut(CSwatchList& list, std::vector<PaletteEntry>* entries, int w, int h = 60)
{
    list.Attach(nullptr, 0, entries);
    list.Resize(w, h);
    list.Paint(nullptr, nullptr);
}

TSwatchAction drag(CSwatchList& list, int fromX, int toX, int kind = 1)
{
    list.MouseDown(fromX, 5, kind);
    list.MouseMove(toX, 5);
    return list.MouseUp();
}

TEST(SwatchListTest, RowsWrapBeforeTheRightEdge)
{
    ASSERT_EQ(vask::GetUIScale(), 1.0);
    std::vector<PaletteEntry> entries = numbered(20);
    CSwatchList list;
    EXPECT_EQ(list.HitTest(5, 5), -1);  // nothing before the first paint
    layOut(list, &entries, 100);
    EXPECT_EQ(list.CellSize(), 14);
    EXPECT_EQ(list.m_columns, 7);
    EXPECT_EQ(list.m_rows, 3);
    EXPECT_EQ(list.HitTest(99, 5), -1);
    EXPECT_EQ(list.HitTest(97, 5), 6);
    EXPECT_EQ(list.HitTest(0, 14), 7);
    EXPECT_EQ(list.HitTest(90, 30), -1);  // past the last entry of row 2
    layOut(list, &entries, 98);
    EXPECT_EQ(list.m_columns, 6);
    EXPECT_EQ(list.m_rows, 4);
    // The cell's inner square shows its colour inside a white rim.
    EXPECT_EQ(list.m_view.GetPixel(14 + 7, 7).m_v, 0xFF000001u);

    list.SetScale(1.3);
    EXPECT_EQ(list.CellSize(), 18);
}

TEST(SwatchListTest, EmptyListPaintsOnlyTheChecker)
{
    std::vector<PaletteEntry> entries;
    CSwatchList list;
    layOut(list, &entries, 100);
    EXPECT_EQ(list.m_rows, 1);
    EXPECT_EQ(list.m_columns, 0);
    EXPECT_EQ(list.HitTest(3, 3), -1);
    EXPECT_EQ(list.m_view.GetPixel(3, 3).m_v, 0xFFFFFFFFu);
    EXPECT_EQ(list.m_view.GetPixel(11, 3).m_v, 0xFFE8E8E8u);
}

TEST(SwatchListTest, DragsMoveTheEntryToTheDropPlace)
{
    struct Case {
        int from, to;
        std::vector<int> expected;
    };
    const Case cases[] = {{5, 2, {0, 1, 5, 2, 3, 4, 6}}, {2, 5, {0, 1, 3, 4, 5, 2, 6}}};
    for (const Case& c : cases) {
        std::vector<PaletteEntry> entries = numbered(7);
        CSwatchList list;
        layOut(list, &entries, 200);
        const TSwatchAction action = drag(list, c.from * 14 + 3, c.to * 14 + 3);
        EXPECT_EQ(order(entries), c.expected) << c.from << " -> " << c.to;
        EXPECT_EQ(action.kind, 1);
        EXPECT_EQ(action.index, c.to);
    }
}

TEST(SwatchListTest, PressKindsAndLock)
{
    std::vector<PaletteEntry> entries = numbered(7);
    CSwatchList list;
    layOut(list, &entries, 200);

    TSwatchAction down = list.MouseDown(3 * 14 + 2, 5, 1);
    EXPECT_EQ(down.kind, 1);
    EXPECT_EQ(down.index, 3);
    list.MouseMove(3 * 14 + 2, 5);
    TSwatchAction up = list.MouseUp();
    EXPECT_EQ(up.kind, 1);
    EXPECT_EQ(up.index, 3);

    // A right press released on its entry reports the right click only.
    EXPECT_EQ(list.MouseDown(4 * 14 + 2, 5, 2).kind, 0);
    list.MouseMove(4 * 14 + 2, 5);
    up = list.MouseUp();
    EXPECT_EQ(up.kind, 2);
    EXPECT_EQ(up.rightIndex, 4);

    // A right drag onto another entry moves it and selects the new place.
    up = drag(list, 0 * 14 + 2, 1 * 14 + 2, 2);
    EXPECT_EQ(up.kind, 1);
    EXPECT_EQ(order(entries), (std::vector<int>{1, 0, 2, 3, 4, 5, 6}));

    // Released over empty space: nothing.
    EXPECT_EQ(drag(list, 2, 150).kind, 0);

    list.m_locked = true;
    EXPECT_EQ(list.MouseDown(5 * 14 + 2, 5, 1).kind, 1);
    list.MouseMove(1 * 14 + 2, 5);
    list.Paint(nullptr, nullptr);
    // No drag preview and no wash: every cell shows its own colour.
    EXPECT_EQ(list.m_view.GetPixel(1 * 14 + 7, 7).m_v, 0xFF000000u);
    EXPECT_EQ(list.m_view.GetPixel(2 * 14 + 7, 7).m_v, 0xFF000002u);
    EXPECT_EQ(list.MouseUp().kind, 0);
    EXPECT_EQ(order(entries), (std::vector<int>{1, 0, 2, 3, 4, 5, 6}));
}

TEST(SwatchListTest, DragPreviewShowsThePressedColourOverTheHoveredCell)
{
    std::vector<PaletteEntry> entries = numbered(7);
    CSwatchList list;
    layOut(list, &entries, 200);
    list.MouseDown(5 * 14 + 2, 5, 1);
    list.MouseMove(2 * 14 + 2, 5);
    list.Paint(nullptr, nullptr);
    EXPECT_EQ(list.m_view.GetPixel(2 * 14 + 7, 7).m_v, 0xFF000005u);
    // The rest is washed with white.
    EXPECT_NE(list.m_view.GetPixel(0 * 14 + 7, 7).m_v, 0xFF000000u);
}

TEST(SwatchListTest, SelectIgnoresIndicesOutsideTheEntriesAndScrollingShiftsHits)
{
    std::vector<PaletteEntry> entries = numbered(30);
    QScrollBar bar(Qt::Vertical);
    CSwatchList list;
    list.Attach(&bar, 0, &entries);
    list.Resize(100, 28);
    list.Paint(nullptr, nullptr);
    list.Resize(100, 28);
    EXPECT_EQ(bar.maximum(), 5 * 14 - 28);
    EXPECT_EQ(bar.singleStep(), 14);
    bar.setValue(14);
    EXPECT_EQ(list.HitTest(3, 3), 7);
    list.Select(30);
    list.Select(-1);
    EXPECT_EQ(list.m_selected, -1);
    list.Select(29);
    EXPECT_EQ(list.m_selected, 29);
}

} // namespace
