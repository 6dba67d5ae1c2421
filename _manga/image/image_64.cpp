// CImage64: four 16-bit channels B, G, R, A, also used for displacement maps.
// Painting, blits and copies live in image_paint.cpp.
#include "_manga/image/image.h"

#include "_manga/pixel/pixel_math.h"
#include "_manga/pixel/value_kernels.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace vask {

namespace {

constexpr int32_t kBits64 = 64;
constexpr uint32_t kFull16 = 0xFFFF;

// The blend kernels see a pixel as B | G << 16 | R << 32 | A << 48.
uint64_t Pack(TPixel64 p)
{
    return p.m_b | (static_cast<uint64_t>(p.m_g) << 16) | (static_cast<uint64_t>(p.m_r) << 32) |
           (static_cast<uint64_t>(p.m_a) << 48);
}

TPixel64 Unpack(uint64_t v)
{
    return TPixel64{static_cast<uint16_t>(v), static_cast<uint16_t>(v >> 16), static_cast<uint16_t>(v >> 32),
                    static_cast<uint16_t>(v >> 48)};
}

void ApplyKernel(TBlendFunc64 kernel, TPixel64* d, TPixel64 v, uint32_t o)
{
    uint64_t value = Pack(*d);
    kernel(value, Pack(v), o);
    *d = Unpack(value);
}

// Whether every pixel of the row equals the packed value; whole rows are
// compared without early exits so that the loop vectorises.
bool RowFilledWith(const TPixel64* row, int32_t count, uint64_t packed)
{
    uint64_t differ = 0;
    for (int32_t i = 0; i < count; ++i)
        differ |= Pack(row[i]) ^ packed;
    return differ == 0;
}

// Whether the row holds a pixel that ClearTransparentPixel64 would change:
// alpha 0 with some colour.
bool RowHasUncleared(const TPixel64* row, int32_t count)
{
    uint32_t found = 0;
    for (int32_t i = 0; i < count; ++i) {
        const uint64_t v = Pack(row[i]);
        found |= static_cast<uint32_t>((v >> 48) == 0 && v != 0);
    }
    return found != 0;
}

// Div65535 of a value known to fit 32 bits although its terms do not.
uint32_t Div65535Of(uint64_t x)
{
    return Div65535(static_cast<uint32_t>(x));
}

// Moves every colour channel of d that differs from v's to
// (c * k + v_c * w) / r; r is never below k + w, so the result stays 16-bit.
void MixColour(TPixel64& d, const TPixel64& v, uint32_t k, uint32_t w, uint32_t r)
{
    uint16_t* channels[3] = {&d.m_b, &d.m_g, &d.m_r};
    const uint16_t sources[3] = {v.m_b, v.m_g, v.m_r};
    for (int i = 0; i < 3; ++i) {
        uint16_t& c = *channels[i];
        if (c != sources[i])
            c = static_cast<uint16_t>((static_cast<uint64_t>(c) * k + static_cast<uint64_t>(sources[i]) * w) / r);
    }
}

// dA * 65535 + s - e * dA, the alpha that a source-over mix would reach.
uint32_t MixedAlpha(uint32_t dA, uint32_t s, uint32_t e)
{
    return Div65535Of(static_cast<uint64_t>(dA) * 65535 + s - static_cast<uint64_t>(e) * dA);
}

int32_t PairX(const TPixel64& p)
{
    return static_cast<int32_t>((static_cast<uint32_t>(p.m_g) << 16) | p.m_b);
}

int32_t PairY(const TPixel64& p)
{
    return static_cast<int32_t>((static_cast<uint32_t>(p.m_a) << 16) | p.m_r);
}

int32_t Magnitude(int32_t min, int32_t max)
{
    const int64_t m = std::max(-static_cast<int64_t>(min), static_cast<int64_t>(max));
    return static_cast<int32_t>(std::min<int64_t>(m, std::numeric_limits<int32_t>::max()));
}

} // namespace

CImage64::CImage64()
{
    m_pixels = m_inlinePixel;
    Resize(1, 1);
}

CImage64::CImage64(int32_t w, int32_t h)
{
    m_pixels = m_inlinePixel;
    // A fresh image is 0 x 0 until sized, so clamp first: Resize(0, 0) would keep it empty.
    ClampToPositiveSize(w, h);
    Resize(w, h);
}

