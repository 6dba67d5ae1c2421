/*
 * Checks CViewCells, a grid of marked and unmarked cells laid over an image. The tests mark,
 * clear, shift and combine cells, then read the result back through GetRuns, which gives
 * rectangles that join neighbouring marked cells of one row. Resize leaves the whole grid marked,
 * so the helpers that need an empty start call ClearAll after it.
 */
#include "_manga/canvas/view_cells.h"

#include "tests/support/rect_print.h"

#include <gtest/gtest.h>

#include <vector>

namespace vask {
namespace {

const int32_t kCell = CViewCells::kCell;

// A 100 x 70 image: cells of 32 pixels, the last column 4 and the last row 6 wide.
CViewCells EmptyCells()
{
    CViewCells cells;
    cells.Resize(100, 70);
    cells.ClearAll();
    return cells;
}

TEST(ViewCellsTest, MarkedCellsComeBackAsRowRunsClippedToTheImage)
{
    CViewCells cells = EmptyCells();
    EXPECT_TRUE(cells.IsEmpty());
    // Pixels 31 and 32 lie on either side of a cell edge, so this mark takes cells 0 and 1. The
    // next one reaches past the image and marks just the corner cell, whose run is cut to 4 x 6.
    cells.Mark(TRect(31, 0, 2, 1));
    cells.Mark(TRect(99, 69, 5, 5));
    const std::vector<TRect> expected = {TRect(0, 0, 2 * kCell, kCell), TRect(3 * kCell, 2 * kCell, 4, 6)};
    EXPECT_EQ(expected, cells.GetRuns(TRect(100, 70)));
    EXPECT_EQ(std::vector<TRect>{TRect(10, 5, 40, 10)}, cells.GetRuns(TRect(10, 5, 40, 10)));
}

TEST(ViewCellsTest, OnlyCellsWhollyInsideAreCleared)
{
    CViewCells cells;
    cells.Resize(100, 70);
    EXPECT_TRUE(cells.IsFull());
    // The edge cells end at the image's edge, so a rectangle to there clears them.
    cells.ClearInside(TRect(1, 0, 99, 70));
    EXPECT_FALSE(cells.IsFull());
    // Column 0 has one pixel column outside the cleared rectangle, so it stays whole. Runs do not
    // join across rows, hence three rectangles.
    const std::vector<TRect> left = {TRect(0, 0, kCell, kCell), TRect(0, kCell, kCell, kCell),
                                     TRect(0, 2 * kCell, kCell, 6)};
    EXPECT_EQ(left, cells.GetRuns(TRect(100, 70)));
}

TEST(ViewCellsTest, AShiftMarksEveryCellTheMovedCellsMeet)
{
    CViewCells cells = EmptyCells();
    cells.Mark(TRect(0, 0, 1, 1));
    cells.Shift(40, 0);
    // Cell 0 covers x 0 to 31 and moves to 40 to 71, which meets cells 1 (32 to 63) and 2 (64 to
    // 95).
    EXPECT_EQ(std::vector<TRect>{TRect(kCell, 0, 2 * kCell, kCell)}, cells.GetRuns(TRect(100, 70)));
    cells.Shift(-200, 0);
    EXPECT_TRUE(cells.IsEmpty());
    CViewCells other = EmptyCells();
    other.Mark(TRect(0, 40, 1, 1));
    cells.Include(other);
    cells.Mark(TRect(40, 40, 1, 1));
    other.MarkAll();
    // This turns other into the complement of cells, so the intersection below has to come out
    // empty.
    other.Subtract(cells);
    cells.Intersect(other);
    EXPECT_TRUE(cells.IsEmpty());
}

// Cells k of a 13 x 3 grid (39 cells, more than a few words' worth and not a
// whole number of them) marked where pick(k) holds.
template <class TPick>
CViewCells PickedCells(TPick pick)
{
    CViewCells cells;
    cells.Resize(13 * kCell, 3 * kCell);
    cells.ClearAll();
    for (int32_t k = 0; k < 39; ++k)
        if (pick(k))
            cells.Mark(TRect(k % 13 * kCell, k / 13 * kCell, 1, 1));
    return cells;
}

TEST(ViewCellsTest, SetOperationsCombineEveryCell)
{
    // k = 0 to 3 already give the four input pairs: both, neither, second only, third only.
    const auto everyThird = [](int32_t k) { return k % 3 == 0; };
    const auto everySecond = [](int32_t k) { return k % 2 == 0; };
    struct TCase {
        const char* name;
        void (CViewCells::*op)(const CViewCells&);
        bool (*expected)(bool, bool);
    };
    const TCase cases[] = {
        {"include", &CViewCells::Include, [](bool a, bool b) { return a || b; }},
        {"intersect", &CViewCells::Intersect, [](bool a, bool b) { return a && b; }},
        {"subtract", &CViewCells::Subtract, [](bool a, bool b) { return a && !b; }},
    };
    for (const TCase& c : cases) {
        CViewCells cells = PickedCells(everyThird);
        (cells.*c.op)(PickedCells(everySecond));
        for (int32_t k = 0; k < 39; ++k) {
            const TRect cell(k % 13 * kCell, k / 13 * kCell, kCell, kCell);
            EXPECT_EQ(c.expected(everyThird(k), everySecond(k)), !cells.GetRuns(cell).empty())
                << c.name << ", cell " << k;
        }
    }
    // Cell 38 is column 12 of row 2, the grid's last, so an operation that stopped short of the
    // end would leave it marked.
    CViewCells last = PickedCells([](int32_t k) { return k == 38; });
    EXPECT_FALSE(last.IsEmpty());
    EXPECT_FALSE(last.IsFull());
    last.Subtract(PickedCells([](int32_t) { return true; }));
    EXPECT_TRUE(last.IsEmpty());
}

} // namespace
} // namespace vask
