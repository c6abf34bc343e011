#pragma once

struct RunState;

// Counts the hour into the current run of calm hours; the first non-calm
// hour after a run records the run's length (main pass only).
void noteCalmHour(RunState& state, bool calm);
