/*
 * Exports small documents to PSD and checks the result three ways: the raw bytes at known offsets,
 * what ReadPsdBack reports of the file, and the program's own import and image loading. The
 * fixture builds a document layer by layer, and the helpers above it walk the file to the layer
 * section and its records. Files come in two forms, one layer stored as the merged image alone,
 * and a layered form with records, folder dividers and masks. The tests work on one temporary
 * path, which the next export overwrites and the fixture removes. Later tests cover failed saves,
 * oversized texts and the document's state during and after an export.
 */
#include "_manga/format/psd_export.h"

#include "_manga/core/file.h"
#include "_manga/core/progress.h"
#include "_manga/core/text_encoding.h"
#include "_manga/document/layer_compositor.h"
#include "_manga/document/manga_doc.h"
#include "_manga/format/image_load.h"
#include "_manga/format/psd_import.h"
#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "tests/support/file_bytes.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/long_text_lines.h"
#include "tests/support/pinned_fonts.h"
#include "tests/support/progress_clock.h"
#include "tests/support/psd_read_back.h"
#include "tests/support/tile_pixels.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

using namespace vask;

namespace {

// Reads an unsigned number of size bytes, most significant first, as PSD stores them. The at()
// call throws past the end, so a truncated file fails the test instead of yielding stray memory.
// Sizes up to 4 fit the result; the bytes 01 02 give 0x0102 = 258.
uint32_t BigEndian(const std::string& bytes, size_t offset, size_t size)
{
    uint32_t v = 0;
    for (size_t k = 0; k < size; ++k)
        v = v << 8 | static_cast<uint8_t>(bytes.at(offset + k));
    return v;
}

// Where the layer and mask information starts.
size_t LayerSectionStart(const std::string& bytes)
{
    // The header takes 26 bytes, then come two blocks that each begin with a 4-byte length: colour
    // mode data and image resources. The sum counts the colour mode block as its length field
    // alone, so it holds for files where that block is empty, which also puts the resources'
    // length at offset 30.
    return 26 + 4 + 4 + BigEndian(bytes, 30, 4);
}

// The bytes of every layer record, in file order.
std::vector<std::string> RecordBytes(const std::string& bytes)
{
    std::vector<std::string> records;
    // Skips the 4-byte length of the whole section and the 4-byte length of the layer info, to
    // stand on the layer count.
    size_t at = LayerSectionStart(bytes) + 8;
    // The count is a signed 16-bit number whose sign is a flag: a negative one says the merged
    // image's first extra channel is its transparency. 0xFFFC therefore means 4 records, and
    // without the cast to int16_t it would be read as 65532.
    const uint32_t count = static_cast<uint32_t>(std::abs(static_cast<int16_t>(BigEndian(bytes, at, 2))));
    at += 2;
    for (uint32_t k = 0; k < count; ++k) {
        const size_t start = at;
        const uint32_t channels = BigEndian(bytes, at + 16, 2);
        // The fixed part of a record: 16 bytes of rectangle and 2 of channel count, 6 per channel
        // (id and data length), then 12 for signature, blend key, opacity, clipping, flags and
        // filler. Four channels give 54 bytes.
        at += 18 + 6 * channels + 12;
        // The extra data (mask, ranges, name, tagged blocks) carries its own length, so adding it
        // lands on the next record whatever blocks this one has.
        at += 4 + BigEndian(bytes, at, 4);
        records.push_back(bytes.substr(start, at - start));
    }
    return records;
}

// Samples are compared as hex text so that a mismatch prints readable bytes and both sides have
// the form the read-back JSON uses.
std::string Hex(const std::vector<uint8_t>& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size())).toHex().toStdString();
}

// Eight hex digits for each word, alpha first, with leading zeros kept so that pixel n always
// starts at character 8 * n. The buffer has a ninth place for the terminating zero.
std::string Words(const std::vector<uint32_t>& words)
{
    std::string out;
    char text[9];
    for (uint32_t w : words) {
        std::snprintf(text, sizeof text, "%08x", w);
        out += text;
    }
    return out;
}

// The colour byte flattened over white, rounded, as the merged image keeps it.
uint8_t MattedByte(uint32_t pixel, int32_t shift)
{
    const uint32_t alpha = pixel >> 24;
    // Adding 127 before dividing by 255 rounds to nearest. A clear pixel gives 255 whatever its
    // colour, an opaque one its own byte, and a colour byte of 0 at alpha 128 gives (255 * 127 +
    // 127) / 255 = 127.
    return static_cast<uint8_t>(((pixel >> shift & 0xFF) * alpha + 255 * (255 - alpha) + 127) / 255);
}

// Shifts of 16, 8, 0 and 24 pick red, green, blue and alpha from an ARGB word; the cast drops the
// higher bits.
uint8_t SampleByte(uint32_t pixel, int32_t shift)
{
    return static_cast<uint8_t>(pixel >> shift);
}

} // namespace

// Holds a 12 x 10 document and the output path for one test. GoogleTest makes a new fixture for
// every test, so layers, ids and options do not carry over from one to the next; within a test,
// though, ids keep counting even after layers are removed.
class PsdExport : public ::testing::Test {
protected:
    PsdExport() : m_doc(nullptr, nullptr, nullptr, nullptr) { m_doc.Clear(12, 10); }
    ~PsdExport() override { RemoveFile(m_path); }

    // A layer of the kind at the top of the stack, the current one.
    CMangaLayer* Add(int32_t kind, const WString& name, int32_t parentId = -1)
    {
        // The id is set before the parent indices are updated, because parents are named by id,
        // not by position. A child may name a folder that is added later: the tree is then
        // complete once the folder exists and UpdateParentIndices has run again, which the next
        // Add does.
        CMangaLayer* layer = m_doc.InsertLayer(-1);
        layer->Init(kind, m_doc.GetWidth(), m_doc.GetHeight(), &m_doc);
        layer->SetId(++m_lastId);
        layer->SetParentId(parentId);
        layer->SetName(name);
        m_doc.UpdateParentIndices();
        m_doc.SetCurrentLayer(m_doc.GetLayerCount() - 1);
        return layer;
    }

