// Scanline polygon fills into flat and tiled images.
//
// TRasterParam says how a polygon is filled (winding rule, anti-aliasing,
// how each pixel is written, and the falloff, mask and texture that shape the
// opacity); TEdgeList is the polygon's edge table. FillPolygon builds the edge
// table from a polygon (or a list of polygons forming one shape with holes)
// and fills the rows it spans with one of four bodies:
// - the span path (FillSpansEvenOdd / FillSpansNonZero) samples each pixel
//   row once at its top edge and hands whole runs to the target's run writers;
// - the coverage path (FillCoverageEvenOdd / FillCoverageNonZero) samples
//   1 or 4 x level sub-rows per pixel row into an 8-bit coverage buffer and
//   writes pixel by pixel through the falloff, texture, threshold and mask.
// TRasterParam::IsSimple picks the span path.
//
// Points are pixel coordinates: pixel (i, j) covers [i, i + 1) x [j, j + 1).
// A sampled line crossed by more than 255 edges stops the fill (false); the
// rows before it stay drawn. The fills keep no state between calls.
#pragma once

#include "_manga/core/geometry_d.h"
#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"
#include "_manga/pixel/pixel.h"

#include <cstdint>
#include <vector>

namespace vask {

class CDabFalloff;

// How a polygon is filled. Not owning: the falloff, mask and texture must
// outlive the fill.
struct TRasterParam {
    // Sub-sampling level 1..4: with m_aaRows each pixel row is sampled on
    // 4 x m_aaLevel sub-rows.
    int32_t m_aaLevel = 1;
    // When false the fills compute crossings (and may fail on too many) but draw nothing.
    bool m_enabled = true;
    // 0: even-odd rule; any other value: non-zero winding rule.
    int32_t m_winding = 0;
    // Spans with fractional (anti-aliased) left and right ends.
    bool m_aaEnds = false;
    // Vertical sub-sampling on 4 x m_aaLevel sub-rows (coverage path).
    bool m_aaRows = false;
    // The shaped opacity becomes 0 below 128 and 255 from 128 on, before the mask.
    bool m_threshold = false;
    // Pixels written with the target's max operation.
    bool m_maxMode = false;
    // Pixels written with the target's lerp-alpha operation; beats m_maxMode.
    bool m_lerpAlpha = false;
    // Set by the brush engine together with m_lerpAlpha; not read by the fills.
    bool m_lerpAlphaAux = false;
    // Radial falloff scaling the opacity by the distance from its centre.
    const CDabFalloff* m_falloff = nullptr;
    // Mask scaling the opacity; target pixel (x, y) reads (x + m_maskX, y + m_maskY).
    const CImageTile8* m_mask = nullptr;
    int32_t m_maskX = 0;
    int32_t m_maskY = 0;
    // Texture repeated over the plane; target pixel (x, y) reads
    // (x + m_textureX, y + m_textureY), combined by m_textureKind (0, 1, 2 as
    // CombineMaskPixel) at strength m_textureAmount (0..255).
    const CImage8* m_texture = nullptr;
    int32_t m_textureKind = 1;
    int32_t m_textureAmount = 255;
    int32_t m_textureX = 0;
    int32_t m_textureY = 0;

    TRasterParam() = default;
    // The defaults with m_aaEnds and m_aaRows both set to aa.
    explicit TRasterParam(bool aa);

