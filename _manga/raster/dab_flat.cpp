#include "_manga/raster/dab_flat.h"

#include "_manga/image/blit_clip.h"
#include "_manga/pixel/dab_falloff.h"
#include "_manga/raster/dab_flat64.h"
#include "_manga/raster/dab_flat_rows.h"
#include "_manga/raster/dab_sample_rows.h"
#include "_manga/pixel/mask_combine.h"
#include "_manga/pixel/pixel_math.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cmath>
#include <vector>

namespace vask {

namespace {

// The radius from which the simple rasteriser takes over.
constexpr double kSimpleDabRadius = 50.0;

// The steps every pixel of the full rasteriser takes, kept inside its row
// loops: as calls they cost about as much as their work.
#define VASK_DAB_PIXEL_STEP inline __attribute__((always_inline))

// The pixels whose alphas are gathered before a writer takes them as a row.
constexpr int32_t kAlphaRun = 256;

// Up to this integer radius the falloff index 4 w / f of the simple
// rasteriser is GetFalloffIndexRow's floor(4 w x (1 / f) + 1 / 2f).
constexpr int64_t kMultiplyIndexRadius = int64_t(1) << 20;

// What the alpha needs of a style, whatever its value type.
struct TFlatDabStyle {
    uint32_t m_opacity = 0;
    bool m_wide = false; // 16-bit alphas and falloff factors 0..65535
    bool m_antiAlias = false;
    bool m_soft = false;
    double m_exponent = 1.0;
    int32_t m_edgeWidth = 0;
    int32_t m_samples = 0;
    int32_t m_stepX = 0;
    int32_t m_stepY = 0;
};

template <class TPixel>
TFlatDabStyle GetFlatDabStyle(const TDabParam<TPixel>& style)
{
    TFlatDabStyle s;
    s.m_opacity = style.m_opacity;
    s.m_wide = TDabOpacity<TPixel>::kFull == 65535;
    s.m_antiAlias = style.m_antiAlias != 0;
    s.m_soft = style.m_soft != 0;
    s.m_exponent = style.m_exponent;
    s.m_edgeWidth = style.m_edgeWidth;
    s.m_samples = style.m_samples;
    s.m_stepX = style.m_stepX;
    s.m_stepY = style.m_stepY;
    return s;
}

// floor(v) for v well inside the 64-bit range (the set-up checks its values
// first), without a library call.
int64_t FloorToInt(double v)
{
    const int64_t t = static_cast<int64_t>(v);
    return static_cast<double>(t) > v ? t - 1 : t;
}

// The alpha of every pixel of a flat dab, 0 for pixels to leave alone: the
// sub-pixel coverage of the full rasteriser or the whole-pixel test of the
// simple one, then mask, falloff and texture. Coordinates are the image's.
class CFlatDabAlpha {
public:
    CFlatDabAlpha(const TFlatDabStyle& style, const TDabTarget& target);

    // False when nothing can be drawn: no radius, or a dab too far out.
    bool IsValid() const { return m_valid; }
    // Readies the simple rasteriser's soft rows over the pixels of rect.
    void PrepareSimpleRows(const TRect& rect);
    // Counts the samples of every pixel of rect where the rectangle is small
    // and the grid has more sample rows than columns; above the small radius
    // with the other grids, prepares the sample rows of rect's pixel rows at
    // once, which BeginRow counts row by row. After PrepareInnerAlphas.
    void PrepareCountBlock(const TRect& rect);
    // Readies the alphas of soft pixels with all four corners inside.
    void PrepareInnerAlphas();
    // Narrows the pixels [x0, x1) of row y to those that can take an alpha
    // other than 0, and gives the full rasteriser's pixels [inner0, inner1)
    // with all four corners inside (none for small dabs and the simple
    // rasteriser); false when no pixel is left.
    bool GetRowSpan(int32_t y, bool simple, int32_t& x0, int32_t& x1, int32_t& inner0, int32_t& inner1) const;
    // Prepares the sub-sample rows of pixel row y that GetFull reads at its
    // pixels [x0, x0 + count).
    void BeginRow(int32_t y, int32_t x0, int32_t count);
    uint32_t GetFull(int32_t x, int32_t y, bool inner) const;
    uint32_t GetSimple(int32_t x, int32_t y) const;
    // Writes the simple rasteriser's pixels [x0, x1) of row y, a span
    // GetRowSpan gave.
    template <class TWriter>
    void WriteSimpleRow(int32_t y, int32_t x0, int32_t x1, TWriter& writer) const;
    // Writes the full rasteriser's pixels [x0, x1) of row y (those
    // GetRowSpan gave), after BeginRow.
    template <class TWriter>
    void WriteFullRow(int32_t y, int32_t x0, int32_t x1, int32_t inner0, int32_t inner1, TWriter& writer) const;

private:
    // The alphas of the simple rasteriser's pixels [x0, x0 + count) of a row
    // dy2 below or above the centre, without mask image or texture.
    void GetSimpleAlphas(int64_t dy2, int32_t x0, int32_t count, uint16_t* alphas) const;
    void GetInnerRun(int64_t dy2, int32_t x0, int32_t count, int32_t& inner0, int32_t& inner1) const;
    void GetSoftAlphas(int64_t dy2, int32_t x0, int32_t count, uint16_t* alphas) const;
    void FadeSimpleBand(int64_t dy2, int32_t x0, int32_t i0, int32_t i1, uint16_t* alphas) const;
    uint32_t GetSimpleAlpha(int64_t w, bool soft) const;
    uint32_t GetCoverage(int32_t x, int32_t y) const;
    template <class TWriter>
    void GetFullAlphas(int32_t y, int32_t x0, int32_t x1, bool inner, const TWriter& writer, uint16_t* out) const;
    template <class TWriter>
    void GetInnerAlphas(int32_t y, int32_t x0, int32_t x1, const TWriter& writer, uint16_t* out) const;
    template <class TWriter>
    void GetSmallAlphas(int32_t y, int32_t x0, int32_t x1, const TWriter& writer, uint16_t* out) const;
    template <class TWriter>
    void GetSoftRowAlphas(int32_t y, int32_t x0, int32_t x1, int32_t inner0, int32_t inner1, const TWriter& writer,
                          uint16_t* out) const;
    uint32_t GetSoftRimAlpha(int32_t x, int32_t index) const;
    uint32_t FadeRim(int32_t x, int32_t y, uint32_t a) const;
    bool ApplyMask(int32_t x, int32_t y, uint32_t& a) const;
    bool ApplyMaskOpacity(uint32_t& a) const;
    bool ApplyFullFalloff(int32_t x, int32_t y, uint32_t& a) const;
    uint32_t ScaleByFalloff(uint32_t a, int64_t index) const;
    int64_t GetFullFalloffIndex(int64_t d2) const;
    uint32_t ApplyTexture(int32_t x, int32_t y, uint32_t a) const;

