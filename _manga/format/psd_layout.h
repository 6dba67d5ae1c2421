// The byte layout of layered PSD files, version 1, shared by every PSD reader
// and writer: the blend-key mapping in both directions, the layer-name
// codecs, the image-resource block writers and the check whether a document
// needs layer records.
//
// Every multi-byte integer of the format is big-endian; the writers take the
// byte-order flag (swap, from IsLittleEndianHost) that turns host values into
// file order. Each resource writer appends one complete resource block
// ("8BIM", id, name padded to even length, data size, data, pad byte) and is
// meant for an empty buffer of its own.
#pragma once

#include "_manga/image/image_fwd.h"

#include <cstdint>
#include <string>

namespace vask {

class CFile;
class CMangaDoc;
class CMangaLayer;
class CStringBuffer;

// Colour modes of the header.
constexpr int32_t kPsdModeBitmap = 0;
constexpr int32_t kPsdModeGrey = 1;
constexpr int32_t kPsdModeIndexed = 2;
constexpr int32_t kPsdModeRgb = 3;
constexpr int32_t kPsdModeCmyk = 4;
// Modes no reader takes.
constexpr int32_t kPsdModeMultichannel = 7;
constexpr int32_t kPsdModeDuotone = 8;
constexpr int32_t kPsdModeLab = 9;

// Compressions of channel data.
constexpr int32_t kPsdCompressionRaw = 0;
constexpr int32_t kPsdCompressionPackBits = 1;
constexpr int32_t kPsdCompressionZip = 2;
constexpr int32_t kPsdCompressionZipPredicted = 3;

// The 26-byte file header in host order; width and height are capped at
// INT32_MAX.
struct TPsdHeader {
    bool m_signed = false; // the file starts with "8BPS"
    int32_t m_channels = 0;
    int32_t m_height = 0;
    int32_t m_width = 0;
    int32_t m_depth = 0;
    int32_t m_mode = 0;
};

// Reads the header as one block; false when 26 bytes cannot be read.
bool ReadPsdHeader(CFile& file, TPsdHeader& header);
// Writes the header of a version 1 file (signature "8BPS").
void WritePsdHeader(CFile& file, int32_t channels, int32_t height, int32_t width, int32_t depth, int32_t mode);
// Writes the image resource section: the u32 sum of the blocks' lengths and
// the blocks in order.
void WritePsdResourceSection(CFile& file, const CStringBuffer* const* blocks, int32_t count);

// Image resource ids.
constexpr uint16_t kPsdResolutionResource = 1005;
constexpr uint16_t kPsdTargetLayerResource = 1024;
constexpr uint16_t kPsdGuidesResource = 1032;
constexpr uint16_t kPsdThumbnailResource = 1036;
constexpr uint16_t kPsdIccProfileResource = 1039;

// Sets the mode whose key equals the 4 bytes at key; no match leaves the layer alone.
void SetLayerModeFromPsdKey(const void* key, CMangaLayer& layer);
// The 4-character key of the layer's mode ("norm" for a mode outside the table).
const char* GetPsdBlendKey(const CMangaLayer& layer);

// Decodes UTF-16BE bytes into the layer's name; nothing without the codec.
void SetLayerNameFromUtf16BE(CMangaLayer& layer, const void* bytes, int32_t byteCount);
// The name in Shift-JIS as a counted string (at most 255 bytes) padded to 4.
void WritePsdLayerName(CStringBuffer& buffer, const CMangaLayer& layer);
// The "luni" block with the whole name in UTF-16BE; nothing without the codec.
void WritePsdUnicodeName(CStringBuffer& buffer, const CMangaLayer& layer, bool swap);

void WritePsdResolutionInfo(CStringBuffer& buffer, int32_t dpi, bool swap);
void WritePsdTargetLayer(CStringBuffer& buffer, uint16_t index, bool swap);
void WritePsdGuides(CStringBuffer& buffer, CMangaDoc& document, bool swap);
void WritePsdIccProfile(CStringBuffer& buffer, const std::string& profileBytes, bool swap);

// Encodes the image as JPEG into a block allocated with malloc and sets its
// size; null when it cannot.
typedef uint8_t* (*TPsdJpegEncoder)(const CImage32& image, int32_t& size);
// The thumbnail resource of a 32-bit image; the encoder's block is freed here.
// Nothing without an encoder or when it gives no bytes.
void WritePsdThumbnail(CStringBuffer& buffer, const CImage32& image, bool swap, TPsdJpegEncoder encoder);

// Whether a pixel of the image, inside its size, is not fully opaque;
// absent tiles count with their uniform value.
bool HasTranslucentPixel(const CImageTile32& image);
bool HasTranslucentPixel(const CImageTile64& image);

// False only for a document of one layer of exactly the canvas size, without
// materials, mask or offset, that is no vector layer and shows no
// see-through pixel on the page (of a 32-bit, 64-bit, text or pen layer),
// which needs no layer records.
bool CanExportPsd(CMangaDoc& document);


} // namespace vask
