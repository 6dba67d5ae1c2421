// Span painters from 1-bit masks into 32-bit destinations and their lookup.
// The context colour C (channels CB, CG, CR, alpha Ca) is painted at opacity
// o where the mask is set; pixels under clear bits are left unless a painter
// says otherwise.
#include "_manga/pixel/span_painter_common.h"

namespace vask {

namespace {

constexpr uint32_t kColour = 0x00FFFFFFu;

// Each colour channel (d x (256 - g) + c x g) >> 8; the alpha byte is 0.
inline uint32_t MixColour256(uint32_t d, uint32_t c, uint32_t g)
{
    uint32_t out = 0;
    for (int k = 0; k < 3; ++k)
        out |= ((Channel32(d, k) * (256 - g) + Channel32(c, k) * g) >> 8) << (8 * k);
    return out;
}

// Op 0, 1 and every id without a painter: C where set, transparent black where clear.
void PaintColourOrClear(const TPaintContext32& ctx, TPixel32* dstRow, int32_t dstX, const uint8_t* srcRow,
                        int32_t srcBitX, int32_t count)
{
    const uint32_t c = ctx.m_color.m_v;
    const CMaskBits mask(srcRow);
    TPixel32* dst = dstRow + dstX;
    for (int32_t i = 0; i < count; ++i)
        dst[i].m_v = mask.IsSet(srcBitX + i) ? c : 0;
}

// Op 2: C where set.
void PaintColour(const TPaintContext32& ctx, TPixel32* dstRow, int32_t dstX, const uint8_t* srcRow,
                 int32_t srcBitX, int32_t count)
{
    const uint32_t c = ctx.m_color.m_v;
    PaintMasked<true>(dstRow + dstX, srcRow, srcBitX, count, [c](TPixel32& d) { d.m_v = c; });
}

// Op 3: the complement of all four bytes, at full opacity alpha included;
// below it a keep-alpha blend, under which opaque pixels stay (the
// complement's alpha is then 0).
void PaintInvert(const TPaintContext32& ctx, TPixel32* dstRow, int32_t dstX, const uint8_t* srcRow,
                 int32_t srcBitX, int32_t count)
{
    const uint32_t o = ctx.m_opacity;
    PaintMasked<true>(dstRow + dstX, srcRow, srcBitX, count, [o](TPixel32& d) {
        uint32_t v = d.m_v;
        if (o == 255)
            v = ~v;
        else
            kernel::NormalProtect32(v, ~v, o);
        d.m_v = v;
    });
}

// Op 4: protect normal with the cheap opacity scaling; transparent pixels stay.
void PaintProtectNormal(const TPaintContext32& ctx, TPixel32* dstRow, int32_t dstX, const uint8_t* srcRow,
                        int32_t srcBitX, int32_t count)
{
    const uint32_t c = ctx.m_color.m_v;
    const uint32_t o = ctx.m_opacity;
    const bool full = (c >> 24) == 255 && o == 255;
    const uint32_t g = Scale256(c >> 24, o);
    PaintMasked<true>(dstRow + dstX, srcRow, srcBitX, count, [=](TPixel32& d) {
        const uint32_t v = d.m_v;
        if ((v >> 24) == 0)
            return;
        d.m_v = (v & ~kColour) | (full ? c & kColour : MixColour256(v, c, g));
    });
}

// Op 27: inverse by the colour's darkness, whatever the destination alpha;
// the colour alpha is not used.
void PaintProtectInverse(const TPaintContext32& ctx, TPixel32* dstRow, int32_t dstX, const uint8_t* srcRow,
                         int32_t srcBitX, int32_t count)
{
    const uint32_t c = ctx.m_color.m_v;
    const int32_t o = ctx.m_opacity;
    int32_t k[3];
    for (int i = 0; i < 3; ++i)
        k[i] = Div255Trunc((255 - int32_t(Channel32(c, i))) * o);
    PaintMasked<true>(dstRow + dstX, srcRow, srcBitX, count, [&k](TPixel32& d) {
        uint32_t v = d.m_v & ~kColour;
        for (int i = 0; i < 3; ++i) {
            const int32_t x = int32_t(Channel32(d.m_v, i));
            v |= uint32_t(x + Div255Trunc((255 - 2 * x) * k[i])) << (8 * i);
        }
        d.m_v = v;
    });
}

// Op 28: normal, with the cheap opacity scaling onto transparent and opaque pixels.
void PaintNormal(const TPaintContext32& ctx, TPixel32* dstRow, int32_t dstX, const uint8_t* srcRow,
                 int32_t srcBitX, int32_t count)
{
    const uint32_t c = ctx.m_color.m_v;
    const uint32_t o = ctx.m_opacity;
    const bool full = (c >> 24) == 255 && o == 255;
    const uint32_t e = Scale256(c >> 24, o);
    PaintMasked<true>(dstRow + dstX, srcRow, srcBitX, count, [=](TPixel32& d) {
        uint32_t v = d.m_v;
        const uint32_t dA = v >> 24;
        if (dA == 0)
            v = o == 255 ? c : WithAlpha32(c, e);
        else if (full)
            v = c;
        else if (dA == 255)
            v = 0xFF000000u | MixColour256(v, c, e);
        else
            kernel::Normal32(v, c, o);
        d.m_v = v;
    });
}

// The mixing modes: ops 5 .. 26 run the keep-alpha kernel of the mode
// (whatever the destination alpha); ops 29 .. 51 run it onto opaque pixels
// and the normal-alpha kernel onto translucent ones, transparent pixels
// taking C with alpha o.
template <int kMode>
struct TModes {
    static void Keep(const TPaintContext32& ctx, TPixel32* dstRow, int32_t dstX, const uint8_t* srcRow,
                     int32_t srcBitX, int32_t count)
    {
        const uint32_t c = ctx.m_color.m_v;
        const uint32_t o = ctx.m_opacity;
        PaintMasked<true>(dstRow + dstX, srcRow, srcBitX, count, [c, o](TPixel32& d) {
            uint32_t v = d.m_v;
            kernel::kModeKeep32[kMode](v, c, o);
            d.m_v = v;
        });
    }

