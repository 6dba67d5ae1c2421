/*
 * Adjusts the colour of visible pixels by hue and two further amounts, one colour operation per
 * filter. A filter function packs its three arguments in braces for RunFilterTileJobs, naming a
 * THueStep around an operation; the step builds the operation from those parameters and applies it
 * pixel by pixel. A pixel travels as one raw integer: the operation converts it to its colour
 * model, changes it and converts it back, then the step mixes it with the old value if needed and
 * stores it. An operation supplies TParams, TMix and a const Apply, so it keeps no state between
 * pixels.
 */
#include "_manga/kernel/hue_filters.h"

#include "_manga/core/maths.h"
#include "_manga/image/colour_conversion.h"
#include "_manga/image/colour_pixel.h"
#include "_manga/kernel/tile_jobs.h"
#include "_manga/pixel/colour_model.h"
#include "_manga/pixel/pixel_math.h"

#include <algorithm>

namespace vask {

namespace {

// The job parameters: hue offset and the two others, by parameter kind.
struct THueDoubles {
    double m_hue;
    double m_second;
    double m_third;
};

// The parameter structs differ by number type because the filters fill them from brace lists,
// where a narrowing such as double to float does not compile.
struct THueFloats {
    float m_hue;
    float m_second;
    float m_third;
};

struct THueInts {
    int32_t m_hue;
    int32_t m_second;
    int32_t m_third;
};

// ---- channels of a pixel held as one integer ----

template <class TRaw>
struct TRawDepth;

// Channels sit at multiples of kBits: blue at bit 0, green at 8, red at 16 and alpha at 24.
template <>
struct TRawDepth<uint32_t> {
    static constexpr int kBits = 8;
    static constexpr uint32_t kFull = 255;
};

// The same layout with wider channels: blue at bit 0, green at 16, red at 32 and alpha at 48.
template <>
struct TRawDepth<uint64_t> {
    static constexpr int kBits = 16;
    static constexpr uint32_t kFull = 65535;
};

// B, G and R become f(channel of a, channel of b); the alpha is a's.
template <class TRaw, class TFunc>
TRaw MapChannels(TRaw a, TRaw b, TFunc f)
{
    constexpr int bits = TRawDepth<TRaw>::kBits;
    // Held in the raw type, not as the 32-bit kFull, because a 64-bit pixel needs it shifted by 48
    // bits.
    constexpr TRaw full = TRawDepth<TRaw>::kFull;
    TRaw out = a & (full << (3 * bits));
    for (int k = 0; k < 3; ++k) {
        const auto ca = static_cast<uint32_t>((a >> (k * bits)) & full);
        const auto cb = static_cast<uint32_t>((b >> (k * bits)) & full);
        // f must return at most full, or its upper bits would run into the next channel. The cast
        // comes before the shift because red of a 64-bit pixel moves up by 32 bits, too far for a
        // 32-bit value.
        out |= static_cast<TRaw>(f(ca, cb)) << (k * bits);
    }
    return out;
}

// Form A: Div255 of the channels weighted by m.
struct TMixA {
    template <class TRaw>
    static TRaw Mix(TRaw result, TRaw old, uint32_t m)
    {
        // The old pixel goes first, so its alpha is the one kept. With new 200, old 100 and m = 51
        // the sum is 10200 + 20400 = 30600, which gives 120. A 16-bit channel reaches at most
        // 65535 x 255, well within 32 bits.
        return MapChannels(old, result, [m](uint32_t o, uint32_t n) { return Div255(n * m + o * (255 - m)); });
    }
};

// Form B on 16-bit channels, form A on 8-bit ones.
struct TMixB {
    // The overload is chosen by the raw type, so an operation that names TMixB still gets form A
    // for 32-bit pixels.
    static uint32_t Mix(uint32_t result, uint32_t old, uint32_t m) { return TMixA::Mix(result, old, m); }
    static uint64_t Mix(uint64_t result, uint64_t old, uint32_t m)
    {
        return MapChannels(old, result, [m](uint32_t o, uint32_t n) {
            // The two weights add up to 65280, so even two channels of 65535 keep the sum, and the
            // addition after it, within 32 bits.
            const uint32_t u = n * (m * 256) + o * ((255 - m) * 256) + 1;
            return (u + (u >> 16)) >> 16;
        });
    }
};

// Hue plus offset, brought back once each way; no hue stays none.
float ShiftHue(float hue, double offset)
{
    // kHueGrey is a marker and not an angle; adding the offset would turn it into an ordinary
    // number that no longer says "no hue".
    if (hue == kHueGrey)
        return hue;
    float h = static_cast<float>(hue + offset);
    // One turn is enough while the offset lies within -360 .. 360: 350 + 20 = 370 becomes 10, and
    // 10 - 30 = -20 becomes 340. A larger offset can leave the hue outside the circle.
    if (h >= 360)
        h -= 360;
    if (h < 0)
        h += 360;
    return h;
}

// Only the upper end is held: 0.5 by a factor of 3 gives 1, not 1.5.
float ScaleCapped(float v, double factor)
{
    return std::min(static_cast<float>(v * factor), 1.0f);
}

// Moves v towards 1 (b above 0) or towards 0 (b below 0) by |b|.
float MoveTowardsEnd(float v, float b)
{
    // With v = 0.4, b = 0.5 gives 0.4 + 0.5 x 0.6 = 0.7 and b = -0.5 gives 0.2. For v in 0 .. 1
    // and b in -1 .. 1 the result stays in 0 .. 1 without a clamp.
    if (b > 0)
        return v + b * (1 - v);
    if (b < 0)
        return v * (1 + b);
    return v;
}

// ---- the colour operations, made once per job ----

bool ToHls(uint32_t p, float& h, float& l, float& s)
{
    // The ToHls and FromHls overloads pick the 8- or 16-bit conversion by the raw type, which lets
    // the HLS operations be written once for both depths.
    return RgbToHls8(p, h, l, s);
}

bool ToHls(uint64_t p, float& h, float& l, float& s)
{
    return RgbToHls16(p, h, l, s);
}

bool FromHls(float h, float l, float s, uint32_t& p)
{
    return HlsToRgb8(h, l, s, p);
}

bool FromHls(float h, float l, float s, uint64_t& p)
{
    return HlsToRgb16(h, l, s, p);
}

// 32 bits: the integer model.
struct THsvIntOp {
    typedef THueDoubles TParams;
    typedef TMixA TMix;
    int64_t m_hue;
    int64_t m_saturation;
    int64_t m_value;

