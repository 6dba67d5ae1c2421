// test-labels: threads
#include "_manga/image/image_block_pool.h"

#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace vask {
namespace {

const size_t kTile32Bytes = size_t(128) * 128 * 4;

void* FailEveryBlock(size_t)
{
    return nullptr;
}

void* StaleBlock(size_t size)
{
    void* block = std::malloc(size);
    if (block != nullptr)
        std::memset(block, 0xA5, size);
    return block;
}

TEST(ImageBlockPoolTest, TileSizedBlocksWaitForTheNextTileOfTheirSize)
{
    ReleaseImageBlock(std::malloc(kTile32Bytes), kTile32Bytes);
    const size_t waiting = GetPooledImageBytes();
    ASSERT_GE(waiting, kTile32Bytes);
    EXPECT_EQ(nullptr, TakePooledImageBlock(kTile32Bytes * 3, false));
    void* block = TakePooledImageBlock(kTile32Bytes, false);
    ASSERT_NE(nullptr, block);
    EXPECT_EQ(waiting - kTile32Bytes, GetPooledImageBytes());
    static_cast<uint8_t*>(block)[kTile32Bytes - 1] = 1;
    std::free(block);
}

// Every pooled size: a block released full of old pixels is taken back for
// zeroed memory with every byte 0; a replaced allocator's blocks are
// cleared when asked for zeroed memory.
TEST(ImageBlockPoolTest, BlocksComeBackCleared)
{
    for (size_t bytes : {size_t(16) << 10, size_t(32) << 10, size_t(64) << 10, size_t(128) << 10}) {
        void* stale = std::malloc(bytes);
        ASSERT_NE(nullptr, stale);
        std::memset(stale, 0xA5, bytes);
        ReleaseImageBlock(stale, bytes);
        const uint8_t* block = static_cast<const uint8_t*>(TakePooledImageBlock(bytes, true));
        ASSERT_NE(nullptr, block) << bytes;
        size_t nonZero = 0;
        for (size_t i = 0; i < bytes; ++i)
            nonZero += block[i] != 0;
        EXPECT_EQ(0u, nonZero) << bytes;
        std::free(const_cast<uint8_t*>(block));
    }
    SetImageAllocator(StaleBlock);
    const uint8_t* block = static_cast<const uint8_t*>(ImageMallocZeroed(3000));
    SetImageAllocator(nullptr);
    ASSERT_NE(nullptr, block);
    EXPECT_EQ(std::vector<uint8_t>(3000, 0), std::vector<uint8_t>(block, block + 3000));
    std::free(const_cast<uint8_t*>(block));
}

// A run of releases twice the bound, as when a document is closed: the
// blocks that push older ones out go in with their old pixels, and the new
// tiles of value 0 that take them, and zeroed memory, still show none of
// those pixels.
TEST(ImageBlockPoolTest, BlocksReleasedIntoAFullPoolAreClearedWhenTakenForZeroedMemory)
{
    const size_t run = kImageBlockPoolBytes / kTile32Bytes * 2;
    for (size_t i = 0; i < run; ++i)
        ReleaseImageBlock(StaleBlock(kTile32Bytes), kTile32Bytes);
    const uint8_t* last = static_cast<const uint8_t*>(TakePooledImageBlock(kTile32Bytes, false));
    ASSERT_NE(nullptr, last);
    EXPECT_EQ(0xA5, last[0]);
    EXPECT_EQ(0xA5, last[kTile32Bytes - 1]);
    std::free(const_cast<uint8_t*>(last));

    // 64 tiles, each made by one pixel written into it.
    CImageTile32 image(1024, 1024);
    for (int32_t n = 0; n < 64; ++n)
        image.SetPixel(n % 8 * 128 + 7, n / 8 * 128 + 9, TPixel32{0xFF102030u});
    int32_t nonZero = 0;
    for (int32_t y = 0; y < image.m_height; ++y) {
        for (int32_t x = 0; x < image.m_width; ++x)
            nonZero += image.GetPixel(x, y).m_v != 0;
    }
    EXPECT_EQ(64, nonZero);
    const uint8_t* zeroed = static_cast<const uint8_t*>(ImageMallocZeroed(kTile32Bytes));
    ASSERT_NE(nullptr, zeroed);
    EXPECT_EQ(std::vector<uint8_t>(kTile32Bytes, 0), std::vector<uint8_t>(zeroed, zeroed + kTile32Bytes));
    std::free(const_cast<uint8_t*>(zeroed));
}

// Blocks of the four sizes released in turn: each size gives back its own
// blocks, the last released first (the one most likely still in the
// caches), and then nothing.
TEST(ImageBlockPoolTest, EachSizeGivesBackItsOwnBlocksLastReleasedFirst)
{
    const size_t sizes[] = {size_t(16) << 10, size_t(32) << 10, size_t(64) << 10, size_t(128) << 10};
    for (size_t bytes : sizes) {
        while (void* waiting = TakePooledImageBlock(bytes, false))
            std::free(waiting);
    }
    const int kRounds = 5;
    std::vector<void*> released[4];
    for (int round = 0; round < kRounds; ++round) {
        for (int k = 0; k < 4; ++k) {
            void* block = std::malloc(sizes[k]);
            ASSERT_NE(nullptr, block);
            released[k].push_back(block);
            ReleaseImageBlock(block, sizes[k]);
        }
    }
    for (int k = 3; k >= 0; --k) {
        for (int round = kRounds - 1; round >= 0; --round) {
            void* block = TakePooledImageBlock(sizes[k], false);
            EXPECT_EQ(released[k][round], block) << sizes[k] << " round " << round;
            std::free(block);
        }
        EXPECT_EQ(nullptr, TakePooledImageBlock(sizes[k], false)) << sizes[k];
    }
}

TEST(ImageBlockPoolTest, OtherSizesGoBackToTheHeap)
{
    const size_t waiting = GetPooledImageBytes();
    for (size_t bytes : {size_t(1000), size_t(2048), kTile32Bytes + 16, size_t(256) << 10})
        ReleaseImageBlock(std::malloc(bytes), bytes);
    ReleaseImageBlock(nullptr, kTile32Bytes);
    EXPECT_EQ(waiting, GetPooledImageBytes());
}

TEST(ImageBlockPoolTest, BlocksBeyondTheBoundAreFreed)
{
    const size_t count = kImageBlockPoolBytes / kTile32Bytes + 8;
    for (size_t i = 0; i < count; ++i)
        ReleaseImageBlock(std::malloc(kTile32Bytes), kTile32Bytes);
    EXPECT_LE(GetPooledImageBytes(), kImageBlockPoolBytes);
    EXPECT_GT(GetPooledImageBytes(), kImageBlockPoolBytes - kTile32Bytes);
}

// A full pool takes every block released into it and frees the oldest
// waiting blocks, whatever their size, to make room: a size that was in
// use long ago gives way to the one in use now.
TEST(ImageBlockPoolTest, AFullPoolFreesItsOldestBlocksOfAnySize)
{
    const size_t small = size_t(16) << 10;
    const size_t large = size_t(128) << 10;
    for (size_t bytes : {small, size_t(32) << 10, size_t(64) << 10, large}) {
        while (void* waiting = TakePooledImageBlock(bytes, false))
            std::free(waiting);
    }
    auto release = [](size_t bytes) {
        void* block = std::malloc(bytes);
        ReleaseImageBlock(block, bytes);
        return block;
    };
    release(large);
    std::vector<void*> smalls;
    const size_t fill = kImageBlockPoolBytes / small;
    for (size_t i = 0; i < fill; ++i)
        smalls.push_back(release(small));
    // The oldest, the large block, made room for the last eight small ones.
    EXPECT_EQ(kImageBlockPoolBytes, GetPooledImageBytes());
    EXPECT_EQ(nullptr, TakePooledImageBlock(large, false));
    void* newLarge = release(large);
    // Then the eight oldest small blocks made room for a large one, and the
    // oldest after them for each small one released after it.
    for (int i = 0; i < 3; ++i)
        smalls.push_back(release(small));
    EXPECT_EQ(kImageBlockPoolBytes, GetPooledImageBytes());
    EXPECT_EQ(newLarge, TakePooledImageBlock(large, false));
    std::free(newLarge);
    size_t kept = 0;
    for (size_t i = smalls.size(); i-- > 11;) {
        void* block = TakePooledImageBlock(small, false);
        kept += block == smalls[i];
        std::free(block);
    }
    EXPECT_EQ(smalls.size() - 11, kept);
    EXPECT_EQ(nullptr, TakePooledImageBlock(small, false));
    EXPECT_EQ(0u, GetPooledImageBytes());
}

TEST(ImageBlockPoolTest, AReplacedAllocatorIsAskedEvenWhenBlocksWait)
{
    ReleaseImageBlock(std::malloc(kTile32Bytes), kTile32Bytes);
    SetImageAllocator(FailEveryBlock);
    void* block = ImageMalloc(kTile32Bytes);
    SetImageAllocator(nullptr);
    EXPECT_EQ(nullptr, block);
    std::free(block);
}

// Tiles created, painted, checked and dropped on several threads at once:
// no pooled block is handed to two tiles, and the pool stays bounded.
TEST(ImageBlockPoolTest, TilesOnManyThreadsGetBlocksOfTheirOwn)
{
    const int kThreads = 6;
    std::vector<int> failures(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &failures] {
            for (int round = 0; round < 20; ++round) {
                // A rim of every tile stays 0, so that each tile is created and painted.
                CImageTile32 image(512, 512);
                CImageTile64 wide(256, 256);
                for (int32_t n = 0; n < 16; ++n) {
                    const uint32_t colour = 0xFF000000u | uint32_t(t) << 16 | uint32_t(round) << 8 | uint32_t(n);
                    image.FillRect(n % 4 * 128 + 1, n / 4 * 128 + 1, 126, 126, TPixel32{colour});
                }
                for (int32_t n = 0; n < 4; ++n)
                    wide.FillRect(n % 2 * 128 + 1, n / 2 * 128 + 1, 126, 126,
                                  TPixel64{uint16_t(t), uint16_t(round), uint16_t(n), 65535});
                for (int32_t n = 0; n < 16; ++n) {
                    const uint32_t colour = 0xFF000000u | uint32_t(t) << 16 | uint32_t(round) << 8 | uint32_t(n);
                    failures[t] += image.GetPixel(n % 4 * 128 + 64, n / 4 * 128 + 70).m_v != colour;
                    failures[t] += image.GetPixel(n % 4 * 128, n / 4 * 128 + 70).m_v != 0;
                }
                for (int32_t n = 0; n < 4; ++n) {
                    const TPixel64 p = wide.GetPixel(n % 2 * 128 + 100, n / 2 * 128 + 3);
                    failures[t] += p.m_b != uint16_t(t) || p.m_g != uint16_t(round) || p.m_r != uint16_t(n);
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(0, failures[t]) << "thread " << t;
    EXPECT_LE(GetPooledImageBytes(), kImageBlockPoolBytes);
}

} // namespace
} // namespace vask
