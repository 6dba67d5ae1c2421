// The model of a bar that picks a whole number in a small range, drawn as
// one cell per number with the cells up to the value filled.
#pragma once

#include "_manga/core/rect.h"
#include "_manga/image/image_view.h"

#include <cstdint>

class QPainter;

namespace vask {

class CStepTrackbar : public CImageView {
public:
    CStepTrackbar();

    // Stored as given.
    void SetRange(double min, double max, double value);
    // Clamped into the range.
    void SetValue(double v);
    double GetValue() const { return m_value; }
    // The number of the cell under x (pixels right of the bar are the last
    // cell's); then Render.
    void SetPosition(int32_t x);

    void MouseDown(int32_t x, int32_t y);
    void MouseMove(int32_t x, int32_t y);
    void MouseUp();
    bool IsDragging() const { return m_dragging; }

    void SetGeometry(int32_t x, int32_t y, int32_t w, int32_t h);
    void Render();
    // Render, then the display image at the rectangle's origin.
    void Draw(QPainter* painter);

    // Whole-pixel width of one cell, 0 when the bar is narrower than its steps.
    int32_t CellWidth() const;

    bool m_enabled = true;

private:
    TRect m_rect;
    bool m_dragging = false;
    double m_position = 0.0;
    double m_value = 0.0;
    double m_minimum = 0.0;
    double m_maximum = 0.0;
};

} // namespace vask
