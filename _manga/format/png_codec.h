// The program's own PNG layer under animated PNG: the file signature, chunk
// identification and framing (big-endian length, type, data, CRC-32 over type
// and data), the bounded walk over chunks, the decoding of rows of every
// colour type and bit depth into a 32-bit image, the packing of a 32-bit image
// rectangle into filtered, deflated RGBA rows, and two small BMP helpers.
#pragma once

#include "_manga/core/rect.h"
#include "_manga/core/wstring.h"
#include "_manga/pixel/pixel.h"

#include <cstdint>
#include <memory>
#include <vector>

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

// True for a critical chunk: the first type letter is upper-case.
bool IsCriticalPngChunk(const char* type);

// Big-endian fields of chunk data.
void StorePngU32(uint8_t* p, uint32_t value);
void StorePngU16(uint8_t* p, uint16_t value);
uint32_t LoadPngU32(const uint8_t* p);
uint16_t LoadPngU16(const uint8_t* p);

// Reads the length and type of the chunk at the file's position. False (the
// walk over the file ends) on a short read, or when the length is above
// 2^31 - 1 or passes the bytes left in a file of fileLength bytes.
bool ReadPngChunkHeader(CFile& file, int64_t fileLength, uint32_t& length, char* type);

// A whole chunk as ReadPngChunk read it.
struct TPngChunk {
    uint32_t m_length = 0;
    char m_type[4] = {};
    int m_id = -1;        // GetPngChunkId of the type
    bool m_sound = false; // the stored checksum is that of type and data
};
// Reads the chunk at the file's position: its header (as ReadPngChunkHeader),
// its data and its checksum. The data of a chunk with an id lands in data;
// any other chunk's data is only checksummed. False when any part cannot be
// read.
bool ReadPngChunk(CFile& file, int64_t fileLength, CCrc32& crc, TPngChunk& chunk, std::vector<uint8_t>& data);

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
// True for a layout the PNG standard defines: colour type 0 (grey) at 1, 2,
// 4, 8 or 16 bits, 2 (RGB), 4 (grey and alpha) or 6 (RGBA) at 8 or 16, 3
// (palette) at 1, 2, 4 or 8; compression and filter method 0; interlace 0
// or 1. The size is the caller's to check.
bool IsPngHeaderValid(const TPngHeader& header);

// 256 colours 0xAARRGGBB, all opaque black to start with. A PLTE chunk sets
// the colours of the entries it lists, a tRNS chunk the alphas of entries
// 0, 1, 2 ...; the entries past 256 are not taken. The colour key is the
// tRNS chunk of a grey (m_key[0]) or RGB image: the samples as stored, of
// which the image's bit depth uses the low bits.
struct TPngPalette {
    TPngPalette();
    TPixel32 m_colors[256];
    bool m_keyed = false;
    uint16_t m_key[3] = {};
};
void SetPngPaletteColors(TPngPalette& palette, const uint8_t* data, int length);
void SetPngPaletteAlphas(TPngPalette& palette, const uint8_t* data, int length);
// A tRNS chunk of an image of the colour type: the palette's alphas (type 3),
// the colour key of 2 bytes (type 0) or 6 bytes (type 2); a key of another
// length and the chunk of an image with alpha are not taken.
void SetPngTransparency(TPngPalette& palette, uint8_t colorType, const uint8_t* data, int length);

// The PNG predictor of left a, above b and upper-left c.
int PaethPredictor(int a, int b, int c);

// Decodes the collected compressed data as one image of width x height into
// image and empties the collector. Every layout IsPngHeaderValid takes is
// decoded (rows stored one after the other: the interlace method is not
// looked at); rows the data does not reach, a row filter above 4, data that
// cannot be inflated or inflates past the rows and a header that is not
// valid give opaque black. False, the collector emptied too, when the
// image cannot be sized (a side of 0 included), its rows cannot be held in
// memory or the collected data could not fill a thousandth of them (it is
// then never sized).
bool DecodePngImage(int32_t width, int32_t height, const TPngHeader& header, CStringBuffer& collector,
                    const TPngPalette& palette, CImage32& image);
// The fewest bytes the inflated rows of an image of the size take in any
// layout the header may give: its rows of whole bytes, without filter bytes.
int64_t GetPngMinimumRawBytes(uint32_t width, uint32_t height, const TPngHeader& header);
// Row decoders over the inflated rows (filter byte and width x bytes per
// pixel each) of an image already sized width x height.
void DecodePngRowsPalette(const uint8_t* rows, int32_t width, int32_t height, const TPngPalette& palette,
                          CImage32& image);
void DecodePngRowsRgb(const uint8_t* rows, int32_t width, int32_t height, CImage32& image);
void DecodePngRowsRgba(const uint8_t* rows, int32_t width, int32_t height, CImage32& image);
// The row decoder of any valid layout: samples of 16 bits rounded to 8, grey
// of 1, 2 and 4 bits stretched to 0..255, indices looked up in the palette,
// and alpha 0 where a grey or RGB pixel matches the palette's colour key.
void DecodePngRows(const uint8_t* rows, int32_t width, int32_t height, const TPngHeader& header,
                   const TPngPalette& palette, CImage32& image);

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
