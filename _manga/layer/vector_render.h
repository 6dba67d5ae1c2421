// The records of a vector object's render: the parameters every caller
// hands over, and the outline cache that turns the object's geometry into
// polygons in target pixels once so that any number of renders can fill
// them (see CVectorObject::BuildOutline and CVectorObject::Render).
#pragma once

#include "_manga/core/geometry_d.h"

#include <cstdint>
#include <vector>

namespace vask {

// A target point is offset + scale * (p + move), per axis.
struct TVectorRenderParam {
    double m_offsetX = 0.0;
    double m_offsetY = 0.0;
    // Document to target pixels; also scales line widths.
    double m_scaleX = 1.0;
    double m_scaleY = 1.0;
    // Pending move of a drag, document pixels.
    double m_moveX = 0.0;
    double m_moveY = 0.0;
    // 0 each object's own setting, 1 anti-aliasing on for all, 2 off for all.
    int32_t m_aaMode = 0;
    // Skip 3D objects and the guide marks of comic guides.
    bool m_noDecorations = false;
    bool m_hideText = false;
    // Frame-editing feedback, with the frame vertex whose guide lines are drawn (-1 none).
    bool m_frameHighlight = false;
    int32_t m_highlightVertex = -1;
};

struct TVectorOutline {
    // Handle points in document pixels, moved but not scaled.
    std::vector<TPointD> m_handles;
    // Outline polygon in target pixels.
    std::vector<TPointD> m_polygon;
    // Contour polylines of frame objects in target pixels.
    std::vector<std::vector<TPointD>> m_contours;

    // Empties the three arrays, keeping their storage.
    void Clear()
    {
        m_handles.clear();
        m_polygon.clear();
        m_contours.clear();
    }
};

} // namespace vask
