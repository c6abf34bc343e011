/*
 * Tests the calendar functions: day of the year from a date and back, the stop on an impossible
 * date, and weekdays. Each date case gets a TestRun of its own, so the messages compared come from
 * that case alone.
 */
#include "core/calendar.h"

#include <gtest/gtest.h>

#include "core/run_stop.h"
#include "test_run.h"

namespace {

struct DateCase {
  int month, day, year, julian;
};

// 1 March is day 31 + 28 + 1 = 60 in a common year and 61 in a leap year. 1900 is a common year,
// being divisible by 100 but not by 400, while 2000 is a leap year.
TEST(JulianDay, CountsLeapDaysByTheGregorianRule) {
  const DateCase cases[] = {
      {1, 1, 2003, 1},    {12, 31, 2004, 366}, {12, 31, 2003, 365}, {3, 1, 2004, 61}, {3, 1, 2003, 60},
      {2, 29, 2000, 60},  {2, 28, 1900, 59},   {3, 1, 1900, 60},    {7, 4, 2004, 186},
      {2, 29, 4, 60},  // a met record's two-digit year follows the same rule
  };
  for (const DateCase& c : cases) {
    TestRun run;
    EXPECT_EQ(julianDay(run.state.files, c.month, c.day, c.year), c.julian)
        << c.month << "/" << c.day << "/" << c.year;
    // A valid date must leave the messages empty.
    EXPECT_EQ(run.messages.str(), "");
  }
}

struct DateErrorCase {
  int month, day, year;
  const char* first;
  const char* second;
};

// The cases also fix which check wins: month 0 with day 40 is reported as a month error, and 30
// February 2000 as too many days, not as a leap year error.
TEST(JulianDay, ImpossibleDatesStopWithTwoLinesToMessagesThenConsole) {
  const DateErrorCase cases[] = {
      {13, 5, 2004, "Month value in error, value: 13", "  Day, year, jday of month above: 5 2004 0"},
      {0, 40, 2004, "Month value in error, value: 0", "  Day, year, jday of month above: 40 2004 0"},
      {2, 30, 2000, "Day exceeds days in month: 30", "  Month, year & jday of day above: 2 2000 0"},
      {2, 29, 1900, "Invalid Date; 2/29+ in a Non-Leap Year", "  Values are m,d,yr,jdy: 2 29 1900 0"},
      {2, 29, 2001, "Invalid Date; 2/29+ in a Non-Leap Year", "  Values are m,d,yr,jdy: 2 29 2001 0"},
      {3, 0, 2004, "Day value in error, value: 0", "  Month, year & jday of day above: 3 2004 0"},
      {3, -2, 2004, "Day value in error, value: -2", "  Month, year & jday of day above: 3 2004 0"},
  };
  for (const DateErrorCase& c : cases) {
    TestRun run;
    EXPECT_THROW(julianDay(run.state.files, c.month, c.day, c.year), RunStop);
    const std::string first = std::string(" ") + c.first;
    const std::string second = std::string(" ") + c.second;
    // Both outputs get the same two lines, but messages end them with CRLF and the console with
    // LF.
    EXPECT_EQ(run.messages.str(), first + "\r\n" + second + "\r\n");
    EXPECT_EQ(run.console.str(), first + "\n" + second + "\n");
  }
}

// Day 60 is the case to watch: 29 February in 2004, 1 March in 2003.
TEST(MonthAndDay, InvertsJulianDays) {
  const DateCase cases[] = {
      {2, 29, 2004, 60}, {3, 1, 2003, 60},   {12, 31, 2004, 366}, {12, 31, 2003, 365},
      {1, 1, 2004, 1},   {3, 1, 2004, 61},   {1, 31, 2004, 31},   {2, 1, 2004, 32},
  };
  for (const DateCase& c : cases) {
    const MonthDay md = monthAndDay(c.year, c.julian);
    EXPECT_EQ(md.month, c.month) << c.year << " day " << c.julian;
    EXPECT_EQ(md.day, c.day) << c.year << " day " << c.julian;
  }
}

// Weekdays run from 1, Monday, to 7, Sunday. A leap year moves day one on by two: 2004 starts on
// 4, so 2005 starts on 6.
TEST(Weekdays, DayOneOfTheYearAndLaterDays) {
  EXPECT_EQ(weekdayOfDayOne(2000), 6);  // Saturday
  EXPECT_EQ(weekdayOfDayOne(2001), 1);  // Monday
  EXPECT_EQ(weekdayOfDayOne(2004), 4);  // Thursday
  EXPECT_EQ(weekdayOfDayOne(2005), 6);  // Saturday
  EXPECT_EQ(weekdayOfDayOne(2006), 7);  // Sunday: remainder 0 reads as 7

  EXPECT_EQ(weekdayOf(4, 1), 4);
  EXPECT_EQ(weekdayOf(4, 4), 7);
  // Day 5 of a year starting on 4 is 4 + 5 - 1 = 8, which wraps to 1.
  EXPECT_EQ(weekdayOf(4, 5), 1);
  EXPECT_EQ(weekdayOf(7, 366), 1);
}

// The full stop is part of the name and blanks fill it up to ten; "Wednesday." needs none.
TEST(Weekdays, NamesAreTenCharacters) {
  EXPECT_EQ(weekdayName(1), "Monday.   ");
  EXPECT_EQ(weekdayName(3), "Wednesday.");
  EXPECT_EQ(weekdayName(4), "Thursday. ");
  EXPECT_EQ(weekdayName(7), "Sunday.   ");
}

}  // namespace
