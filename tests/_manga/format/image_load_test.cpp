/*
 * Checks image loading from TIFF, PNG, BMP, GIF and PSD files, and the scaling of icons. TIFF
 * inputs are described by a fixture struct and turned into bytes by BuildTiff, so a test can
 * change one field, or one byte of the result, and see what the reader makes of it. Good files are
 * compared pixel by pixel, and damaged ones must be refused. The tests pass the fixture's
 * resolution and depth members to the loaders, and their starting values show whether a loader
 * wrote them. The last test also bounds the memory spent on refusing a huge picture.
 */
#include "_manga/format/image_load.h"

#include "_manga/image/debug_dump.h"
#include "_manga/core/text_encoding.h"
#include "_manga/image/tiff_read.h"
#include "_manga/core/ui_scale.h"
#include "tests/support/peak_memory.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/mman.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace vask;

// ---- a minimal TIFF writer for fixtures ----

struct TTiffFixture {
    // The defaults describe a valid 2 x 2 RGB image. Nothing makes the fields agree with the
    // pixels, so changing one alone is a way to build a damaged file.
    uint32_t width = 2;
    uint32_t height = 2;
    std::vector<uint16_t> bits = {8, 8, 8}; // one value goes inline, three to an offset
    // Written as its own entry, independent of how many values bits holds.
    uint32_t samples = 3;
    uint32_t compression = 1;
    uint32_t photometric = 2;
    bool resolution = true;
    // The resolution is this fraction: 7200 / 24 = 300.
    uint32_t numerator = 7200;
    uint32_t denominator = 24;
    std::vector<uint8_t> pixels = RgbPixels();
    // 0: one strip; otherwise strips of this many rows, stored last strip first.
    uint32_t rowsPerStrip = 0;
    // The strip byte counts are written in the same type.
    uint32_t stripOffsetType = 4; // 3: 16-bit offsets, 4: 32-bit offsets
    bool stripOffsetsFirst = false; // the strip offsets entry before all others

    // Four pixels 0x102030, 0x405060, 0x708090, 0xA0B0C0.
    static std::vector<uint8_t> RgbPixels()
    {
        std::vector<uint8_t> bytes;
        for (int i = 1; i <= 12; ++i)
            bytes.push_back(static_cast<uint8_t>(i * 0x10));
        return bytes;
    }
};

// Low byte first; bits above the sixteenth are dropped.
void Put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

uint32_t StripCount(const TTiffFixture& f)
{
    // Rounds up so that a short last strip counts: 5 rows in strips of 2 give (5 + 1) / 2 = 3. The
    // test for 0 also keeps the division valid.
    return f.rowsPerStrip == 0 ? 1 : (f.height + f.rowsPerStrip - 1) / f.rowsPerStrip;
}

