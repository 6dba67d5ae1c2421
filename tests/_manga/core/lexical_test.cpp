/*
 * Pins down the exact text that numbers, booleans, hex values and colours turn into, and what the
 * parsers accept on the way back. The parsers differ in how they treat bad input: booleans fall
 * back to a default, colours to opaque black, and numbers throw boost::bad_lexical_cast. The last
 * tests cover a growing byte buffer that stays zero-terminated and refuses appends it cannot hold.
 */
#include "_manga/core/lexical.h"

#include <boost/lexical_cast.hpp>
#include <climits>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

namespace vask {
namespace {

// INT_MIN has no positive counterpart in int, so a formatter that negates first would overflow on
// it.
TEST(IntTextTest, FormatsDecimal)
{
    EXPECT_EQ("-2147483648", IntToStr(INT_MIN));
    EXPECT_EQ("2147483647", IntToStr(INT_MAX));
    EXPECT_EQ(WString(u"-2147483648"), IntToWStr(INT_MIN));
    EXPECT_EQ(WString(u"0"), IntToWStr(0));
    EXPECT_EQ(WString(u"42"), IntToWStr(42));
}

TEST(BoolTextTest, OnlyExactWordsCount)
{
    EXPECT_EQ("true", BoolToStr(true));
    EXPECT_EQ("false", BoolToStr(false));
    EXPECT_TRUE(StrToBool("true", false));
    EXPECT_FALSE(StrToBool("false", true));
    // Each text is tried with both defaults, which shows that the default decides the result and
    // not the text. Without a second argument the default is false.
    for (const char* text : {"True", "TRUE", " true", "true ", "1", "", "yes"}) {
        EXPECT_TRUE(StrToBool(text, true)) << text;
        EXPECT_FALSE(StrToBool(text, false)) << text;
        EXPECT_FALSE(StrToBool(text)) << text;
    }
    EXPECT_TRUE(StrToBool("true"));
}

TEST(HexTextTest, FormatsBytesAndValues)
{
    EXPECT_EQ("0a", ByteToHex(0x0A));
    EXPECT_EQ("ff", ByteToHex(0xFF));
    const uint8_t bytes[] = {0x00, 0x9F, 0xE1};
    EXPECT_EQ("009fe1", BytesToHex(bytes, 3));
    EXPECT_EQ("", BytesToHex(bytes, 0));

    // The width is a minimum: ABC is not cut to two digits. These digits are upper case, while the
    // byte forms above use lower case.
    EXPECT_EQ("ABC", UIntToHex(0xABC, 2));
    EXPECT_EQ("0005", UIntToHex(5, 4));
    EXPECT_EQ("0", UIntToHex(0, 0));
    EXPECT_EQ("FFFFFFFF", UIntToHex(0xFFFFFFFFu, 0));
    // Padding stops at 32 characters although 40 were asked for.
    EXPECT_EQ(std::string(31, '0') + "1", UIntToHex(1, 40));
    // A negative width means no padding.
    EXPECT_EQ("1", UIntToHex(1, -3));
}

// Ten digits do not fit in 32 bits, so the leading 12 of 1289abcdef drops out and 89abcdef
// remains. An empty text passes the check and parses as 0.
TEST(HexTextTest, ParsesEitherCaseKeepingTheLastEightDigits)
{
    EXPECT_TRUE(IsHexString(""));
    EXPECT_TRUE(IsHexString("09afAF"));
    EXPECT_FALSE(IsHexString("0x1"));
    EXPECT_FALSE(IsHexString("12 "));
    EXPECT_FALSE(IsHexString("g"));
    EXPECT_EQ(0xABCDEFu, ParseHex("aBcDeF"));
    EXPECT_EQ(0u, ParseHex(""));
    EXPECT_EQ(ParseHex("89abcdef"), ParseHex("1289abcdef"));
    EXPECT_EQ(0x89ABCDEFu, ParseHex("1289abcdef"));
}

TEST(ColorTextTest, WritesRgbWithoutAlpha)
{
    EXPECT_EQ("#FF0000", ColorToStr(0x80FF0000u));
    EXPECT_EQ("#0A0B0C", ColorToStr(0x000A0B0Cu));
}

TEST(ColorTextTest, ReadsOpaqueColoursAndFallsBackToBlack)
{
    struct TCase {
        const char* text;
        uint32_t color;
    };
    // Only six digits, or seven characters with the first one skipped, are read as a colour.
    // "#ff00000" has eight characters and gives black like the other misfits.
    const TCase cases[] = {
        {"#ff0000", 0xFFFF0000u},
        {"ff0000", 0xFFFF0000u},
        {"#0A0b0C", 0xFF0A0B0Cu},
        {"x123456", 0xFF123456u}, // the first of seven characters is not checked
        {"#ff00", 0xFF000000u},
        {"#ff00zz", 0xFF000000u},
        {"#ff00000", 0xFF000000u},
        {"", 0xFF000000u},
        {"#fff", 0xFF000000u},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(c.color, StrToColor(c.text)) << c.text;
    }
    // The alpha of 00 is lost in the text and comes back as FF, so only the RGB part survives the
    // round trip.
    EXPECT_EQ(0xFF123456u, StrToColor(ColorToStr(0x00123456u)));
}

// Six significant digits lose the end of 1234567, so this form does not suit values that must be
// read back exactly.
TEST(DoubleTextTest, StreamFormatHasSixSignificantDigits)
{
    EXPECT_EQ("0.1", DoubleToStr(0.1));
    EXPECT_EQ("2", DoubleToStr(2.0));
    EXPECT_EQ("1.23457e+06", DoubleToStr(1234567.0));
    EXPECT_EQ("-0.333333", DoubleToStr(-1.0 / 3.0));
}

TEST(DoubleTextTest, FixedKeepsWholeValuesAndExactFractionsShort)
{
    struct TCase {
        double value;
        int decimals;
        const char* text;
    };
    const TCase cases[] = {
        {2.0, 3, "2"},
        {2.00001, 3, "2"},
        {0.5, 3, "0.5"},
        {0.25, 3, "0.25"},
        {0.75, 3, "0.75"},
        {0.125, 3, "0.125"},
        {0.3, 3, "0.300"},
        {0.1, 3, "0.100"},
        {2.9999, 3, "3.000"},
        {1.9996, 3, "2.000"},
        {-0.5, 3, "-0.5"},
        {-1.25, 3, "-1.25"},
        {-0.00001, 3, "0"},
        {3.75, 0, "4"},
        {0.1, 1, "0.1"},
        {0.15, 1, "0.1"}, // 0.15 is slightly below its text
        {5.5, -1, "5"},
        {-5.5, -7, "-5"},
        {0.5, 2, "0.5"},
        {0.25, 2, "0.25"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(c.text, DoubleToStrFixed(c.value, c.decimals)) << c.value << " / " << c.decimals;
    }
}

// The whole-number shortcut has to hold for values that do not fit in int, where a plain cast
// would be undefined. 3e9 + 0.5 is exact in a double, so its fraction must still appear.
TEST(DoubleTextTest, FixedHandlesValuesBeyondTheIntRange)
{
    EXPECT_EQ("3000000000", DoubleToStrFixed(3e9, 3));
    EXPECT_EQ("-100000000000000000000", DoubleToStrFixed(-1e20, 3));
    EXPECT_EQ("3000000000.5", DoubleToStrFixed(3e9 + 0.5, 3));
    EXPECT_EQ("4294967296", DoubleToStrFixed(4294967296.0, -1));
    EXPECT_EQ("2147483647", DoubleToStrFixed(2147483647.0, 3));
    EXPECT_EQ("-2147483648", DoubleToStrFixed(-2147483648.0, 3));
    // Not numbers at all: a text, no crash.
    EXPECT_FALSE(DoubleToStrFixed(std::numeric_limits<double>::quiet_NaN(), 3).empty());
    EXPECT_FALSE(DoubleToStrFixed(std::numeric_limits<double>::infinity(), 3).empty());
    EXPECT_FALSE(DoubleToStrFixed(-std::numeric_limits<double>::infinity(), -1).empty());
}

// The digits after the sixteenth zero belong to the double nearest to 0.1, which is slightly
// larger than 0.1. The size limit shows that the decimal count is capped, as INT_MAX decimals
// would need about 2 GB of text.
TEST(DoubleTextTest, FixedWithHugeDecimalCountsStaysBounded)
{
    const std::string text = DoubleToStrFixed(0.1, INT_MAX);
    EXPECT_EQ(0u, text.find("0.1000000000000000055")) << text;
    EXPECT_LT(text.size(), 1200u);
    EXPECT_FALSE(DoubleToStrFixed(std::numeric_limits<double>::quiet_NaN(), INT_MAX).empty());
}

TEST(DoubleTextTest, WideForms)
{
    EXPECT_EQ(WString(u"0.5"), DoubleToWStr(0.5, 3));
    EXPECT_EQ(WString(u"0.300"), DoubleToWStr(0.3, 3));
    EXPECT_EQ(WString(u"0.5"), DoubleToWStrExact(0.5));
    // 17 significant digits are enough to read back the same double, at the price of showing its
    // representation error. ParsesNumbers reads this very text back as 0.1.
    EXPECT_EQ(WString(u"0.10000000000000001"), DoubleToWStrExact(0.1));
}

// The default stands in for an empty text only. A malformed text throws even where a default was
// given, so callers still have to handle the exception.
TEST(NumberCastTest, EmptyTextsGiveDefaults)
{
    EXPECT_EQ(0, StrToInt(""));
    EXPECT_EQ(-9, StrToIntDef("", -9));
    EXPECT_EQ(0.0, StrToDouble(""));
}

TEST(NumberCastTest, ParsesNumbers)
{
    EXPECT_EQ(12, StrToInt("12"));
    EXPECT_EQ(-7, StrToIntDef("-7", 3));
    EXPECT_EQ(INT_MIN, StrToInt("-2147483648"));
    EXPECT_EQ(1.5, StrToDouble("1.5"));
    EXPECT_EQ(-250.0, StrToDouble("-2.5e2"));
    EXPECT_EQ(0.1, StrToDouble("0.10000000000000001"));
}

TEST(NumberCastTest, MalformedTextsThrowTheCastException)
{
    // The two long numbers lie one past either end of the int range and throw instead of wrapping
    // or saturating.
    for (const char* text : {" 12", "12 ", "12a", "abc", "2147483648", "-2147483649", "1.5", "0x10"}) {
        EXPECT_THROW(StrToInt(text), boost::bad_lexical_cast) << text;
        EXPECT_THROW(StrToIntDef(text, 1), boost::bad_lexical_cast) << text;
    }
    for (const char* text : {"x", " 1.5", "1.5 ", "1,5", "1e", "--1"}) {
        EXPECT_THROW(StrToDouble(text), boost::bad_lexical_cast) << text;
    }
}

// Follows the same rules as DoubleToStrFixed with three decimals: 1.1 is padded to 1.100 and
// 2.00004 shrinks to 2.
TEST(DoubleTextTest, ShortFormKeepsAtMostThreeDecimals)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {{1.25, "1.25"}, {1.5, "1.5"}, {1.1, "1.100"}, {2.0 / 3.0, "0.667"}, {2.00004, "2"},
                 {1.23456, "1.235"}, {-7.0, "-7"}, {0.0, "0"}, {3e9, "3000000000"}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.text, DoubleToStrShort(c.value)) << c.value;
    }
}

// boost::lexical_cast itself reads "nan" and "infinity" as doubles, so the result needs a separate
// check. 1e999 is beyond the largest double, about 1.8e308.
TEST(NumberCastTest, DoubleRefusesWhatIsNotFinite)
{
    for (const char* text : {"nan", "-inf", "infinity", "1e999"}) {
        EXPECT_THROW(StrToDouble(text), boost::bad_lexical_cast) << text;
    }
}

TEST(NumberCastTest, DoubleWithDefaultRefusesWhatIsNotFinite)
{
    EXPECT_EQ(0.25, StrToDoubleDef("", 0.25));
    EXPECT_EQ(-3.5, StrToDoubleDef("-3.5", 0.25));
    // A large value that still fits in a double has to pass.
    EXPECT_EQ(1e300, StrToDoubleDef("1e300", 0.0));
    for (const char* text : {"nan", "NaN", "-nan", "inf", "-inf", "infinity", "INF", "1e999", " 1", "1x"}) {
        EXPECT_THROW(StrToDoubleDef(text, 0.0), boost::bad_lexical_cast) << text;
    }
}

TEST(CStringBufferTest, StartsWithSixteenZeroBytes)
{
    CStringBuffer buffer;
    EXPECT_EQ(0, buffer.GetLength());
    EXPECT_EQ(16, buffer.GetCapacity());
    EXPECT_STREQ("", buffer.GetString());
    ASSERT_TRUE(buffer.AppendString("abc"));
    // Clear goes back to the starting state, and GetString stays a valid empty string.
    buffer.Clear();
    EXPECT_EQ(0, buffer.GetLength());
    EXPECT_EQ(16, buffer.GetCapacity());
    EXPECT_STREQ("", buffer.GetString());
}

TEST(CStringBufferTest, DoublesItsCapacityAndStaysTerminated)
{
    CStringBuffer buffer;
    // 16 bytes fill the first capacity exactly, but the terminator needs a 17th, so the buffer
    // doubles to 32.
    ASSERT_TRUE(buffer.Append("0123456789abcdef", 16));
    EXPECT_EQ(32, buffer.GetCapacity());
    EXPECT_STREQ("0123456789abcdef", buffer.GetString());
    // 16 + 15 characters and the terminator make exactly 32, so no growth is needed. The newline's
    // two bytes then need 34 and bring the capacity to 64.
    ASSERT_TRUE(buffer.AppendString("0123456789abcde"));
    EXPECT_EQ(32, buffer.GetCapacity());
    ASSERT_TRUE(buffer.AppendNewline());
    EXPECT_EQ(33, buffer.GetLength());
    EXPECT_EQ(64, buffer.GetCapacity());
    EXPECT_STREQ("0123456789abcdef0123456789abcde\r\n", buffer.GetString());
    // The whole unused tail is zero, not just the byte after the text.
    for (int i = buffer.GetLength(); i < buffer.GetCapacity(); ++i) {
        EXPECT_EQ(0, buffer.GetData()[i]) << i;
    }
}

TEST(CStringBufferTest, AppendsBinaryFieldsInEitherByteOrder)
{
    CStringBuffer buffer;
    // The values are chosen so that the bytes count up from 1 to 19. An unswapped 0x0302 is stored
    // low byte first as 2, 3, and a swapped 0x0809 high byte first as 8, 9.
    buffer.AppendByte(0x01);
    buffer.AppendInt16(0x0302);
    buffer.AppendInt32(0x07060504);
    buffer.AppendInt16Swapped(0x0809, true);
    buffer.AppendInt16Swapped(0x0B0A, false);
    buffer.AppendInt32Swapped(0x0C0D0E0F, true);
    buffer.AppendInt32Swapped(0x13121110, false);
    const uint8_t expected[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    ASSERT_EQ(19, buffer.GetLength());
    EXPECT_EQ(0, std::memcmp(expected, buffer.GetData(), sizeof(expected)));
}

TEST(CStringBufferTest, PadsToTwoOrFourOnly)
{
    CStringBuffer buffer;
    buffer.Append("abcde", 5);
    // An alignment of 3 is ignored. With 2 the length goes from 5 to 6 and with 4 from 6 to 8, and
    // a length already aligned stays as it is.
    buffer.PadTo(3);
    EXPECT_EQ(5, buffer.GetLength());
    buffer.PadTo(2);
    EXPECT_EQ(6, buffer.GetLength());
    buffer.PadTo(4);
    EXPECT_EQ(8, buffer.GetLength());
    buffer.PadTo(4);
    EXPECT_EQ(8, buffer.GetLength());
    EXPECT_EQ(0, std::memcmp("abcde\0\0\0", buffer.GetData(), 8));
}

TEST(CStringBufferTest, RefusedGrowthLeavesTheBufferUnchanged)
{
    CStringBuffer buffer;
    ASSERT_TRUE(buffer.AppendString("keep"));
    const char byte = 'x';
    // Neither a negative count nor one whose doubling would overflow int may
    // touch the data; the source is not even read.
    EXPECT_FALSE(buffer.Append(&byte, -1));
    EXPECT_FALSE(buffer.Append(&byte, INT_MAX));
    // 4 + (INT_MAX - 4) still fits in int, but no capacity doubled from 16 can hold it together
    // with the terminator.
    EXPECT_FALSE(buffer.Append(&byte, INT_MAX - 4));
    // A null source is refused with a positive count but accepted below with a count of 0.
    EXPECT_FALSE(buffer.Append(nullptr, 3));
    EXPECT_EQ(4, buffer.GetLength());
    EXPECT_EQ(16, buffer.GetCapacity());
    EXPECT_STREQ("keep", buffer.GetString());
    EXPECT_TRUE(buffer.Append(nullptr, 0));
}

} // namespace
} // namespace vask
