#include "_manga/format/png_codec.h"

#include "_manga/core/file.h"
#include "_manga/core/maths.h"
#include "_manga/core/zlib_block.h"
#include "_manga/image/image.h"

#include <zlib.h>

#include <climits>
#include <cstring>
#include <new>

namespace vask {

namespace {

const uint8_t kPngSignature[kPngSignatureSize] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

struct TPngChunkName {
    char m_type[5];
    int m_id;
};

const TPngChunkName kPngChunkNames[] = {
    {"IHDR", 1}, {"IEND", 2}, {"IDAT", 3}, {"tRNS", 4}, {"iCCP", 5},
    {"PLTE", 6}, {"acTL", 10}, {"fcTL", 11}, {"fdAT", 12},
};

bool IsInsideImage(const CImage32& image, const TRect& rect)
{
    return rect.w > 0 && rect.h > 0 && rect.x >= 0 && rect.y >= 0 && rect.w <= image.GetWidth() - rect.x &&
           rect.h <= image.GetHeight() - rect.y;
}

// Filter byte 0, then R, G, B, A of every pixel of the row.
void PackRow(const CImage32& image, const TRect& rect, int32_t y, uint8_t* out)
{
    *out++ = 0;
    for (int32_t x = rect.x; x < rect.x + rect.w; ++x) {
        const uint32_t v = image.GetPixelUnchecked(x, y).m_v;
        out[0] = static_cast<uint8_t>(v >> 16);
        out[1] = static_cast<uint8_t>(v >> 8);
        out[2] = static_cast<uint8_t>(v);
        out[3] = static_cast<uint8_t>(v >> 24);
        out += 4;
    }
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

int GetPngChunkId(const char* type)
{
    for (const TPngChunkName& name : kPngChunkNames) {
        if (IsSameChunkType(type, name.m_type))
            return name.m_id;
    }
    return -1;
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

void WritePngChunk(CFile& file, CCrc32& crc, const char* type, const uint8_t* prefix, int prefixLength,
                   const uint8_t* data, int length)
{
    uint8_t head[8];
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

bool PackPngRows(const CImage32& image, const TRect& rect, std::unique_ptr<uint8_t[]>& data, int& length)
{
    if (!IsInsideImage(image, rect))
        return false;
    const int64_t rowBytes = 4 * static_cast<int64_t>(rect.w) + 1;
    const int64_t rawBytes = rowBytes * rect.h;
    if (rawBytes > INT_MAX)
        return false;
    const uLong bound = compressBound(static_cast<uLong>(rawBytes));
    if (bound > static_cast<uLong>(INT_MAX))
        return false;
    std::unique_ptr<uint8_t[]> raw(new (std::nothrow) uint8_t[static_cast<size_t>(rawBytes)]);
    std::unique_ptr<uint8_t[]> packed(new (std::nothrow) uint8_t[bound]);
    if (!raw || !packed)
        return false;
    for (int32_t row = 0; row < rect.h; ++row)
        PackRow(image, rect, rect.y + row, raw.get() + row * rowBytes);
    int packedLength = 0;
    if (!CompressZlib(raw.get(), static_cast<int>(rawBytes), packed.get(), packedLength, static_cast<int>(bound)))
        return false;
    data = std::move(packed);
    length = packedLength;
    return true;
}

} // namespace vask
