// The 64-bit span painters of normal and of the mode ops paint whole spans
// (through the vector rows where a mode has them) exactly as they paint the
// same pixels one at a time, from 64-bit and from 32-bit sources.
#include "_manga/pixel/paint_context.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <random>
#include <vector>

namespace vask {
namespace {

uint32_t SpanRowsPick16(std::mt19937& rng)
{
    static const uint32_t kEdges[] = {0, 1, 2, 255, 256, 257, 32767, 32768, 65279, 65280, 65534, 65535};
    return rng() % 2 ? kEdges[rng() % (sizeof(kEdges) / sizeof(kEdges[0]))] : rng() & 0xFFFF;
}

TPixel64 SpanRowsPixel64(std::mt19937& rng, uint32_t alpha)
{
    TPixel64 p;
    p.m_b = static_cast<uint16_t>(SpanRowsPick16(rng));
    p.m_g = static_cast<uint16_t>(SpanRowsPick16(rng));
    p.m_r = static_cast<uint16_t>(SpanRowsPick16(rng));
    p.m_a = static_cast<uint16_t>(alpha);
    return p;
}

// Destinations in runs of four that are transparent, opaque or mixed, and
// sources in runs that are transparent, opaque or mixed, not aligned with them.
std::vector<TPixel64> SpanRowsDestination(std::mt19937& rng, int32_t count)
{
    std::vector<TPixel64> dst(count);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t run = (i / 4) % 5;
        dst[i] = SpanRowsPixel64(rng, run == 0 ? 0 : run == 1 ? 65535 : SpanRowsPick16(rng));
        // Grey pixels, which hue keeps under some rules.
        if (i % 7 == 3)
            dst[i].m_g = dst[i].m_r = dst[i].m_b;
    }
    return dst;
}

uint32_t SpanRowsSourceAlpha(std::mt19937& rng, int32_t i)
{
    const int32_t run = (i / 6) % 4;
    return run == 0 ? 0 : run == 1 ? 65535 : SpanRowsPick16(rng);
}

template <class TPixel>
bool SameRows(const std::vector<TPixel>& a, const std::vector<TPixel>& b)
{
    return std::memcmp(a.data(), b.data(), a.size() * sizeof(TPixel)) == 0;
}

// Paints whole spans from every start, so that the groups meet every
// alignment of the runs and leave tails of every length, and expects what
// the painter gives one pixel at a time.
template <class TCtx, class TDst, class TSrc>
void ExpectSpansMatchPixels(const TCtx& ctx, const std::vector<TDst>& dst, const std::vector<TSrc>& src,
                            void (*paintSpan)(const TCtx&, const TSrc*, int32_t, TDst*, int32_t, int32_t),
                            TDst (*paintPixel)(const TCtx&, const TDst*, const TSrc*))
{
    const int32_t count = int32_t(dst.size());
    std::vector<TDst> expected = dst;
    for (int32_t i = 0; i < count; ++i)
        expected[i] = paintPixel(ctx, &dst[i], &src[i]);
    for (int32_t start = 0; start < 4; ++start) {
        std::vector<TDst> out = dst;
        paintSpan(ctx, src.data(), start, out.data(), start, count - start);
        std::vector<TDst> want = dst;
        std::copy(expected.begin() + start, expected.end(), want.begin() + start);
        ASSERT_TRUE(SameRows(out, want)) << "op " << ctx.m_op << " opacity " << uint32_t(ctx.m_opacity) << " start "
                                         << start;
    }
}

// Normal, and ops 4 + k and 28 + k of the mixing modes (inverse aside).
std::vector<int32_t> SpanRowsOps()
{
    std::vector<int32_t> ops{PAINT_NORMAL, PAINT_PROTECT_NORMAL};
    for (int32_t k = 1; k <= 22; ++k) {
        ops.push_back(PAINT_PROTECT_NORMAL + k);
        ops.push_back(PAINT_NORMAL + k);
    }
    return ops;
}

const uint32_t kSpanRowsOpacities[] = {65535, 65534, 32768, 257, 1, 0};

// A 32-bit context of every op of SpanRowsOps and inverse at each opacity.
std::vector<TPaintContext32> SpanRowsContexts32(std::initializer_list<uint32_t> opacities)
{
    std::vector<int32_t> ops = SpanRowsOps();
    ops.push_back(PAINT_INVERSE);
    std::vector<TPaintContext32> contexts;
    for (int32_t op : ops) {
        for (uint32_t opacity : opacities) {
            TPaintContext32 ctx;
            ctx.m_op = op;
            ctx.m_opacity = static_cast<uint8_t>(opacity);
            contexts.push_back(ctx);
        }
    }
    return contexts;
}

// The high byte of each of the pixel's colour channels, under alpha.
uint32_t NarrowedTo32(const TPixel64& p, uint32_t alpha)
{
    return alpha << 24 | uint32_t(p.m_r >> 8) << 16 | uint32_t(p.m_g >> 8) << 8 | uint32_t(p.m_b >> 8);
}

TEST(Span64Rows, SixtyFourBitSourcesPaintAsPixelByPixel)
{
    std::mt19937 rng(4064);
    for (int32_t op : SpanRowsOps()) {
        for (uint32_t opacity : kSpanRowsOpacities) {
            TPaintContext64 ctx;
            ctx.m_op = op;
            ctx.m_opacity = static_cast<uint16_t>(opacity);
            const std::vector<TPixel64> dst = SpanRowsDestination(rng, 203);
            std::vector<TPixel64> src(dst.size());
            for (size_t i = 0; i < src.size(); ++i)
                src[i] = SpanRowsPixel64(rng, SpanRowsSourceAlpha(rng, int32_t(i)));
            ExpectSpansMatchPixels(ctx, dst, src, PaintSpan64To64, PaintPixel64To64);
        }
    }
}

TEST(Span64Rows, ThirtyTwoBitSourcesPaintAsPixelByPixel)
{
    std::mt19937 rng(3264);
    for (int32_t op : SpanRowsOps()) {
        for (uint32_t opacity : kSpanRowsOpacities) {
            TPaintContext64 ctx;
            ctx.m_op = op;
            ctx.m_opacity = static_cast<uint16_t>(opacity);
            // Longer than the painters' widening chunk.
            const std::vector<TPixel64> dst = SpanRowsDestination(rng, 600);
            std::vector<TPixel32> src(dst.size());
            for (size_t i = 0; i < src.size(); ++i)
                src[i].m_v = (SpanRowsSourceAlpha(rng, int32_t(i)) >> 8) << 24 | (rng() & 0xFFFFFF);
            ExpectSpansMatchPixels(ctx, dst, src, PaintSpan32To64, PaintPixel32To64);
        }
    }
}

TEST(Span64Rows, ThirtyTwoBitDestinationsPaintAsPixelByPixel)
{
    std::mt19937 rng(6432);
    for (const TPaintContext32& ctx : SpanRowsContexts32({255u, 254u, 128u, 1u, 0u})) {
        const std::vector<TPixel64> wide = SpanRowsDestination(rng, 600);
        std::vector<TPixel32> dst(wide.size());
        std::vector<TPixel64> src(wide.size());
        for (size_t i = 0; i < wide.size(); ++i) {
            dst[i].m_v = NarrowedTo32(wide[i], wide[i].m_a >> 8);
            src[i] = SpanRowsPixel64(rng, SpanRowsSourceAlpha(rng, int32_t(i)));
        }
        ExpectSpansMatchPixels(ctx, dst, src, PaintSpan64To32, PaintPixel64To32);
    }
}

// Spans where the source paints only transparent pixels (the canvas of a
// stroke's first pass): a transparent destination under every kind of
// source, and destinations whose painted pixels alone are transparent.
TEST(Span64Rows, ThirtyTwoBitDestinationsPaintedOnlyWhereTransparent)
{
    std::mt19937 rng(6400);
    for (const TPaintContext32& ctx : SpanRowsContexts32({255u, 254u, 1u, 0u})) {
        for (bool allClear : {true, false}) {
            std::vector<TPixel32> dst(600);
            std::vector<TPixel64> src(dst.size());
            for (size_t i = 0; i < dst.size(); ++i) {
                src[i] = SpanRowsPixel64(rng, SpanRowsSourceAlpha(rng, int32_t(i)));
                const bool clear = allClear || src[i].m_a != 0;
                dst[i].m_v = (clear ? 0u : SpanRowsPick16(rng) >> 8) << 24 | (rng() & 0xFFFFFF);
            }
            ExpectSpansMatchPixels(ctx, dst, src, PaintSpan64To32, PaintPixel64To32);
        }
    }
}

// Short spans, the rows of small dabs: every length up to five groups of
// eight, so that the vector groups meet every tail, over destinations of
// mixed runs and over ones transparent wherever the source paints.
TEST(Span64Rows, ShortThirtyTwoBitDestinationSpansPaintAsPixelByPixel)
{
    std::mt19937 rng(3211);
    for (const TPaintContext32& ctx : SpanRowsContexts32({255u, 254u, 1u})) {
        for (int32_t count = 4; count <= 43; ++count) {
            for (bool clearWherePainted : {true, false}) {
                const std::vector<TPixel64> wide = SpanRowsDestination(rng, count);
                std::vector<TPixel32> dst(wide.size());
                std::vector<TPixel64> src(wide.size());
                for (size_t i = 0; i < wide.size(); ++i) {
                    src[i] = SpanRowsPixel64(rng, SpanRowsSourceAlpha(rng, int32_t(i + count)));
                    const uint32_t alpha = clearWherePainted && src[i].m_a != 0 ? 0u : wide[i].m_a >> 8;
                    dst[i].m_v = NarrowedTo32(wide[i], alpha);
                }
                ExpectSpansMatchPixels(ctx, dst, src, PaintSpan64To32, PaintPixel64To32);
            }
        }
    }
}

// The copies between the depths (op 0) convert whole spans as one pixel at
// a time does: 64 -> 32 keeps each channel's high byte, 32 -> 64 puts each
// byte there.
TEST(Span64Rows, CopiesBetweenDepthsConvertAsPixelByPixel)
{
    std::mt19937 rng(640);
    const std::vector<TPixel64> wide = SpanRowsDestination(rng, 37);
    std::vector<TPixel32> narrow(wide.size());
    for (TPixel32& p : narrow)
        p.m_v = rng();
    TPaintContext32 to32;
    to32.m_op = 0;
    ExpectSpansMatchPixels(to32, std::vector<TPixel32>(wide.size()), wide, PaintSpan64To32, PaintPixel64To32);
    TPaintContext64 to64;
    to64.m_op = 0;
    ExpectSpansMatchPixels(to64, std::vector<TPixel64>(wide.size()), narrow, PaintSpan32To64, PaintPixel32To64);

    const TPixel64 edge[4] = {{0x00FF, 0x0100, 0xFF00, 0xFFFF}, {0x1234, 0x8000, 0x7FFF, 0x0000},
                              {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, {0x0001, 0xFEFF, 0x00FF, 0x8080}};
    TPixel32 converted[4] = {};
    PaintSpan64To32(to32, edge, 0, converted, 0, 4);
    EXPECT_EQ(converted[0].m_v, 0xFFFF0100u);
    EXPECT_EQ(converted[1].m_v, 0x007F8012u);
    EXPECT_EQ(converted[2].m_v, 0xFFFFFFFFu);
    EXPECT_EQ(converted[3].m_v, 0x8000FE00u);
    TPixel64 widened[4] = {};
    PaintSpan32To64(to64, converted, 0, widened, 0, 4);
    EXPECT_EQ(widened[1].m_b, 0x1200);
    EXPECT_EQ(widened[1].m_g, 0x8000);
    EXPECT_EQ(widened[1].m_r, 0x7F00);
    EXPECT_EQ(widened[1].m_a, 0x0000);
    EXPECT_EQ(widened[2].m_a, 0xFF00);
}

// A span painted onto itself one pixel to the right runs pixel after pixel,
// each reading the pixel the one before has just written.
TEST(Span64Rows, OverlappingSpansReadTheSourceFirst)
{
    std::mt19937 rng(77);
    for (int32_t op : {int32_t(PAINT_NORMAL), int32_t(PAINT_NORMAL + 4), int32_t(PAINT_PROTECT_NORMAL + 4)}) {
        TPaintContext64 ctx;
        ctx.m_op = op;
        ctx.m_opacity = 40000;
        std::vector<TPixel64> row = SpanRowsDestination(rng, 65);
        std::vector<TPixel64> expected = row;
        for (int32_t i = 0; i < 64; ++i)
            expected[i + 1] = PaintPixel64To64(ctx, &expected[i + 1], &expected[i]);
        PaintSpan64To64(ctx, row.data(), 0, row.data(), 1, 64);
        EXPECT_TRUE(SameRows(row, expected)) << "op " << op;
    }
}

} // namespace
} // namespace vask