// Header, directory at 8 (entries in tag order unless the strip offsets come
// first, then a zero next-directory offset), the bits triple, the resolution,
// the strip offsets when there are several strips and the pixels.
std::vector<uint8_t> BuildTiff(const TTiffFixture& f)
{
    // An entry fills 12 bytes: two 16-bit fields and two 32-bit ones. A single 16-bit value can
    // still go out through Put32, since its two bytes come first in little-endian order.
    struct TEntry {
        uint32_t tag, type, count, value;
    };
    const uint32_t strips = StripCount(f);
    // Must equal the number of entries pushed below, because the offsets that follow are computed
    // from it. The default fixture has 9, the striped one 11.
    const uint32_t entryCount = (f.resolution ? 9 : 7) + (f.rowsPerStrip != 0 ? 2 : 0);
    // With 9 entries this is 8 + 2 + 108 + 4 = 122, which puts the resolution at 128 and the
    // pixels of a single strip at 136.
    const uint32_t bitsAt = 8 + 2 + 12 * entryCount + 4;
    const uint32_t resolutionAt = bitsAt + 6;
    const uint32_t tableAt = resolutionAt + (f.resolution ? 8 : 0);
    const uint32_t offsetBytes = f.stripOffsetType == 3 ? 2 : 4;
    // A single strip has no tables: its offset and byte count sit in the entries themselves, so
    // both table sizes are 0 and the pixels move up.
    const uint32_t countsAt = tableAt + (strips > 1 ? strips * offsetBytes : 0);
    const uint32_t pixelsAt = countsAt + (strips > 1 ? strips * offsetBytes : 0);
    // Bytes of a full strip; the height must not be 0. The striped fixture gives 45 / 5 * 2 = 18.
    const size_t stripBytes = f.pixels.size() / f.height * f.rowsPerStrip;
    std::vector<TEntry> entries = {
        {256, 4, 1, f.width},
        {257, 4, 1, f.height},
        {258, 3, static_cast<uint32_t>(f.bits.size()), f.bits.size() == 3 ? bitsAt : f.bits[0]},
        {259, 3, 1, f.compression},
        {262, 3, 1, f.photometric},
        {273, f.stripOffsetType, strips, strips > 1 ? tableAt : pixelsAt},
        {277, 3, 1, f.samples},
    };
    if (f.rowsPerStrip != 0) {
        entries.push_back({278, 4, 1, f.rowsPerStrip});
        entries.push_back({279, f.stripOffsetType, strips,
                           strips > 1 ? countsAt : static_cast<uint32_t>(f.pixels.size())});
    }
    if (f.resolution) {
        entries.push_back({282, 5, 1, resolutionAt});
        entries.push_back({283, 5, 1, resolutionAt});
    }
    // Brings the sixth entry, 273, to the front and moves the five before it back by one; the rest
    // keep their places. The directory is then out of tag order, so a reader meets the strip
    // offsets before it knows the depth.
    if (f.stripOffsetsFirst)
        std::rotate(entries.begin(), entries.begin() + 5, entries.begin() + 6);
    std::vector<uint8_t> out = {'I', 'I'};
    Put16(out, 42);
    Put32(out, 8);
    Put16(out, entryCount);
    for (const TEntry& e : entries) {
        Put16(out, e.tag);
        Put16(out, e.type);
        Put32(out, e.count);
        Put32(out, e.value);
    }
    Put32(out, 0);
    // The six bytes are written even when the depth is held in its entry, since resolutionAt is
    // always bitsAt + 6.
    for (int i = 0; i < 3; ++i)
        Put16(out, f.bits.size() == 3 ? f.bits[i] : 0);
    if (f.resolution) {
        Put32(out, f.numerator);
        Put32(out, f.denominator);
    }
    if (strips == 1) {
        out.insert(out.end(), f.pixels.begin(), f.pixels.end());
        return out;
    }
    // Strip s holds rows s * rowsPerStrip onwards; the last strip is stored first.
    std::vector<uint8_t> stored;
    std::vector<uint32_t> offsets(strips);
    std::vector<uint32_t> counts(strips);
    // Counts down to 0 with an unsigned index, testing before the decrement takes effect. For the
    // striped fixture, strip 2 has 9 bytes at 184, strip 1 has 18 at 193 and strip 0 has 18 at
    // 211.
    for (uint32_t s = strips; s-- > 0;) {
        offsets[s] = pixelsAt + static_cast<uint32_t>(stored.size());
        const size_t begin = s * stripBytes;
        const size_t end = std::min(f.pixels.size(), begin + stripBytes);
        counts[s] = static_cast<uint32_t>(end - begin);
        stored.insert(stored.end(), f.pixels.begin() + static_cast<std::ptrdiff_t>(begin),
                      f.pixels.begin() + static_cast<std::ptrdiff_t>(end));
    }
    // Offsets first, then counts, to match tableAt and countsAt. With 16-bit entries the offsets
    // must stay below 65536, as Put16 would cut them.
    for (const std::vector<uint32_t>* table : {&offsets, &counts}) {
        for (uint32_t v : *table) {
            if (offsetBytes == 2)
                Put16(out, v);
            else
                Put32(out, v);
        }
    }
    out.insert(out.end(), stored.begin(), stored.end());
    return out;
}

