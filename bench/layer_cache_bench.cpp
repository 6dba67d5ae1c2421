// Layer caches of a painted 4000 x 6000 32-bit layer: UpdateAll (the ten
// reduction levels rebuilt and tidied, the draft rectangle, the thumbnail)
// beside QImage::scaled with smooth transformation over the same level chain,
// and the thumbnail render alone beside QImage::scaled of the level it reads.
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/layer/reduction_levels.h"

#include <QImage>

#include <benchmark/benchmark.h>

namespace {

using namespace vask;

const int32_t kWidth = 4000;
const int32_t kHeight = 6000;

// Opaque colour ramps with noise; every fourth tile translucent.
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

struct TPaintedLayer {
    CMangaSettings m_settings;
    CMangaDoc m_doc{&m_settings};
    CMangaLayer m_layer;
    QImage m_image{kWidth, kHeight, QImage::Format_ARGB32};
    QImage m_thumbSource;
    int32_t m_thumbW = 0;
    int32_t m_thumbH = 0;

    TPaintedLayer()
    {
        m_doc.SetSizeValues(kWidth, kHeight);
        m_layer.Init(4, kWidth, kHeight, &m_doc);
        CImageTile32& image = m_layer.m_image32;
        for (int32_t row = 0; row < image.m_tilesY; ++row) {
            for (int32_t col = 0; col < image.m_tilesX; ++col) {
                CImage32* tile = image.GetTileForWrite(col, row);
                for (int32_t y = 0; y < 128; ++y) {
                    uint32_t* out = reinterpret_cast<uint32_t*>(tile->m_pixels + y * tile->m_stride);
                    for (int32_t x = 0; x < 128; ++x)
                        out[x] = PixelAt(col * 128 + x, row * 128 + y);
                }
            }
        }
        for (int32_t y = 0; y < kHeight; ++y) {
            uint32_t* out = reinterpret_cast<uint32_t*>(m_image.scanLine(y));
            for (int32_t x = 0; x < kWidth; ++x)
                out[x] = PixelAt(x, y);
        }
        m_layer.UpdateAll();
        m_thumbW = m_layer.m_thumb32.m_width;
        m_thumbH = m_layer.m_thumb32.m_height;
        const int32_t level = GetFittingLevel(kWidth, kHeight, m_thumbW, m_thumbH);
        m_thumbSource = ScaledChain(level);
    }

    // Qt's smooth halving from level 0 down to level `last`.
    QImage ScaledChain(int32_t last) const
    {
        QImage level = m_image;
        for (int32_t k = 1; k <= last; ++k)
            level = level.scaled(GetPyramidLevelSize(kWidth, k), GetPyramidLevelSize(kHeight, k),
                                 Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return level;
    }
};

TPaintedLayer& Painted()
{
    static TPaintedLayer s_layer;
    return s_layer;
}

void UpdateAllVask(benchmark::State& state)
{
    TPaintedLayer& p = Painted();
    for (auto _ : state) {
        p.m_layer.UpdateAll();
        benchmark::ClobberMemory();
    }
}

void UpdateAllQt(benchmark::State& state)
{
    TPaintedLayer& p = Painted();
    for (auto _ : state) {
        QImage last = p.ScaledChain(TTilePyramid::kLevelCount - 1);
        benchmark::DoNotOptimize(last.constBits());
    }
}

void RenderThumbVask(benchmark::State& state)
{
    TPaintedLayer& p = Painted();
    for (auto _ : state) {
        p.m_layer.UpdateThumb();
        benchmark::ClobberMemory();
    }
}

void RenderThumbQt(benchmark::State& state)
{
    TPaintedLayer& p = Painted();
    for (auto _ : state) {
        QImage thumb = p.m_thumbSource.scaled(p.m_thumbW, p.m_thumbH, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(thumb.constBits());
    }
}

BENCHMARK(UpdateAllVask)->Name("layer_update_all/vask/4000x6000")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(UpdateAllQt)->Name("layer_update_all/qt/4000x6000")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RenderThumbVask)->Name("layer_thumb/vask/4000x6000")->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(RenderThumbQt)->Name("layer_thumb/qt/4000x6000")->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
