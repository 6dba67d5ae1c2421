#include "platform/crt_random.h"

#include <atomic>

namespace vask {

namespace {

// The classic linear congruential generator of the C runtimes:
// x = x * 214013 + 2531011 (mod 2^32), yielding bits 16..30 of x.
// The state is atomic only so that callers on several threads never race;
// one thread sees one deterministic sequence per seed.
std::atomic<uint32_t> g_state{1};

constexpr uint32_t NextState(uint32_t x)
{
    return x * 214013u + 2531011u;
}

} // namespace

void SeedCrtRandom(uint32_t seed)
{
    g_state.store(seed, std::memory_order_relaxed);
}

int NextCrtRandom()
{
    uint32_t x = g_state.load(std::memory_order_relaxed);
    while (!g_state.compare_exchange_weak(x, NextState(x), std::memory_order_relaxed)) {
    }
    return static_cast<int>((NextState(x) >> 16) & 0x7FFFu);
}

} // namespace vask
