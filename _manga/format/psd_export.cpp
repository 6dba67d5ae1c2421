/*
 * Writes a document as a PSD file, in one of two forms: with a layer section followed by a merged
 * composite, or as the flat image data of a single layer. ExportPsd first changes the document for
 * the export, drawing oversized texts whole and adding a background layer, then lets CPsdExport
 * write the file and undoes the changes. Lengths and row counts that are known only after the data
 * are written as zeros and patched later, so the offsets noted on the way must match what was
 * written. A length too large for its field does not stop the writing but makes the result false.
 */
#include "_manga/format/psd_export.h"

#include "_manga/core/file.h"
#include "_manga/core/lexical.h"
#include "_manga/core/bitmask.h"
#include "_manga/core/maths.h"
#include "_manga/document/color_manager.h"
#include "_manga/document/layer_compositor.h"
#include "_manga/document/manga_doc.h"
#include "_manga/format/psd_channel.h"
#include "_manga/image/blt.h"
#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"
#include "_manga/image/tile_memory.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/text_render/text_info.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vask {

namespace {

// The largest value of the format's 32-bit length fields.
constexpr int64_t kMaxPsdLength = 0xFFFFFFFFll;
// Serves both as the height of the band image and as the divisor that gives the band number, so
// the two stay in step: page row 300 is row 44 of band 2. The one-layer form uses it just as its
// progress step.
constexpr int32_t kBandRows = 128;
// Stands for the parent before the first layer in BuildRecordOrder, so a top layer with this
// parent id gets no dividers before it. ExportPsd uses it when there is no current layer.
constexpr int32_t kNoLayerId = -1;
// Channel ids of a layer record: red, green, blue, transparency, user mask.
constexpr int16_t kRecordChannelIds[5] = {0, 1, 2, -1, -2};
// Section divider types of the "lsct" block.
constexpr uint32_t kOpenFolder = 1;
constexpr uint32_t kClosedFolder = 2;
constexpr uint32_t kBoundingDivider = 3;

// One record of the layer section: a layer of the export, or a divider.
struct TPsdRecord {
    // Not owned. Every divider record points to the one m_divider of the export.
    CMangaLayer* m_layer = nullptr; // the divider layer for a divider
    bool m_divider = false;
    // In the coordinates of the layer's own image.
    TRect m_bounds;
    // The mask's content bounds in the mask's own coordinates.
    TRect m_maskBounds;
    // Offsets of the channels' length fields in the record buffer.
    std::vector<int32_t> m_lengthOffsets;
};

// Where one channel's samples come from: a 32-bit image, or an 8-bit or
// 1-bit image drawn in a colour; temporary images are owned here.
struct TChannelSource {
    // At most one of the three pointers is set; PrepareSource chooses it. With none set, as for a
    // divider, WriteLayerChannel writes no samples.
    const CImageTile32* m_image32 = nullptr;
    const CImageTile8* m_image8 = nullptr;
    const CImageTile1* m_image1 = nullptr;
    // Used with the 8-bit and 1-bit images only, which hold no colour of their own.
    uint32_t m_colour = 0;
    std::unique_ptr<CImageTile32> m_owned32;
    std::unique_ptr<CImageTile8> m_owned8;
};

// How a document of one layer without records stores it.
enum TFlatSource { FLAT_BITMAP, FLAT_GREY8, FLAT_GREY16, FLAT_RGB32, FLAT_RGB64, FLAT_EMPTY };

// The default values also describe the composite of the layered form: CPsdExport::Write leaves
// them as they are there, and the header then tells of four 8-bit RGB channels.
struct TFlatForm {
    TFlatSource m_source = FLAT_EMPTY;
    int32_t m_channels = 4;
    int32_t m_depth = 8;
    int32_t m_mode = kPsdModeRgb;
};

// Bitmap and grey layers have one channel and no alpha, so noAlpha matters only for colour. A
// layer that matches no test keeps FLAT_EMPTY and is written as zeros. Grey layers of 16 bits
// still get a depth of 8, since LoadFlatRow reduces them.
TFlatForm GetFlatForm(const CMangaLayer& layer, bool noAlpha)
{
    TFlatForm form;
    if (layer.IsKind1()) {
        form.m_source = FLAT_BITMAP;
        form.m_channels = 1;
        form.m_depth = 1;
        form.m_mode = kPsdModeBitmap;
        return form;
    }
    if (layer.IsGrey()) {
        form.m_source = layer.IsKind8() ? FLAT_GREY8 : FLAT_GREY16;
        form.m_channels = 1;
        form.m_mode = kPsdModeGrey;
        return form;
    }
    if (layer.IsKind64())
        form.m_source = FLAT_RGB64;
    else if (layer.UsesImage32OrVector())
        form.m_source = FLAT_RGB32;
    form.m_channels = noAlpha ? 3 : 4;
    return form;
}

void Write32(CFile& file, uint32_t value)
{
    file.Write(Swap32If(&value, IsLittleEndianHost()), 4);
}

// Writes the big-endian value at position and returns to the end of the file.
void Patch32(CFile& file, int64_t position, uint32_t value)
{
    PatchPsdBytes(file, position, Swap32If(&value, IsLittleEndianHost()), 4);
}

// Merged-image rows: raw, or PackBits rows behind a count table of every
// row of every channel that is filled in at the end.
class CMergedRows {
public:
    // The rowCount must cover the rows of all channels, because the table stands once before the
    // first row. For 3 channels of 100 rows it takes 300 entries, 600 bytes.
    CMergedRows(CFile& file, bool compress, int64_t rowCount) : m_file(file), m_compress(compress)
    {
        const uint16_t compression = compress ? 1 : 0;
        uint16_t field = compression;
        m_file.Write(Swap16If(&field, IsLittleEndianHost()), 2);
        if (!compress)
            return;
        m_tablePosition = m_file.GetPosition();
        m_counts.assign(static_cast<size_t>(rowCount), 0);
        // The zeros hold the table's place in the file, so that the first row lands behind it;
        // Finish writes the real counts over them.
        const std::vector<uint8_t> zeros(m_counts.size() * 2, 0);
        if (!zeros.empty())
            m_file.Write(zeros.data(), static_cast<int>(zeros.size()));
    }

