/*
 * Converts single pixels between packed RGB and the HLS and HSV models, and applies hue,
 * lightness, saturation and value changes to whole flat images. A conversion unpacks the channels
 * to floats in 0..1, does the colour arithmetic there and packs the result into the caller's
 * pixel, whose alpha bits are kept. The image adjusts share one walk, AdjustImage, which takes a
 * small adjust object that maps a raw pixel to a raw pixel. The HSV adjusts are wrapped in a
 * one-entry memory of the last pixel, while the HLS one computes each pixel afresh.
 */
#include "_manga/image/colour_conversion.h"

#include "_manga/core/maths.h"
#include "_manga/image/colour_pixel.h"
#include "_manga/image/image.h"
#include "_manga/pixel/blend.h"
#include "_manga/pixel/colour_model.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vask {

namespace {

constexpr float kMax16 = 65535.0f;

// Shift is 0, 16 or 32 for blue, green and red. Dividing by the channel's maximum makes a full
// channel exactly 1.
float Channel16(uint64_t pixel, int shift)
{
    return static_cast<float>((pixel >> shift) & 0xFFFF) / kMax16;
}

// Truncated; values outside 0..1 (and NaN) are held at the channel's range.
uint64_t ToChannel16(float value)
{
    const float scaled = value * kMax16;
    // Written as a negated test because every comparison with NaN is false, so NaN ends here too
    // and does not reach the integer cast, where it would be undefined.
    if (!(scaled > 0))
        return 0;
    // Holding the top keeps the result within 16 bits; a larger one would spill into the
    // neighbouring channel once StoreRgb shifts it.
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

// Splits the hue circle into six sectors of 60 degrees. In each, one channel holds value, one the
// low level p, and the third runs between them as q (falling) or t (rising). Hue 90 with
// saturation and value 1 gives sector 1 and f 0.5, so q is 0.5 and the result is (0.5, 1, 0).
TRgbFloat HsvToRgbFloat(float hue, float saturation, float value)
{
    // Tested ahead of the hue, so that a grey comes out right even with an undefined or
    // out-of-range hue.
    if (saturation == 0)
        return {value, value, value};
    const float p = value * (1 - saturation);
    // 360 would land in sector 6, which has no case, so it is answered here as the same red as hue
    // 0.
    if (hue == 360)
        return {value, p, p};
    // The negated range test also sends a NaN hue to black, before it can reach the cast to an
    // integer sector.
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

TRgbFloat ToRgbFloat(uint32_t pixel)
{
    return {static_cast<float>((pixel >> 16) & 255) / 255.0f, static_cast<float>((pixel >> 8) & 255) / 255.0f,
            static_cast<float>(pixel & 255) / 255.0f};
}

TRgbFloat ToRgbFloat(uint64_t pixel)
{
    return {Channel16(pixel, 32), Channel16(pixel, 16), Channel16(pixel, 0)};
}

// Replaces the three colour channels and carries the old alpha over, so the pixel passed in must
// already hold a value.
void StoreRgb(const TRgbFloat& c, uint32_t& pixel)
{
    pixel = (pixel & 0xFF000000u) | ToChannel8(c.r) << 16 | ToChannel8(c.g) << 8 | ToChannel8(c.b);
}

void StoreRgb(const TRgbFloat& c, uint64_t& pixel)
{
    pixel = (pixel & 0xFFFF000000000000ull) | ToChannel16(c.r) << 32 | ToChannel16(c.g) << 16 | ToChannel16(c.b);
}

// For (1, 0.5, 0) the extremes are 1 and 0, so lightness is 0.5, saturation 1 / 1 = 1 and hue 30.
void HlsOf(const TRgbFloat& c, float& hue, float& lightness, float& saturation)
{
    const float max = std::max({c.r, c.g, c.b});
    const float min = std::min({c.r, c.g, c.b});
    lightness = (max + min) / 2;
    // Greys leave here because delta would be 0 and GetHueDegrees divides by it. This also covers
    // black and white, where one of the saturation divisors below is 0.
    if (max == min) {
        saturation = 0;
        hue = 0;
        return;
    }
    const float delta = max - min;
    saturation = lightness <= 0.5f ? delta / (max + min) : delta / (2 - max - min);
    hue = GetHueDegrees(c.r, c.g, c.b, max, delta);
}

// m2 is the highest and m1 the lowest channel level, with lightness midway: lightness 0.5 and
// saturation 1 give m2 = 1 and m1 = 0. Red and blue are read 120 degrees to either side of the
// hue, so HlsValue gets angles below 0 and above 360.
TRgbFloat HlsToRgbFloat(float hue, float lightness, float saturation)
{
    if (saturation == 0)
        return {lightness, lightness, lightness};
    if (hue == -1)
        return {0, 0, 0};
    const float m2 =
        lightness <= 0.5f ? lightness * (1 + saturation) : lightness + saturation - lightness * saturation;
    const float m1 = 2 * lightness - m2;
    return {HlsValue(m1, m2, hue + 120), HlsValue(m1, m2, hue), HlsValue(m1, m2, hue - 120)};
}

// ---- the flat-image adjusts: one walk, one adjust per model ----

float ShiftHue(float hue, double shift)
{
    // Only the upper end wraps, and by one turn: 350 + 20 gives 10. A shift from 0 up to 360 keeps
    // a valid hue within 0 up to 360.
    float h = static_cast<float>(hue + shift);
    if (h >= 360)
        h -= 360;
    return h;
}

// Caps the top only: 0.8 with factor 1.5 gives 1.2 and is held at 1.
float ScaleCapped(float v, double factor)
{
    return std::min(static_cast<float>(factor * v), 1.0f);
}

struct THlsAdjust {
    double m_hue;
    double m_lightness;
    double m_saturation;

    uint32_t Apply(uint32_t pixel)
    {
        float h, l, s;
        RgbToHls8(pixel, h, l, s);
        // The source pixel is also the target, which is how its alpha gets through the round trip.
        HlsToRgb8(ShiftHue(h, m_hue), ScaleCapped(l, m_lightness), ScaleCapped(s, m_saturation), pixel);
        return pixel;
    }
};

struct THsvFloatAdjust {
    double m_hue;
    double m_saturation;
    double m_value;

    uint64_t Apply(uint64_t pixel)
    {
        float h, s, v;
        RgbToHsv16(pixel, h, s, v);
        if (h != -1)
            h = ShiftHue(h, m_hue);
        HsvToRgb16(h, ScaleCapped(s, m_saturation), ScaleCapped(v, m_value), pixel);
        return pixel;
    }
};

// Hue in tenths of a degree, saturation and value factors in thousandths.
struct THsvIntAdjust {
    // 64-bit fields let a 32-bit factor be multiplied by a component of up to 1000 without
    // overflow.
    int64_t m_hue;
    int64_t m_saturation;
    int64_t m_value;

    THsvIntAdjust(double hue, double saturation, double value)
        : m_hue(TruncToInt32(hue * 10)), m_saturation(TruncToInt32(saturation * 1000)),
          m_value(TruncToInt32(value * 1000))
    {
    }

    uint32_t Apply(uint32_t pixel)
    {
        int32_t h, s, v;
        RgbToHsv(pixel, h, s, v);
        int64_t hue = h + m_hue;
        if (hue > 3599)
            hue -= 3600;
        // Multiplies before dividing to keep the precision: saturation 600 with factor 1500 gives
        // 900, while 800 gives 1200 and is capped at 1000.
        const int64_t sat = std::min<int64_t>(m_saturation * s / 1000, 1000);
        const int64_t val = std::min<int64_t>(m_value * v / 1000, 255);
        HsvToRgb(static_cast<int32_t>(hue), static_cast<int32_t>(sat), static_cast<int32_t>(val), pixel);
        return pixel;
    }
};

// Reuses the last result while the input repeats; the remembered pair starts
// as an all-zero pixel with an all-zero result.
template <class TAdjust>
struct TRepeatAdjust {
    TAdjust m_adjust;
    // The type follows what Apply returns, so the memory holds a 32-bit or a 64-bit pixel to suit
    // the adjust.
    decltype(std::declval<TAdjust&>().Apply(0)) m_lastIn = 0;
    decltype(m_lastIn) m_lastOut = 0;

    decltype(m_lastIn) Apply(decltype(m_lastIn) pixel)
    {
        if (pixel != m_lastIn) {
            m_lastIn = pixel;
            m_lastOut = m_adjust.Apply(pixel);
        }
        return m_lastOut;
    }
};

void BlendRaw(uint32_t& d, uint32_t s, uint32_t m)
{
    BlendNormalProtect32(d, s, m);
}

// The mask value is widened to the 16-bit range: 255 * 257 = 65535 and 128 * 257 = 32896.
void BlendRaw(uint64_t& d, uint64_t s, uint32_t m)
{
    BlendNormalProtect64(d, s, m * 257);
}

// Every pixel in row order; with a mask only where it is not 0, blended in
// at the mask value.
template <class TImage, class TAdjust>
void AdjustImage(TImage& image, const CImage8* mask, TAdjust adjust)
{
    for (int32_t y = 0; y < image.GetHeight(); ++y) {
        auto* row = image.PixelPtr(0, y);
        for (int32_t x = 0; x < image.GetWidth(); ++x) {
            // The mask is read at the image's own coordinates, so it must cover the whole image.
            // Without one, 255 merely gets past the test for 0.
            const uint32_t m = mask != nullptr ? mask->GetPixel(x, y).m_v : 255;
            if (m == 0)
                continue;
            auto v = RawOf(row[x]);
            const auto adjusted = adjust.Apply(v);
            if (mask == nullptr)
                v = adjusted;
            else
                BlendRaw(v, adjusted, m);
            StoreRaw(row[x], v);
        }
    }
}

} // namespace

bool HsvToRgb8(float hue, float saturation, float value, uint32_t& pixel)
{
    StoreRgb(HsvToRgbFloat(hue, saturation, value), pixel);
    return true;
}

bool HsvToRgb16(float hue, float saturation, float value, uint64_t& pixel)
{
    StoreRgb(HsvToRgbFloat(hue, saturation, value), pixel);
    return true;
}

// The exact comparisons with max work because callers pass one of the three channels as max. Each
// branch measures the offset from its own primary in sixths of the circle: 0 for red, 2 for green,
// 4 for blue.
float GetHueDegrees(float r, float g, float b, float max, float delta)
{
    float hue;
    if (r == max)
        hue = (g - b) / delta;
    else if (g == max)
        hue = (b - r) / delta + 2;
    else
        hue = (r - g) / delta + 4;
    hue *= 60;
    // Reds that lean towards blue come out negative: (1, 0, 0.5) gives -0.5, then -30, then 330.
    if (hue < 0)
        hue += 360;
    return hue;
}

bool RgbToHls8(uint32_t pixel, float& hue, float& lightness, float& saturation)
{
    HlsOf(ToRgbFloat(pixel), hue, lightness, saturation);
    return true;
}

bool RgbToHls16(uint64_t pixel, float& hue, float& lightness, float& saturation)
{
    HlsOf(ToRgbFloat(pixel), hue, lightness, saturation);
    return true;
}

bool RgbToHsv16(uint64_t pixel, float& hue, float& saturation, float& value)
{
    const TRgbFloat c = ToRgbFloat(pixel);
    const float max = std::max({c.r, c.g, c.b});
    const float min = std::min({c.r, c.g, c.b});
    value = max;
    hue = 0;
    saturation = 0;
    // Black must leave before the division by max.
    if (max == 0)
        return true;
    saturation = (max - min) / max;
    // A grey has no spread to divide by, so it keeps the hue 0 set above.
    if (saturation != 0)
        hue = GetHueDegrees(c.r, c.g, c.b, max, max - min);
    return true;
}

bool HlsToRgb8(float hue, float lightness, float saturation, uint32_t& pixel)
{
    StoreRgb(HlsToRgbFloat(hue, lightness, saturation), pixel);
    return true;
}

bool HlsToRgb16(float hue, float lightness, float saturation, uint64_t& pixel)
{
    StoreRgb(HlsToRgbFloat(hue, lightness, saturation), pixel);
    return true;
}

void AdjustHls32(CImage32& image, double hueShift, double lightness, double saturation)
{
    AdjustImage(image, nullptr, THlsAdjust{hueShift, lightness, saturation});
}

void AdjustHls32Masked(CImage32& image, const CImage8& mask, double hueShift, double lightness, double saturation)
{
    AdjustImage(image, &mask, THlsAdjust{hueShift, lightness, saturation});
}

void AdjustHsv64(CImage64& image, double hueShift, double saturation, double value)
{
    // The inner braces fill the wrapped adjust, and the remembered pair takes its defaults, so no
    // result carries over from one call to the next.
    AdjustImage(image, nullptr, TRepeatAdjust<THsvFloatAdjust>{{hueShift, saturation, value}});
}

void AdjustHsv64Masked(CImage64& image, const CImage8& mask, double hueShift, double saturation, double value)
{
    AdjustImage(image, &mask, TRepeatAdjust<THsvFloatAdjust>{{hueShift, saturation, value}});
}

void AdjustHsvInt32(CImage32& image, double hueShift, double saturation, double value)
{
    AdjustImage(image, nullptr, TRepeatAdjust<THsvIntAdjust>{THsvIntAdjust(hueShift, saturation, value)});
}

void AdjustHsvInt32Masked(CImage32& image, const CImage8& mask, double hueShift, double saturation, double value)
{
    AdjustImage(image, &mask, TRepeatAdjust<THsvIntAdjust>{THsvIntAdjust(hueShift, saturation, value)});
}

} // namespace vask
