// Tiled images: a large sparse image cut into 128 x 128 tiles, each tile an
// ordinary flat image (image.h) that exists only where a write made it differ
// from the single value standing for it while it is absent (its uniform
// value). Every layer, mask, stroke buffer and work image lives in one.
//
// One class template over the flat image class, instantiated for the five
// formats (CImageTile1, 8, 16, 32, 64). Rules shared by all of them:
// - An absent tile reads everywhere as its m_uniform entry; a present tile is
//   always a full 128 x 128 flat image, also in the last column and row.
// - Each tile has an edit count (TTileRevision::m_edit) that only grows;
//   caches and the undo history keep and compare these counts. Creating a
//   tile counts 1, a pixel write 1 after the write, fetching a present tile
//   for writing 2 (1 and 8 bits) or 1 (16, 32 and 64 bits), a tile made
//   absent or given another uniform value 1; optimising counts nothing.
// - Row work gathers one image row across its tiles into a row buffer as
//   whole 128-pixel chunks (chunk c = pixels c * 128 .. c * 128 + 127),
//   works on it as a plain row and scatters it back, creating tiles only
//   where a chunk is not all zero over an empty tile. Row buffer k belongs
//   to worker slot k (the paint context's m_thread), buffer 0 also to the
//   calling thread (-1); each buffer is allocated on its first use, safely
//   also when two threads get there at once. The member row operations
//   write through buffer 0 of the image they change; the member blits read
//   their source through a buffer of their own, so any number of threads
//   may read one shared image at once.
//
// No locks: concurrent writers must write disjoint tiles whose presence was
// settled beforehand (for example bands of whole tile rows).
#pragma once

#include "_manga/image/image.h"
#include "_manga/image/image_fwd.h"
#include "_manga/pixel/paint_context.h"
#include "_manga/pixel/pixel.h"
#include "_manga/core/rect.h"

#include <cstdint>
#include <type_traits>
#include <utility>

namespace vask {

// The edit count of one tile; the two further words are zero when a record
// is created and no operation of the tiled image changes them.
struct TTileRevision {
    uint32_t m_edit;
    uint32_t m_reserved1;
    uint32_t m_reserved2;
};

template <class TImage, int TSize>
class CImageTile {
public:
    static_assert(TSize == 128, "tiled images use 128 x 128 tiles");

    typedef TImage TImageType;
    typedef typename TImage::TPixel TPixel;
    typedef typename TImage::TContext TContext;
    // One element of a row: the pixel record, or a byte of eight pixels for 1 bit.
    typedef typename std::remove_pointer<decltype(std::declval<TImage&>().RowPtr(0, 0))>::type TRow;

    static constexpr int32_t kTileSize = TSize;
    static constexpr int32_t kTileShift = 7;
    static constexpr int32_t kTileMask = TSize - 1;
    static constexpr int32_t kRowBufferSlots = 16;

    int32_t m_width;
    int32_t m_height;
    // Row buffers of m_tilesX * 128 pixels, null until first used (set atomically).
    mutable TRow* m_rowBuffers[kRowBufferSlots];
    // 16 while the image has tiles, 0 for a 0 x 0 image.
    int32_t m_rowBufferCount;
    // m_tileCount entries in row-major order; null = absent tile.
    TImage** m_tiles;
    int32_t m_tilesX;
    int32_t m_tilesY;
    int32_t m_tileCount;
    // The value of every pixel of an absent tile, one per tile.
    TPixel* m_uniform;
    // The value tiles return to when cleared: 0, never changed.
    TPixel m_default;
    // One per tile.
    TTileRevision* m_revisions;
    // While true, writes count no revisions.
    bool m_noCount;

    // A width or height of 0 or less gives a 0 x 0 image without tables.
    CImageTile(int32_t w, int32_t h);
    // The source's size, tiles and uniform values; edit counts start from 0.
    CImageTile(const CImageTile& src);
    // The flat image's pixels, as CopyFromImage.
    explicit CImageTile(const TImage& src);
    CImageTile& operator=(const CImageTile&) = delete;
    ~CImageTile();

