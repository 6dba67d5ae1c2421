/*
 * Checks the helpers that look up child elements and read or write attributes of a TinyXML tree,
 * and the parser that refuses oversized, too deeply nested or badly encoded text before it yields
 * a document. The lookup tests share a fixture that parses one small document. The parser tests
 * feed tables of texts with the expected answer, and for accepted nesting cases they also measure
 * the tree that came out.
 */
#include "_manga/core/xml_access.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vask {
namespace {

// The brushes are separated by a comment, a group, text and a "Brush" in other case, so an index
// must count matching elements and not nodes. The second has an empty name, and the last has no
// id.
const char kDocument[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<list>"
    "  <brush id=\"1\" name=\"Pen\"/>"
    "  <!-- a comment -->"
    "  <group id=\"g\"/>"
    "  text"
    "  <brush id=\"2\" name=\"\"/>"
    "  <Brush id=\"3\"/>"
    "  <brush name=\"Last\"/>"
    "</list>";

class XmlAccess : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every test parses afresh, so attributes written by one do not reach the next. The
        // document owns the elements, so m_list is valid only as long as m_doc keeps its tree.
        m_doc.Parse(kDocument);
        ASSERT_FALSE(m_doc.Error()) << m_doc.ErrorDesc();
        m_list = m_doc.FirstChildElement("list");
        ASSERT_NE(nullptr, m_list);
    }

    TiXmlDocument m_doc;
    TiXmlElement* m_list = nullptr;
};

TEST_F(XmlAccess, ChildrenOfOneNameAreCountedAndIndexedInDocumentOrder)
{
    EXPECT_EQ(3, XmlCountChildren(m_list, "brush")); // "Brush" differs in case
    EXPECT_EQ(1, XmlCountChildren(m_list, "Brush"));
    EXPECT_EQ("1", XmlGetAttr(XmlGetChild(m_list, "brush", 0), "id"));
    EXPECT_EQ("2", XmlGetAttr(XmlGetChild(m_list, "brush", 1), "id")); // the group between does not count
    EXPECT_EQ("Last", XmlGetAttr(XmlGetChild(m_list, "brush", 2), "name"));
    EXPECT_EQ(nullptr, XmlGetChild(m_list, "brush", 3));
    EXPECT_EQ(nullptr, XmlGetChild(m_list, "brush", -1));
    EXPECT_EQ(XmlGetChild(m_list, "brush", 2), XmlGetLastChild(m_list, "brush"));
    EXPECT_EQ(1, XmlCountChildren(&m_doc, "list"));
    const std::vector<const TiXmlElement*> brushes{XmlGetChild(m_list, "brush", 0), XmlGetChild(m_list, "brush", 1),
                                                   XmlGetChild(m_list, "brush", 2)};
    EXPECT_EQ(brushes, XmlChildren(m_list, "brush"));
    EXPECT_TRUE(XmlChildren(m_list, "tip").empty());
    EXPECT_TRUE(XmlChildren(nullptr, "brush").empty());
}

TEST_F(XmlAccess, MissingChildrenAndNullNodes)
{
    EXPECT_EQ(0, XmlCountChildren(m_list, "tip"));
    EXPECT_EQ(nullptr, XmlGetChild(m_list, "tip", 0));
    EXPECT_EQ(nullptr, XmlGetLastChild(m_list, "tip"));
    EXPECT_EQ(nullptr, XmlFindChildByAttr(m_list, "tip", "id", "1"));
    // Chained lookups through a missing element stay harmless.
    TiXmlElement* missing = XmlGetChild(m_list, "tip", 0);
    EXPECT_EQ(0, XmlCountChildren(missing, "brush"));
    EXPECT_EQ(nullptr, XmlGetLastChild(missing, "brush"));
    EXPECT_EQ("", XmlGetAttr(missing, "id"));
    EXPECT_TRUE(XmlGetAttrW(missing, "id").empty());
    // Writing to a null element must simply do nothing; there is no result to check.
    XmlSetAttrW(missing, "id", u"x");
}

