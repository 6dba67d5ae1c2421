// Per-pixel value maps shared by the colour-adjustment filters and the brush
// model: lookup tables that map one channel value to another, the appliers
// that run every pixel of a flat image through them, the grey conversions
// and the colour balance of one pixel.
//
// The builders fill caller-owned tables entirely. Parameters outside the
// callers' ranges never reach undefined arithmetic: computed values are
// truncated with TruncToInt32 and held at the channel's range, and posterize
// takes at least 2 levels.
#pragma once

#include <cstdint>

namespace vask {

class CImage8;
class CImage16;
class CImage32;
class CImage64;

// Levels: reals in 0..1 except the gamma (applied as power 1 / gamma).
struct TLevelParam {
    double m_inputBlack;
    double m_inputMid; // the dialog's middle handle; the builders do not read it
    double m_inputWhite;
    double m_outputBlack;
    double m_outputWhite;
    double m_gamma;
};

// Colour balance amounts; only amounts above 0 have an effect.
struct TColorBalanceParam {
    int32_t m_red;
    int32_t m_yellow;
    int32_t m_green;
    int32_t m_cyan;
    int32_t m_blue;
    int32_t m_magenta;
};

// ---- table builders ----

// t[i] = 255 - i.
void MakeNegateTable8(uint8_t table[256]);
// x = i / 255 held in input black .. input white, r = (x - black) / (white -
// black), t[i] = trunc((output black + r^(1 / gamma) (output white - output
// black)) 255).
void MakeLevelTable8(uint8_t table[256], const TLevelParam& param);
// step = 255 / n, t[i] = trunc(255 / (n - 1) trunc(i / step)), at most 255.
void MakePosterizeTable8(uint8_t table[256], int32_t levels);
// t[i] = min(255, trunc(percent i / 100)).
void MakeScaleTable8(uint8_t table[256], int32_t percent);
// t[i] = trunc(values[i]).
void MakeCurveTable8(uint8_t table[256], const double values[256]);
// Brightness/contrast map of 8-bit values: with the contrast factor f (1 + 3
// contrast / 100 above 0, (contrast + 100) / 100 below 0, 1 at 0), entry v is
// trunc(f (v - 128) + 128) + brightness, clamped to 0..255.
void MakeBrightContrastTable8(uint8_t table[256], int brightness, int contrast);

// The same on 65536 entries scaled to 65535; the brightness counts 256 a step.
void MakeNegateTable16(uint16_t table[65536]);
void MakeLevelTable16(uint16_t table[65536], const TLevelParam& param);
void MakePosterizeTable16(uint16_t table[65536], int32_t levels);
void MakeCurveTable16(uint16_t table[65536], const double values[65536]);
void MakeBrightContrastTable16(uint16_t table[65536], int brightness, int contrast);

// ---- table appliers ----
// The masked forms take a mask of the image's size (another size: nothing
// happens) or none, then the constant opacity's low byte serves every pixel.
// A pixel of opacity 0 stays; others take the mapped value blended in by
// their image's BlendPixelOpaque, the opacity times 257 for 16-bit channels.
// Colour pixels keep their alpha, which also weighs the blend.

// Every pixel v of the image becomes table[v].
void ApplyTable8(CImage8& image, const uint8_t table[256]);
void ApplyTable8Masked(CImage8& image, const CImage8* mask, uint32_t opacity, const uint8_t table[256]);
void ApplyTable16(CImage16& image, const uint16_t table[65536]);
void ApplyTable16Masked(CImage16& image, const CImage8* mask, uint32_t opacity, const uint16_t table[65536]);
void ApplyTable32(CImage32& image, const uint8_t red[256], const uint8_t green[256], const uint8_t blue[256]);
void ApplyTable32Masked(CImage32& image, const CImage8* mask, uint32_t opacity, const uint8_t red[256],
                        const uint8_t green[256], const uint8_t blue[256]);
void ApplyTable64(CImage64& image, const uint16_t red[65536], const uint16_t green[65536],
                  const uint16_t blue[65536]);
void ApplyTable64Masked(CImage64& image, const CImage8* mask, uint32_t opacity, const uint16_t red[65536],
                        const uint16_t green[65536], const uint16_t blue[65536]);

// MakeBrightContrastTable8 applied to every pixel of the image.
void BrightContrast8(CImage8& image, int brightness, int contrast);

// ---- grey conversions ----
// Pixels with alpha 0 stay. The masked forms take a mask of the image's size
// (the caller guarantees it): m 0 keeps, 255 takes the grey, between each
// colour channel becomes (grey m + channel (255 - m)) / 255.

void GrayByLuminance32(CImage32& image);
void GrayByLuminance32Masked(CImage32& image, const CImage8& mask);
void GrayByAverage32(CImage32& image);
void GrayByAverage32Masked(CImage32& image, const CImage8& mask);
void GrayByLuminance64(CImage64& image);
void GrayByLuminance64Masked(CImage64& image, const CImage8& mask);
void GrayByAverage64(CImage64& image);
void GrayByAverage64Masked(CImage64& image, const CImage8& mask);

// ---- colour balance ----

// Tints the pixel towards each colour whose amount is above 0 by a weight
// that peaks at mid lightness, then restores its luma. Lightness below 2 or
// above 253 leaves it alone; alpha never changes.
void ColorBalancePixel(uint32_t& pixel, const TColorBalanceParam& param);
// ColorBalancePixel of every pixel with alpha above 0.
void ColorBalance32(CImage32& image, const TColorBalanceParam& param);
// The same where the mask (of the image's size) is not 0, blended in at the
// mask value.
void ColorBalance32Masked(CImage32& image, const CImage8& mask, const TColorBalanceParam& param);

} // namespace vask
