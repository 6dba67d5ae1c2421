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

// The image's rows coded into a memory stream growing by step bytes, stored
// as one zlib entry; the chunk writer's result.
template <class TTile>
bool WriteRowCodedEntry(CChunkWriter& writer, const std::string& name, const TTile& image, int step);

// Decodes the entry's payload into the image the caller sized, inflating it
// piece by piece (CTileRowsReader), never whole; the rows before a damaged
// record stay. False when the entry is missing or its payload is damaged,
// the image then holding what was decoded before; an empty entry leaves the
// image as it is.
template <class TTile>
bool ReadRowCodedEntry(CChunkReader& reader, const std::string& name, TTile& image);

// Whether the entry is there with a sound payload (inflated to no memory),
// and its inflated size.
bool IsSoundEntry(CChunkReader& reader, const std::string& name, int64_t& rawSize);

} // namespace vask
