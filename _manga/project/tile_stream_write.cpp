// The tile-stream encoder, serial and on the parallel-for.
#include "_manga/project/tile_stream.h"

#include "_manga/core/file.h"
#include "_manga/core/mem_stream.h"
#include "_manga/core/parallel.h"
#include "_manga/core/zlib_block.h"
#include "_manga/core/zlib_repeat.h"
#include "_manga/image/image_tile.h"
#include "_manga/image/image_tile_format.h"
#include "_manga/project/le_bytes.h"

#include <snappy.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>

namespace vask {

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "tiles are stored as the little-endian images hold them");

namespace {

// Raw tile bytes each worker should have before the encoder goes parallel.
const int kBytesPerWorker = 4 << 20;

template <class TTile>
constexpr int TileBytes()
{
    return TTileFormat<typename TTile::TImageType>::kChunkBytes * 128;
}

// Present tiles, and absent ones of a non-zero value, in row-major order.
template <class TTile>
std::vector<int32_t> ListWrittenTiles(const TTile& image)
{
    typedef TTileFormat<typename TTile::TImageType> F;
    std::vector<int32_t> list;
    for (int32_t n = 0; n < image.m_tileCount; ++n) {
        if (image.m_tiles[n] != nullptr || F::Bits(image.m_uniform[n]) != 0)
            list.push_back(n);
    }
    return list;
}

// One record: its header, and its compressed bytes (in the scratch block or
// in the fill cache).
struct TTileRecord {
    uint8_t m_head[kTileRecordHeaderSize];
    const uint8_t* m_bytes;
    int m_length;
    int m_padding;
};

// Compresses one tile's bytes into scratch (twice a tile's bytes, which
// every codec's output fits). False when zlib fails; the record is then an
// empty zlib block, which a reader skips.
template <class TTile>
bool CompressTile(const uint8_t* source, bool zlib, uint8_t* scratch, int capacity, int& length)
{
    if (!zlib) {
        size_t packed = 0;
        snappy::RawCompress(reinterpret_cast<const char*>(source), static_cast<size_t>(TileBytes<TTile>()),
                            reinterpret_cast<char*>(scratch), &packed);
        length = static_cast<int>(packed);
        return true;
    }
    if (CompressZlib(source, TileBytes<TTile>(), scratch, length, capacity))
        return true;
    length = 0;
    return false;
}

// Absent tiles are written filled with their value, and flat areas repeat
// one value over many tiles: the last value's compressed tile is kept.
template <class TTile>
class CFillTileCache {
public:
    // False when the scratch tile cannot be had.
    bool Init()
    {
        m_tile.reset(new (std::nothrow) typename TTile::TImageType(128, 128));
        return m_tile && m_tile->m_width == 128 && m_tile->m_height == 128;
    }
    // The compressed tile filled with value, compressed through scratch when
    // the value differs from the last one.
    bool Get(typename TTile::TPixel value, bool zlib, uint8_t* scratch, int capacity, TTileRecord& record)
    {
        const uint64_t bits = TTileFormat<typename TTile::TImageType>::Bits(value);
        if (!m_valid || bits != m_bits) {
            int length = 0;
            m_compressed = CompressFill(value, zlib, scratch, capacity, length);
            m_packed.assign(scratch, scratch + length);
            m_bits = bits;
            m_valid = true;
        }
        record.m_bytes = m_packed.data();
        record.m_length = static_cast<int>(m_packed.size());
        return m_compressed;
    }

private:
    typedef TTileFormat<typename TTile::TImageType> F;

    // A zlib tile of one value is one row repeated, coded without the tile;
    // snappy, and zlib when that cannot be had, compress the filled tile.
    bool CompressFill(typename TTile::TPixel value, bool zlib, uint8_t* scratch, int capacity, int& length)
    {
        if (zlib) {
            uint8_t row[F::kChunkBytes];
            F::FillChunk(row, value);
            if (CompressZlibRepeated(row, F::kChunkBytes, 128, scratch, length, capacity))
                return true;
        }
        m_tile->Fill(value);
        return CompressTile<TTile>(m_tile->m_pixels, zlib, scratch, capacity, length);
    }

