// The vector rows of the tiled dabs give exactly the pixel-by-pixel writes:
// the rows alone over edge values, and whole dabs of every style drawn on
// each instruction set against the scalar path.
#include "_manga/raster/dab_tile.h"
#include "_manga/raster/dab_vector.h"

#include "tests/_manga/raster/dab_fixture.h"
#include "_manga/core/maths.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace vask {
namespace {

const uint8_t kEdgeBytes[] = {0, 1, 2, 127, 128, 129, 254, 255};

uint8_t PickByte(std::mt19937& rng)
{
    return rng() % 2 ? kEdgeBytes[rng() % sizeof(kEdgeBytes)] : static_cast<uint8_t>(rng());
}

struct TGreyRowCase {
    const char* name;
    TDabGreyRow8 row;
    bool maximum;
};

TEST(DabVector, GreyRowsMatchThePixelWrite)
{
    const TGreyRowCase cases[] = {
        {"lerp sse2", GetDabLerpRow8Sse2(), false},
        {"lerp avx2", GetDabLerpRow8Avx2(), false},
        {"maximum sse2", GetDabMaxRow8Sse2(), true},
        {"maximum avx2", GetDabMaxRow8Avx2(), true},
    };
    std::mt19937 rng(5);
    for (const TGreyRowCase& c : cases) {
        if (c.row == nullptr)
            continue; // the processor lacks this instruction set
        for (int32_t count = 0; count <= 100; ++count) {
            const uint32_t value = PickByte(rng);
            std::vector<uint8_t> dst(count), alphas(count);
            for (int32_t i = 0; i < count; ++i) {
                dst[i] = PickByte(rng);
                alphas[i] = PickByte(rng);
            }
            std::vector<uint8_t> painted = dst;
            const int32_t done = c.row(painted.data(), alphas.data(), count, value);
            ASSERT_LE(done, count);
            ASSERT_GE(done, count - 31) << c.name;
            for (int32_t i = 0; i < done; ++i) {
                const uint32_t a = alphas[i];
                const uint32_t expected = c.maximum ? std::max<uint32_t>(dst[i], a)
                                                    : Div255(value * a + dst[i] * (255 - a));
                ASSERT_EQ(painted[i], expected) << c.name << " d " << int(dst[i]) << " a " << a << " v " << value;
            }
            for (int32_t i = done; i < count; ++i)
                ASSERT_EQ(painted[i], dst[i]) << c.name << ": pixels past the groups stay";
        }
    }
}

// Forces one path for the life of the object.
class CForcedDabPath {
public:
    explicit CForcedDabPath(TDabVectorPath path) { SetDabVectorPath(path); }
    ~CForcedDabPath() { SetDabVectorPath(DAB_VECTOR_BEST); }
};

const int32_t kSize = 200;

template <class TTile>
void FillBackground(TTile& image, std::mt19937& rng)
{
    typedef typename TTile::TPixel TPixel;
    for (int32_t y = 0; y < kSize; ++y) {
        for (int32_t x = 0; x < kSize; ++x) {
            TPixel p;
            uint8_t bytes[sizeof(TPixel)];
            for (uint8_t& b : bytes)
                b = PickByte(rng);
            // Runs of transparent and opaque pixels, as a painted layer has.
            if (sizeof(TPixel) >= 4 && (x / 16) % 3 != 2)
                std::memset(bytes + sizeof(TPixel) - sizeof(TPixel) / 4, (x / 16) % 3 == 0 ? 0 : 0xFF, sizeof(TPixel) / 4);
            std::memcpy(&p, bytes, sizeof p);
            image.SetPixel(x, y, p);
        }
    }
}

template <class TTile>
void ExpectSamePixels(const TTile& a, const TTile& b, const char* what)
{
    for (int32_t y = 0; y < kSize; ++y) {
        for (int32_t x = 0; x < kSize; ++x) {
            const auto pa = a.GetPixel(x, y);
            const auto pb = b.GetPixel(x, y);
            ASSERT_EQ(std::memcmp(&pa, &pb, sizeof pa), 0) << what << " at " << x << "," << y;
        }
    }
}

// A random style: hard or soft, rims anti-aliased or not, and the write
// rules and alpha modifiers of the format.
template <class TPixel>
TDabParam<TPixel> RandomStyle(std::mt19937& rng)
{
    TPixel value;
    uint8_t bytes[sizeof(TPixel)];
    for (uint8_t& b : bytes)
        b = PickByte(rng);
    std::memcpy(&value, bytes, sizeof value);
    const uint32_t full = TDabOpacity<TPixel>::kFull;
    const uint32_t opacity = rng() % 3 == 0 ? full : rng() % (full + 1);
    TDabParam<TPixel> style = HardStyle(value, opacity, 1 + rng() % 8);
    style.m_stepX = 1 + rng() % 2;
    style.m_antiAlias = rng() % 4 != 0;
    style.m_soft = rng() % 2;
    style.m_falloffKind = rng() % 3;
    style.m_dither = rng() % 6 == 0;
    style.m_maximum = rng() % 4 == 0;
    style.m_unionBlend = rng() % 4 == 0;
    style.m_normalBlend = rng() % 4 != 0;
    return style;
}

template <class TTile, class TPixel>
void ExpectEveryPathPaintsTheScalarPixels(uint32_t seed)
{
    std::mt19937 rng(seed);
    CImage8 texture(37, 29);
    for (int32_t y = 0; y < texture.m_height; ++y)
        for (int32_t x = 0; x < texture.m_width; ++x)
            texture.SetPixel(x, y, TPixel8{PickByte(rng)});
    CImageTile8 mask(kSize, kSize);
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x)
            mask.SetPixel(x, y, TPixel8{x < 60 ? PickByte(rng) : uint8_t(255)});
    for (int i = 0; i < 60; ++i) {
        const TDabParam<TPixel> style = RandomStyle<TPixel>(rng);
        const double radius = i < 20 ? 0.3 + (rng() % 1000) / 300.0 : 1 + (rng() % 9000) / 100.0;
        const TDabCircle dab = Circle((rng() % 24000) / 100.0 - 20, (rng() % 24000) / 100.0 - 20, radius);
        TDabMask context;
        if (rng() % 3 == 0)
            context.m_mask = &mask;
        if (rng() % 3 == 0)
            context.m_texture = &texture;
        const uint32_t backgroundSeed = rng();
        auto draw = [&](TDabVectorPath path, TTile& image) {
            std::mt19937 background(backgroundSeed);
            FillBackground(image, background);
            CForcedDabPath forced(path);
            DrawDab(style, image, dab, context);
        };
        TTile scalar(kSize, kSize);
        draw(DAB_VECTOR_SCALAR, scalar);
        for (TDabVectorPath path : {DAB_VECTOR_SSE2, DAB_VECTOR_AVX2, DAB_VECTOR_BEST}) {
            TTile vector(kSize, kSize);
            draw(path, vector);
            ExpectSamePixels(scalar, vector, ("dab " + std::to_string(i) + " path " + std::to_string(path)).c_str());
        }
    }
}

TEST(DabVector, EveryPathPaintsTheScalarPixels)
{
    ExpectEveryPathPaintsTheScalarPixels<CImageTile8, TPixel8>(1);
    ExpectEveryPathPaintsTheScalarPixels<CImageTile16, TPixel16>(2);
    ExpectEveryPathPaintsTheScalarPixels<CImageTile32, TPixel32>(3);
    ExpectEveryPathPaintsTheScalarPixels<CImageTile64, TPixel64>(4);
}

} // namespace
} // namespace vask
