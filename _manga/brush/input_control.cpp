#include "_manga/brush/input_control.h"

namespace vask {

namespace {

const char* const kInputNames[kInputCount] = {"pressure", "speed", "altitude", "azimuth"};

constexpr double kTableMax = 65535.0;

} // namespace

std::string InputIndexToName(int index)
{
    return index >= 0 && index < kInputCount ? kInputNames[index] : "";
}

int InputNameToIndex(const std::string& name)
{
    for (int i = 0; i < kInputCount; ++i) {
        if (name == kInputNames[i])
            return i;
    }
    return kInputPressure;
}

void TInputControl::Clear()
{
    for (int i = 0; i < kInputCount; ++i) {
        m_enabled[i] = false;
        m_curve[i].Reset();
    }
}

void TInputControl::ClearDescending()
{
    Clear();
    for (CToneCurve& curve : m_curve)
        curve.Invert();
}

void TInputControl::BuildTables()
{
    for (int i = 0; i < kInputCount; ++i) {
        if (m_enabled[i])
            m_curve[i].BuildTable65536(m_table[i]);
    }
}

bool TInputControl::ApplyInput(int input, double v, double& result) const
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

double TInputControl::Evaluate(double pressure, double speed) const
{
    double result = 1.0;
    if (m_enabled[kInputPressure] && !ApplyInput(kInputPressure, pressure, result))
        return pressure;
    if (m_enabled[kInputSpeed])
        ApplyInput(kInputSpeed, speed, result);
    return result;
}

} // namespace vask
