// Pins the exact output of the flat dab rasterisers: random dabs of every
// size class (supersampled small ones, the full rasteriser, the simple one
// from radius 50) with random sampling grids, opacities, rim fades, falloff
// tables, masks and textures over random pixels of every format, hashed per
// format; dabs drawn into their own small boxes; and the 64-bit operations
// (over, linear light, alpha lerp, alpha maximum, kept alpha, clone,
// displacement) with colours of any alpha. Any change to the rasterisers
// must leave every hash as it is.
#include "_manga/raster/dab_flat.h"

#include "_manga/pixel/dab_falloff.h"
#include "_manga/pixel/pixel_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace vask {
namespace dab_flat_pixels {

const int32_t kSide = 128;

struct TPinHash {
    uint64_t m_value = 14695981039346656037ull;

    template <class TImage>
    void AddImage(const TImage& image)
    {
        for (int32_t y = 0; y < image.m_height; ++y) {
            for (int32_t x = 0; x < image.m_width; ++x) {
                const typename TImage::TPixel p = image.GetPixel(x, y);
                unsigned char bytes[sizeof p];
                std::memcpy(bytes, &p, sizeof p);
                for (unsigned char b : bytes)
                    m_value = (m_value ^ b) * 1099511628211ull;
            }
        }
    }
};

struct TRandom {
    std::mt19937 m_engine;
    explicit TRandom(uint32_t seed) : m_engine(seed) {}
    uint32_t Next(uint32_t n) { return static_cast<uint32_t>(m_engine() % n); }
    double Real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(m_engine); }
};

void Randomise(CImage8& image, TRandom& r)
{
    for (int32_t y = 0; y < image.m_height; ++y)
        for (int32_t x = 0; x < image.m_width; ++x)
            image.SetPixel(x, y, TPixel8{static_cast<uint8_t>(r.Next(4) == 0 ? 0 : r.Next(256))});
}
void Randomise(CImage16& image, TRandom& r)
{
    for (int32_t y = 0; y < image.m_height; ++y)
        for (int32_t x = 0; x < image.m_width; ++x)
            image.SetPixel(x, y, TPixel16{static_cast<uint16_t>(r.Next(4) == 0 ? 0 : r.Next(65536))});
}
void Randomise(CImage32& image, TRandom& r)
{
    for (int32_t y = 0; y < image.m_height; ++y)
        for (int32_t x = 0; x < image.m_width; ++x)
            image.SetPixel(x, y, TPixel32{(r.Next(4) == 0 ? 0u : r.Next(256) << 24) | r.Next(1u << 24)});
}
void Randomise(CImage64& image, TRandom& r)
{
    for (int32_t y = 0; y < image.m_height; ++y) {
        for (int32_t x = 0; x < image.m_width; ++x) {
            const uint16_t a = static_cast<uint16_t>(r.Next(4) == 0 ? 0 : r.Next(65536));
            image.SetPixel(x, y, TPixel64{static_cast<uint16_t>(r.Next(65536)), static_cast<uint16_t>(r.Next(65536)),
                                          static_cast<uint16_t>(r.Next(65536)), a});
        }
    }
}

TPixel8 RandomValue(TPixel8, TRandom& r) { return TPixel8{static_cast<uint8_t>(r.Next(256))}; }
TPixel16 RandomValue(TPixel16, TRandom& r) { return TPixel16{static_cast<uint16_t>(r.Next(65536))}; }
TPixel32 RandomValue(TPixel32, TRandom& r) { return TPixel32{0xFF000000u | r.Next(1u << 24)}; }
TPixel64 RandomValue(TPixel64, TRandom& r)
{
    return TPixel64{static_cast<uint16_t>(r.Next(65536)), static_cast<uint16_t>(r.Next(65536)),
                    static_cast<uint16_t>(r.Next(65536)), 65535};
}

