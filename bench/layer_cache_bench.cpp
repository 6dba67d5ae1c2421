// Layer caches of a painted 4000 x 6000 32-bit layer: UpdateAll (the ten
// reduction levels rebuilt and tidied, the draft rectangle, the thumbnail)
// beside QImage::scaled with smooth transformation over the same level chain,
// and the thumbnail render alone beside QImage::scaled of the level it reads.
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/layer/reduction_levels.h"

#include "bench/support/painted_pixel.h"

#include <QImage>

#include <benchmark/benchmark.h>

namespace {

using namespace vask;

const int32_t kWidth = 4000;
const int32_t kHeight = 6000;

// Keeps the same painting as a layer and as a QImage. The settings, document and layer are
// declared in the order in which they refer to each other.
struct TPaintedLayer {
    CMangaSettings m_settings;
    CMangaDoc m_doc{nullptr, nullptr, nullptr, &m_settings};
    CMangaLayer m_layer;
    QImage m_image{kWidth, kHeight, QImage::Format_ARGB32};
    QImage m_thumbSource;
    int32_t m_thumbW = 0;
    int32_t m_thumbH = 0;

    TPaintedLayer()
    {
        m_doc.SetSizeValues(kWidth, kHeight);
        m_layer.Init(4, kWidth, kHeight, &m_doc);
        bench_support::PaintTiles(m_layer.m_image32);
        bench_support::PaintImage(m_image);
        // Must come before the thumbnail size is read and before RenderThumbVask, which refreshes
        // the thumbnail alone and relies on caches already built here.
        m_layer.UpdateAll();
        m_thumbW = m_layer.m_thumb32.m_width;
        m_thumbH = m_layer.m_thumb32.m_height;
        // Picks the reduction level for this thumbnail size, so Qt starts from an equally reduced
        // picture and not from the full 4000 x 6000 pixels.
        const int32_t level = GetFittingLevel(kWidth, kHeight, m_thumbW, m_thumbH);
        m_thumbSource = ScaledChain(level);
    }

    // Qt's smooth halving from level 0 down to level `last`.
    QImage ScaledChain(int32_t last) const
    {
        // This copy shares the pixels of m_image, and scaled returns a new image, so the original
        // stays intact. With last = 0 the loop is skipped and the full picture is returned.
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
        // Levels count from 0, the full picture, so the last is kLevelCount - 1. Only that one is
        // returned, yet it cannot be made without rendering every level before it.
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
        // The source was prepared in the constructor, so only this last scaling is timed, to
        // exactly the size of the layer's thumbnail.
        QImage thumb = p.m_thumbSource.scaled(p.m_thumbW, p.m_thumbH, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(thumb.constBits());
    }
}

BENCHMARK(UpdateAllVask)->Name("layer_update_all/vask/4000x6000")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(UpdateAllQt)->Name("layer_update_all/qt/4000x6000")->Unit(benchmark::kMillisecond)->UseRealTime();
// Thumbnails are reported in microseconds and full updates in milliseconds, so compare units
// before setting the two groups side by side.
BENCHMARK(RenderThumbVask)->Name("layer_thumb/vask/4000x6000")->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(RenderThumbQt)->Name("layer_thumb/qt/4000x6000")->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
