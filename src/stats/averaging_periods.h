#pragma once

struct RunState;

// The hour's link values rounded and written back, each receptor's hour
// total, and the hourly maxima.
void roundAndTotalHour(RunState& state);
// Main pass only: the running and block sums, handing each completed
// average to the rankings.
void updateAveragingPeriods(RunState& state);
// PM: ranks the run-period average once after the main pass.
void finishMainPass(RunState& state);