    const TFlatDabStyle& m_style;
    const TDabTarget& m_target;
    bool m_valid = false;
    double m_ccx = 0.0; // the centre in image pixels
    double m_ccy = 0.0;
    double m_r = 0.0;
    uint32_t m_full = 255;
    // The opacity through the mask opacity, 0 where that skips the pixel.
    uint32_t m_maskedOpacity = 0;
    // Full rasteriser.
    bool m_small = false;
    TDabSampleGrid m_grid;
    int64_t m_cnx = 0;
    int64_t m_cny = 0;
    int64_t m_rn2 = 0;
    int64_t m_c8x = 0;
    int64_t m_c8y = 0;
    int64_t m_r2 = 0;
    int64_t m_h4 = 0;
    int64_t m_rf2 = 0;  // squared inner radius of the rim fade, 1/8 pixel
    // m_h4 x d2 / m_r2 of the falloff index without a division where every
    // product stays below the divider's limit.
    CExactDivider m_byR2{0};
    bool m_divideR2 = false;
    // The roots of the sub-sample rows of pixel row m_rootsY (none prepared:
    // INT32_MIN), for grids of at most kRootRows rows.
    static const int64_t kRootRows = 64;
    int64_t m_roots[kRootRows];
    int32_t m_rootsY = INT32_MIN;
    // The sample rows of pixels m_rangesX0.. of row m_rangesY (none
    // prepared: INT32_MIN), for small or anti-aliased dabs.
    CSampleRowRanges m_ranges;
    int32_t m_rangesX0 = 0;
    int32_t m_rangesY = INT32_MIN;
    // Small dabs, every pixel of which reads its count, and the rows of a
    // stacked block: the counts of the row's pixels m_rangesX0.., counted
    // eight at a time (row m_countedY; none counted: INT32_MIN).
    int32_t m_rowCounts[CSampleRowRanges::kMaxPixels];
    static_assert(CSampleRowRanges::kMaxPixels % 4 == 0, "a row takes whole groups of four counts");
    int32_t m_countedY = INT32_MIN;
    // The sample counts of the pixels of the block m_blockX.., m_blockY..
    // (m_blockW 0: none), counted row by row, or column by column where the
    // column step is the longer: the circle is symmetric, so a pixel column
    // counts as a pixel row of the transposed grid, which has the fewer
    // sample rows and no division by a column step. The side holds the
    // boxes of dabs up to radius 5.
    static const int32_t kBlockSide = 12;
    static_assert(kBlockSide % 4 == 0, "a block column takes whole groups of four counts");
    int32_t m_blockX = 0;
    int32_t m_blockY = 0;
    int32_t m_blockW = 0;
    // Each band of the block (a row, or a column) counted as a row of
    // m_blockCounts: the strides of a step along x and along y.
    int32_t m_blockStrideX = 1;
    int32_t m_blockStrideY = kBlockSide;
    int32_t m_blockCounts[kBlockSide * kBlockSide];
    // Anti-aliased dabs above the small radius in such a block whose column
    // step is not the longer: the block's pixel rows prepared as one
    // stacked grid in m_ranges, m_stackedBand sample rows a pixel row from
    // pixel m_stackedX of row m_stackedY (none prepared: 0).
    int32_t m_stackedX = 0;
    int32_t m_stackedY = 0;
    int32_t m_stackedBand = 0;
    // Such a block of a soft dab without mask image, texture or rim fade,
    // with the table of inner alphas: its rows take GetSoftRowAlphas.
    bool m_softRows = false;
    // Soft dabs above the small radius: the masked opacity through the
    // falloff entry of each index [0, m_innerAlphaCount) a pixel inside the
    // radius reaches (none: 0), what the pixels with all four corners inside
    // take.
    static const int64_t kMaxInnerAlphas = 4 * 50;
    int64_t m_innerAlphaCount = 0;
    uint16_t m_innerAlphas[kMaxInnerAlphas];
    // With those alphas, the falloff index m_h4 x d2 / m_r2 as
    // floor(m_h4 x d2 x m_inverseR2 + m_halfStepR2): m_h4 x d2 stays below
    // 2^26 inside the radius.
    double m_inverseR2 = 0.0;
    double m_halfStepR2 = 0.0;
    int32_t m_fade = 0; // width of the rim fade in pixels
    float m_fx = 0.0f;
    float m_fy = 0.0f;
    float m_fr = 0.0f;
    // Simple rasteriser.
    int64_t m_icx = 0;
    int64_t m_icy = 0;
    int64_t m_f = 0;
    int64_t m_f2 = 0;
    int64_t m_band = 0; // width of the anti-aliased rim band, squared units
    CExactDivider m_byF{0}; // 4 w / m_f likewise
    bool m_divideF = false;
    // Soft simple rows without mask image or texture: the masked opacity
    // through the falloff entry of every index the pixels can reach, and
    // the index as floor(4 w x m_inverseF + m_halfStepF).
    std::vector<uint16_t> m_falloffAlphas;
    double m_inverseF = 0.0;
    double m_halfStepF = 0.0;
};

CFlatDabAlpha::CFlatDabAlpha(const TFlatDabStyle& style, const TDabTarget& target)
    : m_style(style), m_target(target)
{
    m_ccx = target.m_centreX - target.m_originX;
    m_ccy = target.m_centreY - target.m_originY;
    m_r = target.m_radius;
    TDabCircle dab;
    dab.m_x = m_ccx;
    dab.m_y = m_ccy;
    dab.m_radius = m_r;
    m_valid = m_r > 0.0 && IsDabInRange(dab, style.m_samples);
    if (!m_valid)
        return;
    m_full = style.m_wide ? 65535 : 255;
    m_maskedOpacity = style.m_opacity;
    if (!ApplyDabMask(m_maskedOpacity, target.m_maskOpacity))
        m_maskedOpacity = 0;

    const int32_t n = style.m_samples;
    m_small = IsSmallDab(m_r);
    m_grid = MakeDabSampleGrid(n, style.m_stepX, style.m_stepY);
    m_cnx = FloorToInt(m_ccx * n);
    m_cny = FloorToInt(m_ccy * n);
    const int64_t rn = static_cast<int64_t>(m_r * n);
    m_rn2 = rn * rn;
    m_c8x = FloorToInt(m_ccx * 8);
    m_c8y = FloorToInt(m_ccy * 8);
    const int64_t r8 = static_cast<int64_t>(m_r * 8);
    m_r2 = r8 * r8;
    m_h4 = static_cast<int64_t>(m_r * 4);
    const int64_t rf = std::max<int64_t>(r8 - 8 * (static_cast<int64_t>(style.m_edgeWidth) + 1), 0);
    m_rf2 = rf * rf;
    m_byR2 = CExactDivider(m_r2);
    m_divideR2 = m_h4 >= 0 && m_r2 > 0 && m_r2 < CExactDivider::kLimit && m_h4 < CExactDivider::kLimit / m_r2;
    const int64_t whole = static_cast<int64_t>(m_r);
    if (style.m_antiAlias)
        m_fade = whole < style.m_edgeWidth && style.m_edgeWidth > 0 ? static_cast<int32_t>(whole) + 1 : style.m_edgeWidth;
    m_fx = static_cast<float>(m_ccx);
    m_fy = static_cast<float>(m_ccy);
    m_fr = static_cast<float>(m_r);

    m_icx = FloorToInt(m_ccx);
    m_icy = FloorToInt(m_ccy);
    m_f = whole;
    m_f2 = m_f * m_f;
    m_byF = CExactDivider(m_f);
    m_divideF = m_f > 0 && m_f2 < CExactDivider::kLimit / 4;
    m_band = 2 * m_f - 1;
    if (style.m_antiAlias)
        m_band *= static_cast<int64_t>(style.m_edgeWidth) + 1;
}

void CFlatDabAlpha::PrepareSimpleRows(const TRect& rect)
{
    if (!m_style.m_soft || m_target.m_falloff == nullptr || m_target.m_mask != nullptr ||
        m_target.m_texture != nullptr || m_maskedOpacity == 0 || !m_divideF || m_f >= kMultiplyIndexRadius)
        return;
    // The farthest pixel of the rectangle inside the radius bounds the index.
    const int64_t dx = std::max(std::abs(rect.x - m_icx), std::abs(rect.x + rect.w - 1 - m_icx));
    const int64_t dy = std::max(std::abs(rect.y - m_icy), std::abs(rect.y + rect.h - 1 - m_icy));
    const int64_t farthest = std::min(dx * dx + dy * dy, m_f2 - 1);
    if (farthest < 0)
        return;
    // One entry past the largest index, for the gather of GetFalloffAlphaRowAvx2.
    const size_t entries = static_cast<size_t>(m_byF(farthest * 4)) + 1;
    m_falloffAlphas.resize(entries + 1);
    size_t i = 0;
    if (m_style.m_wide && entries <= static_cast<size_t>(INT32_MAX))
        i = static_cast<size_t>(ScaleFalloffRowAvx2(m_maskedOpacity, m_target.m_falloff, static_cast<int32_t>(entries),
                                                    m_falloffAlphas.data()));
    for (; i < entries; ++i)
        m_falloffAlphas[i] = static_cast<uint16_t>(ScaleByFalloff(m_maskedOpacity, static_cast<int64_t>(i)));
    m_falloffAlphas[entries] = 0;
    m_inverseF = 1.0 / static_cast<double>(m_f);
    m_halfStepF = 0.5 / static_cast<double>(m_f);
}

void CFlatDabAlpha::PrepareCountBlock(const TRect& rect)
{
    // Only supersampled pixels read counts (see GetFull).
    const int64_t n = m_style.m_samples;
    if (!(m_small || m_style.m_antiAlias) || n <= 0 || rect.w > kBlockSide || rect.h > kBlockSide)
        return;
    // Where the step divides the units, a pixel row's sample rows follow on
    // from the previous row's: the rows of the rectangle are one stacked
    // grid, prepared at once, each counted as its band of rows. Grids with
    // the longer step along x stack their columns instead, as rows of the
    // transposed grid.
    const bool byColumn = m_grid.m_stepX > m_grid.m_stepY;
    TDabSampleGrid stacked = byColumn ? TransposeDabSampleGrid(m_grid) : m_grid;
    const int32_t bands = byColumn ? rect.w : rect.h;
    const int32_t across = byColumn ? rect.h : rect.w;
    const int64_t band = stacked.m_rows;
    if (band * stacked.m_stepY != n || band * bands > CSampleRowRanges::kMaxRows)
        return;
    stacked.m_rows = band * bands;
    const int64_t sx0 = n * rect.x - m_cnx;
    const int64_t sy0 = n * rect.y - m_cny;
    if (!(byColumn ? m_ranges.Prepare(stacked, sy0, sx0, m_rn2) : m_ranges.Prepare(stacked, sx0, sy0, m_rn2)))
        return;
    if (!byColumn && !m_small) {
        // Rows of anti-aliased dabs above the small radius need the counts of
        // their rim pixels alone: each row counts its own span, narrower than
        // the block, from the stacked rows once the span is known.
        m_stackedX = rect.x;
        m_stackedY = rect.y;
        m_stackedBand = static_cast<int32_t>(band);
        m_softRows = m_style.m_soft && m_innerAlphaCount > 0 && m_target.m_mask == nullptr &&
                     m_target.m_texture == nullptr && m_fade == 0;
        return;
    }
    for (int32_t i = 0; i < bands; ++i) {
        const int32_t first = static_cast<int32_t>(band * i);
        m_ranges.CountBandPixels(first, first + static_cast<int32_t>(band), 0, across,
                                 m_blockCounts + i * kBlockSide);
    }
    m_blockStrideX = byColumn ? kBlockSide : 1;
    m_blockStrideY = byColumn ? 1 : kBlockSide;
    m_blockX = rect.x;
    m_blockY = rect.y;
    m_blockW = rect.w;
}

void CFlatDabAlpha::PrepareInnerAlphas()
{
    // Inside the radius (d2 < m_r2) the index m_h4 x d2 / m_r2 stays below m_h4.
    if (!m_style.m_soft || m_small || m_target.m_falloff == nullptr || m_h4 > kMaxInnerAlphas)
        return;
    for (int64_t i = 0; i < m_h4; ++i)
        m_innerAlphas[i] = static_cast<uint16_t>(ScaleByFalloff(m_maskedOpacity, i));
    m_innerAlphaCount = m_h4;
    m_inverseR2 = 1.0 / static_cast<double>(m_r2);
    m_halfStepR2 = 0.5 / static_cast<double>(m_r2);
}

bool CFlatDabAlpha::GetRowSpan(int32_t y, bool simple, int32_t& x0, int32_t& x1, int32_t& inner0,
                               int32_t& inner1) const
{
    inner0 = x0;
    inner1 = x0;
    if (simple) {
        const int64_t dy = y - m_icy;
        const int64_t m = LargestRootBelow(m_f2 - dy * dy);
        x0 = static_cast<int32_t>(std::max<int64_t>(x0, m_icx - m));
        x1 = static_cast<int32_t>(std::min<int64_t>(x1, m_icx + m + 1));
    } else if (!m_small) {
        const int64_t dy = 8 * static_cast<int64_t>(y) - m_c8y;
        if (m_style.m_soft) {
            // The falloff leaves pixels whose centre lies outside the radius
            // alone, whatever their coverage. Above the small radius a pixel
            // whose centre lies inside has a corner inside too (the corner
            // nearest the dab's centre is nearer still), so no other test
            // narrows the span further.
            const int64_t cy = dy + 4;
            const int64_t centre = LargestRootBelow(m_r2 - cy * cy);
            GetPixelRange(m_c8x, -centre - 4, centre - 4, x0, x1, x0, x1);
        } else {
            // A pixel with no corner inside the circle takes nothing.
            const int64_t outer = LargestRootBelow(m_r2 - std::min(dy * dy, (dy + 8) * (dy + 8)));
            GetPixelRange(m_c8x, -outer - 8, outer, x0, x1, x0, x1);
        }
        const int64_t inner = LargestRootBelow(m_r2 - std::max(dy * dy, (dy + 8) * (dy + 8)));
        GetPixelRange(m_c8x, -inner, inner - 8, x0, x1, inner0, inner1);
    }
    return x0 < x1;
}

void CFlatDabAlpha::BeginRow(int32_t y, int32_t x0, int32_t count)
{
    m_rootsY = INT32_MIN;
    m_rangesY = INT32_MIN;
    m_countedY = INT32_MIN;
    if (!m_valid || m_style.m_samples <= 0 || m_blockW > 0)
        return;
    if (m_stackedBand > 0) {
        const int32_t first = m_stackedBand * (y - m_stackedY);
        m_ranges.CountBandPixels(first, first + m_stackedBand, x0 - m_stackedX, count, m_rowCounts);
        m_rangesX0 = x0;
        m_countedY = y;
        return;
    }
    const int64_t n = m_style.m_samples;
    if ((m_small || m_style.m_antiAlias) && count <= CSampleRowRanges::kMaxPixels &&
        m_ranges.Prepare(m_grid, n * x0 - m_cnx, n * y - m_cny, m_rn2)) {
        m_rangesX0 = x0;
        m_rangesY = y;
        if (m_small) {
            m_ranges.CountPixels(count, m_rowCounts);
            m_countedY = y;
        }
        return;
    }
    if (m_grid.m_rows > kRootRows)
        return;
    GetSampleRowRoots(m_grid, static_cast<int64_t>(m_style.m_samples) * y - m_cny, m_rn2, m_roots);
    m_rootsY = y;
}

VASK_DAB_PIXEL_STEP uint32_t CFlatDabAlpha::GetFull(int32_t x, int32_t y, bool inner) const
{
    const int64_t dx = 8 * static_cast<int64_t>(x) - m_c8x;
    const int64_t dy = 8 * static_cast<int64_t>(y) - m_c8y;
    bool partial = m_small;
    if (!m_small && !inner) {
        const int32_t corners = CountCornersInside(dx, dy, m_r2);
        if (corners == 0)
            return 0;
        partial = corners < 4;
    }
    uint32_t a = m_style.m_opacity;
    if (partial && (m_style.m_antiAlias || m_small) && m_style.m_samples > 0) {
        a = MulDiv255(GetCoverage(x, y), a);
    }
    if (m_fade > 0 && dx * dx + dy * dy > m_rf2)
        a = FadeRim(x, y, a);
    if (!m_style.m_antiAlias && m_small)
        a = a < m_style.m_opacity / 2 ? 0 : m_style.m_opacity;
    if (a == 0 || !ApplyMask(x, y, a) || !ApplyFullFalloff(x, y, a))
        return 0;
    return ApplyTexture(x, y, a);
}

// The supersampled coverage 0..255 of pixel (x, y).
VASK_DAB_PIXEL_STEP uint32_t CFlatDabAlpha::GetCoverage(int32_t x, int32_t y) const
{
    if (m_blockW > 0)
        return ScaleDabCoverage(m_grid,
                                m_blockCounts[(y - m_blockY) * m_blockStrideY + (x - m_blockX) * m_blockStrideX]);
    if (y == m_countedY)
        return ScaleDabCoverage(m_grid, m_rowCounts[x - m_rangesX0]);
    if (y == m_rangesY)
        return ScaleDabCoverage(m_grid, m_ranges.Count(x - m_rangesX0));
    const int64_t sx = static_cast<int64_t>(m_style.m_samples) * x - m_cnx;
    if (y == m_rootsY)
        return GetDabCoverageFromRoots(m_grid, sx, m_roots);
    return GetDabCoverage(m_grid, sx, static_cast<int64_t>(m_style.m_samples) * y - m_cny, m_rn2);
}

inline uint32_t CFlatDabAlpha::GetSimple(int32_t x, int32_t y) const
{
    const int64_t dx = x - m_icx;
    const int64_t dy = y - m_icy;
    const int64_t w = dx * dx + dy * dy;
    if (w >= m_f2)
        return 0;
    uint32_t a = m_style.m_opacity;
    if (!ApplyMask(x, y, a))
        return 0;
    if (m_style.m_soft)
        a = ScaleByFalloff(a, m_divideF ? m_byF(w * 4) : w * 4 / m_f);
    a = ApplyTexture(x, y, a);
    if (m_style.m_antiAlias && m_f2 - w < m_band)
        a = static_cast<uint32_t>((m_f2 - w) * a / m_band);
    return a;
}

// Without a mask image or texture the alpha depends on the distance alone;
// every pixel of the span lies inside the integer radius.
template <class TWriter>
void CFlatDabAlpha::WriteSimpleRow(int32_t y, int32_t x0, int32_t x1, TWriter& writer) const
{
    if (m_target.m_mask != nullptr || m_target.m_texture != nullptr) {
        for (int32_t x = x0; x < x1; ++x) {
            const uint32_t a = GetSimple(x, y);
            if (a != 0)
                writer.Write(x, a);
        }
        return;
    }
    if (m_maskedOpacity == 0)
        return;
    const int64_t dy = y - m_icy;
    uint16_t alphas[kAlphaRun];
    for (int32_t x = x0; x < x1; x += kAlphaRun) {
        const int32_t count = std::min(kAlphaRun, x1 - x);
        GetSimpleAlphas(dy * dy, x, count, alphas);
        writer.WriteRow(x, count, alphas);
    }
}

// Hard styles take the masked opacity everywhere inside the rim band; only
// the band's pixels are worked out one by one.
void CFlatDabAlpha::GetSimpleAlphas(int64_t dy2, int32_t x0, int32_t count, uint16_t* alphas) const
{
    const bool soft = m_style.m_soft && m_target.m_falloff != nullptr;
    int32_t inner0 = count;
    int32_t inner1 = count;
    if (soft && !m_falloffAlphas.empty()) {
        GetSoftAlphas(dy2, x0, count, alphas);
        GetInnerRun(dy2, x0, count, inner0, inner1);
        FadeSimpleBand(dy2, x0, 0, inner0, alphas);
        FadeSimpleBand(dy2, x0, inner1, count, alphas);
        return;
    }
    if (!soft) {
        GetInnerRun(dy2, x0, count, inner0, inner1);
        std::fill(alphas + inner0, alphas + inner1, static_cast<uint16_t>(m_maskedOpacity));
    }
    for (int32_t i = 0; i < inner0; ++i) {
        const int64_t dx = x0 + i - m_icx;
        alphas[i] = static_cast<uint16_t>(GetSimpleAlpha(dx * dx + dy2, soft));
    }
    for (int32_t i = inner1; i < count; ++i) {
        const int64_t dx = x0 + i - m_icx;
        alphas[i] = static_cast<uint16_t>(GetSimpleAlpha(dx * dx + dy2, soft));
    }
}

// The pixels [inner0, inner1) of the run inside the rim band (w <= m_f2 -
// m_band), all of them without anti-aliasing.
void CFlatDabAlpha::GetInnerRun(int64_t dy2, int32_t x0, int32_t count, int32_t& inner0, int32_t& inner1) const
{
    const int64_t limit = m_style.m_antiAlias ? m_f2 - m_band + 1 - dy2 : m_f2 - dy2;
    const int64_t m = LargestRootBelow(limit);
    inner0 = static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(m_icx - m - x0, 0), count));
    inner1 = static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(m_icx + m + 1 - x0, inner0), count));
}

