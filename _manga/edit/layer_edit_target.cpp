/*
 * Sets a layer's edit target, flips its mask link and records layer visibility for undo; the first
 * two check the request, save the old properties and effect through PushProp and then make the
 * change, so a refused call returns false without an undo step.
 */
#include "_manga/edit/layer_edit_target.h"

#include "_manga/document/manga_doc.h"
#include "_manga/layer/layer_effect.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/undo/manga_undo.h"

namespace vask {
namespace {

void PushProp(CMangaEdit* edit, CMangaLayer& layer, int32_t index, const std::string& caption)
{
    const CLayerEffect& fx = layer.GetEffect();
    edit->GetUndo()->PushLayerProp(index, layer.GetProp(), fx.GetEffect(), fx.GetEdgePx(), fx.GetEdgeAlpha(),
                                   fx.GetEdgeIgnore(), caption);
}

} // namespace

bool SetLayerEditTarget(CMangaEdit* edit, int32_t index, int32_t target, const std::string& caption)
{
    CMangaDoc* doc = edit->GetDoc();
    CMangaLayer* layer = doc != nullptr ? doc->GetLayer(index) : nullptr;
    // Choosing the target already in use counts as refused.
    if (layer == nullptr || (target != 0 && target != 1) || layer->GetEditTarget() == target)
        return false;
    PushProp(edit, *layer, index, caption);
    layer->SetEditTarget(target);
    return true;
}

bool ToggleLayerMaskLink(CMangaEdit* edit, int32_t index, const std::string& caption)
{
    CMangaDoc* doc = edit->GetDoc();
    CMangaLayer* layer = doc != nullptr ? doc->GetLayer(index) : nullptr;
    if (layer == nullptr || !layer->HasMask())
        return false;
    PushProp(edit, *layer, index, caption);
    // Stored as a number: any value other than 0 counts as linked and becomes 0.
    layer->GetProp().m_maskLinked = layer->GetProp().m_maskLinked != 0 ? 0 : 1;
    return true;
}

bool PushLayerVisibleUndo(const CMangaDoc& doc, CMangaUndo* undo)
{
    // Changes no visibility itself.
    return undo->PushLayerVisibles(doc, "Layer Visible");
}

} // namespace vask
