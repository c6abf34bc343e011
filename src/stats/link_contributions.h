#pragma once

struct RunState;

void recordWindows(RunState& state);
bool hourNeeded(const RunState& state, int stamp);
void addHourContributions(RunState& state);
void writeLinkContributionTables(RunState& state);
