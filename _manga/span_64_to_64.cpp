// Span painters from 64-bit sources into 64-bit destinations and their lookup.
//
// Both rows hold four 16-bit channels B, G, R, A with straight alpha; the
// context opacity o is 16-bit. The gamma form mixes the colour channels in
// linear light through the 16-bit tables.
#include "span_8_common.h"
#include "span_32_modes.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <utility>

namespace vask {

namespace {

// GetSpanFunc64To64 turns the operation of a context into one painter, and the caller then runs
// that painter over a row of count pixels. The plain operations have their own loops, while the
// mixing modes share the loops of TModeLoops, instantiated once per mode and reached through two
// tables built at compile time. Gamma is not part of the lookup: the painters that support it test
// the context once per call and enter a loop compiled for that form. Nothing is kept between
// calls, so a painter depends only on the context and the two rows.
typedef TPaintContext64 TCtx;

// Unsigned 32 bits matter here: the largest product of two channel values, 65535 * 65535 =
// 4294836225, still fits, which the weights below rely on.
constexpr uint32_t kFull = 65535;

inline void SetColour(TPixel64& d, const TPixel64& s)
{
    d.m_b = s.m_b;
    d.m_g = s.m_g;
    d.m_r = s.m_r;
}

// B, G, R = lerp16(d, S, w).
template <bool kGamma>
inline void LerpColour(TPixel64& d, const TPixel64& s, uint32_t w, const TGamma16& g)
{
    d.m_b = static_cast<uint16_t>(MixLerp16<kGamma>(d.m_b, s.m_b, w, g));
    d.m_g = static_cast<uint16_t>(MixLerp16<kGamma>(d.m_g, s.m_g, w, g));
    d.m_r = static_cast<uint16_t>(MixLerp16<kGamma>(d.m_r, s.m_r, w, g));
}

// B, G, R that differ from the source's become (sa S + u d) / v.
template <bool kGamma>
inline void OverColour(TPixel64& d, const TPixel64& s, uint32_t sa, uint32_t u, uint32_t v, const TGamma16& g)
{
    // The callers pass sa + u no greater than v, so the quotient never exceeds the larger of the
    // two inputs and the casts lose nothing.
    d.m_b = static_cast<uint16_t>(MixOver<kGamma>(d.m_b, s.m_b, sa, u, v, g));
    d.m_g = static_cast<uint16_t>(MixOver<kGamma>(d.m_g, s.m_g, sa, u, v, g));
    d.m_r = static_cast<uint16_t>(MixOver<kGamma>(d.m_r, s.m_r, sa, u, v, g));
}

// The source pixel with its alpha scaled by o unless o is full.
inline TPixel64 AtOpacity(TPixel64 s, uint32_t o)
{
    // With o = 32768 an alpha of 65535 becomes 32768; the colour is not premultiplied, so it stays
    // as it is.
    if (o != kFull)
        s.m_a = static_cast<uint16_t>(Div65535(o * s.m_a));
    return s;
}

// The colour channels of p through the forward table.
inline TPixel64 ToGamma(TPixel64 p, const TGamma16& g)
{
    p.m_b = static_cast<uint16_t>(g.In(p.m_b));
    p.m_g = static_cast<uint16_t>(g.In(p.m_g));
    p.m_r = static_cast<uint16_t>(g.In(p.m_r));
    return p;
}

// Runs a mode kernel on d; in the gamma form the colour channels of both
// pixels go in through the forward table and d's come back through the
// inverse one.
template <TBlendFunc64 kKernel, bool kGamma>
inline void RunKernel(TPixel64& d, const TPixel64& s, uint32_t o, const TGamma16& g)
{
    if (!kGamma) {
        uint64_t v = Pack64(d);
        kKernel(v, Pack64(s), o);
        d = Unpack64(v);
        return;
    }
    // The converted destination is kept beside the kernel's result because Out compares the two: a
    // channel the kernel left alone gets its stored value back instead of a table round trip.
    // Alpha bypasses the tables and is taken straight from the result.
    const TPixel64 in = ToGamma(d, g);
    uint64_t v = Pack64(in);
    kKernel(v, Pack64(ToGamma(s, g)), o);
    const TPixel64 out = Unpack64(v);
    d.m_b = static_cast<uint16_t>(g.Out(d.m_b, in.m_b, out.m_b));
    d.m_g = static_cast<uint16_t>(g.Out(d.m_g, in.m_g, out.m_g));
    d.m_r = static_cast<uint16_t>(g.Out(d.m_r, in.m_r, out.m_r));
    d.m_a = out.m_a;
}

// Runs Loop<true> in the gamma form, Loop<false> otherwise.
#define VASK_GAMMA_DISPATCH(Name, Loop)                                         \
    void Name(const TCtx& ctx, TPixel64* dst, const TPixel64* src, int32_t count) \
    {                                                                           \
        if (ctx.m_gamma)                                                        \
            Loop<true>(ctx, dst, src, count);                                   \
        else                                                                    \
            Loop<false>(ctx, dst, src, count);                                  \
    }

// ---- copy (op 0 and the default), OR (op 2), nothing (ops 27, 51, 52) ----

void Copy(const TCtx&, TPixel64* dst, const TPixel64* src, int32_t count)
{
    // A negative count would turn into a huge size_t, hence the test. memmove also allows the two
    // rows to overlap.
    if (count > 0)
        std::memmove(dst, src, static_cast<size_t>(count) * sizeof(TPixel64));
}

// Combines the bits of all four channels, alpha included; opacity and gamma play no part. A
// channel of 0x00F0 with a source of 0x0F00 gives 0x0FF0.
void Or(const TCtx&, TPixel64* dst, const TPixel64* src, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        dst[i] = Unpack64(Pack64(dst[i]) | Pack64(src[i]));
}

void Nothing(const TCtx&, TPixel64*, const TPixel64*, int32_t) {}

// ---- normal keeping alpha (op 4) ----

template <bool kGamma>
void NormalProtectLoop(const TCtx& ctx, TPixel64* dst, const TPixel64* src, int32_t count)
{
    const TGamma16 g = TGamma16::Get();
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        const TPixel64 s = src[i];
        TPixel64 d = dst[i];
        const uint32_t sa = s.m_a;
        // A transparent destination is skipped as well, so the colour stored under it stays
        // unchanged.
        if (sa == 0 || d.m_a == 0)
            continue;
        // At full weight the source colour is stored exactly; the gamma form would otherwise send
        // it through both tables, which can alter it.
        if (sa == kFull && o == kFull)
            SetColour(d, s);
        else
            LerpColour<kGamma>(d, s, Div65535(o * sa), g);
        dst[i] = d;
    }
}

VASK_GAMMA_DISPATCH(NormalProtect, NormalProtectLoop)

// ---- normal compositing (op 28) ----

template <bool kGamma>
void NormalLoop(const TCtx& ctx, TPixel64* dst, const TPixel64* src, int32_t count)
{
    const TGamma16 g = TGamma16::Get();
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        const TPixel64 s = src[i];
        const uint32_t Sa = s.m_a;
        if (Sa == 0)
            continue;
        TPixel64 d = dst[i];
        const uint32_t da = d.m_a;
        // There is no backdrop to mix with, so the source replaces the pixel, colour included,
        // with only its alpha scaled.
        if (da == 0) {
            d = AtOpacity(s, o);
        } else if (Sa == kFull && o == kFull) {
            d = s;
        } else {
            // e is the source alpha times 65535, kept undivided so that v is rounded once. With o
            // = 65535 and Sa = da = 32768, sa is 32768, the destination weight is 16383 and v is
            // 49151, so the colour becomes (32768 S + 16383 d) / 49151. The sum under v stays
            // below 2^32 because da is at most 65534 here.
            const uint32_t e = o * Sa;
            const uint32_t sa = Div65535(e);
            if (da == kFull) {
                LerpColour<kGamma>(d, s, sa, g);
            } else {
                const uint32_t v = Div65535(da * (kFull - sa) + e);
                // MixOver divides by v, so 0 must not reach it.
                if (v == 0)
                    continue;
                OverColour<kGamma>(d, s, sa, Div65535(da * (kFull - sa)), v, g);
                d.m_a = static_cast<uint16_t>(v);
            }
        }
        dst[i] = d;
    }
}

