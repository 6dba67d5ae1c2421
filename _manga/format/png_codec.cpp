/*
 * Reads and writes the parts of a PNG file and probes BMP headers. For reading, ReadPngChunk
 * delivers one checksummed chunk at a time; the header, palette and transparency functions turn
 * chunk data into TPngHeader and TPngPalette, which must be complete before DecodePngImage
 * inflates the collected data and unfilters its rows into an image. For writing, PackPngRows
 * deflates a rectangle of an image and WritePngChunk frames the result. PNG numbers are big-endian
 * and BMP numbers little-endian, so each has its own load functions.
 */
#include "_manga/format/png_codec.h"

#include "_manga/core/file.h"
#include "_manga/core/lexical.h"
#include "_manga/core/maths.h"
#include "_manga/core/zlib_block.h"
#include "_manga/image/image.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace vask {

namespace {

const uint8_t kPngSignature[kPngSignatureSize] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

// A chunk type and the number it is known by. The fifth character only holds the literal's
// terminator; comparisons use four.
struct TPngChunkName {
    char m_type[5];
    int m_id;
};

const TPngChunkName kPngChunkNames[] = {
    {"IHDR", 1}, {"IEND", 2}, {"IDAT", 3}, {"tRNS", 4}, {"iCCP", 5},
    {"PLTE", 6}, {"acTL", 10}, {"fcTL", 11}, {"fdAT", 12},
};

// The sides are compared with what is left of the image after x and y, not by adding x + w, which
// could overflow. An empty rectangle counts as outside.
bool IsInsideImage(const CImage32& image, const TRect& rect)
{
    return rect.w > 0 && rect.h > 0 && rect.x >= 0 && rect.y >= 0 && rect.w <= image.GetWidth() - rect.x &&
           rect.h <= image.GetHeight() - rect.y;
}

// Filter byte 0, then R, G, B, A of every pixel of the row.
void PackRow(const CImage32& image, const TRect& rect, int32_t y, uint8_t* out)
{
    *out++ = 0;
    const TPixel32* row = image.PixelPtrConst(rect.x, y);
    for (int32_t x = 0; x < rect.w; ++x) {
        const uint32_t v = row[x].m_v;
        out[0] = static_cast<uint8_t>(v >> 16);
        out[1] = static_cast<uint8_t>(v >> 8);
        out[2] = static_cast<uint8_t>(v);
        out[3] = static_cast<uint8_t>(v >> 24);
        out += 4;
    }
}

// About this many raw bytes are packed at a time and fed to the deflater.
constexpr int64_t kPackBandBytes = 256 << 10;

// Deflates the rectangle's rows band by band into packed (at least
// capacity bytes); the stream length, 0 when deflating failed.
int DeflateRows(const CImage32& image, const TRect& rect, int64_t rowBytes, uint8_t* packed, uLong capacity)
{
    // Whole rows only, and at least one, since a very wide row can exceed the band. At 1000 pixels
    // a row has 4001 bytes, so a band holds 262144 / 4001 = 65 rows.
    const int32_t bandRows = static_cast<int32_t>(std::max<int64_t>(1, kPackBandBytes / rowBytes));
    std::unique_ptr<uint8_t[]> band(new (std::nothrow) uint8_t[static_cast<size_t>(bandRows * rowBytes)]);
    z_stream stream = {};
    // deflateInit is not reached when the band could not be allocated, so this return has no zlib
    // state to free.
    if (!band || deflateInit(&stream, Z_DEFAULT_COMPRESSION) != Z_OK)
        return 0;
    stream.next_out = packed;
    // The output space is set once for all bands. With a capacity from compressBound it cannot run
    // out, so each call takes its whole input and the band can be refilled.
    stream.avail_out = static_cast<uInt>(capacity);
    int result = Z_OK;
    for (int32_t row = 0; row < rect.h && result == Z_OK; row += bandRows) {
        const int32_t count = std::min(bandRows, rect.h - row);
        for (int32_t k = 0; k < count; ++k)
            PackRow(image, rect, rect.y + row + k, band.get() + k * rowBytes);
        stream.next_in = band.get();
        stream.avail_in = static_cast<uInt>(count * rowBytes);
        // Only the last band finishes the stream. That call returns Z_STREAM_END, the one result
        // that counts as success below; anything else but Z_OK ends the loop early.
        result = deflate(&stream, row + count == rect.h ? Z_FINISH : Z_NO_FLUSH);
    }
    const int length = result == Z_STREAM_END ? static_cast<int>(stream.total_out) : 0;
    deflateEnd(&stream);
    return length;
}

const TPixel32 kOpaqueBlack{0xFF000000u};

// Undoes the row's filter in place over bytesPerPixel-byte pixels, with the
// unfiltered row above (zeros for the first row). False for a filter type
// above 4, the row left as it was.
bool UnfilterRow(uint8_t filter, uint8_t* row, const uint8_t* above, int32_t rowBytes, int32_t bytesPerPixel)
{
    if (filter > 4)
        return false;
    // Goes from left to right because the byte one pixel back must already be unfiltered when it
    // serves as a.
    for (int32_t i = 0; i < rowBytes; ++i) {
        const int a = i >= bytesPerPixel ? row[i - bytesPerPixel] : 0;
        const int b = above[i];
        const int c = i >= bytesPerPixel ? above[i - bytesPerPixel] : 0;
        int predicted = 0;
        switch (filter) {
        case 1: predicted = a; break;
        case 2: predicted = b; break;
        // The sum is made in int, so 255 + 255 does not wrap before it is halved.
        case 3: predicted = (a + b) / 2; break;
        case 4: predicted = PaethPredictor(a, b, c); break;
        default: break;
        }
        // Filters work modulo 256: 250 plus a prediction of 10 is stored as 4.
        row[i] = static_cast<uint8_t>(row[i] + predicted);
    }
    return true;
}

// Walks the rows of the layout (rowBytes after each filter byte, filters
// reaching back step bytes), unfiltering each into a private copy (the
// inflated rows stay as they are) and handing it to put (row bytes, y) or,
// for a row of unknown filter, to black (y) with the row's bytes set to
// repeats of the step bytes of blackBytes for the row below to see.
template <class TPut, class TBlack>
void WalkPngRows(const uint8_t* rows, int32_t rowBytes, int32_t height, int32_t step, const uint8_t* blackBytes,
                 TPut put, TBlack black)
{
    std::vector<uint8_t> above(static_cast<size_t>(rowBytes), 0);
    std::vector<uint8_t> row(static_cast<size_t>(rowBytes));
    for (int32_t y = 0; y < height; ++y) {
        // Each stored row is one filter byte and rowBytes of data. The offset is worked out in
        // size_t, so that it does not overflow 32 bits.
        const uint8_t* in = rows + static_cast<size_t>(y) * (static_cast<size_t>(rowBytes) + 1);
        std::memcpy(row.data(), in + 1, static_cast<size_t>(rowBytes));
        if (UnfilterRow(in[0], row.data(), above.data(), rowBytes, step)) {
            put(row.data(), y);
        } else {
            black(y);
            // The copies end exactly at rowBytes because step is 1 or a whole pixel, and so
            // divides it.
            for (int32_t x = 0; x < rowBytes; x += step)
                std::memcpy(row.data() + x, blackBytes, static_cast<size_t>(step));
        }
        // The finished row becomes the row above without a copy. The old buffer now in row is
        // overwritten at the start of the next turn.
        above.swap(row);
    }
}

void FillRowBlack(CImage32& image, int32_t width, int32_t y)
{
    for (int32_t x = 0; x < width; ++x)
        image.SetPixelUnchecked(x, y, kOpaqueBlack);
}

uint32_t PackRgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    return a << 24 | r << 16 | g << 8 | b;
}

