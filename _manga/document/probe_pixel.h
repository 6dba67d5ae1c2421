// Single-pixel helpers of the colour probe, the compositor and the
// exporters: one 32-bit pixel blended by a layer blend mode, and colours
// reduced to black or white by their luminance.
#pragma once

#include "_manga/pixel/pixel.h"

#include <cstdint>

namespace vask {

// Blends src onto dst with the kernel of blend mode 1..24 at opacity
// 0..255 (alpha composited source-over); other modes change nothing.
void BlendPixel32(int32_t mode, uint32_t& dst, uint32_t src, int32_t opacity);
// Opaque black for a luminance below 128, else opaque white.
uint32_t ToBlackOrWhite32(uint32_t colour);
// Opaque black for a 16-bit luminance below 0x8000, else every channel 0xFFFF.
TPixel64 ToBlackOrWhite64(TPixel64 pixel);

} // namespace vask
