#pragma once

#include <string>

struct RunState;

// The heading block of the CSV POS file: unit, receptor coordinates,
// numbers and names as columns.
void writeTimeSeriesHeading(RunState& state);
// One line for the current hour: date, hour, Julian day and every
// receptor's hourly total.
void writeTimeSeriesHour(RunState& state);

// A receptor name as a CSV field: trailing blanks removed; a name holding a
// comma or a double quote is quoted, with inner quotes doubled.
std::string csvNameField(const std::string& name);
