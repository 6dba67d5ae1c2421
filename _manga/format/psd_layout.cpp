/*
 * Turns document data into pieces of a PSD file and back: header, blend keys, layer names and
 * image resources. The resource writers gather their data in a CResourceData, which AppendResource
 * frames and adds to the caller's buffer; WritePsdResourceSection then writes such buffers to the
 * file behind one total length. PSD numbers are big-endian, so the writers take or work out a swap
 * flag that has to be true on a little-endian host, while ReadPsdHeader assembles its values byte
 * by byte and needs none. CanExportPsd stands apart and tells whether a document is more than one
 * plain opaque page. The functions share no changing state, only the key table.
 */
#include "_manga/format/psd_layout.h"

#include "_manga/core/file.h"
#include "_manga/core/lexical.h"
#include "_manga/core/maths.h"
#include "_manga/document/manga_doc.h"
#include "_manga/format/psd_channel.h"
#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"
#include "_manga/layer/layer_text.h"
#include "_manga/layer/manga_layer.h"

#include <QByteArray>
#include <QString>
#include <QTextCodec>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace vask {

namespace {

// Must match the number of keys in the table below, whose index is the layer mode itself; a new
// mode goes at the end, or the modes after it change their keys.
constexpr int32_t kModeCount = 25;

// Keys written for modes 0..24.
const char* const kWrittenKeys[kModeCount] = {
    "pass", "norm", "mul ", "lddg", "lddg", "fsub", "norm", "fdiv", "over", "scrn", "lite", "dark", "diff",
    "smud", "div ", "idiv", "norm", "lbrn", "sLit", "hLit", "hue ", "sat ", "colr", "lum ", "hMix"};

// Modes that no key reads back into: add2, inverse and ldodge share a key.
bool IsReadableMode(int32_t mode)
{
    return mode != 4 && mode != 6 && mode != 16;
}

QTextCodec* FindCodec(const char* name)
{
    // Null when Qt has no codec of that name, which each caller handles. Qt owns the codec, so it
    // is never deleted here.
    return QTextCodec::codecForName(name);
}

QString ToQString(const WString& text)
{
    return QString::fromUtf16(text.data(), static_cast<int>(text.size()));
}

// "8BIM", the id, the name as a counted string padded to even length, the
// data size, the data and the pad byte of odd data.
void AppendResource(CStringBuffer& buffer, uint16_t id, const char* name, const void* data, uint32_t size, bool swap)
{
    buffer.Append("8BIM", 4);
    buffer.AppendInt16Swapped(id, swap);
    const uint8_t length = static_cast<uint8_t>(std::strlen(name));
    buffer.AppendByte(length);
    buffer.Append(name, length);
    buffer.PadTo(2);
    // The size counts the data without its pad byte: 31 bytes of data are announced as 31 and
    // followed by one byte of padding.
    buffer.AppendInt32Swapped(size, swap);
    if (size > 0)
        buffer.Append(data, static_cast<int>(size));
    buffer.PadTo(2);
}

// Big-endian values of a resource's data.
class CResourceData {
public:
    explicit CResourceData(bool swap) : m_swap(swap) {}
    void Add16(uint16_t value) { m_data.AppendInt16Swapped(value, m_swap); }
    void Add32(uint32_t value) { m_data.AppendInt32Swapped(value, m_swap); }
    void AddByte(uint8_t value) { m_data.AppendByte(value); }
    void Add(const void* bytes, int32_t count) { m_data.Append(bytes, count); }
    void AppendTo(CStringBuffer& buffer, uint16_t id, const char* name) const
    {
        AppendResource(buffer, id, name, m_data.GetData(), static_cast<uint32_t>(m_data.GetLength()), m_swap);
    }

private:
    bool m_swap;
    // Collected in full before anything reaches the target buffer, because the size stands ahead
    // of the data in the resource.
    CStringBuffer m_data;
};

} // namespace

// Needs four readable bytes at the key, with no terminator. A key that is not in the table leaves
// the layer's mode as it was. Shared keys come back as one mode: "lddg" gives 3 and "norm" gives
// 1, so a layer written in mode 4 returns as mode 3.
void SetLayerModeFromPsdKey(const void* key, CMangaLayer& layer)
{
    for (int32_t mode = 0; mode < kModeCount; ++mode) {
        if (IsReadableMode(mode) && std::memcmp(key, kWrittenKeys[mode], 4) == 0) {
            layer.SetMode(mode);
            return;
        }
    }
}

