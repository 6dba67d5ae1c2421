/*
 * Checks where the reader of a PSD's merged image leaves the file, and what it reads on the way.
 * Each case writes a small file of a header and channel data, opens it as a stream and starts the
 * channels on it; Start comes before any Read or Pass. One test passes over all channels at once,
 * the other reads some and passes the rest.
 */
#include "_manga/format/psd_merged.h"

#include "_manga/core/file.h"
#include "_manga/format/psd_stream.h"
#include "_manga/image/image.h"
#include "tests/support/file_bytes.h"
#include "tests/support/psd_bytes.h"
#include "tests/support/psd_layers.h"

#include <gtest/gtest.h>

#include <string>

using namespace vask;

// Passing over the channels ends where the last one's row counts or stream
// end; raw channels are passed by their size, also past the file's end.
TEST(PsdMergedChannels, PassEndsWhereTheLastChannelDoes)
{
    const WString path = GetTempFolder() + u"psd_merged_pass.psd";
    struct TCase {
        const char* what;
        std::string header;
        std::string data;
        bool passed;
        // Counted from the end of the 26-byte header and compared only when the pass succeeds. Two
        // PackBits channels of one row take two 2-byte row counts and two 2-byte runs, 8 in all.
        // The run byte 0xFE repeats its value 3 times, which fills the row of 3; 0xFD repeats it 4
        // times, one too many.
        int64_t end;
    } cases[] = {
        {"two PackBits channels of 3 x 1", Header(3, 1, 2, 3),
         CPsdBytes().U16(2).U16(2).U8(0xFE).U8(1).U8(0xFE).U8(2).Get(), true, 8},
        {"9 x 1 of 1-bit samples in 2 bytes", Header(9, 1, 1, 0, 1), CPsdBytes().U16(2).U8(0xFF).U8(1).Get(), true, 4},
        {"the second channel's run over", Header(3, 1, 2, 3),
         CPsdBytes().U16(2).U16(2).U8(0xFE).U8(1).U8(0xFD).U8(2).Get(), false, 8},
        {"raw channels past the end", Header(4, 2, 3, 3), std::string(), true, 24},
        {"raw channels past any position", Header(0x7FFFFFFF, 0x7FFFFFFF, 0x3333, 3), std::string(), false, 0},
    };
    for (const TCase& c : cases) {
        // Cases with data are read as PackBits, compression 1, and those without as raw,
        // compression 0, so for these the file ends with its header.
        const bool packed = c.data.size() > 0;
        ASSERT_TRUE(PutFileBytes(path, c.header + c.data)) << c.what;
        CPsdStream stream;
        ASSERT_TRUE(stream.Open(path)) << c.what;
        CPsdMergedChannels channels(stream, packed ? 1 : 0);
        ASSERT_TRUE(channels.Start()) << c.what;
        EXPECT_EQ(c.passed, channels.Pass()) << c.what;
        if (c.passed) {
            EXPECT_EQ(26 + c.end, stream.GetFile().GetPosition()) << c.what;
        }
    }
    RemoveFile(path);
}

// The zlib stream holds every channel's rows one after another; each channel
// read is one plane, and passing the rest ends the stream and the file.
TEST(PsdMergedChannels, ZipChannelsReadInTurn)
{
    const WString path = GetTempFolder() + u"psd_merged_zip.psd";
    for (const uint32_t compression : {2u, 3u}) {
        // The two leading bytes, which hold the compression, are dropped because the constructor
        // is given it instead.
        const std::string merged = StoredMerged(3, 2, {10, 20, 30, 40}, compression);
        ASSERT_TRUE(PutFileBytes(path, Header(3, 2, 4, 3) + merged.substr(2))) << compression;
        CPsdStream stream;
        ASSERT_TRUE(stream.Open(path));
        CPsdMergedChannels channels(stream, static_cast<int32_t>(compression));
        ASSERT_TRUE(channels.IsReadable() && channels.Start()) << compression;
        CImage8 plane;
        for (const uint8_t value : {10, 20}) {
            ASSERT_TRUE(channels.Read(plane)) << compression;
            ASSERT_EQ(3, plane.m_width);
            ASSERT_EQ(2, plane.m_height);
            EXPECT_TRUE(plane.IsFilledWith(TPixel8{value})) << compression << " " << int(value);
        }
        // After two of the four channels the file's position is still just behind the header; Pass
        // is what moves it to the end.
        EXPECT_EQ(26, stream.GetFile().GetPosition()) << compression;
        EXPECT_TRUE(channels.Pass()) << compression;
        EXPECT_EQ(stream.GetLength(), stream.GetFile().GetPosition()) << compression;
        EXPECT_FALSE(channels.Read(plane)) << compression;
    }
    RemoveFile(path);
}
