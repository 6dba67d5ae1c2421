// Span painters from 32-bit sources into 64-bit destinations and their lookup.
//
// Source channels become 16-bit by x 257 unless a painter says otherwise; the
// 64-bit context carries a 16-bit opacity. Pixels with source alpha 0 are left
// alone.
#include "_manga/pixel/span_painter_common.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vask {

namespace {

constexpr uint32_t kMax16 = 65535;

// Each 8-bit channel x 257, alpha included.
inline uint64_t Widen(uint32_t s)
{
    const uint64_t b = Channel32(s, 0), g = Channel32(s, 1), r = Channel32(s, 2), a = s >> 24;
    return (b | g << 16 | r << 32 | a << 48) * 257;
}

// The colour of s widened by x 257 with the 16-bit alpha a.
inline uint64_t WidenColour(uint32_t s, uint32_t a)
{
    return (Widen(s) & 0x0000FFFFFFFFFFFFull) | uint64_t(a) << 48;
}

// ---- copy (op 0 and the default) ----

// Each byte becomes the high byte of its 16-bit channel (x 256, not the
// x 257 of the painters): on SSE2 four pixels a load, bytes interleaved
// after zeros.
void PaintCopy(const TPaintContext64&, TPixel64* dst, const TPixel32* src, int32_t count)
{
    int32_t i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= count; i += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_unpacklo_epi8(_mm_setzero_si128(), v));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 2), _mm_unpackhi_epi8(_mm_setzero_si128(), v));
    }
#endif
    for (; i < count; ++i) {
        const uint64_t s = src[i].m_v;
        StorePixel64(dst[i], ((s & 0xFF) | (s & 0xFF00) << 8 | (s & 0xFF0000) << 16 | (s & 0xFF000000) << 24) << 8);
    }
}

void PaintNothing(const TPaintContext64&, TPixel64*, const TPixel32*, int32_t) {}

// Runs the vector groups of a kernel's 64-bit row (see PaintBlendGroups64)
// on the source widened a chunk at a time, and kPixels on the pixels of each
// chunk the groups leave; leaveClear as there. With kOverClear the pixels that were transparent
// take kOverClear(source, o) where the source is not: the painter's own value
// there, which owes nothing to the destination.
template <void (*kPixels)(uint32_t, TPixel64*, const TPixel32*, int32_t),
          uint64_t (*kOverClear)(uint32_t, uint32_t) = nullptr>
void PaintWidened(int32_t index, bool keepAlpha, uint32_t o, TPixel64* dst, const TPixel32* src, int32_t count,
                  bool leaveClear = false)
{
    if (GetVectorRow64(index, keepAlpha) == nullptr) {
        kPixels(o, dst, src, count);
        return;
    }
    constexpr int32_t kChunk = 256;
    TPixel64 wide[kChunk];
    int32_t clear[kChunk];
    for (int32_t x = 0; x < count; x += kChunk) {
        const int32_t n = std::min(kChunk, count - x);
        int32_t clearCount = 0;
        for (int32_t i = 0; i < n; ++i) {
            const uint32_t s = src[x + i].m_v;
            StorePixel64(wide[i], Widen(s));
            if (kOverClear != nullptr && dst[x + i].m_a == 0 && (s >> 24) != 0)
                clear[clearCount++] = i;
        }
        const int32_t done = PaintBlendGroups64(index, keepAlpha, o, dst + x, wide, n, leaveClear);
        if constexpr (kOverClear != nullptr) {
            for (int32_t k = 0; k < clearCount && clear[k] < done; ++k)
                StorePixel64(dst[x + clear[k]], kOverClear(src[x + clear[k]].m_v, o));
        }
        kPixels(o, dst + x + done, src + x + done, n - done);
    }
}

// ---- protect normal (op 4) ----

template <bool kGamma>
void ProtectNormalPixels(uint32_t o, TPixel64* dst, const TPixel32* src, int32_t count)
{
    const TGamma16 g = TGamma16::Get();
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        const uint32_t sA = s >> 24;
        TPixel64& d = dst[i];
        if (sA == 0 || d.m_a == 0)
            continue;
        TPixel64 colour;
        StorePixel64(colour, Widen(s));
        if (sA == 255 && o == kMax16)
            SetColour64(d, colour);
        else
            LerpColour64<kGamma>(d, colour, Div65535(o * (sA * 257)), g);
    }
}

