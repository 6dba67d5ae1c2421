// The edit context of one canvas: what every tool handler and every undoable
// edit operation receives first, and through which they reach the view, the
// document, the undo stack and the brush environment. Only what the edit
// operations and the canvas controller call exists so far: the pointer
// entries keep the tool input's press state and pointer position and the
// wheel entries zoom the view, while the tools and their previews come with
// the canvas tools.
#pragma once

#include "_manga/core/key_state.h"
#include "_manga/tool/manga_tools.h"
#include "_manga/tool/tool_input.h"

#include <atomic>
#include <cstdint>

namespace vask {

class CBrushEnv;
class CMangaDoc;
class CMangaUndo;
class CMangaView;

class CMangaEdit {
public:
    // None of them is owned.
    CMangaEdit(CMangaView* view, CMangaUndo* undo, CBrushEnv* env) : m_view(view), m_undo(undo), m_env(env) {}
    CMangaEdit(const CMangaEdit&) = delete;
    CMangaEdit& operator=(const CMangaEdit&) = delete;

    CMangaView* GetView() const { return m_view; }
    // The view's document.
    CMangaDoc* GetDoc() const;
    CMangaUndo* GetUndo() const { return m_undo; }
    CBrushEnv* GetEnv() const { return m_env; }

    // An edit operation is running: the operations return at once meanwhile.
    // Tool commits on the canvas thread and menu commands on the GUI thread
    // both take it, so it is one atomic test-and-set.
    bool IsBusy() const { return m_busy.load(); }
    void SetBusy(bool on) { m_busy.store(on); }
    // Sets the flag; false, changing nothing, when it was set already.
    bool TryBeginBusy() { return !m_busy.exchange(true); }

    CMangaToolInput* GetToolInput() { return &m_toolInput; }
    CMangaTools* GetTools() { return &m_tools; }
    CKeyState* GetKeyState() { return &m_keyState; }

    // ---- pointer input (view pixels); each returns update flags ----
    // Button type 1 primary, 2 secondary; the press is held until MouseUp.
    uint32_t MouseDown(int32_t button, double x, double y, double pressure);
    // Also with button type 0 (no button).
    uint32_t MouseMove(int32_t button, double x, double y, double pressure);
    uint32_t MouseUp(int32_t button, double x, double y, double pressure);
    // first: the first contact moved.
    uint32_t MouseHover(double x, double y, bool first);
    uint32_t DoubleClick();
    // Ends a press the tool input still holds and the drawing tools' stroke;
    // undo tells whether that stroke is to be taken back.
    void AbortPress(bool& undo);

    // Points of a shape or path still waiting for their commit.
    bool HasPendingPoints() const { return false; }

    // ---- floating state, timer, tool mode ----
    bool IsFloating() const { return m_floating; }
    void ClearFloating() { m_floating = false; }
    // Commits a floating selection or a running free transform.
    uint32_t CommitFloating();
    uint32_t TimerCheck(bool& first, bool& second);
    // 0 normal, 1 filter preview.
    void SetToolMode(int32_t mode) { m_toolMode = mode; }
    int32_t GetToolMode() const { return m_toolMode; }

    // ---- wheel zoom at the last pointer position ----
    uint32_t WheelSmooth(int32_t delta);
    // One zoom step in / out; CHILD_SCROLL | NAVI | BRUSHCONTROL.
    uint32_t WheelStepIn();
    uint32_t WheelStepOut();

private:
    CMangaView* m_view;
    CMangaUndo* m_undo;
    CBrushEnv* m_env;
    std::atomic<bool> m_busy{false};
    bool m_floating = false;
    int32_t m_toolMode = 0;
    CMangaToolInput m_toolInput;
    CMangaTools m_tools;
    CKeyState m_keyState;
};

// Makes a pending liquify change final: the layers it touched are recorded
// as the undo step "Liquify Done" over the displaced area grown by the
// largest displacement and one pixel, the working copy of the current layer
// brought in line, the displacement and every saved tile cleared. Nothing
// without a current layer or a pending change. Under the wait cursor.
void CommitLiquify(CMangaEdit* edit);

} // namespace vask
