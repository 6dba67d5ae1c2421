/*
 * Checks the GIF palette builder and the encoder, partly byte by byte and partly through decoders.
 * RGBA or indexed frames go to an encoder that writes into a CFile: Open, then AddFrame or
 * AddIndexedFrame, then Close. After that a script returns a checker's report and the decoded
 * frames as JSON, to be compared with the input. Index 0 is the transparent one and marks pixels
 * that stay as they were, which leaves 255 colours at depth 8; pictures that must decode exactly
 * keep within that.
 */
#include "_manga/format/gif_encoder.h"

#include "_manga/core/file.h"
#include "_manga/image/image.h"
#include "tests/support/file_bytes.h"
#include "tests/support/script_json.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include <cstdint>
#include <string>
#include <vector>

using namespace vask;

namespace {

// R, G, B, A pixels.
struct TFrame {
    int32_t w, h;
    std::vector<uint8_t> rgba;

    // Starts as opaque white. The size is computed in size_t, so large frames do not overflow
    // int32_t.
    TFrame(int32_t width, int32_t height) : w(width), h(height), rgba(4 * static_cast<size_t>(width) * height, 255) {}
    void Set(int32_t x, int32_t y, uint32_t rgb)
    {
        // Rows follow each other without padding; x and y must lie inside the frame.
        uint8_t* p = &rgba[4 * (static_cast<size_t>(y) * w + x)];
        p[0] = static_cast<uint8_t>(rgb >> 16);
        p[1] = static_cast<uint8_t>(rgb >> 8);
        p[2] = static_cast<uint8_t>(rgb);
        p[3] = 255;
    }
    std::string Hex() const
    {
        // Lower case and two digits a byte, the form in which the script returns its frames.
        static const char digits[] = "0123456789abcdef";
        std::string hex;
        for (uint8_t b : rgba) {
            hex += digits[b >> 4];
            hex += digits[b & 15];
        }
        return hex;
    }
};

// Up to `colours` distinct colours in a pattern that changes with the seed.
TFrame Pattern(int32_t w, int32_t h, int colours, uint32_t seed)
{
    TFrame frame(w, h);
    uint32_t state = seed;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            state = state * 1664525u + 1013904223u;
            // Taken from the upper half of the state, because the low bits of such a generator
            // repeat after short periods.
            const uint32_t k = (state >> 16) % static_cast<uint32_t>(colours);
            // The multiplier is odd, so different k stay different colours modulo 2^24: 0 gives
            // 0x102030 and 1 gives 0x4D9F43.
            frame.Set(x, y, (k * 0x3D7F13u + 0x102030u) & 0xFFFFFFu);
        }
    return frame;
}

class GifEncoder : public ::testing::Test {
protected:
    ~GifEncoder() override { RemoveFile(m_path); }

    // Call it after the encoder's Close, which completes the file.
    QJsonObject ReadBack() const
    {
        return ReadScriptJson("tests/_manga/format/image_fixtures/read_image.py", m_path);
    }

    WString m_path = GetTempFolder() + u"gif_encoder_test_" +
                     Utf8ToWString(::testing::UnitTest::GetInstance()->current_test_info()->name()) + u".gif";
};

