// Dab entries for tiled images: set-up, the serial and parallel paths, the
// band worker and the tile-level marking of 32-bit dabs.
#include "_manga/raster/dab_tile.h"

#include "_manga/core/parallel.h"

#include <algorithm>
#include <cstring>

namespace vask {

namespace {

// Stamps round dabs into tiled images, either row by row on the calling thread or on bands of rows
// in parallel. Both paths clip the dab to a pixel box, check its range and derive a TDabSetup from
// style and circle; then SetDabRow must refresh the row fields before each call of the row
// rasteriser. The parallel path gives every band its own set-up and fetches the target and mask
// tiles before the bands start, because they share both images. MarkDabTiles32 stands apart: it
// uses neither set-up nor rasteriser and decides tile by tile from the circle's geometry.
constexpr int32_t kMaxDabBands = 8;
constexpr double kLargeDabRadius = 256.0;

// A pixel value read as one unsigned integer.
template <class TPixel>
uint64_t PixelAsInteger(TPixel v)
{
    // Zeroed first, since the copy fills only sizeof v bytes and the rest must read as 0; a pixel
    // type may be at most 8 bytes wide.
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof v);
    return bits;
}

// Every check that can fail runs before the first row, so a false result leaves the target
// untouched. The box lives on this stack frame because the set-up keeps a pointer to it while the
// rows are drawn.
template <class TTile, class TPixel>
bool DrawDabSerialT(const TDabParam<TPixel>& style, TTile& target, const TDabCircle& dab, const TDabMask& mask,
                    TDabRowFunc<TTile, TPixel> drawRow)
{
    TRect box;
    // The range check has to precede PrepareDabSetup, which converts scaled centres and radii to
    // 32-bit integers without testing them.
    if (!GetDabBox(dab, target.m_width, target.m_height, box) || !IsDabInRange(dab, style.m_samples))
        return false;
    TDabSetup<TPixel> setup;
    if (!PrepareDabSetup(setup, style, dab, box))
        return false;
    for (int32_t y = box.y; y < box.y + box.h; ++y) {
        SetDabRow(setup, mask, y);
        drawRow(target, mask.m_mask, mask.m_texture, setup, y);
    }
    return true;
}

// Fetches (creating and counting) every target tile of the rectangle that
// lies inside the grid; a tile that cannot be allocated stays absent.
template <class TTile>
void PrepareBandTiles(TTile& target, TRect cells)
{
    // From here on the rectangle counts tiles of 128 x 128 pixels. The clamps below are needed
    // because the caller rounds the height up to whole bands, which can reach past the last tile
    // row.
    cells.ToCells(128);
    const int32_t c0 = std::max(cells.x, 0);
    const int32_t r0 = std::max(cells.y, 0);
    const int32_t c1 = std::min(cells.x + cells.w, target.m_tilesX);
    const int32_t r1 = std::min(cells.y + cells.h, target.m_tilesY);
    for (int32_t row = r0; row < r1; ++row)
        for (int32_t col = c0; col < c1; ++col)
            target.GetTileForWrite(col, row);
}

// Counts the reads of the present mask tiles under the box once, as the
// serial rows would count them through GetTileOrValue.
void TouchBandMaskTiles(const TDabMask& mask, const TRect& box)
{
    if (mask.m_mask == nullptr)
        return;
    CImageTile8& image = *mask.m_mask;
    // The box moved into mask coordinates. The offset can push it partly or wholly off the mask,
    // so the cell range is clamped to the mask's own grid; with no overlap the loops do not run.
    TRect cells(box.x + mask.m_offsetX, box.y + mask.m_offsetY, box.w, box.h);
    if (!cells.w || !cells.h)
        return;
    cells.ToCells(128);
    const int32_t c0 = std::max(cells.x, 0);
    const int32_t r0 = std::max(cells.y, 0);
    const int32_t c1 = std::min(cells.x + cells.w, image.m_tilesX);
    const int32_t r1 = std::min(cells.y + cells.h, image.m_tilesY);
    TPixel8 value;
    for (int32_t row = r0; row < r1; ++row)
        for (int32_t col = c0; col < c1; ++col)
            image.GetTileOrValue(col, row, value);
}

// Same result as the serial path, with the rows split over n bands. The set-ups and bands are
// local arrays that the workers reach through pointers, which holds only because RunDabBands does
// not return before the last band is done.
template <class TTile, class TPixel>
bool DrawDabParallelT(const TDabParam<TPixel>& style, TTile& target, const TDabCircle& dab, const TDabMask& mask,
                      TDabRowFunc<TTile, TPixel> drawRow)
{
    TRect box;
    if (!GetDabBox(dab, target.m_width, target.m_height, box) || !IsDabInRange(dab, style.m_samples))
        return false;
    // Must lie in 1 .. kMaxDabBands: it divides the box height and bounds the indices into the two
    // arrays below.
    const int32_t n = GetThreadCountFor(kMaxDabBands);
    TDabSetup<TPixel> setups[kMaxDabBands];
    TDabBand<TTile, TPixel> bands[kMaxDabBands];
    std::vector<TDabBand<TTile, TPixel>*> list;
    for (int32_t k = 0; k < n; ++k) {
        // One set-up per band, since SetDabRow writes the current row into it and bands sharing
        // one would overwrite each other's row. A failure returns before any tile is fetched.
        if (!PrepareDabSetup(setups[k], style, dab, box))
            return false;
        // Set after PrepareDabSetup, which resets the flag to 0.
        setups[k].m_tilesReady = 1;
        TDabBand<TTile, TPixel>& band = bands[k];
        band.m_setup = &setups[k];
        band.m_target = &target;
        band.m_mask = &mask;
        band.m_drawRow = drawRow;
        GetDabBandRows(box, n, k, band.m_firstRow, band.m_endRow);
        list.push_back(&band);
    }
    // The same rounding as in GetDabBandRows, so the rectangle fetched covers every band in full:
    // a box of 513 rows on 8 bands gives 65 rows each, 520 in all.
    const int32_t bandHeight = (box.h + n - 1) / n;
    // Both fetches must finish before the bands start: the band rows rely on m_tilesReady and no
    // longer count or create tiles themselves.
    PrepareBandTiles(target, TRect(box.x, box.y, box.w, bandHeight * n));
    TouchBandMaskTiles(mask, box);
    RunDabBands(list);
    return true;
}

} // namespace

