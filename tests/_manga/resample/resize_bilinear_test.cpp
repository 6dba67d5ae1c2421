// The bilinear resize of flat 32-bit images reuses work between destination
// rows and columns; every pixel must still be the pixel sampler's own at the
// resize's positions: opaque blocks, flat patches (the equal-pixel
// shortcut), partly and fully transparent pixels, the last column and row
// that reach the source's edge, odd sizes, both directions and regions.
#include "_manga/image/image_view.h"
#include "_manga/resample/resize.h"
#include "_manga/resample/sampler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace vask {
namespace {

constexpr uint32_t kUntouched = 0xDEADBEEF;

enum TAlphaMix { ALPHA_OPAQUE, ALPHA_MIXED, ALPHA_CLEAR_ROWS };

// Random colours with flat 5 x 5 patches; mixed alpha puts partly and fully
// transparent pixels in among opaque runs, clear rows make whole source rows
// transparent.
CImage32 RandomImage(uint32_t seed, int32_t w, int32_t h, TAlphaMix alpha)
{
    std::mt19937 random(seed);
    CImage32 image(w, h);
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            uint32_t v = ((x / 5 + y / 5) % 3 == 0) ? 0xFF4080C0u : (static_cast<uint32_t>(random()) | 0xFF000000u);
            if (alpha == ALPHA_MIXED && (x / 7 + y) % 4 == 0)
                v = random() % 3 == 0 ? (v & 0x00FFFFFFu) : (v & 0x7FFFFFFFu);
            if (alpha == ALPHA_CLEAR_ROWS && y % 5 == 2)
                v = 0;
            image.SetPixel(x, y, TPixel32{v});
        }
    }
    return image;
}

// Resizes src into a destination of dw x dh over the region (rx, ry, rw,
// rh) and checks each pixel against the pixel sampler, and that nothing
// outside the region was written.
template <class TSrc>
void ExpectPixelSamplerValues(const TSrc& src, int32_t dw, int32_t dh, int32_t rx, int32_t ry, int32_t rw, int32_t rh)
{
    CImage32 dst(dw, dh);
    dst.Fill(TPixel32{kUntouched});
    Resize(dst, src, rx, ry, rw, rh, RESIZE_BILINEAR, nullptr);
    int32_t x = rx, y = ry, w = rw, h = rh, kind = RESIZE_BILINEAR;
    int64_t stepX = 0, stepY = 0;
    ASSERT_TRUE(PrepareResize(dst, src, x, y, w, h, kind, stepX, stepY));
    ASSERT_EQ(kind, RESIZE_BILINEAR) << "a whole multiple would not test the bilinear path";
    for (int32_t r = 0; r < dh; ++r) {
        for (int32_t c = 0; c < dw; ++c) {
            const bool inside = c >= x && c < x + w && r >= y && r < y + h;
            TPixel32 expected{kUntouched};
            if (inside)
                SampleBilinear<CImage32>(src, static_cast<int32_t>(c * stepX), static_cast<int32_t>(r * stepY),
                                         &expected);
            ASSERT_EQ(dst.GetPixel(c, r).m_v, expected.m_v)
                << src.m_width << " x " << src.m_height << " to " << dw << " x " << dh << " region " << rx << ", "
                << ry << ", " << rw << " x " << rh << " at " << c << ", " << r;
        }
    }
}

struct TBilinearCase {
    int32_t m_srcW, m_srcH, m_dstW, m_dstH;
    int32_t m_x, m_y, m_w, m_h;
};

// Up- and down-scaling, odd sizes, widths below, at and off a group of
// eight, single source rows and columns, regions at the edges and inside,
// and steps that put the last column or row exactly on the source's last
// pixel (its right or lower neighbour outside), also where that column
// ends a group of eight.
const TBilinearCase kCases[] = {
    {101, 67, 301, 203, 0, 0, 301, 203},  {67, 101, 203, 97, 0, 0, 203, 97},   {300, 211, 97, 61, 0, 0, 97, 61},
    {33, 29, 35, 31, 0, 0, 35, 31},       {9, 9, 17, 13, 0, 0, 17, 13},        {5, 3, 7, 5, 0, 0, 7, 5},
    {1, 7, 9, 11, 0, 0, 9, 11},           {7, 1, 11, 9, 0, 0, 11, 9},          {2, 2, 3, 3, 0, 0, 3, 3},
    {101, 67, 301, 203, 13, 17, 171, 99}, {101, 67, 301, 203, 290, 190, 40, 40}, {101, 67, 301, 203, 3, 5, 1, 150},
    {101, 67, 301, 203, -8, -9, 30, 25},  {257, 130, 1001, 97, 0, 0, 1001, 97}, {64, 48, 65, 49, 0, 0, 65, 49},
    {9, 9, 17, 17, 0, 0, 17, 17},         {65, 33, 129, 65, 0, 0, 129, 65},    {15, 15, 8, 8, 0, 0, 8, 8},
    {31, 17, 16, 9, 0, 0, 16, 9},
};

TEST(ResizeBilinearTest, EveryPixelIsThePixelSamplers)
{
    uint32_t seed = 1;
    for (const TBilinearCase& c : kCases) {
        for (TAlphaMix alpha : {ALPHA_OPAQUE, ALPHA_MIXED, ALPHA_CLEAR_ROWS}) {
            const CImage32 src = RandomImage(seed++, c.m_srcW, c.m_srcH, alpha);
            ExpectPixelSamplerValues(src, c.m_dstW, c.m_dstH, c.m_x, c.m_y, c.m_w, c.m_h);
        }
    }
}

// A display image resizes as a plain image of its pixels does.
TEST(ResizeBilinearTest, DisplaySourceGivesThePixelSamplers)
{
    CImageView view(61, 43);
    view.CopyFrom(RandomImage(78, 61, 43, ALPHA_MIXED));
    ExpectPixelSamplerValues(view, 187, 131, 0, 0, 187, 131);
}

} // namespace
} // namespace vask
