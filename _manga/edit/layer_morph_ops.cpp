// Extend, shrink, border fill and fitted image layers through the edit context.
#include "_manga/edit/layer_morph_ops.h"

#include "_manga/canvas/manga_view.h"
#include "_manga/core/rect.h"
#include "_manga/document/manga_doc.h"
#include "_manga/tool/edit_frame.h"
#include "_manga/edit/layer_refresh.h"
#include "_manga/edit/layer_stack_ops.h"
#include "_manga/edit/mask_passes.h"
#include "_manga/edit/selection_paint.h"
#include "_manga/kernel/dilate.h"
#include "_manga/kernel/masked_write_back.h"
#include "_manga/image/image.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/select_mask.h"
#include "_manga/pixel/paint_context.h"
#include "_manga/resample/resize.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/undo/manga_undo.h"

namespace vask {

namespace {

const int32_t kResizeArea = 3;

void Grow(CImageTile1& ink, int32_t radius, bool disc, TProgressFunc progress)
{
    if (disc)
        MaskGrowRound(ink, radius, progress);
    else
        MaskGrowSquare(ink, radius, progress);
}

void Grow(CImageTile8& ink, int32_t radius, bool disc, TProgressFunc progress)
{
    if (disc)
        DilateDisc8(ink, radius, progress);
    else
        DilateSquare8(ink, radius, progress);
}

template <class TTile>
void Shrink(TTile& ink, int32_t radius, bool disc, TProgressFunc progress)
{
    if (disc)
        MaskShrinkRound(ink, radius, progress);
    else
        MaskShrinkSquare(ink, radius, progress);
}

void WriteBack(const TRect& rect, const CImageTile1& work, CImageTile1& bitmap, const CImageTile8& selection,
               int32_t dx, int32_t dy)
{
    MaskedWriteBack1(rect, work, bitmap, selection, dx, dy);
}

void WriteBack(const TRect& rect, const CImageTile8& work, CImageTile8& bitmap, const CImageTile8& selection,
               int32_t dx, int32_t dy)
{
    MaskedWriteBack8(rect, work, bitmap, selection, dx, dy);
}

// The morphology applied to the bitmap, inside the selection grown by the
// radius when the selection has content, else to the whole bitmap.
template <class TTile, class TMorph>
void MorphInk(CMangaEdit* edit, CMangaLayer& layer, TTile& bitmap, int32_t radius, const std::string& caption,
              TMorph morph)
{
    CMangaDoc* doc = edit->GetDoc();
    const int32_t index = doc->GetCurrentIndex();
    CSelectMask* selection = doc->GetCurrentSelectMask();
    if (selection == nullptr || !selection->GetMask().HasContent()) {
        PushRectOf(*edit->GetUndo(), bitmap, TRect(0, 0, bitmap.m_width, bitmap.m_height), index, caption);
        morph(bitmap);
        return;
    }
    TRect target = selection->GetMask().GetTileBounds();
    target.Inflate(radius, radius);
    target.Offset(-layer.GetOfsX(), -layer.GetOfsY());
    PushRectOf(*edit->GetUndo(), bitmap, target, index, caption);
    TTile work(bitmap.m_width, bitmap.m_height);
    work.CopyTilesInRect(bitmap, &target);
    morph(work);
    WriteBack(target, work, bitmap, selection->GetMask(), layer.GetOfsX(), layer.GetOfsY());
}

template <class TMorph>
void MorphCurrentLayer(CMangaEdit* edit, int32_t radius, const std::string& caption, TMorph morph)
{
    CommitLiquify(edit);
    CEditBusyGuard busy(edit);
    if (!busy.IsHeld())
        return;
    CMangaDoc* doc = edit->GetDoc();
    CMangaLayer* layer = doc->GetLayer(doc->GetCurrentIndex());
    if (layer == nullptr || layer->IsLockedOrHidden())
        return;
    if (layer->IsKind1())
        MorphInk(edit, *layer, layer->m_image1, radius, caption, morph);
    else if (layer->IsKind8())
        MorphInk(edit, *layer, layer->m_image8, radius, caption, morph);
    else
        return;
    UpdateLayerAll(edit->GetView(), layer, true);
}

// The band of the selection's edge for the position, document-sized.
void BuildBorderBand(const CImageTile8& selection, int32_t position, int32_t width, bool disc,
                     TProgressFunc progress, CImageTile8& band)
{
    CImageTile8 inner(selection.m_width, selection.m_height);
    int32_t grow = 0;
    int32_t shrink = 0;
    switch (position) {
    case BORDER_INSIDE: shrink = width; break;
    case BORDER_OUTSIDE: grow = width; break;
    case BORDER_ON_BOUNDARY:
        grow = width / 2 + width % 2;
        shrink = width / 2;
        break;
    default: return;
    }
    band.Copy(selection);
    inner.Copy(selection);
    if (grow > 0)
        Grow(band, grow, disc, progress);
    if (shrink > 0)
        Shrink(inner, shrink, disc, progress);
    band.BltAll(TPaintContext8(PAINT_PROTECT_SUB), 0, 0, inner);
}

} // namespace

void ExtendLayer(CMangaEdit* edit, int32_t radius, bool disc, TProgressFunc progress)
{
    MorphCurrentLayer(edit, radius, "Layer (Extend)",
                      [=](auto& ink) { Grow(ink, radius, disc, progress); });
}

void ShrinkLayer(CMangaEdit* edit, int32_t radius, bool disc, TProgressFunc progress)
{
    MorphCurrentLayer(edit, radius, "Layer (Shrink)",
                      [=](auto& ink) { Shrink(ink, radius, disc, progress); });
}

int32_t FillBorder(CMangaEdit* edit, uint32_t colour, int32_t position, int32_t width, bool disc,
                   TProgressFunc progress)
{
    CommitLiquify(edit);
    CMangaDoc* doc = edit->GetDoc();
    const int32_t index = doc->GetCurrentIndex();
    CMangaLayer* layer = doc->GetLayer(index);
    CSelectMask* selection = doc->GetCurrentSelectMask();
    if (layer == nullptr || layer->IsLockedOrHidden() || layer->IsVector() || selection == nullptr ||
        !selection->GetMask().HasContent())
        return 0;
    CImageTile8 band(doc->GetWidth(), doc->GetHeight());
    BuildBorderBand(selection->GetMask(), position, width, disc, progress, band);
    const TRect bounds = band.GetTileBounds();
    const std::string caption = "Fill (Border)";
    if (layer->IsEditingLayer()) {
        TRect target = bounds;
        target.Offset(-layer->GetOfsX(), -layer->GetOfsY());
        VisitRasterBitmap(*layer, [&](auto& image) {
            PushRectOf(*edit->GetUndo(), image, target, index, caption);
            PaintCoverage(image, target.x, target.y, band, bounds, FillOpOf(image, false), colour);
        });
        UpdateLayerRect(edit->GetView(), layer, target);
    }
    if (layer->IsEditingMask()) {
        CLayerMask* mask = layer->GetMask();
        TRect target = bounds;
        target.Offset(-mask->GetOfsX(), -mask->GetOfsY());
        PushRectOf(*edit->GetUndo(), mask->m_image, target, index, caption);
        PaintCoverage(mask->m_image, target.x, target.y, band, bounds, FillOpOf(mask->m_image, false), colour);
        UpdateMaskRect(edit->GetView(), layer, target);
    }
    return 545;
}

void AddLayerFromImageFitted(CMangaEdit* edit, const CImage32& image, bool centre, const std::string& caption,
                             TProgressFunc progress)
{
    CMangaDoc* doc = edit->GetDoc();
    const CImage32* source = &image;
    CImage32 fitted;
    if (image.m_width > doc->GetWidth() || image.m_height > doc->GetHeight()) {
        const TRect fit = GetFitAspectRect(doc->GetWidth(), doc->GetHeight(), image.m_width, image.m_height);
        if (fitted.Resize(fit.w, fit.h)) {
            Resize(fitted, image, kResizeArea, progress);
            source = &fitted;
        }
    }
    int32_t x = 0;
    int32_t y = 0;
    if (centre) {
        x = doc->GetWidth() / 2 - source->m_width / 2;
        y = doc->GetHeight() / 2 - source->m_height / 2;
    }
    AddLayerFromImage32(edit, source, x, y, caption);
}

} // namespace vask
