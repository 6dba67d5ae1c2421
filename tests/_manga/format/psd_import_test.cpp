#include "_manga/format/psd_import.h"

#include "_manga/core/file.h"
#include "_manga/core/maths.h"
#include "_manga/core/progress.h"
#include "_manga/core/text_encoding.h"
#include "_manga/core/zlib_block.h"
#include "_manga/document/color_manager.h"
#include "_manga/document/manga_doc.h"
#include "_manga/format/psd_channel.h"
#include "_manga/format/psd_cmyk.h"
#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "tests/support/doc_fingerprint.h"
#include "tests/support/file_bytes.h"
#include "tests/support/peak_memory.h"
#include "tests/support/progress_clock.h"
#include "tests/support/psd_bytes.h"
#include "tests/support/psd_layers.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <lcms2.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <string>
#include <vector>

using namespace vask;

namespace {

const char kImportCmykProfile[] = "/usr/share/color/icc/ghostscript/default_cmyk.icc";
const char kDisplayProfilePath[] = "/usr/share/color/icc/colord/AdobeRGB1998.icc";

std::vector<uint32_t> HexWords(const QString& hex)
{
    std::vector<uint32_t> out;
    for (int i = 0; i + 8 <= hex.size(); i += 8)
        out.push_back(hex.mid(i, 8).toUInt(nullptr, 16));
    return out;
}

QByteArray HexBytes(const QString& hex)
{
    return QByteArray::fromHex(hex.toLatin1());
}

// The layer's pixel at a document position.
uint32_t DocPixel(const CMangaLayer& layer, int32_t x, int32_t y)
{
    return layer.m_image32.GetPixel(x - layer.GetOfsX(), y - layer.GetOfsY()).m_v;
}

// One layer of w x h at (0, 0) whose channels (ids and samples) are raw.
std::string LayerSection(int32_t w, int32_t h, const std::vector<std::pair<int32_t, uint8_t>>& channels,
                         uint32_t compression = 0)
{
    TLayerRecord layer{{0, 0, h, w}, {}};
    for (const auto& channel : channels)
        layer.m_channels.emplace_back(channel.first,
                                      std::string(static_cast<size_t>(w * h), static_cast<char>(channel.second)));
    return vask::LayerSection({layer}, compression);
}

// The simple formula on stored-form samples, opaque.
uint32_t SimpleCmyk(uint8_t c, uint8_t m, uint8_t y, uint8_t k)
{
    uint32_t pixel = static_cast<uint32_t>(c) << 24 | static_cast<uint32_t>(k) << 16 | static_cast<uint32_t>(m) << 8 | y;
    PsdCmykPixelToRgb(pixel);
    return 0xFF000000u | (pixel & 0x00FFFFFFu);
}

std::string ReadProfile(const char* path)
{
    return GetFileBytes(Utf8ToWString(path));
}

} // namespace

class PsdImport : public ::testing::Test {
protected:
    PsdImport() : m_doc(nullptr, nullptr, nullptr, nullptr) {}
    ~PsdImport() override
    {
        if (!m_path.empty())
            RemoveFile(m_path);
    }

    bool Import(const std::string& bytes)
    {
        m_path = GetTempFolder() + u"psd_import_test.psd";
        EXPECT_TRUE(PutFileBytes(m_path, bytes));
        return ImportPsd(m_path, m_doc, m_options, nullptr);
    }

    CMangaDoc m_doc;
    TPsdImportOptions m_options;
    WString m_path;
};

namespace {

void ExpectMask(const CMangaLayer& layer, const QJsonObject& expected, const std::string& where)
{
    ASSERT_TRUE(layer.HasMask()) << where;
    const CLayerMask& mask = *layer.GetMask();
    EXPECT_EQ(expected["linked"].toBool(), layer.GetProp().m_maskLinked != 0) << where;
    EXPECT_EQ(expected["enabled"].toBool(), mask.IsEnabled()) << where;
    const int32_t left = expected["left"].toInt();
    const int32_t top = expected["top"].toInt();
    const int32_t width = expected["width"].toInt();
    const QByteArray values = HexBytes(expected["values"].toString());
    for (int32_t y = 0; y < expected["height"].toInt(); ++y)
        for (int32_t x = 0; x < width; ++x)
            EXPECT_EQ((255 - static_cast<uint8_t>(values[y * width + x])) * 257,
                      mask.m_image.GetPixel(left + x, top + y).m_v)
                << where << " mask at " << x << ", " << y;
    const uint16_t outside = expected["default"].toInt() == 0 ? 0xFFFF : 0;
    EXPECT_EQ(outside, mask.m_image.GetPixel(mask.GetWidth() - 1, mask.GetHeight() - 1).m_v) << where;
}

void ExpectLayer(const CMangaLayer& layer, const QJsonObject& expected, CMangaDoc& doc, const std::string& where)
{
    EXPECT_EQ(expected["name"].toString().toStdString(), WStringToUtf8(layer.GetName())) << where;
    EXPECT_EQ(expected["folder"].toBool(), layer.IsFolder()) << where;
    EXPECT_EQ(expected["mode"].toInt(), layer.GetMode()) << where;
    EXPECT_EQ(expected["opacity"].toInt(), layer.GetAlpha()) << where;
    EXPECT_EQ(expected["visible"].toBool(), layer.IsVisible()) << where;
    EXPECT_EQ(expected["clipping"].toBool(), layer.IsClipping()) << where;
    EXPECT_EQ(expected["protect"].toBool(), layer.IsProtectAlpha()) << where;
    const int32_t parent = expected["parent"].toInt();
    EXPECT_EQ(parent < 0 ? -1 : doc.GetLayer(parent)->GetId(), layer.GetParentId()) << where;
    if (layer.IsFolder()) {
        EXPECT_EQ(expected["open"].toBool(), layer.IsFolderOpen()) << where;
        return;
    }
    const std::vector<uint32_t> pixels = HexWords(expected["pixels"].toString());
    const int32_t left = expected["left"].toInt();
    const int32_t top = expected["top"].toInt();
    const int32_t width = expected["width"].toInt();
    for (size_t k = 0; k < pixels.size(); ++k) {
        const int32_t x = left + static_cast<int32_t>(k) % width;
        const int32_t y = top + static_cast<int32_t>(k) / width;
        EXPECT_EQ(pixels[k], DocPixel(layer, x, y)) << where << " at " << x << ", " << y;
    }
    if (expected["mask"].isObject())
        ExpectMask(layer, expected["mask"].toObject(), where);
    else
        EXPECT_FALSE(layer.HasMask()) << where;
}

void ExpectMerged(const CMangaLayer& layer, const QJsonObject& merged, int32_t width, const std::string& where)
{
    const QByteArray values = HexBytes(merged["values"].toString());
    const int32_t kind = merged["kind"].toInt();
    const int32_t samples = kind == 32 ? 3 : 1;
    ASSERT_EQ(kind == 1 ? 1 : kind == 8 ? 2 : 4, layer.GetKind()) << where;
    for (int32_t k = 0; k < values.size() / samples; ++k) {
        const int32_t x = k % width;
        const int32_t y = k / width;
        const uint8_t v = static_cast<uint8_t>(values[k * samples]);
        if (kind == 1) {
            EXPECT_EQ(v == 0 ? 1 : 0, layer.m_image1.GetPixel(x, y).m_v) << where << " at " << x << ", " << y;
        } else if (kind == 8) {
            EXPECT_EQ(255 - v, layer.m_image8.GetPixel(x, y).m_v) << where << " at " << x << ", " << y;
        } else {
            const uint32_t rgb = static_cast<uint32_t>(v) << 16 |
                                 static_cast<uint32_t>(static_cast<uint8_t>(values[k * 3 + 1])) << 8 |
                                 static_cast<uint8_t>(values[k * 3 + 2]);
            EXPECT_EQ(0xFF000000u | rgb, layer.m_image32.GetPixel(x, y).m_v) << where << " at " << x << ", " << y;
        }
    }
}

} // namespace

