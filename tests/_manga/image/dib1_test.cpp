// test-program: own (makes its own Qt application object, one per process)
#include "_manga/image/dib1.h"

#include "_manga/image/image.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QGuiApplication>
#include <QPainter>

#include <cstdlib>
#include <vector>

// The offscreen platform plugin of Qt 5 never frees its screen objects; those
// leaks are Qt's own.
extern "C" const char* __lsan_default_suppressions()
{
    // LeakSanitizer looks this function up by its exact C name and reads one suppression pattern
    // per line. Leaks whose call stack passes through one of these libraries are not reported.
    return "leak:libqoffscreen.so\nleak:libQt5Gui.so\nleak:libQt5Core.so\n";
}

namespace {

using namespace vask;

// Paints one white pixel through the section's drawing surface.
void DrawWhitePixel(CDibSection& dib, int x, int y)
{
    // The painter belongs to the section's drawing surface, so it is not deleted here. The ASSERT
    // leaves only this helper, and the calling test goes on.
    QPainter* painter = GetDcPainter(dib.GetDC());
    ASSERT_NE(painter, nullptr);
    painter->fillRect(x, y, 1, 1, Qt::white);
}

// Memory row 0 is the bottom row of the picture. The caller gives the stride, the row length in
// bytes after padding.
uint8_t* DibRow(CDibSection& dib, int stride, int memoryRow)
{
    return dib.m_bits + memoryRow * stride;
}

TEST(DibSectionTest, StartsEmptyAndReleaseIsRepeatable)
{
    CDibSection dib;
    EXPECT_EQ(dib.m_bits, nullptr);
    EXPECT_EQ(dib.GetDC(), nullptr);
    // Releasing a section that holds nothing must do no harm, whether it was never created or was
    // released before.
    dib.Release();
    ASSERT_TRUE(dib.Create1(16, 4));
    dib.Release();
    EXPECT_EQ(dib.m_bits, nullptr);
    EXPECT_EQ(dib.GetDC(), nullptr);
    dib.Release();
    EXPECT_EQ(dib.m_bits, nullptr);
}

TEST(DibSectionTest, CreateStoresTheSizeAndClearsTheBitsToBlack)
{
    CDibSection dib;
    ASSERT_TRUE(dib.Create1(10, 3));
    EXPECT_EQ(dib.m_width, 10);
    EXPECT_EQ(dib.m_height, 3);
    EXPECT_EQ(dib.m_bitCount, 1);
    ASSERT_NE(dib.m_bits, nullptr);
    ASSERT_NE(dib.GetDC(), nullptr);
    // 10 bits round up to a 4-byte row.
    for (int i = 0; i < 3 * 4; ++i)
        EXPECT_EQ(dib.m_bits[i], 0) << i;
}

// Where a white pixel drawn at (x, y) lands: memory row (bottom-up), byte,
// and bit (leftmost pixel highest).
struct TPixelCase {
    int width;
    int height;
    // Bytes in a row, rounded up to whole 32-bit units: 10 or 32 pixels take 4 bytes and 33 take
    // 8.
    int stride;
    int x;
    int y;
};

// The cases sit on the edges of bytes and rows. Pixel (9, 2) of a 10 x 3 section lands in memory
// row 3 - 1 - 2 = 0, byte 9 / 8 = 1, with the bit 0x80 >> 1 = 0x40. After conversion the same
// pixel is bit 1 << 1 of byte 1 in image row 2.
TEST(DibSectionTest, DrawnPixelsLandBottomUpWithTheLeftmostPixelHighest)
{
    const TPixelCase cases[] = {
        {10, 1, 4, 0, 0}, {10, 3, 4, 0, 0}, {10, 3, 4, 9, 2}, {10, 3, 4, 7, 1},
        {10, 3, 4, 8, 0}, {33, 2, 8, 32, 1}, {32, 2, 4, 31, 0},
    };
    for (const TPixelCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.x << "," << c.y);
        CDibSection dib;
        ASSERT_TRUE(dib.Create1(c.width, c.height));
        DrawWhitePixel(dib, c.x, c.y);
        const int memoryRow = c.height - 1 - c.y;
        for (int row = 0; row < c.height; ++row) {
            // The loop runs over the full stride, so a stray bit in the padding would fail as
            // well.
            for (int j = 0; j < c.stride; ++j) {
                const bool hit = row == memoryRow && j == c.x / 8;
                EXPECT_EQ(DibRow(dib, c.stride, row)[j], hit ? 0x80 >> (c.x % 8) : 0) << row << "/" << j;
            }
        }
        CImage1 image;
        dib.ToImage1(image);
        ASSERT_EQ(image.GetWidth(), c.width);
        ASSERT_EQ(image.GetHeight(), c.height);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                EXPECT_EQ(image.GetPixel(x, y).m_v, x == c.x && y == c.y ? 1 : 0) << x << "," << y;
        EXPECT_EQ(image.GetRowConst(c.y)[c.x / 8], 1 << (c.x % 8));
    }
}

