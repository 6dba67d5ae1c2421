/*
 * Runs the selection commands on the current mask in one fixed order: fetch the mask, push the
 * undo step, change the pixels, set the kind and outline, refresh the view. The undo step comes
 * first because it takes both the pixels and the kind as they stand. The filter commands and the
 * colour search also take a busy guard, after BeginSelectOp has tested the flag. The undo, outline
 * and mode helpers are shared with the other selection tools.
 */
#include "_manga/edit/select_ops.h"

#include "_manga/brush/brush_env.h"
#include "_manga/document/manga_doc.h"
#include "_manga/tool/edit_frame.h"
#include "_manga/edit/layer_refresh.h"
#include "_manga/edit/mask_passes.h"
#include "_manga/kernel/dilate.h"
#include "_manga/kernel/filter_context.h"
#include "_manga/kernel/gauss_blur_grey.h"
#include "_manga/image/blt.h"
#include "_manga/layer/select_mask.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/undo/manga_undo.h"

namespace vask {

namespace {

enum TSelectKind : int32_t { SELECTION_CLEARED = 0, SELECTION_RECT = 1, SELECTION_ALL = 2, SELECTION_SHAPE = 3 };

// The outline's edges dropped and every level stale.
void ResetOutline(CSelectMask* selection)
{
    // Unlike MarkSelectionShaped this also drops the edges and leaves the kind to the caller,
    // which SelectAll needs for its own kind.
    selection->GetOutline().ClearEdges();
    selection->GetOutline().Invalidate(&selection->GetMask());
}

void RefreshWhole(CMangaEdit* edit, CSelectMask* selection)
{
    UpdateSelectionAll(edit->GetView(), selection);
}

} // namespace

int32_t SelectModeToPaintOp(int32_t mode)
{
    switch (mode) {
    case SELECT_SUBTRACT:
        return PAINT_PROTECT_SUB;
    case SELECT_INTERSECT:
        return PAINT_PROTECT_MUL;
    default:
        return PAINT_PROTECT_NORMAL;
    }
}

CSelectMask* BeginSelectOp(CMangaEdit* edit, bool testBusy)
{
    // Comes before the busy test, so a pending liquify is committed even when the command then
    // stops.
    CommitLiquify(edit);
    if (testBusy && edit->IsBusy())
        return nullptr;
    CMangaDoc* doc = edit->GetDoc();
    // Null stands for busy, no document and no selection alike, so callers cannot tell these
    // apart. A non-null result implies a document, which the undo helpers rely on.
    return doc != nullptr ? doc->GetCurrentSelectMask() : nullptr;
}

void PushSelectUndo(CMangaEdit* edit, CSelectMask* selection, int32_t x, int32_t y, int32_t w, int32_t h,
                    const char* caption)
{
    // The mask's index and the kind go into the record with the pixels, so this has to run before
    // SetKind.
    edit->GetUndo()->PushRectS(selection->GetMask(), TRect(x, y, w, h), edit->GetDoc()->GetCurrentSelectMaskIndex(),
                               selection->GetKind(), caption);
}

void PushSelectUndoWhole(CMangaEdit* edit, CSelectMask* selection, const char* caption)
{
    const CImageTile8& mask = selection->GetMask();
    PushSelectUndo(edit, selection, 0, 0, mask.m_width, mask.m_height, caption);
}

void MarkSelectionShaped(CSelectMask* selection)
{
    selection->SetKind(SELECTION_SHAPE);
    selection->GetOutline().Invalidate(&selection->GetMask());
}

void SelectAll(CMangaEdit* edit)
{
    CSelectMask* selection = BeginSelectOp(edit, true);
    if (selection == nullptr)
        return;
    PushSelectUndoWhole(edit, selection, "Select (All)");
    selection->GetMask().Fill(TPixel8{255});
    selection->SetKind(SELECTION_ALL);
    ResetOutline(selection);
    UpdateSelectionFilled(edit->GetView(), selection);
}

void SelectClear(CMangaEdit* edit)
{
    CSelectMask* selection = BeginSelectOp(edit, true);
    if (selection == nullptr)
        return;
    PushSelectUndoWhole(edit, selection, "Select (Clear)");
    selection->Clear();
    UpdateSelectionCleared(edit->GetView(), selection);
}

void SelectInverse(CMangaEdit* edit)
{
    CSelectMask* selection = BeginSelectOp(edit, true);
    if (selection == nullptr)
        return;
    PushSelectUndoWhole(edit, selection, "Select (Inverse)");
    CImageTile8& mask = selection->GetMask();
    // Works on tile slots rather than pixels, so an area of one value needs no pixel loop.
    for (int32_t n = 0; n < mask.m_tileCount; ++n) {
        if (CImage8* tile = mask.m_tiles[n]) {
            tile->PixelOperation(3, 0);
            // The tile was changed directly, not through the mask, so the mask has to be told.
            mask.TouchTile(n);
        } else {
            // An empty slot stands for a tile of one value, and only that value is inverted: 0
            // becomes 255, 200 becomes 55. With 4 tiles per row, slot 6 is column 2, row 1.
            mask.FillTile(n % mask.m_tilesX, n / mask.m_tilesX, TPixel8{static_cast<uint8_t>(255 - mask.m_uniform[n].m_v)});
        }
    }
    MarkSelectionShaped(selection);
    RefreshWhole(edit, selection);
}

void SelectGauss(CMangaEdit* edit, int32_t radius, TProgressFunc progress)
{
    CSelectMask* selection = BeginSelectOp(edit, true);
    CEditBusyGuard busy(edit);
    if (selection == nullptr || !busy.IsHeld())
        return;
    PushSelectUndoWhole(edit, selection, "Select (Gauss)");
    CImageTile8& mask = selection->GetMask();
    TFilterContext ctx;
    ctx.InitWhole(mask, progress);
    FilterGauss8(&ctx, mask, radius);
    MarkSelectionShaped(selection);
    // The bounds are read after the blur, so tiles it spread into are refreshed too.
    UpdateSelectionRect(edit->GetView(), selection, mask.GetTileBounds());
}

void SelectForeColor(CMangaEdit* edit)
{
    CSelectMask* selection = BeginSelectOp(edit, true);
    CEditBusyGuard busy(edit);
    if (selection == nullptr || !busy.IsHeld())
        return;
    PushSelectUndoWhole(edit, selection, "Select (ForeColor)");
    CMangaDoc* doc = edit->GetDoc();
    // Forcing the alpha byte makes the match require an opaque pixel: 0x00FF8000 is searched as
    // 0xFFFF8000, and a composite pixel of 0x80FF8000 does not match.
    const uint32_t colour = edit->GetEnv()->GetForeColor() | 0xFF000000u;
    CImageTile8& mask = selection->GetMask();
    mask.Clear();
    for (int32_t y = 0; y < mask.m_height; ++y)
        for (int32_t x = 0; x < mask.m_width; ++x)
            if (doc->GetCompositePixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y)) == colour)
                mask.SetPixel(x, y, TPixel8{255});
    // Follows the last SetPixel, so the reductions are made from the finished mask.
    selection->UpdateReductions();
    MarkSelectionShaped(selection);
    doc->ClearCompositeCache();
}

