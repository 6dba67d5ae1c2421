/*
 * Checks the icon writer and the palette readers and writers by comparing exact bytes on disk and
 * by loading files back. The fixtures' constructors pick a temporary path named after the running
 * test, and their shared base removes that file when the test ends. Saved icons are also read by
 * an outside script that returns their pixels. Swatch palettes are big-endian binary and XML
 * palettes are text, and the two loaders treat entries already in the palette differently.
 */
#include "_manga/format/ico_writer.h"
#include "_manga/format/palette_file.h"

#include "_manga/core/file.h"
#include "_manga/core/file_path.h"
#include "_manga/core/text_encoding.h"
#include "_manga/image/image.h"
#include "tests/support/apng_read_back.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scoped_env.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <string>

using namespace vask;

namespace {

// The destructor removes only the file m_path names, so a derived fixture must set m_path in its
// constructor.
class FormatFile : public ::testing::Test {
protected:
    ~FormatFile() override { RemoveFile(m_path); }

    WString Named(const char16_t* suffix) const
    {
        return GetTempFolder() + u"ico_palette_test_" +
               Utf8ToWString(::testing::UnitTest::GetInstance()->current_test_info()->name()) + suffix;
    }

    WString m_path;
};

class IcoWriter : public FormatFile {
protected:
    IcoWriter() { m_path = Named(u".ico"); }
};

class PaletteFile : public FormatFile {
protected:
    PaletteFile() { m_path = Named(u".aco"); }
};

// Lowest byte first; at + 3 must lie inside bytes. Each char passes through uint8_t because a
// signed char such as 0x89 would spread its sign over the higher bytes.
uint32_t Little32(const std::string& bytes, size_t at)
{
    return static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8 |
           static_cast<uint8_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3])) << 24;
}

// High byte first, the order of the swatch file: 10000 is 0x2710 and gives 0x27, 0x10.
std::string Word(uint16_t v)
{
    return std::string{static_cast<char>(v >> 8), static_cast<char>(v)};
}

// The files made beside the icon at path.
size_t CountIconTemporaries(const WString& path)
{
    return QDir(ToQString(GetFileFolder(path))).entryList({ToQString(GetFileName(path)) + ".*"}, QDir::Files).size();
}

TEST_F(IcoWriter, IconsHoldTheirPngAtOffset22AndCheckersReadThem)
{
    // 256 is the largest side accepted and does not fit a byte: the size bytes checked below hold
    // 256 & 0xFF = 0, while 16 is stored unchanged.
    for (int32_t side : {256, 16}) {
        SCOPED_TRACE(side);
        CImage32 image;
        image.Resize(side, side);
        // Alpha wraps at 256; pixel (1, 2) is 0x09010240. Pixel (0, 0) has alpha 0 and blue 0x40,
        // so colour under full transparency must survive too.
        for (int32_t y = 0; y < side; ++y)
            for (int32_t x = 0; x < side; ++x)
                image.SetPixel(x, y, TPixel32{static_cast<uint32_t>(x * 7 + y) << 24 |
                                              static_cast<uint32_t>(x << 16 | y << 8 | 0x40)});
        ASSERT_TRUE(SaveIco(m_path, image));
        EXPECT_EQ(CountIconTemporaries(m_path), 0u);
        const std::string bytes = GetFileBytes(m_path);
        ASSERT_GT(bytes.size(), 22u);
        EXPECT_EQ(bytes.substr(0, 6), std::string("\0\0\x01\0\x01\0", 6));
        EXPECT_EQ(static_cast<uint8_t>(bytes[6]), side & 0xFF);
        EXPECT_EQ(static_cast<uint8_t>(bytes[7]), side & 0xFF);
        EXPECT_EQ(bytes.substr(8, 6), std::string("\0\0\x01\0\x20\0", 6));
        // The header takes 6 bytes and its one entry 16, so the PNG starts at 22 and fills the
        // rest.
        EXPECT_EQ(Little32(bytes, 14), bytes.size() - 22);
        EXPECT_EQ(Little32(bytes, 18), 22u);
        EXPECT_EQ(bytes.substr(22, 8), std::string("\x89PNG\r\n\x1a\n", 8));
        const QJsonObject back = ReadScriptJson("tests/_manga/format/image_fixtures/read_image.py", m_path);
        EXPECT_TRUE(back["checker_ok"].toBool()) << back["checker"].toString().toStdString();
        EXPECT_NE(back["checker"].toString().indexOf(QString("--width=%1").arg(side)), -1);
        EXPECT_EQ(back["frames"].toArray()[0].toString(), ImageRgbaHex(image));
    }
}

