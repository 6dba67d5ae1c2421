#include "_manga/raster/dab.h"

#include "_manga/image/blit_clip.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vask {

namespace {

// Whether v fits a 32-bit int after truncation.
bool FitsInt32(double v)
{
    return v > -2147483648.0 && v < 2147483647.0;
}

// Largest extent of the box kept before conversion to int: one pixel beyond
// the target is enough for the clip to give the same rectangle.
int32_t ClampedFloor(double v, int32_t limit)
{
    return static_cast<int32_t>(std::fmax(std::fmin(std::floor(v), limit + 1.0), -1.0));
}

int32_t ClampedCeil(double v, int32_t limit)
{
    return static_cast<int32_t>(std::fmax(std::fmin(std::ceil(v), limit + 1.0), -1.0));
}

// Largest grid side and units per pixel CountRowSamplesInside takes.
constexpr int64_t kRowGridLimit = 64;
// Up to this limit the truncated single-precision root of limit - 1 is the
// largest whole root below the limit: the distance of a root just below a
// whole number from it stays above half a unit in the last place.
constexpr int64_t kSingleRootLimit = int64_t(1) << 22;
// Sample rows this far from the centre hold no sample of a dab in range.
constexpr int64_t kFarRow = int64_t(1) << 31;

// LargestRootBelow(rn2 - sy^2) of the grid's sample rows sy, as 32-bit
// values: four at a time in single precision where the limit allows.
void GetRowRoots(const TDabSampleGrid& grid, int64_t sy0, int64_t rn2, int32_t* roots)
{
    const int32_t rows = static_cast<int32_t>(grid.m_rows);
    if (rn2 > kSingleRootLimit) {
        for (int32_t j = 0; j < rows; ++j) {
            const int64_t sy = sy0 + j * grid.m_stepY;
            roots[j] = sy > -kFarRow && sy < kFarRow ? static_cast<int32_t>(LargestRootBelow(rn2 - sy * sy)) : -1;
        }
        return;
    }
    float below[kRowGridLimit];
    bool outside[kRowGridLimit];
    for (int32_t j = 0; j < rows; ++j) {
        const int64_t sy = sy0 + j * grid.m_stepY;
        const int64_t limit = sy > -kFarRow && sy < kFarRow ? rn2 - sy * sy : 0;
        outside[j] = limit <= 0;
        below[j] = limit > 0 ? static_cast<float>(limit - 1) : 0.0f;
    }
    int32_t j = 0;
#if defined(__SSE2__)
    for (; j + 4 <= rows; j += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(roots + j), _mm_cvttps_epi32(_mm_sqrt_ps(_mm_loadu_ps(below + j))));
#endif
    for (; j < rows; ++j)
        roots[j] = static_cast<int32_t>(std::sqrt(below[j]));
    for (j = 0; j < rows; ++j) {
        if (outside[j])
            roots[j] = -1;
    }
}

// The pixel of c samples that holds lattice sample k (0 <= k < 2^20).
int64_t PixelOfSample(int64_t k, int64_t c, double perSample)
{
    int64_t p = static_cast<int64_t>(static_cast<double>(k) * perSample);
    if (p * c > k)
        --p;
    else if ((p + 1) * c <= k)
        ++p;
    return p;
}

// Adds the lattice samples lo..hi (0 <= lo <= hi) to the counts of the
// pixels of c samples that hold them; the pixels wholly inside go to runs
// as differences.
void AddSampleRun(int64_t lo, int64_t hi, int64_t c, double perSample, int32_t* inside, int32_t* runs)
{
    const int64_t first = PixelOfSample(lo, c, perSample);
    const int64_t last = PixelOfSample(hi, c, perSample);
    if (first == last) {
        inside[first] += static_cast<int32_t>(hi - lo + 1);
        return;
    }
    inside[first] += static_cast<int32_t>(c * (first + 1) - lo);
    inside[last] += static_cast<int32_t>(hi - c * last + 1);
    runs[first + 1] += static_cast<int32_t>(c);
    runs[last] -= static_cast<int32_t>(c);
}

// Number of sub-samples from 0 in steps of step while below n.
int64_t CountSteps(int32_t n, int32_t step)
{
    return (static_cast<int64_t>(n) + step - 1) / step;
}

} // namespace

