/*
 * Paints small tiled images, halves them with the reducers and reads single pixels back, so tile
 * handling is checked along with the arithmetic. A source tile is 128 pixels wide and lands on a
 * 64-pixel square, one quadrant of a destination tile. Tiles are either present with their own
 * pixels or absent with one uniform value, and many cases turn on that difference. The job tests
 * skip the images' reducers and hand raw pixel pointers to the runners, under a thread count that
 * is set beforehand and stays in force between calls.
 */
#include "_manga/image/reduce2x.h"

#include "_manga/core/parallel.h"
#include "_manga/image/tile_pyramid.h"

#include <gtest/gtest.h>

#include <vector>

namespace vask {
namespace {

// Counts allocated tiles, which pixel reads cannot do: a tile filled through FillTile reads back
// its value but counts as 0 here.
template <class TTile>
int32_t PresentTiles(const TTile& img)
{
    int32_t count = 0;
    for (int32_t n = 0; n < img.m_tileCount; ++n)
        count += img.m_tiles[n] != nullptr;
    return count;
}

// ---- 1-bit coverage ----

TEST(Reduce2xCoverage, BlocksGiveSixtyFourPerSetPixel)
{
    CImageTile1 src(256, 256);
    // Blocks at (0, 0): 1 set, (2, 0): 2, (4, 0): 3, (6, 0): 4.
    const int32_t set[][2] = {{0, 0}, {2, 0}, {3, 1}, {4, 0}, {5, 0}, {4, 1}, {6, 0}, {7, 0}, {6, 1}, {7, 1}};
    for (const auto& p : set)
        src.SetPixel(p[0], p[1], TPixel1{1});
    CImageTile8 dst(128, 128);
    dst.FillTile(0, 0, TPixel8{33}); // cleared first
    Reduce2x<CImageTile8, CImageTile1>(&dst, &src);
    // Each set pixel adds 64, and a full block's 256 is held at 255 to fit the byte.
    const uint8_t want[] = {64, 128, 192, 255, 0};
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(want[i], dst.GetPixel(i, 0).m_v) << i;
    EXPECT_EQ(0, dst.GetPixel(100, 100).m_v);
}

TEST(Reduce2xCoverage, UniformAndAbsentTilesFillTheirSquares)
{
    CImageTile1 src(256, 256);
    src.FillTile(1, 0, TPixel1{1}); // absent, set
    // Only the lowest bit of a 1-bit pixel counts, so 2 is read as unset.
    src.FillTile(0, 1, TPixel1{2}); // absent, even non-zero: 0
    CImage1* full = src.GetTileForWrite(1, 1);
    ASSERT_NE(nullptr, full);
    full->Fill(TPixel1{1}); // present and uniform
    CImageTile8 dst(128, 128);
    // Lies in the square of source tile (0, 1), as (10, 70) doubles to (20, 140); the 50 must be
    // overwritten by 0.
    dst.SetPixel(10, 70, TPixel8{50});
    Reduce2x<CImageTile8, CImageTile1>(&dst, &src);
    EXPECT_EQ(255, dst.GetPixel(64, 0).m_v);
    EXPECT_EQ(255, dst.GetPixel(127, 63).m_v);
    EXPECT_EQ(255, dst.GetPixel(100, 100).m_v);
    EXPECT_EQ(0, dst.GetPixel(10, 70).m_v);
    EXPECT_EQ(0, dst.GetPixel(0, 0).m_v);
}

TEST(Reduce2xCoverage, EmptySourceLeavesTheDestinationCleared)
{
    CImageTile1 src(512, 512);
    CImageTile8 dst(256, 256);
    dst.SetPixel(3, 3, TPixel8{1});
    dst.FillTile(1, 1, TPixel8{7});
    Reduce2x<CImageTile8, CImageTile1>(&dst, &src);
    // Zero pixels would not be enough: the painted tile has to be released and the uniform 7
    // reset.
    EXPECT_EQ(0, PresentTiles(dst));
    for (int32_t n = 0; n < dst.m_tileCount; ++n)
        EXPECT_EQ(0, dst.m_uniform[n].m_v);
    // Null arguments must simply return; nothing is asserted beyond getting past these calls.
    Reduce2x<CImageTile8, CImageTile1>(nullptr, &src);
    Reduce2x<CImageTile8, CImageTile1>(&dst, nullptr);
}

// ---- 16-bit rectangles ----

CImageTile16 MakeRamp16(int32_t w, int32_t h)
{
    CImageTile16 img(w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            img.SetPixel(x, y, TPixel16{static_cast<uint16_t>(1000 + x + 4 * y)});
    return img;
}

// The sum of width and height picks the path, with 256 as the first value that goes by tiles. In
// the first call, rows 0 to 252 reach destination row 126, so row 127 stays 0.
TEST(Reduce2xRect16, SmallRectanglesWorkPixelByPixelLargeOnesByTiles)
{
    const CImageTile16 src = MakeRamp16(256, 256);
    // w + h = 255: only the columns and rows of the rectangle.
    CImageTile16 pixels(128, 128);
    Reduce2xRect<CImageTile16>(&pixels, &src, 0, 0, 2, 253);
    EXPECT_EQ((1000 + 1000 + 1 + 1004 + 1005) >> 2, pixels.GetPixel(0, 0).m_v);
    EXPECT_EQ(0, pixels.GetPixel(1, 0).m_v);
    EXPECT_EQ(0, pixels.GetPixel(0, 127).m_v);
    // w + h = 256: the whole tiles it touches.
    CImageTile16 tiles(128, 128);
    Reduce2xRect<CImageTile16>(&tiles, &src, 0, 0, 2, 254);
    EXPECT_EQ(pixels.GetPixel(0, 0).m_v, tiles.GetPixel(0, 0).m_v);
    // Column 1 lies outside the two-pixel-wide rectangle and is written only because its whole
    // tile is reduced. Its block holds 1002, 1003, 1006 and 1007, and the shift drops the
    // remainder, giving 1004.
    EXPECT_EQ((2 * 1000 + 2 + 2 * 1004 + 2 + 4) >> 2, tiles.GetPixel(1, 0).m_v);
    EXPECT_EQ(0, tiles.GetPixel(64, 0).m_v);
    EXPECT_NE(0, tiles.GetPixel(63, 63).m_v);
}

TEST(Reduce2xRect16, OnePixelWorksOnTwoByTwoAndZeroIsWritten)
{
    CImageTile16 src(256, 256);
    src.SetPixel(10, 20, TPixel16{400});
    src.SetPixel(11, 21, TPixel16{400});
    CImageTile16 dst(128, 128);
    dst.SetPixel(6, 10, TPixel16{99});
    // A 1 by 1 rectangle still reads the full block: (400 + 0 + 0 + 400) >> 2 = 200.
    Reduce2xRect<CImageTile16>(&dst, &src, 10, 20, 1, 1);
    EXPECT_EQ(200, dst.GetPixel(5, 10).m_v);
    // The block at (12, 20) is all zero, and that zero must replace the 99 rather than be skipped
    // as empty.
    Reduce2xRect<CImageTile16>(&dst, &src, 12, 20, 2, 2);
    EXPECT_EQ(0, dst.GetPixel(6, 10).m_v);
    // Outside the source: nothing.
    Reduce2xRect<CImageTile16>(&dst, &src, 300, 0, 10, 10);
    Reduce2xRect<CImageTile16>(nullptr, &src, 0, 0, 10, 10);
}

TEST(Reduce2xRect16, EqualValueCreatesNoDestinationTile)
{
    CImageTile16 src(256, 256);
    src.FillTile(0, 0, TPixel16{5});
    CImageTile16 dst(128, 128);
    dst.FillTile(0, 0, TPixel16{5});
    Reduce2xRect<CImageTile16>(&dst, &src, 0, 0, 20, 20);
    EXPECT_EQ(0, PresentTiles(dst));
    // The first block now gives (9 + 5 + 5 + 5) >> 2 = 6, which differs from the uniform 5 and so
    // forces a real tile.
    src.SetPixel(0, 0, TPixel16{9});
    Reduce2xRect<CImageTile16>(&dst, &src, 0, 0, 20, 20);
    EXPECT_EQ(1, PresentTiles(dst));
}

TEST(Reduce2xRect16, PresentUniformTileFillsWithItsPixelValue)
{
    // The tile was created from uniform 0 and then painted all over with 500.
    CImageTile16 src(256, 256);
    CImage16* tile = src.GetTileForWrite(1, 0);
    ASSERT_NE(nullptr, tile);
    tile->Fill(TPixel16{500});
    CImageTile16 dst(128, 128);
    // The fill value must come from the tile's pixels; taking the stored uniform value would give
    // 0 instead of 500.
    Reduce2xRect<CImageTile16>(&dst, &src, 0, 0, 256, 256);
    EXPECT_EQ(500, dst.GetPixel(64, 0).m_v);
    EXPECT_EQ(500, dst.GetPixel(127, 63).m_v);
    EXPECT_EQ(0, dst.GetPixel(0, 0).m_v);
}

// ---- quarter-tile jobs ----

// Ten source tiles of distinct values reduced into the quadrants of a row of
// destination tiles, through a runner; every quadrant must hold its value.
template <class TRun>
void ExpectJobsReduce(TRun run, int32_t jobCount)
{
    CImageTile8 src(128 * jobCount, 128);
    // The extra 64 columns leave room for a whole last tile when the job count is odd.
    CImageTile8 dst(64 * jobCount + 64, 64);
    std::vector<TReduceJob> jobs;
    for (int32_t c = 0; c < jobCount; ++c) {
        CImage8* s = src.GetTileForWrite(c, 0);
        s->Fill(TPixel8{static_cast<uint8_t>(10 + c)});
        CImage8* d = dst.GetTileForWrite(c / 2, 0);
        // Neighbouring jobs share a destination tile but write separate halves, so they may run at
        // the same time. Job 5, for example, goes to tile 2, offset 64, which is columns 320 to
        // 383.
        jobs.push_back(TReduceJob{s->m_pixels, d->m_pixels + (c & 1) * 64, 0});
    }
    run(jobs);
    for (int32_t c = 0; c < jobCount; ++c) {
        EXPECT_EQ(10 + c, dst.GetPixel(64 * c, 0).m_v) << c;
        EXPECT_EQ(10 + c, dst.GetPixel(64 * c + 63, 63).m_v) << c;
    }
}

bool AlwaysGoOn(TProgressInfo)
{
    return true;
}

TEST(ReduceJobs, EveryJobRunsWhateverTheBatching)
{
    for (int threads : {1, 3, 4, 16}) {
        SetThreadCount(threads);
        // 33 jobs over 4 or 16 threads leave one over, and a single job leaves most threads idle;
        // a lost remainder would show as a wrong quadrant.
        for (int32_t jobCount : {1, 4, 10, 33}) {
            ExpectJobsReduce([](const std::vector<TReduceJob>& j) { RunReduceJobsBatched8(j, 0); }, jobCount);
            ExpectJobsReduce([](const std::vector<TReduceJob>& j) { RunReduceJobsBatched8(j, 4); }, jobCount);
        }
    }
    // Without this, the runs below would still use 16 threads, the last value of the loop.
    SetThreadCount(0);
    ExpectJobsReduce([](const std::vector<TReduceJob>& j) { RunReduceJobs8(j, AlwaysGoOn); }, 10);
    ExpectJobsReduce([](const std::vector<TReduceJob>& j) { RunReduceJobs8(j, nullptr); }, 10);
    RunReduceJobsBatched8(std::vector<TReduceJob>(), 0);
}

// With a null source, a job writes its third field over a 64 by 64 square. Rows are 128 pixels
// apart, so index 63 * 128 + 63 is the square's last pixel, while index 64 is already outside it.
TEST(ReduceJobs, WideFormatsPassTheirValuesThrough)
{
    std::vector<TPixel32> dst32(128 * 128, TPixel32{0});
    RunReduceJobsBatched32({TReduceJob{nullptr, dst32.data(), 0x80112233u}}, 0);
    EXPECT_EQ(0x80112233u, dst32[63 * 128 + 63].m_v);
    std::vector<TPixel16> dst16(128 * 128, TPixel16{0});
    RunReduceJobs16({TReduceJob{nullptr, dst16.data(), 0xBEEF}}, nullptr);
    EXPECT_EQ(0xBEEF, dst16[63 * 128].m_v);
    std::vector<TPixel64> dst64(128 * 128, TPixel64{0, 0, 0, 0});
    RunReduceJobsBatched64({TReduceJob64{nullptr, dst64.data(), TPixel64{1, 2, 3, 4}}}, 0);
    EXPECT_EQ(4, dst64[63].m_a);
    EXPECT_EQ(0, dst64[64].m_a);
}

// ---- touching reduction ----

TEST(Reduce2xTouch, CountsOneRevisionPerPresentSourceTile)
{
    CImageTile8 src(256, 256);
    src.SetPixel(0, 0, TPixel8{100});
    src.FillTile(1, 1, TPixel8{60});
    std::vector<uint32_t> before;
    // Taken after the painting, so that only changes made by the reduction are measured.
    for (int32_t n = 0; n < src.m_tileCount; ++n)
        before.push_back(src.m_revisions[n].m_edit);
    CImageTile8 dst(128, 128);
    Reduce2xTouch<CImageTile8>(&dst, &src);
    EXPECT_EQ(before[0] + 1, src.m_revisions[0].m_edit);
    // Tile 3 is absent with uniform 60: its value reaches the destination, yet its revision must
    // not move.
    for (int32_t n = 1; n < 4; ++n)
        EXPECT_EQ(before[static_cast<size_t>(n)], src.m_revisions[n].m_edit) << n;
    EXPECT_EQ(25, dst.GetPixel(0, 0).m_v);
    EXPECT_EQ(60, dst.GetPixel(100, 100).m_v);
}

// The selection levels' reduction: small rectangles take the top-left pixel
// of each block, large ones the block means and uniform tiles as squares.
TEST(ReduceTiledRect8, SmallRectanglesCopyTheTopLeftPixel)
{
    CImageTile8 src(256, 256);
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 20; ++x)
            src.SetPixel(x, y, TPixel8{static_cast<uint8_t>(x + 20 * y)});
    CImageTile8 dst(128, 128);
    // Sampling starts at the rectangle's corner and steps by two, so columns 3, 5, 7, 9 and 11
    // land on 1 to 5. Source column 12 is inside the rectangle but is not sampled, which leaves
    // (6, 6) at 0.
    ReduceTiledRect8(&dst, &src, 3, 3, 10, 10);
    EXPECT_EQ(3 + 20 * 3, dst.GetPixel(1, 1).m_v);
    EXPECT_EQ(5 + 20 * 3, dst.GetPixel(2, 1).m_v);
    EXPECT_EQ(11 + 20 * 11, dst.GetPixel(5, 5).m_v);
    EXPECT_EQ(0, dst.GetPixel(6, 6).m_v);
    EXPECT_EQ(0, dst.GetPixel(0, 0).m_v);
    ReduceTiledRect8(nullptr, &src, 0, 0, 10, 10);
    ReduceTiledRect8(&dst, &src, 400, 0, 10, 10);
}

TEST(ReduceTiledRect8, LargeRectanglesAverageAndFillUniformTiles)
{
    // 300 is not a multiple of 128, so the last row and column of tiles are only partly covered by
    // the image.
    CImageTile8 src(300, 300);
    src.SetPixel(0, 0, TPixel8{100});
    src.SetPixel(1, 0, TPixel8{50});
    src.SetPixel(0, 1, TPixel8{3});
    src.FillTile(1, 1, TPixel8{200});
    CImageTile8 dst(150, 150);
    ReduceTiledRect8(&dst, &src, 0, 0, 300, 300);
    // 153 >> 2 gives 38; copying the top-left pixel, as small rectangles do, would give 100.
    EXPECT_EQ((100 + 50 + 3) >> 2, dst.GetPixel(0, 0).m_v);
    EXPECT_EQ(200, dst.GetPixel(64, 64).m_v);
    EXPECT_EQ(200, dst.GetPixel(127, 127).m_v);
    EXPECT_EQ(0, dst.GetPixel(128, 128).m_v);
    EXPECT_EQ(0, dst.GetPixel(63, 64).m_v);
}

} // namespace
} // namespace vask
