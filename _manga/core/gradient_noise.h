// Smooth gradient noise in three dimensions (quintic fade, twelve gradient
// directions), optionally repeating with a period, and its fractal sum.
#pragma once

#include <cstdint>

namespace vask {

// The default permutation: 256 entries stored twice in a row (512 values).
const int32_t* GetPerlinTable();

// The gradient picked by hash & 15, dotted with (x, y, z).
double PerlinGrad(int hash, double x, double y, double z);

// Noise in about 0..1 at a point with non-negative coordinates; exactly 0.5 at
// lattice points. With repeat > 0 the noise repeats every repeat units along
// each axis. table is a 512-entry permutation of the same form as
// GetPerlinTable (values 0..255, the second half equal to the first), or null
// for the default.
double PerlinNoise(double x, double y, double z, int repeat, const int32_t* table);

// The weighted mean of `octaves` noise layers, each at twice the frequency of
// the one before and persistence times its weight. Fewer than one octave is
// taken as one.
double PerlinOctaves(double x, double y, double z, int octaves, double persistence, int repeat,
                     const int32_t* table);

} // namespace vask
