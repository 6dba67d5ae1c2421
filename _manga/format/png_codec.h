// The program's own PNG layer under animated PNG: the file signature, chunk
// identification and framing (big-endian length, type, data, CRC-32 over type
// and data), the bounded walk over chunk headers, the decoding of 8-bit RGB,
// RGBA and palette rows into a 32-bit image, the packing of a 32-bit image
// rectangle into filtered, deflated RGBA rows, and two small BMP helpers.
#pragma once

#include "_manga/core/rect.h"
#include "_manga/core/wstring.h"
#include "_manga/pixel/pixel.h"

#include <cstdint>
#include <memory>

namespace vask {

class CCrc32;
class CFile;
class CImage32;
class CStringBuffer;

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
uint32_t LoadPngU32(const uint8_t* p);
uint16_t LoadPngU16(const uint8_t* p);

// Reads the length and type of the chunk at the file's position. False (the
// walk over the file ends) on a short read, or when the length is above
// 2^31 - 1 or passes the bytes left in a file of fileLength bytes.
bool ReadPngChunkHeader(CFile& file, int64_t fileLength, uint32_t& length, char* type);

// The IHDR data: width and height in host order, then the five bytes as stored.
struct TPngHeader {
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    uint8_t m_bitDepth = 0;
    uint8_t m_colorType = 0;
    uint8_t m_compression = 0;
    uint8_t m_filter = 0;
    uint8_t m_interlace = 0;
};
constexpr int kPngHeaderSize = 13;
void LoadPngHeader(const uint8_t* data, TPngHeader& header);

// 256 colours 0xAARRGGBB, all opaque black to start with. A PLTE chunk sets
// the colours of the entries it lists, a tRNS chunk the alphas of entries
// 0, 1, 2 ...; the entries past 256 are not taken.
struct TPngPalette {
    TPngPalette();
    TPixel32 m_colors[256];
};
void SetPngPaletteColors(TPngPalette& palette, const uint8_t* data, int length);
void SetPngPaletteAlphas(TPngPalette& palette, const uint8_t* data, int length);

// The PNG predictor of left a, above b and upper-left c.
int PaethPredictor(int a, int b, int c);

// Decodes the collected compressed data as one image of width x height into
// image and empties the collector. Bit depth 8 of colour types 2 (RGB),
// 3 (palette) and 6 (RGBA) is decoded; rows the data does not reach, a row
// filter above 4, data that cannot be inflated or inflates past the rows,
// a filter method other than 0 and every other colour type or depth give
// opaque black. False, the collector emptied too, only when the image cannot
// be sized (a side of 0 included) or its rows cannot be held in memory.
bool DecodePngImage(int32_t width, int32_t height, const TPngHeader& header, CStringBuffer& collector,
                    const TPngPalette& palette, CImage32& image);
// Row decoders over the inflated rows (filter byte and width x bytes per
// pixel each) of an image already sized width x height.
void DecodePngRowsPalette(const uint8_t* rows, int32_t width, int32_t height, const TPngPalette& palette,
                          CImage32& image);
void DecodePngRowsRgb(const uint8_t* rows, int32_t width, int32_t height, CImage32& image);
void DecodePngRowsRgba(const uint8_t* rows, int32_t width, int32_t height, CImage32& image);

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
// per pixel, packed in bands and deflated at zlib's default level into a
// buffer of zlib's bound, so any rectangle's rows fit. False, with nothing handed out, for a
// rectangle that is empty or leaves the image, rows over 2 GiB or a failed
// allocation.
bool PackPngRows(const CImage32& image, const TRect& rect, std::unique_ptr<uint8_t[]>& data, int& length);

// Reads the 14-byte file header and the 40-byte info header: true when the
// file starts with "BM", the bit count is 1, 8 or 24 and the compression
// field is 0. Reports the bit count, whether the compression field was not 0
// and, for 8 bits, whether a palette entry (as many as the colours-used
// field says, 256 when 0, at most 256) is not grey.
bool ProbeBmp(const WString& path, int32_t& bitsPerPixel, bool& compressed, bool& hasColor);
// BMP files are read through Qt's image reader: this one reads nothing,
// makes every pixel of the image opaque and returns false.
bool LoadBmp(CImage32& image, const WString& path);

} // namespace vask
