/*
 * Checks how a CTextInfo becomes attributes and Line children of an XML element, and how it is
 * read back. The write tests compare printed text without indents or line breaks, so attribute
 * order and quoting count. The read tests parse through ParseXml, whose document must outlive the
 * element pointer taken from RootElement. Some reads start from preset fields, which tells a kept
 * value from an overwritten one.
 */
#include "_manga/project/text_object_xml.h"

#include "_manga/text_render/text_info.h"
#include "tests/_manga/project/project_xml_test_util.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

namespace vask {
namespace {

// Edge 0 has a width while edge 1 has a colour but width 0, so only the first shows up in the XML.
// The emoji needs a surrogate pair in UTF-16 and four bytes in UTF-8.
CTextInfo MakeStyledText()
{
    CTextInfo text;
    text.SetFont(u"\u6e38\u30b4\u30b7\u30c3\u30af", 128);
    text.m_unit = 1;
    text.m_charSize = 12.5;
    text.m_lineMargin = 3;
    text.m_charMargin = -1.5;
    text.m_column = true;
    text.m_italic = true;
    text.m_under = true;
    text.m_align = 1;
    text.m_rotRad = 0.7853981634;
    text.m_edgePixel[0] = 3;
    text.m_edgeColor[0] = 0x80FF0000u;
    text.m_edgePixel[1] = 0;
    text.m_edgeColor[1] = 0xFF00FF00u;
    text.AddLine(u"\u65e5\u672c\u8a9e\U0001F600");
    text.AddLine(u"a & b < c \"d\" 'e'");
    text.AddLine(u"");
    return text;
}

TEST(TextObjectXmlTest, WritesAttributesInOrderWithLines)
{
    TiXmlElement element("S");
    WriteTextObject(&element, MakeStyledText());
    // The angle is written with six significant digits, and the edge colour loses its alpha byte:
    // 0x80FF0000 gives FF0000. TinyXML delimits a value that contains a double quote with single
    // quotes, hence the different second Line.
    EXPECT_EQ("<S type=\"text\" font=\"\xE6\xB8\xB8\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF\" unit=\"pixel\" "
              "cs=\"12.5\" lm=\"3\" cm=\"-1.5\" column=\"true\" bold=\"false\" italic=\"true\" strike=\"false\" "
              "under=\"true\" align=\"center\" rotRad=\"0.785398\" edgePixel=\"3\" edgeColor=\"FF0000\">"
              "<Line text=\"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xF0\x9F\x98\x80\" />"
              "<Line text='a &amp; b &lt; c &quot;d&quot; &apos;e&apos;' /><Line text=\"\" /></S>",
              PrintElement(element));
}

TEST(TextObjectXmlTest, RoundTripKeepsTextAndGivesTheSameXml)
{
    const CTextInfo original = MakeStyledText();
    TiXmlElement first("S");
    WriteTextObject(&first, original);
    auto doc = ParseXml(PrintElement(first));
    CTextInfo read;
    ReadTextObject(doc->RootElement(), read);
    EXPECT_EQ(original.m_fontName, read.m_fontName);
    // The character set 128 has no attribute, so it does not survive the trip.
    EXPECT_EQ(0, read.m_charSet);
    EXPECT_EQ(original.m_lines, read.m_lines);
    EXPECT_EQ(1, read.m_unit);
    EXPECT_EQ(12.5, read.m_charSize);
    EXPECT_EQ(0.785398, read.m_rotRad);
    // The alpha 0x80 was not written and comes back as 0xFF.
    EXPECT_EQ(0xFFFF0000u, read.m_edgeColor[0]);
    EXPECT_EQ(0xFF000000u, read.m_edgeColor[1]);
    EXPECT_EQ(0, read.m_edgePixel[1]);
    TiXmlElement second("S");
    WriteTextObject(&second, read);
    // The first write already rounded the angle to 0.785398, so writing it again changes nothing.
    EXPECT_EQ(PrintElement(first), PrintElement(second));
}

TEST(TextObjectXmlTest, ExistingAttributeKeepsItsPlaceAndLinesFollowChildren)
{
    auto doc = ParseXml("<Layer cs=\"99\" tofsx=\"4\"><Child/></Layer>");
    CTextInfo text;
    text.AddLine(u"x");
    WriteTextObject(doc->RootElement(), text);
    const std::string xml = PrintElement(*doc->RootElement());
    // The existing cs is overwritten where it stands, 99 becoming the 10 of a fresh CTextInfo;
    // attributes that were missing are appended after tofsx.
    EXPECT_EQ(0u, xml.find("<Layer cs=\"10\" tofsx=\"4\" type=\"text\""));
    EXPECT_NE(std::string::npos, xml.find("<Child /><Line text=\"x\" /></Layer>"));
}

TEST(TextObjectXmlTest, WordsOutsideTheTablesAndEdgeDefaults)
{
    CTextInfo text;
    text.m_unit = 5;
    text.m_align = 7;
    text.m_edgePixel[0] = -2;
    TiXmlElement element("S");
    WriteTextObject(&element, text);
    const std::string xml = PrintElement(element);
    // Values without a word fall back to pt and top, and a width of -2 counts as no edge.
    EXPECT_NE(std::string::npos, xml.find("unit=\"pt\""));
    EXPECT_NE(std::string::npos, xml.find("align=\"top\""));
    EXPECT_EQ(std::string::npos, xml.find("edge"));
    EXPECT_EQ(std::string::npos, xml.find("<Line"));

    CTextInfo read;
    read.m_unit = 1;
    read.m_align = 1;
    auto doc = ParseXml("<S unit=\"mm\" align=\"left\"/>");
    ReadTextObject(doc->RootElement(), read);
    EXPECT_EQ(1, read.m_unit);
    EXPECT_EQ(1, read.m_align);
    // A missing cs sets 0 instead of leaving the 10 that a fresh object holds, unlike the unknown
    // words above, which keep the field.
    EXPECT_EQ(0.0, read.m_charSize);
    EXPECT_EQ(0xFFFFFFFFu, read.m_edgeColor[0]);
    EXPECT_EQ(0u, read.m_lines.size());

    // Two words share the value 2, and matching is by case, so Center is unknown.
    const struct {
        const char* word;
        int32_t align;
    } aligns[] = {{"center", 1}, {"bottom", 2}, {"right", 2}, {"top", 0}, {"Center", 0}};
    for (const auto& a : aligns) {
        CTextInfo t;
        auto d = ParseXml(std::string("<S align=\"") + a.word + "\"/>");
        ReadTextObject(d->RootElement(), t);
        EXPECT_EQ(a.align, t.m_align) << a.word;
    }
}

TEST(TextObjectXmlTest, MalformedNumberStopsOnlyTheRestOfTheNumbers)
{
    CTextInfo text;
    text.m_charSize = 7;
    text.m_charMargin = 2;
    text.m_rotRad = 0.5;
    text.m_edgePixel[0] = 4;
    auto doc = ParseXml("<S cs=\"big\" cm=\"9\" lm=\"9\" rotRad=\"1\" edgePixel=\"8\" bold=\"1\" italic=\"true\">"
                        "<Line text=\"one\"/></S>");
    ReadTextObject(doc->RootElement(), text);
    // After the bad cs the other numbers keep their preset values although they are well formed.
    // Flags and lines are still read, and a flag needs the word true: 1 does not set bold.
    EXPECT_EQ(7.0, text.m_charSize);
    EXPECT_EQ(2.0, text.m_charMargin);
    EXPECT_EQ(0.5, text.m_rotRad);
    EXPECT_EQ(4, text.m_edgePixel[0]);
    EXPECT_FALSE(text.m_bold);
    EXPECT_TRUE(text.m_italic);
    ASSERT_EQ(1, text.GetLineCount());

    CTextInfo later;
    auto doc2 = ParseXml("<S cs=\"11\" cm=\"1\" lm=\"2\" rotRad=\"nan\" edgePixel=\"8\"/>");
    ReadTextObject(doc2->RootElement(), later);
    EXPECT_EQ(11.0, later.m_charSize);
    EXPECT_EQ(2.0, later.m_lineMargin);
    // nan is refused like a word; the numbers taken before it stay, and the edge after it is not
    // read.
    EXPECT_EQ(0.0, later.m_rotRad);
    EXPECT_EQ(0, later.m_edgePixel[0]);
}

TEST(TextObjectXmlTest, ReadingTwiceDoublesTheLines)
{
    auto doc = ParseXml("<S><Line text=\"a\"/><Line/><Other/></S>");
    CTextInfo text;
    ReadTextObject(doc->RootElement(), text);
    ReadTextObject(doc->RootElement(), text);
    // Reading appends without clearing. Each pass adds two lines, since a Line without text gives
    // an empty one and Other is skipped, so index 2 is the first line of the second pass.
    ASSERT_EQ(4, text.GetLineCount());
    EXPECT_EQ(WString(u"a"), text.GetLine(2));
    EXPECT_EQ(WString(), text.GetLine(3));
}

} // namespace
} // namespace vask