// GetSimpleAlpha of soft pixels before the rim band's fade, through the
// prepared falloff alphas.
void CFlatDabAlpha::GetSoftAlphas(int64_t dy2, int32_t x0, int32_t count, uint16_t* alphas) const
{
    const uint16_t* byIndex = m_falloffAlphas.data();
    int32_t done = 0;
    if (count >= kGreyRowGroup)
        done = GetFalloffAlphaRowAvx2(x0 - m_icx, 1, dy2, 4, count, m_inverseF, m_halfStepF, byIndex, alphas);
    int32_t indices[kAlphaRun];
    GetFalloffIndexRow(x0 + done - m_icx, 1, dy2, 4, count - done, m_inverseF, m_halfStepF, indices);
    for (int32_t i = done; i < count; ++i)
        alphas[i] = byIndex[indices[i - done]];
}

// The rim band's fade of the alphas of pixels [i0, i1) of the run.
void CFlatDabAlpha::FadeSimpleBand(int64_t dy2, int32_t x0, int32_t i0, int32_t i1, uint16_t* alphas) const
{
    for (int32_t i = i0; i < i1; ++i) {
        const int64_t dx = x0 + i - m_icx;
        const int64_t w = dx * dx + dy2;
        if (m_f2 - w < m_band)
            alphas[i] = static_cast<uint16_t>((m_f2 - w) * alphas[i] / m_band);
    }
}

