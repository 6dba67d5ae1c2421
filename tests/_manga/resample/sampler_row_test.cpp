#include "_manga/resample/sampler.h"

#include "_manga/image/image_tile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace vask {
namespace {

// Pixels of every alpha class, with runs of equal pixels and transparent
// pixels that keep a colour.
CImage32 RandomImage(std::mt19937& random, int32_t w, int32_t h)
{
    CImage32 image(w, h);
    uint32_t previous = 0;
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            uint32_t v = static_cast<uint32_t>(random());
            switch (random() % 5) {
            case 0: v &= 0x00FFFFFF; break;
            case 1: v |= 0xFF000000; break;
            case 2: v = previous; break;
            default: break;
            }
            image.SetPixel(x, y, TPixel32{v});
            previous = v;
        }
    }
    return image;
}

// 8-bit pixels with runs of equal values.
CImage8 RandomImage8(std::mt19937& random, int32_t w, int32_t h)
{
    CImage8 image(w, h);
    uint8_t previous = 0;
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            const uint8_t v = random() % 3 == 0 ? previous : static_cast<uint8_t>(random());
            image.SetPixel(x, y, TPixel8{v});
            previous = v;
        }
    }
    return image;
}

CImage32 MakeRandomImage(std::mt19937& random, int32_t w, int32_t h, TPixel32)
{
    return RandomImage(random, w, h);
}

CImage8 MakeRandomImage(std::mt19937& random, int32_t w, int32_t h, TPixel8)
{
    return RandomImage8(random, w, h);
}

// What the row sampler must not write past the row.
TPixel32 Marker(TPixel32) { return TPixel32{0xDEADBEEF}; }
TPixel8 Marker(TPixel8) { return TPixel8{0xA5}; }

template <class TImage>
void ExpectEveryRowEqualsThePixelSampler()
{
    typedef typename TImage::TPixel TPixel;
    std::mt19937 random(42);
    const TPixel marker = Marker(TPixel());
    for (int32_t round = 0; round < 300; ++round) {
        const int32_t w = 1 + static_cast<int32_t>(random() % 70);
        const int32_t h = 1 + static_cast<int32_t>(random() % 40);
        const TImage image = MakeRandomImage(random, w, h, TPixel());
        // Starts and steps from inside the image to well outside it, and
        // near the 32-bit limits so that positions wrap.
        const int32_t range = (round % 10 == 0) ? 0x7FFFFFFF : (w + 4) << 16;
        const int32_t x = static_cast<int32_t>(random() % (static_cast<uint32_t>(range) + 1)) - (2 << 16);
        const int32_t y = static_cast<int32_t>(random() % (static_cast<uint32_t>(h + 4) << 16)) - (2 << 16);
        const int32_t dx = static_cast<int32_t>(random() % 0x30000) - 0x18000;
        const int32_t dy = round % 3 == 0 ? 0 : static_cast<int32_t>(random() % 0x8000) - 0x4000;
        const int32_t count = static_cast<int32_t>(random() % 90);
        std::vector<TPixel> row(static_cast<size_t>(count) + 1, marker);
        SampleBilinearRow(image, x, y, dx, dy, count, row.data());
        for (int32_t i = 0; i < count; ++i) {
            TPixel expected;
            SampleBilinear<TImage>(image, static_cast<int32_t>(static_cast<uint32_t>(x) + uint32_t(i) * dx),
                                   static_cast<int32_t>(static_cast<uint32_t>(y) + uint32_t(i) * dy), &expected);
            ASSERT_EQ(row[static_cast<size_t>(i)].m_v, expected.m_v) << "round " << round << " sample " << i;
        }
        EXPECT_EQ(row[static_cast<size_t>(count)].m_v, marker.m_v) << "wrote past the row";
    }
}

TEST(SamplerRow, EveryRowEqualsThePixelSampler)
{
    ExpectEveryRowEqualsThePixelSampler<CImage32>();
    ExpectEveryRowEqualsThePixelSampler<CImage8>();
}

// Every fraction pair over the block at (0, 0), row sampler against the
// pixel sampler.
void ExpectEveryFractionOfTheFirstBlock(const CImage32& image)
{
    std::vector<TPixel32> row(256);
    for (int32_t fy = 0; fy < 256; ++fy) {
        SampleBilinearRow(image, 0, fy << 8, 1 << 8, 0, 256, row.data());
        for (int32_t fx = 0; fx < 256; ++fx) {
            TPixel32 expected;
            SampleBilinear<CImage32>(image, fx << 8, fy << 8, &expected);
            ASSERT_EQ(row[static_cast<size_t>(fx)].m_v, expected.m_v) << fx << ", " << fy;
        }
    }
}

