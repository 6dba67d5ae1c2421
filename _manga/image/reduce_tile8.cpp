// Whole-image half-size reduction of tiled images.
#include "_manga/image/reduce_tile8.h"

#include "_manga/image/image_tile_format.h"

namespace vask {

namespace {

// Writes the non-zero 2 x 2 means of a non-uniform source tile (c, r) into
// dst; positions outside dst are skipped.
template <class TTile>
void ReduceTilePixels(TTile& dst, const typename TTile::TImageType& tile, int32_t c, int32_t r)
{
    const int32_t half = TTile::kTileSize / 2;
    for (int32_t k = 0; k < TTile::kTileSize; k += 2) {
        const int32_t dy = r * half + k / 2;
        if (dy >= dst.m_height)
            break;
        for (int32_t l = 0; l < TTile::kTileSize; l += 2) {
            const int32_t dx = c * half + l / 2;
            if (dx >= dst.m_width)
                break;
            const typename TTile::TPixel mean = tile.GetAverage2x2(l, k);
            if (TTileFormat<typename TTile::TImageType>::Bits(mean) != 0)
                dst.SetPixel(dx, dy, mean);
        }
    }
}

// On the calling thread: a uniform or absent source tile fills its 64 x 64
// square (an absent tile of value 0 writes nothing into the cleared dst),
// any other tile gives its 2 x 2 means.
template <class TTile>
void ReduceWhole(TTile& dst, const TTile& src, TTile* touched = nullptr)
{
    const int32_t half = TTile::kTileSize / 2;
    dst.Clear();
    for (int32_t r = 0; r < src.m_tilesY; ++r) {
        for (int32_t c = 0; c < src.m_tilesX; ++c) {
            const int32_t n = c + r * src.m_tilesX;
            typename TTile::TPixel value = src.m_uniform[n];
            if (const typename TTile::TImageType* tile = src.m_tiles[n]) {
                if (touched != nullptr)
                    touched->TouchTile(n);
                if (!tile->IsUniform(value)) {
                    ReduceTilePixels(dst, *tile, c, r);
                    continue;
                }
            } else if (TTileFormat<typename TTile::TImageType>::Bits(value) == 0) {
                continue;
            }
            dst.FillRect(c * half, r * half, half, half, value);
        }
    }
}

} // namespace

template <class TDst, class TSrc>
void Reduce2x(TDst* dst, const TSrc* src)
{
    if (dst != nullptr && src != nullptr && static_cast<const void*>(dst) != src)
        ReduceWhole(*dst, *src);
}

template <class TDst, class TSrc>
void Reduce2xAlt(TDst* dst, TSrc* src)
{
    if (dst != nullptr && src != nullptr && static_cast<const void*>(dst) != src)
        ReduceWhole(*dst, *src, src);
}

template void Reduce2x<CImageTile8, CImageTile8>(CImageTile8*, const CImageTile8*);
template void Reduce2x<CImageTile16, CImageTile16>(CImageTile16*, const CImageTile16*);
template void Reduce2x<CImageTile32, CImageTile32>(CImageTile32*, const CImageTile32*);
template void Reduce2x<CImageTile64, CImageTile64>(CImageTile64*, const CImageTile64*);
template void Reduce2xAlt<CImageTile8, CImageTile8>(CImageTile8*, CImageTile8*);

template <>
void Reduce2xAlt<CImageTile16, CImageTile16>(CImageTile16* dst, CImageTile16* src)
{
    Reduce2x(dst, src);
}

template <>
void Reduce2xAlt<CImageTile32, CImageTile32>(CImageTile32* dst, CImageTile32* src)
{
    Reduce2x(dst, src);
}

template <>
void Reduce2xAlt<CImageTile64, CImageTile64>(CImageTile64* dst, CImageTile64* src)
{
    Reduce2x(dst, src);
}

} // namespace vask
