// Fill painters of 32-bit rows: the context colour painted by the op, and the
// anti-aliased span fill with fractional end coverage.
#include "_manga/pixel/span_painter_common.h"
#include "_manga/pixel/span_32_simd.h"


namespace vask {

namespace {

constexpr uint32_t kColour = 0x00FFFFFFu;

// Op 0 and the default: every pixel takes the colour.
void FillStore(const TPaintContext32& ctx, TPixel32* dst, int32_t count)
{
    if (count > 0)
        FillRow32(dst, count * static_cast<int32_t>(sizeof(TPixel32)), ctx.m_color.m_v);
}

void FillProtectNormal(const TPaintContext32& ctx, TPixel32* dst, int32_t count)
{
    const uint32_t c = ctx.m_color.m_v;
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        uint32_t d = dst[i].m_v;
        kernel::NormalProtect32(d, c, o);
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
void FillModePixels(uint32_t c, uint32_t o, TPixel32* dst, int32_t count)
{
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

template <TBlendFunc32 KeepKernel, TBlendFunc32 NormalKernel>
void FillMode(const TPaintContext32& ctx, TPixel32* dst, int32_t count)
{
    FillModePixels<KeepKernel, NormalKernel>(ctx.m_color.m_v, ctx.m_opacity, dst, count);
}

#if defined(__SSE2__)
// FillMode of normal in groups of four pixels whose alphas are all 0 or 255:
// opaque pixels mix the colour by the one weight e = Div255(o x alpha of c)
// in 16-bit lanes, the keep-alpha kernel's arithmetic (the alpha lanes mix
// 255 with 255 and stay 255); transparent ones take the colour over
// transparent. Other groups go pixel by pixel. It returns the number of
// leading pixels painted, a multiple of 4.
int32_t FillNormalGroups(uint32_t c, uint32_t o, TPixel32* dst, int32_t count)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i c16 = _mm_unpacklo_epi8(_mm_set1_epi32(int32_t(c | 0xFF000000u)), zero);
    const __m128i e16 = _mm_set1_epi16(int16_t(Div255(o * (c >> 24))));
    const __m128i clear = _mm_set1_epi32(int32_t(OverTransparent(c, o)));
    int32_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i d = Load4(dst + i);
        const __m128i opaque = AlphaIs(d, 255);
        if (!AllLanes(_mm_or_si128(opaque, AlphaIs(d, 0)))) {
            FillNormal32Pixels(c, o, dst + i, 4);
            continue;
        }
        const __m128i mixed = _mm_packus_epi16(MixHalf(_mm_unpacklo_epi8(d, zero), c16, e16),
                                               MixHalf(_mm_unpackhi_epi8(d, zero), c16, e16));
        Store4(dst + i, Select(opaque, mixed, clear));
    }
    return i;
}
#endif

// FillMode of normal at opacity 0: both kernels keep every pixel they see,
// and a transparent pixel takes the colour at alpha 0.
void FillNormalZero(const TPaintContext32& ctx, TPixel32* dst, int32_t count)
{
    const uint32_t c = ctx.m_color.m_v & kColour;
    int32_t i = 0;
#if defined(__SSE2__)
    const __m128i colour = _mm_set1_epi32(static_cast<int32_t>(c));
    const __m128i alpha = _mm_set1_epi32(static_cast<int32_t>(0xFF000000u));
    for (; i + 4 <= count; i += 4) {
        __m128i* p = reinterpret_cast<__m128i*>(dst + i);
        const __m128i d = _mm_loadu_si128(p);
        const __m128i clear = _mm_cmpeq_epi32(_mm_and_si128(d, alpha), _mm_setzero_si128());
        _mm_storeu_si128(p, _mm_or_si128(_mm_and_si128(clear, colour), _mm_andnot_si128(clear, d)));
    }
#endif
    for (; i < count; ++i)
        dst[i].m_v = (dst[i].m_v >> 24) == 0 ? c : dst[i].m_v;
}

void FillNormalBlended(uint32_t c, uint32_t o, TPixel32* dst, int32_t count)
{
    int32_t done = FillNormal32Avx2(c, o, dst, count);
#if defined(__SSE2__)
    done += FillNormalGroups(c, o, dst + done, count - done);
#endif
    FillNormal32Pixels(c, o, dst + done, count - done);
}

void FillNormal(const TPaintContext32& ctx, TPixel32* dst, int32_t count)
{
    if ((ctx.m_color.m_v >> 24) == 255 && ctx.m_opacity == 255)
        FillStore(ctx, dst, count);
    else if (ctx.m_opacity == 0)
        FillNormalZero(ctx, dst, count);
    else
        FillNormalBlended(ctx.m_color.m_v, ctx.m_opacity, dst, count);
}

// The colour blended into one pixel of the run by weight w.
inline void BlendCoverage(uint32_t c, TPixel32& pixel, uint32_t w)
{
    uint32_t d = pixel.m_v;
    if ((d >> 24) == 255)
        kernel::NormalProtect32(d, c, w);
    else
        kernel::Normal32(d, c, w);
    pixel.m_v = d;
}

} // namespace

void FillNormal32Pixels(uint32_t c, uint32_t o, TPixel32* dst, int32_t count)
{
    FillModePixels<kernel::NormalProtect32, kernel::Normal32>(c, o, dst, count);
}

TFillFunc32 GetFillFunc32(const TPaintContext32& ctx)
{
    switch (ctx.m_op) {
    case PAINT_PROTECT_NORMAL:
        return &FillProtectNormal;
    case PAINT_NORMAL:
        return &FillNormal;
    case PAINT_ADD:
        return &FillMode<kernel::KeepAlpha<kernel::TModeAdd, kernel::TWidth32>, kernel::SourceOver32<kernel::TModeAdd>>;
    case PAINT_SUB:
        return &FillMode<kernel::KeepAlpha<kernel::TModeSub, kernel::TWidth32>, kernel::SourceOver32<kernel::TModeSub>>;
    case PAINT_MUL:
        return &FillMode<kernel::KeepAlpha<kernel::TModeMul, kernel::TWidth32>, kernel::SourceOver32<kernel::TModeMul>>;
    default:
        return &FillStore;
    }
}

void FillSpanAA32(const TPaintContext32& ctx, TPixel32* row, int32_t width, double x0, double x1)
{
    if (row == nullptr)
        return;
    const uint32_t c = ctx.m_color.m_v;
    PaintAntiAliasedRun(
        width, x0, x1, ctx.m_opacity,
        [&](int32_t x, uint32_t w) {
            uint32_t d = row[x].m_v;
            kernel::Normal32(d, c, w);
            row[x].m_v = d;
        },
        [&](int32_t x, uint32_t w) { BlendCoverage(c, row[x], w); });
}

} // namespace vask
