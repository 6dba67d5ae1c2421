/*
 * Checks a list of pen strokes: copying, selecting, hit testing, moving and reshaping them, and
 * turning them into dabs. Prepare generates a record's dabs and bounds from its samples, brush and
 * seed and clears the dirty mark. A rotation marks the record dirty again, while a move keeps it
 * clean, shifts its bounds and queues the touched cells in m_pending. A record's samples and dabs
 * point at fields of the same record, so copying or relocating a record has to renew these
 * pointers.
 */
#include "_manga/layer/stroke_list.h"

#include "tests/support/pen_layer.h"
#include "tests/support/rect_print.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vask {
namespace {

// Returns the position of one sample by value, so the result stays valid when the list changes.
TPointD SampleAt(const CStrokeList& list, int32_t stroke, int32_t sample)
{
    const TPenSample& s = list.m_items[static_cast<size_t>(stroke)].m_samples.GetSample(sample);
    return TPointD(s.m_x, s.m_y);
}

TEST(StrokeList, RecordsCopyTheStrokeAndReferOnlyToThemselves)
{
    TPenCanvas pen;
    CStrokeList& list = pen.Strokes();
    AddPenStroke(list, {{10, 10}, {40, 10}}, 6.0);
    ASSERT_EQ(list.GetCount(), 1);
    const TStrokeRecord& record = list.m_items[0];
    // A new record waits for Prepare: it is dirty and has no dabs yet.
    EXPECT_EQ(record.m_dirty, 1);
    EXPECT_EQ(record.m_seed, 0u);
    EXPECT_EQ(record.m_drawType, static_cast<int32_t>(kBrushPen));
    EXPECT_EQ(record.m_brush.GetSize(), 6.0);
    // The samples must refer to the brush stored in the same record and not to the one the stroke
    // was added with.
    EXPECT_EQ(record.m_samples.GetBrush(), &record.m_brush);
    EXPECT_TRUE(record.m_dabs.empty());

    list.Prepare();
    ASSERT_GT(list.m_items[0].m_dabs.size(), 2u);
    EXPECT_EQ(list.m_items[0].m_dabs.front().m_x, 10.0);
    // The radius is half the brush size of 6.
    EXPECT_EQ(list.m_items[0].m_dabs.front().m_radius, 3.0);
    EXPECT_EQ(list.m_items[0].m_dirty, 0);
    // Each dab adds its truncated centre grown by trunc(radius) + 2.
    EXPECT_EQ(list.m_items[0].m_bounds, TRect(5, 5, 40, 11));

    // A copied list keeps working after its source is gone.
    TPenCanvas other;
    {
        std::unique_ptr<TPenCanvas> source(new TPenCanvas);
        AddPenStroke(source->Strokes(), {{5, 5}, {9, 9}});
        source->Strokes().Prepare();
        // The source is destroyed at the end of this block, so a pointer still aimed at its
        // records would dangle.
        other.Strokes().CopyStrokes(source->Strokes());
    }
    const TStrokeRecord& copy = other.Strokes().m_items[0];
    EXPECT_EQ(copy.m_samples.GetBrush(), &copy.m_brush);
    for (const TDab& dab : copy.m_dabs) {
        EXPECT_EQ(dab.m_stroke, &copy.m_samples);
        EXPECT_EQ(dab.m_color, &copy.m_color);
    }
    // Growing the list moves records; they follow.
    for (int i = 0; i < 20; ++i)
        AddPenStroke(other.Strokes(), {{1, 1}});
    // A new reference is taken because growing the vector can move the records and leave the
    // earlier one dangling.
    const TStrokeRecord& moved = other.Strokes().m_items[0];
    EXPECT_EQ(moved.m_samples.GetBrush(), &moved.m_brush);
    EXPECT_EQ(moved.m_dabs[0].m_stroke, &moved.m_samples);
}

TEST(StrokeList, SelectByRectFallsBackOnTheNearestStroke)
{
    TPenCanvas pen;
    CStrokeList& list = pen.Strokes();
    list.SelectByRect(0, 0, 10, 10, 0); // nothing to select: no effect
    AddPenStroke(list, {{10, 10}, {20, 10}});
    AddPenStroke(list, {{100, 100}, {110, 100}});
    AddPenStroke(list, {{200, 50}});

    // A click never holds a sample and selects the nearest stroke only.
    list.m_items[0].m_selected = 1;
    // Mode 0 replaces the selection: stroke 0 was marked and is dropped.
    list.SelectByRect(105, 98, 0, 0, 0);
    EXPECT_EQ(list.GetSelectedIndices(), std::vector<int32_t>({1}));
    // Mode 2 with nothing inside still selects the nearest.
    list.SelectByRect(198, 50, 0, 0, 2);
    EXPECT_EQ(list.GetSelectedIndices(), std::vector<int32_t>({1, 2}));
    // Mode 2 with a sample inside removes.
    list.SelectByRect(95, 95, 20, 10, 2);
    // The rectangle holds both samples of stroke 1.
    EXPECT_EQ(list.GetSelectedIndices(), std::vector<int32_t>({2}));
    // Mode 1 adds; samples are truncated and the right edge is outside.
    list.SelectByRect(15, 5, 6, 6, 1);
    // The rectangle covers x from 15 to 20 and y from 5 to 10, so its last column and row take in
    // the sample (20, 10).
    EXPECT_EQ(list.GetSelectedIndices(), std::vector<int32_t>({0, 2}));

    // A negative width selects as the rectangle moved left by it.
    for (int32_t x : {25, 200, 115}) {
        list.ClearSelection();
        list.SelectByRect(x, 5, -10, 100, 0);
        const std::vector<int32_t> negative = list.GetSelectedIndices();
        list.ClearSelection();
        list.SelectByRect(x - 10, 5, 10, 100, 0);
        // With 25 and 115 the rectangle catches a sample of stroke 0 and of stroke 1. With 200 it
        // ends at the sample's x, which is outside, so both forms fall back on the nearest stroke.
        EXPECT_EQ(negative, list.GetSelectedIndices()) << x;
    }
    EXPECT_EQ(list.CountSelected(), 1);
}

TEST(StrokeList, NearestStrokeSkipsAnEmptyFirstStroke)
{
    TPenCanvas pen;
    CStrokeList& list = pen.Strokes();
    // An empty list also gives 0, so the result is a valid index only when the list has strokes.
    EXPECT_EQ(list.NearestStroke(5, 5), 0);
    // Has no samples and therefore no distance; a search that took the first stroke as its best
    // start would return it wrongly.
    AddPenStroke(list, {});
    AddPenStroke(list, {{50, 50}});
    AddPenStroke(list, {{10, 10}});
    AddPenStroke(list, {{10, 10}});
    EXPECT_EQ(list.NearestStroke(60, 60), 1);
    EXPECT_EQ(list.NearestStroke(0, 0), 2); // ties go to the lower index
}

TEST(StrokeList, HitTestsReachSevenScreenPixels)
{
    TPenCanvas pen;
    CStrokeList& list = pen.Strokes();
    AddPenStroke(list, {{0, 0}, {100, 0}});
    // Six units from the line are 6 screen pixels at zoom 1 and 7.2 at zoom 1.2, past the limit of
    // 7.
    EXPECT_EQ(list.HitTestStroke(50, 6, 1.0), 0);
    EXPECT_EQ(list.HitTestStroke(50, 6, 1.2), -1);
    EXPECT_EQ(list.HitTestStroke(106, 0, 1.0), 0);  // the end sample
    EXPECT_EQ(list.HitTestStroke(110, 3, 1.0), -1); // beyond the end, the line does not count
    AddPenStroke(list, {{50, -50}, {50, 50}});
    EXPECT_EQ(list.HitTestStroke(51, 1, 1.0), 1); // the later stroke lies on top

    list.m_items[0].m_selected = 1;
    const TRect frame = list.GetSelectionFrame();
    // The samples span x from 0 to 100 at y = 0. The frame adds 5 on each side, and its right and
    // bottom are exclusive, which gives a width of 111 and a height of 11.
    EXPECT_EQ(frame, TRect(-5, -5, 111, 11));
    EXPECT_TRUE(list.IsInSelectionFrame(-4.5, 5.9));
    EXPECT_FALSE(list.IsInSelectionFrame(106.0, 0));
    // Handles in index order: 4 at (106, 0.5) comes before 7 at (106, 6).
    EXPECT_EQ(list.HitTestHandle(106, 6, 1.0), 4);
    // At zoom 2 handle 4 is 5.5 * 2 = 11 screen pixels away and out of reach, so handle 7 under
    // the point is found.
    EXPECT_EQ(list.HitTestHandle(106, 6, 2.0), 7);
    EXPECT_EQ(list.HitTestHandle(50.5, -4, 1.0), 1);
    // Handle 1 sits at the middle of the top edge, (50.5, -5). From y = 0 that is 5 screen pixels
    // at zoom 1 but 7.5 at zoom 1.5.
    EXPECT_EQ(list.HitTestHandle(50.5, 0, 1.0), 1);
    EXPECT_EQ(list.HitTestHandle(50.5, 0, 1.5), -1);
    list.ClearSelection();
    EXPECT_TRUE(list.GetSelectionFrame().IsEmpty());
}

TEST(StrokeList, GeometricEditsMoveTheSamples)
{
    TPenCanvas pen(100, 50);
    CStrokeList& list = pen.Strokes();
    AddPenStroke(list, {{10, 20}}, 10.0);
    // Each entry gives where (10, 20) lands on the 100 x 50 canvas. Kinds 0 and 1 are quarter
    // turns, which swap the axes: 0 gives (50 - 20, 10) and 1 gives (20, 100 - 10). Kinds 2, 3 and
    // 4 mirror x, y and both; 7 leaves the sample in place.
    const struct {
        int32_t kind;
        double x;
        double y;
    } turns[] = {{0, 30, 10}, {1, 20, 90}, {2, 90, 20}, {3, 10, 30}, {4, 90, 30}, {7, 10, 20}};
    for (const auto& t : turns) {
        // Every turn starts again from the same sample and a clean record, because RotateFlip
        // changes the record in place.
        list.m_items[0].m_samples.GetSamples()[0] = TPenSample(10, 20, 1.0);
        list.m_items[0].m_dirty = 0;
        list.RotateFlip(t.kind, 100, 50);
        EXPECT_EQ(SampleAt(list, 0, 0).x, t.x) << t.kind;
        EXPECT_EQ(SampleAt(list, 0, 0).y, t.y) << t.kind;
        // Kind 7 moves nothing and still marks the record dirty.
        EXPECT_EQ(list.m_items[0].m_dirty, 1) << t.kind;
    }

    EXPECT_EQ(list.Scale(2, 1, true), 1);
    EXPECT_EQ(SampleAt(list, 0, 0).x, 20.0);
    EXPECT_EQ(SampleAt(list, 0, 0).y, 20.0);
    // The brush grows by the mean of the two factors, (2 + 1) / 2 = 1.5, from 10 to 15.
    EXPECT_EQ(list.m_items[0].m_brush.GetSize(), 15.0);
    EXPECT_EQ(list.m_items[0].m_brush.m_R, 15.0);
    list.Scale(1000, 1000, true);
    // 15 * 1000 would be 15000; Scale stops the size at 2000.
    EXPECT_EQ(list.m_items[0].m_brush.GetSize(), 2000.0);

    TStrokeTransform shift;
    shift.m_moveX = 5;
    list.Transform(shift, true);
    EXPECT_EQ(SampleAt(list, 0, 0).x, 20005.0);
    EXPECT_EQ(list.m_items[0].m_brush.GetSize(), 2000.0);
    TStrokeTransform turn;
    turn.m_centerX = 20005;
    turn.m_centerY = 10000;
    turn.m_scaleX = -2;
    turn.m_scaleY = 4;
    turn.m_angle = 0.5 * 3.14159265358979323846;
    list.Transform(turn, false); // nothing selected: nothing changes
    EXPECT_EQ(SampleAt(list, 0, 0).x, 20005.0);
    list.m_items[0].m_selected = 1;
    list.Transform(turn, false);
    // The sample lies (0, 10000) from the centre. Scaling gives (0, 40000) and the quarter turn
    // (-40000, 0), so scaling has to come before turning. The tolerance covers pi being inexact.
    EXPECT_NEAR(SampleAt(list, 0, 0).x, 20005.0 - 40000.0, 1e-6);
    EXPECT_NEAR(SampleAt(list, 0, 0).y, 10000.0, 1e-6);
    // The factor is the mean of the scales without their signs, (2 + 4) / 2.
    EXPECT_EQ(list.m_items[0].m_brush.GetSize(), 6000.0); // unclamped, factor 3

    list.m_items[0].m_samples.GetSamples()[0] = TPenSample(15, 30, 1.0);
    TRectD rect;
    rect.Set(10, 20, 10, 20);
    // The sample is at the middle of the rectangle, so a bilinear map gives the mean of the four
    // corners: x = 200 / 4 and y = 300 / 4.
    list.MapToQuad(rect, {{0, 0}, {100, 0}, {100, 100}, {0, 200}}, true);
    EXPECT_DOUBLE_EQ(SampleAt(list, 0, 0).x, 50.0);
    EXPECT_DOUBLE_EQ(SampleAt(list, 0, 0).y, 75.0);
}

TEST(StrokeList, ResizeSelectedFollowsTheGrabbedHandle)
{
    TPenCanvas pen;
    CStrokeList& list = pen.Strokes();
    AddPenStroke(list, {{20, 30}, {60, 50}});
    AddPenStroke(list, {{100, 100}});
    list.m_items[0].m_selected = 1;
    const TRect frame = list.GetSelectionFrame();
    // Holds the state at the start of the drag. ResizeSelected works from these samples and the
    // old frame, so repeated drags do not add up.
    const std::vector<TStrokeRecord> copy = list.m_items;
    const double r = frame.GetRight();
    const double b = frame.GetBottom();

    ASSERT_EQ(frame, TRect(15, 25, 51, 31));

    // Handle 7 dragged 10 right: the frame's right edge follows, its left
    // edge and every y stay.
    list.ResizeSelected(copy, frame, 7, r + 10, b);
    // The sample is 5 from the left edge of a frame 51 wide; with the width now 61 that distance
    // grows to 61 * 5 / 51.
    EXPECT_DOUBLE_EQ(SampleAt(list, 0, 0).x, 15 + 61.0 * 5 / 51);
    EXPECT_DOUBLE_EQ(SampleAt(list, 0, 1).x, 15 + 61.0 * 45 / 51);
    EXPECT_EQ(SampleAt(list, 0, 0).y, 30.0);
    EXPECT_EQ(SampleAt(list, 0, 1).y, 50.0);
    EXPECT_EQ(SampleAt(list, 1, 0).x, 100.0); // not selected

    // Handle 1 sets y from the copy and leaves x as the last drag left it.
    list.ResizeSelected(copy, frame, 1, 0, 5);
    EXPECT_DOUBLE_EQ(SampleAt(list, 0, 0).x, 15 + 61.0 * 5 / 51);
    // The top edge goes from 25 to 5 and the bottom stays at 56, so the height changes from 31 to
    // 51.
    EXPECT_DOUBLE_EQ(SampleAt(list, 0, 0).y, 5 + 51.0 * 5 / 31);
    EXPECT_DOUBLE_EQ(SampleAt(list, 0, 1).y, 5 + 51.0 * 25 / 31);
    // Handle 3 the left edge.
    list.ResizeSelected(copy, frame, 3, 25, 0);
    EXPECT_DOUBLE_EQ(SampleAt(list, 0, 1).x, 25 + 41.0 * 45 / 51);
    EXPECT_DOUBLE_EQ(SampleAt(list, 0, 1).y, 5 + 51.0 * 25 / 31);

    // No area, or a copy of another length: nothing.
    list.ResizeSelected(copy, TRect(frame.x, frame.y, 0, 10), 7, 500, 500);
    // The list has two strokes and this copy one, so the records could not be matched by index.
    list.ResizeSelected(std::vector<TStrokeRecord>(1), frame, 7, 500, 500);
    EXPECT_DOUBLE_EQ(SampleAt(list, 0, 1).x, 25 + 41.0 * 45 / 51);
}

TEST(StrokeList, MovesQueueTheCellsLeftAndEntered)
{
    TPenCanvas pen;
    CStrokeList& list = pen.Strokes();
    AddPenStroke(list, {{20, 20}, {40, 20}});
    AddPenStroke(list, {{600, 600}});
    // The cells to queue follow from a stroke's bounds, which Prepare fills in.
    list.Prepare();
    list.m_pending.Init(1024, 768, 128, true);

    // A zero shift and the indices -1 and 2, both outside the two strokes, change nothing and
    // queue nothing.
    list.MoveStroke(0, 0, 0);
    list.MoveStroke(-1, 5, 5);
    list.MoveStroke(2, 5, 5);
    EXPECT_TRUE(list.m_pending.IsEmpty());
    EXPECT_EQ(SampleAt(list, 0, 0).x, 20.0);

    list.MoveStroke(0, 300, 0);
    EXPECT_EQ(list.m_pending.GetCellBounds(), TRect(0, 0, 384, 128));
    // The cell bounds span three cells, but the middle one was jumped over: the old and the new
    // place are queued, not the path between them.
    EXPECT_EQ(list.m_pending.GetCell(1, 0)->m_marked, false);
    // The bounds are shifted by 300 with the stroke, so the record stays clean and needs no new
    // dabs.
    EXPECT_EQ(list.m_items[0].m_dirty, 0);
    EXPECT_EQ(list.m_items[0].m_bounds, TRect(316, 16, 28, 9));

    list.m_pending.Clear();
    list.m_items[1].m_selected = 1;
    EXPECT_EQ(list.MoveSelected(-200, 0), 1);
    std::vector<TRect> cells;
    list.m_pending.GetRects(cells);
    // The stroke at 600 leaves the cell that starts at 512 and, now at 400, enters the one that
    // starts at 384; the row is the same.
    EXPECT_EQ(cells, std::vector<TRect>({TRect(384, 512, 128, 128), TRect(512, 512, 128, 128)}));
    EXPECT_EQ(list.MoveAll(1, 1), 2);
}

TEST(StrokeList, PrepareRegeneratesTheSameDabsFromTheSeed)
{
    TPenCanvas pen;
    CStrokeList& list = pen.Strokes();
    AddPenStroke(list, {{10.5, 20.25}, {30, 40}, {50, 60}});
    list.m_items[0].m_seed = 1234;
    list.Prepare();
    // Copied by value, because the second Prepare replaces the dabs in the record.
    const std::vector<TDab> first = list.m_items[0].m_dabs;
    const TRect bounds = list.m_items[0].m_bounds;
    // Forces a second generation; without the mark Prepare could keep the old dabs and the
    // comparison would prove nothing.
    list.m_items[0].m_dirty = 1;
    list.Prepare();
    const std::vector<TDab>& second = list.m_items[0].m_dabs;
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].m_x, second[i].m_x);
        EXPECT_EQ(first[i].m_y, second[i].m_y);
        EXPECT_EQ(first[i].m_radius, second[i].m_radius);
    }
    EXPECT_EQ(bounds, list.m_items[0].m_bounds);
    // The area is sized to the layer at once.
    EXPECT_EQ(list.m_items[0].m_area.GetWidth(), 1024);
    EXPECT_EQ(list.m_items[0].m_area.GetHeight(), 768);
}

} // namespace
} // namespace vask
