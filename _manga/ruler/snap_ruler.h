// The drawing rulers of a document ("snaps"): parallel lines, a crisscross
// lattice, a vanishing point, radial lines, concentric circles, a curve (or
// ellipse), a 3D perspective reference, the grid and the guides; and the
// switch that snaps pen positions to the grid. One ruler per document,
// shared by the canvases that show it. The tool input projects pen positions onto it and
// edits its points; the view's overlay painter draws it and stores the
// smoothed curve and the hit rectangles of the curve handles back here.
#pragma once

#include "_manga/ruler/grid_settings.h"
#include "_manga/core/geometry_d.h"
#include "_manga/core/rect.h"
#include "_manga/image/image.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace vask {

// Kinds 0..9 are the Snap menu's entries in order; 10 moves each point
// through the ruler's projection function and 11 is the path a stroke
// follows (both set by code, not by the menu).
enum TSnapKind : int32_t {
    kSnapOff = 0,
    kSnapParallel = 1,
    kSnapCrisscross = 2,
    kSnapVanish = 3,
    kSnapRadial = 4,
    kSnapCircle = 5,
    kSnapCurve = 6,
    kSnap3D = 7,
    kSnapGrid = 8,
    kSnapGuide = 9,
    kSnapProjection = 10,
    kSnapPath = 11,
};

// The grid-unit step of a point snapped to the grid at zoom over a width x
// height document of dpi dots per inch: each coordinate to the nearest grid
// line (whole pixels); any other unit, or a step below a thousandth of a
// pixel, keeps the point rounded to whole pixels.
void SnapToGrid(const CGridSettings& grid, double zoom, int32_t width, int32_t height, int32_t dpi, double x,
                double y, double& outX, double& outY);

class CSnapRuler {
public:
    static constexpr int32_t kVanishPoints = 4;
    static constexpr int32_t kCurveIcons = 4;
    static constexpr int32_t kCurveGrips = 3;

    CSnapRuler();

    int32_t GetKind() const { return m_kind; }
    void SetKind(int32_t kind) { m_kind = kind; }
    bool IsOff() const { return m_kind == kSnapOff; }
    bool IsParallel() const { return m_kind == kSnapParallel; }
    bool IsCrisscross() const { return m_kind == kSnapCrisscross; }
    bool IsVanishingPoint() const { return m_kind == kSnapVanish; }
    bool IsRadial() const { return m_kind == kSnapRadial; }
    bool IsCircle() const { return m_kind == kSnapCircle; }
    bool IsCurve() const { return m_kind == kSnapCurve; }
    bool Is3D() const { return m_kind == kSnap3D; }
    bool IsGrid() const { return m_kind == kSnapGrid; }
    bool IsGuide() const { return m_kind == kSnapGuide; }
    // Circle or curve.
    bool IsCurvedKind() const { return m_kind == kSnapCircle || m_kind == kSnapCurve; }
    // Parallel, crisscross, 3D, grid or guide.
    bool IsStraightKind() const;
    // Not off, crisscross or grid: the ruler has points to set.
    bool HasSettings() const { return m_kind != kSnapOff && m_kind != kSnapCrisscross && m_kind != kSnapGrid; }

    // A ruler is being placed and not finished.
    bool IsPlacing() const { return m_placing != 0; }

    void SetGridSnap(uint32_t on) { m_gridSnap = on; }
    bool IsGridSnapOff() const { return m_gridSnap == 0; }

    // The curve is being moved, rotated or scaled, or one of its points moved.
    bool IsDragging() const;
    // No point is being moved any more.
    void EndPointDrag();
    // Count 0 and the stored vanishing point (0, 0); the points stay.
    void ClearVanishingPoints();
    void Reset3DTarget();

    // Moves with the canvas: the centre, the three point lists and all four
    // vanishing points by (dx, dy); angle, anchor and last pointer stay.
    void Translate(int32_t dx, int32_t dy);
    // Scales the centre (truncated), the point lists and the vanishing points.
    void Scale(double sx, double sy);

    // A document point (x, y) rounded to whole pixels (halves upwards), then,
    // with the grid shown and grid snapping on, to the grid (SnapToGrid).
    void SnapPoint(const CGridSettings* grid, double zoom, int32_t width, int32_t height, int32_t dpi, double x,
                   double y, double& outX, double& outY) const;

