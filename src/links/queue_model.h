#pragma once

struct RunState;
struct LinkHour;

// Queue length, far end point, V/C, truncation and idle emission of every
// active queue link for the hour.
void computeQueues(RunState& state);

// Lane capacity in vehicles per hour per lane: saturation flow rate / cycle
// length x (green time - 2 - clearance lost time), truncated towards zero.
// The cycle length must not be 0.
float laneCapacity(const LinkHour& hour);
