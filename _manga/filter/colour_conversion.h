// Conversions between pixels and the cylindrical HLS and HSV colour models
// (hue in degrees 0 up to 360, lightness, saturation and value 0..1), in
// single precision.
// 64-bit pixels hold 16-bit channels B, G, R, A from the low end. The
// conversions to RGB write B, G and R only; the alpha keeps its value.
#pragma once

#include <cstdint>

namespace vask {

// Hue in degrees 0 up to 360 of channels r, g, b (0..1) whose largest is max
// and whose spread max - min is delta (not 0); ties go to red, then green.
float GetHueDegrees(float r, float g, float b, float max, float delta);

// A grey colour gives hue 0 and saturation 0. Always true.
bool RgbToHls16(uint64_t pixel, float& hue, float& lightness, float& saturation);
// Saturation 0 gives grey of the lightness; hue -1 (undefined) with a
// saturation gives black. Channels are truncated. Always true.
bool HlsToRgb16(float hue, float lightness, float saturation, uint64_t& pixel);

// Saturation 0 gives grey of the value whatever the hue; hue 360 is red; a
// hue below 0 or above 360 with a saturation gives black. B, G, R written,
// truncated. Always true.
bool HsvToRgb8(float hue, float saturation, float value, uint32_t& pixel);
bool HsvToRgb16(float hue, float saturation, float value, uint64_t& pixel);

} // namespace vask