TEST_F(XmlAccess, FindChildByAttributeMatchesExactly)
{
    EXPECT_EQ(XmlGetChild(m_list, "brush", 1), XmlFindChildByAttr(m_list, "brush", "id", "2"));
    EXPECT_EQ(XmlGetChild(m_list, "brush", 1), XmlFindChildByAttr(m_list, "brush", "name", ""));
    EXPECT_EQ(nullptr, XmlFindChildByAttr(m_list, "brush", "name", "pen"));
    EXPECT_EQ(nullptr, XmlFindChildByAttr(m_list, "brush", "id", "3")); // only on "Brush"
    // An element without the attribute does not match an empty value.
    EXPECT_EQ(nullptr, XmlFindChildByAttr(m_list, "group", "name", ""));
}

TEST_F(XmlAccess, EmptyAndAbsentAttributesReadAsEmpty)
{
    TiXmlElement* second = XmlGetChild(m_list, "brush", 1);
    // An empty name and an absent size read the same. Where the difference matters,
    // XmlFindChildByAttr tells them apart, since it matches an empty value only if the attribute
    // exists.
    EXPECT_EQ("", XmlGetAttr(second, "name"));
    EXPECT_EQ("", XmlGetAttr(second, "size"));
    EXPECT_TRUE(XmlGetAttrW(second, "name").empty());
    EXPECT_TRUE(XmlGetAttrW(second, "size").empty());
}

TEST_F(XmlAccess, WideValuesSurviveAWriteAndReadOfTheFile)
{
    // The name mixes characters that XML must escape, ones that take two or three bytes in UTF-8,
    // and one above U+FFFF, which needs a surrogate pair in UTF-16.
    const WString name = u"\u30da\u30f3 <\"&'> \u00e9 \U0001F600";
    TiXmlElement* first = XmlGetChild(m_list, "brush", 0);
    XmlSetAttrW(first, "name", name); // replaces
    XmlSetAttrW(first, "extra", name); // adds
    // The explicit length keeps the zero inside the string; without it the constructor would stop
    // there by itself. The value is written only up to the zero, so "ab" comes back.
    XmlSetAttrW(first, "cut", WString(u"ab\0cd", 5));
    // U+FEFF, U+FFFE and U+FFFF are left out on writing, and the letters around them close up to
    // "abc". XmlParseBounded refuses a U+FEFF inside the text, so a kept one would make the output
    // unreadable to it.
    XmlSetAttrW(first, "marks", u"a\uFEFFb\uFFFEc\uFFFF");

    TiXmlPrinter printer;
    // Printing and parsing again takes the values through escaping and encoding; reading them from
    // the same tree would not.
    m_doc.Accept(&printer);
    TiXmlDocument reread;
    reread.Parse(printer.CStr());
    ASSERT_FALSE(reread.Error()) << reread.ErrorDesc();
    const TiXmlElement* copy = XmlGetChild(reread.FirstChildElement("list"), "brush", 0);
    EXPECT_EQ(name, XmlGetAttrW(copy, "name"));
    EXPECT_EQ(name, XmlGetAttrW(copy, "extra"));
    EXPECT_EQ(u"ab", XmlGetAttrW(copy, "cut"));
    EXPECT_EQ(u"abc", XmlGetAttrW(copy, "marks"));
    EXPECT_EQ("\xe3\x83\x9a\xe3\x83\xb3", XmlGetAttr(copy, "name").substr(0, 6)); // stored as UTF-8
    TiXmlDocument bounded;
    EXPECT_TRUE(XmlParseBounded(bounded, printer.CStr()));
}

std::string Repeat(const std::string& part, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += part;
    return text;
}

// Builds one chain of elements: a depth of 2 gives <a><a></a></a>.
std::string Nested(const char* name, int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += std::string("<") + name + ">";
    for (int i = 0; i < depth; ++i)
        text += std::string("</") + name + ">";
    return text;
}

// Counts element levels below the node, so a document with a lone root has depth 1. It recurses
// once per level, so it is called only on documents that passed the depth limit.
int GetDepth(const TiXmlNode* node)
{
    int deepest = 0;
    for (const TiXmlElement* child = node->FirstChildElement(); child; child = child->NextSiblingElement())
        deepest = std::max(deepest, 1 + GetDepth(child));
    return deepest;
}

