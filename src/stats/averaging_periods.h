#pragma once

struct RunState;

// Steps 1 to 3 of an hour: rounded link values written back, hour totals, hourly maxima.
void roundAndTotalHour(RunState& state);
// Steps 4 to 6 (main pass only): running and block sums, handing averages to the rankings.
void updateAveragingPeriods(RunState& state);
// PM: ranks the run-period average once after the main pass.
void finishMainPass(RunState& state);
