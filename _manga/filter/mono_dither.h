// The engine-wide rule that turns grey into one bit: mode 0 the halftone
// screen, 1 a threshold at 128, 2 an ordered 4 x 4 matrix. The settings
// record owns one; the rule is constructed in mode 0 with a 60-line screen
// at 600 dpi.
#pragma once

#include "_manga/filter/halftone_table.h"

#include <cstdint>

namespace vask {

class CMonoDither {
public:
    CMonoDither();

    int32_t GetMode() const { return m_mode; }
    const CHalftoneTable& GetHalftone() const { return m_halftone; }

private:
    int32_t m_mode;
    CHalftoneTable m_halftone;
    double m_screenLines;
    int32_t m_dpi;
};

} // namespace vask
