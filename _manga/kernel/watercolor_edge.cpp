/*
 * Darkens and saturates a painted image along the edges of its alpha, like pigment gathering at
 * the rim of a wash. The work has three steps that the caller runs in order: FindAlphaEdges32 or
 * FindAlphaEdges64 writes edge strengths into an 8-bit map, WidenEdges spreads them sideways and
 * then up and down, and ApplyWatercolorEdge32 or ApplyWatercolorEdge64 recolours the render image
 * by the map. The map is the only state passed between the steps and is addressed with the same
 * pixel and tile coordinates as the images. One set of templates serves both depths, with TAlpha32
 * and TAlpha64 supplying the differences.
 */
#include "_manga/kernel/watercolor_edge.h"

#include "_manga/image/colour_conversion.h"
#include "_manga/pixel/blend.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace vask {

namespace {

constexpr int32_t kTile = 128;

// The format's alpha and the shift of one alpha difference down to 8 bits.
struct TAlpha32 {
    typedef CImageTile32 TTiled;
    typedef CImage32 TFlat;
    static constexpr int32_t kDiffShift = 0;
    static int32_t Get(TPixel32 p) { return static_cast<int32_t>(p.m_v >> 24); }
    static bool IsZero(TPixel32 p) { return p.m_v == 0; }
};

struct TAlpha64 {
    typedef CImageTile64 TTiled;
    typedef CImage64 TFlat;
    // Brings a 16-bit alpha difference to the 8-bit scale of the curve. Differences below 256
    // become 0 and count as no edge.
    static constexpr int32_t kDiffShift = 8;
    static int32_t Get(TPixel64 p) { return p.m_a; }
    static bool IsZero(TPixel64 p) { return p.m_b == 0 && p.m_g == 0 && p.m_r == 0 && p.m_a == 0; }
};

// The strength comes from the horizontal plus the vertical alpha difference across the pixel. With
// l = 200, r = 100 and u = d = 150, g is 100 and the curve of BuildAlphaEdgeCurve gives 24. A
// neighbour with alpha 0 or a sum above 255 gives the full 255; the sum can reach 510, so the test
// also keeps the index inside the 256 entries.
template <class A>
uint8_t EdgeOf(int32_t l, int32_t r, int32_t u, int32_t d, const uint8_t* curve)
{
    const int32_t g = (std::abs(l - r) >> A::kDiffShift) + (std::abs(u - d) >> A::kDiffShift);
    if (g == 0)
        return 0;
    if (l > 0 && r > 0 && u > 0 && d > 0 && g <= 255)
        return curve[g];
    return 255;
}

template <class A>
uint8_t EdgeAt(const typename A::TTiled& image, int32_t x, int32_t y, const uint8_t* curve, bool ignoreBorder)
{
    // A fully transparent pixel is never an edge itself, so the line is found on the painted side
    // of the outline.
    if (A::Get(image.GetPixel(x, y)) == 0)
        return 0;
    // The outermost pixels have a neighbour outside the image, so their difference says nothing
    // about the painting; ignoreBorder leaves them out.
    if (ignoreBorder && (x == 0 || y == 0 || x == image.m_width - 1 || y == image.m_height - 1))
        return 0;
    return EdgeOf<A>(A::Get(image.GetPixel(x - 1, y)), A::Get(image.GetPixel(x + 1, y)),
                     A::Get(image.GetPixel(x, y - 1)), A::Get(image.GetPixel(x, y + 1)), curve);
}

// Reads the neighbours straight from the tile's memory, so x and y must both lie in 1..126. At 0
// or 127 a neighbour belongs to another tile and EdgeAt has to be used.
template <class A>
uint8_t EdgeInTile(const typename A::TFlat& tile, int32_t x, int32_t y, const uint8_t* curve)
{
    const auto* row = tile.PixelPtrConst(x, y);
    const int32_t a = A::Get(row[0]);
    if (a == 0)
        return 0;
    const auto* up = tile.PixelPtrConst(x, y - 1);
    const auto* down = tile.PixelPtrConst(x, y + 1);
    return EdgeOf<A>(A::Get(row[-1]), A::Get(row[1]), A::Get(up[0]), A::Get(down[0]), curve);
}

// The tile cells and the clipped pixel range of a rectangle (the whole image without one);
// false when nothing of the image is left.
bool GetArea(int32_t width, int32_t height, const TRect* rect, TRect& pixels, TRect& cells)
{
    pixels = rect != nullptr ? GetIntersectRect(*rect, TRect(width, height)) : TRect(width, height);
    if (pixels.w <= 0 || pixels.h <= 0)
        return false;
    cells = pixels;
    cells.ToCells(kTile);
    return true;
}

// The part of a cell inside the pixel range.
TRect CellBounds(int32_t col, int32_t row, const TRect& pixels)
{
    return GetIntersectRect(TRect(col * kTile, row * kTile, kTile, kTile), pixels);
}

template <class A>
void FindEdges(typename A::TTiled& image, CImageTile8& map, const TRect* rect, int32_t threshold,
               const TWatercolorEdgeParam& param)
{
    uint8_t curve[256];
    BuildAlphaEdgeCurve(curve);
    TRect pixels;
    TRect cells;
    if (!GetArea(image.m_width, image.m_height, rect, pixels, cells))
        return;
    for (int32_t row = cells.y; row < cells.GetBottom(); ++row) {
        for (int32_t col = cells.x; col < cells.GetRight(); ++col) {
            if (col >= image.m_tilesX || row >= image.m_tilesY)
                continue;
            typename A::TTiled::TPixel value;
            const typename A::TFlat* tile = image.GetTileOrValue(col, row, value);
            if (tile == nullptr) {
                if (A::IsZero(value))
                    continue;
                // A uniform tile that is not empty can still have edges along its sides, where it
                // meets other tiles. It is given real pixels because EdgeInTile reads through a
                // tile pointer.
                tile = image.GetTileForWrite(col, row);
                if (tile == nullptr)
                    continue;
            }
            // The last tile column and row always take the slow path, because the image border can
            // fall in the middle of them and EdgeInTile knows nothing of ignoreBorder. In an image
            // 200 pixels wide, x = 199 is tx = 71 of tile 1.
            const bool inner = col < image.m_tilesX - 1 && row < image.m_tilesY - 1;
            const TRect b = CellBounds(col, row, pixels);
            for (int32_t y = b.y; y < b.GetBottom(); ++y) {
                const int32_t ty = y - row * kTile;
                for (int32_t x = b.x; x < b.GetRight(); ++x) {
                    const int32_t tx = x - col * kTile;
                    const bool fast = inner && tx >= 1 && tx <= 126 && ty >= 1 && ty <= 126;
                    const uint8_t e = fast ? EdgeInTile<A>(*tile, tx, ty, curve)
                                           : EdgeAt<A>(image, x, y, curve, param.m_ignoreBorder);
                    // Weaker results are not written, so whatever the map held at that pixel
                    // before stays there.
                    if (e > threshold)
                        map.SetPixel(x, y, TPixel8{e});
                }
            }
        }
    }
}

// The row is the reach in pixels and the column the distance from the source pixel. Entries not
// listed are 0, and in each row the weight at distance 0 is 255, so a source pixel keeps its full
// value.
const uint8_t kFalloff[11][11] = {
    {255},
    {255, 128},
    {255, 255, 127},
    {255, 255, 170, 85},
    {255, 255, 255, 170, 85},
    {255, 255, 255, 189, 126, 63},
    {255, 255, 255, 255, 189, 126, 63},
    {255, 255, 255, 255, 204, 153, 102, 51},
    {255, 255, 255, 255, 255, 204, 153, 102, 51},
    {255, 255, 255, 255, 255, 210, 168, 126, 84, 42},
    {255, 255, 255, 255, 255, 255, 210, 168, 126, 84, 42},
};

// Raises dst to c (the weighted v) unless it is already as high.
inline void RaiseTo(CImage8* tile, int32_t x, int32_t y, uint8_t c)
{
    TPixel8* p = tile->PixelPtr(x, y);
    if (p->m_v < c)
        p->m_v = c;
}

// One pass of the dilation: every source value above 0 in the cell's lines
// raises the target along the pass direction (horizontal: rows of the cell
// within [lineFrom, lineTo); vertical: columns of the cell within it).
void SpreadCell(const CImage8& src, CImageTile8& dst, int32_t col, int32_t row, bool horizontal, int32_t lineFrom,
                int32_t lineTo, const uint8_t* w, int32_t s)
{
    const int32_t x0 = col * kTile;
    const int32_t y0 = row * kTile;
    // The destination tiles before, at and after the cell along the pass,
    // fetched on their first write.
    CImage8* near[3] = {};
    bool fetched[3] = {};
    const int32_t limit = horizontal ? dst.m_width : dst.m_height;
    const int32_t first = std::max(lineFrom, horizontal ? y0 : x0);
    const int32_t last = std::min(lineTo, (horizontal ? y0 : x0) + kTile);
    for (int32_t line = first; line < last; ++line) {
        for (int32_t i = 0; i < kTile; ++i) {
            const int32_t sx = horizontal ? i : line - x0;
            const int32_t sy = horizontal ? line - y0 : i;
            const uint8_t v = src.PixelPtrConst(sx, sy)->m_v;
            if (v == 0)
                continue;
            const int32_t at = (horizontal ? x0 : y0) + i;
            for (int32_t k = -s; k <= s; ++k) {
                const int32_t t = at + k;
                // As an unsigned number a negative t is huge, so this one comparison rejects
                // targets on both sides of the image.
                if (static_cast<uint32_t>(t) >= static_cast<uint32_t>(limit))
                    continue;
                const int32_t weight = w[std::abs(k)];
                const uint8_t c = weight == 255 ? v : static_cast<uint8_t>(v * weight / 255);
                // The slot is the target's tile relative to the source's, plus 1. With at = 125
                // and k = 5, t is 130, which gives slot 1 - 0 + 1 = 2 and local position 130 & 127
                // = 2. A reach of at most 10 can't pass beyond the adjacent tile, so three slots
                // are enough.
                const int32_t slot = (t >> 7) - (at >> 7) + 1;
                if (!fetched[slot]) {
                    fetched[slot] = true;
                    near[slot] = horizontal ? dst.GetTileForWrite(col + slot - 1, row)
                                            : dst.GetTileForWrite(col, row + slot - 1);
                }
                if (near[slot] == nullptr)
                    continue;
                // Taking the maximum rather than a sum keeps overlapping spreads from building up
                // and makes the result independent of the order of the source pixels.
                if (horizontal)
                    RaiseTo(near[slot], t & (kTile - 1), sy, c);
                else
                    RaiseTo(near[slot], sx, t & (kTile - 1), c);
            }
        }
    }
}

struct TColour {
    float r;
    float g;
    float b;
};

// Raises the saturation of (r, g, b) by amount, keeping hue and value; false
// for a grey or black colour, which stays as it is.
bool Saturate(const TColour& c, float amount, float& hue, float& saturation, float& value)
{
    value = std::max({c.r, c.g, c.b});
    const float min = std::min({c.r, c.g, c.b});
    const float s = value > 0 ? (value - min) / value : 0;
    if (!(s > 0))
        return false;
    hue = GetHueDegrees(c.r, c.g, c.b, value, value - min);
    saturation = std::min(1.0f, s + amount);
    return true;
}

// Scales e by strength / 255, rounded down, without a division. For strength 128 and e = 200, x is
// 25601 and (25601 + 100) >> 8 is 100, as is 25600 / 255. The clamp keeps the product within the
// range where this holds, and the result never exceeds e.
uint32_t EdgeStrength(uint32_t e, int32_t strength)
{
    if (strength == 255)
        return e;
    const uint32_t x = static_cast<uint32_t>(std::clamp(strength, 0, 255)) * e + 1;
    return (x + (x >> 8)) >> 8;
}

// Saturation goes up first, by at most 0.25 at t = 255, so that hue and saturation are taken from
// the colour before it is darkened. Black is then blended in with weight t / 10 for kind 0 or t /
// 3 otherwise, which is 25 or 85 at t = 255. Greys skip the first step and are only darkened.
void ApplyPixel32(TPixel32& p, uint32_t t, int32_t kind)
{
    const TColour c{((p.m_v >> 16) & 0xFF) / 255.0f, ((p.m_v >> 8) & 0xFF) / 255.0f, (p.m_v & 0xFF) / 255.0f};
    float hue;
    float saturation;
    float value;
    if (Saturate(c, t / 255.0f * 0.25f, hue, saturation, value))
        HsvToRgb8(hue, saturation, value, p.m_v);
    BlendNormalProtect32(p.m_v, 0xFF000000u, kind == 0 ? t / 10 : t / 3);
}

// The same steps as ApplyPixel32 on 16-bit channels. The pixel is packed into one 64-bit word with
// blue lowest and alpha highest, as the blend takes it, and unpacked again at the end. The 8-bit
// blend weight is multiplied by 256, so t = 255 gives 6400 for kind 0 and 21760 for kind 1.
void ApplyPixel64(TPixel64& p, uint32_t t, int32_t kind)
{
    uint64_t v = uint64_t(p.m_a) << 48 | uint64_t(p.m_r) << 32 | uint64_t(p.m_g) << 16 | p.m_b;
    const TColour c{p.m_r / 65535.0f, p.m_g / 65535.0f, p.m_b / 65535.0f};
    float hue;
    float saturation;
    float value;
    if (Saturate(c, t / 255.0f * 0.25f, hue, saturation, value))
        HsvToRgb16(hue, saturation, value, v);
    BlendNormalProtect64(v, 0xFFFF000000000000ull, (kind == 0 ? t / 10 : t / 3) * 256);
    p.m_b = static_cast<uint16_t>(v);
    p.m_g = static_cast<uint16_t>(v >> 16);
    p.m_r = static_cast<uint16_t>(v >> 32);
    p.m_a = static_cast<uint16_t>(v >> 48);
}

// bounds is in image coordinates and must lie inside the tile whose first pixel is (originX,
// originY); subtracting the origin gives the position in both tiles. Any kind other than 0 and 1
// leaves the tile untouched.
template <class TFlat, class TWrite>
void ApplyTile(const CImage8& edgeTile, TFlat& renderTile, int32_t originX, int32_t originY, const TRect& bounds,
               const TWatercolorEdgeParam& param, TWrite write)
{
    if (param.m_kind != 0 && param.m_kind != 1)
        return;
    for (int32_t y = bounds.y; y < bounds.GetBottom(); ++y) {
        const TPixel8* e = edgeTile.PixelPtrConst(0, y - originY);
        auto* p = renderTile.PixelPtr(0, y - originY);
        for (int32_t x = bounds.x; x < bounds.GetRight(); ++x) {
            const int32_t i = x - originX;
            if (e[i].m_v > 0)
                write(p[i], EdgeStrength(e[i].m_v, param.m_strength), param.m_kind);
        }
    }
}

template <class TTiled, class TApplyTile>
void ApplyEdges(CImageTile8& edges, TTiled& render, const TRect* rect, TApplyTile applyTile)
{
    TRect pixels;
    TRect cells;
    if (!GetArea(render.m_width, render.m_height, rect, pixels, cells))
        return;
    for (int32_t row = cells.y; row < cells.GetBottom(); ++row) {
        for (int32_t col = cells.x; col < cells.GetRight(); ++col) {
            TPixel8 edgeValue;
            typename TTiled::TPixel renderValue;
            const CImage8* edgeTile = edges.GetTileOrValue(col, row, edgeValue);
            // The render tile is checked before GetTileForWrite, so absent tiles are not created
            // just to be recoloured. An absent edge tile is skipped whatever its uniform value.
            if (edgeTile == nullptr || render.GetTileOrValue(col, row, renderValue) == nullptr)
                continue;
            auto* renderTile = render.GetTileForWrite(col, row);
            applyTile(*edgeTile, *renderTile, col * kTile, row * kTile, CellBounds(col, row, pixels));
        }
    }
}

} // namespace

