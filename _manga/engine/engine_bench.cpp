/*
 * Drives a canvas controller with a synthetic circular pen stroke and measures how long it takes.
 * RunBrushBenchmark prepares one of the numbered brushes, has RunStrokeBenchmark draw with it on
 * an engine and canvas made for that run alone, and formats the time together with the brush and
 * view reports. The profile timers outlive a run, so they are reset before and after it.
 */
#include "_manga/engine/engine_bench.h"

#include "_manga/brush/brush_env.h"
#include "_manga/brush/brush_info.h"
#include "_manga/brush/pen_sample.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/canvas/view_control.h"
#include "_manga/core/maths.h"
#include "_manga/core/profiling.h"
#include "_manga/core/text_encoding.h"
#include "_manga/core/timing.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/image_tile.h"
#include "_manga/layer/manga_layer.h"

#include <cmath>
#include <memory>
#include <string>

namespace vask {

namespace {

constexpr int32_t kBenchPointerId = 123;
constexpr int32_t kBenchContactKind = 3;
constexpr int32_t kBenchDpi = 350;
constexpr int32_t kBenchLayerKind = 4;

// Hands sample i of the stroke to the canvas as a press (first), move or
// release (last); the drawing tools paint it.
void SendStrokeSample(CMangaCanvas& canvas, int32_t i, double x, double y, const TPenState& pen, int32_t pointerId,
                      int32_t kind)
{
    // The press has to come first: PenMove and PenUp look the contact up by its id, and without
    // one a move only tracks the pointer and a release does nothing.
    if (i == 0)
        canvas.PenDown(x, y, pen, pointerId, kind);
    else if (i == kStrokeBenchSamples - 1)
        canvas.PenUp(x, y, pen, pointerId, kind);
    else
        canvas.PenMove(x, y, pen, pointerId, kind);
}

// The document reset for the benchmark: one 32-bit layer at 350 dpi.
void ResetBenchDocument(CMangaDoc& doc, int32_t width, int32_t height)
{
    doc.Reset(width, height, kBenchLayerKind);
    doc.SetDpi(kBenchDpi);
}

// Returns the report's heading along with the setup; a number outside 0..3 leaves the brush as
// constructed and gives an empty heading.
const char* SetUpBenchBrush(CBrushInfo& brush, int32_t configuration)
{
    switch (configuration) {
    case 0:
        brush.SetTypePen();
        return "Stroke OldPen (8): ";
    case 1:
        brush.SetTypeUnified();
        return "Stroke Unified (16): ";
    case 2:
        brush.SetTypeUnified();
        brush.m_unified.m_dest = 1;
        return "Stroke Unified (64): ";
    case 3:
        brush.SetTypeUnified();
        brush.m_unified.m_blocks[0].m_aaSoftness = 3;
        return "Stroke Unified (AA Soft): ";
    default:
        return "";
    }
}

} // namespace

TStrokeBenchPoint GetStrokeBenchPoint(int32_t i, int32_t width, int32_t height)
{
    // t ends at 0.999, so the stroke stops one sample short of closing the circle. Sample 250 on
    // 5000 x 5000: t = 0.25, a quarter turn, so the point is (2500, 2500 + 2250) = (2500, 4750)
    // and the pressure 0.1 + 0.225 = 0.325.
    const double t = i / static_cast<double>(kStrokeBenchSamples);
    const double angle = 2.0 * kPi * t;
    const int32_t halfW = width / 2;
    const int32_t halfH = height / 2;
    return {halfW + halfW * 0.9 * std::cos(angle), halfH + halfH * 0.9 * std::sin(angle), 0.1 + 0.9 * t};
}

int32_t RunStrokeBenchmark(int32_t width, int32_t height, int32_t viewWidth, int32_t viewHeight,
                           CBrushInfo& brush, CImageTile32& result, TReportLines& brushLines,
                           TReportLines& viewLines)
{
    CProfileTimer& profiler = GetProfileTimer();
    const bool profiling = profiler.IsEnabled();
    profiler.SetEnabled(true);
    auto engine = std::make_unique<CMangaEngine>();
    engine->GetBrushEnv()->GetStroke().SetBrush(&brush);
    auto canvas = std::make_unique<CMangaCanvas>(engine.get());
    int32_t elapsed = 0;
    // Without a document nothing is drawn: the time stays 0, and the result and both reports are
    // left as the caller passed them.
    if (canvas->GetDoc() != nullptr) {
        ResetBenchDocument(*canvas->GetDoc(), width, height);
        CMangaView& view = *canvas->GetView();
        view.GetViewControl()->Resize(viewWidth, viewHeight);
        view.GetViewControl()->FitToWindow();
        const int64_t start = GetTimeMs();
        for (int32_t i = 0; i < kStrokeBenchSamples; ++i) {
            const TStrokeBenchPoint point = GetStrokeBenchPoint(i, width, height);
            TPenState pen;
            pen.SetPressure(point.m_pressure);
            double vx = 0.0;
            double vy = 0.0;
            // The samples are document points but the controller takes view pixels, so each goes
            // through the fitted view first.
            view.CanvasToView(point.m_x, point.m_y, vx, vy);
            SendStrokeSample(*canvas, i, vx, vy, pen, kBenchPointerId, kBenchContactKind);
        }
        // Taken before the layer is copied and the reports are built, so neither counts; the point
        // maths and the view mapping inside the loop do.
        elapsed = static_cast<int32_t>(GetTimeMs() - start);
        result.Copy(canvas->GetDoc()->GetLayer(0)->m_image32);
        // The brush report reads the canvas, so it has to be gathered before the canvas is
        // destroyed below.
        brushLines = GetBrushBenchLines(*canvas);
        viewLines = GetViewBenchLines();
    }
    profiler.SetEnabled(profiling);
    // The canvas goes before the engine, because its destructor gives the document back through
    // the engine.
    canvas.reset();
    engine.reset();
    return elapsed;
}

void RunBrushBenchmark(int32_t configuration, CImageTile32& result, TReportLines& lines)
{
    ResetBrushProfileTimers();
    ResetProfileTimers();
    CBrushInfo brush;
    const std::string label = SetUpBenchBrush(brush, configuration);
    brush.SetSize(50.0, true);
    TReportLines brushLines;
    TReportLines viewLines;
    const int32_t ms = RunStrokeBenchmark(5000, 5000, 2000, 2000, brush, result, brushLines, viewLines);
    const WString rule(32, u'-');
    lines.push_back(WString());
    lines.push_back(rule);
    lines.push_back(Utf8ToWString(label + " " + std::to_string(ms) + " ms"));
    lines.push_back(rule);
    lines.push_back(u"[Brush]");
    lines.insert(lines.end(), brushLines.begin(), brushLines.end());
    lines.push_back(WString());
    lines.push_back(u"[View]");
    lines.insert(lines.end(), viewLines.begin(), viewLines.end());
    ResetBrushProfileTimers();
    ResetProfileTimers();
}

} // namespace vask
