/*
 * Answers preview questions about a PSD file without decoding its merged image. Each entry point
 * opens a stream of its own and works from the parsed header. The thumbnail reader goes on past
 * the first section, walks the image resources and hands the thumbnail block to the raw or the
 * JPEG path. Whatever fails on that way ends in the checkerboard.
 */
#include "_manga/format/psd_probe.h"

#include "_manga/format/psd_layout.h"
#include "_manga/format/psd_merged.h"
#include "_manga/format/psd_stream.h"
#include "_manga/image/image.h"
#include "_manga/raster/list_draw.h"

#include <cstring>
#include <vector>

namespace vask {

namespace {

// The block's fixed start, in big-endian 32-bit fields: format at 0, width at 4, height at 8,
// bytes per row at 12, compressed size at 20. Pixels or JPEG data follow it.
constexpr int64_t kThumbnailHeaderBytes = 28;
constexpr int32_t kCheckerSize = 128;
// Cells of 16 pixels.
constexpr int32_t kCheckerPeriod = 32;
constexpr uint32_t kCheckerLight = 0xFFF0F0F0u;
constexpr uint32_t kCheckerDark = 0xFFD0D0D0u;

bool OpenSigned(CPsdStream& stream, const WString& path)
{
    return stream.Open(path) && stream.GetHeader().m_signed;
}

uint32_t ReadBigEndian32(const uint8_t* bytes)
{
    // The casts matter for the high byte: a uint8_t is promoted to int, and 0x80 or more shifted
    // by 24 would not fit. Bytes 00 00 01 02 give 258.
    return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
           static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
}

bool IsThumbnailSide(uint32_t side)
{
    // Compared while still unsigned, so a side such as 0x80000000 is refused before the cast to
    // int32_t could make it negative.
    return side >= 1 && side <= static_cast<uint32_t>(kMaxImageSize);
}

// A raw thumbnail: rows of 3 bytes a pixel (blue, green, red in the pixel's
// low to high bytes) starting width-in-bytes apart.
bool DecodeRawThumbnail(CImage32& image, const std::vector<uint8_t>& data)
{
    const uint32_t width = ReadBigEndian32(data.data() + 4);
    const uint32_t height = ReadBigEndian32(data.data() + 8);
    const int64_t rowBytes = ReadBigEndian32(data.data() + 12);
    const int64_t dataBytes = static_cast<int64_t>(data.size());
    // Rows may be padded but not short: a width of 5 needs 15 bytes, so 16 a row is accepted, and
    // 4 such rows need 28 + 64 = 92 bytes in all. Resize comes last, so a refused block leaves the
    // image as it was.
    if (!IsThumbnailSide(width) || !IsThumbnailSide(height) || 3 * static_cast<int64_t>(width) > rowBytes ||
        rowBytes > dataBytes || kThumbnailHeaderBytes + rowBytes * height > dataBytes ||
        !image.Resize(static_cast<int32_t>(width), static_cast<int32_t>(height)))
        return false;
    for (int32_t y = 0; y < image.m_height; ++y) {
        const uint8_t* row = data.data() + kThumbnailHeaderBytes + rowBytes * y;
        for (int32_t x = 0; x < image.m_width; ++x) {
            const uint8_t* p = row + 3 * x;
            // Bytes 0x10, 0x20, 0x30 become 0xFF302010.
            const uint32_t v = 0xFF000000u + p[2] * 65536u + p[1] * 256u + p[0];
            image.SetPixelUnchecked(x, y, TPixel32{v});
        }
    }
    return true;
}

bool DecodeThumbnail(CImage32& image, const std::vector<uint8_t>& data, TPsdJpegDecoder decoder)
{
    // Both formats read fields of the fixed start, so nothing may be read from a shorter block.
    if (static_cast<int64_t>(data.size()) < kThumbnailHeaderBytes)
        return false;
    const uint32_t format = ReadBigEndian32(data.data());
    if (format == 0)
        return DecodeRawThumbnail(image, data);
    const int64_t compressed = ReadBigEndian32(data.data() + 20);
    // The compressed size may not exceed what follows the fixed start: a block of 100 bytes allows
    // 72.
    if (format != 1 || decoder == nullptr || compressed > static_cast<int64_t>(data.size()) - kThumbnailHeaderBytes)
        return false;
    return decoder(image, data.data() + kThumbnailHeaderBytes, static_cast<int32_t>(compressed));
}

} // namespace

bool ProbePsdDepth(const WString& path, int32_t& depth)
{
    CPsdStream stream;
    if (!OpenSigned(stream, path) || !IsPsdDepthReadable(stream.GetHeader()))
        return false;
    // This is the depth of the layer to fill, not the header's bits per sample: an 8-bit RGB file
    // gives 32.
    depth = GetPsdMergedDepth(stream.GetHeader());
    return true;
}

bool IsPsdGrey(const WString& path)
{
    CPsdStream stream;
    return OpenSigned(stream, path) && stream.GetHeader().m_mode == kPsdModeGrey;
}

bool ReadPsdThumbnail(const WString& path, CImage32& image, int32_t& width, int32_t& height,
                      TPsdJpegDecoder decoder)
{
    CPsdStream stream;
    bool found = false;
    if (stream.Open(path)) {
        // Set as soon as the file opens, so the caller has the document size even when no
        // thumbnail is found.
        width = stream.GetHeader().m_width;
        height = stream.GetHeader().m_height;
        const auto visit = [&](uint16_t id, int64_t size) {
            std::vector<uint8_t> data;
            if (id != kPsdThumbnailResource)
                return true;
            if (!stream.ReadBlock(data, size))
                return false;
            found = DecodeThumbnail(image, data, decoder);
            // False stops the walk, here because the search is over; a thumbnail that does not
            // decode lets a later one be tried. WalkResources then returns false on success as
            // well, so its result is not used below.
            return !found;
        };
        if (stream.PassSection())
            stream.WalkResources(visit);
    }
    if (!found && image.Resize(kCheckerSize, kCheckerSize))
        image.FillChecker(TPixel32{kCheckerLight}, TPixel32{kCheckerDark}, kCheckerPeriod);
    return found;
}

} // namespace vask
