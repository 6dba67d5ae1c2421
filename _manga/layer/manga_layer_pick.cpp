// The eyedropper's answer from the current layer alone: the colour under a
// document point, or its mean over a square, as a 32-bit colour.
#include "_manga/layer/manga_layer.h"

#include "_manga/pixel/pixel.h"

#include <algorithm>

namespace vask {

namespace {

// The square of positions around (x, y), radius r.
struct TPickSquare {
    // Both corners are inclusive and in bitmap coordinates; nothing clips them to the image.
    int32_t m_x0;
    int32_t m_y0;
    int32_t m_x1;
    int32_t m_y1;
    uint64_t Count() const
    {
        // Radius 0 gives 1 and radius 2 gives 5 * 5 = 25. PickColor never passes a negative radius
        // on, so the count is at least 1 and can be divided by. The factors are widened first, so
        // the product is formed in 64 bits.
        return static_cast<uint64_t>(m_x1 - m_x0 + 1) * static_cast<uint64_t>(m_y1 - m_y0 + 1);
    }
};

// Calls f row by row for each position, including those outside the image, which therefore count
// in the divisor of the means.
template <class TFunc>
void ForEachPosition(const TPickSquare& square, TFunc f)
{
    for (int32_t y = square.m_y0; y <= square.m_y1; ++y)
        for (int32_t x = square.m_x0; x <= square.m_x1; ++x)
            f(x, y);
}

bool AnySet(const CImageTile1& image, const TPickSquare& square)
{
    bool set = false;
    // The walk can't stop early, but once a set pixel is found the || skips the remaining reads.
    ForEachPosition(square, [&](int32_t x, int32_t y) { set = set || image.GetPixel(x, y).m_v != 0; });
    return set;
}

uint32_t MeanGrey(const CImageTile8& image, const TPickSquare& square)
{
    uint64_t sum = 0;
    ForEachPosition(square, [&](int32_t x, int32_t y) { sum += image.GetPixel(x, y).m_v; });
    // The division truncates: a sum of 10 over 9 positions gives 1.
    return static_cast<uint32_t>(sum / square.Count());
}

// Alpha and colour channels (blue, green, red) of the two colour formats.
void Channels(TPixel32 p, uint64_t& a, uint64_t* c)
{
    a = p.m_v >> 24;
    c[0] = p.m_v & 255;
    c[1] = (p.m_v >> 8) & 255;
    c[2] = (p.m_v >> 16) & 255;
}
void Channels(TPixel64 p, uint64_t& a, uint64_t* c)
{
    a = p.m_a;
    c[0] = p.m_b;
    c[1] = p.m_g;
    c[2] = p.m_r;
}
// The unnamed first argument only selects the overload by pixel format, which lets MeanColour
// serve both.
TPixel32 MakeColour(TPixel32, uint64_t a, const uint64_t* c)
{
    // Each channel must be at most 255, or it would spill into its neighbour; means of 8-bit
    // values stay in that range.
    return TPixel32{static_cast<uint32_t>(a << 24 | c[2] << 16 | c[1] << 8 | c[0])};
}
TPixel32 MakeColour(TPixel64, uint64_t a, const uint64_t* c)
{
    TPixel64 p;
    p.m_b = static_cast<uint16_t>(c[0]);
    p.m_g = static_cast<uint16_t>(c[1]);
    p.m_r = static_cast<uint16_t>(c[2]);
    p.m_a = static_cast<uint16_t>(a);
    // The reduction to 8 bits comes last, so the averaging runs at the full 16-bit depth.
    return ToPixel32(p);
}

// The alpha-weighted mean of the square as a 32-bit colour; 0 when every
// alpha is 0. A single position gives its pixel.
template <class TTile>
uint32_t MeanColour(const TTile& image, const TPickSquare& square)
{
    typedef typename TTile::TPixel TPixel;
    if (square.Count() == 1) {
        const TPixel p = image.GetPixel(square.m_x0, square.m_y0);
        uint64_t a = 0;
        uint64_t c[3];
        Channels(p, a, c);
        return MakeColour(p, a, c).m_v;
    }
    uint64_t sumA = 0;
    uint64_t sumC[3] = {0, 0, 0};
    ForEachPosition(square, [&](int32_t x, int32_t y) {
        uint64_t a = 0;
        uint64_t c[3];
        Channels(image.GetPixel(x, y), a, c);
        sumA += a;
        // Weighting keeps transparent pixels from darkening the colour. One opaque pixel with red
        // 200 among 9, the rest with alpha 0, gives 200 * 255 / 255 = 200, and only the alpha
        // drops, to 255 / 9 = 28.
        for (int i = 0; i < 3; ++i)
            sumC[i] += c[i] * a;
    });
    // Also guards the division by sumA below.
    if (sumA == 0)
        return 0;
    uint64_t mean[3];
    for (int i = 0; i < 3; ++i)
        mean[i] = sumC[i] / sumA;
    return MakeColour(TPixel{}, sumA / square.Count(), mean).m_v;
}

} // namespace

// The answer starts as transparent and found, or as opaque white and not found, depending on
// allowTransparent. Kinds without a case below keep that start.
bool CMangaLayer::PickColor(int32_t x, int32_t y, uint32_t& color, int32_t radius, bool allowTransparent) const
{
    const int32_t r = std::max(radius, 0);
    const int32_t lx = x - GetOfsX();
    const int32_t ly = y - GetOfsY();
    const TPickSquare square{lx - r, ly - r, lx + r, ly + r};
    color = allowTransparent ? 0u : 0xFFFFFFFFu;
    bool found = allowTransparent;
    switch (GetKind()) {
    case 1:
        if (AnySet(m_image1, square))
            color = 0xFF000000u;
        found = true;
        break;
    case 2:
        // Layer grey counts ink, so it is inverted: a mean of 55 gives 200, spread over the three
        // channels as 0xC8C8C8. The alpha is the one set at the start.
        color = (color & 0xFF000000u) | (255u - MeanGrey(m_image8, square)) * 0x010101u;
        found = true;
        break;
    case 4:
    case 5: {
        const uint32_t mean = IsKind32() ? MeanColour(m_image32, square) : MeanColour(m_image64, square);
        // A mean of 0 counts as nothing there, so the start colour and flag stand.
        if (mean != 0) {
            color = mean;
            found = true;
        }
        break;
    }
    default:
        break;
    }
    // A partly transparent mean becomes opaque here while its colour stays.
    if (!allowTransparent)
        color |= 0xFF000000u;
    return found;
}

} // namespace vask
