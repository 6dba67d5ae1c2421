#include "_manga/brush/blt_tiles.h"

#include "_manga/core/maths.h"
#include "_manga/image/image_tile_format.h"

namespace vask {

namespace {

// The span painter pair of one (destination, source) pair.
template <class TDst, class TSrc>
struct TTilePainter;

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
    };

VASK_BLT_TILES_PAIRS(VASK_BLT_TILES_PAINTER)

#undef VASK_BLT_TILES_PAINTER

template <class TTiled>
typename TTiled::TRow* TileRow(typename TTiled::TImageType& tile, int32_t y)
{
    return reinterpret_cast<typename TTiled::TRow*>(tile.m_pixels + static_cast<size_t>(y) * tile.m_stride);
}

template <class TTiled>
const typename TTiled::TRow* TileRow(const typename TTiled::TImageType& tile, int32_t y)
{
    return reinterpret_cast<const typename TTiled::TRow*>(tile.m_pixels + static_cast<size_t>(y) * tile.m_stride);
}

// The destination tile (col, row) ready for writing with its revision counted
// once; null outside the grid or when it cannot be created.
template <class TDst>
typename TDst::TImageType* GetDestTile(TDst& dst, int32_t col, int32_t row)
{
    if (static_cast<uint32_t>(col) >= static_cast<uint32_t>(dst.m_tilesX) ||
        static_cast<uint32_t>(row) >= static_cast<uint32_t>(dst.m_tilesY))
        return nullptr;
    const int32_t n = col + row * dst.m_tilesX;
    typename TDst::TImageType* tile = dst.m_tiles[n];
    if (tile == nullptr)
        return dst.GetTileForWrite(col, row);
    dst.TouchTile(n);
    return tile;
}

// The source tile (col, row) or null, with its uniform value (the default
// value outside the grid).
template <class TSrc>
const typename TSrc::TImageType* GetSourceTile(const TSrc& src, int32_t col, int32_t row,
                                               typename TSrc::TPixel& value)
{
    value = src.m_default;
    if (static_cast<uint32_t>(col) >= static_cast<uint32_t>(src.m_tilesX) ||
        static_cast<uint32_t>(row) >= static_cast<uint32_t>(src.m_tilesY))
        return nullptr;
    const int32_t n = col + row * src.m_tilesX;
    value = src.m_uniform[n];
    return src.m_tiles[n];
}

// Paints the local rectangle of one source tile into its destination tile.
template <class TDst, class TSrc>
void PaintTile(TBltContext<TDst>& ctx, typename TTilePainter<TDst, TSrc>::TFunc painter,
               typename TDst::TImageType& dstTile, const typename TSrc::TImageType* srcTile,
               typename TSrc::TPixel value, int32_t originX, int32_t originY, const TRect& local)
{
    typedef typename TSrc::TPixel TSrcPixel;
    TSrcPixel uniformRow[CImageTile8::kTileSize];
    if (srcTile == nullptr) {
        for (TSrcPixel& pixel : uniformRow)
            pixel = value;
    }
    for (int32_t y = local.y; y < local.y + local.h; ++y) {
        const TSrcPixel* srcRow = srcTile != nullptr ? TileRow<TSrc>(*srcTile, y) : uniformRow;
        ctx.m_spanX = originX + local.x;
        ctx.m_spanY = originY + y;
        TTilePainter<TDst, TSrc>::Call(ctx, painter, srcRow, local.x, TileRow<TDst>(dstTile, y), local.x, local.w);
    }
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
    const int32_t shiftX = dx / size;
    const int32_t shiftY = dy / size;
    const bool skip = CanSkipEmptySource(ctx.m_op);
    const typename TTilePainter<TDst, TSrc>::TFunc painter = TTilePainter<TDst, TSrc>::Get(ctx);
    for (int32_t ty = cells.y; ty < cells.y + cells.h; ++ty) {
        for (int32_t tx = cells.x; tx < cells.x + cells.w; ++tx) {
            TRect local = GetIntersectRect(TRect(tx * size, ty * size, size, size), srcRect);
            if (local.w <= 0 || local.h <= 0)
                continue;
            local.Offset(-tx * size, -ty * size);
            typename TSrc::TPixel value;
            const TSrcImage* srcTile = GetSourceTile(src, tx, ty, value);
            const bool wholeTile = local.w == size && local.h == size;
            if (srcTile == nullptr && skip && wholeTile && TTileFormat<TSrcImage>::Bits(value) == 0)
                continue;
            typename TDst::TImageType* dstTile = GetDestTile(dst, tx + shiftX, ty + shiftY);
            if (dstTile == nullptr)
                continue;
            PaintTile<TDst, TSrc>(ctx, painter, *dstTile, srcTile, value, tx * size, ty * size, local);
        }
    }
    return true;
}

template <class TDst, class TSrc>
bool BltTileAlignedMT(TBltContext<TDst>& ctx, TDst& dst, int32_t dx, int32_t dy, const TSrc& src,
                      const TRect& srcRect)
{
    return BltTiles(ctx, dst, dx, dy, src, srcRect);
}

#define VASK_BLT_TILES_DEFINE(D, S, NAME)                                                                      \
    template bool BltTiles<D, S>(TBltContext<D>&, D&, int32_t, int32_t, const S&, const TRect&);              \
    template bool BltTileAlignedMT<D, S>(TBltContext<D>&, D&, int32_t, int32_t, const S&, const TRect&);

VASK_BLT_TILES_PAIRS(VASK_BLT_TILES_DEFINE)

} // namespace vask
