#include "_manga/format/psd_import.h"

#include "_manga/core/bitmask.h"
#include "_manga/core/file.h"
#include "_manga/core/maths.h"
#include "_manga/core/parallel.h"
#include "_manga/core/rect.h"
#include "_manga/core/zlib_block.h"
#include "_manga/document/color_manager.h"
#include "_manga/document/manga_doc.h"
#include "_manga/format/psd_channel.h"
#include "_manga/format/psd_cmyk.h"
#include "_manga/format/psd_layout.h"
#include "_manga/format/psd_merged.h"
#include "_manga/format/psd_stream.h"
#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"
#include "_manga/layer/bitmap_fit.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/pixel/paint_context.h"
#include "_manga/pixel/pixel.h"
#include "_manga/raster/list_draw.h"

#include <QString>
#include <QTextCodec>

#include <lcms2.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace vask {

TPsdImportOptions::TPsdImportOptions() : m_reduceDepth(false), m_lumaToAlpha(false), m_warnings(0), m_valid(false)
{
}

namespace {

constexpr int32_t kModeBitmap = kPsdModeBitmap;
constexpr int32_t kModeGrey = kPsdModeGrey;
constexpr int32_t kModeIndexed = kPsdModeIndexed;
constexpr int32_t kModeRgb = kPsdModeRgb;
constexpr int32_t kModeCmyk = kPsdModeCmyk;
constexpr uint16_t kIdTransparency = 0xFFFF;
constexpr uint16_t kIdUserMask = 0xFFFE;
constexpr uint16_t kIdRealUserMask = 0xFFFD;
constexpr int32_t kPaletteBytes = 768;
// Pixels the layers of one file may hold beyond what the canvas holds, all
// together: a floor that small files with wide layers need, and beyond it a
// multiple of the file's size.
constexpr int64_t kBeyondCanvasFloor = int64_t(128) << 20;
constexpr int64_t kBeyondCanvasPerFileByte = 64;
// Fixed part of a layer record: rectangle, channel count, blend signature
// and key, opacity, clipping, flags, filler, extra data length.
constexpr int64_t kRecordFixedBytes = 34;

struct TChannelInfo {
    uint16_t m_id = 0;
    uint32_t m_length = 0;
};

// The most bytes one band of a zip channel's rows holds.
constexpr int64_t kZipBandBytes = 1 << 20;

// A zip channel of a layer whose rows are inflated a band at a time beside
// the zip channels next to it in the file: its id, where its stored bytes
// start and how many there are.
struct TZipChannel {
    uint16_t m_id = 0;
    int64_t m_position = 0;
    int64_t m_stored = 0;
    bool m_predicted = false;
};

// One zip channel while its bands are inflated: its inflater, reading the
// file opened at the start at the channel's offsets, and two sets of rows,
// one taking the band being inflated (count rows) while the other still
// holds the band before.
struct TZipBand {
    std::unique_ptr<CPsdRowInflater> m_inflater;
    CImage8 m_rows[2];
    int32_t m_set = 0;
    int32_t m_count = 0;
};

// What a worker does for one band: inflate a zip channel's rows, or place
// the bands inflated before.
struct TZipStep {
    TZipBand* m_band = nullptr;
    const std::function<bool()>* m_place = nullptr;
    bool m_good = true;
};

void RunZipStep(void* param)
{
    TZipStep& step = *static_cast<TZipStep*>(static_cast<const TParallelFuncParam*>(param)->GetData());
    if (step.m_band != nullptr)
        step.m_good = step.m_band->m_inflater->ReadRows(step.m_band->m_rows[step.m_band->m_set], step.m_band->m_count);
    else
        step.m_good = (*step.m_place)();
}

// The rows of a band of a layer of the width: a power of two up to a row of
// tiles, so that no band crosses from one row of tiles to the next, and at
// most kZipBandBytes bytes unless a single row is more.
int32_t GetZipBandRows(int32_t width)
{
    int32_t rows = CImageTile32::kTileSize;
    while (rows > 1 && static_cast<int64_t>(rows) * width > kZipBandBytes)
        rows /= 2;
    return rows;
}

// How the colour channels of a layer go into the 32-bit scratch image.
enum TPlacement { PLACE_GREY, PLACE_GREY_ALPHA, PLACE_RGB, PLACE_CMYK, PLACE_INDEXED };

struct TRecord {
    int32_t m_layerId = -1;
    TRect m_rect;
    std::vector<TChannelInfo> m_channels;
    uint8_t m_opacity = 255;
    bool m_clipping = false;
    TRect m_maskRect;
    uint8_t m_maskDefault = 0;
    uint8_t m_maskFlags = 0;
    int32_t m_sectionType = 0;