const char* GetPsdBlendKey(const CMangaLayer& layer)
{
    const int32_t mode = layer.GetMode();
    // A mode outside the table is written as "norm", so the result is never null and has four
    // characters for any layer.
    return mode >= 0 && mode < kModeCount ? kWrittenKeys[mode] : "norm";
}

// Without the codec the layer keeps the name it has; a zero or negative byte count gives it an
// empty one.
void SetLayerNameFromUtf16BE(CMangaLayer& layer, const void* bytes, int32_t byteCount)
{
    QTextCodec* codec = FindCodec("UTF-16BE");
    if (codec == nullptr)
        return;
    const QString name = codec->toUnicode(static_cast<const char*>(bytes), std::max(byteCount, 0));
    layer.SetName(WString(reinterpret_cast<const char16_t*>(name.utf16()), static_cast<size_t>(name.size())));
}

void WritePsdLayerName(CStringBuffer& buffer, const CMangaLayer& layer)
{
    QByteArray bytes;
    if (QTextCodec* codec = FindCodec("Shift-JIS"))
        bytes = codec->fromUnicode(ToQString(layer.GetName()));
    // The count has to fit in one byte, so at most 255 encoded bytes are kept. With no codec the
    // array stays empty and a count of 0 is still written, which keeps the field in its place in
    // the record.
    const int32_t count = std::min(bytes.size(), 255);
    buffer.AppendByte(static_cast<uint8_t>(count));
    if (count > 0)
        buffer.Append(bytes.constData(), count);
    buffer.PadTo(4);
}

void WritePsdUnicodeName(CStringBuffer& buffer, const CMangaLayer& layer, bool swap)
{
    QTextCodec* codec = FindCodec("UTF-16BE");
    if (codec == nullptr)
        return;
    const QString name = ToQString(layer.GetName());
    QByteArray bytes = codec->fromUnicode(name);
    // An encoder that starts with a byte-order mark gives two bytes more.
    if (bytes.size() == 2 * name.size() + 2)
        bytes.remove(0, 2);
    // Counts UTF-16 units, not visible characters: one outside the basic plane counts as two. It
    // is taken after the mark is removed, so that the count matches the bytes written.
    const uint32_t characters = static_cast<uint32_t>(bytes.size() / 2);
    buffer.Append("8BIMluni", 8);
    // The size covers the four-byte count and the text. A name of two units gives 4 + 2 * 2 = 8,
    // and the whole block takes 8 + 4 + 8 = 20 bytes.
    buffer.AppendInt32Swapped(4 + 2 * characters, swap);
    buffer.AppendInt32Swapped(characters, swap);
    // The bytes are big-endian already from the codec, so they go in without the swap that the
    // numbers need.
    if (characters > 0)
        buffer.Append(bytes.constData(), static_cast<int>(2 * characters));
}

void WritePsdResolutionInfo(CStringBuffer& buffer, int32_t dpi, bool swap)
{
    CResourceData data(swap);
    for (int32_t axis = 0; axis < 2; ++axis) {
        // Fixed point with 16 fraction bits: 300 dpi becomes 300 * 65536 = 19660800. Both axes get
        // the same value, eight bytes each with the two fields after it.
        data.Add32(static_cast<uint32_t>(dpi) << 16);
        data.Add16(1);
        data.Add16(2);
    }
    data.AppendTo(buffer, kPsdResolutionResource, "Resolution");
}

void WritePsdTargetLayer(CStringBuffer& buffer, uint16_t index, bool swap)
{
    CResourceData data(swap);
    data.Add16(index);
    data.AppendTo(buffer, kPsdTargetLayerResource, "TargetLayer");
}

