/*
 * Captures tiles of small images into undo stores, reads the stored bytes at fixed offsets and
 * restores them into other images. A stream starts with a 4-byte entry count; an entry then holds
 * column, row, tag and revision, 4 bytes apiece, so the first payload sits at offset 20. Tag 128
 * has no payload, tag 255 a padded pixel value, and pixel data follows a 4-byte length. Mode 0
 * stores pixels raw, mode 2 compressed. A restore needs a valid capture and an image of the
 * captured size.
 */
#include "_manga/undo/undo_tiles.h"

#include "_manga/core/dirty_region.h"
#include "_manga/image/image_tile.h"
#include "tests/_manga/project/project_test_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace vask {
namespace {

std::vector<uint8_t> StoredBytes(const TUndoTileStore& store)
{
    return std::vector<uint8_t>(store.m_stream.m_data, store.m_stream.m_data + store.GetLength());
}

int IntAt(const TUndoTileStore& store, int offset)
{
    int v = 0;
    std::memcpy(&v, store.m_stream.m_data + offset, 4);
    return v;
}

// (col, row) of every entry of a stream whose entries are all tag 128.
std::vector<std::pair<int, int>> AbsentCells(const TUndoTileStore& store)
{
    std::vector<std::pair<int, int>> cells;
    // An absent entry is its 16-byte header alone, so entry 2 starts at 4 + 16 * 2 = 36. Entries
    // with a payload would throw this fixed step off.
    for (int i = 0; i < IntAt(store, 0); ++i)
        cells.emplace_back(IntAt(store, 4 + 16 * i), IntAt(store, 8 + 16 * i));
    return cells;
}

TEST(UndoTilesTest, EmptyImageEntryBytesAndCapacity)
{
    CImageTile32 image(300, 300);
    image.m_revisions[0].m_edit = 7;
    TUndoTiles store(2);
    const TRect rect(0, 0, 1, 1);
    ASSERT_TRUE(store.Capture(image, &rect, true));
    // Count 1, column 0, row 0, tag 0x80 (128) and revision 7, low byte first.
    const std::vector<uint8_t> expected = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0, 0, 0, 7, 0, 0, 0};
    EXPECT_EQ(expected, StoredBytes(store));
    EXPECT_EQ(1024, store.GetMemoryUsage());
    EXPECT_TRUE(store.m_valid);
    EXPECT_EQ(300, store.m_width);
}

TEST(UndoTilesTest, UniformValuesTakeThePixelSizePadded)
{
    CImageTile32 image32(128, 128);
    image32.FillRect(0, 0, 128, 128, TPixel32{0xFF112233u});
    image32.PrepareTiles(0, 0, 1, 1); // a present tile whose pixels are all equal
    TUndoTiles store32(2);
    ASSERT_TRUE(store32.Capture(image32, nullptr, true));
    // 4 bytes of count, 16 of header and 4 of value: the present tile was recognised as uniform
    // instead of being stored pixel by pixel.
    ASSERT_EQ(24, store32.GetLength());
    EXPECT_EQ(255, IntAt(store32, 12));
    const std::vector<uint8_t> value(store32.m_stream.m_data + 20, store32.m_stream.m_data + 24);
    EXPECT_EQ((std::vector<uint8_t>{0x33, 0x22, 0x11, 0xFF}), value);

    CImageTile8 image8(128, 128);
    image8.FillTile(0, 0, TPixel8{0x5A});
    TUndoTiles store8(2);
    ASSERT_TRUE(store8.Capture(image8, nullptr, true));
    ASSERT_EQ(24, store8.GetLength());
    EXPECT_EQ(255, IntAt(store8, 12));
    EXPECT_EQ(0x5A, IntAt(store8, 20)); // one byte and three zeros

    CImageTile32 restored(128, 128);
    // Makes the tile present beforehand, so the null pointer below shows that the restore dropped
    // it and kept just the uniform value.
    restored.PrepareTiles(0, 0, 128, 128);
    ASSERT_TRUE(store32.Restore(restored));
    EXPECT_EQ(nullptr, restored.m_tiles[0]);
    EXPECT_EQ(0xFF112233u, restored.m_uniform[0].m_v);
}

