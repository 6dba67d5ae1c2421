// CImage64: the per-pixel writes only 64 bits have, and the ranges of
// displacement maps. Painting, blits and copies live in image_paint.cpp.
#include "_manga/image/image.h"

#include "_manga/pixel/pixel_math.h"

#include <algorithm>
#include <limits>

namespace vask {

namespace {

constexpr uint32_t kFull16 = 0xFFFF;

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

// ---- per pixel ----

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
    BlendPixelWith(BlendNormal64, x, y, v, o);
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
