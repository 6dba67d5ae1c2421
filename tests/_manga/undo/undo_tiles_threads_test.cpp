// test-labels: threads
#include "_manga/undo/undo_tiles.h"

#include "_manga/core/dirty_region.h"
#include "_manga/image/image_tile.h"
#include "tests/_manga/project/project_test_files.h"
#include "tests/support/thread_setting.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace vask {
namespace {

const int32_t kWidth = 1500; // 12 x 9 tiles, the last column and row partial
const int32_t kHeight = 1100;

uint32_t Hash(int32_t x, int32_t y)
{
    uint32_t h = static_cast<uint32_t>(x) * 0x9E3779B1u ^ static_cast<uint32_t>(y) * 0x85EBCA77u;
    return h ^ (h >> 15);
}

// Tiles of every kind a capture tells apart: painted, uniform with a value,
// present but uniform, absent, and strokes over transparency; every tile
// with its own revision.
template <class TTiled>
void PaintLayer(TTiled& image)
{
    for (int32_t row = 0; row < image.m_tilesY; ++row) {
        for (int32_t col = 0; col < image.m_tilesX; ++col) {
            const int32_t x0 = col * 128;
            const int32_t y0 = row * 128;
            const uint32_t kind = Hash(col, row) % 5;
            if (kind == 0)
                image.FillTile(col, row, MakeTestPixel<TTiled>(0xFF000000u | Hash(col, row)));
            if (kind == 1)
                image.FillRect(x0, y0, 128, 128, MakeTestPixel<TTiled>(0x80402010u));
            for (int32_t y = y0; kind >= 3 && y < y0 + 128 && y < image.m_height; ++y)
                for (int32_t x = x0 + (kind == 4 ? y % 7 : 0); x < x0 + 128 && x < image.m_width; x += kind == 4 ? 7 : 1)
                    image.SetPixel(x, y, MakeTestPixel<TTiled>(0xFF000000u | Hash(x, y)));
        }
    }
    for (int32_t n = 0; n < image.m_tileCount; ++n)
        image.m_revisions[n].m_edit = 500 + static_cast<uint32_t>(n);
}

std::vector<uint8_t> StoredBytes(const TUndoTileStore& store)
{
    return std::vector<uint8_t>(store.m_stream.m_data, store.m_stream.m_data + store.GetLength());
}

// Every third cell and the whole last row marked.
CDirtyRegion ManyCells()
{
    CDirtyRegion region(kWidth, kHeight, 128);
    for (int32_t row = 0; row < 9; ++row)
        for (int32_t col = 0; col < 12; ++col)
            if ((row * 12 + col) % 3 == 0 || row == 8)
                region.MarkCell(col, row);
    return region;
}

// The same pixels, present tiles and revisions.
template <class TTiled>
void ExpectSameTiles(const TTiled& expected, const TTiled& actual)
{
    ExpectSamePixels(expected, actual);
    for (int32_t n = 0; n < expected.m_tileCount; ++n) {
        EXPECT_EQ(expected.m_tiles[n] == nullptr, actual.m_tiles[n] == nullptr) << n;
        EXPECT_EQ(expected.m_revisions[n].m_edit, actual.m_revisions[n].m_edit) << n;
    }
}

// A store captured on one thread and on eight: the same bytes and capacity,
// and restores on one and on eight giving the same image.
template <class TTiled, class TStore>
void ExpectWorkersMatchOneThread(int mode)
{
    TTiled image(kWidth, kHeight);
    PaintLayer(image);
    TStore serial(mode), parallel(mode), serialCells(mode), parallelCells(mode);
    {
        CThreadSetting one(1);
        ASSERT_TRUE(serial.Capture(image, nullptr, true));
        ASSERT_TRUE(serialCells.CaptureTiles(image, ManyCells(), true));
    }
    {
        CThreadSetting eight(8);
        ASSERT_TRUE(parallel.Capture(image, nullptr, true));
        ASSERT_TRUE(parallelCells.CaptureTiles(image, ManyCells(), true));
    }
    EXPECT_EQ(StoredBytes(serial), StoredBytes(parallel));
    EXPECT_EQ(serial.GetMemoryUsage(), parallel.GetMemoryUsage());
    EXPECT_EQ(StoredBytes(serialCells), StoredBytes(parallelCells));
    EXPECT_EQ(serialCells.GetMemoryUsage(), parallelCells.GetMemoryUsage());

    // Restores over a painted image, on eight threads and on one.
    TTiled targets[2] = {TTiled(kWidth, kHeight), TTiled(kWidth, kHeight)};
    TTiled cellTargets[2] = {TTiled(kWidth, kHeight), TTiled(kWidth, kHeight)};
    for (int i = 0; i < 2; ++i) {
        CThreadSetting threads(i == 0 ? 8 : 1);
        targets[i].FillRect(0, 0, kWidth, kHeight, MakeTestPixel<TTiled>(0xFF0F0F0Fu));
        cellTargets[i].FillRect(0, 0, kWidth, kHeight, MakeTestPixel<TTiled>(0xFF0F0F0Fu));
        ASSERT_TRUE(parallel.Restore(targets[i]));
        ASSERT_TRUE(parallelCells.Restore(cellTargets[i]));
    }
    ExpectSamePixels(image, targets[0]);
    ExpectSameTiles(targets[1], targets[0]);
    ExpectSameTiles(cellTargets[1], cellTargets[0]);

    // Restores into an empty image, whose tiles the reads create: the
    // captured pixels and revisions, on eight threads as on one.
    TTiled empties[2] = {TTiled(kWidth, kHeight), TTiled(kWidth, kHeight)};
    for (int i = 0; i < 2; ++i) {
        CThreadSetting threads(i == 0 ? 8 : 1);
        ASSERT_TRUE(parallel.Restore(empties[i]));
    }
    ExpectSamePixels(image, empties[0]);
    ExpectSameTiles(empties[1], empties[0]);
    for (int32_t n = 0; n < image.m_tileCount; ++n)
        EXPECT_EQ(image.m_revisions[n].m_edit, empties[0].m_revisions[n].m_edit) << n;
}

TEST(UndoTilesThreadsTest, WorkersWriteAndReadTheBytesOfOneThread)
{
    for (const int mode : {0, 2}) {
        SCOPED_TRACE(mode);
        ExpectWorkersMatchOneThread<CImageTile1, TUndoTiles>(mode);
        ExpectWorkersMatchOneThread<CImageTile8, TUndoTiles>(mode);
        ExpectWorkersMatchOneThread<CImageTile16, TUndoTiles>(mode);
        ExpectWorkersMatchOneThread<CImageTile32, TUndoTiles>(mode);
        ExpectWorkersMatchOneThread<CImageTile64, TUndoTiles64>(mode);
    }
}

void Put32(std::vector<uint8_t>& bytes, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void PutRawTile(std::vector<uint8_t>& bytes, int32_t col, uint32_t value)
{
    Put32(bytes, static_cast<uint32_t>(col));
    Put32(bytes, 0);
    Put32(bytes, TUndoTileStore::kTagRaw);
    Put32(bytes, 1);
    Put32(bytes, 128 * 128 * 4);
    for (int i = 0; i < 128 * 128; ++i)
        Put32(bytes, value + static_cast<uint32_t>(i));
}

// A stream that names a tile again after its pixels: the later entry wins,
// on eight threads as on one (the uniform entry frees the tile the pixels
// were read into before).
TEST(UndoTilesThreadsTest, ALaterEntryForTheSameTileWins)
{
    const int32_t tiles = 20;
    std::vector<uint8_t> bytes;
    Put32(bytes, tiles + 2);
    for (int32_t col = 0; col < tiles; ++col)
        PutRawTile(bytes, col, 0xFF000000u + static_cast<uint32_t>(col) * 0x10000u);
    Put32(bytes, 0); // tile 0 uniform
    Put32(bytes, 0);
    Put32(bytes, TUndoTileStore::kTagUniform);
    Put32(bytes, 9);
    Put32(bytes, 0xFF123456u);
    PutRawTile(bytes, 1, 0xFFAB0000u); // tile 1 painted again
    for (const int threads : {1, 8}) {
        SCOPED_TRACE(threads);
        CThreadSetting setting(threads);
        TUndoTiles store(0);
        ASSERT_TRUE(store.Load(bytes.data(), static_cast<int>(bytes.size()), tiles * 128, 128));
        CImageTile32 target(tiles * 128, 128);
        ASSERT_TRUE(store.Restore(target));
        EXPECT_EQ(nullptr, target.m_tiles[0]);
        EXPECT_EQ(0xFF123456u, target.GetPixel(5, 5).m_v);
        EXPECT_EQ(9u, target.m_revisions[0].m_edit);
        EXPECT_EQ(0xFFAB0000u + 3u, target.GetPixel(128 + 3, 0).m_v);
        EXPECT_EQ(0xFF000000u + 19u * 0x10000u + 130u, target.GetPixel(19 * 128 + 2, 1).m_v);
    }
}

} // namespace
} // namespace vask
