// test-labels: threads
#include "_manga/layer/reduction_levels.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

// The rebuild of a large 32-bit pyramid halves its levels on the workers;
// it must give the serial tile reduction's values.
TEST(ReductionLevelsThreads, ParallelRebuildMatchesTheSerialReduction)
{
    const int32_t side = 2048;
    CImageTile32 base(side, side);
    for (int32_t y = 0; y < side; y += 3)
        for (int32_t x = (y * 7) % 5; x < side; x += 5)
            base.SetPixel(x, y, TPixel32{(static_cast<uint32_t>(x + y) & 255) << 24 | static_cast<uint32_t>(x * y)});
    TTilePyramid parallel;
    TTilePyramid serial;
    parallel.m_levels[0] = &base;
    serial.m_levels[0] = &base;
    ASSERT_TRUE(AllocatePyramidLevels<CImageTile32>(parallel));
    ASSERT_TRUE(AllocatePyramidLevels<CImageTile32>(serial));
    ResizeMipmapLevels<CImageTile32>(parallel);
    ResizeMipmapLevels<CImageTile32>(serial);
    ASSERT_TRUE(RebuildReductionLevels<CImageTile32>(parallel));
    serial.UpdateRectSerial32(0, 0, side, side);
    for (int32_t n = 1; n <= 10; ++n) {
        const CImageTile32& a = *parallel.GetLevel<CImageTile32>(n);
        const CImageTile32& b = *serial.GetLevel<CImageTile32>(n);
        for (int32_t y = 0; y < a.m_height; ++y)
            for (int32_t x = 0; x < a.m_width; ++x)
                ASSERT_EQ(b.GetPixel(x, y).m_v, a.GetPixel(x, y).m_v) << n << " " << x << " " << y;
    }
    FreePyramidLevels<CImageTile32>(parallel);
    FreePyramidLevels<CImageTile32>(serial);
}

} // namespace
} // namespace vask
