#include "_manga/resample/transform_image.h"
#include "_manga/resample/transform_image_rows.h"

#include "_manga/image/image_view.h"
#include "_manga/core/maths.h"
#include "_manga/resample/sampler.h"
#include "tests/support/byte_hash.h"
#include "tests/support/progress_clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using namespace vask;

const uint32_t kSentinel = 0x5A5A5A5Au;

// Opaque pixels that differ from each other and from the sentinel.
void FillDistinct(CImage32& image)
{
    for (int32_t y = 0; y < image.m_height; ++y)
        for (int32_t x = 0; x < image.m_width; ++x)
            image.SetPixel(x, y, TPixel32{0xFF000000u | uint32_t(y * 4096 + x * 16 + 1)});
}

void FillRandom(CImage32& image, uint32_t seed)
{
    std::mt19937 rng(seed);
    for (int32_t y = 0; y < image.m_height; ++y)
        for (int32_t x = 0; x < image.m_width; ++x)
            image.SetPixel(x, y, TPixel32{static_cast<uint32_t>(rng())});
}

CImage32 GetRandomImage(int32_t w, int32_t h, uint32_t seed)
{
    CImage32 image(w, h);
    FillRandom(image, seed);
    return image;
}

// The low bytes of the top-left w x h pixels of image.
CImage8 GetLowBytes(const CImage32& image, int32_t w, int32_t h)
{
    CImage8 bytes(w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            bytes.SetPixel(x, y, TPixel8{static_cast<uint8_t>(image.GetPixel(x, y).m_v)});
    return bytes;
}

template <class TImage>
uint64_t AddPixelsToHash(uint64_t hash, const TImage& image)
{
    return AddToHash(hash, image.m_pixels, static_cast<size_t>(image.GetPixelBytes()));
}

TEST(TransformImageTest, IdentityIsAnExactCopy)
{
    CImage32 src(16, 10);
    FillDistinct(src);
    CImage32 dst(16, 10);
    dst.Fill(TPixel32{kSentinel});
    TransformImage(dst, src, 0.0, 1.0, 0, nullptr, 0, 0, 16, 10, 8.0, 5.0, 0.0, 0.0);
    EXPECT_TRUE(dst.Equals(src));

    // A display image is written through its own rows.
    CImageView view(16, 10);
    TransformImage<CImage32, CImage32>(view, src, 0.0, 1.0, 0, nullptr, 0, 0, 16, 10, 8.0, 5.0, 0.0, 0.0);
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 16; ++x)
            ASSERT_EQ(view.GetPixel(x, y).m_v, src.GetPixel(x, y).m_v);

    CImage32 blended(16, 10);
    blended.Fill(TPixel32{0xFF000000u});
    TransformImageBlend(blended, src, 0.0, 1.0, 0, nullptr, 0, 0, 16, 10, 8.0, 5.0, 0.0, 0.0, nullptr);
    EXPECT_TRUE(blended.Equals(src));
}

// Kinds 1 and 2 sample half a pixel right of and below each source pixel
// and write their sample also where it fades out beyond the source.
TEST(TransformImageTest, FilteredKindsSampleAtPixelCornersAndWriteTheFade)
{
    CImage32 src(4, 4);
    src.Fill(TPixel32{0xFF000000u});
    src.FillRect(2, 0, 2, 4, TPixel32{0xFFFFFFFFu});
    CImage32 dst(4, 4);
    dst.Fill(TPixel32{kSentinel});
    TransformImage(dst, src, 0.0, 1.0, 1, nullptr, 0, 0, 4, 4, 2.0, 2.0, 0.0, 0.0);
    // Between black and white at fraction 128: (63 + 65) of 255 white.
    EXPECT_EQ(dst.GetPixel(1, 1).m_v, 0xFF808080u);
    // The corner keeps only its own weight 63, as alpha.
    EXPECT_EQ(dst.GetPixel(3, 3).m_v, 0x3FFFFFFFu);

    TransformImage(dst, src, 0.0, 1.0, 2, nullptr, 0, 0, 4, 4, 2.0, 2.0, 0.0, 0.0);
    EXPECT_EQ(dst.GetPixel(0, 0).m_v >> 24, 255u);
    EXPECT_LT(dst.GetPixel(3, 3).m_v >> 24, 255u);
}

