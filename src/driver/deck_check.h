#pragma once

struct RunState;

// What a check found in the hourly inputs of the run period.
struct HourlyInputScan {
  int hours = 0;          // hours of the run period, each with its met record and link data
  int calmHours = 0;      // hours with a wind speed below 1 m/s
  int recordsBefore = 0;  // met records passed over before the run's first hour
};

// Walks the run period once as the hour loop's first pass does, reading every
// hour's link data and met record with their readers' own checks (and the
// stability class every hour that is not calm is computed with), computing
// nothing. A fault stops the run as it would stop a run.
HourlyInputScan scanHourlyInputs(RunState& state);

// The check's summary on the console: links by kind, receptors, the run
// period and its hours, the met hours found and the calm ones. inputRead is
// false when the main input file ended before its first record.
void writeCheckSummary(RunState& state, bool inputRead, const HourlyInputScan& scan);
