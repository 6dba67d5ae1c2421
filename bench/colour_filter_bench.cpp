// Colour filters of a 4096 x 4096 opaque tiled layer beside libvips and
// ImageMagick on the same pixels:
// - level/<bits>: FilterLevel32 / FilterLevel64 against vips_maplut with the
//   same tables and Magick++ level with the same black, white and gamma;
// - level_masked/32: FilterLevel32 under a feathered selection against
//   vips_maplut blended through the selection (vips_ifthenelse) and Magick++
//   level under the selection as a mask;
// - hsv/32: FilterHSV32 against Magick++ modulate.
// Everyone runs at the default thread count and is timed without the copy
// of the input.
#include "_manga/core/parallel.h"
#include "_manga/kernel/filter_context.h"
#include "_manga/kernel/hue_filters.h"
#include "_manga/kernel/pixel_maps.h"
#include "_manga/kernel/tone_filters.h"
#include "_manga/image/image_tile.h"

#include "bench/support/photo_image.h"

#include <Magick++.h>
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

// One side of the square test image in pixels: 16,777,216 pixels, which take 64 MiB at four bytes
// each and 128 MiB at eight.
const int32_t kSize = 4096;
// One set of levels serves all sides: the filters take it directly, MakeVipsLut builds tables from
// it, and LevelMagick scales its input points by QuantumRange, so black and white points are
// fractions of the full range.
const TLevelParam kLevel{0.1, 0.5, 0.85, 0.05, 0.95, 1.4};

const std::vector<uint32_t>& Photo()
{
    // Built on the first call and kept until exit, so the raw pointers handed to the benchmarks
    // and to libvips stay valid.
    static const std::vector<uint32_t> s_photo = bench_support::MakePhotoPixels(kSize);
    return s_photo;
}

// The photo with each 8-bit channel widened by 257.
const std::vector<TPixel64>& Photo64()
{
    // Widening by 257 keeps both ends of the range: 0 stays 0, 128 becomes 32896 and 255 becomes
    // 65535.
    static const std::vector<TPixel64> s_photo = [] {
        std::vector<TPixel64> px;
        px.reserve(Photo().size());
        for (uint32_t v : Photo())
            px.push_back(ToPixel64(TPixel32{v}));
        return px;
    }();
    return s_photo;
}

// Soft-edged blobs of selection, as a feathered selection looks.
const std::vector<uint8_t>& Selection()
{
    static const std::vector<uint8_t> s_mask = [] {
        std::vector<uint8_t> px(size_t(kSize) * kSize, 0);
        // The fixed seed gives the same blobs on every run, so masked timings stay comparable.
        std::mt19937 rng(3);
        for (int blob = 0; blob < 40; ++blob) {
            const int cx = rng() % kSize, cy = rng() % kSize, radius = 50 + rng() % 400;
            for (int y = std::max(cy - radius, 0); y < std::min(cy + radius, kSize); ++y)
                for (int x = std::max(cx - radius, 0); x < std::min(cx + radius, kSize); ++x) {
                    const double d = std::hypot(double(x - cx), double(y - cy));
                    uint8_t& m = px[size_t(y) * kSize + x];
                    // The value rises by 4 per pixel inward from the rim: 10 pixels inside gives
                    // 40, and 255 is reached from 63.75 pixels on. A blob of radius 50 therefore
                    // peaks at 200. Where blobs overlap the larger value wins, so their order does
                    // not matter.
                    if (d <= radius)
                        m = uint8_t(std::max<int>(m, int(std::min(255.0, (radius - d) * 4))));
                }
        }
        return px;
    }();
    return s_mask;
}

// The selection is put into tiles before TimeTiledRun starts, for unmasked runs too; masked only
// decides whether the filter context receives it.
void LevelOurs32(benchmark::State& state, bool masked)
{
    CImageTile8 selection(kSize, kSize);
    bench_support::LoadTiledRows(selection, reinterpret_cast<const TPixel8*>(Selection().data()));
    selection.Optimize();
    const auto* photo = reinterpret_cast<const TPixel32*>(Photo().data());
    bench_support::TimeTiledRun<CImageTile32>(state, kSize, photo, [&selection, masked](CImageTile32& image) {
        TFilterContext ctx;
        ctx.Init32(image, 0, 0, masked ? &selection : nullptr, nullptr);
        // The same levels go in three times, which matches the single table that MakeVipsLut
        // repeats for B, G and R.
        FilterLevel32(ctx, image, kLevel, kLevel, kLevel);
    });
}