// Without gamma the keep-alpha normal kernel but over transparent pixels,
// which it leaves.
void PaintProtectNormal(const TPaintContext64& ctx, TPixel64* dst, const TPixel32* src, int32_t count)
{
    if (ctx.m_gamma)
        ProtectNormalPixels<true>(ctx.m_opacity, dst, src, count);
    else
        PaintWidened<ProtectNormalPixels<false>>(0, true, ctx.m_opacity, dst, src, count, true);
}

// ---- normal with texture and profile (op 28) ----

// Op 28 over a transparent pixel, without texture or profile.
uint64_t NormalOverClear(uint32_t s, uint32_t o)
{
    const uint32_t sA = s >> 24;
    return WidenColour(s, sA == 255 && o == kMax16 ? kMax16 : Div255(sA * o));
}

// Op 28 one pixel at a time.
void NormalPixels(const TPaintContext64& ctx, TPixel64* dst, const TPixel32* src, int32_t count)
{
    const uint32_t o = ctx.m_opacity;
    const CSpanCoverage coverage(ctx);
    const bool modulate = coverage.HasTexture() || coverage.HasProfile();
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        const uint32_t sA = s >> 24;
        if (sA == 0)
            continue;
        // Outside the profile the coverage is 0 and the pixel is still painted.
        const uint32_t c = modulate ? coverage.Modulate8(sA, i) : sA;
        uint64_t d = LoadPixel64(dst[i]);
        if ((d >> 48) == 0) {
            const uint32_t a = c == 255 && o == kMax16 ? kMax16 : Div255(c * o);
            d = WidenColour(s, a);
        } else {
            kernel::Normal64(d, WidenColour(s, c * 257), o);
        }
        StorePixel64(dst[i], d);
    }
}

// Op 28 without texture or profile.
void PlainNormalPixels(uint32_t o, TPixel64* dst, const TPixel32* src, int32_t count)
{
    TPaintContext64 ctx;
    ctx.m_op = PAINT_NORMAL;
    ctx.m_opacity = static_cast<uint16_t>(o);
    NormalPixels(ctx, dst, src, count);
}

// Without texture and profile op 28 is the normal kernel's source-over but
// over transparent pixels.
void PaintNormal(const TPaintContext64& ctx, TPixel64* dst, const TPixel32* src, int32_t count)
{
    const CSpanCoverage coverage(ctx);
    if (coverage.HasTexture() || coverage.HasProfile())
        NormalPixels(ctx, dst, src, count);
    else
        PaintWidened<PlainNormalPixels, NormalOverClear>(0, false, ctx.m_opacity, dst, src, count);
}

// ---- the generic mode painters (ops 5..26 and 29..50) ----

template <int kMode>
struct TModes {
    static void KeepPixels(uint32_t o, TPixel64* dst, const TPixel32* src, int32_t count)
    {
        for (int32_t i = 0; i < count; ++i) {
            const uint32_t s = src[i].m_v;
            if ((s >> 24) == 0)
                continue;
            uint64_t d = LoadPixel64(dst[i]);
            kernel::kModeKeep64[kMode](d, Widen(s), o);
            StorePixel64(dst[i], d);
        }
    }

    static void OverPixels(uint32_t o, TPixel64* dst, const TPixel32* src, int32_t count)
    {
        for (int32_t i = 0; i < count; ++i) {
            const uint32_t s = src[i].m_v;
            const uint32_t sA = s >> 24;
            if (sA == 0)
                continue;
            const uint64_t s64 = Widen(s);
            uint64_t d = LoadPixel64(dst[i]);
            const uint32_t dA = static_cast<uint32_t>(d >> 48);
            if (dA == 0)
                d = o == kMax16 ? s64 : WidenColour(s, Div65535(o * (sA * 257)));
            else if (dA == kMax16)
                kernel::kModeKeep64[kMode](d, s64, o);
            else
                kernel::kModeOver64[kMode](d, s64, o);
            StorePixel64(dst[i], d);
        }
    }

