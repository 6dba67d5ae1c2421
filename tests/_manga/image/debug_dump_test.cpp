/*
 * Checks the BMP writers and the numbered debug dumps by reading the files back, both byte by byte
 * and through QImage. The small readers at the top decode little-endian fields and find a pixel in
 * the bottom-up data; the fixture points the dump folder at a temporary directory and switches
 * dumping on for one test. Tests of the writers choose their own file name, while tests of the
 * dumps look for the file that the counter named. Tiled, deep and dirty-region inputs are checked
 * through the flat 1, 8 or 32-bit file they end up as.
 */
#include "_manga/image/debug_dump.h"

#include "_manga/core/dirty_region.h"
#include "_manga/core/maths.h"
#include "_manga/core/text_encoding.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace vask;

// A file that cannot be opened gives an empty vector. The readers below use at(), so they then
// throw instead of reading past the end.
std::vector<uint8_t> ReadBytes(const WString& path)
{
    std::ifstream in(WStringToUtf8(path), std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

uint32_t Le16(const std::vector<uint8_t>& b, size_t at)
{
    return b.at(at) | b.at(at + 1) << 8;
}

// Le16 returns an unsigned value, so shifting the upper half by 16 cannot run into a sign bit.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at)
{
    return Le16(b, at) | Le16(b, at + 2) << 16;
}

// The stored pixel (x, y) of a bottom-up 32-bit BMP.
uint32_t BmpPixel32(const std::vector<uint8_t>& b, int x, int y)
{
    // Width, height and data offset are taken from the file's own header. Rows of 4-byte pixels
    // need no padding, so the index is plain: in a 3 x 2 file pixel (0, 0) is entry (2 - 1 - 0) x
    // 3 = 3, which is 12 bytes after the data offset.
    const int w = static_cast<int>(Le32(b, 18));
    const int h = static_cast<int>(Le32(b, 22));
    return Le32(b, Le32(b, 10) + static_cast<size_t>((h - 1 - y) * w + x) * 4);
}

// ParseHeader fills this by position, so the order of the fields must match its return list.
struct TBmpHeader {
    uint32_t fileSize, offset, width, height, planes, bits, compression, imageSize, dpmX, dpmY, colours, important;
};

// Reads the 14-byte file header and the 40-byte info header behind it. Planes and bits are the two
// 16-bit fields, at 26 and 28.
TBmpHeader ParseHeader(const std::vector<uint8_t>& b)
{
    EXPECT_EQ(b.at(0), 'B');
    EXPECT_EQ(b.at(1), 'M');
    EXPECT_EQ(Le32(b, 6), 0u); // reserved fields
    // The info header states its own length. 40 bytes put its end, and the start of a palette if
    // there is one, at 14 + 40 = 54.
    EXPECT_EQ(Le32(b, 14), 40u);
    return {Le32(b, 2),  Le32(b, 10), Le32(b, 18), Le32(b, 22), Le16(b, 26), Le16(b, 28),
            Le32(b, 30), Le32(b, 34), Le32(b, 38), Le32(b, 42), Le32(b, 46), Le32(b, 50)};
}

// The dump switch and folder are set through free functions and outlive a test, so the fixture
// sets both before a test and clears both after it.
class DebugDumpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The slash is needed because the tests, like the dump paths they check, put the file name
        // directly behind the folder.
        m_folder = FromQString(m_dir.path()) + u"/";
        SetDebugFolder(m_folder);
        SetDebugDump(true);
    }
    void TearDown() override
    {
        SetDebugDump(false);
        SetDebugFolder(WString());
    }

    // Sorted by name, which is also the order of writing as long as the numbers have the same
    // count of digits.
    QStringList DumpFiles() const { return QDir(m_dir.path()).entryList({"*.bmp"}, QDir::Files, QDir::Name); }
    // The only dump file written so far.
    std::vector<uint8_t> OnlyDump() const
    {
        const QStringList files = DumpFiles();
        // An EXPECT, because an ASSERT cannot be used in a function that returns a value. The
        // empty vector below keeps front() from being called on an empty list.
        EXPECT_EQ(files.size(), 1);
        return files.isEmpty() ? std::vector<uint8_t>() : ReadBytes(m_folder + FromQString(files.front()));
    }

    QTemporaryDir m_dir;
    WString m_folder;
};

