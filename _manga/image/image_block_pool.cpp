#include "_manga/image/image_block_pool.h"

#include <malloc.h>

#include <cstdint>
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
// waiting blocks of a size are a ring of addresses in the table, oldest at
// the bottom: a block is taken from the top, the last released, and is not
// read, so taking it costs no wait for its memory. Each slot keeps when its
// block came in, so that a full pool makes room by freeing the oldest block
// of any size: the blocks kept are those most likely still in the caches
// and of the sizes in use now. Each slot also keeps whether its block was
// cleared on the way in.
struct TBlockPool {
    std::mutex mutex;
    void* slots[kPoolSlots];
    uint64_t arrivals[kPoolSlots];
    bool cleared[kPoolSlots];
    size_t bottoms[kPoolClasses];
    size_t counts[kPoolClasses];
    size_t bytes;
    uint64_t released;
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

// The table slot of the block n places above the bottom of class k's ring.
size_t RingSlot(int k, size_t n)
{
    return ClassStart(k) + (g_blockPool.bottoms[k] + n) % ClassCapacity(k);
}

// The class whose bottom block came in first, or -1 when none waits; the
// caller holds the lock.
int OldestClass()
{
    int oldest = -1;
    for (int k = 0; k < kPoolClasses; ++k) {
        if (g_blockPool.counts[k] != 0 &&
            (oldest < 0 || g_blockPool.arrivals[RingSlot(k, 0)] < g_blockPool.arrivals[RingSlot(oldest, 0)]))
            oldest = k;
    }
    return oldest;
}

// Takes the oldest waiting block out of the pool and gives its size; the
// caller holds the lock and frees the block.
void* TakeOldestBlock(size_t& bytes)
{
    const int k = OldestClass();
    void* block = g_blockPool.slots[RingSlot(k, 0)];
    g_blockPool.bottoms[k] = (g_blockPool.bottoms[k] + 1) % ClassCapacity(k);
    --g_blockPool.counts[k];
    bytes = kSmallestPooled << k;
    g_blockPool.bytes -= bytes;
    return block;
}

// Whether a block of bytes bytes released now finds room without pushing
// older blocks out. Only a hint: other threads may change the pool before
// the block goes in.
bool HasRoomFor(size_t bytes)
{
    std::lock_guard<std::mutex> lock(g_blockPool.mutex);
    return g_blockPool.bytes + bytes <= kImageBlockPoolBytes;
}

} // namespace

void* TakePooledImageBlock(size_t bytes, bool zeroed)
{
    const int k = PoolClass(bytes);
    if (k < 0)
        return nullptr;
    void* block;
    bool cleared;
    {
        std::lock_guard<std::mutex> lock(g_blockPool.mutex);
        size_t& count = g_blockPool.counts[k];
        if (count == 0)
            return nullptr;
        --count;
        const size_t slot = RingSlot(k, count);
        block = g_blockPool.slots[slot];
        cleared = g_blockPool.cleared[slot];
        g_blockPool.bytes -= bytes;
    }
    VASK_UNPOISON_BLOCK(block, bytes);
    if (zeroed && !cleared)
        std::memset(block, 0, bytes);
    return block;
}

void ReleaseImageBlock(void* block, size_t bytes)
{
    if (block == nullptr)
        return;
    // The size check guards against a geometry changed behind the block's back.
    const int k = PoolClass(bytes);
    if (k < 0 || malloc_usable_size(block) < bytes) {
        std::free(block);
        return;
    }
    // Cleared outside the lock, and only when it goes into room: a block
    // that pushes older ones out is part of a run of releases (a document or
    // a layer's tiles let go) whose earlier blocks the later ones push out in
    // turn, so clearing them would be work thrown away; such a block is
    // cleared when it is taken for zeroed memory.
    const bool cleared = HasRoomFor(bytes);
    if (cleared)
        std::memset(block, 0, bytes);
    VASK_POISON_BLOCK(block, bytes);
    // The largest block leaves room for at most this many of the smallest.
    constexpr int kMostOldFreed = 1 << (kPoolClasses - 1);
    void* oldBlocks[kMostOldFreed];
    size_t oldSizes[kMostOldFreed];
    int oldCount = 0;
    {
        std::lock_guard<std::mutex> lock(g_blockPool.mutex);
        while (g_blockPool.bytes + bytes > kImageBlockPoolBytes) {
            oldBlocks[oldCount] = TakeOldestBlock(oldSizes[oldCount]);
            ++oldCount;
        }
        const size_t slot = RingSlot(k, g_blockPool.counts[k]++);
        g_blockPool.slots[slot] = block;
        g_blockPool.arrivals[slot] = ++g_blockPool.released;
        g_blockPool.cleared[slot] = cleared;
        g_blockPool.bytes += bytes;
    }
    for (int i = 0; i < oldCount; ++i) {
        VASK_UNPOISON_BLOCK(oldBlocks[i], oldSizes[i]);
        std::free(oldBlocks[i]);
    }
}

size_t GetPooledImageBytes()
{
    std::lock_guard<std::mutex> lock(g_blockPool.mutex);
    return g_blockPool.bytes;
}

} // namespace vask
