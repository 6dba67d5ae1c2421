// The pen-input response of one brush value: per input source (pressure,
// speed, altitude, azimuth) an on switch, a tone curve and the curve's
// 65536-entry table. Only pressure and speed take part in the evaluation.
#pragma once

#include <string>
#include <vector>

#include "_manga/core/tone_curve.h"

namespace vask {

enum TInputSource : int {
    kInputPressure = 0,
    kInputSpeed = 1,
    kInputAltitude = 2,
    kInputAzimuth = 3,
    kInputCount = 4,
};

// "pressure", "speed", "altitude", "azimuth"; "" for any other index.
std::string InputIndexToName(int index);
// The index of exactly one of those words; 0 (pressure) for any other word.
int InputNameToIndex(const std::string& name);

struct TInputControl {
    bool m_enabled[kInputCount] = {false, false, false, false};
    CToneCurve m_curve[kInputCount];
    // 65536 entries in 0..65535 once built.
    std::vector<double> m_table[kInputCount];

    TInputControl() = default;

    // Every input off, every curve the identity.
    void Clear();
    // Every input off, every curve the descending line (0, 1) - (1, 0).
    void ClearDescending();
    // Samples the curve of every enabled input into its table.
    void BuildTables();
    // The product of the enabled pressure and speed responses at (p, s);
    // 1 when neither is on. An enabled pressure without a table answers p
    // alone; a value outside 0..1 contributes nothing. Inline: the dab walk
    // asks it at every position.
    double Evaluate(double pressure, double speed) const
    {
        double result = 1.0;
        if (m_enabled[kInputPressure] && !ApplyInput(kInputPressure, pressure, result))
            return pressure;
        if (m_enabled[kInputSpeed])
            ApplyInput(kInputSpeed, speed, result);
        return result;
    }

    // Whether Evaluate gives every pressure in 0..1 back as it is: pressure on,
    // without a table, or with the identity curve's table and speed off.
    bool FollowsPressure() const
    {
        return m_enabled[kInputPressure] && (m_table[kInputPressure].empty() ||
                                             (m_curve[kInputPressure].IsIdentity() && !m_enabled[kInputSpeed]));
    }

private:
    static constexpr double kTableMax = 65535.0;

    // The response of one input at v, folded into result; false when the
    // input's table is empty.
    bool ApplyInput(int input, double v, double& result) const
    {
        const std::vector<double>& table = m_table[input];
        if (table.empty())
            return false;
        if (!(v >= 0.0 && v <= 1.0))
            return true;
        if (m_curve[input].IsIdentity()) {
            result *= v;
            return true;
        }
        const size_t index = static_cast<size_t>(v * kTableMax);
        if (index < table.size())
            result *= table[index] / kTableMax;
        return true;
    }
};

} // namespace vask