// Angle 0 and a half turn with scale, step factors and offset: every
// position is a half pixel, so the nearest pixel follows from the mapping.
TEST(TransformImageTest, NearestFollowsTheMapping)
{
    struct TCase {
        double angle, scale, sx, sy, offsetX, offsetY;
    };
    const TCase cases[] = {
        {0.0, 0.5, 1.0, 1.0, 0.0, 0.0},
        {0.0, 1.0, 2.0, 1.0, 0.0, 0.0},
        {0.0, 1.0, 1.0, 1.0, 1.0, -2.0},
        {M_PI, 1.0, 1.0, 1.0, 1.0, 0.0},
        {0.0, -1.0, 1.0, 1.0, 0.0, 0.0},
    };
    CImage32 src(8, 6);
    FillDistinct(src);
    for (const TCase& c : cases) {
        CImage32 dst(10, 8);
        dst.Fill(TPixel32{kSentinel});
        const double steps[2] = {c.sx, c.sy};
        TransformImage(dst, src, c.angle, c.scale, 0, steps, 0, 0, 10, 8, 4.0, 3.0, c.offsetX, c.offsetY);
        const double cs = std::cos(c.angle), sn = std::sin(c.angle);
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < 10; ++x) {
                const double px = c.sx / c.scale * (x - 5) + c.offsetX;
                const double py = c.sy / c.scale * (y - 4) + c.offsetY;
                const int32_t u = int32_t(std::floor(4.5 + cs * px - sn * py));
                const int32_t v = int32_t(std::floor(3.5 + sn * px + cs * py));
                const bool inside = u >= 0 && u < 8 && v >= 0 && v < 6;
                ASSERT_EQ(dst.GetPixel(x, y).m_v, inside ? src.GetPixel(u, v).m_v : kSentinel)
                    << "case angle " << c.angle << " scale " << c.scale << " at " << x << "," << y;
            }
    }
}

// A quarter turn at scale 2: one column right moves half a pixel down in
// the source (0, 32768), one row down half a pixel left (-32768, 0). The
// first pixel maps to (294911, 32768): 2.5 + 2 less the cosine's rounding.
TEST(TransformImageTest, QuarterTurnSteps)
{
    CImage32 src(4, 4);
    FillDistinct(src);
    CImage32 dst(8, 8);
    dst.Fill(TPixel32{kSentinel});
    TransformImage(dst, src, M_PI / 2, 2.0, 0, nullptr, 0, 0, 8, 8, 2.0, 2.0, 0.0, 0.0);
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 8; ++x) {
            const int32_t u = (294911 - 32768 * y) >> 16;
            const int32_t v = (32768 + 32768 * x) >> 16;
            const bool inside = u < 4 && v < 4;
            ASSERT_EQ(dst.GetPixel(x, y).m_v, inside ? src.GetPixel(u, v).m_v : kSentinel) << x << "," << y;
        }
}

TEST(TransformImageTest, ScaleZeroAndUnknownKindsLeaveTheDestination)
{
    CImage32 src(8, 8);
    FillDistinct(src);
    for (int32_t kind : {0, 1, 2, 7}) {
        CImage32 dst(8, 8);
        dst.Fill(TPixel32{kSentinel});
        const double scale = kind == 7 ? 1.0 : 0.0;
        TransformImage(dst, src, 0.3, scale, kind, nullptr, 0, 0, 8, 8, 4.0, 4.0, 0.0, 0.0);
        TransformImageBlend(dst, src, 0.3, scale, kind, nullptr, 0, 0, 8, 8, 4.0, 4.0, 0.0, 0.0, nullptr);
        EXPECT_TRUE(dst.IsFilledWith(TPixel32{kSentinel})) << "kind " << kind;
    }
}

