// Painting of 8-bit rows beyond the span painters of paint_context.h: an
// anti-aliased horizontal run of the context value, and a horizontally
// scaled 8-bit coverage span into a 32-bit row.
#pragma once

#include "paint_context.h"

#include <cstdint>

namespace vask {

// Mixes the context value (at its opacity) over the run x0..x1 of an 8-bit
// row of width pixels, with fractional weights at both ends; the ends may
// come in either order and are clipped to the row. Nothing for a null row.
void FillSpanAA8(const TPaintContext8& ctx, TPixel8* row, int32_t width, double x0, double x1);

// Paints count 32-bit pixels from dstRow + dstX, pixel j with the coverage
// byte srcRow[(position + j * step) >> 16] (16.16 fixed point): op 0 writes
// the colour with the byte as alpha, op 4 blends it keeping the alpha, op 28
// blends it source-over; other ops paint nothing, nor does a null row.
void PaintScaledSpan8To32(const TPaintContext32& ctx, const TPixel8* srcRow, TPixel32* dstRow, int32_t dstX,
    int32_t count, int32_t position, int32_t step);

} // namespace vask
