// Spatial filters of 4096 x 4096 images beside libvips and ImageMagick:
// - dilate_square/<r>: DilateSquare8 of a selection-like mask against
//   vips_rank (window 2r + 1, the largest value);
// - dilate_disc/<r>: DilateDisc8 against vips_morph with a disc mask;
// - motion/<distance>: FilterMotionBlur32 at 30 degrees against Magick++
//   motionBlur (radius = distance, sigma = distance / 3);
// - motion0/<distance>: FilterMotionBlur32 at 0 degrees against vips_conv
//   with the same one-row weights;
// - unsharp/40: FilterUnsharpMask32 at sigma 4 against Magick++ unsharpmask.
// Everyone runs at the default thread count. Peers whose cost grows with the
// kernel's area run on a square crop of the same pixels and their time is
// scaled up by the ratio of the areas.
#include "_manga/core/parallel.h"
#include "_manga/kernel/dilate.h"
#include "_manga/kernel/motion_blur.h"
#include "_manga/kernel/unsharp_mask.h"
#include "_manga/image/image_tile.h"
#include "_manga/raster/disc.h"

#include "bench/support/photo_image.h"
#include "bench/support/vips_run.h"

#include <Magick++.h>
#include <benchmark/benchmark.h>
#include <vips/vips.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace vask;

// Times our filters and their library counterparts on the same generated pixels: a blob mask of
// one byte per pixel and a photo of four. Both buffers are built on first use and then shared. Our
// runs get the whole image, while TimeVips and TimeMagick copy out a top-left crop sized by
// CropFor and multiply the measured time by the area ratio. Registration happens during static
// initialisation and starts both peer libraries before a benchmark body can call them. Times are
// reported manually, so a new body has to set the iteration time itself or through a helper.
const int32_t kSize = 4096;

// Soft-edged blobs of selection.
std::vector<uint8_t> MakeMask()
{
    std::vector<uint8_t> px(size_t(kSize) * kSize, 0);
    // The fixed seed gives the same mask in every run, which keeps results comparable. Changing
    // the number or order of the rng() calls changes every later blob.
    std::mt19937 rng(3);
    for (int blob = 0; blob < 40; ++blob) {
        const int cx = rng() % kSize, cy = rng() % kSize, radius = 50 + rng() % 400;
        for (int y = std::max(cy - radius, 0); y < std::min(cy + radius, kSize); ++y)
            for (int x = std::max(cx - radius, 0); x < std::min(cx + radius, kSize); ++x) {
                const double d = std::sqrt(double(x - cx) * (x - cx) + double(y - cy) * (y - cy));
                // The value climbs by 64 per pixel inwards from the rim and is capped at 255: one
                // pixel inside gives 64, two give 128, four or more give 255. Taking the maximum
                // with the stored value keeps a later blob's soft rim from cutting into an earlier
                // one.
                if (d <= radius)
                    px[size_t(y) * kSize + x] =
                        uint8_t(std::max<int>(px[size_t(y) * kSize + x], std::min(255.0, (radius - d) * 64)));
            }
    }
    return px;
}

const std::vector<uint8_t>& Mask()
{
    // Callers fetch the mask before their timed section, so building it on the first call is not
    // measured. The vector is never resized, so pointers into it stay valid.
    static const std::vector<uint8_t> s_mask = MakeMask();
    return s_mask;
}

const std::vector<uint32_t>& Photo()
{
    static const std::vector<uint32_t> s_photo = bench_support::MakePhotoPixels(kSize);
    return s_photo;
}

// A crop side keeping a peer's run near a second: work ~ taps per pixel.
int32_t CropFor(double taps)
{
    // Masking with ~63 rounds the side down to a multiple of 64 before clamping. For 65 taps the
    // root is about 2480, which gives 2432; for 3 taps it is about 11547, which is clamped to the
    // full 4096; for 40401 taps it is about 100, which is raised to 256.
    return std::clamp(int32_t(std::sqrt(4e8 / taps)) & ~63, 256, kSize);
}

// Runs a vips operation on a crop of the pixels; time scaled to the whole image.
template <class TOp>
void TimeVips(benchmark::State& state, const void* data, int bands, int32_t crop, TOp op)
{
    std::vector<uint8_t> px(size_t(crop) * crop * bands);
    for (int32_t y = 0; y < crop; ++y)
        std::memcpy(&px[size_t(y) * crop * bands], static_cast<const uint8_t*>(data) + size_t(y) * kSize * bands,
                    size_t(crop) * bands);
    // Assumes that the cost grows with the pixel count: a crop of 2432 multiplies the time by
    // about 2.84, one of 256 by 256.
    const double scale = double(kSize) * kSize / (double(crop) * crop);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!bench_support::RunVipsInMemory(state, px.data(), crop, crop, bands, op))
            break;
        state.SetIterationTime(bench_support::SecondsSince(start) * scale);
    }
    state.counters["crop"] = crop;
}

