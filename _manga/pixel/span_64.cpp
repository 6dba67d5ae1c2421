// Span painters from 64-bit sources into single-channel rows, the fills of
// 64-bit rows with the context colour, and the anti-aliased run on a 64-bit
// row. The 64 -> 64 and 64 -> 32 painters live in span_64_to_64.cpp and
// span_64_to_32.cpp.
//
// A single-channel destination takes the ink of the source: its inverted
// luminance 65535 - Y, weighted by the source alpha (its high byte for 8-bit
// rows).
#include "_manga/pixel/span_painter_common.h"

#include <utility>

namespace vask {

namespace {

constexpr uint32_t kFull = 65535;

// 65535 - Y, times the source alpha unless it is full.
inline uint32_t Ink16(const TPixel64& s)
{
    const uint32_t k = kFull - GetLuminance64(s);
    const uint32_t sa = s.m_a;
    return sa == kFull ? k : Div65535(sa * k);
}

// The weight of the source at opacity o: o for an opaque source, else
// Div65535(o * Sa).
inline uint32_t SourceWeight(const TPixel64& s, uint32_t o)
{
    const uint32_t sa = s.m_a;
    return sa == kFull ? o : Div65535(o * sa);
}

// ---- 64 -> 16: store (every op but 28), blend (op 28) ----

void Store16(const TPaintContext16&, TPixel16* dst, const TPixel64* src, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        dst[i].m_v = static_cast<uint16_t>(Ink16(src[i]));
}

void Blend16(const TPaintContext16& ctx, TPixel16* dst, const TPixel64* src, int32_t count)
{
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t v = kFull - GetLuminance64(src[i]);
        dst[i].m_v = static_cast<uint16_t>(Lerp16Div(dst[i].m_v, v, SourceWeight(src[i], o)));
    }
}

// ---- 64 -> 8: store (op 0 and the default), blend (op 4), subtract (op 7),
// subtract inverse (op 59) ----

void Store8(const TPaintContext8&, TPixel8* dst, const TPixel64* src, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        dst[i].m_v = static_cast<uint8_t>(Ink16(src[i]) >> 8);
}

void Blend8(const TPaintContext8& ctx, TPixel8* dst, const TPixel64* src, int32_t count)
{
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t v = (kFull - GetLuminance64(src[i])) >> 8;
        dst[i].m_v = static_cast<uint8_t>(Lerp8Div(dst[i].m_v, v, SourceWeight(src[i], o)));
    }
}

// d = max(d - a, 0) with a the ink at opacity o (kInverse: 255 minus it).
template <bool kInverse>
void Subtract8(const TPaintContext8& ctx, TPixel8* dst, const TPixel64* src, int32_t count)
{
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        uint32_t k = Ink16(src[i]);
        if (o != 255)
            k = Div255(o * k);
        const uint32_t a = kInverse ? 255 - (k >> 8) : k >> 8;
        const uint32_t d = dst[i].m_v;
        dst[i].m_v = static_cast<uint8_t>(d > a ? d - a : 0);
    }
}

// ---- 64-bit fills of the context colour ----

void FillStore(const TPaintContext64& ctx, TPixel64* dst, int32_t count)
{
    const TPixel64 c = ctx.m_color;
    for (int32_t i = 0; i < count; ++i)
        dst[i] = c;
}

template <TBlendFunc64 kKernel>
void FillBlend(const TPaintContext64& ctx, TPixel64* dst, int32_t count)
{
    const uint64_t c = LoadPixel64(ctx.m_color);
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        uint64_t d = LoadPixel64(dst[i]);
        kKernel(d, c, o);
        StorePixel64(dst[i], d);
    }
}

// One pixel of the anti-aliased run: opaque pixels keep their alpha.
void BlendRunPixel(TPixel64& pixel, uint64_t c, uint32_t w)
{
    uint64_t d = LoadPixel64(pixel);
    if (pixel.m_a == kFull)
        kernel::NormalProtect64(d, c, w);
    else
        kernel::Normal64(d, c, w);
    StorePixel64(pixel, d);
}

} // namespace

TSpanFunc64To16 GetSpanFunc64To16(const TPaintContext16& ctx)
{
    return ctx.m_op == PAINT_NORMAL ? Blend16 : Store16;
}

TSpanFunc64To8 GetSpanFunc64To8(const TPaintContext8& ctx)
{
    switch (ctx.m_op) {
    case PAINT_PROTECT_NORMAL: return Blend8;
    case PAINT_PROTECT_SUB: return Subtract8<false>;
    case PAINT_CLEAR_OUTSIDE: return Subtract8<true>;
    default: return Store8;
    }
}

TFillFunc64 GetFillFunc64(const TPaintContext64& ctx)
{
    switch (ctx.m_op) {
    case PAINT_PROTECT_NORMAL: return FillBlend<kernel::NormalProtect64>;
    case PAINT_NORMAL: return FillBlend<kernel::Normal64>;
    default: return FillStore;
    }
}

void FillSpanAA64(const TPaintContext64& ctx, TPixel64* row, int32_t width, double x0, double x1)
{
    if (row == nullptr)
        return;
    const uint64_t c = LoadPixel64(ctx.m_color);
    PaintAntiAliasedRun(
        width, x0, x1, ctx.m_opacity,
        [&](int32_t x, uint32_t w) {
            uint64_t d = LoadPixel64(row[x]);
            kernel::Normal64(d, c, w);
            StorePixel64(row[x], d);
        },
        [&](int32_t x, uint32_t w) { BlendRunPixel(row[x], c, w); });
}

} // namespace vask
