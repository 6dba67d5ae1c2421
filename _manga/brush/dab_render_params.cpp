/*
 * Turns an engine and a dab into the circles, masks, opacities and sampling settings that the dab
 * renderers hand to the drawing routines. The functions keep no state of their own. A caller has
 * to pair a circle and a mask that agree on coordinates: a work-image circle goes with mask
 * offsets of 0, a layer circle with the area origin as offsets. The sampling overloads only
 * forward to two file-local templates.
 */
#include "_manga/brush/dab_render_params.h"

#include "_manga/brush/brush_dab.h"
#include "_manga/brush/brush_engine.h"
#include "_manga/brush/brush_info.h"
#include "_manga/brush/pen_stroke.h"
#include "_manga/core/maths.h"

#include <algorithm>

namespace vask {

namespace {

template <class TPixel>
void SetSteps(TDabParam<TPixel>& param, int32_t samples)
{
    param.m_samples = samples;
    param.m_stepX = 1;
    param.m_stepY = 1;
}

template <class TPixel>
void SetStepsOf(TDabParam<TPixel>& param, const TDab& dab)
{
    param.m_samples = dab.m_samples;
    param.m_stepX = dab.m_stepsX;
    param.m_stepY = dab.m_stepsY;
}

} // namespace

// Both pointers are followed without a test, so the dab must belong to a stroke that has a brush.
const CBrushInfo& BrushOf(const TDab& dab)
{
    return *dab.m_stroke->GetBrush();
}

// The radius is a parameter, not read from the dab, so that the edge types can ask for a second,
// smaller circle around the same centre.
TDabCircle WorkCircle(const CBrushEngine& engine, const TDab& dab, double radius)
{
    TDabCircle circle;
    circle.m_x = dab.m_x + engine.GetAreaOriginX();
    circle.m_y = dab.m_y + engine.GetAreaOriginY();
    circle.m_radius = radius;
    return circle;
}

TDabCircle LayerCircle(const TDab& dab)
{
    TDabCircle circle;
    circle.m_x = dab.m_x;
    circle.m_y = dab.m_y;
    circle.m_radius = dab.m_radius;
    return circle;
}

TDabMask BrushMask(const CBrushEngine& engine, const TDab& dab)
{
    TDabMask mask;
    mask.FromBrush(BrushOf(dab), 0, engine.GetTarget().m_mask, engine);
    return mask;
}

TDabMask BrushMaskAt(const CBrushEngine& engine, const TDab& dab, int32_t offsetX, int32_t offsetY)
{
    TDabMask mask;
    mask.FromBrush(BrushOf(dab), 0, engine.GetTarget().m_mask, offsetX, offsetY, engine);
    return mask;
}

TDabMask PlainMask(const CBrushEngine& engine, int32_t offsetX, int32_t offsetY)
{
    TDabMask mask;
    mask.m_mask = engine.GetTarget().m_mask;
    mask.m_offsetX = offsetX;
    mask.m_offsetY = offsetY;
    return mask;
}

uint16_t Opacity16(double opacity)
{
    // Truncated first, then clamped: 0.5 gives 32767, and 1.2 gives 78642, which is held to 65535.
    return static_cast<uint16_t>(std::min(std::max(TruncToInt32(opacity * 65535.0), 0), 65535));
}

uint8_t Opacity8(double opacity)
{
    return static_cast<uint8_t>(std::min(std::max(TruncToInt32(opacity * 255.0), 0), 255));
}

bool IsSoftTip(const CBrushInfo& brush)
{
    return brush.GetFirstTip(0).m_softEdge != 0;
}

void SetFixedSampling(TDabParam<TPixel8>& param, int32_t samples)
{
    SetSteps(param, samples);
}

void SetFixedSampling(TDabParam<TPixel16>& param, int32_t samples)
{
    SetSteps(param, samples);
}

void SetFixedSampling(TDabParam<TPixel64>& param, int32_t samples)
{
    SetSteps(param, samples);
}

void SetDabSampling(TDabParam<TPixel8>& param, const TDab& dab)
{
    SetStepsOf(param, dab);
}

void SetDabSampling(TDabParam<TPixel16>& param, const TDab& dab)
{
    SetStepsOf(param, dab);
}

void SetDabSampling(TDabParam<TPixel64>& param, const TDab& dab)
{
    SetStepsOf(param, dab);
}

} // namespace vask
