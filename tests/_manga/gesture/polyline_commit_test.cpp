// The commit of a collected polyline to the current tool's operation.
#include "_manga/brush/pen_stroke.h"
#include "_manga/edit/select_ops.h"
#include "_manga/layer/select_mask.h"
#include "tests/support/stroke_canvas.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

// The result expected whenever the polyline held points, including the case where the selection
// itself is left unchanged.
const uint32_t kCommitFlags = 0x13;

std::vector<TPointD> Positions(const CPenStroke& stroke)
{
    std::vector<TPointD> out;
    for (int32_t i = 0; i < stroke.GetCount(); ++i)
        out.push_back(TPointD(stroke.GetSample(i).m_x, stroke.GetSample(i).m_y));
    return out;
}

TEST(PolylineCommit, EmptyPolylineCommitsNothing)
{
    // With no points collected the commit returns 0 instead of kCommitFlags.
    TStrokeCanvas c(4);
    EXPECT_EQ(0u, c.Edit()->CommitPolyline());
}

TEST(PolylineCommit, BrushPolygonClosesThePolylineStaysOpen)
{
    const TPointD a(50, 50), b(150, 60), d(100, 140);
    for (const int32_t mode : {kShapePolygon, kShapePolyline}) {
        TStrokeCanvas c(4);
        c.Env()->m_brushMode = mode;
        c.Edit()->GetPolyline() = {a, b, d};
        EXPECT_EQ(kCommitFlags, c.Edit()->CommitPolyline());
        EXPECT_TRUE(c.Edit()->GetPolyline().empty());
        // The polygon's stroke repeats its first point at the end, giving four samples from three
        // points, while the polyline keeps its three.
        const std::vector<TPointD> expected =
            mode == kShapePolygon ? std::vector<TPointD>{a, b, d, a} : std::vector<TPointD>{a, b, d};
        EXPECT_TRUE(expected == Positions(c.View()->GetLastStroke())) << mode;
        // Stops the test here if nothing was recorded, before LastRecord is read.
        ASSERT_EQ(1, c.Undo()->m_index);
        EXPECT_EQ("Brush (Shape)", c.LastRecord()->caption);
    }
}

TEST(PolylineCommit, FillToolsAddTheirShape)
{
    TStrokeCanvas c(4);
    c.ToolState()->SetFillPolygonTool();
    c.Edit()->GetPolyline() = {{20, 20}, {120, 20}, {70, 100}};
    EXPECT_EQ(kCommitFlags, c.Edit()->CommitPolyline());
    ASSERT_EQ(1, c.Undo()->m_index);
    EXPECT_EQ("Fill Shape (Layer)", c.LastRecord()->caption);
    // At y = 40 the triangle spans x from 32.5 to 107.5, so (70, 40) lies well inside it.
    EXPECT_EQ(0xFF000000u, c.Layer()->m_image32.GetPixel(70, 40).m_v);
}

// Both runs return the same flags and empty the polyline, so only the undo count and the mask tell
// them apart: 0 and 0 during a move, 1 and 255 otherwise.
TEST(PolylineCommit, PolygonSelectionDuringASelectionMoveOnlyEmptiesThePolyline)
{
    for (const bool moving : {true, false}) {
        TStrokeCanvas c(4);
        c.ToolState()->SetSelectPolygonTool();
        if (moving)
            c.Edit()->GetToolInput()->StartSelectionMove();
        c.Edit()->GetPolyline() = {{20, 20}, {120, 20}, {70, 100}};
        EXPECT_EQ(kCommitFlags, c.Edit()->CommitPolyline());
        EXPECT_TRUE(c.Edit()->GetPolyline().empty());
        EXPECT_EQ(moving ? 0 : 1, c.Undo()->m_index);
        EXPECT_EQ(moving ? 0 : 255, c.Doc()->GetCurrentSelectMask()->GetMask().GetPixel(70, 40).m_v);
    }
}

} // namespace
} // namespace vask
