// The one-bit section of the text rasteriser and the 32-bit section behind
// the display images live side by side in one program: each keeps its own
// constructor, Release and destructor.
#include "_manga/image/dib1.h"
#include "platform/dib_view_qt.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <cstring>

namespace {

using namespace vask;

TEST(DibSectionsTest, OneBitAndThirtyTwoBitSectionsWorkInOneProgram)
{
    CDibSection mask;
    CDibSection32 display;
    ASSERT_TRUE(mask.Create1(10, 2));
    ASSERT_TRUE(display.Create(3, 2));

    QPainter* maskPainter = GetDcPainter(mask.GetDC());
    ASSERT_NE(maskPainter, nullptr);
    maskPainter->fillRect(0, 0, 1, 1, Qt::white);
    ASSERT_NE(display.GetPainter(), nullptr);
    display.GetPainter()->fillRect(0, 0, 3, 2, QColor(0x12, 0x34, 0x56));

    CImage1 image;
    mask.ToImage1(image);
    EXPECT_EQ(image.GetByte(0, 0), 0x01);
    EXPECT_EQ(image.GetByte(0, 1), 0x00);
    uint32_t first = 0;
    std::memcpy(&first, display.GetBits(), sizeof(first));
    EXPECT_EQ(first & 0x00FFFFFFu, 0x123456u);

    // Each Release frees its own kind of bitmap and leaves the other alone.
    mask.Release();
    EXPECT_EQ(mask.m_bits, nullptr);
    EXPECT_TRUE(display.IsValid());
    display.Release();
    EXPECT_FALSE(display.IsValid());
    ASSERT_TRUE(mask.Create1(4, 4));
    ASSERT_TRUE(display.Create(4, 4));
}

} // namespace