    std::unique_ptr<typename TTile::TImageType> m_tile;
    std::vector<uint8_t> m_packed;
    uint64_t m_bits = 0;
    bool m_valid = false;
    bool m_compressed = false;
};

// The record of tile n.
template <class TTile>
bool EncodeTile(const TTile& image, int32_t n, CFillTileCache<TTile>& fills, bool zlib,
                const CTileStreamReuse* reuse, uint8_t* scratch, int capacity, TTileRecord& record)
{
    bool ok = true;
    if (const typename TTile::TImageType* tile = image.m_tiles[n]) {
        if (!zlib || reuse == nullptr ||
            !reuse->Find(n, tile->m_pixels, TileBytes<TTile>(), scratch, capacity, record.m_bytes, record.m_length)) {
            ok = CompressTile<TTile>(tile->m_pixels, zlib, scratch, capacity, record.m_length);
            record.m_bytes = scratch;
        }
    } else {
        ok = fills.Get(image.m_uniform[n], zlib, scratch, capacity, record);
    }
    StoreUInt32LE(record.m_head, static_cast<uint32_t>(n % image.m_tilesX));
    StoreUInt32LE(record.m_head + 4, static_cast<uint32_t>(n / image.m_tilesX));
    StoreUInt32LE(record.m_head + 8, zlib ? TILE_CODEC_ZLIB : TILE_CODEC_SNAPPY);
    StoreUInt32LE(record.m_head + 12, static_cast<uint32_t>(record.m_length));
    record.m_padding = -record.m_length & 3;
    return ok;
}

bool WriteRecord(CFile& file, const TTileRecord& record)
{
    static const uint8_t kZeros[3] = {0, 0, 0};
    return file.Write(record.m_head, kTileRecordHeaderSize) &&
           (record.m_length == 0 || file.Write(record.m_bytes, record.m_length)) &&
           (record.m_padding == 0 || file.Write(kZeros, record.m_padding));
}

bool AppendRecord(CMemStream& stream, const TTileRecord& record)
{
    // The stream grows by doubling: growing it by its small step record by
    // record would remap it again and again, which stalls the other workers.
    const int needed = kTileRecordHeaderSize + record.m_length + record.m_padding;
    if (stream.m_capacity - stream.m_bytePos < needed && !stream.Reserve(std::max(needed, stream.m_capacity)))
        return false;
    return stream.WriteBytes(record.m_head, kTileRecordHeaderSize) &&
           (record.m_length == 0 || stream.WriteBytes(record.m_bytes, record.m_length)) && stream.Align4(false);
}

// n and the tile size; only the count when n is 0.
bool WriteStreamHead(CFile& file, size_t count)
{
    return file.WriteInt32(static_cast<uint32_t>(count)) && (count == 0 || file.WriteInt32(kTileStreamTileSize));
}

// Tiles a worker claims at a time. Claimed blocks finish in any order, but
// they are written in list order as soon as the blocks before them are: the
// file is the serial one, and writing goes on while the workers encode.
const size_t kTilesPerBlock = 8;

// The records of one block, once encoded.
struct TEncodedBlock {
    std::unique_ptr<CMemStream> m_stream;
    std::atomic<bool> m_done{false};
};

// What the workers of one payload share.
template <class TTile>
class CBlockEncoder {
public:
    CBlockEncoder(const TTile& image, const std::vector<int32_t>& list, bool zlib, const CTileStreamReuse* reuse,
                  CFile& file)
        : m_image(image), m_list(list), m_zlib(zlib), m_reuse(reuse), m_file(file),
          m_blockCount((list.size() + kTilesPerBlock - 1) / kTilesPerBlock)
    {
    }

    bool Init()
    {
        m_blocks.reset(new (std::nothrow) TEncodedBlock[m_blockCount]);
        return m_blocks != nullptr;
    }