VASK_GAMMA_DISPATCH(Normal, NormalLoop)

// ---- the mode loops (ops 5..26 and 29..50) ----

template <int kMode>
struct TModeLoops {
    template <bool kGamma>
    static void ProtectLoop(const TCtx& ctx, TPixel64* dst, const TPixel64* src, int32_t count)
    {
        const TGamma16 g = TGamma16::Get();
        const uint32_t o = ctx.m_opacity;
        for (int32_t i = 0; i < count; ++i) {
            if (src[i].m_a == 0)
                continue;
            TPixel64 d = dst[i];
            RunKernel<kSpanModeKeep64[kMode], kGamma>(d, src[i], o, g);
            dst[i] = d;
        }
    }

    template <bool kGamma>
    static void NormalLoop(const TCtx& ctx, TPixel64* dst, const TPixel64* src, int32_t count)
    {
        const TGamma16 g = TGamma16::Get();
        const uint32_t o = ctx.m_opacity;
        for (int32_t i = 0; i < count; ++i) {
            const TPixel64 s = src[i];
            if (s.m_a == 0)
                continue;
            TPixel64 d = dst[i];
            // A mode needs a backdrop colour; without one the source lands unmixed, whatever the
            // mode. An opaque destination takes the keep-alpha kernel, and only partial alpha
            // needs the compositing one.
            if (d.m_a == 0)
                d = AtOpacity(s, o);
            else if (d.m_a == kFull)
                RunKernel<kSpanModeKeep64[kMode], kGamma>(d, s, o, g);
            else
                RunKernel<kSpanModeNormal64[kMode], kGamma>(d, s, o, g);
            dst[i] = d;
        }
    }