// ---- set-up ----

template <class TPixel>
bool PrepareDabSetup(TDabSetup<TPixel>& s, const TDabParam<TPixel>& style, const TDabCircle& dab, const TRect& box)
{
    const double r = dab.m_radius;
    const int32_t n = style.m_samples;
    s.m_centreX = dab.m_x;
    s.m_centreY = dab.m_y;
    s.m_radius = r;
    // The casts cut towards zero: a centre at 10.3 becomes 82 eighths (82.4 cut).
    s.m_c8x = static_cast<int32_t>(dab.m_x * 8);
    s.m_c8y = static_cast<int32_t>(dab.m_y * 8);
    const int64_t r8 = static_cast<int32_t>(r * 8);
    s.m_r2 = r8 * r8;
    // The inner radius is two pixels shorter and stops at 0 for small dabs: r = 10 gives 64
    // eighths and m_rin2 = 4096, r = 1.5 gives 0.
    const int64_t rin8 = r - 2 > 0 ? static_cast<int32_t>((r - 2) * 8) : 0;
    s.m_rin2 = rin8 * rin8;
    s.m_samples = n;
    s.m_stepX = style.m_stepX;
    s.m_stepY = style.m_stepY;
    s.m_grid = MakeDabSampleGrid(n, style.m_stepX, style.m_stepY);
    // Radius and centre in sample units, cut like the eighths: r = 2.6 with 4 samples gives 10, so
    // m_rn2 = 100. The square is taken in 64 bits.
    s.m_rn = static_cast<int32_t>(r * n);
    s.m_rn2 = static_cast<int64_t>(s.m_rn) * s.m_rn;
    s.m_cnx = static_cast<int32_t>(dab.m_x * n);
    s.m_cny = static_cast<int32_t>(dab.m_y * n);
    s.m_maximum = style.m_maximum;
    // Multiplied before dividing, so that small values survive: an 8-bit value of 200 at opacity
    // 128 gives 25600 / 255 = 100.
    s.m_maxValue = static_cast<uint32_t>(PixelAsInteger(style.m_value) * style.m_opacity / 255);
    s.m_unused = 0;
    s.m_small = IsSmallDab(r);
    s.m_value = style.m_value;
    s.m_valueCopy = style.m_value;
    s.m_h = static_cast<int32_t>(r * 4);
    // Style and box are kept by pointer, not copied, so both have to outlive the set-up; SetDabRow
    // reads the box again for each row.
    s.m_style = &style;
    s.m_box = &box;
    s.m_tilesReady = 0;
    // A hard style needs no falloff table, so only a soft one can fail here.
    if (!style.m_soft) {
        s.m_falloff.Reset();
        return true;
    }
    s.m_falloff.Setup(r, style.m_opacity, style.m_falloffKind, style.m_exponent);
    return s.m_falloff.m_table != nullptr;
}

