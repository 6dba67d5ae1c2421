/*
 * Blends a round dab of pixels from one 16-bit image into another, weighting each pixel by the
 * falloff, the mask and, for small dabs, the coverage. Run checks the input and converts centre
 * and radius to fixed point once, then loads, stamps and stores the dab's box row by row.
 * StampPixel depends on those numbers and on the falloff table, so it must not be called before
 * that set-up.
 */
#include "_manga/brush/stamp_dab_image.h"

#include "_manga/pixel/dab_falloff.h"
#include "_manga/raster/dab_tile.h"

#include <algorithm>
#include <cmath>

namespace vask {

namespace {

// Distances are measured in 1/8 pixel.
constexpr int64_t kStampUnits = 8;
// Dabs of radius above 3 take the falloff alone; smaller ones weigh in coverage.
constexpr double kStampSmallRadius = 3.0;

// d moved toward c by l (0..65535).
uint16_t LerpStamp(uint32_t d, uint32_t c, uint32_t l)
{
    // The rounding keeps both ends exact: l = 0 gives back d and l = 65535 gives c. A larger l
    // would wrap the subtraction.
    const uint64_t t = static_cast<uint64_t>(c) * l + static_cast<uint64_t>(d) * (65535u - l);
    return static_cast<uint16_t>((t + (t >> 16) + 1) >> 16);
}

// One call of StampDabImage16.
class CDabImageStamp {
public:
    CDabImageStamp(const TDabParam<TPixel16>& param, CImageTile16& target, const TDabCircle& circle,
                   const TDabMask& mask, const CImageTile16& source, int32_t srcX, int32_t srcY);

    bool Run();

private:
    void StampRow(int32_t y, TPixel16* row, const TPixel8* maskRow);
    void StampPixel(int32_t px, int32_t y, TPixel16& d, const TPixel8* maskRow) const;
    const TPixel8* LoadMaskRow(int32_t y) const;
    TPixel16 ReadSource(int32_t px, int32_t y) const;

