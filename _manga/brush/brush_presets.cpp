/*
 * Makes a reset brush into a built-in one by writing fixed numbers into it. The public functions
 * supply the constants, and shared helpers lead down to SetUpBasic for the plain types or
 * SetUpImage for the image types. Both set the type before anything else, because the type brings
 * its own parameter set. Whatever a preset does not write keeps the value it had before the call,
 * so the result depends on the brush having been reset first.
 */
#include "_manga/brush/brush_presets.h"

#include <initializer_list>
#include <utility>

#include "_manga/brush/brush_info.h"

namespace vask {

namespace {

// Opacity a preset leaves as the reset brush has it.
constexpr double kKeepAlpha = -1.0;
constexpr double kImageMinR = 0.8;

const WString kCanvasTexture = u"preset_canvas.kzp";
const WString kSketchTexture = u"preset_sketch.kzp";
const WString kNoiseTexture = u"preset_noise.kzp";

// The set-up of the types 0 to 9: size (current and base, not clamped),
// pressure switches, minimum size ratio and, unless kKeepAlpha, opacity.
void SetUpBasic(CBrushInfo& brush, int32_t type, double size, bool pressWidth, bool pressTrans, double minR,
                double alpha)
{
    // The type goes first, so that the size, opacity and later tip or texture settings are laid
    // over its set-up and not under it.
    brush.SetType(type);
    brush.SetBasics(size, pressWidth, pressTrans, minR);
    // The exact comparison works because the marker is passed through unchanged, and -1 cannot be
    // a real opacity.
    if (alpha != kKeepAlpha)
        brush.m_alpha = alpha;
}

// The set-up of the image types 11 to 18: clamped size and minR, then the
// listed parameter values by index.
void SetUpImage(CBrushInfo& brush, int32_t type, double size,
                std::initializer_list<std::pair<int, int32_t>> values)
{
    brush.SetType(type);
    brush.SetSize(size, true);
    brush.SetMinR(kImageMinR);
    // Indices are not checked and must stay within 0 to 9. Values are not clamped either, and
    // m_default keeps the type's own default, so a preset value can differ from it.
    for (const auto& value : values)
        brush.m_params.m_value[value.first] = value.second;
}

void SetSoftEdge(CBrushInfo& brush, bool on)
{
    // Reaches only the first tip of the first block; further tips and blocks stay as they are.
    brush.m_unified.m_blocks[0].GetTipAt(0).m_softEdge = on ? 1 : 0;
}

void SetTexture(CBrushInfo& brush, const WString& file)
{
    // Leaves m_textureEffect alone, so callers that need a certain strength go through
    // SetTextureWithEffect.
    brush.m_unified.m_blocks[0].m_textureFile = file;
}

void SetTextureWithEffect(CBrushInfo& brush, const WString& file, double effect)
{
    SetTexture(brush, file);
    brush.m_unified.m_blocks[0].m_textureEffect = effect;
}

void PresetPencilTextured(CBrushInfo& brush, const WString& name, const WString& texture)
{
    // The textured pencils are of the air brush type, unlike PresetPencil, which is a pen; a
    // change to kBrushAir handling affects them too.
    SetUpBasic(brush, kBrushAir, 12.0, true, true, 0.1, 0.75);
    SetTextureWithEffect(brush, texture, 0.25);
    brush.m_name = name;
}

void PresetAirBrushSized(CBrushInfo& brush, const WString& name, double size)
{
    // The minimum ratio of 0.8 keeps the width nearly constant: size 50 goes no lower than 40.
    SetUpBasic(brush, kBrushAir, size, true, true, 0.8, 0.2);
    brush.m_name = name;
}

void PresetMixSoft(CBrushInfo& brush, const WString& name, double size, double alpha, bool soft)
{
    SetUpBasic(brush, kBrushMix, size, true, true, 0.7, alpha);
    SetSoftEdge(brush, soft);
    brush.m_name = name;
}

void PresetEraserTextured(CBrushInfo& brush, const WString& name, const WString& texture)
{
    // Opacity and texture strength are both left as the reset brush has them, whereas PresetEraser
    // sets its opacity to 1.0.
    SetUpBasic(brush, kBrushErase, 50.0, true, true, 0.6, kKeepAlpha);
    SetSoftEdge(brush, true);
    SetTexture(brush, texture);
    brush.m_name = name;
}

void PresetImage(CBrushInfo& brush, const WString& name, int32_t type, double size,
                 std::initializer_list<std::pair<int, int32_t>> values)
{
    SetUpImage(brush, type, size, values);
    brush.m_name = name;
}

} // namespace

void PresetPen(CBrushInfo& brush, const WString& name)
{
    // A minimum ratio of 0 lets light pressure take the width down to nothing, and opacity does
    // not follow the pressure.
    SetUpBasic(brush, kBrushPen, 15.0, true, false, 0.0, 1.0);
    brush.m_name = name;
}

void PresetPenFade(CBrushInfo& brush, const WString& name)
{
    SetUpBasic(brush, kBrushPen, 15.0, true, false, 0.0, 1.0);
    brush.m_shaping.m_pp = true;
    brush.m_shaping.SetNone();
    // Comes after SetNone, so that what the fade sets is not touched again by that call.
    brush.m_shaping.SetFade(0.5, 0.5, kFadeSmooth);
    brush.m_name = name;
}

void PresetPencil(CBrushInfo& brush, const WString& name)
{
    // Same type as PresetPen, but pressure also drives the opacity, and the width stops at 0.3 *
    // 10 = 3.
    SetUpBasic(brush, kBrushPen, 10.0, true, true, 0.3, 1.0);
    brush.m_name = name;
}

void PresetPencilCanvas(CBrushInfo& brush, const WString& name)
{
    PresetPencilTextured(brush, name, kCanvasTexture);
}

void PresetPencilSketch(CBrushInfo& brush, const WString& name)
{
    PresetPencilTextured(brush, name, kSketchTexture);
}

void PresetEraser(CBrushInfo& brush, const WString& name)
{
    // The size is fractional and, coming through SetUpBasic, is not clamped.
    SetUpBasic(brush, kBrushErase, 8.5, true, true, 0.6, 1.0);
    // Written even though it switches the edge off, so the result does not hang on the tip's
    // earlier state.
    SetSoftEdge(brush, false);
    brush.m_name = name;
}

void PresetAirBrush(CBrushInfo& brush, const WString& name)
{
    PresetAirBrushSized(brush, name, 50.0);
}

void PresetAirBrushLarge(CBrushInfo& brush, const WString& name)
{
    PresetAirBrushSized(brush, name, 100.0);
}

void PresetWatercolor(CBrushInfo& brush, const WString& name)
{
    SetUpBasic(brush, kBrushWatercolor, 80.0, true, true, 0.5, 0.7);
    SetSoftEdge(brush, true);
    brush.m_name = name;
}

void PresetWatercolorBleeding(CBrushInfo& brush, const WString& name)
{
    SetUpBasic(brush, kBrushWatercolor, 80.0, true, true, 0.5, 0.75);
    SetSoftEdge(brush, true);
    // Besides this texture, the opacity of 0.75 instead of 0.7 is the one difference from
    // PresetWatercolor.
    SetTextureWithEffect(brush, kNoiseTexture, 0.25);
    brush.m_name = name;
}

void PresetBlur(CBrushInfo& brush, const WString& name)
{
    SetUpBasic(brush, kBrushBlur, 80.0, true, true, 0.8, 1.0);
    brush.m_name = name;
}

void PresetSmudge(CBrushInfo& brush, const WString& name)
{
    SetUpBasic(brush, kBrushFinger, 50.0, true, false, 0.6, kKeepAlpha);
    // The strength goes into the first block's own opacity; m_alpha is deliberately passed as
    // kKeepAlpha and stays untouched.
    brush.m_unified.m_blocks[0].m_opacity = 0.2;
    brush.m_name = name;
}

void PresetMix(CBrushInfo& brush, const WString& name)
{
    PresetMixSoft(brush, name, 100.0, 0.3, true);
}

void PresetMix2(CBrushInfo& brush, const WString& name)
{
    // Smaller, weaker and hard-edged compared with PresetMix; the remaining settings are shared
    // through PresetMixSoft.
    PresetMixSoft(brush, name, 70.0, 0.2, false);
}

void PresetEdgePen(CBrushInfo& brush, const WString& name)
{
    SetUpBasic(brush, kBrushEdge, 15.0, true, false, 0.2, 1.0);
    brush.m_name = name;
}

void PresetEdgePen2(CBrushInfo& brush, const WString& name)
{
    // Differs from PresetEdgePen in the type alone.
    SetUpBasic(brush, kBrushEdge2, 15.0, true, false, 0.2, 1.0);
    brush.m_name = name;
}

void PresetFlatBrush(CBrushInfo& brush, const WString& name)
{
    // Slot 3 is the one UpgradeBitmapWc fills from the old rotation switch, so 0 here matches that
    // switch being off. Slot 5, the colour refill read by GetColorRefill, is not listed and keeps
    // the type's value.
    PresetImage(brush, name, kBrushBitmapWc, 80.0, {{0, 10}, {1, 1}, {3, 0}});
}

void PresetLeaf(CBrushInfo& brush, const WString& name)
{
    // The colour refill in slot 7 is left to the type's set-up.
    PresetImage(brush, name, kBrushScatterWc, 100.0, {{1, 30}, {2, 40}});
}

void PresetLeaf2(CBrushInfo& brush, const WString& name)
{
    // Same numbers as PresetLeaf, so a change there alters both. What sets the two apart is the
    // tip image, which is given to the brush beforehand.
    PresetLeaf(brush, name);
}

void PresetFlower(CBrushInfo& brush, const WString& name)
{
    // The indices follow the current slot layout, in which UpgradeScatterWc moves the old slot 5
    // to 7. Presets do not pass through the upgrade, so a new layout means editing these lists by
    // hand.
    PresetImage(brush, name, kBrushScatter, 150.0, {{2, 50}, {7, 30}});
}

void PresetParticle(CBrushInfo& brush, const WString& name)
{
    PresetImage(brush, name, kBrushScatter, 150.0, {{1, 20}, {2, 100}, {7, 40}});
}

void PresetStar(CBrushInfo& brush, const WString& name)
{
    PresetImage(brush, name, kBrushScatter, 100.0, {{0, 15}, {1, 30}, {2, 70}, {7, 70}});
}

void PresetStar2(CBrushInfo& brush, const WString& name)
{
    // Shares all its values with PresetStar, as does PresetStar3.
    PresetStar(brush, name);
}

void PresetStar3(CBrushInfo& brush, const WString& name)
{
    PresetStar(brush, name);
}

void PresetStalk(CBrushInfo& brush, const WString& name)
{
    // An empty list keeps every parameter as SetType left it; only the size and the minimum ratio
    // are set on top.
    PresetImage(brush, name, kBrushRoller, 60.0, {});
}

void PresetStalk2(CBrushInfo& brush, const WString& name)
{
    PresetStalk(brush, name);
}

void PresetStalk3(CBrushInfo& brush, const WString& name)
{
    PresetStalk(brush, name);
}

void PresetArrow(CBrushInfo& brush, const WString& name)
{
    // The same roller set-up as PresetStalk at half its size.
    PresetImage(brush, name, kBrushRoller, 30.0, {});
}

void PresetRaimon(CBrushInfo& brush, const WString& name)
{
    PresetImage(brush, name, kBrushRoller, 80.0, {});
}

void PresetBitmap(CBrushInfo& brush, const WString& name)
{
    // Slot 4 is where UpgradeBitmapWc places the old slot 3, so this index too belongs to the
    // current layout.
    PresetImage(brush, name, kBrushBitmap, 80.0, {{0, 60}, {4, 0}});
}

void PresetPattern(CBrushInfo& brush, const WString& name)
{
    PresetImage(brush, name, kBrushPattern, 80.0, {});
}

void PresetRoller(CBrushInfo& brush, const WString& name)
{
    // Unlike the other roller presets, this one fixes slots 0 and 2 itself, so changed type
    // defaults for them would not reach it.
    PresetImage(brush, name, kBrushRoller, 80.0, {{0, 0}, {2, 100}});
}

void PresetEraserCanvas(CBrushInfo& brush, const WString& name)
{
    PresetEraserTextured(brush, name, kCanvasTexture);
}

void PresetEraserSketch(CBrushInfo& brush, const WString& name)
{
    // Differs from PresetEraserCanvas only in the texture file.
    PresetEraserTextured(brush, name, kSketchTexture);
}

} // namespace vask
