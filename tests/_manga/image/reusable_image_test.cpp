#include "_manga/image/reusable_image.h"

#include "_manga/image/image_block_pool.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace vask {
namespace {

void* FailEveryBlock(size_t)
{
    return nullptr;
}

// Smaller sizes live in the block of the largest so far: same buffer, rows
// of the new width, every pixel writable; a larger size takes a new block.
TEST(ReusableImageTest, SmallerSizesKeepTheBlockLargerOnesReplaceIt)
{
    CReusableImage32 image(300, 200);
    const uint8_t* block = image.m_pixels;
    const struct {
        int32_t w, h;
        bool same;
    } steps[] = {{200, 150, true}, {599, 100, true}, {300, 200, true}, {0, 0, true}, {301, 200, false}};
    for (const auto& step : steps) {
        ASSERT_TRUE(image.Resize(step.w, step.h)) << step.w;
        const int32_t w = step.w > 0 ? step.w : 1;
        const int32_t h = step.h > 0 ? step.h : 1;
        EXPECT_EQ(w, image.GetWidth());
        EXPECT_EQ(h, image.GetHeight());
        EXPECT_EQ(static_cast<uint64_t>(w) * h * 4, image.GetPixelBytes());
        // A new block may come back at the freed one's address: a growth
        // shows in the block's size instead.
        if (step.same)
            EXPECT_EQ(block, image.m_pixels) << step.w;
        EXPECT_EQ(step.same ? uint64_t(300) * 200 * 4 : static_cast<uint64_t>(w) * h * 4, image.GetBlockBytes())
            << step.w;
        image.Fill(TPixel32{0xFF102030u});
        EXPECT_EQ(0xFF102030u, image.GetPixel(w - 1, h - 1).m_v);
    }
    EXPECT_EQ(uint64_t(301) * 200 * 4, image.GetBlockBytes());
}

// A large block shrunk to a tile's size goes back to the heap, not into the
// pool of tile blocks, when the image is freed or destroyed.
TEST(ReusableImageTest, AShrunkBlockIsReleasedAtItsTrueSize)
{
    const size_t pooled = GetPooledImageBytes();
    {
        CReusableImage32 image(512, 512);
        image.Resize(128, 128);
        image.Free();
        EXPECT_EQ(pooled, GetPooledImageBytes());
        image.Resize(512, 512);
        image.Resize(128, 128);
    }
    EXPECT_EQ(pooled, GetPooledImageBytes());
}

// A failed allocation leaves the 1 x 1 fallback and no block to reuse; the
// next size allocates afresh.
TEST(ReusableImageTest, AFailedGrowthKeepsNoBlock)
{
    CReusableImage32 image(64, 64);
    SetImageAllocator(FailEveryBlock);
    EXPECT_FALSE(image.Resize(1000, 1000));
    SetImageAllocator(nullptr);
    EXPECT_EQ(1, image.GetWidth());
    EXPECT_EQ(4u, image.GetBlockBytes());
    ASSERT_TRUE(image.Resize(40, 30));
    EXPECT_EQ(40, image.GetWidth());
    image.Fill(TPixel32{0xFF000000u});
    EXPECT_EQ(0xFF000000u, image.GetPixel(39, 29).m_v);
}

} // namespace
} // namespace vask
