// The colour settings of one stroke, filled by the brush tool and read by the
// dab renderers and area application through every dab.
#pragma once

#include "_manga/pixel/pixel.h"

#include <cstdint>

namespace vask {

class CBrushInfo;

struct TStrokeColor {
    TStrokeColor() = default;
    // Size and opacity from the brush.
    explicit TStrokeColor(const CBrushInfo& brush);

    // The colours for a layer depth: 1 when the luminance is below 128;
    // 255 - luminance; (255 - luminance) x 257; each channel x 257.
    uint8_t GetFore1() const { return ToBit(m_fore); }
    uint8_t GetBack1() const { return ToBit(m_back); }
    uint8_t GetFore8() const { return ToInk8(m_fore); }
    uint8_t GetBack8() const { return ToInk8(m_back); }
    uint16_t GetFore16() const { return ToInk16(m_fore); }
    uint16_t GetBack16() const { return ToInk16(m_back); }
    TPixel64 GetFore64() const { return ToPixel64(TPixel32{m_fore}); }
    TPixel64 GetBack64() const { return ToPixel64(TPixel32{m_back}); }
    // trunc(opacity x 255), trunc(opacity x 65535).
    uint8_t GetOpacity8() const;
    uint16_t GetOpacity16() const;

    // 0xAARRGGBB.
    uint32_t m_fore = 0xFF000000u;
    uint32_t m_back = 0xFFFFFFFFu;
    // The engine's erase mode at stroke start.
    uint8_t m_erase = 0;
    uint8_t m_antiAlias = 1;
    double m_pressureGamma = 1.0;
    // The brush size (the dot size for the dot pen).
    double m_size = 1.0;
    // The brush's opacity, 0..1.
    double m_opacity = 1.0;

private:
    static uint8_t ToBit(uint32_t color);
    static uint8_t ToInk8(uint32_t color);
    static uint16_t ToInk16(uint32_t color);
};

} // namespace vask
