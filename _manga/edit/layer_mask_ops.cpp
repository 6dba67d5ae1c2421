#include "_manga/edit/layer_mask_ops.h"

#include "_manga/document/manga_doc.h"
#include "_manga/edit/layer_refresh.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/undo/manga_undo.h"

namespace vask {

namespace {

CMangaLayer* MaskOpLayer(CMangaEdit* edit)
{
    const CMangaDoc* doc = edit->GetDoc();
    return doc->GetLayer(doc->GetCurrentIndex());
}

} // namespace

bool AddLayerMask(CMangaEdit* edit)
{
    CommitLiquify(edit);
    CMangaLayer* layer = MaskOpLayer(edit);
    if (layer == nullptr)
        return false;
    edit->GetUndo()->PushLayerAddLM(edit->GetDoc()->GetCurrentIndex(), "Layer Mask");
    if (!layer->HasMask()) {
        layer->CreateMask(true);
        UpdateLayerAndMask(edit->GetView(), layer);
    }
    return true;
}

bool RemoveLayerMask(CMangaEdit* edit)
{
    CommitLiquify(edit);
    CMangaDoc* doc = edit->GetDoc();
    CMangaLayer* layer = MaskOpLayer(edit);
    if (layer == nullptr)
        return false;
    edit->GetUndo()->PushLayerRemoveLM(*layer, doc->GetCurrentIndex(), "Remove Mask");
    if (layer->DeleteMask()) {
        layer->UpdateAll();
        doc->RefreshCurrentLayer();
    }
    return true;
}

bool ApplyLayerMask(CMangaEdit* edit)
{
    CommitLiquify(edit);
    CMangaDoc* doc = edit->GetDoc();
    CMangaLayer* layer = MaskOpLayer(edit);
    if (layer == nullptr)
        return false;
    edit->GetUndo()->PushLayer(*layer, doc->GetCurrentIndex(), "Apply Mask");
    if (layer->HasMask() && !layer->IsVector() && layer->ApplyMask())
        UpdateLayerAll(edit->GetView(), layer, true);
    return true;
}

bool ToggleLayerMaskEnabled(CMangaEdit* edit)
{
    CMangaLayer* layer = MaskOpLayer(edit);
    if (layer == nullptr || !layer->HasMask())
        return false;
    edit->GetUndo()->PushLayerPropLM(*layer, edit->GetDoc()->GetCurrentIndex(), "Enable LM");
    CLayerMask* mask = layer->GetMask();
    const bool wasEnabled = mask->IsEnabled();
    mask->m_enabled = wasEnabled ? 0 : 1;
    if (wasEnabled)
        layer->SetEditTarget(0);
    UpdateLayerAll(edit->GetView(), layer, true);
    return true;
}

} // namespace vask
