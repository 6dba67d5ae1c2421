// Mask grow and shrink passes of a 4000 x 6000 selection of brush-like
// strokes beside libvips vips_morph with the same element:
// - shrink_square8_t<n>/<r>: MaskShrinkSquare of the 8-bit selection against
//   an erosion with a (2r+1) x (2r+1) square of 255;
// - grow_round1_t<n>/<r>, shrink_round1_t<n>/<r>: MaskGrowRound and
//   MaskShrinkRound of the 1-bit selection against a dilation and an
//   erosion with the disc of GetDiscSpans (255 inside, 128 "don't care"
//   outside) on the same pixels as 0 / 255 bytes.
// n is the thread count of both sides (1 or 8). The machine is shared, so
// each figure is the median of five timed runs (wall clock, one copy of the
// input per run, the copy not timed).
#include "_manga/core/parallel.h"
#include "_manga/edit/mask_passes.h"
#include "_manga/image/image_tile.h"
#include "_manga/raster/disc.h"

#include "bench/support/percentile.h"
#include "bench/support/photo_image.h"
#include "bench/support/vips_run.h"

#include <benchmark/benchmark.h>
#include <vips/vips.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace vask;

const int32_t kWidth = 4000;
const int32_t kHeight = 6000;
const int kRepeats = 5;

// Strokes of soft-edged round dabs along random walks.
std::vector<uint8_t> MakeStrokes()
{
    std::vector<uint8_t> px(size_t(kWidth) * kHeight, 0);
    std::mt19937 rng(5);
    for (int stroke = 0; stroke < 260; ++stroke) {
        double x = rng() % kWidth;
        double y = rng() % kHeight;
        double angle = (rng() % 628) / 100.0;
        const double radius = 4 + rng() % 28;
        for (int step = 0; step < 120; ++step) {
            angle += ((rng() % 100) - 50) / 400.0;
            x += std::cos(angle) * radius * 0.5;
            y += std::sin(angle) * radius * 0.5;
            const int r = int(radius) + 1;
            for (int py = std::max(int(y) - r, 0); py <= std::min(int(y) + r, kHeight - 1); ++py)
                for (int qx = std::max(int(x) - r, 0); qx <= std::min(int(x) + r, kWidth - 1); ++qx) {
                    const double d = std::hypot(qx - x, py - y);
                    uint8_t& p = px[size_t(py) * kWidth + qx];
                    p = uint8_t(std::max<double>(p, std::clamp((radius - d) * 128.0, 0.0, 255.0)));
                }
        }
    }
    return px;
}

const std::vector<uint8_t>& Strokes()
{
    static const std::vector<uint8_t> s_px = MakeStrokes();
    return s_px;
}

// The 1-bit selection as bytes 0 / 255 (what vips reads) and as bits.
const std::vector<uint8_t>& Strokes1()
{
    static const std::vector<uint8_t> s_px = [] {
        std::vector<uint8_t> px(Strokes());
        for (uint8_t& p : px)
            p = p >= 128 ? 255 : 0;
        return px;
    }();
    return s_px;
}

void LoadMask(CImageTile8& mask)
{
    bench_support::LoadTiledRows(mask, reinterpret_cast<const TPixel8*>(Strokes().data()));
    mask.Optimize();
}

void LoadMask(CImageTile1& mask)
{
    const std::vector<uint8_t>& px = Strokes1();
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x)
            if (px[size_t(y) * kWidth + x] != 0)
                mask.SetPixel(x, y, TPixel1{1});
    mask.Optimize();
}

template <class TTile>
const TTile& Original()
{
    static const TTile* s_mask = [] {
        auto* mask = new TTile(kWidth, kHeight);
        LoadMask(*mask);
        return mask;
    }();
    return *s_mask;
}

