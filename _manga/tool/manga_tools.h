// The drawing tools of one edit context: whether the current tool's stroke
// may run on the canvas event thread, and the stroke-in-progress flag. Only
// these exist yet; the tools come with the canvas tools.
//
// The stroke flag is written on the thread that draws the stroke and read on
// the GUI thread's repaint, so it is atomic.
#pragma once

#include <atomic>

namespace vask {

class CMangaTools {
public:
    bool MayRunThreaded() const { return m_mayRunThreaded.load(); }
    void SetMayRunThreaded(bool on) { m_mayRunThreaded.store(on); }
    bool IsStroking() const { return m_stroking.load(); }
    void SetStroking(bool on) { m_stroking.store(on); }

private:
    std::atomic<bool> m_mayRunThreaded{true};
    std::atomic<bool> m_stroking{false};
};

} // namespace vask
