// Span painters from 8-bit rows into 8-bit and 1-bit rows, the 8-bit fills,
// the anti-aliased run of an 8-bit row and the scaled span into 32-bit rows.
// The painters into 16, 32 and 64-bit pixels live in span_8_to_<bits>.cpp.
#include "_manga/pixel/span_aa_split.h"
#include "_manga/pixel/span_painter_common.h"
#include "_manga/pixel/value_kernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vask {

namespace {

// Paints runs of 8-bit values into 8-bit and 1-bit rows, fills 8-bit runs with one value and
// resamples an 8-bit row into 32-bit pixels. The lookups at the end map the op of a context to one
// loop; that loop takes a context again and reads colour, opacity or key from it at paint time,
// but does not look at the op. The anti-aliased run and the scaled span paint at once instead of
// returning a function. An op without a case of its own still paints in the lookups, while the
// scaled span ignores it.
typedef TPaintContext8 TCtx8;

// ---- 8-bit destination ----

// Op 0 and the default.
void Copy(const TCtx8&, TPixel8* dst, const TPixel8* src, int32_t count)
{
    // The test keeps a negative count from becoming a huge size_t; memmove allows the two rows to
    // overlap.
    if (count > 0)
        std::memmove(dst, src, static_cast<size_t>(count));
}

void And(const TCtx8&, TPixel8* dst, const TPixel8* src, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        dst[i].m_v = static_cast<uint8_t>(dst[i].m_v & src[i].m_v);
}

void Or(const TCtx8&, TPixel8* dst, const TPixel8* src, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        dst[i].m_v = static_cast<uint8_t>(dst[i].m_v | src[i].m_v);
}

// Ops 4 and 28.
void Normal(const TCtx8& ctx, TPixel8* dst, const TPixel8* src, int32_t count)
{
    // The texture is asked for by i, the offset from the start of the span, so i must advance for
    // skipped pixels too.
    const CSpanCoverage cov(ctx);
    const TPixel8 col = ctx.m_color;
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        if (s == 0)
            continue;
        // The texture acts on the coverage first and the opacity scales the result. A coverage of
        // 128 after the texture at opacity 128 gives 16384 / 255 = 64 as the mix weight.
        const uint32_t c = cov.ApplyTexture8(s, i);
        if (c == 255 && o == 255)
            dst[i] = col;
        else
            Lerp8(dst[i], col, o == 255 ? c : Div255(o * c));
    }
}

// Op 5.
void Add(const TCtx8& ctx, TPixel8* dst, const TPixel8* src, int32_t count)
{
    // The source value itself is added, not the context colour, and no texture takes part.
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i)
        AddScaled8(dst[i], src[i], o);
}

// Op 7.
void Subtract(const TCtx8& ctx, TPixel8* dst, const TPixel8* src, int32_t count)
{
    const CSpanCoverage cov(ctx);
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        if (s == 0)
            continue;
        const uint32_t c = Coverage8(cov, s, o, i);
        const uint32_t d = dst[i].m_v;
        // Comparing first keeps the unsigned difference from wrapping: 80 less 50 gives 30, 50
        // less 80 gives 0.
        dst[i].m_v = static_cast<uint8_t>(c < d ? d - c : 0);
    }
}

// Op 8: the opacity is not used.
void Multiply(const TCtx8&, TPixel8* dst, const TPixel8* src, int32_t count)
{
    // A source of 255 leaves the value and 0 clears it; 128 over 128 gives 16384 / 255 = 64.
    for (int32_t i = 0; i < count; ++i)
        dst[i].m_v = static_cast<uint8_t>(Div255(uint32_t(src[i].m_v) * dst[i].m_v));
}

// Op 58: the source mixed in at the opacity, kept where it raises the value.
void Max(const TCtx8& ctx, TPixel8* dst, const TPixel8* src, int32_t count)
{
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t d = dst[i].m_v;
        const uint32_t m = Lerp8Div(d, src[i].m_v, o);
        // With d = 100 and opacity 128, a source of 200 mixes to about 150 and is stored; a source
        // of 50 would lower the value, so the pixel stays.
        if (m > d)
            dst[i].m_v = static_cast<uint8_t>(m);
    }
}

// Op 59: the inverse source is subtracted at the opacity.
void SubtractInverse(const TCtx8& ctx, TPixel8* dst, const TPixel8* src, int32_t count)
{
    const uint32_t o = ctx.m_opacity;
    // A source of 255 inverts to 0 and a source of 0 to 255, so the value is reduced most where
    // the source is empty.
    for (int32_t i = 0; i < count; ++i)
        SubScaled8(dst[i], TPixel8{static_cast<uint8_t>(255 - src[i].m_v)}, o);
}