TEST(GifQuantizer, PalettesOfOneAndTwoColours)
{
    TGifQuantizer q;
    TFrame one(3, 2);
    for (int32_t i = 0; i < 6; ++i)
        one.Set(i % 3, i / 3, 0x204060);
    // Working space for the builder, as large as the picture; the four-pixel picture below fits
    // into it too.
    std::vector<uint8_t> sorted(one.rgba.size());
    MakeGifPalette(q, one.rgba.data(), 3, 2, nullptr, 8, sorted.data());
    EXPECT_EQ(q.m_heapSize, 1);
    EXPECT_EQ(q.m_palette.m_entries[1][0], 0x20);
    EXPECT_EQ(q.m_palette.m_entries[1][2], 0x60);
    // Black is far from the one colour present, yet the answer is 1: the lookup does not offer
    // entry 0.
    EXPECT_EQ(FindGifColor(q, 0, 0, 0), 1);

    TFrame two(4, 1);
    two.Set(0, 0, 0xFF0000);
    two.Set(1, 0, 0x0000FF);
    two.Set(2, 0, 0xFF0000);
    two.Set(3, 0, 0x0000FF);
    MakeGifPalette(q, two.rgba.data(), 4, 1, nullptr, 8, sorted.data());
    EXPECT_EQ(q.m_heapSize, 2);
    // Which colour lands in entry 1 is left open, so the expected index is worked out from the
    // palette itself.
    EXPECT_EQ(FindGifColor(q, 250, 0, 0), q.m_palette.m_entries[1][0] == 255 ? 1 : 2);
    EXPECT_EQ(FindGifColor(q, 0, 0, 250), q.m_palette.m_entries[1][2] == 255 ? 1 : 2);

    // Nothing changed since the previous frame: one empty leaf, entry 1 black.
    std::vector<uint8_t> previous = two.rgba;
    // The same quantizer is used again, and the count falls from 2 back to 1: a new palette keeps
    // nothing of the one before.
    MakeGifPalette(q, two.rgba.data(), 4, 1, previous.data(), 8, sorted.data());
    EXPECT_EQ(q.m_heapSize, 1);
    EXPECT_EQ(q.m_palette.m_entries[1][0] | q.m_palette.m_entries[1][1] | q.m_palette.m_entries[1][2], 0);
}

TEST_F(GifEncoder, OneRedPixelAtDepth8)
{
    CFile file;
    ASSERT_TRUE(file.OpenWrite(m_path));
    CGifEncoder encoder;
    ASSERT_TRUE(encoder.Open(&file, 1, 1, 0, 0, nullptr));
    TFrame red(1, 1);
    red.Set(0, 0, 0xFF0000);
    ASSERT_TRUE(encoder.AddFrame(red.rgba.data(), 1, 1, 10, 8, false));
    ASSERT_TRUE(encoder.Close());
    // A second Close has nothing open to end and says so.
    EXPECT_FALSE(encoder.Close());
    const std::string bytes = GetFileBytes(m_path);
    // Header 13, black pair 6, control 8, descriptor 10, table 768, then the image data.
    ASSERT_EQ(bytes.size(), 13u + 6 + 8 + 10 + 768 + 8 + 1);
    // Explicit lengths are needed because the expected bytes contain zeros. The flags 0xF0
    // announce a global table of two entries, the black pair of 6 bytes. No loop block follows, as
    // the fourth argument of Open was 0.
    EXPECT_EQ(bytes.substr(0, 13), std::string("GIF89a\x01\x00\x01\x00\xF0\x00\x00", 13));
    // The flags 0x05 are disposal 1, leave in place, plus the transparency bit; 0x0A is the delay
    // of 10 hundredths, and the transparent index is 0.
    EXPECT_EQ(bytes.substr(19, 8), std::string("\x21\xF9\x04\x05\x0A\x00\x00\x00", 8));
    // 0x87 announces a local table of 2^(7+1) = 256 entries, which are the 768 bytes.
    EXPECT_EQ(bytes.substr(27, 10), std::string("\x2C\0\0\0\0\x01\0\x01\0\x87", 10));
    EXPECT_EQ(bytes.substr(37, 6), std::string("\0\0\0\xFF\0\0", 6));
    // Minimum code size 8, a block of 5 bytes, and the terminator. Read from the low bit in 9-bit
    // codes, the block holds 256 (clear), 1 (red), 256 again and 257 (end): 36 bits, padded to 40.
    EXPECT_EQ(bytes.substr(37 + 768, 8), std::string("\x08\x05\x00\x03\x00\x0C\x08\x00", 8));
    EXPECT_EQ(bytes.back(), '\x3B');
}

