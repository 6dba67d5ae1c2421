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

// A waiting block holds the next one of its size in its first bytes.
struct TFreeBlock {
    TFreeBlock* next;
};

// Constant-initialised and never destroyed, so that images freed during
// static destruction still find it; the blocks stay reachable from it.
struct TBlockPool {
    std::mutex mutex;
    TFreeBlock* heads[kPoolClasses];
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

// Counts bytes more as waiting when they fit under the bound.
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
    TFreeBlock* block;
    {
        std::lock_guard<std::mutex> lock(g_blockPool.mutex);
        block = g_blockPool.heads[k];
        if (block == nullptr)
            return nullptr;
        g_blockPool.heads[k] = block->next;
        g_blockPool.bytes -= bytes;
    }
    VASK_UNPOISON_BLOCK(block, bytes);
    block->next = nullptr;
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
    TFreeBlock* waiting = static_cast<TFreeBlock*>(block);
    // The link stays readable so the leak checker follows the chain.
    VASK_POISON_BLOCK(waiting + 1, bytes - sizeof(TFreeBlock));
    std::lock_guard<std::mutex> lock(g_blockPool.mutex);
    waiting->next = g_blockPool.heads[k];
    g_blockPool.heads[k] = waiting;
}

size_t GetPooledImageBytes()
{
    std::lock_guard<std::mutex> lock(g_blockPool.mutex);
    return g_blockPool.bytes;
}

} // namespace vask
