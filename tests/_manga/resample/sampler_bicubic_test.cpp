// The bicubic kernels and samplers against a straightforward extended-
// precision reference: weights evaluated on every call, every sum in long
// double. The fast sums must give the very same integers everywhere.
#include "_manga/resample/sampler.h"

#include "_manga/resample/sampler_cubic_sum.h"
#include "_manga/resample/sampler_cubic_vector.h"
#include "_manga/resample/sampler_read.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace vask {
namespace {

// ---- reference ----

struct TRefWeights {
    // Weights of the four taps at offsets -1, 0, 1 and 2 from the base pixel, in that order. They
    // stay in long double so that nothing is rounded before the sum.
    long double m_k[4];
};

// Piecewise cubic kernel of the distance to a tap. It is 1 at distance 0 and 0 at 1 and 2, so a
// position exactly on a pixel gives that pixel back.
long double RefWeight(long double s)
{
    const long double d = std::fabs(s);
    // A NaN distance fails both comparisons and gets weight 0.
    if (d <= 1)
        return 1.25L * d * d * d - 2.25L * d * d + 1;
    if (d <= 2)
        return -0.75L * d * d * d + 3.75L * d * d - 6 * d + 3;
    return 0;
}

TRefWeights RefWeights(long double t)
{
    // The arguments are the signed distances to the taps at -1, 0, 1 and 2. For t = 0.5 the
    // weights are -0.09375, 0.59375, 0.59375 and -0.09375, which add up to 1. The negative outer
    // weights are what lets a sum leave the range of its samples.
    return TRefWeights{{RefWeight(t + 1), RefWeight(t), RefWeight(1 - t), RefWeight(2 - t)}};
}

long double RefSumValue(const TRefWeights& k, const int64_t q[4])
{
    // The bias is the float 0.45f widened, not 0.45L: the two differ slightly, and near an integer
    // that difference could change the truncated result.
    return k.m_k[0] * q[0] + k.m_k[1] * q[1] + k.m_k[2] * q[2] + k.m_k[3] * q[3] + static_cast<long double>(0.45f);
}

int64_t RefSum(const TRefWeights& k, const int64_t q[4])
{
    // The cast truncates toward zero after the bias, so 12.5 becomes 12.95 and gives 12, while
    // 12.6 becomes 13.05 and gives 13. A slightly negative sum such as -0.8 gives 0.
    return static_cast<int64_t>(RefSumValue(k, q));
}

// Keeps a result within the smallest and largest of its four samples. With 0, 255, 255, 0 at t =
// 0.5 the sum is 303 and the clamp brings it back to 255.
int64_t RefClamp(int64_t v, const int64_t q[4])
{
    const int64_t lo = std::min(std::min(q[0], q[1]), std::min(q[2], q[3]));
    const int64_t hi = std::max(std::max(q[0], q[1]), std::max(q[2], q[3]));
    return std::min(std::max(v, lo), hi);
}

int64_t RefChannel(const TRefWeights& k, const int64_t q[4])
{
    // Equal samples are returned whatever the weights add up to. The clamp would agree, as its two
    // limits are then the same.
    if (q[0] == q[1] && q[0] == q[2] && q[0] == q[3])
        return q[0];
    return RefClamp(RefSum(k, q), q);
}

// Channels c (three colours) and alphas a of four samples; results in the
// same layout, alpha last.
void RefColour(const TRefWeights& k, const int64_t c[3][4], const int64_t a[4], int64_t opaque, int64_t out[4])
{
    // No alpha exceeds opaque, so the total reaches 4 * opaque only when all four are opaque.
    // Colours are then summed directly, without the weighting and the second truncation of the
    // division below.
    if (a[0] + a[1] + a[2] + a[3] == 4 * opaque) {
        for (int ch = 0; ch < 3; ++ch)
            out[ch] = RefClamp(RefSum(k, c[ch]), c[ch]);
        out[3] = opaque;
        return;
    }
    // This alpha is left unclamped as the divisor and can be negative. Alphas 255, 0, 0, 0 at t =
    // 0.5 give -23; a first colour of 100 sums to -2390, and the quotient is 103 before its clamp.
    // Clamping alpha first would change the colours.
    const int64_t alpha = RefSum(k, a);
    for (int ch = 0; ch < 3; ++ch) {
        const int64_t weighted[4] = {a[0] * c[ch][0], a[1] * c[ch][1], a[2] * c[ch][2], a[3] * c[ch][3]};
        int64_t v = RefSum(k, weighted);
        // With a zero alpha the undivided sum goes straight to the clamp, so the colour still ends
        // up within the range of the four samples, transparent ones included.
        if (alpha != 0)
            v /= alpha;
        out[ch] = RefClamp(v, c[ch]);
    }
    out[3] = RefClamp(alpha, a);
}

TPixel8 RefCubic(const TRefWeights& k, const TPixel8 p[4])
{
    const int64_t q[4] = {p[0].m_v, p[1].m_v, p[2].m_v, p[3].m_v};
    return TPixel8{static_cast<uint8_t>(RefChannel(k, q))};
}

TPixel16 RefCubic(const TRefWeights& k, const TPixel16 p[4])
{
    const int64_t q[4] = {p[0].m_v, p[1].m_v, p[2].m_v, p[3].m_v};
    return TPixel16{static_cast<uint16_t>(RefChannel(k, q))};
}

TPixel32 RefCubic(const TRefWeights& k, const TPixel32 p[4])
{
    if (p[0].m_v == p[1].m_v && p[0].m_v == p[2].m_v && p[0].m_v == p[3].m_v)
        return p[0];
    int64_t c[3][4];
    int64_t a[4];
    // Splits each pixel into its three low bytes as colours and its top byte as alpha, the layout
    // RefColour takes.
    for (int i = 0; i < 4; ++i) {
        for (int ch = 0; ch < 3; ++ch)
            c[ch][i] = (p[i].m_v >> (8 * ch)) & 255;
        a[i] = p[i].m_v >> 24;
    }
    int64_t r[4];
    RefColour(k, c, a, 255, r);
    // Each result was clamped to byte samples, so the shifted parts cannot overlap. The shifts are
    // done in 64 bits, which keeps an alpha of 255 from overflowing.
    return TPixel32{static_cast<uint32_t>((r[3] << 24) | (r[2] << 16) | (r[1] << 8) | r[0])};
}

TPixel64 RefCubic(const TRefWeights& k, const TPixel64 p[4])
{
    int64_t c[3][4];
    int64_t a[4];
    bool equal = true;
    for (int i = 0; i < 4; ++i) {
        c[0][i] = p[i].m_b;
        c[1][i] = p[i].m_g;
        c[2][i] = p[i].m_r;
        a[i] = p[i].m_a;
        equal = equal && c[0][i] == c[0][0] && c[1][i] == c[1][0] && c[2][i] == c[2][0] && a[i] == a[0];
    }
    if (equal)
        return p[0];
    int64_t r[4];
    RefColour(k, c, a, 65535, r);
    return TPixel64{static_cast<uint16_t>(r[0]), static_cast<uint16_t>(r[1]), static_cast<uint16_t>(r[2]),
                    static_cast<uint16_t>(r[3])};
}

// The bicubic sample with t = f / 255 in single precision, or at full
// precision for the flat 8-bit image.
template <class TSource>
long double RefFraction(const TSource&, int f)
{
    return static_cast<float>(f) / 255.0f;
}

// A plain function is preferred to the template on an equal match, so a flat 8-bit image lands
// here and the other sources take the single-precision quotient.
long double RefFraction(const CImage8&, int f)
{
    return static_cast<long double>(f) / 255;
}

template <class TSource>
typename TSource::TPixel RefBicubic(const TSource& src, int32_t x, int32_t y, bool wrap)
{
    typedef typename TSource::TPixel TPixel;
    // Positions are 16.16 fixed point. The shift rounds down, so x = -1 belongs to pixel -1 with
    // fraction byte 255, and x = 0x18000 to pixel 1 with fraction byte 128. The low eight bits of
    // the position have no effect.
    const int32_t ix = x >> 16;
    const int32_t iy = y >> 16;
    const TRefWeights kx = RefWeights(RefFraction(src, (x >> 8) & 255));
    TPixel column[4];
    // Four rows are reduced across first, then the resulting column down. Each pass rounds and
    // clamps to whole pixels, so swapping the passes could give other integers.
    for (int r = 0; r < 4; ++r) {
        const int32_t row = wrap ? WrapOnePeriod(iy - 1 + r, src.m_height) : iy - 1 + r;
        TPixel taps[4];
        for (int c = 0; c < 4; ++c)
            taps[c] = ReadSourcePixel(src, wrap ? WrapOnePeriod(ix - 1 + c, src.m_width) : ix - 1 + c, row);
        column[r] = RefCubic(kx, taps);
    }
    return RefCubic(RefWeights(RefFraction(src, (y >> 8) & 255)), column);
}

// ---- inputs ----

bool Same(TPixel8 a, TPixel8 b)
{
    return a.m_v == b.m_v;
}
bool Same(TPixel16 a, TPixel16 b)
{
    return a.m_v == b.m_v;
}
bool Same(TPixel32 a, TPixel32 b)
{
    return a.m_v == b.m_v;
}
bool Same(TPixel64 a, TPixel64 b)
{
    return a.m_b == b.m_b && a.m_g == b.m_g && a.m_r == b.m_r && a.m_a == b.m_a;
}

// A channel value favouring the extremes and their neighbours, where
// clamping and the opaque and transparent paths are decided.
uint32_t Channel(std::mt19937& rng, uint32_t max)
{
    // One draw in eight gives 0, one gives max, one gives 1 or max - 1, and the other five are
    // uniform over 0 to max.
    const uint32_t pick = rng() % 8;
    if (pick == 0)
        return 0;
    if (pick == 1)
        return max;
    if (pick == 2)
        return rng() % 2 == 0 ? 1 : max - 1;
    return rng() % (max + 1);
}

TPixel8 Random8(std::mt19937& rng)
{
    return TPixel8{static_cast<uint8_t>(Channel(rng, 255))};
}

TPixel16 Random16(std::mt19937& rng)
{
    return TPixel16{static_cast<uint16_t>(Channel(rng, 65535))};
}

TPixel32 Random32(std::mt19937& rng)
{
    uint32_t v = 0;
    // The four bytes are drawn independently, so a colour may exceed its alpha and a transparent
    // pixel may keep a colour.
    for (int ch = 0; ch < 4; ++ch)
        v |= Channel(rng, 255) << (8 * ch);
    return TPixel32{v};
}

TPixel64 Random64(std::mt19937& rng)
{
    TPixel64 p;
    p.m_b = static_cast<uint16_t>(Channel(rng, 65535));
    p.m_g = static_cast<uint16_t>(Channel(rng, 65535));
    p.m_r = static_cast<uint16_t>(Channel(rng, 65535));
    p.m_a = static_cast<uint16_t>(Channel(rng, 65535));
    return p;
}

// Every byte fraction plus positions between them and outside [0, 1].
std::vector<float> KernelPositions()
{
    std::vector<float> t;
    for (int f = 0; f < 256; ++f)
        t.push_back(static_cast<float>(f) / 255.0f);
    // One float step above and below some of the byte fractions, from f = 1 to 253.
    for (int f = 1; f < 255; f += 7) {
        t.push_back(std::nextafter(static_cast<float>(f) / 255.0f, 1.0f));
        t.push_back(std::nextafter(static_cast<float>(f) / 255.0f, 0.0f));
    }
    // Negative zero equals 0 but has other bits. At positions outside [0, 1] the weights need not
    // add up to 1: at 2.5 they total 0.5.
    for (float v : {-0.0f, 0.3f, 1.0f / 3, 0.999f, -0.25f, 1.5f, 2.5f, -3.0f})
        t.push_back(v);
    // NaN makes all four weights 0, so a sum is just the bias and truncates to 0. The clamp then
    // lifts it to the smallest sample: 10, 20, 30, 40 give 10.
    t.push_back(std::numeric_limits<float>::quiet_NaN());
    return t;
}

TEST(CubicKernels, MatchTheExtendedPrecisionReference)
{
    std::mt19937 rng(7);
    for (float t : KernelPositions()) {
        const TRefWeights k = RefWeights(t);
        for (int n = 0; n < 1500; ++n) {
            const TPixel8 p8[4] = {Random8(rng), Random8(rng), Random8(rng), Random8(rng)};
            // The message casts the samples to int because a stream would print uint8_t as
            // characters.
            ASSERT_TRUE(Same(RefCubic(k, p8), TPixel8{CubicInterpolate8(p8[0].m_v, p8[1].m_v, p8[2].m_v, p8[3].m_v, t)}))
                << t << " " << int(p8[0].m_v) << " " << int(p8[1].m_v) << " " << int(p8[2].m_v) << " " << int(p8[3].m_v);
            const TPixel16 p16[4] = {Random16(rng), Random16(rng), Random16(rng), Random16(rng)};
            ASSERT_TRUE(Same(RefCubic(k, p16),
                             TPixel16{CubicInterpolate16(p16[0].m_v, p16[1].m_v, p16[2].m_v, p16[3].m_v, t)}))
                << t << " " << p16[0].m_v << " " << p16[1].m_v << " " << p16[2].m_v << " " << p16[3].m_v;
            const TPixel32 p32[4] = {Random32(rng), Random32(rng), Random32(rng), Random32(rng)};
            ASSERT_TRUE(Same(RefCubic(k, p32), CubicInterpolate32(p32[0], p32[1], p32[2], p32[3], t)))
                << t << std::hex << " " << p32[0].m_v << " " << p32[1].m_v << " " << p32[2].m_v << " " << p32[3].m_v;
            const TPixel64 p64[4] = {Random64(rng), Random64(rng), Random64(rng), Random64(rng)};
            ASSERT_TRUE(Same(RefCubic(k, p64), CubicInterpolate64(p64[0], p64[1], p64[2], p64[3], t))) << t << " " << n;
        }
    }
}

// Sums whose plain double evaluation truncates differently from the
// long-double one: large summands (alpha times colour, up to 2^32) whose sum
// lies within a double's rounding error of an integer. Scanning the last
// summand finds them; the fast sum must still give the reference integer.
TEST(CubicWeightedSum, SumsOnTheEdgeOfAnIntegerMatchTheReference)
{
    std::mt19937 rng(11);
    int found = 0;
    for (int trial = 0; trial < 3000 && found < 5; ++trial) {
        // Fractions 0 and 255 are left out: their weights are exactly 0 or 1, so a double sum has
        // no weight rounding to expose.
        const TRefWeights ref = RefWeights(static_cast<float>(1 + rng() % 254) / 255.0f);
        TCubicWeights k;
        for (int i = 0; i < 4; ++i) {
            // Both forms come from the same reference weights: m_k at full precision, m_fast
            // rounded to double.
            k.m_k[i] = ref.m_k[i];
            k.m_fast[i] = static_cast<double>(ref.m_k[i]);
        }
        int64_t q[4] = {static_cast<int64_t>(rng()), static_cast<int64_t>(rng()), static_cast<int64_t>(rng()), 0};
        // The start stays below 0xFFFF0000 so that all 65536 scanned values fit in 32 bits, like
        // the other three summands.
        const int64_t start = rng() % 0xFFFF0000u;
        for (q[3] = start; q[3] < start + 65536; ++q[3]) {
            // The naive sum in double, used only to recognise an edge case. This needs a long
            // double wider than double; otherwise the two sums would agree and nothing would be
            // found.
            const double plain = k.m_fast[0] * double(q[0]) + k.m_fast[1] * double(q[1]) + k.m_fast[2] * double(q[2]) +
                                 k.m_fast[3] * double(q[3]) + double(0.45f);
            const int64_t expected = RefSum(ref, q);
            if (static_cast<int64_t>(plain) == expected)
                continue;
            ++found;
            ASSERT_EQ(expected, CubicWeightedSum(k, q)) << q[0] << " " << q[1] << " " << q[2] << " " << q[3];
        }
    }
    // Without this check, a scan that met no edge case would pass without testing anything.
    EXPECT_EQ(5, found);
}

// ---- samplers ----

template <class TImage>
class BicubicOracleTest : public ::testing::Test {
};
typedef ::testing::Types<CImage8, CImage32, CImageTile8, CImageTile16, CImageTile32, CImageTile64> TBicubicSources;
TYPED_TEST_SUITE(BicubicOracleTest, TBicubicSources);

// The unnamed second parameter only selects the overload, so the typed test can ask for a random
// pixel of its own format.
TPixel8 RandomPixel(std::mt19937& rng, TPixel8)
{
    return Random8(rng);
}
TPixel16 RandomPixel(std::mt19937& rng, TPixel16)
{
    return Random16(rng);
}
TPixel32 RandomPixel(std::mt19937& rng, TPixel32)
{
    return Random32(rng);
}
TPixel64 RandomPixel(std::mt19937& rng, TPixel64)
{
    return Random64(rng);
}

// Random content with runs of one value (the all-equal shortcuts), sampled
// at every fraction byte inside, around and far outside the image, with and
// without wrap.
TYPED_TEST(BicubicOracleTest, MatchesTheExtendedPrecisionReference)
{
    typedef typename TypeParam::TPixel TPixel;
    std::mt19937 rng(3);
    TypeParam img(9, 7);
    TPixel run = RandomPixel(rng, TPixel());
    for (int32_t y = 0; y < 7; ++y)
        for (int32_t x = 0; x < 9; ++x) {
            if (rng() % 3 == 0)
                run = RandomPixel(rng, TPixel());
            img.SetPixel(x, y, run);
        }
    for (int n = 0; n < 40000; ++n) {
        // Covers pixels -3 to 11 across a width of 9, and -3 to 9 down a height of 7 below.
        // Windows at the ends lie wholly outside, while their taps, -4 to 13 across, stay within
        // one image width of the edges.
        const int32_t x = static_cast<int32_t>(rng() % (15 << 16)) - (3 << 16);
        const int32_t y = static_cast<int32_t>(rng() % (13 << 16)) - (3 << 16);
        const bool wrap = n % 2 == 1;
        TPixel out;
        ASSERT_TRUE(SampleBicubic(img, x, y, &out, wrap));
        ASSERT_TRUE(Same(RefBicubic(img, x, y, wrap), out)) << x << "," << y << " wrap " << wrap;
    }
    TPixel out;
    // This is 16384 pixels left of and below the image, with wrap off.
    SampleBicubic(img, -(1 << 30), 1 << 30, &out, false);
    EXPECT_TRUE(Same(RefBicubic(img, -(1 << 30), 1 << 30, false), out));
}

// ---- the opaque vector window ----

TCubicWeights WeightsOfFraction(int f)
{
    // Uses the same single-precision quotient as RefFraction does for CImage32, so the forms and
    // RefBicubic work from identical weights.
    const TRefWeights ref = RefWeights(static_cast<float>(f) / 255.0f);
    TCubicWeights k;
    for (int i = 0; i < 4; ++i) {
        k.m_k[i] = ref.m_k[i];
        k.m_fast[i] = static_cast<double>(ref.m_k[i]);
    }
    return k;
}

// A 4 x 4 window, opaque unless a pixel's alpha is given.
void FillWindow(std::mt19937& rng, CImage32& img)
{
    TPixel32 run = Random32(rng);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x) {
            if (rng() % 4 != 0)
                run = Random32(rng);
            // The random alpha is overwritten with 255, so runs differ in colour only.
            img.SetPixel(x, y, TPixel32{run.m_v | 0xFF000000u});
        }
}

