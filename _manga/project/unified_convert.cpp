/*
 * Rewrites a brush of an older type as a unified brush in three stages: save, switch, fill in.
 * ConvertToUnified first saves the old type, default interval, opacity, texture state and
 * parameters, because the change of type may drop them. It then switches the type and lets
 * ApplyOldType express the saved values in tip block 0. The bitmap and scatter types also pass
 * through ExpandProjectTips, which turns further layers of a project file into further tips. The
 * helpers change the same brush object, so the order of their calls matters.
 */
#include "_manga/project/unified_convert.h"

#include "_manga/brush/brush_info.h"
#include "_manga/pixel/global_options.h"
#include "_manga/document/manga_doc.h"
#include "_manga/project/project_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vask {

namespace {

// The parameter values of the old type, read before the set is dropped.
struct TOldParams {
    int32_t m_value[kMaxBrushParams];

    explicit TOldParams(const CBrushInfo& brush) { std::copy_n(brush.m_params.m_value, kMaxBrushParams, m_value); }
    int32_t operator[](int i) const { return m_value[i]; }
};

bool IsProjectFile(const WString& file)
{
    // The last dot decides, so "a.kzp.png" is not a project file. ASCII capitals are folded first,
    // so "Tip.KZP" is one.
    const size_t dot = file.find_last_of(u'.');
    if (dot == WString::npos)
        return false;
    WString ext = file.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; });
    return ext == u".kzp";
}

int32_t OpacityPercent(double alpha)
{
    // The fraction is cut, not rounded: an alpha of 0.999 gives 99.
    return static_cast<int32_t>(std::trunc(alpha * 100.0));
}

// Watercolour mixing of the block from the old parameters.
void SetWatercolor(TUnifiedTip& block, int32_t mix, int32_t ext, int32_t water)
{
    block.SetStrokeMix(kMixWc);
    block.m_wcMix = mix;
    block.m_wcExt = ext;
    block.m_wcWater = water;
}

// The tip takes over the brush opacity; the brush and the block paint opaque.
void MoveOpacityToTip(CBrushInfo& brush, double alpha)
{
    TUnifiedTip& block = brush.m_unified.m_blocks[0];
    block.GetTipAt(0).m_opacityPercent = OpacityPercent(alpha);
    brush.m_alpha = 1.0;
    block.m_opacity = 1.0;
}

void MakeOpaqueMix(CBrushInfo& brush)
{
    brush.m_alpha = 1.0;
    brush.m_unified.m_blocks[0].m_opacity = 1.0;
    SetWatercolor(brush.m_unified.m_blocks[0], 100, 0, 100);
}

void SetScatter(TUnifiedTip& block, const TOldParams& p)
{
    block.m_scatterEnabled = 1;
    block.m_scatterTimes = p[0];
    block.m_scatterSizePer = p[1];
    block.m_scatterRandomPer = p[2];
    block.m_scatterSpread = 1.0;
}

void SetBitmapTip(TUnifiedTip& block)
{
    block.GetTipAt(0).SetKind(kTipBmp);
}

