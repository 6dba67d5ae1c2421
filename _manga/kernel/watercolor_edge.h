// The watercolour edge: along the rim of a colour layer's painted area,
// where its alpha changes, the colours are made more saturated and darker.
// Three kernels run in order on the layer effect's images: FindAlphaEdges
// writes an 8-bit edge map from the alpha slopes of the layer bitmap,
// WidenEdges spreads it over the edge width with a falling ramp, and
// ApplyWatercolorEdge tints and darkens a copy of the layer by it.
//
// Rectangles are in image pixels; a null rectangle means the whole image.
// Tiles that cannot be created are skipped. Nothing runs in parallel.
#pragma once

#include "_manga/image/image_tile.h"
#include "_manga/core/rect.h"

#include <cstdint>

namespace vask {

struct TWatercolorEdgeParam {
    // 0 light edge ("wcEdge"), 1 strong edge ("wcEdge2"), -1 none.
    int32_t m_kind = -1;
    // Scales the edge values, 0..255.
    int32_t m_strength = 255;
    // Edge width in pixels; the widening reaches m_width - 1 (at most 10).
    int32_t m_width = 0;
    // The widened edge fades with distance.
    bool m_falloff = true;
    // Pixels on the image border are never edges.
    bool m_ignoreBorder = false;
};

// The 256-entry edge curve G[i] = trunc((i / 255)^2.5 x 255).
void BuildAlphaEdgeCurve(uint8_t curve[256]);

// Edge value of pixel (x, y): 0 for a transparent pixel (and on the border
// with ignoreBorder); else g = |L - R| + |U - D| of the neighbours' alphas
// (outside reads 0; 64 bits: each difference >> 8), 0 for g = 0, curve[g]
// when all four neighbours are visible and g <= 255, else 255.
uint8_t AlphaEdgeAt32(const CImageTile32& image, int32_t x, int32_t y, const uint8_t* curve, bool ignoreBorder);
uint8_t AlphaEdgeAt64(const CImageTile64& image, int32_t x, int32_t y, const uint8_t* curve, bool ignoreBorder);
// The same for x, y in 1..126 of a tile, reading the tile buffer directly.
uint8_t AlphaEdgeInTile32(const CImage32& tile, int32_t x, int32_t y, const uint8_t* curve);
uint8_t AlphaEdgeInTile64(const CImage64& tile, int32_t x, int32_t y, const uint8_t* curve);

// Writes every edge value above threshold into map (same size as image);
// other map pixels keep their values. Absent image tiles of a non-zero value
// are made present first.
void FindAlphaEdges32(CImageTile32& image, CImageTile8& map, const TRect* rect, int32_t threshold,
                      const TWatercolorEdgeParam& param);
void FindAlphaEdges64(CImageTile64& image, CImageTile8& map, const TRect* rect, int32_t threshold,
                      const TWatercolorEdgeParam& param);

// Square grey dilation of the map by m_width - 1 pixels (at most 10), each
// step away weighted by the ramp of that width; inside the rectangle the
// result is the largest weighted neighbour, never below the map. Always true.
bool WidenEdges(CImageTile8& map, const TWatercolorEdgeParam& param, const TRect* rect);
// The ramp w[0..s] of a widening reach s (1..10); w[0] is 255.
const uint8_t* GetEdgeFalloff(int32_t reach);

// Tints and darkens the render where the edge map is above 0: t is the edge
// scaled by the strength, the saturation grows by t / 255 x 0.25, then
// opaque black is blended at t / 10 (kind 0) or t / 3 (kind 1) keeping the
// alpha. Only cells present in both images are visited.
void ApplyWatercolorEdge32(CImageTile8& edges, CImageTile32& render, const TWatercolorEdgeParam& param,
                           const TRect* rect);
void ApplyWatercolorEdge64(CImageTile8& edges, CImageTile64& render, const TWatercolorEdgeParam& param,
                           const TRect* rect);
// One cell of the above: the edge tile over the render image, the cell's
// origin and the pixel bounds [x0, x1) x [y0, y1) in image pixels.
void ApplyWatercolorEdgeTile32(const CImage8& edgeTile, CImage32& renderTile, int32_t originX, int32_t originY,
                               const TRect& bounds, const TWatercolorEdgeParam& param);
void ApplyWatercolorEdgeTile64(const CImage8& edgeTile, CImage64& renderTile, int32_t originX, int32_t originY,
                               const TRect& bounds, const TWatercolorEdgeParam& param);

} // namespace vask
