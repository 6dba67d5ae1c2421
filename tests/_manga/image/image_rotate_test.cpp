// test-labels: threads
// Rotated rendering: the fixed-point mapping, both samplers, the band
// worker and the multi-threaded forms against the single-threaded ones.
#include "_manga/image/image_rotate.h"

#include "_manga/image/image_draw.h"
#include "_manga/image/image_view.h"
#include "_manga/core/parallel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace vask {
namespace {

constexpr uint32_t kMarker = 0x5A5A5A5Au;
const double kPi = 3.14159265358979323846;

uint32_t At(const CImage32& image, int32_t x, int32_t y)
{
    return image.GetPixel(x, y).m_v;
}

void FillNumbered(CImage32& image)
{
    for (int32_t y = 0; y < image.m_height; ++y) {
        for (int32_t x = 0; x < image.m_width; ++x)
            image.SetPixel(x, y, TPixel32{static_cast<uint32_t>(0xFF000000u | (y << 12) | x)});
    }
}

// Pixels of every alpha with runs of equal values, so that both the uniform
// shortcut and the weighted blend of the bilinear sampler are exercised.
void FillPattern(CImage32& image)
{
    uint32_t state = 12345;
    for (int32_t y = 0; y < image.m_height; ++y) {
        for (int32_t x = 0; x < image.m_width; ++x) {
            if ((x / 3 + y / 2) % 3 == 0) {
                image.SetPixel(x, y, TPixel32{0x80406080u});
                continue;
            }
            state = state * 1103515245u + 12345u;
            image.SetPixel(x, y, TPixel32{state});
        }
    }
}

// An 83 x 57 FillPattern image whose rows row and row + 1 hold extreme
// channel values.
CImage32 MakeExtremesSource(int32_t row)
{
    CImage32 src(83, 57);
    FillPattern(src);
    const uint32_t extremes[] = {0x00000000u, 0xFFFFFFFFu, 0xFF000000u, 0x00FFFFFFu, 0x80FF00FFu, 0x7F00FF00u};
    for (int32_t x = 0; x < src.m_width; ++x) {
        src.SetPixel(x, row, TPixel32{extremes[x % 6]});
        src.SetPixel(x, row + 1, TPixel32{extremes[(x / 2) % 6]});
    }
    return src;
}

CImage32 Marked(int32_t w, int32_t h)
{
    CImage32 image(w, h);
    image.Fill(TPixel32{kMarker});
    return image;
}

// FNV-1a of the image's pixels, their bytes from the lowest.
uint64_t HashPixels(const CImage32& image)
{
    uint64_t hash = 1469598103934665603ull;
    for (int32_t y = 0; y < image.m_height; ++y) {
        for (int32_t x = 0; x < image.m_width; ++x) {
            const uint32_t v = At(image, x, y);
            for (int32_t b = 0; b < 32; b += 8)
                hash = (hash ^ ((v >> b) & 0xFFu)) * 1099511628211ull;
        }
    }
    return hash;
}

// An unturned bilinear rectangle; hash, when checked, is HashPixels of the
// whole destination.
struct TUnturnedCase {
    double scale;
    const double* pair;
    int32_t x, y, w, h, cx, cy;
    uint64_t hash = 0;
};

// The case drawn from a flat source and from the same pixels in a display
// image (the pixel-at-a-time sampler) into marked w x h images, with the
// rectangle trimmed by 0 .. trims - 1 columns: the same pixels each time.
// Returns HashPixels of the untrimmed drawing from the flat source.
uint64_t ExpectFlatEqualsDisplaySource(const CImage32& src, const TUnturnedCase& c, int32_t trims, int32_t w,
                                       int32_t h, double angle = 0.0)
{
    CImageView viewSource(src.m_width, src.m_height);
    viewSource.CopyAt(0, 0, src);
    uint64_t hash = 0;
    for (int32_t trim = trims - 1; trim >= 0; --trim) {
        CImage32 flat = Marked(w, h);
        RotateImageRect(flat, src, angle, c.scale, true, c.pair, c.x, c.y, c.w - trim, c.h, c.cx, c.cy);
        CImage32 reference = Marked(w, h);
        RotateImageRect(reference, viewSource, angle, c.scale, true, c.pair, c.x, c.y, c.w - trim, c.h, c.cx, c.cy);
        EXPECT_TRUE(flat.Equals(reference)) << "angle " << angle << " scale " << c.scale << " width " << c.w - trim;
        if (trim == 0)
            hash = HashPixels(flat);
    }
    return hash;
}

// ---- the mapping ----

TEST(RotateMapping, IdentityReproducesTheSourceWithNearestSampling)
{
    for (auto size : {std::make_pair(8, 6), std::make_pair(5, 3), std::make_pair(1, 1)}) {
        CImage32 src(size.first, size.second);
        FillNumbered(src);
        CImage32 dst = Marked(size.first, size.second);
        RotateImage(dst, src, 0.0, 1.0, false, nullptr, size.first / 2, size.second / 2);
        EXPECT_TRUE(dst.Equals(src)) << size.first << "x" << size.second;
    }
}

TEST(RotateMapping, QuarterTurnMapsColumnsToRows)
{
    const int32_t n = 6;
    CImage32 src(n, n);
    FillNumbered(src);
    CImage32 dst = Marked(n, n);
    RotateImage(dst, src, kPi / 2, 1.0, false, nullptr, n / 2, n / 2);
    for (int32_t y = 0; y < n; ++y) {
        for (int32_t x = 0; x < n; ++x)
            EXPECT_EQ(At(dst, x, y), At(src, n - 1 - y, x)) << x << "," << y;
    }
}

TEST(RotateMapping, MirrorFactorFlipsAboutTheVerticalCentre)
{
    CImage32 src(10, 4);
    FillNumbered(src);
    const double mirror[2] = {-1.0, 1.0};
    CImage32 plain = Marked(10, 4);
    CImage32 mirrored = Marked(10, 4);
    RotateImage(plain, src, 0.0, 1.0, false, nullptr, 5, 2);
    RotateImage(mirrored, src, 0.0, 1.0, false, mirror, 5, 2);
    mirrored.FlipHorizontal();
    EXPECT_TRUE(mirrored.Equals(plain));
}

TEST(RotateMapping, ZeroScaleAndEmptyRectanglesDrawNothing)
{
    CImage32 src(4, 4);
    FillNumbered(src);
    for (bool aa : {false, true}) {
        CImage32 dst = Marked(4, 4);
        RotateImage(dst, src, 0.3, 0.0, aa, nullptr, 2, 2);
        RotateImageMT(dst, src, 0.3, 0.0, aa, nullptr, 2, 2);
        RotateImageRect(dst, src, 0.0, 1.0, aa, nullptr, 4, 0, 3, 3, 2, 2);
        RotateImageRectMT(dst, src, 0.0, 1.0, aa, nullptr, 0, -5, 4, 5, 2, 2);
        EXPECT_TRUE(dst.IsFilledWith(TPixel32{kMarker})) << aa;
    }
}

TEST(RotateMapping, OutsidePixelsStayForNearestAndClearForBilinear)
{
    CImage32 src(2, 2);
    src.Fill(TPixel32{0xFF102030u});
    CImage32 nearest = Marked(6, 6);
    RotateImage(nearest, src, 0.0, 1.0, false, nullptr, 1, 1);
    EXPECT_EQ(At(nearest, 0, 0), kMarker);
    EXPECT_EQ(At(nearest, 2, 2), 0xFF102030u);
    EXPECT_EQ(At(nearest, 3, 3), 0xFF102030u);
    EXPECT_EQ(At(nearest, 4, 4), kMarker);

    // The last source column and row are reached only as right and lower
    // neighbours: a 2 x 2 source gives one sample position per axis.
    CImage32 bilinear = Marked(6, 6);
    RotateImage(bilinear, src, 0.0, 1.0, true, nullptr, 1, 1);
    EXPECT_EQ(At(bilinear, 0, 0), 0u);
    EXPECT_EQ(At(bilinear, 2, 2), 0xFF102030u);
    EXPECT_EQ(At(bilinear, 3, 2), 0u);
    EXPECT_EQ(At(bilinear, 2, 3), 0u);
}

// ---- bilinear weights ----

TEST(RotateBilinear, UniformBlocksAreCopiedAndEdgesBlendOpaque)
{
    // One destination pixel whose sample lies half a pixel right of and
    // below source pixel (1, 1): fx = fy = 128, weights 63, 63, 64, 65.
    struct TCase {
        uint32_t p00, p10, p01, p11, expected;
    };
    const TCase cases[] = {
        {0x40123456u, 0x40123456u, 0x40123456u, 0x40123456u, 0x40123456u},
        {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0x00000000u, 0xFF414040u},
        {0x00000000u, 0xFF000000u, 0x80000000u, 0x01000000u, 0xFF010101u},
        {0xFFFFFFFFu, 0x00FFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu},
        {0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFFFF0000u, 0xFF420101u},
    };
    for (const TCase& c : cases) {
        CImage32 src(4, 4);
        src.Fill(TPixel32{0});
        src.SetPixel(1, 1, TPixel32{c.p00});
        src.SetPixel(2, 1, TPixel32{c.p10});
        src.SetPixel(1, 2, TPixel32{c.p01});
        src.SetPixel(2, 2, TPixel32{c.p11});
        CImage32 dst = Marked(1, 1);
        RotateImage(dst, src, 0.0, 1.0, true, nullptr, 2, 2);
        EXPECT_EQ(At(dst, 0, 0), c.expected) << std::hex << c.p00 << " " << c.p11;
    }
}

TEST(RotateBilinear, WholePixelPositionsRoundTheWeightedSum)
{
    // At the identity of an even-sized image the fractions are 0: w00 = 255
    // and each channel becomes (255 c + 510) >> 8.
    CImage32 src(4, 4);
    src.Fill(TPixel32{0xFF646464u});
    src.SetPixel(1, 0, TPixel32{0xFFFFFFFFu});
    CImage32 dst = Marked(4, 4);
    RotateImage(dst, src, 0.0, 1.0, true, nullptr, 2, 2);
    EXPECT_EQ(At(dst, 0, 0), 0xFF656565u); // (255 x 100 + 510) >> 8 = 101
    EXPECT_EQ(At(dst, 1, 1), 0xFF646464u); // a uniform block
    EXPECT_EQ(At(dst, 3, 0), 0u);          // last column
    EXPECT_EQ(At(dst, 0, 3), 0u);          // last row
}

// The bilinear sampler's pixels over every alpha, uniform runs and the
// source's edges, at the view's scales and turns, in rows of every length
// modulo the vector width: FNV-1a of the destination, recorded from the
// one-pixel-at-a-time sampler.
TEST(RotateBilinear, TurnedAndScaledPixelsKeepTheirValues)
{
    CImage32 src(97, 61);
    FillPattern(src);
    const double mirror[2] = {-1.0, 1.0};
    struct TCase {
        double angle, scale;
        const double* pair;
        int32_t w, h, cx, cy;
        uint64_t hash;
    };
    const TCase cases[] = {
        {0.0, 0.665, nullptr, 67, 41, 48, 30, 0xc7266d596c02b356ull},
        {0.0, 1.5, nullptr, 131, 67, 50, 31, 0xfc9f9e1580ca664eull},
        {0.0, 0.75, mirror, 73, 45, 48, 30, 0x3ca6ab911d8fb819ull},
        {0.0, 2.3, nullptr, 150, 90, 20, 13, 0xba98767de60b53a5ull},
        {0.5236, 0.75, nullptr, 101, 71, 48, 30, 0x4ab3ae4f3be198ceull},
        {1.5708, 1.0, nullptr, 66, 98, 48, 30, 0xa70c5843e0052ce2ull},
        {3.5, 1.7, mirror, 123, 77, 60, 20, 0xd75bb70ecde35733ull},
        {0.0, 1.0, nullptr, 3, 2, 40, 40, 0xdd2ec38626c25b1eull},
        {0.3, 9.0, mirror, 1300, 24, 48, 30, 0x85134c82f4efe90dull},
    };
    for (const TCase& c : cases) {
        CImage32 dst = Marked(c.w, c.h);
        RotateImage(dst, src, c.angle, c.scale, true, c.pair, c.cx, c.cy);
        const uint64_t hash = HashPixels(dst);
        EXPECT_EQ(hash, c.hash) << std::hex << "0x" << hash << " angle " << c.angle << " scale " << c.scale;
    }
}

// Unturned bilinear rows read a flat source through per-column taps four
// pixels at a time; a display-image source takes the pixel-at-a-time
// sampler. Both give the same pixels over extreme channel values, uniform
// runs, the source's edges, mirroring and rectangles of every width modulo
// four.
TEST(RotateBilinear, UnturnedRowsFromAFlatSourceEqualThePixelAtATimeSampler)
{
    const CImage32 src = MakeExtremesSource(5);
    const double mirror[2] = {-1.0, 1.0};
    const TUnturnedCase cases[] = {
        {0.665, nullptr, 0, 0, 61, 40, 41, 28},  {0.3325, nullptr, 3, 2, 37, 21, 41, 28},
        {1.5, nullptr, 1, 0, 62, 40, 10, 30},    {0.75, mirror, 0, 0, 61, 40, 41, 28},
        {2.0, mirror, 2, 1, 59, 38, 80, 5},      {1.0, nullptr, 0, 0, 63, 40, 30, 20},
        {0.5, nullptr, 0, 0, 61, 40, 41, 28},    {1.33, nullptr, 5, 3, 4, 9, 2, 55},
        {0.665, nullptr, 0, 0, 61, 40, 900, 28}, {1.7, nullptr, 7, 0, 50, 40, 41, -300},
    };
    for (const TUnturnedCase& c : cases)
        ExpectFlatEqualsDisplaySource(src, c, 4, 63, 40);
}

// Turned rows from a flat source go eight pixels at a time; a display-image
// source takes the pixel-at-a-time sampler. Both give the same pixels over
// extreme channel values, uniform runs, rows that enter and leave the source
// anywhere, mirroring, near and off right angles and rectangles of every
// width modulo eight.
TEST(RotateBilinear, TurnedRowsFromAFlatSourceEqualThePixelAtATimeSampler)
{
    CImage32 src = MakeExtremesSource(20);
    src.FillRect(40, 30, 30, 20, TPixel32{0xFF336699u});
    const double mirror[2] = {-1.0, 1.0};
    struct TTurnedCase {
        double angle;
        TUnturnedCase c;
    };
    const TTurnedCase cases[] = {
        {0.5236, {0.75, nullptr, 0, 0, 70, 50, 41, 28}},  {0.5411, {0.75, nullptr, 3, 2, 61, 41, 41, 28}},
        {-0.3, {1.5, nullptr, 1, 0, 70, 50, 10, 30}},     {2.0, {0.665, mirror, 0, 0, 70, 50, 41, 28}},
        {1.5708, {1.0, nullptr, 0, 0, 70, 50, 41, 28}},   {3.5, {1.7, mirror, 2, 1, 66, 48, 80, 5}},
        {0.01, {0.3325, nullptr, 0, 0, 70, 50, 41, 28}},  {4.0, {2.3, nullptr, 5, 3, 9, 9, 2, 55}},
        {0.8, {0.5, nullptr, 0, 0, 70, 50, 900, -300}},   {5.9, {1.0, nullptr, 0, 0, 70, 50, 70, 50}},
    };
    for (const TTurnedCase& t : cases)
        ExpectFlatEqualsDisplaySource(src, t.c, 8, 70, 50, t.angle);
}

// A grey ground under rectangles of a few colours, some one channel step
// from the ground or from each other: wide uniform runs whose edges fall
// anywhere in a row.
void FillBlocks(CImage32& image)
{
    const uint32_t colours[] = {0xFF808081u, 0xFF818080u, 0x00000000u, 0xFFFFFFFFu, 0x7F00FF00u, 0xFF808080u};
    image.Fill(TPixel32{0xFF808080u});
    uint32_t state = 777;
    const auto next = [&state](uint32_t n) {
        state = state * 1103515245u + 12345u;
        return static_cast<int32_t>((state >> 8) % n);
    };
    for (int32_t k = 0; k < 60; ++k) {
        const int32_t x = next(static_cast<uint32_t>(image.m_width));
        const int32_t y = next(static_cast<uint32_t>(image.m_height));
        const int32_t w = 3 + next(40);
        const int32_t h = 2 + next(20);
        image.FillRect(x, y, w, h, TPixel32{colours[next(6)]});
    }
}

// Unturned rows over wide uniform runs, at the view's scales (a source
// step from under 1 to nearly 2) and at steps past 2, with the source's left and right edges
// inside the rows, in rectangles of every width modulo eight: the same
// pixels as the pixel-at-a-time sampler of a display-image source, and
// FNV-1a of the whole rectangle recorded from that sampler.
TEST(RotateBilinear, UnturnedRowsOverWideRunsEqualThePixelAtATimeSampler)
{
    CImage32 src(230, 70);
    FillBlocks(src);
    const double mirror[2] = {-1.0, 1.0};
    const TUnturnedCase cases[] = {
        {0.665, nullptr, 0, 0, 160, 48, 115, 35, 0x436bf40965a5d5e3ull},
        {0.75, nullptr, 3, 1, 150, 46, 110, 30, 0xc73584bb20024368ull},
        {0.51, nullptr, 0, 0, 160, 48, 115, 35, 0x287efaa22ba837aaull},
        {0.9, mirror, 1, 0, 157, 48, 120, 36, 0x2d0efbdd3c04a491ull},
        {1.5, nullptr, 0, 2, 160, 44, 60, 20, 0x549b0795ec274b2aull},
        {0.665, nullptr, 0, 0, 160, 48, 200, 35, 0x171d3e17c4ea3768ull},
        {0.6, nullptr, 5, 0, 151, 48, 20, 40, 0xe06a956b068b7378ull},
        {0.999, nullptr, 0, 0, 160, 48, 100, 35, 0x873f55240aaa3104ull},
        {0.45, nullptr, 0, 0, 160, 48, 115, 35, 0x1c2cfcc613feff2bull},
        {0.3325, mirror, 2, 0, 158, 48, 115, 35, 0x7d2a2a6e899b3385ull},
    };
    for (const TUnturnedCase& c : cases) {
        const uint64_t hash = ExpectFlatEqualsDisplaySource(src, c, 8, 160, 48);
        EXPECT_EQ(hash, c.hash) << "scale " << c.scale << " cx " << c.cx << std::hex << " 0x" << hash;
    }
}

// Unturned mappings drawn one after another on one thread, each the same
// as the one before (the columns kept from it) or differing in one thing
// the columns depend on: the centre, the scale, the source's width and the
// rectangle's width, and the scale alone with the first column kept. Each
// gives the pixels of the pixel-at-a-time sampler.
TEST(RotateBilinear, UnturnedMappingsInTurnGetTheirOwnColumns)
{
    CImage32 wide(96, 24);
    FillPattern(wide);
    CImage32 narrow(40, 24);
    FillPattern(narrow);
    struct TStep {
        const CImage32* src;
        double scale;
        int32_t w, cx;
    };
    const TStep steps[] = {{&wide, 0.7, 48, 30},   {&wide, 0.7, 48, 30},   {&wide, 0.7, 48, 26},
                           {&wide, 0.6, 48, 26},   {&narrow, 0.6, 48, 26}, {&narrow, 0.6, 44, 26},
                           // The first column at the same place, 24.5 / scale left of the
                           // centre, with another step.
                           {&wide, 0.5, 48, 10},   {&wide, 0.25, 48, 59}};
    for (const TStep& step : steps) {
        CImageView viewSource(step.src->m_width, step.src->m_height);
        viewSource.CopyAt(0, 0, *step.src);
        CImage32 reference = Marked(50, 24);
        RotateImageRect(reference, viewSource, 0.0, step.scale, true, nullptr, 0, 0, step.w, 24, step.cx, 12);
        CImage32 flat = Marked(50, 24);
        RotateImageRect(flat, *step.src, 0.0, step.scale, true, nullptr, 0, 0, step.w, 24, step.cx, 12);
        EXPECT_TRUE(flat.Equals(reference)) << "scale " << step.scale << " width " << step.w << " cx " << step.cx
                                            << " source " << step.src->m_width;
    }
}

// ---- 64-bit positions ----

TEST(RotateMapping, SmallScalesOnWideImagesDoNotOverflow)
{
    // Scale 1 / 128 steps 128 source pixels per destination pixel: the
    // position of column X is 2^23 X + 2^22 in 16.16, beyond 32 bits from
    // X = 256 on.
    CImage32 src(128000, 1);
    for (int32_t x = 0; x < src.m_width; ++x)
        src.SetPixel(x, 0, TPixel32{0xFF000000u | static_cast<uint32_t>(x)});
    CImage32 dst = Marked(1000, 1);
    CImage32 dstMT = Marked(1000, 1);
    RotateImage(dst, src, 0.0, 1.0 / 128, false, nullptr, 64000, 0);
    RotateImageMT(dstMT, src, 0.0, 1.0 / 128, false, nullptr, 64000, 0);
    for (int32_t x = 0; x < 1000; ++x)
        ASSERT_EQ(At(dst, x, 0), 0xFF000000u | static_cast<uint32_t>(128 * x + 64)) << x;
    EXPECT_TRUE(dstMT.Equals(dst));

    // A vanishing scale maps everything far outside without breaking.
    CImage32 tiny = Marked(64, 64);
    RotateImageMT(tiny, src, 0.7, 1e-300, true, nullptr, 50000, 0);
    EXPECT_EQ(At(tiny, 0, 0), 0u);
}

// ---- bands and threads ----

class CThreadCountGuard {
public:
    ~CThreadCountGuard() { SetThreadCount(0); }
};

TEST(RotateThreads, ParallelEqualsSerialForEveryThreadCount)
{
    CThreadCountGuard guard;
    CImage32 src(61, 47);
    FillPattern(src);
    CImageView viewSource(61, 47);
    viewSource.CopyAt(0, 0, src);
    const double mirror[2] = {-1.0, 1.0};
    struct TCase {
        double angle, scale;
        bool aa;
        const double* pair;
        int32_t x, y, w, h;
    };
    const TCase cases[] = {
        {0.37, 1.3, false, nullptr, 0, 0, 53, 37},
        {0.37, 1.3, true, nullptr, 0, 0, 53, 37},
        {-2.1, 0.6, true, mirror, 5, 3, 40, 29},
        {1.0, 2.5, false, mirror, -4, 30, 70, 100},
        {4.0, 0.9, true, nullptr, 50, 36, -30, -17},
    };
    for (int32_t n = 1; n <= 16; ++n) {
        ASSERT_EQ(SetThreadCount(n), n);
        for (const TCase& c : cases) {
            CImage32 serial = Marked(53, 37);
            RotateImageRect(serial, src, c.angle, c.scale, c.aa, c.pair, c.x, c.y, c.w, c.h, 30, 23);
            ASSERT_FALSE(serial.IsFilledWith(TPixel32{kMarker}));

            CImage32 parallel = Marked(53, 37);
            RotateImageRectMT(parallel, src, c.angle, c.scale, c.aa, c.pair, c.x, c.y, c.w, c.h, 30, 23);
            EXPECT_TRUE(parallel.Equals(serial)) << n << " threads, angle " << c.angle;

            // A display image on either side reads and writes the same pixels.
            CImageView view(53, 37);
            view.Fill(TPixel32{kMarker});
            RotateImageRectMT(view, viewSource, c.angle, c.scale, c.aa, c.pair, c.x, c.y, c.w, c.h, 30, 23);
            EXPECT_TRUE(view.Equals(serial)) << n << " threads, angle " << c.angle;
        }
    }
}

TEST(RotateThreads, NegativeHeightCoversTheSameRowsInBothForms)
{
    CThreadCountGuard guard;
    SetThreadCount(4);
    CImage32 src(32, 32);
    FillNumbered(src);
    CImage32 serial = Marked(32, 32);
    CImage32 parallel = Marked(32, 32);
    RotateImageRect(serial, src, 0.2, 1.0, false, nullptr, 2, 20, 25, -13, 16, 16);
    RotateImageRectMT(parallel, src, 0.2, 1.0, false, nullptr, 2, 20, 25, -13, 16, 16);
    EXPECT_EQ(GetDiffRect(serial, Marked(32, 32)), TRect(2, 7, 25, 13));
    EXPECT_TRUE(parallel.Equals(serial));
}

TEST(RotateBands, EachJobDrawsOnlyItsRows)
{
    CImage32 src(16, 16);
    FillNumbered(src);
    CImage32 reference = Marked(16, 16);
    RotateImage(reference, src, 0.0, 1.0, false, nullptr, 8, 8);

    TRotateBandJob job;
    job.m_src = &src;
    job.m_bandHeight = 4;
    job.m_x = 1;
    job.m_y = 3;
    job.m_w = 10;
    job.m_h = 10;
    job.m_centerX = 8;
    job.m_centerY = 8;

    struct TCase {
        int32_t band;
        TRect rows;
    };
    const TCase cases[] = {
        {0, TRect(1, 3, 10, 4)},
        {2, TRect(1, 11, 10, 2)}, // the last band is shorter
        {3, TRect()},             // starts below the rectangle
    };
    for (const TCase& c : cases) {
        CImage32 dst = Marked(16, 16);
        job.m_dst = &dst;
        job.m_bandIndex = c.band;
        std::vector<TRotateBandJob> jobs{job};
        RunRotateBands(jobs);
        EXPECT_EQ(GetDiffRect(dst, Marked(16, 16)), c.rows) << c.band;
        EXPECT_EQ(At(dst, c.rows.x, c.rows.y), c.rows.IsEmpty() ? kMarker : At(reference, c.rows.x, c.rows.y));
    }

    CImage32 untouched = Marked(16, 16);
    job.m_dst = &untouched;
    job.m_bandIndex = 0;
    job.m_scale = 0;
    std::vector<TRotateBandJob> zeroScale{job};
    RunRotateBands(zeroScale);
    job.m_scale = 1;
    job.m_dst = nullptr;
    std::vector<TRotateBandJob> noDestination{job};
    RunRotateBands(noDestination);
    std::vector<TRotateBandJob> none;
    RunRotateBands(none);
    EXPECT_TRUE(untouched.IsFilledWith(TPixel32{kMarker}));
}

} // namespace
} // namespace vask
