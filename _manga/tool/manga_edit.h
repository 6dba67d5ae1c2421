// The edit context of one canvas: what every tool handler and every undoable
// edit operation receives first, and through which they reach the view, the
// document, the undo stack and the brush environment. Only what the edit
// operations read of it exists so far; the pointer and tablet input, the
// tools and their previews come with the canvas tools.
#pragma once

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
    bool IsBusy() const { return m_busy; }
    void SetBusy(bool on) { m_busy = on; }

private:
    CMangaView* m_view;
    CMangaUndo* m_undo;
    CBrushEnv* m_env;
    bool m_busy = false;
};

// Records a pending liquify change of the current layer as the undo step
// "Liquify Done", applies it and clears it. Liquify changes come from the
// liquify tool, which is not built yet, so there is nothing to commit.
void CommitLiquify(CMangaEdit* edit);

} // namespace vask
