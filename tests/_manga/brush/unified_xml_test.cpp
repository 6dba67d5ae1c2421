/*
 * Checks how unified brush settings are written to and read from XML. Blocks usually travel from
 * TUnifiedTip through WriteUnifiedBlockXml to text, then through a bounded parse into block 0 of a
 * CBrushInfo; the reading-rule tests start from hand-written snippets instead. The block reader
 * reports failure through its return value and can leave a block partly filled, so tests needing
 * untouched defaults begin with a fresh CBrushInfo. Other tests cover the brush header, single
 * input curves and colour space names directly.
 */
#include "_manga/brush/brush_info.h"
#include "_manga/brush/unified_xml.h"
#include "_manga/core/xml_access.h"
#include "_manga/image/gradient_shape.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace vask {
namespace {

// Stream printing switches off line breaks and indentation, so the result is a single line that
// can be compared with a literal or searched for an attribute.
std::string Print(const TiXmlElement& element)
{
    TiXmlPrinter printer;
    printer.SetStreamPrinting();
    element.Accept(&printer);
    return printer.Str();
}

// The writer fills an element supplied by the caller, so the tag name is chosen here and not by
// the writer.
std::string WriteBlock(const TUnifiedTip& block)
{
    TiXmlElement element("uStroke");
    WriteUnifiedBlockXml(block, &element);
    return Print(element);
}

// Reads the root element of the text into block 0 of the brush.
bool ReadBlock(const std::string& xml, CBrushInfo& brush)
{
    // Text that does not parse is recorded as a test failure as well as returning false. Otherwise
    // a typing mistake in a snippet would satisfy the tests that expect the reader to refuse a
    // value.
    TiXmlDocument doc;
    if (!XmlParseBounded(doc, xml)) {
        ADD_FAILURE() << "does not parse: " << xml;
        return false;
    }
    return ReadUnifiedBlockXml(brush.m_unified.m_blocks[0], doc.RootElement());
}

// Uses EXPECT_TRUE because the ASSERT macros need a function returning void. After a failed read
// the test goes on with whatever block 0 holds. The block is returned by value since the brush
// ends with this function.
TUnifiedTip ReadBlockOk(const std::string& xml)
{
    CBrushInfo brush;
    EXPECT_TRUE(ReadBlock(xml, brush)) << xml;
    return brush.m_unified.m_blocks[0];
}

// Text is inserted as given, with no escaping, so callers must pass attributes and children that
// are already valid XML.
std::string Stroke(const std::string& attributes, const std::string& children = "")
{
    return "<uStroke " + attributes + ">" + children + "</uStroke>";
}

std::string Tip(const std::string& attributes)
{
    return Stroke("", "<uTips><uTip " + attributes + "/></uTips>");
}

// Switches the input on as well as setting its points, because an input that is off is not
// written. BuildTables is not called: the XML carries curve points, not lookup tables.
void SetCurve(TInputControl& control, int input, std::vector<TPointD> points)
{
    control.m_enabled[input] = true;
    control.m_curve[input].SetPoints(points);
}

// Every attribute and element name in the tree below element.
void CollectKeys(const TiXmlElement& element, std::set<std::string>& keys)
{
    // The name of the element passed in is not collected, only its attributes and what lies below
    // it. That is why uStroke is absent from the expected key table.
    for (const TiXmlAttribute* a = element.FirstAttribute(); a; a = a->Next())
        keys.insert(a->Name());
    for (const TiXmlElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement()) {
        keys.insert(child->Value());
        CollectKeys(*child, keys);
    }
}

// Spec colour, watercolour mixing, texture, a tip of each kind.
TUnifiedTip MakeSpecWcTextureBlock()
{
    // Values differ from the defaults where a key might otherwise be left out: a tip's uMul, for
    // example, is not written at 100, so 150 is used. The four tips have different kinds because
    // file, path and rotation keys depend on the kind.
    TUnifiedTip block;
    block.SetEnabled(true);
    block.SetMerge(kMergeClipping);
    block.SetInterval(0.35);
    block.m_sizeMul = 1.5;
    SetCurve(block.m_sizeControl, kInputSpeed, {{0, 0.2}, {0.5, 0.7}, {1, 1}});
    block.m_opacity = 0.8;
    block.m_opacityByInterval = 1;
    block.m_aa = kAAOff;
    block.m_aaSoftness = 40;
    block.m_prioritizeAA = 1;
    block.SetStrokeColor(kColorSpec);
    // The alpha of 0x80 is deliberate. Just the six colour digits are written, so this value reads
    // back as 0xFF123456.
    block.m_strokeColorSpec = 0x80123456u;
    block.SetStrokeMix(kMixWc);
    block.m_wcAround = 60;
    block.m_wcBrush = 20;
    block.m_wcMix = 50;
    block.m_wcWater = 40;
    block.m_wcExt = 10;
    SetCurve(block.m_wcMixControl, kInputPressure, {{0, 1}, {1, 0}});
    SetCurve(block.m_wcWaterControl, kInputAltitude, {{0, 0}, {1, 1}});
    SetCurve(block.m_wcExtControl, kInputAzimuth, {{0, 0.5}, {1, 0.25}});
    block.m_colorOffset.m_model = kColorModelHsl;
    block.m_colorOffset.m_hue = -120;
    block.m_colorOffset.m_sat = 30;
    block.m_colorOffset.m_light = -20;
    block.m_colorJitter.m_model = kColorModelHsl;
    block.m_colorJitter.m_hue = 10;
    block.m_colorJitter.m_sat = 20;
    block.m_colorJitter.m_light = 30;
    block.m_colorJitter.m_alpha = 40;
    block.m_ofsXPer = 12.5;
    block.m_ofsYPer = -3;
    SetCurve(block.m_ofsControl, kInputPressure, {{0, 0}, {0.3, 0.6}, {1, 1}});
    block.m_textureFile = u"紙.png";
    block.m_textureTarget = kTextureArea;
    block.m_textureOp = kTextureMul2;
    block.m_textureEffect = 0.25;
    SetCurve(block.m_textureEffectControl, kInputSpeed, {{0, 0.1}, {1, 0.9}});
    block.m_textureSizeMul = 2.5;
    block.m_textureBrightness = -12;
    block.m_textureContrast = 33;
    block.m_textureInvert = 1;
    block.m_textureRandomOfs = 1;
    block.m_tipIndex = kTipIndexShuffle;
    block.m_tipOrder = kTipOrderDescend;
    block.m_tipDrawCount = 3;
    SetCurve(block.m_tipIndexControl, kInputSpeed, {{0, 0}, {1, 0.5}});

    TBrushTip& circle = block.GetTipAt(0);
    circle.m_mul = 150;
    circle.m_transformX = 80;
    circle.m_transformY = 120;
    circle.m_weight = 0;
    circle.SetUseStrokeColor(false);
    circle.SetColorSource(kColorSpec);
    circle.m_colorSpec = 0xFF00FF80u;
    circle.m_jitter.m_hue = 5;
    circle.m_jitter.m_sat = 6;
    circle.m_jitter.m_light = 7;
    circle.m_jitter.m_alpha = 8;
    circle.m_softEdge = 1;
    circle.m_softEdgeHardness = 0.75;
    TBrushTip& bmp = block.GetTipAt(1);
    bmp.SetKind(kTipBmp);
    // The ampersand and quotes have to be escaped on writing and restored on reading, or the
    // attribute would end early.
    bmp.m_file = u"tip & \"one\".png";
    bmp.m_layerIndex = 2;
    bmp.m_rotType = kRotAzimuth;
    bmp.m_rotDeg = 45.5;
    bmp.m_rotRandomPer = 30;
    TBrushTip& path = block.GetTipAt(2);
    path.SetKind(kTipPath);
    path.m_path.SetText("M 0 0 L 4 0 L 2 3 Z");
    path.m_path.SetRule(kPathNonZero);
    path.m_rotType = kRotNone;
    path.SetColorSource(kColorMat);
    block.GetTipAt(3).SetKind(kTipEmpty);
    return block;
}

// Gradient colour, scatter.
TUnifiedTip MakeGradScatterBlock()
{
    // Covers the keys that the watercolour and texture block cannot produce, since a block has one
    // stroke colour source and one mixing mode at a time.
    TUnifiedTip block;
    block.SetEnabled(true);
    block.SetMerge(kMergeStencil);
    block.SetStrokeColor(kColorGrad);
    block.m_gradient.Init(u"Sky", GRADIENT_CIRCULAR, GRADIENT_REFLECT);
    block.m_gradient.AddColorStop(0xFF102030u, 0.5, GRADIENT_CURVE_SMOOTH, 0.0);
    // A third has no finite decimal form, so this stop checks that the printed number reads back
    // to a value that prints the same again.
    block.m_gradient.AddColorStop(0xFFFFFFFFu, 1.0, GRADIENT_CURVE_LINEAR, 1.0 / 3.0);
    block.m_gradient.AddColorStop(0xFF000000u, 1.0, GRADIENT_CURVE_LINEAR, 1.0);
    // back() refers to the stop added last, so this line has to follow the AddColorStop calls.
    block.m_gradient.m_controls.back().colorType = GRADIENT_COLOR_BG;
    block.m_gradient.m_importFileName = u"g.kzg";
    SetCurve(block.m_gradControl, kInputSpeed, {{0, 0}, {0.5, 0.9}, {1, 1}});
    block.SetStrokeMix(kMixSmudge);
    block.m_scatterEnabled = 1;
    block.m_scatterTimes = 25;
    block.m_scatterSizePer = 75;
    block.m_scatterRandomPer = 10;
    block.m_scatterSpread = 2.5;
    block.m_scatterPoint = 1;
    block.m_scatterPointDensityPer = 300;
    block.SetTextureEnabled(false);
    block.GetTipAt(0).SetKind(kTipBmp);
    block.GetTipAt(0).m_file = u"a.png";
    block.GetTipAt(0).m_rotType = kRotAlong;
    block.GetTipAt(0).SetColorSource(kColorGrad);
    return block;
}

// Roller drawing, blur mixing.
TUnifiedTip MakeRollerBlock()
{
    // A fresh block has pressure switched on for size, opacity, tip index and texture effect.
    // Clearing those controls covers the case where they are left out of the XML, and reading must
    // then switch them off instead of keeping the fresh block's pressure.
    TUnifiedTip block;
    block.SetEnabled(true);
    block.SetDraw(kDrawRoller);
    block.SetStrokeMix(kMixBlur);
    block.SetStrokeColor(kColorMat);
    block.m_aa = kAAOn;
    block.m_scatterEnabled = 1; // not written for a roller
    block.m_sizeControl.Clear();
    block.m_opacityControl.Clear();
    block.m_tipIndexControl.Clear();
    block.m_textureEffectControl.Clear();
    block.SetTextureEnabled(true);
    return block;
}

// Writes a block, reads it into a fresh brush and writes it again; the two texts must match. A key
// that the reader dropped would come back at its default and change the second text.
TEST(UnifiedXml, BlocksComeBackByteForByte)
{
    std::set<std::string> keys;
    const TUnifiedTip blocks[] = {MakeSpecWcTextureBlock(), MakeGradScatterBlock(), MakeRollerBlock()};
    for (const TUnifiedTip& block : blocks) {
        TiXmlElement element("uStroke");
        WriteUnifiedBlockXml(block, &element);
        CollectKeys(element, keys);
        const std::string written = Print(element);
        CBrushInfo fresh;
        ASSERT_TRUE(ReadBlock(written, fresh));
        EXPECT_EQ(written, WriteBlock(fresh.m_unified.m_blocks[0]));
    }
    // The sets must be equal, so a new key fails the test until it is listed here, and a listed
    // key fails it once no sample block writes it. Adding a conditional key therefore also means
    // setting its condition in one of the three sample blocks.
    const std::set<std::string> table = {
        "uEnabled", "uMerge", "uDraw", "uInterval", "uSizeMul", "uSizeControl", "uOpacity",
        "uOpacityByInterval", "uOpacityControl", "uAA", "uAASoftness", "uPrioritizeAA", "uStrokeColor",
        "uStrokeColorSpec", "uGrad", "uGradControl", "uStrokeMix", "uWcAround", "uWcBrush", "uWcMix", "uWcWater",
        "uWcExt", "uWcMixControl", "uWcWaterControl", "uWcExtControl", "uScatterEnabled", "uScatterTimes",
        "uScatterSizePer", "uScatterRandomPer", "uScatterSpread", "uScatterPoint", "uScatterPointDensityPer",
        "uColorOfsCS", "uColorOfsHue", "uColorOfsSat", "uColorOfsLight", "uColorJitterCS", "uColorJitterHue",
        "uColorJitterSat", "uColorJitterLight", "uColorJitterAlpha", "uOfsXPer", "uOfsYPer", "uOfsControl",
        "uTextureEnabled", "uTextureTarget", "uTextureFile", "uTextureOp", "uTextureEffect",
        "uTextureEffectControl", "uTextureSizeMul", "uTextureBrightness", "uTextureContrast", "uTextureInvert",
        "uTextureRandomOfs", "uTipIndex", "uTipOrder", "uTipDrawCount", "uTipIndexControl", "uTips",
        // tips
        "uTip", "uType", "uFile", "uLayerIndex", "uPath", "uPathRule", "uRotType", "uRotDeg", "uRotRandomPer",
        "uMul", "uTransformX", "uTransformY", "uWeight", "uColor", "uColorSpec", "uSoftEdge",
        "uSoftEdgeHardness",
        // input curves and the gradient
        "uInput", "uPoints", "Prop", "PropSrc", "Controls", "ControlsSrc", "Control", "name", "type", "spread",
        "hue", "aa", "repeat", "pos", "alpha", "interp", "colorType", "colorR", "colorG", "colorB",
        "importFileName"};
    EXPECT_EQ(table, keys);
}

// Matching texts alone could hide a mistake made alike in writing and reading, so this test looks
// at the fields themselves. The opacity byte of the spec colour returns as 0xFF, not the 0x80 that
// was set. The size control keeps its speed curve with all three points.
TEST(UnifiedXml, ReadingFillsTheFreshBlock)
{
    const TUnifiedTip block = ReadBlockOk(WriteBlock(MakeSpecWcTextureBlock()));
    EXPECT_TRUE(block.IsMergeClipping());
    EXPECT_EQ(0.35, block.GetInterval());
    EXPECT_EQ(0xFF123456u, block.m_strokeColorSpec);
    EXPECT_EQ(-120, block.m_colorOffset.m_hue);
    EXPECT_EQ(kColorModelHsl, block.m_colorJitter.m_model);
    EXPECT_EQ(u"紙.png", block.m_textureFile);
    EXPECT_EQ(-12, block.m_textureBrightness);
    ASSERT_EQ(4, block.GetTipCount());
    EXPECT_EQ(u"tip & \"one\".png", block.m_tips[1].m_file);
    EXPECT_TRUE(block.m_tips[1].IsRotAzimuth());
    EXPECT_TRUE(block.m_tips[2].m_path.IsParsed());
    EXPECT_EQ(kPathNonZero, block.m_tips[2].m_path.GetRule());
    EXPECT_TRUE(block.m_tips[3].IsKindEmpty());
    EXPECT_EQ(3u, block.m_sizeControl.m_curve[kInputSpeed].GetPoints().size());
    EXPECT_TRUE(block.m_sizeControl.m_enabled[kInputSpeed]);
}

// With non-default settings the header carries all six attributes, in a fixed order that the
// literal pins down. A plain brush writes just uDest and uTriLinear; the default order and the
// eraser keys are left out.
TEST(UnifiedXml, HeaderComesBack)
{
    TUnifiedBrush unified;
    unified.SetDest(kDestLayer);
    unified.SetOrder(kOrderBelow);
    unified.SetEraser(true);
    unified.SetEraseThrough(true);
    unified.SetEraseThroughType(kEraseThroughSelected);
    unified.SetTriLinear(false);
    TiXmlElement element("uUnified");
    WriteUnifiedHeaderXml(unified, &element);
    EXPECT_EQ("<uUnified uDest=\"layer\" uOrder=\"below\" uEraser=\"true\" uEraseThrough=\"true\" "
              "uEraseThroughType=\"selected\" uTriLinear=\"false\" />",
              Print(element));
    TUnifiedBrush read;
    ReadUnifiedHeaderXml(read, &element);
    TiXmlElement again("uUnified");
    WriteUnifiedHeaderXml(read, &again);
    EXPECT_EQ(Print(element), Print(again));

    TUnifiedBrush plain;
    TiXmlElement plainElement("uUnified");
    WriteUnifiedHeaderXml(plain, &plainElement);
    EXPECT_EQ("<uUnified uDest=\"color\" uTriLinear=\"true\" />", Print(plainElement));
}

// Keys that are absent or unknown follow different rules. An unknown uOrder keeps the value set
// beforehand, so the order stays below. The erase-through type is ignored unless uEraseThrough is
// on. A missing uTriLinear reads as false although a new brush has it true, which is why the
// writer states it even for a plain brush.
TEST(UnifiedXml, HeaderReadingRules)
{
    TiXmlDocument doc;
    ASSERT_TRUE(XmlParseBounded(doc, "<uUnified uEraser=\"true\" uEraseThroughType=\"folder\" uOrder=\"x\"/>"));
    TUnifiedBrush unified;
    unified.SetOrder(kOrderBelow);
    ReadUnifiedHeaderXml(unified, doc.RootElement());
    EXPECT_EQ(kEraseThroughNone, unified.GetEraseThroughType());
    EXPECT_TRUE(unified.IsOrderBelow());
    EXPECT_TRUE(unified.IsDestColor());
    EXPECT_FALSE(unified.GetTriLinear());
}

// Three numbers cannot form pairs, so the curve falls back to the identity. Coordinates are held
// in 0 to 1: -0.5 and 2 become 0 and 1. A double space counts as an empty number read as 0, making
// 0.5, 0, 1, 1, whereas a single trailing space adds nothing. The input is switched on in all
// these cases.
TEST(UnifiedXml, InputCurvePoints)
{
    struct Case {
        const char* points;
        std::vector<TPointD> expected;
        bool identity;
    };
    const Case cases[] = {
        {"0 0.1 0.5 0.2 1 1", {{0, 0.1}, {0.5, 0.2}, {1, 1}}, false},
        {"0.5 0.2 1", {{0, 0}, {1, 1}}, true},
        {"0 0 1 1", {{0, 0}, {1, 1}}, true},
        {"-0.5 0 2 1", {{0, 0}, {1, 1}}, true},
        {"0.5  1 1", {{0.5, 0}, {1, 1}}, false},
        {"0 1 1 0 ", {{0, 1}, {1, 0}}, false},
    };
    for (const Case& c : cases) {
        const TUnifiedTip block =
            ReadBlockOk(Stroke("", std::string("<uOfsControl><uInput uType=\"speed\" uPoints=\"") + c.points +
                                       "\"/></uOfsControl>"));
        const CToneCurve& curve = block.m_ofsControl.m_curve[kInputSpeed];
        EXPECT_TRUE(block.m_ofsControl.m_enabled[kInputSpeed]) << c.points;
        EXPECT_EQ(c.expected, curve.GetPoints()) << c.points;
        EXPECT_EQ(c.identity, curve.IsIdentity()) << c.points;
    }
}

// Input names are case-sensitive, so "Pressure" is unknown here and falls back to pressure. Both
// uInput elements then address the same curve, and the second one's points win.
TEST(UnifiedXml, InputCurveRules)
{
    // An unknown input name switches on the pressure; a later uInput replaces the curve.
    TUnifiedTip block = ReadBlockOk(Stroke("", "<uOfsControl><uInput uType=\"Pressure\" uPoints=\"0 1 1 1\"/>"
                                               "<uInput uType=\"pressure\" uPoints=\"0 0.5 1 0.5\"/>"
                                               "</uOfsControl>"));
    EXPECT_TRUE(block.m_ofsControl.m_enabled[kInputPressure]);
    EXPECT_EQ((std::vector<TPointD>{{0, 0.5}, {1, 0.5}}), block.m_ofsControl.m_curve[kInputPressure].GetPoints());

    // A control with no input on is not written, and reading clears it.
    TUnifiedTip source;
    source.m_sizeControl.Clear();
    const std::string written = WriteBlock(source);
    EXPECT_EQ(std::string::npos, written.find("uSizeControl"));
    CBrushInfo brush;
    // Speed is switched on before reading to show that a missing uSizeControl clears the control
    // instead of leaving it as it was. Pressure, on by default, has to go off too.
    brush.m_unified.m_blocks[0].m_sizeControl.m_enabled[kInputSpeed] = true;
    ASSERT_TRUE(ReadBlock(written, brush));
    EXPECT_FALSE(brush.m_unified.m_blocks[0].m_sizeControl.m_enabled[kInputSpeed]);
    EXPECT_FALSE(brush.m_unified.m_blocks[0].m_sizeControl.m_enabled[kInputPressure]);

    // An identity curve is written with its input name alone.
    TiXmlElement control("uSizeControl");
    TInputControl identity;
    identity.m_enabled[kInputAltitude] = true;
    EXPECT_TRUE(WriteInputCurvesXml(identity, &control));
    EXPECT_EQ("<uSizeControl><uInput uType=\"altitude\" /></uSizeControl>", Print(control));
    TInputControl read;
    EXPECT_TRUE(ReadInputCurvesXml(read, &control));
    EXPECT_TRUE(read.m_enabled[kInputAltitude]);
    EXPECT_TRUE(read.m_curve[kInputAltitude].IsIdentity());
    // With no input on, the writer returns false, which tells the caller there is no control worth
    // keeping.
    EXPECT_FALSE(WriteInputCurvesXml(TInputControl(), &control));
}

TEST(UnifiedXml, CurvesKeepAtMostTheirPointLimit)
{
    // Builds ten pairs more than the limit and ends with a token that is not a number. A bad
    // number within the limit would fail the read, so success here shows that reading stops at the
    // limit. The x values alternate between 0 and 1, so points sharing an x must not be merged.
    std::string points;
    for (int i = 0; i < kMaxCurvePoints + 10; ++i)
        points += (i ? " " : "") + std::to_string(i % 2) + " 0.5";
    points += " x";
    const TUnifiedTip block =
        ReadBlockOk(Stroke("", "<uOfsControl><uInput uType=\"speed\" uPoints=\"" + points + "\"/></uOfsControl>"));
    EXPECT_EQ(static_cast<size_t>(kMaxCurvePoints), block.m_ofsControl.m_curve[kInputSpeed].GetPoints().size());
}

// The interval goes through the same limits as SetInterval: 0 becomes 0.01 and 50 becomes 10,
// while a missing key leaves 0.1.
TEST(UnifiedXml, IntervalsAndColours)
{
    EXPECT_EQ(0.01, ReadBlockOk(Stroke("uInterval=\"0\"")).GetInterval());
    EXPECT_EQ(10.0, ReadBlockOk(Stroke("uInterval=\"50\"")).GetInterval());
    EXPECT_EQ(0.1, ReadBlockOk(Stroke("")).GetInterval());
    // The leading # is optional and hex digits may be in either case. Text too short for six
    // digits gives opaque black and does not fail the read.
    const struct {
        const char* text;
        uint32_t color;
    } colors[] = {
        {"#a0B1c2", 0xFFA0B1C2u}, {"a0B1c2", 0xFFA0B1C2u}, {"1234", 0xFF000000u}, {"", 0xFF000000u},
    };
    for (const auto& c : colors) {
        const TUnifiedTip block =
            ReadBlockOk(Stroke(std::string("uStrokeColor=\"spec\" uStrokeColorSpec=\"") + c.text + "\""));
        EXPECT_EQ(c.color, block.m_strokeColorSpec) << c.text;
    }
    // Two colours that differ in alpha alone must give identical text, since alpha is not written.
    // Output uses upper-case digits after a #.
    TUnifiedTip a;
    a.SetStrokeColor(kColorSpec);
    a.m_strokeColorSpec = 0x10A0B1C2u;
    TUnifiedTip b = a;
    b.m_strokeColorSpec = 0xFFA0B1C2u;
    EXPECT_EQ(WriteBlock(b), WriteBlock(a));
    EXPECT_NE(std::string::npos, WriteBlock(a).find("uStrokeColorSpec=\"#A0B1C2\""));
}

// Some keys are read only when another setting makes them matter. Scatter values are skipped for a
// roller, leaving 10 instead of 99, and watercolour values are skipped unless the mixing mode is
// watercolour, leaving 70 instead of 5.
TEST(UnifiedXml, ConditionalKeys)
{
    EXPECT_EQ(10.0, ReadBlockOk(Stroke("uDraw=\"roller\" uScatterEnabled=\"true\" uScatterTimes=\"99\""))
                        .m_scatterTimes);
    EXPECT_EQ(99.0, ReadBlockOk(Stroke("uDraw=\"normal\" uScatterEnabled=\"true\" uScatterTimes=\"99\""))
                        .m_scatterTimes);
    EXPECT_EQ(70, ReadBlockOk(Stroke("uWcAround=\"5\"")).m_wcAround);

    // A file name alone is enough to switch the texture on. With neither a file name nor
    // uTextureEnabled, the texture goes off, although a new block has it on, and the effect stays
    // at 0.5.
    TUnifiedTip texture = ReadBlockOk(Stroke("uTextureFile=\"t.png\" uTextureEffect=\"0.75\""));
    EXPECT_TRUE(texture.IsTextureEnabled());
    EXPECT_EQ(kTextureSub, texture.GetTextureOp());
    EXPECT_EQ(0.75, texture.GetTextureEffect());
    EXPECT_EQ(0, ReadBlockOk(Stroke("uTextureFile=\"t.png\" uTextureOp=\"0\"")).GetTextureOp());
    TUnifiedTip noTexture = ReadBlockOk(Stroke("uTextureEffect=\"0.75\""));
    EXPECT_FALSE(noTexture.IsTextureEnabled());
    EXPECT_EQ(0.5, noTexture.GetTextureEffect());

    // Brightness accepts fractions and cuts them towards zero, so -3.9 gives -3 where rounding
    // down would give -4. The anti-aliasing softness differs: a fraction there fails the read.
    // Text that is no number fails the read here as well.
    EXPECT_EQ(12, ReadBlockOk(Stroke("uTextureEnabled=\"true\" uTextureBrightness=\"12.7\"")).m_textureBrightness);
    EXPECT_EQ(-3, ReadBlockOk(Stroke("uTextureEnabled=\"true\" uTextureBrightness=\"-3.9\"")).m_textureBrightness);
    CBrushInfo brush;
    EXPECT_FALSE(ReadBlock(Stroke("uTextureEnabled=\"true\" uTextureBrightness=\"bright\""), brush));
}

// A bitmap tip without rotation keys reads as not rotated, although a tip starts out rotating
// along the stroke. uRotType wins over uRotAlong when its name is known; an unknown name such as
// "spin" lets uRotAlong decide. The writer does not emit uRotAlong in the sample blocks above.
TEST(UnifiedXml, TipReadingRules)
{
    EXPECT_TRUE(ReadBlockOk(Tip("uType=\"bmp\"")).m_tips[0].IsRotNone());
    EXPECT_TRUE(ReadBlockOk(Tip("uType=\"bmp\" uRotAlong=\"true\"")).m_tips[0].IsRotAlong());
    EXPECT_TRUE(ReadBlockOk(Tip("uType=\"bmp\" uRotAlong=\"true\" uRotType=\"azimuth\"")).m_tips[0].IsRotAzimuth());
    EXPECT_TRUE(ReadBlockOk(Tip("uType=\"bmp\" uRotAlong=\"true\" uRotType=\"spin\"")).m_tips[0].IsRotAlong());

    // A circle has no use for rotation, file or path, so those attributes are skipped and the
    // fields keep their defaults, including the default path text.
    const TBrushTip circle =
        ReadBlockOk(Tip("uType=\"circle\" uRotType=\"none\" uFile=\"x.png\" uPath=\"M 0 0 L 1 1\"")).m_tips[0];
    EXPECT_TRUE(circle.IsRotAlong());
    EXPECT_TRUE(circle.m_file.empty());
    EXPECT_EQ(TBrushPath::kDefaultText, circle.m_path.GetText());

    const TBrushTip unknown = ReadBlockOk(Tip("uType=\"star\" uWeight=\"\" uMul=\"\"")).m_tips[0];
    EXPECT_TRUE(unknown.IsKindCircle());
    EXPECT_EQ(10, unknown.m_weight);
    EXPECT_EQ(100, unknown.m_mul);

    TUnifiedTip block;
    // The multiplier is written only when it differs from 100, so 101 is the nearest value that
    // has to appear.
    block.GetTipAt(0).m_mul = 100;
    EXPECT_EQ(std::string::npos, WriteBlock(block).find("uMul"));
    block.GetTipAt(0).m_mul = 101;
    EXPECT_NE(std::string::npos, WriteBlock(block).find("uMul=\"101\""));
}

// Six surplus tips are supplied, each with its index as file name, so the name of the last kept
// tip shows which ones were dropped. The limit is 1024 tips, so index 1023 is last: the first tips
// are kept and the rest ignored without failing the read.
TEST(UnifiedXml, TipsBeyondTheLimitAreIgnored)
{
    std::string tips;
    for (int i = 0; i < kMaxBlockTips + 6; ++i)
        tips += "<uTip uType=\"bmp\" uFile=\"" + std::to_string(i) + "\"/>";
    const TUnifiedTip block = ReadBlockOk(Stroke("", "<uTips>" + tips + "</uTips>"));
    ASSERT_EQ(kMaxBlockTips, block.GetTipCount());
    EXPECT_EQ(u"1023", block.m_tips.back().m_file);

    // Tips after the last uTip keep their state; a block without uTips keeps its tips.
    CBrushInfo brush;
    // Reading overwrites tips by index and never shortens the list. One uTip replaces tip 0 of
    // three, so the count stays 3 and tip 2 keeps its weight of 4.
    brush.m_unified.m_blocks[0].GetTipAt(2).m_weight = 4;
    ASSERT_TRUE(ReadBlock(Tip("uType=\"bmp\""), brush));
    EXPECT_EQ(3, brush.m_unified.m_blocks[0].GetTipCount());
    EXPECT_EQ(4, brush.m_unified.m_blocks[0].m_tips[2].m_weight);
    ASSERT_TRUE(ReadBlock(Stroke(""), brush));
    EXPECT_EQ(3, brush.m_unified.m_blocks[0].GetTipCount());
}

// Finite numbers outside a field's range are pulled to the nearest limit and the read still
// succeeds. Each row pairs a snippet with a getter returning double, so int and floating-point
// fields share one table.
TEST(UnifiedXml, HostileValuesAreClamped)
{
    using Get = std::function<double(const TUnifiedTip&)>;
    // These prefixes switch on the setting that a group of keys depends on. Without them the
    // reader would skip the key, and the row would see the default instead of a clamped value.
    const std::string scatter = "uScatterEnabled=\"true\" ";
    const std::string wc = "uStrokeMix=\"wc\" ";
    const std::string tex = "uTextureEnabled=\"true\" ";
    const struct {
        std::string xml;
        Get get;
        double expected;
    } cases[] = {
        {Stroke("uSizeMul=\"1e9\""), [](const TUnifiedTip& b) { return b.m_sizeMul; }, 10},
        {Stroke("uSizeMul=\"-1\""), [](const TUnifiedTip& b) { return b.m_sizeMul; }, 0},
        {Stroke("uOpacity=\"7\""), [](const TUnifiedTip& b) { return b.m_opacity; }, 1},
        {Stroke("uAASoftness=\"-5\""), [](const TUnifiedTip& b) { return b.m_aaSoftness; }, 0},
        {Stroke("uAASoftness=\"2000000000\""), [](const TUnifiedTip& b) { return b.m_aaSoftness; }, 100},
        {Stroke(scatter + "uScatterTimes=\"1e300\""), [](const TUnifiedTip& b) { return b.m_scatterTimes; }, 1000},
        {Stroke(scatter + "uScatterSizePer=\"-3\""), [](const TUnifiedTip& b) { return b.m_scatterSizePer; }, 0},
        {Stroke(scatter + "uScatterRandomPer=\"101\""), [](const TUnifiedTip& b) { return b.m_scatterRandomPer; },
         100},
        {Stroke(scatter + "uScatterSpread=\"500\""), [](const TUnifiedTip& b) { return b.m_scatterSpread; }, 100},
        {Stroke(scatter + "uScatterPointDensityPer=\"5000\""),
         [](const TUnifiedTip& b) { return b.m_scatterPointDensityPer; }, 1000},
        {Stroke(wc + "uWcAround=\"-1\""), [](const TUnifiedTip& b) { return b.m_wcAround; }, 0},
        {Stroke(wc + "uWcExt=\"300\""), [](const TUnifiedTip& b) { return b.m_wcExt; }, 100},
        {Stroke("uColorOfsHue=\"999\""), [](const TUnifiedTip& b) { return b.m_colorOffset.m_hue; }, 360},
        {Stroke("uColorOfsHue=\"-999\""), [](const TUnifiedTip& b) { return b.m_colorOffset.m_hue; }, -360},
        {Stroke("uColorOfsLight=\"-200\""), [](const TUnifiedTip& b) { return b.m_colorOffset.m_light; }, -100},
        {Stroke("uColorOfsSat=\"200\""), [](const TUnifiedTip& b) { return b.m_colorOffset.m_sat; }, 100},
        {Stroke("uColorJitterAlpha=\"150\""), [](const TUnifiedTip& b) { return b.m_colorJitter.m_alpha; }, 100},
        {Stroke("uColorJitterHue=\"-1\""), [](const TUnifiedTip& b) { return b.m_colorJitter.m_hue; }, 0},
        {Stroke("uOfsXPer=\"1e6\""), [](const TUnifiedTip& b) { return b.m_ofsXPer; }, 1000},
        {Stroke("uOfsYPer=\"-1e6\""), [](const TUnifiedTip& b) { return b.m_ofsYPer; }, -1000},
        {Stroke(tex + "uTextureEffect=\"2\""), [](const TUnifiedTip& b) { return b.m_textureEffect; }, 1},
        {Stroke(tex + "uTextureSizeMul=\"0\""), [](const TUnifiedTip& b) { return b.m_textureSizeMul; }, 0.01},
        {Stroke(tex + "uTextureSizeMul=\"1e5\""), [](const TUnifiedTip& b) { return b.m_textureSizeMul; }, 10},
        {Stroke(tex + "uTextureBrightness=\"-1e12\""),
         [](const TUnifiedTip& b) { return b.m_textureBrightness; }, -100},
        {Stroke(tex + "uTextureContrast=\"250.5\""), [](const TUnifiedTip& b) { return b.m_textureContrast; },
         100},
        {Stroke("uTipDrawCount=\"-4\""), [](const TUnifiedTip& b) { return b.m_tipDrawCount; }, 0},
        {Tip("uMul=\"100000\""), [](const TUnifiedTip& b) { return b.m_tips[0].m_mul; }, 1000},
        {Tip("uTransformX=\"-5\""), [](const TUnifiedTip& b) { return b.m_tips[0].m_transformX; }, 0},
        {Tip("uTransformY=\"5000\""), [](const TUnifiedTip& b) { return b.m_tips[0].m_transformY; }, 1000},
        {Tip("uWeight=\"-10\""), [](const TUnifiedTip& b) { return b.m_tips[0].m_weight; }, 0},
        {Tip("uType=\"bmp\" uLayerIndex=\"-2\""), [](const TUnifiedTip& b) { return b.m_tips[0].m_layerIndex; },
         0},
        {Tip("uColorJitterLight=\"400\""), [](const TUnifiedTip& b) { return b.m_tips[0].m_jitter.m_light; },
         100},
    };
    // The snippet is printed on a mismatch, as the getter alone would not show which attribute was
    // wrong.
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, c.get(ReadBlockOk(c.xml))) << c.xml;
}

