// Span painters from 16-bit sources into 64-bit destinations and their
// lookup. The source value s is the coverage of the 64-bit context colour C
// (alpha Ca) at the 16-bit opacity o. Pixels with s = 0 are left unless a
// painter says otherwise.
#include "_manga/pixel/blend_vector.h"
#include "_manga/pixel/span_painter_common.h"

#include <algorithm>

namespace vask {

namespace {

// Op 0 and every id without a painter: C with alpha s, s = 0 included.
void PaintColourAlpha(const TPaintContext64& ctx, TPixel64* dst, const TPixel16* src, int32_t count)
{
    const uint64_t c = LoadPixel64(ctx.m_color);
    for (int32_t i = 0; i < count; ++i)
        StorePixel64(dst[i], WithAlpha64(c, src[i].m_v));
}

// Op 4: the normal keep-alpha kernel at coverage s x o.
template <bool kGamma>
void ProtectNormal(const TPaintContext64& ctx, TPixel64* dst, const TPixel16* src, int32_t count)
{
    const TGamma16 g = TGamma16::Get();
    const uint64_t c = LoadPixel64(ToGamma64<kGamma>(ctx.m_color, g));
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        if (s != 0)
            RunKernel64<kernel::NormalProtect64, kGamma>(dst[i], c, Div65535(o * s), g);
    }
}

// Op 28: source-over of the colour c (alpha cA) at coverage s (not 0) x o
// onto one pixel.
template <bool kGamma>
inline void NormalPixel(TPixel64& dst, const TPixel64& colour, uint64_t c, uint32_t cA, uint32_t s, uint32_t o,
                        const TGamma16& g)
{
    const uint64_t d = LoadPixel64(dst);
    const uint32_t w = s == 65535 ? o : Div65535(o * s);
    if (d == 0) {
        StorePixel64(dst, WithAlpha64(c, w));
        return;
    }
    if (s == 65535 && o == 65535) {
        StorePixel64(dst, c);
        return;
    }
    const uint32_t e = Div65535(cA * w);
    const uint32_t dA = Alpha64(d);
    if (dA == 65535) {
        LerpColour64<kGamma>(dst, colour, e, g);
        return;
    }
    // At most 65535 x 65535 + 65534, so Div65535 stays within 32 bits.
    const uint64_t T = uint64_t(cA) * w + uint64_t(dA) * 65535 - uint64_t(e) * dA;
    const uint32_t ao = Div65535(static_cast<uint32_t>(T));
    if (ao != 0) {
        const uint32_t wd = Div65535(dA * (65535 - e));
        OverColour64<kGamma>(dst, colour, e, wd, ao, g);
        dst.m_a = static_cast<uint16_t>(ao);
    }
}

// The widest vector row of op 28 over opaque pixels; null without one.
TVectorCoverRow64 CoverRow64()
{
    static const TVectorCoverRow64 s_row = [] {
        const TVectorCoverRow64 avx2 = GetVectorCoverRow64Avx2();
        return avx2 != nullptr ? avx2 : GetVectorCoverRow64Sse2();
    }();
    return s_row;
}

// The largest pixel group of the vector rows.
const int32_t kCoverGroup = 4;

// Op 28: without gamma, runs of opaque destinations go through the vector
// row and each group it stops at through the pixel kernel.
template <bool kGamma>
void Normal(const TPaintContext64& ctx, TPixel64* dst, const TPixel16* src, int32_t count)
{
    const TGamma16 g = TGamma16::Get();
    const TPixel64 colour = ctx.m_color;
    const uint64_t c = LoadPixel64(colour);
    const uint32_t cA = Alpha64(c);
    const uint32_t o = ctx.m_opacity;
    const TVectorCoverRow64 row = kGamma ? nullptr : CoverRow64();
    for (int32_t i = 0; i < count;) {
        if (row != nullptr)
            i += row(dst + i, src + i, count - i, c, o);
        const int32_t end = row != nullptr ? std::min(count, i + kCoverGroup) : count;
        for (; i < end; ++i) {
            if (src[i].m_v != 0)
                NormalPixel<kGamma>(dst[i], colour, c, cA, src[i].m_v, o, g);
        }
    }
}

// The colour of the generic mode painters: C with alpha Div65535(o x Ca).
inline TPixel64 ModeColour(const TPaintContext64& ctx)
{
    TPixel64 c = ctx.m_color;
    c.m_a = static_cast<uint16_t>(Div65535(uint32_t(ctx.m_opacity) * c.m_a));
    return c;
}

// The mixing modes at opacity s: ops 5 .. 27 run the mode's keep-alpha
// kernel; ops 29 .. 51 paint the colour onto transparent pixels, its alpha
// scaled by s below full coverage, else the keep-alpha kernel onto opaque
// pixels and the normal-alpha kernel onto translucent ones.
template <int kMode>
struct TModes {
    template <bool kGamma>
    static void KeepLoop(const TPaintContext64& ctx, TPixel64* dst, const TPixel16* src, int32_t count)
    {
        const TGamma16 g = TGamma16::Get();
        const uint64_t c = LoadPixel64(ToGamma64<kGamma>(ModeColour(ctx), g));
        for (int32_t i = 0; i < count; ++i) {
            const uint32_t s = src[i].m_v;
            if (s != 0)
                RunKernel64<kernel::kModeKeep64[kMode], kGamma>(dst[i], c, s, g);
        }
    }