// Each instruction set's form, forced: whatever it decides is the
// reference's sample, and it decides nearly every opaque window; a window
// with one translucent pixel is left to the scalar kernel.
TEST(CubicOpaqueWindow, EachInstructionSetMatchesTheReference)
{
    const TCubicOpaqueWindow forms[] = {GetCubicOpaqueWindowSse2(), GetCubicOpaqueWindowAvx2()};
    for (int form = 0; form < 2; ++form) {
        const TCubicOpaqueWindow window = forms[form];
        // A null form is skipped, so the test covers just the instruction sets that yield a
        // function.
        if (window == nullptr)
            continue;
        std::mt19937 rng(5);
        CImage32 img(4, 4);
        const TPixel32* rows[4];
        // The pointers are taken once, and the windows below are refilled through the same image,
        // so the test relies on SetPixel writing in place.
        for (int r = 0; r < 4; ++r)
            rows[r] = img.PixelPtrConst(0, r);
        const int kWindows = 100000;
        int decided = 0;
        for (int n = 0; n < kWindows; ++n) {
            FillWindow(rng, img);
            const int fx = static_cast<int>(rng() % 256);
            const int fy = static_cast<int>(rng() % 256);
            // Base pixel 1 puts the taps at 0 to 3, exactly the 4 x 4 image. The random low byte
            // must not influence the result.
            const int32_t x = (1 << 16) | (fx << 8) | static_cast<int32_t>(rng() % 256);
            const int32_t y = (1 << 16) | (fy << 8);
            TPixel32 out{0xDEADBEEF};
            // A form that declines returns false and must leave the output untouched, which the
            // marker value shows.
            if (!window(rows, WeightsOfFraction(fx), WeightsOfFraction(fy), &out)) {
                ASSERT_EQ(0xDEADBEEFu, out.m_v) << "form " << form;
                continue;
            }
            ++decided;
            ASSERT_EQ(RefBicubic(img, x, y, false).m_v, out.m_v) << "form " << form << " window " << n;
        }
        // Declining is allowed, so a form that always declined would pass the loop. This demands
        // more than 99000 decided windows out of 100000.
        EXPECT_GT(decided, kWindows * 99 / 100) << "form " << form;
        // Alpha 254, one step short of opaque, in the last row of a window that is otherwise
        // opaque.
        img.SetPixel(2, 3, TPixel32{0xFE102030});
        TPixel32 out{0xDEADBEEF};
        EXPECT_FALSE(window(rows, WeightsOfFraction(77), WeightsOfFraction(200), &out)) << "form " << form;
        EXPECT_EQ(0xDEADBEEFu, out.m_v);
    }
}

