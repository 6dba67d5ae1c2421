/*
 * Composites one tile grid onto another through span painters chosen by pixel format pair, so the
 * tile walks and row loops are written once as templates. The serial walk paints each cell as it
 * reaches it and moves the caller's span position along. The parallel walk first runs on the
 * calling thread, where destination tiles are created or filled, and then hands the remaining
 * cells to tasks, no two of which share a destination tile. Both forms end in PaintTile, which
 * also turns an absent source tile into a repeated row of its uniform value.
 */
#include "_manga/brush/blt_tiles.h"

#include "_manga/brush/work_list.h"
#include "_manga/core/maths.h"
#include "_manga/brush/coverage_blt_jobs.h"
#include "_manga/image/image_tile_format.h"

#include <cstddef>
#include <vector>

namespace vask {

namespace {

// The span painter pair of one (destination, source) pair, and its
// one-pixel painter applied to a uniform destination value.
template <class TDst, class TSrc>
struct TTilePainter;

// Token pasting picks the functions: 8To1 yields GetSpanFunc8To1, CallSpanFunc8To1 and
// PaintPixel8To1. The macro must be expanded after the PaintUniformPixel overloads, because a full
// specialization is ordinary code and finds only names declared before it.
#define VASK_BLT_TILES_PAINTER(D, S, NAME)                                                                     \
    template <>                                                                                                \
    struct TTilePainter<D, S> {                                                                                \
        typedef TSpanFunc##NAME TFunc;                                                                         \
        static TFunc Get(const TBltContext<D>& ctx) { return GetSpanFunc##NAME(ctx); }                        \
        static void Call(const TBltContext<D>& ctx, TFunc painter, const S::TRow* srcRow, int32_t srcX,       \
                         D::TRow* dstRow, int32_t dstX, int32_t count)                                         \
        {                                                                                                      \
            CallSpanFunc##NAME(ctx, painter, srcRow, srcX, dstRow, dstX, count);                               \
        }                                                                                                      \
        static D::TPixel PaintUniform(const TBltContext<D>& ctx, D::TPixel dst, const S::TPixel& src)         \
        {                                                                                                      \
            return PaintUniformPixel(ctx, dst, src, PaintPixel##NAME);                                         \
        }                                                                                                      \
    };

// Lends the painter two single pixels as one-element rows. dst is a copy, so the value stored in
// the grid changes only when the caller writes the result back. A TPixel1 destination cannot match
// here, since its painter works on uint8_t, and takes the overload below.
template <class TContext, class TPixel, class TSrcPixel>
TPixel PaintUniformPixel(const TContext& ctx, TPixel dst, const TSrcPixel& src,
                         TPixel (*paint)(const TContext&, const TPixel*, const TSrcPixel*))
{
    return paint(ctx, &dst, &src);
}

// 1-bit values travel as bit 0 of one byte.
template <class TSrcPixel>
TPixel1 PaintUniformPixel(const TPaintContext1& ctx, TPixel1 dst, const TSrcPixel& src,
                          uint8_t (*paint)(const TPaintContext1&, const uint8_t*, const TSrcPixel*))
{
    const uint8_t byte = dst.m_v & 1;
    return TPixel1{static_cast<uint8_t>(paint(ctx, &byte, &src) & 1)};
}

VASK_BLT_TILES_PAIRS(VASK_BLT_TILES_PAINTER)

#undef VASK_BLT_TILES_PAINTER

template <class TTiled>
typename TTiled::TRow* TileRow(typename TTiled::TImageType& tile, int32_t y)
{
    // y counts rows from the top of the tile and must not be negative, since the cast would turn
    // it into a huge offset.
    return reinterpret_cast<typename TTiled::TRow*>(tile.m_pixels + static_cast<size_t>(y) * tile.m_stride);
}

template <class TTiled>
const typename TTiled::TRow* TileRow(const typename TTiled::TImageType& tile, int32_t y)
{
    return reinterpret_cast<const typename TTiled::TRow*>(tile.m_pixels + static_cast<size_t>(y) * tile.m_stride);
}

// The source tile (col, row) or null, with its uniform value (the default
// value outside the grid).
template <class TSrc>
const typename TSrc::TImageType* GetSourceTile(const TSrc& src, int32_t col, int32_t row,
                                               typename TSrc::TPixel& value)
{
    value = src.m_default;
    // The unsigned cast folds two tests into one: column -1 becomes 4294967295 and fails the same
    // comparison as a column past the right edge.
    if (static_cast<uint32_t>(col) >= static_cast<uint32_t>(src.m_tilesX) ||
        static_cast<uint32_t>(row) >= static_cast<uint32_t>(src.m_tilesY))
        return nullptr;
    // Row-major index: column 2 of row 3 in a grid 10 tiles wide is entry 32.
    const int32_t n = col + row * src.m_tilesX;
    // Also set when the tile exists, but callers use it only when the returned tile is null.
    value = src.m_uniform[n];
    return src.m_tiles[n];
}

// Paints the local rectangle into its destination tile, row by row, from the
// source rows srcStride bytes apart from srcRow (the source row of local.y).
template <class TDst, class TSrc>
void PaintTileRows(TBltContext<TDst>& ctx, typename TTilePainter<TDst, TSrc>::TFunc painter,
                   typename TDst::TImageType& dstTile, const typename TSrc::TRow* srcRow, ptrdiff_t srcStride,
                   int32_t originX, int32_t originY, const TRect& local)
{
    for (int32_t y = local.y; y < local.y + local.h; ++y) {
        ctx.m_spanX = originX + local.x;
        ctx.m_spanY = originY + y;
        // Both rows start at local.x because the grids differ by whole tiles, so a pixel has the
        // same column in its source and destination tile.
        TTilePainter<TDst, TSrc>::Call(ctx, painter, srcRow, local.x, TileRow<TDst>(dstTile, y), local.x, local.w);
        srcRow = NextRow(srcRow, srcStride);
    }
}

// The stroke's area onto a 32-bit layer: the whole rectangle in one call,
// the span position left where the last row leaves it.
template <>
void PaintTileRows<CImageTile32, CImageTile64>(TBltContext<CImageTile32>& ctx, TSpanFunc64To32 painter,
                                               CImage32& dstTile, const TPixel64* srcRow, ptrdiff_t srcStride,
                                               int32_t originX, int32_t originY, const TRect& local)
{
    // Without this return, an empty rectangle would leave the span position one row above its
    // start.
    if (local.h <= 0)
        return;
    ctx.m_spanX = originX + local.x;
    ctx.m_spanY = originY + local.y;
    // This painter takes no start column, so both row pointers are advanced by local.x here.
    PaintSpanRows64To32(ctx, painter, srcRow + local.x, srcStride, TileRow<CImageTile32>(dstTile, local.y) + local.x,
                        dstTile.m_stride, local.w, local.h);
    // For an origin of 256 and a full tile of 128 rows this leaves 383, the same row the general
    // version ends on.
    ctx.m_spanY = originY + local.y + local.h - 1;
}

// Paints the local rectangle of one source tile into its destination tile;
// an absent source tile paints a row of its uniform value, set up only then.
template <class TDst, class TSrc>
void PaintTile(TBltContext<TDst>& ctx, typename TTilePainter<TDst, TSrc>::TFunc painter,
               typename TDst::TImageType& dstTile, const typename TSrc::TImageType* srcTile,
               typename TSrc::TPixel value, int32_t originX, int32_t originY, const TRect& local)
{
    typedef typename TSrc::TPixel TSrcPixel;
    if (srcTile != nullptr) {
        PaintTileRows<TDst, TSrc>(ctx, painter, dstTile, TileRow<TSrc>(*srcTile, local.y), srcTile->m_stride,
                                  originX, originY, local);
        return;
    }
    // One tile width is enough for any local rectangle, and the whole row is filled because
    // painting may start at any column.
    TSrcPixel uniformRow[CImageTile8::kTileSize];
    for (TSrcPixel& pixel : uniformRow)
        pixel = value;
    // A source stride of 0 makes every destination row read this same row again.
    PaintTileRows<TDst, TSrc>(ctx, painter, dstTile, uniformRow, 0, originX, originY, local);
}

} // namespace

template <class TDst, class TSrc>
bool BltTiles(TBltContext<TDst>& ctx, TDst& dst, int32_t dx, int32_t dy, const TSrc& src, const TRect& srcRect)
{
    typedef typename TSrc::TImageType TSrcImage;
    const int32_t size = TSrc::kTileSize;
    if (!IsTileAligned(dx, dy))
        return false;
    if (srcRect.w <= 0 || srcRect.h <= 0)
        return true;
    TRect cells = srcRect;
    cells.ToCells(size);
    // The alignment test above makes these divisions exact, for negative offsets too: -256 / 128
    // is -2.
    const int32_t shiftX = dx / size;
    const int32_t shiftY = dy / size;
    const bool skip = CanSkipEmptySource(ctx.m_op);
    const typename TTilePainter<TDst, TSrc>::TFunc painter = TTilePainter<TDst, TSrc>::Get(ctx);
    for (int32_t ty = cells.y; ty < cells.y + cells.h; ++ty) {
        for (int32_t tx = cells.x; tx < cells.x + cells.w; ++tx) {
            // For a rectangle covering x 100 to 200, cell 1 intersects at 128 to 200, and the
            // offset below turns that into tile columns 0 to 72.
            TRect local = GetIntersectRect(TRect(tx * size, ty * size, size, size), srcRect);
            if (local.w <= 0 || local.h <= 0)
                continue;
            local.Offset(-tx * size, -ty * size);
            typename TSrc::TPixel value;
            const TSrcImage* srcTile = GetSourceTile(src, tx, ty, value);
            const bool wholeTile = local.w == size && local.h == size;
            // All four conditions are needed: a partly covered cell is still painted when its
            // source is empty, and may then create its destination tile.
            if (srcTile == nullptr && skip && wholeTile && TTileFormat<TSrcImage>::Bits(value) == 0)
                continue;
            typename TDst::TImageType* dstTile = GetDestTile(dst, tx + shiftX, ty + shiftY, local);
            if (dstTile == nullptr)
                continue;
            PaintTile<TDst, TSrc>(ctx, painter, *dstTile, srcTile, value, tx * size, ty * size, local);
        }
    }
    return true;
}

namespace {

// Rectangles of fewer cells go to the serial twin.
constexpr int32_t kParallelMinCells = 16;
// Work items per task of the parallel walk.
constexpr int32_t kItemsPerTask = 32;

// The parallel walk over the cells of an aligned call: settles what needs no
// pixel work and lists the rest.
template <class TDst, class TSrc>
class CTileAlignedWalk {
public:
    typedef TTileBltItem<TDst, TSrc> TItem;

