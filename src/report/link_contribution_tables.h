#pragma once

struct RunState;

// The report's link contribution tables, from the averaged contributions
// (divideContributions): one per averaging period and ranked average, a row
// per receptor with ten links to a line.
void writeLinkContributionTables(RunState& state);