    // Converts the parameters to the model's units once: an offset of 12.34 degrees becomes 123
    // tenths, a factor of 1.5 becomes 1500 thousandths. The members are 64-bit so that the
    // products in Apply cannot overflow.
    explicit THsvIntOp(const THueDoubles& p)
        : m_hue(TruncToInt32(p.m_hue * 10)), m_saturation(TruncToInt32(p.m_second * 1000)),
          m_value(TruncToInt32(p.m_third * 1000))
    {
    }
    uint32_t Apply(uint32_t pixel) const
    {
        int32_t h, s, v;
        RgbToHsv(pixel, h, s, v);
        // Hue runs over 0 .. 3599 tenths of a degree: 3500 + 200 = 3700 comes back as 100.
        int64_t hue = h + m_hue;
        if (hue > 3599)
            hue -= 3600;
        else if (hue < 0)
            hue += 3600;
        // A factor of 1500 on a saturation of 800 gives 1200, capped at 1000. The value has its
        // own cap of 255, being an 8-bit level.
        const int64_t sat = std::min<int64_t>(m_saturation * s / 1000, 1000);
        const int64_t val = std::min<int64_t>(m_value * v / 1000, 255);
        HsvToRgb(static_cast<int32_t>(hue), static_cast<int32_t>(sat), static_cast<int32_t>(val), pixel);
        return pixel;
    }
};

// 64 bits: single precision.
struct THsvFloatOp {
    typedef THueDoubles TParams;
    typedef TMixA TMix;
    THueDoubles m_p;

