// The edge effect a colour layer can carry. While its kind is not 0 the layer
// is drawn from the effect's render instead of its own bitmap. For now the
// record holds the kind and the render images with their reduction levels;
// the parameters and the rendering come with the effect.
#pragma once

#include "_manga/image/image_tile.h"
#include "_manga/image/tile_pyramid.h"

#include <cstdint>

namespace vask {

class CLayerEffect {
public:
    // Empty renders, the twenty levels allocated.
    CLayerEffect();
    ~CLayerEffect();
    CLayerEffect(const CLayerEffect&) = delete;
    CLayerEffect& operator=(const CLayerEffect&) = delete;

    // 0 none, 1 "wcEdge", 2 "wcEdge2".
    int32_t GetEffect() const { return m_effectKind; }
    // Stored unchecked.
    void SetEffect(int32_t kind) { m_effectKind = kind; }
    // Sizes the working and render images to the layer. Nothing yet: the
    // effect fills it.
    void SetSize(int32_t, int32_t) {}

    // The effect render of 32-bit (and text and pen) layers and of 64-bit
    // layers; entry 0 of each pyramid refers to its render.
    CImageTile32 m_render32;
    TTilePyramid m_renderLevels32;
    CImageTile64 m_render64;
    TTilePyramid m_renderLevels64;

private:
    int32_t m_effectKind = 0;
};

} // namespace vask