// Samples per pixel of the colour type, 0 for a type PNG does not define.
int32_t GetPngChannels(uint8_t colorType)
{
    switch (colorType) {
    case 0:
    case 3: return 1;
    case 2: return 3;
    case 4: return 2;
    case 6: return 4;
    default: return 0;
    }
}

// Sample index of an unfiltered row at the depth, as stored.
uint32_t GetPngSample(const uint8_t* row, int64_t index, int depth)
{
    if (depth == 16)
        return static_cast<uint32_t>(row[2 * index] << 8 | row[2 * index + 1]);
    if (depth == 8)
        return row[index];
    const int64_t bit = index * depth;
    // Samples below 8 bits are packed from the high bits down. At depth 2, sample 5 starts at bit
    // 10, so byte 1 is shifted right by 8 - 2 - 2 = 4 and masked with 3.
    return static_cast<uint32_t>(row[bit >> 3] >> (8 - depth - (bit & 7))) & ((1u << depth) - 1);
}

// A sample as 0..255: 16 bits rounded, 1, 2 and 4 bits stretched.
uint32_t ScalePngSample(uint32_t value, int depth)
{
    if (depth == 16)
        return (value + 128) / 257;
    if (depth == 8)
        return value;
    // The largest sample reaches 255: at depth 4, 15 gives 255 and 7 gives 119; at depth 1, 1
    // gives 255.
    return value * 255 / ((1u << depth) - 1);
}

