/*
 * Exercises the PSD channel code in both directions: the PackBits encoders and decoders, the row
 * count table, the writers for 32-bit, 8-bit, 1-bit and mask channels, and the functions that put
 * a decoded plane into a tile image. Small wrappers turn the encoders into functions from bytes to
 * bytes, so packets can be compared as literals. The decoders read from a CFile, so their input
 * first goes through a file in the temporary folder. Each test uses a file name of its own and
 * removes that file at the end.
 */
#include "_manga/format/psd_channel.h"

#include "_manga/core/file.h"
#include "_manga/core/maths.h"
#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"
#include "tests/support/file_bytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace vask;

namespace {

typedef std::vector<uint8_t> TBytes;

TBytes Encode(const TBytes& input)
{
    TBytes out;
    PackBitsEncodeRow(input, out);
    return out;
}

TBytes Fill(int64_t count, uint8_t value)
{
    TBytes out;
    PackBitsEncodeFill(count, value, out);
    return out;
}

WString TempPath(const char16_t* name)
{
    return GetTempFolder() + name;
}

// Opens a file holding the bytes for reading.
void OpenBytes(CFile& file, const WString& path, const TBytes& bytes)
{
    // A failed ASSERT leaves only this helper, not the test that called it, which then goes on
    // with a file that is not open.
    ASSERT_TRUE(PutFileBytes(path, std::string(bytes.begin(), bytes.end())));
    ASSERT_TRUE(file.OpenRead(path));
}

// Takes ints so that values such as 0xFF need no cast at the call.
TBytes Row(std::initializer_list<int> values)
{
    TBytes out;
    for (int v : values)
        out.push_back(static_cast<uint8_t>(v));
    return out;
}

TBytes FileBytes(const WString& path)
{
    const std::string text = GetFileBytes(path);
    return TBytes(text.begin(), text.end());
}

} // namespace

// A header byte n from 0 to 127 announces n + 1 literal bytes; read as signed, -1 to -127
// announces 1 - n copies of the next byte. So 0xFF is two copies and 0xFC five.
TEST(PsdPackBits, EncodesRowsAsSpecified)
{
    EXPECT_TRUE(Encode({}).empty());
    EXPECT_EQ(Row({0x00, 0x41}), Encode(Row({0x41})));
    EXPECT_EQ(Row({0xFF, 0x41}), Encode(Row({0x41, 0x41})));
    EXPECT_EQ(Row({0x03, 0x41, 0x42, 0x43, 0x44}), Encode(Row({0x41, 0x42, 0x43, 0x44})));
    // A literal packet also takes the first byte of a repeat that follows it. Of 41 42 42 one 42
    // is left over and becomes a literal of its own; with three 42s, two are left and form a run.
    EXPECT_EQ(Row({0x01, 0x41, 0x42, 0x00, 0x42}), Encode(Row({0x41, 0x42, 0x42})));
    EXPECT_EQ(Row({0x01, 0x41, 0x42, 0xFF, 0x42}), Encode(Row({0x41, 0x42, 0x42, 0x42})));
    // A packet of the row encoder covers at most 125 bytes, not the 128 the format allows: 0x84 is
    // -124, so 125 copies, and 130 is split into 125 + 5.
    EXPECT_EQ(Row({0x84, 0x07, 0xFC, 0x07}), Encode(TBytes(130, 0x07)));
    EXPECT_EQ(Row({0x84, 0x07, 0x00, 0x07}), Encode(TBytes(126, 0x07)));
    EXPECT_EQ(Row({0x84, 0x07, 0x84, 0x07}), Encode(TBytes(250, 0x07)));

    TBytes distinct;
    for (int i = 0; i < 130; ++i)
        distinct.push_back(static_cast<uint8_t>(i));
    const TBytes packed = Encode(distinct);
    // 130 literals split into 125 and 5, each part behind its header: 1 + 125 + 1 + 5 = 132. The
    // second header is therefore at index 126.
    ASSERT_EQ(132u, packed.size());
    EXPECT_EQ(0x7C, packed[0]);
    EXPECT_EQ(0x04, packed[126]);
}

// Fills are cut at 120 bytes (0x89 is -119), unlike the 125 of the row encoder, so the same zeros
// pack differently through the two functions. 241 is 120 + 120 + 1, the last byte as a literal.
TEST(PsdPackBits, EncodesFills)
{
    EXPECT_TRUE(Fill(0, 0).empty());
    EXPECT_EQ(Row({0x89, 0x00}), Fill(120, 0));
    EXPECT_EQ(Row({0x89, 0x00, 0x89, 0x00, 0x00, 0x00}), Fill(241, 0));
    EXPECT_EQ(Row({0xFE, 0x05}), Fill(3, 5));
}

