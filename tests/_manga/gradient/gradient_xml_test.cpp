/*
 * Checks how gradients are read from and written to XML elements. Short snippets are parsed into a
 * gradient and compared field by field, and stops or properties built in code are written and
 * compared as exact text, so attribute order and number format count. Unknown words and malformed
 * numbers fall back to defaults on reading, while codes without a word are left out on writing. A
 * final round trip joins both directions and covers missing parts.
 */
#include "_manga/gradient/gradient_xml.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

#include "_manga/core/xml_access.h"
#include "_manga/image/gradient_shape.h"

namespace vask {
namespace {

std::string PrintElement(const TiXmlElement& element)
{
    TiXmlPrinter printer;
    // Stream printing drops indentation and line breaks, so an element can be compared with a
    // one-line string.
    printer.SetStreamPrinting();
    element.Accept(&printer);
    return printer.Str();
}

// The gradient of a "Gradient" element with the given content.
CGradient ReadContent(const std::string& content)
{
    TiXmlDocument doc;
    EXPECT_TRUE(XmlParseBounded(doc, "<Gradient>" + content + "</Gradient>")) << content;
    CGradient gradient;
    // A failed parse is reported above but does not stop the helper. A null root is then harmless,
    // as reading from a null element changes nothing.
    ReadGradientXml(gradient, doc.RootElement());
    return gradient;
}

TGradientStop ReadControl(const std::string& attributes)
{
    // With a single control the ends are not pinned, so its position is returned as it was read.
    const CGradient gradient = ReadContent("<Controls><Control " + attributes + "/></Controls>");
    EXPECT_EQ(1, gradient.GetStopCount()) << attributes;
    // ASSERT macros need a function returning void, so a wrong count is reported by EXPECT and a
    // default stop stands in.
    return gradient.GetStopCount() == 1 ? *gradient.GetStop(0) : TGradientStop();
}

std::string WriteStop(const TGradientStop& stop)
{
    TiXmlElement controls("Controls");
    // PrintElement gets the first child by reference, so exactly this one stop must have been
    // written.
    WriteGradientStops({stop}, &controls);
    return PrintElement(*controls.FirstChildElement());
}

TEST(GradientXml, ControlAttributesAreWrittenInTheirOrder)
{
    TGradientStop black;
    black.pos = 0.0;
    black.alpha = 1.0;
    black.interp = GRADIENT_CURVE_LINEAR;
    black.colorType = GRADIENT_COLOR_SPEC;
    black.color = 0xFF000000u;
    EXPECT_EQ("<Control pos=\"0\" alpha=\"1\" interp=\"linear\" colorType=\"spec\" colorR=\"0\" colorG=\"0\" "
              "colorB=\"0\" />",
              WriteStop(black));
    TGradientStop fore = black;
    fore.colorType = GRADIENT_COLOR_FORE;
    fore.color = 0xFF123456u;
    fore.pos = 1.0 / 3.0;
    fore.alpha = 0.5;
    fore.interp = GRADIENT_CURVE_QUINT;
    // One third is printed with six significant digits. A fore stop writes no colour channels,
    // although its color field is set.
    EXPECT_EQ("<Control pos=\"0.333333\" alpha=\"0.5\" interp=\"quint\" colorType=\"fore\" />", WriteStop(fore));
    // Codes outside the tables write no attribute.
    fore.interp = 9;
    fore.colorType = -1;
    EXPECT_EQ("<Control pos=\"0.333333\" alpha=\"0.5\" />", WriteStop(fore));
}

TEST(GradientXml, ControlSpellingsAndFallbacks)
{
    const struct {
        const char* interp;
        int curve;
    } curves[] = {{"flat", 0}, {"linear", 1}, {"smooth50", 2}, {"smooth", 3}, {"cubic", 4}, {"quint", 5},
                  {"cosine", 3}, {"power", 4}, {"Smooth", 1}, {"", 1}};
    for (const auto& c : curves) {
        const TGradientStop stop = ReadControl(std::string("interp=\"") + c.interp + "\"");
        EXPECT_EQ(c.curve, stop.interp) << c.interp;
    }
    EXPECT_EQ(GRADIENT_CURVE_LINEAR, ReadControl("").interp);

    TGradientStop cosine = ReadControl("interp=\"cosine\"");
    // The second spellings can be read but are written back as "smooth" and "cubic".
    EXPECT_NE(std::string::npos, WriteStop(cosine).find("interp=\"smooth\""));
    cosine.interp = ReadControl("interp=\"power\"").interp;
    EXPECT_NE(std::string::npos, WriteStop(cosine).find("interp=\"cubic\""));

    const struct {
        const char* word;
        int type;
    } types[] = {{"fore", 0}, {"bg", 1}, {"spec", 2}, {"SPEC", 0}, {"", 0}};
    for (const auto& t : types)
        EXPECT_EQ(t.type, ReadControl(std::string("colorType=\"") + t.word + "\"").colorType) << t.word;

    // Colours keep their low 8 bits; the alpha byte is always 255.
    EXPECT_EQ(0xFF2CFF07u, ReadControl("colorType=\"spec\" colorR=\"300\" colorG=\"-1\" colorB=\"7\"").color);
    // Channels are read for a fore stop too, but are not written again.
    const TGradientStop fore = ReadControl("colorType=\"fore\" colorR=\"1\" colorG=\"2\" colorB=\"3\"");
    EXPECT_EQ(GRADIENT_COLOR_FORE, fore.colorType);
    EXPECT_EQ(0xFF010203u, fore.color);
    EXPECT_EQ(std::string::npos, WriteStop(fore).find("colorR"));
}

TEST(GradientXml, MalformedNumbersReadAsTheirDefaults)
{
    const TGradientStop stop =
        ReadControl("pos=\"abc\" alpha=\"nan\" colorType=\"spec\" colorR=\"1e3\" colorG=\"99999999999\" colorB=\"x\"");
    EXPECT_EQ(0.0, stop.pos);
    EXPECT_EQ(0.0, stop.alpha);
    EXPECT_EQ(0xFF000000u, stop.color);
    EXPECT_EQ(0.0, ReadControl("alpha=\"inf\"").alpha);
    // A well-formed value passes, so the zeros above come from the malformed text.
    EXPECT_EQ(0.25, ReadControl("alpha=\"0.25\"").alpha);

    const CGradient gradient = ReadContent("<Prop hue=\"1e99\" repeat=\"two\" aa=\"1\"/>");
    EXPECT_EQ(0, gradient.GetHue());
    EXPECT_EQ(1, gradient.GetRepeat());
    EXPECT_TRUE(gradient.GetAntiAlias());
}

TEST(GradientXml, PropReadsAndWritesEveryAttribute)
{
    // The three escaped bytes are the UTF-8 form of U+6708. The name must come through as UTF-16,
    // with the ampersand entity decoded.
    const CGradient gradient = ReadContent("<Prop name=\"Sky &amp; \xE6\x9C\x88\" type=\"conic\" spread=\"reflect\" "
                                           "hue=\"-20\" aa=\"false\" repeat=\"3\"/>");
    EXPECT_EQ(u"Sky & \u6708", gradient.GetName());
    EXPECT_EQ(GRADIENT_ANGULAR, gradient.GetType());
    EXPECT_EQ(GRADIENT_REFLECT, gradient.GetSpread());
    EXPECT_EQ(-20, gradient.GetHue());
    EXPECT_FALSE(gradient.GetAntiAlias());
    EXPECT_EQ(3, gradient.GetRepeat());
    // No "PropSrc": the saved copy keeps its defaults.
    EXPECT_TRUE(gradient.IsModified());

    TiXmlElement prop("Prop");
    WriteGradientProp(gradient.m_prop, &prop);
    // Writing encodes the ampersand and the UTF-8 bytes again, and the angular type is spelled
    // "conic".
    EXPECT_EQ("<Prop name=\"Sky &amp; \xE6\x9C\x88\" type=\"conic\" spread=\"reflect\" hue=\"-20\" aa=\"false\" "
              "repeat=\"3\" />",
              PrintElement(prop));

    const struct {
        const char* attributes;
        int type;
        int spread;
    } words[] = {{"type=\"radial\" spread=\"repeat\"", 1, 1}, {"type=\"linear\" spread=\"pad\"", 0, 0},
                 {"type=\"round\" spread=\"wrap\"", 0, 0}};
    for (const auto& w : words) {
        const CGradient read = ReadContent(std::string("<Prop ") + w.attributes + "/>");
        EXPECT_EQ(w.type, read.GetType()) << w.attributes;
        EXPECT_EQ(w.spread, read.GetSpread()) << w.attributes;
    }
    TGradientProp odd;
    // Codes 3 and -1 have no word, so the type and spread attributes are left out while the rest
    // are written.
    odd.type = 3;
    odd.spread = -1;
    TiXmlElement oddElement("Prop");
    WriteGradientProp(odd, &oddElement);
    EXPECT_EQ("<Prop name=\"\" hue=\"0\" aa=\"true\" repeat=\"1\" />", PrintElement(oddElement));
}

TEST(GradientXml, StopListsArePinnedAndBounded)
{
    // The live list has its ends pinned, 0.2 to 0 and 0.7 to 1, and the foreign element between
    // them is passed over. The saved list has one stop, which keeps 0.5.
    const CGradient gradient = ReadContent("<Controls><Control pos=\"0.2\"/><Other/><Control pos=\"0.7\"/></Controls>"
                                           "<ControlsSrc><Control pos=\"0.5\"/></ControlsSrc>");
    ASSERT_EQ(2, gradient.GetStopCount());
    EXPECT_EQ(0.0, gradient.GetStop(0)->pos);
    EXPECT_EQ(1.0, gradient.GetStop(1)->pos);
    ASSERT_EQ(1u, gradient.m_controlsSrc.size());
    EXPECT_EQ(0.5, gradient.m_controlsSrc[0].pos);

    std::string many = "<Controls>";
    // Five controls past the limit are dropped, and the ones before them are still read.
    for (int i = 0; i < kMaxGradientStops + 5; ++i)
        many += "<Control/>";
    EXPECT_EQ(kMaxGradientStops, ReadContent(many + "</Controls>").GetStopCount());
}

TEST(GradientXml, WrittenGradientsReadBackTheSame)
{
    CGradient gradient;
    gradient.Init(u"Dusk", GRADIENT_CIRCULAR, GRADIENT_REPEAT);
    // Committing before the hue and the stops are set makes the live and saved sides differ, so a
    // mix-up of Prop and PropSrc would show.
    gradient.Commit();
    gradient.SetHue(45);
    gradient.AddColorStop(0xFF102030u, 0.75, GRADIENT_CURVE_SMOOTH50, 0.0);
    gradient.AddColorStop(0xFFFFFFFFu, 1.0, GRADIENT_CURVE_CUBIC, 0.5);
    gradient.AddColorStop(0xFF000000u, 1.0, GRADIENT_CURVE_LINEAR, 1.0);
    gradient.GetStop(2)->colorType = GRADIENT_COLOR_BG;
    // A bg stop is written without its channels and reads back as opaque black, so it must hold
    // that colour for the lists to compare equal.
    gradient.GetStop(2)->color = 0xFF000000u;
    gradient.m_importFileName = u"dusk.kzg";

    TiXmlElement element("Gradient");
    WriteGradientXml(gradient, &element);
    const std::string written = PrintElement(element);
    // Finding the text at offset 0 makes this a prefix check, leaving the rest of the element
    // open.
    EXPECT_EQ(0u, written.find("<Gradient importFileName=\"dusk.kzg\"><Prop name=\"Dusk\" type=\"radial\" "
                               "spread=\"repeat\" hue=\"45\" aa=\"true\" repeat=\"1\" /><PropSrc "));
    CGradient read;
    ReadGradientXml(read, &element);
    EXPECT_EQ(gradient.m_prop, read.m_prop);
    EXPECT_EQ(gradient.m_propSrc, read.m_propSrc);
    EXPECT_EQ(gradient.m_controls, read.m_controls);
    EXPECT_TRUE(read.m_controlsSrc.empty());
    EXPECT_EQ(u"dusk.kzg", read.m_importFileName);

    // Without an import file name there is no attribute, and reading one
    // without it empties the name.
    read.m_importFileName.clear();
    TiXmlElement plain("Gradient");
    WriteGradientXml(read, &plain);
    EXPECT_EQ(nullptr, plain.Attribute("importFileName"));
    CGradient named;
    named.m_importFileName = u"old.kzg";
    ReadGradientXml(named, &plain);
    EXPECT_TRUE(named.m_importFileName.empty());

    // Missing children leave their parts; a null element changes nothing.
    CGradient kept = gradient;
    ReadGradientXml(kept, nullptr);
    TiXmlElement onlyProp("Gradient");
    TiXmlElement prop("Prop");
    prop.SetAttribute("name", "Other");
    // InsertEndChild stores a copy, so prop can remain a local object.
    onlyProp.InsertEndChild(prop);
    ReadGradientXml(kept, &onlyProp);
    EXPECT_EQ(u"Other", kept.GetName());
    // There is no Controls child here, so the stops are kept while the name is replaced.
    EXPECT_EQ(gradient.m_controls, kept.m_controls);
}

} // namespace
} // namespace vask
