/*
 * Fixes the numeric behaviour of a set of small helpers: unit conversion, rounding, integer and
 * byte-order tools, random numbers, hashes and CRC-32. Most checks are tables of inputs and exact
 * results, so a change in rounding or in tie handling shows up at once. Two areas keep state
 * between calls: the random generator, which the tests seed themselves, and the display profile
 * path, which its test puts back to empty.
 */
#include "_manga/core/maths.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace vask {
namespace {

TEST(MathsLength, PixelsFromPhysicalLengths)
{
    EXPECT_EQ(CmToPixel(2.54, 300), 300);
    EXPECT_EQ(CmToPixel(1.0, 72), 28);
    EXPECT_EQ(CmToPixel(-1.0, 72), -28);
    EXPECT_DOUBLE_EQ(CmToPixelF(1.0, 72), 72 / 2.54);
    EXPECT_DOUBLE_EQ(MmToPixelF(25.4, 300), 300.0);
    EXPECT_DOUBLE_EQ(InchToPixel(1.5, 300), 450.0);
    // 99.9 pixels become 99 and -99.9 become -99, so the integer form cuts toward zero and does
    // not round.
    EXPECT_EQ(InchToPixelInt(0.999, 100), 99);
    EXPECT_EQ(InchToPixelInt(-0.999, 100), -99);
}

TEST(MathsLength, PhysicalLengthsFromPixels)
{
    EXPECT_DOUBLE_EQ(PixelToInch(600, 300), 2.0);
    EXPECT_DOUBLE_EQ(PixelToCm(300, 300), 2.54);
    EXPECT_DOUBLE_EQ(PixelToMm(300, 300), 25.4);
    EXPECT_DOUBLE_EQ(InchToCm(2.0), 5.08);
    EXPECT_DOUBLE_EQ(CmToInch(5.08), 2.0);
    // A resolution of 0 gives 0 instead of a division by zero.
    for (double px : {0.0, 1.0, 1234.5}) {
        EXPECT_EQ(PixelToInch(px, 0), 0.0);
        EXPECT_EQ(PixelToCm(px, 0), 0.0);
        EXPECT_EQ(PixelToMm(px, 0), 0.0);
    }
}

// 72 / 0.0254 is about 2834.6 and rounds to 2835, and 2835 * 0.0254 is about 72.01 and returns to
// 72. Usual resolutions therefore survive the round trip.
TEST(MathsLength, DotsPerMetreRoundHalfAwayFromZero)
{
    EXPECT_EQ(DpmToDpi(11811), 300);
    EXPECT_EQ(DpmToDpi(2835), 72);
    EXPECT_EQ(DpiToDpm(72), 2835);
    EXPECT_EQ(DpiToDpm(300), 11811);
    EXPECT_EQ(DpiToDpm(-72), -2835);
    EXPECT_EQ(DpmToDpi(0), 0);
    // Out of the int range saturates instead of overflowing.
    EXPECT_EQ(DpiToDpm(2147483647), 2147483647);
    EXPECT_EQ(DpiToDpm(-2147483647), -2147483647 - 1);
}

TEST(MathsRounding, PercentConversions)
{
    struct Case {
        int in, toPercent, to255;
    };
    // Both directions round to nearest and clamp to their range. 2 of 255 is 0.78 percent and
    // gives 1, 50 percent is 127.5 and gives 128, and 150 percent stops at 255.
    const Case cases[] = {
        {0, 0, 0},       {1, 0, 3},       {2, 1, 5},      {50, 20, 128},   {100, 39, 255},
        {128, 50, 255},  {255, 100, 255}, {-10, 0, 0},    {150, 59, 255},  {1000, 100, 255},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Value255ToPercent(c.in), c.toPercent) << c.in;
        EXPECT_EQ(PercentTo255(c.in), c.to255) << c.in;
    }
}

