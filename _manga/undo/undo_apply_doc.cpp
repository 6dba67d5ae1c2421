/*
 * Puts document-wide, pixel, mask, selection, liquify and pen records into the document.
 * ApplyDocumentRecord dispatches on the kind to one helper each. Most helpers simply write the
 * recorded state, while rotation, pen and liquify helpers also look at the direction. The pixel,
 * mask and selection helpers restore tiles first and touch strokes, caches and view only when that
 * succeeded, so a failed restore leaves the document as it was.
 */
#include "_manga/undo/undo_apply.h"

#include "_manga/canvas/manga_view.h"
#include "_manga/document/manga_doc.h"
#include "_manga/edit/layer_refresh.h"
#include "_manga/image/image_tile.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/select_mask.h"
#include "_manga/layer/stroke_list.h"
#include "_manga/layer/wait_scope.h"
#include "_manga/undo/undo_document.h"
#include "_manga/undo/undo_record.h"
#include "_manga/undo/undo_tiles.h"

#include <memory>

namespace vask {

namespace {

// Alignment step for the refreshed area of layers and masks; the stores are restored without it.
const int32_t kCell = 128;

void ApplyWholeDocument(const TUndoApply& a)
{
    if (a.record.docSnap)
        a.record.docSnap->Restore(a.doc, nullptr);
    a.doc.SetModified();
    // width and height were read before the record was applied, so the view is recentred only when
    // the restore changed the canvas size.
    if (a.view != nullptr && (a.doc.GetWidth() != a.width || a.doc.GetHeight() != a.height))
        a.view->CenterDocument();
}

void ApplyBackground(const TUndoApply& a)
{
    const int* p = a.record.iparam;
    a.doc.SetCheckerBG(p[0] == 1);
    const uint32_t rgb = static_cast<uint32_t>((p[1] & 0xFF) << 16 | (p[2] & 0xFF) << 8 | (p[3] & 0xFF));
    // Keeps the document's top byte and replaces the rest: 0x80112233 with components 255, 128, 64
    // becomes 0x80FF8040.
    a.doc.SetBackgroundColor((a.doc.GetBackgroundColor() & 0xFF000000u) | rgb);
}

// The whole-canvas turn that puts a rotation code's state in place: redo
// runs the command's operation again, undo its inverse.
void ApplyRotation(const TUndoApply& a)
{
    // Codes 0 and 1 are each other's inverse and so depend on the direction. The half turn and
    // both flips undo themselves, so redo and undo make the same call. An unknown code turns
    // nothing, yet the wait is still ended.
    CMangaDoc& doc = a.doc;
    const TProgressFunc progress = GetProgressCallback();
    BeginWait(0);
    const int rotation = a.record.rotation;
    if (rotation == 0) // "Rotate (Right)"
        a.IsRedo() ? doc.RotateCanvasRight(progress) : doc.RotateCanvasLeft(progress);
    else if (rotation == 1) // "Rotate (Left)"
        a.IsRedo() ? doc.RotateCanvasLeft(progress) : doc.RotateCanvasRight(progress);
    else if (rotation == 2) // "Rotate (180deg)"
        doc.RotateCanvas180(progress);
    else if (rotation == 3) // "Rotate (Mirror)"
        doc.FlipCanvasHorizontal(progress);
    else if (rotation == 4) // "Rotate (Upside Down)"
        doc.FlipCanvasVertical(progress);
    EndWait(nullptr);
}

// The store's tiles back into the image as they were taken: uniform tiles
// as their value, clear pixels with their colour, neighbouring tiles left
// alone. False, with the apply failed, when the store could not put them
// back (a restore short of memory changes nothing).
template <class TStore, class TTiled>
bool RestorePixels(const TUndoApply& a, const std::unique_ptr<TStore>& store, TTiled& image)
{
    if (store && !store->Restore(image)) {
        a.failed = true;
        return false;
    }
    return true;
}

// The view redrawn over a document rectangle with the default options.
void RedrawRect(CMangaView* view, const TRect& rect, int32_t dx, int32_t dy)
{
    if (view != nullptr)
        view->UpdateRect(rect.x + dx, rect.y + dy, rect.w, rect.h, TViewUpdate());
}

// Undo takes the newest recorded stroke away, redo appends the record's.
void ApplyPenStroke(const TUndoApply& a, CMangaLayer& layer)
{
    std::vector<TStrokeRecord>& strokes = layer.GetStrokes().m_items;
    if (!a.IsRedo()) {
        if (!strokes.empty())
            strokes.pop_back();
    } else if (a.record.stroke) {
        strokes.push_back(*a.record.stroke);
    }
}

void ApplyLayerPixels(const TUndoApply& a)
{
    CMangaLayer* layer = a.doc.GetLayer(a.record.iparam[0]);
    if (layer == nullptr)
        return;
    TRect aligned = a.record.rect;
    aligned.AlignOutSquare(kCell);
    const int kind = a.record.kind;
    bool restored = false;
    if (kind == UNDO_RECT_64 || kind == UNDO_PEN_64)
        restored = RestorePixels(a, a.record.tiles64, layer->m_image64);
    else if (kind == UNDO_RECT_32 || kind == UNDO_PEN_32)
        restored = RestorePixels(a, a.record.tiles32, layer->m_image32);
    else if (kind == UNDO_RECT_8)
        restored = RestorePixels(a, a.record.tiles8, layer->m_image8);
    else
        restored = RestorePixels(a, a.record.tiles1, layer->m_image1);
    // Leaving here on failure keeps the stroke list unchanged too, so the returned record can be
    // applied again later.
    if (!restored)
        return;
    if (kind == UNDO_PEN_32 || kind == UNDO_PEN_64)
        ApplyPenStroke(a, *layer);
    // The layer update takes the rectangle in the layer's own coordinates; only the redraw adds
    // the layer offset.
    UpdateLayerRect(a.view, layer, aligned);
    RedrawRect(a.view, aligned, layer->GetOfsX(), layer->GetOfsY());
}

void ApplyMaskPixels(const TUndoApply& a)
{
    CMangaLayer* layer = a.doc.GetLayer(a.record.iparam[0]);
    CLayerMask* mask = layer != nullptr ? layer->GetMask() : nullptr;
    if (mask == nullptr)
        return;
    TRect aligned = a.record.rect;
    aligned.AlignOutSquare(kCell);
    if (!RestorePixels(a, a.record.tiles16, mask->m_image))
        return;
    UpdateMaskRect(a.view, layer, aligned);
    // Uses the mask's own offset, not the layer's.
    RedrawRect(a.view, aligned, mask->GetOfsX(), mask->GetOfsY());
    a.doc.SnapshotLayerMask();
}

// States 0 (empty) and 2 (full): the mask becomes uniform.
void MakeSelectionUniform(CMangaDoc& doc, CSelectMask& mask, bool full)
{
    CImageTile8& image = mask.GetMask();
    image.Fill(full ? TPixel8{255} : image.m_default);
    mask.GetOutline().ClearEdges();
    mask.ClearReductions();
    if (full) {
        mask.FillReductions();
        mask.GetOutline().Invalidate(&image);
    }
    doc.SnapshotSelection();
}

void ApplySelectionRect(const TUndoApply& a)
{
    CSelectMask* mask = a.doc.GetSelectMask(a.record.iparam[0]);
    if (mask == nullptr)
        return;
    const int state = a.record.selState;
    // These two states describe the whole mask, so the record's tiles and rectangle are ignored.
    if (state == 0 || state == 2) {
        mask->SetKind(state);
        MakeSelectionUniform(a.doc, *mask, state == 2);
        return;
    }
    CImageTile8& image = mask->GetMask();
    if (a.record.tiles8 && !a.record.tiles8->Restore(image)) {
        a.failed = true;
        return;
    }
    // Set after the restore, so a failed one leaves the mask's kind alone.
    mask->SetKind(state);
    const TRect& rect = a.record.rect;
    // Only an exact match takes the rebuild: in a 1000 by 800 mask, (0, 0, 1000, 800) rebuilds
    // over the tile bounds, while (0, 0, 1000, 799) updates just that rectangle.
    if (rect == TRect(0, 0, image.m_width, image.m_height)) {
        const TRect content = image.GetTileBounds();
        mask->RebuildReductionsInRect(content.x, content.y, content.w, content.h);
    } else {
        mask->UpdateReductionsRect(rect);
    }
    mask->GetOutline().Invalidate(&image);
    a.doc.SyncSelectionCopy(rect.x, rect.y, rect.w, rect.h);
}

// The displacement field from the record, its companion made equal.
void RestoreDisplacement(const TUndoApply& a)
{
    CStrokeBuffer& buffer = a.doc.GetStrokeBuffer();
    if (a.record.tiles64)
        a.record.tiles64->Restore(buffer.m_liquify64);
    // Runs even when the record has no tiles, so both fields are equal afterwards in either case.
    buffer.m_liquifyBase64.Copy(buffer.m_liquify64);
}

// ApplyLiquify is given no layer, so the current layer and the selection have to be set before it
// runs. The displacement must also be back first, as the warp is computed from it.
void ApplyLiquify(const TUndoApply& a)
{
    a.doc.SetCurrentLayer(a.record.iparam[0]);
    a.doc.SelectLayers(a.record.indexes);
    RestoreDisplacement(a);
    a.doc.ApplyLiquify(a.doc.GetBrushEnv(), a.record.rect, a.IsRedo(), true);
    a.doc.SnapshotCurrentLayer();
}

// Redo puts the finished pixels back and ends the warp with ResetLiquify. Undo returns to the warp
// in progress: the layers are restored first, then the displacement, and the warp is applied again
// on top.
void ApplyLiquifyDone(const TUndoApply& a)
{
    a.doc.SetCurrentLayer(a.record.iparam[0]);
    a.doc.SelectLayers(a.record.indexes);
    if (a.record.docSnap)
        a.record.docSnap->RestoreLayersRect(a.doc, a.record.indexes, true);
    if (a.IsRedo()) {
        a.doc.ResetLiquify();
    } else {
        RestoreDisplacement(a);
        a.doc.ApplyLiquify(a.doc.GetBrushEnv(), a.record.rect, false, true);
    }
    a.doc.SnapshotCurrentLayer();
}

// The record holds a distance, not positions: with dparam {12, -5} redo moves the strokes by (12,
// -5) and undo by (-12, 5). It brings no pixels, so the layer is rendered again from its strokes.
void ApplyPenMove(const TUndoApply& a)
{
    CMangaLayer* layer = a.doc.GetLayer(a.record.iparam[0]);
    if (layer == nullptr)
        return;
    const double sign = a.Sign();
    layer->GetStrokes().MoveStrokes(a.record.indexes, sign * a.record.dparam[0], sign * a.record.dparam[1]);
    layer->RerenderPen();
}

} // namespace

// True means the kind belongs here, not that anything changed; a missing layer or a failed restore
// also gives true, which keeps the other appliers from being tried.
bool ApplyDocumentRecord(const TUndoApply& a)
{
    switch (a.record.kind) {
    case UNDO_ALL:
        ApplyWholeDocument(a);
        return true;
    case UNDO_DPI:
        a.doc.SetDpiAndRefresh(a.record.iparam[0]);
        return true;
    case UNDO_BG:
        ApplyBackground(a);
        return true;
    case UNDO_ROT:
        ApplyRotation(a);
        return true;
    case UNDO_CANVAS_LC:
        // Any mode other than 0 or 1 is ignored, and the record still counts as handled.
        if (a.record.iparam[0] == 0 || a.record.iparam[0] == 1)
            a.doc.SetDepthMode(a.record.iparam[0]);
        return true;
    case UNDO_GUIDE:
        a.doc.GetGuides() = a.record.guides;
        return true;
    case UNDO_RECT_64:
    case UNDO_RECT_32:
    case UNDO_RECT_8:
    case UNDO_RECT_1:
    case UNDO_PEN_32:
    case UNDO_PEN_64:
        ApplyLayerPixels(a);
        return true;
    case UNDO_RECT_LM:
        ApplyMaskPixels(a);
        return true;
    case UNDO_RECT_S:
        ApplySelectionRect(a);
        return true;
    case UNDO_LAYER_LIQUIFY:
        ApplyLiquify(a);
        return true;
    case UNDO_LAYER_LIQUIFY_DONE:
        ApplyLiquifyDone(a);
        return true;
    case UNDO_PEN_MOVE:
        ApplyPenMove(a);
        return true;
    default:
        return false;
    }
}

} // namespace vask