// Outside the source: kind 0 keeps the old pixel, kinds 1 and 2 write 0;
// the blending form never blends the 0 and keeps the old pixel.
TEST(TransformImageTest, PixelsMappingOutsideTheSource)
{
    CImage32 src(4, 4);
    FillDistinct(src);
    for (int32_t kind = 0; kind <= 2; ++kind) {
        CImage32 dst(16, 16);
        dst.Fill(TPixel32{0xFF102030u});
        TransformImage(dst, src, 0.2, 1.0, kind, nullptr, 0, 0, 16, 16, 2.0, 2.0, 0.0, 0.0);
        EXPECT_EQ(dst.GetPixel(0, 0).m_v, kind == 0 ? 0xFF102030u : 0u) << "kind " << kind;

        dst.Fill(TPixel32{0xFF102030u});
        TransformImageBlend(dst, src, 0.2, 1.0, kind, nullptr, 0, 0, 16, 16, 2.0, 2.0, 0.0, 0.0, nullptr);
        EXPECT_EQ(dst.GetPixel(0, 0).m_v, 0xFF102030u) << "kind " << kind;
        EXPECT_NE(dst.GetPixel(8, 8).m_v, 0xFF102030u) << "kind " << kind;
    }
}

// Parts of the destination keep the positions of a whole call: negative
// sizes, clipping, and bands computed separately.
TEST(TransformImageTest, RectanglesKeepTheWholeDestinationsMapping)
{
    CImage32 src(23, 19);
    FillRandom(src, 7);
    for (int32_t kind = 0; kind <= 2; ++kind) {
        CImage32 whole(30, 26);
        whole.Fill(TPixel32{kSentinel});
        TransformImage(whole, src, 0.0, 0.5, kind, nullptr, 0, 0, 30, 26, 11.0, 9.0, 0.25, 0.0);

        CImage32 halves(30, 26);
        halves.Fill(TPixel32{kSentinel});
        TransformImage(halves, src, 0.0, 0.5, kind, nullptr, 0, 0, 30, 13, 11.0, 9.0, 0.25, 0.0);
        TransformImage(halves, src, 0.0, 0.5, kind, nullptr, 30, 26, -30, -13, 11.0, 9.0, 0.25, 0.0);
        EXPECT_TRUE(halves.Equals(whole)) << "kind " << kind;

        // The blending form converts every row start exactly, at any angle
        // (columns step from the rectangle's left edge in both forms).
        CImage32 blendWhole(30, 26), blendPart(30, 26);
        blendWhole.Fill(TPixel32{0xFF000000u});
        blendPart.Fill(TPixel32{0xFF000000u});
        TransformImageBlend(blendWhole, src, 0.7, 1.3, kind, nullptr, 0, 0, 30, 26, 11.0, 9.0, 0.5, 1.0, nullptr);
        TransformImageBlend(blendPart, src, 0.7, 1.3, kind, nullptr, -5, -4, 20, 12, 11.0, 9.0, 0.5, 1.0, nullptr);
        for (int32_t y = 0; y < 26; ++y)
            for (int32_t x = 0; x < 30; ++x) {
                const bool inPart = x < 15 && y < 8;
                ASSERT_EQ(blendPart.GetPixel(x, y).m_v, inPart ? blendWhole.GetPixel(x, y).m_v : 0xFF000000u)
                    << "kind " << kind << " at " << x << "," << y;
            }
    }
}

