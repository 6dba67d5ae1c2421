// test-labels: threads
// The coverage fill split over worker threads paints what the serial fill
// paints, and the coverage-blit jobs under it.
#include "_manga/brush/blt_tiles.h"
#include "_manga/brush/coverage_blt_jobs.h"
#include "_manga/edit/coverage_fill.h"
#include "_manga/image/blt.h"
#include "_manga/image/image_tile.h"
#include "_manga/undo/manga_undo.h"
#include "tests/support/layer_stack.h"
#include "tests/support/thread_setting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace vask {
namespace {

const int32_t kSide = 1024;

// A coverage of ramps and holes over 8 x 8 tiles, some of them absent with
// a non-zero value.
void PaintCoverage(CImageTile8& coverage)
{
    for (int32_t y = 0; y < kSide; y += 3)
        for (int32_t x = (y * 7) % 11; x < kSide; x += 5)
            coverage.SetPixel(x, y, TPixel8{static_cast<uint8_t>((x + y) & 0xFF)});
    coverage.FillTile(2, 3, TPixel8{200});
    coverage.ClearTile(5, 5);
}

template <class TTiled>
bool SameImage(const TTiled& a, const TTiled& b)
{
    for (int32_t y = 0; y < a.m_height; ++y) {
        for (int32_t x = 0; x < a.m_width; ++x) {
            const typename TTiled::TPixel pa = a.GetPixel(x, y);
            const typename TTiled::TPixel pb = b.GetPixel(x, y);
            if (std::memcmp(&pa, &pb, sizeof(pa)) != 0)
                return false;
        }
    }
    return true;
}

// The layer images of one fill of kind at (ofs, ofs) with threads. No edit
// context: that would build the noise table, whose first use another test
// of this program watches.
struct TFilled {
    TFilled(int32_t kind, int32_t ofs, int threads) : coverage(kSide, kSide)
    {
        CThreadSetting setting(threads);
        BuildSizedDoc(doc, kSide, kSide, {{1, -1, kind}});
        doc.SetCurrentLayer(0);
        CMangaLayer& layer = Layer();
        layer.SetOfs(ofs, ofs);
        layer.m_image32.FillRect(0, 0, 500, 300, TPixel32{0x80336699u});
        layer.m_image64.FillRect(0, 0, 500, 300, TPixel64{1000, 2000, 3000, 40000});
        layer.m_image8.FillRect(0, 0, 500, 300, TPixel8{90});
        PaintCoverage(coverage);
        TRect result;
        const TPixel32 colour{0xFF20A040u};
        if (kind == 4)
            FillCoverage32(result, colour, coverage, &doc, &undo, "");
        else if (kind == 5)
            FillCoverage64(result, colour, coverage, &doc, &undo, "");
        else
            FillCoverage8(result, colour, coverage, &doc, &undo, "");
    }
    CMangaLayer& Layer() { return *doc.GetLayer(0); }
    TDocEnv env;
    CMangaDoc doc{&env};
    CMangaUndo undo{&doc};
    CImageTile8 coverage;
};

TEST(CoverageFillThreadsTest, ParallelEqualsSerial)
{
    for (int32_t kind : {4, 5, 2}) {
        for (int32_t ofs : {0, -128, 64}) {
            TFilled serial(kind, ofs, 1);
            for (int threads : {2, 8}) {
                TFilled parallel(kind, ofs, threads);
                const bool same = kind == 4   ? SameImage(serial.Layer().m_image32, parallel.Layer().m_image32)
                                  : kind == 5 ? SameImage(serial.Layer().m_image64, parallel.Layer().m_image64)
                                              : SameImage(serial.Layer().m_image8, parallel.Layer().m_image8);
                EXPECT_TRUE(same) << kind << " " << ofs << " " << threads;
            }
        }
    }
}

// BltTileAlignedMT over the coverage jobs against the serial blit of a
// rectangle that starts and ends inside tiles.
TEST(CoverageFillThreadsTest, JobsPaintOnlyTheirAreaWithAbsentCoverageAsItsValue)
{
    CImageTile8 coverage(kSide, kSide);
    PaintCoverage(coverage);
    const TRect rect(70, 30, 700, 900);
    for (int threads : {2, 8, 16}) {
        CThreadSetting setting(threads);
        CImageTile32 serial(kSide, kSide);
        CImageTile32 parallel(kSide, kSide);
        TPaintContext32 ctx(PAINT_NORMAL);
        ctx.m_color = TPixel32{0xFF0000FFu};
        TPaintContext32 serialCtx = ctx;
        Blt<CImageTile32, CImageTile8>(serialCtx, serial, rect.x, rect.y, coverage, rect);
        ASSERT_TRUE((BltTileAlignedMT<CImageTile32, CImageTile8>(ctx, parallel, 0, 0, coverage, rect)));
        EXPECT_TRUE(SameImage(serial, parallel)) << threads;
        EXPECT_EQ(200u, parallel.GetPixel(2 * 128 + 5, 3 * 128 + 5).m_v >> 24);
        EXPECT_EQ(0u, parallel.GetPixel(69, 500).m_v);
    }
}

// One job per tile of a prepared destination, painting the uniform value 255.
std::vector<TCoverageBltJob<CImageTile8>> MakeTileJobs(CImageTile8& dest, const TPaintContext8& ctx)
{
    std::vector<TCoverageBltJob<CImageTile8>> jobs;
    for (int32_t n = 0; n < dest.m_tileCount; ++n) {
        TCoverageBltJob<CImageTile8> job;
        job.m_ctx = &ctx;
        job.m_srcValue = TPixel8{255};
        job.m_dstTile = dest.m_tiles[n];
        job.m_cell = TRect((n % dest.m_tilesX) * 128, (n / dest.m_tilesX) * 128, 128, 128);
        job.m_clip = TRect(0, 0, 128, 128);
        jobs.push_back(job);
    }
    return jobs;
}

TEST(CoverageFillThreadsTest, BatchesAndSingleJobsRunEveryJob)
{
    TPaintContext8 ctx(PAINT_PROTECT_NORMAL);
    ctx.m_color = TPixel8{77};
    for (int threads : {1, 3, 8}) {
        CThreadSetting setting(threads);
        for (bool batches : {true, false}) {
            CImageTile8 dest(kSide, kSide);
            dest.PrepareTiles(0, 0, kSide, kSide);
            std::vector<TCoverageBltJob<CImageTile8>> jobs = MakeTileJobs(dest, ctx);
            if (batches)
                LaunchCoverageBltBatches8(jobs, 2);
            else
                LaunchCoverageBltJobs8(jobs, nullptr);
            for (int32_t n = 0; n < dest.m_tileCount; ++n)
                ASSERT_EQ(77, dest.m_tiles[n]->GetPixel(64, 64).m_v) << threads << " " << n;
        }
    }
}

} // namespace
} // namespace vask
