/*
 * Paints linear and circular gradients into tiled images, weighted by an optional selection mask.
 * Each fill first turns the drag into a TGradationSetup, then gives every pixel a position from 0
 * to kMax, which TGradationColours turns into a colour and an opacity. FillGradation hands whole
 * tiles to a parallel loop, while FillGradationSerial and FillGradationMono walk the rectangle row
 * by row and can be stopped between rows. Setup and colours are built once per call and only read
 * while painting. A false result means a drag that is too short or a stopped serial walk; having
 * nothing to paint counts as success.
 */
#include "_manga/edit/gradation_fill.h"

#include "_manga/core/maths.h"
#include "_manga/brush/work_list.h"
#include "_manga/kernel/mono_dither.h"
#include "_manga/image/image_tile.h"
#include "_manga/pixel/blend.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace vask {

namespace {

// Has to equal the tile size of the images, because PaintGradationTile writes this many rows and
// columns through tile-local coordinates.
const int32_t kGradationTile = 128;

// ---- geometry ----

// What every pixel of one call reads.
struct TGradationSetup {
    int shape;
    int spread;
    double x0;
    double y0;
    // The start point truncated.
    int32_t ix0;
    int32_t iy0;
    // The exact value serves the serial circle and the truncated one the integer circle. InitSetup
    // guarantees that both are at least 1, so they can be divisors.
    double lengthSq;
    int64_t lengthSqInt;
    double length;
    // The first row of the mapping in 16.16 fixed point, 64-bit so that wide
    // images do not overflow.
    int64_t m00;
    int64_t m01;
    int64_t m02;
};

bool InitSetup(const TGradationShape& param, TGradationSetup& s)
{
    const double dx = param.x1 - param.x0;
    const double dy = param.y1 - param.y0;
    // RunGradation only refuses identical end points, so drags shorter than a pixel end here: an
    // offset of (0.6, 0.6) gives 0.72 and is refused. Written as a negation, the test refuses NaN
    // as well.
    s.lengthSq = dx * dx + dy * dy;
    // A squared length below 1 would divide by trunc(L^2) = 0 below.
    if (!(s.lengthSq >= 1.0))
        return false;
    s.shape = param.type;
    s.spread = param.spread;
    s.x0 = param.x0;
    s.y0 = param.y0;
    s.ix0 = TruncToInt32(param.x0);
    s.iy0 = TruncToInt32(param.y0);
    s.lengthSqInt = static_cast<int64_t>(s.lengthSq);
    s.length = std::sqrt(s.lengthSq);
    // The first matrix row gives the distance along the drag, 0 at the start and 1 at the end,
    // which becomes 65536 in fixed point. For a drag from (10, 0) to (110, 0), m00 is 655 and m02
    // is -6553; pixel x = 60 then gets 39300 - 6553 = 32747, which is 8-bit position 127.
    const TMatrix2D m = MakeGradationMatrix(param.x0, param.y0, Atan2(dy, dx), 1.0 / s.length);
    s.m00 = static_cast<int64_t>(m.m[0][0] * 65536);
    s.m01 = static_cast<int64_t>(m.m[0][1] * 65536);
    s.m02 = static_cast<int64_t>(m.m[0][2] * 65536);
    return true;
}

// The position 0..kMax of a step u on the gradient (u = kMax + 1 per length).
template <int32_t kMax>
int32_t SpreadPosition(int64_t u, int spread)
{
    // kMax doubles as a bit mask, so kMax + 1 must be a power of two. With kMax 255, step 300
    // becomes 44, and step -1 becomes 255, which continues the pattern seamlessly before the
    // start.
    if (spread == GRADIENT_REPEAT)
        return static_cast<int32_t>(u & kMax);
    if (spread == GRADIENT_REFLECT) {
        // Odd periods run backwards: step 300 has bit 256 set and gives 255 - 44 = 211. The
        // absolute value mirrors the pattern at the start, so -300 gives 211 too.
        const int64_t w = std::llabs(u);
        const int32_t g = static_cast<int32_t>(w & kMax);
        return (w & (int64_t(kMax) + 1)) != 0 ? kMax - g : g;
    }
    // Any other spread value holds the end colours beyond both ends of the drag.
    return u < 0 ? 0 : u >= kMax ? kMax : static_cast<int32_t>(u);
}

// Linear: the 16.16 value v of the pixel; 8-bit positions take v >> 8.
template <int32_t kMax>
int32_t LinearPosition(int64_t v, int spread)
{
    // The 16.16 value already has 65536 steps per length, which fits 16-bit positions as it is;
    // dropping 8 bits leaves 256 steps. The shift keeps negative values negative, so pixels before
    // the start still clamp to 0.
    return SpreadPosition<kMax>(kMax == 255 ? v >> 8 : v, spread);
}

// Circular rings with repeat or reflect: the distance scaled to kMax per length.
template <int32_t kMax, class TReal>
int32_t RingPosition(TReal d2, const TGradationSetup& s)
{
    // With length 100 and kMax 255, distance 150 gives step 382, which repeat turns into 126 and
    // reflect into 129.
    const int64_t w = d2 == 0 ? 0 : static_cast<int64_t>(std::sqrt(d2) * kMax / s.length);
    return SpreadPosition<kMax>(w, s.spread);
}

// Circular on whole-pixel offsets from the truncated start point (the
// parallel form): no square root without spread.
template <int32_t kMax>
int32_t CircularPositionInt(int32_t x, int32_t y, const TGradationSetup& s)
{
    const int64_t dx = int64_t(x) - s.ix0;
    const int64_t dy = int64_t(y) - s.iy0;
    const int64_t d2 = dx * dx + dy * dy;
    if (s.spread == GRADIENT_REPEAT || s.spread == GRADIENT_REFLECT)
        return RingPosition<kMax>(static_cast<double>(d2), s);
    // Without spread the position follows the squared distance, so the colours change slowly near
    // the centre: at half the radius, 50 of 100, it is 2500 * 255 / 10000 = 63, where the ring
    // formula would give 127. The product stays small enough for 64 bits because d2 is below the
    // squared length here.
    return d2 >= s.lengthSqInt ? kMax : static_cast<int32_t>(d2 * kMax / s.lengthSqInt);
}

// Circular from the exact start point in extended precision (serial forms).
template <int32_t kMax>
int32_t CircularPositionExact(int32_t x, int32_t y, const TGradationSetup& s)
{
    // The fraction of the start point is kept here, so for a fractional start this can differ from
    // the position that CircularPositionInt finds for the same pixel.
    const long double dx = x - static_cast<long double>(s.x0);
    const long double dy = y - static_cast<long double>(s.y0);
    const long double d2 = dx * dx + dy * dy;
    if (s.spread == GRADIENT_REPEAT || s.spread == GRADIENT_REFLECT)
        return RingPosition<kMax>(d2, s);
    return d2 >= s.lengthSq ? kMax : static_cast<int32_t>(d2 * kMax / s.lengthSq);
}

// ---- colours and opacities ----

// x / 255 rounded the way the gradation scales its opacities.
uint32_t ScaleGradationOpacity(uint32_t x)
{
    // Divides by 255 with shifts alone: 254 gives 0, 255 gives 1 and 255 * 255 gives 255. The
    // largest input, 65535 * 255, leaves room for the added terms in 32 bits.
    return (x + ((x + 1) >> 8) + 1) >> 8;
}

// Left undefined on purpose of type checking: a pixel type without a specialisation below does not
// compile.
template <class TPixel>
struct TGradationDepth;

template <>
struct TGradationDepth<TPixel8> {
    static constexpr int32_t kMax = 255;
    static TPixel8 Mix(TPixel8 a, TPixel8 b, int32_t g)
    {
        // The added 1 and the folded high byte replace a division by 255 and keep both ends exact.
        // Mixing 100 and 200 at g = 128 gives m = 38301, then (38301 + 149) >> 8 = 150.
        const uint32_t m = uint32_t(b.m_v) * g + uint32_t(a.m_v) * (255 - g) + 1;
        return TPixel8{static_cast<uint8_t>((m + (m >> 8)) >> 8)};
    }
};

template <>
struct TGradationDepth<TPixel16> {
    static constexpr int32_t kMax = 65535;
    static TPixel16 Mix(TPixel16 a, TPixel16 b, int32_t g)
    {
        // The shift below divides by 65536 while the weights add up to 65535, so the ends would
        // come out one too low for bright values: 65535 would turn into 65534. Returning them
        // directly keeps the pure colours. The weighted sum is at most 65535 * 65535, which still
        // fits 32 unsigned bits.
        if (g == 0)
            return a;
        if (g == 65535)
            return b;
        const uint32_t m = uint32_t(65535 - g) * a.m_v + uint32_t(g) * b.m_v;
        return TPixel16{static_cast<uint16_t>(m >> 16)};
    }
};

template <>
struct TGradationDepth<TPixel32> {
    static constexpr int32_t kMax = 255;
    static TPixel32 Mix(TPixel32 a, TPixel32 b, int32_t g)
    {
        uint32_t c = a.m_v;
        BlendNormalProtect32(c, b.m_v, static_cast<uint32_t>(g));
        return TPixel32{c};
    }
};

template <>
struct TGradationDepth<TPixel64> {
    static constexpr int32_t kMax = 65535;
    static TPixel64 Mix(TPixel64 a, TPixel64 b, int32_t g)
    {
        uint64_t c = Pack(a);
        BlendNormalProtect64(c, Pack(b), static_cast<uint32_t>(g));
        return TPixel64{static_cast<uint16_t>(c), static_cast<uint16_t>(c >> 16), static_cast<uint16_t>(c >> 32),
                        static_cast<uint16_t>(c >> 48)};
    }
    // Puts m_b in the lowest 16 bits and m_a in the highest. Mix takes the words apart in the same
    // order, so the two have to change together.
    static uint64_t Pack(TPixel64 p)
    {
        return uint64_t(p.m_b) | uint64_t(p.m_g) << 16 | uint64_t(p.m_r) << 32 | uint64_t(p.m_a) << 48;
    }
};

// The colours of one call: the mode, colour A and, for two colours, the
// mix of A and B at every position (looked up instead of mixed per pixel).
template <class TPixel>
struct TGradationColours {
    typedef TGradationDepth<TPixel> D;

