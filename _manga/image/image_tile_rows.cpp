// Row work of the tiled images: the row buffers, gathering a row across its
// tiles and scattering it back, the span content test, and the rectangle
// fills, runs and blits built on them.
#include "_manga/image/image_tile.h"

#include "_manga/image/blit_clip.h"
#include "_manga/image/image_tile_format.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

namespace vask {

// Short forms of the template header and the class name for the out-of-class members below; both
// are undefined again ahead of the instantiation list.
#define VASK_TILE_TEMPLATE template <class TImage, int TSize>
#define VASK_TILE CImageTile<TImage, TSize>

namespace {

// A row buffer is a run of chunks, one per tile column, so the address is counted in bytes and not
// in TRow elements: with chunks of 512 bytes, column 3 starts at byte 1536. The factors are
// widened to size_t before the product, so it is not formed in int32_t.
template <class TRow>
uint8_t* ChunkAt(TRow* row, int32_t col, int32_t chunkBytes)
{
    return reinterpret_cast<uint8_t*>(row) + static_cast<size_t>(col) * static_cast<size_t>(chunkBytes);
}

template <class TRow>
const uint8_t* ChunkAt(const TRow* row, int32_t col, int32_t chunkBytes)
{
    return reinterpret_cast<const uint8_t*>(row) + static_cast<size_t>(col) * static_cast<size_t>(chunkBytes);
}

// y is the row inside the tile, already masked with kTileMask by the callers; an image row number
// would run past the tile's pixels.
template <class TImage>
uint8_t* TileRow(TImage* tile, int32_t y)
{
    return tile->m_pixels + static_cast<size_t>(y) * static_cast<size_t>(tile->m_stride);
}

// Whether the span [x, x + w) has a pixel inside a row of the width.
bool SpanMeetsRow(int32_t x, int32_t w, int32_t width)
{
    // The sum is taken in 64 bits because w may be close to INT32_MAX while x is positive. A span
    // that ends right before pixel 0 misses the row: x = -10 with w = 10 gives 0 and fails, w = 11
    // reaches pixel 0 and passes.
    return w > 0 && x < width && static_cast<int64_t>(x) + w > 0;
}

// Whether the chunk holds nothing but the value.
template <class F>
bool IsUniformChunk(const uint8_t* chunk, typename F::TPixel value)
{
    if (F::Bits(value) == 0)
        return IsZeroBlock(chunk, F::kChunkBytes);
    // Other values are first expanded into the storage format of the chunk, since memcmp compares
    // stored bytes and knows nothing of pixels.
    alignas(16) uint8_t filled[F::kChunkBytes];
    F::FillChunk(filled, value);
    return std::memcmp(chunk, filled, F::kChunkBytes) == 0;
}

// Lets a unique_ptr give a block from ImageMalloc back through std::free, as RowPtr does with its
// surplus buffer.
struct TRowFree {
    void operator()(void* row) const { std::free(row); }
};

} // namespace

// ---- row buffers and row transfer ----

VASK_TILE_TEMPLATE
typename VASK_TILE::TRow* VASK_TILE::RowPtr(int32_t thread, int32_t) const
{
    // Thread -1 stands for the calling thread and takes slot 0; anything below -1, or a slot at or
    // past m_rowBufferCount, gets null.
    const int32_t slot = thread < 0 ? 0 : thread;
    if (thread < -1 || slot >= m_rowBufferCount)
        return nullptr;
    // Slot 0 serves the calling thread and worker 0 alike, so the first use may come from
    // two threads at once: the buffer is published atomically and a second one dropped.
    TRow** entry = &m_rowBuffers[slot];
    TRow* buffer = __atomic_load_n(entry, __ATOMIC_ACQUIRE);
    if (buffer != nullptr)
        return buffer;
    // The buffer holds whole chunks for m_tilesX columns, so it may be longer than m_width pixels.
    // LoadRow and StoreRow rely on that when they copy the last column in full.
    const size_t bytes = static_cast<size_t>(m_tilesX) * TTileFormat<TImage>::kChunkBytes;
    TRow* fresh = static_cast<TRow*>(ImageMalloc(bytes));
    if (fresh == nullptr)
        return nullptr;
    // When another thread has published first, the exchange fails and puts that thread's pointer
    // into buffer, so both callers end up with the same row.
    if (__atomic_compare_exchange_n(entry, &buffer, fresh, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE))
        return fresh;
    std::free(fresh);
    return buffer;
}

// Fills whole chunks for the tile columns the span touches and leaves the other columns of the
// buffer as they were. Pixel x of the image sits at pixel x of the buffer whatever the span, so
// the returned pointer is the start of the row and not of the span.
VASK_TILE_TEMPLATE
typename VASK_TILE::TRow* VASK_TILE::LoadRow(TRow* buffer, int32_t x, int32_t y, int32_t w) const
{
    typedef TTileFormat<TImage> F;
    if (buffer == nullptr || !SpanMeetsRow(x, w, m_width) || y < 0 || y >= m_height)
        return nullptr;
    // The part left of the image is cut off: x = -10 with w = 30 becomes x = 0 with w = 20.
    // SpanMeetsRow has made sure that something remains.
    if (x < 0) {
        w += x;
        x = 0;
    }
    // The end is exclusive and held to the width. With a width of 300, 128-pixel tiles, x = 250
    // and w = 100, end is 300 and the columns run from 250 / 128 = 1 to 299 / 128 = 2.
    const int64_t end = static_cast<int64_t>(x) + std::min<int64_t>(w, static_cast<int64_t>(m_width) - x);
    const int32_t last = static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>((end - 1) / kTileSize, 0), m_tilesX - 1));
    const int32_t first = std::min(x / kTileSize, m_tilesX - 1);
    // Tiles are numbered row by row, m_tilesX to a row; the shift finds the tile row and the mask
    // the line within it.
    const int32_t base = (y >> kTileShift) * m_tilesX;
    const int32_t tileY = y & kTileMask;
    for (int32_t col = first; col <= last; ++col) {
        uint8_t* chunk = ChunkAt(buffer, col, F::kChunkBytes);
        // An absent tile stands for one filled with its m_uniform value, so reading paints the
        // chunk with that value and creates nothing.
        if (TImage* tile = m_tiles[base + col])
            std::memcpy(chunk, TileRow(tile, tileY), F::kChunkBytes);
        else
            F::FillChunk(chunk, m_uniform[base + col]);
    }
    return buffer;
}

