// test-labels: threads
#include "_manga/brush/brush_engine.h"
#include "_manga/brush/brush_info.h"
#include "_manga/brush/pen_stroke.h"
#include "_manga/brush/stroke_color.h"
#include "_manga/pixel/global_options.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace vask {
namespace {

// The canvas thread draws a stroke and appends dabs while the GUI thread reads
// the dab lists for its read-outs, empties list 0 and flips the brush-dirty switch.
TEST(BrushEngineThreadsTest, GuiReaderAndDrawingThreadRunTogether)
{
    CBrushInfo brush;
    CPenStroke stroke;
    stroke.SetBrush(&brush);
    stroke.m_curve = false;
    TStrokeColor color;
    CBrushEngine engine;
    engine.SetDrawType(kBrushPen);
    std::atomic<bool> done{false};
    const int kRounds = 2000;

    std::thread canvas([&] {
        for (int i = 0; i < kRounds; ++i) {
            const int start = stroke.GetCount();
            stroke.AddSample(TPenSample(i, i * 0.5, 1.0));
            TRect rect;
            CDirtyRegion region(4096, 4096, 128);
            engine.DrawStrokeIncremental(stroke, color, start, rect, region);
            std::vector<TDab> placed(3);
            for (TDab& dab : placed) {
                dab.m_x = i;
                dab.m_y = i * 0.5;
            }
            engine.AppendDabs(0, placed);
            region.AddRectXYWH(i, i / 2, 8, 8);
            engine.UpdateArea(&brush, &color, rect, region);
        }
        done = true;
    });

    int64_t seen = 0;
    int rounds = 0;
    while (!done || rounds < 10) {
        seen += static_cast<int64_t>(engine.GetDabList(0).size());
        const double length = engine.GetStrokeLength(0);
        const double distances = engine.GetDabDistanceSum(0);
        EXPECT_GE(length, 0.0);
        EXPECT_GE(distances, 0.0);
        EXPECT_GE(engine.FindNearestDab(0, 10.0, 5.0), -1);
        if (rounds % 7 == 0)
            engine.ClearDabList(0);
        SetBrushDirty(rounds % 2 == 0);
        ++rounds;
    }
    canvas.join();
    SetBrushDirty(false);
    EXPECT_GE(seen, 0);
    // Three appended per round, and at most one placed per 0.1-pixel step of
    // each 1.12-pixel segment.
    EXPECT_LE(engine.GetDabList(0).size(), size_t(15 * kRounds));
}

} // namespace
} // namespace vask