// The sampling grids the brush engine hands out, and a few others.
const int32_t kGrids[][3] = {{25, 5, 1}, {25, 1, 5}, {11, 1, 1}, {5, 1, 1}, {16, 4, 1},
                             {16, 1, 4}, {7, 3, 2}, {4, 1, 1}, {1, 1, 1}, {0, 1, 1}};

// Leaves the style's 64-bit operation fields as they are.
struct TPlainOperation {
    template <class TPixel>
    void operator()(TDabParam<TPixel>&, TRandom&) const
    {
    }
};

// A random style: value, opacity, anti-aliasing, grid, rim fade, soft or
// hard, maximum and falloff exponent.
template <class TPixel>
TDabParam<TPixel> RandomStyle(TRandom& r)
{
    TDabParam<TPixel> style;
    style.m_value = RandomValue(TPixel(), r);
    style.m_opacity = static_cast<typename TDabParam<TPixel>::TOpacity>(
        r.Next(3) == 0 ? TDabOpacity<TPixel>::kFull : r.Next(TDabOpacity<TPixel>::kFull + 1));
    style.m_antiAlias = static_cast<uint8_t>(r.Next(4) != 0);
    const int32_t* grid = kGrids[r.Next(sizeof kGrids / sizeof kGrids[0])];
    style.m_samples = grid[0];
    style.m_stepX = grid[1];
    style.m_stepY = grid[2];
    style.m_edgeWidth = r.Next(3) == 0 ? static_cast<int32_t>(r.Next(6)) : 0;
    style.m_soft = static_cast<uint8_t>(r.Next(2));
    style.m_maximum = static_cast<uint8_t>(r.Next(3) == 0);
    style.m_exponent = r.Next(2) == 0 ? 1.0 : r.Real(1.0, 4.0);
    return style;
}

template <class TImage, class TOperation = TPlainOperation>
uint64_t DrawRandomDabs(uint32_t seed, const TOperation& pickOperation = TOperation())
{
    typedef typename TImage::TPixel TPixel;
    TRandom r(seed);
    TImage image(kSide, kSide);
    Randomise(image, r);
    CImage8 mask(kSide, kSide);
    Randomise(mask, r);
    CImage8 texture(37, 29);
    Randomise(texture, r);
    TPinHash hash;
    for (int32_t i = 0; i < 300; ++i) {
        const int32_t sizeClass = static_cast<int32_t>(r.Next(4));
        const double radius = sizeClass == 0   ? r.Real(0.2, 3.0)
                              : sizeClass == 1 ? r.Real(3.0, 12.0)
                              : sizeClass == 2 ? r.Real(12.0, 50.0)
                                               : r.Real(50.0, 90.0);
        TDabParam<TPixel> style = RandomStyle<TPixel>(r);
        pickOperation(style, r);
        TDabTarget target;
        target.m_originX = static_cast<int32_t>(r.Next(3)) * kSide - kSide;
        target.m_originY = static_cast<int32_t>(r.Next(3)) * kSide - kSide;
        target.m_centreX = target.m_originX + r.Real(-20.0, kSide + 20.0);
        target.m_centreY = target.m_originY + r.Real(-20.0, kSide + 20.0);
        target.m_radius = radius;
        target.m_rectX = static_cast<int32_t>(r.Next(kSide / 4));
        target.m_rectY = static_cast<int32_t>(r.Next(kSide / 4));
        target.m_rectW = kSide - target.m_rectX - static_cast<int32_t>(r.Next(kSide / 4));
        target.m_rectH = kSide - target.m_rectY - static_cast<int32_t>(r.Next(kSide / 4));
        target.m_mask = r.Next(4) == 0 ? &mask : nullptr;
        target.m_maskOpacity = static_cast<uint8_t>(r.Next(2) == 0 ? 255 : r.Next(256));
        if (r.Next(4) == 0) {
            target.m_texture = &texture;
            target.m_textureOffsetX = static_cast<int32_t>(r.Next(50));
            target.m_textureOffsetY = static_cast<int32_t>(r.Next(50));
            target.m_textureMode = static_cast<int32_t>(r.Next(3));
            target.m_textureStrength = r.Next(256);
        }
        CDabFalloff falloff;
        if (style.m_soft && radius > 3.0) {
            falloff.Setup(radius, static_cast<int32_t>(TDabOpacity<TPixel>::kFull), static_cast<int>(r.Next(3)),
                          style.m_exponent);
            target.m_falloff = reinterpret_cast<const uint32_t*>(falloff.m_table);
        }
        DrawDabFlat(style, image, target);
        if (i % 50 == 49)
            hash.AddImage(image);
    }
    return hash.m_value;
}

