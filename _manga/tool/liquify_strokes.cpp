// Liquify and multi-layer strokes: the commit of a pending liquify change.
#include "_manga/brush/stroke_buffer.h"
#include "_manga/core/rect.h"
#include "_manga/document/manga_doc.h"
#include "_manga/edit/edit_frame.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/undo/manga_undo.h"

#include <vector>

namespace vask {

void CommitLiquify(CMangaEdit* edit)
{
    const CWaitCursorScope wait;
    CMangaDoc* doc = edit->GetDoc();
    CMangaLayer* layer = doc != nullptr ? doc->GetLayer(doc->GetCurrentIndex()) : nullptr;
    if (layer == nullptr)
        return;
    const CImageTile64& field = doc->GetStrokeBuffer().m_liquify64;
    const TRect bounds = field.GetContentBounds();
    if (bounds.IsEmpty() && !layer->HasBackup())
        return;
    int32_t marginX = 0;
    int32_t marginY = 0;
    GetDisplacementExtent(field, bounds, marginX, marginY);
    const TRect rect(bounds.x - marginX, bounds.y - marginY, bounds.w + 2 * marginX, bounds.h + 2 * marginY);
    const std::vector<int32_t> layers = doc->GetLayersInRect(rect, true, false);
    edit->GetUndo()->PushLayerLiquifyDone(*doc, layers, field, rect, "Liquify Done");
    doc->SyncWorkingCopies(bounds.x, bounds.y, bounds.w, bounds.h);
    doc->ResetLiquify();
}

} // namespace vask
