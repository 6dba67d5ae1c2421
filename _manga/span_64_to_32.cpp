// Span painters from 64-bit sources into 32-bit destinations and their lookup.
//
// A source channel enters a 32-bit pixel as its high byte (S8 = S >> 8,
// A8 = Sa >> 8); the context opacity o is a byte. The gamma form mixes the
// colour channels in linear light through the 8-bit tables.
#include "span_8_common.h"
#include "span_32_modes.h"

#include <array>
#include <cstddef>
#include <utility>

namespace vask {

namespace {

typedef TPaintContext32 TCtx;

inline uint32_t Converted(const TPixel64& s) { return ToPixel32(s).m_v; }

inline uint32_t Pixel32(uint32_t b, uint32_t g, uint32_t r, uint32_t a)
{
    return b | g << 8 | r << 16 | a << 24;
}

// The alpha a transparent destination takes from source alpha Sa at opacity o.
inline uint32_t AlphaOntoClear(uint32_t Sa, uint32_t o)
{
    return o == 255 ? Sa >> 8 : (Sa * o) >> 16;
}

// B, G, R = lerp8(d, c, w); alpha kept.
template <bool kGamma>
inline uint32_t LerpColour(uint32_t d, uint32_t c, uint32_t w, const TGamma8& g)
{
    return Pixel32(MixLerp8<kGamma>(Channel32(d, 0), Channel32(c, 0), w, g),
        MixLerp8<kGamma>(Channel32(d, 1), Channel32(c, 1), w, g),
        MixLerp8<kGamma>(Channel32(d, 2), Channel32(c, 2), w, g), Channel32(d, 3));
}

// B, G, R that differ from c become (h c + m d) / V; alpha kept.
template <bool kGamma>
inline uint32_t OverColour(uint32_t d, uint32_t c, uint32_t h, uint32_t m, uint32_t V, const TGamma8& g)
{
    return Pixel32(MixOver<kGamma>(Channel32(d, 0), Channel32(c, 0), h, m, V, g),
        MixOver<kGamma>(Channel32(d, 1), Channel32(c, 1), h, m, V, g),
        MixOver<kGamma>(Channel32(d, 2), Channel32(c, 2), h, m, V, g), Channel32(d, 3));
}

// The colour channels of p through the forward table; alpha kept.
inline uint32_t ToGamma(uint32_t p, const TGamma8& g)
{
    return Pixel32(g.In(Channel32(p, 0)), g.In(Channel32(p, 1)), g.In(Channel32(p, 2)), Channel32(p, 3));
}

// Runs a mode kernel on d; in the gamma form the colour channels of both
// pixels go in through the forward table and d's come back through the
// inverse one.
template <TBlendFunc32 kKernel, bool kGamma>
inline uint32_t RunKernel(uint32_t d, uint32_t s, uint32_t o, const TGamma8& g)
{
    if (!kGamma) {
        kKernel(d, s, o);
        return d;
    }
    const uint32_t in = ToGamma(d, g);
    uint32_t out = in;
    kKernel(out, ToGamma(s, g), o);
    return Pixel32(g.Out(Channel32(d, 0), Channel32(in, 0), Channel32(out, 0)),
        g.Out(Channel32(d, 1), Channel32(in, 1), Channel32(out, 1)),
        g.Out(Channel32(d, 2), Channel32(in, 2), Channel32(out, 2)), Channel32(out, 3));
}

// Runs Loop<true> in the gamma form, Loop<false> otherwise.
#define VASK_GAMMA_DISPATCH(Name, Loop)                                         \
    void Name(const TCtx& ctx, TPixel32* dst, const TPixel64* src, int32_t count) \
    {                                                                           \
        if (ctx.m_gamma)                                                        \
            Loop<true>(ctx, dst, src, count);                                   \
        else                                                                    \
            Loop<false>(ctx, dst, src, count);                                  \
    }

// ---- convert (op 0 and the default), nothing (op 27) ----

void Convert(const TCtx&, TPixel32* dst, const TPixel64* src, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        dst[i] = ToPixel32(src[i]);
}

void Nothing(const TCtx&, TPixel32*, const TPixel64*, int32_t) {}

// ---- normal keeping alpha (op 4) ----

template <bool kGamma>
void NormalProtectLoop(const TCtx& ctx, TPixel32* dst, const TPixel64* src, int32_t count)
{
    const TGamma8 g = TGamma8::Get();
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t Sa = src[i].m_a;
        if (Sa == 0)
            continue;
        const uint32_t s = Converted(src[i]);
        const uint32_t d = dst[i].m_v;
        if (Sa == 65535 && o == 255)
            dst[i].m_v = WithAlpha32(s, Channel32(d, 3));
        else
            dst[i].m_v = LerpColour<kGamma>(d, s, Div255((Sa >> 8) * o), g);
    }
}

VASK_GAMMA_DISPATCH(NormalProtect, NormalProtectLoop)

// ---- normal compositing (op 28) ----

template <bool kGamma>
void NormalLoop(const TCtx& ctx, TPixel32* dst, const TPixel64* src, int32_t count)
{
    const TGamma8 g = TGamma8::Get();
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t Sa = src[i].m_a;
        if (Sa == 0)
            continue;
        const uint32_t s = Converted(src[i]);
        const uint32_t d = dst[i].m_v;
        const uint32_t da = Channel32(d, 3);
        if (da == 0) {
            dst[i].m_v = WithAlpha32(s, AlphaOntoClear(Sa, o));
        } else if (Sa == 65535 && o == 255) {
            dst[i].m_v = WithAlpha32(s, 255);
        } else {
            const uint32_t h = o * (Sa >> 8);
            const uint32_t l = Div255(h);
            if (da == 255) {
                dst[i].m_v = LerpColour<kGamma>(d, s, l, g);
                continue;
            }
            const uint32_t V = h + (255 - l) * da;
            if (V == 0)
                continue;
            dst[i].m_v = WithAlpha32(OverColour<kGamma>(d, s, h, (255 - l) * da, V, g), Div255(V));
        }
    }
}

