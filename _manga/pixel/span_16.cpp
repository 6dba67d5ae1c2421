// Span painters from 16-bit sources into 1, 8 and 16-bit destinations, the
// 16-bit fill painters and the anti-aliased 16-bit span fill. The painters
// into 32 and 64-bit destinations live in span_16_to_32.cpp and
// span_16_to_64.cpp.
//
// A source value s (0..65535) is a coverage; hi(s) = s >> 8 is its high byte.
#include "_manga/pixel/span_painter_common.h"
#include "_manga/pixel/value_kernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace vask {

namespace {

constexpr uint32_t kHalf16 = 0x8000;

// ---- 16 -> 1: the bit follows the top bit of the source ----

// Sets (kSet) or clears the bits whose source value is at least half
// (kAtLeastHalf) or below it.
template <bool kSet, bool kAtLeastHalf>
void PaintBits(const TPaintContext1&, uint8_t* dstRow, int32_t dstBitX, const TPixel16* src, int32_t count)
{
    const TBitMaskTable& masks = GetBitMaskTable();
    for (int32_t i = 0; i < count; ++i) {
        if ((src[i].m_v >= kHalf16) != kAtLeastHalf)
            continue;
        const int32_t x = dstBitX + i;
        const uint8_t bit = static_cast<uint8_t>(masks[kBitMaskSingle + (x & 7)]);
        if (kSet)
            dstRow[x >> 3] |= bit;
        else
            dstRow[x >> 3] &= static_cast<uint8_t>(~bit);
    }
}

// ---- 16 -> 8 (C and d 8-bit, o 8-bit) ----

void PaintHighByte(const TPaintContext8&, TPixel8* dst, const TPixel16* src, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        dst[i].m_v = static_cast<uint8_t>(src[i].m_v >> 8);
}

// Ops 4 and 28: the colour mixed in by the coverage.
void PaintNormal16To8(const TPaintContext8& ctx, TPixel8* dst, const TPixel16* src, int32_t count)
{
    const uint32_t c = ctx.m_color.m_v;
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        if (s == 0)
            continue;
        if (s == 65535 && o == 255) {
            dst[i].m_v = static_cast<uint8_t>(c);
            continue;
        }
        const uint32_t w = s == 65535 || o != 255 ? (o * s) >> 16 : s >> 8;
        dst[i].m_v = static_cast<uint8_t>(Div255(c * w + dst[i].m_v * (255 - w)));
    }
}

// Ops 7 and 52: subtraction; the opacity enters twice.
void PaintSub16To8(const TPaintContext8& ctx, TPixel8* dst, const TPixel16* src, int32_t count)
{
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t b = Div255(((o * src[i].m_v) >> 16) * o);
        const uint32_t d = dst[i].m_v;
        dst[i].m_v = static_cast<uint8_t>(d > b ? d - b : 0);
    }
}

// Ops 54 and 60: multiplicative erase.
void PaintScaleDown16To8(const TPaintContext8& ctx, TPixel8* dst, const TPixel16* src, int32_t count)
{
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        uint32_t b = src[i].m_v >> 8;
        if (b == 0)
            continue;
        if (o != 255) {
            b = Div255(b * o);
        } else if (b == 255) {
            dst[i].m_v = 0;
            continue;
        }
        const uint32_t d = dst[i].m_v;
        dst[i].m_v = static_cast<uint8_t>(d - Div255(b * d));
    }
}

// ---- 16 -> 16 (C, d and o 16-bit) ----

void PaintCopy16To16(const TPaintContext16&, TPixel16* dst, const TPixel16* src, int32_t count)
{
    if (count > 0)
        std::memmove(dst, src, size_t(count) * sizeof(TPixel16));
}

void PaintOr16To16(const TPaintContext16&, TPixel16* dst, const TPixel16* src, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        dst[i].m_v = static_cast<uint16_t>(dst[i].m_v | src[i].m_v);
}

// Ops 4 and 28: the colour mixed in by the source value; the opacity only
// decides the full-coverage shortcut.
void PaintNormal16To16(const TPaintContext16& ctx, TPixel16* dst, const TPixel16* src, int32_t count)
{
    const uint32_t c = ctx.m_color.m_v;
    const bool fullOpacity = ctx.m_opacity == 65535;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        if (s == 0)
            continue;
        if (s == 65535 && fullOpacity)
            dst[i].m_v = static_cast<uint16_t>(c);
        else
            dst[i].m_v = static_cast<uint16_t>(Div65535(c * s + dst[i].m_v * (65535 - s)));
    }
}

// Ops 7 and 52: subtraction of the coverage times the opacity.
void PaintSub16To16(const TPaintContext16& ctx, TPixel16* dst, const TPixel16* src, int32_t count)
{
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        const uint32_t c = o != 65535 ? Div65535(o * s) : s;
        const uint32_t d = dst[i].m_v;
        dst[i].m_v = static_cast<uint16_t>(c < d ? d - c : 0);
    }
}

