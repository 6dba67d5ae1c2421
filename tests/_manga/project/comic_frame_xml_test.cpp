/*
 * Checks how a comic paper's sizes are written as attributes of an XML element and read back into
 * the structure. Six significant digits are kept, so a round trip may round a value, and
 * attributes left out do not read the same as the structure's own defaults.
 */
#include "_manga/project/comic_frame_xml.h"

#include "_manga/layer/vector_prop.h"
#include "tests/_manga/project/project_xml_test_util.h"

#include <boost/lexical_cast.hpp>
#include <gtest/gtest.h>
#include <tinyxml.h>

namespace vask {
namespace {

TEST(ComicFrameXmlTest, WritesSixSignificantDigits)
{
    TComicPaper paper;
    paper.m_innerWidth = 21.25;
    paper.m_outerWidth = 1234567;
    paper.m_open = true;
    TiXmlElement element("S");
    WriteComicFrame(&element, paper);
    EXPECT_EQ("<S innerWidth=\"21.25\" innerHeight=\"30\" outerWidth=\"1.23457e+06\" outerHeight=\"36.4\" "
              "cutSize=\"0.5\" open=\"true\" openOffset=\"0\" />",
              PrintElement(element));
    TComicPaper read;
    ReadComicFrame(&element, read);
    EXPECT_EQ(21.25, read.m_innerWidth);
    // 1234567 was written as 1.23457e+06, so the last digit is lost on reading.
    EXPECT_EQ(1234570.0, read.m_outerWidth);
    EXPECT_TRUE(read.m_open);
}

TEST(ComicFrameXmlTest, AbsentValuesReadZeroAndOnlyExactTrueOpens)
{
    for (const char* open : {"", " open=\"True\"", " open=\"1\""}) {
        auto doc = ParseXml(std::string("<S type=\"comic\"") + open + "/>");
        TComicPaper paper;
        // Set beforehand, so that the false expected below must come from the reader.
        paper.m_open = true;
        ReadComicFrame(doc->RootElement(), paper);
        EXPECT_EQ(0.0, paper.m_innerWidth);
        EXPECT_EQ(0.0, paper.m_outerHeight);
        EXPECT_EQ(0.0, paper.m_cutSize);
        EXPECT_FALSE(paper.m_open) << open;
        EXPECT_EQ(0.0, paper.m_openOffset);
    }
}

TEST(ComicFrameXmlTest, MalformedSizeThrowsKeepingEarlierFields)
{
    auto doc = ParseXml("<S innerWidth=\"5\" innerHeight=\"x\" outerWidth=\"9\"/>");
    TComicPaper paper;
    EXPECT_THROW(ReadComicFrame(doc->RootElement(), paper), boost::bad_lexical_cast);
    EXPECT_EQ(5.0, paper.m_innerWidth);
    // Attributes are read in order and the second one throws: 30 and 25.7 are the constructor's
    // values, and the valid outerWidth of 9 is never reached.
    EXPECT_EQ(30.0, paper.m_innerHeight);
    EXPECT_EQ(25.7, paper.m_outerWidth);
}

} // namespace
} // namespace vask
