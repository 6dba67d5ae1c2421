// A recorded pen stroke drawn event by event, as the canvas tools drive the
// brush engine, against libmypaint drawing the same events into its fixed
// tiled surface.
//
// stroke_<brush>_<diameter>_<metric>/<impl>: the 2,000-sample stroke of
// bench/data/pen_stroke_2000.csv (1 kHz, varying pressure) on a 4096 x 4096
// surface; brush pen (type 0, hard; the peer's hardness 1), air (type 1,
// soft; the peer's hardness 0.5), wc (watercolour, type 2, soft; the peer's
// hardness 0.5 with its smudge setting at 0.5) or bitmap (type 11, a
// 256 x 256 tip turned along the stroke; libmypaint has no bitmap tips, so
// the peer draws its plain hard dab of the same diameter and spacing), or
// a unified brush: umono (one circle tip painting coverage; the peer's hard
// dab), umix (the colour-mixing preset: watercolour mixing with the canvas;
// the peer's hardness 0.5 with smudge 0.5) and ubitmap (a 256 x 256 bitmap
// tip at diameter 16, drawn from the tip's mip levels; the peer's hard dab). Ours:
// DrawStrokeIncremental after every sample into a 32-bit layer at offset 0
// (placement, dab rendering and area application). The peer:
// mypaint_brush_stroke_to per sample inside its begin/end atomic pair, with
// the dab spacing set so that it places as many dabs as we do. Metrics
// (manual time, so that the ratio lines compare them): dab = the whole
// stroke's time per dab (the ratio is the dab-rate ratio), p50 and p99 =
// the latency of one event. Times are process CPU time (all threads), the
// median of several strokes, so that a machine shared with other work
// disturbs them less than wall time.
//
// tool_stroke_300_<metric>/<impl>: the same recorded stroke through the
// canvas tools (CMangaTools::StrokePoint per sample, then StrokeEnd) with a
// hard 300-pixel pen on a 32-bit 8000 x 8000 layer of a canvas (view
// 512 x 512), against libmypaint's hard 300-pixel dab at the same spacing:
// p50 and p99 = one sample's latency (the tools' whole path: smoothing, dab
// placement and drawing, layer caches and view updates); release/vask = the
// release (drain, undo record of the touched cells, working-copy sync)
// against release/drawing = our drawing time of the whole stroke.
#include "_manga/brush/brush_env.h"
#include "_manga/brush/brush_engine.h"
#include "_manga/brush/brush_images.h"
#include "_manga/brush/brush_info.h"
#include "_manga/brush/pen_stroke.h"
#include "_manga/brush/stroke_buffer.h"
#include "_manga/brush/stroke_color.h"
#include "_manga/brush/unified_presets.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/tool/manga_edit.h"
#include "support/percentile.h"

#include <benchmark/benchmark.h>
#include <mypaint-brush.h>
#include <mypaint-fixed-tiled-surface.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#ifndef QM_BENCH_DATA
#define QM_BENCH_DATA "bench/data"
#endif

