/*
 * Fills a 256-entry table from the two settings, then replaces each pixel by its entry, so the
 * floating-point work does not grow with the image.
 */
#include "_manga/filter/pixel_maps.h"

#include "_manga/image/image.h"

#include <algorithm>
#include <cmath>

namespace vask {

namespace {

// Contrast 100 gives 4; contrast -100 gives 0, which turns every level into 128 plus brightness.
double GetContrastFactor(int contrast)
{
    if (contrast > 0)
        return contrast / 100.0 * 3 + 1;
    if (contrast < 0)
        return (contrast + 100) / 100.0;
    return 1.0;
}

} // namespace

void MakeBrightContrastTable8(uint8_t table[256], int brightness, int contrast)
{
    const double factor = GetContrastFactor(contrast);
    for (int d = -128; d < 128; ++d) {
        // In doubles, so that extreme settings clamp instead of overflowing.
        const double v = std::trunc(factor * d + 128) + brightness;
        // Contrast 50, brightness -20, level 200: d is 72, 2.5 * 72 + 128 is 308, less 20 is 288,
        // stored as 255.
        table[d + 128] = static_cast<uint8_t>(std::clamp(v, 0.0, 255.0));
    }
}

void ApplyTable8(CImage8& image, const uint8_t table[256])
{
    for (int32_t y = 0; y < image.GetHeight(); ++y) {
        TPixel8* row = image.PixelPtr(0, y);
        for (int32_t x = 0; x < image.GetWidth(); ++x)
            row[x].m_v = table[row[x].m_v];
    }
}

void BrightContrast8(CImage8& image, int brightness, int contrast)
{
    uint8_t table[256];
    MakeBrightContrastTable8(table, brightness, contrast);
    ApplyTable8(image, table);
}

} // namespace vask
