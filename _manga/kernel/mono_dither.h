// The engine-wide rule that turns grey into one bit: mode 0 the halftone
// screen, 1 a threshold at 128, 2 an ordered 4 x 4 (Bayer) matrix, 3 and 4
// ordered 4 x 4 row and column ramps. The settings record owns one; the rule
// is constructed in mode 0 with a 60-line screen at 600 dpi.
#pragma once

#include "_manga/kernel/halftone_table.h"

#include <cstdint>
#include <vector>

namespace vask {

class CMonoDither {
public:
    CMonoDither();

    // Stores the mode and prepares it: 0 builds the round-dot screen, 2..4
    // set the 4 x 4 matrix; 1 and other modes need nothing.
    void SetMode(int32_t mode);
    int32_t GetMode() const { return m_mode; }
    // The bit for grey v (0..255) at (x, y): mode 0 the screen, 2..4 1 when
    // 16 x the matrix entry is below v, any other mode v >= 128.
    int32_t Test(int32_t x, int32_t y, int32_t v) const;

    // Setters the program does not call: the screen of mode 0 (applied by
    // the next SetMode (0)), the matrix side n (new entries 0), and entries.
    void SetScreen(double lines, int32_t dpi);
    void SetSize(int32_t n);
    void ClearMatrix();
    // Ignored outside the matrix.
    void SetMatrixValue(int32_t x, int32_t y, int32_t value);

    const CHalftoneTable& GetHalftone() const { return m_halftone; }

private:
    int32_t TestMatrix(int32_t x, int32_t y, int32_t v) const;

    int32_t m_size;
    int32_t m_mode;
    std::vector<int32_t> m_matrix;
    CHalftoneTable m_halftone;
    double m_screenLines;
    int32_t m_dpi;
};

} // namespace vask