    std::string Export(const TPsdExportOptions& options = TPsdExportOptions())
    {
        // EXPECT rather than ASSERT, since ASSERT returns without a value and cannot stand in a
        // function that returns a string. After a failed export the test goes on with whatever
        // bytes the path holds.
        EXPECT_TRUE(ExportPsd(m_path, m_doc, options, nullptr, nullptr, nullptr));
        return GetFileBytes(m_path);
    }

    // The document's composite, row after row.
    std::vector<uint32_t> Composite()
    {
        CImage32 image(m_doc.GetWidth(), m_doc.GetHeight());
        TRenderParam param;
        param.SetBackground(m_doc);
        // The background is taken from the document, so the expected pixels follow its checker or
        // colour setting. Pixel (x, y) ends up at index y * width + x.
        CLayerCompositor(&m_doc).RenderImage32(image, &param, nullptr);
        std::vector<uint32_t> words;
        for (int32_t y = 0; y < image.m_height; ++y)
            for (int32_t x = 0; x < image.m_width; ++x)
                words.push_back(image.GetPixel(x, y).m_v);
        return words;
    }

    // The pixels of whole that differ from the exported file's one layer
    // placed where it stands (at least 100000 of them drawn); -1 for a file
    // that does not read back as one layer.
    int32_t PixelsReadBackUnlike(const CImageTile32& whole)
    {
        CMangaDoc back(nullptr, nullptr, nullptr, nullptr);
        TPsdImportOptions options;
        // Keeps the import from reducing the colour depth, so the comparison is about pixels the
        // export wrote.
        options.m_reduceDepth = false;
        if (!ImportPsd(m_path, back, options, nullptr) || back.GetLayerCount() != 1)
            return -1;
        const CMangaLayer& read = *back.GetLayer(0);
        const TRect box(0, 0, whole.m_width, whole.m_height);
        CImageTile32 placed(box.w, box.h);
        // The file stores a layer cut to its bounds, so the pixels are first put back at their
        // offset on a canvas of the expected size; comparing the two images corner to corner would
        // be off by that offset.
        placed.CopyAt(read.GetOfsX(), read.GetOfsY(), read.m_image32);
        return CountDifferingPixels(whole, placed, box, 100000);
    }

    CMangaDoc m_doc;
    int32_t m_lastId = 0;
    WString m_path = GetTempFolder() + u"psd_export_test.psd";
};

// ---- one layer without records ----

TEST_F(PsdExport, OneLayerFormsByKind)
{
    // Width 10: Bitmap rows of 2 bytes.
    m_doc.Clear(10, 3);
    // Expected header fields for each layer kind. Modes are the PSD colour modes 3 for RGB, 1 for
    // greyscale and 0 for bitmap; the alpha option changes the channel count of the RGB forms from
    // 4 to 3.
    const struct {
        int32_t kind;
        bool noAlpha;
        uint32_t channels, depth, mode;
    } cases[] = {{4, true, 3, 8, 3}, {4, false, 4, 8, 3}, {5, false, 4, 8, 3}, {5, true, 3, 8, 3},
                 {2, false, 1, 8, 1}, {3, false, 1, 8, 1}, {1, false, 1, 1, 0}, {10, false, 4, 8, 3}};
    for (const auto& c : cases) {
        const std::string where = "kind " + std::to_string(c.kind) + (c.noAlpha ? " without alpha" : "");
        while (m_doc.GetLayerCount() > 0)
            m_doc.RemoveLayer(0);
        CMangaLayer* layer = Add(c.kind, u"only");
        // Expected samples channel after channel, row after row.
        std::vector<uint8_t> samples;
        std::vector<uint8_t> grey;
        std::vector<uint32_t> colour;
        for (int32_t y = 0; y < 3; ++y) {
            for (int32_t x = 0; x < 10; ++x) {
                // Every image of the layer gets its own pattern, whatever the kind, so an export
                // that reads the wrong one yields different samples. The largest value is 9 * 25 +
                // 2 = 227, so nothing wraps.
                const uint8_t v = static_cast<uint8_t>(x * 25 + y);
                const uint32_t argb = 0xFF000000u | static_cast<uint32_t>(x * 20) << 16 | (y * 50) << 8 | 7;
                // Blue, green, red, alpha. The 100 and 99 added to green and red put them off the
                // exact multiples of 257, so the expected bytes depend on how ToPixel32 reduces 16
                // bits to 8.
                const TPixel64 deep{7 * 257, static_cast<uint16_t>(y * 50 * 257 + 100),
                                    static_cast<uint16_t>(x * 20 * 257 + 99), 0xFFFF};
                layer->m_image32.SetPixel(x, y, TPixel32{argb});
                layer->m_image64.SetPixel(x, y, deep);
                // Kind 5 is expected from the 64-bit image, kind 10 as zeros in all four channels
                // although its images were filled, and the other RGB kinds from the 32-bit image.
                colour.push_back(c.kind == 5 ? ToPixel32(deep).m_v : c.kind == 10 ? 0 : argb);
                layer->m_image8.SetPixel(x, y, TPixel8{v});
                // The low byte is filled with ones, yet the expected grey is the same as for 8
                // bits: v = 227 is stored as 0xE3FF and must come out as 255 - 227 = 28.
                layer->m_image16.SetPixel(x, y, TPixel16{static_cast<uint16_t>(v << 8 | 0xFF)});
                layer->m_image1.SetPixel(x, y, TPixel1{static_cast<uint8_t>(x == 0 || x == 9 || x == y)});
                grey.push_back(static_cast<uint8_t>(255 - v));
            }
        }
        // One bit per pixel, highest bit first, each row padded to whole bytes. Row 1 has pixels
        // 0, 1 and 9 set: 11000000 01000000, or 0xC0 0x40.
        const std::vector<uint8_t> bitmap = {0x80, 0x40, 0xC0, 0x40, 0xA0, 0x40};
        for (uint32_t ch = 0; ch < c.channels && c.mode == 3; ++ch) {
            // The file keeps whole planes in the order red, green, blue, alpha, hence shifts 16,
            // 8, 0 and then 24.
            const int32_t shift = ch == 3 ? 24 : 16 - 8 * static_cast<int32_t>(ch);
            for (uint32_t pixel : colour)
                samples.push_back(SampleByte(pixel, shift));
        }
        if (c.mode == 1)
            samples = grey;
        if (c.mode == 0)
            samples = bitmap;

        TPsdExportOptions options;
        options.m_noAlpha = c.noAlpha;
        options.m_compress = false;
        const std::string bytes = Export(options);
        ASSERT_GT(bytes.size(), 26u) << where;
        EXPECT_EQ(c.channels, BigEndian(bytes, 12, 2)) << where;
        EXPECT_EQ(c.depth, BigEndian(bytes, 22, 2)) << where;
        EXPECT_EQ(c.mode, BigEndian(bytes, 24, 2)) << where;
        const size_t section = LayerSectionStart(bytes);
        // An empty layer section is just its 4-byte length of zero. The merged image follows at
        // once: 2 bytes of compression at section + 4 and samples from section + 6.
        EXPECT_EQ(0u, BigEndian(bytes, section, 4)) << where;
        EXPECT_EQ(0u, BigEndian(bytes, section + 4, 2)) << where; // raw
        EXPECT_EQ(Hex(samples), QByteArray::fromStdString(bytes.substr(section + 6)).toHex().toStdString()) << where;

        // The same with PackBits, as both readers see it; psd-tools takes
        // packed Bitmap rows as width / 8 bytes, too short for width 10.
        options.m_compress = c.mode != 0;
        Export(options);
        const QJsonObject read = ReadPsdBack(m_path);
        ASSERT_FALSE(read.isEmpty()) << where;
        EXPECT_EQ(0, read["records"].toArray().size()) << where;
        EXPECT_EQ(Hex(samples), read["merged"].toString().toStdString()) << where;
        if (c.kind == 10) {
            // ImageMagick takes a transparency channel of zeros for none.
            continue;
        }
        if (c.mode == 3) {
            std::vector<uint8_t> rgba;
            // Turns the planes back into interleaved RGBA for the 30 pixels: sample k of channel
            // ch stands at ch * 30 + k. A file without alpha is expected to read as opaque.
            for (int32_t k = 0; k < 30; ++k)
                for (uint32_t ch = 0; ch < 4; ++ch)
                    rgba.push_back(ch < c.channels ? samples[ch * 30 + k] : 255);
            EXPECT_EQ(Hex(rgba), read["magick"].toString().toStdString()) << where;
        } else {
            std::vector<uint8_t> values = grey;
            // In a bitmap file a set bit is black, so a set pixel is expected as 0 and an unset
            // one as 255.
            if (c.mode == 0)
                for (int32_t k = 0; k < 30; ++k)
                    values[k] = layer->m_image1.GetPixel(k % 10, k / 10).m_v ? 0 : 255;
            EXPECT_EQ(Hex(values), read["magick"].toString().toStdString()) << where;
        }
    }
}

