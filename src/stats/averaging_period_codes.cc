/*
 * Gives each averaging period its length, smallest divisor and storage slot, and works out from
 * them the figures periodAverage returns.
 */
#include "stats/averaging_period_codes.h"

#include <algorithm>

#include "core/run_state.h"

// Both end days count in full: days 10 to 12 give 2 * 24 + 24 = 72 hours.
int runHours(const MainInputRecords& input) { return (input.endJulian - input.startJulian) * 24 + 24; }

// Three quarters of the run, rounded up to a whole hour: 72 hours give 54.99, cut to 54.
int runMinimumHours(const MainInputRecords& input) {
  // Single precision, as the minimum of the other periods.
  return static_cast<int>(0.75f * static_cast<float>(runHours(input)) + 0.99f);
}

int periodHours(const MainInputRecords& input, AveragingPeriod period) {
  switch (period) {
    case AveragingPeriod::EightHour: return 8;
    case AveragingPeriod::OneHour: return 1;
    case AveragingPeriod::TwentyFourHour: return 24;
    case AveragingPeriod::RunPeriod: break;
  }
  return runHours(input);
}

int minimumHours(const MainInputRecords& input, AveragingPeriod period) {
  switch (period) {
    case AveragingPeriod::EightHour: return 6;
    case AveragingPeriod::OneHour: return 1;
    case AveragingPeriod::TwentyFourHour: return 18;
    case AveragingPeriod::RunPeriod: break;
  }
  return runMinimumHours(input);
}

// CO fills the 8-hour and 1-hour periods, PM the 24-hour and run periods, so two periods with the
// same slot do not meet in one run.
int sumSlot(AveragingPeriod period) {
  return period == AveragingPeriod::EightHour || period == AveragingPeriod::TwentyFourHour ? 1 : 2;
}

PeriodAverage periodAverage(const RunState& state, AveragingPeriod period) {
  const AveragingState& avg = state.stats.averaging;
  PeriodAverage p;
  // With 10 valid hours in a day the sums are divided by 18, not 10, and 14 hours count as calm.
  // Callers need this before they reset validHours.
  p.divisor = std::max(avg.validHours[period], minimumHours(state, period));
  p.backgroundAverage = avg.backgroundSum[period] / static_cast<float>(p.divisor);
  p.calmHours = periodHours(state, period) - avg.validHours[period];
  return p;
}
