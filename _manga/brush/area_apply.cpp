// Area application: the layer rectangle goes back to the working copy, then
// the stroke's work images are composited over it, so the layer always
// equals the working copy plus the whole stroke drawn so far.
#include "_manga/brush/brush_engine.h"

#include "_manga/brush/blt_tiles.h"
#include "_manga/brush/brush_info.h"
#include "_manga/brush/stroke_buffer.h"
#include "_manga/brush/stroke_color.h"
#include "_manga/image/blt.h"
#include "_manga/image/image_tile_format.h"

#include <type_traits>

namespace vask {

namespace {

// The second parameter only selects the overload by pixel type; its value is ignored. The
// narrowing cast loses nothing for values from GetAreaColor, whose 16-bit ink, for instance, is at
// most 65535.
TPixel1 FromAreaBits(uint64_t bits, TPixel1) { return TPixel1{static_cast<uint8_t>(bits)}; }
TPixel8 FromAreaBits(uint64_t bits, TPixel8) { return TPixel8{static_cast<uint8_t>(bits)}; }
TPixel16 FromAreaBits(uint64_t bits, TPixel16) { return TPixel16{static_cast<uint16_t>(bits)}; }
TPixel32 FromAreaBits(uint64_t bits, TPixel32) { return TPixel32{static_cast<uint32_t>(bits)}; }

TPixel64 FromAreaBits(uint64_t bits, TPixel64) { return Pixel64FromBits(bits); }

// One compositing step from src at the document rectangle into dst, whose
// rectangle is the layer rectangle (form blit) or the document rectangle
// moved by (dx, dy).
template <class TDst, class TSrc>
void CompositeStep(const TAreaComposite& step, TDst& dst, int32_t dx, int32_t dy, const TSrc& src,
                   const TRect& docRect)
{
    // CompositeFrom instantiates this for every source image with each layer type, so pairs
    // without a tile blit must still compile. For them the body is empty and the step paints
    // nothing.
    if constexpr (TIsBltTilesPair<TDst, TSrc>::value) {
        // The context takes opacity and colour in the destination's pixel type, so the plan must
        // have been made for the same target kind as dst.
        TBltContext<TDst> ctx = MakeTileContext<TBltContext<TDst>>(
            step.m_op, step.m_opacity, FromAreaBits(step.m_color, typename TDst::TPixel()));
        // The tile forms take the offset itself, the general blit the destination's top-left
        // corner. With origin x 10, a layer rectangle at x 5 has docRect.x 15; dx is -10, so the
        // blit lands at 5 again.
        if (step.m_form == kAreaTiled)
            BltTiles(ctx, dst, dx, dy, src, docRect);
        else if (step.m_form == kAreaParallel)
            BltTileAlignedMT(ctx, dst, dx, dy, src, docRect);
        else
            Blt(ctx, dst, docRect.x + dx, docRect.y + dy, src, docRect);
    }
}

// Turns the run-time source number into a statically typed image for CompositeStep. The 16-bit
// coverage and the 64-bit colour are arrays, of which area application reads element 0.
template <class TDst>
void CompositeFrom(const TAreaComposite& step, TDst& dst, int32_t dx, int32_t dy, CStrokeBuffer& buffer,
                   const TRect& docRect)
{
    switch (step.m_source) {
    case kAreaCoverage8:
        CompositeStep(step, dst, dx, dy, buffer.m_coverage8, docRect);
        break;
    case kAreaCoverage16:
        CompositeStep(step, dst, dx, dy, buffer.m_coverage16[0], docRect);
        break;
    case kAreaColor32:
        CompositeStep(step, dst, dx, dy, buffer.m_color32, docRect);
        break;
    case kAreaColor64:
        CompositeStep(step, dst, dx, dy, buffer.m_color64[0], docRect);
        break;
    case kAreaEdgeOuter8:
        CompositeStep(step, dst, dx, dy, buffer.m_edgeOuter8, docRect);
        break;
    case kAreaEdgeInner8:
        CompositeStep(step, dst, dx, dy, buffer.m_edgeInner8, docRect);
        break;
    default:
        break;
    }
}

// The edge brushes' colour image of a colour target.
CImageTile32& ScratchOf(CStrokeBuffer& buffer, const CImageTile32&) { return buffer.m_color32; }
CImageTile64& ScratchOf(CStrokeBuffer& buffer, const CImageTile64&) { return buffer.m_color64[0]; }

// Grey and bit targets have no colour image: their steps never use one.
template <class TTile>
TTile* ScratchOf(CStrokeBuffer&, const TTile&)
{
    return nullptr;
}

template <class TTile>
void ClearScratch(CStrokeBuffer& buffer, const TTile& layer)
{
    // This has to be a compile-time test: for grey and bit layers ScratchOf gives a pointer, on
    // which the call would not compile.
    if constexpr (std::is_same<TTile, CImageTile32>::value || std::is_same<TTile, CImageTile64>::value)
        ScratchOf(buffer, layer).Clear();
}

template <class TTile>
void CompositeToScratch(const TAreaComposite& step, CStrokeBuffer& buffer, const TTile& layer,
                        const TRect& docRect)
{
    // The colour image lies in document coordinates like the step's source, so the offset is zero
    // here.
    if constexpr (std::is_same<TTile, CImageTile32>::value || std::is_same<TTile, CImageTile64>::value)
        CompositeFrom(step, ScratchOf(buffer, layer), 0, 0, buffer, docRect);
}

} // namespace

TAreaState CBrushEngine::GetAreaState() const
{
    TAreaState state;
    state.m_drawType = m_drawType;
    state.m_targetKind = m_targetKind;
    state.m_erase = m_eraseMode != 0;
    state.m_protectAlpha = m_protectAlpha != 0;
    state.m_scriptMode = GetScriptMode();
    return state;
}

// Runs a plan in a fixed order: restore, backup, steps, emptying the colour image. rect is in
// layer coordinates; the work images are read at the same place moved by the origin.
template <class TTile>
void CBrushEngine::RunAreaPlan(const TAreaPlan& plan, TTile& layer, const TTile* copy, const TRect& rect)
{
    CStrokeBuffer* buffer = m_target.m_buffer;
    const TRect docRect(rect, m_originX, m_originY);
    // The work images hold the stroke so far, not just the latest dab. Without this restore, a
    // half-opaque stroke would be composited again over its own earlier result and darken with
    // each call.
    if (plan.m_restore && copy != nullptr)
        layer.CopyRectByTiles(*copy, rect);
    // Only the restore can do without the stroke buffer; everything below reads or writes its work
    // images.
    if (buffer == nullptr)
        return;
    // Must come before the steps, which copy the work image back into the layer. The planner asks
    // for a backup only on 8-, 32- and 64-bit targets, so the last branch means 8-bit grey.
    if (plan.m_backup) {
        if (m_targetKind == kTarget64)
            BackupLayer64(docRect);
        else if (m_targetKind == kTarget32)
            BackupLayer32(docRect);
        else
            BackupLayer8(docRect);
    }
    // Step order matters: the edge brushes fill the colour image with two steps before the third
    // reads it.
    for (int32_t i = 0; i < plan.m_count; ++i) {
        const TAreaComposite& step = plan.m_steps[i];
        if (step.m_toScratch)
            CompositeToScratch(step, *buffer, layer, docRect);
        else
            CompositeFrom(step, layer, -m_originX, -m_originY, *buffer, docRect);
    }
    // The next call must start from an empty colour image, or the discs of this one would show
    // through.
    if (plan.m_clearScratch)
        ClearScratch(*buffer, layer);
}

// The steps that do not work on the bound layer image alone.
bool CBrushEngine::ApplyAreaElsewhere(const TAreaPlan& plan, CBrushInfo* brush, TStrokeColor* color,
                                      const TRect& rect)
{
    // Returns true when the action has been dealt with here, which tells the ApplyArea methods to
    // stop before they run the plan on the bound layer.
    switch (plan.m_action) {
    case kAreaUnified:
        ApplyUnifiedArea(brush, color, rect, m_targetKind);
        return true;
    case kAreaLiquify:
        ApplyLiquifyArea(brush, rect);
        return true;
    case kAreaEraseThrough:
        // Without a buffer nothing is erased, yet the action still counts as handled.
        if (m_target.m_buffer != nullptr)
            ApplyEraseThrough(brush, TRect(rect, m_originX, m_originY), m_target.m_buffer->m_coverage16[0]);
        return true;
    default:
        return false;
    }
}

void CBrushEngine::ApplyArea64(CBrushInfo* brush, TStrokeColor* color, const TRect& rect)
{
    // The plan is worked out afresh for each rectangle, so it follows the engine's current flags.
    // brush and color are dereferenced here and must not be null.
    const TAreaPlan plan = GetAreaPlan(GetAreaState(), *brush, *color);
    CImageTile64* layer = m_target.m_layer64;
    // ApplyAreaElsewhere stands first in the condition on purpose: unified, liquify and
    // erase-through run even when no 64-bit layer is bound.
    if (ApplyAreaElsewhere(plan, brush, color, rect) || layer == nullptr)
        return;
    RunAreaPlan(plan, *layer, m_target.m_copy64, rect);
    // A blur plan has no restore and no steps, so RunAreaPlan leaves the layer alone.
    // ApplyBlurArea then computes each pixel of the rectangle from the working copy.
    if (plan.m_action == kAreaBlurMix && m_target.m_buffer != nullptr)
        ApplyBlurArea(brush, rect, *layer, m_target.m_copy64, m_target.m_buffer->m_blur64);
}

void CBrushEngine::ApplyArea32(CBrushInfo* brush, TStrokeColor* color, const TRect& rect)
{
    const TAreaPlan plan = GetAreaPlan(GetAreaState(), *brush, *color);
    CImageTile32* layer = m_target.m_layer32;
    CStrokeBuffer* buffer = m_target.m_buffer;
    if (ApplyAreaElsewhere(plan, brush, color, rect) || layer == nullptr)
        return;
    RunAreaPlan(plan, *layer, m_target.m_copy32, rect);
    if (plan.m_action == kAreaBlurMix && buffer != nullptr)
        ApplyBlurArea(brush, rect, *layer, m_target.m_copy32, buffer->m_blur32);
    // Runs after RunAreaPlan has restored the rectangle. The working copy is also the stamp's
    // source, so it is required here and not merely optional as in the restore.
    if (plan.m_action == kAreaCopyStamp && buffer != nullptr && m_target.m_copy32 != nullptr) {
        const TUnifiedTip& block = brush->m_unified.m_blocks[0];
        ApplyCopyStamp32(*layer, *m_target.m_copy32, rect, buffer->m_coverage8, block.m_copyStampOffsetX,
                         block.m_copyStampOffsetY, m_originX, m_originY);
    }
    if (plan.m_action == kAreaPattern)
        ApplyPattern32(brush, color, rect);
}

void CBrushEngine::ApplyArea16(CBrushInfo* brush, TStrokeColor* color, const TRect& rect)
{
    const TAreaPlan plan = GetAreaPlan(GetAreaState(), *brush, *color);
    // For 16-bit targets the planner picks only compositing steps or actions that
    // ApplyAreaElsewhere handles, so nothing has to follow the plan.
    if (!ApplyAreaElsewhere(plan, brush, color, rect) && m_target.m_layer16 != nullptr)
        RunAreaPlan(plan, *m_target.m_layer16, m_target.m_copy16, rect);
}

void CBrushEngine::ApplyArea8(CBrushInfo* brush, TStrokeColor* color, const TRect& rect)
{
    const TAreaPlan plan = GetAreaPlan(GetAreaState(), *brush, *color);
    CImageTile8* layer = m_target.m_layer8;
    if (ApplyAreaElsewhere(plan, brush, color, rect) || layer == nullptr)
        return;
    RunAreaPlan(plan, *layer, m_target.m_copy8, rect);
    if (plan.m_action == kAreaBlurMix && m_target.m_buffer != nullptr)
        ApplyBlurArea(brush, rect, *layer, m_target.m_copy8, m_target.m_buffer->m_blur8);
    // The pattern plan only restores the layer; the painting itself happens here and fetches the
    // layer from m_target again.
    if (plan.m_action == kAreaPattern)
        ApplyPattern8(brush, rect);
}

void CBrushEngine::ApplyArea1(CBrushInfo* brush, TStrokeColor* color, const TRect& rect)
{
    const TAreaPlan plan = GetAreaPlan(GetAreaState(), *brush, *color);
    CImageTile1* layer = m_target.m_layer1;
    if (ApplyAreaElsewhere(plan, brush, color, rect) || layer == nullptr)
        return;
    RunAreaPlan(plan, *layer, m_target.m_copy1, rect);
    // No blur branch is needed, as the planner gives 1-bit targets no blur action.
    if (plan.m_action == kAreaPattern)
        ApplyPattern1(brush, rect);
}

} // namespace vask