TEST_F(GifEncoder, IndependentDecodersReadFramesDelaysLoopAndDisposal)
{
    CFile file;
    ASSERT_TRUE(file.OpenWrite(m_path));
    CGifEncoder encoder;
    ASSERT_TRUE(encoder.Open(&file, 64, 48, 1, 0, nullptr));
    std::vector<TFrame> frames;
    frames.push_back(Pattern(64, 48, 255, 1));
    // The second frame differs from the first in a 25 x 10 rectangle alone, so its other pixels
    // can be coded as unchanged and must still decode to the first frame's colours.
    frames.push_back(frames[0]);
    for (int32_t y = 10; y < 20; ++y)
        for (int32_t x = 5; x < 30; ++x)
            frames[1].Set(x, y, 0x10FF10);
    frames.push_back(Pattern(64, 48, 200, 7)); // fully changed
    const int32_t delays[] = {10, 25, 4};
    for (size_t i = 0; i < frames.size(); ++i)
        ASSERT_TRUE(encoder.AddFrame(frames[i].rgba.data(), 64, 48, delays[i], 8, false));
    ASSERT_TRUE(encoder.Close());

    const QJsonObject back = ReadBack();
    ASSERT_TRUE(back["checker_ok"].toBool()) << back["checker"].toString().toStdString();
    const std::string info = back["checker"].toString().toStdString();
    EXPECT_NE(info.find("3 images"), std::string::npos) << info;
    EXPECT_NE(info.find("loop forever"), std::string::npos) << info;
    EXPECT_NE(info.find("disposal asis"), std::string::npos) << info;
    EXPECT_NE(info.find("delay 0.25s"), std::string::npos) << info;
    EXPECT_EQ(back["loop"].toInt(), 0);
    const QJsonArray pillow = back["frames"].toArray();
    ASSERT_EQ(pillow.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pillow[i].toString().toStdString(), frames[static_cast<size_t>(i)].Hex()) << i;
        // Delays are given in hundredths of a second and read back in milliseconds, so 25 becomes
        // 250.
        EXPECT_EQ(back["durations"].toArray()[i].toInt(), delays[i] * 10);
        EXPECT_EQ(back["disposals"].toArray()[i].toInt(), 1);
    }
}

TEST_F(GifEncoder, LongFramesResetTheCodeTableAndStillDecodeExactly)
{
    CFile file;
    ASSERT_TRUE(file.OpenWrite(m_path));
    CGifEncoder encoder;
    ASSERT_TRUE(encoder.Open(&file, 300, 200, 0, 1, nullptr));
    // GIF codes stop at 12 bits, so the table holds 4096 entries at most. 60000 pixels of noise
    // fill it many times over, and encoder and decoder must reset at the same code.
    const TFrame noise = Pattern(300, 200, 255, 3);
    const TFrame few = Pattern(300, 200, 3, 4);
    ASSERT_TRUE(encoder.AddFrame(noise.rgba.data(), 300, 200, 1, 8, false));
    ASSERT_TRUE(encoder.AddFrame(few.rgba.data(), 300, 200, 1, 8, false));
    ASSERT_TRUE(encoder.Close());
    const QJsonObject back = ReadBack();
    ASSERT_TRUE(back["checker_ok"].toBool()) << back["checker"].toString().toStdString();
    EXPECT_NE(back["checker"].toString().indexOf("disposal background"), -1);
    const QJsonArray pillow = back["frames"].toArray();
    ASSERT_EQ(pillow.size(), 2);
    EXPECT_EQ(pillow[0].toString().toStdString(), noise.Hex());
    // The canvas is cleared between these frames, so pixels that happen to match the noise must be
    // written all the same; left transparent, they would be lost.
    EXPECT_EQ(pillow[1].toString().toStdString(), few.Hex());
    EXPECT_EQ(back["loop"].toInt(), -1);
}

