/*
 * Checks the PNG row packer and chunk lookup on their own, then whole animations written to disk
 * and read back. Frames go through Open, AddFullFrame or AddFrame, and Finish; ReadApngBack then
 * reports the chunks, the animation header, the delays and the pixels composed by two decoders.
 * Expected pixels are taken as a frame is added, because the same image is changed in place for
 * the next one. The file is complete after Finish or the writer's destructor, so the read-back
 * follows one of them.
 */
#include "_manga/format/apng_writer.h"

#include "_manga/core/file.h"
#include "_manga/core/zlib_block.h"
#include "_manga/format/png_codec.h"
#include "_manga/image/image.h"
#include "tests/support/apng_read_back.h"
#include "tests/support/file_bytes.h"
#include "tests/support/file_size_limit.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include <cerrno>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace vask;

namespace {

// A pattern whose every pixel differs from its neighbours, alpha included.
void FillPattern(CImage32& image, uint32_t seed)
{
    // Bit 30 is set in each pixel, so alpha is at least 0x40 and no pixel is fully transparent.
    // The unsigned arithmetic wraps modulo 2^32 by definition.
    for (int32_t y = 0; y < image.GetHeight(); ++y)
        for (int32_t x = 0; x < image.GetWidth(); ++x)
            image.SetPixel(x, y, TPixel32{(seed + 0x01030507u * static_cast<uint32_t>(x * 31 + y * 17)) | 0x40000000u});
}

// Bytes no deflate can shrink, opaque.
void FillNoise(CImage32& image, uint32_t seed)
{
    // The seed is the start state of a linear congruential generator: equal seeds repeat a
    // picture, and seeds 1, 2 and 3 give three different ones.
    uint32_t state = seed;
    for (int32_t y = 0; y < image.GetHeight(); ++y)
        for (int32_t x = 0; x < image.GetWidth(); ++x) {
            state = state * 1664525u + 1013904223u;
            image.SetPixel(x, y, TPixel32{state | 0xFF000000u});
        }
}

// A negative sequence marks a chunk without a sequence number. The length counts the chunk's data,
// which in an fdAT includes the 4 bytes of that number.
struct TChunk {
    std::string type;
    int length;
    int sequence;
};

std::vector<TChunk> Chunks(const QJsonObject& back)
{
    std::vector<TChunk> chunks;
    for (const QJsonValue& value : back["chunks"].toArray()) {
        const QJsonArray c = value.toArray();
        // An entry is type, length, sequence and whether the checksum matches. A mismatch is
        // recorded without leaving the helper, so the caller still gets the whole list.
        EXPECT_TRUE(c[3].toBool()) << c[0].toString().toStdString() << " checksum";
        chunks.push_back({c[0].toString().toStdString(), c[1].toInt(), c[2].toInt()});
    }
    return chunks;
}

std::string Types(const std::vector<TChunk>& chunks)
{
    std::string types;
    // A space follows each chunk, the last one too: an IDAT and an fdAT numbered 2 give "IDAT
    // fdAT2 ".
    for (const TChunk& c : chunks)
        types += c.type + (c.sequence >= 0 ? std::to_string(c.sequence) : std::string()) + " ";
    return types;
}

} // namespace

class ApngWriter : public ::testing::Test {
protected:
    // Runs after the test body's locals are gone, so a writer that ends its file in its destructor
    // does so before the file is removed.
    ~ApngWriter() override { RemoveFile(m_path); }

    // The test's name is part of the path, so two tests of this fixture do not write to the same
    // file.
    WString m_path = GetTempFolder() + u"apng_writer_test_" +
                     Utf8ToWString(::testing::UnitTest::GetInstance()->current_test_info()->name()) + u".png";
};