    bool IsMaskId(uint16_t id) const { return id == kIdUserMask || id == kIdRealUserMask; }
    int32_t ColourChannelCount() const
    {
        return static_cast<int32_t>(std::count_if(m_channels.begin(), m_channels.end(),
                                                  [this](const TChannelInfo& c) { return !IsMaskId(c.m_id); }));
    }
    bool HasTransparency() const
    {
        return std::any_of(m_channels.begin(), m_channels.end(),
                           [](const TChannelInfo& c) { return c.m_id == kIdTransparency; });
    }
};

// A rectangle from top, left, bottom, right; an inverted one (bottom above
// top or right left of left) is empty. False when larger than the largest
// image.
bool MakeRect(const int32_t edges[4], TRect& rect)
{
    const int64_t width = static_cast<int64_t>(edges[3]) - edges[1];
    const int64_t height = static_cast<int64_t>(edges[2]) - edges[0];
    if (width > kMaxImageSize || height > kMaxImageSize)
        return false;
    const bool empty = width <= 0 || height <= 0;
    rect = empty ? TRect(edges[1], edges[0], 0, 0)
                 : TRect(edges[1], edges[0], static_cast<int32_t>(width), static_cast<int32_t>(height));
    return true;
}

// "lsct", or "lsdk" with the same layout, which groups nested deeply use.
bool IsSectionDividerKey(const char* key)
{
    return std::memcmp(key, "lsct", 4) == 0 || std::memcmp(key, "lsdk", 4) == 0;
}

bool IsEmpty(const TRect& rect)
{
    return rect.w <= 0 || rect.h <= 0;
}

// The smallest PackBits data that unpacks rows of width bytes.
int64_t MinPackedBytes(int64_t width, int64_t rows)
{
    return 2 * ((width + 127) / 128) * rows;
}

// A Little CMS transform from the CMYK profile to the output profile (sRGB
// when output is null); null when a profile cannot be opened or the
// transform cannot be made. Every profile is closed again.
cmsHTRANSFORM CreateCmykTransform(const std::vector<uint8_t>& cmyk, const std::vector<uint8_t>* output)
{
    cmsHPROFILE input = cmsOpenProfileFromMem(cmyk.data(), static_cast<cmsUInt32Number>(cmyk.size()));
    if (input == nullptr)
        return nullptr;
    cmsHPROFILE target = output != nullptr
                             ? cmsOpenProfileFromMem(output->data(), static_cast<cmsUInt32Number>(output->size()))
                             : cmsCreate_sRGBProfile();
    cmsHTRANSFORM transform = nullptr;
    if (target != nullptr) {
        transform = cmsCreateTransform(input, TYPE_CMYK_8, target, TYPE_RGB_8, INTENT_PERCEPTUAL, 0);
        cmsCloseProfile(target);
    }
    cmsCloseProfile(input);
    return transform;
}

// The display profile's bytes; false when there is none or it is not a profile.
bool LoadDisplayProfile(std::vector<uint8_t>& bytes)
{
    const WString path = GetDisplayProfilePath();
    CMemBlock block;
    if (path.empty() || !block.LoadFile(path))
        return false;
    cmsHPROFILE profile = cmsOpenProfileFromMem(block.GetData(), static_cast<cmsUInt32Number>(block.GetSize()));
    if (profile == nullptr)
        return false;
    cmsCloseProfile(profile);
    bytes.assign(block.GetData(), block.GetData() + block.GetSize());
    return true;
}

uint32_t Grey(uint8_t v, uint8_t alpha)
{
    const uint32_t g = v;
    return static_cast<uint32_t>(alpha) << 24 | g << 16 | g << 8 | g;
}

// Rewrites every pixel of the image with f(pixel) tile by tile; an absent
// tile takes f of its uniform value and stays absent, so nothing is
// allocated.
template <class TFunc>
void MapPixels(CImageTile32& image, TFunc f)
{
    constexpr int32_t size = CImageTile32::kTileSize;
    for (int32_t row = 0; row < image.m_tilesY; ++row) {
        for (int32_t col = 0; col < image.m_tilesX; ++col) {
            TPixel32 value;
            CImage32* tile = image.GetTileOrValue(col, row, value);
            if (tile == nullptr) {
                image.FillTile(col, row, TPixel32{f(value.m_v)});
                continue;
            }
            const int32_t width = std::min(size, image.m_width - col * size);
            const int32_t height = std::min(size, image.m_height - row * size);
            for (int32_t y = 0; y < height; ++y) {
                TPixel32* pixels = tile->PixelPtr(0, y);
                for (int32_t x = 0; x < width; ++x)
                    pixels[x].m_v = f(pixels[x].m_v);
            }
        }
    }
}

int64_t GetBeyondCanvasBudget(int64_t fileLength)
{
    return kBeyondCanvasFloor + kBeyondCanvasPerFileByte * fileLength;
}

// The bytes of the scratch tiles that a canvas of the size covers wherever
// it lies on their grid.
int64_t GetCanvasBytes(int32_t width, int32_t height, bool cmyk)
{
    constexpr int64_t size = CImageTile32::kTileSize;
    const int64_t tiles = ((width + size - 1) / size + 1) * ((height + size - 1) / size + 1);
    return tiles * size * size * (cmyk ? 5 : 4);
}

// Frees the present tiles of one row of tiles whose pixels are all one
// value, keeping exactly that value; the bytes of the tiles left.
template <class TTile>
int64_t CompactTileRow(TTile& image, int32_t row)
{
    int64_t bytes = 0;
    for (int32_t col = 0; col < image.m_tilesX; ++col) {
        typename TTile::TPixel value;
        typename TTile::TImageType* tile = image.GetTileOrValue(col, row, value);
        if (tile == nullptr)
            continue;
        if (tile->IsUniform(value))
            image.FillTile(col, row, value);
        else
            bytes += static_cast<int64_t>(tile->GetPixelBytes());
    }
    return bytes;
}

// Whether every pixel of the rectangle lies in absent tiles of one value.
bool IsUniformArea(const CImageTile32& image, const TRect& rect, TPixel32& value)
{
    constexpr int32_t shift = CImageTile32::kTileShift;
    bool first = true;
    for (int32_t row = rect.y >> shift; row <= (rect.y + rect.h - 1) >> shift; ++row) {
        for (int32_t col = rect.x >> shift; col <= (rect.x + rect.w - 1) >> shift; ++col) {
            const int32_t n = col + row * image.m_tilesX;
            if (image.m_tiles[n] != nullptr || (!first && image.m_uniform[n].m_v != value.m_v))
                return false;
            value = image.m_uniform[n];
            first = false;
        }
    }
    return true;
}

// Copies the rectangle of the source, inside it, to (x, y) of the target,
// cell by cell of the target: a cell that reads one absent value of the
// source takes that value and stays absent.
void CopyTilesAt(CImageTile32& target, int32_t x, int32_t y, const CImageTile32& source, const TRect& rect)
{
    constexpr int32_t size = CImageTile32::kTileSize;
    const TRect placed(x, y, rect.w, rect.h);
    TPixel32* buffer = source.RowPtr(-1, 0);
    for (int32_t row = y / size; row <= (y + rect.h - 1) / size; ++row) {
        for (int32_t col = x / size; col <= (x + rect.w - 1) / size; ++col) {
            const TRect local = GetIntersectRect(TRect(col * size, row * size, size, size), placed);
            const int32_t sx = local.x - x + rect.x;
            const int32_t sy = local.y - y + rect.y;
            TPixel32 value;
            TPixel32 current;
            if (IsUniformArea(source, TRect(sx, sy, local.w, local.h), value)) {
                if (local.w == size && local.h == size) {
                    target.FillTile(col, row, value);
                    continue;
                }
                if (target.GetTileOrValue(col, row, current) == nullptr && current.m_v == value.m_v)
                    continue;
            }
            CImage32* tile = target.GetTileForWrite(col, row);
            for (int32_t j = 0; tile != nullptr && buffer != nullptr && j < local.h; ++j) {
                const TPixel32* from = source.LoadRow(buffer, sx, sy + j, local.w);
                if (from != nullptr)
                    std::memcpy(tile->PixelPtr(local.x - col * size, local.y - row * size + j), from + sx,
                                static_cast<size_t>(local.w) * sizeof(TPixel32));
            }
        }
    }
}

// A pixel without transparency has no colour either.
uint32_t ClearTransparent(uint32_t pixel)
{
    return pixel >> 24 == 0 ? 0 : pixel;
}

// Black with the transparency of the pixel's darkness.
uint32_t LumaToAlpha(uint32_t pixel)
{
    const uint32_t alpha = pixel >> 24;
    if (alpha == 0)
        return pixel;
    const uint32_t luminance = GetLuminance(TPixel32{pixel});
    return (alpha * (255 - luminance) / 255) << 24;
}

class CPsdImport {
public:
    CPsdImport(CMangaDoc& document, TPsdImportOptions& options, TProgressFunc progress)
        : m_doc(document), m_options(options), m_progress(progress)
    {
    }
    ~CPsdImport()
    {
        if (m_transform != nullptr)
            cmsDeleteTransform(m_transform);
    }
    CPsdImport(const CPsdImport&) = delete;
    CPsdImport& operator=(const CPsdImport&) = delete;

    bool Run(const WString& path);

private:
    // ---- reading ----
    bool ReadBytes(void* buffer, int64_t count);
    bool ReadU8(uint8_t& value) { return ReadBytes(&value, 1); }
    bool ReadU16(uint16_t& value) { return m_stream.ReadU16(value); }
    bool ReadU32(uint32_t& value) { return m_stream.ReadU32(value); }
    bool ReadI32(int32_t& value);
    // Count bytes lie between the position and end.
    bool Fits(int64_t count, int64_t end) const { return count >= 0 && count <= end - m_file.GetPosition(); }
    // Whether stored bytes of a zlib stream before end could inflate to
    // count samples: a plane the stream could never fill is refused before
    // it is read.
    bool CanInflate(int64_t count, int64_t stored, int64_t end) const
    {
        return stored > 0 && count <= kZlibMaxRatio * stored && Fits(stored, end);
    }
    // Moves forward to the position, never back and never past the file.
    bool SkipTo(int64_t position) { return m_stream.SkipTo(position); }
    // A u32 section length that fits the file; end becomes the section's end.
    bool ReadSectionLength(uint32_t& length, int64_t& end, int64_t limit);