// Op 60: multiplicative erase.
void EraseScale(const TCtx8& ctx, TPixel8* dst, const TPixel8* src, int32_t count)
{
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = src[i].m_v;
        if (s == 0)
            continue;
        if (o == 255 && s == 255) {
            dst[i].m_v = 0;
            continue;
        }
        const uint32_t w = o == 255 ? s : Div255(s * o);
        const uint32_t d = dst[i].m_v;
        // w is at most 255, so the part taken off cannot exceed d. With w = 128 and d = 200 it is
        // 100, which leaves 100.
        dst[i].m_v = static_cast<uint8_t>(d - Div255(w * d));
    }
}

// Op 63: source values other than the key colour are mixed in at the opacity.
void Keyed(const TCtx8& ctx, TPixel8* dst, const TPixel8* src, int32_t count)
{
    // The key is compared with the source, not the destination, and only an exact match is left
    // out.
    const uint8_t key = ctx.m_keyColor.m_v;
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        if (src[i].m_v != key)
            Lerp8(dst[i], src[i], o);
    }
}

// Op 68: where the source is at least half, the colour at the opacity.
void Threshold(const TCtx8& ctx, TPixel8* dst, const TPixel8* src, int32_t count)
{
    const TPixel8 col = ctx.m_color;
    const uint32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        if (src[i].m_v >= 128)
            Lerp8(dst[i], col, o);
    }
}

// Op 70: where the source is at least half, the opacity is subtracted.
void ThresholdErase(const TCtx8& ctx, TPixel8* dst, const TPixel8* src, int32_t count)
{
    // Signed, so that the difference below can fall under zero before it is clamped.
    const int32_t o = ctx.m_opacity;
    for (int32_t i = 0; i < count; ++i) {
        if (src[i].m_v >= 128)
            dst[i].m_v = static_cast<uint8_t>(std::max(int32_t(dst[i].m_v) - o, 0));
    }
}

// ---- 1-bit destination: the bit of pixel x is bit x & 7 of byte x >> 3 ----

enum TBitAction { BIT_SET_AT_HALF, BIT_CLEAR_AT_HALF, BIT_CLEAR_BELOW_HALF };

template <TBitAction kAction>
void PaintBits(const TPaintContext1&, uint8_t* dstRow, int32_t dstBitX, const TPixel8* src, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        const bool atHalf = src[i].m_v >= 128;
        // For BIT_CLEAR_BELOW_HALF the right side is true and pixels at or above half are skipped;
        // for the other two actions it is false and pixels below half are skipped.
        if (atHalf == (kAction == BIT_CLEAR_BELOW_HALF))
            continue;
        // For x = 10 this addresses byte 1 with mask 4. The byte is read, changed and written
        // back, so its other seven bits survive.
        const int32_t x = dstBitX + i;
        const uint8_t bit = static_cast<uint8_t>(1u << (x & 7));
        if (kAction == BIT_SET_AT_HALF)
            dstRow[x >> 3] |= bit;
        else
            dstRow[x >> 3] &= static_cast<uint8_t>(~bit);
    }
}

// ---- 8-bit fills of the context value ----

// Op 0 and the default.
void FillStore(const TCtx8& ctx, TPixel8* dst, int32_t count)
{
    if (count > 0)
        std::memset(static_cast<void*>(dst), ctx.m_color.m_v, static_cast<size_t>(count));
}

// Ops 4 and 28.
void FillNormal(const TCtx8& ctx, TPixel8* dst, int32_t count)
{
    const uint32_t o = ctx.m_opacity;
    // At full opacity the mix would be the colour itself, so the plain store does the work.
    if (o == 255) {
        FillStore(ctx, dst, count);
        return;
    }
    for (int32_t i = 0; i < count; ++i)
        Lerp8(dst[i], ctx.m_color, o);
}

// Op 58.
void FillMax(const TCtx8& ctx, TPixel8* dst, int32_t count)
{
    const uint8_t col = ctx.m_color.m_v;
    const uint32_t o = ctx.m_opacity;
    // The colour is scaled towards 0, not mixed with the old value as in Max. Colour 200 at
    // opacity 128 gives 100: a value of 50 rises to 100, while 150 stays.
    const uint8_t scaled = static_cast<uint8_t>(o == 255 ? col : Div255(uint32_t(col) * o));
    for (int32_t i = 0; i < count; ++i) {
        if (dst[i].m_v < col)
            dst[i].m_v = std::max(dst[i].m_v, scaled);
    }
}

// ---- the scaled span into 32-bit rows ----

// Source byte of destination pixel j: (position + j * step) >> 16.
inline uint32_t ScaledSource(const TPixel8* src, int64_t position, int64_t step, int32_t j)
{
    // Position and step are 16.16 fixed point. Position 0x8000 with step 0x18000 (0.5 and 1.5)
    // reads source bytes 0, 2 and 3 for j = 0, 1, 2. The 64-bit type leaves room for j * step. No
    // bounds are checked, so the caller must keep each index inside the source row.
    return src[(position + j * step) >> 16].m_v;
}

