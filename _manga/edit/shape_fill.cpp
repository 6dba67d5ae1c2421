/*
 * Sends a coverage image to the fill routine that matches the layer's mask or pixel format, then
 * refreshes the view over the rectangle handed back in changed. The fill routines receive the
 * document and not the layer, so the layer passed in must be the document's current one for paint
 * and refresh to meet.
 */
#include "_manga/edit/shape_fill.h"

#include "_manga/core/profiling.h"
#include "_manga/document/manga_doc.h"
#include "_manga/edit/layer_refresh.h"
#include "_manga/edit/coverage_fill.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/tool/manga_edit.h"

namespace vask {

namespace {

// The slot times the view refresh alone; the fill has finished before Start.
const int32_t kShapeFillSlot = 80;

} // namespace

bool IsShapeTargetLayer(CMangaEdit* edit)
{
    CMangaDoc* doc = edit->GetDoc();
    const CMangaLayer* layer = doc->GetLayer(doc->GetCurrentIndex());
    return layer != nullptr && (layer->IsRasterOrFolder() || layer->IsVector());
}

void FillShape(CMangaEdit* edit, CMangaLayer* layer, CImageTile8& coverage, int32_t colour)
{
    CMangaDoc* doc = edit->GetDoc();
    CMangaUndo* undo = edit->GetUndo();
    const TPixel32 paint{static_cast<uint32_t>(colour)};
    CProfileTimer& timer = GetProfileTimer();
    TRect changed;
    // Mask editing takes precedence over the pixel format, and the early return keeps the layer's
    // pixels out of it.
    if (layer->IsEditingMask()) {
        FillCoverageMask(changed, paint, coverage, doc, undo, "Fill Shape (Mask)");
        timer.Start(kShapeFillSlot);
        UpdateMaskRect(edit->GetView(), layer, changed);
        timer.Stop(kShapeFillSlot);
        return;
    }
    const std::string caption = "Fill Shape (Layer)";
    if (layer->IsKind64())
        FillCoverage64(changed, paint, coverage, doc, undo, caption);
    else if (layer->IsKind32())
        FillCoverage32(changed, paint, coverage, doc, undo, caption);
    else if (layer->IsKind8())
        FillCoverage8(changed, paint, coverage, doc, undo, caption);
    else if (layer->IsKind1())
        FillCoverage1(changed, paint, coverage, doc, undo, caption);
    timer.Start(kShapeFillSlot);
    UpdateLayerRect(edit->GetView(), layer, changed);
    timer.Stop(kShapeFillSlot);
}

} // namespace vask