void WritePsdGuides(CStringBuffer& buffer, CMangaDoc& document, bool swap)
{
    const std::vector<TGuide>& guides = document.GetGuides();
    CResourceData data(swap);
    data.Add32(1);
    data.Add32(576);
    data.Add32(576);
    data.Add32(static_cast<uint32_t>(guides.size()));
    for (const TGuide& guide : guides) {
        // Positions are stored in 1/32 steps, cut towards zero: 10.5 becomes 336. With its
        // direction byte a guide takes five bytes, so three guides make 16 + 15 = 31 bytes and
        // rely on the pad byte of AppendResource.
        data.Add32(static_cast<uint32_t>(static_cast<int32_t>(guide.m_position * 32.0)));
        data.AddByte(static_cast<uint8_t>(guide.m_direction));
    }
    data.AppendTo(buffer, kPsdGuidesResource, "Guides");
}

void WritePsdIccProfile(CStringBuffer& buffer, const std::string& profileBytes, bool swap)
{
    AppendResource(buffer, kPsdIccProfileResource, "ICC Profile", profileBytes.data(),
                   static_cast<uint32_t>(profileBytes.size()), swap);
}

// Leaves the buffer untouched when there is no encoder or it yields nothing. The encoder hands
// over ownership of its block, which is released with std::free on both paths and so has to come
// from malloc.
void WritePsdThumbnail(CStringBuffer& buffer, const CImage32& image, bool swap, TPsdJpegEncoder encoder)
{
    int32_t size = 0;
    uint8_t* jpeg = encoder != nullptr ? encoder(image, size) : nullptr;
    if (jpeg == nullptr || size <= 0) {
        std::free(jpeg);
        return;
    }
    const uint32_t width = static_cast<uint32_t>(image.m_width);
    const uint32_t height = static_cast<uint32_t>(image.m_height);
    // Bytes of a 24-bit row rounded up to a multiple of four: width 5 gives (120 + 31) / 32 * 4 =
    // 16 for 15 bytes of pixels.
    const uint32_t rowBytes = (width * 24 + 31) / 32 * 4;
    CResourceData data(swap);
    for (uint32_t value : {1u, width, height, rowBytes, rowBytes * height, static_cast<uint32_t>(size)})
        data.Add32(value);
    data.Add16(24);
    data.Add16(1);
    data.Add(jpeg, size);
    std::free(jpeg);
    data.AppendTo(buffer, kPsdThumbnailResource, "Thumbnail");
}

namespace {

bool IsTranslucent(const TPixel32& pixel)
{
    return (pixel.m_v >> 24) < 255;
}

bool IsTranslucent(const TPixel64& pixel)
{
    return pixel.m_a < 0xFFFF;
}

template <class TTiled>
bool AnyTranslucentPixel(const TTiled& image)
{
    for (int32_t row = 0; row < image.m_tilesY; ++row) {
        for (int32_t col = 0; col < image.m_tilesX; ++col) {
            const int32_t n = row * image.m_tilesX + col;
            const auto* tile = image.m_tiles[n];
            // A missing tile stands for one colour over its whole area, so a single test of
            // m_uniform settles it.
            if (tile == nullptr) {
                if (IsTranslucent(image.m_uniform[n]))
                    return true;
                continue;
            }
            // Tiles at the right and bottom edge are tested only where the image covers them: at
            // width 300, column 2 has 300 - 256 = 44 pixels. Without the limit, leftovers beyond
            // the edge could make an opaque image count as translucent.
            const int32_t w = std::min(128, image.m_width - col * 128);
            const int32_t h = std::min(128, image.m_height - row * 128);
            for (int32_t y = 0; y < h; ++y)
                for (int32_t x = 0; x < w; ++x)
                    if (IsTranslucent(tile->GetPixel(x, y)))
                        return true;
        }
    }
    return false;
}

// Whether every pixel the layer shows on a page of the size is opaque: the
// pixels of its 64-bit or 32-bit image, a text's image at its text offset
// (the page it leaves uncovered is see-through). Other kinds have no
// transparency of their own in the one-layer form.
bool IsOpaqueOnPage(const CMangaLayer& layer, int32_t width, int32_t height)
{
    if (layer.IsKind64())
        return !HasTranslucentPixel(layer.m_image64);
    if (!layer.UsesImage32())
        return true;
    const CImageTile32& image = layer.m_image32;
    if (layer.IsText()) {
        // Widened to 64 bits so that offset plus size cannot overflow. On a page 1000 wide, an
        // image of 1010 at offset -20 ends at 990 and leaves a strip uncovered, so the layer is
        // not opaque.
        const int64_t x = layer.GetText().GetOfsX();
        const int64_t y = layer.GetText().GetOfsY();
        if (x > 0 || y > 0 || x + image.m_width < width || y + image.m_height < height)
            return false;
    }
    return !HasTranslucentPixel(image);
}

} // namespace

