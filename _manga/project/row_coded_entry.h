// Bitmaps of materials and vector objects in the binary part of a project:
// one zlib chunk per bitmap holding its row-coded data, and the size limits
// a bitmap read back from a file must keep.
#pragma once

#include <cstdint>
#include <string>

namespace vask {

class CChunkReader;
class CChunkWriter;

// 1..32760 pixels a side and at most 2^28 pixels.
bool IsReadableBitmapSize(int32_t width, int32_t height);

// The inflated payload of one entry, freed with the object.
class CEntryPayload {
public:
    CEntryPayload() = default;
    ~CEntryPayload();
    CEntryPayload(const CEntryPayload&) = delete;
    CEntryPayload& operator=(const CEntryPayload&) = delete;

    // False when the entry is missing or damaged; an empty entry leaves no data.
    bool Read(CChunkReader& reader, const std::string& name);
    const uint8_t* GetData() const { return m_data; }
    int64_t GetSize() const { return m_data != nullptr ? m_size : 0; }
    bool IsEmpty() const { return GetSize() == 0; }

private:
    uint8_t* m_data = nullptr;
    int64_t m_size = 0;
};

// The image's rows coded into a memory stream growing by step bytes, stored
// as one zlib entry; the chunk writer's result.
template <class TTile>
bool WriteRowCodedEntry(CChunkWriter& writer, const std::string& name, const TTile& image, int step);

// Decodes a non-empty payload into the image the caller sized; the rows
// before a damaged record stay.
template <class TTile>
void DecodeRowCodedEntry(TTile& image, const CEntryPayload& payload);

} // namespace vask
