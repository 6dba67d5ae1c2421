#include "_manga/undo/undo_tiles.h"

#include "_manga/core/dirty_region.h"
#include "_manga/core/parallel.h"
#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"
#include "_manga/image/image_tile_format.h"

#include <snappy.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace vask {

namespace {

constexpr int kCaptureStep = 1048576;
constexpr int kStoreStep = 1024;
// col, row, tag, revision: the least an entry takes.
constexpr int kEntryHeadBytes = 16;
// Captures and restores of fewer entries than this run on the calling
// thread; the worker threads' start costs more than they save.
constexpr size_t kWorkerMinEntries = 16;

struct TTileCell {
    int32_t m_col;
    int32_t m_row;
};

bool UseWorkers(size_t entries)
{
    return entries >= kWorkerMinEntries && IsMultiThread() && GetThreadCount() > 1;
}

template <class TTiled>
constexpr int TileBufferBytes()
{
    return TTileFormat<typename TTiled::TImageType>::kChunkBytes * 128;
}

// Room in the capture stream for count entries at their largest, taken at
// once: growing by steps would copy the stream again at every step. Only the
// written pages are touched; when even the room cannot be had, the stream
// grows by steps as usual.
template <class TTiled>
void ReserveEntries(CMemStream& written, int64_t count)
{
    const int64_t entry = 20 + static_cast<int64_t>(snappy::MaxCompressedLength(TileBufferBytes<TTiled>())) + 3;
    const int64_t worst = 4 + count * entry;
    if (worst <= INT_MAX && !written.Reserve(static_cast<int>(worst)))
        written.m_failed = false;
}

template <class TPixel>
bool IsZeroValue(const TPixel& v)
{
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&v);
    for (size_t i = 0; i < sizeof v; ++i)
        if (bytes[i] != 0)
            return false;
    return true;
}

bool InsideGrid(int32_t col, int32_t row, int32_t tilesX, int32_t tilesY)
{
    return static_cast<uint32_t>(col) < static_cast<uint32_t>(tilesX) &&
           static_cast<uint32_t>(row) < static_cast<uint32_t>(tilesY);
}

// Writes one entry of a capture.
template <class TTiled>
class CEntryWriter {
public:
    typedef typename TTiled::TPixel TPixel;

    CEntryWriter(const TTiled& image, int mode, bool uniformTest, CMemStream& out)
        : m_image(image), m_mode(mode), m_uniformTest(uniformTest), m_out(out)
    {
    }

    void Write(int32_t col, int32_t row)
    {
        TPixel v = m_image.m_default;
        const typename TTiled::TImageType* tile = nullptr;
        int revision = 0;
        if (InsideGrid(col, row, m_image.m_tilesX, m_image.m_tilesY)) {
            const int32_t n = row * m_image.m_tilesX + col;
            tile = m_image.m_tiles[n];
            v = m_image.m_uniform[n];
            revision = static_cast<int>(m_image.m_revisions[n].m_edit);
        }
        m_out.WriteInt32(col);
        m_out.WriteInt32(row);
        if (tile != nullptr && (!m_uniformTest || !tile->IsUniform(v))) {
            WritePixels(*tile, revision);
            return;
        }
        if (tile == nullptr && IsZeroValue(v)) {
            m_out.WriteInt32(TUndoTileStore::kTagAbsent);
            m_out.WriteInt32(revision);
            return;
        }
        m_out.WriteInt32(TUndoTileStore::kTagUniform);
        m_out.WriteInt32(revision);
        m_out.WriteBytes(&v, static_cast<int>(sizeof v));
        m_out.Align4(false);
    }

private:
    void WritePixels(const typename TTiled::TImageType& tile, int revision)
    {
        m_out.WriteInt32(m_mode);
        m_out.WriteInt32(revision);
        const int bytes = TileBufferBytes<TTiled>();
        if (m_mode == TUndoTileStore::kTagRaw) {
            m_out.WriteInt32(bytes);
            m_out.WriteBytes(tile.m_pixels, bytes);
            m_out.Align4(false);
        } else if (m_mode == TUndoTileStore::kTagCompressed) {
            WriteCompressed(tile, bytes);
        }
    }