// Whether a pixel equals the transparent colour. All its samples must match, and they are compared
// as stored, before scaling, since at 16 bits different samples can scale to the same byte.
bool IsPngColorKey(const TPngPalette& palette, const uint32_t* samples, int count, int depth)
{
    // The key is stored as 16-bit words whatever the depth, so only its low depth bits count: at
    // depth 4, a key of 0x0012 matches sample 2.
    const uint32_t mask = depth == 16 ? 0xFFFFu : (1u << depth) - 1;
    if (!palette.m_keyed)
        return false;
    for (int c = 0; c < count; ++c) {
        if (samples[c] != (palette.m_key[c] & mask))
            return false;
    }
    return true;
}

// Turns the raw samples of one pixel into a colour. Types 4 and 6 bring their own alpha; types 0
// and 2 are opaque unless they match the colour key, which makes alpha 0 but keeps the colour.
TPixel32 GetPngPixel(const uint32_t* s, const TPngHeader& header, const TPngPalette& palette)
{
    const int depth = header.m_bitDepth;
    switch (header.m_colorType) {
    case 3: return palette.m_colors[s[0] & 0xFF];
    case 0:
    case 4: {
        const uint32_t grey = ScalePngSample(s[0], depth);
        const uint32_t alpha =
            header.m_colorType == 4 ? ScalePngSample(s[1], depth) : IsPngColorKey(palette, s, 1, depth) ? 0 : 255;
        return TPixel32{PackRgba(grey, grey, grey, alpha)};
    }
    default: {
        const uint32_t alpha =
            header.m_colorType == 6 ? ScalePngSample(s[3], depth) : IsPngColorKey(palette, s, 3, depth) ? 0 : 255;
        return TPixel32{PackRgba(ScalePngSample(s[0], depth), ScalePngSample(s[1], depth),
                                 ScalePngSample(s[2], depth), alpha)};
    }
    }
}

// The bytes of one pixel (one byte below 8 bits) of an opaque black row.
std::vector<uint8_t> GetPngBlackBytes(const TPngHeader& header, int32_t step)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(step), 0);
    // Types 4 and 6 have an alpha sample, and it comes last in the pixel. Grey with alpha at 16
    // bits gives 0, 0, 0xFF, 0xFF.
    if ((header.m_colorType & 4) != 0)
        std::fill(bytes.end() - header.m_bitDepth / 8, bytes.end(), uint8_t{0xFF});
    return bytes;
}

uint16_t LoadLittle16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t LoadLittle32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// Whether the BMP colour table that starts at the file's current position has an entry that is not
// grey. Stops at the first such entry; a table that ends early without one counts as grey.
bool HasColoredEntry(CFile& file, uint32_t colorsUsed)
{
    // In a BMP header 0 colours used means the full table, 256 entries at 8 bits. Larger claims
    // are cut to 256.
    const uint32_t count = colorsUsed == 0 ? 256u : std::min(colorsUsed, 256u);
    for (uint32_t i = 0; i < count; ++i) {
        // Entries are blue, green, red and a reserved byte, which is not compared.
        uint8_t entry[4];
        if (!file.Read(entry, 4))
            return false;
        if (entry[2] != entry[1] || entry[1] != entry[0])
            return true;
    }
    return false;
}

} // namespace

bool IsPngSignature(const uint8_t* bytes)
{
    return std::memcmp(bytes, kPngSignature, kPngSignatureSize) == 0;
}

uint8_t* WritePngSignature(uint8_t* buffer)
{
    std::memcpy(buffer, kPngSignature, kPngSignatureSize);
    return buffer;
}

bool IsSameChunkType(const char* a, const char* b)
{
    return std::memcmp(a, b, 4) == 0;
}

int CopyChunkType(char* dst, const char* src)
{
    std::memcpy(dst, src, 4);
    return 4;
}

