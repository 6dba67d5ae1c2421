// How a canvas view places its document: a pan offset (view pixels, before
// rotation and mirroring), a zoom (view pixels per document pixel, kept within
// the settings' zoom steps), an angle (radians, kept in [0, 2 pi]) and two
// mirror signs; the zoom-step rules and the unrotated point mapping. A plain
// record: temporary views copy it by value.
#pragma once

#include <cstdint>
#include <vector>

namespace vask {

class CMangaView;

class CViewTransform {
public:
    // Pan 0, zoom 1, angle 0, both signs +1. The view is not owned; it gives
    // the view and document sizes and, through the document, the zoom steps.
    explicit CViewTransform(CMangaView* view);

    // Everything but the view pointer.
    void CopyFrom(const CViewTransform& other);

    // ---- zoom ----
    // Clamped to the first and last zoom step.
    void SetZoom(double zoom);
    double GetZoom() const { return m_zoom; }
    // The step equal to zoom (exact, its index), else the largest step below
    // it (its index), else the first step (index 0).
    double FindZoomStep(double zoom, int32_t& index, bool& exact) const;
    // The step at index, the first below 0 and the last past the end.
    double GetZoomStep(int32_t index) const;
    // One step up; one step down (from between two steps: to the lower one).
    void ZoomIn();
    void ZoomOut();

    // ---- pan ----
    double GetPanX() const { return m_panX; }
    double GetPanY() const { return m_panY; }
    void SetPan(double x, double y);
    void ScrollBy(double dx, double dy);
    // A delta in view directions, turned into the unrotated, unmirrored frame.
    void ScrollRotated(double dx, double dy);
    // Below zoom 1 both pan values truncated to whole numbers.
    void SnapPan();

    // ---- angle and mirror ----
    // Normalised into [0, 2 pi]; 2 pi itself stays.
    void SetAngle(double radians);
    void Rotate(double delta);
    double GetAngle() const { return m_angle; }
    bool IsRotatedOrMirrored() const;
    bool IsMirrored() const { return m_scaleX != 1.0; }
    void SetMirror(bool on) { m_scaleX = on ? -1.0 : 1.0; }
    double GetScaleX() const { return m_scaleX; }
    double GetScaleY() const { return m_scaleY; }
    void SetScaleX(double sign) { m_scaleX = sign; }

    // ---- unrotated mapping (view size and document size from the view) ----
    void ViewToCanvasPlain(double vx, double vy, double& x, double& y) const;
    void CanvasToViewPlain(double x, double y, double& vx, double& vy) const;
    // width x zoom and height x zoom, each plus its offset when that is negative.
    void ScaleExtent(double offsetX, double offsetY, double width, double height, double& outW,
                     double& outH) const;

    CMangaView* GetView() const { return m_view; }

private:
    const std::vector<double>& GetZoomSteps() const;

    CMangaView* m_view; // not owned
    double m_panX;
    double m_panY;
    double m_zoom;
    double m_angle;
    double m_scaleX;
    double m_scaleY;
};

// The reduced document image a view composes from: level 0 above zoom 0.5,
// level i (scale 0.5^i) for zoom in (0.5^(i+1), 0.5^i], i = 1..9, and -1 with
// both scales 1 at or below 1/1024.
struct TViewMipChoice {
    explicit TViewMipChoice(double zoom);
    explicit TViewMipChoice(const CViewTransform& transform);

    double m_levelScale;
    // zoom / level scale: what is still to scale the level image by.
    double m_residualScale;
    int32_t m_level;
};

// A negative angle a becomes a + (trunc(-a / 2 pi) + 1) 2 pi; then one above
// 2 pi becomes a - (trunc((a - 2 pi) / 2 pi) + 1) 2 pi. So -2 pi and 2 pi give 2 pi.
double NormalizeViewAngle(double angle);

} // namespace vask
