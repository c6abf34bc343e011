#pragma once

struct RunState;

void checkMetHeader(RunState& state);
void skipMetHeader(RunState& state);
// Reads the hour's met record into state.met (searching for the run's first
// hour while metStartFound is false).
void readMetHour(RunState& state, int expectedJulianDay, int expectedHour);