TEST(PsdPackBits, RandomRowsDecodeBack)
{
    const WString path = TempPath(u"psd_packbits_random.bin");
    // A fixed seed keeps the rows the same from run to run.
    SRand(78);
    for (int trial = 0; trial < 40; ++trial) {
        TBytes input(static_cast<size_t>(1 + Rand() % 600));
        // Few distinct values give runs and literals alike.
        const int spread = trial % 2 == 0 ? 3 : 256;
        for (uint8_t& b : input)
            b = static_cast<uint8_t>(Rand() % spread);
        const TBytes packed = Encode(input);
        CFile file;
        OpenBytes(file, path, packed);
        CImage8 plane(static_cast<int32_t>(input.size()), 1);
        // The plane is one row high, so its count table is the one packed size. It fits 16 bits: a
        // packet spends at most two bytes per input byte, which is 1200 for the longest row.
        ASSERT_TRUE(PackBitsDecodePlane(file, plane, static_cast<int64_t>(input.size()),
                                        {static_cast<uint16_t>(packed.size())}, 0));
        EXPECT_EQ(input, TBytes(plane.m_pixels, plane.m_pixels + input.size()));
        // Decoding must stop right behind the packed data, because in a PSD the next channel
        // starts there.
        EXPECT_EQ(static_cast<int64_t>(packed.size()), file.GetPosition());
    }
    RemoveFile(path);
}

TEST(PsdPackBits, DecodesPlanesByTheirRowCounts)
{
    const WString path = TempPath(u"psd_packbits_plane.bin");
    struct TCase {
        TBytes stream;
        // Packed sizes of the rows, channel after channel. With two rows per channel, channel 1
        // starts at index 2; the 9s belong to channel 0 and match no row here, so using them would
        // fail.
        std::vector<uint16_t> counts;
        // The bytes the rows must unpack to together, 3 x 2 = 6 here.
        int64_t total;
        bool result;
    };
    const TCase cases[] = {
        // Two rows of 3; channel index 1 takes the second pair of counts.
        {Row({0xFE, 0x01, 0x02, 0x01, 0x02, 0x03}), {9, 9, 2, 4}, 6, true},
        // A 0x80 header takes one byte of the count and produces nothing.
        {Row({0x80, 0xFE, 0x01, 0xFE, 0x02}), {9, 9, 3, 2}, 6, true},
        // The last row's packet runs past its count: rejected although the total is right.
        {Row({0xFE, 0x01, 0x02, 0x01, 0x02, 0x03}), {9, 9, 2, 3}, 6, false},
        // A total that differs.
        {Row({0xFE, 0x01, 0xFF, 0x02}), {9, 9, 2, 2}, 6, false},
        // The data ends before the counts do.
        {Row({0xFE, 0x01, 0x80}), {9, 9, 2, 4}, 6, false},
        // A table too short for the channel.
        {Row({0xFE, 0x01, 0xFE, 0x02}), {2, 2, 2}, 6, false},
    };
    for (const TCase& c : cases) {
        CFile file;
        OpenBytes(file, path, c.stream);
        CImage8 plane(3, 2);
        EXPECT_EQ(c.result, PackBitsDecodePlane(file, plane, c.total, c.counts, 1));
    }
    CFile file;
    OpenBytes(file, path, Row({0xFE, 0x01, 0x02, 0x02, 0x03, 0x04}));
    CImage8 plane(3, 2);
    // The same plane size read as channel 0, this time to look at the pixels: a run of three 1s
    // fills the first row and a literal packet the second.
    ASSERT_TRUE(PackBitsDecodePlane(file, plane, 6, {2, 4}, 0));
    EXPECT_EQ(Row({1, 1, 1, 2, 3, 4}), TBytes(plane.m_pixels, plane.m_pixels + 6));
    RemoveFile(path);
}

