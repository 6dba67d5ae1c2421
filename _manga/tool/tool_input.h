// The tool input of one edit context: the pointer handler that keeps the
// pointer in view coordinates, whether a press is held and with which
// button, and turns the gestures of the current tool into edits. So far only
// the brush group is routed: a press or drag feeds the drawing tools'
// stroke through the edit context and the release ends it; the gestures of
// the other tools come with the tool input.
//
// The mouse-down flag is written on the thread that runs the canvas's input
// (the canvas event thread in threaded drawing) and read on the GUI thread as
// well, so it is atomic.
#pragma once

#include "_manga/brush/pen_sample.h"
#include "_manga/core/geometry_d.h"

#include <atomic>
#include <cstdint>

namespace vask {

class CMangaEdit;

// The current and the previous pointer sample (view pixels and pressure).
struct TPenTrail {
    TPenSample m_current;
    TPenSample m_previous;

    // Both samples to one position and pressure.
    void Set(double x, double y, double pressure);
    // previous := current, then the new current position and pressure.
    void Push(double x, double y, double pressure);
    // Distance of the point from the current sample; 0 when the squared
    // distance is not positive.
    double DistanceTo(double x, double y) const;
    // The point and pressure become the mean of themselves and both samples.
    void Average3(double& x, double& y, double& pressure) const;
};

class CMangaToolInput {
public:
    // The edit context is not owned.
    explicit CMangaToolInput(CMangaEdit* owner) : m_owner(owner) {}

    // ---- entry points (view pixels); each returns update flags ----
    uint32_t Press(int32_t button, double x, double y, const TPenState& pen);
    uint32_t Move(int32_t button, double x, double y, const TPenState& pen);
    uint32_t Release(int32_t button, double x, double y, const TPenState& pen);
    uint32_t UpdatePointer(double x, double y, bool pressing);
    uint32_t ResetGesture() { return 0; }
    uint32_t CheckLongPress() { return 0; }
    void CancelDrags() {}
    uint32_t CommitLayerMove() { return 0; }
    uint32_t CancelLayerMove() { return 0; }
    bool HasLayerMoveDrag() const { return false; }
    // The press flags and button back to idle.
    void ResetState();
    // The drags back to idle: the brush-size drag ends without its release.
    void ResetDrags();
    // The press point (view pixels).
    void SetPressPoint(double x, double y) { SetLastPos(x, y); }
    // A press on a ruler; handled tells that the ruler took it. No ruler
    // takes presses yet.
    uint32_t PressRuler(int32_t, bool& handled)
    {
        handled = false;
        return 0;
    }

    bool IsMouseDown() const { return m_mouseDown.load(); }
    void SetMouseDown(bool on) { m_mouseDown.store(on); }
    // The button type of the held press (0 none).
    int32_t GetButton() const { return m_button; }
    void SetButton(int32_t button) { m_button = button; }

    // Moves handed to the tools since the last press.
    int32_t GetMoveCount() const { return m_moveCount; }
    void SetMoveCount(int32_t count) { m_moveCount = count; }

    // More than one contact is down: set and cleared by the canvas
    // controller, read by the tools on the thread that runs the input.
    bool IsMultiContact() const { return m_multiContact.load(); }
    void SetMultiContact(bool on) { m_multiContact.store(on); }

    // The last pointer position, view pixels.
    double GetLastX() const { return m_lastX; }
    double GetLastY() const { return m_lastY; }
    void SetLastPos(double x, double y)
    {
        m_lastX = x;
        m_lastY = y;
    }
    TPenTrail& GetPenTrail() { return m_trail; }
    // The last stroke point (document), written by the drawing tools.
    void SetLastStrokePoint(double x, double y)
    {
        m_strokeX = x;
        m_strokeY = y;
    }
    double GetLastStrokeX() const { return m_strokeX; }
    double GetLastStrokeY() const { return m_strokeY; }

    // A selection move in progress and its offset (document pixels; 0 while
    // none runs).
    bool IsSelectionMove() const { return m_selectionMove; }
    double GetMoveX() const { return m_selectionMove ? m_moveX : 0.0; }
    double GetMoveY() const { return m_selectionMove ? m_moveY : 0.0; }

    // Clicks the view overlay's button under the view point when it is
    // enabled; that enabled state. The overlay has no buttons yet.
    bool ClickOverlayButton(int32_t, int32_t) { return false; }