// Needs a set-up filled by PrepareDabSetup, as it reads m_box and the centre in eighths. With
// box.x = 10 and a centre at 20.5, m_rowX8 is 80 - 164 = -84, so the row starts 10.5 pixels left
// of the centre. The x fields are the same for every row of a dab; only the y fields change.
template <class TPixel>
void SetDabRow(TDabSetup<TPixel>& s, const TDabMask& mask, int32_t y)
{
    s.m_rowX8 = 8 * s.m_box->x - s.m_c8x;
    s.m_rowY8 = 8 * y - s.m_c8y;
    s.m_maskX = s.m_box->x + mask.m_offsetX;
    s.m_maskY = y + mask.m_offsetY;
}

// The template bodies are visible only in this file, so these instantiations serve the extern
// declarations in the header; a further pixel type needs a line in both places.
template bool PrepareDabSetup(TDabSetup<TPixel8>&, const TDabParam<TPixel8>&, const TDabCircle&, const TRect&);
template bool PrepareDabSetup(TDabSetup<TPixel16>&, const TDabParam<TPixel16>&, const TDabCircle&, const TRect&);
template bool PrepareDabSetup(TDabSetup<TPixel32>&, const TDabParam<TPixel32>&, const TDabCircle&, const TRect&);
template bool PrepareDabSetup(TDabSetup<TPixel64>&, const TDabParam<TPixel64>&, const TDabCircle&, const TRect&);
template void SetDabRow(TDabSetup<TPixel8>&, const TDabMask&, int32_t);
template void SetDabRow(TDabSetup<TPixel16>&, const TDabMask&, int32_t);
template void SetDabRow(TDabSetup<TPixel32>&, const TDabMask&, int32_t);
template void SetDabRow(TDabSetup<TPixel64>&, const TDabMask&, int32_t);

// ---- entries ----

bool GetDabBounds(const TDabCircle& dab, const CImageTile1& target, TRect& box)
{
    // Tests the clipped box alone. DrawDab can still return false for the same dab, when its range
    // check or falloff table fails.
    return GetDabBox(dab, target.m_width, target.m_height, box);
}

bool GetDabBounds(const TDabCircle& dab, const CImageTile8& target, TRect& box)
{
    return GetDabBox(dab, target.m_width, target.m_height, box);
}

bool GetDabBounds(const TDabCircle& dab, const CImageTile16& target, TRect& box)
{
    return GetDabBox(dab, target.m_width, target.m_height, box);
}

bool GetDabBounds(const TDabCircle& dab, const CImageTile32& target, TRect& box)
{
    return GetDabBox(dab, target.m_width, target.m_height, box);
}

bool GetDabBounds(const TDabCircle& dab, const CImageTile64& target, TRect& box)
{
    return GetDabBox(dab, target.m_width, target.m_height, box);
}

// Judged by the radius, not by the clipped box, so a large dab of which only a few rows are
// visible still takes the parallel path and leaves some bands empty.
bool IsLargeDab(const TDabCircle& dab)
{
    return dab.m_radius >= kLargeDabRadius;
}

