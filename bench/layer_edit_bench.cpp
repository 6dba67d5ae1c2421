// Whole-layer edits through the canvas, as the window's commands run them,
// on 1 and 8 worker threads (milliseconds):
//   fill, clear, flip   FillSelected, ClearSelected and Mirror (the layer
//                       menu's flip) of the painted and selected top 32-bit
//                       layer (145 MB) of the comic page: 4961 x 7323, 20
//                       layers, the 19 under it painted on every tile; no
//                       selection;
//   gauss               DoFilterGauss of radius 50 of a painted 3840 x 2160
//                       layer;
// each as <edit>/vask, <edit>_undo/vask and <edit>_redo/vask (the edit, its
// undo, the redo after that undo). Peer in the same run: memcpy of the
// layer's bytes (<edit>*/memcpy), the least any of them can cost. The blur
// has a second peer, gauss50/kernel: FilterGauss32 of radius 50 alone on the
// same layer, without the undo capture and the caches around it.
// Every timed step is followed, untimed, by what brings the layer back to
// the painted picture.
//
// layer_flip_first/vask is the first flip of a process, as a painter meets
// it: each of its 3 repetitions builds the page in a fresh process of this
// program (QM_LAYER_EDIT_BENCH_CHILD=<threads>) and times its one Mirror
// there; the faults counter is that flip's minor page faults. The median is
// the figure.
#include "_manga/core/parallel.h"
#include "_manga/edit/fill_clear_ops.h"
#include "_manga/edit/layer_flip_ops.h"
#include "_manga/filter/filter_blur_ops.h"
#include "_manga/kernel/filter_context.h"
#include "_manga/kernel/gauss_blur.h"
#include "tests/support/filter_canvas.h"

#include "bench/support/page_layers.h"
#include "bench/support/painted_pixel.h"
#include "bench/support/photo_image.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace vask;

const int32_t kBlurWidth = 3840;
const int32_t kBlurHeight = 2160;
const double kBlurRadius = 50.0;
const int kIterations = 4;
const int kFreshProcesses = 3;
const char* const kChildVariable = "QM_LAYER_EDIT_BENCH_CHILD";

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

// The comic page with its top layer painted, then selected as a click in
// the layer panel selects it.
CFilterCanvas* MakePage()
{
    auto* f = new CFilterCanvas(bench_support::kPageWidth, bench_support::kPageHeight, {{1, -1, 4}});
    bench_support::BuildPage(*f->Doc(), bench_support::PAGE_DENSE);
    const int32_t top = f->Doc()->GetCurrentIndex();
    bench_support::PaintTiles(f->Layer(top).m_image32);
    f->Layer(top).UpdateAll();
    f->Doc()->SetCurrentLayer(top);
    f->Canvas()->ResizeView(1920, 1080);
    return f;
}

CFilterCanvas& PageCanvas()
{
    static CFilterCanvas* s_canvas = MakePage();
    return *s_canvas;
}

void Flip(CMangaCanvas* canvas)
{
    Mirror(canvas->GetEdit());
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

// The child of RunFirstFlip: builds the page, prints the milliseconds and
// the minor page faults of one flip and ends the process before any
// benchmark runs.
void RunChildFlip(const char* request)
{
    SetThreadCount(std::atoi(request));
    CFilterCanvas& page = PageCanvas();
    rusage before;
    getrusage(RUSAGE_SELF, &before);
    const auto start = std::chrono::steady_clock::now();
    Flip(page.Canvas());
    const double seconds = bench_support::SecondsSince(start);
    rusage after;
    getrusage(RUSAGE_SELF, &after);
    std::printf("%.6f %ld\n", seconds, after.ru_minflt - before.ru_minflt);
    std::fflush(stdout);
    std::_Exit(0);
}

void RunFirstFlip(benchmark::State& state)
{
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (length <= 0) {
        state.SkipWithError("the program's own path cannot be read");
        return;
    }
    self[length] = 0;
    const std::string command =
        std::string(kChildVariable) + "=" + std::to_string(state.range(0)) + " '" + self + "'";
    for (auto _ : state) {
        FILE* child = popen(command.c_str(), "r");
        double seconds = -1;
        long faults = 0;
        if (child == nullptr || std::fscanf(child, "%lf %ld", &seconds, &faults) != 2 || seconds < 0) {
            if (child != nullptr)
                pclose(child);
            state.SkipWithError("the fresh process gave no figure");
            return;
        }
        pclose(child);
        state.SetIterationTime(seconds);
        state.counters["faults"] = double(faults);
    }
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
    const int32_t width = blur ? kBlurWidth : bench_support::kPageWidth;
    const int32_t height = blur ? kBlurHeight : bench_support::kPageHeight;
    for (int i = 0; i < 3; ++i) {
        const std::string base = name + suffixes[i];
        const TStep step = steps[i];
        Register(base + "/vask", [=](benchmark::State& s) {
            RunVask(s, blur ? BlurCanvas() : PageCanvas(), edit, step);
        });
        Register(base + "/memcpy", [=](benchmark::State& s) { RunMemcpy(s, width, height); });
        if (blur && step == STEP_EDIT)
            Register(base + "/kernel", RunKernel);
    }
}

const bool s_registered = [] {
    if (const char* request = std::getenv(kChildVariable))
        RunChildFlip(request);
    // First, while this process holds no page of its own.
    benchmark::RegisterBenchmark("layer_flip_first/vask", RunFirstFlip)
        ->Arg(1)
        ->Arg(8)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(kFreshProcesses)
        ->ReportAggregatesOnly(true);
    RegisterEdit("layer_fill", false, [](CMangaCanvas* c) { FillSelected(c->GetEdit(), 0xFF3060A0u); });
    RegisterEdit("layer_clear", false, [](CMangaCanvas* c) { ClearSelected(c->GetEdit()); });
    RegisterEdit("layer_flip", false, Flip);
    RegisterEdit("gauss50", true, [](CMangaCanvas* c) { DoFilterGauss(c, kBlurRadius, nullptr); });
    return true;
}();

} // namespace
