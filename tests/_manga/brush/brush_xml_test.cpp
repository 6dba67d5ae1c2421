/*
 * Checks how brushes are turned into XML attributes and back, and what the reader does with
 * absent, malformed and out-of-range values. The helpers carry the data: one prints a brush as a
 * single line of text, another parses text and reads its root element into a new brush, and the
 * round trip joins the two. Most tests start from handwritten XML and look at the fields, while
 * others compare the printed text, where key order counts. Classic brush keys end up in block 0 of
 * the unified settings, so many checks look there even for a pen or an air brush.
 */
#include "_manga/brush/brush_info.h"
#include "_manga/brush/brush_xml.h"
#include "_manga/core/xml_access.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

namespace vask {
namespace {

std::string PrintBrushElement(const CBrushInfo& brush, bool group, bool name)
{
    TiXmlElement element("Brush");
    WriteBrushXml(&element, brush, group, name);
    TiXmlPrinter printer;
    // Stream printing drops indentation and line breaks, so the element is one line that can be
    // compared or searched as a whole.
    printer.SetStreamPrinting();
    element.Accept(&printer);
    return printer.Str();
}

// Reads the root element of the text into a fresh brush.
bool ReadBrushText(const std::string& xml, CBrushInfo& brush, bool group = false, int version = 1)
{
    // The document owns the element that RootElement returns, so it has to live until the read is
    // done.
    TiXmlDocument doc;
    // Text that does not parse is recorded as a test failure besides returning false. Otherwise a
    // typo in the XML would satisfy a test that expects the read itself to fail.
    if (!XmlParseBounded(doc, xml)) {
        ADD_FAILURE() << "does not parse: " << xml;
        return false;
    }
    return ReadBrushXml(doc.RootElement(), brush, group, version);
}

// Reads with the group flag on and expects success. EXPECT is used because ASSERT cannot leave a
// function that returns a value, so the brush comes back even after a failed read and the caller's
// checks still run.
CBrushInfo ReadBrushOk(const std::string& xml, int version = 1)
{
    CBrushInfo brush;
    EXPECT_TRUE(ReadBrushText(xml, brush, true, version)) << xml;
    return brush;
}

// Writes with both group and name and reads at layout version 1, so no conversion of old
// parameters takes part.
CBrushInfo RoundTrip(const CBrushInfo& brush)
{
    return ReadBrushOk(PrintBrushElement(brush, true, true));
}

TEST(BrushXmlTest, TypeNamesAndTheTypesWithout)
{
    // 4 and 16 are gaps inside the numbering, while -1, 20 and 21 lie outside it; all of them are
    // written as a pen.
    for (int32_t type : {4, 16, 20, -1, 21}) {
        EXPECT_EQ(BrushTypeToName(type), "pen") << type;
    }
    // The position in the table is the type number, and a null marks a number without a name of
    // its own. Inserting an entry would shift every type after it.
    const char* const named[] = {"pen",     "air",       "wc",         "erase",   nullptr, "edge",   "edge2",
                                 "blur",    "finger",    "mix",        "program", "bitmap", "bitmapwc",
                                 "scatter", "scatterwc", "scattermix", nullptr,   "pattern", "roller", "unified"};
    for (int32_t type = 0; type < 20; ++type) {
        if (named[type]) {
            EXPECT_EQ(BrushTypeToName(type), named[type]);
            EXPECT_EQ(BrushNameToType(named[type]), type);
        }
    }
    // An empty or unknown name reads as type 0, the pen, instead of reporting an error.
    EXPECT_EQ(BrushNameToType(""), 0);
    EXPECT_EQ(BrushNameToType("Pen2"), 0);

    // The dot type has no name in the file, so it does not survive saving: it is written as "pen"
    // and comes back as a pen.
    CBrushInfo dot;
    dot.SetTypeDot();
    const std::string xml = PrintBrushElement(dot, false, false);
    EXPECT_NE(xml.find("type=\"pen\""), std::string::npos) << xml;
    EXPECT_EQ(ReadBrushOk(xml).GetType(), kBrushPen);
}

TEST(BrushXmlTest, TextureOperationNamesAndChunkNames)
{
    EXPECT_EQ(TexOpToName(0), "mul");
    EXPECT_EQ(TexOpToName(2), "mul2");
    // Operation 3 has no name, and in the other direction "add" and the empty name both give 1.
    EXPECT_EQ(TexOpToName(3), "");
    EXPECT_EQ(TexNameToOp("mul2"), 2);
    EXPECT_EQ(TexNameToOp("add"), 1);
    EXPECT_EQ(TexNameToOp(""), 1);

    // The bare name is used only when both indices are 0. As soon as one differs, both are
    // written, so (0, 1) gives "_0_1_" and not just the 1.
    EXPECT_EQ(GetBrushImageChunkName(0, 0), "_ImageFile_");
    EXPECT_EQ(GetBrushImageChunkName(1, 2), "_ImageFile_1_2_");
    EXPECT_EQ(GetBrushImageChunkName(0, 1), "_ImageFile_0_1_");
    EXPECT_EQ(GetBrushImageChunkName(2, 0), "_ImageFile_2_0_");
    EXPECT_EQ(GetBrushTextureChunkName(0), "_TextureFile_");
    EXPECT_EQ(GetBrushTextureChunkName(2), "_TextureFile_2_");
}

TEST(BrushXmlTest, PenWritesItsKeysInOrder)
{
    CBrushInfo pen;
    pen.m_name = u"Pen <1>";
    pen.SetBasics(15.0, true, false, 0.0);
    // Blend, group, curR, minR, control and correction are missing here because the brush still
    // has its starting values for them. The whole string is compared, so a key that moves or
    // appears unasked breaks the test.
    EXPECT_EQ(PrintBrushElement(pen, true, true),
              "<Brush type=\"pen\" name=\"Pen &lt;1&gt;\" R=\"15\" alpha=\"1\" pressWidth=\"true\" "
              "pressTrans=\"false\" />");
    // Each field set from here on adds its key to the output, at a fixed place that does not
    // depend on the order of these assignments.
    pen.m_group = 2;
    pen.m_blend = 2;
    pen.m_curR = 12.5;
    pen.m_minR = 0.35;
    pen.m_control = 2.0;
    pen.m_correction = 7;
    EXPECT_EQ(PrintBrushElement(pen, true, false),
              "<Brush type=\"pen\" blend=\"mul\" group=\"2\" R=\"15\" curR=\"12.5\" minR=\"0.35\" alpha=\"1\" "
              "control=\"2\" correction=\"7\" pressWidth=\"true\" pressTrans=\"false\" />");
    // The group only where the container asks for it.
    EXPECT_EQ(PrintBrushElement(pen, false, false).find("group"), std::string::npos);
}

TEST(BrushXmlTest, BrushLevelValuesAreClampedAsRead)
{
    // Each row gives the attributes and the values expected after reading. Without R the size
    // becomes the minimum 0.1, and an absent curR follows R. A control of 0.005 or 5 goes back to
    // 1 rather than to the nearest limit, while 0.5 is kept. A correction of -7 becomes -1, but
    // 250 stays.
    const struct {
        const char* attributes;
        double curR, R, minR, alpha, control;
        int32_t correction;
    } cases[] = {
        {"", 0.1, 0.1, 0, 1, 1, -1},
        {"R=\"5000\"", 2000, 2000, 0, 1, 1, -1},
        {"R=\"20\" curR=\"0.01\"", 0.1, 20, 0, 1, 1, -1},
        {"R=\"20\" minR=\"-1\" alpha=\"2\"", 20, 20, 0, 1, 1, -1},
        {"R=\"20\" control=\"0.005\"", 20, 20, 0, 1, 1, -1},
        {"R=\"20\" control=\"5\"", 20, 20, 0, 1, 1, -1},
        {"R=\"20\" control=\"0.5\" correction=\"-7\"", 20, 20, 0, 1, 0.5, -1},
        {"R=\"20\" correction=\"250\"", 20, 20, 0, 1, 1, 250},
    };
    for (const auto& c : cases) {
        const CBrushInfo brush = ReadBrushOk(std::string("<Brush type=\"pen\" ") + c.attributes + "/>");
        EXPECT_EQ(brush.m_curR, c.curR) << c.attributes;
        EXPECT_EQ(brush.m_R, c.R) << c.attributes;
        EXPECT_EQ(brush.m_minR, c.minR) << c.attributes;
        EXPECT_EQ(brush.m_alpha, c.alpha) << c.attributes;
        EXPECT_EQ(brush.m_control, c.control) << c.attributes;
        EXPECT_EQ(brush.m_correction, c.correction) << c.attributes;
    }
}

TEST(BrushXmlTest, NameGroupAndBlend)
{
    CBrushInfo brush = ReadBrushOk("<Brush type=\"air\" blend=\"screen\" group=\"3\" R=\"4\"/>");
    EXPECT_EQ(brush.m_name, u"");
    EXPECT_EQ(brush.m_group, 3);
    EXPECT_EQ(brush.m_blend, 9);
    EXPECT_EQ(brush.GetType(), kBrushAir);
    // Blend names are matched with their case: "screen" gives 9, but "Screen" is unknown and falls
    // back to 1.
    EXPECT_EQ(ReadBrushOk("<Brush blend=\"Screen\"/>").m_blend, 1);

    // With the group flag off the key is ignored and the group stays -1.
    CBrushInfo noGroup;
    EXPECT_TRUE(ReadBrushText("<Brush group=\"3\"/>", noGroup, false));
    EXPECT_EQ(noGroup.m_group, -1);
    // With the flag on, a group that is not a number makes the whole read fail.
    CBrushInfo badGroup;
    EXPECT_FALSE(ReadBrushText("<Brush group=\"x\"/>", badGroup, true));
}

TEST(BrushXmlTest, ClassicColourKeys)
{
    // The channels are cut to their low byte, not clamped, so -1 gives 255 for green. Blue has no
    // key here and ends as 0.
    const CBrushInfo spec = ReadBrushOk(
        "<Brush type=\"pen\" R=\"5\" drawColor=\"spec\" drawColorFixedR=\"300\" drawColorFixedG=\"-1\"/>");
    const TUnifiedTip& block = spec.m_unified.m_blocks[0];
    EXPECT_EQ(block.m_strokeColor, kColorSpec);
    // 300 keeps its low byte 44; the alpha byte of the colour stays.
    EXPECT_EQ(block.m_strokeColorSpec, (kDefaultTipColor & 0xFF000000u) | 0x2CFF00u);

    // The name "mat" reads as the foreground colour, not as a colour source of its own.
    EXPECT_EQ(ReadBrushOk("<Brush drawColor=\"mat\"/>").m_unified.m_blocks[0].m_strokeColor, kColorFore);
    EXPECT_EQ(ReadBrushOk("<Brush drawColor=\"trans\" aa=\"off\"/>").m_unified.m_blocks[0].m_strokeColor, kColorTrans);
    EXPECT_EQ(ReadBrushOk("<Brush aa=\"off\"/>").m_unified.m_blocks[0].m_aa, kAAOff);
    EXPECT_EQ(ReadBrushOk("<Brush aa=\"both\"/>").m_unified.m_blocks[0].m_aa, kAAGlobal);

    // Sources 3 and 4 write nothing.
    CBrushInfo grad;
    grad.m_unified.m_blocks[0].SetStrokeColor(kColorGrad);
    EXPECT_EQ(PrintBrushElement(grad, false, false).find("drawColor"), std::string::npos);
    CBrushInfo bg;
    bg.m_unified.m_blocks[0].SetStrokeColor(kColorSpec);
    bg.m_unified.m_blocks[0].m_strokeColorSpec = 0xFF102030u;
    // Channels are written as decimal numbers, 0x10 as 16, 0x20 as 32 and 0x30 as 48. The alpha
    // byte has no key.
    const std::string xml = PrintBrushElement(bg, false, false);
    EXPECT_NE(xml.find("drawColor=\"spec\" drawColorFixedR=\"16\" drawColorFixedG=\"32\" drawColorFixedB=\"48\""),
              std::string::npos)
        << xml;
}

TEST(BrushXmlTest, TextureKeysOnlyWithAFile)
{
    // The block is copied out because the brush returned by the helper is a temporary that is gone
    // after this statement. Note that "add" reads as kTextureSub.
    const TUnifiedTip a = ReadBrushOk("<Brush type=\"air\" texFile=\"p.kzp\" texOp=\"add\" texEffect=\"0.25\" "
                                      "texRandom=\"true\"/>")
                              .m_unified.m_blocks[0];
    EXPECT_EQ(a.m_textureFile, u"p.kzp");
    EXPECT_EQ(a.m_textureOp, kTextureSub);
    EXPECT_EQ(a.m_textureEffect, 0.25);
    EXPECT_EQ(a.m_textureRandomOfs, 1);

    // An empty file name makes the reader pass over the other texture keys. That is why the
    // malformed texEffect does not fail the read and texRandom stays 0.
    const TUnifiedTip b =
        ReadBrushOk("<Brush type=\"air\" texFile=\"\" texOp=\"mul\" texEffect=\"x\" texRandom=\"true\"/>")
            .m_unified.m_blocks[0];
    EXPECT_EQ(b.m_textureFile, u"");
    EXPECT_EQ(b.m_textureOp, kTextureSub);
    EXPECT_EQ(b.m_textureRandomOfs, 0);
    // Types without textures ignore the keys.
    EXPECT_EQ(ReadBrushOk("<Brush type=\"blur\" texFile=\"p.kzp\"/>").m_unified.m_blocks[0].m_textureFile, u"");
}

TEST(BrushXmlTest, ProgramKeepsTheScriptFileNameOnly)
{
    // The same "file" key fills a different field depending on the type. A program brush drops the
    // folders and keeps "ink.bs", while a bitmap brush keeps its relative path whole.
    const CBrushInfo brush = ReadBrushOk("<Brush type=\"program\" file=\"C:/scripts/old/ink.bs\"/>");
    EXPECT_EQ(brush.m_params.m_scriptFile, u"ink.bs");
    const CBrushInfo bitmap = ReadBrushOk("<Brush type=\"bitmap\" file=\"tips/a.png\"/>");
    EXPECT_EQ(bitmap.m_unified.m_blocks[0].m_tips[0].m_file, u"tips/a.png");
}

TEST(BrushXmlTest, SoftEdgeDefaultsByType)
{
    // Without the softEdge key the type decides: on for wc, off for erase.
    EXPECT_EQ(ReadBrushOk("<Brush type=\"wc\"/>").m_unified.m_blocks[0].m_tips[0].m_softEdge, 1);
    EXPECT_EQ(ReadBrushOk("<Brush type=\"erase\"/>").m_unified.m_blocks[0].m_tips[0].m_softEdge, 0);
    EXPECT_EQ(ReadBrushOk("<Brush type=\"mix\" softEdge=\"true\"/>").m_unified.m_blocks[0].m_tips[0].m_softEdge, 1);
}

TEST(BrushXmlTest, ParameterValuesAreReadThenClamped)
{
    // Watercolour: two parameters 0..100; the key with index 9 is read all the same.
    const CBrushInfo brush = ReadBrushOk("<Brush type=\"wc\" option0=\"500\" option1=\"-4\" option9=\"77\"/>");
    EXPECT_EQ(brush.m_params.m_value[0], 100);
    EXPECT_EQ(brush.m_params.m_value[1], 0);
    EXPECT_EQ(brush.m_params.m_value[9], 77);
    EXPECT_EQ(brush.m_params.m_value[2], 50); // absent keys keep the type's values

    // A malformed value fails the read; what was read is still brought into range.
    CBrushInfo failed;
    // "1.5" is not an integer, so reading stops at option3, after option0 has already been stored.
    EXPECT_FALSE(ReadBrushText("<Brush type=\"wc\" option0=\"500\" option3=\"1.5\" R=\"40\"/>", failed));
    EXPECT_EQ(failed.m_params.m_value[0], 100);
    EXPECT_EQ(failed.m_R, 10.0); // R comes after the parameters and is not read
    // A number too large for 32 bits counts as malformed. It is not clamped the way 500 is above.
    CBrushInfo overflow;
    EXPECT_FALSE(ReadBrushText("<Brush type=\"wc\" option1=\"99999999999\"/>", overflow));
}

TEST(BrushXmlTest, PressureShaping)
{
    // Keys left out keep their defaults, here the linear fade and a fade-out length of 0.5.
    const CBrushInfo fade =
        ReadBrushOk("<Brush pp=\"true\" ppFadeInLen=\"0.25\" ppInkPoolOutAdd=\"0.3\" ppInkFunc=\"drop\"/>");
    EXPECT_TRUE(fade.m_shaping.m_pp);
    EXPECT_EQ(fade.m_shaping.m_fadeFunc, kFadeLinear);
    EXPECT_EQ(fade.m_shaping.m_fadeInLen, 0.25);
    EXPECT_EQ(fade.m_shaping.m_fadeOutLen, 0.5);
    EXPECT_EQ(fade.m_shaping.m_inkPoolOutAdd, 0.3);
    EXPECT_EQ(fade.m_shaping.m_inkFunc, kInkDrop);
    // The iriNuki key alone does not switch the shaping on; that takes pp.
    EXPECT_FALSE(ReadBrushOk("<Brush iriNuki=\"true\"/>").m_shaping.m_pp);

    CBrushInfo brush;
    brush.m_shaping.m_pp = true;
    brush.m_shaping.SetInkPoolPreset();
    const CBrushInfo back = RoundTrip(brush);
    // Equal text shows only that the written keys agree. A field missing from both outputs would
    // go unnoticed, so two preset values are also checked directly.
    EXPECT_EQ(PrintBrushElement(back, true, true), PrintBrushElement(brush, true, true));
    EXPECT_EQ(back.m_shaping.m_inkPoolInLen, 0.15);
    EXPECT_EQ(back.m_shaping.m_stylusMul, 0.8);
}

TEST(BrushXmlTest, UnifiedBlocksAreWrittenDenselyAndReadInOrder)
{
    CBrushInfo brush;
    brush.SetTypeUnified();
    // Blocks 0 and 2 are on and block 1 is off, so two uStroke elements are written. Their
    // position is not stored, and the settings of block 2 come back in block 1.
    brush.m_unified.m_blocks[1].SetEnabled(false);
    brush.m_unified.m_blocks[2].SetEnabled(true);
    brush.m_unified.m_blocks[2].SetInterval(0.5);
    brush.m_unified.m_blocks[2].SetMerge(kMergeMask);
    const std::string xml = PrintBrushElement(brush, false, true);
    TiXmlDocument doc;
    ASSERT_TRUE(XmlParseBounded(doc, xml));
    EXPECT_EQ(XmlCountChildren(doc.RootElement(), "uStroke"), 2);
    EXPECT_EQ(XmlCountChildren(doc.RootElement(), "uUnified"), 1);
    EXPECT_EQ(xml.find("pressWidth"), std::string::npos); // no classic keys

    const CBrushInfo back = ReadBrushOk(xml);
    EXPECT_TRUE(back.m_unified.m_blocks[1].IsEnabled());
    EXPECT_EQ(back.m_unified.m_blocks[1].GetInterval(), 0.5);
    EXPECT_TRUE(back.m_unified.m_blocks[1].IsMergeMask());
    EXPECT_FALSE(back.m_unified.m_blocks[2].IsEnabled());
}

TEST(BrushXmlTest, UnifiedReadsThreeBlocksAndBlockZeroMergesNormally)
{
    // Four strokes are supplied for three blocks. The fourth has the interval 0.9, which would
    // show up if it replaced an earlier one. Block 0 ignores "clipping" and merges normally.
    const std::string stroke = "<uStroke uEnabled=\"true\" uMerge=\"clipping\" uInterval=\"0.2\"/>";
    const CBrushInfo brush = ReadBrushOk("<Brush type=\"unified\"><uUnified uDest=\"layer\"/>" + stroke + stroke +
                                         stroke + "<uStroke uEnabled=\"true\" uInterval=\"0.9\"/></Brush>");
    EXPECT_TRUE(brush.m_unified.IsDestLayer());
    EXPECT_TRUE(brush.m_unified.m_blocks[0].IsMergeNormal());
    for (const TUnifiedTip& block : brush.m_unified.m_blocks) {
        EXPECT_TRUE(block.IsEnabled());
        EXPECT_EQ(block.GetInterval(), 0.2);
    }
    EXPECT_TRUE(brush.m_unified.m_blocks[2].IsMergeClipping());

    // An error inside a child element fails the read of the whole brush.
    CBrushInfo bad;
    EXPECT_FALSE(ReadBrushText("<Brush type=\"unified\"><uStroke uAASoftness=\"x\"/></Brush>", bad));
}

TEST(BrushXmlTest, LayoutZeroConvertsTheOldParameterSets)
{
    const std::string xml = "<Brush type=\"scatter\" option3=\"1\" option4=\"60\" option5=\"70\" option6=\"1\"/>";
    // Version 0 moves values two slots up: option4 goes to slot 6, option5 to 7 and option6 to 8.
    // Slot 3 changes from 1 to 0, and slot 5, now free, holds 100.
    const CBrushInfo old = ReadBrushOk(xml, 0);
    EXPECT_EQ(old.m_params.m_value[3], 0);
    EXPECT_EQ(old.m_params.m_value[5], 100);
    EXPECT_EQ(old.m_params.m_value[6], 1); // 60 moved here, a switch
    EXPECT_EQ(old.m_params.m_value[7], 70);
    EXPECT_EQ(old.m_params.m_value[8], 1);
    // At version 1 the same text is taken slot by slot without any move.
    const CBrushInfo current = ReadBrushOk(xml, 1);
    EXPECT_EQ(current.m_params.m_value[3], 1);
    EXPECT_EQ(current.m_params.m_value[4], 60);
}

TEST(BrushXmlTest, ClassicBrushRoundTrip)
{
    CBrushInfo brush;
    brush.SetTypeBitmapWc();
    brush.m_name = u"平筆 \"flat\"";
    brush.m_group = 4;
    brush.m_blend = 24;
    brush.SetSize(33.3, true);
    // The current size differs from the size, 20.25 against 33.3, so it needs its own key to
    // survive.
    brush.SetCurSize(20.25);
    brush.m_minR = 0.125;
    brush.m_alpha = 0.6;
    brush.m_control = 1.75;
    brush.m_correction = 12;
    TUnifiedTip& block = brush.m_unified.m_blocks[0];
    block.m_tips[0].m_file = u"flat.png";
    block.m_textureFile = u"paper.kzp";
    block.m_textureOp = kTextureMul2;
    block.m_textureEffect = 0.4;
    block.m_textureRandomOfs = 1;
    block.SetStrokeColor(kColorSpec);
    block.m_strokeColorSpec = 0xFFAABBCCu;
    block.m_aa = kAAOn;
    // Values alternate between the minimum and one above it, staying in range so that the clamp on
    // reading does not change them.
    for (int i = 0; i < brush.m_params.m_count; ++i)
        brush.m_params.m_value[i] = brush.m_params.m_min[i] + i % 2;

    const CBrushInfo back = RoundTrip(brush);
    EXPECT_EQ(PrintBrushElement(back, true, true), PrintBrushElement(brush, true, true));
    EXPECT_EQ(back.m_name, brush.m_name);
    EXPECT_EQ(back.m_curR, 20.25);
    EXPECT_EQ(back.m_unified.m_blocks[0].m_strokeColorSpec, 0xFFAABBCCu);
    EXPECT_EQ(back.m_unified.m_blocks[0].m_tips[0].m_file, u"flat.png");
    // Runs past m_count to the end of the array, so slots the type does not use must match as
    // well.
    for (int i = 0; i < kMaxBrushParams; ++i)
        EXPECT_EQ(back.m_params.m_value[i], brush.m_params.m_value[i]) << i;
}

TEST(BrushXmlTest, NullElementLeavesTheBrush)
{
    CBrushInfo brush;
    brush.m_name = u"kept";
    EXPECT_FALSE(ReadBrushXml(nullptr, brush, true, 1));
    EXPECT_EQ(brush.m_name, u"kept");
    // Writing to a null element does nothing; the check is that the call returns.
    WriteBrushXml(nullptr, brush, true, true);
}

} // namespace
} // namespace vask
