// Span painters from 1-bit masks into 64-bit destinations and their lookup.
// The 64-bit context colour C is blended at the 16-bit opacity o where the
// mask is set; pixels under clear bits are left. The two erasing ops take
// the opacity off the alpha where the bit is set, or where it is clear.
#include "_manga/pixel/span_painter_common.h"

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

// The mixing modes: ops 5 .. 27 run the keep-alpha kernel of the mode;
// ops 29 .. 51 run it onto opaque pixels and the normal-alpha kernel onto
// translucent ones, transparent pixels taking C with alpha o.
template <int kMode>
struct TModes {
    static constexpr TSpanFunc1To64 Keep = PaintKernel<kernel::kModeKeep64[kMode]>;

    static void Over(const TPaintContext64& ctx, TPixel64* dstRow, int32_t dstX, const uint8_t* srcRow,
                     int32_t srcBitX, int32_t count)
    {
        const uint64_t c = LoadPixel64(ctx.m_color);
        const uint32_t o = ctx.m_opacity;
        PaintMasked<true>(dstRow + dstX, srcRow, srcBitX, count, [c, o](TPixel64& d) {
            uint64_t v = LoadPixel64(d);
            const uint32_t dA = Alpha64(v);
            if (dA == 65535)
                kernel::kModeKeep64[kMode](v, c, o);
            else if (dA != 0)
                kernel::kModeOver64[kMode](v, c, o);
            else
                v = WithAlpha64(c, o);
            StorePixel64(d, v);
        });
    }
};

// Ops 52 (where the bit is set) and 53 (where it is clear): the alpha less
// the opacity, the colour kept.
template <bool kWhereSet>
void PaintErase(const TPaintContext64& ctx, TPixel64* dstRow, int32_t dstX, const uint8_t* srcRow,
                int32_t srcBitX, int32_t count)
{
    const uint32_t o = ctx.m_opacity;
    PaintMasked<kWhereSet>(dstRow + dstX, srcRow, srcBitX, count, [o](TPixel64& d) {
        d.m_a = static_cast<uint16_t>(d.m_a <= o ? 0 : d.m_a - o);
    });
}

CPainterTable<TSpanFunc1To64> Build1To64Table()
{
    CPainterTable<TSpanFunc1To64> table(PaintKernel<kernel::Normal64>);
    SetModePainters<TModes, kernel::kModeCount - 1>(table);
    table.Set(PAINT_PROTECT_NORMAL, PaintKernel<kernel::NormalProtect64>);
    table.Set(PAINT_ERASE, PaintErase<true>);
    table.Set(PAINT_ERASE_OUTSIDE, PaintErase<false>);
    return table;
}

} // namespace

TSpanFunc1To64 GetSpanFunc1To64(const TPaintContext64& ctx)
{
    static const CPainterTable<TSpanFunc1To64> table = Build1To64Table();
    return table.Get(ctx.m_op);
}

} // namespace vask
