#pragma once

struct RunState;

// Fills linkConcentration for the hour from every active link at every receptor.
void computeHourConcentrations(RunState& state);