// Writes whole chunks back, including the pixels beside the span in the first and last column. The
// same span must therefore have gone through LoadRow into this buffer first, or leftovers of
// another row would be stored there. True means that at least one tile row was written; false also
// covers a row whose chunks matched the values of their absent tiles.
VASK_TILE_TEMPLATE
bool VASK_TILE::StoreRow(const TRow* buffer, int32_t x, int32_t y, int32_t w)
{
    typedef TTileFormat<TImage> F;
    if (buffer == nullptr || !SpanMeetsRow(x, w, m_width) || y < 0 || y >= m_height)
        return false;
    const int32_t first = std::min(std::max(x / kTileSize, 0), m_tilesX - 1);
    const int64_t lastPixel = static_cast<int64_t>(x) + w - 1;
    const int32_t last = static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(lastPixel / kTileSize, 0), m_tilesX - 1));
    const int32_t base = (y >> kTileShift) * m_tilesX;
    const int32_t tileY = y & kTileMask;
    bool wrote = false;
    for (int32_t col = first; col <= last; ++col) {
        const int32_t n = base + col;
        const uint8_t* chunk = ChunkAt(buffer, col, F::kChunkBytes);
        // A row of an absent tile's own value would only create a tile of that value.
        if (m_tiles[n] == nullptr && IsUniformChunk<F>(chunk, m_uniform[n]))
            continue;
        // A null tile leaves this column as it was while the remaining columns are still stored.
        TImage* tile = FetchTile(n);
        if (tile == nullptr)
            continue;
        std::memcpy(TileRow(tile, tileY), chunk, F::kChunkBytes);
        wrote = true;
    }
    return wrote;
}