TEST(UndoTilesTest, RawEntryOfA32BitTile)
{
    CImageTile32 image(128, 128);
    // One differing pixel keeps the tile from being uniform, so it is written whole: 16 header
    // bytes, 4 for the length and 128 * 128 * 4 = 65536 of pixels.
    image.SetPixel(3, 4, TPixel32{0xFF0000FFu});
    TUndoTiles store(0);
    ASSERT_TRUE(store.Capture(image, nullptr, true));
    EXPECT_EQ(4 + 65556, store.GetLength());
    EXPECT_EQ(0, IntAt(store, 12));
    EXPECT_EQ(65536, IntAt(store, 20));
}

TEST(UndoTilesTest, RectanglesListTheirTilesRowByRow)
{
    CImageTile32 image(300, 300);
    TUndoTiles store(2);
    // Pixels 100 to 159 cross the tile edge at 128 both ways, which gives columns and rows 0 and
    // 1.
    const TRect rect(100, 100, 60, 60);
    ASSERT_TRUE(store.Capture(image, &rect, true));
    EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}), AbsentCells(store));

    // 250 / 128 starts at tile 1, and the far end is cut to tile 2, the last of a 300-pixel side.
    // The new capture replaces the stream already in the store.
    const TRect partly(250, 250, 500, 500);
    ASSERT_TRUE(store.Capture(image, &partly, true));
    EXPECT_EQ((std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {1, 2}, {2, 2}}), AbsentCells(store));

    const TRect outside(400, 400, 10, 10);
    ASSERT_TRUE(store.Capture(image, &outside, true));
    EXPECT_TRUE(store.m_valid);
    EXPECT_EQ(0, IntAt(store, 0));
    EXPECT_EQ(4, store.GetLength());
}

TEST(UndoTilesTest, CapacityFollowsTheWrittenLength)
{
    // 249 uniform grey tiles of 20 bytes after the count: a 4,984-byte stream.
    CImageTile8 image(128 * 249, 128);
    for (int32_t col = 0; col < image.m_tilesX; ++col)
        image.FillTile(col, 0, TPixel8{9});
    TUndoTiles store(2);
    const TRect rect(0, 0, 128 * 249, 128);
    ASSERT_TRUE(store.Capture(image, &rect, true));
    EXPECT_EQ(4 + 249 * 20, store.GetLength()); // 4,984 bytes
    // 4,984 bytes do not fit in 4 * 1024 = 4096 but do in 5 * 1024 = 5120.
    EXPECT_EQ(5120, store.GetMemoryUsage());
}

TEST(UndoTilesTest, RestoreRefusesAResizedImageAndAnInvalidStore)
{
    CImageTile32 image(300, 300);
    TUndoTiles store(2);
    EXPECT_FALSE(store.Restore(image));
    // With no cell marked the capture reports success but leaves the store invalid, unlike a
    // rectangle outside the image, which gives a valid stream of no entries.
    CDirtyRegion empty(300, 300, 128);
    ASSERT_TRUE(store.CaptureTiles(image, empty, true));
    EXPECT_FALSE(store.m_valid);
    EXPECT_FALSE(store.Restore(image));

    image.SetPixel(5, 5, TPixel32{0xFF102030u});
    ASSERT_TRUE(store.Capture(image, nullptr, true));
    // 301 pixels still make three tile columns, so the refusal has to come from the pixel size,
    // not from the tile grid.
    CImageTile32 resized(301, 300);
    EXPECT_FALSE(store.Restore(resized));
    EXPECT_EQ(nullptr, resized.m_tiles[0]);
}