    // The length, then the packed bytes straight into the stream.
    void WriteCompressed(const typename TTiled::TImageType& tile, int bytes)
    {
        const int room = 4 + static_cast<int>(snappy::MaxCompressedLength(static_cast<size_t>(bytes)));
        if (!m_out.Reserve(room))
            return;
        const int lengthAt = m_out.m_bytePos;
        size_t packed = 0;
        snappy::RawCompress(reinterpret_cast<const char*>(tile.m_pixels), static_cast<size_t>(bytes),
                            reinterpret_cast<char*>(m_out.m_data + lengthAt + 4), &packed);
        m_out.WriteInt32(static_cast<int>(packed));
        m_out.m_bytePos = lengthAt + 4 + static_cast<int>(packed);
        m_out.Align4(false);
    }

    const TTiled& m_image;
    const int m_mode;
    const bool m_uniformTest;
    CMemStream& m_out;
};

// One worker's share of a parallel capture: the entries of its cells (every
// k-th cell of the capture, k the number of shares) written to its own
// stream; its j-th entry lies at [m_begin[j], m_begin[j + 1]).
template <class TTiled>
struct TCaptureShare {
    const TTiled* m_image;
    int m_mode;
    bool m_uniformTest;
    const std::vector<TTileCell>* m_cells;
    std::vector<int32_t> m_indices;
    std::vector<int> m_begin;
    std::unique_ptr<CMemStream> m_stream;
};

template <class TTiled>
void WriteCaptureShare(void* param)
{
    auto& share = *static_cast<TCaptureShare<TTiled>*>(static_cast<const TParallelFuncParam*>(param)->GetData());
    CMemStream& out = *share.m_stream;
    ReserveEntries<TTiled>(out, static_cast<int64_t>(share.m_indices.size()));
    CEntryWriter<TTiled> writer(*share.m_image, share.m_mode, share.m_uniformTest, out);
    share.m_begin.reserve(share.m_indices.size() + 1);
    for (int32_t i : share.m_indices) {
        share.m_begin.push_back(out.m_bytePos);
        const TTileCell& cell = (*share.m_cells)[static_cast<size_t>(i)];
        writer.Write(cell.m_col, cell.m_row);
    }
    share.m_begin.push_back(out.m_bytePos);
}

// Copies a share's entries to where they lie in the joined stream.
template <class TTiled>
struct TJoinShare {
    const TCaptureShare<TTiled>* m_share;
    uint8_t* m_joined;
    std::vector<int64_t> m_at;
};

template <class TTiled>
void CopyJoinShare(void* param)
{
    auto& join = *static_cast<TJoinShare<TTiled>*>(static_cast<const TParallelFuncParam*>(param)->GetData());
    const TCaptureShare<TTiled>& share = *join.m_share;
    for (size_t j = 0; j < join.m_at.size(); ++j)
        std::memcpy(join.m_joined + join.m_at[j], share.m_stream->m_data + share.m_begin[j],
                    static_cast<size_t>(share.m_begin[j + 1] - share.m_begin[j]));
}

// The entries written by the shares, put together in the cells' order: the
// same bytes one writer gives, as every entry starts and ends 4-byte aligned.
// Each share copies its own entries on the workers.
template <class TTiled>
void JoinCaptureShares(const std::vector<TCaptureShare<TTiled>>& shares, size_t count, CMemStream& written)
{
    for (const TCaptureShare<TTiled>& share : shares) {
        if (share.m_stream->m_failed) {
            written.m_failed = true;
            return;
        }
    }
    const size_t k = shares.size();
    std::vector<TJoinShare<TTiled>> joins;
    for (const TCaptureShare<TTiled>& share : shares)
        joins.push_back(TJoinShare<TTiled>{&share, nullptr, std::vector<int64_t>(share.m_indices.size())});
    int64_t total = 4;
    for (size_t i = 0; i < count; ++i) {
        const TCaptureShare<TTiled>& share = shares[i % k];
        const size_t j = i / k;
        joins[i % k].m_at[j] = total;
        total += share.m_begin[j + 1] - share.m_begin[j];
    }
    if (total > INT_MAX) {
        written.m_failed = true;
        return;
    }
    if (!written.Reserve(static_cast<int>(total)))
        return;
    const int start = written.m_bytePos;
    written.WriteInt32(static_cast<int>(count));
    for (TJoinShare<TTiled>& join : joins)
        join.m_joined = written.m_data + start;
    TParallelFunc job(&CopyJoinShare<TTiled>);
    ParallelForEach(job, joins);
    written.m_bytePos = start + static_cast<int>(total);
}

