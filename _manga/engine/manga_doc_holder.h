// One open document with its undo stack, its stamp, its drawing rulers and
// the line of the canvas threads drawing on it. Every canvas window showing the document
// uses the same holder; the engine's registry or its own clipboard owns it.
// The holder lists the canvases that show the document (GUI thread), so that
// a caller can ask whether any of them draws.
#pragma once

#include "_manga/engine/drawing_turns.h"
#include "_manga/ruler/snap_ruler.h"

#include <cstdint>
#include <vector>

namespace vask {

class CMangaCanvas;
class CMangaDoc;
class CMangaEngine;
class CMangaUndo;

class CMangaDocHolder {
public:
    // A new document over the engine's parts and this holder's snap ruler,
    // and an undo stack for it; stamp 0.
    explicit CMangaDocHolder(CMangaEngine* engine);
    // The undo stack first, then the document.
    ~CMangaDocHolder();
    CMangaDocHolder(const CMangaDocHolder&) = delete;
    CMangaDocHolder& operator=(const CMangaDocHolder&) = delete;

    CMangaDoc* GetDoc() const { return m_doc; }
    CMangaUndo* GetUndo() const { return m_undo; }
    // The document's own snap ruler: two documents drawn at once on their
    // canvas threads each read and change only their own.
    CSnapRuler* GetSnapRuler() { return &m_snapRuler; }
    // Deletes the held document and takes doc (ownership passes); the undo
    // stack works on it from now on and keeps its records.
    void SetDocument(CMangaDoc* doc);

    // The document's identity: its creation time in seconds since 1970, or
    // the number the auto-save recovery stored; 0 until set.
    uint32_t GetStamp() const { return m_stamp; }
    void SetStamp(uint32_t stamp) { m_stamp = stamp; }

    // ---- the canvases showing the document (GUI thread) ----
    // Each canvas adds itself when made and removes itself when deleted.
    void AddCanvas(CMangaCanvas* canvas);
    void RemoveCanvas(CMangaCanvas* canvas);
    const std::vector<CMangaCanvas*>& GetCanvases() const { return m_canvases; }
    // A canvas of the document other than except (null: any) draws or has
    // pen events queued (CMangaCanvas::IsDrawing): the document belongs to
    // that stroke, and nothing else may read or write it now.
    bool IsAnyCanvasDrawing(const CMangaCanvas* except = nullptr) const;
    // The canvas threads of the document's views take turns through it.
    CDrawingTurns& GetDrawingTurns() { return m_turns; }

private:
    CSnapRuler m_snapRuler; // before the document, which refers to it
    CMangaDoc* m_doc;       // owned
    CMangaUndo* m_undo; // owned
    uint32_t m_stamp;
    std::vector<CMangaCanvas*> m_canvases; // not owned
    CDrawingTurns m_turns;
};

} // namespace vask
