// The edge-by-edge rows of the even-odd coverage path against the
// line-by-line form they replace (each line's crossings collected, sorted
// and added by AddSeparateSpans), row by row over a table of shapes: convex,
// concave, self-intersecting, slivers, huge and non-finite coordinates,
// vertices on the sampled lines and edges outside the row; on every sub-row
// count, with the best instruction set and with SSE2.
#include "_manga/raster/coverage_sweep.h"

#include "_manga/raster/coverage_events.h"
#include "_manga/raster/polygon_rows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace vask {
namespace {

// Columns 0 to 299 form the row; the left, right and huge shapes reach past them on purpose.
const int32_t kSweepWidth = 300;
const int32_t kSweepHeight = 120;

// One entry of the shape table. The points form a closed outline, the last joined to the first.
// The name labels failures and is also what MostlyRuns matches on, so renaming a shape can
// silently drop its run count check.
struct TSweepShape {
    const char* name;
    TPolygonPoints points;
    // Whether most of its rows must take the edge-by-edge form.
    bool mostlyAdded;
};

// Places n points on a circle, moving on by step places each time. With step 1 the outline is
// convex; with n = 5 and step 2 it visits the points 0, 2, 4, 1, 3 and crosses itself as a star.
TPolygonPoints RegularPolygon(double cx, double cy, double r, int32_t n, int32_t step)
{
    TPolygonPoints p;
    for (int32_t i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i * step / n + 0.1;
        p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return p;
}

// A bar with slanted teeth of varying widths and gaps.
TPolygonPoints Comb()
{
    TPolygonPoints p{{2.3, 4.5}, {290.6, 4.5}};
    // The top edge was laid left to right, so the teeth follow from right to left to keep one
    // continuous outline. Each bottom lies 2.7 columns right of its top, and 110.2 - i ends the
    // teeth at different heights, from 82.2 for i = 28 to 110.2 for i = 0, so the set of active
    // edges keeps changing in the lower rows.
    for (int32_t i = 28; i >= 0; --i) {
        const double left = 10.0 * i + 3.1 + (i % 3) * 0.37;
        const double width = 1.3 + (i % 5) * 0.9;
        p.push_back({left + width, 9.0});
        p.push_back({left + width + 2.7, 110.2 - i});
        p.push_back({left + 2.7, 110.2 - i});
        p.push_back({left, 9.0});
    }
    return p;
}

// Shapes that stress different parts of the row code. The top edge of "shallow" moves about 28
// columns per pixel row, since 297.5 columns pass in 10.6 rows, while "sliver" is only a quarter
// of a pixel wide throughout.
std::vector<TSweepShape> SweepShapes()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return {
        {"convex", RegularPolygon(150, 60, 55, 40, 1), true},
        {"star", RegularPolygon(150, 60, 58, 5, 2), true},
        {"comb", Comb(), true},
        {"shallow", {{1.2, 20.3}, {298.7, 30.9}, {298.1, 99.4}, {0.4, 60.2}}, true},
        // Both ends on one pixel: the lines' spans are not separate.
        {"sliver", {{20.25, 3.5}, {220.5, 115.5}, {220.75, 115.5}, {20.5, 3.5}}, false},
        {"whole pixels", {{10, 10}, {200, 10}, {200, 100}, {120, 50}, {10, 100}}, true},
        {"left of the row", {{-30.5, 5.2}, {100.2, 8.1}, {80.7, 110.4}}, false},
        {"right of the row", {{150.5, 5.2}, {340.2, 50.1}, {180.7, 110.4}}, false},
        {"huge", {{-1e12, 40.3}, {1e12, 41.7}, {2e12, 90.2}, {-3e12, 88.8}}, false},
        {"not a number", {{20.5, 10.5}, {nan, 60.5}, {200.5, 100.5}, {250.5, 20.5}}, false},
    };
}

// The runs of a pixel row as the changes give them.
std::vector<TCoverageRun> TakeAll(CCoverageEvents& events, int32_t subRows)
{
    int32_t count = 0;
    // The last column is inclusive, hence the width less one. The runs are copied out, so that the
    // caller can compare them after the events have been used again.
    const TCoverageRun* runs = events.TakeRuns(0, kSweepWidth - 1, subRows, count);
    return std::vector<TCoverageRun>(runs, runs + count);
}

// The runs of columns lo .. hi as the changes give them, every change taken.
std::vector<TCoverageRun> TakeRange(CCoverageEvents& events, int32_t lo, int32_t hi, int32_t subRows)
{
    int32_t count = 0;
    const TCoverageRun* runs = events.TakeRuns(lo, hi, subRows, count);
    return std::vector<TCoverageRun>(runs, runs + count);
}

void ExpectSameRuns(const std::vector<TCoverageRun>& a, const std::vector<TCoverageRun>& b)
{
    // The sizes must match before the loop indexes both lists. A failed ASSERT leaves only this
    // helper, not the test that called it.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].m_from, b[i].m_from) << "run " << i;
        EXPECT_EQ(a[i].m_to, b[i].m_to) << "run " << i;
        EXPECT_EQ(a[i].m_mean, b[i].m_mean) << "run " << i;
    }
}

