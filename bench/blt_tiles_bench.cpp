// Tile-aligned compositing of coverage work images into layers.
//
// blt_tiles_8to32/<impl>: the pen's area update: a 2048 x 2048 8-bit
//   coverage work image, a quarter of its tiles painted, composited with the
//   normal operation (op 28) in a solid colour into an opaque 32-bit tiled
//   layer by BltTiles, against pixman OVER of the same solid colour through
//   an a8 mask holding the same pixels (the whole mask, as pixman has no
//   notion of absent tiles).
// blt_aligned_<pair>/<impl>/<threads>: a 4096 x 4096 coverage work image
//   (8 or 16-bit, every tile painted) composited the same way by
//   BltTileAlignedMT into an opaque 32 or 64-bit layer on 1, 2 or 8 threads,
//   against the same pixman OVER (8-bit, one thread) over the same area.
//   One untimed call first makes the layer's tiles present, as pixman's
//   canvas is allocated and written before timing: the figure is the
//   compositing, not the first touch of fresh memory (which costs about
//   10 ms per MB on some virtual machines and would be all a single
//   iteration measures).
#include "_manga/brush/blt_tiles.h"
#include "_manga/core/parallel.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace vask;

const int32_t kSide = 2048;
const int32_t kWideSide = 4096;
const uint32_t kColour = 0xFF3366CCu;
const uint32_t kCanvas = 0xFFF0E8D0u;

// Tiles with even column and row carry coverage; the others are absent.
bool IsPaintedTile(int32_t x, int32_t y)
{
    return ((x >> 7) & 1) == 0 && ((y >> 7) & 1) == 0;
}

bool IsEveryTile(int32_t, int32_t)
{
    return true;
}

// Soft, mostly partial coverage.
uint8_t CoverageAt(int32_t x, int32_t y)
{
    return static_cast<uint8_t>((x * 7 + y * 13) & 0xFF);
}

template <class TSrc, class TPainted>
void PaintCoverageTiles(TSrc& src, int32_t side, TPainted painted, uint32_t scale)
{
    typedef decltype(typename TSrc::TPixel().m_v) TValue;
    for (int32_t y = 0; y < side; ++y) {
        for (int32_t x = 0; x < side; ++x) {
            if (painted(x, y))
                src.SetPixel(x, y, typename TSrc::TPixel{static_cast<TValue>(CoverageAt(x, y) * scale)});
        }
    }
}

void TilesVask(benchmark::State& state)
{
    CImageTile8 src(kSide, kSide);
    PaintCoverageTiles(src, kSide, IsPaintedTile, 1);
    CImageTile32 dst(kSide, kSide);
    dst.Fill(TPixel32{kCanvas});
    TPaintContext32 ctx;
    ctx.m_op = PAINT_NORMAL;
    ctx.m_color = TPixel32{kColour};
    for (auto _ : state) {
        BltTiles(ctx, dst, 0, 0, src, TRect(0, 0, kSide, kSide));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
}

template <class TPainted>
void TilesPixman(benchmark::State& state, int32_t side, TPainted painted)
{
    std::vector<uint8_t> mask(size_t(side) * side, 0);
    for (int32_t y = 0; y < side; ++y) {
        for (int32_t x = 0; x < side; ++x) {
            if (painted(x, y))
                mask[size_t(y) * side + x] = CoverageAt(x, y);
        }
    }
    std::vector<uint32_t> canvas(size_t(side) * side, kCanvas);
    const pixman_color_t colour = {0x3333, 0x6666, 0xCCCC, 0xFFFF};
    pixman_image_t* srcImage = pixman_image_create_solid_fill(&colour);
    pixman_image_t* maskImage =
        pixman_image_create_bits(PIXMAN_a8, side, side, reinterpret_cast<uint32_t*>(mask.data()), side);
    pixman_image_t* dstImage = pixman_image_create_bits(PIXMAN_a8r8g8b8, side, side, canvas.data(), side * 4);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, srcImage, maskImage, dstImage, 0, 0, 0, 0, 0, 0, side, side);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(srcImage);
    pixman_image_unref(maskImage);
    pixman_image_unref(dstImage);
    state.SetItemsProcessed(int64_t(state.iterations()) * side * side);
}

template <class TDst, class TSrc>
void AlignedVask(benchmark::State& state, int threads, uint32_t scale, typename TDst::TPixel canvas,
                 const TBltContext<TDst>& ctx)
{
    const int savedThreads = GetThreadCount();
    const bool savedMulti = IsMultiThread();
    SetThreadCount(threads);
    SetMultiThread(threads > 1);
    TSrc src(kWideSide, kWideSide);
    PaintCoverageTiles(src, kWideSide, IsEveryTile, scale);
    TDst dst(kWideSide, kWideSide);
    dst.Fill(canvas);
    BltTileAlignedMT(ctx, dst, 0, 0, src, TRect(0, 0, kWideSide, kWideSide));
    for (auto _ : state) {
        BltTileAlignedMT(ctx, dst, 0, 0, src, TRect(0, 0, kWideSide, kWideSide));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kWideSide * kWideSide);
    SetThreadCount(savedThreads);
    SetMultiThread(savedMulti);
}

void RegisterAlignedCases()
{
    for (int threads : {1, 2, 8}) {
        const std::string args = "/" + std::to_string(threads);
        benchmark::RegisterBenchmark(("blt_aligned_8to32/vask" + args).c_str(), [=](benchmark::State& state) {
            TPaintContext32 ctx;
            ctx.m_op = PAINT_NORMAL;
            ctx.m_color = TPixel32{kColour};
            AlignedVask<CImageTile32, CImageTile8>(state, threads, 1, TPixel32{kCanvas}, ctx);
        })->MinTime(0.3)->UseRealTime()->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("blt_aligned_16to64/vask" + args).c_str(), [=](benchmark::State& state) {
            TPaintContext64 ctx;
            ctx.m_op = PAINT_NORMAL;
            ctx.m_color = TPixel64{0xCCCC, 0x6666, 0x3333, 0xFFFF};
            AlignedVask<CImageTile64, CImageTile16>(state, threads, 257, TPixel64{0xD0D0, 0xE8E8, 0xF0F0, 0xFFFF},
                                                    ctx);
        })->MinTime(0.3)->UseRealTime()->Unit(benchmark::kMillisecond);
        for (const char* pair : {"blt_aligned_8to32", "blt_aligned_16to64"})
            benchmark::RegisterBenchmark((std::string(pair) + "/pixman" + args).c_str(),
                                         [](benchmark::State& state) { TilesPixman(state, kWideSide, IsEveryTile); })
                ->MinTime(0.3)
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond);
    }
}

const bool s_registered = (RegisterAlignedCases(), true);

} // namespace

BENCHMARK(TilesVask)->Name("blt_tiles_8to32/vask")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(TilesPixman, 8to32, kSide, IsPaintedTile)
    ->Name("blt_tiles_8to32/pixman")
    ->Unit(benchmark::kMicrosecond);
