// Span painters from 16-bit sources into 32-bit destinations and their
// lookup. The source value s is the coverage of the context colour C
// (channels CB, CG, CR, alpha Ca) at the 8-bit opacity o; hi(s) = s >> 8.
// Pixels with s = 0 are left unless a painter says otherwise.
#include "_manga/pixel/span_painter_common.h"

#include "_manga/pixel/blend.h"
#include "_manga/pixel/span_32_simd.h"

#include <algorithm>

namespace vask {

namespace {

constexpr uint32_t kColour = 0x00FFFFFFu;

// Op 0 and every id without a painter: C with alpha hi(s), s = 0 included.
void PaintColourAlpha(const TPaintContext32& ctx, TPixel32* dst, const TPixel16* src, int32_t count)
{
    const uint32_t c = ctx.m_color.m_v;
    for (int32_t i = 0; i < count; ++i)
        dst[i].m_v = WithAlpha32(c, src[i].m_v >> 8);
}

// Op 4: the colour mixed in by hi(s) x o, alpha kept; transparent pixels are
// painted too and Ca is not used.
template <bool kGamma>
void ProtectNormal(const TPaintContext32& ctx, TPixel32* dst, const TPixel16* src, int32_t count)
{
    const TGamma8 gamma = TGamma8::Get();
    const uint32_t c = ctx.m_color.m_v;
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        if (s == 0)
            continue;
        const uint32_t d = dst[i].m_v;
        uint32_t g = s >> 8;
        if (o != 255) {
            g = Div255(g * o);
        } else if (s >= 0xFF00) {
            dst[i].m_v = (d & ~kColour) | (c & kColour);
            continue;
        }
        dst[i].m_v = LerpColour32<kGamma>(d, c, g, gamma);
    }
}

// The pixels of a row handed to the dabs' vector rows at a time.
constexpr int32_t kNormalPiece = 128;

#if defined(__SSE2__)
// Four pixels of NormalFullOpacity's first pass from i on: transparent ones
// with s != 0 take the colour at alpha hi(s); the alphas of the others with
// s != 0 are set for blending (kDabSkip elsewhere). True when there are such.
bool PaintClearFour(uint32_t c, TPixel32* row, const TPixel16* src, uint32_t* alphas)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i s = _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(src)), zero);
    const __m128i d = Load4(row);
    const __m128i none = _mm_cmpeq_epi32(s, zero);
    const __m128i clear = AlphaIs(d, 0);
    const __m128i high = _mm_srli_epi32(s, 8);
    const __m128i painted = _mm_or_si128(_mm_set1_epi32(int32_t(c & kColour)), _mm_slli_epi32(high, 24));
    Store4(row, Select(_mm_andnot_si128(none, clear), painted, d));
    const __m128i blend = _mm_andnot_si128(_mm_or_si128(none, clear), _mm_set1_epi32(-1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(alphas), Select(blend, high, _mm_set1_epi32(int32_t(kDabSkip))));
    return _mm_movemask_epi8(blend) != 0;
}
#endif

// Op 28 at full opacity without gamma: case for case the dabs' source-over
// (BlendDabOver32) of the colour made opaque at alpha hi(s), s = 0 left
// alone. Transparent pixels (the whole area over an empty layer) just take
// the colour at that alpha; the rest run through the dabs' vector rows.
void NormalFullOpacity(uint32_t c, TPixel32* dst, const TPixel16* src, int32_t count)
{
    uint32_t alphas[kNormalPiece];
    for (int32_t first = 0; first < count; first += kNormalPiece) {
        const int32_t n = std::min(kNormalPiece, count - first);
        TPixel32* row = dst + first;
        bool blend = false;
        int32_t i = n >= 8 ? PaintClear16To32Avx2(c, row, src + first, n, alphas, blend) : 0;
#if defined(__SSE2__)
        for (; i + 4 <= n; i += 4) {
            if (PaintClearFour(c, row + i, src + first + i, alphas + i))
                blend = true;
        }
#endif
        for (; i < n; ++i) {
            const uint32_t s = src[first + i].m_v;
            alphas[i] = kDabSkip;
            if (s == 0)
                continue;
            if ((row[i].m_v >> 24) == 0) {
                row[i].m_v = WithAlpha32(c, s >> 8);
                continue;
            }
            alphas[i] = s >> 8;
            blend = true;
        }
        if (blend)
            BlendDabOverAlphaRow32(&row->m_v, alphas, n, c | 0xFF000000u);
    }
}

