// Whole-layer edits through the canvas, as the window's commands run them,
// on 1 and 8 worker threads (milliseconds):
//   fill, clear, flip   FillSelected, ClearSelected and Mirror of a painted
//                       4961 x 7323 32-bit layer (145 MB) with no selection;
//   gauss               DoFilterGauss of radius 50 of a painted 3840 x 2160
//                       layer;
// each as <edit>/vask, <edit>_undo/vask and <edit>_redo/vask (the edit, its
// undo, the redo after that undo). Peer in the same run: memcpy of the
// layer's bytes (<edit>*/memcpy), the least any of them can cost. The blur
// has a second peer, gauss50/kernel: FilterGauss32 of radius 50 alone on the
// same layer, without the undo capture and the caches around it.
// Every timed step is followed, untimed, by what brings the layer back to
// the painted picture.
#include "_manga/core/parallel.h"
#include "_manga/edit/fill_clear_ops.h"
#include "_manga/edit/layer_flip_ops.h"
#include "_manga/filter/filter_blur_ops.h"
#include "_manga/kernel/filter_context.h"
#include "_manga/kernel/gauss_blur.h"
#include "tests/support/filter_canvas.h"

#include "bench/support/painted_pixel.h"
#include "bench/support/photo_image.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace vask;

const int32_t kA4Width = 4961;
const int32_t kA4Height = 7323;
const int32_t kBlurWidth = 3840;
const int32_t kBlurHeight = 2160;
const double kBlurRadius = 50.0;
const int kIterations = 4;

enum TStep { STEP_EDIT, STEP_UNDO, STEP_REDO };

typedef std::function<void(CMangaCanvas*)> TEdit;

CFilterCanvas* MakeCanvas(int32_t width, int32_t height)
{
    auto* f = new CFilterCanvas(width, height, {{1, -1, 4}});
    bench_support::PaintTiles(f->Layer(0).m_image32);
    f->Layer(0).UpdateAll();
    f->Canvas()->ResizeView(1920, 1080);
    return f;
}

CFilterCanvas& A4Canvas()
{
    static CFilterCanvas* s_canvas = MakeCanvas(kA4Width, kA4Height);
    return *s_canvas;
}

CFilterCanvas& BlurCanvas()
{
    static CFilterCanvas* s_canvas = MakeCanvas(kBlurWidth, kBlurHeight);
    return *s_canvas;
}

// One timed step of the edit; the canvas is back at the painted layer after
// each iteration.
void RunVask(benchmark::State& state, CFilterCanvas& f, const TEdit& edit, TStep step)
{
    SetThreadCount(static_cast<int>(state.range(0)));
    CMangaCanvas* canvas = f.Canvas();
    for (auto _ : state) {
        if (step == STEP_EDIT) {
            const auto start = std::chrono::steady_clock::now();
            edit(canvas);
            state.SetIterationTime(bench_support::SecondsSince(start));
            canvas->Undo();
            continue;
        }
        edit(canvas);
        if (step == STEP_REDO)
            canvas->Undo();
        const auto start = std::chrono::steady_clock::now();
        if (step == STEP_UNDO)
            canvas->Undo();
        else
            canvas->Redo();
        state.SetIterationTime(bench_support::SecondsSince(start));
        if (step == STEP_REDO)
            canvas->Undo();
    }
    SetThreadCount(0);
}

void RunMemcpy(benchmark::State& state, int32_t width, int32_t height)
{
    const size_t bytes = size_t(width) * size_t(height) * 4;
    std::vector<uint8_t> from(bytes, 0x5A);
    std::vector<uint8_t> to(bytes, 0);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        state.SetIterationTime(bench_support::SecondsSince(start));
    }
}

void RunKernel(benchmark::State& state)
{
    SetThreadCount(static_cast<int>(state.range(0)));
    const CImageTile32& painted = BlurCanvas().Layer(0).m_image32;
    for (auto _ : state) {
        CImageTile32 image(painted);
        TFilterContext ctx;
        ctx.InitWhole(image, nullptr);
        const auto start = std::chrono::steady_clock::now();
        FilterGauss32(&ctx, image, kBlurRadius);
        state.SetIterationTime(bench_support::SecondsSince(start));
    }
    SetThreadCount(0);
}

void Register(const std::string& name, const std::function<void(benchmark::State&)>& run)
{
    benchmark::RegisterBenchmark(name.c_str(), run)
        ->Arg(1)
        ->Arg(8)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(kIterations);
}

void RegisterEdit(const std::string& name, bool blur, const TEdit& edit)
{
    const char* suffixes[] = {"", "_undo", "_redo"};
    const TStep steps[] = {STEP_EDIT, STEP_UNDO, STEP_REDO};
    const int32_t width = blur ? kBlurWidth : kA4Width;
    const int32_t height = blur ? kBlurHeight : kA4Height;
    for (int i = 0; i < 3; ++i) {
        const std::string base = name + suffixes[i];
        const TStep step = steps[i];
        Register(base + "/vask", [=](benchmark::State& s) {
            RunVask(s, blur ? BlurCanvas() : A4Canvas(), edit, step);
        });
        Register(base + "/memcpy", [=](benchmark::State& s) { RunMemcpy(s, width, height); });
        if (blur && step == STEP_EDIT)
            Register(base + "/kernel", RunKernel);
    }
}

const bool s_registered = [] {
    RegisterEdit("layer_fill", false, [](CMangaCanvas* c) { FillSelected(c->GetEdit(), 0xFF3060A0u); });
    RegisterEdit("layer_clear", false, [](CMangaCanvas* c) { ClearSelected(c->GetEdit()); });
    RegisterEdit("layer_flip", false, [](CMangaCanvas* c) { Mirror(c->GetEdit()); });
    RegisterEdit("gauss50", true, [](CMangaCanvas* c) { DoFilterGauss(c, kBlurRadius, nullptr); });
    return true;
}();

} // namespace