// The power of 2.5 holds weak differences down: inputs up to 27 give 0, 128 gives 45 and 255 gives
// 255. Soft alpha gradients therefore leave little or no edge, while steep ones stay strong.
void BuildAlphaEdgeCurve(uint8_t curve[256])
{
    for (int32_t i = 0; i < 256; ++i)
        curve[i] = static_cast<uint8_t>(std::pow(i / 255.0, 2.5) * 255);
}

uint8_t AlphaEdgeAt32(const CImageTile32& image, int32_t x, int32_t y, const uint8_t* curve, bool ignoreBorder)
{
    return EdgeAt<TAlpha32>(image, x, y, curve, ignoreBorder);
}

uint8_t AlphaEdgeAt64(const CImageTile64& image, int32_t x, int32_t y, const uint8_t* curve, bool ignoreBorder)
{
    return EdgeAt<TAlpha64>(image, x, y, curve, ignoreBorder);
}

uint8_t AlphaEdgeInTile32(const CImage32& tile, int32_t x, int32_t y, const uint8_t* curve)
{
    return EdgeInTile<TAlpha32>(tile, x, y, curve);
}

uint8_t AlphaEdgeInTile64(const CImage64& tile, int32_t x, int32_t y, const uint8_t* curve)
{
    return EdgeInTile<TAlpha64>(tile, x, y, curve);
}

