// Dates and times as fixed-width digit texts for file names and project
// metadata. The "now" forms use the local time zone; months count from 1 and
// years are written in full.
#pragma once

#include <cstdint>
#include <string>

namespace vask {

// Decimal text with leading zeros up to width (at most 4); longer values are
// written in full. Negative values are written without padding.
std::string ZeroPad(int value, int width);

std::string DateStamp(int year, int month, int day);                    // YYYYMMDD
std::string TodayStamp();
std::string HourMinuteStamp(int hour, int minute);                      // HHMM
std::string NowHourMinuteStamp();
std::string TimeStamp(int hour, int minute, int second);                // HHMMSS
std::string NowTimeStamp();
std::string DateStampSep(int year, int month, int day, const std::string& separator);
std::string TodayStampSep(const std::string& separator);
std::string HourMinuteStampColon(int hour, int minute);                 // HH:MM
std::string NowHourMinuteStampColon();
std::string TimeStampSep(int hour, int minute, int second, const std::string& separator);
std::string NowTimeStampSep(const std::string& separator);

// YYYY-MM-DDTHH:MM:SS of the moment (seconds since 1970) in local time, with
// no zone suffix; the empty text for a moment the calendar cannot express.
std::string IsoTimeStamp(int64_t seconds);

} // namespace vask