// A single layer with see-through pixels on the page (a text whose image
// leaves part of the page uncovered or holds transparent pixels, a 64-bit
// layer with a transparent pixel) needs layer records, also when the alpha
// channel is to be left out: the file keeps those pixels see-through, never
// black. Opaque over the whole page, such a layer takes the one-layer form.
TEST_F(PsdExport, SeeThroughPixelsOfOneLayerAreNeverWrittenBlack)
{
    m_doc.SetCheckerBG(true);
    const struct {
        const char* what;
        int32_t kind;
        bool opaque;
        int32_t textX, textY;
    } cases[] = {
        {"text of three pixels", 8, false, 0, 0},
        {"opaque text moved on the page", 8, true, 3, -2},
        {"opaque text", 8, true, 0, 0},
        {"64-bit layer with a transparent pixel", 5, false, 0, 0},
        {"pen layer with a transparent pixel", 9, false, 0, 0},
    };
    for (const auto& c : cases) {
        while (m_doc.GetLayerCount() > 0)
            m_doc.RemoveLayer(0);
        CMangaLayer* layer = Add(c.kind, u"only");
        const uint32_t ground = c.opaque ? 0xFF808080u : 0;
        layer->m_image32.Fill(TPixel32{ground});
        layer->m_image64.Fill(ToPixel64(TPixel32{0xFF808080u}));
        // One clear pixel is enough to make the 64-bit layer need records. The 32-bit image has
        // its own pattern, so the two sources cannot be mistaken for each other.
        layer->m_image64.SetPixel(4, 4, ToPixel64(TPixel32{0}));
        layer->m_image32.SetPixel(0, 2, TPixel32{0xFFFF0000u});
        layer->m_image32.SetPixel(5, 4, TPixel32{0xFF0000FFu});
        layer->m_image32.SetPixel(11, 9, TPixel32{0xFF00FF00u});
        layer->UpdateLevelsRect(0, 0, 12, 10);
        if (c.kind == 8)
            layer->GetText().SetOfs(c.textX, c.textY);
        // An opaque text still uncovers the page when moved: at (3, -2) the three left columns and
        // the two bottom rows show through. For these cases CanExportPsd must say yes exactly when
        // something is see-through.
        const bool seeThrough = !c.opaque || c.textX != 0 || c.textY != 0;
        EXPECT_EQ(seeThrough, CanExportPsd(m_doc)) << c.what;
        const std::vector<uint32_t> composite = Composite();
        // Guards the test itself: the composite must hold a fully clear pixel just in the cases
        // called see-through, or the comparison at the end would prove little.
        ASSERT_EQ(seeThrough, std::find(composite.begin(), composite.end(), 0u) != composite.end()) << c.what;
        TPsdExportOptions options;
        // Asks for no alpha on purpose, since this is the request that could turn clear pixels
        // into black ones.
        options.m_noAlpha = true;
        Export(options);
        CImage32 image;
        int32_t dpi = 0;
        int32_t depth = 0;
        ASSERT_TRUE(LoadImageFile(image, m_path, dpi, depth)) << c.what;
        ASSERT_EQ(12, image.m_width) << c.what;
        ASSERT_EQ(10, image.m_height) << c.what;
        std::vector<uint32_t> written;
        for (int32_t y = 0; y < 10; ++y)
            for (int32_t x = 0; x < 12; ++x)
                written.push_back(image.GetPixel(x, y).m_v);
        EXPECT_EQ(Words(composite), Words(written)) << c.what;
    }
}

// ---- layered files ----