TEST(DibSectionTest, ToImageReversesTheBitsOfEveryByteAndFlipsTheRows)
{
    // 0xC1 is 11000001 and reads 10000011, or 0x83, from the other end; 0xAA becomes 0x55 in the
    // same way.
    CDibSection dib;
    ASSERT_TRUE(dib.Create1(16, 2));
    // Memory row 0 is the bottom image row.
    const uint8_t bottom[2] = {0xC1, 0x0F};
    const uint8_t top[2] = {0x80, 0xAA};
    // Two bytes hold the 16 pixels and two more pad the row, so the second memory row starts at
    // byte 4.
    dib.m_bits[0] = bottom[0];
    dib.m_bits[1] = bottom[1];
    dib.m_bits[4] = top[0];
    dib.m_bits[5] = top[1];
    CImage1 image;
    dib.ToImage1(image);
    ASSERT_EQ(image.GetWidth(), 16);
    EXPECT_EQ(image.GetRowConst(0)[0], 0x01);
    EXPECT_EQ(image.GetRowConst(0)[1], 0x55);
    EXPECT_EQ(image.GetRowConst(1)[0], 0x83);
    EXPECT_EQ(image.GetRowConst(1)[1], 0xF0);
}

TEST(DibSectionTest, CreateAgainFreesTheOldBitmapAndStartsBlack)
{
    CDibSection dib;
    ASSERT_TRUE(dib.Create1(8, 8));
    DrawWhitePixel(dib, 3, 3);
    ASSERT_TRUE(dib.Create1(20, 5));
    EXPECT_EQ(dib.m_width, 20);
    EXPECT_EQ(dib.m_height, 5);
    CImage1 image;
    dib.ToImage1(image);
    ASSERT_EQ(image.GetWidth(), 20);
    ASSERT_EQ(image.GetHeight(), 5);
    // The white pixel drawn before the second Create1 must be gone.
    EXPECT_TRUE(image.IsClear());
    // The last pixel of the new size shows that drawing goes to the new bitmap. The same image
    // object is then filled a second time.
    DrawWhitePixel(dib, 19, 4);
    dib.ToImage1(image);
    EXPECT_EQ(image.GetPixel(19, 4).m_v, 1);
}

TEST(DibSectionTest, FailedCreateHoldsNothingButKeepsTheSize)
{
    CDibSection dib;
    ASSERT_TRUE(dib.Create1(8, 8));
    // 12,500 bytes a row x 200,000 rows is more than one bitmap may hold.
    EXPECT_FALSE(dib.Create1(100000, 200000));
    EXPECT_EQ(dib.m_bits, nullptr);
    EXPECT_EQ(dib.GetDC(), nullptr);
    EXPECT_EQ(dib.m_width, 100000);
    EXPECT_EQ(dib.m_height, 200000);
    EXPECT_EQ(dib.m_bitCount, 1);
    EXPECT_FALSE(dib.Create1(0, 4));
    EXPECT_FALSE(dib.Create1(4, 0));
    EXPECT_FALSE(dib.Create1(4, -3));
}

