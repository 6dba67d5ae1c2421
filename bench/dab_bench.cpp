// Dab rates of the tiled dab rasteriser against libmypaint drawing dabs of
// the same radius and hardness into its fixed tiled surface.
//
// dab_<kind>_<diameter>/<impl>/<depth>: batches of 8 dabs at spread-out
//   positions; kind hard4 / hard8 (anti-aliased rims with 4 or 8 sub-samples
//   per pixel, hardness 1 for the peer) or soft (narrow bell; hardness 0.5 for the peer, which paints nothing at 0);
//   depth 8, 32 or 64 bits (the peer always paints its own 16-bit RGBA).
// stroke_<kind>_32/<impl>/<depth>: a 10,000-dab stroke of diameter 32 at a
//   spacing of 0.1 x the diameter.
// bands_<diameter>/<impl>/<threads>: one large dab on 1, 2 or 8 bands.
// dab_tiled_<kind>_<diameter>/<impl>/<depth>: the brush engine's tile
//   dispatcher DrawDabTiled, batches of 8 dabs at full opacity (covered
//   tiles become whole-tile fills) on a 2560 x 2560 surface, kind hard4 or
//   soft, depth 8, 16 or 64 bits, against the peer at full opacity.
#include "_manga/brush/dab_tiled.h"
#include "_manga/raster/dab_tile.h"
#include "_manga/core/parallel.h"

#include <benchmark/benchmark.h>
#include <mypaint-brush.h>
#include <mypaint-fixed-tiled-surface.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace vask;

// BatchPositions needs the surface to be larger than the dab's diameter plus 6, or the span for
// its centres drops to zero or below. The largest dab drawn here, 1000 wide, leaves a span of 18
// pixels.
const int32_t kSurfaceSize = 1024;
// Large enough for the 2048-pixel dabs of the tiled cases: their margin is 1027, which leaves a
// span of 506, the same as a 512-pixel dab has on the smaller surface.
const int32_t kTiledSurfaceSize = 2560;
const int kBatch = 8;
const int kStrokeDabs = 10000;
const double kStrokeDiameter = 32.0;

enum TKind { KIND_HARD4, KIND_HARD8, KIND_SOFT };

const char* KindName(TKind kind)
{
    // The result becomes part of the benchmark names, so changing a string renames the cases.
    return kind == KIND_HARD4 ? "hard4" : kind == KIND_HARD8 ? "hard8" : "soft";
}

struct TPoint {
    double x;
    double y;
};

// Eight dab centres spread over the surface, away from tile boundaries.
std::vector<TPoint> BatchPositions(double diameter, int32_t surfaceSize = kSurfaceSize)
{
    std::vector<TPoint> points;
    // Radius plus 3 pixels, so that the dab and its soft or anti-aliased rim stay inside the
    // surface and no dab is made cheaper by clipping.
    const double margin = diameter / 2 + 3;
    const double span = surfaceSize - 2 * margin;
    // Each step moves the centre by fixed fractions of the span and wraps around. For diameter 32
    // the margin is 19 and the span 986, so x is 19.37, then 628.718, then 1219.066 - 986 + 19 =
    // 252.066. The fractional starts put the centres off whole pixels, and the list is the same on
    // every call, so both implementations draw the same dabs.
    for (int i = 0; i < kBatch; ++i)
        points.push_back({margin + std::fmod(0.37 + i * 0.618 * span, span), margin + std::fmod(0.61 + i * 0.382 * span, span)});
    return points;
}

// Centres of a stroke running in rows across the surface.
std::vector<TPoint> StrokePositions(double diameter)
{
    std::vector<TPoint> points;
    const double step = 0.1 * diameter;
    const double margin = diameter / 2 + 3;
    const double rowLength = kSurfaceSize - 2 * margin;
    // Rows lie one diameter apart, and the fraction is cut off so that the last row still fits:
    // for diameter 32, 986 / 32 gives 30 rows.
    const int rows = static_cast<int>((kSurfaceSize - 2 * margin) / diameter);
    for (int i = 0; i < kStrokeDabs; ++i) {
        const double along = i * step;
        // The stroke is treated as one long line cut into rows. At a step of 3.2 a row holds about
        // 308 dabs, and 10,000 dabs run to 31,996.8 pixels, a little over 32 rows; the modulo
        // sends the part past row 29 back to the top, where it paints over the first rows.
        const int row = static_cast<int>(along / rowLength) % rows;
        points.push_back({margin + std::fmod(along, rowLength) + 0.3, margin + row * diameter + 0.7});
    }
    return points;
}

template <class TPixel>
TDabParam<TPixel> MakeStyle(TKind kind, TPixel value, uint32_t opacity)
{
    TDabParam<TPixel> style;
    style.m_value = value;
    // The opacity is not rescaled, only cast, so callers give it in the range of the pixel's
    // channels: 200 for 8-bit channels corresponds to 200 * 257 = 51400 for 16-bit ones.
    style.m_opacity = static_cast<typename TDabParam<TPixel>::TOpacity>(opacity);
    style.m_antiAlias = 1;
    // Soft dabs also get 4 here; what sets them apart is m_soft below.
    style.m_samples = kind == KIND_HARD8 ? 8 : 4;
    style.m_stepX = 1;
    style.m_stepY = 1;
    style.m_normalBlend = 1;
    style.m_soft = kind == KIND_SOFT;
    return style;
}

