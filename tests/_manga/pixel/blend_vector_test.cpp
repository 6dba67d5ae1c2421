// The vector paths of the blend rows and of the coverage painter give exactly
// what the one-pixel kernels give, over a broad set of pixel pairs.
#include "_manga/pixel/blend.h"
#include "_manga/pixel/blend_vector.h"
#include "_manga/pixel/paint_context.h"
#include "tests/_manga/pixel/blend_row_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

namespace vask {
namespace {

// Channel and alpha values around every edge of the kernels' branches.
const uint8_t kEdgeValues[] = {0, 1, 2, 64, 126, 127, 128, 129, 191, 253, 254, 255};
const uint32_t kOpacities[] = {255, 254, 128, 1, 0};

uint8_t PickValue(std::mt19937& rng)
{
    return rng() % 2 ? kEdgeValues[rng() % sizeof(kEdgeValues)] : uint8_t(rng());
}

uint32_t PickPixel(std::mt19937& rng, uint32_t alpha)
{
    return alpha << 24 | uint32_t(PickValue(rng)) << 16 | uint32_t(PickValue(rng)) << 8 | PickValue(rng);
}

// Rows of pixel pairs in runs of eight that take each early exit of the
// source-over rows: destinations all opaque or transparent, sources all
// transparent or opaque, and mixed alphas.
void MakeRows(std::mt19937& rng, int32_t count, std::vector<uint32_t>& dst, std::vector<uint32_t>& src)
{
    dst.resize(count);
    src.resize(count);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t run = (i / 8) % 6;
        const uint32_t dstAlpha = run == 0 || run == 1 ? (rng() % 4 == 0 ? 0 : 255) : run == 2 ? 0 : PickValue(rng);
        const uint32_t srcAlpha = run == 3 ? 0 : run == 4 ? 255 : PickValue(rng);
        dst[i] = PickPixel(rng, dstAlpha);
        src[i] = PickPixel(rng, srcAlpha);
    }
}

std::vector<uint32_t> ScalarResult(TBlendFunc32 kernel, std::vector<uint32_t> dst, const std::vector<uint32_t>& src,
                                   uint32_t opacity)
{
    for (size_t i = 0; i < dst.size(); ++i)
        kernel(dst[i], src[i], opacity);
    return dst;
}

void ExpectVectorRowMatchesKernel(TVectorRow32 vector, int32_t mode, bool keep, const char* name)
{
    const TBlendFunc32 kernel = GetBlendFunc32(mode, keep);
    std::mt19937 rng(mode * 2 + keep);
    for (uint32_t opacity : kOpacities) {
        for (int round = 0; round < 20; ++round) {
            std::vector<uint32_t> dst, src;
            MakeRows(rng, 203, dst, src);
            const std::vector<uint32_t> expected = ScalarResult(kernel, dst, src, opacity);
            const int32_t done = vector(dst.data(), src.data(), int32_t(dst.size()), opacity);
            ASSERT_GT(done, 0);
            for (int32_t i = 0; i < done; ++i)
                ASSERT_EQ(dst[i], expected[i]) << name << " mode " << mode << " keep " << keep << " opacity "
                                               << opacity << " pixel " << i;
        }
    }
}

TEST(BlendVector, RowsMatchTheScalarKernels)
{
    int32_t vectorised = 0;
    for (int32_t mode = BLEND_NORMAL; mode < BLEND_MODE_COUNT; ++mode) {
        const int32_t index = GetPaintOpForBlendMode(mode, 0) - PAINT_NORMAL;
        for (bool keep : {true, false}) {
            const TVectorRow32 sse2 = GetVectorRow32Sse2(index, keep);
            if (sse2 != nullptr) {
                ++vectorised;
                ExpectVectorRowMatchesKernel(sse2, mode, keep, "sse2");
            }
            if (const TVectorRow32 avx2 = GetVectorRow32Avx2(index, keep)) {
                EXPECT_NE(sse2, nullptr);
                ExpectVectorRowMatchesKernel(avx2, mode, keep, "avx2");
            }
        }
    }
    // Normal, thirteen separable modes (add and ldodge counted apart) and
    // the four colour-model modes under both rules.
    EXPECT_EQ(vectorised, 2 * 18);
}

void ExpectOverRowsMatchKernel(int32_t mode, const std::vector<uint32_t>& dst, const std::vector<uint32_t>& src,
                               uint32_t opacity)
{
    ExpectRowsMatchKernel(mode, false, dst, src, opacity);
}

bool HasOverRow(int32_t mode)
{
    return GetVectorRow32Sse2(GetPaintOpForBlendMode(mode, 0) - PAINT_NORMAL, false) != nullptr;
}

// Every pair of source and destination alpha, at the opacities around the
// kernels' branches and random colours, through both instruction sets; the
// pairs laid out once with the destination alpha and once with the source
// alpha constant along each group, so that every early exit is taken.
TEST(BlendVector, SourceOverRowsMatchTheKernelsOverEveryAlphaPair)
{
    for (int32_t mode = BLEND_NORMAL; mode < BLEND_MODE_COUNT; ++mode) {
        if (!HasOverRow(mode))
            continue;
        std::mt19937 rng(mode);
        for (uint32_t opacity : {255u, 254u, 200u, 128u, 1u}) {
            for (bool dstAlongGroups : {true, false}) {
                std::vector<uint32_t> dst(256 * 256), src(dst.size());
                for (size_t i = 0; i < dst.size(); ++i) {
                    const uint32_t slow = uint32_t(i >> 8), fast = uint32_t(i & 255);
                    dst[i] = PickPixel(rng, dstAlongGroups ? slow : fast);
                    src[i] = PickPixel(rng, dstAlongGroups ? fast : slow);
                }
                ExpectOverRowsMatchKernel(mode, dst, src, opacity);
            }
        }
    }
}

// A large random sample of pixel pairs at random opacities.
TEST(BlendVector, SourceOverRowsMatchTheKernelsOnRandomPixels)
{
    std::mt19937 rng(2024);
    for (int32_t mode = BLEND_NORMAL; mode < BLEND_MODE_COUNT; ++mode) {
        if (!HasOverRow(mode))
            continue;
        for (int round = 0; round < 8; ++round) {
            std::vector<uint32_t> dst(1 << 16), src(dst.size());
            for (size_t i = 0; i < dst.size(); ++i) {
                dst[i] = rng();
                src[i] = rng();
            }
            ExpectOverRowsMatchKernel(mode, dst, src, rng() % 256);
        }
    }
}

// The colour-model modes over colours that put their double-precision
// arithmetic on its edges: greys, white and black, pure and mixed hues at
// the sector edges, colours paired with themselves and their neighbours,
// and a stride through every colour against a set of partners; both rules,
// both instruction sets, opaque and mixed alphas.
TEST(BlendVector, ColourModeRowsMatchTheKernelsOnTheirEdges)
{
    const uint32_t kPartners[] = {0x000000, 0xFFFFFF, 0x808080, 0x010101, 0xFEFEFE, 0xFF0000, 0x00FF00, 0x0000FF,
                                  0xFFFF00, 0x00FFFF, 0xFF00FF, 0xFF8000, 0x80FF00, 0x0080FF, 0x7F7F80, 0xFFFFFE,
                                  0x000001, 0xC0FFEE, 0x123456, 0xFEDCBA};
    std::mt19937 rng(1818);
    std::vector<uint32_t> colours;
    for (uint32_t rgb = 0; rgb < (1u << 24); rgb += 1021)
        colours.push_back(rgb);
    for (int32_t mode : {BLEND_HUE, BLEND_SATURATION, BLEND_COLOR, BLEND_LUMINOSITY}) {
        std::vector<uint32_t> dst, src;
        for (uint32_t partner : kPartners) {
            for (uint32_t colour : colours) {
                const uint32_t alpha = rng() % 4 == 0 ? rng() & 0xFF : 255;
                dst.push_back(alpha << 24 | colour);
                src.push_back(0xFF000000u | partner);
                dst.push_back(0xFF000000u | partner);
                src.push_back(alpha << 24 | colour);
            }
        }
        for (uint32_t colour : colours) {
            dst.push_back(0xFF000000u | colour);
            src.push_back(0xFF000000u | colour);
            dst.push_back(0xFF000000u | colour);
            src.push_back(0xFF000000u | (colour ^ (1u << (8 * (rng() % 3)))));
        }
        dst.resize(dst.size() / 8 * 8);
        src.resize(dst.size());
        const int32_t index = GetPaintOpForBlendMode(mode, 0) - PAINT_NORMAL;
        for (bool keep : {true, false}) {
            const std::vector<uint32_t> expected = ScalarResult(GetBlendFunc32(mode, keep), dst, src, 255);
            const TVectorRow32 rows[] = {GetVectorRow32Sse2(index, keep), GetVectorRow32Avx2(index, keep)};
            ASSERT_NE(rows[0], nullptr);
            for (int isa = 0; isa < 2; ++isa) {
                if (rows[isa] == nullptr)
                    continue;
                std::vector<uint32_t> out = dst;
                ASSERT_EQ(rows[isa](out.data(), src.data(), int32_t(out.size()), 255), int32_t(out.size()));
                for (size_t i = 0; i < out.size(); ++i)
                    ASSERT_EQ(out[i], expected[i]) << (isa ? "avx2" : "sse2") << " mode " << mode << " keep " << keep
                                                   << " src " << std::hex << src[i] << " dst " << dst[i];
            }
        }
    }
}

// The dabs' source-over of one colour: every destination alpha under colour
// alphas and alphas around the kernel's branches, through both instruction
// sets and through the public row with its tail.
TEST(BlendVector, DabRowsMatchTheKernel)
{
    const TVectorDabRow32 rows[] = {GetVectorDabRow32Sse2(), GetVectorDabRow32Avx2()};
    ASSERT_NE(rows[0], nullptr);
    std::mt19937 rng(32);
    for (uint32_t colourAlpha : {255u, 254u, 200u, 128u, 1u, 0u}) {
        for (uint32_t alpha : {255u, 254u, 77u, 1u, 0u}) {
            const uint32_t colour = PickPixel(rng, colourAlpha);
            std::vector<uint32_t> dst(256 * 8 + 5);
            for (size_t i = 0; i < dst.size(); ++i)
                dst[i] = PickPixel(rng, i < 2048 ? uint32_t(i / 8) : PickValue(rng));
            std::vector<uint32_t> expected = dst;
            for (uint32_t& pixel : expected)
                BlendDabOver32(pixel, colour, alpha);
            for (int isa = 0; isa < 2; ++isa) {
                if (rows[isa] == nullptr)
                    continue;
                std::vector<uint32_t> out = dst;
                const int32_t done = rows[isa](out.data(), int32_t(out.size()), colour, alpha);
                ASSERT_GE(done, 2048);
                for (int32_t i = 0; i < done; ++i)
                    ASSERT_EQ(out[i], expected[i]) << (isa ? "avx2" : "sse2") << " colour " << std::hex << colour
                                                   << " alpha " << alpha << " dst " << dst[i];
            }
            std::vector<uint32_t> out = dst;
            BlendDabOverRow32(out.data(), int32_t(out.size()), colour, alpha);
            ASSERT_EQ(out, expected) << "colour " << std::hex << colour << " alpha " << alpha;
        }
    }
}

// The same at an alpha per pixel, skipped pixels among them.
TEST(BlendVector, DabAlphaRowsMatchTheKernel)
{
    const TVectorDabAlphaRow32 rows[] = {GetVectorDabAlphaRow32Sse2(), GetVectorDabAlphaRow32Avx2()};
    ASSERT_NE(rows[0], nullptr);
    std::mt19937 rng(33);
    for (uint32_t colourAlpha : {255u, 254u, 200u, 1u, 0u}) {
        const uint32_t colour = PickPixel(rng, colourAlpha);
        std::vector<uint32_t> dst(256 * 8 + 5), alphas(dst.size());
        for (size_t i = 0; i < dst.size(); ++i) {
            dst[i] = PickPixel(rng, i < 2048 ? uint32_t(i / 8) : PickValue(rng));
            alphas[i] = (i / 8) % 5 == 4 || rng() % 7 == 0 ? kDabSkip : PickValue(rng);
        }
        std::vector<uint32_t> expected = dst;
        for (size_t i = 0; i < dst.size(); ++i)
            if (alphas[i] != kDabSkip)
                BlendDabOver32(expected[i], colour, alphas[i]);
        for (int path = 0; path < 3; ++path) {
            if (path < 2 && rows[path] == nullptr)
                continue;
            std::vector<uint32_t> out = dst;
            int32_t done = int32_t(out.size());
            if (path < 2)
                done = rows[path](out.data(), alphas.data(), int32_t(out.size()), colour);
            else
                BlendDabOverAlphaRow32(out.data(), alphas.data(), int32_t(out.size()), colour);
            ASSERT_GE(done, 2048);
            for (int32_t i = 0; i < done; ++i)
                ASSERT_EQ(out[i], expected[i]) << "path " << path << " colour " << std::hex << colour << " alpha "
                                               << alphas[i] << " dst " << dst[i];
        }
    }
}

// Short rows and every tail length through the public dab rows, whose
// tails run padded through the vector groups.
TEST(BlendVector, DabRowTailsMatchTheKernel)
{
    std::mt19937 rng(34);
    for (int32_t count = 1; count <= 19; ++count) {
        for (int round = 0; round < 40; ++round) {
            const uint32_t colour = PickPixel(rng, PickValue(rng));
            const uint32_t alpha = PickValue(rng);
            std::vector<uint32_t> dst(count), alphas(count);
            for (int32_t i = 0; i < count; ++i) {
                dst[i] = PickPixel(rng, round % 3 == 0 ? 255 : PickValue(rng));
                alphas[i] = rng() % 5 == 0 ? kDabSkip : PickValue(rng);
            }
            std::vector<uint32_t> expected = dst, expectedAlphas = dst;
            for (int32_t i = 0; i < count; ++i) {
                BlendDabOver32(expected[i], colour, alpha);
                if (alphas[i] != kDabSkip)
                    BlendDabOver32(expectedAlphas[i], colour, alphas[i]);
            }
            std::vector<uint32_t> out = dst;
            BlendDabOverRow32(out.data(), count, colour, alpha);
            ASSERT_EQ(out, expected) << "count " << count << " colour " << std::hex << colour << " alpha " << alpha;
            out = dst;
            BlendDabOverAlphaRow32(out.data(), alphas.data(), count, colour);
            ASSERT_EQ(out, expectedAlphas) << "count " << count << " colour " << std::hex << colour;
        }
    }
}

// 64-bit pixels: channels near the kernel's edges or random, alphas from a
// list of edges and random values paired every way, laid out so that groups
// take the skip and copy exits too.
uint32_t Pick16(std::mt19937& rng)
{
    static const uint32_t kEdges16[] = {0, 1, 2, 255, 256, 257, 32767, 32768, 65279, 65280, 65534, 65535};
    return rng() % 2 ? kEdges16[rng() % (sizeof(kEdges16) / sizeof(kEdges16[0]))] : rng() & 0xFFFF;
}

uint64_t PickPixel64(std::mt19937& rng, uint32_t alpha)
{
    return uint64_t(alpha) << 48 | uint64_t(Pick16(rng)) << 32 | uint64_t(Pick16(rng)) << 16 | Pick16(rng);
}

// Every 64-bit row of both rules against its kernel through both instruction
// sets: destinations of every alpha, sources in groups that are transparent,
// opaque or mixed, and sources that equal the destination but in one channel.
TEST(BlendVector, Rows64MatchTheKernels)
{
    int32_t vectorised = 0;
    for (int32_t mode = BLEND_NORMAL; mode < BLEND_MODE_COUNT; ++mode) {
        const int32_t index = GetPaintOpForBlendMode(mode, 0) - PAINT_NORMAL;
        for (bool keep : {true, false}) {
            const TVectorRow64 rows[] = {GetVectorRow64Sse2(index, keep), GetVectorRow64Avx2(index, keep)};
            if (rows[0] == nullptr) {
                EXPECT_EQ(rows[1], nullptr);
                continue;
            }
            ++vectorised;
            const TBlendFunc64 kernel = GetBlendFunc64(mode, keep);
            std::mt19937 rng(64 + mode * 2 + keep);
            for (uint32_t opacity : {65535u, 65534u, 32768u, 257u, 1u, 0u}) {
                for (int round = 0; round < 12; ++round) {
                    std::vector<uint64_t> dst(1024), src(dst.size());
                    for (size_t i = 0; i < dst.size(); ++i) {
                        const uint32_t run = uint32_t(i / 4) % 5;
                        dst[i] = PickPixel64(rng, run == 3 ? 0 : run == 4 ? 65535 : Pick16(rng));
                        src[i] = PickPixel64(rng, run == 0 ? 0 : run == 1 ? 65535 : Pick16(rng));
                        if (round % 2 == 1 && run == 2)
                            src[i] = dst[i] ^ (uint64_t(rng() & 1) << (16 * (rng() % 3)));
                    }
                    std::vector<uint64_t> expected = dst;
                    for (size_t i = 0; i < dst.size(); ++i)
                        kernel(expected[i], src[i], opacity);
                    for (int isa = 0; isa < 2; ++isa) {
                        if (rows[isa] == nullptr)
                            continue;
                        std::vector<uint64_t> out = dst;
                        ASSERT_EQ(rows[isa](out.data(), src.data(), int32_t(out.size()), opacity),
                                  int32_t(out.size()));
                        for (size_t i = 0; i < out.size(); ++i)
                            ASSERT_EQ(out[i], expected[i]) << (isa ? "avx2" : "sse2") << " mode " << mode << " keep "
                                                           << keep << " opacity " << opacity << " src " << std::hex
                                                           << src[i] << " dst " << dst[i];
                    }
                }
            }
        }
    }
    // Normal and the eighteen separable modes (add and ldodge counted
    // apart), under both rules.
    EXPECT_EQ(vectorised, 2 * 19);
}

// The dabs' source-over of one colour at 64 bits, through both instruction
// sets and the public row with its tail.
TEST(BlendVector, DabRows64MatchTheKernel)
{
    const TVectorDabRow64 rows[] = {GetVectorDabRow64Sse2(), GetVectorDabRow64Avx2()};
    ASSERT_NE(rows[0], nullptr);
    std::mt19937 rng(6464);
    for (uint32_t colourAlpha : {65535u, 65534u, 40000u, 257u, 1u, 0u}) {
        for (uint32_t alpha : {65535u, 65534u, 32768u, 1u, 0u}) {
            const uint64_t colour = PickPixel64(rng, colourAlpha);
            std::vector<uint64_t> dst(1027);
            for (size_t i = 0; i < dst.size(); ++i) {
                const uint32_t run = uint32_t(i / 4) % 4;
                dst[i] = PickPixel64(rng, run == 0 ? 0 : run == 1 ? 65535 : Pick16(rng));
            }
            std::vector<uint64_t> expected = dst;
            for (uint64_t& pixel : expected)
                BlendDabOver64(pixel, colour, alpha);
            std::vector<TPixel64> pixels(dst.size());
            for (int isa = 0; isa < 3; ++isa) {
                if (isa < 2 && rows[isa] == nullptr)
                    continue;
                std::memcpy(static_cast<void*>(pixels.data()), dst.data(), dst.size() * sizeof(uint64_t));
                int32_t done = int32_t(dst.size());
                if (isa < 2)
                    done = rows[isa](pixels.data(), int32_t(pixels.size()), colour, alpha);
                else
                    BlendDabOverRow64(pixels.data(), int32_t(pixels.size()), colour, alpha);
                ASSERT_GE(done, 1024);
                std::vector<uint64_t> out(dst.size());
                std::memcpy(out.data(), pixels.data(), out.size() * sizeof(uint64_t));
                for (int32_t i = 0; i < done; ++i)
                    ASSERT_EQ(out[i], expected[i]) << "path " << isa << " colour " << std::hex << colour << " alpha "
                                                   << alpha << " dst " << dst[i];
            }
        }
    }
}

TEST(BlendVector, PublicRowsMatchTheKernelsWithTails)
{
    std::mt19937 rng(99);
    for (int32_t mode = 0; mode < BLEND_MODE_COUNT; ++mode) {
        for (bool keep : {true, false}) {
            for (int32_t count : {1, 3, 7, 8, 13, 64}) {
                std::vector<uint32_t> dst, src;
                MakeRows(rng, count, dst, src);
                const std::vector<uint32_t> expected = ScalarResult(GetBlendFunc32(mode, keep), dst, src, 200);
                GetBlendRowFunc32(mode, keep)(dst.data(), src.data(), count, 200);
                ASSERT_EQ(dst, expected) << "mode " << mode << " keep " << keep << " count " << count;
                std::vector<uint64_t> dst64(count), src64(count);
                for (int32_t i = 0; i < count; ++i) {
                    dst64[i] = PickPixel64(rng, Pick16(rng));
                    src64[i] = PickPixel64(rng, Pick16(rng));
                }
                std::vector<uint64_t> expected64 = dst64;
                for (int32_t i = 0; i < count; ++i)
                    GetBlendFunc64(mode, keep)(expected64[i], src64[i], 51400);
                GetBlendRowFunc64(mode, keep)(dst64.data(), src64.data(), count, 51400);
                ASSERT_EQ(dst64, expected64) << "64-bit mode " << mode << " keep " << keep << " count " << count;
            }
        }
    }
}

// Op 28 at the opacity with a colour of the alpha.
TPaintContext32 MakeNormalContext(std::mt19937& rng, uint32_t opacity, uint32_t colourAlpha)
{
    TPaintContext32 ctx;
    ctx.m_op = PAINT_NORMAL;
    ctx.m_opacity = static_cast<uint8_t>(opacity);
    ctx.m_color.m_v = PickPixel(rng, colourAlpha);
    return ctx;
}

// The destinations of MakeRows.
std::vector<TPixel32> MakeDestinationRow(std::mt19937& rng, int32_t count)
{
    std::vector<uint32_t> dst, unused;
    MakeRows(rng, count, dst, unused);
    std::vector<TPixel32> row(dst.size());
    for (size_t i = 0; i < dst.size(); ++i)
        row[i].m_v = dst[i];
    return row;
}

// The row painted whole (groups of eight where the processor has AVX2) and
// in spans of seven (groups of four) gives the expected pixels.
template <class TCoverage>
void ExpectCoverageSpans(void (*paint)(const TPaintContext32&, const TCoverage*, int32_t, TPixel32*, int32_t, int32_t),
                         const TPaintContext32& ctx, const std::vector<TCoverage>& coverage,
                         std::vector<TPixel32> row, const std::vector<TPixel32>& expected)
{
    std::vector<TPixel32> bySeven = row;
    paint(ctx, coverage.data(), 0, row.data(), 0, int32_t(row.size()));
    for (int32_t x = 0; x < int32_t(row.size()); x += 7)
        paint(ctx, coverage.data(), x, bySeven.data(), x, std::min(7, int32_t(row.size()) - x));
    for (size_t i = 0; i < row.size(); ++i) {
        ASSERT_EQ(row[i].m_v, expected[i].m_v) << "opacity " << int(ctx.m_opacity) << " pixel " << i;
        ASSERT_EQ(bySeven[i].m_v, expected[i].m_v) << "opacity " << int(ctx.m_opacity) << " pixel " << i;
    }
}

// Op 28 from 8-bit coverage: the row painter (vector groups over opaque and
// transparent destinations) against the same pixels painted one at a time.
TEST(BlendVector, CoverageRowMatchesPixelByPixel)
{
    std::mt19937 rng(5);
    for (uint32_t opacity : kOpacities) {
        for (uint32_t colourAlpha : {255u, 128u, 0u}) {
            const TPaintContext32 ctx = MakeNormalContext(rng, opacity, colourAlpha);
            const std::vector<TPixel32> row = MakeDestinationRow(rng, 197);
            std::vector<TPixel8> coverage(row.size());
            for (size_t i = 0; i < row.size(); ++i)
                coverage[i].m_v = i % 16 < 4 ? 0 : PickValue(rng);
            std::vector<TPixel32> expected(row.size());
            for (size_t i = 0; i < row.size(); ++i)
                expected[i] = PaintPixel8To32(ctx, &row[i], &coverage[i]);
            ExpectCoverageSpans(PaintSpan8To32, ctx, coverage, row, expected);
        }
    }
}

// Op 28 from 16-bit coverage into 32-bit pixels (at full opacity the first
// pass in groups of eight with AVX2, of four with SSE2, then the dabs'
// vector rows) against the same pixels painted one at a time, over runs of
// transparent, opaque and mixed destinations and coverage with zeros and
// full values.
TEST(BlendVector, Coverage16RowInto32MatchesPixelByPixel)
{
    std::mt19937 rng(6);
    for (uint32_t opacity : {255u, 254u}) {
        for (uint32_t colourAlpha : {255u, 128u, 0u}) {
            const TPaintContext32 ctx = MakeNormalContext(rng, opacity, colourAlpha);
            const std::vector<TPixel32> row = MakeDestinationRow(rng, 301);
            std::vector<TPixel16> coverage(row.size());
            for (TPixel16& s : coverage) {
                const uint32_t pick = rng() % 4;
                s.m_v = static_cast<uint16_t>(pick == 0 ? 0 : pick == 1 ? 65535 : rng());
            }
            std::vector<TPixel32> expected = row;
            for (int32_t x = 0; x < int32_t(row.size()); ++x)
                PaintSpan16To32(ctx, coverage.data(), x, expected.data(), x, 1);
            ExpectCoverageSpans(PaintSpan16To32, ctx, coverage, row, expected);
        }
    }
}

// Op 28 from 16-bit coverage into 64-bit pixels, against the same pixels
// painted one at a time: the vector rows of both instruction sets over opaque
// rows at every start, and the public painter over rows with a translucent
// or clear pixel now and then (where the rows stop) in spans of odd widths.
std::vector<TPixel64> PaintOneByOne(const TPaintContext64& ctx, std::vector<TPixel64> pixels,
                                    const std::vector<TPixel16>& coverage)
{
    for (size_t i = 0; i < pixels.size(); ++i)
        PaintSpan16To64(ctx, coverage.data(), int32_t(i), pixels.data(), int32_t(i), 1);
    return pixels;
}

TEST(BlendVector, CoverageRows64MatchPixelByPixel)
{
    const TVectorCoverRow64 rows[] = {GetVectorCoverRow64Sse2(), GetVectorCoverRow64Avx2()};
    ASSERT_NE(rows[0], nullptr);
    std::mt19937 rng(1664);
    for (uint32_t opacity : {65535u, 65534u, 32768u, 257u, 1u, 0u}) {
        for (uint32_t colourAlpha : {65535u, 65534u, 40000u, 1u, 0u}) {
            TPaintContext64 ctx;
            ctx.m_op = PAINT_NORMAL;
            ctx.m_opacity = static_cast<uint16_t>(opacity);
            const uint64_t colour = PickPixel64(rng, colourAlpha);
            std::memcpy(static_cast<void*>(&ctx.m_color), &colour, sizeof colour);
            std::vector<TPixel64> opaque(1031), mixed(opaque.size());
            std::vector<TPixel16> coverage(opaque.size());
            for (size_t i = 0; i < opaque.size(); ++i) {
                const uint64_t pixel = PickPixel64(rng, 65535);
                std::memcpy(static_cast<void*>(&opaque[i]), &pixel, sizeof pixel);
                mixed[i] = opaque[i];
                if (i % 61 < 2)
                    mixed[i].m_a = static_cast<uint16_t>(i % 61 == 0 ? 0 : Pick16(rng));
                coverage[i].m_v = static_cast<uint16_t>(i % 32 < 4 ? 0 : i % 32 < 8 ? 65535 : Pick16(rng));
            }
            const std::vector<TPixel64> expectOpaque = PaintOneByOne(ctx, opaque, coverage);
            for (int isa = 0; isa < 2; ++isa) {
                if (rows[isa] == nullptr)
                    continue;
                for (int32_t start = 0; start < 4; ++start) {
                    std::vector<TPixel64> out = opaque;
                    const int32_t count = int32_t(out.size()) - start;
                    const int32_t done = rows[isa](out.data() + start, coverage.data() + start, count, colour, opacity);
                    ASSERT_GT(done, count - 4);
                    for (int32_t i = start; i < start + done; ++i)
                        ASSERT_EQ(std::memcmp(&out[i], &expectOpaque[i], sizeof(TPixel64)), 0)
                            << (isa ? "avx2" : "sse2") << " opacity " << opacity << " pixel " << i;
                }
            }
            const std::vector<TPixel64> expectMixed = PaintOneByOne(ctx, mixed, coverage);
            for (int32_t span : {1031, 13, 7, 3}) {
                std::vector<TPixel64> out = mixed;
                for (int32_t x = 0; x < int32_t(out.size()); x += span)
                    PaintSpan16To64(ctx, coverage.data(), x, out.data(), x, std::min(span, int32_t(out.size()) - x));
                ASSERT_EQ(std::memcmp(out.data(), expectMixed.data(), out.size() * sizeof(TPixel64)), 0)
                    << "span " << span << " opacity " << opacity;
            }
        }
    }
}

} // namespace
} // namespace vask
