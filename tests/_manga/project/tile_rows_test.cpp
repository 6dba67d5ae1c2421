/*
 * Checks the format that stores an image as records of one pixel row each: a 4-byte row index
 * followed by the row's pixels, padded to a multiple of 64 pixels. Most tests encode an image with
 * EncodeRows, then read the bytes back whole or cut short, through ReadTileRows or piecewise
 * through CTileRowsReader. CountPresentTiles shows whether the reader has already folded uniform
 * tiles away, which depends on how far the records reach and whether they end cleanly.
 */
#include "_manga/project/tile_rows.h"

#include "_manga/core/mem_stream.h"
#include "_manga/image/image_tile.h"
#include "tests/_manga/project/project_test_files.h"
#include "tests/support/tile_count.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace vask {
namespace {

// Only the bytes up to the stream's write position are payload.
template <class TTile>
TBytes EncodeRows(const TTile& image)
{
    CMemStream stream(1024);
    EXPECT_TRUE(WriteTileRows(image, stream));
    return TBytes(stream.m_data, stream.m_data + stream.m_bytePos);
}

// The row indexes of the records of rowBytes pixel bytes each.
std::vector<uint32_t> RecordRows(const TBytes& payload, size_t rowBytes)
{
    // The payload has no header or count, so the walk depends on rowBytes matching the image's
    // width and depth.
    std::vector<uint32_t> rows;
    for (size_t pos = 0; pos < payload.size(); pos += 4 + rowBytes)
        rows.push_back(WordAt(payload, pos));
    return rows;
}

TEST(TileRows, RecordSizesFollowTheWidthRoundedTo64Pixels)
{
    // Width 100 rounds to 128 pixels, at 4 bytes each 512; width 130 rounds to 192, which gives
    // 768 bytes at 32 bits and 24 at one bit.
    EXPECT_EQ(512, GetTileRowBytes<CImageTile32>(100));
    EXPECT_EQ(768, GetTileRowBytes<CImageTile32>(130));
    EXPECT_EQ(16, GetTileRowBytes<CImageTile1>(70));
    EXPECT_EQ(24, GetTileRowBytes<CImageTile1>(130));
    EXPECT_EQ(192, GetTileRowBytes<CImageTile8>(130));
    EXPECT_EQ(384, GetTileRowBytes<CImageTile16>(130));
    EXPECT_EQ(1536, GetTileRowBytes<CImageTile64>(130));

    CImageTile32 image(100, 3);
    image.SetPixel(99, 1, TPixel32{0xFF123456u});
    const TBytes narrow = EncodeRows(image);
    // The tile is 128 rows high, but only the image's 3 rows are written.
    ASSERT_EQ(3u * (4 + 512), narrow.size());
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2}), RecordRows(narrow, 512));
    // Offset 516 skips the first record, 4 the row index of the second, and 99 * 4 leads to the
    // pixel set above.
    EXPECT_EQ(0xFF123456u, WordAt(narrow, 516 + 4 + 99 * 4));

    CImageTile32 wide(130, 2);
    wide.SetPixel(129, 0, TPixel32{0xFF000001u});
    EXPECT_EQ(2u * (4 + 768), EncodeRows(wide).size());
}

TEST(TileRows, OnlyTileRowsWithContentAreWritten)
{
    CImageTile8 image(200, 300);
    EXPECT_TRUE(EncodeRows(image).empty());
    for (int32_t y = 130; y <= 140; ++y)
        image.SetPixel(150, y, TPixel8{9});
    // Rows 130 to 140 lie in the second tile row, so all its rows from 128 to 255 are written, the
    // blank ones included. Width 200 rounds to 256 bytes.
    const TBytes payload = EncodeRows(image);
    std::vector<uint32_t> expected;
    for (uint32_t y = 128; y < 256; ++y)
        expected.push_back(y);
    EXPECT_EQ(expected, RecordRows(payload, 256));
}

TEST(TileRows, ReadStoresRowsIgnoresOutsideRowsAndOptimises)
{
    TBytes payload;
    // 0xFFFFFFFF and 20 lie outside an image of 20 rows; both must be skipped without ending the
    // read. Row 5 is all zero, and row 10 has one pixel in the second tile column.
    const uint32_t rows[] = {0xFFFFFFFFu, 5, 10, 20};
    for (const uint32_t y : rows) {
        AppendWord(payload, y);
        for (int x = 0; x < 192; ++x)
            payload.push_back(static_cast<uint8_t>(y == 10 && x == 129 ? 7 : 0));
    }
    CImageTile8 image(130, 20);
    image.SetPixel(3, 5, TPixel8{200});
    EXPECT_TRUE(ReadTileRows(image, payload.data(), static_cast<int64_t>(payload.size())));
    EXPECT_EQ(0, image.GetPixel(3, 5).m_v); // an all-zero segment over a present tile is written
    EXPECT_EQ(7, image.GetPixel(129, 10).m_v);
    EXPECT_EQ(1, CountPresentTiles(image)); // tile 0, all zero now, was optimised away
}

