// The pen state all canvases share: the latest values of the Qt tablet path
// and whether the pen is near the tablet. The canvas window writes it; the
// canvas controller and the tools read it.
#pragma once

#include <cstdint>

namespace vask {

class CWintabTablet {
public:
    double m_pressure = 0.0;
    double m_tiltX = 0.0;
    double m_tiltY = 0.0;
    double m_rotation = 0.0;
    // A tablet event has been seen.
    uint8_t m_tabletSeen = 0;
    // The pen is in the tablet's proximity.
    uint8_t m_inProximity = 0;
};

} // namespace vask
