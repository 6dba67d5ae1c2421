// One value record per image format, and the pixel-level helpers around them:
// format conversions, grey measures, channel swaps, colour distances and
// differences, averaging accumulators, random colours and accent colours.
//
// The records are byte-aligned (they sit unaligned inside packed paint
// contexts). Each default-constructs to its format's default value and can be
// brace-initialised with an explicit value: TPixel32{0x80FF0000}.
#pragma once

#include <cstdint>

namespace vask {

#pragma pack(push, 1)

// One 1-bit pixel: a byte holding 0 or 1.
struct TPixel1 {
    uint8_t m_v = 1;
};

struct TPixel8 {
    uint8_t m_v = 255;
};

struct TPixel16 {
    uint16_t m_v = 0xFFFF;
};

// 0xAARRGGBB, bytes B, G, R, A in memory; straight alpha.
struct TPixel32 {
    uint32_t m_v = 0xFF000000u;
};

// Four 16-bit channels in memory order B, G, R, A.
struct TPixel64 {
    uint16_t m_b = 0;
    uint16_t m_g = 0;
    uint16_t m_r = 0;
    uint16_t m_a = 0xFFFF;
};

// Three bytes B, G, R (packed 24-bit rows).
struct TBgr8 {
    uint8_t m_b = 0;
    uint8_t m_g = 0;
    uint8_t m_r = 0;
};

// Three 16-bit channels B, G, R.
struct TBgr16 {
    uint16_t m_b = 0;
    uint16_t m_g = 0;
    uint16_t m_r = 0;
};

#pragma pack(pop)

// Conversions: 8-bit channels become 16-bit by x257, 16-bit become 8-bit by their high byte.
TPixel64 ToPixel64(TPixel32 p);
// Inline: the painters of 64-bit sources into 32-bit pixels convert whole rows.
inline TPixel32 ToPixel32(TPixel64 p)
{
    return TPixel32{uint32_t(p.m_a >> 8) << 24 | uint32_t(p.m_r >> 8) << 16 | uint32_t(p.m_g >> 8) << 8 |
                    uint32_t(p.m_b >> 8)};
}
TPixel16 ToPixel16(TPixel8 p);
TPixel8 ToPixel8(TPixel16 p);
inline constexpr uint8_t LowByte(uint32_t v) { return static_cast<uint8_t>(v & 0xFF); }

// Grey measures of B, G, R (alpha unused). Luminance weights 0.299, 0.587,
// 0.114 in 16.16 fixed point.
uint32_t GetLuminance(TPixel32 p);
uint32_t GetLuminanceBGR(TBgr8 bgr);
uint32_t GetLuminance64(TPixel64 p);
uint32_t GetLuminance64BGR(TBgr16 bgr);
uint32_t GetChannelMean(TPixel32 p);
uint32_t GetChannelMean64(TPixel64 p);
uint32_t GetLightness(TPixel32 p);

// Exchanges the R and B bytes (RGBA <-> BGRA).
void SwapRB(TPixel32& p);
uint32_t SwapRB32(uint32_t v);
// Squared RGB distance (alpha unused).
uint32_t GetColorDistanceSq(TPixel32 a, TPixel32 b);

// Tolerance measures: 0 for equal values, at least 1 for different ones.
uint32_t GetDifference1(TPixel1 a, TPixel1 b);
uint32_t GetDifference8(TPixel8 a, TPixel8 b);
uint32_t GetDifference32(TPixel32 a, TPixel32 b);
uint32_t GetDifferenceRGB(TPixel32 a, TPixel32 b);

// Opaque random colours from the process-wide generator, R then G then B.
TPixel32 GetRandomColor();
TPixel64 GetRandomColor64();

// Accent colours of the user interface.
inline constexpr TPixel32 GetAccentColor() { return TPixel32{0xFF3399FFu}; }
inline constexpr TPixel32 GetAccentLightColor() { return TPixel32{0xFF80C4F7u}; }
inline constexpr TPixel32 GetAccentPaleColor() { return TPixel32{0xFFC8E3F3u}; }

// Averaging accumulators. The colour sums weight each channel by the pixel's
// alpha, so transparent pixels count in the alpha average only.
struct TColorSum32 {
    uint32_t m_sumB = 0;
    uint32_t m_sumG = 0;
    uint32_t m_sumR = 0;
    uint32_t m_sumA = 0;
    uint32_t m_count = 0;

    void Clear() { *this = TColorSum32(); }
    void Add(TPixel32 p);
    TPixel32 GetAverage() const;
};

// The colour sums are 64-bit: one opaque 16-bit pixel already fills 32 bits.
struct TColorSum64 {
    uint64_t m_sumB = 0;
    uint64_t m_sumG = 0;
    uint64_t m_sumR = 0;
    uint32_t m_sumA = 0;
    uint32_t m_count = 0;

    void Clear() { *this = TColorSum64(); }
    void Add(TPixel64 p);
    TPixel64 GetAverage() const;
};

struct TValueSum16 {
    uint32_t m_sum = 0;
    uint32_t m_count = 0;

    void Clear() { *this = TValueSum16(); }
    void Add(TPixel16 p);
    TPixel16 GetAverage() const;
};

struct TValueSum8 {
    uint32_t m_sum = 0;
    uint32_t m_count = 0;

    void Clear() { *this = TValueSum8(); }
    void Add(TPixel8 p);
    TPixel8 GetAverage() const;
};

struct TBitSum {
    uint32_t m_set = 0;
    uint32_t m_count = 0;

    void Clear() { *this = TBitSum(); }
    void Add(TPixel1 p);
    // 1 when some added value was set, else 0.
    TPixel1 GetAverage() const;
};

} // namespace vask
