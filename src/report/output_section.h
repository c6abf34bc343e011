#pragma once
struct RunState;

// The output section: its "Preparing output tables..." lines, the
// output-section clock reading, banner, notes and the tables of the highest
// averages (CO: 8-hour and 1-hour; PM: 24-hour and run period).
void writeOutputSection(RunState& state);

// One table of the highest averages (code 2 CO 1-hour, 3 PM 24-hour, 4 PM
// run period), starting a new page when linesOnPage is above 55.
void writeHighestTable(RunState& state, int code);

// Day and hour of an hour stamp; stamp 0 (an empty entry) gives day 1, hour 0.
struct StampDayHour { int day; int hour; };
StampDayHour dayAndHourOf(int stamp);
