#pragma once

#include "core/statistics_state.h"

struct RunState;

// The output section: its "Preparing output tables..." lines, the
// output-section clock reading, banner, notes and the tables of the highest
// averages (CO: 8-hour and 1-hour; PM: 24-hour and run period).
void writeOutputSection(RunState& state);

// One table of the highest averages (CO 1-hour, PM 24-hour or PM run
// period), starting a new page when linesOnPage is above 55.
void writeHighestTable(RunState& state, AveragingPeriod period);

// Day and hour of an hour stamp; stamp 0 (an empty entry) gives day 1, hour 0.
struct StampDayHour { int day; int hour; };
StampDayHour dayAndHourOf(int stamp);
