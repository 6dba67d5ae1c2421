/*
 * Build turns a kind, a line count and a resolution into 256 cells, and the lookups turn a pixel
 * position and a grey level into one bit. Round dots and lines fill the cells in their own ways,
 * then both end in MeasureRuns, which groups neighbouring levels of equal pixel count. The lookups
 * read those runs: a level inside a run takes either the run's own cell or the next run's, chosen
 * cell by cell through the 8 x 8 matrix. Build and Release replace the cells the lookups read, so
 * neither may run while another thread looks up.
 */
#include "_manga/kernel/halftone_table.h"
#include "_manga/core/maths.h"

#include "_manga/raster/disc.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace vask {

namespace {

// Thresholds 0..63, held against m_subLevel, which is scaled to 64 steps to match. The lookups
// index them by cell, not by pixel, so a whole cell takes one of two sizes.
const int32_t kBayer8[64] = {0,  32, 8,  40, 2,  34, 10, 42, 48, 16, 56, 24, 50, 18, 58, 26,
                             12, 44, 4,  36, 14, 46, 6,  38, 60, 28, 52, 20, 62, 30, 54, 22,
                             3,  35, 11, 43, 1,  33, 9,  41, 51, 19, 59, 27, 49, 17, 57, 25,
                             15, 47, 7,  39, 13, 45, 5,  37, 63, 31, 55, 23, 61, 29, 53, 21};

// Candidate discs of the large-dot builder.
const int32_t kLargeCandidates = 1024;

// Floored division and remainder (the divisor is positive).
int32_t FloorDiv(int32_t a, int32_t b)
{
    // Division truncates towards zero, which leaves a negative inexact quotient one too high: -1 /
    // 8 gives 0 and becomes -1, while -8 / 8 is exact and stays -1.
    const int32_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

// Rounds halves away from zero, held at 2..kMaxCellSide.
int32_t CellSide(double d)
{
    const double n = std::round(d);
    // The negated test sends NaN to 2 as well. The upper limit is tested before the cast, because
    // casting a double beyond the int32_t range is undefined.
    if (!(n >= 2.0))
        return 2;
    return n > CHalftoneTable::kMaxCellSide ? CHalftoneTable::kMaxCellSide : static_cast<int32_t>(n);
}

void SetBit(CImage1& cell, int32_t x, int32_t y, bool on)
{
    cell.SetPixel(x, y, TPixel1{static_cast<uint8_t>(on ? 1 : 0)});
}

// An n x n cell with the first k pixels of order set.
void FillCellFromOrder(CImage1& cell, int32_t n, const std::vector<int32_t>& order, int32_t k)
{
    cell.Resize(n, n);
    cell.Fill(false);
    for (int32_t i = 0; i < k; ++i)
        SetBit(cell, order[i] % n, order[i] / n, true);
}

// The pixels of an n x n cell by distance from the centre, nearest (or
// farthest) first, row-major order on ties.
std::vector<int32_t> OrderByDistance(int32_t n, bool nearestFirst)
{
    std::vector<double> dist(static_cast<size_t>(n) * n);
    for (int32_t y = 0; y < n; ++y) {
        for (int32_t x = 0; x < n; ++x) {
            const double dx = x + 0.5 - n / 2.0;
            const double dy = y + 0.5 - n / 2.0;
            dist[y * n + x] = dx * dx + dy * dy;
        }
    }
    std::vector<int32_t> order(dist.size());
    std::iota(order.begin(), order.end(), 0);
    // The sort is stable, so pixels at equal distance stay in index order and the cells do not
    // depend on the library's sorting method.
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
        return nearestFirst ? dist[a] < dist[b] : dist[a] > dist[b];
    });
    return order;
}

int32_t CountSet(const CImage1& cell)
{
    const int32_t fullBytes = cell.m_width >> 3;
    const int32_t rest = cell.m_width & 7;
    int32_t count = 0;
    for (int32_t y = 0; y < cell.m_height; ++y) {
        const uint8_t* row = cell.GetRowConst(y);
        for (int32_t b = 0; b < fullBytes; ++b)
            count += __builtin_popcount(row[b]);
        // Only the low rest bits of the last byte are pixels: at width 10 the mask is 3, which
        // keeps padding out of the count.
        if (rest != 0)
            count += __builtin_popcount(row[fullBytes] & ((1u << rest) - 1));
    }
    return count;
}