// The dump counter is process-wide and only ever grows (from zero): the
// names go on from where it stands, in four digits at least.
TEST_F(DebugDumpTest, NamesCountOnAndOnlyWhileDumpsAreOn)
{
    CImage8 image(2, 2);
    image.Fill(TPixel8{0});
    // Asking for a path uses up a number without writing a file. This tells the test where the
    // counter stands, whichever tests ran before it.
    const WString taken = MakeDebugDumpPath(WString());
    ASSERT_EQ(taken.substr(0, m_folder.size()), m_folder);
    // std::stoi stops at the first character that is not a digit, so "0007.bmp" gives 7 and the
    // next dump is expected to be number 8.
    const int first = std::stoi(WStringToUtf8(taken.substr(m_folder.size()))) + 1;
    const auto name = [](int number, const char* suffix) {
        char digits[16];
        std::snprintf(digits, sizeof(digits), "%04d", number);
        return Utf8ToWString(std::string(digits) + suffix + ".bmp");
    };

    SetDebugDump(false);
    // Neither this call nor the one without a folder may write a file or take a number; the dump
    // after them is still expected to be called first.
    DumpImage8(image, u"off");
    SetDebugDump(true);
    SetDebugFolder(WString());
    EXPECT_FALSE(IsDebugOutput());
    DumpImage8(image, u"nofolder");
    SetDebugFolder(m_folder);
    EXPECT_TRUE(IsDebugOutput());
    EXPECT_TRUE(DumpFiles().isEmpty());

    DumpImage8(image, u"img");
    EXPECT_TRUE(QFile::exists(ToQString(m_folder + name(first, "_img")))) << DumpFiles().join(' ').toStdString();
    for (int i = 0; i < 10; ++i)
        DumpImage8(image);
    // The ten unnamed dumps take first + 1 to first + 10 and carry no underscore. With the named
    // one that makes 11 files.
    EXPECT_TRUE(QFile::exists(ToQString(m_folder + name(first + 10, ""))));
    EXPECT_EQ(DumpFiles().size(), 11);

    // Moves the counter on to a number that fills its four digits. If first is 1, the loop takes
    // 12 to 1233 and the next path is 1234; if the counter is already past that, the loop does
    // nothing and next is first + 11.
    for (int n = first + 11; n < 1234; ++n)
        MakeDebugDumpPath(WString());
    const int next = std::max(first + 11, 1234);
    EXPECT_EQ(MakeDebugDumpPath(WString()), m_folder + name(next, ""));
    EXPECT_EQ(MakeDebugDumpPath(u"cd"), m_folder + name(next + 1, "_cd"));
}

TEST_F(DebugDumpTest, OneBitBmpLayoutAndReadBack)
{
    CImage1 image(10, 2);
    // In memory the lowest bit is the leftmost pixel and 1 means ink.
    image.GetRow(0)[0] = 0x01; // pixel 0 inked
    image.GetRow(0)[1] = 0x02; // pixel 9 inked
    image.GetRow(1)[0] = 0x00;
    image.GetRow(1)[1] = 0x00;
    const WString path = m_folder + u"one.bmp";
    ASSERT_TRUE(SaveBmp1(image, path, 600, nullptr));

    const std::vector<uint8_t> b = ReadBytes(path);
    // 62 is 14 + 40 + two palette entries of 4 bytes. 10 pixels need 2 bytes, padded to 4 a row.
    ASSERT_EQ(b.size(), 70u); // 62 + 2 rows x 4 bytes
    const TBmpHeader h = ParseHeader(b);
    EXPECT_EQ(h.fileSize, 70u);
    EXPECT_EQ(h.offset, 62u);
    EXPECT_EQ(h.width, 10u);
    EXPECT_EQ(h.height, 2u);
    EXPECT_EQ(h.planes, 1u);
    EXPECT_EQ(h.bits, 1u);
    EXPECT_EQ(h.compression, 0u);
    EXPECT_EQ(h.imageSize, 0u);
    EXPECT_EQ(h.dpmX, static_cast<uint32_t>(DpiToDpm(600)));
    EXPECT_EQ(h.dpmY, static_cast<uint32_t>(DpiToDpm(600)));
    EXPECT_EQ(h.colours, 2u);
    EXPECT_EQ(h.important, 2u);
    EXPECT_EQ(Le32(b, 54), 0x00000000u); // black
    EXPECT_EQ(Le32(b, 58), 0x00FFFFFFu); // white
    // Bottom-up: image row 0 is the second file row; padding bytes are zero.
    EXPECT_EQ(b[66], 0x7F);
    EXPECT_EQ(b[67], 0xBF);
    EXPECT_EQ(b[68], 0x00);
    EXPECT_EQ(b[69], 0x00);
    EXPECT_EQ(b[62], 0xFF);

    const QImage q(QString::fromStdString(WStringToUtf8(path)));
    ASSERT_EQ(q.size(), QSize(10, 2));
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 10; ++x) {
            const bool ink = y == 0 && (x == 0 || x == 9);
            EXPECT_EQ(q.pixel(x, y), ink ? 0xFF000000u : 0xFFFFFFFFu) << x << "," << y;
        }
    }
}

