// The zoom, rotation, mirror and centring commands of one canvas view. Each
// command keeps a chosen document point fixed on the screen and then redraws
// the view (Fit excepted: its callers redraw).
#pragma once

#include "_manga/core/geometry_d.h"

#include <cstdint>

namespace vask {

class CMangaView;

class CViewControl {
public:
    // The view is not owned.
    explicit CViewControl(CMangaView* view) : m_view(view) {}

    // Set by the edit context while a hand-tool drag runs.
    bool IsGrabbing() const { return m_grabbing != 0; }
    void SetGrabbing(bool on) { m_grabbing = on ? 1 : 0; }
    // The pointer in whole view pixels and whether a press holds it, as the
    // tool input last reported them.
    void SetPointerPos(int32_t x, int32_t y)
    {
        m_pointerX = x;
        m_pointerY = y;
    }
    int32_t GetPointerX() const { return m_pointerX; }
    int32_t GetPointerY() const { return m_pointerY; }
    void SetPointerDown(bool on) { m_pointerDown = on ? 1 : 0; }
    bool IsPointerDown() const { return m_pointerDown != 0; }

    // Negative coordinates to 0, then ones beyond the document size to it.
    void ClampToDocument(double& x, double& y) const;
    // The view's size (its images are always there to resize).
    void Resize(int32_t width, int32_t height);

    void CenterOn(double x, double y);
    // Document point (x, y) to view pixel (vx, vy), then a quick update.
    void PlacePointAt(double x, double y, int32_t vx, int32_t vy);

    // One zoom step about the view centre or about a view point.
    void ZoomIn();
    void ZoomOut();
    void ZoomInAt(int32_t vx, int32_t vy);
    void ZoomOutAt(int32_t vx, int32_t vy);
    // -120 one step in, +120 one step out; any other delta zooms smoothly by
    // the settings' wheel sensitivity, never below a hundredth per event.
    void WheelZoom(int32_t vx, int32_t vy, int32_t delta);
    // The zoom about the view centre.
    void SetZoom(double zoom);
    // The whole document into the view (right of and below the rulers when
    // they show); does not redraw.
    void FitToWindow();

    // Normalised once by +-2 pi, then by the transform. Between two non-zero
    // angles the redraw is quick unless forced.
    void SetAngle(double radians, bool forceFull);
    // Angle 0 and mirror off; the pan stays.
    void ResetRotation();
    void ToggleMirror();
    // Mirror off, the angle and pan kept.
    void ResetMirror();

    // Draws the current selection's outline with the dash phase, its
    // top-left reference at the view position of document point (x, y),
    // into the freshly redrawn overlays, then presents the whole view; true
    // when drawn. Display modes other than outline (1, 3) draw only when
    // forced. Never over the rulers.
    bool DrawSelectionOutline(int32_t phase, int32_t x, int32_t y, bool force);

private:
    // The document point at the view centre, clamped into the document.
    TPointD GetClampedCentre() const;
    // That point back to the centre after the zoom changed, and a redraw.
    void Recentre(const TPointD& centre);
    // One step in or out keeping document point (x, y), clamped, at (vx, vy).
    void ZoomAbout(double x, double y, int32_t vx, int32_t vy, bool in);

    CMangaView* m_view; // not owned
    int32_t m_grabbing = 0;
    int32_t m_pointerX = 0;
    int32_t m_pointerY = 0;
    uint8_t m_pointerDown = 0;
};

} // namespace vask
