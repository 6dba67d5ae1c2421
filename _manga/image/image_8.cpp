// CImage8: one 8-bit channel (ink density, masks, textures). Painting, blits
// and copies live in image_paint.cpp.
#include "_manga/image/image.h"

#include "_manga/image/blit_clip.h"
#include "_manga/core/maths.h"
#include "_manga/pixel/pixel_math.h"
#include "_manga/pixel/value_kernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vask {

namespace {

constexpr int32_t kBits8 = 8;

enum TValueOp : int32_t {
    kValueAnd = 0,
    kValueOr = 1,
    kValueXor = 2,
    kValueNot = 3,
    kValueTopBit = 4,
};

bool IsValueOp(int32_t kind)
{
    return kind >= kValueAnd && kind <= kValueTopBit;
}

void ApplyValueOp(TPixel8* p, int32_t count, int32_t kind, uint8_t v)
{
    for (int32_t i = 0; i < count; ++i) {
        uint8_t& d = p[i].m_v;
        switch (kind) {
        case kValueAnd: d = static_cast<uint8_t>(d & v); break;
        case kValueOr: d = static_cast<uint8_t>(d | v); break;
        case kValueXor: d = static_cast<uint8_t>(d ^ v); break;
        case kValueNot: d = static_cast<uint8_t>(~d); break;
        default: d = static_cast<uint8_t>(d >> 7); break;
        }
    }
}

} // namespace

CImage8::CImage8()
{
    m_pixels = m_inlinePixel;
    Resize(1, 1);
}

CImage8::CImage8(int32_t w, int32_t h)
{
    m_pixels = m_inlinePixel;
    // A fresh image is 0 x 0 until sized, so clamp first: Resize(0, 0) would keep it empty.
    ClampToPositiveSize(w, h);
    Resize(w, h);
}

CImage8::CImage8(const CImage8& src) : CImageBase()
{
    m_pixels = m_inlinePixel;
    Resize(src.m_width, src.m_height);
    CopyPixelsFrom(src);
}

CImage8::~CImage8()
{
    Free();
}

bool CImage8::HasDirectPixels() const
{
    return true;
}

void CImage8::Free()
{
    FreePixels();
}

bool CImage8::Resize(int32_t w, int32_t h)
{
    if (w == m_width && h == m_height)
        return true;
    ClampToPositiveSize(w, h);
    Free();
    return AllocatePixels(w, h, kBits8);
}

TPixel8* CImage8::PixelPtr(int32_t x, int32_t y)
{
    return reinterpret_cast<TPixel8*>(CheckedAddress(x, y, kBits8));
}

const TPixel8* CImage8::PixelPtrConst(int32_t x, int32_t y) const
{
    return reinterpret_cast<const TPixel8*>(CheckedAddress(x, y, kBits8));
}

TPixel8* CImage8::RowPtr(int32_t, int32_t y)
{
    return PixelPtr(0, y);
}

const TPixel8* CImage8::RowPtrConst(int32_t, int32_t y, int32_t) const
{
    return PixelPtrConst(0, y);
}

// ---- per pixel ----

void CImage8::SetPixel(int32_t x, int32_t y, TPixel8 v)
{
    if (TPixel8* d = PixelPtr(x, y))
        *d = v;
}

void CImage8::SetPixelUnchecked(int32_t x, int32_t y, TPixel8 v)
{
    m_pixels[static_cast<ptrdiff_t>(y) * m_stride + x] = v.m_v;
}

void CImage8::BlendPixelOpaque(int32_t x, int32_t y, TPixel8 v, uint32_t o)
{
    TPixel8* d = PixelPtr(x, y);
    if (d == nullptr)
        return;
    if (o == 255)
        *d = v;
    else
        d->m_v = static_cast<uint8_t>((v.m_v * o + d->m_v * (255 - o)) / 255);
}

void CImage8::MaxPixel(int32_t x, int32_t y, TPixel8 v, uint32_t o)
{
    TPixel8* d = PixelPtr(x, y);
    if (d == nullptr)
        return;
    const uint32_t a = Div255(v.m_v * o);
    if (a >= d->m_v)
        d->m_v = static_cast<uint8_t>(a);
}

void CImage8::MaxPixel(int32_t x, int32_t y, TPixel8 v)
{
    TPixel8* d = PixelPtr(x, y);
    if (d != nullptr && v.m_v >= d->m_v)
        *d = v;
}

void CImage8::MinPixel(int32_t x, int32_t y, TPixel8 v)
{
    TPixel8* d = PixelPtr(x, y);
    if (d != nullptr && d->m_v >= v.m_v)
        *d = v;
}

