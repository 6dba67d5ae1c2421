// Pins the rows of the normal painters that area application and the dab
// image stamps run over whole tiles: 16-bit coverage into 32-bit pixels and
// 8-bit coverage into 64-bit pixels. Rows of every length the vector groups
// and their tails see, over edge and random pixels and coverages, are
// painted under each context and hashed; the hashes were taken from the
// one-pixel-at-a-time painters, so any faster form must give the same bytes.
#include "_manga/pixel/paint_context.h"

#include "_manga/image/image.h"
#include "_manga/pixel/pixel.h"
#include "_manga/pixel/pixel_math.h"
#include "tests/support/byte_hash.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace vask {
namespace {

const int32_t kLengths[] = {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 32, 33, 127, 128, 129, 300};

uint64_t NextRandom(uint64_t& state)
{
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
}

// A pixel of the edge kinds the painters branch on (transparent, opaque,
// nearly either, already the colour) or of random bytes.
uint32_t PickPixel32(uint64_t& state, uint32_t colour)
{
    const uint32_t bits = static_cast<uint32_t>(NextRandom(state) >> 16);
    switch (NextRandom(state) % 7) {
    case 0:
        return bits & 0x00FFFFFFu;
    case 1:
        return bits | 0xFF000000u;
    case 2:
        return (bits & 0x00FFFFFFu) | (NextRandom(state) % 2 == 0 ? 0x01000000u : 0xFE000000u);
    case 3:
        return (colour & 0x00FFFFFFu) | (bits & 0xFF000000u);
    case 4:
        return colour;
    case 5:
        return 0;
    default:
        return bits;
    }
}

uint16_t PickCoverage16(uint64_t& state)
{
    const uint16_t edges[] = {0, 0, 1, 255, 256, 0xFF00, 0xFFFE, 0xFFFF, 0xFFFF};
    const uint64_t pick = NextRandom(state) % 12;
    return pick < 9 ? edges[pick] : static_cast<uint16_t>(NextRandom(state) >> 24);
}

TPixel64 PickPixel64(uint64_t& state, const TPixel64& colour)
{
    const uint64_t bits = NextRandom(state);
    TPixel64 p{static_cast<uint16_t>(bits), static_cast<uint16_t>(bits >> 16), static_cast<uint16_t>(bits >> 32),
               static_cast<uint16_t>(bits >> 48)};
    switch (NextRandom(state) % 7) {
    case 0:
        p.m_a = 0;
        break;
    case 1:
        p.m_a = 65535;
        break;
    case 2:
        p.m_a = NextRandom(state) % 2 == 0 ? 1 : 65534;
        break;
    case 3:
        p = TPixel64{colour.m_b, colour.m_g, colour.m_r, p.m_a};
        break;
    case 4:
        p = colour;
        break;
    case 5:
        p = TPixel64{0, 0, 0, 0};
        break;
    default:
        break;
    }
    return p;
}

uint64_t Bits(const TPixel64& p)
{
    return uint64_t(p.m_b) | uint64_t(p.m_g) << 16 | uint64_t(p.m_r) << 32 | uint64_t(p.m_a) << 48;
}

uint8_t PickCoverage8(uint64_t& state)
{
    const uint8_t edges[] = {0, 0, 1, 128, 254, 255, 255};
    const uint64_t pick = NextRandom(state) % 10;
    return pick < 7 ? edges[pick] : static_cast<uint8_t>(NextRandom(state) >> 24);
}

// Every length of rows painted through the pair's span painter, all hashed.
template <class TCtx, class TDst, class TSrc, class TPickDst, class TPickSrc, class TPaint>
uint64_t HashRows(const TCtx& ctx, uint64_t seed, TPickDst pickDst, TPickSrc pickSrc, TPaint paint)
{
    uint64_t state = seed;
    uint64_t hash = kByteHashStart;
    for (int32_t pass = 0; pass < 8; ++pass) {
        for (int32_t length : kLengths) {
            std::vector<TDst> dst(static_cast<size_t>(length) + 2);
            std::vector<TSrc> src(static_cast<size_t>(length) + 2);
            for (size_t i = 0; i < dst.size(); ++i) {
                dst[i] = pickDst(state);
                src[i] = pickSrc(state);
            }
            // Painted from the second pixel on, so the neighbours show writes past the span.
            paint(ctx, src.data(), dst.data(), length);
            hash = AddToHash(hash, dst.data(), dst.size() * sizeof(TDst));
        }
    }
    return hash;
}

struct TCase16To32 {
    uint32_t opacity;
    uint32_t colour;
    bool gamma;
    uint64_t hash;
};

TEST(SpanNormalRows, CoverageRowsInto32BitPixelsKeepTheirBytes)
{
    const TCase16To32 cases[] = {
        {255, 0xFF3366CCu, false, 0x47bc0830a23ff1d5},
        {255, 0xFF000000u, false, 0xc825f0d56177165d},
        {255, 0xFFFFFFFFu, false, 0xbc82a88437649f27},
        {254, 0xFF3366CCu, false, 0x6ff168373fa1e6aa},
        {1, 0xFF3366CCu, false, 0x56f42a26aff6f0d7},
        {255, 0x80C86432u, false, 0xf35a4040ad8e8afb},
        {255, 0x00C86432u, false, 0x8e1e51c3fa3badef},
        {255, 0xFF3366CCu, true, 0xaea0c7d89b67c83a},
        {100, 0x80C86432u, true, 0x36e9ea52cfdc04cb},
    };
    for (const TCase16To32& c : cases) {
        TPaintContext32 ctx;
        ctx.m_op = PAINT_NORMAL;
        ctx.m_opacity = static_cast<uint8_t>(c.opacity);
        ctx.m_color = TPixel32{c.colour};
        ctx.m_gamma = c.gamma;
        const uint64_t hash = HashRows<TPaintContext32, TPixel32, TPixel16>(
            ctx, 0x9E3779B97F4A7C15ull ^ c.colour ^ c.opacity,
            [&](uint64_t& state) { return TPixel32{PickPixel32(state, c.colour)}; },
            [](uint64_t& state) { return TPixel16{PickCoverage16(state)}; },
            [](const TPaintContext32& context, const TPixel16* src, TPixel32* dst, int32_t count) {
                PaintSpan16To32(context, src, 1, dst, 1, count);
            });
        EXPECT_EQ(hash, c.hash) << std::hex << "o " << c.opacity << " C " << c.colour << " gamma " << c.gamma;
    }
}

struct TCase8To64 {
    int32_t op;
    uint32_t opacity;
    uint32_t colourAlpha;
    bool gamma;
    bool texture;
    uint64_t hash;
};

// The case's context without its texture.
TPaintContext64 MakeContext8To64(const TCase8To64& c)
{
    TPaintContext64 ctx;
    ctx.m_op = c.op;
    ctx.m_opacity = static_cast<uint16_t>(c.opacity);
    ctx.m_color = TPixel64{0x3333, 0x6666, 0xCCCC, static_cast<uint16_t>(c.colourAlpha)};
    ctx.m_gamma = c.gamma;
    return ctx;
}

// HashRows of 8-bit coverage picked by pickSrc over edge and random 64-bit pixels.
template <class TPickSrc>
uint64_t HashRows8To64(const TPaintContext64& ctx, uint64_t seed, TPickSrc pickSrc)
{
    const TPixel64 colour = ctx.m_color;
    return HashRows<TPaintContext64, TPixel64, TPixel8>(
        ctx, seed, [&](uint64_t& state) { return PickPixel64(state, colour); }, pickSrc,
        [](const TPaintContext64& context, const TPixel8* src, TPixel64* dst, int32_t count) {
            PaintSpan8To64(context, src, 1, dst, 1, count);
        });
}

TEST(SpanNormalRows, CoverageRowsInto64BitPixelsKeepTheirBytes)
{
    // A small texture that repeats across the rows.
    CImage8 texture(5, 3);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 5; ++x)
            texture.SetPixel(x, y, TPixel8{static_cast<uint8_t>(37 * x + 91 * y + 11)});
    const TCase8To64 cases[] = {
        {PAINT_NORMAL, 65535, 65535, false, false, 0x41dc7c0584b7093f},
        {PAINT_NORMAL, 40000, 65535, false, false, 0x5e1d6f7ee8f004ea},
        {PAINT_NORMAL, 1, 65535, false, false, 0x1ddd614690fa3ef5},
        {PAINT_NORMAL, 65535, 30000, false, false, 0x7d18d29c57608921},
        {PAINT_NORMAL, 65535, 0, false, false, 0x6ea5c6ddef624b4b},
        {PAINT_NORMAL, 65535, 65535, true, false, 0x350a864145e56d8},
        {PAINT_NORMAL, 50000, 65535, false, true, 0x28bfc38525a636d6},
        {PAINT_COPY, 65535, 65535, false, false, 0x41dc7c0584b7093f},
    };
    for (const TCase8To64& c : cases) {
        TPaintContext64 ctx = MakeContext8To64(c);
        if (c.texture) {
            ctx.m_texture = &texture;
            ctx.m_textureMode = 0;
            ctx.m_textureStrength = 200;
            ctx.m_textureX = 3;
            ctx.m_spanX = 7;
            ctx.m_spanY = 2;
        }
        const uint64_t hash =
            HashRows8To64(ctx, 0xD1B54A32D192ED03ull ^ c.opacity ^ (uint64_t(c.colourAlpha) << 20),
                          [](uint64_t& state) { return TPixel8{PickCoverage8(state)}; });
        EXPECT_EQ(hash, c.hash) << "op " << c.op << " o " << c.opacity << " Ca " << c.colourAlpha << " gamma "
                                << c.gamma << " texture " << c.texture;
    }
}

