// Gaussian blur of 4096 x 4096 images beside libvips (vips_gaussblur) and
// ImageMagick (Magick::Image::gaussianBlur) on the same pixels:
// - gauss32_photo: FilterGauss32 on an opaque photo-like tiled layer;
// - gauss32_strokes: FilterGauss32 on a layer of strokes over transparency;
// - gauss8_mask: FilterGauss8 on an 8-bit mask.
// The argument is sigma x 10 (1, 4, 8.9, 9, 30, 100). Below sigma 9 our blur
// runs on the calling thread, so both peers are limited to one thread; from
// sigma 9 everyone runs at the default thread count.
//
// vips blurs the four bands independently (no alpha weighting) at its
// default integer precision. ImageMagick's gaussianBlur convolves with a
// two-dimensional kernel (radius ceil(3 sigma)), far too slow for the whole
// image at large sigma: it runs on a square crop of the same pixels and its
// time is scaled up by the ratio of the areas.
#include "_manga/core/parallel.h"
#include "_manga/kernel/gauss_blur.h"
#include "_manga/kernel/gauss_blur_grey.h"
#include "_manga/image/image_tile.h"

#include "bench/support/photo_image.h"
#include "bench/support/vips_run.h"

#include <Magick++.h>
#include <benchmark/benchmark.h>
#include <vips/vips.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace vask;

const int32_t kSize = 4096;
const int kSigmaTenths[] = {10, 40, 89, 90, 300, 1000};

enum TSource { SOURCE_PHOTO, SOURCE_STROKES, SOURCE_MASK };

// Thick strokes of a few colours over transparency; most of the layer stays empty.
std::vector<uint32_t> MakeStrokes()
{
    std::vector<uint32_t> px(size_t(kSize) * kSize, 0);
    std::mt19937 rng(9);
    for (int stroke = 0; stroke < 60; ++stroke) {
        double x = rng() % kSize, y = rng() % kSize;
        const double angle = (rng() % 628) / 100.0;
        const uint32_t colour = 0xFF000000u | (rng() & 0xFFFFFF);
        const int radius = 4 + rng() % 20;
        for (int step = 0; step < 600; ++step, x += 2 * std::cos(angle), y += 2 * std::sin(angle))
            for (int dy = -radius; dy <= radius; ++dy)
                for (int dx = -radius; dx <= radius; ++dx) {
                    const int px0 = int(x) + dx, py0 = int(y) + dy;
                    if (dx * dx + dy * dy <= radius * radius && px0 >= 0 && py0 >= 0 && px0 < kSize && py0 < kSize)
                        px[size_t(py0) * kSize + px0] = colour;
                }
    }
    return px;
}

// Soft-edged blobs of selection.
std::vector<uint8_t> MakeMask()
{
    std::vector<uint8_t> px(size_t(kSize) * kSize, 0);
    std::mt19937 rng(3);
    for (int blob = 0; blob < 40; ++blob) {
        const int cx = rng() % kSize, cy = rng() % kSize, radius = 50 + rng() % 400;
        for (int y = std::max(cy - radius, 0); y < std::min(cy + radius, kSize); ++y)
            for (int x = std::max(cx - radius, 0); x < std::min(cx + radius, kSize); ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius)
                    px[size_t(y) * kSize + x] = uint8_t(std::min(255, px[size_t(y) * kSize + x] + 160));
    }
    return px;
}

const std::vector<uint32_t>& Colour(TSource source)
{
    static const std::vector<uint32_t> s_photo = bench_support::MakePhotoPixels(kSize);
    static const std::vector<uint32_t> s_strokes = MakeStrokes();
    return source == SOURCE_PHOTO ? s_photo : s_strokes;
}

const std::vector<uint8_t>& Mask()
{
    static const std::vector<uint8_t> s_mask = MakeMask();
    return s_mask;
}

double Sigma(const benchmark::State& state)
{
    return state.range(0) / 10.0;
}

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool IsExact(double sigma)
{
    return sigma < 9.0;
}

template <class TTiled, class TPixel, class TBlur>
void TimeOurs(benchmark::State& state, const TPixel* pixels, TBlur blur)
{
    TTiled original(kSize, kSize);
    bench_support::LoadTiledRows(original, pixels);
    for (auto _ : state) {
        TTiled image(original);
        TFilterContext ctx;
        ctx.InitWhole(image, nullptr);
        const auto start = std::chrono::steady_clock::now();
        blur(&ctx, image, Sigma(state));
        state.SetIterationTime(Seconds(start));
    }
}

