// Lookups of the span painters from 64-bit sources and of the 64-bit fill.
// Seam: no painters yet, so every lookup yields none and painting changes nothing.
#include "paint_context.h"

namespace vask {

TSpanFunc64To8 GetSpanFunc64To8(const TPaintContext8&) { return nullptr; }
TSpanFunc64To16 GetSpanFunc64To16(const TPaintContext16&) { return nullptr; }
TSpanFunc64To32 GetSpanFunc64To32(const TPaintContext32&) { return nullptr; }
TSpanFunc64To64 GetSpanFunc64To64(const TPaintContext64&) { return nullptr; }
TFillFunc64 GetFillFunc64(const TPaintContext64&) { return nullptr; }

} // namespace vask
