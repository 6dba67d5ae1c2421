// PNG files of every colour type and bit depth, with their transparency, and
// interlaced files, read through the animated-PNG reader.
#include "_manga/format/apng_reader.h"

#include "_manga/core/file.h"
#include "_manga/image/image.h"
#include "tests/support/file_bytes.h"
#include "tests/support/png_chunks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vask;

namespace {

// Gives a test its own PNG in the temporary folder, named after the running test so that two tests
// never share a file, and removes it afterwards. ReadPixels writes the bytes there and loads them
// back as plain numbers that can be compared whole.
class PngLayoutFile : public ::testing::Test {
protected:
    ~PngLayoutFile() override { RemoveFile(m_path); }

    // The pixels of every frame the reader hands out, row by row, 0xAARRGGBB.
    std::vector<std::vector<uint32_t>> ReadPixels(const std::string& bytes)
    {
        // Stays empty when the file cannot be written or the reader refuses it, so callers see a
        // failure as a wrong frame count.
        std::vector<std::vector<uint32_t>> frames;
        TImageList list;
        if (!PutFileBytes(m_path, bytes) || !LoadApngFrames(m_path, list))
            return frames;
        for (int i = 0; i < list.m_count; ++i) {
            const CImage32& image = *list.m_images[i];
            frames.emplace_back();
            for (int32_t y = 0; y < image.GetHeight(); ++y)
                for (int32_t x = 0; x < image.GetWidth(); ++x)
                    frames.back().push_back(image.GetPixel(x, y).m_v);
        }
        return frames;
    }

