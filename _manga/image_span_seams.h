// Painters that the flat images call beside the span lookups of
// paint_context.h: the scaled 32-bit span of the stretching blit and the
// anti-aliased 8-bit run. Until the painters of their source formats take
// them over, image_span_seams.cpp gives them bodies that paint nothing.
#pragma once

#include "paint_context.h"

#include <cstdint>

namespace vask {

// Destination pixels dstX .. dstX + count - 1 take source pixel srcPos >> 16,
// srcPos advancing by step (16.16 fixed point); the caller keeps every
// source index inside the row. Ops 0, 4 and 28 paint, others nothing.
void PaintSpanScaled32To32(const TPaintContext32& ctx, const TPixel32* srcRow, TPixel32* dstRow, int32_t dstX,
                           int32_t count, int32_t srcPos, int32_t step);

// Paints the context's value over the real interval x0 .. x1 of a row of
// width pixels, with fractional coverage at both ends.
void FillSpanAA8(const TPaintContext8& ctx, TPixel8* row, int32_t width, double x0, double x1);

} // namespace vask
