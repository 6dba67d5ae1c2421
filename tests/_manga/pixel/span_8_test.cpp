/*
 * Checks how 8-bit source values are painted onto 64-, 32-, 16-, 8- and 1-bit destinations, and
 * how 8-bit rows are filled. For the wider destinations the id lookup is compared pair by pair,
 * and the scaled span into 32-bit rows is painted as well. The 8- and 1-bit painters and the fills
 * are run on small inputs with fixed results. The anti-aliased run is measured over zeros first,
 * and those weights then predict its result over other values.
 */
#include "_manga/pixel/paint_context.h"

#include "_manga/pixel/blend.h"
#include "_manga/image/image.h"
#include "_manga/pixel/pixel_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vask {
namespace {

// ---- which painter each id gets ----

// Ids sharing a painter, each group named by its first id; every id outside
// the groups is painted by the default.
struct TPainterGroups {
    // An op id that stands for the default painter, not a position in the groups. It differs by
    // pair: 28 for 64-bit and 4 for 32-bit destinations.
    int32_t m_default;
    std::vector<std::vector<int32_t>> m_groups;

    // Returns the object itself so that calls can be chained on a temporary; the temporary lives
    // until the end of the full expression, which includes the call it is passed to.
    TPainterGroups& Singles(int32_t first, int32_t last)
    {
        for (int32_t op = first; op <= last; ++op)
            m_groups.push_back({op});
        return *this;
    }

