// Helpers shared by the span painters (span_*.cpp): the id-to-painter table
// of one (source, destination) pair, pixel packing for the blend kernels, the
// channel mixes with their gamma form, the coverage steps and the mask-bit
// reader. Internal to the span_*.cpp files.
#pragma once

#include "_manga/core/bitmask.h"
#include "_manga/pixel/blend_kernels.h"
#include "_manga/pixel/blend_vector.h"
#include "_manga/pixel/gamma.h"
#include "_manga/pixel/paint_context.h"
#include "_manga/pixel/pixel.h"
#include "_manga/pixel/pixel_math.h"
#include "_manga/pixel/span_coverage.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace vask {

// ---- painter tables ----

constexpr int32_t kPaintOpCount = 71;

// Every paint operation id 0..70 holds a painter, the pair's default unless
// one of its own is set; ids outside 0..70 give the default as well.
template <class TFunc>
class CPainterTable {
public:
    explicit CPainterTable(TFunc fallback) : m_default(fallback)
    {
        for (TFunc& painter : m_painter)
            painter = fallback;
    }

    void Set(int32_t op, TFunc painter) { m_painter[op] = painter; }

    TFunc Get(int32_t op) const { return op >= 0 && op < kPaintOpCount ? m_painter[op] : m_default; }

private:
    TFunc m_default;
    TFunc m_painter[kPaintOpCount];
};

// Sets the painters of mixing modes kFirst .. kFirst + count - 1 (places in
// the op table, 1 add .. 23 inverse): TModes<k>::Keep serves op 4 + k and
// TModes<k>::Over op 28 + k. Keep and over ranges may differ.
template <template <int> class TModes, int kFirst, class TFunc, int... K>
void SetKeepModePainters(CPainterTable<TFunc>& table, std::integer_sequence<int, K...>)
{
    ((table.Set(PAINT_PROTECT_NORMAL + kFirst + K, TModes<kFirst + K>::Keep)), ...);
}

template <template <int> class TModes, int kFirst, class TFunc, int... K>
void SetOverModePainters(CPainterTable<TFunc>& table, std::integer_sequence<int, K...>)
{
    ((table.Set(PAINT_NORMAL + kFirst + K, TModes<kFirst + K>::Over)), ...);
}

// Modes 1 .. kLast of both op groups.
template <template <int> class TModes, int kLast, class TFunc>
void SetModePainters(CPainterTable<TFunc>& table)
{
    SetKeepModePainters<TModes, 1>(table, std::make_integer_sequence<int, kLast>());
    SetOverModePainters<TModes, 1>(table, std::make_integer_sequence<int, kLast>());
}

// A painter that runs kGammaForm when the context asks for gamma mixing and
// kPlain otherwise.
template <auto kPlain, auto kGammaForm, class TCtx, class TDst, class TSrc>
void ByGamma(const TCtx& ctx, TDst* dst, const TSrc* src, int32_t count)
{
    if (ctx.m_gamma)
        kGammaForm(ctx, dst, src, count);
    else
        kPlain(ctx, dst, src, count);
}

// ---- rectangles ----

// PaintSpanRows through the pair's row painter, row by row, each with its
// own span position.
template <class TCtx, class TFunc, class TSrc, class TDst>
void PaintEachRow(const TCtx& ctx, TFunc painter, const TSrc* srcRow, ptrdiff_t srcStride, TDst* dstRow,
                  ptrdiff_t dstStride, int32_t count, int32_t rows)
{
    TCtx rowCtx = ctx;
    for (int32_t r = 0; r < rows; ++r) {
        painter(rowCtx, dstRow, srcRow, count);
        ++rowCtx.m_spanY;
        srcRow = NextRow(srcRow, srcStride);
        dstRow = NextRow(dstRow, dstStride);
    }
}

// PaintSpanRows of a pair whose normal painter kNormal has the rectangle
// form kNormalRows (ctx, dst, dstStride, src, srcStride, count, rows).
template <auto kNormal, auto kNormalRows, class TCtx, class TFunc, class TSrc, class TDst>
void PaintRowsWithNormal(const TCtx& ctx, TFunc painter, const TSrc* srcRow, ptrdiff_t srcStride, TDst* dstRow,
                         ptrdiff_t dstStride, int32_t count, int32_t rows)
{
    if (painter == nullptr || srcRow == nullptr || dstRow == nullptr)
        return;
    if (painter == kNormal)
        kNormalRows(ctx, dstRow, dstStride, srcRow, srcStride, count, rows);
    else
        PaintEachRow(ctx, painter, srcRow, srcStride, dstRow, dstStride, count, rows);
}

