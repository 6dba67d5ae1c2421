#include "_manga/image/tiff_read.h"

#include "_manga/core/bitmask.h"
#include "_manga/core/file.h"

#include <climits>
#include <vector>

namespace vask {

namespace {

constexpr uint32_t kTiffMagic = 42;
constexpr uint32_t kFirstDirectoryOffset = 8;
constexpr uint32_t kEntrySize = 12;
// The entry count is a 16-bit number; a directory without its closing
// entry stops being read there.
constexpr int32_t kMaxDirectoryEntries = 65535;

enum TTiffTag : uint32_t {
    TAG_WIDTH = 256,
    TAG_HEIGHT = 257,
    TAG_BITS_PER_SAMPLE = 258,
    TAG_COMPRESSION = 259,
    TAG_PHOTOMETRIC = 262,
    TAG_STRIP_OFFSET = 273,
    TAG_SAMPLES_PER_PIXEL = 277,
    TAG_X_RESOLUTION = 282,
    TAG_Y_RESOLUTION = 283,
};

constexpr uint32_t kUncompressed = 1;
constexpr uint32_t kBlackIsZero = 1;

enum TDeferredKind { DEFER_BITS, DEFER_RESOLUTION, DEFER_PIXELS };

struct TDeferredRead {
    TDeferredKind m_kind;
    uint32_t m_offset;
};

// What the directory says; the defaults are those of the format.
struct TTiffInfo {
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    uint32_t m_bitsPerSample = 1;
    uint32_t m_samplesPerPixel = 1;
    uint32_t m_compression = kUncompressed;
    uint32_t m_photometric = 0;
    std::vector<TDeferredRead> m_deferred;
};

// Bounds-checked little-endian access to the file's bytes.
class CTiffData {
public:
    CTiffData(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    size_t Size() const { return m_size; }
    bool Has(uint64_t offset, uint64_t length) const { return offset <= m_size && length <= m_size - offset; }
    const uint8_t* At(uint64_t offset) const { return m_data + offset; }

    bool Read16(uint64_t offset, uint32_t& v) const
    {
        if (!Has(offset, 2))
            return false;
        v = m_data[offset] | static_cast<uint32_t>(m_data[offset + 1]) << 8;
        return true;
    }
    bool Read32(uint64_t offset, uint32_t& v) const
    {
        uint32_t low = 0;
        uint32_t high = 0;
        if (!Read16(offset, low) || !Read16(offset + 2, high))
            return false;
        v = low | high << 16;
        return true;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
};

bool ReadHeader(const CTiffData& data)
{
    uint32_t magic = 0;
    uint32_t offset = 0;
    return data.Has(0, 2) && data.At(0)[0] == 'I' && data.At(0)[1] == 'I' && data.Read16(2, magic) &&
           magic == kTiffMagic && data.Read32(4, offset) && offset == kFirstDirectoryOffset;
}

void ApplyEntry(TTiffInfo& info, uint32_t tag, uint32_t count, uint32_t value)
{
    switch (tag) {
    case TAG_WIDTH:
        info.m_width = value;
        break;
    case TAG_HEIGHT:
        info.m_height = value;
        break;
    case TAG_BITS_PER_SAMPLE:
        if (count == 3)
            info.m_deferred.push_back({DEFER_BITS, value});
        else
            info.m_bitsPerSample = value & 0xFFFFu;
        break;
    case TAG_COMPRESSION:
        info.m_compression = value & 0xFFFFu;
        break;
    case TAG_PHOTOMETRIC:
        info.m_photometric = value;
        break;
    case TAG_SAMPLES_PER_PIXEL:
        info.m_samplesPerPixel = value & 0xFFFFu;
        break;
    case TAG_X_RESOLUTION:
    case TAG_Y_RESOLUTION:
        info.m_deferred.push_back({DEFER_RESOLUTION, value});
        break;
    case TAG_STRIP_OFFSET:
        info.m_deferred.push_back({DEFER_PIXELS, value});
        break;
    default:
        break;
    }
}

// Entries of 12 bytes (tag, type, count, value) after the entry count, up to
// the first tag 0.
bool ReadDirectory(const CTiffData& data, TTiffInfo& info)
{
    uint32_t entryCount = 0;
    if (!data.Read16(kFirstDirectoryOffset, entryCount))
        return false;
    uint64_t at = kFirstDirectoryOffset + 2;
    for (int32_t n = 0; n <= kMaxDirectoryEntries; ++n, at += kEntrySize) {
        uint32_t tag = 0;
        if (!data.Read16(at, tag))
            return false;
        if (tag == 0)
            return true;
        uint32_t count = 0;
        uint32_t value = 0;
        if (!data.Has(at, kEntrySize) || !data.Read32(at + 4, count) || !data.Read32(at + 8, value))
            return false;
        ApplyEntry(info, tag, count, value);
    }
    return false;
}

int32_t DepthOf(const TTiffInfo& info)
{
    if (info.m_samplesPerPixel != 1)
        return 0;
    return info.m_bitsPerSample == 8 ? 8 : info.m_bitsPerSample == 1 ? 1 : 0;
}

// Bytes of one stored row.
uint64_t RowBytes(int32_t depth, uint32_t width)
{
    switch (depth) {
    case 1:
        return (static_cast<uint64_t>(width) + 7) / 8;
    case 8:
        return width;
    default:
        return static_cast<uint64_t>(width) * 3;
    }
}

// The size fits an image and the whole pixel block lies inside the data.
bool HasPixelBlock(const CTiffData& data, uint32_t offset, const TTiffInfo& info, int32_t depth)
{
    if (info.m_width == 0 || info.m_height == 0 || info.m_width > INT32_MAX || info.m_height > INT32_MAX)
        return false;
    const uint64_t rowBytes = RowBytes(depth, info.m_width);
    return rowBytes <= data.Size() / info.m_height && data.Has(offset, rowBytes * info.m_height);
}

template <class TImage>
bool ResizeExactly(TImage& image, const TTiffInfo& info)
{
    const int32_t w = static_cast<int32_t>(info.m_width);
    const int32_t h = static_cast<int32_t>(info.m_height);
    return image.Resize(w, h) && image.m_width == w && image.m_height == h;
}

// Calls readRow (stored row, image row) for every row of the block.
template <class TReadRow>
void ForEachRow(const CTiffData& data, uint32_t offset, const TTiffInfo& info, int32_t depth, TProgressFunc progress,
                TReadRow readRow)
{
    const uint64_t rowBytes = RowBytes(depth, info.m_width);
    const int32_t h = static_cast<int32_t>(info.m_height);
    for (int32_t y = 0; y < h; ++y) {
        readRow(data.At(offset + rowBytes * static_cast<uint64_t>(y)), y);
        SetProgressCount(progress, y, h);
    }
}

bool ReadPixels1(const CTiffData& data, uint32_t offset, const TTiffInfo& info, CImage1& image,
                 TProgressFunc progress)
{
    if (!ResizeExactly(image, info))
        return false;
    const int32_t rowBytes = (image.m_width + 7) / 8;
    const uint8_t invert = info.m_photometric == kBlackIsZero ? 0xFF : 0x00;
    ForEachRow(data, offset, info, 1, progress, [&](const uint8_t* src, int32_t y) {
        uint8_t* row = image.GetRow(y);
        for (int32_t i = 0; i < rowBytes; ++i) {
            uint8_t byte = static_cast<uint8_t>(src[i] ^ invert);
            ReverseBits(byte);
            row[i] = byte;
        }
    });
    return true;
}

bool ReadPixels8(const CTiffData& data, uint32_t offset, const TTiffInfo& info, CImage8& image,
                 TProgressFunc progress)
{
    if (!ResizeExactly(image, info))
        return false;
    const int32_t w = image.m_width;
    const uint8_t invert = info.m_photometric == kBlackIsZero ? 0xFF : 0x00;
    ForEachRow(data, offset, info, 8, progress, [&](const uint8_t* src, int32_t y) {
        TPixel8* row = image.PixelPtr(0, y);
        for (int32_t x = 0; x < w; ++x)
            row[x].m_v = static_cast<uint8_t>(src[x] ^ invert);
    });
    return true;
}

bool ReadPixels24(const CTiffData& data, uint32_t offset, const TTiffInfo& info, CImage32& image,
                  TProgressFunc progress)
{
    if (!ResizeExactly(image, info))
        return false;
    const int32_t w = image.m_width;
    ForEachRow(data, offset, info, 24, progress, [&](const uint8_t* src, int32_t y) {
        TPixel32* row = image.PixelPtr(0, y);
        for (int32_t x = 0; x < w; ++x, src += 3)
            row[x].m_v = 0xFF000000u | static_cast<uint32_t>(src[0]) << 16 | static_cast<uint32_t>(src[1]) << 8 |
                         src[2];
    });
    return true;
}

// The pixel block for the depth; a depth of 0 reads nothing and succeeds.
bool ReadPixels(const CTiffData& data, uint32_t offset, const TTiffInfo& info, int32_t depth, CImage32* image32,
                CImage8* image8, CImage1* image1, TProgressFunc progress)
{
    if (depth == 0)
        return true;
    if (!HasPixelBlock(data, offset, info, depth))
        return false;
    switch (depth) {
    case 1:
        return image1 != nullptr && ReadPixels1(data, offset, info, *image1, progress);
    case 8:
        return image8 != nullptr && ReadPixels8(data, offset, info, *image8, progress);
    default:
        return image32 != nullptr && ReadPixels24(data, offset, info, *image32, progress);
    }
}

bool ReadBitsTriple(const CTiffData& data, uint32_t offset, int32_t& depth)
{
    uint32_t bits[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        if (!data.Read16(static_cast<uint64_t>(offset) + 2 * i, bits[i]))
            return false;
    }
    if (bits[0] == 8 && bits[1] == 8 && bits[2] == 8)
        depth = 24;
    return true;
}

bool ReadResolution(const CTiffData& data, uint32_t offset, int32_t& dpi)
{
    uint32_t numerator = 0;
    uint32_t denominator = 0;
    if (!data.Read32(offset, numerator) || !data.Read32(static_cast<uint64_t>(offset) + 4, denominator))
        return false;
    const int32_t d = static_cast<int32_t>(denominator);
    if (d > 0)
        dpi = static_cast<int32_t>(numerator) / d;
    return true;
}

} // namespace

bool ReadTiffBytes(CImage32* image32, CImage8* image8, CImage1* image1, int32_t& dpi, int32_t& depth,
                   const uint8_t* bytes, size_t size, TProgressFunc progress)
{
    const CTiffData data(bytes, bytes != nullptr ? size : 0);
    TTiffInfo info;
    if (!ReadHeader(data) || !ReadDirectory(data, info) || info.m_compression != kUncompressed)
        return false;
    depth = DepthOf(info);
    bool pixelsRead = false;
    for (const TDeferredRead& read : info.m_deferred) {
        bool ok = true;
        switch (read.m_kind) {
        case DEFER_BITS:
            ok = ReadBitsTriple(data, read.m_offset, depth);
            break;
        case DEFER_RESOLUTION:
            ok = ReadResolution(data, read.m_offset, dpi);
            break;
        case DEFER_PIXELS:
            ok = ReadPixels(data, read.m_offset, info, depth, image32, image8, image1, progress);
            pixelsRead = ok;
            break;
        }
        if (!ok)
            return false;
    }
    return pixelsRead;
}

bool ReadTiff(CImage32* image32, CImage8* image8, CImage1* image1, int32_t& dpi, int32_t& depth,
              const WString& path, TProgressFunc progress)
{
    CMemBlock file;
    if (!file.LoadFile(path))
        return false;
    return ReadTiffBytes(image32, image8, image1, dpi, depth, file.GetData(), static_cast<size_t>(file.GetSize()),
                         progress);
}

} // namespace vask
