/*
 * Paints a rectangle of a plain image onto a tiled one, and resamples one band of a tip image. The
 * rectangle is clipped once and cut into one item per destination tile, each with its own copy of
 * the paint context. The serial form paints an item as soon as it is made; the parallel form first
 * gathers the items on the calling thread, where the tiles are fetched, and then shares them among
 * workers. PaintImageTile picks the span painter for the two pixel formats and limits the rows to
 * those the source has.
 */
#include "_manga/brush/dab_image_blit.h"

#include "_manga/brush/blt_tiles.h"
#include "_manga/brush/resample_band.h"
#include "_manga/brush/work_list.h"
#include "_manga/image/blit_clip.h"
#include "_manga/resample/transform_image_rows.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace vask {

namespace {

// The span painter pair of one (tile, source) pair.
template <class TDst, class TSrc>
struct TImagePainter;

// Rows rows from src and dstRow, each strides bytes on from the one before,
// the span position's row counted up from ctx's.
#define VASK_IMAGE_TILE_PAINTER(D, S, NAME)                                                                    \
    template <>                                                                                                \
    struct TImagePainter<D, S> {                                                                               \
        typedef TSpanFunc##NAME TFunc;                                                                         \
        static TFunc Get(const TPaintContext<D::TPixel>& ctx) { return GetSpanFunc##NAME(ctx); }              \
        static void CallRows(TPaintContext<D::TPixel>& ctx, TFunc painter, const S::TPixel* src,              \
                             ptrdiff_t srcStride, D::TRow* dstRow, ptrdiff_t dstStride, int32_t dstX,          \
                             int32_t count, int32_t rows)                                                      \
        {                                                                                                      \
            for (int32_t r = 0; r < rows; ++r, ++ctx.m_spanY) {                                                \
                CallSpanFunc##NAME(ctx, painter, src, 0, dstRow, dstX, count);                                 \
                src = NextRow(src, srcStride);                                                                 \
                dstRow = NextRow(dstRow, dstStride);                                                           \
            }                                                                                                  \
        }                                                                                                      \
    };

// 8 -> 64 (the colour stamps of dabs) in one call, which pays the normal
// painter's set-up once.
template <>
struct TImagePainter<CImage64, CImage8> {
    typedef TSpanFunc8To64 TFunc;
    static TFunc Get(const TPaintContext64& ctx) { return GetSpanFunc8To64(ctx); }
    static void CallRows(TPaintContext64& ctx, TFunc painter, const TPixel8* src, ptrdiff_t srcStride,
                         TPixel64* dstRow, ptrdiff_t dstStride, int32_t dstX, int32_t count, int32_t rows)
    {
        // This painter takes a pointer to the first pixel itself, so dstX is added here, while the
        // span painters of the macro get the row start and dstX apart.
        PaintSpanRows8To64(ctx, painter, src, srcStride, dstRow + dstX, dstStride, count, rows);
        ctx.m_spanY += rows;
    }
};

// The destination comes first in the arguments but last in the name. A pair that is not listed
// does not compile, because the general template has no body; 8 to 64 must stay out of the list,
// being specialised above.
VASK_IMAGE_TILE_PAINTER(CImage16, CImage8, 8To16)
VASK_IMAGE_TILE_PAINTER(CImage8, CImage8, 8To8)
VASK_IMAGE_TILE_PAINTER(CImage8, CImage32, 32To8)
VASK_IMAGE_TILE_PAINTER(CImage64, CImage32, 32To64)
VASK_IMAGE_TILE_PAINTER(CImage1, CImage8, 8To1)
VASK_IMAGE_TILE_PAINTER(CImage1, CImage32, 32To1)

#undef VASK_IMAGE_TILE_PAINTER

// Hands visit one item per destination tile the clipped rectangle reaches,
// row of tiles by row, each tile created or counted on the way; false when
// clipping leaves nothing.
template <class TDst, class TSrc, class TVisit>
bool ForEachImageTileItem(const TPaintContext<typename TDst::TPixel>& ctx, TDst& dst, int32_t x, int32_t y,
                          const TSrc& src, int32_t sx, int32_t sy, int32_t w, int32_t h, TVisit visit)
{
    TBltRect blt;
    blt.Set(sx, sy, w, h, x, y);
    // Clipping may change both corners and the size, so from here on blt is read and the
    // parameters are not.
    if (!ClipBltRect(src.m_width, src.m_height, dst.m_width, dst.m_height, blt))
        return false;
    const TRect area(blt.dx, blt.dy, blt.w, blt.h);
    const int32_t size = TDst::kTileSize;
    TRect cells = area;
    cells.ToCells(size);
    TImageTileBltItem<typename TDst::TImageType, TSrc> item;
    // One item serves the whole loop: these fields hold for the whole blit, and those set inside
    // the loop are renewed per tile. A visitor that keeps the item must copy it.
    item.m_ctx = ctx;
    item.m_width = blt.w;
    item.m_height = blt.h;
    item.m_dstX = blt.dx;
    item.m_dstY = blt.dy;
    item.m_src = &src;
    for (int32_t row = cells.y; row < cells.y + cells.h; ++row) {
        for (int32_t col = cells.x; col < cells.x + cells.w; ++col) {
            const int32_t tileX = col * size;
            const int32_t tileY = row * size;
            // Every tile of the range holds a part of the area.
            const int32_t left = std::max(tileX, area.x);
            const int32_t top = std::max(tileY, area.y);
            // With tiles of 256, an area 100 wide from x = 200 is split into parts 56 and 44 wide,
            // at local x 200 and 0.
            const TRect part(left, top, std::min(tileX + size, area.x + area.w) - left,
                             std::min(tileY + size, area.y + area.h) - top);
            const TRect local(part.x - tileX, part.y - tileY, part.w, part.h);
            typename TDst::TImageType* tile = GetDestTile(dst, col, row, local);
            // A tile that cannot be had is left out, and the blit goes on with the next one.
            if (tile == nullptr)
                continue;
            // The part lies as far from the area's corner in the source as in the destination; in
            // the example above the second part starts 56 columns further on.
            item.m_srcX = blt.sx + part.x - blt.dx;
            item.m_srcRow = blt.sy + part.y - blt.dy;
            item.m_tileX = tileX;
            item.m_tileY = tileY;
            item.m_tile = tile;
            item.m_rect = local;
            visit(item);
        }
    }
    // True says that clipping left an area, not that a tile was visited.
    return true;
}

// Row y of a tile (tiles hold their pixels plainly, rows m_stride bytes apart).
template <class TTile>
typename TTile::TRow* GetTileRow(TTile& tile, int32_t y)
{
    // The row is widened before the product, so that the byte offset is not worked out in 32 bits.
    return reinterpret_cast<typename TTile::TRow*>(tile.m_pixels + static_cast<ptrdiff_t>(y) * tile.m_stride);
}

} // namespace

template <class TDst, class TSrc>
void PaintImageTile(TImageTileBltItem<TDst, TSrc>& item)
{
    typedef TImagePainter<TDst, TSrc> TPainter;
    // Looked up once per tile, as the context's settings stay the same for all its rows.
    const typename TPainter::TFunc painter = TPainter::Get(item.m_ctx);
    const TRect& rect = item.m_rect;
    const TSrc& source = *item.m_src;
    // The item's column in source row 0 (null outside the source); rows lie
    // m_stride bytes apart.
    const uint8_t* column = reinterpret_cast<const uint8_t*>(source.PixelPtrConst(item.m_srcX, 0));
    // An empty item keeps its span position and source row; going on would set m_spanY to the row
    // above the tile part.
    if (rect.h <= 0)
        return;
    // The rows from first to end read source rows inside the source.
    const int32_t first = std::min(std::max(-item.m_srcRow, 0), rect.h);
    // With m_srcRow -3, a source 5 rows high and a part of 10 rows, first is 3 and end is 8: part
    // rows 3 to 7 read source rows 0 to 4, and the others are not painted.
    const int32_t end = std::min(std::max(source.m_height - item.m_srcRow, 0), rect.h);
    item.m_ctx.m_spanX = item.m_tileX + rect.x;
    // Only the left column is tested here. That all rect.w pixels of a row lie in the source is a
    // precondition, which the clipping in ForEachImageTileItem provides.
    if (column != nullptr && first < end) {
        item.m_ctx.m_spanY = item.m_tileY + rect.y + first;
        // m_srcRow + first is never negative here, so the address is always counted forward from
        // source row 0.
        const typename TSrc::TPixel* src = reinterpret_cast<const typename TSrc::TPixel*>(
            column + static_cast<ptrdiff_t>(item.m_srcRow + first) * source.m_stride);
        TPainter::CallRows(item.m_ctx, painter, src, source.m_stride, GetTileRow(*item.m_tile, rect.y + first),
                           item.m_tile->m_stride, rect.x, rect.w, end - first);
    }
    // The span position and source row where the last row leaves them.
    item.m_ctx.m_spanY = item.m_tileY + rect.y + rect.h - 1;
    // The item is used up by this: painting it a second time would read the source rows below its
    // own.
    item.m_srcRow += rect.h;
}

// The template's body is in this file alone, so other files can link only to the pairs named here,
// and each pair needs its TImagePainter above.
template void PaintImageTile<CImage16, CImage8>(TImageTileBltItem<CImage16, CImage8>&);
template void PaintImageTile<CImage64, CImage8>(TImageTileBltItem<CImage64, CImage8>&);
template void PaintImageTile<CImage8, CImage8>(TImageTileBltItem<CImage8, CImage8>&);
template void PaintImageTile<CImage8, CImage32>(TImageTileBltItem<CImage8, CImage32>&);
template void PaintImageTile<CImage64, CImage32>(TImageTileBltItem<CImage64, CImage32>&);
template void PaintImageTile<CImage1, CImage8>(TImageTileBltItem<CImage1, CImage8>&);
template void PaintImageTile<CImage1, CImage32>(TImageTileBltItem<CImage1, CImage32>&);

template <class TDst, class TSrc>
bool BltImageToTiles(TPaintContext<typename TDst::TPixel>& ctx, TDst& dst, int32_t x, int32_t y, const TSrc& src,
                     int32_t sx, int32_t sy, int32_t w, int32_t h)
{
    return ForEachImageTileItem(ctx, dst, x, y, src, sx, sy, w, h,
                                [&ctx](TImageTileBltItem<typename TDst::TImageType, TSrc>& item) {
                                    // The painter works on the item's context, so the span
                                    // position is copied back and the caller's context ends at the
                                    // last tile painted. Other changes to the item's context are
                                    // not handed back, and a blit clipped away leaves the caller's
                                    // context as it was.
                                    PaintImageTile(item);
                                    ctx.m_spanX = item.m_ctx.m_spanX;
                                    ctx.m_spanY = item.m_ctx.m_spanY;
                                });
}

template <class TDst, class TSrc>
bool BltImageToTilesParallel(TPaintContext<typename TDst::TPixel>& ctx, TDst& dst, int32_t x, int32_t y,
                             const TSrc& src, int32_t sx, int32_t sy, int32_t w, int32_t h)
{
    // The height before clipping decides. A blit lower than a tile touches at most two rows of
    // tiles, little to share out. Only this path moves the span position in ctx, so a caller must
    // not count on it afterwards.
    if (h < TDst::kTileSize)
        return BltImageToTiles(ctx, dst, x, y, src, sx, sy, w, h);
    typedef TImageTileBltItem<typename TDst::TImageType, TSrc> TItem;
    std::vector<TItem> items;
    // The tiles are fetched here, one after another, before a worker starts. Each item then covers
    // a different cell of the tile grid, so the workers paint separate areas and need no lock
    // between them.
    if (!ForEachImageTileItem(ctx, dst, x, y, src, sx, sy, w, h, [&items](const TItem& item) { items.push_back(item); }))
        return false;
    // The items live in this function, so the workers must be done with them before it returns.
    ParallelForItems<TItem, PaintImageTile>(items, GetWorkListTaskCount(items.size(), 16));
    return true;
}

// An ordinary overload for stamping a whole mask: source corner (0, 0) and the full size.
bool BltImageToTilesParallel(TPaintContext64& ctx, CImageTile64& dst, int32_t x, int32_t y, const CImage8& src)
{
    return BltImageToTilesParallel(ctx, dst, x, y, src, 0, 0, src.m_width, src.m_height);
}

#define VASK_DAB_IMAGE_BLIT(D, S)                                                                              \
    template bool BltImageToTiles<D, S>(TPaintContext<D::TPixel>&, D&, int32_t, int32_t, const S&, int32_t,   \
                                        int32_t, int32_t, int32_t);
#define VASK_DAB_IMAGE_BLIT_PARALLEL(D, S)                                                                     \
    template bool BltImageToTilesParallel<D, S>(TPaintContext<D::TPixel>&, D&, int32_t, int32_t, const S&,    \
                                                int32_t, int32_t, int32_t, int32_t);

// Targets with 1-bit tiles have the serial form only; a call to the parallel form for them from
// another file would not link.
VASK_DAB_IMAGE_BLIT(CImageTile1, CImage8)
VASK_DAB_IMAGE_BLIT(CImageTile1, CImage32)
VASK_DAB_IMAGE_BLIT(CImageTile8, CImage32)
VASK_DAB_IMAGE_BLIT(CImageTile8, CImage8)
VASK_DAB_IMAGE_BLIT(CImageTile16, CImage8)
VASK_DAB_IMAGE_BLIT(CImageTile64, CImage8)
VASK_DAB_IMAGE_BLIT(CImageTile64, CImage32)
VASK_DAB_IMAGE_BLIT_PARALLEL(CImageTile8, CImage32)
VASK_DAB_IMAGE_BLIT_PARALLEL(CImageTile8, CImage8)
VASK_DAB_IMAGE_BLIT_PARALLEL(CImageTile16, CImage8)
VASK_DAB_IMAGE_BLIT_PARALLEL(CImageTile64, CImage8)
VASK_DAB_IMAGE_BLIT_PARALLEL(CImageTile64, CImage32)

#undef VASK_DAB_IMAGE_BLIT
#undef VASK_DAB_IMAGE_BLIT_PARALLEL

void RunTipBand(TTipBandItem& item)
{
    // A null pointer tells the resamplers that the item carries no step scale.
    const double* stepScale = item.m_hasStepScale ? item.m_stepScale : nullptr;
    const TRect& band = item.m_band;
    // An item does one job: the 8-bit pair goes first, and an item without a complete pair does
    // nothing. The 8-bit resampler takes the band as its rectangle, while the 32-bit one takes the
    // full image height and the band's rows separately. Bands that run at the same time share one
    // destination, so their rows must not overlap: 300 rows in two bands are rows 0 to 149 and 150
    // to 299.
    if (item.m_dst8 != nullptr && item.m_src8 != nullptr)
        ResampleRotatedBand(*item.m_dst8, *item.m_src8, item.m_turn, item.m_scale, item.m_kind, stepScale, band.x,
                            band.y, band.w, band.h, item.m_srcCenterX, item.m_srcCenterY, item.m_offsetX,
                            item.m_offsetY);
    else if (item.m_dst32 != nullptr && item.m_src32 != nullptr)
        TransformImageRows(*item.m_dst32, *item.m_src32, item.m_turn, item.m_scale, item.m_kind, stepScale, band.x,
                           0, band.w, item.m_dst32->m_height, band.y, band.h, item.m_srcCenterX, item.m_srcCenterY,
                           item.m_offsetX, item.m_offsetY);
}

} // namespace vask
