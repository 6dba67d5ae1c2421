// Fill, clear and material rasterizing through the edit context.
#include "_manga/edit/fill_clear_ops.h"

#include "_manga/brush/brush_engine.h"
#include "_manga/brush/brush_env.h"
#include "_manga/brush/pen_stroke.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/document/manga_doc.h"
#include "_manga/edit/layer_refresh.h"
#include "_manga/edit/selection_paint.h"
#include "_manga/image/blt.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/material_list.h"
#include "_manga/layer/select_mask.h"
#include "_manga/pixel/paint_context.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/tool/tool_input.h"
#include "_manga/undo/manga_undo.h"

#include <type_traits>

namespace vask {

namespace {

// Returned by FillSelected and ClearSelected once they are past their refusals, which return 0.
const int32_t kPixelFlags = 545;

// The EraseOp overloads let the generic lambdas below pick the operation from the bitmap type
// alone; the argument is never read. Colour bitmaps are erased, grey and 1-bit ones have their ink
// subtracted.
int32_t EraseOp(const CImageTile64&)
{
    return PAINT_ERASE;
}
int32_t EraseOp(const CImageTile32&)
{
    return PAINT_ERASE;
}
int32_t EraseOp(const CImageTile8&)
{
    return PAINT_PROTECT_SUB;
}
int32_t EraseOp(const CImageTile1&)
{
    return PAINT_PROTECT_SUB;
}

// The whole image filled: colour images with protect alpha keep every
// alpha, anything else becomes uniform tiles of the colour's value.
template <class TTile>
void FillWhole(TTile& image, uint32_t colour, bool protect)
{
    // Protection has a meaning only for the two colour types; on 8 and 1 bit the flag is ignored.
    const bool keepsAlpha = protect && (std::is_same<TTile, CImageTile32>::value ||
                                        std::is_same<TTile, CImageTile64>::value);
    if (!keepsAlpha) {
        // Replaces the pixels without blending, so the old alpha is lost; that is why the
        // protected case takes the slower path below.
        image.Fill(ColourValue(image, colour));
        return;
    }
    TBltContext<TTile> ctx(PAINT_PROTECT_NORMAL);
    ctx.m_color = ColourValue(image, colour);
    image.PaintRect(ctx, 0, 0, image.m_width, image.m_height);
}

// The current selection's mask when it has content, else null.
const CImageTile8* SelectionContent(CMangaDoc& doc)
{
    CSelectMask* selection = doc.GetCurrentSelectMask();
    if (selection == nullptr || !selection->GetMask().HasContent())
        return nullptr;
    return &selection->GetMask();
}

// The document rectangle in the coordinates of an image at (ofsX, ofsY).
TRect Moved(TRect rect, int32_t ofsX, int32_t ofsY)
{
    rect.Offset(-ofsX, -ofsY);
    return rect;
}

// Fills the image (at document offset ofsX, ofsY) inside the selection or
// whole; the changed rectangle in image coordinates.
template <class TTile>
TRect FillImage(CMangaEdit* edit, TTile& image, int32_t ofsX, int32_t ofsY, uint32_t colour, bool protect)
{
    CMangaDoc* doc = edit->GetDoc();
    const CImageTile8* selection = SelectionContent(*doc);
    const int32_t index = doc->GetCurrentIndex();
    TRect target(0, 0, image.m_width, image.m_height);
    if (selection != nullptr) {
        // The rectangle covers whole tiles and may hold unselected pixels; the selection passed to
        // PaintCoverage decides what each one receives.
        const TRect bounds = selection->GetTileBounds();
        target = Moved(bounds, ofsX, ofsY);
        PushRectOf(*edit->GetUndo(), image, target, index, "Fill (Selected)");
        // The destination corner is in image coordinates, bounds in document ones: with bounds.x =
        // 256 and offset 100 the selection is read from 256 and painted at 156.
        PaintCoverage(image, target.x, target.y, *selection, bounds, FillOpOf(image, protect), colour);
    } else {
        PushRectOf(*edit->GetUndo(), image, target, index, "Fill (Selected)");
        FillWhole(image, colour, protect);
    }
    image.Optimize();
    return target;
}

// Erases the selection from the image with the op, or clears it whole;
// whole tells which happened. The changed rectangle in image coordinates.
template <class TTile>
TRect ClearImage(CMangaEdit* edit, TTile& image, int32_t ofsX, int32_t ofsY, int32_t op, bool& whole)
{
    CMangaDoc* doc = edit->GetDoc();
    const CImageTile8* selection = SelectionContent(*doc);
    const int32_t index = doc->GetCurrentIndex();
    // Tells the caller to refresh everything instead of a rectangle, since a whole clear returns
    // only the tiles that were in use.
    whole = selection == nullptr;
    if (whole) {
        // Read before Clear, after which the image has no used tiles left to report. Only these
        // need an undo copy.
        const TRect used = image.GetTileBounds();
        PushRectOf(*edit->GetUndo(), image, used, index, "Clear (Selected)");
        image.Clear();
        return used;
    }
    const TRect bounds = selection->GetTileBounds();
    const TRect target = Moved(bounds, ofsX, ofsY);
    PushRectOf(*edit->GetUndo(), image, target, index, "Clear (Selected)");
    PaintCoverage(image, target.x, target.y, *selection, bounds, op, 0);
    image.OptimizeRect(target);
    return target;
}

// The pixels of one listed layer erased by the selection (bounds in
// document coordinates), or cleared whole without one.
void ClearLayerOfMany(CMangaView* view, CMangaLayer& layer, const CImageTile8* selection, const TRect& bounds)
{
    if (layer.IsEditingLayer()) {
        VisitRasterBitmap(layer, [&](auto& image) {
            if (selection == nullptr) {
                image.Clear();
                UpdateLayerCaches(view, &layer);
                return;
            }
            // The document bounds are converted for each layer, as the offsets differ from layer
            // to layer.
            const TRect target = Moved(bounds, layer.GetOfsX(), layer.GetOfsY());
            PaintCoverage(image, target.x, target.y, *selection, bounds, EraseOp(image), 0);
            image.OptimizeRect(target);
            UpdateLayerRect(view, &layer, target);
        });
    }
    if (!layer.IsEditingMask())
        return;
    CImageTile16& mask = layer.GetMask()->m_image;
    if (selection == nullptr) {
        mask.Clear();
        UpdateLayerAndMask(view, &layer);
        return;
    }
    // The mask's offset, which need not equal that of its layer.
    const TRect target = Moved(bounds, layer.GetMask()->GetOfsX(), layer.GetMask()->GetOfsY());
    PaintCoverage(mask, target.x, target.y, *selection, bounds, PAINT_PROTECT_SUB, 0);
    mask.OptimizeRect(target);
    UpdateMaskRect(view, &layer, target);
}

template <class TTile>
void PaintMaterials(TTile& image, const CImageTile32& cache, int32_t x, int32_t y, int32_t op)
{
    TBltContext<TTile> ctx(op);
    BltWhole(ctx, image, x, y, cache);
}

} // namespace

int32_t FillSelected(CMangaEdit* edit, uint32_t colour)
{
    // Settles a pending liquify before the layer is looked at, so the fill and its undo record
    // start from the resulting pixels. It also runs when the fill is then refused.
    CommitLiquify(edit);
    CMangaDoc* doc = edit->GetDoc();
    CMangaLayer* layer = doc->GetLayer(doc->GetCurrentIndex());
    if (layer == nullptr || layer->IsLockedOrHidden() || edit->GetToolInput()->IsMouseDown())
        return 0;
    if (layer->IsEditingLayer()) {
        // Leaves the function altogether, so the mask step below is not reached either.
        if (layer->IsKind16())
            return 0;
        VisitRasterBitmap(*layer, [&](auto& image) {
            // FillImage pushes its own record, so with bitmap and mask both under edit the fill
            // makes two undo steps.
            const TRect changed =
                FillImage(edit, image, layer->GetOfsX(), layer->GetOfsY(), colour, layer->IsProtectAlpha());
            UpdateLayerRect(edit->GetView(), layer, changed);
        });
    }
    if (layer->IsEditingMask()) {
        CLayerMask* mask = layer->GetMask();
        // Protection is passed as false, since a mask has no alpha to keep.
        const TRect changed = FillImage(edit, mask->m_image, mask->GetOfsX(), mask->GetOfsY(), colour, false);
        UpdateMaskRect(edit->GetView(), layer, changed);
    }
    return kPixelFlags;
}

int32_t FillSelectedStoredColor(CMangaEdit* edit)
{
    return FillSelected(edit, edit->GetEnv()->GetForeColor());
}

int32_t ClearSelected(CMangaEdit* edit)
{
    CommitLiquify(edit);
    CMangaDoc* doc = edit->GetDoc();
    CMangaLayer* layer = doc->GetLayer(doc->GetCurrentIndex());
    if (layer == nullptr || layer->IsLockedOrHidden())
        return 0;
    CMangaView* view = edit->GetView();
    // Written by ClearImage on each call, so the bitmap step and the mask step each test their own
    // value.
    bool whole = false;
    if (layer->IsEditingLayer()) {
        if (layer->IsKind16())
            return 0;
        VisitRasterBitmap(*layer, [&](auto& image) {
            const TRect changed = ClearImage(edit, image, layer->GetOfsX(), layer->GetOfsY(), EraseOp(image), whole);
            // A whole clear rebuilds the layer's caches; a clear inside the selection refreshes
            // only the rectangle it painted.
            if (whole)
                UpdateLayerCaches(view, layer);
            else
                UpdateLayerRect(view, layer, changed);
        });
    }
    if (layer->IsEditingMask()) {
        CLayerMask* mask = layer->GetMask();
        const TRect changed =
            ClearImage(edit, mask->m_image, mask->GetOfsX(), mask->GetOfsY(), PAINT_SCALE_DOWN, whole);
        if (whole)
            UpdateLayerAndMask(view, layer);
        else
            UpdateMaskRect(view, layer, changed);
    }
    return kPixelFlags;
}

int32_t ClearMany(CMangaEdit* edit, const std::vector<int32_t>& indices)
{
    CommitLiquify(edit);
    CMangaDoc* doc = edit->GetDoc();
    // No selection mask object means nothing is done, while an existing mask without content gives
    // a null selection below and clears the layers whole.
    if (doc->GetCurrentSelectMask() == nullptr)
        return 0;
    const CImageTile8* selection = SelectionContent(*doc);
    TRect bounds;
    if (selection != nullptr) {
        bounds = selection->GetTileBounds();
        // One record spans all listed layers, so a single undo brings them all back. The bounds
        // stay in document coordinates here, because no single layer offset would fit.
        edit->GetUndo()->PushLayerIndexRect(*doc, indices, bounds, false, "ClearMany (Selected)");
    } else {
        edit->GetUndo()->PushLayerIndex(*doc, indices, false, "ClearMany (Whole)");
    }
    for (const int32_t i : indices) {
        CMangaLayer* layer = doc->GetLayer(i);
        // Indices without a layer, and locked or hidden layers, are passed over and the rest still
        // cleared.
        if (layer != nullptr && !layer->IsLockedOrHidden())
            ClearLayerOfMany(edit->GetView(), *layer, selection, bounds);
    }
    return 0;
}

int32_t ClearLayer(CMangaEdit* edit)
{
    // Tested first, because the lines below throw away the current stroke and the dab list, which
    // a pressed button may still be feeding.
    if (edit->GetToolInput()->IsMouseDown())
        return 0;
    if (edit->GetView() != nullptr)
        edit->GetView()->GetCurrentStroke().Clear();
    edit->GetBrushEngine().ClearDabList(0);
    const std::vector<int32_t> marked = edit->GetDoc()->GetMarkedLayers();
    // With one marked layer or none, the current layer is cleared instead, whichever layer is
    // marked.
    if (marked.size() > 1)
        return ClearMany(edit, marked);
    return ClearSelected(edit);
}

// Clears the selection out of every unlocked, visible layer it touches, whether marked or not.
// Unlike ClearSelected it does nothing without a selection.
int32_t ClearThrough(CMangaEdit* edit)
{
    CommitLiquify(edit);
    CMangaDoc* doc = edit->GetDoc();
    const CImageTile8* selection = SelectionContent(*doc);
    if (selection == nullptr)
        return 0;
    const TRect bounds = selection->GetTileBounds();
    std::vector<int32_t> layers;
    for (int32_t i = 0; i < doc->GetLayerCount(); ++i) {
        const CMangaLayer* layer = doc->GetLayer(i);
        // Both rectangles are in document coordinates. Layers that do not meet the selection's
        // tiles are left out, which keeps them out of the undo record as well.
        const TRect meet = GetIntersectRect(layer->GetDetailRectInDoc(), bounds);
        if (!layer->IsLockedOrHidden() && meet.w > 0 && meet.h > 0)
            layers.push_back(i);
    }
    // With no layer to clear, ClearMany is not called, so no empty undo step appears.
    return layers.empty() ? 0 : ClearMany(edit, layers);
}

void RasterizeMaterials(CMangaEdit* edit, const std::string& caption)
{
    CommitLiquify(edit);
    CMangaDoc* doc = edit->GetDoc();
    const int32_t index = doc->GetCurrentIndex();
    CMangaLayer* layer = doc->GetLayer(index);
    if (layer == nullptr || !layer->IsRaster() || layer->IsKind16() || !layer->GetMaterials().HasItems())
        return;
    // Taken before the bitmap is painted and the material list emptied, as both change in this one
    // step.
    edit->GetUndo()->PushLayer(*layer, index, caption);
    doc->SetModified();
    const CImageTile32& cache = layer->GetMaterials().GetRenderedCache();
    // The cache is laid out from the document origin, so in a layer with offset 40 its corner goes
    // to -40.
    const int32_t x = -layer->GetOfsX();
    const int32_t y = -layer->GetOfsY();
    VisitRasterBitmap(*layer, [&](auto& image) {
        PaintMaterials(image, cache, x, y, layer->IsKind1() ? PAINT_PROTECT_NORMAL : PAINT_NORMAL);
    });
    UpdateLayerAll(edit->GetView(), layer, true);
    // Emptied only after the blit, since the cache painted above comes from this list.
    layer->GetMaterials().Clear();
}

} // namespace vask