    void SetAntiAlias(bool on);
    int32_t GetAALevel() const { return m_aaLevel; }
    // Stores 1 for level <= 0, 4 for level >= 5, else level.
    void SetAALevel(int32_t level);
    void SetNonZeroWinding() { m_winding = 1; }
    void SetEvenOdd() { m_winding = 0; }
    // Back to the defaults, except the mask and texture fields.
    void ResetShape();
    // No sub-rows, max mode, mask or texture: the span path serves the fill.
    bool IsSimple() const;
};

// One edge of an edge list: its end points in the caller's point arrays.
struct TEdge {
    const TPointD* m_first = nullptr;
    const TPointD* m_second = nullptr;
    // (B.x - A.x) / (B.y - A.y); 0 for a horizontal edge or before ComputeSlopes.
    double m_inverseSlope = 0.0;
    // B.y > A.y.
    bool m_downward = false;
    // Set by ComputeSlopes: the closed range of y the edge crosses (empty
    // for a horizontal edge, and for an end that is not a number) and the
    // end with the smaller y, where XAtScanline measures from.
    double m_yLow = 1.0;
    double m_yHigh = 0.0;
    double m_topX = 0.0;
    double m_topY = 0.0;
};

// Edge table of a polygon. The points are borrowed: they must neither move
// nor be freed while the list is in use. Indices passed must be below Count().
class TEdgeList {
public:
    TEdgeList() = default;

    // Empties the list, keeping its storage.
    void Clear()
    {
        m_edges.clear();
        m_hasSlopes = false;
    }
    // Empties the list and releases its storage.
    void Free();
    // Appends the edge a -> b with slope 0 and not downward; true.
    bool Add(const TPointD* a, const TPointD* b);
    uint32_t Count() const { return static_cast<uint32_t>(m_edges.size()); }
    // Fills in the inverse slope and direction of every edge.
    void ComputeSlopes();
    // Whether every edge has them: ComputeSlopes ran after the last Add.
    bool HasSlopes() const { return m_hasSlopes; }
    // Appends to out every edge whose vertical extent meets the closed band
    // [y, y + h], with the fields ComputeSlopes fills in as they stand here.
    // out has slopes after it when it had them (or no edge) and so has this
    // list.
    void CollectBand(TEdgeList& out, double y, double h) const;
    // Whether edge i crosses the line at y + 0.00123456789 (both ends
    // included; horizontal edges never), and where. Needs ComputeSlopes.
    bool XAtScanline(uint32_t i, double y, double& x) const
    {
        const TEdge& e = m_edges[i];
        const double c = y + kScanlineOffset;
        if (!(e.m_yLow <= c && c <= e.m_yHigh))
            return false;
        x = e.m_topX + e.m_inverseSlope * (c - e.m_topY);
        return true;
    }
    // Whether edge i crosses any line at all (not horizontal, both ends
    // numbers). Needs ComputeSlopes.
    bool CanCross(uint32_t i) const { return m_edges[i].m_yLow <= m_edges[i].m_yHigh; }
    bool IsDownward(uint32_t i) const { return m_edges[i].m_downward; }
    // Edge i with the fields ComputeSlopes filled in.
    const TEdge& Edge(uint32_t i) const { return m_edges[i]; }
    void GetEdge(uint32_t i, const TPointD*& a, const TPointD*& b, double& inverseSlope) const;
    void GetEdgeDirection(uint32_t i, const TPointD*& a, const TPointD*& b, bool& downward) const;

