// Variations of a stroke colour: a fixed offset of hue, light and saturation
// and a random jitter of the same and of the alpha, each in the HCL model
// (hue, chroma, luma) or the HSL model. Colours are 64-bit pixels, 16-bit
// channels B, G, R, A from the low end; the alpha of a colour is kept.
#pragma once

#include <cstdint>

namespace vask {

enum TColorModel : int32_t {
    kColorModelHcl = 0,
    kColorModelHsl = 1,
};

struct TColorOffset {
    int32_t m_model = kColorModelHcl;
    // Degrees.
    int32_t m_hue = 0;
    // Percent; negative values lower, positive values raise.
    int32_t m_light = 0;
    int32_t m_sat = 0;

    // Unchanged when the three offsets are 0 or the model is unknown.
    void Apply(uint64_t& color) const;
};

struct TColorJitter {
    int32_t m_model = kColorModelHcl;
    // Percent each.
    int32_t m_hue = 0;
    int32_t m_light = 0;
    int32_t m_sat = 0;
    int32_t m_alpha = 0;

    // r1 varies the hue, r2 the light, r3 the saturation; each in [0, 1).
    void Apply(uint64_t& color, double r1, double r2, double r3) const;
    void ApplyHcl(uint64_t& color, double r1, double r2, double r3) const;
    void ApplyHsl(uint64_t& color, double r1, double r2, double r3) const;
    // The 16-bit alpha varied by r, held at 0..65535.
    int ApplyAlpha(int alpha, double r) const;
};

} // namespace vask
