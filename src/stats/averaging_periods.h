#pragma once

struct RunState;

// Steps 1 to 3 of an hour: rounded link values written back, hour totals, hourly maxima.
void roundAndTotalHour(RunState& state);
// Steps 4 to 6 (main pass only): running and block sums, handing averages to the rankings.
void updateAveragingPeriods(RunState& state);
// PM: ranks the run-period average once after the main pass.
void finishMainPass(RunState& state);

// Averaging period codes: 1 CO 8-hour running, 2 CO 1-hour, 3 PM 24-hour, 4 PM run period.
int runHours(const RunState& state);
int runMinimumHours(const RunState& state);
int periodHours(const RunState& state, int code);
int minimumHours(const RunState& state, int code);
int sumSlot(int code);         // slot of concentrationSum: 1 for codes 1 and 3, 2 for 2 and 4
int rankingTable(int code);    // five-highest table: 1 for codes 1 and 3, 2 for 2 and 4

// What the rankings take from the sums of a code at the moment it is handed over.
struct PeriodAverage {
  int divisor = 0;
  float backgroundAverage = 0;
  int calmHours = 0;
};
PeriodAverage periodAverage(const RunState& state, int code);