// The 8-bit bilinear transform, whether its source is small enough to be
// sampled from a framed copy or not, gives every pixel the sample of the
// plain sampler at the stepped 16.16 position: the row start of the
// rectangle's first pixel, plus a column step per column and a row step per
// row, each truncated once and added with 32-bit wrap-around.
TEST(TransformImageTest, BilinearRowsOf8BitSourcesTakeThePlainSamples)
{
    std::mt19937 rng(11);
    const auto unit = [&rng] { return static_cast<double>(rng() % 1000001) / 1000000.0; };
    // Sources from one pixel up to ones too large for the framed copy; destinations across several 64-pixel pieces.
    const int32_t sides[][4] = {{1, 1, 7, 5},    {1, 9, 12, 12},  {9, 1, 12, 12},  {13, 11, 19, 17},
                                {16, 16, 150, 9}, {60, 40, 70, 66}, {40, 23, 3, 2},  {600, 500, 97, 3}};
    for (int32_t round = 0; round < 64; ++round) {
        const int32_t* side = sides[round % 8];
        CImage8 src(side[0], side[1]);
        for (int32_t y = 0; y < src.m_height; ++y)
            for (int32_t x = 0; x < src.m_width; ++x)
                src.SetPixel(x, y, TPixel8{static_cast<uint8_t>(rng() % 4 == 0 ? 0 : rng())});
        const int32_t w = side[2];
        const int32_t h = side[3];
        const double angle = (unit() - 0.5) * 4.0 * M_PI;
        const double scale = 0.2 + 3.0 * unit();
        const double cx = src.m_width * unit();
        const double cy = src.m_height * unit();
        const double offsetX = unit() - 0.5;
        const double offsetY = unit() - 0.5;
        CImage8 dst(w, h);
        dst.Fill(TPixel8{0xA5});
        // A band of rows first, then the rest, as the brushes' bands split them.
        const int32_t band = h / 2;
        TransformImageRows(dst, src, GetTurn(angle), scale, 1, nullptr, 0, 0, w, h, 0, band, cx, cy, offsetX, offsetY);
        TransformImageRows(dst, src, GetTurn(angle), scale, 1, nullptr, 0, 0, w, h, band, h - band, cx, cy, offsetX,
                           offsetY);
        const double c = std::cos(angle);
        const double s = std::sin(angle);
        const double a = 1.0 / scale;
        const uint32_t ux = static_cast<uint32_t>(TruncToInt32(65536.0 * c * a));
        const uint32_t vx = static_cast<uint32_t>(TruncToInt32(65536.0 * s * a));
        const uint32_t uy = static_cast<uint32_t>(TruncToInt32(-65536.0 * s * a));
        const uint32_t vy = static_cast<uint32_t>(TruncToInt32(65536.0 * c * a));
        const double dx = -(w / 2);
        const double dy = -(h / 2);
        const uint32_t u0 = static_cast<uint32_t>(TruncToInt32(65536.0 * (cx + 0.5 + c * offsetX - s * offsetY))) +
                            static_cast<uint32_t>(TruncToInt32(65536.0 * (c * a * dx - s * a * dy)));
        const uint32_t v0 = static_cast<uint32_t>(TruncToInt32(65536.0 * (cy + 0.5 + s * offsetX + c * offsetY))) +
                            static_cast<uint32_t>(TruncToInt32(65536.0 * (s * a * dx + c * a * dy)));
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const uint32_t u = u0 + static_cast<uint32_t>(x) * ux + static_cast<uint32_t>(y) * uy;
                const uint32_t v = v0 + static_cast<uint32_t>(x) * vx + static_cast<uint32_t>(y) * vy;
                TPixel8 expected;
                SampleBilinear<CImage8>(src, static_cast<int32_t>(u), static_cast<int32_t>(v), &expected);
                ASSERT_EQ(dst.GetPixel(x, y).m_v, expected.m_v)
                    << "round " << round << " source " << src.m_width << " x " << src.m_height << " at " << x << ","
                    << y;
            }
    }
}

std::vector<double> g_percents;

bool Record(TProgressInfo info)
{
    g_percents.push_back(info.m_percent);
    return false;
}

