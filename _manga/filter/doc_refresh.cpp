/*
 * Flags a document and one layer as changed, then refreshes the document's bounds.
 */
#include "_manga/filter/doc_refresh.h"

#include "_manga/document/manga_doc.h"

namespace vask {

void NoteLayerChanged(CMangaDoc* doc, CMangaLayer* layer)
{
    doc->SetModified();
    doc->MarkLayerChanged(layer);
    doc->UpdateDocumentBounds();
}

} // namespace vask
