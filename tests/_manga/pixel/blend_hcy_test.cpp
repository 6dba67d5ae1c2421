// The vector rows of the hue, saturation, colour and luminosity modes fit the
// colour into the gamut in float lanes and hand what the float error could
// change to the scalar kernel; they give exactly the kernel's pixels.
#include "_manga/pixel/blend.h"
#include "tests/_manga/pixel/blend_row_check.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

namespace vask {
namespace {

const int32_t kColourModes[] = {BLEND_HUE, BLEND_SATURATION, BLEND_COLOR, BLEND_LUMINOSITY};

// Every colour of a grid through the whole cube (each channel 0, 25, ..,
// 250, and 1, 254 and 255 for the ends) against partners that span the luma
// range: every eighth grey, the primaries and secondaries at every
// sixteenth level, and colours next to white and black. Each pair is laid out both
// ways, so that each mode takes hue and chroma from either side into every
// part of the fit: in the gamut, below it, above it, in all six sectors.
TEST(BlendHcy, RowsMatchTheKernelsOverAColourGridAndTheLumaRange)
{
    std::vector<uint32_t> channels = {1, 254, 255};
    for (uint32_t v = 0; v <= 255; v += 25)
        channels.push_back(v);
    std::vector<uint32_t> grid;
    for (uint32_t r : channels)
        for (uint32_t g : channels)
            for (uint32_t b : channels)
                grid.push_back(r << 16 | g << 8 | b);
    std::vector<uint32_t> partners = {0xFEFFFF, 0xFFFEFF, 0xFFFFFE, 0x010000, 0x000100, 0x000001};
    for (uint32_t v = 0; v <= 255; v += 8)
        partners.push_back(v * 0x010101u);
    for (uint32_t v = 15; v <= 255; v += 16)
        for (uint32_t mask : {0xFF0000u, 0x00FF00u, 0x0000FFu, 0xFFFF00u, 0x00FFFFu, 0xFF00FFu})
            partners.push_back(v * 0x010101u & mask);
    std::vector<uint32_t> dst, src;
    for (uint32_t colour : grid) {
        for (uint32_t partner : partners) {
            dst.push_back(0xFF000000u | partner);
            src.push_back(0xFF000000u | colour);
            dst.push_back(0xFF000000u | colour);
            src.push_back(0xFF000000u | partner);
        }
    }
    for (int32_t mode : kColourModes)
        for (bool keep : {true, false})
            ExpectRowsMatchKernel(mode, keep, dst, src, 255);
}

// Every 24-bit colour as the source: the colour mode takes each hue the
// model can give from it, the luminosity mode each luma, so that every
// float rounding of the two, and the check for a near midpoint, is taken
// against the kernel's.
TEST(BlendHcy, RowsMatchTheKernelsForEveryHueAndLumaOfASource)
{
    const int32_t kChunk = 1 << 20;
    for (const auto& [mode, destination] : {std::pair(BLEND_COLOR, 0xFF3A7FC4u), std::pair(BLEND_LUMINOSITY, 0xFFC8501Eu)}) {
        for (uint32_t first = 0; first < (1u << 24); first += kChunk) {
            std::vector<uint32_t> dst(kChunk, destination), src(kChunk);
            for (int32_t i = 0; i < kChunk; ++i)
                src[i] = 0xFF000000u | (first + i);
            ExpectRowsMatchKernel(mode, false, dst, src, 255);
        }
    }
}

// The rows work out the colours of a run of groups before painting it.
// Saturated sources over light destinations put many lanes above the gamut;
// in a row of uneven length, groups of transparent source pixels (which the
// rows skip) and of transparent destinations fall at the starts, middles and
// ends of runs, and the last run is short.
TEST(BlendHcy, RowsMatchTheKernelsAcrossRunsWithSkippedGroups)
{
    std::mt19937 rng(77);
    const size_t kLength = 1000;
    std::vector<uint32_t> dst(kLength), src(kLength);
    for (size_t i = 0; i < kLength; ++i) {
        const size_t group = i / 8;
        const uint32_t saturated = (rng() & 0x00FF00FFu) | 0x00003000u;
        const uint32_t light = 0x00C0C0C0u | (rng() & 0x003F3F3Fu);
        src[i] = (group % 5 == 0 ? 0u : 0xFF000000u) | saturated;
        dst[i] = (group % 7 == 3 ? 0u : group % 3 == 0 ? 0x80000000u : 0xFF000000u) | light;
    }
    for (int32_t mode : kColourModes)
        for (bool keep : {true, false})
            ExpectRowsMatchKernel(mode, keep, dst, src, 255);
}

// A large random sample of colours, opaque and at random alphas, at full
// and partial opacity.
TEST(BlendHcy, RowsMatchTheKernelsOnRandomColours)
{
    std::mt19937 rng(4096);
    for (int32_t mode : kColourModes) {
        for (bool keep : {true, false}) {
            for (uint32_t opacity : {255u, 200u}) {
                std::vector<uint32_t> dst(1 << 18), src(dst.size());
                for (size_t i = 0; i < dst.size(); ++i) {
                    const bool opaque = i % 3 != 0;
                    dst[i] = opaque ? 0xFF000000u | rng() : rng();
                    src[i] = opaque ? 0xFF000000u | rng() : rng();
                }
                ExpectRowsMatchKernel(mode, keep, dst, src, opacity);
            }
        }
    }
}

} // namespace
} // namespace vask
