// Lookup tables for mixing colours in linear light (gamma 1.8) and the
// square-root table of the 8-bit soft-light blend.
#pragma once

#include <cstdint>

namespace vask {

// The one process-wide set of tables, reached through GetGammaTable. It is built
// once, thread-safely, before its first use and read only afterwards; its storage
// is static and never freed, so late worker threads may still read it at exit.
//
// Linear-light mix of channel d towards c by weight w (0..255):
//   inverse8[Div255(forward8[d] * (255 - w) + forward8[c] * w)]
// and the same with the 16-bit tables and Div65535 for 16-bit channels.
class CGammaTable {
public:
    static constexpr double kGamma = 1.8;

    // trunc(sqrt(i / 255) * 255), 256 entries.
    const uint8_t* GetSqrtTable() const { return m_sqrt; }
    // trunc((i / 255)^gamma * 255) and trunc((i / 255)^(1 / gamma) * 255), 256 entries.
    const uint8_t* GetForward8() const { return m_forward8; }
    const uint8_t* GetInverse8() const { return m_inverse8; }
    // The same on 16-bit values, 65536 entries.
    const uint32_t* GetForward16() const { return m_forward16; }
    const int32_t* GetInverse16() const { return m_inverse16; }

    CGammaTable(const CGammaTable&) = delete;
    CGammaTable& operator=(const CGammaTable&) = delete;

private:
    friend const CGammaTable& GetGammaTable();

    CGammaTable();
    void BuildSqrtTable();
    void BuildPowerTables(double gamma);

    uint8_t m_sqrt[256];
    uint8_t m_forward8[256];
    uint8_t m_inverse8[256];
    uint32_t m_forward16[65536];
    int32_t m_inverse16[65536];
};

// The process-wide tables; never null.
const CGammaTable& GetGammaTable();

} // namespace vask
