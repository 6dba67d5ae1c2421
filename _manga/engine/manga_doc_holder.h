// One open document with its undo stack, its stamp and the line of the
// canvas threads drawing on it. Every canvas window showing the document
// uses the same holder; the engine's registry or its own clipboard owns it.
#pragma once

#include "_manga/engine/drawing_turns.h"

#include <cstdint>

namespace vask {

class CMangaDoc;
class CMangaEngine;
class CMangaUndo;

class CMangaDocHolder {
public:
    // A new document over the engine's parts and an undo stack for it; stamp 0.
    explicit CMangaDocHolder(CMangaEngine* engine);
    // The undo stack first, then the document.
    ~CMangaDocHolder();
    CMangaDocHolder(const CMangaDocHolder&) = delete;
    CMangaDocHolder& operator=(const CMangaDocHolder&) = delete;

    CMangaDoc* GetDoc() const { return m_doc; }
    CMangaUndo* GetUndo() const { return m_undo; }
    // Deletes the held document and takes doc (ownership passes); the undo
    // stack works on it from now on and keeps its records.
    void SetDocument(CMangaDoc* doc);

    // The document's identity: its creation time in seconds since 1970, or
    // the number the auto-save recovery stored; 0 until set.
    uint32_t GetStamp() const { return m_stamp; }
    void SetStamp(uint32_t stamp) { m_stamp = stamp; }

    // The canvas threads of the document's views take turns through it.
    CDrawingTurns& GetDrawingTurns() { return m_turns; }

private:
    CMangaDoc* m_doc;   // owned
    CMangaUndo* m_undo; // owned
    uint32_t m_stamp;
    CDrawingTurns m_turns;
};

} // namespace vask