    // Rows must come channel after channel and from top to bottom, as the running index m_next is
    // the only link between a row and its table entry.
    void Add(const std::vector<uint8_t>& row)
    {
        if (!m_compress) {
            Write(row);
            return;
        }
        // PackBitsEncodeRow appends, so the buffer has to be emptied or the row would carry the
        // ones before it.
        m_packed.clear();
        PackBitsEncodeRow(row, m_packed);
        Write(m_packed);
        if (m_next < m_counts.size())
            m_counts[m_next++] = static_cast<uint16_t>(m_packed.size());
    }

    // Has to be called after the last row; until then a compressed image has zeros for counts.
    void Finish()
    {
        if (m_compress)
            PatchPsdRowCounts(m_file, m_tablePosition, m_counts);
    }

private:
    void Write(const std::vector<uint8_t>& bytes)
    {
        if (!bytes.empty())
            m_file.Write(bytes.data(), static_cast<int>(bytes.size()));
    }

    CFile& m_file;
    bool m_compress;
    int64_t m_tablePosition = 0;
    std::vector<uint16_t> m_counts;
    size_t m_next = 0;
    std::vector<uint8_t> m_packed;
};

// Page row y over columns 0..width - 1 of a tiled image whose top-left lies
// at page (ofsX, ofsY), through its row buffer, each pixel mapped to a byte;
// columns and rows outside the image give outside.
template <class TTile, class TMap>
void LoadImageRow(const TTile& image, int32_t ofsX, int32_t ofsY, int32_t y, int32_t width, uint8_t outside, TMap map,
                  std::vector<uint8_t>& out)
{
    // Filling first lets each early return below leave a complete row.
    std::fill(out.begin(), out.end(), outside);
    // The sums are made in 64 bits, so an offset near the 32-bit limits cannot overflow. For an
    // image 100 wide at offset -20 on a page 50 wide, first is 0, end is 50, left is 20 and
    // columns is 50.
    const int64_t row = static_cast<int64_t>(y) - ofsY;
    const int64_t first = std::max<int64_t>(0, ofsX);
    const int64_t end = std::min<int64_t>(width, static_cast<int64_t>(ofsX) + image.m_width);
    if (row < 0 || row >= image.m_height || first >= end)
        return;
    const int32_t imageRow = static_cast<int32_t>(row);
    const int32_t left = static_cast<int32_t>(first - ofsX);
    const int32_t columns = static_cast<int32_t>(end - first);
    // Just the columns in view are asked for, yet the result is indexed from column 0 of the image
    // row, hence left + x below.
    const typename TTile::TRow* pixels = image.LoadRow(image.RowPtr(-1, imageRow), left, imageRow, columns);
    if (pixels == nullptr)
        return;
    for (int32_t x = 0; x < columns; ++x)
        out[static_cast<size_t>(first + x)] = map(pixels[left + x]);
}

// Row y of a 1-bit image as Bitmap samples: (width + 7) / 8 bytes, the
// leftmost pixel in the top bit (the image keeps it in bit 0), the bits past
// the width clear.
void LoadBitmapRow(const CImageTile1& image, int32_t y, int32_t width, std::vector<uint8_t>& out)
{
    std::fill(out.begin(), out.end(), 0);
    // An image narrower than the page fills only its own columns; the rest of the row stays clear.
    const int32_t columns = std::min(width, image.m_width);
    const uint8_t* bits = y >= 0 && y < image.m_height && columns > 0
                              ? image.LoadRow(image.RowPtr(-1, y), 0, y, columns)
                              : nullptr;
    if (bits == nullptr)
        return;
    const size_t bytes = static_cast<size_t>(columns + 7) / 8;
    std::copy(bits, bits + std::min(bytes, out.size()), out.begin());
    // Both forms keep eight pixels to a byte and differ in the order inside it, so turning each
    // byte round is enough.
    for (uint8_t& b : out)
        ReverseBits(b);
    // The last byte may carry bits from beyond the width. With 13 columns, 13 % 8 is 5 and 0xFF00
    // >> 5 is 0x7F8, whose low byte 0xF8 keeps the five leftmost pixels.
    if (columns % 8 != 0)
        out[bytes - 1] = static_cast<uint8_t>(out[bytes - 1] & (0xFF00 >> (columns % 8)));
}

// Does one export and is used once, since BuildRecords adds to m_records without clearing it. The
// records pass through the steps in turn: BuildRecords makes them, WriteLayerSection sets their
// bounds, AppendRecord notes where their length fields lie and WriteChannelData fills those in.
class CPsdExport {
public:
    CPsdExport(CMangaDoc& doc, const TPsdExportOptions& options, CFile& file, TProgressFunc progress)
        : m_doc(doc), m_options(options), m_file(file), m_progress(progress), m_width(doc.GetWidth()),
          m_height(doc.GetHeight())
    {
    }