    // ---- header and resources ----
    bool IsHeaderValid() const;
    void ResetDocument();
    bool ReadColourModeData();
    bool ReadResources();
    bool ReadResource(uint16_t id, int64_t size);
    bool ReadResolution(int64_t size);
    bool ReadGuides(int64_t size);
    bool ReadIccProfile(int64_t size);
    void UseCmykProfile(const std::vector<uint8_t>& bytes);

    // ---- layer records ----
    bool ReadLayerSection(int64_t& sectionEnd, bool& hadRecords);
    bool ReadRecords(int64_t end);
    // False for a record that runs past end; complete false when its blend
    // signature is missing.
    bool ReadRecord(TRecord& record, CMangaLayer& layer, int64_t end, bool& complete);
    bool ReadExtraData(TRecord& record, CMangaLayer& layer, int64_t end);
    bool ReadMaskData(TRecord& record, int64_t end);
    bool ReadName(CMangaLayer& layer, int64_t end);
    bool ReadAdditionalBlock(TRecord& record, CMangaLayer& layer, int32_t index, int64_t end);

    // ---- channel image data ----
    bool ReadChannelData(int64_t end);
    TPlacement GetPlacement(const TRecord& record) const;
    bool IsChannelPlaced(TPlacement placement, uint16_t id) const;
    bool PrepareScratch(const TRecord& record);
    bool ReadChannel(const TRecord& record, const TChannelInfo& channel, int64_t end);
    // Notes a zip channel of the layer for InflateZipChannels and passes over
    // its stored bytes; false for a stream that cannot fill the rectangle.
    // The channels noted go into the layer before any later channel that is
    // not zipped or repeats the id of one noted, and at the layer's end.
    bool NoteZipChannel(const TRecord& record, uint16_t id, int32_t compression, int64_t stored, int64_t end);
    bool InflateZipChannels(const TRecord& record);
    bool MakeZipBands(std::vector<std::unique_ptr<TZipBand>>& bands, int32_t width, int32_t rows);
    bool PlaceZipBand(const TRecord& record, const std::vector<std::unique_ptr<TZipBand>>& bands, int32_t top);
    // The channel's samples, stored bytes after its compression field, row
    // after row into the one-row plane, each handed to sink.
    bool DecodeRows(int32_t compression, int32_t width, int32_t height, int64_t stored, int64_t end,
                    const TPsdRowSink& sink);
    void PlaceRows(TPlacement placement, uint16_t id, const CImage8& rows, int32_t top);
    // Whether the rows from top of the layer's last channel end a row of
    // tiles, and then IsWithinBudget.
    bool IsWithinBudgetAfter(const TRecord& record, int32_t top, int32_t count);
    bool IsWithinBudget(const TRecord& record, int32_t tileRow);
    bool ReadMask(const TRecord& record, int32_t compression, int64_t stored, int64_t end);
    void ApplyMaskRow(const TRecord& record, CImageTile16& image, int32_t y);
    bool FinishLayer(const TRecord& record);
    void PlaceScratch(CMangaLayer& layer, const TRect& rect);

    // ---- merged image and the tree ----
    bool ReadMergedImage(bool hadRecords);
    void DecodeMergedImage(CPsdMergedChannels& merged, CMangaLayer& layer);
    void WriteMergedImage(const std::vector<CImage8>& planes, int32_t decoded, CMangaLayer& layer);
    void WriteMerged1(const CImage8& plane, CImageTile1& image);
    void WriteMerged8(const CImage8& plane, CImageTile8& image);
    void WriteMerged32(const std::vector<CImage8>& planes, int32_t decoded, CImageTile32& image);
    void BuildFolders();
    int32_t FindFolderRecord(int32_t index, int32_t depth) const;
    void DeleteDividers();