void FindAlphaEdges32(CImageTile32& image, CImageTile8& map, const TRect* rect, int32_t threshold,
                      const TWatercolorEdgeParam& param)
{
    FindEdges<TAlpha32>(image, map, rect, threshold, param);
}

void FindAlphaEdges64(CImageTile64& image, CImageTile8& map, const TRect* rect, int32_t threshold,
                      const TWatercolorEdgeParam& param)
{
    FindEdges<TAlpha64>(image, map, rect, threshold, param);
}

// Any reach is clamped to a valid row. The result points to 11 weights in a static table, so it
// stays valid and must not be freed.
const uint8_t* GetEdgeFalloff(int32_t reach)
{
    return kFalloff[std::clamp(reach, 0, 10)];
}

// Widens in two passes, horizontally into a fresh image and then vertically back into the map, so
// neither pass reads values it has just raised. With width 3 the reach s is 2, and an edge of 255
// gives 127 two pixels to the side, then 127 * 127 / 255 = 63 two pixels further down. The map
// still holds the found edges during the second pass and can only be raised. A width of 1 or less
// changes nothing, and widths above 11 act like 11.
bool WidenEdges(CImageTile8& map, const TWatercolorEdgeParam& param, const TRect* rect)
{
    const int32_t s = std::min(param.m_width - 1, 10);
    TRect pixels;
    TRect cells;
    if (s <= 0 || !GetArea(map.m_width, map.m_height, rect, pixels, cells))
        return true;
    uint8_t w[11];
    std::memcpy(w, GetEdgeFalloff(s), sizeof w);
    // Without falloff every weight is 255, so a square of full strength forms around each edge
    // pixel. Weights beyond s are not read.
    if (!param.m_falloff)
        std::fill(w, w + 11, 255);
    CImageTile8 spread(map.m_width, map.m_height);
    TPixel8 value;
    for (int32_t row = cells.y; row < cells.GetBottom(); ++row)
        for (int32_t col = cells.x; col < cells.GetRight(); ++col)
            if (const CImage8* tile = map.GetTileOrValue(col, row, value))
                SpreadCell(*tile, spread, col, row, true, pixels.y, pixels.GetBottom(), w, s);
    for (int32_t row = cells.y; row < cells.GetBottom(); ++row)
        for (int32_t col = cells.x; col < cells.GetRight(); ++col)
            if (const CImage8* tile = spread.GetTileOrValue(col, row, value))
                SpreadCell(*tile, map, col, row, false, pixels.x, pixels.GetRight(), w, s);
    return true;
}

