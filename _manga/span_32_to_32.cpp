// Span painters from 32-bit sources into 32-bit destinations, their lookup,
// and the scaled span of the stretching blit.
//
// Pixels are 0xAARRGGBB words with straight alpha. Every painter visits the
// destination left to right, one source pixel per destination pixel, and
// leaves pixels with source alpha 0 alone unless it says otherwise.
#include "span_32.h"

#include "blend.h"
#include "gamma.h"
#include "pixel_math.h"
#include "span_32_modes.h"

#include <cstring>
#include <utility>

namespace vask {

namespace {

// GetSpanFunc32To32 picks a painter from a table built at compile time, and the caller then runs
// it over a whole span with the same context. The painters share the small channel helpers above
// them: plain mixes use Div255 arithmetic, while gamma mixes go through a forward table, mix there
// and return through the inverse table. The mode painters wrap kernels from the mode tables
// instead of mixing themselves. PaintSpanScaled32To32 stands apart from the lookup: it steps
// through the source in 16.16 fixed point and handles only copy, protect normal and normal.
constexpr uint32_t kRedBlue = 0x00FF00FFu;
constexpr uint32_t kColour = 0x00FFFFFFu;
constexpr uint32_t kOpaque = 0xFF000000u;

inline uint32_t Channel(uint32_t v, int shift) { return (v >> shift) & 0xFF; }
inline uint32_t WithAlpha(uint32_t v, uint32_t a) { return (v & kColour) | (a << 24); }

// Div255 of two 8-bit-product lanes of one word at once (bits 0..15 and
// 16..31); exact since no lane exceeds 65025.
inline uint32_t Div255Lanes(uint32_t x)
{
    // Adding 1 and x >> 8 before the shift divides by 255 without a division: 38300 gives (38301 +
    // 149) >> 8 = 150. The mask drops the bits of the upper lane that x >> 8 moves into the lower
    // one. A lane reaches at most 65026 + 254 = 65280, so nothing carries into its neighbour.
    x += 0x00010001u;
    return ((x + ((x >> 8) & kRedBlue)) >> 8) & kRedBlue;
}

// Each colour channel Div255(d x (255 - w) + s x w); the alpha byte is 0.
inline uint32_t MixColour(uint32_t d, uint32_t s, uint32_t w)
{
    // The weights add up to 255, which keeps each lane within the 65025 that Div255Lanes needs; w
    // must therefore not exceed 255. Red and blue share one multiplication because 16 bits
    // separate them. With d = 100, s = 200 and w = 128 a channel becomes (12700 + 25600) / 255 =
    // 150.
    const uint32_t iw = 255 - w;
    const uint32_t rb = Div255Lanes((d & kRedBlue) * iw + (s & kRedBlue) * w);
    const uint32_t g = Div255(Channel(d, 8) * iw + Channel(s, 8) * w);
    return rb | (g << 8);
}

// A stored channel after a mix in linear light: where the mix gives back the
// channel's own linear value the stored byte stays as it was (the table round
// trip would otherwise darken it).
inline uint32_t FromLinear(const uint8_t* fwd, const uint8_t* inv, uint32_t stored, uint32_t linear)
{
    return linear == fwd[stored] ? stored : inv[linear];
}

// The colour channels of v mapped through a table; alpha kept.
inline uint32_t MapColour(uint32_t v, const uint8_t* table)
{
    return (v & kOpaque) | (uint32_t(table[Channel(v, 16)]) << 16) | (uint32_t(table[Channel(v, 8)]) << 8) |
           table[Channel(v, 0)];
}

// MixColour in linear light.
uint32_t MixColourGamma(uint32_t d, uint32_t s, uint32_t w, const uint8_t* fwd, const uint8_t* inv)
{
    // The alpha byte stays 0, as in MixColour, so callers must OR in the alpha they want.
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t dc = Channel(d, shift);
        const uint32_t linear = Div255(fwd[dc] * (255 - w) + fwd[Channel(s, shift)] * w);
        out |= FromLinear(fwd, inv, dc, linear) << shift;
    }
    return out;
}

// Source-over of s (raw weight A = sA x o, e = Div255(A)) onto a partly
// transparent d; channels equal to the source keep their value.
uint32_t OverTranslucent(uint32_t d, uint32_t s, uint32_t A, uint32_t e)
{
    const uint32_t dA = d >> 24;
    // T equals A + wd, so the colour below is a true weighted average and cannot exceed 255. For
    // dA = 128, sA = 128 and o = 255: A = 32640, e = 128, wd = 16256 and T = 48896; a source
    // channel of 200 over 100 gives 8153600 / 48896 = 166. dA must not be 0, since with A = 0 as
    // well T would be a zero divisor.
    const uint32_t T = dA * 255 + A - e * dA;
    const uint32_t wd = (255 - e) * dA;
    uint32_t out = Div255(T) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t dc = Channel(d, shift);
        const uint32_t sc = Channel(s, shift);
        out |= (dc == sc ? dc : (sc * A + dc * wd) / T) << shift;
    }
    return out;
}

