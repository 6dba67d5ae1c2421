/*
 * Builds small PSD files byte by byte and checks what the probes report about depth, greyness and
 * thumbnail without loading the merged picture. Each test composes a file from the support
 * helpers, writes it to the fixture's single temporary path and passes that path to a probe. The
 * thumbnail tests share m_image, m_width and m_height as outputs, and a fake decoder reports back
 * through a global flag. Since the path is reused, a probe sees only the bytes written last.
 */
#include "_manga/format/psd_probe.h"

#include "_manga/core/file.h"
#include "_manga/image/image.h"
#include "tests/support/file_bytes.h"
#include "tests/support/psd_bytes.h"

#include <gtest/gtest.h>

#include <string>

using namespace vask;

namespace {

// Header, empty colour data, the resources, an empty layer section and the merged image.
std::string ProbeFile(uint32_t w, uint32_t h, uint32_t channels, uint32_t mode, const std::string& merged,
                      const std::string& resources = std::string())
{
    return Header(w, h, channels, mode) + CPsdBytes().U32(0).Section(resources).U32(0).Get() + merged;
}

// The 28-byte thumbnail header and its data.
std::string Thumbnail(uint32_t format, uint32_t w, uint32_t h, uint32_t rowBytes, const std::string& data)
{
    // The stated total, rowBytes * h, is computed apart from the real data length, so a caller can
    // make the two disagree: rows of 6 bytes and height 2 state 12 even when only 11 bytes follow.
    return CPsdBytes()
        .U32(format).U32(w).U32(h).U32(rowBytes).U32(rowBytes * h).U32(static_cast<uint32_t>(data.size()))
        .U16(24).U16(1).Bytes(data).Get();
}

// The decoder's signature has no context argument, so FillRed leaves its finding here for the test
// to read.
bool g_decoderCalled = false;

bool FillRed(CImage32& image, const uint8_t* bytes, int32_t count)
{
    // The count is compared first, so the bytes are indexed only when there are three of them. The
    // flag holds only if the decoder is handed the data after the 28-byte header.
    g_decoderCalled = count == 3 && bytes[0] == 0xFF && bytes[2] == 0xD9;
    image.Resize(1, 1);
    image.Fill(TPixel32{0xFFFF0000u});
    return true;
}

} // namespace

class PsdProbe : public ::testing::Test {
protected:
    ~PsdProbe() override { RemoveFile(m_path); }

    // Replaces the previous file and returns the fixture's own path, so later calls may use m_path
    // directly.
    const WString& Put(const std::string& bytes)
    {
        EXPECT_TRUE(PutFileBytes(m_path, bytes));
        return m_path;
    }

    WString m_path = GetTempFolder() + u"psd_probe_test.psd";
    CImage32 m_image;
    int32_t m_width = 0;
    int32_t m_height = 0;
};

TEST_F(PsdProbe, DepthAndGrey)
{
    struct TCase {
        uint32_t channels;
        uint32_t mode;
        int32_t depth;
        bool grey;
    };
    const TCase cases[] = {{1, 0, 1, false}, {1, 1, 8, true}, {2, 1, 32, true}, {3, 3, 32, false}, {4, 4, 32, false}};
    for (const TCase& c : cases) {
        int32_t depth = 0;
        ASSERT_TRUE(ProbePsdDepth(Put(Header(4, 4, c.channels, c.mode)), depth)) << c.mode;
        EXPECT_EQ(c.depth, depth) << c.channels << " " << c.mode;
        EXPECT_EQ(c.grey, IsPsdGrey(m_path)) << c.mode;
    }
    // The 99 is a marker: a refused probe must leave the caller's depth as it was.
    int32_t depth = 99;
    std::string other = Header(4, 4, 1, 1);
    other[0] = 'X';
    EXPECT_FALSE(ProbePsdDepth(Put(other), depth));
    EXPECT_FALSE(IsPsdGrey(m_path));
    EXPECT_FALSE(ProbePsdDepth(Put("8BPS"), depth));
    EXPECT_EQ(99, depth);
}

