// Softens the staircase edges of a two-valued fill mask (0 outside, 255
// inside): the runs of outside pixels along a step of the inside region get
// rising, peaked, falling or dipped coverage ramps by the shape of the edge
// beside them. Ramps are gathered in a work image from the mask as it was on
// entry and merged into it at the end, so only pixels that were 0 change.
#pragma once

#include "_manga/core/rect.h"
#include "_manga/image/image_fwd.h"

#include <cstdint>

namespace vask {

// Ramp kinds: 0 rising, 1 peak, 2 falling, 3 dip.
enum TRampKind { RAMP_RISING = 0, RAMP_PEAK = 1, RAMP_FALLING = 2, RAMP_DIP = 3 };

// Examines the pixels of rect (ramps may run past its right and bottom
// sides up to the image border); optimises the mask first. Returns true.
bool AntiAliasMask(CImageTile8& mask, const TRect& rect);

// The row and column passes: ramps for the outside pixels of rect's rows
// (columns) written into work; the mask is only read.
void AntiAliasRows(const CImageTile8& mask, CImageTile8& work, const TRect& rect);
void AntiAliasColumns(const CImageTile8& mask, CImageTile8& work, const TRect& rect);

// The coverage of position j (0 .. n - 1) of a ramp of length n.
uint8_t GetRampAlpha(int32_t kind, int32_t j, int32_t n);
// A ramp of n pixels from (x, y) along the row (column), blended over work
// as value 255 at the ramp's coverage; x (y) advances by n.
void WriteRampRow(CImageTile8& work, int32_t kind, int32_t& x, int32_t y, int32_t n);
void WriteRampColumn(CImageTile8& work, int32_t kind, int32_t x, int32_t& y, int32_t n);

} // namespace vask
