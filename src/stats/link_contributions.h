#pragma once

#include <vector>

#include "core/statistics_state.h"

struct RunState;

// After the main pass: the averaging window of every ranked average that is
// broken down by link, per receptor.
void recordWindows(RunState& state);
// Second pass: whether the hour lies in any recorded window (other hours
// are read but not computed).
bool hourNeeded(const RunState& state, int stamp);
// Second pass: adds the hour's rounded link values to every window that holds it.
void addHourContributions(RunState& state);
// Main pass of a PM run: adds the link's rounded values of the hour to its
// run-period sums. Changes nothing but what belongs to that link, so each
// worker adds the rows it computed.
void addRunPeriodRow(RunState& state, int link);
// End of a PM main pass: the run-period sums become the run-period target's
// link contributions.
void keepRunPeriodSums(RunState& state);

// The averaging periods of the run (CO 8-hour and 1-hour, PM 24-hour and run
// period) and how many ranked averages of each are broken down by link (1 or 2).
std::vector<AveragingPeriod> runPeriods(const RunState& state);
int targetCount(const RunState& state, AveragingPeriod period);
// After the last pass: turns the window sums into average contributions and
// forms the link totals.
void divideContributions(RunState& state);