// ---- pixel packing ----

// 32-bit pixel channels: 0 B, 1 G, 2 R, 3 A.
inline uint32_t Channel32(uint32_t p, int k)
{
    return (p >> (8 * k)) & 0xFF;
}

inline uint32_t WithAlpha32(uint32_t p, uint32_t a)
{
    return (p & 0x00FFFFFFu) | (a << 24);
}

inline uint32_t Pixel32(uint32_t b, uint32_t g, uint32_t r, uint32_t a)
{
    return b | g << 8 | r << 16 | a << 24;
}

// A 64-bit pixel as one value, as the blend kernels take it: B in the low 16
// bits, A in the top 16.
inline uint64_t LoadPixel64(const TPixel64& p)
{
    return uint64_t(p.m_b) | uint64_t(p.m_g) << 16 | uint64_t(p.m_r) << 32 | uint64_t(p.m_a) << 48;
}

inline void StorePixel64(TPixel64& p, uint64_t v)
{
    p.m_b = static_cast<uint16_t>(v);
    p.m_g = static_cast<uint16_t>(v >> 16);
    p.m_r = static_cast<uint16_t>(v >> 32);
    p.m_a = static_cast<uint16_t>(v >> 48);
}

inline uint32_t Channel64(uint64_t v, int k)
{
    return static_cast<uint32_t>(v >> (16 * k)) & 0xFFFF;
}

inline uint32_t Alpha64(uint64_t v)
{
    return static_cast<uint32_t>(v >> 48);
}

inline uint64_t WithAlpha64(uint64_t v, uint32_t a)
{
    return (v & 0x0000FFFFFFFFFFFFull) | uint64_t(a) << 48;
}

inline void SetColour64(TPixel64& d, const TPixel64& c)
{
    d.m_b = c.m_b;
    d.m_g = c.m_g;
    d.m_r = c.m_r;
}

// ---- coverage ----

// Mix of d towards v by weight w (0..255), rounding down through Div255.
inline uint32_t Lerp8Div(uint32_t d, uint32_t v, uint32_t w)
{
    return Div255(v * w + d * (255 - w));
}

// Mix of d towards v by weight w (0..65535), rounding down through Div65535
// (unlike Lerp16 of the value kernels, which shifts).
inline uint32_t Lerp16Div(uint32_t d, uint32_t v, uint32_t w)
{
    return Div65535(v * w + d * (65535 - w));
}

// Coverage of span pixel i with source byte s into 8 and 32-bit destinations:
// the texture, then the opacity o unless it is full.
inline uint32_t Coverage8(const CSpanCoverage& cov, uint32_t s, uint32_t o, int32_t i)
{
    uint32_t c = cov.ApplyTexture8(s, i);
    if (o != 255)
        c = Div255(c * o);
    return c;
}

// The same into 16 and 64-bit destinations: widened, the texture before or
// after the radial profile and the opacity o as the context orders them.
inline uint32_t Coverage16(const CSpanCoverage& cov, uint32_t s, uint32_t o, int32_t i)
{
    uint32_t c = s * 257;
    if (cov.TextureFirst())
        c = cov.ApplyTexture16(c, i);
    c = cov.ApplyProfile16(c, i);
    if (o != 65535)
        c = Div65535(c * o);
    if (!cov.TextureFirst())
        c = cov.ApplyTexture16(c, i);
    return c;
}

// ---- channel mixes and their gamma form ----

// Values go in through the forward table and come back through the inverse
// one. A mix that leaves the gamma value of the destination as it was leaves
// the stored value too: the round trip through the two tables is not the
// identity and would darken untouched channels.
struct TGamma8 {
    typedef uint32_t TWide;
    const uint8_t* m_forward;
    const uint8_t* m_inverse;