// A 3 x 5 RGB image in strips of two rows; pixel (x, y) is (10 y + x, 1, 2).
TTiffFixture StripedFixture()
{
    // Five rows leave one row for the third strip, and red differs in every pixel, so a strip read
    // from the wrong place shows.
    TTiffFixture f;
    f.width = 3;
    f.height = 5;
    f.rowsPerStrip = 2;
    f.pixels.clear();
    for (uint8_t y = 0; y < 5; ++y) {
        for (uint8_t x = 0; x < 3; ++x) {
            f.pixels.push_back(static_cast<uint8_t>(10 * y + x));
            f.pixels.push_back(1);
            f.pixels.push_back(2);
        }
    }
    return f;
}

// One row with no ink, some and full, or the reverse, depending on photometric.
TTiffFixture GreyFixture(uint32_t photometric)
{
    TTiffFixture f;
    f.width = 3;
    f.height = 1;
    f.bits = {8};
    f.samples = 1;
    f.photometric = photometric;
    f.pixels = {0, 100, 255};
    return f;
}

TTiffFixture BilevelFixture(uint32_t photometric)
{
    TTiffFixture f;
    // Ten pixels need two bytes, so the last six bits are padding.
    f.width = 10;
    f.height = 1;
    f.bits = {1};
    f.samples = 1;
    f.photometric = photometric;
    f.pixels = {0x80, 0x40}; // the first and the tenth pixel
    return f;
}

class ImageLoadTest : public ::testing::Test {
protected:
    WString PathOf(const char* name) const { return FromQString(m_dir.path()) + u"/" + Utf8ToWString(name); }

