#pragma once

struct RunState;

void rankFiveHighest(RunState& state, int code);
// CO: records the hour's 8-hour running averages (from the 8th hour of the run).
void rankEightHourCandidates(RunState& state);
// CO, after the main pass: the highest and second-highest separate 8-hour windows.
void selectNonOverlappingEightHour(RunState& state);
void markColumnMaxima(RunState& state, int table, int columns);
void clearColumnMarks(RunState& state);