void CImage8::BlendPixel(int32_t x, int32_t y, TPixel8 v, uint32_t o)
{
    if (TPixel8* d = PixelPtr(x, y)) {
        TPixel8 value = *d;
        Lerp8(value, v, o);
        *d = value;
    }
}

void CImage8::BlendPixelInside(int32_t x, int32_t y, TPixel8 v, uint32_t o)
{
    BlendPixel(x, y, v, o);
}

TPixel8 CImage8::GetPixel(int32_t x, int32_t y) const
{
    const TPixel8* d = PixelPtrConst(x, y);
    return d != nullptr ? *d : TPixel8{0};
}

TPixel8 CImage8::GetPixelWrap(int32_t x, int32_t y) const
{
    if (m_isPow2)
        return GetPixel(x & (m_width - 1), y & (m_height - 1));
    return GetPixel(PositiveMod(x, m_width), PositiveMod(y, m_height));
}

TPixel8 CImage8::GetAverage2x2Checked(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= m_width - 1 || y >= m_height - 1)
        return TPixel8{0};
    return GetAverage2x2(x, y);
}

TPixel8 CImage8::GetAverage2x2Clamped(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0)
        return TPixel8{0};
    if (x < m_width - 1 && y < m_height - 1)
        return GetAverage2x2(x, y);
    return GetPixel(std::min(x, m_width - 1), std::min(y, m_height - 1));
}

TPixel8 CImage8::GetAverage2x2(int32_t x, int32_t y) const
{
    return Average2x2Value8(reinterpret_cast<const TPixel8*>(m_pixels) + (static_cast<ptrdiff_t>(y) * m_stride + x),
                            m_stride);
}

void CImage8::Get2x2(int32_t x, int32_t y, TPixel8& d00, TPixel8& d10, TPixel8& d01, TPixel8& d11) const
{
    d00 = GetPixel(x, y);
    d10 = GetPixel(x + 1, y);
    d01 = GetPixel(x, y + 1);
    d11 = GetPixel(x + 1, y + 1);
}

void CImage8::Get2x2Unchecked(int32_t x, int32_t y, TPixel8& d00, TPixel8& d10, TPixel8& d01, TPixel8& d11) const
{
    const uint8_t* p = m_pixels + (static_cast<ptrdiff_t>(y) * m_stride + x);
    d00.m_v = p[0];
    d10.m_v = p[1];
    d01.m_v = p[m_stride];
    d11.m_v = p[m_stride + 1];
}

// ---- whole image ----

void CImage8::Fill(TPixel8 v)
{
    std::memset(m_pixels, v.m_v, GetPixelCount());
}

bool CImage8::IsFilledWith(TPixel8 v) const
{
    const size_t n = GetPixelCount();
    for (size_t i = 0; i < n; ++i) {
        if (m_pixels[i] != v.m_v)
            return false;
    }
    return true;
}

bool CImage8::IsUniform() const
{
    TPixel8 value;
    return IsUniform(value);
}

bool CImage8::IsClear() const
{
    return IsFilledWith(TPixel8{0});
}

bool CImage8::PixelOperationRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t kind, uint8_t v)
{
    TRect rect(x, y, w, h);
    if (!ClipRectToSize(m_width, m_height, rect))
        return false;
    if (!IsValueOp(kind))
        return true;
    for (int32_t row = rect.y; row < rect.y + rect.h; ++row)
        ApplyValueOp(PixelPtr(rect.x, row), rect.w, kind, v);
    return true;
}

void CImage8::PixelOperation(int32_t kind, uint8_t v)
{
    PixelOperationRect(0, 0, m_width, m_height, kind, v);
}

void CImage8::FlipHorizontal()
{
    for (int32_t y = 0; y < m_height; ++y) {
        uint8_t* row = m_pixels + static_cast<size_t>(y) * m_stride;
        std::reverse(row, row + m_width);
    }
}

void CImage8::FlipVertical()
{
    for (int32_t top = 0, bottom = m_height - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = m_pixels + static_cast<size_t>(top) * m_stride;
        std::swap_ranges(a, a + m_width, m_pixels + static_cast<size_t>(bottom) * m_stride);
    }
}

void CImage8::GetMinMax(uint8_t& min, uint8_t& max) const
{
    min = max = m_pixels[0];
    const size_t n = GetPixelCount();
    for (size_t i = 1; i < n; ++i) {
        min = std::min(min, m_pixels[i]);
        max = std::max(max, m_pixels[i]);
    }
}

void CImage8::Scale(double f)
{
    // A negative factor would make negative values; it scales to 0.
    const double factor = f > 0 ? f : 0;
    const size_t n = GetPixelCount();
    for (size_t i = 0; i < n; ++i)
        m_pixels[i] = static_cast<uint8_t>(std::min(255.0, std::trunc(factor * m_pixels[i])));
}

} // namespace vask
