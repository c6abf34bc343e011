/*
 * Turns the time cells of a met file into HourEnding values and does the calendar arithmetic on
 * them. Both parsers take the date through checkedDate and the hour through withHour, so an hour 0
 * becomes hour 24 of the day before in one place. The helpers throw short reasons, which the
 * parsers catch and replace with a message quoting the cell.
 */
#include "met/observation_time.h"

#include <cstdio>
#include <stdexcept>

namespace {

bool leapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && leapYear(year) ? 29 : kDays[month - 1];
}

// Reads exactly `width` digits at `pos`.
int digits(const std::string& text, std::size_t pos, std::size_t width) {
  if (pos + width > text.size()) throw std::invalid_argument("too short");
  int value = 0;
  for (std::size_t i = pos; i < pos + width; ++i) {
    if (text[i] < '0' || text[i] > '9') throw std::invalid_argument("not a digit");
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

HourEnding checkedDate(const std::string& text) {
  HourEnding t;
  t.year = digits(text, 0, 4);
  // The size test comes first, so that text[4] and text[7] exist when they are read.
  if (text.size() < 10 || text[4] != '-' || text[7] != '-') throw std::invalid_argument("not a date");
  t.month = digits(text, 5, 2);
  t.day = digits(text, 8, 2);
  // The month is tested before the day because daysInMonth indexes its table with it unchecked.
  if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > daysInMonth(t.year, t.month))
    throw std::invalid_argument("no such date");
  return t;
}

// Hour 0 (midnight at the start of the day) is hour 24 of the day before.
HourEnding withHour(HourEnding t, int hour) {
  if (hour < 0 || hour > 24) throw std::invalid_argument("hour out of range");
  if (hour > 0) {
    t.hour = hour;
    return t;
  }
  t.hour = 24;
  // 2024-03-01 hour 0 drops to day 0, then to month 2, and takes that month's last day: 2024-02-29
  // hour 24.
  if (--t.day >= 1) return t;
  if (--t.month < 1) {
    t.month = 12;
    t.year -= 1;
  }
  t.day = daysInMonth(t.year, t.month);
  return t;
}

}  // namespace

HourEnding parseTimeCell(const std::string& text) {
  const std::string usage = "a time such as 2024-03-15T01:00";
  try {
    // Seconds, when written, are :00.
    const bool seconds = text.size() == 19 && text[16] == ':' && digits(text, 17, 2) == 0;
    if ((text.size() != 16 && !seconds) || (text[10] != 'T' && text[10] != ' ') || text[13] != ':')
      throw std::invalid_argument("layout");
    const HourEnding date = checkedDate(text.substr(0, 10));
    const int hour = digits(text, 11, 2);
    if (digits(text, 14, 2) != 0) throw std::invalid_argument("minutes");
    return withHour(date, hour);
  } catch (const std::invalid_argument&) {
    throw std::invalid_argument("\"" + text + "\" is not " + usage +
                                " (the hour ending, on the hour, in local standard time)");
  }
}

HourEnding parseDateAndHour(const std::string& date, const std::string& hour) {
  HourEnding t;
  try {
    if (date.size() != 10) throw std::invalid_argument("layout");
    t = checkedDate(date);
  } catch (const std::invalid_argument&) {
    throw std::invalid_argument("\"" + date + "\" is not a date such as 2024-03-15");
  }
  try {
    // An empty cell has to be refused here: digits returns 0 for a width of 0, which would pass as
    // midnight.
    if (hour.empty() || hour.size() > 2) throw std::invalid_argument("layout");
    return withHour(t, digits(hour, 0, hour.size()));
  } catch (const std::invalid_argument&) {
    throw std::invalid_argument("\"" + hour + "\" is not an hour ending from 1 to 24");
  }
}

long daysFromCivil(int year, int month, int day) {
  // Days of the proleptic Gregorian calendar, counted in 400-year eras from 1 March 0000.
  year -= month <= 2;
  // The year is counted from March, which puts the leap day at its end. Taking off 399 first makes
  // the division round down for negative years too.
  const long era = (year >= 0 ? year : year - 399) / 400;
  const long yearOfEra = year - era * 400;
  // March is month 0. For 1 May this is (153 * 2 + 2) / 5 + 0 = 61, the 31 + 30 days of March and
  // April.
  const long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

int hourOfYear(const HourEnding& t) {
  const long day = daysFromCivil(t.year, t.month, t.day) - daysFromCivil(t.year, 1, 1);
  // The last hour of a leap year gives 365 * 24 + 24 - 1 = 8783.
  return static_cast<int>(day * 24 + t.hour - 1);
}

HourEnding nextHour(const HourEnding& t) {
  HourEnding n = t;
  // Returns as soon as nothing carries over; 2023-12-31 hour 24 goes through every carry to
  // 2024-01-01 hour 1.
  if (++n.hour <= 24) return n;
  n.hour = 1;
  if (++n.day <= daysInMonth(n.year, n.month)) return n;
  n.day = 1;
  if (++n.month <= 12) return n;
  n.month = 1;
  n.year += 1;
  return n;
}

std::string timeText(const HourEnding& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:00", t.year, t.month, t.day, t.hour);
  return text;
}
