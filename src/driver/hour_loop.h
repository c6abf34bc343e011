#pragma once

struct RunState;

// Walks the run period day by day and hour by hour: once, and a second time
// for the link contributions when that option is 1.
void runHourLoop(RunState& state);