    explicit THsvFloatOp(const THueDoubles& p) : m_p(p) {}
    uint64_t Apply(uint64_t pixel) const
    {
        float h, s, v;
        RgbToHsv16(pixel, h, s, v);
        // The pixel goes in as well as out, so whatever the conversion does not set keeps its old
        // bits.
        HsvToRgb16(ShiftHue(h, m_p.m_hue), ScaleCapped(s, m_p.m_second), ScaleCapped(v, m_p.m_third), pixel);
        return pixel;
    }
};

struct THlsOp {
    typedef THueDoubles TParams;
    typedef TMixA TMix;
    THueDoubles m_p;

    explicit THlsOp(const THueDoubles& p) : m_p(p) {}
    template <class TRaw>
    TRaw Apply(TRaw pixel) const
    {
        float h, l, s;
        ToHls(pixel, h, l, s);
        FromHls(ShiftHue(h, m_p.m_hue), ScaleCapped(l, m_p.m_second), ScaleCapped(s, m_p.m_third), pixel);
        return pixel;
    }
};

struct THls2Op {
    typedef THueDoubles TParams;
    typedef TMixB TMix;
    THueDoubles m_p;
    double m_step;

    // Holding the factor at 0 .. 2 keeps the channel formula in Apply within 0 .. full, as
    // MapChannels requires.
    explicit THls2Op(const THueDoubles& p) : m_p(p), m_step(std::clamp(p.m_second, 0.0, 2.0)) {}
    template <class TRaw>
    TRaw Apply(TRaw pixel) const
    {
        float h, l, s;
        ToHls(pixel, h, l, s);
        // Lightness passes through unchanged here; its factor acts on the finished channels below.
        FromHls(ShiftHue(h, m_p.m_hue), l, ScaleCapped(s, m_p.m_third), pixel);
        const double d = m_step;
        constexpr uint32_t full = TRawDepth<TRaw>::kFull;
        return MapChannels(pixel, pixel, [d](uint32_t c, uint32_t) {
            // For 8-bit channels, d = 0.5 takes 201 to 100 and d = 1.5 takes 101 to 101 + 0.5 x
            // 154 = 178. At d = 1 the channel is unchanged, so the two branches meet there.
            if (d <= 1)
                return static_cast<uint32_t>(d * c);
            return c + static_cast<uint32_t>((d - 1) * (full - c));
        });
    }
};

struct THclOp {
    typedef THueFloats TParams;
    typedef TMixB TMix;
    THueFloats m_p;

    explicit THclOp(const THueFloats& p) : m_p(p) {}
    uint32_t Apply(uint32_t pixel) const
    {
        float h, c, y;
        PixelToHcy32(pixel, h, c, y);
        // Chroma and luma adjustments are fractions, with 0 leaving the component as it is, unlike
        // the scale factors of HSV and HLS, where 1 does so.
        HcyToPixel32(ShiftHue(h, m_p.m_hue), MoveTowardsEnd(c, m_p.m_second), MoveTowardsEnd(y, m_p.m_third), pixel);
        return pixel;
    }
    uint64_t Apply(uint64_t pixel) const
    {
        float h, c, y;
        PixelToHcy64(pixel, h, c, y);
        HcyToPixel64(ShiftHue(h, m_p.m_hue), MoveTowardsEnd(c, m_p.m_second), MoveTowardsEnd(y, m_p.m_third), pixel);
        return pixel;
    }
};

// Parameters: hue offset, lightness percent, saturation percent.
struct THlsPercentOp {
    typedef THueInts TParams;
    typedef TMixB TMix;
    THueInts m_p;

