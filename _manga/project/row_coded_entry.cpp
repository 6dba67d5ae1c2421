/*
 * Moves tile images to and from chunk entries. Writing gathers the coded rows in one memory stream
 * and stores them with a single call, while reading feeds each inflated piece to a row decoder.
 * The templates are instantiated at the end for three tile types, and another type needs its own
 * line there to link.
 */
#include "_manga/project/row_coded_entry.h"

#include "_manga/core/chunk.h"
#include "_manga/core/mem_stream.h"
#include "_manga/image/image_tile.h"
#include "_manga/project/tile_rows.h"

namespace vask {

namespace {

constexpr int32_t kMaxBitmapSide = 32760;
constexpr int64_t kMaxBitmapPixels = int64_t(1) << 28;

} // namespace

bool IsReadableBitmapSize(int32_t width, int32_t height)
{
    // Both limits matter: 32760 x 32760 passes the side checks, but its 1,073,217,600 pixels
    // exceed 2^28 = 268,435,456. 16384 x 16384 is exactly 2^28 and passes.
    return width >= 1 && height >= 1 && width <= kMaxBitmapSide && height <= kMaxBitmapSide &&
           int64_t(width) * height <= kMaxBitmapPixels;
}

bool IsSoundEntry(CChunkReader& reader, const std::string& name, int64_t& rawSize)
{
    TChunkHeader header;
    // The callback drops each piece and returns true, so the stream runs to its end.
    const bool sound = reader.StreamChunk(name, header, [](const uint8_t*, int) { return true; });
    rawSize = sound ? header.m_rawSize : 0;
    return sound;
}

template <class TTile>
bool WriteRowCodedEntry(CChunkWriter& writer, const std::string& name, const TTile& image, int step)
{
    CMemStream stream(step);
    WriteTileRows(image, stream);
    return writer.WriteChunk(stream.m_data, stream.m_bytePos, name, kChunkZlib);
}

template <class TTile>
bool ReadRowCodedEntry(CChunkReader& reader, const std::string& name, TTile& image)
{
    CTileRowsReader<TTile> rows(image);
    TChunkHeader header;
    const bool sound = reader.StreamChunk(name, header, [&rows](const uint8_t* data, int size) {
        rows.Feed(data, size);
        return true;
    });
    // Finish is kept for a sound payload that had bytes, so an empty or damaged entry never
    // reaches it.
    if (sound && header.m_rawSize > 0)
        rows.Finish();
    return sound;
}

#define VASK_ROW_CODED_ENTRY_INSTANCE(TTile)                                                                   \
    template bool WriteRowCodedEntry<TTile>(CChunkWriter & writer, const std::string& name, const TTile& image, \
                                            int step);                                                         \
    template bool ReadRowCodedEntry<TTile>(CChunkReader & reader, const std::string& name, TTile& image);

VASK_ROW_CODED_ENTRY_INSTANCE(CImageTile1)
VASK_ROW_CODED_ENTRY_INSTANCE(CImageTile8)
VASK_ROW_CODED_ENTRY_INSTANCE(CImageTile32)

#undef VASK_ROW_CODED_ENTRY_INSTANCE

} // namespace vask