// Op 28: source-over of the colour at coverage hi(s) x o.
template <bool kGamma>
void Normal(const TPaintContext32& ctx, TPixel32* dst, const TPixel16* src, int32_t count)
{
    const uint32_t c = ctx.m_color.m_v;
    const uint32_t o = ctx.m_opacity;
    if (!kGamma && o == 255) {
        NormalFullOpacity(c, dst, src, count);
        return;
    }
    const TGamma8 gamma = TGamma8::Get();
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        if (s == 0)
            continue;
        const uint32_t d = dst[i].m_v;
        const uint32_t dA = d >> 24;
        if (dA == 0) {
            dst[i].m_v = WithAlpha32(c, o == 255 ? s >> 8 : (o * s) >> 16);
            continue;
        }
        if (s == 65535 && o == 255) {
            dst[i].m_v = WithAlpha32(c, 255);
            continue;
        }
        const uint32_t A = (s >> 8) * o;
        const uint32_t e = Div255(A);
        if (dA == 255) {
            dst[i].m_v = LerpColour32<kGamma>(d, c, e, gamma);
            continue;
        }
        const uint32_t T = A + dA * 255 - e * dA;
        if (T != 0)
            dst[i].m_v = WithAlpha32(OverColour32<kGamma>(d, c, A, (255 - e) * dA, T, gamma), Div255(T));
    }
}

// The colour of the generic mode painters: C with alpha Ca x o / 255.
inline uint32_t ModeColour(const TPaintContext32& ctx)
{
    const uint32_t c = ctx.m_color.m_v;
    return WithAlpha32(c, uint32_t(Div255Trunc(int32_t(c >> 24) * ctx.m_opacity)));
}

// The mixing modes at opacity hi(s): ops 5 .. 27 run the mode's keep-alpha
// kernel; ops 29 .. 51 paint the colour onto transparent pixels, its alpha
// scaled by s below full coverage, else the keep-alpha kernel onto opaque
// pixels and the normal-alpha kernel onto translucent ones.
template <int kMode>
struct TModes {
    static void Keep(const TPaintContext32& ctx, TPixel32* dst, const TPixel16* src, int32_t count)
    {
        const uint32_t c = ModeColour(ctx);
        for (int32_t i = 0; i < count; ++i) {
            const uint32_t s = src[i].m_v;
            if (s == 0)
                continue;
            uint32_t d = dst[i].m_v;
            kernel::kModeKeep32[kMode](d, c, s >> 8);
            dst[i].m_v = d;
        }
    }

    static void Over(const TPaintContext32& ctx, TPixel32* dst, const TPixel16* src, int32_t count)
    {
        const uint32_t c = ModeColour(ctx);
        for (int32_t i = 0; i < count; ++i) {
            const uint32_t s = src[i].m_v;
            if (s == 0)
                continue;
            uint32_t d = dst[i].m_v;
            const uint32_t dA = d >> 24;
            if (dA == 0)
                d = s == 65535 ? c : WithAlpha32(c, Div65535(s * (c >> 24)));
            else if (dA == 255)
                kernel::kModeKeep32[kMode](d, c, s >> 8);
            else
                kernel::kModeOver32[kMode](d, c, s >> 8);
            dst[i].m_v = d;
        }
    }
};

// Ops 52 and 54: erase by hi(s) x o, subtracting it from the alpha (52) or
// scaling the alpha down by it (54). A full erase clears all four bytes.
template <bool kScale>
void PaintErase(const TPaintContext32& ctx, TPixel32* dst, const TPixel16* src, int32_t count)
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
        const uint32_t dA = dst[i].m_v >> 24;
        if (kScale)
            dst[i].m_v = WithAlpha32(dst[i].m_v, dA - Div255(b * dA));
        else
            dst[i].m_v = b < dA ? WithAlpha32(dst[i].m_v, dA - b) : 0;
    }
}

// Ops 53 and 55: erase by (255 - hi(s)) x o, outside the coverage; s = 0
// erases fully at full opacity.
template <bool kScale>
void PaintEraseOutside(const TPaintContext32& ctx, TPixel32* dst, const TPixel16* src, int32_t count)
{
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t h = src[i].m_v >> 8;
        if (h == 255)
            continue;
        uint32_t r = 255 - h;
        if (o != 255) {
            r = Div255(r * o);
        } else if (h == 0) {
            dst[i].m_v = 0;
            continue;
        }
        const uint32_t dA = dst[i].m_v >> 24;
        if (kScale)
            dst[i].m_v = WithAlpha32(dst[i].m_v, dA - Div255(r * dA));
        else
            dst[i].m_v = dA > r ? WithAlpha32(dst[i].m_v, dA - r) : 0;
    }
}

CPainterTable<TSpanFunc16To32> Build16To32Table()
{
    CPainterTable<TSpanFunc16To32> table(PaintColourAlpha);
    SetModePainters<TModes, kernel::kModeCount - 1>(table);
    table.Set(PAINT_PROTECT_NORMAL, ByGamma<ProtectNormal<false>, ProtectNormal<true>>);
    table.Set(PAINT_NORMAL, ByGamma<Normal<false>, Normal<true>>);
    table.Set(PAINT_ERASE, PaintErase<false>);
    table.Set(PAINT_ERASE_OUTSIDE, PaintEraseOutside<false>);
    table.Set(PAINT_ERASE_SCALE, PaintErase<true>);
    table.Set(PAINT_ERASE_OUTSIDE_SCALE, PaintEraseOutside<true>);
    return table;
}

} // namespace

TSpanFunc16To32 GetSpanFunc16To32(const TPaintContext32& ctx)
{
    static const CPainterTable<TSpanFunc16To32> table = Build16To32Table();
    return table.Get(ctx.m_op);
}

} // namespace vask
