// The process-wide 512 x 512 table of random bytes behind dithered dabs and
// noisy fills. It is built on first use from the engine's random generator,
// once, also when several threads ask for it at the same time.
#pragma once

#include <cstdint>

namespace vask {

// The byte at (x & 511, y & 511) of the table.
uint8_t GetNoise(int32_t x, int32_t y);

} // namespace vask