void ScaledColourWithAlpha(const TPaintContext32& ctx, const TPixel8* src, TPixel32* dst, int32_t count,
    int64_t position, int64_t step)
{
    // Each pixel is written, also where the source is 0, and the opacity is not used.
    const uint32_t col = ctx.m_color.m_v;
    for (int32_t j = 0; j < count; ++j)
        dst[j].m_v = WithAlpha32(col, ScaledSource(src, position, step, j));
}

template <TBlendFunc32 kKernel>
void ScaledBlend(const TPaintContext32& ctx, const TPixel8* src, TPixel32* dst, int32_t count, int64_t position,
    int64_t step)
{
    const uint32_t col = ctx.m_color.m_v;
    const uint32_t o = ctx.m_opacity;
    for (int32_t j = 0; j < count; ++j) {
        const uint32_t s = ScaledSource(src, position, step, j);
        if (s == 0)
            continue;
        // The kernel changes its first argument in place, so the pixel goes through a local copy.
        uint32_t d = dst[j].m_v;
        kKernel(d, col, Div255(s * o));
        dst[j].m_v = d;
    }
}

} // namespace

TSpanFunc8To8 GetSpanFunc8To8(const TPaintContext8& ctx)
{
    switch (ctx.m_op) {
    case PAINT_AND: return And;
    case PAINT_OR: return Or;
    case PAINT_PROTECT_NORMAL:
    case PAINT_NORMAL: return Normal;
    case PAINT_PROTECT_ADD: return Add;
    case PAINT_PROTECT_SUB: return Subtract;
    case PAINT_PROTECT_MUL: return Multiply;
    case PAINT_MAX: return Max;
    case PAINT_CLEAR_OUTSIDE: return SubtractInverse;
    case PAINT_SCALE_DOWN: return EraseScale;
    case PAINT_KEYED: return Keyed;
    case PAINT_THRESHOLD_PROTECT: return Threshold;
    case PAINT_THRESHOLD_ERASE: return ThresholdErase;
    default: return Copy;
    }
}

TSpanFunc8To1 GetSpanFunc8To1(const TPaintContext1& ctx)
{
    // An op without a case overwrites the row with the source.
    switch (ctx.m_op) {
    case PAINT_PROTECT_SUB:
    case PAINT_THRESHOLD_ERASE: return PaintBits<BIT_CLEAR_AT_HALF>;
    case PAINT_CLEAR_OUTSIDE: return PaintBits<BIT_CLEAR_BELOW_HALF>;
    // The default only sets bits; pixels below half keep the bit they had, so this is not a copy.
    default: return PaintBits<BIT_SET_AT_HALF>;
    }
}

TFillFunc8 GetFillFunc8(const TPaintContext8& ctx)
{
    switch (ctx.m_op) {
    case PAINT_PROTECT_NORMAL:
    case PAINT_NORMAL: return FillNormal;
    case PAINT_MAX: return FillMax;
    default: return FillStore;
    }
}

void FillSpanAA8(const TPaintContext8& ctx, TPixel8* row, int32_t width, double x0, double x1)
{
    if (row == nullptr)
        return;
    const TPixel8 col = ctx.m_color;
    const uint32_t o = ctx.m_opacity;
    // The split receives the opacity, so the edge weight w is used as it comes. The inner run is
    // passed as from and to, both inclusive.
    SplitSpanAA8(
        width, x0, x1, o, [&](int32_t x, uint32_t w) { Lerp8(row[x], col, w); },
        [&](int32_t from, int32_t to) {
            if (o == 255) {
                std::memset(static_cast<void*>(row + from), col.m_v, static_cast<size_t>(to - from + 1));
                return;
            }
            // The colour's share is the same for the whole run and is computed once. Colour 200 at
            // opacity 128 over 100 gives (25600 + 12700) / 255 = 150.
            const uint32_t weighted = col.m_v * o;
            for (int32_t x = from; x <= to; ++x)
                row[x].m_v = static_cast<uint8_t>(Div255(weighted + row[x].m_v * (255 - o)));
        });
}

void PaintScaledSpan8To32(const TPaintContext32& ctx, const TPixel8* srcRow, TPixel32* dstRow, int32_t dstX,
    int32_t count, int32_t position, int32_t step)
{
    if (srcRow == nullptr || dstRow == nullptr)
        return;
    // dstX shifts the destination only; the place in the source comes from position alone.
    TPixel32* dst = dstRow + dstX;
    switch (ctx.m_op) {
    case PAINT_COPY: ScaledColourWithAlpha(ctx, srcRow, dst, count, position, step); break;
    case PAINT_PROTECT_NORMAL: ScaledBlend<kernel::NormalProtect32>(ctx, srcRow, dst, count, position, step); break;
    case PAINT_NORMAL: ScaledBlend<kernel::Normal32>(ctx, srcRow, dst, count, position, step); break;
    default: break;
    }
}

} // namespace vask
