#include "_manga/edit/layer_refresh.h"

#include "_manga/canvas/manga_view.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/vector_object.h"
#include "_manga/tool/manga_edit.h"

namespace vask {

namespace {

const int32_t kKind3D = 12;

} // namespace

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
