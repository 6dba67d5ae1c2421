// Polygon fill throughput into a 1000 x 1000 32-bit image, in megapixels of
// target per second: the span path ("span") and the coverage path with 4
// and 16 sub-rows ("aa4", "aa16"), for a convex 64-gon, a five-pointed star
// and a glyph-like comb with about 200 crossings per row. Peers: Qt's
// QPainterPath fill into a QImage and Cairo's fill into an image surface of
// the same size, without anti-aliasing for "span" and with it for the
// others. The anti-aliasing models differ, so the ratios compare throughput
// only. Every run fills the same target again without clearing it.
#include "_manga/raster/polygon_raster.h"
#include "tests/support/polygon_shapes.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace vask;

const int32_t kSize = 1000;
const uint32_t kColour = 0xFF2050A0u;

struct TShape {
    const char* name;
    TPolygonPoints (*build)();
};

const TShape kShapes[] = {{"convex", polygon_shapes::Convex}, {"star", polygon_shapes::Star}, {"glyph", polygon_shapes::Comb}};

struct TMode {
    const char* name;
    bool aa;
    int32_t level;
};

const TMode kModes[] = {{"span", false, 1}, {"aa4", true, 1}, {"aa16", true, 4}};

void CountPixels(benchmark::State& state)
{
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kSize * kSize);
    state.counters["MPix/s"] = benchmark::Counter(static_cast<double>(kSize) * kSize / 1e6,
                                                  benchmark::Counter::kIsIterationInvariantRate);
}

void FillVask(benchmark::State& state, TShape shape, TMode mode)
{
    const TPolygonPoints points = shape.build();
    TRasterParam param(mode.aa);
    param.SetAALevel(mode.level);
    CImage32 img(kSize, kSize);
    img.Fill(TPixel32{0});
    for (auto _ : state) {
        FillPolygon(param, img, points, TPixel32{kColour}, 255);
        benchmark::DoNotOptimize(img.m_pixels);
    }
    CountPixels(state);
}

void FillQt(benchmark::State& state, TShape shape, TMode mode)
{
    const TPolygonPoints points = shape.build();
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.moveTo(points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i)
        path.lineTo(points[i].x, points[i].y);
    path.closeSubpath();
    QImage img(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    img.fill(0);
    QPainter painter(&img);
    painter.setRenderHint(QPainter::Antialiasing, mode.aa);
    const QBrush brush{QColor::fromRgba(kColour)};
    for (auto _ : state) {
        painter.fillPath(path, brush);
        benchmark::DoNotOptimize(img.constBits());
    }
    CountPixels(state);
}

void FillCairo(benchmark::State& state, TShape shape, TMode mode)
{
    const TPolygonPoints points = shape.build();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSize, kSize);
    cairo_t* cr = cairo_create(surface);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_antialias(cr, mode.aa ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    cairo_set_source_rgba(cr, 0x20 / 255.0, 0x50 / 255.0, 0xA0 / 255.0, 1.0);
    for (auto _ : state) {
        cairo_move_to(cr, points[0].x, points[0].y);
        for (size_t i = 1; i < points.size(); ++i)
            cairo_line_to(cr, points[i].x, points[i].y);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    CountPixels(state);
}

int RegisterAll()
{
    for (const TShape& shape : kShapes) {
        for (const TMode& mode : kModes) {
            const std::string name = std::string(shape.name) + "_" + mode.name;
            benchmark::RegisterBenchmark((name + "/vask").c_str(), FillVask, shape, mode);
            benchmark::RegisterBenchmark((name + "/qt").c_str(), FillQt, shape, mode);
            benchmark::RegisterBenchmark((name + "/cairo").c_str(), FillCairo, shape, mode);
        }
    }
    return 0;
}

const int s_registered = RegisterAll();

} // namespace
