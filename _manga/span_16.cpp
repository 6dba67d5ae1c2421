// Lookups of the span painters from 16-bit sources and of the 16-bit fill.
// Seam: no painters yet, so every lookup yields none and painting changes nothing.
#include "paint_context.h"

namespace vask {

TSpanFunc16To1 GetSpanFunc16To1(const TPaintContext1&) { return nullptr; }
TSpanFunc16To8 GetSpanFunc16To8(const TPaintContext8&) { return nullptr; }
TSpanFunc16To16 GetSpanFunc16To16(const TPaintContext16&) { return nullptr; }
TSpanFunc16To32 GetSpanFunc16To32(const TPaintContext32&) { return nullptr; }
TSpanFunc16To64 GetSpanFunc16To64(const TPaintContext64&) { return nullptr; }
TFillFunc16 GetFillFunc16(const TPaintContext16&) { return nullptr; }

} // namespace vask
