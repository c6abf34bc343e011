#pragma once

#include <vector>

struct RunState;

void recordWindows(RunState& state);
bool hourNeeded(const RunState& state, int stamp);
void addHourContributions(RunState& state);
void writeLinkContributionTables(RunState& state);

// The averaging period codes of the run (CO 1 and 2, PM 3 and 4) and how
// many ranked averages of each are broken down by link (1 or 2).
std::vector<int> runCodes(const RunState& state);
int targetCount(const RunState& state, int code);
// Turns the window sums into average contributions and forms the link totals.
void divideContributions(RunState& state);
