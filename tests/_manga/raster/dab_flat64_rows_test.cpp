// The 64-bit dab writer paints a row alike on every path: pixel by pixel,
// SSE2 pairs and AVX2 groups of four, under each alpha rule, over rows where
// pixels that need a division sit among those that do not.
#include "_manga/raster/dab_flat64.h"

#include "_manga/raster/dab_vector.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace vask {
namespace {

// Longer than the writer's chunks of 256 pixels.
const int32_t kRowLength = 603;

uint16_t PickFlat64Lane(std::mt19937& rng)
{
    static const uint16_t kEdges[] = {0, 1, 2, 255, 256, 32767, 32768, 65280, 65534, 65535};
    return rng() % 2 ? kEdges[rng() % (sizeof(kEdges) / sizeof(kEdges[0]))] : static_cast<uint16_t>(rng());
}

// Runs of one to seven pixels: transparent, opaque, the colour's own B, G
// and R under any alpha, or anything.
std::vector<TPixel64> MakeFlat64Row(std::mt19937& rng, const TPixel64& colour)
{
    std::vector<TPixel64> row;
    while (row.size() < static_cast<size_t>(kRowLength)) {
        const uint32_t kind = rng() % 4;
        for (uint32_t k = 1 + rng() % 7; k > 0 && row.size() < static_cast<size_t>(kRowLength); --k) {
            TPixel64 p{PickFlat64Lane(rng), PickFlat64Lane(rng), PickFlat64Lane(rng), PickFlat64Lane(rng)};
            if (kind == 0)
                p = TPixel64{0, 0, 0, 0};
            else if (kind == 1)
                p.m_a = 65535;
            else if (kind == 2)
                p = TPixel64{colour.m_b, colour.m_g, colour.m_r, p.m_a};
            row.push_back(p);
        }
    }
    return row;
}

// Alphas in runs of 0, 65535 and any value.
std::vector<uint16_t> MakeFlat64Alphas(std::mt19937& rng)
{
    std::vector<uint16_t> alphas(kRowLength);
    for (int32_t i = 0; i < kRowLength; ++i) {
        const int32_t run = (i / 5) % 3;
        alphas[i] = run == 0 ? 0 : run == 1 ? 65535 : PickFlat64Lane(rng);
    }
    return alphas;
}

CImage64 MakeFlat64Image(const std::vector<TPixel64>& row)
{
    CImage64 image(kRowLength, 1);
    for (int32_t x = 0; x < kRowLength; ++x)
        image.SetPixel(x, 0, row[x]);
    return image;
}

bool SameFlat64Rows(const CImage64& a, const CImage64& b)
{
    return std::memcmp(a.PixelPtrConst(0, 0), b.PixelPtrConst(0, 0), kRowLength * sizeof(TPixel64)) == 0;
}

TEST(DabFlat64Rows, EveryPathPaintsAsPixelByPixel)
{
    struct TRule {
        bool alphaLerp;
        bool keepAlpha;
    };
    const TRule rules[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    const TDabVectorPath paths[] = {DAB_VECTOR_SCALAR, DAB_VECTOR_SSE2, DAB_VECTOR_AVX2};
    const bool avx2 = GetDab64QuadRowAvx2(kDab64AlphaOver) != nullptr;
    std::mt19937 rng(6464);
    for (const TRule& rule : rules) {
        for (uint16_t colourAlpha : {uint16_t(65535), uint16_t(0), uint16_t(40000), uint16_t(1)}) {
            TDabParam<TPixel64> style;
            style.m_value = TPixel64{PickFlat64Lane(rng), PickFlat64Lane(rng), PickFlat64Lane(rng), colourAlpha};
            style.m_alphaLerp = rule.alphaLerp ? 1 : 0;
            style.m_keepAlpha = rule.keepAlpha ? 1 : 0;
            const TDabTarget target;
            const std::vector<TPixel64> row = MakeFlat64Row(rng, style.m_value);
            const std::vector<uint16_t> alphas = MakeFlat64Alphas(rng);
            for (int32_t start = 0; start < 4; ++start) {
                CImage64 expected = MakeFlat64Image(row);
                {
                    CFlatDabWriter64 writer(style, expected, target);
                    writer.BeginRow(0);
                    for (int32_t x = start; x < kRowLength; ++x)
                        if (alphas[x - start] != 0)
                            writer.Write(x, alphas[x - start]);
                }
                for (TDabVectorPath path : paths) {
                    if (path == DAB_VECTOR_AVX2 && !avx2)
                        continue; // the processor lacks this instruction set
                    SetDabVectorPath(path);
                    CImage64 image = MakeFlat64Image(row);
                    CFlatDabWriter64 writer(style, image, target);
                    writer.BeginRow(0);
                    writer.WriteRow(start, kRowLength - start, alphas.data());
                    SetDabVectorPath(DAB_VECTOR_BEST);
                    ASSERT_TRUE(SameFlat64Rows(image, expected))
                        << "path " << path << " lerp " << rule.alphaLerp << " keep " << rule.keepAlpha
                        << " colour alpha " << colourAlpha << " start " << start;
                }
            }
        }
    }
}

} // namespace
} // namespace vask
