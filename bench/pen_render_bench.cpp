// Re-rendering a pen layer from its recorded strokes against libmypaint
// drawing the same dabs.
//
// pen_area_500/<impl>/<threads>: 500 recorded strokes (40 dabs each, radii 3 to 15) on
//   a 4000 x 6000 pen layer. Ours runs the layer's full re-render in area mode
//   (every stroke regenerated, every cell rebuilt in the layer from the strokes
//   over it and copied into the working copy) until it finishes;
//   libmypaint draws the same dabs (hard, opaque, in the strokes' colours)
//   into its fixed tiled surface of the same size, in one atomic pass (on
//   one thread whatever the thread count; ours on 1 or 8).
#include "_manga/brush/brush_info.h"
#include "_manga/core/maths.h"
#include "_manga/core/parallel.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"

#include <benchmark/benchmark.h>
#include <mypaint-fixed-tiled-surface.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>

namespace {

using namespace vask;

const int32_t kWidth = 4000;
const int32_t kHeight = 6000;
const int kStrokes = 500;
const int kSamples = 40;

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct TPenScene {
    TPenScene() : m_doc(&m_env)
    {
        m_doc.SetSize(kWidth, kHeight);
        m_layer.Init(9, kWidth, kHeight, &m_doc);
        CBrushInfo brush;
        CBrushEngine engine;
        SRand(29);
        for (int i = 0; i < kStrokes; ++i) {
            brush.SetSize(3.0 + RandUnit() * 12.0, true);
            CPenStroke stroke;
            stroke.SetBrush(&brush);
            const double x = 50 + RandUnit() * (kWidth - 300);
            const double y = 50 + RandUnit() * (kHeight - 300);
            const double angle = RandUnit() * 6.283;
            for (int j = 0; j < kSamples; ++j)
                stroke.GetSamples().push_back(TPenSample(x + j * 4.0 * std::cos(angle), y + j * 4.0 * std::sin(angle), 1.0));
            TStrokeColor color;
            color.m_fore = 0xFF000000u | static_cast<uint32_t>(Rand()) << 9 | static_cast<uint32_t>(Rand() & 511);
            m_layer.GetStrokes().AddStroke(stroke, engine, color);
        }
        m_layer.GetStrokes().Prepare();
    }

    TDocEnv m_env;
    CMangaDoc m_doc;
    CMangaLayer m_layer;
};

TPenScene& Scene()
{
    static std::unique_ptr<TPenScene> scene(new TPenScene);
    return *scene;
}

void RunOurs(benchmark::State& state, int threads)
{
    const bool multi = IsMultiThread();
    const int saved = GetThreadCount();
    SetMultiThread(threads > 1);
    SetThreadCount(threads);
    TPenScene& scene = Scene();
    CStrokeList& strokes = scene.m_layer.GetStrokes();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        scene.m_layer.RerenderPen();
        bool finished = false;
        while (!finished)
            strokes.RenderStep(scene.m_layer.m_image32, *scene.m_doc.GetWorkingCopy32(), finished, 100000);
        benchmark::DoNotOptimize(scene.m_layer.m_image32.m_tiles);
        state.SetIterationTime(Seconds(start));
    }
    SetThreadCount(saved);
    SetMultiThread(multi);
}

void RunPeer(benchmark::State& state)
{
    TPenScene& scene = Scene();
    MyPaintFixedTiledSurface* fixed = mypaint_fixed_tiled_surface_new(kWidth, kHeight);
    MyPaintSurface* surface = mypaint_fixed_tiled_surface_interface(fixed);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        mypaint_surface_begin_atomic(surface);
        for (const TStrokeRecord& record : scene.m_layer.GetStrokes().m_items) {
            const uint32_t fore = record.m_color.m_fore;
            const float r = static_cast<float>((fore >> 16) & 255) / 255.0f;
            const float g = static_cast<float>((fore >> 8) & 255) / 255.0f;
            const float b = static_cast<float>(fore & 255) / 255.0f;
            for (const TDab& dab : record.m_dabs)
                mypaint_surface_draw_dab(surface, static_cast<float>(dab.m_x), static_cast<float>(dab.m_y),
                                         static_cast<float>(dab.m_radius), r, g, b, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f,
                                         0.0f, 0.0f);
        }
        MyPaintRectangle roi;
        mypaint_surface_end_atomic(surface, &roi);
        state.SetIterationTime(Seconds(start));
    }
    mypaint_surface_unref(surface);
}

const bool s_registered = [] {
    for (int threads : {1, 8}) {
        const std::string args = "/" + std::to_string(threads);
        benchmark::RegisterBenchmark(("pen_area_500/vask" + args).c_str(),
                                     [threads](benchmark::State& s) { RunOurs(s, threads); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark(("pen_area_500/libmypaint" + args).c_str(), RunPeer)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
    return true;
}();

} // namespace
