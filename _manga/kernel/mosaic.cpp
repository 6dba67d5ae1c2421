/*
 * Paints the cells of a fixed grid with one averaged value each. MosaicOf steps the cell origins
 * over the work rectangle and hands them to MosaicCell, which sums source pixels through the
 * AddPixel overload of the depth, turns the sums into a pixel with GetCellValue and writes it
 * under the selection. Averages and mixing read only the source, so it must be a separate image
 * from the destination, or painted cells would feed into later reads.
 */
#include "_manga/kernel/mosaic.h"

#include "_manga/kernel/selection_mix.h"

#include <algorithm>
#include <cstdint>

namespace vask {

namespace {

// The count m_n is raised by MosaicCell, not by AddPixel. The colour sums are weighted by alpha
// and need 64 bits: a 256 x 256 cell of full 16-bit pixels already sums to about 2.8e14.
struct TCellSums {
    uint64_t m_n = 0;
    uint64_t m_a = 0; // alpha sum; the value sum of single-channel images
    uint64_t m_r = 0;
    uint64_t m_g = 0;
    uint64_t m_b = 0;
};

void AddPixel(TCellSums& s, TPixel8 p)
{
    s.m_a += p.m_v;
}

void AddPixel(TCellSums& s, TPixel16 p)
{
    s.m_a += p.m_v;
}

// A transparent pixel adds nothing here but is still counted in m_n, so it lowers the cell's alpha
// without tinting its colour.
void AddPixel(TCellSums& s, TPixel32 p)
{
    const uint64_t a = p.m_v >> 24;
    if (a == 0)
        return;
    s.m_a += a;
    s.m_r += a * ((p.m_v >> 16) & 255u);
    s.m_g += a * ((p.m_v >> 8) & 255u);
    s.m_b += a * (p.m_v & 255u);
}

void AddPixel(TCellSums& s, TPixel64 p)
{
    const uint64_t a = p.m_a;
    if (a == 0)
        return;
    s.m_a += a;
    s.m_r += a * p.m_r;
    s.m_g += a * p.m_g;
    s.m_b += a * p.m_b;
}

void GetCellValue(const TCellSums& s, TPixel8& out)
{
    out.m_v = static_cast<uint8_t>(s.m_a / s.m_n);
}

void GetCellValue(const TCellSums& s, TPixel16& out)
{
    out.m_v = static_cast<uint16_t>(s.m_a / s.m_n);
}

// Alpha is divided by the pixel count, colours by the alpha sum. One opaque red pixel among three
// transparent ones gives alpha 255 / 4 = 63 and red 65025 / 255 = 255. A zero alpha sum gives an
// all-zero pixel, which also avoids dividing by it.
void GetCellValue(const TCellSums& s, TPixel32& out)
{
    out.m_v = s.m_a == 0 ? 0
                         : static_cast<uint32_t>(s.m_a / s.m_n) << 24 | static_cast<uint32_t>(s.m_r / s.m_a) << 16 |
                               static_cast<uint32_t>(s.m_g / s.m_a) << 8 | static_cast<uint32_t>(s.m_b / s.m_a);
}

void GetCellValue(const TCellSums& s, TPixel64& out)
{
    out = s.m_a == 0 ? TPixel64{0, 0, 0, 0}
                     : TPixel64{static_cast<uint16_t>(s.m_b / s.m_a), static_cast<uint16_t>(s.m_g / s.m_a),
                                static_cast<uint16_t>(s.m_r / s.m_a), static_cast<uint16_t>(s.m_a / s.m_n)};
}

// A cell: columns left .. left + w - 1, rows top .. top + h - 1.
struct TCell {
    // Kept in 64 bits because left + w can pass INT32_MAX when the cell size is huge.
    int64_t m_left;
    int64_t m_top;
    int64_t m_w;
    int64_t m_h;
};

// The part of the cell inside a w x h image moved by (dx, dy); empty when none.
TRect ClipCell(const TCell& cell, int32_t dx, int32_t dy, int32_t w, int32_t h)
{
    // Clipping happens in the moved coordinates and the result is shifted back. With left 0, width
    // 10, dx -4 and w 100, the range 0..6 remains, which returns as x 4, width 6.
    const int64_t x0 = std::max<int64_t>(cell.m_left + dx, 0);
    const int64_t y0 = std::max<int64_t>(cell.m_top + dy, 0);
    const int64_t x1 = std::min<int64_t>(cell.m_left + cell.m_w + dx, w);
    const int64_t y1 = std::min<int64_t>(cell.m_top + cell.m_h + dy, h);
    if (x0 >= x1 || y0 >= y1)
        return TRect();
    return TRect(static_cast<int32_t>(x0 - dx), static_cast<int32_t>(y0 - dy), static_cast<int32_t>(x1 - x0),
                 static_cast<int32_t>(y1 - y0));
}

// The cell's average selection: the mask values at its pixels over w x h.
uint64_t GetCellSelection(const TFilterContext& ctx, const TCell& cell)
{
    const CImageTile8& mask = *ctx.m_mask;
    const TRect part = ClipCell(cell, ctx.m_ofsX, ctx.m_ofsY, mask.m_width, mask.m_height);
    uint64_t sum = 0;
    for (int32_t y = part.y; y < part.y + part.h; ++y)
        for (int32_t x = part.x; x < part.x + part.w; ++x)
            sum += mask.GetPixel(x + ctx.m_ofsX, y + ctx.m_ofsY).m_v;
    // Divides by the full cell area, so pixels beyond the mask count as 0. A 10 x 10 cell with 50
    // pixels at value 1 gives 50 / 100 = 0 and is left unpainted.
    return sum / static_cast<uint64_t>(cell.m_w * cell.m_h);
}

template <class TTiled>
void MosaicCell(const TFilterContext& ctx, const TTiled& src, TTiled& dst, const TCell& cell, bool wholeCell)
{
    typedef typename TTiled::TPixel TPixel;
    const TRect inside = ClipCell(cell, 0, 0, src.m_width, src.m_height);
    TCellSums sums;
    for (int32_t y = inside.y; y < inside.y + inside.h; ++y)
        for (int32_t x = inside.x; x < inside.x + inside.w; ++x) {
            ++sums.m_n;
            AddPixel(sums, src.GetPixel(x, y));
        }
    // A cell wholly outside the source has no pixels; leaving here keeps GetCellValue from
    // dividing by zero.
    if (sums.m_n == 0)
        return;
    TPixel value;
    GetCellValue(sums, value);
    const bool perPixel = ctx.m_mask != nullptr && !wholeCell;
    if (ctx.m_mask != nullptr && wholeCell && GetCellSelection(ctx, cell) == 0)
        return;
    const TRect target = ClipCell(cell, 0, 0, dst.m_width, dst.m_height);
    for (int32_t y = target.y; y < target.y + target.h; ++y)
        for (int32_t x = target.x; x < target.x + target.w; ++x) {
            // Without a mask, or once a whole cell has passed its selection test, pixels count as
            // fully selected and get the plain average.
            const uint32_t m = perPixel ? ctx.m_mask->GetPixel(x + ctx.m_ofsX, y + ctx.m_ofsY).m_v : 255;
            if (m == 255)
                dst.SetPixel(x, y, value);
            else if (m != 0)
                dst.SetPixel(x, y, MixSelection(value, src.GetPixel(x, y), m));
        }
}

template <class TTiled>
bool MosaicOf(const TFilterContext& ctx, const TTiled& src, TTiled& dst, int32_t cw, int32_t ch, bool wholeCell)
{
    if (cw < 1 || ch < 1)
        return true;
    const TRect& r = ctx.m_rect;
    // Rounds the start down to the grid: r.x 25 with cells 10 wide starts at 20. A negative start
    // rounds towards 0 instead, which loses nothing because the image begins at 0.
    const int64_t x0 = static_cast<int64_t>(cw) * (r.x / cw);
    const int64_t y0 = static_cast<int64_t>(ch) * (r.y / ch);
    const int64_t right = static_cast<int64_t>(r.x) + r.w;
    const int64_t end = static_cast<int64_t>(r.y) + r.h + ch;
    for (int64_t top = y0; top < end; top += ch) {
        // The exit test comes after the cell, so a column starting at or past the right edge is
        // still processed: x 0, width 20 and cells of 10 give origins 0, 10 and 20. The rows run
        // one cell further in the same way. Cells are clipped to the image, not to the rectangle.
        for (int64_t left = x0;; left += cw) {
            MosaicCell(ctx, src, dst, TCell{left, top, cw, ch}, wholeCell);
            if (left >= right)
                break;
        }
        // Clamped before narrowing, since top and end may exceed the 32-bit range with huge cells.
        SetProgressRange(ctx.m_progress, static_cast<int32_t>(std::min<int64_t>(top, INT32_MAX)),
                         static_cast<int32_t>(y0), static_cast<int32_t>(std::min<int64_t>(end, INT32_MAX)));
    }
    return true;
}

} // namespace

bool FilterMosaic64(const TFilterContext& ctx, const CImageTile64& src, CImageTile64& dst, int32_t cellW,
                    int32_t cellH, bool wholeCell)
{
    return MosaicOf(ctx, src, dst, cellW, cellH, wholeCell);
}

bool FilterMosaic32(const TFilterContext& ctx, const CImageTile32& src, CImageTile32& dst, int32_t cellW,
                    int32_t cellH, bool wholeCell)
{
    return MosaicOf(ctx, src, dst, cellW, cellH, wholeCell);
}

bool FilterMosaic16(const TFilterContext& ctx, const CImageTile16& src, CImageTile16& dst, int32_t cellW,
                    int32_t cellH, bool wholeCell)
{
    return MosaicOf(ctx, src, dst, cellW, cellH, wholeCell);
}

bool FilterMosaic8(const TFilterContext& ctx, const CImageTile8& src, CImageTile8& dst, int32_t cellW,
                   int32_t cellH, bool wholeCell)
{
    return MosaicOf(ctx, src, dst, cellW, cellH, wholeCell);
}

} // namespace vask
