// CImage32: construction, pixel and row access, per-pixel writes and reads
// and the whole-image fill and tests. Painting, blits and copies live in
// image_paint.cpp.
#include "_manga/image/image.h"

#include "_manga/core/maths.h"
#include "_manga/pixel/pixel_math.h"
#include "_manga/pixel/value_kernels.h"

#include <algorithm>
#include <cstring>

namespace vask {

namespace {

constexpr int32_t kBits32 = 32;

uint32_t AlphaOf(TPixel32 p)
{
    return p.m_v >> 24;
}

TPixel32 WithAlpha(TPixel32 p, uint32_t alpha)
{
    return TPixel32{(p.m_v & 0x00FFFFFFu) | (alpha << 24)};
}

// Whether every pixel of the row has the value; whole rows are compared
// without early exits so that the loop vectorises.
bool RowFilledWith(const TPixel32* row, int32_t count, uint32_t v)
{
    uint32_t differ = 0;
    for (int32_t i = 0; i < count; ++i)
        differ |= row[i].m_v ^ v;
    return differ == 0;
}

// Whether the row holds a pixel that ClearTransparentPixel32 would change:
// alpha 0 with some colour (1 .. 0x00FFFFFF).
bool RowHasUncleared(const TPixel32* row, int32_t count)
{
    uint32_t found = 0;
    for (int32_t i = 0; i < count; ++i)
        found |= static_cast<uint32_t>(row[i].m_v - 1u < 0x00FFFFFFu);
    return found != 0;
}

// Runs a blend kernel on a pixel record (the records are packed, so the
// value is passed through a local).
void ApplyKernel(TBlendFunc32 kernel, TPixel32* d, TPixel32 c, uint32_t o)
{
    uint32_t v = d->m_v;
    kernel(v, c.m_v, o);
    d->m_v = v;
}

} // namespace

CImage32::CImage32()
{
    m_pixels = m_inlinePixel;
    Resize(1, 1);
}

CImage32::CImage32(int32_t w, int32_t h)
{
    m_pixels = m_inlinePixel;
    // A fresh image is 0 x 0 until sized, so clamp first: Resize(0, 0) would keep it empty.
    ClampToPositiveSize(w, h);
    Resize(w, h);
}

CImage32::CImage32(const CImage32& src) : CImageBase()
{
    m_pixels = m_inlinePixel;
    Resize(src.m_width, src.m_height);
    if (m_width != src.m_width || m_height != src.m_height)
        return;
    const size_t rowBytes = static_cast<size_t>(m_width) * sizeof(TPixel32);
    for (int32_t y = 0; y < m_height; ++y)
        std::memcpy(RowPtr(-1, y), src.RowPtrConst(0, y, m_width), rowBytes);
}

CImage32::~CImage32()
{
    Free();
}

bool CImage32::HasDirectPixels() const
{
    return true;
}

void CImage32::Free()
{
    FreePixels();
    m_plainPixels = false;
}

// Even a failed allocation leaves plain pixels: the 1 x 1 inline one.
bool CImage32::Resize(int32_t w, int32_t h)
{
    if (w == m_width && h == m_height)
        return true;
    ClampToPositiveSize(w, h);
    Free();
    const bool allocated = AllocatePixels(w, h, kBits32);
    m_plainPixels = true;
    return allocated;
}

TPixel32* CImage32::PixelPtr(int32_t x, int32_t y)
{
    return reinterpret_cast<TPixel32*>(CheckedAddress(x, y, kBits32));
}

const TPixel32* CImage32::PixelPtrConst(int32_t x, int32_t y) const
{
    return reinterpret_cast<const TPixel32*>(CheckedAddress(x, y, kBits32));
}

TPixel32* CImage32::PixelPtrUnchecked(int32_t x, int32_t y)
{
    return reinterpret_cast<TPixel32*>(m_pixels) + (static_cast<ptrdiff_t>(y) * m_width + x);
}

const TPixel32* CImage32::PixelPtrUncheckedConst(int32_t x, int32_t y) const
{
    return reinterpret_cast<const TPixel32*>(m_pixels) + (static_cast<ptrdiff_t>(y) * m_width + x);
}

TPixel32* CImage32::RowPtr(int32_t, int32_t y)
{
    return At(0, y);
}

const TPixel32* CImage32::RowPtrConst(int32_t, int32_t y, int32_t) const
{
    return At(0, y);
}

// ---- per-pixel writes ----

void CImage32::BlendPixelOpaque(int32_t x, int32_t y, TPixel32 c, uint32_t o)
{
    if (TPixel32* d = At(x, y))
        ApplyKernel(BlendNormalProtect32, d, c, o);
}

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

void CImage32::BlendPixelInside(int32_t x, int32_t y, TPixel32 c, uint32_t o)
{
    TPixel32* d = At(x, y);
    if (d != nullptr && AlphaOf(*d) != 0)
        ApplyKernel(BlendNormalProtect32, d, c, o);
}

void CImage32::AddPixel(int32_t x, int32_t y, TPixel32 c, uint32_t o)
{
    if (TPixel32* d = At(x, y))
        ApplyKernel(BlendAddProtect32, d, c, o);
}

void CImage32::BlendPixelWith(TBlendFunc32 kernel, int32_t x, int32_t y, TPixel32 c, uint32_t o)
{
    if (TPixel32* d = At(x, y))
        ApplyKernel(kernel, d, c, o);
}

// ---- per-pixel reads ----

TPixel32 CImage32::GetVisiblePixel(int32_t x, int32_t y) const
{
    const TPixel32 d = GetPixel(x, y);
    return AlphaOf(d) != 0 ? d : TPixel32{0};
}

uint32_t CImage32::GetPixelLuminance(int32_t x, int32_t y) const
{
    const TPixel32* d = At(x, y);
    return d != nullptr ? GetLuminance(*d) : 0;
}

TPixel32 CImage32::GetPixelWrap(int32_t x, int32_t y) const
{
    if (m_isPow2)
        return GetPixel(x & (m_width - 1), y & (m_height - 1));
    return GetPixel(PositiveMod(x, m_width), PositiveMod(y, m_height));
}

TPixel32 CImage32::GetAverage2x2Checked(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= m_width - 1 || y >= m_height - 1)
        return TPixel32{0};
    return GetAverage2x2(x, y);
}

