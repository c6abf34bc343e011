#pragma once

#include "core/statistics_state.h"

struct MainInputRecords;
struct RunState;

// The hours of each averaging period, the smallest divisor of its sums and
// where its sums are held. The run period's hours are those of the whole run.
int runHours(const MainInputRecords& input);
int runMinimumHours(const MainInputRecords& input);
int periodHours(const MainInputRecords& input, AveragingPeriod period);
int minimumHours(const MainInputRecords& input, AveragingPeriod period);
// Slot of a period in the sums and in the five-highest tables: 1 for the
// 8-hour and 24-hour periods, 2 for the 1-hour and run periods.
int sumSlot(AveragingPeriod period);

// What the rankings take from the sums of a period at the moment it is handed over.
struct PeriodAverage {
  int divisor = 0;
  float backgroundAverage = 0;
  int calmHours = 0;
};
PeriodAverage periodAverage(const RunState& state, AveragingPeriod period);