// Answers by tile and not by pixel: an existing tile counts as content even where its row is
// blank. True may thus be a false alarm, while false means that the tiles looked at are absent and
// carry the default value.
VASK_TILE_TEMPLATE
bool VASK_TILE::RowHasContent(int32_t x, int32_t y, int32_t w) const
{
    typedef TTileFormat<TImage> F;
    if (y < 0 || y >= m_height)
        return false;
    int64_t first = 0;
    int64_t last = m_tilesX - 1;
    if (x != 0 || w != m_width) {
        first = std::max<int64_t>(x / kTileSize, 0);
        // The last column is found from an end stretched by kSpanEndPad, so the test can take in a
        // column that the span itself does not reach.
        last = std::min<int64_t>((static_cast<int64_t>(x) + w - 1 + F::kSpanEndPad) / kTileSize, m_tilesX - 1);
    }
    const int32_t base = (y >> kTileShift) * m_tilesX;
    const uint64_t defaultBits = F::Bits(m_default);
    for (int64_t col = first; col <= last; ++col) {
        const int32_t n = base + static_cast<int32_t>(col);
        if (m_tiles[n] != nullptr || F::Bits(m_uniform[n]) != defaultBits)
            return true;
    }
    return false;
}

// ---- rectangles and runs ----

// Paints the context colour over the rectangle, clipped to the image, row by
// row through row buffer 0.
VASK_TILE_TEMPLATE
bool VASK_TILE::PaintRows(const TContext& ctx, int32_t x, int32_t y, int32_t w, int32_t h)
{
    typedef TTileFormat<TImage> F;
    TRect rect(x, y, w, h);
    if (!ClipRectToSize(m_width, m_height, rect))
        return false;
    // This is the image's shared slot 0, so two paints into the same image must not run at once:
    // one would overwrite the row the other is working on.
    TRow* buffer = RowPtr(-1, 0);
    if (buffer == nullptr)
        return false;
    for (int32_t row = rect.y; row < rect.GetBottom(); ++row) {
        // The load is needed even for a plain fill, because StoreRow writes whole chunks. For x =
        // 10 and w = 20 in a 128-pixel tile, the other 108 pixels of the chunk come from here.
        LoadRow(buffer, rect.x, row, rect.w);
        F::FillSpan(ctx, buffer, rect.x, rect.w);
        StoreRow(buffer, rect.x, row, rect.w);
    }
    return true;
}

VASK_TILE_TEMPLATE
bool VASK_TILE::PaintRect(const TContext& ctx, int32_t x, int32_t y, int32_t w, int32_t h)
{
    return PaintRows(ctx, x, y, w, h);
}

VASK_TILE_TEMPLATE
bool VASK_TILE::FillRect(int32_t x, int32_t y, int32_t w, int32_t h, TPixel v)
{
    // A fill with the value that an absent tile already stands for creates no tile, since StoreRow
    // passes over such chunks.
    return PaintRows(MakeTileContext<TContext>(PAINT_COPY, TPaintTraits<TPixel>::kFullOpacity, v), x, y, w, h);
}

VASK_TILE_TEMPLATE
bool VASK_TILE::ClearRect(const TRect& rect)
{
    return FillRect(rect.x, rect.y, rect.w, rect.h, TPaintTraits<TPixel>::Zero());
}

VASK_TILE_TEMPLATE
bool VASK_TILE::BlendRect(int32_t x, int32_t y, int32_t w, int32_t h, TPixel v, uint32_t o)
{
    // Bits above the mask are dropped, not clamped: with a mask of 0xFF, 0x180 would become 0x80.
    const uint32_t opacity = o & TTileFormat<TImage>::kOpacityMask;
    return PaintRows(MakeTileContext<TContext>(PAINT_PROTECT_NORMAL, opacity, v), x, y, w, h);
}

VASK_TILE_TEMPLATE
bool VASK_TILE::BlendHLine(int32_t x0, int32_t x1, int32_t y, TPixel v, uint32_t o)
{
    typedef TTileFormat<TImage> F;
    if (y < 0 || y >= m_height)
        return false;
    // Both ends belong to the run and may come in either order; the range tests below need the
    // smaller one first.
    if (x1 < x0)
        std::swap(x0, x1);
    if (x1 < 0 || x0 >= m_width)
        return false;
    TRow* buffer = RowPtr(-1, 0);
    if (buffer == nullptr)
        return false;
    const int32_t start = std::max(x0, 0);
    // The + 1 counts the inclusive end: with a width of 100, x0 = -5 and x1 = 9 give start 0 and
    // count 10.
    const int32_t count = std::min(x1, m_width - 1) - start + 1;
    const TContext ctx = MakeTileContext<TContext>(F::kRunBlendOp, o & F::kOpacityMask, v);
    LoadRow(buffer, start, y, count);
    F::FillSpan(ctx, buffer, start, count);
    StoreRow(buffer, start, y, count);
    return true;
}

