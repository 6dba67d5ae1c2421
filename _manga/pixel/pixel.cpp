/*
 * Converts pixels between 8 and 16-bit channels, measures brightness and colour differences, draws
 * random colours and averages runs of pixels. 32-bit pixels are packed words taken apart and
 * rebuilt by the small helpers at the top, while 64-bit pixels have a field per channel. The
 * accumulators take one Add per pixel and then GetAverage, which only reads the sums, so more
 * pixels may be added afterwards. Averages truncate, and an empty accumulator gives a zero pixel.
 */
#include "_manga/pixel/pixel.h"

#include "_manga/core/maths.h"

#include <algorithm>

namespace vask {

namespace {

constexpr uint32_t BlueOf(uint32_t v) { return v & 0xFF; }
constexpr uint32_t GreenOf(uint32_t v) { return (v >> 8) & 0xFF; }
constexpr uint32_t RedOf(uint32_t v) { return (v >> 16) & 0xFF; }
constexpr uint32_t AlphaOf(uint32_t v) { return v >> 24; }

// Nothing is masked, so each argument must be at most 255 or it spills into the channel above.
constexpr uint32_t MakePixel32(uint32_t b, uint32_t g, uint32_t r, uint32_t a)
{
    return b | (g << 8) | (r << 16) | (a << 24);
}

// Multiplying by 257 repeats the byte (0x12 becomes 0x1212), so 255 reaches exactly 65535 and To8
// gets the original back.
constexpr uint16_t To16(uint32_t v8) { return static_cast<uint16_t>(v8 * 257); }
constexpr uint32_t To8(uint16_t v16) { return v16 >> 8; }

// (t + (t >> 16)) >> 16 with weights 0.299, 0.587, 0.114 in 16.16 (summing to 65535).
constexpr uint32_t WeightedLuminance(uint32_t r, uint32_t g, uint32_t b)
{
    // The + 1 lets white reach full scale: for 255, t is 16711426, t >> 16 is 254, and their sum
    // shifts down to 255. With 65535 inputs the total still fits 32 bits, so both depths share
    // this.
    const uint32_t t = r * 19595 + g * 38469 + b * 7471 + 1;
    return (t + (t >> 16)) >> 16;
}

// The operands are unsigned, so the larger must come first or the result would wrap.
uint32_t AbsDiff(uint32_t a, uint32_t b) { return a > b ? a - b : b - a; }

uint32_t SumOfRgbDiffs(uint32_t a, uint32_t b)
{
    return AbsDiff(RedOf(a), RedOf(b)) + AbsDiff(GreenOf(a), GreenOf(b)) + AbsDiff(BlueOf(a), BlueOf(b));
}

} // namespace

TPixel64 ToPixel64(TPixel32 p)
{
    const uint32_t v = p.m_v;
    return TPixel64{To16(BlueOf(v)), To16(GreenOf(v)), To16(RedOf(v)), To16(AlphaOf(v))};
}

TPixel16 ToPixel16(TPixel8 p) { return TPixel16{To16(p.m_v)}; }

TPixel8 ToPixel8(TPixel16 p) { return TPixel8{static_cast<uint8_t>(To8(p.m_v))}; }

uint32_t GetLuminance(TPixel32 p)
{
    return WeightedLuminance(RedOf(p.m_v), GreenOf(p.m_v), BlueOf(p.m_v));
}

uint32_t GetLuminanceBGR(TBgr8 bgr) { return WeightedLuminance(bgr.m_r, bgr.m_g, bgr.m_b); }

uint32_t GetLuminance64(TPixel64 p) { return WeightedLuminance(p.m_r, p.m_g, p.m_b); }

uint32_t GetLuminance64BGR(TBgr16 bgr) { return WeightedLuminance(bgr.m_r, bgr.m_g, bgr.m_b); }

uint32_t GetChannelMean(TPixel32 p) { return (BlueOf(p.m_v) + GreenOf(p.m_v) + RedOf(p.m_v)) / 3; }

uint32_t GetChannelMean64(TPixel64 p) { return (uint32_t(p.m_b) + p.m_g + p.m_r) / 3; }

uint32_t GetLightness(TPixel32 p)
{
    const uint32_t r = RedOf(p.m_v), g = GreenOf(p.m_v), b = BlueOf(p.m_v);
    return (std::min({r, g, b}) + std::max({r, g, b})) >> 1;
}

void SwapRB(TPixel32& p) { p.m_v = SwapRB32(p.m_v); }

uint32_t SwapRB32(uint32_t v)
{
    // Green and alpha stay put: 0x11223344 becomes 0x11443322, and a second swap restores it.
    return ((v << 16) & 0xFF0000) | ((v >> 16) & 0xFF) | (v & 0xFF00FF00u);
}

uint32_t GetColorDistanceSq(TPixel32 a, TPixel32 b)
{
    const uint32_t dr = AbsDiff(RedOf(a.m_v), RedOf(b.m_v));
    const uint32_t dg = AbsDiff(GreenOf(a.m_v), GreenOf(b.m_v));
    const uint32_t db = AbsDiff(BlueOf(a.m_v), BlueOf(b.m_v));
    return dr * dr + dg * dg + db * db;
}

uint32_t GetDifference1(TPixel1 a, TPixel1 b) { return ((a.m_v ^ b.m_v) & 1) ? 255 : 0; }

uint32_t GetDifference8(TPixel8 a, TPixel8 b) { return AbsDiff(a.m_v, b.m_v); }

uint32_t GetDifference32(TPixel32 a, TPixel32 b)
{
    const uint32_t s = SumOfRgbDiffs(a.m_v, b.m_v) + AbsDiff(AlphaOf(a.m_v), AlphaOf(b.m_v));
    if (s == 0)
        return 0;
    // Four channels can sum to 1020, and a third of that is 340, hence the cap at 255. The floor
    // of 1 keeps a sum of 1 or 2 from looking equal.
    return std::min<uint32_t>(255, std::max<uint32_t>(1, s / 3));
}

uint32_t GetDifferenceRGB(TPixel32 a, TPixel32 b)
{
    const uint32_t s = SumOfRgbDiffs(a.m_v, b.m_v);
    if (s == 0)
        return 0;
    // Three channels sum to at most 765, so no upper cap is needed.
    return std::max<uint32_t>(1, s / 3);
}

TPixel32 GetRandomColor()
{
    // Separate statements fix the draw order as red, green, blue; argument evaluation order would
    // be unspecified.
    const uint32_t r = LowByte(Rand());
    const uint32_t g = LowByte(Rand());
    const uint32_t b = LowByte(Rand());
    return TPixel32{MakePixel32(b, g, r, 0xFF)};
}

TPixel64 GetRandomColor64()
{
    const uint16_t r = static_cast<uint16_t>(Rand());
    const uint16_t g = static_cast<uint16_t>(Rand());
    const uint16_t b = static_cast<uint16_t>(Rand());
    return TPixel64{b, g, r, 0xFFFF};
}

void TColorSum32::Add(TPixel32 p)
{
    // Transparent pixels count too, lowering the mean alpha without tinting the colour.
    ++m_count;
    const uint32_t a = AlphaOf(p.m_v);
    if (a == 0)
        return;
    m_sumB += BlueOf(p.m_v) * a;
    m_sumG += GreenOf(p.m_v) * a;
    m_sumR += RedOf(p.m_v) * a;
    m_sumA += a;
}

TPixel32 TColorSum32::GetAverage() const
{
    if (m_sumA == 0 || m_count == 0)
        return TPixel32{0};
    // Colour is divided by total alpha, alpha by the pixel count: one opaque red and one
    // transparent pixel give red 255, alpha 127.
    return TPixel32{MakePixel32(m_sumB / m_sumA, m_sumG / m_sumA, m_sumR / m_sumA, m_sumA / m_count)};
}

void TColorSum64::Add(TPixel64 p)
{
    ++m_count;
    if (p.m_a == 0)
        return;
    // Widened first, since two 16-bit values promote to int and 65535 * 65535 would overflow it.
    m_sumB += uint64_t(p.m_b) * p.m_a;
    m_sumG += uint64_t(p.m_g) * p.m_a;
    m_sumR += uint64_t(p.m_r) * p.m_a;
    m_sumA += p.m_a;
}

TPixel64 TColorSum64::GetAverage() const
{
    if (m_sumA == 0 || m_count == 0)
        return TPixel64{0, 0, 0, 0};
    return TPixel64{static_cast<uint16_t>(m_sumB / m_sumA), static_cast<uint16_t>(m_sumG / m_sumA),
                    static_cast<uint16_t>(m_sumR / m_sumA), static_cast<uint16_t>(m_sumA / m_count)};
}

void TValueSum16::Add(TPixel16 p)
{
    ++m_count;
    m_sum += p.m_v;
}

TPixel16 TValueSum16::GetAverage() const
{
    if (m_sum == 0 || m_count == 0)
        return TPixel16{0};
    return TPixel16{static_cast<uint16_t>(m_sum / m_count)};
}

void TValueSum8::Add(TPixel8 p)
{
    ++m_count;
    m_sum += p.m_v;
}

TPixel8 TValueSum8::GetAverage() const
{
    if (m_sum == 0 || m_count == 0)
        return TPixel8{0};
    return TPixel8{static_cast<uint8_t>(m_sum / m_count)};
}

void TBitSum::Add(TPixel1 p)
{
    ++m_count;
    if (p.m_v != 0)
        ++m_set;
}

TPixel1 TBitSum::GetAverage() const
{
    // One set pixel among a hundred already gives 1; this is no majority vote.
    return TPixel1{static_cast<uint8_t>(m_set != 0 && m_count != 0 ? 1 : 0)};
}

} // namespace vask
