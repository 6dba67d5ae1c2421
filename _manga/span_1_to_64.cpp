// Span painters from 1-bit masks into 64-bit destinations and their lookup.
// The 64-bit context colour C is blended at the 16-bit opacity o where the
// mask is set; pixels under clear bits are left.
#include "blend.h"
#include "paint_context.h"
#include "span_1_common.h"
#include "span_32_modes.h"
#include "span_painter_common.h"

#include <utility>

namespace vask {

namespace {

// Runs the blend kernel with C and o on every pixel whose bit is set.
template <TBlendFunc64 kKernel>
void PaintKernel(const TPaintContext64& ctx, TPixel64* dstRow, int32_t dstX, const uint8_t* srcRow,
                 int32_t srcBitX, int32_t count)
{
    const uint64_t c = LoadPixel64(ctx.m_color);
    const uint32_t o = ctx.m_opacity;
    PaintMasked<true>(dstRow + dstX, srcRow, srcBitX, count, [c, o](TPixel64& d) {
        uint64_t v = LoadPixel64(d);
        kKernel(v, c, o);
        StorePixel64(d, v);
    });
}

// Ops 29 .. 51: the mode's keep-alpha kernel onto opaque pixels, its
// normal-alpha kernel onto translucent ones; transparent pixels take C with
// alpha o.
template <int kMode>
void PaintNormalMode(const TPaintContext64& ctx, TPixel64* dstRow, int32_t dstX, const uint8_t* srcRow,
                     int32_t srcBitX, int32_t count)
{
    const uint64_t c = LoadPixel64(ctx.m_color);
    const uint32_t o = ctx.m_opacity;
    PaintMasked<true>(dstRow + dstX, srcRow, srcBitX, count, [c, o](TPixel64& d) {
        uint64_t v = LoadPixel64(d);
        const uint32_t dA = Alpha64(v);
        if (dA == 65535)
            kSpanModeKeep64[kMode](v, c, o);
        else if (dA != 0)
            kSpanModeNormal64[kMode](v, c, o);
        else
            v = WithAlpha64(c, o);
        StorePixel64(d, v);
    });
}

// The mixing modes 1 .. 23 (add .. inverse) of both op groups, K + 1 being the mode.
template <int... K>
void SetModePainters(CPainterTable<TSpanFunc1To64>& table, std::integer_sequence<int, K...>)
{
    ((table.Set(PAINT_PROTECT_NORMAL + K + 1, PaintKernel<kSpanModeKeep64[K + 1]>)), ...);
    ((table.Set(PAINT_NORMAL + K + 1, PaintNormalMode<K + 1>)), ...);
}

CPainterTable<TSpanFunc1To64> Build1To64Table()
{
    CPainterTable<TSpanFunc1To64> table(PaintKernel<BlendNormal64>);
    SetModePainters(table, std::make_integer_sequence<int, kSpanModeCount - 1>());
    table.Set(PAINT_PROTECT_NORMAL, PaintKernel<BlendNormalProtect64>);
    return table;
}

} // namespace

TSpanFunc1To64 GetSpanFunc1To64(const TPaintContext64& ctx)
{
    static const CPainterTable<TSpanFunc1To64> table = Build1To64Table();
    return table.Get(ctx.m_op);
}

} // namespace vask
