#pragma once

struct RunState;

// One link's row of the hour's link values rounded and written back. Touches
// that row alone, so the workers round the rows they compute.
void roundLinkRow(RunState& state, int link);
// Each receptor's hour total from the rounded link values, and the hourly maxima.
void totalHour(RunState& state);
// Main pass only: the running and block sums, handing each completed
// average to the rankings.
void updateAveragingPeriods(RunState& state);
// PM: ranks the run-period average once after the main pass and keeps the
// links' run-period sums as that average's link contributions.
void finishMainPass(RunState& state);
