// test-labels: threads
#include "_manga/edit/mask_passes.h"

#include "_manga/image/image_tile.h"
#include "tests/support/mask_pattern.h"
#include "tests/support/thread_setting.h"
#include "tests/support/tile_pixels.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace vask {
namespace {

// Runs op on a fresh copy of source for each thread setting and compares it with the one-thread
// result. The source is const, so no run can see another's output.
template <class TTile>
void ExpectSameAtEveryThreadCount(const std::string& what, const TTile& source, std::function<void(TTile&)> op)
{
    TTile serial(source);
    {
        // The inner block ends this setting's lifetime before the loop creates the next one.
        CThreadSetting off(1);
        op(serial);
    }
    for (const int threads : {2, 8}) {
        CThreadSetting setting(threads);
        TTile parallel(source);
        op(parallel);
        EXPECT_TRUE(SameTiles(serial, parallel)) << what << " at " << threads << " threads";
    }
    // Multi-threading on with a single worker.
    CThreadSetting on(8);
    // Comes after the guard is built with 8, so the count of 1 is in force while op runs.
    SetThreadCount(1);
    TTile single(source);
    op(single);
    EXPECT_TRUE(SameTiles(serial, single)) << what << " at 1 thread";
}

TEST(MaskPassThreads, SquarePassesEqualASerialRun)
{
    CImageTile8 soft(1300, 900);
    PaintBlobs(soft, 60, 90, true, 31);
    CImageTile1 bits(1300, 900);
    PaintBlobs(bits, 60, 90, false, 37);
    // Both radii run on the same two sources, which is possible because the helper copies them.
    // The lambdas capture r by value and drop the pass's return value, since op returns void.
    for (const int32_t r : {10, 130}) {
        const std::string at = " r " + std::to_string(r);
        ExpectSameAtEveryThreadCount<CImageTile8>("shrink 8" + at, soft,
                                                  [r](CImageTile8& m) { MaskShrinkSquare(m, r, nullptr); });
        ExpectSameAtEveryThreadCount<CImageTile8>("shrink inner 8" + at, soft,
                                                  [r](CImageTile8& m) { MaskShrinkSquareInner(m, r, nullptr); });
        ExpectSameAtEveryThreadCount<CImageTile1>("grow 1" + at, bits,
                                                  [r](CImageTile1& m) { MaskGrowSquare(m, r, nullptr); });
        ExpectSameAtEveryThreadCount<CImageTile1>("shrink 1" + at, bits,
                                                  [r](CImageTile1& m) { MaskShrinkSquare(m, r, nullptr); });
        ExpectSameAtEveryThreadCount<CImageTile1>("cross 1" + at, bits,
                                                  [r](CImageTile1& m) { MaskGrowCross(m, r, nullptr); });
    }
}

} // namespace
} // namespace vask