inline uint32_t CFlatDabAlpha::GetSimpleAlpha(int64_t w, bool soft) const
{
    uint32_t a = m_maskedOpacity;
    if (soft)
        a = ScaleByFalloff(a, m_divideF ? m_byF(w * 4) : w * 4 / m_f);
    if (m_style.m_antiAlias && m_f2 - w < m_band)
        a = static_cast<uint32_t>((m_f2 - w) * a / m_band);
    return a;
}

// The row's alphas gathered a run at a time: the pixels with all four
// corners inside and no mask image, texture or rim fade take the short
// inner rule, the others GetFull.
template <class TWriter>
void CFlatDabAlpha::WriteFullRow(int32_t y, int32_t x0, int32_t x1, int32_t inner0, int32_t inner1,
                                 TWriter& writer) const
{
    if (inner0 >= inner1)
        inner0 = inner1 = x1;
    const bool plainInner = m_target.m_mask == nullptr && m_target.m_texture == nullptr && m_fade == 0;
    const bool plainSmall = plainInner && m_small && (m_blockW > 0 || y == m_rangesY);
    uint16_t alphas[kAlphaRun];
    if (m_softRows) {
        // A row of a stacked block, far narrower than a run.
        GetSoftRowAlphas(y, x0, x1, inner0, inner1, writer, alphas);
        writer.WriteRow(x0, x1 - x0, alphas);
        return;
    }
    for (int32_t start = x0; start < x1; start += kAlphaRun) {
        const int32_t end = std::min(start + kAlphaRun, x1);
        if (plainSmall) {
            GetSmallAlphas(y, start, end, writer, alphas);
            writer.WriteRow(start, end - start, alphas);
            continue;
        }
        const int32_t innerStart = std::min(std::max(inner0, start), end);
        const int32_t innerEnd = std::min(std::max(inner1, innerStart), end);
        GetFullAlphas(y, start, innerStart, false, writer, alphas);
        if (plainInner)
            GetInnerAlphas(y, innerStart, innerEnd, writer, alphas + (innerStart - start));
        else
            GetFullAlphas(y, innerStart, innerEnd, true, writer, alphas + (innerStart - start));
        GetFullAlphas(y, innerEnd, end, false, writer, alphas + (innerEnd - start));
        writer.WriteRow(start, end - start, alphas);
    }
}

