/*
 * Drives the PNG and APNG code at three levels: single decoding steps on hand-made bytes, whole
 * files from other encoders, and files assembled chunk by chunk, many with a rule broken. File
 * tests write to a path of their own and read the same path back through the probe, duration,
 * reader and loader calls. Two outcomes are kept apart: a fault in the PNG itself refuses the file
 * with a reason, while a fault in the animation alone still loads one still image.
 */
#include "_manga/format/apng_reader.h"

#include "_manga/core/file.h"
#include "_manga/format/apng_writer.h"
#include "_manga/format/png_codec.h"
#include "_manga/image/image.h"
#include "tests/support/apng_read_back.h"
#include "tests/support/file_bytes.h"
#include "tests/support/peak_memory.h"
#include "tests/support/png_chunks.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace vask;

namespace {

// Falls back to the current directory when QM_SOURCE_DIR is unset, so the tests then have to run
// from the source root.
WString ApngFixturePath(const char* name)
{
    const char* source = std::getenv("QM_SOURCE_DIR");
    return Utf8ToWString(std::string(source ? source : ".") + "/tests/_manga/format/apng_fixtures/" + name);
}

// The largest difference of one channel between two hex RGBA strings of
// equal length; 256 when the lengths differ.
int MaxChannelDifference(const QString& a, const QString& b)
{
    // Real differences end at 255, so the 256 for unequal lengths can't pass under a tolerance
    // meant for channels.
    const QByteArray x = QByteArray::fromHex(a.toLatin1());
    const QByteArray y = QByteArray::fromHex(b.toLatin1());
    if (x.size() != y.size())
        return 256;
    int most = 0;
    // QByteArray holds plain char, which may be signed. Without the casts 0xFF against 0x00 could
    // count as a difference of 1 instead of 255.
    for (int i = 0; i < x.size(); ++i)
        most = std::max(most, std::abs(static_cast<uint8_t>(x[i]) - static_cast<uint8_t>(y[i])));
    return most;
}

// Every frame with its index and delay, as ReadChunk hands them out.
struct TReadFrame {
    CImage32 image;
    int32_t index;
    int32_t numerator;
    int32_t denominator;
};

// Calls ReadChunk until it reports the end and keeps each frame it hands out. A file that fails to
// open gives an empty vector, the same as a file without frames, so callers check the size first.
std::vector<TReadFrame> ReadAllChunks(const WString& path)
{
    std::vector<TReadFrame> frames;
    CApngReader reader;
    if (!reader.Open(path))
        return frames;
    // The bound turns a reader that never reports the end into a failed check instead of a test
    // that hangs.
    for (int guard = 0; guard < 100000; ++guard) {
        CImage32 frame;
        bool got = false;
        // Reset on every call, so a value left from the previous frame can't pass for one the
        // reader has just set.
        int32_t index = -1, numerator = -1, denominator = -1;
        const bool more = reader.ReadChunk(frame, got, index, numerator, denominator);
        // Tested before the end flag, so a frame that arrives together with the final false return
        // is still kept.
        if (got) {
            frames.push_back({CImage32(), index, numerator, denominator});
            frames.back().image.Copy(frame);
        }
        if (!more)
            break;
    }
    return frames;
}

// Gives each test its own file in the temporary folder, named after the test, so tests of this
// fixture don't overwrite one another. The destructor removes the file even when an ASSERT has
// left the test body early.
class ApngReaderFile : public ::testing::Test {
protected:
    ~ApngReaderFile() override { RemoveFile(m_path); }