    // The macro expands to a plain function definition, so the leading static makes it a static
    // member, whose address fits the ordinary function pointers in the tables.
    static VASK_GAMMA_DISPATCH(Protect, ProtectLoop)
    static VASK_GAMMA_DISPATCH(Normal, NormalLoop)
};

// Painters of modes 1..22 (add .. hardmix); entry k serves mode k + 1.
template <std::size_t... K>
constexpr std::array<TSpanFunc64To64, sizeof...(K)> MakeProtectModes(std::index_sequence<K...>)
{
    // K = 0 yields mode 1: mode 0 is normal painting, which has its own loops above.
    return {{&TModeLoops<int(K) + 1>::Protect...}};
}

template <std::size_t... K>
constexpr std::array<TSpanFunc64To64, sizeof...(K)> MakeNormalModes(std::index_sequence<K...>)
{
    return {{&TModeLoops<int(K) + 1>::Normal...}};
}

constexpr auto kProtectModes = MakeProtectModes(std::make_index_sequence<22>());
constexpr auto kNormalModes = MakeNormalModes(std::make_index_sequence<22>());

#undef VASK_GAMMA_DISPATCH

// ---- erase by amount (op 54) ----

void EraseScale(const TCtx& ctx, TPixel64* dst, const TPixel64* src, int32_t count)
{
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t Sa = src[i].m_a;
        if (Sa == 0)
            continue;
        if (o == kFull && Sa == kFull) {
            dst[i].m_a = 0;
            continue;
        }
        // With o full, Sa = 32768 and da = 40000, the amount removed is 20000 and 20000 remains.
        // As w is at most 65535, the amount never exceeds da and the subtraction cannot wrap.
        const uint32_t w = o == kFull ? Sa : Div65535(o * Sa);
        const uint32_t da = dst[i].m_a;
        dst[i].m_a = static_cast<uint16_t>(da - Div65535(w * da));
    }
}

// ---- opacity-weighted replace (op 56) ----

void WeightedReplace(const TCtx& ctx, TPixel64* dst, const TPixel64* src, int32_t count)
{
    // The table pointers in g are null. That works only because OverColour<false> never reads
    // them; the gamma form would need TGamma16::Get().
    const TGamma16 g{};
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        const TPixel64 s = src[i];
        TPixel64 d = dst[i];
        const uint32_t da = d.m_a;
        if (da == 0) {
            dst[i] = AtOpacity(s, o);
            continue;
        }
        const uint32_t Sa = s.m_a;
        // A source alpha of 0 is not skipped, unlike in NormalLoop: it leaves the colour alone but
        // still lowers the alpha further down.
        const uint32_t e = o * Sa;
        const uint32_t sa = Div65535(e);
        const uint32_t v = Div65535(da * (kFull - sa) + e);
        if (v == 0)
            continue;
        OverColour<false>(d, s, sa, Div65535(da * (kFull - sa)), v, g);
        // The colour is mixed source-over, but the alpha moves from da towards Sa by o. With o =
        // 32768, Sa = 0 and da = 65535 it drops to 32767; at full opacity it becomes Sa itself.
        d.m_a = static_cast<uint16_t>(Div65535(e + da * (kFull - o)));
        dst[i] = d;
    }
}

} // namespace

TSpanFunc64To64 GetSpanFunc64To64(const TPaintContext64& ctx)
{
    const int32_t op = ctx.m_op;
    if (op >= PAINT_PROTECT_ADD && op <= PAINT_PROTECT_HARDMIX)
        return kProtectModes[op - PAINT_PROTECT_ADD];
    if (op >= PAINT_ADD && op <= PAINT_HARDMIX)
        return kNormalModes[op - PAINT_ADD];
    switch (op) {
    case PAINT_OR: return Or;
    case PAINT_PROTECT_NORMAL: return NormalProtect;
    // These need their own case, since falling to the default would overwrite the destination with
    // the source.
    case PAINT_PROTECT_INVERSE:
    case PAINT_INVERSE:
    case PAINT_ERASE: return Nothing;
    case PAINT_NORMAL: return Normal;
    case PAINT_ERASE_SCALE: return EraseScale;
    case PAINT_NORMAL_SKIP_EQUAL: return WeightedReplace;
    default: return Copy;
    }
}

} // namespace vask
