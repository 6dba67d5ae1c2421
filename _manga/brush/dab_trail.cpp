/*
 * Empties a trail for reuse; clearing the points keeps their allocated storage.
 */
#include "_manga/brush/dab_trail.h"

namespace vask {

void TDabTrail::Reset()
{
    m_points.clear();
    m_position = 0.0;
}

} // namespace vask
