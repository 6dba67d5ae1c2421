/*
 * Turns each pixel of the touched tiles into an index into a colour table and blends that entry
 * into the image. FillGradientTable derives the geometry once, gathers one item per tile on the
 * calling thread and hands the items to the parallel-for. The items share the table, mask, shape
 * and geometry for reading, and each writes to its own tile. An index comes from the shape's raw
 * position, which is then spread into the table's range. With anti-aliasing, the entries at a
 * pixel's four corners decide whether one entry will do or the pixel is supersampled.
 */
#include "_manga/edit/gradient_table_fill.h"

#include "_manga/core/maths.h"
#include "_manga/brush/work_list.h"
#include "_manga/edit/gradation_fill.h"
#include "_manga/image/gradient_render.h"
#include "_manga/image/image_tile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace vask {

namespace {

const int32_t kTableTile = 128;
// A full turn in radians, 2 pi.
const double kConicTurn = 6.283185307179586;
const int32_t kSupersample = 10;
// Compared with raw channel values at either depth, so for 16-bit channels it is a far finer limit
// than for 8-bit ones, and those tables supersample sooner.
const uint32_t kNearlyEqualSum = 16;

// The channels of a table entry: four of kBits bits, alpha the highest.
template <class TEntry>
struct TEntryChannels {
    // A quarter of the entry's bits: 4 bytes give 8 bits per channel, 8 bytes give 16.
    static constexpr int kBits = sizeof(TEntry) * 2;
    static constexpr TEntry kMask = (TEntry(1) << kBits) - 1;
    static uint32_t Get(TEntry e, int c) { return static_cast<uint32_t>((e >> (c * kBits)) & kMask); }
    static uint32_t Alpha(TEntry e) { return Get(e, 3); }
};

// Measures the other three corners against corner 0, because that is the entry the caller then
// uses. A channel of 100 against 104, 106 and 106 sums to 4 + 6 + 6 = 16 and passes; one more step
// in any of them fails.
template <class TEntry>
bool TableCornersNearlyEqual(const TEntry (&corner)[4])
{
    typedef TEntryChannels<TEntry> C;
    for (int c = 0; c < 4; ++c) {
        // Signed and wide, so that the difference can go below zero before its absolute value is
        // taken.
        const int64_t first = C::Get(corner[0], c);
        uint32_t sum = 0;
        for (int k = 1; k < 4; ++k)
            sum += static_cast<uint32_t>(std::llabs(first - static_cast<int64_t>(C::Get(corner[k], c))));
        if (sum > kNearlyEqualSum)
            return false;
    }
    return true;
}

// The alpha-weighted mean of 10 x 10 samples of the pixel at (x, y).
template <class TEntry>
TEntry SupersampleTable(const TGradationShape& param, const TGradationGeometry& geometry,
                        const std::vector<TEntry>& table, int32_t x, int32_t y)
{
    typedef TEntryChannels<TEntry> C;
    uint64_t alphaSum = 0;
    // 64 bits are needed: 100 samples of 65535 x 65535 far exceed 32 bits.
    uint64_t weighted[3] = {0, 0, 0};
    for (int32_t i = 0; i < kSupersample; ++i) {
        for (int32_t j = 0; j < kSupersample; ++j) {
            // The samples run from the top-left corner to 0.9 of a pixel right and down, so they
            // stay within the pixel.
            const TEntry e = table[GetGradientTableIndex(param, geometry, x + j * 0.1, y + i * 0.1)];
            const uint64_t alpha = C::Alpha(e);
            alphaSum += alpha;
            for (int c = 0; c < 3; ++c)
                weighted[c] += alpha * C::Get(e, c);
        }
    }
    // Also guards the divisions by alphaSum below.
    if (alphaSum == 0)
        return 0;
    // Alpha is averaged over all 100 samples, but colour over the alpha sum, so transparent
    // entries do not darken the edge. With 50 samples of red 255 at alpha 255 and 50 transparent,
    // alpha is 12750 / 100 = 127 and red stays 255. The cast comes before the shift because a
    // 16-bit alpha moves up by 48 bits.
    TEntry out = static_cast<TEntry>(alphaSum / (kSupersample * kSupersample)) << (3 * C::kBits);
    for (int c = 0; c < 3; ++c)
        out |= static_cast<TEntry>(weighted[c] / alphaSum) << (c * C::kBits);
    return out;
}

// The anti-aliased colour from the table indices of the pixel's four corners
// ((x, y), (x + 1, y), (x, y + 1), (x + 1, y + 1)).
template <class TEntry>
TEntry SampleFromCorners(const TGradationShape& param, const TGradationGeometry& geometry,
                         const std::vector<TEntry>& table, const int32_t (&index)[4], int32_t x, int32_t y)
{
    const TEntry corner[4] = {table[index[0]], table[index[1]], table[index[2]], table[index[3]]};
    if (corner[0] == corner[1] && corner[0] == corner[2] && corner[0] == corner[3])
        return corner[0];
    if (TableCornersNearlyEqual(corner))
        return corner[0];
    // Costs 100 further index computations, hence the two cheaper tests first.
    return SupersampleTable(param, geometry, table, x, y);
}

template <class TEntry>
TEntry SampleAA(const TGradationShape& param, const TGradationGeometry& geometry, const std::vector<TEntry>& table,
                int32_t x, int32_t y)
{
    // The order is top left, top right, bottom left, bottom right, the same as PaintTableTileAA
    // builds from its corner rows.
    const int32_t index[4] = {GetGradientTableIndex(param, geometry, x, y),
                              GetGradientTableIndex(param, geometry, x + 1.0, y),
                              GetGradientTableIndex(param, geometry, x, y + 1.0),
                              GetGradientTableIndex(param, geometry, x + 1.0, y + 1.0)};
    return SampleFromCorners(param, geometry, table, index, x, y);
}

// ---- writes ----

TPixel32 TableEntryPixel(uint32_t e) { return TPixel32{e}; }

TPixel64 TableEntryPixel(uint64_t e)
{
    return TPixel64{static_cast<uint16_t>(e), static_cast<uint16_t>(e >> 16), static_cast<uint16_t>(e >> 32),
                    static_cast<uint16_t>(e >> 48)};
}

// Here x and y count from the tile's corner, not the image's. The opacity is the channel maximum,
// 255 or 65535, since the mask has already been reduced to yes or no.
template <class TImage, class TEntry>
void WriteTableEntry(TImage& tile, bool protect, int32_t x, int32_t y, TEntry e)
{
    const uint32_t full = TEntryChannels<TEntry>::kMask;
    if (protect)
        tile.BlendPixelOpaque(x, y, TableEntryPixel(e), full);
    else
        tile.BlendPixel(x, y, TableEntryPixel(e), full);
}

// ---- work items ----

template <class TTile, class TEntry>
struct TTableItem {
    // Image position of the tile's top-left pixel: added to the loop counters for the geometry and
    // the mask, left out for writes into the tile.
    int32_t m_x;
    int32_t m_y;
    typename TTile::TImageType* m_tile;
    const CImageTile8* m_mask;
    int32_t m_maskX;
    int32_t m_maskY;
    // Shared by the items and not owned. The geometry is a local of FillGradientTable, so no item
    // may be used after that call returns.
    const std::vector<TEntry>* m_table;
    const TGradationShape* m_param;
    const TGradationGeometry* m_geometry;
};

// Takes image coordinates, not tile ones.
template <class TTile, class TEntry>
bool IsTableSelected(const TTableItem<TTile, TEntry>& item, int32_t x, int32_t y)
{
    return item.m_mask == nullptr || item.m_mask->GetPixel(x + item.m_maskX, y + item.m_maskY).m_v != 0;
}

// The table indices of the 129 pixel corners of row y of the item's tile.
template <class TTile, class TEntry>
void TableCornerRow(const TTableItem<TTile, TEntry>& item, int32_t y, int32_t (&row)[kTableTile + 1])
{
    for (int32_t j = 0; j <= kTableTile; ++j)
        row[j] = GetGradientTableIndex(*item.m_param, *item.m_geometry, item.m_x + j, y);
}

// Each corner index is computed once and shared by the four pixels that
// meet there.
template <class TTile, class TEntry>
void PaintTableTileAA(const TTableItem<TTile, TEntry>& item)
{
    int32_t rows[2][kTableTile + 1];
    TableCornerRow(item, item.m_y, rows[0]);
    for (int32_t i = 0; i < kTableTile; ++i) {
        const int32_t y = item.m_y + i;
        // The two buffers swap roles on each row: the bottom corners of row i are the top corners
        // of row i + 1. A tile thus needs 129 x 129 = 16641 index computations instead of 4 x
        // 16384 = 65536.
        int32_t(&top)[kTableTile + 1] = rows[i & 1];
        int32_t(&bottom)[kTableTile + 1] = rows[(i + 1) & 1];
        // Runs before the mask is looked at, because the next row needs these corners even if this
        // whole row is unselected.
        TableCornerRow(item, y + 1, bottom);
        for (int32_t j = 0; j < kTableTile; ++j) {
            const int32_t x = item.m_x + j;
            if (!IsTableSelected(item, x, y))
                continue;
            const int32_t index[4] = {top[j], top[j + 1], bottom[j], bottom[j + 1]};
            WriteTableEntry(*item.m_tile, item.m_param->protectAlpha, j, i,
                       SampleFromCorners(*item.m_param, *item.m_geometry, *item.m_table, index, x, y));
        }
    }
}

// The work rectangle is not consulted here; it merely chose the tiles, and within a tile the mask
// is the one limit.
template <class TTile, class TEntry>
void PaintTableTile(TTableItem<TTile, TEntry>& item)
{
    if (item.m_param->antiAlias) {
        PaintTableTileAA(item);
        return;
    }
    for (int32_t i = 0; i < kTableTile; ++i) {
        const int32_t y = item.m_y + i;
        for (int32_t j = 0; j < kTableTile; ++j) {
            const int32_t x = item.m_x + j;
            if (IsTableSelected(item, x, y))
                WriteTableEntry(*item.m_tile, item.m_param->protectAlpha, j, i,
                           (*item.m_table)[GetGradientTableIndex(*item.m_param, *item.m_geometry, x, y)]);
        }
    }
}

// The raw table position of a point by the shape.
double RawTablePosition(const TGradationShape& param, const TGradationGeometry& g, double x, double y)
{
    switch (param.type) {
    case GRADIENT_LINEAR:
        // Not clamped here. From (0, 0) to (100, 0), x = 50 gives t = 0.5 and 32767.5, and x = 150
        // gives 98302.5, which the spread brings back into the table.
        return (x * g.m00 + y * g.m01 + g.m02) * 65535;
    case GRADIENT_CIRCULAR: {
        const double d2 = (x - g.x0) * (x - g.x0) + (y - g.y0) * (y - g.y0);
        return d2 == 0 ? 0 : std::sqrt(d2) * 65535 / g.length;
    }
    case GRADIENT_ANGULAR: {
        // The difference of two directions can fall outside one turn. A point at 30 degrees with
        // the end point at 90 gives -60, wrapped to 300, and so 54612.5.
        double phi = Atan2(y - g.y0, x - g.x0) - g.angle;
        if (phi < 0)
            phi += kConicTurn;
        // Adding a turn to a tiny negative angle can round to exactly a full turn, which belongs
        // at 0.
        if (phi >= kConicTurn)
            phi -= kConicTurn;
        return phi * 65535 / kConicTurn;
    }
    default:
        return 0;
    }
}

} // namespace

