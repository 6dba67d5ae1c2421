/*
 * Checks the storage rules of tiled images: when tiles are allocated, how edit counts grow, and
 * what copying, resizing and optimising leave behind. An absent tile stands for one uniform value,
 * and a write that would not change that value should not allocate. Most tests use the 8-bit image
 * and read its tile, value and revision tables directly; others compare against flat images or a
 * simple reference computation. Some swap the global image allocator to force failures or stale
 * memory, and must restore it before other allocations are made.
 */
#include "_manga/image/image_tile.h"

#include "_manga/image/image_tile_format.h"
#include "tests/support/tile_pixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <cstdlib>
#include <vector>

namespace vask {
namespace {

uint32_t Edit(const CImageTile8& img, int32_t n)
{
    return img.m_revisions[n].m_edit;
}

std::vector<uint32_t> Edits(const CImageTile8& img)
{
    // A snapshot to compare with later; reading the table directly does not itself add to the
    // counts.
    std::vector<uint32_t> edits;
    for (int32_t n = 0; n < img.m_tileCount; ++n)
        edits.push_back(img.m_revisions[n].m_edit);
    return edits;
}

// Absent tiles with a non-zero uniform value are not counted, so a filled image can still give 0.
int32_t PresentTiles(const CImageTile8& img)
{
    int32_t count = 0;
    for (int32_t n = 0; n < img.m_tileCount; ++n)
        count += img.m_tiles[n] != nullptr;
    return count;
}

TPixel8 V(uint8_t v)
{
    return TPixel8{v};
}

// Fails every request of at least s_failFrom bytes.
size_t s_failFrom = 0;
// The threshold is compared with >=, so a limit of 128 * 128 already refuses one 8-bit tile, while
// smaller tables still succeed.
void* FailLargeBlocks(size_t size)
{
    return size >= s_failFrom ? nullptr : std::malloc(size);
}

// Blocks full of 0xA5, as memory used before.
void* StaleBlocks(size_t size)
{
    // The memory comes from malloc, as tiles made with it are released later, after the default
    // allocator has been put back.
    void* block = std::malloc(size);
    if (block != nullptr)
        std::memset(block, 0xA5, size);
    return block;
}

// Installs the failing allocator for one scope. The destructor runs even when an ASSERT leaves the
// test early, so later tests are not affected. It restores the default and not the previous
// allocator, so guards cannot be nested.
class AllocatorGuard {
public:
    explicit AllocatorGuard(size_t failFrom)
    {
        // Set before the allocator is installed, because FailLargeBlocks reads it on its first
        // call.
        s_failFrom = failFrom;
        SetImageAllocator(FailLargeBlocks);
    }
    ~AllocatorGuard() { SetImageAllocator(nullptr); }
};

// ---- size and tables ----

TEST(ImageTileTest, NewImageHasItsGridWithoutTilesOrRowBuffers)
{
    // 1000 / 128 and 300 / 128 round up to 8 and 3, giving 24 tiles. The 16 buffer slots exist
    // from the start, but the buffers behind them do not.
    CImageTile8 img(1000, 300);
    EXPECT_EQ(8, img.m_tilesX);
    EXPECT_EQ(3, img.m_tilesY);
    EXPECT_EQ(24, img.m_tileCount);
    EXPECT_EQ(0, PresentTiles(img));
    EXPECT_EQ(16, img.m_rowBufferCount);
    for (auto* buffer : img.m_rowBuffers)
        EXPECT_EQ(nullptr, buffer);
    EXPECT_EQ(0, img.GetPixel(999, 299).m_v);
    // Column 1000 still lies inside the square of the last tile, which ends at 1023, but it is
    // outside the image and reads 0.
    EXPECT_EQ(0, img.GetPixel(1000, 0).m_v);
    EXPECT_EQ(0, img.GetPixel(-1, 0).m_v);
    for (int32_t n = 0; n < img.m_tileCount; ++n) {
        EXPECT_EQ(0u, img.m_revisions[n].m_edit);
        EXPECT_EQ(0u, img.m_revisions[n].m_reserved1);
        EXPECT_EQ(0u, img.m_revisions[n].m_reserved2);
    }
}

TEST(ImageTileTest, TileGridFollowsTheSize)
{
    // Sizes on both sides of a tile edge: 128 pixels fit one tile, and 129 need a second one for a
    // single column.
    struct {
        int32_t size;
        int32_t tiles;
    } cases[] = {{1, 1}, {128, 1}, {129, 2}, {256, 2}, {257, 3}};
    for (const auto& c : cases) {
        CImageTile8 img(c.size, c.size);
        EXPECT_EQ(c.tiles, img.m_tilesX) << c.size;
        EXPECT_EQ(c.tiles, img.m_tilesY) << c.size;
    }
}

TEST(ImageTileTest, EmptyAndNegativeSizesGiveAnImageWithoutTables)
{
    // One bad dimension empties both, so 0 x 50 ends with a height of 0. Such an image has no
    // tables, and its methods must still accept calls.
    const int32_t sizes[][2] = {{0, 0}, {0, 50}, {50, 0}, {-5, 10}, {10, -1}};
    for (const auto& s : sizes) {
        CImageTile8 img(s[0], s[1]);
        EXPECT_EQ(0, img.m_width);
        EXPECT_EQ(0, img.m_height);
        EXPECT_EQ(nullptr, img.m_tiles);
        EXPECT_EQ(0, img.m_rowBufferCount);
        EXPECT_EQ(nullptr, img.RowPtr(-1, 0));
        img.SetPixel(0, 0, V(3));
        EXPECT_EQ(0, img.GetPixel(0, 0).m_v);
        EXPECT_TRUE(img.Resize(0, 0));
    }
}

// ---- lazy tiles and edit counts ----

TEST(ImageTileTest, SetPixelCreatesATileOnlyForAValueOtherThanTheUniformOne)
{
    // The value written equals the uniform 0 of the absent tile, so neither a tile nor a count
    // results.
    CImageTile8 img(1000, 300);
    img.SetPixel(10, 10, V(0));
    EXPECT_EQ(0, PresentTiles(img));
    EXPECT_EQ(std::vector<uint32_t>(24, 0), Edits(img));

    // Column 130 is in tile 1. The new tile adds one to the count and the write another, which
    // gives 2.
    img.SetPixel(130, 5, V(7));
    EXPECT_EQ(1, PresentTiles(img));
    ASSERT_NE(nullptr, img.m_tiles[1]);
    EXPECT_EQ(7, img.GetPixel(130, 5).m_v);
    EXPECT_EQ(0, img.GetPixel(131, 5).m_v);
    EXPECT_EQ(0, img.GetPixel(255, 127).m_v);
    EXPECT_EQ(2u, Edit(img, 1)); // creation and write
    EXPECT_EQ(0u, Edit(img, 0));

    // The value does not change here either, but the tile exists now, and no comparison is made.
    img.SetPixel(131, 5, V(0));
    EXPECT_EQ(3u, Edit(img, 1)); // a present tile counts every write
}

TEST(ImageTileTest, FilledTileReadsItsValueUntilAWriteDiffers)
{
    CImageTile8 img(256, 256);
    // Changes the uniform value without allocating; the change itself counts once.
    img.FillTile(0, 0, V(200));
    EXPECT_EQ(0, PresentTiles(img));
    EXPECT_EQ(200, img.GetPixel(0, 0).m_v);
    EXPECT_EQ(200, img.GetPixel(127, 127).m_v);
    EXPECT_EQ(0, img.GetPixel(128, 0).m_v);
    const uint32_t filled = Edit(img, 0);
    EXPECT_EQ(1u, filled);

    img.FillTile(0, 0, V(200));
    EXPECT_EQ(filled, Edit(img, 0)); // no change, no count
    img.SetPixel(3, 3, V(200));
    EXPECT_EQ(0, PresentTiles(img));

    // The new tile is first filled with 200 and then gets the 5, so its other pixels still read
    // the old value.
    img.SetPixel(3, 3, V(5));
    ASSERT_NE(nullptr, img.m_tiles[0]);
    EXPECT_EQ(5, img.GetPixel(3, 3).m_v);
    EXPECT_EQ(200, img.GetPixel(4, 3).m_v);
    EXPECT_EQ(200, img.GetPixel(127, 127).m_v);

    const uint32_t before = Edit(img, 0);
    // Frees the tile and resets the uniform value to 0, not to the earlier 200, and counts as one
    // edit.
    img.ClearTile(0, 0);
    EXPECT_EQ(nullptr, img.m_tiles[0]);
    EXPECT_EQ(0, img.GetPixel(3, 3).m_v);
    EXPECT_EQ(before + 1, Edit(img, 0));
}

TEST(ImageTileTest, TileAccessOutsideTheGridDoesNothing)
{
    CImageTile8 img(300, 200);
    // Starts at 9 to show that GetTileOrValue sets the value to 0 for a position outside the grid.
    TPixel8 v = V(9);
    EXPECT_EQ(nullptr, img.GetTileForWrite(3, 0));
    EXPECT_EQ(nullptr, img.GetTileForWrite(0, 2));
    EXPECT_EQ(nullptr, img.GetTileForWrite(-1, 0));
    EXPECT_EQ(nullptr, img.GetTileOrValue(-1, 0, v));
    EXPECT_EQ(0, v.m_v);
    img.FillTile(3, 0, V(4));
    img.ClearTile(0, -1);
    EXPECT_EQ(0, PresentTiles(img));
    // A grid of 3 x 2 has six records, and none of the refused calls may have changed one.
    EXPECT_EQ(std::vector<uint32_t>(6, 0), Edits(img));
}

TEST(ImageTileTest, TileAccessorsCountTheirTouches)
{
    CImageTile8 img(256, 256);
    img.FillTile(1, 0, V(6));
    TPixel8 v;
    // Reading an absent tile returns null with its value and does not count.
    EXPECT_EQ(nullptr, img.GetTileOrValue(1, 0, v));
    EXPECT_EQ(6, v.m_v);
    EXPECT_EQ(1u, Edit(img, 1));

    CImage8* tile = img.GetTileForWrite(1, 0);
    ASSERT_NE(nullptr, tile);
    EXPECT_EQ(6, tile->GetPixel(127, 127).m_v);
    EXPECT_EQ(2u, Edit(img, 1)); // created
    EXPECT_EQ(tile, img.GetTileForWrite(1, 0));
    EXPECT_EQ(4u, Edit(img, 1)); // a present tile fetched for writing counts 2
    EXPECT_EQ(tile, img.GetTileOrValue(1, 0, v));
    EXPECT_EQ(5u, Edit(img, 1));

    // Columns and rows 100 to 139 cross the border at 128, so the four tiles are prepared. The
    // present tile 1 goes from 5 to 7, and the absent tile 0 is created with a count of 1.
    img.PrepareTiles(100, 100, 40, 40); // touches all four tiles
    EXPECT_EQ(4, PresentTiles(img));
    EXPECT_EQ(7u, Edit(img, 1));
    EXPECT_EQ(1u, Edit(img, 0));
}

TEST(ImageTileTest, PixelWritesSkipAbsentTilesTheyWouldNotChange)
{
    // Each write is tried with a value that leaves the uniform 100 as it is and then with one that
    // changes it. MaxPixel with 99 and MinPixel with 101 cannot move a 100, for example, while the
    // values 100 and 50 are equal and different for BlendPixel.
    struct {
        const char* name;
        void (*write)(CImageTile8&, uint8_t);
        uint8_t skipped;
        uint8_t creates;
    } cases[] = {
        {"SetPixel", [](CImageTile8& i, uint8_t v) { i.SetPixel(5, 5, V(v)); }, 100, 99},
        {"BlendPixel", [](CImageTile8& i, uint8_t v) { i.BlendPixel(5, 5, V(v), 128); }, 100, 50},
        {"BlendPixelOpaque", [](CImageTile8& i, uint8_t v) { i.BlendPixelOpaque(5, 5, V(v), 128); }, 100, 101},
        {"MaxPixel", [](CImageTile8& i, uint8_t v) { i.MaxPixel(5, 5, V(v), 255); }, 99, 100},
        {"MinPixel", [](CImageTile8& i, uint8_t v) { i.MinPixel(5, 5, V(v)); }, 101, 100},
    };
    for (const auto& c : cases) {
        CImageTile8 img(256, 256);
        // The fill accounts for a count of 1; creating the tile and writing to it later bring it
        // to 3.
        img.FillTile(0, 0, V(100));
        c.write(img, c.skipped);
        EXPECT_EQ(nullptr, img.m_tiles[0]) << c.name;
        EXPECT_EQ(1u, Edit(img, 0)) << c.name;
        c.write(img, c.creates);
        EXPECT_NE(nullptr, img.m_tiles[0]) << c.name;
        EXPECT_EQ(3u, Edit(img, 0)) << c.name;
    }
}

// A run blend leaves pixels, present tiles and edit counts (a copy starts
// its own, so the growth is compared) exactly as the
// pixel blends do: over tile borders, over absent tiles of the run's colour
// and of another value, partly outside the image, at every opacity class.
template <class TTile>
void ExpectRunEqualsPixels(uint32_t fullOpacity)
{
    typedef typename TTile::TPixel TPixel;
    // The seed is fixed, so a failing round can be repeated with the same data.
    uint32_t seed = 7;
    // The comma expression advances the seed first and then returns it without its low 8 bits.
    const auto random = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
    for (int32_t round = 0; round < 40; ++round) {
        // 400 columns give four tiles in one row. Pixels are placed only below column 260, so tile
        // 3 starts out absent.
        TTile runs(400, 3);
        for (int32_t i = 0; i < 60; ++i) {
            TPixel p;
            // Fills the bytes of the pixel with one value, which works for every pixel type; about
            // one pixel in three is zero.
            std::memset(static_cast<void*>(&p), static_cast<int>(random() % 3 == 0 ? 0 : random()), sizeof(p));
            runs.SetPixel(static_cast<int32_t>(random() % 260), static_cast<int32_t>(random() % 3), p);
        }
        // The copy is taken before either blend, so both images start with the same pixels and the
        // same tiles.
        TTile pixels(runs);
        std::vector<uint32_t> runEdits, pixelEdits;
        for (int32_t n = 0; n < runs.m_tileCount; ++n) {
            runEdits.push_back(runs.m_revisions[n].m_edit);
            pixelEdits.push_back(pixels.m_revisions[n].m_edit);
        }
        TPixel colour;
        // Every fourth round uses a zero colour, which matches the value of the untouched tiles.
        std::memset(static_cast<void*>(&colour), static_cast<int>(round % 4 == 0 ? 0 : random()), sizeof(colour));
        const uint32_t opacity = round % 3 == 0 ? fullOpacity : random() % (fullOpacity + 1);
        // The start ranges from -20 to 279 and the length reaches 299, so runs can begin before
        // column 0 and end beyond column 399.
        const int32_t x0 = static_cast<int32_t>(random() % 300) - 20;
        const int32_t x1 = x0 + static_cast<int32_t>(random() % 300);
        const int32_t y = static_cast<int32_t>(random() % 3);
        runs.BlendPixelRun(x0, x1, y, colour, opacity);
        // The end column is included, as BlendPixelRun treats x1 as part of the run.
        for (int32_t x = x0; x <= x1; ++x)
            pixels.BlendPixel(x, y, colour, opacity);
        for (int32_t n = 0; n < runs.m_tileCount; ++n) {
            // A tile created by only one of the two ways is a difference, even if its pixels read
            // the same.
            ASSERT_EQ(runs.m_tiles[n] != nullptr, pixels.m_tiles[n] != nullptr) << "round " << round;
            ASSERT_EQ(runs.m_revisions[n].m_edit - runEdits[n], pixels.m_revisions[n].m_edit - pixelEdits[n])
                << "round " << round;
        }
        for (int32_t x = 0; x < 400; ++x) {
            const TPixel a = runs.GetPixel(x, y);
            const TPixel b = pixels.GetPixel(x, y);
            ASSERT_EQ(std::memcmp(&a, &b, sizeof(a)), 0) << "round " << round << " x " << x;
        }
    }
}

// Full opacity depends on the depth: 255 for the 1, 8 and 32-bit images and 65535 for the 16 and
// 64-bit ones.
TEST(ImageTileTest, RunBlendEqualsPixelBlends)
{
    ExpectRunEqualsPixels<CImageTile1>(255);
    ExpectRunEqualsPixels<CImageTile8>(255);
    ExpectRunEqualsPixels<CImageTile16>(65535);
    ExpectRunEqualsPixels<CImageTile32>(255);
    ExpectRunEqualsPixels<CImageTile64>(65535);
}

TEST(ImageTileTest, PixelWritesApplyTheFlatOperation)
{
    CImageTile8 img(256, 256);
    // A single flat pixel serves as the reference. The operations run one after another on both
    // sides, so each starts from the result of the one before.
    CImage8 flat(1, 1);
    const struct {
        uint8_t start;
        uint8_t v;
        uint32_t o;
    } cases[] = {{0, 200, 255}, {100, 200, 128}, {200, 50, 77}};
    for (const auto& c : cases) {
        // In the first case the value is 0 and the tile is still absent, so the first blend also
        // covers tile creation.
        img.SetPixel(140, 3, V(c.start));
        flat.SetPixel(0, 0, V(c.start));
        img.BlendPixel(140, 3, V(c.v), c.o);
        flat.BlendPixel(0, 0, V(c.v), c.o);
        EXPECT_EQ(flat.GetPixel(0, 0).m_v, img.GetPixel(140, 3).m_v);
        img.MaxPixel(140, 3, V(c.v), c.o);
        flat.MaxPixel(0, 0, V(c.v), c.o);
        EXPECT_EQ(flat.GetPixel(0, 0).m_v, img.GetPixel(140, 3).m_v);
        img.BlendPixelOpaque(140, 3, V(c.v), c.o);
        flat.BlendPixelOpaque(0, 0, V(c.v), c.o);
        EXPECT_EQ(flat.GetPixel(0, 0).m_v, img.GetPixel(140, 3).m_v);
        img.MinPixel(140, 3, V(c.v));
        flat.MinPixel(0, 0, V(c.v));
        EXPECT_EQ(flat.GetPixel(0, 0).m_v, img.GetPixel(140, 3).m_v);
    }
}

TEST(ImageTileTest, MixPixelAlwaysCreatesTheTileButKeepsAnEightBitPixel)
{
    CImageTile8 img(256, 256);
    // Unlike SetPixel, MixPixel does not compare with the uniform value first: the tile is created
    // and written, which gives a count of 2 although the pixel still reads 0.
    img.MixPixel(5, 5, V(0), 255);
    ASSERT_NE(nullptr, img.m_tiles[0]);
    EXPECT_EQ(0, img.GetPixel(5, 5).m_v);
    EXPECT_EQ(2u, Edit(img, 0));
}

TEST(ImageTileTest, WritesOutsideTheImageAreIgnored)
{
    CImageTile8 img(200, 100);
    // The first position past each edge, and a column far below zero, where careless arithmetic on
    // the coordinate could overflow.
    const int32_t points[][2] = {{-1, 0}, {200, 0}, {0, 100}, {0, -1}, {INT_MIN, 5}};
    for (const auto& p : points) {
        img.SetPixel(p[0], p[1], V(9));
        img.BlendPixel(p[0], p[1], V(9), 255);
        img.MixPixel(p[0], p[1], V(9), 255);
    }
    EXPECT_EQ(0, PresentTiles(img));
    // The part of the last tile beyond the image edge is no pixel either.
    img.SetPixel(199, 99, V(1));
    // Tile 1 covers columns up to 255, but the image ends at 199.
    EXPECT_EQ(0, img.GetPixel(200, 99).m_v);
}

// ---- optimiser ----

TEST(ImageTileTest, OptimizeFreesUniformTilesWithoutCounting)
{
    CImageTile8 img(256, 256);
    // Written pixel by pixel, this allocates tile 0 although it ends up uniform. Tile 3 gets one
    // pixel that differs from the rest.
    for (int32_t y = 0; y < 128; ++y)
        for (int32_t x = 0; x < 128; ++x)
            img.SetPixel(x, y, V(255));
    img.SetPixel(200, 200, V(1));
    ASSERT_EQ(2, PresentTiles(img));
    const std::vector<uint32_t> before = Edits(img);

    img.Optimize();
    EXPECT_EQ(nullptr, img.m_tiles[0]);
    EXPECT_EQ(255, img.m_uniform[0].m_v);
    EXPECT_EQ(255, img.GetPixel(64, 64).m_v);
    EXPECT_NE(nullptr, img.m_tiles[3]); // not uniform
    // The pixels read the same before and after, so nobody who watches the counts may see a
    // change.
    EXPECT_EQ(before, Edits(img));
    // Counting must be on again once the optimiser has finished.
    EXPECT_FALSE(img.m_noCount);
}

TEST(ImageTileTest, OptimizeRectTakesOnlyTheCellsOfTheRectangle)
{
    CImageTile8 img(384, 384);
    img.PrepareTiles(0, 0, 384, 384); // nine uniform zero tiles
    // Columns and rows 10 to 29 lie in the first tile, so the other eight stay although they are
    // uniform too.
    img.OptimizeRect(TRect(10, 10, 20, 20));
    EXPECT_EQ(nullptr, img.m_tiles[0]);
    EXPECT_NE(nullptr, img.m_tiles[1]);
    EXPECT_NE(nullptr, img.m_tiles[3]);
    EXPECT_NE(nullptr, img.m_tiles[4]);

    // The rectangle covers pixels 127 and 128 in both directions, so two columns and two rows of
    // tiles are visited: 0, 1, 3 and 4.
    img.OptimizeRect(TRect(127, 127, 2, 2)); // four cells
    EXPECT_EQ(nullptr, img.m_tiles[1]);
    EXPECT_EQ(nullptr, img.m_tiles[3]);
    EXPECT_EQ(nullptr, img.m_tiles[4]);
    EXPECT_NE(nullptr, img.m_tiles[2]);
}

// ---- resize ----

TEST(ImageTileTest, ResizeToTheSameSizeClearsAndKeepsTheRecords)
{
    CImageTile8 img(256, 256);
    img.SetPixel(1, 1, V(3));      // tile 0: 2
    img.FillTile(1, 0, V(4));      // tile 1: 1
    const TTileRevision* records = img.m_revisions;
    EXPECT_TRUE(img.Resize(256, 256));
    // The same pointer shows that the record table was kept and not allocated again.
    EXPECT_EQ(records, img.m_revisions);
    EXPECT_EQ(0, PresentTiles(img));
    EXPECT_EQ(0, img.GetPixel(1, 1).m_v);
    EXPECT_EQ(0, img.GetPixel(200, 1).m_v);
    // Clearing adds one to each tile that changes: 2 + 1 = 3 and 1 + 1 = 2. The two untouched
    // tiles stay at 0.
    EXPECT_EQ((std::vector<uint32_t>{3, 2, 0, 0}), Edits(img));
}

TEST(ImageTileTest, ResizeToANewSizeRestartsCountsAboveTheOldMaximum)
{
    CImageTile8 img(256, 256);
    // One count for creating the tile and seven for the writes give 8.
    for (int i = 0; i < 7; ++i)
        img.SetPixel(1, 1, V(static_cast<uint8_t>(i + 1)));
    ASSERT_EQ(8u, Edit(img, 0));
    // The new grid has 3 x 4 = 12 tiles, and each starts at 8 + 1 = 9, so a count of 8 or less
    // noted before the resize cannot match by chance.
    EXPECT_TRUE(img.Resize(300, 500));
    EXPECT_EQ(12, img.m_tileCount);
    // The maximum is taken before the clear, which counted one more.
    EXPECT_EQ(std::vector<uint32_t>(12, 9), Edits(img));

    CImageTile8 fresh(256, 256);
    EXPECT_TRUE(fresh.Resize(512, 512));
    // If no tile was ever edited, the old maximum is 0 and the new records start at 0, not at 1.
    EXPECT_EQ(std::vector<uint32_t>(16, 0), Edits(fresh));
}

TEST(ImageTileTest, FailedResizeLeavesAnEmptyUsableImage)
{
    CImageTile8 img(256, 256);
    img.SetPixel(1, 1, V(3));
    {
        AllocatorGuard guard(1000); // the tables of 4096 x 4096 need 2048 bytes and more
        // The failed call does not keep the old image: size, tables and pixels are gone, and the
        // object behaves like one made with size 0 x 0.
        EXPECT_FALSE(img.Resize(4096, 4096));
    }
    EXPECT_EQ(0, img.m_width);
    EXPECT_EQ(0, img.m_height);
    EXPECT_EQ(0, img.m_tileCount);
    EXPECT_EQ(nullptr, img.m_tiles);
    EXPECT_EQ(0, img.m_rowBufferCount);
    img.SetPixel(1, 1, V(3));
    EXPECT_EQ(0, img.GetPixel(1, 1).m_v);
    EXPECT_FALSE(img.ClearRect(TRect(0, 0, 10, 10)));

    // The guard has ended, so the same object can be given a size and used again.
    EXPECT_TRUE(img.Resize(300, 300));
    img.SetPixel(299, 299, V(8));
    EXPECT_EQ(8, img.GetPixel(299, 299).m_v);
}

TEST(ImageTileTest, TileCountBeyondAnIntFailsCleanly)
{
    // INT_MAX / 128 rounds up to 16777216 tiles per side, and the product of two such sides is far
    // beyond an int. Adding 127 before dividing would overflow as well.
    CImageTile8 img(INT_MAX, INT_MAX);
    EXPECT_EQ(0, img.m_width);
    EXPECT_EQ(0, img.m_tileCount);
    // One long side is enough: 16777216 columns times 1563 rows of tiles is more than 26 billion.
    EXPECT_FALSE(img.Resize(INT_MAX, 200000));
    EXPECT_EQ(nullptr, img.m_tiles);
}

TEST(ImageTileTest, LargeEmptyImageCostsNoRowBuffers)
{
    // 313 x 469 = 146797 table entries, but no pixel memory yet.
    CImageTile32 img(40000, 60000);
    ASSERT_EQ(40000, img.m_width);
    for (auto* buffer : img.m_rowBuffers)
        EXPECT_EQ(nullptr, buffer);
    // The first operation that works by rows allocates the buffer of slot 0 and leaves the next
    // slot alone.
    EXPECT_TRUE(img.FillRect(0, 0, 10, 10, TPixel32{0xFF102030}));
    EXPECT_NE(nullptr, img.m_rowBuffers[0]);
    EXPECT_EQ(nullptr, img.m_rowBuffers[1]);
}

TEST(ImageTileTest, FailedTileCreationDropsTheWrite)
{
    CImageTile8 img(256, 256);
    {
        // An 8-bit tile needs 16384 bytes, so tile blocks are refused. The image was built before
        // the guard, so its tables exist.
        AllocatorGuard guard(128 * 128);
        img.SetPixel(5, 5, V(9));
        EXPECT_EQ(nullptr, img.GetTileForWrite(1, 1));
        img.PrepareTiles(0, 0, 256, 256);
    }
    EXPECT_EQ(0, PresentTiles(img));
    EXPECT_EQ(0, img.GetPixel(5, 5).m_v);
    // A creation that fails is not counted either, so the counts still say that nothing changed.
    EXPECT_EQ(std::vector<uint32_t>(4, 0), Edits(img));
}

// Tiles created over memory full of old bytes (a replaced allocator) read
// their uniform value everywhere but at the pixel written: 0 from cleared
// memory, any other value from a fill.
template <class TTile>
void CheckNewTilesOverStaleMemory(typename TTile::TPixel value, typename TTile::TPixel ink0,
                                  typename TTile::TPixel ink1)
{
    // Supplies Bits, which lets pixels of any format be compared as plain numbers.
    typedef TTileFormat<typename TTile::TImageType> F;
    TTile img(256, 128);
    img.FillTile(1, 0, value);
    // Installed after the image and its tables are built, so just the two tiles created next
    // receive the old bytes.
    SetImageAllocator(StaleBlocks);
    img.SetPixel(5, 6, ink0);
    img.SetPixel(128 + 7, 8, ink1);
    // Put back before the assertions, because a failing ASSERT returns at once and would leave the
    // replacement installed.
    SetImageAllocator(nullptr);
    ASSERT_NE(nullptr, img.m_tiles[0]);
    ASSERT_NE(nullptr, img.m_tiles[1]);
    int32_t wrong = 0;
    for (int32_t y = 0; y < 128; ++y) {
        for (int32_t x = 0; x < 256; ++x) {
            // Tile 0 must read 0 and tile 1 the filled value, apart from the two pixels written at
            // (5, 6) and (135, 8).
            typename TTile::TPixel expected = x < 128 ? TPaintTraits<typename TTile::TPixel>::Zero() : value;
            if (x == 5 && y == 6)
                expected = ink0;
            if (x == 135 && y == 8)
                expected = ink1;
            wrong += F::Bits(img.GetPixel(x, y)) != F::Bits(expected);
        }
    }
    EXPECT_EQ(0, wrong);
}

TEST(ImageTileTest, NewTilesReadTheirUniformValueOverStaleMemory)
{
    // Each ink differs from the value of its tile, as SetPixel would otherwise create no tile.
    // With one bit, that means 1 over 0 and 0 over 1.
    CheckNewTilesOverStaleMemory<CImageTile1>(TPixel1{1}, TPixel1{1}, TPixel1{0});
    CheckNewTilesOverStaleMemory<CImageTile8>(V(200), V(9), V(9));
    CheckNewTilesOverStaleMemory<CImageTile16>(TPixel16{40000}, TPixel16{3}, TPixel16{3});
    CheckNewTilesOverStaleMemory<CImageTile32>(TPixel32{0x80FF2010u}, TPixel32{0xFF0000FFu}, TPixel32{0xFF0000FFu});
    CheckNewTilesOverStaleMemory<CImageTile64>(TPixel64{1, 2, 3, 65535}, TPixel64{9, 8, 7, 6}, TPixel64{9, 8, 7, 6});
}

// ---- copies ----

CImageTile8 MakeSource()
{
    // The source has one allocated tile, one absent tile with a value of its own, and four absent
    // tiles of 0. Later tests rely on the indices 0 and 5.
    CImageTile8 src(300, 200);
    src.SetPixel(10, 20, V(77)); // tile 0 present
    src.FillTile(2, 1, V(9));    // tile 5 absent with value 9
    return src;
}

TEST(ImageTileTest, CopyReproducesTilesAndValuesButKeepsItsOwnCounts)
{
    const CImageTile8 src = MakeSource();
    CImageTile8 dst(300, 200);
    // Five writes and one creation bring tile 5 to 6.
    for (int i = 0; i < 5; ++i)
        dst.SetPixel(290, 150, V(static_cast<uint8_t>(i + 1))); // tile 5: 6
    dst.Copy(src);
    EXPECT_EQ(77, dst.GetPixel(10, 20).m_v);
    EXPECT_EQ(9, dst.GetPixel(290, 190).m_v);
    EXPECT_EQ(nullptr, dst.m_tiles[5]);
    EXPECT_NE(nullptr, dst.m_tiles[0]);
    // The pixels are copied into a tile of its own, so neither image can write into the other.
    EXPECT_NE(src.m_tiles[0], dst.m_tiles[0]);
    EXPECT_EQ(1, PresentTiles(dst));
    // The count goes on from the destination's own 6 and does not take over the source's 1.
    EXPECT_GT(Edit(dst, 5), 6u);
    EXPECT_EQ(0, dst.m_default.m_v);

    dst.SetPixel(10, 20, V(1));
    EXPECT_EQ(77, src.GetPixel(10, 20).m_v);
}

// Over an image of the same size: a tile both have is copied in place, a
// tile only this image has is freed, and the result equals the source tile
// for tile.
TEST(ImageTileTest, CopyOverTheSameSizeReusesTheTilesBothHave)
{
    CImageTile8 src = MakeSource();
    src.SetPixel(150, 150, V(5)); // tile 4 present only in the source
    CImageTile8 dst(300, 200);
    dst.SetPixel(15, 25, V(3));  // tile 0, present in both
    dst.SetPixel(150, 10, V(4)); // tile 1, absent in the source
    dst.FillTile(0, 1, V(6));    // tile 3, absent with another value
    // Kept to show later that the block was reused and not freed and allocated again.
    const CImage8* shared = dst.m_tiles[0];
    dst.Copy(src);
    EXPECT_EQ(shared, dst.m_tiles[0]);
    EXPECT_EQ(nullptr, dst.m_tiles[1]);
    EXPECT_TRUE(SameTiles(src, dst));
    // The old pixel of the reused tile is overwritten by the source's 0 and does not shine
    // through.
    EXPECT_EQ(0, dst.GetPixel(15, 25).m_v);
}

TEST(ImageTileTest, CopyTakingANonDefaultValueCountsTheChange)
{
    const CImageTile8 src = MakeSource();
    CImageTile8 dst(300, 200);
    dst.Copy(src);
    EXPECT_GT(Edit(dst, 5), 0u); // an absent tile's value changed from 0 to 9
    // Tile 4 is absent with value 0 on both sides, so nothing changes and nothing is counted.
    EXPECT_EQ(0u, Edit(dst, 4));
}

TEST(ImageTileTest, CopyToAnotherSizeAndCopyConstruction)
{
    const CImageTile8 src = MakeSource();
    CImageTile8 dst(50, 50);
    // The destination takes the size of the source, growing from one tile to six.
    dst.Copy(src);
    EXPECT_EQ(300, dst.m_width);
    EXPECT_EQ(6, dst.m_tileCount);
    EXPECT_EQ(77, dst.GetPixel(10, 20).m_v);
    EXPECT_EQ(9, dst.GetPixel(260, 130).m_v);

    CImageTile8 copy(src);
    EXPECT_EQ(77, copy.GetPixel(10, 20).m_v);
    EXPECT_EQ(9, copy.m_uniform[5].m_v);
    EXPECT_EQ(0u, Edit(copy, 1));
}

TEST(ImageTileTest, CopyFromItselfKeepsTheContent)
{
    CImageTile8 img = MakeSource();
    // Copying normally replaces the destination's tiles, which here are also the source, so they
    // must not be freed before they are read.
    img.Copy(img);
    EXPECT_EQ(77, img.GetPixel(10, 20).m_v);
    // PasteTilesAt clears the destination before pasting, which would wipe the source if the image
    // were not recognised as its own.
    img.PasteTilesAt(0, 0, img);
    EXPECT_EQ(77, img.GetPixel(10, 20).m_v);
    // A null rectangle must be accepted, and the content must survive this call too.
    img.CopyTilesInRect(img, nullptr);
    const TRect all(0, 0, 300, 200);
    img.CopyTilesInRect(img, &all);
    img.CopyRectByTiles(img, all);
    EXPECT_EQ(77, img.GetPixel(10, 20).m_v);
    EXPECT_EQ(9, img.GetPixel(290, 190).m_v);
}

TEST(ImageTileTest, PasteTilesAtIsTileAligned)
{
    CImageTile8 src(128, 128);
    src.SetPixel(0, 0, V(5));
    CImageTile8 dst(512, 256);
    dst.SetPixel(400, 200, V(3));
    // The pixel offset is divided by the tile size and the remainder is dropped, so the source's
    // pixel (0, 0) lands at column 128.
    dst.PasteTilesAt(200, 0, src);
    EXPECT_EQ(5, dst.GetPixel(128, 0).m_v); // column 200 / 128 = 1, not pixel 200
    EXPECT_EQ(0, dst.GetPixel(200, 0).m_v);
    EXPECT_EQ(0, dst.GetPixel(400, 200).m_v); // cleared first
    EXPECT_EQ(1, PresentTiles(dst));

    dst.PasteTilesAt(-300, 0, src); // -300 / 128 = -2: outside, dropped
    // The paste itself falls outside the grid, but the clearing before it still happens, so the
    // tile from the first paste is gone.
    EXPECT_EQ(0, PresentTiles(dst));
}

TEST(ImageTileTest, TileCopiesNeedImagesOfTheSameSize)
{
    const CImageTile8 src = MakeSource();
    // 301 and 300 columns both need three tiles, so the grids are equal; the differing pixel size
    // alone rules out the copy.
    CImageTile8 dst(301, 200);
    const TRect all(0, 0, 301, 200);
    dst.CopyTilesInRect(src, &all);
    dst.CopyRectByTiles(src, all);
    EXPECT_EQ(0, PresentTiles(dst));
    EXPECT_EQ(0, dst.GetPixel(290, 190).m_v);
}

TEST(ImageTileTest, CopyTilesInRectCopiesWholeTilesTheRectangleTouches)
{
    const CImageTile8 src = MakeSource();
    CImageTile8 dst(300, 200);
    dst.SetPixel(140, 10, V(4)); // tile 1, absent in the source with 0
    // Pixels 10 to 159 touch tiles 0, 1, 3 and 4. Tile 1 is absent with 0 in the source, so the
    // destination's tile is freed together with its pixel at (140, 10).
    const TRect rect(10, 10, 150, 150);
    dst.CopyTilesInRect(src, &rect);
    EXPECT_EQ(77, dst.GetPixel(10, 20).m_v);
    EXPECT_EQ(nullptr, dst.m_tiles[1]);
    EXPECT_EQ(0, dst.GetPixel(140, 10).m_v);
    EXPECT_EQ(0, dst.GetPixel(290, 190).m_v); // tile 5 is outside the rectangle's cells
}

TEST(ImageTileTest, CopyRectByTilesCopiesExactlyTheRectangle)
{
    CImageTile8 src(300, 200);
    src.FillRect(0, 0, 300, 200, V(50));
    CImageTile8 dst(300, 200);
    dst.FillRect(0, 0, 300, 200, V(7));
    // Columns 100 to 199 and rows 60 to 159 cross the tile borders at 128 both ways, so four tiles
    // are copied in part.
    const TRect rect(100, 60, 100, 100);
    dst.CopyRectByTiles(src, rect);
    for (int32_t y = 0; y < 200; y += 3) {
        for (int32_t x = 0; x < 300; x += 3)
            ASSERT_EQ(rect.Contains(x, y) ? 50 : 7, dst.GetPixel(x, y).m_v) << x << "," << y;
    }
}

TEST(ImageTileTest, CopyRectByTilesFillsFromAnAbsentSourceTile)
{
    CImageTile8 src(256, 256);
    src.FillTile(0, 0, V(9));
    CImageTile8 dst(256, 256);
    // Tile 0 passes on its value 9. The other three are absent with 0 on both sides and are not
    // touched.
    dst.CopyRectByTiles(src, TRect(0, 0, 256, 256));
    EXPECT_EQ(9, dst.GetPixel(0, 0).m_v);
    EXPECT_EQ(9, dst.GetPixel(127, 127).m_v);
    EXPECT_EQ(0, dst.GetPixel(128, 0).m_v);
    EXPECT_EQ(nullptr, dst.m_tiles[1]); // equal values: left alone
}

// A partial copy from an absent source tile creates the destination tile; it
// must read the source value inside the rectangle and its old uniform value
// outside, even when its block is a reused one that held other pixels.
TEST(ImageTileTest, CopyRectByTilesIntoANewTileFromAnAbsentSource)
{
    struct TCase {
        uint8_t dstValue;
        uint8_t srcValue;
    };
    // Equal and different values are paired, with zero and non-zero destinations, because a new
    // tile may be cleared or filled depending on its value.
    const TCase cases[] = {{0, 0}, {0, 9}, {7, 7}, {7, 0}};
    // Lies inside tile 0, so the tile is copied in part and has to hold two values when they
    // differ.
    const TRect rect(20, 30, 50, 40);
    for (const TCase& c : cases) {
        CImageTile8 dst(256, 256);
        dst.FillRect(0, 0, 128, 128, V(200)); // a tile of other pixels, freed for reuse
        // Releases the tile of 200s, so the next tile created may receive that block with its old
        // pixels.
        dst.Fill(V(c.dstValue));
        CImageTile8 src(256, 256);
        src.Fill(V(c.srcValue));
        dst.CopyRectByTiles(src, rect);
        // The tile is created even when both values are the same, as in the pairs 0/0 and 7/7.
        ASSERT_NE(nullptr, dst.m_tiles[0]);
        for (int32_t y = 0; y < 128; ++y) {
            for (int32_t x = 0; x < 128; ++x) {
                const int expected = rect.Contains(x, y) ? c.srcValue : c.dstValue;
                ASSERT_EQ(expected, dst.GetPixel(x, y).m_v) << int(c.dstValue) << "/" << int(c.srcValue) << " at "
                                                            << x << "," << y;
            }
        }
    }
}

// ---- queries ----

TEST(ImageTileTest, ContentBoundsFollowTheNonZeroPixels)
{
    CImageTile8 img(300, 200);
    EXPECT_TRUE(img.GetContentBounds().IsEmpty());
    EXPECT_FALSE(img.HasContent());
    img.SetPixel(130, 5, V(1));
    EXPECT_EQ(TRect(130, 5, 1, 1), img.GetContentBounds());
    img.SetPixel(250, 150, V(1));
    // The bounds span both pixels: 250 - 130 + 1 = 121 wide and 150 - 5 + 1 = 146 high.
    EXPECT_EQ(TRect(130, 5, 121, 146), img.GetContentBounds());
    img.SetPixel(130, 5, V(0));
    img.SetPixel(250, 150, V(0));
    EXPECT_TRUE(img.GetContentBounds().IsEmpty()); // tiles stay, holding zeros
    // HasContent asks about tiles and stays true, while the pixel bounds are already empty.
    EXPECT_TRUE(img.HasContent());
}

TEST(ImageTileTest, TileBoundsCoverPresentAndNonZeroTilesClippedToTheImage)
{
    CImageTile8 img(300, 200);
    EXPECT_TRUE(img.GetTileBounds().IsEmpty());
    // Called only for its effect: it creates a tile of zeros, which is enough for the tile bounds.
    img.GetTileForWrite(2, 1);
    EXPECT_EQ(TRect(256, 128, 44, 72), img.GetTileBounds());

    CImageTile8 valued(300, 200);
    valued.FillTile(1, 0, V(3));
    EXPECT_TRUE(valued.HasContent());
    EXPECT_EQ(TRect(128, 0, 128, 128), valued.GetTileBounds());
    EXPECT_EQ(TRect(128, 0, 128, 128), valued.GetContentBounds());
}

// The union of the used tiles' squares, each clipped to the image.
TRect UsedSquares(const CImageTile8& img)
{
    // Starts empty and grows by one square at a time. This visits the whole grid without
    // shortcuts, so it can serve as a reference for GetTileBounds.
    TRect bounds;
    for (int32_t n = 0; n < img.m_tileCount; ++n) {
        if (img.m_tiles[n] != nullptr || img.m_uniform[n].m_v != 0) {
            const int32_t x = (n % img.m_tilesX) * 128;
            const int32_t y = (n / img.m_tilesX) * 128;
            // The last column and row may be partial: in a 300-pixel image the square at 256 is
            // only 44 wide.
            bounds.Include(TRect(x, y, std::min(128, img.m_width - x), std::min(128, img.m_height - y)));
        }
    }
    return bounds;
}

TEST(ImageTileTest, TileBoundsEqualTheUnionOfUsedSquaresForAnyPattern)
{
    // Sizes: one tile, one row, one column, ragged edges; per size a few
    // densities of present tiles and of tiles with a non-zero value, and the
    // same tiles made absent again one by one.
    const std::pair<int32_t, int32_t> sizes[] = {{100, 90}, {1000, 100}, {100, 1000}, {1300, 1025}, {640, 640}};
    uint32_t seed = 12345;
    // Advances the seed and returns 15 of its upper bits, so the patterns are the same in each
    // run.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    for (const auto& size : sizes) {
        for (uint32_t percent : {1u, 5u, 30u, 100u}) {
            CImageTile8 img(size.first, size.second);
            for (int32_t row = 0; row < img.m_tilesY; ++row) {
                for (int32_t col = 0; col < img.m_tilesX; ++col) {
                    // At 100 percent no tile is skipped, as the remainder is at most 99.
                    if (next() % 100 >= percent)
                        continue;
                    // Roughly half of the used tiles are allocated with zeros, and the rest stay
                    // absent with the value 7. Both kinds must count.
                    if (next() % 2 == 0)
                        img.GetTileForWrite(col, row);
                    else
                        img.FillTile(col, row, V(7));
                }
            }
            SCOPED_TRACE(testing::Message() << size.first << " x " << size.second << ", " << percent << " %");
            EXPECT_EQ(UsedSquares(img), img.GetTileBounds());
            // Clearing every third tile makes used tiles disappear, so bounds that can only grow
            // would fail here.
            for (int32_t n = 0; n < img.m_tileCount; n += 3) {
                img.ClearTile(n % img.m_tilesX, n / img.m_tilesX);
                ASSERT_EQ(UsedSquares(img), img.GetTileBounds()) << "after clearing tile " << n;
            }
        }
    }
}

TEST(ImageTileTest, TileBoundsAtTheRightEdgeOfTheWidestImage)
{
    // The last tile column starts 127 pixels before INT_MAX: its square would end past an int.
    CImageTile8 img(INT_MAX, 1);
    ASSERT_EQ(INT_MAX, img.m_width);
    // 16777215 * 128 = 2147483520, which leaves a last tile of 127 columns. Adding a full 128
    // would give INT_MAX + 1.
    const int32_t lastX = (img.m_tilesX - 1) * 128;
    img.FillTile(img.m_tilesX - 1, 0, V(5));
    EXPECT_EQ(TRect(lastX, 0, INT_MAX - lastX, 1), img.GetTileBounds());
    EXPECT_EQ(TRect(lastX, 0, INT_MAX - lastX, 1), img.GetContentBounds());
}

// ---- what differs between the 1/8-bit and the 16/32/64-bit images ----

TEST(ImageTileTest, ColourImagesOptimizeOneTileBeyondTheRectangle)
{
    CImageTile8 ink(512, 512);
    CImageTile32 colour(512, 512);
    ink.PrepareTiles(0, 0, 512, 512);
    colour.PrepareTiles(0, 0, 512, 512);
    // The rectangle ends at pixel 14 and so lies wholly in tile 0 of a 4 x 4 grid. The 8-bit image
    // visits this tile alone, the 32-bit one also the next column and row: tiles 0, 1, 4 and 5.
    ink.OptimizeRect(TRect(10, 10, 5, 5));
    colour.OptimizeRect(TRect(10, 10, 5, 5));
    EXPECT_EQ(nullptr, ink.m_tiles[0]);
    EXPECT_NE(nullptr, ink.m_tiles[1]);
    EXPECT_NE(nullptr, ink.m_tiles[5]);
    const int32_t freed[] = {0, 1, 4, 5};
    for (int32_t n : freed)
        EXPECT_EQ(nullptr, colour.m_tiles[n]) << n;
    EXPECT_NE(nullptr, colour.m_tiles[2]);
    EXPECT_NE(nullptr, colour.m_tiles[8]);
}

// Writes into tile 0 and fills tile 3 with counting off: no edit count moves.
template <class TTile>
void ExpectSuppressedCounting(TTile& img, typename TTile::TPixel a, typename TTile::TPixel b)
{
    img.SetPixel(1, 1, a);
    // The first write is counted as usual, so there is a non-zero count that must stand still
    // afterwards.
    const uint32_t counted = img.m_revisions[0].m_edit;
    ASSERT_GT(counted, 0u);
    img.SetNoCount(true);
    img.SetPixel(1, 1, b);
    img.FillTile(1, 1, b);
    EXPECT_EQ(counted, img.m_revisions[0].m_edit);
    EXPECT_EQ(0u, img.m_revisions[3].m_edit);
}

TEST(ImageTileTest, EveryFormatLetsItsOwnerSuppressCounting)
{
    CImageTile1 bits(256, 256);
    ExpectSuppressedCounting(bits, TPixel1{1}, TPixel1{0});
    CImageTile8 ink(256, 256);
    ExpectSuppressedCounting(ink, TPixel8{1}, TPixel8{2});

    CImageTile32 colour(256, 256);
    ExpectSuppressedCounting(colour, TPixel32{0xFF000001}, TPixel32{0xFF000002});
    // With counting off, the new records start at 0 although the old ones had counts.
    EXPECT_TRUE(colour.Resize(300, 300)); // no restart above the old maximum
    EXPECT_EQ(0u, colour.m_revisions[0].m_edit);
    // This ends the suppression as a side effect, so an owner who wants it to last must call
    // SetNoCount again after optimising.
    colour.Optimize(); // the optimiser turns counting back on
    EXPECT_FALSE(colour.m_noCount);
    colour.SetPixel(1, 1, TPixel32{0xFF000001});
    EXPECT_GT(colour.m_revisions[0].m_edit, 0u);
}

TEST(ImageTileTest, FetchingAPresentTileCountsInEveryFormat)
{
    CImageTile8 ink(256, 256);
    CImageTile64 colour(256, 256);
    ink.GetTileForWrite(0, 0);
    colour.GetTileForWrite(0, 0);
    const uint32_t inkBefore = ink.m_revisions[0].m_edit;
    const uint32_t colourBefore = colour.m_revisions[0].m_edit;
    // The caller receives a pointer it can write through unseen, so the fetch itself has to count
    // as an edit.
    ink.GetTileForWrite(0, 0);
    colour.GetTileForWrite(0, 0);
    EXPECT_GT(ink.m_revisions[0].m_edit, inkBefore);
    EXPECT_GT(colour.m_revisions[0].m_edit, colourBefore);
}

TEST(ImageTileTest, ColourCopyRectByTilesKeepsAWholeTileAbsent)
{
    CImageTile32 src(256, 256);
    src.FillTile(0, 0, TPixel32{0xFF112233});
    CImageTile32 dst(256, 256);
    // The rectangle covers tile 0 completely, so the destination can take over the value without
    // allocating. The edit still counts, as the pixels changed.
    dst.CopyRectByTiles(src, TRect(0, 0, 128, 128));
    EXPECT_EQ(nullptr, dst.m_tiles[0]);
    EXPECT_EQ(0xFF112233u, dst.GetPixel(64, 64).m_v);
    EXPECT_GT(dst.m_revisions[0].m_edit, 0u);
}

// ---- 16, 32 and 64-bit specifics ----

TEST(ImageTileTest, OptimizeNormalisesTransparentColourPixels)
{
    CImageTile32 img(256, 256);
    // These pixels look empty but are not zero, so the fill allocates both tiles.
    img.FillRect(0, 0, 128, 128, TPixel32{0x00FFFFFF}); // white, alpha 0
    img.FillRect(128, 0, 128, 128, TPixel32{0x00FFFFFF});
    img.SetPixel(130, 1, TPixel32{0x00123456}); // alpha 0, another colour
    ASSERT_NE(nullptr, img.m_tiles[0]);
    ASSERT_NE(nullptr, img.m_tiles[1]);

    // The uniform check comes before the pixels of alpha 0 are set to 0. Tile 0 holds one value
    // and is freed at once; tile 1 holds two colours, so it is only cleaned in this pass and freed
    // in the next.
    img.Optimize();
    EXPECT_EQ(nullptr, img.m_tiles[0]);
    EXPECT_EQ(0u, img.m_uniform[0].m_v);
    ASSERT_NE(nullptr, img.m_tiles[1]); // uniform only after normalising
    EXPECT_EQ(0u, img.GetPixel(130, 1).m_v);
    EXPECT_EQ(0u, img.GetPixel(200, 100).m_v);
    img.Optimize();
    EXPECT_EQ(nullptr, img.m_tiles[1]);
}

TEST(ImageTileTest, SixtyFourBitValuesCompareAsWholePixels)
{
    CImageTile64 img(256, 256);
    const TPixel64 grey{0x8000, 0x8000, 0x8000, 0xFFFF};
    img.FillTile(0, 0, grey);
    // Equal in the four channels to the uniform value, so no tile is created.
    img.SetPixel(1, 1, grey);
    EXPECT_EQ(nullptr, img.m_tiles[0]);
    // Only the blue channel is lower: the whole value is below the uniform one.
    img.MaxPixel(1, 1, TPixel64{0x7FFF, 0x8000, 0x8000, 0xFFFF}, 0xFFFF);
    EXPECT_EQ(nullptr, img.m_tiles[0]);
    // Opaque black also compares below the grey, at half opacity too, so the write is skipped.
    img.MaxPixel(1, 1, TPixel64{0, 0, 0, 0xFFFF}, 0x8000);
    EXPECT_EQ(nullptr, img.m_tiles[0]);
    img.SetPixel(2, 2, TPixel64{1, 2, 3, 4});
    const TPixel64 p = img.GetPixel(2, 2);
    EXPECT_EQ(1, p.m_b);
    EXPECT_EQ(4, p.m_a);
    // The neighbour still reads the grey that the new tile was filled with.
    EXPECT_EQ(0x8000, img.GetPixel(3, 2).m_g);

    img.Optimize();
    EXPECT_NE(nullptr, img.m_tiles[0]);
    // Tile 0 is non-zero everywhere because of the grey, so the pixel bounds cover its full
    // square.
    EXPECT_TRUE(img.GetContentBounds() == TRect(0, 0, 128, 128));
}

TEST(ImageTileTest, SixtyFourBitMixPixelChangesThePixel)
{
    CImageTile64 img(128, 128);
    // At full opacity the pixel takes the new value, while the same operation leaves an 8-bit
    // pixel as it was.
    img.MixPixel(0, 0, TPixel64{0xFFFF, 0, 0, 0xFFFF}, 0xFFFF);
    ASSERT_NE(nullptr, img.m_tiles[0]);
    EXPECT_EQ(0xFFFF, img.GetPixel(0, 0).m_b);
    EXPECT_EQ(0xFFFF, img.GetPixel(0, 0).m_a);
}

TEST(ImageTileTest, ThirtyTwoBitMaxPixelRaisesTheAlpha)
{
    CImageTile32 img(128, 128);
    img.MaxPixel(0, 0, TPixel32{0xFF0000FF}, 255);
    EXPECT_EQ(0xFF0000FFu, img.GetPixel(0, 0).m_v);
    // 0x180 & 0xFF is 128, so the result must equal that of the flat image called with 128.
    img.MaxPixel(1, 0, TPixel32{0xFF0000FF}, 0x100 | 128); // the low 8 bits count
    CImage32 flat(1, 1);
    flat.SetPixel(0, 0, TPixel32{0});
    flat.MaxAlphaPixel(0, 0, TPixel32{0xFF0000FF}, 128);
    EXPECT_EQ(flat.GetPixel(0, 0).m_v, img.GetPixel(1, 0).m_v);
}

TEST(ImageTileTest, SixteenBitFillAndCopy)
{
    CImageTile16 img(300, 300);
    img.Fill(TPixel16{0x1234});
    EXPECT_EQ(0x1234, img.GetPixel(299, 299).m_v);
    // Counted in place, since PresentTiles accepts only the 8-bit image. The fill sets nine
    // uniform values and allocates nothing.
    EXPECT_EQ(0, [&] {
        int present = 0;
        for (int32_t n = 0; n < img.m_tileCount; ++n)
            present += img.m_tiles[n] != nullptr;
        return present;
    }());
    // Allocates tile 0 alone, so the copy that follows has one tile to duplicate and eight values
    // to take over.
    img.SetPixel(5, 5, TPixel16{0xFFFF});
    CImageTile16 copy(img);
    EXPECT_EQ(0xFFFF, copy.GetPixel(5, 5).m_v);
    EXPECT_EQ(0x1234, copy.GetPixel(6, 5).m_v);
    EXPECT_EQ(0x1234, copy.GetPixel(200, 200).m_v);
    // Clearing the original must not reach the copy, which keeps its own values for absent tiles
    // too.
    img.Clear();
    EXPECT_EQ(0, img.GetPixel(200, 200).m_v);
    EXPECT_EQ(0x1234, copy.GetPixel(200, 200).m_v);
}

} // namespace
} // namespace vask