    // One worker: claims and encodes blocks until none is left or one failed,
    // writing the finished ones whenever no other worker is writing.
    void Work()
    {
        const int capacity = 2 * TileBytes<TTile>();
        std::unique_ptr<uint8_t[]> scratch(new (std::nothrow) uint8_t[static_cast<size_t>(capacity)]);
        CFillTileCache<TTile> fills;
        if (!scratch || !fills.Init()) {
            m_failed = true;
            return;
        }
        while (!m_failed) {
            const size_t block = m_nextBlock.fetch_add(1);
            if (block >= m_blockCount)
                return;
            if (!EncodeBlock(block, fills, scratch.get(), capacity)) {
                m_failed = true;
                return;
            }
            m_blocks[block].m_done = true;
            WriteFinished();
        }
    }

    // After every worker has returned: writes what is left; false when a
    // block could not be encoded or written.
    bool Finish()
    {
        WriteFinished();
        return !m_failed && m_written == m_blockCount;
    }

private:
    bool EncodeBlock(size_t block, CFillTileCache<TTile>& fills, uint8_t* scratch, int capacity)
    {
        std::unique_ptr<CMemStream> stream(new (std::nothrow) CMemStream(1024));
        if (!stream)
            return false;
        const size_t end = std::min(m_list.size(), (block + 1) * kTilesPerBlock);
        for (size_t i = block * kTilesPerBlock; i < end; ++i) {
            TTileRecord record;
            if (!EncodeTile(m_image, m_list[i], fills, m_zlib, m_reuse, scratch, capacity, record) ||
                !AppendRecord(*stream, record))
                return false;
        }
        m_blocks[block].m_stream = std::move(stream);
        return true;
    }

    // Writes the finished blocks that follow the written ones, unless another
    // worker is writing (that one or the caller's Finish writes them then).
    void WriteFinished()
    {
        std::unique_lock<std::mutex> lock(m_writer, std::try_to_lock);
        if (!lock.owns_lock())
            return;
        while (!m_failed && m_written < m_blockCount && m_blocks[m_written].m_done) {
            const std::unique_ptr<CMemStream> stream = std::move(m_blocks[m_written].m_stream);
            if (stream->m_bytePos > 0 && !m_file.Write(stream->m_data, stream->m_bytePos))
                m_failed = true;
            ++m_written;
        }
    }

    const TTile& m_image;
    const std::vector<int32_t>& m_list;
    const bool m_zlib;
    const CTileStreamReuse* m_reuse;
    CFile& m_file; // under m_writer
    const size_t m_blockCount;
    std::unique_ptr<TEncodedBlock[]> m_blocks;
    std::atomic<size_t> m_nextBlock{0};
    std::atomic<bool> m_failed{false};
    std::mutex m_writer;
    size_t m_written = 0; // under m_writer
};

// Its item is one of the workers' pointers to the shared encoder.
template <class TTile>
void RunBlockEncoder(void* param)
{
    (*static_cast<CBlockEncoder<TTile>* const*>(static_cast<TParallelFuncParam*>(param)->GetData()))->Work();
}

template <class TTile>
bool WriteTileStreamParallel(const TTile& image, CFile& file, bool zlib, const CTileStreamReuse* reuse,
                             const std::vector<int32_t>& list, int workers)
{
    if (!WriteStreamHead(file, list.size()))
        return false;
    CBlockEncoder<TTile> encoder(image, list, zlib, reuse, file);
    if (!encoder.Init())
        return false;
    const std::vector<CBlockEncoder<TTile>*> items(static_cast<size_t>(workers), &encoder);
    TParallelFunc run(&RunBlockEncoder<TTile>);
    run.m_maxTasks = workers;
    ParallelForEach(run, items);
    return encoder.Finish();
}

} // namespace

