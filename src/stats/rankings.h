#pragma once

#include "core/statistics_state.h"

struct RunState;

// Hands every receptor's average of a period (just completed) to its five
// highest; an equal average ranks below the one already held.
void rankFiveHighest(RunState& state, AveragingPeriod period);
// CO: records the hour's 8-hour running averages (from the 8th hour of the run).
void rankEightHourCandidates(RunState& state);
// CO, after the main pass: the highest and second-highest separate 8-hour windows.
void selectNonOverlappingEightHour(RunState& state);
// Marks with '*' the receptor holding the largest value of each of the
// first `columns` columns (at most two) of a five-highest table.
void markColumnMaxima(RunState& state, int table, int columns);
void clearColumnMarks(RunState& state);