// Every fixture, as psd-tools reads it (make_fixtures.py wrote the expected values).
TEST(PsdImportFixtures, AgreeWithPsdTools)
{
    QFile file(SourcePath(QLatin1String(kFixtures) + "expected.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonArray files = QJsonDocument::fromJson(file.readAll()).array();
    ASSERT_GE(files.size(), 11);
    for (const QJsonValue& value : files) {
        const QJsonObject entry = value.toObject();
        const std::string name = entry["file"].toString().toStdString();
        CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
        TPsdImportOptions options;
        ASSERT_TRUE(ImportPsd(FixturePath(entry["file"].toString()), doc, options, nullptr)) << name;
        EXPECT_TRUE(options.m_valid) << name;
        const QJsonArray layers = entry["layers"].toArray();
        if (layers.isEmpty()) {
            ASSERT_EQ(1, doc.GetLayerCount()) << name;
            ExpectMerged(*doc.GetLayer(0), entry["merged"].toObject(), doc.GetWidth(), name);
            continue;
        }
        ASSERT_EQ(layers.size(), doc.GetLayerCount()) << name;
        for (int32_t k = 0; k < layers.size(); ++k)
            ExpectLayer(*doc.GetLayer(k), layers[k].toObject(), doc, name + " layer " + std::to_string(k));
    }
}

TEST(PsdImportFixtures, GroupsNestAndTheTopLayerIsCurrent)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    TPsdImportOptions options;
    ASSERT_TRUE(ImportPsd(FixturePath("hand_groups.psd"), doc, options, nullptr));
    // base, a, b, c, inner, outer, top: the two dividers are gone.
    ASSERT_EQ(7, doc.GetLayerCount());
    const CMangaLayer* inner = doc.GetLayer(4);
    const CMangaLayer* outer = doc.GetLayer(5);
    EXPECT_TRUE(inner->IsFolder());
    EXPECT_FALSE(inner->IsFolderOpen());
    EXPECT_TRUE(outer->IsFolderOpen());
    EXPECT_EQ(0, outer->GetMode()); // "pass" from its 12-byte "lsct" block
    EXPECT_EQ(outer->GetId(), doc.GetLayer(1)->GetParentId());
    EXPECT_EQ(inner->GetId(), doc.GetLayer(2)->GetParentId());
    EXPECT_EQ(inner->GetId(), doc.GetLayer(3)->GetParentId());
    EXPECT_EQ(outer->GetId(), inner->GetParentId());
    EXPECT_EQ(-1, doc.GetLayer(0)->GetParentId());
    EXPECT_EQ(-1, doc.GetLayer(6)->GetParentId());
    const std::vector<int32_t> parentIndices{-1, 5, 4, 4, 5, -1, -1};
    for (int32_t i = 0; i < doc.GetLayerCount(); ++i) {
        EXPECT_EQ(parentIndices[i], doc.GetLayer(i)->GetParentIndex()) << i;
        EXPECT_EQ(i == 6, doc.IsLayerMarked(i)) << i;
    }
    EXPECT_EQ(6, doc.GetCurrentIndex());
}

// Folders nested to the depth around one empty layer "paint", the outer
// ones under "lsct", the inner ones under "lsdk" (laid out as "lsct").
std::string NestedGroupsFile(int32_t depth, int32_t lsctLevels)
{
    const auto key = [lsctLevels](int32_t level) { return level < lsctLevels ? "lsct" : "lsdk"; };
    std::string records;
    for (int32_t level = 0; level < depth; ++level)
        records += EmptyRecord("</Layer group>", key(level), 3);
    records += EmptyRecord("paint");
    for (int32_t level = depth - 1; level >= 0; --level)
        records += EmptyRecord("folder " + std::to_string(level), key(level), 1);
    return Header(4, 4, 3, 3) + CPsdBytes().U32(0).U32(0).Get() + LayerInfoSection(2 * depth + 1, records) +
           RawMerged(4, 4, 3, 0);
}

// Paint at the bottom, then the folders from the innermost out, each the
// parent of the layer below it; the outermost is current.
void ExpectNestedGroups(const CMangaDoc& doc, int32_t depth)
{
    ASSERT_EQ(depth + 1, doc.GetLayerCount());
    EXPECT_EQ(WString(u"paint"), doc.GetLayer(0)->GetName());
    for (int32_t index = 1; index <= depth; ++index) {
        const CMangaLayer* folder = doc.GetLayer(index);
        EXPECT_TRUE(folder->IsFolder()) << index;
        EXPECT_EQ(WString(u"folder ") + Utf8ToWString(std::to_string(depth - index)), folder->GetName());
        EXPECT_EQ(folder->GetId(), doc.GetLayer(index - 1)->GetParentId()) << index;
        EXPECT_EQ(index, doc.GetLayer(index - 1)->GetParentIndex()) << index;
    }
    EXPECT_EQ(-1, doc.GetLayer(depth)->GetParentId());
    EXPECT_EQ(-1, doc.GetLayer(depth)->GetParentIndex());
    EXPECT_EQ(depth, doc.GetCurrentIndex());
}

// Deep groups store their inner section dividers under "lsdk"; a hostile
// file nests them hundreds deep, which must still open at once (one pass
// over the dividers, not one pass per divider).
TEST(PsdImportGroups, DeepGroupsUnderEitherDividerKey)
{
    for (const int32_t depth : {10, 500}) {
        const WString path = GetTempFolder() + u"psd_import_deep_groups.psd";
        ASSERT_TRUE(PutFileBytes(path, NestedGroupsFile(depth, 5)));
        CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
        TPsdImportOptions options;
        ASSERT_TRUE(ImportPsd(path, doc, options, nullptr)) << depth;
        RemoveFile(path);
        EXPECT_TRUE(options.m_valid) << depth;
        ExpectNestedGroups(doc, depth);
    }
}

// A divider record holding two divider blocks is still one layer to drop:
// the layer above it stays.
TEST(PsdImportGroups, DividerWithTwoBlocksDropsOneLayer)
{
    const std::string records = EmptyRecord("</Layer group>", "lsct", 3, 2) + EmptyRecord("paint") +
                                EmptyRecord("folder", "lsct", 1) + EmptyRecord("top");
    const std::string file = Header(4, 4, 3, 3) + CPsdBytes().U32(0).U32(0).Get() + LayerInfoSection(4, records) +
                             RawMerged(4, 4, 3, 0);
    const WString path = GetTempFolder() + u"psd_import_double_divider.psd";
    ASSERT_TRUE(PutFileBytes(path, file));
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    TPsdImportOptions options;
    ASSERT_TRUE(ImportPsd(path, doc, options, nullptr));
    RemoveFile(path);
    ASSERT_EQ(3, doc.GetLayerCount());
    EXPECT_EQ(WString(u"paint"), doc.GetLayer(0)->GetName());
    EXPECT_EQ(doc.GetLayer(1)->GetId(), doc.GetLayer(0)->GetParentId());
    EXPECT_EQ(WString(u"top"), doc.GetLayer(2)->GetName());
}

TEST(PsdImportFixtures, ResourcesAndLayerCount)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    TPsdImportOptions options;
    ASSERT_TRUE(ImportPsd(FixturePath("hand_count.psd"), doc, options, nullptr));
    EXPECT_EQ(3, doc.GetLayerCount()); // stored count -3
    EXPECT_EQ(300, doc.GetDpi());      // 300 and 301 dpi
    ASSERT_EQ(2u, doc.GetGuides().size());
    EXPECT_EQ(10.53125, doc.GetGuides()[0].m_position); // location 337
    EXPECT_EQ(1, doc.GetGuides()[0].m_direction);
    EXPECT_EQ(0xFF00E0E0u, doc.GetGuides()[0].m_color);
    EXPECT_EQ(2.0, doc.GetGuides()[1].m_position);
    EXPECT_EQ(2, doc.GetCurrentIndex()); // resource 1024 of 4 bytes is ignored
    const CMangaLayer* left = doc.GetLayer(0);
    EXPECT_EQ(-128, left->GetOfsX()); // the layer starts at x = -2
    EXPECT_EQ(0x1E0963C7u, DocPixel(*left, -1, 0));
}

