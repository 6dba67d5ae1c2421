/*
 * Turns clock readings or given numbers into digit texts. The forms for the current moment take
 * one LocalNow reading and pass its fields on to the form that takes numbers. DateStamp and
 * TimeStamp are their separated forms with an empty separator, and the padding is all done by
 * ZeroPad. Nothing here checks that a month, day or hour is in range.
 */
#include "_manga/core/time_stamp.h"

#include "_manga/core/lexical.h"

#include <ctime>

namespace vask {

namespace {

bool LocalTime(int64_t seconds, std::tm& parts)
{
    const time_t moment = static_cast<time_t>(seconds);
    // localtime_r writes into the caller's struct instead of a shared one, so concurrent calls do
    // not overwrite each other's result.
    return localtime_r(&moment, &parts) != nullptr;
}

std::tm LocalNow()
{
    // Zeroed first, so the fields are defined even when the conversion fails.
    std::tm parts{};
    LocalTime(static_cast<int64_t>(std::time(nullptr)), parts);
    return parts;
}

int FullYear(const std::tm& parts)
{
    // tm_year counts from 1900: 124 stands for 2024.
    return parts.tm_year + 1900;
}

int Month(const std::tm& parts)
{
    return parts.tm_mon + 1;
}

} // namespace

std::string ZeroPad(int value, int width)
{
    std::string text = IntToStr(value);
    if (value < 0)
        return text;
    // Each test adds one zero for a missing digit: 42 at width 4 passes the first two and becomes
    // 0042, while 7 at width 2 passes only the last and becomes 07.
    if (value < 1000 && width > 3)
        text.insert(0, "0");
    if (value < 100 && width > 2)
        text.insert(0, "0");
    if (value <= 9 && width > 1)
        text.insert(0, "0");
    return text;
}

std::string DateStamp(int year, int month, int day)
{
    return DateStampSep(year, month, day, std::string());
}

std::string TodayStamp()
{
    // One reading serves all three fields, so a stamp made around midnight cannot mix two days.
    const std::tm now = LocalNow();
    return DateStamp(FullYear(now), Month(now), now.tm_mday);
}

std::string HourMinuteStamp(int hour, int minute)
{
    return ZeroPad(hour, 2) + ZeroPad(minute, 2);
}

std::string NowHourMinuteStamp()
{
    const std::tm now = LocalNow();
    return HourMinuteStamp(now.tm_hour, now.tm_min);
}

std::string TimeStamp(int hour, int minute, int second)
{
    return TimeStampSep(hour, minute, second, std::string());
}

std::string NowTimeStamp()
{
    const std::tm now = LocalNow();
    return TimeStamp(now.tm_hour, now.tm_min, now.tm_sec);
}

std::string DateStampSep(int year, int month, int day, const std::string& separator)
{
    return ZeroPad(year, 4) + separator + ZeroPad(month, 2) + separator + ZeroPad(day, 2);
}

std::string TodayStampSep(const std::string& separator)
{
    const std::tm now = LocalNow();
    return DateStampSep(FullYear(now), Month(now), now.tm_mday, separator);
}

std::string HourMinuteStampColon(int hour, int minute)
{
    return ZeroPad(hour, 2) + ":" + ZeroPad(minute, 2);
}

std::string NowHourMinuteStampColon()
{
    const std::tm now = LocalNow();
    return HourMinuteStampColon(now.tm_hour, now.tm_min);
}

std::string TimeStampSep(int hour, int minute, int second, const std::string& separator)
{
    return ZeroPad(hour, 2) + separator + ZeroPad(minute, 2) + separator + ZeroPad(second, 2);
}

std::string NowTimeStampSep(const std::string& separator)
{
    const std::tm now = LocalNow();
    return TimeStampSep(now.tm_hour, now.tm_min, now.tm_sec, separator);
}

std::string IsoTimeStamp(int64_t seconds)
{
    std::tm parts{};
    if (!LocalTime(seconds, parts))
        return std::string();
    return DateStampSep(FullYear(parts), Month(parts), parts.tm_mday, "-") + "T" +
           TimeStampSep(parts.tm_hour, parts.tm_min, parts.tm_sec, ":");
}

} // namespace vask