    CMangaDoc& m_doc;
    TPsdImportOptions& m_options;
    TProgressFunc m_progress;
    CPsdStream m_stream;
    CFile& m_file = m_stream.GetFile();
    TPsdHeader m_header;
    std::array<uint8_t, kPaletteBytes> m_palette{};
    cmsHTRANSFORM m_transform = nullptr;
    bool m_metIccProfile = false;
    int32_t m_targetLayer = -1;
    std::vector<TRecord> m_records;
    std::vector<int32_t> m_dividers;
    CImageTile32 m_scratch{0, 0};
    CImageTile8 m_scratchAlpha{0, 0};
    CImage8 m_plane;
    std::vector<uint16_t> m_rowCounts;
    std::vector<TZipChannel> m_zipChannels;
    // Present tiles of the scratch images, per row of tiles and in all.
    std::vector<int64_t> m_scratchRowBytes;
    int64_t m_scratchBytes = 0;
    // What the layers read so far hold beyond what the canvas holds.
    int64_t m_beyondCanvasBytes = 0;
};

// ---- reading ----

bool CPsdImport::ReadBytes(void* buffer, int64_t count)
{
    if (count <= 0 || count > 0x7FFFFFFF)
        return count == 0;
    return m_file.Read(buffer, static_cast<int>(count));
}

bool CPsdImport::ReadI32(int32_t& value)
{
    uint32_t bits = 0;
    if (!ReadU32(bits))
        return false;
    value = static_cast<int32_t>(bits);
    return true;
}

bool CPsdImport::ReadSectionLength(uint32_t& length, int64_t& end, int64_t limit)
{
    if (!ReadU32(length) || !Fits(length, limit))
        return false;
    end = m_file.GetPosition() + length;
    return true;
}

// ---- header and resources ----

bool CPsdImport::IsHeaderValid() const
{
    return m_header.m_mode <= kModeCmyk && IsPsdSizeReadable(m_header) && IsPsdDepthReadable(m_header);
}

// One empty 32-bit layer of the header's size, brought into the canvas range.
void CPsdImport::ResetDocument()
{
    const auto side = [](int32_t v) { return std::min(std::max(v, 1), static_cast<int32_t>(kMaxImageSize)); };
    m_doc.Reset(side(m_header.m_width), side(m_header.m_height), 4);
}

bool CPsdImport::ReadColourModeData()
{
    uint32_t length = 0;
    int64_t end = 0;
    if (!ReadSectionLength(length, end, m_stream.GetLength()))
        return false;
    if (m_header.m_mode == kModeIndexed && !ReadBytes(m_palette.data(), std::min<int64_t>(length, kPaletteBytes)))
        return false;
    return SkipTo(end);
}

bool CPsdImport::ReadResources()
{
    return m_stream.WalkResources([this](uint16_t id, int64_t size) { return ReadResource(id, size); });
}

bool CPsdImport::ReadResource(uint16_t id, int64_t size)
{
    switch (id) {
    case kPsdResolutionResource: return ReadResolution(size);
    case kPsdTargetLayerResource: {
        uint16_t index = 0;
        if (size != 2)
            return true;
        if (!ReadU16(index))
            return false;
        m_targetLayer = index;
        return true;
    }
    case kPsdGuidesResource: return ReadGuides(size);
    case kPsdIccProfileResource: return ReadIccProfile(size);
    default: return true;
    }
}

bool CPsdImport::ReadResolution(int64_t size)
{
    int32_t values[4] = {};
    if (size < 16)
        return true;
    for (int32_t& value : values)
        if (!ReadI32(value))
            return false;
    const int64_t sum = static_cast<int64_t>(values[0]) + values[2];
    m_doc.SetDpi(static_cast<int32_t>((sum / 2) >> 16));
    return true;
}

bool CPsdImport::ReadGuides(int64_t size)
{
    uint32_t header[4] = {};
    if (size < 16)
        return false;
    for (uint32_t& value : header)
        if (!ReadU32(value))
            return false;
    const int64_t count = header[3];
    if (16 + 5 * count > size)
        return false;
    std::vector<TGuide>& guides = m_doc.GetGuides();
    guides.clear();
    for (int64_t k = 0; k < count; ++k) {
        int32_t location = 0;
        uint8_t direction = 0;
        if (!ReadI32(location) || !ReadU8(direction))
            return false;
        TGuide guide;
        guide.m_position = location / 32.0;
        guide.m_direction = direction;
        guides.push_back(guide);
    }
    return true;
}

bool CPsdImport::ReadIccProfile(int64_t size)
{
    const bool cmyk = m_header.m_mode == kModeCmyk;
    if (m_header.m_depth != 8 || (!cmyk && m_header.m_mode != kModeRgb))
        return true;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (!ReadBytes(bytes.data(), size))
        return false;
    CColorManager* manager = m_doc.GetColorManager();
    if (cmyk) {
        UseCmykProfile(bytes);
    } else if (manager != nullptr) {
        manager->LoadRgbProfile(bytes.data(), bytes.size());
        manager->SetEnabled(true);
    }
    return true;
}

// The transform of an embedded CMYK profile, to the display profile when
// there is one (which then shows the document through the CMYK view), else
// to sRGB.
void CPsdImport::UseCmykProfile(const std::vector<uint8_t>& bytes)
{
    m_metIccProfile = true;
    if (m_transform != nullptr)
        cmsDeleteTransform(m_transform);
    CColorManager* manager = m_doc.GetColorManager();
    std::vector<uint8_t> display;
    if (!LoadDisplayProfile(display)) {
        m_transform = CreateCmykTransform(bytes, nullptr);
        m_options.m_warnings |= PSD_WARN_NO_DISPLAY_PROFILE;
        if (manager != nullptr)
            manager->LoadCmykProfile(bytes.data(), bytes.size());
        return;
    }
    m_transform = CreateCmykTransform(bytes, &display);
    if (manager == nullptr)
        return;
    manager->LoadRgbProfile(display.data(), display.size());
    manager->LoadCmykProfile(bytes.data(), bytes.size());
    manager->SetEnabled(true);
    manager->SetCmykView(true);
}

// ---- layer records ----

bool CPsdImport::ReadLayerSection(int64_t& sectionEnd, bool& hadRecords)
{
    uint32_t length = 0;
    if (!ReadSectionLength(length, sectionEnd, m_stream.GetLength()))
        return false;
    if (length == 0)
        return true;
    uint32_t infoLength = 0;
    int64_t infoEnd = 0;
    if (!ReadSectionLength(infoLength, infoEnd, sectionEnd))
        return false;
    if (infoLength == 0)
        return true;
    hadRecords = true;
    return ReadRecords(infoEnd) && ReadChannelData(infoEnd);
}

bool CPsdImport::ReadRecords(int64_t end)
{
    uint16_t stored = 0;
    if (!ReadU16(stored))
        return false;
    const int32_t count = std::abs(static_cast<int32_t>(static_cast<int16_t>(stored)));
    if (!Fits(count * kRecordFixedBytes, end))
        return false;
    if (count > CMangaDoc::kMaxLayers) {
        m_options.m_refusal = DescribePsdLayerCount(count, CMangaDoc::kMaxLayers);
        return false;
    }
    for (int32_t k = 0; k < count; ++k) {
        SetProgressRows(m_progress, k, count);
        int32_t index = 0;
        CMangaLayer* layer = m_doc.AddLayer32(&index, false, false);
        if (layer == nullptr)
            return false;
        TRecord record;
        record.m_layerId = layer->GetId();
        bool complete = true;
        if (!ReadRecord(record, *layer, end, complete))
            return false;
        if (!complete)
            break;
        m_records.push_back(std::move(record));
    }
    return true;
}

bool CPsdImport::ReadRecord(TRecord& record, CMangaLayer& layer, int64_t end, bool& complete)
{
    int32_t edges[4] = {};
    uint16_t channelCount = 0;
    for (int32_t& edge : edges)
        if (!ReadI32(edge))
            return false;
    if (!MakeRect(edges, record.m_rect) || !ReadU16(channelCount) || !Fits(6 * channelCount, end))
        return false;
    record.m_channels.resize(channelCount);
    for (TChannelInfo& channel : record.m_channels)
        if (!ReadU16(channel.m_id) || !ReadU32(channel.m_length))
            return false;
    char signature[4];
    char key[4];
    uint8_t bytes[4] = {};
    uint32_t extraLength = 0;
    if (!ReadBytes(signature, 4))
        return false;
    if (!IsPsdSignature(signature)) {
        complete = false;
        return true;
    }
    if (!ReadBytes(key, 4) || !ReadBytes(bytes, 4) || !ReadU32(extraLength) || !Fits(extraLength, end))
        return false;
    SetLayerModeFromPsdKey(key, layer);
    record.m_opacity = bytes[0];
    record.m_clipping = bytes[1] == 1;
    layer.SetProtectAlpha((bytes[2] & 1) != 0);
    layer.SetVisible((bytes[2] & 2) == 0);
    const int64_t extraEnd = m_file.GetPosition() + extraLength;
    return extraLength == 0 || (ReadExtraData(record, layer, extraEnd) && SkipTo(extraEnd));
}

bool CPsdImport::ReadExtraData(TRecord& record, CMangaLayer& layer, int64_t end)
{
    uint32_t rangesLength = 0;
    if (!ReadMaskData(record, end) || !ReadU32(rangesLength) || !Fits(rangesLength, end) ||
        !SkipTo(m_file.GetPosition() + rangesLength) || !ReadName(layer, end))
        return false;
    const int32_t index = static_cast<int32_t>(m_records.size());
    while (Fits(12, end))
        if (!ReadAdditionalBlock(record, layer, index, end))
            return false;
    return true;
}

// Any block of 20 bytes or more gives the rectangle, default colour and
// flags; the rest of it (mask parameters, the real mask) is passed over.
bool CPsdImport::ReadMaskData(TRecord& record, int64_t end)
{
    uint32_t size = 0;
    if (!ReadU32(size) || !Fits(size, end))
        return false;
    const int64_t blockEnd = m_file.GetPosition() + size;
    if (size >= 20) {
        int32_t edges[4] = {};
        for (int32_t& edge : edges)
            if (!ReadI32(edge))
                return false;
        if (!MakeRect(edges, record.m_maskRect) || !ReadU8(record.m_maskDefault) || !ReadU8(record.m_maskFlags))
            return false;
    }
    return SkipTo(blockEnd);
}

bool CPsdImport::ReadName(CMangaLayer& layer, int64_t end)
{
    uint8_t length = 0;
    char bytes[256];
    if (!ReadU8(length) || !Fits(length, end) || !ReadBytes(bytes, length))
        return false;
    if (QTextCodec* codec = QTextCodec::codecForName("Shift-JIS")) {
        const QString name = codec->toUnicode(bytes, length);
        layer.SetName(WString(reinterpret_cast<const char16_t*>(name.utf16()), static_cast<size_t>(name.size())));
    }
    const int64_t padded = (static_cast<int64_t>(length) + 1 + 3) / 4 * 4 - 1 - length;
    return Fits(padded, end) && SkipTo(m_file.GetPosition() + padded);
}

bool CPsdImport::ReadAdditionalBlock(TRecord& record, CMangaLayer& layer, int32_t index, int64_t end)
{
    char signature[4];
    char key[4];
    uint32_t length = 0;
    if (!ReadBytes(signature, 4) || !ReadBytes(key, 4) || !ReadU32(length) || !Fits(length, end))
        return false;
    const int64_t blockEnd = m_file.GetPosition() + length;
    if (std::memcmp(key, "luni", 4) == 0 && length >= 4) {
        uint32_t characters = 0;
        if (!ReadU32(characters) || 4 + 2 * static_cast<int64_t>(characters) > length)
            return false;
        std::vector<char> name(2 * static_cast<size_t>(characters));
        if (!ReadBytes(name.data(), static_cast<int64_t>(name.size())))
            return false;
        SetLayerNameFromUtf16BE(layer, name.data(), static_cast<int32_t>(name.size()));
    } else if (IsSectionDividerKey(key) && length >= 4) {
        uint32_t type = 0;
        char blendSignature[4];
        char blendKey[4];
        if (!ReadU32(type))
            return false;
        if (type >= 1 && type <= 3)
            record.m_sectionType = static_cast<int32_t>(type);
        if (type == 3)
            m_dividers.push_back(index);
        if (length >= 12) {
            if (!ReadBytes(blendSignature, 4) || !ReadBytes(blendKey, 4))
                return false;
            SetLayerModeFromPsdKey(blendKey, layer);
        }
    }
    return SkipTo(blockEnd);
}

// ---- channel image data ----

bool CPsdImport::ReadChannelData(int64_t end)
{
    int32_t total = 0;
    for (const TRecord& record : m_records)
        total += static_cast<int32_t>(record.m_channels.size());
    int32_t done = 0;
    for (const TRecord& record : m_records) {
        if (!PrepareScratch(record))
            return false;
        for (const TChannelInfo& channel : record.m_channels) {
            SetProgressRows(m_progress, done++, total);
            if (!ReadChannel(record, channel, end))
                return false;
        }
        if (!InflateZipChannels(record) || !FinishLayer(record))
            return false;
    }
    return true;
}

TPlacement CPsdImport::GetPlacement(const TRecord& record) const
{
    if (m_header.m_mode == kModeCmyk)
        return PLACE_CMYK;
    if (m_header.m_mode == kModeIndexed)
        return PLACE_INDEXED;
    switch (record.ColourChannelCount()) {
    case 1: return PLACE_GREY;
    case 2: return PLACE_GREY_ALPHA;
    default: return PLACE_RGB;
    }
}

bool CPsdImport::IsChannelPlaced(TPlacement placement, uint16_t id) const
{
    switch (placement) {
    case PLACE_GREY: return id != kIdUserMask && id != kIdRealUserMask;
    case PLACE_GREY_ALPHA: return id == 0 || id == kIdTransparency;
    case PLACE_RGB: return id <= 2 || id == kIdTransparency;
    case PLACE_CMYK: return id <= 3 || id == kIdTransparency;
    case PLACE_INDEXED: return id == 0 || id == kIdTransparency;
    }
    return false;
}

// The scratch images at the layer's size; a CMYK layer without a
// transparency channel is opaque.
bool CPsdImport::PrepareScratch(const TRecord& record)
{
    if (!m_scratch.Resize(record.m_rect.w, record.m_rect.h))
        return false;
    m_scratchRowBytes.assign(static_cast<size_t>(m_scratch.m_tilesY), 0);
    m_scratchBytes = 0;
    if (m_header.m_mode != kModeCmyk)
        return true;
    if (!m_scratchAlpha.Resize(record.m_rect.w, record.m_rect.h))
        return false;
    if (!record.HasTransparency())
        m_scratchAlpha.Fill(TPixel8{255});
    return true;
}

bool CPsdImport::ReadChannel(const TRecord& record, const TChannelInfo& channel, int64_t end)
{
    const TPlacement placement = GetPlacement(record);
    const bool mask = channel.m_id == kIdUserMask;
    if (!mask && !IsChannelPlaced(placement, channel.m_id)) {
        // Passed over by its stored length, compression field included.
        return channel.m_length >= 2 && Fits(channel.m_length, end) &&
               SkipTo(m_file.GetPosition() + channel.m_length);
    }
    const int64_t start = m_file.GetPosition();
    uint16_t compression = 0;
    if (!ReadU16(compression))
        return false;
    const TRect& rect = mask ? record.m_maskRect : record.m_rect;
    if (IsEmpty(rect)) {
        // Nothing to decode; whatever the channel stores after its
        // compression field is passed over.
        return channel.m_length <= 2 || (Fits(channel.m_length - 2, end) && SkipTo(start + channel.m_length));
    }
    if (compression > kPsdCompressionZipPredicted) {
        m_options.m_refusal = DescribePsdCompression(compression);
        return false;
    }
    const int64_t stored = static_cast<int64_t>(channel.m_length) - 2;
    if (mask)
        return ReadMask(record, compression, stored, end);
    if (compression == kPsdCompressionZip || compression == kPsdCompressionZipPredicted)
        return NoteZipChannel(record, channel.m_id, compression, stored, end);
    // The zip channels before this one go into the layer first.
    if (!InflateZipChannels(record))
        return false;
    return DecodeRows(compression, rect.w, rect.h, stored, end, [&](int32_t y) {
        PlaceRows(placement, channel.m_id, m_plane, y);
        return IsWithinBudgetAfter(record, y, 1);
    });
}

bool CPsdImport::NoteZipChannel(const TRecord& record, uint16_t id, int32_t compression, int64_t stored,
                                int64_t end)
{
    if (!CanInflate(static_cast<int64_t>(record.m_rect.w) * record.m_rect.h, stored, end))
        return false;
    // A channel whose id is noted already comes after it: those noted go
    // into the layer first, so that no more channels are noted than a layer
    // has ids of channels it places.
    const bool repeated = std::any_of(m_zipChannels.begin(), m_zipChannels.end(),
                                      [id](const TZipChannel& noted) { return noted.m_id == id; });
    if (repeated && !InflateZipChannels(record))
        return false;
    TZipChannel channel;
    channel.m_id = id;
    channel.m_position = m_file.GetPosition();
    channel.m_stored = stored;
    channel.m_predicted = compression == kPsdCompressionZipPredicted;
    m_zipChannels.push_back(channel);
    return SkipTo(channel.m_position + stored);
}

// The layer's zip channels, each a zlib stream of its own, inflate band
// after band on the workers, one channel each, while the band before goes
// into the scratch images on one more worker, channel after channel in the
// order of the file; the budget is weighed at the end of each row of tiles
// as for rows decoded one by one.
bool CPsdImport::InflateZipChannels(const TRecord& record)
{
    if (m_zipChannels.empty())
        return true;
    const int32_t width = record.m_rect.w;
    const int32_t height = record.m_rect.h;
    const int32_t rows = GetZipBandRows(width);
    std::vector<std::unique_ptr<TZipBand>> bands;
    bool good = MakeZipBands(bands, width, rows);
    for (int32_t top = 0; good && top < height + rows; top += rows) {
        std::vector<TZipStep> steps;
        for (std::unique_ptr<TZipBand>& band : bands) {
            if (top >= height)
                break;
            band->m_set = top / rows % 2;
            band->m_count = std::min(rows, height - top);
            CImage8& set = band->m_rows[band->m_set];
            good = good && (set.m_height == band->m_count || set.Resize(width, band->m_count));
            steps.push_back(TZipStep{band.get(), nullptr, true});
        }
        const std::function<bool()> place = [&] { return PlaceZipBand(record, bands, top - rows); };
        if (top > 0)
            steps.push_back(TZipStep{nullptr, &place, true});
        TParallelFunc job(&RunZipStep);
        if (good)
            ParallelForEach(job, steps);
        for (const TZipStep& step : steps)
            good = good && step.m_good;
    }
    for (const std::unique_ptr<TZipBand>& band : bands)
        good = good && band->m_inflater->Finish();
    m_zipChannels.clear();
    return good;
}

// An inflater of each zip channel's stored bytes, and its rows.
bool CPsdImport::MakeZipBands(std::vector<std::unique_ptr<TZipBand>>& bands, int32_t width, int32_t rows)
{
    for (const TZipChannel& channel : m_zipChannels) {
        bands.emplace_back(new TZipBand);
        TZipBand& band = *bands.back();
        if (!band.m_rows[0].Resize(width, rows) || !band.m_rows[1].Resize(width, rows))
            return false;
        band.m_inflater.reset(new CPsdRowInflater(m_file, channel.m_position, channel.m_stored, channel.m_predicted));
    }
    return true;
}

// The band of rows from top on, inflated into the row set of its turn.
bool CPsdImport::PlaceZipBand(const TRecord& record, const std::vector<std::unique_ptr<TZipBand>>& bands,
                              int32_t top)
{
    const TPlacement placement = GetPlacement(record);
    const int32_t set = top / GetZipBandRows(record.m_rect.w) % 2;
    for (size_t k = 0; k < bands.size(); ++k)
        PlaceRows(placement, m_zipChannels[k].m_id, bands[k]->m_rows[set], top);
    return IsWithinBudgetAfter(record, top, bands.front()->m_rows[set].m_height);
}

bool CPsdImport::DecodeRows(int32_t compression, int32_t width, int32_t height, int64_t stored, int64_t end,
                            const TPsdRowSink& sink)
{
    const int64_t count = static_cast<int64_t>(width) * height;
    if (!m_plane.Resize(width, 1))
        return false;
    if (compression == kPsdCompressionZip || compression == kPsdCompressionZipPredicted) {
        return CanInflate(count, stored, end) &&
               InflatePsdRows(m_file, stored, compression == kPsdCompressionZipPredicted, m_plane, height, sink);
    }
    if (compression == 0) {
        if (!Fits(count, end))
            return false;
        for (int32_t y = 0; y < height; ++y)
            if (!ReadBytes(m_plane.m_pixels, width) || !sink(y))
                return false;
        return true;
    }
    if (compression != 1 || !Fits(2 * static_cast<int64_t>(height), end) ||
        !ReadPsdRowCounts(m_file, m_rowCounts, height))
        return false;
    int64_t packed = 0;
    for (uint16_t rowBytes : m_rowCounts)
        packed += rowBytes;
    if (!Fits(packed, end) || packed < MinPackedBytes(width, height))
        return false;
    return PackBitsDecodeRows(m_file, m_plane, height, count, m_rowCounts, 0, sink);
}

// The rows of one channel into the scratch images from row top on.
void CPsdImport::PlaceRows(TPlacement placement, uint16_t id, const CImage8& rows, int32_t top)
{
    switch (placement) {
    case PLACE_GREY: StorePsdPlaneGrey(m_scratch, rows, top); break;
    case PLACE_GREY_ALPHA: StorePsdPlaneGreyAlpha(m_scratch, rows, id, top); break;
    case PLACE_RGB: StorePsdPlaneRgb(m_scratch, rows, id, top); break;
    case PLACE_CMYK: StorePsdPlaneCmyk(m_scratch, m_scratchAlpha, rows, id, top); break;
    case PLACE_INDEXED: StorePsdPlaneIndexed(m_scratch, rows, id, m_palette.data(), top); break;
    }
}

// At the end of each row of tiles, the tiles of one value there are made
// absent with exactly that value (the colours of pixels whose transparency
// has not come yet must stay), so that a large plain layer never holds more
// than a row of tiles of pixels.
bool CPsdImport::IsWithinBudgetAfter(const TRecord& record, int32_t top, int32_t count)
{
    const int32_t last = top + count - 1;
    const bool rowOfTilesDone =
        (last & CImageTile32::kTileMask) == CImageTile32::kTileMask || last == record.m_rect.h - 1;
    return !rowOfTilesDone || IsWithinBudget(record, last >> CImageTile32::kTileShift);
}

// Compacts the row of tiles and weighs what the scratch images hold: a layer
// may hold as much as the canvas holds, and beyond that all the layers
// together what the file's size can account for.
bool CPsdImport::IsWithinBudget(const TRecord& record, int32_t tileRow)
{
    const bool cmyk = m_header.m_mode == kModeCmyk;
    int64_t bytes = CompactTileRow(m_scratch, tileRow);
    if (cmyk)
        bytes += CompactTileRow(m_scratchAlpha, tileRow);
    int64_t& rowBytes = m_scratchRowBytes[static_cast<size_t>(tileRow)];
    m_scratchBytes += bytes - rowBytes;
    rowBytes = bytes;
    const int64_t canvas = GetCanvasBytes(m_doc.GetWidth(), m_doc.GetHeight(), cmyk);
    const int64_t budget = canvas + GetBeyondCanvasBudget(m_stream.GetLength()) - m_beyondCanvasBytes;
    if (m_scratchBytes <= budget)
        return true;
    const CMangaLayer* layer = m_doc.FindLayerById(record.m_layerId);
    m_options.m_refusal = DescribePsdLayerBudget(layer != nullptr ? layer->GetName() : WString(), budget);
    return false;
}

// The plane, inverted, becomes the layer's mask at the mask rectangle; the
// default colour 0 hides everything outside it. Rows outside the mask's
// image are decoded and dropped.
bool CPsdImport::ReadMask(const TRecord& record, int32_t compression, int64_t stored, int64_t end)
{
    CMangaLayer* layer = m_doc.FindLayerById(record.m_layerId);
    CLayerMask* mask = layer != nullptr ? layer->CreateMask(false) : nullptr;
    const TRect& rect = record.m_maskRect;
    if (mask != nullptr && record.m_maskDefault == 0)
        mask->m_image.Fill(TPixel16{0xFFFF});
    const bool decoded = DecodeRows(compression, rect.w, rect.h, stored, end, [&](int32_t y) {
        if (mask != nullptr)
            ApplyMaskRow(record, mask->m_image, y);
        return true;
    });
    if (!decoded || mask == nullptr)
        return decoded;
    mask->m_image.Optimize();
    mask->ResizeLevels();
    mask->UpdateReductions();
    layer->GetProp().m_maskLinked = (record.m_maskFlags & 1) == 0 ? 1 : 0;
    mask->m_enabled = (record.m_maskFlags & 2) == 0 ? 1 : 0;
    return true;
}

void CPsdImport::ApplyMaskRow(const TRecord& record, CImageTile16& image, int32_t y)
{
    const TRect& rect = record.m_maskRect;
    const int32_t x0 = std::max(rect.x, 0);
    const int32_t x1 = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(rect.x) + rect.w, image.m_width));
    const int64_t row = static_cast<int64_t>(rect.y) + y;
    if (x0 >= x1 || row < 0 || row >= image.m_height)
        return;
    TPixel16* pixels =
        image.LoadRow(image.RowPtr(-1, static_cast<int32_t>(row)), 0, static_cast<int32_t>(row), image.m_width);
    if (pixels == nullptr)
        return;
    const uint8_t* samples = m_plane.m_pixels;
    for (int32_t x = x0; x < x1; ++x)
        pixels[x].m_v = static_cast<uint16_t>((255 - samples[x - rect.x]) * 257);
    image.StoreRow(pixels, 0, static_cast<int32_t>(row), image.m_width);
}