    CTileAlignedWalk(const TBltContext<TDst>& ctx, TDst& dst, int32_t dx, int32_t dy, const TSrc& src,
                     const TRect& srcRect)
        : m_ctx(ctx), m_dst(dst), m_src(src), m_rect(srcRect), m_shiftX(dx / TDst::kTileSize),
          m_shiftY(dy / TDst::kTileSize), m_skipEmpty(CanSkipEmptySource(ctx.m_op))
    {
    }

    void WalkCell(int32_t col, int32_t row);
    std::vector<TItem>& GetItems() { return m_items; }

private:
    // The items store this context's address, so it must refer to the caller's object and outlive
    // the launch.
    const TBltContext<TDst>& m_ctx;
    TDst& m_dst;
    const TSrc& m_src;
    const TRect m_rect;
    const int32_t m_shiftX;
    const int32_t m_shiftY;
    const bool m_skipEmpty;
    // GetItems hands out this vector itself, so the walk must stay alive while the items are
    // painted.
    std::vector<TItem> m_items;
};

template <class TDst, class TSrc>
void CTileAlignedWalk<TDst, TSrc>::WalkCell(int32_t col, int32_t row)
{
    const int32_t size = TSrc::kTileSize;
    TItem item;
    item.m_ctx = &m_ctx;
    item.m_cell = TRect(col * size, row * size, size, size);
    item.m_clip = GetIntersectRect(item.m_cell, m_rect);
    item.m_clip.Offset(-col * size, -row * size);
    const bool full = item.m_clip.w == size && item.m_clip.h == size;
    item.m_srcTile = GetSourceTile(m_src, col, row, item.m_srcValue);
    const bool noSourceTile = item.m_srcTile == nullptr;
    if (full && m_skipEmpty && noSourceTile &&
        TTileFormat<typename TSrc::TImageType>::Bits(item.m_srcValue) == 0)
        return;
    const int32_t dstCol = col + m_shiftX;
    const int32_t dstRow = row + m_shiftY;
    if (static_cast<uint32_t>(dstCol) >= static_cast<uint32_t>(m_dst.m_tilesX) ||
        static_cast<uint32_t>(dstRow) >= static_cast<uint32_t>(m_dst.m_tilesY))
        return;
    const int32_t n = dstCol + dstRow * m_dst.m_tilesX;
    // With a uniform source over a uniform destination, one painted pixel stands for all 16384 of
    // the tile. That holds only if the result does not depend on position, hence the ban on
    // textures. A partly covered cell would leave two values in the tile, so it needs real pixels.
    if (m_dst.m_tiles[n] == nullptr && full && noSourceTile) {
        m_dst.FillTile(dstCol, dstRow,
                       TTilePainter<TDst, TSrc>::PaintUniform(m_ctx, m_dst.m_uniform[n], item.m_srcValue));
        return;
    }
    // Creating tiles here keeps changes to the grid on the calling thread; tasks only write
    // pixels. A null tile drops the cell.
    item.m_dstTile = GetDestTile(m_dst, dstCol, dstRow);
    if (item.m_dstTile != nullptr)
        m_items.push_back(item);
}

// The items of a walk on the work-list runner; coverage blits go through
// their batch launchers.
template <class TDst, class TSrc>
void LaunchTileBltItems(std::vector<TTileBltItem<TDst, TSrc>>& items, int tasks)
{
    ParallelForItems<TTileBltItem<TDst, TSrc>, PaintTileBltItem<TDst, TSrc>>(items, tasks);
}

// Not being templates, this overload and the two below win over the general one when the item type
// matches exactly.
void LaunchTileBltItems(std::vector<TCoverageBltJob<CImageTile32>>& items, int tasks)
{
    LaunchCoverageBltBatches32(items, tasks);
}

void LaunchTileBltItems(std::vector<TCoverageBltJob<CImageTile64>>& items, int tasks)
{
    LaunchCoverageBltBatches64(items, tasks);
}

void LaunchTileBltItems(std::vector<TCoverageBltJob<CImageTile8>>& items, int tasks)
{
    LaunchCoverageBltBatches8(items, tasks);
}

} // namespace

template <class TDst, class TSrc>
void PaintTileBltItem(TTileBltItem<TDst, TSrc>& item)
{
    // Painting writes the span position before its spans, so tasks sharing one context would
    // overwrite each other's.
    TBltContext<TDst> ctx = *item.m_ctx;
    const typename TTilePainter<TDst, TSrc>::TFunc painter = TTilePainter<TDst, TSrc>::Get(ctx);
    PaintTile<TDst, TSrc>(ctx, painter, *item.m_dstTile, item.m_srcTile, item.m_srcValue, item.m_cell.x,
                          item.m_cell.y, item.m_clip);
}

template <class TDst, class TSrc>
bool BltTileAlignedMT(const TBltContext<TDst>& ctx, TDst& dst, int32_t dx, int32_t dy, const TSrc& src,
                      const TRect& srcRect)
{
    if (!IsTileAligned(dx, dy))
        return false;
    TRect cells = srcRect;
    cells.ToCells(TSrc::kTileSize);
    // A 5 by 3 block is 15 cells and stays serial, while 4 by 4 goes parallel. The product is
    // taken in 64 bits so that a huge rectangle cannot overflow it.
    if (static_cast<int64_t>(cells.w) * cells.h < kParallelMinCells) {
        // BltTiles moves the span position, so it gets a copy and the caller's context stays
        // unchanged on this path too.
        TBltContext<TDst> serial = ctx;
        return BltTiles(serial, dst, dx, dy, src, srcRect);
    }
    CTileAlignedWalk<TDst, TSrc> walk(ctx, dst, dx, dy, src, srcRect);
    for (int32_t row = cells.y; row < cells.y + cells.h; ++row) {
        for (int32_t col = cells.x; col < cells.x + cells.w; ++col)
            walk.WalkCell(col, row);
    }
    std::vector<TTileBltItem<TDst, TSrc>>& items = walk.GetItems();
    const int tasks = GetWorkListTaskCount(items.size(), kItemsPerTask);
    // The items live in walk and point at ctx, so the launch must be finished with them before
    // this function returns.
    LaunchTileBltItems(items, tasks);
    return true;
}

// Emits the bodies that the header's extern template lines promise. A new format pair belongs in
// VASK_BLT_TILES_PAIRS, which also drives the painters and the pair trait.
#define VASK_BLT_TILES_DEFINE(D, S, NAME)                                                                      \
    template bool BltTiles<D, S>(TBltContext<D>&, D&, int32_t, int32_t, const S&, const TRect&);              \
    template bool BltTileAlignedMT<D, S>(const TBltContext<D>&, D&, int32_t, int32_t, const S&, const TRect&); \
    template void PaintTileBltItem<D, S>(TTileBltItem<D, S>&);

VASK_BLT_TILES_PAIRS(VASK_BLT_TILES_DEFINE)

} // namespace vask