TPixel32 CImage32::GetAverage2x2Clamped(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0)
        return TPixel32{0};
    if (x < m_width - 1 && y < m_height - 1)
        return GetAverage2x2(x, y);
    return GetPixel(std::min(x, m_width - 1), std::min(y, m_height - 1));
}

TPixel32 CImage32::GetAverage2x2(int32_t x, int32_t y) const
{
    return Average2x2Pixel32(AtUnchecked(x, y), m_width);
}

void CImage32::Get2x2(int32_t x, int32_t y, TPixel32& d00, TPixel32& d10, TPixel32& d01, TPixel32& d11) const
{
    d00 = GetPixel(x, y);
    d10 = GetPixel(x + 1, y);
    d01 = GetPixel(x, y + 1);
    d11 = GetPixel(x + 1, y + 1);
}

void CImage32::Get2x2Unchecked(int32_t x, int32_t y, TPixel32& d00, TPixel32& d10, TPixel32& d01,
                               TPixel32& d11) const
{
    d00 = GetPixelUnchecked(x, y);
    d10 = GetPixelUnchecked(x + 1, y);
    d01 = GetPixelUnchecked(x, y + 1);
    d11 = GetPixelUnchecked(x + 1, y + 1);
}

// ---- whole image, row by row ----

void CImage32::Fill(TPixel32 c)
{
    const int32_t rowBytes = m_width * static_cast<int32_t>(sizeof(TPixel32));
    for (int32_t y = 0; y < m_height; ++y)
        FillRow32(RowPtr(-1, y), rowBytes, c.m_v);
}

bool CImage32::IsFilledWith(TPixel32 c) const
{
    for (int32_t y = 0; y < m_height; ++y) {
        if (!RowFilledWith(RowPtrConst(0, y, m_width), m_width, c.m_v))
            return false;
    }
    return true;
}

// Rows are only read unless they hold a transparent pixel to clear.
void CImage32::ClearTransparent()
{
    for (int32_t y = 0; y < m_height; ++y) {
        TPixel32* row = RowPtr(-1, y);
        if (!RowHasUncleared(row, m_width))
            continue;
        for (int32_t i = 0; i < m_width; ++i)
            ClearTransparentPixel32(row[i]);
    }
}

} // namespace vask
