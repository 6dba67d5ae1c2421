/*
 * Takes the mask off the current layer as one undoable step, and rebuilds the layer and refreshes
 * the document's current-layer state only when DeleteMask reports success.
 */
#include "_manga/edit/layer_mask_ops.h"

#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/undo/manga_undo.h"

namespace vask {

bool RemoveLayerMask(CMangaEdit* edit)
{
    CommitLiquify(edit);
    CMangaDoc* doc = edit->GetDoc();
    CMangaLayer* layer = doc->GetLayer(doc->GetCurrentIndex());
    if (layer == nullptr)
        return false;
    // Recorded before DeleteMask, while the layer still has the state that undo must bring back.
    edit->GetUndo()->PushLayerRemoveLM(*layer, doc->GetCurrentIndex(), "Remove Mask");
    if (layer->DeleteMask()) {
        layer->UpdateAll();
        doc->RefreshCurrentLayer();
    }
    return true;
}

bool AddLayerMask(CMangaEdit* edit)
{
    (void)edit;
    return false;
}

bool ApplyLayerMask(CMangaEdit* edit)
{
    (void)edit;
    return false;
}

bool ToggleLayerMask(CMangaEdit* edit)
{
    (void)edit;
    return false;
}

} // namespace vask