    // ---- curve editing ----
    // Not editing, not moving; the reference list becomes the working list,
    // handles off (both flags), edit time now.
    void BeginCurveEdit();
    void EndCurveMove();
    void EndCurveRotate();
    void EndCurveScale();
    // The working list back to the reference list.
    void RevertCurve();
    // Mirrors the working list between its smallest and largest y (x); two
    // points at least; the reference list becomes a copy.
    void FlipCurveVertical();
    void FlipCurveHorizontal();
    // 65 points (cx + rx sin t, cy + ry cos t), t = 2 pi i / 64; the last
    // equals the first. Reference copy, handles off.
    void MakeEllipse(double cx, double cy, double rx, double ry);

    uint32_t m_gridSnap = 0;
    // Kind 10: moves a document point in place; none leaves it.
    std::function<void(double& x, double& y)> m_projection;
    uint8_t m_placing = 0;
    // Where a newly placed ruler starts: the view centre when the Snap menu last opened.
    int32_t m_defaultX = 0;
    int32_t m_defaultY = 0;
    int32_t m_kind = kSnapOff;
    // Centre of the radial and circle rulers, document pixels.
    int32_t m_centerX = 10;
    int32_t m_centerY = 10;
    // A stroke following a grid line or guide: 0 the line is horizontal, 1 vertical.
    int32_t m_followAxis = 0;
    double m_followPosition = 0.0;
    // The vanishing-point ruler: clicked points in order, their count and the
    // intersection of the two guide lines (stored by the overlay painter).
    TPointD m_vanish[kVanishPoints];
    int32_t m_vanishCount = 0;
    int32_t m_vanishX = 0;
    int32_t m_vanishY = 0;
    // The parallel ruler.
    double m_parallelAngle;
    uint32_t m_parallelPerpendicular = 0;
    int32_t m_anchorX = 0;
    int32_t m_anchorY = 0;
    uint8_t m_perpendicularAllowed = 1;
    // Lines every 50 x spacing screen pixels (10..500).
    double m_parallelSpacing = 1.0;
    // The curve ruler: working list, the list before the current edit step,
    // and the smoothed curve in view pixels (for hit tests); document pixels
    // otherwise. The path a stroke follows (kind 11).
    std::vector<TPointD> m_curvePoints;
    std::vector<TPointD> m_referencePoints;
    std::vector<TPointD> m_viewCurve;
    std::vector<TPointD> m_pathPoints;
    // Box in view pixels around the curve, within which the icons are offered.
    TRect m_curveBox;
    uint8_t m_movingCurve = 0;
    uint8_t m_movingPoint = 0;
    int32_t m_movedPoint = -1;
    // Last pen position in document pixels (the tool input keeps it).
    double m_lastX = 0.0;
    double m_lastY = 0.0;
    uint8_t m_curveFlag0 = 0;
    // The curve's points show no handles and cannot be picked one by one.
    uint8_t m_handlesOff = 0;
    uint8_t m_referenceHandlesOff = 0;
    uint8_t m_pointDragging = 0;
    uint32_t m_editTime = 0;
    uint8_t m_keepScale = 0;
    uint8_t m_pivotGiven = 0;
    double m_pivotX = 0.0;
    double m_pivotY = 0.0;
    // Hit rectangles (view pixels) of the close, mirror, up-down and rotate icons.
    TRect m_iconRects[kCurveIcons];
    // The control panel above the curve box and the right end of its strip
    // of rotate, up-down and mirror buttons (view pixels).
    TRect m_panelRect;
    int32_t m_stripRight = 0;
    uint8_t m_rotating = 0;
    double m_rotation = 0.0;
    // Hit rectangles of the right-edge, bottom-edge and corner scaling grips.
    TRect m_gripRects[kCurveGrips];
    uint8_t m_scalingX = 0;
    uint8_t m_scalingY = 0;
    uint8_t m_scalingBoth = 0;
    // Vector layer index, 3D object index and the three part indices a
    // stroke follows; -1 none.
    int32_t m_target3D[5];
    // Pen drags edit the ruler; the lines are drawn stronger with handles.
    uint8_t m_editing = 0;
};

// The curve ruler's icons (close, mirror, up-down, rotate), filled by the
// main window at start; they live until exit.
CImage32& GetCurveIcon(int32_t index);

} // namespace vask
