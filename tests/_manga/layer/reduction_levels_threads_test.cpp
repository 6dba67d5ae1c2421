// test-labels: threads
#include "_manga/layer/reduction_levels.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vask {
namespace {

// The rebuild of a large 64-bit pyramid halves its levels on the workers;
// it must give the serial tile reduction's values.
TEST(ReductionLevelsThreads, ParallelRebuildMatchesTheSerialReduction)
{
    const int32_t side = 2048;
    CImageTile64 base(side, side);
    // The casts wrap the products to 16 bits and the first x shifts from row to row, so blocks
    // differ in colour and alpha across the image.
    for (int32_t y = 0; y < side; y += 3)
        for (int32_t x = (y * 7) % 5; x < side; x += 5)
            base.SetPixel(x, y, TPixel64{static_cast<uint16_t>(x * y), static_cast<uint16_t>(x), static_cast<uint16_t>(y),
                                         static_cast<uint16_t>((x + y) * 97)});
    TTilePyramid parallel;
    TTilePyramid serial;
    // Both pyramids borrow one base, so a difference in the levels comes from the reduction
    // itself.
    parallel.m_levels[0] = &base;
    serial.m_levels[0] = &base;
    ASSERT_TRUE(AllocatePyramidLevels<CImageTile64>(parallel));
    ASSERT_TRUE(AllocatePyramidLevels<CImageTile64>(serial));
    // The levels need their sizes before either reduction runs, and the sizes come from the base
    // set above.
    ResizeMipmapLevels<CImageTile64>(parallel);
    ResizeMipmapLevels<CImageTile64>(serial);
    ASSERT_TRUE(RebuildReductionLevels<CImageTile64>(parallel));
    // The rectangle covers the whole base, so all ten levels are filled as in the rebuild.
    serial.UpdateRectSerial64(0, 0, side, side);
    for (int32_t n = 1; n <= 10; ++n) {
        const CImageTile64& a = *parallel.GetLevel<CImageTile64>(n);
        const CImageTile64& b = *serial.GetLevel<CImageTile64>(n);
        for (int32_t y = 0; y < a.m_height; ++y) {
            for (int32_t x = 0; x < a.m_width; ++x) {
                const TPixel64 pa = a.GetPixel(x, y);
                const TPixel64 pb = b.GetPixel(x, y);
                // Compares the four channels at once, bit for bit, since the two ways must agree
                // exactly and not within a rounding step.
                ASSERT_EQ(0, std::memcmp(&pb, &pa, sizeof(TPixel64))) << n << " " << x << " " << y;
            }
        }
    }
    FreePyramidLevels<CImageTile64>(parallel);
    FreePyramidLevels<CImageTile64>(serial);
}

} // namespace
} // namespace vask
