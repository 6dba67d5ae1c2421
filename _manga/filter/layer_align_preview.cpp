/*
 * Shows, applies or removes a layer alignment on the canvas. The preview gives layers temporary
 * move offsets, redraws and then resets them, whereas applying goes through MoveEachLayer and ends
 * with the same cleanup as cancelling.
 */
#include "_manga/filter/layer_align_preview.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/document/manga_doc.h"
#include "_manga/edit/layer_move_ops.h"
#include "_manga/layer/manga_layer.h"

#include <vector>

namespace vask {

namespace {

void SetLayerMoveOffset(CMangaLayer* layer, int32_t dx, int32_t dy)
{
    // Vector layers must be rendered again before a new offset shows, which also applies when it
    // returns to 0.
    layer->SetMoveOffset(dx, dy);
    if (layer->IsVector()) {
        layer->UpdateVector();
        layer->UpdateAll();
    }
}

} // namespace

void PreviewLayerAlign(CMangaCanvas* canvas, int32_t kind, int32_t mode, int32_t reference)
{
    TRect referenceRect;
    const std::vector<int32_t> triples = ComputeLayerMoveEach(canvas->GetEdit(), kind, mode, reference, referenceRect);
    CMangaDoc* doc = canvas->GetDoc();
    // Each group of three holds a layer index, dx and dy; the bound keeps an incomplete group from
    // being read.
    for (size_t i = 0; i + 2 < triples.size(); i += 3)
        SetLayerMoveOffset(doc->GetLayer(triples[i]), triples[i + 1], triples[i + 2]);
    canvas->GetView()->SetAlignRect(referenceRect);
    canvas->UpdateViewAll();
    // Must follow the redraw, or the layers would be drawn unmoved.
    ResetLayerMoveOffsets(canvas);
}

void DoLayerAlign(CMangaCanvas* canvas, int32_t kind, int32_t mode, int32_t reference)
{
    MoveEachLayer(canvas->GetEdit(), kind, mode, reference);
    CancelLayerAlign(canvas);
}

void CancelLayerAlign(CMangaCanvas* canvas)
{
    canvas->GetView()->SetAlignRect(TRect());
    canvas->UpdateViewAll();
}

void ResetLayerMoveOffsets(CMangaCanvas* canvas)
{
    CMangaDoc* doc = canvas->GetDoc();
    for (int32_t i = 0; i < doc->GetLayerCount(); ++i)
        SetLayerMoveOffset(doc->GetLayer(i), 0, 0);
}

} // namespace vask