void CTileStreamReuse::Index(const uint8_t* data, int64_t size, int32_t tilesX, int32_t tilesY)
{
    m_records.assign(static_cast<size_t>(std::max(tilesX, 0)) * static_cast<size_t>(std::max(tilesY, 0)), TRecord());
    if (data == nullptr || size < 8 || LoadUInt32LE(data + 4) != kTileStreamTileSize)
        return;
    const uint32_t count = LoadUInt32LE(data);
    int64_t at = 8;
    for (uint32_t i = 0; i < count && size - at >= kTileRecordHeaderSize; ++i) {
        const uint32_t column = LoadUInt32LE(data + at);
        const uint32_t row = LoadUInt32LE(data + at + 4);
        const uint32_t codec = LoadUInt32LE(data + at + 8);
        const uint32_t length = LoadUInt32LE(data + at + 12);
        at += kTileRecordHeaderSize;
        if (length > static_cast<uint64_t>(size - at) || length > INT32_MAX)
            return;
        if (codec == TILE_CODEC_ZLIB && column < static_cast<uint32_t>(tilesX) && row < static_cast<uint32_t>(tilesY)) {
            TRecord& record = m_records[static_cast<size_t>(row) * static_cast<size_t>(tilesX) + column];
            record.m_bytes = data + at;
            record.m_length = static_cast<int>(length);
        }
        at += (static_cast<int64_t>(length) + 3) & ~int64_t(3);
    }
}

bool CTileStreamReuse::Find(int32_t n, const uint8_t* pixels, int length, uint8_t* scratch, int capacity,
                            const uint8_t*& bytes, int& compressedLength) const
{
    if (n < 0 || static_cast<size_t>(n) >= m_records.size() || m_records[static_cast<size_t>(n)].m_bytes == nullptr)
        return false;
    const TRecord& record = m_records[static_cast<size_t>(n)];
    int inflated = 0;
    if (!UncompressZlibInto(record.m_bytes, record.m_length, scratch, inflated, capacity) || inflated != length ||
        std::memcmp(scratch, pixels, static_cast<size_t>(length)) != 0)
        return false;
    bytes = record.m_bytes;
    compressedLength = record.m_length;
    return true;
}

template <class TTile>
bool WriteTileStreamSerial(const TTile& image, CFile& file, bool zlib, const CTileStreamReuse* reuse)
{
    const std::vector<int32_t> list = ListWrittenTiles(image);
    if (!WriteStreamHead(file, list.size()))
        return false;
    if (list.empty())
        return true;
    const int capacity = 2 * TileBytes<TTile>();
    std::unique_ptr<uint8_t[]> scratch(new (std::nothrow) uint8_t[static_cast<size_t>(capacity)]);
    CFillTileCache<TTile> fills;
    if (!scratch || !fills.Init())
        return false;
    bool ok = true;
    for (const int32_t n : list) {
        TTileRecord record;
        ok = EncodeTile(image, n, fills, zlib, reuse, scratch.get(), capacity, record) && ok;
        ok = WriteRecord(file, record) && ok;
    }
    return ok;
}

template <class TTile>
bool WriteTileStream(const TTile& image, CFile& file, bool zlib, const CTileStreamReuse* reuse)
{
    if (image.m_tileCount <= 0)
        return WriteStreamHead(file, 0);
    const std::vector<int32_t> list = ListWrittenTiles(image);
    const int tilesPerWorker = kBytesPerWorker / TileBytes<TTile>();
    const int workers = GetThreadCountFor(static_cast<int>(list.size()) / tilesPerWorker);
    if (!IsMultiThread() || workers <= 1)
        return WriteTileStreamSerial(image, file, zlib, reuse);
    return WriteTileStreamParallel(image, file, zlib, reuse, list, workers);
}

#define VASK_TILE_STREAM_WRITE_INSTANCE(TTile)                                       \
    template bool WriteTileStream<TTile>(const TTile& image, CFile& file, bool zlib,                \
                                         const CTileStreamReuse* reuse);                            \
    template bool WriteTileStreamSerial<TTile>(const TTile& image, CFile& file, bool zlib,          \
                                               const CTileStreamReuse* reuse);

VASK_TILE_STREAM_WRITE_INSTANCE(CImageTile1)
VASK_TILE_STREAM_WRITE_INSTANCE(CImageTile8)
VASK_TILE_STREAM_WRITE_INSTANCE(CImageTile16)
VASK_TILE_STREAM_WRITE_INSTANCE(CImageTile32)
VASK_TILE_STREAM_WRITE_INSTANCE(CImageTile64)

#undef VASK_TILE_STREAM_WRITE_INSTANCE

} // namespace vask
