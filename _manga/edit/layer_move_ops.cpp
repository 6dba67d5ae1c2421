#include "_manga/edit/layer_move_ops.h"

#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/select_mask.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/undo/manga_undo.h"

namespace vask {

namespace {

bool IsAlignable(const CMangaDoc* doc, int32_t index)
{
    const CMangaLayer* layer = doc->GetLayer(index);
    return doc->IsLayerMarked(index) && (layer->IsRaster() || layer->IsText() || layer->IsVector());
}

TRect GetReferenceRect(CMangaDoc* doc, int32_t reference)
{
    if (reference == 1) {
        if (doc->HasSelection())
            return doc->GetCurrentSelectMask()->GetMask().GetContentBounds();
        return TRect(doc->GetWidth(), doc->GetHeight());
    }
    TRect united;
    bool first = true;
    for (int32_t i = 0; i < doc->GetLayerCount(); ++i) {
        if (!IsAlignable(doc, i))
            continue;
        CMangaLayer* layer = doc->GetLayer(i);
        const TRect bounds(layer->GetBounds(), layer->GetOfsX(), layer->GetOfsY());
        if (first)
            united = bounds;
        else
            united.Include(bounds);
        first = false;
    }
    return united;
}

// The move of one axis: q and b are the reference's and the layer's start
// and length on it, side 0 the low edge, 1 the centre, 2 the high edge.
int32_t AxisMove(int32_t q, int32_t qLength, int32_t b, int32_t bLength, int32_t side, bool centreOnEdge)
{
    if (side == 0)
        return q - b - (centreOnEdge ? bLength / 2 : 0);
    if (side == 1)
        return q + qLength / 2 - b - bLength / 2;
    return q + qLength - b - bLength + (centreOnEdge ? bLength / 2 : 0);
}

} // namespace

std::vector<int32_t> ComputeLayerMoveEach(CMangaEdit* edit, int32_t edge, int32_t centreOnEdge, int32_t reference,
                                          TRect& referenceRect)
{
    CMangaDoc* doc = edit->GetDoc();
    referenceRect = GetReferenceRect(doc, reference);
    std::vector<int32_t> triples;
    for (int32_t i = 0; i < doc->GetLayerCount(); ++i) {
        if (!IsAlignable(doc, i))
            continue;
        CMangaLayer* layer = doc->GetLayer(i);
        const TRect b = layer->GetBounds();
        const TRect q(referenceRect, -layer->GetOfsX(), -layer->GetOfsY());
        int32_t dx = 0;
        int32_t dy = 0;
        if (edge <= 2)
            dx = AxisMove(q.x, q.w, b.x, b.w, edge, centreOnEdge == 1);
        else
            dy = AxisMove(q.y, q.h, b.y, b.h, edge - 3, centreOnEdge == 1);
        triples.insert(triples.end(), {i, dx, dy});
    }
    return triples;
}

void MoveEachLayer(CMangaEdit* edit, int32_t edge, int32_t centreOnEdge, int32_t reference)
{
    TRect referenceRect;
    const std::vector<int32_t> triples = ComputeLayerMoveEach(edit, edge, centreOnEdge, reference, referenceRect);
    if (triples.empty())
        return;
    edit->GetUndo()->PushLayerMoveEach(triples, "Layer Move Each");
    std::vector<TLayerMove> moves;
    for (size_t i = 0; i + 2 < triples.size(); i += 3)
        moves.push_back(TLayerMove{triples[i], triples[i + 1], triples[i + 2]});
    edit->GetDoc()->MoveLayersAndSnapshot(moves, false);
}

} // namespace vask
