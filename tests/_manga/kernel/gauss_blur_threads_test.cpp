// test-labels: threads
#include "_manga/kernel/gauss_blur.h"

#include "_manga/core/parallel.h"
#include "_manga/core/timing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

namespace {

using namespace vask;

// One seed gives one picture, so a serial and a parallel run can start from equal pixels. Pixels
// that are skipped are never set and stay as a new image holds them, which leaves gaps for the
// stages to cross.
template <class TImage>
void FillWithHoles(TImage& image, uint32_t seed);

template <>
void FillWithHoles(CImageTile32& image, uint32_t seed)
{
    // The hole draw comes first in the condition, so it is taken for each pixel, also on the blank
    // rows 0, 97, 194 and so on. A second draw follows only when the pixel is written. About one
    // pixel in four stays unset.
    std::mt19937 rng(seed);
    for (int32_t y = 0; y < image.m_height; ++y)
        for (int32_t x = 0; x < image.m_width; ++x)
            if (rng() % 4 != 0 && y % 97 != 0)
                image.SetPixel(x, y, TPixel32{static_cast<uint32_t>(rng())});
}

template <>
void FillWithHoles(CImageTile64& image, uint32_t seed)
{
    // Here whole columns stay blank (x = 0, 89, 178 and so on) instead of rows. The four channel
    // draws stand in braces, which C++ evaluates left to right, so the colours are the same on
    // each run.
    std::mt19937 rng(seed);
    for (int32_t y = 0; y < image.m_height; ++y)
        for (int32_t x = 0; x < image.m_width; ++x)
            if (rng() % 4 != 0 && x % 89 != 0)
                image.SetPixel(x, y, TPixel64{uint16_t(rng()), uint16_t(rng()), uint16_t(rng()), uint16_t(rng())});
}

template <class TImage>
bool SameBytes(const TImage& a, const TImage& b)
{
    // The size of the first image drives the loops, so the second must be at least as large. The
    // comparison ends at the first pixel that differs.
    for (int32_t y = 0; y < a.m_height; ++y)
        for (int32_t x = 0; x < a.m_width; ++x) {
            const auto p = a.GetPixel(x, y);
            const auto q = b.GetPixel(x, y);
            if (std::memcmp(&p, &q, sizeof p) != 0)
                return false;
        }
    return true;
}

// Runs one stage on fresh copies at the given thread count; hands back the
// two images and the edit counts of the destination before and after.
template <class TImage>
struct TStageRun {
    TImage m_dst;
    TImage m_src;
    std::vector<uint32_t> m_editsBefore;
    std::vector<uint32_t> m_editsAfter;

