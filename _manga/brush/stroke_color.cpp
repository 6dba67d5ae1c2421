/*
 * Turns a stroke's opacity and packed colours into the value ranges of the 1-, 8- and 16-bit layer
 * depths.
 */
#include "_manga/brush/stroke_color.h"

#include "_manga/brush/brush_info.h"
#include "_manga/core/maths.h"

namespace vask {

TStrokeColor::TStrokeColor(const CBrushInfo& brush) : m_size(brush.GetSize()), m_opacity(brush.m_alpha)
{
}

uint8_t TStrokeColor::GetOpacity8() const
{
    // Truncates: opacity 0.5 gives 127, not 128.
    return static_cast<uint8_t>(TruncToInt32(m_opacity * 255.0));
}

uint16_t TStrokeColor::GetOpacity16() const
{
    return static_cast<uint16_t>(TruncToInt32(m_opacity * 65535.0));
}

uint8_t TStrokeColor::ToBit(uint32_t color)
{
    return GetLuminance(TPixel32{color}) < 128 ? 1 : 0;
}

uint8_t TStrokeColor::ToInk8(uint32_t color)
{
    return static_cast<uint8_t>(255 - GetLuminance(TPixel32{color}));
}

uint16_t TStrokeColor::ToInk16(uint32_t color)
{
    // The factor 257 stretches 0..255 over all 16 bits: luminance 0 gives 255 x 257 = 65535.
    return static_cast<uint16_t>((255 - GetLuminance(TPixel32{color})) * 257);
}

} // namespace vask
