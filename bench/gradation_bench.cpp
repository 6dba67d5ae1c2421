// Gradations over a 4000 x 6000 tiled image, next to cairo painting an
// ARGB32 surface of that size with a gradient of the same geometry:
// gradation_linear and gradation_circular, the two-colour fill (cairo's
// linear and radial gradients); gradient_conic_aa, the anti-aliased conic
// table fill (cairo's radial gradient, for want of a conic one). Ours runs on
// 1 and 8 threads (the last argument); cairo always on one.
#include "_manga/core/parallel.h"
#include "_manga/edit/gradation_fill.h"
#include "_manga/edit/gradient_table_fill.h"
#include "_manga/image/image_tile.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace vask;

constexpr int kWidth = 4000;
constexpr int kHeight = 6000;
// Both end colours are written out again as byte values in BenchTable and as channel fractions in
// Cairo, so a change here has to be repeated in those two places.
constexpr uint32_t kColourA = 0xFF2050A0u;
constexpr uint32_t kColourB = 0xFFF0C020u;

// The linear axis runs corner to corner. The circular and conic shapes share the centre (2000,
// 3000), and their second point lies on the same row, which lets Cairo take the radius as x1 - x0
// = 1500; moving that point off the row would break this.
TGradationShape BenchShape(int type)
{
    TGradationShape shape;
    if (type == GRADIENT_LINEAR)
        shape.Set(500, 800, 3500, 5200, type, GRADIENT_REPEAT_NONE);
    else
        shape.Set(2000, 3000, 3500, 3000, type, GRADIENT_REPEAT_NONE);
    shape.antiAlias = type == GRADIENT_ANGULAR;
    return shape;
}

// Builds a 65536-entry opaque ramp from kColourA to kColourB. The top byte of the index picks the
// step, so each run of 256 entries holds one colour: index 0x8000 gives t = 128 and 0xFF888860.
std::vector<uint32_t> BenchTable()
{
    std::vector<uint32_t> table(65536);
    for (uint32_t i = 0; i < table.size(); ++i) {
        const uint32_t t = i >> 8;
        // Blue falls along the ramp, so its share is subtracted; with unsigned t, adding a
        // negative difference would wrap.
        table[i] = 0xFF000000u | (0x20 + t * (0xF0 - 0x20) / 255) << 16 | (0x50 + t * (0xC0 - 0x50) / 255) << 8 |
                   (0xA0 - t * (0xA0 - 0x20) / 255);
    }
    return table;
}

// Sets the global thread settings for one benchmark and puts the earlier ones back on leaving the
// scope, so a case doesn't affect the next.
class CThreadScope {
public:
    // The old values are read in the initialisers, before the body overwrites them.
    explicit CThreadScope(int threads) : m_threads(GetThreadCount()), m_multi(IsMultiThread())
    {
        SetThreadCount(threads);
        SetMultiThread(threads > 1);
    }
    ~CThreadScope()
    {
        SetThreadCount(m_threads);
        SetMultiThread(m_multi);
    }

private:
    int m_threads;
    bool m_multi;
};

// Fills the same image again in every iteration, so allocation stays outside the timing. The scope
// is declared first and so outlives the image.
void TwoColourVask(benchmark::State& state, int type, int threads)
{
    CThreadScope scope(threads);
    CImageTile32 image(kWidth, kHeight);
    const TGradationShape shape = BenchShape(type);
    const auto paint = [&] {
        FillGradation(image, nullptr, TRect(kWidth, kHeight), 0, 0, shape, TPixel32{kColourA}, TPixel32{kColourB},
                      GRADATION_TWO_COLOURS, nullptr);
    };
    paint(); // the tiles exist from here on, as the cairo surface does
    for (auto _ : state) {
        paint();
        benchmark::ClobberMemory();
    }
    // Items are pixels, 24 million per iteration; the cast keeps the product in 64 bits, as 90
    // iterations already exceed a 32-bit int.
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}

void ConicVask(benchmark::State& state, int threads)
{
    CThreadScope scope(threads);
    CImageTile32 image(kWidth, kHeight);
    const TGradationShape shape = BenchShape(GRADIENT_ANGULAR);
    std::vector<uint32_t> table = BenchTable();
    // Untimed first fill, for the same reason as in TwoColourVask.
    FillGradientTable(image, nullptr, TRect(kWidth, kHeight), 0, 0, shape, table, nullptr);
    for (auto _ : state) {
        FillGradientTable(image, nullptr, TRect(kWidth, kHeight), 0, 0, shape, table, nullptr);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}

// Any type other than GRADIENT_LINEAR gets a radial pattern. The stops are opaque, so painting
// over the previous result gives the same pixels each time.
void Cairo(benchmark::State& state, int type)
{
    const TGradationShape shape = BenchShape(type);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_pattern_t* pattern =
        type == GRADIENT_LINEAR
            ? cairo_pattern_create_linear(shape.x0, shape.y0, shape.x1, shape.y1)
            : cairo_pattern_create_radial(shape.x0, shape.y0, 0, shape.x0, shape.y0, shape.x1 - shape.x0);
    cairo_pattern_add_color_stop_rgb(pattern, 0, 0x20 / 255.0, 0x50 / 255.0, 0xA0 / 255.0);
    cairo_pattern_add_color_stop_rgb(pattern, 1, 0xF0 / 255.0, 0xC0 / 255.0, 0x20 / 255.0);
    cairo_set_source(cr, pattern);
    cairo_paint(cr);
    for (auto _ : state) {
        cairo_paint(cr);
        // Completes pending drawing before the surface's memory is accessed directly.
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
    cairo_pattern_destroy(pattern);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

void RegisterGradationCases()
{
    for (int threads : {1, 8}) {
        const std::string args = "/" + std::to_string(threads);
        const auto add = [](const std::string& name, const std::function<void(benchmark::State&)>& run) {
            // Wall-clock time is measured because the main thread's CPU time would leave out work
            // done on other threads.
            benchmark::RegisterBenchmark(name.c_str(), run)->MinTime(1.0)->UseRealTime()->Unit(benchmark::kMillisecond);
        };
        // The thread count is captured by value, since the benchmarks run after this loop has
        // ended.
        add("gradation_linear/vask" + args, [=](benchmark::State& s) { TwoColourVask(s, GRADIENT_LINEAR, threads); });
        // The suffix only pairs this case with ours: the /1 and /8 runs do identical work.
        add("gradation_linear/cairo" + args, [](benchmark::State& s) { Cairo(s, GRADIENT_LINEAR); });
        add("gradation_circular/vask" + args,
            [=](benchmark::State& s) { TwoColourVask(s, GRADIENT_CIRCULAR, threads); });
        add("gradation_circular/cairo" + args, [](benchmark::State& s) { Cairo(s, GRADIENT_CIRCULAR); });
        add("gradient_conic_aa/vask" + args, [=](benchmark::State& s) { ConicVask(s, threads); });
        add("gradient_conic_aa/cairo_radial" + args, [](benchmark::State& s) { Cairo(s, GRADIENT_CIRCULAR); });
    }
}

// The comma expression turns a void call into an initialiser, so the cases are registered during
// static initialisation.
const bool s_registered = (RegisterGradationCases(), true);

} // namespace
