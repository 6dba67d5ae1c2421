// The pen's area update: a 2048 x 2048 8-bit coverage work image, a quarter
// of its tiles painted, composited with the normal operation (op 28) in a
// solid colour into an opaque 32-bit tiled layer by BltTiles, against pixman
// OVER of the same solid colour through an a8 mask holding the same pixels
// (the whole mask, as pixman has no notion of absent tiles).
#include "_manga/brush/blt_tiles.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdint>
#include <vector>

namespace {

using namespace vask;

const int32_t kSide = 2048;
const uint32_t kColour = 0xFF3366CCu;
const uint32_t kCanvas = 0xFFF0E8D0u;

// Tiles with even column and row carry coverage; the others are absent.
bool IsPaintedTile(int32_t x, int32_t y)
{
    return ((x >> 7) & 1) == 0 && ((y >> 7) & 1) == 0;
}

// Soft, mostly partial coverage.
uint8_t CoverageAt(int32_t x, int32_t y)
{
    return static_cast<uint8_t>((x * 7 + y * 13) & 0xFF);
}

void TilesVask(benchmark::State& state)
{
    CImageTile8 src(kSide, kSide);
    for (int32_t y = 0; y < kSide; ++y) {
        for (int32_t x = 0; x < kSide; ++x) {
            if (IsPaintedTile(x, y))
                src.SetPixel(x, y, TPixel8{CoverageAt(x, y)});
        }
    }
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

void TilesPixman(benchmark::State& state)
{
    std::vector<uint8_t> mask(size_t(kSide) * kSide, 0);
    for (int32_t y = 0; y < kSide; ++y) {
        for (int32_t x = 0; x < kSide; ++x) {
            if (IsPaintedTile(x, y))
                mask[size_t(y) * kSide + x] = CoverageAt(x, y);
        }
    }
    std::vector<uint32_t> canvas(size_t(kSide) * kSide, kCanvas);
    const pixman_color_t colour = {0x3333, 0x6666, 0xCCCC, 0xFFFF};
    pixman_image_t* srcImage = pixman_image_create_solid_fill(&colour);
    pixman_image_t* maskImage =
        pixman_image_create_bits(PIXMAN_a8, kSide, kSide, reinterpret_cast<uint32_t*>(mask.data()), kSide);
    pixman_image_t* dstImage = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSide, kSide, canvas.data(), kSide * 4);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, srcImage, maskImage, dstImage, 0, 0, 0, 0, 0, 0, kSide, kSide);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(srcImage);
    pixman_image_unref(maskImage);
    pixman_image_unref(dstImage);
    state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
}

} // namespace

BENCHMARK(TilesVask)->Name("blt_tiles_8to32/vask")->Unit(benchmark::kMicrosecond);
BENCHMARK(TilesPixman)->Name("blt_tiles_8to32/pixman")->Unit(benchmark::kMicrosecond);
