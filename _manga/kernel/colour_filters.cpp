/*
 * Changes the colours of tiled images one pixel at a time. Each exported function packs its
 * arguments into an op's TParams and starts RunFilterTileJobs with that op type; the op's Apply
 * then rewrites one pixel from its old value, the selection value m and, for the chromatic shift,
 * its position. Settings, gradient table and source image are passed by address and not copied, so
 * they have to stay alive until the jobs are done. One Apply overload per pixel type lets the 32-
 * and 64-bit forms share the same op.
 */
#include "_manga/kernel/colour_filters.h"

#include "_manga/image/colour_pixel.h"
#include "_manga/kernel/tile_jobs.h"
#include "_manga/image/gradient_render.h"
#include "_manga/pixel/blend.h"
#include "_manga/pixel/pixel_math.h"

#include <vector>

namespace vask {

namespace {

// Weighted mean with the weights m and 255 - m, so m must lie in 0..255 or the subtraction wraps.
// It also serves 16-bit channels: 65535 * 255 still fits in 32 bits. Result 200 over old 100 at m
// = 51 gives (10200 + 20400) / 255 = 120.
uint32_t MixA(uint32_t result, uint32_t old, uint32_t m)
{
    return Div255(result * m + old * (255 - m));
}

// ---- Balance ----

struct TBalanceOp {
    typedef const TColorBalanceParam* TParams;
    const TColorBalanceParam& m_param;

    explicit TBalanceOp(TParams param) : m_param(*param) {}
    void Apply(TPixel32& p, uint32_t m, int32_t, int32_t) const
    {
        if (AlphaOf(p) == 0)
            return;
        // The balance is computed in full on a copy and only then blended in at m, so a
        // half-selected pixel lands between its old colour and the fully balanced one.
        uint32_t balanced = p.m_v;
        ColorBalancePixel(balanced, m_param);
        uint32_t v = p.m_v;
        BlendNormalProtect32(v, balanced, m);
        p.m_v = v;
    }
};

// ---- GradMap ----

struct TGradMapOp {
    typedef const void* TParams;
    // Untyped because both overloads share the op: the TPixel32 form reads 32-bit entries and the
    // TPixel64 form 64-bit ones, so the table's element type must match the image.
    const void* m_table;

