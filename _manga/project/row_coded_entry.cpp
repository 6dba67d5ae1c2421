#include "_manga/project/row_coded_entry.h"

#include "_manga/core/chunk.h"
#include "_manga/core/mem_stream.h"
#include "_manga/image/image_tile.h"
#include "_manga/project/tile_rows.h"

#include <cstdlib>

namespace vask {

namespace {

constexpr int32_t kMaxBitmapSide = 32760;
constexpr int64_t kMaxBitmapPixels = int64_t(1) << 28;

} // namespace

bool IsReadableBitmapSize(int32_t width, int32_t height)
{
    return width >= 1 && height >= 1 && width <= kMaxBitmapSide && height <= kMaxBitmapSide &&
           int64_t(width) * height <= kMaxBitmapPixels;
}

CEntryPayload::~CEntryPayload()
{
    std::free(m_data);
}

bool CEntryPayload::Read(CChunkReader& reader, const std::string& name)
{
    std::free(m_data);
    m_data = nullptr;
    m_size = 0;
    TChunkHeader header;
    uint8_t* data = nullptr;
    if (!reader.ReadChunk(name, header, data))
        return false;
    m_data = data;
    m_size = header.m_rawSize;
    return true;
}

template <class TTile>
bool WriteRowCodedEntry(CChunkWriter& writer, const std::string& name, const TTile& image, int step)
{
    CMemStream stream(step);
    WriteTileRows(image, stream);
    return writer.WriteChunk(stream.m_data, stream.m_bytePos, name, kChunkZlib);
}

template <class TTile>
void DecodeRowCodedEntry(TTile& image, const CEntryPayload& payload)
{
    if (!payload.IsEmpty())
        ReadTileRows(image, payload.GetData(), payload.GetSize());
}

#define VASK_ROW_CODED_ENTRY_INSTANCE(TTile)                                                                   \
    template bool WriteRowCodedEntry<TTile>(CChunkWriter & writer, const std::string& name, const TTile& image, \
                                            int step);                                                         \
    template void DecodeRowCodedEntry<TTile>(TTile & image, const CEntryPayload& payload);

VASK_ROW_CODED_ENTRY_INSTANCE(CImageTile1)
VASK_ROW_CODED_ENTRY_INSTANCE(CImageTile8)
VASK_ROW_CODED_ENTRY_INSTANCE(CImageTile32)

#undef VASK_ROW_CODED_ENTRY_INSTANCE

} // namespace vask