    int mode;
    TPixel a;
    std::vector<TPixel> mix;

    TGradationColours(int mode_, TPixel a_, TPixel b) : mode(mode_), a(a_)
    {
        // The fading modes use colour A alone and leave the table empty, so Shade may index it
        // only in two-colour mode. The table has 256 entries for 8-bit positions and 65536 for
        // 16-bit ones.
        if (mode != GRADATION_TWO_COLOURS)
            return;
        mix.resize(size_t(D::kMax) + 1);
        for (int32_t g = 0; g <= D::kMax; ++g)
            mix[size_t(g)] = D::Mix(a, b, g);
    }

    // The colour and opacity of a pixel at position g and selection coverage
    // (1..255); false to leave the pixel.
    bool Shade(int32_t g, uint32_t coverage, TPixel& colour, uint32_t& opacity) const
    {
        switch (mode) {
        case GRADATION_TWO_COLOURS:
            colour = mix[size_t(g)];
            // Opacity uses the scale of the pixel depth, so coverage 0..255 is stretched for
            // 16-bit channels and taken as it is for 8-bit ones.
            opacity = D::kMax == 255 ? coverage : ScaleGradationOpacity(coverage * 65535);
            return true;
        case GRADATION_FADE_OUT:
        case GRADATION_FADE_IN:
            colour = a;
            // Fade and selection multiply. Fading out at g = 64 under coverage 128 gives 191 * 128
            // = 24448, which scales to opacity 95. A result of 0 tells the caller to skip the
            // write.
            opacity = ScaleGradationOpacity(uint32_t(mode == GRADATION_FADE_OUT ? D::kMax - g : g) * coverage);
            return opacity != 0;
        default:
            return false;
        }
    }
};

// The selection value at image pixel (x, y): 255 without a mask.
uint32_t GradationCoverage(const CImageTile8* mask, int32_t x, int32_t y, int32_t maskX, int32_t maskY)
{
    return mask != nullptr ? mask->GetPixel(x + maskX, y + maskY).m_v : 255;
}

// The protecting and the plain pixel write of a flat tile or a tiled image.
template <class TImage, class TPixel>
void WriteShade(TImage& image, bool protect, int32_t x, int32_t y, TPixel colour, uint32_t opacity)
{
    if (protect)
        image.BlendPixelOpaque(x, y, colour, opacity);
    else
        image.BlendPixel(x, y, colour, opacity);
}

// 16-bit values blend one way whatever the flag.
template <class TImage>
void WriteShade(TImage& image, bool, int32_t x, int32_t y, TPixel16 colour, uint32_t opacity)
{
    // Overload resolution prefers this form for TPixel16. For such images protectAlpha therefore
    // acts only through GetWorkRect, which limits the area.
    image.BlendPixel(x, y, colour, opacity);
}

// ---- parallel form ----

template <class TTile>
struct TGradationItem {
    // m_x and m_y are the image coordinates of the tile's top left pixel. The setup and colours
    // pointers refer to locals of FillGradation, so an item must not outlive that call.
    int32_t m_x;
    int32_t m_y;
    typename TTile::TImageType* m_tile;
    const TGradationSetup* m_setup;
    const TGradationColours<typename TTile::TPixel>* m_colours;
    bool m_protect;
    const CImageTile8* m_mask;
    int32_t m_maskX;
    int32_t m_maskY;
};

// Paints the full tile, since the rectangle has only selected which tiles get an item; the mask is
// what limits single pixels. Positions and mask lookups use image coordinates, writes use
// tile-local ones.
template <class TTile>
void PaintGradationTile(TGradationItem<TTile>& item)
{
    typedef typename TTile::TPixel TPixel;
    constexpr int32_t kMax = TGradationDepth<TPixel>::kMax;
    const TGradationSetup& s = *item.m_setup;
    for (int32_t i = 0; i < kGradationTile; ++i) {
        const int32_t y = item.m_y + i;
        const int64_t rowValue = int64_t(y) * s.m01 + s.m02;
        for (int32_t j = 0; j < kGradationTile; ++j) {
            const int32_t x = item.m_x + j;
            const uint32_t coverage = GradationCoverage(item.m_mask, x, y, item.m_maskX, item.m_maskY);
            if (coverage == 0)
                continue;
            const int32_t g = s.shape == GRADIENT_LINEAR ? LinearPosition<kMax>(int64_t(x) * s.m00 + rowValue, s.spread)
                                                         : CircularPositionInt<kMax>(x, y, s);
            TPixel colour;
            uint32_t opacity = 0;
            if (item.m_colours->Shade(g, coverage, colour, opacity))
                WriteShade(*item.m_tile, item.m_protect, j, i, colour, opacity);
        }
    }
}

// The work rectangle, cut to the tile bounds with protectAlpha; false when
// nothing is left.
template <class TTile>
bool GetWorkRect(const TTile& target, const TRect& rect, const TGradationShape& param, TRect& work)
{
    // Outside the tile bounds there is no tile whose alpha could be protected, so a protected fill
    // leaves that area out.
    work = param.protectAlpha ? GetIntersectRect(rect, target.GetTileBounds()) : rect;
    return work.w > 0 && work.h > 0;
}

bool IsPaintedShape(int shape)
{
    return shape == GRADIENT_LINEAR || shape == GRADIENT_CIRCULAR;
}

// ---- serial forms ----

// Runs paint(x, y, g) over every pixel of the rectangle row by row with the
// 8 or 16-bit position g, reporting each row; false when the callback stops.
template <int32_t kMax, class TPaint>
bool ForEachPosition(const TRect& rect, const TGradationSetup& s, TProgressFunc progress, TPaint paint)
{
    for (int32_t y = rect.y; y < rect.y + rect.h; ++y) {
        // Adding m00 per pixel in integers accumulates no rounding error and gives the same value
        // as the product in PaintGradationTile, so linear positions agree between the serial and
        // parallel forms.
        int64_t v = int64_t(rect.x) * s.m00 + int64_t(y) * s.m01 + s.m02;
        for (int32_t x = rect.x; x < rect.x + rect.w; ++x, v += s.m00)
            paint(x, y,
                  s.shape == GRADIENT_LINEAR ? LinearPosition<kMax>(v, s.spread) : CircularPositionExact<kMax>(x, y, s));
        // A stop leaves the rows painted so far in the target; the callers in the gradation tool
        // restore their working copy when they get false.
        if (!SetProgressCount(progress, y - rect.y, rect.h))
            return false;
    }
    return true;
}

// The serial fill's pixel loop over the work rectangle.
template <class TTile>
bool PaintGradationSerial(TTile& target, const CImageTile8* mask, const TRect& work, int32_t maskX, int32_t maskY,
                          const TGradationSetup& setup, bool protect,
                          const TGradationColours<typename TTile::TPixel>& colours, TProgressFunc progress)
{
    typedef typename TTile::TPixel TPixel;
    return ForEachPosition<TGradationDepth<TPixel>::kMax>(work, setup, progress, [&](int32_t x, int32_t y, int32_t g) {
        const uint32_t coverage = GradationCoverage(mask, x, y, maskX, maskY);
        TPixel colour;
        uint32_t opacity = 0;
        if (coverage != 0 && colours.Shade(g, coverage, colour, opacity))
            WriteShade(target, protect, x, y, colour, opacity);
    });
}

} // namespace

