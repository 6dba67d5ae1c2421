// Placeholder lookups of the span and fill painters: every lookup yields no
// painter, so CallSpanFunc*, PaintSpan*, PaintPixel* and FillSpan* change
// nothing. The per-source-format painter tables replace this file.
#include "paint_context.h"

namespace vask {

// Each function ignores its context and returns a null function pointer, so the answer is the same
// for every paint operation, and code that uses a result directly has to test it before calling
// through it.
TSpanFunc1To1 GetSpanFunc1To1(const TPaintContext1&) { return nullptr; }
TSpanFunc1To8 GetSpanFunc1To8(const TPaintContext8&) { return nullptr; }
TSpanFunc1To16 GetSpanFunc1To16(const TPaintContext16&) { return nullptr; }
TSpanFunc1To32 GetSpanFunc1To32(const TPaintContext32&) { return nullptr; }
TSpanFunc1To64 GetSpanFunc1To64(const TPaintContext64&) { return nullptr; }
// The context type follows the destination depth, not the source: this lookup takes TPaintContext1
// just as the 1-bit to 1-bit one does.
TSpanFunc8To1 GetSpanFunc8To1(const TPaintContext1&) { return nullptr; }
TSpanFunc8To8 GetSpanFunc8To8(const TPaintContext8&) { return nullptr; }
TSpanFunc8To16 GetSpanFunc8To16(const TPaintContext16&) { return nullptr; }
TSpanFunc8To32 GetSpanFunc8To32(const TPaintContext32&) { return nullptr; }
TSpanFunc8To64 GetSpanFunc8To64(const TPaintContext64&) { return nullptr; }
TSpanFunc16To1 GetSpanFunc16To1(const TPaintContext1&) { return nullptr; }
TSpanFunc16To8 GetSpanFunc16To8(const TPaintContext8&) { return nullptr; }
TSpanFunc16To16 GetSpanFunc16To16(const TPaintContext16&) { return nullptr; }
TSpanFunc16To32 GetSpanFunc16To32(const TPaintContext32&) { return nullptr; }
TSpanFunc16To64 GetSpanFunc16To64(const TPaintContext64&) { return nullptr; }
TSpanFunc32To1 GetSpanFunc32To1(const TPaintContext1&) { return nullptr; }
TSpanFunc32To8 GetSpanFunc32To8(const TPaintContext8&) { return nullptr; }
TSpanFunc32To16 GetSpanFunc32To16(const TPaintContext16&) { return nullptr; }
TSpanFunc32To32 GetSpanFunc32To32(const TPaintContext32&) { return nullptr; }
TSpanFunc32To64 GetSpanFunc32To64(const TPaintContext64&) { return nullptr; }
// For 64-bit sources the destinations here start at 8 bits, while the other source depths start at
// 1 bit.
TSpanFunc64To8 GetSpanFunc64To8(const TPaintContext8&) { return nullptr; }
TSpanFunc64To16 GetSpanFunc64To16(const TPaintContext16&) { return nullptr; }
TSpanFunc64To32 GetSpanFunc64To32(const TPaintContext32&) { return nullptr; }
TSpanFunc64To64 GetSpanFunc64To64(const TPaintContext64&) { return nullptr; }

// Fill lookups depend on the destination depth alone, so there is one per depth rather than one
// per source and destination pair.
TFillFunc1 GetFillFunc1(const TPaintContext1&) { return nullptr; }
TFillFunc8 GetFillFunc8(const TPaintContext8&) { return nullptr; }
TFillFunc16 GetFillFunc16(const TPaintContext16&) { return nullptr; }
TFillFunc32 GetFillFunc32(const TPaintContext32&) { return nullptr; }
TFillFunc64 GetFillFunc64(const TPaintContext64&) { return nullptr; }

} // namespace vask
