/*
 * Mixes one source pixel into a destination pixel, shrinks pixel blocks or pairs to one averaged
 * pixel, and tests pixels for black, white or grey. The mixing functions update the destination
 * through a reference and work in unsigned integers, so weights must stay within the depth's full
 * value (255 or 65535). The averages return a new pixel; the 2x2 colour forms load a block and
 * hand it to a shared mean, with channel maps that choose between linear and gamma arithmetic.
 * Nothing here keeps state between calls.
 */
#include "_manga/pixel/value_kernels.h"

#include "_manga/pixel/pixel_math.h"

#include <algorithm>

namespace vask {

// ---- Value kernels ----

void Lerp8(TPixel8& d, TPixel8 s, uint32_t w)
{
    // With d = 100, s = 200 and w = 51 this is (10200 + 20400) / 255 = 120. A w above 255 would
    // wrap the unsigned 255 - w.
    d.m_v = static_cast<uint8_t>(Div255(s.m_v * w + d.m_v * (255u - w)));
}

void AddScaled8(TPixel8& d, TPixel8 s, uint32_t w)
{
    d.m_v = static_cast<uint8_t>(std::min<uint32_t>(d.m_v + Div255(s.m_v * w), 255u));
}

void SubScaled8(TPixel8& d, TPixel8 s, uint32_t w)
{
    const uint32_t amount = Div255(s.m_v * w);
    // Compared before subtracting, because the unsigned difference would wrap instead of stopping
    // at 0.
    d.m_v = static_cast<uint8_t>(d.m_v > amount ? d.m_v - amount : 0u);
}

void Lerp16(TPixel16& d, TPixel16 s, uint32_t w)
{
    // The shift below divides by 65536, not 65535, so the end weights need their own cases: at
    // full weight a source of 1000 would come out as 999.
    if (w == 0)
        return;
    if (w == 65535) {
        d = s;
        return;
    }
    d.m_v = static_cast<uint16_t>(((65535u - w) * d.m_v + w * s.m_v) >> 16);
}

void LerpMax16(TPixel16& d, TPixel16 s, uint32_t w)
{
    // The mix only ever raises d: a source darker than d leaves it as it was, whatever the weight.
    const uint32_t v = w == 65535 ? s.m_v : Div65535(s.m_v * w + d.m_v * (65535u - w));
    if (v > d.m_v)
        d.m_v = static_cast<uint16_t>(v);
}

namespace {

// Colour channels of a 64-bit pixel in memory order B, G, R.
constexpr uint16_t TPixel64::*kColour64[3] = {&TPixel64::m_b, &TPixel64::m_g, &TPixel64::m_r};

inline uint32_t Channel32(TPixel32 p, int c) { return (p.m_v >> (8 * c)) & 0xFF; }
inline uint32_t Alpha32(TPixel32 p) { return p.m_v >> 24; }

} // namespace

void BlendMax64(TPixel64& d, TPixel64 s, uint32_t o)
{
    const uint32_t da = d.m_a;
    // Below the opacity o the pixel is replaced outright, and its alpha becomes o, not the
    // source's alpha. Past this test da >= o holds, which the later cases rely on.
    if (da < o) {
        d = s;
        d.m_a = static_cast<uint16_t>(o);
        return;
    }
    // Reached only with o = 0 as well: the pixel stays transparent but takes the source's colour.
    if (da == 0) {
        d = s;
        d.m_a = 0;
        return;
    }
    const uint32_t sa = s.m_a;
    // Since da >= o, the destination is already opaque here, so copying the colour alone is
    // enough.
    if (o == 65535 && sa == 65535) {
        for (auto c : kColour64)
            d.*c = s.*c;
        return;
    }
    const uint32_t e = Div65535(o * sa);
    if (da == 65535) {
        for (auto c : kColour64)
            d.*c = static_cast<uint16_t>(Div65535(e * (s.*c) + (65535u - e) * (d.*c)));
        return;
    }
    // The union of the alphas stays within 32 bits although its first two terms may not.
    const uint32_t ao = Div65535(static_cast<uint32_t>(65535ull * da + uint64_t(o) * sa - uint64_t(e) * da));
    // ao is only the divisor of the mix and is never stored; the pixel keeps its alpha da.
    if (ao == 0)
        return;
    const uint32_t wd = Div65535(da * (65535u - e));
    for (auto c : kColour64) {
        // e and wd are rounded down separately and can add up to less than ao, so an equal channel
        // is skipped rather than allowed to drift darker.
        if (d.*c != s.*c)
            d.*c = static_cast<uint16_t>((uint64_t(d.*c) * wd + uint64_t(e) * (s.*c)) / ao);
    }
}

void BlendNormalProtect64To32(TPixel32& d, TPixel64 s, uint32_t o)
{
    // Opacity is 0..255 here and source alpha 0..65535. Both full give 16711425 >> 8 = 65278, and
    // Div255 makes that 255, so an opaque source fully replaces the colour.
    const uint32_t e = Div255((o * s.m_a) >> 8);
    uint32_t out = d.m_v & 0xFF000000u;
    for (int c = 0; c < 3; ++c) {
        const uint32_t v = Div255(Channel32(d, c) * (255u - e) + (uint32_t(s.*kColour64[c]) >> 8) * e);
        out |= v << (8 * c);
    }
    d.m_v = out;
}

// ---- 2x2 averages ----

namespace {

template <class TPixel>
struct TBlock2x2 {
    TPixel q[4];
};

template <class TPixel>
TBlock2x2<TPixel> LoadBlock(const TPixel* p, int32_t stride)
{
    // The stride counts pixels, not bytes, and two pixels must be readable in both rows.
    return TBlock2x2<TPixel>{{p[0], p[1], p[stride], p[stride + 1]}};
}

// Channel maps of the linear and the gamma forms.
struct TIdentityMap {
    uint32_t operator()(uint32_t v) const { return v; }
};

template <class TEntry>
struct TTableMap {
    const TEntry* table;
    // No bounds check: the table must have an entry for every value the mean can pass in.
    uint32_t operator()(uint32_t v) const { return static_cast<uint32_t>(table[v]); }
};

template <class TForward, class TInverse>
TPixel32 OpaqueMean32(const TBlock2x2<TPixel32>& b, TForward forward, TInverse inverse)
{
    uint32_t out = 0xFF000000u;
    for (int c = 0; c < 3; ++c) {
        uint32_t sum = 0;
        for (const TPixel32& p : b.q)
            sum += forward(Channel32(p, c));
        // The mean is taken on mapped values and only the result is mapped back, so the gamma form
        // averages in the table's domain.
        out |= inverse(sum >> 2) << (8 * c);
    }
    return TPixel32{out};
}

template <class TForward, class TInverse>
TPixel32 WeightedMean32(const TBlock2x2<TPixel32>& b, TForward forward, TInverse inverse)
{
    uint32_t a = 0;
    for (const TPixel32& p : b.q)
        a += Alpha32(p);
    // Also keeps the division by a below from dividing by zero.
    if (a == 0)
        return TPixel32{0};
    if (a == 4 * 255)
        return OpaqueMean32(b, forward, inverse);
    uint32_t out = (a >> 2) << 24;
    for (int c = 0; c < 3; ++c) {
        uint32_t sum = 0;
        for (const TPixel32& p : b.q)
            sum += Alpha32(p) * forward(Channel32(p, c));
        // Weighting by alpha keeps transparent pixels from tinting the result: alphas 255, 0, 0, 0
        // give the first pixel's colour at alpha 63.
        out |= inverse(sum / a) << (8 * c);
    }
    return TPixel32{out};
}

template <class TForward, class TInverse>
TPixel64 OpaqueMean64(const TBlock2x2<TPixel64>& b, TForward forward, TInverse inverse)
{
    TPixel64 out;
    for (auto c : kColour64) {
        uint32_t sum = 0;
        for (const TPixel64& p : b.q)
            sum += forward(p.*c);
        out.*c = static_cast<uint16_t>(inverse(sum >> 2));
    }
    out.m_a = 0xFFFF;
    return out;
}

// Quarter weights keep every product sum within 32 bits.
template <class TForward, class TInverse>
TPixel64 WeightedMean64(const TBlock2x2<TPixel64>& b, TForward forward, TInverse inverse)
{
    uint32_t a = 0;
    for (const TPixel64& p : b.q)
        a += p.m_a;
    // Up to 3 the quarter sum is 0, which could not serve as the divisor.
    if (a <= 3)
        return TPixel64{0, 0, 0, 0};
    // Needed for exact results, not just speed: four quarter weights of 16383 add up to 65532
    // against a divisor of 65535, so opaque white would come out as 65532.
    if (a == 4 * 65535)
        return OpaqueMean64(b, forward, inverse);
    const uint32_t weightSum = a >> 2;
    TPixel64 out;
    for (auto c : kColour64) {
        uint32_t sum = 0;
        for (const TPixel64& p : b.q)
            sum += (uint32_t(p.m_a) >> 2) * forward(p.*c);
        out.*c = static_cast<uint16_t>(inverse(sum / weightSum));
    }
    out.m_a = static_cast<uint16_t>(weightSum);
    return out;
}

} // namespace

TPixel8 Average2x2Value8(const TPixel8* p, int32_t stride)
{
    const uint32_t sum = p[0].m_v + p[1].m_v + p[stride].m_v + p[stride + 1].m_v;
    return TPixel8{static_cast<uint8_t>(sum >> 2)};
}

TPixel16 Average2x2Value16(const TPixel16* p, int32_t stride)
{
    const uint32_t sum = uint32_t(p[0].m_v) + p[1].m_v + p[stride].m_v + p[stride + 1].m_v;
    return TPixel16{static_cast<uint16_t>(sum >> 2)};
}

TPixel32 Average2x2Pixel32(const TPixel32* p, int32_t stride)
{
    return WeightedMean32(LoadBlock(p, stride), TIdentityMap(), TIdentityMap());
}

TPixel64 Average2x2Pixel64(const TPixel64* p, int32_t stride)
{
    return WeightedMean64(LoadBlock(p, stride), TIdentityMap(), TIdentityMap());
}

TPixel32 Average2x2Pixel32Opaque(const TPixel32* p, int32_t stride)
{
    return OpaqueMean32(LoadBlock(p, stride), TIdentityMap(), TIdentityMap());
}

TPixel64 Average2x2Pixel64Opaque(const TPixel64* p, int32_t stride)
{
    return OpaqueMean64(LoadBlock(p, stride), TIdentityMap(), TIdentityMap());
}

TPixel32 Average2x2Pixel32Gamma(const TPixel32* p, int32_t stride, const uint8_t* forward, const uint8_t* inverse)
{
    return WeightedMean32(LoadBlock(p, stride), TTableMap<uint8_t>{forward}, TTableMap<uint8_t>{inverse});
}

TPixel64 Average2x2Pixel64Gamma(const TPixel64* p, int32_t stride, const uint32_t* forward, const int32_t* inverse)
{
    // The inverse entries are stored as signed 32-bit; their low 16 bits are the channel.
    return WeightedMean64(LoadBlock(p, stride), TTableMap<uint32_t>{forward}, TTableMap<int32_t>{inverse});
}

// ---- Two-pixel averages ----

TPixel32 AveragePixels32(TPixel32 p, TPixel32 q)
{
    const uint32_t a = Alpha32(p);
    const uint32_t b = Alpha32(q);
    if (a + b == 0)
        return TPixel32{0};
    // The alpha is a plain mean while the colour is weighted: alphas 255 and 0 give alpha 127 with
    // the colour of p alone.
    uint32_t out = ((a + b) >> 1) << 24;
    for (int c = 0; c < 3; ++c)
        out |= ((Channel32(p, c) * a + Channel32(q, c) * b) / (a + b)) << (8 * c);
    return TPixel32{out};
}

TPixel64 AveragePixels64(TPixel64 p, TPixel64 q)
{
    // Held in 64 bits because two products of 16-bit values can add up to more than 32 bits hold.
    const uint64_t a = p.m_a;
    const uint64_t b = q.m_a;
    if (a + b == 0)
        return TPixel64{0, 0, 0, 0};
    TPixel64 out;
    for (auto c : kColour64)
        out.*c = static_cast<uint16_t>(((p.*c) * a + (q.*c) * b) / (a + b));
    out.m_a = static_cast<uint16_t>((a + b) >> 1);
    return out;
}

// ---- Colour tests ----

bool IsBlack32(TPixel32 p)
{
    // Alpha is masked off, so a fully transparent pixel with zero channels counts as black too.
    return (p.m_v & 0x00FFFFFFu) == 0;
}

bool IsWhite32(TPixel32 p)
{
    return (p.m_v & 0x00FFFFFFu) == 0x00FFFFFFu;
}

bool IsBlackOrWhite32(TPixel32 p)
{
    return IsBlack32(p) || IsWhite32(p);
}

bool IsGreyRow32(const TPixel32* pixels, int32_t count)
{
    // Stops at the first pixel whose channels differ; alpha is not looked at, and an empty row
    // counts as grey.
    for (int32_t i = 0; i < count; ++i) {
        const TPixel32 p = pixels[i];
        if (Channel32(p, 0) != Channel32(p, 1) || Channel32(p, 1) != Channel32(p, 2))
            return false;
    }
    return true;
}

} // namespace vask