bool TGradationGeometry::Init(const TGradationShape& param)
{
    x0 = param.x0;
    y0 = param.y0;
    x1 = param.x1;
    y1 = param.y1;
    angle = Atan2(y1 - y0, x1 - x0);
    lengthSq = (x0 - x1) * (x0 - x1) + (y0 - y1) * (y0 - y1);
    // Just an exact zero is refused; points half a pixel apart give length 0.5 and invLength 2. On
    // failure the length and the matrix row are not set, so the geometry must not be used.
    if (lengthSq == 0)
        return false;
    length = std::sqrt(lengthSq);
    invLength = 1 / length;
    // The first row is enough, since a linear gradation depends on the position along the axis and
    // not across it.
    const TMatrix2D m = MakeGradationMatrix(x0, y0, angle, invLength);
    m00 = m.m[0][0];
    m01 = m.m[0][1];
    m02 = m.m[0][2];
    return true;
}

int32_t GetGradientTableIndex(const TGradationShape& param, const TGradationGeometry& geometry, double x, double y)
{
    // Held off INT32_MIN so that the reflection's absolute value exists.
    const int32_t raw = std::max(TruncToInt32(RawTablePosition(param, geometry, x, y)),
                                 -std::numeric_limits<int32_t>::max());
    // The integer argument picks the raw-position overload, whose 0..65535 result lets callers
    // index the table without a bounds test.
    return GetGradientTableIndex(raw, param.spread);
}

