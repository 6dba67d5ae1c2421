/*
 * Runs a filter's kernels on document layers between an undo step and a refresh. The two
 * target-layer forms share RunOverTargets, which records the listed layers, hands them one by one
 * to a lambda that builds a context and picks a kernel, and then folds and refreshes them. The
 * current-layer form records a rectangle of one bitmap instead and gives up before touching pixels
 * when there is no kernel or the record fails. In all three the record must come before the first
 * kernel, since it has to hold the old pixels.
 */
#include "_manga/filter/filter_frame.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/document/manga_doc.h"
#include "_manga/edit/layer_refresh.h"
#include "_manga/kernel/filter_context.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/select_mask.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/undo/manga_undo.h"

namespace vask {

namespace {

// Null both without a selection and for a selection that has no tiles to give; callers take null
// as "the whole image".
const CImageTile8* GetSelectionTiles(const CMangaDoc* doc)
{
    CSelectMask* selection = doc->GetCurrentSelectMask();
    return selection != nullptr ? selection->GetTilesIfAny() : nullptr;
}

// The pixel kernel of the layer's kind on its bitmap; false when the filter
// has none for that kind.
bool RunPixelKernel(const TFilterKernels& kernels, const TFilterContext& context, CMangaLayer& layer)
{
    // An empty std::function throws when called, so each branch tests the kind and the kernel
    // together. A layer whose kernel is empty falls through to false.
    if (layer.IsKind64() && kernels.m_kernel64)
        kernels.m_kernel64(context, layer.m_image64);
    else if (layer.IsKind32() && kernels.m_kernel32)
        kernels.m_kernel32(context, layer.m_image32);
    else if (layer.IsKind8() && kernels.m_kernel8)
        kernels.m_kernel8(context, layer.m_image8);
    else if (layer.IsKind1() && kernels.m_kernel1)
        kernels.m_kernel1(context, layer.m_image1);
    else
        return false;
    return true;
}

void FilterLayerPixels(const TFilterKernels& kernels, const TFilterContext& context, CMangaLayer& layer)
{
    // Read before the kernel runs: whatever the kernel does to the revision meanwhile, the layer
    // ends at the old value plus one, for example 7 becomes 8. If no kernel ran, the revision is
    // not set at all.
    const uint32_t revision = layer.GetTileRevision();
    if (RunPixelKernel(kernels, context, layer) && kernels.m_keepRevisions)
        layer.SetTileRevision(revision + 1);
}

// The bitmap rectangle a current-layer filter records and refreshes.
TRect GetLayerFilterRect(const CMangaDoc* doc, const CMangaLayer& layer)
{
    CSelectMask* selection = doc->GetCurrentSelectMask();
    if (selection == nullptr || !selection->GetMask().HasContent())
        return TRect(layer.GetWidth(), layer.GetHeight());
    return TRect(selection->GetMask().GetTileBounds(), -layer.GetOfsX(), -layer.GetOfsY());
}

// Uses the layer offset, not the edit offset, because the record holds the bitmap even while the
// mask is the edit target.
TRect GetLayerUndoRect(const CMangaDoc* doc, const CMangaLayer& layer)
{
    const CImageTile8* tiles = GetSelectionTiles(doc);
    if (tiles == nullptr)
        return TRect(layer.GetWidth(), layer.GetHeight());
    return TRect(tiles->GetTileBounds(), -layer.GetOfsX(), -layer.GetOfsY());
}

// The begin step, filter on every target layer in list order, the end step;
// nothing at all for an empty target list.
void RunOverTargets(CMangaCanvas* canvas, const std::string& caption,
                    const std::function<void(CMangaLayer&)>& filter)
{
    // One copy of the list serves the begin step, the loop and the end step, so the layers
    // recorded are the ones refreshed. The record is pushed before any kernel is looked up: a
    // filter that has no kernel for these layers still leaves an undo entry, unlike
    // RunCurrentLayerFilter.
    const std::vector<int32_t> targets = canvas->GetDoc()->GetTargetLayers();
    if (targets.empty())
        return;
    BeginFilterUndo(canvas->GetEdit(), targets, caption);
    for (int32_t index : targets)
        filter(*canvas->GetDoc()->GetLayer(index));
    EndFilterUndo(canvas->GetEdit(), targets);
}

} // namespace

void SetupFilterContext(TFilterContext& context, CMangaCanvas* canvas, const CMangaLayer* layer,
                        TProgressFunc progress)
{
    const CImageTile8* tiles = GetSelectionTiles(canvas->GetDoc());
    const int32_t ox = layer->GetEditOfsX();
    const int32_t oy = layer->GetEditOfsY();
    context.m_progress = progress;
    context.m_mask = tiles;
    context.m_ofsX = ox;
    context.m_ofsY = oy;
    // With a selection, document coordinates become edit image coordinates by subtracting the
    // offset: bounds starting at (128, 64) with an edit offset of (28, -10) give a rectangle
    // starting at (100, 74).
    if (tiles == nullptr)
        context.m_rect = TRect(layer->GetEditWidth(), layer->GetEditHeight());
    else
        context.m_rect = TRect(tiles->GetTileBounds(), -ox, -oy);
}

void BeginFilterUndo(CMangaEdit* edit, const std::vector<int32_t>& targets, const std::string& caption)
{
    // Committed before the snapshot, so that the record already contains the liquified pixels and
    // undoing the filter returns to them.
    CommitLiquify(edit);
    if (targets.empty())
        return;
    edit->GetUndo()->PushLayerIndex(*edit->GetDoc(), targets, false, caption);
}

void EndFilterUndo(CMangaEdit* edit, const std::vector<int32_t>& targets)
{
    CMangaDoc* doc = edit->GetDoc();
    for (int32_t index : targets) {
        CMangaLayer* layer = doc->GetLayer(index);
        if (layer == nullptr)
            continue;
        // Folding waits until the kernels are done, because they can leave tiles uniform that were
        // not so before.
        layer->Optimize();
        if (layer->IsEditingLayer())
            UpdateLayerAll(edit->GetView(), layer, true);
        if (layer->IsEditingMask())
            UpdateMaskAll(edit->GetView(), layer);
    }
}

bool BeginLayerFilterUndo(CMangaEdit* edit, const std::string& caption)
{
    CMangaDoc* doc = edit->GetDoc();
    const int32_t index = doc->GetCurrentIndex();
    CMangaLayer* layer = doc->GetLayer(index);
    if (layer == nullptr)
        return false;
    const TRect rect = GetLayerUndoRect(doc, *layer);
    CMangaUndo* undo = edit->GetUndo();
    // The result of the push is passed on as it is; on false RunCurrentLayerFilter stops with the
    // pixels unchanged.
    if (layer->IsKind64())
        return undo->PushRect64(layer->m_image64, rect, index, caption);
    if (layer->IsKind32())
        return undo->PushRect32(layer->m_image32, rect, index, caption);
    if (layer->IsKind8())
        return undo->PushRect8(layer->m_image8, rect, index, caption);
    if (layer->IsKind1())
        return undo->PushRect1(layer->m_image1, rect, index, caption);
    return false;
}

void EndLayerFilterUndo(CMangaEdit* edit)
{
    CMangaDoc* doc = edit->GetDoc();
    // The layer is looked up again through the current index, so the current layer must not change
    // between the begin and end steps.
    CMangaLayer* layer = doc->GetLayer(doc->GetCurrentIndex());
    if (layer == nullptr)
        return;
    layer->Optimize();
    UpdateLayerRect(edit->GetView(), layer, GetLayerFilterRect(doc, *layer));
}

void RunTargetLayerFilter(CMangaCanvas* canvas, const std::string& caption, const TFilterKernels& kernels,
                          TProgressFunc progress)
{
    RunOverTargets(canvas, caption, [&](CMangaLayer& layer) {
        TFilterContext context;
        SetupFilterContext(context, canvas, &layer, progress);
        // With the mask as edit target and no mask kernel, neither branch runs: the layer keeps
        // its content although it is part of the undo record.
        if (kernels.m_ignoreEditTarget || layer.IsEditingLayer())
            FilterLayerPixels(kernels, context, layer);
        else if (layer.IsEditingMask() && kernels.m_kernelMask)
            kernels.m_kernelMask(context, layer.GetMask()->m_image);
    });
}

void RunTargetImageFilter(CMangaCanvas* canvas, const std::string& caption, const TFilterKernels& kernels,
                          TProgressFunc progress)
{
    CSelectMask* selection = canvas->GetDoc()->GetCurrentSelectMask();
    // The mask's address is passed even when it holds no tiles, so that case is left to the Init
    // functions; GetSelectionTiles would give null there.
    const CImageTile8* mask = selection != nullptr ? &selection->GetMask() : nullptr;
    RunOverTargets(canvas, caption, [&](CMangaLayer& layer) {
        const int32_t ox = layer.GetOfsX();
        const int32_t oy = layer.GetOfsY();
        TFilterContext context;
        // There is no branch for 1-bit layers, so m_kernel1 is ignored here, as are the mask
        // kernel and both flags of the kernel set.
        if (layer.IsKind64() && kernels.m_kernel64) {
            context.Init64(layer.m_image64, ox, oy, mask, progress);
            kernels.m_kernel64(context, layer.m_image64);
        } else if (layer.IsKind32() && kernels.m_kernel32) {
            context.Init32(layer.m_image32, ox, oy, mask, progress);
            kernels.m_kernel32(context, layer.m_image32);
        } else if (layer.IsKind8() && kernels.m_kernel8) {
            context.Init8(layer.m_image8, ox, oy, mask, progress);
            kernels.m_kernel8(context, layer.m_image8);
        }
    });
}

void RunCurrentLayerFilter(CMangaCanvas* canvas, const std::string& caption, const TFilterKernels& kernels,
                           TProgressFunc progress)
{
    CMangaDoc* doc = canvas->GetDoc();
    CMangaLayer* layer = doc->GetLayer(doc->GetCurrentIndex());
    if (layer == nullptr)
        return;
    // The same tests as in RunPixelKernel, made ahead of the undo push so that a layer without a
    // kernel adds nothing to the history. A new layer kind has to be added in both places.
    const bool hasKernel = (layer->IsKind64() && kernels.m_kernel64) || (layer->IsKind32() && kernels.m_kernel32) ||
                           (layer->IsKind8() && kernels.m_kernel8) || (layer->IsKind1() && kernels.m_kernel1);
    if (!hasKernel)
        return;
    TFilterContext context;
    SetupFilterContext(context, canvas, layer, progress);
    if (!BeginLayerFilterUndo(canvas->GetEdit(), caption))
        return;
    // The pixel kernel runs whatever the edit target is; neither m_kernelMask nor
    // m_ignoreEditTarget is consulted in this form.
    FilterLayerPixels(kernels, context, *layer);
    EndLayerFilterUndo(canvas->GetEdit());
}

} // namespace vask
