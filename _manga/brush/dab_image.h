// The rotated and scaled image of one tip dab: a grey coverage mask or a
// colour image, and where it lies. Built per dab and dropped after it.
#pragma once

#include "_manga/image/image.h"

#include <cstdint>
#include <memory>

namespace vask {

struct TDabImage {
    // The image in mask mode (coverage 0..255); none otherwise.
    std::unique_ptr<CImage8> m_mask;
    // The image in colour mode; none otherwise.
    std::unique_ptr<CImage32> m_color;
    bool m_isMask = false;
    int32_t m_width = 0;
    int32_t m_height = 0;
    // Top-left corner in work-area coordinates, and truncated toward zero.
    double m_left = 0.0;
    double m_top = 0.0;
    int32_t m_leftInt = 0;
    int32_t m_topInt = 0;
    // Minus (m_leftInt + area origin x) and minus (m_topInt + area origin y):
    // where document coordinates start inside the image.
    int32_t m_offsetX = 0;
    int32_t m_offsetY = 0;
};

} // namespace vask
