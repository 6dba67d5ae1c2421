// The preview of the gradation tool's gradient on the gradient button.
#pragma once

#include "_manga/image/image_fwd.h"

#include <cstdint>

namespace vask {

class CGradient;

// Fills the image with a white and 0xFFD0D0D0 checker of 8-pixel cells (16 at
// UI scale 2 or more, 32 at 4, 64 at 8) and renders the gradient over it:
// kind 3 from the gradient, any other kind from the two colours with the two
// flags. The gradient itself is not rendered yet: only the checker is drawn.
void DrawGradientPreview(CImage32& image, int32_t kind, int32_t flag1, int32_t flag2, uint32_t foreground,
                         uint32_t background, const CGradient& gradient, const void*& colourData1,
                         const void*& colourData2);

} // namespace vask
