/*
 * Decodes uncompressed little-endian TIFF data of 1, 8 or 24 bits into the caller's image of that
 * depth. The directory is first collected into a TTiffInfo; values stored elsewhere in the file
 * are noted as deferred reads and fetched after the walk, because they can change the depth. The
 * strip layout is then checked in full against the data size, and only after that is an image
 * resized and filled row by row. The row loops do no bounds checks of their own and rely on that
 * order.
 */
#include "_manga/image/tiff_read.h"

#include "_manga/core/bitmask.h"
#include "_manga/core/file.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace vask {

namespace {

constexpr uint32_t kTiffMagic = 42;
// The header takes 8 bytes (byte order, magic number, directory offset), so this accepts only a
// directory that follows it directly.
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
    TAG_STRIP_OFFSETS = 273,
    TAG_SAMPLES_PER_PIXEL = 277,
    TAG_ROWS_PER_STRIP = 278,
    TAG_STRIP_BYTE_COUNTS = 279,
    TAG_X_RESOLUTION = 282,
    TAG_Y_RESOLUTION = 283,
};

enum TTiffType : uint32_t {
    TYPE_SHORT = 3,
    TYPE_LONG = 4,
};

constexpr uint32_t kUncompressed = 1;
constexpr uint32_t kBlackIsZero = 1;

enum TDeferredKind { DEFER_BITS, DEFER_RESOLUTION };

// A value too long for the entry's 4-byte field; m_offset is where it lies in the file.
struct TDeferredRead {
    TDeferredKind m_kind;
    uint32_t m_offset;
};

// A list of numbers in one entry: the value itself when there is one, else
// m_count numbers of the type at the offset m_value.
struct TTiffList {
    bool m_present = false;
    uint32_t m_type = TYPE_LONG;
    uint32_t m_count = 0;
    uint32_t m_value = 0;
};

// What the directory says; the defaults are those of the format.
struct TTiffInfo {
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    uint32_t m_bitsPerSample = 1;
    uint32_t m_samplesPerPixel = 1;
    uint32_t m_compression = kUncompressed;
    uint32_t m_photometric = 0;
    // The default stands for one strip holding the whole image; ReadStripLayout cuts it down to
    // the height.
    uint32_t m_rowsPerStrip = UINT32_MAX;
    TTiffList m_stripOffsets;
    TTiffList m_stripByteCounts;
    // Reads of the sample depths and resolutions, in the order of their entries.
    std::vector<TDeferredRead> m_deferred;
};

// Where the stored rows lie: strip s holds rows s * m_rowsPerStrip onwards.
struct TStripLayout {
    std::vector<uint64_t> m_offsets;
    uint64_t m_rowsPerStrip = 1;
    uint64_t m_rowBytes = 0;

    // Needs a layout ReadStripLayout has accepted and y below the height. With 16 rows per strip,
    // row 35 is row 3 of strip 2: m_offsets[2] + 3 * m_rowBytes.
    uint64_t RowOffset(int32_t y) const
    {
        const uint64_t row = static_cast<uint64_t>(y);
        return m_offsets[row / m_rowsPerStrip] + row % m_rowsPerStrip * m_rowBytes;
    }
};

