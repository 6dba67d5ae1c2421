#include "_manga/format/psd_read.h"

#include "_manga/core/bitmask.h"
#include "_manga/core/text_encoding.h"
#include "_manga/format/psd_channel.h"
#include "_manga/format/psd_layout.h"
#include "_manga/format/psd_merged.h"
#include "_manga/format/psd_stream.h"
#include "_manga/image/image.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace vask {

namespace {

constexpr int64_t kIndexedPaletteBytes = 768;
// Image resources that name the file's alpha channels.
constexpr uint16_t kAlphaNamesResource = 1006;
constexpr uint16_t kUnicodeAlphaNamesResource = 1045;
// Additional layer information keys that mark the merged image's first
// extra channel as its transparency.
constexpr const char* kMergedTransparencyKeys[] = {"Mtrn", "Mt16", "Mt32"};
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;
constexpr uint32_t kOpaqueBlack = 0xFF000000u;

class CPsdImageReader {
public:
    explicit CPsdImageReader(CImage32& image) : m_image(image) {}

    bool Run(const WString& path);

private:
    bool ReadPalette();
    bool ReadLayerSection();
    void ReadGlobalBlocks(int64_t end);
    void ReadChannels(CPsdMergedChannels& channels);
    void WritePlane(int32_t channel);
    void WriteBits();
    void WriteByte(int32_t shift, uint32_t keep, bool grey);
    void WriteAlpha();
    void WriteIndexed();

    CImage32& m_image;
    CPsdStream m_stream;
    std::array<uint8_t, kIndexedPaletteBytes> m_palette{};
    CImage8 m_plane;
    // What tells the first channel after the colours apart: the sign of the
    // layer count, resources naming alpha channels, a merged-transparency block.
    bool m_negativeCount = false;
    bool m_namesAlphaChannels = false;
    bool m_hasMergedTransparency = false;
    // The first channel after the colours is a saved selection and the
    // merged image opaque: only a file that names its alpha channels, under a
    // layer count that is not negative and without a merged-transparency block.
    bool m_hasSelectionChannel = false;
};

bool CPsdImageReader::Run(const WString& path)
{
    if (!m_stream.Open(path))
        return false;
    const TPsdHeader& h = m_stream.GetHeader();
    if (h.m_mode > kPsdModeRgb || !IsPsdSizeReadable(h) || !IsPsdDepthReadable(h))
        return false;
    uint16_t compression = 0;
    const auto noteResource = [this](uint16_t id, int64_t) {
        m_namesAlphaChannels = m_namesAlphaChannels || id == kAlphaNamesResource || id == kUnicodeAlphaNamesResource;
        return true;
    };
    const bool sections = ReadPalette() && m_stream.WalkResources(noteResource) && ReadLayerSection() &&
                          m_stream.ReadU16(compression);
    CPsdMergedChannels channels(m_stream, compression);
    if (sections && !channels.IsReadable())
        return false;
    // A file that could not hold one channel at the densest its compression
    // packs (PackBits when the sections do not read) is refused before an
    // image of its header's size is made.
    const int64_t bytes = GetPsdMergedRowBytes(h) * h.m_height;
    const int32_t densest = sections ? compression : kPsdCompressionPackBits;
    if (bytes > GetPsdMostSamples(m_stream.GetLength(), densest) || !m_image.Resize(h.m_width, h.m_height))
        return false;
    m_image.Fill(TPixel32{kOpaqueWhite});
    if (!sections || !channels.Start())
        return true;
    m_hasSelectionChannel = m_namesAlphaChannels && !m_negativeCount && !m_hasMergedTransparency;
    ReadChannels(channels);
    return true;
}

// Passes over the layer and mask section, noting the sign of its layer count
// and whether its additional layer information holds a merged-transparency
// block.
bool CPsdImageReader::ReadLayerSection()
{
    int64_t end = 0;
    uint32_t infoLength = 0;
    uint16_t count = 0;
    CFile& file = m_stream.GetFile();
    if (!m_stream.ReadSectionEnd(end))
        return false;
    if (end - file.GetPosition() >= 4 && m_stream.ReadU32(infoLength)) {
        const int64_t infoEnd = file.GetPosition() + infoLength;
        if (infoLength >= 2 && m_stream.ReadU16(count))
            m_negativeCount = static_cast<int16_t>(count) < 0;
        uint32_t maskLength = 0;
        if (infoEnd <= end && m_stream.SkipTo(infoEnd) && end - file.GetPosition() >= 4 &&
            m_stream.ReadU32(maskLength) && maskLength <= end - file.GetPosition() &&
            m_stream.SkipTo(file.GetPosition() + maskLength))
            ReadGlobalBlocks(end);
    }
    return m_stream.SkipTo(end);
}

// The tagged blocks up to end, each a signature, a key and a length; stops at
// a block that does not fit or has no signature.
void CPsdImageReader::ReadGlobalBlocks(int64_t end)
{
    CFile& file = m_stream.GetFile();
    char head[8];
    uint32_t length = 0;
    while (end - file.GetPosition() >= 12 && file.Read(head, 8) &&
           (IsPsdSignature(head) || std::memcmp(head, "8B64", 4) == 0) && m_stream.ReadU32(length) &&
           length <= end - file.GetPosition()) {
        for (const char* key : kMergedTransparencyKeys)
            m_hasMergedTransparency = m_hasMergedTransparency || std::memcmp(head + 4, key, 4) == 0;
        if (!m_stream.SkipTo(file.GetPosition() + length))
            return;
    }
}

bool CPsdImageReader::ReadPalette()
{
    int64_t end = 0;
    if (!m_stream.ReadSectionEnd(end))
        return false;
    if (m_stream.GetHeader().m_mode == kPsdModeIndexed) {
        std::vector<uint8_t> bytes;
        if (!m_stream.ReadBlock(bytes, std::min(end - m_stream.GetFile().GetPosition(), kIndexedPaletteBytes)))
            return false;
        std::copy(bytes.begin(), bytes.end(), m_palette.begin());
    }
    return m_stream.SkipTo(end);
}

void CPsdImageReader::ReadChannels(CPsdMergedChannels& channels)
{
    for (int32_t channel = 0; channel < m_stream.GetHeader().m_channels; ++channel) {
        if (!channels.Read(m_plane))
            return;
        WritePlane(channel);
    }
}

void CPsdImageReader::WritePlane(int32_t channel)
{
    const TPsdHeader& h = m_stream.GetHeader();
    const int32_t depth = GetPsdMergedDepth(h);
    if (depth == 1)
        WriteBits();
    else if (h.m_mode == kPsdModeBitmap)
        return;
    else if (h.m_mode == kPsdModeIndexed)
        WriteIndexed();
    else if (depth == 8 || (h.m_mode == kPsdModeGrey && channel == 0))
        WriteByte(0, 0xFF000000u, true);
    else if ((h.m_mode == kPsdModeGrey && channel == 1) || (h.m_mode == kPsdModeRgb && channel == 3)) {
        if (!m_hasSelectionChannel)
            WriteAlpha();
    }
    else if (h.m_mode == kPsdModeRgb && channel < 3) {
        static const int32_t kShifts[3] = {16, 8, 0};
        WriteByte(kShifts[channel], ~(0xFFu << kShifts[channel]), false);
    }
}

// The alpha plane comes after the colour planes, so the colours it covers
// are all in place to lose their white matte.
void CPsdImageReader::WriteAlpha()
{
    WriteByte(24, 0x00FFFFFFu, false);
    for (int32_t y = 0; y < m_image.m_height; ++y)
        for (int32_t x = 0; x < m_image.m_width; ++x) {
            TPixel32* pixel = m_image.PixelPtr(x, y);
            pixel->m_v = RemovePsdWhiteMatte(pixel->m_v);
        }
}

// Bytes in order, most significant bit first; bit 1 is black.
void CPsdImageReader::WriteBits()
{
    const int32_t width = m_image.m_width;
    const int64_t rowBytes = (static_cast<int64_t>(width) + 7) / 8;
    for (int32_t y = 0; y < m_image.m_height; ++y) {
        const uint8_t* row = m_plane.m_pixels + rowBytes * y;
        for (int32_t x = 0; x < width; x += 8) {
            uint8_t byte = row[x / 8];
            ReverseBits(byte);
            for (int32_t bit = 0; bit < 8 && x + bit < width; ++bit)
                if (byte >> bit & 1)
                    m_image.SetPixelUnchecked(x + bit, y, TPixel32{kOpaqueBlack});
        }
    }
}

// Each sample shifted into place, the bits of keep kept; grey writes the
// sample into red, green and blue.
void CPsdImageReader::WriteByte(int32_t shift, uint32_t keep, bool grey)
{
    const int32_t width = m_image.m_width;
    for (int32_t y = 0; y < m_image.m_height; ++y) {
        const uint8_t* row = m_plane.m_pixels + static_cast<int64_t>(width) * y;
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t v = row[x];
            const uint32_t bits = grey ? v << 16 | v << 8 | v : v << shift;
            TPixel32* pixel = m_image.PixelPtr(x, y);
            pixel->m_v = (pixel->m_v & keep) | bits;
        }
    }
}

