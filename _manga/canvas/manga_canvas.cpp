/*
 * Ties one document to the view and the edit object that work on it. One constructor has the
 * engine open a document, the other adds a reference to a holder already in use, and both then go
 * through Init.
 */
#include "_manga/canvas/manga_canvas.h"

#include "_manga/canvas/manga_doc_holder.h"
#include "_manga/canvas/manga_engine.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/tool/manga_edit.h"

namespace vask {

CMangaCanvas::CMangaCanvas(CMangaEngine* engine) : m_engine(engine), m_holder(engine->OpenDocument())
{
    Init();
}

CMangaCanvas::CMangaCanvas(CMangaEngine* engine, CMangaDocHolder* holder)
    : m_engine(engine), m_holder(engine->AddDocumentRef(holder))
{
    Init();
}

CMangaCanvas::~CMangaCanvas()
{
    if (m_holder != nullptr)
        m_engine->ReleaseDocument(m_holder);
    delete m_edit;
    delete m_view;
}

void CMangaCanvas::Init()
{
    // Without a holder neither view nor edit object is made, and GetDoc returns null.
    if (m_holder == nullptr)
        return;
    // The view comes first because the edit object is built on it.
    m_view = new CMangaView(m_holder->GetDoc());
    m_edit = new CMangaEdit(m_view, m_holder->GetUndo(), m_engine->GetBrushEnv());
}

CMangaDoc* CMangaCanvas::GetDoc() const
{
    return m_holder != nullptr ? m_holder->GetDoc() : nullptr;
}

} // namespace vask