template <class TTile>
void TimeOurs(benchmark::State& state, int threads, std::function<void(TTile&, int32_t)> run)
{
    const int32_t r = int32_t(state.range(0));
    const TTile& original = Original<TTile>();
    SetMultiThread(threads > 1);
    SetThreadCount(threads);
    for (auto _ : state) {
        std::vector<double> times;
        for (int k = 0; k < kRepeats; ++k) {
            TTile mask(original);
            const auto start = std::chrono::steady_clock::now();
            run(mask, r);
            times.push_back(bench_support::SecondsSince(start));
        }
        state.SetIterationTime(bench_support::Percentile(times, 0.5));
    }
}

// The square of 255, or the disc of 255 in a square of "don't care".
VipsImage* MakeElement(int32_t r, bool disc)
{
    const int w = 2 * r + 1;
    VipsImage* mask = vips_image_new_matrix(w, w);
    for (int y = 0; y < w; ++y)
        for (int x = 0; x < w; ++x)
            *VIPS_MATRIX(mask, x, y) = disc ? 128 : 255;
    if (disc) {
        TDiscSpans spans;
        GetDiscSpans(spans, r);
        for (size_t k = 0; k < spans.size(); k += 2)
            for (int dx = spans[k].first; dx <= spans[k + 1].first; ++dx)
                *VIPS_MATRIX(mask, dx + r, spans[k].second + r) = 255;
    }
    return mask;
}

void TimeVips(benchmark::State& state, int threads, const std::vector<uint8_t>& px, bool disc,
              VipsOperationMorphology op)
{
    const int32_t r = int32_t(state.range(0));
    VipsImage* element = MakeElement(r, disc);
    vips_concurrency_set(threads);
    for (auto _ : state) {
        std::vector<double> times;
        double spent = 0;
        for (int k = 0; k < kRepeats && spent < 30.0; ++k) {
            const auto start = std::chrono::steady_clock::now();
            const auto morph = [&](VipsImage* in, VipsImage** out) { return vips_morph(in, out, element, op, nullptr); };
            if (!bench_support::RunVipsInMemory(state, px.data(), kWidth, kHeight, 1, morph))
                break;
            times.push_back(bench_support::SecondsSince(start));
            spent += times.back();
        }
        state.SetIterationTime(bench_support::Percentile(times, 0.5));
    }
    g_object_unref(element);
}

void Register(const std::string& name, const std::function<void(benchmark::State&)>& run)
{
    for (int64_t r : {10, 100})
        benchmark::RegisterBenchmark(name.c_str(), run)
            ->Arg(r)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1);
}

const bool s_registered = [] {
    VIPS_INIT("mask_pass_bench");
    vips_cache_set_max(0);
    for (const int threads : {1, 8}) {
        const std::string t = "_t" + std::to_string(threads);
        Register("shrink_square8" + t + "/vask", [threads](benchmark::State& s) {
            TimeOurs<CImageTile8>(s, threads, [](CImageTile8& m, int32_t r) { MaskShrinkSquare(m, r, nullptr); });
        });
        Register("shrink_square8" + t + "/vips", [threads](benchmark::State& s) {
            TimeVips(s, threads, Strokes(), false, VIPS_OPERATION_MORPHOLOGY_ERODE);
        });
        Register("grow_round1" + t + "/vask", [threads](benchmark::State& s) {
            TimeOurs<CImageTile1>(s, threads, [](CImageTile1& m, int32_t r) { MaskGrowRound(m, r, nullptr); });
        });
        Register("grow_round1" + t + "/vips", [threads](benchmark::State& s) {
            TimeVips(s, threads, Strokes1(), true, VIPS_OPERATION_MORPHOLOGY_DILATE);
        });
        Register("shrink_round1" + t + "/vask", [threads](benchmark::State& s) {
            TimeOurs<CImageTile1>(s, threads, [](CImageTile1& m, int32_t r) { MaskShrinkRound(m, r, nullptr); });
        });
        Register("shrink_round1" + t + "/vips", [threads](benchmark::State& s) {
            TimeVips(s, threads, Strokes1(), true, VIPS_OPERATION_MORPHOLOGY_ERODE);
        });
    }
    return true;
}();

} // namespace
