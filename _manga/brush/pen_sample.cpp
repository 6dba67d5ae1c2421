/*
 * The constructors and SetPosPressure store the values given and then run the sample's Clamp,
 * which also clamps the pen state, while SetPressure and direct writes to the fields stay
 * unclamped until Clamp is called.
 */
#include "_manga/brush/pen_sample.h"

#include <cmath>

namespace vask {

namespace {

// NaN is left as it is, as std::clamp would.
double ClampTo(double v, double low, double high)
{
    return v < low ? low : (v > high ? high : v);
}

} // namespace

void TPenState::SetPressure(double pressure)
{
    m_pressure = pressure;
    m_altitude = 1.0;
    m_azimuth = 0.25;
    m_fourth = 0.0;
}

void TPenState::Clamp()
{
    m_pressure = ClampTo(m_pressure, 0.0, 1.0);
    m_altitude = ClampTo(m_altitude, -1.0, 1.0);
    m_azimuth = ClampTo(m_azimuth, 0.0, 1.0);
    m_fourth = ClampTo(m_fourth, 0.0, 1.0);
}

TPenSample::TPenSample(double x, double y, const TPenState& state, uint32_t time)
    : m_x(x), m_y(y), m_state(state), m_time(time)
{
    Clamp();
}

TPenSample::TPenSample(double x, double y, double pressure, double altitude, uint32_t time)
    : m_x(x), m_y(y), m_time(time)
{
    m_state.m_pressure = pressure;
    m_state.m_altitude = altitude;
    Clamp();
}

TPenSample::TPenSample(double x, double y, double pressure) : m_x(x), m_y(y)
{
    m_state.m_pressure = pressure;
    Clamp();
}

// The time stays as it was; tilt and speed change only if they lay outside their ranges.
void TPenSample::SetPosPressure(double x, double y, double pressure)
{
    m_x = x;
    m_y = y;
    m_state.m_pressure = pressure;
    Clamp();
}

void TPenSample::Clamp()
{
    m_state.Clamp();
    m_speed = ClampTo(m_speed, 0.0, 1.0);
}

bool TPenSample::SamePos(const TPenSample& other) const
{
    return m_x == other.m_x && m_y == other.m_y;
}

double LerpTurn(double a, double b, double t)
{
    if (std::fabs(a - b) <= 0.5)
        return a + t * (b - a);
    // Raising the smaller end by a full turn makes the short way a plain line: from 0.9 to 0.2, b
    // becomes 1.2, and t = 0.5 gives 1.05, wrapped to 0.05.
    if (b > a)
        a += 1.0;
    else
        b += 1.0;
    const double v = a + t * (b - a);
    return v >= 1.0 ? v - 1.0 : v;
}

} // namespace vask
