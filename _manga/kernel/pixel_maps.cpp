/*
 * Builds channel lookup tables, runs images through them in place, and computes grey conversions
 * and colour balance directly from the pixels. Apart from the scale table, the public builders are
 * thin wrappers round templates that take the top channel value, 255 or 65535. The appliers wrap
 * two image loops, plain and masked, which get a small table holder whose Map and Blend know the
 * pixel layout of one depth. A table must be filled before it goes to an applier, which only reads
 * it. Grey and balance work need no table, and skip pixels with alpha 0.
 */
#include "_manga/kernel/pixel_maps.h"

#include "_manga/core/maths.h"
#include "_manga/image/colour_pixel.h"
#include "_manga/image/image.h"
#include "_manga/pixel/blend.h"
#include "_manga/pixel/colour_model.h"
#include "_manga/pixel/value_kernels.h"

#include <algorithm>
#include <cmath>

namespace vask {

namespace {

// A computed real as a channel value: truncated, held at 0..full.
int32_t ToTableValue(double v, int32_t full)
{
    // Truncation comes before the clamp: 127.9 gives 127, while -3 gives 0 and 300 gives 255 at 8
    // bits. Without the clamp the caller's narrowing cast would wrap such values round.
    return std::clamp(TruncToInt32(v), 0, full);
}

// The slope of the contrast line round the middle value. 50 gives 2.5 and 100 gives 4, -50 gives
// 0.5, and -100 gives 0, which turns the whole table into the middle value before brightness is
// added.
double GetContrastFactor(int contrast)
{
    if (contrast > 0)
        return contrast / 100.0 * 3 + 1;
    if (contrast < 0)
        return (contrast + 100) / 100.0;
    return 1.0;
}

// ---- builders, one template for the 256- and 65536-entry tables ----

template <class T>
void MakeNegateTableOf(T* table, int32_t full)
{
    // The signed 32-bit counter can pass full and end the loop; a counter of type T would wrap to
    // 0 at 255 or 65535 and run forever.
    for (int32_t i = 0; i <= full; ++i)
        table[i] = static_cast<T>(full - i);
}

template <class T>
void MakeLevelTableOf(T* table, int32_t full, const TLevelParam& p)
{
    const double range = p.m_inputWhite - p.m_inputBlack;
    const double exponent = 1 / p.m_gamma;
    for (int32_t i = 0; i <= full; ++i) {
        double x = static_cast<double>(i) / full;
        // Holding x between the input ends keeps the base of pow at 0 or above when black is below
        // white; a negative base with a fractional exponent would give NaN.
        x = std::max(x, p.m_inputBlack);
        x = std::min(x, p.m_inputWhite);
        const double r = std::pow((x - p.m_inputBlack) / range, exponent);
        const double v = (p.m_outputBlack + r * (p.m_outputWhite - p.m_outputBlack)) * full;
        table[i] = static_cast<T>(ToTableValue(v, full));
    }
}

// Cuts the input range into n equal bands and spreads the n results evenly from 0 to full. With 4
// levels at 8 bits a band is 63.75 wide and results lie 85 apart, so entry 100 falls in band 1 and
// gives 85.
template <class T>
void MakePosterizeTableOf(T* table, int32_t full, int32_t levels)
{
    // At least 2 levels, as one level would make the divisor n - 1 zero. Being a double, n also
    // makes both quotients below real ones.
    const double n = std::max(levels, 2);
    const double step = full / n;
    const double height = full / (n - 1);
    // The last entry lands one band too high: 255 / 63.75 is 4, and 4 times 85 is 340. The clamp
    // in ToTableValue brings it back to full.
    for (int32_t i = 0; i <= full; ++i)
        table[i] = static_cast<T>(ToTableValue(height * std::trunc(i / step), full));
}

// Reads full + 1 values, which must already be on the channel's own scale: a value of 0.9 becomes
// 0, not nearly full.
template <class T>
void MakeCurveTableOf(T* table, int32_t full, const double* values)
{
    for (int32_t i = 0; i <= full; ++i)
        table[i] = static_cast<T>(ToTableValue(values[i], full));
}

// d runs over -half .. half - 1 around the middle value half.
template <class T>
void MakeBrightContrastTableOf(T* table, int32_t full, int brightness, int contrast)
{
    // At 8 bits with contrast 50 and brightness 10, entry 100 has d = -28, and 2.5 times -28 plus
    // 128 is 58, so the entry becomes 68.
    const double factor = GetContrastFactor(contrast);
    const int32_t half = (full + 1) / 2;
    // An exact whole quotient, 1 for 8 bits and 256 for 16 bits, so a brightness setting shifts
    // both depths by the same share of the range.
    const double step = (full + 1) / 256;
    for (int32_t d = -half; d < half; ++d) {
        // In doubles, so that extreme settings clamp instead of overflowing.
        const double v = std::trunc(factor * d + half) + brightness * step;
        table[d + half] = static_cast<T>(std::clamp(v, 0.0, static_cast<double>(full)));
    }
}

// ---- appliers: one template over the image, with the tables of its depth ----

struct TTables8 {
    // Like the other holders, this one borrows the caller's array, which must outlive the call
    // that uses it.
    const uint8_t* m_t;
    TPixel8 Map(TPixel8 p) const { return TPixel8{m_t[p.m_v]}; }
    void Blend(TPixel8& p, uint32_t o) const { Lerp8(p, Map(p), o); }
};

struct TTables16 {
    const uint16_t* m_t;
    TPixel16 Map(TPixel16 p) const { return TPixel16{m_t[p.m_v]}; }
    // The factor 257 stretches an 8-bit opacity exactly over 16 bits: 0 stays 0, 128 becomes 32896
    // and 255 becomes 65535.
    void Blend(TPixel16& p, uint32_t o) const { Lerp16(p, Map(p), o * 257); }
};

struct TTables32 {
    const uint8_t* m_r;
    const uint8_t* m_g;
    const uint8_t* m_b;
    TPixel32 Map(TPixel32 p) const
    {
        const uint32_t v = p.m_v;
        // The alpha byte is passed through in place while each colour byte is looked up in its own
        // table. The entries are widened to 32 bits before shifting so that they land in the right
        // byte.
        return TPixel32{(v & 0xFF000000u) | uint32_t(m_r[(v >> 16) & 255]) << 16 | uint32_t(m_g[(v >> 8) & 255]) << 8 |
                        m_b[v & 255]};
    }
    void Blend(TPixel32& p, uint32_t o) const
    {
        uint32_t v = p.m_v;
        BlendNormalProtect32(v, Map(p).m_v, o);
        p.m_v = v;
    }
};

struct TTables64 {
    const uint16_t* m_r;
    const uint16_t* m_g;
    const uint16_t* m_b;
    // The initialiser runs blue, green, red, alpha, the reverse of the order in which the tables
    // are held; each table must stay paired with its own channel.
    TPixel64 Map(TPixel64 p) const { return TPixel64{m_b[p.m_b], m_g[p.m_g], m_r[p.m_r], p.m_a}; }
    void Blend(TPixel64& p, uint32_t o) const
    {
        uint64_t v = RawOf(p);
        BlendNormalProtect64(v, RawOf(Map(p)), o * 257);
        StoreRaw(p, v);
    }
};

template <class TImage, class TTables>
void ApplyTablesOf(TImage& image, const TTables& tables)
{
    // Row pointers are fetched anew for each line, so nothing is assumed about how rows follow one
    // another. Alpha is not tested here: the colours of fully transparent pixels are mapped too.
    for (int32_t y = 0; y < image.GetHeight(); ++y) {
        auto* row = image.PixelPtr(0, y);
        for (int32_t x = 0; x < image.GetWidth(); ++x)
            row[x] = tables.Map(row[x]);
    }
}

template <class TImage, class TTables>
void ApplyTablesMaskedOf(TImage& image, const CImage8* mask, uint32_t opacity, const TTables& tables)
{
    // A mask replaces the opacity argument altogether. Only without one is the low byte taken, so
    // an opacity of 256 then counts as 0 and the image stays as it is.
    if (mask != nullptr) {
        if (mask->GetWidth() != image.GetWidth() || mask->GetHeight() != image.GetHeight())
            return;
    } else {
        opacity = LowByte(opacity);
        if (opacity == 0)
            return;
    }
    for (int32_t y = 0; y < image.GetHeight(); ++y) {
        auto* row = image.PixelPtr(0, y);
        const TPixel8* m = mask != nullptr ? mask->PixelPtrConst(0, y) : nullptr;
        for (int32_t x = 0; x < image.GetWidth(); ++x) {
            const uint32_t o = m != nullptr ? m[x].m_v : opacity;
            if (o != 0)
                tables.Blend(row[x], o);
        }
    }
}

// ---- grey conversions ----

struct TGreyLuminance {
    // The overloads let the compiler choose the formula by pixel type, so a grey rule passed as a
    // template argument serves both colour depths.
    static uint32_t Of(TPixel32 p) { return GetLuminance(p); }
    static uint32_t Of(TPixel64 p) { return GetLuminance64(p); }
};

struct TGreyAverage {
    static uint32_t Of(TPixel32 p) { return GetChannelMean(p); }
    static uint32_t Of(TPixel64 p) { return GetChannelMean64(p); }
};

// The weights m and 255 - m add up to 255, so the result lies between g and c and fits their
// channel. Grey 100 over channel 200 at m 128 gives 38200 / 255, truncated to 149. Even 65535
// times 255 fits in 32 bits.
uint32_t MixGrey(uint32_t g, uint32_t c, uint32_t m)
{
    return (g * m + c * (255 - m)) / 255;
}

TPixel32 WithGrey(TPixel32 p, uint32_t g, uint32_t m)
{
    const uint32_t v = p.m_v;
    return TPixel32{(v & 0xFF000000u) | MixGrey(g, (v >> 16) & 255, m) << 16 | MixGrey(g, (v >> 8) & 255, m) << 8 |
                    MixGrey(g, v & 255, m)};
}

TPixel64 WithGrey(TPixel64 p, uint32_t g, uint32_t m)
{
    return TPixel64{static_cast<uint16_t>(MixGrey(g, p.m_b, m)), static_cast<uint16_t>(MixGrey(g, p.m_g, m)),
                    static_cast<uint16_t>(MixGrey(g, p.m_r, m)), p.m_a};
}

template <class TGrey, class TImage>
void GrayOf(TImage& image)
{
    // One pointer runs over the whole pixel count, which relies on the rows lying back to back in
    // memory.
    auto* p = image.PixelPtr(0, 0);
    const size_t count = image.GetPixelCount();
    for (size_t i = 0; i < count; ++i)
        if (!AlphaOf(p[i]) == 0)
            p[i] = WithGrey(p[i], TGrey::Of(p[i]));
}

template <class TGrey, class TImage>
void GrayMaskedOf(TImage& image, const CImage8& mask)
{
    auto* p = image.PixelPtr(0, 0);
    const TPixel8* m = mask.PixelPtrConst(0, 0);
    // Taking the smaller count keeps both pointers within their images, but mask and pixel only
    // belong together when the widths agree.
    const size_t count = std::min(image.GetPixelCount(), mask.GetPixelCount());
    for (size_t i = 0; i < count; ++i) {
        if (m[i].m_v == 0 || AlphaOf(p[i]) == 0)
            continue;
        // The grey is taken from the untouched pixel before any channel is replaced.
        const uint32_t g = TGrey::Of(p[i]);
        p[i] = m[i].m_v == 255 ? WithGrey(p[i], g) : WithGrey(p[i], g, m[i].m_v);
    }
}

// ---- colour balance ----

// The amounts with their target colours, in the order they tint.
struct TBalanceTint {
    // Order matters because every tint is blended onto the result of the ones before it.
    int32_t m_amount;
    uint32_t m_colour;
};

} // namespace

void MakeNegateTable8(uint8_t table[256])
{
    MakeNegateTableOf(table, 255);
}

void MakeLevelTable8(uint8_t table[256], const TLevelParam& param)
{
    MakeLevelTableOf(table, 255, param);
}

void MakePosterizeTable8(uint8_t table[256], int32_t levels)
{
    MakePosterizeTableOf(table, 255, levels);
}

void MakeScaleTable8(uint8_t table[256], int32_t percent)
{
    // The product is formed in 64 bits, so a huge percentage cannot overflow before the clamp. At
    // 150 percent, entry 100 becomes 150 and entry 200 goes from 300 down to 255; a negative
    // percentage gives 0 throughout.
    for (int32_t i = 0; i < 256; ++i)
        table[i] = static_cast<uint8_t>(std::clamp<int64_t>(int64_t(percent) * i / 100, 0, 255));
}

void MakeCurveTable8(uint8_t table[256], const double values[256])
{
    MakeCurveTableOf(table, 255, values);
}

void MakeBrightContrastTable8(uint8_t table[256], int brightness, int contrast)
{
    MakeBrightContrastTableOf(table, 255, brightness, contrast);
}

void MakeNegateTable16(uint16_t table[65536])
{
    MakeNegateTableOf(table, 65535);
}

void MakeLevelTable16(uint16_t table[65536], const TLevelParam& param)
{
    MakeLevelTableOf(table, 65535, param);
}

void MakePosterizeTable16(uint16_t table[65536], int32_t levels)
{
    MakePosterizeTableOf(table, 65535, levels);
}

void MakeCurveTable16(uint16_t table[65536], const double values[65536])
{
    MakeCurveTableOf(table, 65535, values);
}

void MakeBrightContrastTable16(uint16_t table[65536], int brightness, int contrast)
{
    MakeBrightContrastTableOf(table, 65535, brightness, contrast);
}

void ApplyTable8(CImage8& image, const uint8_t table[256])
{
    ApplyTablesOf(image, TTables8{table});
}

void ApplyTable8Masked(CImage8& image, const CImage8* mask, uint32_t opacity, const uint8_t table[256])
{
    ApplyTablesMaskedOf(image, mask, opacity, TTables8{table});
}

void ApplyTable16(CImage16& image, const uint16_t table[65536])
{
    ApplyTablesOf(image, TTables16{table});
}

void ApplyTable16Masked(CImage16& image, const CImage8* mask, uint32_t opacity, const uint16_t table[65536])
{
    ApplyTablesMaskedOf(image, mask, opacity, TTables16{table});
}

// The tables are only read, so one array may be passed for all three channels.
void ApplyTable32(CImage32& image, const uint8_t red[256], const uint8_t green[256], const uint8_t blue[256])
{
    ApplyTablesOf(image, TTables32{red, green, blue});
}

void ApplyTable32Masked(CImage32& image, const CImage8* mask, uint32_t opacity, const uint8_t red[256],
                        const uint8_t green[256], const uint8_t blue[256])
{
    ApplyTablesMaskedOf(image, mask, opacity, TTables32{red, green, blue});
}

void ApplyTable64(CImage64& image, const uint16_t red[65536], const uint16_t green[65536],
                  const uint16_t blue[65536])
{
    ApplyTablesOf(image, TTables64{red, green, blue});
}

void ApplyTable64Masked(CImage64& image, const CImage8* mask, uint32_t opacity, const uint16_t red[65536],
                        const uint16_t green[65536], const uint16_t blue[65536])
{
    ApplyTablesMaskedOf(image, mask, opacity, TTables64{red, green, blue});
}

void BrightContrast8(CImage8& image, int brightness, int contrast)
{
    uint8_t table[256];
    MakeBrightContrastTable8(table, brightness, contrast);
    ApplyTable8(image, table);
}

void GrayByLuminance32(CImage32& image)
{
    GrayOf<TGreyLuminance>(image);
}

void GrayByLuminance32Masked(CImage32& image, const CImage8& mask)
{
    GrayMaskedOf<TGreyLuminance>(image, mask);
}

void GrayByAverage32(CImage32& image)
{
    GrayOf<TGreyAverage>(image);
}

void GrayByAverage32Masked(CImage32& image, const CImage8& mask)
{
    GrayMaskedOf<TGreyAverage>(image, mask);
}

void GrayByLuminance64(CImage64& image)
{
    GrayOf<TGreyLuminance>(image);
}

void GrayByLuminance64Masked(CImage64& image, const CImage8& mask)
{
    GrayMaskedOf<TGreyLuminance>(image, mask);
}

void GrayByAverage64(CImage64& image)
{
    GrayOf<TGreyAverage>(image);
}

void GrayByAverage64Masked(CImage64& image, const CImage8& mask)
{
    GrayMaskedOf<TGreyAverage>(image, mask);
}

void ColorBalancePixel(uint32_t& pixel, const TColorBalanceParam& param)
{
    const int32_t lightness = static_cast<int32_t>(GetLightness(TPixel32{pixel}));
    if (lightness < 2 || lightness > 253)
        return;
    // A tent that gives 128 at lightness 128, 64 at 64, and falls to 2 or 3 at the limits tested
    // above. It is 64 bits wide so that its product with a large amount does not overflow.
    const int64_t weight = 128 - std::abs(lightness - 128);
    float hue;
    float chroma;
    float luma;
    // The luma must be read before tinting, since it is what gets restored. The hue and chroma
    // read here are overwritten by the second conversion.
    PixelToHcy32(pixel, hue, chroma, luma);
    const TBalanceTint tints[] = {
        {param.m_red, 0xFFFF0000u},  {param.m_yellow, 0xFFFFFF00u}, {param.m_green, 0xFF00FF00u},
        {param.m_cyan, 0xFF00FFFFu}, {param.m_blue, 0xFF0000FFu},   {param.m_magenta, 0xFFFF00FFu},
    };
    uint32_t tinted = pixel;
    // The shift divides by 512: amount 100 at full weight gives 12800 / 512, an opacity of 25.
    // Amount 1023 at full weight gives 255, the most the low byte can hold.
    for (const TBalanceTint& tint : tints)
        if (tint.m_amount > 0)
            BlendNormalProtect32(tinted, tint.m_colour, LowByte(static_cast<uint32_t>((tint.m_amount * weight) >> 9)));
    float tintedLuma;
    PixelToHcy32(tinted, hue, chroma, tintedLuma);
    // Joins the tinted hue and chroma with the original luma, so the tint moves the colour but not
    // its brightness; tintedLuma is dropped.
    HcyToPixel32(hue, chroma, luma, pixel);
}

void ColorBalance32(CImage32& image, const TColorBalanceParam& param)
{
    TPixel32* p = image.PixelPtr(0, 0);
    const size_t count = image.GetPixelCount();
    // The result depends only on the pixel value and the parameters, so a run of equal pixels is
    // converted once. Transparent pixels leave the remembered pair alone, and a run can go on
    // after them.
    uint32_t lastIn = 0;
    uint32_t lastOut = 0;
    bool haveLast = false;
    for (size_t i = 0; i < count; ++i) {
        if (AlphaOf(p[i]) == 0)
            continue;
        if (!haveLast || p[i].m_v != lastIn) {
            lastIn = p[i].m_v;
            lastOut = lastIn;
            ColorBalancePixel(lastOut, param);
            haveLast = true;
        }
        p[i].m_v = lastOut;
    }
}

void ColorBalance32Masked(CImage32& image, const CImage8& mask, const TColorBalanceParam& param)
{
    TPixel32* p = image.PixelPtr(0, 0);
    const TPixel8* m = mask.PixelPtrConst(0, 0);
    const size_t count = std::min(image.GetPixelCount(), mask.GetPixelCount());
    for (size_t i = 0; i < count; ++i) {
        if (AlphaOf(p[i]) == 0 || m[i].m_v == 0)
            continue;
        uint32_t balanced = p[i].m_v;
        ColorBalancePixel(balanced, param);
        // The blend starts from the original pixel, with the balanced colour as its source, so
        // mask 128 goes about half way.
        uint32_t v = p[i].m_v;
        BlendNormalProtect32(v, balanced, m[i].m_v);
        p[i].m_v = v;
    }
}

} // namespace vask