TEST(PsdImportFixtures, UnicodeNameOverLongShiftJisName)
{
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    TPsdImportOptions options;
    ASSERT_TRUE(ImportPsd(FixturePath("hand_names.psd"), doc, options, nullptr));
    ASSERT_EQ(2, doc.GetLayerCount());
    EXPECT_EQ(u"x" + WString(130, u'\u3042'), doc.GetLayer(0)->GetName());
    EXPECT_EQ(WString(u"\u30EC\u30A4\u30E4\u30FC"), doc.GetLayer(1)->GetName());
}

// Compression 2 stores a channel as one zlib stream, 3 the same with each
// row's samples as differences from the one before; a stream that does not
// inflate to exactly the plane is refused.
TEST_F(PsdImport, ZipChannelsInflateToExactlyTheirPlane)
{
    const auto zip = [](const std::string& samples) {
        std::string stream(64, '\0');
        int length = 0;
        EXPECT_TRUE(CompressZlib(samples.data(), static_cast<int>(samples.size()), &stream[0], length, 64));
        stream.resize(static_cast<size_t>(length));
        return stream;
    };
    struct TCase {
        const char* what;
        uint32_t compression;
        std::string red;
        bool valid;
    } cases[] = {
        {"zip", 2, zip(std::string("\x01\x02\x05\x06", 4)), true},
        {"zip with prediction", 3, zip(std::string("\x01\x01\x05\x01", 4)), true},
        {"not a zlib stream", 2, std::string("\x01\x02\x05\x06", 4), false},
        {"a sample short", 2, zip(std::string("\x01\x02\x05", 3)), false},
        {"a sample over", 2, zip(std::string("\x01\x02\x05\x06\x07", 5)), false},
        {"cut short", 2, zip(std::string("\x01\x02\x05\x06", 4)).substr(0, 6), false},
    };
    for (const TCase& c : cases) {
        // Green and blue 0x10 throughout.
        const std::string same =
            zip(c.compression == 3 ? std::string("\x10\x00\x10\x00", 4) : std::string(4, '\x10'));
        const TLayerRecord layer{{0, 0, 2, 2}, {{0, c.red}, {1, same}, {2, same}}};
        const bool imported = Import(Header(2, 2, 3, 3) + CPsdBytes().U32(0).U32(0).Get() +
                                     LayerSection({layer}, c.compression) + RawMerged(2, 2, 3, 0));
        EXPECT_EQ(c.valid, imported && m_options.m_valid) << c.what;
        if (!c.valid)
            continue;
        const CImageTile32& image = m_doc.GetLayer(0)->m_image32;
        EXPECT_EQ(0xFF021010u, image.GetPixel(1, 0).m_v) << c.what;
        EXPECT_EQ(0xFF051010u, image.GetPixel(0, 1).m_v) << c.what;
        EXPECT_EQ(0xFF061010u, image.GetPixel(1, 1).m_v) << c.what;
    }
}

namespace {

// What the first progress report (which the reading of the layer records
// gives, before any channel is read) does to the file under import: remove
// it, or rename another file over its path.
WString g_pathUnderImport;
WString g_otherFile;

bool ChangePathOnProgress(TProgressInfo)
{
    if (g_pathUnderImport.empty())
        return true;
    if (g_otherFile.empty())
        RemoveFile(g_pathUnderImport);
    else
        RenameFile(g_otherFile, g_pathUnderImport);
    g_pathUnderImport.clear();
    return true;
}

// A file of one 2 x 2 layer whose three channels are zipped, each of the value.
std::string ZippedGreyFile(uint8_t value)
{
    std::string samples(4, static_cast<char>(value));
    std::string stream(64, '\0');
    int length = 0;
    EXPECT_TRUE(CompressZlib(samples.data(), 4, &stream[0], length, 64));
    stream.resize(static_cast<size_t>(length));
    const TLayerRecord layer{{0, 0, 2, 2}, {{0, stream}, {1, stream}, {2, stream}}};
    return Header(2, 2, 3, 3) + CPsdBytes().U32(0).U32(0).Get() + vask::LayerSection({layer}, 2) +
           RawMerged(2, 2, 3, 0);
}

} // namespace