    // googletest knows the current test while the fixture is being constructed, which is what lets
    // a member initialiser use its name; outside a running test current_test_info() is null.
    WString m_path = GetTempFolder() + u"apng_reader_test_" +
                     Utf8ToWString(::testing::UnitTest::GetInstance()->current_test_info()->name()) + u".png";
};

TEST(PngCodec, PaethPicksTheNearestNeighbourWithTiesToLeftThenAbove)
{
    // The arguments are left, above and above-left, and p is left + above - above-left. The
    // neighbour nearest to p is the prediction.
    EXPECT_EQ(PaethPredictor(10, 20, 10), 20); // p = 20: above exactly
    EXPECT_EQ(PaethPredictor(20, 10, 10), 20); // p = 20: left exactly
    EXPECT_EQ(PaethPredictor(5, 5, 5), 5);
    EXPECT_EQ(PaethPredictor(100, 50, 200), 50); // p = -50: above nearest... then c
    // p = -255 lies 255 away from both left and above and 510 from the corner, so the tie yields 0
    // and not 255.
    EXPECT_EQ(PaethPredictor(0, 0, 255), 0);
}

TEST(PngCodec, RowFiltersDecodeAndAnUnknownFilterGivesABlackRowSeenFromBelow)
{
    // Three rows of 2 RGBA pixels: None, filter 5 (black), Up (adds black above).
    std::string raw;
    // Each row begins with its filter byte, followed by two pixels of four bytes in R, G, B, A
    // order; the image stores them with alpha in the top byte.
    raw += std::string{0, 10, 20, 30, 40, 50, 60, 70, static_cast<char>(80)};
    raw += std::string{5, 1, 2, 3, 4, 5, 6, 7, 8};
    raw += std::string{2, 1, 2, 3, 4, 5, 6, 7, 8};
    CImage32 image;
    image.Resize(2, 3);
    DecodePngRowsRgba(reinterpret_cast<const uint8_t*>(raw.data()), 2, 3, image);
    EXPECT_EQ(image.GetPixel(1, 0).m_v, 0x50323C46u); // A 80, R 50, G 60, B 70
    EXPECT_EQ(image.GetPixel(0, 1).m_v, 0xFF000000u);
    EXPECT_EQ(image.GetPixel(0, 2).m_v, 0x03010203u); // 1, 2, 3 over black; alpha 255 + 4 wraps to 3
    // Sub on the first pixel and Average with the alpha channel.
    const std::string averaged{3, 10, 20, 30, 40, 10, 20, 30, 40};
    CImage32 one;
    one.Resize(2, 1);
    // There is no row above, so Average adds half of the decoded left byte: 10 + 5 = 15, 20 + 10 =
    // 30, 30 + 15 = 45 and 40 + 20 = 60. The first pixel has no left neighbour either and comes
    // out as stored.
    DecodePngRowsRgba(reinterpret_cast<const uint8_t*>(averaged.data()), 2, 1, one);
    EXPECT_EQ(one.GetPixel(0, 0).m_v, 0x280A141Eu);
    EXPECT_EQ(one.GetPixel(1, 0).m_v, 0x3C0F1E2Du); // each + left / 2
}

TEST(PngCodec, PaletteTransparencyReachesOnlyTheListedEntries)
{
    TPngPalette palette;
    const uint8_t rgb[9] = {255, 0, 0, 0, 255, 0, 0, 0, 255};
    const uint8_t alphas[3] = {0, 128, 255};
    // Alphas go in before the colours here, so the checks below also prove that setting colours
    // keeps an alpha already set. Entry 3 is in neither list and stays opaque black.
    SetPngPaletteAlphas(palette, alphas, 3);
    SetPngPaletteColors(palette, rgb, 9);
    EXPECT_EQ(palette.m_colors[0].m_v, 0x00FF0000u);
    EXPECT_EQ(palette.m_colors[1].m_v, 0x8000FF00u);
    EXPECT_EQ(palette.m_colors[2].m_v, 0xFF0000FFu);
    EXPECT_EQ(palette.m_colors[3].m_v, 0xFF000000u);
    // Chunks past 256 entries give the entries that fit.
    const std::vector<uint8_t> long_(800, 7);
    // 800 bytes are 266 whole entries and 300 alphas are 44 too many, so both calls must stop at
    // entry 255, which is still written.
    SetPngPaletteColors(palette, long_.data(), 800);
    SetPngPaletteAlphas(palette, long_.data(), 300);
    EXPECT_EQ(palette.m_colors[255].m_v, 0x07070707u);
}

TEST(PngCodec, LayoutsPngDoesNotDefineComeOutOpaqueBlack)
{
    // These headers go straight to the decoder, past the header check in CApngReader that refuses
    // such layouts with kApngBadHeader. The decoder on its own still returns true and fills an
    // image of the asked size with black.
    const struct {
        uint8_t colorType, depth, filter;
    } cases[] = {{1, 8, 0}, {0, 3, 0}, {3, 16, 0}, {2, 4, 0}, {4, 2, 0}, {6, 8, 1}};
    for (const auto& c : cases) {
        TPngHeader header;
        header.m_colorType = c.colorType;
        header.m_bitDepth = c.depth;
        header.m_filter = c.filter;
        CStringBuffer collector;
        const std::string data = Deflate(std::string(16, '\0'));
        collector.Append(data.data(), static_cast<int>(data.size()));
        CImage32 image;
        EXPECT_TRUE(DecodePngImage(3, 2, header, collector, TPngPalette(), image));
        EXPECT_EQ(image.GetWidth(), 3);
        EXPECT_TRUE(image.IsFilledWith(TPixel32{0xFF000000u})) << int(c.colorType) << " " << int(c.depth);
        // The collector is emptied even when its data can't be used, so leftover bytes don't run
        // into the next image's data.
        EXPECT_EQ(collector.GetLength(), 0);
    }
}

TEST(PngCodec, DataThatInflatesPastTheRowsOrNotAtAllGivesBlack)
{
    TPngHeader header;
    header.m_colorType = 6;
    header.m_bitDepth = 8;
    // A 2 x 2 RGBA image needs 2 * (1 + 2 * 4) = 18 bytes of rows, so 100 inflated bytes run past
    // them. The other input is no zlib stream at all.
    const std::string tooLong = Deflate(std::string(100, '\0'));
    for (const std::string& data : {tooLong, std::string("garbage")}) {
        CStringBuffer collector;
        collector.Append(data.data(), static_cast<int>(data.size()));
        CImage32 image;
        EXPECT_TRUE(DecodePngImage(2, 2, header, collector, TPngPalette(), image));
        EXPECT_TRUE(image.IsFilledWith(TPixel32{0xFF000000u}));
    }
    CStringBuffer collector;
    CImage32 image;
    // A zero width is the case that returns false; unusable data for a valid size returned true
    // above.
    EXPECT_FALSE(DecodePngImage(0, 2, header, collector, TPngPalette(), image));
}

// Pillow composes a translucent pixel blended over a transparent one at half
// its value (its own fault: apngdis and the PNG rules give the pixel
// itself), so the blend-over files are held to apngdis alone. apngdis in
// turn leaves out a default image outside the animation.
TEST(ApngReader, IndependentEncodersFramesComposeAsIndependentDecodersComposeThem)
{
    // The two flags say which decoder's frames a file is compared with.
    const struct {
        const char* name;
        bool pillow, apngdis;
    } cases[] = {{"pillow_dispose0_blend0.png", true, true},  {"pillow_dispose0_blend1.png", false, true},
                 {"pillow_dispose1_blend0.png", true, true},  {"pillow_dispose1_blend1.png", false, true},
                 {"pillow_dispose2_blend0.png", true, true},  {"pillow_dispose2_blend1.png", false, true},
                 {"pillow_default_image.png", true, false},   {"pillow_palette.png", true, true},
                 {"apngasm.png", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const WString path = ApngFixturePath(c.name);
        // The result holds one array per decoder, with each frame as a string of hex RGBA bytes.
        const QJsonObject back = ReadApngBack(path);
        TImageList list;
        ASSERT_TRUE(LoadApngFrames(path, list));
        // m_last is the index of the last image, not a count.
        EXPECT_EQ(list.m_last, list.m_count - 1);
        for (const char* decoder : {"pillow", "apngdis"}) {
            // The two names are told apart by their first letter, so a third decoder beginning
            // with p would silently use the pillow flag.
            if (!(decoder[0] == 'p' ? c.pillow : c.apngdis))
                continue;
            const QJsonArray expected = back[decoder].toArray();
            // Stops here on a wrong count, because the loop below indexes both the list and the
            // array by it.
            ASSERT_EQ(list.m_count, expected.size()) << decoder;
            // A difference of one step per channel is accepted, which leaves room for blends that
            // round differently.
            for (int i = 0; i < list.m_count; ++i)
                EXPECT_LE(MaxChannelDifference(ImageRgbaHex(*list.m_images[i]), expected[i].toString()), 1)
                    << decoder << " " << i;
        }
    }
}

TEST(ApngReader, ProbeAndDurationOfIndependentFiles)
{
    // plays starts at 9 so that the 0 expected below has to be written by the call.
    uint32_t width = 0, height = 0, frames = 0, plays = 9;
    ASSERT_TRUE(GetApngInfo(ApngFixturePath("pillow_dispose1_blend1.png"), width, height, frames, plays));
    EXPECT_EQ(width, 8u);
    EXPECT_EQ(height, 6u);
    EXPECT_EQ(frames, 3u);
    EXPECT_EQ(plays, 0u);
    // The duration is the sum of the frame delays in seconds.
    EXPECT_DOUBLE_EQ(GetApngDuration(ApngFixturePath("pillow_dispose1_blend1.png")), 0.35);
    EXPECT_DOUBLE_EQ(GetApngDuration(ApngFixturePath("apngasm.png")), 0.3);
    // A file that exists but is no PNG, and one that doesn't exist, give false and 0 rather than
    // an error the caller has to handle.
    EXPECT_FALSE(IsApng(ApngFixturePath("read_apng.py")));
    EXPECT_EQ(GetApngDuration(ApngFixturePath("missing.png")), 0);
}

TEST(ApngReader, ADefaultImageOutsideTheAnimationComesFirstWithIndicesZeroOneOneTwo)
{
    const std::vector<TReadFrame> frames = ReadAllChunks(ApngFixturePath("pillow_default_image.png"));
    // Four images come out: the default image and the three frames of the animation. Index 1
    // occurs twice, so the index can't serve as a unique key or as a position in the list.
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[0].index, 0);
    EXPECT_EQ(frames[1].index, 1);
    EXPECT_EQ(frames[2].index, 1);
    EXPECT_EQ(frames[3].index, 2);
    // The frame control record starts zeroed; Pillow writes delays in ms.
    EXPECT_EQ(frames[0].numerator, 0);
    EXPECT_EQ(frames[0].denominator, 0);
    EXPECT_EQ(frames[2].numerator, 50);
    EXPECT_EQ(frames[2].denominator, 1000);
}

TEST_F(ApngReaderFile, SavePngWritesAOneFrameAnimationThatCheckersAccept)
{
    CImage32 image;
    image.Resize(5, 3);
    // Red reaches 4 * 40 = 160 and blue 2 * 60 = 120, so neither spills into another channel.
    // Alpha is 0x80 throughout, which makes the exact comparisons below also catch colours changed
    // by their alpha.
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 5; ++x)
            image.SetPixel(x, y, TPixel32{0x80000000u | static_cast<uint32_t>(x * 40 << 16 | y * 60)});
    // The file already has content, so saving must replace it and not fail or append.
    ASSERT_TRUE(PutFileBytes(m_path, "old"));
    ASSERT_TRUE(SavePng(m_path, image));
    uint32_t width = 0, height = 0, frames = 0, plays = 9;
    ASSERT_TRUE(GetApngInfo(m_path, width, height, frames, plays));
    EXPECT_EQ(frames, 1u);
    EXPECT_EQ(plays, 0u);
    // The single frame is given a delay of one second, so the duration isn't 0 as it is for a
    // still image.
    EXPECT_EQ(GetApngDuration(m_path), 1.0);
    const std::string bytes = GetFileBytes(m_path);
    // These four bytes are the checksum of an empty IEND chunk, so nothing follows the end of the
    // PNG.
    EXPECT_EQ(bytes.substr(bytes.size() - 4), std::string("\xAE\x42\x60\x82", 4));
    const QJsonObject back = ReadScriptJson("tests/_manga/format/image_fixtures/read_image.py", m_path);
    EXPECT_TRUE(back["checker_ok"].toBool()) << back["checker"].toString().toStdString();
    // Compared exactly, once through the outside script and once through LoadApngFrames, since
    // saving must lose nothing even in translucent pixels.
    EXPECT_EQ(back["frames"].toArray()[0].toString(), ImageRgbaHex(image));
    TImageList list;
    ASSERT_TRUE(LoadApngFrames(m_path, list));
    ASSERT_EQ(list.m_count, 1);
    EXPECT_EQ(ImageRgbaHex(*list.m_images[0]), ImageRgbaHex(image));
}