TEST(PngCodec, ChunkIdsAndSignature)
{
    // The lookup respects case: "idat" gives -1 like the unlisted "tEXt".
    const struct {
        const char* type;
        int id;
    } cases[] = {{"IHDR", 1}, {"IEND", 2}, {"IDAT", 3}, {"tRNS", 4}, {"iCCP", 5}, {"PLTE", 6},
                 {"acTL", 10}, {"fcTL", 11}, {"fdAT", 12}, {"idat", -1}, {"tEXt", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(GetPngChunkId(c.type), c.id) << c.type;
    uint8_t signature[8];
    EXPECT_TRUE(IsPngSignature(WritePngSignature(signature)));
    // Changing just the eighth byte shows that the comparison reaches the end of the signature.
    signature[7] = 0;
    EXPECT_FALSE(IsPngSignature(signature));
}

TEST(PngCodec, PackedRowsAreFilterZeroAndRgbaOfTheRectangle)
{
    // The rectangle below covers columns 1 to 3 of rows 2 and 3. It starts away from the origin
    // and touches the bottom edge, so ignoring x or y would give other pixels.
    CImage32 image(5, 4);
    FillPattern(image, 0x11223344u);
    std::unique_ptr<uint8_t[]> data;
    int length = 0;
    ASSERT_TRUE(PackPngRows(image, TRect(1, 2, 3, 2), data, length));
    // A row is one filter byte and 3 pixels of 4 bytes, 13 in all, so two rows inflate to 26,
    // exactly the buffer's size.
    std::vector<uint8_t> raw(2 * (4 * 3 + 1));
    int inflated = 0;
    ASSERT_TRUE(UncompressZlib(data.get(), length, raw.data(), inflated, static_cast<int>(raw.size())));
    ASSERT_EQ(inflated, 26);
    for (int32_t row = 0; row < 2; ++row) {
        const uint8_t* r = raw.data() + row * 13;
        EXPECT_EQ(r[0], 0);
        for (int32_t x = 0; x < 3; ++x) {
            const uint32_t v = image.GetPixel(1 + x, 2 + row).m_v;
            // The pixel value holds alpha in its top byte, then red, green and blue, while PNG
            // stores R, G, B, A: 0x80402010 becomes 40 20 10 80.
            const uint8_t rgba[4] = {uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v), uint8_t(v >> 24)};
            EXPECT_EQ(std::vector<uint8_t>(r + 1 + 4 * x, r + 5 + 4 * x), std::vector<uint8_t>(rgba, rgba + 4));
        }
    }
}

TEST(PngCodec, RectanglesOutsideTheImageOrEmptyAreRefused)
{
    CImage32 image(4, 4);
    std::unique_ptr<uint8_t[]> data;
    // An impossible length, which shows that a refused call leaves the caller's value alone.
    int length = -7;
    // In order: no width, a start left of the image, 3 + 2 = 5 columns of 4, and 3 + 2 = 5 rows of
    // 4.
    for (const TRect& rect : {TRect(0, 0, 0, 4), TRect(-1, 0, 2, 2), TRect(3, 0, 2, 1), TRect(0, 3, 1, 2)}) {
        EXPECT_FALSE(PackPngRows(image, rect, data, length));
        EXPECT_EQ(data, nullptr);
        EXPECT_EQ(length, -7);
    }
}

// A single pixel deflates to more than twice its 5 raw bytes: the buffer must
// take zlib's bound, or the frame would go out without data.
TEST(PngCodec, OnePixelRowsFit)
{
    CImage32 image(1, 1);
    image.Fill(TPixel32{0x80402010u});
    std::unique_ptr<uint8_t[]> data;
    int length = 0;
    ASSERT_TRUE(PackPngRows(image, TRect(0, 0, 1, 1), data, length));
    EXPECT_GT(length, 10);
}

TEST_F(ApngWriter, IndependentDecodersComposeEveryFrameAsWritten)
{
    CImage32 frame(24, 18);
    FillPattern(frame, 0x10203040u);
    std::vector<QString> expected;
    CApngWriter writer;
    ASSERT_TRUE(writer.Open(m_path, 15, 0));
    ASSERT_TRUE(writer.AddFullFrame(frame, 1));
    expected.push_back(ImageRgbaHex(frame));
    // Later frames change a rectangle and write only that.
    const TRect changes[] = {TRect(3, 4, 5, 6), TRect(0, 17, 24, 1), TRect(23, 0, 1, 1)};
    uint32_t seed = 0x55AA0000u;
    for (const TRect& rect : changes) {
        CImage32 patch(rect.w, rect.h);
        FillPattern(patch, seed += 0x01010101u);
        // The patches build up in the running frame. AddFrame is told of one rectangle, but a
        // decoder must show the whole picture, so the whole picture is what is expected.
        frame.CopyAt(rect.x, rect.y, patch);
        ASSERT_TRUE(writer.AddFrame(frame, rect, 2));
        expected.push_back(ImageRgbaHex(frame));
    }
    // An unchanged picture still makes a frame of its own: 1 + 3 + 1 gives the five counted below.
    ASSERT_TRUE(writer.AddFullFrame(frame, 15));
    expected.push_back(ImageRgbaHex(frame));
    writer.Finish();

    const QJsonObject back = ReadApngBack(m_path);
    ASSERT_FALSE(back.isEmpty());
    EXPECT_TRUE(back["signature"].toBool());
    const std::vector<TChunk> chunks = Chunks(back);
    int frameControls = 0;
    for (const TChunk& c : chunks)
        frameControls += c.type == "fcTL";
    EXPECT_EQ(back["actl"].toArray()[0].toInt(), frameControls);
    EXPECT_EQ(frameControls, 5);
    EXPECT_EQ(back["actl"].toArray()[1].toInt(), 0);
    EXPECT_EQ(chunks.front().type, "IHDR");
    EXPECT_EQ(chunks[1].type, "acTL");
    EXPECT_EQ(chunks.back().type, "IEND");
    for (const char* decoder : {"pillow", "apngdis"}) {
        const QJsonArray frames = back[decoder].toArray();
        ASSERT_EQ(frames.size(), 5) << decoder;
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(frames[i].toString(), expected[static_cast<size_t>(i)]) << decoder << " frame " << i;
    }
    // Delays are numerator / frames per second: 1/15 s, 2/15 s, 1 s.
    const QJsonArray delays = back["delays"].toArray();
    ASSERT_EQ(delays.size(), 5);
    // Half a millisecond of tolerance admits delays rounded to whole milliseconds, such as 67 for
    // 66.67.
    EXPECT_NEAR(delays[0].toDouble(), 1000.0 / 15, 0.5);
    EXPECT_NEAR(delays[1].toDouble(), 2000.0 / 15, 0.5);
    EXPECT_NEAR(delays[4].toDouble(), 1000.0, 0.5);
}

TEST_F(ApngWriter, DataSplitsIntoChunksOf8192AndSequenceNumbersAreShared)
{
    // 64 x 40 noise: 40 x 257 raw bytes, deflated to just over 10280.
    CImage32 frame(64, 40);
    std::vector<int> packed;
    CApngWriter writer;
    ASSERT_TRUE(writer.Open(m_path, 24, 3));
    for (uint32_t i = 0; i < 3; ++i) {
        FillNoise(frame, i + 1);
        std::unique_ptr<uint8_t[]> data;
        int length = 0;
        // The same pixels are packed here as well, which gives the exact data size to compare with
        // the chunk lengths.
        ASSERT_TRUE(PackPngRows(frame, TRect(0, 0, 64, 40), data, length));
        packed.push_back(length);
        ASSERT_TRUE(writer.AddFullFrame(frame, 1));
    }
    writer.Finish();
    const QJsonObject back = ReadApngBack(m_path);
    ASSERT_FALSE(back.isEmpty());
    const std::vector<TChunk> chunks = Chunks(back);
    // IDAT carries no number, so the second fcTL is 1. From there fcTL and fdAT draw on one
    // counter, and each later frame uses three numbers.
    ASSERT_EQ(Types(chunks), "IHDR acTL fcTL0 IDAT IDAT fcTL1 fdAT2 fdAT3 fcTL4 fdAT5 fdAT6 IEND ");
    EXPECT_EQ(chunks[3].length, 8192);
    EXPECT_EQ(chunks[4].length, packed[0] - 8192);
    // The sequence number comes on top of the 8192 bytes of image data: 8192 + 4 = 8196.
    EXPECT_EQ(chunks[6].length, 8196);
    EXPECT_EQ(chunks[7].length, packed[1] - 8192 + 4);
    EXPECT_EQ(chunks[9].length, 8196);
    EXPECT_EQ(chunks[10].length, packed[2] - 8192 + 4);
    EXPECT_EQ(back["actl"].toArray()[1].toInt(), 3);
    EXPECT_EQ(back["apngdis"].toArray().last().toString(), ImageRgbaHex(frame));
}

TEST_F(ApngWriter, FinishTwiceAndTheDestructorWriteTheEndOnce)
{
    CImage32 frame(2, 2);
    FillPattern(frame, 7);
    {
        CApngWriter writer;
        ASSERT_TRUE(writer.Open(m_path, 1, 0));
        ASSERT_TRUE(writer.AddFullFrame(frame, 1));
        writer.Finish();
        // Read while the writer still exists, so Finish itself must have brought the bytes into
        // the file.
        const std::string once = GetFileBytes(m_path);
        writer.Finish();
        EXPECT_EQ(GetFileBytes(m_path), once);
    }
    const std::string bytes = GetFileBytes(m_path);
    // The closing chunk ends with its 4-byte type and a 4-byte checksum, so the type starts 8
    // bytes from the end. The first match lying there rules out an earlier one.
    EXPECT_EQ(bytes.substr(bytes.size() - 8, 4), "IEND");
    EXPECT_EQ(bytes.find("IEND"), bytes.size() - 8);
}

TEST_F(ApngWriter, OpenWithoutFramesLeavesTheSignatureAlone)
{
    {
        CApngWriter writer;
        ASSERT_TRUE(writer.Open(m_path, 15, 0));
    }
    // Open takes no image size, so the header chunks wait for the first frame and the file keeps
    // the 8 bytes of the signature.
    const std::string bytes = GetFileBytes(m_path);
    ASSERT_EQ(bytes.size(), 8u);
    EXPECT_TRUE(IsPngSignature(reinterpret_cast<const uint8_t*>(bytes.data())));
}

TEST_F(ApngWriter, AnUncreatableFileRefusesFrames)
{
    CImage32 frame(2, 2);
    CApngWriter writer;
    // The missing folder is not created. After the failure the other calls still work: frames are
    // refused, the count stays 0 and Finish returns.
    EXPECT_FALSE(writer.Open(GetTempFolder() + u"no_such_folder_apng/x.png", 15, 0));
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_FALSE(writer.AddFullFrame(frame, 1));
    EXPECT_EQ(writer.GetFramesWritten(), 0);
    writer.Finish();
}

// A frame the disk cannot hold (a file-size cap in its place) fails with
// the system's reason; no later frame is written, and the end leaves the
// frames written whole before it as a complete animation.
TEST_F(ApngWriter, AFrameTheDiskCannotHoldEndsTheFileAfterTheFramesBeforeIt)
{
    CImage32 frame(16, 16);
    FillNoise(frame, 1);
    // Taken now, because the image is refilled before the second frame.
    const QString first = ImageRgbaHex(frame);
    CApngWriter writer;
    ASSERT_TRUE(writer.Open(m_path, 15, 0));
    ASSERT_TRUE(writer.AddFullFrame(frame, 1));
    EXPECT_FALSE(writer.HasWriteFailed());
    EXPECT_EQ(writer.GetWriteError(), 0);
    FillNoise(frame, 2);
    {
        // An fcTL chunk takes 38 bytes, 12 around 26 of data, so a cap 40 bytes further on lets it
        // through and cuts the data chunk after it.
        const CFileSizeLimit limit(static_cast<rlim_t>(GetFileLength(m_path) + 40));
        // Without the cap the second frame would simply be written and the checks below would mean
        // nothing.
        ASSERT_TRUE(limit.IsSet());
        EXPECT_FALSE(writer.AddFullFrame(frame, 1));
        EXPECT_TRUE(writer.HasWriteFailed());
        EXPECT_EQ(writer.GetWriteError(), EFBIG);
        EXPECT_EQ(writer.GetFramesWritten(), 1);
        // Called with the cap still in force: the 12 bytes of IEND fit once they take the place of
        // the broken frame.
        writer.Finish();
    }
    // The disk has room again: still no frame after the failed one.
    EXPECT_FALSE(writer.AddFullFrame(frame, 1));
    writer.Finish();
    // The failure outlasts both calls of Finish, so a caller can still ask for it at the end.
    EXPECT_TRUE(writer.HasWriteFailed());

    const QJsonObject back = ReadApngBack(m_path);
    ASSERT_FALSE(back.isEmpty());
    EXPECT_EQ(Types(Chunks(back)), "IHDR acTL fcTL0 IDAT IEND ");
    EXPECT_EQ(back["actl"].toArray()[0].toInt(), 1);
    for (const char* decoder : {"pillow", "apngdis"}) {
        const QJsonArray frames = back[decoder].toArray();
        ASSERT_EQ(frames.size(), 1) << decoder;
        EXPECT_EQ(frames[0].toString(), first) << decoder;
    }
}

// A file removed while it is written (its folder removed, say) takes the
// frames into nothing the user can find: the next frame fails as a full
// disk's does, and so does the end of a file removed after its last frame.
TEST_F(ApngWriter, AFileRemovedWhileWrittenFailsAtItsNextFrameAndAtItsEnd)
{
    CImage32 frame(4, 4);
    FillPattern(frame, 5);
    for (const bool frameAfter : {true, false}) {
        SCOPED_TRACE(frameAfter);
        CApngWriter writer;
        ASSERT_TRUE(writer.Open(m_path, 15, 0));
        ASSERT_TRUE(writer.AddFullFrame(frame, 1));
        // On POSIX systems, writes to an open file go on succeeding after its name is removed. The
        // failure therefore has to come from looking up the path, hence ENOENT.
        ASSERT_TRUE(RemoveFile(m_path));
        if (frameAfter)
            EXPECT_FALSE(writer.AddFullFrame(frame, 1));
        writer.Finish();
        EXPECT_TRUE(writer.HasWriteFailed());
        EXPECT_EQ(writer.GetWriteError(), ENOENT);
        // Ending the animation must not bring the file back under its old name.
        EXPECT_FALSE(FileExists(m_path));
    }
}

TEST_F(ApngWriter, ARectangleOutsideTheImageWritesNothing)
{
    CImage32 frame(4, 4);
    FillPattern(frame, 3);
    CApngWriter writer;
    ASSERT_TRUE(writer.Open(m_path, 15, 0));
    ASSERT_TRUE(writer.AddFullFrame(frame, 1));
    EXPECT_FALSE(writer.AddFrame(frame, TRect(2, 2, 3, 1), 1));
    EXPECT_FALSE(writer.AddFrame(frame, TRect(0, 0, 0, 0), 1));
    EXPECT_EQ(writer.GetFramesWritten(), 1);
    writer.Finish();
    const QJsonObject back = ReadApngBack(m_path);
    ASSERT_FALSE(back.isEmpty());
    EXPECT_EQ(back["actl"].toArray()[0].toInt(), 1);
    // A control chunk written before the rectangle was checked would show here as a second fcTL.
    EXPECT_EQ(Types(Chunks(back)), "IHDR acTL fcTL0 IDAT IEND ");
}