// The number of a known chunk type, or -1, which ReadPngChunk takes as a sign that the data need
// not be kept.
int GetPngChunkId(const char* type)
{
    for (const TPngChunkName& name : kPngChunkNames) {
        if (IsSameChunkType(type, name.m_type))
            return name.m_id;
    }
    return -1;
}

bool IsCriticalPngChunk(const char* type)
{
    // Bit 0x20 is what makes an ASCII letter lower case, and PNG marks optional chunks by a
    // lower-case first letter: 'I' (0x49) is critical, 't' (0x74) is not.
    return (static_cast<uint8_t>(type[0]) & 0x20) == 0;
}

void StorePngU32(uint8_t* p, uint32_t value)
{
    p[0] = static_cast<uint8_t>(value >> 24);
    p[1] = static_cast<uint8_t>(value >> 16);
    p[2] = static_cast<uint8_t>(value >> 8);
    p[3] = static_cast<uint8_t>(value);
}

void StorePngU16(uint8_t* p, uint16_t value)
{
    p[0] = static_cast<uint8_t>(value >> 8);
    p[1] = static_cast<uint8_t>(value);
}

uint32_t LoadPngU32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
           static_cast<uint32_t>(p[3]);
}

uint16_t LoadPngU16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

// Reads a chunk's length and type, leaving the file at its data. False also when the length is
// more than the file has left, so a caller can size a buffer by it. length and type are already
// set in that case.
bool ReadPngChunkHeader(CFile& file, int64_t fileLength, uint32_t& length, char* type)
{
    uint8_t head[8];
    if (!file.Read(head, 8))
        return false;
    length = LoadPngU32(head);
    CopyChunkType(type, reinterpret_cast<const char*>(head + 4));
    // PNG limits lengths to 31 bits; keeping to that also lets later code cast them to int. The
    // checksum's four bytes are not counted here, so a file lacking them fails when they are read.
    return length <= static_cast<uint32_t>(INT32_MAX) &&
           static_cast<int64_t>(length) <= fileLength - file.GetPosition();
}

// Reads one chunk with its data and checksum, leaving the file at the next chunk. A wrong checksum
// does not make it fail: it returns true with m_sound false, and the caller has to look. False
// means that the file could not be read or the length was impossible.
bool ReadPngChunk(CFile& file, int64_t fileLength, CCrc32& crc, TPngChunk& chunk, std::vector<uint8_t>& data)
{
    if (!ReadPngChunkHeader(file, fileLength, chunk.m_length, chunk.m_type))
        return false;
    chunk.m_id = GetPngChunkId(chunk.m_type);
    // The checksum covers the type and the data but not the length. It starts from all ones and is
    // inverted at the end, as PNG's CRC requires.
    uint32_t sum = crc.Update(0xFFFFFFFFu, chunk.m_type, 4);
    const bool keep = chunk.m_id != -1;
    // A known chunk is kept whole. An unknown one is only summed, through a buffer of at most 64
    // KB that each part overwrites, so data then holds nothing useful and a huge chunk costs
    // little memory.
    data.resize(keep ? chunk.m_length : std::min<uint32_t>(chunk.m_length, 1u << 16));
    for (uint32_t done = 0; done < chunk.m_length;) {
        const uint32_t offset = keep ? done : 0;
        const uint32_t part = std::min<uint32_t>(chunk.m_length - done, static_cast<uint32_t>(data.size()) - offset);
        uint8_t* into = data.data() + offset;
        if (!file.Read(into, static_cast<int>(part)))
            return false;
        sum = crc.Update(sum, into, part);
        done += part;
    }
    uint8_t stored[4];
    if (!file.Read(stored, 4))
        return false;
    chunk.m_sound = LoadPngU32(stored) == (sum ^ 0xFFFFFFFFu);
    return true;
}

// Unpacks header data without judging it; data must hold at least 13 bytes. IsPngHeaderValid does
// the checking.
void LoadPngHeader(const uint8_t* data, TPngHeader& header)
{
    header.m_width = LoadPngU32(data);
    header.m_height = LoadPngU32(data + 4);
    header.m_bitDepth = data[8];
    header.m_colorType = data[9];
    header.m_compression = data[10];
    header.m_filter = data[11];
    header.m_interlace = data[12];
}