// No reader decodes 16 or 32-bit samples, so no load can take such a file.
TEST_F(PsdProbe, WiderSamplesAreRefused)
{
    for (uint32_t depth : {16u, 32u}) {
        int32_t probed = 99;
        // The bytes per sample go in as the channel count, 2 for 16 bits and 4 for 32, so the
        // refusal cannot be put down to data that is too short.
        const std::string merged = RawMerged(2, 2, static_cast<int32_t>(depth / 8), 0);
        const std::string file = Header(2, 2, 1, 1, depth) + CPsdBytes().U32(0).U32(0).U32(0).Get() + merged;
        EXPECT_FALSE(ProbePsdDepth(Put(file), probed)) << depth;
        EXPECT_EQ(99, probed) << depth;
    }
}

TEST_F(PsdProbe, RawThumbnailBytesAreBlueGreenRed)
{
    // Two pixels, rows padded to 8 bytes.
    const std::string data = std::string("\x10\x20\x30\x01\x02\x03\0\0", 8) + std::string("\x04\x05\x06\0\0\0\0\0", 8);
    // The unrelated resource 1005 comes first, so the reader has to step over it to reach the
    // thumbnail.
    const std::string resources = Resource(1005, std::string(16, '\0')) + Resource(1036, Thumbnail(0, 2, 2, 8, data));
    ASSERT_TRUE(ReadPsdThumbnail(Put(ProbeFile(300, 200, 3, 3, std::string(), resources)), m_image, m_width,
                                 m_height, nullptr));
    EXPECT_EQ(300, m_width);
    EXPECT_EQ(200, m_height);
    ASSERT_EQ(2, m_image.m_width);
    EXPECT_EQ(0xFF302010u, m_image.GetPixel(0, 0).m_v);
    EXPECT_EQ(0xFF030201u, m_image.GetPixel(1, 0).m_v);
    // The second row starts at byte 8. A reader that ignored the padding would start at byte 6 and
    // get 00 00 04 here.
    EXPECT_EQ(0xFF060504u, m_image.GetPixel(0, 1).m_v);
}

TEST_F(PsdProbe, NoUsableThumbnailGivesTheCheckerboard)
{
    const std::string jpeg = Resource(1036, Thumbnail(1, 1, 1, 3, "\xFF\xD8\xD9"));
    // Two pixels of three bytes need 6 bytes a row, and this header states 5.
    const std::string tooShortRows = Resource(1036, Thumbnail(0, 2, 2, 5, std::string(10, '\0')));
    const std::string rowsPastBlock = Resource(1036, Thumbnail(0, 2, 2, 6, std::string(11, '\0')));
    for (const std::string& resources : {std::string(), jpeg, tooShortRows, rowsPastBlock}) {
        // Even when the read fails, the size from the file header is returned and the image is
        // replaced by the checkerboard.
        EXPECT_FALSE(ReadPsdThumbnail(Put(ProbeFile(7, 9, 3, 3, std::string(), resources)), m_image, m_width,
                                      m_height, nullptr));
        EXPECT_EQ(7, m_width);
        EXPECT_EQ(9, m_height);
        ASSERT_EQ(128, m_image.m_width);
        ASSERT_EQ(128, m_image.m_height);
        EXPECT_EQ(0xFFF0F0F0u, m_image.GetPixel(0, 0).m_v);
        EXPECT_EQ(0xFFD0D0D0u, m_image.GetPixel(16, 0).m_v);
        EXPECT_EQ(0xFFF0F0F0u, m_image.GetPixel(16, 16).m_v);
    }
    // The same JPEG resource succeeds once a decoder is passed, so the failure above came from the
    // missing decoder and not from the block.
    ASSERT_TRUE(ReadPsdThumbnail(Put(ProbeFile(7, 9, 3, 3, std::string(), jpeg)), m_image, m_width, m_height,
                                 FillRed));
    EXPECT_TRUE(g_decoderCalled);
    EXPECT_EQ(0xFFFF0000u, m_image.GetPixel(0, 0).m_v);
}
