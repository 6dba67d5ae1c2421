/*
 * Stores a unified brush's header, its blocks and their input curves as TinyXML attributes and
 * child elements, and reads them back. The writers leave out many values that equal a default; the
 * readers either fill in that default or keep what the target already holds, so a block should be
 * in its reset state before it is read. Mode words are read before the values that depend on them,
 * and most numbers are clamped on the way in. A malformed number in a block or curve throws
 * through the helpers up to ReadUnifiedBlockXml or ReadInputCurvesXml, which turn it into false
 * and leave the values read so far in place.
 */
#include "_manga/brush/unified_xml.h"

#include <algorithm>
#include <boost/lexical_cast.hpp>
#include <climits>
#include <tinyxml.h>
#include <vector>

#include "_manga/brush/unified_brush.h"
#include "_manga/core/lexical.h"
#include "_manga/core/xml_access.h"
#include "_manga/gradient/gradient_xml.h"

namespace vask {

namespace {

// Positions match TBlockAA. As with the other tables here, the stored value is the index, so a new
// word belongs at the position of its enum value and the counts at the calls must follow.
const char* const kAAWords[] = {"global", "on", "off"};
// Shared by the stroke colour of a block and the colour of a tip, so a change here affects both
// attributes.
const char* const kColorSourceWords[] = {"fore", "bg", "spec", "mat", "grad"};
const char* const kMixWords[] = {"none", "wc", "smudge", "blur"};
// Erase-through types from 1; 0 (none) has no word.
const char* const kEraseThroughWords[] = {"folder", "selected"};
const char* const kPathRuleWords[] = {"evenOdd", "nonZero"};
const char* const kRotationWords[] = {"none", "along", "azimuth"};

// ---- writing ----

void SetIntIfNot(TiXmlElement& element, const char* key, int32_t value, int32_t omitted)
{
    // The matching reader is usually ReadIntIfSet, which keeps the target's value when the
    // attribute is missing. The omitted value must therefore equal the default of the object being
    // read into.
    if (value != omitted)
        XmlSetAttrInt(element, key, value);
}

void WriteControl(TiXmlElement& parent, const char* name, const TInputControl& control)
{
    TiXmlElement child(name);
    // A control without an enabled input gets no element at all. InsertEndChild stores a copy, so
    // the local child may go out of scope.
    if (WriteInputCurvesXml(control, &child))
        parent.InsertEndChild(child);
}

std::string PointsToText(const std::vector<TPointD>& points)
{
    std::string text;
    for (const TPointD& p : points) {
        // Exactly one space goes between numbers, because ParsePoints takes a second space as an
        // empty item that reads 0 and shifts the pairs after it. Two points become four numbers
        // with three spaces.
        if (!text.empty())
            text += ' ';
        text += DoubleToStr(p.x) + ' ' + DoubleToStr(p.y);
    }
    return text;
}

// ---- reading: the casts throw boost::bad_lexical_cast on malformed numbers ----

std::string Attr(const TiXmlElement& element, const char* key)
{
    return XmlGetAttr(&element, key);
}

bool ReadBool(const TiXmlElement& element, const char* key, bool def)
{
    // A missing attribute arrives as empty text, for which the default applies.
    return StrToBool(Attr(element, key), def);
}

double ReadReal(const TiXmlElement& element, const char* key, double def)
{
    return StrToDoubleDef(Attr(element, key), def);
}

double ReadReal(const TiXmlElement& element, const char* key, double def, double lo, double hi)
{
    // The default passes through the clamp as well, so it has to lie within lo..hi to come out
    // unchanged.
    return std::clamp(ReadReal(element, key, def), lo, hi);
}

int32_t ReadInt(const TiXmlElement& element, const char* key, int32_t def, int32_t lo, int32_t hi)
{
    return std::clamp(StrToIntDef(Attr(element, key), def), lo, hi);
}

// Read only when the attribute is present and not empty.
void ReadIntIfSet(const TiXmlElement& element, const char* key, int32_t& value, int32_t lo, int32_t hi)
{
    const std::string text = Attr(element, key);
    // There is no fallback for present but malformed text: the cast throws and the whole block
    // read fails. A number out of range is merely clamped, so "1500" with a limit of 1000 stores
    // 1000.
    if (!text.empty())
        value = std::clamp(StrToInt(text), lo, hi);
}

// A real read as such and truncated toward zero.
int32_t ReadTruncated(const TiXmlElement& element, const char* key, int32_t lo, int32_t hi)
{
    // The clamp precedes the cast, so the value fits the integer. "-12.7" gives -12, and text that
    // a plain integer read would reject is accepted.
    return static_cast<int32_t>(ReadReal(element, key, 0.0, lo, hi));
}

// Declared ahead because ReadControl calls it, while its definition needs ParsePoints.
void ReadCurves(TInputControl& control, const TiXmlElement& element);

void ReadControl(const TiXmlElement& parent, const char* name, TInputControl& control)
{
    // Without the child element the control keeps its present state, so callers that want a fixed
    // starting point clear it beforehand.
    if (const TiXmlElement* child = XmlGetChild(&parent, name, 0))
        ReadCurves(control, *child);
}

void ClearAndReadControl(const TiXmlElement& parent, const char* name, TInputControl& control)
{
    // ReadCurves switches inputs on but never off, and WriteControl writes nothing for a control
    // with all inputs off. Without this Clear, the pressure input that Reset enables would come
    // back on such a control.
    control.Clear();
    ReadControl(parent, name, control);
}

// Items separated by single spaces (an empty item reads 0), taken in pairs.
std::vector<TPointD> ParsePoints(const std::string& text)
{
    std::vector<double> items;
    size_t start = 0;
    // The cap of two numbers per point bounds the work on overlong text; whatever follows is
    // ignored.
    while (items.size() < 2 * static_cast<size_t>(kMaxCurvePoints)) {
        const size_t end = text.find(' ', start);
        // At the last item end is npos, which substr takes as "to the end of the text". After a
        // trailing space start equals the text length, which substr allows, and the empty item
        // reads 0.
        items.push_back(StrToDoubleDef(text.substr(start, end == std::string::npos ? end : end - start), 0.0));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    std::vector<TPointD> points;
    // An unpaired last number is dropped: "0 0 1" yields the single point (0, 0). Empty text
    // yields one item and therefore no point.
    for (size_t i = 0; i + 1 < items.size(); i += 2)
        points.emplace_back(items[i], items[i + 1]);
    return points;
}

void ReadCurves(TInputControl& control, const TiXmlElement& element)
{
    for (const TiXmlElement* input = XmlGetChild(&element, "uInput", 0); input;
         input = input->NextSiblingElement("uInput")) {
        const int index = InputNameToIndex(Attr(*input, "uType"));
        control.m_enabled[index] = true;
        const std::string points = Attr(*input, "uPoints");
        // WriteInputCurvesXml omits the points of an identity curve. The curve is then left as it
        // was, so a faithful round trip needs a control whose curve starts as the identity.
        if (!points.empty())
            control.m_curve[index].SetPoints(ParsePoints(points));
    }
}

// ---- tips ----

void WriteTip(const TBrushTip& tip, TiXmlElement& parent)
{
    TiXmlElement e("uTip");
    XmlSetAttrText(e, "uType", tip.GetKindName());
    // The kind decides which attributes are written, and ReadTip repeats the same tests. A file or
    // path held by a tip of another kind is not stored.
    if (tip.IsKindBmp()) {
        XmlSetAttrW(&e, "uFile", tip.m_file);
        SetIntIfNot(e, "uLayerIndex", tip.m_layerIndex, 0);
    }
    if (tip.IsKindPath()) {
        XmlSetAttrText(e, "uPath", tip.m_path.GetText());
        XmlSetAttrText(e, "uPathRule", GetEnumWord(kPathRuleWords, 2, tip.m_path.GetRule()));
    }
    // A circle looks the same at every angle, so its rotation settings are neither written nor
    // read.
    if (!tip.IsKindCircle()) {
        XmlSetAttrText(e, "uRotType", GetEnumWord(kRotationWords, 3, tip.m_rotType));
        XmlSetAttrReal(e, "uRotDeg", tip.m_rotDeg);
        XmlSetAttrReal(e, "uRotRandomPer", tip.m_rotRandomPer);
    }
    // 100 percent is the omitted value. ReadTip leaves the field alone when the attribute is
    // missing, so it counts on a tip that already holds 100.
    SetIntIfNot(e, "uMul", tip.m_mul, 100);
    SetIntIfNot(e, "uTransformX", tip.m_transformX, 100);
    SetIntIfNot(e, "uTransformY", tip.m_transformY, 100);
    XmlSetAttrInt(e, "uWeight", tip.m_weight);
    XmlSetAttrBool(e, "uStrokeColor", tip.GetUseStrokeColor());
    XmlSetAttrText(e, "uColor", GetEnumWord(kColorSourceWords, 5, tip.m_colorSource));
    if (tip.IsColorSpec())
        XmlSetAttrText(e, "uColorSpec", ColorToStr(tip.m_colorSpec));
    SetIntIfNot(e, "uColorJitterHue", tip.m_jitter.m_hue, 0);
    SetIntIfNot(e, "uColorJitterSat", tip.m_jitter.m_sat, 0);
    SetIntIfNot(e, "uColorJitterLight", tip.m_jitter.m_light, 0);
    SetIntIfNot(e, "uColorJitterAlpha", tip.m_jitter.m_alpha, 0);
    XmlSetAttrBool(e, "uSoftEdge", tip.m_softEdge != 0);
    XmlSetAttrReal(e, "uSoftEdgeHardness", tip.m_softEdgeHardness);
    // This has to be the last step: the parent receives a copy, and attributes set on the local
    // element afterwards would not reach it.
    parent.InsertEndChild(e);
}

void ReadTipRotation(TBrushTip& tip, const TiXmlElement& e)
{
    tip.m_rotType = kRotNone;
    // uRotAlong is an alternative form that WriteTip does not produce. uRotType is read after it
    // and so has the last word: uRotAlong "true" with uRotType "none" ends as no rotation.
    if (Attr(e, "uRotAlong") == "true")
        tip.m_rotType = kRotAlong;
    SetEnumFromWord(kRotationWords, 3, Attr(e, "uRotType"), tip.m_rotType);
    tip.m_rotDeg = ReadReal(e, "uRotDeg", 0.0);
    tip.m_rotRandomPer = ReadReal(e, "uRotRandomPer", 0.0);
}

void ReadTip(TBrushTip& tip, const TiXmlElement& e)
{
    // The kind comes first because the tests below choose the attributes to read by it.
    tip.SetKindFromName(Attr(e, "uType"));
    if (tip.IsKindBmp()) {
        tip.m_file = XmlGetAttrW(&e, "uFile");
        ReadIntIfSet(e, "uLayerIndex", tip.m_layerIndex, 0, INT32_MAX);
    }
    if (tip.IsKindPath()) {
        tip.m_path.SetText(Attr(e, "uPath"));
        // The path offers its rule through a getter and a setter, so the lookup works on a local
        // that starts from the current rule.
        int32_t rule = tip.m_path.GetRule();
        SetEnumFromWord(kPathRuleWords, 2, Attr(e, "uPathRule"), rule);
        tip.m_path.SetRule(rule);
    }
    if (!tip.IsKindCircle())
        ReadTipRotation(tip, e);
    ReadIntIfSet(e, "uMul", tip.m_mul, 0, 1000);
    ReadIntIfSet(e, "uTransformX", tip.m_transformX, 0, 1000);
    ReadIntIfSet(e, "uTransformY", tip.m_transformY, 0, 1000);
    ReadIntIfSet(e, "uWeight", tip.m_weight, 0, INT32_MAX);
    const std::string strokeColor = Attr(e, "uStrokeColor");
    // A missing attribute keeps the tip's own setting instead of forcing it to false.
    if (!strokeColor.empty())
        tip.SetUseStrokeColor(StrToBool(strokeColor, false));
    // The source must be known before IsColorSpec decides whether a fixed colour is read.
    SetEnumFromWord(kColorSourceWords, 5, Attr(e, "uColor"), tip.m_colorSource);
    if (tip.IsColorSpec())
        tip.m_colorSpec = StrToColor(Attr(e, "uColorSpec"));
    ReadIntIfSet(e, "uColorJitterHue", tip.m_jitter.m_hue, 0, 100);
    ReadIntIfSet(e, "uColorJitterSat", tip.m_jitter.m_sat, 0, 100);
    ReadIntIfSet(e, "uColorJitterLight", tip.m_jitter.m_light, 0, 100);
    ReadIntIfSet(e, "uColorJitterAlpha", tip.m_jitter.m_alpha, 0, 100);
    // Unlike the integers above, these two fall back to false and 1.0 when missing, whatever the
    // tip held before.
    tip.m_softEdge = ReadBool(e, "uSoftEdge", false) ? 1 : 0;
    tip.m_softEdgeHardness = ReadReal(e, "uSoftEdgeHardness", 1.0);
}

void ReadTips(TUnifiedTip& block, const TiXmlElement& e)
{
    const TiXmlElement* tips = XmlGetChild(&e, "uTips", 0);
    if (!tips)
        return;
    int i = 0;
    // Existing tips are filled first and further ones appended: three elements read into a reset
    // block fill tip 0 and add two. Surplus tips are not removed, so a block that held five still
    // has five. Elements past kMaxBlockTips are ignored.
    for (const TiXmlElement* tip = XmlGetChild(tips, "uTip", 0); tip && i < kMaxBlockTips;
         tip = tip->NextSiblingElement("uTip"))
        ReadTip(block.GetTipAt(i++), *tip);
}

// ---- block parts ----

void WriteColorSettings(const TUnifiedTip& block, TiXmlElement& e)
{
    // The fore colour is implied by a missing attribute. A fixed colour or gradient is written
    // just when it is the active source, so an inactive one is lost on saving.
    if (block.m_strokeColor != kColorFore)
        XmlSetAttrText(e, "uStrokeColor", GetEnumWord(kColorSourceWords, 5, block.m_strokeColor));
    if (block.IsStrokeColorSpec())
        XmlSetAttrText(e, "uStrokeColorSpec", ColorToStr(block.m_strokeColorSpec));
    if (block.IsStrokeColorGrad()) {
        TiXmlElement grad("uGrad");
        WriteGradientXml(block.m_gradient, &grad);
        e.InsertEndChild(grad);
        WriteControl(e, "uGradControl", block.m_gradControl);
    }
}

void ReadColorSettings(TUnifiedTip& block, const TiXmlElement& e)
{
    // Both tests below depend on the source read here.
    SetEnumFromWord(kColorSourceWords, 5, Attr(e, "uStrokeColor"), block.m_strokeColor);
    if (block.IsStrokeColorSpec())
        block.m_strokeColorSpec = StrToColor(Attr(e, "uStrokeColorSpec"));
    if (block.IsStrokeColorGrad()) {
        if (const TiXmlElement* grad = XmlGetChild(&e, "uGrad", 0))
            ReadGradientXml(block.m_gradient, grad);
        ReadControl(e, "uGradControl", block.m_gradControl);
    }
}

void WriteMixSettings(const TUnifiedTip& block, TiXmlElement& e)
{
    if (block.m_strokeMix != kMixNone)
        XmlSetAttrText(e, "uStrokeMix", GetEnumWord(kMixWords, 4, block.m_strokeMix));
    // The watercolour values matter to this mode alone, so the other modes neither store nor read
    // them.
    if (!block.IsMixWc())
        return;
    XmlSetAttrInt(e, "uWcAround", block.m_wcAround);
    XmlSetAttrInt(e, "uWcBrush", block.m_wcBrush);
    XmlSetAttrInt(e, "uWcMix", block.m_wcMix);
    XmlSetAttrInt(e, "uWcWater", block.m_wcWater);
    XmlSetAttrInt(e, "uWcExt", block.m_wcExt);
    WriteControl(e, "uWcMixControl", block.m_wcMixControl);
    WriteControl(e, "uWcWaterControl", block.m_wcWaterControl);
    WriteControl(e, "uWcExtControl", block.m_wcExtControl);
}

void ReadMixSettings(TUnifiedTip& block, const TiXmlElement& e)
{
    SetEnumFromWord(kMixWords, 4, Attr(e, "uStrokeMix"), block.m_strokeMix);
    // For the other modes the block keeps its present watercolour values, which after Reset are
    // the same numbers as the defaults below.
    if (!block.IsMixWc())
        return;
    block.m_wcAround = ReadInt(e, "uWcAround", 70, 0, 100);
    block.m_wcBrush = ReadInt(e, "uWcBrush", 30, 0, 100);
    block.m_wcMix = ReadInt(e, "uWcMix", 70, 0, 100);
    block.m_wcWater = ReadInt(e, "uWcWater", 70, 0, 100);
    block.m_wcExt = ReadInt(e, "uWcExt", 0, 0, 100);
    ClearAndReadControl(e, "uWcMixControl", block.m_wcMixControl);
    ClearAndReadControl(e, "uWcWaterControl", block.m_wcWaterControl);
    ClearAndReadControl(e, "uWcExtControl", block.m_wcExtControl);
}

void WriteScatterSettings(const TUnifiedTip& block, TiXmlElement& e)
{
    // IsScatterOn also demands normal drawing, so a roller block with the scatter flag set writes
    // nothing and reads back with the flag off.
    if (!block.IsScatterOn())
        return;
    XmlSetAttrBool(e, "uScatterEnabled", true);
    XmlSetAttrReal(e, "uScatterTimes", block.m_scatterTimes);
    XmlSetAttrReal(e, "uScatterSizePer", block.m_scatterSizePer);
    XmlSetAttrReal(e, "uScatterRandomPer", block.m_scatterRandomPer);
    XmlSetAttrReal(e, "uScatterSpread", block.m_scatterSpread);
    XmlSetAttrBool(e, "uScatterPoint", block.m_scatterPoint != 0);
    XmlSetAttrReal(e, "uScatterPointDensityPer", block.m_scatterPointDensityPer);
}

void ReadScatterSettings(TUnifiedTip& block, const TiXmlElement& e)
{
    block.m_scatterEnabled = ReadBool(e, "uScatterEnabled", false) ? 1 : 0;
    // This relies on the draw mode, so uDraw must be read earlier, as ReadBlock does. For a roller
    // the flag is stored but the amounts stay untouched.
    if (!block.IsScatterOn())
        return;
    block.m_scatterTimes = ReadReal(e, "uScatterTimes", 10.0, 0.0, 1000.0);
    block.m_scatterSizePer = ReadReal(e, "uScatterSizePer", 50.0, 0.0, 1000.0);
    block.m_scatterRandomPer = ReadReal(e, "uScatterRandomPer", 50.0, 0.0, 100.0);
    block.m_scatterSpread = ReadReal(e, "uScatterSpread", 1.0, 0.0, 100.0);
    block.m_scatterPoint = ReadBool(e, "uScatterPoint", false) ? 1 : 0;
    block.m_scatterPointDensityPer = ReadReal(e, "uScatterPointDensityPer", 150.0, 0.0, 1000.0);
}

void WriteColorVariation(const TUnifiedTip& block, TiXmlElement& e)
{
    const TColorOffset& ofs = block.m_colorOffset;
    // HCL is the omitted model. ReadColorModel leaves the model alone when the attribute is
    // missing, so the block read into has to start with HCL.
    if (ofs.m_model != kColorModelHcl)
        XmlSetAttrText(e, "uColorOfsCS", ColorSpaceToName(ofs.m_model));
    SetIntIfNot(e, "uColorOfsHue", ofs.m_hue, 0);
    SetIntIfNot(e, "uColorOfsSat", ofs.m_sat, 0);
    SetIntIfNot(e, "uColorOfsLight", ofs.m_light, 0);
    const TColorJitter& jitter = block.m_colorJitter;
    if (jitter.m_model != kColorModelHcl)
        XmlSetAttrText(e, "uColorJitterCS", ColorSpaceToName(jitter.m_model));
    SetIntIfNot(e, "uColorJitterHue", jitter.m_hue, 0);
    SetIntIfNot(e, "uColorJitterSat", jitter.m_sat, 0);
    SetIntIfNot(e, "uColorJitterLight", jitter.m_light, 0);
    SetIntIfNot(e, "uColorJitterAlpha", jitter.m_alpha, 0);
}

void ReadColorModel(const TiXmlElement& e, const char* key, int32_t& model)
{
    const std::string name = Attr(e, key);
    // Missing text keeps the model, whereas a name other than "HSL" sets HCL.
    if (!name.empty())
        model = ColorNameToSpace(name);
}

void ReadColorVariation(TUnifiedTip& block, const TiXmlElement& e)
{
    TColorOffset& ofs = block.m_colorOffset;
    ReadColorModel(e, "uColorOfsCS", ofs.m_model);
    // Offsets are signed and jitter amounts are not, hence the different ranges. A hue offset of
    // 400 is clamped to 360, not wrapped to 40.
    ReadIntIfSet(e, "uColorOfsHue", ofs.m_hue, -360, 360);
    ReadIntIfSet(e, "uColorOfsSat", ofs.m_sat, -100, 100);
    ReadIntIfSet(e, "uColorOfsLight", ofs.m_light, -100, 100);
    TColorJitter& jitter = block.m_colorJitter;
    ReadColorModel(e, "uColorJitterCS", jitter.m_model);
    ReadIntIfSet(e, "uColorJitterHue", jitter.m_hue, 0, 100);
    ReadIntIfSet(e, "uColorJitterSat", jitter.m_sat, 0, 100);
    ReadIntIfSet(e, "uColorJitterLight", jitter.m_light, 0, 100);
    ReadIntIfSet(e, "uColorJitterAlpha", jitter.m_alpha, 0, 100);
}

void WriteTexture(const TUnifiedTip& block, TiXmlElement& e)
{
    // A disabled texture loses all its settings on saving, the file name included. Writing the
    // name would switch the texture on again in ReadTexture.
    if (!block.IsTextureEnabled())
        return;
    XmlSetAttrBool(e, "uTextureEnabled", true);
    XmlSetAttrInt(e, "uTextureTarget", block.m_textureTarget);
    XmlSetAttrW(&e, "uTextureFile", block.m_textureFile);
    XmlSetAttrInt(e, "uTextureOp", block.m_textureOp);
    XmlSetAttrReal(e, "uTextureEffect", block.m_textureEffect);
    WriteControl(e, "uTextureEffectControl", block.m_textureEffectControl);
    if (block.m_textureSizeMul != 1.0)
        XmlSetAttrReal(e, "uTextureSizeMul", block.m_textureSizeMul);
    SetIntIfNot(e, "uTextureBrightness", block.m_textureBrightness, 0);
    SetIntIfNot(e, "uTextureContrast", block.m_textureContrast, 0);
    if (block.m_textureInvert)
        XmlSetAttrBool(e, "uTextureInvert", true);
    if (block.m_textureRandomOfs)
        XmlSetAttrBool(e, "uTextureRandomOfs", true);
}

void ReadTexture(TUnifiedTip& block, const TiXmlElement& e)
{
    const bool enabled = ReadBool(e, "uTextureEnabled", false);
    block.m_textureFile = XmlGetAttrW(&e, "uTextureFile");
    // A file name is enough to enable the texture, even next to uTextureEnabled "false".
    block.SetTextureEnabled(enabled || !block.m_textureFile.empty());
    // The file name is already replaced at this point, but the remaining settings of a disabled
    // texture keep their old values.
    if (!block.IsTextureEnabled())
        return;
    // The target and the operation are not limited to their enum values. The code that uses them
    // has to cope with other numbers, as GetDabTexture and GetAreaTexture do.
    block.m_textureTarget = ReadInt(e, "uTextureTarget", kTextureDab, INT32_MIN, INT32_MAX);
    block.m_textureOp = ReadInt(e, "uTextureOp", kTextureSub, INT32_MIN, INT32_MAX);
    block.m_textureEffect = ReadReal(e, "uTextureEffect", 0.5, 0.0, 1.0);
    // Done here because ReadControl does nothing when the child is missing, which would leave the
    // previous curves active.
    block.m_textureEffectControl.ClearDescending();
    ReadControl(e, "uTextureEffectControl", block.m_textureEffectControl);
    block.m_textureSizeMul = ReadReal(e, "uTextureSizeMul", 1.0, 0.01, 10.0);
    // The settings are stored without touching the images; the working texture follows when
    // SetTextureImages or RebuildTexture is next called.
    block.m_textureBrightness = ReadTruncated(e, "uTextureBrightness", -100, 100);
    block.m_textureContrast = ReadTruncated(e, "uTextureContrast", -100, 100);
    block.m_textureInvert = ReadBool(e, "uTextureInvert", false) ? 1 : 0;
    block.m_textureRandomOfs = ReadBool(e, "uTextureRandomOfs", false) ? 1 : 0;
}

void WriteTipSettings(const TUnifiedTip& block, TiXmlElement& e)
{
    XmlSetAttrText(e, "uTipIndex", block.GetTipIndexName());
    XmlSetAttrText(e, "uTipOrder", block.GetTipOrderName());
    // Zero means no limit and is implied by a missing attribute, which the reader leaves at the
    // block's present count.
    if (block.m_tipDrawCount > 0)
        XmlSetAttrInt(e, "uTipDrawCount", block.m_tipDrawCount);
    WriteControl(e, "uTipIndexControl", block.m_tipIndexControl);
    // Written even when the block has no tips. The order of the elements is the tip index, on
    // which the selection modes depend.
    TiXmlElement tips("uTips");
    for (const TBrushTip& tip : block.m_tips)
        WriteTip(tip, tips);
    e.InsertEndChild(tips);
}

void ReadTipSettings(TUnifiedTip& block, const TiXmlElement& e)
{
    block.SetTipIndexFromName(Attr(e, "uTipIndex"));
    block.SetTipOrderFromName(Attr(e, "uTipOrder"));
    ReadIntIfSet(e, "uTipDrawCount", block.m_tipDrawCount, 0, INT32_MAX);
    ClearAndReadControl(e, "uTipIndexControl", block.m_tipIndexControl);
    ReadTips(block, e);
}

void ReadBlock(TUnifiedTip& block, const TiXmlElement& e)
{
    // A missing uEnabled switches the block off, so the writer stores this attribute for both
    // states.
    block.SetEnabled(ReadBool(e, "uEnabled", false));
    block.SetMergeFromName(Attr(e, "uMerge"));
    block.SetDrawFromName(Attr(e, "uDraw"));
    // SetInterval does the clamping to 0.01..10, so no limits are passed here.
    block.SetInterval(ReadReal(e, "uInterval", 0.1));
    block.m_sizeMul = ReadReal(e, "uSizeMul", 1.0, 0.0, 10.0);
    ClearAndReadControl(e, "uSizeControl", block.m_sizeControl);
    block.m_opacity = ReadReal(e, "uOpacity", 1.0, 0.0, 1.0);
    block.m_opacityByInterval = ReadBool(e, "uOpacityByInterval", false) ? 1 : 0;
    ClearAndReadControl(e, "uOpacityControl", block.m_opacityControl);
    SetEnumFromWord(kAAWords, 3, Attr(e, "uAA"), block.m_aa);
    block.m_aaSoftness = ReadInt(e, "uAASoftness", 0, 0, 100);
    block.m_prioritizeAA = ReadBool(e, "uPrioritizeAA", false) ? 1 : 0;
    ReadColorSettings(block, e);
    ReadMixSettings(block, e);
    // Must stay after SetDrawFromName, since scatter counts as on for normal drawing alone.
    ReadScatterSettings(block, e);
    ReadColorVariation(block, e);
    block.m_ofsXPer = ReadReal(e, "uOfsXPer", 0.0, -1000.0, 1000.0);
    block.m_ofsYPer = ReadReal(e, "uOfsYPer", 0.0, -1000.0, 1000.0);
    ClearAndReadControl(e, "uOfsControl", block.m_ofsControl);
    ReadTexture(block, e);
    ReadTipSettings(block, e);
}

} // namespace

std::string ColorSpaceToName(int32_t model)
{
    // A model other than HSL is named "HCL", which mirrors the fallback in ColorNameToSpace.
    return model == kColorModelHsl ? "HSL" : "HCL";
}

int32_t ColorNameToSpace(const std::string& name)
{
    return name == "HSL" ? kColorModelHsl : kColorModelHcl;
}

void WriteUnifiedHeaderXml(const TUnifiedBrush& unified, TiXmlElement* element)
{
    if (!element)
        return;
    TiXmlElement& e = *element;
    XmlSetAttrText(e, "uDest", unified.GetDestName());
    if (unified.IsOrderBelow())
        XmlSetAttrText(e, "uOrder", unified.GetOrderName());
    if (unified.GetEraser())
        XmlSetAttrBool(e, "uEraser", true);
    // Erase-through is stored for an eraser only, and a missing attribute reads back as false.
    if (unified.GetEraser() && unified.GetEraseThrough())
        XmlSetAttrBool(e, "uEraseThrough", true);
    // The words start at type 1, hence the subtraction: type 1 is index 0, "folder", and type 2 is
    // index 1, "selected". Type 0 would give index -1 and is excluded by the test.
    if (unified.GetEraseThrough() && unified.GetEraseThroughType() != kEraseThroughNone)
        XmlSetAttrText(e, "uEraseThroughType", GetEnumWord(kEraseThroughWords, 2, unified.GetEraseThroughType() - 1));
    XmlSetAttrBool(e, "uTriLinear", unified.GetTriLinear());
}

void ReadUnifiedHeaderXml(TUnifiedBrush& unified, const TiXmlElement* element)
{
    if (!element)
        return;
    const TiXmlElement& e = *element;
    unified.SetDestFromName(Attr(e, "uDest"));
    unified.SetOrderFromName(Attr(e, "uOrder"));
    unified.SetEraser(ReadBool(e, "uEraser", false));
    unified.SetEraseThrough(ReadBool(e, "uEraseThrough", false));
    int32_t index = 0;
    // Adding 1 undoes the shift made when writing. When erase-through is off or the word is not
    // recognised, the brush keeps its current type.
    if (unified.GetEraseThrough() && SetEnumFromWord(kEraseThroughWords, 2, Attr(e, "uEraseThroughType"), index))
        unified.SetEraseThroughType(index + 1);
    unified.SetTriLinear(ReadBool(e, "uTriLinear", false));
}

void WriteUnifiedBlockXml(const TUnifiedTip& block, TiXmlElement* element)
{
    // A null element makes this a no-op, and ReadUnifiedBlockXml answers the same case with true.
    if (!element)
        return;
    TiXmlElement& e = *element;
    XmlSetAttrBool(e, "uEnabled", block.IsEnabled());
    XmlSetAttrText(e, "uMerge", block.GetMergeName());
    XmlSetAttrText(e, "uDraw", block.GetDrawName());
    XmlSetAttrReal(e, "uInterval", block.GetInterval());
    XmlSetAttrReal(e, "uSizeMul", block.m_sizeMul);
    WriteControl(e, "uSizeControl", block.m_sizeControl);
    XmlSetAttrReal(e, "uOpacity", block.m_opacity);
    XmlSetAttrBool(e, "uOpacityByInterval", block.m_opacityByInterval != 0);
    WriteControl(e, "uOpacityControl", block.m_opacityControl);
    // From here on optional values appear when they differ from what ReadBlock assumes for a
    // missing attribute, so a changed default has to be changed in both places.
    if (block.m_aa != kAAGlobal)
        XmlSetAttrText(e, "uAA", GetEnumWord(kAAWords, 3, block.m_aa));
    if (block.m_aaSoftness > 0)
        XmlSetAttrInt(e, "uAASoftness", block.m_aaSoftness);
    if (block.m_prioritizeAA)
        XmlSetAttrBool(e, "uPrioritizeAA", true);
    WriteColorSettings(block, e);
    WriteMixSettings(block, e);
    WriteScatterSettings(block, e);
    WriteColorVariation(block, e);
    if (block.m_ofsXPer != 0.0)
        XmlSetAttrReal(e, "uOfsXPer", block.m_ofsXPer);
    if (block.m_ofsYPer != 0.0)
        XmlSetAttrReal(e, "uOfsYPer", block.m_ofsYPer);
    WriteControl(e, "uOfsControl", block.m_ofsControl);
    WriteTexture(block, e);
    // Tips go last as child elements; the reader finds them by name, so their place among the
    // other children does not matter.
    WriteTipSettings(block, e);
}

bool ReadUnifiedBlockXml(TUnifiedTip& block, const TiXmlElement* element)
{
    // No element counts as success and leaves the block unchanged.
    if (!element)
        return true;
    try {
        ReadBlock(block, *element);
    } catch (const boost::bad_lexical_cast&) {
        // The block is not rolled back. With a malformed uOpacity, for instance, the new interval
        // and size are already stored while the opacity and everything after it are still the old
        // ones. A caller that needs all or nothing should read into a copy.
        return false;
    }
    return true;
}

bool WriteInputCurvesXml(const TInputControl& control, TiXmlElement* element)
{
    bool added = false;
    // The element test sits in the loop condition, so a null element adds nothing and returns
    // false.
    for (int i = 0; i < kInputCount && element; ++i) {
        if (!control.m_enabled[i])
            continue;
        TiXmlElement input("uInput");
        XmlSetAttrText(input, "uType", InputIndexToName(i));
        // An enabled input without uPoints stands for the identity curve, which keeps the common
        // case short.
        if (!control.m_curve[i].IsIdentity())
            XmlSetAttrText(input, "uPoints", PointsToText(control.m_curve[i].GetPoints()));
        element->InsertEndChild(input);
        added = true;
    }
    // WriteControl uses this result to decide whether the surrounding element is worth inserting.
    return added;
}

bool ReadInputCurvesXml(TInputControl& control, const TiXmlElement* element)
{
    if (!element)
        return true;
    try {
        // The control is not cleared first: inputs named in the element are added to those already
        // enabled. Callers wanting exactly the stored state must pass a cleared control.
        ReadCurves(control, *element);
    } catch (const boost::bad_lexical_cast&) {
        return false;
    }
    return true;
}

} // namespace vask