// For single pixels: the four corners are computed afresh, with none of the sharing the tile
// painter has.
uint32_t SampleGradientTableAA32(const TGradationShape& param, const TGradationGeometry& geometry,
                                 const std::vector<uint32_t>& table, int32_t x, int32_t y)
{
    return SampleAA(param, geometry, table, x, y);
}

uint64_t SampleGradientTableAA64(const TGradationShape& param, const TGradationGeometry& geometry,
                                 const std::vector<uint64_t>& table, int32_t x, int32_t y)
{
    return SampleAA(param, geometry, table, x, y);
}

template <class TTile, class TEntry>
bool FillGradientTable(TTile& target, const CImageTile8* mask, const TRect& rect, int32_t maskX, int32_t maskY,
                       const TGradationShape& param, std::vector<TEntry>& table, TProgressFunc progress)
{
    TGradationGeometry geometry;
    // Comes before any tile is fetched, so that a refusal leaves the target untouched.
    if (!geometry.Init(param))
        return false;
    TRect cells = rect;
    cells.ToCells(kTableTile);
    std::vector<TTableItem<TTile, TEntry>> items;
    // Cut to the tile grid, so a rectangle wholly outside the image yields no items and still
    // returns true. A rectangle from x = 100, 200 wide, touches columns 0 to 2.
    for (int32_t row = std::max(cells.y, 0); row < std::min(cells.y + cells.h, target.m_tilesY); ++row) {
        for (int32_t col = std::max(cells.x, 0); col < std::min(cells.x + cells.w, target.m_tilesX); ++col) {
            if (typename TTile::TImageType* tile = target.GetTileForWrite(col, row))
                items.push_back(TTableItem<TTile, TEntry>{col * kTableTile, row * kTableTile, tile, mask, maskX, maskY,
                                                          &table, &param, &geometry});
        }
    }
    // Must be done before the workers start, as growing may move the entries. The items point to
    // the vector itself, so building them earlier does no harm. The caller's table keeps the new
    // size.
    if (table.size() < static_cast<size_t>(kGradientTableSize))
        table.resize(static_cast<size_t>(kGradientTableSize), 0);
    ParallelForItems<TTableItem<TTile, TEntry>, PaintTableTile<TTile, TEntry>>(items, 0, progress);
    return true;
}

// The template body is in this source file, so other sources can link just to the instances named
// here.
template bool FillGradientTable<CImageTile32, uint32_t>(CImageTile32&, const CImageTile8*, const TRect&, int32_t,
                                                        int32_t, const TGradationShape&, std::vector<uint32_t>&,
                                                        TProgressFunc);
template bool FillGradientTable<CImageTile64, uint64_t>(CImageTile64&, const CImageTile8*, const TRect&, int32_t,
                                                        int32_t, const TGradationShape&, std::vector<uint64_t>&,
                                                        TProgressFunc);

} // namespace vask
