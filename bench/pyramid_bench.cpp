// Reduction pyramid of an 8192 x 8192 32-bit layer with every tile present:
// the ten levels recomputed by the parallel update and by the serial one,
// beside QImage::scaled to half size with smooth transformation, repeated
// level after level from the same pixels.
#include "_manga/image/tile_pyramid.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace vask;

const int32_t kSize = 8192;

// Opaque colour ramps with noise; every fourth tile translucent with varying
// alpha, so both the opaque and the weighted paths of the kernel run.
uint32_t PixelAt(int32_t x, int32_t y)
{
    uint32_t h = static_cast<uint32_t>(x) * 0x9E3779B1u ^ static_cast<uint32_t>(y) * 0x85EBCA77u;
    h ^= h >> 15;
    const uint32_t r = (static_cast<uint32_t>(x) >> 5) & 0xFF;
    const uint32_t g = (static_cast<uint32_t>(y) >> 5) & 0xFF;
    const uint32_t b = h & 0x3F;
    const bool translucent = (((x >> 7) + (y >> 7)) & 3) == 0;
    const uint32_t a = translucent ? (h >> 8) & 0xFF : 0xFF;
    return (a << 24) | (r << 16) | (g << 8) | b;
}

struct TLayer {
    CImageTile32 m_base{kSize, kSize};
    std::vector<std::unique_ptr<CImageTile32>> m_levels;
    TTilePyramid m_pyramid;
    QImage m_image{kSize, kSize, QImage::Format_ARGB32};

    TLayer()
    {
        for (int32_t row = 0; row < m_base.m_tilesY; ++row) {
            for (int32_t col = 0; col < m_base.m_tilesX; ++col) {
                CImage32* tile = m_base.GetTileForWrite(col, row);
                for (int32_t y = 0; y < 128; ++y) {
                    uint32_t* out = reinterpret_cast<uint32_t*>(tile->m_pixels + y * tile->m_stride);
                    for (int32_t x = 0; x < 128; ++x)
                        out[x] = PixelAt(col * 128 + x, row * 128 + y);
                }
            }
        }
        for (int32_t y = 0; y < kSize; ++y) {
            uint32_t* out = reinterpret_cast<uint32_t*>(m_image.scanLine(y));
            for (int32_t x = 0; x < kSize; ++x)
                out[x] = PixelAt(x, y);
        }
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