void CPsdImageReader::WriteIndexed()
{
    const int32_t width = m_image.m_width;
    for (int32_t y = 0; y < m_image.m_height; ++y) {
        const uint8_t* row = m_plane.m_pixels + static_cast<int64_t>(width) * y;
        for (int32_t x = 0; x < width; ++x) {
            const uint8_t v = row[x];
            const uint32_t colour = kOpaqueBlack | static_cast<uint32_t>(m_palette[v]) << 16 |
                                    static_cast<uint32_t>(m_palette[256 + v]) << 8 | m_palette[512 + v];
            m_image.SetPixelUnchecked(x, y, TPixel32{colour});
        }
    }
}

} // namespace

bool ReadPsdImage(const WString& path, CImage32& image)
{
    CPsdImageReader reader(image);
    return reader.Run(path);
}

bool CheckPsdFile(const WString& path, std::vector<std::string>& messages)
{
    CPsdStream stream;
    if (!stream.OpenFile(path)) {
        messages.push_back("open file failed");
        return false;
    }
    bool sized = stream.ReadHeader();
    const TPsdHeader& h = stream.GetHeader();
    // Samples of another depth are not checked: the message says why.
    if (sized && !IsPsdDepthReadable(h)) {
        messages.push_back(WStringToUtf8(DescribePsdRefusal(h)));
        return false;
    }
    uint32_t colourLength = 0;
    sized = sized && stream.ReadU32(colourLength);
    if (sized && h.m_mode == kPsdModeIndexed)
        sized = stream.SkipTo(stream.GetFile().GetPosition() + colourLength);
    uint16_t compression = 0;
    sized = sized && stream.PassSection() && stream.PassSection() && stream.ReadU16(compression);
    if (sized) {
        CPsdMergedChannels channels(stream, compression);
        if (!channels.IsReadable()) {
            messages.push_back(WStringToUtf8(DescribePsdCompression(compression)));
            return false;
        }
        if (!channels.Start() || !channels.Pass())
            messages.push_back(compression == kPsdCompressionPackBits ? "Unpack RLE failed" : "Unpack zip failed");
    }
    if (!sized || stream.GetFile().GetPosition() != stream.GetLength()) {
        messages.push_back("File size error");
        return false;
    }
    return true;
}

} // namespace vask
