// Per-pixel value maps shared by the colour-adjustment filters and the brush
// model: lookup tables that map one channel value to another, and the
// appliers that run every pixel of a flat image through them.
#pragma once

#include <cstdint>

namespace vask {

class CImage8;

// Brightness/contrast map of 8-bit values: with the contrast factor f (1 + 3
// contrast / 100 above 0, (contrast + 100) / 100 below 0, 1 at 0), entry v is
// trunc(f (v - 128) + 128) + brightness, clamped to 0..255.
void MakeBrightContrastTable8(uint8_t table[256], int brightness, int contrast);

// Every pixel v of the image becomes table[v].
void ApplyTable8(CImage8& image, const uint8_t table[256]);

// MakeBrightContrastTable8 applied to every pixel of the image.
void BrightContrast8(CImage8& image, int brightness, int contrast);

} // namespace vask