TEST_F(ApngReaderFile, SavePngIntoAMissingFolderFails)
{
    CImage32 image;
    image.Resize(2, 2);
    EXPECT_FALSE(SavePng(u"/nonexistent-folder/x.png", image));
}

TEST_F(ApngReaderFile, OnlyTheFirst1024FramesLoad)
{
    CImage32 image;
    image.Resize(1, 1);
    {
        // No close call is made; the block ends the writer's life before the file is read back.
        CApngWriter writer;
        // 24 is the frame rate here: a frame added with delay 1 lasts 1/24 second, as the duration
        // below shows.
        ASSERT_TRUE(writer.Open(m_path, 24, 0));
        for (int i = 0; i < 1100; ++i) {
            // Each frame's colour is its own number, so the last loaded image must be 1023 =
            // 0x3FF.
            image.SetPixel(0, 0, TPixel32{0xFF000000u | static_cast<uint32_t>(i)});
            writer.AddFullFrame(image, 1);
        }
    }
    TImageList list;
    ASSERT_TRUE(LoadApngFrames(m_path, list));
    EXPECT_EQ(list.m_count, kMaxApngFrames);
    EXPECT_EQ(list.m_images[1023]->GetPixel(0, 0).m_v, 0xFF0003FFu);
    // The duration counts all 1100 frames although the list stops at kMaxApngFrames, so the two
    // can't be derived from each other for long files.
    EXPECT_NEAR(GetApngDuration(m_path), 1100.0 / 24, 1e-9);
}