    // Everything after the background layer: true when every length fit its
    // field and every buffer was had.
    bool Write(int32_t currentId, const CImage32* thumbnail, TPsdJpegEncoder encoder);

private:
    void BuildRecords();
    std::vector<int32_t> BuildRecordOrder(const std::vector<CMangaLayer*>& layers) const;
    TRect GetBounds(const CMangaLayer& layer) const;
    void WriteResources(int32_t currentId, const CImage32* thumbnail, TPsdJpegEncoder encoder);

    // ---- layered form ----
    void WriteLayerSection();
    std::vector<CMangaLayer*> PrepareFolders();
    void AppendRecord(CStringBuffer& buffer, TPsdRecord& record);
    void AppendExtraData(CStringBuffer& buffer, const TPsdRecord& record);
    void WriteChannelData(int64_t sectionStart);
    void PrepareSource(const TPsdRecord& record, TChannelSource& source) const;
    void DrawLayerPixels(const CMangaLayer& layer, CImageTile32& target) const;
    int64_t WriteLayerChannel(const TPsdRecord& record, const TChannelSource& source, int32_t channel);
    void NoteLength(int64_t length);
    uint32_t GetDrawingColour(const CMangaLayer& layer) const;
    void WriteMergedComposite();

    // ---- one-layer form ----
    void WriteMergedLayer(const CMangaLayer& layer, const TFlatForm& form);
    void LoadFlatRow(const CMangaLayer& layer, const TFlatForm& form, const CImageTile32* reduced, int32_t channel,
                     int32_t y, std::vector<uint8_t>& row) const;