    WString m_path = GetTempFolder() + u"png_layout_test_" +
                     Utf8ToWString(::testing::UnitTest::GetInstance()->current_test_info()->name()) + u".png";
};

// A still PNG of one row: header, the chunks between, the raw rows deflated.
std::string LayoutPng(uint32_t width, uint8_t colorType, uint8_t depth, const std::string& between,
                      const std::string& raw, uint32_t height = 1, uint8_t interlace = 0)
{
    // The extra chunks go between IHDR and IDAT because a decoder needs PLTE and tRNS before the
    // pixels; with both, PLTE comes first. The raw data must already carry a filter byte in front
    // of each row, and for an interlaced file in front of each row of each pass.
    return PngSignatureBytes() + PngChunk("IHDR", PngHeaderData(width, height, colorType, depth, interlace)) + between +
           PngChunk("IDAT", Deflate(raw)) + PngChunk("IEND", "");
}

// Appends one char at a time, so a 0 is a byte like any other and does not end the string as it
// would in a literal.
std::string ByteString(std::initializer_list<int> values)
{
    std::string bytes;
    for (const int v : values)
        bytes += static_cast<char>(v);
    return bytes;
}

// Palette indexes 0, 1 and 2 are red, green and blue.
const std::string kRedGreenBlue = PngChunk("PLTE", ByteString({255, 0, 0, 0, 255, 0, 0, 0, 255}));

// Interlaced files go through Qt's reader, whose palette, grey and 16-bit
// images come out as 32-bit colour too. Adam7 over 2 x 2: pass 1 holds
// (0, 0), pass 6 (1, 0), pass 7 row 1.
TEST_F(PngLayoutFile, EveryColourTypeDepthAndInterlaceDecodesWithItsTransparency)
{
    const uint32_t w = 0xFFFFFFFFu, k = 0xFF000000u;
    // The tRNS chunk holds a single alpha, for index 0. Palette entries beyond the end of tRNS are
    // opaque.
    const std::string fourColours =
        PngChunk("PLTE", ByteString({255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255})) + PngChunk("tRNS", ByteString({0x80}));
    // The first byte of a row is its filter, 0 for none and 1 for Sub. Small samples are packed
    // from the high bit down and stretched to 0..255: 0x1B at 2 bits is 0, 1, 2, 3, and times 85
    // that gives 0x00, 0x55, 0xAA, 0xFF. 16-bit samples are divided by 257 and rounded: 0x12FF
    // gives 0x13, 0x127F gives 0x12.
    const struct {
        const char* name;
        // A key is compared at the file's own depth, before rounding. With the 16-bit key 0x12FF,
        // the samples 0x12FF and 0x1300 both become 0x13, yet only the first turns transparent. A
        // keyed pixel keeps its colour and loses just its alpha.
        std::string bytes;
        // In the unknown filter case the lower row uses filter 2 (Up), which adds the row above.
        // Its grey 0x1000 and alpha 0 come out as 0xFF101010, so the failed row must count as
        // opaque black there, not as zero bytes.
        std::vector<uint32_t> pixels;
    } cases[] = {
        {"grey 1 bit", LayoutPng(3, 0, 1, "", ByteString({0, 0xA0})), {w, k, w}},
        {"grey 2 bits", LayoutPng(4, 0, 2, "", ByteString({0, 0x1B})), {k, 0xFF555555u, 0xFFAAAAAAu, w}},
        {"grey 4 bits", LayoutPng(3, 0, 4, "", ByteString({0, 0x0F, 0x70})), {k, w, 0xFF777777u}},
        {"grey 8 bits", LayoutPng(1, 0, 8, "", ByteString({0, 0x40})), {0xFF404040u}},
        {"grey 16 bits, rounded", LayoutPng(2, 0, 16, "", ByteString({0, 0x12, 0xFF, 0x12, 0x7F})),
         {0xFF131313u, 0xFF121212u}},
        {"grey and alpha 8 bits", LayoutPng(1, 4, 8, "", ByteString({0, 0x30, 0x80})), {0x80303030u}},
        {"grey and alpha 16 bits", LayoutPng(1, 4, 16, "", ByteString({0, 0xFF, 0xFF, 0x01, 0x01})), {0x01FFFFFFu}},
        {"RGB 16 bits", LayoutPng(1, 2, 16, "", ByteString({0, 0x12, 0xFF, 0, 0, 0xFF, 0xFF})), {0xFF1300FFu}},
        {"RGBA 16 bits", LayoutPng(1, 6, 16, "", ByteString({0, 0, 0, 0x80, 0x80, 0, 0, 0x7F, 0x7F})), {0x7F008000u}},
        {"palette 1 bit", LayoutPng(2, 3, 1, PngChunk("PLTE", ByteString({255, 0, 0, 0, 0, 255})), ByteString({0, 0x40})),
         {0xFFFF0000u, 0xFF0000FFu}},
        {"palette 2 bits", LayoutPng(3, 3, 2, kRedGreenBlue, ByteString({0, 0x24})),
         {0xFFFF0000u, 0xFF0000FFu, 0xFF00FF00u}},
        {"palette 4 bits with alphas",
         LayoutPng(2, 3, 4, kRedGreenBlue + PngChunk("tRNS", ByteString({255, 255, 0x40})), ByteString({0, 0x21})),
         {0x400000FFu, 0xFF00FF00u}},
        {"grey 8 bits with a key", LayoutPng(2, 0, 8, PngChunk("tRNS", ByteString({0, 0x40})), ByteString({0, 0x40, 0x41})),
         {0x00404040u, 0xFF414141u}},
        {"grey 1 bit with a key", LayoutPng(2, 0, 1, PngChunk("tRNS", ByteString({0, 1})), ByteString({0, 0x80})),
         {0x00FFFFFFu, k}},
        {"grey 16 bits with a key",
         LayoutPng(2, 0, 16, PngChunk("tRNS", ByteString({0x12, 0xFF})), ByteString({0, 0x12, 0xFF, 0x13, 0x00})),
         {0x00131313u, 0xFF131313u}},
        {"RGB 8 bits with a key",
         LayoutPng(2, 2, 8, PngChunk("tRNS", ByteString({0, 1, 0, 2, 0, 3})), ByteString({0, 1, 2, 3, 1, 2, 4})),
         {0x00010203u, 0xFF010204u}},
        {"RGB 16 bits with a key",
         LayoutPng(1, 2, 16, PngChunk("tRNS", ByteString({0x12, 0xFF, 0, 0, 0xFF, 0xFF})),
                   ByteString({0, 0x12, 0xFF, 0, 0, 0xFF, 0xFF})),
         {0x001300FFu}},
        {"RGBA takes no key", LayoutPng(1, 6, 8, PngChunk("tRNS", ByteString({0, 1, 0, 2, 0, 3})), ByteString({0, 1, 2, 3, 0x80})),
         {0x80010203u}},
        {"Sub at 16 bits reaches back two bytes", LayoutPng(2, 0, 16, "", ByteString({1, 0x10, 0, 1, 0})),
         {0xFF101010u, 0xFF111111u}},
        {"Sub at 1 bit reaches back one byte", LayoutPng(16, 0, 1, "", ByteString({1, 0x0F, 0xF0})),
         {k, k, k, k, w, w, w, w, w, w, w, w, w, w, w, w}},
        {"an unknown filter at 16 bits gives black, seen from below",
         LayoutPng(1, 4, 16, "", ByteString({7, 1, 2, 3, 4, 2, 0x10, 0, 0, 0}), 2), {k, 0xFF101010u}},
        {"interlaced palette", LayoutPng(2, 3, 8, fourColours, ByteString({0, 0, 0, 1, 0, 2, 3}), 2, 1),
         {0x80FF0000u, 0xFF00FF00u, 0xFF0000FFu, w}},
        {"interlaced grey 16 bits", LayoutPng(1, 0, 16, "", ByteString({0, 0x80, 0x80}), 1, 1), {0xFF808080u}},
        {"interlaced grey 1 bit", LayoutPng(1, 0, 1, "", ByteString({0, 0x80}), 1, 1), {w}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::vector<uint32_t>> frames = ReadPixels(c.bytes);
        // Has to stop the test here, since frames[0] does not exist after a failed load.
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0], c.pixels);
    }
}

