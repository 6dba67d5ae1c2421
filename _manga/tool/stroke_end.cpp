// The release, the cancel and the reset of a stroke: the smoothing window
// drained, a program brush finished, the stroke optionally redrawn with
// corrected pressures, one undo record written from the working copy, and
// the working copy made equal to the edit target again.
#include "_manga/tool/manga_tools.h"

#include "_manga/brush/brush_env.h"
#include "_manga/brush/stroke_buffer.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/core/dirty_region.h"
#include "_manga/pixel/global_options.h"
#include "_manga/core/profiling.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/noise_table.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/layer/select_mask.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/brush/tool_state.h"
#include "_manga/undo/manga_undo.h"

namespace vask {

namespace {

// The dirty region built for the corrected redraw uses this cell size; the Drain loop adds
// kDrainExtra to the length of the smoothing window.
const int32_t kRecordCellSize = 128;
const int32_t kDrainExtra = 3;
const int32_t kFreeShape = 3;
const int kSlotStrokeEnd = 15;
const int kSlotUndo = 20;
const int kSlotProgramEnd = 21;

void RefreshView(CMangaView* view, const TRect& docRect)
{
    view->InvalidateRect(docRect);
    view->UpdateRect(docRect);
}

// The undo record of a raster layer's depth from the working copy: the
// touched cells with the dirty-region switch on, else the rectangle.
bool PushLayerRecord(CMangaUndo& undo, CMangaDoc& doc, const CMangaLayer& layer, const TRect& area,
                     const CDirtyRegion& region, bool cells, int32_t index, const std::string& caption)
{
    // The layer kind selects the working copy of matching depth. The copy still holds the pixels
    // from before the stroke, so a record must be pushed before SyncWorkingCopies overwrites them.
    // A kind without a case pushes nothing and returns false.
    switch (layer.GetKind()) {
    case 5:
        return cells ? undo.PushTiles64(*doc.GetWorkingCopy64(), region, index, caption)
                     : undo.PushRect64(*doc.GetWorkingCopy64(), area, index, caption);
    case 4:
        return cells ? undo.PushTiles32(*doc.GetWorkingCopy32(), region, index, caption)
                     : undo.PushRect32(*doc.GetWorkingCopy32(), area, index, caption);
    case 2:
        return cells ? undo.PushTiles8(*doc.GetWorkingCopy8(), region, index, caption)
                     : undo.PushRect8(*doc.GetWorkingCopy8(), area, index, caption);
    case 1:
        return cells ? undo.PushTiles1(*doc.GetWorkingCopy1(), region, index, caption)
                     : undo.PushRect1(*doc.GetWorkingCopy1(), area, index, caption);
    default:
        return false;
    }
}

void OptimizeLayerRect(CMangaLayer& layer, const TRect& area)
{
    switch (layer.GetKind()) {
    case 5:
        layer.m_image64.OptimizeRect(area);
        break;
    case 4:
    case 9:
        layer.m_image32.OptimizeRect(area);
        break;
    case 3:
        layer.m_image16.OptimizeRect(area);
        break;
    case 2:
        layer.m_image8.OptimizeRect(area);
        break;
    case 1:
        layer.m_image1.OptimizeRect(area);
        break;
    default:
        break;
    }
}

} // namespace

// Must run after the undo record is pushed, because it replaces the old pixels the record is made
// from. The layer's tiles are optimized first, and an empty rectangle copies nothing.
void CMangaTools::SyncWorkingCopies(CMangaLayer* layer, const TRect& rect)
{
    OptimizeLayerRect(*layer, rect);
    if (!rect.IsEmpty())
        GetDoc()->SyncWorkingCopies(rect.x, rect.y, rect.w, rect.h);
}

void CMangaTools::StopStroking()
{
    if (CMangaDoc* doc = GetDoc())
        doc->FlushStaleLevels();
    SetStroking(false);
}

// Returns the tools to the state between strokes. It clears the samples and the dirty area, so
// callers that still need either must read them first, as StrokeEnd and CancelStroke do.
void CMangaTools::Reset()
{
    StopStroking();
    m_takenBack = TRect();
    m_heldArea = TRect();
    m_owner->GetStroke().Clear();
    CBrushEngine& engine = m_owner->GetBrushEngine();
    engine.ClearDirty();
    engine.SetFirstDabFlags(1);
    m_drawnCount = 0;
}

// The last sample is stored in layer coordinates, while StrokeEnd expects document coordinates,
// hence the conversion.
int32_t CMangaTools::EndAtLastSample()
{
    TPenSample end = m_lastSample;
    ToDocCoords(GetSettings(), GetCurrentLayer(), end);
    return StrokeEnd(end);
}

// A drain is needed only when the option is on, the stroke has a sample, and the release is away
// from the first sample. A click without movement is therefore not drawn again. The stored samples
// are in layer coordinates, so the end is converted before comparing.
bool CMangaTools::ReleaseDrains(const TPenSample& end) const
{
    const CPenStroke& stroke = m_owner->GetStroke();
    TPenSample inLayer = end;
    ToLayerCoords(GetSettings(), GetCurrentLayer(), inLayer);
    return m_flushAtEnd != 0 && stroke.GetCount() >= 1 && !stroke.GetSample(0).SamePos(inLayer);
}

// Smoothing leaves the drawn line behind the pen. Feeding the end point repeatedly fills the
// window with it, so the line arrives at the release position.
void CMangaTools::Drain(const TPenSample& end)
{
    if (!ReleaseDrains(end))
        return;
    const TStrokeOptions& options = m_owner->GetStrokeOptions();
    const CPenStroke& stroke = m_owner->GetStroke();
    TPenSample drain = end;
    drain.m_speed = 0.0;
    // The end pressure is kept only if it is exactly 1.0, otherwise the line thins towards 0. The
    // later tests override this in turn: without pressure use it is 1, and m_brushBothZero has the
    // last word with 0.
    double pressure = end.m_state.m_pressure == 1.0 ? 1.0 : 0.0;
    if (!options.m_usePressure)
        pressure = 1.0;
    if (options.m_brushBothZero)
        pressure = 0.0;
    drain.m_state.m_pressure = pressure;
    // A window of 10 samples gives 13 repeats, three more than are needed to fill it.
    const int32_t repeats = static_cast<int32_t>(stroke.m_windowSize) + kDrainExtra;
    for (int32_t i = 0; i < repeats; ++i)
        StrokePoint(drain, true, true);
}

// Finishes a stroke in a fixed order: remaining samples are drawn, the snapped redraw is made if
// due, a program brush ends, and only then is the undo record written and the state reset. The end
// sample is in document coordinates. Without a stroke under way it does nothing.
int32_t CMangaTools::StrokeEnd(const TPenSample& end)
{
    if (!IsStroking())
        return 0;
    PutBackTail();
    CMangaDoc* doc = GetDoc();
    CMangaLayer* layer = GetCurrentLayer();
    CPenStroke& stroke = m_owner->GetStroke();
    CBrushInfo* brush = stroke.GetBrush();
    CBrushEngine& engine = m_owner->GetBrushEngine();
    // A layer hidden or locked during the stroke still gets what was drawn
    // recorded: nothing drawn stays out of the undo history.
    if (layer == nullptr || brush == nullptr || (GetBlockReason() != kDrawable && engine.GetDirtyBounds().IsEmpty())) {
        Reset();
        return 0;
    }
    CProfileTimer& timer = GetProfileTimer();
    timer.Start(kSlotStrokeEnd);
    // For the selection pen this also sets the drawing colour, so it must come before Drain and
    // DrawPending put down the last dabs.
    const std::string caption = PrepareRecord();
    const bool selectionPen = IsSelectionPen();
    Drain(end);
    // A throttled threaded stroke may end between two draws: what it left
    // undrawn is drawn before the record.
    DrawPending();
    const CToolState* tools = m_owner->GetToolState();
    const int32_t ruler = doc->GetSnapRuler()->m_kind;
    // These ruler kinds snap only after a line has been chosen from the stroke's direction. If the
    // stroke ended before that happened, the choice and the snapped redraw are made here, so the
    // record holds the snapped pixels.
    if (IsSnapping() && m_snapEngaged == 0 && (ruler == 1 || ruler == 2 || (ruler >= 7 && ruler <= 9))) {
        RedrawStroke();
        m_snapEngaged = 1;
    }
    // Read after the drain, the pending draw and the snapped redraw, since those change the dirty
    // area. Both are copies, because the script slots below are added to them.
    TRect area = engine.GetDirtyBounds();
    CDirtyRegion region = engine.GetDirtyRegion();
    if ((tools->IsBrush() || tools->IsSelectPen()) && brush->IsProgram() && stroke.GetCount() > 0) {
        const TPenSample& last = stroke.GetSample(stroke.GetCount() - 1);
        timer.Start(kSlotProgramEnd);
        if (engine.EndStroke(stroke, m_color, last.m_x, last.m_y, last.m_state.m_pressure)) {
            // What a program brush draws at its end lands in its script slots, outside the area
            // read above. Without adding their bounds and regions, the undo record would miss
            // those pixels.
            for (int32_t i = 0; i < engine.GetScriptSlotCount(); ++i) {
                area.Include(engine.GetScriptSlot(i).m_bounds);
                region.AddRegion(engine.GetScriptSlot(i).m_region);
            }
            if (!selectionPen)
                layer->UpdateCacheRect(area);
            int32_t dx = 0;
            int32_t dy = 0;
            // A layer's area is in its own coordinates and needs the layer offset for the view;
            // the selection is already in document coordinates.
            if (!selectionPen) {
                dx = layer->GetOfsX();
                dy = layer->GetOfsY();
            }
            RefreshView(m_owner->GetView(), TRect(area, dx, dy));
        }
        timer.Stop(kSlotProgramEnd);
    }
    if (!area.IsEmpty())
        RecordAndCommit(*doc, *layer, area, region, caption);
    RenderPendingThumb(layer);
    RegenerateNoiseIfAsked(*layer, *brush);
    CPenStroke& last = m_owner->GetView()->GetLastStroke();
    // The view keeps a copy of the finished stroke. It has to be taken before Reset, which clears
    // the samples.
    last.CopySamples(stroke);
    last.SetBrush(brush);
    Reset();
    timer.Stop(kSlotStrokeEnd);
    return 0;
}

// Gives the caption of the undo record and, for the selection pen, also sets the foreground
// colour. The erase setting or a held Z selects 0xFFFFFFFF, but the caption follows the setting
// alone. Other tools keep their colour.
std::string CMangaTools::PrepareRecord()
{
    if (!IsSelectionPen())
        return "Brush";
    const bool erase = GetSettings()->m_selectErase == 1;
    m_color.m_fore = erase || m_owner->GetKeyQuery()->IsZ() ? 0xFFFFFFFFu : 0xFF000000u;
    return erase ? "SelectErase" : "SelectPen";
}

// Ends a stroke early but keeps what is already drawn, with an undo record. Unlike StrokeEnd it
// drains nothing, makes no snapped redraw and does not finish a program brush.
void CMangaTools::DropStroke()
{
    if (!IsStroking())
        return;
    PutBackTail();
    CMangaLayer* layer = GetCurrentLayer();
    CBrushEngine& engine = m_owner->GetBrushEngine();
    const TRect area = engine.GetDirtyBounds();
    if (layer != nullptr && m_owner->GetStroke().GetBrush() != nullptr && !area.IsEmpty()) {
        const std::string caption = PrepareRecord();
        RecordAndCommit(*GetDoc(), *layer, area, engine.GetDirtyRegion(), caption);
        RenderPendingThumb(layer);
    }
    Reset();
}

// Chooses one way to record and commit the drawn area, and the order of the tests matters: the
// selection and an edited mask come before the kinds of layer, and liquify and erase-through come
// before the pressure correction. Each branch leaves area in the coordinates of what was painted.
void CMangaTools::RecordAndCommit(CMangaDoc& doc, CMangaLayer& layer, const TRect& drawn,
                                  const CDirtyRegion& region, const std::string& caption)
{
    const CToolState* tools = m_owner->GetToolState();
    CBrushInfo* brush = m_owner->GetStroke().GetBrush();
    const bool selectionPen = IsSelectionPen();
    const bool maskEdited = !selectionPen && layer.IsEditingMask();
    const bool eraseThrough = brush->IsEraseThrough();
    TRect area = drawn;
    if (selectionPen) {
        RecordSelection(doc, area, caption);
    } else if (maskEdited) {
        RecordMask(doc, layer, area, caption);
    } else if (tools->IsLiquify() || (eraseThrough && layer.IsRasterOrFolder())) {
        if (tools->IsLiquify() && brush->m_params.m_liquifyFlag == 0)
            PaintLiquify(&layer, area);
        else
            PaintBrushes(&layer, area);
        SyncWorkingCopies(&layer, area);
    } else if (brush->m_shaping.m_pp && !tools->GetEdgePenContinue() && !eraseThrough &&
               (layer.IsRaster() || layer.IsPen())) {
        // The redraw can reach beyond the first drawing, so the larger area it returns replaces
        // the old one for the invalidation below.
        area = RedrawCorrected(doc, layer, area, caption);
    } else if (layer.IsPen()) {
        RecordPenLayer(doc, layer, area, region, caption);
    } else if (layer.IsRasterOrFolder()) {
        RecordLayerPixels(doc, layer, area, region, caption);
    }
    int32_t dx = 0;
    int32_t dy = 0;
    // The view needs document coordinates. An edited mask has its own offset, which can differ
    // from the layer's, and the selection needs none.
    if (maskEdited) {
        dx = layer.GetMask()->GetOfsX();
        dy = layer.GetMask()->GetOfsY();
    } else if (!selectionPen) {
        dx = layer.GetOfsX();
        dy = layer.GetOfsY();
    }
    area.Offset(dx, dy);
    layer.UpdateBounds();
    m_owner->GetView()->InvalidateMipRect(area.x, area.y, area.w, area.h);
    EndEdgePenStroke(m_owner, &doc, brush);
    doc.SetModified();
    if (!eraseThrough && !tools->IsLiquify() && (!layer.IsFolder() || maskEdited))
        layer.SetModified();
}

// Redraws the finished stroke with shaped pressures: the old pixels are restored from the working
// copy, then the stroke is drawn anew. The copy stays untouched until the record is pushed, and is
// synced after that.
TRect CMangaTools::RedrawCorrected(CMangaDoc& doc, CMangaLayer& layer, const TRect& drawn,
                                   const std::string& caption)
{
    CPenStroke& stroke = m_owner->GetStroke();
    CBrushEngine& engine = m_owner->GetBrushEngine();
    stroke.ApplyPressureShaping(stroke.GetBrush()->m_shaping);
    stroke.m_curve = true;
    doc.GetStrokeBuffer().Clear(false, false);
    doc.RestoreCurrentLayerRect(drawn);
    // Without this, the dirty area of the first drawing would mix with that of the redraw.
    engine.ClearDirty();
    CDirtyRegion region(layer.GetWidth(), layer.GetHeight(), kRecordCellSize);
    TRect redrawn;
    if (!engine.DrawStroke(stroke, m_color, redrawn, region))
        redrawn = TRect();
    // The record covers the old and the new pixels, both taken from the copy.
    TRect area = drawn;
    area.Include(redrawn);
    const int32_t index = GetUndoIndex();
    if (layer.IsPen()) {
        KeepPenStroke(layer, area, region);
        m_owner->GetUndo()->PushPenRect32(*doc.GetWorkingCopy32(), area, index, caption);
    } else {
        // Cells are switched off here because region describes just the redraw. Where the first
        // drawing reached further, its cells would be missing, whereas the rectangle covers both.
        PushLayerRecord(*m_owner->GetUndo(), doc, layer, area, region, false, index, caption);
    }
    SyncWorkingCopies(&layer, area);
    layer.UpdateCacheRect(area);
    RefreshView(m_owner->GetView(), TRect(area, layer.GetOfsX(), layer.GetOfsY()));
    return area;
}

// The record is pushed first and the copy synced second; the other way round, the record would
// hold the new pixels. The dirty switch decides between cells and the whole rectangle.
bool CMangaTools::RecordLayerPixels(CMangaDoc& doc, CMangaLayer& layer, const TRect& area,
                                    const CDirtyRegion& region, const std::string& caption)
{
    CProfileTimer& timer = GetProfileTimer();
    timer.Start(kSlotUndo);
    const bool pushed =
        PushLayerRecord(*m_owner->GetUndo(), doc, layer, area, region, IsBrushDirty(), GetUndoIndex(), caption);
    timer.Stop(kSlotUndo);
    SyncWorkingCopies(&layer, area);
    layer.UpdateThumb();
    return pushed;
}

void CMangaTools::RecordPenLayer(CMangaDoc& doc, CMangaLayer& layer, const TRect& area,
                                 const CDirtyRegion& region, const std::string& caption)
{
    KeepPenStroke(layer, area, region);
    CProfileTimer& timer = GetProfileTimer();
    timer.Start(kSlotUndo);
    m_owner->GetUndo()->PushPenRect32(*doc.GetWorkingCopy32(), area, GetUndoIndex(), caption);
    timer.Stop(kSlotUndo);
    SyncWorkingCopies(&layer, area);
    layer.UpdateThumb();
}

// The live stroke keeps its own brush, because the changes are made on copies. kept is local, so
// the pointer set in copy is good only until this method returns.
void CMangaTools::KeepPenStroke(CMangaLayer& layer, const TRect& area, const CDirtyRegion& region)
{
    // The layer keeps the brush beyond this edit context: on the shared images.
    CBrushInfo kept = *m_owner->GetStroke().GetBrush();
    RepointBrushImages(kept, m_owner->GetStrokeImages(), m_owner->GetEnv()->GetBrushImages());
    CPenStroke copy(m_owner->GetStroke());
    copy.SetBrush(&kept);
    layer.GetStrokes().AddStroke(copy, m_owner->GetBrushEngine(), m_color, area, region);
}

// Same order as for pixels: record from the mask copy, optimize, then sync the copy.
void CMangaTools::RecordMask(CMangaDoc& doc, CMangaLayer& layer, const TRect& area, const std::string& caption)
{
    CLayerMask* mask = layer.GetMask();
    m_owner->GetUndo()->PushRectLM(*doc.GetLayerMaskCopy(), area, GetUndoIndex(), caption);
    mask->m_image.OptimizeRect(area);
    doc.SyncMaskCopy(area.x, area.y, area.w, area.h);
}

void CMangaTools::RecordSelection(CMangaDoc& doc, const TRect& area, const std::string& caption)
{
    CSelectMask* selection = doc.GetCurrentSelectMask();
    if (selection == nullptr)
        return;
    // A slot of -1 stands for a selection outside the list of selection masks. The kind is changed
    // to kFreeShape only after the record is pushed.
    const int32_t slot = doc.GetSelectMaskCount() > 0 ? doc.GetCurrentSelectMaskIndex() : -1;
    m_owner->GetUndo()->PushRectS(*doc.GetSelectionCopy(), area, slot, kFreeShape, caption);
    selection->GetMask().OptimizeRect(area);
    doc.SyncSelectionCopy(area.x, area.y, area.w, area.h);
    selection->SetKind(kFreeShape);
    RefreshView(m_owner->GetView(), area);
}

// Builds a new noise table after strokes that use noise: a brush or eraser with its noise option
// set, an air or watercolour brush on a kind 1 layer, or the clone tool with end option 2.
void CMangaTools::RegenerateNoiseIfAsked(const CMangaLayer& layer, const CBrushInfo& brush) const
{
    const CToolState* tools = m_owner->GetToolState();
    const int32_t type = brush.GetType();
    const bool oneBitSpray = tools->IsBrush() && layer.IsKind1() && (type == kBrushAir || type == kBrushWatercolor);
    const bool freshTone = tools->IsClone() && m_owner->GetStrokeOptions().m_strokeEndOption == 2;
    const bool asked = (tools->IsBrush() || tools->IsEraser()) && brush.m_noise != 0;
    if (asked || oneBitSpray || freshTone)
        BuildNoiseTable();
}

// Puts back the pixels from before the stroke and writes no record. Liquify is the exception: once
// it has changed something, the stroke is finished as usual and committed comes back true.
void CMangaTools::CancelStroke(bool& committed)
{
    committed = false;
    if (!IsStroking())
        return;
    PutBackTail();
    CBrushEngine& engine = m_owner->GetBrushEngine();
    TRect area = engine.GetDirtyBounds();
    if (m_owner->GetToolState()->IsLiquify() && !area.IsEmpty()) {
        committed = true;
        EndAtLastSample();
        return;
    }
    // The area was read above because Reset clears the dirty bounds. An empty one means nothing
    // was drawn and nothing has to be restored.
    Reset();
    if (area.IsEmpty())
        return;
    CMangaDoc* doc = GetDoc();
    CMangaLayer* layer = GetCurrentLayer();
    const bool selectionTool = m_owner->GetToolState()->IsSelectPen();
    if (selectionTool) {
        doc->RestoreSelectMaskRect(area);
    } else if (doc->HasPendingLiquify()) {
        doc->RestoreLiquifyTiles();
        doc->ClearSavedTiles();
    } else if (layer != nullptr && layer->IsEditingMask()) {
        layer->GetMask()->m_image.CopyRectByTiles(*doc->GetLayerMaskCopy(), area);
        layer->GetMask()->UpdateReductionsRect(area);
        // Moves the area from mask to layer coordinates. With a mask offset of 30 and a layer
        // offset of 10, x 5 becomes 25; adding the layer offset further down gives 35, the
        // position in the document.
        area.Offset(layer->GetMask()->GetOfsX() - layer->GetOfsX(), layer->GetMask()->GetOfsY() - layer->GetOfsY());
        layer->UpdateCacheRect(area);
    } else {
        doc->RestoreCurrentLayerRect(area);
    }
    doc->ResetStrokeState(true);
    if (!selectionTool)
        RenderPendingThumb(layer);
    if (!selectionTool && layer != nullptr)
        area.Offset(layer->GetOfsX(), layer->GetOfsY());
    RefreshView(m_owner->GetView(), area);
}

} // namespace vask