VASK_TILE_TEMPLATE
bool VASK_TILE::BlendHLineAA(double x0, double x1, int32_t y, TPixel v, uint32_t o)
{
    typedef TTileFormat<TImage> F;
    if (y < 0 || y >= m_height || std::isnan(x0) || std::isnan(x1))
        return false;
    if (x1 < x0)
        std::swap(x0, x1);
    // Ends far outside the row paint as the row's edge; bounding them keeps
    // the truncations below defined.
    x0 = std::min(std::max(x0, -1.0), m_width + 1.0);
    x1 = std::min(std::max(x1, -1.0), m_width + 1.0);
    // The pixels touched run from the truncated left end to the truncated right end: 2.5 to 5.25
    // loads pixels 2 to 5, four in all.
    const int32_t first = std::max(static_cast<int32_t>(x0), 0);
    const int32_t last = std::min(static_cast<int32_t>(x1), m_width - 1);
    // A run wholly past an edge is no failure here, unlike in BlendHLine: with a width of 100,
    // both ends at 101 give first 101 and last 99.
    if (last < first)
        return true;
    TRow* buffer = RowPtr(-1, 0);
    if (buffer == nullptr)
        return false;
    const TContext ctx = MakeTileContext<TContext>(PAINT_COPY, o & F::kOpacityMask, v);
    LoadRow(buffer, first, y, last - first + 1);
    // The painter gets the fractional ends, not the whole pixels loaded above, because the
    // truncation has lost how far the run reaches into its end pixels.
    F::FillSpanAA(ctx, buffer, m_width, x0, x1);
    StoreRow(buffer, first, y, last - first + 1);
    return true;
}

// ---- blits ----

VASK_TILE_TEMPLATE
bool VASK_TILE::Blt(const TContext& ctx, int32_t x, int32_t y, const CImageTile& src, int32_t sx, int32_t sy,
                    int32_t w, int32_t h)
{
    typedef TTileFormat<TImage> F;
    // Source and destination rows would share this image's row buffer 0.
    if (&src == this)
        return false;
    TBltRect rect;
    rect.Set(sx, sy, w, h, x, y);
    // Past this point both spans lie inside their images, so the row loads in the loop have valid
    // coordinates.
    if (!ClipBltRect(src.m_width, src.m_height, m_width, m_height, rect))
        return false;
    // The source is only read, possibly by several threads at once: its rows go into a
    // buffer of this call, never into one of the source's own.
    const size_t srcBytes = static_cast<size_t>(src.m_tilesX) * F::kChunkBytes;
    const std::unique_ptr<TRow, TRowFree> srcBuffer(static_cast<TRow*>(ImageMalloc(srcBytes)));
    TRow* srcRow = srcBuffer.get();
    TRow* dstRow = RowPtr(-1, 0);
    if (srcRow == nullptr || dstRow == nullptr)
        return false;
    // The span painter depends on the context alone, so it is looked up once and not per row.
    const typename F::TSpan painter = F::Span(ctx);
    const bool skipEmpty = CanSkipEmptySource(ctx.m_op);
    for (int32_t i = 0; i < rect.h; ++i) {
        const int32_t srcY = rect.sy + i;
        const int32_t dstY = rect.dy + i;
        // When the operation allows it, a source row without content is passed over before any
        // copying, which also keeps the destination from gaining tiles.
        if (skipEmpty && !src.RowHasContent(rect.sx, srcY, rect.w))
            continue;
        src.LoadRow(srcRow, rect.sx, srcY, rect.w);
        LoadRow(dstRow, rect.dx, dstY, rect.w);
        // Both rows are addressed by image x, so source and destination may lie differently
        // against their tile borders.
        F::CallSpan(ctx, painter, srcRow, rect.sx, dstRow, rect.dx, rect.w);
        StoreRow(dstRow, rect.dx, dstY, rect.w);
    }
    return true;
}

VASK_TILE_TEMPLATE
bool VASK_TILE::BltTRect(const TContext& ctx, int32_t x, int32_t y, const CImageTile& src, const TRect& rect)
{
    return Blt(ctx, x, y, src, rect.x, rect.y, rect.w, rect.h);
}