void GetDabBandRows(const TRect& box, int32_t n, int32_t k, int32_t& first, int32_t& end)
{
    // Rounded up, so the bands always cover the box and the last ones may be short or empty: 20
    // rows from y = 0 on 8 bands give 3 rows each, band 6 gets 18 .. 19, and band 7 starts at 21
    // with its end cut to 20.
    const int32_t bandHeight = (box.h + n - 1) / n;
    first = box.y + k * bandHeight;
    end = std::min(box.y + box.h, first + bandHeight);
}

// Defines the dispatching, serial and parallel entry for one tile format. An empty SUFFIX yields
// overloads told apart by their target type; AlphaLerp yields separately named functions, needed
// because that variant has the same parameter types as the plain 64-bit one and differs only in
// ROW.
#define VASK_DAB_ENTRIES(TILE, PIXEL, SUFFIX, ROW)                                                               \
    bool DrawDab##SUFFIX(const TDabParam<PIXEL>& style, TILE& target, const TDabCircle& dab, const TDabMask& mask) \
    {                                                                                                          \
        return IsLargeDab(dab) ? DrawDabParallel##SUFFIX(style, target, dab, mask)                             \
                               : DrawDabSerial##SUFFIX(style, target, dab, mask);                              \
    }                                                                                                          \
    bool DrawDabSerial##SUFFIX(const TDabParam<PIXEL>& style, TILE& target, const TDabCircle& dab,             \
                               const TDabMask& mask)                                                           \
    {                                                                                                          \
        return DrawDabSerialT<TILE, PIXEL>(style, target, dab, mask, ROW);                                     \
    }                                                                                                          \
    bool DrawDabParallel##SUFFIX(const TDabParam<PIXEL>& style, TILE& target, const TDabCircle& dab,           \
                                 const TDabMask& mask)                                                         \
    {                                                                                                          \
        return DrawDabParallelT<TILE, PIXEL>(style, target, dab, mask, ROW);                                   \
    }

// The overloaded row rasterisers, each picked by its target and set-up.
constexpr TDabRowFunc<CImageTile1, TPixel8> kDrawRow1 = DrawDabRow;
constexpr TDabRowFunc<CImageTile8, TPixel8> kDrawRow8 = DrawDabRow;
constexpr TDabRowFunc<CImageTile16, TPixel16> kDrawRow16 = DrawDabRow;
constexpr TDabRowFunc<CImageTile32, TPixel32> kDrawRow32 = DrawDabRow;
constexpr TDabRowFunc<CImageTile64, TPixel64> kDrawRow64 = DrawDabRow;

VASK_DAB_ENTRIES(CImageTile1, TPixel8, , kDrawRow1)
VASK_DAB_ENTRIES(CImageTile8, TPixel8, , kDrawRow8)
VASK_DAB_ENTRIES(CImageTile16, TPixel16, , kDrawRow16)
VASK_DAB_ENTRIES(CImageTile32, TPixel32, , kDrawRow32)
VASK_DAB_ENTRIES(CImageTile64, TPixel64, , kDrawRow64)
VASK_DAB_ENTRIES(CImageTile64, TPixel64, AlphaLerp, DrawDabRowAlphaLerp)

#undef VASK_DAB_ENTRIES

// ---- bands ----

template <class TTile, class TPixel>
void RunDabBands(const std::vector<TDabBand<TTile, TPixel>*>& bands)
{
    // The band pointers lose their type here, and the worker casts them back. The job must
    // therefore be instantiated with the same TTile and TPixel as the list; the compiler cannot
    // catch a mismatch.
    std::vector<void*> items(bands.begin(), bands.end());
    TParallelFunc job(DrawDabBandWorker<TTile, TPixel>);
    ParallelFor(job, items);
}

// Handles a single band per call. It writes row state only to the band's own set-up, while target
// and mask are shared with the other bands. An empty band, whose first row is not below its end,
// draws nothing.
template <class TTile, class TPixel>
void DrawDabBandWorker(void* param)
{
    int index = 0;
    int count = 0;
    int id = 0;
    auto* band = static_cast<TDabBand<TTile, TPixel>*>(static_cast<TParallelFuncParam*>(param)->Get(index, count, id));
    for (int32_t y = band->m_firstRow; y < band->m_endRow; ++y) {
        SetDabRow(*band->m_setup, *band->m_mask, y);
        band->m_drawRow(*band->m_target, band->m_mask->m_mask, band->m_mask->m_texture, *band->m_setup, y);
    }
}