TEST(TransformImageTest, BlendReportsEveryRowAndNever100)
{
    CImage32 src(8, 8);
    FillDistinct(src);
    const CEveryProgressReportDue due;
    for (int32_t kind : {1, 9}) {
        g_percents.clear();
        CImage32 dst(8, 8);
        dst.Fill(TPixel32{0xFF000000u});
        TransformImageBlend(dst, src, 0.1, 1.0, kind, nullptr, 0, 2, 8, 4, 4.0, 4.0, 0.0, 0.0, Record);
        EXPECT_EQ(g_percents, (std::vector<double>{0, 25, 50, 75})) << "kind " << kind;
    }
}

// Pins the replacing rows of both pixel sizes, hashed per case: every kind,
// turned and scaled, whole destinations, rectangles clipped at the edges and
// bands of rows, from sources small enough to be framed and larger.
TEST(TransformImageTest, ReplacedRowsKeepTheirBytes)
{
    struct TCase {
        double angle;
        double scale;
        int32_t x, y, w, h;
        int32_t first, count;
        double offsetX, offsetY;
    };
    const TCase cases[] = {
        {0.0, 1.0, 0, 0, 21, 17, 0, 17, 0.0, 0.0},         {0.7, 1.3, 0, 0, 21, 17, 0, 17, 0.25, -0.5},
        {-2.1, 0.45, 0, 0, 21, 17, 3, 9, -0.3, 0.7},       {3.0, 2.5, -4, 3, 30, 40, 0, 100, 0.5, 0.5},
        {1.5707963267948966, 1.0, 5, 2, 9, 11, 4, 3, 0.0, 0.125}, {0.2, 0.9, 2, 1, 15, 12, -5, 8, 0.75, 0.0},
    };
    uint64_t hash8 = kByteHashStart;
    uint64_t hash32 = kByteHashStart;
    for (const int32_t side : {9, 40}) {
        CImage32 src32(side, side + 3);
        FillRandom(src32, static_cast<uint32_t>(side));
        const CImage8 src8 = GetLowBytes(src32, side, side + 3);
        for (int32_t kind = 0; kind <= 2; ++kind) {
            for (const TCase& c : cases) {
                CImage32 dst32(21, 17);
                dst32.Fill(TPixel32{kSentinel});
                TransformImageRows(dst32, src32, GetTurn(c.angle), c.scale, kind, nullptr, c.x, c.y, c.w, c.h, c.first,
                                   c.count, side / 2.0, side / 2.0 + 1.0, c.offsetX, c.offsetY);
                hash32 = AddPixelsToHash(hash32, dst32);
                CImage8 dst8(21, 17);
                dst8.Fill(TPixel8{0x5A});
                TransformImageRows(dst8, src8, GetTurn(c.angle), c.scale, kind, nullptr, c.x, c.y, c.w, c.h, c.first,
                                   c.count, side / 2.0, side / 2.0 + 1.0, c.offsetX, c.offsetY);
                hash8 = AddPixelsToHash(hash8, dst8);
            }
        }
    }
    EXPECT_EQ(hash32, 0x20f2eb87421b57adull) << std::hex << hash32;
    EXPECT_EQ(hash8, 0x8ce0e87c2a985647ull) << std::hex << hash8;
}

// Pins 8-bit destinations whose rows are the whole image, narrow ones
// included (fewer pixels a row than a group of eight samples), at every
// kind: the whole image, and each band of a split alone over a sentinel, so
// that the rows outside the band keep their bytes too.
TEST(TransformImageTest, WholeRowsOfNarrowImagesKeepTheirBytes)
{
    const CImage32 noise = GetRandomImage(8, 8, 7u);
    uint64_t hash = kByteHashStart;
    for (const int32_t side : {5, 8}) {
        const CImage8 src = GetLowBytes(noise, side, side);
        for (const int32_t w : {1, 2, 3, 5, 7, 8, 9, 13, 16, 17}) {
            for (const int32_t h : {1, 2, 5, 9}) {
                for (int32_t kind = 0; kind <= 2; ++kind) {
                    for (const double angle : {0.3, -1.9}) {
                        for (int32_t split = 0; split <= h; split += h > 2 ? h / 2 : 1) {
                            for (const bool upper : {false, true}) {
                                CImage8 dst(w, h);
                                dst.Fill(TPixel8{0x5A});
                                const int32_t first = upper ? 0 : split;
                                const int32_t count = upper ? split : h - split;
                                TransformImageRows(dst, src, GetTurn(angle), 0.85, kind, nullptr, 0, 0, w, h, first,
                                                   count, side / 2.0, side / 2.0, 0.25, -0.375);
                                hash = AddPixelsToHash(hash, dst);
                            }
                        }
                    }
                }
            }
        }
    }
    EXPECT_EQ(hash, 0xe00c9fd4155b5e3dull) << std::hex << hash;
}