VASK_TILE_TEMPLATE
bool VASK_TILE::BltAll(const TContext& ctx, int32_t x, int32_t y, const CImageTile& src)
{
    return Blt(ctx, x, y, src, 0, 0, src.m_width, src.m_height);
}

VASK_TILE_TEMPLATE
bool VASK_TILE::CopyAt(int32_t x, int32_t y, const CImageTile& src)
{
    return BltAll(TContext(), x, y, src);
}

VASK_TILE_TEMPLATE
bool VASK_TILE::CopyRect(const CImageTile& src, const TRect& rect)
{
    // One rectangle serves both sides, so the pixels keep their coordinates.
    return Blt(TContext(), rect.x, rect.y, src, rect.x, rect.y, rect.w, rect.h);
}

// Over the cleared rows the OR of the flat rows is a copy; all-zero chunks
// create no tile.
VASK_TILE_TEMPLATE
void VASK_TILE::CopyFromImage(const TImage& src)
{
    typedef TTileFormat<TImage> F;
    if (!Resize(src.m_width, src.m_height))
        return;
    TRow* row = RowPtr(-1, 0);
    if (row == nullptr)
        return;
    const TContext ctx = MakeTileContext<TContext>(PAINT_OR, TPaintTraits<TPixel>::kFullOpacity,
                                                   TPaintTraits<TPixel>::Zero());
    const typename F::TSpan painter = F::Span(ctx);
    for (int32_t y = 0; y < m_height; ++y) {
        LoadRow(row, 0, y, m_width);
        // The flat source row is already contiguous and goes to the painter straight from the
        // image; the destination alone passes through a row buffer.
        F::CallSpan(ctx, painter, src.RowPtrConst(0, y, m_width), 0, row, 0, m_width);
        StoreRow(row, 0, y, m_width);
    }
}

#undef VASK_TILE
#undef VASK_TILE_TEMPLATE

// The class itself is instantiated with the storage members in
// image_tile.cpp; the members defined here are instantiated one by one.
#define VASK_TILE_ROW_MEMBERS(T)                                                                               \
    template T::TRow* T::RowPtr(int32_t, int32_t) const;                                                      \
    template T::TRow* T::LoadRow(T::TRow*, int32_t, int32_t, int32_t) const;                                  \
    template bool T::StoreRow(const T::TRow*, int32_t, int32_t, int32_t);                                     \
    template bool T::RowHasContent(int32_t, int32_t, int32_t) const;                                          \
    template bool T::PaintRows(const T::TContext&, int32_t, int32_t, int32_t, int32_t);                       \
    template bool T::PaintRect(const T::TContext&, int32_t, int32_t, int32_t, int32_t);                       \
    template bool T::FillRect(int32_t, int32_t, int32_t, int32_t, T::TPixel);                                 \
    template bool T::ClearRect(const TRect&);                                                                 \
    template bool T::BlendRect(int32_t, int32_t, int32_t, int32_t, T::TPixel, uint32_t);                      \
    template bool T::BlendHLine(int32_t, int32_t, int32_t, T::TPixel, uint32_t);                              \
    template bool T::BlendHLineAA(double, double, int32_t, T::TPixel, uint32_t);                              \
    template bool T::Blt(const T::TContext&, int32_t, int32_t, const T&, int32_t, int32_t, int32_t, int32_t); \
    template bool T::BltTRect(const T::TContext&, int32_t, int32_t, const T&, const TRect&);                  \
    template bool T::BltAll(const T::TContext&, int32_t, int32_t, const T&);                                  \
    template bool T::CopyAt(int32_t, int32_t, const T&);                                                      \
    template bool T::CopyRect(const T&, const TRect&);                                                        \
    template void T::CopyFromImage(const T::TImageType&);

// The template bodies are visible in this source file alone, so a new member called from elsewhere
// has to be added to the list above, and a new pixel format needs its own line here. The macro
// brings its own semicolons.
VASK_TILE_ROW_MEMBERS(CImageTile1)
VASK_TILE_ROW_MEMBERS(CImageTile8)
VASK_TILE_ROW_MEMBERS(CImageTile16)
VASK_TILE_ROW_MEMBERS(CImageTile32)
VASK_TILE_ROW_MEMBERS(CImageTile64)

#undef VASK_TILE_ROW_MEMBERS

} // namespace vask
