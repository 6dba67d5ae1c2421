// The tile-stream decoder. Payloads come from files: every count, length
// and position is checked before it is used.
#include "_manga/project/tile_stream.h"

#include "_manga/core/parallel.h"
#include "_manga/core/zlib_block.h"
#include "_manga/image/blt.h"
#include "_manga/image/image_tile.h"
#include "_manga/image/image_tile_format.h"
#include "_manga/project/le_bytes.h"

#include <snappy.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <memory>
#include <new>
#include <vector>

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

// Inflates a zlib record into the flat image. With blank (the value the
// image holds everywhere) in place: the image is then undefined after false,
// for the caller to restore, and a stream that comes out short of the image
// is inflated again onto blank through the scratch block, as the inflater
// may have written past the end of its output. Without blank through the
// scratch block, which leaves the image untouched after false.
template <class TImage>
bool InflateRecord(const TRecordHead& record, TImage& image, const typename TImage::TPixel* blank, int& inflated)
{
    const int length = static_cast<int>(record.m_length);
    const int capacity = image.m_stride * image.m_height;
    if (blank == nullptr)
        return UncompressZlib(record.m_bytes, length, image.m_pixels, inflated, capacity);
    if (!UncompressZlibInto(record.m_bytes, length, image.m_pixels, inflated, capacity))
        return false;
    if (inflated == capacity)
        return true;
    image.Fill(*blank);
    return UncompressZlib(record.m_bytes, length, image.m_pixels, inflated, capacity);
}

