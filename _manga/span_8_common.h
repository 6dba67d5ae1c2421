// Helpers shared by the span painters from 8-bit coverage rows: the mixes,
// the coverage steps, pixel packing for the blend kernels and the gamma form
// of a channel mix. Used by the span_8*.cpp painters and by other span painters.
#pragma once

#include "blend.h"
#include "gamma.h"
#include "paint_context.h"
#include "pixel_math.h"
#include "span_coverage.h"
#include "span_painter_common.h"

#include <cstdint>

namespace vask {

// Mix of d towards v by weight w (0..255), rounding down through Div255.
inline uint32_t Lerp8Div(uint32_t d, uint32_t v, uint32_t w)
{
    return Div255(v * w + d * (255 - w));
}

// Mix of d towards v by weight w (0..65535), rounding down through Div65535
// (unlike Lerp16 of the value kernels, which shifts).
inline uint32_t Lerp16Div(uint32_t d, uint32_t v, uint32_t w)
{
    return Div65535(v * w + d * (65535 - w));
}

// Coverage of span pixel i with source byte s into 8 and 32-bit destinations:
// the texture, then the opacity o unless it is full.
inline uint32_t Coverage8(const CSpanCoverage& cov, uint32_t s, uint32_t o, int32_t i)
{
    uint32_t c = cov.ApplyTexture8(s, i);
    if (o != 255)
        c = Div255(c * o);
    return c;
}

// The same into 16 and 64-bit destinations: widened, the texture before or
// after the radial profile and the opacity o as the context orders them.
inline uint32_t Coverage16(const CSpanCoverage& cov, uint32_t s, uint32_t o, int32_t i)
{
    uint32_t c = s * 257;
    if (cov.TextureFirst())
        c = cov.ApplyTexture16(c, i);
    c = cov.ApplyProfile16(c, i);
    if (o != 65535)
        c = Div65535(c * o);
    if (!cov.TextureFirst())
        c = cov.ApplyTexture16(c, i);
    return c;
}

// 32-bit pixel channels: 0 B, 1 G, 2 R, 3 A.
inline uint32_t Channel32(uint32_t p, int k)
{
    return (p >> (8 * k)) & 0xFF;
}

inline uint32_t WithAlpha32(uint32_t p, uint32_t a)
{
    return (p & 0x00FFFFFFu) | (a << 24);
}

// A 64-bit pixel as the blend kernels take it, by value.
inline uint64_t Pack64(TPixel64 p)
{
    return LoadPixel64(p);
}

inline TPixel64 Unpack64(uint64_t v)
{
    TPixel64 p;
    StorePixel64(p, v);
    return p;
}

// The gamma form of a channel mix: values go in through the forward table and
// come back through the inverse one. A mix that leaves the gamma value of the
// destination as it was leaves the stored value too: the round trip through
// the two tables is not the identity and would darken untouched channels.
struct TGamma8 {
    const uint8_t* m_forward;
    const uint8_t* m_inverse;

    static TGamma8 Get()
    {
        const CGammaTable& t = GetGammaTable();
        return TGamma8{t.GetForward8(), t.GetInverse8()};
    }
    uint32_t In(uint32_t v) const { return m_forward[v]; }
    uint32_t Out(uint32_t stored, uint32_t gammaIn, uint32_t mixed) const
    {
        return mixed == gammaIn ? stored : m_inverse[mixed];
    }
};

struct TGamma16 {
    const uint32_t* m_forward;
    const int32_t* m_inverse;

    static TGamma16 Get()
    {
        const CGammaTable& t = GetGammaTable();
        return TGamma16{t.GetForward16(), t.GetInverse16()};
    }
    uint32_t In(uint32_t v) const { return m_forward[v]; }
    uint32_t Out(uint32_t stored, uint32_t gammaIn, uint32_t mixed) const
    {
        return mixed == gammaIn ? stored : static_cast<uint32_t>(m_inverse[mixed]) & 0xFFFF;
    }
};

// Lerp of channel d towards c by w, in the gamma form when kGamma.
template <bool kGamma>
inline uint32_t MixLerp8(uint32_t d, uint32_t c, uint32_t w, const TGamma8& g)
{
    if (!kGamma)
        return Lerp8Div(d, c, w);
    const uint32_t gd = g.In(d);
    return g.Out(d, gd, Lerp8Div(gd, g.In(c), w));
}

template <bool kGamma>
inline uint32_t MixLerp16(uint32_t d, uint32_t c, uint32_t w, const TGamma16& g)
{
    if (!kGamma)
        return Lerp16Div(d, c, w);
    const uint32_t gd = g.In(d);
    return g.Out(d, gd, Lerp16Div(gd, g.In(c), w));
}

// Source-over of channel c (weight wc) onto d (weight wd) divided by the new
// alpha weight v (not 0); a channel already equal to c stays.
template <bool kGamma, class TGamma>
inline uint32_t MixOver(uint32_t d, uint32_t c, uint64_t wc, uint64_t wd, uint64_t v, const TGamma& g)
{
    if (d == c)
        return d;
    if (!kGamma)
        return static_cast<uint32_t>((wc * c + wd * d) / v);
    const uint32_t gd = g.In(d);
    return g.Out(d, gd, static_cast<uint32_t>((wc * g.In(c) + wd * gd) / v));
}

// The 24 mixing blend modes in paint-operation order (ops 4..27 and 28..51).
inline constexpr int32_t kModeCount = 24;

} // namespace vask
