// Painting the overlay segment list over a canvas window's picture.
#pragma once

class QPainter;

namespace vask {

class COverlaySegments;

// Paints a view's current overlay segments (lines, ellipses drawn with width - 1
// and height - 1 of their box, points), each with a pen of its own colour,
// then keeps them as the previous set and empties the current one. Returns
// the number of segments found. Holds the segments' mutex meanwhile: a
// caller that holds the view mutex takes it first.
int PaintDebugShapes(QPainter* painter, COverlaySegments& segments);

} // namespace vask
