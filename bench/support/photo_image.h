#pragma once
// The photo-like test picture of the filter benchmarks (smooth opaque colour
// fields with grain, side x side pixels, rows top to bottom), the loading of
// such pixels into a tiled image, and the timing of a filter run on a copy.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

namespace bench_support {

std::vector<uint32_t> MakePhotoPixels(int32_t side);

template <class TTiled, class TPixel>
void LoadTiledRows(TTiled& image, const TPixel* px)
{
    for (int32_t y = 0; y < image.m_height; ++y) {
        typename TTiled::TRow* row = image.RowPtr(-1, y);
        std::memcpy(row, px + size_t(y) * image.m_width, size_t(image.m_width) * sizeof(TPixel));
        image.StoreRow(row, 0, y, image.m_width);
    }
}

inline double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Times run(image) on a fresh copy of side x side pixels loaded into a tiled
// image (uniform tiles left absent); the copy is not timed.
template <class TTiled, class TPixel, class TRun>
void TimeTiledRun(benchmark::State& state, int32_t side, const TPixel* pixels, TRun run)
{
    TTiled original(side, side);
    LoadTiledRows(original, pixels);
    original.Optimize();
    for (auto _ : state) {
        TTiled image(original);
        const auto start = std::chrono::steady_clock::now();
        run(image);
        state.SetIterationTime(SecondsSince(start));
    }
}

} // namespace bench_support