    // Clears the image and, when the size changes, rebuilds every table with
    // edit counts restarting above the old maximum. On failure (allocation,
    // or more tiles than an int holds) the image is left 0 x 0 and the
    // result is false.
    bool Resize(int32_t w, int32_t h);
    // Every tile absent with m_default.
    void Clear();
    // Every tile absent with v; the tiles of a large image are freed on the
    // workers (ParallelFor).
    void Fill(TPixel v);
    // This becomes an equal image: size, present tiles, uniform values; the
    // tiles of a large image are made and copied on the workers. At the
    // source's size the tiles both have are copied over in place, and the
    // image never holds more tiles than the larger of the two. The copies
    // and pastes from this image itself change nothing.
    void Copy(const CImageTile& src);
    // Resizes to the flat image and copies its pixels; tiles only where it
    // has non-zero chunks.
    void CopyFromImage(const TImage& src);
    // Exchanges the tiles, uniform values and edit counts with an image of
    // the same size; false, changing nothing, for another size.
    bool SwapTiles(CImageTile& other);
    // Exchanges the whole images with other, of any size: sizes, tables,
    // tiles, uniform values, edit counts and row buffers.
    void Swap(CImageTile& other);

    // Switches revision counting off (true) or back on; the optimiser also
    // switches it off while it runs and back on when it is done.
    void SetNoCount(bool on);

    // ---- tiles (col, row are tile coordinates) ----
    // The tile, created from its uniform value when absent; null outside the
    // grid or when it cannot be created.
    TImage* GetTileForWrite(int32_t col, int32_t row);
    TImage* GetTileForWriteUnchecked(int32_t col, int32_t row);
    // GetTileForWrite for a caller that writes every pixel of the tile or
    // makes it absent again: an absent tile is created with undefined pixels
    // (its uniform value stays in m_uniform).
    TImage* GetTileForOverwrite(int32_t col, int32_t row);
    // value = the tile's uniform value (m_default outside); the tile when present.
    TImage* GetTileOrValue(int32_t col, int32_t row, TPixel& value);
    void ClearTile(int32_t col, int32_t row);
    void FillTile(int32_t col, int32_t row, TPixel v);
    // Makes every tile the rectangle touches present.
    void PrepareTiles(int32_t x, int32_t y, int32_t w, int32_t h);
    // Frees present tiles whose pixels are all equal, keeping their value
    // (32 and 64 bits: pixels with alpha 0 become 0 first); counts nothing.
    void Optimize();
    void OptimizeRect(const TRect& rect);
    // Adds 1 (count) to the edit count of tile n unless counting is suppressed.
    void TouchTile(int32_t n);
    void TouchTile(int32_t n, uint32_t count);

    // ---- queries ----
    // Union of the squares of tiles present or of non-zero value, clipped to the image.
    TRect GetTileBounds() const;
    bool HasContent() const;
    // Tight bounds of the non-zero pixels; the empty rectangle when none.
    TRect GetContentBounds() const;
    // ---- queries added with the blits (image_tile_query.cpp) ----
    // The 1-bit image's second pixel reader, exactly GetPixel; exists for CImageTile1 only.
    TPixel GetPixelAlt(int32_t x, int32_t y) const;
    // ---- end of the queries added with the blits ----

    // ---- pixels: writes ignore outside pixels, reads give 0 there ----
    TPixel GetPixel(int32_t x, int32_t y) const;
    void SetPixel(int32_t x, int32_t y, TPixel v);
    void BlendPixel(int32_t x, int32_t y, TPixel v, uint32_t o);
    // BlendPixel on every pixel x0 .. x1 of row y, one tile lookup per tile
    // (edit counts and created tiles exactly as the pixel calls leave them).
    void BlendPixelRun(int32_t x0, int32_t x1, int32_t y, TPixel v, uint32_t o);
    void BlendPixelOpaque(int32_t x, int32_t y, TPixel v, uint32_t o);
    void MaxPixel(int32_t x, int32_t y, TPixel v, uint32_t o);
    void MinPixel(int32_t x, int32_t y, TPixel v);
    // Always creates the tile; only the 64-bit flat image changes the pixel.
    void MixPixel(int32_t x, int32_t y, TPixel v, uint32_t o);
    // The pixel write of SetPixel with an operation of the flat image:
    // write(tile, x, y within the tile) runs on the tile of pixel (x, y),
    // created unless it is absent with uniform value v, and counts the write.
    template <class TWrite>
    void WritePixelWith(int32_t x, int32_t y, TPixel v, TWrite write)
    {
        WritePixel(x, y, SKIP_EQUAL, v, write);
    }

