// PSD files that ImageMagick's convert writes, read by the layered import and
// the flat reader.
#include "_manga/format/psd_import.h"
#include "_manga/format/psd_read.h"

#include "_manga/document/manga_doc.h"
#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"
#include "_manga/layer/manga_layer.h"
#include "tests/support/psd_bytes.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vask;

namespace {

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;

// Compression names as convert takes them; without one it keeps the
// sources' own, zip for PNG files.
const char* const kCompressions[] = {"", "none", "rle", "zip"};

} // namespace

class PsdFromConvert : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("convert")).isEmpty())
            GTEST_SKIP() << "convert is not installed";
        ASSERT_TRUE(m_folder.isValid());
        // a: left half red, right half transparent; b: top half blue.
        ASSERT_TRUE(Convert({"-size", "64x48", "xc:none", "-fill", "red", "-draw", "rectangle 0,0 31,47",
                             "PNG32:" + Path("a.png")}));
        ASSERT_TRUE(Convert({"-size", "64x48", "xc:none", "-fill", "blue", "-draw", "rectangle 0,0 63,23",
                             "PNG32:" + Path("b.png")}));
    }

    QString Path(const char* name) const { return m_folder.filePath(QLatin1String(name)); }

    static bool Convert(const QStringList& arguments)
    {
        return QProcess::execute(QStringLiteral("convert"), arguments) == 0;
    }

    // The file convert writes from the sources (the first one is the merged
    // image, every one after it a layer) with the compression.
    WString Write(const QStringList& sources, const char* compression)
    {
        QStringList arguments;
        for (const QString& source : sources)
            arguments << Path(source.toLatin1().constData());
        const QString target = Path("out.psd");
        arguments << "-depth" << "8";
        if (*compression != '\0')
            arguments << "-compress" << compression;
        arguments << target;
        EXPECT_TRUE(Convert(arguments));
        return ToWString(target);
    }

    // The layered import of the file, which must run to the file's end.
    bool ImportsValid(const WString& path, CMangaDoc& doc)
    {
        TPsdImportOptions options;
        return ImportPsd(path, doc, options, nullptr) && options.m_valid;
    }

    QTemporaryDir m_folder;
    CMangaDoc m_doc{nullptr, nullptr, nullptr, nullptr};
};

TEST_F(PsdFromConvert, LayeredFilesImportWithTheirLayersAndTransparency)
{
    for (const char* compression : kCompressions) {
        ASSERT_TRUE(ImportsValid(Write({"a.png", "a.png", "b.png"}, compression), m_doc)) << compression;
        ASSERT_EQ(2, m_doc.GetLayerCount()) << compression;
        const CImageTile32& bottom = m_doc.GetLayer(0)->m_image32;
        const CImageTile32& top = m_doc.GetLayer(1)->m_image32;
        EXPECT_EQ(kRed, bottom.GetPixel(10, 40).m_v) << compression;
        EXPECT_EQ(0u, bottom.GetPixel(50, 40).m_v >> 24) << compression;
        EXPECT_EQ(kBlue, top.GetPixel(50, 10).m_v) << compression;
        EXPECT_EQ(0u, top.GetPixel(50, 40).m_v >> 24) << compression;
    }
}

TEST_F(PsdFromConvert, FlatFilesReadAsTheirMergedImage)
{
    for (const char* compression : kCompressions) {
        const WString path = Write({"a.png"}, compression);
        CImage32 image;
        ASSERT_TRUE(ReadPsdImage(path, image)) << compression;
        ASSERT_EQ(64, image.m_width);
        EXPECT_EQ(kRed, image.GetPixel(10, 40).m_v) << compression;
        EXPECT_EQ(0u, image.GetPixel(50, 40).m_v >> 24) << compression;
        ASSERT_TRUE(ImportsValid(path, m_doc)) << compression;
        ASSERT_EQ(1, m_doc.GetLayerCount()) << compression;
        EXPECT_EQ(kRed, m_doc.GetLayer(0)->m_image32.GetPixel(10, 40).m_v) << compression;
    }
}

// A source of one colour makes an Indexed file, whose layers hold indexes
// into the file's palette. (Convert writes the first source's palette only,
// so every layer here comes from the same source.)
TEST_F(PsdFromConvert, IndexedLayersTakeTheirPaletteColours)
{
    ASSERT_TRUE(Convert({"-size", "64x48", "xc:red", Path("red.png")}));
    for (const char* compression : kCompressions) {
        ASSERT_TRUE(ImportsValid(Write({"red.png", "red.png", "red.png"}, compression), m_doc)) << compression;
        ASSERT_EQ(2, m_doc.GetLayerCount()) << compression;
        for (int32_t index = 0; index < 2; ++index)
            EXPECT_EQ(kRed, m_doc.GetLayer(index)->m_image32.GetPixel(30, 20).m_v) << compression;
    }
}
