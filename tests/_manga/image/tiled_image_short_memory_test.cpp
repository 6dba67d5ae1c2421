// test-labels: threads
// Large tiled images share their copies, fills and mirrors out to the
// workers; when the calling thread cannot have the memory to share them out,
// the work still gets done, without an exception leaving the image code.
#include "_manga/image/image_tile.h"
#include "_manga/image/tiled_turn.h"
#include "tests/support/thread_setting.h"
#include "tests/support/tile_pixels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

// Allocations still to fail on this thread.
thread_local int t_failingAllocations = 0;
// Allocations this thread may still make before every later one fails; -1:
// no limit.
thread_local int t_allocationsLeft = -1;

} // namespace

// Every plain and array form, so that no block made by one allocator is
// given back to the other (sanitizers check that they pair).
void* operator new(std::size_t bytes)
{
    if (t_failingAllocations > 0) {
        --t_failingAllocations;
        throw std::bad_alloc();
    }
    if (t_allocationsLeft == 0)
        throw std::bad_alloc();
    if (t_allocationsLeft > 0)
        --t_allocationsLeft;
    if (void* block = std::malloc(bytes != 0 ? bytes : 1))
        return block;
    throw std::bad_alloc();
}

void* operator new[](std::size_t bytes)
{
    return operator new(bytes);
}

void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept
{
    try {
        return operator new(bytes);
    } catch (...) {
        return nullptr;
    }
}

void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept
{
    return operator new(bytes, std::nothrow);
}

void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete[](void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}

void operator delete[](void* block, std::size_t) noexcept
{
    std::free(block);
}

void operator delete(void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}

void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}

namespace vask {
namespace {

// 9 x 8 tiles, the last column and row partial.
const int32_t kManyTilesWidth = 1100;
const int32_t kManyTilesHeight = 1000;

// The first allocation the calling thread makes during work fails.
template <class TWork>
void RunWithFirstAllocationFailing(TWork work)
{
    t_failingAllocations = 1;
    work();
    t_failingAllocations = 0;
}

TEST(TiledImageShortMemory, CopyAndFillOfManyTilesStillDoneWithoutSharesMemory)
{
    CThreadSetting threads(8);
    CImageTile32 source(kManyTilesWidth, kManyTilesHeight);
    ASSERT_GE(source.m_tileCount, 64);
    for (int32_t n = 0; n < source.m_tileCount; n += 3)
        source.FillRect((n % source.m_tilesX) * 128 + 5, (n / source.m_tilesX) * 128 + 7, 40, 30,
                        TPixel32{0xFF000000u | static_cast<uint32_t>(n)});

    CImageTile32 copy(kManyTilesWidth, kManyTilesHeight);
    EXPECT_NO_THROW(RunWithFirstAllocationFailing([&] { copy.Copy(source); }));
    EXPECT_TRUE(SameTilePixels(source, copy));

    const TPixel32 grey{0xFF808080u};
    EXPECT_NO_THROW(RunWithFirstAllocationFailing([&] { copy.Fill(grey); }));
    for (int32_t n = 0; n < copy.m_tileCount; ++n) {
        EXPECT_EQ(copy.m_tiles[n], nullptr) << n;
        EXPECT_EQ(copy.m_uniform[n].m_v, grey.m_v) << n;
    }
}

TEST(TiledImageShortMemory, MirrorOfManyTilesStillDoneWithoutSharesMemory)
{
    CThreadSetting threads(8);
    CImageTile32 painted(kManyTilesWidth, kManyTilesHeight);
    for (int32_t n = 0; n < painted.m_tileCount; n += 2)
        painted.FillRect((n % painted.m_tilesX) * 128 + 9, (n / painted.m_tilesX) * 128 + 3, 50, 90,
                         TPixel32{0xFF000000u | static_cast<uint32_t>(n * 4099)});
    for (const bool horizontal : {true, false}) {
        SCOPED_TRACE(horizontal);
        CImageTile32 image(painted);
        EXPECT_NO_THROW(RunWithFirstAllocationFailing([&] {
            if (horizontal)
                FlipTiledHorizontal(image, nullptr);
            else
                FlipTiledVertical(image, nullptr);
        }));
        for (int32_t y = 0; y < kManyTilesHeight; y += 3) {
            for (int32_t x = 0; x < kManyTilesWidth; x += 3) {
                const TPixel32 from = horizontal ? painted.GetPixel(kManyTilesWidth - 1 - x, y)
                                                 : painted.GetPixel(x, kManyTilesHeight - 1 - y);
                ASSERT_EQ(from.m_v, image.GetPixel(x, y).m_v) << x << "," << y;
            }
        }
    }
}

// Wherever the calling thread runs out of memory, in the mirror's tables
// or a tile it makes itself, the mirror either ends whole and says so or
// leaves every pixel as it was and answers false. One thread: Qt's thread
// pool is not made to survive an allocation failing inside it (a thread it
// starts half made crashes it), and the sharing out short of memory is the
// test above.
TEST(TiledImageShortMemory, AMirrorShortOfMemoryEndsWholeOrLeavesTheImageAsItWas)
{
    CThreadSetting threads(1);
    CImageTile32 painted(kManyTilesWidth, kManyTilesHeight);
    for (int32_t n = 0; n < painted.m_tileCount; ++n)
        painted.FillRect((n % painted.m_tilesX) * 128 + 9, (n / painted.m_tilesX) * 128 + 3, 50, 90,
                         TPixel32{0xFF000000u | static_cast<uint32_t>(n * 4099)});
    for (const bool horizontal : {true, false}) {
        int refused = 0;
        int done = 0;
        for (int left = 0; left < 160; ++left) {
            SCOPED_TRACE(testing::Message() << (horizontal ? "mirror" : "upside down") << ", " << left
                                            << " allocations left");
            CImageTile32 image(painted);
            bool flipped = false;
            t_allocationsLeft = left;
            EXPECT_NO_THROW(flipped = horizontal ? FlipTiledHorizontal(image, nullptr)
                                                 : FlipTiledVertical(image, nullptr));
            t_allocationsLeft = -1;
            (flipped ? done : refused) += 1;
            for (int32_t y = 0; y < kManyTilesHeight; y += 3) {
                for (int32_t x = 0; x < kManyTilesWidth; x += 3) {
                    const int32_t fx = flipped && horizontal ? kManyTilesWidth - 1 - x : x;
                    const int32_t fy = flipped && !horizontal ? kManyTilesHeight - 1 - y : y;
                    ASSERT_EQ(painted.GetPixel(fx, fy).m_v, image.GetPixel(x, y).m_v) << x << "," << y;
                }
            }
        }
        EXPECT_GT(refused, 0);
        EXPECT_GT(done, 0);
    }
}

} // namespace
} // namespace vask
