#include "_manga/raster/dab_coverage16.h"

#include "_manga/pixel/pixel_math.h"
#include "_manga/raster/dab_sample_rows.h"

#include <algorithm>
#include <cmath>
#include <utility>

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

// The supersampled coverage of the pixels along one line of pixels: pixel
// p's first sub-sample lies samples x p + along units along the line and
// across units across it from the centre (a pixel row, or a pixel column
// seen through the transposed grid). Sample rows are prepared for up to
// kMaxPixels pixels at a time, and each pixel counted alone where they do
// not apply.
class CLineCoverage {
public:
    CLineCoverage(CSampleRowRanges& ranges, const TDabSampleGrid& grid, int64_t along, int64_t across, int64_t rn2)
        : m_ranges(ranges), m_grid(grid), m_along(along), m_across(across), m_rn2(rn2)
    {
    }

    uint32_t At(int32_t p)
    {
        const int64_t first = m_grid.m_samples * static_cast<int64_t>(p) + m_along;
        if (!m_started || p < m_first || p - m_first >= CSampleRowRanges::kMaxPixels) {
            m_started = true;
            m_first = p;
            m_prepared = m_ranges.Prepare(m_grid, first, m_across, m_rn2);
        }
        return m_prepared ? ScaleDabCoverage(m_grid, m_ranges.Count(p - m_first))
                          : GetDabCoverage(m_grid, first, m_across, m_rn2);
    }

private:
    CSampleRowRanges& m_ranges;
    const TDabSampleGrid& m_grid;
    int64_t m_along;
    int64_t m_across;
    int64_t m_rn2;
    bool m_started = false;
    bool m_prepared = false;
    int32_t m_first = 0;
};

// The weight a supersampled pixel takes from its coverage: scaled by it, or
// without anti-aliasing the whole opacity from coverage 128 on; false
// below that, where the pixel stays.
bool GetEdgeWeight(const TDabParam<TPixel16>& style, uint32_t coverage, uint32_t& a)
{
    if (!style.m_antiAlias) {
        if (coverage < 128)
            return false;
        coverage = 255;
    }
    a = MulDiv255(coverage, style.m_opacity);
    return true;
}

// The grid mirrored across the pixel's diagonal: columns become rows.
TDabSampleGrid TransposeGrid(const TDabSampleGrid& grid)
{
    TDabSampleGrid transposed = grid;
    std::swap(transposed.m_stepX, transposed.m_stepY);
    std::swap(transposed.m_columns, transposed.m_rows);
    return transposed;
}

// The most pixel rows a small dab's box spans (7 at a radius of 3).
constexpr int32_t kMaxColumnRows = 8;

// A small dab supersamples every pixel of its box, pixel row by pixel row,
// or pixel column by column through the transposed grid when that passes
// over fewer sample rows: the circle holds the same samples mirrored across
// its diagonal. (cnx, cny) is the centre and rn2 the squared radius in samples.
void DrawSmallDab(const TDabParam<TPixel16>& style, const TDabSampleGrid& grid, CImage16& image, const TRect& box,
                  int64_t cnx, int64_t cny, int64_t rn2)
{
    const int64_t n = style.m_samples;
    const bool maximum = style.m_maximum != 0;
    CSampleRowRanges ranges;
    const auto writePixel = [&](TPixel16& pixel, uint32_t coverage) {
        uint32_t a = 0;
        if (GetEdgeWeight(style, coverage, a))
            WritePixel(pixel, a, style.m_value.m_v, maximum);
    };
    if (box.h <= kMaxColumnRows && box.w * grid.m_columns < box.h * grid.m_rows) {
        const TDabSampleGrid transposed = TransposeGrid(grid);
        TPixel16* rows[kMaxColumnRows];
        for (int32_t k = 0; k < box.h; ++k)
            rows[k] = image.PixelPtr(0, box.y + k);
        for (int32_t px = box.x; px < box.GetRight(); ++px) {
            CLineCoverage column(ranges, transposed, -cny, n * px - cnx, rn2);
            for (int32_t k = 0; k < box.h; ++k)
                writePixel(rows[k][px], column.At(box.y + k));
        }
        return;
    }
    for (int32_t py = box.y; py < box.GetBottom(); ++py) {
        TPixel16* row = image.PixelPtr(0, py);
        CLineCoverage line(ranges, grid, -cnx, n * py - cny, rn2);
        for (int32_t px = box.x; px < box.GetRight(); ++px)
            writePixel(row[px], line.At(px));
    }
}

