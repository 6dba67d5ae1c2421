// CImage16: the member only the one 16-bit channel has. Painting, blits and
// copies live in image_paint.cpp.
#include "_manga/image/image.h"

namespace vask {

void CImage16::BlendPixelOpaque(int32_t x, int32_t y, TPixel16 v, uint32_t o)
{
    BlendPixel(x, y, v, o);
}

} // namespace vask