void CopyCell(CImage1& dst, const CImage1& src, bool invert)
{
    dst.Resize(src.m_width, src.m_height);
    for (int32_t y = 0; y < src.m_height; ++y)
        for (int32_t x = 0; x < src.m_width; ++x)
            SetBit(dst, x, y, ((src.GetPixel(x, y).m_v & 1) != 0) != invert);
}

} // namespace

CHalftoneTable::CHalftoneTable()
    : m_runStart(), m_runEnd(), m_subLevel(), m_cellW(1), m_cellH(1), m_kind(0)
{
    std::copy(kBayer8, kBayer8 + 64, m_bayer);
}

CHalftoneTable::~CHalftoneTable() = default;

void CHalftoneTable::Release()
{
    m_work.reset();
    m_cells.reset();
    m_kind = 0;
    m_cellW = 1;
    m_cellH = 1;
}

int32_t CHalftoneTable::GetPhase(int32_t ofs, int32_t period)
{
    if (ofs >= 0 || period <= 0)
        return 0;
    // Widened before the negation, which would overflow for the lowest int32_t. An offset of -5
    // with period 8 leaves r = 5 and gives 3; -16 gives 0.
    const int32_t r = static_cast<int32_t>((-static_cast<int64_t>(ofs)) % period);
    return r != 0 ? period - r : 0;
}

const CImage1* CHalftoneTable::GetCell(int32_t v) const
{
    return m_cells != nullptr && v >= 0 && v < kLevels ? &m_cells[v] : nullptr;
}

void CHalftoneTable::Build(int32_t kind, double lines, int32_t dpi)
{
    Release();
    m_kind = kind;
    m_work.reset(new CImage1[kLevels]);
    m_cells.reset(new CImage1[kLevels]);
    if (!(lines > 0.0))
        lines = kMinLines;
    const double period = dpi / lines;
    switch (kind) {
    case 1:
        // Cells of one parity meet diagonally, side * sqrt(2) apart, so the side is the period
        // divided by sqrt(2). At 600 dpi and 60 lines the period is 10 and the side 7.
        BuildDots(CellSide(period / std::sqrt(2.0)));
        break;
    case 2:
    case 3:
        BuildLines(CellSide(period), kind == 2);
        break;
    default:
        // Lookup uses its plain threshold only when m_cells is null, so an unknown kind must not
        // leave unfilled cells behind.
        m_cells.reset();
        m_work.reset();
        return;
    }
    m_cellW = std::max(1, m_cells[0].m_width);
    m_cellH = std::max(1, m_cells[0].m_height);
}

void CHalftoneTable::BuildDots(int32_t n)
{
    // Sides up to 15 have fewer than 256 pixels and are filled pixel by pixel; from 16 on discs
    // are drawn.
    if (n * n < kLevels)
        BuildSmallDots(n);
    else
        BuildLargeDots(n);
    MeasureRuns();
}

void CHalftoneTable::BuildSmallDots(int32_t n)
{
    const int32_t count = n * n;
    const std::vector<int32_t> centre = OrderByDistance(n, true);
    const std::vector<int32_t> corners = OrderByDistance(n, false);
    const int32_t half = kLevels / 2;
    for (int32_t j = 0; j < half; ++j) {
        // k stays below count, so level 127 never fills its cell: side 7 has 49 pixels, j = 64
        // gives 24 and j = 127 gives 48. Level 128 + j sets the same number from the corners
        // inwards, leaving a white dot in the middle that shrinks as j grows.
        const int32_t k = static_cast<int32_t>(static_cast<double>(j) / half * count);
        FillCellFromOrder(m_work[j], n, centre, k);
        FillCellFromOrder(m_work[half + j], n, corners, k);
    }
    for (int32_t i = 0; i < kLevels; ++i)
        CopyCell(m_cells[i], m_work[i], false);
}

