// Lookups of the span painters from 32-bit sources and of the 32-bit fill.
// Seam: no painters yet, so every lookup yields none and painting changes nothing.
#include "paint_context.h"

namespace vask {

TSpanFunc32To1 GetSpanFunc32To1(const TPaintContext1&) { return nullptr; }
TSpanFunc32To8 GetSpanFunc32To8(const TPaintContext8&) { return nullptr; }
TSpanFunc32To16 GetSpanFunc32To16(const TPaintContext16&) { return nullptr; }
TSpanFunc32To32 GetSpanFunc32To32(const TPaintContext32&) { return nullptr; }
TSpanFunc32To64 GetSpanFunc32To64(const TPaintContext64&) { return nullptr; }
TFillFunc32 GetFillFunc32(const TPaintContext32&) { return nullptr; }

} // namespace vask