TEST_F(IcoWriter, LargerImagesAndUnwritableTargetsWriteNothing)
{
    CImage32 image;
    image.Resize(257, 10);
    EXPECT_FALSE(SaveIco(m_path, image));
    EXPECT_FALSE(FileExists(m_path));
    image.Resize(8, 8);
    EXPECT_FALSE(SaveIco(u"/nonexistent-folder/x.ico", image));
}

// An icon is saved with no temporary folder to be had, from a current
// folder that is gone.
TEST_F(IcoWriter, IconsNeedNoTemporaryFolder)
{
    const QString current = QDir::currentPath();
    const QString gone = QDir::temp().filePath("ico_palette_test_gone");
    ASSERT_TRUE(QDir().mkpath(gone));
    ASSERT_TRUE(QDir::setCurrent(gone));
    ASSERT_TRUE(QDir().rmdir(gone));
    CImage32 image;
    image.Resize(8, 8);
    // Made before TMPDIR changes, since QTemporaryDir itself looks for the temporary folder.
    const QTemporaryDir folder;
    const WString path = FromQString(folder.filePath("x.ico"));
    const std::string blocked = WStringToUtf8(m_path);
    // A regular file stands where both variables will point, so nothing can be created beneath it.
    // m_path was worked out in the constructor and is not affected by the change.
    ASSERT_TRUE(PutFileBytes(m_path, "in place of the temporary folders"));
    const CScopedEnv noTemporaryFolder("TMPDIR", blocked);
    const CScopedEnv noCacheFolder("XDG_CACHE_HOME", blocked);
    ASSERT_TRUE(GetTempFolder().empty());
    EXPECT_TRUE(SaveIco(path, image));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"x.ico"}));
    ASSERT_TRUE(QDir::setCurrent(current));
}

TEST_F(PaletteFile, SwatchesRoundTripTheirColours)
{
    TPalette palette;
    for (uint32_t v : {0xFF000000u, 0x80FFFFFFu, 0xFF123456u, 0x00FE01C0u})
        palette.push_back({TPixel32{v}, u"name"});
    ASSERT_TRUE(SavePalette(m_path, palette));
    const std::string bytes = GetFileBytes(m_path);
    ASSERT_EQ(bytes.size(), 4u + 4 * 10);
    EXPECT_EQ(bytes.substr(0, 4), Word(1) + Word(4));
    // The second record, at 4 + 10. A channel byte widens to a word, 0xFF to 0xFFFF, and the alpha
    // 0x80 is not stored.
    EXPECT_EQ(bytes.substr(14, 10), Word(0) + Word(0xFFFF) + Word(0xFFFF) + Word(0xFFFF) + Word(0));
    // LoadPalette appends, so this entry must stay first.
    TPalette loaded{{TPixel32{0xFF010203u}, u"kept"}};
    ASSERT_TRUE(LoadPalette(m_path, loaded));
    ASSERT_EQ(loaded.size(), 5u);
    EXPECT_EQ(loaded[0].m_name, u"kept");
    for (size_t i = 0; i < 4; ++i) {
        // Loaded colours are opaque: 0x00FE01C0 comes back as 0xFFFE01C0.
        EXPECT_EQ(loaded[i + 1].m_color.m_v, palette[i].m_color.m_v | 0xFF000000u);
        EXPECT_EQ(loaded[i + 1].m_name, u"NONAME");
    }
}