uint32_t OverTranslucentGamma(uint32_t d, uint32_t s, uint32_t A, uint32_t e, const uint8_t* fwd, const uint8_t* inv)
{
    const uint32_t dA = d >> 24;
    const uint32_t T = dA * 255 + A - e * dA;
    const uint32_t wd = (255 - e) * dA;
    uint32_t out = Div255(T) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t dc = Channel(d, shift);
        const uint32_t sc = Channel(s, shift);
        // The same weights as in OverTranslucent, applied to linear values. The equality test
        // matters more here: it spares an unchanged channel the trip through both tables.
        const uint32_t c = dc == sc ? dc : FromLinear(fwd, inv, dc, (A * fwd[sc] + wd * fwd[dc]) / T);
        out |= c << shift;
    }
    return out;
}

// kernel(d, s, o) run on the colour channels in linear light.
inline uint32_t KernelGamma(TBlendFunc32 kernel, uint32_t d, uint32_t s, uint32_t o, const uint8_t* fwd,
                            const uint8_t* inv)
{
    // The linear form of d is kept because the kernel overwrites its first argument. Comparing
    // each result with it shows which channels the kernel really changed; the others take their
    // stored byte back instead of a table round trip. The alpha bypasses the tables and is
    // whatever the kernel leaves.
    const uint32_t before = MapColour(d, fwd);
    uint32_t mixed = before;
    kernel(mixed, MapColour(s, fwd), o);
    uint32_t out = mixed & kOpaque;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t linear = Channel(mixed, shift);
        out |= (linear == Channel(before, shift) ? Channel(d, shift) : inv[linear]) << shift;
    }
    return out;
}

// ---- copy and bitwise ops ----

void PaintCopy(const TPaintContext32&, TPixel32* dst, const TPixel32* src, int32_t count)
{
    // memmove allows source and destination to overlap. The test also stops a negative count from
    // turning into a huge size_t. Opacity is ignored, and pixels with source alpha 0 are copied
    // too.
    if (count > 0)
        std::memmove(dst, src, size_t(count) * sizeof(TPixel32));
}

void PaintAnd(const TPaintContext32&, TPixel32* dst, const TPixel32* src, int32_t count)
{
    // The whole word is combined, alpha included, with no skip for source alpha 0: such a pixel
    // clears the destination alpha. PaintOr likewise works on all four bytes.
    for (int32_t i = 0; i < count; ++i)
        dst[i].m_v = dst[i].m_v & src[i].m_v;
}

void PaintOr(const TPaintContext32&, TPixel32* dst, const TPixel32* src, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        dst[i].m_v = dst[i].m_v | src[i].m_v;
}

// ---- protect normal (op 4) ----

void PaintProtectNormal(const TPaintContext32& ctx, TPixel32* dst, const TPixel32* src, int32_t count)
{
    const uint32_t o = ctx.m_opacity;
    const CGammaTable& gamma = GetGammaTable();
    // A null fwd doubles as the "no gamma" flag in the loop; inv is read only when fwd is set.
    const uint8_t* fwd = ctx.m_gamma ? gamma.GetForward8() : nullptr;
    const uint8_t* inv = gamma.GetInverse8();
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        const uint32_t d = dst[i].m_v;
        const uint32_t sA = s >> 24;
        if (sA == 0 || (d >> 24) == 0)
            continue;
        // With full weight the colour bytes are copied directly, which in gamma mode also avoids
        // the loss of a trip through the tables.
        if (sA == 255 && o == 255) {
            dst[i].m_v = (d & kOpaque) | (s & kColour);
            continue;
        }
        const uint32_t w = Div255(sA * o);
        const uint32_t colour = fwd != nullptr ? MixColourGamma(d, s, w, fwd, inv) : MixColour(d, s, w);
        dst[i].m_v = (d & kOpaque) | colour;
    }
}

// ---- normal (op 28) ----

