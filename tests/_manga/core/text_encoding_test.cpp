/*
 * Checks the conversions between UTF-8 and 16-bit text, ASCII case mapping, string splitting and a
 * terminated wide copy. The two conversion directions are tested alone and as round trips, with
 * malformed input on both sides. They are not symmetric: decoding keeps zero bytes, while encoding
 * stops at the first zero unit.
 */
#include "_manga/core/text_encoding.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

TEST(Utf8ToWStringTest, DecodesTheFullLengthIncludingZeroBytes)
{
    // The explicit length 3 is needed, as a string built from the bare literal would end at its
    // zero byte.
    const WString wide = Utf8ToWString(std::string("a\0b", 3));
    EXPECT_EQ(WString(u"a\0b", 3), wide);
}

TEST(WStringToUtf8Test, CutsAtTheFirstZeroUnit)
{
    EXPECT_EQ("a", WStringToUtf8(WString(u"a\0b", 3)));
}

TEST(Utf8ConversionTest, CharactersOutsideTheBasicPlaneRoundTrip)
{
    const std::string grin = "\xF0\x9F\x98\x80";          // U+1F600
    const std::string mixed = "x\xE7\xB5\xB5" + grin + "y"; // x, U+7D75, U+1F600, y
    const WString wide = Utf8ToWString(grin);
    // 0x1F600 - 0x10000 = 0xF600; its upper ten bits, 0x3D, give 0xD83D and its lower ten, 0x200,
    // give 0xDE00.
    ASSERT_EQ(2u, wide.size());
    EXPECT_EQ(0xD83D, wide[0]);
    EXPECT_EQ(0xDE00, wide[1]);
    EXPECT_EQ(grin, WStringToUtf8(wide));
    EXPECT_EQ(WString(u"x\u7D75\U0001F600y"), Utf8ToWString(mixed));
    EXPECT_EQ(mixed, WStringToUtf8(Utf8ToWString(mixed)));
}

TEST(Utf8ToWStringTest, MalformedInputBecomesReplacementCharacters)
{
    EXPECT_EQ(WString(u"\uFFFD"), Utf8ToWString("\xFF"));
    const char* malformed[] = {
        "\x80",             // stray continuation byte
        "a\xE2\x82",        // truncated sequence
        "\xC0\xAF",         // overlong "/"
        "\xED\xA0\x80",     // encoded surrogate
        "\xF4\x90\x80\x80", // beyond U+10FFFF
    };
    for (const char* text : malformed) {
        const WString wide = Utf8ToWString(text);
        EXPECT_NE(WString::npos, wide.find(u'\uFFFD')) << text;
        // Decoded without a length check, C0 AF would yield 0x2F, a slash that the input never
        // spelled properly.
        EXPECT_EQ(WString::npos, wide.find(u'/')) << text;
    }
}

TEST(WStringToUtf8Test, LoneSurrogatesDoNotBreakTheRestOfTheText)
{
    const WString lone[] = {WString{u'a', 0xD800, u'b'}, WString{0xDC00}, WString{u'a', 0xD83D}};
    for (const WString& text : lone) {
        const std::string utf8 = WStringToUtf8(text);
        // The bytes that stand for a lone surrogate are left open; they only have to survive
        // decoding and encoding unchanged.
        EXPECT_EQ(utf8, WStringToUtf8(Utf8ToWString(utf8)));
    }
    const std::string encoded = WStringToUtf8(lone[0]);
    EXPECT_EQ('a', encoded.front());
    EXPECT_EQ('b', encoded.back());
}

TEST(WStringToUtf8Test, LeadingByteOrderMarksAreOrdinaryUnits)
{
    // A leading U+FEFF or U+FFFE must neither vanish nor switch the byte order.
    EXPECT_EQ("\xEF\xBB\xBF" "ab", WStringToUtf8(WString{0xFEFF, u'a', u'b'}));
    // The literals are split because a and b are hex digits and would otherwise be read as part of
    // the \x escape.
    EXPECT_EQ("\xEF\xBF\xBE" "ab", WStringToUtf8(WString{0xFFFE, u'a', u'b'}));
}

TEST(CaseMappingTest, OnlyAsciiLettersChange)
{
    // U+03A3 Greek capital sigma, U+FF21 full-width A, U+00C4 A with diaeresis.
    const WString mixed = u"AbC D\u03A3\uFF21\u00C4z[@`{";
    // The signs @, [, ` and { sit directly beside the ranges A-Z and a-z, so a bound that is off
    // by one would change one of them.
    EXPECT_EQ(WString(u"abc d\u03A3\uFF21\u00C4z[@`{"), GetLower(mixed));
    WString upper = mixed;
    MakeUpper(upper);
    EXPECT_EQ(WString(u"ABC D\u03A3\uFF21\u00C4Z[@`{"), upper);
    WString lower = mixed;
    MakeLower(lower);
    EXPECT_EQ(GetLower(mixed), lower);
}

TEST(SplitStringTest, SplitsAtEverySeparator)
{
    struct TCase {
        const char* text;
        const char* separator;
        std::vector<std::string> items;
    };
    // Leading and doubled separators yield empty items, but one at the very end adds none: "a,b,"
    // gives two items and "," gives a single empty one. Empty text gives no items, and an empty
    // separator leaves the text whole.
    const TCase cases[] = {
        {"a,b,c", ",", {"a", "b", "c"}},
        {"a,,b", ",", {"a", "", "b"}},
        {",a", ",", {"", "a"}},
        {"a,b,", ",", {"a", "b"}},
        {",", ",", {""}},
        {"abc", ",", {"abc"}},
        {"", ",", {}},
        {"x::y", "::", {"x", "y"}},
        {"x:y::", "::", {"x:y"}},
        {"abc", "", {"abc"}},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(c.items, SplitString(c.text, c.separator)) << c.text << " / " << c.separator;
    }
}

TEST(CWideCStringTest, HoldsATerminatedCopy)
{
    CWideCString copy;
    EXPECT_EQ(nullptr, copy.GetData());
    ASSERT_TRUE(copy.Assign(u"first"));
    // Three units: the letter and a surrogate pair. The second Assign replaces the first text, and
    // the terminator lands at index 3.
    ASSERT_TRUE(copy.Assign(WString(u"a\U0001F600", 3)));
    const WChar* data = copy.GetData();
    EXPECT_EQ(WString(u"a\U0001F600"), WString(data));
    EXPECT_EQ(0, data[3]);
}

} // namespace
} // namespace vask