TEST_F(ApngReaderFile, AnInterlacedFileIsReadAsAStillImage)
{
    // One pixel: Adam7 holds it in the first pass alone, rows as if plain.
    const std::string file = PngSignatureBytes() + PngChunk("IHDR", PngHeaderData(1, 1, 6, 8, 1)) +
                             PngChunk("acTL", PngU32(1) + PngU32(0)) +
                             PngChunk("fcTL", PngFrameControl(0, 1, 1, 0, 0, 1, 1, 0, 0)) +
                             PngChunk("IDAT", Deflate(std::string{0, 10, 20, 30, 40})) + PngChunk("IEND", "");
    ASSERT_TRUE(PutFileBytes(m_path, file));
    TImageList list;
    ASSERT_TRUE(LoadApngFrames(m_path, list));
    ASSERT_EQ(list.m_count, 1);
    // The bytes 10, 20, 30, 40 are R, G, B, A, and alpha 40 = 0x28 ends up in the top byte.
    EXPECT_EQ(list.m_images[0]->GetPixel(0, 0).m_v, 0x280A141Eu);
}

// Signature, RGBA header and an acTL that announces two frames. A file built on it with just one
// frame therefore doesn't count as a sound animation.
std::string Head(uint32_t w = 4, uint32_t h = 3)
{
    return PngSignatureBytes() + PngChunk("IHDR", PngHeaderData(w, h, 6)) + PngChunk("acTL", PngU32(2) + PngU32(0));
}

// Every row is filter byte 0 and w pixels with all four channels at 0x7F, so a still image that
// loads properly is filled with 0x7F7F7F7F.
std::string FrameData(uint32_t w, uint32_t h)
{
    std::string raw;
    for (uint32_t y = 0; y < h; ++y)
        raw += '\0' + std::string(4 * w, '\x7F');
    return Deflate(raw);
}

// An fcTL before the IDAT makes the default image the first frame of the animation. It takes
// sequence number 0, so chunks added after it continue with 1.
std::string DefaultFrame()
{
    return PngChunk("fcTL", PngFrameControl(0, 4, 3, 0, 0, 1, 10, 0, 0)) + PngChunk("IDAT", FrameData(4, 3));
}

// Replaces the four length bytes at the front and keeps type, data and checksum. The checksum
// doesn't cover the length, so the length is the one thing wrong.
std::string WithLength(std::string chunk, uint32_t length)
{
    return PngU32(length) + chunk.substr(4);
}

