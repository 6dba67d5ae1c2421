/*
 * Saves generated pictures through SavePdfImage and takes the written file apart again. Pattern
 * makes a picture and RgbOf flattens that same picture to the bytes the PDF should hold, so the
 * expected samples never pass through the writer. One test checks page size, image and object
 * offsets of a good file, the other that a refused or failed save leaves the folder as it was.
 * Both work in a QTemporaryDir, which deletes itself with its contents.
 */
#include "_manga/format/pdf_writer.h"

#include "_manga/core/text_encoding.h"
#include "_manga/image/image.h"
#include "tests/support/file_bytes.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/pdf_contents.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace vask;

namespace {

WString PathIn(const QTemporaryDir& dir, const char* name)
{
    return Utf8ToWString(dir.path().toStdString() + "/" + name);
}

// Every pixel of its own colour.
CImage32 Pattern(int32_t width, int32_t height)
{
    CImage32 image(width, height);
    // The factor is odd, so different values of x * 53 + y * 7919 below 2^24 give different low 24
    // bits. What spills into the top byte vanishes in the OR, which keeps alpha at 255: pixel (1,
    // 0) is 53 * 0x010307 = 0x35A073, stored as 0xFF35A073.
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            image.SetPixel(x, y, TPixel32{0xFF000000u | (0x010307u * static_cast<uint32_t>(x * 53 + y * 7919))});
    return image;
}

std::vector<uint8_t> RgbOf(const CImage32& image)
{
    std::vector<uint8_t> rgb;
    for (int32_t y = 0; y < image.GetHeight(); ++y)
        for (int32_t x = 0; x < image.GetWidth(); ++x) {
            const uint32_t v = image.GetPixel(x, y).m_v;
            // Red, green, blue with the top row first and no alpha, the order of 8-bit DeviceRGB
            // samples.
            rgb.insert(rgb.end(), {uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
        }
    return rgb;
}

// The page is the picture's exact size at its resolution, however small, and
// the picture its own pixels; the cross-reference table points at each object.
TEST(PdfWriterTest, OnePageOfTheExactSizeHoldingThePixels)
{
    QTemporaryDir dir;
    // A page side in points is pixels * 72 / dpi, so 100 pixels at 600 dpi are 12. In the last
    // case 72 / 7 does not end; under the 1e-9 tolerance below, the file has to hold it rounded to
    // six decimals.
    const struct {
        int32_t width;
        int32_t height;
        int32_t dpi;
        std::vector<double> page;
    } cases[] = {
        {4, 4, 600, {0, 0, 0.48, 0.48}},
        {100, 37, 600, {0, 0, 12, 4.44}},
        {210, 2970, 300, {0, 0, 50.4, 712.8}},
        {350, 7, 350, {0, 0, 72, 1.44}},
        {1, 3, 7, {0, 0, 10.285714, 30.857143}},
    };
    for (const auto& c : cases) {
        const CImage32 image = Pattern(c.width, c.height);
        const WString path = PathIn(dir, "page.pdf");
        ASSERT_TRUE(SavePdfImage(path, image, c.dpi)) << c.width << "x" << c.height;
        const std::string bytes = GetFileBytes(path);
        EXPECT_EQ(0u, bytes.find("%PDF-1.4\n"));
        const TPdfContents pdf = ReadPdfContents(bytes);
        ASSERT_EQ(1u, pdf.pages.size());
        ASSERT_EQ(4u, pdf.pages[0].size());
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(c.page[i], pdf.pages[0][i], 1e-9) << c.width << "x" << c.height << " " << i;
        ASSERT_EQ(1u, pdf.images.size());
        EXPECT_EQ(c.width, pdf.images[0].width);
        EXPECT_EQ(c.height, pdf.images[0].height);
        EXPECT_EQ("DeviceRGB", pdf.images[0].colorSpace);
        EXPECT_EQ("FlateDecode", pdf.images[0].filter);
        EXPECT_TRUE(pdf.images[0].samples == RgbOf(image)) << c.width << "x" << c.height;

        const size_t table = bytes.find("xref\n0 7\n");
        ASSERT_NE(std::string::npos, table);
        EXPECT_NE(std::string::npos, bytes.find("startxref\n" + std::to_string(table) + "\n%%EOF\n"));
        for (int object = 1; object <= 6; ++object) {
            // The two heading lines take 9 bytes and an entry takes 20. Entry 0 is the free one,
            // so the entry of object 1 starts at table + 29, and its first ten digits are the
            // object's byte offset.
            const size_t offset = std::stoull(bytes.substr(table + 9 + 20 * object, 10));
            EXPECT_EQ(std::to_string(object) + " 0 obj\n", bytes.substr(offset, 8)) << object;
        }
    }
}

// Nothing is written without a resolution; a file
// that cannot be written leaves the old one as it was.
TEST(PdfWriterTest, RefusedAndFailedWritesKeepTheOldFile)
{
    QTemporaryDir dir;
    const WString path = PathIn(dir, "old.pdf");
    ASSERT_TRUE(PutFileBytes(path, "old"));
    EXPECT_FALSE(SavePdfImage(path, Pattern(4, 4), 0));
    EXPECT_FALSE(SavePdfImage(path, Pattern(4, 4), -72));
    EXPECT_EQ("old", GetFileBytes(path));
    // The folder part of this path is the file old.pdf, and that of the next one does not exist,
    // so neither target can be created.
    EXPECT_FALSE(SavePdfImage(PathIn(dir, "old.pdf/inside.pdf"), Pattern(4, 4), 72));
    EXPECT_FALSE(SavePdfImage(PathIn(dir, "missing/page.pdf"), Pattern(4, 4), 72));
    {
        // A disk that fills up inside the picture's stream.
        const CFileSizeLimit full(4096);
        EXPECT_FALSE(SavePdfImage(path, Pattern(200, 200), 72));
    }
    EXPECT_EQ("old", GetFileBytes(path));
    // Hidden is in the filter so that a leftover whose name starts with a dot is counted too.
    EXPECT_EQ(1u, QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size()) << "no scratch file left";
}

} // namespace