// Dab images leave long stretches of coverage 0 around and inside the tip:
// rows whose coverage comes in runs of 0 (1 to 40 pixels) between edge and
// random values, painted and hashed as above.
TEST(SpanNormalRows, CoverageRowsWithEmptyStretchesInto64BitPixelsKeepTheirBytes)
{
    const TCase8To64 cases[] = {
        {PAINT_NORMAL, 65535, 65535, false, false, 0x3a769d4e1fbf5127},
        {PAINT_NORMAL, 40000, 65535, false, false, 0x1a5b9a3e16da289c},
        {PAINT_NORMAL, 65535, 30000, false, false, 0x072054c1b1e0a5c4},
    };
    for (const TCase8To64& c : cases) {
        int32_t emptyLeft = 0;
        const uint64_t hash = HashRows8To64(
            MakeContext8To64(c), 0x94D049BB133111EBull ^ c.opacity ^ (uint64_t(c.colourAlpha) << 20),
            [&](uint64_t& state) {
                if (emptyLeft == 0 && NextRandom(state) % 6 == 0)
                    emptyLeft = 1 + static_cast<int32_t>(NextRandom(state) % 40);
                if (emptyLeft == 0)
                    return TPixel8{PickCoverage8(state)};
                --emptyLeft;
                return TPixel8{0};
            });
        EXPECT_EQ(hash, c.hash) << "o " << c.opacity << " Ca " << c.colourAlpha;
    }
}

