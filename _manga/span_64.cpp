// Span painters from 64-bit sources into single-channel rows, the fills of
// 64-bit rows with the context colour, and the anti-aliased run on a 64-bit
// row. The 64 -> 64 and 64 -> 32 painters live in span_64_to_64.cpp and
// span_64_to_32.cpp.
//
// A single-channel destination takes the ink of the source: its inverted
// luminance 65535 - Y, weighted by the source alpha (its high byte for 8-bit
// rows).
#include "span_64.h"

#include "span_8_common.h"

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
    const uint64_t c = Pack64(ctx.m_color);
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        uint64_t d = Pack64(dst[i]);
        kKernel(d, c, o);
        dst[i] = Unpack64(d);
    }
}

// One pixel of the anti-aliased run: opaque pixels keep their alpha.
void BlendRunPixel(TPixel64& pixel, uint64_t c, uint32_t w)
{
    uint64_t d = Pack64(pixel);
    if (pixel.m_a == kFull)
        BlendNormalProtect64(d, c, w);
    else
        BlendNormal64(d, c, w);
    pixel = Unpack64(d);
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
    case PAINT_PROTECT_NORMAL: return FillBlend<BlendNormalProtect64>;
    case PAINT_NORMAL: return FillBlend<BlendNormal64>;
    default: return FillStore;
    }
}

void FillSpanAA64(const TPaintContext64& ctx, TPixel64* row, int32_t width, double x0, double x1)
{
    if (row == nullptr || width <= 0)
        return;
    if (x0 > x1)
        std::swap(x0, x1);
    // Written negated so that NaN ends paint nothing.
    if (!(x1 >= 0) || !(x0 < width))
        return;
    const uint64_t c = Pack64(ctx.m_color);
    const uint32_t o = ctx.m_opacity;
    const bool clippedLeft = x0 < 0;
    const bool clippedRight = x1 >= width;
    // The pixels at the integer parts of x0 and x1 (truncated toward zero);
    // an end beyond the row gets an index that is never painted (-1, width),
    // so no out-of-range double is converted.
    const int32_t x0Pixel = clippedLeft ? (x0 > -1 ? 0 : -1) : static_cast<int32_t>(x0);
    const int32_t x1Pixel = clippedRight ? width : static_cast<int32_t>(x1);
    const double startFrac = clippedLeft ? 0.0 : x0 - x0Pixel;
    const double endFrac = clippedRight ? 0.0 : x1 - x1Pixel;
    const int32_t first = clippedLeft ? 0 : x0Pixel;
    if (x0Pixel == x1Pixel) {
        const uint32_t w = Div255(o * static_cast<uint32_t>((endFrac - startFrac) * 255));
        uint64_t d = Pack64(row[first]);
        BlendNormal64(d, c, w);
        row[first] = Unpack64(d);
        return;
    }
    const int32_t last = clippedRight ? width - 1 : x1Pixel;
    for (int32_t x = first; x <= last; ++x) {
        uint32_t w = o;
        if (x == x0Pixel)
            w = Div255(o * (255 - static_cast<uint32_t>(startFrac * 255)));
        else if (x == x1Pixel)
            w = Div255(o * static_cast<uint32_t>(endFrac * 255));
        BlendRunPixel(row[x], c, w);
    }
}

} // namespace vask
