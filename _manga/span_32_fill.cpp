// Fill painters of 32-bit rows: the context colour painted by the op, and the
// anti-aliased span fill with fractional end coverage.
#include "span_32.h"

#include "blend.h"
#include "pixel_math.h"

#include <cmath>
#include <utility>

namespace vask {

namespace {

constexpr uint32_t kColour = 0x00FFFFFFu;

// Op 0 and the default: every pixel takes the colour.
void FillStore(const TPaintContext32& ctx, TPixel32* dst, int32_t count)
{
    const uint32_t c = ctx.m_color.m_v;
    for (int32_t i = 0; i < count; ++i)
        dst[i].m_v = c;
}

void FillProtectNormal(const TPaintContext32& ctx, TPixel32* dst, int32_t count)
{
    const uint32_t c = ctx.m_color.m_v;
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        uint32_t d = dst[i].m_v;
        BlendNormalProtect32(d, c, o);
        dst[i].m_v = d;
    }
}

// The colour over a transparent pixel: the colour itself, with its alpha
// scaled by the opacity below full.
inline uint32_t OverTransparent(uint32_t c, uint32_t o)
{
    return o == 255 ? c : (c & kColour) | (Div255((c >> 24) * o) << 24);
}

// Ops 28, 29, 31, 32: the keep-alpha kernel over opaque pixels, the
// normal-alpha kernel over the others.
template <TBlendFunc32 KeepKernel, TBlendFunc32 NormalKernel>
void FillMode(const TPaintContext32& ctx, TPixel32* dst, int32_t count)
{
    const uint32_t c = ctx.m_color.m_v;
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        uint32_t d = dst[i].m_v;
        const uint32_t dA = d >> 24;
        if (dA == 0)
            d = OverTransparent(c, o);
        else if (dA == 255)
            KeepKernel(d, c, o);
        else
            NormalKernel(d, c, o);
        dst[i].m_v = d;
    }
}

void FillNormal(const TPaintContext32& ctx, TPixel32* dst, int32_t count)
{
    if ((ctx.m_color.m_v >> 24) == 255 && ctx.m_opacity == 255)
        FillStore(ctx, dst, count);
    else
        FillMode<BlendNormalProtect32, BlendNormal32>(ctx, dst, count);
}

// The colour blended into one pixel of the run by weight w.
inline void BlendCoverage(uint32_t c, TPixel32& pixel, uint32_t w)
{
    uint32_t d = pixel.m_v;
    if ((d >> 24) == 255)
        BlendNormalProtect32(d, c, w);
    else
        BlendNormal32(d, c, w);
    pixel.m_v = d;
}

inline double Frac(double v) { return v - std::trunc(v); }

} // namespace

TFillFunc32 GetFillFunc32(const TPaintContext32& ctx)
{
    switch (ctx.m_op) {
    case PAINT_PROTECT_NORMAL:
        return &FillProtectNormal;
    case PAINT_NORMAL:
        return &FillNormal;
    case PAINT_ADD:
        return &FillMode<BlendAddProtect32, BlendAdd32>;
    case PAINT_SUB:
        return &FillMode<BlendSubProtect32, BlendSub32>;
    case PAINT_MUL:
        return &FillMode<BlendMulProtect32, BlendMul32>;
    default:
        return &FillStore;
    }
}

void FillSpanAA32(const TPaintContext32& ctx, TPixel32* row, int32_t width, double x0, double x1)
{
    if (row == nullptr || width <= 0)
        return;
    if (x0 > x1)
        std::swap(x0, x1);
    // Written negated so that NaN ends paint nothing.
    if (!(x1 >= 0) || !(x0 < width))
        return;
    const uint32_t c = ctx.m_color.m_v;
    const uint32_t o = ctx.m_opacity;
    const bool clippedLeft = x0 < 0;
    const bool clippedRight = x1 >= width;
    // Pixel indices of both ends; an end beyond the row gets an index that is
    // never painted (-1, width), so no out-of-range double is truncated.
    const int32_t first = clippedLeft ? (x0 > -1 ? 0 : -1) : static_cast<int32_t>(x0);
    const int32_t end = clippedRight ? width : static_cast<int32_t>(x1);
    const double frac0 = clippedLeft ? 0.0 : Frac(x0);
    const double frac1 = clippedRight ? 0.0 : Frac(x1);
    const int32_t start = clippedLeft ? 0 : first;
    if (first == end) {
        const uint32_t w = Div255(o * static_cast<uint32_t>((frac1 - frac0) * 255));
        uint32_t d = row[start].m_v;
        BlendNormal32(d, c, w);
        row[start].m_v = d;
        return;
    }
    const int32_t last = clippedRight ? width - 1 : end;
    for (int32_t i = start; i <= last; ++i) {
        uint32_t w = o;
        if (i == first)
            w = Div255(o * (255 - static_cast<uint32_t>(frac0 * 255)));
        else if (i == end)
            w = Div255(o * static_cast<uint32_t>(frac1 * 255));
        BlendCoverage(c, row[i], w);
    }
}

} // namespace vask