    // The brush-size drag of key mode 10 is running.
    bool IsSizeDrag() const { return m_sizeDrag; }

    // Between the entry of a press and the entry of its release.
    bool IsPressActive() const { return m_pressActive; }
    // A touch or pen contact reported by the pen-input window; restarts the
    // time of the last event.
    void SetContact(bool on);
    bool IsContact() const { return m_contact; }
    // The anchor of the zoom drags of key modes 6 and 7 (view pixels).
    void StoreKeyModePoint()
    {
        m_keyModeX = m_lastX;
        m_keyModeY = m_lastY;
    }
    double GetKeyModeX() const { return m_keyModeX; }
    double GetKeyModeY() const { return m_keyModeY; }
    // The edge auto-scroll's steps since the press (view pixels).
    void AddOffset(double dx, double dy)
    {
        m_offsetX += dx;
        m_offsetY += dy;
    }
    double GetOffsetX() const { return m_offsetX; }
    double GetOffsetY() const { return m_offsetY; }
    uint32_t GetLastEventTime() const { return m_lastEventTime; }

    // ---- the points the previews, the picking and the cursor read ----
    // The pointer: document point, snapped document point and its view point.
    void SetDocPoints(const TPointD& doc, const TPointD& snapDoc, const TPointD& snapView)
    {
        m_docPoint = doc;
        m_snapDocPoint = snapDoc;
        m_snapViewPoint = snapView;
    }
    const TPointD& GetDocPoint() const { return m_docPoint; }
    const TPointD& GetSnapDocPoint() const { return m_snapDocPoint; }
    const TPointD& GetSnapViewPoint() const { return m_snapViewPoint; }
    // The press: view point, document point, snapped document point and its view point.
    void SetPressPoints(const TPointD& view, const TPointD& doc, const TPointD& snapDoc, const TPointD& snapView)
    {
        m_pressViewPoint = view;
        m_pressDocPoint = doc;
        m_snapPressDocPoint = snapDoc;
        m_snapPressViewPoint = snapView;
    }
    const TPointD& GetPressViewPoint() const { return m_pressViewPoint; }
    const TPointD& GetPressDocPoint() const { return m_pressDocPoint; }
    const TPointD& GetSnapPressDocPoint() const { return m_snapPressDocPoint; }
    const TPointD& GetSnapPressViewPoint() const { return m_snapPressViewPoint; }
    // The temporary pan and rotate of key modes 1 and 2 (set and cleared by
    // the edit context's key mode).
    bool IsPanKey() const { return m_panKey; }
    void SetPanKey(bool on) { m_panKey = on; }
    bool IsRotateKey() const { return m_rotateKey; }
    void SetRotateKey(bool on) { m_rotateKey = on; }

private:
    // The brush group or the selection pen takes the input.
    bool IsBrushInput() const;
    // The brush-size drag: started at a press in key mode 10, the size
    // follows the horizontal movement (twice as fast above 100), and a press
    // released without horizontal movement gives the base size back.
    void StartSizeDrag(double x);
    uint32_t DragSize(double x);
    uint32_t EndSizeDrag(bool changed);

    CMangaEdit* m_owner;
    std::atomic<bool> m_mouseDown{false};
    int32_t m_button = 0;
    int32_t m_moveCount = 0;
    std::atomic<bool> m_multiContact{false};
    double m_lastX = 0.0;
    double m_lastY = 0.0;
    double m_strokeX = 0.0;
    double m_strokeY = 0.0;
    TPenTrail m_trail;
    bool m_selectionMove = false;
    double m_moveX = 0.0;
    double m_moveY = 0.0;
    bool m_pressActive = false;
    bool m_contact = false;
    uint32_t m_lastEventTime = 0;
    double m_keyModeX = 0.0;
    double m_keyModeY = 0.0;
    double m_offsetX = 0.0;
    double m_offsetY = 0.0;
    bool m_sizeDrag = false;
    bool m_sizeChanged = false;
    int32_t m_sizeLastX = 0;
    TPointD m_docPoint;
    TPointD m_snapDocPoint;
    TPointD m_snapViewPoint;
    TPointD m_pressViewPoint;
    TPointD m_pressDocPoint;
    TPointD m_snapPressDocPoint;
    TPointD m_snapPressViewPoint;
    bool m_panKey = false;
    bool m_rotateKey = false;
};

} // namespace vask
