// Alignment of the current layer to the canvas, its rotation by an angle and
// the density homogenizer of grey layers.
#include "_manga/canvas/manga_view.h"
#include "_manga/document/manga_doc.h"
#include "_manga/tool/edit_frame.h"
#include "_manga/edit/layer_move_ops.h"
#include "_manga/edit/layer_refresh.h"
#include "_manga/kernel/filter_context.h"
#include "_manga/kernel/tone_filters.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/select_mask.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/undo/manga_undo.h"

#include <algorithm>
#include <cmath>

namespace vask {

namespace {

// What RotateLayer returns once the layer has been turned; 0 means that nothing was changed.
const uint32_t kRotateLayerFlags = 0x920;

// The offset that takes a content rectangle of size w x h from x to the
// grid position's column (or, for y, row): start, centre or end.
int32_t AlignTarget(int32_t slot, int32_t size, int32_t length)
{
    // For a canvas of 1000 and content of 301, slot 1 gives 500 - 150 = 350 and slot 2 gives 699.
    // Content longer than the canvas gives negative targets, such as -200 for a length of 1200 in
    // slot 2, and so overhangs at the start.
    if (slot == 0)
        return 0;
    if (slot == 1)
        return size / 2 - length / 2;
    return size - length;
}

// The bounds of the folder's visible members in the document.
TRect GetFolderContentBounds(const CMangaDoc* doc, int32_t folder)
{
    // Stays empty when no visible member has content, which AlignLayer takes as nothing to move.
    // Empty rectangles are kept out of the union.
    TRect bounds;
    for (const int32_t i : doc->GetDescendants(folder)) {
        const CMangaLayer* layer = doc->GetLayer(i);
        if (!layer->IsVisible() || layer->IsFolder())
            continue;
        const TRect rect = layer->GetDetailRectInDoc();
        if (!rect.IsEmpty())
            bounds.Include(rect);
    }
    return bounds;
}

} // namespace

void AlignLayer(CMangaEdit* edit, int32_t position)
{
    CMangaDoc* doc = edit->GetDoc();
    const int32_t index = doc->GetCurrentIndex();
    CMangaLayer* layer = doc->GetLayer(index);
    if (layer == nullptr || position < 0 || position > 8)
        return;
    // The nine positions run row by row from the top left: 0 is top left, 4 the middle, 8 bottom
    // right, and 5 gives column 2 and row 1.
    const int32_t column = position % 3;
    const int32_t row = position / 3;
    const auto target = [&](const TRect& r, int32_t& tx, int32_t& ty) {
        tx = AlignTarget(column, doc->GetWidth(), r.w);
        ty = AlignTarget(row, doc->GetHeight(), r.h);
    };
    int32_t tx = 0;
    int32_t ty = 0;
    if (layer->IsFolder()) {
        // The folder's content moves as one block, so its members keep their places relative to
        // each other.
        const TRect bounds = GetFolderContentBounds(doc, index);
        if (bounds.IsEmpty())
            return;
        target(bounds, tx, ty);
        MoveLayersBy(edit, tx - bounds.x, ty - bounds.y);
        return;
    }
    if (!layer->IsRaster() && !layer->IsText())
        return;
    const TRect bounds = layer->GetBounds();
    if (bounds.IsEmpty())
        return;
    target(bounds, tx, ty);
    // Raster bounds are counted in the layer's bitmap, so the offset is taken off too; text bounds
    // are used as document coordinates. Raster content 200 wide at bitmap column 30 with offset
    // 50, sent to the end of a 1000 wide canvas, has tx = 800 and moves by 800 - 30 - 50 = 720.
    const int32_t dx = layer->IsText() ? tx - bounds.x : tx - bounds.x - layer->GetOfsX();
    const int32_t dy = layer->IsText() ? ty - bounds.y : ty - bounds.y - layer->GetOfsY();
    // A layer already in place gets no undo step.
    if (dx == 0 && dy == 0)
        return;
    if (layer->IsText()) {
        MoveTextLayer(edit, *layer, index, dx, dy, "Align Text");
        return;
    }
    edit->GetUndo()->PushLayerMove(*layer, index, dx, dy, "Align Layer");
    layer->Move(dx, dy);
    UpdateLayerAll(edit->GetView(), layer, true);
}

uint32_t RotateLayer(CMangaEdit* edit, double degrees, int32_t flag, TProgressFunc progress)
{
    CMangaDoc* doc = edit->GetDoc();
    const int32_t index = doc->GetCurrentIndex();
    CMangaLayer* layer = doc->GetLayer(index);
    if (layer == nullptr || !std::isfinite(degrees))
        return 0;
    // Into -180..180 (angles there stay exact): whole turns would only
    // resample the pixels, and equal angles turn alike.
    degrees = std::fmod(degrees, 360.0);
    // The remainder keeps the sign of the angle: 270 becomes -90, -270 becomes 90, and both 540
    // and -180 end as 180.
    if (degrees > 180.0)
        degrees -= 360.0;
    else if (degrees <= -180.0)
        degrees += 360.0;
    if (degrees == 0.0)
        return 0;
    const double radians = degrees * 2.0 * M_PI / 360.0;
    // Tested before the undo record is pushed, so a refused turn leaves no step behind.
    if (!layer->CanDrawTextTurnedBy(radians)) {
        edit->NoteRefusedText(*layer);
        return 0;
    }
    edit->GetUndo()->PushLayer(*layer, index, "Rotate Layer");
    // Just the low byte of flag counts: 1 turns the option on, 256 leaves it off.
    layer->Rotate(radians, (flag & 0xFF) != 0, progress);
    UpdateLayerAll(edit->GetView(), layer, true);
    edit->GetView()->RefreshVectorLayers(-1);
    return kRotateLayerFlags;
}

void HomogenizeLayer(CMangaEdit* edit, int32_t value, TProgressFunc progress)
{
    CommitLiquify(edit);
    // Held until the method returns; when the guard cannot be had, the layer stays as it is.
    CEditBusyGuard busy(edit);
    if (!busy.IsHeld())
        return;
    CMangaDoc* doc = edit->GetDoc();
    const int32_t index = doc->GetCurrentIndex();
    CMangaLayer* layer = doc->GetLayer(index);
    if (layer == nullptr)
        return;
    // Layers of other kinds skip the filter and the undo step and are merely refreshed.
    if (layer->IsKind8()) {
        const CImageTile8* selection = doc->HasSelection() ? &doc->GetCurrentSelectMask()->GetMask() : nullptr;
        TFilterContext ctx;
        // Init8 has to run first because the undo record below takes its rectangle from the
        // context, and that record has to be pushed before the filter overwrites the pixels.
        ctx.Init8(layer->m_image8, layer->GetOfsX(), layer->GetOfsY(), selection, progress);
        edit->GetUndo()->PushRect8(layer->m_image8, ctx.m_rect, index, "Layer (Homogenize)");
        // Clamped before the cast, which would otherwise wrap: 300 gives 255 instead of 44.
        FilterHomogenize8(ctx, layer->m_image8, static_cast<uint8_t>(std::max(0, std::min(255, value))));
    }
    UpdateLayerAll(edit->GetView(), layer, true);
}

} // namespace vask
