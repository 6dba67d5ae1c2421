// Shared numeric helpers of the core: physical lengths at a resolution,
// angles, rounding, byte order, the process-wide random generator and its
// distributions, deterministic hashes, CRC-32, UI language codes and the
// display's colour-profile path.
#pragma once

#include "_manga/core/wstring.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vask {

constexpr double kPi = 3.141592653589793;

// ---- lengths and resolutions (dpi = dots per inch) ----

double InchToPixel(double inches, int dpi);
int InchToPixelInt(double inches, int dpi);
int CmToPixel(double cm, int dpi);
double CmToPixelF(double cm, int dpi);
double MmToPixelF(double mm, int dpi);
// These three give 0 when dpi is 0.
double PixelToInch(double pixels, int dpi);
double PixelToCm(double pixels, int dpi);
double PixelToMm(double pixels, int dpi);
double InchToCm(double inches);
double CmToInch(double cm);
// Dots per metre <-> dots per inch, rounded half away from zero.
int DpmToDpi(double dpm);
int DpiToDpm(double dpi);

// ---- angles and rounding ----

// atan2 that gives +-pi/2 on the vertical axis and 0 at the origin.
double Atan2(double y, double x);
double DegToRad(double degrees);
double RadToDeg(double radians);
// The cosine and sine of one angle in radians, worked out once by code that
// needs them in more than one place.
struct TTurn {
    double m_cos = 1.0;
    double m_sin = 0.0;
};
TTurn GetTurn(double radians);
// Angle of step i of n equal steps around a circle.
double StepAngle(int i, int n);
// x to a multiple of 0.5: fractions below 0.25 go down, above 0.75 up, the
// rest to .5; symmetric about 0.
double RoundToHalf(double x);
// trunc(v) as an int32, held at the int32 range instead of overflowing; NaN
// gives 0. Inline: the dab code calls it a dozen times a dab.
inline int32_t TruncToInt32(double v)
{
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        return INT32_MAX;
    if (v <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(v);
}
// In place toward zero to a multiple of 1/8, 1/128 or 1/1024:
// value := trunc(value x step) / step.
void TruncToStep8(double& value);
void TruncToStep128(double& value);
void TruncToStep1024(double& value);
// 0..255 -> 0..100 and back, rounded half away from zero and clamped.
int Value255ToPercent(int v);
int PercentTo255(int p);

// ---- integers and memory ----

// a mod b in 0..b-1 also for negative a; b > 0.
int PositiveMod(int a, int b);
// True when at most one bit is set (so also for 0).
bool IsPowerOfTwo(uint32_t v);
// True when the value (or both) is a multiple of the tile size 128.
bool IsTileAlignedValue(int v);
bool IsTileAligned(int x, int y);
// Row stride in bytes of a row of bits, padded to 4 bytes (GetStride32) or
// 2 bytes (GetStride16), and the bits of padding that fill the last unit.
void GetStride32(int bits, int& stride, int& paddingBits);
void GetStride16(int bits, int& stride, int& paddingBits);
void MemSet(void* block, int value, size_t count);
void MemCopy(void* destination, const void* source, size_t count);

// ---- byte order: in place, returning the pointer ----

void* Swap16(void* p);
void* Swap32(void* p);
void* Swap16If(void* p, bool flag);
void* Swap32If(void* p, bool flag);
// Swaps 2 or 4 bytes; other sizes are left alone.
void* SwapBytes(void* p, int size);
uint16_t MakeWord16(uint8_t low, uint8_t high);
// b0 lowest byte, b3 highest.
uint32_t MakeLong32(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3);

// ---- random numbers: one process-wide generator ----

void SRand(uint32_t seed);
int Rand();         // 0..RandMax()
// The seed SRand takes to go on with the sequence from where it stands.
uint32_t GetRandState();
int RandMax();      // 32767
double RandUnit();  // 0..1 inclusive
double RandRange(double a, double b);
// Nearly normal: mean, standard deviation spread, within mean +- 12 spread.
double RandGauss(double mean, double spread);
// Index chosen by r among entries with the given weights: the entry whose
// cumulative interval holds r modulo the sum; 0 for no weight at all.
int PickWeighted(const std::vector<uint32_t>& weights, uint32_t r);

// ---- hashing ----

// MurmurHash3, x86 32-bit variant.
uint32_t HashMurmur3(const void* data, size_t length, uint32_t seed);
// Of the 4 little-endian bytes of v.
uint32_t HashInt(int v);
uint32_t HashIntSeed(int v, uint32_t seed);
// Top bit cleared: 0..2147483647.
uint32_t HashIntPositive(int v);
uint32_t HashIntSeedPositive(int v, uint32_t seed);
// Divided by 4294967295: 0..1.
double HashIntUnit(int v);
double HashIntSeedUnit(int v, uint32_t seed);

// CRC-32 of zlib and PNG (reflected polynomial 0xEDB88320).
class CCrc32 {
public:
    // crc carried over the bytes, without initial or final inversion, so
    // that several pieces can be chained.
    uint32_t Update(uint32_t crc, const void* data, size_t length);
    // The complete CRC-32 of the bytes.
    uint32_t Calc(const void* data, size_t length);
};

// ---- UI language codes and the display profile ----

// "en", "ja", ... for UI language ids 0..12; empty for any other id.
std::string GetLanguageCode(int id);

void SetDisplayProfilePath(const WString& path);
WString GetDisplayProfilePath();
// Stores the first colour profile that the system reports for the screen.
// This platform reports none, so the path stays as it is.
void EnumDisplayProfile();

} // namespace vask
