// test-labels: threads
#include "_manga/project/tile_stream.h"

#include "_manga/core/file.h"
#include "_manga/image/image_tile.h"
#include "tests/_manga/project/project_test_files.h"
#include "tests/support/thread_setting.h"

#include <gtest/gtest.h>

#include <atomic>

namespace vask {
namespace {

// Workers share the image, the tile list, the earlier payload and the file:
// the parallel payload must be the serial one.
TEST(TileStreamThreads, ParallelEncodingMatchesSerial)
{
    CImageTile64 image(128 * 12, 128 * 10);
    for (int32_t y = 0; y < image.m_height; y += 3) {
        for (int32_t x = (y * 5) % 7; x < image.m_width; x += 11)
            image.SetPixel(x, y, MakeTestPixel<CImageTile64>(0xFF000000u | static_cast<uint32_t>(x * y + 1)));
    }
    image.FillTile(3, 3, MakeTestPixel<CImageTile64>(0xFF102030u));
    for (const bool zlib : {true, false}) {
        TBytes parallel;
        {
            CThreadSetting threads(8);
            parallel = EncodeTileStream(image, zlib);
        }
        const TBytes serial = EncodeTileStream(image, zlib, true);
        EXPECT_EQ(serial, parallel);
        // Workers that take every tile from an earlier payload, too.
        CTileStreamReuse reuse;
        reuse.Index(serial.data(), static_cast<int64_t>(serial.size()), image.m_tilesX, image.m_tilesY);
        {
            CThreadSetting threads(8);
            EXPECT_EQ(serial, EncodeTileStream(image, zlib, false, &reuse));
        }
        CImageTile64 back(image.m_width, image.m_height);
        EXPECT_TRUE(ReadTileStream(back, parallel.data(), static_cast<int64_t>(parallel.size())));
        ExpectSamePixels(image, back);
    }
}

// The workers write the file themselves: a write that fails on one of them
// (a full disk) fails the payload.
TEST(TileStreamThreads, FailedWriteOnAWorkerFailsThePayload)
{
    CImageTile32 image(128 * 30, 128 * 20);
    for (int32_t n = 0; n < image.m_tileCount; ++n)
        image.SetPixel((n % 30) * 128, (n / 30) * 128, TPixel32{0xFF000000u | static_cast<uint32_t>(n)});
    CThreadSetting threads(4);
    for (const bool zlib : {true, false}) {
        CFile full;
        ASSERT_TRUE(full.OpenWrite(u"/dev/full"));
        EXPECT_FALSE(WriteTileStream(image, full, zlib));
    }
}

CImageTile32 MakeSpeckledImage(uint32_t seed)
{
    CImageTile32 image(128 * 24, 128 * 12);
    for (int32_t y = 0; y < image.m_height; y += 5) {
        for (int32_t x = (y * 3) % 7; x < image.m_width; x += 13)
            image.SetPixel(x, y, TPixel32{0xFF000000u | static_cast<uint32_t>(x * y + seed)});
    }
    image.FillTile(5, 2, TPixel32{0xFF102030u});
    return image;
}

// What one thread decodes and what eight do, pixel for pixel and tile for tile.
void ExpectSameDecoding(const TBytes& stream, bool expectOk)
{
    CImageTile32 serial(128 * 24, 128 * 12);
    CImageTile32 parallel(128 * 24, 128 * 12);
    EXPECT_EQ(expectOk, ReadTileStream(serial, stream.data(), static_cast<int64_t>(stream.size())));
    {
        CThreadSetting threads(8);
        EXPECT_EQ(expectOk, ReadTileStream(parallel, stream.data(), static_cast<int64_t>(stream.size())));
    }
    ExpectSamePixels(serial, parallel);
    for (int32_t n = 0; n < serial.m_tileCount; ++n)
        EXPECT_EQ(serial.m_tiles[n] == nullptr, parallel.m_tiles[n] == nullptr) << "tile " << n;
}

TEST(TileStreamThreads, ParallelDecodingMatchesSerial)
{
    const CImageTile32 image = MakeSpeckledImage(1);
    const TBytes stream = EncodeTileStream(image, true, true);
    ExpectSameDecoding(stream, true);
    CImageTile32 back(image.m_width, image.m_height);
    {
        CThreadSetting threads(8);
        EXPECT_TRUE(ReadTileStream(back, stream.data(), static_cast<int64_t>(stream.size())));
    }
    ExpectSamePixels(image, back);
}

void CountRun(void* count)
{
    ++*static_cast<std::atomic<int>*>(count);
}

// The work beside a decode runs once, whether the decode goes parallel, stays
// serial or fails, and the decode answers as without it.
TEST(TileStreamThreads, WorkBesideTheDecodeRunsOnce)
{
    const TBytes large = EncodeTileStream(MakeSpeckledImage(1), true, true);
    CImageTile32 small(256, 256);
    small.SetPixel(3, 3, TPixel32{0xFF010203u});
    const TBytes tiny = EncodeTileStream(small, true, true);
    TBytes damaged = large;
    damaged[4] = 0;
    const TBytes streams[] = {large, tiny, TBytes(4, 0), damaged, TBytes()};
    for (const int threads : {1, 8}) {
        CThreadSetting setting(threads);
        for (const TBytes& stream : streams) {
            CImageTile32 plain(128 * 24, 128 * 12);
            CImageTile32 beside(128 * 24, 128 * 12);
            std::atomic<int> runs{0};
            const int64_t size = static_cast<int64_t>(stream.size());
            EXPECT_EQ(ReadTileStream(plain, stream.data(), size),
                      ReadTileStreamBeside(beside, stream.data(), size, TBesideWork{&CountRun, &runs}));
            EXPECT_EQ(1, runs.load()) << threads << " threads, " << stream.size() << " bytes";
            ExpectSamePixels(plain, beside);
        }
    }
}

// Two streams joined, the second without its first record: every other
// tile is named twice, 287 records apart, and the later record wins, as in
// file order.
TEST(TileStreamThreads, RepeatedTilesDecodeInFileOrder)
{
    const TBytes first = EncodeTileStream(MakeSpeckledImage(1), true, true);
    const TBytes second = EncodeTileStream(MakeSpeckledImage(7), false, true);
    const size_t secondRest = 8 + 16 + ((WordAt(second, 8 + 12) + 3) & ~3u);
    TBytes joined;
    AppendWord(joined, WordAt(first, 0) + WordAt(second, 0) - 1);
    AppendWord(joined, WordAt(first, 4));
    joined.insert(joined.end(), first.begin() + 8, first.end());
    joined.insert(joined.end(), second.begin() + static_cast<std::ptrdiff_t>(secondRest), second.end());
    ExpectSameDecoding(joined, true);
    CImageTile32 back(128 * 24, 128 * 12);
    {
        CThreadSetting threads(8);
        EXPECT_TRUE(ReadTileStream(back, joined.data(), static_cast<int64_t>(joined.size())));
    }
    CImageTile32 expected = MakeSpeckledImage(7);
    const CImageTile32 firstImage = MakeSpeckledImage(1);
    for (int32_t y = 0; y < 128; ++y) {
        for (int32_t x = 0; x < 128; ++x)
            expected.SetPixel(x, y, firstImage.GetPixel(x, y));
    }
    ExpectSamePixels(expected, back);
}

// A stream cut short keeps the records before the cut, on any thread count.
TEST(TileStreamThreads, TruncatedStreamKeepsTheRecordsBeforeTheCut)
{
    TBytes stream = EncodeTileStream(MakeSpeckledImage(3), true, true);
    stream.resize(stream.size() * 2 / 3);
    ExpectSameDecoding(stream, false);
}

} // namespace
} // namespace vask
