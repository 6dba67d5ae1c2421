/*
 * Drives the filter preview that the view holds, reached anew through the canvas in each call. The
 * usual path is a Start function, then RunFilterPreviewKernels on the copies, then one of the
 * refresh functions, and an End function when the dialog is done. Kernels write into the copies in
 * place, so a second pass without a new start filters pixels that are already filtered.
 * ShowLayerSubstitute works without the preview object and changes what a layer's render caches
 * show.
 */
#include "_manga/filter/filter_previews.h"

#include "_manga/canvas/filter_preview.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/document/manga_doc.h"
#include "_manga/kernel/filter_context.h"
#include "_manga/filter/filter_frame.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"

namespace vask {

namespace {

// The layer decides the depth and the edit target, the entry supplies the image to write. A null
// image pointer in the entry skips the kernel, as an empty kernel does.
void RunEntryKernels(const TFilterKernels& kernels, const TFilterContext& context, const CMangaLayer& layer,
                     const TFilterPreviewEntry& entry)
{
    if (kernels.m_ignoreEditTarget || layer.IsEditingLayer()) {
        if (layer.IsKind64() && entry.m_image64 != nullptr && kernels.m_kernel64)
            kernels.m_kernel64(context, *entry.m_image64);
        else if (layer.IsKind32() && entry.m_image32 != nullptr && kernels.m_kernel32)
            kernels.m_kernel32(context, *entry.m_image32);
        else if (layer.IsKind8() && entry.m_image8 != nullptr && kernels.m_kernel8)
            kernels.m_kernel8(context, *entry.m_image8);
        else if (layer.IsKind1() && entry.m_image1 != nullptr && kernels.m_kernel1)
            kernels.m_kernel1(context, *entry.m_image1);
    } else if (layer.IsEditingMask() && entry.m_mask != nullptr && kernels.m_kernelMask) {
        kernels.m_kernelMask(context, *entry.m_mask);
    }
}

bool IsTiledDisplay(const CMangaCanvas* canvas)
{
    return canvas->GetDoc()->GetSettings()->m_tiledDisplay != 0;
}

} // namespace

double StartTargetLayerPreview(CMangaCanvas* canvas)
{
    CFilterPreview* preview = canvas->GetView()->GetFilterPreview();
    preview->Start(canvas->GetDoc()->GetTargetLayers(), kFilterPreviewMargin);
    // Read after Start, so that it belongs to the preview just made. With a scale of 0.25 a 40
    // pixel radius becomes 10.
    return preview->GetScale();
}

double StartCurrentLayerPreview(CMangaCanvas* canvas)
{
    CFilterPreview* preview = canvas->GetView()->GetFilterPreview();
    preview->StartCurrentLayer(kFilterPreviewMargin);
    return preview->GetScale();
}

void RunFilterPreviewKernels(CMangaCanvas* canvas, const TFilterKernels& kernels)
{
    CMangaView* view = canvas->GetView();
    CFilterPreview* preview = view->GetFilterPreview();
    for (int32_t i = 0; i < preview->GetCount(); ++i) {
        const CMangaLayer* layer = canvas->GetDoc()->GetLayer(preview->GetLayerIndex(i));
        if (layer == nullptr)
            continue;
        TFilterContext context;
        // The context comes from the view and not from SetupFilterContext, whose rectangle and
        // offsets are in full-size pixels and would not fit a reduced copy. Nothing is redrawn
        // here; the caller refreshes afterwards.
        view->GetFilterTarget(layer, context);
        RunEntryKernels(kernels, context, *layer, preview->GetEntry(i));
    }
}

void ResetFilterPreview(CMangaCanvas* canvas)
{
    // Restarts on the current layer alone, even if the preview before it covered all target
    // layers.
    canvas->GetView()->GetFilterPreview()->StartCurrentLayer(kFilterPreviewMargin);
    canvas->UpdateViewAll();
}

void EndFilterPreview(CMangaCanvas* canvas)
{
    EndFilterPreviewKeepMode(canvas);
    canvas->GetEdit()->SetToolMode(0);
}

void EndFilterPreviewKeepMode(CMangaCanvas* canvas)
{
    canvas->GetView()->GetFilterPreview()->End();
    canvas->UpdateViewAll();
}

void StartFilterPreviewMode(CMangaCanvas* canvas, CMangaEdit::TToolModeCallback callback)
{
    canvas->BeginToolMode();
    canvas->GetEdit()->SetToolModeCallback(callback);
}

void StartFilterPreviewFull(CMangaCanvas* canvas)
{
    // Takes no margin and returns no scale: the buffers are full size, so pixel lengths are used
    // unchanged.
    canvas->GetView()->GetFilterPreview()->StartFull(canvas->GetDoc()->GetTargetLayers());
}

void RefreshFilterPreview(CMangaCanvas* canvas)
{
    if (IsTiledDisplay(canvas))
        canvas->GetView()->UpdateTiled(false);
    else
        canvas->UpdateViewAll();
}

void RefreshFilterPreviewTiled(CMangaCanvas* canvas)
{
    if (IsTiledDisplay(canvas))
        canvas->GetView()->UpdateForPreview();
    else
        canvas->UpdateViewAll();
}

void ShowLayerSubstitute(CMangaCanvas* canvas, int32_t layerIndex, CImageTile64* image64, CImageTile32* image32)
{
    // One target that is not a colour layer blocks the substitute, even when layerIndex itself
    // names a colour layer.
    if (!AreFilterTargetsColor(canvas))
        return;
    CMangaLayer* layer = canvas->GetDoc()->GetLayer(layerIndex);
    if (layer == nullptr || !layer->IsEditingLayer())
        return;
    // The image must match the layer's depth as well as its size. A 64-bit layer given just
    // image32, or an image one pixel too wide, keeps its present caches without any report.
    if (layer->IsKind64() && image64 != nullptr && image64->m_width == layer->m_image64.m_width &&
        image64->m_height == layer->m_image64.m_height)
        layer->RebuildLevelsFrom64(*image64);
    else if (layer->IsKind32() && image32 != nullptr && image32->m_width == layer->m_image32.m_width &&
             image32->m_height == layer->m_image32.m_height)
        layer->RebuildLevelsFrom32(*image32);
}

bool AreFilterTargetsColor(CMangaCanvas* canvas)
{
    const CMangaDoc* doc = canvas->GetDoc();
    for (int32_t index : doc->GetTargetLayers())
        if (!doc->GetLayer(index)->IsColor())
            return false;
    return true;
}

} // namespace vask
