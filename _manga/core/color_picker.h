// The hue/saturation/value picker model behind the colour pickers. Only the
// colour being edited exists yet; layout, painting and hit tests come with
// the picker widgets.
#pragma once

#include <cstdint>

namespace vask {

class CColorPicker {
public:
    // The 32-bit ARGB colour being edited.
    uint32_t GetColor() const { return m_color; }
    void SetColor(uint32_t color) { m_color = color; }

private:
    uint32_t m_color = 0xFFFFFFFFu;
};

} // namespace vask
