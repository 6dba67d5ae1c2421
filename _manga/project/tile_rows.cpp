#include "_manga/project/tile_rows.h"

#include "_manga/core/mem_stream.h"
#include "_manga/image/image_tile.h"
#include "_manga/image/image_tile_format.h"
#include "_manga/project/le_bytes.h"

#include <cstring>

namespace vask {

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "pixels are stored as the little-endian images hold them");

namespace {

template <class TTile>
size_t GetRowBufferBytes(const TTile& image)
{
    return static_cast<size_t>(image.m_tilesX) * TTileFormat<typename TTile::TImageType>::kChunkBytes;
}

} // namespace

template <class TTile>
int64_t GetTileRowBytes(int32_t width)
{
    const int64_t padded = (static_cast<int64_t>(width) + 63) / 64 * 64;
    return padded * TTile::TImageType::kBits / 8;
}

template <class TTile>
bool WriteTileRows(const TTile& image, CMemStream& stream)
{
    if (image.m_width <= 0 || image.m_height <= 0)
        return true;
    typename TTile::TRow* buffer = image.RowPtr(-1, 0);
    if (buffer == nullptr) {
        stream.m_failed = true;
        return false;
    }
    const int rowBytes = static_cast<int>(GetTileRowBytes<TTile>(image.m_width));
    for (int32_t y = 0; y < image.m_height; ++y) {
        if (!image.RowHasContent(0, y, image.m_width))
            continue;
        image.LoadRow(buffer, 0, y, image.m_width);
        if (!stream.WriteInt32(y) || !stream.WriteBytes(buffer, rowBytes))
            return false;
    }
    return true;
}

template <class TTile>
bool ReadTileRows(TTile& image, const uint8_t* data, int64_t size)
{
    typename TTile::TRow* buffer = image.RowPtr(-1, 0);
    if (buffer == nullptr || data == nullptr)
        return false;
    const int64_t rowBytes = GetTileRowBytes<TTile>(image.m_width);
    const size_t bufferBytes = GetRowBufferBytes(image);
    uint8_t* row = reinterpret_cast<uint8_t*>(buffer);
    for (int64_t pos = 0; size - pos >= 4;) {
        const uint32_t y = LoadUInt32LE(data + pos);
        pos += 4;
        if (size - pos < rowBytes)
            return false;
        std::memcpy(row, data + pos, static_cast<size_t>(rowBytes));
        std::memset(row + rowBytes, 0, bufferBytes - static_cast<size_t>(rowBytes));
        pos += rowBytes;
        if (y < static_cast<uint32_t>(image.m_height))
            image.StoreRow(buffer, 0, static_cast<int32_t>(y), image.m_width);
        if (pos == size) {
            image.Optimize();
            return true;
        }
    }
    return false;
}

#define VASK_TILE_ROWS_INSTANCE(TTile)                                              \
    template int64_t GetTileRowBytes<TTile>(int32_t width);                         \
    template bool WriteTileRows<TTile>(const TTile& image, CMemStream& stream);     \
    template bool ReadTileRows<TTile>(TTile& image, const uint8_t* data, int64_t size);

VASK_TILE_ROWS_INSTANCE(CImageTile1)
VASK_TILE_ROWS_INSTANCE(CImageTile8)
VASK_TILE_ROWS_INSTANCE(CImageTile16)
VASK_TILE_ROWS_INSTANCE(CImageTile32)
VASK_TILE_ROWS_INSTANCE(CImageTile64)

#undef VASK_TILE_ROWS_INSTANCE

} // namespace vask