    // Where every sampled line sits below the line it is asked for, so that
    // a line through a row of whole-number vertices still sees their edges.
    static constexpr double kScanlineOffset = 0.00123456789;

private:
    std::vector<TEdge> m_edges;
    bool m_hasSlopes = false;
};

// ---- fills ----
// A single polygon (implicitly closed, at least 3 points) or a list of
// polygons filled together. Opacity 0..255 for 1, 8 and 32-bit targets,
// 0..65535 for 16 and 64 bits. False for a single polygon of fewer than 3
// points or lying wholly above or below the target, for more than 255
// crossings on a sampled line, or when the coverage buffer cannot be had.
// The 32-bit flat overloads serve the display images (CImageView) too.
typedef std::vector<TPointD> TPolygonPoints;
typedef std::vector<TPolygonPoints> TPolygonList;

bool FillPolygon(const TRasterParam& param, CImageTile1& target, const TPolygonPoints& polygon, TPixel1 colour,
                 uint32_t opacity);
bool FillPolygon(const TRasterParam& param, CImageTile8& target, const TPolygonPoints& polygon, TPixel8 colour,
                 uint32_t opacity);
bool FillPolygon(const TRasterParam& param, CImageTile32& target, const TPolygonPoints& polygon, TPixel32 colour,
                 uint32_t opacity);
bool FillPolygon(const TRasterParam& param, CImageTile64& target, const TPolygonPoints& polygon, TPixel64 colour,
                 uint32_t opacity);
bool FillPolygon(const TRasterParam& param, CImage32& target, const TPolygonPoints& polygon, TPixel32 colour,
                 uint32_t opacity);

bool FillPolygon(const TRasterParam& param, CImageTile1& target, const TPolygonList& polygons, TPixel1 colour,
                 uint32_t opacity);
bool FillPolygon(const TRasterParam& param, CImageTile8& target, const TPolygonList& polygons, TPixel8 colour,
                 uint32_t opacity);
bool FillPolygon(const TRasterParam& param, CImageTile16& target, const TPolygonList& polygons, TPixel16 colour,
                 uint32_t opacity);
bool FillPolygon(const TRasterParam& param, CImageTile32& target, const TPolygonList& polygons, TPixel32 colour,
                 uint32_t opacity);
bool FillPolygon(const TRasterParam& param, CImageTile64& target, const TPolygonList& polygons, TPixel64 colour,
                 uint32_t opacity);
bool FillPolygon(const TRasterParam& param, CImage8& target, const TPolygonList& polygons, TPixel8 colour,
                 uint32_t opacity);
bool FillPolygon(const TRasterParam& param, CImage32& target, const TPolygonList& polygons, TPixel32 colour,
                 uint32_t opacity);

// ---- scanline bodies, visiting pixel rows first .. last (FillPolygon's choice) ----
template <class TTarget>
bool FillSpansEvenOdd(const TRasterParam& param, TTarget& target, const TEdgeList& edges,
                      typename TTarget::TPixel colour, uint32_t opacity, int32_t first, int32_t last);
template <class TTarget>
bool FillSpansNonZero(const TRasterParam& param, TTarget& target, const TEdgeList& edges,
                      typename TTarget::TPixel colour, uint32_t opacity, int32_t first, int32_t last);
template <class TTarget>
bool FillCoverageEvenOdd(const TRasterParam& param, TTarget& target, const TEdgeList& edges,
                         typename TTarget::TPixel colour, uint32_t opacity, int32_t first, int32_t last);
template <class TTarget>
bool FillCoverageNonZero(const TRasterParam& param, TTarget& target, const TEdgeList& edges,
                         typename TTarget::TPixel colour, uint32_t opacity, int32_t first, int32_t last);

#define VASK_POLYGON_BODIES(T)                                                                                    \
    extern template bool FillSpansEvenOdd<T>(const TRasterParam&, T&, const TEdgeList&, T::TPixel, uint32_t,       \
                                             int32_t, int32_t);                                                   \
    extern template bool FillSpansNonZero<T>(const TRasterParam&, T&, const TEdgeList&, T::TPixel, uint32_t,       \
                                             int32_t, int32_t);                                                   \
    extern template bool FillCoverageEvenOdd<T>(const TRasterParam&, T&, const TEdgeList&, T::TPixel, uint32_t,    \
                                                int32_t, int32_t);                                                \
    extern template bool FillCoverageNonZero<T>(const TRasterParam&, T&, const TEdgeList&, T::TPixel, uint32_t,    \
                                                int32_t, int32_t);
VASK_POLYGON_BODIES(CImageTile1)
VASK_POLYGON_BODIES(CImageTile8)
VASK_POLYGON_BODIES(CImageTile16)
VASK_POLYGON_BODIES(CImageTile32)
VASK_POLYGON_BODIES(CImageTile64)
VASK_POLYGON_BODIES(CImage8)
VASK_POLYGON_BODIES(CImage32)
#undef VASK_POLYGON_BODIES

} // namespace vask
