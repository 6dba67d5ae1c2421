/*
 * Translates input indices to names and back, and prepares the curves and tables that Evaluate
 * reads.
 */
#include "_manga/brush/input_control.h"

namespace vask {

namespace {

const char* const kInputNames[kInputCount] = {"pressure", "speed", "altitude", "azimuth"};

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
    // The tables are left as they are; after changing a curve, call BuildTables before evaluating.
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
    // A disabled input keeps whatever table it had.
    for (int i = 0; i < kInputCount; ++i) {
        if (m_enabled[i])
            m_curve[i].BuildTable65536(m_table[i]);
    }
}

} // namespace vask
