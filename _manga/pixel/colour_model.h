// Conversions between RGB and the engine's other colour models: hue-chroma-luma
// (HCY, used by the hue, saturation, colour and luminosity blend modes), integer
// HSV, one channel of the classic HLS model, and Oklab. All functions are pure.
#pragma once

#include <cstdint>

namespace vask {

// Luma weights of the HCY model in single precision; they add up to slightly
// less than 1.
constexpr float kLumaR = 0.3f;
constexpr float kLumaG = 0.59f;
constexpr float kLumaB = 0.11f;

// Hue of a grey colour, which has none.
constexpr float kHueGrey = -1.0f;

// R, G, B in 0..1 -> hue h in degrees (0 <= h < 360, or kHueGrey), chroma c =
// max - min and luma y = 0.3 R + 0.59 G + 0.11 B (single-precision weights).
void RgbToHcy(float r, float g, float b, float& h, float& c, float& y);
// HCY of a 32-bit pixel 0xAARRGGBB (channels / 255) or of a 64-bit pixel with
// 16-bit channels B, G, R, A from the low end (channels / 65535); alpha ignored.
void PixelToHcy32(uint32_t pixel, float& h, float& c, float& y);
void PixelToHcy64(uint64_t pixel, float& h, float& c, float& y);

// HCY -> integer R, G, B, each channel times scale (255 or 65535) truncated.
// Hue and luma are kept; chroma is given up where the colour is out of gamut.
void HcyToRgb(float h, float c, float y, int32_t scale, int32_t& r, int32_t& g, int32_t& b);
// Above the gamut HcyToRgb cuts the chroma back until the largest channel
// reaches 1 in exact arithmetic; whether it reaches 1 in the extended
// precision HcyToRgb works in (the channel is then scale, else scale - 1).
// For count colours of hue h[i] in sector[i] = trunc(h[i] / 60) = 0..5
// above the gamut, reaches[i] for colour i; the colours are independent, so
// that their extended-precision steps overlap.
void HcyLargestReachesOne(const float* h, const int32_t* sector, const float* y, int32_t count, bool* reaches);
// Writes B, G, R of the pixel (scale 255 or 65535); the alpha is kept.
void HcyToPixel32(float h, float c, float y, uint32_t& pixel);
void HcyToPixel64(float h, float c, float y, uint64_t& pixel);

// 0xRRGGBB (higher bits ignored) -> hue in tenths of a degree (0..3599, a
// multiple of 6), saturation in thousandths (0..1000), value 0..255.
bool RgbToHsv(uint32_t rgb, int32_t& h, int32_t& s, int32_t& v);
// HSV -> B, G, R of a 32-bit pixel; the alpha is kept. Hue 3600 equals hue 0;
// a hue outside -599..3600 gives black.
bool HsvToRgb(int32_t h, int32_t s, int32_t v, uint32_t& pixel);
void HsvToRgbInt(int32_t h, int32_t s, int32_t v, int32_t& r, int32_t& g, int32_t& b);

// One channel of the HLS-to-RGB conversion for the given hue in degrees.
float HlsValue(float lo, float hi, float hue);

struct TOklab {
    float L;
    float a;
    float b;
};

struct TLinearRgb {
    float r;
    float g;
    float b;
};

// Negative linear channels have no cube root here and give NaN.
TOklab LinearRgbToOklab(float r, float g, float b);
TLinearRgb OklabToLinearRgb(float L, float a, float b);

} // namespace vask
