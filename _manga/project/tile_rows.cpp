/*
 * Writes the pixel rows of a tiled image to a memory stream and rebuilds an image from such
 * records. Both directions use the image's own row buffer as scratch space, so nothing else may
 * use it meanwhile. The row index before each record lets the writer skip empty rows and the
 * reader still place the others.
 */
#include "_manga/project/tile_rows.h"

#include "_manga/core/mem_stream.h"
#include "_manga/image/image_tile.h"
#include "_manga/image/image_tile_format.h"
#include "_manga/project/le_bytes.h"

#include <algorithm>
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
    // Widths round up to 64 pixels: 130 gives 192, which is 24 bytes at 1 bit and 768 at 32 bits.
    // Widening before the addition keeps it from overflowing.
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
CTileRowsReader<TTile>::CTileRowsReader(TTile& image)
    : m_image(image), m_row(reinterpret_cast<uint8_t*>(image.RowPtr(-1, 0))),
      m_rowBytes(GetTileRowBytes<TTile>(image.m_width)), m_bufferBytes(GetRowBufferBytes(image))
{
}

// A piece may end anywhere, even inside the index, so m_filled carries the position to the next
// call. With 16 pixel bytes per record, pieces of 10 and 30 bytes are taken as 4, 6, then 10, 4,
// 16: two whole records.
template <class TTile>
void CTileRowsReader<TTile>::Feed(const uint8_t* data, int64_t size)
{
    if (m_row == nullptr || data == nullptr)
        return;
    while (size > 0) {
        int64_t take = 0;
        if (m_filled < 4) {
            take = std::min<int64_t>(4 - m_filled, size);
            std::memcpy(m_index + m_filled, data, static_cast<size_t>(take));
        } else {
            take = std::min<int64_t>(4 + m_rowBytes - m_filled, size);
            std::memcpy(m_row + (m_filled - 4), data, static_cast<size_t>(take));
        }
        m_filled += take;
        data += take;
        size -= take;
        if (m_filled == 4 + m_rowBytes)
            StoreRecord();
    }
}

template <class TTile>
void CTileRowsReader<TTile>::StoreRecord()
{
    m_filled = 0;
    m_stored = true;
    // The buffer spans whole tiles and may hold older bytes past the record. At width 130 and 8
    // bits, with tiles 128 pixels wide, bytes 192 to 255 are cleared.
    std::memset(m_row + m_rowBytes, 0, m_bufferBytes - static_cast<size_t>(m_rowBytes));
    const uint32_t y = LoadUInt32LE(m_index);
    // The comparison is unsigned, so an index such as 0xFFFFFFFF is dropped here as well.
    if (y >= static_cast<uint32_t>(m_image.m_height))
        return;
    const int32_t tileRow = static_cast<int32_t>(y) >> TTile::kTileShift;
    if (m_tileRow >= 0 && tileRow != m_tileRow)
        m_image.OptimizeRect(TRect(0, m_tileRow * TTile::kTileSize, m_image.m_width, TTile::kTileSize));
    m_tileRow = tileRow;
    m_image.StoreRow(reinterpret_cast<typename TTile::TRow*>(m_row), 0, static_cast<int32_t>(y), m_image.m_width);
}

template <class TTile>
bool CTileRowsReader<TTile>::Finish()
{
    // A payload without one complete record, or ending inside a record, gives false; a complete
    // record outside the image still counts.
    if (m_row == nullptr || !m_stored || m_filled != 0)
        return false;
    m_image.Optimize();
    return true;
}

template <class TTile>
bool ReadTileRows(TTile& image, const uint8_t* data, int64_t size)
{
    CTileRowsReader<TTile> reader(image);
    reader.Feed(data, size);
    return reader.Finish();
}

// The templates are defined here and not in the header, so each tile format needs its instance to
// link.
#define VASK_TILE_ROWS_INSTANCE(TTile)                                              \
    template int64_t GetTileRowBytes<TTile>(int32_t width);                         \
    template bool WriteTileRows<TTile>(const TTile& image, CMemStream& stream);     \
    template bool ReadTileRows<TTile>(TTile& image, const uint8_t* data, int64_t size); \
    template class CTileRowsReader<TTile>;

VASK_TILE_ROWS_INSTANCE(CImageTile1)
VASK_TILE_ROWS_INSTANCE(CImageTile8)
VASK_TILE_ROWS_INSTANCE(CImageTile16)
VASK_TILE_ROWS_INSTANCE(CImageTile32)
VASK_TILE_ROWS_INSTANCE(CImageTile64)

#undef VASK_TILE_ROWS_INSTANCE

} // namespace vask
