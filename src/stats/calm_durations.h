#pragma once

struct RunState;

void noteCalmHour(RunState& state, bool calm);
void writeCalmFrequencyPage(RunState& state);