bool CPsdImport::FinishLayer(const TRecord& record)
{
    CMangaLayer* layer = m_doc.FindLayerById(record.m_layerId);
    if (layer == nullptr)
        return false;
    if (m_header.m_mode == kModeCmyk) {
        ConvertPsdCmykTiles(m_scratch, m_scratchAlpha, m_transform);
        m_scratchAlpha.Clear();
    } else if (!record.HasTransparency() && GetPlacement(record) != PLACE_GREY) {
        MapPixels(m_scratch, [](uint32_t pixel) { return pixel | 0xFF000000u; });
    }
    // Absent tiles keep the exact value they were compacted with.
    MapPixels(m_scratch, ClearTransparent);
    m_scratch.Optimize();
    const int64_t canvas = GetCanvasBytes(m_doc.GetWidth(), m_doc.GetHeight(), m_header.m_mode == kModeCmyk);
    m_beyondCanvasBytes += std::max<int64_t>(m_scratchBytes - canvas, 0);
    layer->SetAlpha(record.m_opacity);
    layer->SetClipping(record.m_clipping);
    const TRect& rect = record.m_rect;
    if (static_cast<int64_t>(std::max(rect.x, 0)) + rect.w > kMaxBitmapSide ||
        static_cast<int64_t>(std::max(rect.y, 0)) + rect.h > kMaxBitmapSide)
        return false;
    if (m_options.m_lumaToAlpha) {
        MapPixels(m_scratch, LumaToAlpha);
        m_scratch.Optimize();
    }
    PlaceScratch(*layer, rect);
    m_scratch.Clear();
    if (!m_options.m_reduceDepth || !layer->ConvertToMono())
        layer->UpdateAll();
    layer->SetModifiedFlag(true);
    return true;
}

