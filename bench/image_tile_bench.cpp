// Throughput of the 32-bit tiled image on 4096 x 4096 pixels (32 x 32 tiles):
// sparse and dense SetPixel, the LoadRow / StoreRow round trip of a full row,
// Optimize over 1024 tiles and a normal blend of a layer with 10% of its
// tiles present. Each case is paired with memcpy of the bytes it moves, so
// the ratio lines tell how far each stays from plain memory bandwidth.
#include "_manga/image/image_tile.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

using namespace vask;

const int32_t kSize = 4096;
const size_t kRowBytes = kSize * sizeof(TPixel32);
const size_t kImageBytes = kRowBytes * kSize;

// Copies bytes from one static block into another, once per iteration.
void CopyBytes(benchmark::State& state, size_t bytes)
{
    static std::vector<uint8_t> s_from(kImageBytes, 1);
    static std::vector<uint8_t> s_to(kImageBytes, 0);
    for (auto _ : state) {
        std::memcpy(s_to.data(), s_from.data(), bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

// ---- SetPixel ----

// One pixel per 64 x 64 block of an image cleared before each pass: four
// writes per tile, the first of which creates it. The bytes counted are those
// of the 1024 tiles created.
const int32_t kSparseStep = 64;

void SetPixelSparseVask(benchmark::State& state)
{
    CImageTile32 img(kSize, kSize);
    for (auto _ : state) {
        state.PauseTiming();
        img.Clear();
        state.ResumeTiming();
        for (int32_t y = 0; y < kSize; y += kSparseStep)
            for (int32_t x = 0; x < kSize; x += kSparseStep)
                img.SetPixel(x, y, TPixel32{0xFF000000u | static_cast<uint32_t>(x + y)});
        benchmark::DoNotOptimize(img.m_tiles);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kImageBytes));
}

void SetPixelSparseMemcpy(benchmark::State& state)
{
    CopyBytes(state, kImageBytes);
}

// Every pixel, over tiles that are present after the first pass.
void SetPixelDenseVask(benchmark::State& state)
{
    CImageTile32 img(kSize, kSize);
    uint32_t seed = 0xFF000001u;
    for (auto _ : state) {
        for (int32_t y = 0; y < kSize; ++y)
            for (int32_t x = 0; x < kSize; ++x)
                img.SetPixel(x, y, TPixel32{seed + static_cast<uint32_t>(x)});
        ++seed;
        benchmark::DoNotOptimize(img.m_tiles);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kImageBytes));
}

void SetPixelDenseMemcpy(benchmark::State& state)
{
    CopyBytes(state, kImageBytes);
}

// ---- row round trip ----

// Gathers and scatters every row of an image whose tiles are all present.
void RowTripVask(benchmark::State& state)
{
    CImageTile32 img(kSize, kSize);
    img.FillRect(0, 0, kSize, kSize, TPixel32{0xFF336699});
    TPixel32* row = img.RowPtr(-1, 0);
    int32_t y = 0;
    for (auto _ : state) {
        img.LoadRow(row, 0, y, kSize);
        benchmark::ClobberMemory();
        img.StoreRow(row, 0, y, kSize);
        y = (y + 1) & (kSize - 1);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kRowBytes) * 2);
}

void RowTripMemcpy(benchmark::State& state)
{
    static std::vector<uint8_t> s_image(kImageBytes, 1);
    static std::vector<uint8_t> s_row(kRowBytes, 0);
    size_t y = 0;
    for (auto _ : state) {
        std::memcpy(s_row.data(), &s_image[y * kRowBytes], kRowBytes);
        benchmark::ClobberMemory();
        std::memcpy(&s_image[y * kRowBytes], s_row.data(), kRowBytes);
        benchmark::ClobberMemory();
        y = (y + 1) & (kSize - 1);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kRowBytes) * 2);
}

// ---- optimiser ----

// 1024 present tiles, uniform but for their last pixel: every pass reads each
// tile whole and keeps it.
void OptimizeVask(benchmark::State& state)
{
    CImageTile32 img(kSize, kSize);
    img.FillRect(0, 0, kSize, kSize, TPixel32{0xFF808080});
    for (int32_t y = 127; y < kSize; y += 128)
        for (int32_t x = 127; x < kSize; x += 128)
            img.SetPixel(x, y, TPixel32{0xFF000000});
    for (auto _ : state) {
        img.Optimize();
        benchmark::DoNotOptimize(img.m_tiles);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kImageBytes));
}

void OptimizeMemcpy(benchmark::State& state)
{
    CopyBytes(state, kImageBytes);
}

// ---- tiled blend ----

// A layer with about 10% of its tiles present blended with op 28 over an
// opaque background whose tiles are all present.
void BlendSparseVask(benchmark::State& state)
{
    CImageTile32 dst(kSize, kSize);
    dst.FillRect(0, 0, kSize, kSize, TPixel32{0xFFFFFFFF});
    CImageTile32 layer(kSize, kSize);
    std::mt19937 random(7);
    for (int32_t n = 0; n < layer.m_tileCount; ++n) {
        if (random() % 10 != 0)
            continue;
        const int32_t x = (n % layer.m_tilesX) * 128;
        const int32_t y = (n / layer.m_tilesX) * 128;
        layer.FillRect(x, y, 128, 128, TPixel32{0x80000000u | static_cast<uint32_t>(random() & 0xFFFFFF)});
    }
    TPaintContext32 ctx;
    ctx.m_op = PAINT_NORMAL;
    ctx.m_opacity = 200;
    for (auto _ : state) {
        dst.BltAll(ctx, 0, 0, layer);
        benchmark::DoNotOptimize(dst.m_tiles);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kImageBytes));
}

void BlendSparseMemcpy(benchmark::State& state)
{
    CopyBytes(state, kImageBytes);
}

struct TRegistration {
    TRegistration()
    {
        benchmark::RegisterBenchmark("setpixel_sparse/vask/4096", SetPixelSparseVask)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("setpixel_sparse/memcpy/4096", SetPixelSparseMemcpy)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("setpixel_dense/vask/4096", SetPixelDenseVask)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("setpixel_dense/memcpy/4096", SetPixelDenseMemcpy)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("rowtrip/vask/4096", RowTripVask);
        benchmark::RegisterBenchmark("rowtrip/memcpy/4096", RowTripMemcpy);
        benchmark::RegisterBenchmark("optimize/vask/1024", OptimizeVask)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("optimize/memcpy/1024", OptimizeMemcpy)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("blend_sparse10/vask/4096", BlendSparseVask)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("blend_sparse10/memcpy/4096", BlendSparseMemcpy)
            ->Unit(benchmark::kMillisecond);
    }
} s_registration;

} // namespace