// out[x - x0] for the pixels [x0, x1): GetFull, or 0 for those the writer
// skips.
template <class TWriter>
void CFlatDabAlpha::GetFullAlphas(int32_t y, int32_t x0, int32_t x1, bool inner, const TWriter& writer,
                                  uint16_t* out) const
{
    for (int32_t x = x0; x < x1; ++x)
        out[x - x0] = static_cast<uint16_t>(writer.Skip(x) ? 0 : GetFull(x, y, inner));
}

// GetFullAlphas of pixels wholly inside the circle without mask image,
// texture or rim fade: the opacity through the mask opacity and the falloff.
template <class TWriter>
void CFlatDabAlpha::GetInnerAlphas(int32_t y, int32_t x0, int32_t x1, const TWriter& writer, uint16_t* out) const
{
    // Hard dabs, and soft ones at a masked opacity of 0, take the masked
    // opacity everywhere inside.
    const uint32_t opacity = m_maskedOpacity;
    if (opacity == 0 || !m_style.m_soft) {
        for (int32_t x = x0; x < x1; ++x)
            out[x - x0] = static_cast<uint16_t>(opacity != 0 && writer.Skip(x) ? 0 : opacity);
        return;
    }
    const int64_t dy = m_c8y - 8 * static_cast<int64_t>(y) - 4;
    const int64_t dy2 = dy * dy;
    if (m_innerAlphaCount > 0) {
        // Every pixel's centre lies inside the radius, and so its index
        // below m_innerAlphaCount.
        int32_t indices[kAlphaRun];
        GetFalloffIndexRow(m_c8x - 8 * static_cast<int64_t>(x0) - 4, -8, dy2, m_h4, x1 - x0, m_inverseR2,
                           m_halfStepR2, indices);
        for (int32_t x = x0; x < x1; ++x) {
            const uint32_t a = m_innerAlphas[indices[x - x0]];
            out[x - x0] = static_cast<uint16_t>(a != 0 && writer.Skip(x) ? 0 : a);
        }
        return;
    }
    for (int32_t x = x0; x < x1; ++x) {
        const int64_t dx = m_c8x - 8 * static_cast<int64_t>(x) - 4;
        const int64_t d2 = dx * dx + dy2;
        const uint32_t a = d2 < m_r2 ? ScaleByFalloff(opacity, GetFullFalloffIndex(d2)) : 0;
        out[x - x0] = static_cast<uint16_t>(a != 0 && writer.Skip(x) ? 0 : a);
    }
}

