#pragma once
// A clock for an edit context that a test moves by hand: put in with
// SetClock(CHandClock::Read), started with Set and moved on with Advance.
#include <cstdint>

namespace vask {

class CHandClock {
public:
    static void Set(int64_t ms) { s_nowMs = ms; }
    static void Advance(int64_t ms) { s_nowMs += ms; }
    static int64_t Read() { return s_nowMs; }

private:
    static inline int64_t s_nowMs = 0;
};

} // namespace vask
