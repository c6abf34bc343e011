#pragma once
struct RunState;
void writeTimeSeriesHeading(RunState& state);
void writeTimeSeriesHour(RunState& state);