TEST(TileRows, CutLastRecordIsFalseAndKeepsEarlierRowsUnoptimised)
{
    CImageTile32 image(128, 128);
    image.FillRect(0, 0, 128, 128, TPixel32{0xFF445566u});
    TBytes payload = EncodeRows(image);
    ASSERT_EQ(128u * (4 + 512), payload.size());
    CImageTile32 back(128, 128);
    // One missing byte costs the whole last record: row 126 is stored, row 127 stays blank
    // although nearly all its bytes are there.
    EXPECT_FALSE(ReadTileRows(back, payload.data(), static_cast<int64_t>(payload.size() - 1)));
    EXPECT_EQ(0xFF445566u, back.GetPixel(127, 126).m_v);
    EXPECT_EQ(0u, back.GetPixel(0, 127).m_v);
    // Two stray bytes after the last full record also make the result false, though the 128 rows
    // before them are stored.
    payload.resize(payload.size() + 2);
    CImageTile32 trailing(128, 128);
    EXPECT_FALSE(ReadTileRows(trailing, payload.data(), static_cast<int64_t>(payload.size())));
    EXPECT_EQ(1, CountPresentTiles(trailing)); // uniform, but not optimised
    // The same image read again with a clean end is optimised, and its single uniform tile goes.
    EXPECT_TRUE(ReadTileRows(trailing, payload.data(), static_cast<int64_t>(payload.size() - 2)));
    EXPECT_EQ(0, CountPresentTiles(trailing));
}

// While a flat image is read, the tile rows the records moved past hold no
// tiles; a cut record still answers false.
TEST(TileRows, PassedTileRowsAreOptimisedWhileReading)
{
    CImageTile32 image(256, 200);
    image.FillRect(0, 0, 256, 200, TPixel32{0xFF445566u});
    const TBytes payload = EncodeRows(image);
    const size_t record = 4 + 1024;
    CImageTile32 back(256, 200);
    CTileRowsReader<CImageTile32> reader(back);
    // 129 records are rows 0 to 128. Row 128 opens the second tile row, so the two tiles of the
    // first are finished and folded to uniform values.
    reader.Feed(payload.data(), static_cast<int64_t>(129 * record));
    EXPECT_EQ(2, CountPresentTiles(back)); // only the second tile row's, being written
    EXPECT_EQ(0xFF445566u, back.GetPixel(255, 0).m_v);
    // Five bytes are the index of row 129 and one pixel byte, a record that is never completed.
    reader.Feed(payload.data() + 129 * record, 5);
    EXPECT_FALSE(reader.Finish());
    EXPECT_EQ(0xFF445566u, back.GetPixel(255, 128).m_v);
}

// 300 x 290 gives 3 x 3 tiles, with the last column 44 pixels wide and the last row 34 high. The
// source is optimised first because a complete read leaves its result optimised too.
template <class TTile>
void ExpectRowsRoundTrip()
{
    TTile image(300, 290);
    PaintTestImage(image);
    image.Optimize();
    const TBytes payload = EncodeRows(image);
    TTile back(300, 290);
    EXPECT_TRUE(ReadTileRows(back, payload.data(), static_cast<int64_t>(payload.size())));
    ExpectSamePixels(image, back);
    EXPECT_EQ(payload, EncodeRows(back));
    // Fed in pieces that cut records anywhere, the same image.
    TTile pieces(300, 290);
    // Seven bytes are shorter than a record at any depth, so cuts also fall inside the row index,
    // and the reader has to carry the remainder from one Feed to the next.
    CTileRowsReader<TTile> reader(pieces);
    for (size_t pos = 0; pos < payload.size(); pos += 7)
        reader.Feed(payload.data() + pos, static_cast<int64_t>(std::min<size_t>(7, payload.size() - pos)));
    EXPECT_TRUE(reader.Finish());
    ExpectSamePixels(image, pieces);
}

TEST(TileRows, RoundTripsAtEveryDepth)
{
    ExpectRowsRoundTrip<CImageTile1>();
    ExpectRowsRoundTrip<CImageTile8>();
    ExpectRowsRoundTrip<CImageTile16>();
    ExpectRowsRoundTrip<CImageTile32>();
    ExpectRowsRoundTrip<CImageTile64>();
}

} // namespace
} // namespace vask
