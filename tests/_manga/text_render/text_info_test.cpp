#include "_manga/text_render/text_info.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

TEST(TextInfo, DefaultsAndCopy)
{
    CTextInfo text;
    EXPECT_EQ(10.0, text.m_charSize);
    EXPECT_TRUE(text.m_antiAlias);
    EXPECT_EQ(0xFF000000u, text.m_color);
    EXPECT_EQ(0xFFFFFFFFu, text.m_edgeColor[0]);
    EXPECT_EQ(0xFF000000u, text.m_edgeColor[1]);
    EXPECT_EQ(0, text.m_edgePixel[0]);
    EXPECT_EQ(0, text.GetLineCount());

    text.SetFont(u"Serif", 128);
    text.AddLine(u"one");
    text.AddLine(u"two");
    text.m_rotRad = 0.5;
    text.m_edgePixel[1] = 3;
    CTextInfo copy;
    copy.AddLine(u"old");
    copy = text;
    EXPECT_EQ(2, copy.GetLineCount());
    EXPECT_EQ(u"two", copy.m_lines[1]);
    EXPECT_EQ(u"Serif", copy.m_fontName);
    EXPECT_EQ(128, copy.m_charSet);
    EXPECT_EQ(0.5, copy.m_rotRad);
    EXPECT_EQ(3, copy.m_edgePixel[1]);
}

} // namespace
} // namespace vask