// Ops 54 and 60 leave 16-bit destinations unchanged.
void PaintNothing16To16(const TPaintContext16&, TPixel16*, const TPixel16*, int32_t) {}

// ---- 16-bit fills ----

void FillStore16(const TPaintContext16& ctx, TPixel16* dst, int32_t count)
{
    const TPixel16 c = ctx.m_color;
    for (int32_t i = 0; i < count; ++i)
        dst[i] = c;
}

void FillNormal16(const TPaintContext16& ctx, TPixel16* dst, int32_t count)
{
    const uint32_t o = ctx.m_opacity;
    if (o == 65535) {
        FillStore16(ctx, dst, count);
        return;
    }
    const uint32_t c = ctx.m_color.m_v;
    for (int32_t i = 0; i < count; ++i)
        dst[i].m_v = static_cast<uint16_t>(Div65535(dst[i].m_v * (65535 - o) + o * c));
}

void FillMax16(const TPaintContext16& ctx, TPixel16* dst, int32_t count)
{
    const uint32_t o = ctx.m_opacity;
    const uint16_t c = static_cast<uint16_t>(o == 65535 ? ctx.m_color.m_v : Div65535(ctx.m_color.m_v * o));
    for (int32_t i = 0; i < count; ++i)
        dst[i].m_v = std::max(dst[i].m_v, c);
}

// Div255(o x trunc(f x 255)) for a fraction f in 0 .. 1: the weight of an
// end pixel covering f of its width.
uint32_t EdgeWeight(uint32_t o, double f)
{
    return Div255(o * static_cast<uint32_t>(f * 255));
}

} // namespace

TSpanFunc16To1 GetSpanFunc16To1(const TPaintContext1& ctx)
{
    switch (ctx.m_op) {
    case PAINT_PROTECT_SUB:
    case PAINT_ERASE:
    case PAINT_THRESHOLD_ERASE:
        return PaintBits<false, true>;
    case PAINT_CLEAR_OUTSIDE:
        return PaintBits<false, false>;
    default:
        return PaintBits<true, true>;
    }
}

TSpanFunc16To8 GetSpanFunc16To8(const TPaintContext8& ctx)
{
    switch (ctx.m_op) {
    case PAINT_PROTECT_NORMAL:
    case PAINT_NORMAL:
        return PaintNormal16To8;
    case PAINT_PROTECT_SUB:
    case PAINT_ERASE:
        return PaintSub16To8;
    case PAINT_ERASE_SCALE:
    case PAINT_SCALE_DOWN:
        return PaintScaleDown16To8;
    default:
        return PaintHighByte;
    }
}

TSpanFunc16To16 GetSpanFunc16To16(const TPaintContext16& ctx)
{
    switch (ctx.m_op) {
    case PAINT_OR:
        return PaintOr16To16;
    case PAINT_PROTECT_NORMAL:
    case PAINT_NORMAL:
        return PaintNormal16To16;
    case PAINT_PROTECT_SUB:
    case PAINT_ERASE:
        return PaintSub16To16;
    case PAINT_ERASE_SCALE:
    case PAINT_SCALE_DOWN:
        return PaintNothing16To16;
    default:
        return PaintCopy16To16;
    }
}

TFillFunc16 GetFillFunc16(const TPaintContext16& ctx)
{
    switch (ctx.m_op) {
    case PAINT_PROTECT_NORMAL:
        return FillNormal16;
    case PAINT_MAX:
        return FillMax16;
    default:
        return FillStore16;
    }
}

void FillSpanAA16(const TPaintContext16& ctx, TPixel16* row, int32_t width, double x0, double x1)
{
    if (row == nullptr || width <= 0)
        return;
    if (x1 < x0)
        std::swap(x0, x1);
    // Written so that NaN ends paint nothing.
    if (!(x1 >= 0) || !(x0 < width))
        return;
    const TPixel16 c = ctx.m_color;
    const uint32_t o = ctx.m_opacity;
    const double first = std::trunc(x0);
    const double end = std::trunc(x1);
    const double frac0 = x0 < 0 ? 0 : x0 - first;
    const double x1Clamped = x1 >= width ? width - 1 : x1;
    const double frac1 = x1Clamped - std::trunc(x1Clamped);
    if (first == end) {
        Lerp16(row[static_cast<int32_t>(end)], c, EdgeWeight(o, frac1 - frac0));
        return;
    }
    const int32_t start = x0 < 0 ? 0 : static_cast<int32_t>(first);
    const int32_t last = x1 >= width ? width - 1 : static_cast<int32_t>(end);
    for (int32_t i = start; i <= last; ++i) {
        uint32_t weight = o;
        if (i == first)
            weight = Div255(o * (255 - static_cast<uint32_t>(frac0 * 255)));
        else if (i == end)
            weight = EdgeWeight(o, frac1);
        Lerp16(row[i], c, weight);
    }
}

} // namespace vask
