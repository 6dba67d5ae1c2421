// The tile-stream encoder, serial and on the parallel-for.
#include "_manga/project/tile_stream.h"

#include "_manga/core/file.h"
#include "_manga/core/mem_stream.h"
#include "_manga/core/parallel.h"
#include "_manga/core/zlib_block.h"
#include "_manga/image/image_tile.h"
#include "_manga/image/image_tile_format.h"
#include "_manga/project/le_bytes.h"

#include <snappy.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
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
            m_tile->Fill(value);
            int length = 0;
            m_compressed = CompressTile<TTile>(m_tile->m_pixels, zlib, scratch, capacity, length);
            m_packed.assign(scratch, scratch + length);
            m_bits = bits;
            m_valid = true;
        }
        record.m_bytes = m_packed.data();
        record.m_length = static_cast<int>(m_packed.size());
        return m_compressed;
    }

private:
    std::unique_ptr<typename TTile::TImageType> m_tile;
    std::vector<uint8_t> m_packed;
    uint64_t m_bits = 0;
    bool m_valid = false;
    bool m_compressed = false;
};

// The record of tile n.
template <class TTile>
bool EncodeTile(const TTile& image, int32_t n, CFillTileCache<TTile>& fills, bool zlib, uint8_t* scratch,
                int capacity, TTileRecord& record)
{
    bool ok = true;
    if (const typename TTile::TImageType* tile = image.m_tiles[n]) {
        ok = CompressTile<TTile>(tile->m_pixels, zlib, scratch, capacity, record.m_length);
        record.m_bytes = scratch;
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

// Malloc blocks freed together.
class CScratchBlocks {
public:
    ~CScratchBlocks()
    {
        for (uint8_t* block : m_blocks)
            std::free(block);
    }
    uint8_t* Add(size_t size)
    {
        uint8_t* block = static_cast<uint8_t*>(std::malloc(size));
        if (block != nullptr)
            m_blocks.push_back(block);
        return block;
    }

private:
    std::vector<uint8_t*> m_blocks;
};

template <class TTile>
bool WriteTileStreamParallel(const TTile& image, CFile& file, bool zlib, const std::vector<int32_t>& list,
                             int workers)
{
    if (!WriteStreamHead(file, list.size()))
        return false;
    const int capacity = 2 * TileBytes<TTile>();
    CScratchBlocks scratch;
    std::vector<std::unique_ptr<CMemStream>> streams;
    std::vector<TTileStreamJob<TTile>> jobs(static_cast<size_t>(workers));
    for (int w = 0; w < workers; ++w) {
        uint8_t* block = scratch.Add(static_cast<size_t>(capacity));
        if (block == nullptr)
            return false;
        streams.emplace_back(new CMemStream(1024));
        jobs[static_cast<size_t>(w)] = TTileStreamJob<TTile>{&image, block, capacity, &list, zlib,
                                                             streams.back().get(), w, workers, 0};
    }
    TParallelFunc run(&EncodeTileStreamJob<TTile>);
    run.m_maxTasks = workers;
    ParallelForEach(run, jobs);
    bool ok = true;
    for (const TTileStreamJob<TTile>& job : jobs) {
        ok = ok && job.m_error == 0;
        if (ok && job.m_stream->m_bytePos > 0)
            ok = file.Write(job.m_stream->m_data, job.m_stream->m_bytePos);
    }
    return ok;
}

} // namespace

template <class TTile>
void EncodeTileStreamJob(void* param)
{
    TTileStreamJob<TTile>& job = *static_cast<TTileStreamJob<TTile>*>(static_cast<TParallelFuncParam*>(param)->GetData());
    CFillTileCache<TTile> fills;
    if (!fills.Init()) {
        job.m_error = 1;
        return;
    }
    const std::vector<int32_t>& list = *job.m_list;
    for (size_t i = static_cast<size_t>(job.m_index); i < list.size(); i += static_cast<size_t>(job.m_count)) {
        TTileRecord record;
        if (!EncodeTile(*job.m_image, list[i], fills, job.m_zlib, job.m_scratch, job.m_scratchSize, record) ||
            !AppendRecord(*job.m_stream, record)) {
            job.m_error = 1;
            return;
        }
    }
}

template <class TTile>
bool WriteTileStreamSerial(const TTile& image, CFile& file, bool zlib)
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
        ok = EncodeTile(image, n, fills, zlib, scratch.get(), capacity, record) && ok;
        ok = WriteRecord(file, record) && ok;
    }
    return ok;
}

template <class TTile>
bool WriteTileStream(const TTile& image, CFile& file, bool zlib)
{
    if (image.m_tileCount <= 0)
        return WriteStreamHead(file, 0);
    const std::vector<int32_t> list = ListWrittenTiles(image);
    const int tilesPerWorker = kBytesPerWorker / TileBytes<TTile>();
    const int workers = GetThreadCountFor(static_cast<int>(list.size()) / tilesPerWorker);
    if (!IsMultiThread() || workers <= 1)
        return WriteTileStreamSerial(image, file, zlib);
    return WriteTileStreamParallel(image, file, zlib, list, workers);
}

#define VASK_TILE_STREAM_WRITE_INSTANCE(TTile)                                       \
    template bool WriteTileStream<TTile>(const TTile& image, CFile& file, bool zlib); \
    template bool WriteTileStreamSerial<TTile>(const TTile& image, CFile& file, bool zlib); \
    template void EncodeTileStreamJob<TTile>(void* param);

VASK_TILE_STREAM_WRITE_INSTANCE(CImageTile1)
VASK_TILE_STREAM_WRITE_INSTANCE(CImageTile8)
VASK_TILE_STREAM_WRITE_INSTANCE(CImageTile16)
VASK_TILE_STREAM_WRITE_INSTANCE(CImageTile32)
VASK_TILE_STREAM_WRITE_INSTANCE(CImageTile64)

#undef VASK_TILE_STREAM_WRITE_INSTANCE

} // namespace vask