// The start point has to reach the origin before the rotation and the scale, otherwise it would
// not map to position 0. The angle is negated to turn the drag onto the x axis.
TMatrix2D MakeGradationMatrix(double x0, double y0, double angle, double invLength)
{
    TMatrix2D translate;
    translate.SetTranslate(-x0, -y0);
    TMatrix2D mapping;
    mapping.SetRotate(-angle);
    mapping.Multiply(translate);
    TMatrix2D scale;
    scale.SetScale(invLength, invLength);
    scale.Multiply(mapping);
    return scale;
}

template <class TTile>
bool FillGradation(TTile& target, const CImageTile8* mask, const TRect& rect, int32_t maskX, int32_t maskY,
                   const TGradationShape& param, typename TTile::TPixel colourA, typename TTile::TPixel colourB,
                   int mode, TProgressFunc progress)
{
    TGradationSetup setup;
    if (!InitSetup(param, setup))
        return false;
    TRect cells;
    if (!GetWorkRect(target, rect, param, cells) || !IsPaintedShape(setup.shape))
        return true;
    cells.ToCells(kGradationTile);
    const TGradationColours<typename TTile::TPixel> colours(mode, colourA, colourB);
    std::vector<TGradationItem<TTile>> items;
    // The rectangle can start at negative coordinates or reach past the image, because the caller
    // shifts it by the layer offset, so the cells are clamped to the tile grid.
    for (int32_t row = std::max(cells.y, 0); row < std::min(cells.y + cells.h, target.m_tilesY); ++row) {
        for (int32_t col = std::max(cells.x, 0); col < std::min(cells.x + cells.w, target.m_tilesX); ++col) {
            // Tiles are fetched for writing here, before the parallel loop starts, so the workers
            // only write pixels, each item in a different tile.
            if (typename TTile::TImageType* tile = target.GetTileForWrite(col, row))
                items.push_back(TGradationItem<TTile>{col * kGradationTile, row * kGradationTile, tile, &setup, &colours,
                                                      param.protectAlpha, mask, maskX, maskY});
        }
    }
    ParallelForItems<TGradationItem<TTile>, PaintGradationTile<TTile>>(items, 0, progress);
    return true;
}

