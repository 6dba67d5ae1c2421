/*
 * Checks one bit per pixel bitmaps whose memory is painted through a QPainter. A bitmap is created
 * from a header, selected into a memory surface, painted through that surface's painter and then
 * read back as raw bytes. It can be deleted only once no surface holds it, so the tests deselect
 * it or delete the surface first.
 */
#include "platform/dib1_qt.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <cstring>

namespace {

using namespace vask;

// The zeroed memory leaves palette entry 0 black; entry 1 is white, so a set bit means white.
TDibInfo1 MakeInfo(int32_t width, int32_t height)
{
    TDibInfo1 info;
    std::memset(&info, 0, sizeof(info));
    info.m_header.m_size = 40;
    info.m_header.m_width = width;
    info.m_header.m_height = height;
    info.m_header.m_planes = 1;
    info.m_header.m_bitCount = 1;
    info.m_header.m_compression = DIB_UNCOMPRESSED;
    info.m_palette[1] = TDibPaletteEntry{255, 255, 255, 0};
    return info;
}

TEST(Dib1QtTest, RefusesHeadersItCannotHonour)
{
    struct TCase {
        const char* what;
        void (*spoil)(TDibHeader&);
    };
    const TCase cases[] = {
        {"header size", [](TDibHeader& h) { h.m_size = 12; }},
        {"planes", [](TDibHeader& h) { h.m_planes = 2; }},
        {"bit count", [](TDibHeader& h) { h.m_bitCount = 8; }},
        {"compression", [](TDibHeader& h) { h.m_compression = 1; }},
        {"zero width", [](TDibHeader& h) { h.m_width = 0; }},
        {"negative width", [](TDibHeader& h) { h.m_width = -5; }},
        {"zero height", [](TDibHeader& h) { h.m_height = 0; }},
        {"lowest height", [](TDibHeader& h) { h.m_height = INT32_MIN; }},
        {"over 2^31 bytes", [](TDibHeader& h) { h.m_width = 2000000000; }},
    };
    for (const TCase& c : cases) {
        // The height of 4000 matters for the last case: 2000000000 / 8 = 250000000 bytes a row,
        // times 4000 rows, is far beyond 2^31.
        TDibInfo1 info = MakeInfo(16, 4000);
        c.spoil(info.m_header);
        // A non-null start value, never dereferenced, shows that a refusal really resets the
        // pointer.
        uint8_t* bits = reinterpret_cast<uint8_t*>(1);
        EXPECT_EQ(CreateDibSection1(info, bits), nullptr) << c.what;
        EXPECT_EQ(bits, nullptr) << c.what;
    }
}

TEST(Dib1QtTest, NegativeHeightGivesTopDownRows)
{
    uint8_t* bits = nullptr;
    CDibBitmap* bitmap = CreateDibSection1(MakeInfo(12, -3), bits);
    ASSERT_NE(bitmap, nullptr);
    CDibDc* dc = CreateMemoryDc();
    EXPECT_EQ(SelectDibBitmap(dc, bitmap), nullptr);
    GetDcPainter(dc)->fillRect(9, 0, 1, 1, Qt::white);
    GetDcPainter(dc)->fillRect(0, 2, 2, 1, Qt::white);
    // Rows are padded to 4 bytes, so 12 pixels take 4. Pixel 9 of row 0 is the second highest bit
    // of byte 1, 0x40; pixels 0 and 1 of row 2 are the top bits of byte 8, 0xC0.
    const uint8_t expected[12] = {0x00, 0x40, 0, 0, 0, 0, 0, 0, 0xC0, 0x00, 0, 0};
    EXPECT_EQ(std::memcmp(bits, expected, sizeof(expected)), 0);
    EXPECT_EQ(SelectDibBitmap(dc, nullptr), bitmap);
    DeleteMemoryDc(dc);
    EXPECT_TRUE(DeleteDibBitmap(bitmap));
}

TEST(Dib1QtTest, PaintedColoursTakeTheNearerPaletteEntry)
{
    uint8_t* bits = nullptr;
    CDibBitmap* bitmap = CreateDibSection1(MakeInfo(8, 1), bits);
    ASSERT_NE(bitmap, nullptr);
    CDibDc* dc = CreateMemoryDc();
    SelectDibBitmap(dc, bitmap);
    QPainter* painter = GetDcPainter(dc);
    painter->fillRect(0, 0, 8, 1, Qt::white);
    painter->fillRect(1, 0, 1, 1, QColor(30, 30, 30));
    painter->fillRect(2, 0, 1, 1, QColor(220, 220, 220));
    painter->fillRect(3, 0, 1, 1, Qt::black);
    // The leftmost pixel is the highest bit. 30 goes to black and 220 to white, giving 1010 1111,
    // or 0xAF.
    EXPECT_EQ(bits[0], 0xAF);
    DeleteMemoryDc(dc);
    EXPECT_TRUE(DeleteDibBitmap(bitmap));
}

TEST(Dib1QtTest, ASelectedBitmapBelongsToOneSurfaceAndIsNotDeleted)
{
    uint8_t* bits = nullptr;
    CDibBitmap* first = CreateDibSection1(MakeInfo(8, 2), bits);
    CDibBitmap* second = CreateDibSection1(MakeInfo(8, 2), bits);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    CDibDc* a = CreateMemoryDc();
    CDibDc* b = CreateMemoryDc();
    EXPECT_EQ(GetDcPainter(a), nullptr);
    EXPECT_EQ(SelectDibBitmap(a, first), nullptr);
    EXPECT_EQ(SelectDibBitmap(b, first), nullptr);
    // Null from SelectDibBitmap() can mean a refusal or that nothing was selected before; the
    // missing painter shows it was a refusal.
    EXPECT_EQ(GetDcPainter(b), nullptr);
    EXPECT_FALSE(DeleteDibBitmap(first));
    // Selecting another bitmap lets go of the first.
    EXPECT_EQ(SelectDibBitmap(a, second), first);
    EXPECT_NE(GetDcPainter(a), nullptr);
    EXPECT_TRUE(DeleteDibBitmap(first));
    // Deleting the surface lets go of its bitmap as well.
    DeleteMemoryDc(a);
    EXPECT_TRUE(DeleteDibBitmap(second));
    DeleteMemoryDc(b);
    EXPECT_TRUE(DeleteDibBitmap(nullptr));
}

} // namespace
