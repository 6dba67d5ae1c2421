// Strokes the current brush along a list of document points in one go, as
// if the pen had travelled along them: the brush's shape modes (line,
// polyline, polygon, rectangle, ellipses, curve) and the commands that draw
// along the snap ruler end here. The stroke is rendered by the brush engine
// into the current raster layer (mirrored by the brush symmetry) and
// recorded as one rectangle undo step "Brush (Shape)".
#pragma once

#include "_manga/core/geometry_d.h"

#include <vector>

namespace vask {

class CMangaEdit;
class CPenStroke;

// Nothing while the edit context is busy, for fewer than 2 points, on a
// locked or hidden layer, without a brush on the stroke, or on a layer that
// is not a 64, 32, 8 or 1-bit raster layer. The points are not changed.
// fade: the pressure ramps up over the first 40 % of the points and down
// over the last; smooth: a smooth curve through the points. Both apply to
// three points or more.
void BrushAlongShape(CMangaEdit* edit, const std::vector<TPointD>& points, bool fade, bool smooth);

// The samples BrushAlongShape strokes (layer coordinates: the points moved
// by -offset), replacing the stroke's samples; the stroke's smoothing
// window is switched off and its runs made straight.
void BuildShapeSamples(CPenStroke& stroke, const std::vector<TPointD>& points, bool fade, bool smooth,
                       double offsetX, double offsetY);

// A diagnostic: the smoothed curve through the points plotted as opaque
// black pixels straight into a 32-bit current layer, without undo.
void PlotSmoothedPoints(CMangaEdit* edit, const std::vector<TPointD>& points);

} // namespace vask
