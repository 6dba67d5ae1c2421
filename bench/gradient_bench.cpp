// Building a gradient's 65536-entry colour table, next to pixman and Qt
// rendering the same stops into 65536 pixels (their linear gradients
// interpolate linearly; ours follows each stop's curve): two linear stops
// and six smooth ones.
#include "_manga/gradient/gradient.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <vector>

namespace {

using namespace vask;

// Both the size of our table and the number of pixels each peer renders, so one iteration yields
// the same count of colours in all three benchmarks.
constexpr int kEntries = 65536;

CGradient MakeBenchGradient(int stops)
{
    // Six colours bound the stop count at 6. All are opaque, so premultiplied and plain values are
    // equal and the peers' pixel formats need no conversion of the stops.
    const uint32_t colors[] = {0xFFFF00FFu, 0xFF0000FFu, 0xFF00FFFFu, 0xFF00FF00u, 0xFFFFFF00u, 0xFFFF0000u};
    CGradient gradient;
    // Spreads the stops evenly over 0 to 1: six land at 0, 0.2, 0.4, 0.6, 0.8 and 1. At least two
    // are needed, since a single stop would compute 0 / 0.
    for (int i = 0; i < stops; ++i)
        gradient.AddColorStop(colors[i], 1.0, stops == 2 ? GRADIENT_CURVE_LINEAR : GRADIENT_CURVE_SMOOTH,
                              static_cast<double>(i) / (stops - 1));
    return gradient;
}

void BM_Vask(benchmark::State& state)
{
    const CGradient gradient = MakeBenchGradient(static_cast<int>(state.range(0)));
    TGradientTable32 table;
    for (auto _ : state) {
        gradient.MakeTable32(table, 0xFF000000u, 0xFFFFFFFFu);
        benchmark::DoNotOptimize(table.entries.data());
    }
}

void BM_Pixman(benchmark::State& state)
{
    const CGradient gradient = MakeBenchGradient(static_cast<int>(state.range(0)));
    std::vector<pixman_gradient_stop_t> stops;
    for (const TGradientStop& s : gradient.m_controls) {
        // Widens 8 bits to pixman's 16 by repeating the byte: 0xFF * 257 = 0xFFFF and 0x80 * 257 =
        // 0x8080, so full intensity stays full.
        const auto channel = [&s](int shift) { return static_cast<uint16_t>(((s.color >> shift) & 0xFF) * 257); };
        stops.push_back({pixman_double_to_fixed(s.pos), {channel(16), channel(8), channel(0), 0xFFFF}});
    }
    // Fixed-point coordinates end at 32767: four rows of 16384 pixels.
    const int width = kEntries / 4;
    const pixman_point_fixed_t p1 = {0, 0};
    // The ramp spans one row, so each of the four rows repeats it in 16384 steps.
    const pixman_point_fixed_t p2 = {pixman_int_to_fixed(width), 0};
    pixman_image_t* source = pixman_image_create_linear_gradient(&p1, &p2, stops.data(), static_cast<int>(stops.size()));
    std::vector<uint32_t> pixels(kEntries);
    // The target draws straight into the vector, which must outlive it; the stride is in bytes,
    // 16384 * 4 = 65536.
    pixman_image_t* target = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, 4, pixels.data(), width * 4);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, target, 0, 0, 0, 0, 0, 0, width, 4);
        benchmark::DoNotOptimize(pixels.data());
    }
    pixman_image_unref(target);
    pixman_image_unref(source);
}

void BM_Qt(benchmark::State& state)
{
    const CGradient gradient = MakeBenchGradient(static_cast<int>(state.range(0)));
    QLinearGradient linear(0, 0, kEntries, 0);
    for (const TGradientStop& s : gradient.m_controls)
        linear.setColorAt(s.pos, QColor::fromRgba(s.color));
    QImage image(kEntries, 1, QImage::Format_ARGB32);
    for (auto _ : state) {
        // The painter must end before the pixels are read, so its set-up and end are part of the
        // timed work.
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(image.rect(), linear);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

BENCHMARK(BM_Vask)->Name("gradient_table32/vask")->Arg(2)->Arg(6);
BENCHMARK(BM_Pixman)->Name("gradient_table32/pixman")->Arg(2)->Arg(6);
BENCHMARK(BM_Qt)->Name("gradient_table32/qt")->Arg(2)->Arg(6);

} // namespace