void LevelOurs64(benchmark::State& state)
{
    bench_support::TimeTiledRun<CImageTile64>(state, kSize, Photo64().data(), [](CImageTile64& image) {
        TFilterContext ctx;
        ctx.Init64(image, 0, 0, nullptr, nullptr);
        FilterLevel64(ctx, image, kLevel, kLevel, kLevel);
    });
}

void HsvOurs(benchmark::State& state)
{
    const auto* photo = reinterpret_cast<const TPixel32*>(Photo().data());
    bench_support::TimeTiledRun<CImageTile32>(state, kSize, photo, [](CImageTile32& image) {
        TFilterContext ctx;
        ctx.Init32(image, 0, 0, nullptr, nullptr);
        // These values mirror the modulate call in HsvMagick: hue +40 degrees, saturation 120 %,
        // brightness 90 %. Change both together, or the two sides no longer do the same work.
        FilterHSV32(ctx, image, 40, 1.2, 0.9);
    });
}

// The level tables for B, G, R and an identity for A, as one vips image.
VipsImage* MakeVipsLut(bool wide)
{
    const int n = wide ? 65536 : 256;
    // Both tables are allocated, but only the one that matches wide is filled and read.
    std::vector<uint16_t> level(size_t(n), 0);
    std::vector<uint8_t> level8(256);
    if (wide)
        MakeLevelTable16(level.data(), kLevel);
    else
        MakeLevelTable8(level8.data(), kLevel);
    VipsImage* lut = vips_image_new_memory();
    vips_image_init_fields(lut, n, 1, 4, wide ? VIPS_FORMAT_USHORT : VIPS_FORMAT_UCHAR, VIPS_CODING_NONE,
                           VIPS_INTERPRETATION_HISTOGRAM, 1, 1);
    // Allocates the pixel buffer from the fields set above, so it has to come after them and
    // before the first VIPS_IMAGE_ADDR.
    vips_image_write_prepare(lut);
    for (int i = 0; i < n; ++i)
        for (int band = 0; band < 4; ++band) {
            // VIPS_IMAGE_ADDR gives a byte pointer; without the cast, [band] would step by bytes
            // instead of 16-bit values. Band 3 maps each value to itself, so alpha passes through
            // unchanged.
            if (wide)
                reinterpret_cast<uint16_t*>(VIPS_IMAGE_ADDR(lut, i, 0))[band] =
                    band == 3 ? uint16_t(i) : level[size_t(i)];
            else
                VIPS_IMAGE_ADDR(lut, i, 0)[band] = band == 3 ? uint8_t(i) : level8[size_t(i)];
        }
    // The caller owns the returned reference; LevelVips releases it after its loop.
    return lut;
}

// Maps the pixels through the tables; with a selection the result is
// blended into the input by it.
void LevelVips(benchmark::State& state, bool wide, bool masked)
{
    VipsImage* lut = MakeVipsLut(wide);
    const void* data = wide ? static_cast<const void*>(Photo64().data()) : Photo().data();
    const size_t bytes = size_t(kSize) * kSize * (wide ? 8 : 4);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // Wraps the pixels without copying them, so the static vector behind data must outlive the
        // image.
        VipsImage* in = vips_image_new_from_memory(data, bytes, kSize, kSize, 4,
                                                   wide ? VIPS_FORMAT_USHORT : VIPS_FORMAT_UCHAR);
        VipsImage* mapped = nullptr;
        VipsImage* out = nullptr;
        VipsImage* selection = nullptr;
        int fail = vips_maplut(in, &mapped, lut, nullptr);
        if (fail == 0 && masked) {
            selection = vips_image_new_from_memory(Selection().data(), Selection().size(), kSize, kSize, 1,
                                                   VIPS_FORMAT_UCHAR);
            // With blend on, the selection value sets the mix: 255 takes the mapped pixel, 0 the
            // input, and values between a proportional share. Without it, every nonzero value
            // would take the mapped pixel in full and the soft edges would be lost.
            fail = vips_ifthenelse(selection, mapped, in, &out, "blend", TRUE, nullptr);
        } else if (fail == 0) {
            out = mapped;
            // out and mapped are now the same object, and the cleanup loop releases both names, so
            // it needs a second reference.
            g_object_ref(out);
        }
        if (fail != 0) {
            state.SkipWithError(vips_error_buffer());
            break;
        }
        size_t size = 0;
        // libvips evaluates lazily: the calls above only build the pipeline, and the pixels are
        // computed here. Stopping the clock before this line would miss nearly all the work.
        void* result = vips_image_write_to_memory(out, &size);
        benchmark::DoNotOptimize(result);
        g_free(result);
        for (VipsImage* image : {in, mapped, out, selection})
            if (image != nullptr)
                g_object_unref(image);
        state.SetIterationTime(bench_support::SecondsSince(start));
    }
    g_object_unref(lut);
}