template void RunDabBands(const std::vector<TDabBand<CImageTile1, TPixel8>*>&);
template void RunDabBands(const std::vector<TDabBand<CImageTile8, TPixel8>*>&);
template void RunDabBands(const std::vector<TDabBand<CImageTile16, TPixel16>*>&);
template void RunDabBands(const std::vector<TDabBand<CImageTile32, TPixel32>*>&);
template void RunDabBands(const std::vector<TDabBand<CImageTile64, TPixel64>*>&);
template void DrawDabBandWorker<CImageTile1, TPixel8>(void*);
template void DrawDabBandWorker<CImageTile8, TPixel8>(void*);
template void DrawDabBandWorker<CImageTile16, TPixel16>(void*);
template void DrawDabBandWorker<CImageTile32, TPixel32>(void*);
template void DrawDabBandWorker<CImageTile64, TPixel64>(void*);

// ---- tile-level marking ----

namespace {

// Compares squares to avoid a root. The test is strict, so a point exactly on the rim counts as
// outside.
bool IsInsideCircle(double x, double y, const TDabCircle& dab)
{
    const double dx = x - dab.m_x;
    const double dy = y - dab.m_y;
    return dx * dx + dy * dy < dab.m_radius * dab.m_radius;
}

// Half-open on both axes, so a point on a shared edge belongs to one cell only: x = 128 lies in
// the cell that starts at 128, not in the one at 0.
bool IsInsideCell(double x, double y, double tx, double ty)
{
    return x >= tx && x < tx + 128 && y >= ty && y < ty + 128;
}

// Whether one of the four points one pixel beyond the rim on the axes lies in the cell.
bool HasRimPointInCell(const TDabCircle& dab, double tx, double ty)
{
    // The axis points find cells that a dab enters without covering a corner. With the centre at
    // (64, 120) and radius 20, no corner of the cell at (0, 128) is inside, but the point (64,
    // 141) lies in it.
    const double reach = dab.m_radius + 1;
    return IsInsideCell(dab.m_x, dab.m_y - reach, tx, ty) || IsInsideCell(dab.m_x, dab.m_y + reach, tx, ty) ||
           IsInsideCell(dab.m_x - reach, dab.m_y, tx, ty) || IsInsideCell(dab.m_x + reach, dab.m_y, tx, ty);
}

} // namespace

// Reads only the colour and the soft flag of the style. It works in doubles throughout, so it
// needs no IsDabInRange check.
bool MarkDabTiles32(const TDabParam<TPixel32>& style, CImageTile32& target, const TDabCircle& dab)
{
    TRect box;
    if (!GetDabBox(dab, target.m_width, target.m_height, box))
        return false;
    const uint32_t colour = style.m_value.m_v;
    // Halves the top byte, rounding down, and keeps the lower 24 bits: 0xFF336699 becomes
    // 0x7F336699.
    const TPixel32 halfAlpha{(colour & 0x00FFFFFFu) | (((colour >> 24) / 2) << 24)};
    TRect cells = box;
    cells.ToCells(128);
    for (int32_t row = cells.y; row < cells.y + cells.h; ++row) {
        for (int32_t col = cells.x; col < cells.x + cells.w; ++col) {
            const double tx = col * 128.0;
            const double ty = row * 128.0;
            // Counts the cell's corners inside the circle, 0 .. 4. As a circle is convex, four
            // corners inside mean that the whole cell is inside.
            const int corners = IsInsideCircle(tx, ty, dab) + IsInsideCircle(tx + 128, ty, dab) +
                                IsInsideCircle(tx, ty + 128, dab) + IsInsideCircle(tx + 128, ty + 128, dab);
            if (corners == 4 && !style.m_soft) {
                target.FillTile(col, row, style.m_value);
            } else if (corners > 0 || HasRimPointInCell(dab, tx, ty)) {
                // Fill covers the entire tile, including pixels the dab does not reach. A tile
                // that cannot be had is skipped and the others are still marked, so the result
                // stays true.
                if (CImage32* tile = target.GetTileForWrite(col, row))
                    tile->Fill(halfAlpha);
            }
        }
    }
    return true;
}

} // namespace vask