// Opaque 32-bit sources, flat and tiled, with windows inside, across tile
// edges and across the image's border: the sampler against the reference.
template <class TImage>
void ExpectOpaqueSamplesMatch(int32_t w, int32_t h)
{
    std::mt19937 rng(9);
    TImage img(w, h);
    TPixel32 run = Random32(rng);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            if (rng() % 3 == 0)
                run = Random32(rng);
            img.SetPixel(x, y, TPixel32{run.m_v | 0xFF000000u});
        }
    for (int n = 0; n < 60000; ++n) {
        // Base pixels run from -2 to w + 1, so windows cross both borders as well as the inside.
        const int32_t x = static_cast<int32_t>(rng() % static_cast<uint32_t>((w + 4) << 16)) - (2 << 16);
        const int32_t y = static_cast<int32_t>(rng() % static_cast<uint32_t>((h + 4) << 16)) - (2 << 16);
        TPixel32 out;
        ASSERT_TRUE(SampleBicubic(img, x, y, &out, false));
        ASSERT_EQ(RefBicubic(img, x, y, false).m_v, out.m_v) << x << "," << y;
    }
}

TEST(CubicOpaqueWindow, OpaqueSourcesMatchTheReference)
{
    // A failed ASSERT returns only from the helper, so the tiled source is still tested after a
    // failure in the flat one.
    ExpectOpaqueSamplesMatch<CImage32>(23, 17);
    // Tiles are 128 pixels a side, so this image spans three columns and two rows of them, the
    // last ones only partly filled.
    ExpectOpaqueSamplesMatch<CImageTile32>(260, 140);
}

} // namespace
} // namespace vask