TEST_F(GifEncoder, ASmallerFrameRestoresThePreviousAndALargerOneGrowsTheScreen)
{
    CFile file;
    ASSERT_TRUE(file.OpenWrite(m_path));
    CGifEncoder encoder;
    ASSERT_TRUE(encoder.Open(&file, 4, 4, 0, 0, nullptr));
    const TFrame big = Pattern(4, 4, 5, 1);
    const TFrame small = Pattern(2, 2, 3, 2);
    const TFrame larger = Pattern(6, 5, 4, 3);
    ASSERT_TRUE(encoder.AddFrame(big.rgba.data(), 4, 4, 1, 8, false));
    // The first frame's control block follows the 13-byte header and the 6-byte table; its flags
    // are the fourth byte.
    const int64_t firstControl = 13 + 6;
    ASSERT_TRUE(encoder.AddFrame(small.rgba.data(), 2, 2, 1, 8, false));
    ASSERT_TRUE(encoder.AddFrame(larger.rgba.data(), 6, 5, 1, 8, false));
    // Replaces the delay of 1 given with the last frame, so it belongs between that AddFrame and
    // Close.
    encoder.SetLastDelay(77);
    ASSERT_TRUE(encoder.Close());
    const std::string bytes = GetFileBytes(m_path);
    // 0x09 is disposal 2, clear to background, with the transparency bit, where 0x05 would leave
    // the picture in place. The smaller second frame would otherwise have the first one's border
    // around it, so its arrival decides the flags of the frame before.
    EXPECT_EQ(bytes[firstControl + 3], '\x09');
    // Width and height are little-endian 16-bit values: the 4 x 4 screen has grown to 6 x 5.
    EXPECT_EQ(bytes.substr(6, 4), std::string("\x06\0\x05\0", 4));
    const QJsonObject back = ReadBack();
    ASSERT_TRUE(back["checker_ok"].toBool()) << back["checker"].toString().toStdString();
    EXPECT_EQ(back["durations"].toArray()[2].toInt(), 770);
}

TEST_F(GifEncoder, IndexedFramesUseTheGlobalTableAndIndexZeroStandsForItsNearestEntry)
{
    TGifPalette palette;
    palette.m_depth = 2;
    // Entry 2 differs from entry 0 by 2 in red alone, which makes it the nearest other entry.
    const uint8_t colours[4][3] = {{10, 10, 10}, {200, 0, 0}, {12, 10, 10}, {0, 0, 200}};
    for (int k = 0; k < 4; ++k)
        std::copy(colours[k], colours[k] + 3, palette.m_entries[k]);
    CFile file;
    ASSERT_TRUE(file.OpenWrite(m_path));
    CGifEncoder encoder;
    ASSERT_TRUE(encoder.Open(&file, 2, 2, 0, 0, &palette));
    const uint8_t first[4] = {0, 1, 2, 3};
    const uint8_t second[4] = {1, 1, 3, 3};
    // Without a palette of its own the frame uses the table given to Open.
    ASSERT_TRUE(encoder.AddIndexedFrame(first, 2, 2, 5, nullptr));
    ASSERT_TRUE(encoder.AddIndexedFrame(second, 2, 2, 5, &palette));
    ASSERT_TRUE(encoder.Close());
    const QJsonObject back = ReadBack();
    ASSERT_TRUE(back["checker_ok"].toBool()) << back["checker"].toString().toStdString();
    const QJsonArray pillow = back["frames"].toArray();
    ASSERT_EQ(pillow.size(), 2);
    // Index 0 would read as transparent, so the first pixel is written as 2 and decodes as 0c0a0a
    // instead of 0a0a0a. Indices 1, 2 and 3 come out unchanged.
    EXPECT_EQ(pillow[0].toString(), "0c0a0affc80000ff0c0a0aff0000c8ff");
    EXPECT_EQ(pillow[1].toString(), "c80000ffc80000ff0000c8ff0000c8ff");
    const std::string bytes = GetFileBytes(m_path);
    // The low three bits are 1, so the global table has 2^(1+1) = 4 entries.
    EXPECT_EQ(static_cast<uint8_t>(bytes[10]), 0xF1);
}