    static void Keep(const TPaintContext64& ctx, TPixel64* dst, const TPixel32* src, int32_t count)
    {
        PaintWidened<KeepPixels>(kMode, true, ctx.m_opacity, dst, src, count);
    }

    // The vector rows run the source-over kernel, which is what the pixel
    // loop does: see span_64_to_64.cpp.
    static void Over(const TPaintContext64& ctx, TPixel64* dst, const TPixel32* src, int32_t count)
    {
        PaintWidened<OverPixels>(kMode, false, ctx.m_opacity, dst, src, count);
    }
};

// ---- erase (op 52) and erase outside (op 53) ----

// The 16-bit form of the 32-bit erase: the amount sA x 257 (outside:
// (255 - sA) x 257), at opacity o unless o is full, is subtracted from the
// alpha, not below 0. The colour stays.
template <bool kOutside>
void PaintErase(const TPaintContext64& ctx, TPixel64* dst, const TPixel32* src, int32_t count)
{
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t sA = src[i].m_v >> 24;
        uint32_t a = (kOutside ? 255 - sA : sA) * 257;
        if (a == 0)
            continue;
        if (o != kMax16)
            a = Div65535(a * o);
        const uint32_t dA = dst[i].m_a;
        dst[i].m_a = static_cast<uint16_t>(dA > a ? dA - a : 0);
    }
}

// ---- max (op 58) ----

// The alpha A = Div255(o x sA) of op 58 changed by the texture sample t.
uint32_t TexturedMaxAlpha(const TPaintContext64& ctx, uint32_t sA, uint32_t t, uint32_t A)
{
    const uint32_t o = ctx.m_opacity;
    const uint32_t S = static_cast<uint32_t>(ctx.m_textureStrength);
    switch (ctx.m_textureMode) {
    case 0:
        return Div255(o * Div255(sA * (255 - S) + S * Div255(sA * t)));
    case 1: {
        uint32_t h = 255 - t;
        if (S != 255)
            h = Div255(h * S);
        return h < sA ? Div255(o * (sA - h)) : 0;
    }
    case 2:
        return S == 255 ? Div255(o * Div255(sA * t)) : Div255(o * Div255(S * Div255(sA * t)));
    default:
        return A;
    }
}

void PaintMax(const TPaintContext64& ctx, TPixel64* dst, const TPixel32* src, int32_t count)
{
    const uint32_t o = ctx.m_opacity;
    const CSpanCoverage coverage(ctx);
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        const uint32_t sA = s >> 24;
        if (sA == 0)
            continue;
        uint32_t A = Div255(o * sA);
        if (coverage.HasTexture())
            A = TexturedMaxAlpha(ctx, sA, coverage.TextureSample(i), A);
        if (dst[i].m_a < A) {
            TPixel64 d;
            d.m_b = static_cast<uint16_t>(Channel32(s, 0) << 8);
            d.m_g = static_cast<uint16_t>(Channel32(s, 1) << 8);
            d.m_r = static_cast<uint16_t>(Channel32(s, 2) << 8);
            d.m_a = static_cast<uint16_t>(A);
            dst[i] = d;
        }
    }
}

} // namespace

TSpanFunc32To64 GetSpanFunc32To64(const TPaintContext64& ctx)
{
    static const CPainterTable<TSpanFunc32To64> table = [] {
        CPainterTable<TSpanFunc32To64> t(PaintCopy);
        // Modes 1..22 (add .. hardmix); the inverse mode has empty 64-bit kernels.
        SetModePainters<TModes, kernel::kModeCount - 2>(t);
        t.Set(PAINT_PROTECT_NORMAL, PaintProtectNormal);
        t.Set(PAINT_NORMAL, PaintNormal);
        t.Set(PAINT_PROTECT_INVERSE, PaintNothing);
        t.Set(PAINT_INVERSE, PaintNothing);
        t.Set(PAINT_ERASE, PaintErase<false>);
        t.Set(PAINT_ERASE_OUTSIDE, PaintErase<true>);
        t.Set(PAINT_MAX, PaintMax);
        return t;
    }();
    return table.Get(ctx.m_op);
}

} // namespace vask
