/*
 * Decides whether a grey value at a position becomes a set bit. SetMode prepares the halftone
 * table or fills a 4 x 4 matrix, and Test then dispatches on the stored mode to the one that was
 * prepared.
 */
#include "_manga/kernel/mono_dither.h"
#include "_manga/core/maths.h"

namespace vask {

namespace {

const int32_t kBayer4[16] = {0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5};

} // namespace

CMonoDither::CMonoDither()
    : m_size(0), m_mode(0), m_screenLines(60.0), m_dpi(600)
{
    SetMode(0);
}

void CMonoDither::SetMode(int32_t mode)
{
    m_mode = mode;
    switch (mode) {
    case 0:
        m_halftone.Build(1, m_screenLines, m_dpi);
        break;
    case 2:
        SetSize(4);
        m_matrix.assign(kBayer4, kBayer4 + 16);
        break;
    case 3:
    case 4:
        // SetSize gives the vector its 16 entries, which the loops then fill by index. Row 1,
        // column 2 gets 6 in mode 3 and 9 in mode 4.
        SetSize(4);
        for (int32_t y = 0; y < 4; ++y)
            for (int32_t x = 0; x < 4; ++x)
                m_matrix[y * 4 + x] = mode == 3 ? 4 * y + x : 4 * x + y;
        break;
    default:
        break;
    }
}

int32_t CMonoDither::TestMatrix(int32_t x, int32_t y, int32_t v) const
{
    if (m_size <= 0)
        return 0;
    // Scales entries 0..15 to thresholds 0..240: entry 8 gives 128, so grey 129 sets the bit and
    // 128 does not. PositiveMod repeats the pattern at negative coordinates, where a plain % would
    // give a negative index.
    const int32_t t = m_size * m_size * m_matrix[PositiveMod(x, m_size) + m_size * PositiveMod(y, m_size)];
    return t < v ? 1 : 0;
}

int32_t CMonoDither::Test(int32_t x, int32_t y, int32_t v) const
{
    switch (m_mode) {
    case 0:
        return m_halftone.Lookup(x, y, v);
    case 2:
    case 3:
    case 4:
        return TestMatrix(x, y, v);
    default:
        return v >= 128 ? 1 : 0;
    }
}

void CMonoDither::SetScreen(double lines, int32_t dpi)
{
    m_screenLines = lines;
    m_dpi = dpi;
}

void CMonoDither::SetSize(int32_t n)
{
    m_size = n > 0 ? n : 0;
    m_matrix.assign(static_cast<size_t>(m_size) * m_size, 0);
}

void CMonoDither::ClearMatrix()
{
    m_matrix.assign(m_matrix.size(), 0);
}

void CMonoDither::SetMatrixValue(int32_t x, int32_t y, int32_t value)
{
    if (x < 0 || y < 0 || x >= m_size || y >= m_size)
        return;
    m_matrix[y * m_size + x] = value;
}

} // namespace vask