    static TGamma8 Get()
    {
        const CGammaTable& t = GetGammaTable();
        return TGamma8{t.GetForward8(), t.GetInverse8()};
    }
    // The tables for a painter's gamma form, none for its plain form.
    template <bool kGamma>
    static TGamma8 GetFor()
    {
        return kGamma ? Get() : TGamma8{nullptr, nullptr};
    }
    static uint32_t Lerp(uint32_t d, uint32_t v, uint32_t w) { return Lerp8Div(d, v, w); }
    uint32_t In(uint32_t v) const { return m_forward[v]; }
    uint32_t Out(uint32_t stored, uint32_t gammaIn, uint32_t mixed) const
    {
        return mixed == gammaIn ? stored : m_inverse[mixed];
    }
};

struct TGamma16 {
    typedef uint64_t TWide;
    const uint32_t* m_forward;
    const int32_t* m_inverse;

    static TGamma16 Get()
    {
        const CGammaTable& t = GetGammaTable();
        return TGamma16{t.GetForward16(), t.GetInverse16()};
    }
    static uint32_t Lerp(uint32_t d, uint32_t v, uint32_t w) { return Lerp16Div(d, v, w); }
    uint32_t In(uint32_t v) const { return m_forward[v]; }
    uint32_t Out(uint32_t stored, uint32_t gammaIn, uint32_t mixed) const
    {
        return mixed == gammaIn ? stored : static_cast<uint32_t>(m_inverse[mixed]) & 0xFFFF;
    }
};

// Lerp of channel d towards c by w, in the gamma form when kGamma.
template <bool kGamma, class TGamma>
inline uint32_t MixLerp(uint32_t d, uint32_t c, uint32_t w, const TGamma& g)
{
    if (!kGamma)
        return TGamma::Lerp(d, c, w);
    const uint32_t gd = g.In(d);
    return g.Out(d, gd, TGamma::Lerp(gd, g.In(c), w));
}

// Source-over of channel c (weight wc) onto d (weight wd) divided by the new
// alpha weight v (not 0); a channel already equal to c stays.
template <bool kGamma, class TGamma>
inline uint32_t MixOver(uint32_t d, uint32_t c, typename TGamma::TWide wc, typename TGamma::TWide wd,
                        typename TGamma::TWide v, const TGamma& g)
{
    if (d == c)
        return d;
    if (!kGamma)
        return static_cast<uint32_t>((wc * c + wd * d) / v);
    const uint32_t gd = g.In(d);
    return g.Out(d, gd, static_cast<uint32_t>((wc * g.In(c) + wd * gd) / v));
}

// B, G, R of a 32-bit pixel = the lerp of d towards c by w; the alpha of d stays.
template <bool kGamma>
inline uint32_t LerpColour32(uint32_t d, uint32_t c, uint32_t w, const TGamma8& g)
{
    uint32_t out = d & 0xFF000000u;
    for (int k = 0; k < 3; ++k)
        out |= MixLerp<kGamma>(Channel32(d, k), Channel32(c, k), w, g) << (8 * k);
    return out;
}

// B, G, R that differ from c become (wc c + wd d) / v; the alpha of d stays.
template <bool kGamma>
inline uint32_t OverColour32(uint32_t d, uint32_t c, uint32_t wc, uint32_t wd, uint32_t v, const TGamma8& g)
{
    uint32_t out = d & 0xFF000000u;
    for (int k = 0; k < 3; ++k)
        out |= MixOver<kGamma>(Channel32(d, k), Channel32(c, k), wc, wd, v, g) << (8 * k);
    return out;
}

// The same on the colour of a 64-bit pixel.
template <bool kGamma>
inline void LerpColour64(TPixel64& d, const TPixel64& c, uint32_t w, const TGamma16& g)
{
    d.m_b = static_cast<uint16_t>(MixLerp<kGamma>(d.m_b, c.m_b, w, g));
    d.m_g = static_cast<uint16_t>(MixLerp<kGamma>(d.m_g, c.m_g, w, g));
    d.m_r = static_cast<uint16_t>(MixLerp<kGamma>(d.m_r, c.m_r, w, g));
}

template <bool kGamma>
inline void OverColour64(TPixel64& d, const TPixel64& c, uint64_t wc, uint64_t wd, uint64_t v, const TGamma16& g)
{
    d.m_b = static_cast<uint16_t>(MixOver<kGamma>(d.m_b, c.m_b, wc, wd, v, g));
    d.m_g = static_cast<uint16_t>(MixOver<kGamma>(d.m_g, c.m_g, wc, wd, v, g));
    d.m_r = static_cast<uint16_t>(MixOver<kGamma>(d.m_r, c.m_r, wc, wd, v, g));
}

