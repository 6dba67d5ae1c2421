/*
 * Checks the tile stream format: a word with the record count, a word with the tile size, then
 * records of x, y, codec and length followed by compressed pixels padded to 4 bytes. Some tests
 * encode an image and inspect or decode the result; others build streams by hand with MakeRecord
 * and MakeStream to reach cases the writer does not produce. ReadTileStream is judged by its
 * result and by the tiles it leaves, since it can answer false and still have stored some.
 * CTileStreamReuse is first given an earlier payload through Index and then passed to
 * EncodeTileStream, which may copy compressed records from it.
 */
#include "_manga/project/tile_stream.h"

#include "_manga/core/zlib_block.h"
#include "_manga/image/image_tile.h"
#include "tests/_manga/project/project_test_files.h"
#include "tests/support/thread_setting.h"
#include "tests/support/tile_count.h"

#include <gtest/gtest.h>
#include <libdeflate.h>
#include <snappy.h>

#include <cstring>
#include <vector>

namespace vask {
namespace {

// The tile numbers (x + y * columns) of the records, in file order.
std::vector<int32_t> RecordTiles(const TBytes& payload, int32_t columns)
{
    // The walk starts after the 8-byte head, so an empty image's 4-byte payload does not fit here.
    std::vector<int32_t> tiles;
    size_t pos = 8;
    for (uint32_t n = WordAt(payload, 0); n > 0; --n) {
        EXPECT_EQ(0u, pos % 4);
        tiles.push_back(static_cast<int32_t>(WordAt(payload, pos) + WordAt(payload, pos + 4) * columns));
        // The length word counts the compressed bytes without padding, so the step rounds it up: a
        // length of 13 moves on by 16 + 16.
        pos += 16 + ((WordAt(payload, pos + 12) + 3) & ~3u);
    }
    EXPECT_EQ(payload.size(), pos);
    return tiles;
}

// One record of the given codec holding a whole tile's bytes.
TBytes MakeRecord(uint32_t x, uint32_t y, uint32_t codec, const TBytes& tile)
{
    // Twice the input plus 64 bytes is more than snappy's worst case, which RawCompress needs
    // because it takes no output limit.
    TBytes packed(tile.size() * 2 + 64);
    int length = 0;
    if (codec == TILE_CODEC_SNAPPY) {
        size_t out = 0;
        snappy::RawCompress(reinterpret_cast<const char*>(tile.data()), tile.size(),
                            reinterpret_cast<char*>(packed.data()), &out);
        length = static_cast<int>(out);
    } else {
        // Any codec number other than snappy gets zlib data, so a record with an unknown codec
        // still has well-formed contents.
        EXPECT_TRUE(CompressZlib(tile.data(), static_cast<int>(tile.size()), packed.data(), length,
                                 static_cast<int>(packed.size())));
    }
    TBytes record;
    AppendWord(record, x);
    AppendWord(record, y);
    AppendWord(record, codec);
    AppendWord(record, static_cast<uint32_t>(length));
    record.insert(record.end(), packed.begin(), packed.begin() + length);
    // The padding comes after the length was stored and is not counted in it.
    record.resize((record.size() + 3) & ~size_t{3}, 0);
    return record;
}

// The count is taken from the list, so tests that need a wrong count patch the finished bytes.
TBytes MakeStream(uint32_t tileSize, const std::vector<TBytes>& records)
{
    TBytes payload;
    AppendWord(payload, static_cast<uint32_t>(records.size()));
    AppendWord(payload, tileSize);
    for (const TBytes& record : records)
        payload.insert(payload.end(), record.begin(), record.end());
    return payload;
}

// Tests rely on the low byte coming first: byte 4 * i is the lowest byte of pixel i.
TBytes Pixels32(uint32_t value, size_t count)
{
    TBytes bytes;
    for (size_t i = 0; i < count; ++i)
        AppendWord(bytes, value);
    return bytes;
}

TEST(TileStream, EmptyImageGivesFourZeroBytesAndReadsBackUntouched)
{
    CImageTile32 image(1000, 700);
    // With no tile to store, even the tile size is left out: only the zero count remains,
    // whichever codec is asked for.
    EXPECT_EQ(TBytes(4, 0), EncodeTileStream(image, true));
    EXPECT_EQ(TBytes(4, 0), EncodeTileStream(image, false));
    CImageTile32 empty(0, 0);
    EXPECT_EQ(TBytes(4, 0), EncodeTileStream(empty, true));

    const TBytes zero(4, 0);
    // Tile (2, 2) covers pixels 256 to 383 both ways, so (300, 300) shows whether reading an empty
    // stream touched the image. A length of 0 is accepted as well as the four zero bytes.
    image.FillTile(2, 2, TPixel32{0xFF00FF00u});
    EXPECT_TRUE(ReadTileStream(image, zero.data(), 4));
    EXPECT_TRUE(ReadTileStream(image, zero.data(), 0));
    EXPECT_EQ(0xFF00FF00u, image.GetPixel(300, 300).m_v);
}

TEST(TileStream, UniformOpaqueTilesAreWrittenWholeAndReadBackUniform)
{
    CImageTile32 image(300, 200);
    image.Fill(TPixel32{0xFF336699u});
    const TBytes payload = EncodeTileStream(image, true);
    // 300 x 200 pixels need 3 x 2 tiles of 128.
    ASSERT_EQ(6u, WordAt(payload, 0));
    EXPECT_EQ(128u, WordAt(payload, 4));
    TBytes tile(65536);
    int length = 0;
    // The first record's data begins at 24, after the 8-byte head and 16 bytes of record head; its
    // length is the word at 20. The tile inflates to 128 * 128 * 4 = 65536 bytes.
    ASSERT_TRUE(UncompressZlib(payload.data() + 24, static_cast<int>(WordAt(payload, 20)), tile.data(), length, 65536));
    EXPECT_EQ(65536, length);
    EXPECT_EQ(Pixels32(0xFF336699u, 16384), tile);

    CImageTile32 back(300, 200);
    EXPECT_TRUE(ReadTileStream(back, payload.data(), static_cast<int64_t>(payload.size())));
    // Reading turns the whole tiles back into uniform values, the edge tiles included, so no pixel
    // memory stays behind.
    EXPECT_EQ(0, CountPresentTiles(back));
    for (int32_t n = 0; n < back.m_tileCount; ++n)
        EXPECT_EQ(0xFF336699u, back.m_uniform[n].m_v);
}

TEST(TileStream, OneBitUniformOneIsAWholeTileOfSetBits)
{
    CImageTile1 image(128, 128);
    image.FillTile(0, 0, TPixel1{1});
    for (const bool zlib : {true, false}) {
        const TBytes payload = EncodeTileStream(image, zlib);
        ASSERT_EQ(1u, WordAt(payload, 0));
        // The word at 16 is the codec of the first record: 0 for zlib, 1 for snappy.
        EXPECT_EQ(zlib ? 0u : 1u, WordAt(payload, 16));
        TBytes tile(2048);
        const uint32_t length = WordAt(payload, 20);
        if (zlib) {
            int inflated = 0;
            ASSERT_TRUE(UncompressZlib(payload.data() + 24, static_cast<int>(length), tile.data(), inflated, 2048));
            EXPECT_EQ(2048, inflated);
        } else {
            ASSERT_TRUE(snappy::RawUncompress(reinterpret_cast<const char*>(payload.data() + 24), length,
                                              reinterpret_cast<char*>(tile.data())));
        }
        // 128 * 128 bits are 2048 bytes; the uniform value 1 must set all eight bits of a byte,
        // not just one.
        EXPECT_EQ(TBytes(2048, 0xFF), tile);
    }
}

// Workers finish their blocks in any order; the records still follow the
// rows, so the parallel payload is the serial one byte for byte.
TEST(TileStream, ParallelAndSerialRecordsFollowTheRows)
{
    CImageTile32 image(128 * 30, 128 * 20);
    // One pixel per tile, with a colour and a column that depend on n, makes a record in the wrong
    // place visible in the pixels.
    for (int32_t n = 0; n < 600; ++n)
        image.SetPixel((n % 30) * 128 + n % 7, (n / 30) * 128, TPixel32{0xFF000000u | static_cast<uint32_t>(n)});
    // Tile 574 becomes uniform, so the order also has to hold where a record comes from a fill
    // value instead of stored pixels.
    image.FillTile(4, 19, TPixel32{0xFF102030u});
    std::vector<int32_t> rowMajor(600);
    for (int32_t n = 0; n < 600; ++n)
        rowMajor[static_cast<size_t>(n)] = n;

    TBytes parallel;
    {
        // The thread setting is scoped to the block, so it covers just this encode.
        CThreadSetting threads(4);
        parallel = EncodeTileStream(image, true);
    }
    TBytes serial;
    {
        CThreadSetting threads(1);
        serial = EncodeTileStream(image, true);
    }
    EXPECT_EQ(rowMajor, RecordTiles(serial, 30));
    EXPECT_EQ(serial, parallel);
    // The third argument asks for serial work directly, without a thread setting.
    EXPECT_EQ(serial, EncodeTileStream(image, true, true));
    CImageTile32 back(image.m_width, image.m_height);
    EXPECT_TRUE(ReadTileStream(back, parallel.data(), static_cast<int64_t>(parallel.size())));
    ExpectSamePixels(image, back);
}

// The compressed bytes of the record of tile (x, y), empty when there is none.
TBytes RecordBytes(const TBytes& payload, uint32_t x, uint32_t y)
{
    size_t pos = 8;
    for (uint32_t n = WordAt(payload, 0); n > 0; --n) {
        const uint32_t length = WordAt(payload, pos + 12);
        // The length excludes padding, so results from different payloads can be compared
        // directly.
        if (WordAt(payload, pos) == x && WordAt(payload, pos + 4) == y)
            return TBytes(payload.begin() + pos + 16, payload.begin() + pos + 16 + length);
        pos += 16 + ((length + 3) & ~3u);
    }
    return TBytes();
}

// A zlib record of the tile at the fastest level, whose bytes differ from
// what the writer's own level gives.
TBytes FastZlibRecord(uint32_t x, uint32_t y, const TBytes& tile)
{
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(1);
    // The bound sizes the buffer for the worst case; the next line cuts it to the bytes really
    // written.
    TBytes packed(libdeflate_zlib_compress_bound(compressor, tile.size()));
    packed.resize(libdeflate_zlib_compress(compressor, tile.data(), tile.size(), packed.data(), packed.size()));
    libdeflate_free_compressor(compressor);
    TBytes record;
    AppendWord(record, x);
    AppendWord(record, y);
    AppendWord(record, TILE_CODEC_ZLIB);
    AppendWord(record, static_cast<uint32_t>(packed.size()));
    record.insert(record.end(), packed.begin(), packed.end());
    record.resize((record.size() + 3) & ~size_t{3}, 0);
    return record;
}

// Reuse has to be invisible in the pixels: an earlier record may be copied only if it inflates to
// exactly the tile being written. The earlier payload offers one good record, three unusable ones,
// one outside the grid and a good one after it.
TEST(TileStream, ReuseKeepsOnlyRecordsThatInflateToTheSameTile)
{
    CImageTile32 image(128 * 5, 128);
    // A diagonal of differing colours keeps all five tiles present and distinct, so m_tiles[n]
    // below has pixels to copy.
    for (int32_t x = 0; x < image.m_width; ++x)
        image.SetPixel(x, x % 128, TPixel32{0xFF000000u | static_cast<uint32_t>(x * 977)});
    TBytes tiles[5];
    for (int32_t n = 0; n < 5; ++n) {
        const uint8_t* pixels = image.m_tiles[n]->m_pixels;
        tiles[n].assign(pixels, pixels + 128 * 128 * 4);
    }
    TBytes changed = tiles[1];
    // This record stays valid zlib but inflates to a tile that differs in one bit, so it can be
    // refused only by comparing pixels.
    changed[40] ^= 1;
    TBytes damaged = FastZlibRecord(2, 0, tiles[2]);
    // Byte 30 lies 14 bytes into the compressed data, behind the 16-byte record head.
    damaged[30] ^= 0x55;
    const TBytes earlier = MakeStream(128, {FastZlibRecord(0, 0, tiles[0]), FastZlibRecord(1, 0, changed), damaged,
                                            MakeRecord(3, 0, TILE_CODEC_SNAPPY, tiles[3]),
                                            FastZlibRecord(9, 0, tiles[4]), FastZlibRecord(4, 0, tiles[4])});
    CTileStreamReuse reuse;
    // The grid size is passed so that records beyond it, such as column 9 of a 5-column image, can
    // be left out. The index then serves several encodes.
    reuse.Index(earlier.data(), static_cast<int64_t>(earlier.size()), image.m_tilesX, image.m_tilesY);
    const TBytes fresh = EncodeTileStream(image, true);
    for (const bool serial : {true, false}) {
        SCOPED_TRACE(serial ? "serial" : "parallel");
        CThreadSetting threads(serial ? 1 : 4);
        const TBytes payload = EncodeTileStream(image, true, serial, &reuse);
        EXPECT_EQ(RecordBytes(earlier, 0, 0), RecordBytes(payload, 0, 0));
        // The level 1 bytes differ from the writer's own, which proves that the record was copied
        // and not compressed to the same result.
        EXPECT_NE(RecordBytes(fresh, 0, 0), RecordBytes(payload, 0, 0));
        // A changed tile, a damaged record, another codec: compressed anew.
        for (uint32_t x = 1; x <= 3; ++x)
            EXPECT_EQ(RecordBytes(fresh, x, 0), RecordBytes(payload, x, 0)) << x;
        // The record outside the grid is passed over, not the one after it.
        EXPECT_EQ(RecordBytes(earlier, 4, 0), RecordBytes(payload, 4, 0));
        CImageTile32 back(image.m_width, image.m_height);
        EXPECT_TRUE(ReadTileStream(back, payload.data(), static_cast<int64_t>(payload.size())));
        ExpectSamePixels(image, back);
    }
    // Snappy tiles never take zlib records.
    EXPECT_EQ(EncodeTileStream(image, false), EncodeTileStream(image, false, true, &reuse));
}

TEST(TileStream, ReuseOfAPayloadCutShortKeepsTheRecordsBeforeTheCut)
{
    CImageTile8 image(256, 128);
    image.SetPixel(3, 4, TPixel8{9});
    image.SetPixel(200, 4, TPixel8{7});
    const TBytes whole = EncodeTileStream(image, true);
    TBytes earlier = MakeStream(128, {FastZlibRecord(0, 0, TBytes(image.m_tiles[0]->m_pixels,
                                                                   image.m_tiles[0]->m_pixels + 128 * 128)),
                                      FastZlibRecord(1, 0, TBytes(image.m_tiles[1]->m_pixels,
                                                                   image.m_tiles[1]->m_pixels + 128 * 128))});
    // Padding is at most 3 bytes, so cutting 5 removes at least 2 bytes of the second record's
    // compressed data.
    earlier.resize(earlier.size() - 5);
    CTileStreamReuse reuse;
    reuse.Index(earlier.data(), static_cast<int64_t>(earlier.size()), image.m_tilesX, image.m_tilesY);
    const TBytes payload = EncodeTileStream(image, true, true, &reuse);
    // Without a difference between the two levels, the next check could not tell reuse from new
    // compression.
    EXPECT_NE(RecordBytes(whole, 0, 0), RecordBytes(earlier, 0, 0));
    EXPECT_EQ(RecordBytes(earlier, 0, 0), RecordBytes(payload, 0, 0));
    EXPECT_EQ(RecordBytes(whole, 1, 0), RecordBytes(payload, 1, 0));
}

TEST(TileStream, MixedCodecsDecodeAndAnUnknownCodecKeepsItsTile)
{
    CImageTile32 image(384, 128);
    image.FillTile(2, 0, TPixel32{0xFF0000FFu});
    TBytes tile0 = Pixels32(0xFF112233u, 16384);
    // Byte 4 is the low byte of pixel 1, so 0xFF112233 becomes 0xFF112299. The odd pixel keeps
    // tile 0 from being folded to a uniform value.
    tile0[4] = 0x99;
    const TBytes payload = MakeStream(128, {MakeRecord(0, 0, TILE_CODEC_ZLIB, tile0),
                                            MakeRecord(2, 0, 2, Pixels32(0xFF445566u, 16384)),
                                            MakeRecord(1, 0, TILE_CODEC_SNAPPY, Pixels32(0xFF778899u, 16384))});
    // Decoding goes on past the unknown codec, but the stream was not read whole.
    EXPECT_FALSE(ReadTileStream(image, payload.data(), static_cast<int64_t>(payload.size())));
    EXPECT_EQ(0xFF112299u, image.GetPixel(1, 0).m_v);
    EXPECT_EQ(0xFF112233u, image.GetPixel(5, 9).m_v);
    // This record follows the unknown codec in the stream, so its pixels show that decoding went
    // on.
    EXPECT_EQ(0xFF778899u, image.GetPixel(200, 100).m_v);
    // Tile 2 keeps the fill it had before the read.
    EXPECT_EQ(0xFF0000FFu, image.GetPixel(300, 100).m_v);
    // Only tile 0 has differing pixels; the uniform tile 1 was folded away.
    EXPECT_EQ(1, CountPresentTiles(image));
}

// Most cases place a bad record between a good one for tile (0, 0) and a later one for tile (1,
// 1). The good tile must stay, and at100 is the value expected at (200, 200), which tells whether
// decoding reached the later record: 0 if it stopped, 0xFF040506 if it went on.
TEST(TileStream, RejectedRecordsStopDecodingAndKeepEarlierTiles)
{
    const TBytes good = MakeRecord(0, 0, TILE_CODEC_ZLIB, Pixels32(0xFF010203u, 16384));
    const TBytes later = MakeRecord(1, 1, TILE_CODEC_ZLIB, Pixels32(0xFF040506u, 16384));
    // 16385 pixels are one more than the 128 * 128 a tile holds.
    const TBytes tooLarge = MakeRecord(1, 0, TILE_CODEC_ZLIB, Pixels32(0xFF070809u, 16385));
    TBytes snappyTooLarge = MakeRecord(1, 0, TILE_CODEC_SNAPPY, Pixels32(0xFF070809u, 16385));
    TBytes damagedZlib = MakeRecord(1, 0, TILE_CODEC_ZLIB, Pixels32(0xFF070809u, 16384));
    damagedZlib[16 + WordAt(damagedZlib, 12) - 1] ^= 0x01; // the stream's checksum
    TBytes fewer = MakeStream(128, {good});
    // The low byte of the count now promises two records where one follows.
    fewer[0] = 2;
    TBytes pastEnd = MakeStream(128, {good, later});
    // Eight bytes are more than the padding can be, so the last record's length reaches past the
    // end of the payload.
    pastEnd.resize(pastEnd.size() - 8);
    struct TCase {
        const char* what;
        TBytes payload;
        bool result;
        uint32_t at100;
    } cases[] = {
        {"column equal to the column count", MakeStream(128, {good, MakeRecord(2, 0, 0, TBytes(65536)), later}), false, 0},
        {"row equal to the row count", MakeStream(128, {good, MakeRecord(0, 2, 0, TBytes(65536)), later}), false, 0},
        {"zlib tile too large", MakeStream(128, {good, tooLarge, later}), false, 0},
        {"snappy tile too large", MakeStream(128, {good, snappyTooLarge, later}), false, 0},
        {"record past the end", pastEnd, false, 0},
        {"fewer records than counted", fewer, false, 0},
        // Decoding goes on past a damaged zlib tile, which keeps its fill, but the whole is not read.
        {"damaged zlib keeps its tile", MakeStream(128, {good, damagedZlib, later}), false, 0xFF040506u},
        {"unknown codec keeps its tile", MakeStream(128, {good, MakeRecord(1, 0, 7, TBytes(4)), later}), false,
         0xFF040506u},
        {"tile size 0", MakeStream(0, {good}), false, 0},
        {"tile size 4096", MakeStream(4096, {good}), false, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        CImageTile32 image(256, 256);
        EXPECT_EQ(c.result, ReadTileStream(image, c.payload.data(), static_cast<int64_t>(c.payload.size())));
        // The streams with tile size 0 or 4096 are left out, because the good tile is not expected
        // from them.
        if (c.payload.size() > 8 && WordAt(c.payload, 4) == 128) {
            EXPECT_EQ(0xFF010203u, image.GetPixel(10, 10).m_v);
        }
        // Tile (1, 0) is the target of several bad records and stays blank in all cases.
        EXPECT_EQ(0u, image.GetPixel(200, 10).m_v);
        EXPECT_EQ(c.at100, image.GetPixel(200, 200).m_v);
    }
    CImageTile32 image(256, 256);
    // Three bytes end inside the count and six inside the tile size. Neither is an empty stream,
    // so both give false.
    const TBytes shortHead = {1, 0, 0, 0, 128, 0};
    EXPECT_FALSE(ReadTileStream(image, shortHead.data(), 3));
    EXPECT_FALSE(ReadTileStream(image, shortHead.data(), 6));
}

TEST(TileStream, DamagedZlibTilesKeepTheirFillOrTheirPixels)
{
    TBytes damaged = MakeRecord(0, 0, TILE_CODEC_ZLIB, Pixels32(0xFF070809u, 16384));
    damaged[16 + WordAt(damaged, 12) - 1] ^= 0x01; // the stream's checksum
    TBytes damagedPresent = damaged;
    // The low byte of x moves the copy to tile (1, 0). The first record meets a tile that is only
    // a fill value, the second one with stored pixels.
    damagedPresent[0] = 1;
    const TBytes payload = MakeStream(128, {damaged, damagedPresent});
    CImageTile32 image(256, 128);
    image.FillTile(0, 0, TPixel32{0xFF0000FFu});
    image.SetPixel(130, 5, TPixel32{0xFF00FF00u});
    EXPECT_FALSE(ReadTileStream(image, payload.data(), static_cast<int64_t>(payload.size())));
    EXPECT_EQ(0xFF0000FFu, image.GetPixel(7, 7).m_v);
    EXPECT_EQ(0xFF00FF00u, image.GetPixel(130, 5).m_v);
    EXPECT_EQ(0u, image.GetPixel(131, 5).m_v);
    // Tile 0 is still absent after the failed read; only the tile touched by SetPixel is present.
    EXPECT_EQ(1, CountPresentTiles(image));
}

// A zlib stream shorter than its tile fills the start of the tile; the rest
// keeps the tile's fill (the block's zero for a foreign tile size), also
// right behind the stream's end, where an inflater working in place may
// have copied ahead while bytes after the stream remained to be read.
TEST(TileStream, ShortZlibTilesFillOnlyTheirStart)
{
    const uint32_t fill = 0xFF0000FFu;
    TBytes start;
    // 1000 pixels are 4000 bytes of a 65536-byte tile. The repeating pattern of 11 greys gives the
    // compressor matches to copy from.
    for (uint32_t i = 0; i < 1000; ++i)
        AppendWord(start, 0xFF000000u | (i % 11) * 0x010101u);
    TBytes record = MakeRecord(0, 0, TILE_CODEC_ZLIB, start);
    const uint32_t length = WordAt(record, 12);
    // The padding goes first, so that the 64 extra bytes directly follow the stream's end.
    record.resize(16 + length);
    record.insert(record.end(), 64, 0); // ignored after the end of the stream
    record.resize((record.size() + 3) & ~size_t{3}, 0);
    // The length word is rewritten, low byte first, to count the extra bytes as compressed data.
    for (int i = 0; i < 4; ++i)
        record[12 + i] = static_cast<uint8_t>((length + 64) >> (8 * i));
    for (const uint32_t tileSize : {128u, 64u}) {
        SCOPED_TRACE(tileSize);
        CImageTile32 image(256, 128);
        image.FillTile(0, 0, TPixel32{fill});
        const TBytes payload = MakeStream(tileSize, {record});
        // A short stream still counts as read whole.
        EXPECT_TRUE(ReadTileStream(image, payload.data(), static_cast<int64_t>(payload.size())));
        // At tile size 128 the record replaces the image's own tile and its fill remains; a
        // 64-pixel block is built apart from zeros and placed as a whole.
        const uint32_t rest = tileSize == 128 ? fill : 0u;
        int32_t wrong = 0;
        for (uint32_t i = 0; i < tileSize * tileSize; ++i) {
            const int32_t x = static_cast<int32_t>(i % tileSize);
            const int32_t y = static_cast<int32_t>(i / tileSize);
            // The pixels from the stream cover 7 full rows and 104 pixels of the next at tile size
            // 128. Mismatches are summed so that a failure gives one message, not thousands.
            wrong += image.GetPixel(x, y).m_v != (i < 1000 ? WordAt(start, 4 * i) : rest);
        }
        EXPECT_EQ(0, wrong);
    }
}

// A snappy block shorter than its tile fills the start of the tile; the rest
// keeps the value of the tile it replaces, absent or present.
TEST(TileStream, ShortSnappyTilesFillOnlyTheirStart)
{
    TBytes start;
    for (uint32_t i = 0; i < 1000; ++i)
        AppendWord(start, 0xFF000000u | (i % 11) * 0x010101u);
    const TBytes payload = MakeStream(128, {MakeRecord(0, 0, TILE_CODEC_SNAPPY, start)});
    // The rest has to survive whether the old value is held as a fill or in stored pixels, and
    // whether it is zero or not.
    for (const bool present : {false, true}) {
        for (const uint32_t fill : {0u, 0xFF0000FFu}) {
            SCOPED_TRACE(testing::Message() << "present " << present << " fill " << fill);
            CImageTile32 image(256, 128);
            image.FillTile(0, 0, TPixel32{fill});
            if (present)
                ASSERT_NE(nullptr, image.GetTileForWrite(0, 0));
            EXPECT_TRUE(ReadTileStream(image, payload.data(), static_cast<int64_t>(payload.size())));
            int32_t wrong = 0;
            for (uint32_t i = 0; i < 128 * 128; ++i)
                wrong += image.GetPixel(int32_t(i % 128), int32_t(i / 128)).m_v != (i < 1000 ? WordAt(start, 4 * i) : fill);
            EXPECT_EQ(0, wrong);
        }
    }
}

TEST(TileStream, ForeignTileSizeIsPlacedByBlocksAndOptimised)
{
    CImageTile32 image(256, 256);
    TBytes block = Pixels32(0xFF0A0B0Cu, 64 * 64);
    AppendWord(block, 0); // a tile larger than 64 x 64 is refused
    // Blocks of 64 pixels do not match the image's 128-pixel tiles: (0, 0), (1, 0), (0, 1) and (1,
    // 1) together fill tile 0, while (3, 3) covers pixels 192 to 255 of tile 3. The last record
    // inflates to 4097 pixels, one too many for its block.
    const TBytes payload = MakeStream(64, {MakeRecord(1, 0, TILE_CODEC_ZLIB, Pixels32(0xFF0A0B0Cu, 64 * 64)),
                                           MakeRecord(0, 0, TILE_CODEC_SNAPPY, Pixels32(0xFF0A0B0Cu, 64 * 64)),
                                           MakeRecord(0, 1, TILE_CODEC_ZLIB, Pixels32(0xFF0A0B0Cu, 64 * 64)),
                                           MakeRecord(1, 1, TILE_CODEC_ZLIB, Pixels32(0xFF0A0B0Cu, 64 * 64)),
                                           MakeRecord(3, 3, TILE_CODEC_ZLIB, Pixels32(0x00FFFFFFu, 64 * 64)),
                                           MakeRecord(4000000, 9, TILE_CODEC_ZLIB, Pixels32(1, 64 * 64)),
                                           MakeRecord(2, 0, TILE_CODEC_ZLIB, block)});
    EXPECT_FALSE(ReadTileStream(image, payload.data(), static_cast<int64_t>(payload.size())));
    // Four blocks of one colour, from two codecs and out of order, end as a single uniform tile.
    EXPECT_EQ(0xFF0A0B0Cu, image.m_uniform[0].m_v);
    // The alpha-0 block leaves tile 3 present with every pixel cleared.
    EXPECT_EQ(1, CountPresentTiles(image));
    EXPECT_EQ(0u, image.GetPixel(200, 200).m_v);
    // Block (2, 0) would have covered this pixel; being too large, it leaves nothing behind.
    EXPECT_EQ(0u, image.GetPixel(150, 10).m_v);
}

TEST(TileStream, DecodedTilesAreOptimised)
{
    TBytes clearColours = Pixels32(0x00FFFFFFu, 16384);
    // Byte 8 is the low byte of pixel 2, which becomes 0x00FFFF01: another colour, but still with
    // alpha 0.
    clearColours[8] = 1;
    TBytes mixed = Pixels32(0x00ABCDEFu, 16384);
    // Byte 400 is the start of pixel 100. The bytes 01 02 03 FF read as 0xFF030201, the one
    // visible pixel of that tile.
    std::memcpy(mixed.data() + 400, "\x01\x02\x03\xFF", 4);
    const TBytes payload = MakeStream(128, {MakeRecord(0, 0, TILE_CODEC_ZLIB, clearColours),
                                            MakeRecord(1, 0, TILE_CODEC_ZLIB, Pixels32(0x00FFFFFFu, 16384)),
                                            MakeRecord(0, 1, TILE_CODEC_SNAPPY, mixed)});
    CImageTile32 image(256, 256);
    EXPECT_TRUE(ReadTileStream(image, payload.data(), static_cast<int64_t>(payload.size())));
    // Alpha 0 in differing colours stays present, cleared; one alpha-0 value becomes absent 0.
    EXPECT_EQ(2, CountPresentTiles(image));
    EXPECT_EQ(0u, image.GetPixel(2, 0).m_v);
    EXPECT_EQ(0u, image.m_uniform[1].m_v);
    // Clearing also reaches invisible pixels in a tile that has visible ones: 0x00ABCDEF becomes
    // 0, and pixel 100 stays.
    EXPECT_EQ(0u, image.GetPixel(0, 128).m_v);
    EXPECT_EQ(0xFF030201u, image.GetPixel(100, 128).m_v);
}

// Equal pixels alone would not show that saving again leaves the bytes alone, so the image read
// back is encoded once more and compared with the first payload. The 300 x 290 size gives partial
// tiles at the right and bottom edges.
template <class TTile>
void ExpectStableRoundTrip(bool zlib)
{
    TTile image(300, 290);
    PaintTestImage(image);
    // Decoding optimises its tiles, so the source gets the same treatment before it is encoded.
    image.Optimize();
    const TBytes first = EncodeTileStream(image, zlib);
    TTile back(300, 290);
    EXPECT_TRUE(ReadTileStream(back, first.data(), static_cast<int64_t>(first.size())));
    ExpectSamePixels(image, back);
    EXPECT_EQ(first, EncodeTileStream(back, zlib));
}

TEST(TileStream, WriteReadWriteGivesIdenticalBytesAtEveryDepth)
{
    for (const bool zlib : {true, false}) {
        SCOPED_TRACE(zlib ? "zlib" : "snappy");
        ExpectStableRoundTrip<CImageTile1>(zlib);
        ExpectStableRoundTrip<CImageTile8>(zlib);
        ExpectStableRoundTrip<CImageTile16>(zlib);
        ExpectStableRoundTrip<CImageTile32>(zlib);
        ExpectStableRoundTrip<CImageTile64>(zlib);
    }
}

} // namespace
} // namespace vask
