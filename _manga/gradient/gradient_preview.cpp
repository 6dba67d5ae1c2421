#include "_manga/gradient/gradient_preview.h"

#include "_manga/core/ui_scale.h"
#include "_manga/image/image.h"

namespace vask {

void DrawGradientPreview(CImage32& image, int32_t kind, int32_t flag1, int32_t flag2, uint32_t foreground,
                         uint32_t background, const CGradient& gradient, const void*& colourData1,
                         const void*& colourData2)
{
    (void)kind;
    (void)flag1;
    (void)flag2;
    (void)foreground;
    (void)background;
    (void)gradient;
    (void)colourData1;
    (void)colourData2;
    image.FillChecker(TPixel32{0xFFFFFFFFu}, TPixel32{0xFFD0D0D0u}, 2 * ScaleUIStep(8));
}

} // namespace vask
