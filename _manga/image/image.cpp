// CImage32: the per-pixel writes and reads only 32 bits have. Painting, blits
// and copies live in image_paint.cpp, the drawing helpers in image_draw.cpp.
#include "_manga/image/image.h"

#include "_manga/pixel/pixel_math.h"

namespace vask {

namespace {

uint32_t AlphaOf(TPixel32 p)
{
    return p.m_v >> 24;
}

TPixel32 WithAlpha(TPixel32 p, uint32_t alpha)
{
    return TPixel32{(p.m_v & 0x00FFFFFFu) | (alpha << 24)};
}

} // namespace

// ---- per-pixel writes ----

void CImage32::MaxAlphaPixel(int32_t x, int32_t y, TPixel32 c, uint32_t o)
{
    TPixel32* d = At(x, y);
    if (d == nullptr)
        return;
    const uint32_t a = Div255(AlphaOf(c) * o);
    if (AlphaOf(*d) < a)
        *d = WithAlpha(c, a);
}

void CImage32::BlendPixel(int32_t x, int32_t y, TPixel32 c, uint32_t o)
{
    TPixel32* d = At(x, y);
    if (d == nullptr)
        return;
    if (AlphaOf(*d) == 0) {
        *d = o != 255 ? WithAlpha(c, Div255(AlphaOf(c) * o)) : c;
    } else if (o == 255 && AlphaOf(c) == 255) {
        *d = c;
    } else if (AlphaOf(*d) == 255) {
        ApplyKernel(BlendNormalProtect32, d, c, o);
    } else {
        ApplyKernel(BlendNormal32, d, c, o);
    }
}

void CImage32::AddPixel(int32_t x, int32_t y, TPixel32 c, uint32_t o)
{
    BlendPixelWith(BlendAddProtect32, x, y, c, o);
}

// ---- per-pixel reads ----

uint32_t CImage32::GetPixelLuminance(int32_t x, int32_t y) const
{
    const TPixel32* d = At(x, y);
    return d != nullptr ? GetLuminance(*d) : 0;
}

} // namespace vask
