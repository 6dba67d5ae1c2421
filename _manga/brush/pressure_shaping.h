// How a brush reshapes the pressures of a finished stroke: a multiplier
// chosen by the stroke's mean pressure (pen or finger), a fade-in and a
// fade-out over fractions of the stroke length, and ink pools that add
// pressure at both ends.
#pragma once

#include <string>

namespace vask {

// Fade curves (ppFadeFunc) and ink-pool curves (ppInkFunc).
enum : int {
    kFadeLinear = 0,
    kFadeSmooth = 1,
    kInkLinear = 0,
    kInkDrop = 1,
};

// 1 "smooth", anything else "linear"; 1 for exactly "smooth", else 0.
std::string FadeFuncToString(int func);
int FadeFuncFromString(const std::string& text);
// 1 "drop", anything else "linear"; 1 for exactly "drop", else 0.
std::string InkFuncToString(int func);
int InkFuncFromString(const std::string& text);

struct TPressureShaping {
    // Shaping is applied at stroke end.
    bool m_pp = false;
    // Multiplier of strokes whose mean pressure is below 0.75, and of the others.
    double m_stylusMul = 1.0;
    double m_fingerMul = 1.0;
    // Fractions of the stroke length, 0..1.
    double m_fadeInLen = 0.5;
    double m_fadeOutLen = 0.5;
    int m_fadeFunc = kFadeSmooth;
    // Ink pools: length as a fraction of the stroke length, the pressure added
    // at the very end, and a random extra for that amount.
    double m_inkPoolInLen = 0.0;
    double m_inkPoolInAdd = 0.0;
    double m_inkPoolInRandom = 0.0;
    double m_inkPoolOutLen = 0.0;
    double m_inkPoolOutAdd = 0.0;
    double m_inkPoolOutRandom = 0.0;
    int m_inkFunc = kInkDrop;

    TPressureShaping() = default;

    // These keep m_pp.
    void SetDefault();
    void SetNone();
    void SetInkPoolPreset();

    void SetMultipliers(double stylus, double finger);
    // Each clamped to 0..1; when their sum exceeds 1 both are divided by it.
    void SetFade(double in, double out, int func);
    void SetInkPool(double inLen, double inAdd, double inRandom, double outLen, double outAdd, double outRandom,
                    int func);

    // value x the fade at stroke position t (0..1), clamped to 0..1.
    double Fade(double t, double value) const;
};

} // namespace vask
