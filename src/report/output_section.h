#pragma once
struct RunState;

// The output section: its "Preparing output tables..." lines, the
// output-section clock reading, banner, notes and the tables of the highest
// averages (CO: 8-hour and 1-hour; PM: 24-hour and run period).
void writeOutputSection(RunState& state);

// Day and hour of an hour stamp; stamp 0 (an empty entry) gives day 1, hour 0.
struct StampDayHour { int day; int hour; };
StampDayHour dayAndHourOf(int stamp);