    const TDabParam<TPixel16>& m_param;
    CImageTile16& m_target;
    const TDabCircle& m_circle;
    const TDabMask& m_mask;
    const CImageTile16& m_source;
    const int64_t m_srcX;
    const int64_t m_srcY;
    TRect m_box;
    CDabFalloff m_falloff;
    bool m_full = false;
    // Centre and squared radius in 1/8 pixels for the distance test; m_r4 is the radius in quarter
    // pixels and scales the falloff index.
    int64_t m_x8 = 0;
    int64_t m_y8 = 0;
    int64_t m_q = 0;
    int64_t m_r4 = 0;
    // The same centre and squared radius in sample steps, for the coverage of small dabs.
    int64_t m_xs = 0;
    int64_t m_ys = 0;
    int64_t m_qs = 0;
    int64_t m_centreCol = 0;
    int64_t m_centreRow = 0;
    TDabSampleGrid m_grid;
};

CDabImageStamp::CDabImageStamp(const TDabParam<TPixel16>& param, CImageTile16& target, const TDabCircle& circle,
                               const TDabMask& mask, const CImageTile16& source, int32_t srcX, int32_t srcY)
    : m_param(param), m_target(target), m_circle(circle), m_mask(mask), m_source(source), m_srcX(srcX),
      m_srcY(srcY)
{
}

bool CDabImageStamp::Run()
{
    const double r = m_circle.m_radius;
    const int32_t samples = m_param.m_samples;
    // The negated comparison refuses a NaN radius too. The range is checked at the finer of the
    // two scales because centre and radius are cast to integers at both of them below.
    if (!(r > 0.0) || !GetDabBounds(m_circle, m_target, m_box) ||
        !IsDabInRange(m_circle, std::max<int32_t>(samples, kStampUnits)))
        return false;
    m_falloff.Setup(r, m_param.m_opacity, m_param.m_falloffKind, m_param.m_exponent);
    if (m_falloff.m_table == nullptr)
        return false;
    m_full = r > kStampSmallRadius;
    m_x8 = static_cast<int64_t>(m_circle.m_x * kStampUnits);
    m_y8 = static_cast<int64_t>(m_circle.m_y * kStampUnits);
    const int64_t r8 = static_cast<int64_t>(r * kStampUnits);
    m_q = r8 * r8;
    m_r4 = static_cast<int64_t>(r * 4);
    m_xs = static_cast<int64_t>(m_circle.m_x * samples);
    m_ys = static_cast<int64_t>(m_circle.m_y * samples);
    const int64_t rs = static_cast<int64_t>(r * samples);
    m_qs = rs * rs;
    m_centreCol = static_cast<int64_t>(std::trunc(m_circle.m_x));
    m_centreRow = static_cast<int64_t>(std::trunc(m_circle.m_y));
    m_grid = MakeDabSampleGrid(samples, m_param.m_stepX, m_param.m_stepY);
    TPixel16* buffer = m_target.RowPtr(-1, 0);
    for (int32_t y = m_box.y; y < m_box.y + m_box.h; ++y) {
        const TPixel8* maskRow = nullptr;
        if (m_mask.m_mask != nullptr && (maskRow = LoadMaskRow(y)) == nullptr)
            continue;
        TPixel16* row = m_target.LoadRow(buffer, m_box.x, y, m_box.w);
        if (row == nullptr)
            continue;
        StampRow(y, row, maskRow);
        m_target.StoreRow(row, m_box.x, y, m_box.w);
    }
    return true;
}

// The mask's row y + offset over the columns the dab's row reads, in the
// mask's row buffer (addressed by mask column); null when the row or those
// columns lie outside the mask.
const TPixel8* CDabImageStamp::LoadMaskRow(int32_t y) const
{
    const CImageTile8& mask = *m_mask.m_mask;
    const int64_t my = static_cast<int64_t>(y) + m_mask.m_offsetY;
    // Clips the dab's columns to the mask: a box at x = 5, 10 wide, with an offset of -8 covers
    // mask columns -3..6 and loads 0..6. StampPixel rejects the columns cut off here before it
    // indexes the row.
    const int64_t first = std::max<int64_t>(static_cast<int64_t>(m_box.x) + m_mask.m_offsetX, 0);
    const int64_t end = std::min<int64_t>(static_cast<int64_t>(m_box.x) + m_box.w + m_mask.m_offsetX, mask.m_width);
    if (my < 0 || my >= mask.m_height || first >= end)
        return nullptr;
    return mask.LoadRow(mask.RowPtr(-1, 0), static_cast<int32_t>(first), static_cast<int32_t>(my),
                        static_cast<int32_t>(end - first));
}

void CDabImageStamp::StampRow(int32_t y, TPixel16* row, const TPixel8* maskRow)
{
    for (int32_t px = m_box.x; px < m_box.x + m_box.w; ++px)
        StampPixel(px, y, row[px], maskRow);
}

void CDabImageStamp::StampPixel(int32_t px, int32_t y, TPixel16& d, const TPixel8* maskRow) const
{
    // The half unit measures from the pixel's centre: a dab at y = 10.5 has m_y8 = 84, and row 10
    // gives 84 - 80 - 4 = 0.
    const int64_t dy = m_y8 - kStampUnits * y - kStampUnits / 2;
    const int64_t dx = m_x8 - kStampUnits * px - kStampUnits / 2;
    const int64_t dist = dy * dy + dx * dx;
    // Below 256 the divisor m_q >> 8 would be 0. That is the case for a radius under 2 (1.9 gives
    // 15 * 15 = 225), so such a dab changes no pixel.
    if (dist >= m_q || m_q < 256)
        return;
    // The index follows the squared distance, not the distance: for radius 10, a pixel 5 away has
    // dist 1600, so 40 * 6 / 25 = 9 of 40. Near the rim both shifts can give the same number, so
    // the table must also have an entry at m_r4.
    const int64_t index = m_r4 * (dist >> 8) / (m_q >> 8);
    if (index < 0 || m_falloff.m_table[index] <= 0)
        return;
    uint32_t l = static_cast<uint32_t>(m_falloff.m_table[index]);
    if (maskRow != nullptr) {
        const int64_t mx = static_cast<int64_t>(px) + m_mask.m_offsetX;
        if (mx < 0 || mx >= m_mask.m_mask->m_width || maskRow[mx].m_v == 0)
            return;
        // Scales the weight by the mask value over 256: 65535 under a mask of 128 becomes 32768.
        l = ((l + 1) * maskRow[mx].m_v) >> 8;
    }
    const uint32_t c = ReadSource(px, y).m_v;
    if (m_full) {
        d.m_v = LerpStamp(d.m_v, c, l);
        return;
    }
    if (m_param.m_samples <= 0)
        return;
    // The pixel's offset from the dab's centre in sample steps: with 4 samples and a centre at
    // 10.5, column 10 gives 40 - 42 = -2.
    const int64_t sx0 = static_cast<int64_t>(m_param.m_samples) * px - m_xs;
    const int64_t sy0 = static_cast<int64_t>(m_param.m_samples) * y - m_ys;
    const uint32_t cov = GetDabCoverage(m_grid, sx0, sy0, m_qs);
    // With anti-aliasing the coverage scales the weight; without it, a pixel at least about half
    // covered takes the full falloff weight and others stay unchanged.
    if (m_param.m_antiAlias)
        d.m_v = LerpStamp(d.m_v, c, l * cov / 255);
    else if (cov >= 128)
        d.m_v = LerpStamp(d.m_v, c, l);
}

TPixel16 CDabImageStamp::ReadSource(int32_t px, int32_t y) const
{
    // The dab's centre pixel reads (m_srcX, m_srcY): with m_srcX = 100 and a centre at 10.7,
    // column 12 reads 102. Reads beyond the source repeat its edge pixels.
    const int64_t col = m_srcX + px - m_centreCol;
    const int64_t row = m_srcY + y - m_centreRow;
    // Held at 0 because std::clamp needs an upper bound no lower than its lower one, which an
    // empty source would break.
    const int64_t maxCol = std::max<int64_t>(m_source.m_width - 1, 0);
    const int64_t maxRow = std::max<int64_t>(m_source.m_height - 1, 0);
    return m_source.GetPixel(static_cast<int32_t>(std::clamp<int64_t>(col, 0, maxCol)),
                             static_cast<int32_t>(std::clamp<int64_t>(row, 0, maxRow)));
}

} // namespace

bool StampDabImage16(const TDabParam<TPixel16>& param, CImageTile16& target, const TDabCircle& circle,
                     const TDabMask& mask, const CImageTile16* source, int32_t srcX, int32_t srcY)
{
    if (source == nullptr)
        return false;
    CDabImageStamp stamp(param, target, circle, mask, *source, srcX, srcY);
    return stamp.Run();
}

} // namespace vask
