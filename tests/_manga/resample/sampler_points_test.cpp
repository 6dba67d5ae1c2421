// The 8-bit bilinear sampler over a list of unrelated positions against the
// one-position sampler: positions inside, on the borders, just and far
// outside and at the 32-bit limits, in lists of every length around the
// eight-sample groups, over images down to one pixel; and the row sampler
// of a framed image the same way.
#include "_manga/resample/sampler.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// An image of 1 .. 40 x 1 .. 30 random pixels, a quarter of them one common value.
CImage8 MakeRandomImage(std::mt19937& random, uint8_t common)
{
    const int32_t w = 1 + static_cast<int32_t>(random() % 40);
    const int32_t h = 1 + static_cast<int32_t>(random() % 30);
    CImage8 image(w, h);
    for (int32_t y = 0; y < image.m_height; ++y)
        for (int32_t x = 0; x < image.m_width; ++x)
            image.SetPixel(x, y, TPixel8{static_cast<uint8_t>(random() % 4 == 0 ? common : random() % 256)});
    return image;
}

TEST(SamplerPoints, EveryPointEqualsThePixelSampler)
{
    std::mt19937 random(7);
    for (int32_t round = 0; round < 400; ++round) {
        const CImage8 image = MakeRandomImage(random, 200);
        const int32_t w = image.m_width;
        const int32_t h = image.m_height;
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

// The framed row over any start and step, wrapping around 32 bits, with and
// without halving, against the pixel sampler on the unframed image.
TEST(SamplerPoints, FramedRowEqualsThePixelSampler)
{
    std::mt19937 random(11);
    for (int32_t round = 0; round < 600; ++round) {
        const CImage8 image = MakeRandomImage(random, 255);
        const int32_t w = image.m_width;
        const int32_t h = image.m_height;
        // The buffer's old bytes (a reused buffer's) must not show through.
        std::vector<uint8_t> buffer(GetFramedBytes(image), 0xA5);
        const TFramedImage8 framed = FrameImage(image, buffer.data());
        const bool halved = round % 2 == 1;
        int32_t x = PickPosition(random, halved ? 2 * w : w, round % 4 < 2);
        int32_t y = PickPosition(random, halved ? 2 * h : h, round % 4 < 2);
        // Steps of a fraction of a pixel up to several, either way, and now and then any.
        const bool wild = random() % 8 == 0;
        int32_t dx = wild ? static_cast<int32_t>(random()) : static_cast<int32_t>(random() % 400000) - 200000;
        int32_t dy = wild ? static_cast<int32_t>(random()) : static_cast<int32_t>(random() % 400000) - 200000;
        if (halved && round % 3 == 0) {
            // Odd positions just left of and above the image, where halving
            // toward zero and rounding down give different fraction bytes.
            x = -512 * static_cast<int32_t>(random() % 256) - 1;
            y = -512 * static_cast<int32_t>(random() % 256) - 1;
            dx = 512 * (static_cast<int32_t>(random() % 5) - 2);
            dy = 512 * (static_cast<int32_t>(random() % 5) - 2);
        }
        const int32_t count = static_cast<int32_t>(random() % 41);
        const size_t whole = static_cast<size_t>((count + 7) & ~7);
        std::vector<TPixel8> out(whole + 1, TPixel8{0xA5});
        SampleBilinearRow(framed, x, y, dx, dy, count, halved, out.data());
        for (int32_t i = 0; i < count; ++i) {
            const int32_t u = static_cast<int32_t>(static_cast<uint32_t>(x) + static_cast<uint32_t>(i * static_cast<int64_t>(dx)));
            const int32_t v = static_cast<int32_t>(static_cast<uint32_t>(y) + static_cast<uint32_t>(i * static_cast<int64_t>(dy)));
            TPixel8 expected;
            SampleBilinear<CImage8>(image, halved ? u / 2 : u, halved ? v / 2 : v, &expected);
            ASSERT_EQ(out[static_cast<size_t>(i)].m_v, expected.m_v)
                << "round " << round << " sample " << i << " at " << u << ", " << v << " of " << w << " x " << h
                << (halved ? " halved" : "");
        }
        EXPECT_EQ(out[whole].m_v, 0xA5) << "wrote past the whole groups";
    }
}

// Rows of the framed row sampler at once, over any start and steps across
// and down, wrapping around 32 bits, against the pixel sampler: rows 0 .. 5
// of 0 .. 40 samples, each row at its own place, the bytes between the rows'
// whole groups left alone.
TEST(SamplerPoints, FramedRowsEqualThePixelSampler)
{
    std::mt19937 random(13);
    for (int32_t round = 0; round < 600; ++round) {
        const CImage8 image = MakeRandomImage(random, 255);
        std::vector<uint8_t> buffer(GetFramedBytes(image), 0xA5);
        const TFramedImage8 framed = FrameImage(image, buffer.data());
        const bool inside = round % 4 < 2;
        const int32_t x = PickPosition(random, image.m_width, inside);
        const int32_t y = PickPosition(random, image.m_height, inside);
        const auto pickStep = [&random]() {
            return random() % 8 == 0 ? static_cast<int32_t>(random())
                                     : static_cast<int32_t>(random() % 400000) - 200000;
        };
        const int32_t dx = pickStep();
        const int32_t dy = pickStep();
        const int32_t rowDx = pickStep();
        const int32_t rowDy = pickStep();
        const int32_t count = static_cast<int32_t>(random() % 41);
        const int32_t rows = static_cast<int32_t>(random() % 6);
        const int32_t whole = (count + 7) & ~7;
        const int32_t stride = whole + static_cast<int32_t>(random() % 3);
        std::vector<TPixel8> out(static_cast<size_t>(rows * stride + 1), TPixel8{0xA5});
        SampleBilinearRows(framed, x, y, dx, dy, rowDx, rowDy, count, rows, out.data(), stride);
        for (int32_t r = 0; r < rows; ++r) {
            const uint32_t u0 = static_cast<uint32_t>(x) + static_cast<uint32_t>(r) * static_cast<uint32_t>(rowDx);
            const uint32_t v0 = static_cast<uint32_t>(y) + static_cast<uint32_t>(r) * static_cast<uint32_t>(rowDy);
            for (int32_t i = 0; i < count; ++i) {
                const int32_t u = static_cast<int32_t>(u0 + static_cast<uint32_t>(i) * static_cast<uint32_t>(dx));
                const int32_t v = static_cast<int32_t>(v0 + static_cast<uint32_t>(i) * static_cast<uint32_t>(dy));
                TPixel8 expected;
                SampleBilinear<CImage8>(image, u, v, &expected);
                ASSERT_EQ(out[static_cast<size_t>(r * stride + i)].m_v, expected.m_v)
                    << "round " << round << " row " << r << " sample " << i << " at " << u << ", " << v << " of "
                    << image.m_width << " x " << image.m_height;
            }
            for (int32_t i = whole; i < stride; ++i)
                ASSERT_EQ(out[static_cast<size_t>(r * stride + i)].m_v, 0xA5) << "round " << round << " row " << r;
        }
        EXPECT_EQ(out[static_cast<size_t>(rows * stride)].m_v, 0xA5) << "wrote past the last row";
    }
}

// The thread's framed copy follows its image: the same image framed again
// after a pixel changed in place, an image of other pixels in the same slot,
// and another slot each give the frame of what they hold now.
TEST(SamplerPoints, ThreadFramesFollowTheirImages)
{
    std::mt19937 random(5);
    for (int32_t round = 0; round < 200; ++round) {
        CImage8 image = MakeRandomImage(random, 0);
        const TFrameSlot slot = round % 3 == 0 ? FRAME_SLOT_LEVEL : FRAME_SLOT_TRANSFORM;
        FrameImageForThread(image, slot);
        const int32_t px = static_cast<int32_t>(random() % static_cast<uint32_t>(image.m_width));
        const int32_t py = static_cast<int32_t>(random() % static_cast<uint32_t>(image.m_height));
        if (round % 2 == 0)
            image.SetPixel(px, py, TPixel8{static_cast<uint8_t>(image.GetPixel(px, py).m_v ^ (1 + random() % 255))});
        std::vector<uint8_t> fresh(GetFramedBytes(image));
        const TFramedImage8 expected = FrameImage(image, fresh.data());
        const TFramedImage8 framed = FrameImageForThread(image, slot);
        ASSERT_EQ(framed.m_width, expected.m_width);
        ASSERT_EQ(framed.m_height, expected.m_height);
        ASSERT_EQ(framed.m_stride, expected.m_stride);
        const uint8_t* first = framed.m_origin - (expected.m_origin - fresh.data());
        ASSERT_TRUE(std::equal(fresh.begin(), fresh.end(), first)) << "round " << round;
    }
}

} // namespace sampler_points
} // namespace vask
