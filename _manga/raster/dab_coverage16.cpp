#include "_manga/raster/dab_coverage16.h"

#include "_manga/pixel/pixel_math.h"
#include "_manga/raster/dab_sample_rows.h"

#include <algorithm>
#include <cmath>

namespace vask {

namespace {

// Corner tests run in 1/32 pixel.
constexpr int64_t kUnit = 32;

// Whether v x scale fits a 32-bit int.
bool FitsScaled(double v, double scale)
{
    return std::fabs(v * scale) < 2147483647.0;
}

bool IsInRange(const TDabCircle& dab, int32_t samples)
{
    const double scale = samples > kUnit ? samples : static_cast<double>(kUnit);
    return FitsScaled(dab.m_x, scale) && FitsScaled(dab.m_y, scale) && FitsScaled(dab.m_radius, scale);
}

// Corners of the pixel whose top-left corner lies (dx, dy) from the centre,
// in 1/32 pixel, strictly inside r2.
int32_t CountCorners32(int64_t dx, int64_t dy, int64_t r2)
{
    const int64_t dx2 = dx * dx;
    const int64_t dxe2 = (dx + kUnit) * (dx + kUnit);
    const int64_t dy2 = dy * dy;
    const int64_t dye2 = (dy + kUnit) * (dy + kUnit);
    return (dx2 + dy2 < r2) + (dxe2 + dy2 < r2) + (dx2 + dye2 < r2) + (dxe2 + dye2 < r2);
}

void WritePixel(TPixel16& p, uint32_t a, uint32_t v, bool maximum)
{
    if (maximum) {
        const uint32_t t = MulDiv65535(a, v);
        if (p.m_v < t)
            p.m_v = static_cast<uint16_t>(t);
    } else {
        p.m_v = static_cast<uint16_t>(Div65535(a * v + p.m_v * (65535u - a)));
    }
}

// count pixels written as WritePixel with the same a: under the maximum rule
// each rises to one fixed value.
void WriteInnerPixels(TPixel16* row, int32_t count, uint32_t a, uint32_t v, bool maximum)
{
    if (!maximum) {
        for (int32_t i = 0; i < count; ++i)
            WritePixel(row[i], a, v, false);
        return;
    }
    const uint16_t t = static_cast<uint16_t>(MulDiv65535(a, v));
    for (int32_t i = 0; i < count; ++i)
        row[i].m_v = std::max(row[i].m_v, t);
}

} // namespace

bool DrawDabCoverage16(const TDabParam<TPixel16>& style, CImage16& image, const TDabCircle& dab)
{
    TRect box;
    if (!IsInRange(dab, style.m_samples) || !GetDabBox(dab, image.m_width, image.m_height, box))
        return false;
    const int64_t c32x = static_cast<int64_t>(dab.m_x * kUnit);
    const int64_t c32y = static_cast<int64_t>(dab.m_y * kUnit);
    const int64_t r32 = static_cast<int64_t>(dab.m_radius * kUnit);
    const int64_t r32sq = r32 * r32;
    const int64_t n = style.m_samples;
    const int64_t cnx = static_cast<int64_t>(dab.m_x * n);
    const int64_t cny = static_cast<int64_t>(dab.m_y * n);
    const int64_t rn = static_cast<int64_t>(dab.m_radius * n);
    const int64_t rn2 = rn * rn;
    const TDabSampleGrid grid = MakeDabSampleGrid(style.m_samples, style.m_stepX, style.m_stepY);
    const bool small = IsSmallDab(dab.m_radius);
    const uint32_t opacity = style.m_opacity;
    CSampleRowRanges ranges;
    for (int32_t py = box.y; py < box.y + box.h; ++py) {
        TPixel16* row = image.PixelPtr(0, py);
        const int64_t top = kUnit * py - c32y;
        const int64_t sy = n * py - cny;
        // Small dabs supersample every pixel; larger ones only those with
        // some corner but not all four inside, and skip those with none.
        int32_t x0 = box.x;
        int32_t x1 = box.x + box.w;
        int32_t inner0 = x1;
        int32_t inner1 = x1;
        if (!small) {
            const int64_t nearRow = std::min(top * top, (top + kUnit) * (top + kUnit));
            const int64_t farRow = std::max(top * top, (top + kUnit) * (top + kUnit));
            const int64_t outer = LargestRootBelow(r32sq - nearRow);
            GetPixelRangeInUnits(c32x, kUnit, -outer - kUnit, outer, x0, x1, x0, x1);
            const int64_t inner = LargestRootBelow(r32sq - farRow);
            GetPixelRangeInUnits(c32x, kUnit, -inner, inner - kUnit, x0, x1, inner0, inner1);
        }
        // The sample rows of the pixel row, prepared for up to
        // kMaxPixels pixels from rangesX0 on (none yet: rangesX0 > x).
        int32_t rangesX0 = x1;
        bool prepared = false;
        const auto writeEdgePixel = [&](int32_t px) {
            const int32_t corners = small ? 0 : CountCorners32(kUnit * px - c32x, top, r32sq);
            if (!small && corners == 0)
                return;
            uint32_t a = opacity;
            if (small || corners < 4) {
                if (px < rangesX0 || px - rangesX0 >= CSampleRowRanges::kMaxPixels) {
                    rangesX0 = px;
                    prepared = ranges.Prepare(grid, n * px - cnx, sy, rn2);
                }
                uint32_t coverage = prepared ? ScaleDabCoverage(grid, ranges.Count(px - rangesX0))
                                             : GetDabCoverage(grid, n * px - cnx, sy, rn2);
                if (!style.m_antiAlias) {
                    if (coverage < 128)
                        return;
                    coverage = 255;
                }
                a = MulDiv255(coverage, opacity);
            }
            WritePixel(row[px], a, style.m_value.m_v, style.m_maximum != 0);
        };
        // The pixels inside the inner range (if any) all take the opacity.
        int32_t innerBegin = std::max(inner0, x0);
        int32_t innerEnd = std::min(inner1, x1);
        if (innerBegin >= innerEnd)
            innerBegin = innerEnd = x1;
        for (int32_t px = x0; px < innerBegin; ++px)
            writeEdgePixel(px);
        WriteInnerPixels(row + innerBegin, innerEnd - innerBegin, opacity, style.m_value.m_v, style.m_maximum != 0);
        for (int32_t px = innerEnd; px < x1; ++px)
            writeEdgePixel(px);
    }
    return true;
}

} // namespace vask
