#include "_manga/format/psd_read.h"

#include "_manga/core/file.h"
#include "_manga/image/image.h"
#include "_manga/format/image_load.h"
#include "tests/support/file_bytes.h"
#include "tests/support/peak_memory.h"
#include "tests/support/psd_bytes.h"
#include "tests/support/psd_layers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace vask;

namespace {

// Header, empty colour data, resources and layer section.
std::string FlatFile(uint32_t w, uint32_t h, uint32_t channels, uint32_t mode, const std::string& merged,
                     const std::string& colourData = std::string())
{
    return Header(w, h, channels, mode) + CPsdBytes().Section(colourData).U32(0).U32(0).Get() + merged;
}

} // namespace

class PsdRead : public ::testing::Test {
protected:
    ~PsdRead() override { RemoveFile(m_path); }

    const WString& Put(const std::string& bytes)
    {
        EXPECT_TRUE(PutFileBytes(m_path, bytes));
        return m_path;
    }

    WString m_path = GetTempFolder() + u"psd_read_test.psd";
    CImage32 m_image;
    std::vector<std::string> m_messages;
};

TEST_F(PsdRead, RgbWithoutFourthChannelIsOpaqueAndTheFourthIsAlpha)
{
    const std::string planes = CPsdBytes().U16(0).Bytes("\x10\x20\x30\xFF").Get();
    ASSERT_TRUE(ReadPsdImage(Put(FlatFile(1, 1, 3, 3, planes.substr(0, 5))), m_image));
    EXPECT_EQ(0xFF102030u, m_image.GetPixel(0, 0).m_v);
    ASSERT_TRUE(ReadPsdImage(Put(FlatFile(1, 1, 4, 3, planes)), m_image));
    EXPECT_EQ(0xFF102030u, m_image.GetPixel(0, 0).m_v);
}

// The first extra channel is the merged image's transparency under a
// negative layer count, with a merged-transparency block, or when the
// resources name no alpha channels; only a file that names its alpha
// channels, under a count that is not negative and without such a block,
// keeps it as a saved selection over an opaque image.
TEST_F(PsdRead, FourthChannelIsTransparencyUnlessTheFileNamesItsAlphaChannels)
{
    const std::string merged = CPsdBytes().U16(0).Bytes(std::string("\x10\x20\x30\x00", 4)).Get();
    const std::string names = Resource(1006, CPsdBytes().U8(5).Text("Alpha").Get());
    const std::string unicodeNames = Resource(1045, CPsdBytes().U32(1).U16('A').Get());
    const auto block = [](const char* key) { return CPsdBytes().Text("8BIM").Text(key).U32(0).Get(); };
    struct TCase {
        int32_t count;
        std::string resources;
        std::string blocks;
        uint32_t expected;
    } cases[] = {
        {-1, "", "", 0u},
        {-2, names, "", 0u},
        {1, "", "", 0u},
        {2, "", "", 0u},
        {0, "", "", 0u},
        {1, names, "", 0xFF102030u},
        {1, unicodeNames, "", 0xFF102030u},
        {0, names, "", 0xFF102030u},
        {1, names, block("Mtrn"), 0u},
        {1, unicodeNames, block("Mt16"), 0u},
        {2, names, block("lnk2") + block("Mt32"), 0u},
        {1, names, block("lnk2"), 0xFF102030u},
    };
    for (const TCase& c : cases) {
        std::string records;
        for (int32_t k = 0; k < std::abs(c.count); ++k)
            records += EmptyRecord("fill");
        const std::string info = CPsdBytes().U16(static_cast<uint32_t>(c.count)).Bytes(records).Get();
        const std::string section = c.count == 0 && c.blocks.empty()
                                        ? CPsdBytes().U32(0).Get()
                                        : CPsdBytes().Section(CPsdBytes().Section(info).U32(0).Bytes(c.blocks).Get()).Get();
        const std::string file =
            Header(1, 1, 4, 3) + CPsdBytes().U32(0).Section(c.resources).Get() + section + merged;
        const std::string where = std::to_string(c.count) + " " + std::to_string(c.resources.size()) + " " +
                                  std::to_string(c.blocks.size());
        ASSERT_TRUE(ReadPsdImage(Put(file), m_image)) << where;
        EXPECT_EQ(c.expected, m_image.GetPixel(0, 0).m_v) << where;
    }
}

