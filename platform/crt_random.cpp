#include "platform/crt_random.h"

namespace vask {

namespace {

// The classic linear congruential generator of the C runtimes:
// x = x * 214013 + 2531011 (mod 2^32), yielding bits 16..30 of x.
// Each thread has its own state, as the C runtimes keep it: a render on one
// thread draws the same numbers for a seed whatever another thread does.
thread_local uint32_t t_state = 1;

} // namespace

void SeedCrtRandom(uint32_t seed)
{
    t_state = seed;
}

int NextCrtRandom()
{
    t_state = t_state * 214013u + 2531011u;
    return static_cast<int>((t_state >> 16) & 0x7FFFu);
}

uint32_t GetCrtRandomState()
{
    return t_state;
}

} // namespace vask
