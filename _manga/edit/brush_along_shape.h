// Strokes the current brush along a list of document points in one go, as
// if the pen had travelled along them, recorded as one undo step "Brush
// (Shape)". Not drawn yet: the shape strokes come with the brush shapes.
#pragma once

#include "_manga/core/geometry_d.h"

#include <vector>

namespace vask {

class CMangaEdit;

inline void BrushAlongShape(CMangaEdit*, const std::vector<TPointD>&, bool, bool) {}

} // namespace vask
