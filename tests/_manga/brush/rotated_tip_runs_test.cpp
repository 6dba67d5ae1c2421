// Pins the pixels of tip stamps whose rows are long: tips large enough that
// a row runs over many sample groups and tile borders, turned, scaled and
// mirrored, with two ink levels mixed, a mask, a texture and the falloff, or
// a 32-bit colour level. The hashes were taken from the stamp that sampled
// one pixel at a time, so any faster sampling must paint the same bytes;
// the tiles' edit counts, from the stamp that took each pixel's tile on its
// own; one stamp reaches above the image.
#include "_manga/brush/rotated_tip.h"

#include "_manga/pixel/dab_falloff.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace vask {
namespace rotated_tip_runs {

void LerpTipAlpha16(TPixel16* pixel, TPixel16 colour, uint16_t alpha)
{
    pixel->m_v = static_cast<uint16_t>((pixel->m_v * (65535u - alpha) + colour.m_v * uint32_t(alpha)) / 65535u);
}

void StoreTipColour64(TPixel64* pixel, TPixel64 colour, uint16_t alpha)
{
    *pixel = colour;
    pixel->m_a = static_cast<uint16_t>(pixel->m_a ^ alpha);
}

// Values with zeros in it, so that the stamp skips pixels as well.
CImage8 MakePatternTip(int32_t w, int32_t h)
{
    CImage8 tip(w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            tip.SetPixel(x, y, TPixel8{static_cast<uint8_t>((x * 13 + y * 7) % 17 == 0 ? 0 : (x * 29 + y * 53) % 256)});
    return tip;
}

CImage32 MakeColourTip(int32_t w, int32_t h)
{
    CImage32 tip(w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            tip.SetPixel(x, y, TPixel32{(x + y) % 11 == 0 ? 0u : 0x80000000u | uint32_t(x * 2654435761u + y * 40503u)});
    return tip;
}

template <class TTile>
uint64_t HashTiles(const TTile& image)
{
    uint64_t hash = 1469598103934665603ull;
    for (int32_t y = 0; y < image.m_height; ++y) {
        for (int32_t x = 0; x < image.m_width; ++x) {
            const typename TTile::TPixel p = image.GetPixel(x, y);
            const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&p);
            for (size_t i = 0; i < sizeof p; ++i)
                hash = (hash ^ bytes[i]) * 1099511628211ull;
        }
    }
    return hash;
}

// The tiles' edit counts, which follow every pixel the stamp takes for writing.
template <class TTile>
uint64_t HashEdits(const TTile& image)
{
    uint64_t hash = 1469598103934665603ull;
    for (int32_t n = 0; n < image.m_tileCount; ++n)
        hash = (hash ^ image.m_revisions[n].m_edit) * 1099511628211ull;
    return hash;
}

struct TRunCase {
    double m_x;
    double m_y;
    double m_scale;
    double m_angle;
    int32_t m_mirror;
    double m_weight;
    bool m_extras;
    uint64_t m_hash16;
    uint64_t m_hash64;
    uint64_t m_edits16;
    uint64_t m_edits64;
};

TEST(RotatedTipRunsTest, LongRowsPaintTheirPixels)
{
    const CImage8 level = MakePatternTip(97, 61);
    const CImage8 half = MakePatternTip(49, 31);
    const CImage32 colour = MakeColourTip(97, 61);
    CImage8 texture(7, 5);
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 7; ++x)
            texture.SetPixel(x, y, TPixel8{static_cast<uint8_t>(40 * x + 17 * y)});
    CImageTile8 mask(300, 300);
    for (int32_t y = 0; y < 300; ++y)
        for (int32_t x = 0; x < 300; ++x)
            mask.SetPixel(x, y, TPixel8{static_cast<uint8_t>((x / 9 + y / 5) % 3 == 0 ? 0 : 255 - x % 200)});
    const TRunCase cases[] = {
        {130.3, 120.6, 1.7, 0.0, 0, 0.0, false, 0xc88568d645647c7d, 0x1f64f56ec1332def, 0x6fdd3865271d2298, 0x5b6530c4b61a416c},
        {128.0, 127.5, 2.3, 0.41, 0, 0.35, false, 0x5badfcedbc137c25, 0x7813194de4f499dd, 0x49a2ede58fe098cf, 0xaedc5b2838d0b0d5},
        {140.7, 110.2, 1.2, 2.2, 1, 0.8, true, 0xb4fbc2f83379d9b8, 0x730886613af5f5, 0xa4189069a6cd5a41, 0x238b0501ac03cc99},
        {120.1, 135.9, 3.1, -1.3, 2, 1.0, true, 0xdab0af483309f8d5, 0x300814faaad063ac, 0xf6a4d5ad719bc615, 0x266b65dde6d7ee7a},
        {5.4, 200.2, 1.9, 0.9, 0, 0.5, true, 0x83f50ebda2b9846b, 0xf64ec920b789d7c4, 0x2bdd7e38ad66714d, 0xaf8081b9955100d6},
        {200.3, 3.7, 1.6, 0.3, 0, 0.2, true, 0xf49761169ff6403d, 0x3d73a053ef996087, 0x7d8a17688b0fc50e, 0x1aa81aa1e0b542b9},
    };
    for (const TRunCase& c : cases) {
        CDabFalloff falloff;
        falloff.m_exponent = 0.7;
        TPaintContext16 ctx16;
        ctx16.m_opacity = 50000;
        ctx16.m_color = TPixel16{61000};
        TPaintContext64 ctx64;
        ctx64.m_opacity = 40000;
        if (c.m_extras) {
            ctx16.m_texture = &texture;
            ctx16.m_textureMode = 2;
            ctx16.m_textureStrength = 180;
            ctx16.m_textureX = 3;
            ctx16.m_profile = &falloff;
            ctx64.m_texture = &texture;
            ctx64.m_textureMode = 0;
            ctx64.m_textureStrength = 99;
        }
        const CImageTile8* maskUsed = c.m_extras ? &mask : nullptr;
        CImageTile16 target16(300, 300);
        StampRotatedTip(ctx16, target16, c.m_x, c.m_y, c.m_scale, c.m_angle, level, half, c.m_weight, c.m_mirror,
                        maskUsed, 2, 1, LerpTipAlpha16);
        CImageTile64 target64(300, 300);
        BltScaledToTiles2<CImageTile64, CImage32>(ctx64, target64, c.m_x, c.m_y, c.m_scale, c.m_angle, colour, colour,
                                                  c.m_weight, c.m_mirror, maskUsed, 2, 1, StoreTipColour64);
        EXPECT_EQ(HashTiles(target16), c.m_hash16) << "centre " << c.m_x << ", " << c.m_y << " scale " << c.m_scale;
        EXPECT_EQ(HashTiles(target64), c.m_hash64) << "centre " << c.m_x << ", " << c.m_y << " scale " << c.m_scale;
        EXPECT_EQ(HashEdits(target16), c.m_edits16) << "centre " << c.m_x << ", " << c.m_y << " scale " << c.m_scale;
        EXPECT_EQ(HashEdits(target64), c.m_edits64) << "centre " << c.m_x << ", " << c.m_y << " scale " << c.m_scale;
    }
}

} // namespace rotated_tip_runs
} // namespace vask