// ---- ours ----

// The row rasteriser's entry, and the brush engine's tile dispatcher.
enum TDrawEntry { ENTRY_ROWS, ENTRY_TILES };

template <class TTile, TDrawEntry kEntry = ENTRY_ROWS, class TPixel>
void DrawOurs(benchmark::State& state, const TDabParam<TPixel>& style, const std::vector<TPoint>& points,
              double diameter, int32_t surfaceSize = kSurfaceSize)
{
    // The surface is new for every call of the benchmark function, and both its construction and
    // the first drawing lie outside the timed loop. The timed passes then paint again and again
    // over the same tiles.
    TTile image(surfaceSize, surfaceSize);
    const TDabMask mask;
    auto drawAll = [&] {
        for (const TPoint& p : points) {
            TDabCircle dab;
            dab.m_x = p.x;
            dab.m_y = p.y;
            dab.m_radius = diameter / 2;
            // Decided at compile time, so choosing between the two entry points adds no branch to
            // the measured loop.
            if constexpr (kEntry == ENTRY_ROWS)
                DrawDab(style, image, dab, mask);
            else
                DrawDabTiled(style, image, dab, mask);
        }
    };
    drawAll(); // creates the tiles, as the peer's surface has them from the start
    for (auto _ : state) {
        drawAll();
        // Keeps the compiler from treating the painted tiles as unused.
        benchmark::DoNotOptimize(image.m_tiles);
    }
    // Here an item is one dab, so the rate reads as dabs per second whatever the diameter.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(points.size()));
}

void DrawOursAtDepth(benchmark::State& state, TKind kind, int depth, const std::vector<TPoint>& points,
                     double diameter)
{
    // Depths other than 8 and 32 fall through to the 64-bit image. The 64-bit colour is the 32-bit
    // one with each channel times 257, listed from blue to alpha, and the opacity is scaled by the
    // same factor, so the two depths paint the same dab.
    if (depth == 8)
        DrawOurs<CImageTile8>(state, MakeStyle(kind, TPixel8{230}, 200), points, diameter);
    else if (depth == 32)
        DrawOurs<CImageTile32>(state, MakeStyle(kind, TPixel32{0xFF3366CCu}, 200), points, diameter);
    else
        DrawOurs<CImageTile64>(state, MakeStyle(kind, TPixel64{0xCCCC, 0x6666, 0x3333, 0xFFFF}, 51400), points,
                               diameter);
}

// ---- ours: the tile dispatcher ----

void DrawTiledOursAtDepth(benchmark::State& state, TKind kind, int depth, double diameter)
{
    // The positions are spread for the larger surface, so the same size has to be passed on to
    // DrawOurs; with the default one many centres would lie outside the image.
    const std::vector<TPoint> points = BatchPositions(diameter, kTiledSurfaceSize);
    if (depth == 8)
        DrawOurs<CImageTile8, ENTRY_TILES>(state, MakeStyle(kind, TPixel8{255}, 255), points, diameter,
                                           kTiledSurfaceSize);
    else if (depth == 16)
        DrawOurs<CImageTile16, ENTRY_TILES>(state, MakeStyle(kind, TPixel16{65535}, 65535), points, diameter,
                                            kTiledSurfaceSize);
    else
        DrawOurs<CImageTile64, ENTRY_TILES>(state, MakeStyle(kind, TPixel64{0xCCCC, 0x6666, 0x3333, 0xFFFF}, 65535),
                                            points, diameter, kTiledSurfaceSize);
}

// ---- libmypaint ----

void DrawPeer(benchmark::State& state, TKind kind, const std::vector<TPoint>& points, double diameter,
              int32_t surfaceSize = kSurfaceSize, float opacity = 200.0f / 255.0f)
{
    // The interface below is a view of this same object, not a second one, so the single unref at
    // the end releases it.
    MyPaintFixedTiledSurface* fixed = mypaint_fixed_tiled_surface_new(surfaceSize, surfaceSize);
    MyPaintSurface* surface = mypaint_fixed_tiled_surface_interface(fixed);
    const float hardness = kind == KIND_SOFT ? 0.5f : 1.0f;
    const float radius = static_cast<float>(diameter / 2);
    for (auto _ : state) {
        // libmypaint queues the dabs per tile and paints them when the atomic block ends. Both
        // calls therefore belong in the timed loop: without the end call only the queueing would
        // be measured.
        mypaint_surface_begin_atomic(surface);
        // The last five arguments switch the extras off: no erasing, a round dab with aspect ratio
        // 1, no rotation, no alpha lock and no colourising.
        for (const TPoint& p : points)
            mypaint_surface_draw_dab(surface, static_cast<float>(p.x), static_cast<float>(p.y), radius, 0.8f, 0.4f,
                                     0.2f, opacity, hardness, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f);
        MyPaintRectangle roi;
        mypaint_surface_end_atomic(surface, &roi);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(points.size()));
    mypaint_surface_unref(surface);
}

