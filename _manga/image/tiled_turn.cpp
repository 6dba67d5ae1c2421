#include "_manga/image/tiled_turn.h"

#include "_manga/image/image_tile.h"

#include <algorithm>
#include <cstring>

namespace vask {

namespace {

template <class TPixel>
bool IsZeroValue(const TPixel& v)
{
    const TPixel zero = TPaintTraits<TPixel>::Zero();
    return std::memcmp(&v, &zero, sizeof(TPixel)) == 0;
}

// The scratch becomes a copy of the image; false when it could not be made.
template <class TTile>
bool TakeScratchCopy(TTile& image, TTile& scratch)
{
    scratch.Copy(image);
    return scratch.m_width == image.m_width && scratch.m_height == image.m_height;
}

// Writes every pixel of the source tiles that are present or of a non-zero
// value to image at place(x, y); places outside image are skipped (pixels
// of an edge tile beyond the source's size always map outside).
template <class TTile, class TPlace>
void WriteTurned(TTile& image, TTile& source, TPlace place, TProgressFunc progress)
{
    typedef typename TTile::TPixel TPixel;
    const int32_t size = TTile::kTileSize;
    for (int32_t row = 0; row < source.m_tilesY; ++row) {
        const int32_t y1 = std::min(row * size + size, source.m_height);
        for (int32_t col = 0; col < source.m_tilesX; ++col) {
            TPixel value;
            const typename TTile::TImageType* tile = source.GetTileOrValue(col, row, value);
            if (tile == nullptr && IsZeroValue(value))
                continue;
            const int32_t x1 = std::min(col * size + size, source.m_width);
            for (int32_t y = row * size; y < y1; ++y) {
                for (int32_t x = col * size; x < x1; ++x) {
                    int32_t tx = 0;
                    int32_t ty = 0;
                    place(x, y, tx, ty);
                    image.SetPixel(tx, ty, tile != nullptr ? tile->GetPixel(x - col * size, y - row * size) : value);
                }
            }
        }
        SetProgressRows(progress, row, source.m_tilesY);
    }
}

// The flips and the half turn keep the size: the image is cleared.
template <class TTile, class TPlace>
void TurnKeepingSize(TTile& image, TTile& scratch, TPlace place, TProgressFunc progress)
{
    if (!TakeScratchCopy(image, scratch))
        return;
    image.Clear();
    WriteTurned(image, scratch, place, progress);
}

// The quarter turns swap the sides.
template <class TTile, class TPlace>
void TurnSwappingSides(TTile& image, TTile& scratch, TPlace place, TProgressFunc progress)
{
    if (!TakeScratchCopy(image, scratch))
        return;
    if (!image.Resize(scratch.m_height, scratch.m_width)) {
        image.Copy(scratch);
        return;
    }
    WriteTurned(image, scratch, place, progress);
}

} // namespace

template <class TTile>
void FlipTiledHorizontal(TTile& image, TProgressFunc progress)
{
    TTile scratch(0, 0);
    const int32_t w = image.m_width;
    TurnKeepingSize(
        image, scratch,
        [w](int32_t x, int32_t y, int32_t& tx, int32_t& ty) {
            tx = w - 1 - x;
            ty = y;
        },
        progress);
}

template <class TTile>
void FlipTiledVertical(TTile& image, TProgressFunc progress)
{
    TTile scratch(0, 0);
    const int32_t h = image.m_height;
    TurnKeepingSize(
        image, scratch,
        [h](int32_t x, int32_t y, int32_t& tx, int32_t& ty) {
            tx = x;
            ty = h - 1 - y;
        },
        progress);
}

template <class TTile>
void RotateTiledRight(TTile& image, TTile& scratch, TProgressFunc progress)
{
    const int32_t h = image.m_height;
    TurnSwappingSides(
        image, scratch,
        [h](int32_t x, int32_t y, int32_t& tx, int32_t& ty) {
            tx = h - 1 - y;
            ty = x;
        },
        progress);
}

template <class TTile>
void RotateTiledRight(TTile& image, TProgressFunc progress)
{
    TTile scratch(0, 0);
    RotateTiledRight(image, scratch, progress);
}

template <class TTile>
void RotateTiledLeft(TTile& image, TTile& scratch, TProgressFunc progress)
{
    const int32_t w = image.m_width;
    TurnSwappingSides(
        image, scratch,
        [w](int32_t x, int32_t y, int32_t& tx, int32_t& ty) {
            tx = y;
            ty = w - 1 - x;
        },
        progress);
}

template <class TTile>
void RotateTiledLeft(TTile& image, TProgressFunc progress)
{
    TTile scratch(0, 0);
    RotateTiledLeft(image, scratch, progress);
}

template <class TTile>
void RotateTiled180(TTile& image, TTile& scratch, TProgressFunc progress)
{
    const int32_t w = image.m_width;
    const int32_t h = image.m_height;
    TurnKeepingSize(
        image, scratch,
        [w, h](int32_t x, int32_t y, int32_t& tx, int32_t& ty) {
            tx = w - 1 - x;
            ty = h - 1 - y;
        },
        progress);
}

template <class TTile>
void RotateTiled180(TTile& image, TProgressFunc progress)
{
    TTile scratch(0, 0);
    RotateTiled180(image, scratch, progress);
}

#define VASK_TILED_TURNS_WITH_SCRATCH(TTile)                                                                      \
    template void FlipTiledHorizontal<TTile>(TTile&, TProgressFunc);                                              \
    template void FlipTiledVertical<TTile>(TTile&, TProgressFunc);                                                \
    template void RotateTiledRight<TTile>(TTile&, TTile&, TProgressFunc);                                         \
    template void RotateTiledLeft<TTile>(TTile&, TTile&, TProgressFunc);                                          \
    template void RotateTiled180<TTile>(TTile&, TTile&, TProgressFunc);

VASK_TILED_TURNS_WITH_SCRATCH(CImageTile1)
VASK_TILED_TURNS_WITH_SCRATCH(CImageTile8)
VASK_TILED_TURNS_WITH_SCRATCH(CImageTile16)
VASK_TILED_TURNS_WITH_SCRATCH(CImageTile32)
VASK_TILED_TURNS_WITH_SCRATCH(CImageTile64)

#undef VASK_TILED_TURNS_WITH_SCRATCH

template void RotateTiledRight<CImageTile8>(CImageTile8&, TProgressFunc);
template void RotateTiledRight<CImageTile16>(CImageTile16&, TProgressFunc);
template void RotateTiledRight<CImageTile32>(CImageTile32&, TProgressFunc);
template void RotateTiledLeft<CImageTile1>(CImageTile1&, TProgressFunc);
template void RotateTiledLeft<CImageTile8>(CImageTile8&, TProgressFunc);
template void RotateTiledLeft<CImageTile16>(CImageTile16&, TProgressFunc);
template void RotateTiledLeft<CImageTile32>(CImageTile32&, TProgressFunc);
template void RotateTiled180<CImageTile8>(CImageTile8&, TProgressFunc);
template void RotateTiled180<CImageTile16>(CImageTile16&, TProgressFunc);

} // namespace vask
