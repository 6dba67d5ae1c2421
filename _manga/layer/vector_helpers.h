// Small helpers of vector objects: recognising a four-point outline as an
// axis-aligned rectangle, and the in-place half and quarter turns of a
// one-bit tiled image.
#pragma once

#include "_manga/core/geometry_d.h"
#include "_manga/core/progress.h"

#include <vector>

namespace vask {

// True when points holds exactly four points whose edges are alternately
// horizontal and vertical (either first), compared exactly; writes the
// rectangle with non-negative width and height.
bool GetAxisRect(const std::vector<TPointD>& points, double& x, double& y, double& w, double& h);

// The one-bit half and quarter turns with a scratch image of their own
// (RotateTiled180 and RotateTiledRight, tiled_turn.h).
// Pixel (x, y) of a w x h image goes to (w - 1 - x, h - 1 - y).
template <class TTile>
void RotateInPlace180(TTile& image, TProgressFunc progress);
// Clockwise: pixel (x, y) goes to (h - 1 - y, x); the image becomes h x w.
template <class TTile>
void RotateInPlace90(TTile& image, TProgressFunc progress);

} // namespace vask
