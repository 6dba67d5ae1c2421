// Liquify resampling of a painted 32-bit layer against libvips mapim over the
// same field.
//
// liquify_2048/<impl>/<threads>: bilinear re-sampling of 2048 x 2048 pixels
//   through a swirl field (up to about 40 pixels of displacement), on 1 or 8
//   threads. Ours re-renders the layer's tiles from the stroke backup through
//   the displacement map (CMangaLayer::ApplyDisplacement, every tile backed
//   up beforehand); libvips maps the same picture through an index image of
//   the same source positions (vips_mapim, bilinear), written to memory, with
//   its concurrency set to the thread count.
#include "_manga/core/parallel.h"
#include "_manga/layer/liquify_tiles.h"
#include "_manga/layer/manga_layer.h"
#include "support/painted_pixel.h"

#include <benchmark/benchmark.h>
#include <vips/vips.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace vask;

const int32_t kSide = 2048;

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The swirl's displacement at a pixel, in pixels.
void SwirlAt(int32_t x, int32_t y, double& dx, double& dy)
{
    const double cx = x - kSide * 0.5;
    const double cy = y - kSide * 0.5;
    const double r = std::sqrt(cx * cx + cy * cy) / (kSide * 0.5);
    const double turn = 0.04 * std::exp(-r * r * 2.0);
    dx = -cy * turn + 0.3;
    dy = cx * turn - 0.2;
}

// The field in 16.16 fixed point, as the liquify brush leaves it.
const CImageTile64& Field()
{
    static std::unique_ptr<CImageTile64> field;
    if (!field) {
        field.reset(new CImageTile64(kSide, kSide));
        for (int32_t y = 0; y < kSide; ++y) {
            for (int32_t x = 0; x < kSide; ++x) {
                double dx = 0.0;
                double dy = 0.0;
                SwirlAt(x, y, dx, dy);
                field->SetPixel(x, y, MakeDisplacement(static_cast<int32_t>(std::lround(dx * 65536.0)),
                                                       static_cast<int32_t>(std::lround(dy * 65536.0))));
            }
        }
    }
    return *field;
}

void RunOurs(benchmark::State& state, int threads)
{
    const bool multi = IsMultiThread();
    const int saved = GetThreadCount();
    SetMultiThread(threads > 1);
    SetThreadCount(threads);
    CMangaLayer layer;
    layer.Init(4, kSide, kSide, nullptr);
    bench_support::PaintTiles(layer.m_image32);
    std::vector<TRect> tiles;
    for (int32_t y = 0; y < kSide; y += 128)
        for (int32_t x = 0; x < kSide; x += 128)
            tiles.push_back(TRect(x, y, 128, 128));
    const CImageTile64& field = Field();
    layer.ApplyDisplacement(tiles, field, 1, TRect(0, 0, kSide, kSide));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        layer.ApplyDisplacement({}, field, 1, TRect(0, 0, kSide, kSide));
        benchmark::DoNotOptimize(layer.m_image32.m_tiles);
        state.SetIterationTime(Seconds(start));
    }
    SetThreadCount(saved);
    SetMultiThread(multi);
}

void RunVips(benchmark::State& state, int threads)
{
    vips_concurrency_set(threads);
    std::vector<uint32_t> pixels(static_cast<size_t>(kSide) * kSide);
    std::vector<float> index(static_cast<size_t>(kSide) * kSide * 2);
    for (int32_t y = 0; y < kSide; ++y) {
        for (int32_t x = 0; x < kSide; ++x) {
            const size_t n = static_cast<size_t>(y) * kSide + x;
            pixels[n] = bench_support::PaintedPixelAt(x, y);
            double dx = 0.0;
            double dy = 0.0;
            SwirlAt(x, y, dx, dy);
            index[2 * n] = static_cast<float>(x + std::lround(dx * 65536.0) / 65536.0);
            index[2 * n + 1] = static_cast<float>(y + std::lround(dy * 65536.0) / 65536.0);
        }
    }
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        VipsImage* in = vips_image_new_from_memory(pixels.data(), pixels.size() * 4, kSide, kSide, 4,
                                                   VIPS_FORMAT_UCHAR);
        VipsImage* map = vips_image_new_from_memory(index.data(), index.size() * 4, kSide, kSide, 2,
                                                    VIPS_FORMAT_FLOAT);
        VipsImage* out = nullptr;
        if (vips_mapim(in, &out, map, nullptr) != 0) {
            state.SkipWithError(vips_error_buffer());
            break;
        }
        size_t size = 0;
        void* result = vips_image_write_to_memory(out, &size);
        benchmark::DoNotOptimize(result);
        g_free(result);
        g_object_unref(out);
        g_object_unref(map);
        g_object_unref(in);
        state.SetIterationTime(Seconds(start));
    }
}

const bool s_registered = [] {
    if (VIPS_INIT("liquify_bench") != 0)
        return false;
    vips_cache_set_max(0);
    for (int threads : {1, 8}) {
        const std::string args = "/" + std::to_string(threads);
        benchmark::RegisterBenchmark(("liquify_2048/vask" + args).c_str(),
                                     [threads](benchmark::State& s) { RunOurs(s, threads); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
        benchmark::RegisterBenchmark(("liquify_2048/vips" + args).c_str(),
                                     [threads](benchmark::State& s) { RunVips(s, threads); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    }
    return true;
}();

} // namespace
