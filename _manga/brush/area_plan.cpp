/*
 * Turns draw type, target kind, flags and colours into a TAreaPlan without touching a pixel.
 * GetAreaPlan makes a short-lived CAreaPlanner whose Build settles the unified and liquify types,
 * then branches by target kind into a colour, grey or bit table. A table ends either in Action,
 * which names special work, or in Add, which appends a compositing step to the shared m_plan.
 * Build presets the restore flag before the tables run, so that they can clear it. A draw type
 * that a table does not take leaves the plan at kAreaNothing, and the layer stays as it is.
 */
#include "_manga/brush/area_plan.h"

#include "_manga/brush/brush_engine.h"
#include "_manga/brush/brush_info.h"
#include "_manga/brush/stroke_color.h"
#include "_manga/image/image_tile_format.h"
#include "_manga/pixel/paint_context.h"
#include "_manga/pixel/pixel.h"

#include <utility>

namespace vask {

namespace {

// Builds one plan; every step starts with the target's default colour and
// full opacity.
class CAreaPlanner {
public:
    // Keeps references, so state, brush and colour must outlive the planner; GetAreaPlan uses it
    // within one expression. m_blend already includes the protect-alpha choice, so only the
    // thresholded dot, which bypasses m_blend, tests that flag again.
    CAreaPlanner(const TAreaState& state, const CBrushInfo& brush, const TStrokeColor& color)
        : m_state(state), m_brush(brush), m_color(color), m_kind(state.m_targetKind), m_erase(state.m_erase),
          m_blend(GetPaintOpForBlendMode(brush.m_blend, state.m_protectAlpha ? 1 : 0))
    {
    }

    // Meant to be called once per planner, because steps are appended to m_plan and its count is
    // not reset.
    TAreaPlan Build();

private:
    // Decides the opacity range. Mixing the two up would be drastic: 0xFF on a 64-bit target is
    // 255 of 65535, about 0.4 percent instead of full.
    bool IsWide() const { return m_kind == kTarget16 || m_kind == kTarget64; }
    uint32_t FullOpacity() const { return IsWide() ? 0xFFFFu : 0xFFu; }
    uint32_t StrokeOpacity() const { return IsWide() ? m_color.GetOpacity16() : m_color.GetOpacity8(); }
    uint64_t DefaultColor() const;
    // The fore colour, or the back colour on colour targets whose brush takes "bg".
    uint32_t PlainColor() const;
    // Converts the 32-bit colour into the target's own value, as the compositing step does no
    // conversion later.
    uint64_t StrokeColor() const { return GetAreaColor(m_kind, PlainColor()); }
    // Cf or Cb of a 1-bit target is 0.
    bool IsWhite1(uint32_t color) const { return GetAreaColor(kTarget1, color) == 0; }

    // The returned reference points into m_plan's fixed array, so callers can still adjust colour,
    // opacity or the scratch flag of the step just added.
    TAreaComposite& Add(int32_t source, int32_t form, int32_t op);
    void Composite(int32_t source, int32_t form, int32_t op);
    void CompositeColored(int32_t source, int32_t form, int32_t op);
    void Action(int32_t action, bool restore);

    void PlanColour();
    void PlanGrey();
    void PlanGrey8Only(int32_t ink);
    void PlanBit();
    void PlanScript();
    void PlanEdgeColour();
    void PlanEdgeGrey();
    void PlanMixing(int32_t source);
    void PlanEraser(int32_t op);

