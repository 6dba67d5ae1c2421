// The bounding circle of a round dab: the dab blitters clip its pixel bounds
// to the bitmap to find the pixels the dab can touch.
#pragma once

#include "_manga/core/rect.h"

namespace vask {

struct TCircle {
    double m_x = 0;
    double m_y = 0;
    double m_radius = 0;

    // From (floor(x - r), floor(y - r)) to (ceil(x + r), ceil(y + r)).
    TRect GetBounds() const;
};

} // namespace vask
