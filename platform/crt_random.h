// The pseudo-random generator that the engine's SRand/Rand use, one per thread,
// with the 0..32767 range the engine expects whatever the C library offers.
#pragma once

#include <cstdint>

namespace vask {

constexpr int kCrtRandomMax = 32767;

// Restarts the sequence; before any call the generator behaves as if seeded with 1.
void SeedCrtRandom(uint32_t seed);

// Next value of the sequence, 0..kCrtRandomMax.
int NextCrtRandom();

// The seed that goes on with the sequence from where it stands now.
uint32_t GetCrtRandomState();

} // namespace vask
