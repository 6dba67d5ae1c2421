// The brush stroked along a shape: the samples it builds (single dab, fade
// ramp, smoothing, layer offset) and the stroke drawn and recorded once.
#include "_manga/edit/brush_along_shape.h"

#include "_manga/brush/pen_stroke.h"
#include "tests/support/stroke_canvas.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

std::vector<TPointD> Row(int32_t n)
{
    std::vector<TPointD> points;
    for (int32_t i = 0; i < n; ++i)
        points.push_back(TPointD(10.0 + 10 * i, 20.0));
    return points;
}

// The pressures are compared exactly later on, which works because quarters have exact binary
// values.
std::vector<double> Pressures(const CPenStroke& stroke)
{
    std::vector<double> out;
    for (int32_t i = 0; i < stroke.GetCount(); ++i)
        out.push_back(stroke.GetSample(i).m_state.m_pressure);
    return out;
}

TEST(BrushAlongShape, SamplesFadeOverFortyPercentOfThePoints)
{
    // The ramp length is 40 percent of the points, rounded down: 10 points give 4, 4 and 3 points
    // give 1, and 2 points give 0. The rise takes that many points from 0 upwards. The fall is one
    // point shorter, so ten points end in 0.5, 0.25, 0 and four points have no fall at all.
    const struct {
        int32_t points;
        bool fade;
        std::vector<double> pressures;
    } rows[] = {
        {10, true, {0, 0.25, 0.5, 0.75, 1, 1, 1, 0.5, 0.25, 0}},
        {4, true, {0, 1, 1, 1}},
        {3, true, {0, 1, 1}},
        {2, true, {1, 1}},
        {5, false, {1, 1, 1, 1, 1}},
    };
    for (const auto& row : rows) {
        CPenStroke stroke;
        BuildShapeSamples(stroke, Row(row.points), row.fade, false, 0, 0);
        EXPECT_EQ(row.pressures, Pressures(stroke)) << row.points;
    }
}

TEST(BrushAlongShape, TwoEqualPointsGiveOneSampleInLayerCoordinates)
{
    CPenStroke stroke;
    // The layer offset is subtracted: 30 - 128 = -98 and 40 - (-5) = 45. Fade and smoothing are
    // both on, yet the single sample keeps full pressure; a fade starting at 0 would make the dab
    // vanish.
    BuildShapeSamples(stroke, {{30, 40}, {30, 40}}, true, true, 128, -5);
    ASSERT_EQ(1, stroke.GetCount());
    EXPECT_EQ(-98, stroke.GetSample(0).m_x);
    EXPECT_EQ(45, stroke.GetSample(0).m_y);
    EXPECT_EQ(1.0, stroke.GetSample(0).m_state.m_pressure);

    BuildShapeSamples(stroke, Row(4), false, true, 0, 0);
    // Smoothing adds samples between the four points.
    EXPECT_GT(stroke.GetCount(), 4);
}

// A free-hand stroke leaves its smoothing window and curve mode on the
// shared stroke: the shape's samples are still its corners, joined straight.
TEST(BrushAlongShape, SamplesAreTheCornersWhateverTheLastStrokeLeft)
{
    const std::vector<TPointD> box = {{10, 10}, {90, 10}, {90, 60}, {10, 60}, {10, 10}};
    CPenStroke stroke;
    stroke.m_windowSize = 8;
    stroke.m_curve = true;
    // This leftover sample must be gone afterwards, or the count would be 6. The closing corner
    // equals the first one and is still kept as a sample.
    stroke.AddSample(TPenSample());
    BuildShapeSamples(stroke, box, false, false, 0, 0);
    EXPECT_FALSE(stroke.m_curve);
    ASSERT_EQ(5, stroke.GetCount());
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(box[static_cast<size_t>(i)].x, stroke.GetSample(i).m_x) << i;
        EXPECT_EQ(box[static_cast<size_t>(i)].y, stroke.GetSample(i).m_y) << i;
    }
}

TEST(BrushAlongShape, DrawsOneRecordAndLeavesTheStrokeEmpty)
{
    TStrokeCanvas c(4);
    BrushAlongShape(c.Edit(), {{50, 50}, {150, 50}, {150, 120}}, false, false);
    ASSERT_EQ(1, c.Undo()->m_index);
    EXPECT_EQ("Brush (Shape)", c.LastRecord()->caption);
    EXPECT_NE(0u, c.Layer()->m_image32.GetPixel(100, 50).m_v >> 24);
    EXPECT_NE(0u, c.Layer()->m_image32.GetPixel(150, 90).m_v >> 24);
    // The path stays open. A line from the last point back to the first would pass x = 100 at y =
    // 85, close to this pixel.
    EXPECT_EQ(0u, c.Layer()->m_image32.GetPixel(100, 90).m_v >> 24);
    EXPECT_EQ(0, c.Edit()->GetStroke().GetCount());
    // The working stroke is emptied after drawing, while the view keeps the three corners as its
    // last stroke.
    EXPECT_EQ(3, c.View()->GetLastStroke().GetCount());
}

TEST(BrushAlongShape, OneDabForEqualPoints)
{
    TStrokeCanvas c(4);
    BrushAlongShape(c.Edit(), {{60, 60}, {60, 60}}, false, false);
    ASSERT_EQ(1, c.Undo()->m_index);
    EXPECT_NE(0u, c.Layer()->m_image32.GetPixel(60, 60).m_v >> 24);
    EXPECT_EQ(0u, c.Layer()->m_image32.GetPixel(80, 60).m_v >> 24);
}

TEST(BrushAlongShape, RefusalsRecordNothing)
{
    // The variants are a locked layer, a busy editor, a single point, and a canvas built with 3
    // instead of 4. A single point is refused, whereas two equal points draw a dab.
    for (int32_t variant = 0; variant < 4; ++variant) {
        TStrokeCanvas c(variant == 3 ? 3 : 4);
        if (variant == 0)
            c.Layer()->SetLocked(true);
        if (variant == 1)
            c.Edit()->SetBusy(true);
        const std::vector<TPointD> points =
            variant == 2 ? std::vector<TPointD>{{50, 50}} : std::vector<TPointD>{{50, 50}, {150, 50}};
        BrushAlongShape(c.Edit(), points, false, false);
        EXPECT_EQ(0, c.Undo()->m_index) << variant;
        c.Edit()->SetBusy(false);
    }
}

} // namespace
} // namespace vask