// Accepts the pairs of colour type and depth that PNG defines, with compression and filter method
// 0 and interlace 0 or 1. Width and height are not looked at; DecodePngImage refuses sizes of 0 or
// less.
bool IsPngHeaderValid(const TPngHeader& header)
{
    const uint8_t depth = header.m_bitDepth;
    const bool low = depth == 1 || depth == 2 || depth == 4;
    bool depthOk = false;
    switch (header.m_colorType) {
    case 0: depthOk = low || depth == 8 || depth == 16; break;
    case 3: depthOk = low || depth == 8; break;
    case 2:
    case 4:
    case 6: depthOk = depth == 8 || depth == 16; break;
    default: break;
    }
    return depthOk && header.m_compression == 0 && header.m_filter == 0 && header.m_interlace <= 1;
}

// Starting from opaque black gives pixels a defined colour even when their index lies past the end
// of the file's palette.
TPngPalette::TPngPalette()
{
    std::fill(std::begin(m_colors), std::end(m_colors), kOpaqueBlack);
}

void SetPngPaletteColors(TPngPalette& palette, const uint8_t* data, int length)
{
    // An incomplete last entry is dropped, and so are entries past 256.
    const int count = std::min(length / 3, 256);
    for (int i = 0; i < count; ++i) {
        const uint8_t* rgb = data + 3 * i;
        uint32_t& v = palette.m_colors[i].m_v;
        // The alpha already there is kept, and SetPngPaletteAlphas in turn keeps the colour, so
        // the two may be called in either order.
        v = (v & 0xFF000000u) | PackRgba(rgb[0], rgb[1], rgb[2], 0);
    }
}

void SetPngPaletteAlphas(TPngPalette& palette, const uint8_t* data, int length)
{
    const int count = std::min(length, 256);
    for (int i = 0; i < count; ++i) {
        uint32_t& v = palette.m_colors[i].m_v;
        v = (v & 0x00FFFFFFu) | static_cast<uint32_t>(data[i]) << 24;
    }
}

// Reads transparency data by colour type: one alpha per palette entry for type 3, one 16-bit key
// for grey, three for RGB. Other types, or a key of the wrong length, change nothing.
void SetPngTransparency(TPngPalette& palette, uint8_t colorType, const uint8_t* data, int length)
{
    const int keyLength = colorType == 0 ? 2 : colorType == 2 ? 6 : 0;
    if (colorType == 3) {
        SetPngPaletteAlphas(palette, data, length);
    } else if (keyLength != 0 && length == keyLength) {
        palette.m_keyed = true;
        for (int c = 0; c < keyLength / 2; ++c)
            palette.m_key[c] = LoadPngU16(data + 2 * c);
    }
}

// A lower bound on the inflated size: filter bytes and the last partial byte of a row are left
// out. A row of 13 one-bit pixels counts as 1 byte though it is stored as 3.
int64_t GetPngMinimumRawBytes(uint32_t width, uint32_t height, const TPngHeader& header)
{
    const int64_t rowBits = static_cast<int64_t>(width) * GetPngChannels(header.m_colorType) * header.m_bitDepth;
    return static_cast<int64_t>(height) * (rowBits / 8);
}

int PaethPredictor(int a, int b, int c)
{
    // With a = 10, b = 20 and c = 12, p is 18 and the distances are 8, 2 and 6, so b is chosen.
    // Ties must go to a, then b, then c, as the encoder resolved them the same way.
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return a;
    return pb <= pc ? b : c;
}

