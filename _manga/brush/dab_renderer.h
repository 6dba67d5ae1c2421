// Dab renderers: one plain function per brush type that paints one dab into
// the engine's current target. A renderer sets *drawn to 1 when it painted.
#pragma once

#include "_manga/core/rect.h"

#include <cstdint>
#include <vector>

namespace vask {

class CBrushEngine;
class CDirtyRegion;
struct TDab;

typedef void (*DabRenderer)(CBrushEngine* engine, TDab* dab, uint8_t* drawn);

// The renderer of a draw type. None is built yet: every type gets one that
// draws nothing.
DabRenderer GetDabRenderer(int32_t drawType);

// The area of a stored dab list: region and rect are cleared, then each dab
// adds the square around its truncated centre grown by its truncated radius
// plus 2 on every side.
void AddDabsToRegion(const std::vector<TDab>& dabs, CDirtyRegion& region, TRect& rect);

} // namespace vask