TEST(XmlParseBounded, DepthIsLimitedWhereverTinyXmlWouldNest)
{
    // Seventy unclosed tags go past the limit if they count as tags. Inside a comment, a CDATA
    // section or a quoted value they are plain text, and the document is accepted.
    const std::string open70 = Repeat("<a>", 70);
    // The limit is inclusive: kMaxXmlDepth levels pass and one more fails. The later cases try to
    // make the depth check and TinyXML disagree about where a tag, quote or declaration ends.
    const struct {
        std::string text;
        bool accepted;
    } cases[] = {
        {Nested("a", kMaxXmlDepth), true},
        {Nested("a", kMaxXmlDepth + 1), false},
        {Nested("a", 100000), false},
        {"<r><!--" + open70 + "--></r>", true},
        {"<r><![CDATA[" + open70 + "]]></r>", true},
        {"<r q='" + open70 + "' b=\"/>\"></r>", true},
        {"<r><!DOCTYPE " + std::string(70, 'x') + ">" + Nested("a", 10) + "</r>", true},
        // "/>" in text closes nothing
        {"<r>" + Repeat("<a>/>", 70), false},
        // a quoted version value hides "<!--" from the declaration's end
        {"<?xml version=\"><!--\"?>" + open70 + "-->", false},
        {"<?XML encoding='>' ?>" + Nested("a", 70), false},
        // an unquoted value cannot hold a quote, so the quote below does not hide the tags
        {"<r b=c\"" + open70, false},
    };
    for (const auto& c : cases) {
        TiXmlDocument doc;
        const bool parsed = XmlParseBounded(doc, c.text);
        if (c.accepted) {
            // The message is cut because the longest text has 100000 levels of 7 bytes each.
            EXPECT_TRUE(parsed) << c.text.substr(0, 80);
            // The finished tree is measured too, so a level that the check missed would still
            // show.
            EXPECT_LE(GetDepth(&doc), kMaxXmlDepth);
        } else {
            EXPECT_FALSE(parsed) << c.text.substr(0, 80);
        }
    }
}

TEST(XmlParseBounded, RefusesCutUtf8SequencesAndLateMarks)
{
    // 0xE0 announces three bytes and 0xC3 two, but markup or the end of the text follows at once;
    // a reader that trusts the first byte would step over that markup. A byte order mark is
    // accepted at the very start only.
    const struct {
        std::string text;
        bool accepted;
    } cases[] = {
        {"<a>\xE3\x81\x82</a>", true},
        {"\xEF\xBB\xBF<a b=\"\xF0\x9F\x98\x80\"/>", true},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>x\xE0</a>", false},
        {std::string("<a>x\xE0", 5), false},
        {"<a b=\"\xC3\"/>", false},
        {"<a>\xEF\xBB\xBF</a>", false},
        {"<?xml \xEF\xBB\xBFversion=\"><!--\" ?><a/>-->", false},
    };
    for (const auto& c : cases) {
        TiXmlDocument doc;
        EXPECT_EQ(c.accepted, XmlParseBounded(doc, c.text)) << c.text;
    }
}

TEST(XmlParseBounded, SizeLimitAndTheFirstZeroByte)
{
    TiXmlDocument doc;
    std::string text = "<a/>";
    // Spaces after the root keep the text well formed, so the size alone decides: exactly the
    // limit passes, one byte more does not.
    text.resize(kMaxXmlTextBytes, ' ');
    EXPECT_TRUE(XmlParseBounded(doc, text));
    text += ' ';
    EXPECT_FALSE(XmlParseBounded(doc, text));
    // The root from the accepted parse is gone too, so a refusal does not leave the old tree
    // behind.
    EXPECT_EQ(nullptr, doc.RootElement());

    // The given length carries the zero byte into the string. Parsing ends there, so the unclosed
    // tags behind it neither cause a failure nor add elements.
    ASSERT_TRUE(XmlParseBounded(doc, std::string("<a/>\0<b><b>", 10)));
    EXPECT_EQ(std::string("a"), doc.RootElement()->Value());
    EXPECT_EQ(nullptr, doc.RootElement()->NextSiblingElement());
    EXPECT_FALSE(XmlParseBounded(doc, "<a><b></a>"));
    EXPECT_FALSE(XmlParseBounded(doc, ""));
}

} // namespace
} // namespace vask
