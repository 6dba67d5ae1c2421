/*
 * Writes the document's composite as one flat four-channel PSD: header, empty colour mode data,
 * resources, empty layer section, then raw samples. Sections go out in the order the format fixes,
 * so nothing is sought back to or patched. The composite is rendered into tiles, converted one row
 * at a time and gathered in a single buffer of four consecutive planes, which is written only
 * after every row has converted. Any failure on the way ends in a commit with false.
 */
#include "_manga/format/psd_export_cmyk.h"

#include "_manga/core/file.h"
#include "_manga/core/lexical.h"
#include "_manga/document/color_manager.h"
#include "_manga/document/layer_compositor.h"
#include "_manga/document/manga_doc.h"
#include "_manga/format/psd_channel.h"
#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"

#include <memory>
#include <new>
#include <string>
#include <vector>

namespace vask {

namespace {

constexpr int32_t kCmykChannels = 4;
// CImage32::PixelOperation: composite over a colour.
constexpr int32_t kOperationOverColour = 5;
// Opaque white, so transparent parts of the page come out as bare paper.
constexpr uint32_t kFlattenColour = 0xFFFFFFFFu;

void WriteCmykResources(CFile& file, CMangaDoc& document, const CImage32* thumbnail, TPsdJpegEncoder encoder)
{
    const bool swap = IsLittleEndianHost();
    CStringBuffer resolution;
    CStringBuffer thumbnailBlock;
    CStringBuffer guides;
    CStringBuffer profile;
    WritePsdResolutionInfo(resolution, document.GetDpi(), swap);
    if (thumbnail != nullptr)
        WritePsdThumbnail(thumbnailBlock, *thumbnail, swap, encoder);
    if (!document.GetGuides().empty())
        WritePsdGuides(guides, document, swap);
    const CColorManager* colours = document.GetColorManager();
    // Without a CMYK profile the block stays empty, and the samples are written all the same.
    if (colours != nullptr && colours->HasCmykProfile()) {
        const std::vector<uint8_t>& bytes = *colours->GetCmykProfileData();
        WritePsdIccProfile(profile, std::string(bytes.begin(), bytes.end()), swap);
    }
    const CStringBuffer* blocks[] = {&resolution, &thumbnailBlock, &guides, &profile};
    WritePsdResourceSection(file, blocks, 4);
}

// Fills the four planes from the composite, row by row; false when a row
// buffer cannot be allocated.
bool ConvertComposite(CMangaDoc& document, uint8_t* planes, TProgressFunc progress)
{
    const int32_t width = document.GetWidth();
    const int32_t height = document.GetHeight();
    const int64_t planeBytes = static_cast<int64_t>(width) * height;
    CImageTile32 composite(width, height);
    CImage32 row;
    std::vector<uint8_t> rgb;
    std::vector<uint16_t> cmyk;
    try {
        rgb.resize(static_cast<size_t>(width) * 3);
        cmyk.resize(static_cast<size_t>(width) * 4);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The width is compared as well because the loop below copies exactly width pixels into this
    // row.
    if (!row.Resize(width, 1) || row.m_width != width)
        return false;
    TRenderParam param;
    param.SetBackground(document);
    CLayerCompositor(&document).RenderTile32(composite, &param);
    CColorManager* colours = document.GetColorManager();
    for (int32_t y = 0; y < height; ++y) {
        const TPixel32* pixels = composite.LoadRow(composite.RowPtr(-1, y), 0, y, width);
        if (pixels == nullptr)
            return false;
        // Copied out of the tile buffer so that flattening changes only this scratch row.
        std::copy(pixels, pixels + width, row.PixelPtr(0, 0));
        if (document.IsCheckerBG())
            row.PixelOperation(kOperationOverColour, kFlattenColour);
        const TPixel32* flat = row.PixelPtr(0, 0);
        for (int32_t x = 0; x < width; ++x) {
            rgb[3 * x] = static_cast<uint8_t>(flat[x].m_v >> 16);
            rgb[3 * x + 1] = static_cast<uint8_t>(flat[x].m_v >> 8);
            rgb[3 * x + 2] = static_cast<uint8_t>(flat[x].m_v);
        }
        // Cleared for each row: with no colour manager the inks stay 0 and every sample becomes
        // 255, which is no ink.
        std::fill(cmyk.begin(), cmyk.end(), 0);
        if (colours != nullptr)
            colours->RgbToCmyk(rgb.data(), cmyk.data(), width);
        uint8_t* out = planes + static_cast<int64_t>(y) * width;
        // Splits interleaved inks into planes. An ink of 0x8000 gives 255 - 128 = 127. On a 100 by
        // 50 canvas a plane is 5000 bytes, so channel 2 at column 7 of row 3 lands at 300 + 10000
        // + 7 = 10307.
        for (int32_t x = 0; x < width; ++x)
            for (int32_t c = 0; c < kCmykChannels; ++c)
                out[c * planeBytes + x] = static_cast<uint8_t>(255 - (cmyk[4 * x + c] >> 8));
        SetProgressRows(progress, y, height);
    }
    return true;
}

} // namespace

bool ExportPsdFlat(const WString& path, CMangaDoc& document, const CImage32* thumbnail, TPsdJpegEncoder encoder,
                   TProgressFunc progress)
{
    const int32_t width = document.GetWidth();
    const int32_t height = document.GetHeight();
    CReplacingFile target(path);
    CFile& file = target.GetFile();
    WritePsdHeader(file, kCmykChannels, height, width, 8, kPsdModeCmyk);
    const uint32_t zero = 0;
    file.Write(&zero, 4); // colour mode data
    WriteCmykResources(file, document, thumbnail, encoder);
    file.Write(&zero, 4); // layer and mask information
    // Compression 0 means no row byte counts follow, just the planes one after another.
    file.Write(&zero, 2); // raw samples
    const int64_t planeBytes = static_cast<int64_t>(width) * height;
    std::unique_ptr<uint8_t[]> planes(new (std::nothrow) uint8_t[static_cast<size_t>(planeBytes * kCmykChannels)]);
    // The null test must come before the conversion, which writes through the pointer. The size
    // limit keeps the int cast of planeBytes below from overflowing.
    if (planes == nullptr || planeBytes > 0x7FFFFFFF || !ConvertComposite(document, planes.get(), progress))
        return target.Commit(false);
    for (int32_t c = 0; c < kCmykChannels; ++c)
        file.Write(planes.get() + c * planeBytes, static_cast<int>(planeBytes));
    return target.Commit(true);
}

} // namespace vask
