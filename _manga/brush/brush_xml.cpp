/*
 * Stores a CBrushInfo in one XML element and rebuilds it from there. A unified brush puts its
 * blocks into child elements, while the other types use attributes backed by block 0 and the
 * numbered parameters. Several values are left out when they equal a default, so reading begins
 * with a reset brush and fills in what is present. The type is set before the rest, because it
 * decides which keys are read and loads defaults that the stored values then replace. A number
 * that can't be converted may throw; ReadBrushXml catches that and reports failure.
 */
#include "_manga/brush/brush_xml.h"

#include <algorithm>
#include <boost/lexical_cast.hpp>
#include <tinyxml.h>

#include "_manga/brush/brush_info.h"
#include "_manga/brush/unified_xml.h"
#include "_manga/core/file_path.h"
#include "_manga/core/lexical.h"
#include "_manga/core/xml_access.h"
#include "_manga/pixel/blend.h"
#include "_manga/brush/brush_script_host.h"

namespace vask {

namespace {

// Ids 4, 16 and 20 have no name.
const char* const kBrushTypeNames[] = {
    "pen",    "air",      "wc",      "erase",     nullptr,      "edge",    "edge2",
    "blur",   "finger",   "mix",     "program",   "bitmap",     "bitmapwc", "scatter",
    "scatterwc", "scattermix", nullptr, "pattern", "roller", "unified", nullptr,
};
// Counts the null entries too, giving 21 for ids 0 to 20, so both name lookups must test an entry
// before using it.
constexpr int32_t kBrushTypeNameCount = static_cast<int32_t>(sizeof(kBrushTypeNames) / sizeof(kBrushTypeNames[0]));

// Indexed by the texture operation; the order must match its enum, and the 3 passed to the lookups
// must match the length.
const char* const kTexOpNames[] = {"mul", "sub", "mul2"};

constexpr double kMinPressureExponent = 0.01;
constexpr double kMaxPressureExponent = 4.0;

std::string OptionKey(int index)
{
    return "option" + IntToStr(index);
}

// ---- attribute reading: the casts throw boost::bad_lexical_cast ----

std::string BrushAttr(const TiXmlElement& e, const char* key)
{
    return XmlGetAttr(&e, key);
}

double BrushReal(const TiXmlElement& e, const char* key, double def)
{
    return StrToDoubleDef(BrushAttr(e, key), def);
}

// A present, non-empty value clamped into lo..hi; else the value stays.
void ReadBrushRealIfSet(const TiXmlElement& e, const char* key, double& value, double lo, double hi)
{
    const std::string text = BrushAttr(e, key);
    if (!text.empty())
        value = std::clamp(StrToDoubleDef(text, value), lo, hi);
}

// ---- classic keys: the block-0 members of every type but the unified one ----

uint32_t WithRgbBytes(uint32_t color, int r, int g, int b)
{
    // Replaces red, green and blue and keeps the top byte. Each component is cut to its low eight
    // bits, not clamped, so 300 becomes 44. For example, 0xFF80C4F7 with 255, 0 and 16 gives
    // 0xFFFF0010.
    return (color & 0xFF000000u) | (static_cast<uint32_t>(r & 0xFF) << 16) | (static_cast<uint32_t>(g & 0xFF) << 8) |
           static_cast<uint32_t>(b & 0xFF);
}

void WriteColorSourceKeys(TiXmlElement& e, const TUnifiedTip& block)
{
    const char* name = block.m_strokeColor == kColorBg ? "bg"
                       : block.m_strokeColor == kColorTrans ? "trans"
                       : block.m_strokeColor == kColorSpec ? "spec"
                                                            : nullptr;
    // A foreground colour writes no key at all, and the reader leaves the block's source unchanged
    // when the key is missing.
    if (!name)
        return;
    XmlSetAttrText(e, "drawColor", name);
    if (!block.IsStrokeColorSpec())
        return;
    // The colour is split into decimal bytes: 0xFF80C4F7 is stored as 128, 196 and 247. The top
    // byte isn't stored, which is why the reader takes it from the colour the block already has.
    const uint32_t spec = block.m_strokeColorSpec;
    XmlSetAttrInt(e, "drawColorFixedR", static_cast<int32_t>((spec >> 16) & 0xFF));
    XmlSetAttrInt(e, "drawColorFixedG", static_cast<int32_t>((spec >> 8) & 0xFF));
    XmlSetAttrInt(e, "drawColorFixedB", static_cast<int32_t>(spec & 0xFF));
}

void ReadColorSourceKeys(const TiXmlElement& e, TUnifiedTip& block)
{
    const std::string name = BrushAttr(e, "drawColor");
    const struct {
        const char* name;
        int32_t source;
    } sources[] = {{"fore", kColorFore}, {"bg", kColorBg}, {"trans", kColorTrans}, {"spec", kColorSpec},
                   {"grad", kColorGrad}};
    // A name that isn't in the table, including an empty one, leaves the source as it was.
    for (const auto& s : sources) {
        if (name == s.name)
            block.m_strokeColor = s.source;
    }
    if (name != "spec")
        return;
    const int r = StrToInt(BrushAttr(e, "drawColorFixedR"));
    const int g = StrToInt(BrushAttr(e, "drawColorFixedG"));
    const int b = StrToInt(BrushAttr(e, "drawColorFixedB"));
    block.m_strokeColorSpec = WithRgbBytes(block.m_strokeColorSpec, r, g, b);
}

void WriteTextureKeys(TiXmlElement& e, const TUnifiedTip& block)
{
    // Without a file the other texture settings aren't stored either; the reader likewise stops at
    // a missing file and keeps what the block has.
    if (block.m_textureFile.empty())
        return;
    XmlSetAttrW(&e, "texFile", block.m_textureFile);
    XmlSetAttrText(e, "texOp", TexOpToName(block.m_textureOp));
    XmlSetAttrReal(e, "texEffect", block.m_textureEffect);
    if (block.m_textureRandomOfs)
        XmlSetAttrBool(e, "texRandom", true);
}

void ReadTextureKeys(const TiXmlElement& e, TUnifiedTip& block)
{
    const WString file = XmlGetAttrW(&e, "texFile");
    if (file.empty())
        return;
    block.m_textureFile = file;
    // An unknown or missing name becomes kTextureSub, the fallback of TexNameToOp.
    block.m_textureOp = TexNameToOp(BrushAttr(e, "texOp"));
    block.m_textureEffect = std::clamp(BrushReal(e, "texEffect", 0.5), 0.0, 1.0);
    block.m_textureRandomOfs = StrToBool(BrushAttr(e, "texRandom"), false) ? 1 : 0;
}

// Stores the settings of a classic brush, all taken from block 0 and the parameter list.
// ReadClassicKeys must accept the same keys under the same type conditions.
void WriteClassicKeys(TiXmlElement& e, const CBrushInfo& brush)
{
    const TUnifiedTip& block = brush.m_unified.m_blocks[0];
    XmlSetAttrBool(e, "pressWidth", block.m_sizeControl.m_enabled[kInputPressure]);
    XmlSetAttrBool(e, "pressTrans", block.m_opacityControl.m_enabled[kInputPressure]);
    // The key "file" means the script for a program brush and the tip image for an image brush, so
    // a reader has to know the type first.
    if (brush.IsProgram())
        XmlSetAttrW(&e, "file", brush.m_params.m_scriptFile);
    else if (brush.UsesTipImage())
        XmlSetAttrW(&e, "file", block.m_tips.empty() ? WString() : block.m_tips[0].m_file);
    if (brush.HasTextureOption())
        WriteTextureKeys(e, block);
    if (brush.HasSoftEdgeOption())
        XmlSetAttrBool(e, "softEdge", !block.m_tips.empty() && block.m_tips[0].m_softEdge != 0);
    WriteColorSourceKeys(e, block);
    // Any other antialiasing value is left out, and the reader then keeps the value already in the
    // block.
    if (block.m_aa == kAAOn || block.m_aa == kAAOff)
        XmlSetAttrText(e, "aa", block.m_aa == kAAOn ? "on" : "off");
    // The count bounds an index into a fixed array, so it is clamped first.
    const int count = std::clamp(brush.m_params.m_count, 0, kMaxBrushParams);
    for (int i = 0; i < count; ++i)
        XmlSetAttrInt(e, OptionKey(i).c_str(), brush.m_params.m_value[i]);
}

void ReadClassicKeys(const TiXmlElement& e, CBrushInfo& brush)
{
    TUnifiedTip& block = brush.m_unified.m_blocks[0];
    if (brush.IsProgram()) {
        brush.m_params.m_scriptFile = GetFileName(XmlGetAttrW(&e, "file"));
        // Runs before the option loop at the end, so values stored in the XML are written after
        // anything taken from the script.
        ReadBrushScriptParams(brush, false, false);
    } else if (brush.UsesTipImage()) {
        block.GetTipAt(0).m_file = XmlGetAttrW(&e, "file");
    }
    if (brush.HasTextureOption())
        ReadTextureKeys(e, block);
    ReadColorSourceKeys(e, block);
    const std::string aa = BrushAttr(e, "aa");
    if (aa == "on" || aa == "off")
        block.m_aa = aa == "on" ? kAAOn : kAAOff;
    // A missing key means off. This also clears the pressure opacity that SetType switches on for
    // the scatter types, so a stored brush has to carry pressTrans to keep it.
    block.m_sizeControl.m_enabled[kInputPressure] = StrToBool(BrushAttr(e, "pressWidth"), false);
    block.m_opacityControl.m_enabled[kInputPressure] = StrToBool(BrushAttr(e, "pressTrans"), false);
    if (brush.HasSoftEdgeOption()) {
        // When the key is missing, watercolor counts as soft and the other types as hard.
        const bool soft = StrToBool(BrushAttr(e, "softEdge"), brush.GetType() == kBrushWatercolor);
        block.GetTipAt(0).m_softEdge = soft ? 1 : 0;
    }
    // Tries every slot, not just the m_count slots of the current layout, so that further options
    // of an old brush are in place before UpgradeOldLayout runs. Values are taken as they are;
    // ReadBrushXml clamps them at the end.
    for (int i = 0; i < kMaxBrushParams; ++i) {
        const std::string text = BrushAttr(e, OptionKey(i).c_str());
        if (!text.empty())
            brush.m_params.m_value[i] = StrToInt(text);
    }
}

// ---- brush-level values ----

void ReadSizes(const TiXmlElement& e, CBrushInfo& brush)
{
    brush.m_R = std::clamp(BrushReal(e, "R", 0.0), kMinBrushSize, kMaxBrushSize);
    // The writer leaves out curR when it equals R, so R is copied first and curR replaces it only
    // if present.
    brush.m_curR = brush.m_R;
    ReadBrushRealIfSet(e, "curR", brush.m_curR, kMinBrushSize, kMaxBrushSize);
    ReadBrushRealIfSet(e, "minR", brush.m_minR, 0.0, 1.0);
    ReadBrushRealIfSet(e, "alpha", brush.m_alpha, 0.0, 1.0);
}

void ReadResponse(const TiXmlElement& e, CBrushInfo& brush)
{
    const std::string control = BrushAttr(e, "control");
    if (!control.empty()) {
        const double exponent = StrToDoubleDef(control, 1.0);
        // An exponent outside 0.01 to 4.0 is dropped, not clamped: 5.0 becomes 1.0, which is also
        // the value the writer leaves out.
        const bool inRange = exponent >= kMinPressureExponent && exponent <= kMaxPressureExponent;
        brush.m_control = inRange ? exponent : 1.0;
    }
    const std::string correction = BrushAttr(e, "correction");
    // Anything below -1 becomes -1, the value for which the writer stores no key.
    if (!correction.empty())
        brush.m_correction = std::max(StrToIntDef(correction, -1), -1);
}

// Called only while m_pp is set, so both switches are written as true. ReadShaping looks at "pp"
// and ignores "iriNuki".
void WriteShaping(TiXmlElement& e, const TPressureShaping& pp)
{
    XmlSetAttrBool(e, "iriNuki", true);
    XmlSetAttrBool(e, "pp", true);
    XmlSetAttrReal(e, "ppStylusMul", pp.m_stylusMul);
    XmlSetAttrReal(e, "ppFingerMul", pp.m_fingerMul);
    XmlSetAttrReal(e, "ppFadeInLen", pp.m_fadeInLen);
    XmlSetAttrReal(e, "ppFadeOutLen", pp.m_fadeOutLen);
    XmlSetAttrText(e, "ppFadeFunc", FadeFuncToString(pp.m_fadeFunc));
    XmlSetAttrReal(e, "ppInkPoolInLen", pp.m_inkPoolInLen);
    XmlSetAttrReal(e, "ppInkPoolOutLen", pp.m_inkPoolOutLen);
    XmlSetAttrReal(e, "ppInkPoolInAdd", pp.m_inkPoolInAdd);
    XmlSetAttrReal(e, "ppInkPoolOutAdd", pp.m_inkPoolOutAdd);
    XmlSetAttrText(e, "ppInkFunc", InkFuncToString(pp.m_inkFunc));
}

void ReadShaping(const TiXmlElement& e, TPressureShaping& pp)
{
    pp.m_pp = StrToBool(BrushAttr(e, "pp"), false);
    // With shaping off, the remaining members keep the values they had after the reset. With it
    // on, each missing number gets the default given below.
    if (!pp.m_pp)
        return;
    pp.m_stylusMul = BrushReal(e, "ppStylusMul", 1.0);
    pp.m_fingerMul = BrushReal(e, "ppFingerMul", 1.0);
    pp.m_fadeInLen = BrushReal(e, "ppFadeInLen", 0.5);
    pp.m_fadeOutLen = BrushReal(e, "ppFadeOutLen", 0.5);
    pp.m_inkPoolInLen = BrushReal(e, "ppInkPoolInLen", 0.0);
    pp.m_inkPoolOutLen = BrushReal(e, "ppInkPoolOutLen", 0.0);
    pp.m_inkPoolInAdd = BrushReal(e, "ppInkPoolInAdd", 0.0);
    pp.m_inkPoolOutAdd = BrushReal(e, "ppInkPoolOutAdd", 0.0);
    pp.m_fadeFunc = FadeFuncFromString(BrushAttr(e, "ppFadeFunc"));
    pp.m_inkFunc = InkFuncFromString(BrushAttr(e, "ppInkFunc"));
}

// ---- the unified part ----

void WriteUnifiedPart(TiXmlElement& e, const TUnifiedBrush& unified)
{
    TiXmlElement header("uUnified");
    WriteUnifiedHeaderXml(unified, &header);
    // TinyXML inserts a copy of the element, so the local one may go out of scope, but it must be
    // completely filled before this call.
    e.InsertEndChild(header);
    for (const TUnifiedTip& block : unified.m_blocks) {
        // Switched-off blocks leave no gap in the XML. A brush with blocks 0 and 2 on writes two
        // strokes, which are read back into blocks 0 and 1.
        if (!block.IsEnabled())
            continue;
        TiXmlElement stroke("uStroke");
        WriteUnifiedBlockXml(block, &stroke);
        e.InsertEndChild(stroke);
    }
}

// The i-th "uStroke" fills block i; the switched-on blocks are written densely.
bool ReadUnifiedPart(const TiXmlElement& e, TUnifiedBrush& unified)
{
    ReadUnifiedHeaderXml(unified, XmlGetChild(&e, "uUnified", 0));
    const TiXmlElement* stroke = XmlGetChild(&e, "uStroke", 0);
    // Strokes beyond kUnifiedBlockCount are ignored. A stroke that can't be read ends the loop,
    // and the blocks before it stay filled.
    for (int i = 0; stroke && i < kUnifiedBlockCount; ++i, stroke = stroke->NextSiblingElement("uStroke")) {
        if (!ReadUnifiedBlockXml(unified.m_blocks[i], stroke))
            return false;
    }
    unified.ResetFirstMerge();
    return true;
}

// Parameter sets of layout 0, by the type name as stored.
void UpgradeOldLayout(const std::string& typeName, TBrushParams& params)
{
    // Goes by the stored word, not the type id, and a name outside these four needs no change.
    if (typeName == "bitmap")
        params.UpgradeBitmap();
    else if (typeName == "bitmapwc")
        params.UpgradeBitmapWc();
    else if (typeName == "scatter")
        params.UpgradeScatter();
    else if (typeName == "scatterwc")
        params.UpgradeScatterWc();
}

// Everything after the type, name and blend mode, in the order of the format.
bool ReadBrushBody(const TiXmlElement& e, CBrushInfo& brush, bool readGroup, int version, const std::string& typeName)
{
    if (!brush.IsUnified())
        ReadClassicKeys(e, brush);
    // A missing group gives -1, the value that WriteBrushXml leaves out.
    if (readGroup)
        brush.m_group = StrToIntDef(BrushAttr(e, "group"), -1);
    ReadSizes(e, brush);
    ReadResponse(e, brush);
    ReadShaping(e, brush.m_shaping);
    if (brush.IsUnified() && !ReadUnifiedPart(e, brush.m_unified))
        return false;
    // Works on the option values that ReadClassicKeys has loaded, so it has to come after them.
    if (version == 0)
        UpgradeOldLayout(typeName, brush.m_params);
    return true;
}

} // namespace

// An id out of range or without a name is written as "pen". Such a type is therefore lost when
// stored: id 20 is written as "pen" and read back as kBrushPen.
std::string BrushTypeToName(int32_t type)
{
    const bool named = type >= 0 && type < kBrushTypeNameCount && kBrushTypeNames[type];
    return named ? kBrushTypeNames[type] : kBrushTypeNames[kBrushPen];
}

int32_t BrushNameToType(const std::string& name)
{
    for (int32_t type = 0; type < kBrushTypeNameCount; ++type) {
        // The null test must come first, since comparing a std::string with a null pointer is
        // undefined.
        if (kBrushTypeNames[type] && name == kBrushTypeNames[type])
            return type;
    }
    return kBrushPen;
}

std::string TexOpToName(int32_t op)
{
    return GetEnumWord(kTexOpNames, 3, op);
}

int32_t TexNameToOp(const std::string& name)
{
    // SetEnumFromWord leaves op alone when the word is unknown, so the starting value is the
    // fallback.
    int32_t op = kTextureSub;
    SetEnumFromWord(kTexOpNames, 3, name, op);
    return op;
}

// The first tip of the first block has a plain name without numbers. Others carry both indices:
// block 0, tip 1 gives "_ImageFile_0_1_" and block 1, tip 2 gives "_ImageFile_1_2_".
std::string GetBrushImageChunkName(int block, int tip)
{
    if (block == 0 && tip == 0)
        return "_ImageFile_";
    return "_ImageFile_" + IntToStr(block) + "_" + IntToStr(tip) + "_";
}

// Follows the same pattern with the block alone, so block 3 gives "_TextureFile_3_".
std::string GetBrushTextureChunkName(int block)
{
    return block == 0 ? "_TextureFile_" : "_TextureFile_" + IntToStr(block) + "_";
}

void WriteBrushXml(TiXmlElement* element, const CBrushInfo& brush, bool writeGroup, bool writeName)
{
    if (!element)
        return;
    TiXmlElement& e = *element;
    XmlSetAttrText(e, "type", BrushTypeToName(brush.GetType()));
    if (writeName)
        XmlSetAttrW(&e, "name", brush.m_name);
    // From here on, a value that is skipped comes back as whatever Reset sets, so the values
    // tested in these conditions must stay equal to those defaults.
    if (brush.m_blend != BLEND_NORMAL)
        XmlSetAttrText(e, "blend", GetBlendModeName(brush.m_blend));
    if (writeGroup && brush.m_group != -1)
        XmlSetAttrInt(e, "group", brush.m_group);
    XmlSetAttrReal(e, "R", brush.m_R);
    if (brush.m_curR != brush.m_R)
        XmlSetAttrReal(e, "curR", brush.m_curR);
    if (brush.m_minR != 0.0)
        XmlSetAttrReal(e, "minR", brush.m_minR);
    XmlSetAttrReal(e, "alpha", brush.m_alpha);
    if (brush.m_control != 1.0)
        XmlSetAttrReal(e, "control", brush.m_control);
    if (brush.m_correction != -1)
        XmlSetAttrInt(e, "correction", brush.m_correction);
    if (!brush.IsUnified())
        WriteClassicKeys(e, brush);
    if (brush.m_shaping.m_pp)
        WriteShaping(e, brush.m_shaping);
    if (brush.IsUnified())
        WriteUnifiedPart(e, brush.m_unified);
}

// A null element returns false and leaves the brush untouched. After any other failure the brush
// has been reset and partly filled, so the caller must not count on its old contents.
bool ReadBrushXml(const TiXmlElement* element, CBrushInfo& brush, bool readGroup, int version)
{
    if (!element)
        return false;
    const TiXmlElement& e = *element;
    brush.Reset();
    const std::string typeName = BrushAttr(e, "type");
    brush.m_name = XmlGetAttrW(&e, "name");
    brush.m_blend = GetBlendModeFromName(BrushAttr(e, "blend").c_str());
    // Needs to precede ReadBrushBody, because a type change resets the parameter list and would
    // wipe the options read. An unknown type name gives a pen.
    brush.SetType(BrushNameToType(typeName));
    bool ok = false;
    try {
        ok = ReadBrushBody(e, brush, readGroup, version, typeName);
    } catch (const boost::bad_lexical_cast&) {
        ok = false;
    }
    // Also after a malformed number: no parameter value stays out of range.
    if (!brush.IsUnified())
        brush.m_params.ClampValues();
    return ok;
}

} // namespace vask