    WString Write(const char* name, const std::vector<uint8_t>& bytes) const
    {
        // Writing to a name again replaces the file, which lets the loops reuse one name. The
        // stream closes on return, so the caller finds the whole file on disk.
        const WString path = PathOf(name);
        std::ofstream out(WStringToUtf8(path), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    QTemporaryDir m_dir;
    int32_t m_dpi = 0;
    // No depth the loaders report is negative here, so -1 afterwards means that the loader left it
    // alone.
    int32_t m_depth = -1;
};

// ---- TIFF ----

TEST_F(ImageLoadTest, RgbTiffLoadsWithItsResolution)
{
    const WString path = Write("rgb.tif", BuildTiff(TTiffFixture()));
    CImage32 image;
    ASSERT_TRUE(LoadImageFile(image, path, m_dpi, m_depth));
    EXPECT_EQ(m_dpi, 300);
    EXPECT_EQ(m_depth, 24);
    ASSERT_EQ(image.m_width, 2);
    ASSERT_EQ(image.m_height, 2);
    EXPECT_EQ(image.GetPixel(0, 0).m_v, 0xFF102030u);
    EXPECT_EQ(image.GetPixel(1, 0).m_v, 0xFF405060u);
    EXPECT_EQ(image.GetPixel(0, 1).m_v, 0xFF708090u);
    EXPECT_EQ(image.GetPixel(1, 1).m_v, 0xFFA0B0C0u);
}

TEST_F(ImageLoadTest, TiffWithoutUsableResolutionKeeps600)
{
    struct TCase {
        const char* name;
        bool resolution;
        uint32_t denominator;
    };
    const TCase cases[] = {{"none", false, 24}, {"zero denominator", true, 0}, {"negative denominator", true, 0xFFFFFFE8u}};
    for (const TCase& c : cases) {
        TTiffFixture f;
        f.resolution = c.resolution;
        f.denominator = c.denominator;
        // Read as signed numbers, this over 0xFFFFFFE8 is -2147483648 / -24, whose quotient is
        // positive. The result must still be 600, so the sign of the quotient alone cannot decide.
        f.numerator = 0x80000000u;
        const WString path = Write("res.tiff", BuildTiff(f));
        CImage32 image;
        EXPECT_TRUE(LoadImageFile(image, path, m_dpi, m_depth)) << c.name;
        EXPECT_EQ(m_dpi, 600) << c.name;
    }
}

TEST_F(ImageLoadTest, DamagedOrForeignTiffsAreRefused)
{
    const std::vector<uint8_t> good = BuildTiff(TTiffFixture());
    struct TCase {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<TCase> cases;
    std::vector<uint8_t> b = good;
    // Only the order mark changes; the fields behind it stay little-endian.
    b[0] = b[1] = 'M';
    cases.push_back({"big-endian", b});
    b = good;
    b[4] = 16;
    cases.push_back({"directory not at 8", b});
    TTiffFixture compressed;
    compressed.compression = 5;
    cases.push_back({"compressed", BuildTiff(compressed)});
    // One missing byte is enough: the 12 pixel bytes at 136 need a file of 148.
    cases.push_back({"pixels cut short", std::vector<uint8_t>(good.begin(), good.end() - 1)});
    TTiffFixture wide;
    // A row would take 0x7FFFFFFF * 3 = 6442450941 bytes, more than 32 bits can hold, so a size
    // computed in 32 bits would wrap.
    wide.width = 0x7FFFFFFF;
    cases.push_back({"width beyond the data", BuildTiff(wide)});
    TTiffFixture tall;
    // As a signed 32-bit number this height is -1.
    tall.height = 0xFFFFFFFF;
    cases.push_back({"height beyond int", BuildTiff(tall)});
    TTiffFixture empty;
    empty.width = 0;
    cases.push_back({"zero width", BuildTiff(empty)});
    // Cuts the file after three of the nine entries that the directory announces.
    cases.push_back({"directory without end", std::vector<uint8_t>(good.begin(), good.begin() + 10 + 12 * 3)});
    cases.push_back({"header only", std::vector<uint8_t>(good.begin(), good.begin() + 8)});
    b = good;
    // Entry 5 is the strip offset and its value starts 8 bytes in. The low byte goes from 136 to
    // 240, while the file has 148 bytes.
    b[10 + 12 * 5 + 8] = 0xF0; // pixel offset far past the end
    cases.push_back({"pixel offset past the end", b});
    b = good;
    // Entry 7 is the first resolution entry; its offset goes from 128 to 240.
    b[10 + 12 * 7 + 8] = 0xF0; // resolution offset past the end
    cases.push_back({"resolution offset past the end", b});
    cases.push_back({"empty file", {}});

    for (const TCase& c : cases) {
        CImage32 image32;
        CImage8 image8;
        CImage1 image1;
        const WString path = Write("bad.tif", c.bytes);
        // All three targets are given, so a refusal cannot come from a missing one.
        EXPECT_FALSE(ReadTiff(&image32, &image8, &image1, m_dpi, m_depth, path, nullptr)) << c.name;
        EXPECT_FALSE(LoadImageFile(image32, path, m_dpi, m_depth)) << c.name;
    }
}

TEST_F(ImageLoadTest, TiffInEveryStripShapeReadsTheSamePixels)
{
    struct TCase {
        const char* name;
        uint32_t rowsPerStrip;
        uint32_t offsetType;
        bool offsetsFirst;
    };
    const TCase cases[] = {
        {"32-bit strip offsets", 2, 4, false},
        {"16-bit strip offsets", 2, 3, false},
        // The depth triple comes after the pixels' entry: the pixels must still be read at 24 bits.
        {"strips before the depths", 2, 4, true},
        {"one strip before the depths", 0, 4, true},
    };
    for (const TCase& c : cases) {
        TTiffFixture f = StripedFixture();
        f.rowsPerStrip = c.rowsPerStrip;
        f.stripOffsetType = c.offsetType;
        f.stripOffsetsFirst = c.offsetsFirst;
        const std::vector<uint8_t> bytes = BuildTiff(f);
        CImage32 image;
        // Reads from memory, with a colour target only.
        ASSERT_TRUE(ReadTiffBytes(&image, nullptr, nullptr, m_dpi, m_depth, bytes.data(), bytes.size(), nullptr))
            << c.name;
        EXPECT_EQ(m_depth, 24) << c.name;
        ASSERT_EQ(image.m_width, 3) << c.name;
        ASSERT_EQ(image.m_height, 5) << c.name;
        // Red carries the position: pixel (2, 3) is 32, so 0xFF200102 is expected.
        for (int32_t y = 0; y < 5; ++y)
            for (int32_t x = 0; x < 3; ++x)
                EXPECT_EQ(image.GetPixel(x, y).m_v, 0xFF000102u | static_cast<uint32_t>(10 * y + x) << 16)
                    << c.name << ": " << x << "," << y;
    }
}

TEST_F(ImageLoadTest, DamagedStripsAreRefused)
{
    // Entries 256 257 258 259 262 273 277 278 279 282 283, then the bits, the
    // resolution, three strip offsets and three byte counts.
    const std::vector<uint8_t> good = BuildTiff(StripedFixture());
    const size_t entryAt = 8 + 2;
    // 10 + 132 + 4 + 6 + 8 = 160. The three offsets end at 172 and the byte counts at 184, where
    // the pixels begin.
    const size_t tableAt = entryAt + 12 * 11 + 4 + 6 + 8;
    struct TCase {
        const char* name;
        size_t at;
        uint8_t value;
    };
    // Each case changes one byte of a little-endian number. The third strip offset goes from 184
    // to 0x7FB8 in a file of 229 bytes. A height of 6 still fits three strips by rows, but the
    // last strip states 9 bytes where two rows need 18. The second byte count drops from 18 to 17.
    const TCase cases[] = {
        {"strip past the end", tableAt + 4 * 2 + 1, 0x7F},
        {"too few strips", entryAt + 12 * 5 + 4, 2},
        {"more rows than the strips hold", entryAt + 12 * 1 + 8, 6},
        {"zero rows per strip", entryAt + 12 * 7 + 8, 0},
        {"byte counts of another number of strips", entryAt + 12 * 8 + 4, 2},
        {"a strip shorter than its rows", tableAt + 12 + 4, 17},
    };
    for (const TCase& c : cases) {
        std::vector<uint8_t> b = good;
        b[c.at] = c.value;
        CImage32 image;
        EXPECT_FALSE(ReadTiffBytes(&image, nullptr, nullptr, m_dpi, m_depth, b.data(), b.size(), nullptr)) << c.name;
    }
    // Ends the file in the middle of the second strip offset.
    const std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(tableAt + 6));
    CImage32 image;
    EXPECT_FALSE(ReadTiffBytes(&image, nullptr, nullptr, m_dpi, m_depth, cut.data(), cut.size(), nullptr));
}

TEST_F(ImageLoadTest, BilevelTiffOfTheWidestRowsIsReadWhole)
{
    // INT_MAX pixels take 2^28 bytes a row. The pixel bytes are zero pages of
    // an anonymous mapping, so only the image itself costs memory.
    TTiffFixture f = BilevelFixture(1);
    f.width = INT_MAX;
    f.resolution = false;
    // With no pixels, BuildTiff returns everything up to the pixel data; the mapping supplies the
    // row behind it.
    f.pixels.clear();
    const std::vector<uint8_t> header = BuildTiff(f);
    const size_t rowBytes = size_t(1) << 28;
    const size_t size = header.size() + rowBytes;
    // MAP_NORESERVE asks for no swap to be set aside for the 2^28 bytes, most of which are only
    // read.
    void* mapping = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(MAP_FAILED, mapping);
    std::memcpy(mapping, header.data(), header.size());
    CImage1 image1;
    const bool read =
        ReadTiffBytes(nullptr, nullptr, &image1, m_dpi, m_depth, static_cast<const uint8_t*>(mapping), size, nullptr);
    ::munmap(mapping, size);
    // A failure that leaves the image without the full width is taken as a failed allocation and
    // skipped. A failure with the width in place still fails the test below.
    if (!read && image1.m_width != INT_MAX)
        GTEST_SKIP() << "no memory for the image";
    ASSERT_TRUE(read);
    ASSERT_EQ(INT_MAX, image1.m_width);
    // Zero bytes with black as zero: every pixel is ink, up to the row's last byte.
    EXPECT_EQ(0xFF, image1.GetRowConst(0)[0]);
    // The row has 2^31 - 1 pixels, so the top bit of this byte is padding; it is inverted along
    // with the pixels.
    EXPECT_EQ(0xFF, image1.GetRowConst(0)[rowBytes - 1]);
}

TEST_F(ImageLoadTest, GreyTiffIsReadAsInkButNotLoadedAsColour)
{
    // Black is zero (photometric 1): value 0 is full ink.
    for (uint32_t photometric : {0u, 1u}) {
        const std::vector<uint8_t> bytes = BuildTiff(GreyFixture(photometric));
        CImage8 image8;
        ASSERT_TRUE(ReadTiffBytes(nullptr, &image8, nullptr, m_dpi, m_depth, bytes.data(), bytes.size(), nullptr));
        EXPECT_EQ(m_depth, 8);
        ASSERT_EQ(image8.m_width, 3);
        const uint8_t expected[3] = {0, 100, 255};
        for (int x = 0; x < 3; ++x) {
            // The target holds ink. With photometric 1 the file holds brightness, so 100 becomes
            // 255 - 100 = 155; with 0 it is taken as it is.
            const int value = photometric == 1 ? 255 - expected[x] : expected[x];
            EXPECT_EQ(image8.GetPixel(x, 0).m_v, value) << photometric << ":" << x;
        }
        // With no target for its depth, a valid file is refused.
        EXPECT_FALSE(ReadTiffBytes(nullptr, nullptr, nullptr, m_dpi, m_depth, bytes.data(), bytes.size(), nullptr));
    }
    CImage32 image;
    // LoadImageFile fails on a grey file but still reports its depth, which lets a caller tell
    // why.
    EXPECT_FALSE(LoadImageFile(image, Write("grey.tif", BuildTiff(GreyFixture(1))), m_dpi, m_depth));
    EXPECT_EQ(m_depth, 8);
}

TEST_F(ImageLoadTest, BilevelTiffBecomesEngineBits)
{
    for (uint32_t photometric : {0u, 1u}) {
        const std::vector<uint8_t> bytes = BuildTiff(BilevelFixture(photometric));
        CImage1 image1;
        ASSERT_TRUE(ReadTiffBytes(nullptr, nullptr, &image1, m_dpi, m_depth, bytes.data(), bytes.size(), nullptr));
        EXPECT_EQ(m_depth, 1);
        ASSERT_EQ(image1.m_width, 10);
        // White is zero (photometric 0): a set bit is ink.
        const uint8_t first = photometric == 0 ? 0x01 : 0xFE;
        const uint8_t second = photometric == 0 ? 0x02 : 0xFD;
        EXPECT_EQ(image1.GetRowConst(0)[0], first) << photometric;
        EXPECT_EQ(image1.GetRowConst(0)[1], second) << photometric;
    }
}

TEST_F(ImageLoadTest, TiffOfUnsupportedDepthReadsNoPixels)
{
    TTiffFixture f = GreyFixture(1);
    f.bits = {16};
    // Three pixels of two bytes each, so the data is long enough and only the depth is unusual.
    f.pixels = {0, 0, 0, 0, 0, 0};
    const std::vector<uint8_t> bytes = BuildTiff(f);
    CImage8 image8(5, 5);
    // The call succeeds, with depth 0 and the 5 x 5 target untouched. A true result alone does not
    // mean that pixels were read.
    EXPECT_TRUE(ReadTiffBytes(nullptr, &image8, nullptr, m_dpi, m_depth, bytes.data(), bytes.size(), nullptr));
    EXPECT_EQ(m_depth, 0);
    EXPECT_EQ(image8.m_width, 5);
}

// ---- Qt-read formats, PSD ----

TEST_F(ImageLoadTest, QtFormatsLoadAsStraightArgb)
{
    QImage argb(2, 1, QImage::Format_ARGB32);
    // Half transparent, so premultiplied pixels would show: red would come back as 0x80 rather
    // than 0xFF.
    argb.setPixel(0, 0, 0x80FF0000u);
    argb.setPixel(1, 0, 0xFF00FF00u);
    ASSERT_TRUE(argb.save(m_dir.path() + "/argb.png"));
    CImage32 image;
    m_dpi = 0;
    ASSERT_TRUE(LoadImageFile(image, PathOf("argb.png"), m_dpi, m_depth));
    EXPECT_EQ(m_dpi, 600);
    EXPECT_EQ(m_depth, -1); // only the TIFF reader reports a depth
    EXPECT_EQ(image.GetPixel(0, 0).m_v, 0x80FF0000u);
    EXPECT_EQ(image.GetPixel(1, 0).m_v, 0xFF00FF00u);

    // An indexed image takes its colours from the table, not its indices.
    QImage indexed(2, 1, QImage::Format_Indexed8);
    indexed.setColorTable({0xFFFF0000u, 0xFF0000FFu});
    // The indices run against the table order, so blue must come first.
    indexed.setPixel(0, 0, 1);
    indexed.setPixel(1, 0, 0);
    ASSERT_TRUE(indexed.save(m_dir.path() + "/indexed.png"));
    ASSERT_TRUE(LoadImageFile(image, PathOf("indexed.png"), m_dpi, m_depth));
    EXPECT_EQ(image.GetPixel(0, 0).m_v, 0xFF0000FFu);
    EXPECT_EQ(image.GetPixel(1, 0).m_v, 0xFFFF0000u);
}

TEST_F(ImageLoadTest, BmpFilesLoadThroughQt)
{
    CImage32 written(3, 2);
    // The highest factor is 6, and 0x2A * 6 = 252 still fits a byte, so no channel carries into
    // the next. All six colours differ, which would expose flipped rows.
    for (int i = 0; i < 6; ++i)
        written.SetPixel(i % 3, i / 3, TPixel32{0xFF000000u | (0x2A1B0Cu * (i + 1))});
    // The upper-case ending must be recognised too.
    ASSERT_TRUE(SaveBmp32(written, PathOf("pic.BMP"), 600, nullptr));
    CImage32 image;
    ASSERT_TRUE(LoadImageFile(image, PathOf("pic.BMP"), m_dpi, m_depth));
    ASSERT_EQ(image.m_width, 3);
    ASSERT_EQ(image.m_height, 2);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(image.GetPixel(i % 3, i / 3).m_v, written.GetPixel(i % 3, i / 3).m_v) << i;
}

TEST_F(ImageLoadTest, UnreadableFilesFail)
{
    CImage32 image;
    EXPECT_FALSE(LoadImageFile(image, PathOf("missing.png"), m_dpi, m_depth));
    EXPECT_FALSE(LoadImageFile(image, Write("junk.jpg", {1, 2, 3, 4, 5}), m_dpi, m_depth));
    // The signature alone, with no header behind it.
    EXPECT_FALSE(LoadImageFile(image, Write("layered.psd", {'8', 'B', 'P', 'S'}), m_dpi, m_depth));
}

// ---- icon scaling ----

TEST(ScaleIconImageTest, ScalesByUiScaleAndFactor)
{
    CImage32 icon(16, 16);
    icon.Fill(TPixel32{0xFF336699u});
    icon.SetPixel(3, 4, TPixel32{0xFF000000u});

    // The UI scale outlives the call and affects later ones, so each step sets it or relies on the
    // last value.
    SetUIScale(1.0);
    ScaleIconImage(icon, 1.0);
    EXPECT_EQ(icon.m_width, 16);
    EXPECT_EQ(icon.GetPixel(3, 4).m_v, 0xFF000000u); // untouched

    // Clears the dark pixel, so that the scaled image has one colour however neighbours are mixed.
    icon.Fill(TPixel32{0xFF336699u});
    SetUIScale(1.5);
    ScaleIconImage(icon, 1.0);
    EXPECT_EQ(icon.m_width, 24);
    EXPECT_EQ(icon.m_height, 24);
    EXPECT_EQ(icon.GetPixel(23, 23).m_v, 0xFF336699u);

    SetUIScale(1.0);
    // Scaling works in place and starts from the current 24 pixels: 24 * 1.0 * 0.5 = 12.
    ScaleIconImage(icon, 0.5);
    EXPECT_EQ(icon.m_width, 12);
    EXPECT_EQ(icon.GetPixel(0, 0).m_v, 0xFF336699u);
}

// Appends the low count bytes of value, lowest first: 24 over two bytes gives 0x18, 0x00.
void PutLe(std::vector<uint8_t>& bytes, uint32_t value, int count)
{
    for (int k = 0; k < count; ++k)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * k)));
}

