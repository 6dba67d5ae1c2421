// The paint a wet brush carries, one record per symmetry copy: picked up from
// the canvas at stroke begin and updated by the wet renderers.
#pragma once

#include <cstdint>

namespace vask {

struct TPickupColor {
    // How much paint is loaded (the carried colour's alpha), 0..1.
    double m_amount = 0.0;
    // Channels in the target's scale (0..255 or 0..65535); for 8-bit targets
    // m_red is the carried ink value.
    double m_red = 0.0;
    double m_green = 0.0;
    double m_blue = 0.0;
    // The brush colour the paint returns to: blue, green, red (8-bit targets:
    // the ink value in red), and the same in 16 bits for 64-bit targets.
    uint8_t m_refill[3] = {};
    uint16_t m_refill16[3] = {};
};

} // namespace vask
