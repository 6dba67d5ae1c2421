// The widget-free tone curve graph: four curves (master, red, green, blue)
// with the channel being edited, the control-point edits that mouse
// positions make, and the graph painted into a 32-bit image.
#pragma once

#include "_manga/core/tone_curve.h"
#include "_manga/image/image.h"

#include <array>

namespace vask {

// Turns pixel positions of a graph into control-point grabs, insertions,
// moves and removals of one curve.
class CCurvePointEditor {
public:
    // A press within 7 pixels of the curve grabs the nearest point within
    // that distance or inserts one at the pointer, and drags it at once.
    void Press(CToneCurve& curve, int x, int y);
    // Moves the grabbed point (clamped into the square, 0.0001 inside its
    // neighbours); an inner point dragged out of the square is removed and
    // the drag ends.
    void Drag(CToneCurve& curve, int x, int y);
    // Hover tests within 7/256 of the unit square.
    bool IsNearPoint(const CToneCurve& curve, int x, int y) const;
    bool IsNearCurve(const CToneCurve& curve, int x, int y) const;

    int m_width = 256;
    int m_height = 256;
    bool m_pressed = false;
    bool m_dragging = false;
    int m_index = 0;

private:
    TPointD EditPoint(int x, int y) const;
    TPointD HoverPoint(int x, int y) const;
};

class CToneCurveEditor {
public:
    void SetSize(int width, int height);
    void Reset();
    void MouseDown(int x, int y);
    void MouseMove(int x, int y);
    void MouseUp();
    // The red, green and blue curves become copies of the master.
    void CopyMasterToChannels();
    // Grid, the four curves (the current one opaque), its control points.
    void Render(CImage32& image) const;

    std::array<CToneCurve, 4> m_curves;
    int m_channel = 0;
    CCurvePointEditor m_editor;
};

// The curve's column rows: y = int(h (255 - r) / 255) for the rounded
// 256-entry output r at int(j / w x 255), runs joining jumps.
void DrawToneCurve(CImage32& image, const CToneCurve& curve, TPixel32 colour, uint32_t opacity);
// 6 x 6 black squares on the points; white 2 x 2 centres on the end points.
void DrawCurvePoints(CImage32& image, const CToneCurve& curve);

} // namespace vask
