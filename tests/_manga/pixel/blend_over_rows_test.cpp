// The source-over vector rows of normal and add on rows shaped like real
// layers: runs of transparent, opaque and soft source pixels over runs of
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

struct TOverRowCase {
    int32_t mode;
    const char* name;
};

const TOverRowCase kOverRowCases[] = {{BLEND_NORMAL, "normal"}, {BLEND_ADD, "add"}, {BLEND_LDODGE, "ldodge"}};

TEST(BlendOverRows, LayerRunsMatchTheKernelAtEveryOffsetAndLength)
{
    for (const TOverRowCase& c : kOverRowCases) {
        const int32_t index = GetPaintOpForBlendMode(c.mode, 0) - PAINT_NORMAL;
        const TBlendFunc32 kernel = GetBlendFunc32(c.mode, false);
        const TVectorRow32 rows[] = {GetVectorRow32Sse2(index, false), GetVectorRow32Avx2(index, false)};
        ASSERT_NE(rows[0], nullptr) << c.name;
        std::mt19937 rng(c.mode);
        for (uint32_t opacity : {255u, 254u, 128u, 1u}) {
            const std::vector<uint32_t> src = LayerRunPixels(rng, 720);
            const std::vector<uint32_t> dst = LayerRunPixels(rng, 720);
            std::vector<uint32_t> expected = dst;
            for (size_t i = 0; i < dst.size(); ++i)
                kernel(expected[i], src[i], opacity);
            for (int isa = 0; isa < 2; ++isa) {
                if (rows[isa] == nullptr)
                    continue;
                for (int32_t start = 0; start < 40; ++start) {
                    for (int32_t length : {0, 7, 8, 31, 33, 100, 161, 200, 330, 679 - start}) {
                        std::vector<uint32_t> out = dst;
                        const int32_t done = rows[isa](&out[start], &src[start], length, opacity);
                        ASSERT_EQ(done, length - length % (isa ? 8 : 4)) << c.name;
                        for (int32_t i = 0; i < int32_t(out.size()); ++i) {
                            const bool painted = i >= start && i < start + done;
                            ASSERT_EQ(out[i], painted ? expected[i] : dst[i])
                                << c.name << (isa ? " avx2" : " sse2") << " opacity " << opacity << " start "
                                << start << " length " << length << " pixel " << i << std::hex << " src " << src[i]
                                << " dst " << dst[i];
                        }
                    }
                }
            }
        }
    }
}

} // namespace
} // namespace vask