// The count, then the entry of every cell in order: on the worker threads,
// each tile compressed by one of them, for enough cells.
template <class TTiled>
void WriteEntries(const TTiled& image, int mode, bool uniformTest, const std::vector<TTileCell>& cells,
                  CMemStream& written)
{
    if (!UseWorkers(cells.size())) {
        ReserveEntries<TTiled>(written, static_cast<int64_t>(cells.size()));
        written.WriteInt32(static_cast<int>(cells.size()));
        CEntryWriter<TTiled> writer(image, mode, uniformTest, written);
        for (const TTileCell& cell : cells)
            writer.Write(cell.m_col, cell.m_row);
        return;
    }
    // Memory the shares need (their tables and streams, or a worker's
    // compressor) that cannot be had fails the capture, as a full stream does.
    try {
        std::vector<TCaptureShare<TTiled>> shares;
        for (std::vector<int32_t>& indices : SplitWorkItems(cells.size(), 0))
            shares.push_back(TCaptureShare<TTiled>{&image, mode, uniformTest, &cells, std::move(indices), {},
                                                   std::make_unique<CMemStream>(kCaptureStep)});
        TParallelFunc job(&WriteCaptureShare<TTiled>);
        ParallelForEach(job, shares);
        JoinCaptureShares(shares, cells.size(), written);
    } catch (const std::bad_alloc&) {
        written.m_failed = true;
    }
}

// Reads of a restore, bounded by the bytes the capture wrote.
class CBoundedReader {
public:
    CBoundedReader(CMemStream& stream, int length) : m_stream(stream), m_length(length) { m_stream.Rewind(); }

    int Left() const { return m_length - m_stream.m_bytePos; }
    bool Int(int& value)
    {
        if (Left() < 4)
            return false;
        value = m_stream.ReadInt32();
        return true;
    }
    // n bytes, then the position moves to the next multiple of 4.
    bool Bytes(void* destination, int n)
    {
        if (n < 0 || Left() < n)
            return false;
        if (n > 0 && !m_stream.ReadBytes(destination, n))
            return false;
        return m_stream.SkipAlign(4);
    }
    // The next n bytes where they lie, the position moved past them to the
    // next multiple of 4; null when fewer are left.
    const char* Take(int n)
    {
        if (n < 0 || Left() < n)
            return nullptr;
        const char* at = reinterpret_cast<const char*>(m_stream.m_data + m_stream.m_bytePos);
        m_stream.m_bytePos += n;
        return m_stream.SkipAlign(4) ? at : nullptr;
    }

private:
    CMemStream& m_stream;
    const int m_length;
};

template <class TTiled>
void SetRevision(TTiled& image, int64_t n, int revision)
{
    if (!image.m_noCount)
        image.m_revisions[n].m_edit = static_cast<uint32_t>(revision);
}

// The stored bytes of one present tile, checked, to be read into its
// pixels. A tile absent until then is created by its read, on the worker
// that reads it, and given the stored edit count again.
template <class TTiled>
struct TPixelRead {
    TTiled* m_image;
    int32_t m_col;
    int32_t m_row;
    int m_revision;
    const char* m_bytes;
    int m_length;
    bool m_packed;
};

template <class TTiled>
bool ReadPixelBytes(const TPixelRead<TTiled>& read)
{
    TTiled& image = *read.m_image;
    const int64_t n = static_cast<int64_t>(read.m_row) * image.m_tilesX + read.m_col;
    typename TTiled::TImageType* tile = image.m_tiles[n];
    if (tile == nullptr) {
        tile = image.GetTileForWriteUnchecked(read.m_col, read.m_row);
        if (tile == nullptr)
            return false;
        SetRevision(image, n, read.m_revision);
    }
    char* pixels = reinterpret_cast<char*>(tile->m_pixels);
    if (!read.m_packed) {
        std::memcpy(pixels, read.m_bytes, static_cast<size_t>(read.m_length));
        return true;
    }
    return snappy::RawUncompress(read.m_bytes, static_cast<size_t>(read.m_length), pixels);
}