namespace {

using namespace vask;

const int32_t kSurface = 4096;

struct TRecorded {
    double x;
    double y;
    double pressure;
};

const std::vector<TRecorded>& GetRecordedStroke()
{
    static const std::vector<TRecorded> samples = [] {
        std::vector<TRecorded> list;
        const std::string path = std::string(QM_BENCH_DATA) + "/pen_stroke_2000.csv";
        FILE* file = std::fopen(path.c_str(), "r");
        if (file == nullptr)
            return list;
        char line[256];
        while (std::fgets(line, sizeof line, file) != nullptr) {
            int time = 0;
            TRecorded s{};
            if (line[0] != '#' && std::sscanf(line, "%d,%lf,%lf,%lf", &time, &s.x, &s.y, &s.pressure) == 4)
                list.push_back(s);
        }
        std::fclose(file);
        return list;
    }();
    return samples;
}

double PathLength(const std::vector<TRecorded>& samples)
{
    double length = 0.0;
    for (size_t i = 1; i < samples.size(); ++i)
        length += std::hypot(samples[i].x - samples[i - 1].x, samples[i].y - samples[i - 1].y);
    return length;
}

struct TStrokeRun {
    double seconds = 0.0;
    int64_t dabs = 0;
    std::vector<double> latencies;
    // The release of a stroke drawn through the canvas tools.
    double release = 0.0;
};

// Process CPU time in seconds.
double CpuNow()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Seconds(double start)
{
    return CpuNow() - start;
}

// ---- ours ----

// The unified brushes of the bench.
enum TUnifiedCase { UNIFIED_NONE, UNIFIED_MONO, UNIFIED_MIX, UNIFIED_BITMAP };

class COurStroke {
public:
    COurStroke(int32_t type, double diameter, int32_t unified = UNIFIED_NONE)
        : m_layer(kSurface, kSurface), m_copy(kSurface, kSurface)
    {
        m_buffer.Resize(kSurface, kSurface);
        m_brush.SetType(type);
        if (unified == UNIFIED_MIX) {
            MakeUnifiedColorMix(m_brush);
        } else if (unified != UNIFIED_NONE) {
            MakeUnifiedBase(m_brush);
            m_brush.m_unified.SetDest(kDestMono);
        }
        m_brush.SetSize(diameter, true);
        m_color = TStrokeColor(m_brush);
        m_color.m_fore = 0xFF3366CCu;
        if (type == kBrushBitmap || unified == UNIFIED_BITMAP)
            AttachBitmapTip();
        if (unified == UNIFIED_BITMAP)
            m_brush.m_unified.m_blocks[0].GetTipAt(0).SetKind(kTipBmp);
        // Watercolour mixing needs paint to mix with: full water thins it away over an empty layer.
        m_canvas = unified == UNIFIED_MIX ? TPixel32{0xFFF0E8D8u} : TPixel32{0};
        m_copy.Fill(m_canvas);
        m_engine.SetDrawType(m_brush.GetType());
        m_engine.SetTarget32(nullptr, &m_layer, &m_copy, nullptr, &m_buffer, &m_brush);
    }

    TStrokeRun Run()
    {
        m_layer.Fill(m_canvas);
        m_buffer.Clear(true, false);
        m_engine.ClearBackupRegions();
        m_engine.ClearDirty();
        CPenStroke stroke;
        stroke.SetBrush(&m_brush);
        CDirtyRegion region(kSurface, kSurface, 128);
        TStrokeRun run;
        const std::vector<TRecorded>& samples = GetRecordedStroke();
        run.latencies.reserve(samples.size());
        const auto start = CpuNow();
        for (size_t i = 0; i < samples.size(); ++i) {
            const auto eventStart = CpuNow();
            stroke.AddSample(TPenSample(samples[i].x, samples[i].y, samples[i].pressure));
            // The canvas takes each event's changed cells and starts afresh.
            region.Clear();
            TRect rect;
            m_engine.DrawStrokeIncremental(stroke, m_color, static_cast<int32_t>(i), rect, region);
            run.latencies.push_back(Seconds(eventStart));
        }
        run.seconds = Seconds(start);
        run.dabs = static_cast<int64_t>(m_engine.GetDabList(0).size());
        return run;
    }

private:
    // A 256 x 256 tip: a soft disc with rings, turned along the stroke.
    void AttachBitmapTip()
    {
        const int32_t side = 256;
        CImage32 tip(side, side);
        for (int32_t y = 0; y < side; ++y) {
            for (int32_t x = 0; x < side; ++x) {
                const double d = std::hypot(x - side / 2 + 0.5, y - side / 2 + 0.5) / (side / 2);
                const double ink = d >= 1.0 ? 0.0 : (1.0 - d) * (0.6 + 0.4 * std::cos(d * 20.0));
                const uint32_t grey = 255 - static_cast<uint32_t>(ink * 255.0);
                tip.SetPixel(x, y, TPixel32{0xFF000000u | grey << 16 | grey << 8 | grey});
            }
        }
        m_images.m_tips[0].SetSlot(tip, u"tip", 0, 0);
        m_brush.m_unified.m_blocks[0].SetImageCache(&m_images.m_tips[0]);
        m_brush.m_params.m_value[1] = 1;
    }

