#pragma once

struct RunState;

// Per-class dispersion coefficients and deposition constants from ATIM, Z0, VS, VD.
void setupDispersion(RunState& state);
