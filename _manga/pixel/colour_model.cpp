/*
 * Converts colours between RGB and the HCY, HSV and Oklab models. Going to HCY, a packed pixel is
 * split into floats from 0 to 1 and reduced to hue, chroma and luma. On the way back the hue picks
 * a sector, the sector picks the channel order, the chroma is fitted to the gamut at unchanged
 * luma, and the channels are truncated, clamped and packed. HSV works in integers throughout, and
 * nothing is kept between calls apart from constant tables.
 */
#include "_manga/pixel/colour_model.h"

#include <algorithm>
#include <cmath>

namespace vask {

namespace {

// Truncates toward zero exactly, without the slow rounding-mode switch of a direct
// extended-to-integer conversion: the double nearest to x is stepped towards zero
// when it lies beyond x, which keeps it inside the same integer interval.
int32_t TruncExtended(long double x)
{
    if (!(x > -2147483648.0L && x < 2147483648.0L))
        return 0; // NaN or out of range: no defined integer
    double d = static_cast<double>(x);
    // An x a hair below 255 can become exactly 255.0 as a double; the step down makes the result
    // 254, as truncating x itself would.
    if (x >= 0 ? static_cast<long double>(d) > x : static_cast<long double>(d) < x)
        d = std::nextafter(d, 0.0);
    return static_cast<int32_t>(d);
}

int32_t TruncScaled(long double v, int32_t scale)
{
    return TruncExtended(v * scale);
}

// Clamping comes before the cast, so a negative channel becomes 0 and an oversized one cannot
// spill into its neighbour's bits.
uint32_t ClampChannel(int32_t v, int32_t max)
{
    return static_cast<uint32_t>(std::clamp(v, 0, max));
}

// Largest, middle and smallest channel of a colour of chroma c and luma y whose
// middle channel sits at m (0..1) between the other two.
struct TChannelOrder {
    long double largest;
    long double middle;
    long double smallest;
};

// Above the gamut: the chroma cut back until the largest channel reaches 1.
TChannelOrder FitAbove(long double y, long double m, long double wMax, long double wMid)
{
    // Solves lo + c = 1 with lo = y - w * c, which gives c = (1 - y) / (1 - w). With y = 0.9, w =
    // 0.3 and m = 0, the chroma is about 0.143, lo is 0.857 and the largest is 1.
    const long double reduced = (1 - y) / (1 - wMax - wMid * m);
    const long double lo2 = y - (wMax * reduced + wMid * m * reduced);
    return {reduced + lo2, m * reduced + lo2, lo2};
}

TChannelOrder FitChroma(long double c, long double y, long double m, long double wMax, long double wMid)
{
    const long double w = wMax + wMid * m;
    const long double lo = y - (wMax * c + wMid * m * c);
    if (lo < 0) {
        // This equals y / w, the chroma at which the smallest channel is exactly 0. With w = 0.5,
        // c = 0.8 and y = 0.2, lo is -0.2 and the chroma drops to 0.4. It is below c, so for c up
        // to 1 the largest channel cannot pass 1 here.
        const long double reduced = c + lo / w;
        return {reduced, m * reduced, 0};
    }
    if (lo + c > 1)
        return FitAbove(y, m, wMax, wMid);
    return {lo + c, m * c + lo, lo};
}

} // namespace

void RgbToHcy(float r, float g, float b, float& h, float& c, float& y)
{
    // White and black return early so that luma is exactly 1 or 0, whatever the weighted sum would
    // round to.
    if (r == 1 && g == 1 && b == 1) {
        h = kHueGrey;
        c = 0;
        y = 1;
        return;
    }
    if (r == 0 && g == 0 && b == 0) {
        h = kHueGrey;
        c = 0;
        y = 0;
        return;
    }
    // Products of two floats are exact in extended precision; only the sums round.
    y = static_cast<float>(static_cast<long double>(kLumaG) * g + static_cast<long double>(kLumaR) * r +
                           static_cast<long double>(kLumaB) * b);
    const float max = std::max({r, g, b});
    const float min = std::min({r, g, b});
    // Greys must leave before the hue is computed, which divides by the chroma.
    if (max == min) {
        h = kHueGrey;
        c = 0;
        return;
    }
    c = max - min;
    long double hue;
    if (r == max)
        hue = (static_cast<long double>(g) - b) * 60 / c;
    else if (g == max)
        hue = (static_cast<long double>(b) - r) * 60 / c + 120;
    else
        hue = (static_cast<long double>(r) - g) * 60 / c + 240;
    // Only the red case can go negative: r = 1, g = 0, b = 0.5 gives -30, stored as 330.
    if (hue < 0)
        hue += 360;
    h = static_cast<float>(hue);
}

void PixelToHcy32(uint32_t pixel, float& h, float& c, float& y)
{
    RgbToHcy(((pixel >> 16) & 0xFF) / 255.0f, ((pixel >> 8) & 0xFF) / 255.0f, (pixel & 0xFF) / 255.0f, h, c, y);
}

void PixelToHcy64(uint64_t pixel, float& h, float& c, float& y)
{
    RgbToHcy(((pixel >> 32) & 0xFFFF) / 65535.0f, ((pixel >> 16) & 0xFFFF) / 65535.0f, (pixel & 0xFFFF) / 65535.0f,
             h, c, y);
}

namespace {

// Channel indices 0 = R, 1 = G, 2 = B, ordered largest, middle, smallest, per sector.
const int kSectorOrder[6][3] = {{0, 1, 2}, {1, 0, 2}, {1, 2, 0}, {2, 1, 0}, {2, 0, 1}, {0, 2, 1}};
// Indexed by the channel numbers held in kSectorOrder, so order[0] finds the largest channel's
// weight.
const float kLumaWeight[3] = {kLumaR, kLumaG, kLumaB};

// Where the middle channel sits (0..1) between the other two in sector
// trunc(x) of x = h / 60.
long double SectorMiddle(long double x, int32_t sector)
{
    // 1 - |f| is f + 1 below 0 and 1 - f above, rounded alike, without a branch.
    const long double f = x - 2 * (sector / 2) - 1;
    // The middle channel rises through even sectors and falls through odd ones: hue 135 has x =
    // 2.25, f = -0.75 and hue 105 has x = 1.75, f = 0.75, and both give 0.25.
    return 1 - std::fabs(f);
}

// The sector of hue h (trunc(h / 60), 0..5) and its middle channel's place;
// false for a hue outside the sectors (NaN included).
bool HueSector(float h, int32_t& sector, long double& middle)
{
    const long double x = static_cast<long double>(h) / 60;
    // x = 6 is refused because it would index past the six sector rows.
    if (!(x > -1 && x < 6))
        return false;
    sector = TruncExtended(x);
    middle = SectorMiddle(x, sector);
    return true;
}

} // namespace

void HcyToRgb(float h, float c, float y, int32_t scale, int32_t& r, int32_t& g, int32_t& b)
{
    if (c == 0 || h == kHueGrey) {
        r = g = b = TruncScaled(y, scale);
        return;
    }
    int32_t sector;
    long double middle;
    if (!HueSector(h, sector, middle)) {
        r = g = b = 0;
        return;
    }
    const int* order = kSectorOrder[sector];
    const TChannelOrder fit = FitChroma(c, y, middle, kLumaWeight[order[0]], kLumaWeight[order[1]]);
    int32_t rgb[3];
    rgb[order[0]] = TruncScaled(fit.largest, scale);
    rgb[order[1]] = TruncScaled(fit.middle, scale);
    rgb[order[2]] = TruncScaled(fit.smallest, scale);
    r = rgb[0];
    g = rgb[1];
    b = rgb[2];
}

// Tells whether the largest channel, 1 in theory, rounds to at least 1 or just below it, which
// truncation turns into full scale or one less. Each sector must be 0..5 and match its hue, as
// nothing is checked here.
void HcyLargestReachesOne(const float* h, const int32_t* sector, const float* y, int32_t count, bool* reaches)
{
    for (int32_t i = 0; i < count; ++i) {
        const int* order = kSectorOrder[sector[i]];
        const long double middle = SectorMiddle(static_cast<long double>(h[i]) / 60, sector[i]);
        reaches[i] = FitAbove(y[i], middle, kLumaWeight[order[0]], kLumaWeight[order[1]]).largest >= 1;
    }
}

void HcyToPixel32(float h, float c, float y, uint32_t& pixel)
{
    int32_t r, g, b;
    HcyToRgb(h, c, y, 255, r, g, b);
    pixel = (pixel & 0xFF000000u) | ClampChannel(r, 255) << 16 | ClampChannel(g, 255) << 8 | ClampChannel(b, 255);
}

void HcyToPixel64(float h, float c, float y, uint64_t& pixel)
{
    int32_t r, g, b;
    HcyToRgb(h, c, y, 65535, r, g, b);
    // Red is widened before its shift, since a 32-bit value cannot be shifted by 32.
    pixel = (pixel & 0xFFFF000000000000ull) | uint64_t(ClampChannel(r, 65535)) << 32 |
            uint64_t(ClampChannel(g, 65535)) << 16 | ClampChannel(b, 65535);
}

bool RgbToHsv(uint32_t rgb, int32_t& h, int32_t& s, int32_t& v)
{
    const int32_t r = (rgb >> 16) & 0xFF;
    const int32_t g = (rgb >> 8) & 0xFF;
    const int32_t b = rgb & 0xFF;
    v = std::max({r, g, b});
    h = 0;
    s = 0;
    if (v == 0)
        return true;
    const int32_t chroma = v - std::min({r, g, b});
    s = chroma * 1000 / v;
    // Any nonzero chroma gives s of at least 3, so this catches exactly the greys and keeps the
    // divisions below from dividing by zero.
    if (s == 0)
        return true;
    int32_t hue;
    if (r == v)
        hue = (g - b) * 100 / chroma;
    else if (g == v)
        hue = (b - r) * 100 / chroma + 200;
    else
        hue = (r - g) * 100 / chroma + 400;
    // Hue counts 600 to a sector in steps of 6: r = 255, g = 128, b = 0 gives 50, hence 300.
    h = hue * 6;
    if (h < 0)
        h += 3600;
    return true;
}

void HsvToRgbInt(int32_t h, int32_t s, int32_t v, int32_t& r, int32_t& g, int32_t& b)
{
    if (s == 0) {
        r = g = b = v;
        return;
    }
    const int32_t p = (1000 - s) * v / 1000;
    // 3600 is the same hue as 0, but would give sector 6 below and come out black.
    if (h == 3600) {
        r = v;
        g = b = p;
        return;
    }
    const int32_t i = h / 600;
    // Position within the sector, 0 to 990 in tens. With h = 300, s = 1000 and v = 255, f is 500,
    // t is 127 and the result is 255, 127, 0.
    const int32_t f = (h / 6 - 100 * i) * 10;
    const int32_t q = (1000 - s * f / 1000) * v / 1000;
    const int32_t t = (1000 - s * (1000 - f) / 1000) * v / 1000;
    switch (i) {
    case 0: r = v; g = t; b = p; break;
    case 1: r = q; g = v; b = p; break;
    case 2: r = p; g = v; b = t; break;
    case 3: r = p; g = q; b = v; break;
    case 4: r = t; g = p; b = v; break;
    case 5: r = v; g = p; b = q; break;
    default: r = g = b = 0; break;
    }
}

bool HsvToRgb(int32_t h, int32_t s, int32_t v, uint32_t& pixel)
{
    int32_t r, g, b;
    HsvToRgbInt(h, s, v, r, g, b);
    pixel = (pixel & 0xFF000000u) | ClampChannel(r, 255) << 16 | ClampChannel(g, 255) << 8 | ClampChannel(b, 255);
    return true;
}

float HlsValue(float lo, float hi, float hue)
{
    // Wraps by one turn only, so hue has to lie within -360..720.
    if (hue > 360)
        hue -= 360;
    else if (hue < 0)
        hue += 360;
    if (hue < 60)
        return lo + (hi - lo) * hue / 60;
    if (hue < 180)
        return hi;
    if (hue < 240)
        return lo + (hi - lo) * (240 - hue) / 60;
    return lo;
}

TOklab LinearRgbToOklab(float r, float g, float b)
{
    const float l = 0.4122214708f * r + 0.5363325363f * g + 0.0514459929f * b;
    const float m = 0.2119034982f * r + 0.6806995451f * g + 0.1073969566f * b;
    const float s = 0.0883024619f * r + 0.2817188376f * g + 0.6299787005f * b;
    const float third = 1.0f / 3.0f;
    // powf gives NaN for a negative base; channels from 0 up are fine, as all the weights above
    // are positive.
    const float l3 = powf(l, third);
    const float m3 = powf(m, third);
    const float s3 = powf(s, third);
    return {0.2104542553f * l3 + 0.7936177850f * m3 - 0.0040720468f * s3,
            1.9779984951f * l3 - 2.4285922050f * m3 + 0.4505937099f * s3,
            0.0259040371f * l3 + 0.7827717662f * m3 - 0.8086757660f * s3};
}

TLinearRgb OklabToLinearRgb(float L, float a, float b)
{
    const float l3 = L + 0.3963377774f * a + 0.2158037573f * b;
    const float m3 = L - 0.1055613458f * a - 0.0638541728f * b;
    const float s3 = L - 0.0894841775f * a - 1.2914855480f * b;
    // Cubing undoes the cube roots of LinearRgbToOklab. The result is not clamped, so colours
    // outside the gamut give channels below 0 or above 1.
    const float l = l3 * l3 * l3;
    const float m = m3 * m3 * m3;
    const float s = s3 * s3 * s3;
    return {4.0767416621f * l - 3.3077115913f * m + 0.2309699292f * s,
            -1.2684380046f * l + 2.6097574011f * m - 0.3413193965f * s,
            -0.0041960863f * l - 0.7034186147f * m + 1.7076147010f * s};
}

} // namespace vask
