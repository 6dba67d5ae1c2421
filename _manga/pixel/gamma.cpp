#include "_manga/pixel/gamma.h"

#include <cmath>

namespace vask {

CGammaTable::CGammaTable()
{
    BuildSqrtTable();
    BuildPowerTables(kGamma);
}

void CGammaTable::BuildSqrtTable()
{
    m_sqrt[0] = 0;
    for (int i = 1; i < 256; ++i)
        m_sqrt[i] = static_cast<uint8_t>(std::sqrt(static_cast<long double>(i) / 255) * 255);
}

void CGammaTable::BuildPowerTables(double gamma)
{
    const double inverseGamma = 1.0 / gamma;
    m_forward8[0] = 0;
    m_inverse8[0] = 0;
    for (int i = 1; i < 256; ++i) {
        const double v = i / 255.0;
        m_forward8[i] = static_cast<uint8_t>(std::pow(v, gamma) * 255.0);
        m_inverse8[i] = static_cast<uint8_t>(std::pow(v, inverseGamma) * 255.0);
    }
    m_forward16[0] = 0;
    m_inverse16[0] = 0;
    for (int i = 1; i < 65536; ++i) {
        const double v = i / 65535.0;
        m_forward16[i] = static_cast<uint32_t>(static_cast<int64_t>(std::pow(v, gamma) * 65535.0));
        m_inverse16[i] = static_cast<int32_t>(static_cast<int64_t>(std::pow(v, inverseGamma) * 65535.0));
    }
}

const CGammaTable& GetGammaTable()
{
    // Trivially destructible: no exit-time destruction that a late reader could race with.
    static const CGammaTable s_table;
    return s_table;
}

namespace {

// Builds the tables during static initialisation, before the program's main code
// and its painting threads run; later calls only read them.
[[maybe_unused]] const CGammaTable& g_builtAtStart = GetGammaTable();

} // namespace

} // namespace vask