// Inflates or expands the record into the flat image; blank as for
// InflateRecord (snappy writes into the image in either case, onto blank
// when it is shorter than the image).
template <class TImage>
TDecodeResult DecodeRecord(const TRecordHead& record, TImage& image, const typename TImage::TPixel* blank)
{
    if (record.m_length > static_cast<uint32_t>(INT_MAX))
        return DECODE_REJECTED;
    const int capacity = image.m_stride * image.m_height;
    if (record.m_codec == TILE_CODEC_ZLIB) {
        int inflated = 0;
        if (InflateRecord(record, image, blank, inflated))
            return DECODE_DONE;
        return inflated > capacity ? DECODE_REJECTED : DECODE_SKIPPED;
    }
    if (record.m_codec == TILE_CODEC_SNAPPY) {
        const char* bytes = reinterpret_cast<const char*>(record.m_bytes);
        size_t declared = 0;
        if (!snappy::GetUncompressedLength(bytes, record.m_length, &declared) ||
            declared > static_cast<size_t>(capacity))
            return DECODE_REJECTED;
        if (blank != nullptr && declared < static_cast<size_t>(capacity))
            image.Fill(*blank);
        if (!snappy::RawUncompress(bytes, record.m_length, reinterpret_cast<char*>(image.m_pixels)))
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

// A record of a tile in the grid. A tile that was absent is decoded in place,
// without filling it first (every decode writes it whole or onto its value),
// and, when the record does not decode, made absent with its value again.
template <class TTile>
TDecodeResult DecodeTile(TTile& image, const TRecordHead& record)
{
    const int32_t col = static_cast<int32_t>(record.m_x);
    const int32_t row = static_cast<int32_t>(record.m_y);
    const int32_t n = row * image.m_tilesX + col;
    const bool absent = image.m_tiles[n] == nullptr;
    const typename TTile::TPixel value = image.m_uniform[n];
    typename TTile::TImageType* tile = image.GetTileForOverwrite(col, row);
    if (tile == nullptr)
        return DECODE_REJECTED;
    const TDecodeResult result = DecodeRecord(record, *tile, absent ? &value : nullptr);
    if (absent && result != DECODE_DONE)
        image.FillTile(col, row, value);
    else
        OptimizeDecodedTile(image, col, row, *tile);
    return result;
}

// A record of a foreign tile size: decoded into block, then copied to
// (x T, y T), clipped to the image.
template <class TTile>
TDecodeResult DecodeBlock(TTile& image, const TRecordHead& record, typename TTile::TImageType& block)
{
    const typename TTile::TPixel zero = TPaintTraits<typename TTile::TPixel>::Zero();
    block.Fill(zero);
    const TDecodeResult result = DecodeRecord(record, block, &zero);
    if (result != DECODE_DONE)
        return result;
    const int64_t x = static_cast<int64_t>(record.m_x) * block.m_width;
    const int64_t y = static_cast<int64_t>(record.m_y) * block.m_height;
    if (x < image.m_width && y < image.m_height)
        CopyAt(image, static_cast<int32_t>(x), static_cast<int32_t>(y), block);
    return DECODE_DONE;
}

// The records of the stream, in file order, up to the first whose header or
// bytes run past the payload or, for stream tiles of the image's own size,
// whose place lies outside the image (false then).
template <class TTile>
bool ListRecords(const TTile& image, const uint8_t* data, int64_t size, uint32_t count, bool ownTiles,
                 std::vector<TRecordHead>& records)
{
    for (int64_t pos = 8; count > 0; --count) {
        if (pos > size || size - pos < kTileRecordHeaderSize)
            return false;
        const uint8_t* head = data + pos;
        const TRecordHead record{LoadUInt32LE(head), LoadUInt32LE(head + 4), LoadUInt32LE(head + 8), LoadUInt32LE(head + 12),
                                 head + kTileRecordHeaderSize};
        if (record.m_length > size - pos - kTileRecordHeaderSize)
            return false;
        if (ownTiles && (record.m_x >= static_cast<uint32_t>(image.m_tilesX) ||
                         record.m_y >= static_cast<uint32_t>(image.m_tilesY)))
            return false;
        records.push_back(record);
        pos += kTileRecordHeaderSize + ((static_cast<int64_t>(record.m_length) + 3) & ~int64_t{3});
    }
    return true;
}

// Every record decoded in file order up to the first that cannot be placed;
// true when each decoded whole (a damaged tile is skipped, the rest go on).
template <class TTile>
bool DecodeBlocks(TTile& image, const std::vector<TRecordHead>& records, uint32_t tileSize)
{
    const int32_t side = static_cast<int32_t>(tileSize);
    std::unique_ptr<typename TTile::TImageType> block(new (std::nothrow) typename TTile::TImageType(side, side));
    if (!block || block->m_width != side || block->m_height != side)
        return false;
    bool whole = true;
    for (const TRecordHead& record : records) {
        const TDecodeResult result = DecodeBlock(image, record, *block);
        if (result == DECODE_REJECTED)
            return false;
        whole = whole && result == DECODE_DONE;
    }
    return whole;
}

template <class TTile>
bool DecodeTilesSerial(TTile& image, const std::vector<TRecordHead>& records)
{
    bool whole = true;
    for (const TRecordHead& record : records) {
        const TDecodeResult result = DecodeTile(image, record);
        if (result == DECODE_REJECTED)
            return false;
        whole = whole && result == DECODE_DONE;
    }
    return whole;
}

// Records a worker should have before decoding goes parallel: a few
// megabytes of tiles.
const size_t kRecordsPerWorker = 64;
// Records a worker claims at a time, so that a worker the system holds up
// leaves its share to the others.
const size_t kRecordsPerClaim = 4;

// Runs the work beside unless it has run: once, from whichever thread comes first.
class CBesideOnce {
public:
    explicit CBesideOnce(const TBesideWork& work) : m_work(work) {}
    void Run()
    {
        if (m_work.m_run != nullptr && !m_taken.exchange(true))
            m_work.m_run(m_work.m_data);
    }

private:
    const TBesideWork m_work;
    std::atomic<bool> m_taken{false};
};

template <class TTile>
struct TTileDecodeShared {
    TTile* m_image;
    const std::vector<TRecordHead>* m_records;
    CBesideOnce* m_beside;
    std::atomic<size_t> m_next{0};
};

template <class TTile>
struct TTileDecodeJob {
    TTileDecodeShared<TTile>* m_shared;
    bool m_whole;
};

template <class TTile>
void RunTileDecodeJob(void* param)
{
    TTileDecodeJob<TTile>& job = *static_cast<TTileDecodeJob<TTile>*>(static_cast<TParallelFuncParam*>(param)->GetData());
    TTileDecodeShared<TTile>& shared = *job.m_shared;
    const std::vector<TRecordHead>& records = *shared.m_records;
    shared.m_beside->Run();
    for (;;) {
        const size_t first = shared.m_next.fetch_add(kRecordsPerClaim);
        if (first >= records.size())
            return;
        const size_t end = std::min(records.size(), first + kRecordsPerClaim);
        for (size_t i = first; i < end; ++i) {
            const TDecodeResult result = DecodeTile(*shared.m_image, records[i]);
            job.m_whole = job.m_whole && result == DECODE_DONE;
            if (result == DECODE_REJECTED)
                return;
        }
    }
}

// Each tile's state is its own, so records of distinct tiles decode on the
// worker threads; a stream that names one tile twice decodes in file order.
template <class TTile>
bool HasRepeatedTile(const TTile& image, const std::vector<TRecordHead>& records)
{
    std::vector<uint8_t> seen(static_cast<size_t>(image.m_tileCount), 0);
    for (const TRecordHead& record : records) {
        uint8_t& mark = seen[record.m_x + record.m_y * static_cast<size_t>(image.m_tilesX)];
        if (mark != 0)
            return true;
        mark = 1;
    }
    return false;
}

template <class TTile>
bool DecodeTiles(TTile& image, const std::vector<TRecordHead>& records, CBesideOnce& beside)
{
    const int workers = GetThreadCountFor(static_cast<int>(records.size() / kRecordsPerWorker));
    if (!IsMultiThread() || workers <= 1 || HasRepeatedTile(image, records))
        return DecodeTilesSerial(image, records);
    TTileDecodeShared<TTile> shared{&image, &records, &beside};
    const std::vector<TTileDecodeJob<TTile>> jobs(static_cast<size_t>(workers), TTileDecodeJob<TTile>{&shared, true});
    TParallelFunc run(&RunTileDecodeJob<TTile>);
    run.m_maxTasks = static_cast<int>(jobs.size());
    ParallelForEach(run, jobs);
    for (const TTileDecodeJob<TTile>& job : jobs) {
        if (!job.m_whole)
            return false;
    }
    return true;
}

template <class TTile>
bool DecodeRecords(TTile& image, const uint8_t* data, int64_t size, uint32_t count, uint32_t tileSize,
                   CBesideOnce& beside)
{
    const bool ownTiles = tileSize == kTileStreamTileSize;
    std::vector<TRecordHead> records;
    const bool listed = ListRecords(image, data, size, count, ownTiles, records);
    const bool decoded = ownTiles ? DecodeTiles(image, records, beside) : DecodeBlocks(image, records, tileSize);
    return listed && decoded;
}

template <class TTile>
bool DecodeStream(TTile& image, const uint8_t* data, int64_t size, CBesideOnce& beside)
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
    const bool ok = DecodeRecords(image, data, size, count, tileSize, beside);
    if (tileSize != kTileStreamTileSize)
        image.Optimize();
    return ok;
}

} // namespace

template <class TTile>
bool ReadTileStreamBeside(TTile& image, const uint8_t* data, int64_t size, const TBesideWork& beside)
{
    CBesideOnce once(beside);
    const bool ok = DecodeStream(image, data, size, once);
    once.Run();
    return ok;
}

template <class TTile>
bool ReadTileStream(TTile& image, const uint8_t* data, int64_t size)
{
    return ReadTileStreamBeside(image, data, size, TBesideWork());
}

#define VASK_TILE_STREAM_READ_INSTANCE(TTile)                                                  \
    template bool ReadTileStream<TTile>(TTile& image, const uint8_t* data, int64_t size);      \
    template bool ReadTileStreamBeside<TTile>(TTile& image, const uint8_t* data, int64_t size, \
                                              const TBesideWork& beside);

VASK_TILE_STREAM_READ_INSTANCE(CImageTile1)
VASK_TILE_STREAM_READ_INSTANCE(CImageTile8)
VASK_TILE_STREAM_READ_INSTANCE(CImageTile16)
VASK_TILE_STREAM_READ_INSTANCE(CImageTile32)
VASK_TILE_STREAM_READ_INSTANCE(CImageTile64)

#undef VASK_TILE_STREAM_READ_INSTANCE

} // namespace vask