    const TAreaState& m_state;
    const CBrushInfo& m_brush;
    const TStrokeColor& m_color;
    const int32_t m_kind;
    const bool m_erase;
    const int32_t m_blend;
    TAreaPlan m_plan;
};

// Takes the value from each pixel type's default constructor, so the planner holds no constants of
// its own. Kinds without a case count as 64-bit.
uint64_t CAreaPlanner::DefaultColor() const
{
    switch (m_kind) {
    case kTarget1:
        return TPixel1().m_v;
    case kTarget8:
        return TPixel8().m_v;
    case kTarget16:
        return TPixel16().m_v;
    case kTarget32:
        return TPixel32().m_v;
    default:
        return PixelBits64(TPixel64());
    }
}

uint32_t CAreaPlanner::PlainColor() const
{
    // Grey and bit targets use the fore colour even when the brush asks for the back colour.
    const bool colour = m_kind == kTarget32 || m_kind == kTarget64;
    if (colour && m_brush.m_unified.m_blocks[0].IsStrokeColorBg())
        return m_color.m_back;
    return m_color.m_fore;
}

TAreaComposite& CAreaPlanner::Add(int32_t source, int32_t form, int32_t op)
{
    // Marks the plan as non-empty, which keeps Build from dropping the restore at its end.
    m_plan.m_action = kAreaComposite;
    // A table may add at most kMaxSteps steps; the colour edge brushes use all three.
    TAreaComposite& step = m_plan.m_steps[m_plan.m_count++];
    step.m_source = source;
    step.m_form = form;
    step.m_op = op;
    step.m_opacity = FullOpacity();
    step.m_color = DefaultColor();
    return step;
}

// A step at full opacity in the default colour.
void CAreaPlanner::Composite(int32_t source, int32_t form, int32_t op)
{
    Add(source, form, op);
}

// A step in the stroke colour at the stroke opacity.
void CAreaPlanner::CompositeColored(int32_t source, int32_t form, int32_t op)
{
    TAreaComposite& step = Add(source, form, op);
    step.m_color = StrokeColor();
    step.m_opacity = StrokeOpacity();
}

// Replaces the restore flag that Build has preset. Pattern and copy stamp ask for true because
// they paint onto the restored rectangle.
void CAreaPlanner::Action(int32_t action, bool restore)
{
    m_plan.m_action = action;
    m_plan.m_restore = restore;
}

TAreaPlan CAreaPlanner::Build()
{
    // These two types are settled before the target kind is looked at, so they apply to every
    // kind.
    if (m_state.m_drawType == kBrushUnified) {
        Action(kAreaUnified, false);
        return m_plan;
    }
    if (m_state.m_drawType == kBrushLiquify) {
        Action(kAreaLiquify, false);
        return m_plan;
    }
    // Set before the tables run; PlanMixing and Action rely on being able to change it afterwards.
    m_plan.m_restore = true;
    switch (m_kind) {
    case kTarget32:
    case kTarget64:
        PlanColour();
        break;
    case kTarget8:
    case kTarget16:
        PlanGrey();
        break;
    case kTarget1:
        PlanBit();
        break;
    default:
        break;
    }
    // With nothing to apply, a restore would wipe what is already in the layer, such as the output
    // of a script that draws straight into it.
    if (m_plan.m_action == kAreaNothing)
        m_plan.m_restore = false;
    return m_plan;
}

void CAreaPlanner::PlanColour()
{
    const bool wide = m_kind == kTarget64;
    const int32_t colour = wide ? kAreaColor64 : kAreaColor32;
    switch (m_state.m_drawType) {
    case kBrushPen:
        CompositeColored(wide ? kAreaCoverage16 : kAreaCoverage8, kAreaTiled, m_erase ? PAINT_ERASE : m_blend);
        break;
    case kBrushAir:
        // Only the colour is replaced; the step keeps full opacity, so the stroke opacity plays no
        // part here, unlike with the pen.
        Add(kAreaCoverage16, kAreaParallel, m_erase ? PAINT_ERASE_SCALE : m_blend).m_color = StrokeColor();
        break;
    case kBrushWatercolor:
    case kBrushBitmap:
    case kBrushBitmapWc:
    case kBrushScatter:
    case kBrushScatterWc:
        // These types read the 64-bit colour image on 32-bit targets as well. The colours come
        // from the image, so the step carries no stroke colour.
        Composite(kAreaColor64, kAreaParallel, m_erase ? PAINT_ERASE_SCALE : m_blend);
        break;
    case kBrushErase:
        PlanEraser(PAINT_ERASE_SCALE);
        break;
    case kBrushDot: {
        int32_t op = m_erase ? PAINT_ERASE_SCALE : m_blend;
        // Without anti-aliasing a threshold operation takes the place of the brush's blend mode,
        // so protect-alpha has to be chosen by hand.
        if (m_color.m_antiAlias == 0)
            op = m_erase ? PAINT_THRESHOLD_ERASE : (m_state.m_protectAlpha ? PAINT_THRESHOLD_PROTECT : PAINT_THRESHOLD);
        CompositeColored(kAreaCoverage8, kAreaBlit, op);
        break;
    }
    case kBrushEdge:
    case kBrushEdge2:
        PlanEdgeColour();
        break;
    case kBrushBlur:
        Action(kAreaBlurMix, false);
        break;
    case kBrushFinger:
    case kBrushMix:
    case kBrushScatterMix:
        PlanMixing(kAreaColor64);
        break;
    case kBrushProgram:
        PlanScript();
        break;
    case kBrushCopyStamp:
        // 64-bit targets keep an empty plan: ApplyArea64 has no copy stamp or pattern branch, and
        // a bare restore would only undo the layer.
        if (!wide)
            Action(kAreaCopyStamp, true);
        break;
    case kBrushPattern:
        if (!wide)
            Action(kAreaPattern, true);
        break;
    case kBrushRoller: {
        // The colour comes from the roller's image, in the target's own depth; the stroke
        // contributes only its opacity.
        TAreaComposite& step = Add(colour, kAreaBlit, m_erase ? PAINT_ERASE : m_blend);
        step.m_opacity = StrokeOpacity();
        break;
    }
    default:
        break;
    }
}

// Both discs into the colour image (A from the outer, B from the inner
// coverage), then the colour image into the layer; A and B change places
// when the brush swaps its colours.
void CAreaPlanner::PlanEdgeColour()
{
    const bool wide = m_kind == kTarget64;
    uint32_t first = m_color.m_fore;
    uint32_t second = m_color.m_back;
    // With the value 1, a black fore and a red back colour give a red outer and a black inner
    // disc.
    if (m_brush.m_params.m_value[1] == 1)
        std::swap(first, second);
    // The outer disc goes first so that the inner one covers it. Merging them apart from the layer
    // lets the brush's blend mode act once on the finished image, not once for each disc.
    TAreaComposite& outer = Add(kAreaEdgeOuter8, kAreaParallel, PAINT_NORMAL);
    outer.m_color = GetAreaColor(m_kind, first);
    outer.m_toScratch = true;
    TAreaComposite& inner = Add(kAreaEdgeInner8, kAreaParallel, PAINT_NORMAL);
    inner.m_color = GetAreaColor(m_kind, second);
    inner.m_toScratch = true;
    Composite(wide ? kAreaColor64 : kAreaColor32, kAreaParallel, m_erase ? PAINT_ERASE : m_blend);
    m_plan.m_clearScratch = true;
}

// The fore colour from the outer, the back colour from the inner coverage.
void CAreaPlanner::PlanEdgeGrey()
{
    // Here both discs go straight into the layer, without the colour image; when painting, the
    // later inner disc ends up on top.
    const int32_t op = m_erase ? PAINT_PROTECT_SUB : PAINT_PROTECT_NORMAL;
    Add(kAreaEdgeOuter8, kAreaParallel, op).m_color = GetAreaColor(m_kind, m_color.m_fore);
    Add(kAreaEdgeInner8, kAreaParallel, op).m_color = GetAreaColor(m_kind, m_color.m_back);
}

// The renderer smudged inside the backup of the layer; it is copied back.
void CAreaPlanner::PlanMixing(int32_t source)
{
    Composite(source, kAreaParallel, PAINT_COPY);
    // In RunAreaPlan the restore precedes the backup, so leaving it on would feed working-copy
    // pixels into the backup in place of the layer's current ones.
    m_plan.m_restore = false;
    m_plan.m_backup = true;
}

// The eraser's 16-bit coverage, unless it erases through the document's layers.
void CAreaPlanner::PlanEraser(int32_t op)
{
    // No restore: the erasing is done by ApplyEraseThrough and not by steps on the bound layer.
    if (m_brush.IsEraseThrough())
        Action(kAreaEraseThrough, false);
    else
        Composite(kAreaCoverage16, kAreaParallel, op);
}

// 8-bit grey layers, 16-bit grey layers and masks: the brush's blend mode
// and protect-alpha do not count.
void CAreaPlanner::PlanGrey()
{
    const bool grey8 = m_kind == kTarget8;
    const int32_t ink = m_erase ? PAINT_PROTECT_SUB : PAINT_PROTECT_NORMAL;
    switch (m_state.m_drawType) {
    case kBrushPen:
        CompositeColored(grey8 ? kAreaCoverage8 : kAreaCoverage16, kAreaTiled, ink);
        return;
    case kBrushAir:
        // Erasing paints ink 0, the value GetAreaColor gives for white, instead of subtracting. As
        // on colour targets, the opacity stays full.
        Add(kAreaCoverage16, kAreaParallel, grey8 ? PAINT_PROTECT_NORMAL : PAINT_NORMAL).m_color =
            m_erase ? 0 : StrokeColor();
        return;
    case kBrushErase:
        PlanEraser(grey8 ? PAINT_SCALE_DOWN : PAINT_PROTECT_SUB);
        return;
    case kBrushEdge:
    case kBrushEdge2:
        PlanEdgeGrey();
        return;
    case kBrushProgram:
        PlanScript();
        return;
    default:
        break;
    }
    // On 16-bit targets the remaining types end here with an empty plan.
    if (grey8)
        PlanGrey8Only(ink);
}

// The types 16-bit targets do not take.
void CAreaPlanner::PlanGrey8Only(int32_t ink)
{
    switch (m_state.m_drawType) {
    case kBrushDot:
        // As on colour targets, a dot without anti-aliasing goes through a threshold operation;
        // erasing subtracts or thresholds accordingly.
        CompositeColored(kAreaCoverage8, kAreaParallel,
                         m_color.m_antiAlias != 0 ? ink : (m_erase ? PAINT_THRESHOLD_ERASE : PAINT_THRESHOLD_PROTECT));
        break;
    case kBrushBlur:
        Action(kAreaBlurMix, false);
        break;
    case kBrushFinger:
    case kBrushMix:
    case kBrushScatterMix:
        // For an 8-bit grey layer the 16-bit coverage image serves as the backup in which the
        // smudging takes place.
        PlanMixing(kAreaCoverage16);
        break;
    case kBrushPattern:
        Action(kAreaPattern, true);
        break;
    case kBrushRoller:
        Add(kAreaCoverage8, kAreaBlit, ink).m_color = StrokeColor();
        break;
    default:
        break;
    }
}

void CAreaPlanner::PlanBit()
{
    // White is bit 0, which an OR cannot write, so painting with a light colour becomes a
    // subtraction. A white fore colour has mean 255, gives 0 and thus clears bits just as the
    // eraser does.
    const bool clearFore = m_erase || IsWhite1(m_color.m_fore);
    const int32_t op = clearFore ? PAINT_PROTECT_SUB : PAINT_OR;
    switch (m_state.m_drawType) {
    case kBrushPen:
        Composite(kAreaCoverage8, kAreaTiled, op);
        break;
    case kBrushErase:
        PlanEraser(PAINT_PROTECT_SUB);
        break;
    case kBrushDot:
        // Bits have no soft edge, so the dot always uses a threshold, whatever the anti-alias
        // setting.
        Composite(kAreaCoverage8, kAreaBlit, clearFore ? PAINT_THRESHOLD_ERASE : PAINT_THRESHOLD_PROTECT);
        break;
    case kBrushEdge:
    case kBrushEdge2: {
        // The back colour is judged on its own: with black fore and white back, the outer disc
        // sets bits and the inner one clears them again.
        const bool clearBack = m_erase || IsWhite1(m_color.m_back);
        Composite(kAreaEdgeOuter8, kAreaBlit, op);
        Composite(kAreaEdgeInner8, kAreaBlit, clearBack ? PAINT_PROTECT_SUB : PAINT_OR);
        break;
    }
    case kBrushPattern:
        Action(kAreaPattern, true);
        break;
    case kBrushRoller:
        Composite(kAreaCoverage8, kAreaBlit, op);
        break;
    default:
        break;
    }
}

// Mode 1 paints coverage, mode 0 colour; other modes draw straight into the
// layer and leave nothing to apply. 1-bit targets take nothing.
void CAreaPlanner::PlanScript()
{
    const int32_t mode = m_state.m_scriptMode;
    const bool colour = m_kind == kTarget32 || m_kind == kTarget64;
    if (m_kind == kTarget1)
        return;
    if (mode == 1 && !m_erase) {
        // The pen's step.
        const int32_t op = colour ? m_blend : PAINT_PROTECT_NORMAL;
        // Only 16-bit grey reads the 16-bit coverage; 64-bit colour takes the 8-bit image here.
        CompositeColored(m_kind == kTarget16 ? kAreaCoverage16 : kAreaCoverage8, kAreaTiled, op);
        return;
    }
    // Erasing in coverage mode uses full opacity and the default colour, and reads the 8-bit
    // coverage for every target kind.
    if (mode == 1) {
        int32_t op = colour ? PAINT_ERASE_SCALE : PAINT_PROTECT_SUB;
        if (m_kind == kTarget8)
            op = PAINT_SCALE_DOWN;
        Composite(kAreaCoverage8, kAreaParallel, op);
        return;
    }
    // A colour script on a grey target adds no step, so the plan stays empty and the layer is not
    // restored.
    if (mode == 0 && colour)
        Composite(m_kind == kTarget64 ? kAreaColor64 : kAreaColor32, kAreaParallel,
                  m_erase ? PAINT_ERASE_SCALE : m_blend);
}

} // namespace

uint64_t GetAreaColor(int32_t kind, uint32_t color)
{
    const uint32_t mean = GetChannelMean(TPixel32{color});
    switch (kind) {
    case kTarget1:
        // The cut lies between 127 and 128: a mean of 127 still sets the bit, 128 leaves it clear.
        return mean <= 127 ? 1 : 0;
    case kTarget8:
        return 255 - mean;
    case kTarget16:
        // The product reaches only 255 x 256 = 65280, so black is singled out to get full ink. The
        // next darkest mean, 1, gives 254 x 256 = 65024.
        return mean == 0 ? 0xFFFFu : (255 - mean) * 256;
    case kTarget32:
        return color;
    default:
        return PixelBits64(ToPixel64(TPixel32{color}));
    }
}

TAreaPlan GetAreaPlan(const TAreaState& state, const CBrushInfo& brush, const TStrokeColor& color)
{
    return CAreaPlanner(state, brush, color).Build();
}

} // namespace vask