// The layer takes the bitmap, offset and content position that fitting it
// to the canvas gives its content (bitmap_fit.h); content the fit refuses
// stays where the record puts it, as a layer does that cannot be re-fitted.
// Only the content rectangle is copied, and plain areas stay absent tiles.
void CPsdImport::PlaceScratch(CMangaLayer& layer, const TRect& rect)
{
    const int32_t docWidth = m_doc.GetWidth();
    const int32_t docHeight = m_doc.GetHeight();
    const TRect content = m_scratch.GetContentBounds();
    if (content.IsEmpty() || content.w <= 0 || content.h <= 0) {
        if (layer.GetWidth() == docWidth && layer.GetHeight() == docHeight && layer.IsOfsZero())
            return;
        layer.SetSize(docWidth, docHeight);
        layer.SetOfs(0, 0);
        layer.UpdateCache(true);
        return;
    }
    const TBitmapFit fit = FitBitmapRect(static_cast<int64_t>(rect.x) + content.x,
                                         static_cast<int64_t>(rect.y) + content.y, content.w, content.h, docWidth,
                                         docHeight);
    int32_t ofsX = std::min(rect.x, 0);
    int32_t ofsY = std::min(rect.y, 0);
    int32_t width = std::max(rect.x, 0) + rect.w;
    int32_t height = std::max(rect.y, 0) + rect.h;
    if (layer.m_image32.m_width >= width && layer.m_image32.m_height >= height) {
        width = layer.m_image32.m_width;
        height = layer.m_image32.m_height;
    }
    int32_t x = std::max(rect.x, 0) + content.x;
    int32_t y = std::max(rect.y, 0) + content.y;
    if (fit.IsValid()) {
        ofsX = static_cast<int32_t>(fit.m_ofsX);
        ofsY = static_cast<int32_t>(fit.m_ofsY);
        width = static_cast<int32_t>(fit.m_width);
        height = static_cast<int32_t>(fit.m_height);
        x = static_cast<int32_t>(fit.m_posX);
        y = static_cast<int32_t>(fit.m_posY);
    }
    const bool refitted = width != docWidth || height != docHeight || ofsX != 0 || ofsY != 0;
    if (layer.GetWidth() != width || layer.GetHeight() != height)
        layer.SetSize(width, height);
    layer.SetOfs(ofsX, ofsY);
    CopyTilesAt(layer.m_image32, x, y, m_scratch, content);
    layer.m_image32.Optimize();
    if (refitted)
        layer.UpdateCache(true);
}

