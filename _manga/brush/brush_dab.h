// One mark of a stroke: where a dab lies, how large and opaque it is, the pen
// values there, and the rectangle its renderer painted.
#pragma once

#include "_manga/core/geometry_d.h"
#include "_manga/core/rect.h"

#include <cstdint>
#include <vector>

namespace vask {

class CPenStroke;
struct TStrokeColor;

struct TDab {
    // Every field back to its template value, pointing at the stroke and colour record.
    void Init(CPenStroke* stroke, TStrokeColor* color);

    // Unites rect with the square trunc(x - r - 2), trunc(y - r - 2) of side trunc(2r + 4).
    void IncludeCircle(double x, double y, double r);
    // IncludeCircle of the dab's own centre and radius.
    void IncludeBounds();
    void IncludeRect(int32_t x, int32_t y, int32_t w, int32_t h);
    // The bounds of the truncated points offset by (ox, oy), inflated by 2.
    void IncludePoints(const std::vector<TPointD>& points, int32_t ox, int32_t oy);
    void IncludePolylines(const std::vector<std::vector<TPointD>>& lines, int32_t ox, int32_t oy);

    // What the dab painted, work-area coordinates; grown by its renderer.
    TRect m_rect;
    // The stroke (its brush is the dab's brush) and the draw call's colour record.
    CPenStroke* m_stroke = nullptr;
    TStrokeColor* m_color = nullptr;
    // Serial number within its tip block and symmetry copy.
    int32_t m_index = 0;
    int32_t m_tip = 0;
    int32_t m_copyCount = 1;
    int32_t m_copyIndex = 0;
    // 0 none, 1 left to right, 2 top to bottom.
    int32_t m_mirror = 0;
    uint8_t m_enabled = 1;
    // Centre, work-area coordinates.
    double m_x = 0.0;
    double m_y = 0.0;
    double m_speed = 0.0;
    double m_pressure = 1.0;
    double m_altitude = 1.0;
    double m_azimuth = 0.25;
    double m_penFourth = 0.0;
    double m_radius = 0.0;
    // From the previous dab of the same tip block.
    double m_distance = 1.0;
    // Edge supersampling: samples per side, tested column and row strides.
    int32_t m_samples = 5;
    int32_t m_stepsX = 1;
    int32_t m_stepsY = 1;
    double m_prevX = 0.0;
    double m_prevY = 0.0;
    uint8_t m_first = 0;
    int32_t m_sampleIndex = 0;
    double m_t = 0.0;
    double m_opacity = 1.0;
    double m_pressureOpacity = 1.0;
    int32_t m_tipImage = 0;
    double m_angle = 0.0;
    double m_size = 1.0;
    double m_sizeX = 1.0;
    double m_sizeY = 1.0;
    double m_random[4] = {};
};

} // namespace vask
