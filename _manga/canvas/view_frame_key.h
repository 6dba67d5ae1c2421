// What a whole-view update composed into the layer image, besides the pixels
// of the display tiles it placed: the view's geometry, the work image's
// placement and the document-space overlays drawn over the tiles. Two updates
// of equal keys over tiles of equal versions compose the same layer image;
// keys equal but for the work origin compose it shifted.
#pragma once

#include "_manga/ruler/grid_settings.h"

#include <cstdint>

namespace vask {

struct TViewFrameKey {
    int32_t m_viewW = 0;
    int32_t m_viewH = 0;
    int32_t m_workW = 0;
    int32_t m_workH = 0;
    int32_t m_docW = 0;
    int32_t m_docH = 0;
    double m_zoom = 0.0;
    double m_angle = 0.0;
    double m_scaleX = 0.0;
    double m_scaleY = 0.0;
    double m_levelScale = 0.0;
    double m_factor = 0.0;
    double m_residual = 0.0;
    int32_t m_level = 0;
    int32_t m_originX = 0;
    int32_t m_originY = 0;
    uint32_t m_outside = 0;
    uint8_t m_smooth = 0;
    // The layer image is the work image itself (no turn, no scale).
    uint8_t m_plain = 0;
    // Grid and snap-ruler marks are drawn over the tiles.
    uint8_t m_docOverlays = 0;
    // The grid is left to the snap ruler's grid.
    uint8_t m_gridSuppressed = 0;
    int32_t m_dpi = 0;
    CGridSettings m_grid;
    // False when something outside the key may draw over the tiles (a snap
    // ruler shown, a replacement overlay painter): such frames are never reused.
    bool m_reusable = false;

    bool EqualsButOrigin(const TViewFrameKey& other) const;
    bool operator==(const TViewFrameKey& other) const;
};

} // namespace vask
