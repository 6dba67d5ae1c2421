/*
 * Checks the formatting of dates and times, first from given numbers, then from a fixed moment and
 * last from the running clock. The time zone is fixed before the first case so that local time is
 * predictable. IsoTimeStamp is pinned with known moments and then serves as the reference for the
 * forms that read the clock themselves.
 */
#include "_manga/core/time_stamp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>

namespace {

using namespace vask;

// 2015-03-09 00:04:05 UTC.
constexpr int64_t kMomentUtc = 1425859445;

// Runs every case of this file nine hours east of UTC, without daylight saving.
class TimeStampTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // In the POSIX notation the sign counts westwards, so -9 means nine hours ahead of UTC.
        // tzset makes the C library take up the new value.
        setenv("TZ", "JST-9", 1);
        tzset();
    }
};

TEST_F(TimeStampTest, ZeroPadFillsUpToTheWidth)
{
    const struct {
        int value;
        int width;
        const char* text;
    } cases[] = {
        {7, 2, "07"},   {7, 4, "0007"},   {123, 2, "123"},     {0, 2, "00"},   {9, 1, "9"},
        {10, 2, "10"},  {99, 3, "099"},   {2015, 4, "2015"},   {12345, 4, "12345"},
        {5, 0, "5"},    {-5, 2, "-5"},
    };
    // The width is a minimum: 123 at width 2 stays whole, and the sign of -5 counts as one of its
    // two characters.
    for (const auto& c : cases)
        EXPECT_EQ(ZeroPad(c.value, c.width), c.text) << c.value << " width " << c.width;
}

TEST_F(TimeStampTest, StampsOfGivenValues)
{
    EXPECT_EQ(DateStamp(2015, 3, 9), "20150309");
    EXPECT_EQ(DateStampSep(2015, 3, 9, "-"), "2015-03-09");
    EXPECT_EQ(DateStampSep(987, 12, 31, "/"), "0987/12/31");
    EXPECT_EQ(HourMinuteStamp(9, 4), "0904");
    EXPECT_EQ(HourMinuteStampColon(23, 0), "23:00");
    EXPECT_EQ(TimeStamp(9, 4, 5), "090405");
    EXPECT_EQ(TimeStampSep(9, 4, 5, "."), "09.04.05");
}

TEST_F(TimeStampTest, IsoTimeStampUsesLocalTime)
{
    EXPECT_EQ(IsoTimeStamp(kMomentUtc), "2015-03-09T09:04:05");
    // Nine hours back is 00:04:05 local time; 246 seconds more, one beyond 4:05, crosses midnight
    // into the previous day.
    EXPECT_EQ(IsoTimeStamp(kMomentUtc - 9 * 3600 - 246), "2015-03-08T23:59:59");
    EXPECT_EQ(IsoTimeStamp(0), "1970-01-01T09:00:00");
}

TEST_F(TimeStampTest, IsoTimeStampOfAnImpossibleMomentIsEmpty)
{
    // This many seconds lead to a year too large for the calendar fields of the C library.
    EXPECT_EQ(IsoTimeStamp(std::numeric_limits<int64_t>::max()), "");
}

// Each "now" form agrees with the clock read just before or just after it.
TEST_F(TimeStampTest, NowFormsDescribeTheCurrentMoment)
{
    const int64_t before = std::time(nullptr);
    const std::string stamps[] = {TodayStamp(),         TodayStampSep("-"), NowTimeStamp(),
                                  NowTimeStampSep(":"), NowHourMinuteStamp(), NowHourMinuteStampColon()};
    const int64_t after = std::time(nullptr);

    // The clock may move to the next second between the calls, so each form may match a different
    // moment in the range. Entries of stamps and expected are paired by index and must keep the
    // same order.
    for (int form = 0; form < 6; ++form) {
        bool matched = false;
        for (int64_t moment = before; moment <= after; ++moment) {
            const std::string iso = IsoTimeStamp(moment);  // YYYY-MM-DDTHH:MM:SS
            const std::string expected[] = {
                iso.substr(0, 4) + iso.substr(5, 2) + iso.substr(8, 2),
                iso.substr(0, 10),
                iso.substr(11, 2) + iso.substr(14, 2) + iso.substr(17, 2),
                iso.substr(11),
                iso.substr(11, 2) + iso.substr(14, 2),
                iso.substr(11, 5),
            };
            matched = matched || stamps[form] == expected[form];
        }
        EXPECT_TRUE(matched) << "form " << form << ": " << stamps[form];
    }
}

} // namespace
