// Lookups of the span painters from 1-bit sources and of the 1-bit fill.
// Seam: no painters yet, so every lookup yields none and painting changes nothing.
#include "paint_context.h"

namespace vask {

TSpanFunc1To1 GetSpanFunc1To1(const TPaintContext1&) { return nullptr; }
TSpanFunc1To8 GetSpanFunc1To8(const TPaintContext8&) { return nullptr; }
TSpanFunc1To16 GetSpanFunc1To16(const TPaintContext16&) { return nullptr; }
TSpanFunc1To32 GetSpanFunc1To32(const TPaintContext32&) { return nullptr; }
TSpanFunc1To64 GetSpanFunc1To64(const TPaintContext64&) { return nullptr; }
TFillFunc1 GetFillFunc1(const TPaintContext1&) { return nullptr; }

} // namespace vask
