// The tile-stream decoder. Payloads come from files: every count, length
// and position is checked before it is used.
#include "_manga/project/tile_stream.h"

#include "_manga/core/zlib_block.h"
#include "_manga/image/blt.h"
#include "_manga/image/image_tile.h"
#include "_manga/image/image_tile_format.h"
#include "_manga/project/le_bytes.h"

#include <snappy.h>

#include <climits>
#include <memory>
#include <new>

namespace vask {

namespace {

// Foreign tile sizes up to this are placed block by block.
const uint32_t kMaxStreamTileSize = 2048;

struct TRecordHead {
    uint32_t m_x;
    uint32_t m_y;
    uint32_t m_codec;
    uint32_t m_length;
    const uint8_t* m_bytes;
};

enum TDecodeResult { DECODE_DONE, DECODE_SKIPPED, DECODE_REJECTED };

// Inflates or expands the record into capacity bytes at out.
TDecodeResult DecodeRecord(const TRecordHead& record, uint8_t* out, int capacity)
{
    if (record.m_length > static_cast<uint32_t>(INT_MAX))
        return DECODE_REJECTED;
    const int length = static_cast<int>(record.m_length);
    if (record.m_codec == TILE_CODEC_ZLIB) {
        int inflated = 0;
        if (UncompressZlib(record.m_bytes, length, out, inflated, capacity))
            return DECODE_DONE;
        return inflated > capacity ? DECODE_REJECTED : DECODE_SKIPPED;
    }
    if (record.m_codec == TILE_CODEC_SNAPPY) {
        const char* bytes = reinterpret_cast<const char*>(record.m_bytes);
        size_t declared = 0;
        if (!snappy::GetUncompressedLength(bytes, record.m_length, &declared) ||
            declared > static_cast<size_t>(capacity) ||
            !snappy::RawUncompress(bytes, record.m_length, reinterpret_cast<char*>(out)))
            return DECODE_REJECTED;
        return DECODE_DONE;
    }
    return DECODE_SKIPPED;
}

// A decoded tile that is uniform becomes its value; in others of 32 and 64
// bits the alpha-0 pixels become 0.
template <class TTile>
void OptimizeDecodedTile(TTile& image, int32_t col, int32_t row, typename TTile::TImageType& tile)
{
    typename TTile::TPixel value;
    if (tile.IsUniform(value)) {
        TTileFormat<typename TTile::TImageType>::Normalize(value);
        image.FillTile(col, row, value);
    } else {
        tile.ClearTransparent();
    }
}

template <class TTile>
TDecodeResult DecodeTile(TTile& image, const TRecordHead& record)
{
    if (record.m_x >= static_cast<uint32_t>(image.m_tilesX) || record.m_y >= static_cast<uint32_t>(image.m_tilesY))
        return DECODE_REJECTED;
    const int32_t col = static_cast<int32_t>(record.m_x);
    const int32_t row = static_cast<int32_t>(record.m_y);
    typename TTile::TImageType* tile = image.GetTileForWrite(col, row);
    if (tile == nullptr)
        return DECODE_REJECTED;
    const int tileBytes = tile->m_stride * tile->m_height;
    const TDecodeResult result = DecodeRecord(record, tile->m_pixels, tileBytes);
    OptimizeDecodedTile(image, col, row, *tile);
    return result;
}

// A record of a foreign tile size: decoded into block, then copied to
// (x T, y T), clipped to the image.
template <class TTile>
TDecodeResult DecodeBlock(TTile& image, const TRecordHead& record, typename TTile::TImageType& block)
{
    block.Fill(TPaintTraits<typename TTile::TPixel>::Zero());
    const TDecodeResult result = DecodeRecord(record, block.m_pixels, block.m_stride * block.m_height);
    if (result != DECODE_DONE)
        return result;
    const int64_t x = static_cast<int64_t>(record.m_x) * block.m_width;
    const int64_t y = static_cast<int64_t>(record.m_y) * block.m_height;
    if (x < image.m_width && y < image.m_height)
        CopyAt(image, static_cast<int32_t>(x), static_cast<int32_t>(y), block);
    return DECODE_DONE;
}

template <class TTile>
bool DecodeRecords(TTile& image, const uint8_t* data, int64_t size, uint32_t count, uint32_t tileSize)
{
    std::unique_ptr<typename TTile::TImageType> block;
    if (tileSize != kTileStreamTileSize) {
        const int32_t side = static_cast<int32_t>(tileSize);
        block.reset(new (std::nothrow) typename TTile::TImageType(side, side));
        if (!block || block->m_width != side || block->m_height != side)
            return false;
    }
    bool whole = true;
    for (int64_t pos = 8; count > 0; --count) {
        if (pos > size || size - pos < kTileRecordHeaderSize)
            return false;
        const uint8_t* head = data + pos;
        const TRecordHead record{LoadUInt32LE(head), LoadUInt32LE(head + 4), LoadUInt32LE(head + 8), LoadUInt32LE(head + 12),
                                 head + kTileRecordHeaderSize};
        if (record.m_length > size - pos - kTileRecordHeaderSize)
            return false;
        const TDecodeResult result = block ? DecodeBlock(image, record, *block) : DecodeTile(image, record);
        if (result == DECODE_REJECTED)
            return false;
        whole = whole && result == DECODE_DONE;
        pos += kTileRecordHeaderSize + ((static_cast<int64_t>(record.m_length) + 3) & ~int64_t{3});
    }
    return whole;
}

} // namespace

template <class TTile>
bool ReadTileStream(TTile& image, const uint8_t* data, int64_t size)
{
    if (size == 0)
        return true;
    if (data == nullptr || size < 4)
        return false;
    const uint32_t count = LoadUInt32LE(data);
    if (count == 0)
        return true;
    if (size < 8)
        return false;
    const uint32_t tileSize = LoadUInt32LE(data + 4);
    if (tileSize == 0 || tileSize > kMaxStreamTileSize)
        return false;
    const bool ok = DecodeRecords(image, data, size, count, tileSize);
    if (tileSize != kTileStreamTileSize)
        image.Optimize();
    return ok;
}

#define VASK_TILE_STREAM_READ_INSTANCE(TTile) \
    template bool ReadTileStream<TTile>(TTile& image, const uint8_t* data, int64_t size);

VASK_TILE_STREAM_READ_INSTANCE(CImageTile1)
VASK_TILE_STREAM_READ_INSTANCE(CImageTile8)
VASK_TILE_STREAM_READ_INSTANCE(CImageTile16)
VASK_TILE_STREAM_READ_INSTANCE(CImageTile32)
VASK_TILE_STREAM_READ_INSTANCE(CImageTile64)

#undef VASK_TILE_STREAM_READ_INSTANCE

} // namespace vask