template <class TTile>
bool FillGradationSerial(TTile& target, const CImageTile8* mask, const TRect& rect, int32_t maskX, int32_t maskY,
                         const TGradationShape& param, typename TTile::TPixel colourA,
                         typename TTile::TPixel colourB, int mode, TProgressFunc progress)
{
    TGradationSetup setup;
    if (!InitSetup(param, setup))
        return false;
    TRect work;
    if (!GetWorkRect(target, rect, param, work) || !IsPaintedShape(setup.shape))
        return true;
    const TGradationColours<typename TTile::TPixel> colours(mode, colourA, colourB);
    return PaintGradationSerial(target, mask, work, maskX, maskY, setup, param.protectAlpha, colours, progress);
}

// Has no partial opacity to work with, so it turns ink densities from 0 to 255 into bits through
// the dither pattern. The rectangle is used as given, without the cut that GetWorkRect makes for
// the other fills.
bool FillGradationMono(CImageTile1& target, const CImageTile8* mask, const TRect& rect, int32_t maskX,
                       int32_t maskY, const TGradationShape& param, int32_t densityA, int32_t densityB, int mode,
                       const CMonoDither& dither, TProgressFunc progress)
{
    TGradationSetup setup;
    if (!InitSetup(param, setup))
        return false;
    if (!IsPaintedShape(setup.shape))
        return true;
    return ForEachPosition<255>(rect, setup, progress, [&](int32_t x, int32_t y, int32_t g) {
        // A bit cannot be half selected, so pixels with less than half coverage are left alone.
        if (GradationCoverage(mask, x, y, maskX, maskY) < 128)
            return;
        // Two colours replace the bit, while both fades only add ink: their dither result is
        // combined with the current bit, so a set pixel stays set. From density 255 to 0, position
        // 51 tests 255 - 51 = 204; fading out from 255 at the same position also tests 204.
        const int32_t current = target.GetPixel(x, y).m_v;
        int32_t bit = current;
        if (mode == GRADATION_TWO_COLOURS)
            bit = dither.Test(x, y, densityA + (densityB - densityA) * g / 255);
        else if (mode == GRADATION_FADE_OUT)
            bit = current | dither.Test(x, y, (255 - g) * densityA / 255);
        else if (mode == GRADATION_FADE_IN)
            bit = current | dither.Test(x, y, g * densityA / 255);
        else
            return;
        target.SetPixel(x, y, TPixel1{static_cast<uint8_t>(bit != 0 ? 1 : 0)});
    });
}

#define VASK_GRADATION_FILL(TTILE)                                                                                  \
    template bool FillGradation<TTILE>(TTILE&, const CImageTile8*, const TRect&, int32_t, int32_t,                  \
                                       const TGradationShape&, TTILE::TPixel, TTILE::TPixel, int, TProgressFunc);   \
    template bool FillGradationSerial<TTILE>(TTILE&, const CImageTile8*, const TRect&, int32_t, int32_t,            \
                                             const TGradationShape&, TTILE::TPixel, TTILE::TPixel, int,             \
                                             TProgressFunc);
// The templates are defined in this source file, so other sources can link only against the types
// instantiated here. A further tile type needs a line here and a TGradationDepth specialisation
// for its pixel; 1-bit images go through FillGradationMono instead.
VASK_GRADATION_FILL(CImageTile8)
VASK_GRADATION_FILL(CImageTile16)
VASK_GRADATION_FILL(CImageTile32)
VASK_GRADATION_FILL(CImageTile64)
#undef VASK_GRADATION_FILL

} // namespace vask
