/*
 * Compares each pressure sample with the stored down flag, so a press or release is reported for
 * one sample.
 */
#include "_manga/canvas/pressure_tracker.h"

namespace vask {

void CPressureTracker::Update(double pressure)
{
    const bool pressed = pressure > 0.0;
    if (pressed && !m_down) {
        m_state = kPress;
        m_down = true;
    } else if (!pressed && m_down) {
        m_state = kRelease;
        m_down = false;
    } else {
        m_state = kMove;
    }
}

} // namespace vask