    CMangaDoc& m_doc;
    // Kept as a reference, like the document and the file, so the caller's options must outlive
    // the export.
    const TPsdExportOptions& m_options;
    CFile& m_file;
    TProgressFunc m_progress;
    int32_t m_width;
    int32_t m_height;
    CMangaLayer m_divider;
    std::vector<TPsdRecord> m_records;
    // Goes from true to false only, on a length too large or a band that cannot be had.
    bool m_complete = true;
};

bool CPsdExport::Write(int32_t currentId, const CImage32* thumbnail, TPsdJpegEncoder encoder)
{
    // The parts of a PSD file have a fixed order: header, colour mode data, resources, layers,
    // merged image. Both forms write the first three here. A document without a layer 0 also takes
    // the layered path, as single is then null.
    const bool layered = CanExportPsd(m_doc);
    const CMangaLayer* single = layered ? nullptr : m_doc.GetLayer(0);
    TFlatForm form;
    if (single != nullptr)
        form = GetFlatForm(*single, m_options.m_noAlpha);
    WritePsdHeader(m_file, form.m_channels, m_height, m_width, form.m_depth, form.m_mode);
    Write32(m_file, 0); // colour mode data
    WriteResources(currentId, thumbnail, encoder);
    if (single != nullptr) {
        Write32(m_file, 0); // no layer and mask information
        WriteMergedLayer(*single, form);
        return true;
    }
    WriteLayerSection();
    WriteMergedComposite();
    return m_complete;
}

void CPsdExport::WriteResources(int32_t currentId, const CImage32* thumbnail, TPsdJpegEncoder encoder)
{
    const bool swap = IsLittleEndianHost();
    CStringBuffer blocks[5];
    WritePsdResolutionInfo(blocks[0], m_doc.GetDpi(), swap);
    // Looked up by id at this point, when the background layer is already in the document: a layer
    // that was at index 2 before it was added is found at 3. An id that is not found gives 0xFFFF.
    const int32_t target = m_doc.FindLayerIndex(currentId);
    WritePsdTargetLayer(blocks[1], target >= 0 ? static_cast<uint16_t>(target) : 0xFFFF, swap);
    if (thumbnail != nullptr)
        WritePsdThumbnail(blocks[2], *thumbnail, swap, encoder);
    if (!m_doc.GetGuides().empty())
        WritePsdGuides(blocks[3], m_doc, swap);
    const CColorManager* colours = m_doc.GetColorManager();
    if (colours != nullptr && colours->HasRgbProfile()) {
        const std::vector<uint8_t>& bytes = *colours->GetRgbProfileData();
        // The string only carries bytes; built from a range, it keeps zero bytes inside the
        // profile.
        WritePsdIccProfile(blocks[4], std::string(bytes.begin(), bytes.end()), swap);
    }
    const CStringBuffer* order[5] = {&blocks[0], &blocks[1], &blocks[2], &blocks[3], &blocks[4]};
    WritePsdResourceSection(m_file, order, 5);
}

// ---- records ----

void CPsdExport::BuildRecords()
{
    std::vector<CMangaLayer*> layers;
    for (int32_t i = 0; i < m_doc.GetLayerCount(); ++i) {
        CMangaLayer* layer = m_doc.GetLayer(i);
        // Masking layers get no record. From here on, positions in layers differ from the
        // document's own indexes, which is why BuildRecordOrder goes back to ids.
        if (!layer->IsMasking())
            layers.push_back(layer);
    }
    const std::vector<int32_t> order = BuildRecordOrder(layers);
    // The order runs from the top of the stack; records from the bottom.
    for (auto entry = order.rbegin(); entry != order.rend(); ++entry) {
        TPsdRecord record;
        record.m_divider = *entry < 0;
        record.m_layer = record.m_divider ? &m_divider : layers[static_cast<size_t>(*entry)];
        m_records.push_back(std::move(record));
    }
}

// Indexes into layers, top of the stack first, with -1 for a divider: the
// members of a folder lie between the folder and a divider below them.
std::vector<int32_t> CPsdExport::BuildRecordOrder(const std::vector<CMangaLayer*>& layers) const
{
    // Take layers A, B, F from the bottom, with B inside folder F. F and B are pushed; A has
    // another parent, so one divider comes first: 2, 1, -1, 0. Read backwards by BuildRecords,
    // this gives A, divider, B, F.
    std::vector<int32_t> order;
    const int32_t count = static_cast<int32_t>(layers.size());
    int32_t pending = 0;
    int32_t previousParent = kNoLayerId;
    int32_t depth = 0;
    for (int32_t i = count - 1; i >= 0; --i) {
        const CMangaLayer* layer = layers[static_cast<size_t>(i)];
        depth = m_doc.GetLayerDepth(m_doc.FindLayerIndex(layer->GetId()));
        if (layer->GetParentId() != previousParent) {
            // On a change of parent, pending holds the depth of the layer above; taking off this
            // layer's depth leaves the number of folders that end between them. From depth 3 to
            // depth 1 two dividers are due.
            pending -= depth;
            // If the layer just above is a folder, it has no members here, as this layer is not
            // its child. It still needs its own divider, which its depth does not count.
            if (i + 1 < count && layers[static_cast<size_t>(i + 1)]->IsFolder())
                ++pending;
            // The limit at 0 matters because the count is turned into an unsigned size, where a
            // negative value would become huge.
            order.insert(order.end(), static_cast<size_t>(std::max(pending, 0)), -1);
        }
        order.push_back(i);
        // Below a folder its members are expected next, so a folder counts as the parent to
        // compare with, and its first member causes no divider.
        previousParent = layer->IsFolder() ? layer->GetId() : layer->GetParentId();
        pending = depth;
    }
    // No layer follows the lowest one, so the folders still open are closed here: one for each
    // level of its depth, and one more if it is a folder itself.
    if (count > 0)
        order.insert(order.end(), static_cast<size_t>(depth + (layers[0]->IsFolder() ? 1 : 0)), -1);
    return order;
}

TRect CPsdExport::GetBounds(const CMangaLayer& layer) const
{
    TRect bounds;
    switch (layer.GetKind()) {
    case 1: bounds = layer.m_image1.GetContentBounds(); break;
    case 2: bounds = layer.m_image8.GetContentBounds(); break;
    case 3: bounds = layer.m_image16.GetContentBounds(); break;
    case 5: bounds = layer.m_image64.GetContentBounds(); break;
    case 10: break;
    default: bounds = layer.m_image32.GetContentBounds(); break;
    }
    // The rendered materials lie in page coordinates and the layer's image in its own, so the
    // offset is taken off: materials at page x 50 on a layer at 30 start at 20. Material outside
    // the layer's own content widens the bounds.
    if (layer.GetMaterials().HasItems()) {
        TRect materials = layer.GetMaterials().GetRenderedCache().GetContentBounds();
        if (!materials.IsEmpty())
            materials.Offset(-layer.GetOfsX(), -layer.GetOfsY());
        bounds.Include(materials);
    }
    return bounds;
}

// ---- layered form ----

void CPsdExport::WriteLayerSection()
{
    // The divider layer gets its document and size before any record uses it.
    m_divider.SetDocAndSize(32, 32, &m_doc);
    BuildRecords();
    // Runs before the bounds are taken, so that they are read from the emptied folder images.
    const std::vector<CMangaLayer*> folders = PrepareFolders();
    for (TPsdRecord& record : m_records) {
        if (!record.m_divider)
            record.m_bounds = GetBounds(*record.m_layer);
        if (record.m_layer->HasMask())
            record.m_maskBounds = record.m_layer->GetMask()->m_image.GetContentBounds();
    }

    // A negative count: the merged image's fourth channel is its transparency.
    CStringBuffer buffer;
    // Five records give -5, stored as 0xFFFB.
    const int16_t count = static_cast<int16_t>(-static_cast<int32_t>(m_records.size()));
    buffer.AppendInt16Swapped(static_cast<uint16_t>(count), IsLittleEndianHost());
    for (size_t k = 0; k < m_records.size(); ++k) {
        SetProgressRows(m_progress, static_cast<int>(k), static_cast<int>(m_records.size()));
        AppendRecord(buffer, m_records[k]);
    }
    buffer.PadTo(2);
    // Every later patch counts from here. The two length fields take 8 bytes, so offset k of the
    // record buffer lies at sectionStart + 8 + k in the file.
    const int64_t sectionStart = m_file.GetPosition();
    Write32(m_file, 0); // section length
    Write32(m_file, 0); // layer info length
    m_file.Write(buffer.GetData(), buffer.GetLength());
    WriteChannelData(sectionStart);

    const int64_t end = m_file.GetPosition();
    NoteLength(end - sectionStart);
    // A section length leaves out its own 4 bytes but takes in the 4 bytes of mask info written
    // below, so the two cancel out. With a start of 1000 and an end of 5000 it is 4000, reaching
    // to 5004; the layer info inside is 3992.
    Patch32(m_file, sectionStart, static_cast<uint32_t>(end - sectionStart));
    Patch32(m_file, sectionStart + 4, static_cast<uint32_t>(end - sectionStart - 8));
    Write32(m_file, 0); // global layer mask info
    // The page-sized images were needed only for this section, so the folders are emptied again.
    for (CMangaLayer* folder : folders)
        folder->m_image32.Clear();
}

// The folders' 32-bit images sized to the document and emptied; the folders.
std::vector<CMangaLayer*> CPsdExport::PrepareFolders()
{
    std::vector<CMangaLayer*> folders;
    for (const TPsdRecord& record : m_records)
        if (!record.m_divider && record.m_layer->IsFolder())
            folders.push_back(record.m_layer);
    for (CMangaLayer* folder : folders)
        folder->m_image32.Resize(m_width, m_height);
    return folders;
}

void CPsdExport::AppendRecord(CStringBuffer& buffer, TPsdRecord& record)
{
    const bool swap = IsLittleEndianHost();
    const CMangaLayer& layer = *record.m_layer;
    // Moves the bounds from the image to the page. Sums are 64-bit and then stored as 32-bit two's
    // complement, so a layer that begins left of the page keeps its negative edge.
    int64_t x = static_cast<int64_t>(record.m_bounds.x) + layer.GetOfsX();
    int64_t y = static_cast<int64_t>(record.m_bounds.y) + layer.GetOfsY();
    if (layer.IsText()) {
        x += record.m_layer->GetText().GetOfsX();
        y += record.m_layer->GetText().GetOfsY();
    }
    // The format wants top, left, bottom, right, with the last two just past the content.
    for (int64_t edge : {y, x, y + record.m_bounds.h, x + record.m_bounds.w})
        buffer.AppendInt32Swapped(static_cast<uint32_t>(edge), swap);
    const int32_t channels = layer.HasMask() ? 5 : 4;
    buffer.AppendInt16Swapped(static_cast<uint16_t>(channels), swap);
    for (int32_t c = 0; c < channels; ++c) {
        buffer.AppendInt16Swapped(static_cast<uint16_t>(kRecordChannelIds[c]), swap);
        // The offset is taken before the zero is appended, so it points at the length field and
        // not behind it. WriteChannelData relies on the entries being in channel order.
        record.m_lengthOffsets.push_back(buffer.GetLength());
        buffer.AppendInt32Swapped(0, swap);
    }
    buffer.Append("8BIM", 4);
    buffer.Append(GetPsdBlendKey(layer), 4);
    buffer.AppendByte(layer.GetAlpha());
    buffer.AppendByte(layer.IsClipping() ? 1 : 0);
    // Bit 0 is protected transparency, bit 1 means hidden, and bit 3 is set in every record. A
    // visible, unprotected layer gives 8, a hidden and protected one 11.
    buffer.AppendByte(static_cast<uint8_t>((layer.IsProtectAlpha() ? 1 : 0) | (layer.IsVisible() ? 0 : 2) | 8));
    buffer.AppendByte(0);
    AppendExtraData(buffer, record);
}

void CPsdExport::AppendExtraData(CStringBuffer& buffer, const TPsdRecord& record)
{
    const bool swap = IsLittleEndianHost();
    const CMangaLayer& layer = *record.m_layer;
    // The length of the extra data stands before it, so the parts are built in buffers of their
    // own, added up and then appended in the order of the array.
    CStringBuffer mask;
    if (const CLayerMask* layerMask = layer.GetMask()) {
        const TRect rect(record.m_maskBounds, layerMask->GetOfsX(), layerMask->GetOfsY());
        // The 20 bytes are the rectangle's 16, one for the value outside it, one for the flags and
        // two of padding.
        mask.AppendInt32Swapped(20, swap);
        for (int32_t edge : {rect.y, rect.x, rect.y + rect.h, rect.x + rect.w})
            mask.AppendInt32Swapped(static_cast<uint32_t>(edge), swap);
        mask.AppendByte(255);
        // Bit 0 is set for a mask not linked to its layer, bit 1 for a disabled one; a linked,
        // enabled mask gives 0.
        mask.AppendByte(static_cast<uint8_t>((layer.GetProp().m_maskLinked ? 0 : 1) | (layerMask->IsEnabled() ? 0 : 2)));
        mask.AppendInt16Swapped(0, swap);
    } else {
        mask.AppendInt32Swapped(0, swap);
    }
    CStringBuffer ranges;
    ranges.AppendInt32Swapped(0, swap);
    CStringBuffer name;
    WritePsdLayerName(name, layer);
    CStringBuffer unicodeName;
    WritePsdUnicodeName(unicodeName, layer, swap);
    CStringBuffer divider;
    if (record.m_divider || layer.IsFolder()) {
        divider.Append("8BIMlsct", 8);
        divider.AppendInt32Swapped(4, swap);
        const uint32_t type = record.m_divider ? kBoundingDivider : layer.IsFolderOpen() ? kOpenFolder : kClosedFolder;
        divider.AppendInt32Swapped(type, swap);
    }
    const CStringBuffer* parts[5] = {&mask, &ranges, &name, &unicodeName, &divider};
    uint32_t length = 0;
    for (const CStringBuffer* part : parts)
        length += static_cast<uint32_t>(part->GetLength());
    buffer.AppendInt32Swapped(length, swap);
    for (const CStringBuffer* part : parts)
        if (part->GetLength() > 0)
            buffer.Append(part->GetData(), part->GetLength());
}

// The data must follow the order of the records and of their channel lists, because nothing but
// the lengths tells a reader where a channel begins.
void CPsdExport::WriteChannelData(int64_t sectionStart)
{
    int32_t total = 0;
    for (const TPsdRecord& record : m_records)
        total += static_cast<int32_t>(record.m_lengthOffsets.size());
    int32_t done = 0;
    for (const TPsdRecord& record : m_records) {
        TChannelSource source;
        PrepareSource(record, source);
        for (size_t c = 0; c < record.m_lengthOffsets.size(); ++c) {
            SetProgressRows(m_progress, done++, total);
            uint16_t compression = m_options.m_compress ? 1 : 0;
            m_file.Write(Swap16If(&compression, IsLittleEndianHost()), 2);
            // The stored length includes the compression field: a raw channel of 10 by 10 samples
            // has 102, and a channel without samples has 2.
            const int64_t length = 2 + WriteLayerChannel(record, source, static_cast<int32_t>(c));
            NoteLength(length);
            Patch32(m_file, sectionStart + 8 + record.m_lengthOffsets[c], static_cast<uint32_t>(length));
        }
    }
}

// The images the record's channels are written from, made once for all of
// its channels.
void CPsdExport::PrepareSource(const TPsdRecord& record, TChannelSource& source) const
{
    const CMangaLayer& layer = *record.m_layer;
    // Set before the early return, so it holds a value for dividers as well.
    source.m_colour = GetDrawingColour(layer);
    if (record.m_divider)
        return;
    // These layers cannot be written from an image they already hold: materials have to be laid
    // over the layer's pixels, and 64-bit pixels have to be reduced. Both happen in a 32-bit image
    // of the layer's size that lives as long as source.
    if (layer.GetMaterials().HasItems() || layer.IsKind64()) {
        source.m_owned32.reset(new CImageTile32(layer.GetWidth(), layer.GetHeight()));
        DrawLayerPixels(layer, *source.m_owned32);
        if (layer.GetMaterials().HasItems()) {
            TPaintContext32 normal(PAINT_NORMAL);
            // The cache covers the page while the target begins at the layer's corner, so it is
            // drawn shifted back by the layer's offset.
            BltWhole(normal, *source.m_owned32, -layer.GetOfsX(), -layer.GetOfsY(), layer.GetMaterials().GetRenderedCache());
        }
        source.m_image32 = source.m_owned32.get();
        return;
    }
    switch (layer.GetKind()) {
    case 1: source.m_image1 = &layer.m_image1; break;
    case 2:
        // A halftone layer is written from its 1-bit image, unless the options ask for the grey
        // values instead. The bounds still come from the 8-bit image in GetBounds.
        if (layer.GetHalftoneType() != 0 && !m_options.m_noHalftone)
            source.m_image1 = &layer.m_image1;
        else
            source.m_image8 = &layer.m_image8;
        break;
    case 3:
        source.m_owned8.reset(new CImageTile8(layer.m_image16.m_width, layer.m_image16.m_height));
        CopyAt(*source.m_owned8, 0, 0, layer.m_image16);
        source.m_image8 = source.m_owned8.get();
        break;
    case 10: break;
    default: source.m_image32 = &layer.m_image32; break;
    }
}

// The layer's own pixels as 32-bit pixels: 8-bit and 1-bit values drawn in
// the drawing colour, 64-bit pixels reduced to 8 bits a channel.
void CPsdExport::DrawLayerPixels(const CMangaLayer& layer, CImageTile32& target) const
{
    TPaintContext32 normal(PAINT_NORMAL);
    // The colour is what the 1-bit, 8-bit and 16-bit images are painted with; the 32-bit and
    // 64-bit ones bring their own and are copied.
    normal.m_color = TPixel32{GetDrawingColour(layer)};
    switch (layer.GetKind()) {
    case 1: BltWhole(normal, target, 0, 0, layer.m_image1); break;
    case 2: BltWhole(normal, target, 0, 0, layer.m_image8); break;
    case 3: BltWhole(normal, target, 0, 0, layer.m_image16); break;
    case 5: CopyAt(target, 0, 0, layer.m_image64); break;
    case 10: break;
    default: CopyAt(target, 0, 0, layer.m_image32); break;
    }
}

int64_t CPsdExport::WriteLayerChannel(const TPsdRecord& record, const TChannelSource& source, int32_t channel)
{
    const bool packed = m_options.m_compress;
    // Index 4 is the fifth entry of the channel list, which AppendRecord adds only for a layer
    // with a mask, so the mask is there to be read. Its bounds are in the mask's coordinates, not
    // the layer's.
    if (channel == 4) {
        const CLayerMask& mask = *record.m_layer->GetMask();
        CImageTile8 values(mask.GetWidth(), mask.GetHeight());
        CopyAt(values, 0, 0, mask.m_image);
        const TRect& b = record.m_maskBounds;
        return WritePsdMaskChannel(m_file, values, packed, b.x, b.y, b.w, b.h);
    }
    const TRect& b = record.m_bounds;
    if (source.m_image32 != nullptr)
        return WritePsdChannel32(m_file, *source.m_image32, channel, packed, b.x, b.y, b.w, b.h);
    if (source.m_image8 != nullptr)
        return WritePsdChannel8(m_file, *source.m_image8, source.m_colour, channel, packed, b.x, b.y, b.w, b.h);
    if (source.m_image1 != nullptr)
        return WritePsdChannel1(m_file, *source.m_image1, source.m_colour, channel, packed, b.x, b.y, b.w, b.h);
    return 0;
}

void CPsdExport::NoteLength(int64_t length)
{
    // The callers still patch the length cut to 32 bits and go on writing; the flag is what makes
    // Write return false in the end.
    if (length > kMaxPsdLength)
        m_complete = false;
}

uint32_t CPsdExport::GetDrawingColour(const CMangaLayer& layer) const
{
    return m_options.m_monoColor ? CMangaDoc::GetMonoColor(layer.GetColor()) : layer.GetColor();
}

// A colour byte of a pixel as the merged image keeps it: a translucent
// colour flattened over white, as readers take it (RemovePsdWhiteMatte).
uint8_t MatteOverWhite(uint32_t pixel, int32_t shift)
{
    // The 127 rounds to nearest. Black at alpha 128 gives (0 + 255 * 127 + 127) / 255 = 127, and
    // RemovePsdWhiteMatte takes off 255 - 128 = 127 and is back at 0. With alpha 0 the result is
    // 255 for any colour.
    const uint32_t alpha = pixel >> 24;
    const uint32_t colour = pixel >> shift & 0xFF;
    return static_cast<uint8_t>((colour * alpha + 255 * (255 - alpha) + 127) / 255);
}

// Red, green, blue and transparency of the composite, each channel rendered
// afresh band by band, the colours flattened over white.
void CPsdExport::WriteMergedComposite()
{
    // The bit shifts of red, green, blue and alpha in a 0xAARRGGBB pixel, in the file's channel
    // order.
    static const int32_t kShift[4] = {16, 8, 0, 24};
    CMergedRows rows(m_file, m_options.m_compress, 4 * static_cast<int64_t>(m_height));
    CImage32 band;
    // Without the band there is nothing to render into, so the result becomes false and the rows
    // are left unwritten.
    if (!band.Resize(m_width, kBandRows)) {
        m_complete = false;
        return;
    }
    TRenderParam param;
    param.SetBackground(m_doc);
    CLayerCompositor compositor(&m_doc);
    std::vector<uint8_t> row(static_cast<size_t>(m_width));
    // The file holds whole channels one after another, while the compositor gives all four at
    // once. Rendering the page again for each channel costs time but keeps memory at one band.
    for (int32_t c = 0; c < 4; ++c) {
        for (int32_t y = 0; y < m_height; ++y) {
            // Rows are read from the band in order, so it is renewed exactly when y enters the
            // next one.
            if (y % kBandRows == 0) {
                const int64_t k = static_cast<int64_t>(c) * m_height + y + 1;
                SetProgressRows(m_progress, static_cast<int>(100 * k / (4 * static_cast<int64_t>(m_height))), 100);
                compositor.RenderBand(&band, nullptr, &param, y / kBandRows, 0);
            }
            const TPixel32* pixels = band.PixelPtr(0, y % kBandRows);
            for (int32_t x = 0; x < m_width; ++x)
                row[static_cast<size_t>(x)] = c == 3 ? static_cast<uint8_t>(pixels[x].m_v >> 24)
                                                     : MatteOverWhite(pixels[x].m_v, kShift[c]);
            rows.Add(row);
        }
    }
    rows.Finish();
}

// ---- one-layer form ----

void CPsdExport::WriteMergedLayer(const CMangaLayer& layer, const TFlatForm& form)
{
    std::unique_ptr<CImageTile32> reduced;
    // Reduced once, since each of the channels reads the same pixels row by row.
    if (form.m_source == FLAT_RGB64) {
        reduced.reset(new CImageTile32(layer.m_image64.m_width, layer.m_image64.m_height));
        CopyAt(*reduced, 0, 0, layer.m_image64);
    }
    // Bitmap samples are packed eight to a byte, with a started byte counted whole: a width of 13
    // takes 2 bytes.
    const int32_t rowBytes = form.m_depth == 1 ? (m_width + 7) / 8 : m_width;
    CMergedRows rows(m_file, m_options.m_compress, static_cast<int64_t>(form.m_channels) * m_height);
    std::vector<uint8_t> row(static_cast<size_t>(rowBytes));
    for (int32_t c = 0; c < form.m_channels; ++c) {
        for (int32_t y = 0; y < m_height; ++y) {
            if (y % kBandRows == 0)
                SetProgressRows(m_progress, y, m_height);
            LoadFlatRow(layer, form, reduced.get(), c, y, row);
            rows.Add(row);
        }
    }
    rows.Finish();
}

void CPsdExport::LoadFlatRow(const CMangaLayer& layer, const TFlatForm& form, const CImageTile32* reduced,
                             int32_t channel, int32_t y, std::vector<uint8_t>& row) const
{
    static const int32_t kShift[4] = {16, 8, 0, 24};
    const int32_t shift = kShift[channel];
    // Used for alpha too: channel 3 has shift 24. The one-channel forms do not use it.
    const auto colourByte = [shift](TPixel32 p) { return static_cast<uint8_t>(p.m_v >> shift); };
    // The layer lies at (0, 0) in this form; a text's image at its text offset.
    const int32_t x0 = layer.IsText() ? layer.GetText().GetOfsX() : 0;
    const int32_t y0 = layer.IsText() ? layer.GetText().GetOfsY() : 0;
    switch (form.m_source) {
    case FLAT_BITMAP: LoadBitmapRow(layer.m_image1, y, m_width, row); break;
    case FLAT_GREY8:
        // The layer's values run the other way from the file's, so 0 becomes 255, the same as the
        // value given to columns outside the image.
        LoadImageRow(layer.m_image8, 0, 0, y, m_width, 255,
                     [](TPixel8 p) { return static_cast<uint8_t>(255 - p.m_v); }, row);
        break;
    case FLAT_GREY16:
        // Only the high byte counts: 0x8000 gives 255 - 128 = 127.
        LoadImageRow(layer.m_image16, 0, 0, y, m_width, 255,
                     [](TPixel16 p) { return static_cast<uint8_t>(255 - (p.m_v >> 8)); }, row);
        break;
    case FLAT_RGB32: LoadImageRow(layer.m_image32, x0, y0, y, m_width, 0, colourByte, row); break;
    case FLAT_RGB64: LoadImageRow(*reduced, 0, 0, y, m_width, 0, colourByte, row); break;
    case FLAT_EMPTY: std::fill(row.begin(), row.end(), 0); break;
    }
}

// The texts far larger than the page, which hold only their part on the
// page, drawn whole into their layers for the export, also when pixels read
// from a file are of another size than the text renders to here; each
// layer gets back what it held when this ends.
class CWholeTexts {
public:
    CWholeTexts() = default;
    CWholeTexts(const CWholeTexts&) = delete;
    CWholeTexts& operator=(const CWholeTexts&) = delete;
    ~CWholeTexts()
    {
        // Swapping a second time undoes Draw. This also covers a Draw that gave up halfway, as
        // only layers already changed are in the list. The layers are held by plain pointers and
        // must still exist here.
        for (auto& held : m_held)
            held.first->m_image32.Swap(*held.second);
    }