// Bounds-checked little-endian access to the file's bytes.
class CTiffData {
public:
    // Borrows the bytes, which must outlive this object.
    CTiffData(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    size_t Size() const { return m_size; }
    // Comparing with the remaining size instead of adding offset and length keeps huge values from
    // wrapping. With 10 bytes, offset 8 and length 2 pass, length 3 fails.
    bool Has(uint64_t offset, uint64_t length) const { return offset <= m_size && length <= m_size - offset; }
    // Unchecked: the range must have passed Has before the pointer is read.
    const uint8_t* At(uint64_t offset) const { return m_data + offset; }

    bool Read16(uint64_t offset, uint32_t& v) const
    {
        if (!Has(offset, 2))
            return false;
        v = m_data[offset] | static_cast<uint32_t>(m_data[offset + 1]) << 8;
        return true;
    }
    // Leaves v as it was when the four bytes are not all there.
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

// Has comes first so that the two byte-order letters exist before At reads them. Big-endian files,
// which begin with MM, are refused here.
bool ReadHeader(const CTiffData& data)
{
    uint32_t magic = 0;
    uint32_t offset = 0;
    return data.Has(0, 2) && data.At(0)[0] == 'I' && data.At(0)[1] == 'I' && data.Read16(2, magic) &&
           magic == kTiffMagic && data.Read32(4, offset) && offset == kFirstDirectoryOffset;
}

// Records one entry without reading anything outside it. A repeated tag replaces the earlier
// value, while deferred reads pile up and run in order.
void ApplyEntry(TTiffInfo& info, uint32_t tag, uint32_t type, uint32_t count, uint32_t value)
{
    switch (tag) {
    case TAG_WIDTH:
        info.m_width = value;
        break;
    case TAG_HEIGHT:
        info.m_height = value;
        break;
    case TAG_BITS_PER_SAMPLE:
        // Three 16-bit depths take 6 bytes and cannot fit in the value field, so the field is an
        // offset. Any other count is taken as a depth held in the field itself.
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
        // A resolution is a fraction of two 32-bit numbers, 8 bytes, so the field holds its
        // offset.
        info.m_deferred.push_back({DEFER_RESOLUTION, value});
        break;
    case TAG_ROWS_PER_STRIP:
        // A 16-bit value sits in the low half of the little-endian field; the mask drops the
        // unused upper half.
        info.m_rowsPerStrip = type == TYPE_SHORT ? value & 0xFFFFu : value;
        break;
    case TAG_STRIP_OFFSETS:
        info.m_stripOffsets = {true, type, count, value};
        break;
    case TAG_STRIP_BYTE_COUNTS:
        info.m_stripByteCounts = {true, type, count, value};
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
    // The <= allows one pass more than the largest entry count, so the closing tag after entry
    // 65535 can still be read.
    for (int32_t n = 0; n <= kMaxDirectoryEntries; ++n, at += kEntrySize) {
        uint32_t tag = 0;
        if (!data.Read16(at, tag))
            return false;
        // Tested before the 12-byte check because the closing tag may be the last thing in the
        // file, with no full entry behind it. A zero next-directory offset after the last entry
        // reads as this tag.
        if (tag == 0)
            return true;
        uint32_t type = 0;
        uint32_t count = 0;
        uint32_t value = 0;
        if (!data.Has(at, kEntrySize) || !data.Read16(at + 2, type) || !data.Read32(at + 4, count) ||
            !data.Read32(at + 8, value))
            return false;
        ApplyEntry(info, tag, type, count, value);
    }
    return false;
}

// The depth as far as the entries alone tell it. Several samples per pixel give 0 here; 24 comes
// only from ReadBitsTriple, which runs later and overwrites this result.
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
        // Rounded up to whole bytes: 10 pixels take (10 + 7) / 8 = 2.
        return (static_cast<uint64_t>(width) + 7) / 8;
    case 8:
        return width;
    default:
        return static_cast<uint64_t>(width) * 3;
    }
}

// Number k of the list: 16 or 32 bits, inline when the list has one number.
bool ReadListEntry(const CTiffData& data, const TTiffList& list, uint32_t k, uint64_t& v)
{
    if (list.m_type != TYPE_SHORT && list.m_type != TYPE_LONG)
        return false;
    const bool shortType = list.m_type == TYPE_SHORT;
    if (list.m_count == 1) {
        v = shortType ? list.m_value & 0xFFFFu : list.m_value;
        return true;
    }
    uint32_t value = 0;
    // Computed in 64 bits so that a large offset cannot wrap back into the file. Number 3 of a
    // 32-bit list at 1000 is read at 1012.
    const uint64_t at = static_cast<uint64_t>(list.m_value) + static_cast<uint64_t>(k) * (shortType ? 2 : 4);
    if (!(shortType ? data.Read16(at, value) : data.Read32(at, value)))
        return false;
    v = value;
    return true;
}

// The strips of the image: a single strip holds every row; several need as
// many strips as the rows per strip give, each inside the data and not
// shorter than its byte count says when there is one. The stored pixels may
// not take more bytes than the data holds, strips shared or not.
bool ReadStripLayout(const CTiffData& data, const TTiffInfo& info, int32_t depth, TStripLayout& layout)
{
    const TTiffList& offsets = info.m_stripOffsets;
    // The upper limits make the later casts of width and height to int32_t exact; a zero height
    // would divide by zero below.
    if (info.m_width == 0 || info.m_height == 0 || info.m_width > INT32_MAX || info.m_height > INT32_MAX ||
        offsets.m_count == 0)
        return false;
    layout.m_rowBytes = RowBytes(depth, info.m_width);
    // Dividing avoids overflow in rows times bytes. For 1000 bytes and 3 rows the limit is 333
    // bytes a row. Since this runs before any Resize, a short file cannot ask for a huge image.
    if (layout.m_rowBytes > data.Size() / info.m_height)
        return false;
    const uint64_t height = info.m_height;
    layout.m_rowsPerStrip = offsets.m_count == 1 ? height : std::min<uint64_t>(info.m_rowsPerStrip, height);
    // The strip count is the height divided by the rows per strip, rounded up: 100 rows in strips
    // of 16 need 115 / 16 = 7. The zero test must stay first, as it guards this division and the
    // one in RowOffset.
    if (layout.m_rowsPerStrip == 0 || (height + layout.m_rowsPerStrip - 1) / layout.m_rowsPerStrip != offsets.m_count)
        return false;
    const TTiffList& byteCounts = info.m_stripByteCounts;
    if (byteCounts.m_present && byteCounts.m_count != offsets.m_count)
        return false;
    layout.m_offsets.clear();
    for (uint32_t k = 0; k < offsets.m_count; ++k) {
        // The last strip may be shorter: with 100 rows in strips of 16, strip 6 holds 100 - 96 =
        // 4. The strip count check above keeps the subtraction from going below zero.
        const uint64_t rows = std::min(layout.m_rowsPerStrip, height - k * layout.m_rowsPerStrip);
        const uint64_t bytes = rows * layout.m_rowBytes;
        uint64_t offset = 0;
        // Starting at the needed size lets an image without byte counts pass the comparison below.
        uint64_t byteCount = bytes;
        // The range tested is the one the rows will really use, not the stated byte count, so
        // every pointer ForEachRow hands out covers a full row.
        if (!ReadListEntry(data, offsets, k, offset) || !data.Has(offset, bytes) ||
            (byteCounts.m_present && !ReadListEntry(data, byteCounts, k, byteCount)) || byteCount < bytes)
            return false;
        layout.m_offsets.push_back(offset);
    }
    return true;
}

template <class TImage>
bool ResizeExactly(TImage& image, const TTiffInfo& info)
{
    const int32_t w = static_cast<int32_t>(info.m_width);
    const int32_t h = static_cast<int32_t>(info.m_height);
    // The size is compared as well, since the row readers go by the size in the directory and need
    // an image of exactly that size.
    return image.Resize(w, h) && image.m_width == w && image.m_height == h;
}

// Calls readRow (stored row, image row) for every row of the image.
template <class TReadRow>
void ForEachRow(const CTiffData& data, const TStripLayout& layout, const TTiffInfo& info, TProgressFunc progress,
                TReadRow readRow)
{
    const int32_t h = static_cast<int32_t>(info.m_height);
    for (int32_t y = 0; y < h; ++y) {
        readRow(data.At(layout.RowOffset(y)), y);
        SetProgressCount(progress, y, h);
    }
}

bool ReadPixels1(const CTiffData& data, const TStripLayout& layout, const TTiffInfo& info, CImage1& image,
                 TProgressFunc progress)
{
    if (!ResizeExactly(image, info))
        return false;
    const uint64_t rowBytes = layout.m_rowBytes;
    // Photometric 1 stores black as 0 and is inverted, any other value is kept, so for both
    // bilevel conventions a set bit ends up meaning black.
    const uint8_t invert = info.m_photometric == kBlackIsZero ? 0xFF : 0x00;
    ForEachRow(data, layout, info, progress, [&](const uint8_t* src, int32_t y) {
        uint8_t* row = image.GetRow(y);
        for (uint64_t i = 0; i < rowBytes; ++i) {
            uint8_t byte = static_cast<uint8_t>(src[i] ^ invert);
            // TIFF puts the leftmost pixel in the highest bit; the reversal moves it to the
            // lowest, so 0x80 becomes 0x01.
            ReverseBits(byte);
            row[i] = byte;
        }
    });
    return true;
}

bool ReadPixels8(const CTiffData& data, const TStripLayout& layout, const TTiffInfo& info, CImage8& image,
                 TProgressFunc progress)
{
    if (!ResizeExactly(image, info))
        return false;
    const int32_t w = image.m_width;
    // The same sense as in ReadPixels1: with black stored as 0, a stored 0 becomes 255 and 255
    // becomes 0.
    const uint8_t invert = info.m_photometric == kBlackIsZero ? 0xFF : 0x00;
    ForEachRow(data, layout, info, progress, [&](const uint8_t* src, int32_t y) {
        TPixel8* row = image.PixelPtr(0, y);
        for (int32_t x = 0; x < w; ++x)
            row[x].m_v = static_cast<uint8_t>(src[x] ^ invert);
    });
    return true;
}

bool ReadPixels24(const CTiffData& data, const TStripLayout& layout, const TTiffInfo& info, CImage32& image,
                  TProgressFunc progress)
{
    if (!ResizeExactly(image, info))
        return false;
    const int32_t w = image.m_width;
    ForEachRow(data, layout, info, progress, [&](const uint8_t* src, int32_t y) {
        TPixel32* row = image.PixelPtr(0, y);
        // Three stored bytes, red first, become one opaque pixel: 0x12, 0x34, 0x56 give
        // 0xFF123456.
        for (int32_t x = 0; x < w; ++x, src += 3)
            row[x].m_v = 0xFF000000u | static_cast<uint32_t>(src[0]) << 16 | static_cast<uint32_t>(src[1]) << 8 |
                         src[2];
    });
    return true;
}

// The pixels for the depth; a depth of 0 reads nothing and succeeds.
bool ReadPixels(const CTiffData& data, const TTiffInfo& info, int32_t depth, CImage32* image32, CImage8* image8,
                CImage1* image1, TProgressFunc progress)
{
    if (depth == 0)
        return true;
    TStripLayout layout;
    if (!ReadStripLayout(data, info, depth, layout))
        return false;
    switch (depth) {
    case 1:
        // A null image means the caller does not take this depth, and the read fails.
        return image1 != nullptr && ReadPixels1(data, layout, info, *image1, progress);
    case 8:
        return image8 != nullptr && ReadPixels8(data, layout, info, *image8, progress);
    default:
        return image32 != nullptr && ReadPixels24(data, layout, info, *image32, progress);
    }
}

bool ReadBitsTriple(const CTiffData& data, uint32_t offset, int32_t& depth)
{
    uint32_t bits[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        if (!data.Read16(static_cast<uint64_t>(offset) + 2 * i, bits[i]))
            return false;
    }
    // Any other triple leaves the depth from DepthOf in place and still succeeds; only an offset
    // outside the data fails.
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
    // A denominator that is zero or negative as a signed number leaves dpi unchanged without
    // failing the read. Otherwise the quotient is truncated: 725 / 10 gives 72. Both resolution
    // tags write the same dpi, so the later entry wins.
    if (d > 0)
        dpi = static_cast<int32_t>(numerator) / d;
    return true;
}

} // namespace

