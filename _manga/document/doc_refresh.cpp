/*
 * Carries a change in one layer through to the document's modified state, change marks and bounds,
 * or to the rendered caches.
 */
#include "_manga/document/doc_refresh.h"

#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/vector_list.h"
#include "_manga/layer/vector_object.h"

namespace vask {

void NoteLayerChanged(CMangaDoc* doc, CMangaLayer* layer)
{
    doc->SetModified();
    doc->MarkLayerChanged(layer);
    doc->UpdateDocumentBounds();
}

bool Refresh3DObject(CMangaDoc* doc)
{
    CMangaLayer* layer = doc->GetLayer(doc->GetCurrentIndex());
    if (layer == nullptr)
        return false;
    TMarkedList<CVectorObject>& objects = layer->GetVectorList().GetObjects();
    CVectorObject* object = objects.GetItem(objects.m_current);
    if (object == nullptr)
        return false;
    // The scene is rendered before the thumbnail and the layer are rebuilt, so that both are made
    // after the object has its new picture.
    object->Render3D();
    object->ResetThumb();
    object->RenderThumb();
    layer->UpdateVector();
    const bool result = layer->UpdateAll();
    doc->SetModified();
    return result;
}

} // namespace vask