// Translucent merged colours were flattened over white: each colour becomes
// (stored - (255 - alpha)) * 255 / alpha within 0..255.
TEST_F(PsdRead, TranslucentColoursLoseTheWhiteMatte)
{
    struct TCase {
        uint8_t red, green, blue, alpha;
        uint32_t expected;
    } cases[] = {
        {0xBF, 0x7F, 0xFF, 0x80, 0x807F00FFu}, // 64 * 255 / 128, exactly the matte, white
        {0x10, 0xDF, 0xFF, 0x40, 0x40007FFFu}, // red below the matte gives 0
        {0x10, 0x20, 0x30, 0xFF, 0xFF102030u},
        {0xFF, 0xFF, 0xFF, 0x00, 0u},
    };
    for (const TCase& c : cases) {
        const std::string merged = CPsdBytes().U16(0).U8(c.red).U8(c.green).U8(c.blue).U8(c.alpha).Get();
        ASSERT_TRUE(ReadPsdImage(Put(FlatFile(1, 1, 4, 3, merged)), m_image));
        EXPECT_EQ(c.expected, m_image.GetPixel(0, 0).m_v) << std::hex << c.expected;
    }
}

TEST_F(PsdRead, BitmapOfWidthTenReadsTwoBytesARow)
{
    // Rows 0xC0 0xFF and 0x00 0x40: the last six bits of each row lie beyond the width.
    const std::string merged = CPsdBytes().U16(0).U8(0xC0).U8(0xFF).U8(0x00).U8(0x40).Get();
    ASSERT_TRUE(ReadPsdImage(Put(FlatFile(10, 2, 1, 0, merged)), m_image));
    ASSERT_EQ(10, m_image.m_width);
    std::string row0;
    std::string row1;
    for (int32_t x = 0; x < 10; ++x) {
        row0 += m_image.GetPixel(x, 0).m_v == 0xFF000000u ? '#' : '.';
        row1 += m_image.GetPixel(x, 1).m_v == 0xFF000000u ? '#' : '.';
    }
    EXPECT_EQ("##......##", row0);
    EXPECT_EQ(".........#", row1);
    std::vector<std::string> messages;
    EXPECT_TRUE(CheckPsdFile(m_path, messages));
    EXPECT_TRUE(messages.empty());
}

TEST_F(PsdRead, GreyIndexedAndPackBits)
{
    ASSERT_TRUE(ReadPsdImage(Put(FlatFile(2, 1, 1, 1, CPsdBytes().U16(0).U8(5).U8(250).Get())), m_image));
    EXPECT_EQ(0xFF050505u, m_image.GetPixel(0, 0).m_v);
    EXPECT_EQ(0xFFFAFAFAu, m_image.GetPixel(1, 0).m_v);

    std::string palette(768, '\0');
    palette[1] = '\x11';
    palette[256 + 1] = '\x22';
    palette[512 + 1] = '\x33';
    ASSERT_TRUE(ReadPsdImage(Put(FlatFile(1, 1, 1, 2, CPsdBytes().U16(0).U8(1).Get(), palette + "rest")), m_image));
    EXPECT_EQ(0xFF112233u, m_image.GetPixel(0, 0).m_v);

    // Grey and alpha, PackBits: each row one run of two bytes; the grey loses its white matte.
    const std::string packed = CPsdBytes().U16(1).U16(2).U16(2).U8(0xFF).U8(0xBF).U8(0xFF).U8(0x80).Get();
    ASSERT_TRUE(ReadPsdImage(Put(FlatFile(2, 1, 2, 1, packed)), m_image));
    EXPECT_EQ(0x807F7F7Fu, m_image.GetPixel(1, 0).m_v);
    EXPECT_TRUE(CheckPsdFile(m_path, m_messages));
}

TEST_F(PsdRead, RefusedFilesLeaveTheImageAlone)
{
    m_image.Resize(3, 3);
    for (uint32_t mode : {4u, 7u, 8u, 9u})
        EXPECT_FALSE(ReadPsdImage(Put(FlatFile(1, 1, 4, mode, RawMerged(1, 1, 4, 0))), m_image)) << mode;
    EXPECT_FALSE(ReadPsdImage(Put(FlatFile(0, 1, 3, 3, std::string())), m_image));
    EXPECT_FALSE(ReadPsdImage(Put(FlatFile(32761, 1, 3, 3, std::string())), m_image));
    EXPECT_FALSE(ReadPsdImage(Put("8BPS"), m_image));
    EXPECT_FALSE(ReadPsdImage(GetTempFolder() + u"psd_read_missing.psd", m_image));
    EXPECT_EQ(3, m_image.m_width);
}

