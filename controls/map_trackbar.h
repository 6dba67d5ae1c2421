// The model of a one-value bar whose pixels map to values through a
// piecewise-linear map (brush sizes, texture values): the position in
// pixels, the value it maps to, and the bar painted into its display image.
#pragma once

#include "_manga/core/rect.h"
#include "_manga/core/tone_curve.h"
#include "_manga/image/image.h"
#include "_manga/image/image_view.h"

#include <cstdint>

class QPainter;

namespace vask {

class CMapTrackbar : public CImageView {
public:
    CMapTrackbar();

    // Keys are fractions of the bar width (ascending), values trackbar values.
    void ClearMap();
    void AddMapPoint(double fraction, double value);

    void SetMinimum(double minimum);
    // Stores at least the minimum and moves the position to it.
    void SetValue(double v);
    double GetValue() const { return m_value; }
    double Position() const { return m_position; }
    // The position for the value again (after a resize).
    void UpdatePosition();
    // The position x - left edge, not below 0 but unbounded to the right, and
    // the value it maps to; then Render.
    void SetPosition(int32_t x);

    void MouseDown(int32_t x, int32_t y);
    void MouseMove(int32_t x, int32_t y);
    void MouseUp();
    bool IsDragging() const { return m_dragging; }

    void SetGeometry(int32_t x, int32_t y, int32_t w, int32_t h);
    void Render();
    // Render, then the display image at the rectangle's origin.
    void Draw(QPainter* painter);

    bool m_enabled = true;

private:
    CImage32 m_background;
    bool m_dragging = false;
    CValueMap m_map;
    double m_minimum = 999999.0;
    double m_value = 0.0;
    double m_position = 0.0;
    TRect m_rect;
};

} // namespace vask
