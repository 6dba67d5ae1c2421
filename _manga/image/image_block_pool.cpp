#include "_manga/image/image_block_pool.h"

#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define VASK_POISON_BLOCK(block, bytes) ASAN_POISON_MEMORY_REGION(block, bytes)
#define VASK_UNPOISON_BLOCK(block, bytes) ASAN_UNPOISON_MEMORY_REGION(block, bytes)
#else
#define VASK_POISON_BLOCK(block, bytes) ((void)(block), (void)(bytes))
#define VASK_UNPOISON_BLOCK(block, bytes) ((void)(block), (void)(bytes))
#endif

namespace vask {

namespace {

constexpr size_t kSmallestPooled = size_t(16) << 10;
constexpr int kPoolClasses = 4; // 16, 32, 64 and 128 KiB

static_assert(kImageBlockPoolBytes % (kSmallestPooled << (kPoolClasses - 1)) == 0,
              "every size class holds a whole number of blocks under the bound");

// The most blocks of size class k that fit under the bound.
constexpr size_t ClassCapacity(int k)
{
    return kImageBlockPoolBytes / kSmallestPooled >> k;
}

// Where the slots of size class k start in the one table of them all: the
// capacities halve from one class to the next, so the classes before k hold
// twice the difference between the first capacity and k's.
constexpr size_t ClassStart(int k)
{
    return 2 * (ClassCapacity(0) - ClassCapacity(k));
}

constexpr size_t kPoolSlots = ClassStart(kPoolClasses);

// Constant-initialised and never destroyed, so that images freed during
// static destruction still find it; the blocks stay reachable from it. The
// waiting blocks of a size are a stack of addresses in the table, the last
// released on top: a block taken is not read, so taking it costs no wait
// for its memory.
struct TBlockPool {
    std::mutex mutex;
    void* slots[kPoolSlots];
    size_t counts[kPoolClasses];
    size_t bytes;
};

TBlockPool g_blockPool{};

// The size class of a block of bytes bytes, or -1 for a size never pooled.
int PoolClass(size_t bytes)
{
    for (int k = 0; k < kPoolClasses; ++k) {
        if (bytes == kSmallestPooled << k)
            return k;
    }
    return -1;
}

// Counts bytes more as waiting when they fit under the bound. The bound
// keeps every class within its slots: the bytes counted cover the blocks
// on the stacks and those about to be pushed.
bool ReservePoolRoom(size_t bytes)
{
    std::lock_guard<std::mutex> lock(g_blockPool.mutex);
    if (g_blockPool.bytes + bytes > kImageBlockPoolBytes)
        return false;
    g_blockPool.bytes += bytes;
    return true;
}

} // namespace

void* TakePooledImageBlock(size_t bytes)
{
    const int k = PoolClass(bytes);
    if (k < 0)
        return nullptr;
    void* block;
    {
        std::lock_guard<std::mutex> lock(g_blockPool.mutex);
        size_t& count = g_blockPool.counts[k];
        if (count == 0)
            return nullptr;
        --count;
        block = g_blockPool.slots[ClassStart(k) + count];
        g_blockPool.bytes -= bytes;
    }
    VASK_UNPOISON_BLOCK(block, bytes);
    return block;
}

void ReleaseImageBlock(void* block, size_t bytes)
{
    if (block == nullptr)
        return;
    // The size check guards against a geometry changed behind the block's back.
    const int k = PoolClass(bytes);
    if (k < 0 || malloc_usable_size(block) < bytes || !ReservePoolRoom(bytes)) {
        std::free(block);
        return;
    }
    // Cleared outside the lock: the room is already counted, so the pool stays bounded.
    std::memset(block, 0, bytes);
    VASK_POISON_BLOCK(block, bytes);
    std::lock_guard<std::mutex> lock(g_blockPool.mutex);
    g_blockPool.slots[ClassStart(k) + g_blockPool.counts[k]++] = block;
}

size_t GetPooledImageBytes()
{
    std::lock_guard<std::mutex> lock(g_blockPool.mutex);
    return g_blockPool.bytes;
}

} // namespace vask
