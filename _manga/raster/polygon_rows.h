// Helpers shared by the polygon fill bodies (polygon_span.cpp,
// polygon_coverage.cpp): the active edge band, the crossings of one sampled
// line, and what each target type writes with.
#pragma once

#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"
#include "_manga/pixel/mask_combine.h"
#include "_manga/raster/polygon_raster.h"

#include <cstdint>

namespace vask {

// Crossings one sampled line may hold; one more stops the fill.
const int32_t kMaxCrossings = 255;
// Rows covered by one rebuild of the active edge list.
const int32_t kActiveBandRows = 16;

// One crossing of a sampled line: where, and +1 for a downward edge, -1 for an upward one.
struct TCrossing {
    double m_x;
    int32_t m_dir;
};

// Rebuilds the active list from the band [y, y + 16] on the first row and on
// rows that are multiples of 16.
void RefreshActiveEdges(const TEdgeList& edges, TEdgeList& active, int32_t y, bool firstRow);

// Stores the crossings of the active edges with the line at y (list order);
// false as soon as there are more than kMaxCrossings. out holds
// kMaxCrossings + 1 entries.
bool CollectCrossings(const TEdgeList& active, double y, TCrossing* out, int32_t& count);

// Sorts ascending by x, equal values keeping their order; scratch holds count entries.
void SortCrossings(TCrossing* crossings, int32_t count, TCrossing* scratch);

// trunc(v) as an int; NaN gives 0 and values beyond +-2^30 are held there.
int32_t TruncToInt(double v);

// Makes the coverage fills of the calling thread sample every pixel row
// through the sub-row buffer (true) instead of only the rows whose changes
// at span ends cannot be held (false, the default); the two give the same
// pixels, and tests hold them against each other.
void SetCoverageSubRowBuffer(bool on);

// Targets whose opacities run 0..65535 and whose textures use the 16-bit rule.
template <class TTarget>
struct TWideOpacity {
    static const bool value = false;
};
template <>
struct TWideOpacity<CImageTile16> {
    static const bool value = true;
};
template <>
struct TWideOpacity<CImageTile64> {
    static const bool value = true;
};

// Size, pixel writers and opacity width of each target type.
template <class TTarget>
struct TPolygonTarget {
    typedef typename TTarget::TPixel TPixel;
    static const bool kWide = TWideOpacity<TTarget>::value;
    static const uint32_t kOpacityMask = kWide ? 0xFFFF : 0xFF;

    static int32_t Width(const TTarget& t) { return t.m_width; }
    static int32_t Height(const TTarget& t) { return t.m_height; }
    static void Max(TTarget& t, int32_t x, int32_t y, TPixel c, uint32_t o) { t.MaxPixel(x, y, c, o); }
    // BlendPixel with one opacity over columns x0 .. x1 of row y.
    static void BlendRun(TTarget& t, int32_t x0, int32_t x1, int32_t y, TPixel c, uint32_t o)
    {
        t.BlendPixelRun(x0, x1, y, c, o);
    }
    static void CombineTexture(int32_t& v, uint8_t m, int32_t kind, uint32_t amount)
    {
        if (kWide)
            CombineMaskPixel16(v, m, kind, amount);
        else
            CombineMaskPixel(v, m, kind, amount);
    }
};

// The flat 32-bit image calls its max write MaxAlphaPixel.
template <>
inline void TPolygonTarget<CImage32>::Max(CImage32& t, int32_t x, int32_t y, TPixel32 c, uint32_t o)
{
    t.MaxAlphaPixel(x, y, c, o);
}

// The flat images' run blends equal their pixel blends on every pixel.
template <>
inline void TPolygonTarget<CImage8>::BlendRun(CImage8& t, int32_t x0, int32_t x1, int32_t y, TPixel8 c, uint32_t o)
{
    t.BlendHLine(x0, x1, y, c, o);
}
template <>
inline void TPolygonTarget<CImage32>::BlendRun(CImage32& t, int32_t x0, int32_t x1, int32_t y, TPixel32 c,
                                               uint32_t o)
{
    t.BlendHLine(x0, x1, y, c, o);
}

} // namespace vask