TEST_F(PaletteFile, GreyRecordsOtherSpacesVersionsAndShortFiles)
{
    // Grey counts ink from 0 to 10000: 0 loads as white, 10000 as black, and 5000 as 127.5 cut
    // down to 0x7F.
    const std::string grey = Word(8) + Word(0) + Word(0) + Word(0) + Word(0) + Word(8) + Word(10000) + Word(0) +
                             Word(0) + Word(0) + Word(8) + Word(5000) + Word(0) + Word(0) + Word(0);
    // A record in this colour space is skipped without failing the load, so four records give
    // three colours.
    const std::string lab = Word(7) + Word(1) + Word(2) + Word(3) + Word(0);
    const struct {
        const char* name;
        std::string bytes;
        bool ok;
        // Colours read before a failure stay in the palette: 15 bytes hold one whole record and
        // half of the next, so that load fails with one white entry.
        std::vector<uint32_t> colours;
    } cases[] = {
        {"grey", Word(1) + Word(4) + grey + lab, true, {0xFFFFFFFFu, 0xFF000000u, 0xFF7F7F7Fu}},
        {"count 0", Word(1) + Word(0), true, {}},
        {"version 2", Word(2) + Word(1) + grey, false, {}},
        {"shorter than its count", Word(1) + Word(3) + grey.substr(0, 15), false, {0xFFFFFFFFu}},
        {"count past the end", Word(1) + Word(65535), false, {}},
        {"no header", Word(1), false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(PutFileBytes(m_path, c.bytes));
        TPalette palette;
        EXPECT_EQ(LoadPalette(m_path, palette), c.ok);
        ASSERT_EQ(palette.size(), c.colours.size());
        for (size_t i = 0; i < palette.size(); ++i)
            EXPECT_EQ(palette[i].m_color.m_v, c.colours[i]) << i;
    }
    TPalette palette;
    EXPECT_FALSE(LoadPalette(u"/nonexistent-folder/x.aco", palette));
    EXPECT_FALSE(SavePalette(u"/nonexistent-folder/x.aco", palette));
    // The count is a 16-bit word, so 65535 entries are the most a file can state.
    palette.resize(65536);
    EXPECT_FALSE(SavePalette(m_path, palette));
}

TEST_F(PaletteFile, XmlPalettesRoundTripAndReadValuesModulo256)
{
    const TPalette palette = {{TPixel32{0xFF102030u}, u"Ink \u00e9"}, {TPixel32{0x00FFFFFFu}, u""}};
    ASSERT_TRUE(SavePaletteXml(m_path, palette));
    const std::string text = GetFileBytes(m_path);
    EXPECT_EQ(text.substr(0, 38), "<?xml version=\"1.0\" encoding=\"UTF-8\" ?");
    EXPECT_NE(text.find("<Color r=\"16\" g=\"32\" b=\"48\" name=\"Ink \xC3\xA9\" />"), std::string::npos) << text;
    // Unlike LoadPalette, the XML loader replaces the entries it finds.
    TPalette loaded{{TPixel32{1}, u"dropped"}};
    ASSERT_TRUE(LoadPaletteXml(m_path, loaded));
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0].m_color.m_v, 0xFF102030u);
    EXPECT_EQ(loaded[0].m_name, u"Ink \u00e9");
    EXPECT_EQ(loaded[1].m_color.m_v, 0xFFFFFFFFu);

    const struct {
        const char* name;
        std::string text;
        bool ok;
        size_t count;
        // For r=300, 300 - 256 = 44 (0x2C) remains; the unreadable g counts as 0 and b=-1 becomes
        // 0xFF. A value of 1 is the old entry, which stays both when the root is another element,
        // though the load succeeds, and when the text cannot be parsed.
        uint32_t first;
    } cases[] = {
        {"r 300", "<Palette><Color r=\"300\" g=\"x\" b=\"-1\"/></Palette>", true, 1, 0xFF2C00FFu},
        {"no Palette", "<Other/>", true, 1, 1},
        {"unparsable", "<Palette><Color", false, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(PutFileBytes(m_path, c.text));
        TPalette xml{{TPixel32{1}, u"old"}};
        EXPECT_EQ(LoadPaletteXml(m_path, xml), c.ok);
        ASSERT_EQ(xml.size(), c.count);
        EXPECT_EQ(xml[0].m_color.m_v, c.first);
        if (c.first == 0xFF2C00FFu) {
            EXPECT_EQ(xml[0].m_name, u"");
        }
    }
    EXPECT_FALSE(SavePaletteXml(u"/nonexistent-folder/x.xml", palette));
}

} // namespace