// Unlike a finite number that is merely too large, text that is not a proper finite number makes
// the read return false. Trailing spaces and letters count as malformed, as does a fraction or a
// value beyond the int range for softness: 2000000000 is clamped to 100, but 99999999999 fails.
TEST(UnifiedXml, MalformedNumbersFailTheReadWhereTheyStand)
{
    const char* const malformed[] = {
        "uInterval=\"nan\"", "uInterval=\"inf\"", "uSizeMul=\"-infinity\"", "uOpacity=\"0.5 \"",
        "uAASoftness=\"1.5\"", "uAASoftness=\"99999999999\"", "uOfsXPer=\"1x\"",
    };
    for (const char* attribute : malformed) {
        CBrushInfo brush;
        EXPECT_FALSE(ReadBlock(Stroke(attribute), brush)) << attribute;
    }
    // A bad number inside a tip or a curve has to fail the whole block read, not just the nested
    // part.
    CBrushInfo brush;
    EXPECT_FALSE(ReadBlock(Tip("uSoftEdgeHardness=\"NaN\""), brush));
    EXPECT_FALSE(ReadBlock(Stroke("", "<uOfsControl><uInput uPoints=\"0 nan 1 1\"/></uOfsControl>"), brush));

    // The values before the malformed one keep what was read.
    CBrushInfo partial;
    // Reading stops at the first bad value and undoes nothing. The size, read earlier, keeps its
    // clamped 10; the opacity fails; the softness of 7 comes later and is never reached, so it
    // stays 0. A caller that gets false must not take the block as unchanged.
    EXPECT_FALSE(ReadBlock(Stroke("uSizeMul=\"50\" uOpacity=\"half\" uAASoftness=\"7\""), partial));
    EXPECT_EQ(10.0, partial.m_unified.m_blocks[0].m_sizeMul);
    EXPECT_EQ(0, partial.m_unified.m_blocks[0].m_aaSoftness);
}

// Number 1 maps to HSL and the other numbers tried map to HCL. Names are case-sensitive, so "hsl"
// reads as 0. A model number such as 7 therefore does not survive a round trip; it comes back as
// 0.
TEST(UnifiedXml, ColourSpaceNames)
{
    EXPECT_EQ("HSL", ColorSpaceToName(1));
    EXPECT_EQ("HCL", ColorSpaceToName(0));
    EXPECT_EQ("HCL", ColorSpaceToName(7));
    EXPECT_EQ(1, ColorNameToSpace("HSL"));
    EXPECT_EQ(0, ColorNameToSpace("hsl"));
    EXPECT_EQ(0, ColorNameToSpace("HCL"));
}

} // namespace
} // namespace vask