void CHalftoneTable::BuildLargeDots(int32_t n)
{
    std::vector<double> coverage(kLargeCandidates);
    CImage1 candidate(n, n);
    TDabParam<TPixel8> style;
    style.m_value = TPixel8{1};
    style.m_opacity = 255;
    style.m_antiAlias = 1;
    style.m_samples = 4;
    style.m_stepX = 1;
    style.m_stepY = 1;
    TDabCircle disc;
    disc.m_x = n / 2.0 + 0.25;
    disc.m_y = n / 2.0 + 1.0 / 6.0;
    // The largest candidate radius as a share of the side: half the cell's diagonal plus 10
    // percent.
    const double scale = 0.5 * std::sqrt(2.0) * 1.1;
    for (int32_t k = 0; k < kLargeCandidates; ++k) {
        candidate.Fill(false);
        disc.m_radius = n * (k / 1023.0 * scale);
        FillCircle<CImage1>(style, candidate, disc);
        coverage[k] = static_cast<double>(CountSet(candidate)) / (static_cast<double>(n) * n);
    }
    const int32_t half = kLevels / 2;
    for (int32_t i = 0; i < half; ++i) {
        const double want = i / 127.0;
        int32_t best = 0;
        // Level i wants the share i / 127, so 127 wants a full cell. The strict comparison keeps
        // the smallest disc when several are equally close.
        for (int32_t k = 1; k < kLargeCandidates; ++k) {
            if (std::fabs(coverage[k] - want) < std::fabs(coverage[best] - want))
                best = k;
        }
        candidate.Fill(false);
        disc.m_radius = n * (best / 1023.0 * scale);
        FillCircle<CImage1>(style, candidate, disc);
        CopyCell(m_work[i], candidate, false);
    }
    // The upper half is the lower half in reverse order and inverted: level 200 is the inverse of
    // level 55, so its white dot has the shape of that black one.
    for (int32_t i = 0; i < kLevels; ++i) {
        if (i < half)
            CopyCell(m_cells[i], m_work[i], false);
        else
            CopyCell(m_cells[i], m_work[kLevels - 1 - i], true);
    }
}

void CHalftoneTable::BuildLines(int32_t n, bool rows)
{
    const int64_t area = static_cast<int64_t>(n) * n;
    for (int32_t level = 0; level < kLevels; ++level) {
        CImage1& cell = m_cells[level];
        cell.Resize(n, n);
        cell.Fill(false);
        if (level == 0)
            continue;
        if (level == kLevels - 1) {
            cell.Fill(true);
            continue;
        }
        // Whole percents make neighbouring levels share a cell: 3, 4 and 5 all give 1, which at
        // side 10 sets two pixels, b = 0 and 1. Since b = 0 passes at any limit, level 1 already
        // sets a pixel.
        const int64_t limit = static_cast<int64_t>(level) * 100 / kLevels;
        for (int64_t b = 0; b < area && b * 100 / area <= limit; ++b) {
            const int32_t major = static_cast<int32_t>(b / n);
            const int32_t minor = static_cast<int32_t>(b % n);
            SetBit(cell, rows ? minor : major, rows ? major : minor, true);
        }
    }
    MeasureRuns();
}

// Splits the levels into runs of equal pixel count, so it must come after all cells are filled.
// m_runEnd is the first level of the next run, or 255 for the last run. With round dots of side 7,
// levels 0 to 2 are empty and level 3 sets one pixel: the run goes from 0 to 3 and its sublevels
// are 0, 21 and 42.
void CHalftoneTable::MeasureRuns()
{
    int32_t counts[kLevels];
    for (int32_t v = 0; v < kLevels; ++v)
        counts[v] = CountSet(m_cells[v]);
    int32_t start = 0;
    while (start < kLevels) {
        int32_t end = start + 1;
        while (end < kLevels && counts[end] == counts[start])
            ++end;
        const int32_t stored = end >= kLevels ? kLevels - 1 : end;
        for (int32_t v = start; v < end; ++v) {
            m_runStart[v] = start;
            m_runEnd[v] = stored;
            // -1 marks a run with no level between its ends; the lookups then read the level's own
            // cell.
            m_subLevel[v] = stored - start > 1 ? (v - start) * 64 / (stored - start) : -1;
        }
        start = end;
    }
}

int32_t CHalftoneTable::CellBit(int32_t v, int32_t px, int32_t py) const
{
    const CImage1& cell = m_cells[v];
    return (cell.GetRowConst(py)[px >> 3] >> (px & 7)) & 1;
}