// The zip channels are read from the file opened at the start: a path
// removed, or another file renamed over it, while the file is imported
// changes nothing.
TEST_F(PsdImport, ZipChannelsComeFromTheFileOpenedFirst)
{
    m_path = GetTempFolder() + u"psd_import_moved.psd";
    const WString other = GetTempFolder() + u"psd_import_other.psd";
    for (const bool replaced : {false, true}) {
        const char* what = replaced ? "another file renamed over the path" : "the path removed";
        ASSERT_TRUE(PutFileBytes(m_path, ZippedGreyFile(0x11)));
        ASSERT_TRUE(!replaced || PutFileBytes(other, ZippedGreyFile(0x99)));
        g_pathUnderImport = m_path;
        g_otherFile = replaced ? other : WString();
        m_options = TPsdImportOptions();
        bool imported = false;
        {
            const CEveryProgressReportDue due;
            imported = ImportPsd(m_path, m_doc, m_options, ChangePathOnProgress);
        }
        EXPECT_TRUE(g_pathUnderImport.empty()) << what << ": the path was not changed during the import";
        EXPECT_TRUE(imported && m_options.m_valid) << what << ": " << WStringToUtf8(m_options.m_refusal);
        ASSERT_EQ(1, m_doc.GetLayerCount()) << what;
        EXPECT_EQ(0xFF111111u, m_doc.GetLayer(0)->m_image32.GetPixel(1, 1).m_v) << what;
    }
    RemoveFile(other);
}

TEST_F(PsdImport, RgbLayerWithoutTransparencyIsOpaque)
{
    ASSERT_TRUE(Import(Header(2, 2, 3, 3) + CPsdBytes().U32(0).U32(0).Get() +
                       LayerSection(2, 2, {{0, 10}, {1, 20}, {2, 30}}) + RawMerged(2, 2, 3, 0)));
    EXPECT_TRUE(m_options.m_valid);
    EXPECT_EQ(0xFF0A141Eu, m_doc.GetLayer(0)->m_image32.GetPixel(1, 1).m_v);
}

// The layers of an Indexed file hold palette indexes.
TEST_F(PsdImport, IndexedLayersTakeTheirPaletteColours)
{
    std::string palette(768, '\0');
    palette[1] = '\x11';
    palette[256 + 1] = '\x22';
    palette[512 + 1] = '\x33';
    const std::string start = Header(2, 2, 1, 2) + CPsdBytes().Section(palette).U32(0).Get();
    ASSERT_TRUE(Import(start + LayerSection(2, 2, {{0, 1}}) + RawMerged(2, 2, 1, 0)));
    EXPECT_TRUE(m_options.m_valid);
    EXPECT_EQ(0xFF112233u, m_doc.GetLayer(0)->m_image32.GetPixel(1, 1).m_v);
    ASSERT_TRUE(Import(start + LayerSection(2, 2, {{-1, 0x80}, {0, 1}}) + RawMerged(2, 2, 1, 0)));
    EXPECT_TRUE(m_options.m_valid);
    EXPECT_EQ(0x80112233u, m_doc.GetLayer(0)->m_image32.GetPixel(1, 1).m_v);
}

// Ignored channels (-3 and unknown ids) are passed over by their stored
// length, so the channels after them stay in step.
TEST_F(PsdImport, IgnoredChannelsKeepLaterChannelsInStep)
{
    ASSERT_TRUE(Import(Header(2, 2, 3, 3) + CPsdBytes().U32(0).U32(0).Get() +
                       LayerSection(2, 2, {{-3, 99}, {0, 10}, {7, 98}, {1, 20}, {2, 30}, {-1, 128}}) +
                       RawMerged(2, 2, 3, 0)));
    EXPECT_TRUE(m_options.m_valid);
    EXPECT_EQ(0x800A141Eu, m_doc.GetLayer(0)->m_image32.GetPixel(0, 1).m_v);
}

// A refused depth or colour mode is named for the user, colour mode first.
TEST_F(PsdImport, RefusedDepthsAndModesAreNamed)
{
    const std::string modeTail =
        " and cannot be opened. RGB, CMYK, Grayscale, Indexed and Bitmap PSD files can be opened.";
    const auto depthText = [](const char* bits) {
        return std::string("This PSD file uses ") + bits +
               " bits per channel and cannot be opened. 8-bit PSD files can be opened.";
    };
    struct TCase {
        uint32_t depth, mode, channels;
        std::string message;
    } cases[] = {
        {16, 3, 3, depthText("16")},
        {32, 3, 4, depthText("32")},
        {16, 1, 1, depthText("16")},
        {1, 3, 3, depthText("1")},
        {1, 0, 2, depthText("1")},
        {9, 9, 3, "This PSD file is in Lab color mode" + modeTail},
        {16, 9, 3, "This PSD file is in Lab color mode" + modeTail},
        {8, 7, 2, "This PSD file is in Multichannel color mode" + modeTail},
        {8, 8, 1, "This PSD file is in Duotone color mode" + modeTail},
        {8, 5, 3, "This PSD file uses the unknown color mode 5" + modeTail},
        {8, 3, 3, ""},
        {8, 4, 4, ""},
        {8, 2, 1, ""},
        {1, 0, 1, ""},
    };
    for (const TCase& c : cases) {
        const std::string file = Header(2, 2, c.channels, c.mode, c.depth) +
                                 CPsdBytes().U32(0).U32(0).U32(0).Get() +
                                 RawMerged(2, 2, static_cast<int32_t>(c.channels), 0);
        m_options = TPsdImportOptions();
        Import(file);
        const std::string where = std::to_string(c.depth) + " bits, mode " + std::to_string(c.mode);
        EXPECT_EQ(c.message, WStringToUtf8(m_options.m_refusal)) << where;
    }
}

TEST_F(PsdImport, RefusedHeaders)
{
    const std::string empty = CPsdBytes().U32(0).U32(0).U32(0).Get();
    struct TCase {
        const char* what;
        std::string header;
    } cases[] = {
        {"mode 7", Header(3, 2, 3, 7)},
        {"depth 16", Header(3, 2, 3, 3, 16)},
        {"depth 1 in RGB", Header(3, 2, 3, 3, 1)},
        {"wider than the largest image", Header(40000, 2, 3, 3)},
        {"no width", Header(0, 2, 3, 3)},
    };
    for (const TCase& c : cases) {
        CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
        TPsdImportOptions options;
        ASSERT_TRUE(PutFileBytes(GetTempFolder() + u"psd_import_header.psd", c.header + empty + RawMerged(3, 2, 3, 0)));
        EXPECT_FALSE(ImportPsd(GetTempFolder() + u"psd_import_header.psd", doc, options, nullptr)) << c.what;
        EXPECT_FALSE(options.m_valid) << c.what;
        ASSERT_EQ(1, doc.GetLayerCount()) << c.what;
        EXPECT_EQ(4, doc.GetLayer(0)->GetKind()) << c.what;
    }
    RemoveFile(GetTempFolder() + u"psd_import_header.psd");
}