TEST_F(PsdExport, PsdToolsReadsLayersFoldersMasksAndTheComposite)
{
    // Bottom first: X, then folder F (id 5) holding Y and folder G (id 4), which holds C.
    CMangaLayer* x = Add(4, u"X \u00e9t\u00e9");
    x->SetMode(2);
    x->SetAlpha(200);
    x->SetProtectAlpha(true);
    for (int32_t k = 0; k < 6; ++k)
        x->m_image32.SetPixel(2 + k, 3, TPixel32{0xFF102030u + static_cast<uint32_t>(k)});
    // Parent ids 5 and 4 belong to folders added further down. The stack keeps children below
    // their folder, so the ids are foretold here and confirmed by the two asserts before the
    // export.
    CMangaLayer* y = Add(1, u"Y", 5);
    y->SetColor(0xFF336699u);
    y->m_image1.SetPixel(1, 1, TPixel1{1});
    y->m_image1.SetPixel(3, 2, TPixel1{1});
    CMangaLayer* c = Add(4, u"C", 4);
    c->SetClipping(true);
    c->SetVisible(false);
    c->SetOfs(1, 2);
    c->m_image32.SetPixel(4, 4, TPixel32{0x80FF0000u});
    c->m_image32.SetPixel(6, 5, TPixel32{0xFF00FF00u});
    CLayerMask* mask = c->CreateMask(false);
    mask->SetOfs(-1, 1);
    mask->m_image.SetPixel(3, 2, TPixel16{0xFFFF});
    mask->m_image.SetPixel(5, 6, TPixel16{0x8080});
    c->GetProp().m_maskLinked = 0;
    CMangaLayer* g = Add(6, u"G \u540d\u524d", 5);
    g->SetFolderOpen(false);
    CMangaLayer* f = Add(6, u"F");
    f->SetMode(0);
    f->SetFolderOpen(true);
    ASSERT_EQ(4, g->GetId());
    ASSERT_EQ(5, f->GetId());
    m_doc.UpdateParentIndices();
    m_doc.SetCurrentLayer(2);
    const std::vector<uint32_t> composite = Composite();

    Export();
    const QJsonObject read = ReadPsdBack(m_path);
    ASSERT_FALSE(read.isEmpty());
    const QJsonArray records = read["records"].toArray();
    // Five layers make seven records, because each folder also needs a divider below its first
    // child. From the bottom: X, F's divider, Y, G's divider, C, G, F.
    ASSERT_EQ(7, records.size());
    const QString expectedNames[] = {QString::fromUtf16(u"X \u00e9t\u00e9"), "", "Y", "", "C",
                                     QString::fromUtf16(u"G \u540d\u524d"), "F"};
    const char* keys[] = {"mul ", "norm", "norm", "norm", "norm", "norm", "pass"};
    // Divider type 3 closes a folder from below, 2 is a closed folder and 1 an open one; -1 stands
    // for a record without the block.
    const int dividers[] = {-1, 3, -1, 3, -1, 2, 1};
    // Bit 0 is protected transparency and bit 1 means hidden; bit 3 is set in every record here. X
    // is 0x08 + 0x01, and the invisible C is 0x08 + 0x02.
    const int flags[] = {0x09, 0x08, 0x08, 0x08, 0x0A, 0x08, 0x08};
    for (int k = 0; k < 7; ++k) {
        const QJsonObject r = records[k].toObject();
        EXPECT_EQ(expectedNames[k], r["name"].toString()) << k;
        EXPECT_EQ(keys[k], r["key"].toString().toStdString()) << k;
        EXPECT_EQ(dividers[k], r["divider"].isNull() ? -1 : r["divider"].toInt()) << k;
        EXPECT_EQ(flags[k], r["flags"].toInt()) << k;
        EXPECT_EQ(k == 0 ? 200 : 255, r["opacity"].toInt()) << k;
        EXPECT_EQ(k == 4 ? 1 : 0, r["clipping"].toInt()) << k;
        // The mask is a channel of its own, so C has five where the others have four, dividers and
        // folders included.
        EXPECT_EQ(k == 4 ? 5 : 4, r["channels"].toArray().size()) << k;
    }
    // X: its pixels' bounds; C: moved by its offset; the mask by its own.
    EXPECT_EQ(QJsonArray({3, 2, 4, 8}), records[0].toObject()["rect"].toArray());
    EXPECT_EQ(QJsonArray({0, 0, 0, 0}), records[1].toObject()["rect"].toArray());
    EXPECT_EQ(QJsonArray({1, 1, 3, 4}), records[2].toObject()["rect"].toArray());
    EXPECT_EQ(QJsonArray({6, 5, 8, 8}), records[4].toObject()["rect"].toArray());
    EXPECT_EQ(QJsonArray({3, 2, 8, 5, 255}), records[4].toObject()["mask"].toArray());

    // The tree and the pixels as psd-tools puts them together.
    const QJsonArray layers = read["layers"].toArray();
    ASSERT_EQ(5, layers.size());
    // Positions in the layer list, not ids: Y and G lie in F at 4, C in G at 3.
    const int parents[] = {-1, 4, 3, 4, -1};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(parents[k], layers[k].toObject()["parent"].toInt()) << k;
    EXPECT_TRUE(layers[4].toObject()["open"].toBool());
    EXPECT_FALSE(layers[3].toObject()["open"].toBool());
    EXPECT_EQ(Words({0xFF102030u, 0xFF102031u, 0xFF102032u, 0xFF102033u, 0xFF102034u, 0xFF102035u}),
              layers[0].toObject()["pixels"].toString().toStdString());
    EXPECT_EQ(Words({0xFF336699u, 0, 0, 0, 0, 0xFF336699u}), layers[1].toObject()["pixels"].toString().toStdString());
    EXPECT_EQ(Words({0x80FF0000u, 0, 0, 0, 0, 0xFF00FF00u}),
              layers[2].toObject()["pixels"].toString().toStdString());
    const QJsonObject readMask = layers[2].toObject()["mask"].toObject();
    EXPECT_FALSE(readMask["linked"].toBool());
    const std::string maskValues = readMask["values"].toString().toStdString();
    // The mask spans 3 x 5 values of two hex digits each. Values are inverted on the way out,
    // since the document's mask says how much is hidden and the file's how much is shown: 0x8080
    // becomes 255 - 0x80 = 0x7f.
    ASSERT_EQ(2u * 15, maskValues.size());
    EXPECT_EQ("00", maskValues.substr(0, 2));           // (3, 2): value 0xFFFF hides
    EXPECT_EQ("7f", maskValues.substr(2 * 14, 2));      // (5, 6): 0x8080 half
    EXPECT_EQ("ff", maskValues.substr(2 * 1, 2));       // no mask value: shown
    std::vector<uint8_t> planes;
    // Colour planes are flattened over white, while the alpha plane is written as it is.
    for (int32_t shift : {16, 8, 0, 24})
        for (uint32_t pixel : composite)
            planes.push_back(shift == 24 ? SampleByte(pixel, shift) : MattedByte(pixel, shift));
    EXPECT_EQ(Hex(planes), read["merged"].toString().toStdString());
    // ImageMagick takes the fourth channel as the transparency and the
    // colours out of their matte, to within rounding.
    const QByteArray rgba = QByteArray::fromHex(read["magick"].toString().toLatin1());
    ASSERT_EQ(static_cast<int>(4 * composite.size()), rgba.size());
    for (size_t k = 0; k < composite.size(); ++k) {
        const uint32_t pixel = composite[k];
        EXPECT_EQ(SampleByte(pixel, 24), static_cast<uint8_t>(rgba[static_cast<int>(4 * k + 3)])) << k;
        // Clear pixels are skipped, since a colour flattened at alpha 0 is plain white and cannot
        // be recovered.
        for (int32_t c = 0; c < 3 && pixel >> 24 != 0; ++c)
            EXPECT_NEAR(SampleByte(pixel, 16 - 8 * c), static_cast<uint8_t>(rgba[static_cast<int>(4 * k) + c]), 1)
                << k << " " << c;
    }
}

