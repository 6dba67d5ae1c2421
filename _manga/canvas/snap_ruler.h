// The snap ruler of a canvas: the circle, curve or path a stroke can be
// drawn along. Only its kind exists yet, and a new ruler is off.
#pragma once

#include <cstdint>

namespace vask {

enum TSnapKind : int32_t {
    kSnapOff = 0,
    kSnapCircle = 5,
    kSnapCurve = 6,
    kSnapPath = 11,
};

class CSnapRuler {
public:
    int32_t m_kind = kSnapOff;
};

} // namespace vask