// A refused file gives no frame and its reason; a file whose animation
// breaks the rules reads as its still image alone.
TEST_F(ApngReaderFile, HostileFilesAreRefusedOrReadAsTheirStillImage)
{
    const std::string good = Head() + DefaultFrame();
    std::string badCrc = PngChunk("IEND", "");
    // An empty IEND is 12 bytes: length, type, then the checksum in bytes 8 to 11, so byte 9
    // breaks the checksum alone.
    badCrc[9] ^= 1;
    // frames is what LoadApngFrames must return, and kApngSound goes with the one still image. Two
    // cases aim at 32-bit sums: length 0xFFFFFFF4 plus the 12 bytes around a chunk's data wraps to
    // 0, and offset 0xFFFFFFFF plus width 2 wraps to 1, which would seem to fit a canvas 4 wide.
    // The palette of 900 bytes holds 300 entries, more than the 256 allowed.
    const struct {
        const char* name;
        std::string bytes;
        int frames;
        int32_t error;
    } cases[] = {
        {"truncated in a chunk", good.substr(0, good.size() - 10), 0, kApngBadImageData},
        {"length 0xFFFFFFF4", Head() + WithLength(PngChunk("tEXt", "ab"), 0xFFFFFFF4u) + DefaultFrame(), 0,
         kApngBadImageData},
        {"length past the end", Head() + WithLength(PngChunk("tEXt", "ab"), 1000) + DefaultFrame(), 0,
         kApngBadImageData},
        {"short header", PngSignatureBytes() + PngChunk("IHDR", "abc") + PngChunk("acTL", PngU32(1) + PngU32(0)), 0,
         kApngBadHeader},
        {"short animation control", PngSignatureBytes() + PngChunk("acTL", "abc"), 0, kApngBadHeader},
        {"short frame control", Head() + PngChunk("fcTL", "abcd") + PngChunk("IDAT", FrameData(4, 3)), 1,
         kApngSound},
        {"zero width", Head(0, 3) + DefaultFrame(), 0, kApngBadHeader},
        {"width above the largest", Head(40000, 3) + DefaultFrame(), 0, kApngBadHeader},
        {"height 2^32 - 1", Head(4, 0xFFFFFFFFu) + DefaultFrame(), 0, kApngBadHeader},
        {"frame outside the canvas",
         good + PngChunk("fcTL", PngFrameControl(1, 4, 3, 1, 0, 1, 10, 0, 0)) +
             PngChunk("fdAT", PngU32(2) + FrameData(4, 3)) + PngChunk("IEND", ""),
         1, kApngSound},
        {"frame offset wrapping", good + PngChunk("fcTL", PngFrameControl(1, 2, 2, 0xFFFFFFFFu, 0, 1, 10, 0, 0)), 1,
         kApngSound},
        {"fdAT under 4 bytes",
         good + PngChunk("fcTL", PngFrameControl(1, 4, 3, 0, 0, 1, 10, 0, 0)) + PngChunk("fdAT", "ab") +
             PngChunk("fdAT", PngU32(2) + FrameData(4, 3)) + PngChunk("IEND", ""),
         1, kApngSound},
        {"a bad IEND checksum", good + badCrc, 0, kApngBadChecksum},
        {"no header before the data",
         PngSignatureBytes() + PngChunk("acTL", PngU32(1) + PngU32(0)) + PngChunk("IDAT", FrameData(4, 3)) +
             PngChunk("IEND", ""),
         0, kApngBadHeader},
        {"a second header of another size",
         good + PngChunk("IHDR", PngHeaderData(8, 8, 6)) + PngChunk("fcTL", PngFrameControl(1, 8, 8, 0, 0, 1, 10, 0, 0)) +
             PngChunk("fdAT", PngU32(2) + FrameData(8, 8)) + PngChunk("IEND", ""),
         0, kApngBadHeader},
        {"long palette and transparency",
         PngSignatureBytes() + PngChunk("IHDR", PngHeaderData(2, 1, 3)) + PngChunk("acTL", PngU32(1) + PngU32(0)) +
             PngChunk("PLTE", std::string(900, '\x20')) + PngChunk("tRNS", std::string(300, '\x40')) +
             PngChunk("IDAT", Deflate(std::string{0, 0, 1})) + PngChunk("IEND", ""),
         0, kApngBadPalette},
        {"not a PNG", std::string("GIF89a"), 0, kApngNotPng},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(PutFileBytes(m_path, c.bytes));
        // Neither kind of file counts as an animation, so the probe and the duration give the same
        // answer for a refused file and for one that loads as a still image; GetError tells them
        // apart.
        EXPECT_FALSE(IsApng(m_path));
        EXPECT_EQ(GetApngDuration(m_path), 0);
        CApngReader reader;
        EXPECT_EQ(reader.Open(m_path), c.error == kApngSound);
        EXPECT_EQ(reader.GetError(), c.error);
        TImageList list;
        EXPECT_EQ(LoadApngFrames(m_path, list), c.error == kApngSound);
        // An ASSERT, because the pixel check below reads image 0.
        ASSERT_EQ(list.m_count, c.frames);
        if (c.frames == 1) {
            EXPECT_TRUE(list.m_images[0]->IsFilledWith(TPixel32{0x7F7F7F7Fu}));
        }
    }
}