    // ---- rows ----
    // The row buffer of a worker slot (-1 = the calling thread, buffer 0),
    // allocated on first use; null for another slot or when it cannot be had.
    TRow* RowPtr(int32_t thread, int32_t y) const;
    // Copies the chunks of row y that [x, x + w) touches into buffer; the
    // buffer, or null when nothing of the row is inside.
    TRow* LoadRow(TRow* buffer, int32_t x, int32_t y, int32_t w) const;
    // Writes those chunks back into their tiles; true when one was written,
    // false (nothing written) when nothing of the row is inside.
    bool StoreRow(const TRow* buffer, int32_t x, int32_t y, int32_t w);
    // Whether a tile the span touches is present or has a value other than m_default.
    bool RowHasContent(int32_t x, int32_t y, int32_t w) const;

    // ---- rectangles and runs (row buffer 0) ----
    bool PaintRect(const TContext& ctx, int32_t x, int32_t y, int32_t w, int32_t h);
    bool FillRect(int32_t x, int32_t y, int32_t w, int32_t h, TPixel v);
    bool ClearRect(const TRect& rect);
    bool BlendRect(int32_t x, int32_t y, int32_t w, int32_t h, TPixel v, uint32_t o);
    // Normal blend over pixels x0..x1 (either order) of row y.
    bool BlendHLine(int32_t x0, int32_t x1, int32_t y, TPixel v, uint32_t o);
    // Anti-aliased run over the real interval x0..x1 of row y.
    bool BlendHLineAA(double x0, double x1, int32_t y, TPixel v, uint32_t o);

    // ---- blits and copies between two images of this format ----
    // The blits refuse (false) a source that is this image, and return false
    // when nothing is left after clipping.
    bool Blt(const TContext& ctx, int32_t x, int32_t y, const CImageTile& src, int32_t sx, int32_t sy, int32_t w,
             int32_t h);
    bool BltTRect(const TContext& ctx, int32_t x, int32_t y, const CImageTile& src, const TRect& rect);
    bool BltAll(const TContext& ctx, int32_t x, int32_t y, const CImageTile& src);
    bool CopyAt(int32_t x, int32_t y, const CImageTile& src);
    bool CopyRect(const CImageTile& src, const TRect& rect);
    // Tile-wise copies from an image of the same size; nothing otherwise.
    void CopyRectByTiles(const CImageTile& src, const TRect& rect);
    // Every tile the rectangle touches becomes a copy of src's (present or
    // uniform); false when a tile could not be allocated, which leaves that
    // cell as it was.
    bool CopyTilesInRect(const CImageTile& src, const TRect* rect);
    // Clears this image and places src's tiles at tile offset (x / 128, y / 128).
    void PasteTilesAt(int32_t x, int32_t y, const CImageTile& src);

private:
    // When an absent tile is left alone by a pixel write.
    enum TAbsentRule { SKIP_EQUAL, SKIP_BELOW, SKIP_ABOVE, SKIP_NEVER };

    void Reset();
    void FreeAll();
    // Adds count to the edit count of tile n unless counting is suppressed.
    void AddEdits(int32_t n, uint32_t count);
    bool AllocateTables(int32_t w, int32_t h, uint32_t restartAbove);
    uint32_t GetMaxEdit() const;
    TImage* CreateTile(int32_t n, bool fill = true);
    TImage* FetchTile(int32_t n, bool fill = true);
    void MakeAbsent(int32_t n, TPixel v);
    void OptimizeTile(int32_t n);
    void TakeTile(int32_t n, const CImageTile& src, int32_t sn);
    TImage* PixelTile(int32_t x, int32_t y, TAbsentRule rule, TPixel v, int32_t& n);
    // Runs write(tile, x, y within the tile) on the tile of pixel (x, y)
    // that PixelTile gives and counts the write.
    template <class TWrite>
    void WritePixel(int32_t x, int32_t y, TAbsentRule rule, TPixel v, TWrite write)
    {
        int32_t n = 0;
        if (TImage* tile = PixelTile(x, y, rule, v, n)) {
            write(*tile, x & kTileMask, y & kTileMask);
            TouchTile(n);
        }
    }
    bool PaintRows(const TContext& ctx, int32_t x, int32_t y, int32_t w, int32_t h);
    void CopyCell(const CImageTile& src, int32_t col, int32_t row, const TRect& rect);
};

extern template class CImageTile<CImage1, 128>;
extern template class CImageTile<CImage8, 128>;
extern template class CImageTile<CImage16, 128>;
extern template class CImageTile<CImage32, 128>;
extern template class CImageTile<CImage64, 128>;

} // namespace vask
