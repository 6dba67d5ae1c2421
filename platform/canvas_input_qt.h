// The contact layer between a canvas window's Qt events and its canvas event
// thread: mouse, double-click, tablet, proximity and touch events become
// presses, moves and releases with their contact kinds.
//
//   kind 0  QTouchEvent points (the point id as pointer id), direct calls
//   kind 3  left mouse button, Qt tablet pen, double clicks (pointer id -1)
//   kind 5  right mouse button (pointer id -1)
//
// Tablet samples press when their pressure rises above 0 while the pen is up
// and release when it falls to exactly 0 while down; tablet press and release
// events carry pressure 0. Tablet and touch events are accepted so that Qt
// synthesises no mouse events from them, and synthesised mouse events are
// dropped. Proximity events set the tablet pen state's proximity flag.
#pragma once

#include <cstdint>

class QEvent;
class QMouseEvent;
class QTabletEvent;
class QTouchEvent;

namespace vask {

class CTabletState;
class VornelCanvasThread;

class CCanvasInputQt {
public:
    // Neither is owned.
    CCanvasInputQt(VornelCanvasThread* thread, CTabletState* tablet) : m_thread(thread), m_tablet(tablet) {}

    // True when the event was a pointer event of the canvas (then accepted
    // or dropped here); the update flags of its calls are in GetFlags.
    bool HandleEvent(QEvent* event);
    uint32_t GetFlags() const { return m_flags; }
    // The Qt tablet pen is down.
    bool IsPenDown() const { return m_penDown; }

private:
    void OnMouse(QMouseEvent* event);
    void OnDoubleClick(QMouseEvent* event);
    void OnTablet(QTabletEvent* event);
    void OnTouch(QTouchEvent* event);

    VornelCanvasThread* m_thread; // not owned
    CTabletState* m_tablet;      // not owned
    uint32_t m_flags = 0;
    bool m_penDown = false;
};

} // namespace vask