// Lengths and counts that run past their section or the file end the
// import before anything is allocated for them.
TEST_F(PsdImport, LengthsRunningPastAreRefused)
{
    const std::string header = Header(2, 2, 3, 3);
    const std::string noColour = CPsdBytes().U32(0).Get();
    const std::string layers = LayerSection(2, 2, {{0, 1}, {1, 2}, {2, 3}});
    const std::string merged = RawMerged(2, 2, 3, 0);
    const std::string guides = CPsdBytes().U32(1).U32(576).U32(576).U32(1000000).U32(64).U8(0).Get();
    struct TCase {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"colour mode data", header + CPsdBytes().U32(1000).Get() + layers + merged},
        {"resources", header + noColour + CPsdBytes().U32(0x7FFFFFF0).Get()},
        {"resource data", header + noColour +
                              CPsdBytes().Section(CPsdBytes().Text("8BIM").U16(1005).U16(0).U32(5000).Get()).Get()},
        {"guide count", header + noColour + CPsdBytes().Section(Resource(1032, guides)).Get() + layers + merged},
        {"layer section", header + noColour + CPsdBytes().U32(0).U32(1u << 30).Get()},
        {"truncated channel data", header + noColour + CPsdBytes().U32(0).Get() +
                                       layers.substr(0, layers.size() - 9)},
    };
    for (const TCase& c : cases) {
        CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
        TPsdImportOptions options;
        ASSERT_TRUE(PutFileBytes(GetTempFolder() + u"psd_import_lengths.psd", c.bytes));
        EXPECT_FALSE(ImportPsd(GetTempFolder() + u"psd_import_lengths.psd", doc, options, nullptr)) << c.what;
        EXPECT_FALSE(options.m_valid) << c.what;
    }
    RemoveFile(GetTempFolder() + u"psd_import_lengths.psd");
}

// A layer without a transparency channel is opaque over its whole height,
// below the first row of tiles too, where its pixels vary and where they
// are all black.
TEST_F(PsdImport, TallLayerWithoutTransparencyKeepsItsColours)
{
    const int32_t h = 300;
    std::string reds;
    for (int32_t y = 0; y < h; ++y)
        reds += std::string(2, static_cast<char>(y % 251));
    const std::string greens(2 * h, '\x14');
    const std::string blacks(2 * h, '\0');
    const TLayerRecord coloured{{0, 0, h, 2}, {{0, reds}, {1, greens}, {2, greens}}};
    const TLayerRecord black{{0, 0, h, 2}, {{0, blacks}, {1, blacks}, {2, blacks}}};
    ASSERT_TRUE(Import(Header(2, h, 3, 3) + CPsdBytes().U32(0).U32(0).Get() + LayerSection({coloured, black}) +
                       RawMerged(2, h, 3, 0)));
    EXPECT_TRUE(m_options.m_valid);
    ASSERT_EQ(2, m_doc.GetLayerCount());
    for (int32_t y : {0, 127, 128, 255, 256, h - 1}) {
        const uint32_t red = static_cast<uint32_t>(y % 251);
        EXPECT_EQ(0xFF001414u | red << 16, m_doc.GetLayer(0)->m_image32.GetPixel(1, y).m_v) << "row " << y;
        EXPECT_EQ(0xFF000000u, m_doc.GetLayer(1)->m_image32.GetPixel(1, y).m_v) << "row " << y;
    }
}

// A record whose bottom lies above its top (or whose right edge lies left of
// its left) is an empty layer; the records and channels after it read on.
TEST_F(PsdImport, InvertedLayerRectangleIsAnEmptyLayer)
{
    const TLayerRecord rgb{{0, 0, 2, 2}, {{0, "\x0A\x0A\x0A\x0A"}, {1, "\x14\x14\x14\x14"}, {2, "\x1E\x1E\x1E\x1E"}}};
    struct TCase {
        const char* what;
        TLayerRecord empty;
    } cases[] = {
        {"bottom -1, channels of their compression alone", {{0, 0, -1, 5}, {{0, ""}, {1, ""}, {2, ""}, {-1, ""}}}},
        {"right -5, channels holding bytes", {{0, 0, 2, -5}, {{0, "abcd"}, {1, "efgh"}, {-1, "ijkl"}}}},
    };
    for (const TCase& c : cases) {
        ASSERT_TRUE(Import(Header(2, 2, 3, 3) + CPsdBytes().U32(0).U32(0).Get() + LayerSection({c.empty, rgb}) +
                           RawMerged(2, 2, 3, 0)))
            << c.what;
        EXPECT_TRUE(m_options.m_valid) << c.what;
        ASSERT_EQ(2, m_doc.GetLayerCount()) << c.what;
        EXPECT_FALSE(m_doc.GetLayer(0)->m_image32.HasContent()) << c.what;
        EXPECT_EQ(0xFF0A141Eu, m_doc.GetLayer(1)->m_image32.GetPixel(1, 1).m_v) << c.what;
    }
}

// Grey and alpha without layer records: the colour loses the white it was
// flattened over.
TEST_F(PsdImport, TranslucentGreyMergedImageLosesTheWhiteMatte)
{
    // Grey 0xBF, 0xFF, 0x40; alpha 0x80, 0, 0xFF.
    ASSERT_TRUE(Import(Header(3, 1, 2, 1) + CPsdBytes().U32(0).U32(0).U32(0).U16(0).Get() +
                       std::string("\xBF\xFF\x40\x80\x00\xFF", 6)));
    EXPECT_TRUE(m_options.m_valid);
    const CImageTile32& image = m_doc.GetLayer(0)->m_image32;
    EXPECT_EQ(0x807F7F7Fu, image.GetPixel(0, 0).m_v); // (0xBF - 0x7F) * 255 / 0x80
    EXPECT_EQ(0u, image.GetPixel(1, 0).m_v);
    EXPECT_EQ(0xFF404040u, image.GetPixel(2, 0).m_v);
}

// A merged image stored as one zlib stream of every channel's rows, with or
// without prediction, becomes the layer of a file without layer records and
// ends a file with them; a stream that does not inflate to exactly the
// channels leaves the file invalid.
TEST_F(PsdImport, ZippedMergedImageReadsAsTheRawOne)
{
    const std::string start = Header(3, 2, 3, 3) + CPsdBytes().U32(0).U32(0).Get();
    const std::string records = vask::LayerSection({{{0, 0, 1, 1}, {{0, "\x01"}, {1, "\x02"}, {2, "\x03"}}}});
    const std::string none = CPsdBytes().U32(0).Get();
    struct TCase {
        const char* what;
        std::string layers;
        std::string merged;
        bool valid;
    } cases[] = {
        {"zip", none, StoredMerged(3, 2, {32, 64, 96}, 2), true},
        {"zip with prediction", none, StoredMerged(3, 2, {32, 64, 96}, 3), true},
        {"zip after layer records", records, StoredMerged(3, 2, {32, 64, 96}, 2), true},
        {"zip with prediction after layer records", records, StoredMerged(3, 2, {32, 64, 96}, 3), true},
        {"a channel short", none, StoredMerged(3, 2, {32, 64}, 2), false},
        {"a channel over", none, StoredMerged(3, 2, {32, 64, 96, 1}, 2), false},
        {"a channel over after layer records", records, StoredMerged(3, 2, {32, 64, 96, 1}, 3), false},
    };
    for (const TCase& c : cases) {
        m_options = TPsdImportOptions();
        ASSERT_TRUE(Import(start + c.layers + c.merged)) << c.what;
        EXPECT_EQ(c.valid, m_options.m_valid) << c.what;
        EXPECT_EQ("", WStringToUtf8(m_options.m_refusal)) << c.what;
        if (!c.valid || c.layers != none)
            continue;
        const CImageTile32& image = m_doc.GetLayer(0)->m_image32;
        EXPECT_EQ(0xFF204060u, image.GetPixel(0, 0).m_v) << c.what;
        EXPECT_EQ(0xFF204060u, image.GetPixel(2, 1).m_v) << c.what;
    }
}

