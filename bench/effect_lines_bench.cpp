// Comic effect lines on an A4 page at 600 dpi (4961 x 7016), and the
// coverage fill that paints them into a layer.
//
// concent_lines/<impl>: 1349 concentration lines (width 10, density 0.5,
//   centred on the page) drawn anti-aliased by CLineConcent::Draw8 into an
//   8-bit tiled coverage image, against Cairo filling the same wedges (one
//   fill per wedge, default anti-aliasing) into an A8 image surface. Both
//   draw over their previous result; one untimed draw first allocates.
// coverage_fill32/<impl>/<threads>: FillCoverage32 of those lines in one
//   colour into a painted 32-bit layer (with its undo record) on 1 and 8
//   threads, against pixman OVER of the same solid colour through an a8
//   mask holding the same coverage, on one thread.
#include "_manga/core/maths.h"
#include "_manga/core/parallel.h"
#include "_manga/core/polygon.h"
#include "_manga/document/manga_doc.h"
#include "_manga/edit/coverage_fill.h"
#include "_manga/kernel/effect_lines.h"
#include "_manga/image/image_tile.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/undo/manga_undo.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pixman.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace vask;

const int32_t kWidth = 4961;
const int32_t kHeight = 7016;
const double kCentreX = kWidth / 2.0;
const double kCentreY = kHeight / 2.0;
const uint32_t kSeed = 1234;
const uint32_t kColour = 0xFF3366CCu;
const uint32_t kCanvas = 0xFFF0E8D0u;

void DrawLines(CImageTile8& coverage)
{
    SRand(kSeed);
    CLineConcent lines;
    TRect area(kWidth, kHeight);
    lines.Draw8(&coverage, area, 1.0, kCentreX, kCentreY, 255);
}

// The generator's wedges at its defaults, rebuilt for the peer.
std::vector<std::vector<TPointD>> ConcentWedges()
{
    const CLineConcent defaults;
    const double radius = std::hypot(kCentreX, kCentreY);
    const int32_t count = static_cast<int32_t>(radius * 2.0 * kPi / defaults.m_width * defaults.m_density);
    const double step = 2.0 * kPi / count;
    std::vector<std::vector<TPointD>> wedges;
    SRand(kSeed);
    for (int32_t i = 0; i < count; ++i) {
        const double theta = i * step + RandUnit() * step * defaults.m_densityRandom;
        const double inner = 1.0 - (1.0 - RandUnit() * defaults.m_lengthRandom) * defaults.m_length;
        RandUnit();
        const double c = std::cos(theta) * radius;
        const double s = std::sin(theta) * radius;
        CPolygon wedge;
        wedge.SetWedge(kCentreX + c, kCentreY + s, kCentreX + inner * c, kCentreY + inner * s, defaults.m_width);
        wedges.push_back(wedge.m_points);
    }
    return wedges;
}

void ConcentVask(benchmark::State& state)
{
    CImageTile8 coverage(kWidth, kHeight);
    DrawLines(coverage);
    for (auto _ : state) {
        DrawLines(coverage);
        benchmark::ClobberMemory();
    }
}

void ConcentCairo(benchmark::State& state)
{
    const std::vector<std::vector<TPointD>> wedges = ConcentWedges();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    auto draw = [&] {
        for (const std::vector<TPointD>& wedge : wedges) {
            cairo_move_to(cr, wedge[0].x, wedge[0].y);
            for (size_t k = 1; k < wedge.size(); ++k)
                cairo_line_to(cr, wedge[k].x, wedge[k].y);
            cairo_close_path(cr);
            cairo_fill(cr);
        }
        cairo_surface_flush(surface);
    };
    draw();
    for (auto _ : state) {
        draw();
        benchmark::ClobberMemory();
    }
    state.counters["wedges"] = static_cast<double>(wedges.size());
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

void FillVask(benchmark::State& state, int threads)
{
    const int savedThreads = GetThreadCount();
    const bool savedMulti = IsMultiThread();
    SetThreadCount(threads);
    SetMultiThread(threads > 1);
    TDocEnv env;
    CMangaDoc doc(&env);
    doc.Clear(kWidth, kHeight);
    CMangaLayer* layer = doc.InsertLayer(-1);
    layer->Init(4, kWidth, kHeight, &doc);
    layer->m_image32.Fill(TPixel32{kCanvas});
    doc.SetCurrentLayer(0);
    CMangaUndo undo(&doc);
    CImageTile8 coverage(kWidth, kHeight);
    DrawLines(coverage);
    TRect result;
    FillCoverage32(result, TPixel32{kColour}, coverage, &doc, &undo, "");
    for (auto _ : state) {
        FillCoverage32(result, TPixel32{kColour}, coverage, &doc, &undo, "");
        benchmark::ClobberMemory();
    }
    SetThreadCount(savedThreads);
    SetMultiThread(savedMulti);
}

void FillPixman(benchmark::State& state)
{
    CImageTile8 coverage(kWidth, kHeight);
    DrawLines(coverage);
    const int32_t stride = (kWidth + 3) & ~3;
    std::vector<uint8_t> mask(static_cast<size_t>(stride) * kHeight, 0);
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x)
            mask[static_cast<size_t>(y) * stride + x] = coverage.GetPixel(x, y).m_v;
    std::vector<uint32_t> canvas(static_cast<size_t>(kWidth) * kHeight, kCanvas);
    const pixman_color_t colour = {0x3333, 0x6666, 0xCCCC, 0xFFFF};
    pixman_image_t* src = pixman_image_create_solid_fill(&colour);
    pixman_image_t* maskImage =
        pixman_image_create_bits(PIXMAN_a8, kWidth, kHeight, reinterpret_cast<uint32_t*>(mask.data()), stride);
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, canvas.data(), kWidth * 4);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, src, maskImage, dst, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(src);
    pixman_image_unref(maskImage);
    pixman_image_unref(dst);
}

void RegisterCases()
{
    benchmark::RegisterBenchmark("concent_lines/vask", ConcentVask)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("concent_lines/cairo", ConcentCairo)->UseRealTime()->Unit(benchmark::kMillisecond);
    for (int threads : {1, 8}) {
        const std::string args = "/" + std::to_string(threads);
        benchmark::RegisterBenchmark(("coverage_fill32/vask" + args).c_str(),
                                     [=](benchmark::State& state) { FillVask(state, threads); })
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("coverage_fill32/pixman" + args).c_str(), FillPixman)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }
}

const bool s_registered = (RegisterCases(), true);

} // namespace
