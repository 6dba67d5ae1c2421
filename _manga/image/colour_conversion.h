// Conversions between pixels and the cylindrical HLS and HSV colour models
// (hue in degrees 0 up to 360, lightness, saturation and value 0..1), in
// single precision, and the hue adjusts of flat images built on them.
// 32-bit pixels are 0xAARRGGBB; 64-bit pixels hold 16-bit channels B, G, R,
// A from the low end. The conversions to RGB write B, G and R only; the alpha
// keeps its value. Channels are truncated.
#pragma once

#include <cstdint>

namespace vask {

class CImage8;
class CImage32;
class CImage64;

// Hue in degrees 0 up to 360 of channels r, g, b (0..1) whose largest is max
// and whose spread max - min is delta (not 0); ties go to red, then green.
float GetHueDegrees(float r, float g, float b, float max, float delta);

// A grey colour gives hue 0 and saturation 0. Always true.
bool RgbToHls8(uint32_t pixel, float& hue, float& lightness, float& saturation);
bool RgbToHls16(uint64_t pixel, float& hue, float& lightness, float& saturation);
// Black gives saturation 0, a grey hue 0. Always true.
bool RgbToHsv16(uint64_t pixel, float& hue, float& saturation, float& value);
// Saturation 0 gives grey of the lightness; hue -1 (undefined) with a
// saturation gives black. Always true.
bool HlsToRgb8(float hue, float lightness, float saturation, uint32_t& pixel);
bool HlsToRgb16(float hue, float lightness, float saturation, uint64_t& pixel);

// Saturation 0 gives grey of the value whatever the hue; hue 360 is red; a
// hue below 0 or above 360 with a saturation gives black. Always true.
bool HsvToRgb8(float hue, float saturation, float value, uint32_t& pixel);
bool HsvToRgb16(float hue, float saturation, float value, uint64_t& pixel);

// Hue adjusts of every pixel in row order: the hue shifted in degrees (minus
// 360 once it reaches 360), the other two components scaled by their factors
// and capped at 1; alpha stays. The masked forms change pixels whose mask
// value (the mask has the image's size) is not 0 and blend the result in at
// that value. The HSV forms reuse the last result while the input repeats.
void AdjustHls32(CImage32& image, double hueShift, double lightness, double saturation);
void AdjustHls32Masked(CImage32& image, const CImage8& mask, double hueShift, double lightness, double saturation);
void AdjustHsv64(CImage64& image, double hueShift, double saturation, double value);
void AdjustHsv64Masked(CImage64& image, const CImage8& mask, double hueShift, double saturation, double value);
// In the integer model: hue in tenths of a degree (shift trunc(10 hueShift)),
// saturation 0..1000 and value 0..255 scaled by trunc(1000 factor) / 1000.
void AdjustHsvInt32(CImage32& image, double hueShift, double saturation, double value);
void AdjustHsvInt32Masked(CImage32& image, const CImage8& mask, double hueShift, double saturation, double value);

} // namespace vask
