/*
 * Ties a document to the undo stack that works on it: both are made together, a replaced document
 * is passed on to the stack, and the stack is deleted first, while its document still exists.
 * Canvases enter and leave a plain list, which the drawing query walks.
 */
#include "_manga/engine/manga_doc_holder.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/document/manga_doc.h"
#include "_manga/undo/manga_undo.h"

#include <algorithm>

namespace vask {

CMangaDocHolder::CMangaDocHolder(CMangaEngine* engine)
    : m_doc(engine->NewDocument(&m_snapRuler)), m_undo(new CMangaUndo(m_doc)), m_stamp(0)
{
}

CMangaDocHolder::~CMangaDocHolder()
{
    delete m_undo;
    delete m_doc;
}

void CMangaDocHolder::SetDocument(CMangaDoc* doc)
{
    delete m_doc;
    m_doc = doc;
    m_undo->SetDocument(doc);
}

void CMangaDocHolder::AddCanvas(CMangaCanvas* canvas)
{
    m_canvases.push_back(canvas);
}

void CMangaDocHolder::RemoveCanvas(CMangaCanvas* canvas)
{
    // A canvas that is not listed leaves the list unchanged.
    m_canvases.erase(std::remove(m_canvases.begin(), m_canvases.end(), canvas), m_canvases.end());
}

bool CMangaDocHolder::IsAnyCanvasDrawing(const CMangaCanvas* except) const
{
    // Stops at the first canvas that draws; an empty list gives false.
    return std::any_of(m_canvases.begin(), m_canvases.end(),
                       [except](const CMangaCanvas* canvas) { return canvas != except && canvas->IsDrawing(); });
}

} // namespace vask
