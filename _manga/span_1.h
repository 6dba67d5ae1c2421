// Painters from 1-bit masks beyond the common lookups of paint_context.h:
// the anti-aliased run fill of 1-bit rows.
#pragma once

#include "paint_context.h"

#include <cstdint>

namespace vask {

// Copies the colour bit (bit 0 of the context colour) into
// trunc(max(x0, x1) - min(x0, x1) + 1) bits from bit trunc(min(x0, x1)),
// whatever the op. The run is clipped to bits 0 .. width - 1 of the row.
void FillSpanAA1(const TPaintContext1& ctx, uint8_t* row, int32_t width, double x0, double x1);

} // namespace vask