TEST(DibSectionTest, ToImageWithoutBitsOnlySizesAndClearsTheImage)
{
    CImage1 image(3, 2);
    image.Fill(true);
    CDibSection never;
    // A section that was never created leaves the image alone, both its size and its ink.
    never.ToImage1(image);
    EXPECT_EQ(image.GetWidth(), 3);
    EXPECT_TRUE(image.IsFilledWith(TPixel1{1}));

    CDibSection failed;
    EXPECT_FALSE(failed.Create1(5, -1));
    // A failed create did record a size, so here the image is resized and cleared; the height of
    // -1 comes out as 1.
    failed.ToImage1(image);
    EXPECT_EQ(image.GetWidth(), 5);
    EXPECT_EQ(image.GetHeight(), 1);
    EXPECT_TRUE(image.IsClear());
}

// Makes image allocations fail while it is installed.
void* FailingAllocator(size_t)
{
    return nullptr;
}

TEST(DibSectionTest, ToImageIntoAnImageThatCannotGrowWritesNothingOutside)
{
    CDibSection dib;
    ASSERT_TRUE(dib.Create1(64, 16));
    DrawWhitePixel(dib, 63, 15);
    CImage1 image;
    // Gives the image its 1 x 1 size while memory can still be had. The conversion then cannot
    // enlarge it, and copying 64 x 16 pixels regardless would write past its storage.
    image.Fill(false);
    SetImageAllocator(FailingAllocator);
    dib.ToImage1(image);
    // Put back before the checks, so that later images can be allocated whatever the result.
    SetImageAllocator(nullptr);
    EXPECT_EQ(image.GetWidth(), 1);
    EXPECT_EQ(image.GetHeight(), 1);
}

// Nine pixels use a single bit of the second byte. The image starts full of ink, and what is left
// of that ink after the conversion would make it differ from a cleared one.
TEST(DibSectionTest, ImageRowsKeepNoStaleBytesAfterTheBitmap)
{
    CDibSection dib;
    ASSERT_TRUE(dib.Create1(9, 2));
    CImage1 image(9, 2);
    image.Fill(true);
    dib.ToImage1(image);
    CImage1 clear(9, 2);
    clear.Fill(false);
    EXPECT_TRUE(image.Equals(clear));
}

TEST(DibSectionTest, TextDrawnWhiteOnBlackComesOutUpright)
{
    int argc = 1;
    char name[] = "dib1_test";
    char* argv[] = {name, nullptr};
    // Qt needs the application object before it can draw text, and argc and argv must stay alive
    // as long as the object does.
    QGuiApplication app(argc, argv);
    CDibSection dib;
    ASSERT_TRUE(dib.Create1(40, 40));
    QPainter* painter = GetDcPainter(dib.GetDC());
    ASSERT_NE(painter, nullptr);
    QFont font;
    font.setPixelSize(30);
    painter->setFont(font);
    painter->setPen(Qt::white);
    painter->drawText(QRect(0, 0, 40, 40), Qt::AlignCenter, "L");
    CImage1 image;
    dib.ToImage1(image);
    // The foot of the L is its widest row and lies below its stem.
    std::vector<int> inkPerRow;
    for (int y = 0; y < 40; ++y) {
        int ink = 0;
        for (int x = 0; x < 40; ++x)
            ink += image.GetPixel(x, y).m_v;
        // Blank rows above and below the letter are dropped, so front() is its top row and back()
        // its foot.
        if (ink > 0)
            inkPerRow.push_back(ink);
    }
    // Guards front() and back() against an empty list if the font drew nothing. An upside-down
    // picture would put the wide foot first and fail the comparison below.
    ASSERT_GE(inkPerRow.size(), 5u);
    EXPECT_LT(inkPerRow.front() * 2, inkPerRow.back());
}

} // namespace