TEST_F(PsdExport, FlagsDividersAndLengths)
{
    CMangaLayer* a = Add(4, u"A");
    a->SetVisible(false);
    CMangaLayer* f = Add(6, u"F");
    CMangaLayer* b = Add(4, u"B");
    b->SetVisible(false);
    b->SetProtectAlpha(true);
    // What a folder's 32-bit image held is neither written nor kept.
    f->m_image32.SetPixel(2, 2, TPixel32{0xFF0000FFu});
    const std::string bytes = Export();
    EXPECT_FALSE(f->m_image32.HasContent());
    const std::vector<std::string> records = RecordBytes(bytes);
    ASSERT_EQ(4u, records.size());
    EXPECT_EQ(std::string(16, '\0'), records[2].substr(0, 16));
    const uint8_t flags[] = {0x0A, 0x08, 0x08, 0x0B};
    // 18 bytes of rectangle and channel count, 4 channels of 6 bytes, then 10 bytes of signature,
    // key, opacity and clipping lead to the flags byte.
    for (size_t k = 0; k < 4; ++k)
        EXPECT_EQ(flags[k], static_cast<uint8_t>(records[k][18 + 24 + 10])) << k;

    const std::string divider = records[1];
    ASSERT_EQ(102u, divider.size());
    EXPECT_EQ(std::string(16, '\0'), divider.substr(0, 16));
    EXPECT_EQ(4u, BigEndian(divider, 16, 2));
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(2u, BigEndian(divider, 18 + 6 * c + 2, 4)) << c;
    EXPECT_EQ("8BIMnorm", divider.substr(42, 8));
    // Opacity 255, clipping 0, flags 0x08 and filler. The lengths are passed to these strings
    // because they hold zero bytes, at which a plain literal would end.
    EXPECT_EQ(std::string("\xFF\0\x08\0", 4), divider.substr(50, 4));
    // 4 for the mask length, 4 for the ranges length, 4 for the padded empty name and 16 for each
    // of the two tagged blocks make 44; with the 58 bytes before them the record has 102.
    EXPECT_EQ(44u, BigEndian(divider, 54, 4));
    EXPECT_EQ(std::string(12, '\0'), divider.substr(58, 12)); // mask, ranges, empty name
    EXPECT_EQ(std::string("8BIMluni\0\0\0\x04\0\0\0\0", 16), divider.substr(70, 16));
    EXPECT_EQ(std::string("8BIMlsct\0\0\0\x04\0\0\0\x03", 16), divider.substr(86, 16));

    const size_t section = LayerSectionStart(bytes);
    const uint32_t length = BigEndian(bytes, section, 4);
    // The section also counts the layer info's own length field and the 4-byte length of an empty
    // global mask block, hence the difference of 8.
    EXPECT_EQ(length - 8, BigEndian(bytes, section + 4, 4));
    // The merged image follows the section: compression and 4 x 10 row counts.
    EXPECT_EQ(1u, BigEndian(bytes, section + 4 + length, 2));
}

TEST_F(PsdExport, RawChannelsHaveNoRowCounts)
{
    CMangaLayer* a = Add(4, u"A");
    a->m_image32.SetPixel(1, 1, TPixel32{0xFF0000FFu});
    a->m_image32.SetPixel(3, 2, TPixel32{0xFF0000FFu});
    TPsdExportOptions options;
    options.m_compress = false;
    const std::string bytes = Export(options);
    const std::vector<std::string> records = RecordBytes(bytes);
    ASSERT_EQ(1u, records.size());
    // Every channel: compression 0 and 3 x 2 samples.
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(8u, BigEndian(records[0], 18 + 6 * c + 2, 4)) << c;
    // Channel data starts behind the two lengths, the count and the single record.
    const size_t data = LayerSectionStart(bytes) + 8 + 2 + records[0].size();
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(0u, BigEndian(bytes, data + 8 * c, 2)) << c;
    // The third channel is blue. In the 3 x 2 bounds the dots are the first and last sample, so
    // the four between them are zero.
    const std::string blue = bytes.substr(data + 8 * 2 + 2, 6);
    EXPECT_EQ(std::string("\xFF\0\0\0\0\xFF", 6), blue);
    // Merged: compression 0 and 4 planes of 12 x 10, nothing else.
    const size_t merged = data + 4 * 8 + 4;
    EXPECT_EQ(0u, BigEndian(bytes, merged, 2));
    EXPECT_EQ(merged + 2 + 4 * 120, bytes.size());
}