// PackBitsDecode and PackBitsSkip get no row counts and go by the number of unpacked bytes alone.
TEST(PsdPackBits, CountDecodeAndSkip)
{
    const WString path = TempPath(u"psd_packbits_count.bin");
    {
        CFile file;
        OpenBytes(file, path, Row({0x01, 0x05, 0x06, 0xFE, 0x07}));
        CImage8 plane(5, 1);
        ASSERT_TRUE(PackBitsDecode(file, plane, 5));
        EXPECT_EQ(Row({5, 6, 7, 7, 7}), TBytes(plane.m_pixels, plane.m_pixels + 5));
    }
    {
        // Overshooting the count fails, and nothing lands past the plane.
        CFile file;
        // 0xF0 is -16, a run of 17 bytes against the 4 asked for.
        OpenBytes(file, path, Row({0xF0, 0x09}));
        CImage8 plane(4, 1);
        EXPECT_FALSE(PackBitsDecode(file, plane, 4));
    }
    {
        // A -128 header at the end of the data ends the walk.
        CFile file;
        OpenBytes(file, path, Row({0x80}));
        CImage8 plane(4, 1);
        EXPECT_FALSE(PackBitsDecode(file, plane, 4));
    }
    {
        CFile file;
        OpenBytes(file, path, Row({0x02, 1, 2, 3, 0xFD, 4, 0x80}));
        EXPECT_TRUE(PackBitsSkip(file, 7));
        // Three literals and a run of four make the 7 bytes, from 4 + 2 packed ones. The walk ends
        // there and leaves the 0x80 behind them unread.
        EXPECT_EQ(6, file.GetPosition());
    }
    RemoveFile(path);
}

TEST(PsdPackBits, ReadsRowCountsBigEndian)
{
    const WString path = TempPath(u"psd_row_counts.bin");
    CFile file;
    OpenBytes(file, path, Row({0x01, 0x02, 0x00, 0x07}));
    // Starts with an entry in it to show that reading replaces the table and does not append.
    std::vector<uint16_t> table{9};
    ASSERT_TRUE(ReadPsdRowCounts(file, table, 2));
    EXPECT_EQ((std::vector<uint16_t>{0x0102, 7}), table);
    // The first call used up all four bytes, so another count cannot be read.
    EXPECT_FALSE(ReadPsdRowCounts(file, table, 1));
    RemoveFile(path);
    // 8BIM marks the blocks inside a PSD, while 8BPS opens the file itself and is no block
    // signature.
    EXPECT_TRUE(IsPsdSignature("8BIM"));
    EXPECT_FALSE(IsPsdSignature("8BPS"));
}

TEST(PsdChannelWriter, WritesRawAndPackedChannels)
{
    const WString path = TempPath(u"psd_channel_writer.bin");
    CImageTile32 image(200, 3);
    image.SetPixel(0, 0, TPixel32{0x80112233u});
    image.SetPixel(199, 1, TPixel32{0xFF445566u});
    {
        CFile file;
        ASSERT_TRUE(file.OpenWrite(path));
        // Channel 0 is red. The rectangle is 2 wide and 3 high and raw data has no count table, so
        // 6 bytes are written; only pixel (0, 0) has red in it, 0x11.
        EXPECT_EQ(6, WritePsdChannel32(file, image, 0, false, 0, 0, 2, 3));
        file.Close();
        EXPECT_EQ(Row({0x11, 0, 0, 0, 0, 0}), FileBytes(path));
    }
    {
        // Rows 2 and 3 of a rectangle from row 1: row 3 lies outside and is a fill.
        CFile file;
        ASSERT_TRUE(file.OpenWrite(path));
        // Channel 3 is alpha. The result counts the table as well: three 16-bit row counts, then
        // rows of 6, 4 and 4 packed bytes, 20 in all.
        EXPECT_EQ(20, WritePsdChannel32(file, image, 3, true, 0, 1, 200, 3));
        file.Close();
        const TBytes expected = Row({0, 6, 0, 4, 0, 4,
                                     0x84, 0x00, 0xB7, 0x00, 0x00, 0xFF,  // 199 zeros and 0xFF
                                     0x84, 0x00, 0xB6, 0x00,              // 200 zeros, row encoder
                                     0x89, 0x00, 0xB1, 0x00});            // outside: a fill of 200
    }
    {
        CFile file;
        ASSERT_TRUE(file.OpenWrite(path));
        // An empty rectangle writes nothing at all, not even a count table, though packing is on.
        EXPECT_EQ(0, WritePsdChannel32(file, image, 0, true, 0, 0, 0, 0));
        file.Close();
        EXPECT_TRUE(FileBytes(path).empty());
    }
    RemoveFile(path);
}

