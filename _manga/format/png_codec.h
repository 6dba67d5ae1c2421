// The program's own PNG layer under animated PNG: the file signature, chunk
// identification and framing (big-endian length, type, data, CRC-32 over type
// and data), and the packing of a 32-bit image rectangle into filtered,
// deflated RGBA rows.
#pragma once

#include "_manga/core/rect.h"

#include <cstdint>
#include <memory>

namespace vask {

class CCrc32;
class CFile;
class CImage32;

constexpr int kPngSignatureSize = 8;

// True when the 8 bytes are the PNG signature.
bool IsPngSignature(const uint8_t* bytes);
// Stores the 8 signature bytes; returns buffer.
uint8_t* WritePngSignature(uint8_t* buffer);

// The 4 type bytes are equal.
bool IsSameChunkType(const char* a, const char* b);
// Copies 4 type bytes; returns 4.
int CopyChunkType(char* dst, const char* src);
// "IHDR" 1, "IEND" 2, "IDAT" 3, "tRNS" 4, "iCCP" 5, "PLTE" 6, "acTL" 10,
// "fcTL" 11, "fdAT" 12, any other type -1 (byte-exact, case-sensitive).
int GetPngChunkId(const char* type);

// Big-endian fields of chunk data.
void StorePngU32(uint8_t* p, uint32_t value);
void StorePngU16(uint8_t* p, uint16_t value);

// Writes one chunk: the length of prefix and data, the type, the prefix
// bytes (may be none), the data bytes and the checksum over all but the
// length. Failures land in the file's write-failed flag.
void WritePngChunk(CFile& file, CCrc32& crc, const char* type, const uint8_t* prefix, int prefixLength,
                   const uint8_t* data, int length);
inline void WritePngChunk(CFile& file, CCrc32& crc, const char* type, const uint8_t* data, int length)
{
    WritePngChunk(file, crc, type, nullptr, 0, data, length);
}

// Rows of the rectangle, top to bottom, each the filter byte 0 and R, G, B, A
// per pixel, deflated at zlib's default level into a buffer of zlib's bound,
// so any rectangle's rows fit. False, with nothing handed out, for a
// rectangle that is empty or leaves the image, rows over 2 GiB or a failed
// allocation.
bool PackPngRows(const CImage32& image, const TRect& rect, std::unique_ptr<uint8_t[]>& data, int& length);

} // namespace vask