    // False when the whole drawings would take more than budget bytes.
    bool Draw(CMangaDoc& doc, uint64_t budget)
    {
        for (int32_t i = 0; i < doc.GetLayerCount(); ++i) {
            CMangaLayer* layer = doc.GetLayer(i);
            // Only texts that hold just a part are drawn; masking layers get no record, so drawing
            // them would be wasted.
            if (!layer->IsText() || !layer->GetText().m_partial || layer->IsMasking())
                continue;
            std::unique_ptr<CImageTile32> whole(new CImageTile32(0, 0));
            if (!layer->RenderWholeText(*whole, budget))
                return false;
            // The budget is shared by all texts and shrinks with each. Taking the smaller value
            // keeps the unsigned number from wrapping: 70 MB used out of 50 MB left gives 0.
            budget -= std::min(budget, GetTileMemory(*whole));
            // After the swap, whole holds the layer's former image, and that is what goes into the
            // list.
            layer->m_image32.Swap(*whole);
            m_held.emplace_back(layer, std::move(whole));
        }
        return true;
    }

private:
    std::vector<std::pair<CMangaLayer*, std::unique_ptr<CImageTile32>>> m_held;
};

// The document marked busy while the export has it changed (a background
// layer, whole texts): the progress reports let the window's timers run,
// and those leave a busy document alone. It is as busy as before afterwards.
class CBusyDocument {
public:
    // The old state is read in the member list, before the body sets the new one; the other way
    // round it would be lost.
    explicit CBusyDocument(CMangaDoc& doc) : m_doc(doc), m_wasBusy(doc.IsBusy()) { doc.SetBusy(true); }
    CBusyDocument(const CBusyDocument&) = delete;
    CBusyDocument& operator=(const CBusyDocument&) = delete;
    ~CBusyDocument() { m_doc.SetBusy(m_wasBusy); }

private:
    CMangaDoc& m_doc;
    const bool m_wasBusy;
};

} // namespace

