#include "core/calendar.h"

#include <array>
#include <string>

#include "core/file_set.h"
#include "core/messages.h"
#include "core/run_stop.h"
#include "format/layout_writer.h"

namespace {

// Days before each month of a common year, months 1 to 12.
constexpr std::array<int, 13> kDaysBefore = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
// Greatest day accepted for each month (February 29 in every year; a common
// year's February 29 is caught separately).
constexpr std::array<int, 13> kGreatestDay = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// " " followed by the number, unpadded.
std::string numbers(std::initializer_list<int> values) {
  std::string text;
  for (int v : values) text += " " + std::to_string(v);
  return text;
}

// The two lines of a date error: both to the message file, then both to the
// console; then the run stops.
[[noreturn]] void dateError(FileSet& files, const std::string& first, const std::string& second,
                            const std::string& said) {
  writeMessageBlock(files, [&](OutputFile& out) {
    writeFreeLine(out, {first});
    writeFreeLine(out, {second});
  });
  stopRun(first, "", said);
}

std::string dateText(int month, int day, int year) {
  return std::to_string(month) + "/" + std::to_string(day) + "/" + std::to_string(year);
}

}  // namespace

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int julianDay(FileSet& files, int month, int day, int year) {
  if (month < 1 || month > 12)
    dateError(files, "Month value in error, value:" + numbers({month}),
              "  Day, year, jday of month above:" + numbers({day, year, 0}),
              "the date " + dateText(month, day, year) + " has the month " + std::to_string(month) +
                  "; months run from 1 to 12");
  if (day > kGreatestDay[month])
    dateError(files, "Day exceeds days in month:" + numbers({day}),
              "  Month, year & jday of day above:" + numbers({month, year, 0}),
              "the date " + dateText(month, day, year) + " has the day " + std::to_string(day) +
                  ", beyond the days of its month");
  // A day of 0 or less would give a Julian day outside the year.
  if (day < 1)
    dateError(files, "Day value in error, value:" + numbers({day}),
              "  Month, year & jday of day above:" + numbers({month, year, 0}),
              "the date " + dateText(month, day, year) + " has the day " + std::to_string(day) +
                  "; days run from 1");
  if (isLeapYear(year)) return kDaysBefore[month] + day + (month >= 3 ? 1 : 0);
  if (month == 2 && day > 28)
    dateError(files, "Invalid Date; 2/29+ in a Non-Leap Year",
              "  Values are m,d,yr,jdy:" + numbers({month, day, year, 0}),
              "the date " + dateText(month, day, year) + " is February 29 of a year that is not a leap year");
  return kDaysBefore[month] + day;
}

MonthDay monthAndDay(int year, int julianDay) {
  const int correction = (isLeapYear(year) && julianDay >= 60) ? 1 : 0;
  const int d = julianDay - correction;
  int month = 12;
  for (int m = 1; m <= 11; ++m) {
    if (d > kDaysBefore[m] && d <= kDaysBefore[m + 1]) {
      month = m;
      break;
    }
  }
  const int day = julianDay - kDaysBefore[month] - (month >= 3 ? correction : 0);
  return {month, day};
}

int weekdayOfDayOne(int year) {
  // Single precision, fraction cut off; counts every fourth year as a leap
  // year (no century rule), which is the weekday reckoning of the patterns.
  const int days = static_cast<int>(static_cast<float>(year - 1) * 365.25f);
  const int remainder = (days + 434) % 7;
  return remainder == 0 ? 7 : remainder;
}

int weekdayOf(int weekdayOfDayOne, int julianDay) {
  const int w = (weekdayOfDayOne + julianDay - 1) % 7;
  return w == 0 ? 7 : w;
}

const std::string& weekdayName(int weekday) {
  static const std::array<std::string, 8> kNames = {"          ", "Monday.   ", "Tuesday.  ",
                                                    "Wednesday.", "Thursday. ", "Friday.   ",
                                                    "Saturday. ", "Sunday.   "};
  return kNames[(weekday >= 1 && weekday <= 7) ? weekday : 0];
}
