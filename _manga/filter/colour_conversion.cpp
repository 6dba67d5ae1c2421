/*
 * Converts between packed RGB pixels and the HSV and HLS models by way of floats in 0..1. Both HSV
 * functions share one float conversion and differ only in how they pack the result, while the HLS
 * pair works on 64-bit pixels alone. Going back to integers, channels are clamped and truncated,
 * so a round trip can lose a step.
 */
#include "_manga/filter/colour_conversion.h"

#include "_manga/pixel/colour_model.h"

#include <algorithm>
#include <cmath>

namespace vask {

namespace {

constexpr float kMax16 = 65535.0f;

float Channel16(uint64_t pixel, int shift)
{
    return static_cast<float>((pixel >> shift) & 0xFFFF) / kMax16;
}

// Truncated; values outside 0..1 (and NaN) are held at the channel's range.
uint64_t ToChannel16(float value)
{
    const float scaled = value * kMax16;
    // The negated test also catches NaN. Both range checks come before the cast, since casting a
    // float that does not fit the integer type is undefined. In range, 0.5 becomes 32767.5 and is
    // cut to 32767.
    if (!(scaled > 0))
        return 0;
    if (scaled >= kMax16)
        return 0xFFFF;
    return static_cast<uint64_t>(scaled);
}

uint32_t ToChannel8(float value)
{
    const float scaled = value * 255.0f;
    if (!(scaled > 0))
        return 0;
    if (scaled >= 255.0f)
        return 0xFF;
    return static_cast<uint32_t>(scaled);
}

struct TRgbFloat {
    float r;
    float g;
    float b;
};

// Splits the hue circle into six sectors of 60 degrees. In each, one channel equals value, one
// equals p, and the third rises (t) or falls (q) with the fraction f. Hue 90 at full saturation
// and value lies in sector 1 with f = 0.5, so q = 0.5 and the result is (0.5, 1, 0).
TRgbFloat HsvToRgbFloat(float hue, float saturation, float value)
{
    if (saturation == 0)
        return {value, value, value};
    const float p = value * (1 - saturation);
    // Would otherwise fall into sector 6, which has no case; it is the same red as hue 0.
    if (hue == 360)
        return {value, p, p};
    // Negated so that a NaN hue also ends here, before the cast to an integer sector.
    if (!(hue >= 0 && hue < 360))
        return {0, 0, 0};
    const float sector = std::floor(hue / 60.0f);
    const float f = hue / 60.0f - sector;
    const float q = value * (1 - saturation * f);
    const float t = value * (1 - saturation * (1 - f));
    switch (static_cast<int32_t>(sector)) {
    case 0:
        return {value, t, p};
    case 1:
        return {q, value, p};
    case 2:
        return {p, value, t};
    case 3:
        return {p, q, value};
    case 4:
        return {t, p, value};
    case 5:
        return {value, p, q};
    default:
        return {0, 0, 0};
    }
}

} // namespace

bool HsvToRgb8(float hue, float saturation, float value, uint32_t& pixel)
{
    const TRgbFloat c = HsvToRgbFloat(hue, saturation, value);
    pixel = (pixel & 0xFF000000u) | ToChannel8(c.r) << 16 | ToChannel8(c.g) << 8 | ToChannel8(c.b);
    return true;
}

bool HsvToRgb16(float hue, float saturation, float value, uint64_t& pixel)
{
    const TRgbFloat c = HsvToRgbFloat(hue, saturation, value);
    // ToChannel16 returns 64 bits, which is what makes the shift by 32 valid. The mask keeps the
    // top 16 bits, the alpha.
    pixel = (pixel & 0xFFFF000000000000ull) | ToChannel16(c.r) << 32 | ToChannel16(c.g) << 16 | ToChannel16(c.b);
    return true;
}

float GetHueDegrees(float r, float g, float b, float max, float delta)
{
    float hue;
    // Exact comparison works because max is a copy of one of the three channels.
    if (r == max)
        hue = (g - b) / delta;
    else if (g == max)
        hue = (b - r) / delta + 2;
    else
        hue = (r - g) / delta + 4;
    hue *= 60;
    // Only the red branch can go negative: (1, 0, 0.5) gives -0.5 * 60 = -30, which becomes 330.
    if (hue < 0)
        hue += 360;
    return hue;
}

bool RgbToHls16(uint64_t pixel, float& hue, float& lightness, float& saturation)
{
    const float r = Channel16(pixel, 32);
    const float g = Channel16(pixel, 16);
    const float b = Channel16(pixel, 0);
    const float max = std::max({r, g, b});
    const float min = std::min({r, g, b});
    lightness = (max + min) / 2;
    // Grey leaves early because delta would be 0, and both the saturation and the hue divide by
    // quantities that can then vanish.
    if (max == min) {
        saturation = 0;
        hue = 0;
        return true;
    }
    const float delta = max - min;
    // Neither divisor can be 0 here: max + min is 0 only for black and 2 only for white, and both
    // have returned above.
    saturation = lightness <= 0.5f ? delta / (max + min) : delta / (2 - max - min);
    hue = GetHueDegrees(r, g, b, max, delta);
    return true;
}

bool HlsToRgb16(float hue, float lightness, float saturation, uint64_t& pixel)
{
    float r;
    float g;
    float b;
    if (saturation == 0) {
        r = g = b = lightness;
    } else if (hue == -1) {
        r = g = b = 0;
    } else {
        // m2 is the largest and m1 the smallest channel level. Lightness 0.75 at saturation 1
        // gives m2 = 1 and m1 = 0.5, whose mean is the lightness again.
        const float m2 = lightness <= 0.5f ? lightness * (1 + saturation)
                                           : lightness + saturation - lightness * saturation;
        const float m1 = 2 * lightness - m2;
        // Red and blue read the same curve a third of a turn away, so HlsValue receives arguments
        // outside 0..360: hue 300 passes 420 for red, hue 60 passes -60 for blue.
        r = HlsValue(m1, m2, hue + 120);
        g = HlsValue(m1, m2, hue);
        b = HlsValue(m1, m2, hue - 120);
    }
    pixel = (pixel & 0xFFFF000000000000ull) | ToChannel16(r) << 32 | ToChannel16(g) << 16 | ToChannel16(b);
    return true;
}

} // namespace vask
