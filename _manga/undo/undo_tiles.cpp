#include "_manga/undo/undo_tiles.h"

#include "_manga/core/dirty_region.h"
#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"
#include "_manga/image/image_tile_format.h"

#include <snappy.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace vask {

namespace {

constexpr int kCaptureStep = 1048576;
constexpr int kStoreStep = 1024;
// col, row, tag, revision: the least an entry takes.
constexpr int kEntryHeadBytes = 16;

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

// The pixels of one present tile: tag 0, 2 or another tag (keeps its fill).
template <class TTiled>
bool ReadPixels(CBoundedReader& in, int tag, typename TTiled::TImageType& tile)
{
    const int bytes = TileBufferBytes<TTiled>();
    char* pixels = reinterpret_cast<char*>(tile.m_pixels);
    int length = 0;
    if (tag == TUndoTileStore::kTagRaw)
        return in.Int(length) && length == bytes && in.Bytes(pixels, length);
    if (tag != TUndoTileStore::kTagCompressed)
        return true;
    if (!in.Int(length))
        return false;
    const char* packed = in.Take(length);
    size_t declared = 0;
    return packed != nullptr && snappy::GetUncompressedLength(packed, static_cast<size_t>(length), &declared) &&
           declared == static_cast<size_t>(bytes) && snappy::RawUncompress(packed, static_cast<size_t>(length), pixels);
}

template <class TTiled>
bool ReadEntry(CBoundedReader& in, TTiled& image)
{
    typedef typename TTiled::TPixel TPixel;
    int col = 0, row = 0, tag = 0, revision = 0;
    if (!in.Int(col) || !in.Int(row) || !in.Int(tag) || !in.Int(revision))
        return false;
    // An absent tile outside the grid is skipped; any other entry there is damage.
    if (!InsideGrid(col, row, image.m_tilesX, image.m_tilesY))
        return tag == TUndoTileStore::kTagAbsent;
    const int64_t n = static_cast<int64_t>(row) * image.m_tilesX + col;
    if (tag == TUndoTileStore::kTagAbsent) {
        image.ClearTile(col, row);
        SetRevision(image, n, revision);
        return true;
    }
    if (tag == TUndoTileStore::kTagUniform) {
        TPixel v;
        if (!in.Bytes(&v, static_cast<int>(sizeof v)))
            return false;
        image.FillTile(col, row, v);
    } else {
        typename TTiled::TImageType* tile = image.GetTileForWrite(col, row);
        if (tile == nullptr || tile->m_width != TTiled::kTileSize || tile->m_height != TTiled::kTileSize ||
            !ReadPixels<TTiled>(in, tag, *tile))
            return false;
    }
    SetRevision(image, n, revision);
    return true;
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
    ReserveEntries<TTiled>(written, static_cast<int64_t>(area.w) * area.h);
    written.WriteInt32(area.w * area.h);
    CEntryWriter<TTiled> writer(image, m_mode, uniformTest, written);
    for (int32_t row = area.y; row < area.y + area.h; ++row)
        for (int32_t col = area.x; col < area.x + area.w; ++col)
            writer.Write(col, row);
    return Keep(written);
}

template <class TTiled>
bool TUndoTileStore::CaptureCells(const TTiled& image, const CDirtyRegion& region, bool uniformTest)
{
    m_width = image.m_width;
    m_height = image.m_height;
    std::vector<TRect> cells;
    region.GetRects(cells);
    if (cells.empty())
        return true;
    CMemStream written(kCaptureStep);
    ReserveEntries<TTiled>(written, static_cast<int64_t>(cells.size()));
    written.WriteInt32(static_cast<int>(cells.size()));
    CEntryWriter<TTiled> writer(image, m_mode, uniformTest, written);
    for (const TRect& cell : cells)
        writer.Write(cell.x / TTiled::kTileSize, cell.y / TTiled::kTileSize);
    return Keep(written);
}

template <class TTiled>
bool TUndoTileStore::RestoreImage(TTiled& image)
{
    if (!m_valid || image.m_width != m_width || image.m_height != m_height)
        return false;
    CBoundedReader in(m_stream, m_length);
    int count = 0;
    if (!in.Int(count) || count < 0 || count > in.Left() / kEntryHeadBytes)
        return false;
    for (int i = 0; i < count; ++i)
        if (!ReadEntry(in, image))
            return false;
    return true;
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