int32_t CHalftoneTable::LookupDots(int32_t cx, int32_t cy, int32_t px, int32_t py, int32_t v) const
{
    const int32_t sum = cx + cy;
    const bool odd = (sum & 1) != 0;
    if (odd && v <= 127)
        return 0;
    if (!odd && v > 127)
        return 1;
    const int32_t s = m_subLevel[v];
    if (s <= 0)
        return CellBit(v, px, py);
    const int32_t halfSum = sum >> 1; // floored
    // Cells of one parity lie on diagonals, so the matrix is indexed along these: a step of (1, 1)
    // moves the column by 2 and the row by -1. The mask with 7 wraps negative values too.
    const int32_t t = m_bayer[((cy - halfSum - cx) & 7) * 8 + ((cx + halfSum) & 7)];
    const int32_t e = m_runEnd[v];
    // With small dots cell 128 is empty, as it starts the white dots, and cell 255 still lacks a
    // pixel. Neither can serve as the next larger dot, so full ink takes its place.
    if (e == 255 || e == 128)
        return s >= t ? 1 : CellBit(m_runStart[v], px, py);
    // With s = 21 the thresholds 0 to 21 take the larger dot, 22 cells in 64, and the others the
    // smaller one.
    return s < t ? CellBit(m_runStart[v], px, py) : CellBit(e, px, py);
}

int32_t CHalftoneTable::LookupLines(int32_t cx, int32_t cy, int32_t px, int32_t py, int32_t v) const
{
    const int32_t s = m_subLevel[v];
    if (s < 1)
        return CellBit(v, px, py);
    // Lines have no checkerboard, so the matrix is indexed by the cell directly. The run's end
    // needs no replacement here, because BuildLines fills cell 255 whole.
    const int32_t t = m_bayer[(cy & 7) * 8 + (cx & 7)];
    return CellBit(s < t ? m_runStart[v] : m_runEnd[v], px, py);
}

int32_t CHalftoneTable::Lookup(int32_t x, int32_t y, int32_t v) const
{
    if (v <= 0)
        return 0;
    if (v >= 255)
        return 1;
    if (m_cells == nullptr)
        return v >= 128 ? 1 : 0;
    const int32_t cx = FloorDiv(x, m_cellW);
    const int32_t cy = FloorDiv(y, m_cellH);
    const int32_t px = PositiveMod(x, m_cellW);
    const int32_t py = PositiveMod(y, m_cellH);
    if (m_kind == 1)
        return LookupDots(cx, cy, px, py, v);
    return LookupLines(cx, cy, px, py, v);
}

void CHalftoneTable::LookupRow(int32_t x, int32_t y, const TPixel8* values, uint8_t value, int32_t count,
                               uint8_t* bits) const
{
    const int32_t cy = FloorDiv(y, m_cellH);
    const int32_t py = PositiveMod(y, m_cellH);
    // Only the first pixel is divided; px then counts up and steps cx at the cell's edge, which
    // gives the same cell as Lookup for each pixel. Without cells m_cellW is 1, so the division
    // still holds.
    int32_t cx = FloorDiv(x, m_cellW);
    int32_t px = PositiveMod(x, m_cellW);
    for (int32_t b = 0; b < count / 8; ++b) {
        uint32_t byte = 0;
        for (int32_t i = 0; i < 8; ++i) {
            const int32_t v = values != nullptr ? values[b * 8 + i].m_v : value;
            int32_t bit;
            // Solid levels must not reach the cells, since with small dots cell 255 has a clear
            // pixel. Lookup also handles null cells, which LookupDots and LookupLines read without
            // a test.
            if (v <= 0 || v >= 255 || m_cells == nullptr)
                bit = Lookup(x + b * 8 + i, y, v);
            else
                bit = m_kind == 1 ? LookupDots(cx, cy, px, py, v) : LookupLines(cx, cy, px, py, v);
            byte |= static_cast<uint32_t>(bit) << i;
            if (++px == m_cellW) {
                px = 0;
                ++cx;
            }
        }
        bits[b] = static_cast<uint8_t>(byte);
    }
}

} // namespace vask
