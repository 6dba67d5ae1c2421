// Helpers shared by the polygon fill bodies (polygon_span.cpp,
// polygon_coverage.cpp): the active edge band, the crossings of one sampled
// line, and what each target type writes with.
#pragma once

#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"
#include "_manga/pixel/mask_combine.h"
#include "_manga/raster/polygon_raster.h"

#include <cstdint>
#include <vector>

namespace vask {

// Crossings one sampled line may hold; one more stops the fill.
const int32_t kMaxCrossings = 255;
// Rows covered by one rebuild of the active edge list.
const int32_t kActiveBandRows = 16;

// One crossing of a sampled line: where, +1 for a downward edge, -1 for an
// upward one, and the edge's index in the active list.
struct TCrossing {
    double m_x;
    int32_t m_dir;
    uint32_t m_edge;
};

// Rebuilds the active list from the band [y, y + 16] on the first row and on
// rows that are multiples of 16; true when it did. The edges take their
// slopes from edges where it has them.
bool RefreshActiveEdges(const TEdgeList& edges, TEdgeList& active, int32_t y, bool firstRow);

// Stores the crossings of the active edges with the line at y (list order);
// false as soon as there are more than kMaxCrossings. out holds
// kMaxCrossings + 1 entries.
bool CollectCrossings(const TEdgeList& active, double y, TCrossing* out, int32_t& count);

// Sorts ascending by x, equal values keeping their order; scratch holds count entries.
void SortCrossings(TCrossing* crossings, int32_t count, TCrossing* scratch);

// Collects and sorts the crossings of successive sampled lines of one active
// list, each line visiting the edges in the order the previous line's
// crossings ended in: nearby lines cross their edges in almost the same
// order, so the crossings come out nearly sorted and an insertion sort has
// little to move. Equal values may end in another order than SortCrossings
// gives them, which changes no span (spans between equal crossings are
// empty, and windings past them are the same sums); a line with a crossing
// that is not a number is put back in list order and goes through
// SortCrossings, as the reference form sorts it.
class CCrossingOrder {
public:
    // What a line needs of one active edge, kept beside the others in the
    // order of the last sorted line.
    struct TOrderedEdge {
        double m_yLow;
        double m_yHigh;
        double m_topX;
        double m_topY;
        double m_inverseSlope;
        int32_t m_dir;
        uint32_t m_edge;
        // The edge's first point, which no other edge of a fill starts at.
        const TPointD* m_first;
    };

    // Starts over for the active list of the band from row y on: its edges
    // that can cross any line, those of the last band in the order its last
    // line sorted them (its next line then has little to sort), the others
    // after them in list order.
    void Restart(const TEdgeList& active, int32_t y);
    // CollectCrossings in the remembered edge order.
    bool Collect(double y, TCrossing* out, int32_t& count);
    // Sorts what Collect gave and remembers the order for the next line.
    void Sort(TCrossing* crossings, int32_t count, TCrossing* scratch);
    // Whether every crossing of the last Collect is a number.
    bool CollectedNumbers() const { return m_numbers; }
    // The edges that can cross a line, in the remembered order.
    const std::vector<TOrderedEdge>& Edges() const { return m_order; }
    // Takes the remembered order as sorted, as Sort leaves it, after the
    // caller found every line of a row crossing the edges in that order.
    void KeepOrder() { m_seeded = true; }

private:
    // Whether active holds the edges of the last band, in the same places.
    bool KeepsEdges(const TEdgeList& active) const;
    // Puts the edges of the last band that stay in active in their sorted
    // order, the new ones after them; false when the lists do not pair up.
    bool CarryOrder(const std::vector<TOrderedEdge>& previous, const TEdgeList& active, int32_t y);

    // New edges a carried order takes and still counts as seeded.
    static const int32_t kCarriedNewEdges = 8;

    std::vector<TOrderedEdge> m_order;
    // The same records by active-list index.
    std::vector<TOrderedEdge> m_byEdge;
    // Per crossing of the last Collect: its edge's place in m_order.
    int32_t m_places[kMaxCrossings + 1];
    // Whether every crossing of the last Collect is a number, and whether
    // they came out ascending (no x greater than the next one).
    bool m_numbers = true;
    bool m_ascending = false;
    bool m_seeded = false;
    // Kept between bands for their storage: the records of the last band,
    // CarryOrder's new index per edge of the last band, whether each edge of
    // the new band was carried, and the order it builds.
    std::vector<TOrderedEdge> m_previousByEdge;
    std::vector<int32_t> m_carried;
    std::vector<bool> m_carriedEdges;
    std::vector<TOrderedEdge> m_nextOrder;
};

// Makes the polygon fills of the calling thread take their reference forms
// (true): every line's crossings through SortCrossings, every coverage row
// through the sub-row buffer. The default forms (false) give the same
// pixels; tests hold the two against each other.
void SetPolygonFillReference(bool on);
// Whether the calling thread's fills take their reference forms.
bool IsPolygonFillReference();

// The crossings of one line: through order, or CollectCrossings (list order)
// in the reference form.
inline bool CollectLineCrossings(bool reference, CCrossingOrder& order, const TEdgeList& active, double y,
                                 TCrossing* out, int32_t& count)
{
    return reference ? CollectCrossings(active, y, out, count) : order.Collect(y, out, count);
}
// Sorts the crossings of one line: through order, or SortCrossings in the
// reference form.
inline void SortLineCrossings(bool reference, CCrossingOrder& order, TCrossing* crossings, int32_t count,
                              TCrossing* scratch)
{
    if (reference)
        SortCrossings(crossings, count, scratch);
    else
        order.Sort(crossings, count, scratch);
}

// trunc(v) as an int; NaN gives 0 and values beyond +-2^30 are held there.
inline int32_t TruncToInt(double v)
{
    const double kLimit = 1073741824.0;
    if (v != v)
        return 0;
    return static_cast<int32_t>(v < -kLimit ? -kLimit : v > kLimit ? kLimit : v);
}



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
