// The trail of one tip block and symmetry copy: the last dab centres (at
// most three kept) and the running position of roller and unified brushes
// along their band.
#pragma once

#include "_manga/core/geometry_d.h"

#include <vector>

namespace vask {

struct TDabTrail {
    // Empties the points and sets the position to 0.
    void Reset();

    std::vector<TPointD> m_points;
    double m_position = 0.0;
};

} // namespace vask
