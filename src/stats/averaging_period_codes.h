#pragma once

struct RunState;

// Averaging period codes: 1 CO 8-hour running, 2 CO 1-hour, 3 PM 24-hour, 4 PM run period.
int runHours(const RunState& state);
int runMinimumHours(const RunState& state);
int periodHours(const RunState& state, int code);
int minimumHours(const RunState& state, int code);
// Slot of a code in the sums and in the five-highest tables: 1 for codes 1
// and 3 (8-hour, 24-hour), 2 for codes 2 and 4 (1-hour, run period).
int sumSlot(int code);

// What the rankings take from the sums of a code at the moment it is handed over.
struct PeriodAverage {
  int divisor = 0;
  float backgroundAverage = 0;
  int calmHours = 0;
};
PeriodAverage periodAverage(const RunState& state, int code);
