// The primary screen's logical resolution and size, for the system report
// of the benchmark window.
#pragma once

#include <cstdint>

namespace vask {

struct TScreenMetrics {
    int32_t m_dpiX = 0;
    int32_t m_dpiY = 0;
    int32_t m_width = 0;  // pixels
    int32_t m_height = 0;
};

// False when there is no GUI application or no screen.
bool GetScreenMetrics(TScreenMetrics& metrics);

} // namespace vask
