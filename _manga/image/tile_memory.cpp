#include "_manga/image/tile_memory.h"

namespace vask {

namespace {

template <class TTile>
struct TTileBits;
template <>
struct TTileBits<CImageTile1> {
    static constexpr uint64_t kBits = 1;
};
template <>
struct TTileBits<CImageTile8> {
    static constexpr uint64_t kBits = 8;
};
template <>
struct TTileBits<CImageTile16> {
    static constexpr uint64_t kBits = 16;
};
template <>
struct TTileBits<CImageTile32> {
    static constexpr uint64_t kBits = 32;
};
template <>
struct TTileBits<CImageTile64> {
    static constexpr uint64_t kBits = 64;
};

} // namespace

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
    const uint64_t tileBytes = TTile::kTileSize * TTile::kTileSize * TTileBits<TTile>::kBits / 8;
    return static_cast<uint64_t>(GetPresentTileCount(image)) * tileBytes;
}

#define VASK_TILE_MEMORY(T)                                                                                    \
    template int32_t GetPresentTileCount<T>(const T&);                                                         \
    template uint64_t GetTileMemory<T>(const T&);
VASK_TILE_MEMORY(CImageTile1)
VASK_TILE_MEMORY(CImageTile8)
VASK_TILE_MEMORY(CImageTile16)
VASK_TILE_MEMORY(CImageTile32)
VASK_TILE_MEMORY(CImageTile64)
#undef VASK_TILE_MEMORY

} // namespace vask