    TBrushImages m_images;
    CBrushEngine m_engine;
    CBrushInfo m_brush;
    TStrokeColor m_color;
    CStrokeBuffer m_buffer;
    CImageTile32 m_layer;
    CImageTile32 m_copy;
    TPixel32 m_canvas;
};

// ---- ours, through the canvas tools ----

const int32_t kToolSurface = 8000;
const double kToolDiameter = 300.0;
const int32_t kToolView = 512;

class COurToolStroke {
public:
    TStrokeRun Run()
    {
        CMangaEngine engine;
        CMangaCanvas canvas(&engine);
        canvas.ResetDocument(kToolSurface, kToolSurface, 4, 350);
        canvas.ResizeView(kToolView, kToolView);
        CBrushInfo brush;
        brush.SetTypePen();
        brush.SetSize(kToolDiameter, true);
        engine.SelectBrush(&brush);
        engine.GetBrushEnv()->SetForeColor(0xFF3366CCu);
        CMangaTools* tools = canvas.GetEdit()->GetTools();
        TStrokeRun run;
        const std::vector<TRecorded>& samples = GetRecordedStroke();
        run.latencies.reserve(samples.size());
        TPenSample sample;
        const auto start = CpuNow();
        for (size_t i = 0; i < samples.size(); ++i) {
            sample = TPenSample(samples[i].x, samples[i].y, samples[i].pressure);
            sample.m_time = static_cast<uint32_t>(i);
            const auto eventStart = CpuNow();
            tools->StrokePoint(sample, true, true);
            run.latencies.push_back(Seconds(eventStart));
        }
        run.seconds = Seconds(start);
        run.dabs = static_cast<int64_t>(canvas.GetEdit()->GetBrushEngine().GetDabList(0).size());
        const auto releaseStart = CpuNow();
        tools->StrokeEnd(sample);
        run.release = Seconds(releaseStart);
        return run;
    }
};

// ---- libmypaint ----

int64_t s_peerDabs = 0;
MyPaintSurfaceDrawDabFunction s_peerDraw = nullptr;

int CountingDrawDab(MyPaintSurface* self, float x, float y, float radius, float r, float g, float b, float opaque,
                    float hardness, float eraser, float aspect, float angle, float lockAlpha, float colorize)
{
    ++s_peerDabs;
    return s_peerDraw(self, x, y, radius, r, g, b, opaque, hardness, eraser, aspect, angle, lockAlpha, colorize);
}

class CPeerStroke {
public:
    CPeerStroke(bool soft, double diameter, int64_t dabs, double smudge = 0.0)
    {
        m_fixed = mypaint_fixed_tiled_surface_new(kSurface, kSurface);
        m_surface = mypaint_fixed_tiled_surface_interface(m_fixed);
        s_peerDraw = m_surface->draw_dab;
        m_surface->draw_dab = CountingDrawDab;
        m_brush = mypaint_brush_new();
        mypaint_brush_from_defaults(m_brush);
        const double radius = diameter / 2.0;
        const double perRadius = static_cast<double>(dabs) * radius / PathLength(GetRecordedStroke());
        mypaint_brush_set_base_value(m_brush, MYPAINT_BRUSH_SETTING_RADIUS_LOGARITHMIC,
                                     static_cast<float>(std::log(radius)));
        mypaint_brush_set_base_value(m_brush, MYPAINT_BRUSH_SETTING_HARDNESS, soft ? 0.5f : 1.0f);
        mypaint_brush_set_base_value(m_brush, MYPAINT_BRUSH_SETTING_DABS_PER_ACTUAL_RADIUS, 0.0f);
        mypaint_brush_set_base_value(m_brush, MYPAINT_BRUSH_SETTING_DABS_PER_SECOND, 0.0f);
        mypaint_brush_set_base_value(m_brush, MYPAINT_BRUSH_SETTING_DABS_PER_BASIC_RADIUS,
                                     static_cast<float>(perRadius));
        mypaint_brush_set_base_value(m_brush, MYPAINT_BRUSH_SETTING_SLOW_TRACKING, 0.0f);
        mypaint_brush_set_base_value(m_brush, MYPAINT_BRUSH_SETTING_OPAQUE, 1.0f);
        mypaint_brush_set_base_value(m_brush, MYPAINT_BRUSH_SETTING_SMUDGE, static_cast<float>(smudge));
    }
    ~CPeerStroke()
    {
        mypaint_brush_unref(m_brush);
        mypaint_surface_unref(m_surface);
    }
    CPeerStroke(const CPeerStroke&) = delete;
    CPeerStroke& operator=(const CPeerStroke&) = delete;