TEST(MathsRounding, RoundToHalf)
{
    // Ties go to the half and not to the whole number: 1.25 goes up and 1.75 goes down, both to
    // 1.5.
    const double cases[][2] = {
        {1.2, 1.0},   {1.25, 1.5},  {1.5, 1.5},  {1.75, 1.5}, {1.8, 2.0},
        {-1.3, -1.5}, {-1.8, -2.0}, {-1.1, -1.0}, {0.0, 0.0},  {3.0, 3.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundToHalf(c[0]), c[1]) << c[0];
}

// Converting a double outside the int32_t range is undefined in C++, so the limits have to be
// tested before the cast. NaN fails every ordered comparison and needs a result of its own.
TEST(MathsRounding, TruncToInt32SaturatesAndMapsNaNToZero)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double in;
        int32_t out;
    } cases[] = {
        {2.9, 2},
        {-2.9, -2},
        {-0.5, 0},
        {2147483646.9, 2147483646},
        {2147483647.0, INT32_MAX},
        {1e300, INT32_MAX},
        {inf, INT32_MAX},
        {-2147483647.9, -2147483647},
        {-2147483648.0, INT32_MIN},
        {-1e300, INT32_MIN},
        {-inf, INT32_MIN},
        {std::nan(""), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TruncToInt32(c.in), c.out) << c.in;
}

TEST(MathsRounding, TruncToStepCutsTowardZero)
{
    // 1.2 * 8 = 9.6 is cut to 9, and 9 / 8 = 1.125. The steps are powers of two, so the results
    // are exact and can be compared with EXPECT_EQ. The functions change their argument in place.
    double a = 1.2;
    TruncToStep8(a);
    EXPECT_EQ(a, 1.125);
    double b = -1.2;
    TruncToStep8(b);
    EXPECT_EQ(b, -1.125);
    double c = 0.01;
    TruncToStep128(c);
    EXPECT_EQ(c, 1.0 / 128.0);
    double d = 0.0009;
    TruncToStep1024(d);
    EXPECT_EQ(d, 0.0);
    double e = 2.5;
    TruncToStep1024(e);
    EXPECT_EQ(e, 2.5);
}

TEST(MathsAngle, Atan2OnTheAxes)
{
    EXPECT_EQ(Atan2(0.0, 0.0), 0.0);
    // The argument order is y, then x, as in std::atan2.
    EXPECT_EQ(Atan2(1.0, 0.0), kPi / 2);
    EXPECT_EQ(Atan2(-3.0, 0.0), -kPi / 2);
    EXPECT_DOUBLE_EQ(Atan2(0.0, -1.0), kPi);
    EXPECT_DOUBLE_EQ(Atan2(1.0, 1.0), kPi / 4);
}

TEST(MathsAngle, DegreesRadiansAndSteps)
{
    EXPECT_DOUBLE_EQ(DegToRad(180.0), kPi);
    EXPECT_DOUBLE_EQ(DegToRad(-90.0), -kPi / 2);
    EXPECT_DOUBLE_EQ(RadToDeg(kPi / 2), 90.0);
    // One step of four is a quarter turn and three of six are half a turn, since the steps divide
    // a full circle.
    EXPECT_DOUBLE_EQ(StepAngle(1, 4), kPi / 2);
    EXPECT_DOUBLE_EQ(StepAngle(3, 6), kPi);
    EXPECT_EQ(StepAngle(0, 7), 0.0);
}

