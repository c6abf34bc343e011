#pragma once

#include <string>

struct FileSet;

bool isLeapYear(int year);
// Julian day of a date; stops the run with the two-line date messages on an impossible date.
int julianDay(FileSet& files, int month, int day, int year);
struct MonthDay { int month; int day; };
MonthDay monthAndDay(int year, int julianDay);
int weekdayOfDayOne(int year);
// Weekday (1 Monday .. 7 Sunday) of Julian day j of a year whose day 1 is weekdayOfDayOne.
int weekdayOf(int weekdayOfDayOne, int julianDay);
// Ten-character name, "Monday.   " .. "Sunday.   ".
const std::string& weekdayName(int weekday);