// The closed outline's edges.
void AddShapeEdges(const TSweepShape& shape, TEdgeList& edges)
{
    // The modulo joins the last point back to the first; without that edge the even-odd pairs
    // would not close.
    for (size_t i = 0; i < shape.points.size(); ++i)
        edges.Add(&shape.points[i], &shape.points[(i + 1) % shape.points.size()]);
}

// Sub-row centres of a pixel row, evenly spaced.
std::vector<double> SubRowSteps(int32_t subRows)
{
    std::vector<double> steps(static_cast<size_t>(subRows));
    // With 4 sub-rows the steps are 0.125, 0.375, 0.625 and 0.875, each added to the pixel row's y
    // to get the sampled line.
    for (int32_t k = 0; k < subRows; ++k)
        steps[static_cast<size_t>(k)] = (k + 0.5) * (1.0 / subRows);
    return steps;
}

// One row added line by line; false when AddSeparateSpans refuses a line.
bool AddLineByLine(CCrossingOrder& order, int32_t y, const double* steps, int32_t subRows, CCoverageEvents& events,
                   int32_t& lo, int32_t& hi)
{
    std::vector<TCrossing> crossings(kMaxCrossings + 1), scratch(kMaxCrossings + 1);
    // Stays false once a line is refused. The && below then adds no more lines, but collecting and
    // sorting go on, so lo, hi and the order still cover every sub-row.
    bool separate = true;
    for (int32_t k = 0; k < subRows; ++k) {
        int32_t count = 0;
        EXPECT_TRUE(order.Collect(y + steps[k], crossings.data(), count));
        order.Sort(crossings.data(), count, scratch.data());
        // Spans need crossings in pairs, so an odd last one is dropped: 5 becomes 4, and 4 stays
        // 4.
        count &= ~1;
        separate = separate && events.AddSeparateSpans(count, kSweepWidth, [&](int32_t j) { return crossings[j].m_x; });
        if (count > 0) {
            // After the sort the first crossing is the leftmost and the last kept one the
            // rightmost, so these two are enough to widen the row's range.
            lo = std::min(lo, static_cast<int32_t>(crossings[0].m_x));
            hi = std::max(hi, static_cast<int32_t>(crossings[count - 1].m_x));
        }
    }
    return separate;
}

