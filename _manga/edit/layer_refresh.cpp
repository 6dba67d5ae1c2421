/*
 * Runs after an edit has already changed pixels, a mask, a selection or vector objects, and makes
 * everything derived from them follow. The changed item's own caches are brought up to date before
 * the document's copy is synced or taken again. Rectangle variants limit the work to the changed
 * area, while whole-item variants rebuild or invalidate everything. A layer or selection without a
 * document still gets its caches refreshed, with the document steps skipped.
 */
#include "_manga/edit/layer_refresh.h"

#include "_manga/canvas/manga_view.h"
#include "_manga/document/manga_doc.h"
#include "_manga/document/doc_refresh.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/select_mask.h"
#include "_manga/layer/vector_object.h"
#include "_manga/tool/manga_edit.h"

namespace vask {

namespace {

const int32_t kKind3D = 12;

void NoteChange(CMangaLayer* layer)
{
    // A layer that belongs to no document has nothing to notify.
    if (CMangaDoc* doc = layer->GetDoc())
        NoteLayerChanged(doc, layer);
}

void InvalidateView(CMangaView* view)
{
    if (view != nullptr)
        view->InvalidateAll();
}

// The view's outlines of the current vector layer (of every layer without one).
void RefreshViewObjects(CMangaEdit* edit)
{
    CMangaView* view = edit->GetView();
    CMangaDoc* doc = edit->GetDoc();
    // An empty document passes -1, because its current index names no layer.
    if (view != nullptr && doc != nullptr)
        view->RefreshVectorLayers(doc->GetLayerCount() > 0 ? doc->GetCurrentIndex() : -1);
}

// The given object's picture and thumbnail, and the layer's rendering of
// its objects with its thumbnail.
void RenderObjectAndLayer(CMangaEdit* edit, CMangaLayer* layer, CVectorObject* object, bool scene)
{
    if (object != nullptr) {
        // The 3D picture is rendered before the thumbnail below is reset and drawn. Objects of
        // other kinds skip this step even when scene is set.
        if (scene && object->GetKind() == kKind3D)
            object->Render3D();
        object->ResetThumb();
        object->RenderThumb();
    }
    // The object's own picture and thumbnail are finished by now, so a null layer loses only the
    // layer steps.
    if (layer == nullptr)
        return;
    layer->UpdateVector();
    layer->UpdateThumb();
    if (CMangaDoc* doc = edit->GetDoc())
        doc->MarkLayerChanged(layer);
}

} // namespace

void UpdateLayerRect(CMangaView* view, CMangaLayer* layer, int32_t x, int32_t y, int32_t w, int32_t h)
{
    layer->UpdateCacheRect(x, y, w, h);
    if (CMangaDoc* doc = layer->GetDoc())
        doc->SyncWorkingCopies(x, y, w, h);
    // Only the view gets the offset added; the cache and the working copy take bitmap coordinates.
    // With a layer offset of 128, a change at x = 10 is invalidated from x = 138.
    if (view != nullptr)
        view->InvalidateRect(x + layer->GetOfsX(), y + layer->GetOfsY(), w, h);
    NoteChange(layer);
}

void UpdateLayerAll(CMangaView* view, CMangaLayer* layer, bool snapshot)
{
    layer->ClearThumbs();
    layer->UpdateAll();
    // The snapshot is of the document's current layer, whichever layer was passed in.
    if (snapshot && layer->GetDoc() != nullptr)
        layer->GetDoc()->SnapshotCurrentLayer();
    InvalidateView(view);
    NoteChange(layer);
}

void UpdateMovedLayer(CMangaView* view, CMangaLayer* layer, bool snapshot)
{
    // The two flags are independent: a move that shifted both the content and the mask runs both
    // refreshes.
    bool pixels = false;
    bool mask = false;
    layer->GetEditTargets(pixels, mask);
    if (pixels)
        UpdateLayerAll(view, layer, snapshot);
    if (mask)
        UpdateMaskAll(view, layer);
}

void UpdateMovedLayers(CMangaView* view, CMangaDoc& doc, const std::vector<std::array<int32_t, 3>>& moves)
{
    for (const auto& move : moves) {
        // The first element of a move is the layer's index; an index without a layer is skipped.
        if (CMangaLayer* layer = doc.GetLayer(move[0]))
            UpdateMovedLayer(view, layer, false);
    }
}

void UpdateLayerCaches(CMangaView* view, CMangaLayer* layer)
{
    layer->ClearLevels();
    if (CMangaDoc* doc = layer->GetDoc())
        doc->SnapshotCurrentLayer();
    InvalidateView(view);
    NoteChange(layer);
}

void UpdateLayerAndMask(CMangaView* view, CMangaLayer* layer)
{
    layer->UpdateAll();
    if (CMangaDoc* doc = layer->GetDoc())
        doc->SnapshotLayerMask();
    // Leaves the view and the change notice to UpdateLayerCaches, so each happens once.
    UpdateLayerCaches(view, layer);
}

void UpdateMaskRect(CMangaView* view, CMangaLayer* layer, int32_t x, int32_t y, int32_t w, int32_t h)
{
    CLayerMask* mask = layer->GetMask();
    if (mask == nullptr)
        return;
    mask->UpdateReductionsRect(x, y, w, h);
    // The mask has its own offset, separate from the layer's, and the rectangle is in mask
    // coordinates.
    if (view != nullptr)
        view->InvalidateRect(x + mask->GetOfsX(), y + mask->GetOfsY(), w, h);
    CMangaDoc* doc = layer->GetDoc();
    if (doc == nullptr)
        return;
    doc->SetModified();
    doc->MarkLayerChanged(layer);
    doc->SyncMaskCopy(x, y, w, h);
}

void UpdateMaskAll(CMangaView* view, CMangaLayer* layer)
{
    // The extent comes from the mask's own size, not the layer's.
    if (const CLayerMask* mask = layer->GetMask())
        UpdateMaskRect(view, layer, 0, 0, mask->GetWidth(), mask->GetHeight());
}

void UpdateSelectionRect(CMangaView* view, CSelectMask* selection, int32_t x, int32_t y, int32_t w, int32_t h)
{
    selection->GetMask().Optimize();
    selection->UpdateReductionsRect(x, y, w, h);
    if (CMangaDoc* doc = selection->GetOwner())
        doc->SyncSelectionCopy(x, y, w, h);
    InvalidateView(view);
}

void UpdateSelectionAll(CMangaView* view, CSelectMask* selection)
{
    const CImageTile8& mask = selection->GetMask();
    UpdateSelectionRect(view, selection, 0, 0, mask.m_width, mask.m_height);
}

void RebuildSelectionRect(CMangaView* view, CSelectMask* selection, int32_t x, int32_t y, int32_t w, int32_t h)
{
    selection->GetMask().Optimize();
    selection->RebuildReductionsInRect(x, y, w, h);
    // Levels outside the rectangle were emptied too, so syncing the rectangle alone would not be
    // enough and the whole copy is taken again.
    if (CMangaDoc* doc = selection->GetOwner())
        doc->SnapshotSelection();
    InvalidateView(view);
}

void UpdateSelectionCleared(CMangaView* view, CSelectMask* selection)
{
    // Touches only the reductions, so the caller must have emptied the mask itself beforehand.
    selection->ClearReductions();
    if (CMangaDoc* doc = selection->GetOwner())
        doc->SnapshotSelection();
    InvalidateView(view);
}

void UpdateSelectionFilled(CMangaView* view, CSelectMask* selection)
{
    selection->FillReductions();
    if (CMangaDoc* doc = selection->GetOwner())
        doc->SnapshotSelection();
    InvalidateView(view);
}

void UpdateVectorLayer(CMangaEdit* edit, CMangaLayer* layer, CVectorObject* object)
{
    RefreshViewObjects(edit);
    RenderObjectAndLayer(edit, layer, object, true);
    InvalidateView(edit->GetView());
    if (CMangaDoc* doc = edit->GetDoc())
        doc->SetModified();
}

void UpdateVectorLayerRect(CMangaEdit* edit, CMangaLayer* layer, CVectorObject* object, int32_t x, int32_t y,
                           int32_t w, int32_t h)
{
    RefreshViewObjects(edit);
    RenderObjectAndLayer(edit, layer, object, false);
    // The object and layer are still rendered whole; only the invalidation is limited. The
    // rectangle is already in document coordinates, so no offset is added.
    if (CMangaView* view = edit->GetView())
        view->InvalidateRect(x, y, w, h);
    if (CMangaDoc* doc = edit->GetDoc())
        doc->SetModified();
}

} // namespace vask
