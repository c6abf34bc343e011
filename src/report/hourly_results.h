#pragma once
struct RunState;
void writeHourlyResults(RunState& state);