TEST(MathsInteger, PositiveMod)
{
    // The % operator keeps the sign of the dividend, so -6 % 5 is -1 and needs 5 added to give 4.
    // For -5 the remainder is 0 and must stay 0, not become 5.
    const int cases[][3] = {{-1, 5, 4}, {-5, 5, 0}, {7, 5, 2}, {0, 5, 0}, {-6, 5, 4}, {-7, 1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(PositiveMod(c[0], c[1]), c[2]) << c[0] << " mod " << c[1];
}

TEST(MathsInteger, PowersOfTwoAndTileAlignment)
{
    // 0 counts as a power of two here, so a caller that cannot use 0 has to exclude it separately.
    EXPECT_TRUE(IsPowerOfTwo(0));
    EXPECT_TRUE(IsPowerOfTwo(1));
    EXPECT_TRUE(IsPowerOfTwo(64));
    EXPECT_TRUE(IsPowerOfTwo(0x80000000u));
    EXPECT_FALSE(IsPowerOfTwo(96));
    EXPECT_FALSE(IsPowerOfTwo(3));

    // The tile size is 128, and negative multiples count as aligned too. IsTileAligned needs both
    // of its values to be aligned.
    EXPECT_TRUE(IsTileAlignedValue(0));
    EXPECT_TRUE(IsTileAlignedValue(256));
    EXPECT_TRUE(IsTileAlignedValue(-128));
    EXPECT_FALSE(IsTileAlignedValue(64));
    EXPECT_FALSE(IsTileAlignedValue(-129));
    EXPECT_TRUE(IsTileAligned(-384, 128));
    EXPECT_FALSE(IsTileAligned(128, 1));
    EXPECT_FALSE(IsTileAligned(1, 128));
}

TEST(MathsInteger, Strides)
{
    struct Case {
        int bits, stride32, pad32, stride16, pad16;
    };
    // Strides are in bytes and padding in bits. 33 bits need 5 bytes, which become 8 for the
    // 32-bit stride with 64 - 33 = 31 bits of padding, and 6 for the 16-bit stride with 48 - 33 =
    // 15.
    const Case cases[] = {
        {0, 0, 0, 0, 0},     {1, 4, 31, 2, 15},  {8, 4, 24, 2, 8},   {16, 4, 16, 2, 0},
        {17, 4, 15, 4, 15},  {33, 8, 31, 6, 15}, {64, 8, 0, 8, 0},   {24 * 3, 12, 24, 10, 8},
    };
    for (const Case& c : cases) {
        // Starting from -1 shows that the outputs are written even for 0 bits, where both must be
        // 0.
        int stride = -1, pad = -1;
        GetStride32(c.bits, stride, pad);
        EXPECT_EQ(stride, c.stride32) << c.bits;
        EXPECT_EQ(pad, c.pad32) << c.bits;
        GetStride16(c.bits, stride, pad);
        EXPECT_EQ(stride, c.stride16) << c.bits;
        EXPECT_EQ(pad, c.pad16) << c.bits;
    }
}

TEST(MathsInteger, MemSetAndMemCopy)
{
    uint8_t a[4] = {1, 2, 3, 4};
    uint8_t b[4] = {0, 0, 0, 0};
    MemCopy(b, a, 3);
    EXPECT_EQ(std::memcmp(b, "\x01\x02\x03\x00", 4), 0);
    MemSet(a + 1, 0xEE, 2);
    EXPECT_EQ(std::memcmp(a, "\x01\xEE\xEE\x04", 4), 0);
    // Null pointers are accepted when the count is 0.
    MemCopy(nullptr, nullptr, 0);
    MemSet(nullptr, 0, 0);
}

TEST(MathsByteOrder, SwapsInPlaceAndReturnsThePointer)
{
    uint8_t w[2] = {0x12, 0x34};
    EXPECT_EQ(Swap16(w), static_cast<void*>(w));
    EXPECT_EQ(w[0], 0x34);
    EXPECT_EQ(w[1], 0x12);
    Swap16If(w, false);
    EXPECT_EQ(w[0], 0x34);
    Swap16If(w, true);
    EXPECT_EQ(w[0], 0x12);

    uint8_t l[4] = {1, 2, 3, 4};
    EXPECT_EQ(Swap32(l), static_cast<void*>(l));
    EXPECT_EQ(std::memcmp(l, "\x04\x03\x02\x01", 4), 0);
    Swap32If(l, false);
    EXPECT_EQ(l[0], 4);
    Swap32If(l, true);
    EXPECT_EQ(l[0], 1);

    uint8_t v[4] = {1, 2, 3, 4};
    // Sizes 3 and 8 are not supported and leave the bytes alone. Size 2 then swaps only the first
    // pair, so the 4-byte swap below starts from 2, 1, 3, 4.
    SwapBytes(v, 3);
    SwapBytes(v, 8);
    EXPECT_EQ(std::memcmp(v, "\x01\x02\x03\x04", 4), 0);
    SwapBytes(v, 2);
    EXPECT_EQ(std::memcmp(v, "\x02\x01\x03\x04", 4), 0);
    EXPECT_EQ(SwapBytes(v, 4), static_cast<void*>(v));
    EXPECT_EQ(std::memcmp(v, "\x04\x03\x01\x02", 4), 0);
}

TEST(MathsByteOrder, MakeWordAndLong)
{
    // The arguments run from the lowest byte to the highest.
    EXPECT_EQ(MakeWord16(0x34, 0x12), 0x1234);
    EXPECT_EQ(MakeWord16(0xFF, 0x80), 0x80FF);
    EXPECT_EQ(MakeLong32(0x78, 0x56, 0x34, 0x12), 0x12345678u);
    EXPECT_EQ(MakeLong32(0, 0, 0, 0xFF), 0xFF000000u);
}

TEST(MathsRandom, UnitRangeAndGauss)
{
    EXPECT_EQ(RandMax(), 32767);
    SRand(42);
    for (int i = 0; i < 10000; ++i) {
        const double u = RandUnit();
        ASSERT_GE(u, 0.0);
        ASSERT_LE(u, 1.0);
        const double r = RandRange(-3.0, 5.0);
        ASSERT_GE(r, -3.0);
        ASSERT_LE(r, 5.0);
    }

    // A fixed seed makes the statistics below repeatable from run to run.
    SRand(7);
    const int n = 20000;
    double sum = 0.0, sumSq = 0.0;
    for (int i = 0; i < n; ++i) {
        const double g = RandGauss(10.0, 2.0);
        // 24 is twelve standard deviations of 2.0, a hard bound on single values. The mean is
        // judged more tightly: its standard error is 2 / sqrt(20000), about 0.014, so a tolerance
        // of 0.1 leaves ample room.
        ASSERT_GE(g, 10.0 - 24.0);
        ASSERT_LE(g, 10.0 + 24.0);
        sum += g;
        sumSq += g * g;
    }
    const double mean = sum / n;
    EXPECT_NEAR(mean, 10.0, 0.1);
    EXPECT_NEAR(std::sqrt(sumSq / n - mean * mean), 2.0, 0.1);
}

TEST(MathsRandom, SameSeedSameValues)
{
    SRand(123);
    // Braced initialisers are evaluated from left to right, so both arrays draw from the generator
    // in the same order.
    const double a[] = {RandUnit(), RandRange(1, 2), RandGauss(0, 1)};
    SRand(123);
    const double b[] = {RandUnit(), RandRange(1, 2), RandGauss(0, 1)};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(a[i], b[i]) << i;
}

TEST(MathsRandom, PickWeighted)
{
    struct Case {
        std::vector<uint32_t> weights;
        uint32_t r;
        int index;
    };
    // r is reduced modulo the sum and then counted through the weights. With {0, 3, 1} the values
    // 0 to 2 select index 1 and 3 selects index 2, so an entry of weight 0 is passed over. An
    // empty list or a sum of 0 gives index 0. In the last case the sum is exactly 2^33, which
    // would wrap to 0 in 32 bits.
    const Case cases[] = {
        {{0, 3, 1}, 3, 2},
        {{0, 3, 1}, 0, 1},
        {{0, 3, 1}, 2, 1},
        {{0, 3, 1}, 4, 1},  // 4 mod 4 = 0
        {{}, 5, 0},
        {{0, 0}, 9, 0},
        {{5}, 123, 0},
        {{1, 0, 1}, 1, 2},
        // The sum exceeds 32 bits and must not wrap.
        {{0xFFFFFFFFu, 0xFFFFFFFFu, 2}, 0xFFFFFFFFu, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PickWeighted(c.weights, c.r), c.index) << "r " << c.r;
}

TEST(MathsHash, Murmur3KnownValues)
{
    struct Case {
        const char* text;
        uint32_t seed;
        uint32_t hash;
    };
    // Lengths 1 to 4 and 13 cover the 4-byte blocks and tails of one to three bytes.
    const Case cases[] = {
        {"", 0, 0},
        {"", 1, 0x514E28B7u},
        {"", 0xFFFFFFFFu, 0x81F16F39u},
        {"a", 0x9747B28Cu, 0x7FA09EA6u},
        {"aa", 0x9747B28Cu, 0x5D211726u},
        {"aaa", 0x9747B28Cu, 0x283E0130u},
        {"aaaa", 0x9747B28Cu, 0x5A97808Au},
        {"abc", 0x9747B28Cu, 0xC84A62DDu},
        {"abcd", 0x9747B28Cu, 0xF0478627u},
        {"Hello, world!", 0x9747B28Cu, 0x24884CBAu},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HashMurmur3(c.text, std::strlen(c.text), c.seed), c.hash) << '"' << c.text << '"';
    // Four zero bytes do not hash to 0 although the seed is 0, because the length is mixed in at
    // the end.
    const uint8_t zeros[4] = {0, 0, 0, 0};
    EXPECT_EQ(HashMurmur3(zeros, 4, 0), 0x2362F9DEu);
}

TEST(MathsHash, IntHashesUseLittleEndianBytes)
{
    // The low byte comes first, so the hash of an int can be reproduced from a byte buffer in that
    // order.
    const uint8_t bytes[4] = {0x78, 0x56, 0x34, 0x12};
    EXPECT_EQ(HashInt(0x12345678), HashMurmur3(bytes, 4, 0));
    EXPECT_EQ(HashIntSeed(0x12345678, 99), HashMurmur3(bytes, 4, 99));
    EXPECT_EQ(HashInt(0), 0x2362F9DEu);
    EXPECT_EQ(HashInt(-5), HashInt(-5));
    EXPECT_NE(HashInt(1), HashInt(2));
    EXPECT_NE(HashIntSeed(1, 1), HashIntSeed(1, 2));

    for (int v : {-1000, -1, 0, 1, 77, 123456}) {
        // The positive forms clear the top bit, so their results also fit in a signed int.
        EXPECT_EQ(HashIntPositive(v), HashInt(v) & 0x7FFFFFFFu);
        EXPECT_EQ(HashIntSeedPositive(v, 5), HashIntSeed(v, 5) & 0x7FFFFFFFu);
        // Dividing by 2^32 - 1 maps the largest hash to exactly 1.0, so the unit range includes
        // its upper end.
        EXPECT_DOUBLE_EQ(HashIntUnit(v), HashInt(v) / 4294967295.0);
        EXPECT_DOUBLE_EQ(HashIntSeedUnit(v, 5), HashIntSeed(v, 5) / 4294967295.0);
    }
}

TEST(MathsCrc32, StandardCheckValueAndChaining)
{
    CCrc32 crc;
    EXPECT_EQ(crc.Calc("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(crc.Calc("", 0), 0u);
    // PNG's IEND chunk: CRC over the type bytes.
    EXPECT_EQ(crc.Calc("IEND", 4), 0xAE426082u);

    // Update works on the raw register, so the caller passes all ones at the start and inverts at
    // the end, while Calc does both itself. Between pieces the value has to be passed on without
    // inversion.
    uint32_t c = crc.Update(0xFFFFFFFFu, "1234", 4);
    c = crc.Update(c, "56789", 5);
    EXPECT_EQ(~c, 0xCBF43926u);

    // Long runs, split at odd places, against zlib's own CRC-32.
    std::vector<uint8_t> bytes(1 << 20);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
    // zlib's crc32 starts from 0 and handles the inversions internally, so its result compares
    // directly with Calc.
    const uint32_t expected = static_cast<uint32_t>(::crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
    EXPECT_EQ(crc.Calc(bytes.data(), bytes.size()), expected);
    // The odd split length makes the second run start off any word boundary.
    const uint32_t head = crc.Update(0xFFFFFFFFu, bytes.data(), 12345);
    EXPECT_EQ(~crc.Update(head, bytes.data() + 12345, bytes.size() - 12345), expected);
}

TEST(MathsLanguage, CodesById)
{
    // The position in this array is the language id, so the order matters. Ids outside 0 to 12
    // give an empty code.
    const char* codes[] = {"en", "ja", "zh_Hans", "zh_Hant", "ko", "pt", "es", "de", "fr", "ru", "hi", "bn", "pl"};
    for (int id = 0; id < 13; ++id)
        EXPECT_EQ(GetLanguageCode(id), codes[id]) << id;
    EXPECT_EQ(GetLanguageCode(13), "");
    EXPECT_EQ(GetLanguageCode(-1), "");
}

TEST(MathsDisplayProfile, PathIsRemembered)
{
    // The path is process-wide and is expected to be empty at the start, so a test that sets it
    // must clear it again, as done at the end here.
    EXPECT_EQ(GetDisplayProfilePath(), WString());
    const WString path = u"/usr/share/color/icc/d\u00e9mo.icc";
    SetDisplayProfilePath(path);
    // Enumerating the profiles must not replace a path that was set explicitly.
    EnumDisplayProfile();
    EXPECT_EQ(GetDisplayProfilePath(), path);
    SetDisplayProfilePath(WString());
    EXPECT_EQ(GetDisplayProfilePath(), WString());
}

} // namespace
} // namespace vask