TEST(DabFlatPixels, RandomDabsKeepTheirPixels)
{
    const uint64_t hashes[4] = {DrawRandomDabs<CImage8>(1), DrawRandomDabs<CImage16>(2), DrawRandomDabs<CImage32>(3),
                                DrawRandomDabs<CImage64>(4)};
    EXPECT_EQ(hashes[0], 0x44d7f37aa29f4ab6u);
    EXPECT_EQ(hashes[1], 0x8345d0a23a8904e9u);
    EXPECT_EQ(hashes[2], 0x9838e06d8a69fa26u);
    EXPECT_EQ(hashes[3], 0x84a632e963e0db97u);
}

// Dabs drawn into their own boxes, as the brush engine draws them, of radius
// minRadius to maxRadius, so that the small boxes count their samples as one
// block, in random styles.
template <class TImage>
uint64_t DrawBoxedDabs(uint32_t seed, double minRadius = 3.0, double maxRadius = 6.0)
{
    typedef typename TImage::TPixel TPixel;
    TRandom r(seed);
    TImage image(kSide, kSide);
    Randomise(image, r);
    TPinHash hash;
    for (int32_t i = 0; i < 400; ++i) {
        const double radius = r.Real(minRadius, maxRadius);
        const TDabParam<TPixel> style = RandomStyle<TPixel>(r);
        TDabTarget target;
        target.m_centreX = r.Real(-4.0, kSide + 4.0);
        target.m_centreY = r.Real(-4.0, kSide + 4.0);
        target.m_radius = radius;
        TRect box;
        if (!GetDabBox(TDabCircle{target.m_centreX, target.m_centreY, radius}, kSide, kSide, box))
            continue;
        target.m_rectX = box.x;
        target.m_rectY = box.y;
        target.m_rectW = box.w;
        target.m_rectH = box.h;
        CDabFalloff falloff;
        if (style.m_soft) {
            falloff.Setup(radius, static_cast<int32_t>(TDabOpacity<TPixel>::kFull), static_cast<int>(r.Next(3)),
                          style.m_exponent);
            target.m_falloff = reinterpret_cast<const uint32_t*>(falloff.m_table);
        }
        DrawDabFlat(style, image, target);
    }
    hash.AddImage(image);
    return hash.m_value;
}

TEST(DabFlatPixels, BoxedDabsKeepTheirPixels)
{
    EXPECT_EQ(DrawBoxedDabs<CImage8>(5), 0x81d8675cafe76ac5u);
    EXPECT_EQ(DrawBoxedDabs<CImage16>(6), 0xcb252d6f908b3b18u);
    EXPECT_EQ(DrawBoxedDabs<CImage32>(7), 0x264a12c826d70bcau);
}

// The supersampled dabs of radius 3 or less in their boxes: every pixel
// reads its count, and the bell is taken at the pixel centres.
TEST(DabFlatPixels, BoxedSmallDabsKeepTheirPixels)
{
    EXPECT_EQ(DrawBoxedDabs<CImage8>(8, 0.2, 3.0), 0x8c04021544b7711cu);
    EXPECT_EQ(DrawBoxedDabs<CImage16>(9, 0.2, 3.0), 0x07bfa950a9fd9477u);
    EXPECT_EQ(DrawBoxedDabs<CImage32>(10, 0.2, 3.0), 0xd13b95b5331a7fdau);
}

