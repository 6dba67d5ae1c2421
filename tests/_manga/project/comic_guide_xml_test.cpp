/*
 * Checks the attributes of a comic guide in both directions: exact text on writing, and on reading
 * the values given to absent, unknown or malformed ones. Reading goes field by field into an
 * existing guide, so what a guide holds after an exception depends on the order of the attributes.
 */
#include "_manga/project/comic_guide_xml.h"

#include "_manga/document/comic_guide.h"
#include "tests/_manga/project/project_xml_test_util.h"

#include <boost/lexical_cast.hpp>
#include <gtest/gtest.h>
#include <tinyxml.h>

namespace vask {
namespace {

TEST(ComicGuideXmlTest, WritesEveryAttributeAndReadsItBack)
{
    TComicGuide guide;
    guide.m_visible = 1;
    guide.m_dpi = 350;
    guide.m_spread = 1;
    guide.m_bleed = 0.5;
    guide.m_spineWidth = 1.25;
    guide.m_outerWidth = 18.2;
    guide.m_outerHeight = 1234567.0;
    guide.m_innerWidth = 1500;
    guide.m_innerHeight = 2000;
    guide.m_outerWidthUnit = 1;
    guide.m_outerHeightUnit = 2;
    guide.m_innerWidthUnit = 0;
    // Not a known unit: it is written as "px" like 0, and so reads back as 0 and not as 3.
    guide.m_innerHeightUnit = 3;
    TiXmlElement element("ComicGuide");
    WriteComicGuideXml(guide, &element);
    const std::string xml = PrintElement(element);
    EXPECT_EQ("<ComicGuide visible=\"true\" dpi=\"350\" spread=\"true\" nuritashi=\"0.5\" spineWidth=\"1.25\" "
              "outerWidth=\"18.2\" outerHeight=\"1.23457e+06\" innerWidth=\"1500\" innerHeight=\"2000\" "
              "outerWidthUnit=\"cm\" outerHeightUnit=\"inch\" innerWidthUnit=\"px\" innerHeightUnit=\"px\" />",
              xml);
    TComicGuide read;
    // Has no attribute of its own, so the 0 set here has to survive the read.
    read.m_configured = 0;
    auto doc = ParseXml(xml);
    ReadComicGuideXml(read, doc->RootElement());
    EXPECT_EQ(0, read.m_configured);
    EXPECT_EQ(1, read.m_visible);
    EXPECT_EQ(350, read.m_dpi);
    EXPECT_EQ(1.25, read.m_spineWidth);
    EXPECT_EQ(1234570.0, read.m_outerHeight);
    EXPECT_EQ(2, read.m_outerHeightUnit);
    EXPECT_EQ(0, read.m_innerHeightUnit);
    TiXmlElement again("ComicGuide");
    WriteComicGuideXml(read, &again);
    // Rounding happens once: 1234567 became 1234570, which prints as the same 1.23457e+06, so a
    // second save gives identical text.
    EXPECT_EQ(xml, PrintElement(again));
}

TEST(ComicGuideXmlTest, EmptyElementReadsTheReadingDefaults)
{
    TComicGuide guide;
    // These three start away from the expected values, which shows that absent attributes
    // overwrite a field and do not leave it alone. The unknown unit "mm" reads as 0, and so does
    // the empty dpi.
    guide.m_visible = 1;
    guide.m_spread = 1;
    guide.m_outerWidthUnit = 1;
    auto doc = ParseXml("<ComicGuide innerWidthUnit=\"mm\" dpi=\"\"/>");
    ReadComicGuideXml(guide, doc->RootElement());
    EXPECT_EQ(0, guide.m_visible);
    EXPECT_EQ(0, guide.m_dpi);
    EXPECT_EQ(0, guide.m_spread);
    EXPECT_EQ(0.3, guide.m_bleed);
    EXPECT_EQ(0.0, guide.m_spineWidth);
    EXPECT_EQ(2.0, guide.m_outerWidth);
    EXPECT_EQ(2.0, guide.m_outerHeight);
    EXPECT_EQ(1.0, guide.m_innerWidth);
    EXPECT_EQ(1.0, guide.m_innerHeight);
    EXPECT_EQ(0, guide.m_outerWidthUnit);
    EXPECT_EQ(0, guide.m_innerWidthUnit);
}

TEST(ComicGuideXmlTest, MalformedNumberThrowsAfterTheEarlierFields)
{
    TComicGuide guide;
    // The text "inf" counts as malformed here. Visible and dpi come before it and keep what was
    // read.
    auto doc = ParseXml("<ComicGuide visible=\"true\" dpi=\"72\" nuritashi=\"inf\" spineWidth=\"4\"/>");
    EXPECT_THROW(ReadComicGuideXml(guide, doc->RootElement()), boost::bad_lexical_cast);
    EXPECT_EQ(1, guide.m_visible);
    EXPECT_EQ(72, guide.m_dpi);
    // The difference is zero only if the spine width still has its constructor's value, so the 4
    // after the bad attribute was not read.
    EXPECT_EQ(0.0, TComicGuide().m_spineWidth - guide.m_spineWidth);
}

} // namespace
} // namespace vask