template <class TOp>
void TimeMagick(benchmark::State& state, int32_t crop, TOp op)
{
    // ImageMagick keeps its own thread limit, so it is set to our CPU thread count, and to at
    // least one.
    Magick::ResourceLimits::thread(std::max(1, GetCpuThreadCount()));
    std::vector<uint32_t> px(size_t(crop) * crop);
    for (int32_t y = 0; y < crop; ++y)
        std::memcpy(&px[size_t(y) * crop], &Photo()[size_t(y) * kSize], size_t(crop) * 4);
    Magick::Image image;
    image.read(size_t(crop), size_t(crop), "BGRA", Magick::CharPixel, px.data());
    const double scale = double(kSize) * kSize / (double(crop) * crop);
    for (auto _ : state) {
        // The copy is made before the clock starts, and each iteration filters the original pixels
        // instead of the previous iteration's result.
        Magick::Image work(image);
        const auto start = std::chrono::steady_clock::now();
        op(work);
        state.SetIterationTime(bench_support::SecondsSince(start) * scale);
    }
    state.counters["crop"] = crop;
}

void DilateOurs(benchmark::State& state, bool disc)
{
    const int32_t r = int32_t(state.range(0));
    const auto* mask = reinterpret_cast<const TPixel8*>(Mask().data());
    bench_support::TimeTiledRun<CImageTile8>(state, kSize, mask, [r, disc](CImageTile8& image) {
        disc ? DilateDisc8(image, r, nullptr) : DilateSquare8(image, r, nullptr);
    });
}

void DilateVipsRank(benchmark::State& state)
{
    const int r = int(state.range(0));
    const int w = 2 * r + 1;
    // The rank index counts from zero, so w * w - 1 picks the largest value of the window: index 8
    // of 9 for r = 1. The crop is sized for a cost growing with w, not with w * w as in
    // DilateVipsMorph.
    TimeVips(state, Mask().data(), 1, CropFor(w), [w](VipsImage* in, VipsImage** out) {
        return vips_rank(in, out, w, w, w * w - 1, nullptr);
    });
}

void DilateVipsMorph(benchmark::State& state)
{
    const int r = int(state.range(0));
    const int w = 2 * r + 1;
    VipsImage* mask = vips_image_new_matrix(w, w);
    TDiscSpans spans;
    GetDiscSpans(spans, r);
    for (int y = 0; y < w; ++y)
        for (int x = 0; x < w; ++x)
            *VIPS_MATRIX(mask, x, y) = 128; // "don't care"
    // Spans come in pairs: entry k holds the left end and the row, entry k + 1 the right end,
    // which is included. Offsets are relative to the disc's centre, so adding r moves them into
    // the matrix, whose centre is (r, r).
    for (size_t k = 0; k < spans.size(); k += 2)
        for (int dx = spans[k].first; dx <= spans[k + 1].first; ++dx)
            *VIPS_MATRIX(mask, dx + r, spans[k].second + r) = 255;
    TimeVips(state, Mask().data(), 1, CropFor(double(w) * w), [mask](VipsImage* in, VipsImage** out) {
        return vips_morph(in, out, mask, VIPS_OPERATION_MORPHOLOGY_DILATE, nullptr);
    });
    // The callback uses the matrix in every iteration, so it is released only after TimeVips has
    // returned.
    g_object_unref(mask);
}

void MotionOurs(benchmark::State& state, double angle)
{
    const double distance = double(state.range(0));
    const auto* photo = reinterpret_cast<const TPixel32*>(Photo().data());
    bench_support::TimeTiledRun<CImageTile32>(state, kSize, photo, [distance, angle](CImageTile32& image) {
        // The context is initialised from the very image being filtered, so it has to be created
        // inside the callback.
        TFilterContext ctx;
        ctx.InitWhole(image, nullptr);
        FilterMotionBlur32(ctx, image, distance, angle);
    });
}

