/*
 * Supplies the core's small conversions, rounding, byte handling, random draws and hashes.
 * File-local helpers carry the shared work: the resolution and percent conversions use one
 * saturating rounder, both stride functions use one calculation, and the integer hashes pass four
 * bytes to HashMurmur3. Hash results depend only on their arguments, while the random
 * distributions all draw from Rand, so their results also depend on the seed and on how many draws
 * came before. The other state kept here is a single display profile path.
 */
#include "_manga/core/maths.h"

#include "platform/crt_random.h"

#include <libdeflate.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace vask {

namespace {

constexpr double kCmPerInch = 2.54;
constexpr double kMmPerInch = 25.4;
constexpr int kTileSize = 128;

// Rounds half away from zero; results beyond the int range saturate and NaN
// gives 0 rather than overflowing.
int RoundHalfAwayFromZero(double v)
{
    // NaN is the one value unequal to itself. It must leave first: both range tests are false for
    // it, and casting it to int is undefined.
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        return std::numeric_limits<int>::max();
    if (v <= -2147483648.0)
        return std::numeric_limits<int>::min();
    // Comparing the fraction avoids adding 0.5 to v, a sum that can itself round up:
    // 0.49999999999999994 + 0.5 is 1.0 in double, yet the result here is 0. For -2.5, t is -2, the
    // difference is 0.5 and the result is -3.
    const double t = std::trunc(v);
    if (v >= 0.0)
        return static_cast<int>(v - t >= 0.5 ? t + 1.0 : t);
    return static_cast<int>(t - v >= 0.5 ? t - 1.0 : t);
}

int ClampInt(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

uint32_t RotateLeft(uint32_t x, int r)
{
    // r must be 1..31, because r = 0 would shift by the full 32 bits, which is undefined. The
    // callers pass 13 and 15.
    return (x << r) | (x >> (32 - r));
}

uint32_t MurmurScramble(uint32_t k)
{
    k *= 0xCC9E2D51u;
    k = RotateLeft(k, 15);
    return k * 0x1B873593u;
}

uint32_t MurmurFinalMix(uint32_t h)
{
    // Multiplication carries changes only towards higher bits, so each right shift folds the high
    // bits back into the low ones.
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    return h ^ (h >> 16);
}

void GetStride(int bits, int unitBits, int& stride, int& paddingBits)
{
    const int unitBytes = unitBits / 8;
    // Widened to 64 bits so that adding 7 cannot overflow. For 33 bits in 32-bit units: 5 bytes,
    // stride 8, rest 1 and padding 31, and 33 + 31 fills the 8 bytes.
    const int64_t bytes = (static_cast<int64_t>(bits) + 7) / 8;
    stride = static_cast<int>((bytes + unitBytes - 1) / unitBytes * unitBytes);
    const int rest = bits % unitBits;
    paddingBits = rest == 0 ? 0 : unitBits - rest;
}

WString& DisplayProfilePath()
{
    // A function-local static is built on first use, so the path is ready even for a call made
    // during static initialisation elsewhere.
    static WString path;
    return path;
}

} // namespace

// ---- lengths and resolutions ----

double InchToPixel(double inches, int dpi)
{
    return inches * dpi;
}

int InchToPixelInt(double inches, int dpi)
{
    return static_cast<int>(inches * dpi);
}

int CmToPixel(double cm, int dpi)
{
    // Drops the fraction instead of rounding: 21 cm at 300 dpi is 2480.3 and gives 2480.
    return static_cast<int>(CmToPixelF(cm, dpi));
}

double CmToPixelF(double cm, int dpi)
{
    return cm * dpi / kCmPerInch;
}

double MmToPixelF(double mm, int dpi)
{
    return mm * dpi / kMmPerInch;
}

double PixelToInch(double pixels, int dpi)
{
    return dpi == 0 ? 0.0 : pixels / dpi;
}

double PixelToCm(double pixels, int dpi)
{
    return dpi == 0 ? 0.0 : pixels * kCmPerInch / dpi;
}

double PixelToMm(double pixels, int dpi)
{
    return dpi == 0 ? 0.0 : pixels * kMmPerInch / dpi;
}

double InchToCm(double inches)
{
    return inches * kCmPerInch;
}

double CmToInch(double cm)
{
    return cm / kCmPerInch;
}

int DpmToDpi(double dpm)
{
    return RoundHalfAwayFromZero(dpm * kCmPerInch / 100.0);
}

int DpiToDpm(double dpi)
{
    // Rounding lets common resolutions survive the trip through whole dots per metre: 300 dpi is
    // 11811.02, stored as 11811, which DpmToDpi turns from 299.9994 back into 300.
    return RoundHalfAwayFromZero(dpi * 100.0 / kCmPerInch);
}

// ---- angles and rounding ----

double Atan2(double y, double x)
{
    // The comparison also matches -0.0, for which std::atan2(0.0, -0.0) would give pi instead of
    // the 0 returned here.
    if (x == 0.0) {
        if (y > 0.0)
            return kPi / 2.0;
        if (y < 0.0)
            return -kPi / 2.0;
        return 0.0;
    }
    return std::atan2(y, x);
}

TTurn GetTurn(double radians)
{
    return TTurn{std::cos(radians), std::sin(radians)};
}

double DegToRad(double degrees)
{
    return degrees / 360.0 * (2.0 * kPi);
}

double RadToDeg(double radians)
{
    return radians / (2.0 * kPi) * 360.0;
}

double StepAngle(int i, int n)
{
    return i * (2.0 * kPi) / n;
}

namespace {

void TruncToStep(double& value, double step)
{
    // step counts the parts in one unit and is not the size of a part. With 8, 1.3 becomes 10.4,
    // then 10, then 1.25, and -1.3 becomes -1.25.
    value = std::trunc(value * step) / step;
}

} // namespace

void TruncToStep8(double& value)
{
    TruncToStep(value, 8.0);
}

void TruncToStep128(double& value)
{
    TruncToStep(value, 128.0);
}

void TruncToStep1024(double& value)
{
    TruncToStep(value, 1024.0);
}

double RoundToHalf(double x)
{
    // Working on the magnitude and restoring the sign at the end keeps the result symmetric. For
    // -1.8 the fraction 0.8 selects ceil, giving 2 and then -2. Fractions of exactly 0.25 and 0.75
    // keep the .5 result.
    const double m = std::fabs(x);
    const double t = std::trunc(m);
    const double f = m - t;
    double r = t + 0.5;
    if (f < 0.25)
        r = std::floor(m);
    else if (f > 0.75)
        r = std::ceil(m);
    return x < 0.0 ? -r : r;
}

int Value255ToPercent(int v)
{
    // 256 levels do not fit in 101 percentages, so a level may shift on the way back: 127 gives
    // 50, and PercentTo255(50) gives 128. A percentage in 0..100 does survive the opposite trip.
    return ClampInt(RoundHalfAwayFromZero(v * 100.0 / 255.0), 0, 100);
}

int PercentTo255(int p)
{
    return ClampInt(RoundHalfAwayFromZero(p * 255.0 / 100.0), 0, 255);
}

// ---- integers and memory ----

int PositiveMod(int a, int b)
{
    // The remainder takes the sign of a, so -1 with b = 128 leaves -1, which is lifted to 127.
    const int r = a % b;
    return r < 0 ? r + b : r;
}

bool IsPowerOfTwo(uint32_t v)
{
    // Subtracting 1 flips the lowest set bit and those below it, so the AND keeps only higher
    // bits: 8 & 7 is 0, but 12 & 11 is 8.
    return (v & (v - 1)) == 0;
}

bool IsTileAlignedValue(int v)
{
    return v % kTileSize == 0;
}

bool IsTileAligned(int x, int y)
{
    return IsTileAlignedValue(x) && IsTileAlignedValue(y);
}

void GetStride32(int bits, int& stride, int& paddingBits)
{
    GetStride(bits, 32, stride, paddingBits);
}

void GetStride16(int bits, int& stride, int& paddingBits)
{
    GetStride(bits, 16, stride, paddingBits);
}

void MemSet(void* block, int value, size_t count)
{
    // memset requires a valid pointer even for zero bytes, so the test lets callers pass null with
    // an empty block.
    if (count)
        std::memset(block, value, count);
}

void MemCopy(void* destination, const void* source, size_t count)
{
    if (count)
        std::memcpy(destination, source, count);
}

// ---- byte order ----

void* Swap16(void* p)
{
    // Byte access means p needs no particular alignment.
    auto* b = static_cast<uint8_t*>(p);
    std::swap(b[0], b[1]);
    return p;
}

void* Swap32(void* p)
{
    auto* b = static_cast<uint8_t*>(p);
    std::swap(b[0], b[3]);
    std::swap(b[1], b[2]);
    return p;
}

void* Swap16If(void* p, bool flag)
{
    return flag ? Swap16(p) : p;
}

void* Swap32If(void* p, bool flag)
{
    return flag ? Swap32(p) : p;
}

void* SwapBytes(void* p, int size)
{
    if (size == 2)
        return Swap16(p);
    if (size == 4)
        return Swap32(p);
    return p;
}

uint16_t MakeWord16(uint8_t low, uint8_t high)
{
    return static_cast<uint16_t>(high << 8 | low);
}

uint32_t MakeLong32(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3)
{
    // The casts come before the shifts because a plain uint8_t would promote to signed int, where
    // a b3 of 128 or more shifted by 24 reaches the sign bit.
    return static_cast<uint32_t>(b0) | static_cast<uint32_t>(b1) << 8
        | static_cast<uint32_t>(b2) << 16 | static_cast<uint32_t>(b3) << 24;
}

// ---- random numbers ----

void SRand(uint32_t seed)
{
    SeedCrtRandom(seed);
}

int Rand()
{
    return NextCrtRandom();
}

uint32_t GetRandState()
{
    return GetCrtRandomState();
}

int RandMax()
{
    return kCrtRandomMax;
}

double RandUnit()
{
    return Rand() / static_cast<double>(kCrtRandomMax);
}

double RandRange(double a, double b)
{
    // Both ends can be drawn, and b may be smaller than a.
    return a + (b - a) * RandUnit();
}

double RandGauss(double mean, double spread)
{
    // 48 uniforms on -0.5..0.5 sum to a standard deviation of 2.
    double s = 0.0;
    // Each uniform has variance 1/12, so 48 of them give 4. One call takes 48 numbers from the
    // shared sequence, which shifts what later Rand calls return.
    for (int i = 0; i < 48; ++i)
        s += RandUnit() - 0.5;
    return mean + spread * s * 0.5;
}

int PickWeighted(const std::vector<uint32_t>& weights, uint32_t r)
{
    // A 64-bit sum so that large weights never wrap around.
    uint64_t sum = 0;
    for (uint32_t w : weights)
        sum += w;
    // Must precede the modulo, which would otherwise divide by zero; an empty list ends here too.
    if (sum == 0)
        return 0;
    const uint64_t target = r % sum;
    uint64_t start = 0;
    // With weights 2, 0, 3 and r = 7 the target is 2. The running sums 2 and 2 do not exceed it, 5
    // does, so index 2 is chosen. A zero weight adds no interval and is never picked.
    for (size_t i = 0; i < weights.size(); ++i) {
        start += weights[i];
        if (target < start)
            return static_cast<int>(i);
    }
    return 0;
}

// ---- hashing ----

uint32_t HashMurmur3(const void* data, size_t length, uint32_t seed)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    const size_t blocks = length / 4;
    uint32_t h = seed;
    for (size_t i = 0; i < blocks; ++i) {
        const uint8_t* b = bytes + i * 4;
        // Building the word from bytes gives the same hash on any byte order and needs no aligned
        // data.
        h ^= MurmurScramble(MakeLong32(b[0], b[1], b[2], b[3]));
        h = RotateLeft(h, 13);
        h = h * 5 + 0xE6546B64u;
    }
    const uint8_t* tail = bytes + blocks * 4;
    uint32_t k = 0;
    // The 1 to 3 bytes left after the whole words fall through from the highest to the lowest.
    // With none left, h is unchanged.
    switch (length & 3) {
    case 3:
        k ^= static_cast<uint32_t>(tail[2]) << 16;
        [[fallthrough]];
    case 2:
        k ^= static_cast<uint32_t>(tail[1]) << 8;
        [[fallthrough]];
    case 1:
        k ^= tail[0];
        h ^= MurmurScramble(k);
    }
    // Trailing zero bytes in the tail scramble to 0 and leave h as it was, so the length is what
    // separates such inputs.
    h ^= static_cast<uint32_t>(length);
    return MurmurFinalMix(h);
}

