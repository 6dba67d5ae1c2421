// The text record of a text layer. For now it holds only the offsets of the
// rendered text in the layer; the text and its rendering come with the text
// layers.
#pragma once

#include <cstdint>

namespace vask {

class CLayerText {
public:
    int32_t GetOfsX() const { return m_ofsX; }
    int32_t GetOfsY() const { return m_ofsY; }
    void SetOfs(int32_t x, int32_t y)
    {
        m_ofsX = x;
        m_ofsY = y;
    }
    void MoveOfs(int32_t dx, int32_t dy) { SetOfs(m_ofsX + dx, m_ofsY + dy); }

private:
    int32_t m_ofsX = 0;
    int32_t m_ofsY = 0;
};

} // namespace vask