    template <bool kGamma>
    static void OverLoop(const TPaintContext64& ctx, TPixel64* dst, const TPixel16* src, int32_t count)
    {
        const TGamma16 g = TGamma16::Get();
        const TPixel64 c = ModeColour(ctx);
        const uint64_t cIn = LoadPixel64(ToGamma64<kGamma>(c, g));
        for (int32_t i = 0; i < count; ++i) {
            const uint32_t s = src[i].m_v;
            if (s == 0)
                continue;
            const uint32_t dA = dst[i].m_a;
            if (dA == 0) {
                dst[i] = c;
                if (s != 65535)
                    dst[i].m_a = static_cast<uint16_t>(Div65535(s * c.m_a));
            } else if (dA == 65535) {
                RunKernel64<kernel::kModeKeep64[kMode], kGamma>(dst[i], cIn, s, g);
            } else {
                RunKernel64<kernel::kModeOver64[kMode], kGamma>(dst[i], cIn, s, g);
            }
        }
    }

    static constexpr TSpanFunc16To64 Keep = ByGamma<KeepLoop<false>, KeepLoop<true>>;
    static constexpr TSpanFunc16To64 Over = ByGamma<OverLoop<false>, OverLoop<true>>;
};

// Op 52: the alpha lowered by s; the opacity is not used.
void PaintErase(const TPaintContext64&, TPixel64* dst, const TPixel16* src, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        const uint32_t dA = dst[i].m_a;
        dst[i].m_a = static_cast<uint16_t>(dA > s ? dA - s : 0);
    }
}

// Op 54: the alpha scaled down by s x o; a full erase clears all four channels.
void PaintEraseScale(const TPaintContext64& ctx, TPixel64* dst, const TPixel16* src, int32_t count)
{
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        if (s == 0)
            continue;
        const uint32_t r = o != 65535 ? Div65535(o * s) : s;
        if (r == 65535) {
            StorePixel64(dst[i], 0);
            continue;
        }
        const uint32_t dA = dst[i].m_a;
        dst[i].m_a = static_cast<uint16_t>(dA - Div65535(r * dA));
    }
}

CPainterTable<TSpanFunc16To64> Build16To64Table()
{
    CPainterTable<TSpanFunc16To64> table(PaintColourAlpha);
    SetModePainters<TModes, kernel::kModeCount - 1>(table);
    table.Set(PAINT_PROTECT_NORMAL, ByGamma<ProtectNormal<false>, ProtectNormal<true>>);
    table.Set(PAINT_NORMAL, ByGamma<Normal<false>, Normal<true>>);
    table.Set(PAINT_ERASE, PaintErase);
    table.Set(PAINT_ERASE_SCALE, PaintEraseScale);
    return table;
}

} // namespace

TSpanFunc16To64 GetSpanFunc16To64(const TPaintContext64& ctx)
{
    static const CPainterTable<TSpanFunc16To64> table = Build16To64Table();
    return table.Get(ctx.m_op);
}

} // namespace vask