TEST_F(PsdExport, EightAndOneBitLayersAreTheirColourWithValuesAsAlpha)
{
    CMangaLayer* grey = Add(2, u"grey");
    grey->SetColor(0xFF336699u);
    grey->m_image8.SetPixel(2, 1, TPixel8{200});
    grey->m_image8.SetPixel(4, 1, TPixel8{40});
    CMangaLayer* bits = Add(1, u"bits");
    bits->SetColor(0xFFEEDDCCu);
    bits->m_image1.SetPixel(5, 5, TPixel1{1});
    // With the mono option each layer's colour goes to black or white by itself: 0x336699 is
    // expected as black and 0xEEDDCC as white. The alpha values stay the same in both passes.
    for (bool mono : {false, true}) {
        TPsdExportOptions options;
        options.m_monoColor = mono;
        Export(options);
        CMangaDoc back(nullptr, nullptr, nullptr, nullptr);
        TPsdImportOptions importOptions;
        ASSERT_TRUE(ImportPsd(m_path, back, importOptions, nullptr));
        ASSERT_TRUE(importOptions.m_valid);
        ASSERT_EQ(2, back.GetLayerCount());
        const CMangaLayer& g = *back.GetLayer(0);
        const uint32_t greyRgb = mono ? 0 : 0x336699u;
        const uint32_t bitsRgb = mono ? 0xFFFFFFu : 0xEEDDCCu;
        // The imported layer begins at its bounds, so page coordinates are turned into its own by
        // taking off its offset.
        EXPECT_EQ(200u << 24 | greyRgb, g.m_image32.GetPixel(2 - g.GetOfsX(), 1 - g.GetOfsY()).m_v) << mono;
        EXPECT_EQ(40u << 24 | greyRgb, g.m_image32.GetPixel(4 - g.GetOfsX(), 1 - g.GetOfsY()).m_v) << mono;
        const CMangaLayer& b = *back.GetLayer(1);
        EXPECT_EQ(0xFF000000u | bitsRgb, b.m_image32.GetPixel(5 - b.GetOfsX(), 5 - b.GetOfsY()).m_v) << mono;
    }
}

TEST_F(PsdExport, ImportReadsThirtyTwoBitLayersByteForByte)
{
    CMangaLayer* a = Add(4, u"A");
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 12; ++x)
            if ((x + y) % 3 != 0)
                a->m_image32.SetPixel(x, y, TPixel32{static_cast<uint32_t>((x * 21 + 1) << 24 | y * 0x010203 | x)});
    CMangaLayer* b = Add(4, u"B \u540d");
    b->SetOfs(-3, 4);
    b->SetMode(19);
    b->m_image32.SetPixel(7, 0, TPixel32{0xFFABCDEFu});
    // The faintest pixel that is not clear: bounds or colours computed too coarsely would lose it.
    b->m_image32.SetPixel(9, 5, TPixel32{0x01010101u});
    Export();
    CMangaDoc back(nullptr, nullptr, nullptr, nullptr);
    TPsdImportOptions options;
    ASSERT_TRUE(ImportPsd(m_path, back, options, nullptr));
    ASSERT_TRUE(options.m_valid);
    ASSERT_EQ(2, back.GetLayerCount());
    for (int k = 0; k < 2; ++k) {
        const CMangaLayer& source = *m_doc.GetLayer(k);
        const CMangaLayer& read = *back.GetLayer(k);
        EXPECT_EQ(source.GetName(), read.GetName());
        EXPECT_EQ(source.GetMode(), read.GetMode());
        // Compares in page coordinates, as source and imported layer have different offsets for
        // the same place. The range goes 5 pixels past the page on each side, so stray pixels
        // outside it are found too.
        for (int32_t y = -5; y < 15; ++y)
            for (int32_t x = -5; x < 17; ++x)
                ASSERT_EQ(source.m_image32.GetPixel(x - source.GetOfsX(), y - source.GetOfsY()).m_v,
                          read.m_image32.GetPixel(x - read.GetOfsX(), y - read.GetOfsY()).m_v)
                    << k << " at " << x << ", " << y;
    }
    EXPECT_EQ(1, back.GetCurrentIndex());
}

TEST_F(PsdExport, BackgroundBecomesALayerOnlyInTheFile)
{
    CMangaLayer* a = Add(4, u"A");
    a->m_image32.SetPixel(0, 0, TPixel32{0xFF000000u});
    m_doc.SetCheckerBG(false);
    // The page has a colour instead of the checker, so the file needs a layer that the document
    // lacks.
    m_doc.SetBackgroundColor(0xFFFFFFFFu);
    const int32_t id = a->GetId();
    Export();
    ASSERT_EQ(1, m_doc.GetLayerCount());
    // The same object, not just an equal layer, so pointers to layers held elsewhere stay valid
    // across an export.
    EXPECT_EQ(a, m_doc.GetLayer(0));
    EXPECT_EQ(id, m_doc.GetLayer(m_doc.GetCurrentIndex())->GetId());

    const QJsonObject read = ReadPsdBack(m_path);
    const QJsonArray records = read["records"].toArray();
    ASSERT_EQ(2, records.size());
    EXPECT_EQ("BG", records[0].toObject()["name"].toString());
    EXPECT_EQ(QJsonArray({0, 0, 10, 12}), records[0].toObject()["rect"].toArray());
    // 12 x 10 pixels of eight digits each make 960, all f for opaque white.
    EXPECT_EQ(std::string(960, 'f'), read["layers"].toArray()[0].toObject()["pixels"].toString().toStdString());
    EXPECT_EQ("A", records[1].toObject()["name"].toString());
}

TEST_F(PsdExport, MaskingLayersAreLeftOutAndTheTargetIsTheDocumentIndex)
{
    Add(4, u"A");
    CMangaLayer* masking = Add(4, u"M");
    masking->SetMasking(true);
    Add(4, u"B");
    m_doc.SetCurrentLayer(2);
    const std::string bytes = Export();
    const std::vector<std::string> records = RecordBytes(bytes);
    ASSERT_EQ(2u, records.size());
    // Resource 1024 holds 2, the index in the document.
    const std::string target = std::string("8BIM\x04\0\x0BTargetLayer\0\0\0\x02\0\x02", 24);
    EXPECT_NE(std::string::npos, bytes.substr(0, LayerSectionStart(bytes)).find(target));
}

