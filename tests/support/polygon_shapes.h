#pragma once
// The shapes the polygon fill benchmark measures and its pixel pin checks,
// in a 1000 x 1000 target: a convex 64-gon, a five-pointed star and a comb of
// 100 slanted teeth hanging from a bar (about 200 crossings a row, like a
// line of small text).
#include "_manga/raster/polygon_raster.h"

#include <cmath>
#include <cstdint>

namespace vask {
namespace polygon_shapes {

inline TPolygonPoints Convex()
{
    TPolygonPoints p;
    for (int32_t i = 0; i < 64; ++i) {
        const double a = 2 * M_PI * i / 64;
        p.push_back({500 + 490 * std::cos(a), 500 + 490 * std::sin(a)});
    }
    return p;
}

// The five outer points taken every second one.
inline TPolygonPoints Star()
{
    TPolygonPoints p;
    for (int32_t i = 0; i < 5; ++i) {
        const double a = -M_PI / 2 + i * 4 * M_PI / 5;
        p.push_back({500 + 490 * std::cos(a), 500 + 490 * std::sin(a)});
    }
    return p;
}

inline TPolygonPoints Comb()
{
    const int32_t teeth = 100;
    const double top = 10, bar = 30, bottom = 990, lean = 3.5;
    TPolygonPoints p;
    p.push_back({0.5, top});
    p.push_back({10.0 * (teeth - 1) + 5.5, top});
    for (int32_t i = teeth - 1; i >= 0; --i) {
        p.push_back({10.0 * i + 5.5 + lean, bottom});
        p.push_back({10.0 * i + 0.5 + lean, bottom});
        if (i > 0) {
            p.push_back({10.0 * i + 0.5, bar});
            p.push_back({10.0 * i - 4.5, bar});
        }
    }
    return p;
}

} // namespace polygon_shapes
} // namespace vask
