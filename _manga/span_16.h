// Painters from 16-bit sources beyond the common lookups of paint_context.h:
// the anti-aliased span fill of 16-bit rows.
#pragma once

#include "paint_context.h"

#include <cstdint>

namespace vask {

// Mixes the context value into the real interval between x0 and x1 of a row
// of width values by Lerp16, at the context opacity with fractional coverage
// at both ends; the interval is clipped to the row.
void FillSpanAA16(const TPaintContext16& ctx, TPixel16* row, int32_t width, double x0, double x1);

} // namespace vask
