#pragma once

struct RunState;

void checkMetHeader(RunState& state);
void skipMetHeader(RunState& state);
// The contribution pass would read other met data than the main pass did:
// the stop that says so.
[[noreturn]] void stopForChangedMetFile(RunState& state);
// Reads the hour's met record into state.met (searching for the run's first
// hour while metStartFound is false).
void readMetHour(RunState& state, int expectedJulianDay, int expectedHour);

// Warns, on standard error, of a met file that seems written in other units:
// more than half of the run's hours calm, or every direction a whole number
// from 0 to 36. Called once the run period's hours have been read.
void warnOfMetUnits(RunState& state);