uint32_t HashInt(int v)
{
    return HashIntSeed(v, 0);
}

uint32_t HashIntSeed(int v, uint32_t seed)
{
    const auto u = static_cast<uint32_t>(v);
    const uint8_t bytes[4] = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8),
                              static_cast<uint8_t>(u >> 16), static_cast<uint8_t>(u >> 24)};
    return HashMurmur3(bytes, sizeof bytes, seed);
}

uint32_t HashIntPositive(int v)
{
    return HashInt(v) & 0x7FFFFFFFu;
}

uint32_t HashIntSeedPositive(int v, uint32_t seed)
{
    return HashIntSeed(v, seed) & 0x7FFFFFFFu;
}

double HashIntUnit(int v)
{
    // The divisor is the largest uint32_t, so exactly 1.0 can occur; code scaling this to an index
    // must allow for it.
    return HashInt(v) / 4294967295.0;
}

double HashIntSeedUnit(int v, uint32_t seed)
{
    return HashIntSeed(v, seed) / 4294967295.0;
}

uint32_t CCrc32::Update(uint32_t crc, const void* data, size_t length)
{
    // libdeflate's CRC-32 is the same code, several times faster than a
    // table (it folds with carry-less multiplies), taking and giving the
    // inverted register.
    return ~libdeflate_crc32(~crc, data, length);
}

uint32_t CCrc32::Calc(const void* data, size_t length)
{
    // Update inverts the all-ones start to 0, the initial value libdeflate expects, and inverts
    // its result; the outer inversion undoes that. Empty input gives 0.
    return ~Update(0xFFFFFFFFu, data, length);
}

// ---- UI language codes and the display profile ----

std::string GetLanguageCode(int id)
{
    static const char* const kCodes[] = {"en", "ja", "zh_Hans", "zh_Hant", "ko", "pt", "es",
                                         "de", "fr", "ru", "hi", "bn", "pl"};
    // Taken from the table, so a code appended there extends the accepted ids. A code's position
    // is its id, so the order must stay.
    constexpr int kCount = static_cast<int>(sizeof kCodes / sizeof kCodes[0]);
    return id >= 0 && id < kCount ? kCodes[id] : std::string();
}

void SetDisplayProfilePath(const WString& path)
{
    DisplayProfilePath() = path;
}

WString GetDisplayProfilePath()
{
    return DisplayProfilePath();
}

void EnumDisplayProfile()
{
}

} // namespace vask