    explicit TGradMapOp(TParams table) : m_table(table) {}
    void Apply(TPixel32& p, uint32_t m, int32_t, int32_t) const
    {
        const uint32_t a = AlphaOf(p);
        if (a == 0)
            return;
        // The factor 257 spreads luminance 0..255 over the whole table: 255 * 257 = 65535 is the
        // last entry.
        const uint32_t e = static_cast<const uint32_t*>(m_table)[GetLuminance(p) * 257];
        // The selection plays no part in the alpha: a pixel alpha of 128 under an entry alpha of
        // 128 becomes 64 even where m is small.
        const uint32_t alpha = Div255(a * (e >> 24)) << 24;
        if (m == 255) {
            p.m_v = alpha | (e & 0x00FFFFFFu);
            return;
        }
        uint32_t out = alpha;
        // Mixes blue, green and red in turn and stops before bit 24, where the finished alpha
        // already sits.
        for (int shift = 0; shift < 24; shift += 8)
            out |= MixA((e >> shift) & 255, (p.m_v >> shift) & 255, m) << shift;
        p.m_v = out;
    }
    void Apply(TPixel64& p, uint32_t m, int32_t, int32_t) const
    {
        if (p.m_a == 0)
            return;
        TPixel64 e;
        StoreRaw(e, static_cast<const uint64_t*>(m_table)[GetLuminance64(p)]);
        // The cast keeps the product unsigned: 65535 * 65535 fits in uint32_t but would overflow
        // the int that two 16-bit operands promote to.
        const auto alpha = static_cast<uint16_t>(Div65535(uint32_t(p.m_a) * e.m_a));
        if (m == 255) {
            p = TPixel64{e.m_b, e.m_g, e.m_r, alpha};
            return;
        }
        p = TPixel64{static_cast<uint16_t>(MixA(e.m_b, p.m_b, m)), static_cast<uint16_t>(MixA(e.m_g, p.m_g, m)),
                     static_cast<uint16_t>(MixA(e.m_r, p.m_r, m)), alpha};
    }
};

// The two overloads differ only in the element type of the table, which lets FilterGradMapOf pick
// the right table maker from T.
void MakeGradientTable(const CGradient& gradient, std::vector<uint32_t>& table, uint32_t fore, uint32_t back)
{
    gradient.MakeTable32(table, fore, back);
}

void MakeGradientTable(const CGradient& gradient, std::vector<uint64_t>& table, uint32_t fore, uint32_t back)
{
    gradient.MakeTable64(table, fore, back);
}

// The gradient's table, or zeros where it does not have the full size; it
// lives until every job has run.
template <class T, class TTiled>
void FilterGradMapOf(const TFilterContext& ctx, TTiled& image, const CGradient& gradient, uint32_t fore,
                     uint32_t back)
{
    std::vector<T> table;
    MakeGradientTable(gradient, table, fore, back);
    // Apply indexes the table without a check, so a shorter one would be read past its end. With
    // the zero table the mapped pixels end up with alpha 0.
    if (table.size() != static_cast<size_t>(kGradientTableSize))
        table.assign(kGradientTableSize, 0);
    RunFilterTileJobs<TGradMapOp>(ctx, image, table.data());
}

// ---- ChromaticAb ----

template <class TTiled>
struct TAberration {
    const TTiled* m_source;
    int32_t m_dx;
    int32_t m_dy;
    bool m_masked;
};

// The source pixel at (x, y) given in 64 bits: 0 outside the source.
template <class TTiled>
typename TTiled::TPixel SampleSource(const TTiled& source, int64_t x, int64_t y)
{
    // The coordinates come in 64 bits so that adding a large shift to a pixel position cannot
    // overflow before this test.
    if (x < 0 || y < 0 || x >= source.m_width || y >= source.m_height)
        return typename TTiled::TPixel{};
    return source.GetPixel(static_cast<int32_t>(x), static_cast<int32_t>(y));
}

uint32_t RedOf(TPixel32 p)
{
    return (p.m_v >> 16) & 255;
}

uint32_t BlueOf(TPixel32 p)
{
    return p.m_v & 255;
}

// Keeps alpha and green of d; r and b must not exceed 255, or they would spill into the
// neighbouring channels.
TPixel32 WithRedBlue(TPixel32 d, uint32_t r, uint32_t b)
{
    return TPixel32{(d.m_v & 0xFF00FF00u) | r << 16 | b};
}

uint32_t RedOf(TPixel64 p)
{
    return p.m_r;
}

uint32_t BlueOf(TPixel64 p)
{
    return p.m_b;
}

TPixel64 WithRedBlue(TPixel64 d, uint32_t r, uint32_t b)
{
    return TPixel64{static_cast<uint16_t>(b), d.m_g, static_cast<uint16_t>(r), d.m_a};
}

template <class TTiled>
struct TChromaticAbOp {
    typedef TAberration<TTiled> TParams;
    TParams m_p;

    explicit TChromaticAbOp(const TParams& p) : m_p(p) {}
    void Apply(typename TTiled::TPixel& p, uint32_t m, int32_t x, int32_t y) const
    {
        const TTiled& source = *m_p.m_source;
        // The alpha test, green and alpha all come from the source copy and not from p, so the
        // result does not depend on which pixels were written before.
        const auto d = SampleSource(source, x, y);
        if (AlphaOf(d) == 0)
            return;
        const int64_t sy = int64_t(y) + m_p.m_dy;
        // With dx = 3 and dy = 1 the pixel (10, 10) takes red from (13, 11) and blue from (7, 11).
        // A position outside the source gives 0 for that channel.
        const auto r = SampleSource(source, int64_t(x) + m_p.m_dx, sy);
        const auto b = SampleSource(source, int64_t(x) - m_p.m_dx, sy);
        // The branch depends on whether there is a mask at all, not on m, so a fully selected
        // pixel under a mask still goes through MixA.
        if (!m_p.m_masked)
            p = WithRedBlue(d, RedOf(r), BlueOf(b));
        else
            p = WithRedBlue(d, MixA(RedOf(r), RedOf(d), m), MixA(BlueOf(b), BlueOf(d), m));
    }
};

// ---- ChannelOp ----

struct TChannelSelectors {
    int32_t m_alpha;
    int32_t m_red;
    int32_t m_green;
    int32_t m_blue;
};

// argb is ordered A, R, G, B to match selectors 0..3. For R 200, G 100, B 0 and full 255, selector
// 5 gives 55, selector 10 gives 100 and selector 11 gives 155.
uint32_t SelectChannel(int32_t selector, uint32_t own, const uint32_t argb[4], uint32_t full)
{
    const uint32_t average = (argb[1] + argb[2] + argb[3]) / 3;
    switch (selector) {
    case 0:
    case 1:
    case 2:
    case 3:
        return argb[selector];
    case 4:
    case 5:
    case 6:
    case 7:
        return full - argb[selector - 4];
    case 8:
        return 0;
    case 9:
        return full;
    case 10:
        return average;
    case 11:
        return full - average;
    default:
        return own;
    }
}

struct TChannelOp {
    typedef TChannelSelectors TParams;
    TParams m_p;

