#include "_manga/engine/manga_doc_holder.h"

#include "_manga/engine/manga_engine.h"
#include "_manga/document/manga_doc.h"
#include "_manga/undo/manga_undo.h"

namespace vask {

CMangaDocHolder::CMangaDocHolder(CMangaEngine* engine)
    : m_doc(engine->NewDocument()), m_undo(new CMangaUndo(m_doc)), m_stamp(0)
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

} // namespace vask