// Dabs above the small radius in their boxes, as the brush engine draws its
// soft and hard tips of diameter 8 to 24: the rim pixels take their
// supersampled counts, the pixels with all four corners inside the short
// rule.
TEST(DabFlatPixels, BoxedRimDabsKeepTheirPixels)
{
    EXPECT_EQ(DrawBoxedDabs<CImage8>(11, 3.0, 12.0), 0xe112a8cad28c45acu);
    EXPECT_EQ(DrawBoxedDabs<CImage16>(12, 3.0, 12.0), 0x75c02f7839f5acd7u);
    EXPECT_EQ(DrawBoxedDabs<CImage32>(13, 3.0, 12.0), 0xce41a0efee64c6f3u);
    EXPECT_EQ(DrawBoxedDabs<CImage64>(14, 3.0, 12.0), 0x48611c2a19e82196u);
}

// A random operation of the 64-bit writer with a colour of any alpha; the
// clone and displacement sources hold random pixels.
class CRandomOperation64 {
public:
    explicit CRandomOperation64(uint32_t seed) : m_clone(300, 300), m_displacement(300, 300)
    {
        TRandom r(seed);
        for (CImageTile64* source : {&m_clone, &m_displacement}) {
            for (int32_t y = 0; y < source->m_height; ++y)
                for (int32_t x = 0; x < source->m_width; ++x)
                    source->SetPixel(x, y, TPixel64{static_cast<uint16_t>(r.Next(65536)),
                                                    static_cast<uint16_t>(r.Next(65536)),
                                                    static_cast<uint16_t>(r.Next(65536)),
                                                    static_cast<uint16_t>(r.Next(65536))});
        }
    }

    void operator()(TDabParam<TPixel64>& style, TRandom& r) const
    {
        const uint32_t alpha = r.Next(3);
        style.m_value.m_a = static_cast<uint16_t>(alpha == 0 ? 65535 : alpha == 1 ? 0 : r.Next(65536));
        style.m_gamma = static_cast<uint8_t>(r.Next(2));
        style.m_alphaLerp = static_cast<uint8_t>(r.Next(3) == 0);
        style.m_keepAlpha = static_cast<uint8_t>(r.Next(3) == 0);
        switch (r.Next(6)) {
        case 0:
            style.m_cloneSource = &m_clone;
            style.m_cloneOffsetX = static_cast<int32_t>(r.Next(200)) - 100;
            style.m_cloneOffsetY = static_cast<int32_t>(r.Next(200)) - 100;
            style.m_cloneKeepAlpha = static_cast<uint8_t>(r.Next(2));
            break;
        case 1:
            style.m_displacementSource = &m_displacement;
            style.m_displacementMode = r.Next(6);
            style.m_strength = static_cast<int32_t>(r.Next(101));
            style.m_directionX = r.Real(-1.0, 1.0);
            style.m_directionY = r.Real(-1.0, 1.0);
            break;
        default:
            break;
        }
    }

private:
    CImageTile64 m_clone;
    CImageTile64 m_displacement;
};

TEST(DabFlatPixels, RandomOperationsOf64BitDabsKeepTheirPixels)
{
    const CRandomOperation64 pickOperation(5);
    const uint64_t hashes[2] = {DrawRandomDabs<CImage64>(6, pickOperation), DrawRandomDabs<CImage64>(7, pickOperation)};
    EXPECT_EQ(hashes[0], 0x7d337fdc30f9d5cfu);
    EXPECT_EQ(hashes[1], 0xafa409f2309d04dcu);
}

