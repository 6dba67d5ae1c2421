// The source-over vector rows of normal, add and linear dodge, and the row of
// normal the painters of 64-bit sources use, on rows shaped like real layers:
// runs of transparent, opaque and soft source pixels over runs of
// transparent, opaque and part-covered destinations, started at every offset
// and cut at every length, through both instruction sets. Every painted pixel
// is the one-pixel kernel's and every pixel past the painted groups stays.
#include "_manga/pixel/blend.h"
#include "_manga/pixel/blend_vector.h"
#include "_manga/pixel/paint_context.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace vask {
namespace {

// Alphas in runs of 1 to 70 pixels: 0, 255, or soft (1..254, with 1 and 254
// often); runs of 0 come most, as in a layer.
std::vector<uint32_t> LayerRunPixels(std::mt19937& rng, size_t count)
{
    std::vector<uint32_t> pixels(count);
    size_t i = 0;
    while (i < count) {
        const uint32_t kind = rng() % 8;
        const size_t end = std::min(count, i + 1 + rng() % 70);
        for (; i < end; ++i) {
            const uint32_t soft = rng() % 4 == 0 ? (rng() % 2 ? 1 : 254) : 1 + rng() % 254;
            const uint32_t alpha = kind < 4 ? 0 : kind < 6 ? 255 : soft;
            pixels[i] = alpha << 24 | (rng() & 0xFFFFFFu);
        }
    }
    return pixels;
}

// Normal as the painters of 64-bit sources mix it: the keep-alpha kernel
// over opaque destinations, the source-over one elsewhere.
void LerpOverKernel(uint32_t& dst, uint32_t src, uint32_t opacity)
{
    if (dst >> 24 == 255)
        BlendNormalProtect32(dst, src, opacity);
    else
        BlendNormal32(dst, src, opacity);
}

int32_t KernelIndexOf(int32_t mode)
{
    return GetPaintOpForBlendMode(mode, 0) - PAINT_NORMAL;
}

struct TOverRowCase {
    const char* name;
    TBlendFunc32 kernel;
    TVectorRow32 sse2;
    TVectorRow32 avx2;
};

std::vector<TOverRowCase> OverRowCases()
{
    std::vector<TOverRowCase> cases;
    for (int32_t mode : {BLEND_NORMAL, BLEND_ADD, BLEND_LDODGE}) {
        const int32_t index = KernelIndexOf(mode);
        cases.push_back({GetBlendModeName(mode), GetBlendFunc32(mode, false), GetVectorRow32Sse2(index, false),
                         GetVectorRow32Avx2(index, false)});
    }
    cases.push_back({"normal lerped over opaque", LerpOverKernel, GetVectorLerpOverRow32Sse2(),
                     GetVectorLerpOverRow32Avx2()});
    return cases;
}

// Runs a case's row of one instruction set (0 SSE2, 1 AVX2) on dst[start,
// start + length) and expects the kernel's pixels on the groups it paints
// and every other pixel as it was.
void ExpectRowMatchesKernel(const TOverRowCase& c, int isa, const std::vector<uint32_t>& dst,
                            const std::vector<uint32_t>& src, const std::vector<uint32_t>& expected,
                            uint32_t opacity, int32_t start, int32_t length)
{
    const TVectorRow32 row = isa ? c.avx2 : c.sse2;
    std::vector<uint32_t> out = dst;
    const int32_t done = row(&out[start], &src[start], length, opacity);
    ASSERT_EQ(done, opacity == 0 ? length : length - length % (isa ? 8 : 4)) << c.name;
    for (int32_t i = 0; i < int32_t(out.size()); ++i) {
        const bool painted = i >= start && i < start + done;
        ASSERT_EQ(out[i], painted ? expected[i] : dst[i])
            << c.name << (isa ? " avx2" : " sse2") << " opacity " << opacity << " start " << start << " length "
            << length << " pixel " << i << std::hex << " src " << src[i] << " dst " << dst[i];
    }
}

std::vector<uint32_t> KernelPixels(const TOverRowCase& c, std::vector<uint32_t> dst, const std::vector<uint32_t>& src,
                                   uint32_t opacity)
{
    for (size_t i = 0; i < dst.size(); ++i)
        c.kernel(dst[i], src[i], opacity);
    return dst;
}

TEST(BlendOverRows, LayerRunsMatchTheKernelAtEveryOffsetAndLength)
{
    int32_t seed = 0;
    for (const TOverRowCase& c : OverRowCases()) {
        ASSERT_NE(c.sse2, nullptr) << c.name;
        std::mt19937 rng(++seed);
        for (uint32_t opacity : {255u, 254u, 128u, 1u}) {
            const std::vector<uint32_t> src = LayerRunPixels(rng, 720);
            const std::vector<uint32_t> dst = LayerRunPixels(rng, 720);
            const std::vector<uint32_t> expected = KernelPixels(c, dst, src, opacity);
            for (int isa = 0; isa < 2 && (isa == 0 || c.avx2 != nullptr); ++isa) {
                for (int32_t start = 0; start < 40; ++start) {
                    for (int32_t length : {0, 7, 8, 31, 33, 100, 161, 200, 330, 679 - start}) {
                        ASSERT_NO_FATAL_FAILURE(
                            ExpectRowMatchesKernel(c, isa, dst, src, expected, opacity, start, length));
                    }
                }
            }
        }
    }
}

// The row of normal lerped over opaque pixels on every pair of source and
// destination alpha with random colours, both instruction sets.
TEST(BlendOverRows, LerpOverRowMatchesItsKernelsOverEveryAlphaPair)
{
    std::mt19937 rng(99);
    const TOverRowCase c = OverRowCases().back();
    for (uint32_t opacity : {255u, 254u, 128u, 1u, 0u}) {
        for (bool dstAlongGroups : {true, false}) {
            std::vector<uint32_t> dst(256 * 256), src(dst.size());
            for (size_t i = 0; i < dst.size(); ++i) {
                const uint32_t slow = uint32_t(i >> 8), fast = uint32_t(i & 255);
                dst[i] = (dstAlongGroups ? slow : fast) << 24 | (rng() & 0xFFFFFFu);
                src[i] = (dstAlongGroups ? fast : slow) << 24 | (rng() & 0xFFFFFFu);
            }
            const std::vector<uint32_t> expected = KernelPixels(c, dst, src, opacity);
            for (int isa = 0; isa < 2 && (isa == 0 || c.avx2 != nullptr); ++isa)
                ASSERT_NO_FATAL_FAILURE(
                    ExpectRowMatchesKernel(c, isa, dst, src, expected, opacity, 0, int32_t(dst.size())));
        }
    }
}

} // namespace
} // namespace vask
