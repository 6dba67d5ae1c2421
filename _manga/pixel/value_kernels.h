// Small per-pixel functions beside the blend kernels: mixing kernels of
// single-channel values, the maximum kernel of 64-bit pixels, a keep-alpha
// blend of a 64-bit pixel into a 32-bit one, 2x2 block averages for image
// halving, alpha-weighted two-pixel averages and colour tests.
#pragma once

#include "_manga/pixel/pixel.h"

#include <cstdint>

namespace vask {

// Value kernels: the destination d is changed in place by source s at weight w.
void Lerp8(TPixel8& d, TPixel8 s, uint32_t w);        // d = Div255(s w + d (255 - w))
void AddScaled8(TPixel8& d, TPixel8 s, uint32_t w);   // d = min(d + Div255(s w), 255)
void SubScaled8(TPixel8& d, TPixel8 s, uint32_t w);   // d = max(d - Div255(s w), 0)
void Lerp16(TPixel16& d, TPixel16 s, uint32_t w);     // ((65535 - w) d + w s) >> 16; w 0 and 65535 exact
void LerpMax16(TPixel16& d, TPixel16 s, uint32_t w);  // the 16-bit lerp, kept only when it raises d

// Maximum paint of a 64-bit source at opacity o (0..65535).
void BlendMax64(TPixel64& d, TPixel64 s, uint32_t o);

// Normal blend of a 64-bit source into a 32-bit destination at opacity o
// (0..255); the destination alpha stays.
void BlendNormalProtect64To32(TPixel32& d, TPixel64 s, uint32_t o);

// 2x2 block averages: p points at the top-left element, stride is the row
// stride in elements.
TPixel8 Average2x2Value8(const TPixel8* p, int32_t stride);
TPixel16 Average2x2Value16(const TPixel16* p, int32_t stride);
TPixel32 Average2x2Pixel32(const TPixel32* p, int32_t stride);   // alpha-weighted
TPixel64 Average2x2Pixel64(const TPixel64* p, int32_t stride);   // alpha-weighted, quarter weights
TPixel32 Average2x2Pixel32Opaque(const TPixel32* p, int32_t stride); // plain colour mean, opaque
TPixel64 Average2x2Pixel64Opaque(const TPixel64* p, int32_t stride);
// Alpha-weighted, mixed in linear light through the caller's gamma tables.
TPixel32 Average2x2Pixel32Gamma(const TPixel32* p, int32_t stride, const uint8_t* forward, const uint8_t* inverse);
TPixel64 Average2x2Pixel64Gamma(const TPixel64* p, int32_t stride, const uint32_t* forward, const int32_t* inverse);

// Alpha-weighted average of two pixels; alpha (a + b) >> 1.
TPixel32 AveragePixels32(TPixel32 p, TPixel32 q);
TPixel64 AveragePixels64(TPixel64 p, TPixel64 q);

// Colour tests of B, G, R; alpha ignored.
bool IsBlack32(TPixel32 p);
bool IsWhite32(TPixel32 p);
bool IsBlackOrWhite32(TPixel32 p);
// True when every pixel has R = G = B (also for count <= 0).
bool IsGreyRow32(const TPixel32* pixels, int32_t count);

} // namespace vask
