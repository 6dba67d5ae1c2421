/*
 * Lists, on the calling thread, the tiles a filter is about to change, so that the work that
 * follows gets ready-made tiles and need not add any to the image. The public overloads share one
 * template; the pixel type decides, through StaysAbsent, whether an absent tile is worth creating.
 * The entries point at the image's tiles, so the image has to outlive the list.
 */
#include "_manga/kernel/tile_jobs.h"

#include <algorithm>

namespace vask {

namespace {

// Absent tiles of this value stay absent: transparent black for colours;
// single-channel tables may map any value, so none for them.
bool StaysAbsent(TPixel8)
{
    return false;
}

bool StaysAbsent(TPixel16)
{
    return false;
}

bool StaysAbsent(TPixel32 v)
{
    // The whole packed value counts: a pixel of alpha 0 that still carries colour is not 0, so its
    // tile is created.
    return v.m_v == 0;
}

bool StaysAbsent(TPixel64 v)
{
    return v.m_b == 0 && v.m_g == 0 && v.m_r == 0 && v.m_a == 0;
}

template <class TTiled>
std::vector<TFilterTile<typename TTiled::TImageType>> CollectOf(const TFilterContext& ctx, TTiled& image,
                                                                int64_t& spanSize)
{
    int32_t col0 = 0, row0 = 0, cols = 0, rows = 0;
    GetTileSpan(ctx.m_rect, col0, row0, cols, rows);
    // Set before the early return, and widened first so that the product of two 32-bit counts
    // cannot overflow.
    spanSize = int64_t(cols) * rows;
    std::vector<TFilterTile<typename TTiled::TImageType>> tiles;
    // Nothing of the work rectangle inside the image: nothing to write.
    const TRect inside = ClipWorkRect(ctx.m_rect, image.m_width, image.m_height);
    if (inside.w <= 0 || inside.h <= 0)
        return tiles;
    // Positions outside the grid are counted, never visited.
    const int32_t rowEnd = static_cast<int32_t>(std::min<int64_t>(int64_t(row0) + rows, image.m_tilesY));
    const int32_t colEnd = static_cast<int32_t>(std::min<int64_t>(int64_t(col0) + cols, image.m_tilesX));
    for (int32_t row = std::max(row0, 0); row < rowEnd; ++row)
        for (int32_t col = std::max(col0, 0); col < colEnd; ++col) {
            // Counted from the start of the unclipped span, so skipped positions still advance
            // progress: with row0 = -1, col0 = -1 and cols = 4, tile (0, 0) is position 1 x 4 + 1
            // + 1 = 6.
            const int64_t visited = int64_t(row - row0) * cols + (col - col0) + 1;
            typename TTiled::TPixel value;
            if (image.GetTileOrValue(col, row, value) == nullptr && StaysAbsent(value))
                continue;
            if (auto* tile = image.GetTileForWrite(col, row))
                tiles.push_back({tile, col * TTiled::kTileSize, row * TTiled::kTileSize, visited});
        }
    return tiles;
}

} // namespace

std::vector<TFilterTile<CImage8>> CollectFilterTiles(const TFilterContext& ctx, CImageTile8& image, int64_t& spanSize)
{
    return CollectOf(ctx, image, spanSize);
}

std::vector<TFilterTile<CImage16>> CollectFilterTiles(const TFilterContext& ctx, CImageTile16& image,
                                                      int64_t& spanSize)
{
    return CollectOf(ctx, image, spanSize);
}

std::vector<TFilterTile<CImage32>> CollectFilterTiles(const TFilterContext& ctx, CImageTile32& image,
                                                      int64_t& spanSize)
{
    return CollectOf(ctx, image, spanSize);
}

std::vector<TFilterTile<CImage64>> CollectFilterTiles(const TFilterContext& ctx, CImageTile64& image,
                                                      int64_t& spanSize)
{
    return CollectOf(ctx, image, spanSize);
}

} // namespace vask
