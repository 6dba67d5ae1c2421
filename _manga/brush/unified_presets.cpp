/*
 * Turns a given brush into one of several unified brushes by wiping it and then setting the few
 * fields in which that kind differs from a freshly reset one. Each maker reaches MakeUnifiedBase
 * before it sets anything, because that call discards what the brush held. Block settings go to
 * block 0. The marker mix builds on the marker, while smudge and blur differ only in the mix mode
 * they hand to a shared helper.
 */
#include "_manga/brush/unified_presets.h"

#include <vector>

#include "_manga/brush/brush_info.h"

namespace vask {

namespace {

TUnifiedTip& FirstBlock(CBrushInfo& brush)
{
    return brush.m_unified.m_blocks[0];
}

// The layer-mixing start of the smudge and blur presets.
void MakeUnifiedMixingTip(CBrushInfo& brush, int32_t mix)
{
    MakeUnifiedBase(brush);
    brush.m_unified.SetDest(kDestLayer);
    TUnifiedTip& block = FirstBlock(brush);
    block.SetStrokeMix(mix);
    block.SetInterval(0.025);
    TBrushTip& tip = block.GetTipAt(0);
    tip.m_softEdge = 1;
    tip.m_softEdgeHardness = 2.0;
    brush.m_curR = 100.0;
    brush.m_R = 100.0;
    brush.m_minR = 0.7;
}

} // namespace

void MakeUnifiedBase(CBrushInfo& brush)
{
    brush.Reset();
    brush.SetTypeUnified();
    brush.m_unified.Reset();
    FirstBlock(brush).m_opacityControl.m_enabled[kInputPressure] = true;
}

void MakeUnifiedColorMix(CBrushInfo& brush)
{
    MakeUnifiedBase(brush);
    brush.m_unified.SetDest(kDestLayer);
    TUnifiedTip& block = FirstBlock(brush);
    block.SetStrokeMix(kMixWc);
    block.m_wcMix = 100;
    block.m_wcWater = 100;
    block.m_wcExt = 0;
    block.SetInterval(0.075);
    block.m_opacity = 0.2;
    brush.m_minR = 0.7;
}

void MakeUnifiedMarker(CBrushInfo& brush)
{
    MakeUnifiedBase(brush);
    brush.SetTypeUnified();
    brush.m_unified.SetDest(kDestLayer);
    TUnifiedTip& block = FirstBlock(brush);
    block.SetDraw(kDrawNormal);
    block.GetTipAt(0).SetKind(kTipCircle);
    block.SetInterval(0.03);
    block.m_prioritizeAA = 1;
    brush.m_minR = 0.55;
    TInputControl& opacity = block.m_opacityControl;
    // What MakeUnifiedBase set on this control is dropped here, so pressure has to be switched on
    // again below.
    opacity.Clear();
    opacity.m_enabled[kInputPressure] = true;
    // The middle point lies under the diagonal: pressure 0.5 maps to 0.2, which keeps light
    // strokes faint.
    opacity.m_curve[kInputPressure].SetPoints({TPointD(0.0, 0.0), TPointD(0.5, 0.2), TPointD(1.0, 1.0)});
}

void MakeUnifiedMarkerMix(CBrushInfo& brush)
{
    MakeUnifiedMarker(brush);
    FirstBlock(brush).SetStrokeMix(kMixWc);
}

void MakeUnifiedSmudge(CBrushInfo& brush)
{
    MakeUnifiedMixingTip(brush, kMixSmudge);
}

void MakeUnifiedBlur(CBrushInfo& brush)
{
    MakeUnifiedMixingTip(brush, kMixBlur);
}

void MakeUnifiedBenchmark(CBrushInfo& brush)
{
    MakeUnifiedBase(brush);
    brush.m_unified.SetDest(kDestMono);
    TUnifiedTip& block = FirstBlock(brush);
    block.m_prioritizeAA = 1;
    block.SetInterval(0.05);
}

} // namespace vask
