// The bicubic sample of an opaque 32-bit 4 x 4 window in double lanes, one
// lane a channel, for SSE2 and AVX2 (chosen at run time). Each lane runs the
// double-precision sum of sampler_cubic_sum.h operation for operation (no
// fused multiply-add), so a window whose every sum lies clear of an integer
// gives the bytes of the scalar kernel; the others are left to it.
#pragma once

#include "_manga/pixel/pixel.h"
#include "_manga/resample/sampler_cubic_sum.h"

namespace vask {

// rows[r] points at the window's four pixels of row r; kx weighs the
// columns, ky the rows. False, writing nothing, when a pixel is not opaque
// or a sum lies within kCubicFastMargin of an integer.
typedef bool (*TCubicOpaqueWindow)(const TPixel32* const rows[4], const TCubicWeights& kx, const TCubicWeights& ky,
                                   TPixel32* out);

// Null where the instruction set is missing.
TCubicOpaqueWindow GetCubicOpaqueWindowSse2();
TCubicOpaqueWindow GetCubicOpaqueWindowAvx2();

} // namespace vask
