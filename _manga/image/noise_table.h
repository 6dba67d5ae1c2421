// The process-wide 512 x 512 table of random bytes behind dithered dabs and
// noisy fills. It is built on first use from the engine's random generator,
// once, also when several threads ask for it at the same time, and refilled
// between strokes so that the noise changes from stroke to stroke.
#pragma once

#include <cstdint>

namespace vask {

// The byte at (x & 511, y & 511) of the table.
uint8_t GetNoise(int32_t x, int32_t y);

// Refills the table, row by row and x fastest, with the low bytes of
// successive random values (the first call builds it once instead). It
// rewrites what dab bands read: call it only while no stroke is drawn.
void BuildNoiseTable();

} // namespace vask