void ApplyWatercolorEdgeTile32(const CImage8& edgeTile, CImage32& renderTile, int32_t originX, int32_t originY,
                               const TRect& bounds, const TWatercolorEdgeParam& param)
{
    ApplyTile(edgeTile, renderTile, originX, originY, bounds, param, ApplyPixel32);
}

void ApplyWatercolorEdgeTile64(const CImage8& edgeTile, CImage64& renderTile, int32_t originX, int32_t originY,
                               const TRect& bounds, const TWatercolorEdgeParam& param)
{
    ApplyTile(edgeTile, renderTile, originX, originY, bounds, param, ApplyPixel64);
}

// The area is clipped to the render image, and edges must cover the same tile grid. Only render is
// changed, so the same map can be applied again.
void ApplyWatercolorEdge32(CImageTile8& edges, CImageTile32& render, const TWatercolorEdgeParam& param,
                           const TRect* rect)
{
    ApplyEdges(edges, render, rect, [&](const CImage8& e, CImage32& r, int32_t x, int32_t y, const TRect& b) {
        ApplyWatercolorEdgeTile32(e, r, x, y, b, param);
    });
}

void ApplyWatercolorEdge64(CImageTile8& edges, CImageTile64& render, const TWatercolorEdgeParam& param,
                           const TRect* rect)
{
    ApplyEdges(edges, render, rect, [&](const CImage8& e, CImage64& r, int32_t x, int32_t y, const TRect& b) {
        ApplyWatercolorEdgeTile64(e, r, x, y, b, param);
    });
}

} // namespace vask
