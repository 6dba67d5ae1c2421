// Liquify and multi-layer strokes: the undo records of strokes that change
// more than the current layer, and the commit of a pending liquify change.
#include "_manga/brush/stroke_buffer.h"
#include "_manga/core/profiling.h"
#include "_manga/core/rect.h"
#include "_manga/document/manga_doc.h"
#include "_manga/tool/edit_frame.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/tool/manga_tools.h"
#include "_manga/undo/manga_undo.h"

#include <vector>

namespace vask {

namespace {

const int kSlotLayerRecord = 20;
const int32_t kTile = 128;

} // namespace

// Leaves every layer it returns swapped with its backup, so the caller must swap each of them once
// more, as PaintBrushes does after taking the undo record. docRect receives the area moved by the
// layer's offset.
std::vector<int32_t> CMangaTools::CollectStrokeLayers(CMangaLayer* layer, const TRect& area, TRect& docRect)
{
    CMangaDoc* doc = GetDoc();
    docRect = TRect(area, layer->GetOfsX(), layer->GetOfsY());
    const std::vector<int32_t> layers = doc->GetLayersInRect(docRect, false, true);
    for (const int32_t index : layers)
        doc->GetLayer(index)->SwapWithBackup();
    return layers;
}

void CMangaTools::PaintBrushes(CMangaLayer* layer, const TRect& area)
{
    GetProfileTimer().Start(kSlotLayerRecord);
    CMangaDoc* doc = GetDoc();
    TRect docRect;
    const std::vector<int32_t> layers = CollectStrokeLayers(layer, area, docRect);
    // Recorded between the two swaps, while the layers are exchanged with their backups. The loop
    // below swaps them back and clears the backups, so the push cannot move below it.
    m_owner->GetUndo()->PushLayerIndexRect(*doc, layers, docRect, false, "Brushes");
    for (const int32_t index : layers) {
        CMangaLayer* touched = doc->GetLayer(index);
        touched->SwapWithBackup();
        touched->ClearBackups();
        touched->UpdateThumb();
        if (!touched->IsFolder())
            touched->SetModified();
    }
    GetProfileTimer().Stop(kSlotLayerRecord);
}

void CMangaTools::PaintLiquify(CMangaLayer* layer, const TRect& area)
{
    TRect rect = area;
    rect.AlignOutSquare(kTile);
    rect = TRect(rect, layer->GetOfsX(), layer->GetOfsY());
    GetProfileTimer().Start(kSlotLayerRecord);
    CMangaDoc* doc = GetDoc();
    CStrokeBuffer& buffer = doc->GetStrokeBuffer();
    const std::vector<int32_t> layers = doc->GetLayersInRect(rect, true, false);
    // The record gets the base field, which does not yet contain this stroke; the copy at the end
    // of the method must therefore stay after this call.
    m_owner->GetUndo()->PushLayerLiquify(*doc, layers, buffer.m_liquifyBase64, rect, "Liquify");
    for (const int32_t index : layers) {
        doc->GetLayer(index)->UpdateThumb();
        doc->GetLayer(index)->SetModified();
    }
    GetProfileTimer().Stop(kSlotLayerRecord);
    const CImageTile64& field = buffer.m_liquify64;
    // Brings the base up to this stroke inside rect, so that the next stroke's record starts from
    // here. Fields of different sizes are not copied.
    if (!rect.IsEmpty() && buffer.m_liquifyBase64.m_width == field.m_width &&
        buffer.m_liquifyBase64.m_height == field.m_height)
        buffer.m_liquifyBase64.CopyTilesInRect(field, &rect);
}

void CommitLiquify(CMangaEdit* edit)
{
    const CWaitCursorScope wait;
    CMangaDoc* doc = edit->GetDoc();
    CMangaLayer* layer = doc != nullptr ? doc->GetLayer(doc->GetCurrentIndex()) : nullptr;
    if (layer == nullptr)
        return;
    const CImageTile64& field = doc->GetStrokeBuffer().m_liquify64;
    const TRect bounds = field.GetContentBounds();
    // An empty displacement alone does not end the commit: a current layer that still has a backup
    // is carried through.
    if (bounds.IsEmpty() && !layer->HasBackup())
        return;
    int32_t marginX = 0;
    int32_t marginY = 0;
    GetDisplacementExtent(field, bounds, marginX, marginY);
    // Grown on both sides, hence twice the margin in the size: x 100, width 50 and margin 8 give x
    // 92, width 66.
    const TRect rect(bounds.x - marginX, bounds.y - marginY, bounds.w + 2 * marginX, bounds.h + 2 * marginY);
    const std::vector<int32_t> layers = doc->GetLayersInRect(rect, true, false);
    edit->GetUndo()->PushLayerLiquifyDone(*doc, layers, field, rect, "Liquify Done");
    edit->GetTools()->SyncWorkingCopies(layer, bounds);
    // field refers to the buffer inside the document, so the reset has to wait until the undo
    // record and the working copies are done with it.
    doc->ResetLiquify();
}

} // namespace vask
