// The tool input of one edit context: whether a pointer press is held and
// with which button, whether several contacts are down, where the pointer was
// last seen and the offset of a selection move in progress. Only what the
// canvas controller reads and writes exists yet; the tools fill the rest.
//
// The mouse-down flag is written on the thread that runs the canvas's input
// (the canvas event thread in threaded drawing) and read on the GUI thread as
// well, so it is atomic.
#pragma once

#include <atomic>
#include <cstdint>

namespace vask {

class CMangaToolInput {
public:
    bool IsMouseDown() const { return m_mouseDown.load(); }
    void SetMouseDown(bool on) { m_mouseDown.store(on); }
    // The button type of the held press (0 none).
    int32_t GetButton() const { return m_button; }
    void SetButton(int32_t button) { m_button = button; }

    // Moves handed to the tools since the last press.
    int32_t GetMoveCount() const { return m_moveCount; }
    void SetMoveCount(int32_t count) { m_moveCount = count; }

    // More than one contact is down.
    bool IsMultiContact() const { return m_multiContact; }
    void SetMultiContact(bool on) { m_multiContact = on; }

    // The last pointer position, view pixels.
    double GetLastX() const { return m_lastX; }
    double GetLastY() const { return m_lastY; }
    void SetLastPos(double x, double y)
    {
        m_lastX = x;
        m_lastY = y;
    }

    // A selection move in progress and its offset (document pixels; 0 while
    // none runs).
    bool IsSelectionMove() const { return m_selectionMove; }
    double GetMoveX() const { return m_selectionMove ? m_moveX : 0.0; }
    double GetMoveY() const { return m_selectionMove ? m_moveY : 0.0; }

    // Clicks the first visible overlay mark with an action under the view
    // point; true when one was clicked. The overlay marks come with the view
    // overlays: none is there yet.
    bool HitOverlayMark(int32_t, int32_t) { return false; }

private:
    std::atomic<bool> m_mouseDown{false};
    int32_t m_button = 0;
    int32_t m_moveCount = 0;
    bool m_multiContact = false;
    double m_lastX = 0.0;
    double m_lastY = 0.0;
    bool m_selectionMove = false;
    double m_moveX = 0.0;
    double m_moveY = 0.0;
};

} // namespace vask