// GetFullAlphas of a small dab's row counted from its prepared block or
// sample rows, without mask image, texture or rim fade: every pixel is
// partly covered.
template <class TWriter>
void CFlatDabAlpha::GetSmallAlphas(int32_t y, int32_t x0, int32_t x1, const TWriter& writer, uint16_t* out) const
{
    const uint32_t opacity = m_style.m_opacity;
    for (int32_t x = x0; x < x1; ++x) {
        uint32_t a = MulDiv255(GetCoverage(x, y), opacity);
        if (!m_style.m_antiAlias)
            a = a < opacity / 2 ? 0 : opacity;
        const bool drawn = a != 0 && ApplyMask(x, y, a) && ApplyFullFalloff(x, y, a) && !writer.Skip(x);
        out[x - x0] = static_cast<uint16_t>(drawn ? a : 0);
    }
}

// GetFullAlphas of a soft anti-aliased row above the small radius without
// mask image, texture or rim fade, from the row's counts, with the per-dab
// table of falloff alphas: the pixels [inner0, inner1) with all four corners
// inside as GetInnerAlphas takes them, the rim pixels around them by
// GetSoftRimAlpha, all through the falloff indices of the row at once. The
// row is one of a stacked block, at most a block side wide.
template <class TWriter>
void CFlatDabAlpha::GetSoftRowAlphas(int32_t y, int32_t x0, int32_t x1, int32_t inner0, int32_t inner1,
                                     const TWriter& writer, uint16_t* out) const
{
    const int64_t dy = m_c8y - 8 * static_cast<int64_t>(y) - 4;
    int32_t indices[kBlockSide];
    GetFalloffIndexRow(m_c8x - 8 * static_cast<int64_t>(x0) - 4, -8, dy * dy, m_h4, x1 - x0, m_inverseR2,
                       m_halfStepR2, indices);
    for (int32_t x = x0; x < inner0; ++x)
        out[x - x0] = static_cast<uint16_t>(writer.Skip(x) ? 0 : GetSoftRimAlpha(x, indices[x - x0]));
    for (int32_t x = inner0; x < inner1; ++x) {
        const uint32_t a = m_innerAlphas[indices[x - x0]];
        out[x - x0] = static_cast<uint16_t>(a != 0 && writer.Skip(x) ? 0 : a);
    }
    for (int32_t x = inner1; x < x1; ++x)
        out[x - x0] = static_cast<uint16_t>(writer.Skip(x) ? 0 : GetSoftRimAlpha(x, indices[x - x0]));
}

// GetFull of a rim pixel of such a row at its falloff index. Every pixel of
// a soft row's span has its centre inside the radius, and so a corner inside
// too: of the corners the one nearest the dab's centre is nearer than the
// pixel centre, or within half a diagonal of the dab's centre, well inside a
// radius above 3. Outside the pixels with all four corners inside every
// pixel is thus partly covered.
VASK_DAB_PIXEL_STEP uint32_t CFlatDabAlpha::GetSoftRimAlpha(int32_t x, int32_t index) const
{
    uint32_t a = MulDiv255(ScaleDabCoverage(m_grid, m_rowCounts[x - m_rangesX0]), m_style.m_opacity);
    if (!ApplyMaskOpacity(a))
        return 0;
    return ScaleByFalloff(a, index);
}

// The linear fade over the last (fade + 1) pixels inside the radius,
// measured from the pixel centre in single precision.
uint32_t CFlatDabAlpha::FadeRim(int32_t x, int32_t y, uint32_t a) const
{
    const float dx = static_cast<float>(x) + 0.5f - m_fx;
    const float dy = static_cast<float>(y) + 0.5f - m_fy;
    const float dist = std::sqrt(dx * dx + dy * dy);
    if (dist >= m_fr)
        return 0;
    const float left = m_fr - dist;
    if (static_cast<float>(m_fade) + 1.0f > left)
        return static_cast<uint32_t>(left * static_cast<float>(a) / static_cast<float>(m_fade + 1));
    return a;
}

