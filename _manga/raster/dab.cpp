#include "_manga/raster/dab.h"

#include "_manga/image/blit_clip.h"

#include <algorithm>
#include <cmath>

namespace vask {

namespace {

// Whether v fits a 32-bit int after truncation.
bool FitsInt32(double v)
{
    return v > -2147483648.0 && v < 2147483647.0;
}

// Largest extent of the box kept before conversion to int: one pixel beyond
// the target is enough for the clip to give the same rectangle. v is finite
// (std::min and std::max rather than the library's NaN-aware calls).
int32_t ClampedFloor(double v, int32_t limit)
{
    return static_cast<int32_t>(std::max(std::min(std::floor(v), limit + 1.0), -1.0));
}

int32_t ClampedCeil(double v, int32_t limit)
{
    return static_cast<int32_t>(std::max(std::min(std::ceil(v), limit + 1.0), -1.0));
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

} // namespace vask
