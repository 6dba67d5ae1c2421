// The model of the owner-drawn value bars with knobs: the values of the
// knobs on a linear scale, the drag of the nearest knob, and the bar painted
// into its own display image (the widget only forwards events and draws it).
#pragma once

#include "_manga/core/rect.h"
#include "_manga/image/image.h"
#include "_manga/image/image_view.h"

#include <cstdint>
#include <vector>

class QPainter;

namespace vask {

// Columns 0..n of every row shaded from pale blue toward the light accent by
// the column's share of the width, column n itself in the accent colour;
// columns outside the image are skipped.
void DrawValueBar(CImage32& image, int32_t n);

class CLevelTrackbar : public CImageView {
public:
    CLevelTrackbar();

    // min == max changes nothing; else the scale and the clamps.
    void SetRange(double min, double max, double upper);
    // Appends v, clamped to the clamps.
    void AddValue(double v);
    // 0 for a bad index.
    double GetValue(int32_t i) const;
    // Keeps the order (neighbours at least the gap away) unless the clamps
    // forbid it; ignored for a bad index. Returns the value count (0 for a
    // negative index).
    int32_t SetValue(int32_t i, double v);
    // An inner value halfway between its neighbours.
    void CenterValue(int32_t i);
    // The index of the value nearest the scale value at dx pixels from the
    // left edge (the lower index on a tie); -1 without values.
    int32_t NearestValue(double dx) const;
    int32_t ValueCount() const { return static_cast<int32_t>(m_values.size()); }

    void MouseDown(int32_t x, int32_t y);
    void MouseMove(int32_t x, int32_t y);
    void MouseUp();
    bool IsDragging() const { return m_dragging; }
    int32_t DragIndex() const { return m_dragIndex; }

    // The rectangle; the display and the white background take its size.
    void SetGeometry(int32_t x, int32_t y, int32_t w, int32_t h);
    const TRect& Geometry() const { return m_rect; }
    // Paints the bar at the UI scale s into the display image.
    void Render(double s);
    // Render, then the display image at the rectangle's origin.
    void Draw(QPainter* painter, double s);

    bool m_enabled = true;

private:
    CImage32 m_background;
    TRect m_rect;
    double m_minimum = 0.0;
    double m_maximum = 100.0;
    double m_upperClamp = 100.0;
    double m_lowerClamp = 0.0;
    std::vector<double> m_values;
    bool m_dragging = false;
    int32_t m_dragIndex = -1;
    bool m_keepOrder = true;
    double m_gap = 1.0;
};

} // namespace vask