inline uint32_t OverTransparent(uint32_t s, uint32_t o)
{
    // A destination with alpha 0 has no colour worth mixing, so the source colour replaces it
    // unweighted and only the alpha takes the opacity: sA = 128 at o = 128 gives 64.
    return o == 255 ? s : WithAlpha(s, Div255((s >> 24) * o));
}

void PaintNormalGamma(const TPaintContext32& ctx, TPixel32* dst, const TPixel32* src, int32_t count)
{
    const uint32_t o = ctx.m_opacity;
    const uint8_t* fwd = GetGammaTable().GetForward8();
    const uint8_t* inv = GetGammaTable().GetInverse8();
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        const uint32_t sA = s >> 24;
        if (sA == 0)
            continue;
        const uint32_t d = dst[i].m_v;
        const uint32_t dA = d >> 24;
        // This case must come before the mixing branch: with dA = 0 and o = 0 the divisor T in
        // OverTranslucentGamma would be 0. PaintNormal relies on the same order.
        if (dA == 0) {
            dst[i].m_v = OverTransparent(s, o);
        } else if (sA == 255 && o == 255) {
            dst[i].m_v = s;
        } else {
            const uint32_t A = sA * o;
            const uint32_t e = Div255(A);
            dst[i].m_v = dA == 255 ? kOpaque | MixColourGamma(d, s, e, fwd, inv)
                                   : OverTranslucentGamma(d, s, A, e, fwd, inv);
        }
    }
}

void PaintNormal(const TPaintContext32& ctx, TPixel32* dst, const TPixel32* src, int32_t count)
{
    if (ctx.m_gamma) {
        PaintNormalGamma(ctx, dst, src, count);
        return;
    }
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        const uint32_t sA = s >> 24;
        if (sA == 0)
            continue;
        const uint32_t d = dst[i].m_v;
        const uint32_t dA = d >> 24;
        if (dA == 0) {
            dst[i].m_v = OverTransparent(s, o);
        } else if (sA == 255 && o == 255) {
            dst[i].m_v = s;
        } else {
            const uint32_t A = sA * o;
            const uint32_t e = Div255(A);
            // An opaque destination stays opaque, so the mix needs no division by a resulting
            // alpha. Only partly transparent pixels pay for OverTranslucent.
            dst[i].m_v = dA == 255 ? kOpaque | MixColour(d, s, e) : OverTranslucent(d, s, A, e);
        }
    }
}

// ---- the generic mode painters (ops 5..27 and 29..51) ----

template <TBlendFunc32 Kernel>
void PaintKeepAlphaMode(const TPaintContext32& ctx, TPixel32* dst, const TPixel32* src, int32_t count)
{
    // Unlike PaintProtectNormal, this does not skip destinations with alpha 0; they reach the
    // kernel too. Keeping the alpha is left entirely to the kernel, since the word it returns is
    // stored unchanged.
    const uint32_t o = ctx.m_opacity;
    const uint8_t* fwd = ctx.m_gamma ? GetGammaTable().GetForward8() : nullptr;
    const uint8_t* inv = GetGammaTable().GetInverse8();
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        if ((s >> 24) == 0)
            continue;
        uint32_t d = dst[i].m_v;
        if (fwd != nullptr)
            d = KernelGamma(Kernel, d, s, o, fwd, inv);
        else
            Kernel(d, s, o);
        dst[i].m_v = d;
    }
}

template <TBlendFunc32 KeepKernel, TBlendFunc32 NormalKernel>
void PaintNormalAlphaMode(const TPaintContext32& ctx, TPixel32* dst, const TPixel32* src, int32_t count)
{
    const uint32_t o = ctx.m_opacity;
    const uint8_t* fwd = ctx.m_gamma ? GetGammaTable().GetForward8() : nullptr;
    const uint8_t* inv = GetGammaTable().GetInverse8();
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        if ((s >> 24) == 0)
            continue;
        uint32_t d = dst[i].m_v;
        const uint32_t dA = d >> 24;
        if (dA == 0) {
            dst[i].m_v = OverTransparent(s, o);
            continue;
        }
        // Over an opaque destination the alpha cannot grow, so the alpha-keeping kernel of the
        // same mode does the work; the compositing kernel runs only for alphas 1 to 254.
        const TBlendFunc32 kernel = dA == 255 ? KeepKernel : NormalKernel;
        if (fwd != nullptr)
            d = KernelGamma(kernel, d, s, o, fwd, inv);
        else
            kernel(d, s, o);
        dst[i].m_v = d;
    }
}

// ---- erase (ops 52..54) ----

