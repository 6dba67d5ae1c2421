// The brush types: what setting a type writes into a brush, the questions
// the engine and the editor ask of a type, and the default dab intervals.
#include "_manga/brush/brush_info.h"

#include <initializer_list>

namespace vask {

namespace {

const WString kCaptionAlong = u"沿って回転";
const WString kCaptionAngle = u"回転角";
const WString kCaptionRandomRotation = u"ランダム回転";
const WString kCaptionColorJitter = u"色ジッター";
const WString kCaptionHueJitter = u"色相ジッター";
const WString kCaptionScatterStrength = u"散布強さ";
const WString kCaptionParticleSize = u"粒子サイズ";
const WString kCaptionParticleRandom = u"粒子ランダム";
const WString kCaptionMix = u"混ざりやすさ";
const WString kCaptionRefill = u"色補充";
const WString kCaptionInterval = u"描画間隔";
const WString kCaptionApplyFore = u"前景色の適用";
const WString kCaptionRandomRotation2 = u"ランダム回転2";
const WString kCaptionRandomMaterial = u"ランダム素材";
const WString kCaptionSwapColors = u"色の入れ替え";

// Highest id that SetType accepts; a larger or negative one leaves the brush untouched.
constexpr int32_t kMaxSetType = 19;

bool IsOneOf(int32_t type, std::initializer_list<int32_t> types)
{
    for (int32_t t : types) {
        if (t == type)
            return true;
    }
    return false;
}

// The emptiness test comes first because the tip list may have no element 0; a block without tips
// counts as hard.
bool IsFirstTipSoft(const TUnifiedTip& block)
{
    return !block.m_tips.empty() && block.m_tips[0].m_softEdge != 0;
}

// Lets pen pressure drive the opacity of block 0. ApplyType calls this for some bitmap and scatter
// types; its other cases leave the flag as they find it.
void SetPressTrans(CBrushInfo& brush)
{
    brush.m_unified.m_blocks[0].m_opacityControl.m_enabled[kInputPressure] = true;
}

} // namespace

void CBrushInfo::SetType(int32_t type)
{
    if (type < 0 || type > kMaxSetType)
        return;
    SetTypeIfOther(type);
}

// Setting the type a brush already has does nothing, so parameter values the user has changed
// survive. A real change goes through ApplyType, which loads the defaults of the new type.
void CBrushInfo::SetTypeIfOther(int32_t type)
{
    if (type != m_type)
        ApplyType(type);
}

// These setters pass their id straight to SetTypeIfOther and so skip the 0 to 19 check of SetType.
void CBrushInfo::SetTypePen() { SetTypeIfOther(kBrushPen); }
void CBrushInfo::SetTypeAir() { SetTypeIfOther(kBrushAir); }
void CBrushInfo::SetTypeWatercolor() { SetTypeIfOther(kBrushWatercolor); }
void CBrushInfo::SetTypeErase() { SetTypeIfOther(kBrushErase); }
void CBrushInfo::SetTypeDot() { SetTypeIfOther(kBrushDot); }
void CBrushInfo::SetTypeEdge() { SetTypeIfOther(kBrushEdge); }
void CBrushInfo::SetTypeEdge2() { SetTypeIfOther(kBrushEdge2); }
void CBrushInfo::SetTypeBlur() { SetTypeIfOther(kBrushBlur); }
void CBrushInfo::SetTypeFinger() { SetTypeIfOther(kBrushFinger); }
void CBrushInfo::SetTypeMix() { SetTypeIfOther(kBrushMix); }
void CBrushInfo::SetTypeProgram() { SetTypeIfOther(kBrushProgram); }
void CBrushInfo::SetTypeBitmap() { SetTypeIfOther(kBrushBitmap); }
void CBrushInfo::SetTypeBitmapWc() { SetTypeIfOther(kBrushBitmapWc); }
void CBrushInfo::SetTypeScatter() { SetTypeIfOther(kBrushScatter); }
void CBrushInfo::SetTypeScatterWc() { SetTypeIfOther(kBrushScatterWc); }
void CBrushInfo::SetTypeScatterMix() { SetTypeIfOther(kBrushScatterMix); }
void CBrushInfo::SetTypePattern() { SetTypeIfOther(kBrushPattern); }
void CBrushInfo::SetTypeRoller() { SetTypeIfOther(kBrushRoller); }
void CBrushInfo::SetTypeUnified() { SetTypeIfOther(kBrushUnified); }
void CBrushInfo::SetTypeLiquify() { SetTypeIfOther(kBrushLiquify); }

// Fills three parameter slots whose positions the caller chooses, since they differ between types.
// The angle is stored as 0 to 100 with an offset of -50, so the default 50 stands for 0 and the
// whole range for -50 to 50.
void CBrushInfo::AddRotationParams(int along, int angle, int random, bool randomOn)
{
    m_params.Set(along, kCaptionAlong, 0, 1, 0);
    m_params.Set(angle, kCaptionAngle, 0, 100, 50);
    // The offset is written straight into the array, so the index has to be checked here.
    if (angle >= 0 && angle < kMaxBrushParams)
        m_params.m_shownOffset[angle] = -50;
    m_params.Set(random, kCaptionRandomRotation, 0, 100, randomOn ? 100 : 0);
}

// Both jitter slots are made dependent on the slot just before the colour one. The caller must
// therefore put the "apply foreground colour" option there: a bitmap brush passes 5 and 6, which
// gives 4, and a scatter brush passes 7 and 8, which gives 6.
void CBrushInfo::AddJitterParams(int color, int hue, bool jitterOn)
{
    m_params.Set(color, kCaptionColorJitter, 0, 100, jitterOn ? 40 : 0);
    m_params.Set(hue, kCaptionHueJitter, 0, 100, 0);
    for (int index : {color, hue}) {
        if (index >= 0 && index < kMaxBrushParams)
            m_params.m_dependsOn[index] = color - 1;
    }
}

// strongOn picks the denser defaults, strength 80 and size 50 instead of 20 and 30; the randomness
// starts at 20 either way.
void CBrushInfo::AddScatterParams(int strength, int size, int random, bool strongOn)
{
    m_params.Set(strength, kCaptionScatterStrength, 1, 100, strongOn ? 80 : 20);
    m_params.Set(size, kCaptionParticleSize, 5, 100, strongOn ? 50 : 30);
    m_params.Set(random, kCaptionParticleRandom, 0, 100, 20);
}

void CBrushInfo::AddMixParams(int mix, int refill)
{
    m_params.Set(mix, kCaptionMix, 0, 100, 70);
    m_params.Set(refill, kCaptionRefill, 0, 100, 30);
}

// Makes the brush one of the given type and lays out its parameter list. Slot numbers are a
// contract: AppliesForeColor, GetDefaultInterval and IsEraseThrough read fixed slots, and the XML
// stores slot i as "option" plus i. Moving a parameter means changing those readers and breaks the
// meaning of stored brushes.
void CBrushInfo::ApplyType(int32_t type)
{
    m_type = type;
    // Types without parameters of their own, such as the pen, fall through to the default case and
    // keep this zero count.
    m_params.m_count = 0;
    TBrushParams& p = m_params;
    switch (type) {
    case kBrushWatercolor:
        p.m_count = 2;
        AddMixParams(0, 1);
        break;
    case kBrushErase:
        p.m_count = 1;
        p.Set(0, u"貫通消し", 0, 1, 0);
        break;
    case kBrushEdge:
        p.m_count = 2;
        p.Set(0, u"ふち幅 (%)", 5, 80, 25);
        p.Set(1, kCaptionSwapColors, 0, 1, 0);
        break;
    case kBrushEdge2:
        p.m_count = 2;
        p.Set(0, u"ふち幅 (px)", 1, 100, 2);
        p.Set(1, kCaptionSwapColors, 0, 1, 0);
        break;
    case kBrushBlur:
        p.m_count = 1;
        p.Set(0, u"ぼかし量", 0, 100, 40);
        break;
    case kBrushFinger:
        p.m_count = 1;
        p.Set(0, u"柔らかさ", 0, 100, 50);
        break;
    case kBrushBitmap:
        // The count must cover each slot filled below: interval 0, rotation 1 to 3, foreground 4,
        // jitter 5 and 6, second rotation 7 and material 8 make nine.
        p.m_count = 9;
        p.Set(0, kCaptionInterval, 2, 100, 50);
        AddRotationParams(1, 2, 3, false);
        p.Set(4, kCaptionApplyFore, 0, 1, 1);
        AddJitterParams(5, 6, false);
        p.Set(7, kCaptionRandomRotation2, 0, 100, 0);
        p.Set(8, kCaptionRandomMaterial, 0, 1, 0);
        p.m_needsImages[8] = 1;
        break;
    case kBrushBitmapWc:
        // Mixing takes slots 4 and 5 here in place of the foreground option and jitter, so the
        // last two parameters sit one slot lower than in the plain bitmap type.
        p.m_count = 8;
        p.Set(0, kCaptionInterval, 2, 100, 25);
        AddRotationParams(1, 2, 3, false);
        AddMixParams(4, 5);
        p.Set(6, kCaptionRandomRotation2, 0, 100, 0);
        p.Set(7, kCaptionRandomMaterial, 0, 1, 0);
        p.m_needsImages[7] = 1;
        SetPressTrans(*this);
        break;
    case kBrushScatter:
        p.m_count = 9;
        AddScatterParams(0, 1, 2, false);
        AddRotationParams(3, 4, 5, true);
        p.Set(6, kCaptionApplyFore, 0, 1, 1);
        // Jitter starts at 40 for this type, while the bitmap type starts it at 0.
        AddJitterParams(7, 8, true);
        SetPressTrans(*this);
        break;
    case kBrushScatterWc:
        p.m_count = 8;
        AddScatterParams(0, 1, 2, true);
        AddRotationParams(3, 4, 5, true);
        AddMixParams(6, 7);
        SetPressTrans(*this);
        break;
    case kBrushScatterMix:
        p.m_count = 6;
        AddScatterParams(0, 1, 2, true);
        AddRotationParams(3, 4, 5, true);
        SetPressTrans(*this);
        break;
    case kBrushPattern:
        p.m_count = 2;
        p.Set(0, kCaptionApplyFore, 0, 1, 0);
        p.Set(1, u"トーン化する", 0, 1, 0);
        break;
    case kBrushRoller:
        p.m_count = 6;
        p.Set(0, kCaptionApplyFore, 0, 1, 1);
        p.Set(1, u"色相", 0, 100, 0);
        p.Set(2, kCaptionHueJitter, 0, 100, 0);
        p.Set(3, u"一巡だけ描画", 0, 1, 0);
        p.Set(4, u"繰り返し描画", 0, 1, 1);
        p.m_needsImages[4] = 1;
        p.Set(5, u"ランダム描画", 0, 1, 0);
        p.m_needsImages[5] = 1;
        break;
    case kBrushUnified:
        // A unified brush keeps its settings in its blocks, so the parameter count stays 0 and the
        // type change only switches the texture off in each block.
        for (TUnifiedTip& block : m_unified.m_blocks)
            block.SetTextureEnabled(false);
        break;
    case kBrushLiquify:
        // Liquify has dedicated fields instead of numbered slots, so they are set directly and the
        // count stays 0.
        p.m_liquifyMode = 0;
        p.m_liquifyStrength = 10;
        p.m_liquifyValue3 = 100;
        p.m_liquifyValue4 = 1;
        p.m_liquifyFlag = 0;
        break;
    default:
        break;
    }
}

// The classic eraser keeps this choice in parameter slot 0. A unified brush needs both flags, so
// its erase-through setting has no effect here while it isn't erasing.
bool CBrushInfo::IsEraseThrough() const
{
    if (m_type == kBrushErase)
        return m_params.m_value[0] == 1;
    return IsUnified() && m_unified.GetEraser() && m_unified.GetEraseThrough();
}

bool CBrushInfo::IsEdge() const
{
    return IsOneOf(m_type, {kBrushEdge, kBrushEdge2});
}

bool CBrushInfo::IsBitmap() const
{
    return IsOneOf(m_type, {kBrushBitmap, kBrushBitmapWc});
}

bool CBrushInfo::IsScatter() const
{
    return IsOneOf(m_type, {kBrushScatter, kBrushScatterWc, kBrushScatterMix});
}

// The classic scatter types answer true for any block number, even an invalid one. For a unified
// brush the index is checked before the block is read, and a bad index gives false.
bool CBrushInfo::IsScatterBlock(int block) const
{
    if (IsScatter())
        return true;
    return IsUnified() && IsUnifiedBlockIndex(block) && m_unified.m_blocks[block].IsScatterOn();
}

bool CBrushInfo::UsesRoller() const
{
    if (m_type == kBrushRoller)
        return true;
    if (!IsUnified())
        return false;
    for (const TUnifiedTip& block : m_unified.m_blocks) {
        // A block that is set to roller drawing but switched off doesn't count.
        if (block.IsEnabled() && block.IsDrawRoller())
            return true;
    }
    return false;
}

bool CBrushInfo::UsesTipImage() const
{
    // The range test relies on the bitmap and scatter ids being consecutive, from kBrushBitmap to
    // kBrushScatterMix. A new id placed between them would be taken in too. The answer also
    // decides whether a classic brush stores a tip image in its XML.
    return (m_type >= kBrushBitmap && m_type <= kBrushScatterMix) ||
           IsOneOf(m_type, {kBrushPattern, kBrushRoller, kBrushUnified});
}

bool CBrushInfo::HasTextureOption() const
{
    // The second range stops at kBrushScatterWc, which leaves kBrushScatterMix without a texture
    // although it uses a tip image.
    return (m_type >= kBrushPen && m_type <= kBrushErase) || (m_type >= kBrushBitmap && m_type <= kBrushScatterWc) ||
           IsUnified();
}

bool CBrushInfo::HasSoftEdgeOption() const
{
    return IsOneOf(m_type, {kBrushWatercolor, kBrushErase, kBrushMix, kBrushPattern, kBrushUnified});
}

bool CBrushInfo::IsWetType() const
{
    return IsOneOf(m_type, {kBrushWatercolor, kBrushBitmapWc, kBrushScatterWc, kBrushUnified});
}

bool CBrushInfo::IsSoftType() const
{
    if (IsOneOf(m_type, {kBrushAir, kBrushWatercolor}))
        return true;
    // Only block 0 is looked at, even for a unified brush; IsSoftEdge is the question to ask about
    // a particular block.
    return IsOneOf(m_type, {kBrushErase, kBrushUnified}) && GetFirstTip(0).m_softEdge != 0;
}

// Answers in three steps: some types are soft by nature, some follow the first tip of block 0
// whatever block is passed, and a unified brush follows the first tip of the given block.
bool CBrushInfo::IsSoftEdge(int block) const
{
    if (IsOneOf(m_type, {kBrushAir, kBrushBlur, kBrushFinger, kBrushLiquify}))
        return true;
    if (IsOneOf(m_type, {kBrushWatercolor, kBrushErase, kBrushPattern}))
        return GetFirstTip(0).m_softEdge != 0;
    if (!IsUnified() || !IsUnifiedBlockIndex(block))
        return false;
    const TBrushTip& tip = GetFirstTip(block);
    // The soft edge must also use profile 0. A tip with m_softEdge 1 and the default profile 1
    // gives false here, while IsSoftType accepts it in block 0.
    return tip.m_softEdge != 0 && tip.m_softEdgeProfile == 0;
}

bool CBrushInfo::IsOpaqueEdge() const
{
    // The comparison is exact, so an alpha of 0.99 is already not opaque. Pressure on opacity
    // rules it out as well, because it can thin the stroke at any point.
    return IsEdge() && m_alpha == 1.0 && !m_unified.m_blocks[0].m_opacityControl.m_enabled[kInputPressure];
}

bool CBrushInfo::CanChooseBlend() const
{
    if (IsOneOf(m_type, {kBrushErase, kBrushBlur, kBrushFinger, kBrushMix, kBrushScatterMix}))
        return false;
    return !(IsUnified() && m_unified.IsDestLayer());
}

bool CBrushInfo::AppliesForeColor() const
{
    // The slots repeat the layout made by ApplyType and must move together with it.
    switch (m_type) {
    case kBrushBitmap:
        return m_params.m_value[4] > 0;
    case kBrushScatter:
        return m_params.m_value[6] > 0;
    case kBrushRoller:
        return m_params.m_value[0] > 0;
    default:
        return false;
    }
}

double GetDefaultInterval(const CBrushInfo& brush, int32_t type, int block)
{
    switch (type) {
    case kBrushAir:
    case kBrushWatercolor:
    case kBrushCopyStamp:
    case kBrushPattern:
    case kBrushRoller:
        return 0.15;
    case kBrushErase:
        // A soft eraser gets wider spacing than a hard one.
        return IsFirstTipSoft(brush.m_unified.m_blocks[0]) ? 0.15 : 0.1;
    case kBrushBlur:
        return 0.2;
    case kBrushFinger:
    case kBrushLiquify:
        return 0.05;
    case kBrushProgram:
        return 0.01;
    case kBrushBitmap:
    case kBrushBitmapWc:
        // Slot 0 is a percentage that is halved in meaning by the factor 2: the bitmap default 50
        // gives 1.0 and the bitmapwc default 25 gives 0.5. Dividing by 100.0 rather than 100 keeps
        // the fraction.
        return brush.m_params.m_value[0] / 100.0 * 2;
    case kBrushScatter:
    case kBrushScatterWc:
        return 0.02;
    case kBrushUnified: {
        // An invalid block number falls back to block 0 instead of reading outside the array.
        const TUnifiedTip& b = brush.m_unified.m_blocks[IsUnifiedBlockIndex(block) ? block : 0];
        // Roller drawing is tested before scatter, so a block with both gets 0.1 and not 0.02.
        if (b.IsDrawRoller())
            return 0.1;
        return b.IsScatterOn() ? 0.02 : b.GetInterval() * 2;
    }
    default:
        return 0.1;
    }
}

} // namespace vask