    // Maps an id to one representative, so two ids share a painter exactly when their
    // representatives are equal. With {27, 51}, id 51 gives 27; an ungrouped id gives the default.
    int32_t Canonical(int32_t op) const
    {
        for (const std::vector<int32_t>& g : m_groups)
            for (int32_t member : g)
                if (member == op)
                    return g[0];
        return m_default;
    }
};

// Compares the pointers of all ordered pairs of ids from -1 to 71. Testing equality against
// equality catches both faults at once: ids that should share a painter but do not, and ids that
// share one by mistake.
template <class TCtx, class TLookup>
void ExpectPainters(TLookup lookup, const TPainterGroups& groups)
{
    for (int32_t a = -1; a <= 71; ++a) {
        TCtx ca;
        ca.m_op = a;
        const auto pa = lookup(ca);
        ASSERT_NE(pa, nullptr) << "op " << a;
        for (int32_t b = -1; b <= 71; ++b) {
            TCtx cb;
            cb.m_op = b;
            EXPECT_EQ(pa == lookup(cb), groups.Canonical(a) == groups.Canonical(b)) << "ops " << a << ", " << b;
        }
    }
}

TEST(Span8Lookup, EveryIdFindsThePainterOfItsPair)
{
    ExpectPainters<TPaintContext64>(GetSpanFunc8To64,
        TPainterGroups{28, {{4}, {27, 51}, {52}, {53}, {54}, {56}, {57}, {58}, {66}, {68}, {69}, {70}}}
            .Singles(5, 26)
            .Singles(29, 50));
    ExpectPainters<TPaintContext32>(GetSpanFunc8To32,
        TPainterGroups{4, {{0}, {28}, {52}, {53}, {54}, {61}, {62}, {68}, {69}, {70}}}.Singles(5, 27).Singles(29, 51));
    ExpectPainters<TPaintContext16>(GetSpanFunc8To16, TPainterGroups{0, {{4, 28}, {7}, {56}, {58}, {59}, {60}}});
    ExpectPainters<TPaintContext8>(GetSpanFunc8To8,
        TPainterGroups{0, {{1}, {2}, {4, 28}, {5}, {7}, {8}, {58}, {59}, {60}, {63}, {68}, {70}}});
    ExpectPainters<TPaintContext1>(GetSpanFunc8To1, TPainterGroups{0, {{7, 70}, {59}}});
    ExpectPainters<TPaintContext8>(GetFillFunc8, TPainterGroups{0, {{4, 28}, {58}}});
}

// ---- 8-bit destination ----

TPaintContext8 Ctx8(int32_t op, uint8_t value, uint8_t opacity = 255)
{
    // The value becomes the context colour, which is what the normal ops paint; the source byte
    // then acts as coverage.
    TPaintContext8 ctx;
    ctx.m_op = op;
    ctx.m_color = TPixel8{value};
    ctx.m_opacity = opacity;
    return ctx;
}

uint32_t Paint8(const TPaintContext8& ctx, uint8_t d, uint8_t s)
{
    const TPixel8 dst{d};
    const TPixel8 src{s};
    return PaintPixel8To8(ctx, &dst, &src).m_v;
}

TEST(Span8To8, Ops)
{
    // Products truncate. Normal at opacity 100 with coverage 128 has weight 128 * 100 / 255 = 50,
    // so (200 * 50 + 50 * 205) / 255 = 79. Op 59 inverts the source before the opacity applies:
    // 255 - 55 = 200, at 128 this is 100, and 150 - 100 = 50. The threshold ops use a source from
    // 128 up at the plain opacity and skip 127.
    struct Case { int32_t op; uint8_t opacity, s, d, expected; } cases[] = {
        {0, 9, 77, 200, 77},     // copy, also the default
        {0, 9, 0, 200, 0},
        {3, 9, 77, 200, 77},
        {-1, 9, 77, 200, 77},
        {1, 9, 0x0F, 0x3C, 0x0C}, // AND
        {1, 9, 0, 0x3C, 0},
        {2, 9, 0x0F, 0x30, 0x3F}, // OR
        {2, 9, 0, 0x30, 0x30},
        {28, 255, 255, 50, 200},  // normal: full coverage stores C
        {4, 255, 128, 50, 125},
        {28, 100, 128, 50, 79},
        {28, 255, 0, 50, 50},
        {5, 128, 200, 100, 200},  // add
        {5, 255, 200, 100, 255},
        {5, 128, 0, 100, 100},
        {7, 128, 200, 150, 50},   // subtract
        {7, 255, 200, 150, 0},
        {8, 9, 128, 200, 100},    // multiply, opacity unused
        {8, 9, 0, 200, 0},
        {58, 128, 200, 100, 150}, // maximum of d and lerp8(d, s, o)
        {58, 128, 100, 200, 200},
        {58, 128, 0, 200, 200},
        {59, 128, 55, 150, 50},   // subtract inverse
        {59, 255, 0, 150, 0},
        {60, 255, 128, 200, 100}, // erase by amount
        {60, 255, 255, 200, 0},
        {60, 128, 255, 200, 100},
        {60, 255, 0, 200, 200},
        {68, 128, 128, 100, 150}, // threshold normal
        {68, 128, 127, 100, 100},
        {70, 100, 128, 150, 50},  // threshold erase
        {70, 200, 128, 150, 0},
        {70, 100, 127, 150, 150},
    };
    for (const Case& t : cases)
        EXPECT_EQ(Paint8(Ctx8(t.op, 200, t.opacity), t.d, t.s), t.expected) << "op " << t.op << " s " << int(t.s);
}

TEST(Span8To8, KeyedCopyMixesValuesOtherThanTheKey)
{
    // The colour is 0, yet the results follow the source: 200 over 100 at opacity 128 gives 150.
    // So this op mixes in the source value itself, and the key is what leaves a pixel unpainted.
    TPaintContext8 ctx = Ctx8(63, 0, 128);
    ctx.m_keyColor = TPixel8{7};
    EXPECT_EQ(Paint8(ctx, 100, 200), 150u);
    EXPECT_EQ(Paint8(ctx, 100, 7), 100u);
    EXPECT_EQ(Paint8(ctx, 100, 0), 49u); // a source of 0 differs from the key
}

TEST(Span8To8, NormalAndSubtractTakeTheTexture)
{
    // Texture column 0 holds 0 and column 1 holds 255, so with full source coverage the first
    // pixel must stay at 150 and the second take the whole effect: the colour 200 for op 28, and 0
    // for op 7.
    CImage8 tex(2, 1);
    tex.SetPixel(0, 0, TPixel8{0});
    tex.SetPixel(1, 0, TPixel8{255});
    for (int32_t op : {28, 7}) {
        TPaintContext8 ctx = Ctx8(op, 200);
        ctx.m_texture = &tex;
        TPixel8 row[2] = {TPixel8{150}, TPixel8{150}};
        const TPixel8 src[2] = {TPixel8{255}, TPixel8{255}};
        PaintSpan8To8(ctx, src, 0, row, 0, 2);
        EXPECT_EQ(row[0].m_v, 150) << op;
        EXPECT_EQ(row[1].m_v, op == 28 ? 200 : 0) << op;
    }
}

// ---- 1-bit destination ----

TEST(Span8To1, BitsSetOrClearAtHalf)
{
    // 128 and 127 lie on either side of the threshold. Bits count from the lowest upwards: the
    // four values go to bits 6 and 7 of the first byte and bits 0 and 1 of the second, so 128 and
    // 255 give 0x40 and 0x01.
    const TPixel8 src[4] = {TPixel8{128}, TPixel8{127}, TPixel8{255}, TPixel8{0}};
    struct Case { int32_t op; uint8_t before[2]; uint8_t after[2]; } cases[] = {
        // the span starts at bit 6 and runs into the next byte
        {0, {0x00, 0x00}, {0x40, 0x01}},
        {2, {0x00, 0x00}, {0x40, 0x01}},
        {68, {0x00, 0x00}, {0x40, 0x01}},
        {7, {0xFF, 0xFF}, {0xBF, 0xFE}},
        {70, {0xFF, 0xFF}, {0xBF, 0xFE}},
        {59, {0xFF, 0xFF}, {0x7F, 0xFD}},
    };
    for (const Case& t : cases) {
        TPaintContext1 ctx;
        ctx.m_op = t.op;
        uint8_t row[2] = {t.before[0], t.before[1]};
        PaintSpan8To1(ctx, src, 0, row, 6, 4);
        EXPECT_EQ(row[0], t.after[0]) << "op " << t.op;
        EXPECT_EQ(row[1], t.after[1]) << "op " << t.op;
    }
    TPaintContext1 ctx;
    // The one-shot function returns the whole byte with bit 0 painted and leaves the caller's byte
    // as it was.
    const uint8_t byte = 0xF0;
    EXPECT_EQ(PaintPixel8To1(ctx, &byte, &src[0]), 0xF1);
    EXPECT_EQ(byte, 0xF0);
}

// ---- fills ----

TEST(Span8Fill, StoreNormalMaximum)
{
    // The maximum fill compares the pixel with the colour scaled by opacity, 200 * 100 / 255 = 78,
    // so 50 and 70 rise to 78 while 90 stays. The span form of op 58 differs, as it compares with
    // a mix of source and destination.
    struct Case { int32_t op; uint8_t opacity, d, expected; } cases[] = {
        {0, 9, 50, 200},
        {71, 9, 50, 200},
        {28, 255, 50, 200},
        {4, 100, 50, 108},
        {58, 255, 50, 200},
        {58, 255, 220, 220},
        {58, 100, 50, 78},
        {58, 100, 70, 78},
        {58, 100, 90, 90},
        {58, 100, 210, 210},
    };
    for (const Case& t : cases) {
        std::vector<TPixel8> row(4, TPixel8{t.d});
        // Two pixels from offset 1 leave one on either side as a guard.
        FillSpan8(Ctx8(t.op, 200, t.opacity), row.data(), 1, 2);
        EXPECT_EQ(row[0].m_v, t.d) << "op " << t.op;
        EXPECT_EQ(row[1].m_v, t.expected) << "op " << t.op;
        EXPECT_EQ(row[2].m_v, t.expected) << "op " << t.op;
        EXPECT_EQ(row[3].m_v, t.d) << "op " << t.op;
    }
}

// ---- anti-aliased run ----

// Weights by which the run mixes 255 into a row of zeros (lerp8(0, 255, w) = w).
std::vector<uint32_t> RunWeights(double x0, double x1, int32_t width = 10, uint8_t opacity = 255)
{
    std::vector<TPixel8> row(static_cast<size_t>(width), TPixel8{0});
    FillSpanAA8(Ctx8(0, 255, opacity), row.data(), width, x0, x1);
    std::vector<uint32_t> w;
    for (const TPixel8& p : row)
        w.push_back(p.m_v);
    return w;
}

// Over a row of any values each pixel is mixed towards the colour by the
// weight the same run gives over zeros, ends and whole pixels alike.
TEST(Span8FillAA, MixesEveryPixelByItsRunWeight)
{
    const int32_t width = 40;
    for (uint8_t opacity : {255, 200, 77, 1}) {
        // The starts lie before the row, on a pixel edge and inside a pixel; the ends add one in
        // the same pixel as the start 5.5 and one past the row.
        for (double x0 : {-3.0, 0.0, 1.25, 5.5}) {
            for (double x1 : {5.75, 17.0, 39.5, 45.0}) {
                const std::vector<uint32_t> weights = RunWeights(x0, x1, width, opacity);
                std::vector<TPixel8> row(width);
                // The step 37 is odd, so the 40 values are all different modulo 256 and a pixel
                // mixed from its neighbour's value is unlikely to pass. Pixel 7 holds 270 - 256 =
                // 14.
                for (int32_t x = 0; x < width; ++x)
                    row[x].m_v = static_cast<uint8_t>(x * 37 + 11);
                FillSpanAA8(Ctx8(0, 90, opacity), row.data(), width, x0, x1);
                for (int32_t x = 0; x < width; ++x) {
                    const uint32_t d = static_cast<uint8_t>(x * 37 + 11);
                    // Stops at the first mismatch, as one wrong weight would otherwise repeat
                    // through many combinations.
                    ASSERT_EQ(row[x].m_v, Div255(90 * weights[x] + d * (255 - weights[x])))
                        << "opacity " << int(opacity) << " run " << x0 << ".." << x1 << " pixel " << x;
                }
            }
        }
    }
}

TEST(Span8FillAA, FractionalEnds)
{
    typedef std::vector<uint32_t> W;
    // Fractions truncate, but at the start it is the uncovered part that does: 0.25 * 255 = 63,
    // leaving 192, while the end at 4.5 gives 0.5 * 255 = 127. A run within one pixel uses its
    // length, so 3.25 to 3.75 is 127 as well.
    EXPECT_EQ(RunWeights(2.25, 4.5), (W{0, 0, 192, 255, 127, 0, 0, 0, 0, 0}));
    EXPECT_EQ(RunWeights(4.5, 2.25), (W{0, 0, 192, 255, 127, 0, 0, 0, 0, 0}));
    EXPECT_EQ(RunWeights(3.5, 3.5), W(10, 0));
    EXPECT_EQ(RunWeights(3.25, 3.75), (W{0, 0, 0, 127, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(RunWeights(-2, 1.5), (W{255, 127, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(RunWeights(8.5, 30), (W{0, 0, 0, 0, 0, 0, 0, 0, 128, 255}));
    // Opacity scales the finished weights: 192 * 128 / 255 = 96 and 127 * 128 / 255 = 63.
    EXPECT_EQ(RunWeights(2.25, 4.5, 10, 128), (W{0, 0, 96, 128, 63, 0, 0, 0, 0, 0}));
    // Entirely outside, or not a number: nothing.
    EXPECT_EQ(RunWeights(-5, -0.5), W(10, 0));
    EXPECT_EQ(RunWeights(10, 12), W(10, 0));
    EXPECT_EQ(RunWeights(std::nan(""), 4), W(10, 0));
    // A null row with a positive width must return without being written; reaching the end of the
    // test is the check.
    FillSpanAA8(Ctx8(0, 255), nullptr, 10, 1, 5);
}

TEST(Span8FillAA, MixesTheValueIntoTheRow)
{
    std::vector<TPixel8> row(4, TPixel8{100});
    FillSpanAA8(Ctx8(0, 200), row.data(), 4, 1, 2.5);
    EXPECT_EQ(row[0].m_v, 100);
    EXPECT_EQ(row[1].m_v, 200);
    EXPECT_EQ(row[2].m_v, 149); // lerp8(100, 200, 127)
    EXPECT_EQ(row[3].m_v, 100);
}

// ---- scaled span into 32-bit rows ----

TEST(Span8Scaled, PicksSourceBytesByFixedPointSteps)
{
    const TPixel8 src[4] = {TPixel8{0}, TPixel8{200}, TPixel8{255}, TPixel8{77}};
    TPaintContext32 ctx;
    ctx.m_color = TPixel32{0xC8FA640A};
    ctx.m_opacity = 128;
    const uint32_t d = 0xFF326496;
    // Position 0.5 stepping by 0.75 reads bytes 0, 1, 2, 2, 3.
    const uint8_t read[5] = {0, 200, 255, 255, 77};

    ctx.m_op = 0;
    std::vector<TPixel32> row(6, TPixel32{d});
    // Positions are 16.16 fixed point: 0x8000 is 0.5 and 0xC000 is 0.75. The five steps fall at
    // 0.5, 1.25, 2.0, 2.75 and 3.5, and the fraction is dropped without mixing neighbours.
    PaintScaledSpan8To32(ctx, src, row.data(), 1, 5, 0x8000, 0xC000);
    EXPECT_EQ(row[0].m_v, d);
    // The copy takes the colour's RGB and puts the source byte in as alpha; neither the colour's
    // own alpha 0xC8 nor the opacity 128 has a part in it.
    for (int j = 0; j < 5; ++j)
        EXPECT_EQ(row[j + 1].m_v, 0x00FA640Au | uint32_t(read[j]) << 24) << j;

    for (int32_t op : {4, 28}) {
        ctx.m_op = op;
        row.assign(6, TPixel32{d});
        PaintScaledSpan8To32(ctx, src, row.data(), 1, 5, 0x8000, 0xC000);
        for (int j = 0; j < 5; ++j) {
            uint32_t expected = d;
            // A source byte of 0 leaves the pixel alone. Otherwise the weight is the byte scaled
            // by opacity, so 200 gives 100 and 77 gives 38.
            if (read[j] != 0)
                (op == 4 ? BlendNormalProtect32 : BlendNormal32)(expected, 0xC8FA640A, Div255(read[j] * 128u));
            EXPECT_EQ(row[j + 1].m_v, expected) << op << " " << j;
        }
    }
    // Op 52 paints nothing in a scaled span, although the plain 8 to 32 lookup has a painter of
    // its own for it.
    ctx.m_op = 52;
    row.assign(6, TPixel32{d});
    PaintScaledSpan8To32(ctx, src, row.data(), 0, 5, 0x8000, 0xC000);
    for (const TPixel32& p : row)
        EXPECT_EQ(p.m_v, d);
}

} // namespace
} // namespace vask