    TStageRun(const TImage& original, const TFilterContext& ctx, int32_t threads, bool vertical, bool parallel)
        : m_dst(original.m_width, original.m_height), m_src(original)
    {
        const TRect& q = ctx.m_rect;
        // Both images get their tiles for the filter rectangle before any worker starts, and
        // before the edit counts are read, so preparing tiles does not show up in the difference.
        m_dst.PrepareTiles(q.x, q.y, q.w, q.h);
        m_src.PrepareTiles(q.x, q.y, q.w, q.h);
        for (int32_t n = 0; n < m_dst.m_tileCount; ++n)
            m_editsBefore.push_back(m_dst.m_revisions[n].m_edit);
        // The thread count is global to the process. It is put back after the stage so that one
        // run does not affect the next.
        const int oldThreads = GetThreadCount();
        SetThreadCount(threads);
        if (parallel && vertical)
            BoxStageVParallel(&ctx, m_dst, m_src, 13, 1);
        else if (parallel)
            BoxStageHParallel(&ctx, m_dst, m_src, 13, 0);
        else if (vertical)
            BoxStageV(&ctx, m_dst, m_src, 13, 1);
        else
            BoxStageH(&ctx, m_dst, m_src, 13, 0);
        SetThreadCount(oldThreads);
        for (int32_t n = 0; n < m_dst.m_tileCount; ++n)
            m_editsAfter.push_back(m_dst.m_revisions[n].m_edit);
    }
};

template <class TImage>
void ExpectParallelStagesEqualSerial(uint32_t seed)
{
    TImage original(700, 600);
    FillWithHoles(original, seed);
    TFilterContext ctx;
    ctx.InitWhole(original, nullptr);
    ctx.ClipRect(TRect(-30, 20, 690, 560)); // 560 rows and 660 columns: two workers or more
    for (bool vertical : {false, true}) {
        // One serial run per direction is the reference for all three thread counts. The source is
        // compared as well as the destination, so a stage that leaves different source pixels
        // behind also fails.
        const TStageRun<TImage> serial(original, ctx, 1, vertical, false);
        for (int32_t threads : {1, 2, 8}) {
            const TStageRun<TImage> parallel(original, ctx, threads, vertical, true);
            EXPECT_TRUE(SameBytes(parallel.m_dst, serial.m_dst)) << vertical << " " << threads;
            EXPECT_TRUE(SameBytes(parallel.m_src, serial.m_src)) << vertical << " " << threads;
            // With one thread only the bytes are compared; edit counts are checked for 2 and 8
            // threads.
            if (threads == 1)
                continue;
            // Every tile the stage wrote counted exactly once.
            for (int32_t n = 0; n < parallel.m_dst.m_tileCount; ++n) {
                const uint32_t added = parallel.m_editsAfter[n] - parallel.m_editsBefore[n];
                const int32_t col = n % parallel.m_dst.m_tilesX;
                // The clipped rectangle ends at column 660. Tile column 5 starts at 5 * 128 = 640
                // and is still reached. Rows need no such test: rows 20 to 579 meet tile rows 0 to
                // 4, the last starting at 512.
                const bool inside = col * 128 < 660;
                EXPECT_EQ(added, inside ? 1u : 0u) << n;
            }
        }
    }
}

TEST(GaussBlurThreadsTest, ParallelStagesEqualSerialOnes32)
{
    ExpectParallelStagesEqualSerial<CImageTile32>(1);
}

TEST(GaussBlurThreadsTest, ParallelStagesEqualSerialOnes64)
{
    ExpectParallelStagesEqualSerial<CImageTile64>(2);
}

// The progress callback is a plain function without a user argument, so its reports go to this
// global. A test has to clear it before use.
std::vector<TProgressInfo> g_reports;

bool RecordReportSlowly(TProgressInfo info)
{
    // The list has no lock, so the callback must not be entered by two threads at once.
    g_reports.push_back(info);
    // The wait keeps successive reports at least 105 ms apart, so a limit on report frequency with
    // a shorter interval cannot swallow the second one.
    std::this_thread::sleep_for(std::chrono::milliseconds(105));
    return true;
}

TEST(GaussBlurThreadsTest, ParallelPathReportsRowsOnlyAndEqualsSerialPath)
{
    CImageTile32 original(600, 600);
    FillWithHoles(original, 5);
    CImageTile32 parallel(original);
    CImageTile32 serial(original);
    const int oldThreads = GetThreadCount();
    SetThreadCount(4);
    // The clock is read once and the result dropped; after the wait the filter starts at least 105
    // ms later than this reading, which lets the first report through as well.
    GetTimeMs();
    std::this_thread::sleep_for(std::chrono::milliseconds(105));
    g_reports.clear();
    TFilterContext ctx;
    ctx.InitWhole(parallel, RecordReportSlowly);
    FilterGauss32(&ctx, parallel, 20.0);
    // Restored before the assertion below, because a failing ASSERT leaves the function at once
    // and would skip the restore.
    SetThreadCount(oldThreads);
    // The loop indexes two entries, so the size must be established first. The reports are
    // expected to run 1 of 2, then 2 of 2.
    ASSERT_EQ(g_reports.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(g_reports[i].m_kind, PROGRESS_COUNT);
        EXPECT_EQ(g_reports[i].m_current, i + 1);
        EXPECT_EQ(g_reports[i].m_total, 2);
    }
    const bool wasMultiThread = IsMultiThread();
    // Switching multithreading off makes this run the serial reference. It starts from its own
    // copy of the same original, since the filter works in place.
    SetMultiThread(false);
    TFilterContext quiet;
    quiet.InitWhole(serial, nullptr);
    FilterGauss32(&quiet, serial, 20.0);
    SetMultiThread(wasMultiThread);
    EXPECT_TRUE(SameBytes(parallel, serial));
}

} // namespace
