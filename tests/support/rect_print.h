#pragma once
// Prints rectangles as "(x, y, w, h)" in test failure messages.
#include "_manga/core/rect.h"

#include <ostream>

namespace vask {

inline std::ostream& operator<<(std::ostream& os, const TRect& r)
{
    return os << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")";
}

} // namespace vask