// 16 and 32-bit samples, and data of a compression the readers do not decode
// (an unknown number, or prediction over 1-bit samples), are refused with the
// image untouched, and the check names the depth or the compression. The
// packed grey file is laid out right for 16 bits, each row two runs of half
// its bytes.
TEST_F(PsdRead, UndecodedSamplesAreRefusedByName)
{
    const std::string packedRow = CPsdBytes().U8(0xFF).U8(0x12).U8(0xFF).U8(0x34).Get();
    const auto depth = [](const char* bits) {
        return std::string("This PSD file uses ") + bits +
               " bits per channel and cannot be opened. 8-bit PSD files can be opened.";
    };
    const auto compression = [](const char* number) {
        return std::string("This PSD file stores its image data with compression ") + number +
               ", which cannot be read, so the file cannot be opened.";
    };
    const std::string sections = CPsdBytes().U32(0).U32(0).U32(0).Get();
    struct TCase {
        const char* what;
        std::string bytes;
        std::string message;
    } cases[] = {
        {"16-bit RGB", Header(2, 2, 3, 3, 16) + sections + RawMerged(2, 2, 6, 0x55), depth("16")},
        {"16-bit packed grey", Header(2, 2, 1, 1, 16) + sections + CPsdBytes().U16(1).U16(4).U16(4).Get() +
                                   packedRow + packedRow, depth("16")},
        {"32-bit grey", Header(2, 2, 1, 1, 32) + sections + RawMerged(2, 2, 4, 0x3F), depth("32")},
        {"RGB of compression 4", Header(2, 2, 3, 3) + sections + CPsdBytes().U16(4).Get() + std::string(12, '\0'),
         compression("4")},
        {"1-bit with prediction", Header(8, 2, 1, 0, 1) + sections + StoredMerged(1, 2, {0x55}, 3), compression("3")},
    };
    for (const TCase& c : cases) {
        m_image.Resize(3, 3);
        m_messages.clear();
        EXPECT_FALSE(ReadPsdImage(Put(c.bytes), m_image)) << c.what;
        EXPECT_EQ(3, m_image.m_width) << c.what;
        EXPECT_FALSE(CheckPsdFile(m_path, m_messages)) << c.what;
        EXPECT_EQ(std::vector<std::string>{c.message}, m_messages) << c.what;
    }
}

TEST_F(PsdRead, DamagedDataLeavesWhite)
{
    // A section length past the end, and a channel cut short.
    const std::string longSection = Header(2, 1, 3, 3) + CPsdBytes().U32(0).U32(1000).Get();
    ASSERT_TRUE(ReadPsdImage(Put(longSection), m_image));
    EXPECT_EQ(0xFFFFFFFFu, m_image.GetPixel(1, 0).m_v);
    ASSERT_TRUE(ReadPsdImage(Put(FlatFile(2, 1, 3, 3, RawMerged(2, 1, 3, 0).substr(0, 5))), m_image));
    EXPECT_EQ(0xFF00FFFFu, m_image.GetPixel(1, 0).m_v); // red read, green cut short
    // Row counts that do not fit the file.
    ASSERT_TRUE(ReadPsdImage(Put(FlatFile(2, 300, 65535, 3, CPsdBytes().U16(1).Get())), m_image));
    EXPECT_EQ(0xFFFFFFFFu, m_image.GetPixel(1, 299).m_v);
}

// A few bytes whose header claims the largest image are refused before an
// image of that size is made, however far their sections read.
TEST_F(PsdRead, HugeHeaderOverFewBytesIsRefused)
{
    if (!kPeakMemoryMeasurable)
        GTEST_SKIP() << "a sanitizer's own memory hides the work's";
    const std::string header = Header(30000, 30000, 3, 3);
    for (const std::string& file : {header, header + CPsdBytes().U32(0).U32(0).U32(0).U16(1).Get(),
                                    header + CPsdBytes().U32(0).U32(0).U32(1000).Get()}) {
        const WString& path = Put(file);
        const int64_t growth = ChildPeakGrowth([&path] {
            CImage32 image;
            return !ReadPsdImage(path, image);
        });
        EXPECT_GE(growth, 0) << file.size();
        EXPECT_LT(growth, 64 << 20) << file.size();
    }
}