void MotionMagick(benchmark::State& state)
{
    const double distance = double(state.range(0));
    // The angle here is in degrees, while MotionOurs takes radians; 30.0 has to stay equal to the
    // M_PI / 6 passed at registration.
    TimeMagick(state, CropFor(2 * distance + 1),
               [distance](Magick::Image& image) { image.motionBlur(distance, distance / 3, 30.0); });
}

void MotionVipsConv(benchmark::State& state)
{
    const double distance = double(state.range(0));
    const int32_t e = int32_t(2 * distance);
    const std::vector<uint32_t> weights = GetMotionWeights(e);
    // The half-pixel samples at angle 0 land on floor(l / 2): sum the weights per pixel.
    const int half = e / 2 + 1;
    VipsImage* row = vips_image_new_matrix(2 * half + 1, 1);
    // The loop below adds to the entries, so they must start at zero.
    for (int i = 0; i < 2 * half + 1; ++i)
        *VIPS_MATRIX(row, i, 0) = 0;
    // Integer division truncates towards zero, so negative l needs its own branch to round down: l
    // = -3 gives -2, where -3 / 2 would give -1. At distance 10, e is 20 and half is 11, so l =
    // -20 to 20 fills entries 1 to 21 of 23 and both end entries stay zero.
    for (int32_t l = -e; l <= e; ++l)
        *VIPS_MATRIX(row, (l >= 0 ? l / 2 : -((-l + 1) / 2)) + half, 0) += weights[size_t(std::abs(l))];
    TimeVips(state, Photo().data(), 4, CropFor(2 * half + 1), [row](VipsImage* in, VipsImage** out) {
        return vips_conv(in, out, row, "precision", VIPS_PRECISION_INTEGER, nullptr);
    });
    g_object_unref(row);
}

void UnsharpOurs(benchmark::State& state)
{
    // Benchmark arguments are integers, so sigma is passed in tenths: 40 means 4.0. UnsharpMagick
    // decodes it the same way.
    const double sigma = state.range(0) / 10.0;
    const auto* photo = reinterpret_cast<const TPixel32*>(Photo().data());
    bench_support::TimeTiledRun<CImageTile32>(state, kSize, photo, [sigma](CImageTile32& image) {
        TFilterContext ctx;
        ctx.InitWhole(image, nullptr);
        FilterUnsharpMask32(ctx, image, sigma, 100);
    });
}

void UnsharpMagick(benchmark::State& state)
{
    const double sigma = state.range(0) / 10.0;
    // The kernel radius is three sigma rounded up, and the crop is sized from the same radius:
    // sigma 4 gives radius 12, 25 taps and a crop of 3968.
    TimeMagick(state, CropFor(2 * std::ceil(3 * sigma) + 1),
               [sigma](Magick::Image& image) { image.unsharpmask(std::ceil(3 * sigma), sigma, 1.0, 0.0); });
}

void Register(const std::string& name, const std::function<void(benchmark::State&)>& run,
              std::initializer_list<int64_t> args)
{
    // The library appends the argument to the name, so one call yields a row per size. Manual time
    // is required because the bodies report scaled times, and the fixed iteration count bounds the
    // slow peers.
    for (int64_t arg : args)
        benchmark::RegisterBenchmark(name.c_str(), run)
            ->Arg(arg)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(2);
}

const bool s_registered = [] {
    VIPS_INIT("spatial_filter_bench");
    // libvips caches the results of operations; with the cache off, a repeated call with equal
    // arguments is computed again instead of being looked up.
    vips_cache_set_max(0);
    Magick::InitializeMagick(nullptr);
    // Each pair needs identical argument lists, or some rows have no counterpart to compare with.
    Register("dilate_square/vask", [](benchmark::State& s) { DilateOurs(s, false); }, {1, 8, 32, 100});
    Register("dilate_square/vips", DilateVipsRank, {1, 8, 32, 100});
    Register("dilate_disc/vask", [](benchmark::State& s) { DilateOurs(s, true); }, {1, 8, 32, 100});
    Register("dilate_disc/vips", DilateVipsMorph, {1, 8, 32, 100});
    Register("motion/vask", [](benchmark::State& s) { MotionOurs(s, M_PI / 6); }, {10, 50, 200});
    Register("motion/magick", MotionMagick, {10, 50, 200});
    Register("motion0/vask", [](benchmark::State& s) { MotionOurs(s, 0.0); }, {10, 50, 200});
    Register("motion0/vips", MotionVipsConv, {10, 50, 200});
    Register("unsharp/vask", UnsharpOurs, {40});
    Register("unsharp/magick", UnsharpMagick, {40});
    return true;
}();

} // namespace