// A larger dab: per pixel row, the pixels with all four corners inside take
// the opacity, those with some supersample, the rest stay.
void DrawLargeDab(const TDabParam<TPixel16>& style, const TDabSampleGrid& grid, CImage16& image, const TRect& box,
                  const TDabCircle& dab, int64_t cnx, int64_t cny, int64_t rn2)
{
    const int64_t c32x = static_cast<int64_t>(dab.m_x * kUnit);
    const int64_t c32y = static_cast<int64_t>(dab.m_y * kUnit);
    const int64_t r32 = static_cast<int64_t>(dab.m_radius * kUnit);
    const int64_t r32sq = r32 * r32;
    const int64_t n = style.m_samples;
    const uint32_t opacity = style.m_opacity;
    const bool maximum = style.m_maximum != 0;
    CSampleRowRanges ranges;
    for (int32_t py = box.y; py < box.y + box.h; ++py) {
        TPixel16* row = image.PixelPtr(0, py);
        const int64_t top = kUnit * py - c32y;
        // Only pixels with some corner but not all four inside are
        // supersampled; those with none are skipped.
        int32_t x0 = box.x;
        int32_t x1 = box.x + box.w;
        int32_t inner0 = x1;
        int32_t inner1 = x1;
        const int64_t nearRow = std::min(top * top, (top + kUnit) * (top + kUnit));
        const int64_t farRow = std::max(top * top, (top + kUnit) * (top + kUnit));
        const int64_t outer = LargestRootBelow(r32sq - nearRow);
        GetPixelRangeInUnits(c32x, kUnit, -outer - kUnit, outer, x0, x1, x0, x1);
        const int64_t inner = LargestRootBelow(r32sq - farRow);
        GetPixelRangeInUnits(c32x, kUnit, -inner, inner - kUnit, x0, x1, inner0, inner1);
        CLineCoverage line(ranges, grid, -cnx, n * py - cny, rn2);
        const auto writeEdgePixel = [&](int32_t px) {
            const int32_t corners = CountCorners32(kUnit * px - c32x, top, r32sq);
            if (corners == 0)
                return;
            uint32_t a = opacity;
            if (corners < 4 && !GetEdgeWeight(style, line.At(px), a))
                return;
            WritePixel(row[px], a, style.m_value.m_v, maximum);
        };
        // The pixels inside the inner range (if any) all take the opacity.
        int32_t innerBegin = std::max(inner0, x0);
        int32_t innerEnd = std::min(inner1, x1);
        if (innerBegin >= innerEnd)
            innerBegin = innerEnd = x1;
        for (int32_t px = x0; px < innerBegin; ++px)
            writeEdgePixel(px);
        WriteInnerPixels(row + innerBegin, innerEnd - innerBegin, opacity, style.m_value.m_v, maximum);
        for (int32_t px = innerEnd; px < x1; ++px)
            writeEdgePixel(px);
    }
}

} // namespace

bool DrawDabCoverage16(const TDabParam<TPixel16>& style, CImage16& image, const TDabCircle& dab)
{
    return DrawDabCoverage16(style, MakeDabSampleGrid(style.m_samples, style.m_stepX, style.m_stepY), image, dab);
}

bool DrawDabCoverage16(const TDabParam<TPixel16>& style, const TDabSampleGrid& grid, CImage16& image,
                       const TDabCircle& dab)
{
    TRect box;
    if (!IsInRange(dab, style.m_samples) || !GetDabBox(dab, image.m_width, image.m_height, box))
        return false;
    const int64_t n = style.m_samples;
    const int64_t cnx = static_cast<int64_t>(dab.m_x * n);
    const int64_t cny = static_cast<int64_t>(dab.m_y * n);
    const int64_t rn = static_cast<int64_t>(dab.m_radius * n);
    if (IsSmallDab(dab.m_radius))
        DrawSmallDab(style, grid, image, box, cnx, cny, rn * rn);
    else
        DrawLargeDab(style, grid, image, box, dab, cnx, cny, rn * rn);
    return true;
}

} // namespace vask