    explicit THlsPercentOp(const THueInts& p) : m_p(p) {}
    template <class TRaw>
    TRaw Apply(TRaw pixel) const
    {
        float h, l, s;
        ToHls(pixel, h, l, s);
        // The percentage becomes the fraction that MoveTowardsEnd expects: -30 becomes -0.3.
        FromHls(ShiftHue(h, m_p.m_hue), l, MoveTowardsEnd(s, m_p.m_third / 100.0f), pixel);
        const int64_t t = m_p.m_second;
        const int64_t full = TRawDepth<TRaw>::kFull;
        return MapChannels(pixel, pixel, [t, full](uint32_t c, uint32_t) {
            int64_t v = c;
            // Division truncates towards 0. For c = 101 in 8 bits, t = -50 gives 101 - 50 = 51 and
            // t = 50 gives 101 + 77 = 178.
            if (t < 0)
                v = c + t * c / 100;
            else if (t > 0)
                v = c + (full - c) * t / 100;
            // Percentages beyond 100 either way leave the range: t = 150 takes 101 to 332, held at
            // 255. The clamp also keeps a negative number from being cast to unsigned.
            return static_cast<uint32_t>(std::clamp<int64_t>(v, 0, full));
        });
    }
};

// ---- the kernels ----

// A colour operation on the pixels of a job: alpha 0 is skipped, and a
// partial selection mixes the result in by the operation's form.
template <class TOp>
struct THueStep {
    typedef typename TOp::TParams TParams;
    TOp m_op;

    explicit THueStep(const TParams& params) : m_op(params) {}
    template <class TPixel>
    void Apply(TPixel& pixel, uint32_t m, int32_t, int32_t) const
    {
        // Tested before any conversion, so an invisible pixel keeps its stored colour bits
        // exactly.
        if (AlphaOf(pixel) == 0)
            return;
        const auto old = RawOf(pixel);
        const auto result = m_op.Apply(old);
        // A full selection stores the result directly, so the operation itself has to leave alpha
        // alone; Mix would restore it from old. m = 0 has no branch here and would go through Mix.
        StoreRaw(pixel, m == 255 ? result : TOp::TMix::Mix(result, old, m));
    }
};

} // namespace

// HSV is the one model here with a separate operation per depth, so the two HSV filters can round
// differently for the same arguments.
void FilterHSV32(const TFilterContext& ctx, CImageTile32& image, double hue, double saturation, double value)
{
    RunFilterTileJobs<THueStep<THsvIntOp>>(ctx, image, {hue, saturation, value});
}

void FilterHSV64(const TFilterContext& ctx, CImageTile64& image, double hue, double saturation, double value)
{
    RunFilterTileJobs<THueStep<THsvFloatOp>>(ctx, image, {hue, saturation, value});
}

void FilterHLS32(const TFilterContext& ctx, CImageTile32& image, double hue, double lightness, double saturation)
{
    RunFilterTileJobs<THueStep<THlsOp>>(ctx, image, {hue, lightness, saturation});
}

// Same operation as the 32-bit filter; the pixel type of the image selects the 16-bit conversions.
void FilterHLS64(const TFilterContext& ctx, CImageTile64& image, double hue, double lightness, double saturation)
{
    RunFilterTileJobs<THueStep<THlsOp>>(ctx, image, {hue, lightness, saturation});
}

void FilterHLS2_32(const TFilterContext& ctx, CImageTile32& image, double hue, double lightness, double saturation)
{
    RunFilterTileJobs<THueStep<THls2Op>>(ctx, image, {hue, lightness, saturation});
}

void FilterHLS2_64(const TFilterContext& ctx, CImageTile64& image, double hue, double lightness, double saturation)
{
    RunFilterTileJobs<THueStep<THls2Op>>(ctx, image, {hue, lightness, saturation});
}

void FilterHCL32(const TFilterContext& ctx, CImageTile32& image, float hue, float chroma, float luma)
{
    RunFilterTileJobs<THueStep<THclOp>>(ctx, image, {hue, chroma, luma});
}

void FilterHCL64(const TFilterContext& ctx, CImageTile64& image, float hue, float chroma, float luma)
{
    RunFilterTileJobs<THueStep<THclOp>>(ctx, image, {hue, chroma, luma});
}

void FilterHLSPercent32(const TFilterContext& ctx, CImageTile32& image, int32_t hue, int32_t lightness,
                        int32_t saturation)
{
    RunFilterTileJobs<THueStep<THlsPercentOp>>(ctx, image, {hue, lightness, saturation});
}

void FilterHLSPercent64(const TFilterContext& ctx, CImageTile64& image, int32_t hue, int32_t lightness,
                        int32_t saturation)
{
    RunFilterTileJobs<THueStep<THlsPercentOp>>(ctx, image, {hue, lightness, saturation});
}

} // namespace vask
