// Scaling and turning a painted 4000 x 6000 32-bit layer bitmap, beside
// libvips and pixman.
//
// scale_<factor>/<impl>/<threads>: the layer's scaling kernel (the bitmap
//   resized to the scaled size and filled from the old pixels by area
//   average; an integer enlargement runs as nearest pixel), serially
//   (ScaleBitmap) or per destination tile on 8 threads (ScaleBitmapMT),
//   against vips_resize of the same picture (its default kernel), written
//   to memory, with its concurrency set to the thread count.
// rotate_0.5/<impl>: the layer's rotation kernel (RotateScale, bilinear)
//   into the rotated bounds grown by 4, against pixman's bilinear
//   transformed composite of the same picture into a new image of that
//   size. Both single-threaded.
#include "_manga/core/parallel.h"
#include "_manga/core/rect.h"
#include "_manga/layer/layer_rotate.h"
#include "_manga/layer/layer_scale.h"
#include "_manga/resample/resize.h"
#include "bench/support/vips_run.h"
#include "support/painted_pixel.h"

#include <benchmark/benchmark.h>
#include <pixman.h>
#include <vips/vips.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace vask;

// At four bytes a pixel, one flat copy of the picture takes 4000 x 6000 x 4 = 96,000,000 bytes.
const int32_t kWidth = 4000;
const int32_t kHeight = 6000;
// In radians, as std::cos and std::sin take it below. The registered names spell out 0.5 as text,
// so they have to be changed along with this value.
const double kAngle = 0.5;

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Painted on the first call and then shared by the runs. Callers fetch it before their loops, so
// the painting never falls into a timed interval.
const CImageTile32& Layer()
{
    static std::unique_ptr<CImageTile32> image;
    if (!image) {
        image.reset(new CImageTile32(kWidth, kHeight));
        bench_support::PaintTiles(*image);
    }
    return *image;
}

// The same picture as plain rows without padding, pixel (x, y) at y * 4000 + x, for the libraries
// that read flat memory. The vector must not be resized once filled, because pixman keeps a
// pointer into it while it runs.
std::vector<uint32_t>& Pixels()
{
    static std::vector<uint32_t> pixels;
    if (pixels.empty()) {
        pixels.resize(static_cast<size_t>(kWidth) * kHeight);
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x)
                pixels[static_cast<size_t>(y) * kWidth + x] = bench_support::PaintedPixelAt(x, y);
    }
    return pixels;
}

// Rounds instead of truncating, so a product that lands just under a whole number does not lose a
// pixel: 4000 x 0.37 gives 1480.
int32_t Scaled(int32_t size, double factor)
{
    return static_cast<int32_t>(std::round(size * factor));
}

void ScaleOurs(benchmark::State& state, double factor, int threads)
{
    // The threading settings outlive this run, so they are read here and put back after the loop
    // for the benchmarks that follow.
    const bool multi = IsMultiThread();
    const int saved = GetThreadCount();
    SetMultiThread(threads > 1);
    SetThreadCount(threads);
    const CImageTile32& source = Layer();
    const TRect rect = source.GetTileBounds();
    CImageTile32 target(0, 0);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        target.Resize(Scaled(kWidth, factor), Scaled(kHeight, factor));
        if (threads > 1)
            ScaleBitmapMT(target, source, rect, RESIZE_AREA, nullptr);
        else
            ScaleBitmap(target, source, rect, RESIZE_AREA, nullptr);
        benchmark::DoNotOptimize(target.m_tiles);
        state.SetIterationTime(Seconds(start));
        // Emptied after the time is recorded, so that this stays unmeasured and each iteration
        // pays for its own Resize from an empty target.
        target.Resize(0, 0);
    }
    SetThreadCount(saved);
    SetMultiThread(multi);
}

void ScaleVips(benchmark::State& state, double factor, int threads)
{
    // This setting is process-wide and stays in force afterwards, so each run sets it before its
    // loop.
    vips_concurrency_set(threads);
    std::vector<uint32_t>& pixels = Pixels();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // vips_resize mostly sets up the operation; the pixels are computed when the result is
        // written out. The closing nullptr ends the option list, which leaves the default kernel.
        const auto resize = [factor](VipsImage* in, VipsImage** out) { return vips_resize(in, out, factor, nullptr); };
        if (!bench_support::RunVipsInMemory(state, pixels.data(), kWidth, kHeight, 4, resize))
            break;
        state.SetIterationTime(Seconds(start));
    }
}

