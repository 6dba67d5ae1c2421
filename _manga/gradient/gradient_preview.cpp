/*
 * Paints a small sample of a gradient over a checkerboard, so that transparent parts can be seen.
 * Plain two-colour kinds go straight to DrawTwoColourGradient, while a stored gradient is first
 * rendered into the caller's tables and then drawn from the 32-bit one.
 */
#include "_manga/gradient/gradient_preview.h"

#include "_manga/core/rect.h"
#include "_manga/core/ui_scale.h"
#include "_manga/gradient/gradient.h"
#include "_manga/image/gradient_render.h"
#include "_manga/image/gradient_shape.h"
#include "_manga/image/image.h"

namespace vask {

TGradationShape GradientPreviewShape(int32_t w, int32_t h, int shape, int spread)
{
    TGradationShape geometry;
    // Truncates to whole pixels: 0.2 of 101 gives 20.
    auto at = [](int32_t length, double f) { return static_cast<int32_t>(length * f); };
    // Tested before the spread, which therefore has no influence on the points here. An image of
    // 100 x 50 gives (20, 10) to (60, 40).
    if (shape == GRADIENT_CIRCULAR || shape == GRADIENT_ANGULAR)
        geometry.Set(at(w, 0.2), at(h, 0.2), at(w, 0.6), at(h, 0.8), shape, spread);
    else if (spread == GRADIENT_REPEAT || spread == GRADIENT_REFLECT)
        geometry.Set(at(w, 0.2), at(h, 0.5), at(w, 0.8), at(h, 0.5), shape, spread);
    else
        geometry.Set(0, at(h, 0.5), w, at(h, 0.5), shape, spread);
    return geometry;
}

void DrawGradientPreview(CImage32& image, int kind, int shape, int spread, uint32_t foreground,
                         uint32_t background, const CGradient* gradient, TGradientTable32& table32,
                         TGradientTable64& table64)
{
    image.FillChecker(TPixel32{0xFFFFFFFFu}, TPixel32{0xFFD0D0D0u}, ScaleUIStep(8));
    const int32_t w = image.GetWidth();
    const int32_t h = image.GetHeight();
    const TRect whole(0, 0, w, h);
    if (kind != 3) {
        static const int kModes[] = {GRADIENT_COLOUR1_TO_COLOUR2, GRADIENT_COLOUR1_FADING_OUT,
                                     GRADIENT_COLOUR1_FADING_IN};
        // Guards the index into kModes; with any other kind, such as 4, the checker alone remains.
        if (kind < 0 || kind > 2)
            return;
        const TGradationShape geometry = GradientPreviewShape(w, h, shape, spread);
        DrawTwoColourGradient(image, nullptr, whole, 0, 0, geometry, foreground, background, kModes[kind], nullptr);
        return;
    }
    if (gradient == nullptr)
        return;
    // The type and spread must be stored before the geometry below reads them back; the shape and
    // spread arguments are not used for this kind.
    table32.type = gradient->GetType();
    table32.spread = gradient->GetSpread();
    table32.antiAlias = gradient->GetAntiAlias();
    gradient->MakeTable32(table32, foreground, background);
    // Not needed for the drawing here, but filled for the caller along with table32.
    gradient->MakeTable64(table64, foreground, background);
    TGradationShape geometry = GradientPreviewShape(w, h, table32.type, table32.spread);
    // Set takes no anti-aliasing argument, so the flag is copied separately.
    geometry.antiAlias = table32.antiAlias;
    DrawGradient(image, nullptr, whole, 0, 0, geometry, table32.entries);
}

} // namespace vask
