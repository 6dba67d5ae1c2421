/*
 * Scans the tile pointers for present tiles and prices them at a fixed size, while the tables and
 * row buffers are summed apart, so the two byte totals can be added without overlap.
 */
#include "_manga/image/tile_memory.h"

#include "_manga/image/image_tile_format.h"

namespace vask {

template <class TTile>
int32_t GetPresentTileCount(const TTile& image)
{
    int32_t count = 0;
    for (int32_t n = 0; n < image.m_tileCount; ++n)
        count += image.m_tiles[n] != nullptr;
    return count;
}

template <class TTile>
uint64_t GetTileMemory(const TTile& image)
{
    // Dividing last matters: kBits / 8 alone would be 0 for 1-bit tiles.
    const uint64_t tileBytes = TTile::kTileSize * TTile::kTileSize * TTile::TImageType::kBits / 8;
    return static_cast<uint64_t>(GetPresentTileCount(image)) * tileBytes;
}

template <class TTile>
uint64_t GetTableMemory(const TTile& image)
{
    typedef typename TTile::TImageType TImage;
    // Absent tiles cost this too, since the tables have an entry for every grid position.
    const uint64_t perTile = sizeof(TImage*) + sizeof(typename TTile::TPixel) + sizeof(TTileRevision);
    uint64_t bytes = static_cast<uint64_t>(image.m_tileCount) * perTile;
    const uint64_t rowBytes = static_cast<uint64_t>(image.m_tilesX) * TTileFormat<TImage>::kChunkBytes;
    // Each slot is loaded atomically, once; a null one adds nothing.
    for (int32_t slot = 0; slot < image.m_rowBufferCount; ++slot)
        bytes += __atomic_load_n(&image.m_rowBuffers[slot], __ATOMIC_ACQUIRE) != nullptr ? rowBytes : 0;
    return bytes;
}

// The header declares these instantiations extern, so a tile type added there must be listed here
// too or linking fails.
#define VASK_TILE_MEMORY(T)                                                                                    \
    template int32_t GetPresentTileCount<T>(const T&);                                                         \
    template uint64_t GetTileMemory<T>(const T&);                                                              \
    template uint64_t GetTableMemory<T>(const T&);
VASK_TILE_MEMORY(CImageTile1)
VASK_TILE_MEMORY(CImageTile8)
VASK_TILE_MEMORY(CImageTile16)
VASK_TILE_MEMORY(CImageTile32)
VASK_TILE_MEMORY(CImageTile64)
#undef VASK_TILE_MEMORY

} // namespace vask