// ---- merged image ----

bool CPsdImport::ReadMergedImage(bool hadRecords)
{
    const int32_t kind = GetPsdMergedDepth(m_header);
    if (m_doc.GetLayerCount() == 0) {
        int32_t index = 0;
        CMangaLayer* added = kind == 1   ? m_doc.AddLayer1(&index, false)
                             : kind == 8 ? m_doc.AddLayer8(&index, false, 0)
                                         : m_doc.AddLayer32(&index, false, false);
        if (added == nullptr)
            return false;
    }
    CMangaLayer* layer = m_doc.GetLayer(m_doc.GetCurrentIndex());
    uint16_t compression = 0;
    if (layer == nullptr || !ReadU16(compression))
        return false;
    CPsdMergedChannels merged(m_stream, compression);
    if (!merged.IsReadable())
        m_options.m_refusal = DescribePsdCompression(compression);
    else if (hadRecords && merged.Start())
        merged.Pass();
    else if (!hadRecords)
        DecodeMergedImage(merged, *layer);
    layer->UpdateAll();
    m_options.m_valid = m_file.GetPosition() == m_stream.GetLength();
    return true;
}

// Channel after channel, at most four; a channel that does not unpack
// exactly, or could not fit the bytes left, stops the decoding, and the
// channels from it on take their missing value. Channels past the fourth
// (spot colours) are passed over.
void CPsdImport::DecodeMergedImage(CPsdMergedChannels& merged, CMangaLayer& layer)
{
    const TPsdHeader& h = m_header;
    const int64_t rows = static_cast<int64_t>(h.m_channels) * h.m_height;
    if (!merged.Start())
        return;
    const int32_t channels = std::min(h.m_channels, 4);
    std::vector<CImage8> planes(static_cast<size_t>(channels));
    int32_t decoded = 0;
    while (decoded < channels && merged.Read(planes[static_cast<size_t>(decoded)])) {
        ++decoded;
        SetProgressCount(m_progress, decoded * h.m_height, static_cast<int>(std::min<int64_t>(rows, INT_MAX)));
    }
    if (decoded == channels)
        merged.Pass();
    WriteMergedImage(planes, decoded, layer);
}

