#include "_manga/brush/colour_variation.h"

#include <cmath>

#include "_manga/filter/colour_conversion.h"
#include "_manga/pixel/colour_model.h"

namespace vask {

namespace {

constexpr double kFullTurn = 360.0;
constexpr double kAlphaMax = 65535.0;

// Into [0, 360).
float WrapHue(double hue)
{
    double h = std::fmod(hue, kFullTurn);
    if (h < 0)
        h += kFullTurn;
    return static_cast<float>(h >= kFullTurn ? 0.0 : h);
}

// Towards 1 by a positive percentage of the way, towards 0 by a negative one.
float ShiftToward(float k, int32_t percent)
{
    const double x = percent / 100.0;
    if (x > 0)
        return static_cast<float>(k + x * (1.0 - k));
    if (x < 0)
        return static_cast<float>(k * (1.0 + x));
    return k;
}

// v moved to a random place r of the window of width w around it, the window
// first pushed into 0..1 as far as its width allows.
double JitterInWindow(double v, double w, double r)
{
    double low = v - w / 2;
    double high = v + w / 2;
    if (low < 0) {
        low = 0;
        high = w;
    }
    if (high > 1) {
        low = 1 - w;
        high = 1;
    }
    return low + r * (high - low);
}

float JitterValue(float v, int32_t percent, double r)
{
    return static_cast<float>(JitterInWindow(v, percent / 100.0, r));
}

double GetHueJitter(int32_t percent, double r)
{
    return percent / 100.0 * (r - 0.5) * kFullTurn;
}

} // namespace

void TColorOffset::Apply(uint64_t& color) const
{
    if (m_hue == 0 && m_light == 0 && m_sat == 0)
        return;
    float h;
    float a;
    float b;
    if (m_model == kColorModelHcl) {
        PixelToHcy64(color, h, a, b); // a chroma, b luma
        HcyToPixel64(WrapHue(static_cast<double>(h) + m_hue), ShiftToward(a, m_sat), ShiftToward(b, m_light),
                     color);
    } else if (m_model == kColorModelHsl) {
        RgbToHls16(color, h, a, b); // a lightness, b saturation
        HlsToRgb16(WrapHue(static_cast<double>(h) + m_hue), ShiftToward(a, m_light), ShiftToward(b, m_sat), color);
    }
}

void TColorJitter::Apply(uint64_t& color, double r1, double r2, double r3) const
{
    if (m_model == kColorModelHcl)
        ApplyHcl(color, r1, r2, r3);
    else if (m_model == kColorModelHsl)
        ApplyHsl(color, r1, r2, r3);
}

void TColorJitter::ApplyHcl(uint64_t& color, double r1, double r2, double r3) const
{
    float h;
    float c;
    float y;
    if (m_hue != 0) {
        PixelToHcy64(color, h, c, y);
        HcyToPixel64(WrapHue(h + GetHueJitter(m_hue, r1)), c, y, color);
    }
    if (m_light > 0 || m_sat > 0) {
        PixelToHcy64(color, h, c, y);
        if (m_light > 0)
            y = JitterValue(y, m_light, r2);
        if (m_sat > 0)
            c = JitterValue(c, m_sat, r3);
        HcyToPixel64(h, c, y, color);
    }
}

void TColorJitter::ApplyHsl(uint64_t& color, double r1, double r2, double r3) const
{
    float h;
    float l;
    float s;
    if (m_hue > 0) {
        RgbToHls16(color, h, l, s);
        HlsToRgb16(WrapHue(h + GetHueJitter(m_hue, r1)), l, s, color);
    }
    if (m_light > 0 || m_sat > 0) {
        RgbToHls16(color, h, l, s);
        if (m_light > 0)
            l = JitterValue(l, m_light, r2);
        if (m_sat > 0)
            s = JitterValue(s, m_sat, r3);
        HlsToRgb16(h, l, s, color);
    }
}

int TColorJitter::ApplyAlpha(int alpha, double r) const
{
    if (m_alpha <= 0)
        return alpha;
    const double v = JitterInWindow(alpha / kAlphaMax, m_alpha / 100.0, r) * kAlphaMax;
    if (!(v > 0))
        return 0;
    return v >= kAlphaMax ? static_cast<int>(kAlphaMax) : static_cast<int>(v);
}

} // namespace vask