// Data of a compression the import does not decode, in the merged image or
// in a layer's channel, is refused with a message that names it.
TEST_F(PsdImport, UnknownCompressionIsRefusedByItsNumber)
{
    const std::string start = Header(2, 2, 3, 3) + CPsdBytes().U32(0).U32(0).Get();
    const std::string unknownMerged = CPsdBytes().U16(7).Get() + std::string(12, '\0');
    const std::string plane(4, '\0');
    TLayerRecord layer{{0, 0, 2, 2}, {{0, plane}, {1, plane}, {2, plane}}};
    layer.m_compressions = {0, 0, 9};
    struct TCase {
        const char* what;
        std::string bytes;
        const char* number;
    } cases[] = {
        {"merged image without layer records", start + CPsdBytes().U32(0).Get() + unknownMerged, "7"},
        {"merged image after layer records",
         start + vask::LayerSection({{{0, 0, 1, 1}, {{0, "\x01"}}}}) + unknownMerged, "7"},
        {"a layer channel", start + vask::LayerSection({layer}) + RawMerged(2, 2, 3, 0), "9"},
    };
    for (const TCase& c : cases) {
        m_options = TPsdImportOptions();
        Import(c.bytes);
        EXPECT_FALSE(m_options.m_valid) << c.what;
        EXPECT_EQ(std::string("This PSD file stores its image data with compression ") + c.number +
                      ", which cannot be read, so the file cannot be opened.",
                  WStringToUtf8(m_options.m_refusal))
            << c.what;
    }
}

TEST_F(PsdImport, TrailingBytesLeaveTheFileInvalid)
{
    ASSERT_TRUE(Import(Header(2, 2, 3, 3) + CPsdBytes().U32(0).U32(0).U32(0).Get() + RawMerged(2, 2, 3, 7) + "x"));
    EXPECT_FALSE(m_options.m_valid);
    EXPECT_EQ(0xFF070707u, m_doc.GetLayer(0)->m_image32.GetPixel(0, 0).m_v);
}

TEST_F(PsdImport, LumaToAlphaMakesBlackLineArt)
{
    m_options.m_lumaToAlpha = true;
    ASSERT_TRUE(Import(Header(2, 2, 3, 3) + CPsdBytes().U32(0).U32(0).Get() +
                       LayerSection(2, 2, {{0, 255}, {1, 255}, {2, 255}, {-1, 200}}) + RawMerged(2, 2, 3, 0)));
    EXPECT_EQ(0u, m_doc.GetLayer(0)->m_image32.GetPixel(0, 0).m_v); // white vanishes
}

TEST_F(PsdImport, ReduceDepthTurnsOneColourIntoOneBit)
{
    m_options.m_reduceDepth = true;
    ASSERT_TRUE(Import(Header(2, 2, 3, 3) + CPsdBytes().U32(0).U32(0).Get() +
                       LayerSection(2, 2, {{0, 0}, {1, 0}, {2, 0}, {-1, 255}}) + RawMerged(2, 2, 3, 0)));
    EXPECT_TRUE(m_options.m_valid);
    EXPECT_EQ(1, m_doc.GetLayer(0)->GetKind());
}

// ---- CMYK ----

std::string CmykFile(const std::string& profile, bool layered)
{
    const std::string resources = profile.empty() ? std::string() : Resource(1039, profile);
    CPsdBytes out;
    out.Bytes(Header(2, 1, 4, 4)).U32(0).Section(resources);
    if (layered)
        out.Bytes(LayerSection(2, 1, {{0, 255}, {1, 0}, {2, 128}, {3, 255}}));
    else
        out.U32(0);
    out.U16(0).U8(255).U8(0).U8(0).U8(255).U8(128).U8(0).U8(255).U8(128);
    return out.Get();
}

TEST_F(PsdImport, CmykWithoutProfileUsesTheSimpleFormula)
{
    SetDisplayProfilePath(WString());
    ASSERT_TRUE(Import(CmykFile(std::string(), true)));
    EXPECT_TRUE(m_options.m_valid);
    EXPECT_EQ(PSD_WARN_NO_CMYK_PROFILE, m_options.m_warnings);
    // Stored cyan 255 (no ink), magenta 0 (full), yellow 128, black 255;
    // without a transparency channel the layer is opaque.
    EXPECT_EQ(SimpleCmyk(255, 0, 128, 255), m_doc.GetLayer(0)->m_image32.GetPixel(0, 0).m_v);
    EXPECT_EQ(0xFFFF0000u, SimpleCmyk(255, 0, 0, 255));
}

// Spot colour channels after the four inks are passed over, raw or packed,
// and the file reads to its end.
TEST_F(PsdImport, CmykMergedImagePassesOverSpotChannels)
{
    SetDisplayProfilePath(WString());
    // Two pixels a channel: cyan 255 0, magenta 0 255, yellow 128 0, black 255 128, spots 7 7.
    const std::vector<std::string> planes = {std::string("\xFF\x00", 2), std::string("\x00\xFF", 2),
                                             std::string("\x80\x00", 2), "\xFF\x80", "\x07\x07", "\x07\x07"};
    for (uint32_t compression : {0u, 1u}) {
        for (uint32_t channels : {5u, 6u}) {
            CPsdBytes merged;
            merged.U16(compression);
            for (uint32_t c = 0; compression == 1 && c < channels; ++c)
                merged.U16(3); // one literal packet of two bytes a row
            for (uint32_t c = 0; c < channels; ++c)
                merged.Bytes(compression == 1 ? "\x01" + planes[c] : planes[c]);
            ASSERT_TRUE(Import(Header(2, 1, channels, 4) + CPsdBytes().U32(0).U32(0).U32(0).Get() + merged.Get()));
            EXPECT_TRUE(m_options.m_valid) << compression << " " << channels;
            const CImageTile32& image = m_doc.GetLayer(0)->m_image32;
            EXPECT_EQ(SimpleCmyk(255, 0, 128, 255), image.GetPixel(0, 0).m_v) << compression << " " << channels;
            EXPECT_EQ(SimpleCmyk(0, 255, 0, 128), image.GetPixel(1, 0).m_v) << compression << " " << channels;
        }
    }
}

