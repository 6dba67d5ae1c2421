/*
 * Turns two pen tilt angles into an azimuth and an altitude, taking their sines as the pen's
 * projection onto the tablet.
 */
#include "_manga/canvas/tablet_state.h"

#include "_manga/core/maths.h"

#include <algorithm>
#include <cmath>

namespace vask {

void TiltToAltitudeAzimuth(int xTilt, int yTilt, double* azimuth, double* altitude)
{
    const double tx = std::sin(xTilt * kPi / 180.0);
    const double ty = std::sin(yTilt * kPi / 180.0);
    double a = Atan2(ty, tx) / (2.0 * kPi);
    if (a < 0.0)
        a += 1.0;
    a += 0.25;
    if (a >= 1.0)
        a -= 1.0;
    *azimuth = a;
    const double l2 = tx * tx + ty * ty;
    if (l2 <= 0.0) {
        *altitude = 1.0;
        return;
    }
    // Tilts of 30 and 0 give l = 0.5, hence 60 of 90 degrees: altitude 0.667.
    const double l = std::sqrt(l2);
    *altitude = l > 1.0 ? 0.0 : std::min(std::acos(l) / (kPi / 2.0), 1.0);
}

} // namespace vask