// The colour channels of p through the forward table when kGamma; alpha kept.
template <bool kGamma>
inline uint32_t ToGamma32(uint32_t p, const TGamma8& g)
{
    if (!kGamma)
        return p;
    return Pixel32(g.In(Channel32(p, 0)), g.In(Channel32(p, 1)), g.In(Channel32(p, 2)), Channel32(p, 3));
}

template <bool kGamma>
inline TPixel64 ToGamma64(TPixel64 p, const TGamma16& g)
{
    if (kGamma) {
        p.m_b = static_cast<uint16_t>(g.In(p.m_b));
        p.m_g = static_cast<uint16_t>(g.In(p.m_g));
        p.m_r = static_cast<uint16_t>(g.In(p.m_r));
    }
    return p;
}

// Runs a blend kernel on d with a source already in the gamma domain
// (ToGamma32/64): in the gamma form d's colour goes in through the forward
// table and comes back through the inverse one; the alpha is the kernel's.
template <TBlendFunc32 kKernel, bool kGamma>
inline uint32_t RunKernel32(uint32_t d, uint32_t source, uint32_t o, const TGamma8& g)
{
    if (!kGamma) {
        kKernel(d, source, o);
        return d;
    }
    const uint32_t in = ToGamma32<true>(d, g);
    uint32_t v = in;
    kKernel(v, source, o);
    return Pixel32(g.Out(Channel32(d, 0), Channel32(in, 0), Channel32(v, 0)),
                   g.Out(Channel32(d, 1), Channel32(in, 1), Channel32(v, 1)),
                   g.Out(Channel32(d, 2), Channel32(in, 2), Channel32(v, 2)), Channel32(v, 3));
}

template <TBlendFunc64 kKernel, bool kGamma>
inline void RunKernel64(TPixel64& d, uint64_t source, uint32_t o, const TGamma16& g)
{
    const TPixel64 in = ToGamma64<kGamma>(d, g);
    uint64_t v = LoadPixel64(in);
    kKernel(v, source, o);
    if (!kGamma) {
        StorePixel64(d, v);
        return;
    }
    TPixel64 out;
    StorePixel64(out, v);
    d.m_b = static_cast<uint16_t>(g.Out(d.m_b, in.m_b, out.m_b));
    d.m_g = static_cast<uint16_t>(g.Out(d.m_g, in.m_g, out.m_g));
    d.m_r = static_cast<uint16_t>(g.Out(d.m_r, in.m_r, out.m_r));
    d.m_a = out.m_a;
}

// Runs a 64-bit vector blend row (no gamma) and returns how many leading
// pixels its groups painted. Under the source-over rule the painters store
// the source colour at alpha 0 into a transparent pixel whose source weight
// rounds to 0, which the kernels leave as it was; only such pixels end with
// alpha 0.
inline int32_t RunBlendRow64(TVectorRow64 row, bool keepAlpha, uint32_t o, TPixel64* dst, const TPixel64* src,
                             int32_t count)
{
    const int32_t done = row(reinterpret_cast<uint64_t*>(dst), reinterpret_cast<const uint64_t*>(src), count, o);
    if (!keepAlpha && o != 65535) {
        for (int32_t i = 0; i < done; ++i) {
            if (dst[i].m_a == 0 && src[i].m_a != 0) {
                dst[i] = src[i];
                dst[i].m_a = 0;
            }
        }
    }
    return done;
}