// Turns the compressed data in collector into the image. The size comes from width and height, not
// from the header's own fields. False for a size the data could not fill or when memory or the int
// range is exceeded; the image may have been resized by then. A header that is not valid is no
// failure: the image becomes opaque black and the result is true.
bool DecodePngImage(int32_t width, int32_t height, const TPngHeader& header, CStringBuffer& collector,
                    const TPngPalette& palette, CImage32& image)
{
    const int64_t rowBits = static_cast<int64_t>(width) * GetPngChannels(header.m_colorType) * header.m_bitDepth;
    // Each row is its filter byte plus its bits rounded up to whole bytes: 13 one-bit pixels take
    // 1 + 2 bytes.
    const int64_t rawBytes = static_cast<int64_t>(height) * (1 + (rowBits + 7) / 8);
    // Asked before anything is allocated, so that a few bytes of data cannot claim a huge image.
    const bool fillable = width > 0 && height > 0 &&
                          GetPngMinimumRawBytes(static_cast<uint32_t>(width), static_cast<uint32_t>(height), header) <=
                              kZlibMaxRatio * collector.GetLength();
    bool ok = fillable && image.Resize(width, height);
    std::unique_ptr<uint8_t[]> raw;
    if (ok && IsPngHeaderValid(header)) {
        // The inflater takes its capacity as an int. The limit also keeps the row sizes that the
        // row decoders work out, such as 4 * width, within 32 bits.
        ok = rawBytes <= INT_MAX;
        if (ok)
            raw.reset(new (std::nothrow) uint8_t[static_cast<size_t>(rawBytes)]);
        ok = ok && raw != nullptr;
    }
    if (raw) {
        // Rows the data does not reach keep filter type 0x80: opaque black.
        std::memset(raw.get(), 0x80, static_cast<size_t>(rawBytes));
        int inflated = 0;
        // The inflated length is not used: whatever was written is decoded, so data cut short
        // still gives the rows it reached.
        UncompressZlib(collector.GetData(), collector.GetLength(), raw.get(), inflated, static_cast<int>(rawBytes));
        // The common 8-bit layouts have direct loops. RGB with a colour key is left to the general
        // one, as DecodePngRowsRgb gives every pixel it decodes alpha 255.
        const bool eightBits = header.m_bitDepth == 8;
        if (eightBits && header.m_colorType == 3)
            DecodePngRowsPalette(raw.get(), width, height, palette, image);
        else if (eightBits && header.m_colorType == 2 && !palette.m_keyed)
            DecodePngRowsRgb(raw.get(), width, height, image);
        else if (eightBits && header.m_colorType == 6)
            DecodePngRowsRgba(raw.get(), width, height, image);
        else
            DecodePngRows(raw.get(), width, height, header, palette, image);
    } else if (ok) {
        image.Fill(kOpaqueBlack);
    }
    // Emptied on failure as well, so data gathered afterwards does not follow on from this
    // image's.
    collector.Clear();
    return ok;
}

void DecodePngRowsPalette(const uint8_t* rows, int32_t width, int32_t height, const TPngPalette& palette,
                          CImage32& image)
{
    const uint8_t black = 0;
    WalkPngRows(
        rows, width, height, 1, &black,
        [&](const uint8_t* row, int32_t y) {
            for (int32_t x = 0; x < width; ++x)
                image.SetPixelUnchecked(x, y, palette.m_colors[row[x]]);
        },
        [&](int32_t y) { FillRowBlack(image, width, y); });
}

void DecodePngRowsRgb(const uint8_t* rows, int32_t width, int32_t height, CImage32& image)
{
    const uint8_t black[3] = {0, 0, 0};
    WalkPngRows(
        rows, 3 * width, height, 3, black,
        [&](const uint8_t* row, int32_t y) {
            for (int32_t x = 0; x < width; ++x, row += 3)
                image.SetPixelUnchecked(x, y, TPixel32{PackRgba(row[0], row[1], row[2], 255)});
        },
        [&](int32_t y) { FillRowBlack(image, width, y); });
}

void DecodePngRowsRgba(const uint8_t* rows, int32_t width, int32_t height, CImage32& image)
{
    const uint8_t black[4] = {0, 0, 0, 255};
    WalkPngRows(
        rows, 4 * width, height, 4, black,
        [&](const uint8_t* row, int32_t y) {
            for (int32_t x = 0; x < width; ++x, row += 4)
                image.SetPixelUnchecked(x, y, TPixel32{PackRgba(row[0], row[1], row[2], row[3])});
        },
        [&](int32_t y) { FillRowBlack(image, width, y); });
}

// The general decoder, for any valid depth and colour type: it takes each pixel apart into samples
// and lets GetPngPixel combine them. Slower than the 8-bit loops, but the only one that handles
// packed samples, 16 bits and colour keys.
void DecodePngRows(const uint8_t* rows, int32_t width, int32_t height, const TPngHeader& header,
                   const TPngPalette& palette, CImage32& image)
{
    const int32_t channels = GetPngChannels(header.m_colorType);
    const int depth = header.m_bitDepth;
    // Filters reach back one whole pixel, or one byte when pixels are smaller: RGB at 16 bits
    // gives 6, while grey at 1 bit gives 0, raised to 1.
    const int32_t step = std::max(1, channels * depth / 8);
    const std::vector<uint8_t> black = GetPngBlackBytes(header, step);
    const int32_t rowBytes = static_cast<int32_t>((static_cast<int64_t>(width) * channels * depth + 7) / 8);
    WalkPngRows(
        rows, rowBytes, height, step, black.data(),
        [&](const uint8_t* row, int32_t y) {
            uint32_t samples[4] = {};
            for (int32_t x = 0; x < width; ++x) {
                for (int32_t c = 0; c < channels; ++c)
                    samples[c] = GetPngSample(row, static_cast<int64_t>(x) * channels + c, depth);
                image.SetPixelUnchecked(x, y, GetPngPixel(samples, header, palette));
            }
        },
        [&](int32_t y) { FillRowBlack(image, width, y); });
}