TEST(PsdChannelWriter, EightBitOneBitAndMaskChannels)
{
    const WString path = TempPath(u"psd_channel_small.bin");
    CImageTile8 grey(3, 1);
    grey.SetPixel(1, 0, TPixel8{255});
    CImageTile1 bits(3, 1);
    bits.SetPixel(2, 0, TPixel1{1});
    struct TCase {
        std::function<int64_t(CFile&)> write;
        TBytes bytes;
    };
    // Grey and 1-bit images hold coverage, not colour: channels 0 to 2 repeat the matching byte of
    // this colour for the whole rectangle, and channel 3 comes from the pixels, a set bit giving
    // 255. The mask writer inverts the pixels, and a column right of the image counts as 0, so it
    // comes out as 255.
    const uint32_t colour = 0x00A0B0C0u;
    const TCase cases[] = {
        {[&](CFile& f) { return WritePsdChannel8(f, grey, colour, 1, false, 0, 0, 3, 1); }, Row({0xB0, 0xB0, 0xB0})},
        {[&](CFile& f) { return WritePsdChannel8(f, grey, colour, 2, true, 0, 0, 3, 1); }, Row({0, 2, 0xFE, 0xC0})},
        {[&](CFile& f) { return WritePsdChannel8(f, grey, colour, 3, false, 0, 0, 3, 1); }, Row({0, 255, 0})},
        {[&](CFile& f) { return WritePsdChannel1(f, bits, colour, 0, false, 0, 0, 3, 1); }, Row({0xA0, 0xA0, 0xA0})},
        {[&](CFile& f) { return WritePsdChannel1(f, bits, colour, 3, true, 0, 0, 3, 1); },
         Row({0, 4, 0xFF, 0, 0x00, 0xFF})},
        {[&](CFile& f) { return WritePsdMaskChannel(f, grey, false, 0, 0, 3, 1); }, Row({255, 0, 255})},
        {[&](CFile& f) { return WritePsdMaskChannel(f, grey, false, 2, 0, 2, 1); }, Row({255, 255})},
    };
    for (const TCase& c : cases) {
        CFile file;
        ASSERT_TRUE(file.OpenWrite(path));
        EXPECT_EQ(static_cast<int64_t>(c.bytes.size()), c.write(file));
        file.Close();
        EXPECT_EQ(c.bytes, FileBytes(path));
    }
    RemoveFile(path);
}

TEST(PsdPlaneStore, PlacesChannelBytes)
{
    CImage8 plane(2, 1);
    plane.m_pixels[0] = 0x10;
    plane.m_pixels[1] = 0x20;
    // Larger than the plane, so that (2, 0) shows that pixels the plane does not cover keep their
    // value.
    CImageTile32 rgb(3, 2);
    StorePsdPlaneRgb(rgb, plane, 0);
    StorePsdPlaneRgb(rgb, plane, 0xFFFF);
    // Neither 0xFFFE nor 3 is a colour or alpha channel of an RGB image; both calls must leave the
    // tile alone.
    StorePsdPlaneRgb(rgb, plane, 0xFFFE);
    StorePsdPlaneRgb(rgb, plane, 3);
    EXPECT_EQ(0x10100000u, rgb.GetPixel(0, 0).m_v);
    EXPECT_EQ(0x20200000u, rgb.GetPixel(1, 0).m_v);
    EXPECT_EQ(0u, rgb.GetPixel(2, 0).m_v);

    // The four inks fill the whole 32-bit pixel, so alpha (id 0xFFFF) has to go to a tile of its
    // own.
    CImageTile32 cmyk(2, 1);
    CImageTile8 alpha(2, 1);
    for (uint16_t id : {0, 1, 2, 3, 0xFFFF})
        StorePsdPlaneCmyk(cmyk, alpha, plane, id);
    EXPECT_EQ(0x10101010u, cmyk.GetPixel(0, 0).m_v);
    EXPECT_EQ(0x20, alpha.GetPixel(1, 0).m_v);

    CImageTile32 grey(2, 1);
    StorePsdPlaneGreyAlpha(grey, plane, 0);
    StorePsdPlaneGreyAlpha(grey, plane, 0xFFFF);
    // Grey is copied to the three colour bytes and alpha comes from its own plane. The function
    // without alpha, called next, makes the pixels opaque.
    EXPECT_EQ(0x20202020u, grey.GetPixel(1, 0).m_v);
    StorePsdPlaneGrey(grey, plane);
    EXPECT_EQ(0xFF101010u, grey.GetPixel(0, 0).m_v);
}
