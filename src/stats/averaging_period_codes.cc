#include "stats/averaging_period_codes.h"

#include <algorithm>

#include "core/run_state.h"

int runHours(const RunState& state) { return (state.endJulian - state.startJulian) * 24 + 24; }

int runMinimumHours(const RunState& state) {
  // Single precision, as the minimum of the other periods.
  return static_cast<int>(0.75f * static_cast<float>(runHours(state)) + 0.99f);
}

int periodHours(const RunState& state, int code) {
  switch (code) {
    case 1: return 8;
    case 2: return 1;
    case 3: return 24;
    default: return runHours(state);
  }
}

int minimumHours(const RunState& state, int code) {
  switch (code) {
    case 1: return 6;
    case 2: return 1;
    case 3: return 18;
    default: return runMinimumHours(state);
  }
}

int sumSlot(int code) { return code == 1 || code == 3 ? 1 : 2; }

PeriodAverage periodAverage(const RunState& state, int code) {
  const AveragingState& avg = state.stats.averaging;
  PeriodAverage p;
  p.divisor = std::max(avg.validHours[code], minimumHours(state, code));
  p.backgroundAverage = avg.backgroundSum[code] / static_cast<float>(p.divisor);
  p.calmHours = periodHours(state, code) - avg.validHours[code];
  return p;
}