// A text budget of 0 means that ExportPsd uses GetWholeTextBudget.
TPsdExportOptions::TPsdExportOptions()
    : m_compress(true), m_monoColor(false), m_noHalftone(false), m_noAlpha(false), m_wholeTextBytes(0)
{
}

bool ExportPsd(const WString& path, CMangaDoc& document, const TPsdExportOptions& options, const CImage32* thumbnail,
               TPsdJpegEncoder encoder, TProgressFunc progress, bool* shortOfMemory)
{
    // The id is kept instead of the index, because the background layer added below shifts the
    // indexes.
    const CMangaLayer* current = document.GetLayer(document.GetCurrentIndex());
    const int32_t currentId = current != nullptr ? current->GetId() : kNoLayerId;
    // Declared before the texts, so it is destroyed after them: the document stays busy until they
    // have their images back.
    const CBusyDocument busy(document);
    CWholeTexts texts;
    const bool drawn =
        texts.Draw(document, options.m_wholeTextBytes != 0 ? options.m_wholeTextBytes : GetWholeTextBudget());
    // Set whenever the caller passes a pointer, and true only when the whole texts went over the
    // budget; other failures leave it false.
    if (shortOfMemory != nullptr)
        *shortOfMemory = !drawn;
    if (!drawn)
        return false;
    // A document shown on a checkerboard has no paper colour to write, so its composite keeps its
    // transparency.
    const bool background = !document.IsCheckerBG();
    if (background) {
        if (document.AddBackgroundLayer(document.GetBackgroundColor()) == nullptr)
            return false;
        document.RefreshCurrentLayer();
    }
    bool written = false;
    {
        // The inner block ends the exporter and the file before the document is changed back. The
        // file is declared first because the exporter refers to it.
        CReplacingFile target(path);
        CPsdExport exporter(document, options, target.GetFile(), progress);
        // Commit is told whether the export was complete, and its answer is the result of the
        // whole call.
        written = target.Commit(exporter.Write(currentId, thumbnail, encoder));
    }
    // The added background layer lies at index 0, below the document's own layers, so removing
    // that index puts the old order back.
    if (background)
        document.RemoveLayer(0);
    document.SelectLayerById(currentId);
    // Composites made during the export may contain the added background, so none of them may be
    // reused.
    document.ClearCompositeCache();
    return written;
}

} // namespace vask