VASK_GAMMA_DISPATCH(Normal, NormalLoop)

// ---- the mode loops (ops 5..26 and 29..51) ----

template <int kMode>
struct TModeLoops {
    // Every pixel, whatever its source alpha.
    template <bool kGamma>
    static void ProtectLoop(const TCtx& ctx, TPixel32* dst, const TPixel64* src, int32_t count)
    {
        const TGamma8 g = TGamma8::Get();
        const uint32_t o = ctx.m_opacity;
        for (int32_t i = 0; i < count; ++i)
            dst[i].m_v = RunKernel<kSpanModeKeep32[kMode], kGamma>(dst[i].m_v, Converted(src[i]), o, g);
    }

    template <bool kGamma>
    static void NormalLoop(const TCtx& ctx, TPixel32* dst, const TPixel64* src, int32_t count)
    {
        const TGamma8 g = TGamma8::Get();
        const uint32_t o = ctx.m_opacity;
        for (int32_t i = 0; i < count; ++i) {
            const uint32_t Sa = src[i].m_a;
            if (Sa == 0)
                continue;
            const uint32_t s = Converted(src[i]);
            const uint32_t d = dst[i].m_v;
            const uint32_t da = Channel32(d, 3);
            if (da == 0)
                dst[i].m_v = WithAlpha32(s, AlphaOntoClear(Sa, o));
            else if (da == 255)
                dst[i].m_v = RunKernel<kSpanModeKeep32[kMode], kGamma>(d, s, o, g);
            else
                dst[i].m_v = RunKernel<kSpanModeNormal32[kMode], kGamma>(d, s, o, g);
        }
    }

    static VASK_GAMMA_DISPATCH(Protect, ProtectLoop)
    static VASK_GAMMA_DISPATCH(Normal, NormalLoop)
};

// Keep-alpha painters of modes 1..22 (add .. hardmix) and alpha-compositing
// painters of modes 1..23 (add .. inverse); entry k serves mode k + 1.
template <std::size_t... K>
constexpr std::array<TSpanFunc64To32, sizeof...(K)> MakeProtectModes(std::index_sequence<K...>)
{
    return {{&TModeLoops<int(K) + 1>::Protect...}};
}

template <std::size_t... K>
constexpr std::array<TSpanFunc64To32, sizeof...(K)> MakeNormalModes(std::index_sequence<K...>)
{
    return {{&TModeLoops<int(K) + 1>::Normal...}};
}

constexpr auto kProtectModes = MakeProtectModes(std::make_index_sequence<22>());
constexpr auto kNormalModes = MakeNormalModes(std::make_index_sequence<23>());

#undef VASK_GAMMA_DISPATCH

// ---- erasing (ops 52..55): only the alpha byte changes ----

enum TEraseKind { ERASE_SUBTRACT, ERASE_SCALE };

// The amount b is A8, or 255 - A8 outside: nothing for 0, the whole alpha
// when b and o are both full, else b at opacity o, subtracted from the alpha
// or scaled by it first.
template <bool kOutside, TEraseKind kKind>
void Erase(const TCtx& ctx, TPixel32* dst, const TPixel64* src, int32_t count)
{
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t a8 = src[i].m_a >> 8;
        uint32_t b = kOutside ? 255 - a8 : a8;
        if (b == 0)
            continue;
        const uint32_t d = dst[i].m_v;
        const uint32_t da = Channel32(d, 3);
        uint32_t na;
        if (o == 255 && b == 255)
            na = 0;
        else {
            if (o != 255)
                b = Div255(b * o);
            na = kKind == ERASE_SUBTRACT ? (da > b ? da - b : 0) : da - Div255(b * da);
        }
        dst[i].m_v = WithAlpha32(d, na);
    }
}

} // namespace

TSpanFunc64To32 GetSpanFunc64To32(const TPaintContext32& ctx)
{
    const int32_t op = ctx.m_op;
    if (op >= PAINT_PROTECT_ADD && op <= PAINT_PROTECT_HARDMIX)
        return kProtectModes[op - PAINT_PROTECT_ADD];
    if (op >= PAINT_ADD && op <= PAINT_INVERSE)
        return kNormalModes[op - PAINT_ADD];
    switch (op) {
    case PAINT_PROTECT_NORMAL: return NormalProtect;
    case PAINT_PROTECT_INVERSE: return Nothing;
    case PAINT_NORMAL: return Normal;
    case PAINT_ERASE: return Erase<false, ERASE_SUBTRACT>;
    case PAINT_ERASE_OUTSIDE: return Erase<true, ERASE_SUBTRACT>;
    case PAINT_ERASE_SCALE: return Erase<false, ERASE_SCALE>;
    case PAINT_ERASE_OUTSIDE_SCALE: return Erase<true, ERASE_SCALE>;
    default: return Convert;
    }
}

} // namespace vask
