// Dab renderers: one plain function per brush type that paints one dab into
// the engine's current target. A renderer sets *drawn to 1 when it painted.
#pragma once

#include <cstdint>

namespace vask {

class CBrushEngine;
struct TDab;

typedef void (*DabRenderer)(CBrushEngine* engine, TDab* dab, uint8_t* drawn);

// The renderer of a draw type. None is built yet: every type gets one that
// draws nothing.
DabRenderer GetDabRenderer(int32_t drawType);

} // namespace vask
