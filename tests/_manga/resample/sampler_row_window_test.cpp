// The row sampler's groups that lie on one source row (resizes, rows close
// to horizontal) read their blocks from a window of nine pixels; these tests
// aim at that window's edges: steps up to one pixel both ways, groups that
// end next to the image's right edge, and rows that cross from one source
// row to the next inside a group.
#include "_manga/resample/resize.h"
#include "_manga/resample/sampler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace vask {
namespace {

// Opaque runs (the division-free mix), partly and fully transparent pixels.
CImage32 MixedAlphaImage(std::mt19937& random, int32_t w, int32_t h)
{
    CImage32 image(w, h);
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            uint32_t v = static_cast<uint32_t>(random());
            if ((x / 6 + y) % 3 != 0)
                v |= 0xFF000000;
            else if (random() % 4 == 0)
                v &= 0x00FFFFFF;
            image.SetPixel(x, y, TPixel32{v});
        }
    }
    return image;
}

void ExpectRowEqualsPixelSampler(const CImage32& image, int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t count)
{
    std::vector<TPixel32> row(static_cast<size_t>(count) + 1, TPixel32{0xDEADBEEF});
    SampleBilinearRow(image, x, y, dx, dy, count, row.data());
    uint32_t px = static_cast<uint32_t>(x);
    uint32_t py = static_cast<uint32_t>(y);
    for (const TPixel32* sample = row.data(); sample < row.data() + count; ++sample) {
        TPixel32 expected;
        SampleBilinear<CImage32>(image, static_cast<int32_t>(px), static_cast<int32_t>(py), &expected);
        ASSERT_EQ(sample->m_v, expected.m_v) << "x " << x << " y " << y << " dx " << dx << " dy " << dy
                                             << " sample " << (sample - row.data());
        px += static_cast<uint32_t>(dx);
        py += static_cast<uint32_t>(dy);
    }
    EXPECT_EQ(row[static_cast<size_t>(count)].m_v, 0xDEADBEEFu) << "wrote past the row";
}

TEST(SamplerRowWindow, OneSourceRowEqualsThePixelSampler)
{
    std::mt19937 random(24);
    for (int32_t round = 0; round < 2000; ++round) {
        const int32_t w = 9 + static_cast<int32_t>(random() % 40);
        const int32_t h = 2 + static_cast<int32_t>(random() % 6);
        const CImage32 image = MixedAlphaImage(random, w, h);
        // Steps from 0 to a little over one pixel, either way; starts
        // spread over the whole row and one pixel beyond both ends.
        const int32_t dx = static_cast<int32_t>(random() % 0x11000) * (round % 4 == 0 ? -1 : 1);
        const int32_t x = static_cast<int32_t>(random() % (static_cast<uint32_t>(w + 2) << 16)) - (1 << 16);
        const int32_t y = static_cast<int32_t>(random() % (static_cast<uint32_t>(h) << 16));
        const int32_t count = 1 + static_cast<int32_t>(random() % 40);
        ExpectRowEqualsPixelSampler(image, x, y, dx, 0, count);
    }
}

// Every group of eight that ends at each column near the right edge, at
// steps whose groups span exactly eight and nine columns.
TEST(SamplerRowWindow, GroupsEndingAtTheRightEdge)
{
    std::mt19937 random(5);
    const CImage32 image = MixedAlphaImage(random, 20, 3);
    for (int32_t dx : {0x10000, 0xFFFF, 0x12493, 0x8000, 0}) {
        for (int32_t first = 0; first < 20; ++first) {
            for (int32_t fraction : {0, 0x80, 0xFF00, 0xFFFF})
                ExpectRowEqualsPixelSampler(image, (first << 16) + fraction, 0x18000, dx, 0, 8);
        }
    }
}

// Rows close to horizontal: groups on one source row and groups that step
// onto the next inside the group, down and up.
TEST(SamplerRowWindow, NearlyLevelRowsEqualThePixelSampler)
{
    std::mt19937 random(8);
    const CImage32 image = MixedAlphaImage(random, 64, 24);
    for (int32_t round = 0; round < 1500; ++round) {
        const int32_t dy = static_cast<int32_t>(random() % 0x2000) - 0x1000;
        const int32_t dx = static_cast<int32_t>(random() % 0x14000);
        const int32_t x = static_cast<int32_t>(random() % (20u << 16));
        const int32_t y = static_cast<int32_t>(random() % (22u << 16)) + (1 << 16);
        ExpectRowEqualsPixelSampler(image, x, y, dx, dy, 40);
    }
}

// A bilinear resize of a region writes its samples straight into the
// destination's rows: every pixel of the region is the sampler's at
// (c x stepX, r x stepY), every pixel outside keeps its value.
TEST(SamplerRowWindow, ResizedRegionIsWrittenInPlace)
{
    std::mt19937 random(3);
    const CImage32 source = MixedAlphaImage(random, 23, 17);
    CImage32 whole(61, 45);
    ASSERT_TRUE(Resize(whole, source, RESIZE_BILINEAR, nullptr));
    CImage32 part(61, 45);
    part.Fill(TPixel32{0x12345678});
    ASSERT_TRUE(Resize(part, source, 7, 5, 30, 20, RESIZE_BILINEAR, nullptr));
    const int64_t stepX = static_cast<int64_t>(22.0 / 60 * 65536.0);
    const int64_t stepY = static_cast<int64_t>(16.0 / 44 * 65536.0);
    for (int32_t r = 0; r < 45; ++r) {
        for (int32_t c = 0; c < 61; ++c) {
            TPixel32 expected;
            SampleBilinear<CImage32>(source, static_cast<int32_t>(c * stepX), static_cast<int32_t>(r * stepY),
                                     &expected);
            ASSERT_EQ(whole.GetPixel(c, r).m_v, expected.m_v) << c << ", " << r;
            const bool inside = c >= 7 && c < 37 && r >= 5 && r < 25;
            ASSERT_EQ(part.GetPixel(c, r).m_v, inside ? expected.m_v : 0x12345678u) << c << ", " << r;
        }
    }
}

} // namespace
} // namespace vask
