/*
 * Exports a small document as a flat CMYK PSD and checks the file byte by byte. The first test
 * runs without colour profiles and fixes the layout of the file. The second loads profiles into
 * the document's colour manager and compares the stored inks with that manager's own conversion,
 * then lets ImageMagick read them back. The last one makes the save fail and looks for leftovers.
 * The fixture provides a 10 x 10 document, so a plane is 100 bytes and the image data 400.
 */
#include "_manga/format/psd_export_cmyk.h"

#include "_manga/core/file.h"
#include "_manga/core/text_encoding.h"
#include "_manga/document/color_manager.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"
#include "_manga/layer/manga_layer.h"
#include "tests/support/file_bytes.h"
#include "tests/support/psd_read_back.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonObject>

#include <string>
#include <vector>

using namespace vask;

namespace {

const char kExportCmykProfile[] = "/usr/share/color/icc/ghostscript/default_cmyk.icc";
const char kExportRgbProfile[] = "/usr/share/color/icc/colord/sRGB.icc";

uint32_t BigEndian32(const std::string& bytes, size_t offset)
{
    uint32_t v = 0;
    // The cast to uint8_t matters where char is signed: a byte of 0x80 or more would otherwise
    // extend its sign over the bytes already gathered. The bytes 00 00 00 26 give 38. Four bytes
    // must exist from the offset on.
    for (size_t k = 0; k < 4; ++k)
        v = v << 8 | static_cast<uint8_t>(bytes[offset + k]);
    return v;
}

} // namespace

// Builds a fresh document for each test and removes the exported file afterwards.
class PsdExportCmyk : public ::testing::Test {
protected:
    PsdExportCmyk() : m_doc(nullptr, nullptr, nullptr, nullptr) { m_doc.Reset(10, 10, 4); }
    ~PsdExportCmyk() override { RemoveFile(m_path); }

    CMangaDoc m_doc;
    WString m_path = GetTempFolder() + u"psd_export_cmyk_test.psd";
};

TEST_F(PsdExportCmyk, PlainFileWithoutGuidesOrProfile)
{
    ASSERT_TRUE(ExportPsdFlat(m_path, m_doc, nullptr, nullptr, nullptr));
    const std::string bytes = GetFileBytes(m_path);
    // 26 + 4 + (4 + 38 resolution block) + 4 + 2 + 4 x 10 x 10.
    ASSERT_EQ(478u, bytes.size());
    EXPECT_EQ("8BPS", bytes.substr(0, 4));
    // The length is passed because the literal starts with a zero byte, which would otherwise end
    // the string at once.
    EXPECT_EQ(std::string("\0\x04", 2), bytes.substr(12, 2)); // channels
    EXPECT_EQ(std::string("\0\x08\0\x04", 4), bytes.substr(22, 4)); // depth, mode
    // The resource section's length follows the 26 header bytes and the 4 of the empty colour mode
    // section. Its 38 bytes run from 34 to 72, where the layer section's length begins; the
    // samples start at 78.
    EXPECT_EQ(38u, BigEndian32(bytes, 30));
    EXPECT_EQ("8BIM", bytes.substr(34, 4));
    EXPECT_EQ(std::string(6, '\0'), bytes.substr(72, 6)); // layer section, compression
    // Without a transform no ink: every sample 255.
    EXPECT_EQ(std::string(400, '\xFF'), bytes.substr(78));
}

