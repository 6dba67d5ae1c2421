// Lookups of the span painters from 8-bit sources and of the 8-bit fill.
// Seam: no painters yet, so every lookup yields none and painting changes nothing.
#include "paint_context.h"

namespace vask {

TSpanFunc8To1 GetSpanFunc8To1(const TPaintContext1&) { return nullptr; }
TSpanFunc8To8 GetSpanFunc8To8(const TPaintContext8&) { return nullptr; }
TSpanFunc8To16 GetSpanFunc8To16(const TPaintContext16&) { return nullptr; }
TSpanFunc8To32 GetSpanFunc8To32(const TPaintContext32&) { return nullptr; }
TSpanFunc8To64 GetSpanFunc8To64(const TPaintContext64&) { return nullptr; }
TFillFunc8 GetFillFunc8(const TPaintContext8&) { return nullptr; }

} // namespace vask
