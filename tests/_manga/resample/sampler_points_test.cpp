// The 8-bit bilinear sampler over a list of unrelated positions against the
// one-position sampler: positions inside, on the borders, just and far
// outside and at the 32-bit limits, in lists of every length around the
// eight-sample groups, over images down to one pixel.
#include "_manga/resample/sampler.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <vector>

namespace vask {
namespace sampler_points {

// Any position, or (inside) one whose block lies in the image but now and then.
int32_t PickPosition(std::mt19937& random, int32_t side, bool inside)
{
    if (inside && side >= 2 && random() % 16 != 0)
        return static_cast<int32_t>(random() % (static_cast<uint32_t>(side - 1) << 16));
    switch (random() % 6) {
    case 0:
        return static_cast<int32_t>(random() % (static_cast<uint32_t>(side) << 16));
    case 1:
        return (static_cast<int32_t>(random() % 4) - 2) * 65536 + static_cast<int32_t>(random() % 65536);
    case 2:
        return ((side - 1 + static_cast<int32_t>(random() % 3)) << 16) | static_cast<int32_t>(random() % 65536);
    case 3:
        return random() % 2 == 0 ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
    case 4:
        return static_cast<int32_t>(random());
    default:
        return static_cast<int32_t>(random() % (static_cast<uint32_t>(side) << 16)) & ~0xFFFF;
    }
}

TEST(SamplerPoints, EveryPointEqualsThePixelSampler)
{
    std::mt19937 random(7);
    for (int32_t round = 0; round < 400; ++round) {
        const int32_t w = 1 + static_cast<int32_t>(random() % 40);
        const int32_t h = 1 + static_cast<int32_t>(random() % 30);
        CImage8 image(w, h);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                image.SetPixel(x, y, TPixel8{static_cast<uint8_t>(random() % 4 == 0 ? 200 : random() % 256)});
        const int32_t count = static_cast<int32_t>(random() % 41);
        std::vector<int32_t> xs(static_cast<size_t>(count));
        std::vector<int32_t> ys(static_cast<size_t>(count));
        // Every other list keeps to blocks inside the image, read straight from its rows.
        const bool inside = round % 2 == 0;
        for (int32_t i = 0; i < count; ++i) {
            xs[static_cast<size_t>(i)] = PickPosition(random, w, inside);
            ys[static_cast<size_t>(i)] = PickPosition(random, h, inside);
        }
        std::vector<TPixel8> out(static_cast<size_t>(count) + 1, TPixel8{0xA5});
        SampleBilinearPoints(image, xs.data(), ys.data(), count, out.data());
        for (int32_t i = 0; i < count; ++i) {
            TPixel8 expected;
            SampleBilinear<CImage8>(image, xs[static_cast<size_t>(i)], ys[static_cast<size_t>(i)], &expected);
            ASSERT_EQ(out[static_cast<size_t>(i)].m_v, expected.m_v)
                << "round " << round << " point " << i << " at " << xs[static_cast<size_t>(i)] << ", "
                << ys[static_cast<size_t>(i)] << " of " << w << " x " << h;
        }
        EXPECT_EQ(out[static_cast<size_t>(count)].m_v, 0xA5) << "wrote past the list";
    }
}

} // namespace sampler_points
} // namespace vask
