// Span painters from 8-bit coverage rows into 16-bit values (grey or mask):
// the context value is painted with the coverage, the 16-bit opacity, the
// texture and the radial dab profile.
#include "_manga/pixel/span_painter_common.h"

namespace vask {

namespace {

typedef TPaintContext16 TCtx;

constexpr uint32_t kFull = 65535;

// Op 0 and the default: the source widened by 256, 255 to the full value;
// every pixel is written.
void Store(const TCtx&, TPixel16* dst, const TPixel8* src, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        dst[i].m_v = static_cast<uint16_t>(s == 255 ? kFull : s * 256);
    }
}

// Ops 4 and 28.
void Normal(const TCtx& ctx, TPixel16* dst, const TPixel8* src, int32_t count)
{
    const CSpanCoverage cov(ctx);
    const uint32_t col = ctx.m_color.m_v;
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        if (s != 0)
            dst[i].m_v = static_cast<uint16_t>(Lerp16Div(dst[i].m_v, col, Coverage16(cov, s, o, i)));
    }
}

// Op 7: the textured coverage is subtracted; the opacity is not used.
void Subtract(const TCtx& ctx, TPixel16* dst, const TPixel8* src, int32_t count)
{
    const CSpanCoverage cov(ctx);
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        if (s == 0)
            continue;
        const uint32_t c = cov.ApplyTexture16(s * 257, i);
        const uint32_t d = dst[i].m_v;
        dst[i].m_v = static_cast<uint16_t>(d > c ? d - c : 0);
    }
}

// Op 56: values already equal to the colour are skipped; a source of 0 is
// still painted (at coverage 0).
void NormalSkipEqual(const TCtx& ctx, TPixel16* dst, const TPixel8* src, int32_t count)
{
    const CSpanCoverage cov(ctx);
    const uint32_t col = ctx.m_color.m_v;
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t d = dst[i].m_v;
        if (d == col)
            continue;
        uint32_t c = cov.ApplyTexture16(src[i].m_v * 257u, i);
        if (o != kFull)
            c = Div65535(c * o);
        dst[i].m_v = static_cast<uint16_t>(Lerp16Div(d, col, c));
    }
}

// Op 58: the mix is kept only where it raises the value.
void Max(const TCtx& ctx, TPixel16* dst, const TPixel8* src, int32_t count)
{
    const CSpanCoverage cov(ctx);
    const uint32_t col = ctx.m_color.m_v;
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        if (s == 0)
            continue;
        const uint32_t d = dst[i].m_v;
        const uint32_t m = Lerp16Div(d, col, Coverage16(cov, s, o, i));
        if (m > d)
            dst[i].m_v = static_cast<uint16_t>(m);
    }
}

// Op 59: the inverse coverage is subtracted; a full source leaves the value.
void SubtractInverse(const TCtx& ctx, TPixel16* dst, const TPixel8* src, int32_t count)
{
    const CSpanCoverage cov(ctx);
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        if (s == 255)
            continue;
        const uint32_t c = cov.ApplyTexture16(kFull - s * 257, i);
        const uint32_t d = dst[i].m_v;
        dst[i].m_v = static_cast<uint16_t>(d > c ? d - c : 0);
    }
}

// Op 60: multiplicative erase by the textured coverage; the opacity is not used.
void EraseScale(const TCtx& ctx, TPixel16* dst, const TPixel8* src, int32_t count)
{
    const CSpanCoverage cov(ctx);
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        if (s == 0)
            continue;
        const uint32_t c = cov.ApplyTexture16(s * 257, i);
        const uint32_t d = dst[i].m_v;
        dst[i].m_v = static_cast<uint16_t>(c == kFull ? 0 : d - Div65535(c * d));
    }
}

} // namespace

TSpanFunc8To16 GetSpanFunc8To16(const TPaintContext16& ctx)
{
    switch (ctx.m_op) {
    case PAINT_PROTECT_NORMAL:
    case PAINT_NORMAL: return Normal;
    case PAINT_PROTECT_SUB: return Subtract;
    case PAINT_NORMAL_SKIP_EQUAL: return NormalSkipEqual;
    case PAINT_MAX: return Max;
    case PAINT_CLEAR_OUTSIDE: return SubtractInverse;
    case PAINT_SCALE_DOWN: return EraseScale;
    default: return Store;
    }
}

} // namespace vask