    static void Over(const TPaintContext32& ctx, TPixel32* dstRow, int32_t dstX, const uint8_t* srcRow,
                     int32_t srcBitX, int32_t count)
    {
        const uint32_t c = ctx.m_color.m_v;
        const uint32_t o = ctx.m_opacity;
        PaintMasked<true>(dstRow + dstX, srcRow, srcBitX, count, [c, o](TPixel32& d) {
            uint32_t v = d.m_v;
            const uint32_t dA = v >> 24;
            if (dA == 255)
                kernel::kModeKeep32[kMode](v, c, o);
            else if (dA != 0)
                kernel::kModeOver32[kMode](v, c, o);
            else
                v = WithAlpha32(c, o);
            d.m_v = v;
        });
    }
};

// Op 52 erases where the mask is set, op 53 where it is clear: alpha lowered
// by the opacity, colour bytes kept.
template <bool kWhereSet>
void PaintErase(const TPaintContext32& ctx, TPixel32* dstRow, int32_t dstX, const uint8_t* srcRow,
                int32_t srcBitX, int32_t count)
{
    const uint32_t o = ctx.m_opacity;
    PaintMasked<kWhereSet>(dstRow + dstX, srcRow, srcBitX, count, [o](TPixel32& d) {
        const uint32_t v = d.m_v;
        const uint32_t dA = v >> 24;
        d.m_v = WithAlpha32(v, o == 255 || dA <= o ? 0 : dA - o);
    });
}

CPainterTable<TSpanFunc1To32> Build1To32Table()
{
    CPainterTable<TSpanFunc1To32> table(PaintColourOrClear);
    SetModePainters<TModes, kernel::kModeCount - 1>(table);
    // Normal has painters of its own, and so has the protect inverse.
    table.Set(PAINT_OR, PaintColour);
    table.Set(PAINT_INVERT, PaintInvert);
    table.Set(PAINT_PROTECT_NORMAL, PaintProtectNormal);
    table.Set(PAINT_PROTECT_INVERSE, PaintProtectInverse);
    table.Set(PAINT_NORMAL, PaintNormal);
    table.Set(PAINT_ERASE, PaintErase<true>);
    table.Set(PAINT_ERASE_OUTSIDE, PaintErase<false>);
    return table;
}

} // namespace

TSpanFunc1To32 GetSpanFunc1To32(const TPaintContext32& ctx)
{
    static const CPainterTable<TSpanFunc1To32> table = Build1To32Table();
    return table.Get(ctx.m_op);
}

} // namespace vask