void PaintErase(const TPaintContext32& ctx, TPixel32* dst, const TPixel32* src, int32_t count)
{
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        uint32_t a = src[i].m_v >> 24;
        if (a == 0)
            continue;
        const uint32_t d = dst[i].m_v;
        // The shortcut for a = 255 applies only at full opacity; otherwise a is scaled first and
        // takes the subtraction below. There the comparison keeps the unsigned difference from
        // wrapping. With dA = 200, sA = 128 and o = 128, a = 64 and 136 remains. The colour bytes
        // survive even when the alpha drops to 0.
        if (o != 255)
            a = Div255(a * o);
        else if (a == 255) {
            dst[i].m_v = d & kColour;
            continue;
        }
        const uint32_t dA = d >> 24;
        dst[i].m_v = WithAlpha(d, dA > a ? dA - a : 0);
    }
}

void PaintEraseOutside(const TPaintContext32& ctx, TPixel32* dst, const TPixel32* src, int32_t count)
{
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t sA = src[i].m_v >> 24;
        // The roles are reversed from PaintErase: an opaque source pixel protects the destination
        // and a transparent one erases most, so source alpha 0 must not be skipped here.
        if (sA == 255)
            continue;
        const uint32_t d = dst[i].m_v;
        uint32_t a = 255 - sA;
        if (o != 255)
            a = Div255(a * o);
        else if (sA == 0) {
            dst[i].m_v = d & kColour;
            continue;
        }
        const uint32_t dA = d >> 24;
        dst[i].m_v = WithAlpha(d, dA > a ? dA - a : 0);
    }
}

void PaintEraseScale(const TPaintContext32& ctx, TPixel32* dst, const TPixel32* src, int32_t count)
{
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        uint32_t a = src[i].m_v >> 24;
        if (a == 0)
            continue;
        const uint32_t d = dst[i].m_v;
        if (o != 255)
            a = Div255(a * o);
        else if (a == 255) {
            dst[i].m_v = d & kColour;
            continue;
        }
        const uint32_t dA = d >> 24;
        // Erases in proportion to the alpha present instead of by a fixed amount: dA = 200 and a =
        // 128 leave 200 - 100 = 100, where PaintErase would leave 72. The product over 255 never
        // exceeds dA, so no clamp is needed.
        dst[i].m_v = WithAlpha(d, dA - Div255(a * dA));
    }
}

// ---- keyed (op 63) and colour by alpha (op 64) ----

void PaintKeyed(const TPaintContext32& ctx, TPixel32* dst, const TPixel32* src, int32_t count)
{
    const uint32_t o = ctx.m_opacity;
    const uint32_t key = ctx.m_keyColor.m_v;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        // The key is compared as a whole word, so a pixel of the same colour but another alpha is
        // still painted. Source alpha 0 is not skipped either, unless it is the key.
        if (s == key)
            continue;
        uint32_t d = dst[i].m_v;
        BlendNormalProtect32(d, s, o);
        dst[i].m_v = d;
    }
}

void PaintColorByAlpha(const TPaintContext32& ctx, TPixel32* dst, const TPixel32* src, int32_t count)
{
    const uint32_t colour = ctx.m_color.m_v;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t sA = src[i].m_v >> 24;
        if (sA == 0)
            continue;
        uint32_t d = dst[i].m_v;
        // The source alpha serves as the opacity of the context colour; the source's own colour
        // and the context opacity are not used.
        BlendNormal32(d, colour, sA);
        dst[i].m_v = d;
    }
}

// ---- the lookup ----

struct TPainters32To32 {
    TSpanFunc32To32 m_op[PAINT_THRESHOLD_ERASE + 1];
};

template <size_t... K>
constexpr void SetModePainters(TPainters32To32& t, std::index_sequence<K...>)
{
    // Index 0 is the normal mode; ops 4 and 28 have painters of their own.
    ((t.m_op[PAINT_PROTECT_NORMAL + 1 + K] = &PaintKeepAlphaMode<kSpanModeKeep32[1 + K]>), ...);
    ((t.m_op[PAINT_NORMAL + 1 + K] = &PaintNormalAlphaMode<kSpanModeKeep32[1 + K], kSpanModeNormal32[1 + K]>), ...);
}