bool GetDabBox(const TDabCircle& dab, int32_t width, int32_t height, TRect& box)
{
    const double r = dab.m_radius;
    if (!(r > 0.0) || !std::isfinite(r) || !std::isfinite(dab.m_x) || !std::isfinite(dab.m_y))
        return false;
    const int32_t x0 = ClampedFloor(dab.m_x - r, width);
    const int32_t y0 = ClampedFloor(dab.m_y - r, height);
    const int32_t x1 = ClampedCeil(dab.m_x + r, width);
    const int32_t y1 = ClampedCeil(dab.m_y + r, height);
    box.Set(x0, y0, x1 - x0, y1 - y0);
    return box.w > 0 && box.h > 0 && ClipRectToSize(width, height, box);
}

bool IsDabInRange(const TDabCircle& dab, int32_t samples)
{
    const double scale = samples > 8 ? samples : 8.0;
    return FitsInt32(dab.m_x * scale) && FitsInt32(dab.m_y * scale) && FitsInt32(dab.m_radius * scale);
}

TDabSampleGrid MakeDabSampleGrid(int32_t samples, int32_t stepX, int32_t stepY)
{
    TDabSampleGrid grid;
    grid.m_samples = samples;
    grid.m_stepX = stepX < 1 ? 1 : stepX;
    grid.m_stepY = stepY < 1 ? 1 : stepY;
    if (samples >= 1) {
        grid.m_columns = CountSteps(samples, grid.m_stepX);
        grid.m_rows = CountSteps(samples, grid.m_stepY);
        const int64_t count = grid.m_columns * grid.m_rows;
        if (count >= 1 && count <= (int64_t(1) << 16))
            grid.m_coverageFactor = ((uint64_t(1) << 40) + uint64_t(count) - 1) / uint64_t(count);
    }
    return grid;
}

bool CountRowSamplesInside(const TDabSampleGrid& grid, int64_t sx0, int64_t sy0, int64_t rn2, int32_t count,
                           int32_t* inside)
{
    const int64_t c = grid.m_columns;
    const int64_t step = grid.m_stepX;
    if (grid.m_samples < 1 || grid.m_samples > kRowGridLimit || c * step != grid.m_samples ||
        grid.m_rows > kRowGridLimit || count < 1 || count > kRowSamplePixels)
        return false;
    int32_t roots[kRowGridLimit];
    GetRowRoots(grid, sy0, rn2, roots);
    int32_t runs[kRowSamplePixels + 1] = {};
    std::fill(inside, inside + count, 0);
    // The pixels' samples sx0 + k x step make one lattice, c of them a pixel.
    const int64_t end = c * count;
    const double perSample = 1.0 / static_cast<double>(c);
    for (int64_t j = 0; j < grid.m_rows; ++j) {
        const int64_t m = roots[j];
        if (m < 0)
            continue;
        int64_t lo = -m - sx0;
        int64_t hi = m - sx0;
        if (step != 1) {
            // Exact: both quotients are far below 2^52 and whole ones are represented exactly.
            lo = static_cast<int64_t>(std::ceil(static_cast<double>(lo) / static_cast<double>(step)));
            hi = static_cast<int64_t>(std::floor(static_cast<double>(hi) / static_cast<double>(step)));
        }
        lo = std::max<int64_t>(lo, 0);
        hi = std::min<int64_t>(hi, end - 1);
        if (lo <= hi)
            AddSampleRun(lo, hi, c, perSample, inside, runs);
    }
    int32_t run = 0;
    for (int32_t p = 0; p < count; ++p) {
        run += runs[p];
        inside[p] += run;
    }
    return true;
}

} // namespace vask
