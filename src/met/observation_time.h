#pragma once

#include <string>

// An hour of the met data file: the date and the hour ending (1 to 24) in
// local standard time. Hour 24 ends at midnight, so the day's first hour is
// hour 1.
struct HourEnding {
  int year = 0, month = 0, day = 0, hour = 0;
};

// Reads a time cell: ISO 8601 local standard time of the hour's end,
// "2024-03-15T01:00" (a blank may stand for the T; seconds, if written, :00). The end of a day may be
// written T24:00 or as the next day's T00:00, which both give hour 24 of the
// day (so 1 January T00:00 is the last hour of the year before). Throws
// std::invalid_argument with the reason when the text is not such a time.
HourEnding parseTimeCell(const std::string& text);

// The same from a date cell (2024-03-15) and an hour cell (1 to 24; 0 is the
// day's T00:00, the last hour of the day before).
HourEnding parseDateAndHour(const std::string& date, const std::string& hour);

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
long daysFromCivil(int year, int month, int day);

// Hours from the start of the hour's year (hour 1 of 1 January is 0).
int hourOfYear(const HourEnding& time);

// The hour after the given one.
HourEnding nextHour(const HourEnding& time);

// The hour as written in messages: 2024-03-15T01:00, the day's last hour T24:00.
std::string timeText(const HourEnding& time);
