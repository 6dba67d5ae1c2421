// The size steps of the Brush menu over the brush-size list.
#pragma once

#include <vector>

// The size after a step from size through the list, in any order: down
// takes the nearest entry below size, up the nearest above it. Size stays
// when no entry lies in the step's direction, and for an empty list.
double stepBrushSize(double size, const std::vector<double>& sizes, bool up);