void SelectMove(CMangaEdit* edit, int32_t dx, int32_t dy)
{
    CSelectMask* selection = BeginSelectOp(edit, true);
    if (selection == nullptr)
        return;
    CWaitCursorScope wait;
    PushSelectUndoWhole(edit, selection, "Select (Move)");
    CImageTile8& mask = selection->GetMask();
    // The copy is needed because the mask is cleared and then written from its own old pixels.
    // With dx 5, the pixel in column 0 goes to column 5, and columns 0 to 4 end up unselected.
    const CImageTile8 moved(mask);
    mask.Clear();
    TBltContext<CImageTile8> ctx;
    ctx.m_op = PAINT_OR;
    BltWhole<CImageTile8, CImageTile8>(ctx, mask, dx, dy, moved);
    mask.Optimize();
    MarkSelectionShaped(selection);
    // The rebuild call is used, as in the wand's replace, because the old place was cleared as
    // well and may lie outside the new bounds.
    RebuildSelectionRect(edit->GetView(), selection, mask.GetTileBounds());
}

void SelectToRect(CMangaEdit* edit)
{
    CSelectMask* selection = BeginSelectOp(edit, false);
    if (selection == nullptr)
        return;
    PushSelectUndoWhole(edit, selection, "Select (to Rect)");
    CImageTile8& mask = selection->GetMask();
    // Must be read before the clear, which would leave nothing to measure.
    const TRect rect = mask.GetContentBounds();
    mask.Clear();
    TBltContext<CImageTile8> ctx;
    ctx.m_op = PAINT_PROTECT_NORMAL;
    ctx.m_color = TPixel8{255};
    mask.PaintRect(ctx, rect.x, rect.y, rect.w, rect.h);
    // Set directly, since MarkSelectionShaped would record a free shape; the outline is therefore
    // invalidated by hand on the next line.
    selection->SetKind(SELECTION_RECT);
    selection->GetOutline().Invalidate(&mask);
    UpdateSelectionRect(edit->GetView(), selection, rect);
}

void SelectExtend(CMangaEdit* edit, int32_t radius, bool disk, TProgressFunc progress)
{
    CSelectMask* selection = BeginSelectOp(edit, true);
    CEditBusyGuard busy(edit);
    if (selection == nullptr || !busy.IsHeld())
        return;
    PushSelectUndoWhole(edit, selection, "Select (Extend)");
    CImageTile8& mask = selection->GetMask();
    if (disk)
        DilateDisc8(mask, radius, progress);
    else
        DilateSquare8(mask, radius, progress);
    MarkSelectionShaped(selection);
    // Growing does not give up selected pixels, so the bounds after it cover the old area too.
    UpdateSelectionRect(edit->GetView(), selection, mask.GetTileBounds());
}

void SelectShrink(CMangaEdit* edit, int32_t radius, bool disk, TProgressFunc progress)
{
    CSelectMask* selection = BeginSelectOp(edit, true);
    CEditBusyGuard busy(edit);
    if (selection == nullptr || !busy.IsHeld())
        return;
    PushSelectUndoWhole(edit, selection, "Select (Shrink)");
    CImageTile8& mask = selection->GetMask();
    // Taken before the shrink, because tiles that it empties could be missing from later bounds
    // and would not be refreshed.
    const TRect before = mask.GetTileBounds();
    if (disk)
        MaskShrinkRound(mask, radius, progress);
    else
        MaskShrinkSquare(mask, radius, progress);
    MarkSelectionShaped(selection);
    UpdateSelectionRect(edit->GetView(), selection, before);
}

} // namespace vask