    explicit TChannelOp(const TParams& p) : m_p(p) {}
    void Apply(TPixel32& p, uint32_t, int32_t, int32_t) const
    {
        const uint32_t v = p.m_v;
        // All four old channels are taken out first, so selectors can swap channels, such as red 3
        // with blue 1, without reading a value already replaced.
        const uint32_t argb[4] = {v >> 24, (v >> 16) & 255, (v >> 8) & 255, v & 255};
        p.m_v = SelectChannel(m_p.m_alpha, argb[0], argb, 255) << 24 |
                SelectChannel(m_p.m_red, argb[1], argb, 255) << 16 |
                SelectChannel(m_p.m_green, argb[2], argb, 255) << 8 | SelectChannel(m_p.m_blue, argb[3], argb, 255);
    }
    void Apply(TPixel64& p, uint32_t, int32_t, int32_t) const
    {
        const uint32_t argb[4] = {p.m_a, p.m_r, p.m_g, p.m_b};
        // TPixel64 is filled in the order blue, green, red, alpha, the reverse of argb.
        p = TPixel64{static_cast<uint16_t>(SelectChannel(m_p.m_blue, argb[3], argb, 65535)),
                     static_cast<uint16_t>(SelectChannel(m_p.m_green, argb[2], argb, 65535)),
                     static_cast<uint16_t>(SelectChannel(m_p.m_red, argb[1], argb, 65535)),
                     static_cast<uint16_t>(SelectChannel(m_p.m_alpha, argb[0], argb, 65535))};
    }
};

// ---- the job worker and the kernels ----

template <class TTiled>
void FilterChromaticAbOf(const TFilterContext& ctx, TTiled& image, const TTiled& source, int32_t dx, int32_t dy)
{
    RunFilterTileJobs<TChromaticAbOp<TTiled>>(ctx, image, TAberration<TTiled>{&source, dx, dy, ctx.m_mask != nullptr});
}

// The selection does not limit the channel operation inside the span's tiles.
template <class TTiled>
void FilterChannelOpOf(const TFilterContext& ctx, TTiled& image, const TChannelSelectors& selectors)
{
    // The mask is dropped from a copy because the context belongs to the caller.
    TFilterContext unmasked = ctx;
    unmasked.m_mask = nullptr;
    RunFilterTileJobs<TChannelOp>(unmasked, image, selectors);
}

} // namespace

void FilterBalance32(const TFilterContext& ctx, CImageTile32& image, TColorBalanceParam param)
{
    // The address of the by-value parameter is valid only until this function returns, so the jobs
    // must have finished by then.
    RunFilterTileJobs<TBalanceOp>(ctx, image, &param);
}

void FilterGradMap32(const TFilterContext& ctx, CImageTile32& image, const CGradient& gradient, uint32_t fore,
                     uint32_t back)
{
    FilterGradMapOf<uint32_t>(ctx, image, gradient, fore, back);
}

void FilterGradMap64(const TFilterContext& ctx, CImageTile64& image, const CGradient& gradient, uint32_t fore,
                     uint32_t back)
{
    FilterGradMapOf<uint64_t>(ctx, image, gradient, fore, back);
}

void FilterChromaticAb32(const TFilterContext& ctx, CImageTile32& image, const CImageTile32& source, int32_t dx,
                         int32_t dy)
{
    FilterChromaticAbOf(ctx, image, source, dx, dy);
}

void FilterChromaticAb64(const TFilterContext& ctx, CImageTile64& image, const CImageTile64& source, int32_t dx,
                         int32_t dy)
{
    FilterChromaticAbOf(ctx, image, source, dx, dy);
}

void FilterChannelOp32(const TFilterContext& ctx, CImageTile32& image, int32_t alpha, int32_t red, int32_t green,
                       int32_t blue)
{
    FilterChannelOpOf(ctx, image, TChannelSelectors{alpha, red, green, blue});
}

void FilterChannelOp64(const TFilterContext& ctx, CImageTile64& image, int32_t alpha, int32_t red, int32_t green,
                       int32_t blue)
{
    FilterChannelOpOf(ctx, image, TChannelSelectors{alpha, red, green, blue});
}

} // namespace vask