// Writes length, type, data and checksum. The data may come in two parts, so a few leading bytes
// can go before a large block without copying it. A part of length 0 is not touched and its
// pointer may be null.
void WritePngChunk(CFile& file, CCrc32& crc, const char* type, const uint8_t* prefix, int prefixLength,
                   const uint8_t* data, int length)
{
    uint8_t head[8];
    // The length counts both data parts but neither the type nor the checksum.
    StorePngU32(head, static_cast<uint32_t>(prefixLength + length));
    CopyChunkType(reinterpret_cast<char*>(head + 4), type);
    uint32_t sum = crc.Update(0xFFFFFFFFu, head + 4, 4);
    file.Write(head, 8);
    if (prefixLength > 0) {
        sum = crc.Update(sum, prefix, static_cast<size_t>(prefixLength));
        file.Write(prefix, prefixLength);
    }
    if (length > 0) {
        sum = crc.Update(sum, data, static_cast<size_t>(length));
        file.Write(data, length);
    }
    uint8_t tail[4];
    StorePngU32(tail, sum ^ 0xFFFFFFFFu);
    file.Write(tail, 4);
}

// Deflates the rectangle's pixels as RGBA rows into a new buffer that data then owns. On failure
// data and length keep their old values. False for an empty rectangle or one reaching outside the
// image, for sizes beyond int, and when memory or deflating fails.
bool PackPngRows(const CImage32& image, const TRect& rect, std::unique_ptr<uint8_t[]>& data, int& length)
{
    if (!IsInsideImage(image, rect))
        return false;
    const int64_t rowBytes = 4 * static_cast<int64_t>(rect.w) + 1;
    // Worked out in 64 bits, so that the size can be compared with INT_MAX before it is narrowed.
    const int64_t rawBytes = rowBytes * rect.h;
    if (rawBytes > INT_MAX)
        return false;
    // The worst case for zlib's default settings, which DeflateRows relies on to finish in one
    // pass over the rows.
    const uLong bound = compressBound(static_cast<uLong>(rawBytes));
    if (bound > static_cast<uLong>(INT_MAX))
        return false;
    std::unique_ptr<uint8_t[]> packed(new (std::nothrow) uint8_t[bound]);
    const int packedLength = packed ? DeflateRows(image, rect, rowBytes, packed.get(), bound) : 0;
    if (packedLength <= 0)
        return false;
    data = std::move(packed);
    length = packedLength;
    return true;
}

// Reads a BMP's headers without its pixels. True only for uncompressed files of 1, 8 or 24 bits.
// The outputs are also set for other depths and for compressed files, but stay untouched when the
// file is too short or does not start with "BM".
bool ProbeBmp(const WString& path, int32_t& bitsPerPixel, bool& compressed, bool& hasColor)
{
    CFile file;
    // The 14-byte file header and the 40-byte info header, whose fields are found by their offsets
    // below.
    uint8_t headers[14 + 40];
    if (!file.OpenRead(path) || !file.Read(headers, sizeof headers) || headers[0] != 'B' || headers[1] != 'M')
        return false;
    const uint8_t* info = headers + 14;
    bitsPerPixel = LoadLittle16(info + 14);
    const uint32_t compression = LoadLittle32(info + 16);
    compressed = compression != 0;
    // Reading the headers has left the file at byte 54, where the colour table follows a 40-byte
    // info header. It is read only at 8 bits.
    hasColor = bitsPerPixel == 8 && HasColoredEntry(file, LoadLittle32(info + 32));
    return (bitsPerPixel == 1 || bitsPerPixel == 8 || bitsPerPixel == 24) && !compressed;
}

bool LoadBmp(CImage32& image, const WString& /*path*/)
{
    for (int32_t y = 0; y < image.GetHeight(); ++y)
        for (int32_t x = 0; x < image.GetWidth(); ++x)
            image.SetPixelUnchecked(x, y, TPixel32{image.GetPixelUnchecked(x, y).m_v | 0xFF000000u});
    return false;
}

} // namespace vask