// Restores a full capture over an image with other contents, then a two-cell capture into an empty
// one. The 300 x 270 size gives 3 x 3 tiles with a partial last column and row.
template <class TTiled, class TStore>
void ExpectRoundTrip(int mode, bool uniformTest)
{
    TTiled image(300, 270);
    PaintTestImage(image);
    image.FillTile(2, 2, MakeTestPixel<TTiled>(0x80402010u)); // absent with a value
    for (int32_t n = 0; n < image.m_tileCount; ++n)
        image.m_revisions[n].m_edit = 100 + static_cast<uint32_t>(n);
    TStore store(mode);
    ASSERT_TRUE(store.Capture(image, nullptr, uniformTest));

    TTiled target(300, 270);
    // Other colours, and one pixel set apart, so a tile the restore passed over would show up in
    // the comparison.
    target.FillRect(0, 0, 300, 270, MakeTestPixel<TTiled>(0xFF0F0F0Fu));
    target.SetPixel(1, 1, MakeTestPixel<TTiled>(0xFF000001u));
    ASSERT_TRUE(store.Restore(target));
    ExpectSamePixels(image, target);
    for (int32_t n = 0; n < image.m_tileCount; ++n) {
        EXPECT_EQ(image.m_revisions[n].m_edit, target.m_revisions[n].m_edit) << n;
        if (uniformTest && image.m_tiles[n] == nullptr) {
            EXPECT_EQ(nullptr, target.m_tiles[n]) << n;
        }
    }

    // The dirty-region capture of two cells restores those tiles only.
    CDirtyRegion region(300, 270, 128);
    region.MarkCell(0, 0);
    // On the three-column grid this is tile 1 * 3 + 2 = 5. Tile 1 stays unmarked and so must still
    // be absent after the restore.
    region.MarkCell(2, 1);
    TStore cells(mode);
    ASSERT_TRUE(cells.CaptureTiles(image, region, uniformTest));
    TTiled partial(300, 270);
    ASSERT_TRUE(cells.Restore(partial));
    const typename TTiled::TPixel painted = image.GetPixel(10, 0);
    const typename TTiled::TPixel restored = partial.GetPixel(10, 0);
    EXPECT_EQ(0, std::memcmp(&painted, &restored, sizeof painted));
    EXPECT_EQ(image.m_revisions[5].m_edit, partial.m_revisions[5].m_edit);
    EXPECT_EQ(nullptr, partial.m_tiles[1]);
}

TEST(UndoTilesTest, CaptureThenRestoreAtEveryDepthAndMode)
{
    for (const int mode : {0, 2}) {
        for (const bool uniformTest : {true, false}) {
            // Puts both settings in one number: 21 is mode 2 with the uniform test, 0 is mode 0
            // without it.
            SCOPED_TRACE(mode * 10 + uniformTest);
            ExpectRoundTrip<CImageTile1, TUndoTiles>(mode, uniformTest);
            ExpectRoundTrip<CImageTile8, TUndoTiles>(mode, uniformTest);
            ExpectRoundTrip<CImageTile16, TUndoTiles>(mode, uniformTest);
            ExpectRoundTrip<CImageTile32, TUndoTiles>(mode, uniformTest);
            ExpectRoundTrip<CImageTile64, TUndoTiles64>(mode, uniformTest);
        }
    }
}

// Damaged streams end the restore with false, never reading past the data.
TEST(UndoTilesTest, RestoreChecksEveryStoredSize)
{
    CImageTile32 image(256, 128);
    PaintTestImage(image);
    TUndoTiles good(2);
    ASSERT_TRUE(good.Capture(image, nullptr, true));
    const int length = good.GetLength();
    struct TCase {
        const char* what;
        int offset;
        int value;
    } cases[] = {
        {"count beyond the bytes", 0, 1000},
        {"negative count", 0, -1},
        {"column past the grid", 4, 5},
        {"compressed length past the data", 20, length},
        {"negative compressed length", 20, -8},
        {"corrupted block head", 24, 0x7F7F7F7F},
    };
    // The offsets address the count and the first entry, which must hold compressed pixels: column
    // at 4, length at 20, data from 24. Column 5 fails because 256 pixels make columns 0 and 1
    // only.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture per case keeps one case's damage out of the next.
        TUndoTiles bad(2);
        ASSERT_TRUE(bad.Capture(image, nullptr, true));
        std::memcpy(bad.m_stream.m_data + c.offset, &c.value, 4);
        CImageTile32 target(256, 128);
        EXPECT_FALSE(bad.Restore(target));
    }

    TUndoTiles raw(0);
    ASSERT_TRUE(raw.Capture(image, nullptr, true));
    // 1000 bytes do lie within the data, so this is refused for differing from the 65536 bytes of
    // a raw tile, not for running past the end.
    const int shortLength = 1000;
    std::memcpy(raw.m_stream.m_data + 20, &shortLength, 4);
    CImageTile32 target(256, 128);
    EXPECT_FALSE(raw.Restore(target));
}

} // namespace
} // namespace vask
