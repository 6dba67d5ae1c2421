// The pen state all canvases share: the latest sample of the Qt tablet path
// and whether a pen was ever near the tablet and is near it now. The canvas
// window and the application object write it; the canvas controller and the
// tools read it. It opens no driver connection.
#pragma once

namespace vask {

class CTabletState {
public:
    // Holds no resources; the engine's teardown calls it for symmetry.
    void Close() {}
    void SetSample(double x, double y, double pressure, double altitude)
    {
        m_x = x;
        m_y = y;
        m_pressure = pressure;
        m_altitude = altitude;
    }
    void SetAzimuth(double azimuth) { m_azimuth = azimuth; }
    // Connected and in proximity.
    bool IsPenNear() const { return m_connected && m_inProximity; }

    // A pen has entered proximity at least once; never cleared.
    bool m_connected = false;
    bool m_inProximity = false;
    // Window pixels.
    double m_x = 0.0;
    double m_y = 0.0;
    // 0..1
    double m_pressure = 0.0;
    // 1 upright; -1 during a right-button gesture.
    double m_altitude = 0.0;
    // A fraction of a turn.
    double m_azimuth = 0.0;
    double m_rotation = 0.0;
};

// Tilt angles in degrees to the altitude (1 upright, 0 flat) and the azimuth
// (a fraction of a turn, a quarter turn added).
void TiltToAltitudeAzimuth(int xTilt, int yTilt, double* azimuth, double* altitude);

} // namespace vask