bool HasTranslucentPixel(const CImageTile32& image)
{
    return AnyTranslucentPixel(image);
}

bool HasTranslucentPixel(const CImageTile64& image)
{
    return AnyTranslucentPixel(image);
}

// False only for a document whose single layer is not a vector layer, is opaque on the page, has
// no materials, mask or offset, and is exactly as large as the page. Every other document gives
// true, including one with no layers.
bool CanExportPsd(CMangaDoc& document)
{
    if (document.GetLayerCount() != 1)
        return true;
    const CMangaLayer* layer = document.GetLayer(0);
    if (layer == nullptr || layer->IsVector())
        return true;
    if (!IsOpaqueOnPage(*layer, document.GetWidth(), document.GetHeight()))
        return true;
    return layer->m_materials.HasItems() || layer->HasMask() || !layer->IsOfsZero() ||
           layer->GetWidth() != document.GetWidth() || layer->GetHeight() != document.GetHeight();
}

// False only when the 26 bytes cannot be read. A wrong signature still returns true with m_signed
// false, so callers have to test that member before they use the others.
bool ReadPsdHeader(CFile& file, TPsdHeader& header)
{
    uint8_t bytes[26];
    if (!file.Read(bytes, sizeof bytes))
        return false;
    const auto u16 = [&bytes](int offset) { return static_cast<int32_t>(bytes[offset] << 8 | bytes[offset + 1]); };
    const auto u32 = [&bytes](int offset) {
        const uint32_t v = static_cast<uint32_t>(bytes[offset]) << 24 | static_cast<uint32_t>(bytes[offset + 1]) << 16 |
                           static_cast<uint32_t>(bytes[offset + 2]) << 8 | bytes[offset + 3];
        // Values above the signed range are held at 0x7FFFFFFF: 0x80000000 would otherwise turn
        // negative and slip under an upper limit on width or height.
        return static_cast<int32_t>(std::min<uint32_t>(v, 0x7FFFFFFF));
    };
    header.m_signed = std::memcmp(bytes, "8BPS", 4) == 0;
    header.m_channels = u16(12);
    header.m_height = u32(14);
    header.m_width = u32(18);
    header.m_depth = u16(22);
    header.m_mode = u16(24);
    return true;
}

// The fields add up to the 26 bytes that ReadPsdHeader takes in, at the same offsets: channels at
// 12, height at 14, width at 18, depth at 22 and mode at 24. Height comes before width.
void WritePsdHeader(CFile& file, int32_t channels, int32_t height, int32_t width, int32_t depth, int32_t mode)
{
    const bool swap = IsLittleEndianHost();
    CStringBuffer header;
    header.AppendString("8BPS");
    header.AppendInt16Swapped(1, swap);
    for (int k = 0; k < 6; ++k)
        header.AppendByte(0);
    header.AppendInt16Swapped(static_cast<uint16_t>(channels), swap);
    header.AppendInt32Swapped(static_cast<uint32_t>(height), swap);
    header.AppendInt32Swapped(static_cast<uint32_t>(width), swap);
    header.AppendInt16Swapped(static_cast<uint16_t>(depth), swap);
    header.AppendInt16Swapped(static_cast<uint16_t>(mode), swap);
    file.Write(header.GetData(), header.GetLength());
}

void WritePsdResourceSection(CFile& file, const CStringBuffer* const* blocks, int32_t count)
{
    // The sum leaves out the four bytes of the length field itself. It has to be known before the
    // first block is written, hence the two passes over the blocks. With no blocks, or only empty
    // ones such as a skipped thumbnail leaves, the section is just a zero length.
    uint32_t length = 0;
    for (int32_t k = 0; k < count; ++k)
        length += static_cast<uint32_t>(blocks[k]->GetLength());
    file.Write(Swap32If(&length, IsLittleEndianHost()), 4);
    for (int32_t k = 0; k < count; ++k)
        if (blocks[k]->GetLength() > 0)
            file.Write(blocks[k]->GetData(), blocks[k]->GetLength());
}

} // namespace vask
