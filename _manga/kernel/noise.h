// Noise: pseudo-random offsets added to the pixels of a tiled image inside
// the work rectangle and the selection of a filter context, one kernel per
// depth. Every call seeds the engine's generator with the process-wide noise
// seed (0 unless changed), so the same image, rectangle, selection and amount
// always give the same pixels.
//
// The amount is normally 0..1 (the dialog's strength / 255). Its amplitude k
// is trunc(amount x 255) for 8-bit channels and trunc(amount x 65535) for
// 16-bit ones, taken in extended precision; one offset is (r mod k) - k / 2
// for a draw r (0 when k <= 1). Pixels are visited row by row from the top,
// each row from the left, and the draws of a pixel happen whatever its
// selection value, so a pixel's noise depends on its place in the walk:
// - 32 and 64 bits: a pixel of alpha 0 draws nothing and stays as it is;
//   type 0 draws for red, green and blue in that order, type 1 once for all
//   three; any other type draws nothing and changes nothing.
// - 8 and 16 bits: one draw for every pixel.
// - 1 bit: one draw for every pixel; the bit flips when (r mod 256) < p, with
//   p = trunc(amount x 255) held at 1..128; it is written only where the
//   selection value is 128 or more.
// Partial selection values mix the noisy value with the source: 8-bit
// channels with the pixel rounding, 16-bit ones rounded to the nearest.
// A NaN amount changes nothing. The kernels always return true.
#pragma once

#include "_manga/kernel/filter_context.h"
#include "_manga/image/image_tile.h"

#include <cstdint>

namespace vask {

// Stores the seed every later noise call starts from.
void SetNoiseSeed(int32_t seed);

// Add noise to the image in place, through a copy of it.
bool FilterNoise64(const TFilterContext& ctx, CImageTile64& image, double amount, int32_t type);
bool FilterNoise32(const TFilterContext& ctx, CImageTile32& image, double amount, int32_t type);
bool FilterNoise16(const TFilterContext& ctx, CImageTile16& image, double amount);
bool FilterNoise8(const TFilterContext& ctx, CImageTile8& image, double amount);
bool FilterNoise1(const TFilterContext& ctx, CImageTile1& image, double amount);

// Read src, write the noisy pixels into dst (an image of the same size).
bool AddNoise64(const TFilterContext& ctx, const CImageTile64& src, CImageTile64& dst, double amount, int32_t type);
bool AddNoise32(const TFilterContext& ctx, const CImageTile32& src, CImageTile32& dst, double amount, int32_t type);
bool AddNoise16(const TFilterContext& ctx, const CImageTile16& src, CImageTile16& dst, double amount);
bool AddNoise8(const TFilterContext& ctx, const CImageTile8& src, CImageTile8& dst, double amount);
bool AddNoise1(const TFilterContext& ctx, const CImageTile1& src, CImageTile1& dst, double amount);

} // namespace vask