// Every fraction pair over a block of two transparent-coloured and two
// partly opaque pixels: the divisions of the mix at their edges.
TEST(SamplerRow, EveryFractionOfOneBlock)
{
    CImage32 image(2, 2);
    image.SetPixel(0, 0, TPixel32{0x01FF0000});
    image.SetPixel(1, 0, TPixel32{0xFE00FF01});
    image.SetPixel(0, 1, TPixel32{0x00123456});
    image.SetPixel(1, 1, TPixel32{0x7F80FF7F});
    ExpectEveryFractionOfTheFirstBlock(image);
}

// Opaque images take the division-free mix: random colours with runs of
// equal pixels, at every fraction pair over blocks of the extreme bytes.
TEST(SamplerRow, OpaqueBlocksEqualThePixelSampler)
{
    std::mt19937 random(7);
    CImage32 image(40, 30);
    uint32_t previous = 0xFF000000;
    for (int32_t y = 0; y < image.m_height; ++y) {
        for (int32_t x = 0; x < image.m_width; ++x) {
            const uint32_t v = random() % 4 == 0 ? previous : (0xFF000000 | static_cast<uint32_t>(random()));
            image.SetPixel(x, y, TPixel32{v});
            previous = v;
        }
    }
    image.SetPixel(0, 0, TPixel32{0xFFFFFFFF});
    image.SetPixel(1, 0, TPixel32{0xFF000000});
    image.SetPixel(0, 1, TPixel32{0xFF00FF00});
    image.SetPixel(1, 1, TPixel32{0xFFFF00FF});
    ExpectEveryFractionOfTheFirstBlock(image);
    std::vector<TPixel32> row(64);
    for (int32_t round = 0; round < 200; ++round) {
        const int32_t x = static_cast<int32_t>(random() % (38u << 16));
        const int32_t y = static_cast<int32_t>(random() % (28u << 16));
        const int32_t dx = static_cast<int32_t>(random() % 0x8000);
        const int32_t dy = static_cast<int32_t>(random() % 0x4000) - 0x2000;
        SampleBilinearRow(image, x, y, dx, dy, 64, row.data());
        for (int32_t i = 0; i < 64; ++i) {
            TPixel32 expected;
            SampleBilinear<CImage32>(image, static_cast<int32_t>(static_cast<uint32_t>(x) + uint32_t(i) * dx),
                                     static_cast<int32_t>(static_cast<uint32_t>(y) + uint32_t(i) * dy), &expected);
            ASSERT_EQ(row[static_cast<size_t>(i)].m_v, expected.m_v) << "round " << round << " sample " << i;
        }
    }
}

// Runs over a tiled image with present and absent tiles (one of a non-zero
// value), from inside to outside and across tile edges in every direction:
// each run equals the tiled pixel sampler sample by sample, whichever way
// it was taken (one tile's row sampler or fetched blocks).
TEST(SamplerRow, TiledRunsEqualThePixelSampler)
{
    std::mt19937 random(11);
    CImageTile32 image(300, 270);
    const CImage32 pixels = RandomImage(random, 300, 270);
    for (int32_t y = 0; y < 270; ++y)
        for (int32_t x = 0; x < 300; ++x)
            if (!((x >> 7) == 1 && (y >> 7) == 0) && !((x >> 7) == 0 && (y >> 7) == 1))
                image.SetPixel(x, y, pixels.GetPixel(x, y));
    image.FillTile(0, 1, TPixel32{0x80402010});
    std::vector<TPixel32> row(160);
    int64_t samples = 0;
    for (int32_t round = 0; round < 3000; ++round) {
        int64_t px = static_cast<int64_t>(random() % (310u << 16)) - (5 << 16);
        int64_t py = static_cast<int64_t>(random() % (280u << 16)) - (5 << 16);
        const int64_t stepX = static_cast<int64_t>(random() % 0x30000) - 0x18000;
        const int64_t stepY = static_cast<int64_t>(random() % 0x30000) - 0x18000;
        int32_t left = 1 + static_cast<int32_t>(random() % 150);
        while (left > 0) {
            const int32_t n = SampleBilinearTileRun(image, px, py, stepX, stepY, left, row.data());
            if (n == 0) {
                SampleBilinear<CImageTile32>(image, static_cast<int32_t>(px), static_cast<int32_t>(py), &row[0]);
            }
            const int32_t taken = std::max(n, 1);
            ASSERT_LE(taken, left);
            for (int32_t i = 0; i < taken; ++i, px += stepX, py += stepY, ++samples) {
                TPixel32 expected;
                SampleBilinear<CImageTile32>(image, static_cast<int32_t>(px), static_cast<int32_t>(py), &expected);
                ASSERT_EQ(row[static_cast<size_t>(i)].m_v, expected.m_v) << "round " << round << " sample " << i;
            }
            left -= taken;
        }
    }
    EXPECT_GT(samples, 100000);
}

} // namespace
} // namespace vask