// The mask image's pixel (0 outside it), or the mask opacity without one;
// false when it is 0 and the pixel is to be left alone.
VASK_DAB_PIXEL_STEP bool CFlatDabAlpha::ApplyMask(int32_t x, int32_t y, uint32_t& a) const
{
    if (m_target.m_mask == nullptr)
        return ApplyMaskOpacity(a);
    return ApplyDabMask(a, m_target.m_mask->GetPixel(x, y).m_v) && a != 0;
}

// ApplyMask without a mask image: the same for every pixel, worked out once
// for the opacity.
VASK_DAB_PIXEL_STEP bool CFlatDabAlpha::ApplyMaskOpacity(uint32_t& a) const
{
    if (a != m_style.m_opacity)
        return ApplyDabMask(a, m_target.m_maskOpacity) && a != 0;
    a = m_maskedOpacity;
    return a != 0;
}

// Soft styles: small dabs evaluate the bell at the pixel centre, larger ones
// read the target's falloff table; false for pixels outside the radius.
VASK_DAB_PIXEL_STEP bool CFlatDabAlpha::ApplyFullFalloff(int32_t x, int32_t y, uint32_t& a) const
{
    if (!m_style.m_soft)
        return true;
    if (m_small) {
        const double dx = x + 0.5 - m_ccx;
        const double dy = y + 0.5 - m_ccy;
        const double d2 = dx * dx + dy * dy;
        const double dn = d2 == 0.0 ? 0.0 : std::sqrt(d2) / m_r;
        if (!(dn < 1.0))
            return false;
        const double f = std::min(std::max(GaussFalloff(dn, m_style.m_exponent), 0.0), 1.0);
        a = static_cast<uint32_t>(f * a);
        return a != 0;
    }
    const int64_t dx = m_c8x - 8 * static_cast<int64_t>(x) - 4;
    const int64_t dy = m_c8y - 8 * static_cast<int64_t>(y) - 4;
    const int64_t d2 = dx * dx + dy * dy;
    if (d2 >= m_r2)
        return false;
    a = ScaleByFalloff(a, GetFullFalloffIndex(d2));
    return a != 0;
}

// The falloff table index of the full rasteriser at squared distance d2
// (1/8 pixel units) from the centre.
inline int64_t CFlatDabAlpha::GetFullFalloffIndex(int64_t d2) const
{
    return m_divideR2 ? m_byR2(m_h4 * d2) : m_h4 * d2 / m_r2;
}

// The alpha times table entry index, a factor of 0..255 or 0..65535; without
// a table the alpha stays.
inline uint32_t CFlatDabAlpha::ScaleByFalloff(uint32_t a, int64_t index) const
{
    if (m_target.m_falloff == nullptr)
        return a;
    const uint32_t factor = std::min(m_target.m_falloff[index], m_full);
    return m_style.m_wide ? MulDiv65535(a, factor) : MulDiv255(a, factor);
}

inline uint32_t CFlatDabAlpha::ApplyTexture(int32_t x, int32_t y, uint32_t a) const
{
    const CImage8* texture = m_target.m_texture;
    if (texture == nullptr)
        return a;
    const uint8_t t = texture->GetPixelWrap(x + m_target.m_originX + m_target.m_textureOffsetX,
                                            y + m_target.m_originY + m_target.m_textureOffsetY)
                          .m_v;
    const uint32_t strength = std::min<uint32_t>(m_target.m_textureStrength, 255);
    int32_t v = static_cast<int32_t>(a);
    if (m_style.m_wide)
        CombineMaskPixel16(v, t, m_target.m_textureMode, strength);
    else
        CombineMaskPixel(v, t, m_target.m_textureMode, strength);
    return v > 0 ? static_cast<uint32_t>(v) : 0;
}

// ---- write rules ----
// Every writer is made from (style, image, target), is told each row before
// its pixels and writes pixel x of the row at alpha a (1 .. full).

// Grey values: rounded lerp towards the value, or its maximum with the
// pixel; the maximum pre-test leaves pixels already at value x opacity alone.
template <class TImage, uint32_t kFull>
class CFlatWriterGrey {
public:
    typedef typename TImage::TPixel TPixel;

    CFlatWriterGrey(const TDabParam<TPixel>& style, TImage& image, const TDabTarget&)
        : m_image(image), m_value(style.m_value.m_v), m_maximum(style.m_maximum != 0),
          m_maxValue(style.m_value.m_v * static_cast<uint32_t>(style.m_opacity) / kFull)
    {
    }
    void BeginRow(int32_t y) { m_row = m_image.PixelPtr(0, y); }
    bool Skip(int32_t x) const { return m_maximum && m_row[x].m_v >= m_maxValue; }
    void Write(int32_t x, uint32_t a)
    {
        const uint32_t d = m_row[x].m_v;
        uint32_t out;
        if (m_maximum)
            out = std::max(d, a == kFull ? m_value : Div(m_value * a));
        else
            out = Div(m_value * a + d * (kFull - a));
        m_row[x].m_v = static_cast<TChannel>(out);
    }
    // Pixels [x0, x0 + count) at alphas[i], 0 leaving a pixel alone.
    void WriteRow(int32_t x0, int32_t count, const uint16_t* alphas)
    {
        TChannel* row = &m_row[x0].m_v;
        if (m_maximum)
            MaxGreyRow(row, count, m_value, alphas);
        else
            LerpGreyRow(row, count, m_value, alphas);
    }

private:
    typedef decltype(TPixel().m_v) TChannel;
    static uint32_t Div(uint32_t product) { return kFull == 255 ? Div255(product) : Div65535(product); }

    TImage& m_image;
    TPixel* m_row = nullptr;
    uint32_t m_value;
    bool m_maximum;
    uint32_t m_maxValue;
};

typedef CFlatWriterGrey<CImage8, 255> CFlatWriter8;
typedef CFlatWriterGrey<CImage16, 65535> CFlatWriter16;

// Colours: source-over with the exact transparent, opaque-source and opaque
// destination cases of the image's own pixel blend.
class CFlatWriter32 {
public:
    CFlatWriter32(const TDabParam<TPixel32>& style, CImage32& image, const TDabTarget&)
        : m_image(image), m_colour(style.m_value)
    {
    }
    void BeginRow(int32_t y) { m_y = y; }
    bool Skip(int32_t) const { return false; }
    void Write(int32_t x, uint32_t a) { m_image.BlendPixel(x, m_y, m_colour, a); }
    void WriteRow(int32_t x0, int32_t count, const uint16_t* alphas)
    {
        for (int32_t i = 0; i < count; ++i)
            if (alphas[i] != 0)
                Write(x0 + i, alphas[i]);
    }

private:
    CImage32& m_image;
    TPixel32 m_colour;
    int32_t m_y = 0;
};