TEST_F(ApngReaderFile, ProbeBmpReadsDepthCompressionAndColour)
{
    // Builds the 14-byte file header and a 40-byte info header with the bit count at 14, the
    // compression at 16 and the colours used at 32. The fields are little-endian, so setting the
    // low byte is enough for values this small.
    auto bmp = [](uint16_t bits, uint32_t compression, uint32_t colorsUsed, const std::string& table) {
        std::string b = "BM" + std::string(12, '\0');
        std::string info(40, '\0');
        info[0] = 40;
        info[14] = static_cast<char>(bits);
        info[16] = static_cast<char>(compression);
        info[32] = static_cast<char>(colorsUsed);
        return b + info + table;
    };
    // Table entries are four bytes, blue, green, red and a zero. One unequal channel, the 8 in the
    // second entry below, is enough to make the table count as colour.
    const std::string grey = std::string{1, 1, 1, 0, 9, 9, 9, 0};
    const std::string colour = std::string{1, 1, 1, 0, 9, 8, 9, 0};
    // The unsupported 16-bit and compressed files return false but still report their depth. In
    // the case cut short, 0 colours used stands for all 256 entries while just two are present,
    // and the probe must succeed without them.
    const struct {
        const char* name;
        std::string bytes;
        bool ok;
        int32_t bits;
        bool compressed, hasColor;
    } cases[] = {
        {"24 bits", bmp(24, 0, 0, ""), true, 24, false, false},
        {"8 bits grey", bmp(8, 0, 2, grey), true, 8, false, false},
        {"8 bits colour", bmp(8, 0, 2, colour), true, 8, false, true},
        {"8 bits table cut short", bmp(8, 0, 0, grey), true, 8, false, false},
        {"16 bits", bmp(16, 0, 0, ""), false, 16, false, false},
        {"compressed", bmp(8, 1, 2, grey), false, 8, true, false},
        {"not BM", "XX" + bmp(24, 0, 0, "").substr(2), false, -1, false, false},
        {"short header", std::string("BM\0\0", 4), false, -1, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(PutFileBytes(m_path, c.bytes));
        int32_t bits = -1;
        bool compressed = false, hasColor = false;
        EXPECT_EQ(ProbeBmp(m_path, bits, compressed, hasColor), c.ok);
        EXPECT_EQ(bits, c.bits);
        // The flags are compared just when a depth was read; for a file that isn't recognised
        // their values aren't promised.
        if (c.bits > 0) {
            EXPECT_EQ(compressed, c.compressed);
            EXPECT_EQ(hasColor, c.hasColor);
        }
    }
    CImage32 image;
    image.Resize(2, 1);
    image.Fill(TPixel32{0x10203040u});
    // The file still holds the last case, four bytes beginning with BM. The failed load keeps the
    // image's colours but makes it opaque, so 0x10203040 becomes 0xFF203040.
    EXPECT_FALSE(LoadBmp(image, m_path));
    EXPECT_TRUE(image.IsFilledWith(TPixel32{0xFF203040u}));
}

// A 2 x 1 RGBA animation of three one-colour frames (red default image,
// green, blue), chunk by chunk, for the cases to change.
std::string SolidRows(uint32_t w, uint32_t h, uint32_t rgba)
{
    // PngU32 puts the highest byte first, so rgba 0xFF0000FF is stored as FF 00 00 FF, opaque red
    // in PNG's byte order.
    std::string raw;
    for (uint32_t y = 0; y < h; ++y) {
        raw += '\0';
        for (uint32_t x = 0; x < w; ++x)
            raw += PngU32(rgba);
    }
    return Deflate(raw);
}

// An fdAT holds its sequence number before the compressed rows, and that number comes from the
// same count as those of the fcTL chunks.
std::string FramePart(uint32_t sequence, uint32_t rgba)
{
    return PngChunk("fdAT", PngU32(sequence) + SolidRows(2, 1, rgba));
}

// By default the frame covers the whole 2 x 1 canvas for 1/10 second. Passing w or x makes a
// region that is too small or leaves the canvas: w 2 at x 1 ends at 3.
std::string ControlPart(uint32_t sequence, uint32_t w = 2, uint32_t x = 0)
{
    return PngChunk("fcTL", PngFrameControl(sequence, w, 1, x, 0, 1, 10, 0, 0));
}

// The tests below change these parts by index: 0 signature, 1 IHDR, 2 acTL, 3 fcTL, 4 IDAT, 5 and
// 6 the second frame, 7 and 8 the third, 9 IEND. Inserting a part here would shift all those
// edits.
std::vector<std::string> ThreeFrameParts()
{
    return {PngSignatureBytes(),
            PngChunk("IHDR", PngHeaderData(2, 1, 6)),
            PngChunk("acTL", PngU32(3) + PngU32(0)),
            ControlPart(0),
            PngChunk("IDAT", SolidRows(2, 1, 0xFF0000FFu)),
            ControlPart(1),
            FramePart(2, 0x00FF00FFu),
            ControlPart(3),
            FramePart(4, 0x0000FFFFu),
            PngChunk("IEND", "")};
}

std::string Joined(const std::vector<std::string>& parts)
{
    std::string bytes;
    for (const std::string& part : parts)
        bytes += part;
    return bytes;
}

// Flips one bit in the chunk's last byte, which belongs to its checksum, so length, type and data
// stay correct.
std::string WithBadChecksum(std::string chunk)
{
    chunk.back() ^= 1;
    return chunk;
}

// The colour of pixel (0, 0) of every frame, 0xRRGGBBAA.
std::vector<uint32_t> FirstPixels(const TImageList& list)
{
    std::vector<uint32_t> pixels;
    for (int i = 0; i < list.m_count; ++i) {
        const uint32_t v = list.m_images[i]->GetPixel(0, 0).m_v;
        // Pixels are stored as ARGB. The shifts move alpha to the bottom: opaque green 0xFF00FF00
        // becomes 0x00FF0000 | 0xFF = 0x00FF00FF.
        pixels.push_back(v << 8 | v >> 24);
    }
    return pixels;
}

TEST_F(ApngReaderFile, AnimationRulesBrokenFallBackToTheStillImage)
{
    const std::vector<uint32_t> animated = {0xFF0000FFu, 0x00FF00FFu, 0x0000FFFFu};
    const std::vector<uint32_t> still = {0xFF0000FFu};
    // Each case edits a fresh copy of the parts, so changes don't build up from one case to the
    // next.
    auto changed = [](const std::function<void(std::vector<std::string>&)>& change) {
        std::vector<std::string> parts = ThreeFrameParts();
        change(parts);
        return Joined(parts);
    };
    // frames holds the colours expected from the loader: all three for an animation that is
    // accepted, red alone for one that isn't. The count 2147483649 is 2^31 + 1, which would turn
    // negative in a signed 32-bit integer.
    const struct {
        const char* name;
        std::string bytes;
        std::vector<uint32_t> frames;
    } cases[] = {
        {"sound", Joined(ThreeFrameParts()), animated},
        {"an empty private chunk after each fdAT",
         changed([](auto& p) {
             // The later position goes first; inserting at 7 before 9 would push the second place
             // one part further on.
             p.insert(p.begin() + 9, PngChunk("emPT", ""));
             p.insert(p.begin() + 7, PngChunk("emPT", ""));
         }),
         animated},
        {"an ancillary chunk with a bad checksum is passed over",
         changed([](auto& p) { p.insert(p.begin() + 5, WithBadChecksum(PngChunk("tEXt", "a\0b"))); }), animated},
        {"acTL after IDAT", changed([](auto& p) { std::rotate(p.begin() + 2, p.begin() + 3, p.begin() + 5); }), still},
        {"a second acTL", changed([](auto& p) { p.insert(p.begin() + 3, PngChunk("acTL", PngU32(3) + PngU32(0))); }),
         still},
        {"acTL counting more frames",
         changed([](auto& p) { p[2] = PngChunk("acTL", PngU32(2147483649u) + PngU32(0)); }), still},
        {"acTL counting fewer frames", changed([](auto& p) { p[2] = PngChunk("acTL", PngU32(2) + PngU32(0)); }),
         still},
        {"reordered frames",
         changed([](auto& p) {
             // Control and data move together, so each frame is whole and only the sequence
             // numbers are out of order: 0, 3, 4, 1, 2.
             std::swap(p[5], p[7]);
             std::swap(p[6], p[8]);
         }),
         still},
        {"a sequence number skipped", changed([](auto& p) { p[8] = FramePart(5, 0x0000FFFFu); }), still},
        {"fcTL with a bad checksum", changed([](auto& p) { p[7] = WithBadChecksum(p[7]); }), still},
        {"fdAT with a bad checksum", changed([](auto& p) { p[6] = WithBadChecksum(p[6]); }), still},
        {"an empty fdAT", changed([](auto& p) { p[6] = PngChunk("fdAT", ""); }), still},
        {"a frame leaving the canvas", changed([](auto& p) { p[7] = ControlPart(3, 2, 1); }), still},
        {"a first frame smaller than the image", changed([](auto& p) { p[3] = ControlPart(0, 1); }), still},
        {"a frame without data", changed([](auto& p) { p.erase(p.begin() + 6); }), still},
        {"fdAT split by another chunk",
         changed([](auto& p) {
             // The second fdAT carries the correct next number, 5, so the chunk between the two is
             // the only rule broken.
             p.insert(p.begin() + 9, PngChunk("tEXt", "a\0b"));
             p.insert(p.begin() + 10, FramePart(5, 0x0000FFFFu));
         }),
         still},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(PutFileBytes(m_path, c.bytes));
        uint32_t width = 0, height = 0, frames = 0, plays = 9;
        // GetApngInfo succeeds just for an accepted animation, while LoadApngFrames below succeeds
        // in every case.
        EXPECT_EQ(GetApngInfo(m_path, width, height, frames, plays), c.frames.size() > 1);
        if (c.frames.size() > 1) {
            EXPECT_EQ(frames, 3u);
        }
        // Three frames of 1/10 second, or 0 for a still image.
        EXPECT_DOUBLE_EQ(GetApngDuration(m_path), c.frames.size() > 1 ? 0.3 : 0.0);
        TImageList list;
        ASSERT_TRUE(LoadApngFrames(m_path, list));
        EXPECT_EQ(FirstPixels(list), c.frames);
        EXPECT_EQ(list.m_last, list.m_count - 1);
    }
}

// The default image (opaque red) is not a frame: the animation starts on
// transparent black, and a first frame disposed "previous" is cleared.
TEST_F(ApngReaderFile, ADefaultImageOutsideTheAnimationLeavesTheFramesOnTransparentBlack)
{
    // No fcTL stands before the IDAT, which keeps the default image out of the animation. acTL
    // therefore counts 2 frames, though the list will hold 3 images, and the sequence numbers
    // start at the first fcTL.
    const uint8_t kPrevious = 2, kOver = 1;
    const std::string bytes =
        PngSignatureBytes() + PngChunk("IHDR", PngHeaderData(2, 1, 6)) + PngChunk("acTL", PngU32(2) + PngU32(0)) +
        PngChunk("IDAT", SolidRows(2, 1, 0xFF0000FFu)) +
        PngChunk("fcTL", PngFrameControl(0, 2, 1, 0, 0, 1, 10, kPrevious, kOver)) +
        PngChunk("fdAT", PngU32(1) + SolidRows(2, 1, 0x00FF0080u)) +
        PngChunk("fcTL", PngFrameControl(2, 1, 1, 1, 0, 1, 10, 0, kOver)) +
        PngChunk("fdAT", PngU32(3) + SolidRows(1, 1, 0x0000FFFFu)) + PngChunk("IEND", "");
    ASSERT_TRUE(PutFileBytes(m_path, bytes));
    TImageList list;
    ASSERT_TRUE(LoadApngFrames(m_path, list));
    std::vector<std::vector<uint32_t>> frames;
    for (int i = 0; i < list.m_count; ++i) {
        frames.emplace_back();
        for (int32_t x = 0; x < list.m_images[i]->GetWidth(); ++x) {
            const uint32_t v = list.m_images[i]->GetPixel(x, 0).m_v;
            frames.back().push_back(v << 8 | v >> 24);
        }
    }
    // Half-transparent green over transparent black stays as it is. Disposing that frame clears
    // the canvas, so the 1 x 1 blue frame at x 1 leaves pixel 0 transparent. Red or green in pixel
    // 0 would mean the default image or the first frame had been kept.
    const std::vector<std::vector<uint32_t>> expected = {
        {0xFF0000FFu, 0xFF0000FFu}, {0x00FF0080u, 0x00FF0080u}, {0x00000000u, 0x0000FFFFu}};
    EXPECT_EQ(frames, expected);
}

// Takes the parts by value, so the caller's list stays sound for the cases that follow.
std::string WithChecksumBroken(std::vector<std::string> parts, size_t index)
{
    parts[index] = WithBadChecksum(parts[index]);
    return Joined(parts);
}

// An IHDR of one pixel with the layout bytes, then its data and IEND.
std::string WithLayout(uint8_t colorType, uint8_t depth, uint8_t compression, uint8_t filter, uint8_t interlace)
{
    // In the header data the compression method is byte 10 and the filter method byte 11. Both are
    // set before PngChunk adds the checksum, so the layout is the only fault.
    std::string header = PngHeaderData(1, 1, colorType, depth, interlace);
    header[10] = static_cast<char>(compression);
    header[11] = static_cast<char>(filter);
    return PngSignatureBytes() + PngChunk("IHDR", header) + PngChunk("IDAT", Deflate(std::string(9, '\0'))) +
           PngChunk("IEND", "");
}

TEST_F(ApngReaderFile, PngFaultsRefuseTheFileWithTheirReason)
{
    const std::vector<std::string> parts = ThreeFrameParts();
    // Two well-formed entries, so in the cases that use it the fault is where the palette stands
    // or the kind of image it is in.
    const std::string palette = PngChunk("PLTE", std::string(6, '\x10'));
    struct TRefused {
        std::string name;
        std::string bytes;
        int32_t error;
    };
    // A chunk type with a capital first letter is critical, which is why the unknown ABCD refuses
    // the file. A tEXt chunk is ancillary and does harm only by standing between two IDAT chunks.
    std::vector<TRefused> cases = {
        {"a bad IHDR checksum", WithChecksumBroken(parts, 1), kApngBadChecksum},
        {"a bad IDAT checksum", WithChecksumBroken(parts, 4), kApngBadChecksum},
        {"a bad IEND checksum", WithChecksumBroken(parts, 9), kApngBadChecksum},
        {"IDAT split by another chunk",
         Joined({parts[0], parts[1], parts[4], PngChunk("tEXt", "a\0b"), parts[4], parts[9]}), kApngBadImageData},
        {"no IDAT", Joined({parts[0], parts[1], parts[9]}), kApngBadImageData},
        {"an unknown critical chunk", Joined({parts[0], parts[1], PngChunk("ABCD", ""), parts[4], parts[9]}),
         kApngUnknownCritical},
        {"a palette image without PLTE",
         Joined({parts[0], PngChunk("IHDR", PngHeaderData(2, 1, 3)), PngChunk("IDAT", Deflate(std::string(3, '\0'))),
                 parts[9]}),
         kApngBadPalette},
        {"PLTE in a grey image",
         Joined({parts[0], PngChunk("IHDR", PngHeaderData(2, 1, 0)), palette,
                 PngChunk("IDAT", Deflate(std::string(3, '\0'))), parts[9]}),
         kApngBadPalette},
        {"PLTE after IDAT", Joined({parts[0], parts[1], parts[4], palette, parts[9]}), kApngBadPalette},
    };
    // Colour type, depth, compression, filter and interlace PNG does not define.
    const uint8_t layouts[][5] = {{1, 8, 0, 0, 0}, {5, 8, 0, 0, 0}, {7, 8, 0, 0, 0}, {0, 3, 0, 0, 0},
                                  {0, 32, 0, 0, 0}, {3, 16, 0, 0, 0}, {2, 4, 0, 0, 0}, {4, 1, 0, 0, 0},
                                  {6, 2, 0, 0, 0}, {6, 8, 1, 0, 0}, {6, 8, 0, 1, 0}, {6, 8, 0, 0, 2}};
    for (const auto& l : layouts) {
        cases.push_back({"layout " + std::to_string(l[0]) + " " + std::to_string(l[1]) + " " + std::to_string(l[2]) +
                             std::to_string(l[3]) + std::to_string(l[4]),
                         WithLayout(l[0], l[1], l[2], l[3], l[4]), kApngBadHeader});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(PutFileBytes(m_path, c.bytes));
        EXPECT_FALSE(IsApng(m_path));
        CApngReader reader;
        EXPECT_FALSE(reader.Open(m_path));
        EXPECT_EQ(reader.GetError(), c.error);
        TImageList list;
        // Unlike a broken animation rule, these faults leave no still image to fall back on: the
        // load fails and the list stays empty.
        EXPECT_FALSE(LoadApngFrames(m_path, list));
        EXPECT_EQ(list.m_count, 0);
    }
}

TEST_F(ApngReaderFile, ReadChunkHandsOutEachFrameOnceWhateverTheChunksBetween)
{
    std::vector<std::string> parts = ThreeFrameParts();
    // Inserted from back to front so that the earlier indices still hold. An empty chunk ends up
    // after the data of each of the three frames.
    parts.insert(parts.begin() + 9, PngChunk("emPT", ""));
    parts.insert(parts.begin() + 7, PngChunk("emPT", ""));
    parts.insert(parts.begin() + 5, PngChunk("emPT", ""));
    ASSERT_TRUE(PutFileBytes(m_path, Joined(parts)));
    const std::vector<TReadFrame> frames = ReadAllChunks(m_path);
    // A reader that handed out its current frame again at an empty chunk would give more than
    // three here.
    ASSERT_EQ(frames.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(frames[static_cast<size_t>(i)].index, i);
        EXPECT_EQ(frames[static_cast<size_t>(i)].numerator, 1);
        EXPECT_EQ(frames[static_cast<size_t>(i)].denominator, 10);
    }
}

// A file of a few hundred bytes whose header claims the largest image but
// whose data could never fill it is refused before anything of that size
// is held.
TEST_F(ApngReaderFile, HugeHeaderOverTinyDataHoldsNoImageOfThatSize)
{
    if (!kPeakMemoryMeasurable)
        GTEST_SKIP() << "a sanitizer's own memory hides the work's";
    // The header asks for 32000 * (1 + 4 * 32000) = 4096032000 bytes of rows, while the data
    // inflates to 1000.
    const std::string file = PngSignatureBytes() + PngChunk("IHDR", PngHeaderData(32000, 32000, 6)) +
                             PngChunk("IDAT", Deflate(std::string(1000, '\0'))) + PngChunk("IEND", "");
    ASSERT_TRUE(PutFileBytes(m_path, file));
    const WString path = m_path;
    // The reading is measured as growth in a child process, so memory this process used in earlier
    // tests doesn't count.
    const int64_t growth = ChildPeakGrowth([&path] {
        ReadAllChunks(path);
        return true;
    });
    EXPECT_GE(growth, 0);
    // The limit is 64 MiB; the pixels of the claimed image alone would take about 4 GB.
    EXPECT_LT(growth, 64 << 20);
}

} // namespace
