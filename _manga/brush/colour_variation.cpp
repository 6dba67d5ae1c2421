/*
 * Shifts a 64-bit colour by a fixed offset or by caller-supplied random numbers, working in either
 * of two colour models. The public methods pick the model at run time and hand over to one
 * template, ApplyOffset or ApplyJitter, whose model struct converts the pixel to hue, light and
 * saturation and back. Nothing is kept between calls, and an unknown model leaves the colour as it
 * was. ApplyAlpha stands apart: it needs no model and shares only the window arithmetic.
 */
#include "_manga/brush/colour_variation.h"

#include <cmath>

#include "_manga/image/colour_conversion.h"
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
    // A tiny negative remainder such as -1e-20 plus 360 rounds to exactly 360 in double, so that
    // case is folded to 0.
    return static_cast<float>(h >= kFullTurn ? 0.0 : h);
}

// Towards 1 by a positive percentage of the way, towards 0 by a negative one.
float ShiftToward(float k, int32_t percent)
{
    // With k = 0.4, 50 percent gives 0.4 + 0.5 x 0.6 = 0.7 and -50 percent gives 0.2; percentages
    // in -100..100 keep k inside 0..1.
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
    // For v = 0.9 and w = 0.4 the window 0.7..1.1 is pushed to 0.6..1, so r = 0.5 yields 0.8. The
    // width survives the push, which keeps the spread the same near the ends.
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
    // 50 percent spans half a turn centred on the hue: r = 0 gives -90 degrees, r = 0.5 gives 0.
    return percent / 100.0 * (r - 0.5) * kFullTurn;
}

// The two models as hue, light and saturation: in HCL the luma is the light
// and the chroma the saturation.
struct THclModel {
    // The conversion functions take chroma before luma, so the last two arguments swap places
    // here.
    static void ToModel(uint64_t color, float& hue, float& light, float& sat) { PixelToHcy64(color, hue, sat, light); }
    static void FromModel(float hue, float light, float sat, uint64_t& color) { HcyToPixel64(hue, sat, light, color); }
};

struct THslModel {
    static void ToModel(uint64_t color, float& hue, float& light, float& sat) { RgbToHls16(color, hue, light, sat); }
    static void FromModel(float hue, float light, float sat, uint64_t& color) { HlsToRgb16(hue, light, sat, color); }
};

template <class TModel>
void ApplyOffset(const TColorOffset& offset, uint64_t& color)
{
    float hue;
    float light;
    float sat;
    TModel::ToModel(color, hue, light, sat);
    TModel::FromModel(WrapHue(static_cast<double>(hue) + offset.m_hue), ShiftToward(light, offset.m_light),
                      ShiftToward(sat, offset.m_sat), color);
}

template <class TModel>
void ApplyJitter(const TColorJitter& jitter, bool hueOn, uint64_t& color, double r1, double r2, double r3)
{
    float hue;
    float light;
    float sat;
    if (hueOn) {
        TModel::ToModel(color, hue, light, sat);
        TModel::FromModel(WrapHue(hue + GetHueJitter(jitter.m_hue, r1)), light, sat, color);
    }
    if (jitter.m_light > 0 || jitter.m_sat > 0) {
        // Converted afresh because the hue step has rewritten the colour, and without that step
        // the three values are still unset.
        TModel::ToModel(color, hue, light, sat);
        if (jitter.m_light > 0)
            light = JitterValue(light, jitter.m_light, r2);
        if (jitter.m_sat > 0)
            sat = JitterValue(sat, jitter.m_sat, r3);
        TModel::FromModel(hue, light, sat, color);
    }
}

} // namespace

void TColorOffset::Apply(uint64_t& color) const
{
    if (m_hue == 0 && m_light == 0 && m_sat == 0)
        return;
    if (m_model == kColorModelHcl)
        ApplyOffset<THclModel>(*this, color);
    else if (m_model == kColorModelHsl)
        ApplyOffset<THslModel>(*this, color);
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
    // A negative hue percentage still jitters here, mirrored in r1, while ApplyHsl takes it as
    // off.
    ApplyJitter<THclModel>(*this, m_hue != 0, color, r1, r2, r3);
}

void TColorJitter::ApplyHsl(uint64_t& color, double r1, double r2, double r3) const
{
    ApplyJitter<THslModel>(*this, m_hue > 0, color, r1, r2, r3);
}
int TColorJitter::ApplyAlpha(int alpha, double r) const
{
    if (m_alpha <= 0)
        return alpha;
    // Alpha 65535 at 20 percent with r = 0.5: the window becomes 0.8..1, its middle 0.9, and the
    // result 58981 after truncation.
    const double v = JitterInWindow(alpha / kAlphaMax, m_alpha / 100.0, r) * kAlphaMax;
    // A window wider than 1 can reach below 0; the negated test sends NaN to 0 as well.
    if (!(v > 0))
        return 0;
    return v >= kAlphaMax ? static_cast<int>(kAlphaMax) : static_cast<int>(v);
}

} // namespace vask
