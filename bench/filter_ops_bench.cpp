// The undoable filter operations on a painted 4000 x 6000 32-bit layer, on
// 1 and 8 worker threads:
//   level/vask   DoFilterLevel, pushing its undo snapshot and refreshing the
//                layer's caches; peer Magick++ level and levelColors with the
//                same black, white, gamma and output range;
//   gauss/vask   DoFilterGauss of radius 10; peer Magick++ gaussianBlur of
//                sigma 10 (its two-dimensional kernel timed on a crop and
//                scaled to the whole picture, as in the Gaussian benchmark).
// The previews of both at zoom 0.25 in a 1920 x 1080 view, in milliseconds
// (preview_level/vask, preview_gauss/vask), have no peer.
// Every operation is undone after its timed run, untimed, so that each run
// starts from the painted layer.
#include "_manga/canvas/manga_view.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/core/parallel.h"
#include "_manga/filter/filter_blur_ops.h"
#include "_manga/filter/filter_colour_ops.h"
#include "_manga/filter/filter_previews.h"
#include "tests/support/filter_canvas.h"

#include "bench/support/painted_pixel.h"
#include "bench/support/photo_image.h"

#include <Magick++.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace vask;

const int32_t kWidth = 4000;
const int32_t kHeight = 6000;
const double kRadius = 10.0;
const TLevelParam kLevel{0.1, 0.5, 0.85, 0.05, 0.95, 1.4};

CFilterCanvas& GetCanvas()
{
    static CFilterCanvas* s_canvas = [] {
        auto* f = new CFilterCanvas(kWidth, kHeight, {{1, -1, 4}});
        bench_support::PaintTiles(f->Layer(0).m_image32);
        f->Layer(0).UpdateAll();
        f->Canvas()->ResizeView(1920, 1080);
        f->Canvas()->GetView()->GetViewTransform()->SetZoom(0.25);
        return f;
    }();
    return *s_canvas;
}

const std::vector<uint32_t>& PaintedPixels()
{
    static const std::vector<uint32_t> s_pixels = [] {
        std::vector<uint32_t> px(size_t(kWidth) * kHeight);
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x)
                px[size_t(y) * kWidth + x] = bench_support::PaintedPixelAt(x, y);
        return px;
    }();
    return s_pixels;
}

void RunApply(benchmark::State& state, const std::function<void(CMangaCanvas*)>& apply)
{
    CFilterCanvas& f = GetCanvas();
    SetThreadCount(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        apply(f.Canvas());
        state.SetIterationTime(bench_support::SecondsSince(start));
        f.Canvas()->Undo();
    }
    SetThreadCount(0);
}

void RunPreview(benchmark::State& state, const std::function<void(CMangaCanvas*)>& preview)
{
    CFilterCanvas& f = GetCanvas();
    SetThreadCount(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        preview(f.Canvas());
        state.SetIterationTime(bench_support::SecondsSince(start));
    }
    EndFilterPreview(f.Canvas());
    SetThreadCount(0);
}

Magick::Image LoadMagick(int32_t w, int32_t h)
{
    std::vector<uint32_t> px(size_t(w) * h);
    for (int32_t y = 0; y < h; ++y)
        std::copy_n(&PaintedPixels()[size_t(y) * kWidth], w, &px[size_t(y) * w]);
    Magick::Image image;
    image.read(size_t(w), size_t(h), "BGRA", Magick::CharPixel, px.data());
    return image;
}

void LevelMagick(benchmark::State& state)
{
    Magick::ResourceLimits::thread(size_t(state.range(0)));
    const Magick::Image image = LoadMagick(kWidth, kHeight);
    using MagickCore::Quantum;
    const double range = QuantumRange;
    for (auto _ : state) {
        Magick::Image work(image);
        work.modifyImage();
        const auto start = std::chrono::steady_clock::now();
        work.level(kLevel.m_inputBlack * range, kLevel.m_inputWhite * range, kLevel.m_gamma);
        work.levelColors(Magick::ColorGray(kLevel.m_outputBlack), Magick::ColorGray(kLevel.m_outputWhite));
        state.SetIterationTime(bench_support::SecondsSince(start));
    }
}

void GaussMagick(benchmark::State& state)
{
    Magick::ResourceLimits::thread(size_t(state.range(0)));
    // A crop that keeps one run near a second or two, timed and scaled.
    const double taps = std::pow(2 * std::ceil(3 * kRadius) + 1, 2);
    const int32_t side = std::clamp(int32_t(std::sqrt(2e8 / taps)) & ~63, 256, kWidth);
    const Magick::Image image = LoadMagick(side, side);
    const double scale = double(kWidth) * kHeight / (double(side) * side);
    for (auto _ : state) {
        Magick::Image work(image);
        work.modifyImage();
        const auto start = std::chrono::steady_clock::now();
        work.gaussianBlur(std::ceil(3 * kRadius), kRadius);
        state.SetIterationTime(bench_support::SecondsSince(start) * scale);
    }
    state.counters["crop"] = side;
}

void Register(const char* name, const std::function<void(benchmark::State&)>& run)
{
    benchmark::RegisterBenchmark(name, run)
        ->Arg(1)
        ->Arg(8)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(3);
}

const bool s_registered = [] {
    Magick::InitializeMagick(nullptr);
    Register("level/vask", [](benchmark::State& s) {
        RunApply(s, [](CMangaCanvas* c) { DoFilterLevel(c, kLevel, nullptr); });
    });
    Register("level/magick", LevelMagick);
    Register("gauss/vask", [](benchmark::State& s) {
        RunApply(s, [](CMangaCanvas* c) { DoFilterGauss(c, kRadius, nullptr); });
    });
    Register("gauss/magick", GaussMagick);
    Register("preview_level/vask", [](benchmark::State& s) {
        RunPreview(s, [](CMangaCanvas* c) { PreviewFilterLevel(c, kLevel); });
    });
    Register("preview_gauss/vask", [](benchmark::State& s) {
        RunPreview(s, [](CMangaCanvas* c) { PreviewFilterGauss(c, kRadius); });
    });
    return true;
}();

} // namespace