// The vector groups of the opaque colour's rows against the one-pixel
// painter, pixel for pixel: edge and random destinations under coverage
// with runs of 0, at full, high, low and the lowest opacity.
TEST(SpanNormalRows, OpaqueColourRowsInto64BitPixelsEqualThePixelPainter)
{
    const TPixel64 colour{0x3333, 0x6666, 0xCCCC, 65535};
    uint64_t state = 0x2545F4914F6CDD1Dull;
    for (uint32_t opacity : {65535u, 65534u, 40000u, 1u}) {
        TPaintContext64 ctx;
        ctx.m_op = PAINT_NORMAL;
        ctx.m_opacity = static_cast<uint16_t>(opacity);
        ctx.m_color = colour;
        for (int32_t length : kLengths) {
            std::vector<TPixel64> dst(static_cast<size_t>(length));
            std::vector<TPixel8> src(static_cast<size_t>(length));
            for (int32_t i = 0; i < length; ++i) {
                dst[i] = PickPixel64(state, colour);
                const bool empty = NextRandom(state) % 3 == 0;
                src[i] = TPixel8{empty ? uint8_t(0) : PickCoverage8(state)};
            }
            std::vector<TPixel64> painted = dst;
            PaintSpan8To64(ctx, src.data(), 0, painted.data(), 0, length);
            for (int32_t i = 0; i < length; ++i) {
                const TPixel64 expected = PaintPixel8To64(ctx, &dst[i], &src[i]);
                ASSERT_EQ(Bits(painted[i]), Bits(expected))
                    << "o " << opacity << " length " << length << " pixel " << i << " s " << int(src[i].m_v);
            }
        }
    }
}

// Onto transparent pixels the colour's channels arrive with alpha s x 257,
// times the opacity through Div65535 below full opacity; s = 0 leaves the
// pixel. Every coverage at opacities across the range.
TEST(SpanNormalRows, CoverageOntoTransparent64BitPixelsIsTheScaledCoverage)
{
    const TPixel64 colour{0x3333, 0x6666, 0xCCCC, 65535};
    std::vector<uint32_t> opacities;
    for (uint32_t o = 1; o < 65535; o += 97)
        opacities.push_back(o);
    opacities.push_back(65534);
    opacities.push_back(65535);
    for (uint32_t o : opacities) {
        TPaintContext64 ctx;
        ctx.m_op = PAINT_NORMAL;
        ctx.m_opacity = static_cast<uint16_t>(o);
        ctx.m_color = colour;
        TPixel8 src[256];
        TPixel64 dst[256];
        for (uint32_t s = 0; s < 256; ++s) {
            src[s] = TPixel8{static_cast<uint8_t>(s)};
            dst[s] = TPixel64{static_cast<uint16_t>(s * 7), 9, static_cast<uint16_t>(s), 0};
        }
        PaintSpan8To64(ctx, src, 0, dst, 0, 256);
        for (uint32_t s = 0; s < 256; ++s) {
            const uint32_t alpha = o == 65535 ? s * 257 : Div65535(s * 257 * o);
            const TPixel64 expected = s == 0 ? TPixel64{0, 9, 0, 0} : TPixel64{0x3333, 0x6666, 0xCCCC, uint16_t(alpha)};
            ASSERT_EQ(dst[s].m_b, expected.m_b) << "o " << o << " s " << s;
            ASSERT_EQ(dst[s].m_g, expected.m_g) << "o " << o << " s " << s;
            ASSERT_EQ(dst[s].m_r, expected.m_r) << "o " << o << " s " << s;
            ASSERT_EQ(dst[s].m_a, expected.m_a) << "o " << o << " s " << s;
        }
    }
}

} // namespace
} // namespace vask
