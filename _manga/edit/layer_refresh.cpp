#include "_manga/edit/layer_refresh.h"

#include "_manga/canvas/manga_view.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/vector_object.h"
#include "_manga/tool/manga_edit.h"

namespace vask {

namespace {

const int32_t kKind3D = 12;

// The document marks of a changed layer.
void MarkLayerEdited(CMangaLayer* layer)
{
    CMangaDoc* doc = layer->GetDoc();
    if (doc == nullptr)
        return;
    doc->SetModified();
    doc->MarkLayerChanged(layer);
    doc->UpdateDocumentBounds();
}

} // namespace

void UpdateLayerRect(CMangaView* view, CMangaLayer* layer, int32_t x, int32_t y, int32_t w, int32_t h)
{
    layer->UpdateCacheRect(x, y, w, h);
    if (CMangaDoc* doc = layer->GetDoc())
        doc->SyncWorkingCopies(x, y, w, h);
    if (view != nullptr)
        view->InvalidateRect(x + layer->GetOfsX(), y + layer->GetOfsY(), w, h);
    MarkLayerEdited(layer);
}

void UpdateLayerAll(CMangaView* view, CMangaLayer* layer, bool snapshot)
{
    layer->ClearThumbs();
    layer->UpdateAll();
    if (snapshot && layer->GetDoc() != nullptr)
        layer->GetDoc()->SnapshotCurrentLayer();
    if (view != nullptr)
        view->InvalidateAll();
    MarkLayerEdited(layer);
}

void UpdateMaskRect(CMangaView* view, CMangaLayer* layer, int32_t x, int32_t y, int32_t w, int32_t h)
{
    CLayerMask* mask = layer->GetMask();
    if (mask == nullptr)
        return;
    mask->UpdateReductionsRect(x, y, w, h);
    if (view != nullptr)
        view->InvalidateRect(x + mask->GetOfsX(), y + mask->GetOfsY(), w, h);
    CMangaDoc* doc = layer->GetDoc();
    if (doc == nullptr)
        return;
    doc->SetModified();
    doc->MarkLayerChanged(layer);
    doc->SyncMaskCopy(x, y, w, h);
}

void UpdateMaskAll(CMangaView* view, CMangaLayer* layer)
{
    if (const CLayerMask* mask = layer->GetMask())
        UpdateMaskRect(view, layer, 0, 0, mask->GetWidth(), mask->GetHeight());
}

void UpdateVectorLayer(CMangaEdit* edit, CMangaLayer* layer, CVectorObject* object)
{
    if (object != nullptr) {
        if (object->GetKind() == kKind3D)
            object->Render3D();
        object->ResetThumb();
        object->RenderThumb();
    }
    CMangaDoc* doc = edit->GetDoc();
    if (layer != nullptr) {
        if (layer->IsVector())
            layer->UpdateVector();
        layer->UpdateThumb();
        if (doc != nullptr)
            doc->MarkLayerChanged(layer);
    }
    if (CMangaView* view = edit->GetView())
        view->InvalidateAll();
    if (doc != nullptr)
        doc->SetModified();
}

} // namespace vask