// Ink amounts are stored inverted as grey levels: 255 becomes 0 and 100 becomes 155. The palette
// itself is a straight ramp, so its entry 100 is the grey 0x64.
TEST_F(DebugDumpTest, EightBitBmpLayoutAndReadBack)
{
    CImage8 image(3, 1);
    image.SetPixel(0, 0, TPixel8{255});
    image.SetPixel(1, 0, TPixel8{0});
    image.SetPixel(2, 0, TPixel8{100});
    const WString path = m_folder + u"grey.bmp";
    ASSERT_TRUE(SaveBmp8(image, path, 300, nullptr));

    const std::vector<uint8_t> b = ReadBytes(path);
    // 14 + 40 + 256 x 4 = 1078 bytes come before the pixels, and the row of 3 is padded to 4.
    ASSERT_EQ(b.size(), 1082u);
    const TBmpHeader h = ParseHeader(b);
    EXPECT_EQ(h.fileSize, 1082u);
    EXPECT_EQ(h.offset, 1078u);
    EXPECT_EQ(h.bits, 8u);
    EXPECT_EQ(h.imageSize, 4u);
    // 300 dots per inch / 0.0254 = 11811.02 dots per metre.
    EXPECT_EQ(h.dpmX, 11811u);
    EXPECT_EQ(h.colours, 256u);
    EXPECT_EQ(h.important, 256u);
    EXPECT_EQ(Le32(b, 54 + 4 * 100), 0x00646464u);
    EXPECT_EQ(Le32(b, 1078), 0x009BFF00u); // 0, 255, 155 and a zero pad byte

    const QImage q(QString::fromStdString(WStringToUtf8(path)));
    ASSERT_EQ(q.size(), QSize(3, 1));
    EXPECT_EQ(qGray(q.pixel(0, 0)), 0);
    EXPECT_EQ(qGray(q.pixel(1, 0)), 255);
    EXPECT_EQ(qGray(q.pixel(2, 0)), 155);
}

TEST_F(DebugDumpTest, ThirtyTwoBitBmpKeepsStoredBytes)
{
    CImage32 image(3, 2);
    const uint32_t colours[6] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFF123456u, 0x80ABCDEFu, 0x00000000u};
    for (int i = 0; i < 6; ++i)
        image.SetPixel(i % 3, i / 3, TPixel32{colours[i]});
    const WString path = m_folder + u"rgb.bmp";
    ASSERT_TRUE(SaveBmp32(image, path, 600, nullptr));

    const std::vector<uint8_t> b = ReadBytes(path);
    ASSERT_EQ(b.size(), 54u + 24u);
    const TBmpHeader h = ParseHeader(b);
    EXPECT_EQ(h.fileSize, 78u);
    EXPECT_EQ(h.offset, 54u);
    EXPECT_EQ(h.bits, 32u);
    EXPECT_EQ(h.imageSize, 24u);
    EXPECT_EQ(h.colours, 0u);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(BmpPixel32(b, i % 3, i / 3), colours[i]) << i;

    // QImage is compared on the colour bits of the four opaque pixels only; the raw bytes above
    // already cover alpha.
    const QImage q(QString::fromStdString(WStringToUtf8(path)));
    ASSERT_EQ(q.size(), QSize(3, 2));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(q.pixel(i % 3, i / 3) & 0xFFFFFFu, colours[i] & 0xFFFFFFu) << i;
}