// One worker's share of the pixel reads of a restore.
template <class TTiled>
struct TPixelReadShare {
    const std::vector<TPixelRead<TTiled>>* m_reads;
    std::vector<int32_t> m_indices;
    bool m_read;
};

template <class TTiled>
void ReadPixelShare(void* param)
{
    auto& share = *static_cast<TPixelReadShare<TTiled>*>(static_cast<const TParallelFuncParam*>(param)->GetData());
    for (int32_t i : share.m_indices)
        share.m_read = ReadPixelBytes((*share.m_reads)[static_cast<size_t>(i)]) && share.m_read;
}

// false when one of the reads failed.
template <class TTiled>
bool ReadAllPixels(const std::vector<TPixelRead<TTiled>>& reads)
{
    bool read = true;
    if (!UseWorkers(reads.size())) {
        for (const TPixelRead<TTiled>& r : reads)
            read = ReadPixelBytes(r) && read;
        return read;
    }
    // Without the memory to share the reads out, they run here: each needs
    // none of its own, and a read done twice gives the same pixels.
    try {
        std::vector<TPixelReadShare<TTiled>> shares;
        for (std::vector<int32_t>& indices : SplitWorkItems(reads.size(), 0))
            shares.push_back(TPixelReadShare<TTiled>{&reads, std::move(indices), true});
        TParallelFunc job(&ReadPixelShare<TTiled>);
        ParallelForEach(job, shares);
        for (const TPixelReadShare<TTiled>& share : shares)
            read = share.m_read && read;
        return read;
    } catch (const std::bad_alloc&) {
        for (const TPixelRead<TTiled>& r : reads)
            read = ReadPixelBytes(r) && read;
        return read;
    }
}

// The entries of a restore in order. Uniform and absent tiles are set at
// once; the pixels of present tiles are checked and gathered, then read in
// one go on the worker threads, which also create the tiles absent until
// then. An entry for a tile whose pixels are still
// to be read lets the gathered reads run first, so the result is the one of
// taking every entry in turn.
template <class TTiled>
class CEntryReader {
public:
    typedef typename TTiled::TPixel TPixel;

    CEntryReader(CBoundedReader& in, TTiled& image)
        : m_in(in), m_image(image), m_pending(static_cast<size_t>(image.m_tileCount), 0)
    {
    }

    // Reads one entry; false when it is damaged.
    bool Read()
    {
        int col = 0, row = 0, tag = 0, revision = 0;
        if (!m_in.Int(col) || !m_in.Int(row) || !m_in.Int(tag) || !m_in.Int(revision))
            return false;
        // An absent tile outside the grid is skipped; any other entry there is damage.
        if (!InsideGrid(col, row, m_image.m_tilesX, m_image.m_tilesY))
            return tag == TUndoTileStore::kTagAbsent;
        const int64_t n = static_cast<int64_t>(row) * m_image.m_tilesX + col;
        if (m_pending[static_cast<size_t>(n)] != 0 && !Finish())
            return false;
        if (tag == TUndoTileStore::kTagAbsent) {
            m_image.ClearTile(col, row);
        } else if (tag == TUndoTileStore::kTagUniform) {
            TPixel v;
            if (!m_in.Bytes(&v, static_cast<int>(sizeof v)))
                return false;
            m_image.FillTile(col, row, v);
        } else if (!Gather(tag, col, row, revision)) {
            return false;
        }
        SetRevision(m_image, n, revision);
        return true;
    }

    // Reads the gathered pixels; false when one of them failed.
    bool Finish()
    {
        const bool read = ReadAllPixels(m_reads);
        m_reads.clear();
        std::fill(m_pending.begin(), m_pending.end(), 0);
        return read;
    }

private:
    // Whether tile n is a full tile when present (absent tiles are made so).
    bool FullOrAbsent(int64_t n) const
    {
        const typename TTiled::TImageType* tile = m_image.m_tiles[n];
        return tile == nullptr || (tile->m_width == TTiled::kTileSize && tile->m_height == TTiled::kTileSize);
    }

