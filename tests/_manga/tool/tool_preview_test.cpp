/*
 * Draws the rectangle and polyline previews without real pointer events and checks the line
 * segments they leave in the view's overlay list. SetDrag plants the press and current points in
 * the tool input and empties the list, the preview then appends its lines, and BlackLines reads
 * them back. Since drawing adds to the list, a test that draws twice has to clear it in between to
 * count one drawing alone.
 */
#include "_manga/tool/tool_preview.h"

#include "_manga/ruler/symmetry_ruler.h"
#include "_manga/raster/overlay_segments.h"
#include "tests/support/stroke_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace vask {
namespace {

const uint32_t kBlack = 0xFF000000u;

// The black lines of the overlay list (each has a white shadow under it).
std::vector<TSegmentLine> BlackLines(TStrokeCanvas& c)
{
    std::vector<TSegmentLine> lines;
    for (const TSegmentLine& line : c.View()->GetSegments().GetList().m_lines) {
        if (line.colour == kBlack)
            lines.push_back(line);
    }
    return lines;
}

void SetDrag(TStrokeCanvas& c, const TPointD& press, const TPointD& current)
{
    CMangaToolInput* input = c.Edit()->GetToolInput();
    input->SetPressPoints(press, press, press, press);
    input->SetDocPoints(current, current, current);
    c.View()->GetSegments().Clear();
}

TEST(ToolPreviewTest, AFromCentreDragOutlinesTwiceTheDragAroundThePress)
{
    TStrokeCanvas c(4);
    c.ToolState()->SetFillRectTool();
    c.Env()->m_fillFromCenter = true;
    ASSERT_TRUE(c.Env()->IsFillFromCentre());
    SetDrag(c, {100, 100}, {110, 105});
    c.Edit()->GetPreview()->DrawRectShape();
    const std::vector<TSegmentLine> lines = BlackLines(c);
    ASSERT_EQ(4u, lines.size());
    // The bounds start inverted, low ones at 2^30 and high ones at -2^30, so the first segment
    // replaces all four.
    int32_t x0 = 1 << 30, y0 = 1 << 30, x1 = -x0, y1 = -y0;
    for (const TSegmentLine& l : lines) {
        x0 = std::min({x0, l.x1, l.x2});
        y0 = std::min({y0, l.y1, l.y2});
        x1 = std::max({x1, l.x1, l.x2});
        y1 = std::max({y1, l.y1, l.y2});
    }
    // The drag is 10 by 5 and counts as half the size: x runs 100 - 10 to 100 + 10, y runs 100 - 5
    // to 100 + 5.
    EXPECT_EQ(90, x0);
    EXPECT_EQ(95, y0);
    EXPECT_EQ(20, x1 - x0);
    EXPECT_EQ(10, y1 - y0);
    c.Env()->m_fillFromCenter = false;
}

TEST(ToolPreviewTest, TheRectangleOfATurnedViewStaysUpright)
{
    TStrokeCanvas c(4);
    c.ToolState()->SetSelectRectTool();
    c.View()->GetViewTransform()->SetAngle(0.5);
    SetDrag(c, {100, 80}, {180, 150});
    c.Edit()->GetPreview()->DrawRectShape();
    const std::vector<TSegmentLine> lines = BlackLines(c);
    ASSERT_EQ(4u, lines.size());
    for (const TSegmentLine& l : lines)
        EXPECT_TRUE(l.x1 == l.x2 || l.y1 == l.y2) << l.x1 << "," << l.y1 << " - " << l.x2 << "," << l.y2;
}

TEST(ToolPreviewTest, APolylineOfOnePointDrawsOneSegmentPerSymmetryCopy)
{
    TStrokeCanvas c(4);
    c.ToolState()->SetBrushTool();
    CSymmetryRuler& ruler = GetBrushSymmetry();
    ruler.SetMode(kSymmetryMirror);
    SetDrag(c, {10, 10}, {50, 60});
    c.Edit()->GetPreview()->DrawPolyline(false);
    EXPECT_EQ(0u, BlackLines(c).size()) << "an empty polyline draws nothing";
    // One stored point gives one segment, from (20, 20) to the pointer, and the mirror doubles it
    // to two. Closing adds the way back, so 2 x 2 = 4.
    c.Edit()->GetPolyline().push_back({20, 20});
    c.Edit()->GetPreview()->DrawPolyline(false);
    EXPECT_EQ(2u, BlackLines(c).size());
    c.View()->GetSegments().Clear();
    c.Edit()->GetPreview()->DrawPolyline(true);
    EXPECT_EQ(4u, BlackLines(c).size()) << "closed: back to the first point as well";
    // The ruler comes from a free function and not from the canvas, so its mode is put back for
    // whatever uses it next.
    ruler.SetMode(kSymmetryOff);
}

} // namespace
} // namespace vask