TEST_F(DebugDumpTest, WritersFailWhenTheFileCannotBeCreated)
{
    // The subfolder does not exist, and the writers must report this rather than create it.
    const WString path = m_folder + u"missing/x.bmp";
    EXPECT_FALSE(SaveBmp1(CImage1(4, 4), path, 600, nullptr));
    EXPECT_FALSE(SaveBmp8(CImage8(4, 4), path, 600, nullptr));
    EXPECT_FALSE(SaveBmp32(CImage32(4, 4), path, 600, nullptr));
    EXPECT_FALSE(SaveTileBmp8(CImageTile8(4, 4), path, 600, nullptr));
}

// A tiled image with a present tile and an absent one of a non-zero fill is
// written exactly like the flat image of the same pixels, and writing it
// counts no edits on its tiles.
TEST_F(DebugDumpTest, TiledWritersMatchFlatOnesAndLeaveEditCounts)
{
    // Fill sets the colour that absent tiles stand for, and setting one pixel afterwards makes its
    // tile present. At 130 pixels wide the image also has a tile that stays absent.
    CImageTile8 tiled8(130, 3);
    tiled8.Fill(TPixel8{40});
    tiled8.SetPixel(5, 1, TPixel8{200});
    CImage8 flat8(130, 3);
    flat8.Fill(TPixel8{40});
    flat8.SetPixel(5, 1, TPixel8{200});

    CImageTile1 tiled1(136, 3);
    tiled1.Fill(TPixel1{1});
    tiled1.SetPixel(3, 1, TPixel1{0});
    CImage1 flat1(136, 3);
    // 136 pixels are exactly 17 bytes a row, so no unused bits at the row's end can differ between
    // the two files.
    for (int y = 0; y < 3; ++y)
        std::fill(flat1.GetRow(y), flat1.GetRow(y) + 17, 0xFF);
    // 0xFF with bit 3 cleared, matching the pixel (3, 1) cleared in the tiled image.
    flat1.GetRow(1)[0] = 0xF7;

    const uint32_t edit8 = tiled8.m_revisions[0].m_edit;
    const uint32_t edit1 = tiled1.m_revisions[0].m_edit;
    ASSERT_TRUE(SaveTileBmp8(tiled8, m_folder + u"t8.bmp", 600, nullptr));
    ASSERT_TRUE(SaveBmp8(flat8, m_folder + u"f8.bmp", 600, nullptr));
    ASSERT_TRUE(SaveTileBmp1(tiled1, m_folder + u"t1.bmp", 600, nullptr));
    ASSERT_TRUE(SaveBmp1(flat1, m_folder + u"f1.bmp", 600, nullptr));
    EXPECT_EQ(ReadBytes(m_folder + u"t8.bmp"), ReadBytes(m_folder + u"f8.bmp"));
    EXPECT_EQ(ReadBytes(m_folder + u"t1.bmp"), ReadBytes(m_folder + u"f1.bmp"));
    EXPECT_EQ(tiled8.m_revisions[0].m_edit, edit8);
    EXPECT_EQ(tiled1.m_revisions[0].m_edit, edit1);

    const QImage q(m_dir.path() + "/t1.bmp");
    EXPECT_EQ(q.pixel(3, 1), 0xFFFFFFFFu);
    EXPECT_EQ(q.pixel(135, 2), 0xFF000000u);
}

TEST_F(DebugDumpTest, ThirtyTwoBitDumpIsFlattenedOverACheckerboard)
{
    // Width 17 reaches into a third square: 0 to 7 are light, 8 to 15 dark, and 16 is light again.
    // The opaque red pixel hides the pattern, and the pixels in the file come out opaque.
    CImage32 image(17, 1);
    image.Fill(TPixel32{0});
    image.SetPixel(1, 0, TPixel32{0xFFFF0000u});
    DumpImage32(image, u"img");

    const std::vector<uint8_t> b = OnlyDump();
    ASSERT_EQ(b.size(), 54u + 17u * 4u);
    EXPECT_EQ(BmpPixel32(b, 0, 0), 0xFFE0E0E0u);
    EXPECT_EQ(BmpPixel32(b, 1, 0), 0xFFFF0000u);
    EXPECT_EQ(BmpPixel32(b, 7, 0), 0xFFE0E0E0u);
    EXPECT_EQ(BmpPixel32(b, 8, 0), 0xFFC0C0C0u);
    EXPECT_EQ(BmpPixel32(b, 16, 0), 0xFFE0E0E0u);
    EXPECT_EQ(image.GetPixel(0, 0).m_v, 0u); // the caller's image is left alone
}