// A soft dab whose falloff is 0 everywhere leaves every pixel alone, the
// transparent and opaque ones the row kernels take two at a time included.
TEST(DabFlatPixels, ZeroFalloffLeavesSixtyFourBitPixelsAlone)
{
    CImage64 image(kSide, kSide);
    for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = 0; x < kSide; ++x)
            image.SetPixel(x, y, TPixel64{static_cast<uint16_t>(x * 300), static_cast<uint16_t>(y * 500), 77,
                                          static_cast<uint16_t>((x + y) % 3 == 0 ? 0 : 65535)});
    const CImage64 before(image);
    const std::vector<uint32_t> zeros(4 * kSide, 0);
    for (const uint8_t alphaLerp : {0, 1}) {
        TDabParam<TPixel64> style;
        style.m_value = TPixel64{1000, 2000, 3000, 40000};
        style.m_opacity = 65535;
        style.m_soft = 1;
        style.m_alphaLerp = alphaLerp;
        TDabTarget target;
        target.m_centreX = 64.0;
        target.m_centreY = 64.0;
        target.m_radius = 60.0;
        target.m_rectW = kSide;
        target.m_rectH = kSide;
        target.m_falloff = zeros.data();
        DrawDabFlat(style, image, target);
    }
    TPinHash expected;
    expected.AddImage(before);
    TPinHash actual;
    actual.AddImage(image);
    EXPECT_EQ(actual.m_value, expected.m_value);
}

// A hard dab over pixels of its own colour and every alpha: the colour
// stays and the alpha follows the operation's rule exactly.
TEST(DabFlatPixels, SixtyFourBitAlphaRulesOverPixelsOfTheDabColour)
{
    const TPixel64 colour{1000, 2000, 3000, 50000};
    const uint32_t opacity = 40000;
    const uint32_t sA = Div65535(colour.m_a * opacity);
    struct TRule {
        uint8_t alphaLerp;
        uint8_t keepAlpha;
    };
    for (const TRule rule : {TRule{0, 0}, TRule{1, 0}, TRule{0, 1}, TRule{1, 1}}) {
        SCOPED_TRACE(testing::Message() << "alpha lerp " << int(rule.alphaLerp) << " keep alpha " << int(rule.keepAlpha));
        CImage64 image(kSide, kSide);
        for (int32_t y = 0; y < kSide; ++y)
            for (int32_t x = 0; x < kSide; ++x)
                image.SetPixel(x, y, TPixel64{colour.m_b, colour.m_g, colour.m_r,
                                              static_cast<uint16_t>(x == 0 ? 65535 : (x * 517 + y * 131) % 65536)});
        const CImage64 before(image);
        TDabParam<TPixel64> style;
        style.m_value = colour;
        style.m_opacity = static_cast<uint16_t>(opacity);
        style.m_alphaLerp = rule.alphaLerp;
        style.m_keepAlpha = rule.keepAlpha;
        TDabTarget target;
        target.m_centreX = 64.0;
        target.m_centreY = 64.0;
        target.m_radius = 70.0;
        target.m_rectW = kSide;
        target.m_rectH = kSide;
        DrawDabFlat(style, image, target);
        int32_t wrong = 0;
        for (int32_t y = 0; y < kSide; ++y) {
            for (int32_t x = 0; x < kSide; ++x) {
                const double distance = std::hypot(x - 64.0, y - 64.0);
                if (distance > 68.0 && distance < 72.0)
                    continue;
                const uint32_t dA = before.GetPixel(x, y).m_a;
                uint32_t expected = dA;
                if (distance <= 68.0 && !rule.keepAlpha)
                    expected = rule.alphaLerp ? Div65535(colour.m_a * opacity + dA * (65535 - opacity))
                                              : dA + sA - Div65535(sA * dA);
                const TPixel64 p = image.GetPixel(x, y);
                wrong += p.m_a != expected || p.m_b != colour.m_b || p.m_g != colour.m_g || p.m_r != colour.m_r;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

} // namespace dab_flat_pixels
} // namespace vask