void ApplyOldType(CBrushInfo& brush, int32_t type, const TOldParams& p, double alpha)
{
    TUnifiedBrush& unified = brush.m_unified;
    TUnifiedTip& block = unified.m_blocks[0];
    switch (type) {
    case kBrushPen:
        unified.SetDest(kDestMono);
        block.m_prioritizeAA = 1;
        block.GetTipAt(0).m_opacityPercent = 100;
        break;
    case kBrushAir:
        unified.SetDest(kDestMono);
        block.m_prioritizeAA = 0;
        MoveOpacityToTip(brush, alpha);
        block.GetTipAt(0).m_softEdge = 1;
        break;
    case kBrushWatercolor:
        unified.SetDest(kDestLayer);
        // The parameter positions differ by type: mix and ext come from 0 and 1 here, from 4 and 5
        // for kBrushBitmapWc, and from 6 and 7 for kBrushScatterWc.
        SetWatercolor(block, p[0], p[1], 0);
        MoveOpacityToTip(brush, alpha);
        break;
    case kBrushErase:
        unified.SetDest(kDestMono);
        unified.SetEraser(true);
        block.m_prioritizeAA = 1;
        break;
    case kBrushFinger:
        unified.SetDest(kDestLayer);
        block.SetStrokeMix(kMixSmudge);
        block.GetTipAt(0).m_softEdge = 1;
        block.GetTipAt(0).m_softEdgeHardness = 1.0;
        break;
    case kBrushMix:
        unified.SetDest(kDestLayer);
        MakeOpaqueMix(brush);
        break;
    case kBrushBitmap:
        unified.SetDest(kDestLayer);
        SetBitmapTip(block);
        if (p[4] == 0)
            block.SetStrokeColor(kColorMat);
        // Tip 0 must have its bitmap kind by now, because the added tips are copies of it.
        ExpandProjectTips(brush);
        break;
    case kBrushBitmapWc:
        unified.SetDest(kDestLayer);
        SetBitmapTip(block);
        SetWatercolor(block, p[4], p[5], 0);
        ExpandProjectTips(brush);
        MoveOpacityToTip(brush, alpha);
        break;
    case kBrushScatter:
    case kBrushScatterWc:
        unified.SetDest(kDestLayer);
        SetBitmapTip(block);
        SetScatter(block, p);
        // Parameter 6 has two uses: zero selects kColorMat for kBrushScatter, while for
        // kBrushScatterWc it is the mix value, hence the check of the type.
        if (type == kBrushScatter && p[6] == 0)
            block.SetStrokeColor(kColorMat);
        ExpandProjectTips(brush);
        if (type == kBrushScatterWc) {
            SetWatercolor(block, p[6], p[7], 0);
            MoveOpacityToTip(brush, alpha);
        }
        break;
    case kBrushScatterMix:
        unified.SetDest(kDestLayer);
        MakeOpaqueMix(brush);
        SetBitmapTip(block);
        SetScatter(block, p);
        ExpandProjectTips(brush);
        break;
    case kBrushRoller:
        // No destination is set for this type, so the one that SetTypeUnified leaves stays in
        // force.
        block.SetDraw(kDrawRoller);
        SetBitmapTip(block);
        if (p[0] == 0)
            block.SetStrokeColor(kColorMat);
        break;
    default:
        break;
    }
}

} // namespace

bool CanConvertToUnified(const CBrushInfo& brush)
{
    const int32_t type = brush.GetType();
    // The unified type is refused too, so converting a brush a second time changes nothing.
    return type != kBrushBlur && type != kBrushProgram && type != kBrushUnified;
}

void ConvertToUnified(CBrushInfo& brush)
{
    if (!CanConvertToUnified(brush))
        return;
    const int32_t type = brush.GetType();
    const double interval = GetDefaultInterval(brush, type, 0);
    const double alpha = brush.m_alpha;
    const bool hadTexture = !brush.m_unified.m_blocks[0].m_textureFile.empty();
    const TOldParams params(brush);
    brush.SetTypeUnified();
    ApplyOldType(brush, type, params, alpha);
    TUnifiedTip& block = brush.m_unified.m_blocks[0];
    if (hadTexture)
        block.SetTextureEnabled(true);
    // Clamped to 0.01..10.
    block.SetInterval(interval * 0.5);
}

void ExpandProjectTips(CBrushInfo& brush)
{
    TUnifiedTip& block = brush.m_unified.m_blocks[0];
    // A copy, not a reference, so it stays usable while AppendTip changes the block's tips.
    const TBrushTip first = block.GetTipAt(0);
    if (!IsProjectFile(first.m_file))
        return;
    // Declared before doc, so it is destroyed after the document that was given its address.
    TDocEnv env;
    CMangaDoc doc(&env);
    // A project that cannot be loaded leaves the brush with the tips it already has.
    if (!LoadProjectSimple(doc, GetBrushBitmapPath(first.m_file, false)))
        return;
    // Layer 0 is skipped and tip 0 stays as it is. If the limit allows, a block with one tip and a
    // project of three layers ends with three tips, the added ones with layer indices 1 and 2.
    for (int32_t layer = 1; layer < doc.GetLayerCount() && block.GetTipCount() < kMaxBlockTips; ++layer) {
        TBrushTip& tip = block.AppendTip();
        tip = first;
        // Set after the copy of the whole tip, which would otherwise overwrite it.
        tip.m_layerIndex = layer;
    }
}

} // namespace vask