    TStrokeRun Run()
    {
        mypaint_brush_reset(m_brush);
        mypaint_brush_new_stroke(m_brush);
        s_peerDabs = 0;
        TStrokeRun run;
        const std::vector<TRecorded>& samples = GetRecordedStroke();
        run.latencies.reserve(samples.size());
        const auto start = CpuNow();
        for (const TRecorded& s : samples) {
            const auto eventStart = CpuNow();
            mypaint_surface_begin_atomic(m_surface);
            mypaint_brush_stroke_to(m_brush, m_surface, static_cast<float>(s.x), static_cast<float>(s.y),
                                    static_cast<float>(s.pressure), 0.0f, 0.0f, 0.001);
            MyPaintRectangle roi;
            mypaint_surface_end_atomic(m_surface, &roi);
            run.latencies.push_back(Seconds(eventStart));
        }
        run.seconds = Seconds(start);
        run.dabs = s_peerDabs;
        return run;
    }

private:
    MyPaintFixedTiledSurface* m_fixed = nullptr;
    MyPaintSurface* m_surface = nullptr;
    MyPaintBrush* m_brush = nullptr;
};

// ---- registration ----

enum TMetric { METRIC_DAB, METRIC_P50, METRIC_P99, METRIC_RELEASE, METRIC_DRAWING };

const char* MetricName(TMetric metric)
{
    return metric == METRIC_DAB ? "dab" : metric == METRIC_P50 ? "p50" : "p99";
}

double MetricSeconds(const TStrokeRun& run, TMetric metric)
{
    switch (metric) {
    case METRIC_DAB:
        return run.dabs > 0 ? run.seconds / static_cast<double>(run.dabs) : run.seconds;
    case METRIC_RELEASE:
        return run.release;
    case METRIC_DRAWING:
        return run.seconds;
    default:
        return bench_support::Percentile(run.latencies, metric == METRIC_P50 ? 0.5 : 0.99);
    }
}

// The median of the metric over runs strokes, as the one iteration's time.
template <class TStroke>
void Measure(benchmark::State& state, TStroke& stroke, TMetric metric, int runs)
{
    int64_t dabs = 0;
    for (auto _ : state) {
        std::vector<double> values;
        for (int i = 0; i < runs; ++i) {
            const TStrokeRun run = stroke.Run();
            dabs = run.dabs;
            values.push_back(MetricSeconds(run, metric));
        }
        state.SetIterationTime(bench_support::Percentile(values, 0.5));
    }
    state.counters["dabs"] = static_cast<double>(dabs);
}

// Our dab count for the case, from one stroke drawn once.
int64_t CountOurDabs(int32_t type, double diameter, int32_t unified)
{
    COurStroke stroke(type, diameter, unified);
    return stroke.Run().dabs;
}

// One brush of the bench with its peer's settings; a unified case draws at
// the one diameter given, others at every diameter.
struct TStrokeCase {
    int32_t type;
    const char* name;
    bool peerSoft;
    double peerSmudge;
    int32_t unified;
    int diameter;
};

void RegisterStrokeCases()
{
    if (GetRecordedStroke().empty()) {
        std::fprintf(stderr, "stroke_bench: the recorded stroke %s/pen_stroke_2000.csv is missing\n", QM_BENCH_DATA);
        return;
    }
    std::printf("stroke_bench: CPU-time medians; libmypaint has no bitmap tips: the stroke_bitmap and "
                "stroke_ubitmap rows compare with its plain round dab of the same diameter and spacing\n");
    const TStrokeCase cases[] = {{kBrushPen, "pen", false, 0.0, UNIFIED_NONE, 0},
                                 {kBrushAir, "air", true, 0.0, UNIFIED_NONE, 0},
                                 {kBrushWatercolor, "wc", true, 0.5, UNIFIED_NONE, 0},
                                 {kBrushBitmap, "bitmap", false, 0.0, UNIFIED_NONE, 0},
                                 {kBrushUnified, "umono", false, 0.0, UNIFIED_MONO, 0},
                                 {kBrushUnified, "umix", true, 0.5, UNIFIED_MIX, 0},
                                 {kBrushUnified, "ubitmap", false, 0.0, UNIFIED_BITMAP, 16}};
    for (const TStrokeCase& c : cases) {
        for (int diameter : {8, 16, 32, 128, 512}) {
            if (c.diameter != 0 ? diameter != c.diameter : diameter == 16)
                continue;
            const std::string base = std::string("stroke_") + c.name + "_" + std::to_string(diameter) + "_";
            const int runs = diameter >= 512 ? 3 : 5;
            for (TMetric metric : {METRIC_DAB, METRIC_P50, METRIC_P99}) {
                const std::string name = base + MetricName(metric);
                benchmark::RegisterBenchmark((name + "/vask").c_str(), [=](benchmark::State& state) {
                    COurStroke stroke(c.type, diameter, c.unified);
                    Measure(state, stroke, metric, runs);
                })->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);
                benchmark::RegisterBenchmark((name + "/libmypaint").c_str(), [=](benchmark::State& state) {
                    CPeerStroke stroke(c.peerSoft, diameter, CountOurDabs(c.type, diameter, c.unified),
                                       c.peerSmudge);
                    Measure(state, stroke, metric, runs);
                })->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);
            }
        }
    }
}

void RegisterToolStrokeCases()
{
    if (GetRecordedStroke().empty())
        return;
    const int runs = 3;
    const std::string base = "tool_stroke_300_";
    for (TMetric metric : {METRIC_P50, METRIC_P99}) {
        const std::string name = base + MetricName(metric);
        benchmark::RegisterBenchmark((name + "/vask").c_str(), [=](benchmark::State& state) {
            COurToolStroke stroke;
            Measure(state, stroke, metric, runs);
        })->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((name + "/libmypaint").c_str(), [=](benchmark::State& state) {
            COurToolStroke ours;
            CPeerStroke stroke(false, kToolDiameter, ours.Run().dabs);
            Measure(state, stroke, metric, runs);
        })->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark((base + "release/vask").c_str(), [=](benchmark::State& state) {
        COurToolStroke stroke;
        Measure(state, stroke, METRIC_RELEASE, runs);
    })->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((base + "release/drawing").c_str(), [=](benchmark::State& state) {
        COurToolStroke stroke;
        Measure(state, stroke, METRIC_DRAWING, runs);
    })->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
}

const bool s_registered = (RegisterStrokeCases(), RegisterToolStrokeCases(), true);

} // namespace