TEST_F(DebugDumpTest, TiledThirtyTwoBitDumpFillsAbsentTiles)
{
    CImageTile32 image(130, 2);
    image.Fill(TPixel32{0xFF00FF00u});
    image.SetPixel(0, 0, TPixel32{0xFFFF0000u});
    DumpTileImage32(image);

    const std::vector<uint8_t> b = OnlyDump();
    ASSERT_EQ(Le32(b, 18), 130u);
    EXPECT_EQ(BmpPixel32(b, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(BmpPixel32(b, 127, 1), 0xFF00FF00u);
    // No pixel was set in this tile, so its colour can only come from the fill value.
    EXPECT_EQ(BmpPixel32(b, 129, 1), 0xFF00FF00u);
}

// 16-bit images are dumped as 8-bit files, 64-bit ones as 32-bit files.
TEST_F(DebugDumpTest, DeepImagesAreDumpedAtLowerDepth)
{
    CImage16 flat16(2, 1);
    flat16.Fill(TPixel16{0xFFFF});
    DumpImage16(flat16);
    CImageTile16 tiled16(2, 1);
    tiled16.Fill(TPixel16{0xFFFF});
    DumpTileImage16(tiled16);
    CImage64 flat64(2, 1);
    flat64.Fill(TPixel64{0x0000, 0x0000, 0xFFFF, 0xFFFF});
    DumpImage64(flat64);
    CImageTile64 tiled64(2, 1);
    tiled64.Fill(TPixel64{0x0000, 0x0000, 0xFFFF, 0xFFFF});
    DumpTileImage64(tiled64);

    const QStringList files = DumpFiles();
    ASSERT_EQ(files.size(), 4);
    // The files sort in the order of the calls, so the first two are the 16-bit images and the
    // last two the 64-bit ones.
    for (int i = 0; i < 2; ++i) {
        const std::vector<uint8_t> b = ReadBytes(m_folder + FromQString(files[i]));
        EXPECT_EQ(Le16(b, 28), 8u) << i;
        EXPECT_EQ(b.at(1078), 0) << i; // full ink is black
    }
    for (int i = 2; i < 4; ++i) {
        const std::vector<uint8_t> b = ReadBytes(m_folder + FromQString(files[i]));
        EXPECT_EQ(Le16(b, 28), 32u) << i;
        EXPECT_EQ(BmpPixel32(b, 1, 0), 0xFFFF0000u) << i;
    }
}

TEST_F(DebugDumpTest, DirtyRegionDumpShowsMarkedCells)
{
    CDirtyRegion region(256, 130, 128);
    // The rectangle lies in the second cell of the first row, which spans x 128 to 255 and y 0 to
    // 127. The dump draws that cell white with a black margin of 2 pixels, so white runs from 130
    // to 253 and from 2 to 125.
    region.AddRect(TRect(200, 10, 5, 5));
    DumpDirtyRegion(region, u"cd");

    const std::vector<uint8_t> b = OnlyDump();
    ASSERT_EQ(Le32(b, 18), 256u);
    ASSERT_EQ(Le32(b, 22), 130u);
    EXPECT_EQ(BmpPixel32(b, 130, 2), 0xFFFFFFFFu);
    EXPECT_EQ(BmpPixel32(b, 253, 125), 0xFFFFFFFFu);
    EXPECT_EQ(BmpPixel32(b, 129, 2), 0xFF000000u);
    EXPECT_EQ(BmpPixel32(b, 254, 2), 0xFF000000u);
    EXPECT_EQ(BmpPixel32(b, 130, 126), 0xFF000000u);
    EXPECT_EQ(BmpPixel32(b, 10, 10), 0xFF000000u); // unmarked cell
}

} // namespace
