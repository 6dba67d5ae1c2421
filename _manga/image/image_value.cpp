// The members of the one-channel formats, 8 and 16 bits (CImageValue).
#include "_manga/image/image.h"

#include "_manga/pixel/pixel_math.h"
#include "_manga/pixel/value_kernels.h"

namespace vask {

namespace {

// The overloads pick the kernel by pixel type, so one template body serves both depths.
void LerpValue(TPixel8& d, TPixel8 s, uint32_t o)
{
    Lerp8(d, s, o);
}

void LerpValue(TPixel16& d, TPixel16 s, uint32_t o)
{
    Lerp16(d, s, o);
}

// v * o / full opacity, rounded.
uint32_t ScaleValue(TPixel8 v, uint32_t o)
{
    // With v = 200 and o = 128 the product 25600 gives 100.
    return Div255(v.m_v * o);
}

uint32_t ScaleValue(TPixel16 v, uint32_t o)
{
    // The largest product, 65535 * 65535 = 4294836225, still fits uint32_t; an opacity above 65535
    // could wrap.
    return Div65535(v.m_v * o);
}

} // namespace

// ---- per pixel ----

template <class TImage, class TPixel>
void CImageValue<TImage, TPixel>::BlendPixel(int32_t x, int32_t y, TPixel v, uint32_t o)
{
    // A null from At means there is no pixel to change, and the call does nothing.
    if (TPixel* d = this->At(x, y)) {
        TPixel value = *d;
        LerpValue(value, v, o);
        *d = value;
    }
}

template <class TImage, class TPixel>
void CImageValue<TImage, TPixel>::BlendPixelInside(int32_t x, int32_t y, TPixel v, uint32_t o)
{
    BlendPixel(x, y, v, o);
}

template <class TImage, class TPixel>
void CImageValue<TImage, TPixel>::MaxPixel(int32_t x, int32_t y, TPixel v, uint32_t o)
{
    TPixel* d = this->At(x, y);
    if (d == nullptr)
        return;
    // The opacity scales the value before the comparison and blends nothing: for 8 bits, v = 200
    // with o = 128 lifts a pixel of 90 to 100 and leaves one of 120 alone.
    const uint32_t a = ScaleValue(v, o);
    if (a >= d->m_v)
        d->m_v = static_cast<decltype(d->m_v)>(a);
}

template <class TImage, class TPixel>
void CImageValue<TImage, TPixel>::MaxPixel(int32_t x, int32_t y, TPixel v)
{
    TPixel* d = this->At(x, y);
    if (d != nullptr && v.m_v >= d->m_v)
        *d = v;
}

template <class TImage, class TPixel>
void CImageValue<TImage, TPixel>::MinPixel(int32_t x, int32_t y, TPixel v)
{
    TPixel* d = this->At(x, y);
    // The counterpart of MaxPixel without opacity: the pixel can fall to v but not rise.
    if (d != nullptr && d->m_v >= v.m_v)
        *d = v;
}

// ---- rectangles ----

template <class TImage, class TPixel>
bool CImageValue<TImage, TPixel>::BlendRect(int32_t x, int32_t y, int32_t w, int32_t h, TPixel v, uint32_t o)
{
    return this->PaintRect(TFlat::ContextOf(PAINT_PROTECT_NORMAL, o, v), x, y, w, h);
}

template class CImageValue<CImage8, TPixel8>;
template class CImageValue<CImage16, TPixel16>;

} // namespace vask
