#include "_manga/edit/layer_move_ops.h"

#include "_manga/canvas/manga_view.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/document/manga_doc.h"
#include "_manga/edit/layer_refresh.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/layer/select_mask.h"
#include "_manga/layer/vector_list.h"
#include "_manga/layer/vector_object.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/tool/tool_input.h"
#include "_manga/canvas/transform_session.h"
#include "_manga/undo/manga_undo.h"

#include <algorithm>
#include <cmath>

namespace vask {

namespace {

// A text that moved by (dx, dy) could not draw what the page would show of
// it is named for the window's warning: true, and the layer is to stay.
bool IsTextMoveRefused(CMangaEdit* edit, const CMangaLayer& layer, int32_t dx, int32_t dy)
{
    if (layer.CanDrawTextMovedBy(dx, dy))
        return false;
    edit->NoteRefusedText(layer);
    return true;
}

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
    std::vector<int32_t> triples = ComputeLayerMoveEach(edit, edge, centreOnEdge, reference, referenceRect);
    for (size_t i = 0; i + 2 < triples.size();) {
        if (IsTextMoveRefused(edit, *edit->GetDoc()->GetLayer(triples[i]), triples[i + 1], triples[i + 2]))
            triples.erase(triples.begin() + i, triples.begin() + i + 3);
        else
            i += 3;
    }
    if (triples.empty())
        return;
    edit->GetUndo()->PushLayerMoveEach(triples, "Layer Move Each");
    std::vector<TLayerMove> moves;
    for (size_t i = 0; i + 2 < triples.size(); i += 3)
        moves.push_back(TLayerMove{triples[i], triples[i + 1], triples[i + 2]});
    edit->GetDoc()->MoveLayersAndSnapshot(moves, false);
    UpdateMovedLayers(edit->GetView(), *edit->GetDoc(), moves);
}

bool MoveTextLayer(CMangaEdit* edit, CMangaLayer& layer, int32_t index, int32_t dx, int32_t dy, const char* caption)
{
    if (!layer.MoveDrawable(dx, dy)) {
        edit->NoteRefusedText(layer);
        // A drag showed the text at its new place.
        if (edit->GetView() != nullptr)
            edit->GetView()->InvalidateAll();
        return false;
    }
    edit->GetUndo()->PushLayerMove(layer, index, dx, dy, caption);
    UpdateMovedLayer(edit->GetView(), &layer, true);
    return true;
}

// ---- pending moves ----

namespace {

bool IsMovedByPendingMove(const CMangaDoc* doc, int32_t index)
{
    return doc->IsLayerMarked(index) || doc->IsMarkedInTree(index);
}

// What a multi-layer commit moves of the layer: nothing for a folder
// without a mask or an adjustment layer.
bool HasMovablePart(const CMangaLayer& layer)
{
    return layer.IsRasterOrPen() || layer.IsText() || layer.IsVector() || (layer.IsFolder() && layer.HasMask());
}

void RenderThumbs(CVectorList& objects, bool selectedOnly)
{
    for (int32_t k = 0; k < objects.GetCount(); ++k) {
        if (!selectedOnly || (objects.IsMarked(k) && objects.GetItem(k)->IsVisible()))
            objects.GetItem(k)->RenderThumb();
    }
}

// The selected, visible objects of the current vector layer by (dx, dy) as
// "Move Vector"; false (nothing recorded) for an immovable layer.
bool CommitVectorMove(CMangaEdit* edit, CMangaLayer& layer, int32_t index, int32_t dx, int32_t dy, bool snap)
{
    if (!layer.HasMovableContent())
        return false;
    CVectorList& objects = layer.GetVectorList();
    if (objects.HasAnyMark()) {
        edit->GetUndo()->PushVectorMoves(layer, index, dx, dy, "Move Vector", snap);
        CMangaDoc* doc = edit->GetDoc();
        const double zoom = edit->GetView()->GetViewTransform()->GetZoom();
        for (int32_t k = 0; k < objects.GetCount(); ++k) {
            CVectorObject* object = objects.GetItem(k);
            if (!objects.IsMarked(k) || !object->IsVisible())
                continue;
            object->Offset(dx, dy);
            if (snap)
                object->SnapToRuler(*doc->GetSnapRuler(), &doc->GetSettings()->m_grid, zoom, doc->GetDpi());
        }
        RenderThumbs(objects, true);
    }
    UpdateVectorLayer(edit, &layer, nullptr);
    return true;
}

uint32_t CommitSingleMove(CMangaEdit* edit, CMangaLayer& layer, int32_t index, int32_t dx, int32_t dy, bool snap)
{
    ClearPendingMoves(edit);
    if (layer.IsLockedOrHidden())
        return 0;
    if (layer.IsVector() && layer.GetVectorList().GetItem(layer.GetVectorList().m_current) != nullptr) {
        if (!CommitVectorMove(edit, layer, index, dx, dy, snap))
            return 0;
    } else if (layer.IsText()) {
        if (!MoveTextLayer(edit, layer, index, dx, dy, "Move Text"))
            return 0;
    } else if (layer.IsRasterOrPen() && layer.HasMovableContent()) {
        edit->GetUndo()->PushLayerMove(layer, index, dx, dy, "Move Layer");
        layer.Move(dx, dy);
        UpdateMovedLayer(edit->GetView(), &layer, true);
    }
    return kLayerMoveFlags;
}

void MoveOneOfMany(CMangaEdit* edit, CMangaLayer& layer, bool current, int32_t dx, int32_t dy)
{
    if (layer.IsVector()) {
        layer.GetVectorList().MoveAll(dx, dy);
        RenderThumbs(layer.GetVectorList(), false);
        UpdateVectorLayer(edit, &layer, nullptr);
    } else if (layer.IsFolder()) {
        layer.MoveMask(dx, dy);
        UpdateMaskAll(edit->GetView(), &layer);
    } else {
        layer.Move(dx, dy);
        UpdateMovedLayer(edit->GetView(), &layer, current);
    }
}

// Every layer with a pending move of its own moves by it. One offset for all
// is recorded as such; different offsets record the layers whole, so that
// undo puts each back where it was.
void CommitManyMoves(CMangaEdit* edit, int32_t dx, int32_t dy)
{
    CMangaDoc* doc = edit->GetDoc();
    std::vector<int32_t> moved;
    bool uniform = true;
    bool refused = false;
    for (int32_t i = 0; i < doc->GetLayerCount(); ++i) {
        const CMangaLayer* layer = doc->GetLayer(i);
        const int32_t ox = layer->GetMoveX();
        const int32_t oy = layer->GetMoveY();
        if ((ox == 0 && oy == 0) || !HasMovablePart(*layer))
            continue;
        if (IsTextMoveRefused(edit, *layer, ox, oy)) {
            refused = true;
            continue;
        }
        moved.push_back(i);
        uniform = uniform && ox == dx && oy == dy;
    }
    // A drag showed the texts left where they were at their new place.
    if (refused && edit->GetView() != nullptr)
        edit->GetView()->InvalidateAll();
    if (moved.empty()) {
        ClearPendingMoves(edit);
        return;
    }
    if (uniform)
        edit->GetUndo()->PushLayerMoveMany(moved, dx, dy, "Move Layers");
    else
        edit->GetUndo()->PushLayerIndex(*doc, moved, false, "Move Layers");
    for (const int32_t i : moved) {
        CMangaLayer* layer = doc->GetLayer(i);
        MoveOneOfMany(edit, *layer, i == doc->GetCurrentIndex(), layer->GetMoveX(), layer->GetMoveY());
    }
    ClearPendingMoves(edit);
    doc->RefreshCurrentLayer();
}

} // namespace

void SetPendingMove(CMangaEdit* edit, double dx, double dy, bool add)
{
    CMangaDoc* doc = edit->GetDoc();
    const auto apply = [=](CMangaLayer& layer) {
        if (add)
            layer.AddMoveOffset(dx, dy);
        else
            layer.SetMoveOffset(dx, dy);
    };
    CMangaLayer* current = doc->GetLayer(doc->GetCurrentIndex());
    if (current != nullptr && current->IsFolder() && current->IsEditingMask()) {
        apply(*current);
        return;
    }
    for (int32_t i = 0; i < doc->GetLayerCount(); ++i) {
        CMangaLayer* layer = doc->GetLayer(i);
        if (!IsMovedByPendingMove(doc, i))
            continue;
        apply(*layer);
        if (layer->IsVector())
            layer->UpdateVector();
    }
}

void ClearPendingMoves(CMangaEdit* edit)
{
    CMangaDoc* doc = edit->GetDoc();
    for (int32_t i = 0; i < doc->GetLayerCount(); ++i)
        doc->GetLayer(i)->SetMoveOffset(0.0, 0.0);
}

uint32_t CommitPendingMove(CMangaEdit* edit, bool snap)
{
    CommitLiquify(edit);
    CMangaDoc* doc = edit->GetDoc();
    const int32_t index = doc->GetCurrentIndex();
    CMangaLayer* layer = doc->GetLayer(index);
    if (layer == nullptr)
        return kLayerMoveNothing;
    const int32_t dx = layer->GetMoveX();
    const int32_t dy = layer->GetMoveY();
    if (dx == 0 && dy == 0)
        return kLayerMoveNothing;
    if (!layer->IsFolder() && doc->GetMarkedLayers().size() <= 1)
        return CommitSingleMove(edit, *layer, index, dx, dy, snap);
    CommitManyMoves(edit, dx, dy);
    return kLayerMoveFlags;
}

uint32_t FinishMove(CMangaEdit* edit, bool snap)
{
    const uint32_t flags = CommitPendingMove(edit, snap);
    ClearPendingMoves(edit);
    return flags;
}

void MoveLayersBy(CMangaEdit* edit, int32_t dx, int32_t dy)
{
    SetPendingMove(edit, dx, dy, false);
    CommitPendingMove(edit, false);
    ClearPendingMoves(edit);
}

void NudgeLayers(CMangaEdit* edit, double dx, double dy)
{
    CMangaDoc* doc = edit->GetDoc();
    CMangaToolInput* input = edit->GetToolInput();
    if (!doc->HasSelection()) {
        input->SetLayerMoveDrag(true);
        SetPendingMove(edit, dx, dy, true);
        if (CMangaLayer* layer = doc->GetLayer(doc->GetCurrentIndex()))
            layer->KeepMoveStart();
        return;
    }
    if (input->HasLayerMoveDrag()) {
        CommitPendingMove(edit, false);
        ClearPendingMoves(edit);
        input->SetLayerMoveDrag(false);
    }
    CTransformSession* session = edit->GetView()->GetTransformSession();
    if (!session->IsActive())
        session->Begin(true);
    session->SetOffsetX(session->GetOffsetX() + dx);
    session->SetOffsetY(session->GetOffsetY() + dy);
}

namespace {

const int32_t kTileGrowth = 128;
const int32_t kMaxScaleLevel = 9;

// A box edge as a pixel count, kept far inside int range.
double ClampEdge(double v)
{
    const double limit = 1 << 30;
    return std::max(-limit, std::min(limit, v));
}

int32_t GetEndGrowth(double max, int32_t size)
{
    const int32_t end = static_cast<int32_t>(std::ceil(ClampEdge(max)));
    return end > size ? end - size : 0;
}

int32_t GetStartGrowth(double min)
{
    if (min >= 0.0)
        return 0;
    const int32_t depth = static_cast<int32_t>(-ClampEdge(min));
    return (depth + kTileGrowth - 1) / kTileGrowth * kTileGrowth;
}

} // namespace

int32_t SplitScaleToPowerOfTwo(double s, double& factor, double& remainder)
{
    if (s > 0.5) {
        factor = 1.0;
        remainder = s;
        return 0;
    }
    for (int32_t level = 1; level <= kMaxScaleLevel; ++level) {
        if (s > std::ldexp(1.0, -(level + 1))) {
            factor = std::ldexp(1.0, -level);
            remainder = s / factor;
            return level;
        }
    }
    return -1;
}

void GrowLayerForBox(double minX, double minY, double maxX, double maxY, CMangaLayer* layer, CLayerMask* mask,
                     int32_t& gx, int32_t& gy)
{
    gx = 0;
    gy = 0;
    if (mask == nullptr && layer == nullptr)
        return;
    const int32_t width = mask != nullptr ? mask->GetWidth() : layer->GetWidth();
    const int32_t height = mask != nullptr ? mask->GetHeight() : layer->GetHeight();
    const int32_t right = GetEndGrowth(maxX, width);
    const int32_t bottom = GetEndGrowth(maxY, height);
    const int32_t left = GetStartGrowth(minX);
    const int32_t top = GetStartGrowth(minY);
    if (right == 0 && bottom == 0 && left == 0 && top == 0)
        return;
    if (mask != nullptr) {
        mask->Expand(top, bottom, left, right);
        mask->SetOfs(mask->GetOfsX() - left, mask->GetOfsY() - top);
    } else {
        layer->ExpandCanvas(top, bottom, left, right);
        layer->SetOfs(layer->GetOfsX() - left, layer->GetOfsY() - top);
    }
    gx = left;
    gy = top;
}

namespace {

template <class TPoints>
void GrowLayerForPoints(const TPoints& points, CMangaLayer* layer, CLayerMask* mask, int32_t& gx, int32_t& gy)
{
    gx = 0;
    gy = 0;
    if (points.empty())
        return;
    double minX = points[0].x;
    double minY = points[0].y;
    double maxX = minX;
    double maxY = minY;
    for (const TPointD& p : points) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    GrowLayerForBox(minX, minY, maxX, maxY, layer, mask, gx, gy);
}

} // namespace

void GrowLayerForCorners(CTransformSession& session, CMangaLayer* layer, CLayerMask* mask, int32_t& gx, int32_t& gy)
{
    const std::vector<TPointD> corners(session.m_corners, session.m_corners + 4);
    GrowLayerForPoints(corners, layer, mask, gx, gy);
    OffsetTransformCorners(session, -gx, -gy);
}

void GrowLayerForMesh(CTransformSession& session, CMangaLayer* layer, CLayerMask* mask, int32_t& gx, int32_t& gy)
{
    GrowLayerForPoints(session.m_mesh, layer, mask, gx, gy);
    OffsetTransformMesh(session, -gx, -gy);
}

void OffsetTransformCorners(CTransformSession& session, int32_t dx, int32_t dy)
{
    for (TPointD& corner : session.m_corners) {
        corner.x -= dx;
        corner.y -= dy;
    }
}

void OffsetTransformMesh(CTransformSession& session, int32_t dx, int32_t dy)
{
    for (TPointD& point : session.m_mesh) {
        point.x -= dx;
        point.y -= dy;
    }
}

} // namespace vask
