/*
 * Checks the grid that records which parts of an image have changed, and the rectangle list beside
 * it. AddRect cuts a rectangle at the cell borders and the image edge, and each touched cell keeps
 * a mark, the union of its pieces and a flag for having been handed out. The queries read this
 * state as whole cell squares, tight pixel rectangles, joined rows, bounds or coverage.
 * GetNewRects and GetNewMergedRects also change it, so their results depend on earlier calls. Two
 * tests drive long random sequences, one against a full scan of the cells and one against fixed
 * hashes.
 */
#include "_manga/core/dirty_region.h"

#include "tests/support/rect_print.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <utility>
#include <vector>

namespace vask {

namespace {

using Rects = std::vector<TRect>;

// GetRects returns whole cell squares, which may reach past the image edge, not the smaller pixel
// rectangle held in a cell.
Rects MarkedSquares(const CDirtyRegion& region)
{
    Rects list;
    region.GetRects(list);
    return list;
}

// Marks whole cells (col, row) of a region.
void MarkCells(CDirtyRegion& region, const std::vector<std::pair<int, int>>& cells)
{
    const int s = region.GetCellSize();
    for (const auto& c : cells)
        region.AddRect(TRect(c.first * s, c.second * s, s, s));
}

} // namespace

TEST(DirtyRegion, Sizing)
{
    const CDirtyRegion standard;
    EXPECT_EQ(standard.GetWidth(), 128);
    EXPECT_EQ(standard.GetHeight(), 128);
    EXPECT_EQ(standard.GetCellSize(), 128);
    EXPECT_EQ(standard.GetCols(), 1);
    EXPECT_TRUE(standard.IsEmpty());

    const CDirtyRegion region(300, 129, 64);
    // Partly covered cells count in full: 300 / 64 rounds up to 5 columns and 129 / 64 to 3 rows.
    // Cell (4, 2) is thus the last one, and positions beyond it or below zero give null.
    EXPECT_EQ(region.GetCols(), 5);
    EXPECT_EQ(region.GetRows(), 3);
    EXPECT_NE(region.GetCell(4, 2), nullptr);
    EXPECT_EQ(region.GetCell(5, 0), nullptr);
    EXPECT_EQ(region.GetCell(0, 3), nullptr);
    EXPECT_EQ(region.GetCell(-1, 0), nullptr);
}

TEST(DirtyRegion, NonPositiveCellSizeGivesAUsableEmptyRegion)
{
    for (int cellSize : {0, -128}) {
        // The region ends up with no cells but reports the standard cell size of 128, so code that
        // divides by the cell size still works. Marking does nothing, since there is no cell to
        // mark.
        CDirtyRegion region(256, 256, cellSize);
        EXPECT_EQ(region.GetCols(), 0);
        EXPECT_EQ(region.GetRows(), 0);
        EXPECT_EQ(region.GetCellSize(), 128);
        EXPECT_TRUE(region.IsEmpty());
        EXPECT_EQ(region.GetCoveragePercent(), 100);
        region.AddRect(TRect(0, 0, 10, 10));
        EXPECT_TRUE(region.IsEmpty());
        EXPECT_TRUE(region.GetBounds().IsEmpty());
    }
}

TEST(DirtyRegion, AddRectMarksTheTouchedCells)
{
    CDirtyRegion region(256, 256, 128);
    // Only the 10 by 10 part inside the image is kept, so the negative coordinates reach neither
    // the cell index nor the stored rectangle.
    region.AddRect(TRect(-10, -10, 20, 20));
    EXPECT_EQ(MarkedSquares(region), Rects{TRect(0, 0, 128, 128)});
    EXPECT_EQ(region.GetCell(0, 0)->m_rect, TRect(0, 0, 10, 10));
    EXPECT_EQ(region.GetBounds(), TRect(0, 0, 10, 10));

    region.Clear();
    // Right and bottom edges are exclusive: a width of 128 ends at pixel 127 and stays in column
    // 0, while the 129 wide strip below puts one pixel into column 1.
    region.AddRect(TRect(0, 0, 128, 128));
    EXPECT_EQ(MarkedSquares(region).size(), 1u);

    region.Clear();
    region.AddRectXYWH(0, 0, 129, 1);
    EXPECT_EQ(MarkedSquares(region), (Rects{TRect(0, 0, 128, 128), TRect(128, 0, 128, 128)}));
    EXPECT_EQ(region.GetCell(1, 0)->m_rect, TRect(128, 0, 1, 1));

    // Beyond the grid and far outside: ignored; the empty rectangle marks nothing.
    region.Clear();
    region.AddRect(TRect(1000, 1000, 50, 50));
    region.AddRect(TRect(-100000, -100000, 10, 10));
    region.AddRect(TRect());
    EXPECT_TRUE(region.IsEmpty());
}

TEST(DirtyRegion, CellRectanglesGrowAndStayInsideTheImage)
{
    CDirtyRegion region(200, 200, 128);
    region.AddRect(TRect(10, 20, 5, 5));
    region.AddRect(TRect(100, 5, 10, 10));
    region.AddRect(TRect(120, 150, 500, 500)); // reaches past the image
    // The cell keeps the union of its two rectangles, x from 10 to 110 and y from 5 to 25,
    // including pixels that neither of them covers.
    EXPECT_EQ(region.GetCell(0, 0)->m_rect, TRect(10, 5, 100, 20));
    // The third rectangle is cut at the image edge of 200, not at the cell edge of 256, which
    // leaves 200 - 128 = 72 by 200 - 150 = 50. GetCellBounds below does count whole cells and
    // gives 256.
    EXPECT_EQ(region.GetCell(1, 1)->m_rect, TRect(128, 150, 72, 50));
    EXPECT_EQ(region.GetBounds(), TRect(10, 5, 190, 195));
    EXPECT_EQ(region.GetCellBounds(), TRect(0, 0, 256, 256));
}

TEST(DirtyRegion, CellMarkedWithoutPixelsInsideTheImage)
{
    CDirtyRegion region(100, 100, 128);
    // The image ends at 100 but its only cell reaches to 128, so a rectangle at x = 110 touches
    // the cell without covering a pixel of the image. The cell is marked with an empty rectangle.
    // IsEmpty and GetRects go by the mark, while the bounds and the pixel lists go by the
    // rectangle.
    region.AddRect(TRect(110, 0, 5, 5));
    EXPECT_FALSE(region.IsEmpty());
    EXPECT_TRUE(region.GetBounds().IsEmpty());
    EXPECT_EQ(MarkedSquares(region), Rects{TRect(0, 0, 128, 128)});
    EXPECT_TRUE(region.GetDirtyRectList().empty());
    EXPECT_TRUE(region.GetRowRectList().empty());
    EXPECT_EQ(region.GetCoveragePercent(), 100);
}

TEST(DirtyRegion, ClearAndInit)
{
    CDirtyRegion region(256, 256, 128);
    region.AddRect(TRect(0, 0, 10, 10));
    region.Clear();
    EXPECT_TRUE(region.IsEmpty());
    EXPECT_TRUE(region.GetBounds().IsEmpty());
    EXPECT_TRUE(region.GetCellBounds().IsEmpty());
    EXPECT_TRUE(MarkedSquares(region).empty());
    EXPECT_TRUE(region.GetDirtyRectList().empty());
    // Without dirty pixels there is no area to divide by, and the result is 100, not 0.
    EXPECT_EQ(region.GetCoveragePercent(), 100);
    EXPECT_FALSE(region.GetCell(0, 0)->m_marked);

    region.AddRect(TRect(0, 0, 10, 10));
    // The last argument forces a clear. Without it Init keeps the marks when size and cell size
    // are unchanged, so it can be called again before each use without losing them.
    region.Init(256, 256, 128, false);
    EXPECT_FALSE(region.IsEmpty()); // same size, not forced: marks kept
    region.Init(256, 256, 0, true);
    EXPECT_FALSE(region.IsEmpty()); // cell size 0 changes nothing
    region.Init(256, 256, 128, true);
    EXPECT_TRUE(region.IsEmpty());

    region.AddRect(TRect(0, 0, 10, 10));
    region.Init(512, 256, 128, false);
    EXPECT_TRUE(region.IsEmpty()); // new size always clears
    EXPECT_EQ(region.GetCols(), 4);
}

// A grid that cannot be had leaves the region as it was: a region kept from
// draw to draw goes on with its own cells after the failure.
TEST(DirtyRegion, AGridThatCannotBeAllocatedLeavesTheRegionAsItWas)
{
    CDirtyRegion region(256, 256, 128);
    region.AddRect(TRect(130, 130, 10, 10));
    // Cell size 1 asks for 2^60 cells, which cannot be allocated. Which exception is thrown is
    // left open. What counts is that size, cell size and cells change only after the allocation
    // has worked, otherwise the column count would no longer match the cells that exist.
    EXPECT_ANY_THROW(region.Init(1 << 30, 1 << 30, 1, true));
    EXPECT_EQ(region.GetWidth(), 256);
    EXPECT_EQ(region.GetCellSize(), 128);
    EXPECT_EQ(region.GetCols(), 2);
    EXPECT_EQ(region.GetCell(2, 0), nullptr);
    EXPECT_EQ(region.GetDirtyRectList(), Rects{TRect(130, 130, 10, 10)});
    region.Init(256, 256, 128, true);
    EXPECT_TRUE(region.IsEmpty());
}

TEST(DirtyRegion, CellAccess)
{
    CDirtyRegion region(256, 256, 128);
    // MarkCell sets the mark but adds no pixels, so the cell shows up among the squares while its
    // rectangle stays empty.
    region.MarkCell(1, 1);
    EXPECT_TRUE(region.GetCell(1, 1)->m_marked);
    EXPECT_TRUE(region.GetCell(1, 1)->m_rect.IsEmpty());
    EXPECT_EQ(MarkedSquares(region), Rects{TRect(128, 128, 128, 128)});

    // Cells outside the grid, also at negative positions, are left alone.
    region.MarkCell(-1, 0);
    region.MarkCell(0, -1);
    region.MarkCell(2, 0);
    EXPECT_EQ(MarkedSquares(region).size(), 1u);

    region.ClearCell(1, 1);
    region.ClearCell(-1, 7);
    EXPECT_FALSE(region.GetCell(1, 1)->m_marked);
    // Clearing the last marked cell makes the whole region empty again, so IsEmpty has to follow
    // single-cell clears as well as Clear.
    EXPECT_TRUE(region.IsEmpty());
}

TEST(DirtyRegion, NewRectsAreHandedOutOnceUntilCleared)
{
    CDirtyRegion region(512, 512, 128);
    MarkCells(region, {{0, 0}, {2, 1}});
    Rects list{TRect(9, 9, 9, 9)};
    // The list is replaced, so the rectangle put in beforehand is gone. Handing a cell out sets
    // its reported flag but leaves its mark.
    region.GetNewRects(list);
    EXPECT_EQ(list, (Rects{TRect(0, 0, 128, 128), TRect(256, 128, 128, 128)}));

    // Cell (0, 0) is marked again but was already handed out, so only (3, 3) is new. Clear drops
    // the reported flags, after which the same cell counts as new once more.
    MarkCells(region, {{0, 0}, {3, 3}});
    region.GetNewRects(list);
    EXPECT_EQ(list, Rects{TRect(384, 384, 128, 128)});
    region.GetNewRects(list);
    EXPECT_TRUE(list.empty());

    region.Clear();
    MarkCells(region, {{0, 0}});
    region.GetNewRects(list);
    EXPECT_EQ(list, Rects{TRect(0, 0, 128, 128)});
}

TEST(DirtyRegion, CellListsAndBoundsMatchALookAtEveryCell)
{
    // Rounds of marks, single-cell clears, clears, re-sizes and copies
    // between hand-outs: new cells, dirty rectangles and bounds against a
    // look at every cell.
    std::mt19937 random(150);
    CDirtyRegion region(1000, 700, 64);
    for (int round = 0; round < 200; ++round) {
        const int marks = static_cast<int>(random() % 6);
        // The order in which the arguments draw their numbers is up to the compiler. That is
        // harmless here, because each round is compared with a scan of the cells and not with
        // fixed values.
        for (int i = 0; i < marks; ++i)
            region.AddRect(TRect(static_cast<int32_t>(random() % 1100) - 50, static_cast<int32_t>(random() % 800) - 50,
                                 static_cast<int32_t>(random() % 200) + 1, static_cast<int32_t>(random() % 200) + 1));
        // Columns up to 15 exist at width 1000. At width 900 there are only 15 columns, so column
        // 15 then lies outside the grid and the clear has to ignore it.
        if (random() % 3 == 0)
            region.ClearCell(static_cast<int32_t>(random() % 16), static_cast<int32_t>(random() % 11));
        if (random() % 40 == 0)
            region.Clear();
        // Copying in the middle of the run checks that the reported flags travel along. If they
        // were lost, the next hand-out would repeat old cells.
        if (random() % 10 == 0)
            region = CDirtyRegion(region);
        // With the clear not forced, marks survive when the width stays the same and vanish when
        // it changes between 1000 and 900.
        if (random() % 50 == 0)
            region.Init(random() % 2 == 0 ? 1000 : 900, 700, 64, false);
        Rects expected;
        Rects dirty;
        TRect bounds;
        for (int32_t row = 0; row < region.GetRows(); ++row)
            for (int32_t col = 0; col < region.GetCols(); ++col) {
                // The scan goes row by row and left to right. The lists are compared in order, so
                // the region has to return its rectangles in this same sequence.
                const TDirtyCell* cell = region.GetCell(col, row);
                if (cell->m_marked && !cell->m_reported)
                    expected.push_back(TRect(col * 64, row * 64, 64, 64));
                if (cell->m_marked && !cell->m_rect.IsEmpty())
                    dirty.push_back(cell->m_rect);
                if (cell->m_marked)
                    bounds.Include(cell->m_rect);
                // An unmarked cell may hold neither a reported flag nor a rectangle. Otherwise its
                // next mark would be missed as new or would grow from old pixels.
                if (!cell->m_marked)
                    ASSERT_TRUE(!cell->m_reported && cell->m_rect.IsEmpty()) << "round " << round;
            }
        EXPECT_EQ(region.GetDirtyRectList(), dirty) << "round " << round;
        EXPECT_EQ(region.GetBounds(), bounds) << "round " << round;
        Rects list;
        // This comes after the scan and the other queries because it sets the reported flags,
        // which the scan needs in their earlier state.
        region.GetNewRects(list);
        ASSERT_EQ(list, expected) << "round " << round;
    }
}

TEST(DirtyRegion, NewMergedRects)
{
    struct Case {
        std::vector<std::pair<int, int>> cells;
        Rects merged;
    } cases[] = {
        {{{0, 0}, {1, 0}}, {TRect(0, 0, 256, 128)}},
        // An L of three cells: the column grows, the foot stays apart.
        {{{0, 0}, {0, 1}, {1, 1}}, {TRect(0, 0, 128, 256), TRect(128, 128, 128, 128)}},
        // A cell under a wider strip does not join it.
        {{{0, 0}, {1, 0}, {2, 0}, {1, 1}}, {TRect(0, 0, 384, 128), TRect(128, 128, 128, 128)}},
        // Separate cells stay separate.
        {{{0, 0}, {2, 2}}, {TRect(0, 0, 128, 128), TRect(256, 256, 128, 128)}},
    };
    for (const Case& c : cases) {
        CDirtyRegion region(512, 512, 128);
        MarkCells(region, c.cells);
        Rects list;
        region.GetNewMergedRects(list);
        EXPECT_EQ(list, c.merged);
        // The merged form uses up new cells just as GetNewRects does, so a second call finds
        // nothing.
        region.GetNewMergedRects(list);
        EXPECT_TRUE(list.empty()); // all handed out
    }
}

TEST(DirtyRegion, RowRunsAreUnionsOfCellRectangles)
{
    CDirtyRegion region(512, 256, 128);
    region.AddRect(TRect(100, 10, 50, 20));  // cells 0 and 1 of row 0
    region.AddRect(TRect(400, 0, 5, 5));     // cell 3, the last column
    region.AddRect(TRect(130, 130, 10, 10)); // row 1, cell 1
    // Touching marked cells of a row become one rectangle, which undoes the cut at x = 128: 28 and
    // 22 pixels join to 50 again. The unmarked cell 2 ends the run, and rows are not joined with
    // each other.
    EXPECT_EQ(region.GetRowRectList(),
              (Rects{TRect(100, 10, 50, 20), TRect(400, 0, 5, 5), TRect(130, 130, 10, 10)}));
    EXPECT_EQ(region.GetDirtyRectList(), (Rects{TRect(100, 10, 28, 20), TRect(128, 10, 22, 20),
                                                TRect(400, 0, 5, 5), TRect(130, 130, 10, 10)}));
    EXPECT_EQ(region.GetRectList(true), region.GetRowRectList());
    EXPECT_EQ(region.GetRectList(false), region.GetDirtyRectList());

    // A run reaching the last column is appended once.
    CDirtyRegion full(256, 128, 128);
    full.AddRect(TRect(0, 0, 256, 128));
    EXPECT_EQ(full.GetRowRectList(), Rects{TRect(0, 0, 256, 128)});
}

TEST(DirtyRegion, CoveragePercent)
{
    CDirtyRegion region(512, 256, 128);
    region.AddRect(TRect(0, 0, 100, 100));
    EXPECT_EQ(region.GetCoveragePercent(), 100);
    region.AddRect(TRect(128, 0, 100, 100));
    // Coverage is the area of the cell rectangles over the area of their bounds, 228 * 100, and
    // 87.7 is cut to 87.
    EXPECT_EQ(region.GetCoveragePercent(), 87); // 20000 * 100 / 22800

    // Large bounds do not overflow.
    CDirtyRegion large(50000, 50000, 128);
    // The area is 2.5 billion, and times 100 it is far beyond 32 bits, so the product needs 64-bit
    // arithmetic. Two pixels in opposite corners of the same bounds round down to 0.
    large.AddRect(TRect(0, 0, 50000, 50000));
    EXPECT_EQ(large.GetCoveragePercent(), 100);
    large.Clear();
    large.AddRect(TRect(0, 0, 1, 1));
    large.AddRect(TRect(49999, 49999, 1, 1));
    EXPECT_EQ(large.GetCoveragePercent(), 0);
}

TEST(DirtyRegion, CopiesTakeTheWholeState)
{
    CDirtyRegion source(256, 256, 64);
    source.AddRect(TRect(10, 10, 100, 5));

    CDirtyRegion assigned(1000, 1000, 128);
    // The target starts with another size and cell size, so the assignment has to replace the grid
    // itself and not just the marks.
    assigned = source;
    const CDirtyRegion copied(source);
    for (const CDirtyRegion* r : std::vector<const CDirtyRegion*>{&assigned, &copied}) {
        EXPECT_FALSE(r->IsEmpty());
        EXPECT_EQ(r->GetCellSize(), 64);
        EXPECT_EQ(r->GetCols(), 4);
        EXPECT_EQ(r->GetBounds(), TRect(10, 10, 100, 5));
        EXPECT_EQ(r->GetDirtyRectList(), source.GetDirtyRectList());
    }

    // A cleared source copies as empty, and the copy is independent.
    assigned.Clear();
    EXPECT_FALSE(source.IsEmpty());
    CDirtyRegion empty(256, 256, 64);
    empty.Clear();
    assigned = empty;
    EXPECT_TRUE(assigned.IsEmpty());
}

TEST(DirtyRegion, AddRegionTakesTheOthersCellRectangles)
{
    CDirtyRegion fine(256, 256, 32);
    fine.AddRect(TRect(5, 5, 10, 10));
    fine.AddRect(TRect(200, 100, 3, 3));
    CDirtyRegion coarse(256, 256, 128);
    coarse.AddRegion(fine);
    EXPECT_EQ(MarkedSquares(coarse), (Rects{TRect(0, 0, 128, 128), TRect(128, 0, 128, 128)}));
    // The pixel rectangles are carried over, not the 32 pixel squares: x runs from 5 to 203 and y
    // from 5 to 103. Squares would have given bounds from 0 to 224 in x.
    EXPECT_EQ(coarse.GetBounds(), TRect(5, 5, 198, 98));
}

// Many small and a few large rectangles, in and around regions whose size
// is no multiple of the cell, with new rectangles handed out and cells
// cleared between them: every cell's state before each clear and at the end,
// and every rectangle handed out, are folded into one hash.
TEST(DirtyRegion, AddRectStateOverManyRectanglesIsPinned)
{
    struct TCase {
        int width;
        int height;
        int cellSize;
        uint64_t hash;
    };
    const TCase cases[] = {{200, 200, 128, 11063495408577212344ull},
                             {300, 129, 64, 9354358753363526823ull},
                             {257, 300, 50, 1807107114309070809ull}};
    for (const TCase& c : cases) {
        CDirtyRegion region(c.width, c.height, c.cellSize);
        uint64_t hash = 1469598103934665603ull;
        // Each value is mixed into the hash so far, and the unsigned product wraps at 64 bits. The
        // result depends on the order of the values, so moving a fold or adding a random draw
        // changes the expected hashes even if the region behaves the same.
        const auto fold = [&hash](int64_t v) { hash = (hash ^ static_cast<uint64_t>(v)) * 1099511628211ull; };
        const auto foldRect = [&fold](const TRect& r) {
            for (int64_t v : {r.x, r.y, r.w, r.h})
                fold(v);
        };
        const auto foldCells = [&]() {
            for (int row = 0; row < region.GetRows(); ++row) {
                for (int col = 0; col < region.GetCols(); ++col) {
                    const TDirtyCell& cell = *region.GetCell(col, row);
                    fold(cell.m_marked);
                    fold(cell.m_reported);
                    foldRect(cell.m_rect);
                }
            }
            fold(region.IsEmpty());
        };
        std::mt19937 random(7);
        // The standard fixes the number sequence of mt19937 but not the results of its
        // distributions, so a plain remainder is used to get the same values with each standard
        // library.
        const auto pick = [&random](uint32_t n) { return static_cast<int32_t>(random() % n); };
        Rects handed;
        for (int i = 0; i < 3000; ++i) {
            const bool large = pick(20) == 0;
            // Positions run from 20 pixels before the image to 19 past its edge, so clipping is
            // exercised on all four sides. Widths and heights can be 0, which adds empty
            // rectangles to the mix.
            const int32_t x = pick(c.width + 40) - 20;
            const int32_t y = pick(c.height + 40) - 20;
            const int32_t w = large ? pick(300) : pick(12);
            const int32_t h = large ? pick(300) : pick(12);
            region.AddRect(TRect(x, y, w, h));
            if (i % 7 == 6) {
                // Handing out changes the reported flags, which are folded later too, so the
                // 7-step rhythm is part of the pinned result.
                region.GetNewRects(handed);
                for (const TRect& r : handed)
                    foldRect(r);
            }
            if (i % 101 == 100)
                region.ClearCell(pick(region.GetCols()), pick(region.GetRows()));
            if (i % 97 == 96) {
                // The state has to be folded before Clear wipes it. What is marked after the last
                // clear is folded once behind the loop.
                foldCells();
                region.Clear();
            }
        }
        foldCells();
        EXPECT_EQ(hash, c.hash) << c.width << "x" << c.height << "/" << c.cellSize;
    }
}

TEST(RectList, AddSkipsEmptyAndTracksBounds)
{
    CRectList list;
    list.Add(TRect());
    EXPECT_TRUE(list.GetRects().empty());
    list.Add(TRect(1, 1, 2, 2));
    list.Add(TRect(10, 0, 1, 1));
    EXPECT_EQ(list.GetBounds(), TRect(1, 0, 10, 3));

    // The source grows while it is being read. AddList therefore has to work from the original
    // count, or the loop would chase its own additions, and must not rely on references that
    // reallocation invalidates.
    list.AddList(list); // adding a list to itself doubles it
    EXPECT_EQ(list.GetRects(), (Rects{TRect(1, 1, 2, 2), TRect(10, 0, 1, 1), TRect(1, 1, 2, 2), TRect(10, 0, 1, 1)}));
}

TEST(RectList, MergeRectsPerCell)
{
    CRectList list;
    list.Add(TRect(10, 10, 20, 20));
    list.Add(TRect(100, 100, 50, 50));
    list.Add(TRect(12, 12, 2, 2));
    // The rectangle from 100 to 150 is cut at 128 into parts 28 and 22 wide and high, listed row
    // by row. The 2 by 2 one lies inside the first rectangle of its cell and disappears in the
    // union.
    const CRectList merged = MergeRectsPerCell(list, 200, 200, 64, 64);
    EXPECT_EQ(merged.GetRects(), (Rects{TRect(10, 10, 20, 20), TRect(100, 100, 28, 28), TRect(128, 100, 22, 28),
                                        TRect(100, 128, 28, 22), TRect(128, 128, 22, 22)}));
    EXPECT_EQ(merged.GetBounds(), TRect(10, 10, 140, 140));

    // A cell width or height of zero or less gives an empty list instead of a division by it.
    EXPECT_TRUE(MergeRectsPerCell(list, 200, 200, 0, 64).GetRects().empty());
    EXPECT_TRUE(MergeRectsPerCell(list, 200, 200, 64, -1).GetRects().empty());
}

} // namespace vask