// Runs each row three ways from one shared order: by edges on the best path, by edges with SSE2,
// and line by line. Rows the edge form refuses are skipped, and the rest must give identical runs.
TEST(CoverageSweep, EdgeRowsAddWhatTheLinesAdd)
{
    for (const TSweepShape& shape : SweepShapes()) {
        TEdgeList edges;
        AddShapeEdges(shape, edges);
        for (const int32_t subRows : {4, 8, 12, 16}) {
            const std::vector<double> steps = SubRowSteps(subRows);
            CCoverageEvents best, sse2, lines;
            best.Prepare(kSweepWidth);
            sse2.Prepare(kSweepWidth);
            lines.Prepare(kSweepWidth);
            TEdgeList active;
            CCrossingOrder order;
            int32_t added = 0;
            // Starts one row above the field and ends one below it, 122 rows in all, so that rows
            // outside the shapes are covered too.
            for (int32_t y = -1; y <= kSweepHeight; ++y) {
                SCOPED_TRACE(testing::Message() << shape.name << " sub-rows " << subRows << " row " << y);
                // The order is restarted only when the refresh reports a change; otherwise it
                // carries over, already sorted, from the row above. The first row passes true for
                // a fresh start.
                if (RefreshActiveEdges(edges, active, y, y == -1))
                    order.Restart(active, y);
                int32_t count[2] = {0, 0}, lo[2] = {0, 0}, hi[2] = {0, 0};
                // Both edge forms run before AddLineByLine, which sorts the shared order. After it
                // they would no longer meet the order as the previous row left it.
                const TEdgeRowResult result[2] = {
                    AddSeparateEdgeRow(order, y, steps.data(), subRows, kSweepWidth, best, count[0], lo[0], hi[0]),
                    AddSeparateEdgeRow(order, y, steps.data(), subRows, kSweepWidth, sse2, count[1], lo[1], hi[1],
                                       EDGE_ROW_SSE2)};
                ASSERT_EQ(result[0], result[1]);
                // Start beyond either end, so that the first line with crossings sets both; a row
                // without crossings leaves them as they are.
                int32_t lineLo = INT32_MAX, lineHi = INT32_MIN;
                const bool separate = AddLineByLine(order, y, steps.data(), subRows, lines, lineLo, lineHi);
                // Taken even when the row turns out to be refused, so that its changes do not leak
                // into the next row's runs.
                const std::vector<TCoverageRun> expected = TakeAll(lines, subRows);
                if (result[0] != EDGE_ROW_ADDED) {
                    // A refused row may already have put some changes in, and these must not reach
                    // the next one.
                    best.Discard();
                    sse2.Discard();
                    continue;
                }
                ++added;
                ASSERT_TRUE(separate);
                EXPECT_EQ(count[0], count[1]);
                // Without crossings the bounds mean nothing: lo would still be 0 here and lineLo
                // INT32_MAX.
                if (count[0] > 0) {
                    EXPECT_EQ(lo[0], lineLo);
                    EXPECT_EQ(hi[0], lineHi);
                    EXPECT_EQ(lo[1], lineLo);
                    EXPECT_EQ(hi[1], lineHi);
                }
                ExpectSameRuns(TakeAll(best, subRows), expected);
                ExpectSameRuns(TakeAll(sse2, subRows), expected);
            }
            // More than 80 of the 122 rows have to be compared; otherwise the test could pass by
            // having every row refused. Shapes without the flag have no such minimum.
            if (shape.mostlyAdded) {
                EXPECT_GT(added, kSweepHeight * 2 / 3) << shape.name << " sub-rows " << subRows;
            }
        }
    }
}

// Whether most rows of a shape may come as runs: few edges, none sharing a
// pixel with its neighbour.
bool MostlyRuns(const std::string& name)
{
    // The comb is left out although it is mostly added: its 29 teeth give up to 58 crossings on a
    // line.
    return name == "convex" || name == "star" || name == "shallow" || name == "whole pixels";
}