// ---- registration ----

void RegisterDabCases()
{
    for (TKind kind : {KIND_HARD4, KIND_HARD8, KIND_SOFT}) {
        for (int diameter : {2, 8, 32, 128, 512}) {
            const std::string name = std::string("dab_") + KindName(kind) + "_" + std::to_string(diameter);
            for (int depth : {8, 32, 64}) {
                const std::string args = "/" + std::to_string(depth);
                // Captures by value, since the benchmark runs long after these loop variables are
                // gone. The positions are computed inside the lambda but before the timed loop
                // starts.
                benchmark::RegisterBenchmark((name + "/vask" + args).c_str(), [=](benchmark::State& state) {
                    DrawOursAtDepth(state, kind, depth, BatchPositions(diameter), diameter);
                })->MinTime(0.1);
                // The depth enters only the name. The peer does the same work for each depth,
                // which gives every row of ours a partner with a matching suffix.
                benchmark::RegisterBenchmark((name + "/libmypaint" + args).c_str(), [=](benchmark::State& state) {
                    DrawPeer(state, kind, BatchPositions(diameter), diameter);
                })->MinTime(0.1);
            }
        }
    }
}

void RegisterStrokeCases()
{
    for (TKind kind : {KIND_HARD4, KIND_SOFT}) {
        // The 32 in the name is written out, so it has to be changed along with kStrokeDiameter.
        const std::string name = std::string("stroke_") + KindName(kind) + "_32";
        for (int depth : {8, 32, 64}) {
            const std::string args = "/" + std::to_string(depth);
            benchmark::RegisterBenchmark((name + "/vask" + args).c_str(), [=](benchmark::State& state) {
                DrawOursAtDepth(state, kind, depth, StrokePositions(kStrokeDiameter), kStrokeDiameter);
            })->MinTime(0.2);
            benchmark::RegisterBenchmark((name + "/libmypaint" + args).c_str(), [=](benchmark::State& state) {
                DrawPeer(state, kind, StrokePositions(kStrokeDiameter), kStrokeDiameter);
            })->MinTime(0.2);
        }
    }
}

// Large 32-bit hard dabs on a fixed number of bands.
void RegisterBandCases()
{
    for (int diameter : {512, 1000}) {
        const std::string name = "bands_" + std::to_string(diameter);
        for (int threads : {1, 2, 8}) {
            const std::string args = "/" + std::to_string(threads);
            benchmark::RegisterBenchmark((name + "/vask" + args).c_str(), [=](benchmark::State& state) {
                // The thread count is global to the process, so it is put back afterwards;
                // otherwise the cases that run later would inherit the last value set here.
                const int saved = GetThreadCount();
                SetThreadCount(threads);
                DrawOursAtDepth(state, KIND_HARD4, 32, BatchPositions(diameter), diameter);
                SetThreadCount(saved);
            })->MinTime(0.1)->UseRealTime();
            // The thread count appears only in the name here; the peer is neither told about it
            // nor affected by it.
            benchmark::RegisterBenchmark((name + "/libmypaint" + args).c_str(), [=](benchmark::State& state) {
                DrawPeer(state, KIND_HARD4, BatchPositions(diameter), diameter);
            })->MinTime(0.1)->UseRealTime();
        }
    }
}

void RegisterTiledCases()
{
    for (TKind kind : {KIND_HARD4, KIND_SOFT}) {
        for (int diameter : {8, 32, 128, 512, 2048}) {
            const std::string name = std::string("dab_tiled_") + KindName(kind) + "_" + std::to_string(diameter);
            for (int depth : {8, 16, 64}) {
                const std::string args = "/" + std::to_string(depth);
                // Timed by the wall clock, because the default CPU time covers the calling thread
                // and would leave out work done on other threads.
                benchmark::RegisterBenchmark((name + "/vask" + args).c_str(), [=](benchmark::State& state) {
                    DrawTiledOursAtDepth(state, kind, depth, diameter);
                })->MinTime(0.1)->UseRealTime();
                benchmark::RegisterBenchmark((name + "/libmypaint" + args).c_str(), [=](benchmark::State& state) {
                    // Opacity 1.0 replaces the default of 200 / 255, to match the full opacity
                    // that DrawTiledOursAtDepth uses.
                    DrawPeer(state, kind, BatchPositions(diameter, kTiledSurfaceSize), diameter, kTiledSurfaceSize,
                             1.0f);
                })->MinTime(0.1)->UseRealTime();
            }
        }
    }
}

// The comma operator runs the four functions from left to right during static initialisation, and
// the final true is what gets stored.
const bool s_registered =
    (RegisterDabCases(), RegisterStrokeCases(), RegisterBandCases(), RegisterTiledCases(), true);

} // namespace
