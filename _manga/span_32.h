// Painters from 32-bit sources beyond the common lookups of paint_context.h:
// the scaled 32 -> 32 span of the stretching blit and the anti-aliased span
// fill.
#pragma once

#include "paint_context.h"

#include <cstdint>

namespace vask {

// Destination pixels dstX .. dstX + count - 1 take source pixel srcPos >> 16,
// srcPos advancing by step per pixel (16.16 fixed point, 64-bit so that rows
// wider than 32767 pixels step without overflow). The source row is indexed
// without bounds checks: the caller clips. Only ops 0 (copy), 4 (protect
// normal) and 28 (normal) paint; every other op and null rows paint nothing.
void PaintSpanScaled32To32(const TPaintContext32& ctx, const TPixel32* srcRow, TPixel32* dstRow, int32_t dstX,
                           int32_t count, int64_t srcPos, int64_t step);

// Paints the context colour over the real interval between x0 and x1 of a row
// of width pixels, source-over at the context opacity, with fractional
// coverage at both ends.
void FillSpanAA32(const TPaintContext32& ctx, TPixel32* row, int32_t width, double x0, double x1);

} // namespace vask