// A BMP file of a 24-bit header of the size and a few bytes of pixels.
std::vector<uint8_t> HugeBmp(uint32_t side)
{
    std::vector<uint8_t> bytes{'B', 'M'};
    // The file size is stated truthfully, 118 bytes, whatever side claims. A side of 4 needs 4
    // rows of 12 bytes, which the 64 pixel bytes cover; 16000 would need 768000000.
    PutLe(bytes, 54 + 64, 4);
    PutLe(bytes, 0, 4);
    PutLe(bytes, 54, 4);
    PutLe(bytes, 40, 4);
    PutLe(bytes, side, 4);
    PutLe(bytes, side, 4);
    PutLe(bytes, 1, 2);
    PutLe(bytes, 24, 2);
    for (int k = 0; k < 6; ++k)
        PutLe(bytes, 0, 4);
    bytes.resize(bytes.size() + 64, 0x7F);
    return bytes;
}

// A GIF file of a logical screen and one image of the size whose data ends at once.
std::vector<uint8_t> HugeGif(uint32_t side)
{
    std::vector<uint8_t> bytes{'G', 'I', 'F', '8', '9', 'a'};
    // Sizes take two bytes here, so side must stay below 65536. The image data is the same few
    // bytes for any side.
    PutLe(bytes, side, 2);
    PutLe(bytes, side, 2);
    bytes.insert(bytes.end(), {0x80, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, ','});
    PutLe(bytes, 0, 4);
    PutLe(bytes, side, 2);
    PutLe(bytes, side, 2);
    bytes.insert(bytes.end(), {0, 2, 2, 0x4C, 0x01, 0, ';'});
    return bytes;
}

