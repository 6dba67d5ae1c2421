
/*
 * Checks how 64-bit source pixels are painted onto 64-, 32-, 16- and 8-bit destinations, and how
 * 64-bit rows are filled with a colour. The lookups are tested first, by comparing the function
 * pointers that ids lead to. Tables of fixed results then pin the arithmetic, while the blend-mode
 * ops are compared with a direct call of the kernel they should reach. Contexts are built afresh
 * from op, opacity and gamma flag, so no state passes from one test to the next. Expected numbers
 * depend on truncating division, so a change of rounding in a painter shows up here as a
 * difference of one.
 */
#include "_manga/pixel/blend.h"
#include "_manga/pixel/gamma.h"
#include "_manga/pixel/paint_context.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <vector>

namespace vask {
namespace {

// An array compares and prints as a whole in gtest, so one EXPECT_EQ covers a pixel and a failure
// shows all four channels.
typedef std::array<uint32_t, 4> TChannels; // B, G, R, A

TPixel64 P64(uint32_t b, uint32_t g, uint32_t r, uint32_t a)
{
    // The casts keep the low 16 bits, so an argument above 0xFFFF would wrap silently instead of
    // failing.
    return TPixel64{uint16_t(b), uint16_t(g), uint16_t(r), uint16_t(a)};
}

TChannels Ch(TPixel64 p) { return TChannels{p.m_b, p.m_g, p.m_r, p.m_a}; }

uint64_t Pack(TPixel64 p)
{
    // The widening has to come before the shifts: a 16-bit channel promotes to int, and shifting
    // that by 32 or 48 is undefined. Blue ends up in the lowest 16 bits and alpha in the highest,
    // the layout in which the blend kernels are called below.
    return uint64_t(p.m_b) | uint64_t(p.m_g) << 16 | uint64_t(p.m_r) << 32 | uint64_t(p.m_a) << 48;
}

TPixel64 Unpack(uint64_t v) { return P64(v & 0xFFFF, (v >> 16) & 0xFFFF, (v >> 32) & 0xFFFF, v >> 48); }

// Opacity is given on the scale of the destination: up to 0xFFFF for the 64- and 16-bit contexts,
// up to 255 for the 32- and 8-bit ones. The cast to the channel type would hide a value from the
// wrong scale. Fields not set here keep the defaults of the context.
template <class TCtx>
TCtx MakeContext(int32_t op, uint32_t opacity, bool gamma = false)
{
    TCtx ctx;
    ctx.m_op = op;
    ctx.m_opacity = static_cast<typename TCtx::TChannel>(opacity);
    ctx.m_gamma = gamma;
    return ctx;
}

// ---- which painter each id reaches ----

// Ids -1..71: every id outside the groups reaches the default (op 0's)
// painter; the ids of one group share a painter; groups differ from each
// other and from the default.
template <class TFunc>
void ExpectPainterGroups(const char* pair, const std::function<TFunc(int32_t)>& lookup,
    const std::vector<std::vector<int32_t>>& groups)
{
    // Id 0 serves as the reference for the default painter, so it must not be listed in a group.
    const TFunc fallback = lookup(0);
    // A failed ASSERT returns from this helper alone; the calling test goes on with its next pair.
    ASSERT_NE(fallback, nullptr) << pair;
    std::map<int32_t, size_t> groupOf;
    for (size_t g = 0; g < groups.size(); ++g)
        for (int32_t id : groups[g])
            groupOf[id] = g;
    // Holding the fallback from the start makes a group that merely falls through to the default
    // fail the insert below, just like two groups sharing one painter.
    std::set<TFunc> seen{fallback};
    std::vector<TFunc> groupPainter(groups.size(), nullptr);
    for (int32_t id = -1; id <= 71; ++id) {
        const TFunc painter = lookup(id);
        const auto it = groupOf.find(id);
        if (it == groupOf.end()) {
            EXPECT_EQ(painter, fallback) << pair << " id " << id;
            continue;
        }
        // The reference lets the first id met of a group record the painter for the later ones.
        // With {27, 51}, id 27 stores its pointer and id 51 is compared with it.
        TFunc& shared = groupPainter[it->second];
        if (shared == nullptr) {
            shared = painter;
            EXPECT_TRUE(seen.insert(painter).second) << pair << " id " << id << " reuses another painter";
        } else {
            EXPECT_EQ(painter, shared) << pair << " id " << id;
        }
    }
}

// Builds one group per id, which states that no two ids of the range share a painter.
std::vector<std::vector<int32_t>> Singles(int32_t first, int32_t last)
{
    std::vector<std::vector<int32_t>> out;
    for (int32_t id = first; id <= last; ++id)
        out.push_back({id});
    return out;
}

// The first list is taken by value, so appending to it leaves the caller's list as it was.
std::vector<std::vector<int32_t>> Concat(std::vector<std::vector<int32_t>> a, const std::vector<std::vector<int32_t>>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Turns a getter that reads a context into a plain function of the id. All other context fields
// stay at their defaults, so the tables describe the lookup for a default context. The getter
// pointer is captured by value and the result can outlive this call.
template <class TCtx, class TFunc>
std::function<TFunc(int32_t)> LookupBy(TFunc (*get)(const TCtx&))
{
    return [get](int32_t op) {
        TCtx ctx;
        ctx.m_op = op;
        return get(ctx);
    };
}

TEST(Span64Lookup, EveryIdReachesItsPainter)
{
    // Ids 27 and 51 share a painter here, while the 32-bit table below keeps them apart: there 51
    // belongs to the single ids and 27 has a group of its own.
    ExpectPainterGroups<TSpanFunc64To64>("64->64", LookupBy(GetSpanFunc64To64),
        Concat(Concat(Singles(5, 26), Singles(29, 50)), {{2}, {4}, {27, 51}, {28}, {52}, {53}, {54}, {55}, {56}}));
    ExpectPainterGroups<TSpanFunc64To32>("64->32", LookupBy(GetSpanFunc64To32),
        Concat(Concat(Singles(5, 26), Singles(29, 51)), {{4}, {27}, {28}, {52}, {53}, {54}, {55}}));
    ExpectPainterGroups<TSpanFunc64To16>("64->16", LookupBy(GetSpanFunc64To16), {{28}});
    // Id 28 has no group for 8-bit destinations, so it stores like id 0, and blending is reached
    // through id 4.
    ExpectPainterGroups<TSpanFunc64To8>("64->8", LookupBy(GetSpanFunc64To8), {{4}, {7}, {59}});
    ExpectPainterGroups<TFillFunc64>("fill 64", LookupBy(GetFillFunc64), {{4}, {28}});
}

// Every id of every pair paints only the count pixels it is given.
TEST(Span64Lookup, PaintersStayInsideTheirSpan)
{
    // The sources mix partial, full and tiny alpha. The third one lies past the count of 2, so a
    // painter that runs on would have something to write.
    const TPixel64 src[3] = {P64(1, 2, 3, 0x8000), P64(0xFFFF, 0, 0x1234, 0xFFFF), P64(9, 9, 9, 9)};
    for (int32_t op = -1; op <= 71; ++op) {
        // Destinations are rebuilt for each op, so no painter sees the output of the one before.
        // The last element is the guard: its value must survive a span of two pixels.
        TPixel64 d64[3] = {P64(5, 6, 7, 0x4000), P64(5, 6, 7, 0xFFFF), P64(11, 12, 13, 14)};
        PaintSpan64To64(MakeContext<TPaintContext64>(op, 0x9000), src, 0, d64, 0, 2);
        EXPECT_EQ(Ch(d64[2]), (TChannels{11, 12, 13, 14})) << "64->64 op " << op;
        TPixel32 d32[3] = {TPixel32{0x40102030}, TPixel32{0xFF102030}, TPixel32{0x12345678}};
        PaintSpan64To32(MakeContext<TPaintContext32>(op, 200), src, 0, d32, 0, 2);
        EXPECT_EQ(d32[2].m_v, 0x12345678u) << "64->32 op " << op;
        TPixel16 d16[3] = {TPixel16{100}, TPixel16{200}, TPixel16{300}};
        PaintSpan64To16(MakeContext<TPaintContext16>(op, 0x9000), src, 0, d16, 0, 2);
        EXPECT_EQ(d16[2].m_v, 300) << "64->16 op " << op;
        TPixel8 d8[3] = {TPixel8{10}, TPixel8{20}, TPixel8{30}};
        PaintSpan64To8(MakeContext<TPaintContext8>(op, 200), src, 0, d8, 0, 2);
        EXPECT_EQ(d8[2].m_v, 30) << "64->8 op " << op;
        TPixel64 fill[3] = {P64(1, 1, 1, 1), P64(1, 1, 1, 1), P64(2, 2, 2, 2)};
        FillSpan64(MakeContext<TPaintContext64>(op, 0x9000), fill, 0, 2);
        EXPECT_EQ(Ch(fill[2]), (TChannels{2, 2, 2, 2})) << "fill op " << op;
    }
}

// ---- 64 -> 64 ----

struct TCase64 {
    const char* name;
    int32_t op;
    uint32_t opacity;
    TPixel64 dst;
    TPixel64 src;
    TChannels expected;
};

// Paints single pixels through the one-shot function, which takes the destination by const pointer
// and returns the result, so the table entries can be used directly as input.
void ExpectCases64(std::initializer_list<TCase64> cases, bool gamma = false)
{
    for (const TCase64& c : cases) {
        const TPixel64 out = PaintPixel64To64(MakeContext<TPaintContext64>(c.op, c.opacity, gamma), &c.dst, &c.src);
        EXPECT_EQ(Ch(out), c.expected) << c.name << " op " << c.op;
    }
}

// Results truncate. In "protect half" the weight is 32768, so green is 4096 * 32767 / 65535 =
// 2047.97, stored as 2047. In "normal onto translucent" the destination keeps 16384 * 32767 /
// 65535 = 8191 of its alpha, the sum is 40959, and blue becomes 32768 * 65535 / 40959 = 52429.
TEST(Span64To64, FixedResults)
{
    const TPixel64 s = P64(0xFFFF, 0, 0x2000, 0x8000);
    const TPixel64 opaqueSrc = P64(0x1234, 0x5678, 0x9ABC, 0xFFFF);
    const TPixel64 translucent = P64(0, 0x1000, 0x2000, 0x4000);
    const TPixel64 opaque = P64(0, 0x1000, 0x2000, 0xFFFF);
    // Op 56 treats alpha and colour differently. In "replace" alpha goes halfway from 16384 to
    // 32768, giving 24576, but colour is mixed as by source-over at weight 16384: the destination
    // counts for 16384 * 3/4 = 12288, so blue is 65535 * 4/7 = 37448. The scaled erases truncate
    // the amount taken off, not the rest: 49152 - 18432 = 30720.
    ExpectCases64({
        {"copy", 0, 0x8000, opaque, s, {0xFFFF, 0, 0x2000, 0x8000}},
        {"copy by default", 60, 0x8000, opaque, s, {0xFFFF, 0, 0x2000, 0x8000}},
        {"or", 2, 0x8000, P64(0x0F00, 0x00F0, 0x000F, 0x1000), P64(0x00F0, 0x0F00, 0xF000, 0x0001),
            {0x0FF0, 0x0FF0, 0xF00F, 0x1001}},
        {"protect inverse", 27, 0xFFFF, translucent, opaqueSrc, {0, 0x1000, 0x2000, 0x4000}},
        {"inverse", 51, 0xFFFF, translucent, opaqueSrc, {0, 0x1000, 0x2000, 0x4000}},
        // normal keeping alpha
        {"protect full", 4, 0xFFFF, translucent, opaqueSrc, {0x1234, 0x5678, 0x9ABC, 0x4000}},
        {"protect half", 4, 0xFFFF, translucent, s, {32768, 2047, 8192, 0x4000}},
        {"protect clear dst", 4, 0xFFFF, P64(1, 2, 3, 0), opaqueSrc, {1, 2, 3, 0}},
        {"protect clear src", 4, 0xFFFF, translucent, P64(9, 9, 9, 0), {0, 0x1000, 0x2000, 0x4000}},
        // normal compositing
        {"normal opaque", 28, 0xFFFF, translucent, opaqueSrc, {0x1234, 0x5678, 0x9ABC, 0xFFFF}},
        {"normal onto clear", 28, 32768, P64(1, 2, 3, 0), opaqueSrc, {0x1234, 0x5678, 0x9ABC, 32768}},
        {"normal onto clear full", 28, 0xFFFF, P64(1, 2, 3, 0), s, {0xFFFF, 0, 0x2000, 0x8000}},
        {"normal onto opaque", 28, 0xFFFF, opaque, s, {32768, 2047, 8192, 0xFFFF}},
        {"normal onto translucent", 28, 0xFFFF, translucent, s, {52429, 819, 8192, 40959}},
        {"normal clear src", 28, 0xFFFF, translucent, P64(9, 9, 9, 0), {0, 0x1000, 0x2000, 0x4000}},
        // erase: the source alpha at the opacity off the alpha
        {"erase full", 52, 0xFFFF, translucent, opaqueSrc, {0, 0x1000, 0x2000, 0}},
        {"erase half", 52, 0xFFFF, P64(1, 2, 3, 0xC000), s, {1, 2, 3, 0x4000}},
        {"erase opacity", 52, 0x8000, P64(1, 2, 3, 0xC000), s, {1, 2, 3, 0x8000}},
        {"erase more than alpha", 52, 0xFFFF, translucent, s, {0, 0x1000, 0x2000, 0}},
        {"erase outside", 53, 0xFFFF, P64(1, 2, 3, 0xC000), s, {1, 2, 3, 0x4001}},
        {"erase outside clear src", 53, 0xFFFF, translucent, P64(0, 0, 0, 0), {0, 0x1000, 0x2000, 0}},
        {"erase outside opaque src", 53, 0xFFFF, translucent, opaqueSrc, {0, 0x1000, 0x2000, 0x4000}},
        // erase by amount
        {"erase scale full", 54, 0xFFFF, P64(1, 2, 3, 0xC000), opaqueSrc, {1, 2, 3, 0}},
        {"erase scale half", 54, 0xFFFF, P64(1, 2, 3, 0xFFFF), s, {1, 2, 3, 32767}},
        {"erase scale opacity", 54, 0x8000, P64(1, 2, 3, 0xC000), P64(0, 0, 0, 0xC000), {1, 2, 3, 30720}},
        {"erase scale clear src", 54, 0xFFFF, P64(1, 2, 3, 0xC000), P64(0, 0, 0, 0), {1, 2, 3, 0xC000}},
        // erase by the amount the source lacks
        {"erase outside clear src", 55, 0xFFFF, P64(1, 2, 3, 0xC000), P64(0, 0, 0, 0), {1, 2, 3, 0}},
        {"erase outside opaque src", 55, 0xFFFF, P64(1, 2, 3, 0xC000), opaqueSrc, {1, 2, 3, 0xC000}},
        {"erase outside half", 55, 0xFFFF, P64(1, 2, 3, 0xFFFF), s, {1, 2, 3, 32768}},
        // opacity-weighted replace
        {"replace onto clear", 56, 0x8000, P64(1, 2, 3, 0), s, {0xFFFF, 0, 0x2000, 0x4000}},
        {"replace", 56, 0x8000, translucent, s, {37448, 1755, 8192, 24576}},
        {"replace by clear src", 56, 0x8000, P64(100, 200, 300, 0xFFFF), P64(0, 0, 0, 0), {100, 200, 300, 32767}},
    });
}

// The mode ops reach the kernel of their own mode: keep-alpha kernels for ops
// 5..26 and for opaque destinations under 29..50, source-over kernels for the
// other destinations; a transparent destination takes the source pixel.
TEST(Span64To64, ModeOpsUseTheirKernels)
{
    const TPixel64 src = P64(0x3000, 0xC000, 0x7000, 0xA000);
    // One opaque and one translucent destination with the same colour, so that ops 29..50 have to
    // choose between the two kinds of kernel.
    const TPixel64 dsts[] = {P64(0x8000, 0x2000, 0xF000, 0xFFFF), P64(0x8000, 0x2000, 0xF000, 0x6000)};
    const uint32_t o = 0xC000;
    for (int32_t k = 1; k <= 22; ++k) {
        // The first four steps do not follow the numbering of the modes and are mapped by hand;
        // from the fifth on the mode is k + 2. So k = 5 means ops 9 and 33 with mode 7.
        const int32_t mode = k == 4 ? BLEND_MUL : k == 1 ? BLEND_ADD : k == 2 ? BLEND_ADD2 : k == 3 ? BLEND_SUB : k + 2;
        for (const TPixel64& d : dsts) {
            // Kernels change their first argument in place, so each comparison starts from a fresh
            // packed copy of the destination.
            uint64_t keep = Pack(d);
            GetBlendFunc64(mode, true)(keep, Pack(src), o);
            EXPECT_EQ(Ch(PaintPixel64To64(MakeContext<TPaintContext64>(4 + k, o), &d, &src)), Ch(Unpack(keep)))
                << "op " << 4 + k;
            uint64_t mixed = Pack(d);
            // The flag picks the keep-alpha kernel, and for this group of ops it depends on the
            // pixel: true at alpha 0xFFFF, false at 0x6000.
            GetBlendFunc64(mode, d.m_a == 0xFFFF)(mixed, Pack(src), o);
            EXPECT_EQ(Ch(PaintPixel64To64(MakeContext<TPaintContext64>(28 + k, o), &d, &src)), Ch(Unpack(mixed)))
                << "op " << 28 + k;
        }
        // With no destination alpha there is nothing to blend with, so the mode plays no part: the
        // source colour is stored and its alpha is scaled by the opacity, 0xA000 * 0xC000 / 0xFFFF
        // = 0x7800.
        const TPixel64 clear = P64(1, 2, 3, 0);
        EXPECT_EQ(Ch(PaintPixel64To64(MakeContext<TPaintContext64>(28 + k, o), &clear, &src)),
            (TChannels{0x3000, 0xC000, 0x7000, 0x7800})) << "op " << 28 + k;
        // White with zero alpha would alter the colour if a painter used it without looking at
        // alpha first. Both op groups must leave the destination as it is.
        const TPixel64 empty = P64(0xFFFF, 0xFFFF, 0xFFFF, 0);
        for (int32_t op : {4 + k, 28 + k})
            EXPECT_EQ(Ch(PaintPixel64To64(MakeContext<TPaintContext64>(op, o), &dsts[1], &empty)), Ch(dsts[1]))
                << "op " << op << " with a transparent source";
    }
}

// Linear-light mixing: a channel the mix leaves at its own linear value keeps
// its stored value (the table round trip would turn small values into 0).
TEST(Span64To64, GammaForm)
{
    const TPixel64 s = P64(0xFFFF, 7, 0, 0x8000);
    // "normal at weight 0" has an alpha of 100 at opacity 1, which truncates to a weight of 0, so
    // even the odd small channels must come back exactly. The op 56 entry repeats the numbers of
    // the table without gamma, which shows that the flag does not affect it.
    ExpectCases64({
        {"protect", 4, 0xFFFF, P64(0, 7, 7, 0x4000), s, {44590, 7, 7, 0x4000}},
        {"normal onto opaque", 28, 0xFFFF, P64(0, 7, 7, 0xFFFF), s, {44590, 7, 7, 0xFFFF}},
        {"normal at weight 0", 28, 1, P64(5, 7, 9, 0xFFFF), P64(0xFFFF, 0xFFFF, 0xFFFF, 100), {5, 7, 9, 0xFFFF}},
        {"mul keeps small channels", 8, 0xFFFF, P64(7, 7, 11, 0xFFFF), P64(0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF),
            {7, 7, 11, 0xFFFF}},
        {"replace has no gamma form", 56, 0x8000, P64(0, 0x1000, 0x2000, 0x4000), P64(0xFFFF, 0, 0x2000, 0x8000),
            {37448, 1755, 8192, 24576}},
    }, true);
    // Translucent destination: each mixed channel is inverse[(sa fwd[S] + u fwd[d]) / v].
    const CGammaTable& t = GetGammaTable();
    const TPixel64 d = P64(0x8000, 0x1000, 0x2000, 0x4000);
    const TPixel64 out = PaintPixel64To64(MakeContext<TPaintContext64>(28, 0xFFFF, true), &d, &s);
    // These weights are the plain source-over ones: u is 0x4000 * 32767 / 65535 truncated, and v =
    // sa + u is also the resulting alpha. Gamma changes how colours are averaged, not how alpha is
    // built.
    const uint64_t sa = 32768, u = 8191, v = 40959;
    EXPECT_EQ(out.m_b, t.GetInverse16()[(sa * 65535 + u * t.GetForward16()[0x8000]) / v]);
    EXPECT_EQ(out.m_a, v);
}

// ---- 64 -> 32 ----

struct TCase32 {
    const char* name;
    int32_t op;
    uint32_t opacity;
    uint32_t dst;
    TPixel64 src;
    uint32_t expected;
};

// Pixels are compared as one 0xAARRGGBB value. The stream switches to hex for the name and back to
// decimal so that the op id reads as in the table.
void ExpectCases32(std::initializer_list<TCase32> cases, bool gamma = false)
{
    for (const TCase32& c : cases) {
        const TPixel32 d{c.dst};
        const TPixel32 out = PaintPixel64To32(MakeContext<TPaintContext32>(c.op, c.opacity, gamma), &d, &c.src);
        EXPECT_EQ(out.m_v, c.expected) << std::hex << c.name << " op " << std::dec << c.op;
    }
}

// Weights come from the 16-bit alpha. At opacity 200 it is 0x8080 * 200 >> 16 = 100. At 255 the
// high byte is used as it stands, 0x80, where the same product would give 127; opacity 254 does go
// through the product and turns full alpha into 253 (0xFD).
TEST(Span64To32, FixedResults)
{
    const TPixel64 s = P64(0x12FF, 0x3400, 0xFFFF, 0x8080); // high bytes 12 34 FF, alpha 80
    const TPixel64 opaqueSrc = P64(0x12FF, 0x3400, 0xFFFF, 0xFFFF);
    // "protect" has weight 128, so red is (255 * 128 + 16 * 127) / 255 = 135, or 0x87. Unlike the
    // 64-bit destination, op 4 here also paints the colour of a pixel whose alpha is 0, and leaves
    // that alpha at 0. In "erase clear src" an alpha of 0x00FF has a high byte of 0 and takes
    // nothing off.
    ExpectCases32({
        {"convert", 0, 255, 0x11223344, s, 0x80FF3412},
        {"convert by default", 56, 100, 0x11223344, s, 0x80FF3412},
        {"protect inverse", 27, 255, 0x60104080, s, 0x60104080},
        // normal keeping alpha
        {"protect full", 4, 255, 0x60104080, opaqueSrc, 0x60FF3412},
        {"protect", 4, 255, 0x60108040, s, 0x60875928},
        {"protect opacity", 4, 200, 0x60108040, s, 0x606D622D},
        {"protect paints clear pixels", 4, 255, 0x00000000, opaqueSrc, 0x00FF3412},
        {"protect clear src", 4, 255, 0x60104080, P64(0xFFFF, 0xFFFF, 0xFFFF, 0), 0x60104080},
        // normal compositing
        {"normal opaque", 28, 255, 0x60104080, opaqueSrc, 0xFFFF3412},
        {"normal onto clear", 28, 255, 0x00104080, s, 0x80FF3412},
        {"normal onto clear o254", 28, 254, 0x00104080, opaqueSrc, 0xFDFF3412},
        {"normal onto clear o200", 28, 200, 0x00104080, s, 0x64FF3412},
        {"normal onto opaque", 28, 255, 0xFF108040, s, 0xFF875928},
        {"normal onto opaque o200", 28, 200, 0xFF108040, s, 0xFF6D622D},
        {"normal onto translucent", 28, 255, 0x60108040, s, 0xAFBE481E},
        {"normal onto translucent o200", 28, 200, 0x60108040, s, 0x9EA74F22},
        {"normal clear src", 28, 255, 0x60108040, P64(0xFFFF, 0xFFFF, 0xFFFF, 0), 0x60108040},
        // erasing: only the alpha byte changes
        {"erase full", 52, 255, 0xC0123456, opaqueSrc, 0x00123456},
        {"erase", 52, 255, 0xC0123456, s, 0x40123456},
        {"erase opacity", 52, 128, 0xC0123456, s, 0x80123456},
        {"erase more than alpha", 52, 255, 0x30123456, s, 0x00123456},
        {"erase clear src", 52, 255, 0xC0123456, P64(0, 0, 0, 0x00FF), 0xC0123456},
        {"erase outside", 53, 255, 0xC0123456, s, 0x41123456},
        {"erase outside clear src", 53, 255, 0xC0123456, P64(0, 0, 0, 0), 0x00123456},
        {"erase outside opaque src", 53, 255, 0xC0123456, opaqueSrc, 0xC0123456},
        {"erase outside opacity", 53, 128, 0xC0123456, s, 0x81123456},
        {"erase scale", 54, 255, 0xC0123456, s, 0x60123456},
        {"erase scale full", 54, 255, 0xC0123456, opaqueSrc, 0x00123456},
        {"erase scale opacity", 54, 128, 0xC0123456, s, 0x90123456},
        {"erase outside scale", 55, 255, 0xC0123456, s, 0x61123456},
        {"erase outside scale clear src", 55, 255, 0xC0123456, P64(0, 0, 0, 0), 0x00123456},
        {"erase outside scale opacity", 55, 128, 0xC0123456, s, 0x91123456},
    });
}

TEST(Span64To32, ModeOpsUseTheirKernels)
{
    const TPixel64 src = P64(0x3012, 0xC0FF, 0x7080, 0xA0A0); // converted 0xA070C030
    const uint32_t converted = 0xA070C030;
    const uint32_t dsts[] = {0xFF20F080, 0x6020F080};
    const uint32_t o = 200;
    // One step more than in the 64-bit test: k = 23 is op 51, which has the inverse mode as a
    // blending kernel for 32-bit destinations.
    for (int32_t k = 1; k <= 23; ++k) {
        const int32_t mode = k == 4 ? BLEND_MUL : k == 1 ? BLEND_ADD : k == 2 ? BLEND_ADD2 : k == 3 ? BLEND_SUB
                           : k == 23 ? BLEND_INVERSE : k + 2;
        for (uint32_t d : dsts) {
            const TPixel32 dp{d};
            // For k = 23 the keep-alpha op would be 27, which leaves the destination unchanged
            // instead of running a kernel, so it is left out here and has its own entry in the
            // fixed results.
            if (k <= 22) {
                // The kernel gets the source already reduced to the high bytes of its channels.
                // The painter must therefore convert before it blends; blending at 16 bits and
                // converting afterwards could round differently.
                uint32_t keep = d;
                GetBlendFunc32(mode, true)(keep, converted, o);
                EXPECT_EQ(PaintPixel64To32(MakeContext<TPaintContext32>(4 + k, o), &dp, &src).m_v, keep)
                    << "op " << 4 + k;
            }
            uint32_t mixed = d;
            GetBlendFunc32(mode, (d >> 24) == 255)(mixed, converted, o);
            EXPECT_EQ(PaintPixel64To32(MakeContext<TPaintContext32>(28 + k, o), &dp, &src).m_v, mixed)
                << "op " << 28 + k;
        }
        const TPixel32 clear{0x00123456};
        EXPECT_EQ(PaintPixel64To32(MakeContext<TPaintContext32>(28 + k, o), &clear, &src).m_v,
            0x7D70C030u) << "op " << 28 + k; // alpha (0xA0A0 * 200) >> 16
        // Keep-alpha modes paint whatever the source alpha; the others skip a transparent source.
        const TPixel64 empty = P64(0x3012, 0xC0FF, 0x7080, 0);
        const TPixel32 dp{dsts[0]};
        EXPECT_EQ(PaintPixel64To32(MakeContext<TPaintContext32>(28 + k, o), &dp, &empty).m_v, dsts[0]);
        if (k <= 22) {
            uint32_t keep = dsts[0];
            // The expected value still runs the kernel, with the alpha byte cleared, because these
            // ops do not skip a transparent source as they do for 64-bit destinations.
            GetBlendFunc32(mode, true)(keep, converted & 0x00FFFFFF, o);
            EXPECT_EQ(PaintPixel64To32(MakeContext<TPaintContext32>(4 + k, o), &dp, &empty).m_v, keep);
        }
    }
}

TEST(Span64To32, GammaForm)
{
    // High bytes B 255, G 9, R 0 at alpha 128 over B 0, G 9, R 9: blue mixes in
    // linear light (inverse[128] = 173), green and red keep their stored 9.
    const TPixel64 s = P64(0xFFFF, 0x0900, 0x0000, 0x8000);
    // The two normal entries differ in alpha alone, 0x60 and 0xFF, and give the same colour bytes.
    // Multiplying by white in the last one must give back 0x0B and 0x07 unchanged.
    ExpectCases32({
        {"protect", 4, 255, 0x60090900, s, 0x600909AD},
        {"normal onto opaque", 28, 255, 0xFF090900, s, 0xFF0909AD},
        {"mul keeps small channels", 8, 255, 0xFF0B0707, P64(0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF), 0xFF0B0707},
    }, true);
}

// ---- 64 -> 16 and 64 -> 8: the ink of the source ----

// Y of (0x12FF, 0x3400, 0xFFFF) is 27963, its ink 65535 - Y = 37572.
const TPixel64 kInkSrc = P64(0x12FF, 0x3400, 0xFFFF, 0xFFFF);
// The same colour at alpha 0x8080 = 32896. Its ink scaled by alpha is 37572 * 32896 / 65535 =
// 18859, whose high byte is 73; the tables below build on both numbers.
const TPixel64 kHalfInkSrc = P64(0x12FF, 0x3400, 0xFFFF, 0x8080);

TEST(Span64ToValue, SixteenBit)
{
    struct TCase {
        const char* name;
        int32_t op;
        uint32_t opacity;
        uint32_t dst;
        TPixel64 src;
        uint32_t expected;
    };
    // Storing ignores the opacity, as "store colour" shows with 0x100. When blending, alpha joins
    // the weight and does not scale the ink first: "blend by alpha" is (37572 * 32896 + 4096 *
    // 32639) / 65535 = 20899. Transparent black stores 0, since its ink is scaled by an alpha of
    // 0.
    const TCase cases[] = {
        {"store white", 0, 0xFFFF, 0x1234, P64(0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF), 0},
        {"store black", 0, 0xFFFF, 0x1234, P64(0, 0, 0, 0xFFFF), 0xFFFF},
        {"store transparent", 0, 0xFFFF, 0x1234, P64(0, 0, 0, 0), 0},
        {"store colour", 4, 0x100, 0x1234, kInkSrc, 37572},
        {"store by alpha", 7, 0xFFFF, 0x1234, kHalfInkSrc, 18859},
        {"blend", 28, 0x8000, 0x1000, kInkSrc, 20834},
        {"blend by alpha", 28, 0xFFFF, 0x1000, kHalfInkSrc, 20899},
        {"blend black", 28, 0x8000, 0, P64(0, 0, 0, 0xFFFF), 32768},
    };
    for (const TCase& c : cases) {
        const TPixel16 d{uint16_t(c.dst)};
        TPixel16 row[1] = {d};
        // A span of one pixel is used, so the 16-bit results come through the row path instead of
        // the one-shot function.
        PaintSpan64To16(MakeContext<TPaintContext16>(c.op, c.opacity), &c.src, 0, row, 0, 1);
        EXPECT_EQ(row[0].m_v, c.expected) << c.name;
    }
}

TEST(Span64ToValue, EightBit)
{
    struct TCase {
        const char* name;
        int32_t op;
        uint32_t opacity;
        uint32_t dst;
        TPixel64 src;
        uint32_t expected;
    };
    // Blending starts from the 8-bit ink 146: (146 * 200 + 16 * 55) / 255 = 117. Op 59 inverts
    // after applying the opacity: at 100 the ink 73 becomes 28, its inverse is 227, and 240 - 227
    // = 13. Subtraction stops at 0 and does not wrap.
    const TCase cases[] = {
        {"store white", 0, 255, 0x12, P64(0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF), 0},
        {"store black", 0, 255, 0x12, P64(0, 0, 0, 0xFFFF), 255},
        {"store transparent", 28, 255, 0x12, P64(0, 0, 0, 0), 0},
        {"store by alpha", 0, 100, 0x12, kHalfInkSrc, 73},
        {"blend", 4, 200, 0x10, kInkSrc, 117},
        {"blend by alpha", 4, 200, 0x10, kHalfInkSrc, 66},
        {"subtract", 7, 255, 0xF0, kHalfInkSrc, 167},
        {"subtract at opacity", 7, 100, 0xF0, kHalfInkSrc, 212},
        {"subtract beyond zero", 7, 255, 0x20, kInkSrc, 0},
        {"subtract inverse", 59, 255, 0xF0, kHalfInkSrc, 58},
        {"subtract inverse at opacity", 59, 100, 0xF0, kHalfInkSrc, 13},
        {"subtract inverse of black", 59, 255, 0x20, P64(0, 0, 0, 0xFFFF), 0x20},
    };
    for (const TCase& c : cases) {
        const TPixel8 d{uint8_t(c.dst)};
        EXPECT_EQ(PaintPixel64To8(MakeContext<TPaintContext8>(c.op, c.opacity), &d, &c.src).m_v, c.expected)
            << c.name;
    }
}

// ---- wrappers ----

TEST(Span64Wrappers, NullRowsAndCountsPaintNothing)
{
    const TPixel64 src[2] = {P64(1, 2, 3, 0xFFFF), P64(4, 5, 6, 0xFFFF)};
    TPixel64 dst[2] = {P64(9, 9, 9, 9), P64(9, 9, 9, 9)};
    // A default context copies, which the last checks of this test rely on when they expect the
    // source pixel unchanged.
    const TPaintContext64 ctx;
    // The caller is handed a valid painter, so a missing row is the one reason for it to do
    // nothing. The next call does the same with the destination missing.
    CallSpanFunc64To64(ctx, GetSpanFunc64To64(ctx), nullptr, 0, dst, 0, 2);
    CallSpanFunc64To64(ctx, GetSpanFunc64To64(ctx), src, 0, nullptr, 0, 2);
    PaintSpan64To64(ctx, src, 0, dst, 0, 0);
    // A negative count must be treated as empty; converted to an unsigned length it would run far
    // past the row.
    PaintSpan64To64(ctx, src, 0, dst, 0, -3);
    FillSpan64(ctx, nullptr, 0, 2);
    FillSpan64(ctx, dst, 0, 0);
    for (const TPixel64& p : dst)
        EXPECT_EQ(Ch(p), (TChannels{9, 9, 9, 9}));
    // Offsets address pixels of both rows.
    PaintSpan64To64(ctx, src, 1, dst, 1, 1);
    EXPECT_EQ(Ch(dst[0]), (TChannels{9, 9, 9, 9}));
    EXPECT_EQ(Ch(dst[1]), (TChannels{4, 5, 6, 0xFFFF}));
    // The one-shot pixel functions leave the destination itself alone.
    const TPixel64 before = dst[0];
    EXPECT_EQ(Ch(PaintPixel64To64(ctx, &dst[0], &src[0])), (TChannels{1, 2, 3, 0xFFFF}));
    EXPECT_EQ(Ch(dst[0]), Ch(before));
}

// ---- 64-bit fills ----

TEST(Span64Fill, FillsByOp)
{
    const TPixel64 colour = P64(0x1000, 0x2000, 0x3000, 0x8000);
    // Opaque, translucent and transparent pixels, because the two blending fills depend on the
    // alpha they meet.
    const TPixel64 start[3] = {P64(0xFFFF, 0, 0, 0xFFFF), P64(0, 0xFFFF, 0, 0x4000), P64(7, 7, 7, 0)};
    for (int32_t op : {0, 4, 28, 29, 58, -1}) {
        TPaintContext64 ctx = MakeContext<TPaintContext64>(op, 0x9000);
        ctx.m_color = colour;
        // The extra pixel in front checks that the offset of 1 is honoured and that nothing before
        // it is written.
        TPixel64 row[4] = {P64(5, 5, 5, 5), start[0], start[1], start[2]};
        FillSpan64(ctx, row, 1, 3);
        EXPECT_EQ(Ch(row[0]), (TChannels{5, 5, 5, 5})) << "op " << op;
        for (int i = 0; i < 3; ++i) {
            uint64_t expected = Pack(start[i]);
            // Ops 4 and 28 blend; the other ids in the list store the colour as it is, alpha
            // included, without using the opacity.
            if (op == 4)
                BlendNormalProtect64(expected, Pack(colour), 0x9000);
            else if (op == 28)
                BlendNormal64(expected, Pack(colour), 0x9000);
            else
                expected = Pack(colour);
            EXPECT_EQ(Ch(row[i + 1]), Ch(Unpack(expected))) << "op " << op << " pixel " << i;
        }
    }
}

// An opaque colour onto transparent pixels leaves the weight of each pixel
// as its alpha; opaque pixels keep their alpha.
class Span64FillAA : public ::testing::Test {
protected:
    // Returns the alpha of each pixel as the weight the run gave it. Width is a parameter so that
    // clipping can be tried on a short row.
    std::vector<uint32_t> Run(double x0, double x1, uint32_t opacity = 0xFFFF, int32_t width = 10)
    {
        TPaintContext64 ctx = MakeContext<TPaintContext64>(PAINT_COPY, opacity);
        ctx.m_color = P64(0x1111, 0x2222, 0x3333, 0xFFFF);
        std::vector<TPixel64> row(static_cast<size_t>(width), P64(0, 0, 0, 0));
        FillSpanAA64(ctx, row.data(), width, x0, x1);
        std::vector<uint32_t> alpha;
        for (const TPixel64& p : row) {
            alpha.push_back(p.m_a);
            if (p.m_a != 0) {
                // Painting onto a transparent pixel must store the colour itself and put the
                // partial coverage into alpha alone; a colour mixed with the old zeros would be
                // darkened.
                EXPECT_EQ(Ch(p), (TChannels{0x1111, 0x2222, 0x3333, p.m_a}));
            }
        }
        return alpha;
    }
};

TEST_F(Span64FillAA, WeightsAtBothEnds)
{
    // Div255 on the 16-bit products as written: 65535 * 192 -> 49343, 65535 * 127 -> 32638.
    EXPECT_EQ(Run(2.25, 4.5), (std::vector<uint32_t>{0, 0, 49343, 65535, 32638, 0, 0, 0, 0, 0}));
    // Ends given in reverse order describe the same run.
    EXPECT_EQ(Run(4.5, 2.25), Run(2.25, 4.5));
    // A run inside a single pixel takes the weighted path even when it covers the pixel fully. Its
    // weight of 255 passes through Div255 and gives 65534, while the inner pixel of the longer run
    // above gets the exact 65535.
    EXPECT_EQ(Run(2.0, 3.0), (std::vector<uint32_t>{0, 0, 65534, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Run(3.25, 3.75), (std::vector<uint32_t>{0, 0, 0, 32638, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Run(3.5, 3.5), std::vector<uint32_t>(10, 0));
    // Half a pixel weighs 128 at the start and 127 at the end: 32768 * 128 / 255 = 16448 and 32768
    // * 127 / 255 = 16319.
    EXPECT_EQ(Run(1.5, 2.5, 0x8000), (std::vector<uint32_t>{0, 16448, 16319, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(Span64FillAA, ClipsToTheRow)
{
    // A run that begins before the row has no partial first pixel: pixel 0 is fully covered, and
    // just the end at 1.5 is weighted.
    EXPECT_EQ(Run(-2, 1.5), (std::vector<uint32_t>{65535, 32638, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Run(-0.5, 0.5), (std::vector<uint32_t>{32638, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Run(8.25, 40), (std::vector<uint32_t>{0, 0, 0, 0, 0, 0, 0, 0, 49343, 65535}));
    // Converting a double that does not fit an integer type is undefined in C++, so the ends have
    // to be limited to the row before they become pixel indices.
    EXPECT_EQ(Run(-1e300, 1e300, 0xFFFF, 3), (std::vector<uint32_t>{65535, 65535, 65535}));
    EXPECT_EQ(Run(-3, -0.5), std::vector<uint32_t>(10, 0));
    EXPECT_EQ(Run(10, 12), std::vector<uint32_t>(10, 0));
    // Comparisons with NaN are false, so a range check has to be written in such a way that it
    // rejects NaN instead of letting it through.
    EXPECT_EQ(Run(std::nan(""), 5), std::vector<uint32_t>(10, 0));
}

} // namespace
} // namespace vask
