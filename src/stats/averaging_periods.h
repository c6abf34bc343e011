#pragma once

struct RunState;

// One link's row of the hour's link values, once computed: rounded and
// written back, and in a PM main pass added to the link's run-period sums.
// Touches what belongs to that link alone, so the workers finish the rows
// they compute.
void finishLinkRow(RunState& state, int link);
// Each receptor's hour total from the rounded link values, and the hourly maxima.
void totalHour(RunState& state);
// Main pass only: the running and block sums, handing each completed
// average to the rankings.
void updateAveragingPeriods(RunState& state);
// PM: ranks the run-period average once after the main pass and keeps the
// links' run-period sums as that average's link contributions.
void finishMainPass(RunState& state);