// A picture whose header claims far more pixels than its few bytes could
// hold is refused before anything is decoded or held at that size.
TEST_F(ImageLoadTest, HugeHeadersOverFewBytesAreRefused)
{
    // The forms at the size their bytes hold load.
    CImage32 image;
    // Shows that the hand-made files are well formed, so the refusals below come from the claimed
    // size.
    EXPECT_TRUE(LoadImageFile(image, Write("small.bmp", HugeBmp(4)), m_dpi, m_depth));
    EXPECT_EQ(4, image.m_width);
    EXPECT_TRUE(LoadImageFile(image, Write("small.gif", HugeGif(4)), m_dpi, m_depth));
    EXPECT_EQ(4, image.m_width);
    const WString bmp = Write("huge.bmp", HugeBmp(16000));
    const WString gif = Write("huge.gif", HugeGif(16000));
    for (const WString& path : {bmp, gif})
        EXPECT_FALSE(LoadImageFile(image, path, m_dpi, m_depth)) << WStringToUtf8(path);
    if (!kPeakMemoryMeasurable)
        GTEST_SKIP() << "a sanitizer's own memory hides the work's";
    for (const WString& path : {bmp, gif}) {
        // The image is created inside the callback, so its memory falls within the measured work.
        // The callback gives true when the load is refused.
        const int64_t growth = ChildPeakGrowth([&path] {
            CImage32 loaded;
            int32_t dpi = 0;
            int32_t depth = 0;
            return !LoadImageFile(loaded, path, dpi, depth);
        });
        EXPECT_GE(growth, 0) << WStringToUtf8(path);
        // 64 MiB is far below the 16000 * 16000 * 4 = 1024000000 bytes that the full image would
        // take.
        EXPECT_LT(growth, 64 << 20) << WStringToUtf8(path);
    }
}

} // namespace