TEST_F(PsdExportCmyk, InksAreTheTransformOfTheCompositeOverWhite)
{
    const std::string profile = GetFileBytes(Utf8ToWString(kExportCmykProfile));
    const std::string rgbProfile = GetFileBytes(Utf8ToWString(kExportRgbProfile));
    if (profile.empty() || rgbProfile.empty())
        GTEST_SKIP() << "colour profiles are missing";
    CColorManager* manager = m_doc.GetColorManager();
    ASSERT_NE(nullptr, manager);
    ASSERT_TRUE(manager->LoadCmykProfile(reinterpret_cast<const uint8_t*>(profile.data()), profile.size()));
    ASSERT_TRUE(manager->LoadRgbProfile(reinterpret_cast<const uint8_t*>(rgbProfile.data()), rgbProfile.size()));
    // The view can be used only after both profiles are loaded, the manager and the CMYK view are
    // switched on and the transforms are rebuilt, so CanCmykView is asked last.
    manager->SetEnabled(true);
    manager->SetCmykView(true);
    manager->ResetTransforms();
    if (!manager->CanCmykView())
        GTEST_SKIP() << "no CMYK view";
    CMangaLayer* layer = m_doc.GetLayer(0);
    layer->m_image32.SetPixel(3, 2, TPixel32{0xFFCC3311u});
    layer->UpdateAll();
    // The document shows a checkerboard behind its transparent pixels; the export must put white
    // there, not the pattern.
    ASSERT_TRUE(m_doc.IsCheckerBG());
    ASSERT_TRUE(ExportPsdFlat(m_path, m_doc, nullptr, nullptr, nullptr));

    // Two pixels, the painted colour and the white paper. Their transform fills eight 16-bit
    // values, four inks for the first and then four for the second.
    const uint8_t rgb[6] = {0xCC, 0x33, 0x11, 0xFF, 0xFF, 0xFF};
    std::vector<uint16_t> cmyk(8);
    ASSERT_TRUE(manager->RgbToCmyk(rgb, cmyk.data(), 2));
    const std::string bytes = GetFileBytes(m_path);
    ASSERT_GT(bytes.size(), 400u);
    // An embedded profile makes the length of the part before the samples vary, so the planes are
    // found from the end of the file.
    const size_t planes = bytes.size() - 400;
    for (size_t c = 0; c < 4; ++c) {
        // The file stores inks inverted and keeps the high byte of each 16-bit value. Planes
        // follow one another, so pixel (3, 2) is byte 23 of each 100.
        EXPECT_EQ(255 - (cmyk[c] >> 8), static_cast<uint8_t>(bytes[planes + c * 100 + 2 * 10 + 3])) << c;
        EXPECT_EQ(255 - (cmyk[4 + c] >> 8), static_cast<uint8_t>(bytes[planes + c * 100])) << c;
    }
    // The profile is embedded as resource 1039.
    EXPECT_NE(std::string::npos, bytes.find(std::string("8BIM\x04\x0F", 6)));

    // ImageMagick reads the inks back: the high bytes of the transform.
    const QJsonObject read = ReadPsdBack(m_path);
    ASSERT_FALSE(read.isEmpty());
    EXPECT_EQ(4, read["header"].toObject()["channels"].toInt());
    EXPECT_EQ(4, read["header"].toObject()["mode"].toInt());
    const QByteArray inks = QByteArray::fromHex(read["magick"].toString().toLatin1());
    ASSERT_EQ(400, inks.size());
    for (int c = 0; c < 4; ++c) {
        // This data is interleaved, four inks to a pixel, and no longer inverted: pixel 23 starts
        // at byte 92.
        EXPECT_EQ(cmyk[c] >> 8, static_cast<uint8_t>(inks[4 * (2 * 10 + 3) + c])) << c;
        EXPECT_EQ(cmyk[4 + c] >> 8, static_cast<uint8_t>(inks[c])) << c;
    }
}

TEST_F(PsdExportCmyk, FailedSaveLeavesNoTemporaryFile)
{
    EXPECT_FALSE(ExportPsdFlat(GetTempFolder() + u"psd_export_missing/x.psd", m_doc, nullptr, nullptr, nullptr));
    const WString folder = GetTempFolder() + u"psd_export_folder";
    ASSERT_TRUE(MakeFolder(folder));
    // The target is an existing folder, which a file cannot replace. The save has to fail, leave
    // the folder in place and clear away its temporary file.
    EXPECT_FALSE(ExportPsdFlat(folder, m_doc, nullptr, nullptr, nullptr));
    EXPECT_TRUE(FolderExists(folder));
    const QDir temp(QString::fromStdU16String(GetTempFolder()));
    EXPECT_TRUE(temp.entryList(QStringList() << "psd_export_folder*.tmp").isEmpty());
    RemoveFolder(folder);
}