// Pins 8-bit rectangles short of their rows' ends (the columns beside them
// keep their bytes), the rows sampled whole and by bands.
TEST(TransformImageTest, InnerRectanglesOfNarrowImagesKeepTheirBytes)
{
    const CImage8 src = GetLowBytes(GetRandomImage(6, 6, 11u), 6, 6);
    // Widths 3, 9, 13 and 17 in turn, each at columns 0, 1 and 2 of an image
    // two wider, each from row 0 and from row 3.
    const int32_t widths[] = {3, 9, 13, 17};
    uint64_t hash = kByteHashStart;
    for (int32_t i = 0; i < 24; ++i) {
        const int32_t w = widths[i / 6];
        const int32_t x = i / 2 % 3;
        const int32_t first = i % 2 * 3;
        CImage8 dst(w + 2, 7);
        dst.Fill(TPixel8{0x5A});
        TransformImageRows(dst, src, GetTurn(0.6), 0.9, 1, nullptr, x, 0, w, 7, first, 7 - first, 3.0, 3.0, 0.125,
                           0.25);
        hash = AddPixelsToHash(hash, dst);
    }
    EXPECT_EQ(hash, 0x6bb16466a7849947ull) << std::hex << hash;
}

// Pins rectangles that reach one pixel over each edge of the destination,
// or end on it, at every kind and both pixel sizes, all their rows: the
// clip keeps the part inside.
TEST(TransformImageTest, RectanglesAtTheEdgesKeepTheirBytes)
{
    const CImage32 src32 = GetRandomImage(7, 6, 3u);
    const CImage8 src8 = GetLowBytes(src32, 7, 6);
    const TRect rects[] = {{-1, 2, 6, 5}, {3, -1, 6, 5}, {4, 2, 7, 5}, {4, 3, 6, 7}, {5, 4, 6, 6}, {0, 0, 10, 9},
                           {1, 1, 8, 8}, {2, 3, -3, -2}};
    uint64_t hash8 = kByteHashStart;
    uint64_t hash32 = kByteHashStart;
    for (int32_t kind = 0; kind <= 2; ++kind) {
        for (const TRect& r : rects) {
            CImage32 dst32(10, 9);
            dst32.Fill(TPixel32{kSentinel});
            TransformImageRows(dst32, src32, GetTurn(0.4), 0.8, kind, nullptr, r.x, r.y, r.w, r.h, -2, 20, 3.5, 3.0,
                               0.25, 0.0);
            hash32 = AddPixelsToHash(hash32, dst32);
            CImage8 dst8(10, 9);
            dst8.Fill(TPixel8{0x5A});
            TransformImageRows(dst8, src8, GetTurn(0.4), 0.8, kind, nullptr, r.x, r.y, r.w, r.h, -2, 20, 3.5, 3.0, 0.25,
                               0.0);
            hash8 = AddPixelsToHash(hash8, dst8);
        }
    }
    EXPECT_EQ(hash32, 0x31fbe6596ea62e82ull) << std::hex << hash32;
    EXPECT_EQ(hash8, 0x1c2713aea96cebc7ull) << std::hex << hash8;
}

} // namespace