Magick::Image LoadMagick(bool wide)
{
    // Gives ImageMagick the program's own thread count, at least 1, so that both sides run with
    // equal parallelism.
    Magick::ResourceLimits::thread(std::max(1, GetCpuThreadCount()));
    Magick::Image image;
    if (wide)
        image.read(size_t(kSize), size_t(kSize), "BGRA", Magick::ShortPixel, Photo64().data());
    else
        image.read(size_t(kSize), size_t(kSize), "BGRA", Magick::CharPixel, Photo().data());
    return image;
}

template <class TOp>
void TimeMagick(benchmark::State& state, const Magick::Image& image, TOp op)
{
    for (auto _ : state) {
        Magick::Image work(image);
        // Copies of a Magick::Image share one reference-counted image. Detaching work here, before
        // the clock starts, keeps that step out of the time of op.
        work.modifyImage();
        const auto start = std::chrono::steady_clock::now();
        op(work);
        state.SetIterationTime(bench_support::SecondsSince(start));
    }
}

void LevelMagick(benchmark::State& state, bool wide, bool masked)
{
    const Magick::Image image = LoadMagick(wide);
    Magick::Image selection;
    if (masked) {
        // The write mask protects where it is white: the unselected part.
        selection.read(size_t(kSize), size_t(kSize), "I", Magick::CharPixel, Selection().data());
        // Inverts the selection once, outside the timing: a fully selected 255 becomes 0 and is
        // writable, an unselected 0 becomes 255 and is protected.
        selection.negate();
    }
    using MagickCore::Quantum;
    // QuantumRange is a macro that casts to Quantum, hence the using declaration above.
    const double range = QuantumRange;
    TimeMagick(state, image, [&](Magick::Image& work) {
        if (masked)
            work.mask(selection);
        work.level(kLevel.m_inputBlack * range, kLevel.m_inputWhite * range, kLevel.m_gamma);
        // level covers only the input points and gamma, so this second step squeezes its result
        // into the output range and must follow it. ColorGray takes fractions from 0 to 1, so no
        // scaling by range is needed.
        work.levelColors(Magick::ColorGray(kLevel.m_outputBlack), Magick::ColorGray(kLevel.m_outputWhite));
    });
}

// In modulate 100 means unchanged and 200 a half turn of hue, so +40 degrees comes to about 122.2.
void HsvMagick(benchmark::State& state)
{
    const Magick::Image image = LoadMagick(false);
    // Brightness 90 %, saturation 120 %, hue +40 degrees (100 + 40 / 180 * 100).
    TimeMagick(state, image, [](Magick::Image& work) { work.modulate(90, 120, 100 + 40.0 / 1.8); });
}

// The functions registered below get their pixel width from their own arguments; arg only adds the
// bit count to the reported name, as in "level/vask/32". UseManualTime is required because they
// report through SetIterationTime.
void Register(const std::string& name, const std::function<void(benchmark::State&)>& run, int64_t arg)
{
    benchmark::RegisterBenchmark(name.c_str(), run)
        ->Arg(arg)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(3);
}

// Runs during static initialization, so both libraries are ready before any benchmark starts. The
// test images are not built here but on first use.
const bool s_registered = [] {
    VIPS_INIT("colour_filter_bench");
    // Turns off the libvips operation cache, so that no iteration can reuse the result of an
    // earlier one.
    vips_cache_set_max(0);
    Magick::InitializeMagick(nullptr);
    Register("level/vask", [](benchmark::State& s) { LevelOurs32(s, false); }, 32);
    Register("level/vips", [](benchmark::State& s) { LevelVips(s, false, false); }, 32);
    Register("level/magick", [](benchmark::State& s) { LevelMagick(s, false, false); }, 32);
    Register("level/vask", LevelOurs64, 64);
    Register("level/vips", [](benchmark::State& s) { LevelVips(s, true, false); }, 64);
    Register("level/magick", [](benchmark::State& s) { LevelMagick(s, true, false); }, 64);
    Register("level_masked/vask", [](benchmark::State& s) { LevelOurs32(s, true); }, 32);
    Register("level_masked/vips", [](benchmark::State& s) { LevelVips(s, false, true); }, 32);
    Register("level_masked/magick", [](benchmark::State& s) { LevelMagick(s, false, true); }, 32);
    Register("hsv/vask", HsvOurs, 32);
    Register("hsv/magick", HsvMagick, 32);
    return true;
}();

} // namespace