    // The pixel bytes of tag 0 or 2, checked and kept for reading into the
    // tile; another tag makes the tile present with its fill.
    bool Gather(int tag, int32_t col, int32_t row, int revision)
    {
        const int64_t n = static_cast<int64_t>(row) * m_image.m_tilesX + col;
        if (tag != TUndoTileStore::kTagRaw && tag != TUndoTileStore::kTagCompressed)
            return FullOrAbsent(n) && m_image.GetTileForWrite(col, row) != nullptr;
        if (!FullOrAbsent(n))
            return false;
        const int bytes = TileBufferBytes<TTiled>();
        int length = 0;
        if (!m_in.Int(length) || (tag == TUndoTileStore::kTagRaw && length != bytes))
            return false;
        const char* at = m_in.Take(length);
        if (at == nullptr)
            return false;
        size_t declared = 0;
        if (tag == TUndoTileStore::kTagCompressed &&
            (!snappy::GetUncompressedLength(at, static_cast<size_t>(length), &declared) ||
             declared != static_cast<size_t>(bytes)))
            return false;
        m_reads.push_back(
            TPixelRead<TTiled>{&m_image, col, row, revision, at, length, tag == TUndoTileStore::kTagCompressed});
        m_pending[static_cast<size_t>(n)] = 1;
        return true;
    }

    CBoundedReader& m_in;
    TTiled& m_image;
    std::vector<TPixelRead<TTiled>> m_reads;
    std::vector<uint8_t> m_pending;
};

// The tiles absent now that the entries of a restore write pixels into,
// made present before any entry is read: every one of them, or none when one
// cannot be made (no memory; those made are absent again with their values
// and edit counts), so that a restore short of memory changes nothing.
// Damage stops the walk; the restore itself then finds and reports it.
template <class TTiled>
bool MakeTilesToWrite(CBoundedReader& in, TTiled& image)
{
    typedef typename TTiled::TPixel TPixel;
    struct TMade {
        int64_t m_n;
        TPixel m_value;
        uint32_t m_edit;
    };
    std::vector<TMade> made;
    int count = 0;
    if (!in.Int(count) || count < 0 || count > in.Left() / kEntryHeadBytes)
        return true;
    try {
        for (int i = 0; i < count; ++i) {
            int col = 0, row = 0, tag = 0, revision = 0;
            if (!in.Int(col) || !in.Int(row) || !in.Int(tag) || !in.Int(revision))
                return true;
            int skip = 0;
            if (tag == TUndoTileStore::kTagUniform)
                skip = static_cast<int>(sizeof(TPixel));
            else if ((tag == TUndoTileStore::kTagRaw || tag == TUndoTileStore::kTagCompressed) && !in.Int(skip))
                return true;
            if (skip > 0 && in.Take(skip) == nullptr)
                return true;
            if (tag == TUndoTileStore::kTagAbsent || tag == TUndoTileStore::kTagUniform ||
                !InsideGrid(col, row, image.m_tilesX, image.m_tilesY))
                continue;
            const int64_t n = static_cast<int64_t>(row) * image.m_tilesX + col;
            if (image.m_tiles[n] != nullptr)
                continue;
            const uint32_t edit = image.m_noCount ? 0 : image.m_revisions[n].m_edit;
            made.push_back(TMade{n, image.m_uniform[n], edit});
            if (image.GetTileForWriteUnchecked(col, row) == nullptr)
                throw std::bad_alloc();
        }
        return true;
    } catch (const std::bad_alloc&) {
        for (const TMade& m : made) {
            image.FillTile(static_cast<int32_t>(m.m_n % image.m_tilesX), static_cast<int32_t>(m.m_n / image.m_tilesX),
                           m.m_value);
            SetRevision(image, m.m_n, static_cast<int>(m.m_edit));
        }
        return false;
    }
}

} // namespace

TUndoTileStore::TUndoTileStore(int mode) : m_mode(mode), m_stream(kStoreStep) {}

bool TUndoTileStore::Keep(CMemStream& written)
{
    if (written.m_failed)
        return false;
    // The capture's buffer itself, cut to the capacity one write of its n
    // bytes would give the store's stream: the same bytes and capacity
    // without copying them again.
    const int n = written.m_bytePos;
    const int capacity = kStoreStep * (n / kStoreStep + 1);
    void* kept = capacity <= written.m_capacity ? std::realloc(written.m_data, static_cast<size_t>(capacity)) : nullptr;
    if (kept == nullptr)
        return Load(written.m_data, n, m_width, m_height);
    written.m_data = nullptr;
    written.Free();
    m_stream.Free();
    m_stream.m_failed = false;
    m_stream.m_data = static_cast<uint8_t*>(kept);
    m_stream.m_capacity = capacity;
    m_stream.m_bytePos = n;
    m_length = n;
    m_valid = true;
    return true;
}