CImage64::CImage64(const CImage64& src) : CImageBase()
{
    m_pixels = m_inlinePixel;
    Resize(src.m_width, src.m_height);
    if (m_width != src.m_width || m_height != src.m_height)
        return;
    const size_t rowBytes = static_cast<size_t>(m_width) * sizeof(TPixel64);
    for (int32_t y = 0; y < m_height; ++y)
        std::memcpy(RowPtr(-1, y), src.RowPtrConst(0, y, m_width), rowBytes);
}

CImage64::~CImage64()
{
    Free();
}

bool CImage64::HasDirectPixels() const
{
    return true;
}

void CImage64::Free()
{
    FreePixels();
    m_plainPixels = false;
}

// Even a failed allocation leaves plain pixels: the 1 x 1 inline one.
bool CImage64::Resize(int32_t w, int32_t h)
{
    if (w == m_width && h == m_height)
        return true;
    ClampToPositiveSize(w, h);
    Free();
    const bool allocated = AllocatePixels(w, h, kBits64);
    m_plainPixels = true;
    return allocated;
}

TPixel64* CImage64::PixelPtr(int32_t x, int32_t y)
{
    return reinterpret_cast<TPixel64*>(CheckedAddress(x, y, kBits64));
}

const TPixel64* CImage64::PixelPtrConst(int32_t x, int32_t y) const
{
    return reinterpret_cast<const TPixel64*>(CheckedAddress(x, y, kBits64));
}

TPixel64* CImage64::PixelPtrUnchecked(int32_t x, int32_t y)
{
    return reinterpret_cast<TPixel64*>(m_pixels) + (static_cast<ptrdiff_t>(y) * m_width + x);
}

const TPixel64* CImage64::PixelPtrUncheckedConst(int32_t x, int32_t y) const
{
    return reinterpret_cast<const TPixel64*>(m_pixels) + (static_cast<ptrdiff_t>(y) * m_width + x);
}

TPixel64* CImage64::RowPtr(int32_t, int32_t y)
{
    return At(0, y);
}

const TPixel64* CImage64::RowPtrConst(int32_t, int32_t y, int32_t) const
{
    return At(0, y);
}

// ---- per pixel ----

void CImage64::BlendPixelOpaque(int32_t x, int32_t y, TPixel64 v, uint32_t o)
{
    if (TPixel64* d = At(x, y))
        ApplyKernel(BlendNormalProtect64, d, v, o);
}

void CImage64::MaxAlphaPixel(int32_t x, int32_t y, TPixel64 v, uint32_t o)
{
    TPixel64* p = At(x, y);
    if (p == nullptr)
        return;
    TPixel64 d = *p;
    const uint32_t a = v.m_a;
    const uint32_t dA = d.m_a;
    const uint32_t e = Div65535(a * o);
    if (e > dA) {
        d = v;
        d.m_a = static_cast<uint16_t>(e);
    } else if (dA == 0 || (e == kFull16 && a == kFull16)) {
        d.m_b = v.m_b;
        d.m_g = v.m_g;
        d.m_r = v.m_r;
    } else if (dA == kFull16) {
        const uint32_t w = Div65535(a * e);
        d.m_b = static_cast<uint16_t>(Div65535(v.m_b * w + d.m_b * (kFull16 - w)));
        d.m_g = static_cast<uint16_t>(Div65535(v.m_g * w + d.m_g * (kFull16 - w)));
        d.m_r = static_cast<uint16_t>(Div65535(v.m_r * w + d.m_r * (kFull16 - w)));
    } else {
        const uint32_t w = Div65535(a * e);
        const uint32_t r = MixedAlpha(dA, a * e, w);
        if (r == 0)
            return;
        MixColour(d, v, Div65535(dA * (kFull16 - w)), w, r);
    }
    *p = d;
}

void CImage64::MaxPixel(int32_t x, int32_t y, TPixel64 v, uint32_t o)
{
    MaxAlphaPixel(x, y, v, o);
}