constexpr TPainters32To32 MakePainters32To32()
{
    TPainters32To32 t{};
    // Filling the table first leaves no null entry, and ops without a painter of their own copy.
    // The specific assignments must follow, or this loop would overwrite them.
    for (TSpanFunc32To32& f : t.m_op)
        f = &PaintCopy;
    t.m_op[PAINT_AND] = &PaintAnd;
    t.m_op[PAINT_OR] = &PaintOr;
    t.m_op[PAINT_PROTECT_NORMAL] = &PaintProtectNormal;
    t.m_op[PAINT_NORMAL] = &PaintNormal;
    SetModePainters(t, std::make_index_sequence<kSpanModeCount - 1>());
    t.m_op[PAINT_ERASE] = &PaintErase;
    t.m_op[PAINT_ERASE_OUTSIDE] = &PaintEraseOutside;
    t.m_op[PAINT_ERASE_SCALE] = &PaintEraseScale;
    t.m_op[PAINT_KEYED] = &PaintKeyed;
    t.m_op[PAINT_COLOR_BY_ALPHA] = &PaintColorByAlpha;
    return t;
}

constexpr TPainters32To32 kPainters32To32 = MakePainters32To32();

// ---- scaled span ----

void PaintScaledProtectNormal(uint32_t o, const TPixel32* srcRow, TPixel32* dst, int32_t count, int64_t pos,
                              int64_t step)
{
    // pos is 16.16 fixed point: starting at 1.5 (0x18000) with a step of 0.5 (0x8000) reads source
    // pixels 1, 2, 2, 3. The step sits in the loop header so that skipped pixels advance it too.
    // Nothing checks the index, so the caller must keep each position inside the source row.
    // Destinations with alpha 0 also take the colour here, unlike in PaintProtectNormal.
    for (int32_t i = 0; i < count; ++i, pos += step) {
        const uint32_t s = srcRow[pos >> 16].m_v;
        const uint32_t sA = s >> 24;
        if (sA == 0)
            continue;
        // At sA = o = 255 the mix is the copy of the colour bytes.
        const uint32_t d = dst[i].m_v;
        dst[i].m_v = (d & kOpaque) | MixColour(d, s, Div255(sA * o));
    }
}

void PaintScaledNormal(uint32_t o, const TPixel32* srcRow, TPixel32* dst, int32_t count, int64_t pos, int64_t step)
{
    for (int32_t i = 0; i < count; ++i, pos += step) {
        const uint32_t s = srcRow[pos >> 16].m_v;
        const uint32_t sA = s >> 24;
        if (sA == 0)
            continue;
        uint32_t d = dst[i].m_v;
        const uint32_t dA = d >> 24;
        // This follows the case order of PaintNormal but mixes with Scale256 and the blend kernels
        // rather than with Div255 and OverTranslucent, so do not assume that the two can be
        // swapped without changing results.
        if (dA == 0)
            d = o == 255 ? s : WithAlpha(s, Scale256(sA, o));
        else if (sA == 255 && o == 255)
            d = s;
        else if (dA == 255)
            BlendNormalProtect32(d, s, o);
        else
            BlendNormal32(d, s, o);
        dst[i].m_v = d;
    }
}

} // namespace

TSpanFunc32To32 GetSpanFunc32To32(const TPaintContext32& ctx)
{
    // The unsigned cast lets one comparison cover both ends: an op of -1 becomes 4294967295 and
    // gets PaintCopy. The returned pointer is never null.
    const uint32_t op = static_cast<uint32_t>(ctx.m_op);
    return op <= PAINT_THRESHOLD_ERASE ? kPainters32To32.m_op[op] : &PaintCopy;
}

void PaintSpanScaled32To32(const TPaintContext32& ctx, const TPixel32* srcRow, TPixel32* dstRow, int32_t dstX,
                           int32_t count, int64_t srcPos, int64_t step)
{
    if (srcRow == nullptr || dstRow == nullptr)
        return;
    // dstX moves only the destination; srcPos must already belong to the first pixel painted. Ops
    // other than the three below paint nothing, whereas the lookup falls back on a copy, and the
    // gamma flag is not consulted.
    TPixel32* dst = dstRow + dstX;
    switch (ctx.m_op) {
    case PAINT_COPY:
        for (int32_t i = 0; i < count; ++i, srcPos += step)
            dst[i].m_v = srcRow[srcPos >> 16].m_v;
        break;
    case PAINT_PROTECT_NORMAL:
        PaintScaledProtectNormal(ctx.m_opacity, srcRow, dst, count, srcPos, step);
        break;
    case PAINT_NORMAL:
        PaintScaledNormal(ctx.m_opacity, srcRow, dst, count, srcPos, step);
        break;
    default:
        break;
    }
}

} // namespace vask