TEST_F(PsdImport, CmykMergedImageUsesTheSimpleFormula)
{
    SetDisplayProfilePath(WString());
    ASSERT_TRUE(Import(CmykFile(std::string(), false)));
    EXPECT_TRUE(m_options.m_valid);
    // Cyan 255 0, magenta 0 255, yellow 128 0, black 255 128.
    const CImageTile32& image = m_doc.GetLayer(0)->m_image32;
    EXPECT_EQ(SimpleCmyk(255, 0, 128, 255), image.GetPixel(0, 0).m_v);
    EXPECT_EQ(SimpleCmyk(0, 255, 0, 128), image.GetPixel(1, 0).m_v);
}

// The transform path equals Little CMS called directly with the embedded
// profile and sRGB, perceptual, flags 0.
TEST_F(PsdImport, CmykWithProfileAndNoDisplayProfileConvertsToSrgb)
{
    const std::string profile = ReadProfile(kImportCmykProfile);
    if (profile.empty())
        GTEST_SKIP() << kImportCmykProfile << " is missing";
    SetDisplayProfilePath(WString());
    ASSERT_TRUE(Import(CmykFile(profile, true)));
    EXPECT_EQ(PSD_WARN_NO_DISPLAY_PROFILE, m_options.m_warnings);
    EXPECT_TRUE(m_doc.GetColorManager()->HasCmykProfile());
    cmsHPROFILE cmyk = cmsOpenProfileFromMem(profile.data(), static_cast<cmsUInt32Number>(profile.size()));
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHTRANSFORM transform = cmsCreateTransform(cmyk, TYPE_CMYK_8, srgb, TYPE_RGB_8, INTENT_PERCEPTUAL, 0);
    const uint8_t inks[4] = {0, 255, 127, 0};
    uint8_t rgb[3] = {};
    cmsDoTransform(transform, inks, rgb, 1);
    cmsDeleteTransform(transform);
    cmsCloseProfile(srgb);
    cmsCloseProfile(cmyk);
    const uint32_t expected = 0xFF000000u | static_cast<uint32_t>(rgb[0]) << 16 | rgb[1] << 8 | rgb[2];
    EXPECT_EQ(expected, m_doc.GetLayer(0)->m_image32.GetPixel(0, 0).m_v);
}

TEST_F(PsdImport, CmykWithBothProfilesShowsTheCmykView)
{
    const std::string profile = ReadProfile(kImportCmykProfile);
    if (profile.empty() || !FileExists(Utf8ToWString(kDisplayProfilePath)))
        GTEST_SKIP() << "colour profiles are missing";
    SetDisplayProfilePath(Utf8ToWString(kDisplayProfilePath));
    const bool imported = Import(CmykFile(profile, true));
    SetDisplayProfilePath(WString());
    ASSERT_TRUE(imported);
    EXPECT_EQ(0u, m_options.m_warnings);
    CColorManager* manager = m_doc.GetColorManager();
    EXPECT_TRUE(manager->IsEnabled());
    EXPECT_TRUE(manager->IsCmykView());
    EXPECT_TRUE(manager->HasRgbProfile());
    EXPECT_TRUE(manager->HasCmykProfile());
}

TEST_F(PsdImport, BrokenCmykProfileFallsBackToTheSimpleFormula)
{
    SetDisplayProfilePath(WString());
    ASSERT_TRUE(Import(CmykFile("not a profile", true)));
    EXPECT_EQ(SimpleCmyk(255, 0, 128, 255), m_doc.GetLayer(0)->m_image32.GetPixel(0, 0).m_v);
}

