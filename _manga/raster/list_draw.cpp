/*
 * Holds stateless helpers: value functions that mostly write back through their reference
 * arguments, and list painting built on BlendRect and DrawRectOutline. The combo mappings come in
 * inverse pairs, so both functions of a pair must change together. The frame functions form a
 * chain: the scaled frame works out its geometry and passes it to the nested outlines, which both
 * image types share through one template.
 */
#include "_manga/raster/list_draw.h"

#include "_manga/pixel/global_options.h"
#include "_manga/image/colour_conversion.h"
#include "_manga/image/image_view.h"
#include "_manga/raster/line_draw.h"
#include "_manga/core/ui_scale.h"

#include <algorithm>
#include <cmath>

namespace vask {

namespace {

const TPixel32 kListSelectColor{0xFF80C4F7u};
const TPixel32 kListHoverDarkColor{0xFFFFFFFFu};

// The magnitude with the sign of value, 0 counting as negative.
double WithSignOf(double value, double magnitude)
{
    return value > 0 ? magnitude : -magnitude;
}

template <class TImage>
void DrawNestedOutlines(TImage& image, int32_t x, int32_t y, int32_t w, int32_t h, TPixel32 colour,
                        uint8_t opacity, int32_t n)
{
    // Each step moves in by one pixel and loses two in size, so the frame thickens inward: w = 5
    // gives widths 5, 3, 1. With n of 0 or less nothing is drawn.
    for (int32_t i = 0; i < n; ++i)
        DrawRectOutline(image, x + i, y + i, w - 2 * i, h - 2 * i, colour, opacity);
}

} // namespace

// ---- value helpers ----

void ClampImageSize(int32_t& width, int32_t& height)
{
    width = std::min(std::max(width, 1), kMaxImageSize);
    height = std::min(std::max(height, 1), kMaxImageSize);
}

void NormalizeRectD(double& x, double& y, double& w, double& h)
{
    if (w < 0) {
        // The edge must move while w is still negative: x = 10, w = -4 becomes x = 6, w = 4.
        x += w;
        w = -w;
    }
    if (h < 0) {
        y += h;
        h = -h;
    }
}

void EqualizeMagnitude(double& a, double& b)
{
    // Taken before either value is overwritten. For example 3 and -5 become 5 and -5, while 0 and
    // 4 become -4 and 4.
    const double magnitude = std::max(std::fabs(a), std::fabs(b));
    a = WithSignOf(a, magnitude);
    b = WithSignOf(b, magnitude);
}

int GetLayerClipMode(bool clipping, bool masking, bool third)
{
    if (third)
        return 3;
    if (masking)
        return 2;
    return clipping ? 1 : 0;
}

void ColorToHsvF(TPixel32 colour, float& hue, float& saturation, float& value)
{
    const float r = ((colour.m_v >> 16) & 0xFF) / 255.0f;
    const float g = ((colour.m_v >> 8) & 0xFF) / 255.0f;
    const float b = (colour.m_v & 0xFF) / 255.0f;
    const float largest = std::max(r, std::max(g, b));
    const float delta = largest - std::min(r, std::min(g, b));
    value = largest;
    // The test keeps black from dividing 0 by 0.
    saturation = largest == 0 ? 0.0f : delta / largest;
    // Black and greys end here with delta 0, where no channel stands out to give a hue.
    if (saturation == 0) {
        hue = 0.0f;
        return;
    }
    hue = GetHueDegrees(r, g, b, largest, delta);
}

int ComboIndexToValue(int index)
{
    // The two branches meet without a gap: index 40 gives 40, index 41 gives 410 - 360 = 50.
    return index <= 40 ? index : 10 * index - 360;
}

int ValueToComboIndex(int value)
{
    // Values between two entries fall to the lower one: 50 gives 41, and so does 59.
    return value <= 40 ? value : (value - 40) / 10 + 40;
}

int ComboIndexToValueOrNone(int index)
{
    // Every entry sits one place later than in the plain list: 0 gives -1, 41 gives 40, 42 gives
    // 50.
    return index <= 41 ? index - 1 : 10 * index - 370;
}

int ValueOrNoneToComboIndex(int value)
{
    return value <= 40 ? value + 1 : (value - 40) / 10 + 41;
}

// ---- list drawing helpers ----

void FillListSelection(CImage32& image, int32_t x, int32_t y, int32_t w, int32_t h, bool strong)
{
    image.BlendRect(x, y, w, h, kListSelectColor, strong ? 196 : 148);
}

TPixel32 GetListSelectionTextColor()
{
    return TPixel32{0xFF000000u};
}

void FillListHover(CImage32& image, int32_t x, int32_t y, int32_t w, int32_t h)
{
    if (IsDarkTheme())
        image.BlendRect(x, y, w, h, kListHoverDarkColor, 12);
    else
        image.BlendRect(x, y, w, h, kListSelectColor, 24);
}

void DrawInsertMark(CImage32& image, int32_t x, int32_t y, int32_t w, TPixel32 colour)
{
    // The bands do not overlap, so no row is blended twice. For y = 10, rows 8 to 11 get 192, rows
    // 7 and 12 get 128, 6 and 13 get 64, 5 and 14 get 48.
    image.BlendRect(x, y - 2, w, 4, colour, 192);
    image.BlendRect(x, y - 3, w, 1, colour, 128);
    image.BlendRect(x, y + 2, w, 1, colour, 128);
    image.BlendRect(x, y - 4, w, 1, colour, 64);
    image.BlendRect(x, y + 3, w, 1, colour, 64);
    image.BlendRect(x, y - 5, w, 1, colour, 48);
    image.BlendRect(x, y + 4, w, 1, colour, 48);
}

void DrawRectOutlines(CImage32& image, int32_t x, int32_t y, int32_t w, int32_t h, TPixel32 colour,
                      uint8_t opacity, int32_t n)
{
    DrawNestedOutlines(image, x, y, w, h, colour, opacity, n);
}

void DrawRectOutlines(CImageView& image, int32_t x, int32_t y, int32_t w, int32_t h, TPixel32 colour,
                      uint8_t opacity, int32_t n)
{
    DrawNestedOutlines(image, x, y, w, h, colour, opacity, n);
}

void DrawScaledRectOutline(CImage32& image, int32_t x, int32_t y, int32_t w, int32_t h, int32_t margin,
                           TPixel32 colour, uint8_t opacity)
{
    // A scale below 1 draws one outline with the margin as given, which is
    // the same as scaling by 1.
    const int32_t k = GetUIScaleInt();
    // The k outlines run inward from the grown edge. With k = 2 and margin 3 the frame starts 6
    // pixels out and is 2 thick, leaving a gap of 4; with margin 1 it lies directly against the
    // rectangle.
    const int32_t grow = margin * k;
    DrawRectOutlines(image, x - grow, y - grow, w + 2 * grow, h + 2 * grow, colour, opacity, k);
}

} // namespace vask
