// test-labels: threads
#include "_manga/resample/tile_job_runner.h"

#include <gtest/gtest.h>

#include "_manga/core/parallel.h"

namespace vask {
namespace {

// Pairs the corners of a destination rectangle, clockwise from the upper left, with those of a
// source square of the given side. Passing the source's own side stretches the whole source over
// the rectangle.
TQuadPoints Square(double x0, double y0, double x1, double y1, double size)
{
    TQuadPoints q;
    q.Add(x0, y0, 0, 0);
    q.Add(x1, y0, size, 0);
    q.Add(x1, y1, size, size);
    q.Add(x0, y1, 0, size);
    return q;
}

TEST(TileJobRunnerTest, RegionGrowsByOnePixelIntoNeighbourTiles)
{
    CImageTile8 dst(512, 300);
    CImageTile8 src(10, 10);
    CTileJobRunner runner(dst);
    EXPECT_EQ(runner.GetTilesX(), 4);
    EXPECT_EQ(runner.GetTilesY(), 3);
    TTileJob* job = runner.NewJob();
    // The right edge at 127 still lies in the first tile of 128 columns; growing it by one pixel
    // reaches column 128, so tile (1, 0) gets an entry too.
    job->SetQuad8(TTransformParam(), Square(10, 10, 127, 20, 10), src);
    runner.AddJob(job);
    EXPECT_EQ(runner.GetTileJobs(0, 0).size(), 1u);
    EXPECT_EQ(runner.GetTileJobs(1, 0).size(), 1u);
    EXPECT_EQ(runner.GetTileJobs(2, 0).size(), 0u);
    EXPECT_EQ(runner.GetTileJobs(0, 1).size(), 0u);
    EXPECT_EQ(runner.GetTileJobs(1, 0)[0].m_kind, TILE_JOB_QUAD8);

    // Null jobs, kind 0 and regions outside the grid add nothing.
    runner.AddJob(nullptr);
    runner.AddJob(runner.NewJob());
    TTileJob* outside = runner.NewJob();
    outside->SetQuad8(TTransformParam(), Square(-500, -500, -300, -300, 10), src);
    runner.AddJob(outside);
    // Columns run from 0 to 3, so 4 is refused with a null entry.
    EXPECT_EQ(runner.AddTileEntry(4, 0), nullptr);
    int entries = 0;
    for (int32_t ty = 0; ty < 3; ++ty)
        for (int32_t tx = 0; tx < 4; ++tx)
            entries += static_cast<int>(runner.GetTileJobs(tx, ty).size());
    EXPECT_EQ(entries, 2);
    // The sequence number counts entries over the whole grid, not per tile: the first job took 0
    // and 1, and the refused entry used none.
    EXPECT_EQ(runner.AddTileEntry(3, 2)->m_seq, 2);
}

TEST(TileJobRunnerTest, JobsDrawInOrderAddedInSharedTiles)
{
    CImageTile32 red(4, 4);
    red.Fill(TPixel32{0xFFFF0000u});
    CImageTile32 blue(4, 4);
    blue.Fill(TPixel32{0xFF0000FFu});
    for (bool multi : {false, true}) {
        // The threading switch is shared by the whole process, so it is put back straight after
        // the run.
        const bool keep = IsMultiThread();
        SetMultiThread(multi);
        CImageTile32 dst(300, 300);
        CTileJobRunner runner(dst);
        TTileJob* a = runner.NewJob();
        a->SetQuad32(TTransformParam(), Square(100, 100, 200, 200, 4), red);
        runner.AddJob(a);
        TTileJob* b = runner.NewJob();
        b->SetQuad32(TTransformParam(), Square(150, 120, 250, 180, 4), blue);
        runner.AddJob(b);
        runner.Run(nullptr);
        SetMultiThread(keep);
        EXPECT_EQ(dst.GetPixel(110, 110).m_v, 0xFFFF0000u);
        EXPECT_EQ(dst.GetPixel(126, 150).m_v, 0xFFFF0000u);
        // Both squares cover this pixel, and the job added last must win in either threading mode.
        EXPECT_EQ(dst.GetPixel(160, 150).m_v, 0xFF0000FFu);
        EXPECT_EQ(dst.GetPixel(240, 150).m_v, 0xFF0000FFu);
        EXPECT_EQ(runner.GetTileJobs(1, 1).size(), 0u); // emptied after the run
    }
}

TEST(TileJobRunnerTest, EmptyRunnerRunsNothing)
{
    CImageTile16 dst(300, 300);
    dst.Fill(TPixel16{77});
    CTileJobRunner runner(dst);
    runner.Run(nullptr);
    EXPECT_TRUE(runner.GetWorkItems().empty());
    // A run without jobs must not give memory to tiles that merely stand for the value 77.
    for (int32_t n = 0; n < dst.m_tileCount; ++n)
        EXPECT_EQ(dst.m_tiles[n], nullptr);
}

TEST(TileJobRunnerTest, AbsentUniformTileBecomesRealTileOfItsValue)
{
    CImageTile8 dst(256, 128);
    dst.Fill(TPixel8{40});
    CImageTile8 src(8, 8);
    src.Fill(TPixel8{255});
    CTileJobRunner runner(dst);
    TTileJob* job = runner.NewJob();
    job->SetQuad8(TTransformParam(), Square(10, 10, 20, 20, 8), src);
    runner.AddJob(job);
    runner.Run(nullptr);
    // The count must be right before element 0 is read below, hence an assertion that ends the
    // test.
    ASSERT_EQ(runner.GetWorkItems().size(), 1u);
    EXPECT_NE(runner.GetWorkItems()[0].m_tile8, nullptr);
    EXPECT_NE(dst.m_tiles[0], nullptr);
    EXPECT_EQ(dst.m_tiles[1], nullptr);
    EXPECT_EQ(dst.GetPixel(15, 15).m_v, 255);
    // This pixel is in the tile that was just created but outside the drawn square, so the new
    // tile must have been filled with 40 first. The pixel at column 200 reads 40 from a tile that
    // is still absent.
    EXPECT_EQ(dst.GetPixel(50, 50).m_v, 40);
    EXPECT_EQ(dst.GetPixel(200, 50).m_v, 40);
}

} // namespace
} // namespace vask