TEST_F(PsdExport, PenSixtyFourBitAndGreySixteenLayersKeepTheirPixels)
{
    CMangaLayer* pen = Add(9, u"pen");
    pen->m_image32.SetPixel(3, 4, TPixel32{0xFF112233u});
    CMangaLayer* deep = Add(5, u"deep");
    // Channels are given as blue, green, red, alpha; the expected word goes through ToPixel32, so
    // the test follows the program's own rounding.
    deep->m_image64.SetPixel(6, 2, TPixel64{0x3333, 0x2222, 0x1111, 0xFFFF});
    CMangaLayer* grey16 = Add(3, u"grey16");
    grey16->SetColor(0xFF445566u);
    grey16->m_image16.SetPixel(8, 8, TPixel16{0x80FF});
    Export();
    const QJsonObject read = ReadPsdBack(m_path);
    const QJsonArray records = read["records"].toArray();
    ASSERT_EQ(3, records.size());
    EXPECT_EQ(QJsonArray({4, 3, 5, 4}), records[0].toObject()["rect"].toArray());
    EXPECT_EQ(QJsonArray({2, 6, 3, 7}), records[1].toObject()["rect"].toArray());
    EXPECT_EQ(QJsonArray({8, 8, 9, 9}), records[2].toObject()["rect"].toArray());
    const QJsonArray layers = read["layers"].toArray();
    EXPECT_EQ(Words({0xFF112233u}), layers[0].toObject()["pixels"].toString().toStdString());
    EXPECT_EQ(Words({ToPixel32(TPixel64{0x3333, 0x2222, 0x1111, 0xFFFF}).m_v}),
              layers[1].toObject()["pixels"].toString().toStdString());
    // A 16-bit value becomes alpha by its high byte: 0x80FF gives 0x80 over the layer colour.
    EXPECT_EQ(Words({0x80445566u}), layers[2].toObject()["pixels"].toString().toStdString());
}

TEST_F(PsdExport, ThumbnailOnlyWithAnEncoder)
{
    Add(4, u"A");
    CImage32 thumbnail(4, 3);
    // Returns two bytes from malloc and keeps no pointer to them; the export sees nothing else of
    // the encoder, so any recognisable block will do.
    const auto encoder = [](const CImage32&, int32_t& size) -> uint8_t* {
        size = 2;
        uint8_t* block = static_cast<uint8_t*>(std::malloc(2));
        block[0] = 0xFF;
        block[1] = 0xD8;
        return block;
    };
    const auto failing = [](const CImage32&, int32_t&) -> uint8_t* { return nullptr; };
    // Resource id 0x040C, the thumbnail. The length of 6 stops before the name and data, so the
    // search does not depend on what the encoder made.
    const std::string thumbnailKey("8BIM\x04\x0C", 6);
    ASSERT_TRUE(ExportPsd(m_path, m_doc, TPsdExportOptions(), &thumbnail, encoder, nullptr));
    EXPECT_NE(std::string::npos, GetFileBytes(m_path).find(thumbnailKey));
    // No encoder and an encoder that returns null must have the same result: the save succeeds and
    // just lacks the thumbnail. The casts turn both into the one function pointer type the list
    // needs.
    for (TPsdJpegEncoder none : {static_cast<TPsdJpegEncoder>(nullptr), static_cast<TPsdJpegEncoder>(failing)}) {
        ASSERT_TRUE(ExportPsd(m_path, m_doc, TPsdExportOptions(), &thumbnail, none, nullptr));
        EXPECT_EQ(std::string::npos, GetFileBytes(m_path).find(thumbnailKey));
    }
}

