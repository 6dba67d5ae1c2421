// Undo tile stores: the pixels of part of one tiled image, kept tile by tile
// in a byte stream. Each 128 x 128 tile is stored as its pixel bytes (raw or
// compressed with snappy's raw block format), as the single value of a
// uniform tile, or as a marker for an absent tile of value zero.
//
// Stream (32-bit little-endian ints, every entry 4-byte aligned): count, then
// per entry col, row, tag, revision and by tag: 0 length + pixel bytes,
// 2 length + snappy block, 255 the uniform value (pixel size), 128 nothing;
// padding to a multiple of 4 after the data.
//
// A capture replaces the content and reports false when the stream cannot
// grow (the store is then left not valid). A restore trusts nothing it reads:
// any entry that does not fit the written bytes, the tile size or the image's
// grid ends it with false. A restore that cannot make the tiles it writes
// (no memory) answers false before it changes anything.
#pragma once

#include "_manga/core/mem_stream.h"
#include "_manga/core/rect.h"
#include "_manga/image/image_fwd.h"

#include <cstdint>

namespace vask {

class CDirtyRegion;

// What the stores of every depth share: the members and the memory size.
class TUndoTileStore {
public:
    static constexpr int kTagRaw = 0;
    static constexpr int kTagCompressed = 2;
    static constexpr int kTagAbsent = 128;
    static constexpr int kTagUniform = 255;

    explicit TUndoTileStore(int mode);
    TUndoTileStore(const TUndoTileStore&) = delete;
    TUndoTileStore& operator=(const TUndoTileStore&) = delete;

    // The allocated capacity of the stream.
    int64_t GetMemoryUsage() const { return m_stream.m_capacity; }
    // Bytes the last capture wrote; reads never pass them.
    int GetLength() const { return m_length; }
    // Takes over stored bytes as if a capture of a width x height image had
    // written them (the store becomes valid); false when they cannot be kept.
    bool Load(const void* bytes, int length, int width, int height);

    bool m_valid = false;
    int m_mode;
    int m_width = 0;
    int m_height = 0;
    CMemStream m_stream;

protected:
    template <class TTiled>
    bool CaptureImage(const TTiled& image, const TRect* rect, bool uniformTest);
    template <class TTiled>
    bool CaptureCells(const TTiled& image, const CDirtyRegion& region, bool uniformTest);
    template <class TTiled>
    bool RestoreImage(TTiled& image);

private:
    // Takes over the bytes of a finished capture.
    bool Keep(CMemStream& written);

    int m_length = 0;
};

// 1, 8, 16 and 32-bit images.
class TUndoTiles : public TUndoTileStore {
public:
    explicit TUndoTiles(int mode) : TUndoTileStore(mode) {}

    // The tiles under rect (the whole image for null).
    bool Capture(const CImageTile1& image, const TRect* rect, bool uniformTest);
    bool Capture(const CImageTile8& image, const TRect* rect, bool uniformTest);
    bool Capture(const CImageTile16& image, const TRect* rect, bool uniformTest);
    bool Capture(const CImageTile32& image, const TRect* rect, bool uniformTest);
    // The tiles of the region's marked cells; a region without one leaves
    // the store as it was.
    bool CaptureTiles(const CImageTile1& image, const CDirtyRegion& region, bool uniformTest);
    bool CaptureTiles(const CImageTile8& image, const CDirtyRegion& region, bool uniformTest);
    bool CaptureTiles(const CImageTile16& image, const CDirtyRegion& region, bool uniformTest);
    bool CaptureTiles(const CImageTile32& image, const CDirtyRegion& region, bool uniformTest);
    bool Restore(CImageTile1& image);
    bool Restore(CImageTile8& image);
    bool Restore(CImageTile16& image);
    bool Restore(CImageTile32& image);
};

class TUndoTiles64 : public TUndoTileStore {
public:
    explicit TUndoTiles64(int mode) : TUndoTileStore(mode) {}

    bool Capture(const CImageTile64& image, const TRect* rect, bool uniformTest);
    bool CaptureTiles(const CImageTile64& image, const CDirtyRegion& region, bool uniformTest);
    bool Restore(CImageTile64& image);
};

} // namespace vask
