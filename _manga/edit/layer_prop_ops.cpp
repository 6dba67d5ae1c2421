// Layer property changes through the edit context.
#include "_manga/edit/layer_prop_ops.h"

#include "_manga/brush/brush_env.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/document/manga_doc.h"
#include "_manga/tool/edit_frame.h"
#include "_manga/layer/layer_effect.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/undo/manga_undo.h"

#include <string>
#include <vector>

namespace vask {

void PushPropOf(CMangaUndo& undo, CMangaLayer& layer, int32_t index, const std::string& caption)
{
    const CLayerEffect& effect = layer.GetEffect();
    undo.PushLayerProp(index, layer.GetProp(), effect.GetEffect(), effect.GetEdgePx(), effect.GetEdgeAlpha(),
                       effect.GetEdgeIgnore(), caption);
}

namespace {

// The layers a property change applies to, recorded under the single or
// the several-layers caption; single: the current layer alone.
std::vector<int32_t> RecordPropTargets(CMangaEdit* edit, const std::string& caption, bool& single)
{
    CMangaDoc* doc = edit->GetDoc();
    CMangaUndo* undo = edit->GetUndo();
    std::vector<int32_t> targets = doc->GetMarkedLayers();
    single = targets.size() == 1;
    if (single) {
        const int32_t index = doc->GetCurrentIndex();
        targets.assign(1, index);
        if (CMangaLayer* layer = doc->GetLayer(index))
            PushPropOf(*undo, *layer, index, caption);
        return targets;
    }
    undo->PushLayerPropMany(*doc, targets, caption + "2");
    return targets;
}

// The flag of the listed layers set to the inverse of the current layer's.
template <class TSet>
void ToggleFlag(CMangaEdit* edit, const std::string& caption, bool (CMangaLayer::*get)() const, TSet set,
                bool skipClosedFolders)
{
    CommitLiquify(edit);
    CMangaDoc* doc = edit->GetDoc();
    const CMangaLayer* current = doc->GetLayer(doc->GetCurrentIndex());
    const bool on = current != nullptr && !(current->*get)();
    bool single = false;
    for (const int32_t i : RecordPropTargets(edit, caption, single)) {
        CMangaLayer* layer = doc->GetLayer(i);
        if (layer == nullptr || (!single && skipClosedFolders && !doc->IsOpenInTree(i)))
            continue;
        set(*layer, on);
    }
    doc->SetModified();
}

} // namespace

void SetLayerBlendMode(CMangaEdit* edit, int32_t mode)
{
    CommitLiquify(edit);
    CWaitCursorScope wait;
    CMangaDoc* doc = edit->GetDoc();
    const int32_t index = doc->GetCurrentIndex();
    CMangaLayer* layer = doc->GetLayer(index);
    if (layer == nullptr)
        return;
    PushPropOf(*edit->GetUndo(), *layer, index, "Layer Property (Blend)");
    layer->SetMode(mode);
    if (edit->GetView() != nullptr)
        edit->GetView()->InvalidateAll();
    doc->UpdatePassThroughChains(false);
}

void SetLayersOpacity(CMangaEdit* edit, int32_t opacity)
{
    CommitLiquify(edit);
    CMangaDoc* doc = edit->GetDoc();
    bool single = false;
    for (const int32_t i : RecordPropTargets(edit, "Opacity", single)) {
        if (CMangaLayer* layer = doc->GetLayer(i))
            layer->SetAlpha(static_cast<uint8_t>(opacity));
    }
    doc->SetModified();
}

void ToggleLayersClipping(CMangaEdit* edit)
{
    CWaitCursorScope wait;
    ToggleFlag(edit, "Clipping", &CMangaLayer::IsClipping, [](CMangaLayer& l, bool on) { l.SetClipping(on); }, true);
    if (edit->GetView() != nullptr)
        edit->GetView()->InvalidateAll();
}

void ToggleLayersDraft(CMangaEdit* edit)
{
    ToggleFlag(edit, "Draft", &CMangaLayer::IsDraft, [](CMangaLayer& l, bool on) { l.SetDraft(on); }, false);
}

void ToggleLayersLocked(CMangaEdit* edit)
{
    ToggleFlag(edit, "Locked", &CMangaLayer::IsLocked, [](CMangaLayer& l, bool on) { l.SetLocked(on); }, false);
}

void ToggleLayersProtectAlpha(CMangaEdit* edit)
{
    ToggleFlag(edit, "ProtectAlpha", &CMangaLayer::IsProtectAlpha,
               [](CMangaLayer& l, bool on) { l.SetProtectAlpha(on); }, false);
}

void ToggleReferenceLayer(CMangaEdit* edit, int32_t index)
{
    CommitLiquify(edit);
    CMangaDoc* doc = edit->GetDoc();
    std::vector<int32_t> all;
    for (int32_t i = 0; i < doc->GetLayerCount(); ++i)
        all.push_back(i);
    edit->GetUndo()->PushLayerPropMany(*doc, all, "Reference");
    for (const int32_t i : all) {
        CMangaLayer* layer = doc->GetLayer(i);
        layer->SetReference(i == index && !layer->IsReference());
    }
}

void SetLayerColorFromForeground(CMangaEdit* edit)
{
    CommitLiquify(edit);
    CMangaDoc* doc = edit->GetDoc();
    const std::vector<int32_t> layers = doc->GetSelectedRasterLayers();
    if (layers.empty() || doc->GetBrushEnv() == nullptr)
        return;
    const uint32_t colour = doc->GetBrushEnv()->GetForeColor();
    edit->GetUndo()->PushLayerPropMany(*doc, layers, "LayerColor");
    for (const int32_t i : layers) {
        CMangaLayer* layer = doc->GetLayer(i);
        if (layer->IsKind1() || layer->IsKind8())
            layer->SetColor(colour);
    }
}

void SetLayersUIColor(CMangaEdit* edit, uint32_t colour)
{
    CMangaDoc* doc = edit->GetDoc();
    const std::vector<int32_t> layers = doc->GetExpandedSelection();
    edit->GetUndo()->PushLayerPropMany(*doc, layers, "UI Color");
    for (const int32_t i : layers)
        doc->GetLayer(i)->SetUiColor(colour);
}

uint32_t GetLayerUIColorOfEntry(int32_t entry)
{
    static const uint32_t kColours[] = {0u,          0xFFA4E4E5u, 0xFF7D9BE7u, 0xFFD497F7u, 0xFFED8798u, 0xFFF2B967u,
                                        0xFFF0EC87u, 0xFFB7E9ABu, 0xFF79C07Eu, 0xFFAD9676u, 0xFFBBBBBBu};
    return entry >= 0 && entry <= 10 ? kColours[entry] : 0u;
}

void RecordLayerVisibility(const CMangaDoc& doc, CMangaUndo& undo)
{
    undo.PushLayerVisibles(doc, "Layer Visible");
}

} // namespace vask
