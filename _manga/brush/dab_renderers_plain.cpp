// The renderers of the plain brush types: pen, air, erase, dot pen, edge,
// edge2, program, copy stamp and liquify. They paint coverage into the
// stroke buffer's work images (document coordinates: the dab centre plus the
// engine's area origin), or, for a few types on 1- and 8-bit layers, straight
// into the layer image at the dab's own centre.
#include "_manga/brush/dab_renderer.h"

#include "_manga/brush/brush_dab.h"
#include "_manga/brush/brush_engine.h"
#include "_manga/brush/brush_info.h"
#include "_manga/brush/dab_render_params.h"
#include "_manga/brush/offset_copy_dab.h"
#include "_manga/brush/dab_tiled.h"
#include "_manga/brush/pen_stroke.h"
#include "_manga/brush/stroke_buffer.h"
#include "_manga/brush/stroke_color.h"
#include "_manga/core/maths.h"
#include "_manga/core/profiling.h"
#include "_manga/raster/dab_tile.h"
#include "_manga/brush/brush_script_host.h"

#include <algorithm>
#include <cmath>

namespace vask {

namespace {

const int kCountPenDabs = 33;
// cos of a quarter turn, as the normal of the program dab is turned.
const double kQuarterTurnCos = 6.123233995736766e-17;
// Steps per pixel to which a dot's position is held when the stroke has a single copy.
const double kDotGrid = 17.0;

// Full coverage (255 or 0xFFFF) at the opacity, sampled as the dab says.
template <class TPixel>
TDabParam<TPixel> CoverageParam(const TDab& dab, double opacity, uint8_t antiAlias)
{
    const double full = TDabOpacity<TPixel>::kFull;
    TDabParam<TPixel> param;
    param.m_value = TPixel();
    // Truncation comes before the clamp, so 0.5 gives 127 for 8-bit pixels and 32767 for 16-bit
    // ones, while 1.2 ends at the full value.
    param.m_opacity = static_cast<typename TDabParam<TPixel>::TOpacity>(
        std::min(std::max(TruncToInt32(opacity * full), 0), TruncToInt32(full)));
    param.m_antiAlias = antiAlias;
    // Writes the sample count and both steps, so a renderer that wants a fixed grid has to call
    // SetFixedSampling after this function, not before.
    SetDabSampling(param, dab);
    return param;
}

bool IsLayerKind(int32_t kind)
{
    // A range test on the enumerators: it relies on the layer kinds lying together between these
    // two, so a new kind placed among them is accepted by the renderers that ask here.
    return kind >= kTarget1 && kind <= kTarget64;
}

// ---- dot pen ----

double SnapToDotGrid(double v)
{
    // Truncates towards zero: 10.3 x 17 = 175.1 becomes 175 / 17, about 10.294.
    return std::trunc(v * kDotGrid) / kDotGrid;
}

// The weight of the first, inner and last pixels of one side of a dot.
double DotWeight(int32_t i, int32_t size, double fraction)
{
    // A dot of a given size covers size + 1 pixels, the two ends sharing one pixel's weight. Size
    // 3 at fraction 0.25 gives 0.75, 1, 1, 0.25, which adds up to 3. The last pixel is tested
    // first, so at size 0 the single pixel takes the fraction.
    if (i == size)
        return fraction;
    if (i == 0)
        return 1.0 - fraction;
    return 1.0;
}

uint8_t MaskDotValue(const CImageTile8* mask, int32_t x, int32_t y, uint32_t v)
{
    if (mask == nullptr)
        return static_cast<uint8_t>(v);
    // Multiplies two 0..255 values and divides by 255 without a division. Mask 255 leaves v as it
    // is (255 x 192 + 1 = 48961, plus 191 is 49152, shifted gives 192), and mask 0 gives 0.
    const uint32_t t = mask->GetPixel(x, y).m_v * v + 1;
    return static_cast<uint8_t>(std::min<uint32_t>(255, (t + (t >> 8)) >> 8));
}

// Paints a square dot whose side comes from the brush's dot size; the dab's radius, opacity and
// anti-aliasing play no part. Position is expressed purely through the weights of the border
// pixels.
void PaintDot(CBrushEngine& engine, const TDab& dab, CImageTile8& target)
{
    const int32_t size = std::max(BrushOf(dab).m_params.m_dotSize, 0);
    double cx = dab.m_x + engine.GetAreaOriginX();
    double cy = dab.m_y + engine.GetAreaOriginY();
    const bool snap = dab.m_copyCount == 1;
    if (snap) {
        // The half step puts the centre in the middle of its grid cell. For 10.3 this gives 175.5
        // / 17, and with size 2 the left edge is 158.5 / 17, so the fraction 5.5 / 17 below is cut
        // to 5 / 17, well away from a rounding boundary.
        cx = SnapToDotGrid(cx) + 0.5 / kDotGrid;
        cy = SnapToDotGrid(cy) + 0.5 / kDotGrid;
    }
    const double left = cx - size * 0.5;
    const double top = cy - size * 0.5;
    // Floor, not plain truncation, keeps the fractions in 0..1 for dots that start left of or
    // above the origin.
    const int32_t x0 = TruncToInt32(std::floor(left));
    const int32_t y0 = TruncToInt32(std::floor(top));
    double fx = left - std::floor(left);
    double fy = top - std::floor(top);
    if (snap) {
        fx = SnapToDotGrid(fx);
        fy = SnapToDotGrid(fy);
    }
    const CImageTile8* mask = engine.GetTarget().m_mask;
    for (int32_t j = 0; j <= size; ++j) {
        const double wy = DotWeight(j, size, fy);
        for (int32_t i = 0; i <= size; ++i) {
            const double weight = DotWeight(i, size, fx) * wy * 256.0;
            // Scaled by 256 and capped, so a fully covered pixel (256) becomes 255 and a weight of
            // 0.75 becomes 192.
            const uint32_t v = static_cast<uint32_t>(std::min(TruncToInt32(weight), 255));
            // The mask is read at the same document coordinates as the target pixel, with no
            // offset.
            target.MaxPixel(x0 + i, y0 + j, TPixel8{MaskDotValue(mask, x0 + i, y0 + j, v)}, 255);
        }
    }
}

// ---- edge ----

void PaintEdge(CBrushEngine& engine, const TDab& dab, double innerRadius)
{
    // Dereferenced at once: both edge renderers test the buffer before they call this.
    CStrokeBuffer& buffer = *engine.GetTarget().m_buffer;
    TDabParam<TPixel8> param = CoverageParam<TPixel8>(dab, dab.m_opacity, dab.m_color->m_antiAlias);
    param.m_maximum = 1;
    const TDabMask mask = PlainMask(engine, 0, 0);
    DrawDabTiled(param, buffer.m_edgeOuter8, WorkCircle(engine, dab, dab.m_radius), mask);
    // The outer and inner discs go to separate images with the same opacity and mask. An inner
    // radius of exactly 0 leaves the inner image untouched by this dab.
    if (innerRadius != 0.0)
        DrawDabTiled(param, buffer.m_edgeInner8, WorkCircle(engine, dab, innerRadius), mask);
}

// ---- program ----

// The stroke sample at (index, t), t past 1 moving on to the next sample,
// its pressure clamped and its position mapped to the current copy.
TPenSample ScriptSample(const CBrushEngine& engine, const TDab& dab, double t)
{
    int32_t index = dab.m_sampleIndex;
    // Carries one sample at most, so t must stay below 2. For t = 0.995 the second script point is
    // asked for at 1.005, which becomes 0.005 on the next sample.
    if (t >= 1.0) {
        t -= 1.0;
        ++index;
    }
    TPenSample sample;
    dab.m_stroke->Interpolate(index, t, sample);
    sample.m_state.m_pressure = std::min(std::max(sample.m_state.m_pressure, 0.0), 1.0);
    // Mapping comes after interpolation, so the script gets its position, and the direction
    // derived from two such points, in the space of the copy being drawn.
    engine.MapToCopy(engine.GetCurrentCopy(), sample.m_x, sample.m_y);
    return sample;
}

void PublishScriptValues(CBrushEngine& engine, const TDab& dab, const TPenSample& a, const TPenSample& b)
{
    const CBrushInfo& brush = BrushOf(dab);
    const TStrokeColor& color = *dab.m_color;
    double dx = b.m_x - a.m_x;
    double dy = b.m_y - a.m_y;
    const double length = std::hypot(dx, dy);
    // Two equal points keep the direction and the normal at zero instead of dividing by zero.
    if (length != 0.0) {
        dx /= length;
        dy /= length;
    }
    TBrushScriptState& state = engine.GetScriptState();
    state.m_foreColor = TPixel32{color.m_fore};
    state.m_backColor = TPixel32{color.m_back};
    state.m_antiAlias = color.m_antiAlias;
    state.m_opacity = brush.m_alpha;
    state.m_width = 2.0 * dab.m_radius;
    state.m_widthMax = brush.GetSizeAt(color.m_size, 1.0);
    state.m_widthMin = brush.GetSizeAt(color.m_size, 0.0);
    state.m_dirX = dx;
    state.m_dirY = dy;
    // The direction turned by a quarter: (1, 0) becomes practically (0, 1). The cosine terms are
    // tiny but not zero, so dropping them could change the last bits of what a script computes.
    state.m_normalX = dx * kQuarterTurnCos - dy;
    state.m_normalY = dx + dy * kQuarterTurnCos;
}

// ---- liquify ----

// The displacements under the dab's box as they were before the dab.
void TakeLiquifySnapshot(const CImageTile64& map, const TDabCircle& circle, CImageTile64& snapshot)
{
    // Rounded outwards so that partly covered pixels are included: centre 10.5 with radius 3 spans
    // 7.5 to 13.5 and gives left 7, right 14, width 7.
    const int32_t left = TruncToInt32(std::floor(circle.m_x - circle.m_radius));
    const int32_t top = TruncToInt32(std::floor(circle.m_y - circle.m_radius));
    const int32_t right = TruncToInt32(std::ceil(circle.m_x + circle.m_radius));
    const int32_t bottom = TruncToInt32(std::ceil(circle.m_y + circle.m_radius));
    const TRect box(left, top, right - left, bottom - top);
    if (box.w > 0 && box.h > 0)
        snapshot.CopyRectByTiles(map, box);
}

} // namespace

// The dab's bounds are grown before the target is checked, so the rectangle includes them even
// when nothing is drawn. On an early return *drawn keeps the value the caller gave it.
void RenderDabPen(CBrushEngine* engine, TDab* dab, uint8_t* drawn)
{
    dab->IncludeBounds();
    const int32_t kind = engine->GetTargetKind();
    CStrokeBuffer* buffer = engine->GetTarget().m_buffer;
    if (!IsLayerKind(kind) || buffer == nullptr)
        return;
    const TDabMask mask = BrushMask(*engine, *dab);
    const TDabCircle circle = WorkCircle(*engine, *dab, dab->m_radius);
    // The 16- and 64-bit kinds collect coverage in the first 16-bit image, the other layer kinds
    // in the 8-bit one. Opacity here is the dab's pressure opacity, where the other renderers in
    // this group that use an opacity take m_opacity.
    if (kind == kTarget16 || kind == kTarget64) {
        TDabParam<TPixel16> param =
            CoverageParam<TPixel16>(*dab, dab->m_pressureOpacity, dab->m_color->m_antiAlias);
        param.m_maximum = 1;
        DrawDabTiled(param, buffer->m_coverage16[0], circle, mask);
    } else {
        // A 1-bit target has no partial coverage to keep, so anti-aliasing is switched off for it
        // whatever the stroke colour says.
        TDabParam<TPixel8> param =
            CoverageParam<TPixel8>(*dab, dab->m_pressureOpacity, kind == kTarget1 ? 0 : dab->m_color->m_antiAlias);
        param.m_maximum = 1;
        DrawDabTiled(param, buffer->m_coverage8, circle, mask);
    }
    GetProfileTimer().Count(kCountPenDabs);
    *drawn = 1;
}

void RenderDabAir(CBrushEngine* engine, TDab* dab, uint8_t* drawn)
{
    dab->IncludeBounds();
    const int32_t kind = engine->GetTargetKind();
    const TBrushTarget& target = engine->GetTarget();
    // The 1-bit case paints into the layer itself and needs no stroke buffer, so it is handled
    // before the buffer test.
    if (kind == kTarget1) {
        if (target.m_layer1 == nullptr)
            return;
        TDabParam<TPixel8> param;
        // A dark colour writes 1; a light colour or erase mode writes 0.
        const bool ink = IsDarkColor(dab->m_color->m_fore) && !engine->IsEraseMode();
        param.m_value = TPixel8{static_cast<uint8_t>(ink ? 1 : 0)};
        param.m_opacity = Opacity8(dab->m_opacity);
        param.m_antiAlias = 1;
        SetFixedSampling(param, 5);
        param.m_soft = 1;
        param.m_dither = 1;
        // The circle is in layer coordinates, so the area origin is passed as the mask offset to
        // bring the mask back to document coordinates.
        DrawDab(param, *target.m_layer1, LayerCircle(*dab),
                PlainMask(*engine, engine->GetAreaOriginX(), engine->GetAreaOriginY()));
        *drawn = 1;
        return;
    }
    if (!IsLayerKind(kind) || target.m_buffer == nullptr)
        return;
    TDabParam<TPixel16> param = CoverageParam<TPixel16>(*dab, dab->m_opacity, dab->m_color->m_antiAlias);
    // Replaces the dab's own sampling that CoverageParam has just set.
    SetFixedSampling(param, 5);
    param.m_soft = 1;
    DrawDabTiled(param, target.m_buffer->m_coverage16[0], WorkCircle(*engine, *dab, dab->m_radius),
                 BrushMask(*engine, *dab));
    *drawn = 1;
}

void RenderDabErase(CBrushEngine* engine, TDab* dab, uint8_t* drawn)
{
    dab->IncludeBounds();
    const int32_t kind = engine->GetTargetKind();
    CStrokeBuffer* buffer = engine->GetTarget().m_buffer;
    if (!IsLayerKind(kind) || buffer == nullptr)
        return;
    const bool soft = IsSoftTip(BrushOf(*dab));
    // Coverage is 16-bit for every layer kind here, unlike the pen, which chooses the image by
    // kind.
    TDabParam<TPixel16> param =
        CoverageParam<TPixel16>(*dab, dab->m_opacity, kind == kTarget1 ? 0 : dab->m_color->m_antiAlias);
    // Exactly one of the two flags is set: a soft tip turns on m_soft, a hard tip m_maximum.
    param.m_soft = soft ? 1 : 0;
    param.m_maximum = soft ? 0 : 1;
    DrawDabTiled(param, buffer->m_coverage16[0], WorkCircle(*engine, *dab, dab->m_radius),
                 BrushMask(*engine, *dab));
    *drawn = 1;
}

void RenderDabDot(CBrushEngine* engine, TDab* dab, uint8_t* drawn)
{
    dab->IncludeBounds();
    const int32_t kind = engine->GetTargetKind();
    CStrokeBuffer* buffer = engine->GetTarget().m_buffer;
    // The 16-bit kind is turned away as well; the remaining layer kinds, 64-bit included, share
    // the 8-bit coverage image.
    if (!IsLayerKind(kind) || kind == kTarget16 || buffer == nullptr)
        return;
    PaintDot(*engine, *dab, buffer->m_coverage8);
    *drawn = 1;
}

void RenderDabEdge(CBrushEngine* engine, TDab* dab, uint8_t* drawn)
{
    dab->IncludeBounds();
    if (!IsLayerKind(engine->GetTargetKind()) || engine->GetTarget().m_buffer == nullptr)
        return;
    const double width = BrushOf(*dab).m_params.m_value[0];
    // The width is a percentage of the radius: radius 10 with width 30 gives an inner radius of 7,
    // so the rim scales with the dab.
    PaintEdge(*engine, *dab, dab->m_radius * (1.0 - width / 100.0));
    *drawn = 1;
}

void RenderDabEdge2(CBrushEngine* engine, TDab* dab, uint8_t* drawn)
{
    dab->IncludeBounds();
    if (!IsLayerKind(engine->GetTargetKind()) || engine->GetTarget().m_buffer == nullptr)
        return;
    const double width = BrushOf(*dab).m_params.m_value[0];
    // The width is a plain length, so the rim stays equally thick at any radius. Radius 10 with
    // width 4 gives 6; with width 12 it is held at 0, and PaintEdge then draws the outer disc
    // only.
    PaintEdge(*engine, *dab, std::max(dab->m_radius - width, 0.0));
    *drawn = 1;
}

void RenderDabCopyStamp(CBrushEngine* engine, TDab* dab, uint8_t* drawn)
{
    dab->IncludeBounds();
    const int32_t kind = engine->GetTargetKind();
    const TBrushTarget& target = engine->GetTarget();
    const CBrushInfo& brush = BrushOf(*dab);
    const bool soft = IsSoftTip(brush);
    TDabParam<TPixel8> param;
    param.m_opacity = Opacity8(dab->m_opacity);
    param.m_antiAlias = dab->m_color->m_antiAlias;
    param.m_soft = soft ? 1 : 0;
    // A 32-bit target only gathers coverage in the stroke buffer, with the dab's own sampling. The
    // 8- and 1-bit targets are painted in the layer at once, passing the copy offset of the
    // brush's block 0; other kinds draw nothing.
    if (kind == kTarget32) {
        if (target.m_buffer == nullptr)
            return;
        param.m_value = TPixel8{255};
        SetDabSampling(param, *dab);
        DrawDabSerial(param, target.m_buffer->m_coverage8, WorkCircle(*engine, *dab, dab->m_radius),
                      PlainMask(*engine, 0, 0));
        *drawn = 1;
        return;
    }
    param.m_value = TPixel8{0};
    SetFixedSampling(param, 4);
    const TUnifiedTip& block = brush.m_unified.m_blocks[0];
    const TDabMask mask = PlainMask(*engine, engine->GetAreaOriginX(), engine->GetAreaOriginY());
    if (kind == kTarget8 && target.m_layer8 != nullptr) {
        DrawOffsetCopyDab(param, *target.m_layer8, LayerCircle(*dab), mask, block.m_copyStampOffsetX,
                          block.m_copyStampOffsetY);
        *drawn = 1;
    } else if (kind == kTarget1 && target.m_layer1 != nullptr) {
        DrawOffsetCopyDab(param, *target.m_layer1, LayerCircle(*dab), mask, block.m_copyStampOffsetX,
                          block.m_copyStampOffsetY);
        *drawn = 1;
    }
}

// Needs only the stroke buffer and does not look at the target kind: the dab changes the
// displacement map, not coverage.
void RenderDabLiquify(CBrushEngine* engine, TDab* dab, uint8_t* drawn)
{
    dab->IncludeBounds();
    CStrokeBuffer* buffer = engine->GetTarget().m_buffer;
    if (buffer == nullptr)
        return;
    const CBrushInfo& brush = BrushOf(*dab);
    const TDabCircle circle = WorkCircle(*engine, *dab, dab->m_radius);
    CImageTile64& map = buffer->m_liquify64;
    // The dab writes to the map while it reads displacements, so it reads them from this copy;
    // otherwise pixels already changed would feed into later ones. The copy must outlive the draw
    // call, because the parameters hold only its address.
    CImageTile64 snapshot(map.m_width, map.m_height);
    TakeLiquifySnapshot(map, circle, snapshot);
    TDabParam<TPixel64> param;
    param.m_value = ToPixel64(TPixel32{0xFF000000u});
    param.m_opacity = Opacity16(dab->m_opacity);
    param.m_antiAlias = dab->m_color->m_antiAlias;
    SetFixedSampling(param, 5);
    param.m_soft = 1;
    param.m_displacementSource = &snapshot;
    param.m_displacementMode = static_cast<uint32_t>(brush.m_params.m_liquifyMode);
    param.m_strength = brush.m_params.m_liquifyStrength;
    // The pen's movement since the previous dab. Both points are in layer coordinates, so the area
    // origin would cancel out and is not added.
    param.m_directionX = dab->m_x - dab->m_prevX;
    param.m_directionY = dab->m_y - dab->m_prevY;
    DrawDabTiled(param, map, circle, BrushMask(*engine, *dab));
    *drawn = 1;
}

void RenderDabProgram(CBrushEngine* engine, TDab* dab, uint8_t* drawn)
{
    // Has to come before the slot is looked up, since the test below relies on the slot count and
    // loaded flag it may change.
    if (dab->m_first != 0)
        engine->PrepareScript(*dab->m_stroke);
    const int32_t copy = engine->GetCurrentCopy();
    if (copy < 0 || copy >= engine->GetScriptSlotCount() || engine->GetScriptSlot(copy).m_loaded == 0)
        return;
    TBrushScriptSlot& slot = engine->GetScriptSlot(copy);
    MakeBrushEngineCurrent(engine);
    const TPenSample a = ScriptSample(*engine, *dab, dab->m_t);
    // A second point slightly further along the stroke, used only to derive the direction.
    const TPenSample b = ScriptSample(*engine, *dab, dab->m_t + 0.01);
    PublishScriptValues(*engine, *dab, a, b);
    // Emptied before the call so that the bounds merged into the dab's rectangle at the end belong
    // to this dab alone.
    slot.m_bounds.Clear();
    *drawn = 1;
    // Only a failure caused by the script limits unloads the slot, after which later dabs of this
    // copy return early. After other failures the slot stays loaded and the next dab calls the
    // script again. Either way the dab already counts as drawn.
    if (!CallBrushScriptMain(slot.m_lua, a.m_x, a.m_y, a.m_state.m_pressure, engine->GetScriptState().m_error) &&
        engine->GetScriptLimits().WasStopped())
        slot.m_loaded = 0;
    // A first dab that left no bounds still reports one pixel at the pen position, so its
    // rectangle is not empty.
    if (dab->m_first != 0 && slot.m_bounds.IsEmpty())
        slot.m_bounds = TRect(TruncToInt32(a.m_x), TruncToInt32(a.m_y), 1, 1);
    dab->m_rect.Include(slot.m_bounds);
}

} // namespace vask