void CImage64::BlendPixel(int32_t x, int32_t y, TPixel64 v, uint32_t o)
{
    if (TPixel64* d = At(x, y))
        ApplyKernel(BlendNormal64, d, v, o);
}

void CImage64::BlendPixelInside(int32_t x, int32_t y, TPixel64 v, uint32_t o)
{
    TPixel64* d = At(x, y);
    if (d != nullptr && d->m_a != 0)
        ApplyKernel(BlendNormalProtect64, d, v, o);
}

void CImage64::MixPixel(int32_t x, int32_t y, TPixel64 v, uint32_t o)
{
    TPixel64* p = At(x, y);
    if (p == nullptr)
        return;
    TPixel64 d = *p;
    const uint32_t dA = d.m_a;
    if (dA == 0) {
        d = v;
        if (o != kFull16)
            d.m_a = static_cast<uint16_t>(Div65535(v.m_a * o));
        *p = d;
        return;
    }
    const uint32_t s = v.m_a * o;
    const uint32_t e = Div65535(s);
    const uint32_t r = MixedAlpha(dA, s, e);
    if (r == 0)
        return;
    MixColour(d, v, Div65535(dA * (kFull16 - e)), e, r);
    d.m_a = static_cast<uint16_t>(Div65535((kFull16 - o) * dA + s));
    *p = d;
}

void CImage64::BlendPixelWith(TBlendFunc64 kernel, int32_t x, int32_t y, TPixel64 v, uint32_t o)
{
    if (TPixel64* d = At(x, y))
        ApplyKernel(kernel, d, v, o);
}

TPixel64 CImage64::GetVisiblePixel(int32_t x, int32_t y) const
{
    const TPixel64 d = GetPixel(x, y);
    return d.m_a != 0 ? d : TPixel64{0, 0, 0, 0};
}

TPixel64 CImage64::GetAverage2x2Checked(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= m_width - 1 || y >= m_height - 1)
        return TPixel64{0, 0, 0, 0};
    return GetAverage2x2(x, y);
}

TPixel64 CImage64::GetAverage2x2(int32_t x, int32_t y) const
{
    return Average2x2Pixel64(AtUnchecked(x, y), m_width);
}

// ---- whole image, row by row ----

void CImage64::Fill(TPixel64 v)
{
    const uint64_t packed = Pack(v);
    const int32_t rowBytes = m_width * static_cast<int32_t>(sizeof(TPixel64));
    for (int32_t y = 0; y < m_height; ++y)
        FillRow64(RowPtr(-1, y), rowBytes, static_cast<uint32_t>(packed), static_cast<uint32_t>(packed >> 32));
}

bool CImage64::IsFilledWith(TPixel64 v) const
{
    const uint64_t packed = Pack(v);
    for (int32_t y = 0; y < m_height; ++y) {
        if (!RowFilledWith(RowPtrConst(0, y, m_width), m_width, packed))
            return false;
    }
    return true;
}

// Rows are only read unless they hold a transparent pixel to clear.
void CImage64::ClearTransparent()
{
    for (int32_t y = 0; y < m_height; ++y) {
        TPixel64* row = RowPtr(-1, y);
        if (!RowHasUncleared(row, m_width))
            continue;
        for (int32_t i = 0; i < m_width; ++i)
            ClearTransparentPixel64(row[i]);
    }
}

void CImage64::GetPairRange(int32_t& minX, int32_t& maxX, int32_t& minY, int32_t& maxY) const
{
    const TPixel64* p = At(0, 0);
    minX = maxX = PairX(p[0]);
    minY = maxY = PairY(p[0]);
    const size_t n = GetPixelCount();
    for (size_t i = 1; i < n; ++i) {
        minX = std::min(minX, PairX(p[i]));
        maxX = std::max(maxX, PairX(p[i]));
        minY = std::min(minY, PairY(p[i]));
        maxY = std::max(maxY, PairY(p[i]));
    }
}

void CImage64::GetMaxPairMagnitude(int32_t& mx, int32_t& my) const
{
    int32_t minX = 0, maxX = 0, minY = 0, maxY = 0;
    GetPairRange(minX, maxX, minY, maxY);
    mx = Magnitude(minX, maxX);
    my = Magnitude(minY, maxY);
}

} // namespace vask
