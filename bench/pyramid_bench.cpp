// Reduction pyramid of an 8192 x 8192 32-bit layer with every tile present:
// the ten levels recomputed by the parallel update and by the serial one,
// beside QImage::scaled to half size with smooth transformation, repeated
// level after level from the same pixels.
#include "_manga/image/tile_pyramid.h"

#include "bench/support/painted_pixel.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace vask;

const int32_t kSize = 8192;

struct TLayer {
    CImageTile32 m_base{kSize, kSize};
    std::vector<std::unique_ptr<CImageTile32>> m_levels;
    TTilePyramid m_pyramid;
    QImage m_image{kSize, kSize, QImage::Format_ARGB32};

    TLayer()
    {
        bench_support::PaintTiles(m_base);
        bench_support::PaintImage(m_image);
        m_pyramid.m_levels[0] = &m_base;
        for (int32_t k = 1; k < TTilePyramid::kLevelCount; ++k) {
            m_levels.emplace_back(new CImageTile32(GetPyramidLevelSize(kSize, k), GetPyramidLevelSize(kSize, k)));
            m_pyramid.m_levels[k] = m_levels.back().get();
        }
        // The first update creates the level tiles; the runs measure the recomputation.
        m_pyramid.UpdateAll32();
    }
};

TLayer& Layer()
{
    static TLayer s_layer;
    return s_layer;
}

void PyramidParallelVask(benchmark::State& state)
{
    TLayer& layer = Layer();
    for (auto _ : state) {
        layer.m_pyramid.UpdateAll32();
        benchmark::ClobberMemory();
    }
}

void PyramidSerialVask(benchmark::State& state)
{
    TLayer& layer = Layer();
    for (auto _ : state) {
        layer.m_pyramid.UpdateRectSerial32(0, 0, kSize, kSize);
        benchmark::ClobberMemory();
    }
}

void PyramidQt(benchmark::State& state)
{
    TLayer& layer = Layer();
    for (auto _ : state) {
        QImage level = layer.m_image;
        for (int32_t k = 1; k < TTilePyramid::kLevelCount; ++k) {
            const int32_t side = GetPyramidLevelSize(kSize, k);
            level = level.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        benchmark::DoNotOptimize(level.constBits());
    }
}

BENCHMARK(PyramidParallelVask)->Name("pyramid/vask/8192")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PyramidQt)->Name("pyramid/qt/8192")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PyramidSerialVask)->Name("pyramid_serial/vask/8192")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PyramidQt)->Name("pyramid_serial/qt/8192")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