void RunOurs(benchmark::State& state, TSource source)
{
    const bool wasMultiThread = IsMultiThread();
    SetMultiThread(!IsExact(Sigma(state)));
    if (source == SOURCE_MASK)
        TimeOurs<CImageTile8>(state, reinterpret_cast<const TPixel8*>(Mask().data()), FilterGauss8);
    else
        TimeOurs<CImageTile32>(state, reinterpret_cast<const TPixel32*>(Colour(source).data()), FilterGauss32);
    SetMultiThread(wasMultiThread);
}

void RunVips(benchmark::State& state, TSource source)
{
    const double sigma = Sigma(state);
    vips_concurrency_set(IsExact(sigma) ? 1 : 0);
    const void* data = source == SOURCE_MASK ? static_cast<const void*>(Mask().data())
                                             : static_cast<const void*>(Colour(source).data());
    const int bands = source == SOURCE_MASK ? 1 : 4;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const auto blur = [sigma](VipsImage* in, VipsImage** out) { return vips_gaussblur(in, out, sigma, nullptr); };
        if (!bench_support::RunVipsInMemory(state, data, kSize, kSize, bands, blur))
            break;
        state.SetIterationTime(Seconds(start));
    }
}

// A crop side that keeps one blur of the two-dimensional kernel near a
// second or two; at least a few kernel widths.
int32_t MagickCrop(double sigma)
{
    const double radius = std::ceil(3 * sigma);
    const double taps = (2 * radius + 1) * (2 * radius + 1);
    const double side = std::sqrt(2e8 / taps);
    return std::clamp(int32_t(side) & ~63, 256, kSize);
}

void RunMagick(benchmark::State& state, TSource source)
{
    const double sigma = Sigma(state);
    Magick::ResourceLimits::thread(IsExact(sigma) ? 1 : std::max(1, GetCpuThreadCount()));
    const int32_t crop = MagickCrop(sigma);
    Magick::Image image;
    if (source == SOURCE_MASK) {
        std::vector<uint8_t> px(size_t(crop) * crop);
        for (int32_t y = 0; y < crop; ++y)
            std::memcpy(&px[size_t(y) * crop], &Mask()[size_t(y) * kSize], size_t(crop));
        image.read(size_t(crop), size_t(crop), "I", Magick::CharPixel, px.data());
    } else {
        std::vector<uint32_t> px(size_t(crop) * crop);
        for (int32_t y = 0; y < crop; ++y)
            std::memcpy(&px[size_t(y) * crop], &Colour(source)[size_t(y) * kSize], size_t(crop) * 4);
        image.read(size_t(crop), size_t(crop), "BGRA", Magick::CharPixel, px.data());
    }
    const double scale = double(kSize) * kSize / (double(crop) * crop);
    for (auto _ : state) {
        Magick::Image work(image);
        const auto start = std::chrono::steady_clock::now();
        work.gaussianBlur(std::ceil(3 * sigma), sigma);
        state.SetIterationTime(Seconds(start) * scale);
    }
    state.counters["crop"] = crop;
}

// Every implementation times its own blur (our copy of the layer and the
// peers' set-up stay outside), three runs each.
void Register(const std::string& name, void (*run)(benchmark::State&, TSource), TSource source)
{
    for (int tenths : kSigmaTenths)
        benchmark::RegisterBenchmark(name.c_str(), [run, source](benchmark::State& s) { run(s, source); })
            ->Arg(tenths)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(3);
}

void Register(const char* name, TSource source)
{
    Register(std::string(name) + "/vask", RunOurs, source);
    Register(std::string(name) + "/vips", RunVips, source);
    Register(std::string(name) + "/magick", RunMagick, source);
}

const bool s_registered = [] {
    VIPS_INIT("gauss_bench");
    vips_cache_set_max(0);
    Magick::InitializeMagick(nullptr);
    Register("gauss32_photo", SOURCE_PHOTO);
    Register("gauss32_strokes", SOURCE_STROKES);
    Register("gauss8_mask", SOURCE_MASK);
    return true;
}();

} // namespace
