// The size steps of the Brush menu over the brush-size list.
#pragma once

#include <vector>

// The size after a step from size within the ascending list: down takes the
// largest entry below size (the entry before an equal one, the first entry
// staying the first), up the smallest entry above it (the entry after an
// equal one, the last staying the last). Size stays when no entry lies in
// the step's direction, and for an empty list.
double stepBrushSize(double size, const std::vector<double>& sizes, bool up);