TEST_F(PsdExport, FailedSaveKeepsTheOldFileAndRestoresTheDocument)
{
    CMangaLayer* a = Add(4, u"A");
    a->m_image32.SetPixel(0, 0, TPixel32{0xFF000000u});
    // A coloured page makes the export add its background layer, so there is something to undo
    // when the write fails.
    m_doc.SetCheckerBG(false);
    ASSERT_TRUE(PutFileBytes(m_path, "old contents"));
    // Writes past 300 bytes fail.
    bool written = true;
    {
        // The limit ends with this block, before the checks read files and list the folder.
        const CFileSizeLimit limit(300);
        ASSERT_TRUE(limit.IsSet());
        written = ExportPsd(m_path, m_doc, TPsdExportOptions(), nullptr, nullptr, nullptr);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ("old contents", GetFileBytes(m_path));
    EXPECT_EQ(1, m_doc.GetLayerCount());
    EXPECT_EQ(a, m_doc.GetLayer(0));
    const QDir temp(QString::fromStdU16String(GetTempFolder()));
    // A partly written temporary file must not be left beside the old one either.
    EXPECT_TRUE(temp.entryList(QStringList() << "psd_export_test.psd*.tmp").isEmpty());
}

// A transparent document comes back through the merged image reader, which
// brush tips and project brush images read ".psd" files with, as it was:
// clear where it was clear, at one layer and at two.
TEST_F(PsdExport, TransparentDocumentReadsBackTransparent)
{
    m_doc.SetCheckerBG(true);
    CMangaLayer* paint = Add(4, u"paint");
    paint->m_image32.SetPixel(5, 4, TPixel32{0xFF336699u});
    paint->m_image32.SetPixel(6, 4, TPixel32{0x80FF0000u});
    // The second pass adds to the same document, so the first runs through the one-layer form and
    // the second through layer records.
    for (const int32_t layers : {1, 2}) {
        if (layers == 2)
            Add(4, u"above")->m_image32.SetPixel(7, 8, TPixel32{0xFF00FF00u});
        const std::vector<uint32_t> composite = Composite();
        Export();
        CImage32 image;
        int32_t dpi = 0;
        int32_t depth = 0;
        ASSERT_TRUE(LoadImageFile(image, m_path, dpi, depth)) << layers;
        ASSERT_EQ(12, image.m_width) << layers;
        EXPECT_EQ(0u, image.GetPixel(0, 0).m_v) << layers;
        EXPECT_EQ(0xFF336699u, image.GetPixel(5, 4).m_v) << layers;
        // Index 4 * 12 + 6 is pixel (6, 4). Its alpha must match exactly, while its red may be off
        // by 1, since the colour is rounded once into the white matte and again out of it.
        EXPECT_EQ(composite[4 * 12 + 6] >> 24, image.GetPixel(6, 4).m_v >> 24) << layers;
        EXPECT_NEAR(0xFF, image.GetPixel(6, 4).m_v >> 16 & 0xFF, 1) << layers;
        EXPECT_EQ(layers == 2 ? 0xFF00FF00u : 0u, image.GetPixel(7, 8).m_v) << layers;
    }
}

// A text layer far larger than the page holds only its part on the page;
// the file gets the whole text, as an ordinary render draws it, and the
// layer keeps what it held. Short of the memory the whole text needs, the
// export refuses and writes nothing.
TEST_F(PsdExport, AHugeTextLayerIsWrittenWholeOrNotAtAll)
{
    ASSERT_TRUE(LoadPinnedFonts());
    m_doc.Clear(200, 200);
    CMangaLayer* text = Add(8, u"text");
    AddLongLines(text->GetText().GetTextObject(), kLongLineRepeats);
    ASSERT_TRUE(text->RenderText());
    ASSERT_TRUE(text->GetText().m_partial);
    const TRect box(0, 0, text->m_image32.m_width, text->m_image32.m_height);
    CImage32 flat;
    // Renders the text in full, apart from the layer, as the expected picture. Both this and the
    // copy of the layer's partial image are taken before any export can touch them.
    text->GetText().GetTextObject().Render32(flat, m_doc.GetDpi());
    const CImageTile32 whole(flat);
    const CImageTile32 held(text->m_image32);

    for (const bool enough : {true, false}) {
        SCOPED_TRACE(enough ? "enough memory" : "short of memory");
        // Written anew in each pass, because the first pass replaces the file and the second must
        // find it untouched.
        ASSERT_TRUE(PutFileBytes(m_path, "old contents"));
        TPsdExportOptions options;
        // 0 sets no limit of the test's own; 1 << 20 is one mebibyte, too little for this text.
        options.m_wholeTextBytes = enough ? 0 : 1 << 20;
        bool shortOfMemory = !enough;
        EXPECT_EQ(enough, ExportPsd(m_path, m_doc, options, nullptr, nullptr, nullptr, &shortOfMemory));
        EXPECT_EQ(!enough, shortOfMemory);
        EXPECT_TRUE(text->GetText().m_partial);
        EXPECT_EQ(0, CountDifferingPixels(held, text->m_image32, box, 1000));
        if (!enough) {
            // Compared inside EXPECT_TRUE so that a failure does not print a whole file.
            EXPECT_TRUE(GetFileBytes(m_path) == "old contents");
            continue;
        }
        EXPECT_EQ(0, PixelsReadBackUnlike(whole));
    }
}

// A text layer read from a file holds the pixels another machine drew, whose
// size its text may no longer render to here (another font, another
// version); saved to PSD, it is still written whole, as it renders here.
TEST_F(PsdExport, AHugeTextOfAnotherSizeThanItsRenderIsWrittenWhole)
{
    ASSERT_TRUE(LoadPinnedFonts());
    m_doc.Clear(200, 200);
    CMangaLayer* text = Add(8, u"text");
    CTextInfo& info = text->GetText().GetTextObject();
    AddLongLines(info, kLongLineRepeats);
    ASSERT_TRUE(text->RenderText());
    ASSERT_TRUE(text->GetText().m_partial);
    const int32_t storedW = text->m_image32.m_width;
    const int32_t storedH = text->m_image32.m_height;
    // Changes the layer's own text through the reference without rendering it again, so the stored
    // pixels and the text now disagree in size. The check on the heights below makes sure that
    // they really do.
    info.m_charSize = 40.0;
    CImage32 flat;
    info.Render32(flat, m_doc.GetDpi());
    ASSERT_NE(storedH, flat.GetHeight());
    const CImageTile32 whole(flat);

    ASSERT_TRUE(ExportPsd(m_path, m_doc, TPsdExportOptions(), nullptr, nullptr, nullptr));
    // The export may swap in the whole text for the write, but must give back the image in its
    // stored size and not the newly rendered one.
    EXPECT_EQ(storedW, text->m_image32.m_width);
    EXPECT_EQ(storedH, text->m_image32.m_height);
    EXPECT_EQ(0, PixelsReadBackUnlike(whole));
}

// What each progress report saw of the document being exported.
CMangaDoc* g_exported = nullptr;
std::vector<std::pair<bool, int32_t>> g_seen;

// Records the busy flag and the layer count at the moment of each report, for the test to judge
// once the export is over.
bool NoteExportedDoc(TProgressInfo)
{
    g_seen.emplace_back(g_exported->IsBusy(), g_exported->GetLayerCount());
    return true;
}

// The export adds a background layer for a white page and puts whole texts
// into their layers for a while; the progress reports let the window's
// timers run, so the document says it is busy until it is whole again, and
// then is as busy as it was before.
TEST_F(PsdExport, TheDocumentIsBusyWhileTheExportHasItChanged)
{
    m_doc.SetCheckerBG(false);
    Add(4, u"paint")->m_image32.FillRect(0, 0, 5, 5, TPixel32{0xFF00FF00u});
    // The pass that starts busy tells restoring from clearing: an export that simply set the flag
    // to false at its end would pass the idle case and fail this one.
    for (const bool busyBefore : {false, true}) {
        SCOPED_TRACE(busyBefore ? "busy before" : "idle before");
        m_doc.SetBusy(busyBefore);
        g_exported = &m_doc;
        g_seen.clear();
        bool exported = false;
        {
            // Lives just as long as the export, so the altered progress timing does not reach the
            // checks.
            const CEveryProgressReportDue due;
            exported = ExportPsd(m_path, m_doc, TPsdExportOptions(), nullptr, nullptr, NoteExportedDoc);
        }
        ASSERT_TRUE(exported);
        ASSERT_FALSE(g_seen.empty());
        // One report with two layers is enough, as the background may come and go between reports.
        // Busy, in contrast, must hold at each of them.
        EXPECT_TRUE(std::any_of(g_seen.begin(), g_seen.end(), [](const auto& s) { return s.second == 2; }))
            << "the background layer is in the document while it is written";
        EXPECT_TRUE(std::all_of(g_seen.begin(), g_seen.end(), [](const auto& s) { return s.first; }));
        EXPECT_EQ(busyBefore, m_doc.IsBusy());
        EXPECT_EQ(1, m_doc.GetLayerCount());
    }
    m_doc.SetBusy(false);
}