TEST_F(GifEncoder, RefusalsAndFailedWrites)
{
    CGifEncoder encoder;
    EXPECT_FALSE(encoder.Open(nullptr, 4, 4, 0, 0, nullptr));
    TFrame frame(2, 2);
    EXPECT_FALSE(encoder.AddFrame(frame.rgba.data(), 2, 2, 1, 8, false));
    EXPECT_FALSE(encoder.AddIndexedFrame(frame.rgba.data(), 2, 2, 1, nullptr));
    EXPECT_FALSE(encoder.Close());
    CFile file;
    ASSERT_TRUE(file.OpenWrite(m_path));
    // GIF stores sizes in 16 bits, so 65535 is the largest. The refused calls of Open do not
    // prevent the valid one below.
    EXPECT_FALSE(encoder.Open(&file, 70000, 4, 0, 0, nullptr));
    TGifPalette badDepth;
    badDepth.m_depth = 9;
    EXPECT_FALSE(encoder.Open(&file, 4, 4, 0, 0, &badDepth));
    ASSERT_TRUE(encoder.Open(&file, 2, 2, 0, 0, nullptr));
    for (int32_t depth : {0, 9})
        EXPECT_FALSE(encoder.AddFrame(frame.rgba.data(), 2, 2, 1, depth, false));
    EXPECT_FALSE(encoder.AddFrame(frame.rgba.data(), 0, 2, 1, 8, false));
    // The buffer holds just 2 x 2 pixels, so the height has to be refused before a pixel is read.
    EXPECT_FALSE(encoder.AddFrame(frame.rgba.data(), 2, 65536, 1, 8, false));
    // No palette came with the frame or with Open, so the indices have no colours to refer to.
    EXPECT_FALSE(encoder.AddIndexedFrame(frame.rgba.data(), 2, 2, 1, nullptr));
    // Refused frames do not count as failed writes.
    EXPECT_TRUE(encoder.Close());

    CFile full;
    // On Linux this device opens normally but fails each write for lack of space. Where it cannot
    // be opened, this part is skipped.
    if (full.OpenWrite(u"/dev/full")) {
        ASSERT_TRUE(encoder.Open(&full, 64, 64, 1, 0, nullptr));
        const TFrame noise = Pattern(64, 64, 255, 9);
        // The frame is reported as added although the device is full; the failure comes out at
        // Close, so its result must be checked.
        EXPECT_TRUE(encoder.AddFrame(noise.rgba.data(), 64, 64, 1, 8, true));
        EXPECT_FALSE(encoder.Close());
    }
}

TEST_F(GifEncoder, DitheredFramesStayInThePaletteAndDecode)
{
    CFile file;
    ASSERT_TRUE(file.OpenWrite(m_path));
    CGifEncoder encoder;
    ASSERT_TRUE(encoder.Open(&file, 32, 8, 0, 0, nullptr));
    TFrame ramp(32, 8);
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 32; ++x)
            ramp.Set(x, y, static_cast<uint32_t>(x * 8) * 0x010101u);
    // Depth 2 gives four entries, and without entry 0 three remain for the 32 greys from 0 to 248.
    ASSERT_TRUE(encoder.AddFrame(ramp.rgba.data(), 32, 8, 1, 2, true));
    ASSERT_TRUE(encoder.AddFrame(ramp.rgba.data(), 32, 8, 1, 2, true));
    ASSERT_TRUE(encoder.Close());
    const QJsonObject back = ReadBack();
    ASSERT_TRUE(back["checker_ok"].toBool()) << back["checker"].toString().toStdString();
    const QJsonArray pillow = back["frames"].toArray();
    ASSERT_EQ(pillow.size(), 2);
    // Three grey levels at most, mixed along the ramp; the second frame is unchanged.
    EXPECT_EQ(pillow[1], pillow[0]);
    const QByteArray pixels = QByteArray::fromHex(pillow[0].toString().toLatin1());
    std::vector<int> levels;
    // The ramp is grey, so the red byte of each pixel stands for its level.
    for (int i = 0; i < pixels.size(); i += 4)
        if (std::find(levels.begin(), levels.end(), static_cast<uint8_t>(pixels[i])) == levels.end())
            levels.push_back(static_cast<uint8_t>(pixels[i]));
    EXPECT_LE(levels.size(), 3u);
    // A single level would mean the ramp had been flattened.
    EXPECT_GE(levels.size(), 2u);
}

} // namespace
