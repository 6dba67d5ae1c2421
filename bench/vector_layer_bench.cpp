// A vector layer's render: 1000 anti-aliased shapes (polygons, ellipses and
// thick lines, 20 to 400 pixels across, half transparent) on a 4000 x 6000
// layer, rendered in 128-row bands at 1 and 8 threads
// ("shapes/vask/<threads>"). Peer: Cairo filling the same outline polygons
// into an ARGB32 surface of the same size, the 8-thread form with one
// surface of 750 rows per thread. Both clear their target on every run.
#include "_manga/core/parallel.h"
#include "_manga/layer/vector_list.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace vask;

// Both renderers take size and shape count from these. Each registered thread count must divide
// kHeight, since the Cairo bands are kHeight / threads rows: 6000 / 8 = 750 leaves no row over.
const int32_t kWidth = 4000;
const int32_t kHeight = 6000;
const int32_t kShapes = 1000;

// The constant seed makes every call yield the same shapes, so GetOutlines can hand Cairo the
// scene RenderVask draws. The order of the random draws is part of that scene.
void FillList(CVectorList& list)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<double> pos(0.0, 1.0);
    std::uniform_real_distribution<double> size(20.0, 400.0);
    for (int32_t i = 0; i < kShapes; ++i) {
        CVectorObject* object = list.InsertNew(list.GetCount());
        const double x = pos(random) * kWidth;
        const double y = pos(random) * kHeight;
        const double s = size(random);
        // Of 1000 shapes, 334 are polygons, 333 ellipses and 333 lines. Lines get i = 2, 5, 8, 11
        // and so on, so 1 + i % 12 is 3, 6, 9 or 12.
        switch (i % 3) {
        case 0:
            object->SetPolygon({{x, y}, {x + s, y + s / 4}, {x + s / 2, y + s}, {x - s / 3, y + s / 2}}, false, 1.0);
            break;
        case 1:
            object->SetEllipse(x, y, s, s * 0.6);
            object->m_rotation = 0.01 * i;
            break;
        default:
            object->SetLine({{x, y}, {x + s, y + s / 3}, {x + s / 2, y + s}}, false, 1.0, 1 + i % 12);
            break;
        }
        object->m_prop.m_aa = true;
        object->m_prop.m_alpha = 160;
        // Masked to 24 bits before the opaque top byte is set, as opacity is held in m_alpha: i =
        // 5 gives 0x11AAE42, kept as 0x1AAE42. DrawCairoBand repeats this formula and the 160, so
        // change both together.
        object->m_prop.m_color = 0xFF000000u | (0x2F1D0Bu * static_cast<uint32_t>(i + 1) & 0xFFFFFFu);
    }
    list.ClearMarks();
}

void RenderVask(benchmark::State& state)
{
    CVectorList list;
    FillList(list);
    // The thread settings outlive this run, so they are saved here and put back after the loop.
    const int saved = GetThreadCount();
    const bool multi = IsMultiThread();
    SetMultiThread(state.range(0) > 1);
    SetThreadCount(static_cast<int>(state.range(0)));
    CImageTile32 target(kWidth, kHeight);
    for (auto _ : state) {
        target.Clear();
        list.RenderParallel(kWidth, kHeight, target, 0);
        benchmark::DoNotOptimize(target.m_tiles);
    }
    SetThreadCount(saved);
    SetMultiThread(multi);
}

// The outline polygons of every shape, in document pixels.
std::vector<std::vector<TPointD>> GetOutlines()
{
    CVectorList list;
    FillList(list);
    std::vector<std::vector<TPointD>> outlines;
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        CVectorObject* object = list.GetItem(i);
        object->BuildOutline(object->m_outline, TVectorRenderParam());
        // Copied, because the list goes away on return. Empty outlines are pushed too, so index i
        // still matches shape i and its colour.
        outlines.push_back(object->m_outline.m_polygon);
    }
    return outlines;
}

void DrawCairoBand(cairo_surface_t* surface, const std::vector<std::vector<TPointD>>& outlines, int32_t top)
{
    cairo_t* cr = cairo_create(surface);
    // CLEAR wipes colour and alpha; without it the half-transparent shapes would build up over the
    // previous run's.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // Moves document row top to surface row 0: with top = 750, y = 800 lands on row 50. Each band
    // goes through all the outlines and Cairo clips them.
    cairo_translate(cr, 0, -top);
    for (size_t i = 0; i < outlines.size(); ++i) {
        const std::vector<TPointD>& points = outlines[i];
        if (points.size() < 3)
            continue;
        const uint32_t rgb = 0x2F1D0Bu * static_cast<uint32_t>(i + 1) & 0xFFFFFFu;
        cairo_set_source_rgba(cr, (rgb >> 16) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0,
                              160 / 255.0);
        cairo_move_to(cr, points[0].x, points[0].y);
        for (size_t k = 1; k < points.size(); ++k)
            cairo_line_to(cr, points[k].x, points[k].y);
        cairo_close_path(cr);
        // Filling also empties the path, so the next shape starts afresh.
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
}

void RenderCairo(benchmark::State& state)
{
    const std::vector<std::vector<TPointD>> outlines = GetOutlines();
    const int32_t threads = static_cast<int32_t>(state.range(0));
    const int32_t rows = kHeight / threads;
    std::vector<cairo_surface_t*> surfaces;
    for (int32_t t = 0; t < threads; ++t)
        surfaces.push_back(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, rows));
    for (auto _ : state) {
        std::vector<std::thread> workers;
        // Band 0 runs on the calling thread, so a count of 1 starts no worker. Workers share the
        // outlines read-only through cref, and are joined before the next run reuses the surfaces.
        for (int32_t t = 1; t < threads; ++t)
            workers.emplace_back(DrawCairoBand, surfaces[t], std::cref(outlines), t * rows);
        DrawCairoBand(surfaces[0], outlines, 0);
        for (std::thread& worker : workers)
            worker.join();
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surfaces[0]));
    }
    for (cairo_surface_t* surface : surfaces)
        cairo_surface_destroy(surface);
}

int RegisterAll()
{
    for (int threads : {1, 8}) {
        // Arg supplies state.range(0) and the name's suffix. Real time is reported because the
        // main thread's CPU time would leave out the workers'.
        benchmark::RegisterBenchmark("shapes/vask", RenderVask)->Arg(threads)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark("shapes/cairo", RenderCairo)->Arg(threads)->Unit(benchmark::kMillisecond)->UseRealTime();
    }
    return 0;
}

// Initialising this constant is what runs the registration, ahead of main.
const int s_registered = RegisterAll();

} // namespace