// Passes a TEdgeRowRuns as well, which lets AddSeparateEdgeRow hand back finished runs instead of
// changes. The same call without it tells what the outcome should be, and the line-by-line form
// supplies the runs to compare.
TEST(CoverageSweep, RowsOfSeparateEdgesComeAsTheRunsOfTheirChanges)
{
    for (const TSweepShape& shape : SweepShapes()) {
        TEdgeList edges;
        AddShapeEdges(shape, edges);
        for (const int32_t subRows : {4, 8, 12, 16}) {
            const std::vector<double> steps = SubRowSteps(subRows);
            CCoverageEvents events, lines;
            events.Prepare(kSweepWidth);
            lines.Prepare(kSweepWidth);
            TEdgeRowRuns runs;
            runs.Prepare(kSweepWidth);
            TEdgeList active;
            CCrossingOrder order;
            int32_t asRuns = 0;
            for (int32_t y = -1; y <= kSweepHeight; ++y) {
                SCOPED_TRACE(testing::Message() << shape.name << " sub-rows " << subRows << " row " << y);
                if (RefreshActiveEdges(edges, active, y, y == -1))
                    order.Restart(active, y);
                // Holds the crossing count, lo and hi, in that order, as does each row of got
                // below.
                int32_t plain[3] = {0, 0, 0};
                const TEdgeRowResult expected =
                    AddSeparateEdgeRow(order, y, steps.data(), subRows, kSweepWidth, events, plain[0], plain[1], plain[2]);
                // Only the result and the three numbers are wanted here; the changes would
                // otherwise add to those of the next calls.
                events.Discard();
                const TEdgeRowPath paths[2] = {EDGE_ROW_BEST, EDGE_ROW_SSE2};
                TEdgeRowResult result[2];
                int32_t got[2][3] = {{0, 0, 0}, {0, 0, 0}};
                std::vector<TCoverageRun> gotRuns[2];
                for (int32_t p = 0; p < 2; ++p) {
                    result[p] = AddSeparateEdgeRow(order, y, steps.data(), subRows, kSweepWidth, events, got[p][0],
                                                   got[p][1], got[p][2], paths[p], &runs);
                    if (result[p] == EDGE_ROW_RUNS) {
                        int32_t count = 0;
                        const TCoverageRun* taken = runs.TakeRuns(count);
                        // Copied at once, because the second path fills the same runs object
                        // again.
                        gotRuns[p].assign(taken, taken + count);
                        // The changes were left alone.
                        EXPECT_EQ(TakeAll(events, subRows).size(), 1u);
                    }
                    // Needed when the path came back with changes rather than runs, so that each
                    // path starts from none.
                    events.Discard();
                }
                // The lines sort the order for the next row, as the fill's
                // line-by-line rows do.
                int32_t lineLo = INT32_MAX, lineHi = INT32_MIN;
                const bool separate = AddLineByLine(order, y, steps.data(), subRows, lines, lineLo, lineHi);
                std::vector<TCoverageRun> lineRuns;
                // The finished runs cover only the columns from lo to hi, so the expected ones are
                // cut to that range and not to the whole row as in the test above.
                if (expected == EDGE_ROW_ADDED && plain[0] > 0)
                    lineRuns = TakeRange(lines, plain[1], plain[2], subRows);
                else
                    lines.Discard();
                for (int32_t p = 0; p < 2; ++p) {
                    // A row that does not come as runs must end just as the plain call did,
                    // whether added or refused.
                    if (result[p] != EDGE_ROW_RUNS) {
                        EXPECT_EQ(result[p], expected);
                        continue;
                    }
                    // Counts the best path only; adding both would count a row twice and make the
                    // minimum below too easy to reach.
                    asRuns += p == 0;
                    ASSERT_EQ(expected, EDGE_ROW_ADDED);
                    ASSERT_TRUE(separate);
                    EXPECT_EQ(got[p][0], plain[0]);
                    // A row without crossings may still come as runs, but then as an empty list,
                    // and its lo and hi are not compared.
                    if (plain[0] == 0) {
                        EXPECT_TRUE(gotRuns[p].empty());
                        continue;
                    }
                    EXPECT_EQ(got[p][1], plain[1]);
                    EXPECT_EQ(got[p][2], plain[2]);
                    ExpectSameRuns(gotRuns[p], lineRuns);
                }
            }
            if (MostlyRuns(shape.name)) {
                EXPECT_GT(asRuns, kSweepHeight * 2 / 3) << shape.name << " sub-rows " << subRows;
            }
        }
    }
}

} // namespace
} // namespace vask
