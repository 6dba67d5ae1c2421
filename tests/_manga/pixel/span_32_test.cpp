/*
 * Checks painting from 32-bit pixels onto 32-, 64-, 16-, 8- and 1-bit rows, together with colour
 * fills and scaled spans on 32-bit rows. The painting tests fill in a paint context, whose m_op
 * selects the painter, and then call a pixel, span or fill function. Pixel functions return the
 * new value, while spans and fills write into the row in place, so many tests keep a copy of the
 * row or put untouched pixels around the run. Expected values come either from literal tables,
 * which pin rounding to the last unit, or from the blend kernels applied pixel by pixel to rows
 * from a seeded generator. A separate audit pins which ids share a painter, and the tables then
 * cover what those painters compute.
 */
#include "_manga/pixel/blend.h"
#include "_manga/pixel/dab_falloff.h"
#include "_manga/image/image.h"
#include "_manga/pixel/paint_context.h"
#include "_manga/pixel/pixel_math.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <vector>

namespace vask {
namespace {

// A 32-bit pixel from its bytes in memory order.
TPixel32 P(uint32_t b, uint32_t g, uint32_t r, uint32_t a) { return TPixel32{a << 24 | r << 16 | g << 8 | b}; }

// Arguments come in the order blue, green, red, alpha, as for P. They are narrowed to 16 bits, so
// a value above 65535 would wrap silently; the tables keep within that range.
TPixel64 P64(uint32_t b, uint32_t g, uint32_t r, uint32_t a)
{
    TPixel64 p;
    p.m_b = static_cast<uint16_t>(b);
    p.m_g = static_cast<uint16_t>(g);
    p.m_r = static_cast<uint16_t>(r);
    p.m_a = static_cast<uint16_t>(a);
    return p;
}

// Pixel values copied out of the packed records (no references to members).
uint32_t V(TPixel32 p) { return p.m_v; }
uint32_t V(TPixel16 p) { return p.m_v; }
uint32_t V(TPixel8 p) { return p.m_v; }

// Turns a row into plain numbers, so that whole rows compare in one check and a failure prints the
// pixel values.
std::vector<uint32_t> Values(const std::vector<TPixel32>& row)
{
    std::vector<uint32_t> v;
    for (const TPixel32& p : row)
        v.push_back(p.m_v);
    return v;
}

// The order is blue, green, red, alpha, so index 3 is the alpha; the texture test for PAINT_MAX
// relies on that index.
std::vector<uint16_t> Channels(const TPixel64& p) { return {p.m_b, p.m_g, p.m_r, p.m_a}; }

// ---- id-to-painter audit: every id -1..71 of every pair ----

// Ids in `own` have painters distinct from the default and from each other,
// except ids that `same` maps onto a representative; every other id gives the
// default painter (that of op 0).
template <class TCtx, class TGetter>
void AuditLookup(TGetter get, const std::set<int32_t>& own, const std::map<int32_t, int32_t>& same = {})
{
    TCtx ctx;
    // Looks a painter up by writing the id into the shared context. A nested lookup leaves its own
    // id behind, which does no harm because each pass of the loop sets the id again before using
    // it.
    auto at = [&](int32_t id) {
        ctx.m_op = id;
        return get(ctx);
    };
    const auto fallback = at(0);
    ASSERT_NE(fallback, nullptr);
    // Remembers which id first claimed a painter. When a second id brings the same painter,
    // emplace reports false and the failure message names the earlier owner.
    std::map<decltype(fallback), int32_t> owner;
    // The range starts at -1 so that a negative id is looked up too, and must give a painter
    // instead of null.
    for (int32_t id = -1; id <= 71; ++id) {
        const auto painter = at(id);
        ASSERT_NE(painter, nullptr) << "id " << id;
        // Shared ids are tested before own ones because an id may be in both. For 32 to 64 bits,
        // id 51 lies in the range 4 to 51 but shares the painter of 27; taken as an own id it
        // would fail as a duplicate.
        auto shared = same.find(id);
        if (shared != same.end()) {
            EXPECT_EQ(painter, at(shared->second)) << "id " << id;
        } else if (own.count(id) != 0) {
            EXPECT_NE(painter, fallback) << "id " << id;
            EXPECT_TRUE(owner.emplace(painter, id).second) << "id " << id << " shares with " << owner[painter];
        } else {
            EXPECT_EQ(painter, fallback) << "id " << id;
        }
    }
}

// Both ends are included, and the ids in `more` are kept: Range(4, 51, {52, 53, 58}) holds 48 + 3
// = 51 ids. If first is above last, the result is just `more`.
std::set<int32_t> Range(int32_t first, int32_t last, std::set<int32_t> more = {})
{
    for (int32_t id = first; id <= last; ++id)
        more.insert(id);
    return more;
}

TEST(Span32Lookup, EveryIdResolvesToThePainterOfItsPair)
{
    // Ids left out of a set are checked as well: they must give the painter of op 0. The empty set
    // for 16-bit destinations therefore demands one painter for all ids, and a new painter in any
    // pair needs its id added here.
    AuditLookup<TPaintContext32>(GetSpanFunc32To32, Range(4, 51, {1, 2, 52, 53, 54, 63, 64}));
    AuditLookup<TPaintContext64>(GetSpanFunc32To64, Range(4, 51, {52, 53, 58}), {{51, 27}});
    AuditLookup<TPaintContext8>(GetSpanFunc32To8, {4, 7, 65, 67}, {{28, 4}});
    AuditLookup<TPaintContext16>(GetSpanFunc32To16, {});
    AuditLookup<TPaintContext1>(GetSpanFunc32To1, {7});
    AuditLookup<TPaintContext32>(GetFillFunc32, {4, 28, 29, 31, 32});
}

// ---- 32 -> 32 ----

struct TCase32 {
    const char* name;
    int32_t op;
    // Opacity is held as 32 bits here and narrowed to the 8 bits of the context by the test, so
    // 255 is full opacity.
    uint32_t opacity;
    bool gamma;
    TPixel32 src;
    TPixel32 dst;
    TPixel32 expected;
};

TEST(Span32To32, PaintsEachOpExactly)
{
    // Results are exact and fractions are dropped. Normal at source alpha 128 over opaque-weight
    // blue 200 mixes (100 * 128 + 200 * 127) / 255 = 149.8 to 149 in the keep-alpha row. Ops 52
    // and 54 differ in kind: from alpha 200 with source alpha 128, subtracting would leave 72,
    // while the scaling row expects 100. In the gamma row for op 4, black at opacity 128 turns 200
    // into 134, where a plain mix would give 99.
    const TCase32 cases[] = {
        {"copy", 0, 128, false, P(1, 2, 3, 0), P(9, 9, 9, 9), P(1, 2, 3, 0)},
        {"unlisted id copies", 3, 128, false, P(1, 2, 3, 0), P(9, 9, 9, 9), P(1, 2, 3, 0)},
        {"and keeps transparent sources", 1, 255, false, TPixel32{0x00F0F0F0}, TPixel32{0xFF0F33FF}, TPixel32{0x000030F0}},
        {"or", 2, 255, false, TPixel32{0x00F0F0F0}, TPixel32{0x010F0F0F}, TPixel32{0x01FFFFFF}},
        {"protect normal", 4, 255, false, P(100, 150, 200, 128), P(200, 100, 50, 77), P(149, 125, 125, 77)},
        {"protect normal over transparent", 4, 255, false, P(100, 150, 200, 128), P(200, 100, 50, 0), P(200, 100, 50, 0)},
        {"protect normal opaque copy", 4, 255, false, P(1, 2, 3, 255), P(200, 100, 50, 77), P(1, 2, 3, 77)},
        {"protect normal gamma", 4, 128, true, P(0, 0, 0, 255), P(200, 200, 200, 255), P(134, 134, 134, 255)},
        {"normal skips sA 0", 28, 255, false, P(1, 2, 3, 0), P(200, 100, 50, 77), P(200, 100, 50, 77)},
        {"normal half over transparent", 28, 128, false, P(100, 150, 200, 200), P(9, 9, 9, 0), P(100, 150, 200, 100)},
        {"normal half over opaque", 28, 128, false, P(100, 150, 200, 200), P(200, 100, 50, 255), P(160, 119, 108, 255)},
        {"normal over translucent", 28, 255, false, P(100, 150, 200, 128), P(200, 100, 50, 128), P(133, 133, 150, 191)},
        {"normal opaque copy", 28, 255, false, P(1, 2, 3, 255), P(200, 100, 50, 77), P(1, 2, 3, 255)},
        {"normal gamma over translucent", 28, 255, true, P(100, 150, 200, 128), P(200, 100, 50, 128), P(138, 134, 162, 191)},
        {"protect mul", 8, 255, false, P(128, 128, 128, 255), P(200, 100, 50, 255), P(100, 50, 25, 255)},
        {"protect mul white source", 8, 255, false, P(255, 255, 255, 128), P(200, 100, 50, 255), P(200, 100, 50, 255)},
        {"mul over translucent", 32, 255, false, P(128, 128, 128, 255), P(200, 100, 50, 128), P(113, 88, 76, 255)},
        {"mul over opaque", 32, 255, false, P(128, 128, 128, 255), P(200, 100, 50, 255), P(100, 50, 25, 255)},
        {"protect add", 5, 255, false, P(200, 200, 200, 128), P(100, 100, 100, 255), P(177, 177, 177, 255)},
        {"protect add2", 6, 255, false, P(200, 200, 200, 128), P(100, 100, 100, 255), P(200, 200, 200, 255)},
        {"sub over transparent", 31, 255, false, P(100, 150, 200, 255), P(10, 20, 30, 0), P(100, 150, 200, 255)},
        {"sub over transparent at half", 31, 128, false, P(100, 150, 200, 255), P(10, 20, 30, 0), P(100, 150, 200, 128)},
        {"protect inverse", 27, 255, false, P(0, 0, 0, 255), P(0, 100, 255, 255), P(255, 155, 0, 255)},
        {"inverse over opaque", 51, 255, false, P(0, 0, 0, 255), P(0, 100, 255, 255), P(255, 155, 0, 255)},
        // Gamma: a channel the kernel leaves keeps its byte (200 would come back as 199).
        {"protect light gamma unchanged", 12, 255, true, P(50, 50, 50, 255), P(200, 200, 200, 255), P(200, 200, 200, 255)},
        {"protect light gamma", 12, 255, true, P(250, 50, 50, 255), P(200, 200, 200, 255), P(249, 200, 200, 255)},
        {"light gamma unchanged", 36, 255, true, P(50, 50, 50, 255), P(200, 200, 200, 255), P(200, 200, 200, 255)},
        {"erase opaque", 52, 255, false, P(0, 0, 0, 255), P(1, 2, 3, 200), P(1, 2, 3, 0)},
        {"erase at half", 52, 128, false, P(0, 0, 0, 200), P(1, 2, 3, 150), P(1, 2, 3, 50)},
        {"erase below zero", 52, 255, false, P(0, 0, 0, 200), P(1, 2, 3, 150), P(1, 2, 3, 0)},
        {"erase skips sA 0", 52, 255, false, P(0, 0, 0, 0), P(1, 2, 3, 150), P(1, 2, 3, 150)},
        {"erase outside opaque source", 53, 255, false, P(0, 0, 0, 255), P(1, 2, 3, 200), P(1, 2, 3, 200)},
        {"erase outside empty source", 53, 255, false, P(0, 0, 0, 0), P(1, 2, 3, 200), P(1, 2, 3, 0)},
        {"erase outside partial", 53, 255, false, P(0, 0, 0, 155), P(1, 2, 3, 150), P(1, 2, 3, 50)},
        {"erase outside empty at half", 53, 128, false, P(0, 0, 0, 0), P(1, 2, 3, 150), P(1, 2, 3, 22)},
        {"erase scale opaque", 54, 255, false, P(0, 0, 0, 255), P(1, 2, 3, 200), P(1, 2, 3, 0)},
        {"erase scale", 54, 255, false, P(0, 0, 0, 128), P(1, 2, 3, 200), P(1, 2, 3, 100)},
        {"colour by alpha", 64, 17, false, P(9, 9, 9, 128), P(255, 255, 255, 255), P(255, 127, 127, 255)},
    };
    for (const TCase32& c : cases) {
        TPaintContext32 ctx;
        ctx.m_op = c.op;
        ctx.m_opacity = static_cast<uint8_t>(c.opacity);
        ctx.m_gamma = c.gamma;
        // The row for id 64 takes its colour from here, not from its source pixel. Opaque blue
        // over white at source alpha 128 keeps blue at 255 and lowers green and red to 127; the
        // row's opacity of 17 has no part in that result.
        ctx.m_color = P(255, 0, 0, 255);
        // The table is const, so the destination cannot be changed through it; the new pixel is
        // judged by the return value alone.
        EXPECT_EQ(V(PaintPixel32To32(ctx, &c.dst, &c.src)), V(c.expected)) << c.name;
    }
}

TEST(Span32To32, SpansRunLeftToRightOverCountPixelsOnly)
{
    // The second pixel is transparent and the fourth lies past the run of three. Painting from
    // destination 1 must therefore leave pixel 2 as it was, and pixels 0 and 4 guard the two ends
    // of the run.
    std::vector<TPixel32> src = {P(1, 2, 3, 255), P(0, 0, 0, 0), P(100, 150, 200, 128), P(7, 7, 7, 255)};
    std::vector<TPixel32> dst(5, P(200, 100, 50, 128));
    TPaintContext32 ctx;
    ctx.m_op = PAINT_NORMAL;
    PaintSpan32To32(ctx, src.data(), 0, dst.data(), 1, 3);
    EXPECT_EQ(Values(dst), Values({P(200, 100, 50, 128), P(1, 2, 3, 255), P(200, 100, 50, 128), P(133, 133, 150, 191),
                                   P(200, 100, 50, 128)}));

    // Copying stores a transparent source pixel as it is, so destination 0 becomes 0, whereas the
    // normal op above skipped that same pixel.
    ctx.m_op = PAINT_COPY;
    PaintSpan32To32(ctx, src.data(), 1, dst.data(), 0, 2);
    EXPECT_EQ(V(dst[0]), 0u);
    EXPECT_EQ(V(dst[1]), V(src[2]));

    // A zero count, a negative count and a null source must each leave the row alone. The op is
    // still copy, and the first source pixels differ from what the row holds now, so a stray write
    // would show.
    const std::vector<uint32_t> before = Values(dst);
    PaintSpan32To32(ctx, src.data(), 0, dst.data(), 0, 0);
    PaintSpan32To32(ctx, src.data(), 0, dst.data(), 0, -3);
    PaintSpan32To32(ctx, nullptr, 0, dst.data(), 0, 4);
    EXPECT_EQ(Values(dst), before);
}

TEST(Span32To32, KeyedSkipsPixelsEqualToTheKeyEvenWhenOpaque)
{
    TPaintContext32 ctx;
    ctx.m_op = PAINT_KEYED;
    // The key is compared with the whole source pixel, here opaque red. The other pixels blend
    // with the destination alpha kept: the last one gives 149, 125, 125 and stays at alpha 77, the
    // same numbers as op 4 in the table above.
    ctx.m_keyColor = P(0, 0, 255, 255);
    const std::vector<TPixel32> src = {P(0, 0, 255, 255), P(1, 2, 3, 255), P(100, 150, 200, 128)};
    std::vector<TPixel32> dst = {P(9, 9, 9, 255), P(9, 9, 9, 255), P(200, 100, 50, 77)};
    PaintSpan32To32(ctx, src.data(), 0, dst.data(), 0, 3);
    EXPECT_EQ(Values(dst), Values({P(9, 9, 9, 255), P(1, 2, 3, 255), P(149, 125, 125, 77)}));
}

// Spans of every mix of source and destination alpha (runs of 0, 255 and
// partial values, so that whole groups of pixels share a kind) against the
// kernels whose arithmetic ops 4 and 28 follow.
TEST(Span32To32, NormalAndProtectNormalSpansMatchTheirKernels)
{
    // The seed is fixed, so a failing pixel can be met again by running the test once more.
    std::mt19937 rng(7);
    auto alpha = [&](uint32_t kind) { return kind == 0 ? 0u : kind == 1 ? 255u : rng() % 256; };
    const int32_t count = 203;
    std::vector<TPixel32> src(count), dst(count);
    // Source kinds change every 5 pixels and destination kinds every 7, so the pairing repeats
    // only after 105 pixels. The 203 pixels hold all nine pairings of transparent, opaque and
    // arbitrary alpha, at shifting positions within a vector group.
    for (int32_t i = 0; i < count; ++i) {
        src[i].m_v = alpha((i / 5) % 3) << 24 | (rng() & 0xFFFFFF);
        dst[i].m_v = alpha((i / 7) % 3) << 24 | (rng() & 0xFFFFFF);
    }
    for (uint32_t o : {255u, 200u, 1u, 0u}) {
        TPaintContext32 ctx;
        ctx.m_opacity = static_cast<uint8_t>(o);
        for (int32_t op : {PAINT_NORMAL, PAINT_PROTECT_NORMAL}) {
            ctx.m_op = op;
            // Pieces of every length class: groups of eight, of four, and single pixels.
            std::vector<TPixel32> painted = dst;
            const int32_t pieces[] = {13, 4, 7, 1, 12, 40, 3, 8, 16};
            // The body reads the piece length at k before the increment uses the same length and
            // steps k, so pieces join without gap or overlap. One round of lengths covers 104
            // pixels; in the second round the last piece of 16 starts at 192 and is cut to 11 to
            // end at 203.
            for (int32_t x = 0, k = 0; x < count; x += pieces[k++ % 9])
                PaintSpan32To32(ctx, src.data(), x, painted.data(), x, std::min(pieces[k % 9], count - x));
            for (int32_t i = 0; i < count; ++i) {
                const uint32_t s = src[i].m_v, sA = s >> 24;
                uint32_t d = dst[i].m_v;
                const uint32_t dA = d >> 24;
                // The order of the cases matters. Once this test has let through the pixels that
                // stay, a transparent destination can only belong to the normal op, which is why
                // the later dA == 0 case can replace the colour without asking for the op.
                if (sA == 0 || (op == PAINT_PROTECT_NORMAL && dA == 0))
                    ;
                else if (op == PAINT_PROTECT_NORMAL || dA == 255)
                    BlendNormalProtect32(d, s, o);
                else if (dA == 0)
                    d = (s & 0xFFFFFF) | (o == 255 ? sA : Div255(sA * o)) << 24;
                else
                    BlendNormal32(d, s, o);
                ASSERT_EQ(V(painted[i]), d) << "op " << op << " o " << o << " pixel " << i << std::hex << " s " << s
                                             << " d " << dst[i].m_v;
            }
        }
    }
}

// A byte of a test pixel: 0, 255, one of the two, or any value, by kind.
uint32_t EdgeOrRandomByte(std::mt19937& rng, uint32_t kind)
{
    switch (kind) {
    case 0: return 0;
    case 1: return 255;
    // The remainder is taken first, so the product is either 0 or 255.
    case 2: return rng() % 2 * 255;
    default: return rng() % 256;
    }
}

// Runs of 1 to 24 pixels sharing a kind of alpha (0, 255, edge, any) and of
// colour (edge bytes, any bytes, grey), so that whole vector groups take
// each shortcut and mixed groups the general path.
std::vector<TPixel32> RunsOfEdgeAndRandomPixels(std::mt19937& rng, int32_t count)
{
    std::vector<TPixel32> pixels;
    // The last run may overshoot the count by up to 23 pixels; the resize after the loop cuts it
    // back, so callers get exactly `count` pixels.
    while (static_cast<int32_t>(pixels.size()) < count) {
        const uint32_t alphaKind = rng() % 4;
        const uint32_t colourKind = rng() % 3;
        for (int32_t run = 1 + static_cast<int32_t>(rng() % 24); run > 0; --run) {
            uint32_t c[3];
            for (uint32_t& byte : c)
                byte = EdgeOrRandomByte(rng, colourKind == 0 ? 2 : 3);
            // Grey makes the largest and smallest channel equal, an edge case for modes that work
            // from the spread between channels. It overwrites bytes already drawn, so every pixel
            // takes the same three colour draws or more from the generator whatever its kind.
            if (colourKind == 2)
                c[1] = c[2] = c[0];
            pixels.push_back(P(c[0], c[1], c[2], EdgeOrRandomByte(rng, alphaKind)));
        }
    }
    pixels.resize(static_cast<size_t>(count));
    return pixels;
}

// What the mode painters (no gamma) make of one pixel: pixels without source
// alpha stay; under the keep-alpha rule the keep-alpha kernel, under the
// source-over rule the source at its weight over a transparent pixel, the
// keep-alpha kernel over an opaque one and the source-over kernel elsewhere.
uint32_t ModePainterPixel(int32_t mode, bool keep, uint32_t d, uint32_t s, uint32_t o)
{
    const uint32_t sA = s >> 24, dA = d >> 24;
    if (sA == 0)
        return d;
    // With the keep-alpha rule a transparent destination goes on to the kernel instead, so its
    // colour may change while its alpha stays 0. Under the other rule, source alpha 200 at opacity
    // 128 gives the pixel alpha 25600 / 255 = 100.
    if (!keep && dA == 0)
        return (s & 0xFFFFFF) | Div255(sA * o) << 24;
    // The flag picks the keep-alpha kernel, also for opaque destinations under the source-over
    // rule. The kernel changes d in place, so d is the result afterwards.
    GetBlendFunc32(mode, keep || dA == 255)(d, s, o);
    return d;
}

// Every mode painter of both alpha rules (but normal keeping alpha, which
// skips transparent pixels, see above) over whole spans, where the modes
// with vector rows paint groups of pixels, at every kind of opacity.
TEST(Span32To32, ModeSpansMatchTheirKernels)
{
    std::mt19937 rng(29);
    // 997 leaves a remainder when divided by four and by eight, so a span painted in vector groups
    // of either size still has single pixels left at its end.
    const int32_t count = 997;
    const std::vector<TPixel32> src = RunsOfEdgeAndRandomPixels(rng, count);
    const std::vector<TPixel32> dst = RunsOfEdgeAndRandomPixels(rng, count);
    for (int32_t mode = BLEND_NORMAL; mode < BLEND_MODE_COUNT; ++mode) {
        for (bool keep : {false, true}) {
            if (keep && mode == BLEND_NORMAL)
                continue;
            for (uint32_t o : {255u, 128u, 1u, 0u}) {
                TPaintContext32 ctx;
                ctx.m_op = GetPaintOpForBlendMode(mode, keep);
                ctx.m_opacity = static_cast<uint8_t>(o);
                // Each run paints a new copy, because the expected pixel is worked out from the
                // untouched destination.
                std::vector<TPixel32> painted = dst;
                PaintSpan32To32(ctx, src.data(), 0, painted.data(), 0, count);
                for (int32_t i = 0; i < count; ++i) {
                    ASSERT_EQ(V(painted[i]), ModePainterPixel(mode, keep, V(dst[i]), V(src[i]), o))
                        << GetBlendModeName(mode) << " keep " << keep << " o " << o << " pixel " << i << std::hex
                        << " s " << V(src[i]) << " d " << V(dst[i]);
                }
            }
        }
    }
}

// ---- 32 -> 64 ----

struct TCase64 {
    const char* name;
    int32_t op;
    // Opacity is on the 16-bit scale here: 65535 is full and 32768 about half.
    uint32_t opacity;
    bool gamma;
    TPixel32 src;
    TPixel64 dst;
    TPixel64 expected;
};

TEST(Span32To64, PaintsEachOpExactly)
{
    // Two ways of widening a byte appear. Copy shifts, so 0xFF becomes 0xFF00, while normal
    // multiplies by 257, so 0xFF becomes 0xFFFF and 1 becomes 0x101. Erasing also uses the factor
    // 257: source alpha 200 is 51400, which opacity 32896 scales to 25800, and 30000 - 25800
    // leaves 4200. The row for id 51 leaves even a transparent pixel alone, in line with the
    // audit, where it shares the painter of 27.
    const TCase64 cases[] = {
        {"copy shifts by 8", 0, 65535, false, P(0xFF, 1, 0x80, 0xFF), P64(1, 1, 1, 1), P64(0xFF00, 0x100, 0x8000, 0xFF00)},
        {"unlisted id copies", 59, 65535, false, P(0, 0, 0, 0), P64(1, 1, 1, 1), P64(0, 0, 0, 0)},
        {"normal over transparent widens", 28, 65535, false, P(0xFF, 1, 0x80, 0xFF), P64(1, 1, 1, 0), P64(0xFFFF, 0x101, 0x8080, 0xFFFF)},
        {"normal at half over transparent", 28, 32768, false, P(1, 2, 3, 255), P64(9, 9, 9, 0), P64(257, 514, 771, 32767)},
        {"normal over translucent", 28, 65535, false, P(100, 150, 200, 128), P64(51400, 25700, 12850, 32768), P64(34221, 34289, 38617, 49215)},
        {"normal skips sA 0", 28, 65535, false, P(1, 2, 3, 0), P64(9, 9, 9, 0), P64(9, 9, 9, 0)},
        {"protect normal", 4, 65535, false, P(100, 150, 200, 128), P64(51400, 25700, 12850, 30000), P64(38499, 32150, 32200, 30000)},
        {"protect normal over transparent", 4, 65535, false, P(100, 150, 200, 128), P64(51400, 25700, 12850, 0), P64(51400, 25700, 12850, 0)},
        {"protect normal opaque copy", 4, 65535, false, P(1, 2, 3, 255), P64(9, 9, 9, 7), P64(257, 514, 771, 7)},
        {"protect normal gamma, weight 0 keeps", 4, 1, true, P(0, 0, 0, 1), P64(51400, 51400, 51400, 65535), P64(51400, 51400, 51400, 65535)},
        {"protect mul", 8, 65535, false, P(128, 128, 128, 255), P64(51400, 25700, 12850, 65535), P64(25800, 12900, 6450, 65535)},
        {"sub over transparent at half", 31, 32768, false, P(100, 150, 200, 255), P64(1, 2, 3, 0), P64(25700, 38550, 51400, 32768)},
        {"mul over opaque", 32, 65535, false, P(128, 128, 128, 255), P64(51400, 25700, 12850, 65535), P64(25800, 12900, 6450, 65535)},
        {"protect inverse is empty", 27, 65535, false, P(0, 0, 0, 255), P64(1, 2, 3, 65535), P64(1, 2, 3, 65535)},
        {"inverse is empty", 51, 65535, false, P(0, 0, 0, 255), P64(1, 2, 3, 0), P64(1, 2, 3, 0)},
        {"erase at full clears alpha only", 52, 65535, false, P(1, 2, 3, 255), P64(100, 200, 300, 65535), P64(100, 200, 300, 0)},
        {"erase by sA x 257", 52, 65535, false, P(1, 2, 3, 100), P64(100, 200, 300, 51400), P64(100, 200, 300, 25700)},
        {"erase at opacity", 52, 32896, false, P(1, 2, 3, 200), P64(100, 200, 300, 30000), P64(100, 200, 300, 4200)},
        {"erase stops at 0", 52, 65535, false, P(1, 2, 3, 200), P64(100, 200, 300, 1000), P64(100, 200, 300, 0)},
        {"erase skips sA 0", 52, 65535, false, P(1, 2, 3, 0), P64(100, 200, 300, 1000), P64(100, 200, 300, 1000)},
        {"erase outside by 255 - sA", 53, 65535, false, P(1, 2, 3, 155), P64(100, 200, 300, 51400), P64(100, 200, 300, 25700)},
        {"erase outside of empty clears alpha", 53, 65535, false, P(1, 2, 3, 0), P64(100, 200, 300, 65535), P64(100, 200, 300, 0)},
        {"erase outside skips sA 255", 53, 32896, false, P(1, 2, 3, 255), P64(100, 200, 300, 1000), P64(100, 200, 300, 1000)},
        {"max raises", 58, 65535, false, P(1, 2, 3, 200), P64(9, 9, 9, 1000), P64(256, 512, 768, 51399)},
        {"max keeps higher", 58, 65535, false, P(1, 2, 3, 200), P64(9, 9, 9, 60000), P64(9, 9, 9, 60000)},
    };
    for (const TCase64& c : cases) {
        TPaintContext64 ctx;
        ctx.m_op = c.op;
        ctx.m_opacity = static_cast<uint16_t>(c.opacity);
        ctx.m_gamma = c.gamma;
        EXPECT_EQ(Channels(PaintPixel32To64(ctx, &c.dst, &c.src)), Channels(c.expected)) << c.name;
    }
}

// Texture 2 x 1 holding 255 and 128.
struct TTexture {
    // The image is built at its size before the constructor body runs, so both pixels exist when
    // they are set.
    CImage8 image{2, 1};
    TTexture()
    {
        image.SetPixel(0, 0, TPixel8{255});
        image.SetPixel(1, 0, TPixel8{128});
    }
};

// Profile centred on (0, 0), integer radius 2: table[0] = 255 at the centre,
// table[2] = 128 at squared distance 1, nothing from squared distance 4 on.
struct TProfile {
    CDabFalloff dab;
    TProfile()
    {
        dab.m_centerCol = 0;
        dab.m_centerRow = 0;
        dab.m_radiusInt = 2;
        // The test paints pixels 0, 1 and 2 of row 0, at squared distances 0, 1 and 4. The last
        // equals this limit and therefore gets no coverage.
        dab.m_radiusSq = 4;
        // calloc clears all eight entries, so those not set below read as 0 and not as garbage.
        dab.m_table = static_cast<int32_t*>(std::calloc(8, sizeof(int32_t)));
        dab.m_table[0] = 255;
        dab.m_table[2] = 128;
        dab.m_table[6] = 64;
    }
};

std::vector<uint16_t> Alphas(const std::vector<TPixel64>& row)
{
    std::vector<uint16_t> a;
    for (const TPixel64& p : row)
        a.push_back(p.m_a);
    return a;
}

TEST(Span32To64, NormalModulatesTheCoverageByProfileAndTexture)
{
    const std::vector<TPixel32> src(3, P(1, 2, 3, 255));
    TProfile profile;
    TPaintContext64 ctx;
    ctx.m_op = PAINT_NORMAL;
    // The context is given the address of a local object, which has to stay alive through all the
    // paint calls that use it.
    ctx.m_profile = &profile.dab;

    // Outside the radius the coverage is 0, yet the colour is still written.
    std::vector<TPixel64> dst(3, P64(9, 9, 9, 0));
    PaintSpan32To64(ctx, src.data(), 0, dst.data(), 0, 3);
    // The profile value 128 ends as 32895, one below 128 * 257 = 32896; the expected numbers
    // include this rounding.
    EXPECT_EQ(Alphas(dst), (std::vector<uint16_t>{65535, 32895, 0}));
    EXPECT_EQ(Channels(dst[2]), Channels(P64(257, 514, 771, 0)));

    // Subtracting texture (kind 1) on pixel 1 (sample 128): texture first
    // gives 255 - 127 = 128, then the profile 64; profile first gives 128, then 1.
    TTexture texture;
    ctx.m_texture = &texture.image;
    ctx.m_textureMode = 1;
    dst.assign(3, P64(9, 9, 9, 0));
    PaintSpan32To64(ctx, src.data(), 0, dst.data(), 0, 3);
    EXPECT_EQ(Alphas(dst)[1], 16447);
    // The run above relied on the default, which applies the texture first. The two orders give
    // 16447 and 257 on the same pixel, so swapping them cannot go unnoticed.
    ctx.m_textureFirst = false;
    dst.assign(3, P64(9, 9, 9, 0));
    PaintSpan32To64(ctx, src.data(), 0, dst.data(), 0, 3);
    EXPECT_EQ(Alphas(dst)[1], 257);

    // The texture lookup follows the span and texture offsets.
    ctx.m_profile = nullptr;
    ctx.m_textureMode = 2;
    // The span now starts one column into the two-column texture: pixel 0 reads the sample 128 and
    // pixel 1 would read column 2, which wraps round to the sample 255. With the profile removed,
    // the texture alone sets the coverage.
    ctx.m_spanX = 1;
    dst.assign(2, P64(9, 9, 9, 0));
    PaintSpan32To64(ctx, src.data(), 0, dst.data(), 0, 2);
    EXPECT_EQ(Alphas(dst), (std::vector<uint16_t>{32895, 65535}));
}

TEST(Span32To64, MaxFoldsTheTextureIntoItsAlpha)
{
    // Without a texture, source alpha 200 gives 51399, as in the table of ops, and mode 3 expects
    // exactly that. With the sample 128, mode 2 halves it to 25699 at strength 255 and to 12849 at
    // strength 128. Modes 0 and 1 go the other way: a lower strength takes less off, so 25699
    // rises to 38292 and 18760 to 35208.
    struct {
        int32_t mode;
        int32_t strength;
        uint16_t alpha;
    } const cases[] = {
        {0, 255, 25699}, {0, 128, 38292}, {1, 255, 18760}, {1, 128, 35208}, {2, 255, 25699}, {2, 128, 12849}, {3, 255, 51399},
    };
    TTexture texture;
    for (const auto& c : cases) {
        TPaintContext64 ctx;
        ctx.m_op = PAINT_MAX;
        ctx.m_texture = &texture.image;
        ctx.m_textureX = 1; // sample 128
        ctx.m_textureMode = c.mode;
        ctx.m_textureStrength = c.strength;
        const TPixel32 src = P(1, 2, 3, 200);
        // Destination alpha 0 lets every source alpha in the table win the comparison, so the
        // result shows the folded alpha itself.
        const TPixel64 dst = P64(9, 9, 9, 0);
        EXPECT_EQ(Channels(PaintPixel32To64(ctx, &dst, &src))[3], c.alpha) << "mode " << c.mode << " strength " << c.strength;
    }
}

// ---- 32 -> 16, 32 -> 8, 32 -> 1 ----

TEST(Span32ToMask, SixteenBitDestinationsTakeDarknessTimesAlphaForEveryOp)
{
    // Red at alpha 128 gives 89 on the 8-bit scale, and 89 * 257 = 22873. Opaque white gives 0
    // because it has no darkness, the transparent pixel because it has no alpha. The old value
    // 1234 must vanish under every op tried, the erase op included.
    const std::vector<TPixel32> src = {P(0, 0, 255, 128), P(0, 0, 0, 0), P(255, 255, 255, 255)};
    for (int32_t op : {0, 28, 52}) {
        TPaintContext16 ctx;
        ctx.m_op = op;
        std::vector<TPixel16> dst(3, TPixel16{1234});
        PaintSpan32To16(ctx, src.data(), 0, dst.data(), 0, 3);
        EXPECT_EQ(V(dst[0]), 22873u) << op;
        EXPECT_EQ(V(dst[1]), 0u) << op;
        EXPECT_EQ(V(dst[2]), 0u) << op;
    }
}

TEST(Span32ToMask, EightBitDestinationsPaintInkByOp)
{
    // The red rows fit a darkness of 179. Storing gives 179 * 128 / 255 = 89, and subtracting at
    // alpha 200 takes off 140, so 200 becomes 60. The mix has weight 200 * 128 / 255 = 100 and
    // moves 50 towards 179, to 100. Op 67 passes the source alpha 77 through unchanged, although
    // the opacity is 10.
    struct {
        const char* name;
        int32_t op;
        uint32_t opacity;
        TPixel32 src;
        uint8_t dst;
        uint8_t expected;
    } const cases[] = {
        {"darkness x alpha", 0, 255, P(0, 0, 255, 128), 7, 89},
        {"transparent gives 0", 0, 255, P(0, 0, 255, 0), 7, 0},
        {"black opaque", 3, 255, P(0, 0, 0, 255), 7, 255},
        {"normal mix", 28, 128, P(0, 0, 255, 200), 50, 100},
        {"protect normal mix", 4, 128, P(0, 0, 255, 200), 50, 100},
        {"normal skips sA 0", 28, 255, P(0, 0, 0, 0), 50, 50},
        {"subtract", 7, 255, P(0, 0, 255, 200), 200, 60},
        {"subtract to 0", 7, 255, P(0, 0, 0, 255), 200, 0},
        {"alpha to mask", 67, 10, P(1, 2, 3, 77), 200, 77},
    };
    for (const auto& c : cases) {
        TPaintContext8 ctx;
        ctx.m_op = c.op;
        ctx.m_opacity = static_cast<uint8_t>(c.opacity);
        const TPixel8 dst{c.dst};
        EXPECT_EQ(V(PaintPixel32To8(ctx, &dst, &c.src)), c.expected) << c.name;
    }
}

TEST(Span32ToMask, ColourMatchMaskMarksPixelsOutsideTheTolerance)
{
    // The result is 0 for a match and 255 otherwise. At tolerance 5 the channel differences may
    // add up to three times the tolerance, 15, and the alphas may differ by 5. Tolerance 1 does
    // not follow this sum: a single step in one channel already counts as outside.
    struct {
        int32_t tolerance;
        TPixel32 ref;
        TPixel32 src;
        uint8_t expected;
    } const cases[] = {
        {1, TPixel32{0xFF808080}, TPixel32{0xFF808080}, 0},
        {1, TPixel32{0xFF808080}, TPixel32{0xFF808081}, 255},
        {0, TPixel32{0xFF808080}, TPixel32{0xFF818080}, 255},
        {5, TPixel32{0xFF808080}, TPixel32{0xFF808C80}, 0},   // 12 <= 15
        {5, TPixel32{0xFF808080}, TPixel32{0xFF808F81}, 255}, // 16 > 15
        {5, TPixel32{0xFF808080}, TPixel32{0xF9808080}, 255}, // alpha 6 apart
        {5, TPixel32{0xFF808080}, TPixel32{0xFA808080}, 0},   // alpha 5 apart, colours alike on white
        {2, TPixel32{0x80FF0000}, TPixel32{0x80FE0000}, 0},   // composited on white they differ by 1
    };
    for (const auto& c : cases) {
        TPaintContext8 ctx;
        ctx.m_op = PAINT_COLOR_MATCH_MASK;
        ctx.m_tolerance = c.tolerance;
        ctx.m_refColor = c.ref;
        // The value 77 is neither of the two possible results, so a destination left unwritten
        // would fail.
        const TPixel8 dst{77};
        EXPECT_EQ(V(PaintPixel32To8(ctx, &dst, &c.src)), c.expected)
            << std::hex << c.ref.m_v << " " << c.src.m_v << " t " << std::dec << c.tolerance;
    }
}

TEST(Span32ToMask, OneBitDestinationsThresholdByAlphaAndBrightness)
{
    // Pixels 0..3 land on bits 6, 7 of byte 0 and bits 0, 1 of byte 1.
    const std::vector<TPixel32> src = {P(0, 0, 0, 128), P(128, 128, 128, 255), P(200, 200, 200, 127), P(127, 128, 128, 200)};
    TPaintContext1 ctx;
    // Bit 0 is the lowest bit of a byte. Pixel 0 sets 0x40 and pixel 1 clears 0x80, which turns
    // 0x80 into 0x40. The pixels sit on both sides of the limits: alpha 128 paints and 127 does
    // not, a channel sum of 383 counts as dark and 384 as light. The third byte guards the end.
    uint8_t row[3] = {0x80, 0x03, 0xFF};
    PaintSpan32To1(ctx, src.data(), 0, row, 6, 4);
    EXPECT_EQ(row[0], 0x40); // dark set, light (sum 384) cleared
    EXPECT_EQ(row[1], 0x03); // translucent left, dark (sum 383) set
    EXPECT_EQ(row[2], 0xFF);

    // Under this op dark pixels clear their bit and light ones do nothing, where copy would clear
    // the bit for light pixels. All four bits start set so that each clearing shows.
    ctx.m_op = PAINT_PROTECT_SUB;
    uint8_t erase[2] = {0xC0, 0x03};
    PaintSpan32To1(ctx, src.data(), 0, erase, 6, 4);
    EXPECT_EQ(erase[0], 0x80); // dark pixel 0 cleared, light pixel 1 left
    EXPECT_EQ(erase[1], 0x01); // translucent left, dark pixel 3 cleared

    // One byte at bit 0; the source byte itself stays.
    ctx.m_op = PAINT_COPY;
    const uint8_t byte = 0xF0;
    EXPECT_EQ(PaintPixel32To1(ctx, &byte, &src[0]), 0xF1);
    EXPECT_EQ(byte, 0xF0);
}

// ---- fills ----

TEST(Fill32, PaintsTheColourByOp)
{
    // The three pixels are transparent, translucent and opaque, one for each way a fill can treat
    // its destination.
    const std::vector<TPixel32> row = {P(9, 9, 9, 0), P(200, 100, 50, 128), P(200, 100, 50, 255)};
    // Opacity and colour alpha combine: an opaque colour at opacity 128 gives the same row as
    // alpha 128 at full opacity. Unlike the span painter of op 4, the fill also recolours a
    // transparent pixel: 9 moves towards 100 at weight 128 and becomes 54, with alpha still 0.
    // Stores ignore the opacity, as the rows with opacity 7 show.
    struct {
        const char* name;
        int32_t op;
        uint32_t opacity;
        TPixel32 colour;
        std::vector<TPixel32> expected;
    } const cases[] = {
        {"store", 0, 7, P(1, 2, 3, 4), {P(1, 2, 3, 4), P(1, 2, 3, 4), P(1, 2, 3, 4)}},
        {"unlisted id stores", 30, 7, P(1, 2, 3, 4), {P(1, 2, 3, 4), P(1, 2, 3, 4), P(1, 2, 3, 4)}},
        {"normal opaque stores", 28, 255, P(1, 2, 3, 255), {P(1, 2, 3, 255), P(1, 2, 3, 255), P(1, 2, 3, 255)}},
        {"normal", 28, 255, P(100, 150, 200, 128),
         {P(100, 150, 200, 128), P(133, 133, 150, 191), P(149, 125, 125, 255)}},
        {"normal at half", 28, 128, P(100, 150, 200, 255),
         {P(100, 150, 200, 128), P(133, 133, 150, 191), P(149, 125, 125, 255)}},
        {"normal at 0 keeps pixels, transparent ones take the colour", 28, 0, P(100, 150, 200, 128),
         {P(100, 150, 200, 0), P(200, 100, 50, 128), P(200, 100, 50, 255)}},
        {"protect normal keeps alpha 0", 4, 255, P(100, 150, 200, 128),
         {P(54, 79, 104, 0), P(149, 125, 125, 128), P(149, 125, 125, 255)}},
        {"mul", 32, 255, P(128, 128, 128, 255), {P(128, 128, 128, 255), P(113, 88, 76, 255), P(100, 50, 25, 255)}},
        {"mul at half", 32, 128, P(128, 128, 128, 255), {P(128, 128, 128, 128), P(150, 101, 77, 191), P(149, 74, 37, 255)}},
        {"add", 29, 255, P(100, 100, 100, 128), {P(100, 100, 100, 128), P(168, 118, 89, 191), P(227, 150, 100, 255)}},
        {"sub", 31, 255, P(100, 100, 100, 255), {P(100, 100, 100, 255), P(100, 49, 49, 255), P(100, 0, 0, 255)}},
    };
    for (const auto& c : cases) {
        TPaintContext32 ctx;
        ctx.m_op = c.op;
        ctx.m_opacity = static_cast<uint8_t>(c.opacity);
        ctx.m_color = c.colour;
        std::vector<TPixel32> dst = row;
        // A guard pixel goes in front, so the fill starts at index 1 and a write before the run
        // would show. It is taken out again below to line the row up with the expected one.
        dst.insert(dst.begin(), P(5, 5, 5, 5));
        FillSpan32(ctx, dst.data(), 1, 3);
        EXPECT_EQ(V(dst[0]), V(P(5, 5, 5, 5))) << c.name;
        dst.erase(dst.begin());
        EXPECT_EQ(Values(dst), Values(c.expected)) << c.name;
    }
    TPaintContext32 ctx;
    // A null row must be ignored even though the count is positive.
    FillSpan32(ctx, nullptr, 0, 4);
}

// A normal fill at opacity 0 gives what the image's pixel blend gives, over
// rows long enough for the vector groups and their tail.
TEST(Fill32, NormalAtZeroOpacityMatchesThePixelBlend)
{
    std::mt19937 random(7);
    CImage32 expected(37, 1);
    std::vector<TPixel32> row(37);
    for (int32_t x = 0; x < 37; ++x) {
        const uint32_t alpha = x % 3 == 0 ? 0 : x % 3 == 1 ? 255 : random() % 256;
        // The row takes the pixel before the image blends its own copy, so both sides start from
        // the same value. 37 pixels leave one over after groups of four.
        row[static_cast<size_t>(x)] = TPixel32{static_cast<uint32_t>(alpha << 24 | (random() & 0xFFFFFF))};
        expected.SetPixel(x, 0, row[static_cast<size_t>(x)]);
        expected.BlendPixel(x, 0, P(10, 20, 30, 200), 0);
    }
    TPaintContext32 ctx;
    ctx.m_op = 28;
    ctx.m_opacity = 0;
    ctx.m_color = P(10, 20, 30, 200);
    FillSpan32(ctx, row.data(), 0, 37);
    for (int32_t x = 0; x < 37; ++x)
        EXPECT_EQ(V(row[static_cast<size_t>(x)]), V(expected.GetPixel(x, 0))) << x;
}

// Black at weight w over opaque white leaves 255 - w in each channel.
std::vector<uint32_t> FillAA(double x0, double x1, uint32_t opacity = 255, int32_t width = 5)
{
    // The op and the colour are left at their defaults. The weights can be read off only because
    // the default colour is opaque black.
    TPaintContext32 ctx;
    ctx.m_opacity = static_cast<uint8_t>(opacity);
    // One pixel more than the given width is allocated, so a write past the row shows up as a
    // weight in the last place. The lower bound of 1 keeps pixels to inspect even for width 0.
    std::vector<TPixel32> row(static_cast<size_t>(std::max(width, 1)) + 1, P(255, 255, 255, 255));
    FillSpanAA32(ctx, row.data(), width, x0, x1);
    std::vector<uint32_t> weights;
    for (const TPixel32& p : row)
        weights.push_back(255 - (p.m_v & 0xFF));
    return weights;
}

TEST(Fill32, AntiAliasedSpanWeighsItsEnds)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A pixel half covered weighs 127 at the right end of a span but 128 at the left end, so two
    // spans meeting at a half add up to 255. Opacity scales the weight afterwards: 127 * 128 / 255
    // gives 63. Ends may come in either order, far ends are clipped to the row, and a NaN at
    // either end paints nothing.
    struct {
        double x0, x1;
        uint32_t opacity;
        int32_t width;
        std::vector<uint32_t> weights; // per pixel, plus one beyond the row
    } const cases[] = {
        {2.25, 2.75, 255, 5, {0, 0, 127, 0, 0, 0}},
        {2.75, 2.25, 255, 5, {0, 0, 127, 0, 0, 0}},
        {2.25, 2.75, 128, 5, {0, 0, 63, 0, 0, 0}},
        {-3, 1.5, 255, 5, {255, 127, 0, 0, 0, 0}},
        {-3, 1.5, 128, 5, {128, 63, 0, 0, 0, 0}},
        {-0.5, 0.5, 255, 5, {127, 0, 0, 0, 0, 0}},
        {1.5, 3.25, 255, 5, {0, 128, 255, 63, 0, 0}},
        {3.5, 10, 255, 5, {0, 0, 0, 128, 255, 0}},
        {3.5, 1e300, 255, 5, {0, 0, 0, 128, 255, 0}},
        {-1e300, 1e300, 255, 5, {255, 255, 255, 255, 255, 0}},
        {-2, -0.5, 255, 5, {0, 0, 0, 0, 0, 0}},
        {5, 6, 255, 5, {0, 0, 0, 0, 0, 0}},
        {nan, 2, 255, 5, {0, 0, 0, 0, 0, 0}},
        {1, nan, 255, 5, {0, 0, 0, 0, 0, 0}},
        {-3, 1.5, 255, 0, {0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FillAA(c.x0, c.x1, c.opacity, c.width), c.weights) << c.x0 << " .. " << c.x1 << " width " << c.width;
}

TEST(Fill32, AntiAliasedSpanComposesOverTranslucentPixels)
{
    TPaintContext32 ctx;
    ctx.m_color = P(100, 150, 200, 128);
    std::vector<TPixel32> row = {P(200, 100, 50, 128), P(200, 100, 50, 0)};
    // Ending just short of 2 sends the last pixel through the partial path. Its weight is 254, and
    // 128 * 254 / 255 gives alpha 127 over the transparent pixel, which takes the colour unmixed.
    FillSpanAA32(ctx, row.data(), 2, 0, 1.999);
    EXPECT_EQ(Values(row), Values({P(133, 133, 150, 191), P(100, 150, 200, 127)}));
}

// ---- scaled span ----

TEST(SpanScaled32, StepsThroughTheSourceInSixteenSixteen)
{
    const std::vector<TPixel32> src = {P(1, 1, 1, 255), P(2, 2, 2, 255), P(3, 3, 3, 0), P(4, 4, 4, 128)};
    TPaintContext32 ctx;
    std::vector<TPixel32> dst(5, P(200, 100, 50, 0));
    // The position is cut down to a whole pixel, not rounded: 0.5, 1.75 and 3.0 read source pixels
    // 0, 1 and 3. The two outer destination pixels must stay.
    PaintSpanScaled32To32(ctx, src.data(), dst.data(), 1, 3, 0x8000, 0x14000); // 0.5, 1.75, 3.0
    EXPECT_EQ(Values(dst), Values({P(200, 100, 50, 0), src[0], src[1], src[3], P(200, 100, 50, 0)}));

    // Rows wider than 32767 pixels: positions beyond 2^31 in 16.16.
    std::vector<TPixel32> wide(40000);
    for (size_t i = 0; i < wide.size(); ++i)
        wide[i].m_v = static_cast<uint32_t>(i);
    // 39990 shifted left by 16 is 2620784640, which does not fit a signed 32-bit integer, so the
    // start is widened to 64 bits before the shift. The last two pixels of the row still hold what
    // the call above left there.
    PaintSpanScaled32To32(ctx, wide.data(), dst.data(), 0, 3, int64_t(39990) << 16, int64_t(3) << 16);
    EXPECT_EQ(Values(dst), (std::vector<uint32_t>{39990, 39993, 39996, src[3].m_v, P(200, 100, 50, 0).m_v}));
}

TEST(SpanScaled32, PaintsOnlyCopyProtectNormalAndNormal)
{
    const TPixel32 src = P(100, 150, 200, 200);
    // Scaled spans differ from plain ones in details. Op 4 recolours a transparent pixel, 200
    // becoming 121, where the plain span leaves it alone. Normal over a transparent pixel turns
    // alpha 200 at opacity 200 into 157, where dividing by 255 would give 156. An op outside copy,
    // protect normal and normal leaves the pixel as it is and does not fall back to copying.
    struct {
        const char* name;
        int32_t op;
        uint32_t opacity;
        TPixel32 dst;
        TPixel32 expected;
    } const cases[] = {
        {"protect normal over transparent changes the colour", 4, 255, P(200, 100, 50, 0), P(121, 139, 167, 0)},
        {"protect normal", 4, 128, P(200, 100, 50, 255), P(160, 119, 108, 255)},
        {"normal over transparent scales by Scale256", 28, 200, P(9, 9, 9, 0), P(100, 150, 200, 157)},
        {"normal over opaque", 28, 128, P(200, 100, 50, 255), P(160, 119, 108, 255)},
        {"normal over translucent", 28, 255, P(200, 100, 50, 128), P(112, 143, 181, 227)},
        {"erase paints nothing", 52, 255, P(200, 100, 50, 128), P(200, 100, 50, 128)},
        {"subtract paints nothing", 7, 255, P(200, 100, 50, 128), P(200, 100, 50, 128)},
    };
    for (const auto& c : cases) {
        TPaintContext32 ctx;
        ctx.m_op = c.op;
        ctx.m_opacity = static_cast<uint8_t>(c.opacity);
        TPixel32 dst = c.dst;
        // With one pixel, start 0 and step 0 the call reads just the single source pixel, so the
        // scaling plays no part in these results.
        PaintSpanScaled32To32(ctx, &src, &dst, 0, 1, 0, 0);
        EXPECT_EQ(V(dst), V(c.expected)) << c.name;
    }
    TPaintContext32 ctx;
    TPixel32 dst = P(1, 2, 3, 4);
    // A null source must leave the destination as it is, even with a count of 1.
    PaintSpanScaled32To32(ctx, nullptr, &dst, 0, 1, 0, 0);
    EXPECT_EQ(V(dst), V(P(1, 2, 3, 4)));
}

} // namespace
} // namespace vask
