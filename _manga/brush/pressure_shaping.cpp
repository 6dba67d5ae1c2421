/*
 * Converts fade and ink curve codes to text and back, fills the shaping values from presets or
 * arguments, and evaluates the fade. The presets and setters store their values at once, so the
 * last call wins. Fade reads just the two fade lengths and the fade curve.
 */
#include "_manga/brush/pressure_shaping.h"

#include <algorithm>
#include <cmath>

#include "_manga/core/maths.h"

namespace vask {

std::string FadeFuncToString(int func)
{
    return func == kFadeSmooth ? "smooth" : "linear";
}

int FadeFuncFromString(const std::string& text)
{
    return text == "smooth" ? kFadeSmooth : kFadeLinear;
}

std::string InkFuncToString(int func)
{
    return func == kInkDrop ? "drop" : "linear";
}

int InkFuncFromString(const std::string& text)
{
    return text == "drop" ? kInkDrop : kInkLinear;
}

void TPressureShaping::SetDefault()
{
    // The assignment below resets every field to its header default, so the flag is held here and
    // put back after it.
    const bool pp = m_pp;
    *this = TPressureShaping();
    m_pp = pp;
}

void TPressureShaping::SetNone()
{
    SetMultipliers(1.0, 1.0);
    m_fadeInLen = 0.0;
    m_fadeOutLen = 0.0;
    // With both lengths 0, Fade multiplies by 1 whichever curve is set.
    m_fadeFunc = kFadeSmooth;
    SetInkPool(0.0, 0.0, 0.0, 0.0, 0.0, 0.0, kInkDrop);
}

void TPressureShaping::SetInkPoolPreset()
{
    m_fadeInLen = 0.0;
    m_fadeOutLen = 0.0;
    m_fadeFunc = kFadeSmooth;
    SetInkPool(0.15, 0.3, 0.0, 0.15, 0.3, 0.0, kInkDrop);
    SetMultipliers(0.8, 0.6);
}

void TPressureShaping::SetMultipliers(double stylus, double finger)
{
    m_stylusMul = stylus;
    m_fingerMul = finger;
}

void TPressureShaping::SetFade(double in, double out, int func)
{
    in = std::clamp(in, 0.0, 1.0);
    out = std::clamp(out, 0.0, 1.0);
    const double sum = in + out;
    // In 0.9 and out 0.6 sum to 1.5 and become 0.6 and 0.4, so the fade-out starts where the
    // fade-in ends.
    if (sum > 1.0) {
        in /= sum;
        out /= sum;
    }
    m_fadeInLen = in;
    m_fadeOutLen = out;
    m_fadeFunc = func;
}

void TPressureShaping::SetInkPool(double inLen, double inAdd, double inRandom, double outLen, double outAdd,
                                  double outRandom, int func)
{
    m_inkPoolInLen = inLen;
    m_inkPoolInAdd = inAdd;
    m_inkPoolInRandom = inRandom;
    m_inkPoolOutLen = outLen;
    m_inkPoolOutAdd = outAdd;
    m_inkPoolOutRandom = outRandom;
    m_inkFunc = func;
}

double TPressureShaping::Fade(double t, double value) const
{
    double e = 1.0;
    if (m_fadeInLen != 0.0 && t < m_fadeInLen) {
        e = t / m_fadeInLen;
        if (m_fadeFunc == kFadeSmooth)
            e = std::sin(e * kPi / 2);
    }
    // This replaces the fade-in factor rather than multiplying it. With a length of 0.25, t = 0.9
    // gives 1 - 0.15 / 0.25 = 0.4, which the smooth curve lifts to about 0.59.
    if (m_fadeOutLen != 0.0 && t > 1.0 - m_fadeOutLen) {
        e = 1.0 - (t - (1.0 - m_fadeOutLen)) / m_fadeOutLen;
        if (m_fadeFunc == kFadeSmooth)
            e = std::sin(e * kPi / 2);
    }
    return std::clamp(value * e, 0.0, 1.0);
}

} // namespace vask