// dpi and depth may already be changed when this returns false. dpi keeps the caller's value when
// no resolution entry sets it.
bool ReadTiffBytes(CImage32* image32, CImage8* image8, CImage1* image1, int32_t& dpi, int32_t& depth,
                   const uint8_t* bytes, size_t size, TProgressFunc progress)
{
    // Null bytes count as empty data, which ReadHeader then refuses.
    const CTiffData data(bytes, bytes != nullptr ? size : 0);
    TTiffInfo info;
    if (!ReadHeader(data) || !ReadDirectory(data, info) || info.m_compression != kUncompressed)
        return false;
    // Must come before the deferred reads, which may raise the depth to 24.
    depth = DepthOf(info);
    for (const TDeferredRead& read : info.m_deferred) {
        const bool ok = read.m_kind == DEFER_BITS ? ReadBitsTriple(data, read.m_offset, depth)
                                                  : ReadResolution(data, read.m_offset, dpi);
        if (!ok)
            return false;
    }
    // The pixels last, once every entry that decides their depth has been applied.
    return info.m_stripOffsets.m_present &&
           ReadPixels(data, info, depth, image32, image8, image1, progress);
}

bool ReadTiff(CImage32* image32, CImage8* image8, CImage1* image1, int32_t& dpi, int32_t& depth,
              const WString& path, TProgressFunc progress)
{
    // Holds the whole file until the pixels have been copied into the image; the reader only
    // points into it.
    CMemBlock file;
    if (!file.LoadFile(path))
        return false;
    return ReadTiffBytes(image32, image8, image1, dpi, depth, file.GetData(), static_cast<size_t>(file.GetSize()),
                         progress);
}

} // namespace vask