// Made without optimisation, the transform path gives what Little CMS's own
// calculator (transicc -c0, values stored by make_fixtures.py) gives for the
// same ink amounts, within the rounding of 8-bit output.
TEST(PsdImportCmyk, TransformPathAgreesWithTransicc)
{
    QFile file(SourcePath(QLatin1String(kFixtures) + "transicc.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    const std::string profile = ReadProfile(root["profile"].toString().toUtf8().constData());
    if (profile.empty())
        GTEST_SKIP() << "the CMYK profile is missing";
    cmsHPROFILE cmyk = cmsOpenProfileFromMem(profile.data(), static_cast<cmsUInt32Number>(profile.size()));
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHTRANSFORM transform =
        cmsCreateTransform(cmyk, TYPE_CMYK_8, srgb, TYPE_RGB_8, INTENT_PERCEPTUAL, cmsFLAGS_NOOPTIMIZE);
    cmsCloseProfile(srgb);
    cmsCloseProfile(cmyk);
    ASSERT_NE(nullptr, transform);
    const QJsonArray values = root["values"].toArray();
    ASSERT_FALSE(values.isEmpty());
    for (const QJsonValue& value : values) {
        const QJsonArray inks = value.toObject()["inks"].toArray();
        const QJsonArray rgb = value.toObject()["rgb"].toArray();
        CImageTile32 image(1, 1);
        CImageTile8 alpha(1, 1);
        alpha.SetPixel(0, 0, TPixel8{255});
        const auto stored = [&inks](int i) { return static_cast<uint32_t>(255 - inks[i].toInt()); };
        image.SetPixel(0, 0, TPixel32{stored(0) << 24 | stored(3) << 16 | stored(1) << 8 | stored(2)});
        ConvertPsdCmykTiles(image, alpha, transform);
        const uint32_t pixel = image.GetPixel(0, 0).m_v;
        for (int c = 0; c < 3; ++c) {
            const double expected = std::min(std::max(rgb[c].toDouble(), 0.0), 255.0);
            EXPECT_NEAR(expected, static_cast<double>((pixel >> (16 - 8 * c)) & 0xFF), 1.0)
                << "inks " << inks[0].toInt() << " " << inks[1].toInt() << " " << inks[2].toInt() << " "
                << inks[3].toInt() << " channel " << c;
        }
    }
    cmsDeleteTransform(transform);
}

// A small file whose zipped layer is far larger than the document: the import
// holds no plane of the whole layer, and the layer comes back as it always
// did, opaque black over its whole size, in uniform tiles.
TEST(PsdImportMemory, HugeZippedLayerInASmallDocument)
{
    if (!kPeakMemoryMeasurable)
        GTEST_SKIP() << "a sanitizer's own memory hides the work's";
    const WString path = GetTempFolder() + u"psd_import_huge_layer.psd";
    for (const int32_t side : {16000, 32000}) {
        ASSERT_TRUE(PutFileBytes(path, ZippedLayerFile(side, ZippedBlackChannel(side)))) << side;
        const int64_t growth = ChildPeakGrowth([&path, side] {
            CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
            TPsdImportOptions options;
            if (!ImportPsd(path, doc, options, nullptr) || !options.m_valid || doc.GetLayerCount() != 1)
                return false;
            const CMangaLayer& layer = *doc.GetLayer(0);
            bool black = layer.m_image32.m_width == side && layer.m_image32.m_height == side;
            for (const int32_t at : {0, 63, side - 1})
                black = black && DocPixel(layer, at, at) == 0xFF000000u;
            return black;
        });
        EXPECT_GE(growth, 0) << side;
        EXPECT_LT(growth, 64 << 20) << side;
    }
    RemoveFile(path);
}

// A layer that repeats one zip channel many times holds the rows of no more
// of them at once than a layer of distinct channels does, and the last of
// them gives the colour, as the file's order has it.
TEST(PsdImportMemory, RepeatedZipChannelsHoldTheRowsOfFew)
{
    if (!kPeakMemoryMeasurable)
        GTEST_SKIP() << "a sanitizer's own memory hides the work's";
    const int32_t width = 8192;
    const int32_t height = 128;
    TLayerRecord layer{{0, 0, height, width}, {}};
    for (int32_t k = 0; k < 300; ++k)
        layer.m_channels.emplace_back(0, DeflatedRows(std::vector<Bytef>(width, k == 299 ? 0x55 : 0), height));
    const WString path = GetTempFolder() + u"psd_import_repeated_channels.psd";
    ASSERT_TRUE(PutFileBytes(path, Header(64, 64, 3, 3) + CPsdBytes().U32(0).U32(0).Get() + LayerSection({layer}, 2) +
                                       RawMerged(64, 64, 3, 0)));
    const int64_t growth = ChildPeakGrowth([&path] {
        CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
        TPsdImportOptions options;
        return ImportPsd(path, doc, options, nullptr) && options.m_valid && doc.GetLayerCount() == 1 &&
               DocPixel(*doc.GetLayer(0), 5000, 100) == 0xFF550000u;
    });
    EXPECT_GE(growth, 0);
    EXPECT_LT(growth, 64 << 20);
    RemoveFile(path);
}

namespace {

// Colours that change from pixel to pixel, an opaque white band and, with
// transparency, clear and translucent patches.
uint8_t OffCanvasSample(int32_t id, int32_t x, int32_t y)
{
    if (x >= 200 && x < 456)
        return id == -1 || id == -2 ? 255 : 250;
    if (id == -1)
        return (x / 37 + y / 23) % 3 == 0 ? 0 : static_cast<uint8_t>(128 + (x * y) % 128);
    if (id == -2)
        return static_cast<uint8_t>((x + y) % 251);
    return static_cast<uint8_t>(x * (7 + id) + y * (13 - id));
}

} // namespace

// Layers of every compression that reach far past the canvas, or sit beyond
// any bitmap the canvas could fit, come back as they always did: the same
// offsets, bitmaps and pixels everywhere (these prints were taken from the
// import that decoded whole planes and then fitted the layer).
TEST_F(PsdImport, LayersBeyondTheCanvasImportAsBefore)
{
    const auto clear = [](int32_t, int32_t, int32_t) { return uint8_t(0); };
    struct TCase {
        TLayerRecord layer;
        uint32_t compression;
        const char* print;
    } cases[] = {
        {PatternLayer(-150, -100, 700, 450, {0, 1, 2, -1}, 3, OffCanvasSample), 3, "-256,-128 956x578:7e80c224acd4528b"},
        {PatternLayer(100, 50, 400, 300, {0, 1, 2}, 1, OffCanvasSample), 1, "0,0 500x350:5b92a8eef74c7b23"},
        {PatternLayer(-70000, 20, 300, 100, {0, 1, 2, -1}, 0, OffCanvasSample), 0, "-70000,0 300x200:95426c0dc2aa921e"},
        {PatternLayer(-300, 150, 900, 200, {-1, 0, 1, 2}, 2, OffCanvasSample), 2, "-384,0 1284x350:39a49be86bbfb004"},
        {PatternLayer(-20, -30, 40, 60, {0, 1, 2, -1}, 2, clear), 2, "0,0 300x200:2932b0aceed87583"},
    };
    for (const TCase& c : cases) {
        const std::string where = std::to_string(c.layer.m_edges[1]) + "," + std::to_string(c.layer.m_edges[0]);
        ASSERT_TRUE(Import(Header(300, 200, 3, 3) + CPsdBytes().U32(0).U32(0).Get() +
                           LayerSection({c.layer}, c.compression) + RawMerged(300, 200, 3, 0)))
            << where;
        EXPECT_TRUE(m_options.m_valid) << where;
        ASSERT_EQ(1, m_doc.GetLayerCount()) << where;
        const CMangaLayer& layer = *m_doc.GetLayer(0);
        EXPECT_EQ(c.print, std::to_string(layer.GetOfsX()) + "," + std::to_string(layer.GetOfsY()) + " " +
                               PixelPrint(layer.m_image32))
            << where;
    }
}

// A small file whose layer is a pattern far larger than the document, which
// no tile of one value can hold, is refused once what it holds beyond the
// canvas passes the budget, and the message names the layer.
TEST_F(PsdImport, LayerOverTheMemoryBudgetIsRefusedByName)
{
    const int32_t side = 8192;
    std::vector<Bytef> row(static_cast<size_t>(side));
    for (size_t x = 0; x < row.size(); ++x)
        row[x] = static_cast<Bytef>(x);
    const std::string stripes = DeflatedRows(row, side);
    TLayerRecord layer{{0, 0, side, side}, {{0, stripes}, {1, stripes}, {2, stripes}}, "Stripes"};
    const std::string file =
        Header(64, 64, 3, 3) + CPsdBytes().U32(0).U32(0).Get() + LayerSection({layer}, 2) + RawMerged(64, 64, 3, 0);
    EXPECT_FALSE(Import(file));
    EXPECT_FALSE(m_options.m_valid);
    const std::string message = WStringToUtf8(m_options.m_refusal);
    EXPECT_EQ(0u, message.find("The layer \"Stripes\" of this PSD file would need more than ")) << message;
    EXPECT_NE(std::string::npos, message.find(" MB of memory for its pixels, so the file cannot be opened.")) << message;
}

// A file of more layers than a document holds is refused with its count and
// the most the program opens, not as an invalid file; 1024 layers open.
TEST_F(PsdImport, TooManyLayersAreNamedByCount)
{
    for (const int32_t count : {1024, 1025, -2000}) {
        std::string records;
        for (int32_t k = 0; k < std::abs(count); ++k)
            records += EmptyRecord("layer");
        m_options = TPsdImportOptions();
        const bool imported =
            Import(Header(4, 4, 3, 3) + CPsdBytes().U32(0).U32(0).Get() + LayerInfoSection(count, records) +
                   RawMerged(4, 4, 3, 0));
        const std::string message = WStringToUtf8(m_options.m_refusal);
        if (count == 1024) {
            EXPECT_TRUE(imported && m_options.m_valid) << message;
            EXPECT_EQ(1024, m_doc.GetLayerCount());
            continue;
        }
        EXPECT_FALSE(imported) << count;
        EXPECT_EQ("This PSD file has " + std::to_string(std::abs(count)) +
                      " layers and cannot be opened. PSD files of up to 1024 layers can be opened.",
                  message);
    }
}
