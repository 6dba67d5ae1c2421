// Painting of 64-bit rows beyond the span painters of paint_context.h: an
// anti-aliased horizontal run of the context colour.
#pragma once

#include "paint_context.h"

#include <cstdint>

namespace vask {

// Mixes the context colour (at its 16-bit opacity) over the run x0..x1 of a
// 64-bit row of width pixels, with fractional weights at both ends; the ends
// may come in either order and are clipped to the row. Opaque pixels keep
// their alpha, the others are composited source-over. Nothing for a null row.
void FillSpanAA64(const TPaintContext64& ctx, TPixel64* row, int32_t width, double x0, double x1);

} // namespace vask