// Gives both rotation runs the same target size. The bounding box of 4000 x 6000 turned by 0.5 is
// about 6386.9 x 7183.2, so adding 4 and dropping the fraction gives 6390 x 7187.
void RotatedSize(int32_t& w, int32_t& h)
{
    double rw = 0;
    double rh = 0;
    GetRotatedBoundsSize(TRect(kWidth, kHeight), kAngle, rw, rh);
    w = static_cast<int32_t>(rw + 4.0);
    h = static_cast<int32_t>(rh + 4.0);
}

void RotateOurs(benchmark::State& state)
{
    const CImageTile32& source = Layer();
    int32_t w = 0;
    int32_t h = 0;
    RotatedSize(w, h);
    CImageTile32 target(0, 0);
    const double factors[2] = {1.0, 1.0};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        target.Resize(w, h);
        RotateScale(TRotateParam<CImageTile32>{&target, &source, kAngle, 1.0, RESIZE_BILINEAR, factors, 0, 0, w, h,
                                               kWidth * 0.5, kHeight * 0.5, 0.0, 0.0, nullptr});
        benchmark::DoNotOptimize(target.m_tiles);
        state.SetIterationTime(Seconds(start));
        target.Resize(0, 0);
    }
}

// pixman maps destination to source: source centre + R(angle) x
// (destination - destination centre), the same mapping as ours.
void RotatePixman(benchmark::State& state)
{
    std::vector<uint32_t>& pixels = Pixels();
    int32_t w = 0;
    int32_t h = 0;
    RotatedSize(w, h);
    // pixman uses this memory in place, without copying or owning it. The stride is in bytes,
    // hence kWidth * 4.
    pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, pixels.data(), kWidth * 4);
    pixman_f_transform f;
    // Each later call is applied after the ones before it, so the order matters: destination
    // centre to the origin, turn, then origin to source centre. Destination (3195, 3593) becomes
    // (0, 0), stays there through the turn and ends at (2000, 3000).
    pixman_f_transform_init_translate(&f, -(w / 2), -(h / 2));
    pixman_f_transform_rotate(&f, nullptr, std::cos(-kAngle), std::sin(-kAngle));
    pixman_f_transform_translate(&f, nullptr, kWidth * 0.5, kHeight * 0.5);
    pixman_transform t;
    pixman_transform_from_pixman_f_transform(&t, &f);
    pixman_image_set_transform(src, &t);
    pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // With null bits pixman allocates the image itself and clears it, so OVER blends onto
        // transparent pixels. Allocation belongs to the timed work, as Resize does in RotateOurs.
        pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, nullptr, 0);
        pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0, 0, 0, w, h);
        benchmark::DoNotOptimize(pixman_image_get_data(dst));
        pixman_image_unref(dst);
        state.SetIterationTime(Seconds(start));
    }
    pixman_image_unref(src);
}

template <class TFunc>
void Register(const std::string& name, TFunc run)
{
    // UseManualTime makes the reported figure come from SetIterationTime, which leaves out the
    // work done between intervals.
    benchmark::RegisterBenchmark(name.c_str(), run)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
}

// Runs during static initialisation, so the benchmarks are registered before main starts. If
// libvips fails to start, none of these are registered, the pixman and layer runs included.
const bool s_registered = [] {
    if (VIPS_INIT("layer_scale_bench") != 0)
        return false;
    // Turns off the operation cache, which could otherwise answer a repeated identical call with
    // an earlier result.
    vips_cache_set_max(0);
    for (double factor : {0.5, 0.37, 2.0}) {
        for (int threads : {1, 8}) {
            // to_string writes six decimals and four characters are kept, so 0.5 becomes "0.50"
            // and 2.0 becomes "2.00" in the names.
            const std::string scale = std::to_string(factor).substr(0, 4);
            const std::string args = "/" + std::to_string(threads);
            // The lambdas capture by value because they run long after these loop variables are
            // gone.
            Register("scale_" + scale + "/vask" + args,
                     [factor, threads](benchmark::State& s) { ScaleOurs(s, factor, threads); });
            Register("scale_" + scale + "/vips" + args,
                     [factor, threads](benchmark::State& s) { ScaleVips(s, factor, threads); });
        }
    }
    Register("rotate_0.5/vask", RotateOurs);
    Register("rotate_0.5/pixman", RotatePixman);
    return true;
}();

} // namespace