void CPsdImport::WriteMergedImage(const std::vector<CImage8>& planes, int32_t decoded, CMangaLayer& layer)
{
    if (decoded == 0)
        return;
    if (layer.IsKind1())
        WriteMerged1(planes[0], layer.m_image1);
    else if (layer.IsKind8())
        WriteMerged8(planes[0], layer.m_image8);
    else
        WriteMerged32(planes, decoded, layer.m_image32);
}

// Bytes in order, most significant bit first, bit 1 black.
void CPsdImport::WriteMerged1(const CImage8& plane, CImageTile1& image)
{
    const int32_t rowBytes = (image.m_width + 7) / 8;
    const uint8_t lastMask = static_cast<uint8_t>(image.m_width % 8 == 0 ? 0xFF : (1 << (image.m_width % 8)) - 1);
    for (int32_t y = 0; y < image.m_height; ++y) {
        uint8_t* row = image.LoadRow(image.RowPtr(-1, y), 0, y, image.m_width);
        if (row == nullptr)
            return;
        const uint8_t* bytes = plane.m_pixels + static_cast<ptrdiff_t>(y) * rowBytes;
        for (int32_t i = 0; i < rowBytes; ++i) {
            uint8_t byte = bytes[i];
            ReverseBits(byte);
            row[i] = i == rowBytes - 1 ? static_cast<uint8_t>(byte & lastMask) : byte;
        }
        image.StoreRow(row, 0, y, image.m_width);
    }
}

void CPsdImport::WriteMerged8(const CImage8& plane, CImageTile8& image)
{
    for (int32_t y = 0; y < image.m_height; ++y) {
        TPixel8* row = image.LoadRow(image.RowPtr(-1, y), 0, y, image.m_width);
        if (row == nullptr)
            return;
        const uint8_t* samples = plane.m_pixels + static_cast<ptrdiff_t>(y) * plane.m_stride;
        for (int32_t x = 0; x < image.m_width; ++x)
            row[x].m_v = static_cast<uint8_t>(255 - samples[x]);
        image.StoreRow(row, 0, y, image.m_width);
    }
}

void CPsdImport::WriteMerged32(const std::vector<CImage8>& planes, int32_t decoded, CImageTile32& image)
{
    const int32_t mode = m_header.m_mode;
    if (mode == kModeBitmap)
        return;
    if (mode == kModeCmyk) {
        // Channels that never arrived carry no ink.
        std::vector<CImage8> inks(4);
        for (int32_t c = 0; c < 4; ++c) {
            if (c < decoded ? !inks[c].Copy(planes[c]) : !inks[c].Resize(image.m_width, image.m_height))
                return;
            if (c >= decoded)
                std::memset(inks[c].m_pixels, 255, static_cast<size_t>(inks[c].m_stride) * inks[c].m_height);
        }
        ConvertPsdCmykPlanes(inks[0], inks[1], inks[2], inks[3], image, m_transform);
        return;
    }
    const auto sample = [&](int32_t c, int32_t x, int32_t y, uint8_t missing) {
        return c < decoded ? planes[c].m_pixels[static_cast<ptrdiff_t>(y) * planes[c].m_stride + x] : missing;
    };
    for (int32_t y = 0; y < image.m_height; ++y) {
        TPixel32* row = image.LoadRow(image.RowPtr(-1, y), 0, y, image.m_width);
        if (row == nullptr)
            return;
        for (int32_t x = 0; x < image.m_width; ++x) {
            const uint8_t v = sample(0, x, y, 0);
            if (mode == kModeGrey)
                row[x].m_v = RemovePsdWhiteMatte(Grey(v, sample(1, x, y, 255)));
            else if (mode == kModeIndexed)
                row[x].m_v = 0xFF000000u | static_cast<uint32_t>(m_palette[v]) << 16 |
                             static_cast<uint32_t>(m_palette[256 + v]) << 8 | m_palette[512 + v];
            else
                row[x].m_v = 0xFF000000u | static_cast<uint32_t>(v) << 16 |
                             static_cast<uint32_t>(sample(1, x, y, 0)) << 8 | sample(2, x, y, 0);
        }
        image.StoreRow(row, 0, y, image.m_width);
    }
}

// ---- folders ----

// Section types 1 and 2 make folders; every record inside a group takes
// the id of the folder record that closes it.
void CPsdImport::BuildFolders()
{
    int32_t depth = 0;
    const int32_t count = static_cast<int32_t>(m_records.size());
    for (int32_t i = 0; i < count; ++i) {
        const TRecord& record = m_records[static_cast<size_t>(i)];
        CMangaLayer* layer = m_doc.FindLayerById(record.m_layerId);
        const int32_t type = record.m_sectionType;
        if (type == 3) {
            ++depth;
            continue;
        }
        if (type == 1 || type == 2) {
            --depth;
            if (layer != nullptr) {
                layer->SetKind(6);
                if (type == 2)
                    layer->SetFolderOpen(false);
            }
        }
        const int32_t folder = depth != 0 ? FindFolderRecord(i, depth) : -1;
        if (folder >= 0 && layer != nullptr)
            layer->SetParentId(m_records[static_cast<size_t>(folder)].m_layerId);
    }
}

int32_t CPsdImport::FindFolderRecord(int32_t index, int32_t depth) const
{
    int32_t counter = depth;
    for (size_t j = static_cast<size_t>(index) + 1; j < m_records.size(); ++j) {
        const int32_t type = m_records[j].m_sectionType;
        if (type == 1 || type == 2)
            --counter;
        else if (type == 3)
            ++counter;
        if (counter == depth - 1)
            return static_cast<int32_t>(j);
    }
    return -1;
}

// Highest stack index first, each layer once (a record may hold two divider
// blocks), without refreshing the document per layer: the current layer
// set after them rebuilds the parent indices and the folder bounds once.
void CPsdImport::DeleteDividers()
{
    std::vector<int32_t> indices;
    for (int32_t record : m_dividers)
        if (record < static_cast<int32_t>(m_records.size()))
            indices.push_back(m_doc.FindLayerIndex(m_records[static_cast<size_t>(record)].m_layerId));
    std::sort(indices.rbegin(), indices.rend());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    for (int32_t index : indices)
        m_doc.RemoveLayer(index);
}

bool CPsdImport::Run(const WString& path)
{
    if (!m_stream.Open(path))
        return false;
    m_header = m_stream.GetHeader();
    if (!IsHeaderValid()) {
        m_options.m_refusal = DescribePsdRefusal(m_header);
        ResetDocument();
        return false;
    }
    m_doc.Clear(m_header.m_width, m_header.m_height);
    if (!ReadColourModeData() || !ReadResources())
        return false;
    if (m_header.m_mode == kModeCmyk && !m_metIccProfile)
        m_options.m_warnings |= PSD_WARN_NO_CMYK_PROFILE;
    int64_t sectionEnd = 0;
    bool hadRecords = false;
    if (!ReadLayerSection(sectionEnd, hadRecords) || !SkipTo(sectionEnd) || !ReadMergedImage(hadRecords))
        return false;
    BuildFolders();
    DeleteDividers();
    m_doc.SetCurrentLayer(m_targetLayer >= 0 ? m_targetLayer : m_doc.GetLayerCount() - 1);
    return true;
}

} // namespace

bool ImportPsd(const WString& path, CMangaDoc& document, TPsdImportOptions& options, TProgressFunc progress)
{
    CPsdImport import(document, options, progress);
    return import.Run(path);
}

} // namespace vask
