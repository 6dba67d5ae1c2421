/*
 * Checks the brush benchmarks by the positions of their synthetic stroke, the size of the picture
 * they hand back and the text lines they report. Timings differ from run to run, so they are only
 * tested for not being negative and for their unit. The profiler switch is reached through a
 * global accessor, so the test that sets it turns it off again at the end.
 */
#include "_manga/engine/engine_bench.h"

#include "_manga/brush/brush_info.h"
#include "_manga/core/profiling.h"
#include "_manga/core/text_encoding.h"
#include "_manga/image/image_tile.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

TEST(EngineBench, StrokeRunsOnceAroundTheCircle)
{
    const TStrokeBenchPoint first = GetStrokeBenchPoint(0, 5000, 5000);
    EXPECT_DOUBLE_EQ(first.m_x, 4750.0);
    EXPECT_DOUBLE_EQ(first.m_y, 2500.0);
    EXPECT_DOUBLE_EQ(first.m_pressure, 0.1);
    const TStrokeBenchPoint last = GetStrokeBenchPoint(kStrokeBenchSamples - 1, 5000, 5000);
    // Pressure rises evenly from 0.1 and would reach 1.0 one sample past the end: 0.1 + 0.9 * 999
    // / 1000 = 0.9991.
    EXPECT_NEAR(last.m_pressure, 0.9991, 1e-12);
    EXPECT_NEAR(last.m_x, 4750.0, 1.0);
    // The stroke sets out towards larger y, so one step before closing the circle it is still on
    // the smaller side of its start.
    EXPECT_LT(last.m_y, 2500.0);
    const TStrokeBenchPoint quarter = GetStrokeBenchPoint(250, 5000, 5000);
    EXPECT_NEAR(quarter.m_x, 2500.0, 1e-9);
    EXPECT_NEAR(quarter.m_y, 4750.0, 1e-9);
    // Odd sizes halve in integers: the centre of 5001 x 3001 is (2500, 1500).
    const TStrokeBenchPoint odd = GetStrokeBenchPoint(0, 5001, 3001);
    EXPECT_DOUBLE_EQ(odd.m_x, 2500 + 2500 * 0.9);
    EXPECT_DOUBLE_EQ(odd.m_y, 1500.0);
}

TEST(EngineBench, StrokeKeepsTheProfilerSwitchAndReturnsTheLayer)
{
    for (bool enabled : {false, true}) {
        GetProfileTimer().SetEnabled(enabled);
        CBrushInfo brush;
        // Starts at 1 x 1, so the size checks below prove that the benchmark resized the picture.
        CImageTile32 result(1, 1);
        TReportLines brushLines;
        TReportLines viewLines;
        const int32_t ms = RunStrokeBenchmark(300, 200, 100, 100, brush, result, brushLines, viewLines);
        EXPECT_GE(ms, 0);
        EXPECT_EQ(GetProfileTimer().IsEnabled(), enabled);
        EXPECT_EQ(result.m_width, 300);
        EXPECT_EQ(result.m_height, 200);
        ASSERT_EQ(viewLines.size(), 2u);
        EXPECT_EQ(viewLines[0].substr(0, 4), u"UV: ");
        ASSERT_FALSE(brushLines.empty());
        EXPECT_EQ(brushLines.back().substr(0, 10), u"frag len: ");
    }
    GetProfileTimer().SetEnabled(false);
}

TEST(EngineBench, BrushBenchmarkLinesAndLabels)
{
    const char* const labels[] = {"Stroke OldPen (8):  ", "Stroke Unified (16):  ", "Stroke Unified (64):  ",
                                  "Stroke Unified (AA Soft):  "};
    for (int32_t k = 0; k < 4; ++k) {
        CImageTile32 result(1, 1);
        TReportLines lines{u"before"};
        RunBrushBenchmark(k, result, lines);
        ASSERT_GE(lines.size(), 9u);
        EXPECT_EQ(lines[0], u"before");
        EXPECT_EQ(lines[1], u"");
        EXPECT_EQ(lines[2], WString(32, u'-'));
        const std::string result3 = WStringToUtf8(lines[3]);
        EXPECT_EQ(result3.substr(0, std::string(labels[k]).size()), labels[k]) << k;
        EXPECT_EQ(result3.substr(result3.size() - 3), " ms");
        EXPECT_EQ(lines[4], WString(32, u'-'));
        EXPECT_EQ(lines[5], u"[Brush]");
        // The brush block varies in length, so the view block is counted from the end: a blank
        // line, the heading and two lines.
        EXPECT_EQ(lines[lines.size() - 3], u"[View]");
        EXPECT_EQ(lines[lines.size() - 4], u"");
        EXPECT_EQ(result.m_width, 5000);
    }
}

} // namespace
} // namespace vask
