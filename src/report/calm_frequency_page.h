#pragma once

struct RunState;

// The report page of calm runs: every length that occurred, with its count
// and the Julian day and hour at which each run ended.
void writeCalmFrequencyPage(RunState& state);
