// CImage16: one 16-bit channel (16-bit grey layers and masks). Painting,
// blits and copies live in image_paint.cpp.
#include "_manga/image/image.h"

#include "_manga/pixel/pixel_math.h"
#include "_manga/pixel/value_kernels.h"

namespace vask {

namespace {

constexpr int32_t kBits16 = 16;

} // namespace

CImage16::CImage16()
{
    m_pixels = m_inlinePixel;
    Resize(1, 1);
}

CImage16::CImage16(int32_t w, int32_t h)
{
    m_pixels = m_inlinePixel;
    // A fresh image is 0 x 0 until sized, so clamp first: Resize(0, 0) would keep it empty.
    ClampToPositiveSize(w, h);
    Resize(w, h);
}

CImage16::CImage16(const CImage16& src) : CImageBase()
{
    m_pixels = m_inlinePixel;
    Resize(src.m_width, src.m_height);
    CopyPixelsFrom(src);
}

CImage16::~CImage16()
{
    Free();
}

bool CImage16::HasDirectPixels() const
{
    return true;
}

void CImage16::Free()
{
    FreePixels();
}

bool CImage16::Resize(int32_t w, int32_t h)
{
    if (w == m_width && h == m_height)
        return true;
    ClampToPositiveSize(w, h);
    Free();
    return AllocatePixels(w, h, kBits16);
}

TPixel16* CImage16::PixelPtr(int32_t x, int32_t y)
{
    return reinterpret_cast<TPixel16*>(CheckedAddress(x, y, kBits16));
}

const TPixel16* CImage16::PixelPtrConst(int32_t x, int32_t y) const
{
    return reinterpret_cast<const TPixel16*>(CheckedAddress(x, y, kBits16));
}

TPixel16* CImage16::RowPtr(int32_t, int32_t y)
{
    return PixelPtr(0, y);
}

const TPixel16* CImage16::RowPtrConst(int32_t, int32_t y, int32_t) const
{
    return PixelPtrConst(0, y);
}

// ---- per pixel ----

void CImage16::SetPixel(int32_t x, int32_t y, TPixel16 v)
{
    if (TPixel16* d = PixelPtr(x, y))
        *d = v;
}

void CImage16::SetPixelUnchecked(int32_t x, int32_t y, TPixel16 v)
{
    reinterpret_cast<TPixel16*>(m_pixels)[static_cast<ptrdiff_t>(y) * m_width + x] = v;
}

void CImage16::BlendPixelOpaque(int32_t x, int32_t y, TPixel16 v, uint32_t o)
{
    BlendPixel(x, y, v, o);
}

void CImage16::MaxPixel(int32_t x, int32_t y, TPixel16 v, uint32_t o)
{
    TPixel16* d = PixelPtr(x, y);
    if (d == nullptr)
        return;
    const uint32_t a = Div65535(v.m_v * o);
    if (a >= d->m_v)
        d->m_v = static_cast<uint16_t>(a);
}

void CImage16::MaxPixel(int32_t x, int32_t y, TPixel16 v)
{
    TPixel16* d = PixelPtr(x, y);
    if (d != nullptr && v.m_v >= d->m_v)
        *d = v;
}

void CImage16::MinPixel(int32_t x, int32_t y, TPixel16 v)
{
    TPixel16* d = PixelPtr(x, y);
    if (d != nullptr && d->m_v >= v.m_v)
        *d = v;
}

void CImage16::BlendPixel(int32_t x, int32_t y, TPixel16 v, uint32_t o)
{
    if (TPixel16* d = PixelPtr(x, y)) {
        TPixel16 value = *d;
        Lerp16(value, v, o);
        *d = value;
    }
}

void CImage16::BlendPixelInside(int32_t x, int32_t y, TPixel16 v, uint32_t o)
{
    BlendPixel(x, y, v, o);
}

TPixel16 CImage16::GetPixel(int32_t x, int32_t y) const
{
    const TPixel16* d = PixelPtrConst(x, y);
    return d != nullptr ? *d : TPixel16{0};
}

TPixel16 CImage16::GetAverage2x2Checked(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= m_width - 1 || y >= m_height - 1)
        return TPixel16{0};
    return GetAverage2x2(x, y);
}

TPixel16 CImage16::GetAverage2x2(int32_t x, int32_t y) const
{
    return Average2x2Value16(reinterpret_cast<const TPixel16*>(m_pixels) + (static_cast<ptrdiff_t>(y) * m_width + x),
                             m_width);
}

// ---- whole image ----

void CImage16::Fill(TPixel16 v)
{
    for (int32_t y = 0; y < m_height; ++y) {
        TPixel16* row = RowPtr(-1, y);
        for (int32_t x = 0; x < m_width; ++x)
            row[x] = v;
    }
}

bool CImage16::IsFilledWith(TPixel16 v) const
{
    const TPixel16* p = reinterpret_cast<const TPixel16*>(m_pixels);
    const size_t n = GetPixelCount();
    for (size_t i = 0; i < n; ++i) {
        if (p[i].m_v != v.m_v)
            return false;
    }
    return true;
}

} // namespace vask