TEST_F(PngLayoutFile, ASixteenBitGreyAnimationWithAKeyComposes)
{
    // The first fcTL stands before IDAT, which makes the still image frame 0. Frame 1 is a single
    // pixel at x = 1, and its data sits in fdAT; fcTL and fdAT share one run of sequence numbers,
    // here 0, 1, 2.
    const std::string bytes =
        PngSignatureBytes() + PngChunk("IHDR", PngHeaderData(2, 1, 0, 16)) + PngChunk("tRNS", ByteString({0x12, 0x34})) +
        PngChunk("acTL", PngU32(2) + PngU32(0)) + PngChunk("fcTL", PngFrameControl(0, 2, 1, 0, 0, 1, 10, 0, 0)) +
        PngChunk("IDAT", Deflate(ByteString({0, 0x12, 0xFF, 0x12, 0x34}))) +
        PngChunk("fcTL", PngFrameControl(1, 1, 1, 1, 0, 1, 10, 0, 0)) +
        PngChunk("fdAT", PngU32(2) + Deflate(ByteString({0, 0xFF, 0xFF}))) + PngChunk("IEND", "");
    uint32_t width = 0, height = 0, frames = 0, plays = 0;
    ASSERT_TRUE(PutFileBytes(m_path, bytes));
    ASSERT_TRUE(GetApngInfo(m_path, width, height, frames, plays));
    EXPECT_EQ(frames, 2u);
    // In frame 0 the sample 0x12FF rounds to 0x13, while 0x1234 equals the key and keeps 0x12 with
    // alpha 0. Frame 1 replaces only the right pixel; the left one stays because frame 0 is not
    // disposed of.
    const std::vector<std::vector<uint32_t>> expected = {{0xFF131313u, 0x00121212u}, {0xFF131313u, 0xFFFFFFFFu}};
    EXPECT_EQ(ReadPixels(bytes), expected);
}

} // namespace
