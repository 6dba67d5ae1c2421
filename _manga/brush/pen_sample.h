// One pen input event: the pen state (pressure, tilt as altitude and
// azimuth, a fourth value) and the sample that carries it with a canvas
// position, an arrival time and a speed.
#pragma once

#include <cstdint>

namespace vask {

struct TPenState {
    // 0..1; 1 where the input gives none (mouse, touch).
    double m_pressure = 1.0;
    // -1..1; 1 upright, 0 lying flat.
    double m_altitude = 1.0;
    // 0..1: the direction of the tilt as a fraction of a full turn.
    double m_azimuth = 0.25;
    // 0..1; no input sets it.
    double m_fourth = 0.0;

    TPenState() = default;

    // The pressure, with altitude, azimuth and fourth value back to their defaults.
    void SetPressure(double pressure);
    // Every field into its range.
    void Clamp();
};

struct TPenSample {
    // Canvas coordinates.
    double m_x = 0.0;
    double m_y = 0.0;
    TPenState m_state;
    // Milliseconds of the process-wide clock at arrival.
    uint32_t m_time = 0;
    // 0..1.
    double m_speed = 0.0;

    TPenSample() = default;
    // These clamp what they are given.
    TPenSample(double x, double y, const TPenState& state, uint32_t time);
    TPenSample(double x, double y, double pressure, double altitude, uint32_t time);
    TPenSample(double x, double y, double pressure);

    void SetPosPressure(double x, double y, double pressure);
    // The state's clamp and the speed to 0..1.
    void Clamp();
    // x and y exactly equal (a NaN never is).
    bool SamePos(const TPenSample& other) const;
};

// Interpolation of azimuths, which wrap at 1: through the shorter way round
// when a and b lie more than half a turn apart, the result back in 0..1.
double LerpTurn(double a, double b, double t);

} // namespace vask
