#pragma once

struct RunState;

// Queue length, far end point, V/C, truncation and idle emission of every
// active queue link for the hour.
void computeQueues(RunState& state);
