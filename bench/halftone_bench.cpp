// Halftone view and layer move of painted 4000 x 6000 layers: RebuildHalftone
// of a grey layer (60-line round dots at 600 dpi) at 1, 2 and 8 threads beside
// ImageMagick's ordered dither (h8x8a) of the same grey image with the same
// thread limit, and MovePixels of a 32-bit layer (by one pixel, alternating
// left and right) beside a plain memcpy of its tiles.
#include "_manga/core/parallel.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"

#include "bench/support/painted_pixel.h"

#include <Magick++.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

using namespace vask;

const int32_t kWidth = 4000;
const int32_t kHeight = 6000;

// Takes bits 8 to 15 of the painted pixel as the grey value: 0xFF336699 gives 0x66.
uint8_t GreyAt(int32_t x, int32_t y)
{
    return static_cast<uint8_t>(bench_support::PaintedPixelAt(x, y) >> 8);
}

// Holds one picture twice, as layer tiles and as a Magick image. Member order matters: the
// document is given the address of the settings and the layer that of the document, so each must
// be built before, and destroyed after, its user.
struct TGreyLayer {
    CMangaSettings m_settings;
    CMangaDoc m_doc{nullptr, nullptr, nullptr, &m_settings};
    CMangaLayer m_layer;
    std::vector<uint8_t> m_grey;
    Magick::Image m_magick;

    TGreyLayer() : m_grey(static_cast<size_t>(kWidth) * kHeight)
    {
        Magick::InitializeMagick(nullptr);
        m_doc.SetSizeValues(kWidth, kHeight);
        m_layer.Init(2, kWidth, kHeight, &m_doc);
        m_layer.SetHalftone(1, 60, true);
        // Whole tiles are filled, even where they reach past the canvas: 4000 is 31 * 128 + 32, so
        // the tile at the right edge also gets values for x beyond 3999.
        for (int32_t row = 0; row < m_layer.m_image8.m_tilesY; ++row) {
            for (int32_t col = 0; col < m_layer.m_image8.m_tilesX; ++col) {
                CImage8* tile = m_layer.m_image8.GetTileForWrite(col, row);
                for (int32_t y = 0; y < 128; ++y)
                    for (int32_t x = 0; x < 128; ++x)
                        tile->PixelPtr(x, y)->m_v = GreyAt(col * 128 + x, row * 128 + y);
            }
        }
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x)
                m_grey[static_cast<size_t>(y) * kWidth + x] = GreyAt(x, y);
        // The map "I" with CharPixel reads one intensity byte per pixel, which is why the grey
        // values are first laid out as plain rows without tile gaps.
        m_magick = Magick::Image(kWidth, kHeight, "I", Magick::CharPixel, m_grey.data());
    }
};

// Built on the first call and then shared by both halftone benchmarks; they fetch it before their
// loops, so the painting is not timed.
TGreyLayer& Grey()
{
    static TGreyLayer s_layer;
    return s_layer;
}

void HalftoneVask(benchmark::State& state)
{
    TGreyLayer& g = Grey();
    SetMultiThread(true);
    SetThreadCount(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        g.m_layer.RebuildHalftone();
        benchmark::ClobberMemory();
    }
    // The count is global, so the benchmark's argument must not carry over into whatever runs
    // next.
    SetThreadCount(0);
}

void HalftoneMagick(benchmark::State& state)
{
    TGreyLayer& g = Grey();
    Magick::ResourceLimits::thread(static_cast<MagickCore::MagickSizeType>(state.range(0)));
    for (auto _ : state) {
        // The dither changes its image in place, so each pass needs an undithered one. Copying a
        // Magick image only shares the pixels; modifyImage makes the copy independent, and the
        // pause keeps this out of the figure.
        state.PauseTiming();
        Magick::Image work(g.m_magick);
        work.modifyImage();
        state.ResumeTiming();
        work.orderedDither("h8x8a");
        benchmark::DoNotOptimize(work.constImage());
    }
}

struct TColourLayer {
    CMangaSettings m_settings;
    CMangaDoc m_doc{nullptr, nullptr, nullptr, &m_settings};
    CMangaLayer m_layer;
    std::vector<uint8_t> m_copy;

    TColourLayer()
    {
        m_doc.SetSizeValues(kWidth, kHeight);
        m_layer.Init(4, kWidth, kHeight, &m_doc);
        bench_support::PaintTiles(m_layer.m_image32);
        // One slot of 128 * 128 * 4 = 65536 bytes for each tile position, present or not, so the
        // memcpy peer can place tile n at n * 65536.
        m_copy.resize(static_cast<size_t>(m_layer.m_image32.m_tileCount) * 128 * 128 * 4);
    }
};

TColourLayer& Colour()
{
    static TColourLayer s_layer;
    return s_layer;
}

void MoveVask(benchmark::State& state)
{
    TColourLayer& c = Colour();
    int32_t dx = 1;
    for (auto _ : state) {
        c.m_layer.MovePixels(dx, 0);
        // Reversing the step keeps the picture from wandering across the canvas as iterations add
        // up.
        dx = -dx;
        benchmark::ClobberMemory();
    }
}

void MoveMemcpy(benchmark::State& state)
{
    TColourLayer& c = Colour();
    const CImageTile32& image = c.m_layer.m_image32;
    const size_t tileBytes = 128 * 128 * 4;
    for (auto _ : state) {
        for (int32_t n = 0; n < image.m_tileCount; ++n) {
            // Absent tiles are null and have no pixels to copy; their slots in the buffer are left
            // as they are.
            if (image.m_tiles[n] != nullptr)
                std::memcpy(c.m_copy.data() + n * tileBytes, image.m_tiles[n]->m_pixels, tileBytes);
        }
        benchmark::DoNotOptimize(c.m_copy.data());
        benchmark::ClobberMemory();
    }
}

// The argument is the thread count. Real time is used because the CPU time of the main thread
// would leave out the work of the other threads.
BENCHMARK(HalftoneVask)->Name("halftone_rebuild/vask")->Arg(1)->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(HalftoneMagick)->Name("halftone_rebuild/imagemagick")->Arg(1)->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(MoveVask)->Name("layer_move_pixels/vask/4000x6000")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(MoveMemcpy)->Name("layer_move_pixels/memcpy/4000x6000")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