// Paints the leading vector groups of the 64-bit blend row of a kernel index
// (the mode's place in the op table), without gamma, and returns how many
// pixels they hold: none where the mode has no vector row or the source runs
// into the destination from the left, where a group would read pixels it has
// not yet written. With leaveClear transparent pixels stay as they were.
inline int32_t PaintBlendGroups64(int32_t index, bool keepAlpha, uint32_t o, TPixel64* dst, const TPixel64* src,
                                  int32_t count, bool leaveClear = false)
{
    // Hue's source-over kernel keeps grey pixels, transparent ones too, and
    // the painters do not.
    const bool hueOver = !keepAlpha && index == PAINT_HUE - PAINT_NORMAL;
    const TVectorRow64 row = hueOver ? nullptr : GetVectorRow64(index, keepAlpha);
    const uintptr_t d = reinterpret_cast<uintptr_t>(dst);
    const uintptr_t s = reinterpret_cast<uintptr_t>(src);
    if (row == nullptr || count <= 0 || (d > s && d < s + uintptr_t(count) * sizeof(TPixel64)))
        return 0;
    if (!leaveClear)
        return RunBlendRow64(row, keepAlpha, o, dst, src, count);
    constexpr int32_t kChunk = 256;
    int32_t clear[kChunk];
    TPixel64 kept[kChunk];
    int32_t x = 0;
    while (x < count) {
        const int32_t n = std::min(kChunk, count - x);
        int32_t clearCount = 0;
        for (int32_t i = 0; i < n; ++i) {
            if (dst[x + i].m_a == 0) {
                clear[clearCount] = i;
                kept[clearCount++] = dst[x + i];
            }
        }
        const int32_t done = RunBlendRow64(row, keepAlpha, o, dst + x, src + x, n);
        for (int32_t k = 0; k < clearCount && clear[k] < done; ++k)
            dst[x + clear[k]] = kept[k];
        x += done;
        if (done < n)
            break;
    }
    return x;
}

// ---- anti-aliased runs ----

// The weights of the run x0..x1 (either order) of a row of width pixels at
// opacity o, with fractional coverage at both ends: whole pixels get o, the
// end pixels Div255(o x trunc(covered fraction x 255)). A run within one
// pixel calls single(x, w); otherwise run(x, w) is called for every pixel.
// Ends beyond the row are clipped; NaN ends paint nothing.
template <class TSingle, class TRun>
void PaintAntiAliasedRun(int32_t width, double x0, double x1, uint32_t o, TSingle single, TRun run)
{
    if (width <= 0)
        return;
    if (x0 > x1)
        std::swap(x0, x1);
    // Written negated so that NaN ends paint nothing.
    if (!(x1 >= 0) || !(x0 < width))
        return;
    const bool clippedLeft = x0 < 0;
    const bool clippedRight = x1 >= width;
    // The pixels at the integer parts of x0 and x1 (truncated toward zero);
    // an end beyond the row gets an index that is never painted (-1, width),
    // so no out-of-range double is converted.
    const int32_t x0Pixel = clippedLeft ? (x0 > -1 ? 0 : -1) : static_cast<int32_t>(x0);
    const int32_t x1Pixel = clippedRight ? width : static_cast<int32_t>(x1);
    const double startFrac = clippedLeft ? 0.0 : x0 - x0Pixel;
    const double endFrac = clippedRight ? 0.0 : x1 - x1Pixel;
    const int32_t first = clippedLeft ? 0 : x0Pixel;
    if (x0Pixel == x1Pixel) {
        single(first, Div255(o * static_cast<uint32_t>((endFrac - startFrac) * 255)));
        return;
    }
    const int32_t last = clippedRight ? width - 1 : x1Pixel;
    for (int32_t x = first; x <= last; ++x) {
        uint32_t w = o;
        if (x == x0Pixel)
            w = Div255(o * (255 - static_cast<uint32_t>(startFrac * 255)));
        else if (x == x1Pixel)
            w = Div255(o * static_cast<uint32_t>(endFrac * 255));
        run(x, w);
    }
}

// ---- 1-bit sources ----

// Pixel x of a 1-bit row is bit x & 7 of byte x >> 3, tested against the
// shared single-bit masks.
class CMaskBits {
public:
    explicit CMaskBits(const uint8_t* row) : m_row(row), m_masks(GetBitMaskTable()) {}

    bool IsSet(int32_t x) const { return (m_row[x >> 3] & m_masks[kBitMaskSingle + (x & 7)]) != 0; }

private:
    const uint8_t* m_row;
    const TBitMaskTable& m_masks;
};

// Runs paint(pixel) on destination pixels 0 .. count - 1 whose source bit
// (from srcBitX) is set, or with kWhereSet false, whose bit is clear.
template <bool kWhereSet, class TPixel, class TPaint>
void PaintMasked(TPixel* dst, const uint8_t* srcRow, int32_t srcBitX, int32_t count, TPaint paint)
{
    const CMaskBits mask(srcRow);
    for (int32_t i = 0; i < count; ++i) {
        if (mask.IsSet(srcBitX + i) == kWhereSet)
            paint(dst[i]);
    }
}

} // namespace vask
