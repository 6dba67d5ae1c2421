// Measures the whole drawing path, from pointer events through the canvas
// controller, the tools and the brush engine to the view: one fixed stroke
// with a given brush on a private engine's offscreen canvas, and the four
// fixed brush configurations of the benchmark window's stroke test.
#pragma once

#include "_manga/engine/canvas_report.h"
#include "_manga/image/image_fwd.h"

#include <cstdint>

namespace vask {

class CBrushInfo;

// Sample i (0..999) of the benchmark stroke on a width x height document:
// once around a circle through 90 % of the half size, starting at
// (W / 2 + 0.9 W / 2, H / 2), pressure rising from 0.1 by 0.0009 a sample.
struct TStrokeBenchPoint {
    double m_x;
    double m_y;
    double m_pressure;
};
constexpr int32_t kStrokeBenchSamples = 1000;
TStrokeBenchPoint GetStrokeBenchPoint(int32_t i, int32_t width, int32_t height);

// Draws the stroke with the brush into a width x height document of one
// 32-bit layer viewed in a viewWidth x viewHeight view fitted to it; returns
// the milliseconds the stroke took. The result receives the layer, the
// lines the brush and view reports. The profiler's switch is as before.
int32_t RunStrokeBenchmark(int32_t width, int32_t height, int32_t viewWidth, int32_t viewHeight,
                           CBrushInfo& brush, CImageTile32& result, TReportLines& brushLines,
                           TReportLines& viewLines);
// Configuration 0 pen, 1 unified, 2 unified with its first setting 1, 3
// unified with edge mode 3, each of size 50, on a 5000 x 5000 canvas; the
// timing and both reports are appended to lines.
void RunBrushBenchmark(int32_t configuration, CImageTile32& result, TReportLines& lines);

} // namespace vask