// ---- the loops ----

template <class TWriter, class TPixel, class TImage>
void RasteriseFlatDab(const TDabParam<TPixel>& style, TImage& image, const TDabTarget& target, bool simple)
{
    const TFlatDabStyle alphaStyle = GetFlatDabStyle(style);
    CFlatDabAlpha alpha(alphaStyle, target);
    TRect rect(target.m_rectX, target.m_rectY, target.m_rectW, target.m_rectH);
    if (!alpha.IsValid() || !ClipRectToSize(image.m_width, image.m_height, rect))
        return;
    if (simple) {
        alpha.PrepareSimpleRows(rect);
    } else {
        alpha.PrepareInnerAlphas();
        alpha.PrepareCountBlock(rect);
    }
    TWriter writer(style, image, target);
    for (int32_t y = rect.y; y < rect.y + rect.h; ++y) {
        int32_t x0 = rect.x;
        int32_t x1 = rect.x + rect.w;
        int32_t inner0 = 0;
        int32_t inner1 = 0;
        if (!alpha.GetRowSpan(y, simple, x0, x1, inner0, inner1))
            continue;
        writer.BeginRow(y);
        if (simple) {
            alpha.WriteSimpleRow(y, x0, x1, writer);
            continue;
        }
        alpha.BeginRow(y, x0, x1 - x0);
        alpha.WriteFullRow(y, x0, x1, inner0, inner1, writer);
    }
}

// The whole image at the style's opacity through the image's paint-all.
template <class TImage, class TPixel>
void PaintWholeImage(const TDabParam<TPixel>& style, TImage& image, int32_t op)
{
    typename TImage::TContext ctx;
    ctx.m_thread = -1;
    ctx.m_op = op;
    ctx.m_opacity = style.m_opacity;
    ctx.m_color = style.m_value;
    image.PaintAll(ctx);
}

template <class TPixel, class TImage>
void DispatchFlatDab(const TDabParam<TPixel>& style, TImage& image, const TDabTarget& target, int32_t wholeOp)
{
    if (target.m_whole)
        PaintWholeImage(style, image, wholeOp);
    else if (target.m_radius >= kSimpleDabRadius)
        DrawDabFlatSimple(style, image, target);
    else
        DrawDabFlatFull(style, image, target);
}

int32_t GetWholeGreyOp(uint8_t maximum)
{
    return maximum ? PAINT_MAX : PAINT_PROTECT_NORMAL;
}

} // namespace

// ---- entries ----

void DrawDabFlat(const TDabParam<TPixel8>& style, CImage8& image, const TDabTarget& target)
{
    DispatchFlatDab(style, image, target, GetWholeGreyOp(style.m_maximum));
}

void DrawDabFlat(const TDabParam<TPixel16>& style, CImage16& image, const TDabTarget& target)
{
    DispatchFlatDab(style, image, target, GetWholeGreyOp(style.m_maximum));
}

void DrawDabFlat(const TDabParam<TPixel32>& style, CImage32& image, const TDabTarget& target)
{
    DispatchFlatDab(style, image, target, PAINT_NORMAL);
}

// Clone and displacement styles paint the colour too when the dab covers the whole image.
void DrawDabFlat(const TDabParam<TPixel64>& style, CImage64& image, const TDabTarget& target)
{
    DispatchFlatDab(style, image, target, PAINT_NORMAL);
}

void DrawDabFlatFull(const TDabParam<TPixel8>& style, CImage8& image, const TDabTarget& target)
{
    RasteriseFlatDab<CFlatWriter8>(style, image, target, false);
}

void DrawDabFlatFull(const TDabParam<TPixel16>& style, CImage16& image, const TDabTarget& target)
{
    RasteriseFlatDab<CFlatWriter16>(style, image, target, false);
}

void DrawDabFlatFull(const TDabParam<TPixel32>& style, CImage32& image, const TDabTarget& target)
{
    RasteriseFlatDab<CFlatWriter32>(style, image, target, false);
}

void DrawDabFlatFull(const TDabParam<TPixel64>& style, CImage64& image, const TDabTarget& target)
{
    RasteriseFlatDab<CFlatDabWriter64>(style, image, target, false);
}

void DrawDabFlatSimple(const TDabParam<TPixel8>& style, CImage8& image, const TDabTarget& target)
{
    RasteriseFlatDab<CFlatWriter8>(style, image, target, true);
}

void DrawDabFlatSimple(const TDabParam<TPixel16>& style, CImage16& image, const TDabTarget& target)
{
    RasteriseFlatDab<CFlatWriter16>(style, image, target, true);
}

void DrawDabFlatSimple(const TDabParam<TPixel32>& style, CImage32& image, const TDabTarget& target)
{
    RasteriseFlatDab<CFlatWriter32>(style, image, target, true);
}

void DrawDabFlatSimple(const TDabParam<TPixel64>& style, CImage64& image, const TDabTarget& target)
{
    RasteriseFlatDab<CFlatDabWriter64>(style, image, target, true);
}

TPixel8 ScaleByDabOpacity(TPixel8 pixel, const TDabParam<TPixel8>& style)
{
    return TPixel8{static_cast<uint8_t>(MulDiv255(pixel.m_v, style.m_opacity))};
}

TPixel16 ScaleByDabOpacity(TPixel16 pixel, const TDabParam<TPixel16>& style)
{
    return TPixel16{static_cast<uint16_t>(MulDiv65535(pixel.m_v, style.m_opacity))};
}

TPixel32 ScaleByDabOpacity(TPixel32 pixel, const TDabParam<TPixel32>& style)
{
    const uint32_t alpha = MulDiv255(pixel.m_v >> 24, style.m_opacity);
    return TPixel32{(pixel.m_v & 0x00FFFFFFu) | (alpha << 24)};
}

TPixel64 ScaleByDabOpacity(TPixel64 pixel, const TDabParam<TPixel64>& style)
{
    pixel.m_a = static_cast<uint16_t>(MulDiv65535(pixel.m_a, style.m_opacity));
    return pixel;
}

} // namespace vask