TEST_F(PsdRead, CheckReportsSizeAndUnpackErrors)
{
    const std::string good = FlatFile(2, 2, 3, 3, RawMerged(2, 2, 3, 7));
    EXPECT_TRUE(CheckPsdFile(Put(good), m_messages));
    EXPECT_TRUE(m_messages.empty());

    EXPECT_FALSE(CheckPsdFile(Put(good + "x"), m_messages));
    EXPECT_EQ(std::vector<std::string>{"File size error"}, m_messages);

    m_messages.clear();
    EXPECT_FALSE(CheckPsdFile(Put(good.substr(0, good.size() - 1)), m_messages));
    EXPECT_EQ(std::vector<std::string>{"File size error"}, m_messages);

    // A PackBits channel whose run produces 3 bytes where 2 are due: the
    // file still ends where its data does.
    m_messages.clear();
    const std::string packed = CPsdBytes().U16(1).U16(2).U8(0xFE).U8(1).Get();
    EXPECT_TRUE(CheckPsdFile(Put(FlatFile(2, 1, 1, 1, packed)), m_messages));
    EXPECT_EQ(std::vector<std::string>{"Unpack RLE failed"}, m_messages);
    m_messages.clear();
    EXPECT_FALSE(CheckPsdFile(Put(FlatFile(2, 1, 1, 1, packed) + "xy"), m_messages));
    EXPECT_EQ((std::vector<std::string>{"Unpack RLE failed", "File size error"}), m_messages);

    m_messages.clear();
    EXPECT_FALSE(CheckPsdFile(GetTempFolder() + u"psd_read_missing.psd", m_messages));
    EXPECT_EQ(std::vector<std::string>{"open file failed"}, m_messages);
}

// A merged image stored as one zlib stream of every channel's rows, with or
// without prediction, decodes as the raw one; a stream that does not
// inflate to exactly the channels is reported.
TEST_F(PsdRead, ZippedMergedImageDecodes)
{
    for (const uint32_t compression : {2u, 3u}) {
        const std::string merged = StoredMerged(3, 2, {32, 64, 96}, compression);
        m_messages.clear();
        ASSERT_TRUE(ReadPsdImage(Put(FlatFile(3, 2, 3, 3, merged)), m_image)) << compression;
        EXPECT_EQ(0xFF204060u, m_image.GetPixel(0, 0).m_v) << compression;
        EXPECT_EQ(0xFF204060u, m_image.GetPixel(2, 1).m_v) << compression;
        EXPECT_TRUE(CheckPsdFile(m_path, m_messages)) << compression;
        EXPECT_TRUE(m_messages.empty()) << compression;
    }
    const std::string whole = StoredMerged(3, 2, {32, 64, 96}, 2);
    const std::vector<std::string> unpackFailed = {"Unpack zip failed", "File size error"};
    for (const std::string& merged : {StoredMerged(3, 2, {32, 64}, 2), StoredMerged(3, 2, {32, 64, 96, 1}, 2),
                                      whole.substr(0, whole.size() - 3)}) {
        m_messages.clear();
        EXPECT_FALSE(CheckPsdFile(Put(FlatFile(3, 2, 3, 3, merged)), m_messages)) << merged.size();
        EXPECT_EQ(unpackFailed, m_messages) << merged.size();
    }
}

TEST_F(PsdRead, FixturesReadAndCheck)
{
    for (const char* name : {"hand_bitmap_flat.psd", "hand_grey_flat.psd", "hand_indexed_flat.psd",
                             "im_rgb_layers.psd", "im_rgb_raw.psd", "im_grey.psd"}) {
        m_messages.clear();
        EXPECT_TRUE(ReadPsdImage(FixturePath(name), m_image)) << name;
        EXPECT_TRUE(CheckPsdFile(FixturePath(name), m_messages)) << name;
        EXPECT_TRUE(m_messages.empty()) << name;
    }
}

TEST_F(PsdRead, ImageLoaderReadsPsdByExtension)
{
    int32_t dpi = 0;
    int32_t depth = 0;
    ASSERT_TRUE(LoadImageByExt(m_image, Put(FlatFile(1, 1, 3, 3, RawMerged(1, 1, 3, 0x44))), u".psd", dpi, depth));
    EXPECT_EQ(0xFF444444u, m_image.GetPixel(0, 0).m_v);
}
