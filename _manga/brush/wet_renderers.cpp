// The wet and mixing dab renderers: watercolour carries paint that mixes with
// the canvas, blur marks where the area application blurs, finger drags the
// pixels under the previous dab to the current one, mix smears the average
// colour under the dab. They write colour into the stroke buffer (on 8-bit
// layers the widened layer values, or the layer itself for watercolour).
#include "_manga/brush/wet_renderers.h"

#include "_manga/brush/brush_dab.h"
#include "_manga/brush/brush_engine.h"
#include "_manga/brush/brush_info.h"
#include "_manga/brush/dab_render_params.h"
#include "_manga/brush/dab_renderer.h"
#include "_manga/brush/dab_tiled.h"
#include "_manga/brush/stamp_dab_image.h"
#include "_manga/brush/stroke_buffer.h"
#include "_manga/brush/stroke_color.h"
#include "_manga/core/maths.h"
#include "_manga/core/profiling.h"
#include "_manga/pixel/blend.h"
#include "_manga/raster/dab_tile.h"
#include "_manga/raster/disc.h"

#include <algorithm>
#include <cstring>

namespace vask {

namespace {

// Timer slot shared by the two mix functions, so the disc averages of colour and grey layers are
// measured together.
constexpr int kProbeSampling = 19;
// The finger's 16-bit opacity from an 8-bit one of 251 and above.
constexpr uint16_t kFingerOpacityCap = 64000;

// The four sample points of the pick-up in order, (trunc(x -+ reach),
// trunc(y -+ reach)) clockwise from the top left, each read by sample.
template <class TPixel, class TSample>
void SamplePickupPoints(const TDab& dab, double reach, TPixel samples[4], TSample sample)
{
    // Truncation goes toward zero: x 10.6 with reach 4.0 gives columns 6 and 14, and a left edge
    // of -0.4 gives column 0. The points carry no area origin; a sampler that reads the stroke
    // buffer has to add it.
    const int32_t left = TruncToInt32(dab.m_x - reach);
    const int32_t right = TruncToInt32(dab.m_x + reach);
    const int32_t top = TruncToInt32(dab.m_y - reach);
    const int32_t bottom = TruncToInt32(dab.m_y + reach);
    samples[0] = sample(left, top);
    samples[1] = sample(right, top);
    samples[2] = sample(right, bottom);
    samples[3] = sample(left, bottom);
}

// The blend functions take a pixel as one packed integer. Copying the bytes gives that without an
// aliasing cast; with FromBits it needs TPixel64 to be exactly eight bytes.
uint64_t ToBits(TPixel64 p)
{
    uint64_t v = 0;
    std::memcpy(&v, &p, sizeof v);
    return v;
}

TPixel64 FromBits(uint64_t v)
{
    TPixel64 p;
    std::memcpy(static_cast<void*>(&p), &v, sizeof p);
    return p;
}

// Takes layer coordinates and adds the area origin to reach the matching buffer pixel. It uses
// m_buffer unchecked, so callers must test HasWork first.
TPixel64 GetWorkPixel(const CBrushEngine& engine, int32_t x, int32_t y)
{
    return engine.GetTarget().m_buffer->m_color64[0].GetPixel(x + engine.GetAreaOriginX(),
                                                              y + engine.GetAreaOriginY());
}

// The box of side 2 trunc(radius + 2) around the truncated point, in document coordinates.
TRect GetBackupBox(const CBrushEngine& engine, double x, double y, double radius)
{
    // Radius 10.5 gives half = 12 and a box 24 wide, so the dab has a margin around it. With the
    // area origin added, the box uses the same coordinates as GetWorkPixel and can be passed
    // straight to copies on the stroke buffer.
    const int32_t half = TruncToInt32(radius + 2.0);
    return TRect(TruncToInt32(x) - half + engine.GetAreaOriginX(), TruncToInt32(y) - half + engine.GetAreaOriginY(),
                 2 * half, 2 * half);
}

bool HasWork(const CBrushEngine& engine)
{
    return engine.GetTarget().m_buffer != nullptr;
}

// ---- watercolour ----

TDabParam<TPixel64> WatercolorParam64(const TDab& dab, TPixel64 colour, bool soft)
{
    TDabParam<TPixel64> param;
    param.m_value = colour;
    param.m_opacity = Opacity16(dab.m_opacity);
    param.m_antiAlias = 1;
    SetFixedSampling(param, 5);
    param.m_soft = soft ? 1 : 0;
    return param;
}

void PaintWatercolor8(CBrushEngine& engine, const TDab& dab, const TPickupColor& record, bool soft)
{
    CImageTile8* layer = engine.GetTarget().m_layer8;
    if (layer == nullptr)
        return;
    TDabParam<TPixel8> param;
    // Erasing paints zero whatever the record holds; otherwise the grey comes from the record,
    // which the caller has just mixed with the canvas.
    param.m_value = TPixel8{engine.IsEraseMode() ? uint8_t{0} : record.Get8()};
    param.m_opacity = Opacity8(dab.m_opacity);
    param.m_antiAlias = 1;
    SetFixedSampling(param, 5);
    param.m_soft = soft ? 1 : 0;
    // The circle is in layer coordinates here, so the mask gets the area origin as its offset. The
    // renderers that draw with WorkCircle pass no such shift.
    DrawDabTiled(param, *layer, LayerCircle(dab),
                 BrushMaskAt(engine, dab, engine.GetAreaOriginX(), engine.GetAreaOriginY()));
}

// ---- finger ----

TDabParam<TPixel64> FingerParam64(uint16_t opacity, double exponent)
{
    TDabParam<TPixel64> param;
    // The value stays zero because the pixels come from the clone source that SmudgeColor sets
    // afterwards.
    param.m_value = TPixel64{0, 0, 0, 0};
    param.m_opacity = opacity;
    param.m_antiAlias = 1;
    SetFixedSampling(param, 3);
    param.m_soft = 1;
    param.m_exponent = exponent;
    return param;
}

// Smears by drawing the dab with pixels cloned from around the previous dab. The steps depend on
// their order: backup of the box, snapshot of the buffer, then the draw that reads the snapshot
// and writes the buffer.
void SmudgeColor(CBrushEngine& engine, const TDab& dab, const TRect& box, uint16_t opacity, double exponent)
{
    CImageTile64& work = engine.GetTarget().m_buffer->m_color64[0];
    // Only copy 0 of the first dab sets the region up; further copies of that dab continue with it
    // instead of starting it again.
    if (dab.m_first != 0 && engine.GetCurrentCopy() == 0)
        engine.InitBackupRegion(work.m_width, work.m_height);
    if (engine.GetTargetKind() == kTarget64)
        engine.BackupLayer64(box);
    else
        engine.BackupLayer32(box);
    // Source and target overlap when dabs lie close together. Without a separate copy the draw
    // would read pixels it had just written. The snapshot has the size of the buffer so the same
    // coordinates fit both, but only the box is filled.
    CImageTile64 snapshot(work.m_width, work.m_height);
    snapshot.CopyRectByTiles(work, box);
    TDabParam<TPixel64> param = FingerParam64(opacity, exponent);
    param.m_cloneSource = &snapshot;
    // Truncated in the same way as the centre of the box, so the clone source is centred on the
    // part that was copied into the snapshot.
    param.m_cloneOffsetX = TruncToInt32(dab.m_prevX) + engine.GetAreaOriginX();
    param.m_cloneOffsetY = TruncToInt32(dab.m_prevY) + engine.GetAreaOriginY();
    param.m_cloneKeepAlpha = engine.IsProtectAlpha() ? 1 : 0;
    DrawDabTiled(param, work, WorkCircle(engine, dab, dab.m_radius), PlainMask(engine, 0, 0));
}

// The grey counterpart of SmudgeColor, working on the 16-bit coverage plane. The snapshot and the
// previous centre go to StampDabImage16 as arguments instead of through the parameters, and there
// is no alpha to protect.
void SmudgeGrey(CBrushEngine& engine, const TDab& dab, const TRect& box, uint16_t opacity, double exponent)
{
    CImageTile16& work = engine.GetTarget().m_buffer->m_coverage16[0];
    if (dab.m_first != 0 && engine.GetCurrentCopy() == 0)
        engine.InitBackupRegion(work.m_width, work.m_height);
    engine.BackupLayer8(box);
    CImageTile16 snapshot(work.m_width, work.m_height);
    snapshot.CopyRectByTiles(work, box);
    TDabParam<TPixel16> param;
    param.m_opacity = opacity;
    param.m_antiAlias = 1;
    SetFixedSampling(param, 3);
    param.m_soft = 1;
    param.m_exponent = exponent;
    StampDabImage16(param, work, WorkCircle(engine, dab, dab.m_radius), PlainMask(engine, 0, 0), &snapshot,
                    TruncToInt32(dab.m_prevX) + engine.GetAreaOriginX(),
                    TruncToInt32(dab.m_prevY) + engine.GetAreaOriginY());
}

// ---- mix ----

void MixColourWork(CBrushEngine& engine, const TDab& dab, const TRect& box, int32_t reach, bool soft)
{
    CImageTile64& work = engine.GetTarget().m_buffer->m_color64[0];
    if (dab.m_first != 0)
        engine.InitBackupRegion(work.m_width, work.m_height);
    if (engine.GetTargetKind() == kTarget64)
        engine.BackupLayer64(box);
    else
        engine.BackupLayer32(box);
    const TDabCircle circle = WorkCircle(engine, dab, dab.m_radius);
    GetProfileTimer().Start(kProbeSampling);
    // The average is read before the dab is drawn, so the dab's own paint does not enter it.
    const TPixel64 colour = GetDiscAverage(work, TruncToInt32(circle.m_x), TruncToInt32(circle.m_y), reach);
    GetProfileTimer().Stop(kProbeSampling);
    // A fully transparent average has no colour to spread, so the buffer is left as the backup
    // step made it.
    if (colour.m_a == 0)
        return;
    TDabParam<TPixel64> param;
    param.m_value = colour;
    param.m_opacity = Opacity16(dab.m_opacity);
    param.m_antiAlias = 1;
    SetFixedSampling(param, 3);
    param.m_soft = soft ? 1 : 0;
    // Only the colour of what is there changes; its alpha stays.
    param.m_keepAlpha = 1;
    DrawDabTiled(param, work, circle, PlainMask(engine, 0, 0));
}

void MixGreyWork(CBrushEngine& engine, const TDab& dab, const TRect& box, int32_t reach, bool soft)
{
    CImageTile16& work = engine.GetTarget().m_buffer->m_coverage16[0];
    if (dab.m_first != 0)
        engine.InitBackupRegion(work.m_width, work.m_height);
    engine.BackupLayer8(box);
    const TDabCircle circle = WorkCircle(engine, dab, dab.m_radius);
    GetProfileTimer().Start(kProbeSampling);
    const uint32_t value = GetDiscAverage(work, TruncToInt32(circle.m_x), TruncToInt32(circle.m_y), reach);
    GetProfileTimer().Stop(kProbeSampling);
    if (value == 0)
        return;
    TDabParam<TPixel16> param;
    // Clamped before narrowing, since a cast alone would wrap 65536 round to 0.
    param.m_value = TPixel16{static_cast<uint16_t>(std::min<uint32_t>(value, 65535))};
    param.m_opacity = Opacity16(dab.m_opacity);
    param.m_antiAlias = 1;
    SetFixedSampling(param, 3);
    param.m_soft = soft ? 1 : 0;
    DrawDab(param, work, circle, PlainMask(engine, 0, 0));
}

} // namespace

// Mixes the canvas colour at four points into the record. The running stroke is in the buffer and
// not yet in the layer, so each sample lays the buffer pixel over the layer pixel at full opacity.
// Without a layer or buffer the record keeps its old colour.
void PickupCanvas64(CBrushEngine& engine, const TDab& dab, TPickupColor& record, double reach, double mix,
                    double refill, double use)
{
    const CImageTile64* layer = engine.GetTarget().m_layer64;
    if (layer == nullptr || !HasWork(engine))
        return;
    TPixel64 samples[4];
    SamplePickupPoints(dab, reach, samples, [&](int32_t x, int32_t y) {
        // A local copy, so the blend below changes the sample and not the layer.
        uint64_t under = ToBits(layer->GetPixel(x, y));
        BlendNormal64(under, ToBits(GetWorkPixel(engine, x, y)), 65535);
        return FromBits(under);
    });
    record.Mix64(samples, mix, refill, use);
}

void PickupCanvas32(CBrushEngine& engine, const TDab& dab, TPickupColor& record, double reach, double mix,
                    double refill, double use)
{
    const CImageTile32* layer = engine.GetTarget().m_layer32;
    if (layer == nullptr || !HasWork(engine))
        return;
    TPixel32 samples[4];
    SamplePickupPoints(dab, reach, samples, [&](int32_t x, int32_t y) {
        uint32_t under = layer->GetPixel(x, y).m_v;
        // The buffer holds 64-bit pixels for 32-bit layers too, so the pixel is narrowed before
        // the blend, where full opacity is 255.
        BlendNormal32(under, ToPixel32(GetWorkPixel(engine, x, y)).m_v, 255);
        return TPixel32{under};
    });
    record.Mix32(samples, mix, refill, use);
}

void PickupCanvas8(CBrushEngine& engine, const TDab& dab, TPickupColor& record, double reach, double mix,
                   double refill, double use)
{
    const CImageTile8* layer = engine.GetTarget().m_layer8;
    if (layer == nullptr)
        return;
    TPixel8 samples[4];
    // No buffer is blended in, because watercolour on 8-bit layers paints straight into the layer
    // and the stroke so far is already there.
    SamplePickupPoints(dab, reach, samples, [&](int32_t x, int32_t y) { return layer->GetPixel(x, y); });
    record.Mix8(samples, mix, refill, use);
}

// Picks up canvas colour into the record of this copy, then paints with the result. The pickup
// must come first, or the dab would mix with its own paint. The record lasts between dabs, which
// is how paint is carried along the stroke.
void RenderDabWatercolor(CBrushEngine* engine, TDab* dab, uint8_t* drawn)
{
    dab->IncludeBounds();
    const int32_t kind = engine->GetTargetKind();
    if (kind != kTarget8 && kind != kTarget32 && kind != kTarget64)
        return;
    // Each copy mixes in its own record, so a dab whose index has none is dropped.
    if (dab->m_copyIndex < 0 || dab->m_copyIndex >= engine->GetPickupCount())
        return;
    const CBrushInfo& brush = BrushOf(*dab);
    TPickupColor& record = engine->GetPickupColor(dab->m_copyIndex);
    // Takes the size boost out again: radius 30 with a boost of 1.5 samples at a reach of 20.
    const double reach = dab->m_radius / engine->GetSizeBoost();
    // A setting of 50 gives a mix of 0.1 and 100 gives 0.2; for the refill below the same settings
    // give 0.075 and 0.15.
    const double mix = brush.m_params.m_value[0] / 100.0 * 0.2;
    const double refill = brush.m_params.m_value[1] / 100.0 * 0.15;
    const bool soft = IsSoftTip(brush);
    if (kind == kTarget8) {
        PickupCanvas8(*engine, *dab, record, reach, mix, refill, 0.0);
        PaintWatercolor8(*engine, *dab, record, soft);
        *drawn = 1;
        return;
    }
    // Tested only after the 8-bit branch, which needs no stroke buffer.
    if (!HasWork(*engine))
        return;
    TPixel64 colour;
    if (kind == kTarget64) {
        PickupCanvas64(*engine, *dab, record, reach, mix, refill, 0.0);
        colour = record.Get64();
    } else {
        PickupCanvas32(*engine, *dab, record, reach, mix, refill, 0.0);
        // The buffer is 64-bit for both colour kinds, so the 32-bit record colour is widened
        // before drawing.
        colour = ToPixel64(TPixel32{record.Get32()});
    }
    DrawDabTiled(WatercolorParam64(*dab, colour, soft), engine->GetTarget().m_buffer->m_color64[0],
                 WorkCircle(*engine, *dab, dab->m_radius), BrushMask(*engine, *dab));
    *drawn = 1;
}

// Changes no colour: it draws full value into the 8-bit coverage plane, with the dab's opacity and
// a soft edge, for every layer kind.
void RenderDabBlur(CBrushEngine* engine, TDab* dab, uint8_t* drawn)
{
    dab->IncludeBounds();
    const int32_t kind = engine->GetTargetKind();
    if ((kind != kTarget8 && kind != kTarget32 && kind != kTarget64) || !HasWork(*engine))
        return;
    TDabParam<TPixel8> param;
    param.m_value = TPixel8{255};
    param.m_opacity = Opacity8(dab->m_opacity);
    param.m_antiAlias = 1;
    SetFixedSampling(param, 3);
    param.m_soft = 1;
    DrawDabTiled(param, engine->GetTarget().m_buffer->m_coverage8, WorkCircle(*engine, *dab, dab->m_radius),
                 PlainMask(*engine, 0, 0));
    *drawn = 1;
}

void RenderDabFinger(CBrushEngine* engine, TDab* dab, uint8_t* drawn)
{
    dab->IncludeBounds();
    const int32_t kind = engine->GetTargetKind();
    if ((kind != kTarget8 && kind != kTarget32 && kind != kTarget64) || !HasWork(*engine))
        return;
    // Centred on the previous dab, because that is where the smear takes its pixels from.
    const TRect box = GetBackupBox(*engine, dab->m_prevX, dab->m_prevY, dab->m_radius);
    // Settings 0, 50 and 100 give exponents 1.0, 2.0 and 3.0.
    const double exponent = 1.0 + 2.0 * BrushOf(*dab).m_params.m_value[0] / 100.0;
    const uint8_t opacity8 = Opacity8(dab->m_opacity);
    // Opacity 128 becomes 32768 and 250 becomes 64000. From 251 on the cap holds it at 64000,
    // below the full 65535, so even the strongest smear keeps a little of what was there.
    const uint16_t opacity = opacity8 < 251 ? static_cast<uint16_t>(opacity8 * 256) : kFingerOpacityCap;
    if (kind == kTarget8)
        SmudgeGrey(*engine, *dab, box, opacity, exponent);
    else
        SmudgeColor(*engine, *dab, box, opacity, exponent);
    *drawn = 1;
}

void RenderDabMix(CBrushEngine* engine, TDab* dab, uint8_t* drawn)
{
    dab->IncludeBounds();
    const int32_t kind = engine->GetTargetKind();
    if ((kind != kTarget8 && kind != kTarget32 && kind != kTarget64) || !HasWork(*engine))
        return;
    // Centred on the current dab, since mixing reads and paints in the same place.
    const TRect box = GetBackupBox(*engine, dab->m_x, dab->m_y, dab->m_radius);
    // Rounds to the nearest whole pixel but never below 1: 7.4 gives 7, 7.5 gives 8, and 0.3 gives
    // 1, so a tiny dab still has a disc to average.
    const int32_t reach = std::max(1, TruncToInt32(dab->m_radius / engine->GetSizeBoost() + 0.5));
    const bool soft = IsSoftTip(BrushOf(*dab));
    if (kind == kTarget8)
        MixGreyWork(*engine, *dab, box, reach, soft);
    else
        MixColourWork(*engine, *dab, box, reach, soft);
    *drawn = 1;
}

} // namespace vask
