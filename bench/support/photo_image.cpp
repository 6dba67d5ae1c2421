/*
 * Computes an opaque picture from sine and cosine fields plus seeded noise, one 0xAARRGGBB value
 * per pixel.
 */
#include "bench/support/photo_image.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace bench_support {

std::vector<uint32_t> MakePhotoPixels(int32_t side)
{
    std::vector<uint32_t> px(size_t(side) * side);
    // The fixed seed repeats the same grain on every call; it is drawn in row order, so swapping
    // the loops changes the picture.
    std::mt19937 rng(7);
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x) {
            const double u = x / 300.0, v = y / 240.0;
            const uint32_t grain = rng() % 24;
            // The wave spans 20 to 200, never negative before the unsigned cast; with grain up to
            // 23, red peaks at 223.
            const uint32_t r = uint32_t(110 + 90 * std::sin(u) * std::cos(v)) + grain;
            const uint32_t g = uint32_t(120 + 80 * std::sin(u * 0.7 + v)) + grain;
            const uint32_t b = uint32_t(100 + 70 * std::cos(u - v * 1.3)) + grain;
            px[size_t(y) * side + x] =
                0xFF000000u | (std::min(r, 255u) << 16) | (std::min(g, 255u) << 8) | std::min(b, 255u);
        }
    return px;
}

} // namespace bench_support
