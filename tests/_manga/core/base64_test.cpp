#include "_manga/core/base64.h"

#include "_manga/core/maths.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace vask;

std::string Encode(const std::string& bytes)
{
    return Base64Encode(bytes.data(), static_cast<int>(bytes.size()));
}

std::string Decode(const std::string& text)
{
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(Base64Decode(text.data(), static_cast<int>(text.size()), bytes));
    return std::string(bytes.begin(), bytes.end());
}

TEST(Base64Test, KnownVectorsEncodeAndDecode)
{
    const struct {
        const char* bytes;
        const char* text;
    } cases[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"abc", "YWJj"},
        {"a", "YQ=="},    {"ab", "YWI="},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Encode(c.bytes), c.text) << c.bytes;
        EXPECT_EQ(Decode(c.text), c.bytes) << c.text;
    }
}

TEST(Base64Test, EveryByteValueRoundTrips)
{
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(255 - i);
    const std::string text = Encode(bytes);
    EXPECT_EQ(text.size(), 344u);
    EXPECT_EQ(text.substr(0, 8), "//79/Pv6");
    EXPECT_EQ(Decode(text), bytes);
}

TEST(Base64Test, DecodeFollowsTheSizeRuleForUnusualTexts)
{
    const struct {
        std::string text;
        std::string bytes;
    } cases[] = {
        // Characters outside the alphabet count as 0.
        {"Y!==", std::string(1, '\x60')},
        // Every "=" among the last three characters takes a byte away, wherever it stands.
        {"Y=Jj", std::string("\x60\x02", 2)},
        {"Y=JjYWJj", std::string("\x60\x02\x63" "abc", 6)},
        // An incomplete last group is dropped.
        {"Zm9vYg", "foo"},
        {"Zm9vY", "foo"},
        // Texts that are all padding or too short give no bytes, never a negative size.
        {"====", ""},
        {"A===", ""},
        {"=", ""},
        {"A=", ""},
        {"YQ=", ""},
        {"YQ", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Decode(c.text), c.bytes) << c.text;
}

TEST(Base64Test, DecodeReplacesTheOutput)
{
    std::vector<uint8_t> bytes(10, 7);
    EXPECT_TRUE(Base64Decode("YQ==", 4, bytes));
    EXPECT_EQ(bytes, std::vector<uint8_t>{'a'});
    EXPECT_TRUE(Base64Decode(nullptr, 0, bytes));
    EXPECT_TRUE(bytes.empty());
}

TEST(Base64Test, CheckedDecodeRefusesTextsShorterThanFour)
{
    std::vector<uint8_t> bytes{1, 2};
    EXPECT_FALSE(Base64DecodeChecked("YQ=", 3, bytes));
    EXPECT_FALSE(Base64DecodeChecked(nullptr, 8, bytes));
    EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2}));
    EXPECT_TRUE(Base64DecodeChecked("YWJj", 4, bytes));
    EXPECT_EQ(bytes, (std::vector<uint8_t>{'a', 'b', 'c'}));
}

TEST(Base64Test, SelfTestPasses)
{
    SRand(12345);
    EXPECT_TRUE(TestBase64(100));
    EXPECT_TRUE(TestBase64(0));
    EXPECT_TRUE(TestBase64(-3));
}

} // namespace
