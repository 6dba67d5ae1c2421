// The edge effect a layer can carry: where its painted area ends, the colour
// is made more saturated and darker in a band of 1 to 10 pixels, without
// touching the layer's own pixels. While the kind is not 0 the layer is drawn
// from the effect's render and its levels instead of its own bitmap.
//
// 32-bit layers (and text and pen layers) and 64-bit layers get the edges
// (watercolor_edge.h); for 8-bit and 1-bit layers the render is the bitmap
// painted in the layer colour, without edges. Rectangles are in layer pixels;
// a null rectangle renders the whole layer.
#pragma once

#include "_manga/image/image_tile.h"
#include "_manga/image/tile_pyramid.h"
#include "_manga/pixel/pixel.h"
#include "_manga/core/rect.h"

#include <cstdint>

namespace vask {

struct TWatercolorEdgeParam;

class CLayerEffect {
public:
    // Empty maps and renders, the twenty levels allocated, default parameters.
    CLayerEffect();
    ~CLayerEffect();
    CLayerEffect(const CLayerEffect&) = delete;
    CLayerEffect& operator=(const CLayerEffect&) = delete;

    // 0 none, 1 "wcEdge", 2 "wcEdge2"; any other kind renders the pixels unchanged.
    int32_t GetEffect() const { return m_effectKind; }
    // Stored unchecked.
    void SetEffect(int32_t kind) { m_effectKind = kind; }
    int32_t GetEdgePx() const { return m_edgePx; }
    // Held at 1..10.
    void SetEdgePx(int32_t width);
    // Stored unchecked, as read from a project; the kernels take it at 0..255.
    int32_t GetEdgeAlpha() const { return m_edgeAlpha; }
    void SetEdgeAlpha(int32_t strength) { m_edgeAlpha = strength; }
    bool GetEdgeIgnore() const { return m_edgeIgnore; }
    void SetEdgeIgnore(bool ignore) { m_edgeIgnore = ignore; }
    bool HasEdgeEffect() const { return m_effectKind == 1 || m_effectKind == 2; }
    // Kind, width, strength and border flag; the caches stay.
    void CopyParams(const CLayerEffect& other);

    // Sizes both edge maps and both renders (emptying them) and their levels.
    void SetSize(int32_t width, int32_t height);
    // Frees every tile of the maps, the renders and the levels; sizes stay.
    void Clear();

    // Render the source into m_render32 / m_render64; with kind 0 they
    // only Clear.
    void Render32(CImageTile32& source, const TRect* rect);
    void Render64(CImageTile64& source, const TRect* rect);
    // The source painted in colour (8 bits: the colour with the value as
    // alpha; 1 bit: the colour where set, 0 where clear).
    void Render8(CImageTile8& source, const TRect* rect, TPixel32 colour);
    void Render1(CImageTile1& source, const TRect* rect, TPixel32 colour);

    // Edge strength 0..255 of every layer pixel, and the scratch map of a
    // partial render.
    CImageTile8 m_edgeMap;
    CImageTile8 m_edgeScratch;
    // The render of 32-bit (and text and pen) layers and of 1 and 8-bit
    // layers, and of 64-bit layers; entry 0 of each pyramid refers to its
    // render, levels 1..10 are owned.
    CImageTile32 m_render32;
    TTilePyramid m_renderLevels32;
    CImageTile64 m_render64;
    TTilePyramid m_renderLevels64;

private:
    TWatercolorEdgeParam GetParam() const;
    template <class TTiled>
    void RenderEdges(TTiled& source, const TRect* rect);

    int32_t m_effectKind = 0;
    int32_t m_edgePx = 3;
    int32_t m_edgeAlpha = 255;
    bool m_edgeIgnore = false;
};

} // namespace vask