bool TUndoTileStore::Load(const void* bytes, int length, int width, int height)
{
    m_stream.Free();
    m_stream.m_failed = false;
    m_valid = false;
    m_length = 0;
    if (length <= 0 || !m_stream.WriteBytes(bytes, length)) {
        m_stream.Free();
        return false;
    }
    m_width = width;
    m_height = height;
    m_length = length;
    m_valid = true;
    return true;
}

template <class TTiled>
bool TUndoTileStore::CaptureImage(const TTiled& image, const TRect* rect, bool uniformTest)
{
    m_width = image.m_width;
    m_height = image.m_height;
    CMemStream written(kCaptureStep);
    TRect area(image.m_width, image.m_height);
    if (rect != nullptr)
        area.SetIntersect(area, *rect);
    if (area.w > 0 && area.h > 0)
        area.ToCells(TTiled::kTileSize);
    else
        area.Clear();
    std::vector<TTileCell> cells;
    cells.reserve(static_cast<size_t>(area.w) * static_cast<size_t>(area.h));
    for (int32_t row = area.y; row < area.y + area.h; ++row)
        for (int32_t col = area.x; col < area.x + area.w; ++col)
            cells.push_back(TTileCell{col, row});
    WriteEntries(image, m_mode, uniformTest, cells, written);
    return Keep(written);
}

template <class TTiled>
bool TUndoTileStore::CaptureCells(const TTiled& image, const CDirtyRegion& region, bool uniformTest)
{
    m_width = image.m_width;
    m_height = image.m_height;
    std::vector<TRect> rects;
    region.GetRects(rects);
    if (rects.empty())
        return true;
    std::vector<TTileCell> cells;
    cells.reserve(rects.size());
    for (const TRect& rect : rects)
        cells.push_back(TTileCell{rect.x / TTiled::kTileSize, rect.y / TTiled::kTileSize});
    CMemStream written(kCaptureStep);
    WriteEntries(image, m_mode, uniformTest, cells, written);
    return Keep(written);
}

template <class TTiled>
bool TUndoTileStore::RestoreImage(TTiled& image)
{
    if (!m_valid || image.m_width != m_width || image.m_height != m_height)
        return false;
    {
        CBoundedReader walk(m_stream, m_length);
        if (!MakeTilesToWrite(walk, image))
            return false;
    }
    CBoundedReader in(m_stream, m_length);
    int count = 0;
    if (!in.Int(count) || count < 0 || count > in.Left() / kEntryHeadBytes)
        return false;
    CEntryReader<TTiled> reader(in, image);
    for (int i = 0; i < count; ++i)
        if (!reader.Read()) {
            reader.Finish();
            return false;
        }
    return reader.Finish();
}

#define QM_UNDO_TILES_DEPTH(STORE, TILED)                                                                    \
    bool STORE::Capture(const TILED& image, const TRect* rect, bool uniformTest)                             \
    {                                                                                                         \
        return CaptureImage(image, rect, uniformTest);                                                       \
    }                                                                                                         \
    bool STORE::CaptureTiles(const TILED& image, const CDirtyRegion& region, bool uniformTest)               \
    {                                                                                                         \
        return CaptureCells(image, region, uniformTest);                                                     \
    }                                                                                                         \
    bool STORE::Restore(TILED& image) { return RestoreImage(image); }

QM_UNDO_TILES_DEPTH(TUndoTiles, CImageTile1)
QM_UNDO_TILES_DEPTH(TUndoTiles, CImageTile8)
QM_UNDO_TILES_DEPTH(TUndoTiles, CImageTile16)
QM_UNDO_TILES_DEPTH(TUndoTiles, CImageTile32)
QM_UNDO_TILES_DEPTH(TUndoTiles64, CImageTile64)

#undef QM_UNDO_TILES_DEPTH

} // namespace vask
